// The colour goal modules: four walks, red, green and blue through a list of colour goal
// records and alpha through a list of goal records (game/kit2d_modules/VelmMaterial.h), each
// starting at every window start from the leaf's kept colour (the colour that the last of
// these modules gave the leaf) and handing the leaf colour back into it.
//
//   2072 _velmMaterialColorGoal2: authored goals; the target becomes white op the module
//        colour (so under the multiply mode exactly the module colour); jumps by control code
//        with bits 1, 2, 4, 8 selecting red, green, blue, alpha. Block: 0 colour goal list,
//        4 alpha goal list, 8 counter kind, 12 colour target, 16 blend mode.
//   2073 _velmMaterialColorRandomGoal2: drawn goals (the channel number joins the seed); the
//        target is combined with itself. Block: 0 colour list, 4 alpha list, 8 random kind,
//        12 counter kind, 16 colour target, 20 blend mode.
//
// Either list empty disables the module for its whole life.
#pragma once

#include <cstdint>

#include "game/kit2d_modules/VelmMaterial.h"

class _velmMaterialColorGoalBase : public _velmMotionModule {
public:
  static constexpr uint32_t kChannels = 4;

  _velmMaterialColorGoalBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                             uint32_t layoutBytes, bool random);

  bool isDisabled() const { return bDisabled; }
  // The walker of channel c (0 red, 1 green, 2 blue, 3 alpha).
  sVelmGoalWalker walker(uint32_t c) const;
  // The module colour := the four current values.
  void putValues();
  // The kept colour of the leaf, or white without a leaf.
  XolColorReal keptColour() const;
  // The start of every walk from the kept colour: index 0, nothing held over, goal 0 loaded
  // (drawing its duration), then the module colour and the held-over counters.
  void startWalks();

  XolColorReal color{1.0f, 1.0f, 1.0f, 1.0f};
  sVelmGoalWalk walks[kChannels];
  bool bDisabled = false;
  bool bHasRun = false;

protected:
  bool _random;
  uint32_t _counterAt;
};

class _velmMaterialColorGoal2 : public _velmMaterialColorGoalBase {
public:
  static constexpr uint32_t kId = 2072;
  static constexpr uint32_t kLayoutBytes = 20;

  _velmMaterialColorGoal2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmMaterialColorGoal2>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void ControlCallback(long mode, long argument) override;
  // Loads the goal at channel c's index.
  bool _SetParam(long channel);
};

class _velmMaterialColorRandomGoal2 : public _velmMaterialColorGoalBase {
public:
  static constexpr uint32_t kId = 2073;
  static constexpr uint32_t kLayoutBytes = 24;

  _velmMaterialColorRandomGoal2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmMaterialColorRandomGoal2>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  // Loads and draws channel c's goal (the duration only when asked); whether it moves.
  bool _SetParam(long channel, unsigned long drawDuration);
  float _GetValueRandom(float minimum, float maximum, unsigned long seed) const;
};
