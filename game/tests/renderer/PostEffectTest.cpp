// The renderer pieces that need no GL: the final combine's tone matrix and reprojection, the
// anti-aliasing kinds' sample counts, and the projection light's borrowed texture.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/zirn_camera.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/PostEffect.h"
#include "game/renderer/ProjectionLight.h"
#include "kormelin/System.h"

namespace {

using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;

// The tone matrix applied to the column (r, g, b, 1).
void applyTone(const _sMatrix34& m, const float rgb[3], float out[3]) {
  // The fourth column is added without scaling, so a constant offset reaches even a black input.
  for (int r = 0; r < 3; ++r) out[r] = m.m[r][0] * rgb[0] + m.m[r][1] * rgb[1] + m.m[r][2] * rgb[2] + m.m[r][3];
}

TEST(PostEffectTone, NeutralGainsGiveTheIdentityUpToTheRoundedCoefficients) {
  // With gains of 1 the luminance and chroma terms should cancel, but rounded coefficients leave a
  // small remainder, so the check allows 2e-3 instead of demanding an exact identity.
  const _sMatrix34 m = cPostEffect::calcToneMatrix(1.0f, 1.0f, 1.0f);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.m[r][c], r == c ? 1.0f : 0.0f, 2e-3f) << r << "," << c;
  }
}

TEST(PostEffectTone, ColoursThroughTheGainsByTable) {
  struct Case {
    const char* what;
    float composite, luminance, chroma;
    float in[3];
    float out[3];
  };
  // Half contrast works out as 0.5 * in + 0.25: white gives 0.75, black 0.25, and mid-grey 0.5
  // stays where it is. The saturated input has luminance 0.4 + 0.2 * 0.299 = 0.4598, so doubling
  // each distance from it gives 0.7402 for red and 0.3402 for green and blue.
  const Case cases[] = {
      // No chroma: every channel is the luminance.
      {"grey", 1, 1, 0, {1, 0, 0}, {0.299f, 0.299f, 0.299f}},
      {"grey of green", 1, 1, 0, {0, 1, 0}, {0.587f, 0.587f, 0.587f}},
      // No luminance: white loses all its light.
      {"dark", 1, 0, 1, {1, 1, 1}, {0, 0, 0}},
      // Half contrast pulls toward mid-grey.
      {"half contrast", 0.5f, 1, 1, {1, 1, 1}, {0.75f, 0.75f, 0.75f}},
      {"half contrast of black", 0.5f, 1, 1, {0, 0, 0}, {0.25f, 0.25f, 0.25f}},
      // Double chroma doubles the distance from the grey of the same luminance.
      {"saturated", 1, 1, 2, {0.6f, 0.4f, 0.4f},
       {0.6f + (0.6f - 0.4598f), 0.4f - (0.4598f - 0.4f), 0.4f - (0.4598f - 0.4f)}},
  };
  for (const Case& c : cases) {
    const _sMatrix34 m = cPostEffect::calcToneMatrix(c.composite, c.luminance, c.chroma);
    float out[3];
    applyTone(m, c.in, out);
    // The tolerance is wider than in the identity test because an output channel sums the rounding
    // of a whole row of coefficients.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.out[i], 4e-3f) << c.what << " channel " << i;
  }
}

_sMatrix34 translation(float x, float y, float z) {
  // Starts from a copy of the unit matrix and fills the fourth column, which is where these
  // matrices keep the translation for column vectors.
  _sMatrix34 m = _sMatrix34::unit;
  m.m[0][3] = x;
  m.m[1][3] = y;
  m.m[2][3] = z;
  return m;
}

void expectMatrix(const _sMatrix44& m, const float expected[4][4], const char* what) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.m[r][c], expected[r][c], 1e-5f) << what << " " << r << "," << c;
  }
}

TEST(PostEffectReprojection, AffineCamerasByTable) {
  struct Case {
    const char* what;
    _sMatrix34 view, previousView;
    float expected[4][4];
  };
  // The view maps (x, y) to (-y, x). Against an unturned previous view the expected result is its
  // inverse, here the transpose, which is why the signs of the two off-diagonal ones are swapped
  // in the table.
  _sMatrix34 quarter = _sMatrix34::unit;  // a quarter turn about z
  quarter.m[0][0] = 0;
  quarter.m[0][1] = -1;
  quarter.m[1][0] = 1;
  quarter.m[1][1] = 0;
  // The expected matrix is the previous view times the inverse of the current one. For the moved
  // case that is a translation by (2, 2, 3) - (1, 2, 3) = (1, 0, 0); swapping the two cameras
  // would give -1.
  const Case cases[] = {
      {"same place", translation(1, 2, 3), translation(1, 2, 3),
       {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      {"moved", translation(1, 2, 3), translation(2, 2, 3), {{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      {"turned", quarter, _sMatrix34::unit, {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
  };
  for (const Case& c : cases) {
    _sCamera camera;
    _sCamera previous;
    // Just the view is set, so both cameras keep the projection they were constructed with.
    camera.mtxView = c.view;
    previous.mtxView = c.previousView;
    expectMatrix(cPostEffect::calcReprojectionMatrix(camera, previous), c.expected, c.what);
  }
}

TEST(PostEffectReprojection, APerspectiveCameraAgainstItselfKeepsTheAffineRowsWhole) {
  _sCamera camera;
  camera.vPosition = {3, 1, 5};
  camera.vInterest = {0, 0, 0};
  camera.setLookAt();
  camera.setPerspective(1.0f, 1.5f, 1.0f, 100.0f);
  const _sMatrix44 m = cPostEffect::calcReprojectionMatrix(camera, camera);
  // Compares the first three rows, with a looser tolerance than the affine table since the values
  // pass through the inverse of a perspective transform.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.m[r][c], r == c ? 1.0f : 0.0f, 1e-4f) << r << "," << c;
  }
}

TEST(PostEffectReprojection, ASingularTransformGivesAnIdentityPart) {
  _sCamera camera;
  // A projection that flattens everything onto one line, moved off the origin.
  camera.mtxProjection = _sMatrix44::unit;
  // Two zeros on the diagonal make the determinant zero, so the combined transform has no inverse
  // to use.
  camera.mtxProjection.m[1][1] = 0;
  camera.mtxProjection.m[2][2] = 0;
  camera.mtxView = translation(4, 0, 0);
  _sCamera previous;
  const _sMatrix44 m = cPostEffect::calcReprojectionMatrix(camera, previous);
  // The 3 x 3 part is the identity, the translation minus the old one.
  const float expected[4][4] = {{1, 0, 0, -4}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  expectMatrix(m, expected, "singular");
}

TEST(PostEffectCombiners, VariantsExistForExactlyTheirFlags) {
  // No shader manager here: the shaders stay null, the map is what the variant table says.
  cPostEffect post;
  // The map is filled by initializeShader, so before that call even the plain variant 0 is absent.
  EXPECT_FALSE(post.isExistCombiner(0)) << "nothing before the shaders are built";
  post.initializeShader();
  for (unsigned long flags = 0; flags < 64; ++flags) {
    // These seven of the 64 flag combinations have a variant; the loop checks the refusals as well
    // as the hits.
    const bool variant =
        flags == 0 || flags == 1 || flags == 4 || flags == 6 || flags == 9 || flags == 12 || flags == 14;
    EXPECT_EQ(post.isExistCombiner(flags), variant) << flags;
  }
  const struct {
    unsigned long flags;
    uint32_t id;
  } ids[] = {{0, 9}, {1, 10}, {4, 11}, {6, 12}, {9, 13}, {12, 14}, {14, 15}};
  // The ids run from 9 to 15 in ascending order of the flags. A missing key makes at() throw,
  // which fails the test.
  for (const auto& i : ids) EXPECT_EQ(post.getCombinerMap().at(i.flags), i.id) << i.flags;
  // The size catches an entry with flags of 64 or more, which the loop above would not see.
  EXPECT_EQ(post.getCombinerMap().size(), 7u);
}

TEST(FrameBufferSamples, EachKindAsksForItsSamples) {
  const struct {
    // Ids 3 to 6 add coverage samples to the colour samples; 7 and -1 name no kind in the table's
    // run of 0 to 6 and get 4 colour samples without coverage.
    int32_t id;
    uint32_t colour, coverage;
  } cases[] = {{0, 2, 0}, {1, 4, 0}, {2, 8, 0}, {3, 4, 8}, {4, 8, 8}, {5, 4, 16}, {6, 8, 16}, {7, 4, 0}, {-1, 4, 0}};
  for (const auto& c : cases) {
    const cFrameBuffer::sSampleCount n = cFrameBuffer::getSampleCount(static_cast<cFrameBuffer::AA_ID>(c.id));
    EXPECT_EQ(n.colour, c.colour) << c.id;
    EXPECT_EQ(n.coverage, c.coverage) << c.id;
  }
}

class ProjectionLightTest : public ::testing::Test {
protected:
  // Each test body runs between these two calls, so it has to give up its engine objects before it
  // ends.
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  void TearDown() override { kormelin::System::terminateSystem(); }
};

TEST_F(ProjectionLightTest, TheTextureIsLentNeverReleased) {
  auto* texture = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
  ASSERT_NE(texture, nullptr);
  // Later checks compare with this count rather than a fixed number, so they hold whatever count a
  // new texture starts with.
  const int32_t references = texture->getRefCount();
  {
    cProjectionLight light;
    EXPECT_EQ(light.getMap(), nullptr);
    EXPECT_FLOAT_EQ(light.fFovY, -1.0f) << "a camera without a perspective yet";
    light.initialize(texture);
    EXPECT_EQ(light.getMap(), texture);
    EXPECT_EQ(texture->getRefCount(), references);
    light.setPerspective(0.8f, 2.0f, 0.5f, 40.0f);
    EXPECT_FLOAT_EQ(light.fFovY, 0.8f);
    light.destroy();
    EXPECT_EQ(light.getMap(), nullptr);
    EXPECT_EQ(texture->getRefCount(), references);
    // Lent a second time so that the destructor, not destroy(), is what lets go of it.
    light.initialize(texture);
  }  // deleted still holding it
  EXPECT_EQ(texture->getRefCount(), references);
  // Through the camera's destructor as well.
  _sCamera* camera = new cProjectionLight;
  // The pointer is of the base type so that the delete below goes through the camera's destructor;
  // initialize needs the derived type.
  static_cast<cProjectionLight*>(camera)->initialize(texture);
  delete camera;
  EXPECT_EQ(texture->getRefCount(), references);
  // Gives up the test's own reference, the one that came with creating the texture.
  texture->unlink();
}

}  // namespace
