// Fuzzes the camera clip reader: the bytes as a whole clip file, then samples at frames -1, 0,
// N - 1.5 and N + 3 into a camera. A clip that is taken must hold its count's frames; a refused
// one must leave the camera as it was.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/camera/Camera.h"
#include "game/devviewers/AdvCameraClip.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cAdvCameraClip clip;
  const bool taken = clip.initializeFromMemory(data, size);
  const int32_t n = clip.getFrameCount();
  check(taken == clip.isLoaded());
  if (taken) {
    check(n > 0);
    check(static_cast<uint64_t>(size) >= 8u + 40u * static_cast<uint64_t>(n));
  } else {
    check(n == 0);
  }
  cCamera camera;
  const _sSerial::_sVector3d before = camera.v3Position;
  const float nf = static_cast<float>(n);
  for (float frame : {-1.0f, 0.0f, nf - 1.5f, nf + 3.0f}) {
    clip.update(frame, &camera);
    if (!taken) check(std::memcmp(&before, &camera.v3Position, sizeof before) == 0);
  }
  return 0;
}
