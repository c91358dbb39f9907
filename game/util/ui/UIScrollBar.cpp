/*
 * Moves a thumb along a track by mouse drag or wheel and draws it. Both bars share the thumb's
 * size and position and the clamp that follows each movement; they differ in axis and in the
 * vertical bar's wheel handling. onUpdate changes the position, and onDraw reads it.
 */
#include "game/util/ui/UIScrollBar.h"

#include <algorithm>

#include "engine/system/Interface.h"
#include "game/util/ui/UIControl_local.h"

namespace {

// The thumb kept on the track: below 0 is 0, else at most the track length less the thumb.
float clampThumb(float position, float track, float thumb) {
  // With a track of 100 and a thumb of 30, position 85 becomes 70.
  return position < 0.0f ? 0.0f : std::min(track - thumb, position);
}

}  // namespace

iScrollBarUI::~iScrollBarUI() = default;
cHScrollBarUI::~cHScrollBarUI() = default;
cVScrollBarUI::~cVScrollBarUI() = default;

void iScrollBarUI::drawThumb(const _sSerial::_sVector2d& base, float tx, float ty, float tw, float th) {
  iUIControl::drawFrame({tx, ty}, {tw, th}, ui_local::kLight, ui_local::kDark);
  iUIControl::onDraw(base);
}

// ---- cHScrollBarUI

bool cHScrollBarUI::isOverlapped(const _sSerial::_sVector2d& p) const {
  // Only the thumb counts as hit, widened by one pixel on each side; the bare track does not
  // react.
  return fThumbPos - 1.0f < p.x && p.x < fThumbPos + fThumbSize + 1.0f && -1.0f < p.y && p.y < v2Size.y + 1.0f;
}

void cHScrollBarUI::onUpdate(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  iUIControl::onUpdate(base);
  if (bFocus && ui_local::mouseHeld()) {
    // Adds the mouse's movement rather than its position, so the thumb does not jump to the
    // pointer when grabbed.
    fThumbPos = clampThumb(fThumbPos + static_cast<float>(_sInterface::getMouseVecX()), v2Size.x, fThumbSize);
  }
}

void cHScrollBarUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const auto [x, y, w, h] = ui_local::placed(base, v2Position, v2Size);
  (void)w;
  drawThumb(base, x + fThumbPos, y, fThumbSize, h);
}

// ---- cVScrollBarUI

bool cVScrollBarUI::isOverlapped(const _sSerial::_sVector2d& p) const {
  return -1.0f < p.x && p.x < v2Size.x + 1.0f && fThumbPos - 1.0f < p.y && p.y < fThumbPos + fThumbSize + 1.0f;
}

void cVScrollBarUI::onUpdate(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  iUIControl::onUpdate(base);
  // Alt stops dragging as well as the wheel.
  if (ui_local::altHeld()) return;
  const int wheel = _sInterface::getMouseWheelVec();
  if (wheel == 0) {
    if (bFocus && ui_local::mouseHeld()) {
      fThumbPos = clampThumb(fThumbPos + static_cast<float>(_sInterface::getMouseVecY()), v2Size.y, fThumbSize);
    }
    return;
  }
  // The wheel scrolls only over an ancestor that reacts to it, inside a tab window that holds the
  // focus or has a focused control in one of its pages.
  _sSerial::_sVector2d p = uiSub(ui_local::mousePosition(), base);
  iUIControl* tab = nullptr;
  bool hit = false;
  for (iUIControl* a = pParent; a != nullptr; a = a->getParent()) {
    if (!hit && a->isEnableReactWheel()) hit = a->isOverlapped(p);
    if (a->getType() == "TabUI") {
      tab = a;
      break;
    }
    // Moves the point into the next ancestor's coordinates: (5, 5) in a pane placed at (10, 20) is
    // (15, 25) in the pane's parent. It has to follow the overlap test, which wants the point in
    // the ancestor's own coordinates.
    p = uiAdd(p, a->getPosition());
  }
  if (!hit || tab == nullptr) return;
  bool focused = tab->isEnableFocus();
  for (uint32_t i = 0; !focused && i < tab->getChildNumber(); ++i) focused = tab->getChild(i)->getFocused() != nullptr;
  if (!focused) return;
  // A positive wheel value moves the thumb toward the start: from 40 with step 12, one notch gives
  // 28.
  fThumbPos = clampThumb(fThumbPos - static_cast<float>(wheel) * fWheelStep, v2Size.y, fThumbSize);
}

void cVScrollBarUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const auto [x, y, w, h] = ui_local::placed(base, v2Position, v2Size);
  (void)h;
  drawThumb(base, x, y + fThumbPos, w, fThumbSize);
}
