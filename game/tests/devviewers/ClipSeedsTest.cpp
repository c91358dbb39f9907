// The fuzz seeds of the demo-clip engine's readers, rebuilt here and compared with the corpus
// (VANTOR_WRITE_GAME_CORPUS=1 writes them): the car clip fixtures and the camera clips with a
// zero up vector of tools/clipwriter, and script lines of the operators' examples. Each seed
// is also read as its fuzz target reads it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/camera/Camera.h"
#include "game/devviewers/AdvCameraClip.h"
#include "game/devviewers/AdvClip.h"
#include "game/tests/CorpusSeeds.h"
#include "game/tests/devviewers/DevviewersFixtures.h"
#include "tools/clipwriter/ClipWriter.h"

namespace devviewers_test {
namespace {

using Seeds = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Script lines of the operators' examples and of the lines that build nothing or lack words.
const std::vector<std::pair<std::string, std::string>>& operatorLines() {
  static const std::vector<std::pair<std::string, std::string>> kLines = {
      {"linear_stop.txt", "LINEAR 0 10 10 STOP"},
      {"linear_runs_on.txt", "LINEAR 0 10 10 GO"},
      {"linear_no_duration.txt", "LINEAR 3 7 0 STOP"},
      {"colour_linear.txt", "LINEAR 255 255 255 255 0 0 0 255 2"},
      {"colour_linear2.txt", "LINEAR2 50 50 50 255 200 200 200 255 5"},
      {"colour_fix.txt", "FIX 300 -5 128 255"},
      {"strip.txt", "STRIP 3 0:0 30:90 60:0"},
      {"strip_claims_more.txt", "STRIP 2000000000 10:90 :45 nocolon"},
      {"rational.txt", "RATIONAL 0 10 0.5"},
      {"damping.txt", "DAMPINGOP 0.5 LINEAR 0 10 10 STOP"},
      {"shoot.txt", "SHOOT 0 0 0 10 0 0 2 0.5"},
      {"interpolate.txt", "INTERPOLATEOP 60 LINEAR 0 0 0 1 1 1 30 STOP FIX 1 2 3"},
      {"interpolate_nested.txt", "INTERPOLATEOP 10 INTERPOLATEOP 5 FIX 0 FIX 1 FIX 2"},
      {"blend_nested.txt", "BLENDOP 0.5 INTERPOLATEOP 10 FIX 0 0 0 FIX 1 1 1 FIX 7 8 9"},
      {"path.txt", "PATH CENTER 50 1 1 2 3"},
      {"path_record_back.txt", "path record 5 -1 0 0 0"},
      {"path_bad_word.txt", "PATH SIDEWAYS 0 1 0 0 0"},
      {"car.txt", "CAR4 0 1.5 -4"},
      {"zoom.txt", "ZOOMCAR CAR2 3"},
      {"zoom_bad_car.txt", "ZOOMCAR CAR5 3"},
      {"short.txt", "INTERPOLATEOP 10 FIX"},
  };
  return kLines;
}

TEST(DevviewersSeeds, CarClips) {
  Seeds seeds;
  for (const auto& [name, bytes] : clipwriter::carFixtures()) seeds.emplace_back(name, bytes);
  corpus_seeds::checkOrWrite("devviewers_car_clip_fuzz", seeds);
  // The first two are clips, the others are refused.
  for (size_t i = 0; i < seeds.size(); ++i) {
    cAdvClip clip;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(clip.initializeFromMemory(seeds[i].second.data(), seeds[i].second.size()), i < 2) << seeds[i].first;
    ::testing::internal::GetCapturedStderr();
  }
}

TEST(DevviewersSeeds, CameraClipsWithAZeroUp) {
  Seeds seeds;
  for (const auto& [name, bytes] : clipwriter::cameraFixtures()) seeds.emplace_back(name, bytes);
  corpus_seeds::checkOrWrite("devviewers_camera_clip_fuzz", seeds);
  for (const auto& [name, bytes] : seeds) {
    SCOPED_TRACE(name);
    cAdvCameraClip clip;
    ASSERT_TRUE(clip.initializeFromMemory(bytes.data(), bytes.size()));
    // A frame stored with up (0, 0, 0) gives an upright camera.
    cCamera camera;
    clip.update(0.0f, &camera);
    EXPECT_EQ(camera.v3Up.x, 0.0f);
    EXPECT_EQ(camera.v3Up.y, 1.0f);
    EXPECT_EQ(camera.v3Up.z, 0.0f);
    EXPECT_NEAR(camera.mtxView.m[1][1], 1.0f, 0.2f) << "the view's up row leans little";
  }
}

TEST(DevviewersSeeds, OperatorLines) {
  Seeds seeds;
  for (const auto& [name, line] : operatorLines()) seeds.emplace_back(name, std::vector<uint8_t>(line.begin(), line.end()));
  corpus_seeds::checkOrWrite("devviewers_operators_fuzz", seeds);
  // Each line builds something in the factory its example is for, or nothing where it says so.
  int built = 0;
  for (const auto& [name, line] : operatorLines()) {
    for (Kind kind : {Kind::kVector, Kind::kFloat, Kind::kColour}) {
      std::unique_ptr<cActionParam> a(build(kind, line, cAdvEntity::kFLOATCONVMODE_DEGREE, nullptr));
      built += a != nullptr ? 1 : 0;
    }
  }
  EXPECT_GE(built, static_cast<int>(operatorLines().size()) - 3);
}

}  // namespace
}  // namespace devviewers_test
