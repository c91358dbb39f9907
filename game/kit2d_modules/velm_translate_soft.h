// The soft translate and position modules (all filed).
//
// Goal lists are record lists of the trunk data (count, table of entries, each entry's second
// word naming the goal's values). A goal index the game writes is not compared with the list
// by the game: an index the list does not hold holds the module where it is.
//
//   _velmTranslateSoft (2037): eases the leaf's translation from where it last arrived toward
//     the goal the game names, the goal given in the leaf's own frame. Block: 0 curve kind
//     (Trangit), 4 power, 8 duration of a move (frames), 12 goal index (the game's), 16 goal
//     list (goals of x, y, z). Works inside the window only (its Exec is empty).
//   _velmTranslateSoft2 (2076): eases a whole transform (translation, rotation in degrees,
//     scale) from one authored goal to another once, composed in one of six orders. Block: 0
//     curve kind, 4 order (0 TRS, 1 TSR, 2 RTS, 3 RST, 4 STR, 5 SRT; others compose nothing),
//     8 power, 12 duration, 16 start goal, 20 target goal, 24 goal list (goals of nine floats).
//     Works inside the window only.
//   _velmPositionSoft (2034): places the leaf at the block's (x, y, z) (0, 4, 8), keeping its
//     rotation part, on the applying pattern.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/kit2d_modules/VelmModule.h"

class _velmTranslateSoft : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2037;
  static constexpr uint32_t kLayoutBytes = 20;

  _velmTranslateSoft(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmTranslateSoft>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix*, float) override {}

  // The easing: |duration| below the epsilon gives 1; kind 0 elapsed / duration, 1 ease-out
  // 1 - max(0, (d - a) / d)^power, 2 ease-in (a / d)^power, each clamped to [0, 1]; any other
  // kind a / d unclamped.
  static float Trangit(long kind, float elapsed, float duration, float power);
  // from + (to - from) t.
  static _sSerial::_sVector3d InterpolateVector(const _sSerial::_sVector3d* to, const _sSerial::_sVector3d* from,
                                                float t);

  float fElapsed = 0.0f;
  int32_t slGoal = -1;
  _sSerial::_sVector3d vStart{0.0f, 0.0f, 0.0f};
  // Where the module put the leaf last (held while the goal index names no goal).
  _sSerial::_sVector3d vShown{0.0f, 0.0f, 0.0f};
};

class _velmTranslateSoft2 : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2076;
  static constexpr uint32_t kLayoutBytes = 28;

  _velmTranslateSoft2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmTranslateSoft2>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix*, float) override {}

  static float Trangit(long kind, float elapsed, float duration, float power) {
    return _velmTranslateSoft::Trangit(kind, elapsed, duration, power);
  }
  // *out := from + (to - from) t.
  static void InterpolateVector(_sSerial::_sVector3d* out, const _sSerial::_sVector3d* from,
                                const _sSerial::_sVector3d* to, float t);
  // A new move from where the leaf is toward the goal; a goal the list does not hold changes
  // nothing.
  void setTarget(long goal);

  // Translation, rotation (degrees) and scale.
  struct Transform {
    _sSerial::_sVector3d t{0.0f, 0.0f, 0.0f};
    _sSerial::_sVector3d r{0.0f, 0.0f, 0.0f};
    _sSerial::_sVector3d s{1.0f, 1.0f, 1.0f};
  };
  // The values of goal i; false when the list does not hold it.
  bool goalValues(int32_t i, Transform* out) const;
  // The local matrix of the current transform in the block's order (the identity for others).
  void composeLocal(QetMatrix* out) const;

  float fElapsed = 0.0f;
  int32_t slTarget = 0;
  Transform start;
  Transform current;
  Transform target;
};

class _velmPositionSoft : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2034;
  static constexpr uint32_t kLayoutBytes = 12;

  _velmPositionSoft(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmPositionSoft>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix*, float) override {}
  void Exec(QetMatrix* m, float step) override;
};
