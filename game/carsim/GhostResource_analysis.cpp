// cGhostResource: what a replay looks for in a ready ghost (the race start and end as recorded,
// the first move, the own car's corner passages, found a step at a time) and the replay stock
// of ghost files in the temporary directory.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/TempDirectory.h"
#include "game/carsim/GhostResource.h"
#include "game/playerdata/CourseDB.h"

using _sSerial::_sVector3d;

namespace {

constexpr uint32_t kDirectionMask = 0xF0000000u;
constexpr int32_t kStockFiles = 8;
constexpr int32_t kEventGhostsKept = 4;
constexpr const char* kEventPrefix = "9_";
constexpr float kMoveDistance = 0.01f;

bool racing(const cGhostResource::RECORD* r) { return (r->ulFlags & cGhostResource::kFLAG_RACING) != 0; }

}  // namespace

// ---- searches -------------------------------------------------------------------------------

long cGhostResource::searchStartRaceTime() const {
  if (_nState != kSTATE_READY || _nFrame < 2 || record(slPlayerIndex, 0) == nullptr) return 0;
  for (long f = 1; f < _nFrame; ++f) {
    if (!racing(record(slPlayerIndex, f - 1)) && racing(record(slPlayerIndex, f))) return record(slPlayerIndex, f)->slTime;
  }
  return 0;
}

long cGhostResource::searchEndRaceTime() const {
  if (_nState != kSTATE_READY || _nFrame < 1 || record(slPlayerIndex, 0) == nullptr) return 0;
  for (long f = 1; f < _nFrame; ++f) {
    if (racing(record(slPlayerIndex, f - 1)) && !racing(record(slPlayerIndex, f))) return record(slPlayerIndex, f)->slTime;
  }
  return _pRecord[static_cast<size_t>(_nFrame) * static_cast<size_t>(_nCar) - 1].slTime;
}

void cGhostResource::searchStartEndRaceTime(long& start, long& end) const {
  start = 0;
  end = _pRecord != nullptr && _nFrame > 0 && _nCar > 0
            ? _pRecord[static_cast<size_t>(_nFrame) * static_cast<size_t>(_nCar) - 1].slTime
            : 0;
  if (_nState != kSTATE_READY || _nFrame < 2 || record(slPlayerIndex, 0) == nullptr) return;
  for (long f = 1; f < _nFrame; ++f) {
    const bool before = racing(record(slPlayerIndex, f - 1));
    const bool now = racing(record(slPlayerIndex, f));
    if (!before && now) start = record(slPlayerIndex, f)->slTime;
    if (before && !now) end = record(slPlayerIndex, f)->slTime;
  }
}

long cGhostResource::searchFirstMoveTime() const {
  if (_nState != kSTATE_READY || _nFrame < 2 || record(slPlayerIndex, 0) == nullptr) return 0;
  for (long f = 1; f < _nFrame; ++f) {
    const _sVector3d& a = record(slPlayerIndex, f - 1)->v3Pos;
    const _sVector3d& b = record(slPlayerIndex, f)->v3Pos;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > kMoveDistance) return record(slPlayerIndex, f)->slTime;
  }
  return 0;
}

// ---- the corner analysis --------------------------------------------------------------------

cGhostResource::cAnalysisHandle* cGhostResource::beginAnalysis() const {
  if (_pRecord == nullptr || _nState != kSTATE_READY || _nFrame < 1) return nullptr;
  const RECORD* start = record(slPlayerIndex, 0);
  const cCourseDB* table = cCourseDB::_pInstance;
  const cCourseData* course = table != nullptr ? table->getCourse(static_cast<int32_t>(ulCourseID & 0xFFu)) : nullptr;
  if (start == nullptr || course == nullptr) return nullptr;
  auto* handle = new cAnalysisHandle;
  if (!handle->load(course->szCenterPath) || !handle->corners.load(course->szCornerSegment) ||
      handle->getCount() < 1) {
    endAnalysis(handle);
    return nullptr;
  }
  handle->nPassageMax = handle->corners.getCount();
  handle->pPassage = std::make_unique<sPassage[]>(static_cast<size_t>(std::max(handle->nPassageMax, 1)));
  const int32_t corners = handle->corners.getCount();
  int32_t p0 = 0;
  handle->nCorner = -1;
  if ((ulCourseID & kDirectionMask) == 0) {
    p0 = handle->searchPoint(start->v3Pos, 0, 1);
    handle->nDirection = 1;
    for (int32_t c = 0; c < corners; ++c) {
      if (handle->corners.getCorner(c)->ssApex > p0) {
        handle->nCorner = c;
        break;
      }
    }
  } else {
    p0 = handle->searchPoint(start->v3Pos, handle->getCount() - 1, -1);
    handle->nDirection = -1;
    for (int32_t c = corners - 1; c >= 0; --c) {
      if (handle->corners.getCorner(c)->ssApex < p0) {
        handle->nCorner = c;
        break;
      }
    }
  }
  handle->nLastPoint = p0;
  if (handle->nCorner < 0) {
    endAnalysis(handle);
    return nullptr;
  }
  handle->nPassage = 0;
  handle->nFrame = 1;
  return handle;
}

bool cGhostResource::continueAnalysis(cAnalysisHandle* handle) const {
  if (handle == nullptr || handle->nFrame >= _nFrame || record(slPlayerIndex, 0) == nullptr) return true;
  const int32_t corners = handle->corners.getCount();
  int32_t prev = handle->nLastPoint - handle->nDirection;
  for (; handle->nFrame < _nFrame; ++handle->nFrame) {
    const RECORD* r = record(slPlayerIndex, handle->nFrame);
    const int32_t p = handle->searchPoint(r->v3Pos, prev, handle->nDirection);
    if (p == prev) continue;
    const int32_t lo = std::min(prev, p);
    const int32_t hi = std::max(prev, p);
    const int32_t c = handle->corners.getCorner(handle->nCorner)->ssApex;
    if (lo < c && c <= hi) {
      if (handle->nPassage < handle->nPassageMax) handle->pPassage[static_cast<size_t>(handle->nPassage++)] = {r->slTime, p};
      handle->nCorner += handle->nDirection;
      handle->nLastPoint = p;
      return handle->nCorner < 0 || handle->nCorner >= corners;
    }
    prev = p;
  }
  return true;
}

void cGhostResource::endAnalysis(cAnalysisHandle* handle) {
  if (handle == nullptr) return;
  handle->unload();
  handle->pPassage.reset();
  delete handle;
}

// ---- replay stock ---------------------------------------------------------------------------

const char* cGhostResource::getReplayStockFile(long n) { return getReplayStock(n); }

const char* cGhostResource::getReplayStock(long n) {
  if (n >= kStockFiles) n = 0;
  cGameSession* session = cGameSession::_pInstance;
  if (session != nullptr && session->szTempGhostPath[0] != '\0') {
    const std::string previous(session->szTempGhostPath, strnlen(session->szTempGhostPath, sizeof session->szTempGhostPath));
    ::unlink(previous.c_str());
  }
  const std::string& folder = cTempDirectory::get();
  std::vector<std::string> stock;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const size_t length = std::strlen(entry->d_name);
      if (length < 4 || std::strcmp(entry->d_name + length - 4, ".gst") != 0) continue;
      std::string path = folder + entry->d_name;
      // A name that does not fit the path buffer could not be handed out whole.
      if (path.size() >= kNameSize) continue;
      stock.push_back(std::move(path));
    }
    ::closedir(dir);
  }
  if (stock.empty()) return nullptr;
  std::sort(stock.begin(), stock.end(), std::greater<std::string>());

  cEventManager* events = cEventManager::_pInstance;
  const bool noEvent = events == nullptr || events->checkEventEntriable() == cEventManager::kENTRY_NONE;
  const std::string eventPrefix = folder + kEventPrefix;
  int32_t eventGhosts = 0;
  for (size_t i = stock.size(); i-- > 0;) {
    if (stock[i].compare(0, eventPrefix.size(), eventPrefix) != 0) continue;
    ++eventGhosts;
    if (noEvent || eventGhosts > kEventGhostsKept) {
      ::unlink(stock[i].c_str());
      stock.erase(stock.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  bool found = false;
  for (size_t i = 0; i < stock.size(); ++i) {
    if (n >= 0 && i == static_cast<size_t>(n)) {
      std::memset(szReplayDataPath, 0, sizeof szReplayDataPath);
      std::memcpy(szReplayDataPath, stock[i].data(), stock[i].size());
      found = true;
    }
    if (i >= static_cast<size_t>(kStockFiles)) ::unlink(stock[i].c_str());
  }
  return found ? szReplayDataPath : nullptr;
}
