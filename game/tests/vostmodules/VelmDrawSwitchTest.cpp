// The resource switch: the normalisation to 100, the pick, the interpolation kinds between two
// keys, the key orders, the leaf's texture or 3D object switched to the pick and the saved
// object given back, and the data that disables it.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/math/zirn_random_core.h"
#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "game/vostmodules/velm_resource_switch.h"
#include "kit2d/render/xol_object3d.h"

namespace {

using namespace velmdraw_test;

// The share added to each non-negative entry is (100 - sum) / count, with the division truncating
// towards zero, and whatever is still negative ends at 0. For {30, 30} that is 40 / 2 = 20, giving
// 50 and 50. For {-1, 60} the -1 counts neither in the sum nor in the divisor, so 60 takes the
// whole 40.
TEST(VelmDrawSwitchNormalise, ProbabilitiesAreSpreadToAHundredOverTheNonNegativeOnes) {
  struct Case {
    std::vector<int32_t> in;
    std::vector<int32_t> out;
  } cases[] = {
      {{30, 30}, {50, 50}},
      {{-1, 60}, {0, 100}},
      {{10, 10, 10}, {33, 33, 33}},            // 70 / 3 = 23 each: 99 in all
      {{200, 0}, {150, 0}},                    // -100 / 2 takes the second below 0
      {{-3, -4}, {0, 0}},                      // nothing to spread over: none
      {{INT32_MAX, 0}, {1073741874, 0}},       // no overflow on the way
      {{25, 25, 25, 25, 0, 0, 0, 0}, {25, 25, 25, 25, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> p = c.in;
    // normalise rewrites the array in place, so each case works on a copy and its input stays
    // intact.
    _velmResourceSwitch::normalise(p.data(), static_cast<uint16_t>(p.size()));
    EXPECT_EQ(p, c.out);
  }
}

// Builds one key whose shortest and longest durations are equal, so that its length is fixed and
// the tests can count frames against it.
ResourceSwitchKey key(std::vector<int32_t> probabilities, int32_t interpolation = 0, float duration = 10.0f,
                      float exponent = 1.0f) {
  ResourceSwitchKey k;
  k.minDuration = duration;
  k.maxDuration = duration;
  k.interpolation = interpolation;
  k.exponent = exponent;
  k.probabilities = std::move(probabilities);
  return k;
}

class VelmDrawSwitch : public VelmDrawFramework {
protected:
  // A texture leaf over the three solid textures (slots 2 to 4, or the first n) with the
  // switch and a primitive draw after it.
  VelkTrunk* switching(ResourceSwitchParam p, uint32_t n = 3) {
    std::vector<ResourceRef> slots;
    for (uint32_t i = 0; i < n; ++i) slots.push_back(ResourceRef{static_cast<int32_t>(2 + i)});
    // The switch comes first in the chain: the primitive draw after it then sees the picked
    // texture, and the lookup below finds the switch at index 0.
    LeafControl leaf = quadLeaf({vostMom(2003, resourceSwitchBlock(p)), vostMom(2045, primitiveDrawBlock(PrimitiveDrawParam{}))});
    leaf.resources = slots;
    inst_ = load(trunkOf({leaf}));
    VelkTrunk* t = start(inst_);
    frame(t);
    module_ = moduleOf<_velmResourceSwitch>(t, 0, 0);
    EXPECT_NE(module_, nullptr);
    return t;
  }
  _sSerial::_sTexture* slotTexture(unsigned long slot) const {
    return static_cast<XolTexture*>(inst_->GetResourcePtr(slot))->_pDatabase->getTexture(0);
  }
  // The probabilities after a step that takes the key time to t.
  std::vector<int32_t> at(float t) {
    // Interpolate adds its step to the key time first, so starting one below t and stepping by 1
    // lands exactly on t.
    module_->fKeyTime = t - 1.0f;
    module_->Interpolate(1.0f);
    return std::vector<int32_t>(module_->aslProbability, module_->aslProbability + module_->usCount);
  }
  // A seed whose first draw, mod 100, is m.
  static uint32_t seedDrawing(uint32_t m) {
    for (uint32_t s = 1;; ++s) {
      _sRandom::initRandMT(s);
      if (_sRandom::getRandMT_U32() % 100u == m) return s;
    }
  }

  VelkDataInst* inst_ = nullptr;
  _velmResourceSwitch* module_ = nullptr;
};

TEST_F(VelmDrawSwitch, ThePickIsTheFirstRunningSumAboveADrawOrNone) {
  ResourceSwitchParam p;
  // A single key of the constant kind keeps the probabilities at the normalised 33, 33, 33 through
  // the frame that switching runs.
  p.keys = {key({10, 10, 10}, 3)};
  switching(p);
  ASSERT_EQ(std::vector<int32_t>(module_->aslProbability, module_->aslProbability + 3), (std::vector<int32_t>{33, 33, 33}));
  _sRandom::initRandMT(seedDrawing(99));
  EXPECT_EQ(module_->Probability(), _velmResourceSwitch::kNone) << "99 exceeds no running sum of 33, 66, 99";
  _sRandom::initRandMT(seedDrawing(40));
  // 40 is not below 33 but is below 33 + 33 = 66, so index 1 is picked; 32 is already below the
  // first sum and picks index 0.
  EXPECT_EQ(module_->Probability(), 1);
  _sRandom::initRandMT(seedDrawing(32));
  EXPECT_EQ(module_->Probability(), 0);
}

// At half time the share of the way is 0.5 for linear, 0.5 squared = 0.25 for accelerating and 1 -
// 0.25 = 0.75 for decelerating. Going from {0, 100} to {100, 0}, these give {50, 50}, {25, 75} and
// {75, 25}.
TEST_F(VelmDrawSwitch, TheInterpolationKindsMoveFromKeyToKey) {
  struct Case {
    int32_t kind;
    float exponent;
    float duration;
    std::vector<int32_t> half;
    const char* what;
  } cases[] = {
      {0, 1.0f, 10.0f, {50, 50}, "linear: 50 at frame 5 of 10"},
      {1, 2.0f, 10.0f, {25, 75}, "accelerating, exponent 2: a quarter of the way at half time"},
      {2, 2.0f, 10.0f, {75, 25}, "decelerating: three quarters"},
      {3, 1.0f, 10.0f, {0, 100}, "constant: the current key's"},
      {0, 1.0f, 0.0f, {100, 0}, "no duration: the next key's"},
  };
  for (const Case& c : cases) {
    reset();
    ResourceSwitchParam p;
    p.keyOrder = 1;
    p.keys = {key({0, 100}, c.kind, c.duration, c.exponent), key({100, 0}, c.kind, 1000.0f, c.exponent)};
    switching(p, 2);
    if (c.duration == 0.0f) {
      // The key time stays below the duration: the current key stays, and a duration of 0
      // gives the next key's probabilities.
      module_->usCurrentKey = 0;
      module_->usNextKey = 1;
      module_->fKeyDuration = 0.0f;
      // Stepping by 0.5 from here gives -0.5, still below the duration of 0, so no key change
      // takes place.
      module_->fKeyTime = -1.0f;
      module_->Interpolate(0.5f);
      EXPECT_EQ(std::vector<int32_t>(module_->aslProbability, module_->aslProbability + 2), c.half) << c.what;
      continue;
    }
    // switching has already run a frame, so the pair of keys and the duration are set by hand to
    // make the sample independent of it.
    module_->usCurrentKey = 0;
    module_->usNextKey = 1;
    module_->fKeyDuration = c.duration;
    EXPECT_EQ(at(5.0f), c.half) << c.what;
  }
}

TEST_F(VelmDrawSwitch, KeysFollowTheirOrder) {
  struct Case {
    int32_t order;
    std::vector<uint16_t> currents;
  } cases[] = {
      {1, {0, 1, 2, 0, 1}},  // cyclic
      {0, {0, 1, 2}},        // forward, holding at the last
  };
  for (const Case& c : cases) {
    reset();
    ResourceSwitchParam p;
    p.keyOrder = c.order;
    p.keys = {key({100, 0, 0}, 3, 2.0f), key({0, 100, 0}, 3, 2.0f), key({0, 0, 100}, 3, 2.0f)};
    VelkTrunk* t = switching(p);
    std::vector<uint16_t> seen = {module_->usCurrentKey};
    // Each frame advances by 1 and each key lasts 2, so 20 frames are enough for the cyclic order
    // to pass its five expected entries. Only changes are recorded, not every frame.
    for (int f = 0; f < 20; ++f) {
      frame(t);
      if (module_->usCurrentKey != seen.back()) seen.push_back(module_->usCurrentKey);
    }
    // Cuts off further laps of the cyclic order. A sequence that is too short keeps its length and
    // still fails the comparison.
    seen.resize(std::min(seen.size(), c.currents.size()));
    EXPECT_EQ(seen, c.currents) << "order " << c.order;
    if (c.order == 0) {
      // Holding at the last key means that it is also its own next key.
      EXPECT_EQ(module_->usNextKey, 2);
    }
  }
}

TEST_F(VelmDrawSwitch, ARandomOrderNeverRepeatsTheCurrentKeyAndOneKeyNeverMoves) {
  ResourceSwitchParam p;
  p.keyOrder = 2;
  p.keys = {key({100, 0, 0}, 3, 1.0f), key({0, 100, 0}, 3, 1.0f), key({0, 0, 100}, 3, 1.0f)};
  VelkTrunk* t = switching(p);
  std::set<uint16_t> visited;
  for (int f = 0; f < 40; ++f) {
    frame(t);
    EXPECT_NE(module_->usNextKey, module_->usCurrentKey) << f;
    visited.insert(module_->usCurrentKey);
  }
  EXPECT_EQ(visited.size(), 3u);

  // This destroys the trunk and module of the first half, so t and module_ are taken anew from
  // switching below. The order stays random, but with one key both indices can only be 0.
  reset();
  p.keys = {key({50, 50, 0}, 0, 1.0f)};
  t = switching(p);
  for (int f = 0; f < 10; ++f) {
    frame(t);
    EXPECT_EQ(module_->usCurrentKey, 0);
    EXPECT_EQ(module_->usNextKey, 0);
  }
}

TEST_F(VelmDrawSwitch, ATextureLeafDrawsThePickedTexture) {
  ResourceSwitchParam p;
  p.keyOrder = 1;
  // Each key gives one slot the full 100, so every draw from 0 to 99 picks it and the textures
  // follow the keys without depending on the seed.
  p.keys = {key({100, 0, 0}, 3, 2.0f), key({0, 100, 0}, 3, 2.0f), key({0, 0, 100}, 3, 2.0f)};
  VelkTrunk* t = switching(p);
  std::vector<_sSerial::_sTexture*> drawn;
  for (int f = 0; f < 8; ++f) {
    // The packets are read before the next frame is run, because beginning a frame discards them;
    // the first pass reads the frame that switching ran.
    ASSERT_EQ(quads().size(), 1u);
    _sSerial::_sTexture* tex = quads()[0]->pAttribute->pTexture;
    if (drawn.empty() || drawn.back() != tex) drawn.push_back(tex);
    frame(t);
  }
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ(drawn[0], slotTexture(2)) << "red";
  EXPECT_EQ(drawn[1], slotTexture(3)) << "green";
  EXPECT_EQ(drawn[2], slotTexture(4)) << "blue";
}

TEST_F(VelmDrawSwitch, AnObjectLeafShowsThePickedObjectAndGetsItsOwnBack) {
  LeafControl leaf = objectLeaf({});
  // Both resources name the same model, so the two objects can be told apart only by their
  // pointers, which is what the set below compares.
  leaf.resources = {ResourceRef{1}, ResourceRef{1}};
  ResourceSwitchParam p;
  p.keyOrder = 1;
  p.keys = {key({100, 0}, 3, 1.0f), key({0, 100}, 3, 1.0f)};
  MomList switched;
  switched.momListId = 0;
  switched.moms = {vostMom(2003, resourceSwitchBlock(p))};
  MomList plain;
  plain.momListId = 1;
  leaf.momLists = {switched, plain};
  VelkTrunk* t = start(trunkOf({leaf}));
  frame(t);
  _velkLeaf* l = leafOf(t);
  ASSERT_NE(l, nullptr);
  auto* first = moduleOf<_velmResourceSwitch>(t, 0, 0);
  ASSERT_NE(first, nullptr);
  // Kept in a local because the module that saved it belongs to the list that is swapped out
  // later, while the leaf itself stays.
  XolObject3D* own = first->pSavedObject;
  ASSERT_NE(own, nullptr);
  std::set<XolObject3D*> shown;
  for (int f = 0; f < 6; ++f) {
    frame(t);
    shown.insert(l->status.pObject);
  }
  auto* m = moduleOf<_velmResourceSwitch>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->usMode, _velmResourceSwitch::kMODE_OBJECT);
  ASSERT_NE(m->ppObjects, nullptr);
  // Equality of the sets shows both that each switched object appeared and that the leaf's own
  // object was not shown meanwhile.
  EXPECT_EQ(shown, (std::set<XolObject3D*>{m->ppObjects[0], m->ppObjects[1]}));
  EXPECT_EQ(m->ppObjects[0]->_pModel, static_cast<XolModel*>(instances_.back()->GetResourcePtr(1)));
  // The leaf swaps to the list without the switch: its own object comes back.
  t->SetCurrentMomlistId(-1, 0, 1);
  frame(t);
  EXPECT_EQ(l->status.pObject, own);
}

TEST_F(VelmDrawSwitch, DataItCannotUseDisablesIt) {
  ResourceSwitchParam none;
  // The cases using this key have valid probabilities, so the leaf kind or the empty resource list
  // alone must disable the module.
  ResourceSwitchParam good;
  good.keys = {key({100, 0, 0})};
  struct Case {
    ResourceSwitchParam p;
    uint32_t kind;
    uint32_t resources;
    const char* what;
  } cases[] = {
      {none, 8, 3, "no keys"},
      {good, 9, 3, "a leaf kind it does not switch"},
      {good, 8, 0, "no resource to switch between"},
  };
  for (const Case& c : cases) {
    reset();
    LeafControl leaf = quadLeaf({vostMom(2003, resourceSwitchBlock(c.p))});
    leaf.resourceType = c.kind;
    // quadLeaf puts in a resource of its own; clearing it lets the case decide the exact number,
    // including none.
    leaf.resources.clear();
    for (uint32_t i = 0; i < c.resources; ++i) leaf.resources.push_back(ResourceRef{static_cast<int32_t>(2 + i)});
    VelkTrunk* t = start(trunkOf({leaf}));
    frame(t);
    // The second frame runs the module after it has been disabled, and the error flag must still
    // be there.
    frame(t);
    auto* m = moduleOf<_velmResourceSwitch>(t, 0, 0);
    ASSERT_NE(m, nullptr) << c.what;
    EXPECT_NE(m->_flags & kVelkFlagError, 0u) << c.what;
    EXPECT_EQ(m->ppObjects, nullptr) << c.what;
  }
}

}  // namespace
