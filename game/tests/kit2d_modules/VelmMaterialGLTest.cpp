// The material and ripple modules on the tests' Mesa under Xvfb, read back before the swap: a
// white quad darkened by a brightness goal walk at three frames, and ripple quads standing on
// their emission points. One design unit is one pixel.
#include "game/tests/kit2d_modules/VelmMesaSupport.h"

#include <cstdlib>
#include <vector>

#include "tools/mkvelostra/VelmMaterial.h"
#include "tools/velkwriter/VelmMaterialBlocks.h"

namespace {

using namespace velmmesa_test;

class VelmMaterialOnMesa : public VelmPackOnMesa {
protected:
  VelmMaterialOnMesa() : VelmPackOnMesa("material modules test", mkvelostra::velmMaterialPack) {}
};

TEST_F(VelmMaterialOnMesa, ABrightnessGoalDarkensTheQuadFrameByFrame) {
  // From 0 at once, then up to 1 over 60 frames: frame k shows k / 60.
  const std::vector<MaterialValueGoal> goals = {{0.0f, 0, 0.0f, 1.0f, 0, 1, -1}, {1.0f, 0, 60.0f, 1.0f, 0, 1, -1}};
  PrimitiveDrawParam draw;
  draw.width = draw.height = 32.0f;
  start({leafAt(static_cast<int32_t>(mkvelostra::kMaterialWhiteSlot), 0.0f, 0.0f,
                {vostMom(2011, materialGoalBlock(goals, 0, 0, 0)), vostMom(2045, primitiveDrawBlock(draw))})});
  const struct {
    int frame;
    int level;
  } checks[] = {{1, 0}, {16, 0x3F}, {31, 0x7F}};
  int done = 0;
  for (const auto& c : checks) {
    while (done < c.frame) {
      frame();
      ++done;
    }
    const Rgba p = at(0.0f, 0.0f);
    EXPECT_LE(std::abs(p.r - c.level), 2) << "frame " << c.frame << ": " << int{p.r};
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
    EXPECT_TRUE(isGrey(at(24.0f, 0.0f))) << "32 wide";
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VelmMaterialOnMesa, RippleQuadsStandOnTheirEmissionPoints) {
  RippleParam p;
  p.radius = 0.0f;
  p.widthMin = p.widthMax = 16.0f;
  p.heightMin = p.heightMax = 16.0f;
  p.interval = 1000.0f;
  p.lifeRule = 3;
  const auto white = static_cast<int32_t>(mkvelostra::kMaterialWhiteSlot);
  start({leafAt(white, -30.0f, -20.0f, {vostMom(2030, rippleParticleBlock(p))}),
         leafAt(white, 30.0f, 10.0f, {vostMom(2030, rippleParticleBlock(p))})});
  frame();
  frame();
  // Each quad stands on its point: 16 wide, from the point 16 up.
  for (const auto& e : {std::pair<float, float>{-30.0f, -20.0f}, std::pair<float, float>{30.0f, 10.0f}}) {
    const Rgba in = at(e.first, e.second + 8.0f);
    EXPECT_GT(in.r, 0xF0) << "at " << e.first << ", " << e.second;
    EXPECT_TRUE(isGrey(at(e.first, e.second - 4.0f))) << "nothing below the point";
    EXPECT_TRUE(isGrey(at(e.first + 12.0f, e.second + 8.0f))) << "16 wide";
  }
  EXPECT_TRUE(isGrey(at(0.0f, 0.0f)));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
