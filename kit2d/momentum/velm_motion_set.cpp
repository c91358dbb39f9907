// Module 500: authored motions of objects, sprites, cameras, screens and lights.
#include "kit2d/momentum/velm_motion_set.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/math/zirn_random_core.h"
#include "kit2d/momentum/velm_laws.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_light.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/render/xol_screen.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_record_list.h"
#include "kit2d/velk_std_def.h"

namespace {

// Plays one entry of a motion list at a time and decides when the next one takes over. The first
// call of a window picks an entry and turns its fields into running state: resource, frame bounds,
// loops and holds. The per-frame call applies the current entry first and advances afterwards, so
// a change of entry shows one call later. Setup and advance share that running state, and the flag
// word carries direction, link, ownership and end between them. An object made here is released
// after the window or in the destructor.
constexpr uint32_t kOrderAt = 0;
constexpr uint32_t kRepeatsAt = 4;
constexpr uint32_t kSourceAt = 8;
constexpr uint32_t kLinkFlagAt = 12;
constexpr uint32_t kLinkDurationAt = 16;
constexpr uint32_t kListAt = 20;
constexpr uint32_t kNotifyAt = 24;

// Entry fields.
constexpr uint32_t kIndexAt = 0;
constexpr uint32_t kSpeedAt = 4;
constexpr uint32_t kStartAt = 8;
constexpr uint32_t kEndAt = 12;
constexpr uint32_t kLoopsAt = 16;
constexpr uint32_t kParamAt = 20;
constexpr uint32_t kSyncAt = 24;
constexpr uint32_t kCountPassedAt = 28;
constexpr uint32_t kLoopHoldAt = 32;
constexpr uint32_t kEndHoldAt = 36;
constexpr uint32_t kFromFirstAt = 40;

// The float whose bits are the low 32 bits of a callback value.
float floatBits(long value) {
  const auto bits = static_cast<int32_t>(value);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace

_velkMomBase* _velmMotionSet::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmMotionSet(t, b, l);
}

_velmMotionSet::_velmMotionSet(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  _repeatsLeft = _pMomParam.wordS32(kRepeatsAt);
  _entryCount = VelkRecordList(_pMomParam, kListAt).count();
  // The link factor gained per unit of step: a duration of 10 gives 0.1, so ten steps of 1 take
  // the factor from 0 to 1.
  _linkRate = 1.0f / _pMomParam.wordF32(kLinkDurationAt);
  // An empty list counts as bad data because the random orders take a number modulo _entryCount,
  // which must not be 0.
  if (_entryCount == 0) VelmMarkBadData(*this);
}

_velmMotionSet::~_velmMotionSet() { _ReleaseObject(false); }

uint32_t _velmMotionSet::kind() const { return _pLeafStatus != nullptr ? _pLeafStatus->resourceKind : UINT32_MAX; }

void _velmMotionSet::initializeState(float time) {
  _velkMomBase::initializeState(time);
  _frame = 0.0f;
}

// Null stands for an empty reference, no data instance, or a slot whose type differs from the one
// asked for. Callers that pass 0 skip the type test and cast by the leaf's kind alone.
void* _velmMotionSet::resourceOf(const _velqResourceRef& ref, uint32_t type) const {
  if (!ref || _pDataInst == nullptr) return nullptr;
  const auto slot = static_cast<unsigned long>(static_cast<long>(ref.index()));
  if (type != 0 && _pDataInst->GetResourceType(slot) != type) return nullptr;
  return _pDataInst->GetResourcePtr(slot);
}

// ---- Choosing and setting up ----

bool _velmMotionSet::_DetermineInfoNum() {
  const int32_t order = _pMomParam.wordS32(kOrderAt);
  const bool started = (_flags & kStarted) != 0;
  // Order 1 draws anew each time. Order 2 draws only before the first applied frame; after that it
  // reaches the final return with its index unchanged.
  if (order == 1 || (order == 2 && !started)) {
    const uint32_t index = _pLeafStatus != nullptr ? _pLeafStatus->madeIndex : 0u;
    switch (_pMomParam.wordS32(kSourceAt)) {
      case 0:
        // Adding madeIndex gives leaves made at the same counter value different inputs to the
        // table. The modulo brings the result into the list: 17 with 5 entries picks entry 2.
        _entryIndex = _velkGetEasyRndInteger(static_cast<uint32_t>(QetTruncToInt32(GetMyCounter())) + index) % _entryCount;
        break;
      case 1:
        _entryIndex =
            _velkGetEasyRndInteger(static_cast<uint32_t>(QetTruncToInt32(GetBranchCounter())) + index) % _entryCount;
        break;
      case 2:
        _entryIndex = _sRandom::getRandMT_U32() % _entryCount;
        break;
      default:
        break;
    }
    return true;
  }
  // Before the first applied frame the index is used as it stands, so a fresh list begins with
  // entry 0 and not 1.
  if (order == 0 && started) {
    if (_entryIndex + 1 < _entryCount) {
      ++_entryIndex;
      return true;
    }
    if (_repeatsLeft == 0) {
      _flags |= kVelkFlagEnded;
      return false;
    }
    // With three entries and a repeat count of 1 the order is 0, 1, 2, 0, 1, 2 and then the end. A
    // negative count is not lowered, so it does not reach 0.
    if (_repeatsLeft > 0) --_repeatsLeft;
    _entryIndex = 0;
  }
  return true;
}

// Runs when an object motion entry is set up. A link still in progress is dropped first, so the
// new one starts from factor 0. The very first entry gets no link because kStarted is not yet set.
void _velmMotionSet::_SetMotionLink() {
  XolObject3D* object = _pLeafStatus != nullptr ? _pLeafStatus->pObject : nullptr;
  if (object == nullptr) return;
  if ((_flags & kLinking) != 0) {
    object->ResetLink();
    _flags &= ~kLinking;
  }
  if (_pMomParam.word(kLinkFlagAt) != 0 && (_flags & kStarted) != 0) {
    _linkFactor = 0.0f;
    _flags |= kLinking;
  }
}

// Rebuilds the running state from the entry at _entryIndex, so the index must be chosen first. An
// index outside the leaf's list makes the module invalid and leaves the old frame bounds; a valid
// index whose resource is not found only leaves _pMotion null.
void _velmMotionSet::_SetMotionInfo() {
  _pEntry = VelkRecordList(_pMomParam, kListAt).record(_entryIndex, kEntryBytes);
  if (!_pEntry || !_pResourceLists) {
    _flags |= kVelmFlagInvalid;
    return;
  }
  const _velqMomParam& e = _pEntry;
  _speed = e.wordF32(kSpeedAt);
  if (_speed < 0.0f) {
    _flags |= kBackwards;
  } else {
    _flags &= ~kBackwards;
  }
  const _velqLeafControl& lists = _pResourceLists;
  const int32_t index = e.wordS32(kIndexAt);
  const auto i = static_cast<uint32_t>(index);
  float n = 0.0f;
  bool inList = index >= 0;
  switch (kind()) {
    case kVelkLeafObject:
      if (e.wordS32(kParamAt) != 0) {
        inList = inList && i < lists.morphMotionNum();
        _pMotion = inList ? resourceOf(lists.morphMotion(i), 0) : nullptr;
      } else {
        inList = inList && i < lists.motionNum();
        auto* motion = inList ? static_cast<XolMotion*>(resourceOf(lists.motion(i), kVelkResourceMotion)) : nullptr;
        _pMotion = motion;
        if (motion != nullptr) n = motion->GetMaxMotionFrame();
      }
      break;
    case kVelkLeafSprite:
      inList = inList && i < lists.resourceNum();
      _pMotion = inList ? resourceOf(lists.resource(i), 0) : nullptr;
      break;
    case kVelkLeafCamera:
    case kVelkLeafScreen:
    case kVelkLeafLight:
      inList = inList && i < lists.motionNum();
      _pMotion = inList ? resourceOf(lists.motion(i), 0) : nullptr;
      break;
    default:
      inList = false;
      break;
  }
  if (!inList) {
    _flags |= kVelmFlagInvalid;
    return;
  }
  if (kind() == kVelkLeafObject && e.wordS32(kParamAt) == 0) _SetMotionLink();

  const float start = e.wordF32(kStartAt);
  const float end = e.wordF32(kEndAt);
  const bool fromFirst = e.word(kFromFirstAt) != 0;
  float runOut;
  // With n = 60 and both frames negative, forward play starts at 0 with _endFrame 60 and a last
  // frame of 59, while backward play starts at 59 and ends at 0. runOut is where a synchronised
  // entry lands when its loops are already used up.
  if ((_flags & kBackwards) == 0) {
    _frame = start < 0.0f ? 0.0f : start;
    // Later passes may begin elsewhere than the first: start 10, end 30 with the flag set plays 10
    // to 29 once, then 0 to 29 on each loop at speed 1.
    _loopStart = fromFirst ? 0.0f : _frame;
    _endFrame = end < 0.0f ? n : end;
    runOut = end < 0.0f ? n - 1.0f : _endFrame;
  } else {
    _frame = start < 0.0f ? n - 1.0f : start;
    _loopStart = fromFirst ? n - 1.0f : _frame;
    _endFrame = end < 0.0f ? 0.0f : end;
    runOut = _endFrame;
  }
  _loopsLeft = e.wordS32(kLoopsAt);
  _loopHold = e.wordF32(kLoopHoldAt);
  _endHold = e.wordF32(kEndHoldAt);

  const int32_t sync = e.wordS32(kSyncAt);
  const float range = std::fabs(_endFrame - _loopStart);
  // A zero range is left out because fmod and the division below need a divisor. fmod keeps the
  // sign of s, so backward play moves down from its start. Range 30, speed 1 and a counter of 75
  // give an offset of 15 and 2 passed loops.
  if (sync != 0 && range > 0.0f) {
    const float s = GetGTCounter(static_cast<GT_COUNTER>(sync)) * _speed;
    _frame += std::fmod(s, range);
    // Endless entries have no count to lower. With 2 passed loops a count of 5 drops to 3, while a
    // count of 1 drops to 0 and the frame goes to the run-out.
    if (e.word(kCountPassedAt) != 0 && _loopsLeft >= 0) {
      const float passed = std::floor(std::fabs(s) / range);
      if (static_cast<float>(_loopsLeft) < passed) {
        _loopsLeft = 0;
        _frame = runOut;
      } else {
        _loopsLeft -= static_cast<int32_t>(passed);
      }
    }
  }
}

// ---- The window ----

void _velmMotionSet::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  // Taken before the finished test, because a finished module still applies its entry and the
  // sprite, camera, screen and light paths read these lists.
  _pResourceLists = _pLeafCtrlRecord;
  if (finished()) return;
  if (_DetermineInfoNum()) _SetMotionInfo();
}

void _velmMotionSet::ExecCallingNow(QetMatrix* m, float step) {
  if (VelmInert(*this)) return;
  if (_pEntry) {
    switch (kind()) {
      case kVelkLeafObject:
        if (_pEntry.wordS32(kParamAt) != 0) {
          setMorphMotion();
        } else {
          setObjectMotion(m);
        }
        break;
      case kVelkLeafSprite:
        setSpriteMotion();
        break;
      case kVelkLeafCamera:
        setCameraMotion(m);
        break;
      case kVelkLeafScreen:
        setScreenMotion();
        break;
      case kVelkLeafLight:
        setLightMotion();
        break;
      default:
        _flags |= kVelmFlagInvalid;
        return;
    }
  }
  // Set before advance, so that an entry ending in this very call moves the list on to the next
  // one and lets the new motion link.
  _flags |= kStarted;
  advance(step);
}

void _velmMotionSet::ExecCallingAfter(QetMatrix*, float) {
  if (_isKeepAffection() != 0 || VelmInert(*this) || finished()) return;
  _ReleaseObject(true);
}

void _velmMotionSet::ControlCallback(long code, long value) {
  if (VelmBadData(*this)) return;
  switch (code) {
    case 0:
      // Compared as 64 bits before the cast, so a large value cannot shrink into a valid index. A
      // jump before the first call has taken the lists is ignored.
      if (value < 0 || static_cast<uint64_t>(value) >= _entryCount || !_pResourceLists) return;
      _entryIndex = static_cast<uint32_t>(value);
      _SetMotionInfo();
      break;
    case 1:
      _frame = floatBits(value);
      break;
    case 2:
      _speed = floatBits(value);
      break;
    default:
      break;
  }
}

// ---- Applying ----

void _velmMotionSet::setObjectMotion(QetMatrix* m) {
  XolObject3D* object = _pLeafStatus->pObject;
  auto* motion = static_cast<XolMotion*>(_pMotion);
  if (object == nullptr) return;
  if (object->_pMotion != motion) object->SetMotion(motion);
  object->SetFrameMotion(_frame, m);
}

void _velmMotionSet::setMorphMotion() {}

void _velmMotionSet::setSpriteMotion() {
  _velkSprite* sprite = _pLeafStatus->pSprite;
  if (sprite == nullptr) return;
  int32_t pattern = _pEntry.wordS32(kParamAt);
  // A negative pattern asks for the default of the resource at the entry's index; an index outside
  // the list gives -1.
  if (pattern < 0) {
    const uint32_t i = static_cast<uint32_t>(_pEntry.wordS32(kIndexAt));
    pattern = i < _pResourceLists.resourceNum() ? _pResourceLists.resource(i).defaultPattern() : -1;
  }
  _kindParam = pattern;
  // The sprite stand-in keeps no animation frame; it takes the sprite and its pattern.
  sprite->SetSprite(static_cast<XolSprite*>(_pMotion), pattern);
  if (pattern >= 0) _flags |= kVelmFlagInvalid;
}

void _velmMotionSet::setCameraMotion(QetMatrix* m) {
  // The environment's camera comes first, then the leaf's camera at the entry's index, and last
  // one made here. Just the made camera is kept in _pObject and marked as owned, so _ReleaseObject
  // leaves the other two alone.
  XolCamera* camera = g_pEnv != nullptr ? g_pEnv->_pCurrentCamera : nullptr;
  if (camera == nullptr) {
    const uint32_t i = static_cast<uint32_t>(_pEntry.wordS32(kIndexAt));
    if (i < _pResourceLists.resourceNum()) {
      camera = static_cast<XolCamera*>(resourceOf(_pResourceLists.resource(i), kVelkResourceCamera));
    } else {
      if (_pObject == nullptr) {
        _pObject = new (std::nothrow) XolCamera(nullptr);
        if (_pObject != nullptr) _flags |= kOwnsObject;
      }
      camera = static_cast<XolCamera*>(_pObject);
    }
  }
  // A camera without an engine camera has nothing to move: the frame is skipped.
  if (camera == nullptr || camera->_pCamera == nullptr) return;
  const int32_t mode = _pEntry.wordS32(kParamAt);
  auto* motion = static_cast<XolCameraMotion*>(_pMotion);
  // The low bit selects the offset motion, and values below 2 also apply the matrix: 0 is plain
  // with matrix, 1 offset with matrix, 2 plain without, 3 offset without.
  if ((mode & 1) != 0) {
    camera->ExecOffsetMotion(motion);
  } else {
    camera->ExecMotion(motion);
  }
  // Eye and target are read back after the motion has run, so the matrix acts on this call's
  // result.
  if (mode < 2 && m != nullptr) {
    KfVector eye;
    KfVector target;
    camera->GetPosition(&eye);
    camera->GetTarget(&target);
    QetMatrixCalcPoint(&eye, m);
    QetMatrixCalcPoint(&target, m);
    eye.w = 0.0f;
    target.w = 0.0f;
    camera->SetPosition(&eye);
    camera->SetTarget(&target);
  }
}

void _velmMotionSet::setScreenMotion() {
  if (g_pEnv == nullptr || g_pEnv->_pScreen != nullptr) return;
  const uint32_t i = static_cast<uint32_t>(_pEntry.wordS32(kIndexAt));
  // The leaf's resources hold no screens: only the placeholder can be installed.
  if (i < _pResourceLists.resourceNum()) return;
  if (_pObject == nullptr) {
    _pObject = new (std::nothrow) XolScreen();
    if (_pObject != nullptr) _flags |= kOwnsObject;
  }
  g_pEnv->_pScreen = static_cast<XolScreen*>(_pObject);
}

void _velmMotionSet::setLightMotion() {
  const int32_t number = _pEntry.wordS32(kParamAt);
  // The first non-negative number stays: once _kindParam has left -1, later entries do not change
  // it.
  if (_kindParam == -1 && number >= 0) _kindParam = number;
  const uint32_t i = static_cast<uint32_t>(_pEntry.wordS32(kIndexAt));
  if (i < _pResourceLists.resourceNum()) return;  // the leaf's resources hold no lights
  if (_pObject == nullptr) {
    _pObject = new (std::nothrow) XolLight();
    if (_pObject != nullptr) _flags |= kOwnsObject;
  }
}

// ---- Advancing ----

void _velmMotionSet::report() const {
  if (_pMomParam.word(kNotifyAt) == 0 || _pTrunkStatus == nullptr || _pTrunkStatus->pMessageCallBack == nullptr) return;
  _pTrunkStatus->pMessageCallBack(3, GetMyCounter(), _pMomParam.wordS32(28), _pMomParam.wordS32(32));
}

void _velmMotionSet::advance(float step) {
  if (VelmInert(*this)) return;
  if (!finished() && _pEntry) {
    _frame += step * _speed;
    const bool backwards = (_flags & kBackwards) != 0;
    const float range = std::fabs(_endFrame - _loopStart);
    // Each wrap lowers a positive count and the last pass runs with 0 left, so a count of 2 plays
    // the range three times. A negative count loops without end.
    if (_loopsLeft != 0) {
      if (!backwards && _frame >= _endFrame) {
        // During the hold the frame is set back so that the next call crosses the end again. With
        // end 30, speed 1, step 1 and a hold of 2, frame 29 is restored twice before the wrap.
        if (_loopHold > 0.0f) {
          _loopHold -= step;
          _frame = _endFrame - 1.0f;
        } else {
          report();
          // Subtracting the range, and not jumping to _loopStart, keeps the overshoot: from 0 to
          // 30 at speed 2, frame 29 becomes 31 and then 1.
          _frame -= range;
          if (_loopsLeft > 0) --_loopsLeft;
          _loopHold = _pEntry.wordF32(kLoopHoldAt);
        }
      } else if (backwards && _frame <= _endFrame) {
        if (_loopHold > 0.0f) {
          _loopHold -= step;
          // The backward bound is inclusive, so the hold stands on _endFrame itself and not one
          // frame beside it.
          _frame = _endFrame;
        } else {
          report();
          _frame += range;
          if (_loopsLeft > 0) --_loopsLeft;
          _loopHold = _pEntry.wordF32(kLoopHoldAt);
        }
      }
    } else if ((!backwards && _frame > _endFrame - 1.0f) || (backwards && _frame < _endFrame)) {
      // Pinned on each pass through here, so the last frame stays up through the end hold and, for
      // order 2, beyond it.
      _frame = backwards ? _endFrame : _endFrame - 1.0f;
      if (_endHold > 0.0f) {
        _endHold -= step;
      } else if (_pMomParam.wordS32(kOrderAt) != 2) {
        report();
        // When the list is done _DetermineInfoNum sets the end flag and returns false; the old
        // entry stays and later calls skip this whole block.
        if (_DetermineInfoNum()) _SetMotionInfo();
      }
    }
  }
  XolObject3D* object = _pLeafStatus != nullptr ? _pLeafStatus->pObject : nullptr;
  // Outside the finished test, so a link can complete after the list has ended. The factor is
  // applied before it grows, which shows a new motion with 0 first.
  if ((_flags & kLinking) != 0 && object != nullptr) {
    object->SetLink(_linkFactor);
    _linkFactor += step * _linkRate;
    if (_linkFactor > 1.0f) {
      object->ResetLink();
      _flags &= ~kLinking;
    }
  }
}

// ---- Releasing ----

void _velmMotionSet::_ReleaseObject(bool afterWindow) {
  const uint32_t k = kind();
  // The environment must let go of the screen before it is deleted, or _pScreen would point at
  // freed memory.
  if (k == kVelkLeafScreen && g_pEnv != nullptr && _pObject != nullptr && g_pEnv->_pScreen == _pObject) {
    g_pEnv->_pScreen = nullptr;
  }
  if ((_flags & kOwnsObject) != 0 && _pObject != nullptr) {
    if (k == kVelkLeafCamera) {
      static_cast<XolCamera*>(_pObject)->Destroy();
    } else if (k == kVelkLeafScreen) {
      delete static_cast<XolScreen*>(_pObject);
    } else if (k == kVelkLeafLight) {
      delete static_cast<XolLight*>(_pObject);
    }
  }
  // Cleared so that the destructor finds nothing left to release after ExecCallingAfter has been
  // here.
  _pObject = nullptr;
  _flags &= ~kOwnsObject;
  if (afterWindow) _flags |= kVelkFlagEnded;
}
