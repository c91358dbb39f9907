// _velmResourceSwitch (2003): the leaf flickers between up to 8 of its resources at random.
// Every frame one is picked with probabilities that move from key to key over time (each key
// lasting a random time within its authored range), interpolated towards the next key
// (constant, linear, accelerating or decelerating) and normalised to 100; the pick becomes the
// leaf's current 3D object (object leaves, one object made per resource) or its current
// resource (texture leaves: the texture object the leaf draws). An exec module: it neither
// draws nor is filed in the global space. The leaf's own 3D object comes back when it goes.
//
// Parameter block: 0 key order (1 cyclic, 2 random, never the current key again unless there
// is only one; else forward, holding at the last key), 4 the key list (a record list, its count
// read as 16 bits). Key data: 0 shortest, 4 longest duration (f32, frames), 8 interpolation
// towards the next key (1 accelerating, 2 decelerating, 3 constant, else linear), 12 the
// curves' exponent (f32), 16 one 32-bit probability in percent per resource.
//
// Random numbers: the key durations from the kit's table (_velkGetEasyRndFloatAuto), the
// random key order and the pick from the engine's generator (_sRandom::getRandMT_U32).
#pragma once

#include <cstdint>

#include "game/vostmodules/VostModule.h"

class XolObject3D;

class _velmResourceSwitch : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2003;
  static constexpr uint32_t kLayoutBytes = 8;
  static constexpr uint16_t kMaxResources = 8;
  static constexpr uint16_t kNone = 0xFFFF;
  static constexpr uint32_t kKeyHeaderBytes = 16;

  enum MODE : uint16_t {
    kMODE_NONE = 0,
    kMODE_OBJECT = 1,
    kMODE_RESOURCE = 2,
  };

  // The leaf's current 3D object is saved.
  _velmResourceSwitch(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  // The objects destroyed, the saved object the leaf's again.
  ~_velmResourceSwitch() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  // Start: key 0, the mode and count from the leaf, the objects made afresh, a first
  // interpolation. No keys, no supported leaf kind or no resource: the error flag.
  void ExecCalling1st(QetMatrix* m, float step) override;
  // Interpolate, pick, apply.
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  // Advances the key time by step (a key change when it passes the key's duration) and
  // recomputes the probabilities, normalised to 100.
  void Interpolate(float step);
  // One resource's probability between the current and the next key.
  int32_t Const(uint16_t index) const;
  int32_t Linear(uint16_t index) const;
  int32_t Accel(uint16_t index) const;
  int32_t Decel(uint16_t index) const;
  // The key becomes current with a duration drawn from its range; the next key advances by the
  // key order.
  void KeySetting(uint16_t key);
  // low + (high - low) x a draw of the kit's table.
  static float _getBetweenValue(float low, float high);
  // The resource index picked, or kNone.
  uint16_t Probability() const;
  // Applies a pick (kNone leaves the previous object and resource).
  void SwitchRes(uint16_t index);
  void CreateObjects();
  void DestroyObjects();

  // The probabilities spread to 100 over the non-negative ones of the first count (negative
  // ones 0); none non-negative: all 0.
  static void normalise(int32_t* probabilities, uint16_t count);

  XolObject3D* pSavedObject = nullptr;
  XolObject3D** ppObjects = nullptr;
  void* pCurrentResource = nullptr;
  uint16_t usCount = 0;
  uint16_t usMode = kMODE_NONE;
  float fKeyTime = 0.0f;
  uint16_t usCurrentKey = 0;
  float fKeyDuration = 0.0f;
  uint16_t usNextKey = 0;
  uint16_t usKeyCount = 0;
  int32_t aslProbability[kMaxResources] = {};

private:
  // The data of key k (its header and usCount probabilities, at least the header); null when
  // it lies outside the image.
  cVostBlock _key(uint16_t k) const;
  // The next-key rule on usNextKey.
  void _advanceNext();
  float _between(uint16_t key) const;

  // The entries of ppObjects.
  uint16_t _objectCount = 0;
};
