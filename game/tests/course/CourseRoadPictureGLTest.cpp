// The data tree's own course pieces drawn by the course model on the tests' Mesa: the circuit's
// road, which the race otherwise knows only as collision data, is seen from a driver's eye on
// the first straight and in the first curve. Each point of the road's surfaces, placed by the
// circuit's centre line and columns and projected through the camera the test sets, shows that
// surface's colour: the asphalt dark and grey ahead of the car, the white lines on the road's
// borders, the shoulder, the gutter in the curve and the walls light at both sides; above the
// horizon none of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/tests/course/CourseModelFixture.h"

namespace coursemodel_test {
namespace {

constexpr float kFovY = 1.0f;
constexpr float kEyeHeight = 1.2f;

enum class Look { kAsphalt, kLine, kShoulder, kGutter, kWall, kNotRoad, kGreyBox };

const char* lookName(Look look) {
  switch (look) {
    case Look::kAsphalt: return "asphalt";
    case Look::kLine: return "line";
    case Look::kShoulder: return "shoulder";
    case Look::kGutter: return "gutter";
    case Look::kWall: return "wall";
    case Look::kNotRoad: return "not the road";
    case Look::kGreyBox: return "a grey box";
  }
  return "";
}

struct Rgb {
  int r, g, b;
  int max() const { return std::max({r, g, b}); }
  int min() const { return std::min({r, g, b}); }
};

// The pictures keep each material's hue and order of brightness, whatever the tone and fog do
// to the exact values.
bool looksLike(Look look, const Rgb& c) {
  switch (look) {
    case Look::kAsphalt: return c.max() < 110 && c.max() - c.min() < 10;
    case Look::kLine: return c.min() > 200;
    case Look::kShoulder: return c.r > c.b + 30 && c.max() > 90 && c.max() < 220;
    case Look::kGutter: return c.b > c.r + 15 && c.max() < 170;
    case Look::kWall: return c.min() > 170 && c.max() - c.min() < 30;
    case Look::kNotRoad: return !looksLike(Look::kAsphalt, c) && !looksLike(Look::kWall, c);
    case Look::kGreyBox: return c.min() > 90 && c.max() - c.min() < 40;
  }
  return false;
}

class CourseRoadPictureOnMesa : public CourseModelFixture {
protected:
  void SetUp() override {
    CourseModelFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The fixture's slabs lie level with the road round the origin; here they lie below it, as
    // the course's own do, and the sky is a box round the whole course.
    for (const char* slab : {"specular", "mirrored", "mountain"}) {
      ASSERT_TRUE(mkscenedb::writeDatabase(
          mkscenedb::makeColourBox(slab, 0xFF808080u, {-20.0f, -0.6f, -20.0f}, {20.0f, -0.4f, 20.0f}, "bgV"),
          file(std::string(slab) + ".zfo")));
    }
    ASSERT_TRUE(mkscenedb::writeDatabase(mkscenedb::makeColourBox("sky", mkscenedb::kCourseSkyColour,
                                                                  {-2000.0f, -300.0f, -2000.0f},
                                                                  {2000.0f, 500.0f, 2000.0f}, "bgV"),
                                         file("sky.zfo")));
    road_ = coursewriter::makeCircuit();
  }

  // The eye above centre point `at` of the data tree's circuit, looking level along the road.
  void standAt(size_t at) {
    row_ = at;
    const coursewriter::PathPoint& p = road_.center[at];
    const coursewriter::PathPoint& q = road_.center[(at + 1) % road_.center.size()];
    const float dx = q.x - p.x, dz = q.z - p.z, n = std::sqrt(dx * dx + dz * dz);
    forward_ = {dx / n, 0.0f, dz / n};
    left_ = {forward_.z, 0.0f, -forward_.x};
    eye_ = {p.x, p.y + kEyeHeight, p.z};
    aim();
  }
  // The eye at `eye`, looking level along `forward` (a unit vector).
  void lookFrom(const _sSerial::_sVector3d& eye, const _sSerial::_sVector3d& forward) {
    eye_ = eye;
    forward_ = forward;
    left_ = {forward_.z, 0.0f, -forward_.x};
    aim();
  }
  void aim() {
    _sCamera* camera = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->getAttachedCamera();
    ASSERT_NE(camera, nullptr);
    camera->vPosition = eye_;
    camera->vInterest = {eye_.x + forward_.x, eye_.y, eye_.z + forward_.z};
    camera->vUp = {0.0f, 1.0f, 0.0f};
    camera->vDirection = forward_;
    camera->setLookAt();
    camera->setPerspective(kFovY, float(windowWidth()) / float(windowHeight()), 0.5f, 3000.0f);
  }

  // The pixel (rows bottom first) of the world point; false when it falls outside the window
  // or behind the eye.
  bool pixelOf(const _sSerial::_sVector3d& p, int* x, int* y) const {
    const float dx = p.x - eye_.x, dy = p.y - eye_.y, dz = p.z - eye_.z;
    const float ahead = dx * forward_.x + dz * forward_.z, left = dx * left_.x + dz * left_.z;
    if (ahead <= 0.5f) return false;
    const float t = std::tan(kFovY / 2.0f), aspect = float(windowWidth()) / float(windowHeight());
    const float sx = -(left / ahead) / (t * aspect), sy = (dy / ahead) / t;
    *x = int(std::lround((sx + 1.0f) * 0.5f * float(windowWidth())));
    *y = int(std::lround((sy + 1.0f) * 0.5f * float(windowHeight())));
    return *x >= 0 && *x < windowWidth() && *y >= 0 && *y < windowHeight();
  }

  // The point `rows` centre rows on from the eye's row (fractions between two rows), `side` to
  // the circuit's left of the centre line (its columns' offsets) and `up` above the road.
  _sSerial::_sVector3d roadPoint(float rows, float side, float up) const {
    const size_t n = road_.center.size(), columns = coursewriter::kCircuitColumns.size();
    const float at = float(row_) + rows;
    const size_t k0 = size_t(at) % n, k1 = (k0 + 1) % n;
    const float f = at - std::floor(at);
    auto pointOf = [&](size_t k) {
      const coursewriter::RoadVertex& l = road_.mesh.vertices[k * columns];
      const coursewriter::RoadVertex& r = road_.mesh.vertices[k * columns + columns - 1];
      const float span = coursewriter::kCircuitColumns.front() - coursewriter::kCircuitColumns.back();
      const coursewriter::PathPoint& c = road_.center[k];
      return _sSerial::_sVector3d{c.x + side * (l.x - r.x) / span, c.y + up, c.z + side * (l.z - r.z) / span};
    };
    const _sSerial::_sVector3d p = pointOf(k0), q = pointOf(k1);
    return {p.x + f * (q.x - p.x), p.y + f * (q.y - p.y), p.z + f * (q.z - p.z)};
  }

  Rgb colourAt(const std::vector<uint8_t>& rgba, int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * size_t(windowWidth()) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }

  std::vector<uint8_t> picture(cCourseModel& model) {
    return mainPassFrame([&] {
      model.update();
      model.draw();
    });
  }

  struct Case {
    float rows, side, up;
    Look look;
  };
  void expectLooks(const std::vector<uint8_t>& seen, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      int x = 0, y = 0;
      ASSERT_TRUE(pixelOf(roadPoint(c.rows, c.side, c.up), &x, &y)) << c.rows << " " << c.side << " " << c.up;
      const Rgb got = colourAt(seen, x, y);
      EXPECT_TRUE(looksLike(c.look, got)) << lookName(c.look) << " expected " << c.rows << " rows on, " << c.side
                                          << " m left, " << c.up << " m up, at pixel " << x << "," << y
                                          << ": got " << got.r << "," << got.g << "," << got.b;
    }
  }

  cCourseModel& built() {
    cCourseModel& model = make(0);
    EXPECT_TRUE(untilBuilt(model));
    // Culling off: the picture shows the pieces' drawing, not what the visibility tables of the
    // fixture's small path keep.
    model.setEnableCulling(false);
    return model;
  }

  coursewriter::Circuit road_;
  size_t row_ = 0;
  _sSerial::_sVector3d eye_{}, forward_{}, left_{};
};

// Left to right across the circuit: wall 6 to 5, shoulder (gutter in the curves) 5 to 4, the
// road 4 to -4 with its lines just inside 4 and -4, shoulder -4 to -5, wall -5 to -6; the rows
// lie 2 m apart.
TEST_F(CourseRoadPictureOnMesa, TheStraightShowsTheRoadAheadItsLinesShouldersAndWalls) {
  cCourseModel& model = built();
  ASSERT_TRUE(model._bCompleted);
  standAt(2);  // on the first straight, its end some 25 m ahead
  const std::vector<uint8_t> seen = picture(model);
  expectLooks(seen, {
                        {2.0f, 0.0f, 0.0f, Look::kAsphalt},
                        {4.0f, 2.0f, 0.0f, Look::kAsphalt},
                        {4.0f, -2.0f, 0.0f, Look::kAsphalt},
                        {8.0f, 0.0f, 0.0f, Look::kAsphalt},
                        {4.0f, 3.9f, 0.0f, Look::kLine},
                        {4.0f, -3.9f, 0.0f, Look::kLine},
                        {4.0f, 4.5f, 0.0f, Look::kShoulder},
                        {4.0f, -4.5f, 0.0f, Look::kShoulder},
                        {6.0f, 5.0f, 0.5f, Look::kWall},
                        {6.0f, -5.0f, 0.5f, Look::kWall},
                        {10.0f, 0.0f, 4.0f, Look::kNotRoad},
                        {20.0f, 0.0f, 10.0f, Look::kNotRoad},
                    });
}

TEST_F(CourseRoadPictureOnMesa, TheCurveShowsItsGutterAndTheRoadAhead) {
  cCourseModel& model = built();
  ASSERT_TRUE(model._bCompleted);
  standAt(30);  // in the first curve (rows 17 to 63)
  const std::vector<uint8_t> seen = picture(model);
  expectLooks(seen, {
                        {2.0f, 0.0f, 0.0f, Look::kAsphalt},
                        {4.0f, 2.0f, 0.0f, Look::kAsphalt},
                        {4.0f, -2.0f, 0.0f, Look::kAsphalt},
                        {4.0f, 3.9f, 0.0f, Look::kLine},
                        {4.0f, -3.9f, 0.0f, Look::kLine},
                        {4.0f, 4.5f, 0.0f, Look::kGutter},
                        {4.0f, -4.5f, 0.0f, Look::kShoulder},
                        {6.0f, 5.0f, 0.5f, Look::kWall},
                        {6.0f, -5.0f, 0.5f, Look::kWall},
                        {10.0f, 0.0f, 6.0f, Look::kNotRoad},
                    });
}

// The ring's objects are boxes of the wall's grey: drawn with their own map, not black (the
// course programs multiply the map by the vertex colour, and their vertices had none).
TEST_F(CourseRoadPictureOnMesa, TheRingsBoxesShowTheirGrey) {
  cCourseModel& model = built();
  ASSERT_TRUE(model._bCompleted);
  const float turn = 6.2831853f / static_cast<float>(mkscenedb::kCourseObjectCount);  // object 1
  const _sSerial::_sVector3d out{std::cos(turn), 0.0f, std::sin(turn)};
  const float r = mkscenedb::kCourseRingRadius;
  lookFrom({out.x * (r - 15.0f), 1.5f, out.z * (r - 15.0f)}, out);
  const std::vector<uint8_t> seen = picture(model);
  for (float up : {0.5f, 1.5f, 2.5f}) {
    int x = 0, y = 0;
    // Just behind the box's near face, which lies 2 m in front of its place.
    ASSERT_TRUE(pixelOf({out.x * (r - 1.9f), up, out.z * (r - 1.9f)}, &x, &y)) << up;
    const Rgb got = colourAt(seen, x, y);
    EXPECT_TRUE(looksLike(Look::kGreyBox, got)) << up << " m up, at pixel " << x << "," << y << ": got " << got.r << ","
                                                << got.g << "," << got.b;
  }
}

}  // namespace
}  // namespace coursemodel_test
