// A driver that steers the car round the data tree's circuit by looking at the program's window
// and pressing keys, as a player does: no hooks into the game. The circuit's road itself is not
// drawn (its surface is collision only); what marks it are the rows of roadside trees 14 m out on
// either side, black boxes near and green boards far against the uniform fogged backdrop. The
// driver reads a band of rows round the horizon, finds where the trees stand in each column and
// how near (the lower a tree's foot, the nearer it is), and aims at the middle of the widest
// opening between near trees: on a straight that is the far end between the two rows; in the
// curves the outer row closes the view ahead and the opening lies towards the inside. The walls
// at the road's edges keep the car on the road where the aim is off; the gas is lifted while the
// aim lies far to one side, and the brake used when the view ahead is closed.
//
// The choice is a pure function of one captured frame (RoadFrame -> RoadKeys), so it is tested
// on synthetic frames; RoadDriver applies it to the window tens of times a second. It steers
// from what each frame shows, not from timing: a slow machine's fewer frames only mean fewer
// looks per metre (the wheel ramps while a key is held and back on release, so each look holds
// or lets go).
//
// Not in use yet: it does not bring the car round the first curve. With the gas held on the
// straight the car reaches the curve too fast and stops at its wall; slower, it stops at the
// first straight's road joint (course position 12) and is thrown back. No flow case calls it.
#pragma once

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "game/tests/app/WindowPixels.h"

namespace roaddrive {

// The window's size and the band the driver reads: the horizon lies near row 390 in the race's
// views, the trees' feet below it and their trunks above; the heads-up display's corner blocks
// stay outside the band (top corners above row 300, the mini-map and meters below row 510).
inline constexpr int kWidth = 1360;
inline constexpr int kBandTop = 300;
inline constexpr int kBandBottom = 510;
inline constexpr int kHorizon = 390;

// One frame's band, row by row, 0xRRGGBB.
struct RoadFrame {
  int width = kWidth;
  int top = kBandTop;
  int bottom = kBandBottom;
  std::vector<uint32_t> pixels;  // (bottom - top) rows of width

  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>((y - top) * width + x)]; }
};

// A roadside tree's pixel: a near tree's black box, or a far tree's green board. The backdrop
// (fog, about 60, 63, 88), tyre smoke and dust (light greys) are not.
inline bool treePixel(uint32_t p) {
  const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
            b = static_cast<int>(p & 0xFF);
  return r + g + b < 90 || (g > r + 50 && g > b + 30);
}

// The keys one frame asks for.
struct RoadKeys {
  bool left = false;
  bool right = false;
  bool gas = false;
  bool brake = false;
  int aim = 0;  // the column aimed at (for the failure messages)
};

// How near the tree in column x is: its foot's depth below the horizon in rows (0: no tree, or
// one far off whose foot lies on the horizon).
inline std::vector<int> nearness(const RoadFrame& frame) {
  std::vector<int> near(static_cast<size_t>(frame.width), 0);
  for (int x = 0; x < frame.width; ++x) {
    int foot = -1;
    for (int y = frame.bottom - 1; y >= frame.top; --y) {
      if (treePixel(frame.at(x, y))) {
        foot = y;
        break;
      }
    }
    if (foot >= 0) near[static_cast<size_t>(x)] = std::max(1, foot - kHorizon + 1);
  }
  return near;
}

// The keys for a frame: the aim is the middle of the widest run of columns whose trees are far
// (feet within kFar rows of the horizon, about 30 m off) or absent; the screen's middle is the
// car's heading.
inline RoadKeys chooseKeys(const RoadFrame& frame, int lastAim) {
  constexpr int kFar = 8;
  // The nearness a screen edge counts as: what lies beyond it is unseen.
  constexpr int kEdge = 24;
  const std::vector<int> near = nearness(frame);
  const int w = frame.width;
  auto flank = [&](int from, int step) {
    int most = 0;
    for (int i = 0, x = from; i < 24 && x >= 0 && x < w; ++i, x += step) most = std::max(most, near[static_cast<size_t>(x)]);
    return from < 0 || from >= w ? kEdge : most;
  };
  double best = -1.0;
  int bestStart = -1, bestEnd = -1;
  for (int x = 0; x < w;) {
    if (near[static_cast<size_t>(x)] > kFar) {
      ++x;
      continue;
    }
    const int start = x;
    while (x < w && near[static_cast<size_t>(x)] <= kFar) ++x;
    // An opening between two rows of trees that meet far off has far trees at both its sides;
    // a gap between two trees of one row, near ones. The one nearest the last aim wins a tie.
    const int middle = (start + x) / 2;
    const double score = static_cast<double>(x - start) / (1.0 + flank(start - 1, -1) + flank(x, 1)) /
                         (1.0 + std::abs(middle - lastAim) / 400.0);
    if (score > best) {
      best = score;
      bestStart = start;
      bestEnd = x;
    }
  }
  RoadKeys keys;
  if (bestStart < 0) {
    // Trees near across the whole view: facing the roadside. Brake and turn to the left, the
    // circuit's turning side.
    keys.brake = true;
    keys.left = true;
    keys.aim = 0;
    return keys;
  }
  keys.aim = (bestStart + bestEnd) / 2;
  // Trees near ahead: the outer row of a curve closing the view, and the circuit turns to the
  // left only. Coast round it.
  int ahead = 0;
  for (int x = w / 2 - 120; x < w / 2 + 120; ++x) ahead = std::max(ahead, near[static_cast<size_t>(x)]);
  if (ahead > kFar) {
    keys.left = true;
    keys.gas = ahead < 24;
    keys.brake = ahead > 60;
    keys.aim = 0;
    return keys;
  }
  const int error = keys.aim - w / 2;
  constexpr int kDead = 40;
  keys.left = error < -kDead;
  keys.right = error > kDead;
  keys.gas = std::abs(error) < 260;
  keys.brake = std::abs(error) > 480;
  return keys;
}

// The band of the window as a frame; false when it cannot be read.
inline bool captureFrame(Display* display, Window window, RoadFrame& frame) {
  frame.pixels.assign(static_cast<size_t>((frame.bottom - frame.top) * frame.width), 0);
  return gametest::eachPixel(display, window, 0, frame.top, frame.width, frame.bottom,
                             [&](int x, int y, uint32_t p) { frame.pixels[static_cast<size_t>((y - frame.top) * frame.width + x)] = p; });
}

// Drives on the window with `press(key, down)` until done() or the limit (wall clock): every
// look captures the band, chooses the keys and presses or releases what changed. All keys are
// up again when it returns; true when done() was.
class RoadDriver {
public:
  using Press = std::function<void(KeySym, bool)>;
  RoadDriver(Display* display, Window window, Press press) : display_(display), window_(window), press_(std::move(press)) {}

  bool driveUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    bool finished = false;
    RoadFrame frame;
    while (!(finished = done()) && std::chrono::steady_clock::now() < until) {
      XSync(display_, False);
      if (captureFrame(display_, window_, frame)) {
        const RoadKeys keys = chooseKeys(frame, aim_);
        aim_ = keys.aim;
        set(XK_Left, keys.left, held_.left);
        set(XK_Right, keys.right, held_.right);
        set(XK_a, keys.gas, held_.gas);
        set(XK_d, keys.brake, held_.brake);
        ++looks_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    set(XK_Left, false, held_.left);
    set(XK_Right, false, held_.right);
    set(XK_a, false, held_.gas);
    set(XK_d, false, held_.brake);
    return finished;
  }
  long looks() const { return looks_; }

private:
  void set(KeySym key, bool down, bool& held) {
    if (down == held) return;
    press_(key, down);
    held = down;
  }

  Display* display_;
  Window window_;
  Press press_;
  RoadKeys held_{};
  long looks_ = 0;
  int aim_ = kWidth / 2;
};

}  // namespace roaddrive
