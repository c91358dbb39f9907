/*
 * Turns lists of points into frames and frames into the bytes of car and camera clips.
 * circuitReference supplies points from the generated circuit, alongPoints and cameraAlong make
 * frames of them, and carClip and cameraClip serialise those behind a header. The two fixture
 * functions run this chain and then bend the result, with empty frames, jumps, zero up vectors and
 * header counts that differ from the data. Nothing here touches the disk; callers get names paired
 * with bytes.
 */
#include "tools/clipwriter/ClipWriter.h"

#include <cmath>
#include <cstring>

#include "tools/coursewriter/RoadWriter.h"

namespace clipwriter {

namespace {

// Row by row, twelve floats, so the translation is spread over the fourth float of each row.
void putMatrix(Bytes& out, const _sSerial::_sMatrix34& m) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) coursewriter::putF32(out, m.m[r][c]);
  }
}

void putVec(Bytes& out, const Vec& v) {
  coursewriter::putF32(out, v.x);
  coursewriter::putF32(out, v.y);
  coursewriter::putF32(out, v.z);
}

// A zero vector would divide by zero, so the fallback is returned instead, as given and without
// normalising it.
Vec unit(const Vec& v, const Vec& fallback) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return len > 0.0f ? Vec{v.x / len, v.y / len, v.z / len} : fallback;
}

}  // namespace

// Order: left front, right front, left rear, right rear, with +x to the left and +z forward. The
// mount height equals the wheel radius, so the wheels touch the plane of the body's origin.
const std::array<Vec, 4>& wheelMounts() {
  static const std::array<Vec, 4> kMounts = {
      Vec{0.74f, kWheelRadius, 1.22f}, Vec{-0.74f, kWheelRadius, 1.22f}, Vec{0.73f, kWheelRadius, -1.28f},
      Vec{-0.73f, kWheelRadius, -1.28f}};
  return kMounts;
}

// Only the horizontal part of forward counts, so the car stays level on a slope. A zero or
// vertical direction faces +z, which gives left = (1, 0, 0).
CarFrame pose(const Vec& position, const Vec& forward, float spin, uint32_t flags) {
  const Vec f = unit(Vec{forward.x, 0.0f, forward.z}, Vec{0.0f, 0.0f, 1.0f});
  // Columns: left (+x) = up x forward, up, forward; the translation last.
  const Vec left{f.z, 0.0f, -f.x};
  CarFrame frame;
  _sSerial::_sMatrix34& b = frame.body;
  const Vec axes[3] = {left, Vec{0.0f, 1.0f, 0.0f}, f};
  for (int c = 0; c < 3; ++c) {
    b.m[0][c] = axes[c].x;
    b.m[1][c] = axes[c].y;
    b.m[2][c] = axes[c].z;
  }
  b.m[0][3] = position.x;
  b.m[1][3] = position.y;
  b.m[2][3] = position.z;
  // A wheel: the body, moved to the mount, turned about its axle (x).
  const float c = std::cos(spin), s = std::sin(spin);
  for (size_t w = 0; w < 4; ++w) {
    _sSerial::_sMatrix34 local = _sSerial::_sMatrix34::unit;
    local.m[1][1] = c;
    local.m[1][2] = -s;
    local.m[2][1] = s;
    local.m[2][2] = c;
    local.m[0][3] = wheelMounts()[w].x;
    local.m[1][3] = wheelMounts()[w].y;
    local.m[2][3] = wheelMounts()[w].z;
    // The body is the left factor, so the wheel turns about its own axle before it is carried to
    // the body's place. The spin fills only the rotation part of local and leaves the mount
    // position alone.
    frame.wheel[w].setMul(b, local);
  }
  frame.flags = flags;
  return frame;
}

// All matrices are zero rather than unit, so the frame describes no usable pose.
CarFrame emptyFrame() {
  CarFrame frame;
  std::memset(&frame.body, 0, sizeof frame.body);
  for (_sSerial::_sMatrix34& w : frame.wheel) std::memset(&w, 0, sizeof w);
  frame.flags = 0;
  return frame;
}

std::vector<CarFrame> alongPoints(const std::vector<Vec>& points) {
  return alongPoints(points, [](int32_t) { return 0u; });
}

// count replaces only the number in the header; all frames passed in are still written, which lets
// a clip claim more or fewer than it has.
Bytes carClip(const std::vector<CarFrame>& frames, uint32_t startPathPoint, std::optional<int32_t> count) {
  Bytes out;
  coursewriter::putU32(out, static_cast<uint32_t>(count.value_or(static_cast<int32_t>(frames.size()))));
  coursewriter::putU32(out, 0);
  coursewriter::putU32(out, startPathPoint);
  // Zero-fills the rest of the header; the frames start at byte 76.
  out.resize(76, 0);
  for (const CarFrame& f : frames) {
    putMatrix(out, f.body);
    for (const _sSerial::_sMatrix34& w : f.wheel) putMatrix(out, w);
    coursewriter::putU32(out, f.flags);
  }
  return out;
}

// Unlike a car clip, the frames follow directly after two header words, ten floats each.
Bytes cameraClip(const std::vector<CameraFrame>& frames, std::optional<int32_t> count) {
  Bytes out;
  coursewriter::putU32(out, static_cast<uint32_t>(count.value_or(static_cast<int32_t>(frames.size()))));
  coursewriter::putU32(out, 0);
  for (const CameraFrame& f : frames) {
    putVec(out, f.position);
    putVec(out, f.interest);
    putVec(out, f.up);
    coursewriter::putF32(out, f.fovY);
  }
  return out;
}

std::vector<CameraFrame> cameraAlong(const std::vector<Vec>& points, float height, float behind, float fovY,
                                     const Vec& up) {
  std::vector<CameraFrame> out;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec& p = points[i];
    // The direction runs from the previous to the next point. At either end the missing neighbour
    // is replaced by the point itself, so one step is used; a single point yields zero and falls
    // back to +z.
    const Vec& next = points[i + 1 < points.size() ? i + 1 : i];
    const Vec& before = points[i > 0 ? i - 1 : i];
    const Vec f = unit(Vec{next.x - before.x, 0.0f, next.z - before.z}, Vec{0.0f, 0.0f, 1.0f});
    // The camera looks at the path point itself. For p = (0, 0, 1) heading +z, height 2 and behind
    // 5 place it at (0, 2, -4).
    out.push_back(CameraFrame{Vec{p.x - f.x * behind, p.y + height, p.z - f.z * behind}, p, up, fovY});
  }
  return out;
}

// Returns fewer than count points when the path ends first. stride must be positive, since zero
// would repeat one point; a negative first converts to a huge index and gives an empty list.
std::vector<Vec> circuitReference(int32_t first, int32_t stride, int32_t count) {
  const coursewriter::Circuit circuit = coursewriter::makeCircuit();
  std::vector<Vec> out;
  for (size_t i = static_cast<size_t>(first); i < circuit.forward.size() && static_cast<int32_t>(out.size()) < count;
       i += static_cast<size_t>(stride)) {
    const coursewriter::RefRecord& r = circuit.forward[i];
    out.push_back(Vec{r.x, r.y, r.z});
  }
  return out;
}

std::vector<std::pair<std::string, Bytes>> carFixtures() {
  std::vector<std::pair<std::string, Bytes>> out;
  const std::vector<Vec> reference = circuitReference(coursewriter::kCircuitPadding, 1, 120);
  const int32_t half = static_cast<int32_t>(reference.size()) / 2;
  out.emplace_back("circuit_reference.bin", carClip(alongPoints(reference,
                                                                [half](int32_t i) {
                                                                  // Combines both flags: with 120 points the headlight
                                                                  // is on from frame 60, and the brake in frames 10 to
                                                                  // 19, 30 to 39 and so on.
                                                                  return (i >= half ? kFlagHeadlight : 0u) |
                                                                         ((i / 10) % 2 == 1 ? kFlagBrake : 0u);
                                                                }),
                                                    0));
  std::vector<Vec> straight;
  // z runs 0 to 6 and then 11 to 13, a jump of 5 where the other steps are 1.
  for (int i = 0; i < 10; ++i) straight.push_back(Vec{0.0f, 0.0f, static_cast<float>(i) + (i >= 7 ? 4.0f : 0.0f)});
  std::vector<CarFrame> cut = alongPoints(straight);
  cut[3] = emptyFrame();
  out.emplace_back("empty_frame_and_cut.bin", carClip(cut, 3));
  const std::vector<CarFrame> two(cut.begin(), cut.begin() + 2);
  // The header says five frames, but only two follow.
  out.emplace_back("header_claims_more.bin", carClip(two, 0, 5));
  // The count is stored as 0xFFFFFFFF and no frame follows the header.
  out.emplace_back("negative_count.bin", carClip({}, 0, -1));
  return out;
}

std::vector<std::pair<std::string, Bytes>> cameraFixtures() {
  std::vector<std::pair<std::string, Bytes>> out;
  std::vector<CameraFrame> circuit =
      cameraAlong(circuitReference(coursewriter::kCircuitPadding, 4, 40), 3.0f, 8.0f, 0.8f, Vec{0.0f, 1.0f, 0.0f});
  // Clears up in frames 0, 5, 10 and so on, leaving valid frames between them.
  for (size_t i = 0; i < circuit.size(); i += 5) circuit[i].up = Vec{0.0f, 0.0f, 0.0f};
  out.emplace_back("circuit_camera.bin", cameraClip(circuit));
  const std::vector<Vec> three = {Vec{0.0f, 0.0f, 0.0f}, Vec{0.0f, 0.0f, 1.0f}, Vec{0.0f, 0.0f, 2.0f}};
  out.emplace_back("zero_up.bin", cameraClip(cameraAlong(three, 2.0f, 5.0f, 0.7f, Vec{0.0f, 0.0f, 0.0f})));
  return out;
}

}  // namespace clipwriter
