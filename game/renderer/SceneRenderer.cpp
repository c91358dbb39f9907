/*
 * Draws the scene managers' queued packets through a shift and a zoom, and uses that to make a
 * large picture from n x n tiles, which are written to temporary files, cropped and joined. The
 * file render points the managers without a target at an off-screen buffer and calls the range
 * render once per tile. The range render stores the tile's offset and scale in members that the
 * correcting methods read. Because the same packets serve every tile, projections, viewports,
 * slopes and vertices are put back after use. The managers must exist before initialize, which
 * records flags only for those it finds.
 */
#include "game/renderer/SceneRenderer.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/system/System.h"
#include "game/renderer/CarShader.h"
#include "game/renderer/DDSFile.h"
#include "game/renderer/EdgeShader.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/Render.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererUtility.h"
#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderDriverManager.h"

// The range render sets this before it draws and clears it when done, so it is null while no tile
// is being drawn.
cSceneRenderer* cSceneRenderer::s_pCurrent = nullptr;

namespace {

// Null when there is no renderer; the range render then leaves the shader settings alone.
cShaderDriverManager* driverManager() {
  const cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}

bool isCube(const _sSceneFrameBuffer* buffer) {
  const _sSerial::_sTexture* colour = buffer != nullptr ? buffer->getParam().pColorTexture : nullptr;
  return colour != nullptr && (colour->textureFlags & _sSerial::_sTexture::kFLAG_CUBEMAP) != 0;
}

}  // namespace

// Drops earlier switches and turns camera correction on for each manager found now. A manager
// created later has no entry: the setters ignore its number and getFlags answers with the defaults
// of sFlags.
void cSceneRenderer::initialize() {
  mFlags.clear();
  for (unsigned long n = 0; n <= kLastSceneManager; ++n) {
    const _sSceneManager* manager = _sSceneManager::get(n);
    if (manager == nullptr) continue;
    sFlags flags;
    flags.bCorrectCamera = true;
    mFlags[manager->getIndex()] = flags;
  }
}

void cSceneRenderer::setEnableCorrectCamera(unsigned long manager, bool on) {
  auto it = mFlags.find(manager);
  if (it != mFlags.end()) it->second.bCorrectCamera = on;
}
void cSceneRenderer::setEnableCorrectBillboard(unsigned long manager, bool on) {
  auto it = mFlags.find(manager);
  if (it != mFlags.end()) it->second.bCorrectBillboard = on;
}
void cSceneRenderer::setEnableCorrectViewport(unsigned long manager, bool on) {
  auto it = mFlags.find(manager);
  if (it != mFlags.end()) it->second.bCorrectViewport = on;
}
void cSceneRenderer::setEnableProcOnlyCB(unsigned long manager, bool on) {
  auto it = mFlags.find(manager);
  if (it != mFlags.end()) it->second.bProcOnlyCB = on;
}

cSceneRenderer::sFlags cSceneRenderer::getFlags(unsigned long manager) const {
  auto it = mFlags.find(manager);
  return it != mFlags.end() ? it->second : sFlags{};
}

_sSerial::_sMatrix44 cSceneRenderer::getPostProjMatrix() const {
  _sSerial::_sMatrix44 t = _sSerial::_sMatrix44::unit;
  t.m[0][3] = vOffsetPostProj.x;
  t.m[1][3] = vOffsetPostProj.y;
  _sSerial::_sMatrix44 s = _sSerial::_sMatrix44::unit;
  s.m[0][0] = vScalePostProj.x;
  s.m[1][1] = vScalePostProj.y;
  return s * t;
}

// Quicksort, ascending by ullKey, with both bounds inclusive; hi = -1 for an empty list ends at
// once. Packets with equal keys may change places, so an order wanted among them has to be in the
// keys before the call.
void cSceneRenderer::sortPacket(scenePacket** packets, int32_t lo, int32_t hi) {
  while (packets != nullptr && lo < hi) {
    // The key is copied because the pivot's packet may itself be moved during the partition.
    const uint64_t pivot = packets[lo + (hi - lo) / 2]->ullKey;
    int32_t i = lo, j = hi;
    while (i <= j) {
      while (packets[i]->ullKey < pivot) ++i;
      while (packets[j]->ullKey > pivot) --j;
      // Both indices step on after a swap even when the two keys equal the pivot; otherwise i and
      // j would stand still on them for ever.
      if (i <= j) {
        scenePacket* t = packets[i];
        packets[i] = packets[j];
        packets[j] = t;
        ++i;
        --j;
      }
    }
    // The smaller side by recursion, the larger by the loop: the depth stays logarithmic.
    if (j - lo < hi - i) {
      sortPacket(packets, lo, j);
      lo = i;
    } else {
      sortPacket(packets, i, hi);
      hi = j;
    }
  }
}

// The pixel version of the post-projection matrix, applied to the rectangle's edges. In a frame
// 100 wide, with offset 0 and scale 2, the edges 0 and 100 become -50 and 150, so slX is -50 and
// slWidth 200. A result that reaches outside the frame is normal: the frame then shows just its
// part of the zoomed picture.
_sScreenCoord cSceneRenderer::correctViewport(const _sScreenCoord& v) const {
  const float W = static_cast<float>(v.slFrameWidth > 0 ? v.slFrameWidth : kDesignWidth);
  const float H = static_cast<float>(v.slFrameHeight > 0 ? v.slFrameHeight : kDesignHeight);
  const float ox = vOffsetPostProj.x, oy = vOffsetPostProj.y;
  const float sx = vScalePostProj.x, sy = vScalePostProj.y;
  auto ndcX = [&](float x) { return (x / W - 0.5f) * 2.0f; };
  // Pixel rows count downwards and normalised y grows upwards, hence the negative factor here and
  // the subtraction in outY: row 0 is y = 1.
  auto ndcY = [&](float y) { return (y / H - 0.5f) * -2.0f; };
  auto outX = [&](float x) { return ((ox + ndcX(x)) * sx + 1.0f) * 0.5f * W; };
  auto outY = [&](float y) { return (1.0f - (oy + ndcY(y)) * sy) * 0.5f * H; };
  const float x0 = outX(static_cast<float>(v.slX));
  const float x1 = outX(static_cast<float>(v.slX + v.slWidth));
  const float y0 = outY(static_cast<float>(v.slY));
  const float y1 = outY(static_cast<float>(v.slY + v.slHeight));
  _sScreenCoord out = v;
  out.slX = static_cast<int32_t>(std::trunc(x0));
  out.slY = static_cast<int32_t>(std::trunc(y0));
  // The size is cut from the exact edges, not from the truncated ones: edges 10.6 and 20.4 give a
  // width of 9, where the truncated edges would give 10.
  out.slWidth = static_cast<int32_t>(std::trunc(x1 - x0));
  out.slHeight = static_cast<int32_t>(std::trunc(y1 - y0));
  return out;
}

// Changes the state in place, so each correction needs one matching undo. Zooming by 1.8 spreads
// the same depth change over 1.8 times as many pixels, which lowers the slope per pixel; the
// factor grows to make up for it, from 2 to 3.6, and undo brings it back to 2.
void cSceneRenderer::correctState(_sSerial::_sState* state, bool undo) const {
  if (state == nullptr) return;
  if (undo) {
    if (vScalePostProj.x != 0.0f) state->depthBiasSlope /= vScalePostProj.x;
  } else {
    state->depthBiasSlope *= vScalePostProj.x;
  }
}

// Rewrites the first two floats of each vertex in the caller's buffer. The undo call restores
// them, up to rounding, only while offset, scale, viewport, target and current manager are the
// same as in the first call. Missing vertices, a vertex shorter than two floats or an empty
// viewport leave the buffer untouched in both directions.
void cSceneRenderer::correctBillboard(uint32_t count, void* vertices, uint32_t vertexFormat, bool undo) const {
  const uint32_t stride = _sPrimitive::getVertexSize(vertexFormat);
  if (vertices == nullptr || stride < 2 * sizeof(float)) return;
  _sScreenCoord vp;
  _sRender::getViewport(&vp);
  if (vp.slWidth <= 0 || vp.slHeight <= 0) return;
  const _sSceneFrameBuffer* target = _sRender::getCurrentFrameBuffer();
  const float frameHeight = target != nullptr ? static_cast<float>(target->getHeight())
                                              : static_cast<float>(vp.slFrameHeight > 0 ? vp.slFrameHeight : vp.slHeight);
  const float vx = static_cast<float>(vp.slX);
  // slY counts from the top of the frame, the vertices from the bottom: with a frame height of
  // 720, slY 100 and slHeight 200, the lower edge is at 720 - 100 - 200 = 420.
  const float vy = frameHeight - static_cast<float>(vp.slY) - static_cast<float>(vp.slHeight);
  const float vw = static_cast<float>(vp.slWidth), vh = static_cast<float>(vp.slHeight);
  // Decides the unit of the positions: fractions of the viewport's size when set, pixels when not.
  // Reading and writing back must use the same choice.
  const bool viewportUnits = getFlags(ulCurrentManager).bCorrectViewport;
  const float ox = vOffsetPostProj.x, oy = vOffsetPostProj.y;
  const float sx = vScalePostProj.x, sy = vScalePostProj.y;
  auto* bytes = static_cast<uint8_t*>(vertices);
  for (uint32_t i = 0; i < count; ++i) {
    float* p = reinterpret_cast<float*>(bytes + static_cast<size_t>(i) * stride);
    float x = viewportUnits ? p[0] * vw : p[0];
    float y = viewportUnits ? p[1] * vh : p[1];
    // To the viewport's normalised coordinates, through the mapping or its inverse, and back.
    float nx = (x - vx) / vw * 2.0f - 1.0f;
    float ny = (y - vy) / vh * 2.0f - 1.0f;
    if (undo) {
      // The inverse takes the steps in reverse, scale before shift. With offset 0.5 and scale 2,
      // 0.25 goes to 1.5 and returns as 1.5 / 2 - 0.5 = 0.25.
      nx = sx != 0.0f ? nx / sx - ox : nx;
      ny = sy != 0.0f ? ny / sy - oy : ny;
    } else {
      nx = (nx + ox) * sx;
      ny = (ny + oy) * sy;
    }
    x = (nx + 1.0f) * 0.5f * vw + vx;
    y = (ny + 1.0f) * 0.5f * vh + vy;
    p[0] = viewportUnits ? x / vw : x;
    p[1] = viewportUnits ? y / vh : y;
  }
}

// The states belong to the model's shape data, not to the packet, so their slopes are corrected
// for this draw and restored right after it.
void cSceneRenderer::drawShape(_sSceneManager* manager, _sModel* model, uint32_t first, uint32_t count,
                               uint32_t culling) {
  if (manager == nullptr || model == nullptr) return;
  _sSerial::_sShapeHeader* header = model->getShapeHeader();
  if (header == nullptr) return;
  std::vector<_sSerial::_sState*> states;
  const uint32_t shapes = static_cast<uint32_t>(header->getShapeNumber());
  // The range is cut at the number of shapes in the header: first 3 and count 5 on a model of 6
  // shapes looks at 3, 4 and 5.
  for (uint32_t k = first; k < first + count && k < shapes; ++k) {
    const _sSerial::_sShape* shape = header->getShape(k);
    auto* state = shape != nullptr ? const_cast<_sSerial::_sState*>(shape->getState()) : nullptr;
    if (state == nullptr) continue;
    bool seen = false;
    // Shapes can share a state. It may enter the list once only, as a second correction would
    // scale its slope by the square of the zoom.
    for (const auto* s : states) seen = seen || s == state;
    if (!seen) states.push_back(state);
  }
  for (auto* s : states) correctState(s, false);
  // Only a render pass accepts the culling mode; for another kind of manager the argument has no
  // effect.
  if (auto* pass = dynamic_cast<cRenderPass*>(manager)) {
    pass->drawShape(model, first, count, culling);
  } else {
    manager->drawShape(model, static_cast<unsigned short>(first), static_cast<unsigned short>(count));
  }
  for (auto* s : states) correctState(s, true);
}

void cSceneRenderer::drawPrimitivePacket(scenePacket* packet, bool writeColor) {
  _sAttribute* attribute = packet != nullptr ? packet->pAttribute : nullptr;
  if (attribute == nullptr) return;
  // A callback takes the place of the whole draw. It returns before the state is corrected, so
  // there is nothing to undo on this path.
  if (attribute->pCallback != nullptr) {
    attribute->pCallback(attribute->pUserData);
    return;
  }
  _sSerial::_sState* state = attribute->pState;
  if (state != nullptr) {
    // The current attribute and the corrected slope are both in place before the state's own
    // callback runs. Without a state, the plain attribute is applied instead, and only that path
    // looks at writeColor.
    iShaderDriver::setCurrentAttribute(attribute);
    correctState(state, false);
    if (state->callBack != nullptr) state->callBack(state->callBackArg);
  } else {
    cRenderPass::applyPlainAttribute(attribute, writeColor);
  }
  const auto type = static_cast<_sScene::PRIMITIVE_TYPE>(packet->usPrimitiveType);
  // Screen-space billboards (2D matrix mode) move with the tile.
  const bool billboard = attribute->ulMatrixMode == 1 && getFlags(ulCurrentManager).bCorrectBillboard;
  if (billboard) {
    correctBillboard(packet->usVertexNumber, packet->pVertexList, attribute->ulVertexFormat, false);
    cRendererUtility::drawVerticesUP(type, packet->usVertexNumber, packet->pVertexList, attribute->ulVertexFormat);
    // Undone straight after the draw, because the vertex list stays with the packet and the next
    // tile has to map it from the original positions.
    correctBillboard(packet->usVertexNumber, packet->pVertexList, attribute->ulVertexFormat, true);
  } else {
    cRendererUtility::drawVerticesUP(type, packet->usVertexNumber, packet->pVertexList, attribute->ulVertexFormat);
  }
  if (state != nullptr) correctState(state, true);
}

// Walks the packets in array order, so the caller sorts them first. Null entries and those marked
// with usIgnore are passed over.
void cSceneRenderer::procPackets(_sSceneManager* manager, scenePacket** packets, uint32_t count, uint32_t culling,
                                 bool onlyCB) {
  for (uint32_t i = 0; i < count && packets != nullptr; ++i) {
    scenePacket* p = packets[i];
    if (p == nullptr || p->usIgnore != 0) continue;
    if (p->ulType == scenePacket::kTYPE_CALLBACK) {
      // A callback packet does its own drawing between these two calls, which are made as a pair
      // even when it has no function. It runs with onlyCB set as well.
      _sScene::initializeDirectRender();
      if (p->pCallbackProc != nullptr) p->pCallbackProc(p->pCallbackData);
      _sScene::terminateDirectRender();
      continue;
    }
    // With onlyCB set, primitives and models end here, and the models keep their queued mark.
    if (onlyCB) continue;
    if (p->ulType == scenePacket::kTYPE_PRIMITIVE) {
      drawPrimitivePacket(p, true);
    } else if (p->ulType == scenePacket::kTYPE_MODEL && p->pModel != nullptr) {
      drawShape(manager, p->pModel, p->usShapeIndex, p->usShapeNumber, culling);
      p->pModel->setQueued(false);
    }
  }
}

void cSceneRenderer::beginRender(_sSceneManager* manager) {
  if (manager == nullptr) return;
  _sSceneFrameBuffer* target = manager->getAttachedFrameBuffer();
  cRender::setRenderTarget(target, true);
  // The tiles' target stands in for the window, and binding the window resets the render
  // state: the passes that draw there start from it (the final combine's quad is not culled).
  if (target != nullptr && target == pWindowTarget) {
    _sRender::initializeRenderStatus();
    cRender::setRenderTarget(target, true);
  }
  // The viewport, the clears with the manager's switches and colours (inside its scissor
  // rectangle when it has one).
  manager->prepareRenderTarget();
  const _sCamera* camera = manager->getAttachedCamera();
  // Has to follow the camera correction in renderManager, so that the matrix already holds the
  // tile's mapping. The world pointer and the drivers are reset so that nothing carries over from
  // the manager drawn before.
  cRenderer::s_m4ViewProj = cRenderPass::viewProjOf(camera);
  cRenderer::s_pm3World = nullptr;
  cRenderPass::resetShaderDrivers();
}

void cSceneRenderer::endRender(_sSceneManager* manager) {
  // Stands before the early return, so a colour mask left by the last packet is lifted for
  // managers without a buffer too.
  _sRender::setColorMask(true, true, true, true);
  _sSceneFrameBuffer* buffer = manager != nullptr ? manager->getAttachedFrameBuffer() : nullptr;
  if (buffer == nullptr) return;
  for (_sSerial::_sTexture* texture : {manager->getAttachedColorBuffer(), manager->getAttachedDepthBuffer()}) {
    if (texture != nullptr) buffer->copyFrameToTexture(texture, 0, 0, 0, 0, texture->width, texture->height, false);
  }
}

// The caller must have checked with isCube that the pass has a buffer with a colour texture, as
// both are used here without a test. The camera is turned to each face in turn and restored from a
// copy at the end.
void cSceneRenderer::renderCube(cRenderPass* pass, scenePacket** packets, uint32_t count, bool onlyCB) {
  _sCamera* camera = pass->getAttachedCamera();
  cCubeSceneFrameBuffer* cube = pass->getCubeFrameBuffer();
  _sSerial::_sTexture* colour = pass->getAttachedFrameBuffer()->getParam().pColorTexture;
  if (camera == nullptr || cube == nullptr) return;
  const _sCamera saved = *camera;
  // 1.5707964 is a quarter turn in radians; at an aspect of 1, neighbouring faces of 90 degrees
  // meet edge to edge.
  camera->setPerspective(1.5707964f, 1.0f, 0.1f, 200.0f);
  for (int32_t f = cCubeSceneFrameBuffer::kFaceNumber - 1; f >= 0; --f) {
    // The faces run from the last to the first, which leaves the texture set to face 0.
    colour->setFaceNumber(static_cast<_sScene::CUBEMAP_FACENO>(f));
    cRender::setRenderTarget(cube->getSceneFrameBuffer(f), false);
    _sRender::clear(false, true, false, pass->getBackgroundColor(), _sScene::fZBufferFar, pass->getClearStencilValue());
    cRenderPass::aimCubeFace(camera, f);
    // Computed anew per face, since aiming the camera has just changed it.
    cRenderer::s_m4ViewProj = cRenderPass::viewProjOf(camera);
    cRenderer::s_pm3World = nullptr;
    cRenderPass::resetShaderDrivers();
    procPackets(pass, packets, count, 0, onlyCB);
  }
  *camera = saved;
}

// Draws one manager for the current tile: copy and sort its packets, correct its projection or
// viewport, draw, restore. The copy leaves the order of the manager's own list alone. The work
// array needs room for the full packet count.
void cSceneRenderer::renderManager(unsigned long number, _sSceneManager* manager, scenePacket** work) {
  const uint32_t count = manager->getPacketNumber();
  // a.
  for (uint32_t i = 0; i < count; ++i) work[i] = manager->getPacketList()[i];
  // b.
  cRenderPass* pass = number >= 2 ? dynamic_cast<cRenderPass*>(manager) : nullptr;
  // Managers 0 and 1 take the plain path whatever their class and are always sorted. A pass with
  // kFLAG_NO_SORT is drawn in the order its packets were queued.
  if (pass != nullptr) {
    if ((pass->getFlags() & _sSceneManager::kFLAG_NO_SORT) == 0) {
      // Both conversions come before the sort because they act through the keys it compares.
      if (!pass->isEnablePostrenderPunchThrough()) cRenderPass::convKeyToIgnorePunch(work, count);
      if (pass->isEnableKeepOrder()) cRenderPass::convKeyToKeepOrder(work, count);
      sortPacket(work, 0, static_cast<int32_t>(count) - 1);
    }
  } else {
    sortPacket(work, 0, static_cast<int32_t>(count) - 1);
  }
  // c.
  _sCamera* camera = manager->getAttachedCamera();
  // These copies are what the end of the method restores. Without that, the second tile would be
  // mapped on top of the first one's mapping.
  const _sSerial::_sMatrix44 cameraProjection = camera != nullptr ? camera->mtxProjection : _sSerial::_sMatrix44::unit;
  const _sSerial::_sMatrix44 ownProjection = manager->getProjectionMatrix();
  _sScreenCoord viewport;
  manager->getViewport(&viewport);
  // d.
  const sFlags flags = getFlags(number);
  ulCurrentManager = number;
  // One correction or the other, never both: moving the viewport and the projection together would
  // apply the shift and zoom twice.
  if (flags.bCorrectViewport) {
    const _sScreenCoord corrected = correctViewport(viewport);
    manager->setViewport(&corrected);
  } else if (flags.bCorrectCamera) {
    // The mapping stands on the left so that it acts on the coordinates the projection has already
    // produced.
    if (camera != nullptr) camera->mtxProjection = m4PostProj * cameraProjection;
    // Every manager here draws from its own copy of the projection, taken when its list
    // opened: that copy is corrected with the camera's.
    manager->setProjectionMatrix(m4PostProj * ownProjection);
  }
  // e. The manager being drawn is the current one, as when the engine executes it: the
  // shader drivers take the pass's camera from it.
  _sScene::pCurrentSceneManager = manager;
  // Comes after the corrections, because it sets the viewport and reads the camera.
  beginRender(manager);
  // f.
  if (pass != nullptr) {
    _sScene::slDepthBiasBase = pass->getDepthBiasBase();
    const auto begin = pass->getExecutePacketListBeginCallback();
    if (begin.first != nullptr) begin.first(begin.second);
    if (isCube(pass->getAttachedFrameBuffer()) && pass->getCubeFrameBuffer() != nullptr) {
      renderCube(pass, work, count, flags.bProcOnlyCB);
    } else {
      procPackets(pass, work, count, pass->isEnableInverseCulling() ? 1u : 0u, flags.bProcOnlyCB);
    }
  } else {
    procPackets(manager, work, count, 0, flags.bProcOnlyCB);
  }
  // g.
  endRender(manager);
  // h.
  if (pass != nullptr) {
    // The default base is back before the end callback runs, while the tile's projection and
    // viewport are still in force for it.
    _sScene::slDepthBiasBase = cRenderPass::kDefaultDepthBiasBase;
    const auto end = pass->getExecutePacketListEndCallback();
    if (end.first != nullptr) end.first(end.second);
  }
  manager->setProjectionMatrix(ownProjection);
  if (camera != nullptr) camera->mtxProjection = cameraProjection;
  manager->setViewport(&viewport);
}

// Draws the managers from first to last, both included, with one offset and scale. A reversed
// range, or one without queued packets, returns before any state is touched.
void cSceneRenderer::render(unsigned long first, unsigned long last, const _sSerial::_sVector2d& offset,
                            const _sSerial::_sVector2d& scale, bool flag) {
  // 1.
  if (first > last) return;
  uint32_t most = 0;
  for (unsigned long n = first; n <= last; ++n) {
    const _sSceneManager* manager = _sSceneManager::get(n);
    if (manager != nullptr && manager->isBeginPacketList() && manager->getPacketNumber() > most) {
      most = manager->getPacketNumber();
    }
  }
  if (most == 0) return;
  // One array, sized for the longest list in the range, serves all the managers in turn.
  std::vector<scenePacket*> work(most);
  // 2.
  s_pCurrent = this;
  // Both members must be set before the matrix is built, as getPostProjMatrix reads them and takes
  // no arguments.
  vOffsetPostProj = offset;
  vScalePostProj = scale;
  m4PostProj = getPostProjMatrix();
  // 3.
  cShaderDriverManager* drivers = driverManager();
  // The cast is unchecked: it relies on the driver registered under this name being of this class.
  auto* car = drivers != nullptr ? static_cast<cCarShader*>(drivers->getShaderDriverByName("car")) : nullptr;
  auto* edge = drivers != nullptr ? static_cast<cEdgeShader*>(drivers->getShaderDriverByName("edge")) : nullptr;
  const float fiber = car != nullptr ? car->getFiberDistance() : 0.0f;
  const float thickness = edge != nullptr ? edge->getLineThickness() : 0.0f;
  if (car != nullptr) {
    // The zoom is cut to a whole number and then down to an even one: 3.6 becomes 3 and then 2, so
    // the fiber distance doubles. With flag set, the distance is 1 whatever the zoom.
    const auto whole = static_cast<int32_t>(std::trunc(scale.x)) & ~1;
    car->setFiberDistance(flag ? 1.0f : fiber * static_cast<float>(whole));
  }
  // Thickness follows the zoom, so an edge line keeps its share of the joined picture.
  if (edge != nullptr) edge->setLineThickness(thickness * scale.x);
  // 4.
  _sRender::initializeRenderStatus();
  // 5.
  for (unsigned long n = last + 1; n-- > first;) {
    // The highest number is drawn first. The loop compares before it decrements, so the unsigned
    // counter also stops properly when first is 0.
    _sSceneManager* manager = _sSceneManager::get(n);
    // The same conditions as in the count above, which is why the work array is large enough for
    // each manager that gets through.
    if (manager == nullptr || !manager->isBeginPacketList() || manager->getPacketNumber() == 0) continue;
    renderManager(n, manager, work.data());
  }
  // 6.
  if (car != nullptr) car->setFiberDistance(fiber);
  if (edge != nullptr) edge->setLineThickness(thickness);
  _sScene::pCurrentSceneManager = nullptr;
  s_pCurrent = nullptr;
}

void cSceneRenderer::clearTarget(_sSceneFrameBuffer* buffer) {
  // The passes that draw into the window rely on its depth and stencil as the engine cleared
  // them (nothing writes them later); a new target holds whatever GL gave it.
  cRender::setRenderTarget(buffer, true);
  const auto w = static_cast<int32_t>(buffer->getWidth());
  const auto h = static_cast<int32_t>(buffer->getHeight());
  const _sScreenCoord whole{0, 0, w, h, w, h};
  _sRender::setViewport(&whole);
  // GL clears obey the write masks, so a mask left off by the previous tile would keep its old
  // contents.
  _sRender::setColorMask(true, true, true, true);
  _sRender::setEnableWriteDepth(true);
  _sRender::clear(true, true, true, _sSerial::_sColor8::fromARGB(0, 0, 0, 0), _sScene::fZBufferFar, 0);
}

// Two digits per index: column 3 of row 12 gives __temp_img0312.dds. Indices from 100 on would
// wrap round and share names.
void cSceneRenderer::tileFileName(char (&out)[32], uint32_t u, uint32_t v) {
  std::snprintf(out, sizeof out, "%s%02u%02u.dds", "__temp_img", u % 100u, v % 100u);
}

// Returns false for a missing name, a tile count outside 1 to 99, no primary frame buffer, or a
// failed target, output file or conversion. The upper limit keeps the two-digit tile names
// distinct.
bool cSceneRenderer::render(const char* fileName, uint32_t n, bool flag, unsigned long first) {
  const _sSceneFrameBuffer* primary = _sScene::_pPrimaryFrameBuffer;
  if (fileName == nullptr || n == 0 || n > 99 || primary == nullptr) return false;
  const uint32_t width = primary->getWidth();
  const uint32_t height = primary->getHeight();
  // 1.
  auto temp = std::make_unique<cFrameBuffer>();
  if (!temp->initialize(width, height, _sScene::kTEXTUREFORMAT_RGBA8, 24, 8, nullptr,
                        nullptr, false, false)) {
    return false;
  }
  pWindowTarget = temp.get();
  std::vector<_sSceneManager*> attached;
  // Managers with a buffer of their own keep it. The others are remembered, so that exactly these
  // are detached afterwards.
  for (unsigned long m = first; m <= kLastSceneManager; ++m) {
    _sSceneManager* manager = _sSceneManager::get(m);
    if (manager == nullptr || manager->getAttachedFrameBuffer() != nullptr) continue;
    manager->attachFrameBuffer(temp.get());
    attached.push_back(manager);
  }
  // 2. (timings only for the renderer debugger)
  const bool debugger = cRenderer::getDebugger() != nullptr;
  const float nf = static_cast<float>(n);
  const _sSerial::_sVector2d scale = {0.9f * nf, 0.9f * nf};
  for (uint32_t v = 0; v < n; ++v) {
    for (uint32_t u = 0; u < n; ++u) {
      // With n = 2 the offsets are -0.5 and 0.5 and the scale is 1.8. For u = 0, the right half of
      // the view, x from 0 to 1, lands on -0.9 to 0.9; the rest of the tile is a margin that
      // repeats its neighbours.
      const _sSerial::_sVector2d offset = {(2.0f * u + 1.0f) / nf - 1.0f, (2.0f * v + 1.0f) / nf - 1.0f};
      const uint32_t start = _sSystem::getTime();
      // All tiles share one target, so the previous tile has to be wiped first.
      clearTarget(temp.get());
      render(first, kLastSceneManager, offset, scale, flag);
      const uint32_t rendered = _sSystem::getTime();
      if (debugger) {
        cRenderer::outputDebugString("cSceneRenderer::render: render (%d, %d) = %d", static_cast<int>(u),
                                     static_cast<int>(v), static_cast<int>(rendered - start));
      }
      char name[32];
      tileFileName(name, u, v);
      if (!writeTile(temp.get(), name)) std::fprintf(stderr, "scene renderer: the tile %s cannot be written\n", name);
      if (debugger) {
        cRenderer::outputDebugString("cSceneRenderer::render: output image file (%s) = %d", name,
                                     static_cast<int>(_sSystem::getTime() - rendered));
      }
    }
  }
  // 3. The crop is a tenth of the frame buffer the tiles were drawn in (1224 x 691 of the
  // design screen); a window of another size gets the same share of its own.
  const float crop = (nf - 0.9f * nf) / nf;
  const auto frameW = static_cast<float>(width);
  const auto frameH = static_cast<float>(height);
  const auto tileW = static_cast<uint32_t>(std::lround(frameW - frameW * crop));
  const auto tileH = static_cast<uint32_t>(std::lround(frameH - frameH * crop));
  const auto cropX = static_cast<uint32_t>(std::lround(0.5f * frameW * crop));
  const auto cropY = static_cast<uint32_t>(std::lround(0.5f * frameH * crop));
  // 4.
  cDDSFile output;
  output.initialize(fileName);
  cDDSFile::sSurfaceFormatHeader header;
  cDDSFile::createHeaderARGB(&header, n * tileW, n * tileH);
  output.setHeader(header);
  // The output must exist before tiles are copied into it; if this fails, the tiles are still
  // cleaned up below but none is copied.
  bool ok = output.save(nullptr);
  if (!ok) std::fprintf(stderr, "scene renderer: %s cannot be written\n", fileName);
  // 5.
  for (_sSceneManager* manager : attached) manager->attachFrameBuffer(nullptr);
  pWindowTarget = nullptr;
  cRender::setRenderTarget(nullptr, true);
  temp->destroy();
  temp.reset();
  // 6.
  const uint32_t combining = _sSystem::getTime();
  for (uint32_t v = 0; v < n; ++v) {
    for (uint32_t u = 0; u < n; ++u) {
      char name[32];
      tileFileName(name, u, v);
      cDDSFile tile;
      tile.initialize(name);
      // Columns are mirrored because u = 0 shows the right end of the view: with n = 2 it goes to
      // x = tileW. Rows are not, as v = 0 is already the top. The temporary file is removed
      // whether or not it was copied.
      if (ok && tile.loadImage()) output.copy(tileW * (n - 1 - u), tileH * v, tileW, tileH, tile, cropX, cropY);
      tile.destroy();
      std::remove(name);
    }
  }
  // 7.
  if (debugger) {
    cRenderer::outputDebugString("cSceneRenderer::render: combine image (%son memory) = %d", "not ",
                                 static_cast<int>(_sSystem::getTime() - combining));
  }
  // 8.
  return ok && cDDSFile::toBmp(fileName);
}
