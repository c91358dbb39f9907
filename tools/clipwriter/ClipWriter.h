// Recorded clips of the demo-clip engine, written from scripted poses or along a path.
//
// Car clip (little-endian): i32 frame count at 0, u32 start path point at 8, every other header
// byte up to 76 zero, then per frame the body and four wheel matrices (3 rows x 4 floats each,
// row by row) and a u32 flag word (bit 0 headlights, bit 1 braking): 244 bytes.
// Camera clip (little-endian): i32 frame count, 4 zero bytes, then per frame position, look-at
// point, up vector and vertical field of view (radians): 40 bytes.
// The header's count can be given by hand, so that the damaged files can be written too.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"
#include "tools/coursewriter/CourseWriter.h"

namespace clipwriter {

using Bytes = std::vector<uint8_t>;
using Vec = _sSerial::_sVector3d;

struct CarFrame {
  _sSerial::_sMatrix34 body;
  std::array<_sSerial::_sMatrix34, 4> wheel;
  uint32_t flags = 0;
};

struct CameraFrame {
  Vec position;
  Vec interest;
  Vec up;
  float fovY;
};

constexpr uint32_t kFlagHeadlight = 0x1;
constexpr uint32_t kFlagBrake = 0x2;

// The wheels' mounting points in the car's own frame (+x left, +z forward): front left, front
// right, rear left, rear right; and their radius.
const std::array<Vec, 4>& wheelMounts();
constexpr float kWheelRadius = 0.31f;

// A car standing at position, its nose along forward (levelled; +z when it has no length), the
// wheels at their mounts turned by spin radians about their axles.
CarFrame pose(const Vec& position, const Vec& forward, float spin, uint32_t flags);
// A frame whose every matrix is zero: the clip's empty frame.
CarFrame emptyFrame();

// One frame per point, each car facing the next point (the last facing as the one before),
// its wheels turned by the distance travelled; flags(i) gives frame i's flag word.
template <class Flags>
std::vector<CarFrame> alongPoints(const std::vector<Vec>& points, Flags&& flags);
std::vector<CarFrame> alongPoints(const std::vector<Vec>& points);

// The whole file; count replaces the header's frame count when given.
Bytes carClip(const std::vector<CarFrame>& frames, uint32_t startPathPoint,
              std::optional<int32_t> count = std::nullopt);
Bytes cameraClip(const std::vector<CameraFrame>& frames, std::optional<int32_t> count = std::nullopt);

// A camera on every point, height above it and behind it along the path, looking at the
// point; up as given (a zero up is stored as it is).
std::vector<CameraFrame> cameraAlong(const std::vector<Vec>& points, float height, float behind, float fovY,
                                     const Vec& up);

// The positions of the circuit's forward reference path (coursewriter::makeCircuit), every
// stride-th record from first, at most count of them.
std::vector<Vec> circuitReference(int32_t first, int32_t stride, int32_t count);

// The fixtures, each a (file name, bytes) pair:
// - "circuit_reference.bin": a car along the circuit's reference path, its headlights on for the
//   second half and braking in stretches, the start path point 0;
// - "empty_frame_and_cut.bin": ten frames driving 1 unit a frame along +z with frame 3 empty
//   and a 5-unit jump between frames 6 and 7;
// - "header_claims_more.bin": a header announcing more frames than follow;
// - "negative_count.bin": a header with a negative count.
std::vector<std::pair<std::string, Bytes>> carFixtures();
// - "circuit_camera.bin": a camera along the circuit's reference path, every fifth frame with a
//   zero up vector;
// - "zero_up.bin": three frames whose up is (0, 0, 0).
std::vector<std::pair<std::string, Bytes>> cameraFixtures();

template <class Flags>
std::vector<CarFrame> alongPoints(const std::vector<Vec>& points, Flags&& flags) {
  std::vector<CarFrame> out;
  float spin = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    const size_t a = i + 1 < points.size() ? i : (i > 0 ? i - 1 : i);
    const size_t b = a + 1 < points.size() ? a + 1 : a;
    const Vec forward{points[b].x - points[a].x, points[b].y - points[a].y, points[b].z - points[a].z};
    if (i > 0) {
      const Vec& p = points[i - 1];
      const Vec& q = points[i];
      const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
      spin += std::sqrt(dx * dx + dy * dy + dz * dz) / kWheelRadius;
    }
    out.push_back(pose(points[i], forward, spin, flags(static_cast<int32_t>(i))));
  }
  return out;
}

}  // namespace clipwriter
