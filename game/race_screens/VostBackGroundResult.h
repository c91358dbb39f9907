// cVostBackGroundResult: the animated background of the result screens
// ("RSL000_Md_result_camera_m_R8"), which also carries the result scene's camera motion: the
// execution matrix of its module key 0 is the placement the result sequences give the result
// car, so the car turns with the background. The 2D layer manager owns one for the main scene
// (with the blue animated layer) and one for the blend pass. Variants: lists of branch 1.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostBackAnim;

class cVostBackGroundResult : public cVostEffect {
public:
  static constexpr int32_t kCameraKey = 0;

  explicit cVostBackGroundResult(unsigned long sceneManager);
  ~cVostBackGroundResult() override;

  using cVostEffect::initialize;
  void destroy() override;
  void onUpdate(float step) override;
  void onDraw() override;
  void tick(float) override {}
  virtual void initialize();

  void start() override { initialize(); }
  void end() { destroy(); }
  void setTypeDefault() { setType(0); }
  void setTypeTA() { setType(1); }
  void setTypeEventRanking() { setType(2); }
  void stopUpdate() { bResultUpdating = false; }
  void startUpdate() { bResultUpdating = true; }
  void stopBackAnim();
  void startBackAnim();

  bool isStarted() const { return bResultStarted; }
  cVostBackAnim* getBackAnim() const { return pBackAnim; }

  cVostBackAnim* pBackAnim = nullptr;
  float fLastStep = 0.0f;
  bool bResultStarted = false;
  bool bResultUpdating = true;

private:
  void setType(unsigned long second);
};
