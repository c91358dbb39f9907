// Recorded car clips: sampling at whole and fractional frames, the last frame alone, the spin
// and side-slide of the wheels (and the cuts that leave them), the empty frame, the light and
// brake bits, clips that are no clips, frames outside the clip and the clip file itself, and
// names of clips that are no regular files (a folder, a FIFO, a device) or too long to hold.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "game/carmodel/CarState.h"
#include "game/devviewers/AdvCameraClip.h"
#include "game/devviewers/AdvClip.h"
#include "game/tests/camera/CameraFixtures.h"
#include "game/util/Arith.h"
#include "platform/RegularFile.h"
#include "platform/tests/TempDir.h"
#include "tools/clipwriter/ClipWriter.h"

namespace {

using camera_test::near;
using camera_test::sameMatrix;
using Vec = _sSerial::_sVector3d;

// One frame a step along +z (the car facing +z), with the frame's flags.
std::vector<clipwriter::CarFrame> straight(int n, float step, float side = 0.0f) {
  std::vector<Vec> points;
  for (int i = 0; i < n; ++i) points.push_back(Vec{side * static_cast<float>(i), 0.0f, step * static_cast<float>(i)});
  return clipwriter::alongPoints(points, [](int32_t i) { return static_cast<uint32_t>(i) & 3u; });
}

bool load(cAdvClip& clip, const clipwriter::Bytes& bytes) { return clip.initializeFromMemory(bytes.data(), bytes.size()); }

// Every field the clip writes, for comparing states.
bool sameState(const cCarState& a, const cCarState& b) {
  if (!sameMatrix(a.matrix, b.matrix, 0.0f) || a.flags != b.flags || a.brake != b.brake) return false;
  for (int w = 0; w < cCarState::kWheels; ++w) {
    if (!sameMatrix(a.tireMatrix[w], b.tireMatrix[w], 0.0f)) return false;
    if (a.tireRotation[w] != b.tireRotation[w] || a.tireSmoke[w] != b.tireSmoke[w]) return false;
  }
  return true;
}

TEST(DevviewersClip, WholeFramesAndTheLastOneAlone) {
  // Headings that change from frame to frame, so that interpolation shows.
  const std::vector<Vec> points = {{0, 0, 0}, {1, 0, 1}, {1, 0, 3}, {2, 0, 4}, {4, 0, 4}};
  const std::vector<clipwriter::CarFrame> frames = clipwriter::alongPoints(points);
  cAdvClip clip;
  ASSERT_TRUE(load(clip, clipwriter::carClip(frames, 17)));
  EXPECT_EQ(clip.getFrameCount(), 5);
  EXPECT_EQ(clip.getStartPathPoint(), 17u);
  cCarState state;
  state.init();
  clip.update(1.0f, &state);
  const float spin = state.tireRotation[0];
  clip.update(2.0f, &state);
  EXPECT_TRUE(sameMatrix(state.matrix, frames[2].body, 0.0f)) << "frame 2.0 is frame 2";
  for (int w = 0; w < 4; ++w) EXPECT_TRUE(sameMatrix(state.tireMatrix[w], frames[2].wheel[w], 0.0f)) << w;
  const float forward = 2.0f * frames[2].body.m[2][2];  // moved (0, 0, 2); the nose's z component
  EXPECT_NEAR(state.tireRotation[0] - spin, forward / 0.31f, 1e-4f) << "one updateSub";
  clip.update(4.5f, &state);
  EXPECT_TRUE(sameMatrix(state.matrix, frames[4].body, 0.0f)) << "N - 1 + 0.5 is frame N - 1";
  // Between frames: each matrix interpolated as cArith::lerp does it.
  clip.update(1.25f, &state);
  _sSerial::_sMatrix34 body;
  cArith::lerp(frames[1].body, frames[2].body, 0.25f, body);
  EXPECT_TRUE(sameMatrix(state.matrix, body, 1e-6f));
  _sSerial::_sMatrix34 wheel;
  cArith::lerp(frames[1].wheel[3], frames[2].wheel[3], 0.25f, wheel);
  EXPECT_TRUE(sameMatrix(state.tireMatrix[3], wheel, 1e-6f));
}

TEST(DevviewersClip, WheelSpinSideSlideAndCuts) {
  // 0.31 forward a sample turns the wheels one radian.
  cAdvClip clip;
  ASSERT_TRUE(load(clip, clipwriter::carClip(straight(8, 0.31f), 0)));
  cCarState state;
  state.init();
  clip.update(0, &state);
  for (int i = 1; i < 8; ++i) {
    const float before = state.tireRotation[2];
    clip.update(i, &state);
    EXPECT_NEAR(state.tireRotation[2] - before, 1.0f, 1e-4f) << i;
  }
  // Sideways travel a sample: the slide s = (|sideways| - 0.1) x 4 held to 0..0.5, the front
  // value 0.8 s (0.4 once s is held).
  const struct {
    float side, rear, front;
  } slides[] = {{0.05f, 0, 0}, {0.2f, 0.4f, 0.32f}, {0.3f, 0.5f, 0.4f}, {-0.2f, 0.4f, 0.32f}};
  for (const auto& k : slides) {
    SCOPED_TRACE(k.side);
    std::vector<clipwriter::CarFrame> frames = straight(2, 0.0f);
    frames[1].body.m[0][3] = k.side;  // the car slides left or right, facing +z
    ASSERT_TRUE(load(clip, clipwriter::carClip(frames, 0)));
    clip.update(0, &state);
    clip.update(1, &state);
    EXPECT_NEAR(state.tireSmoke[0], k.front, 1e-5f);
    EXPECT_NEAR(state.tireSmoke[1], k.front, 1e-5f);
    EXPECT_NEAR(state.tireSmoke[2], k.rear, 1e-5f);
    EXPECT_NEAR(state.tireSmoke[3], k.rear, 1e-5f);
  }
  // Forward travel strictly between -2 and 2 turns the wheels; 2 either way is already a cut.
  const struct {
    float forward;
    bool turns;
  } jumps[] = {{1.5f, true}, {2.0f, false}, {-1.5f, true}, {-2.0f, false}};
  for (const auto& k : jumps) {
    SCOPED_TRACE(k.forward);
    std::vector<clipwriter::CarFrame> frames = straight(2, 0.0f);
    frames[1].body.m[2][3] = k.forward;  // facing +z, moved along z
    ASSERT_TRUE(load(clip, clipwriter::carClip(frames, 0)));
    clip.update(0, &state);
    const float before = state.tireRotation[1];
    clip.update(1, &state);
    EXPECT_NEAR(state.tireRotation[1] - before, k.turns ? k.forward / 0.31f : 0.0f, 1e-4f);
  }
  // The travel is measured along the body's unit axes, whatever the length of its columns.
  std::vector<clipwriter::CarFrame> scaled = straight(2, 0.0f);
  for (clipwriter::CarFrame& f : scaled) {
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) f.body.m[r][c] *= 2.0f;
    }
  }
  scaled[1].body.m[0][3] = 0.2f;
  scaled[1].body.m[2][3] = 0.31f;
  ASSERT_TRUE(load(clip, clipwriter::carClip(scaled, 0)));
  clip.update(0, &state);
  const float unscaled = state.tireRotation[0];
  clip.update(1, &state);
  EXPECT_NEAR(state.tireRotation[0] - unscaled, 1.0f, 1e-4f);
  EXPECT_NEAR(state.tireSmoke[0], 0.32f, 1e-5f);
  EXPECT_NEAR(state.tireSmoke[2], 0.4f, 1e-5f);
  // A 5-unit jump is a cut: neither spin nor slide changes, and the next sample measures from
  // the new place.
  ASSERT_TRUE(load(clip, clipwriter::carFixtures()[1].second));
  clip.update(5, &state);
  clip.update(6, &state);
  const cCarState before = state;
  clip.update(7, &state);
  for (int w = 0; w < 4; ++w) {
    EXPECT_EQ(state.tireRotation[w], before.tireRotation[w]);
    EXPECT_EQ(state.tireSmoke[w], before.tireSmoke[w]);
  }
  clip.update(8, &state);
  EXPECT_NEAR(state.tireRotation[0] - before.tireRotation[0], 1.0f / 0.31f, 1e-4f);
}

TEST(DevviewersClip, AnEmptyFrameStandsUprightAtItsPlace) {
  cAdvClip clip;
  ASSERT_TRUE(load(clip, clipwriter::carFixtures()[1].second));
  EXPECT_EQ(clip.getStartPathPoint(), 3u);
  cCarState state;
  state.init();
  clip.update(3, &state);
  _sSerial::_sMatrix34 upright = _sSerial::_sMatrix34::unit;
  upright.m[0][3] = 175.0f;
  upright.m[1][3] = 1130.0f;
  upright.m[2][3] = -305.0f;
  EXPECT_TRUE(sameMatrix(state.matrix, upright, 0.0f));
  // Interpolating towards an empty frame moves towards that place, upright.
  clip.update(2.5f, &state);
  EXPECT_TRUE(near(Vec{state.matrix.m[0][3], state.matrix.m[1][3], state.matrix.m[2][3]},
                   Vec{87.5f, 565.0f, -151.5f}, 1e-3f));
  EXPECT_NEAR(state.matrix.m[1][1], 1.0f, 1e-6f);
  // Only the body's first column decides: one without a second column is no empty frame, one
  // whose first column is shorter than 0.1 is.
  std::vector<clipwriter::CarFrame> frames = straight(2, 1.0f);
  for (int r = 0; r < 3; ++r) frames[0].body.m[r][1] = 0.0f;
  for (int r = 0; r < 3; ++r) frames[1].body.m[r][0] = 0.05f;
  ASSERT_TRUE(load(clip, clipwriter::carClip(frames, 0)));
  clip.update(0, &state);
  EXPECT_TRUE(sameMatrix(state.matrix, frames[0].body, 0.0f));
  clip.update(1, &state);
  EXPECT_TRUE(sameMatrix(state.matrix, upright, 0.0f));
}

TEST(DevviewersClip, HeadlightAndBrakeBits) {
  cAdvClip clip;
  ASSERT_TRUE(load(clip, clipwriter::carClip(straight(4, 1.0f), 0)));  // flags 0, 1, 2, 3
  cCarState state;
  state.init();
  state.flags = cCarState::kFLAG_BLOWOFF;
  const struct {
    float frame;
    bool lit;
    float brake;
  } cases[] = {{0, false, 0}, {1, true, 0}, {2, false, 1}, {3, true, 1}, {1.5f, true, 0}, {2.9f, false, 1}};
  for (const auto& k : cases) {
    clip.update(k.frame, &state);
    EXPECT_EQ((state.flags & cCarState::kFLAG_HEADLIGHT) != 0, k.lit) << k.frame;
    EXPECT_EQ(state.brake, k.brake) << k.frame;
    EXPECT_NE(state.flags & cCarState::kFLAG_BLOWOFF, 0u) << "other bits stay";
  }
}

TEST(DevviewersClip, ClipsThatAreNone) {
  const std::vector<std::pair<std::string, clipwriter::Bytes>> fixtures = clipwriter::carFixtures();
  struct Case {
    const char* what;
    clipwriter::Bytes bytes;
    bool error;
  };
  const Case cases[] = {
      {"negative count", fixtures[3].second, true},
      {"shorter than its frames", fixtures[2].second, true},
      {"a count whose size needs 64 bits", clipwriter::carClip(straight(1, 1.0f), 0, 0x7fffffff), true},
      {"a count whose size wraps to nothing in 32 bits", clipwriter::carClip(straight(1, 1.0f), 0, 0x40000000), true},
      {"no header", clipwriter::Bytes(75, 0), true},
      {"no bytes", {}, true},
      {"no frames", clipwriter::carClip({}, 0), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    cAdvClip clip;
    ASSERT_TRUE(load(clip, fixtures[0].second)) << "a good clip goes when a bad one comes";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(clip.initializeFromMemory(k.bytes.empty() ? nullptr : k.bytes.data(), k.bytes.size()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("ERROR") != std::string::npos, k.error) << err;
    EXPECT_FALSE(clip.isLoaded());
    EXPECT_EQ(clip.getFrameCount(), 0);
    EXPECT_EQ(clip.getStartPathPoint(), 0u);
    cCarState state;
    state.init();
    const cCarState before = state;
    clip.update(0, &state);
    clip.update(0.5f, &state);
    clip.updateSub(nullptr);
    EXPECT_TRUE(sameState(state, before));
  }
}

TEST(DevviewersClip, FramesOutsideTheClipLeaveTheCar) {
  cAdvClip clip;
  ASSERT_TRUE(load(clip, clipwriter::carClip(straight(5, 1.0f), 0)));
  cCarState state;
  state.init();
  clip.update(2, &state);
  const cCarState before = state;
  for (int32_t frame : {-1, 5, 1000, std::numeric_limits<int32_t>::min()}) {
    clip.update(frame, &state);
    EXPECT_TRUE(sameState(state, before)) << frame;
  }
  for (float frame : {-0.5f, -1.0f, 5.0f, 5.5f, 1e30f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
    clip.update(frame, &state);
    EXPECT_TRUE(sameState(state, before)) << frame;
  }
  clip.update(1.0f, nullptr);
  clip.update(1, nullptr);
}

TEST(DevviewersClip, ReadsTheWholeFile) {
  vantortest::TempDir dir("vantor-clip-");
  const std::string path = dir.file("clip.bin");
  const clipwriter::Bytes bytes = clipwriter::carFixtures()[0].second;
  ASSERT_TRUE(coursewriter::writeFile(path, bytes));
  cAdvClip clip;
  ASSERT_TRUE(clip.initialize(path.c_str()));
  EXPECT_EQ(clip.getFrameCount(), 120);
  cAdvClip memory;
  ASSERT_TRUE(load(memory, bytes));
  cCarState a, b;
  a.init();
  b.init();
  clip.update(33.3f, &a);
  memory.update(33.3f, &b);
  EXPECT_TRUE(sameState(a, b));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(clip.initialize((path + ".none").c_str()));
  EXPECT_FALSE(clip.initialize(nullptr));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("ERROR"), std::string::npos);
  EXPECT_FALSE(clip.isLoaded());
  clip.terminate();
  EXPECT_EQ(clip.pData, nullptr);
  EXPECT_EQ(clip.pHeader, nullptr);
  EXPECT_EQ(clip.pFrames, nullptr);
}

// A mix script may name anything as a clip: what is no regular file is refused with a line that
// names it, before anything is measured or read (a folder measures as an enormous length, a
// FIFO without a writer would hold the open, a device never ends).
TEST(DevviewersClip, NamesThatAreNoRegularFilesAreRefused) {
  vantortest::TempDir dir("vantor-clip-");
  ASSERT_TRUE(dir.made()) << dir.why();
  const std::string fifo = dir.file("clip.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string good = dir.write("good.bin", clipwriter::carFixtures()[0].second);
  ASSERT_FALSE(good.empty());
  for (const std::string& path : {dir.path(), std::string("."), fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    cAdvClip car;
    ASSERT_TRUE(car.initialize(good.c_str()));
    cAdvCameraClip camera;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(car.initialize(path.c_str()));
    EXPECT_FALSE(camera.initialize(path.c_str()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(car.isLoaded()) << "the good clip went";
    EXPECT_EQ(car.getFrameCount(), 0);
    EXPECT_NE(err.find("ERROR: car clip " + path + " is not a regular file\n"), std::string::npos) << err;
    EXPECT_NE(err.find("ERROR: camera clip " + path + " is not a regular file\n"), std::string::npos) << err;
  }
  // A file longer than one block of memory can hold (sparse: it takes no disk) is refused by its
  // length before anything is allocated.
  const std::string huge = dir.file("huge.bin");
  ASSERT_EQ(::truncate(dir.write("huge.bin", {}).c_str(), static_cast<off_t>(zuvo::kLargestWholeRead + 1)), 0);
  cAdvClip car;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(car.initialize(huge.c_str()));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ERROR: car clip " + huge + " of 4294967296 bytes is longer than"), std::string::npos) << err;
}

}  // namespace
