// What the race director's tests share: a loop course written to a folder of its own (centre
// path below a "path" folder, the two edge paths 5 units to either side, a corner file and a
// hand-made replay set in the "camera" folder beside it), published as course 0 of a course
// table; a scripted race whose state the test sets; scripted cars placed on the centre path,
// heading along it; a director whose inner state the test may set; and a frame step that
// copies the director into the scene camera the way a camera channel does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "engine/math/zirn_random_core.h"
#include "game/camera/CourseCodeNames.h"
#include "game/camera/LibRepCam.h"
#include "game/camera/SuperPlayCamera.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/Renderer.h"
#include "game/tests/camera/CameraFixtures.h"
#include "game/tests/fakes/RaceFakes.h"
#include "kormelin/System.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/repcamwriter/RepCamWriter.h"

namespace director_test {

using Vec = _sSerial::_sVector3d;
using SP = cSuperPlayCamera;

constexpr uint32_t kReverse = 0x10000000u;

// The director with its inner state in the test's hands.
class ScriptedDirector : public cSuperPlayCamera {
public:
  void setPathPosition(int slot, float position) { afPathPos[slot] = position; }
  void setFramesInShot(int32_t frames) { slFramesInShot = frames; }
  void setFramesSinceCorner(int32_t frames) { slFramesSinceCorner = frames; }
  void setCornerChanged(bool changed) { bCornerChanged = changed; }
  void setPathIndexToGo(int32_t toGo) { slPathIndexToGo = toGo; }
  void setEdgePaths(cPathUtil* left, cPathUtil* right) {
    pLeftPath = left;
    pRightPath = right;
  }
  const std::set<int32_t>* getDrawnFromSet() const { return pDrawnFromSet; }
  cMode* mode(int32_t m) const { return getModeSlot(m); }
};

// A loop of n points 2 units apart round a circle of radius r (driven clockwise seen from
// above: the centre lies on the right), and the same loop moved by offset outwards.
inline std::vector<coursewriter::PathPoint> ring(int n, float offset = 0.0f) {
  std::vector<coursewriter::PathPoint> points = race_fakes::FakeCourse::loopPoints(n);
  const double r = 2.0 / (2.0 * std::sin(3.141592653589793 / n));
  for (coursewriter::PathPoint& p : points) {
    const float k = static_cast<float>((r + offset) / r);
    p.x *= k;
    p.z *= k;
  }
  return points;
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A hand-made window: a track over begin .. begin + length looking at the path from above.
struct Window {
  float begin, length;
  uint32_t flags;
};

// The course on disk and in the course table, the race, the renderer and scene manager 10.
class DirectorWorld {
public:
  // A loop of points path points; the course's code name picks its rules; corners and
  // hand-made windows as given; the key's direction bits as given.
  DirectorWorld(int points, const char* codeName, const std::vector<coursewriter::Corner>& corners,
                const std::vector<Window>& windows, uint32_t direction = 0) {
    kormelin::System::initializeSystem(0, nullptr);
    char dir[] = "/tmp/vantor-director-XXXXXX";
    folder = mkdtemp(dir) != nullptr ? dir : "/tmp/vantor-director";
    const std::string base = folder + "/COURSE/T/path/";
    writeFile(base + "center.path", coursewriter::pointPath(ring(points)));
    // Left of the driving direction lies outside the loop, right inside it.
    writeFile(base + "side_l.path", coursewriter::pointPath(ring(points, 5.0f)));
    writeFile(base + "side_r.path", coursewriter::pointPath(ring(points, -5.0f)));
    writeFile(base + "corner.bin", coursewriter::cornerFile(corners));

    db.pCourses.reset(new cCourseData[1]);
    db.slCourseCount = 1;
    cCourseData& record = db.pCourses[0];
    std::snprintf(record.szIdentifier, sizeof record.szIdentifier, "%s", codeName);
    std::snprintf(record.szCenterPath, sizeof record.szCenterPath, "%scenter.path", base.c_str());
    std::snprintf(record.szSidePathL, sizeof record.szSidePathL, "%sside_l.path", base.c_str());
    std::snprintf(record.szSidePathR, sizeof record.szSidePathR, "%sside_r.path", base.c_str());
    std::snprintf(record.szCornerSegment, sizeof record.szCornerSegment, "%scorner.bin", base.c_str());
    record.slCourseType = iRaceCourse::kCOURSE_TYPE_LAP;
    db.publish();

    course.loadPoints(ring(points));
    course.type = iRaceCourse::kCOURSE_TYPE_LAP;
    course.laps = 2;
    course.key = direction;

    if (!windows.empty()) {
      auto* set = static_cast<LibRepCam::cExecutor*>(LibRepCam::cExecutor::getClassObject()->_create());
      for (const Window& w : windows) {
        std::vector<repcamwriter::KeySpec> keys;
        for (int k = 0; k < 3; ++k) {
          const float t = 0.5f * static_cast<float>(k);
          const Vec at = course.path.getPoint(static_cast<int32_t>(w.begin + t * w.length) % points);
          keys.push_back({t, Vec{at.x, at.y + 12.0f, at.z + 6.0f}, at, Vec{at.x, at.y + 13.0f, at.z + 6.0f}, 0.6f, 0.5f, 0.5f});
        }
        set->addCamera(repcamwriter::makeTrack("w", w.begin, w.length, w.flags, keys));
      }
      char path[LibRepCam::cExecutor::kPathSize];
      LibRepCam::cExecutor::createFileName(direction, "replay_cam", path);
      setFile = path;
      writeFile(setFile, repcamwriter::setBytes(set));
      set->unlink();
    }

    session.pRace = &race;
    race.slState = cRace::kRACE_STATE_CREATED;
    cRenderer::_pInstance = &renderer;
  }
  ~DirectorWorld() {
    session.pRace = nullptr;
    cRenderer::_pInstance = nullptr;
    db.unpublish();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  DirectorWorld(const DirectorWorld&) = delete;
  DirectorWorld& operator=(const DirectorWorld&) = delete;

  void setState(int32_t state) { race.slState = static_cast<cRace::RACE_STATE>(state); }

  std::string folder;
  std::string setFile;
  cCourseDB db;
  race_fakes::FakeCourse course;
  cGameSession session;
  cRace race{0};
  cRenderer renderer;
  camera_test::SceneTen scene;
};

// A car on the centre path at a fractional index, heading along the driving direction, its
// race index its slot.
struct ScriptedCar {
  explicit ScriptedCar(int32_t slot) : actor(nullptr, nullptr) {
    actor.pCurrentCarState = &actor.carState;
    actor.slSlot = slot;
  }
  void placeAt(const cPathUtil& path, float index, int32_t direction = 1, float speed = 100.0f) {
    Vec p{}, q{};
    path.getPointByLerp(index, true, p);
    path.getPointByLerp(index + 0.5f * static_cast<float>(direction), true, q);
    Vec f{q.x - p.x, 0.0f, q.z - p.z};
    const float l = std::sqrt(f.x * f.x + f.z * f.z);
    f = l > 0.0f ? Vec{f.x / l, 0.0f, f.z / l} : Vec{0.0f, 0.0f, 1.0f};
    // Columns: side x = up x forward, up y, forward z.
    _sSerial::_sMatrix34& m = actor.carState.matrix;
    m = _sSerial::_sMatrix34::unit;
    m.m[0][0] = f.z;
    m.m[1][0] = 0.0f;
    m.m[2][0] = -f.x;
    m.m[0][2] = f.x;
    m.m[1][2] = 0.0f;
    m.m[2][2] = f.z;
    m.m[0][3] = p.x;
    m.m[1][3] = p.y;
    m.m[2][3] = p.z;
    actor.carState.position = p;
    actor.carState.speed = speed;
  }
  cActor actor;
};

// One frame as a channel runs it: the director's update, then its pose and lens copied into
// the scene camera of manager 10, where the modes read the picture's geometry.
inline void frame(cSuperPlayCamera& director, camera_test::SceneTen& scene, bool pause = false) {
  director.update(pause);
  scene.engine.mtxView = director.mtxView;
  scene.engine.vPosition = director.v3Position;
  scene.engine.setPerspective(director.fFovY, 800.0f / 600.0f, director.fNear, director.fFar);
}

}  // namespace director_test
