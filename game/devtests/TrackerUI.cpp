/*
 * Turns a slider's value into a marker position and mouse movement back into a value. getRate
 * gives the value's place on the track, and the hit box, the drag and the drawing all start from
 * it, so they agree on where the marker's tip is. onUpdate changes the value while the control has
 * focus, reacts to the user and the left button is held; onDraw then paints the track, limits,
 * marker, cursor line and label from that state.
 */
#include "game/devtests/TrackerUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/system/Interface.h"
#include "game/util/ui/UIFix.h"

namespace {

constexpr uint32_t kMouseLeft = 0x20000000u;  // port 1
constexpr uint32_t kFormatP = 1;              // position only
const _sSerial::_sColor8 kDim{0x60ffffffu};

// Vertices carry a position only, so one colour covers the whole primitive; its alpha weighs it
// against the picture behind.
void lines(const float (*v)[3], uint32_t count, _sScene::PRIMITIVE_TYPE type, const _sSerial::_sColor8& colour) {
  iUIControl::drawPrimitive(v, count, type, kFormatP, colour, nullptr, true, _sScene::kBLENDMODE_ADD,
                            _sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_INVSRCALPHA);
}

void line(float x0, float y0, float x1, float y1, const _sSerial::_sColor8& colour) {
  const float v[2][3] = {{x0, y0, 0.0f}, {x1, y1, 0.0f}};
  lines(v, 2, _sScene::kPRIMITIVETYPE_LINESTRIP, colour);
}

}  // namespace

cTrackerUI::cTrackerUI() : cSliderUI("TimelineUI") {}
cTrackerUI::~cTrackerUI() = default;

// Clamps against the range as it is at the time of the call, so set the range first.
void cTrackerUI::setMovableRange(float low, float high) {
  fMovableMin = std::max(fMin, low);
  fMovableMax = std::min(fMax, high);
}

float cTrackerUI::getRate() const {
  if (!(fMax != fMin)) return 0.0f;
  // On a range of 0 to 10 a value of 2.5 gives 0.25; a value outside the range is held at the
  // nearer end.
  return std::max(0.0f, std::min(1.0f, (fValue - fMin) / (fMax - fMin)));
}

void cTrackerUI::calcTrackerRect(_sSerial::_sVector2d& position, _sSerial::_sVector2d& size) const {
  // h / kSlope is half the marker's width: for h = 17.32 the box is 20 wide and 17.32 high,
  // centred on the tip. At rate 0 it therefore begins 10 pixels left of the control.
  const float h = v2Size.y - 1.0f;
  position = {getRate() * v2Size.x - h / kSlope, 0.0f};
  size = {2.0f * h / kSlope, h};
}

bool cTrackerUI::isOverlapped(const _sSerial::_sVector2d& local) const {
  _sSerial::_sVector2d p;
  _sSerial::_sVector2d s;
  calcTrackerRect(p, s);
  // The bare track is no hit; the mouse has to be on the marker's box or on the two-pixel strip of
  // the cursor line below it.
  if (iUIControl::isOverlapped(local, p, s)) return true;
  if (!bCursorLine) return false;
  const float h = v2Size.y - 1.0f;
  return iUIControl::isOverlapped(local, {getRate() * v2Size.x - 1.0f, h}, {2.0f, fCursorLineLength});
}

void cTrackerUI::onUpdate(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  iUIControl::onUpdate(base);
  if (bFocus && bReactUser && _sInterface::checkStsOn(_sInterface::kPORT_1, kMouseLeft)) {
    const float mouseX = static_cast<float>(_sInterface::getMousePosX());
    const float W = v2Size.x;
    // Taken on the first held frame and kept for the whole drag, so the marker doesn't jump to the
    // mouse. With the track at 100, 200 wide, range 0 to 1 and value 0.5, the tip is at 200;
    // grabbed at 197 the offset is 3, and moving to 217 gives (217 - 100 + 3) / 200 = 0.6.
    if (!bDragging) fGrabOffset = (base.x + v2Position.x + getRate() * W) - mouseX;
    float value = fMin;
    if (W != 0.0f) value = (mouseX - base.x - v2Position.x + fGrabOffset) / W * (fMax - fMin) + fMin;
    // Snapping cuts toward zero: with a step of 0.25, 0.6 becomes 0.5 and -0.6 becomes -0.5. The
    // clamp comes afterwards, so a movable limit that is no multiple of the step can still be
    // reached.
    if (bSnap && fSnapStep != 0.0f) value = fSnapStep * std::trunc(value / fSnapStep);
    fValue = std::max(fMovableMin, std::min(fMovableMax, value));
    bDragging = true;
  } else {
    bDragging = false;
  }
  refreshEditBox(true);
}

void cTrackerUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const float x0 = base.x + v2Position.x;
  const float y0 = base.y + v2Position.y;
  const float W = v2Size.x;
  const float H = v2Size.y;
  const float yb = y0 + H;
  const float range = fMax - fMin;
  // 1. The track and its end ticks.
  line(x0, yb - H / 4.0f, x0, yb + H / 4.0f, kDim);
  line(x0 + 1.0f, yb, x0 + W, yb - 1.0f, kDim);
  line(x0 + W, yb - H / 4.0f, x0 + W, yb + H / 4.0f, kDim);
  // 2. The movable range's ends, while focused.
  if (bFocus && range != 0.0f) {
    // A limit equal to the range's own end gets no tick, as the track's end tick already stands
    // there.
    if (fMovableMin > fMin) {
      const float x = x0 + (fMovableMin - fMin) / range * W;
      line(x, yb - H / 4.0f, x, yb + H / 4.0f, kDim);
    }
    if (fMovableMax < fMax) {
      const float x = x0 + (fMovableMax - fMin) / range * W;
      line(x, yb - H / 4.0f, x, yb + H / 4.0f, kDim);
    }
  }
  // 3. The marker.
  const float h = H - 1.0f;
  const float c = x0 + getRate() * W + 0.5f;
  const _sSerial::_sColor8 colour = bFocus ? _sSerial::_sColor8{0xffffffffu} : kDim;
  if (bFill) {
    const float v[3][3] = {{c - h / kSlope, y0, 0.0f}, {c, y0 + h, 0.0f}, {c + h / kSlope, y0, 0.0f}};
    lines(v, 3, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP, colour);
  } else {
    // The first corner is repeated to close the outline of the line strip.
    const float v[4][3] = {
        {c - h / kSlope, y0, 0.0f}, {c, y0 + h, 0.0f}, {c + h / kSlope, y0, 0.0f}, {c - h / kSlope, y0, 0.0f}};
    lines(v, 4, _sScene::kPRIMITIVETYPE_LINESTRIP, colour);
  }
  // 4. The cursor line.
  if (bCursorLine) line(c, y0 + h, c, y0 + h + fCursorLineLength, colour);
  // 5. The label.
  if (bShowText) {
    char text[160];
    text[0] = '\0';
    // With an edit box present the label is just the name and a colon, without the number.
    if (pEditBox != nullptr) {
      if (!strText.empty()) std::snprintf(text, sizeof text, "%s:", strText.c_str());
    } else if (strText.empty()) {
      std::snprintf(text, sizeof text, "%6f", static_cast<double>(fValue));
    } else {
      std::snprintf(text, sizeof text, "%s: %6f", strText.c_str(), static_cast<double>(fValue));
    }
    cUIFix* fix = cUIFix::getInstance();
    if (fix != nullptr && text[0] != '\0') {
      // The label is passed as an argument of "%s", so a percent sign in it is not read as a
      // format.
      fix->addText({x0 + v2TextOffset.x, y0 + v2TextOffset.y}, v2TextScale,
                   bReactUser ? _sSerial::_sColor8::white : kDim, _sSerial::_sColor8::black, "%s", text);
      fix->flush();
    }
  }
  // 6.
  iUIControl::onDraw(base);
}
