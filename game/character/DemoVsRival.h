// cDemoVsRival: the versus banner of a rival talk scene. Lane A slides the rival's panel in from
// the left over 15 frames with the course and order panels beside it, holds 450 frames and
// fades out over 30; lane B fades the explanation panel in, holds and fades out with it. One
// update is one frame; setOut ends the hold early. The animators are embedded; the lanes reach
// them through pointers, and a banner whose lane A pointers are null has nothing to show.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_color.h"
#include "game/devviewers/ActColor8.h"
#include "game/devviewers/ActFloat.h"

class cDemoVsRival {
public:
  static constexpr int32_t kSlideFrames = 15;
  static constexpr int32_t kHoldFrames = 450;
  static constexpr int32_t kFadeFrames = 30;
  static constexpr float kPanelY = 16.0f;
  static constexpr float kPanelHeight = 64.0f;
  static constexpr float kExplanationX = 850.0f;
  static constexpr float kExplanationY = 680.0f;
  static constexpr float kDepth = 0.99974f;
  static const float xStart;
  static const float xEnd;
  static const float xOffset;
  static const _sSerial::_sColor8 colStart;
  static const _sSerial::_sColor8 colEnd;

  cDemoVsRival();
  cDemoVsRival(const cDemoVsRival&) = delete;
  cDemoVsRival& operator=(const cDemoVsRival&) = delete;

  void update();
  void draw();
  void setOut();

  int32_t slStateA = 0;
  cActFloatLinear* pPositionA = nullptr;
  cActColor8Linear* pColorA = nullptr;
  float fPanelY = 0.0f;
  int32_t slOwnerWord = 0;  // the owner's; not read here
  int32_t slStateB = 0;
  cActFloatLinear* pPositionB = nullptr;
  cActColor8Linear* pColorB = nullptr;

private:
  static void set(cActFloatLinear& a, float start, float end, int32_t frames, bool stop);
  static void set(cActColor8Linear& a, _sSerial::_sColor8 start, _sSerial::_sColor8 end, int32_t frames);
  bool hasLaneA() const { return pPositionA != nullptr && pColorA != nullptr; }

  cActFloatLinear positionA;
  cActColor8Linear colorA;
  cActFloatLinear positionB;
  cActColor8Linear colorB;
};
