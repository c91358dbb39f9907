// The render pass's execution on GL: binding and preparing the target, the sorted packet run,
// shapes with the pass's culling, the 2D kit's primitives, the opaque depth pre-pass, the depth
// of transparent shapes, the six faces of a cube pass and the cube face buffers.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_render_model_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/ProgramEnv.h"
#include "game/renderer/Render.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererUtility.h"
#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/util/Arith.h"

namespace {

const zirn::glh_helper& glh() { return zirn::g_glh_helper; }

constexpr uint64_t kTransparentAttribute = 2;

cShaderDriverManager* driverManager() {
  const cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}


// Returns a reference to the matrix itself, not a copy, because drawShape() compares addresses to
// see whether the world matrix changed.
const _sSerial::_sMatrix34& worldOf(const _sModel* model) {
  return model->getWorldMatrix() != nullptr ? *model->getWorldMatrix() : _sSerial::_sMatrix34::unit;
}

// a x b with b read as a 4 x 4 of last row (0, 0, 0, 1).
_sSerial::_sMatrix44 product(const _sSerial::_sMatrix44& a, const _sSerial::_sMatrix34& b) {
  _sSerial::_sMatrix44 out = _sSerial::_sMatrix44::unit;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The implied last row of b adds to column 3 only, where it contributes a.m[r][3] times 1;
      // in the other columns it contributes 0.
      float v = c == 3 ? a.m[r][3] : 0.0f;
      for (int k = 0; k < 3; ++k) v += a.m[r][k] * b.m[k][c];
      out.m[r][c] = v;
    }
  }
  return out;
}


struct Face {
  _sSerial::_sVector3d direction;
  _sSerial::_sVector3d up;
};
// The order is that of GL's cube map targets, +X, -X, +Y, -Y, +Z, -Z, because the same index picks
// the attachment target in cCubeSceneFrameBuffer::initialize(). The up vectors follow the cube
// map's own face orientation, which is why the side faces have -Y up.
const Face kFaces[cCubeSceneFrameBuffer::kFaceNumber] = {
    {{1, 0, 0}, {0, -1, 0}}, {{-1, 0, 0}, {0, -1, 0}}, {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, -1, 0}}, {{0, 0, -1}, {0, -1, 0}},
};

}  // namespace

_sSerial::_sMatrix44 cRenderPass::viewProjOf(const _sCamera* camera) {
  if (camera == nullptr) return _sSerial::_sMatrix44::unit;
  return product(camera->mtxProjection, camera->mtxView);
}

// Moves the point of interest one unit from the camera's position along the face's axis, so the
// position must be set beforehand and stays unchanged. An invalid face leaves the camera as it
// was.
void cRenderPass::aimCubeFace(_sCamera* camera, int32_t f) {
  if (camera == nullptr || f < 0 || f >= cCubeSceneFrameBuffer::kFaceNumber) return;
  camera->vInterest = {camera->vPosition.x + kFaces[f].direction.x, camera->vPosition.y + kFaces[f].direction.y,
                       camera->vPosition.z + kFaces[f].direction.z};
  camera->vUp = kFaces[f].up;
  camera->setLookAt();
}

void cRenderPass::resetShaderDrivers() {
  if (cShaderDriverManager* manager = driverManager()) manager->resetStatus();
  cCourseShader::s_ulCallNumber = 0;
  cCourseShader::s_ulModelNumber = 0;
}

void cRenderPass::applyPlainAttribute(_sAttribute* attribute, bool writeColor) {
  _sRender::setColorMask(writeColor, writeColor, writeColor, false);
  // The colour is packed with alpha in the top byte, then red, green and blue: 0x80FF4000 gives
  // red 1.0, green 64/255 = 0.251, blue 0 and alpha 128/255 = 0.502.
  const uint32_t c = attribute->uColor;
  const _sSerial::_sVector4d colour = {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                                       ((c >> 24) & 0xFF) / 255.0f};
  _sRender::setMaterialColor(colour);
  attribute->exec();
}

void cRenderPass::onExecutePacket() {
  // 1.
  if ((getFlags() & kFLAG_NO_EXECUTE) != 0 || getPacketNumber() == 0) return;
  // 2.
  _sScene::slDepthBiasBase = slDepthBiasBase;
  // 3.
  if (bRasterFlag) {
    // Added before the sort below, so that their keys take part in it.
    addCallBack(256, &cRenderPass::callbackOpaqueProc, nullptr);
    addCallBack(257, &cRenderPass::callbackTransparentProc, nullptr);
    addCallBack(0, &cRenderPass::callbackOpaqueProc, nullptr);
  }
  // 4, 5.
  if (pCubeFrameBuffer == nullptr) {
    cRender::setRenderTarget(getAttachedFrameBuffer(), true);
    onChangeRenderTarget();
  }
  if (pBeginCallbackProc != nullptr) pBeginCallbackProc(pBeginCallbackData);
  // 6.
  if ((getFlags() & kFLAG_NO_SORT) == 0) {
    // Both conversions rewrite keys, so they must come before sortPacket(), which orders the list
    // by them.
    if (!bPostrenderPunchThrough) convKeyToIgnorePunch(getPacketList(), getPacketNumber());
    if (bKeepOrder) convKeyToKeepOrder(getPacketList(), getPacketNumber());
    sortPacket();
  }
  // 7.
  cRenderer::s_m4ViewProj = viewProjOf(getAttachedCamera());
  // Forgetting the world matrix makes the first drawShape() compute its product again. Otherwise a
  // model whose matrix has the same address as the last one drawn would keep a product made with
  // the old view-projection.
  cRenderer::s_pm3World = nullptr;
  // 8, 9.
  if (bPrerenderOpaqueDepth) renderOpaqueDepth(cRenderer::s_m4ViewProj);
  // Comes after the pre-pass, which loads a shader and writes vertex registers without going
  // through the drivers; the packet run then starts from a reset status.
  resetShaderDrivers();
  // 10.
  const _sSceneFrameBuffer* target = getAttachedFrameBuffer();
  const _sSerial::_sTexture* colour = target != nullptr ? target->getParam().pColorTexture : nullptr;
  if (pCubeFrameBuffer != nullptr && colour != nullptr && (colour->textureFlags & _sSerial::_sTexture::kFLAG_CUBEMAP) != 0) {
    renderCube();
  } else {
    procPackets(getPacketList(), getPacketNumber(), ulInverseCulling, false);
    if (bWriteAlphaDepth) drawAlphaShapeDepth();
  }
  // 11, 12.
  processQueryPackets();
  executePacketListEnd();
  if (CallBack end = getExecutePacketListEndCallbackProc()) end(getExecutePacketListEndCallbackData());
  // 13.
  ulVelostraPrimitiveStart = 0;
  ulQueryPacketNumber = 0;
  _sScene::slDepthBiasBase = kDefaultDepthBiasBase;
}

void cRenderPass::onChangeRenderTarget() { prepareRenderTarget(); }

void cRenderPass::procPackets(scenePacket** packets, uint32_t count, uint32_t culling, bool frustumTest) {
  // The frustum is taken once from the attached camera, so the camera must already be aimed when
  // this is called, as renderCube() does for each face.
  cArith::cFrustum frustum;
  if (frustumTest) frustum.set(getAttachedCamera());
  // The count is read at every step: a callback may add packets.
  for (uint32_t i = 0; i < count && packets != nullptr; ++i) {
    scenePacket* p = packets[i];
    if (p == nullptr || p->usIgnore != 0) continue;
    switch (p->ulType) {
      case scenePacket::kTYPE_CALLBACK:
        _sScene::initializeDirectRender();
        if (p->pCallbackProc != nullptr) p->pCallbackProc(p->pCallbackData);
        _sScene::terminateDirectRender();
        break;
      case scenePacket::kTYPE_PRIMITIVE:
        drawPrimitivePacket(p, true);
        break;
      case scenePacket::kTYPE_MODEL: {
        if (p->pModel == nullptr) break;
        if (frustumTest) {
          const _sSerial::_sShapeHeader* header = p->pModel->getShapeHeader();
          if (p->usShapeNumber == 0 || header == nullptr) break;
          // The sphere belongs to the whole model, not to the packet's range of shapes: when it
          // overlaps the frustum, the whole range is drawn. Its centre is brought into world
          // space, where the frustum test is made.
          const _sSerial::_sVector3d centre =
              worldOf(p->pModel).transformPoint({header->BSphere.x, header->BSphere.y, header->BSphere.z});
          if (!frustum.isOverlapped(cArith::cSphere(centre, header->BSphere.w))) break;
        }
        drawShape(p->pModel, p->usShapeIndex, p->usShapeNumber, culling);
        p->pModel->setQueued(false);
        break;
      }
      default:
        break;
    }
  }
}

_sScene::CULL_MODE cRenderPass::mapCullMode(uint32_t culling, uint32_t mode) {
  // The table covers modes 0 to 2, and larger values pass through unchanged. Any non-zero culling
  // picks the second row.
  if (mode > 2) return static_cast<_sScene::CULL_MODE>(mode);
  return _aCullMode[culling != 0 ? 1 : 0][mode];
}

void cRenderPass::drawShape(_sModel* model, uint32_t first, uint32_t count, uint32_t culling) {
  _sSerial::_sShapeHeader* header = model->getShapeHeader();
  if (header == nullptr) return;
  const _sSerial::_sMatrix34* world = &worldOf(model);
  // Consecutive packets with the same matrix address reuse the product, and models without a
  // matrix share the unit matrix's address. A matrix changed in place is therefore not noticed
  // until s_pm3World is reset or another matrix comes between.
  if (world != cRenderer::s_pm3World) {
    cRenderer::s_pm3World = world;
    cRenderer::s_m4WorldViewProj = product(cRenderer::s_m4ViewProj, *world);
  }
  // Each state once: shapes may share one, which must not be swapped twice.
  std::vector<std::pair<_sSerial::_sState*, unsigned char>> saved;
  const uint32_t shapes = static_cast<uint32_t>(header->getShapeNumber());
  for (uint32_t k = first; k < first + count && k < shapes; ++k) {
    const _sSerial::_sShape* shape = header->getShape(k);
    _sSerial::_sState* state = shape != nullptr ? const_cast<_sSerial::_sState*>(shape->getState()) : nullptr;
    if (state == nullptr) continue;
    bool seen = false;
    for (const auto& s : saved) seen = seen || s.first == state;
    if (!seen) saved.emplace_back(state, state->cullMode);
  }
  // The mode is changed in the shared state itself for the length of the draw, and always mapped
  // from the saved value. It must be put back afterwards, or the next pass would map an already
  // mapped mode.
  for (const auto& s : saved) s.first->cullMode = static_cast<unsigned char>(mapCullMode(culling, s.second));
  _sSceneManager::drawShape(model, static_cast<unsigned short>(first), static_cast<unsigned short>(count));
  for (const auto& s : saved) s.first->cullMode = s.second;
  // Leaves an identity model-view matrix, so that no transform from this model reaches a later
  // fixed-function draw.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void cRenderPass::drawPrimitivePacket(scenePacket* packet, bool writeColor) {
  _sAttribute* attribute = packet->pAttribute;
  if (attribute == nullptr) return;
  // 1.
  if (attribute->pCallback != nullptr) {
    attribute->pCallback(attribute->pUserData);
    return;
  }
  if (attribute->pState != nullptr) {
    // 2.
    iShaderDriver::setCurrentAttribute(attribute);
    _sSerial::_sState* state = attribute->pState;
    if (state->callBack != nullptr) state->callBack(state->callBackArg);
  } else {
    // 3.
    applyPlainAttribute(attribute, writeColor);
  }
  // 4.
  cRendererUtility::drawVerticesUP(static_cast<_sScene::PRIMITIVE_TYPE>(packet->usPrimitiveType), packet->usVertexNumber,
                                   packet->pVertexList, attribute->ulVertexFormat);
}

void cRenderPass::renderOpaqueDepth(const _sSerial::_sMatrix44& viewProj) {
  _sRender::loadShader(pOpaqueDepthShader, 0);
  _sRender::setEnablePunchThrough(false, 0);
  _sRender::setEnableAlphaBlend(false);
  bool r = true, g = true, b = true, a = true;
  // The current mask is read before colour writes are turned off, because the main run needs it
  // back at the end.
  _sRender::getColorMask(&r, &g, &b, &a);
  _sRender::setColorMask(false, false, false, false);
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(1), _sScene::kCMPKIND_LESSEQUAL, true);
  scenePacket** list = getPacketList();
  for (uint32_t i = 0; i < getPacketNumber() && list != nullptr; ++i) {
    const scenePacket* p = list[i];
    if (p == nullptr || p->ulType != scenePacket::kTYPE_MODEL || p->pModel == nullptr) continue;
    const _sSerial::_sShapeHeader* header = p->pModel->getShapeHeader();
    if (header == nullptr || p->usShapeIndex >= header->getShapeNumber()) continue;
    const _sSerial::_sShape* firstShape = header->getShape(p->usShapeIndex);
    const _sSerial::_sState* firstState = firstShape != nullptr ? firstShape->getState() : nullptr;
    // The packet's first shape decides for the whole packet: if its state is opaque, the loop
    // below draws the others without looking at their fill type.
    if (firstState == nullptr || firstState->fillType != _sScene::kFILL_OPAQUE) continue;
    const char* name = firstState->shaderName.getText();
    // Only the first five characters are compared, so a name such as "bgSky01" is left out of the
    // pre-pass too.
    if (name != nullptr && std::strncmp(name, "bgSky", 5) == 0) continue;
    // The product is uploaded once per packet, as its shapes share one world matrix. It starts at
    // vertex register 0, so the depth shader has to read it there.
    cProgramEnv::setRows(cProgramEnv::kVERTEX, 0, product(viewProj, worldOf(p->pModel)));
    for (uint32_t k = p->usShapeIndex; k < static_cast<uint32_t>(p->usShapeIndex) + p->usShapeNumber &&
                                       k < static_cast<uint32_t>(header->getShapeNumber());
         ++k) {
      const _sSerial::_sShape* shape = header->getShape(k);
      if (shape == nullptr || shape->getState() == nullptr) continue;
      _sRender::applyCullMode(static_cast<_sScene::CULL_MODE>(shape->getState()->cullMode));
      _sRender::loadDisplayList(shape->getDisplayList(), nullptr);
    }
  }
  _sRender::setColorMask(r, g, b, a);
}

void cRenderPass::drawAlphaShapeDepth() {
  scenePacket** list = getPacketList();
  const uint32_t count = getPacketNumber();
  // Starting at count means that without a transparent packet the drawing loop does not run.
  // Everything from the first transparent packet on is drawn, which relies on the sort having put
  // the opaque ones before it.
  uint32_t start = count;
  for (uint32_t i = 0; i < count && list != nullptr; ++i) {
    if (list[i] != nullptr && getPacketSortAttr(list[i]) == kTransparentAttribute) {
      start = i;
      break;
    }
  }
  _sRender::setEnableWriteDepth(true);
  cShaderDriverManager* manager = driverManager();
  // The drivers' own switches are saved and set along with the colour mask, so that shapes drawn
  // through a driver also write depth without colour. They are put back after the loop, since the
  // manager is shared with later passes.
  const bool writeColor = manager != nullptr ? manager->getEnableWriteColor() : true;
  const bool forcedDepth = manager != nullptr ? manager->getEnableForcedWriteDepth() : false;
  if (manager != nullptr) {
    manager->setEnableWriteColor(false);
    manager->setEnableForcedWriteDepth(true);
  }
  _sRender::setColorMask(false, false, false, false);
  for (uint32_t i = start; i < count; ++i) {
    scenePacket* p = list[i];
    if (p == nullptr || p->ulType != scenePacket::kTYPE_MODEL || p->pModel == nullptr) continue;
    drawShape(p->pModel, p->usShapeIndex, p->usShapeNumber, ulInverseCulling);
  }
  if (manager != nullptr) {
    manager->setEnableWriteColor(writeColor);
    manager->setEnableForcedWriteDepth(forcedDepth);
  }
}

void cRenderPass::renderCube() {
  _sCamera* camera = getAttachedCamera();
  if (camera == nullptr) return;
  // The whole camera is copied because both the projection and the aim change below; the copy is
  // written back after the last face.
  const _sCamera saved = *camera;
  // The angle is 90 degrees in radians and the aspect ratio is 1, so the six views meet at their
  // edges and together cover every direction.
  camera->setPerspective(1.5707964f, 1.0f, 0.1f, 200.0f);
  const uint32_t inverse = ulInverseCulling;
  for (int32_t f = cCubeSceneFrameBuffer::kFaceNumber - 1; f >= 0; --f) {
    cRender::setRenderTarget(pCubeFrameBuffer->getSceneFrameBuffer(f), false);
    // Face 5 comes first and gets the pass's full preparation. The faces share one depth buffer,
    // so each later one has to clear the depth left by the face before it.
    if (f == cCubeSceneFrameBuffer::kFaceNumber - 1) {
      onChangeRenderTarget();
    } else {
      _sRender::clear(false, true, false, getBackgroundColor(), _sScene::fZBufferFar, getClearStencilValue());
    }
    resetShaderDrivers();
    aimCubeFace(camera, f);
    cRenderer::s_m4ViewProj = viewProjOf(camera);
    // The view-projection has just changed, so a product cached for the previous face must not be
    // reused.
    cRenderer::s_pm3World = nullptr;
    // drawAlphaShapeDepth() reads this member rather than taking a parameter, so it has to be 0 to
    // match the culling passed to procPackets(). The pass's value returns after the loop.
    ulInverseCulling = 0;
    procPackets(getPacketList(), getPacketNumber(), 0, true);
    if (bWriteAlphaDepth) drawAlphaShapeDepth();
  }
  ulInverseCulling = inverse;
  *camera = saved;
}

void cCubeSceneFrameBuffer::initialize(_sSceneFrameBuffer* frameBuffer) {
  destroy();
  if (frameBuffer == nullptr) return;
  // The object bound before is bound again at the end, so the engine's record stays true.
  const uint32_t bound = _sRender::bk_fb;
  const _sSceneFrameBuffer::Param& param = frameBuffer->getParam();
  const _sSerial::_sTexture* colour = param.pColorTexture;
  // Only a cube map colour texture is accepted. The old buffers are already gone by now, so a
  // refused target leaves the object empty.
  if (colour == nullptr || (colour->textureFlags & _sSerial::_sTexture::kFLAG_CUBEMAP) == 0) return;
  glh().glGenRenderbuffers(1, &aulRenderBuffer[0]);
  zirn::gl_object_made(zirn::gl_object::renderbuffer, aulRenderBuffer[0]);
  glh().glBindRenderbuffer(GL_RENDERBUFFER_EXT, aulRenderBuffer[0]);
  glh().glRenderbufferStorage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(param.ulWidth),
                           static_cast<GLsizei>(param.ulHeight));
  glh().glBindRenderbuffer(GL_RENDERBUFFER_EXT, 0);
  for (int32_t i = 0; i < kFaceNumber; ++i) {
    _sSceneFrameBuffer::Param face = param;
    // The parameters are a copy, so the caller's buffer keeps its depth texture while the faces
    // use the renderbuffer made above.
    face.pDepthTexture = nullptr;
    auto* buffer = new _sSceneFrameBuffer();
    buffer->initialize(&face);
    apFrameBuffer[i] = buffer;
    if (!buffer->isFrameBufferObject()) continue;
    glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, buffer->getFrameBufferObject());
    // GL numbers the six face targets consecutively, so i = 3 gives the -Y face, the same as entry
    // 3 of kFaces. The texture's renderMipmapLevel selects the level drawn into.
    glh().glFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_CUBE_MAP_POSITIVE_X + i,
                              colour->getGLTexture(), colour->renderMipmapLevel);
    glh().glFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, 0, 0);
    glh().glFramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, aulRenderBuffer[0]);
    (void)glh().glCheckFramebufferStatus(GL_FRAMEBUFFER_EXT);
  }
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, bound);
}

void cCubeSceneFrameBuffer::destroy() {
  for (int32_t i = 0; i < kFaceNumber; ++i) {
    // The engine's record must not keep a deleted buffer: cRender::setRenderTarget() returns early
    // on an equal pointer, so a new buffer at the same address would be taken for bound.
    if (_sRender::bk_pFrameBuffer == apFrameBuffer[i]) _sRender::bk_pFrameBuffer = nullptr;
    delete apFrameBuffer[i];
    apFrameBuffer[i] = nullptr;
    apFaceTexture[i] = nullptr;
  }
  for (uint32_t& name : aulRenderBuffer) {
    if (name != 0) {
      glh().glDeleteRenderbuffers(1, &name);
      zirn::gl_object_deleted(zirn::gl_object::renderbuffer, name);
    }
    name = 0;
  }
}

_sSceneFrameBuffer* cCubeSceneFrameBuffer::getSceneFrameBuffer(int32_t face) const {
  // Null for a face out of range, and also for any face before a successful initialize().
  return face >= 0 && face < kFaceNumber ? apFrameBuffer[face] : nullptr;
}
