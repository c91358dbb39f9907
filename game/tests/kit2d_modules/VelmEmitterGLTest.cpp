// The custom particle module on the tests' Mesa under Xvfb, read back before the swap: camera-
// facing spark quads around their emitter fading along their colour curve, at three frames.
// One design unit is one pixel.
#include "game/tests/kit2d_modules/VelmMesaSupport.h"

#include <algorithm>
#include <vector>

#include "tools/mkvelostra/VelmMaterial.h"
#include "tools/mkvelostra/VelmParticles.h"
#include "tools/velkwriter/VelmEmitterBlocks.h"

namespace {

using namespace velmmesa_test;

class VelmParticleOnMesa : public VelmPackOnMesa {
protected:
  VelmParticleOnMesa() : VelmPackOnMesa("particle modules test", mkvelostra::velmParticlesPack) {}
};

TEST_F(VelmParticleOnMesa, SparksAroundTheEmitterFadeAlongTheirColourCurve) {
  // Four quads of 12 at once from a box, held still; their colour falls from white to black
  // over 30 frames (from the third frame on) and their alpha stays 1.
  CustomParticleParam p;
  p.pool = 4;
  p.countMin = p.countMax = 4;
  p.stopRule = 1;
  p.stopLimit = 4.0f;
  p.life = 1000.0f;
  p.shape = 2;
  p.box[0] = p.box[1] = 40.0f;
  p.scale[0].x[0] = p.scale[0].x[1] = p.scale[0].y[0] = p.scale[0].y[1] = 12.0f;
  p.initScale[0] = p.scale[0];
  EmitterColourKey dark;
  dark.timeMin = dark.timeMax = 30.0f;
  dark.r[0] = dark.r[1] = dark.g[0] = dark.g[1] = dark.b[0] = dark.b[1] = 0.0f;
  EmitterColourKey white;
  white.next = 1;  // the clock runs on into the next key
  p.colour = {white, dark};
  start({leafAt(static_cast<int32_t>(mkvelostra::kMaterialWhiteSlot), 10.0f, -5.0f,
                {vostMom(2001, customParticleBlock(p))})});
  const struct {
    int frame;
    int low, high;
  } checks[] = {{3, 0xF0, 0xFF}, {18, 0x70, 0x90}, {40, 0x00, 0x08}};
  int done = 0;
  for (const auto& c : checks) {
    while (done < c.frame) {
      frame();
      ++done;
    }
    // The brightest and darkest non-background pixels inside the box around the emitter.
    int found = 0, level = -1;
    for (int y = -26; y <= 26; y += 2) {
      for (int x = -26; x <= 26; x += 2) {
        const Rgba px = at(10.0f + static_cast<float>(x), -5.0f + static_cast<float>(y));
        if (isGrey(px)) continue;
        ++found;
        EXPECT_EQ(px.r, px.g);
        level = std::max(level, int{px.r});
      }
    }
    EXPECT_GT(found, 8) << "frame " << c.frame;
    EXPECT_GE(level, c.low) << "frame " << c.frame;
    EXPECT_LE(level, c.high) << "frame " << c.frame;
    EXPECT_TRUE(isGrey(at(-50.0f, 50.0f))) << "nothing far from the emitter";
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
