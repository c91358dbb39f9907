// The GL state cache without a display: what reaches GL (through the recording table) for each
// setter, the reset, the viewport flip and the scissored clear, and the conversion tables.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "engine/tests/RecordingGL.h"
#include "engine/window/WinProc.h"

namespace {

using Calls = std::vector<std::string>;
using S = _sScene;

// Brings the render shadows and the list of recorded calls to a known start before each test, so
// that a test compares only what its own steps send. The recording table has to be in place before
// initializeRenderStatus runs, since that reset calls GL; its calls are then dropped from the
// list. The three g_glh_helper switches start as false, and a test that turns one on leaves it to
// the next SetUp to turn it off.
class GlStateCache : public ::testing::Test {
protected:
  void SetUp() override {
    _sSystem::resetForTest();
    _sRender::resetForTest();
    zirn::g_glh_helper.is_blend_equation_separate = false;
    zirn::g_glh_helper.is_blend_func_separate = false;
    zirn::g_glh_helper.is_multitexture = false;
    recgl::install();
    _sRender::initializeRenderStatus();
    recgl::g_calls.clear();
  }
  void TearDown() override {
    recgl::uninstall();
    _sRender::resetForTest();
    _sSystem::resetForTest();
  }
  // The calls one step made.
  template <typename F>
  static Calls callsOf(F step) {
    // Emptied first, so that calls made while a test was being prepared do not count. The list is
    // returned as a copy and stays filled afterwards, which is what recgl::callsTo looks through
    // in the reset test.
    recgl::g_calls.clear();
    step();
    return recgl::g_calls;
  }
};

}  // namespace

// Each step runs twice in a row: the first run has to reach GL, the second finds its value in the
// shadow and must stay silent. There is no reset between the cases, so the getters at the end read
// what the whole table left behind.
TEST_F(GlStateCache, ARepeatedSetterMakesNoGlCallButTheColourMaskAlwaysCalls) {
  struct Case {
    const char* name;
    void (*step)();
  };
  // Each step has to differ from the recorded state, or its first run would be silent too.
  // Multisample and depth write are passed as false because the reset turns both on, and
  // punch-through takes 64 against the recorded 128. The depth mode repeats a depth write that is
  // already off, so its call comes from the compare kind, GREATER in place of LESSEQUAL.
  const Case cases[] = {
      {"alpha blend", [] { _sRender::setEnableAlphaBlend(true); }},
      {"scissor test", [] { _sRender::setEnableScissorTest(true); }},
      {"stencil test", [] { _sRender::setEnableStencil(true); }},
      {"multisample", [] { _sRender::setEnableMultiSample(false); }},
      {"depth write", [] { _sRender::setEnableWriteDepth(false); }},
      {"punch-through", [] { _sRender::setEnablePunchThrough(true, 64); }},
      {"depth mode", [] { _sRender::setDepthMode(static_cast<S::DEPTHBUFFER_KIND>(1), S::kCMPKIND_GREATER, false); }},
      {"blend mode", [] { _sRender::setBlendMode(S::kBLENDMODE_SUB, S::kBLENDFACTOR_SRCALPHA, S::kBLENDFACTOR_INVSRCALPHA); }},
      {"blend colour", [] { _sRender::setBlendColor(_sSerial::_sColor8{0x80FF0000u}); }},
      {"stencil function", [] { _sRender::setStencilFunc(S::kCMPKIND_EQUAL); }},
      {"stencil reference", [] { _sRender::setStencilRef(7); }},
      {"stencil mask", [] { _sRender::setStencilMask(0xF0); }},
      {"stencil write mask", [] { _sRender::setStencilWriteMask(0x0F); }},
      {"stencil fail", [] { _sRender::setStencilFail(S::kSTENCILOPMODE_ZERO); }},
      {"stencil depth fail", [] { _sRender::setStencilZFail(S::kSTENCILOPMODE_INCR); }},
      {"stencil pass", [] { _sRender::setStencilPass(S::kSTENCILOPMODE_REPLACE); }},
      {"cull mode", [] { _sRender::applyCullMode(S::kCULLMODE_NONE); }},
      {"depth bias", [] { _sRender::applyDepthBias(3, 0.5f); }},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(callsOf(c.step).empty()) << c.name;
    EXPECT_TRUE(callsOf(c.step).empty()) << c.name;
  }
  // The digits stand for red, green, blue and alpha, so true, false, true, false is 1010.
  EXPECT_EQ(callsOf([] { _sRender::setColorMask(true, false, true, false); }), (Calls{"colorMask 1010"}));
  EXPECT_EQ(callsOf([] { _sRender::setColorMask(true, false, true, false); }), (Calls{"colorMask 1010"}));
  // All four start as true, so the false in g and a can only come from getColorMask.
  bool r = true, g = true, b = true, a = true;
  _sRender::getColorMask(&r, &g, &b, &a);
  EXPECT_TRUE(r && !g && b && !a);
  // The getters read what the setters wrote.
  _sScene::BLEND_MODE mode;
  _sScene::BLEND_FACTOR src, dst;
  _sRender::getBlendMode(&mode, &src, &dst);
  EXPECT_EQ(mode, S::kBLENDMODE_SUB);
  EXPECT_EQ(src, S::kBLENDFACTOR_SRCALPHA);
  EXPECT_EQ(dst, S::kBLENDFACTOR_INVSRCALPHA);
  _sScene::DEPTHBUFFER_KIND kind;
  _sScene::CMP_KIND cmp;
  // Starts as the opposite of the expected value, so a getter that left it alone would fail the
  // test.
  bool write = true;
  _sRender::getDepthMode(&kind, &cmp, &write);
  EXPECT_EQ(static_cast<int>(kind), 1);
  EXPECT_EQ(cmp, S::kCMPKIND_GREATER);
  EXPECT_FALSE(write);
  int32_t bias = 0;
  float slope = 0.0f;
  _sRender::getDepthBias(&bias, &slope);
  EXPECT_EQ(bias, 3);
  EXPECT_EQ(slope, 0.5f);
  bool punchThrough = false;
  uint32_t threshold = 0;
  _sRender::getEnablePunchThrough(&punchThrough, &threshold);
  EXPECT_TRUE(punchThrough);
  EXPECT_EQ(threshold, 64u);
  // The alpha reference and the punch-through threshold are one value: nothing here calls
  // setAlphaTestRef, yet the 64 given to setEnablePunchThrough comes back.
  uint32_t reference = 0;
  _sRender::getAlphaTestRef(&reference);
  EXPECT_EQ(reference, 64u);
}

// Each case compares the exact calls, in order and with their printed arguments, that one step
// makes. An empty list is a result as well: that step must not reach GL.
TEST_F(GlStateCache, EdgeCasesOfTheSetters) {
  struct Case {
    const char* name;
    void (*before)();  // brings the cache to the case's state; its calls are not compared
    void (*step)();
    Calls expected;
  };
  // Thresholds and colour components reach GL divided by 255: 64 gives 0.25098, 128 gives
  // 0.501961. The colour word is 0xAARRGGBB, so 0xFF8000FF becomes red 0.501961, green 0, blue 1,
  // alpha 1. The depth bias is sent as slope, then bias, both negated, hence the -0 for a bias of
  // 0; switching the offset off sends plain zeros. The limit 2^-23 is about 1.19e-7, between the
  // 1e-8 and 1e-6 of the two slope cases.
  const Case cases[] = {
      {"punch-through with the recorded threshold enables only", [] {},
       [] { _sRender::setEnablePunchThrough(true, 128); }, {"enable 0xbc0"}},
      {"punch-through off still sets the function", [] { _sRender::setEnablePunchThrough(true, 128); },
       [] { _sRender::setEnablePunchThrough(false, 64); }, {"disable 0xbc0", "alphaFunc 0x204 0.25098"}},
      {"separate blending while switched off does nothing", [] {},
       [] {
         _sRender::setBlendModeSeparate(S::kBLENDMODE_SUB, S::kBLENDFACTOR_SRCALPHA, S::kBLENDFACTOR_ONE,
                                        S::kBLENDMODE_OPMAX, S::kBLENDFACTOR_ZERO, S::kBLENDFACTOR_ONE);
       },
       {}},
      {"colour pair as recorded but alpha pair not: the function is set",
       [] {
         _sRender::setEnableBlendModeSeparate(true);
         // Leaves the colour pair just as the step will ask for it, but ONE, ONE for alpha. A
         // setter that compared only the colour pair would skip the call and leave GL with the old
         // alpha factors.
         _sRender::setBlendModeSeparate(S::kBLENDMODE_ADD, S::kBLENDFACTOR_SRCALPHA, S::kBLENDFACTOR_INVSRCALPHA,
                                        S::kBLENDMODE_ADD, S::kBLENDFACTOR_ONE, S::kBLENDFACTOR_ONE);
         // Switched off again, so that the step runs the plain setter on shadows left by a
         // separate one. The equation is ADD for both by then, so no blendEquation is expected.
         _sRender::setEnableBlendModeSeparate(false);
       },
       [] { _sRender::setBlendMode(S::kBLENDMODE_ADD, S::kBLENDFACTOR_SRCALPHA, S::kBLENDFACTOR_INVSRCALPHA); },
       {"blendFunc 0x302 0x303"}},
      {"the same blend pair for colour and alpha records only the alpha equation", [] {},
       [] { _sRender::setBlendMode(S::kBLENDMODE_ADD, S::kBLENDFACTOR_ONE, S::kBLENDFACTOR_ZERO); }, {}},
      {"separate blending switched on", [] { _sRender::setEnableBlendModeSeparate(true); },
       [] {
         // The equation goes out before the factors. Of the four factors 0x302 0x1 belong to
         // colour and 0x0 0x1 to alpha.
         _sRender::setBlendModeSeparate(S::kBLENDMODE_SUB, S::kBLENDFACTOR_SRCALPHA, S::kBLENDFACTOR_ONE,
                                        S::kBLENDMODE_OPMAX, S::kBLENDFACTOR_ZERO, S::kBLENDFACTOR_ONE);
       },
       // Without the separate equation in the driver only the colour equation is set.
       {"blendEquation 0x800a", "blendFuncSeparate 0x302 0x1 0x0 0x1"}},
      {"depth test off keeps compare and write", [] {},
       [] { _sRender::setDepthMode(static_cast<S::DEPTHBUFFER_KIND>(0), S::kCMPKIND_GREATEREQUAL, false); },
       {"disable 0xb71"}},
      {"depth test back on changes only what differs",
       [] { _sRender::setDepthMode(static_cast<S::DEPTHBUFFER_KIND>(0), S::kCMPKIND_GREATEREQUAL, false); },
       [] { _sRender::setDepthMode(static_cast<S::DEPTHBUFFER_KIND>(1), S::kCMPKIND_LESSEQUAL, true); },
       {"enable 0xb71"}},
      {"compare kind 8 is LESS", [] {},
       [] { _sRender::setDepthMode(static_cast<S::DEPTHBUFFER_KIND>(2), static_cast<S::CMP_KIND>(8), true); },
       {"depthFunc 0x201"}},
      {"a slope within 2^-23 is no change", [] {}, [] { _sRender::applyDepthBias(0, 1e-8f); }, {}},
      {"a slope above it switches the offset on", [] {}, [] { _sRender::applyDepthBias(0, 1e-6f); },
       {"polygonOffset -1e-06 -0", "enable 0x8037"}},
      {"a bias back to 0 switches it off", [] { _sRender::applyDepthBias(4, 0.0f); },
       [] { _sRender::applyDepthBias(0, 0.0f); }, {"polygonOffset 0 0", "disable 0x8037"}},
      {"a NaN slope is not 0", [] {}, [] { _sRender::applyDepthBias(0, std::numeric_limits<float>::quiet_NaN()); },
       {"polygonOffset -nan -0", "enable 0x8037"}},
      {"cull none disables", [] {}, [] { _sRender::applyCullMode(S::kCULLMODE_NONE); }, {"disable 0xb44"}},
      {"cull clockwise after none enables and culls the front", [] { _sRender::applyCullMode(S::kCULLMODE_NONE); },
       [] { _sRender::applyCullMode(S::kCULLMODE_CW); }, {"enable 0xb44", "cullFace 0x404"}},
      {"stencil reference sets the whole function", [] {}, [] { _sRender::setStencilRef(3); },
       {"stencilFunc 0x207 3 0xffffffff"}},
      {"stencil operations in the order fail, depth fail, pass", [] {},
       [] { _sRender::setStencilZFail(S::kSTENCILOPMODE_DECRWRAP); }, {"stencilOp 0x1e00 0x8508 0x1e00"}},
      {"blend colour by 1/255", [] {}, [] { _sRender::setBlendColor(_sSerial::_sColor8{0xFF8000FFu}); },
       {"blendColor 0.501961 0 1 1"}},
      {"the alpha function maps its kind through the compare table", [] {},
       [] { _sRender::setAlphaTestFunc(S::kCMPKIND_GREATEREQUAL); }, {"alphaFunc 0x206 0.501961"}},
      {"the alpha reference keeps the recorded kind", [] { _sRender::setAlphaTestFunc(S::kCMPKIND_EQUAL); },
       [] { _sRender::setAlphaTestRef(255); }, {"alphaFunc 0x202 1"}},
  };
  for (const Case& c : cases) {
    // The reset makes the cases independent of their order. It also has to turn separate blending
    // off, which one of the cases leaves on.
    _sRender::initializeRenderStatus();
    c.before();
    EXPECT_EQ(callsOf(c.step), c.expected) << c.name;
  }
  // The cases that leave shadows untouched.
  _sRender::initializeRenderStatus();
  // Turning the depth test off must not record GREATEREQUAL or the false for writing, because GL
  // was told neither. If they were recorded, a later request for the same values would send
  // nothing and GL would keep the old ones.
  _sRender::setDepthMode(static_cast<S::DEPTHBUFFER_KIND>(0), S::kCMPKIND_GREATEREQUAL, false);
  EXPECT_EQ(_sRender::bk_DepthCompareKind, S::kCMPKIND_LESSEQUAL);
  EXPECT_TRUE(_sRender::bk_isWriteDepth);
  // Separate blending is off, so this call is dropped whole. Recording SUB here would make a later
  // request for SUB look already done.
  _sRender::setBlendModeSeparate(S::kBLENDMODE_SUB, S::kBLENDFACTOR_SRCALPHA, S::kBLENDFACTOR_ONE, S::kBLENDMODE_OPMAX,
                                 S::kBLENDFACTOR_ZERO, S::kBLENDFACTOR_ONE);
  EXPECT_EQ(_sRender::bk_BlendMode, S::kBLENDMODE_ADD);
  EXPECT_EQ(_sRender::bk_BlendModeAlpha, S::kBLENDMODE_ADD);
}

// The reset makes the shadows and GL agree, so it sends its states without comparing them: enable
// 0xb71 and disable 0xb90 each stand twice in the list. The whole list is compared, so an added,
// dropped or moved call fails here.
TEST_F(GlStateCache, TheResetSetsEveryStateInOrderAndSkipsTheStencilWithoutOne) {
  const Calls withStencil = callsOf(_sRender::initializeRenderStatus);
  const Calls expected = {
      "polygonMode 0x404 0x1b02", "clearDepth 1", "clearStencil 0", "disable 0xbd0", "disable 0xbe2",
      "blendEquation 0x8006", "blendFunc 0x1 0x0", "disable 0xbc0", "alphaFunc 0x204 0.5", "frontFace 0x900",
      "enable 0xb44", "cullFace 0x405", "enable 0xb71", "depthFunc 0x203", "depthMask 1", "disable 0xb60",
      "disable 0x8037", "polygonOffset 0 0", "colorMask 1111", "enable 0xb71", "disable 0xb90",
      "stencilMask 0xffffffff", "disable 0xb90", "stencilFunc 0x207 0 0xffffffff", "stencilOp 0x1e00 0x1e00 0x1e00",
      "disable 0xc11", "enable 0x809d", "useProgramObject 0", "disable 0x8620", "disable 0x8804"};
  EXPECT_EQ(withStencil, expected);

  // Only stencilMask, stencilFunc and stencilOp drop out, so 30 calls become 27. clearStencil and
  // the two disable 0xb90 still go to GL.
  _sSystem::ulFlags |= _sSystem::kFLAG_NO_STENCIL;
  const Calls withoutStencil = callsOf(_sRender::initializeRenderStatus);
  EXPECT_TRUE(recgl::callsTo("stencilFunc").empty());
  EXPECT_TRUE(recgl::callsTo("stencilOp").empty());
  EXPECT_TRUE(recgl::callsTo("stencilMask").empty());
  EXPECT_EQ(withoutStencil.size(), withStencil.size() - 3);

  // With the separate calls in the driver the blend reset goes through them.
  zirn::g_glh_helper.is_blend_equation_separate = true;
  zirn::g_glh_helper.is_blend_func_separate = true;
  // The returned copy is not needed, as callsTo filters the list this leaves behind. Colour and
  // alpha both get the values of the plain calls: ADD, and ONE with ZERO.
  callsOf(_sRender::initializeRenderStatus);
  EXPECT_EQ(recgl::callsTo("blendEquationSeparate"), (Calls{"blendEquationSeparate 0x8006 0x8006"}));
  EXPECT_EQ(recgl::callsTo("blendFuncSeparate"), (Calls{"blendFuncSeparate 0x1 0x0 0x1 0x0"}));

  // The shadow values of the reset.
  EXPECT_EQ(_sRender::bk_ulThresholdNumber, 128u);
  // Kind 4 goes with 0x204, the function sent by the reset and again when punch-through changes
  // its threshold.
  EXPECT_EQ(_sRender::bk_AlphaCompareKind, 4);
  EXPECT_EQ(_sRender::bk_CullMode, S::kCULLMODE_CCW);
  EXPECT_EQ(_sRender::bk_DepthCompareKind, S::kCMPKIND_LESSEQUAL);
  EXPECT_EQ(_sRender::bk_stencil_mask, 0xFFFFFFFFu);
  // -1 matches no texture unit, so the first unit asked for has to be selected in GL.
  EXPECT_EQ(_sRender::bk_activeTexture, -1);
  EXPECT_EQ(_sRender::bk_viewport.slFrameHeight, -1);
}

// The rectangles count y from the top and GL counts from the bottom, so the y sent is height - slY
// - slHeight. A frame height of -1 stands for the window: 480 - 10 - 100 = 370.
TEST_F(GlStateCache, ViewportAndScissorFlipAgainstTheTargetHeight) {
  _sSystem::ulWindowSizeY = 480;
  const _sScreenCoord window = {0, 10, 200, 100, -1, -1};
  EXPECT_EQ(callsOf([&] { _sRender::setViewport(&window); }), (Calls{"viewport 0 370 200 100"}));
  // No comparison: the same rectangle calls again.
  EXPECT_EQ(callsOf([&] { _sRender::setViewport(&window); }), (Calls{"viewport 0 370 200 100"}));
  // This rectangle brings the height of its target, so the window's 480 plays no part: 128 - 20 -
  // 32 = 76.
  const _sScreenCoord target = {5, 20, 64, 32, 128, 128};
  EXPECT_EQ(callsOf([&] { _sRender::setScissor(&target); }), (Calls{"scissor 5 76 64 32"}));
  _sScreenCoord read;
  _sRender::getViewport(&read);
  // The shadow keeps the rectangle as it was given, not the 370 sent to GL, so a rectangle read
  // back can be set again without being flipped twice.
  EXPECT_EQ(read.slY, 10);
  EXPECT_EQ(read.slFrameHeight, -1);
  _sRender::getScissor(&read);
  EXPECT_EQ(read.slFrameHeight, 128);
  EXPECT_EQ(callsOf([] { _sRender::setViewportNative(1, 2, 3, 4); }), (Calls{"viewport 1 2 3 4"}));
  EXPECT_EQ(callsOf([] { _sRender::setScissorNative(1, 2, 3, 4); }), (Calls{"scissor 1 2 3 4"}));
  _sRender::getViewport(&read);
  EXPECT_EQ(read.slX, 0);  // the native forms record nothing
}

// glClear ignores the viewport but obeys the scissor test, so clearing just the viewport's area
// needs that test on around the call. The y sent is 480 - 20 - 50 = 410, and 0x4500 joins colour
// 0x4000, stencil 0x400 and depth 0x100.
TEST_F(GlStateCache, ClearScissorsAPartialViewportAndRestoresWhatItChanged) {
  _sSystem::ulWindowSizeY = 480;
  const _sScreenCoord part = {10, 20, 100, 50, -1, -1};
  _sRender::setViewport(&part);
  // No target to compare with: the viewport covers nothing whole, the clear is scissored.
  EXPECT_EQ(callsOf([] { _sRender::clear(true, true, true, _sSerial::_sColor8{0xFF00FF00u}, 0.5f, 3); }),
            (Calls{"scissor 10 410 100 50", "enable 0xc11", "clearColor 0 1 0 1", "clearDepth 0.5", "clearStencil 3",
                   "clear 0x4500", "disable 0xc11"}));
  EXPECT_FALSE(_sRender::bk_isEnableScissorTest);
  _sScreenCoord scissor;
  // Only the test is put back. The box written for the clear stays recorded, here with the
  // viewport's 10 and 50.
  _sRender::getScissor(&scissor);
  EXPECT_EQ(scissor.slX, 10);
  EXPECT_EQ(scissor.slHeight, 50);

  // Depth alone with depth writes off: on for the clear, off again after it.
  _sRender::setEnableWriteDepth(false);
  // glClear leaves the depth buffer alone while the depth mask is 0, so the mask has to go on
  // before it. The shadow must say off again afterwards, in step with GL.
  EXPECT_EQ(callsOf([] { _sRender::clear(false, true, false, _sSerial::_sColor8{0}, 1.0f, 0); }),
            (Calls{"scissor 10 410 100 50", "enable 0xc11", "depthMask 1", "clearDepth 1", "clear 0x100",
                   "depthMask 0", "disable 0xc11"}));
  EXPECT_FALSE(_sRender::bk_isWriteDepth);

  // A scissor test already on: the current box is used and the test stays on.
  _sRender::setEnableScissorTest(true);
  EXPECT_EQ(callsOf([] { _sRender::clear(true, false, false, _sSerial::_sColor8{0}, 1.0f, 0); }),
            (Calls{"clearColor 0 0 0 0", "clear 0x4000"}));
  EXPECT_TRUE(_sRender::bk_isEnableScissorTest);
  // With no buffer chosen nothing goes out, not even a glClear with an empty mask.
  EXPECT_TRUE(callsOf([] { _sRender::clear(false, false, false, _sSerial::_sColor8{0}, 1.0f, 0); }).empty());
}

// Enabling and binding act on the selected unit, so activeTexture has to come first. What a unit
// holds is recorded per unit, and a bind that matches it sends nothing.
TEST_F(GlStateCache, TextureUnitsBindOnceAndDisableOnlyWhatTheyHold) {
  EXPECT_EQ(callsOf([] { _sRender::bindTexture(0, GL_TEXTURE_2D, 7); }),
            (Calls{"enable 0xde1", "bindTexture 0xde1 7"}));  // no unit selected without multitexture
  EXPECT_TRUE(callsOf([] { _sRender::bindTexture(0, GL_TEXTURE_2D, 7); }).empty());
  zirn::g_glh_helper.is_multitexture = true;
  EXPECT_EQ(callsOf([] { _sRender::bindTexture(3, GL_TEXTURE_2D, 9); }),
            (Calls{"activeTexture 0x84c3", "enable 0xde1", "bindTexture 0xde1 9"}));
  // Texture 0 takes the unit out of use: the target it held is disabled and nothing is bound. A
  // second time the unit is already empty and no call is made.
  EXPECT_EQ(callsOf([] { _sRender::bindTexture(0, GL_TEXTURE_2D, 0); }),
            (Calls{"activeTexture 0x84c0", "disable 0xde1"}));
  EXPECT_TRUE(callsOf([] { _sRender::bindTexture(0, GL_TEXTURE_2D, 0); }).empty());
  // Unit 16 is past the range and is turned away without a call.
  EXPECT_TRUE(callsOf([] { _sRender::bindTexture(16, GL_TEXTURE_2D, 5); }).empty());
  EXPECT_EQ(_sRender::bk_texture[3], 9u);
}

// Both clears are sent in full, the second not skipped as a repeat. Without a stencil the mask
// loses 0x400, so 0x4500 becomes 0x4100, and clearStencil is left out.
TEST_F(GlStateCache, StartUpClearIsIssuedTwiceAndWithoutStencilClearsColourAndDepth) {
  EXPECT_EQ(callsOf(_sScene::clearFrameBuffer),
            (Calls{"clearDepth 1", "clearStencil 0", "clear 0x4500", "clearDepth 1", "clearStencil 0", "clear 0x4500"}));
  _sSystem::ulFlags |= _sSystem::kFLAG_NO_STENCIL;
  EXPECT_EQ(callsOf(_sScene::clearFrameBuffer), (Calls{"clearDepth 1", "clear 0x4100", "clearDepth 1", "clear 0x4100"}));
}

TEST_F(GlStateCache, ReadBackReadsAndChangesNothing) {
  const Calls calls = callsOf(_sRender::putCurrentRenderState);
  // A state added to the read-back changes this count. The prefix test below turns a setter among
  // the calls into a failure.
  EXPECT_EQ(calls.size(), 31u);
  for (const std::string& line : calls) EXPECT_EQ(line.compare(0, 3, "get"), 0) << line;
}

TEST(GlStateCacheTables, DepthTextureSizesPrimitiveCountsAndNames) {
  struct Size {
    uint32_t n;
    uint32_t side;
  };
  // Sizes round up to a power of two and stay between 2 and 8192: 5 gives 8, 1000 gives 1024, 4097
  // gives 8192. The largest uint32_t has to end at the limit too, not overflow on the way.
  const Size sizes[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {1000, 1024}, {4096, 4096}, {4097, 8192},
                        {100000, 8192}, {0xFFFFFFFFu, 8192}};
  for (const Size& s : sizes) EXPECT_EQ(_sRender::getDepthTexSize(s.n), s.side) << s.n;

  struct Prims {
    uint32_t count;
    uint32_t primitive;
    uint32_t n;
  };
  // A strip uses up its first vertices before it makes a primitive: 10 vertices give 9 lines or 8
  // triangles. Separate triangles drop the remainder of 10 / 3. With 0 or 1 vertices an unsigned
  // subtraction would wrap to a huge count, so the result must be 0. Line loops and quads give 0
  // as well.
  const Prims prims[] = {{10, GL_POINTS, 10},        {10, GL_LINES, 5},          {10, GL_LINE_STRIP, 9},
                         {10, GL_TRIANGLES, 3},      {10, GL_TRIANGLE_STRIP, 8}, {10, GL_TRIANGLE_FAN, 8},
                         {10, GL_LINE_LOOP, 0},      {10, GL_QUADS, 0},          {0, GL_LINE_STRIP, 0},
                         {1, GL_TRIANGLE_STRIP, 0}};
  for (const Prims& p : prims) EXPECT_EQ(_sRender::getPrimCount(p.count, p.primitive), p.n) << p.count << " " << p.primitive;

  struct Name {
    int32_t value;
    const char* name;
  };
  // GL gives several enumerators the same value, so 0 and 1 read as blend factors although
  // GL_POINTS and GL_LINES share those numbers. A value without an entry gives UNKNOWN, not a null
  // pointer.
  const Name names[] = {{0, "GL_ZERO"},
                        {1, "GL_ONE"},
                        {GL_NEVER, "GL_NEVER"},
                        {GL_ALWAYS, "GL_ALWAYS"},
                        {GL_SRC_ALPHA, "GL_SRC_ALPHA"},
                        {GL_SRC_ALPHA_SATURATE, "GL_SRC_ALPHA_SATURATE"},
                        {GL_SRC_COLOR, "UNKNOWN"},
                        {GL_ONE_MINUS_SRC_COLOR, "UNKNOWN"},
                        {GL_CLEAR, "GL_CLEAR"},
                        {GL_SET, "GL_SET"},
                        {GL_XOR, "GL_XOR"},
                        {GL_KEEP, "GL_KEEP"},
                        {GL_DECR, "GL_DECR"},
                        {GL_INCR_WRAP, "UNKNOWN"},
                        {-1, "UNKNOWN"}};
  for (const Name& n : names) EXPECT_STREQ(_sRender::getGLEnumToString(n.value), n.name) << n.value;

  // The enumeration tables at their edges.
  EXPECT_EQ(_sRender::getNativePrimitiveType(S::kPRIMITIVETYPE_LINESTRIP), static_cast<uint32_t>(GL_LINE_STRIP));
  EXPECT_EQ(_sRender::getNativePrimitiveType(S::kPRIMITIVETYPE_LINELOOP), static_cast<uint32_t>(GL_LINE_LOOP));
  // 0 is GL_POINTS, a real primitive, so an unknown type is answered with 0xFFFFFFFF instead.
  EXPECT_EQ(_sRender::getNativePrimitiveType(9), 0xFFFFFFFFu);
  EXPECT_EQ(_sRender::convertFormat(S::kTEXTUREFORMAT_G16R16), static_cast<uint32_t>(GL_FLOAT_R32_NV));
  EXPECT_EQ(_sRender::convertFormat(static_cast<S::TEXTURE_FORMAT>(28)), 0u);
  // The compare table is indexed by the engine's kind, whose order is not GL's.
  EXPECT_EQ(_sRender::zcmp_list[11], static_cast<uint32_t>(GL_GEQUAL));
  EXPECT_EQ(_sRender::bfct_list[S::kBLENDFACTOR_INVBLENDFACTOR], static_cast<uint32_t>(GL_ONE_MINUS_CONSTANT_COLOR));
  EXPECT_EQ(_sRender::stencil_op_table[S::kSTENCILOPMODE_INVERT], static_cast<uint32_t>(GL_INVERT));
  EXPECT_EQ(_sRender::fog_list[S::kFOGKIND_EXP2], static_cast<uint32_t>(GL_EXP2));
  EXPECT_EQ(_sRender::bope_list[S::kBLENDMODE_OPMAX], static_cast<uint32_t>(GL_MAX));
}

// Run with the display fixture but without opening the display: the window's context cannot
// be made without a window, and the target says so instead of drawing without a context.
TEST(RenderTargetWithoutWindow, ThePrimaryTargetFailsWithoutAContextAndLeavesNone) {
  _sSystem::resetForTest();
  // A display left open by an earlier test would let the context be made, so the test stops here.
  ASSERT_EQ(g_pDisplay, nullptr);
  // Set to null so that a context found later could only come from initialize.
  g_hGLContext = nullptr;
  _sSceneFrameBuffer primary;
  _sSceneFrameBufferDef::_sSceneFrameBufferParam param;
  param.ulWidth = 64;
  param.ulHeight = 64;
  param.ulFormat = _sScene::kTEXTUREFORMAT_RGBA8;
  EXPECT_FALSE(primary.initialize(&param));
  EXPECT_EQ(primary.getDrawable(), nullptr);
  EXPECT_EQ(g_hGLContext, nullptr);
  // A null parameter is refused with false by all three calls.
  EXPECT_FALSE(primary.initialize(nullptr));
  EXPECT_FALSE(primary.createPBuffer(nullptr));
  EXPECT_FALSE(primary.createFrameBuffer(nullptr));
  primary.terminate();  // nothing to release
  EXPECT_EQ(g_hGLContext, nullptr);
}
