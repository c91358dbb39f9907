// The character viewer's test motion: a nod of the head.
#include "tools/mkanimation/RivalSceneMotion.h"

#include <cmath>
#include <filesystem>

namespace mkanimation {

using peluwriter::Channel;
using peluwriter::Key;

namespace {

constexpr float kPi = 3.14159265f;

// The half-angle quaternion component of the nod about X, angle(f) = a sin(2 pi f / 60):
// x = sin(angle / 2) or w = cos(angle / 2), keyed every 5 frames with its own tangent.
Channel nodComponent(bool sine) {
  std::vector<Key> keys;
  const float rate = 2.0f * kPi / static_cast<float>(kNodFrames);
  for (int f = 0; f <= kNodFrames; f += 5) {
    const float half = 0.5f * kNodAngle * std::sin(rate * static_cast<float>(f));
    const float halfRate = 0.5f * kNodAngle * rate * std::cos(rate * static_cast<float>(f));
    keys.push_back(Key{static_cast<uint16_t>(f), sine ? std::sin(half) : std::cos(half),
                       sine ? halfRate * std::cos(half) : -halfRate * std::sin(half)});
  }
  return Channel::keyed(keys, Channel::kSHORT_KEYS);
}

}  // namespace

peluwriter::AnimationDesc rivalSceneMotion() {
  peluwriter::AnimationDesc d;
  d.name = std::string("RIVAL_SCENE_") + kMotionCharacter;
  d.frames = kNodFrames;
  d.compactNodes = true;
  peluwriter::NodeDesc root;
  root.name = "root";
  peluwriter::NodeDesc head;
  head.name = "Head";
  head.rotationChannels[0] = nodComponent(true);
  head.rotationChannels[3] = nodComponent(false);
  d.nodes = {root, head};
  return d;
}

bool writeRivalSceneMotion(const std::string& dataDir) {
  const std::filesystem::path test = std::filesystem::path(dataDir) / "TEST";
  std::error_code ec;
  std::filesystem::create_directories(test, ec);
  return peluwriter::writeFile((test / (std::string("RIVAL_SCENE_") + kMotionCharacter + ".plu")).string(),
                               rivalSceneMotion());
}

}  // namespace mkanimation
