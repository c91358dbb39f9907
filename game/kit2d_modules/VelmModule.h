// _velmMotionModule: the frame of the game's own module types beside its draw modules (ids 2000
// to 2082). It adds to the draw modules' base (game/vostmodules/VostModule.h: the block reader,
// the short-block inert mark, the started flag, the draw flag) what every motion, material and
// particle module shares:
//
//   - filing: a filed module enters itself in the global space under its trunk status with the
//     authored key of its record when it is made (a negative key files nothing) and takes every
//     entry of itself out when it goes; the sixteen unfiled ids (kVelmUnfiledIds) never file;
//   - the applying pattern: ExecCalling1st sets the started flag, Exec applies the module's
//     current value only while it is set (the module tests isApplying()), and ExecCallingAfter
//     clears it unless the record keeps affection (record flag bit 1), so that a record that
//     keeps running after its window stops applying from the first frame after it, unless it
//     keeps affection too;
//   - SetUp: allocated without throwing; null (the leaf's failed setup) when memory runs out.
//
// A module class derives from _velmMotionModule, passes its layout's byte count and whether it
// files to the constructor, overrides the phases it needs and keeps the defaults of the others.
// Its static pair is
//   static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
//     return velmSetUp<Class>(t, b, l);
//   }
//   static unsigned long GetId() { return kId; }
// and the 2D layer registers it from game/vostmodules/VostModuleTable.h.
#pragma once

#include <cstdint>
#include <new>

#include "game/vostmodules/VostModule.h"
#include "kit2d/momentum/velm_particle_common.h"  // velmDegreesToAngle

// The game module ids that never file themselves in the global space.
inline constexpr uint32_t kVelmUnfiledIds[] = {2002, 2003, 2004, 2006, 2008, 2009, 2010, 2012,
                                               2014, 2015, 2026, 2028, 2030, 2072, 2073, 2074};
constexpr bool velmIsFiledId(uint32_t id) {
  for (uint32_t unfiled : kVelmUnfiledIds) {
    if (unfiled == id) return false;
  }
  return true;
}

// The float epsilon the modules compare durations and ranges with (2^-23).
inline constexpr float kVelmEpsilon = 1.1920929e-7f;
// Degrees to radians in single precision.
inline constexpr float kVelmDegreeToRadian = 0.017453292f;

class _velmMotionModule : public _velmVostModule {
public:
  enum class Filing { kFiled, kUnfiled };

  // The base, then, for a filed module with a block of its layout, its global-space entry.
  _velmMotionModule(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf, uint32_t layoutBytes,
                    Filing filing);
  // Every entry of a filed module taken out of the global space.
  ~_velmMotionModule() override;

  // The applying pattern's two ends: the started flag on entering the window, and the
  // keep-affection rule after it.
  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;

  bool isFiled() const { return _filing == Filing::kFiled; }
  // Whether Exec applies the module's value: started and not inert.
  bool isApplying() const { return isStarted() && !isInert(); }
  // The keep-affection rule alone (what ExecCallingAfter does).
  void applyKeepAffection() {
    if (_isKeepAffection() == 0) clearStarted();
  }

private:
  Filing _filing;
};

// A module of class M allocated without throwing; null when memory runs out.
template <class M>
_velkMomBase* velmSetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) M(trunk, branch, leaf);
}

