// Immediate primitives on scene managers, without a display (the recording GL tables stand in
// for GL): queuing (sort attributes, depths, the vertex and attribute limits, a primitive
// queued twice), the one-call operations from the current state (cull mode by matrix mode, no
// manager), billboard corners, the packet's execution and the attribute's exec.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "engine/tests/PrimitiveFakes.h"
#include "engine/tests/RecordingGL.h"

namespace {

using Calls = std::vector<std::string>;
// Depths are expected to run from kEps to 1 - kEps: a 2D depth below the range is raised to kEps,
// and a primitive with no position gets 1 - kEps.
constexpr float kEps = _sMath::EPSILON;

// Gives each test manager 5 with an open packet list, a small work buffer and recorders in place
// of GL. The engine keeps most of this state in statics, so whatever a test changes there has to
// be put back in TearDown or it reaches the next test.
class PrimitivePackets : public ::testing::Test {
protected:
  // The resets run first so that the window size, recorders and shader manager set after them
  // stand. The list is begun last, which lets a test queue at once.
  void SetUp() override {
    _sSystem::resetForTest();
    _sScene::resetForTest();
    _sRender::resetForTest();
    _sSystem::ulWindowSizeX = 640;
    _sSystem::ulWindowSizeY = 480;
    recgl::install();
    primfake::installImmediate();
    _sScene::pShaderManager = &shaders_;
    // 4096 bytes and 8 attributes. A quad of format 0x29 takes 4 x 24 = 96 bytes and one
    // attribute, so the five quads of the sorting test use 480 bytes and five attributes.
    _sPrimitive::initializeWorkBuffer(4096, 8);
    manager_ = new _sSceneManager;
    manager_->initialize(5);
    manager_->beginPacketList();
  }
  // The manager goes first, while the buffers and the recording tables it may use are still there.
  // The shader manager pointer must be cleared because shaders_ is a member of the fixture and
  // dies with it.
  void TearDown() override {
    manager_->terminate();
    delete manager_;
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::ulThresholdNumberCurrent = 0;
    _sPrimitive::resetCurrentState();
    _sScene::pShaderManager = nullptr;
    primfake::uninstallImmediate();
    recgl::uninstall();
    _sScene::resetForTest();
    _sRender::resetForTest();
    _sSystem::resetForTest();
  }
  // A quad of 0x29 vertices at depth z, through setup.
  static bool quad(_sPrimitive& p, float z) {
    // A failed setup is returned rather than asserted here, since gtest's ASSERT macros need a
    // function returning void; callers wrap the call in ASSERT_TRUE.
    if (!p.setup(_sScene::kPRIMITIVETYPE_QUADS, 0x29, 4)) return false;
    const _sPolyVertexPCT v[4] = {{-1, -1, z, 0xFFFFFFFFu, 0, 0}, {1, -1, z, 0xFFFFFFFFu, 1, 0},
                                  {1, 1, z, 0xFFFFFFFFu, 1, 1}, {-1, 1, z, 0xFFFFFFFFu, 0, 1}};
    // A straight copy works because _sPolyVertexPCT has the layout of format 0x29: 12 bytes of
    // position, 4 of colour and 8 of UV. A change to either side must be made to both.
    std::memcpy(p.getVertexList(), v, sizeof v);
    return true;
  }
  // Runs the packets of manager_ alone, naming it as the current manager only for the call. Unlike
  // _sScene::execute it leaves the work buffer and the attribute array filled, so a test can still
  // look at them afterwards.
  void execute() {
    _sScene::pCurrentSceneManager = manager_;
    manager_->executePacketList();
    _sScene::pCurrentSceneManager = nullptr;
  }
  // Counts the recorded draws, one "begin" entry for each. Searching backwards from position 0 can
  // match only at the start of the string, which makes rfind a prefix test.
  static size_t begins() {
    return static_cast<size_t>(std::count_if(primfake::g_immediate.begin(), primfake::g_immediate.end(),
                                             [](const std::string& c) { return c.rfind("begin", 0) == 0; }));
  }

  primfake::KeyManager shaders_;
  _sSceneManager* manager_ = nullptr;
};

TEST_F(PrimitivePackets, SortAttributeAndDepthByTransformAndBlending) {
  _sCamera camera;
  camera.vPosition = {0, 0, 10};
  camera.vInterest = {0, 0, 0};
  camera.vUp = {0, 1, 0};
  camera.setLookAt();
  camera.setPerspective(1.0f, 4.0f / 3.0f, 1.0f, 100.0f);
  manager_->initializePacketList();  // the next begin takes the camera snapshot
  manager_->attachCamera(&camera);
  manager_->beginPacketList();
  // In 2D the depth is the first vertex's z, clamped; in 3D it is the distance from the camera
  // over the far plane. With the camera at z 10, z 0 gives 10 / 100 = 0.1 and z -10 gives 20 / 100
  // = 0.2. Blending moves the attribute from 3 to 5 in 2D and from 0 to 2 in 3D.
  const struct {
    uint32_t matrixMode;
    bool blend;
    float z;
    uint32_t attribute;
    float depth;
  } cases[] = {
      {1, false, 0.25f, 3, 0.25f},  // 2D opaque
      {1, true, 0.5f, 5, 0.5f},     // 2D blended
      {1, false, -2.0f, 3, kEps},   // clamped
      {0, false, 0.0f, 0, 0.1f},    // 3D: 10 in front of a camera with far 100
      {0, true, -10.0f, 2, 0.2f},
  };
  for (const auto& c : cases) {
    // The primitive dies at the end of each pass, but its packet outlives it: the packet points to
    // a copy of the attribute in pAttributeBuffer.
    _sPrimitive p;
    ASSERT_TRUE(quad(p, c.z));
    p.attribute.ulMatrixMode = c.matrixMode;
    p.attribute.bEnableAlphaBlend = c.blend;
    p.attribute.usSortGroup = 3;
    manager_->addPrimitive(&p);
    EXPECT_EQ(p.getVertexList(), nullptr) << "queuing consumes the vertices";
  }
  ASSERT_EQ(manager_->getPacketNumber(), 5u);
  // Before execution the list is still in queuing order, so packet i belongs to case i and uses
  // attribute slot i.
  for (size_t i = 0; i < 5; ++i) {
    const scenePacket* packet = manager_->getPacketList()[i];
    EXPECT_EQ(packet->ulType, 3u);
    EXPECT_EQ(_sSceneManager::getPacketSortAttr(packet), cases[i].attribute) << i;
    EXPECT_NEAR(packet->fDepth, cases[i].depth, 1e-6f) << i;
    EXPECT_EQ(packet->ullKey, _sSceneManager::getSortKey(packet->fDepth, cases[i].attribute, 3, 0)) << i;
    EXPECT_EQ(packet->usVertexNumber, 4);
    EXPECT_EQ(packet->usPrimitiveType, _sScene::kPRIMITIVETYPE_QUADS);
    EXPECT_EQ(packet->pAttribute, &_sPrimitive::pAttributeBuffer[i]);
  }
  // 2D sorting not divided: the 3D attributes.
  manager_->setEnableDivide2DSort(false);
  // The threshold of 99 should reach the packet's attribute although the primitive itself never
  // asks for punch-through.
  manager_->setEnableForcedPunchThrough(true);
  manager_->setForcedPunchThroughThresholdNumber(99);
  // Beginning again drops the five packets above, so the count below is 1.
  manager_->beginPacketList();
  _sPrimitive p;
  ASSERT_TRUE(quad(p, 0.5f));
  p.attribute.ulMatrixMode = 1;
  p.attribute.bEnableAlphaBlend = true;
  manager_->addPrimitive(&p);
  ASSERT_EQ(manager_->getPacketNumber(), 1u);
  // The same blended 2D quad had attribute 5 while 2D sorting was divided; now it gets 2, like
  // blended 3D.
  EXPECT_EQ(_sSceneManager::getPacketSortAttr(manager_->getPacketList()[0]), 2u);
  EXPECT_TRUE(manager_->getPacketList()[0]->pAttribute->bEnablePunchThrough);
  EXPECT_EQ(manager_->getPacketList()[0]->pAttribute->ulThresholdNumber, 99u);
  EXPECT_FALSE(p.attribute.bEnablePunchThrough) << "only the frame's copy is forced";
}

TEST_F(PrimitivePackets, LimitsQueueNothing) {
  const scenePacket* pool = scenePacket::pPacketData;
  _sPrimitive none;
  manager_->addPrimitive(&none);  // no vertices
  manager_->addPrimitive(nullptr);
  EXPECT_EQ(manager_->getPacketNumber(), 0u);
  // More vertices than a packet can count are refused, not truncated.
  _sPrimitive::terminateWorkBuffer();
  // Room for 140000 positions of 12 bytes, enough for the 65536 and 65535 vertices reserved below.
  // Both setups therefore succeed, and the refusal can come only from addPrimitive.
  _sPrimitive::initializeWorkBuffer(12 * 140000, 8);
  _sPrimitive big;
  // One more than 16 bits can hold: cut to that size, the count would become 0.
  ASSERT_TRUE(big.setup(_sScene::kPRIMITIVETYPE_POINTS, 0x1, 65536));
  manager_->addPrimitive(&big);
  EXPECT_EQ(manager_->getPacketNumber(), 0u);
  _sPrimitive edge;
  ASSERT_TRUE(edge.setup(_sScene::kPRIMITIVETYPE_POINTS, 0x1, 65535));
  manager_->addPrimitive(&edge);
  ASSERT_EQ(manager_->getPacketNumber(), 1u);
  EXPECT_EQ(manager_->getPacketList()[0]->usVertexNumber, 65535);
  // A full attribute array takes no pool packet.
  _sPrimitive::uUsedAttributeNumber = _sPrimitive::uAttributeMaxNumber;
  // Read after the edge primitive was queued, so the comparison below concerns only the last one.
  pool = scenePacket::pPacketData;
  _sPrimitive p;
  ASSERT_TRUE(p.setup(_sScene::kPRIMITIVETYPE_POINTS, 0x1, 1));
  manager_->addPrimitive(&p);
  EXPECT_EQ(manager_->getPacketNumber(), 1u);
  EXPECT_EQ(scenePacket::pPacketData, pool);
  EXPECT_TRUE(_sPrimitive::getBufferOverflow());
}

// A primitive with no vertex, or with vertices smaller than a position, has no first position
// to take the depth from: it sorts at the far end, and nothing is read from the room after its
// own (here another primitive's vertex at z 0.25, or the end of the buffer).
TEST_F(PrimitivePackets, APrimitiveWithoutAPositionSortsAtTheFarEnd) {
  // The z of 0.25 is a marker: a depth taken from this neighbour would show as 0.25 instead of 1 -
  // kEps.
  const float next[3] = {0, 0, 0.25f};
  const struct {
    uint32_t format;
    // The cases are a full format with no vertices, a vertex of only a 4-byte colour, short of the
    // 12 bytes of a position, and a format with no components at all.
    uint32_t vertices;
  } cases[] = {{0x29, 0}, {0x8, 1}, {0x0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // Empties the work buffer for each case, so that p and the primitive set up after it start
    // from the same state.
    _sPrimitive::reset();
    manager_->beginPacketList();
    _sPrimitive p;
    ASSERT_TRUE(p.setup(_sScene::kPRIMITIVETYPE_POINTS, c.format, c.vertices));
    p.attribute.ulMatrixMode = 1;
    std::memset(p.getVertexList(), 0, _sPrimitive::getVertexSize(c.format) * c.vertices);
    // This one is set up but not queued. It only fills the room behind p, which is why one packet
    // is expected.
    _sPrimitive after;
    ASSERT_TRUE(after.setup(_sScene::kPRIMITIVETYPE_POINTS, 0x1, 1));
    std::memcpy(after.getVertexList(), next, sizeof next);
    manager_->addPrimitive(&p);
    ASSERT_EQ(manager_->getPacketNumber(), 1u);
    EXPECT_EQ(manager_->getPacketList()[0]->fDepth, 1.0f - kEps);
  }
  // At the very end of the buffer (the sanitizer build sees a read past it).
  _sPrimitive::terminateWorkBuffer();
  // Exactly one 0x29 vertex of 12 + 4 + 8 = 24 bytes. The full primitive takes it all, and the
  // empty one, whose setup must still succeed, has nothing behind it.
  _sPrimitive::initializeWorkBuffer(24, 8);
  manager_->beginPacketList();
  _sPrimitive full;
  ASSERT_TRUE(full.setup(_sScene::kPRIMITIVETYPE_POINTS, 0x29, 1));
  _sPrimitive empty;
  ASSERT_TRUE(empty.setup(_sScene::kPRIMITIVETYPE_POINTS, 0x29, 0));
  manager_->addPrimitive(&empty);
  ASSERT_EQ(manager_->getPacketNumber(), 1u);
  EXPECT_EQ(manager_->getPacketList()[0]->fDepth, 1.0f - kEps);
}

TEST_F(PrimitivePackets, QueuedTwiceIsDrawnOnceAndACallbackDrawsNothingElse) {
  _sPrimitive p;
  ASSERT_TRUE(quad(p, 0.5f));
  p.attribute.ulMatrixMode = 1;
  manager_->addPrimitive(&p);
  manager_->addPrimitive(&p);  // no new setup: nothing
  EXPECT_EQ(manager_->getPacketNumber(), 1u);
  // Static because the callback is a plain function pointer: its lambda may not capture, but it
  // can reach a static. The value would survive a repeated run, hence the separate reset.
  static uint32_t called = 0;
  called = 0;
  _sPrimitive cb;
  ASSERT_TRUE(quad(cb, 0.6f));
  cb.attribute.ulMatrixMode = 1;
  cb.attribute.pCallback = [](uint32_t data) { called = data; };
  cb.attribute.pUserData = 0xC0FFEEu;
  manager_->addPrimitive(&cb);
  primfake::g_immediate.clear();
  execute();
  EXPECT_EQ(begins(), 1u) << "the quad once, the callback's primitive not at all";
  EXPECT_EQ(called, 0xC0FFEEu);
  // The frame's execute empties the work buffer and the attribute array.
  EXPECT_GT(_sPrimitive::getUsedVertexSize(), 0u);
  // The scene-wide execute, not the fixture's helper, is what gives the vertices and attributes
  // back.
  _sScene::execute();
  EXPECT_EQ(_sPrimitive::getUsedVertexSize(), 0u);
  EXPECT_EQ(_sPrimitive::getUsedAttributeNumber(), 0u);
}

TEST_F(PrimitivePackets, CurrentStatePrimitivesCullByMatrixModeAndNeedAManager) {
  const _sPolyVertexP tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // The arguments after the vertices are their count, the matrix mode, the primitive type and the
  // vertex format.
  _sPrimitive::drawPrimitive(tri, 3, 1, _sScene::kPRIMITIVETYPE_TRIANGLES, 0x1);
  EXPECT_EQ(_sPrimitive::getUsedVertexSize(), 0u) << "no manager: nothing reserved";
  _sPrimitive::pSceneManagerCurrent = manager_;
  _sPrimitive::uColorCurrent = 0x80FF0000u;
  _sPrimitive::usSortGroupCurrent = 2;
  _sPrimitive::uBlendModeCurrent = _sAttribute::kBLENDMODE_ADDITIVE;
  _sPrimitive::bEnableAlphaBlendCurrent = true;
  _sPrimitive::matrixCurrent.m[0][3] = 5;
  // The two calls differ only in matrix mode, 1 and then 0, so the different cull modes below come
  // from that alone.
  _sPrimitive::drawPrimitive(tri, 3, 1, _sScene::kPRIMITIVETYPE_TRIANGLES, 0x1);
  _sPrimitive::drawPrimitive(tri, 3, 0, _sScene::kPRIMITIVETYPE_TRIANGLES, 0x1);
  ASSERT_EQ(manager_->getPacketNumber(), 2u);
  const _sAttribute* screen = manager_->getPacketList()[0]->pAttribute;
  const _sAttribute* camera = manager_->getPacketList()[1]->pAttribute;
  EXPECT_EQ(screen->ulCullMode, _sScene::kCULLMODE_CW);
  EXPECT_EQ(camera->ulCullMode, _sScene::kCULLMODE_NONE);
  EXPECT_EQ(screen->ulMatrixMode, 1u);
  EXPECT_EQ(screen->uColor, 0x80FF0000u);
  EXPECT_EQ(screen->usSortGroup, 2);
  EXPECT_EQ(screen->uBlendMode, _sAttribute::kBLENDMODE_ADDITIVE);
  EXPECT_TRUE(screen->bEnableAlphaBlend);
  EXPECT_EQ(screen->ulVertexFormat, 0x1u);
  EXPECT_EQ(screen->pShader, shaders_.shaderFor(0x2));
  // The first vertex had x 0 and the matrix moves x by 5. The moved value is already in the
  // packet's vertices, so the transform happens when queuing, not when drawing.
  float x;
  std::memcpy(&x, manager_->getPacketList()[0]->pVertexList, sizeof x);
  EXPECT_EQ(x, 5) << "moved by the current matrix";
}

TEST_F(PrimitivePackets, BillboardCornersFaceTheCamera) {
  _sCamera camera;  // view rotation left as the identity
  camera.mtxView = _sSerial::_sMatrix34::unit;
  manager_->attachCamera(&camera);
  _sPrimitive::pSceneManagerCurrent = manager_;
  // Centre at the origin, 2 wide and 4 high, so the corners lie at x -1 and 1 and y -2 and 2.
  const _sSerial::_sBillboardVertexP b = {0, 0, 0, 2, 4};
  _sPrimitive::drawPolyBillboard3D(&b, 1);
  ASSERT_EQ(manager_->getPacketNumber(), 1u);
  const scenePacket* packet = manager_->getPacketList()[0];
  EXPECT_EQ(packet->usVertexNumber, 6);
  EXPECT_EQ(packet->usPrimitiveType, _sScene::kPRIMITIVETYPE_TRIANGLES);
  EXPECT_EQ(packet->pAttribute->ulVertexFormat, 0x1u);
  EXPECT_EQ(packet->pAttribute->ulCullMode, _sScene::kCULLMODE_NONE);
  EXPECT_EQ(packet->pAttribute->ulMatrixMode, 0u);
  // Two triangles share the diagonal from (1, 2) to (-1, -2), so both ends appear twice. Halves of
  // 2 and 4 are exact in floats, which allows comparing without a tolerance.
  const float want[6][3] = {{1, 2, 0}, {-1, 2, 0}, {-1, -2, 0}, {-1, -2, 0}, {1, -2, 0}, {1, 2, 0}};
  float got[6][3];
  std::memcpy(got, packet->pVertexList, sizeof got);
  for (int k = 0; k < 6; ++k) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(got[k][j], want[k][j]) << k << j;
  }
  // The textured form: u1 right, v0 top.
  const _sSerial::_sBillboardVertexPT t = {0, 0, 0, 2, 4, 0.1f, 0.2f, 0.9f, 0.8f};
  _sPrimitive::drawPolyTexBillboard3D(&t, 1);
  ASSERT_EQ(manager_->getPacketNumber(), 2u);
  // Five floats a vertex: the position and one UV set, as format 0x21 lays them out.
  float v[6][5];
  std::memcpy(v, manager_->getPacketList()[1]->pVertexList, sizeof v);
  // Follows the corner order above: (1, 2) takes u 0.9 and v 0.2, and (-1, -2) takes u 0.1 and v
  // 0.8.
  const float uv[6][2] = {{0.9f, 0.2f}, {0.1f, 0.2f}, {0.1f, 0.8f}, {0.1f, 0.8f}, {0.9f, 0.8f}, {0.9f, 0.2f}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(v[k][3], uv[k][0]) << k;
    EXPECT_EQ(v[k][4], uv[k][1]) << k;
  }
  EXPECT_EQ(manager_->getPacketList()[1]->pAttribute->ulVertexFormat, 0x21u);
  // Without a manager nothing is reserved.
  _sPrimitive::pSceneManagerCurrent = nullptr;
  const uint32_t used = _sPrimitive::getUsedVertexSize();
  _sPrimitive::drawPolyBillboard3D(&b, 1);
  EXPECT_EQ(_sPrimitive::getUsedVertexSize(), used);
}

TEST_F(PrimitivePackets, ExecAppliesTheAttributeOnceAndSkipsANullShader) {
  // Puts the render status in a known state first, because exec issues GL calls only for what
  // differs from it.
  _sRender::initializeRenderStatus();
  _sScene::slDepthBiasBase = 128;
  _sAttribute a;
  a.initialize();
  a.usSortGroup = 2;
  a.scDepthBias = -3;
  a.ulCullMode = _sScene::kCULLMODE_CCW;
  // Only the address matters, since the fake's loadShader just records it: 0x402 is 1026, and 1026
  // % 64 picks slot 2.
  a.pShader = shaders_.shaderFor(0x402);
  recgl::g_calls.clear();
  a.exec();
  const Calls first = recgl::callsTo("polygonOffset");
  ASSERT_EQ(first.size(), 1u);
  // Pins the units that sort group 2, a bias of -3 and a base of 128 give together; changing any
  // of the three calls for a new value here.
  EXPECT_EQ(first[0], "polygonOffset -0 -506");
  ASSERT_EQ(shaders_.loaded.size(), 1u);
  EXPECT_EQ(shaders_.loaded[0], a.pShader);
  recgl::g_calls.clear();
  // Nothing in the attribute has changed, so the second exec should repeat neither the offset nor
  // the culling calls.
  a.exec();
  EXPECT_TRUE(recgl::callsTo("polygonOffset").empty());
  EXPECT_TRUE(recgl::callsTo("cullFace").empty());
  EXPECT_TRUE(recgl::callsTo("enable 0xb44").empty());
  a.pShader = nullptr;
  shaders_.loaded.clear();
  a.exec();
  EXPECT_TRUE(shaders_.loaded.empty()) << "a null shader is not loaded";
  // A matrix mode past 3 and a preset past 4 leave transform and blend state as they were.
  a.ulMatrixMode = 7;
  a.uBlendMode = static_cast<_sAttribute::BlendModeType>(9);
  recgl::g_calls.clear();
  a.exec();
  EXPECT_TRUE(recgl::callsTo("blendFunc").empty());
}

}  // namespace
