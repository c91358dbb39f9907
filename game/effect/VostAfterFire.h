// cVostAfterFire: the flame that bursts from a car's exhaust, a 2D-kit animation placed in the
// 3D scene by the exhaust node's world matrix ("EFX/eff_car_afterfire_m"). emit() starts a burst
// (restarting the animation when its trunk has begun); each update follows the matrix turned
// half round its own vertical axis and scaled to a tenth, and steps the trunk; the draw after
// the trunk reaches frame 90 still draws the flame and then hides it until the next burst.
//
// The animation's trunk data is made endless once, whatever effect of the shared data instance
// starts first: every trunk's end time becomes -1.0 and every branch record's word at byte 56
// (its sort group) is raised by 0x2000 unless it is already above 0x1FFF, so that a second
// pass changes nothing (patchTrunkData).
//
// The screen object's own state that these steps read and write (live and visible flags, the
// auto-release level and flag, the placement matrix, the trunk's time and begun flag, the speed
// factor) is held here until the 2D layer's screen objects exist; the trunk step then advances
// the trunk's time only and the draw shows nothing (see the report of the issue that builds the
// 2D layer). Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"

class _velqHeader;

class cVostAfterFire {
public:
  static constexpr const char* kFolder = "EFX";
  static constexpr const char* kName = "eff_car_afterfire_m";
  // The trunk time at which a burst has run its course.
  static constexpr float kBurstEnd = 90.0f;
  static constexpr float kAutoReleaseLevel = 180.0f;
  // The placement's scale of the node's axes.
  static constexpr float kScale = 0.1f;

  cVostAfterFire() = default;
  virtual ~cVostAfterFire();
  cVostAfterFire(const cVostAfterFire&) = delete;
  cVostAfterFire& operator=(const cVostAfterFire&) = delete;

  // Branch 0 started and branch 1 shown, auto-release 180 with its flag, not finished.
  virtual void initialize();
  void entryWorldMatrix(const _sSerial::_sMatrix34* m) { pWorldMatrix = m; }
  // One burst: live and visible; the trunk restarted when it has begun.
  void emit();
  virtual void onUpdate(float dt);
  virtual void onDraw();

  // The trunk data of the animation made endless (see the unit's comment); every record is
  // written through the kit's record views. The number of records changed.
  static uint32_t patchTrunkData(const _velqHeader& image);
  // The placement of a node's matrix: turned by pi about its own y axis (single-precision
  // cosine and sine of pi), its axes scaled by 0.1, the translation kept.
  static _sSerial::_sMatrix34 placementOf(const _sSerial::_sMatrix34& m);

  const _sSerial::_sMatrix34* pWorldMatrix = nullptr;  // not owned
  bool bFinished = false;

  // The screen object's state (see the unit's comment).
  bool bLive = false;
  bool bVisible = false;
  bool bEnable = false;
  float fValue = 0.0f;
  float fAutoReleaseLevel = 0.0f;
  bool bAutoRelease = false;
  bool bBranchShown = false;
  bool bTrunkBegun = false;
  float fTrunkTime = 0.0f;
  float fSpeed = 1.0f;
  _sSerial::_sMatrix34 mtxPlacement = _sSerial::_sMatrix34::unit;
  uint32_t ulRestarts = 0;
  uint32_t ulDraws = 0;
  float fTicked = 0.0f;
};
