// cRenderer's services that need no graphics: the pass names, the scaling of design rectangles
// onto targets, the screen margin and offset, the stores the frame reads, the up-vector fix.
#include <gtest/gtest.h>

#include <string>

#include "game/renderer/Renderer.h"

namespace {

// Exercises the parts of cRenderer that work before any set-up, without a GL context. The static
// helpers for names, viewports and the up vector are called with plain values and compared with
// results worked out by hand. The remaining tests use a freshly constructed cRenderer, so they
// also fix its defaults and what it answers while its queue and buffers do not exist yet. No state
// passes from one test to the next.
TEST(RendererStateNames, EveryNumberHasItsNameAndTheRestAreUnknown) {
  // The position in the array is the pass number, so an entry must not be dropped or moved. Slot 6
  // is UNKNOWN although the renderer does have a pass 6.
  const char* const expected[] = {
      "UNKNOWN",
      "kSCENE_MANAGER_ID_BACK_BUFFER",
      "kSCENE_MANAGER_ID_2D_NAVI_MAP",
      "kSCENE_MANAGER_ID_2D",
      "kSCENE_MANAGER_ID_BACK_MIRROR",
      "kSCENE_MANAGER_ID_GLARED",
      "UNKNOWN",
      "kSCENE_MANAGER_ID_BLEND",
      "kSCENE_MANAGER_ID_SUB_WINDOW",
      "kSCENE_MANAGER_ID_BORED",
      "kSCENE_MANAGER_ID_MAIN",
      "kSCENE_MANAGER_ID_ROAD_SPECULAR",
      "kSCENE_MANAGER_ID_CAR_SPECULAR",
      "kSCENE_MANAGER_ID_CHARACTER_SHADOW",
      "kSCENE_MANAGER_ID_SHADOW_0",
      "kSCENE_MANAGER_ID_SHADOW_1",
      "kSCENE_MANAGER_ID_PROJ_SHADOW_0",
      "kSCENE_MANAGER_ID_PROJ_SHADOW_1",
      "UNKNOWN",
  };
  for (int n = 0; n <= 18; ++n) EXPECT_STREQ(cRenderer::getSceneManagerName(n), expected[n]) << n;
  // Numbers below and above the known range must give the fallback text and not read outside a
  // table.
  EXPECT_STREQ(cRenderer::getSceneManagerName(-1), "UNKNOWN");
  EXPECT_STREQ(cRenderer::getSceneManagerName(48), "UNKNOWN");
}

// The arguments are the left, top, right and bottom of the design rectangle, then the sizes of the
// design, the target and the window. The first four are edges, not a width and height: 263 - 73 =
// 190.
TEST(RendererStateViewport, DesignRectanglesScaleByTheHeightAndCentreAcross) {
  // One to one: the half-pixel offset truncates back to the corner.
  const _sScreenCoord same = cRenderer::getScaledViewport(73, 513, 263, 703, 1360, 768, 1360, 768, 1360, 768);
  // 73 + 0.5 = 73.5, cut to 73.
  EXPECT_EQ(same.slX, 73);
  EXPECT_EQ(same.slY, 513);
  EXPECT_EQ(same.slWidth, 190);
  EXPECT_EQ(same.slHeight, 190);
  EXPECT_EQ(same.slFrameWidth, 1360);
  EXPECT_EQ(same.slFrameHeight, 768);
  // A 1024 x 768 window crops 168 design pixels on each side: x = 168 is pixel 0.
  const _sScreenCoord cropped = cRenderer::getScaledViewport(168, 0, 1192, 768, 1360, 768, 1024, 768, 1024, 768);
  // The scale is 768 / 768 = 1, so the design stays 1360 wide, 336 more than the window. Half of
  // that, 168, is taken off x: 168 - 168 = 0.
  EXPECT_EQ(cropped.slX, 0);
  EXPECT_EQ(cropped.slY, 0);
  EXPECT_EQ(cropped.slWidth, 1024);
  EXPECT_EQ(cropped.slHeight, 768);
  // Half the height on a target of half the window: everything halves again.
  const _sScreenCoord half = cRenderer::getScaledViewport(0, 0, 1360, 768, 1360, 768, 340, 192, 680, 384);
  EXPECT_EQ(half.slX, 0);
  // The window halves the design, 384 / 768, and the target halves the window, 340 / 680: 1360 *
  // 0.5 * 0.5 = 340.
  EXPECT_EQ(half.slWidth, 340);
  EXPECT_EQ(half.slHeight, 192);
  // A window without height maps nothing.
  const _sScreenCoord none = cRenderer::getScaledViewport(0, 0, 10, 10, 1360, 768, 100, 100, 100, 0);
  // A window height of 0 must give an empty rectangle, not a division by zero.
  EXPECT_EQ(none.slWidth, 0);
}

TEST(RendererStateStores, MarginAndOffsetAreFractionsOfTheDesignWidth) {
  cRenderer renderer;
  renderer.setScreenMargin({136.0f, 68.0f});
  EXPECT_FLOAT_EQ(renderer.getScreenMargin().x, 0.1f);
  // Both axes are divided by the width of 1360: 68 / 1360 = 0.05, whereas the height of 768 would
  // give 0.089.
  EXPECT_FLOAT_EQ(renderer.getScreenMargin().y, 0.05f);
  renderer.setScreenOffset({-13.6f, 1360.0f});
  EXPECT_FLOAT_EQ(renderer.getScreenOffset().x, -0.01f);
  EXPECT_FLOAT_EQ(renderer.getScreenOffset().y, 1.0f);
}

TEST(RendererStateStores, DefaultsAndPlainStores) {
  cRenderer renderer;
  EXPECT_TRUE(renderer.bDrawCarSpecularMap);
  EXPECT_FALSE(renderer.bDrawBackMirror);
  EXPECT_EQ(renderer.ucBlendAlpha, 255);
  EXPECT_TRUE(renderer.bEnablePostEffect);
  EXPECT_EQ(renderer.getStretchCombinerFlag(), 4u);
  EXPECT_FLOAT_EQ(renderer.fDOFFactor, -7.0f);
  // Walks over every light by number, so a light added to the enum without these defaults is
  // noticed.
  for (int id = 0; id < cRenderer::kLightCount; ++id) {
    const auto light = static_cast<cRenderer::LIGHT_ID>(id);
    EXPECT_FLOAT_EQ(renderer.getLightDirection(light).y, -1.0f);
    EXPECT_FLOAT_EQ(renderer.getLightIntensity(light), 1.0f);
  }
  renderer.setLightDirection(cRenderer::kLIGHT_5, {1.0f, 0.0f, 0.0f});
  renderer.setLightIntensity(cRenderer::kLIGHT_5, 0.25f);
  EXPECT_FLOAT_EQ(renderer.getLightDirection(cRenderer::kLIGHT_5).x, 1.0f);
  EXPECT_FLOAT_EQ(renderer.getLightDirection(cRenderer::kLIGHT_6).x, 0.0f) << "the neighbour keeps its own";
  EXPECT_FLOAT_EQ(renderer.getLightIntensity(cRenderer::kLIGHT_5), 0.25f);
  float c = 0, l = 0, ch = 0;
  renderer.getTone(&c, &l, &ch);
  // Checks the sum of the three, which a tone of 1 each satisfies.
  EXPECT_FLOAT_EQ(c + l + ch, 3.0f);
  renderer.setTone(0.5f, 2.0f, 0.0f);
  renderer.getTone(&c, &l, &ch);
  EXPECT_FLOAT_EQ(c, 0.5f);
  EXPECT_FLOAT_EQ(l, 2.0f);
  EXPECT_FLOAT_EQ(ch, 0.0f);
  renderer.setEnableProjLight(1, true);
  EXPECT_TRUE(renderer.isEnableProjLight(1));
  // Resetting a light map also switches off the projected light of the same index.
  renderer.resetLightMap(1);
  EXPECT_FALSE(renderer.isEnableProjLight(1));
  renderer.setEnableUseReducedPass(true, true);
  EXPECT_TRUE(renderer.bUseReducedPass && renderer.bReducedAfterGlare);
  // Before the set-up there is no queue: vectors are refused, not written anywhere.
  EXPECT_FALSE(renderer.drawVector({0, 0, 0}, {1, 1, 1}, nullptr, false));
  EXPECT_EQ(renderer.getSnapshotTexture(), nullptr);
}

// The squared dot product of up and view direction decides, so looking up and looking down count
// alike: -1 squared is 1. The cases close in on the limit from both sides, between 0.8836 and
// 0.9216.
TEST(RendererStateCamera, TheUpVectorIsReplacedOnlyWhenNearlyAlongTheView) {
  struct Case {
    _sSerial::_sVector3d up, direction;
    bool replaced;
  };
  const Case cases[] = {
      {{0, 1, 0}, {0, 0, -1}, false},
      {{0, 1, 0}, {0, -1, 0}, true},
      {{0, 1, 0}, {0, 0.96f, 0.28f}, true},   // dot^2 0.9216
      {{0, 1, 0}, {0, 0.94f, 0.341f}, false},  // dot^2 0.8836
  };
  for (const Case& c : cases) {
    _sCamera camera;
    camera.vUp = c.up;
    camera.vDirection = c.direction;
    cRenderer::setProperUpVector(&camera, {0, 0, 1});
    // The replacement has z = 1 and every original up vector has z = 0, so this one component
    // tells whether it was swapped.
    EXPECT_FLOAT_EQ(camera.vUp.z, c.replaced ? 1.0f : 0.0f) << c.direction.y;
  }
  // A null camera must be ignored; the test passes simply by getting past this call.
  cRenderer::setProperUpVector(nullptr, {0, 0, 1});
}

}  // namespace
