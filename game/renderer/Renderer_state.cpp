// cRenderer's state services: the stores the frame cycle reads, the viewport scaling, the
// debug-vector queue and the camera utilities.
#include <cmath>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/GPUTimer.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShadowLight.h"

// Null out pointers are skipped, so a caller can ask for just the values it wants.
void cRenderer::getTone(float* composite, float* luminance, float* chroma) const {
  if (composite != nullptr) *composite = fToneComposite;
  if (luminance != nullptr) *luminance = fToneLuminance;
  if (chroma != nullptr) *chroma = fToneChroma;
}

// Copies two matrices only; the other fields of the stored camera keep their earlier values. The
// index is used unchecked, so it must lie inside aProjLight.
void cRenderer::setProjLightCamera(uint32_t index, const _sCamera& camera) {
  aProjLight[index].camera.mtxProjection = camera.mtxProjection;
  aProjLight[index].camera.mtxView = camera.mtxView;
}

void cRenderer::setShadowCasterPos(uint32_t index, const _sSerial::_sVector3d& position) {
  if (pShadowLight[index] != nullptr) pShadowLight[index]->vInterest = position;
}

// The reference points into the light itself, or at a shared zero vector when the slot is empty. A
// caller can't tell an empty slot from a light whose interest point is the origin, and must not
// hold the reference beyond the light's life.
const _sSerial::_sVector3d& cRenderer::getShadowCasterPos(uint32_t index) const {
  static const _sSerial::_sVector3d kNone = {0.0f, 0.0f, 0.0f};
  return pShadowLight[index] != nullptr ? pShadowLight[index]->vInterest : kNone;
}

void cRenderer::addShadowClipper(SHADOW_CLIPPER_ID id, cShadowClipper* clipper) {
  if (apShadowClipperLight[id] != nullptr) apShadowClipperLight[id]->addClipper(clipper);
}

void cRenderer::removeShadowClipper(SHADOW_CLIPPER_ID id) {
  if (apShadowClipperLight[id] != nullptr) apShadowClipperLight[id]->removeClippers();
}

void cRenderer::setStretchViewport(const _sScreenCoord& viewport) {
  // Stored before the early return, so the viewport is kept even while there is no main frame
  // buffer to filter.
  stretchViewport = viewport;
  _sSerial::_sTexture* texture = pMainFrameBuffer != nullptr ? pMainFrameBuffer->getColorTexture() : nullptr;
  if (texture == nullptr) return;
  // Equal sizes map one texel to one pixel, so point sampling keeps the image sharp; with another
  // size in either direction, linear filtering smooths the scaling.
  const bool same = static_cast<uint32_t>(viewport.slWidth) == pMainFrameBuffer->getWidth() &&
                    static_cast<uint32_t>(viewport.slHeight) == pMainFrameBuffer->getHeight();
  const unsigned char filter = same ? _sScene::kTEXTUREFILTERMODE_POINT : _sScene::kTEXTUREFILTERMODE_LINEAR;
  texture->minFilter = filter;
  texture->magFilter = filter;
  texture->refresh();
  texture->parameterChanged = true;
}

// One divisor serves both axes, so equal x and y margins stay equal after the conversion to
// fractions of the design width.
void cRenderer::setScreenMargin(const _sSerial::_sVectorStruct2d& margin) {
  vScreenMargin = {margin.x / static_cast<float>(kDesignWidth), margin.y / static_cast<float>(kDesignWidth)};
}

void cRenderer::setScreenOffset(const _sSerial::_sVectorStruct2d& offset) {
  vScreenOffset = {offset.x / static_cast<float>(kDesignWidth), offset.y / static_cast<float>(kDesignWidth)};
}

void cRenderer::setEnableDrawSun(bool on) {
  if (pSunQueryPacket != nullptr) pSunQueryPacket->setEnableVisible(on);
}

bool cRenderer::isEnableDrawSun() const { return pSunQueryPacket != nullptr && pSunQueryPacket->isEnableVisible(); }

void cRenderer::setRayleighColor(const _sSerial::_sVector3d& colour) {
  if (pCourseShader != nullptr) pCourseShader->setRayleighColor(colour);
}

void cRenderer::setEnableGPUTimer(bool on) {
  // The timer is stopped only on the change from on to off; repeated calls with false leave it
  // alone.
  if (bEnableGPUTimer && !on && pGPUTimer != nullptr) pGPUTimer->stop();
  bEnableGPUTimer = on;
}

void cRenderer::resetBackMirrorViewport() {
  if (cRenderPass* pass = getRenderPass(kSCENE_MANAGER_ID_BACK_MIRROR)) pass->setViewport(&backMirrorViewport);
}

_sSerial::_sTexture* cRenderer::getSnapshotTexture() const {
  return pSnapshotFrameBuffer != nullptr ? pSnapshotFrameBuffer->getColorTexture() : nullptr;
}

// Maps a design-space rectangle, given by two corners, to target pixels. The scale comes from the
// heights alone; a difference in aspect ratio is taken up by a horizontal shift that keeps the
// design centred.
_sScreenCoord cRenderer::getScaledViewport(float x0, float y0, float x1, float y1, float dw, float dh, float tw,
                                           float th, float sw, float sh) {
  _sScreenCoord out{0, 0, 0, 0, static_cast<int32_t>(tw), static_cast<int32_t>(th)};
  // Written as negated comparisons so that NaN is turned away along with zero and negative sizes,
  // before anything is divided by them.
  if (!(dh > 0.0f) || !(sw > 0.0f) || !(sh > 0.0f)) return out;
  // 1. to 3.
  const float s = sh / dh;
  // With a 1280 x 720 design, a 1920 x 1440 screen and a 960 x 720 target, s is 2, the screen
  // shows 960 design units and shift is 160. Design x 400 becomes (400 - 160) * 2 * 960 / 1920 +
  // 0.5 = 240.5, stored as 240.
  const float shift = (dw - sw / s) / 2.0f;
  auto toX = [&](float x) { return (x - shift) * s * tw / sw + 0.5f; };
  auto toY = [&](float y) { return y * s * th / sh + 0.5f; };
  const float X0 = toX(x0), Y0 = toY(y0), X1 = toX(x1), Y1 = toY(y1);
  // 4.
  out.slX = static_cast<int32_t>(std::trunc(X0));
  out.slY = static_cast<int32_t>(std::trunc(Y0));
  // The 0.5 added to both corners cancels in the difference, so sizes are truncated, while
  // positions from zero upwards are rounded to the nearest pixel.
  out.slWidth = static_cast<int32_t>(std::trunc(X1 - X0));
  out.slHeight = static_cast<int32_t>(std::trunc(Y1 - Y0));
  return out;
}

void cRenderer::setPartsWindowViewPort(const _sScreenCoord& rect, const _sScreenCoord* design) {
  cRenderPass* subWindow = getRenderPass(kSCENE_MANAGER_ID_SUB_WINDOW);
  cRenderPass* main = getRenderPass(kSCENE_MANAGER_ID_MAIN);
  cRenderPass* pass2D = getRenderPass(kSCENE_MANAGER_ID_2D);
  if (subWindow == nullptr || main == nullptr || pass2D == nullptr) return;
  const _sScreenCoord& screen = pass2D->viewportRef();
  const _sScreenCoord& target = main->viewportRef();
  // Without a design rectangle the 2D pass's size stands in for it, which makes the scale 1 and
  // the shift 0; only the ratio of main pass to 2D pass then counts.
  const float dw = static_cast<float>(design != nullptr ? design->slWidth : screen.slWidth);
  const float dh = static_cast<float>(design != nullptr ? design->slHeight : screen.slHeight);
  const _sScreenCoord viewport = getScaledViewport(
      static_cast<float>(rect.slX), static_cast<float>(rect.slY), static_cast<float>(rect.slX + rect.slWidth),
      static_cast<float>(rect.slY + rect.slHeight), dw, dh, static_cast<float>(target.slWidth),
      static_cast<float>(target.slHeight), static_cast<float>(screen.slWidth), static_cast<float>(screen.slHeight));
  subWindow->setViewport(&viewport);
}

void cRenderer::setProperUpVector(_sCamera* camera, const _sSerial::_sVector3d& up) {
  if (camera == nullptr) return;
  const _sSerial::_sVector3d& u = camera->vUp;
  const _sSerial::_sVector3d& d = camera->vDirection;
  const float dot = u.x * d.x + u.y * d.y + u.z * d.z;
  // Squaring catches a direction along the up vector as well as one against it. For unit vectors
  // the limit is about 18 degrees: up (0,1,0) with direction (0,-1,0) gives 1 and is replaced,
  // while a dot product of 0.9 gives 0.81 and is kept.
  if (dot * dot > 0.9f) camera->vUp = up;
}

bool cRenderer::drawVector(const _sSerial::_sVector3d& start, const _sSerial::_sVector3d& end,
                           const _sSerial::_sColor8* colour, bool flag) {
  // A full queue drops the vector and reports false; the entries already queued are not
  // overwritten.
  if (pDebugVector == nullptr || ulDebugVectorNumber >= ulDebugVectorCapacity) return false;
  sDebugVector& v = pDebugVector[ulDebugVectorNumber++];
  v.vStart = start;
  v.vEnd = end;
  v.color = colour != nullptr ? *colour : _sSerial::_sColor8::fromARGB(255, 255, 255, 255);
  v.ucFlag = flag ? 1 : 0;
  return true;
}
