// cVostBackGround: the menu background ("Common_basic_m_R8" trunk 1) in a colour, drawn into
// its scene manager; the main-scene background also runs the animated layer (cVostBackAnim)
// in the matching colour. The manager makes three: main, blend and wipe.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostBackAnim;

class cVostBackGround : public cVostEffect {
public:
  static constexpr long kTrunk = 1;

  explicit cVostBackGround(int32_t sceneManagerId);
  ~cVostBackGround() override;

  using cVostEffect::initialize;
  void destroy() override;
  void onUpdate(float step) override;
  void onDraw() override;
  void tick(float) override {}
  virtual void initialize();

  void start() override { initialize(); }
  void end() { destroy(); }
  void setColorDefault() { setColor(0, -1); }
  void setColorRed() { setColor(1, 0); }
  void setColorBlue() { setColor(2, 1); }
  void setColorGreen() { setColor(3, 2); }
  void setColorGray() { setColor(4, -1); }
  void startBackAnim();
  void stopBackAnim();
  void changeRewardBackAnim();
  void changeNormalBackAnim();

  bool isStarted() const { return bBackStarted; }
  cVostBackAnim* getBackAnim() const { return pBackAnim; }

  cVostBackAnim* pBackAnim = nullptr;
  int32_t slSceneManagerId = 0;
  float fLastStep = 0.0f;
  bool bBackStarted = false;

private:
  // The list (0, second) of branch 2 and the layer's colour (-1: the layer ended).
  void setColor(unsigned long second, int32_t layer);
};
