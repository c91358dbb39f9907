// A scene manager's packet list turned into pixels: the three phase markers, the sort by key,
// the render target, viewport, clears, fog, dither, fill mode and colour mask, the packets by
// type, the copies into the attached textures, the manager's callbacks and occlusion query.
#include <GL/gl.h>

#include "engine/database/zirn_shapde_header.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_render_model_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "engine/system/System.h"

using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;

void callbackOpaqueProc(void*) { _sSystem::ulFlags &= ~static_cast<uint32_t>(_sSystem::kFLAG_TRANSPARENT_PHASE); }

void callbackTransparentProc(void*) { _sSystem::ulFlags |= _sSystem::kFLAG_TRANSPARENT_PHASE; }

namespace {

constexpr int kSmallPart = 16;

// Keys that are all different have one ascending order, whichever way it is reached: a small
// part of them is put in it by insertion. False, with the part left as it was, when two keys
// are equal (their order is the procedure's to decide).
bool sortDistinctKeys(scenePacket** list, int low, int high) {
  scenePacket* before[kSmallPart];
  const int n = high - low + 1;
  for (int k = 0; k < n; ++k) before[k] = list[low + k];
  for (int k = low + 1; k <= high; ++k) {
    scenePacket* p = list[k];
    const uint64_t key = p->ullKey;
    int m = k - 1;
    while (m >= low && list[m]->ullKey > key) {
      list[m + 1] = list[m];
      --m;
    }
    if (m >= low && list[m]->ullKey == key) {
      for (int r = 0; r < n; ++r) list[low + r] = before[r];
      return false;
    }
    list[m + 1] = p;
  }
  return true;
}

}  // namespace

void QuickSort(scenePacket** list, int low, int high) {
  // The procedure's result exactly (middle key as pivot, the partition, the left part, then
  // the right part), so that equal keys end where it puts them. The right part is the loop's
  // next round, parts of fewer than two entries make no call, a small part of distinct keys
  // is sorted by insertion (its order is the only one), and a part of two entries is done as
  // the partition would do it.
  while (low < high) {
    if (high - low < kSmallPart && sortDistinctKeys(list, low, high)) return;
    if (high - low == 1) {
      // The partition swaps the pair unless the second key is the greater.
      if (list[high]->ullKey <= list[low]->ullKey) {
        scenePacket* swap = list[low];
        list[low] = list[high];
        list[high] = swap;
      }
      return;
    }
    const uint64_t pivot = list[low + (high - low) / 2]->ullKey;
    int i = low;
    int j = high;
    for (;;) {
      while (list[i]->ullKey < pivot) ++i;
      while (list[j]->ullKey > pivot) --j;
      if (i >= j) break;
      scenePacket* swap = list[i];
      list[i] = list[j];
      list[j] = swap;
      ++i;
      --j;
    }
    if (low < i - 1) QuickSort(list, low, i - 1);
    low = j + 1;
  }
}

void _sSceneManager::sortPacket() {
  if (ulPacketNumber < 2) return;
  QuickSort(ppPacketList, 0, static_cast<int>(ulPacketNumber) - 1);
}

void _sSceneManager::executePacketList() {
  const bool query = (ulFlags & kFLAG_OCCLUSION_QUERY) != 0 && uiOcclusionQuery != 0;
  // 1.
  if (query) _sScene::startOcclusionQuery(uiOcclusionQuery);
  // A pass that draws nothing ends its query at once and counts no samples, so that the next
  // query does not begin inside this one.
  auto endQueryEmpty = [&]() {
    if (!query) return;
    _sScene::endOcclusionQuery(uiOcclusionQuery);
    ullOcclusionResult = 0;
  };
  // 2.
  if (pUserExecuteProc != nullptr) {
    pUserExecuteProc(pUserExecuteData);
    endQueryEmpty();
    return;
  }
  // 3.
  addCallBackKey(0, callbackOpaqueProc, nullptr);
  addCallBackKey(0x2000000000000000ull, callbackTransparentProc, nullptr);
  addCallBackKey(0x3000000000000000ull, callbackOpaqueProc, nullptr);
  // 4, 5.
  if ((ulFlags & kFLAG_NO_SORT) == 0) sortPacket();
  if ((ulFlags & kFLAG_NO_EXECUTE) != 0) {
    endQueryEmpty();
    return;
  }
  // 6.
  executePacketListStart();
  if (pStartCallbackProc != nullptr) pStartCallbackProc(pStartCallbackData);
  // 7. The count is read at every step: callbacks may add packets, drawn in this pass too.
  for (uint32_t i = 0; i < ulPacketNumber; ++i) {
    scenePacket* packet = ppPacketList[i];
    if (packet == nullptr || packet->usIgnore != 0) continue;
    switch (packet->ulType) {
      case scenePacket::kTYPE_MODEL:
        if (packet->pModel == nullptr) break;
        drawShape(packet->pModel, packet->usShapeIndex, packet->usShapeNumber);
        packet->pModel->setQueued(false);
        break;
      case scenePacket::kTYPE_CALLBACK:
        _sScene::initializeDirectRender();
        if (packet->pCallbackProc != nullptr) packet->pCallbackProc(packet->pCallbackData);
        break;
      case scenePacket::kTYPE_PRIMITIVE:
        drawPrimitivePacket(packet);
        break;
      default:
        break;
    }
  }
  // 8, 9.
  _sScene::terminateDirectRender();
  executePacketListEnd();
  if (pEndCallbackProc != nullptr) pEndCallbackProc(pEndCallbackData);
  // 10.
  if (query) {
    _sScene::endOcclusionQuery(uiOcclusionQuery);
    ullOcclusionResult = _sScene::getOcclusionResult(uiOcclusionQuery);
  }
}

void _sSceneManager::executePacketListStart() {
  // 1.
  _sRender::setRenderTarget(pFrameBuffer, true, true);
  prepareRenderTarget();
  if ((ulFlags & kFLAG_DEPTH_ONLY) != 0) _sRender::setColorMask(false, false, false, false);
}

void _sSceneManager::prepareRenderTarget() {
  const _sRenderGL& gl = _sRender::getGL();
  _sRender::setViewport(&viewport);
  // 2.
  const bool clearColor = (ulFlags & kFLAG_CLEAR_COLOR) != 0;
  const bool clearDepth = (ulFlags & kFLAG_CLEAR_DEPTH) != 0;
  const bool clearStencil = (ulFlags & kFLAG_CLEAR_STENCIL) != 0;
  const bool scissored = scissor.slX != 0 || scissor.slY != 0 || scissor.slWidth != 0 || scissor.slHeight != 0;
  if (scissored) {
    _sRender::setScissor(&scissor);
    _sRender::setEnableScissorTest(true);
  }
  _sRender::clear(clearColor, clearDepth, clearStencil, backgroundColor, _sScene::fZBufferFar, ulClearStencilValue);
  if (scissored) _sRender::setEnableScissorTest(false);
  // 3.
  if ((ulFlags & kFLAG_FOG) != 0) {
    gl.enable(GL_FOG);
    const float rgba[4] = {fogColor.getRed() / 255.0f, fogColor.getGreen() / 255.0f, fogColor.getBlue() / 255.0f,
                           fogColor.getAlpha() / 255.0f};
    gl.fogfv(GL_FOG_COLOR, rgba);
  } else {
    gl.disable(GL_FOG);
  }
  // The shadow follows the switch just made.
  _sRender::bk_isFog = (ulFlags & kFLAG_FOG) != 0;
  // 4 to 6.
  if ((ulFlags & kFLAG_DITHER) != 0) {
    gl.enable(GL_DITHER);
  } else {
    gl.disable(GL_DITHER);
  }
  gl.polygonMode(GL_FRONT_AND_BACK, (ulFlags & kFLAG_WIREFRAME) != 0 ? GL_LINE : GL_FILL);
}

void _sSceneManager::executePacketListEnd() {
  _sRender::setColorMask(true, true, true, true);
  if (pFrameBuffer == nullptr) return;
  if (pColorTexture != nullptr) {
    pFrameBuffer->copyFrameToTexture(pColorTexture, 0, 0, 0, 0, pColorTexture->width, pColorTexture->height, true);
  }
  if (pDepthTexture != nullptr) {
    pFrameBuffer->copyFrameToTexture(pDepthTexture, 0, 0, 0, 0, pDepthTexture->width, pDepthTexture->height, true);
  }
}

void _sSceneManager::drawShape(_sModel* model, unsigned short first, unsigned short number) {
  _sSerial::_sShapeHeader* header = model->getShapeHeader();
  if (header == nullptr) return;
  // 1.
  if ((ulFlags & kFLAG_FOG) != 0) _sRenderModel::setFog(model, fFogOffset, fFogScale);
  if (model->isVertexBlendModel()) _sRenderModel::setVertexBlend(static_cast<_sVertexBlendModel*>(model));
  // 2. The transforms.
  const _sMatrix34& world = model->getWorldMatrix() != nullptr ? *model->getWorldMatrix() : _sMatrix34::unit;
  if ((header->flag & _sSerial::_sShapeHeader::kFLAG_SCREEN_SPACE) != 0) {
    const float l = static_cast<float>(viewport.slX);
    const float r = l + static_cast<float>(viewport.slWidth);
    const float t = static_cast<float>(viewport.slY);
    const float b = t + static_cast<float>(viewport.slHeight);
    _sMatrix44 ortho = _sMatrix44::unit;
    ortho.m[0][0] = 2.0f / (r - l);
    ortho.m[0][3] = -(r + l) / (r - l);
    ortho.m[1][1] = 2.0f / (t - b);
    ortho.m[1][3] = -(t + b) / (t - b);
    ortho.m[2][2] = 2.0f;
    ortho.m[2][3] = -1.0f;
    const _sMatrix34 placed = (ulFlags & kFLAG_ORTHO_SCALE) != 0 ? mtxOrthoScale2D * world : world;
    _sRenderModel::setMatrix(placed, _sMatrix34::unit, ortho);
  } else if (!model->isEnableUseViewMatrix()) {
    _sRenderModel::setMatrix(world, _sMatrix34::unit, mtxProjection);
  } else {
    const bool scale = (ulFlags & kFLAG_ORTHO_SCALE) != 0 && isOrthoProjectionCamera();
    _sRenderModel::setMatrix(scale ? mtxOrthoScale3D * world : world, mtxView, mtxProjection);
  }
  // 3.
  _sRenderModel::setCamera(vCameraPosition, vCameraDirection);
  _sRenderModel::setLight(model);
  // 4. Shapes beyond the header's are not there to draw.
  const uint32_t shapes = static_cast<uint32_t>(header->getShapeNumber());
  for (uint32_t k = first; k < static_cast<uint32_t>(first) + number && k < shapes; ++k) {
    const _sSerial::_sShape* shape = header->getShape(k);
    if (shape == nullptr) continue;
    _sRenderModel::drawShapeOnes(model, shape->getState(), shape->getDisplayList(), static_cast<long>(k));
  }
}
