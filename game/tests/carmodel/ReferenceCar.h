// What the reference car's Mesa tests share: the car database of the data tree's reference
// car (tools/mkscenedb's car writer), its parts and its body-kit set, the spec they build,
// and a pose with the wheels at their corners, the front ones steered.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>
#include <cstdio>
#include <iterator>
#include <memory>

#include "game/carmodel/CarState.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "tools/mkscenedb/CarDatabase.h"

namespace carmodel_test {

class TreeCarDB : public cCarDB {
public:
  int32_t prepare() override { return 0; }
};

// Published; the caller unpublishes it.
inline std::unique_ptr<TreeCarDB> makeReferenceCarDB() {
  auto db = std::make_unique<TreeCarDB>();
  db->nMakerCount = 1;
  db->carCounts = {1};
  db->carLists.emplace_back(new cCarData[1]);
  cCarData& car = db->carLists[0][0];
  car.pszCode = tablevalue::copyText("ARV_KITE");
  car.pDefaultSpec->nCarID = mkscenedb::kReferenceCar;
  for (const mkscenedb::CarPart& p : mkscenedb::carParts()) {
    auto parts = std::make_unique<cCarParts>();
    parts->ulID = p.id;
    parts->ulAttribute = p.attribute;
    std::snprintf(parts->szName, sizeof parts->szName, "%s", p.name.c_str());
    car.parts.push_back(std::move(parts));
  }
  auto set = std::make_unique<cCarParts>();
  set->ulID = 0xFE03;
  const uint16_t members[] = {0x9401, 0x8501, 0x5001, 0xA501, 0x8880, 0x9B01, 0xFF00};
  for (size_t i = 0; i < std::size(members); ++i) set->tail.aMembers[i] = members[i];
  car.partsSets.push_back(std::move(set));
  db->publish();
  return db;
}

inline cCarSpec referenceCarSpec() {
  cCarSpec s;
  s.nCarID = mkscenedb::kReferenceCar;
  const uint16_t parts[] = {0x4101, 0x0101, 0xFE03, 0x7C01, 0x8A01, 0x8801, 0xFF00};
  for (size_t i = 0; i < std::size(parts); ++i) s.partsInfo[i] = parts[i];
  return s;
}

// The car at the origin, the wheels at their corners, the front ones steered.
inline cCarState referenceCarPose(float steer) {
  cCarState state;
  state.matrix = _sSerial::_sMatrix34::unit;
  const float x[4] = {0.75f, -0.75f, 0.75f, -0.75f};
  const float z[4] = {1.3f, 1.3f, -1.3f, -1.3f};
  for (int i = 0; i < 4; ++i) {
    const float a = i < 2 ? steer : 0.0f;
    _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
    m.m[0][0] = std::cos(a);
    m.m[0][2] = std::sin(a);
    m.m[2][0] = -std::sin(a);
    m.m[2][2] = std::cos(a);
    m.m[0][3] = x[i];
    m.m[1][3] = 0.32f;
    m.m[2][3] = z[i];
    state.tireMatrix[i] = m;
    state.tireHubMatrix[i] = m;
    state.brakeHeat[i] = 0.0f;
  }
  return state;
}

// The window pixel (x, y from the bottom) a point of the car projects to through the camera.
template <class Camera>
void projectToWindow(const Camera& camera, int width, int height, const _sSerial::_sVector3d& p, int* x, int* y) {
  const _sSerial::_sVector3d e = camera.mtxView.transformPoint(p);
  const float v[4] = {e.x, e.y, e.z, 1.0f};
  float c[4] = {};
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 4; ++k) c[r] += camera.mtxProjection.m[r][k] * v[k];
  }
  *x = static_cast<int>((c[0] / c[3] + 1.0f) * 0.5f * static_cast<float>(width));
  *y = static_cast<int>((c[1] / c[3] + 1.0f) * 0.5f * static_cast<float>(height));
}

// Whether the pixel the point projects to differs from the frame's corner (the background).
template <class Camera>
bool coveredAt(const Camera& camera, int width, int height, const std::vector<uint8_t>& rgba,
               const _sSerial::_sVector3d& p) {
  int x = 0, y = 0;
  projectToWindow(camera, width, height, p, &x, &y);
  EXPECT_TRUE(x >= 0 && x < width && y >= 0 && y < height) << x << "," << y;
  if (x < 0 || x >= width || y < 0 || y >= height) return false;
  const size_t at = (static_cast<size_t>(y) * width + x) * 4;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(rgba[at + k] - rgba[k]) > 8) return true;
  }
  return false;
}

}  // namespace carmodel_test
