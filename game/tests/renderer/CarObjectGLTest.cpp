// A car object on the tests' Mesa with the renderer set up whole: its "shadow_" shape is drawn
// through its opaque "shadowMap" variant into shadow map 0, whose clear is white, and is read
// back from the map's colour texture after the frame.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/renderer/CarObject.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/Render.h"
#include "game/renderer/ShaderState.h"
#include "game/tests/renderer/RendererFixture.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

class CarObjectOnMesa : public renderer_test::RendererFixture {
protected:
  void TearDown() override {
    car_.reset();
    RendererFixture::TearDown();
  }

  // The quad as a car part: its one shape named as given, its material the body shader's,
  // its bounds a unit box so the shadow light fits the map around it.
  void loadCar(const char* shapeName) {
    _sSerial::_sSceneDatabase* made = mkscenedb::makeQuad(false);
    _sSerial::_sShapeHeader* header = made->getShapeHeader(0);
    header->getShape(0)->setName(shapeName);
    made->getState(0)->shaderName.set("carDSC1GF");
    header->BSphere = {0, 0, 0, 0.75f};
    header->BBoxSize = {1, 1, 0.1f};
    header->getShape(0)->BSphere = header->BSphere;
    header->getShape(0)->BBoxSize = header->BBoxSize;
    image_ = scenedb_test::image(made);
    made->unlink();
    db_ = scenedb_test::load(image_);
    ASSERT_NE(db_, nullptr);
    car_ = std::make_unique<cCarObject>();
    ASSERT_TRUE(car_->load(db_, nullptr));
    car_->createShadowModel(0);
  }

  // One frame with the car drawn; shadow map 0's colour texture read back.
  std::vector<uint8_t> frameAndShadowMap() {
    // Light 1 (shadow map 0's) shines onto the quad's face.
    const float len = std::sqrt(0.3f * 0.3f + 1.0f);
    renderer_->setLightDirection(cRenderer::kLIGHT_1, {0.0f, -0.3f / len, -1.0f / len});
    renderer_->beginUpdate(true);
    renderer_->endUpdate();
    renderer_->beginDraw();
    car_->draw();
    renderer_->endDraw();
    _sScene::execute();
    cRender::setRenderTarget(nullptr, false);
    const _sSerial::_sTexture* map = renderer_->pShadowFrameBuffer[0]->getColorTexture();
    EXPECT_NE(map, nullptr);
    if (map == nullptr) return {};
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, map->glTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return rgba;
  }
  static size_t darkRed(const std::vector<uint8_t>& rgba) {
    size_t n = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) n += rgba[i] < 250 ? 1 : 0;
    return n;
  }

  scenedb_test::Bytes image_;
  _sSerial::_sSceneDatabase* db_ = nullptr;
  std::unique_ptr<cCarObject> car_;
};

TEST_F(CarObjectOnMesa, AShadowShapeShowsInShadowMapZerosRedChannel) {
  loadCar("shadow_quad");
  ASSERT_NE(car_->getShadowModel(), nullptr);
  const _sSerial::_sState* variant = car_->getShadowShapeHeader()->getShape(0)->state;
  ASSERT_NE(variant, nullptr);
  EXPECT_STREQ(variant->shaderName.getText(), "shadowMap");
  EXPECT_NE(variant->shader, nullptr) << "the shadow-map driver knows the variant";
  EXPECT_NE(cShaderState::getShaderState(variant), nullptr);
  const std::vector<uint8_t> map = frameAndShadowMap();
  ASSERT_FALSE(map.empty());
  const size_t covered = darkRed(map);
  EXPECT_GT(covered, map.size() / 4 / 50) << "the quad covers a part of the map";
  EXPECT_LT(covered, map.size() / 4) << "the clear shows around it";
}

TEST_F(CarObjectOnMesa, WithoutACastingShapeTheShadowMapStaysClear) {
  loadCar("noshadow_quad");
  EXPECT_EQ(car_->getShadowModel(), nullptr);
  const std::vector<uint8_t> map = frameAndShadowMap();
  ASSERT_FALSE(map.empty());
  EXPECT_EQ(darkRed(map), 0u);
}

}  // namespace
