// The shadow-map and car drivers on the tests' Mesa, through their shipped programs: what their
// callbacks upload (read back from the program environment), the GL state they leave and the
// pixels they draw.
#include <cmath>
#include <cstring>

#include "engine/scene/zirn_vertex_blend_model.h"
#include "game/renderer/CarShader.h"
#include "game/renderer/ShadowMapShader.h"
#include "game/tests/renderer/GameShaderDriverGLTest.h"

namespace {

using driver_test::Env;
using driver_test::GameDriverOnMesa;
using _sSerial::_sMatrix34;

// Both fixtures add nothing to GameDriverOnMesa; they exist so that the two drivers' tests run
// under separate suite names.
class ShadowMapShaderOnMesa : public GameDriverOnMesa {};
class CarShaderOnMesa : public GameDriverOnMesa {};

// The translation sits in the fourth column, so row 0 of the result is {1, 0, 0, x}. The tests
// recognise a matrix in the program environment by the last component of that row.
_sMatrix34 translation(float x) {
  _sMatrix34 m = _sMatrix34::unit;
  m.m[0][3] = x;
  return m;
}

// Each case attaches one material type, checks which texture the shader state kept, then draws it
// and checks the pixels and the uploaded matrix rows.
TEST_F(ShadowMapShaderOnMesa, CastersDrawBlackAndOnlyTheAlphaTestedTypesKeepTheirMap) {
  cShadowMapShader* driver = add(new cShadowMapShader);
  struct Case {
    const char* type;
    int textureType;
    bool keeps;
  };
  const Case cases[] = {
      {"shadowMap", _sScene::kTEXTURE_TYPE_TEXTURE_LIGHTING, false},
      {"shadowMapOT", _sScene::kTEXTURE_TYPE_TEXTURE_LIGHTING, true},
      {"shadowMapOT2", _sScene::kTEXTURE_TYPE_EX0, true},
      {"shadowMapOT", _sScene::kTEXTURE_TYPE_BASE, false},  // type 1 has no sampler here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " texture type " + std::to_string(c.textureType));
    _sSerial::_sSceneDatabase* db = quad(c.type, c.textureType);
    ASSERT_NE(db, nullptr);
    cShaderState* shaderState = attach(state(db));
    ASSERT_NE(shaderState, nullptr);
    EXPECT_EQ(state(db)->callBack, &cShadowMapShader::onRenderShape);
    EXPECT_EQ(state(db)->shader, driver->getShader(c.type));
    // The sampler index is looked up after attach, since it belongs to the program the material
    // ended up with. A type that drops its map must hold no texture at all, not merely a different
    // one.
    if (c.keeps) {
      const int32_t unit = pixelIndex(state(db), "s2BaseMap");
      ASSERT_GE(unit, 0);
      EXPECT_EQ(shaderState->getTexture(static_cast<uint32_t>(unit)), texture(db));
    } else {
      EXPECT_EQ(shaderState->getTextureNumber(), 0u);
    }
    // Drawn over white under a half-size projection: black in the middle quarter only.
    glClearColor(1, 1, 1, 1);
    glViewport(0, 0, driver_test::kSide, driver_test::kSide);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cRenderer::s_m4WorldViewProj = _sSerial::_sMatrix44::unit;
    // Clip x becomes 0.5 * x + 0.125. The uneven matrix also fixes the upload order: row 0 must
    // arrive as {0.5, 0, 0, 0.125}, while a transposed upload would move the 0.125 into row 3 and
    // fail the check on reg + 3.
    cRenderer::s_m4WorldViewProj.m[0][0] = cRenderer::s_m4WorldViewProj.m[1][1] = 0.5f;
    cRenderer::s_m4WorldViewProj.m[0][3] = 0.125f;  // a translation, to see the rows in place
    draw(db, model(&world_));
    const mesa_test::Rgba mid = centre();
    EXPECT_LT(mid.r + mid.g + mid.b, 10) << "the caster writes black";
    const mesa_test::Rgba out = mesa_test::readPixel(20, 32);  // inside the full quad, outside half
    // White sums to 765, so a sum above 700 means the clear colour survived at this pixel.
    EXPECT_GT(out.r + out.g + out.b, 700) << "the world-view-projection put the caster there";
    // The matrix takes one register per row, starting at the register the program gives the
    // parameter: row 1 is at reg + 1 and row 3 at reg + 3.
    const int32_t reg = vertexIndex(state(db), "mtxWorldViewProj");
    ASSERT_GE(reg, 0);
    EXPECT_EQ(env(true, reg), (Env{0.5f, 0, 0, 0.125f}));
    EXPECT_EQ(env(true, reg + 1), (Env{0, 0.5f, 0, 0}));
    EXPECT_EQ(env(true, reg + 3), (Env{0, 0, 0, 1}));
    // GL keeps an error flag until it is read, so this also catches errors raised by earlier calls
    // in the same iteration.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// A skinned model with more matrices than the program can hold must be cut off at the array's end,
// because the registers behind it belong to another parameter.
TEST_F(ShadowMapShaderOnMesa, BlendMatricesGoUpAsFarAsTheProgramArrayReaches) {
  add(new cShadowMapShader);
  _sSerial::_sSceneDatabase* db = quad("shadowMapW2");
  ASSERT_NE(db, nullptr);
  attach(state(db));
  const int32_t reg = vertexIndex(state(db), "aVertexBlend");
  ASSERT_GE(reg, 0);
  // 40 matrices, 120 rows, into an array of 72 registers: 24 matrices, the register after
  // the array untouched.
  std::vector<_sMatrix34> blend(40);
  // Matrix i carries the translation i + 1, so each one can be told apart. Matrix 23 starts at
  // register 23 * 3 = 69 of the array and shows 24 in the last component of its row 0.
  for (size_t i = 0; i < blend.size(); ++i) blend[i] = translation(static_cast<float>(i + 1));
  auto* skinned = model<_sVertexBlendModel>(&world_);
  skinned->setVertexBlendMtx(blend.data(), blend.size());
  const Env sentinel = {-7, -7, -7, -7};
  // The 73 registers are the array's 72 plus the one behind it. The sentinel differs from every
  // row expected below, so a register that was not written cannot pass as uploaded. The 256 bound
  // keeps the index within 0 to 255.
  for (int r = 0; r < 73 && reg + r < 256; ++r) setEnv(true, reg + r, sentinel);
  clear();
  draw(db, skinned);
  EXPECT_EQ(env(true, reg), (Env{1, 0, 0, 1})) << "matrix 0, row 0";
  EXPECT_EQ(env(true, reg + 1), (Env{0, 1, 0, 0})) << "matrix 0, row 1";
  EXPECT_EQ(env(true, reg + 69), (Env{1, 0, 0, 24})) << "matrix 23, row 0";
  EXPECT_EQ(env(true, reg + 71), (Env{0, 0, 1, 0})) << "matrix 23, row 2";
  // The matrix follows the array: the world-view-projection, sent first, is still there.
  ASSERT_EQ(vertexIndex(state(db), "mtxWorldViewProj"), reg + 72);
  // An upload running one matrix too far would leave row 0 of matrix 24 here, {1, 0, 0, 25},
  // instead of the identity's row.
  EXPECT_EQ(env(true, reg + 72), (Env{1, 0, 0, 0})) << "nothing past the array";
  // A model that is not skinned sends none.
  for (int r = 0; r < 3; ++r) setEnv(true, reg + r, sentinel);
  // The same material is drawn again without attaching, so the model alone decides whether blend
  // matrices are sent.
  draw(db, model(&world_));
  EXPECT_EQ(env(true, reg), sentinel);
  EXPECT_EQ(env(true, reg + 2), sentinel);
}

// Runs both drivers in sequence: the caster's picture is copied from the framebuffer into a
// texture, and the car driver then samples that texture while drawing the receiver.
TEST_F(ShadowMapShaderOnMesa, ACasterDarkensTheCarReceivingItsShadow) {
  add(new cShadowMapShader);
  cCarShader* car = add(new cCarShader);
  _sSerial::_sSceneDatabase* caster = quad("shadowMap");
  _sSerial::_sSceneDatabase* receiver = quad("carSF");
  // This quad is not drawn; it only supplies a texture object to copy into.
  _sSerial::_sSceneDatabase* map = quad("constant");  // its texture becomes the shadow map
  ASSERT_NE(caster, nullptr);
  ASSERT_NE(receiver, nullptr);
  ASSERT_NE(map, nullptr);
  attach(state(caster));
  // The shadow pass: the caster, at half size in the middle, black on white, copied into the
  // shadow texture texel for pixel.
  glClearColor(1, 1, 1, 1);
  glViewport(0, 0, driver_test::kSide, driver_test::kSide);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  cRenderer::s_m4WorldViewProj = _sSerial::_sMatrix44::unit;
  cRenderer::s_m4WorldViewProj.m[0][0] = cRenderer::s_m4WorldViewProj.m[1][1] = 0.5f;
  draw(caster, model(&world_));
  // With name 0 the copy below would go to GL's default texture and the car would sample something
  // else.
  ASSERT_NE(texture(map)->glTexture, 0u);
  glBindTexture(GL_TEXTURE_2D, texture(map)->glTexture);
  // The copy reads the current framebuffer, so it has to come before the clear that starts the
  // receiving pass.
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, driver_test::kSide, driver_test::kSide, 0);
  // GL's default minifying filter needs mipmaps, and the copy fills level 0 alone. Nearest
  // filtering keeps the texture usable and stops black and white from blending at the shadow's
  // edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The receiving pass: a white car quad at full size looks its pixels up in the map through
  // the clip-to-texture matrix (the world is the identity).
  _sSerial::_sMatrix44 world2Shadow = cRenderer::s_m4Proj2Texture;
  // The maps and material values are set before the receiver is attached, because attach builds
  // the shader state that holds textures and pixel constants.
  car->setShadowMap(0, texture(map));
  car->setWorld2ShadowMapMatrix(0, &world2Shadow);
  car->setSpecularMap(0, texture(receiver));
  cShaderUtility::setShaderState(state(receiver), "zuvoSA_color", {1, 1, 1, 1});
  // Zero specular and fresnel leave the white paint and its shadowing as the only contributions,
  // so the pixels can be compared with exact values.
  cShaderUtility::setShaderState(state(receiver), "zuvoSA_spec", {0, 0, 0, 0});
  cShaderUtility::setShaderState(state(receiver), "zuvoSA_fresnel", {0, 0, 0, 0});
  attach(state(receiver));
  ASSERT_EQ(state(receiver)->shader, car->getShader("carSF"));
  ASSERT_GE(pixelIndex(state(receiver), "s2Shadow"), 0);
  pass();
  clear();
  // The shadow pass left its half-size matrix in this static. With it the receiver would shrink to
  // the caster's size and no longer cover the pixel read as lit.
  cRenderer::s_m4WorldViewProj = _sSerial::_sMatrix44::unit;
  car->clearStatus();
  draw(receiver, model(&world_));
  // In the caster's shadow the light falls to the shadow colour 0.4; beside it the car is lit.
  const mesa_test::Rgba shadowed = centre();
  // This pixel lies outside the half-size caster but inside the full-size receiver.
  const mesa_test::Rgba lit = mesa_test::readPixel(44, 32);
  // 0.4 * 255 = 102, with a few steps allowed for rounding.
  EXPECT_NEAR(shadowed.r, 102, 3);
  EXPECT_NEAR(shadowed.g, 102, 3);
  EXPECT_NEAR(lit.r, 255, 3);
  EXPECT_NEAR(lit.b, 255, 3);
  EXPECT_EQ(outside().r, 0) << "the receiver covers the middle half only";
}

// Every case starts from a "carDF" quad, so the options passed to attach are the sole reason for a
// different shader or shadow slot.
TEST_F(CarShaderOnMesa, OptionsPickTheWetTwinAndTheShadowSlot) {
  cCarShader* car = add(new cCarShader);
  struct Case {
    tShaderOptions options;
    const char* shader;
    unsigned long slot;
  };
  // Key 259 switches to "carDFW" with value 1 and leaves "carDF" with value 2. Key 258 gives slot
  // 1 with value 3 and slot 0 with value 2; without it the slot is 0. The last case shows that the
  // two keys work together.
  const Case cases[] = {
      {{{259u, 1u}}, "carDFW", 0},
      {{{259u, 2u}}, "carDF", 0},
      {{{258u, 3u}}, "carDF", 1},
      {{{259u, 1u}, {258u, 2u}}, "carDFW", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader);
    _sSerial::_sSceneDatabase* db = quad("carDF");
    ASSERT_NE(db, nullptr);
    car->setDiffuseMap(0, texture(db));  // what "carDF" samples beside the shadow
    cShaderUtility::setShaderState(state(db), "zuvoSA_color", {0.5f, 0.5f, 0.5f, 1.0f});
    cShaderUtility::setShaderState(state(db), "zuvoSA_dif", {1.0f, 1.0f, 1.0f, 1.0f});
    cShaderUtility::setShaderState(state(db), "zuvoSA_shadowColor", {1.0f, 1.0f, 1.0f, 1.0f});
    cShaderState* shaderState = attach(state(db), &c.options);
    ASSERT_NE(shaderState, nullptr);
    // Without this check a missing shader could match a null shader on the state, and the
    // comparison below would pass.
    ASSERT_NE(car->getShader(c.shader), nullptr);
    EXPECT_EQ(state(db)->shader, car->getShader(c.shader));
    EXPECT_EQ(state(db)->extraShaderDesc, c.slot);
    const int32_t diffuse = pixelIndex(state(db), "scDiffuse");
    ASSERT_GE(diffuse, 0);
    EXPECT_EQ(shaderState->getTexture(static_cast<uint32_t>(diffuse)), texture(db));
    // The twin draws: lit paint in the middle, the black clear around it.
    pass();
    clear();
    car->clearStatus();
    draw(db, model(&world_));
    const mesa_test::Rgba mid = centre();
    EXPECT_GT(mid.r + mid.g + mid.b, 30);
    // The error material's 255 + 0 + 255 would satisfy the brightness check above, so its colour
    // has to be ruled out separately.
    EXPECT_FALSE(mid.r == 255 && mid.g == 0 && mid.b == 255) << "not the error material";
    EXPECT_EQ(outside().r + outside().g + outside().b, 0);
  }
}

// The substitution happens at attach: the state's shader pointer is replaced by "carError", and
// the draw then shows its magenta whatever colour the material asked for.
TEST_F(CarShaderOnMesa, LackingTexturesAndObsoleteParametersDrawTheErrorMaterial) {
  cCarShader* car = add(new cCarShader);
  struct Case {
    const char* type;
    const char* parameter;  // an extra parameter, or null
    bool error;
  };
  const Case cases[] = {
      {"constant", nullptr, false},         // samples nothing, keeps its colour
      {"constant", "zuvoSA_glare", true},   // an obsolete parameter
      {"carDSGF", nullptr, true},           // its gloss map is missing
      {"carError", nullptr, true},          // the error material itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.parameter != nullptr ? std::string(" + ") + c.parameter : ""));
    _sSerial::_sSceneDatabase* db = quad(c.type);
    ASSERT_NE(db, nullptr);
    cShaderUtility::setShaderState(state(db), "zuvoSA_color", {0.2f, 0.4f, 0.6f, 1.0f});
    if (c.parameter != nullptr) cShaderUtility::setShaderState(state(db), c.parameter, {1, 1, 1, 1});
    cShaderState* shaderState = attach(state(db));
    ASSERT_NE(shaderState, nullptr);
    // Comparing two booleans tests both directions: the error cases must have been switched, and
    // the plain one must not.
    EXPECT_EQ(state(db)->shader == car->getShader("carError"), c.error);
    if (c.error) {
      EXPECT_EQ(shaderState->getTextureNumber(), 0u);
    }
    clear();
    draw(db, model(&world_));
    const mesa_test::Rgba mid = centre();
    if (c.error) {
      EXPECT_EQ(mid.r, 255);
      EXPECT_EQ(mid.g, 0);
      EXPECT_EQ(mid.b, 255);
    } else {
      // The material's own colour comes through: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153.
      EXPECT_NEAR(mid.r, 51, 2);
      EXPECT_NEAR(mid.g, 102, 2);
      EXPECT_NEAR(mid.b, 153, 2);
    }
  }
}

TEST_F(CarShaderOnMesa, ColourScalingIsNotCumulativeAndTheMaterialKeepsItsValues) {
  cCarShader* car = add(new cCarShader);
  car->setShadowScale({0.5f, 0.25f, 2.0f});
  car->setFresnelScale({2.0f, 2.0f, 2.0f});
  car->setDiffuseMap(0, nullptr);
  _sSerial::_sSceneDatabase* db = quad("carDF");
  ASSERT_NE(db, nullptr);
  car->setDiffuseMap(0, texture(db));
  cShaderUtility::setShaderState(state(db), "zuvoSA_shadowColor", {0.4f, 0.4f, 0.4f, 1.0f});
  cShaderUtility::setShaderState(state(db), "zuvoSA_fresnel", {0.1f, 0.2f, 0.3f, 1.0f});
  std::vector<std::vector<float>> first;
  for (int round = 0; round < 3; ++round) {
    cShaderState* shaderState = attach(state(db));
    ASSERT_NE(shaderState, nullptr);
    ASSERT_EQ(state(db)->shader, car->getShader("carDF"));
    std::vector<std::vector<float>> blocks;
    // The constants are copied out, so the first round's values remain available for comparison
    // after later attaches.
    for (const auto& b : shaderState->getPixelConst().getBlocks()) blocks.push_back(b.data);
    if (round == 0) {
      first = blocks;
      const int32_t shadow = pixelIndex(state(db), "zuvoSA_shadowColor");
      const int32_t fresnel = pixelIndex(state(db), "zuvoSA_fresnel");
      ASSERT_GE(shadow, 0);
      ASSERT_GE(fresnel, 0);
      // The scaled values are what the callback sends.
      clear();
      draw(db, model(&world_));
      // The false argument reads the pixel program's environment; the vertex program's is read
      // with true. The expected values are 0.4 times 0.5, 0.25 and 2.
      const Env s = env(false, shadow);
      EXPECT_FLOAT_EQ(s[0], 0.2f);
      EXPECT_FLOAT_EQ(s[1], 0.1f);
      EXPECT_FLOAT_EQ(s[2], 0.8f);
      EXPECT_FLOAT_EQ(s[3], 1.0f) << "alpha is not scaled";
      const Env f = env(false, fresnel);
      EXPECT_FLOAT_EQ(f[0], 0.2f);
      EXPECT_FLOAT_EQ(f[2], 0.6f);
    } else {
      EXPECT_EQ(blocks, first) << "attach " << round + 1;
    }
    // The stored parameters stay as the scene database had them.
    for (int32_t i = 0; i < state(db)->userParameter.getSize(); ++i) {
      // Scaling has to work on a copy: a scaled value written back here would be scaled again at
      // the next attach.
      const _sSerial::_sParameter& p = state(db)->userParameter[i];
      const std::string name = p.getName();
      if (name == "zuvoSA_shadowColor") {
        EXPECT_FLOAT_EQ(p.getValue().getColor().x, 0.4f);
      }
      if (name == "zuvoSA_fresnel") {
        EXPECT_FLOAT_EQ(p.getValue().getColor().z, 0.3f);
      }
    }
  }
}

// The car driver sends matrices and fog once per model and skips them for further shapes of the
// same model. The test tells the two apart by overwriting the registers between draws.
TEST_F(CarShaderOnMesa, AModelsLaterShapesSendNoMatricesAndNoFog) {
  cCarShader* car = add(new cCarShader);
  _sSerial::_sSceneDatabase* db = quad("carDF");
  ASSERT_NE(db, nullptr);
  car->setDiffuseMap(0, texture(db));
  attach(state(db));
  ASSERT_EQ(state(db)->shader, car->getShader("carDF"));
  const int32_t world = vertexIndex(state(db), "mtxWorld");
  const int32_t fog = vertexIndex(state(db), "g_v4FogParameter");
  const int32_t wvp = vertexIndex(state(db), "mtxWorldViewProj");
  ASSERT_GE(world, 0);
  ASSERT_GE(fog, 0);
  EXPECT_EQ(wvp, 0) << "the car's matrix sits at c[0]";
  pass();
  const _sMatrix34 w1 = translation(0.25f);
  _sModel* first = model(&w1);
  // With the fog byte at its maximum, the fourth fog component equals the driver's whole fog
  // scale.
  first->setEffectColor(_sSerial::_sColor8{0xFF00FF00u});  // fog byte 255
  clear();
  car->clearStatus();
  draw(db, first);
  EXPECT_EQ(env(true, world), (Env{1, 0, 0, 0.25f}));
  const Env fogged = env(true, fog);
  EXPECT_NEAR(fogged[3], car->getFogScale(), 1e-6f);
  EXPECT_NEAR(fogged[0], car->getFogColor().x, 1e-6f);
  // The model's second shape: the sentinels stay.
  const Env sentinel = {9, 9, 9, 9};
  // The sentinels go in after the first draw, so finding them unchanged after the second proves
  // that nothing was uploaded. Register 0 stands for the world-view-projection, whose index was
  // checked above.
  setEnv(true, world, sentinel);
  setEnv(true, fog, sentinel);
  setEnv(true, 0, sentinel);
  draw(db, first);
  EXPECT_EQ(env(true, world), sentinel);
  EXPECT_EQ(env(true, fog), sentinel);
  EXPECT_EQ(env(true, 0), sentinel);
  // Another model (another world matrix) sends them again.
  const _sMatrix34 w2 = translation(-0.5f);
  draw(db, model(&w2));
  // The new translation, -0.5 instead of 0.25, shows that the values come from the second model
  // and are not a resend of the first.
  EXPECT_EQ(env(true, world), (Env{1, 0, 0, -0.5f}));
  EXPECT_EQ(env(true, 0), (Env{1, 0, 0, 0}));
  EXPECT_NEAR(env(true, fog)[3], 0.0f, 1e-6f) << "its fog byte is 0";
}

TEST_F(CarShaderOnMesa, CullModesAndTheWriteColourSwitch) {
  add(new cCarShader);
  _sSerial::_sSceneDatabase* db = quad("constant");
  ASSERT_NE(db, nullptr);
  cShaderUtility::setShaderState(state(db), "zuvoSA_color", {1, 1, 1, 1});
  attach(state(db));
  _sModel* m = model(&world_);
  // Culling is switched on first so that the draw with kCULLMODE_NONE has something to turn off.
  _sRender::applyCullMode(_sScene::kCULLMODE_CCW);
  state(db)->cullMode = _sScene::kCULLMODE_NONE;
  draw(db, m);
  EXPECT_FALSE(enabled(GL_CULL_FACE));
  state(db)->cullMode = _sScene::kCULLMODE_CCW;
  draw(db, m);
  EXPECT_TRUE(enabled(GL_CULL_FACE));
  EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
  // With the manager's write-colour switch off every channel is masked and nothing shows.
  state(db)->cullMode = _sScene::kCULLMODE_NONE;
  // The switch is flipped without attaching again, so the draw itself has to consult it.
  manager_->setEnableWriteColor(false);
  // glClear obeys the colour mask, so the white left by the earlier draws must be cleared while
  // the channels are still writable.
  clear();
  draw(db, m);
  EXPECT_EQ(colourMask(), (std::array<bool, 4>{false, false, false, false}));
  // The masked draw leaves the channels off. Without this reset the next glClear would have no
  // effect on the colour buffer.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  EXPECT_EQ(centre().r, 0);
  manager_->setEnableWriteColor(true);
  clear();
  draw(db, m);
  EXPECT_EQ(colourMask(), (std::array<bool, 4>{true, true, true, true}));
  EXPECT_EQ(centre().r, 255);
}

}  // namespace
