// The ghost writer: the drive, the header and the records, field by field.
#include "tools/ghostwriter/GhostWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ghostwriter {
namespace {

constexpr float kGridDistance = 6.0f;  // metres along the lap

void put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void putF(Bytes& b, size_t at, float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, 4);
  put32(b, at, bits);
}
// A text into a field, at most size - 2 bytes.
void putText(Bytes& b, size_t at, size_t size, const std::string& text) {
  std::memcpy(b.data() + at, text.data(), std::min(text.size(), size - 2));
}
int8_t pack(float x) {
  if (!(x == x)) return 0;
  if (x > 1.0f) return 127;
  if (x < -1.0f) return -127;
  return static_cast<int8_t>(static_cast<int32_t>(127.0f * x));
}

void putDriver(Bytes& b, size_t at, const Driver& d) {
  put32(b, at + 0, d.flags);
  put32(b, at + 4, static_cast<uint32_t>(d.winning));
  putText(b, at + 8, 8, d.pref);
  putText(b, at + 16, 64, d.store);
  putText(b, at + 80, 16, d.name);
  putText(b, at + 96, 32, d.team);
  putText(b, at + 128, 8, d.driverClass);
  putText(b, at + 136, 32, d.comment);
  // The car: id, colour, the parts list ended at once (0xFF00), everything else 0.
  put16(b, at + 168, d.carId);
  put16(b, at + 170, d.color);
  for (size_t k = 0; k < 32; ++k) put16(b, at + 168 + 32 + 2 * k, 0xFF00);
  // No avatar, no team sticker: their blocks (264 to 983) stay 0.
}

// A point along the lap's polyline at a distance from its start (wrapping), with its direction.
struct Pose {
  float x, y, z, dx, dz, steer;
};
Pose along(const std::vector<coursewriter::RefRecord>& lap, const std::vector<float>& at, float distance) {
  const float total = at.back();
  float d = std::fmod(distance, total);
  if (d < 0.0f) d += total;
  const size_t i = static_cast<size_t>(std::upper_bound(at.begin(), at.end(), d) - at.begin());
  const size_t k = std::clamp<size_t>(i, 1, lap.size() - 1);
  const auto& a = lap[k - 1];
  const auto& b = lap[k];
  const float seg = at[k] - at[k - 1];
  const float t = seg > 0.0f ? (d - at[k - 1]) / seg : 0.0f;
  const float dx = b.x - a.x;
  const float dz = b.z - a.z;
  const float len = std::sqrt(dx * dx + dz * dz);
  return {a.x + dx * t, a.y + (b.y - a.y) * t, a.z + dz * t, len > 0.0f ? dx / len : 0.0f, len > 0.0f ? dz / len : 1.0f,
          a.steer};
}

}  // namespace

int32_t frameTime(int32_t frame) { return static_cast<int32_t>((static_cast<int64_t>(frame) * 1000 + 30) / kFramesPerSecond); }

Bytes ghostFile(const coursewriter::Circuit& circuit, const GhostSpec& spec) {
  const bool reverse = (spec.courseWord & (1u << 28)) != 0;
  const std::vector<coursewriter::RefRecord>& ref = reverse ? circuit.backward : circuit.forward;
  // The lap: the records after the padding, without the last repeated one.
  std::vector<coursewriter::RefRecord> lap(ref.begin() + coursewriter::kCircuitPadding, ref.end() - 1);
  std::vector<float> at(1, 0.0f);
  for (size_t k = 1; k < lap.size(); ++k) {
    at.push_back(at.back() + std::hypot(lap[k].x - lap[k - 1].x, lap[k].z - lap[k - 1].z));
  }
  // A lap course: the grid a little past the path's first point, the goal after the laps. A
  // road course (no laps) runs once from its start to its goal: the start 6 points in and the
  // goal 6 points before the road closes, in the direction's own point order (run backward, the
  // lap's points run from the goal to the start, so the same indexes hold).
  const bool road = spec.laps <= 0;
  const size_t n = lap.size() - 1;
  const float startDistance = road ? at[std::min<size_t>(kRoadStartPoint, n)] : kGridDistance;
  const float raceLength = road ? at[n - std::min<size_t>(kRoadStartPoint, n)]
                                : kGridDistance + at.back() * static_cast<float>(spec.laps);
  const int32_t cars = std::clamp(spec.cars, 1, 2);

  // The drive of each car: standing, then speeding up at 4 m/s^2 to its top speed, lapping;
  // after the goal it slows at 6 m/s^2.
  struct Car {
    float distance = 0.0f, speed = 0.0f, top = 0.0f, side = 0.0f;
    int32_t goalFrame = -1;
  };
  Car car[2];
  for (int32_t c = 0; c < cars; ++c) {
    // The grid stands a little past the path's first point, so that a search of the start
    // finds it ahead of the point where a closed path meets itself.
    car[c].distance = startDistance;
    car[c].top = spec.topSpeed * (c == 0 ? 1.0f : 0.97f);
    car[c].side = c == 0 ? 1.8f : -1.8f;
  }
  const float dt = 1.0f / static_cast<float>(kFramesPerSecond);
  struct Frame {
    float x, y, z, yaw, steer, accel, brake;
    uint32_t flags;
  };
  std::vector<Frame> frames[2];
  int32_t frame = 0;
  int32_t goal = -1;
  for (;; ++frame) {
    if (spec.maxFrames > 0 && frame >= spec.maxFrames) break;
    if (goal >= 0 && frame >= goal + kRollOutFrames) break;
    const bool started = frame >= kCountdownFrames;
    const bool racing = started && goal < 0;
    for (int32_t c = 0; c < cars; ++c) {
      Car& k = car[c];
      float accel = 0.0f;
      float brake = 0.0f;
      if (racing) {
        accel = k.speed < k.top ? 1.0f : 0.6f;
        k.speed = std::min(k.top, k.speed + 4.0f * dt);
      } else if (goal >= 0) {
        brake = k.speed > 0.0f ? 0.5f : 0.0f;
        k.speed = std::max(0.0f, k.speed - 6.0f * dt);
      }
      k.distance += k.speed * dt;
      const Pose p = along(lap, at, k.distance);
      Frame f;
      f.x = p.x + p.dz * k.side;
      f.y = p.y;
      f.z = p.z - p.dx * k.side;
      f.yaw = std::atan2(p.dx, p.dz);
      f.steer = k.speed > 0.0f ? p.steer : 0.0f;
      f.accel = accel;
      f.brake = brake;
      f.flags = 0x1u | (racing ? kRacingBit : 0u);  // headlights: the course's night bit decides in a race
      if ((spec.courseWord & (1u << 20)) == 0) f.flags &= ~0x1u;
      frames[c].push_back(f);
    }
    if (racing && car[0].distance >= raceLength) goal = frame + 1;
  }

  Bytes b(kHeaderSize, 0);
  put32(b, 0, spec.version);
  put32(b, 4, static_cast<uint32_t>(spec.playerIndex));
  put32(b, 8, spec.courseWord);
  put32(b, 12, spec.sessionWord);
  b[20] = static_cast<uint8_t>(spec.music);
  put32(b, 24, static_cast<uint32_t>(frame));
  put32(b, 28, static_cast<uint32_t>(cars));
  for (int32_t c = 0; c < cars; ++c) putDriver(b, 32 + 984 * static_cast<size_t>(c), spec.drivers[c]);
  b.reserve(kHeaderSize + static_cast<size_t>(frame) * static_cast<size_t>(cars) * kRecordSize);
  for (int32_t f = 0; f < frame; ++f) {
    for (int32_t c = 0; c < cars; ++c) {
      const Frame& r = frames[c][static_cast<size_t>(f)];
      const size_t o = b.size();
      b.resize(o + kRecordSize, 0);
      put32(b, o, static_cast<uint32_t>(frameTime(f)));
      putF(b, o + 4, r.x);
      putF(b, o + 8, r.y);
      putF(b, o + 12, r.z);
      // A heading about y: (0, sin(yaw / 2), 0, cos(yaw / 2)).
      putF(b, o + 16, 0.0f);
      putF(b, o + 20, std::sin(r.yaw / 2.0f));
      putF(b, o + 24, 0.0f);
      putF(b, o + 28, std::cos(r.yaw / 2.0f));
      b[o + 36] = static_cast<uint8_t>(pack(r.steer));
      b[o + 37] = static_cast<uint8_t>(pack(r.accel));
      b[o + 38] = static_cast<uint8_t>(pack(r.brake));
      put32(b, o + 40, r.flags);
    }
  }
  return b;
}

std::vector<NamedGhost> defaultGhosts(const std::vector<std::string>& courses, const std::string& circuit) {
  // The race's replay table, course name, '_', F/B, D/W, D/N.
  static const char* const kNames[8] = {"Harrow_FDD.gst", "Lindmoor_BDN.gst", "Cobalt_FWD.gst",   "Sable_FDN.gst",
                                        "Tallow_BWN.gst", "Vesper_FDD.gst",   "Ringwood_FDN.gst", "Harrow_BWD.gst"};
  static const char* const kDrivers[8] = {"RYO", "MIKA", "JUN", "SORA", "KEN", "AYA", "TOMO", "NAO"};
  static const char* const kTeams[4] = {"Redline", "Moon Gate", "Quiet Storm", "Iron Fox"};
  std::vector<NamedGhost> out;
  for (int32_t i = 0; i < 8; ++i) {
    NamedGhost g;
    g.file = kNames[i];
    const std::string name = g.file;
    const size_t u = name.rfind('_');
    const char dir = name[u + 1];
    const char weather = name[u + 2];
    const char light = name[u + 3];
    const std::string id = name.substr(0, u);
    const uint32_t course = static_cast<uint32_t>(std::find(courses.begin(), courses.end(), id) - courses.begin());
    g.course = id;
    g.spec.laps = id == circuit ? 3 : 0;
    g.spec.courseWord = (course & 0xFFu) | (dir == 'B' ? 1u << 28 : 0u) | (weather == 'W' ? 1u << 24 : 0u) |
                        (light == 'N' ? 1u << 20 : 0u);
    g.spec.playerIndex = i % 2;
    // Two cars race in each: an in-store battle (a time attack is one car's run), as the
    // replay's title says.
    g.spec.sessionWord = 4u;
    g.spec.music = static_cast<int8_t>(1 + i % 4);
    g.spec.topSpeed = 26.0f + static_cast<float>(i);
    for (int32_t c = 0; c < 2; ++c) {
      Driver& d = g.spec.drivers[c];
      const int32_t k = (i + c * 3) % 8;
      d.name = kDrivers[k];
      d.team = kTeams[k % 4];
      d.store = "Vantor Arcade " + std::to_string(1 + k);
      d.pref = "JPN";
      d.driverClass = k % 2 == 0 ? "B2" : "A1";
      d.comment = "see you at the goal";
      d.winning = k;
      d.carId = static_cast<uint16_t>(k % 2);  // the data tree's cars 0x0000 and 0x0001
      d.color = static_cast<uint16_t>(k % 5);
    }
    out.push_back(g);
  }
  return out;
}

std::vector<NamedGhost> defaultGhosts(uint32_t course) {
  std::vector<NamedGhost> out = defaultGhosts({}, std::string());
  for (NamedGhost& g : out) {
    g.course.clear();
    g.spec.courseWord = (g.spec.courseWord & ~0xFFu) | (course & 0xFFu);
    g.spec.laps = 3;
  }
  return out;
}

NamedGhost replayEditGhost(uint32_t courseNumber) {
  NamedGhost g;
  g.file = "ReplayEdit_Ringwood_F.gst";
  g.course = "Ringwood";
  g.spec.version = 0x20100;
  g.spec.courseWord = courseNumber & 0xFFu;
  g.spec.playerIndex = 0;
  g.spec.cars = 1;
  g.spec.laps = 1;
  g.spec.topSpeed = 30.0f;
  Driver& d = g.spec.drivers[0];
  d.name = "EDIT";
  d.team = "Redline";
  d.store = "Vantor Arcade 1";
  d.pref = "JPN";
  d.driverClass = "B2";
  d.comment = "camera run";
  d.carId = 0x0001;
  return g;
}

}  // namespace ghostwriter
