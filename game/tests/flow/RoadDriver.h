// A driver that steers the car round the data tree's circuit by looking at the program's window
// and pressing keys, as a player does: no hooks into the game. What it looks at is the road: dark
// grey asphalt between white edge lines, with tan shoulders (blue-grey gutters on the curves'
// outsides) and white walls beyond. In a band of rows below the horizon the driver follows the
// asphalt from the bottom row upwards, each row's run of asphalt joined to the one below it, so
// that it keeps to the road the car is on and stops where the road leaves the view (behind a
// wall or over the horizon). The road's centre far up the band says where the road goes, near
// the bottom where the car is across it; the wheel is turned towards a mix of the two.
//
// The gas is held to a speed: the speed comes from the race trace the developer's comparisons write
// (a line a second; the driver moves it on between the lines by the keys it holds). The wanted
// speed is low, about 30 km/h (a lap of the circuit in about 35 s of race time, the three laps of a
// time attack well within its time), and lower where the visible road ends near the car (a curve
// ahead: its outer wall closes the view). Until the trace's first line the driver holds no key: the
// view is the start's presentation, not the road. A player's view behind the car (its body hides
// the road ahead) is changed with VIEW CHANGE to one from the car first.
//
// The course position in the trace says which way round the car goes: found going the wrong way
// (turned round at a wall, or where the road was lost), it is turned round at full lock at a crawl
// until it goes the road's way again (TurnRound).
//
// The choice is a pure function of one captured frame and the speed (RoadFrame -> RoadKeys), so
// it is tested on drawn frames; RoadDriver applies it to the window tens of times a second.
// The wheel is turned by a share of its lock that grows with how far the aim lies off the
// screen's middle (wantedWheel): the driver follows where its keys have moved the keyboard's
// wheel over the race's frames since the last look (keyWheelAfter) and holds, lets go or
// presses the other key to bring it there (steerTheWheel). The legs that drive run the race on
// the frame clock, so that a slow machine's race time slows with its frames and the looks per
// metre stay.
#pragma once

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/input/UiPc.h"
#include "game/tests/app/WindowPixels.h"
#include "game/tests/flow/TurnRound.h"

namespace roaddrive {

// The window's size and the band the driver reads: the horizon lies near row 395 in the race's
// view; the heads-up display's corner blocks stay outside the band (top corners above row 300,
// the mini-map and meters below row 510).
inline constexpr int kWidth = 1360;
inline constexpr int kBandTop = 330;
inline constexpr int kBandBottom = 510;
inline constexpr int kMiddle = kWidth / 2;

// One frame's band, row by row, 0xRRGGBB.
struct RoadFrame {
  int width = kWidth;
  int top = kBandTop;
  int bottom = kBandBottom;
  std::vector<uint32_t> pixels;  // (bottom - top) rows of width

  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>((y - top) * width + x)]; }
};

// An asphalt pixel: a mid-to-dark grey with at most a little blue (about 71, 71, 77 near, lighter
// far off in the fog), or at night under the course's lights a light grey with a trace of blue
// (about 138 to 176, blue 2 to 8 over red). The fogged backdrop (about 60, 63, 88), the gutters
// (about 122, 140, 156) and the walls far off in the fog (about 157, 159, 171) are bluer, the
// shoulders tan, the lines and walls white, the mini-map's grey lighter.
inline bool asphaltPixel(uint32_t p) {
  const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
            b = static_cast<int>(p & 0xFF);
  if (r >= 0x3A && r <= 0x84) return std::abs(r - g) <= 8 && b >= r - 3 && b <= r + 14;
  return r > 0x84 && r <= 0xB4 && std::abs(r - g) <= 4 && b >= r && b <= r + 10;
}

// One row's run of asphalt, the columns [left, right).
struct RoadRow {
  int y = 0;
  int left = 0;
  int right = 0;
  int centre() const { return (left + right) / 2; }
  int width() const { return right - left; }
};

// The runs of asphalt in row y, gaps of a few columns (a car's shadow, a far line) bridged.
inline std::vector<RoadRow> rowRuns(const RoadFrame& frame, int y) {
  constexpr int kGap = 6;
  constexpr int kLeast = 8;
  std::vector<RoadRow> runs;
  int start = -1, last = -1;
  for (int x = 0; x < frame.width; ++x) {
    if (!asphaltPixel(frame.at(x, y))) continue;
    if (start >= 0 && x - last > kGap) {
      if (last + 1 - start >= kLeast) runs.push_back({y, start, last + 1});
      start = -1;
    }
    if (start < 0) start = x;
    last = x;
  }
  if (start >= 0 && last + 1 - start >= kLeast) runs.push_back({y, start, last + 1});
  return runs;
}

// The road the car is on, from the band's bottom row up: in the lowest row with asphalt, the run
// under the screen's middle (else the widest); above it, each row's run that overlaps most the
// run below. It ends where no run overlaps (the road's visible end).
inline std::vector<RoadRow> followRoad(const RoadFrame& frame) {
  constexpr int kStep = 2;
  std::vector<RoadRow> road;
  int y = frame.bottom - 1;
  for (; y >= frame.top && road.empty(); y -= kStep) {
    const std::vector<RoadRow> runs = rowRuns(frame, y);
    if (runs.empty()) continue;
    const RoadRow* pick = nullptr;
    for (const RoadRow& r : runs)
      if (r.left <= kMiddle && kMiddle < r.right) pick = &r;
    if (pick == nullptr)
      pick = &*std::max_element(runs.begin(), runs.end(),
                                [](const RoadRow& a, const RoadRow& b) { return a.width() < b.width(); });
    road.push_back(*pick);
  }
  for (; y >= frame.top; y -= kStep) {
    const RoadRow& below = road.back();
    const std::vector<RoadRow> runs = rowRuns(frame, y);
    const RoadRow* pick = nullptr;
    int most = 0;
    for (const RoadRow& r : runs) {
      const int overlap = std::min(r.right, below.right) - std::max(r.left, below.left);
      if (overlap > most) {
        most = overlap;
        pick = &r;
      }
    }
    if (pick == nullptr) break;
    // A run far wider than the one below is the asphalt of another part of the circuit seen
    // across the infield, joined to ours: keep to the side of it over ours.
    RoadRow row = *pick;
    if (row.width() > below.width() + 40) {
      row.left = std::max(row.left, below.left - 20);
      row.right = std::min(row.right, below.right + 20);
    }
    road.push_back(row);
  }
  return road;
}

// The keys one frame asks for.
struct RoadKeys {
  bool left = false;
  bool right = false;
  bool gas = false;
  bool brake = false;
  int aim = kMiddle;      // the column aimed at
  int far = kBandBottom;  // the highest row of the road followed (the band's bottom: none)
  float wanted = 0.0f;    // the speed wanted, km/h
  int error = 0;          // px from the screen's middle to the aim led by its drift (right: +)
};

// The looks by which the aim's drift is led: a look is taken at each frame drawn (RoadDriver),
// so some 0.1 s of the race at the frame clock's 30 frames a second.
inline constexpr int kAimLead = 3;

// The horizon's row in the view from the car on the circuit's straights, and the row (some
// metres ahead of the car) whose road middle the aim is pulled towards.
inline constexpr int kHorizonRow = 395;
inline constexpr int kAimRow = 470;

// The gas and the brake that hold `wanted` km/h at `speed`: the gas a little below it, the brake
// `brakeAbove` over it (coasting between).
inline void holdSpeed(RoadKeys& keys, float speed, float wanted, float brakeAbove = 10.0f) {
  keys.wanted = wanted;
  keys.gas = speed < wanted - 3.0f;
  keys.brake = speed > wanted + brakeAbove;
}

// How fast the driver goes. The cruise: a straight's 38 km/h, less as the view closes, 24 in a
// curve; every lap of the circuit well within a time attack's time. The race pace, a player's:
// the speed from which the car still brakes to a bend's speed within the road it sees (the road
// seen to the horizon: full gas), so that it runs flat out where the road runs straight and
// brakes where a bend's outer wall comes into view.
struct RoadPace {
  bool racing = false;
  float bend = 0.0f;   // km/h: the speed through a bend (the road's far end close to the car)
  float top = 0.0f;    // km/h: the most wanted (the road seen to the horizon)
  float brake = 0.0f;  // m/s^2: the deceleration counted on between here and the bend
  float margin = 0.0f; // m: the road seen that is not counted on (the look's lag, the estimate's)
  float over = 10.0f;  // km/h: the brake from this much over the wanted speed
};
inline constexpr RoadPace kCruise{};
inline constexpr RoadPace kRacePace{true, 47.0f, 160.0f, 5.5f, 3.0f, 4.0f};

// The metres to the ground of a row below the horizon in the view from the car (the road's far
// end there): the camera's height over the road times the focal length in rows, about 520.
inline float groundAhead(int row) { return 520.0f / static_cast<float>(std::max(1, row - kHorizonRow)); }

// The race pace's speed for the road seen up to row `far` (the horizon: the top speed).
inline float raceSpeed(const RoadPace& pace, int far) {
  if (far <= kHorizonRow + 4) return pace.top;
  const float bend = pace.bend / 3.6f;
  const float room = std::max(0.0f, groundAhead(far) - pace.margin);
  return std::min(pace.top, std::sqrt(bend * bend + 2.0f * pace.brake * room) * 3.6f);
}

// The keys for a frame at `speed` km/h; `lastAim` is the last look's aim (-1: none).
inline RoadKeys chooseKeys(const RoadFrame& frame, float speed, int lastAim = -1, const RoadPace& pace = kCruise) {
  const std::vector<RoadRow> road = followRoad(frame);
  RoadKeys keys;
  auto gasTo = [&](float wanted) { holdSpeed(keys, speed, wanted, pace.over); };
  if (road.size() < 4) {
    // No road in view: the car faces a wall or the roadside. Turn to the side where the road
    // was last seen (the circuit's way, to the right, when it was not seen left) and creep.
    const bool left = lastAim >= 0 && lastAim < kMiddle - 24;
    keys.left = left;
    keys.right = !left;
    keys.aim = left ? 0 : kWidth;
    keys.far = frame.bottom;
    gasTo(10.0f);
    return keys;
  }
  keys.far = road.back().y;
  // The aim: where the road goes (the middle of the top quarter of the rows followed), pulled
  // towards the road's middle on the row kAimRow (or the road's highest row when it ends below
  // that), so that the car comes back to the middle as it heads along the road.
  const RoadRow* at = &road.back();
  for (const RoadRow& r : road) {
    if (r.y <= kAimRow) {
      at = &r;
      break;
    }
  }
  const size_t quarter = std::max<size_t>(1, road.size() / 4);
  long farSum = 0;
  for (size_t i = road.size() - quarter; i < road.size(); ++i) farSum += road[i].centre();
  const int farCentre = static_cast<int>(farSum / static_cast<long>(quarter));
  keys.aim = (2 * farCentre + at->centre()) / 3;
  // The wheel ramps while its key is held and back on release, and the car's heading swings
  // after the wheel before its way follows: the aim's drift since the last look is led by
  // kAimLead looks, or the car weaves about the line.
  const int drift = lastAim >= 0 ? keys.aim - lastAim : 0;
  const int error = keys.aim + kAimLead * drift - kMiddle;
  constexpr int kDead = 24;
  keys.left = error < -kDead;
  keys.right = error > kDead;
  keys.error = error;
  // The wanted speed: with the road seen to the horizon, a straight's; as a curve's outer wall
  // closes the view (the road's end comes down the band), less.
  if (pace.racing) {
    float wanted = raceSpeed(pace, keys.far);
    // The road far off to the side: a bend the car is in already.
    if (std::abs(error) > 160) wanted = std::min(wanted, pace.bend);
    gasTo(wanted);
    return keys;
  }
  const int closed = std::max(0, keys.far - (kHorizonRow + 4));
  float wanted = std::clamp(38.0f - 0.5f * static_cast<float>(closed), 24.0f, 38.0f);
  if (std::abs(error) > 160) wanted = std::min(wanted, 24.0f);
  gasTo(wanted);
  return keys;
}

// The rows where the car's own body stands in the view behind the car: its number plate and tail
// lamps come down to some row 560, below the band the road is read in; the heads-up display's
// bottom blocks stay to the sides of the columns looked at.
inline constexpr int kCarTop = 470;
inline constexpr int kCarBottom = 600;

// Whether the car's own body stands in the view (a chase view behind the car), from the rows of
// the frame between kCarTop and kCarBottom: its red tail lamps on both sides of the screen's
// middle with its light number plate or its body between them (a body as grey as the road still
// shows its plate), or a body (dark, or of a strong colour) where a view from the car sees its
// own lane.
// A wall or the roadside the car faces hides the lane too, but in the roadside's colours (white
// walls and lines, tan or light grey shoulders, blue-grey gutters): that is no car, and a view
// change there would turn a view from the car into the one behind it.
inline bool carInView(const RoadFrame& frame) {
  const int top = std::max(frame.top, kCarTop), bottom = std::min(frame.bottom, kCarBottom);
  int asphalt = 0, body = 0, plate = 0, all = 0, lampsLeft = 0, lampsRight = 0;
  for (int y = top; y < bottom; y += 4) {
    for (int x = kMiddle - 120; x < kMiddle + 120; x += 4) {
      ++all;
      const uint32_t p = frame.at(x, y);
      const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                b = static_cast<int>(p & 0xFF);
      if (std::min({r, g, b}) >= 0xB8 && std::max({r, g, b}) - std::min({r, g, b}) <= 0x18) ++plate;
      if (asphaltPixel(p)) {
        ++asphalt;
      } else if (std::max({r, g, b}) < 0x3A || std::max({r, g, b}) - std::min({r, g, b}) > 0x70) {
        ++body;
      }
    }
    // The lamps stand low: a car ahead seen from ours shows its lamps higher up.
    if (y < kAimRow + 20) continue;
    for (int x = kMiddle - 320; x < kMiddle + 320; x += 4) {
      const uint32_t p = frame.at(x, y);
      if (((p >> 16) & 0xFF) >= 0xC0 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) ++(x < kMiddle ? lampsLeft : lampsRight);
    }
  }
  if (all == 0) return false;
  if (lampsLeft >= 3 && lampsRight >= 3 && (plate * 5 > all || asphalt * 2 < all)) return true;
  return asphalt * 2 < all && body * 2 > all;
}

// The band of the window as a frame; false when it cannot be read.
inline bool captureFrame(Display* display, Window window, RoadFrame& frame) {
  frame.pixels.assign(static_cast<size_t>((frame.bottom - frame.top) * frame.width), 0);
  return gametest::eachPixel(display, window, 0, frame.top, frame.width, frame.bottom, [&](int x, int y, uint32_t p) {
    frame.pixels[static_cast<size_t>((y - frame.top) * frame.width + x)] = p;
  });
}

// The side the frame shows more road on, beside the screen's middle in the road's lowest row
// (-1 left, 1 right; 0 with no road in view): the side a turn round has room on.
inline int roomSide(const RoadFrame& frame) {
  const std::vector<RoadRow> road = followRoad(frame);
  if (road.empty()) return 0;
  return road.front().right - kMiddle >= kMiddle - road.front().left ? 1 : -1;
}

// The keys that turn a car heading the wrong way round: the wheel at full lock to `side` (-1
// left, 1 right) and the gas to a crawl, the brake above it.
inline RoadKeys turnAroundKeys(float speed, int side = 1) {
  RoadKeys keys;
  keys.left = side < 0;
  keys.right = !keys.left;
  keys.aim = keys.left ? 0 : kWidth;
  holdSpeed(keys, speed, kTurnRoundKmh);
  return keys;
}

// The keyboard's wheel, as the program's PC input moves it: cUiPc::kKeySteerStep a frame towards
// the lock of the key held, cUiPc::kKeySteerReturn a frame back to the middle with neither.
// `wheel` after `frames` frames (a share of one counts its share).
inline float keyWheelAfter(float wheel, bool left, bool right, float frames) {
  const float step = static_cast<float>(cUiPc::kKeySteerStep) * frames;
  if (right && !left) return std::min(wheel + step, 127.0f);
  if (left && !right) return std::max(wheel - step, -128.0f);
  const float back = static_cast<float>(cUiPc::kKeySteerReturn) * frames;
  return wheel > 0.0f ? std::max(0.0f, wheel - back) : std::min(0.0f, wheel + back);
}

// The wheel a look's error asks for: none within kWheelDead px of the aim, kWheelGain a pixel,
// twice that past kWheelKnee (the road far to the side: a bend the car is in), up to full lock.
// Full lock for any error, as a key held until the aim comes back, swings the car's heading
// past the road's way at speed (a quarter of the lock turns it at its most): the car weaves
// from wall to wall.
inline constexpr int kWheelDead = 12;
inline constexpr float kWheelGain = 0.2f;
inline constexpr int kWheelKnee = 150;
inline float wantedWheel(int error) {
  if (std::abs(error) < kWheelDead) return 0.0f;
  const int past = std::max(0, std::abs(error) - kWheelKnee) * (error < 0 ? -1 : 1);
  return std::clamp(kWheelGain * static_cast<float>(error + past), -128.0f, 127.0f);
}

// The keys that bring the keyboard's wheel from `wheel` to `wanted`: towards a lock, the key of
// its side; back towards the middle, no key (the wheel returns faster than a key moves it),
// the other key once past it. Within kWheelNear of the wheel wanted the keys held stay, and
// with the wheel wanted straight none is held.
inline constexpr float kWheelNear = 8.0f;
inline void steerTheWheel(RoadKeys& keys, float wheel, float wanted, bool heldLeft, bool heldRight) {
  bool left = heldLeft, right = heldRight;
  if (wanted > wheel + kWheelNear) {
    left = false;
    right = wheel >= 0.0f;
  } else if (wanted < wheel - kWheelNear) {
    right = false;
    left = wheel <= 0.0f;
  } else if (wanted == 0.0f) {
    left = right = false;
  }
  keys.left = left;
  keys.right = right;
}

// One line of a race trace ("<second> <slot> <x> <y> <z> <course position> <speed>", the floats
// in %a) read as the player's: false for another slot's line or one that does not read.
inline bool playerLine(const std::string& line, TraceReading& reading) {
  int second = 0, slot = -1;
  double x, y, z, position, speed;
  if (std::sscanf(line.c_str(), "%d %d %la %la %la %la %la", &second, &slot, &x, &y, &z, &position, &speed) != 7 ||
      slot != 0)
    return false;
  reading = TraceReading{second, static_cast<float>(position), static_cast<float>(speed), static_cast<float>(x),
                         static_cast<float>(z)};
  return true;
}

// The player's last trace line from a race trace file.
inline std::function<TraceReading()> traceSpeed(std::string path) {
  return [path] {
    std::ifstream in(path);
    std::string line;
    TraceReading last, reading;
    while (std::getline(in, line))
      if (playerLine(line, reading)) last = reading;
    return last;
  };
}

// What a race trace says of the player's race, for failure messages: its last second, course
// position and speed, and the laps begun (each a fall of the course position past the line).
inline std::string traceSummary(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  TraceReading last, reading;
  int laps = 0;
  while (std::getline(in, line)) {
    if (!playerLine(line, reading)) continue;
    if (last.second >= 0 && reading.position < last.position - 100.0f) ++laps;
    last = reading;
  }
  if (last.second < 0) return "no race trace at " + path;
  char text[160];
  std::snprintf(text, sizeof text, "race trace: second %d, course position %.1f, %.1f km/h, %d laps completed",
                last.second, static_cast<double>(last.position), static_cast<double>(last.speed), laps);
  return text;
}

// The race seconds of the two player lines around the trace's `laps`-th crossing of the line
// (the course position falling back by a lap), or {-1, -1} when the trace has no such crossing.
inline std::pair<int, int> lapCrossing(const std::string& path, int laps) {
  std::ifstream in(path);
  std::string line;
  TraceReading last, reading;
  int crossed = 0;
  while (std::getline(in, line)) {
    if (!playerLine(line, reading)) continue;
    if (last.second >= 0 && reading.position < last.position - 100.0f && ++crossed == laps)
      return {last.second, reading.second};
    last = reading;
  }
  return {-1, -1};
}

// Whether the view is still looked at for the car's own body: until kSettled checks in a row found
// none. The view from the car is then in, and what later looks at the car's rows see is not
// taken for its body (a dark stretch of road, a car close ahead, a wall faced): a view change
// there would turn the view from the car to the one behind it in the middle of the race.
class ViewWatch {
public:
  static constexpr int kSettled = 3;
  bool checking() const { return clear_ < kSettled; }
  void checked(bool carSeen) {
    if (checking()) clear_ = carSeen ? 0 : clear_ + 1;
  }

private:
  int clear_ = 0;
};

// The frame clock's rate of the races the driver steers in (the flow tests' kRaceFrameRate is
// made from it): the race's frames between two looks, by which the keyboard's wheel moved, are
// its seconds at it.
inline constexpr float kDriveFrameRate = 30.0f;

// Drives on the window with `press(key, down)` until done() or the limit (wall clock): every
// look captures the band, chooses the keys and presses or releases what changed. All keys are
// up again when it returns; true when done() was.
class RoadDriver {
public:
  using Press = std::function<void(KeySym, bool)>;
  // `speed`: the player's last trace line (traceSpeed), second -1 before the race's first.
  RoadDriver(Display* display, Window window, Press press, std::function<TraceReading()> speed)
      : display_(display), window_(window), press_(std::move(press)), speed_(std::move(speed)) {}
  void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }
  void setPace(const RoadPace& pace) { pace_ = pace; }
  // The way round the car is to go from the next drive on: 1 the course's (the default), -1
  // against it. A car found going the other way is turned round to it (TurnRound).
  void setWay(int way) {
    earlierTurnArounds_ += turn_.turnArounds();
    turn_ = TurnRound(way);
  }
  // Called with every look's frame and keys (a failure's last frames can be kept from it).
  void setLookHook(std::function<void(const RoadFrame&, const RoadKeys&)> hook) { hook_ = std::move(hook); }

  bool driveUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + limit;
    bool finished = false;
    RoadFrame frame;
    // The speed between the trace's lines (one a second of race time): the last line's, moved on
    // by the keys held since at rough rates of the car's (gas, coasting, brake), so that the gas
    // is let go before a whole second overshoots the speed wanted. The rates are per second of
    // race time, which on the frame clock of a loaded machine passes slower than the wall's: the
    // trace's lines tell how fast it passes. Every new line sets the speed again, also one with
    // the same speed as the last (a car stopped at a wall: the guess would run on from 0 and
    // hold the gas back).
    float speed = -1.0f, racePerWall = 1.0f;
    int lastSecond = -2;
    auto lastRead = start - std::chrono::seconds(1);
    auto lastLook = start;
    auto lastLine = start;
    while (!(finished = done()) && std::chrono::steady_clock::now() < until) {
      const auto now = std::chrono::steady_clock::now();
      const float dt = std::chrono::duration<float>(now - lastLook).count() * racePerWall;
      lastLook = now;
      if (speed >= 0.0f) speed = std::max(0.0f, speed + dt * (held_.gas ? 24.0f : held_.brake ? -40.0f : -4.0f));
      if (now - lastRead > std::chrono::milliseconds(100)) {
        lastRead = now;
        const TraceReading reading = speed_();
        if (reading.second != lastSecond) {
          if (lastSecond >= 0) {
            const float wall = std::chrono::duration<float>(now - lastLine).count();
            const int seconds = std::max(1, reading.second - lastSecond);
            // Up to twice the wall's: the races' frame clock runs 30 frames a second, and a
            // machine that draws at the cabinet's 60 Hz passes two of its seconds a second.
            racePerWall = std::clamp(static_cast<float>(seconds) / std::max(wall, 0.01f), 0.05f, 2.5f);
          }
          // The car gone the wrong way is turned round (to the side the last look saw more
          // road on) until it goes the road's way; the road is then followed afresh.
          if (reading.second >= 0) {
            const bool wasTurning = turn_.turning();
            // (A drive after another has taken no frame of its own yet: the last look's then.)
            const RoadFrame& seen = frame.pixels.empty() ? lastLook_ : frame;
            turn_.line(reading, seen.pixels.empty() ? 0 : roomSide(seen));
            if (wasTurning && !turn_.turning()) aim_ = -1;
          }
          lastLine = now;
          lastSecond = reading.second;
          speed = reading.speed;
        }
      }
      XSync(display_, False);
      // Until the race's first second the view is the start's presentation, not the road.
      if (speed < 0.0f) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      // A player's saved view may be the one behind the car, whose body hides the road ahead:
      // VIEW CHANGE turns it to the view from the car. The car's rows are looked at once a
      // second of race time, and again after each press, so a press that was not taken (or
      // turned the view back) shows. The change blends the two views for a moment (a press
      // during the blend is not taken), on a loaded machine's frame clock for seconds: each
      // press is given time to show before another, on the wall's clock and the race's (a new
      // trace line, a second of race time, well past the blend).
      if (viewChanges_ < kViewChanges && view_.checking() && lastSecond > viewCheckSecond_) {
        viewCheckSecond_ = lastSecond;
        RoadFrame rows;
        rows.top = kCarTop;
        rows.bottom = kCarBottom;
        const bool car = captureFrame(display_, window_, rows) && carInView(rows);
        view_.checked(car);
        if (car && now > nextViewChange_ && lastSecond > viewChangeSecond_) {
          releaseAll();
          press_(XK_Shift_L, true);
          std::this_thread::sleep_for(std::chrono::milliseconds(150));
          press_(XK_Shift_L, false);
          ++viewChanges_;
          viewChangeSecond_ = lastSecond;
          nextViewChange_ = std::chrono::steady_clock::now() + std::chrono::seconds(4);
          if (log_) log_("view change at second " + std::to_string(lastSecond));
        }
      }
      // The race's frames since the last look, by which the keys held have moved the wheel.
      framesSinceLook_ += dt * kDriveFrameRate;
      // A look at a frame the last look saw already (the program has not drawn another since)
      // changes nothing: the aim's drift is counted over the frames drawn, not over the looks,
      // which a machine that draws slowly (the cabinet's size, a loaded machine) makes many
      // of a frame. Some looks a second are taken all the same (a car standing, a frame that
      // does not change).
      if (captureFrame(display_, window_, frame) &&
          (frame.pixels != lastLook_.pixels || now - lastTaken_ > std::chrono::milliseconds(250))) {
        lastLook_.pixels = frame.pixels;
        lastTaken_ = now;
        const bool turning = turn_.turning();
        RoadKeys keys = turning ? turnAroundKeys(speed, turn_.side()) : chooseKeys(frame, speed, aim_, pace_);
        aim_ = keys.aim;
        // The wheel the keys held since the last look have moved (the race's frames since then:
        // its seconds at the frame clock's rate), then brought towards the wheel the road asks
        // for. A turn round and a road lost from view keep the side's full lock.
        wheel_ = keyWheelAfter(wheel_, held_.left, held_.right, framesSinceLook_);
        framesSinceLook_ = 0.0f;
        if (!turning && keys.far < frame.bottom)
          steerTheWheel(keys, wheel_, wantedWheel(keys.error), held_.left, held_.right);
        set(XK_Left, keys.left, held_.left);
        set(XK_Right, keys.right, held_.right);
        set(XK_a, keys.gas, held_.gas);
        set(XK_d, keys.brake, held_.brake);
        ++looks_;
        if (hook_) hook_(frame, keys);
        if (log_) {
          char line[160];
          std::snprintf(line, sizeof line, "%7.2f aim %4d far %3d speed %5.1f wanted %4.1f %s%s%s%s%s",
                        std::chrono::duration<double>(now - start).count(), keys.aim, keys.far, speed, keys.wanted,
                        keys.left ? "L" : "-", keys.right ? "R" : "-", keys.gas ? "G" : "-", keys.brake ? "B" : "-",
                        turning ? (turn_.side() < 0 ? " turning round left" : " turning round right") : "");
          log_(line);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    releaseAll();
    return finished;
  }
  long looks() const { return looks_; }
  int viewChanges() const { return viewChanges_; }
  // How many times the car was found going the wrong way and turned round.
  int turnArounds() const { return earlierTurnArounds_ + turn_.turnArounds(); }
  // Whether the car is being turned round now.
  bool turning() const { return turn_.turning(); }

private:
  // Two views (behind the car, from it): a press taken at the end of a blend turns the view
  // back, so a few more than one are allowed.
  static constexpr int kViewChanges = 5;

  void releaseAll() {
    set(XK_Left, false, held_.left);
    set(XK_Right, false, held_.right);
    set(XK_a, false, held_.gas);
    set(XK_d, false, held_.brake);
  }
  void set(KeySym key, bool down, bool& held) {
    if (down == held) return;
    press_(key, down);
    held = down;
  }

  Display* display_;
  Window window_;
  Press press_;
  std::function<TraceReading()> speed_;
  std::function<void(const std::string&)> log_;
  std::function<void(const RoadFrame&, const RoadKeys&)> hook_;
  RoadKeys held_{};
  RoadPace pace_ = kCruise;
  long looks_ = 0;
  int aim_ = -1;
  float wheel_ = 0.0f;  // the keyboard's wheel as the keys held have moved it
  float framesSinceLook_ = 0.0f;
  RoadFrame lastLook_;  // the frame of the last look taken
  std::chrono::steady_clock::time_point lastTaken_{};
  int viewChanges_ = 0;
  ViewWatch view_;
  std::chrono::steady_clock::time_point nextViewChange_{};
  int viewChangeSecond_ = -1;
  int viewCheckSecond_ = -1;
  TurnRound turn_;
  int earlierTurnArounds_ = 0;  // the turns of the drives before the last setWay
};

}  // namespace roaddrive
