/*
 * Draws world-space sprites as flat squares in screen coordinates. For each sprite draw() measures
 * the depth along the camera's view direction, derives the half side from it, projects the centre
 * and has writeSquare append four corners to the strip's vertex buffer. The filled part is then
 * queued with one flushAndDraw call. Without a camera or a vertex array nothing is drawn, but the
 * list is still emptied on request.
 */
#include "game/effect/TopmostSpriteArray.h"

#include <cmath>

#include "engine/database/zirn_vertex_array.h"
#include "engine/math/zirn_matrix44.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_screen_coord.h"
#include "engine/scene/zirn_vertex.h"
#include "engine/system/System.h"
#include "game/particles/Particles.h"
#include "game/util/Arith_local.h"
#include "game/util/Strip.h"

void cTopmostSpriteArray::initialize(_sSerial::_sTexture* texture, unsigned long capacity) {
  cSpriteArray::initialize(texture, capacity);
  // Set after the base call, which prepares the attribute.
  if (_sAttribute* a = getAttribute()) a->ulMatrixMode = 1;
}

void cTopmostSpriteArray::draw(_sSceneManager* manager, bool clearAfter) {
  if (ulCount == 0) return;
  const _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  _sSerial::_sVertexArray* array = pStrip != nullptr ? pStrip->getVertexArray() : nullptr;
  if (camera != nullptr && array != nullptr) {
    _sSerial::_sMatrix44 viewProj;
    viewProj.setMul(camera->mtxProjection, camera->mtxView);
    const _sSerial::_sMatrix34& view = camera->mtxView;
    // The camera looks down its negative z axis, so the view matrix's third row is negated.
    const arith::Vec forward = {-view.m[2][0], -view.m[2][1], -view.m[2][2]};
    const float t = std::tan(camera->fFovY * 0.5f);
    const float near = camera->fNear;

    // The viewport and the scale from the window to its reference size.
    _sScreenCoord viewport;
    manager->getViewport(&viewport);
    const auto w = static_cast<float>(viewport.slWidth);
    const auto h = static_cast<float>(viewport.slHeight);
    const auto windowX = static_cast<float>(_sSystem::ulWindowSizeX);
    const auto windowY = static_cast<float>(_sSystem::ulWindowSizeY);
    // A frame size of -1 is the window's (a manager without a frame buffer of its own); taken
    // as the number it would shrink every sprite to a speck and mirror it.
    const float e = viewport.slFrameWidth < 0 ? windowX : static_cast<float>(viewport.slFrameWidth);
    const float f = viewport.slFrameHeight < 0 ? windowY : static_cast<float>(viewport.slFrameHeight);
    // When the viewport matches the frame to within one unit, the reference width comes from the
    // window height and the camera's aspect. With a 1280 x 720 viewport and frame, a 1920 x 1080
    // window and aspect 16:9, sx is 1920 and both factors are 2/3.
    const float sx = (w - e) * (w - e) + (h - f) * (h - f) < 1.0f ? windowY * camera->fAspect : windowX;
    const float kx = e / sx;
    const float ky = f / windowY;

    auto* begin = static_cast<_sSerial::_sVertexPCT*>(array->getBuffer());
    _sSerial::_sVertexPCT* out = begin;
    for (uint32_t i = 0; i < ulCount; ++i) {
      const sSprite& s = pSprite[i];
      const arith::Vec p = {s.x, s.y, s.z};
      const float d = arith::dot(arith::sub(p, camera->vPosition), forward);
      if (d <= near) continue;
      // Half the side in viewport pixels: size 2 at depth 10 with a 90 degree field of view (t =
      // 1) and height 720 gives 0.1 x 360 = 36.
      const float a = s.size * 0.5f / (d * t) * h * 0.5f;
      _sSerial::_sVector3d screen;
      iParticles::getScreenPosition(p, 0.0f, viewProj, camera->mtxProjection, w, h, &screen);
      const float A = a * kx;
      const float B = a * ky;
      const arith::Vec corner[4] = {{screen.x - A, screen.y + B, 0.0f},
                                    {screen.x - A, screen.y - B, 0.0f},
                                    {screen.x + A, screen.y + B, 0.0f},
                                    {screen.x + A, screen.y - B, 0.0f}};
      // The first square is told by the write position, not by i, because earlier sprites may have
      // been skipped.
      out = writeSquare(out, out == begin, s, corner);
    }
    if (out != begin) flushAndDraw(manager, static_cast<unsigned long>(out - begin));
  }
  if (clearAfter) ulCount = 0;
}
