// The path cars: car programs that do not drive but move a car along the course's record path
// and set its car state directly, standing 0.3 above the road and turned along the path. They
// serve the developer tools: cPathPointCar stands at a chosen path position, cPathTraceCar
// follows the path at a speed the debug buttons change (the camera test and the network test
// sender build on it), cPathTraceCarTest adds a yaw offset and wraps around the path, and
// cPathOtherCar starts with the race, follows the path at an adjustable speed, slows in bends
// and rolls out after the goal.
//
// Path positions are fractional point indices; race times are the tick's milliseconds. A
// course without a record path, or one of no points, leaves the car where its actor put it.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "game/carsim/CarProgram.h"

class cPathUtil;
class cTabUI;
class cSliderUI;

// What the path cars share: the path, the placing of the car at a path position, and the speed
// and wheel spin of the move.
class cPathCarBase : public cCarProgram {
public:
  // The held-button bits of the input that the tracing cars read.
  static constexpr uint32_t kBTN_FASTER = 1u << 13;
  static constexpr uint32_t kBTN_SLOWER = 1u << 14;
  static constexpr uint32_t kBTN_HALT = 1u << 6;
  static constexpr uint32_t kBTN_YAW_LEFT = 1u << 7;
  static constexpr uint32_t kBTN_YAW_RIGHT = 1u << 8;
  static constexpr float kRideHeight = 0.3f;

  // The heading of a placed car.
  struct sPlace {
    float yaw;
    float pitch;
    float roll;
  };

  // The course drives backwards (direction bits 28 to 31 of its course word).
  bool isReverse() const;
  // The course's record path, null without one or with no points.
  const cPathUtil* recordPath() const;
  // The held-button word of the input, 0 without one.
  static uint32_t heldButtons();
  // The car at path position s, turned towards the point ahead: on the road (0.3 above its
  // surface, with its normal) or, off the road, where the path point is with the normal up.
  sPlace place(const cPathUtil& path, float s, const _sSerial::_sVector3d& ahead);
  // Speed (km/h) and wheel spin from the move since prev over dt ms.
  void speedAndWheels(const _sSerial::_sVector3d& prev, uint32_t dt);
  // The position wrapped around a path of n points: a closed path continues past its ends
  // (at or beyond n - 3 less n, below -3 plus n); an open one starts again (at or beyond
  // n - 3 at 0, at or below 0 at n - 3).
  static float wrap(float pos, int32_t n, bool closed);

protected:
  // The record path with the car's nearest position on it (whole or fractional) and its point
  // count; null, 0 and 0 without a usable path.
  const cPathUtil* bindPath(float& pos, int32_t& count, bool fractional) const;
  // The base tick, then the milliseconds since the previous tick (last becomes the time).
  uint32_t stepClock(uint32_t& last, unsigned long time);
  // The held debug buttons on a path speed: faster, slower, halt, tested in that order.
  static void speedButtons(float& speed);
};

class cPathTraceCar : public cPathCarBase {
public:
  cPathTraceCar();
  ~cPathTraceCar() override;
  void init(unsigned long time) override;
  void tick(unsigned long time) override;
  void customDraw() override {}

  uint32_t _nLastTime;
  int32_t _nPointNum;
  float _fPathPos;
  float _fPathSpeed;  // path points a second
  const cPathUtil* _pPath;
};

class cPathPointCar : public cPathCarBase {
public:
  cPathPointCar();
  ~cPathPointCar() override;
  void init(unsigned long time) override;
  void tick(unsigned long time) override;
  // The next tick puts the car there.
  void setPathPoint(float pos) { _fPathPos = pos; }

  uint32_t _nLastTime;
  int32_t _nPointNum;
  float _fPathPos;
  const cPathUtil* _pPath;
};

class cPathTraceCarTest : public cPathCarBase {
public:
  static constexpr float kYawStep = 0.01f;

  cPathTraceCarTest();
  ~cPathTraceCarTest() override;
  void init(unsigned long time) override;
  void tick(unsigned long time) override;
  void customDraw() override {}

  uint32_t _nLastTime;
  int32_t _nPointNum;
  float _fPathPos;
  float _fPathSpeed;
  float _fYawOffset;  // radians, -1 to 1
  const cPathUtil* _pPath;
};

class cPathOtherCar : public cPathCarBase {
public:
  static constexpr int32_t kRampTime = 5000;  // ms from the start to full speed
  static constexpr float kRollOut = 0.94f;
  // The debug controls: a tab of 320 x 64 at (8, actor x 128 + 160) titled by the actor, and
  // inside a slider of 0 to 256 km/h.
  static constexpr const char* kTabTitle = "path other car %d";
  static constexpr const char* kNullUIName = "path other car";
  static constexpr const char* kSliderText = "OtherCar Speed(km/h)";
  static constexpr int32_t kTabWidth = 320;
  static constexpr int32_t kTabHeight = 64;
  static constexpr float kSliderMax = 256.0f;

  cPathOtherCar();
  // Removes the tab from the debugger (when there is one) and deletes it.
  ~cPathOtherCar() override;
  void init(unsigned long time) override;
  void tick(unsigned long time) override;
  // The target speed from the slider, when there is one.
  void customUpdate() override;
  void customDraw() override {}
  // 4 (racing): full speed 5 s after the last tick; 5 (goal) and 6 (aborted): roll out.
  void changeCondition(long condition) override;

  uint32_t _nLastTime;
  int32_t _nFullSpeedTime;  // -1 not started
  int32_t _nPointNum;
  float _fStepLength;
  float _fPathPos;
  float _fSpeed;        // m/s
  float _fBendFactor;   // 1 at construction
  float _fTargetSpeed;  // km/h, 100 at construction
  bool _bStop;
  const cPathUtil* _pPath;
  cTabUI* _pTab;        // owned
  cSliderUI* _pSlider;  // owned by the tab's controls

private:
  void createDebugControls();
  void destroyDebugControls();
  float sliderValue() const;
};
