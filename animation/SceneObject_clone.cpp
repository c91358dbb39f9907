// The scene object's copy, at once or as a job on the engine's worker pool.
#include <algorithm>

#include "animation/AnimDatabase.h"
#include "animation/SceneObject.h"
#include "engine/node/zirn_tree.h"
#include "engine/system/System.h"
#include "engine/system/WorkerPool.h"

namespace pelu {

// Makes one scene object a deep copy of another, either on the calling thread or through
// BackgroundCloneUtil, which queues the same clone() as a pool job. The copy is built in
// dependency order: trees, animations with their two lookup maps, playing set, blend rows.
// Pointers to animations are translated by id to the destination's own copies, while the scene
// manager and skeleton filter pointers are shared. In the background the calls run init(),
// executeClone(), then isFinished(); until that is true, source and destination belong to the job.
void SceneObject::clone(SceneObject* destination) const {
  // Copying onto itself must stop here, since destroy() would release the very data to be read.
  if (destination == nullptr || destination == this) return;
  SceneObject& d = *destination;
  d.destroy();
  d._pSceneManager = _pSceneManager;
  if (_ppTree != nullptr) {
    d._ppTree = new _sTree*[_treeNum];
    for (uint32_t i = 0; i < _treeNum; ++i) {
      d._ppTree[i] = new _sTree;
      _ppTree[i]->clone(d._ppTree[i]);
    }
    d._treeNum = _treeNum;
  }
  d._maxAnimationNum = _maxAnimationNum;
  // The trailing () nulls the slots, so one skipped below reads as null in copyOf.
  d._ppAnimation = _maxAnimationNum != 0 ? new Animation*[_maxAnimationNum]() : nullptr;
  d._pName2IdMap = new Name2IdMap;
  d._pId2AnimationMap = new Id2AnimationMap;
  for (uint32_t i = 0; i < _maxAnimationNum; ++i) {
    if (_ppAnimation[i] == nullptr) continue;
    auto* copy = new Animation;
    _ppAnimation[i]->clone(copy, &d);
    // Entered in slot order, each name replacing the one before.
    (*d._pName2IdMap)[copy->_pAnimDatabase->getAnimationName()] = i + 1;
    (*d._pId2AnimationMap)[i + 1] = copy;
    d._ppAnimation[i] = copy;
  }
  // Ids are slot numbers plus one: _id 3 finds d._ppAnimation[2], and id 0 finds nothing.
  const auto copyOf = [&](const Animation* a) -> Animation* {
    return a != nullptr && a->_id != 0 && a->_id <= d._maxAnimationNum ? d._ppAnimation[a->_id - 1] : nullptr;
  };
  d._pPlayingMap = new Id2AnimationMap;
  // A scene object that owns nothing (never built, or destroyed) has no playing set.
  if (_pPlayingMap != nullptr) {
    for (const auto& entry : *_pPlayingMap) {
      if (Animation* a = copyOf(entry.second)) (*d._pPlayingMap)[entry.first] = a;
    }
  }
  d._bBlendPerBone = _bBlendPerBone;
  d._createBlendRows(_blendRowNum, _blendEntryNum, _blendRateNum);
  for (uint16_t r = 0; r < _blendRowNum; ++r) {
    d._pBlendEntryCount[r] = _pBlendEntryCount[r];
    // Runs over the whole row, past its count, so an entry still being set is copied too.
    for (uint16_t e = 0; e < _blendEntryNum; ++e) {
      const BlendInfo& from = _ppBlendInfo[r][e];
      BlendInfo& to = d._ppBlendInfo[r][e];
      to._pAnimation = copyOf(from._pAnimation);
      to._frame = from._frame;
      to._rateOffset = from._rateOffset;
      std::copy(from._pBlendRate, from._pBlendRate + _blendRateNum, to._pBlendRate);
    }
  }
  d._pSkeletonFilter = _pSkeletonFilter;
}

// ---- BackgroundCloneUtil ----

SceneObject::BackgroundCloneUtil::BackgroundCloneUtil(const SceneObject* source, SceneObject* destination)
    : _pDestination(destination), _pSource(source) {}

SceneObject::BackgroundCloneUtil::~BackgroundCloneUtil() {
  // The job holds a raw pointer to this object, so it has to end before the members go.
  _waitJob();
  _pSource = nullptr;
  _pDestination = nullptr;
  _bFinished.store(false, std::memory_order_relaxed);
}

void SceneObject::BackgroundCloneUtil::_waitJob() {
  _ticket.wait([](const void* request) { return static_cast<const BackgroundCloneUtil*>(request)->isFinished(); },
               this);
}

void SceneObject::BackgroundCloneUtil::init(const SceneObject* source, SceneObject* destination) {
  // proc() reads both pointers on the worker, so they may change only after it has ended.
  _waitJob();
  _pSource = source;
  _pDestination = destination;
  _bFinished.store(false, std::memory_order_relaxed);
}

bool SceneObject::BackgroundCloneUtil::executeClone() {
  if (_sSystem::pThreadPool == nullptr || _pSource == nullptr || _pDestination == nullptr) return false;
  if (_ticket.bQueued && !isFinished()) return false;
  // Cleared before queueing: the worker may finish before queue() returns, and a later reset would
  // wipe out its result.
  _bFinished.store(false, std::memory_order_relaxed);
  return _ticket.queue(&_job, proc, this);
}

void SceneObject::BackgroundCloneUtil::proc(void* request, tavlo::WorkerThread*) {
  auto* self = static_cast<BackgroundCloneUtil*>(request);
  self->_pSource->clone(self->_pDestination);
  // Last: the owner touches the copy once it sees the flag.
  self->_bFinished.store(true, std::memory_order_release);
}

}  // namespace pelu
