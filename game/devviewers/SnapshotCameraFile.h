// The camera file of the car viewer and the car snapshot tool ("SnapshotCamera%u.dat" in the
// working directory): 48 bytes, twelve little-endian IEEE singles in this order: the camera's
// point of interest x, y, z; its pitch and yaw (cViewerCamera::getRotation); the distance from
// its eye to its point of interest; the car's position x, y, z; the car's rotation x, y, z in
// radians. Both tools read and write it through this one unit. A file shorter than 48 bytes is
// refused whole: nothing of it is applied.
#pragma once

#include <cstddef>
#include <cstdint>

class cCarState;
class cViewerCamera;

namespace snapshotcamera {

inline constexpr size_t kFileSize = 48;
inline constexpr uint32_t kFileCount = 5;
// "SnapshotCamera%u.dat"
extern const char kFileNameFormat[];

struct sPose {
  float afInterest[3] = {0.0f, 0.0f, 0.0f};
  float fPitch = 0.0f;
  float fYaw = 0.0f;
  float fDistance = 0.0f;
  float afCarPosition[3] = {0.0f, 0.0f, 0.0f};
  float afCarRotation[3] = {0.0f, 0.0f, 0.0f};
};

void encode(const sPose& pose, uint8_t (&bytes)[kFileSize]);
// False (pose untouched) for fewer than 48 bytes; bytes after the 48th are ignored.
bool decode(const uint8_t* bytes, size_t size, sPose& pose);

// The camera's and the car's pose, and their application in the file's order: interest,
// setRotation(pitch, yaw), setLength(distance), car position, car rotation.
sPose capture(const cViewerCamera& camera, const cCarState& car);
void apply(const sPose& pose, cViewerCamera& camera, cCarState& car);

// Whole-file write ("wb") and read ("rb"); false when the file cannot be opened or written,
// or, reading, when it holds fewer than 48 bytes (camera and car then untouched).
bool write(const char* path, const cViewerCamera& camera, const cCarState& car);
bool read(const char* path, cViewerCamera& camera, cCarState& car);

}  // namespace snapshotcamera
