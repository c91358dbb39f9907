// cPathUtil over hand-built path files: the reader's refusals, closed loops, the index rule,
// the interpolations and walks, the searches (nearest point, arc, ray) and the distances.
#include "game/util/PathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "platform/tests/TempDir.h"
#include "tools/coursewriter/CourseWriter.h"

namespace {

using _sSerial::_sVector3d;
using coursewriter::Bytes;
using coursewriter::PathPoint;

_sVector3d v(float x, float y, float z) { return _sVector3d{x, y, z}; }

void expectNear(const _sVector3d& a, const _sVector3d& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Points 0..n-1 along x, spacing apart, U = 10 x index.
std::vector<PathPoint> straight(int n, float spacing = 1.0f) {
  std::vector<PathPoint> points;
  for (int i = 0; i < n; ++i) points.push_back({i * spacing, 0.0f, 0.0f, 10.0f * i});
  return points;
}

class GameUtilPath : public ::testing::Test {
protected:
  bool loadBytes(const Bytes& bytes) {
    const std::string file = dir.write("path.bin", bytes);
    EXPECT_FALSE(file.empty());
    return path.load(file.c_str());
  }
  void loadPoints(const std::vector<PathPoint>& points) { ASSERT_TRUE(loadBytes(coursewriter::pointPath(points))); }

  vantortest::TempDir dir{"game-path-"};
  cPathUtil path;
};

TEST_F(GameUtilPath, RefusesMalformedAndShortFiles) {
  constexpr const char* kLengthNotCount = "its data length is not its record count times the record size";
  constexpr const char* kPastTheEnd = "its records reach beyond the end of the file";
  const Bytes good = coursewriter::pointPath(straight(4));
  // Each refusal with the words the caller's message gives as its reason.
  struct Case {
    const char* name;
    Bytes bytes;
    const char* why;
  };
  std::vector<Case> cases;
  Bytes magic = good;
  magic[0] = 'p';
  cases.push_back({"bad magic", magic, "it is not a \"Path\" file"});
  Bytes type = good;
  type[4] = 'Q';
  cases.push_back({"bad record type", type, "its record type is neither 'P' nor 'V'"});
  coursewriter::PathHeader oneShort;
  oneShort.count = 4;
  oneShort.dataLength = 3 * 16;
  Bytes shortLength = coursewriter::pathHeader(oneShort);
  shortLength.insert(shortLength.end(), good.begin() + 32, good.end());
  cases.push_back({"data length one record short", shortLength, kLengthNotCount});
  cases.push_back({"file shorter than its data length", Bytes(good.begin(), good.end() - 1), kPastTheEnd});
  cases.push_back({"header only", Bytes(good.begin(), good.begin() + 32), kPastTheEnd});
  cases.push_back({"short header", Bytes(good.begin(), good.begin() + 31), "it is shorter than a path file's header"});
  // 0x10000001 x 16 wraps to 16 in 32 bits.
  coursewriter::PathHeader wrapping;
  wrapping.count = 0x10000001u;
  wrapping.dataLength = 16;
  Bytes wraps = coursewriter::pathHeader(wrapping);
  wraps.insert(wraps.end(), 16, 0);
  cases.push_back({"wrapping count", wraps, kLengthNotCount});
  coursewriter::PathHeader huge;
  huge.count = 0x80000000u;
  huge.dataLength = 0;
  cases.push_back({"count above INT32_MAX", coursewriter::pathHeader(huge), "its record count is too large"});
  coursewriter::PathHeader vertexAsPoints;
  vertexAsPoints.recordType = 'V';
  vertexAsPoints.count = 4;
  vertexAsPoints.dataLength = 4 * 16;
  Bytes wrongSize = coursewriter::pathHeader(vertexAsPoints);
  wrongSize.insert(wrongSize.end(), good.begin() + 32, good.end());
  cases.push_back({"vertex records of point size", wrongSize, kLengthNotCount});

  for (const Case& c : cases) {
    loadPoints(straight(3));  // a loaded path first: a refused load leaves it empty
    EXPECT_FALSE(loadBytes(c.bytes)) << c.name;
    EXPECT_EQ(path.getCount(), 0) << c.name;
    EXPECT_EQ(path.getTotalLength(), 0.0f) << c.name;
    EXPECT_FALSE(path.isClosed()) << c.name;
    EXPECT_FALSE(path.loadFromMemory(c.bytes.data(), c.bytes.size())) << c.name;
    std::string why;
    EXPECT_FALSE(path.load(dir.write("path.bin", c.bytes).c_str(), &why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
  EXPECT_FALSE(path.load(dir.file("missing.bin").c_str()));
  std::string why;
  EXPECT_FALSE(path.load(dir.file("missing.bin").c_str(), &why));
  EXPECT_EQ(why, "it cannot be opened (No such file or directory)");
  EXPECT_FALSE(path.loadFromMemory(nullptr, 0));
  // Bytes after the records are not part of the path.
  Bytes longer = good;
  longer.push_back(0xEE);
  EXPECT_TRUE(loadBytes(longer));
  EXPECT_EQ(path.getCount(), 4);
}

TEST_F(GameUtilPath, AnEmptyPathAnswersWithoutDividing) {
  ASSERT_TRUE(loadBytes(coursewriter::pointPath({})));
  EXPECT_EQ(path.getCount(), 0);
  expectNear(path.getPoint(5), v(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(path.getU(-3), 0.0f);
  _sVector3d out = v(9.0f, 9.0f, 9.0f);
  path.getPointByLerp(2.5f, true, out);
  expectNear(out, v(0.0f, 0.0f, 0.0f));
  path.getPointByLerp(2.5f, 10.0f, true, out);
  expectNear(out, v(0.0f, 0.0f, 0.0f));
  expectNear(path.getPointEx(1.5f), v(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(path.searchPoint(v(0.0f, 0.0f, 0.0f), 0, 1), -1);
  EXPECT_EQ(path.searchPointEx(v(0.0f, 0.0f, 0.0f), 0), -1.0f);
  EXPECT_EQ(path.searchPointByArc(v(0.0f, 0.0f, 0.0f), true), -1.0f);
  EXPECT_EQ(path.searchPointByRay(v(0.0f, 1.0f, 0.0f), v(0.0f, -1.0f, 0.0f), nullptr, 0.0f), -1.0f);
  _sCamera camera;
  camera.vPosition = v(0.0f, 10.0f, 0.0f);
  camera.vUp = v(0.0f, 0.0f, -1.0f);
  camera.setLookAt();
  camera.setPerspective(1.0f, 1.0f, 1.0f, 100.0f);
  EXPECT_EQ(path.searchPointEx(v(0.0f, 1.0f, 0.0f), v(0.0f, -1.0f, 0.0f), &camera, 0), -1.0f);
  EXPECT_EQ(path.searchPointEx(v(0.0f, 1.0f, 0.0f), v(0.0f, -1.0f, 0.0f), nullptr, 0), -1.0f);
  EXPECT_EQ(path.getPathDirection(3, v(1.0f, 0.0f, 0.0f), true), 1);
  EXPECT_EQ(path.getFragment(v(1.0f, 0.0f, 0.0f), 2), 0.0f);
  EXPECT_EQ(path.calcDistance(v(1.0f, 0.0f, 0.0f), v(0.0f, 0.0f, 0.0f), 3, 1), 0.0f);
  _sSerial::_sMatrix34 frame{};
  path.getPointLocalMatrix(frame, 4, 1);
  EXPECT_EQ(frame.m[1][1], 1.0f);
}

TEST_F(GameUtilPath, ClosedLoopLengthLeavesOutTheClosingSegment) {
  loadPoints({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 0, 100, 0}, {0, 0, 100, 0}, {0, 0, 5, 0}});
  EXPECT_TRUE(path.isClosed());
  EXPECT_FLOAT_EQ(path.getTotalLength(), 395.0f);
  loadPoints({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 0, 100, 0}, {0, 0, 100, 0}, {0, 0, 10, 0}});
  EXPECT_FALSE(path.isClosed());  // exactly 10 apart: not below 100 squared
  EXPECT_EQ(path.getHeader()[4], 'P');
}

TEST_F(GameUtilPath, IndicesWrapForEveryLookup) {
  loadPoints(straight(5));
  expectNear(path.getPoint(5), path.getPoint(0));
  expectNear(path.getPoint(-1), v(4.0f, 0.0f, 0.0f));
  expectNear(path.getPoint(-6), v(4.0f, 0.0f, 0.0f));
  expectNear(path.getPoint(std::numeric_limits<int32_t>::min()), path.getPoint(std::numeric_limits<int32_t>::min() % 5 + 5));
  EXPECT_EQ(path.getU(5), 0.0f);
  EXPECT_EQ(path.getU(-1), 40.0f);
  EXPECT_EQ(path.getV(2), 0.0f);  // a point path has no V
  const PATH_VERTEX p = path.getVertex(-2);
  EXPECT_EQ(p.x, 3.0f);
  EXPECT_EQ(p.u, 30.0f);
  EXPECT_EQ(p.dx, 0.0f);
  EXPECT_EQ(p.v, 0.0f);
  EXPECT_EQ(p.scale, 0.0f);

  std::vector<coursewriter::PathVertex> vertices;
  for (int i = 0; i < 3; ++i) {
    coursewriter::PathVertex r{};
    for (int k = 0; k < 12; ++k) r[k] = static_cast<float>(i * 100 + k);
    vertices.push_back(r);
  }
  ASSERT_TRUE(loadBytes(coursewriter::vertexPath(vertices)));
  EXPECT_TRUE(path.isVertexPath());
  EXPECT_EQ(path.getCount(), 3);
  expectNear(path.getPoint(4), v(100.0f, 101.0f, 102.0f));
  EXPECT_EQ(path.getU(-1), 203.0f);
  EXPECT_EQ(path.getV(3), 7.0f);
  const PATH_VERTEX w = path.getVertex(-1);
  EXPECT_EQ(w.dz, 206.0f);
  EXPECT_EQ(w.rx, 208.0f);
  EXPECT_EQ(w.scale, 211.0f);
}

TEST_F(GameUtilPath, LinearPointsClampOrWrapAtTheEnds) {
  loadPoints({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 0, 10, 0}, {0, 0, 10, 0}});
  _sVector3d out{};
  path.getPointByLerp(3.5f, false, out);  // count - 1 + 0.5 clamps to the last point
  expectNear(out, v(0.0f, 0.0f, 10.0f));
  path.getPointByLerp(3.5f, true, out);  // count - 0.5: between the last point and point 0
  expectNear(out, v(0.0f, 0.0f, 5.0f));
  path.getPointByLerp(-0.5f, true, out);
  expectNear(out, v(0.0f, 0.0f, 5.0f));
  path.getPointByLerp(-0.5f, false, out);
  expectNear(out, v(0.0f, 0.0f, 0.0f));
  path.getPointByLerp(1.25f, false, out);
  expectNear(out, v(10.0f, 0.0f, 2.5f));
  path.getPointByLerp(4.0f * 1000.0f + 1.25f, true, out);
  expectNear(out, v(10.0f, 0.0f, 2.5f));
  // Far and not-a-number indices come back in range.
  for (float x : {1e30f, -1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    for (bool wrap : {true, false}) {
      path.getPointByLerp(x, wrap, out);
      EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.z)) << x;
      out = path.getPointEx(x);
      EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.z)) << x;
    }
  }
}

TEST_F(GameUtilPath, WalksAlongTheSegments) {
  loadPoints({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 0, 10, 0}, {0, 0, 10, 0}});
  _sVector3d out{};
  path.getPointByLerp(0.5f, 7.0f, false, out);  // from (5, 0, 0) 7 units on: round the corner
  expectNear(out, v(10.0f, 0.0f, 2.0f));
  path.getPointByLerp(1.5f, -7.0f, false, out);  // from (10, 0, 5) back 7 units
  expectNear(out, v(8.0f, 0.0f, 0.0f));
  path.getPointByLerp(2.5f, 100.0f, false, out);  // stops at the end
  expectNear(out, v(0.0f, 0.0f, 10.0f));
  path.getPointByLerp(0.5f, -100.0f, false, out);
  expectNear(out, v(0.0f, 0.0f, 0.0f));
  path.getPointByLerp(2.5f, 10.0f, true, out);  // wraps through the closing segment
  expectNear(out, v(0.0f, 0.0f, 5.0f));
  path.getPointByLerp(0.5f, -10.0f, true, out);
  expectNear(out, v(0.0f, 0.0f, 5.0f));
  // A walk of a million turns round the 40-unit loop ends where its remainder does.
  path.getPointByLerp(0.0f, 40.0f * 1000000.0f + 15.0f, true, out);
  EXPECT_TRUE(std::isfinite(out.x));
  path.getPointByLerp(0.0f, std::numeric_limits<float>::infinity(), true, out);
  expectNear(out, v(0.0f, 0.0f, 0.0f));
  path.getPointByLerp(0.0f, std::numeric_limits<float>::quiet_NaN(), false, out);
  expectNear(out, v(0.0f, 0.0f, 0.0f));

  // A point that is not a number and one segment of 10^17 units: single steps of the short
  // segments change nothing of 10^24, and the loop's length leaves the broken point out.
  loadPoints({{0, 0, 0, 0}, {10, 0, 0, 0}, {std::nanf(""), 0, 0, 0}, {1e17f, 0, 0, 0}, {0, 0, 10, 0}});
  path.getPointByLerp(0.5f, 1e24f, true, out);
  path.getPointByLerp(0.5f, 3e38f, true, out);
  path.getPointByLerp(0.5f, -1e24f, true, out);

  // Every point in one place: nothing to walk on, and the walk still ends.
  loadPoints({{1, 2, 3, 0}, {1, 2, 3, 0}, {1, 2, 3, 0}});
  path.getPointByLerp(0.5f, 5.0f, true, out);
  expectNear(out, v(1.0f, 2.0f, 3.0f));
  path.getPointByLerp(0.5f, -5.0f, true, out);
  expectNear(out, v(1.0f, 2.0f, 3.0f));
}

TEST_F(GameUtilPath, SmoothPointsPassThroughThePoints) {
  std::vector<PathPoint> bent;
  for (int i = 0; i < 8; ++i) bent.push_back({static_cast<float>(i), 0.0f, static_cast<float>(i * i) * 0.1f, 0.0f});
  loadPoints(bent);
  for (int i = 0; i < 8; ++i) expectNear(path.getPointEx(static_cast<float>(i)), path.getPoint(i));
  expectNear(path.getPointEx(8.0f), path.getPoint(0));
  expectNear(path.getPointEx(-1.0f), path.getPoint(7));
  // The cubic through four points of a parabola is the parabola.
  expectNear(path.getPointEx(2.5f), v(2.5f, 0.0f, 0.625f));
  // The last segment runs straight to point 0.
  expectNear(path.getPointEx(7.5f), v(3.5f, 0.0f, 2.45f));
  loadPoints(straight(5, 2.0f));
  expectNear(path.getPointEx(1.5f), v(3.0f, 0.0f, 0.0f));
  expectNear(path.getPointEx(0.25f), v(0.5f, 0.0f, 0.0f));
}

TEST_F(GameUtilPath, NearestPointAndItsFoot) {
  loadPoints(straight(6, 10.0f));
  EXPECT_EQ(path.searchPoint(v(30.0f, 0.0f, 0.0f), 0, 1), 3);
  EXPECT_EQ(path.searchPoint(v(29.0f, 1.0f, 0.0f), 0, 1), 2);  // just before point 3
  EXPECT_EQ(path.searchPoint(v(31.0f, 1.0f, 0.0f), 0, 1), 3);
  EXPECT_EQ(path.searchPoint(v(30.0f, 0.0f, 1200.0f), 0, 1), -1);  // beyond 1000 units
  EXPECT_EQ(path.searchPointEx(v(30.0f, 0.0f, 1200.0f), 0), -1.0f);
  EXPECT_NEAR(path.searchPointEx(v(27.5f, 3.0f, 0.0f), 0), 2.75f, 1e-5f);
  EXPECT_NEAR(path.searchPointEx(v(30.0f, 0.0f, 0.0f), 0), 3.0f, 1e-5f);
  // Two points in one place give no segment to measure along.
  loadPoints({{0, 0, 0, 0}, {5, 0, 0, 0}, {5, 0, 0, 0}});
  EXPECT_EQ(path.searchPoint(v(5.5f, 0.5f, 0.0f), 0, 1), 1);
  EXPECT_NEAR(path.searchPointEx(v(5.5f, 0.5f, 0.0f), 0), 1.0f, 1e-6f);
}

TEST_F(GameUtilPath, DirectionFrameFragmentAndDistance) {
  loadPoints(straight(5, 2.0f));
  EXPECT_EQ(path.getPathDirection(0, v(-1.0f, 0.0f, 0.0f), false), 1);
  EXPECT_EQ(path.getPathDirection(4, v(1.0f, 0.0f, 0.0f), false), -1);
  EXPECT_EQ(path.getPathDirection(2, v(1.0f, 0.0f, 0.0f), false), 1);
  EXPECT_EQ(path.getPathDirection(2, v(-1.0f, 0.0f, 0.0f), false), -1);
  EXPECT_EQ(path.getPathDirection(0, v(-1.0f, 0.0f, 0.0f), true), -1);
  EXPECT_EQ(path.getPathDirection(0xFFFFFFFFu, v(1.0f, 0.0f, 0.0f), true), 1);

  _sSerial::_sMatrix34 frame{};
  path.getPointLocalMatrix(frame, 2, 1);
  // The chord runs along +x: heading pi/2, so the z axis points along x.
  EXPECT_NEAR(frame.m[0][2], 1.0f, 1e-6f);
  EXPECT_NEAR(frame.m[2][0], -1.0f, 1e-6f);
  EXPECT_NEAR(frame.m[0][0], 0.0f, 1e-6f);
  EXPECT_EQ(frame.m[1][1], 1.0f);
  EXPECT_EQ(frame.m[0][3], 4.0f);

  EXPECT_FLOAT_EQ(path.getFragment(v(2.5f, 3.0f, 0.0f), 1), 0.5f);
  EXPECT_FLOAT_EQ(path.getFragment(v(1.0f, 3.0f, 0.0f), 1), 1.0f);  // behind A: never negative
  // Same segment, 0.5 apart: cubed, with the sign of their order.
  EXPECT_FLOAT_EQ(path.calcDistance(v(3.0f, 0.0f, 0.0f), v(2.5f, 0.0f, 0.0f), 1, 1), 0.125f);
  EXPECT_FLOAT_EQ(path.calcDistance(v(2.5f, 0.0f, 0.0f), v(3.0f, 0.0f, 0.0f), 1, 1), -0.125f);
  EXPECT_FLOAT_EQ(path.calcDistance(v(3.5f, 0.0f, 0.0f), v(2.0f, 0.0f, 0.0f), 1, 1), 1.5f);
  // Across segments: the segment lengths between them.
  EXPECT_FLOAT_EQ(path.calcDistance(v(6.5f, 0.0f, 0.0f), v(2.5f, 0.0f, 0.0f), 3, 1), 4.0f);
  EXPECT_FLOAT_EQ(path.calcDistance(v(2.5f, 0.0f, 0.0f), v(6.5f, 0.0f, 0.0f), 1, 3), -4.0f);
}

// A circle of radius 100 in the xz-plane, a point every 10 degrees, counter-clockwise.
std::vector<PathPoint> circle(int points, float radius) {
  std::vector<PathPoint> out;
  for (int i = 0; i < points; ++i) {
    const float a = static_cast<float>(i) * 2.0f * 3.14159265f / static_cast<float>(points);
    out.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a), 0.0f});
  }
  return out;
}

TEST_F(GameUtilPath, ArcPositionOnACircle) {
  loadPoints(circle(36, 100.0f));
  // On the arc between points 5 and 6 at 30% of the angle, and off it radially: the arc
  // measure gives the angle's fraction.
  for (float r : {100.0f, 90.0f, 120.0f}) {
    const float a = (5.3f * 10.0f) * 3.14159265f / 180.0f;
    EXPECT_NEAR(path.searchPointByArc(v(r * std::cos(a), 0.0f, r * std::sin(a)), true), 5.3f, 2e-3f) << r;
    const float b = (5.8f * 10.0f) * 3.14159265f / 180.0f;
    EXPECT_NEAR(path.searchPointByArc(v(r * std::cos(b), 5.0f, r * std::sin(b)), false), 5.8f, 2e-3f) << r;
  }
  // Exactly on a point.
  EXPECT_NEAR(path.searchPointByArc(v(100.0f * std::cos(0.7f * 3.14159265f / 1.8f), 0.0f,
                                      100.0f * std::sin(0.7f * 3.14159265f / 1.8f)), true), 7.0f, 1e-3f);
  // Across the seam with wrap: between the last point and the count.
  const float seam = 35.3f * 10.0f * 3.14159265f / 180.0f;
  EXPECT_NEAR(path.searchPointByArc(v(100.0f * std::cos(seam), 0.0f, 100.0f * std::sin(seam)), true), 35.3f, 2e-3f);
  const float before0 = -0.4f * 10.0f * 3.14159265f / 180.0f;
  EXPECT_NEAR(path.searchPointByArc(v(100.0f * std::cos(before0), 0.0f, 100.0f * std::sin(before0)), true), -0.4f,
              2e-3f);

  // On a straight line the chord measure takes over.
  loadPoints(straight(6, 10.0f));
  EXPECT_NEAR(path.searchPointByArc(v(23.0f, 4.0f, 0.0f), false), 2.3f, 1e-5f);
  EXPECT_NEAR(path.searchPointByArc(v(23.0f, 4.0f, 0.0f), true), 2.3f, 1e-5f);
  // Ahead of the nearest point the chord runs to the next one.
  EXPECT_NEAR(path.searchPointByArc(v(34.0f, 0.0f, 0.0f), false), 3.4f, 1e-5f);
  // At the end without wrap the neighbour is the point itself: the result is the point.
  EXPECT_EQ(path.searchPointByArc(v(-5.0f, 0.0f, 0.0f), false), 0.0f);
}

TEST_F(GameUtilPath, RayPickWithAndWithoutAFrustum) {
  loadPoints(straight(10, 10.0f));
  // Straight down onto x = 23: between points 2 and 3.
  EXPECT_NEAR(path.searchPointByRay(v(23.0f, 50.0f, 0.0f), v(0.0f, -1.0f, 0.0f), nullptr, 0.0f), 2.3f, 1e-4f);
  EXPECT_NEAR(path.searchPointByRay(v(71.0f, 50.0f, 3.0f), v(0.0f, -1.0f, 0.0f), nullptr, 0.0f), 7.1f, 1e-4f);

  // A hairpin: points 0-4 run along x at z = 0, points 5-9 come back at z = 100.
  std::vector<PathPoint> hairpin;
  for (int i = 0; i < 5; ++i) hairpin.push_back({10.0f * i, 0.0f, 0.0f, 0.0f});
  for (int i = 5; i < 10; ++i) hairpin.push_back({40.0f - 10.0f * (i - 5), 0.0f, 100.0f, 0.0f});
  loadPoints(hairpin);
  const _sVector3d origin = v(20.0f, 50.0f, 100.0f);
  const _sVector3d down = v(0.0f, -1.0f, 0.0f);
  EXPECT_NEAR(path.searchPointByRay(origin, down, nullptr, 0.0f), 7.0f, 1e-4f);
  // A view from above the first leg (x from about 5 to 35, z within 15 of 0): only its points
  // are candidates, and the ray over the second leg picks point 2.
  cArith::cFrustum frustum;
  const _sSerial::_sMatrix34 lookDown{{{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}}};  // right +x, up -z, back +y
  frustum.set(lookDown, v(20.0f, 50.0f, 0.0f), 1.0f, 100.0f, 0.6f, 1.0f);
  EXPECT_TRUE(frustum.isInside(v(30.0f, 0.0f, 0.0f)));
  EXPECT_FALSE(frustum.isInside(v(40.0f, 0.0f, 0.0f)));
  EXPECT_FALSE(frustum.isInside(v(20.0f, 0.0f, 100.0f)));
  EXPECT_NEAR(path.searchPointByRay(origin, down, &frustum, 1.0f), 2.0f, 1e-4f);
  // Points nearer along the ray than the near distance are no candidates.
  EXPECT_EQ(path.searchPointByRay(origin, down, &frustum, 60.0f), -1.0f);
  // A view that holds no point.
  frustum.set(lookDown, v(500.0f, 50.0f, 0.0f), 1.0f, 100.0f, 0.6f, 1.0f);
  EXPECT_EQ(path.searchPointByRay(origin, down, &frustum, 1.0f), -1.0f);
}

TEST_F(GameUtilPath, RayPickThroughACamera) {
  // The hairpin again: points 0-4 along x at z = 0, points 5-9 back at z = 100.
  std::vector<PathPoint> hairpin;
  for (int i = 0; i < 5; ++i) hairpin.push_back({10.0f * i, 0.0f, 0.0f, 0.0f});
  for (int i = 5; i < 10; ++i) hairpin.push_back({40.0f - 10.0f * (i - 5), 0.0f, 100.0f, 0.0f});
  loadPoints(hairpin);
  const _sVector3d down = v(0.0f, -1.0f, 0.0f);
  const _sVector3d overSecondLeg = v(20.0f, 50.0f, 100.0f);

  // Without a camera every point is a candidate: the ray lands on point 7.
  EXPECT_NEAR(path.searchPointEx(overSecondLeg, down, nullptr, 0), 7.0f, 1e-4f);

  // A camera 50 above the first leg looking straight down (its up hint -z): only the first
  // leg's points lie in its view, so the same ray picks the nearest of them, point 2.
  _sCamera camera;
  camera.vPosition = v(20.0f, 50.0f, 0.0f);
  camera.vInterest = v(20.0f, 0.0f, 0.0f);
  camera.vUp = v(0.0f, 0.0f, -1.0f);
  camera.setLookAt();
  camera.setPerspective(0.6f, 1.0f, 1.0f, 100.0f);
  EXPECT_NEAR(path.searchPointEx(overSecondLeg, down, &camera, 0), 2.0f, 1e-4f);
  // Along the first leg the ray between points 1 and 2 is refined on that segment.
  EXPECT_NEAR(path.searchPointEx(v(13.0f, 50.0f, 0.0f), down, &camera, 0), 1.3f, 1e-4f);

  // The camera's near distance is measured from the ray's origin: an origin half a unit above
  // the points leaves them nearer than a near distance of 1, but not than one of 0.25.
  const _sVector3d justAbove = v(20.0f, 0.5f, 0.0f);
  EXPECT_EQ(path.searchPointEx(justAbove, down, &camera, 0), -1.0f);
  camera.setPerspective(0.6f, 1.0f, 0.25f, 100.0f);
  EXPECT_NEAR(path.searchPointEx(justAbove, down, &camera, 0), 2.0f, 1e-4f);

  // The camera's far distance: a view ending above the road holds no point.
  camera.setPerspective(0.6f, 1.0f, 1.0f, 40.0f);
  EXPECT_EQ(path.searchPointEx(overSecondLeg, down, &camera, 0), -1.0f);

  // Turned to look at the second leg from above it, the camera picks point 7 again.
  camera.vPosition = v(20.0f, 50.0f, 100.0f);
  camera.vInterest = v(20.0f, 0.0f, 100.0f);
  camera.setLookAt();
  camera.setPerspective(0.6f, 1.0f, 1.0f, 100.0f);
  EXPECT_NEAR(path.searchPointEx(overSecondLeg, down, &camera, 0), 7.0f, 1e-4f);
}

// The nearest point as the plain scan finds it: the first of the smallest squared distance
// below the bound.
int32_t plainNearest(const cPathUtil& path, const _sVector3d& q, float bound) {
  int32_t best = -1;
  float bestSq = bound;
  for (int32_t i = 0; i < path.getCount(); ++i) {
    const _sVector3d p = path.getPoint(i);
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    const float dz = p.z - q.z;
    const float d = dx * dx + dy * dy + dz * dz;
    if (d < bestSq) {
      bestSq = d;
      best = i;
    }
  }
  return best;
}

TEST_F(GameUtilPath, NearestPointSearchesAgreeWithAPlainScan) {
  // A winding course with repeated stretches (points that lie on top of each other, so that
  // ties must go to the first), a few points far off, and a length that leaves a partial block.
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  std::vector<PathPoint> points;
  for (int i = 0; i < 1237; ++i) {
    const float a = static_cast<float>(i) * 0.01f;
    points.push_back({800.0f * std::cos(a) + 30.0f * std::sin(a * 9.0f), 5.0f * std::sin(a * 3.0f),
                      600.0f * std::sin(a * 2.0f), 0.0f});
  }
  for (int i = 0; i < 40; ++i) points[900 + i] = points[100 + i];  // the same stretch twice
  points[500] = {1e6f, 0.0f, 0.0f, 0.0f};
  loadPoints(points);
  for (int k = 0; k < 3000; ++k) {
    _sVector3d q;
    if (k % 3 == 0) {
      const _sVector3d p = path.getPoint(static_cast<int32_t>(next() * 1237.0f));
      q = v(p.x + (next() - 0.5f) * 20.0f, p.y + (next() - 0.5f) * 4.0f, p.z + (next() - 0.5f) * 20.0f);
    } else if (k % 3 == 1) {
      q = path.getPoint(100 + static_cast<int32_t>(next() * 40.0f));  // exactly on a repeated point
    } else {
      q = v((next() - 0.5f) * 4000.0f, (next() - 0.5f) * 100.0f, (next() - 0.5f) * 4000.0f);
    }
    ASSERT_EQ(path.searchPoint(q, 0, 0), plainNearest(path, q, 1000000.0f)) << k;
  }
  // On a repeated point both copies are at distance 0: the first wins.
  EXPECT_EQ(path.searchPoint(path.getPoint(910), 0, 1), 110);
  // Positions that are not numbers find nothing; infinitely far ones neither.
  EXPECT_EQ(path.searchPoint(v(std::nanf(""), 0.0f, 0.0f), 0, 1), -1);
  EXPECT_EQ(path.searchPoint(v(std::numeric_limits<float>::infinity(), 0.0f, 0.0f), 0, 1), -1);
  const float arc = path.searchPointByArc(v(std::nanf(""), 0.0f, 0.0f), true);
  EXPECT_TRUE(std::isnan(arc) || (arc >= -1.0f && arc <= 1237.0f));
}

}  // namespace
