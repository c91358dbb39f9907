// The scene and period selectors of the replays.
#include "game/carsim/GhostSelector.h"

#include <algorithm>
#include <cstring>

#include "engine/math/zirn_random_core.h"

// ---- cGhostSelector -------------------------------------------------------------------------

cGhostSelector::~cGhostSelector() { cGhostSelector::terminate(); }

void cGhostSelector::initialize(cGhostResource* resource, long totalTime, long sceneTime) {
  _pResource = resource;
  _pHandle = nullptr;
  _nTotalTime = static_cast<int32_t>(totalTime);
  _nSceneTime = static_cast<int32_t>(sceneTime);
  _nState = kSTATE_NONE;
  _nSceneNum = 0;
  _pSceneTime.reset();
}

void cGhostSelector::freeScenes() {
  _pSceneTime.reset();
  _nSceneNum = 0;
}

void cGhostSelector::terminate() {
  if (_pHandle != nullptr) {
    cGhostResource::endAnalysis(_pHandle);
    _pHandle = nullptr;
  }
  _pResource = nullptr;
  freeScenes();
}

unsigned long cGhostSelector::analyze() {
  const int32_t entry = _nState;
  switch (_nState) {
    case kSTATE_NONE:
      if (_pResource != nullptr && _pHandle == nullptr) {
        _pHandle = _pResource->beginAnalysis();
        _nState = kSTATE_ANALYSING;
      } else {
        _nState = kSTATE_FAILED;
      }
      break;
    case kSTATE_ANALYSING: {
      const bool done = _pResource == nullptr || _pResource->continueAnalysis(_pHandle);
      if (done) _nState = kSTATE_ANALYSED;
      break;
    }
    case kSTATE_ANALYSED:
      selectScene();
      cGhostResource::endAnalysis(_pHandle);
      _pHandle = nullptr;
      _nState = kSTATE_SELECTED;
      return kSTATE_SELECTED;
    default:
      break;
  }
  return static_cast<unsigned long>(entry);
}

void cGhostSelector::selectScene() {
  if (_pHandle == nullptr) return;
  freeScenes();
  // A scene of no length divides nothing into scenes.
  if (_nSceneTime <= 0 || _nTotalTime <= 0) return;
  const int32_t scenes = _nTotalTime / (2 * _nSceneTime);
  if (scenes <= 0) return;
  const cGhostResource::sPassage* passages = _pHandle->pPassage.get();
  const int32_t count = std::min(_pHandle->nPassage, _pHandle->nPassageMax);
  int32_t first = -1;
  int32_t valid = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (passages[i].slTime > 0 && passages[i].slPoint > 0) {
      if (first < 0) first = i;
      ++valid;
    }
  }
  if (valid == 0) return;
  const int32_t end = first + valid;  // one past the last passage taken
  _nSceneNum = scenes;
  _pSceneTime = std::make_unique<int32_t[]>(static_cast<size_t>(scenes));
  const int32_t firstTime = passages[first].slTime;
  const int32_t step = (passages[end - 1].slTime - firstTime) / scenes;
  int32_t scan = first;
  for (int32_t l = 0; l < scenes; ++l) {
    const int32_t lo = firstTime + l * step + step / 2 - step / 4;
    const int32_t hi = lo + step / 2;
    int32_t m = scan;
    while (m < end && passages[m].slTime < lo) ++m;
    // The walk never runs past the last passage taken.
    if (m >= end) m = end - 1;
    int32_t e = m + 1;
    while (e < end && passages[e].slTime <= hi) ++e;
    scan = e;
    int32_t pick = m;
    if (e - m > 1) pick = m + static_cast<int32_t>((_sRandom::getRandMT_U32() & 0x7FFFu) % static_cast<uint32_t>(e - m));
    _pSceneTime[static_cast<size_t>(l)] = passages[pick].slTime - _nSceneTime / 2;
  }
  for (int32_t l = 1; l < scenes; ++l) {
    if (_pSceneTime[static_cast<size_t>(l)] <= _pSceneTime[static_cast<size_t>(l - 1)]) {
      freeScenes();
      return;
    }
  }
}

long cGhostSelector::hookRaceTime(long time) {
  if (_pSceneTime == nullptr || _nNextScene >= _nSceneNum) return time;
  if (time - static_cast<long>(_nLastJump) <= static_cast<long>(_nSceneTime)) return time;
  _nLastJump = _pSceneTime[static_cast<size_t>(_nNextScene++)];
  return _nLastJump;
}

bool cGhostSelector::isEndRaceTime(long time) const {
  if (_pSceneTime != nullptr && _nSceneNum > 0) {
    return time >= static_cast<long>(_nSceneTime) + _pSceneTime[static_cast<size_t>(_nSceneNum - 1)];
  }
  return time >= _nTotalTime;
}

// ---- cGhostPeriodSelector -------------------------------------------------------------------

cGhostPeriodSelector::~cGhostPeriodSelector() { cGhostPeriodSelector::terminate(); }

void cGhostPeriodSelector::initialize(cGhostResource* resource, long totalTime, long sceneTime) {
  (void)resource;
  (void)totalTime;
  (void)sceneTime;
}

void cGhostPeriodSelector::initialize(cGhostResource* resource, const std::vector<sPeriod>& periods) {
  _pResource = resource;
  _pHandle = nullptr;
  _nSceneTime = 0;
  uint32_t total = 0;
  for (const sPeriod& p : periods) total += p.ulLength;
  _nTotalTime = static_cast<int32_t>(total);
  _nState = kSTATE_NONE;
  _nSceneNum = 0;
  _pSceneTime.reset();
  _vPeriod = periods;
  std::stable_sort(_vPeriod.begin(), _vPeriod.end(), sortWithBeginTime);
}

void cGhostPeriodSelector::terminate() {
  cGhostSelector::terminate();
  _vPeriod.clear();
}

unsigned long cGhostPeriodSelector::analyze() {
  _nLastJump = _vPeriod.empty() ? 0 : static_cast<int32_t>(_vPeriod.front().ulBegin);
  _nNextScene = 0;
  _nState = kSTATE_SELECTED;
  return kSTATE_SELECTED;
}

long cGhostPeriodSelector::hookRaceTime(long time) {
  if (_vPeriod.empty() || _nNextScene < 0 || static_cast<size_t>(_nNextScene) >= _vPeriod.size()) return time;
  const uint32_t now = static_cast<uint32_t>(time);
  if (now < _vPeriod.front().ulBegin) {
    _nNextScene = 0;
    return static_cast<int32_t>(_vPeriod.front().ulBegin);
  }
  const sPeriod& current = _vPeriod[static_cast<size_t>(_nNextScene)];
  if (now - current.ulBegin > current.ulLength) {
    ++_nNextScene;
    if (static_cast<size_t>(_nNextScene) < _vPeriod.size()) {
      return static_cast<int32_t>(_vPeriod[static_cast<size_t>(_nNextScene)].ulBegin);
    }
  }
  return time;
}

bool cGhostPeriodSelector::isEndRaceTime(long time) const {
  if (!_vPeriod.empty()) {
    const sPeriod& last = _vPeriod.back();
    return static_cast<uint32_t>(time) >= last.ulBegin + last.ulLength;
  }
  return time >= _nTotalTime;
}
