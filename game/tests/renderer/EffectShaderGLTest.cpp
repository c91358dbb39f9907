// The edge, effect and character drivers on the tests' Mesa through their shipped programs:
// what their callbacks upload (read back from the program environment) and the GL state they
// leave, and the character material that lacks a texture its program samples.
#include <cmath>
#include <iterator>
#include <string>

#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/system/System.h"
#include "game/renderer/EdgeShader.h"
#include "game/renderer/EffectShader.h"
#include "game/renderer/ZorletaShader.h"
#include "game/tests/renderer/GameShaderDriverGLTest.h"

namespace {

using driver_test::Env;
using driver_test::GameDriverOnMesa;
using _sSerial::_sMatrix34;

class EdgeShaderOnMesa : public GameDriverOnMesa {};
// Tests on this fixture change two statics that outlive a test: the frame counter that drives the
// blink, and the current attribute.
class EffectShaderOnMesa : public GameDriverOnMesa {
protected:
  // Runs after the test body. The primitive test registers an attribute that lives on its own
  // stack, so without the reset the driver would keep a pointer to a dead object.
  void TearDown() override {
    _sSystem::ulCount = 0;
    iShaderDriver::setCurrentAttribute(nullptr);
    GameDriverOnMesa::TearDown();
  }
};
class ZorletaShaderOnMesa : public GameDriverOnMesa {};

// A world matrix that just moves: the translation sits in column 3 of the three rows, the rest
// stays the unit matrix.
_sMatrix34 at(float x, float y, float z) {
  _sMatrix34 m = _sMatrix34::unit;
  m.m[0][3] = x;
  m.m[1][3] = y;
  m.m[2][3] = z;
  return m;
}

// The cases lie on a line that loses 0.001 per unit of camera distance: distance 1 gives 0.006, 2
// gives 0.005 and 3.5 gives 0.0035. Distance 10 still gives 0.0035, so that is the floor.
TEST_F(EdgeShaderOnMesa, TheLineThinsWithDistanceDownToItsMinimum) {
  cEdgeShader* edge = add(new cEdgeShader);
  pass();
  _sSerial::_sSceneDatabase* db = quad("edge");
  ASSERT_NE(db, nullptr);
  attach(state(db));
  ASSERT_EQ(state(db)->shader, edge->getShader("edge"));
  const int32_t reg = vertexIndex(state(db), "f4ObjectCenter");
  ASSERT_GE(reg, 0);
  // The camera is at z = 2.
  struct Case {
    float z;
    float thickness;
  };
  const Case cases[] = {{0.0f, 0.005f}, {-1.5f, 0.0035f}, {-8.0f, 0.0035f}, {1.0f, 0.006f}};
  std::vector<_sMatrix34> worlds;
  // Room for all cases up front: model() is given the address of an element, and a reallocation in
  // push_back would move the matrices of earlier cases.
  worlds.reserve(std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    worlds.push_back(at(0, 0, c.z));
    clear();
    draw(db, model(&worlds.back()));
    // One register carries two things: x and y are the projected origin of the model, z and w the
    // line thickness, with w scaled by the aspect ratio.
    const Env centreOf = env(true, reg);
    EXPECT_NEAR(centreOf[2], c.thickness, 1e-6f);
    EXPECT_NEAR(centreOf[3], c.thickness * camera_.fAspect, 1e-6f);
    EXPECT_NEAR(centreOf[0], 0.0f, 1e-6f) << "the model's origin projects to the middle";
  }
}

TEST_F(EdgeShaderOnMesa, TheLocalCameraOfASingularModelViewIsItsTranslationNegated) {
  add(new cEdgeShader);
  pass();
  _sSerial::_sSceneDatabase* db = quad("edgeF");
  ASSERT_NE(db, nullptr);
  attach(state(db));
  const int32_t reg = vertexIndex(state(db), "f3LocalCameraPos");
  // A negative index means the program has no such parameter. The test stops here because the
  // index is used below as a register number.
  ASSERT_GE(reg, 0);
  // The fading outline reads it. Invertible: the camera's eye in the model's frame.
  const _sMatrix34 moved = at(1, 2, 3);
  draw(db, model(&moved));
  Env local = env(true, reg);
  EXPECT_NEAR(local[0], -1.0f, 1e-5f);
  EXPECT_NEAR(local[1], -2.0f, 1e-5f);
  EXPECT_NEAR(local[2], -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(local[3], 1.0f);
  // A world matrix without its 3 x 3 part: the model-view is singular and the identity stands
  // in, leaving the negated translation of view x world.
  _sMatrix34 flat = at(1, 2, 3);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) flat.m[r][c] = 0.0f;
  }
  _sMatrix34 mv;
  // The expected value is built from the fixture's own view matrix, in the order view times world,
  // so it follows the camera if the fixture changes.
  mv.setMul(camera_.mtxView, flat);
  draw(db, model(&flat));
  local = env(true, reg);
  EXPECT_NEAR(local[0], -mv.m[0][3], 1e-5f);
  EXPECT_NEAR(local[1], -mv.m[1][3], 1e-5f);
  EXPECT_NEAR(local[2], -mv.m[2][3], 1e-5f);
  // Dividing by the zero determinant would show up here as an infinity or a NaN.
  EXPECT_TRUE(std::isfinite(local[0]) && std::isfinite(local[2]));
}

TEST_F(EdgeShaderOnMesa, ItsOwnDepthBiasAndPunchThroughUnderForcedDepthWrites) {
  cEdgeShader* edge = add(new cEdgeShader);
  pass();
  _sSerial::_sSceneDatabase* db = quad("edge");
  ASSERT_NE(db, nullptr);
  attach(state(db));
  _sModel* m = model(&world_);
  state(db)->depthBias = 5;  // the material's own bias is not the outline's
  draw(db, m);
  EXPECT_TRUE(enabled(GL_POLYGON_OFFSET_FILL));
  // The driver's own values, as no setter has been called yet. Units of 5 or a disabled offset
  // would mean that the material's bias had got through.
  EXPECT_FLOAT_EQ(real(GL_POLYGON_OFFSET_FACTOR), -1.0f);
  EXPECT_FLOAT_EQ(real(GL_POLYGON_OFFSET_UNITS), -4.0f);
  // Both terms have to be zero for the offset to do nothing, and the driver is then expected to
  // switch it off rather than leave it enabled with zeros.
  edge->setDepthBias(0);
  edge->setDepthSlopeBias(0.0f);
  draw(db, m);
  EXPECT_FALSE(enabled(GL_POLYGON_OFFSET_FILL));
  // Forced depth writes: an opaque outline leaves the alpha test off, a blending one cuts at 51.
  _sRender::setEnablePunchThrough(false, 0);
  manager_->setEnableForcedWriteDepth(true);
  state(db)->fillType = _sScene::kFILL_OPAQUE;
  draw(db, m);
  EXPECT_FALSE(enabled(GL_ALPHA_TEST));
  // Changed on the attached state without attaching again: the fill type is taken into account at
  // draw time.
  state(db)->fillType = _sScene::kFILL_TRANSPARENT;
  draw(db, m);
  EXPECT_TRUE(enabled(GL_BLEND));
  EXPECT_TRUE(enabled(GL_ALPHA_TEST));
  EXPECT_EQ(integer(GL_ALPHA_TEST_FUNC), GL_GREATER);
  EXPECT_NEAR(real(GL_ALPHA_TEST_REF), 51.0f / 255.0f, 1e-6f);
  EXPECT_TRUE(depthWrites());
  // Without the forced writes the blending outline gets no alpha test from the driver.
  _sRender::setEnablePunchThrough(false, 0);
  manager_->setEnableForcedWriteDepth(false);
  draw(db, m);
  EXPECT_FALSE(enabled(GL_ALPHA_TEST));
}

// The table separates the material's own name from the shader it is attached as. borerSide and
// efBlinkAB get the plain callback although their shaders are borer and efBlinkA, so these two
// names must match in full, while cstm works as a prefix. The option pair 0, 1 selects the
// primitive callback even for borer; the pairs 0, 0 and 1, 1 do not.
TEST_F(EffectShaderOnMesa, NamesAndOptionsPickTheCallback) {
  cEffectShader* effect = add(new cEffectShader);
  using Callback = void (*)(void*);
  struct Case {
    const char* name;    // the material's own name
    const char* shader;  // the shader it is attached as
    tShaderOptions options;
    Callback callback;
  };
  const Case cases[] = {
      {"cstmPCT_A", "cstmPCT_A", {}, &cEffectShader::_onRenderShape_Cstm},
      {"cstmAnything", "cstmP_A", {}, &cEffectShader::_onRenderShape_Cstm},
      {"borer", "borer", {}, &cEffectShader::_onRenderShape_Borer},
      {"borerSide", "borer", {}, &cEffectShader::_onRenderShape},
      {"efBlinkA", "efBlinkA", {}, &cEffectShader::_onRenderShape_Blink},
      {"efBlinkAB", "efBlinkA", {}, &cEffectShader::_onRenderShape},
      {"add", "add", {{0u, 1u}}, &cEffectShader::_onRenderPrimitive},
      {"borer", "borer", {{0u, 1u}}, &cEffectShader::_onRenderPrimitive},
      {"add", "add", {{0u, 0u}}, &cEffectShader::_onRenderShape},
      {"add", "add", {{1u, 1u}}, &cEffectShader::_onRenderShape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " as " + c.shader);
    _sSerial::_sState* s = material(c.name);
    manager_->attachShaderDriver(s, &c.options, c.shader);
    EXPECT_EQ(s->shader, effect->getShader(c.shader));
    EXPECT_EQ(s->callBack, c.callback);
    // The callbacks are plain functions taking a void pointer, so the driver object reaches them
    // through this argument.
    EXPECT_EQ(s->callBackArg, effect);
    manager_->detachShaderDriver(s);
  }
}

TEST_F(EffectShaderOnMesa, MaterialColourAlphaAndTheBlink) {
  add(new cEffectShader);
  pass();
  _sSerial::_sSceneDatabase* db = quad("efA");
  ASSERT_NE(db, nullptr);
  attach(state(db));
  const int32_t colour = vertexIndex(state(db), "g_f4MaterialColor");
  const int32_t scaled = vertexIndex(state(db), "g_f4AlphaScaledMaterialColor");
  ASSERT_GE(colour, 0);
  ASSERT_GE(scaled, 0);
  // 128 / 255 is 0.502. Half transparency as a byte is 127 or 128, so the product lies between
  // 0.250 and 0.252, which the tolerance on c[3] covers. The scaled colour's alpha is the opacity
  // alone, 0.502.
  state(db)->opacity = 128;
  // The word reads alpha, red, green, blue from the top byte down: red 255, green 128, blue 0.
  state(db)->diffuse = _sSerial::_sColor8{0xFFFF8000u};
  _sModel* m = model(&world_);
  m->setTransparency(0.5f);
  clear();
  draw(db, m);
  const Env c = env(true, colour);
  const Env s = env(true, scaled);
  EXPECT_NEAR(c[3], 0.251f, 2e-3f) << "the transparency is kept as a byte";
  EXPECT_NEAR(s[3], 0.502f, 1e-3f);
  EXPECT_NEAR(c[0], 1.0f, 1e-6f) << "diffuse red by the model's white filter";
  EXPECT_NEAR(c[1], 128.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(s[0], 0.502f, 1e-3f) << "the colour scaled by the opacity";
  // The blink: one whole sine every 60 frames about one half.
  _sSerial::_sSceneDatabase* blink = quad("efBlinkA");
  ASSERT_NE(blink, nullptr);
  manager_->attachShaderDriver(state(blink), nullptr);
  ASSERT_EQ(state(blink)->callBack, &cEffectShader::_onRenderShape_Blink);
  // Looked up again because this is another program, whose parameters may sit in other registers.
  const int32_t blinkColour = vertexIndex(state(blink), "g_f4MaterialColor");
  ASSERT_GE(blinkColour, 0);
  _sModel* opaque = model(&world_);
  const struct {
    uint32_t frame;
    float alpha;
  } frames[] = {{0, 0.5f}, {15, 1.0f}, {30, 0.5f}, {45, 0.0f}, {60, 0.5f}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.frame);
    // The alpha follows 0.5 + 0.5 sin(2 pi frame / 60): frame 15 is the crest at 1, frame 45 the
    // trough at 0, and frame 60 is back at 0.5.
    _sSystem::ulCount = f.frame;
    draw(blink, opaque);
    EXPECT_NEAR(env(true, blinkColour)[3], f.alpha, 1e-5f);
  }
}

TEST_F(EffectShaderOnMesa, ABorerLeavesTheStencilAtEqualOneAndTheMasksOn) {
  cEffectShader* effect = add(new cEffectShader);
  pass();
  _sSerial::_sSceneDatabase* db = quad("borer");
  ASSERT_NE(db, nullptr);
  attach(state(db));
  ASSERT_EQ(state(db)->shader, effect->getShader("borer"));
  state(db)->cullMode = _sScene::kCULLMODE_CCW;
  clear();
  // Depth writes are on before the draw, so the check below shows that the callback leaves them
  // on.
  _sRender::setEnableWriteDepth(true);
  draw(db, model(&world_));
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(colourMask(), (std::array<bool, 4>{true, true, true, true}));
  EXPECT_FALSE(enabled(GL_CULL_FACE));
  EXPECT_TRUE(depthWrites());
  EXPECT_TRUE(enabled(GL_STENCIL_TEST));
  // Equal to 1 with both depth outcomes set to keep: what is drawn next passes where the stencil
  // holds 1 and does not alter it.
  EXPECT_EQ(integer(GL_STENCIL_FUNC), GL_EQUAL);
  EXPECT_EQ(integer(GL_STENCIL_REF), 1);
  EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_PASS), GL_KEEP);
  EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_FAIL), GL_KEEP);
  // The borer wrote no colour: the black clear is untouched.
  EXPECT_EQ(centre().r + centre().g + centre().b, 0);
  // The callback leaves the stencil test enabled on purpose for later draws, so the test switches
  // it off itself.
  _sRender::setEnableStencil(false);
}

TEST_F(EffectShaderOnMesa, ThePrimitiveCallbackAndMatrixModeSevenKeepingTheMatrices) {
  add(new cEffectShader);
  pass();
  _sSerial::_sSceneDatabase* db = quad("add");
  ASSERT_NE(db, nullptr);
  const tShaderOptions preset = {{0u, 1u}};
  attach(state(db), &preset);
  ASSERT_EQ(state(db)->callBack, &cEffectShader::_onRenderPrimitive);
  const int32_t wvp = vertexIndex(state(db), "g_m4WorldViewProj");
  const int32_t colour = vertexIndex(state(db), "g_f4MaterialColor");
  ASSERT_GE(wvp, 0);
  ASSERT_GE(colour, 0);
  _sAttribute attribute;
  attribute.initialize();
  attribute.pState = state(db);
  attribute.uColor = 0x80FF4000u;
  attribute.ulCullMode = _sScene::kCULLMODE_NONE;
  // The callback takes its colour and matrix mode from this current attribute. It is registered by
  // address, so the mode changed in the loop below is seen without registering it again.
  iShaderDriver::setCurrentAttribute(&attribute);
  struct Case {
    uint32_t mode;
    bool kept;
  };
  for (const Case c : {Case{7, true}, Case{1, false}}) {
    SCOPED_TRACE(c.mode);
    _sShaderConstant& k = _sRender::getShaderConstant();
    // Set afresh for both cases, since mode 1 replaces the matrices. With view and projection at
    // unit, the product is the world matrix and its first row is (1, 0, 0, 0.25).
    k.mtxWorld = at(0.25f, 0.0f, 0.0f);
    k.mtxView = _sMatrix34::unit;
    k.mtxProjection = _sSerial::_sMatrix44::unit;
    attribute.ulMatrixMode = c.mode;
    // Called directly with the argument stored at attach time, so no model or draw call takes
    // part.
    cEffectShader::_onRenderPrimitive(state(db)->callBackArg);
    const Env row0 = env(true, wvp);
    if (c.kept) {
      EXPECT_EQ(row0, (Env{1, 0, 0, 0.25f}));
      EXPECT_FLOAT_EQ(k.mtxWorld.m[0][3], 0.25f);
    } else {
      EXPECT_NE(row0, (Env{1, 0, 0, 0.25f})) << "the 2D screen transform replaced them";
    }
    const Env tint = env(true, colour);
    EXPECT_NEAR(tint[0], 1.0f, 1e-6f);
    // 0x80FF4000 splits into alpha 128, red 255, green 64 and blue 0.
    EXPECT_NEAR(tint[1], 64.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(tint[3], 128.0f / 255.0f, 1e-6f);
  }
}

TEST_F(ZorletaShaderOnMesa, ABaseMapServesBothSamplersAndATransparentCharacterFadesByItsOpacity) {
  cZorletaShader* zorleta = add(new cZorletaShader);
  pass();
  _sSerial::_sSceneDatabase* db = quad("zorletaW2");
  ASSERT_NE(db, nullptr);
  cShaderState* shaderState = attach(state(db));
  ASSERT_NE(shaderState, nullptr);
  ASSERT_EQ(state(db)->shader, zorleta->getShader("zorletaW2")) << "not reported as lacking";
  const int32_t base = pixelIndex(state(db), "s2BaseMap");
  const int32_t highlight = pixelIndex(state(db), "s2HighLightMap");
  ASSERT_GE(base, 0);
  ASSERT_GE(highlight, 0);
  // The quad has one texture, and both samplers must resolve to it: the base map stands in for the
  // absent highlight map.
  EXPECT_EQ(shaderState->getTexture(static_cast<uint32_t>(base)), texture(db));
  EXPECT_EQ(shaderState->getTexture(static_cast<uint32_t>(highlight)), texture(db));
  // Opacity 64 as the constant blend colour, the material's own blend ignored.
  state(db)->fillType = _sScene::kFILL_TRANSPARENT;
  state(db)->opacity = 64;
  // One and one would be additive blending. Should the driver use the material's factors, the
  // blend queries below would return GL_ONE.
  state(db)->blendSrc = _sScene::kBLENDFACTOR_ONE;
  state(db)->blendDst = _sScene::kBLENDFACTOR_ONE;
  clear();
  draw(db, model(&world_));
  GLfloat blend[4] = {};
  glGetFloatv(GL_BLEND_COLOR, blend);
  EXPECT_NEAR(blend[0], 64.0f / 255.0f, 1e-3f);
  EXPECT_NEAR(blend[2], 64.0f / 255.0f, 1e-3f);
  EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_CONSTANT_COLOR);
  EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_CONSTANT_COLOR);
  // 100 blend matrices into the 96 registers: 32 matrices; none for a model not skinned.
  const int32_t reg = vertexIndex(state(db), "aVertexBlend");
  ASSERT_GE(reg, 0);
  std::vector<_sMatrix34> matrices(100);
  // The x translation is the matrix's index, so a register read back tells which matrix it came
  // from. A matrix takes three registers, which puts matrix 31 at offsets 93 to 95.
  for (size_t i = 0; i < matrices.size(); ++i) matrices[i] = at(static_cast<float>(i), 0, 0);
  auto* skinned = model<_sVertexBlendModel>(&world_);
  skinned->setVertexBlendMtx(matrices.data(), matrices.size());
  const Env sentinel = {-3, -3, -3, -3};
  // Marks the 96 registers of the array and the one after it, stopping at register 256. No row
  // uploaded from these matrices equals the marker.
  for (int r = 0; r < 97 && reg + r < 256; ++r) setEnv(true, reg + r, sentinel);
  draw(db, skinned);
  EXPECT_EQ(env(true, reg + 93), (Env{1, 0, 0, 31})) << "matrix 31, row 0";
  EXPECT_EQ(env(true, reg + 95), (Env{0, 0, 1, 0})) << "matrix 31, row 2";
  // The register behind the array may belong to another parameter that the draw rightly writes.
  // The overrun check runs just when none of these four matrices starts there.
  if (reg + 96 < 256 && vertexIndex(state(db), "mtxWorldView") != reg + 96 &&
      vertexIndex(state(db), "mtxWorld") != reg + 96 && vertexIndex(state(db), "mtxWorldViewProj") != reg + 96 &&
      vertexIndex(state(db), "m4Local2ShadowMap") != reg + 96) {
    EXPECT_EQ(env(true, reg + 96), sentinel) << "nothing past the array";
  }
  // Marks the first matrix again, as the skinned draw overwrote it. A model without blend matrices
  // must leave the marker in place.
  for (int r = 0; r < 3; ++r) setEnv(true, reg + r, sentinel);
  draw(db, model(&world_));
  EXPECT_EQ(env(true, reg), sentinel);
}

}  // namespace

namespace {

// Together with the test above this shows that the substitution goes one way: a base map can serve
// as highlight map, but a highlight map cannot serve as base map.
TEST_F(ZorletaShaderOnMesa, AMaterialLackingASampledTextureFallsBackToTheErrorShaderWithNone) {
  cZorletaShader* zorleta = add(new cZorletaShader);
  pass();
  struct Case {
    const char* shader;
    int textureType;
    bool lacks;
  } const cases[] = {
      {"zorletaW2", _sScene::kTEXTURE_TYPE_BASE, false},
      {"zorletaW2", _sScene::kTEXTURE_TYPE_EX0, true},  // a texture that no sampler takes
      {"zorletaS", _sScene::kTEXTURE_TYPE_EX0, true},
      {"zorletaW2", _sScene::kTEXTURE_TYPE_SPECULAR, true},  // a highlight map without its base map
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shader) + " texture type " + std::to_string(c.textureType));
    _sSerial::_sSceneDatabase* db = quad(c.shader, c.textureType);
    ASSERT_NE(db, nullptr);
    cShaderState* shaderState = attach(state(db));
    ASSERT_NE(shaderState, nullptr);
    // A lacking material still gets a shader state. What changes is the shader it is given,
    // zorletaError in place of the one asked for.
    EXPECT_EQ(state(db)->shader, zorleta->getShader(c.lacks ? "zorletaError" : c.shader));
    // Checked in both directions: no textures when the material lacks one, and at least one
    // texture when it does not.
    EXPECT_EQ(shaderState->getTextureNumber() == 0, c.lacks) << "no texture bound for the error shader";
  }
}

}  // namespace
