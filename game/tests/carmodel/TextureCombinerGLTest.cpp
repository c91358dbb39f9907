// The texture combiner on the tests' Mesa with the renderer set up whole: a decal quad (a
// 4 x 4 texture, kept at scale 1) as a car part is combined into a 960 x 728 atlas with a
// margin of 2 and split again. The atlas holds the decal's texels around the piece's margin;
// the part draws the same picture before, while and after it draws from the atlas.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_model.h"
#include "game/app/AppModules.h"
#include "game/carmodel/TextureCombiner.h"
#include "game/renderer/CarObject.h"
#include "game/tests/carmodel/CarFrameFixture.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

class TextureCombinerGLTest : public carmodel_test::CarFrameFixture {
protected:

  void TearDown() override {
    combiner_.reset();
    if (part_ != nullptr) part_->destroy();
    part_.reset();
    RendererFixture::TearDown();
  }

  void loadDecal() {
    _sSerial::_sSceneDatabase* made = mkscenedb::makeQuad(false);
    made->getTexture(0)->setName("decal_quad");
    made->getState(0)->cullMode = 2;
    image_ = scenedb_test::image(made);
    made->unlink();
    _sSerial::_sSceneDatabase* db = scenedb_test::load(image_);
    ASSERT_NE(db, nullptr);
    part_ = std::make_unique<cCarObject>();
    ASSERT_TRUE(part_->load(db, nullptr));
    for (_sModel* model : part_->getModels()) {
      _sSerial::_sShapeHeader* header = model->getShapeHeader();
      for (int32_t i = 0; i < header->getShapeNumber(); ++i) shapes_.push_back(header->getShape(i));
    }
    ASSERT_EQ(shapes_.size(), 1u);
    source_ = shapes_[0]->state->getTexture(0);
    ASSERT_NE(source_, nullptr);
  }

  std::vector<uint8_t> frame() {
    return CarFrameFixture::frame([&] { part_->draw(); });
  }
  static std::vector<uint8_t> texels(const _sSerial::_sTexture* t, GLint& w, GLint& h) {
    glBindTexture(GL_TEXTURE_2D, t->glTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return rgba;
  }

  scenedb_test::Bytes image_;
  std::unique_ptr<cCarObject> part_;
  std::vector<_sSerial::_sShape*> shapes_;
  _sSerial::_sTexture* source_ = nullptr;
  std::unique_ptr<cTextureCombiner> combiner_ = std::make_unique<cTextureCombiner>();
};

TEST_F(TextureCombinerGLTest, CombineThenSplitKeepsTheDecalsTexels) {
  loadDecal();
  const std::vector<uint8_t> before = frame();
  for (_sSerial::_sShape* shape : shapes_) combiner_->appendShape(shape);
  combiner_->combine(960, 728, 2);

  // The piece: the whole 4 x 4 texture at scale 1 with its margin, first at the top left.
  ASSERT_EQ(combiner_->getPieces().size(), 1u);
  const cTextureCombiner::TextureInfo* piece = combiner_->getPieces()[0];
  EXPECT_TRUE(piece->bPlaced);
  EXPECT_EQ(piece->slX, 0);
  EXPECT_EQ(piece->slY, 0);
  EXPECT_EQ(piece->slWidth, 8);
  EXPECT_EQ(piece->slHeight, 8);
  _sSerial::_sTexture* base = combiner_->getTexture(_sScene::kTEXTURE_TYPE_BASE);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->width, 960);
  EXPECT_EQ(base->height, 728);
  EXPECT_NE(combiner_->getTexture(_sScene::kTEXTURE_TYPE_DEFAULT), base) << "only the base type gives the base atlas";
  EXPECT_EQ(combiner_->getTexture(_sScene::kTEXTURE_TYPE_DEFAULT), combiner_->getTexture(_sScene::kTEXTURE_TYPE_SPECULAR));
  EXPECT_EQ(shapes_[0]->state->getTexture(0), base);
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "_user_combined_base");
  EXPECT_EQ(std::string(base->getName()).rfind(prefix, 0), 0u);

  // The atlas holds every source texel at the piece's place (GL rows from the bottom), and
  // the margin repeats the edge texels.
  GLint sw = 0, sh = 0, aw = 0, ah = 0;
  const std::vector<uint8_t> src = texels(source_, sw, sh);
  const std::vector<uint8_t> atlas = texels(base, aw, ah);
  ASSERT_EQ(sw, 4);
  ASSERT_EQ(aw, 960);
  const int m = 2;
  for (int j = -m; j < sh + m; ++j) {
    for (int i = -m; i < sw + m; ++i) {
      const int si = std::clamp(i, 0, sw - 1), sj = std::clamp(j, 0, sh - 1);
      const int ax = piece->slX + m + i, ay = ah - (piece->slY + piece->slHeight) + m + j;
      for (int c = 0; c < 4; ++c) {
        ASSERT_EQ(atlas[(static_cast<size_t>(ay) * aw + ax) * 4 + c], src[(static_cast<size_t>(sj) * sw + si) * 4 + c])
            << "texel " << i << "," << j << " channel " << c;
      }
    }
  }
  // Outside the piece the atlas is the clear colour (white, alpha 0).
  const size_t outside = (static_cast<size_t>(ah / 2) * aw + aw / 2) * 4;
  EXPECT_EQ(atlas[outside + 0], 255);
  EXPECT_EQ(atlas[outside + 3], 0);

  const std::vector<uint8_t> during = frame();
  combiner_->split();
  EXPECT_EQ(shapes_[0]->state->getTexture(0), source_);
  const std::vector<uint8_t> after = frame();

  const size_t pixels = before.size() / 4;
  part_->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR;  // a pass not drawn
  const std::vector<uint8_t> empty = frame();
  EXPECT_GT(differing(empty, before, 8), pixels / 20) << "the decal covers a good part of the view";
  EXPECT_LT(differing(before, during, 6), pixels / 100) << "the atlas draws the decal as its own texture did";
  EXPECT_EQ(differing(before, after, 0), 0u) << "split restores textures and UVs exactly";
}

TEST_F(TextureCombinerGLTest, TheRaceMakesItThroughTheModuleRegistry) {
  auto* make = cAppModules::get().race.newTextureCombiner;
  ASSERT_NE(make, nullptr);
  iTextureCombiner* made = make();
  EXPECT_NE(dynamic_cast<cTextureCombiner*>(made), nullptr);
  delete made;
}

}  // namespace
