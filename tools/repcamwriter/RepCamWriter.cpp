#include "tools/repcamwriter/RepCamWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"

namespace repcamwriter {

using Vec = _sSerial::_sVector3d;

const std::vector<std::string>& useNames() {
  static const std::vector<std::string> names = {"replay_cam", "ending_cam", "goal_cam", "ss_cam", "select_cam"};
  return names;
}

LibRepCam::sFrame* makeKey(const KeySpec& spec) {
  auto* k = static_cast<LibRepCam::sFrame*>(LibRepCam::sFrame::getClassObject()->_create());
  if (k == nullptr) return nullptr;
  k->fTime = spec.fTime;
  k->v3Pos = spec.v3Pos;
  k->v3Target = spec.v3Target;
  k->v3Up = spec.v3Up;
  k->fFovY = spec.fFovY;
  k->fTrace = spec.fTrace;
  k->fNear = spec.fNear;
  return k;
}

LibRepCam::cCam* makeTrack(const char* name, float begin, float length, uint32_t flags,
                           const std::vector<KeySpec>& keys) {
  auto* c = static_cast<LibRepCam::cCam*>(LibRepCam::cCam::getClassObject()->_create());
  if (c == nullptr) return nullptr;
  c->_name.set(name);
  c->_fBegin = begin;
  c->_fLength = length;
  c->_ulFlags = flags;
  for (const KeySpec& spec : keys) c->addKey(makeKey(spec));
  // The evaluated frame starts as the first key, as a loaded track's does.
  if (c->getKeyCount() > 0 && c->_pCurrentFrame != nullptr) *c->_pCurrentFrame = *c->getKey(0);
  return c;
}

namespace {

Vec at(const std::vector<coursewriter::PathPoint>& center, float index) {
  const int32_t n = static_cast<int32_t>(center.size());
  int32_t i = static_cast<int32_t>(index);
  const float f = index - static_cast<float>(i);
  i %= n;
  const coursewriter::PathPoint& a = center[static_cast<size_t>(i)];
  const coursewriter::PathPoint& b = center[static_cast<size_t>((i + 1) % n)];
  return Vec{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

// Keys at times 0, 1/3, 2/3 and 1 of the window, the camera 6 m above the path and swinging
// from one side to the other, looking at the path point of its time.
std::vector<KeySpec> windowKeys(const std::vector<coursewriter::PathPoint>& center, float begin, float length,
                                bool reverse, bool portrait) {
  std::vector<KeySpec> keys;
  for (int k = 0; k < 4; ++k) {
    const float t = static_cast<float>(k) / 3.0f;
    const float e = reverse ? 1.0f - t : t;
    const Vec p = at(center, begin + e * length);
    const float side = (k % 2 == 0 ? 8.0f : -8.0f);
    const Vec eye{p.x + side, p.y + 6.0f, p.z + side * 0.5f};
    keys.push_back({t, eye, p, Vec{eye.x, eye.y + 1.0f, eye.z}, portrait ? 0.6f : 0.75f + 0.05f * static_cast<float>(k),
                    0.25f, 0.5f});
  }
  return keys;
}

// A photo camera standing still beside the path point where its section begins, looking at
// it: three keys (times 0, 1/2, 1) of the same view, so that the camera shows that point
// wherever along its window it is evaluated. The eye stands ahead of the point, so that the
// car comes toward it.
std::vector<KeySpec> photoKeys(const std::vector<coursewriter::PathPoint>& center, float begin, bool reverse,
                               bool portrait) {
  const Vec p = at(center, begin);
  const Vec q = at(center, begin + (reverse ? -6.0f : 6.0f) + static_cast<float>(center.size()));
  const Vec ahead{q.x - p.x, 0.0f, q.z - p.z};
  const float len = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
  const Vec f = len > 0.0f ? Vec{ahead.x / len, 0.0f, ahead.z / len} : Vec{0.0f, 0.0f, 1.0f};
  const Vec side{f.z, 0.0f, -f.x};
  const float across = portrait ? 6.0f : 9.0f;
  const Vec eye{p.x + f.x * 10.0f + side.x * across, p.y + 2.5f, p.z + f.z * 10.0f + side.z * across};
  const Vec target{p.x, p.y + 0.5f, p.z};
  std::vector<KeySpec> keys;
  for (float t : {0.0f, 0.5f, 1.0f}) {
    keys.push_back({t, eye, target, Vec{eye.x, eye.y + 1.0f, eye.z}, portrait ? 0.9f : 0.6f, 0.0f, 0.5f});
  }
  return keys;
}

}  // namespace

LibRepCam::cExecutor* makeSet(const std::vector<coursewriter::PathPoint>& center, const std::string& use,
                              bool reverse) {
  if (center.size() < 8) return nullptr;
  auto* set = static_cast<LibRepCam::cExecutor*>(LibRepCam::cExecutor::getClassObject()->_create());
  if (set == nullptr) return nullptr;
  const float n = static_cast<float>(center.size());
  if (use == "ss_cam") {
    // The photo cameras: four quarters of the path, landscape and portrait in turn, the second
    // of each kind with its own near distance.
    const float length = n / 4.0f;
    const char* names[4] = {"photo_landscape_0", "photo_portrait_0", "photo_landscape_1", "photo_portrait_1"};
    for (int i = 0; i < 4; ++i) {
      const bool portrait = (i % 2) != 0;
      const uint32_t flags = (portrait ? LibRepCam::cCam::kFLAG_VERTICAL : 0u) |
                             (i >= 2 ? LibRepCam::cCam::kFLAG_FIX_NEAR : 0u);
      const float begin = length * static_cast<float>(i);
      set->addCamera(makeTrack(names[i], begin, length, flags, photoKeys(center, begin, reverse, portrait)));
    }
    return set;
  }
  // Four stretches, each a little longer than a quarter so that neighbours overlap; the last
  // wraps past the end of the path.
  const int tracks = 4;
  const float step = n / static_cast<float>(tracks);
  for (int i = 0; i < tracks; ++i) {
    const float begin = step * static_cast<float>(i) + (use == "ending_cam" ? step * 0.5f : 0.0f);
    const float length = step * 1.125f;
    const std::string name = use + "_" + std::to_string(i);
    const uint32_t flags = (i % 2 == 0) ? LibRepCam::cCam::kFLAG_FIX_NEAR : 0u;
    set->addCamera(makeTrack(name.c_str(), std::min(begin, n - 1.0f), length, flags,
                             windowKeys(center, begin, length, reverse, false)));
  }
  return set;
}

Bytes setBytes(LibRepCam::cExecutor* set) {
  if (set == nullptr) return {};
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::Serializer writer;
  if (!writer.serialize(set, "set.kbo", "set", &sink)) return {};
  return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

std::string setFile(const std::string& courseKey, const std::string& centerPath, bool reverse, const std::string& use) {
  char out[LibRepCam::cExecutor::kPathSize];
  LibRepCam::cExecutor::createFileName(courseKey.c_str(), centerPath.c_str(), reverse, use.c_str(), out);
  const std::string path = out;
  const std::string data = "./data/";
  return path.compare(0, data.size(), data) == 0 ? path.substr(data.size()) : std::string();
}

bool writeCourseSets(const std::string& dataDir, const std::string& courseKey, const std::string& centerPath,
                     const std::vector<coursewriter::PathPoint>& center) {
  namespace fs = std::filesystem;
  kormelin::System::initializeSystem(0, nullptr);
  bool ok = true;
  for (const std::string& use : useNames()) {
    for (bool reverse : {false, true}) {
      const std::string name = setFile(courseKey, centerPath, reverse, use);
      LibRepCam::cExecutor* set = name.empty() ? nullptr : makeSet(center, use, reverse);
      const Bytes bytes = setBytes(set);
      if (set != nullptr) set->unlink();
      if (bytes.empty()) {
        ok = false;
        continue;
      }
      const fs::path path = fs::path(dataDir) / name;
      std::error_code ec;
      fs::create_directories(path.parent_path(), ec);
      const fs::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
      FILE* f = std::fopen(temp.c_str(), "wb");
      if (f == nullptr) {
        ok = false;
        continue;
      }
      const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
      if (std::fclose(f) != 0 || !whole) ok = false;
      fs::rename(temp, path, ec);
      if (ec) ok = false;
    }
  }
  kormelin::System::terminateSystem();
  return ok;
}

}  // namespace repcamwriter
