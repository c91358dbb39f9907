/*
 * Gives the controls polled input, line and text helpers and a scoped scissor rectangle. Lines and
 * fills go through iUIControl's primitives, which set the render state they need. The text helpers
 * fetch the cUIFix instance on each call and yield zeros, false or nothing when there is none.
 * cScissorScope changes global render state, so nested scopes must end in reverse order, as block
 * scoping ensures.
 */
#include "game/util/ui/UIControl_local.h"

#include <vector>

#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "game/util/ui/UIFix.h"

namespace ui_local {

bool mouseWentDown() { return _sInterface::checkTrgOn(_sInterface::kPORT_1, kMouseLeft); }
bool mouseHeld() { return _sInterface::checkStsOn(_sInterface::kPORT_1, kMouseLeft); }
bool altHeld() { return _sInterface::checkStsOn(_sInterface::kPORT_1, kAlt); }

// The same absolute point that iUIControl::update uses for the focus; subtract a control's
// absolute position before comparing it with local coordinates.
_sSerial::_sVector2d mousePosition() {
  return {static_cast<float>(_sInterface::getMousePosX()), static_cast<float>(_sInterface::getMousePosY())};
}

// The strip is not closed by itself: n points give n - 1 segments, so a closed frame must repeat
// its first point.
void lineStrip(std::initializer_list<sLinePoint> points) {
  std::vector<_sPolyVertexPC> v;
  v.reserve(points.size());
  for (const sLinePoint& p : points) {
    v.push_back(_sPolyVertexPC{p.x, p.y, 0.0f, p.colour.ulColor});
  }
  iUIControl::drawPrimitive(v.data(), static_cast<uint32_t>(v.size()), _sScene::kPRIMITIVETYPE_LINESTRIP, 9,
                            _sSerial::_sColor8::white, nullptr, false, _sScene::kBLENDMODE_ADD,
                            _sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_INVSRCALPHA);
}

void outline(float x, float y, float w, float h, const _sSerial::_sColor8& colour) {
  // The fifth vertex repeats the first to close the outline. The right edge lies half a pixel
  // further out: x 10 and w 20 put it at 30.5.
  const float v[5][3] = {
      {x, y, 0.0f}, {x + w + 0.5f, y, 0.0f}, {x + w + 0.5f, y + h, 0.0f}, {x, y + h, 0.0f}, {x, y, 0.0f}};
  iUIControl::drawPrimitive(v, 5, _sScene::kPRIMITIVETYPE_LINESTRIP, 1, colour, nullptr, true, _sScene::kBLENDMODE_ADD,
                            _sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_INVSRCALPHA);
}

void fillCorners(float x0, float y0, float x1, float y1, const _sSerial::_sColor8& colour, bool blend) {
  // Corners (10, 20) and (30, 25) become a size of 20 by 5.
  iUIControl::fillRectangle({x0, y0}, {x1 - x0, y1 - y0}, colour, blend);
}

sTextSize textSize(const std::string& text, const _sSerial::_sVector2d& scale) {
  sTextSize s;
  // The text is passed as an argument to "%s", never as the format, so a percent sign in it is
  // harmless.
  if (cUIFix* fix = cUIFix::getInstance()) fix->getSize(s.size, s.ascent, scale, "%s", text.c_str());
  return s;
}

_sSerial::_sVector2d textOffset(const std::string& text, const _sSerial::_sVector2d& scale) {
  _sSerial::_sVector2d o{0.0f, 0.0f};
  if (cUIFix* fix = cUIFix::getInstance()) fix->getOffset(o, scale, "%s", text.c_str());
  return o;
}

float charWidth(float scaleX, char c) {
  cUIFix* fix = cUIFix::getInstance();
  return fix != nullptr ? fix->getWidth(scaleX, "%c", c) : 0.0f;
}

// Unlike textSize, lets the caller tell a missing printer from an empty measure. Either output may
// be null when it is not wanted.
bool measure(const std::string& text, const _sSerial::_sVector2d& scale, _sSerial::_sVector2d* size,
             _sSerial::_sVector2d* offset) {
  cUIFix* fix = cUIFix::getInstance();
  if (fix == nullptr) return false;
  if (size != nullptr) {
    float ascent = 0.0f;
    fix->getSize(*size, ascent, scale, "%s", text.c_str());
  }
  if (offset != nullptr) fix->getOffset(*offset, scale, "%s", text.c_str());
  return true;
}

void printText(const _sSerial::_sVector2d& pen, const _sSerial::_sVector2d& scale, const _sSerial::_sColor8& colour,
               const _sSerial::_sColor8& shadow, const std::string& text) {
  cUIFix* fix = cUIFix::getInstance();
  if (fix == nullptr) return;
  fix->addText(pen, scale, colour, shadow, "%s", text.c_str());
  // Flushing here keeps the text under the scissor rectangle now in force and in order with
  // primitives drawn afterwards.
  fix->flush();
}

cScissorScope::cScissorScope(float x, float y, float w, float h, bool trimToOuter) {
  // Both values must be read before the scissor is changed below, as the destructor puts them
  // back.
  _sRender::getScissor(&saved);
  _sRender::getEnableScissorTest(&bWasOn);
  _sScreenCoord viewport;
  if (_sSceneManager* manager = _sSceneManager::getCurrent()) {
    manager->getViewport(&viewport);
  } else {
    _sRender::getViewport(&viewport);
  }
  _sScreenCoord r;
  r.slX = static_cast<int32_t>(x);
  r.slY = static_cast<int32_t>(y);
  // x 10.7 and w 50.9 give left 10 and width 49.
  r.slWidth = static_cast<int32_t>(w) - 1;
  r.slHeight = static_cast<int32_t>(h) - 1;
  r.slFrameWidth = viewport.slFrameWidth;
  r.slFrameHeight = viewport.slFrameHeight;
  // With the test off, the saved rectangle was clipping nothing, so it must not limit this one.
  // Otherwise a span from 80 of width 50 inside 0..100 shrinks to width 20.
  if (trimToOuter && bWasOn) iUIControl::trimRect(r, saved);
  _sRender::setScissor(&r);
  _sRender::setEnableScissorTest(true);
}

cScissorScope::~cScissorScope() {
  _sRender::setEnableScissorTest(bWasOn);
  // Restored even if the test was off, so that code enabling it later finds the earlier rectangle.
  _sRender::setScissor(&saved);
}

}  // namespace ui_local
