// The lit square's spin animations.
#include "tools/mkanimation/QuadLitSpin.h"

#include <cmath>
#include <filesystem>

namespace mkanimation {

using peluwriter::Channel;
using peluwriter::Key;

namespace {

constexpr float kPi = 3.14159265f;

// A component of the turn about Z by 2 pi f / 60 at frame f: z = sin(pi f / 60) or
// w = cos(pi f / 60), keyed every 5 frames with the turn's own tangents.
Channel turnComponent(bool sine, Channel::Form form) {
  // One key every 5 frames, both ends included, makes 13 keys: 0, 5, ... 60.
  std::vector<Key> keys;
  // A quaternion holds half the turn, so the argument grows by pi / 60 a frame and not 2 pi / 60.
  // At frame 60 it is pi, giving z = 0 and w = -1, the same orientation as frame 0.
  const float rate = kPi / static_cast<float>(kSpinFrames);
  for (int f = 0; f <= kSpinFrames; f += 5) {
    const float a = rate * static_cast<float>(f);
    keys.push_back(Key{static_cast<uint16_t>(f), sine ? std::sin(a) : std::cos(a),
                       sine ? rate * std::cos(a) : -rate * std::sin(a)});
  }
  return Channel::keyed(keys, form);
}

}  // namespace

peluwriter::AnimationDesc quadLitSpin(bool fullForm) {
  peluwriter::AnimationDesc d;
  d.name = fullForm ? "quad_lit_spin_full" : "quad_lit_spin";
  d.frames = kSpinFrames;
  d.compactNodes = !fullForm;
  peluwriter::NodeDesc root;
  root.name = "root";
  peluwriter::NodeDesc quad;
  quad.name = "quad_lit";
  const Channel::Form form = fullForm ? Channel::kKEYS : Channel::kSHORT_KEYS;
  // Slots 2 and 3 are z and w; x and y get no keys because the turn is about Z alone.
  quad.rotationChannels[2] = turnComponent(true, form);
  quad.rotationChannels[3] = turnComponent(false, form);
  d.nodes = {root, quad};
  if (!fullForm) return d;

  peluwriter::CameraDesc camera;
  camera.name = "camera";
  camera.position = {0.0f, 0.0f, 3.0f};
  camera.fovY = 0.8f;
  // The slope equals (2 - 3) / 60, the straight line between both keys, so the eye moves at
  // constant speed.
  const float dolly = -1.0f / static_cast<float>(kSpinFrames);
  camera.channels[2] = Channel::keyed({Key{0, 3.0f, dolly}, Key{kSpinFrames, 2.0f, dolly}});
  d.cameras = {camera};
  peluwriter::ParameterSetDesc spin;
  spin.name = "spin";
  // 6 degrees a frame, which puts "angle" at 90 on frame 15, in step with the quad.
  const float degrees = 360.0f / static_cast<float>(kSpinFrames);
  spin.parameters = {{"angle", 0.0f, Channel::keyed({Key{0, 0.0f, degrees}, Key{kSpinFrames, 360.0f, degrees}})}};
  d.parameterSets = {spin};
  return d;
}

bool writeQuadLitSpin(const std::string& dataDir) {
  const std::filesystem::path test = std::filesystem::path(dataDir) / "TEST";
  std::error_code ec;
  std::filesystem::create_directories(test, ec);
  // Both files are attempted before the results are joined, so a failure of the first does not
  // skip the second.
  const bool compact = peluwriter::writeFile((test / "quad_lit_spin.plu").string(), quadLitSpin(false));
  const bool full = peluwriter::writeFile((test / "quad_lit_spin_full.plu").string(), quadLitSpin(true));
  return compact && full;
}

}  // namespace mkanimation
