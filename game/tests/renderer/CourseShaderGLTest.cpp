// The course driver on the tests' Mesa through its shipped programs: the versions and callbacks
// attaching chooses, the road's stage shadow, the uv set index, the texture strip's frame, the
// sky's depth writes and the billboard axis, read back from the program environment and GL.
#include "engine/system/System.h"
#include "game/renderer/CourseShader.h"
#include "game/tests/renderer/GameShaderDriverGLTest.h"

namespace {

using driver_test::Env;
using driver_test::GameDriverOnMesa;
using _sSerial::_sMatrix34;

class CourseShaderOnMesa : public GameDriverOnMesa {
protected:
  void TearDown() override {
    _sSystem::ulCount = 0;
    GameDriverOnMesa::TearDown();
  }
};

TEST_F(CourseShaderOnMesa, OptionsPickTheVersionAndTheNameTheCallback) {
  cCourseShader* course = add(new cCourseShader);
  using Callback = void (*)(void*);
  struct Case {
    const char* type;
    tShaderOptions options;
    const char* shader;
    Callback callback;
  };
  const Case cases[] = {
      {"road", {{512u, 1u}, {513u, 1u}}, "road_NR", &cCourseShader::_onRenderShape},
      {"road", {{513u, 7u}}, "road_R", &cCourseShader::_onRenderShape},
      {"road", {{512u, 0u}}, "road", &cCourseShader::_onRenderShape},
      {"bgV", {}, "bgV", &cCourseShader::_onRenderShape_bgV},
      {"bgV", {{513u, 1u}}, "bgV_R", &cCourseShader::_onRenderShape_bgV},
      {"bgV", {{512u, 1u}}, "bgV_N", &cCourseShader::_onRenderShape},
      {"bgV", {{512u, 1u}, {513u, 1u}}, "bgV_NR", &cCourseShader::_onRenderShape},
      {"bgSky", {{512u, 1u}}, "bgSky_N", &cCourseShader::_onRenderShape_bgSky},
      {"bgSky", {}, "bgSky", &cCourseShader::_onRenderShape_bgSky},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader);
    _sSerial::_sState* s = material(c.type);
    ASSERT_NE(attach(s, &c.options), nullptr);
    ASSERT_NE(course->getShader(c.shader), nullptr);
    EXPECT_EQ(s->shader, course->getShader(c.shader));
    EXPECT_EQ(s->callBack, c.callback);
    EXPECT_EQ(s->callBackArg, course);
    manager_->detachShaderDriver(s);
  }
}

TEST_F(CourseShaderOnMesa, TheRoadsLightingTextureIsItsStageShadowAndTheUvSetIndex) {
  add(new cCourseShader);
  pass();
  // The lighting texture turns into the stage shadow map and binds there.
  {
    _sSerial::_sSceneDatabase* db = quad("road", _sScene::kTEXTURE_TYPE_TEXTURE_LIGHTING);
    ASSERT_NE(db, nullptr);
    cShaderState* shaderState = attach(state(db));
    ASSERT_NE(shaderState, nullptr);
    const int32_t stage = pixelIndex(state(db), "s2StageShadowMap");
    const int32_t colour = pixelIndex(state(db), "s2ColorMap");
    ASSERT_GE(stage, 0);
    ASSERT_GE(colour, 0);
    EXPECT_EQ(texture(db)->textureType, _sScene::kTEXTURE_TYPE_EX0);
    EXPECT_EQ(shaderState->getTexture(static_cast<uint32_t>(stage)), texture(db));
    EXPECT_EQ(shaderState->getTexture(static_cast<uint32_t>(colour)), nullptr);
  }
  // A colour map alone: its own uv set first, set 1 second for want of a second map.
  _sSerial::_sSceneDatabase* db = quad("road", _sScene::kTEXTURE_TYPE_BASE);
  ASSERT_NE(db, nullptr);
  for (const unsigned char uvSet : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(uvSet));
    texture(db)->uvSetIndex = uvSet;
    cShaderState* shaderState = attach(state(db));
    ASSERT_NE(shaderState, nullptr);
    const int32_t colour = pixelIndex(state(db), "s2ColorMap");
    ASSERT_GE(colour, 0);
    EXPECT_EQ(shaderState->getTexture(static_cast<uint32_t>(colour)), texture(db));
    const int32_t reg = vertexIndex(state(db), "g_f2UVSetIndex");
    ASSERT_GE(reg, 0);
    setEnv(true, reg, {-1, -1, -1, -1});
    clear();
    draw(db, model(&world_));
    EXPECT_EQ(env(true, reg), (Env{static_cast<float>(uvSet), 1.0f, 0.0f, 0.0f}));
  }
}

TEST_F(CourseShaderOnMesa, TheTextureStripsFrameWrapsAtSixteen) {
  add(new cCourseShader);
  pass();
  struct Case {
    uint32_t green, red, count, frame;
  };
  const Case cases[] = {
      {0, 0x80, 999, 2},  // no speed: (100 x 128 >> 8) AND 15 at every count
      {0, 0x80, 5, 2},
      {255, 0, 16, 15},   // 4080 >> 8
      {255, 0, 17, 0},    // 4335 >> 8 = 16 wraps
      {16, 0, 0xFFFFFFFFu, 15},  // 32-bit words: 16 x (2^32 - 1) wraps to -16
  };
  _sSerial::_sSceneDatabase* db = quad("bgVAnim");
  ASSERT_NE(db, nullptr);
  attach(state(db));
  const int32_t reg = vertexIndex(state(db), "g_f4UVAnime");
  ASSERT_GE(reg, 0);
  _sModel* m = model(&world_);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.green) + " " + std::to_string(c.red) + " " + std::to_string(c.count));
    state(db)->diffuse = _sSerial::_sColor8{0xFF000000u | (c.red << 16) | (c.green << 8)};
    _sSystem::ulCount = c.count;
    draw(db, m);
    EXPECT_EQ(env(true, reg), (Env{0.0625f, 1.0f, static_cast<float>(c.frame) * 0.0625f, 0.0f}));
  }
}

TEST_F(CourseShaderOnMesa, TheSkyWritesNoDepthAndKeepsTheSwitch) {
  add(new cCourseShader);
  pass();
  _sSerial::_sSceneDatabase* db = quad("bgSky");
  ASSERT_NE(db, nullptr);
  attach(state(db));
  ASSERT_EQ(state(db)->callBack, &cCourseShader::_onRenderShape_bgSky);
  // The switch the material's alpha blend state leaves (on for an opaque sky, off for a
  // blending one) is the one the sky finds, turns off for its draw and puts back.
  for (const bool opaque : {true, false}) {
    SCOPED_TRACE(opaque);
    state(db)->fillType = opaque ? _sScene::kFILL_OPAQUE : _sScene::kFILL_TRANSPARENT;
    clear();
    _sRender::setEnableWriteDepth(!opaque);
    draw(db, model(&world_));
    bool after = !opaque;
    _sRender::getEnableWriteDepth(&after);
    EXPECT_EQ(after, opaque);
    EXPECT_EQ(depthWrites(), opaque);
    GLfloat depth = 0.0f;
    glReadPixels(driver_test::kSide / 2, driver_test::kSide / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_FLOAT_EQ(depth, 1.0f) << "the sky stays behind everything";
    const mesa_test::Rgba mid = centre();
    EXPECT_GT(mid.r + mid.g + mid.b, 0) << "yet it draws";
  }
}

TEST_F(CourseShaderOnMesa, TheBillboardAxisAndThePassCounters) {
  add(new cCourseShader);
  pass();
  _sSerial::_sSceneDatabase* db = quad("sp");
  ASSERT_NE(db, nullptr);
  attach(state(db));
  const int32_t reg = vertexIndex(state(db), "g_f4LocalAxis_ViewXY");
  ASSERT_GE(reg, 0);
  cCourseShader::s_ulCallNumber = 0;
  cCourseShader::s_ulModelNumber = 0;
  cCourseShader::s_pmBackup = nullptr;
  // The camera looks down -z with y up: the model's y axis is the view's.
  _sModel* upright = model(&world_);
  draw(db, upright);
  EXPECT_EQ(env(true, reg), (Env{0, 1, 1, 0}));
  // A world matrix flattening y leaves no axis: a = b = 0 gives (0, -1, -1, 0).
  _sMatrix34 flat = _sMatrix34::unit;
  flat.m[1][1] = 0.0f;
  _sModel* flattened = model(&flat);
  draw(db, flattened);
  EXPECT_EQ(env(true, reg), (Env{0, -1, -1, 0}));
  draw(db, flattened);
  EXPECT_EQ(cCourseShader::s_ulCallNumber, 3u);
  EXPECT_EQ(cCourseShader::s_ulModelNumber, 2u);
}

}  // namespace
