// Helpers of the ghost tests: ghost files composed byte by byte from the header tables (so the
// reader is not checked against its own writer), car states posed by yaw, a car table holding
// the suspension values the replay reads, and a private data tree with the data tree's circuit
// as course 0 ("Ringwood") for the analysis, the ghost car and the path cars.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/carmodel/CarState.h"
#include "game/carsim/GhostResource.h"
#include "game/course/Course.h"
#include "game/course/RoadCollision.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/tests/playerdata/DatabaseFixture.h"
#include "game/util/LittleEndian.h"
#include "tools/coursewriter/RoadWriter.h"

namespace ghost_test {

using Bytes = std::vector<uint8_t>;
using _sSerial::_sVector3d;

inline void put32(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  le::put32(b.data() + at, v);
}
inline void putF(Bytes& b, size_t at, float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, 4);
  put32(b, at, bits);
}

// One record's 44 bytes, from the record table.
struct Rec {
  int32_t time = 0;
  float pos[3] = {0, 0, 0};
  float q[4] = {0, 0, 0, 1};
  int8_t stroke[4] = {0, 0, 0, 0};
  int8_t steer = 0, accel = 0, brake = 0;
  uint32_t flags = 0;
};
inline void appendRecord(Bytes& b, const Rec& r) {
  const size_t at = b.size();
  b.resize(at + 44, 0);
  put32(b, at, static_cast<uint32_t>(r.time));
  for (int i = 0; i < 3; ++i) putF(b, at + 4 + 4 * static_cast<size_t>(i), r.pos[i]);
  for (int i = 0; i < 4; ++i) putF(b, at + 16 + 4 * static_cast<size_t>(i), r.q[i]);
  for (int i = 0; i < 4; ++i) b[at + 32 + static_cast<size_t>(i)] = static_cast<uint8_t>(r.stroke[i]);
  b[at + 36] = static_cast<uint8_t>(r.steer);
  b[at + 37] = static_cast<uint8_t>(r.accel);
  b[at + 38] = static_cast<uint8_t>(r.brake);
  put32(b, at + 40, r.flags);
}

// A current-form header (2000 bytes) with the given counts; the PLAYERINFO blocks hold a name
// at 80 and a car id at 168 so that a reader that misplaces them is seen.
inline Bytes currentHeader(uint32_t version, int32_t frames, int32_t cars, uint32_t course = 0, int32_t player = 0) {
  Bytes b(2000, 0);
  put32(b, 0, version);
  put32(b, 4, static_cast<uint32_t>(player));
  put32(b, 8, course);
  put32(b, 12, 0x0203);
  b[20] = 5;  // music
  b[21] = 0xAA;
  put32(b, 24, static_cast<uint32_t>(frames));
  put32(b, 28, static_cast<uint32_t>(cars));
  std::memcpy(b.data() + 32 + 80, "First", 5);
  le::put16(b.data() + 32 + 168, 0x0102);
  std::memcpy(b.data() + 1016 + 80, "Second", 6);
  le::put16(b.data() + 1016 + 168, 0x0203);
  return b;
}

// A ghost of one car moving along +z: frame f at time f x 16 ms (or the given times) and z = f.
inline Bytes straightGhost(int32_t frames, int32_t cars = 1, uint32_t flags = 0) {
  Bytes b = currentHeader(cGhostResource::kVersion, frames, cars);
  for (int32_t f = 0; f < frames; ++f) {
    for (int32_t c = 0; c < cars; ++c) {
      Rec r;
      r.time = f * 16;
      r.pos[0] = static_cast<float>(c) * 5.0f;
      r.pos[2] = static_cast<float>(f);
      r.flags = flags;
      appendRecord(b, r);
    }
  }
  return b;
}

// The rotation of a heading about y as a body matrix.
inline _sSerial::_sMatrix34 yawMatrix(float yaw, const _sVector3d& at) {
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  const float c = std::cos(yaw);
  const float s = std::sin(yaw);
  m.m[0][0] = c;
  m.m[0][2] = s;
  m.m[2][0] = -s;
  m.m[2][2] = c;
  m.m[0][3] = at.x;
  m.m[1][3] = at.y;
  m.m[2][3] = at.z;
  return m;
}

// A car table of one car (id 0x0102) whose suspension values the replay turns into arm angles,
// and whose body values give the ghost car's box.
class SuspensionCarDB : public cCarDB {
public:
  static constexpr uint16_t kCarID = 0x0102;
  static constexpr float kSoft[14] = {0.74f, 0.73f, 1.22f, 1.28f, 0.86f, 0.84f, 2.10f,
                                      2.05f, 0.31f, 0.32f, 0.12f, 0.10f, 1.50f, 0.08f};
  SuspensionCarDB() {
    nMakerCount = 2;
    carCounts = {0, 3};
    carLists.resize(2);
    carLists[1] = std::make_unique<cCarData[]>(3);
    for (int32_t i = 0; i < 3; ++i) {
      cCarData& d = carLists[1][static_cast<size_t>(i)];
      d.pDefaultSpec = std::make_unique<cCarSpec>();
      d.pDefaultSpec->nCarID = static_cast<uint16_t>(0x0100 + i);
      d.pSoftParam = std::make_unique<float[]>(cCarData::kSoftParamCount);
      for (int32_t k = 0; k < cCarData::kSoftParamCount; ++k) d.pSoftParam[static_cast<size_t>(k)] = k < 14 ? kSoft[k] : 0.0f;
    }
    nCarTotal = 3;
    publish();
  }
  int32_t prepare() override { return 0; }
};

// The data tree's circuit as course 0 of a private course table, with its corner file, the
// working folder while the fixture lives.
class CircuitCourseFixture : public DatabaseFixture {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    circuit = coursewriter::makeCircuit();
    writeBytes("data/COURSE/Ringwood/collision.bin", coursewriter::roadFile(circuit.mesh));
    writeBytes("data/COURSE/Ringwood/path/center.path", coursewriter::pointPath(circuit.center));
    writeBytes("data/COURSE/Ringwood/record.path", coursewriter::pointPath(circuit.record));
    writeBytes("data/COURSE/Ringwood/side_l.path", coursewriter::pointPath(circuit.sideL));
    writeBytes("data/COURSE/Ringwood/side_r.path", coursewriter::pointPath(circuit.sideR));
    writeBytes("data/COURSE/Ringwood/corner.bin", coursewriter::cornerFile(circuit.corners));
    write("data/COURSE/COURSE_DATA.ini",
          "[ CourseOrder ]\n1 = Ringwood\n2 = Bare\n[ Ringwood ]\nCourseType = 3\nNumLaps = 3\n"
          "Checkpoint0 = 4.0\nCheckpoint1 = 4.0\n"
          "CenterPath = ./data/COURSE/Ringwood/path/center.path\nRecordPath = ./data/COURSE/Ringwood/record.path\n"
          "Collision = ./data/COURSE/Ringwood/collision.bin\nSidePathL = ./data/COURSE/Ringwood/side_l.path\n"
          "SidePathR = ./data/COURSE/Ringwood/side_r.path\nCornerSegment = ./data/COURSE/Ringwood/corner.bin\n"
          "[ Bare ]\nCourseType = 1\nCheckpoint0 = 10.0\n");
    loadCourses();
  }
  void TearDown() override {
    cClearCurrentRoad();
    DatabaseFixture::TearDown();
  }
  void writeBytes(const std::string& path, const coursewriter::Bytes& bytes) {
    ASSERT_FALSE(dir_.write(path, std::vector<unsigned char>(bytes.begin(), bytes.end())).empty()) << path;
  }

  coursewriter::Circuit circuit;
};

}  // namespace ghost_test
