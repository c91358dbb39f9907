// The goal-driven material modules: a value walked through a counted list of goal records
// (game/kit2d_modules/VelmMaterial.h), combined into the leaf's colour as (v, v, v, 1) by the
// brightness modules and as (1, 1, 1, v) by the alpha modules.
//
//   2011 _velmMaterialValueGoal, 2005 _velmMaterialAlphaGoal: authored goals; the walk starts
//        again from 1.0 at goal 0 at every window start; jumps by control code; filed when the
//        list holds a goal. Block: 0 goal list, 4 counter kind, 8 colour target, 12 blend mode.
//   2012 _velmMaterialValueRandomGoal, 2006 _velmMaterialAlphaRandomGoal: goals whose value,
//        duration and power are drawn when loaded; the walk is set up once, when the module is
//        made, and a later window goes on from where it stood. Block: 0 goal list, 4 random
//        kind, 8 counter kind, 12 colour target, 16 blend mode.
//
// An empty goal list disables a module for its whole life: the flag is the module's own, so a
// trunk restart (which clears the kit's flag word) does not clear it.
#pragma once

#include <cstdint>

#include "game/kit2d_modules/VelmMaterial.h"

class _velmMaterialGoalBase : public _velmMotionModule {
public:
  enum class Channel { kGrey, kAlpha };

  _velmMaterialGoalBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                        uint32_t layoutBytes, Channel channel, bool random);
  ~_velmMaterialGoalBase() override;

  void Exec(QetMatrix* m, float step) override;

  bool isDisabled() const { return bDisabled; }
  // The walker over the block's goal list.
  sVelmGoalWalker walker() const;
  // The module colour from the walked value: (v, v, v, 1) or only its alpha.
  void putValue();

  XolColorReal color{1.0f, 1.0f, 1.0f, 1.0f};
  sVelmGoalWalk walk;
  bool bDisabled = false;
  bool bHasRun = false;

protected:
  float counter() const;

  Channel _channel;
  bool _random;
  bool _filed = false;
  // Field offsets after the goal list: random kind (or none), counter kind, target, mode.
  uint32_t _counterAt;
};

// The authored goal walk of 2011 and 2005.
class _velmMaterialGoal : public _velmMaterialGoalBase {
public:
  static constexpr uint32_t kLayoutBytes = 16;

  _velmMaterialGoal(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf, Channel channel);

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  // Mode 1 jumps to goal (argument >> 16), mode 0 to the current goal's jump index; only with
  // bit 0 of the argument set.
  void ControlCallback(long mode, long argument) override;
  // Loads the goal at the walk's index; whether its duration is non-zero.
  bool _SetParam(long index);
};

// The drawn goal walk of 2012 and 2006.
class _velmMaterialRandomGoal : public _velmMaterialGoalBase {
public:
  static constexpr uint32_t kLayoutBytes = 20;

  _velmMaterialRandomGoal(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                          Channel channel);

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  // Loads and draws the goal at the walk's index (the duration only when asked); whether it
  // moves.
  bool _SetParam(long seedOffset, unsigned long drawDuration);
  float _GetValueRandom(float minimum, float maximum, unsigned long seed) const;
};

class _velmMaterialValueGoal : public _velmMaterialGoal {
public:
  static constexpr uint32_t kId = 2011;
  _velmMaterialValueGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
      : _velmMaterialGoal(t, b, l, Channel::kGrey) {}
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmMaterialValueGoal>(t, b, l);
  }
  static unsigned long GetId() { return kId; }
};

class _velmMaterialAlphaGoal : public _velmMaterialGoal {
public:
  static constexpr uint32_t kId = 2005;
  _velmMaterialAlphaGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
      : _velmMaterialGoal(t, b, l, Channel::kAlpha) {}
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmMaterialAlphaGoal>(t, b, l);
  }
  static unsigned long GetId() { return kId; }
};

class _velmMaterialValueRandomGoal : public _velmMaterialRandomGoal {
public:
  static constexpr uint32_t kId = 2012;
  _velmMaterialValueRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
      : _velmMaterialRandomGoal(t, b, l, Channel::kGrey) {}
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmMaterialValueRandomGoal>(t, b, l);
  }
  static unsigned long GetId() { return kId; }
};

class _velmMaterialAlphaRandomGoal : public _velmMaterialRandomGoal {
public:
  static constexpr uint32_t kId = 2006;
  _velmMaterialAlphaRandomGoal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
      : _velmMaterialRandomGoal(t, b, l, Channel::kAlpha) {}
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmMaterialAlphaRandomGoal>(t, b, l);
  }
  static unsigned long GetId() { return kId; }
};
