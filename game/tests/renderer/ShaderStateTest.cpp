// The shader state without a display: the packing of constants into register runs, the
// texture list by unit, the user-parameter IDs, and the switches it applies through the
// engine's cached GL state, recorded call by call; the drivers' depth bias likewise.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/database/zirn_state.h"
#include "engine/database/zirn_variant.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_model.h"
#include "engine/tests/RecordingGL.h"
#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderState.h"
#include "game/tests/renderer/TestDrivers.h"
#include "kormelin/System.h"

namespace {

using Calls = std::vector<std::string>;

// Each test starts with a reset engine cache and a recording GL. States made through state()
// belong to the fixture, which unlinks them in TearDown, so a test must not unlink them itself.
class ShaderStateTest : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    fresh();
  }
  // The recorder goes first, then the cache is reset, and the states are unlinked while the engine
  // system that they were created under is still running.
  void TearDown() override {
    recgl::uninstall();
    _sRender::resetForTest();
    for (_sSerial::_sState* s : states_) s->unlink();
    kormelin::System::terminateSystem();
  }
  // The engine's cache back to its start (which also restores GL itself), recording again.
  static void fresh() {
    // The reset has to come before the install: it puts GL itself back, so in the other order it
    // would take the recorder away again and later calls would not be logged.
    _sRender::resetForTest();
    recgl::install();
  }
  // A state with parameters: a colour parameter's value is (i+1, i+2, i+3, i+4) x 10, the
  // others a float.
  _sSerial::_sState* state(int colours, int floats = 0) {
    // Colours take the first indices and floats follow, so state(1, 1) has a colour at index 0 and
    // 2.5 at index 1. A colour starts at ten times its one-based position and its components step
    // by one: index 1 holds 20, 21, 22, 23. The tests' p0, p1 and p2 repeat these values and must
    // change with them.
    auto* s = static_cast<_sSerial::_sState*>(_sSerial::_sState::getClassObject()->_create());
    states_.push_back(s);
    s->userParameter.setArraySize(colours + floats);
    for (int i = 0; i < colours + floats; ++i) {
      if (i < colours) {
        const float b = 10.0f * static_cast<float>(i + 1);
        s->userParameter[i].setValue(_sSerial::_sVariant(_sSerial::_sVector4d{b, b + 1, b + 2, b + 3}));
      } else {
        s->userParameter[i].setValue(_sSerial::_sVariant(2.5f));
      }
    }
    return s;
  }
  std::vector<_sSerial::_sState*> states_;
};

// The register sits above the low 16 bits and the parameter index in them, so sorting plain codes
// orders by register first and by index second. The index must stay below 65536, or it would run
// into the register: code(9, 2) is 0x90002.
uint32_t code(uint32_t reg, uint32_t index) { return reg << 16 | index; }

// One expected run: its first register, its length in registers, and four floats for each of those
// registers.
struct Block {
  uint32_t reg, count;
  std::vector<float> data;
};

TEST_F(ShaderStateTest, PackedConstantsRunByRegister) {
  const std::vector<float> p0 = {10, 11, 12, 13}, p1 = {20, 21, 22, 23}, p2 = {30, 31, 32, 33};
  const std::vector<float> zero = {0, 0, 0, 0};
  // Joins the four-float values of neighbouring registers into the single array that one run
  // holds.
  auto cat = [](std::initializer_list<std::vector<float>> parts) {
    std::vector<float> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  struct Case {
    const char* name;
    std::vector<uint32_t> codes;
    int colours, floats;
    std::vector<Block> blocks;
  };
  // The codes of the second case come unsorted on purpose. Sorted they are registers 4, 5 and 9: 4
  // and 5 touch and form one run of two registers with p0 then p1, while 9 starts a run of its own
  // with p2. In the last case 0x60000 sorts before 0x60001, so p1 replaces p0 on register 6, and
  // register 7 then extends the run to a count of 2.
  const Case cases[] = {
      {"nothing", {}, 3, 0, {}},
      {"registers 4, 5 and 9 make two runs",
       {code(9, 2), code(4, 0), code(5, 1)},
       3,
       0,
       {{4, 2, cat({p0, p1})}, {9, 1, p2}}},
      {"a gap of one register cuts the run", {code(0, 0), code(2, 1)}, 2, 0, {{0, 1, p0}, {2, 1, p1}}},
      {"a float parameter loads four zeros", {code(3, 0), code(4, 1)}, 1, 1, {{3, 2, cat({p0, zero})}}},
      {"an index past the parameters leaves zeros", {code(7, 5)}, 1, 0, {{7, 1, zero}}},
      // Two parameters on one register: the run stays one register long and the later code
      // (in sorted order) wins, with the next register still its own.
      {"two codes on one register", {code(6, 0), code(6, 1), code(7, 2)}, 3, 0, {{6, 2, cat({p1, p2})}}},
  };
  for (const Case& c : cases) {
    cShaderState::cPackedConst packed;
    // The same object is filled twice, so a regist that appended to its blocks instead of
    // replacing them would fail on the block count, even in the case without codes.
    packed.regist({code(1, 0)}, state(1));  // the old blocks go first
    packed.regist(c.codes, state(c.colours, c.floats));
    const auto& blocks = packed.getBlocks();
    // The comparison stops the test here because the loop below indexes the expected blocks with
    // the actual count.
    ASSERT_EQ(blocks.size(), c.blocks.size()) << c.name;
    for (size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(blocks[i].ulRegister, c.blocks[i].reg) << c.name;
      EXPECT_EQ(blocks[i].ulCount, c.blocks[i].count) << c.name;
      EXPECT_EQ(blocks[i].data, c.blocks[i].data) << c.name;
    }
  }
  cShaderState::cPackedConst none;
  // Without a material the run is still built and filled with zeros, just as for an index past the
  // parameters.
  none.regist({code(2, 0)}, nullptr);
  ASSERT_EQ(none.getBlocks().size(), 1u);
  EXPECT_EQ(none.getBlocks()[0].data, zero);
}

TEST_F(ShaderStateTest, TexturesByUnitAndIDs) {
  auto* a = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
  auto* b = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
  cShaderState s;
  // Null on a unit that has no entry yet adds none, so the count stays at zero.
  s.setTexture(3, nullptr);
  EXPECT_EQ(s.getTextureNumber(), 0u);
  s.setTexture(3, a);
  s.setTexture(1, b);
  s.setTexture(3, b);  // in place
  ASSERT_EQ(s.getTextureNumber(), 2u);
  // Entries stay in the order in which their units were first set, not sorted by unit: unit 3
  // leads unit 1, and giving it another texture neither moves it nor adds a third entry.
  EXPECT_EQ(s.getTextureArray()[0].first, 3u);
  EXPECT_EQ(s.getTexture(3), b);
  EXPECT_EQ(s.getTexture(1), b);
  EXPECT_EQ(s.getTexture(0), nullptr);
  // Two indices carry the same ID. The lookup answers 6, the later and higher of them, and gives
  // -1 for an ID that no index has.
  s.setUserParamID(4, 77);
  s.setUserParamID(6, 77);
  EXPECT_EQ(s.getUserParamIndex(77), 6);
  EXPECT_EQ(s.getUserParamIndex(78), -1);
  EXPECT_FALSE(s.isSamePSConst(&s)) << "constants are never shared, not even with itself";
  // Colour writing is on by default, so it is switched off here to show that destroy empties the
  // lists but does not put the switch back.
  s.setEnableWriteColor(false);
  s.destroy();
  EXPECT_EQ(s.getTextureNumber(), 0u);
  EXPECT_EQ(s.getUserParamIndex(77), -1);
  EXPECT_FALSE(s.getEnableWriteColor());  // the switches keep their values
  a->unlink();
  b->unlink();
}

TEST_F(ShaderStateTest, StoredOnTheMaterial) {
  cShaderState s;
  _sSerial::_sState* m = state(0);
  EXPECT_EQ(cShaderState::getShaderState(m), nullptr);
  cShaderState::setShaderState(m, &s);
  EXPECT_EQ(cShaderState::getShaderState(m), &s);
  EXPECT_EQ(cShaderState::getShaderState(nullptr), nullptr);
  // The shader state is a local of this test while the material lives until TearDown, so the
  // pointer is taken off before it would dangle.
  cShaderState::setShaderState(m, nullptr);
}

TEST_F(ShaderStateTest, FillDepthAndBlendOfAShape) {
  struct Case {
    const char* name;
    unsigned char fill;
    bool forcedAlpha, forcedBlend, forcedWriteDepth;
    bool blend, punch, writeDepth;
    const char* blendCall;
  };
  // Forced alpha makes any of these materials blend, drops punch-through and leaves the depth
  // write to the forced flag. Forced blend only exchanges the factors: the opaque material still
  // has blending off and still writes depth.
  const Case cases[] = {
      {"opaque", _sScene::kFILL_OPAQUE, false, false, false, false, false, true, "blendFunc 0x302 0x303"},
      {"punch-through", _sScene::kFILL_PUNCHTHROUGH, false, false, false, false, true, true, "blendFunc 0x302 0x303"},
      {"transparent writes no depth", _sScene::kFILL_TRANSPARENT, false, false, false, true, false, false,
       "blendFunc 0x302 0x303"},
      {"transparent with the forced depth write", _sScene::kFILL_TRANSPARENT, false, false, true, true, false, true,
       "blendFunc 0x302 0x303"},
      {"the model's forced alpha over an opaque material", _sScene::kFILL_OPAQUE, true, false, false, true, false,
       false, "blendFunc 0x302 0x303"},
      {"a punch-through material under forced alpha draws as transparent", _sScene::kFILL_PUNCHTHROUGH, true, false,
       false, true, false, false, "blendFunc 0x302 0x303"},
      {"... and writes depth only while forced", _sScene::kFILL_PUNCHTHROUGH, true, false, true, true, false, true,
       "blendFunc 0x302 0x303"},
      {"the model's forced blend", _sScene::kFILL_OPAQUE, false, true, false, false, false, true, "blendFunc 0x1 0x1"},
  };
  for (const Case& c : cases) {
    fresh();
    _sSerial::_sState* m = state(0);
    m->fillType = c.fill;
    m->alphaRef = 40;
    m->blendMode = _sScene::kBLENDMODE_ADD;
    // Material and model get different factors so that the recorded call tells whose were used:
    // 0x302 0x303 is the material's pair, 0x1 0x1 the model's.
    m->blendSrc = _sScene::kBLENDFACTOR_SRCALPHA;
    m->blendDst = _sScene::kBLENDFACTOR_INVSRCALPHA;
    _sModel model;
    model.enableForcedAlpha(c.forcedAlpha);
    model.enableForcedBlendMode(c.forcedBlend);
    model.setBlendMode(_sScene::kBLENDMODE_ADD);
    model.setBlendFactorSrc(_sScene::kBLENDFACTOR_ONE);
    model.setBlendFactorDst(_sScene::kBLENDFACTOR_ONE);
    cShaderState s;
    s.loadAlphaBlendState(m, &model, c.forcedWriteDepth);
    EXPECT_EQ(_sRender::bk_isAlphaBlend, c.blend) << c.name;
    EXPECT_EQ(_sRender::bk_isPunchThrough, c.punch) << c.name;
    EXPECT_EQ(_sRender::bk_isWriteDepth, c.writeDepth) << c.name;
    const Calls blends = recgl::callsTo("blendFunc");
    ASSERT_FALSE(blends.empty()) << c.name;
    // Only the last blend call counts here, since that is the one left in force for the draw.
    EXPECT_EQ(blends.back(), c.blendCall) << c.name;
  }
}

TEST_F(ShaderStateTest, FillStateByFillType) {
  struct Case {
    uint32_t fill;
    bool punch, blend;
    uint32_t threshold;
  };
  // Start from punch-through on at 9 with blending on, so every switch has to move; an
  // unknown fill type leaves that start as it was.
  const Case cases[] = {
      {_sScene::kFILL_OPAQUE, false, false, 0},
      {_sScene::kFILL_PUNCHTHROUGH, true, false, 40},
      {_sScene::kFILL_TRANSPARENT, false, true, 40},
      {3, true, true, 9},
  };
  for (const Case& c : cases) {
    fresh();
    _sRender::setEnablePunchThrough(true, 9);
    _sRender::setEnableAlphaBlend(true);
    cShaderState::loadFillState(c.fill, 40);
    bool punch = false;
    uint32_t threshold = 0;
    // Opaque clears the threshold although 40 was passed in, while transparent stores the 40 even
    // with punch-through off. The unknown type 3 touches neither switch, so the 9 set above is
    // read back.
    _sRender::getEnablePunchThrough(&punch, &threshold);
    EXPECT_EQ(punch, c.punch) << c.fill;
    EXPECT_EQ(threshold, c.threshold) << c.fill;
    EXPECT_EQ(_sRender::bk_isAlphaBlend, c.blend) << c.fill;
  }
}

TEST_F(ShaderStateTest, BlendOfTheAttributeKindAndSeparateAlpha) {
  struct Case {
    int kind;
    const char* call;
  };
  // The kind counts modulo the five presets.
  const Case cases[] = {{0, "blendFunc 0x302 0x303"}, {1, "blendFunc 0x302 0x1"},   {2, "blendFunc 0x0 0x300"},
                        {3, "blendFunc 0x307 0x0"},   {4, "blendFunc 0x307 0x303"}, {7, "blendFunc 0x0 0x300"}};
  for (const Case& c : cases) {
    fresh();
    _sAttribute attribute{};
    // The cast lets the out-of-range kind 7 through: 7 modulo 5 is 2, so it has to give the same
    // call as kind 2.
    attribute.uBlendMode = static_cast<_sAttribute::BlendModeType>(c.kind);
    cShaderState().loadAlphaBlendState(&attribute);
    const Calls blends = recgl::callsTo("blendFunc");
    ASSERT_EQ(blends.size(), 1u) << c.kind;
    EXPECT_EQ(blends[0], c.call) << c.kind;
  }
  fresh();
  cShaderState s;
  // With separate blending on, the factors passed to loadBlendState serve the colour and those
  // from setBlendAlpha the alpha, both in one call: 0x302 0x1 for colour, then 0x1 0x0 for alpha.
  // The plain blendFunc must not be issued as well.
  s.setEnableSeparateBlend(true);
  s.setBlendAlpha(_sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_ONE, _sScene::kBLENDFACTOR_ZERO);
  s.loadBlendState(_sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_ONE);
  EXPECT_EQ(recgl::callsTo("blendFuncSeparate"), Calls{"blendFuncSeparate 0x302 0x1 0x1 0x0"});
  EXPECT_TRUE(recgl::callsTo("blendFunc").empty());
}

TEST_F(ShaderStateTest, WriteMaskAndDepthTest) {
  cShaderState s;
  s.setEnableWriteAlpha(false);
  s.loadWriteState();
  EXPECT_TRUE(_sRender::bk_isWriteR && _sRender::bk_isWriteG && _sRender::bk_isWriteB);
  EXPECT_FALSE(_sRender::bk_isWriteA);
  // The colour switch moves red, green and blue together and is independent of the alpha switch.
  // Neither reaches the engine's cached mask until loadWriteState is called.
  s.setEnableWriteColor(false);
  s.loadWriteState();
  EXPECT_FALSE(_sRender::bk_isWriteR || _sRender::bk_isWriteG || _sRender::bk_isWriteB);
  s.setEnableDepthTest(false);
  // The argument sets the depth write and the member switch sets the depth test, so the two cached
  // flags can differ.
  s.loadDepthMode(true);
  EXPECT_FALSE(_sRender::bk_isEnableDepthTest);
  EXPECT_TRUE(_sRender::bk_isWriteDepth);
}

using renderer_test::PlainDriver;

TEST_F(ShaderStateTest, DepthBiasOfTheMaterial) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    signed char bias;
    float rate, slope;
    const char* call;  // null: the offset is switched off
  };
  // The bias times the rate is cut to a whole number, and GL receives it negated and doubled,
  // after the negated slope. 3 x 0.5 = 1.5 becomes 1 and arrives as -2; -1.5 becomes -1 and
  // arrives as 2. Rates too large for a 32-bit integer stop at its limit, about 2.147e9, which
  // doubled gives the 4.29497e+09. A zero slope shows as -0 because it is negated too.
  const Case cases[] = {
      {"three at a half truncates to one", 3, 0.5f, 0.0f, "polygonOffset -0 -2"},
      {"negative truncates toward zero", -3, 0.5f, 0.25f, "polygonOffset -0.25 2"},
      {"no bias, no slope: off", 0, 1.0f, 0.0f, nullptr},
      {"a NaN rate gives no bias", 5, nan, 0.0f, nullptr},
      {"an infinite rate clamps", 1, std::numeric_limits<float>::infinity(), 0.0f, "polygonOffset -0 -4.29497e+09"},
      {"a huge negative rate clamps", -1, 1e30f, 0.0f, "polygonOffset -0 4.29497e+09"},
  };
  for (const Case& c : cases) {
    fresh();
    _sRender::applyDepthBias(9, 1.0f);  // a different cached value, so every case reaches GL
    // Drops the call made by the priming line above, so the single polygonOffset expected below is
    // the driver's own.
    recgl::g_calls.clear();
    _sSerial::_sState* m = state(0);
    m->depthBias = c.bias;
    m->depthBiasRate = c.rate;
    m->depthBiasSlope = c.slope;
    PlainDriver driver;
    driver.loadDepthBias(m);
    const Calls offsets = recgl::callsTo("polygonOffset");
    ASSERT_EQ(offsets.size(), 1u) << c.name;
    // Switching off is recorded as plain zeros, which as text differ from the -0 of an active bias
    // without slope.
    EXPECT_EQ(offsets[0], c.call != nullptr ? c.call : "polygonOffset 0 0") << c.name;
    EXPECT_EQ(_sRender::bk_isPolygonOffsetFill, c.call != nullptr) << c.name;
  }
  recgl::g_calls.clear();
  // A null material makes no GL call at all, so whatever offset was set before stays in force.
  PlainDriver().loadDepthBias(nullptr);
  EXPECT_TRUE(recgl::g_calls.empty());
}

}  // namespace
