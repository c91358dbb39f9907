// seqPartReplayEdit: the curve graph on the screen.
#include "game/devtests/SeqPartReplayEdit.h"

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/util/Primitive.h"

namespace {

constexpr unsigned long kScreenSceneManager = 3;
constexpr float kLeft = 128.0f;
constexpr float kRight = 640.0f;
// Pixels per frame: the 128 frame steps of one view times 4 fill the 512 pixels between kLeft and
// kRight.
constexpr float kStep = 4.0f;

void line(_sSceneManager* manager, uint32_t colour, float x0, float y0, float x1, float y1) {
  cPrimitive::begin(cPrimitive::kPRIM_LINE_2D);
  cPrimitive::setColor(_sSerial::_sColor8{colour});
  cPrimitive::setVertex(x0, y0, 0.0f);
  cPrimitive::setVertex(x1, y1, 0.0f);
  cPrimitive::end(manager);
}

}  // namespace

// Draws up to 129 frames of the recorded replay, one pixel per curve unit upwards from the middle
// of the window. Besides drawing, it can change slCaretStart, so calling it is not free of side
// effects.
void seqPartReplayEdit::drawGraph() {
  if (slReplayState != kREPLAY_RECORDED) return;
  _sSceneManager* manager = _sSceneManager::get(kScreenSceneManager);
  const float yc = static_cast<float>(_sSystem::ulWindowSizeY / 2);
  const int32_t first = slGraphFirstFrame > 0 ? slGraphFirstFrame : 0;
  // The view is cut at the last frame, so near the end of the buffer the curves stop short of the
  // right edge.
  const int32_t last = slGraphFirstFrame + 128 < kLastFrame ? slGraphFirstFrame + 128 : kLastFrame;
  // Frame and middle line.
  cPrimitive::begin(cPrimitive::kPRIM_LINE_2D);
  cPrimitive::setColor(_sSerial::_sColor8::white);
  // One continuous stroke: the fifth point closes the box, then the line runs down the left edge
  // to the middle and across.
  const float frame[][2] = {{kLeft, yc - 257}, {kLeft, yc + 257}, {kRight, yc + 257}, {kRight, yc - 257},
                            {kLeft, yc - 257}, {kLeft, yc},       {kRight, yc}};
  for (const auto& p : frame) cPrimitive::setVertex(p[0], p[1], 0.0f);
  cPrimitive::end(manager);
  // Curves: the selected one opaque.
  const uint32_t colours[3] = {0x00FF4040u, 0x0040FF40u, 0x004040FFu};
  for (long c = kCURVE_ACCEL; c <= kCURVE_STEER; ++c) {
    cPrimitive::begin(cPrimitive::kPRIM_LINE_2D);
    cPrimitive::enableAlphaBlend(true);
    cPrimitive::setColor(_sSerial::_sColor8{colours[c] | (c == slSelectedCurve ? 0xFF000000u : 0x60000000u)});
    for (int32_t f = first; f <= last; ++f) {
      cPrimitive::setVertex(kLeft + kStep * static_cast<float>(f - first), yc - static_cast<float>(getReplay(c, f)), 0.0f);
    }
    cPrimitive::end(manager);
  }
  // The pointer over the graph pulls a start beyond the end down to it.
  const int mx = _sInterface::getMousePosX();
  const int my = _sInterface::getMousePosY();
  if (mx >= kLeft && mx <= kRight && my >= yc - 256 && my <= yc + 256 && slCaretStart > slCaretEnd) {
    slCaretStart = slCaretEnd;
  }
  // Range marks.
  const auto within = [first, last](int32_t f) { return f < first ? first : f > last ? last : f; };
  const float xs = kLeft + kStep * static_cast<float>(within(slCaretStart) - first);
  const float xe = kLeft + kStep * static_cast<float>(within(slCaretEnd) - first);
  // A negative caret end means no mark there, and the shaded band needs both ends.
  if (slCaretStart >= 0) line(manager, 0xFF00FFFFu, xs, yc - 256, xs, yc + 256);
  if (slCaretEnd >= 0) line(manager, 0xFF00FFFFu, xe, yc - 256, xe, yc + 256);
  if (slCaretStart >= 0 && slCaretEnd >= 0) {
    cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
    cPrimitive::enableAlphaBlend(true);
    cPrimitive::setColor(_sSerial::_sColor8{0x4000FFFFu});
    cPrimitive::setVertex(xs, yc - 256, 0.0f);
    cPrimitive::setVertex(xe, yc - 256, 0.0f);
    cPrimitive::setVertex(xs, yc + 256, 0.0f);
    cPrimitive::setVertex(xe, yc + 256, 0.0f);
    cPrimitive::end(manager);
  }
  // The replay position.
  if (slFrameCounter >= first && slFrameCounter <= last) {
    const float x = kLeft + kStep * static_cast<float>(slFrameCounter - first);
    line(manager, 0xFFFF00FFu, x, yc - 256, x, yc + 256);
  }
}
