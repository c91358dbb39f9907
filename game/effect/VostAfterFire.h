// cVostAfterFire: the flame that bursts from a car's exhaust, a 2D-kit animation
// ("EFX/eff_car_afterfire_m") placed in the 3D scene by the exhaust node's world matrix. The 2D
// layer updates and draws it every frame as its other screen objects; emit() starts a burst
// (restarting the animation when its trunk has begun); each update follows the matrix turned
// half round its own vertical axis and scaled to a tenth, and steps the trunk; the draw after
// the trunk reaches frame 90 still draws the flame and then hides it until the next burst.
//
// The live flag is the screen object's updating flag, the auto-release level and flag its life
// and timed mark. The animation's trunk data is made endless on start, whatever after-fire of
// the shared data instance starts first: every trunk's end time becomes -1.0 and every branch
// record's signed word at byte 56 is raised by 0x2000 unless it is already above 0x1FFF, so that
// a second pass changes nothing (patchTrunkData). Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"
#include "game/screens2d/VostEffect.h"

class _velqHeader;

class cVostAfterFire : public cVostEffect {
public:
  static constexpr const char* kFolder = "EFX";
  static constexpr const char* kName = "eff_car_afterfire_m";
  // The trunk time at which a burst has run its course.
  static constexpr float kBurstEnd = 90.0f;
  static constexpr float kAutoReleaseLevel = 180.0f;
  // The placement's scale of the node's axes.
  static constexpr float kScale = 0.1f;

  // On the after-fire's resource path; no world matrix, not finished.
  cVostAfterFire();
  ~cVostAfterFire() override;

  using cVostEffect::initialize;
  // Branch 0 started and branch 1 shown, auto-release 180 with its flag, not finished, the
  // instance's trunk data made endless.
  virtual void initialize();
  void entryWorldMatrix(const _sSerial::_sMatrix34* m) { pWorldMatrix = m; }
  // One burst: live and visible; the trunk restarted when it has begun.
  void emit();
  void onUpdate(float dt) override;
  void onDraw() override;

  // The trunk data of the animation made endless (see the unit's comment); every record is
  // written through the kit's record views. The number of records changed.
  static uint32_t patchTrunkData(const _velqHeader& image);
  // The placement of a node's matrix: turned by pi about its own y axis (single-precision
  // cosine and sine of pi), its axes scaled by 0.1, the translation kept.
  static _sSerial::_sMatrix34 placementOf(const _sSerial::_sMatrix34& m);

  const _sSerial::_sMatrix34* pWorldMatrix = nullptr;  // not owned
  bool bFinished = false;
};
