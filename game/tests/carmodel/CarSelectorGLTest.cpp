// The car selector's wipe box on the tests' Mesa with the renderer set up whole: the box's
// database read from the car data, its materials given to the effect driver's "borer", and the
// box drawn by the selector's callback marking the stencil where a scene surface lies inside
// it: across the middle of the view while the wipe is fresh, nowhere once it has run down.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_model.h"
#include "engine/system/System.h"
#include "game/carmodel/CarSelector.h"
#include "game/renderer/EffectShader.h"
#include "game/renderer/Renderer.h"
#include "game/tests/carmodel/CarModelFakes.h"
#include "game/tests/renderer/RendererFixture.h"
#include "tools/mkscenedb/CubeDatabase.h"

namespace {

constexpr uint16_t kCar = 0x0001;

class CarSelectorGLTest : public renderer_test::RendererFixture {
protected:
  int windowWidth() const override { return 160; }
  int windowHeight() const override { return 120; }
  void SetUp() override {
    RendererFixture::SetUp();
    if (!made_) return;
    _savedCount = _sSystem::ulCount;
    _sSystem::ulCount = 100;
    const std::string root = temp_.file("data") + "/CAR";
    ASSERT_EQ(::mkdir(root.c_str(), 0700), 0);
    ASSERT_TRUE(mkscenedb::writeCube(root + cCarSelector::kBorerDatabasePath));
    _db = carmodel_test::makeFixtureCarDB({{kCar, 2, 0}});
    _db->strRoot = root;
  }
  void TearDown() override {
    _db.reset();
    if (made_) _sSystem::ulCount = _savedCount;
    RendererFixture::TearDown();
  }

  // The car in front and its colour preview prepared, from the factory.
  void showWithPreview(cCarSelector& s) {
    cCarSpec spec;
    spec.nCarID = kCar;
    s.requestLoadResource(kCar, 0, &spec);
    s.pumpRequest();
    for (uint32_t key : {uint32_t{kCar}, kCar | cCarSelector::kPreviewKeyBit}) s.requestCreateModel(key, kCar);
    for (int i = 0; i < 5 && !s.isAvailable(); ++i) s.pumpRequest();
    s.pumpCarChanger(kCar, kCar);
    s.pumpColorChanger(kCar, kCar);
    ASSERT_NE(s.getCurrentSlot().pModel, nullptr);
    ASSERT_NE(s.getOtherSlot().pModel, nullptr);
  }

  // The stencil at the middle of the window after the selector's box was drawn over a scene
  // whose surface lies at depth `sceneDepth` everywhere.
  int stencilAfterBox(cCarSelector& s, double sceneDepth) {
    cRender::setRenderTarget(nullptr, false);
    glViewport(0, 0, windowWidth(), windowHeight());
    _sRender::setEnableWriteDepth(true);
    _sRender::setStencilWriteMask(0xFF);
    glClearDepth(sceneDepth);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    cRenderer::s_m4ViewProj.setMul(camera_.mtxProjection, camera_.mtxView);
    cRenderer::s_pm3World = nullptr;
    _sSceneManager* bored = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BORED);
    bored->attachCamera(&camera_);
    _sScene::pCurrentSceneManager = bored;
    s.onDrawWipingBorer();
    _sScene::pCurrentSceneManager = nullptr;
    _sRender::setEnableStencil(false);
    glFinish();
    GLubyte stencil = 0xEE;
    glReadPixels(windowWidth() / 2, windowHeight() / 2, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    return stencil;
  }

  std::unique_ptr<carmodel_test::FixtureCarDB> _db;
  carmodel_test::ModelWorld _world;
  carmodel_test::ModelCreators _creators{&_world};
  uint32_t _savedCount = 0;
};

TEST_F(CarSelectorGLTest, TheBoxIsTheBorerOverTheCarDataCube) {
  cCarSelector s;
  s.initialize(2, 2, false, nullptr);
  _sModel* box = s.getBorerModel();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getWorldMatrix(), &s.getBorerWorldMatrix());
  const _sSerial::_sShapeHeader* header = box->getShapeHeader();
  ASSERT_NE(header, nullptr);
  ASSERT_GT(header->getShapeNumber(), 0);
  const _sShader* borer = renderer_->pEffectShader->getShader(cCarSelector::kBorerShaderName);
  ASSERT_NE(borer, nullptr);
  for (int32_t i = 0; i < header->getShapeNumber(); ++i) {
    const _sSerial::_sState* state = header->getShape(static_cast<unsigned long>(i))->getState();
    EXPECT_STREQ(state->shaderName.getText(), "borer");
    EXPECT_EQ(state->shader, borer);
  }
  s.destroy();
  EXPECT_EQ(s.getBorerModel(), nullptr);
}

TEST_F(CarSelectorGLTest, TheFreshWipeMarksTheMiddleAndTheSpentOneNothing) {
  cCarSelector s;
  s.initialize(2, 2, false, nullptr);
  ASSERT_NE(s.getBorerModel(), nullptr);
  showWithPreview(s);
  ASSERT_TRUE(s.setColor(kCar, 1));
  ASSERT_EQ(s.getBorerWipeCounter(), 255);
  // The box stands 2.5 in front of the placement (the camera looks down -z from z = 2 at the
  // origin): 4.5 away, 4.7 deep after the first update. A surface 5 away lies inside it.
  s.update(_sSerial::_sMatrix34::unit, false);
  ASSERT_EQ(s.getBorerWipeCounter(), 239);
  const double inside = 100.0 / 99.5 * (1.0 - 0.5 / 5.0);  // near 0.5, far 100
  EXPECT_EQ(stencilAfterBox(s, inside), 1);
  // The box's world product was taken for the draw: its centre lies in the middle of the view,
  // 4.5 in front of the camera.
  EXPECT_EQ(cRenderer::s_pm3World, &s.getBorerWorldMatrix());
  const _sSerial::_sMatrix44& wvp = cRenderer::s_m4WorldViewProj;
  EXPECT_NEAR(wvp.m[3][3], 4.5f, 1e-4f);
  EXPECT_NEAR(wvp.m[0][3], 0.0f, 1e-4f);
  EXPECT_NEAR(wvp.m[1][3], 0.0f, 1e-4f);
  // Run down, the box has no depth: nothing lies inside it.
  for (int i = 0; i < 15; ++i) s.update(_sSerial::_sMatrix34::unit, false);
  ASSERT_EQ(s.getBorerWipeCounter(), 0);
  EXPECT_EQ(stencilAfterBox(s, inside), 0);
  s.destroy();
}

}  // namespace
