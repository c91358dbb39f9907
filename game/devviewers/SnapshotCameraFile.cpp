// The shared camera file: field by field, never a struct image.
#include "game/devviewers/SnapshotCameraFile.h"

#include <cmath>
#include <cstdio>

#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarState.h"
#include "game/util/FileUtil.h"
#include "game/util/LittleEndian.h"

namespace snapshotcamera {

// Stores a viewer camera together with the car's placement in a small binary file, and restores
// both. Writing runs capture, encode and fwrite; reading runs fread, decode and apply. sPose is
// the step between the live objects and the bytes, so the file layout depends on neither class.
const char kFileNameFormat[] = "SnapshotCamera%u.dat";

namespace {

// Sets the file order: interest 0-2, pitch 3, yaw 4, distance 5, car position 6-8, car rotation
// 9-11. decode repeats these indices by hand, so a change here must be made there too.
void fields(const sPose& pose, float (&out)[12]) {
  out[0] = pose.afInterest[0];
  out[1] = pose.afInterest[1];
  out[2] = pose.afInterest[2];
  out[3] = pose.fPitch;
  out[4] = pose.fYaw;
  out[5] = pose.fDistance;
  for (int i = 0; i < 3; ++i) {
    out[6 + i] = pose.afCarPosition[i];
    out[9 + i] = pose.afCarRotation[i];
  }
}

}  // namespace

void encode(const sPose& pose, uint8_t (&bytes)[kFileSize]) {
  float f[12];
  fields(pose, f);
  // Each float takes four bytes, so yaw, at index 4, starts at byte 16.
  for (size_t i = 0; i < 12; ++i) le::putFloat(bytes + 4 * i, f[i]);
}

bool decode(const uint8_t* bytes, size_t size, sPose& pose) {
  // Checked before pose is touched, so a refused buffer leaves it unchanged. Extra bytes after the
  // twelve floats are ignored.
  if (bytes == nullptr || size < kFileSize) return false;
  float f[12];
  for (size_t i = 0; i < 12; ++i) f[i] = le::getFloat(bytes + 4 * i);
  pose.afInterest[0] = f[0];
  pose.afInterest[1] = f[1];
  pose.afInterest[2] = f[2];
  pose.fPitch = f[3];
  pose.fYaw = f[4];
  pose.fDistance = f[5];
  for (int i = 0; i < 3; ++i) {
    pose.afCarPosition[i] = f[6 + i];
    pose.afCarRotation[i] = f[9 + i];
  }
  return true;
}

sPose capture(const cViewerCamera& camera, const cCarState& car) {
  sPose pose;
  pose.afInterest[0] = camera.v3Interest.x;
  pose.afInterest[1] = camera.v3Interest.y;
  pose.afInterest[2] = camera.v3Interest.z;
  camera.getRotation(pose.fPitch, pose.fYaw);
  const float dx = camera.v3Interest.x - camera.v3Position.x;
  const float dy = camera.v3Interest.y - camera.v3Position.y;
  const float dz = camera.v3Interest.z - camera.v3Position.z;
  // The distance is the length from position to interest: offsets of 3, 0 and 4 give 5. The
  // position itself is not stored; apply sets the camera from interest, angles and this length.
  pose.fDistance = std::sqrt(dx * dx + dy * dy + dz * dz);
  pose.afCarPosition[0] = car.position.x;
  pose.afCarPosition[1] = car.position.y;
  pose.afCarPosition[2] = car.position.z;
  pose.afCarRotation[0] = car.rotation.x;
  pose.afCarRotation[1] = car.rotation.y;
  pose.afCarRotation[2] = car.rotation.z;
  return pose;
}

void apply(const sPose& pose, cViewerCamera& camera, cCarState& car) {
  camera.v3Interest = {pose.afInterest[0], pose.afInterest[1], pose.afInterest[2]};
  camera.setRotation(pose.fPitch, pose.fYaw);
  camera.setLength(pose.fDistance);
  car.position = {pose.afCarPosition[0], pose.afCarPosition[1], pose.afCarPosition[2]};
  car.rotation = {pose.afCarRotation[0], pose.afCarRotation[1], pose.afCarRotation[2]};
}

bool write(const char* path, const cViewerCamera& camera, const cCarState& car) {
  if (path == nullptr) return false;
  FILE* fp = cFileUtil::fopen(path, "wb");
  if (fp == nullptr) return false;
  uint8_t bytes[kFileSize];
  encode(capture(camera, car), bytes);
  const bool written = std::fwrite(bytes, 1, kFileSize, fp) == kFileSize;
  // fclose comes first in the expression so that the file is closed even after a short write. Its
  // result counts as well, since buffered data may fail to reach the disk only then.
  return std::fclose(fp) == 0 && written;
}

bool read(const char* path, cViewerCamera& camera, cCarState& car) {
  if (path == nullptr) return false;
  FILE* fp = cFileUtil::fopen(path, "rb");
  if (fp == nullptr) return false;
  uint8_t bytes[kFileSize];
  const size_t got = std::fread(bytes, 1, kFileSize, fp);
  std::fclose(fp);
  sPose pose;
  // A short file is refused here, before apply, so the camera and the car keep their current
  // state.
  if (!decode(bytes, got, pose)) return false;
  apply(pose, camera, car);
  return true;
}

}  // namespace snapshotcamera
