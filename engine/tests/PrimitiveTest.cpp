// Render attributes, immediate primitives and the immediate drawing path, without a display:
// the vertex-size and shader-key tables, attribute defaults, the work buffer and attribute
// array at their ends, transforms of the positions, and what reaches GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/zirn_shader_manager_base.h"
#include "engine/system/System.h"
#include "engine/tests/RecordingGL.h"
#include "engine/tests/PrimitiveFakes.h"

namespace {

using Calls = std::vector<std::string>;

// The expected sizes are plain sums over the set bits: 0x69 is 0x1 + 0x8 + 0x20 + 0x40, so 12 + 4
// + 8 + 8 = 32 bytes. Bit 0x4 adds nothing, and bits from 0x200 up are ignored, which is why
// 0xFFFFFFFF gives the same 64 as 0x1FF.
TEST(PrimitiveTables, VertexSizeByFormatWord) {
  const struct {
    uint32_t format;
    uint32_t size;
  } cases[] = {{0x1, 12},  {0x2, 12},  {0x4, 0},   {0x8, 4},   {0x9, 16},  {0x10, 4},  {0x21, 20},
               {0x29, 24}, {0x61, 28}, {0x69, 32}, {0x80, 8},  {0x100, 8}, {0x1FF, 64}, {0x200, 0},
               {0xFFFFFE00u, 0}, {0xFFFFFFFFu, 64}};
  for (const auto& c : cases) EXPECT_EQ(_sPrimitive::getVertexSize(c.format), c.size) << std::hex << c.format;
}

TEST(PrimitiveTables, ShaderKeysLookOnlyAtNormalColourAndFirstTextureSet) {
  primfake::KeyManager manager;
  _sScene::pShaderManager = &manager;
  // With 0x1 alone the key is 0x2. Bit 0x2 adds 0x100, 0x8 adds 0x400 and 0x20 adds 0x10000, so
  // 0x2B gives 0x10502. The last row sets 0x4, 0x10, 0x40, 0x80 and 0x100 beside 0x1 and still
  // gets 0x2, which shows that those bits never reach the key.
  const struct {
    uint32_t format;
    uint32_t key;
  } cases[] = {{0x1, 0x2},       {0x9, 0x402},     {0x21, 0x10002}, {0x29, 0x10402},
               {0x69, 0x10402},  {0x61, 0x10002},  {0x3, 0x102},    {0x2B, 0x10502},
               {0x1D5, 0x2}};
  for (const auto& c : cases) {
    _sAttribute a;
    a.initialize();
    // Emptied for each row, so that the size check below means one lookup per updateShader call.
    manager.asked.clear();
    _sShader* got = a.updateShader(c.format);
    ASSERT_EQ(manager.asked.size(), 1u);
    EXPECT_EQ(manager.asked[0], c.key) << std::hex << c.format;
    EXPECT_EQ(got, manager.shaderFor(c.key));
    EXPECT_EQ(a.pShader, got);
  }
  // No default shader for the key: null is kept, and loadShader binds nothing.
  manager.known = false;
  _sAttribute a;
  a.initialize();
  // A shader is put in first, so the null seen after the failed lookup was written by updateShader
  // and is not left over from initialize.
  a.pShader = manager.shaderFor(1);
  EXPECT_EQ(a.updateShader(0x29), nullptr);
  EXPECT_EQ(a.pShader, nullptr);
  a.loadShader(0x29);
  EXPECT_TRUE(manager.loaded.empty());
  manager.known = true;
  // pShader is still null from the failed update above, so its value after this successful load
  // tells whether loadShader stores what it binds.
  a.loadShader(0x9);
  ASSERT_EQ(manager.loaded.size(), 1u);
  EXPECT_EQ(manager.loaded[0], manager.shaderFor(0x402));
  EXPECT_EQ(a.pShader, nullptr) << "loadShader does not keep the shader";
  // The manager is a local of this test, so the static pointer must be cleared before it goes out
  // of scope.
  _sScene::pShaderManager = nullptr;
}

TEST(AttributeDefaults, NewAttributeIsWhiteUnculledAndOtherwiseZero) {
  _sAttribute a;
  // Filled with a non-zero pattern first: a field that initialize skipped would keep 0xA5 bytes
  // and fail its check, where fresh zero memory could hide the omission.
  std::memset(static_cast<void*>(&a), 0xA5, sizeof a);
  a.initialize();
  EXPECT_EQ(a.pTexture, nullptr);
  EXPECT_EQ(a.ulMatrixMode, 0u);
  EXPECT_FALSE(a.bEnableAlphaBlend);
  EXPECT_FALSE(a.bEnablePunchThrough);
  EXPECT_EQ(a.uBlendMode, 0);
  EXPECT_EQ(a.ulCullMode, _sScene::kCULLMODE_NONE);
  EXPECT_EQ(a.uColor, 0xFFFFFFFFu);
  EXPECT_EQ(a.ulVertexFormat, 0u);
  EXPECT_EQ(a.pShader, nullptr);
  EXPECT_EQ(a.ulThresholdNumber, 0u);
  EXPECT_EQ(a.usSortGroup, 0);
  EXPECT_EQ(a.scDepthBias, 0);
  EXPECT_EQ(a.pState, nullptr);
  EXPECT_EQ(a.pCallback, nullptr);
  EXPECT_EQ(a.pUserData, 0u);
}

// The state layer recorded, from its reset values.
class AttributeState : public ::testing::Test {
protected:
  // The order matters. The bias base is fixed because the expected offsets are computed from it,
  // the recording table goes in before initializeRenderStatus so that the start-up calls land in
  // the log, and the log is emptied last so that a test sees its own calls alone.
  void SetUp() override {
    _sSystem::resetForTest();
    _sRender::resetForTest();
    _sScene::slDepthBiasBase = 128;
    recgl::install();
    _sRender::initializeRenderStatus();
    recgl::g_calls.clear();
  }
  void TearDown() override {
    recgl::uninstall();
    _sRender::resetForTest();
    _sSystem::resetForTest();
  }
  template <typename F>
  static Calls callsOf(F step) {
    recgl::g_calls.clear();
    step();
    return recgl::g_calls;
  }
};

TEST_F(AttributeState, DepthBiasOfSortGroupAndCullModeOnceEach) {
  _sAttribute a;
  a.initialize();
  a.usSortGroup = 2;
  a.scDepthBias = -3;
  a.ulCullMode = _sScene::kCULLMODE_CCW;
  // The culling mode starts as something other than CCW, so loadState has a change to make and
  // must issue both the enable and the cullFace call.
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  const Calls first = callsOf([&] { a.loadState(); });
  // Collects the polygonOffset lines so that their number can be checked as well as their text.
  // Searching with rfind from position 0 can match only at the start of the line, which makes it a
  // prefix test.
  const Calls offsets = [&] {
    Calls out;
    for (const auto& c : first) {
      if (c.rfind("polygonOffset", 0) == 0) out.push_back(c);
    }
    return out;
  }();
  ASSERT_EQ(offsets.size(), 1u);
  // The bias is group times base plus the attribute's own bias: 2 * 128 - 3 = 253. The units sent
  // to GL are -2 times that, -506, and the factor is a negative zero, which the recorder prints as
  // "-0".
  EXPECT_EQ(offsets[0], "polygonOffset -0 -506");
  EXPECT_NE(std::find(first.begin(), first.end(), "enable 0x8037"), first.end()) << "GL_POLYGON_OFFSET_FILL";
  EXPECT_NE(std::find(first.begin(), first.end(), "enable 0xb44"), first.end()) << "GL_CULL_FACE";
  EXPECT_NE(std::find(first.begin(), first.end(), "cullFace 0x405"), first.end()) << "GL_BACK";
  EXPECT_EQ(_sRender::bk_slDepthBias, 253);
  EXPECT_TRUE(callsOf([&] { a.loadState(); }).empty()) << "the same values again make no call";
  // Back to no bias: offset 0 and the fill switched off.
  a.usSortGroup = 0;
  a.scDepthBias = 0;
  const Calls zero = callsOf([&] { a.loadState(); });
  EXPECT_NE(std::find(zero.begin(), zero.end(), "polygonOffset 0 0"), zero.end());
  EXPECT_NE(std::find(zero.begin(), zero.end(), "disable 0x8037"), zero.end());
}

TEST_F(AttributeState, BlendPresetsAndAlphaSwitches) {
  // Presets 0 to 4 have a row in the table. 5 is the first value past them and -1 becomes
  // 0xFFFFFFFF when passed to getBlendPreset, so both ends of the range are tried.
  const struct {
    int32_t preset;
    const char* blendFunc;  // null: no call
  } cases[] = {{0, "blendFunc 0x302 0x303"}, {1, "blendFunc 0x302 0x1"}, {2, "blendFunc 0x0 0x300"},
               {3, "blendFunc 0x307 0x0"},   {4, "blendFunc 0x307 0x303"}, {5, nullptr}, {-1, nullptr}};
  for (const auto& c : cases) {
    // Starts from an equation and factors that none of the rows ends with. A drawn preset
    // therefore has to change them, and an unknown preset is recognised by SUB still being in
    // place.
    _sRender::setBlendMode(_sScene::kBLENDMODE_SUB, _sScene::kBLENDFACTOR_DSTALPHA, _sScene::kBLENDFACTOR_DSTALPHA);
    _sAttribute a;
    a.initialize();
    a.uBlendMode = static_cast<_sAttribute::BlendModeType>(c.preset);
    const Calls calls = callsOf([&] { a.loadBlendMode(); });
    // The table the renderer's shader state shares: a row exactly for the presets drawn.
    EXPECT_EQ(_sAttribute::getBlendPreset(static_cast<uint32_t>(c.preset)) != nullptr, c.blendFunc != nullptr)
        << c.preset;
    if (c.blendFunc == nullptr) {
      EXPECT_TRUE(calls.empty()) << c.preset;
      EXPECT_EQ(_sRender::bk_BlendMode, _sScene::kBLENDMODE_SUB);
      continue;
    }
    EXPECT_NE(std::find(calls.begin(), calls.end(), c.blendFunc), calls.end()) << c.preset;
    EXPECT_EQ(_sRender::bk_BlendMode, _sScene::kBLENDMODE_ADD);
  }
  _sAttribute a;
  a.initialize();
  a.bEnableAlphaBlend = true;
  a.bEnablePunchThrough = true;
  a.ulThresholdNumber = 51;
  a.loadAlphaBlend();
  EXPECT_TRUE(_sRender::bk_isAlphaBlend);
  EXPECT_TRUE(_sRender::bk_isPunchThrough);
  EXPECT_EQ(_sRender::bk_ulThresholdNumber, 51u);
  EXPECT_TRUE(_sRender::bk_isEnableDepthTest);
  EXPECT_EQ(_sRender::bk_DepthCompareKind, _sScene::kCMPKIND_LESSEQUAL);
  EXPECT_FALSE(_sRender::bk_isWriteDepth) << "blending turns depth writes off";
  // Punch-through stays on, so depth writes coming back is the effect of the blend switch alone.
  a.bEnableAlphaBlend = false;
  a.loadAlphaBlend();
  EXPECT_TRUE(_sRender::bk_isWriteDepth);
}

// A fresh work buffer of the given sizes for each case; the statics are restored afterwards.
class PrimitiveBuffer : public ::testing::Test {
protected:
  // 240 bytes of vertices and 4 attributes. The byte counts in the tests are chosen against these
  // two limits.
  void SetUp() override { _sPrimitive::initializeWorkBuffer(240, 4); }
  void TearDown() override {
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::setBufferOverflowIgnore(false);
    _sPrimitive::bBufferOverflow = false;
    // Set by hand because resetCurrentState leaves the threshold as it is, and a value set by one
    // test would otherwise reach the next.
    _sPrimitive::ulThresholdNumberCurrent = 0;
    _sPrimitive::resetCurrentState();
  }
};

TEST_F(PrimitiveBuffer, ExactFitPassesOneByteMoreIsRefusedInBothSwitchStates) {
  for (bool ignore : {false, true}) {
    SCOPED_TRACE(ignore ? "switch on" : "switch off");
    _sPrimitive::setBufferOverflowIgnore(ignore);
    // The first pass ends with all 240 bytes used and the overflow flag raised, so the second pass
    // depends on this reset to start from the same point.
    _sPrimitive::reset();
    _sPrimitive a, b, c;
    // Sizes are vertex size times count: 24 * 6 = 144 here, then 16 * 5 = 80 for the second
    // primitive.
    ASSERT_TRUE(a.setup(3, 0x29, 6));  // 144 bytes
    EXPECT_EQ(a.getVertexList(), _sPrimitive::pVertexBuffer);
    ASSERT_TRUE(b.setup(3, 0x9, 5));  // 80: 224 used, 16 left
    EXPECT_EQ(static_cast<uint8_t*>(b.getVertexList()), _sPrimitive::pVertexBuffer + 144) << "packed, no alignment";
    EXPECT_EQ(_sPrimitive::getUsedVertexSize(), 224u);
    c.attribute.uColor = 0x12345678u;
    EXPECT_FALSE(c.setup(1, 0x1, 2)) << "24 bytes do not fit in 16";
    EXPECT_TRUE(_sPrimitive::getBufferOverflow());
    EXPECT_EQ(c.getVertexList(), nullptr);
    EXPECT_EQ(c.getVertexNumber(), 0u) << "a refused setup changes nothing";
    EXPECT_EQ(c.attribute.ulVertexFormat, 0u);
    EXPECT_EQ(_sPrimitive::getUsedVertexSize(), 224u);
    // The refused request for 24 bytes took nothing, so the 16 bytes that were left can still be
    // reserved: 4 vertices of 4 bytes.
    EXPECT_TRUE(c.setup(1, 0x8, 4)) << "exactly the 16 bytes left";
    EXPECT_EQ(_sPrimitive::getUsedVertexSize(), 240u);
    EXPECT_FALSE(c.setup(1, 0x10, 1)) << "a single byte past the end";
    _sPrimitive::reset();
    EXPECT_FALSE(_sPrimitive::getBufferOverflow());
    EXPECT_EQ(_sPrimitive::getUsedVertexSize(), 0u);
    EXPECT_TRUE(c.setup(1, 0x1, 20)) << "the whole buffer is free again";
    // 12 * 0x40000000 is 0x300000000, whose low 32 bits are 0. A product kept in 32 bits would
    // look like an empty request and pass even though the buffer is full.
    EXPECT_FALSE(c.setup(1, 0x1, 0x40000000u)) << "size x count past 32 bits is refused, not wrapped";
  }
}

TEST_F(PrimitiveBuffer, NoBufferMeansNoRoom) {
  // TearDown terminates again after this, so terminateWorkBuffer has to accept being called when
  // there is no buffer.
  _sPrimitive::terminateWorkBuffer();
  EXPECT_EQ(_sPrimitive::getVertexMaxSize(), 0u);
  EXPECT_EQ(_sPrimitive::getAttributeMaxNumber(), 0u);
  _sPrimitive p;
  EXPECT_FALSE(p.setup(3, 0x1, 1));
  EXPECT_EQ(p.entryAttribute(), nullptr);
  // A refusal raises the flag, so it is lowered by hand here and the check below concerns reset
  // alone.
  _sPrimitive::bBufferOverflow = false;
  _sPrimitive::reset();  // both maxima 0: nothing to empty
  EXPECT_FALSE(_sPrimitive::getBufferOverflow());
}

TEST_F(PrimitiveBuffer, FullAttributeArrayRefusesAndSetsTheFlag) {
  _sPrimitive p;
  p.attribute.uColor = 0xFF00FF00u;
  for (uint32_t i = 0; i < 4; ++i) {
    // Gives each entry its own value, so a copy that landed in the wrong slot, or was taken from
    // an earlier state of the attribute, would show.
    p.attribute.pUserData = i;
    _sAttribute* copy = p.entryAttribute();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy, &_sPrimitive::pAttributeBuffer[i]);
    EXPECT_EQ(copy->pUserData, i);
    EXPECT_EQ(copy->uColor, 0xFF00FF00u);
  }
  EXPECT_EQ(_sPrimitive::getUsedAttributeNumber(), 4u);
  EXPECT_FALSE(_sPrimitive::getBufferOverflow());
  EXPECT_EQ(p.entryAttribute(), nullptr);
  EXPECT_TRUE(_sPrimitive::getBufferOverflow());
  // The refused fifth entry must not be counted, or the used number would run past the end of the
  // array.
  EXPECT_EQ(_sPrimitive::getUsedAttributeNumber(), 4u);
  _sPrimitive::reset();
  EXPECT_EQ(_sPrimitive::getUsedAttributeNumber(), 0u);
  EXPECT_NE(p.entryAttribute(), nullptr);
}

TEST_F(PrimitiveBuffer, MulMatrixMovesPositionsOnly) {
  _sPolyVertexPCT2 v[2] = {{1, 2, 3, 0x281E140Au, 0.25f, 0.5f, 0.75f, 1.0f},
                           {-1, 0, 4, 0x50463C32u, 1.5f, 2.5f, 3.5f, 4.5f}};
  _sPrimitive p;
  ASSERT_TRUE(p.setup(3, 0x69, 2));
  std::memcpy(p.getVertexList(), v, sizeof v);
  // Rows are applied to (x, y, z, 1). Vertex 0 at (1, 2, 3) gives x = -2 + 10 = 8, y = 1 + 20 = 21
  // and z = 2 * 3 + 30 = 36.
  _sSerial::_sMatrix34 m = {{{0, -1, 0, 10}, {1, 0, 0, 20}, {0, 0, 2, 30}}};  // turn, scale z, move
  p.mulMatrix(&m);
  // A null matrix leaves the vertices alone, so the values below are those of a single transform.
  p.mulMatrix(nullptr);
  _sPolyVertexPCT2 got[2];
  std::memcpy(got, p.getVertexList(), sizeof got);
  EXPECT_EQ(got[0].x, 8);
  EXPECT_EQ(got[0].y, 21);
  EXPECT_EQ(got[0].z, 36);
  EXPECT_EQ(got[1].x, 10);
  EXPECT_EQ(got[1].y, 19);
  EXPECT_EQ(got[1].z, 38);
  for (int i = 0; i < 2; ++i) {
    // Compares the 20 bytes after the position: 4 of colour and 16 for the two UV pairs.
    EXPECT_EQ(std::memcmp(&got[i].color, &v[i].color, sizeof v[i] - 12), 0) << "colour and UVs untouched, vertex " << i;
  }
  // The constructor copies and transforms in one go; a primitive without vertices ignores it.
  _sPrimitive q(3, 0x29, 1, &v[0], &m);
  // The source is a 32-byte PCT2 record, but its first 24 bytes are position, colour and first UV
  // pair, exactly the 0x29 layout, so one vertex can be read from it.
  ASSERT_NE(q.getVertexList(), nullptr);
  float xyz[3];
  std::memcpy(xyz, q.getVertexList(), sizeof xyz);
  EXPECT_EQ(xyz[0], 8);
  EXPECT_EQ(xyz[2], 36);
  _sPrimitive none;
  none.mulMatrix(&m);
  EXPECT_EQ(none.getVertexList(), nullptr);
}

// Vertices smaller than a position (a colour alone, or no component at all) have no position
// to move: the transform writes nothing, neither into the next primitive's room nor past the
// last reservation of the buffer, through mulMatrix, the constructor and the current matrix.
TEST_F(PrimitiveBuffer, VerticesWithoutRoomForAPositionAreNotTransformed) {
  const _sSerial::_sMatrix34 m = {{{1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 1, 7}}};
  const uint8_t colours[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  const float after[3] = {100, 200, 300};
  // 0x8 gives 4-byte vertices and 0x0 gives vertices of 0 bytes, which setup accepts without using
  // up any room.
  for (const uint32_t format : {0x8u, 0x0u}) {
    SCOPED_TRACE(format);
    _sPrimitive::reset();
    _sPrimitive small;
    ASSERT_TRUE(small.setup(3, format, 2));
    const uint32_t bytes = _sPrimitive::getVertexSize(format) * 2;
    if (bytes != 0) std::memcpy(small.getVertexList(), colours, bytes);
    _sPrimitive next;
    // This position starts right behind the small primitive: at byte 8 for format 0x8, and at byte
    // 0, the very same address, for format 0. Any 12-byte position written through the small
    // primitive would therefore overwrite part of it.
    ASSERT_TRUE(next.setup(3, 0x1, 1));
    std::memcpy(next.getVertexList(), after, sizeof after);
    small.mulMatrix(&m);
    _sPrimitive built(3, format, 2, const_cast<uint8_t(*)[4]>(colours), &m);
    float got[3];
    std::memcpy(got, next.getVertexList(), sizeof got);
    EXPECT_EQ(got[0], 100) << "the next primitive's position is its own";
    EXPECT_EQ(got[1], 200);
    EXPECT_EQ(got[2], 300);
    if (bytes != 0) {
      EXPECT_EQ(std::memcmp(small.getVertexList(), colours, bytes), 0);
      EXPECT_EQ(std::memcmp(built.getVertexList(), colours, bytes), 0);
    }
  }
  // The last bytes of the buffer: a 4-byte vertex ending exactly at its end (the sanitizer
  // build sees any write past it).
  _sPrimitive::reset();
  _sPrimitive fill, fill2;
  ASSERT_TRUE(fill.setup(3, 0x9, 14));  // 224 bytes
  ASSERT_TRUE(fill2.setup(3, 0x1, 1));  // 236
  _sPrimitive last;
  ASSERT_TRUE(last.setup(3, 0x8, 1));
  EXPECT_EQ(_sPrimitive::getUsedVertexSize(), 240u);
  std::memcpy(last.getVertexList(), colours[0], 4);
  // The vertex occupies bytes 236 to 239, so treating it as a 12-byte position would write 8 bytes
  // beyond the buffer.
  last.mulMatrix(&m);
  EXPECT_EQ(std::memcmp(last.getVertexList(), colours[0], 4), 0);
}

TEST_F(PrimitiveBuffer, ConstructorThatDoesNotFitHasNoVerticesAndCurrentStateResets) {
  uint8_t big[300] = {};
  _sPrimitive p(3, 0x1, 25, big, nullptr);  // 300 bytes in 240
  EXPECT_EQ(p.getVertexList(), nullptr);
  EXPECT_TRUE(_sPrimitive::getBufferOverflow());
  // Each current value is moved away from its default first, so that a field the reset missed
  // would be noticed.
  _sPrimitive::uColorCurrent = 1;
  _sPrimitive::matrixCurrent = _sSerial::_sMatrix34::zero;
  _sPrimitive::bEnableAlphaBlendCurrent = true;
  _sPrimitive::bEnablePunchThroughCurrent = true;
  _sPrimitive::ulThresholdNumberCurrent = 77;
  _sPrimitive::usSortGroupCurrent = 9;
  _sPrimitive::uBlendModeCurrent = _sAttribute::kBLENDMODE_MULTIPLY;
  _sPrimitive::resetCurrentState();
  EXPECT_EQ(_sPrimitive::uColorCurrent, 0xFFFFFFFFu);
  // 48 bytes are the twelve floats of a 3x4 matrix, compared bit for bit.
  EXPECT_EQ(std::memcmp(&_sPrimitive::matrixCurrent, &_sSerial::_sMatrix34::unit, 48), 0);
  EXPECT_FALSE(_sPrimitive::bEnableAlphaBlendCurrent);
  EXPECT_FALSE(_sPrimitive::bEnablePunchThroughCurrent);
  EXPECT_EQ(_sPrimitive::ulThresholdNumberCurrent, 77u) << "the threshold is not part of the reset";
  EXPECT_EQ(_sPrimitive::usSortGroupCurrent, 0);
  EXPECT_EQ(_sPrimitive::uBlendModeCurrent, 0);
  EXPECT_EQ(_sPrimitive::pSceneManagerCurrent, nullptr);
}

TEST(PrimitiveBillboard, MatrixIsTheInverseViewRotationOrIdentity) {
  const _sSerial::_sMatrix34 none = _sPrimitive::getBillboardMatrix(nullptr);
  EXPECT_EQ(std::memcmp(&none, &_sSerial::_sMatrix34::unit, 48), 0);
  _sCamera camera;
  // The z scale of 2 tells an inverse from a transpose, since both turn the x and y part the same
  // way but only the inverse gives 0.5. The translation 5, 6, 7 must not come through, so the last
  // column of the result is 0.
  camera.mtxView = {{{0, 1, 0, 5}, {-1, 0, 0, 6}, {0, 0, 2, 7}}};
  const _sSerial::_sMatrix34 b = _sPrimitive::getBillboardMatrix(&camera);
  const _sSerial::_sMatrix34 want = {{{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0.5f, 0}}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(b.m[r][c], want.m[r][c]) << r << c;
  }
  // Row 1 is twice row 0, so the determinant is 0 and no inverse exists. The result falls back to
  // the identity and does not contain divisions by zero.
  camera.mtxView = {{{1, 2, 3, 5}, {2, 4, 6, 6}, {0, 0, 1, 7}}};  // rows 0 and 1 dependent
  const _sSerial::_sMatrix34 singular = _sPrimitive::getBillboardMatrix(&camera);
  EXPECT_EQ(std::memcmp(&singular, &_sSerial::_sMatrix34::unit, 48), 0);
}

// The immediate path recorded.
class ImmediateDraw : public ::testing::Test {
protected:
  void SetUp() override {
    primfake::installImmediate();
    attr_ = {};
    // -1 marks an input the program does not have. Zeroing the structure is not enough, because 0
    // is a valid index.
    for (auto& e : attr_.entry) e.index = -1;
    attr_.entry[_sVertexAttribute::kColor].index = 3;
    attr_.entry[_sVertexAttribute::kTexCoord0].index = 8;
    attr_.entry[_sVertexAttribute::kTexCoord0 + 1].index = 9;
    _sShaderManager::setVertexAttr(&attr_);
  }
  void TearDown() override {
    // The manager keeps the pointer rather than a copy, so it must be cleared before the fixture
    // and its attr_ are destroyed.
    _sShaderManager::setVertexAttr(nullptr);
    primfake::uninstallImmediate();
  }
  _sVertexAttribute attr_;
};

TEST_F(ImmediateDraw, EachLayoutSendsColourThenUVsThenThePosition) {
  // A colour word 0xAARRGGBB goes out as red, green, blue, alpha.
  const _sPolyVertexPCT2 v = {1, 2, 3, 0x80FF2010u, 0.25f, 0.5f, 0.75f, 1};
  uint8_t bytes[32];
  // The position comes last because attribute 0 completes a vertex in immediate mode; a colour or
  // UV sent after it would belong to the next vertex. The colour 0x80FF2010 splits into alpha 128,
  // red 255, green 32 and blue 16. Layouts with an empty list are not drawn at all, so not even a
  // begin is recorded.
  const struct {
    uint32_t format;
    Calls calls;
  } cases[] = {
      {0x1, {"begin 0x4", "attrib3 0 1 2 3", "end"}},
      {0x9, {"begin 0x4", "attrib4Nub 3 255 32 16 128", "attrib3 0 1 2 3", "end"}},
      {0x21, {"begin 0x4", "attrib2 8 0.25 0.5", "attrib3 0 1 2 3", "end"}},
      {0x29, {"begin 0x4", "attrib4Nub 3 255 32 16 128", "attrib2 8 0.25 0.5", "attrib3 0 1 2 3", "end"}},
      {0x61, {"begin 0x4", "attrib2 8 0.25 0.5", "attrib2 9 0.75 1", "attrib3 0 1 2 3", "end"}},
      {0x69,
       {"begin 0x4", "attrib4Nub 3 255 32 16 128", "attrib2 8 0.25 0.5", "attrib2 9 0.75 1", "attrib3 0 1 2 3", "end"}},
      {0x3, {}},
      {0x0, {}},
      {0x2B, {}},
  };
  for (const auto& c : cases) {
    // Pack the record's components that the layout has, in order.
    size_t n = 0;
    // The vertex is packed without gaps, since the drawing path finds each component from the
    // format word. The largest layout, 0x69, fills all 32 bytes.
    std::memcpy(bytes, &v.x, 12);
    n = 12;
    if (c.format & 0x8) {
      std::memcpy(bytes + n, &v.color, 4);
      n += 4;
    }
    if (c.format & 0x20) {
      std::memcpy(bytes + n, &v.u0, 8);
      n += 8;
    }
    if (c.format & 0x40) {
      std::memcpy(bytes + n, &v.u1, 8);
      n += 8;
    }
    primfake::g_immediate.clear();
    _sRender::drawVerticesUP(_sScene::kPRIMITIVETYPE_TRIANGLES, 1, bytes, c.format);
    EXPECT_EQ(primfake::g_immediate, c.calls) << std::hex << c.format;
  }
}

TEST_F(ImmediateDraw, MissingInputsAreNotSentAndCountsAreExact) {
  // Takes effect without another setVertexAttr call because the manager reads attr_ through its
  // pointer.
  attr_.entry[_sVertexAttribute::kColor].index = -1;
  const _sPolyVertexPCT v[3] = {
      {0, 0, 0, 0x04010203u, 0, 0}, {1, 0, 0, 0x04010203u, 1, 0}, {0, 1, 0, 0x04010203u, 0, 1}};
  primfake::g_immediate.clear();
  _sRender::drawVerticesUP(_sScene::kPRIMITIVETYPE_LINESTRIP, 3, v, 0x29);
  // The colour is not sent but still takes up its 4 bytes in the data. The UVs come out right only
  // if the reader steps over it and moves on by the full 24 bytes per vertex.
  const Calls want = {"begin 0x3",       "attrib2 8 0 0", "attrib3 0 0 0 0", "attrib2 8 1 0", "attrib3 0 1 0 0",
                      "attrib2 8 0 1", "attrib3 0 0 1 0", "end"};
  EXPECT_EQ(primfake::g_immediate, want);
  primfake::g_immediate.clear();
  _sRender::drawVerticesUP(_sScene::kPRIMITIVETYPE_QUADS, 0, v, 0x29);
  EXPECT_EQ(primfake::g_immediate, (Calls{"begin 0x7", "end"})) << "a count of 0 still begins and ends";
  primfake::g_immediate.clear();
  _sRender::drawVerticesUP(static_cast<_sScene::PRIMITIVE_TYPE>(9), 3, v, 0x29);
  EXPECT_TRUE(primfake::g_immediate.empty()) << "a type outside the table draws nothing";
  // Without a bound program only the position goes out.
  _sShaderManager::setVertexAttr(nullptr);
  primfake::g_immediate.clear();
  _sRender::drawVerticesUP(_sScene::kPRIMITIVETYPE_POINTS, 1, v, 0x29);
  EXPECT_EQ(primfake::g_immediate, (Calls{"begin 0x0", "attrib3 0 0 0 0", "end"}));
}

}  // namespace
