// seqDemoViewer: the time bar at the top of the screen (thumb, click, drag, play and skip
// buttons, the arrow keys) and the tick's pacing.
#include <algorithm>
#include <cmath>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/character/DemoDatabase.h"
#include "game/course/CourseModel.h"
#include "game/devviewers/SeqDemoViewer.h"
#include "game/util/Primitive.h"

namespace {

// Turns mouse, button and key input into a demo frame number and draws that number as a thumb on a
// bar. initializeTimeBar has to run first, because the other methods measure against the layout it
// stores. In a tick, executeTimeBar collects the input into an sBarInput and stepTimeBar applies
// it. Both hit testing and drawing take the thumb from getTimeBarThumbX, so what is seen is what
// can be grabbed. Frame changes here go through setCurrentFrame, which holds the range. waitFrame
// paces the tick and touches none of the bar's state.
constexpr unsigned long kScreenSceneManager = 3;
constexpr float kThumbWidth = 16.0f;
// Must equal the fBarLeft that initializeTimeBar sets: the thumb is placed from this constant, the
// drag is measured from the field.
constexpr float kBarOrigin = 256.0f;
// The bar's left edge plus half a thumb (256 + 8), so that a click brings the thumb's middle to
// the cursor.
constexpr float kClickOrigin = 264.0f;

}  // namespace

void seqDemoViewer::initializeTimeBar() {
  fBarLeft = 256.0f;
  fBarTop = 16.0f;
  // The window width is read only here. At 1280 the bar runs from 256 to 1248 and is 992 wide.
  fBarRight = static_cast<float>(_sSystem::ulWindowSizeX) - 32.0f;
  fBarBottom = 32.0f;
  fBarWidth = fBarRight - fBarLeft;
  playButton.initialize(256.0f, 40.0f, 288.0f, 72.0f);
  skipStartButton.initialize(296.0f, 40.0f, 328.0f, 72.0f);
  skipStartButton.slState = 0;
  skipEndButton.initialize(336.0f, 40.0f, 368.0f, 72.0f);
  skipEndButton.slState = 1;
}

// The thumb's travel is divided by the frame count, not by the last index. With a width of 992 and
// 100 frames a step is 9.76, so frame 99 puts the left edge at 1222.24 and the right edge one step
// short of the bar's end. A count of zero is taken as one to keep the division valid.
void seqDemoViewer::getTimeBarThumbX(float& left, float& right) const {
  const float frames = slBarFrames > 0 ? static_cast<float>(slBarFrames) : 1.0f;
  left = kBarOrigin + (fBarWidth - kThumbWidth) / frames * static_cast<float>(slCurrentFrame);
  right = left + kThumbWidth;
}

void seqDemoViewer::setCurrentFrame(long frame) {
  // Never negative, as std::clamp needs its low bound not above the high one; without frames the
  // result is frame 0.
  const long last = slBarFrames > 0 ? slBarFrames - 1 : 0;
  slCurrentFrame = static_cast<int32_t>(std::clamp(frame, 0L, last));
}

uint32_t seqDemoViewer::waitFrame(uint32_t framesPerSecond) {
  // At 60 per second this cuts 16.67 down to 16, and the loop runs on while the difference is 16
  // or less, so a tick lasts at least 17. A rate of 0 counts as 1.
  const uint32_t wait = static_cast<uint32_t>(1000.0f / static_cast<float>(framesPerSecond == 0 ? 1 : framesPerSecond));
  uint32_t now = _sSystem::getTime();
  while (now - ulLastTickTime <= wait) now = _sSystem::getTime();
  // Unsigned subtraction stays right when the clock wraps. The result exceeds the wait if the
  // tick's own work took longer.
  const uint32_t elapsed = now - ulLastTickTime;
  ulLastTickTime = now;
  return elapsed;
}

void seqDemoViewer::executeTimeBar() {
  // Gives the course's loading its share of this tick. While it is unfinished drawTimeBar draws
  // nothing, but input is still applied.
  bCourseLoading = pCourseModel != nullptr && !pCourseModel->createPollingSub(kCourseBudget);
  sBarInput in;
  in.ulDragFlags = mouseDrag.ulFlags;
  in.fDragStartX = static_cast<float>(mouseDrag.slStartX);
  in.fDragStartY = static_cast<float>(mouseDrag.slStartY);
  in.fDragX = static_cast<float>(mouseDrag.slCurrentX);
  in.fMouseX = static_cast<float>(_sInterface::getMousePosX());
  in.fMouseY = static_cast<float>(_sInterface::getMousePosY());
  // The buttons' mouse flags only: the bar decides what a click on play does.
  playButton.cSimpleButton::execute();
  skipStartButton.execute();
  skipEndButton.execute();
  in.bPlayClicked = (playButton.getFlags() & cSimpleButton::kFLAG_TRIGGER) != 0;
  in.bSkipStartClicked = (skipStartButton.getFlags() & cSimpleButton::kFLAG_TRIGGER) != 0;
  in.bSkipEndClicked = (skipEndButton.getFlags() & cSimpleButton::kFLAG_TRIGGER) != 0;
  const uint32_t repeat = _sInterface::getRepeat(_sInterface::kPORT_1);
  in.bLeftRepeat = (repeat & _sInterface::kKEY_LEFT) != 0;
  in.bRightRepeat = (repeat & _sInterface::kKEY_RIGHT) != 0;
  stepTimeBar(in);
}

// The steps run in a fixed order and hand f on, so a later input builds on an earlier one: skip to
// start and the right key in one tick end on frame 1.
void seqDemoViewer::stepTimeBar(const sBarInput& in) {
  if (slBarFrames <= 0) return;  // no cut: the bar has no frames to map
  const auto count = static_cast<float>(slBarFrames);
  const float c = count - 1.0f;
  const auto follow = [this](float f) { setCurrentFrame(static_cast<long>(f)); };
  float f = static_cast<float>(slCurrentFrame);
  float left = 0.0f;
  float right = 0.0f;
  // Taken before any change, so the grab and click tests below use the thumb's place from before
  // this tick's input.
  getTimeBarThumbX(left, right);
  // 3, 4: a drag that starts on the thumb moves it.
  if ((in.ulDragFlags & cMouseDrag::kFLAG_START) != 0 && left <= in.fDragStartX && in.fDragStartX <= right &&
      fBarTop <= in.fDragStartY && in.fDragStartY <= fBarBottom) {
    // Remembers that the drag began on the thumb. It lasts only while the drag flag is set, so a
    // drag begun elsewhere never moves the thumb.
    bDragging = true;
  }
  if ((in.ulDragFlags & cMouseDrag::kFLAG_DRAG) != 0) {
    if (bDragging) {
      // The whole bar width maps to 0..c, and a cursor outside the bar is held at an end. With 100
      // frames and a width of 992, x = 752 gives 496 * 99 / 992 = 49.5, cut to 49.
      f = std::min(std::max(0.0f, std::trunc((in.fDragX - fBarLeft) * c / fBarWidth)), c);
      follow(f);
    }
  } else {
    bDragging = false;
  }
  // 5: a click on the bar beside the thumb.
  if ((in.ulDragFlags & cMouseDrag::kFLAG_PENDING) != 0 && fBarTop <= in.fMouseY && in.fMouseY <= fBarBottom &&
      (in.fMouseX < left || in.fMouseX > right)) {
    // Inverse of getTimeBarThumbX with the half-thumb offset: x = 752 gives 488 * 100 / 976 = 50,
    // whose thumb spans 744 to 760 with the cursor in its middle.
    f = std::min(std::max(0.0f, std::trunc((in.fMouseX - kClickOrigin) * count / (fBarWidth - kThumbWidth))), c);
    follow(f);
  }
  // 6: play; playing past the last frame stops there, a click at the end starts over.
  if (in.bPlayClicked) playButton.slState = playButton.slState == 0 ? 1 : 0;
  if (playButton.slState == 1) {
    // Playback advances one frame per tick, beginning in the very tick of the click.
    f = f + 1.0f;
    if (f > c) {
      playButton.slState = 0;
      f = c;
      // A click while stopped on the last frame has just set the state to 1 and pushed f past c,
      // so it lands here and restarts from 0.
      if (in.bPlayClicked) {
        playButton.slState = 1;
        demoCut.setFade(0, 0);
        f = 0.0f;
        follow(f);
        demoCut.resetFrame();
      }
    }
    follow(f);
  }
  // 7, 8.
  if (in.bSkipStartClicked) {
    // The play state is left alone, so a running demo plays on from the start.
    demoCut.setFade(0, 0);
    follow(0.0f);
    demoCut.resetFrame();
    f = 0.0f;
  }
  if (in.bSkipEndClicked) {
    follow(c);
    f = c;
  }
  // 9.
  if (in.bLeftRepeat) {
    f = std::max(0.0f, f - 1.0f);
    follow(f);
  }
  if (in.bRightRepeat) {
    f = std::min(c, f + 1.0f);
    follow(f);
  }
}

void seqDemoViewer::drawTimeBar() {
  if (bCourseLoading) return;
  _sSceneManager* manager = _sSceneManager::get(kScreenSceneManager);
  const float z = cDemoDatabase::default2DDepth;
  cPrimitive::begin(cPrimitive::kPRIM_LINE_2D);
  cPrimitive::setSortGroup(2);
  cPrimitive::setColor(_sSerial::_sColor8::white);
  // The first corner is repeated as a fifth point to close the outline.
  for (const auto& p : {std::pair{fBarLeft, fBarTop}, std::pair{fBarRight, fBarTop}, std::pair{fBarRight, fBarBottom},
                        std::pair{fBarLeft, fBarBottom}, std::pair{fBarLeft, fBarTop}}) {
    cPrimitive::setVertex(p.first, p.second, z);
  }
  cPrimitive::end(manager);
  float left = 0.0f;
  float right = 0.0f;
  getTimeBarThumbX(left, right);
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
  cPrimitive::setSortGroup(2);
  cPrimitive::setColor(bDragging ? _sSerial::_sColor8{0xFFB0B0B0u} : _sSerial::_sColor8::white);
  // The corners go in zigzag order, top pair then bottom pair, not round the edge as in the
  // outlines.
  cPrimitive::setVertex(left, fBarTop, z);
  cPrimitive::setVertex(left + kThumbWidth, fBarTop, z);
  cPrimitive::setVertex(left, fBarBottom, z);
  cPrimitive::setVertex(left + kThumbWidth, fBarBottom, z);
  cPrimitive::end(manager);
  cPrimitive::begin(cPrimitive::kPRIM_LINE_2D);
  cPrimitive::setSortGroup(2);
  cPrimitive::setColor(_sSerial::_sColor8::black);
  for (const auto& p : {std::pair{left, fBarTop}, std::pair{right, fBarTop}, std::pair{right, fBarBottom},
                        std::pair{left, fBarBottom}, std::pair{left, fBarTop}}) {
    // A slightly different depth from the fill, so that the outline and the thumb do not tie.
    cPrimitive::setVertex(p.first, p.second, z - 0.01f);
  }
  cPrimitive::end(manager);
  playButton.draw(manager, _sScene::SCENE_CALLBACK_ATTR{});
  skipStartButton.draw(manager, _sScene::SCENE_CALLBACK_ATTR{});
  skipEndButton.draw(manager, _sScene::SCENE_CALLBACK_ATTR{});
}
