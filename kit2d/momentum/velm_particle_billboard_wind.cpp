// Module 100's wind: entering a key (start value, seeds, duration, target, exponent), the
// per-frame walk over the keys by the pending time, and the curve toward the target.
#include <cmath>

#include "engine/math/zirn_random_core.h"
#include "kit2d/momentum/velm_particle_billboard.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_record_list.h"

namespace {

// Walks the wind through a list of timed keys. _SetWindInnerSet takes the pending time off the
// current key's _remaining; for each key it passes, _enterWindKey picks the start value and
// _SetWindParam draws duration, target and exponent. _interpolateWind then moves _value from
// _start toward _target and brings _wind up to date. A key must be entered before the first walk,
// which reads _pWindKey and _remaining at once.
constexpr uint32_t kWindKeys = 0x114;

}  // namespace

// Kinds 0 and 1 depend on the seed alone, while 2 and 3 ignore it and use the shared generator.
// With min 2 and max 6, r = 0.25 gives 3. An unknown kind gives 0, not min.
float _velmParticleBillboard::_GetValueRandom(float min, float max, unsigned long seed) {
  float r = 0.0f;
  switch (_pWindKey.wordS32(0x00)) {
    case 0:
    case 1:
      r = _velkGetEasyRndFloat(seed);
      break;
    case 2:
    case 3:
      r = _sRandom::getRandMT_F32();
      break;
    default:
      return 0.0f;
  }
  return min + (max - min) * r;
}

int _velmParticleBillboard::_SetWindParam(unsigned long redraw) {
  const _velqMomParam& k = _pWindKey;
  const uint32_t leaf = _pLeafStatus != nullptr ? _pLeafStatus->madeIndex : 0;
  uint32_t b = 0;
  switch (k.wordS32(0x00)) {
    case 0:
      // Adding the leaf's madeIndex gives leaves with the same counter different seeds; the
      // offsets 1 to 4 below separate the components and the exponent in the same way.
      b = static_cast<uint32_t>(QetTruncToInt32(GetMyCounter())) + leaf;
      break;
    case 1:
      b = static_cast<uint32_t>(QetTruncToInt32(GetBranchCounter())) + leaf;
      break;
    default:
      break;
  }
  if (redraw != 0) {
    _duration = _GetValueRandom(k.wordF32(0x20), k.wordF32(0x24), b);
    _remaining = _duration;
  }
  _target.z = _GetValueRandom(k.wordF32(0x18), k.wordF32(0x1C), b + 3);
  _target.y = _GetValueRandom(k.wordF32(0x10), k.wordF32(0x14), b + 2);
  _target.x = _GetValueRandom(k.wordF32(0x08), k.wordF32(0x0C), b + 1);
  _target.w = 0.0f;
  _exponent = _GetValueRandom(k.wordF32(0x2C), k.wordF32(0x30), b + 4);
  // A key without time is at its target at once, which the result 0 reports.
  if (_remaining != 0.0f) return 1;
  _value = _target;
  return 0;
}

void _velmParticleBillboard::_enterWindKey(uint32_t index, bool previous) {
  const VelkRecordList keys(_pMomParam, kWindKeys);
  const _velqMomParam next = keys.record(index, kWindKeySize);
  if (previous) {
    // This must run before _pWindKey and _target are replaced. Leaving a rate key starts from the
    // wind accumulated so far; entering one after a value key that ended at 5 puts _wind at 5 and
    // starts the rate from 0.
    const bool was = _rate(_pWindKey);
    const bool is = _rate(next);
    if (was && !is) {
      _start = _wind;
    } else if (!was && is) {
      _start = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
      _wind = _target;
    } else {
      _start = _target;
    }
  }
  _pWindKey = next;
  _SetWindParam(1);
}

void _velmParticleBillboard::_SetWindInnerSet(float step) {
  const VelkRecordList keys(_pMomParam, kWindKeys);
  const uint32_t count = keys.count();

  // A key that aims anew every frame keeps its time.
  if (_pWindKey.wordS32(0x00) == 3 && step != 0.0f && (_flags & kWindStarted) != 0) {
    _start = _target;
    _SetWindParam(0);
  }

  if ((_flags & kWindFinished) == 0) {
    _flags |= kWindStarted;
    const uint32_t first = _keyIndex;
    bool hadTime = false;
    // The pending time when the walk last passed its first key: a pass over keys whose time is
    // below the pending time's precision takes nothing off it and would never end.
    float passStart = _pending;
    bool finished = false;
    for (;;) {
      if (_pending < _remaining) {
        _remaining -= _pending;
        // The step given now is left pending for the next call to take off.
        _pending = step;
        break;
      }
      // Time left over carries into the next key: pending 12 against 10 remaining leaves 2.
      _pending -= _remaining;
      uint32_t next = _keyIndex + 1;
      if (next >= count) {
        if (_pMomParam.word(0x110) == 0) {
          finished = true;
          break;
        }
        next = 0;
      }
      _keyIndex = next;
      _enterWindKey(next, true);
      if (_remaining != 0.0f) hadTime = true;
      if (_keyIndex == first) {
        // A full round in which no key had a duration would repeat for ever, so it ends the walk.
        if (!hadTime) {
          finished = true;
          break;
        }
        if (!(_pending < passStart)) {
          _remaining = 0.0f;
          _pending = step;
          break;
        }
        passStart = _pending;
      }
    }
    if (finished) {
      _flags |= kWindFinished;
    } else {
      _interpolateWind(step);
    }
  }
}

void _velmParticleBillboard::_interpolateWind(float step) {
  if (_duration == 0.0f) {
    _value = _target;
  } else {
    const float p = (_duration - _remaining) / _duration;
    const KfVector d = {_target.x - _start.x, _target.y - _start.y, _target.z - _start.z, 0.0f};
    float factor = 1.0f;
    const bool easeIn = _pWindKey.word(0x34) != 0;
    switch (_pWindKey.wordS32(0x28)) {
      case 0:
        factor = p;
        break;
      case 1: {
        const float a = static_cast<float>(QetTruncToInt32(p * 90.0f * kQetDegreeToAngle)) * kQetAngleToRadian;
        // Halfway through, at 45 degrees, easing in gives about 0.29 and easing out about 0.71.
        factor = easeIn ? 1.0f - std::cos(a) : std::sin(a);
        break;
      }
      case 2: {
        const float elapsed = _duration - _remaining;
        // With p = 0.5 and exponent 2, easing in gives 0.25 and easing out 0.75.
        factor = easeIn ? std::pow(p, _exponent) : 1.0f - std::pow((_duration - elapsed) / _duration, _exponent);
        break;
      }
      default:
        break;
    }
    _value = KfVector{_start.x + d.x * factor, _start.y + d.y * factor, _start.z + d.z * factor, 0.0f};
  }
  // A rate key adds its value times the step, so 2 with step 0.5 adds 1; any other key sets the
  // wind directly.
  if (_rate(_pWindKey)) {
    _wind.x += step * _value.x;
    _wind.y += step * _value.y;
    _wind.z += step * _value.z;
  } else {
    _wind = _value;
  }
}
