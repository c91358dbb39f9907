// The visibility manager: arguments, the load-or-build decision, the table file and the sample
// point search. The build's measuring steps are in VisibleManager_build.cpp.
#include "game/course/VisibleManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/course/FileEx.h"
#include "game/course/PathWall.h"
#include "game/util/PathUtil.h"

using _sSerial::_sVector3d;

// Decides whether a visibility table can be loaded or must be built, converts it to and from its
// file image, and finds the sample point for a position. initialize sets the version word and
// path, then tableNeedsBuild either loads the table or has create queue the manager in createReq.
// A build collects ids per sample point in mapVisible; widenVisibleSets must run before
// createSortedIndexArray, which turns the widened sets into the lists that writeFile stores and
// loadFile brings back.
std::vector<cVisibleManager*> cVisibleManager::createReq;
bool cVisibleManager::sbSerialQueries = false;

namespace {

// The modification time in whole seconds; false when the status cannot be read.
bool modifiedAt(const std::string& path, int64_t* seconds) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  *seconds = static_cast<int64_t>(st.st_mtime);
  return true;
}

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters: F3 00
// 00 00 reads as 243.
uint32_t getU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

float getF32(const uint8_t* p) {
  const uint32_t bits = getU32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putF32(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  putU32(out, bits);
}

float distanceSq(const _sVector3d& a, float x, float y, float z) {
  const float dx = a.x - x, dy = a.y - y, dz = a.z - z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

cVisibleManager::sArgs::sArgs(const char* fileName, const char* checkFileName, const char* suffix, cPathUtil* path,
                              const std::vector<cPathUtil*>* sidePaths, _sSerial::_sSceneDatabase* database0,
                              _sSerial::_sSceneDatabase* database1, bool rebuild)
    : strFileName(fileName != nullptr ? fileName : ""),
      strCheckFileName(checkFileName != nullptr ? checkFileName : ""),
      strSuffix(suffix != nullptr ? suffix : ""),
      pPath(path),
      pDatabase0(database0),
      pDatabase1(database1),
      bRebuild(rebuild) {
  if (sidePaths != nullptr) {
    for (cPathUtil* p : *sidePaths) vpSidePath.push_back(p);
  }
}

cVisibleManager::~cVisibleManager() {
  // createReq holds plain pointers, so a manager destroyed in the middle of its build must leave
  // the queue first.
  _dequeue();
  delete pPathWall;
  pPathWall = nullptr;
}

void cVisibleManager::_dequeue() {
  createReq.erase(std::remove(createReq.begin(), createReq.end(), this), createReq.end());
}

void cVisibleManager::initialize(const sArgs& args, const std::vector<cOcclusionRender::Geometry>& geometries,
                                 const char* extension, uint32_t step, float near, float far, bool allFillTypes,
                                 bool rebuild) {
  if (args.pPath == nullptr || args.pDatabase0 == nullptr) return;
  // The version and the path must both be set before tableNeedsBuild, which loads from
  // strTablePath and compares against ulVersion.
  ulVersion = versionOf(step);
  strTablePath = args.strFileName + args.strSuffix + (extension != nullptr ? extension : "");
  if (geometries.size() >= kMAX_GEOMETRIES) {
    // Ids would alias and mark the wrong geometries: no table, the client draws them all.
    std::fprintf(stderr, "WARNING: visibility table %s: %zu geometries do not fit 16-bit ids; everything is drawn\n",
                 strTablePath.c_str(), geometries.size());
    return;
  }
  if (!tableNeedsBuild(args, rebuild)) return;
  create(geometries, args.pPath, args.vpSidePath, args.pDatabase0, args.pDatabase1, step, near, far, allFillTypes);
}

bool cVisibleManager::tableNeedsBuild(const sArgs& args, bool rebuild) {
  int64_t baseTime = 0;
  if (!modifiedAt(args.strFileName, &baseTime)) {
    // Without the base file nothing is ever built: a table is used when it loads.
    if (loadFile(strTablePath.c_str(), ulVersion)) ulCreatedNum = static_cast<uint32_t>(vPoint.size());
    return false;
  }
  int64_t tableTime = 0, checkTime = 0;
  const bool haveTable = modifiedAt(strTablePath, &tableTime);
  // Tested left to right, so the file is read only when no age or rebuild test has already called
  // for a build. For a table of time 1000, a source of time 1180 is accepted and one of 1181
  // forces a build. An unreadable check file forces nothing.
  const bool build = !haveTable || tableTime + kAGE_SLACK_SECONDS < baseTime || rebuild ||
                     (!args.strCheckFileName.empty() && modifiedAt(args.strCheckFileName, &checkTime) &&
                      tableTime + kAGE_SLACK_SECONDS < checkTime) ||
                     !loadFile(strTablePath.c_str(), ulVersion);
  // updated() takes a count equal to the number of points as finished, so a loaded table is not
  // measured again.
  if (!build) ulCreatedNum = static_cast<uint32_t>(vPoint.size());
  return build;
}

std::vector<_sVector3d> cVisibleManager::samplePath(const cPathUtil* path, uint32_t step) {
  std::vector<_sVector3d> points;
  const int64_t count = path != nullptr ? path->getCount() : 0;
  const int64_t stride = step != 0 ? step : 1;
  // The path's first and last points are left out: 10 points with step 4 give indices 1 and 5.
  // Fewer than three points give an empty list, and step 0 counts as 1.
  for (int64_t i = 1; i < count - 1; i += stride) points.push_back(path->getPoint(static_cast<int32_t>(i)));
  return points;
}

bool cVisibleManager::decodeTable(const uint8_t* data, size_t size, uint32_t version,
                                  std::vector<_sVector3d>* points, tSortedIndex* lists) {
  if (data == nullptr && size != 0) return false;
  size_t at = 0;
  auto left = [&] { return size - at; };
  if (left() < 8 || getU32(data) != version) return false;
  const uint32_t n = getU32(data + 4);
  at = 8;
  // Widened to 64 bits because the count comes from the file: 1073741824 points times 12 would
  // wrap to 0 in 32 bits, pass the test and lead to a huge allocation.
  if (static_cast<uint64_t>(n) * 12 > left()) return false;
  std::vector<_sVector3d> readPoints(n);
  for (uint32_t i = 0; i < n; ++i, at += 12) {
    readPoints[i] = {getF32(data + at), getF32(data + at + 4), getF32(data + at + 8)};
  }
  if (left() < 4) return false;
  const uint32_t m = getU32(data + at);
  at += 4;
  // Each record needs eight bytes at least.
  if (static_cast<uint64_t>(m) * 8 > left()) return false;
  tSortedIndex readLists;
  for (uint32_t r = 0; r < m; ++r) {
    if (left() < 8) return false;
    const uint32_t index = getU32(data + at);
    const uint32_t k = getU32(data + at + 4);
    at += 8;
    if (static_cast<uint64_t>(k) * 2 > left()) return false;
    std::vector<uint16_t> ids(k);
    for (uint32_t i = 0; i < k; ++i, at += 2) ids[i] = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
    readLists.emplace(index, std::move(ids));  // a repeated index keeps the first list
  }
  *points = std::move(readPoints);
  *lists = std::move(readLists);
  return true;
}

// The layout must match decodeTable field for field. Two points and one list of three ids take 8 +
// 24 + 4 + 8 + 6 = 50 bytes.
std::vector<uint8_t> cVisibleManager::encodeTable(uint32_t version, const std::vector<_sVector3d>& points,
                                                  const tSortedIndex& lists) {
  std::vector<uint8_t> out;
  putU32(out, version);
  putU32(out, static_cast<uint32_t>(points.size()));
  for (const _sVector3d& p : points) {
    putF32(out, p.x);
    putF32(out, p.y);
    putF32(out, p.z);
  }
  putU32(out, static_cast<uint32_t>(lists.size()));
  for (const auto& entry : lists) {
    putU32(out, entry.first);
    putU32(out, static_cast<uint32_t>(entry.second.size()));
    for (uint16_t id : entry.second) {
      out.push_back(static_cast<uint8_t>(id & 0xFF));
      out.push_back(static_cast<uint8_t>(id >> 8));
    }
  }
  return out;
}

bool cVisibleManager::loadFile(const char* path, uint32_t version) {
  cFileEx file;
  if (!file.open(path, "rb")) return false;
  std::vector<uint8_t> bytes;
  uint8_t buffer[16384];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.pFile)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  if (std::ferror(file.pFile)) return false;
  return decodeTable(bytes.data(), bytes.size(), version, &vPoint, &mapSortedIndex);
}

bool cVisibleManager::writeFile() const {
  cFileEx file;
  if (!file.open(strTablePath.c_str(), "wb")) return false;
  const std::vector<uint8_t> bytes = encodeTable(ulVersion, vPoint, mapSortedIndex);
  return std::fwrite(bytes.data(), 1, bytes.size(), file.pFile) == bytes.size();
}

// Finds the nearest point, then the nearer of its two neighbours, and returns the point where that
// segment starts, because a widened list covers a point and the next one. With points at x = 0,
// 10, 20, 30, x = 12 gives point 1 and x = 8 gives point 0. An empty table also gives 0, so the
// result alone does not prove that a point exists.
uint32_t cVisibleManager::searchPointNew(const _sVector3d& position) const {
  const uint32_t n = static_cast<uint32_t>(vPoint.size());
  if (n == 0) return 0;
  const float qy = position.y - 3.0f;
  uint32_t best = 0;
  bool found = false;
  float bestSq = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    // A point above the position (a road section overhead) is passed over.
    if (vPoint[i].y > position.y) continue;
    const float d = distanceSq(vPoint[i], position.x, qy, position.z);
    if (!found || d < bestSq) {
      best = i;
      bestSq = d;
      found = true;
    }
  }
  // The path is treated as a ring; adding n before subtracting 1 keeps the unsigned index from
  // wrapping below 0. With a single point both neighbours are that point.
  const uint32_t next = (best + 1) % n;
  const uint32_t prev = (best + n - 1) % n;
  if (distanceSq(vPoint[next], position.x, qy, position.z) > distanceSq(vPoint[prev], position.x, qy, position.z)) {
    return prev;
  }
  return best;
}

void cVisibleManager::widenVisibleSets() {
  const uint32_t n = static_cast<uint32_t>(vPoint.size());
  if (n == 0) return;
  // Copied before the loop, which widens point 0 first; read afterwards, it would hand the last
  // point the ids of point 1 too. Sets {1}, {2}, {3} become {1, 2}, {2, 3}, {3, 1}.
  const std::set<uint16_t> first = mapVisible[0];
  for (uint32_t i = 0; i + 1 < n; ++i) {
    // Going upwards, the next set is still unwidened when it is read, so ids move back by one
    // point only.
    const std::set<uint16_t> next = mapVisible[i + 1];
    mapVisible[i].insert(next.begin(), next.end());
  }
  mapVisible[n - 1].insert(first.begin(), first.end());
}

void cVisibleManager::createSortedIndexArray(const std::vector<cOcclusionRender::Geometry>& geometries, uint32_t i) {
  if (i >= vPoint.size()) return;
  const _sVector3d& p = vPoint[i];
  std::multimap<float, uint16_t> byKey;
  const auto found = mapVisible.find(i);
  if (found != mapVisible.end()) {
    for (uint16_t id : found->second) {
      if (id >= geometries.size()) continue;
      const cOcclusionRender::Geometry& g = geometries[id];
      const float w = g.fWeight > 0.0f ? g.fWeight : 1.0f;
      const float dx = g.vCenter.x - p.x, dz = g.vCenter.z - p.z;
      // The weight scales the squared distance and height is ignored: 10 units away at weight 1
      // has key 100, while 20 units away at weight 0.125 has key 50 and comes first.
      byKey.emplace((dx * dx + dz * dz) * w, id);  // equal keys stay in ascending id order
    }
  }
  std::vector<uint16_t>& list = mapSortedIndex[i];
  list.clear();
  for (const auto& entry : byKey) list.push_back(entry.second);
}
