// Fuzzes the camera file of the car viewer and the car snapshot tool: the bytes as a camera
// file, through the shared reader from memory and from a file, into a viewer camera and a car
// state. Fewer than 48 bytes are refused with nothing applied; otherwise the first 48 bytes
// written again from the camera and the car give the same bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarState.h"
#include "game/devviewers/SnapshotCameraFile.h"

using fuzzcheck::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  snapshotcamera::sPose pose;
  pose.afInterest[0] = 123.0f;
  const bool decoded = snapshotcamera::decode(data, size, pose);
  check(decoded == (size >= snapshotcamera::kFileSize));
  if (!decoded) check(pose.afInterest[0] == 123.0f);
  if (decoded) {
    uint8_t again[snapshotcamera::kFileSize];
    snapshotcamera::encode(pose, again);
    check(std::memcmp(again, data, snapshotcamera::kFileSize) == 0);
  }

  static const std::string path = [] {
    char name[] = "/tmp/snapshot_camera_fuzz_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size != 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  cViewerCamera camera;
  cCarState car;
  car.init();
  camera.v3Interest = {1.0f, 2.0f, 3.0f};
  car.position = {4.0f, 5.0f, 6.0f};
  const bool read = snapshotcamera::read(path.c_str(), camera, car);
  check(read == decoded);
  if (!read) {
    check(camera.v3Interest.x == 1.0f && car.position.z == 6.0f);
    return 0;
  }
  const snapshotcamera::sPose back = snapshotcamera::capture(camera, car);
  check(std::memcmp(back.afInterest, pose.afInterest, sizeof pose.afInterest) == 0);
  check(std::memcmp(back.afCarPosition, pose.afCarPosition, sizeof pose.afCarPosition) == 0);
  check(std::memcmp(back.afCarRotation, pose.afCarRotation, sizeof pose.afCarRotation) == 0);
  return 0;
}
