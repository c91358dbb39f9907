// The course collision: loading the road and the side paths, the road direction, and the two
// queries.
#include "game/course/CourseCollision.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "files/Manifest.h"
#include "game/course/RoadCollision.h"
#include "game/util/PathUtil.h"
#include "platform/RegularFile.h"

namespace {

cVector toVector(const _sSerial::_sVector3d& v) { return {v.x, v.y, v.z}; }

float squaredDistance(const _sSerial::_sVector3d& a, const cVector& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// The whole file, or false (nothing kept, *why saying what failed) when it cannot be opened,
// measured or read.
bool readWhole(const char* path, std::unique_ptr<uint8_t[]>& buffer, size_t& size, std::string& why) {
  // The road's offsets and counts are 32-bit: a longer file is no road file.
  uint64_t length = 0;
  errno = 0;
  FILE* f = zuvo::openRegularFile(path, "road file", zuvo::kLargestWholeRead, &length, zuvo::MissingFile::kQuiet);
  if (f == nullptr) {
    // An open that failed sets errno; a file refused after its open (a folder, a device, too
    // long) leaves it clear, and the opener has said why.
    why = errno != 0 ? std::string("it cannot be opened (") + std::strerror(errno) + ")" : "it is no regular file of a road's size";
    return false;
  }
  bool ok = length > 0;
  if (!ok) why = "it is empty";
  if (ok) {
    buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(length)]);
    size = static_cast<size_t>(length);
    ok = buffer != nullptr && std::fread(buffer.get(), 1, size, f) == size;
    if (!ok) why = buffer == nullptr ? "there is no memory for it" : "it cannot be read to its end";
  }
  std::fclose(f);
  if (!ok) {
    buffer.reset();
    size = 0;
  }
  return ok;
}

}  // namespace

cCourseCollision::cCourseCollision() : ulRoadBufferSize(0), pSidePath{nullptr, nullptr}, bSidePath(false) {}

cCourseCollision::~cCourseCollision() {
  cColliCleanup();
  delete pSidePath[1];
  pSidePath[1] = nullptr;
  delete pSidePath[0];
  pSidePath[0] = nullptr;
  releaseBuffer();
}

void cCourseCollision::releaseBuffer() {
  // The module must never be left on a buffer that is about to go.
  if (cIsCurrentRoad(pRoadBuffer.get())) cClearCurrentRoad();
  pRoadBuffer.reset();
  ulRoadBufferSize = 0;
}

void cCourseCollision::releaseSidePaths() {
  for (cPathUtil*& path : pSidePath) {
    delete path;
    path = nullptr;
  }
  bSidePath = false;
}

bool cCourseCollision::load(const char* file, const char* sidePathL, const char* sidePathR, std::string* why) {
  releaseBuffer();
  bool taken = false;
  std::string reason;
  // A file the data tree's list holds otherwise than it was written is refused as a cut one.
  bool read = readWhole(file, pRoadBuffer, ulRoadBufferSize, reason);
  if (read && !gorlan::Manifest::check(file, pRoadBuffer.get(), ulRoadBufferSize, &reason)) {
    pRoadBuffer.reset();
    ulRoadBufferSize = 0;
    read = false;
  }
  if (!read) {
    if (why != nullptr) {
      *why = reason;
    } else {
      std::fprintf(stderr, "ERROR: road collision file %s cannot be read: %s; the road is empty\n",
                   file != nullptr ? file : "(none)", reason.c_str());
    }
    cClearCurrentRoad();
  } else {
    // A refused file leaves an empty current road and says why (to the caller, when asked).
    taken = cSetCurrentRoad(pRoadBuffer.get(), ulRoadBufferSize, why) == 1;
  }

  if (sidePathL == nullptr || sidePathR == nullptr || sidePathL[0] == '\0' || sidePathR[0] == '\0') return taken;
  releaseSidePaths();
  pSidePath[0] = new cPathUtil;
  pSidePath[1] = new cPathUtil;
  // The side paths only mark the guard rails of a wall hit: without them the walls still hold.
  std::string sideWhy;
  const char* failed = !pSidePath[0]->load(sidePathL, &sideWhy) ? sidePathL : !pSidePath[1]->load(sidePathR, &sideWhy) ? sidePathR : nullptr;
  if (failed == nullptr) {
    bSidePath = true;
  } else {
    std::fprintf(stderr, "WARNING: side path %s cannot be read: %s; the walls have no guard-rail marks\n", failed,
                 sideWhy.c_str());
    releaseSidePaths();
  }
  return taken;
}

void cCourseCollision::setRoadDirection(long direction) {
  switch (direction) {
    case 0:
      _wallChkData = kROAD_DIRECTION_FORWARD;
      break;
    case 1:
      _wallChkData = kROAD_DIRECTION_BACKWARD;
      break;
    default:
      _wallChkData = kROAD_DIRECTION_NONE;
      break;
  }
}

bool cCourseCollision::attach() {
  if (pRoadBuffer == nullptr) return false;
  return cSetCurrentRoad(pRoadBuffer.get(), ulRoadBufferSize) == 1;
}

cPathUtil* cCourseCollision::getPath(unsigned long n) const { return n < kSidePaths ? pSidePath[n] : nullptr; }

bool cCourseCollision::check(cCrsColliResult& result, const _sSerial::_sVector3d& position) const {
  result.v3Position = toVector(position);
  result.v3PrevPosition = result.v3Position;
  result.bHit = cGetRoadOnly(result) == 1;
  return result.bHit;
}

bool cCourseCollision::checkWall(cCrsColliResult& result, const _sSerial::_sVector3d& position,
                                 const _sSerial::_sVector3d& previous) const {
  result.v3Position = toVector(position);
  result.v3PrevPosition = toVector(previous);
  result.bSideMark = false;
  if (cGetRoadCollision(result) != 1) {
    result.bHit = false;
    return false;
  }
  result.bHit = true;
  if ((result.ulAttribute & kROAD_WALL) == 0 || !bSidePath) return true;

  // The side path whose nearest point lies nearer the crossing; the right one on a tie.
  const _sSerial::_sVector3d p{result.v3Point.x, result.v3Point.y, result.v3Point.z};
  const int32_t hint = static_cast<int32_t>(result.fSidePathIndex);
  float index[kSidePaths];
  float distance[kSidePaths];
  for (int32_t side = 0; side < kSidePaths; ++side) {
    index[side] = pSidePath[side]->searchPointEx(p, hint);
    const _sSerial::_sVector3d q = pSidePath[side]->getPointEx(index[side]);
    distance[side] = squaredDistance(q, result.v3Point);
  }
  const int32_t side = distance[0] < distance[1] ? 0 : 1;
  const cPathUtil& path = *pSidePath[side];
  const float i = index[side];
  const int32_t u0 = static_cast<int32_t>(path.getU(static_cast<int32_t>(i)));
  const int32_t u1 = static_cast<int32_t>(path.getU(static_cast<int32_t>(i + 1.0f)));
  if (u0 == 1 && u1 == 1) result.bSideMark = true;
  result.fSidePathIndex = i;
  return true;
}
