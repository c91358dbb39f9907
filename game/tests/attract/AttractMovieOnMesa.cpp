// The attract movie's picture on the tests' Mesa: frames of known luminance and colour-difference
// planes go through the movie's textures and the composer preset of the renderer set up on a
// scratch data tree (its effect programs from tools/mkgameshaders), drawn by the movie's own draw
// callback in the 2D pass, and the window is read back; textures that cannot be made end it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/app/AppModules.h"
#include "game/attract/SeqAdvMovie.h"
#include "game/renderer/RendererSeam.h"
#include "game/tests/renderer/RendererFixture.h"
#include "kormelin/Object.h"

namespace attract_test {
namespace {

constexpr int kW = 1360;
constexpr int kH = 768;

// Uniform planes of the movie's picture size; the luminance plane may be broader than the
// picture, its extra columns set to `margin`.
struct Frame {
  Frame(uint8_t y, uint8_t cb, uint8_t cr, int32_t lumaWidth = seqAdvMovie::kWidth, uint8_t margin = 0)
      : luma(static_cast<size_t>(lumaWidth) * seqAdvMovie::kHeight, y),
        blue(static_cast<size_t>(seqAdvMovie::kChromaWidth) * seqAdvMovie::kChromaHeight, cb),
        red(blue.size(), cr) {
    for (int32_t r = 0; r < seqAdvMovie::kHeight; ++r) {
      std::fill_n(&luma[static_cast<size_t>(r) * lumaWidth + seqAdvMovie::kWidth], lumaWidth - seqAdvMovie::kWidth, margin);
    }
    planes.y = {luma.data(), lumaWidth, seqAdvMovie::kHeight, lumaWidth};
    planes.cb = {blue.data(), seqAdvMovie::kChromaWidth, seqAdvMovie::kChromaHeight, seqAdvMovie::kChromaWidth};
    planes.cr = {red.data(), seqAdvMovie::kChromaWidth, seqAdvMovie::kChromaHeight, seqAdvMovie::kChromaWidth};
  }
  std::vector<uint8_t> luma, blue, red;
  MwsfdYccPlane planes;
};

// Full-range YCbCr to RGB, the oracle the picture is held to.
std::array<int, 3> rgbOf(int y, int cb, int cr) {
  const auto clamp = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
  return {clamp(y + 1.402 * (cr - 128)), clamp(y - 0.344136 * (cb - 128) - 0.714136 * (cr - 128)),
          clamp(y + 1.772 * (cb - 128))};
}

class AttractMovieOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // The movie's callback draws through the application's renderer seam, as the game sets it.
    cAppModules::get().renderer.pSeam = sRendererAppModule_seam();
  }
  void TearDown() override {
    cAppModules::get().renderer.pSeam = nullptr;
    RendererFixture::TearDown();
  }
  // One frame with the movie's draw registered in the 2D pass.
  std::vector<uint8_t> shown(seqAdvMovie& movie) {
    return mainPassFrame([&] { movie.onDraw(nullptr); });
  }
  static std::array<int, 3> at(const std::vector<uint8_t>& rgba, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool near(const std::array<int, 3>& got, const std::array<int, 3>& want) {
    for (int i = 0; i < 3; ++i) {
      if (std::abs(got[i] - want[i]) > 3) return false;
    }
    return true;
  }
};

TEST_F(AttractMovieOnMesa, AFrameOfKnownPlanesComesOutInItsColours) {
  struct Case {
    uint8_t y, cb, cr;
    const char* what;
  };
  const Case cases[] = {
      {76, 85, 255, "red"},
      {150, 44, 21, "green"},
      {29, 255, 107, "blue"},
      {100, 90, 200, "a mixed colour: Cb and Cr far apart"},
  };
  bool first = true;
  for (const Case& c : cases) {
    seqAdvMovie movie;
    movie.createMaterial();
    ASSERT_NE(movie.pState, nullptr) << "the composer preset cloned";
    const std::array<int, 3> want = rgbOf(c.y, c.cb, c.cr);
    if (first) {
      const std::vector<uint8_t> before = shown(movie);
      EXPECT_FALSE(movie.hasTextures());
      EXPECT_FALSE(near(at(before, kW / 2, kH / 2), want)) << "nothing drawn before the first frame";
      first = false;
    }
    Frame frame(c.y, c.cb, c.cr);
    movie.takeFrame(frame.planes);
    ASSERT_TRUE(movie.hasTextures()) << c.what;
    const std::vector<uint8_t> after = shown(movie);
    for (const auto& [x, y] : {std::pair{kW / 2, kH / 2}, std::pair{20, 20}, std::pair{kW - 20, kH - 20}}) {
      const std::array<int, 3> got = at(after, x, y);
      EXPECT_TRUE(near(got, want)) << c.what << " at " << x << "," << y << ": " << got[0] << " " << got[1] << " "
                                   << got[2] << " for " << want[0] << " " << want[1] << " " << want[2];
    }
  }
}

TEST_F(AttractMovieOnMesa, EachPlaneLandsWhereThePictureHasIt) {
  seqAdvMovie movie;
  movie.createMaterial();
  // The luminance plane is 1408 texels broad, its last 48 columns white; the picture's left
  // half is dark, its right half bright; the colour planes' top half leans blue, their bottom
  // half red.
  constexpr int32_t kBroad = 1408;
  Frame first(40, 128, 128, kBroad, 255);
  for (int32_t r = 0; r < seqAdvMovie::kHeight; ++r) {
    std::fill_n(&first.luma[static_cast<size_t>(r) * kBroad + seqAdvMovie::kWidth / 2], seqAdvMovie::kWidth / 2, 200);
  }
  const size_t half = first.blue.size() / 2;
  std::fill(first.blue.begin(), first.blue.begin() + half, 200);
  std::fill(first.red.begin() + half, first.red.end(), 200);
  movie.takeFrame(first.planes);
  ASSERT_TRUE(movie.hasTextures());
  EXPECT_FLOAT_EQ(movie.getLumaScale(), 1360.0f / 1408.0f);
  // Plane row 0 is the picture's top line: the first plane half shows in the window's upper
  // half, which glReadPixels (counting rows up from the bottom) gives as its higher rows.
  const std::vector<uint8_t> rgba = shown(movie);
  struct Spot {
    int x, y;
    int luma, cb, cr;
    const char* what;
  };
  const Spot spots[] = {
      {200, 600, 40, 200, 128, "dark, blue half"},
      {1160, 600, 200, 200, 128, "bright, blue half"},
      {200, 150, 40, 128, 200, "dark, red half"},
      {1160, 150, 200, 128, 200, "bright, red half"},
      {kW - 2, 150, 200, 128, 200, "the last column: the plane's margin past the picture stays unseen"},
  };
  for (const Spot& s : spots) {
    const std::array<int, 3> got = at(rgba, s.x, s.y);
    const std::array<int, 3> want = rgbOf(s.luma, s.cb, s.cr);
    EXPECT_TRUE(near(got, want)) << s.what << ": " << got[0] << " " << got[1] << " " << got[2] << " for " << want[0]
                                 << " " << want[1] << " " << want[2];
  }
  // The next frame replaces the picture.
  Frame second(200, 60, 180, kBroad, 255);
  movie.takeFrame(second.planes);
  EXPECT_TRUE(near(at(shown(movie), kW / 2, kH / 2), rgbOf(200, 60, 180))) << "the next frame's colour";
  // A later frame narrower than the textures is not read: the movie ends.
  Frame narrow(10, 128, 128);
  movie.takeFrame(narrow.planes);
  EXPECT_TRUE(movie.bBadFrame);
}

// Textures that cannot be made (here: the object store is down while the first frame comes)
// end the movie: it takes no later frame, even one that could be shown, rather than trying
// to make them again every frame.
TEST_F(AttractMovieOnMesa, AFirstFrameWhoseTexturesCannotBeMadeEndsTheMovie) {
  seqAdvMovie movie;
  movie.createMaterial();
  ASSERT_NE(movie.pState, nullptr);
  Frame frame(120, 90, 200);
  kormelin::ObjectSystem* const store = kormelin::Object::__pObjectSystem;
  kormelin::Object::__pObjectSystem = nullptr;
  movie.takeFrame(frame.planes);
  kormelin::Object::__pObjectSystem = store;
  EXPECT_TRUE(movie.bBadFrame);
  EXPECT_FALSE(movie.hasTextures());
  movie.takeFrame(frame.planes);
  EXPECT_FALSE(movie.hasTextures()) << "a bad movie takes no later frame";
  EXPECT_FALSE(near(at(shown(movie), kW / 2, kH / 2), rgbOf(120, 90, 200))) << "nothing drawn";
}

}  // namespace
}  // namespace attract_test
