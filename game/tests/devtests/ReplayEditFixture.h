// The replay-camera editor's test helpers: a ring path of N points and a ghost file whose cars
// run along it at a fixed pace, written field by field, and a course made from them without
// the course table's files.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "game/carsim/GhostResource.h"
#include "game/course/Course.h"
#include "game/playerdata/CourseDB.h"
#include "game/util/PathUtil.h"

namespace replayedit_test {

using Bytes = std::vector<uint8_t>;

constexpr float kRingRadius = 50.0f;

inline void put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
inline void putFloat(Bytes& b, size_t at, float f) {
  uint32_t v = 0;
  std::memcpy(&v, &f, 4);
  put32(b, at, v);
}

// The point at fractional index p of a ring of n points (the path's own points lie on it).
inline _sSerial::_sVector3d ringPoint(float p, int32_t n) {
  const float a = 6.2831853f * p / static_cast<float>(n);
  return {kRingRadius * std::cos(a), 0.0f, kRingRadius * std::sin(a)};
}

// A point path ('P') of the ring's n points.
inline Bytes ringPathFile(int32_t n) {
  Bytes b(32 + 16 * static_cast<size_t>(n), 0);
  std::memcpy(b.data(), "Path", 4);
  b[4] = 'P';
  put32(b, 8, static_cast<uint32_t>(16 * n));
  put32(b, 12, static_cast<uint32_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const _sSerial::_sVector3d p = ringPoint(static_cast<float>(i), n);
    const size_t o = 32 + 16 * static_cast<size_t>(i);
    putFloat(b, o, p.x);
    putFloat(b, o + 4, p.y);
    putFloat(b, o + 8, p.z);
  }
  return b;
}

inline std::unique_ptr<cPathUtil> ringPath(int32_t n) {
  auto path = std::make_unique<cPathUtil>();
  const Bytes bytes = ringPathFile(n);
  if (n > 0) path->loadFromMemory(bytes.data(), bytes.size());
  return path;
}

// A ghost file of the current form: frames x cars records; car c in frame f stands at ring
// index position(c, f) (wrapped onto the ring) at race time time(f).
inline Bytes ghostFile(uint32_t version, uint32_t courseWord, int32_t player, int32_t frames, int32_t cars,
                       int32_t ringPoints, const std::function<float(int32_t, int32_t)>& position,
                       const std::function<int32_t(int32_t)>& time) {
  Bytes b(2000 + 44 * static_cast<size_t>(frames) * static_cast<size_t>(cars), 0);
  put32(b, 0, version);
  put32(b, 4, static_cast<uint32_t>(player));
  put32(b, 8, courseWord);
  put32(b, 24, static_cast<uint32_t>(frames));
  put32(b, 28, static_cast<uint32_t>(cars));
  size_t o = 2000;
  for (int32_t f = 0; f < frames; ++f) {
    for (int32_t c = 0; c < cars; ++c, o += 44) {
      const _sSerial::_sVector3d p = ringPoint(position(c, f), ringPoints);
      put32(b, o, static_cast<uint32_t>(time(f)));
      putFloat(b, o + 4, p.x);
      putFloat(b, o + 8, p.y);
      putFloat(b, o + 12, p.z);
      putFloat(b, o + 28, 1.0f);  // the quaternion's w
    }
  }
  return b;
}

inline std::unique_ptr<cGhostResource> loadGhost(const Bytes& bytes) {
  auto ghost = std::make_unique<cGhostResource>();
  if (!ghost->loadFromMemory(bytes.data(), bytes.size())) return nullptr;
  return ghost;
}

// A course of the ring without the course table's files: the record (number, type) and the
// course word set by hand; the course owns the path.
struct RingCourse {
  cCourseData data;
  cCourse course;
  RingCourse(int32_t points, int32_t number, uint32_t courseWord, int32_t type = 0) {
    data.slNumber = number;
    data.slCourseType = type;
    course.pData = &data;
    course.ulID = courseWord;
    course.pCenterPath = ringPath(points).release();
  }
};

}  // namespace replayedit_test
