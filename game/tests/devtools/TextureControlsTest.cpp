// The texture selector's scroll bar, picking and removal with synthetic input; the cube-map
// development's grid; the viewer light's angles and mouse steering.
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "game/devtools/CubeDevelopment.h"
#include "game/devtools/TextureSelectorUI.h"
#include "game/devtools/TextureUI.h"
#include "game/devtools/ViewerLight.h"
#include "game/tests/util/ui/UiFixture.h"
#include "game/util/ui/UIScrollBar.h"

namespace {

using ui_test::SyntheticInput;

// A selector at (20, 30) under a root, over an inner area of 10 columns and 3 whole rows of
// 64 x 64 thumbnails (row gap 16) with or without its scroll bar.
class TextureSelector : public scenedb_test::SceneDatabaseFramework {
protected:
  static constexpr float kX = 20.0f, kY = 30.0f;
  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    input.start();
    selector = new cTextureSelectorUI;
    selector->setItemSize({64.0f, 64.0f}, 16.0f);
    selector->setSize({2.0f + 640.0f + 16.0f + 8.0f, 2.0f + 240.0f + 20.0f});
    selector->setPosition({kX, kY});
    root.addChild(selector, iUIControl::kAPPEND);
  }
  void TearDown() override {
    root.destroy();
    for (_sSerial::_sTexture* t : textures) t->unlink();
    input.stop();
    SceneDatabaseFramework::TearDown();
  }
  void add(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      textures.push_back(schema_test::make<_sSerial::_sTexture>());
      selector->addTexture(textures.back());
    }
  }
  void frame() {
    input.step();
    root.update();
  }
  // A click at a point of the selector.
  void click(float x, float y) {
    SyntheticInput::move(static_cast<int>(kX + x), static_cast<int>(kY + y));
    SyntheticInput::button(true);
    frame();
    SyntheticInput::button(false);
    frame();
  }
  // The middle of the thumbnail at a column and row of the grid.
  void clickItem(uint32_t column, uint32_t row) { click(1.0f + 64.0f * column + 32.0f, 1.0f + 80.0f * row + 32.0f); }

  SyntheticInput input;
  cNullUI root;
  cTextureSelectorUI* selector = nullptr;
  std::vector<_sSerial::_sTexture*> textures;
};

TEST_F(TextureSelector, TheScrollBarShowsFromTheFortyFirstTexture) {
  uint32_t columns = 0, rows = 0;
  selector->getVisibleItemNumber(columns, rows);
  EXPECT_EQ(columns, 10u);
  EXPECT_EQ(rows, 4u);
  for (uint32_t n = 1; n <= 41; ++n) {
    add(1);
    selector->updateScrollBar();
    EXPECT_EQ(selector->getScrollBar()->isEnableVisible(), n > 40) << n;
  }
  // With the bar: at the selector's right edge, the whole height, a tracker in proportion.
  const cVScrollBarUI* bar = selector->getScrollBar();
  EXPECT_FLOAT_EQ(bar->getPosition().x, selector->getSize().x - 16.0f);
  EXPECT_FLOAT_EQ(bar->getSize().y, selector->getSize().y);
  const float h = selector->getSize().y;
  EXPECT_FLOAT_EQ(bar->getTrackerSize(), h * h / (2.0f + 5.0f * 80.0f));
  selector->getVisibleItemNumber(columns, rows);
  EXPECT_EQ(columns, 10u) << "the bar's width still leaves 10 columns";
  EXPECT_EQ(rows, 4u);
  // Scrolled to the end, the first row shown is the hidden rows' count: 41 / 10 - 3 + 1 = 2.
  frame();
  selector->getScrollBar()->setTrackerPosition(bar->getSize().y - bar->getTrackerSize());
  frame();
  EXPECT_EQ(selector->getFirstVisibleIndex(), 20u);
  clickItem(0, 0);
  EXPECT_EQ(selector->getSelectedIndex(), 20u);
  EXPECT_TRUE(selector->getSelectedTexture() == textures[20]);
  // Taking textures out hides the bar again.
  for (int i = 0; i < 2; ++i) selector->removeTexture(textures[static_cast<size_t>(i)]);
  EXPECT_FALSE(selector->getScrollBar()->isEnableVisible());
}

TEST_F(TextureSelector, ClicksPickOnlyListedThumbnailsOfWholeColumns) {
  add(25);
  frame();
  EXPECT_EQ(selector->getSelectedIndex(), 0u);
  clickItem(3, 1);
  EXPECT_EQ(selector->getSelectedIndex(), 13u);
  // Below the last item (row 2 holds 5) and right of the last whole column: nothing changes.
  clickItem(7, 2);
  EXPECT_EQ(selector->getSelectedIndex(), 13u);
  click(1.0f + 640.0f + 4.0f, 40.0f);
  EXPECT_EQ(selector->getSelectedIndex(), 13u);
  // The caption band below a thumbnail belongs to its row.
  click(1.0f + 64.0f * 2 + 10.0f, 1.0f + 64.0f + 8.0f);
  EXPECT_EQ(selector->getSelectedIndex(), 2u);
  // A change is reported in its frame only.
  clickItem(4, 2);
  ASSERT_EQ(selector->getSelectedIndex(), 24u);
  frame();
  EXPECT_FALSE(selector->isOnChange());
  // The selected last texture removed: the new last is selected and the change reported.
  selector->removeTexture(textures[24]);
  input.step();
  root.update();
  EXPECT_EQ(selector->getSelectedIndex(), 23u);
  EXPECT_TRUE(selector->isOnChange());
  EXPECT_TRUE(selector->getSelectedTexture() == textures[23]);
  // Emptied: nothing selected, the change reported once.
  for (size_t i = 0; i < 24; ++i) selector->removeTexture(textures[i]);
  frame();
  EXPECT_EQ(selector->getSelectedTexture(), nullptr);
  EXPECT_EQ(selector->getSelectedIndex(), 0u);
  EXPECT_TRUE(selector->isOnChange());
  frame();
  EXPECT_FALSE(selector->isOnChange());
  // One texture listed once, however often it is added.
  selector->addTexture(textures[0]);
  selector->addTexture(textures[0]);
  selector->addTexture(nullptr);
  EXPECT_EQ(selector->getTextureNumber(), 1u);
}

TEST(CubeDevelopment, SixFacesInAThreeByTwoGridJoinedByRepeatedVertices) {
  _sSerial::_sVertexPN v[cCubeDevelopment::kVertexNumber];
  cCubeDevelopment::writeVertices(v, {10.0f, 20.0f, 0.5f}, {192.0f, 96.0f});
  // Cells of a third of the width and half the height: 64 x 48. Face f starts at vertex 6 f;
  // its corners top-left, bottom-left, top-right, bottom-right.
  for (uint32_t f = 0; f < cCubeDevelopment::kFaceNumber; ++f) {
    const cCubeDevelopment::sFace& face = cCubeDevelopment::s_aFace[f];
    const float x0 = 10.0f + 64.0f * static_cast<float>(face.column);
    const float y0 = 20.0f + 48.0f * static_cast<float>(face.row);
    const float xs[4] = {x0, x0, x0 + 64.0f, x0 + 64.0f};
    const float ys[4] = {y0, y0 + 48.0f, y0, y0 + 48.0f};
    for (uint32_t i = 0; i < 4; ++i) {
      const _sSerial::_sVertexPN& p = v[6 * f + i];
      EXPECT_FLOAT_EQ(p.position.x, xs[i]) << f << " " << i;
      EXPECT_FLOAT_EQ(p.position.y, ys[i]) << f << " " << i;
      EXPECT_FLOAT_EQ(p.position.z, 0.5f);
      const _sSerial::_sVector3d& d = cCubeDevelopment::s_avCorner[face.corner[i]];
      EXPECT_FLOAT_EQ(p.normal.x, d.x);
      EXPECT_FLOAT_EQ(p.normal.y, d.y);
      EXPECT_FLOAT_EQ(p.normal.z, d.z);
    }
    if (f + 1 == cCubeDevelopment::kFaceNumber) continue;
    EXPECT_EQ(std::memcmp(&v[6 * f + 4], &v[6 * f + 3], sizeof v[0]), 0) << f;
    EXPECT_EQ(std::memcmp(&v[6 * f + 5], &v[6 * f + 6], sizeof v[0]), 0) << f;
  }
  // Face 4 (-Y) is the middle cell of the lower row, its top-left corner (-1, -1, -1).
  EXPECT_FLOAT_EQ(v[24].position.x, 74.0f);
  EXPECT_FLOAT_EQ(v[24].position.y, 68.0f);
  EXPECT_FLOAT_EQ(v[27].position.x, 138.0f);
  EXPECT_FLOAT_EQ(v[27].position.y, 116.0f);
  EXPECT_FLOAT_EQ(v[24].normal.y, -1.0f);
  // Face 0 (+X) looks along +x everywhere.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v[i].normal.x, 1.0f);
  // Every cell shows its face from outside the cube, unmirrored: the directions of its corners
  // span the face's square, and right x down (on screen) is the face's outward axis, in the
  // order +X, +Y, +Z, -X, -Y, -Z.
  const float axes[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  for (uint32_t f = 0; f < cCubeDevelopment::kFaceNumber; ++f) {
    SCOPED_TRACE(f);
    const auto& tl = v[6 * f].normal;
    const auto& bl = v[6 * f + 1].normal;
    const auto& tr = v[6 * f + 2].normal;
    const auto& br = v[6 * f + 3].normal;
    const float right[3] = {tr.x - tl.x, tr.y - tl.y, tr.z - tl.z};
    const float down[3] = {bl.x - tl.x, bl.y - tl.y, bl.z - tl.z};
    EXPECT_FLOAT_EQ(br.x, tl.x + right[0] + down[0]);
    EXPECT_FLOAT_EQ(br.y, tl.y + right[1] + down[1]);
    EXPECT_FLOAT_EQ(br.z, tl.z + right[2] + down[2]);
    const float normal[3] = {right[1] * down[2] - right[2] * down[1], right[2] * down[0] - right[0] * down[2],
                             right[0] * down[1] - right[1] * down[0]};
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(normal[k], 4.0f * axes[f][k]) << k;
  }
}

TEST(ViewerLight, DirectionsAndAnglesRebuildAlike) {
  struct Case {
    _sSerial::_sVector3d direction;
    float yaw, pitch;
  };
  const float half = 1.5707964f;
  const Case cases[] = {
      {{1.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
      {{0.0f, -1.0f, 0.0f}, 0.0f, -half},
      {{0.0f, 0.0f, -1.0f}, half, 0.0f},
      {{0.0f, 0.70710677f, 0.70710677f}, -half, half / 2.0f},
  };
  for (const Case& c : cases) {
    cViewerLight light;
    light.setDirection(c.direction);
    EXPECT_NEAR(light.getYaw(), c.yaw, 1e-6f);
    EXPECT_NEAR(light.getPitch(), c.pitch, 1e-6f);
    const _sSerial::_sVector3d again = cViewerLight::directionOf(light.getPitch(), light.getYaw());
    EXPECT_NEAR(again.x, c.direction.x, 1e-6f);
    EXPECT_NEAR(again.y, c.direction.y, 1e-6f);
    EXPECT_NEAR(again.z, c.direction.z, 1e-6f);
  }
  // The direction is stored as given; the cone's apex lies behind the sphere against it.
  cViewerLight light;
  light.initialize();
  light.setDirection({2.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(light.getDirection().x, 2.0f);
  light.setSphere({1.0f, 1.0f, 1.0f}, 0.5f);
  light.setCone(0.25f, 0.3f);
  EXPECT_FLOAT_EQ(light.getConeApex().x, 1.0f - 0.75f * 2.0f);
  EXPECT_FLOAT_EQ(light.getConeApex().y, 1.0f);
}

class ViewerLightSteering : public ui_test::UiFrames {};

TEST_F(ViewerLightSteering, TheLetterCAndTheButtonTurnIt) {
  cViewerLight light;
  light.initialize();
  light.setDirection({1.0f, 0.0f, 0.0f});
  // The button alone, and the letter alone, change nothing.
  move(100, 100);
  frame();
  button(true);
  move(200, 100);
  frame();
  light.update();
  EXPECT_FLOAT_EQ(light.getYaw(), 0.0f);
  button(false);
  key('c', true);
  move(300, 100);
  frame();
  light.update();
  EXPECT_FLOAT_EQ(light.getYaw(), 0.0f);
  // Both: 100 counts across turn the yaw by 0.2, 100 down the pitch by 0.2.
  button(true);
  move(400, 100);
  frame();
  light.update();
  EXPECT_NEAR(light.getYaw(), 0.2f, 1e-6f);
  move(400, 200);
  frame();
  light.update();
  EXPECT_NEAR(light.getPitch(), 0.2f, 1e-6f);
  const _sSerial::_sVector3d d = light.getDirection();
  EXPECT_NEAR(d.x, std::cos(0.2f) * std::cos(0.2f), 1e-6f);
  EXPECT_NEAR(d.y, std::sin(0.2f), 1e-6f);
  EXPECT_NEAR(d.z, -std::cos(0.2f) * std::sin(0.2f), 1e-6f);
  key('c', false);
  button(false);
  frame();
}

}  // namespace
