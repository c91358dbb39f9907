// The resource switch module.
#include "game/vostmodules/velm_resource_switch.h"

#include <cmath>
#include <new>

#include "engine/math/zirn_random_core.h"
#include "game/util/Utility.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_std_def.h"

namespace {

// Key-data fields.
constexpr uint32_t kMin = 0;
constexpr uint32_t kMax = 4;
constexpr uint32_t kInterpolation = 8;
constexpr uint32_t kExponent = 12;
// Resource i has its probability at 16 + 4 * i, so that of resource 2 starts at byte 24.
constexpr uint32_t kProbabilities = 16;

constexpr int32_t kAccel = 1;
constexpr int32_t kDecel = 2;
constexpr int32_t kConst = 3;

// Takes 64 bits because a probability plus its share can leave the 32-bit range before it is
// clamped.
int32_t clampProbability(int64_t p) {
  if (p < 0) return 0;
  return p > INT32_MAX ? INT32_MAX : static_cast<int32_t>(p);
}

// The slot object that entry i of a resource list of the leaf names, when it is of that kind.
void* typedResource(const _velkLeafStatus* leaf, const _velqResourceRef& ref, uint32_t tag) {
  if (!ref || leaf->pDataInst == nullptr) return nullptr;
  const auto slot = static_cast<unsigned long>(static_cast<uint32_t>(ref.index()));
  // The kind is tested before the untyped pointer is handed out; the callers cast it straight to a
  // model or texture on the strength of this.
  if (leaf->pDataInst->GetResourceType(slot) != tag) return nullptr;
  return leaf->pDataInst->GetResourcePtr(slot);
}

}  // namespace

_velmResourceSwitch::_velmResourceSwitch(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  // Kept before any pick replaces it, so that DestroyObjects can give it back.
  pSavedObject = leaf != nullptr ? leaf->pObject : nullptr;
}

_velmResourceSwitch::~_velmResourceSwitch() { DestroyObjects(); }

_velkMomBase* _velmResourceSwitch::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmResourceSwitch(trunk, branch, leaf);
}

cVostBlock _velmResourceSwitch::_key(uint16_t k) const {
  // The size asked for grows with usCount, so a key too short for all its probabilities comes back
  // null: 3 resources need 16 + 12 = 28 bytes. usCount must therefore be set before the result
  // means anything.
  return block().item(4, k, kKeyHeaderBytes + 4u * usCount);
}

float _velmResourceSwitch::_getBetweenValue(float low, float high) {
  // A draw of 0.5 between 10 and 30 gives 20.
  return low + (high - low) * _velkGetEasyRndFloatAuto();
}

float _velmResourceSwitch::_between(uint16_t key) const {
  // Only the header is asked for: KeySetting(0) comes here before the resource count is known.
  const cVostBlock k = block().item(4, key, kKeyHeaderBytes);
  return _getBetweenValue(k.f32(kMin), k.f32(kMax));
}

void _velmResourceSwitch::_advanceNext() {
  if (usKeyCount == 0) return;
  switch (block().s32(0)) {
    case 1:
      // With 3 keys the order runs 0, 1, 2, 0.
      usNextKey = static_cast<uint16_t>(usNextKey + 1 >= usKeyCount ? 0 : usNextKey + 1);
      break;
    case 2:
      // Draws again until the key differs from the current one. With a single key that could never
      // happen, so the count test keeps the loop from running forever.
      while (usNextKey == usCurrentKey && usKeyCount != 1) {
        usNextKey = static_cast<uint16_t>((_sRandom::getRandMT_U32() & 0xFFFFu) % usKeyCount);
      }
      break;
    default:
      // At the last key the next key stays put; once it is current too, both ends of the curve are
      // the same key and the probabilities stand still.
      if (usNextKey + 1 < usKeyCount) usNextKey = static_cast<uint16_t>(usNextKey + 1);
      break;
  }
}

void _velmResourceSwitch::KeySetting(uint16_t key) {
  // Set before _advanceNext, whose random order compares the next key with it.
  usCurrentKey = key;
  fKeyDuration = _between(key);
  _advanceNext();
}

void _velmResourceSwitch::ExecCalling1st(QetMatrix*, float step) {
  if (isInert() || _pLeafStatus == nullptr) return;
  // 1. The key count: the list's stored count as 16 bits, no more than the list holds.
  const cVostBlock list = block().block(4, 8);
  const uint32_t stored = static_cast<uint16_t>(list.u32(0));
  const uint32_t held = block().list(4).count();
  // The smaller count wins, so key indices stay inside the list. A stored 65537 reads as 1 after
  // the cut to 16 bits.
  usKeyCount = static_cast<uint16_t>(stored < held ? stored : held);
  if (usKeyCount == 0) {
    _flags |= kVelkFlagError;
    return;
  }
  // 2.
  KeySetting(0);
  // 3.
  usMode = kMODE_NONE;
  usCount = 0;
  const uint32_t kind = _pLeafStatus->resourceKind;
  if (kind == kVelkLeafObject || kind == kVelkLeafQuad) {
    usMode = kind == kVelkLeafObject ? kMODE_OBJECT : kMODE_RESOURCE;
    const uint32_t n = vostLeafResourceCount(_pLeafStatus);
    // The cap of 8 is the size of aslProbability, which Interpolate fills up to usCount.
    usCount = static_cast<uint16_t>(n < kMaxResources ? n : kMaxResources);
  }
  if (usCount == 0) {
    _flags |= kVelkFlagError;
    return;
  }
  // Every key holds a probability per resource.
  for (uint16_t k = 0; k < usKeyCount; ++k) {
    // Tested once here for all keys, so the curve functions can read any key's probabilities
    // without a test of their own.
    if (!_key(k)) {
      _flags |= kVelkFlagError;
      return;
    }
  }
  // 4.
  DestroyObjects();
  // Must follow DestroyObjects: this overwrites ppObjects and _objectCount, and the objects of an
  // earlier start would be lost with them.
  CreateObjects();
  // 5.
  Interpolate(step);
}

void _velmResourceSwitch::ExecCallingNow(QetMatrix*, float step) {
  if (isInert() || usCount == 0 || usKeyCount == 0) return;
  Interpolate(step);
  SwitchRes(Probability());
}

void _velmResourceSwitch::Exec(QetMatrix*, float) {}

int32_t _velmResourceSwitch::Const(uint16_t index) const {
  // No blend: the current key's value holds until the key changes.
  return _key(usCurrentKey).s32(kProbabilities + 4u * index);
}

int32_t _velmResourceSwitch::Linear(uint16_t index) const {
  const float p0 = static_cast<float>(_key(usCurrentKey).s32(kProbabilities + 4u * index));
  const float p1 = static_cast<float>(_key(usNextKey).s32(kProbabilities + 4u * index));
  // A duration of about zero would be divided by below; the next key's value is taken as already
  // reached.
  if (FloatValueIsEPSILON(fKeyDuration)) return QetTruncToInt32(p1);
  // From 20 to 80 over 30 frames, frame 10 gives 20 + 60 / 30 * 10 = 40.
  return QetTruncToInt32(p0 + (p1 - p0) / fKeyDuration * fKeyTime);
}

int32_t _velmResourceSwitch::Accel(uint16_t index) const {
  const cVostBlock current = _key(usCurrentKey);
  const float p0 = static_cast<float>(current.s32(kProbabilities + 4u * index));
  const float p1 = static_cast<float>(_key(usNextKey).s32(kProbabilities + 4u * index));
  if (FloatValueIsEPSILON(fKeyDuration)) return QetTruncToInt32(p1);
  // With exponent 2, halfway from 20 to 80 gives 20 + 60 * 0.25 = 35, behind the linear 50.
  return QetTruncToInt32(p0 + (p1 - p0) * std::pow(fKeyTime / fKeyDuration, current.f32(kExponent)));
}

int32_t _velmResourceSwitch::Decel(uint16_t index) const {
  const cVostBlock current = _key(usCurrentKey);
  const float p0 = static_cast<float>(current.s32(kProbabilities + 4u * index));
  const float p1 = static_cast<float>(_key(usNextKey).s32(kProbabilities + 4u * index));
  if (FloatValueIsEPSILON(fKeyDuration)) return QetTruncToInt32(p1);
  const float rest = std::pow((fKeyDuration - fKeyTime) / fKeyDuration, current.f32(kExponent));
  // The curve runs on the time left: with exponent 2, halfway from 20 to 80 gives rest 0.25 and 20
  // + 0.75 * 60 = 65, ahead of the linear 50.
  return QetTruncToInt32(p0 + (1.0f - rest) * (p1 - p0));
}

void _velmResourceSwitch::Interpolate(float step) {
  if (usKeyCount == 0) return;
  // 1.
  if (usKeyCount < 2) {
    usCurrentKey = 0;
    usNextKey = 0;
  }
  // 2.
  fKeyTime += step;
  // A time equal to the duration still belongs to the old key, and there the blending curves reach
  // the next key's value. One call changes the key at most once, and the overshoot is dropped: 9.5
  // + 1 against 10 restarts at 0, not 0.5.
  if (fKeyTime > fKeyDuration) {
    fKeyTime = 0.0f;
    // The next key becomes current first; the duration is then drawn from its range and
    // _advanceNext moves on from it.
    usCurrentKey = usNextKey;
    fKeyDuration = _between(usCurrentKey);
    _advanceNext();
  }
  // 3.
  const int32_t type = _key(usCurrentKey).s32(kInterpolation);
  for (uint16_t i = 0; i < usCount; ++i) {
    switch (type) {
      case kConst: aslProbability[i] = Const(i); break;
      case kAccel: aslProbability[i] = Accel(i); break;
      case kDecel: aslProbability[i] = Decel(i); break;
      default: aslProbability[i] = Linear(i); break;
    }
  }
  // 4.
  normalise(aslProbability, usCount);
}

void _velmResourceSwitch::normalise(int32_t* p, uint16_t count) {
  // 64 bits, because up to 8 large 32-bit values are added.
  int64_t sum = 0;
  int64_t k = 0;
  for (uint16_t i = 0; i < count; ++i) {
    if (p[i] < 0) continue;
    sum += p[i];
    ++k;
  }
  // No probability to spread over: nothing can be picked.
  if (k == 0) {
    for (uint16_t i = 0; i < count; ++i) p[i] = 0;
    return;
  }
  // The gap to 100 is shared equally, not in proportion: {20, 30, -1} has sum 50 over 2 entries,
  // so share 25 and result {45, 55, 0}. The division truncates, so {0, 0, 0} becomes 33 each, 99
  // in total. A sum above 100 makes the share zero or negative.
  const int64_t share = (100 - sum) / k;
  for (uint16_t i = 0; i < count; ++i) p[i] = p[i] < 0 ? 0 : clampProbability(int64_t{p[i]} + share);
}

uint16_t _velmResourceSwitch::Probability() const {
  if (usCount == 0) return kNone;
  // The draw is 0 to 99 and walks the running sum: with {45, 55}, 0 to 44 picks entry 0 and 45 to
  // 99 entry 1. An entry of 0 does not raise the sum and is never picked.
  const uint32_t m = _sRandom::getRandMT_U32() % 100u;
  int64_t running = 0;
  for (uint16_t i = 0; i < usCount; ++i) {
    running += aslProbability[i];
    if (running > m) return i;
  }
  // Reached when the draw is not below the total, as 99 is with a total of 99; SwitchRes then
  // leaves the previous object in place.
  return kNone;
}

void _velmResourceSwitch::SwitchRes(uint16_t index) {
  if (_pLeafStatus == nullptr) return;
  // 1. A texture leaf's current resource is the texture object it draws.
  if (usMode == kMODE_RESOURCE && index < vostLeafResourceCount(_pLeafStatus)) {
    pCurrentResource = typedResource(_pLeafStatus, _pLeafStatus->pLeafControl.resource(index), kVelkResourceTexture);
  }
  // 2.
  if (ppObjects != nullptr && index < _objectCount) _pLeafStatus->pObject = ppObjects[index];
  // 3. (Before the first pick there is none: the leaf keeps the texture it was made with.)
  if (pCurrentResource != nullptr) _pLeafStatus->pTexture = static_cast<XolTexture*>(pCurrentResource);
}

void _velmResourceSwitch::CreateObjects() {
  if (usCount == 0 || _pLeafStatus == nullptr) return;
  // The parentheses null every entry, so DestroyObjects can pass over those that were never made.
  ppObjects = new (std::nothrow) XolObject3D*[usCount]();
  if (ppObjects == nullptr) return;
  _objectCount = usCount;
  // For texture leaves the array stays all null, so a pick also sets the leaf's pObject to null
  // until DestroyObjects restores the saved one.
  if (usMode != kMODE_OBJECT) return;
  const _velqLeafControl& record = _pLeafStatus->pLeafControl;
  XolModel* model = nullptr;
  XolTexture* texture = nullptr;
  for (uint16_t i = 0; i < usCount; ++i) {
    // An entry that names nothing of its kind keeps the one before.
    if (void* m = typedResource(_pLeafStatus, record.resource(i), kVelkResourceModel)) model = static_cast<XolModel*>(m);
    if (void* t = typedResource(_pLeafStatus, record.texture(i), kVelkResourceTexture)) {
      texture = static_cast<XolTexture*>(t);
    }
    ppObjects[i] = new (std::nothrow) XolObject3D(model, texture);
  }
}

void _velmResourceSwitch::DestroyObjects() {
  if (ppObjects == nullptr) return;
  // The leaf gets its own object back before the others are destroyed, so it is not left pointing
  // at one of them.
  if (_pLeafStatus != nullptr) _pLeafStatus->pObject = pSavedObject;
  for (uint16_t i = 0; i < _objectCount; ++i) {
    if (ppObjects[i] != nullptr) ppObjects[i]->Destroy();
  }
  delete[] ppObjects;
  // Null makes a second call return at once, as when the destructor follows an earlier clean-up.
  ppObjects = nullptr;
  _objectCount = 0;
}
