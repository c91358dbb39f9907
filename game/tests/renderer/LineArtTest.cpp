// The line art without GL: shapes go into a real scene manager's packets while it collects
// and into the queue otherwise; the outlines are read back from the packets' vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/renderer/LineArt.h"
#include "game/util/Primitive.h"

namespace {

using _sSerial::_sVector3d;
using _sSerial::_sVector4d;

// One primitive packet read back, with its vertex positions in drawing order.
struct Strip {
  uint32_t type;
  uint32_t colour;
  std::vector<_sVector3d> v;
};

float length(const _sVector3d& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
_sVector3d minus(const _sVector3d& a, const _sVector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dotOf(const _sVector3d& a, const _sVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The scene, the primitive buffers and the window size are global state, so SetUp builds them anew
// for each test and TearDown takes them down and restores the size. Otherwise one test's packets
// or window would reach the next.
class LineArtTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedWidth_ = _sSystem::ulWindowSizeX;
    savedHeight_ = _sSystem::ulWindowSizeY;
    _sSystem::ulWindowSizeX = 64;
    _sSystem::ulWindowSizeY = 64;
    _sScene::resetForTest();
    _sScene::initialize();
    _sPrimitive::initializeWorkBuffer(1 << 20, 1024);
    cPrimitive::initialize();
    manager_.initialize(3);
    placeCamera({0, 0, 10});
    manager_.attachCamera(&camera_);
  }
  void TearDown() override {
    manager_.terminate();
    cPrimitive::terminate();
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
    _sScene::resetForTest();
    _sSystem::ulWindowSizeX = savedWidth_;
    _sSystem::ulWindowSizeY = savedHeight_;
  }
  // The eye at eye looking at the origin, near 1, far 100.
  void placeCamera(const _sVector3d& eye) {
    camera_.vPosition = eye;
    camera_.vInterest = {0, 0, 0};
    camera_.setLookAt();
    camera_.setPerspective(1.0f, 1.0f, 1.0f, 100.0f);
  }
  // The manager collects this frame's packets.
  void collect() {
    // A second call in the same test starts from an empty list; the capsule and cone tests rely on
    // this to count the strips of one shape at a time.
    _sScene::initializePacket();
    manager_.beginPacketList();
  }
  // Empty slots and packets of other types are left out, so an index into the result counts
  // primitives, not packets.
  std::vector<Strip> strips() const {
    std::vector<Strip> out;
    for (uint32_t i = 0; i < manager_.getPacketNumber(); ++i) {
      const scenePacket* p = manager_.getPacketList()[i];
      if (p == nullptr || p->ulType != scenePacket::kTYPE_PRIMITIVE) continue;
      Strip s{p->usPrimitiveType, p->pAttribute != nullptr ? p->pAttribute->uColor : 0, {}};
      const float* f = static_cast<const float*>(p->pVertexList);
      // Vertices are three consecutive floats with nothing between them, so vertex k starts at
      // float 3 * k.
      for (uint32_t k = 0; k < p->usVertexNumber; ++k) s.v.push_back({f[3 * k], f[3 * k + 1], f[3 * k + 2]});
      out.push_back(s);
    }
    return out;
  }

  _sSceneManager manager_;
  _sCamera camera_;
  uint32_t savedWidth_ = 0;
  uint32_t savedHeight_ = 0;
};

// The distance check alone would accept any curve lying on a sphere, so callers test the ring's
// plane themselves. A failed ASSERT leaves this helper but not the calling test.
void expectRing(const Strip& s, const _sVector3d& centre, float radius, const char* what) {
  ASSERT_EQ(s.v.size(), cLineArt::kRingVertexNumber) << what;
  EXPECT_EQ(s.type, static_cast<uint32_t>(_sScene::kPRIMITIVETYPE_LINESTRIP)) << what;
  for (const _sVector3d& p : s.v) EXPECT_NEAR(length(minus(p, centre)), radius, 1e-4f) << what;
  EXPECT_NEAR(length(minus(s.v.front(), s.v.back())), 0.0f, 1e-4f) << what << ": closed";
}

TEST_F(LineArtTest, CirclesLieInThePlaneOfTheirNormal) {
  // Both directions of y, the other two axes and a slanted normal. All have unit length (0.36 +
  // 0.64 = 1 for the last), so the dot product below is the distance from the plane.
  const struct {
    _sVector3d normal;
  } cases[] = {{{0, 1, 0}}, {{0, -1, 0}}, {{0, 0, 1}}, {{1, 0, 0}}, {{0.6f, 0.8f, 0}}};
  collect();
  const _sVector3d centre = {1, 2, 3};
  for (const auto& c : cases) cLineArt::_drawCircle(&manager_, centre, 2.0f, c.normal, &cLineArt::kWhite);
  const std::vector<Strip> s = strips();
  ASSERT_EQ(s.size(), 5u);
  for (size_t i = 0; i < s.size(); ++i) {
    expectRing(s[i], centre, 2.0f, "circle");
    for (const _sVector3d& p : s[i].v) EXPECT_NEAR(dotOf(minus(p, centre), cases[i].normal), 0.0f, 1e-4f) << i;
  }
}

// The eye is at z = 10 with near 1, which puts the near plane at z = 9. The sphere at 7.5 with
// radius 1 ends at 8.5 and is drawn; the one at 8.5 ends at 9.5, crosses the plane and is left out
// whole.
TEST_F(LineArtTest, SpheresFaceTheEyeAndStopAtTheNearPlane) {
  collect();
  struct Case {
    _sVector3d centre;
    float radius;
    bool drawn;
  };
  const Case cases[] = {
      {{0, 0, 0}, 1.0f, true},      // straight ahead
      {{3, 1, 0}, 0.5f, true},      // off the axis
      {{0, 0, 7.5f}, 1.0f, true},   // nearest point 1.5 away, beyond the near plane
      {{0, 0, 8.5f}, 1.0f, false},  // reaches the near plane
      {{0, 0, 20}, 1.0f, false},    // behind the eye
  };
  for (const Case& c : cases) cLineArt::_drawSphere(&manager_, c.centre, c.radius, nullptr);
  const std::vector<Strip> s = strips();
  // Index of the next expected strip. It moves on for drawn cases alone, since the others must
  // leave no packet; the last check catches a strip too many.
  size_t n = 0;
  for (const Case& c : cases) {
    if (!c.drawn) continue;
    ASSERT_LT(n, s.size());
    expectRing(s[n], c.centre, c.radius, "sphere");
    const _sVector3d toEye = minus(camera_.vPosition, c.centre);
    // The ring is perpendicular to the line from its centre to the eye. toEye is not normalised
    // (about 10.5 long for the sphere at (3, 1, 0)), which magnifies rounding, so the tolerance is
    // wider here.
    for (const _sVector3d& p : s[n].v) EXPECT_NEAR(dotOf(minus(p, c.centre), toEye), 0.0f, 1e-3f);
    ++n;
  }
  EXPECT_EQ(s.size(), n);
}

TEST_F(LineArtTest, CapsuleSidesAndTheirDegenerateViews) {
  collect();
  // Expected order: a ring for each end, then the two sides. The eye looks along z at an axis
  // along x, so the sides are offset in y.
  cLineArt::_drawCapsule(&manager_, {-1, 0, 0}, {1, 0, 0}, 0.5f, nullptr);
  std::vector<Strip> s = strips();
  ASSERT_EQ(s.size(), 4u);
  expectRing(s[0], {-1, 0, 0}, 0.5f, "end 1");
  expectRing(s[1], {1, 0, 0}, 0.5f, "end 2");
  // The sides run at the radius across the axis as the eye sees it.
  for (int i = 2; i < 4; ++i) {
    ASSERT_EQ(s[i].v.size(), 2u);
    EXPECT_NEAR(std::fabs(s[i].v[0].y), 0.5f, 1e-4f);
    EXPECT_NEAR(s[i].v[0].y, s[i].v[1].y, 1e-4f);
    EXPECT_NEAR(s[i].v[0].x, -1.0f, 1e-4f);
    EXPECT_NEAR(s[i].v[1].x, 1.0f, 1e-4f);
  }
  // fabs above accepts either sign; this puts the sides on opposite sides of the axis.
  EXPECT_NEAR(s[2].v[0].y, -s[3].v[0].y, 1e-4f);

  // With no axis length, or an axis in line with the eye, no direction runs across both the axis
  // and the line of sight, so the sides have nowhere to go. Both rings are still drawn, even when
  // they coincide.
  const struct {
    const char* what;
    _sVector3d a, b;
  } degenerate[] = {{"ends together", {0, 1, 0}, {0, 1, 0}}, {"along the view", {0, 0, 0}, {0, 0, -2}}};
  for (const auto& d : degenerate) {
    collect();
    cLineArt::_drawCapsule(&manager_, d.a, d.b, 0.5f, nullptr);
    EXPECT_EQ(strips().size(), 2u) << d.what << ": the end spheres only";
  }
}

TEST_F(LineArtTest, TangentPointsByTable) {
  struct Case {
    _sVector3d point;
    bool found;
    _sVector3d first, second;
  };
  // For a point at distance 2 from a unit circle, the tangent points lie 1 / 2 = 0.5 towards the
  // point and sqrt(1 - 0.25) = 0.866 to either side.
  const float s60 = std::sqrt(3.0f) / 2.0f;
  // The order of the results is fixed too: seen with the normal towards the viewer, the first lies
  // counter-clockwise from the point's direction. For (2, 0, 0) that is +y, for (0, -2, 0) it is
  // +x.
  const Case cases[] = {
      {{2, 0, 0}, true, {0.5f, s60, 0}, {0.5f, -s60, 0}},
      {{0, -2, 0}, true, {s60, -0.5f, 0}, {-s60, -0.5f, 0}},
      {{1, 0, 0}, true, {1, 0, 0}, {1, 0, 0}},  // on the circle: one point twice
      {{0.5f, 0, 0}, false, {}, {}},            // inside
      {{0, 0, 0}, false, {}, {}},               // the centre
  };
  for (const Case& c : cases) {
    _sVector3d a{}, b{};
    ASSERT_EQ(cLineArt::calcTangentPoints({0, 0, 0}, 1.0f, {0, 0, 1}, c.point, &a, &b), c.found);
    if (!c.found) continue;
    EXPECT_NEAR(length(minus(a, c.first)), 0.0f, 1e-4f) << c.point.x << "," << c.point.y;
    EXPECT_NEAR(length(minus(b, c.second)), 0.0f, 1e-4f) << c.point.x << "," << c.point.y;
  }
}

TEST_F(LineArtTest, ConeSilhouetteTouchesTheBaseRing) {
  // Apex at the origin along +x, base centre (2, 0, 0) of radius 1.
  const _sVector3d base = {2, 0, 0};
  placeCamera({-4, 0, 4});
  collect();
  // Length 2 and half angle atan(0.5) give the base its radius: 2 * 0.5 = 1.
  cLineArt::_drawCone(&manager_, {0, 0, 0}, {1, 0, 0}, 2.0f, std::atan(0.5f), nullptr);
  const std::vector<Strip> s = strips();
  ASSERT_EQ(s.size(), 3u);
  expectRing(s[0], base, 1.0f, "base");
  for (const _sVector3d& p : s[0].v) EXPECT_NEAR(p.x, 2.0f, 1e-5f);
  // The eye's line through the apex meets the base plane at (2, 0, -2); each silhouette line
  // ends where the tangent from there touches the ring.
  const _sVector3d hit = {2, 0, -2};
  for (int i = 1; i < 3; ++i) {
    ASSERT_EQ(s[i].v.size(), 2u);
    EXPECT_NEAR(length(s[i].v[0]), 0.0f, 1e-5f) << "from the apex";
    const _sVector3d t = s[i].v[1];
    EXPECT_NEAR(t.x, 2.0f, 1e-5f);
    EXPECT_NEAR(length(minus(t, base)), 1.0f, 1e-4f);
    // A tangent is at right angles to the radius where it touches. For (2, 0.866, -0.5) the
    // product is 0.866 * 0.866 + (-0.5) * 1.5 = 0.
    EXPECT_NEAR(dotOf(minus(t, base), minus(t, hit)), 0.0f, 1e-4f) << "tangent";
  }
  // Two copies of one line would pass the checks above. The real end points are 2 * 0.866 = 1.73
  // apart.
  EXPECT_GT(length(minus(s[1].v[1], s[2].v[1])), 1.0f) << "two different points";
}

// From (-5, 0, 0) the eye's line through the apex meets the base plane at the centre, from (-4, 0,
// 0.4) at z = -0.2. Both points are inside the radius of 1, so there is no tangent to draw a side
// to.
TEST_F(LineArtTest, ConeSeenFromInsideItsBaseDrawsTheRingAlone) {
  const struct {
    const char* what;
    _sVector3d eye;
  } cases[] = {{"along the axis", {-5, 0, 0}}, {"apex over the base", {-4, 0, 0.4f}}, {"no camera", {0, 0, 0}}};
  for (const auto& c : cases) {
    // An x of 0 marks the row that runs without a camera; it is not used as a position.
    if (c.eye.x == 0) {
      manager_.attachCamera(nullptr);
    } else {
      placeCamera(c.eye);
      manager_.attachCamera(&camera_);
    }
    collect();
    cLineArt::_drawCone(&manager_, {0, 0, 0}, {1, 0, 0}, 2.0f, std::atan(0.5f), nullptr);
    const std::vector<Strip> s = strips();
    ASSERT_EQ(s.size(), 1u) << c.what;
    for (const _sVector3d& p : s[0].v) {
      // A division by a zero length would surface here as NaN, which the strip count cannot show.
      EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) << c.what;
    }
  }
}

TEST_F(LineArtTest, ShapeCountsAndPrimitivesByKind) {
  collect();
  cLineArt::_drawLine(&manager_, {0, 0, 0}, {1, 2, 3}, nullptr);
  cLineArt::_drawTriangle(&manager_, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, cLineArt::kWhite, false);
  cLineArt::_drawTriangle(&manager_, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, cLineArt::kWhite, true);
  cLineArt::_drawCross(&manager_, {0, 0, 0}, 2.0f, nullptr);
  cLineArt::_drawEllipse(&manager_, {0, 0, 0}, {2, 1}, {1, 0, 0}, {0, 1, 0}, cLineArt::kWhite);
  cLineArt::_drawOvalSphere(&manager_, {0, 0, 0}, {1, 2, 3}, {1, 0, 0}, {0, 1, 0}, cLineArt::kWhite);
  const std::vector<Strip> s = strips();
  const struct {
    size_t vertices;
    uint32_t type;
  } expected[] = {{2, _sScene::kPRIMITIVETYPE_LINESTRIP},  {4, _sScene::kPRIMITIVETYPE_LINESTRIP},
                  {4, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP}, {2, _sScene::kPRIMITIVETYPE_LINESTRIP},
                  {2, _sScene::kPRIMITIVETYPE_LINESTRIP},  {33, _sScene::kPRIMITIVETYPE_LINESTRIP},
                  {33, _sScene::kPRIMITIVETYPE_LINESTRIP}, {33, _sScene::kPRIMITIVETYPE_LINESTRIP},
                  {33, _sScene::kPRIMITIVETYPE_LINESTRIP}};
  ASSERT_EQ(s.size(), sizeof expected / sizeof expected[0]);
  for (size_t i = 0; i < s.size(); ++i) {
    EXPECT_EQ(s[i].v.size(), expected[i].vertices) << i;
    EXPECT_EQ(s[i].type, expected[i].type) << i;
  }
  // The cross's arms are the eye's diagonals, reaching size / 2 along right and up.
  EXPECT_NEAR(length(minus(s[3].v[0], s[3].v[1])), 2.0f * std::sqrt(2.0f), 1e-4f);
  // Seen from the z axis, right is x and up is y. An arm of size 2 joins (1, 1) and (-1, -1),
  // hence the length 2 * sqrt(2); the other arm runs where x = -y.
  EXPECT_NEAR(s[3].v[0].x, s[3].v[0].y, 1e-4f);
  EXPECT_NEAR(s[4].v[0].x, -s[4].v[0].y, 1e-4f);
  // The ellipse's axes reach its radii; the oval sphere's three rings span its three radii.
  EXPECT_NEAR(s[5].v[0].x, 2.0f, 1e-5f);
  // Vertex 8 is a quarter of the 32 steps, so it lies on the second axis while vertex 0 lies on
  // the first.
  EXPECT_NEAR(s[5].v[8].y, 1.0f, 1e-5f);
  // The third axis is not passed in: for x and y it comes out along +z. This ring starts there and
  // reaches the y radius a quarter turn later.
  EXPECT_NEAR(s[8].v[0].z, 3.0f, 1e-5f);
  EXPECT_NEAR(s[8].v[8].y, 2.0f, 1e-5f);
}

TEST(LineArtColour, ColourWordsByTable) {
  const struct {
    _sVector4d colour;
    // Alpha is the top byte, then red, green and blue. In the third row 0.5 * 255 = 127.5 gives
    // alpha 7F, red 2 is held at FF and green -1 at 00. A NaN channel becomes 0.
    uint32_t word;
  } cases[] = {
      {{1, 1, 1, 1}, 0xFFFFFFFFu},
      {{1, 0.5f, 0.25f, 1}, 0xFFFF7F3Fu},  // 127.5 and 63.75 truncated
      {{2, -1, 0, 0.5f}, 0x7FFF0000u},     // clamped
      {{NAN, 0, 0, 1}, 0xFF000000u},
      {{0, 0, 1, 0}, 0x000000FFu},
  };
  for (const auto& c : cases) EXPECT_EQ(cLineArt::toColorWord(c.colour), c.word) << std::hex << c.word;
}

TEST_F(LineArtTest, ShapesWaitInTheQueueOutsideCollection) {
  cLineArt art;
  art.initialize(&manager_, 128);
  const _sVector4d red = {1, 0, 0, 1};
  // The end point's y carries the index, so after the flush s[127] ending at y = 127 shows that
  // order was kept and that the newest shape was dropped, not the oldest.
  for (int i = 0; i < 129; ++i) art.drawLine({0, 0, 0}, {1, static_cast<float>(i), 0}, i == 0 ? &red : nullptr);
  EXPECT_EQ(art.getQueueNumber(), 128u) << "the 129th is dropped";
  EXPECT_EQ(art.getQueue()[0].colour.x, 1.0f);
  EXPECT_EQ(art.getQueue()[1].colour.y, 1.0f) << "queued without a colour: white";
  collect();
  art.draw();
  const std::vector<Strip> s = strips();
  ASSERT_EQ(s.size(), 128u);
  EXPECT_EQ(s[0].colour, 0xFFFF0000u);
  EXPECT_EQ(s[1].colour, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(s[127].v[1].y, 127.0f);
  EXPECT_EQ(art.getQueueNumber(), 0u);

  // While collecting a shape goes straight into the packets.
  art.drawSphere({0, 0, 0}, 1.0f, &red);
  EXPECT_EQ(art.getQueueNumber(), 0u);
  // The 128 flushed lines and the sphere's one ring, in the same packet list.
  EXPECT_EQ(strips().size(), 129u);
}

TEST_F(LineArtTest, AFlushOutsideCollectionDiscardsTheQueue) {
  cLineArt art;
  art.initialize(&manager_, 8);
  art.drawCircle({0, 0, 0}, 1.0f, {0, 1, 0}, nullptr);
  art.drawCone({0, 0, 0}, {0, 1, 0}, 1.0f, 0.5f, nullptr);
  art.drawCapsule({0, 0, 0}, {1, 0, 0}, 0.2f, nullptr);
  // A shape takes one entry however many strips it becomes; a capsule can make four when drawn.
  EXPECT_EQ(art.getQueueNumber(), 3u);
  // draw() empties the queue even when nothing is being collected, so old shapes neither fill it
  // up nor appear in a later frame.
  art.draw();
  EXPECT_EQ(art.getQueueNumber(), 0u);
  collect();
  art.draw();
  EXPECT_TRUE(strips().empty()) << "nothing left from before";

  // Switched off: nothing is drawn or queued.
  art.setEnable(false);
  art.drawLine({0, 0, 0}, {1, 0, 0}, nullptr);
  EXPECT_TRUE(strips().empty());
  // The switch is tried on both routes: above while packets are collected, and below after the
  // list is reset, where the queue is checked.
  manager_.initializePacketList();
  art.drawLine({0, 0, 0}, {1, 0, 0}, nullptr);
  EXPECT_EQ(art.getQueueNumber(), 0u);
  // A queue of no room keeps nothing.
  cLineArt none;
  none.initialize(&manager_, 0);
  // The same rule as for the 129th shape above: a queue at its capacity, here 0, drops what comes
  // next.
  none.drawLine({0, 0, 0}, {1, 0, 0}, nullptr);
  EXPECT_EQ(none.getQueueNumber(), 0u);
}

}  // namespace
