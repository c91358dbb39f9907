// cDrvClassTestController: the panel of the driver-class screen test, a tab of the renderer's
// debug interface: the production pattern, the classes before and after, the points before and
// after, and the decide button. Picking a pattern presets the classes and points it needs.
// Without a debug interface the panel is built but never shown.
//
// Main thread only.
#pragma once

#include <cstdint>

class cTabUI;
class cListBoxUI;
class cSliderUI;
class cButtonUI;

class cDrvClassTestController {
public:
  cDrvClassTestController() = default;
  virtual ~cDrvClassTestController();
  cDrvClassTestController(const cDrvClassTestController&) = delete;
  cDrvClassTestController& operator=(const cDrvClassTestController&) = delete;

  virtual void initialize();
  virtual void destroy();
  // True in the frame the decide button was released.
  virtual bool isOnButton() const;
  // The pattern's presets, once a frame while the panel is up.
  void update();

  // The values chosen: pattern (its value, not its index), classes 1 to 16, points 0 to 100.
  int32_t getPattern() const;
  int32_t getClassBefore() const;
  int32_t getClassAfter() const;
  int32_t getPointsBefore() const;
  int32_t getPointsAfter() const;

  cTabUI* pTab = nullptr;
  cListBoxUI* pPattern = nullptr;
  cListBoxUI* pClassBefore = nullptr;
  cListBoxUI* pClassAfter = nullptr;
  cSliderUI* pPointsBefore = nullptr;
  cSliderUI* pPointsAfter = nullptr;
  cButtonUI* pDecide = nullptr;
};
