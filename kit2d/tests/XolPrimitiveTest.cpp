// The immediate primitives, read back from the packets the scene manager holds: strip joins
// and whole groups, kinds by type, blend codes, textures by checked index, the overflow of the
// packet table for both call kinds, camera-facing particle corners and order, what the polygon
// draws leave behind, the line strip, the staging store and the end-of-frame callback.
#include <gtest/gtest.h>

#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "kit2d/render/xol_matrix.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/KitRenderSupport.h"

namespace {

using kitrender_test::KitRenderFramework;
using kitrender_test::Vertex;

// Vertex i at (i, 10 i, 0) with texture coordinates (i, -i) and colour 0xFF0000i.
std::vector<XolTextureVertex> numbered(int n) {
  // The fields are different functions of i, so a mix-up between vertices or fields shows. Vertex
  // 2 is (2, 20, 0) with coordinates (2, -2) and colour 0xFF000002.
  std::vector<XolTextureVertex> v;
  for (int i = 0; i < n; ++i) {
    const float f = static_cast<float>(i);
    v.push_back({f, 10.0f * f, 0.0f, f, -f, {0xFF000000u | static_cast<uint32_t>(i)}});
  }
  return v;
}

// The input index each output vertex came from (by its x).
std::vector<int> sources(const std::vector<Vertex>& out) {
  // Valid only while the matrix leaves x unchanged, because x itself carries the index.
  std::vector<int> s;
  for (const Vertex& v : out) s.push_back(static_cast<int>(v.x));
  return s;
}

class XolPrimitiveTest : public KitRenderFramework {
protected:
  // The texture borrows the database, so it goes first and the fixture's reference after it. Tests
  // that never call texture() leave both pointers null.
  void TearDown() override {
    if (texture_ != nullptr) delete texture_;
    if (db_ != nullptr) db_->unlink();
    KitRenderFramework::TearDown();
  }
  // A texture over a database of two textures.
  XolTexture* texture() {
    // Order of adding sets the index: t0 is 0, t1 is 1, and 2 is the first index out of range.
    // Call this once per test, since the fixture remembers one database and one texture.
    db_ = scenedb_test::database("sheet");
    scenedb_test::add(db_, scenedb_test::texture("t0", "t0.dds"));
    scenedb_test::add(db_, scenedb_test::texture("t1", "t1.dds"));
    texture_ = new XolTexture(reinterpret_cast<QetChunk*>(db_), false);
    return texture_;
  }
  // Returns a list taken at the time of the call, so call it again after a further draw.
  std::vector<const scenePacket*> queued() const { return primitives(defaultManager_); }

  _sSerial::_sSceneDatabase* db_ = nullptr;
  XolTexture* texture_ = nullptr;
};

}  // namespace

// Groups of a strip are joined into one packet by repeating the last vertex of a group and the
// first of the next, which makes triangles without area. With g groups of n that is g * n + 2 * (g
// - 1) vertices: 8 in groups of 4 give 10, and 12 give 16. An incomplete last group is dropped, so
// 10 behaves as 8. Lines and triangles are passed through and accept a group size of 0; strips do
// not.
TEST_F(XolPrimitiveTest, TypeCountAndGroupSizeDecideKindAndVertices) {
  struct Case {
    uint32_t type;
    int count, n;
    _sScene::PRIMITIVE_TYPE kind;
    std::vector<int> out;  // the source index of each vertex; empty: nothing queued
  };
  const Case cases[] = {
      {1, 8, 4, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7}},
      {3, 12, 4, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 7, 8, 8, 9, 10, 11}},
      {3, 10, 4, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7}},  // whole groups only
      {1, 3, 4, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP, {}},                              // no whole group
      {1, 8, 0, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP, {}},
      {3, 8, -2, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP, {}},
      {1, 4, 4, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP, {0, 1, 2, 3}},
      {5, 4, 0, _sScene::kPRIMITIVETYPE_LINES, {0, 1, 2, 3}},
      {4, 6, 0, _sScene::kPRIMITIVETYPE_TRIANGLES, {0, 1, 2, 3, 4, 5}},
      {19, 3, 3, _sScene::kPRIMITIVETYPE_TRIANGLES, {0, 1, 2}},
      {4, 0, 0, _sScene::kPRIMITIVETYPE_TRIANGLES, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " count " << c.count << " n " << c.n);
    // Each case starts with an empty packet list and with the environment's slot count and vertex
    // budget back at their starting values; otherwise the counts below would add up across cases.
    defaultManager_->beginPacketList();
    XolEnv::DrawAllPrimitive(env_);
    XolPrimitiveSetType(static_cast<XolPrimitiveType>(c.type), 1);
    const std::vector<XolTextureVertex> in = numbered(c.count);
    const int result = XolPrimitiveSetTextureVertex(in.data(), c.count, c.n, nullptr);
    const auto packets = queued();
    // A refused call must leave no trace: it answers 0, queues no packet and takes no slot.
    if (c.out.empty()) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(packets.empty());
      EXPECT_EQ(env_->_primitiveCount, 0u);
      continue;
    }
    EXPECT_EQ(result, 1);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0]->usPrimitiveType, c.kind);
    const std::vector<Vertex> out = vertices(packets[0]);
    EXPECT_EQ(sources(out), c.out);
    for (size_t i = 0; i < out.size(); ++i) {
      // Each output vertex keeps its own input's coordinates and colour.
      const int s = c.out[i];
      EXPECT_EQ(out[i].y, 10.0f * static_cast<float>(s));
      EXPECT_EQ(out[i].u, static_cast<float>(s));
      EXPECT_EQ(out[i].v, -static_cast<float>(s));
      EXPECT_EQ(out[i].colour, 0xFF000000u | static_cast<uint32_t>(s));
    }
    EXPECT_EQ(env_->_primitiveCount, 1u);
    // The budget is charged for vertices put out, joins included: 8 inputs that become 10 leave
    // 10230 of 10240.
    EXPECT_EQ(env_->GetRestVertexCount(), XolEnv::kVertexBudget - out.size());
    // Follows from the 1 given to XolPrimitiveSetType, the transparency argument.
    EXPECT_TRUE(packets[0]->pAttribute->bEnableAlphaBlend);
  }
}

// A given matrix replaces the current one and is not combined with it: vertex 2 has x 2 and lands
// at 4 under the scale, with no trace of the 100. With null the current matrix applies, giving
// 102.
TEST_F(XolPrimitiveTest, TheMatrixGivenOrTheCurrentOneMovesTheVertices) {
  const std::vector<XolTextureVertex> in = numbered(3);
  XolMatrixTranslateXYZ(100.0f, 0.0f, 0.0f);
  ASSERT_EQ(XolPrimitiveSetTextureVertex(in.data(), 3, 3, nullptr), 1);
  QetMatrix m;
  QetMatrixInit(&m);
  QetMatrixScaleXYZ(&m, 2.0f, 2.0f, 2.0f);
  ASSERT_EQ(XolPrimitiveSetTextureVertex(in.data(), 3, 3, &m), 1);
  const auto packets = queued();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(vertices(packets[0])[2].x, 102.0f);
  EXPECT_EQ(vertices(packets[1])[2].y, 40.0f);
  EXPECT_EQ(vertices(packets[1])[2].x, 4.0f);
}

// The setter writes to the next free slot, the one at _primitiveCount, so it must come before the
// draw it is meant for. The packet knows fewer modes than the kit: both multiply codes become 2,
// and four others share 0. The attribute keeps the kit's own code, which could not be recovered
// from the packet.
TEST_F(XolPrimitiveTest, BlendCodesGoToTheFreePacketAndTheAttribute) {
  struct Case {
    XolBlendMode kit;
    uint32_t packet;
  };
  for (const Case c : {Case{kXolBlendAdd, 1}, Case{kXolBlendDestAlpha, 0}, Case{kXolBlendMultiply, 2},
                       Case{kXolBlendMultiply2, 2}, Case{kXolBlendInvert, 3}, Case{kXolBlendAlpha, 0},
                       Case{kXolBlendNone, 0}, Case{kXolBlendDestAlphaAdd, 0}}) {
    EXPECT_EQ(XolPrimitiveSetBlendMode(c.kit), 1);
    EXPECT_EQ(static_cast<uint32_t>(env_->_primitives[env_->_primitiveCount].attribute.uBlendMode), c.packet)
        << c.kit;
    EXPECT_EQ(env_->_pAttribute->blendCode, c.kit);
  }
  XolPrimitiveSetBlendMode(kXolBlendAdd);
  const std::vector<XolTextureVertex> in = numbered(3);
  XolPrimitiveSetTextureVertex(in.data(), 3, 3, nullptr);
  ASSERT_EQ(queued().size(), 1u);
  EXPECT_EQ(queued()[0]->pAttribute->uBlendMode, _sAttribute::kBLENDMODE_ADDITIVE);
}

TEST_F(XolPrimitiveTest, TexturesAreTakenByCheckedIndexAndForgottenWhenRetired) {
  XolTexture* t = texture();
  // Nothing has been drawn yet, so slot 0 is the free one that the setters write to.
  _sPrimitive& slot = env_->_primitives[0];
  XolPrimitiveSetTexture(t, 1);
  EXPECT_EQ(slot.attribute.pTexture, db_->getTexture(1));
  // Index 2 is one past the end, 300 is far past it and -1 is below the start. A refused index
  // clears the slot instead of keeping the texture set before it.
  for (int32_t bad : {2, 300, -1}) {
    XolPrimitiveSetTexture(t, bad);
    EXPECT_EQ(slot.attribute.pTexture, nullptr) << bad;
  }
  XolPrimitiveSetTexture(nullptr, 0);
  EXPECT_EQ(slot.attribute.pTexture, nullptr);
  // A polygon draw takes the environment's texture, checked the same way.
  env_->SetTexture(t, 0);
  const std::vector<XolTextureVertex> in = numbered(4);
  EXPECT_EQ(XolPolygon2DDrawStrip(in.data(), 4), 1);
  // The index is out of range for two textures, yet the strip is still drawn, just without a
  // texture.
  env_->SetTexture(t, 7);
  EXPECT_EQ(XolPolygon2DDrawStrip(in.data(), 4), 1);
  auto packets = queued();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0]->pAttribute->pTexture, db_->getTexture(0));
  EXPECT_EQ(packets[1]->pAttribute->pTexture, nullptr);
  // The slot keeps its texture until the frame's packets are retired.
  XolPrimitiveSetTexture(t, 1);
  EXPECT_EQ(env_->_primitives[2].attribute.pTexture, db_->getTexture(1));
  EXPECT_EQ(env_->_primitives[0].attribute.pTexture, db_->getTexture(0));
  // Clearing happens when the callback packet runs, not when it is added, so slots stay intact
  // while their packets are pending.
  env_->AddCallback();
  EXPECT_EQ(runCallbacks(defaultManager_), 1);
  EXPECT_EQ(env_->_primitiveCount, 0u);
  EXPECT_EQ(env_->GetRestVertexCount(), 10240u);
  // A slot that kept its texture would pass it on to a later draw that sets none, which is what
  // the next draw checks.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(env_->_primitives[i].attribute.pTexture, nullptr) << i;
  // The next frame's texture-vertex call draws with none.
  defaultManager_->beginPacketList();
  XolPrimitiveSetType(kXolPrimitiveTriangles, 1);
  XolPrimitiveSetTextureVertex(in.data(), 3, 3, nullptr);
  ASSERT_EQ(queued().size(), 1u);
  EXPECT_EQ(queued()[0]->pAttribute->pTexture, nullptr);
}

TEST_F(XolPrimitiveTest, TheCallbackIsAType259PacketAndRestoresTheBudget) {
  const std::vector<XolTextureVertex> in = numbered(6);
  // Group size 0 works because the type in force here is not a strip. Six vertices are charged:
  // 10240 - 6 = 10234.
  XolPrimitiveSetTextureVertex(in.data(), 6, 0, nullptr);
  EXPECT_EQ(env_->GetRestVertexCount(), 10234u);
  env_->AddCallback();
  // The callback was queued last, so it is the final entry of the list.
  const scenePacket* callback = defaultManager_->getPacketList()[defaultManager_->getPacketNumber() - 1];
  EXPECT_EQ(callback->ulType, scenePacket::kTYPE_CALLBACK);
  EXPECT_EQ(callback->ullKey, 0x3000000000000000ull);
  // The packet carries its environment, which is how the callback knows whose slots and budget to
  // restore.
  EXPECT_EQ(callback->pCallbackData, env_);
  runCallbacks(defaultManager_);
  EXPECT_EQ(env_->GetRestVertexCount(), 10240u);
}

// The call that takes the last slot raises the overflow flag and answers 0 for both kinds, but the
// kinds differ in what they queue: the texture-vertex call still queues its packet, giving 1024,
// while the particle call does not, leaving 1023.
TEST_F(XolPrimitiveTest, TheTableOverflowsAt1024ForBothCallKinds) {
  const std::vector<XolTextureVertex> in = numbered(3);
  const XolParticleVertex particle = {0, 0, 0, {0xFFFFFFFFu}, 1, 1, 0, 0, 1, 1, 0, 0};
  struct Case {
    bool particle;
    size_t queuedAfter;  // packets of the manager after the 1024th call
  };
  for (const Case c : {Case{false, 1024}, Case{true, 1023}}) {
    SCOPED_TRACE(c.particle ? "particle" : "texture vertex");
    defaultManager_->beginPacketList();
    // The second case depends on this restart: the first leaves the table full and the overflow
    // flag raised, and the flag must be down again before the last call.
    XolEnv::DrawAllPrimitive(env_);
    // 1023 calls of 3 vertices use 3069 of the 10240 budget, so the table runs out, not the
    // vertices.
    for (int i = 0; i < 1023; ++i) ASSERT_EQ(XolPrimitiveSetTextureVertex(in.data(), 3, 3, nullptr), 1) << i;
    EXPECT_FALSE(ZuvoVelostraSystem::_bXolPrimOverFlow);
    const int result = c.particle ? XolPrimitiveSetParticleVertex(&particle, 1)
                                  : XolPrimitiveSetTextureVertex(in.data(), 3, 3, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(ZuvoVelostraSystem::_bXolPrimOverFlow);
    EXPECT_EQ(env_->_primitiveCount, 1024u);
    EXPECT_EQ(queued().size(), c.queuedAfter);
    // No free packet: the setters change nothing, the calls queue nothing.
    XolPrimitiveSetBlendMode(kXolBlendAdd);
    EXPECT_EQ(env_->_pAttribute->blendCode, 0u);
    EXPECT_EQ(XolPrimitiveSetTextureVertex(in.data(), 3, 3, nullptr), 0);
    EXPECT_EQ(XolPrimitiveSetParticleVertex(&particle, 1), 0);
    EXPECT_EQ(XolLine3DDrawStrip(nullptr, 0, 0), 0);
    // Polygon draws answer 1 whether or not a packet was queued, so the packet count is the real
    // check.
    EXPECT_EQ(XolPolygon3DDrawStrip(in.data(), 3), 1);
    EXPECT_EQ(queued().size(), c.queuedAfter);
  }
}

TEST_F(XolPrimitiveTest, RefusedVertexSpaceQueuesNothingAndKeepsTheSlot) {
  _sPrimitive::terminateWorkBuffer();
  // The work buffer is shrunk to 96 bytes, room for four vertices of 24 bytes. Six need 144 and
  // are refused; four fit exactly.
  _sPrimitive::initializeWorkBuffer(24 * 4, 64);
  const std::vector<XolTextureVertex> in = numbered(6);
  EXPECT_EQ(XolPrimitiveSetTextureVertex(in.data(), 6, 0, nullptr), 0);
  EXPECT_TRUE(ZuvoVelostraSystem::_bZirnPacketOverFlow);
  EXPECT_EQ(env_->_primitiveCount, 0u);
  EXPECT_EQ(XolPrimitiveSetTextureVertex(in.data(), 4, 0, nullptr), 1);
  // The flag describes the latest request, so a later success lowers it. The refused call took no
  // slot, which is why the count is now 1.
  EXPECT_FALSE(ZuvoVelostraSystem::_bZirnPacketOverFlow);
  EXPECT_EQ(env_->_primitiveCount, 1u);
}

// Each particle becomes two triangles, six vertices, and the array is walked from its end. Corners
// lie half the size from the centre: B at x 10 with width 2 starts at 11, and A, 2 wide and 4
// high, spans x -1 to 1 and y -2 to 2. The upper edge takes the first v coordinate and the lower
// edge the second.
TEST_F(XolPrimitiveTest, ParticlesFaceTheCameraLastFirst) {
  XolPrimitiveSetType(kXolPrimitiveParticles, 1);
  const XolParticleVertex particles[2] = {
      {0, 0, 0, {0xFF00FF00u}, 2, 4, 0.0f, 0.0f, 0.5f, 1.0f, 0, 0},   // A
      {10, 0, 0, {0xFF0000FFu}, 2, 2, 0.5f, 0.0f, 1.0f, 1.0f, 0, 0},  // B
  };
  // Written straight to the attribute, not through the setter, to show that the particle call
  // itself carries the blend code into the packet.
  env_->_pAttribute->blendCode = kXolBlendAdd;
  ASSERT_EQ(XolPrimitiveSetParticleVertex(particles, 2), 1);
  const auto packets = queued();
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0]->usPrimitiveType, _sScene::kPRIMITIVETYPE_TRIANGLES);
  EXPECT_EQ(packets[0]->pAttribute->uBlendMode, _sAttribute::kBLENDMODE_ADDITIVE);
  EXPECT_EQ(env_->_pAttribute->blendCode, kXolBlendAdd);
  const std::vector<Vertex> out = vertices(packets[0]);
  ASSERT_EQ(out.size(), 12u);
  // B first.
  EXPECT_EQ(out[0].colour, 0xFF0000FFu);
  EXPECT_EQ(out[0].x, 11.0f);
  EXPECT_EQ(out[6].colour, 0xFF00FF00u);
  // A's corners (+1, +1), (-1, +1), (-1, -1), again, (+1, -1), again (+1, +1), under the
  // default camera's identity view.
  const float corners[6][4] = {{1, 2, 0.5f, 0}, {-1, 2, 0, 0}, {-1, -2, 0, 1}, {-1, -2, 0, 1}, {1, -2, 0.5f, 1},
                               {1, 2, 0.5f, 0}};
  for (int k = 0; k < 6; ++k) {
    const Vertex& v = out[6 + k];
    EXPECT_EQ(v.x, corners[k][0]) << k;
    EXPECT_EQ(v.y, corners[k][1]) << k;
    EXPECT_EQ(v.z, 0.0f) << k;
    EXPECT_EQ(v.u, corners[k][2]) << k;
    EXPECT_EQ(v.v, corners[k][3]) << k;
  }
  EXPECT_EQ(env_->GetRestVertexCount(), 10240u - 12u);
}

TEST_F(XolPrimitiveTest, ParticlesTurnInTheImagePlaneAndFaceATurnedCamera) {
  // The camera looks down -x from (10, 0, 0): its right axis is world -z... set by look-at.
  defaultCamera_.vPosition = {10.0f, 0.0f, 0.0f};
  defaultCamera_.vInterest = {0.0f, 0.0f, 0.0f};
  defaultCamera_.vUp = {0.0f, 1.0f, 0.0f};
  // The three vectors are just inputs; the view is built here, and the particles take their right
  // and up axes from it.
  defaultCamera_.setLookAt();
  XolPrimitiveSetType(kXolPrimitiveParticles, 1);
  const XolParticleVertex p = {0, 0, 0, {0xFFFFFFFFu}, 2, 2, 0, 0, 1, 1, 16384, 0};  // a quarter turn
  ASSERT_EQ(XolPrimitiveSetParticleVertex(&p, 1), 1);
  const std::vector<Vertex> out = vertices(queued()[0]);
  // Camera right = (0, 0, -1), up = (0, 1, 0); turned a quarter, the quad's x axis is up and
  // its y axis is -right: corner (+1, +1) lies at up - right = (0, 1, 1).
  EXPECT_NEAR(out[0].x, 0.0f, 1e-5f);
  EXPECT_NEAR(out[0].y, 1.0f, 1e-5f);
  EXPECT_NEAR(out[0].z, 1.0f, 1e-5f);
}

TEST_F(XolPrimitiveTest, PolygonDrawsLeaveTheirTypeAndTransparency) {
  const std::vector<XolTextureVertex> in = numbered(8);
  // Opaque lines are chosen as the starting state because they differ from what the draws set, so
  // every change is visible. Code that relies on its own type must set it again after a polygon
  // draw.
  XolPrimitiveSetType(kXolPrimitiveLines, 0);
  EXPECT_EQ(XolPolygon2DDrawStrip(in.data(), 8), 1);
  EXPECT_EQ(XolPrimitive::uCurrentPrimitiveType, 3u);
  EXPECT_EQ(XolPrimitive::bCurrentTransparent, 1u);
  EXPECT_EQ(XolPolygon3DDrawStrip(in.data(), 8), 1);
  EXPECT_EQ(XolPrimitive::uCurrentPrimitiveType, 1u);
  // The same 8 vertices in groups of 4 need a join, hence 10 vertices in the third packet, while
  // the strip calls treat their input as one group.
  EXPECT_EQ(XolPolygon2DDrawList(in.data(), 8, 4), 1);
  EXPECT_EQ(XolPrimitive::uCurrentPrimitiveType, 3u);
  EXPECT_EQ(XolPolygon2DDrawList(in.data(), 8, 0), 1) << "nothing to draw, still 1";
  const auto packets = queued();
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[0]->usVertexNumber, 8u) << "one group, no joins";
  EXPECT_EQ(packets[1]->usVertexNumber, 8u);
  EXPECT_EQ(packets[2]->usVertexNumber, 10u);
  for (const scenePacket* p : packets) EXPECT_EQ(p->usPrimitiveType, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP);
}

TEST_F(XolPrimitiveTest, AnOpaqueLineStripHasNoTexture) {
  XolTexture* t = texture();
  // Put in the very slot the line will use, so that the null check below shows the line strip
  // dropping it.
  XolPrimitiveSetTexture(t, 0);
  // Wider than the packet's sort group, which keeps the low 16 bits: 0x12345 arrives as 0x2345.
  env_->SetSortGroup(0x12345);
  const KfVector points[3] = {{0, 0, 0, 9}, {1, 2, 3, 9}, {4, 5, 6, 9}};
  XolMatrixTranslateXYZ(0.0f, 0.0f, 10.0f);
  ASSERT_EQ(XolLine3DDrawStrip(points, 3, 0), 1);
  const auto packets = queued();
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0]->usPrimitiveType, _sScene::kPRIMITIVETYPE_LINESTRIP);
  EXPECT_FALSE(packets[0]->pAttribute->bEnableAlphaBlend);
  EXPECT_EQ(packets[0]->pAttribute->pTexture, nullptr);
  EXPECT_EQ(packets[0]->pAttribute->ulVertexFormat, 1u);
  EXPECT_EQ(packets[0]->pAttribute->usSortGroup, 0x2345u);
  // A line vertex is a bare position, so three points make nine floats and the fourth component,
  // 9, is not carried over. Element 8 is the last point's z, 6 moved by 10, and element 4 is the
  // second point's y.
  float xyz[9];
  std::memcpy(xyz, packets[0]->pVertexList, sizeof xyz);
  EXPECT_EQ(xyz[8], 16.0f);
  EXPECT_EQ(xyz[4], 2.0f);
  // The last argument is the transparency, which switches alpha blending on for this strip.
  EXPECT_EQ(XolLine3DDrawStrip(points, 2, 1), 1);
  EXPECT_TRUE(queued()[1]->pAttribute->bEnableAlphaBlend);
}

// Texture vertices are moved twice: by the matrix given when stored, then by the current matrix at
// the end. Vertex 0 goes from x 0 to 5 and then from y 0 to 7, and vertex 3 ends at x 8.
TEST_F(XolPrimitiveTest, TheStagingStoreQueuesAsTheArrayCallsDoAndNeverOverflows) {
  QetMatrix shift;
  QetMatrixInit(&shift);
  QetMatrixTranslateXYZ(&shift, 5.0f, 0.0f, 0.0f);
  XolMatrixTranslateXYZ(0.0f, 7.0f, 0.0f);
  XolPrimitiveSetType(kXolPrimitiveStrip2D, 1);
  XolPrimitiveBeginTextureVertex(2);
  for (int i = 0; i < 4; ++i) {
    XolPrimitiveStoreTextureVertex(static_cast<float>(i), 0, 0, 0, 0, {0xFFFFFFFFu}, &shift);
  }
  // Null does not stand for the current matrix here as it does in the array call.
  XolPrimitiveStoreTextureVertex(1, 1, 1, 0, 0, {0}, nullptr);  // no matrix: not stored
  EXPECT_EQ(env_->_storeCount, 4u);
  // Ending queues the staged vertices as one draw, using the group size given at the beginning,
  // and empties the store.
  XolPrimitiveEndTextureVertex();
  EXPECT_EQ(env_->_storeCount, 0u);
  EXPECT_EQ(env_->_storeCorner, 0u);
  auto packets = queued();
  ASSERT_EQ(packets.size(), 1u);
  const std::vector<Vertex> out = vertices(packets[0]);
  ASSERT_EQ(out.size(), 6u);  // two groups of two, joined
  EXPECT_EQ(out[0].x, 5.0f);
  EXPECT_EQ(out[0].y, 7.0f) << "and the current matrix at the end";
  EXPECT_EQ(out[5].x, 8.0f);

  XolPrimitiveSetType(kXolPrimitiveParticles, 1);
  XolPrimitiveBeginParticleVertex();
  // Colour follows the texture coordinates in this call but comes before the size in the
  // structure, so the stored fields are checked by name.
  XolPrimitiveStoreParticleVertex(1, 2, 3, 2, 2, 0, 0, 1, 1, {0xFF102030u}, 0, 99);
  EXPECT_EQ(env_->_storeCorner, 1u);
  // Read before the end call, the store still holds the particle as given; the current matrix has
  // not been applied yet.
  const auto* stored = reinterpret_cast<const XolParticleVertex*>(env_->_primitiveStore);
  EXPECT_EQ(stored->z, 3.0f);
  EXPECT_EQ(stored->colour.ulColor, 0xFF102030u);
  EXPECT_EQ(stored->last, 99);
  XolPrimitiveEndParticleVertex();
  packets = queued();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[1]->usVertexNumber, 6u);
  EXPECT_EQ(vertices(packets[1])[0].y, 10.0f) << "centre moved at the end: 2 + 7 + half the height";

  // 204800 bytes hold 8533 texture vertices: the 8534th is refused.
  XolPrimitiveBeginTextureVertex(3);
  for (int i = 0; i < 8534; ++i) XolPrimitiveStoreTextureVertex(0, 0, 0, 0, 0, {0}, &shift);
  EXPECT_EQ(env_->_storeCount, 8533u);
  // Beginning again without an end discards what was staged, so the count restarts at 0. A
  // particle takes 48 bytes, so 4266 fit in 204800 and the 4267th is refused.
  XolPrimitiveBeginParticleVertex();
  for (int i = 0; i < 4267; ++i) XolPrimitiveStoreParticleVertex(0, 0, 0, 1, 1, 0, 0, 1, 1, {0}, 0, 0);
  EXPECT_EQ(env_->_storeCount, 4266u);
}
