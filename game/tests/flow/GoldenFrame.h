// Golden frames of the end-to-end plays: a rectangle of the program's window read back from the
// X server and shrunk by box averaging (each golden pixel the mean of scale x scale window
// pixels), stored as a binary PPM (P6) under game/tests/flow/golden/, and compared with a
// fresh one pixel by pixel within a per-channel tolerance, rectangles of the window that change
// by themselves (a blinking prompt, a count-down) masked out. The averaging takes llvmpipe's
// rounding of edges and blends away; a missing model, texture, text or screen moves whole
// golden pixels far past the tolerance. VANTOR_REWRITE_GOLDEN=1 writes the files anew from the
// run (tools/refresh-golden.sh).
// Xlib after gtest, whose macros collide with its names.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/tests/app/WindowPixels.h"

namespace gametest {

// A window rectangle [x0, x1) x [y0, y1).
struct Rect {
  int x0, y0, x1, y1;
};

// Golden pixels, RGB, row by row; `origin` and `scale` say which window pixels each one averages.
struct GoldenImage {
  int width = 0;
  int height = 0;
  int scale = 1;
  int originX = 0;
  int originY = 0;
  std::vector<uint8_t> rgb;
  bool empty() const { return width == 0 || height == 0; }
};

// The difference of two images: how many unmasked pixels lie past the tolerance, the largest
// channel difference, and where the first of them is (window coordinates).
struct GoldenDiff {
  bool sameShape = false;
  long over = 0;
  int worst = 0;
  int firstX = -1;
  int firstY = -1;
};

// The per-channel tolerance of a golden pixel (0..255). The window's own rounding (llvmpipe's
// edges and blends, the kit's filtered sprites) moves a box mean by a few levels; a missing
// glyph row, model or screen by tens.
constexpr int kGoldenTolerance = 24;

// Two grabs a quarter second apart that differ by no more than this hold still.
constexpr int kSettledTolerance = 6;

// A refresh stores a frame only once the screen has held still over this many frames the
// program drew between two grabs: a frame of a loaded machine can stand for longer than the
// quarter second, and the screen before the one a play means (the question not yet open, the
// banner not yet slid in) would hold still just as well over that time.
constexpr int kSettledFrames = 8;

// The whole window's golden frame is 1/16 of it each way (85 x 48, 12 KB): a screen, a model,
// a background or a panel missing moves many of its pixels; the texts that matter have finer
// crops of their own (1/2 each way).
constexpr Rect kWindowRect{0, 0, 1360, 768};
constexpr int kWindowScale = 16;
constexpr int kTextScale = 2;

inline bool rewritingGoldenFrames() {
  const char* v = std::getenv("VANTOR_REWRITE_GOLDEN");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

// The rectangle `r` of the window averaged over scale x scale boxes (r's size a multiple of
// scale); empty when it cannot be read.
inline GoldenImage grabGolden(Display* display, Window window, Rect r, int scale) {
  GoldenImage out;
  if (scale < 1 || r.x1 <= r.x0 || r.y1 <= r.y0 || (r.x1 - r.x0) % scale != 0 || (r.y1 - r.y0) % scale != 0) return out;
  XImage* image = XGetImage(display, window, r.x0, r.y0, static_cast<unsigned>(r.x1 - r.x0),
                            static_cast<unsigned>(r.y1 - r.y0), AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  out.width = (r.x1 - r.x0) / scale;
  out.height = (r.y1 - r.y0) / scale;
  out.scale = scale;
  out.originX = r.x0;
  out.originY = r.y0;
  out.rgb.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3u, 0);
  const unsigned n = static_cast<unsigned>(scale * scale);
  for (int gy = 0; gy < out.height; ++gy) {
    for (int gx = 0; gx < out.width; ++gx) {
      unsigned sum[3] = {0, 0, 0};
      for (int y = gy * scale; y < (gy + 1) * scale; ++y) {
        for (int x = gx * scale; x < (gx + 1) * scale; ++x) {
          const unsigned long p = XGetPixel(image, x, y);
          sum[0] += (p >> 16) & 0xFF;
          sum[1] += (p >> 8) & 0xFF;
          sum[2] += p & 0xFF;
        }
      }
      uint8_t* at = &out.rgb[(static_cast<size_t>(gy) * static_cast<size_t>(out.width) + static_cast<size_t>(gx)) * 3u];
      for (int c = 0; c < 3; ++c) at[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  XDestroyImage(image);
  return out;
}

// The file: "P6", a comment line "# vantor golden <scale> <origin x> <origin y>", the size, 255,
// then the RGB bytes.
inline bool writeGolden(const std::string& path, const GoldenImage& image) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "P6\n# vantor golden " << image.scale << " " << image.originX << " " << image.originY << "\n"
      << image.width << " " << image.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  return static_cast<bool>(out);
}

// The file read back; empty on a missing or malformed one (its sizes checked against its bytes).
inline GoldenImage readGolden(const std::string& path) {
  GoldenImage image;
  std::ifstream in(path, std::ios::binary);
  std::string magic, hash, vantor, golden;
  if (!(in >> magic) || magic != "P6") return {};
  if (!(in >> hash >> vantor >> golden) || hash != "#" || vantor != "vantor" || golden != "golden") return {};
  int maxValue = 0;
  if (!(in >> image.scale >> image.originX >> image.originY >> image.width >> image.height >> maxValue)) return {};
  if (maxValue != 255 || image.scale < 1 || image.width < 1 || image.height < 1 || image.width > 4096 ||
      image.height > 4096) {
    return {};
  }
  in.get();  // the one blank after the maximum
  image.rgb.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3u);
  in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  if (in.gcount() != static_cast<std::streamsize>(image.rgb.size())) return {};
  return image;
}

// Whether the golden pixel at (gx, gy) averages any window pixel of a masked rectangle.
inline bool masked(const GoldenImage& image, int gx, int gy, const std::vector<Rect>& masks) {
  const int x0 = image.originX + gx * image.scale;
  const int y0 = image.originY + gy * image.scale;
  const int x1 = x0 + image.scale;
  const int y1 = y0 + image.scale;
  return std::any_of(masks.begin(), masks.end(),
                     [&](const Rect& m) { return x0 < m.x1 && m.x0 < x1 && y0 < m.y1 && m.y0 < y1; });
}

inline GoldenDiff compareGolden(const GoldenImage& got, const GoldenImage& want, const std::vector<Rect>& masks,
                                int tolerance = kGoldenTolerance) {
  GoldenDiff diff;
  diff.sameShape = got.width == want.width && got.height == want.height && got.scale == want.scale &&
                   got.originX == want.originX && got.originY == want.originY && got.rgb.size() == want.rgb.size() &&
                   !got.empty();
  if (!diff.sameShape) return diff;
  for (int gy = 0; gy < got.height; ++gy) {
    for (int gx = 0; gx < got.width; ++gx) {
      if (masked(got, gx, gy, masks)) continue;
      const size_t at = (static_cast<size_t>(gy) * static_cast<size_t>(got.width) + static_cast<size_t>(gx)) * 3u;
      int worst = 0;
      for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int{got.rgb[at + c]} - int{want.rgb[at + c]}));
      diff.worst = std::max(diff.worst, worst);
      if (worst <= tolerance) continue;
      if (diff.over++ == 0) {
        diff.firstX = got.originX + gx * got.scale;
        diff.firstY = got.originY + gy * got.scale;
      }
    }
  }
  return diff;
}

// The frames the program draws into a window, counted by the X server's damage reports on a
// connection of its own (so that no other reader of the display's events takes them): each
// report is at least one drawing since the one before, so the count never runs ahead of the
// frames (several drawn between two looks count once). `ok()` is false where the server has no
// damage extension or the window is gone.
class FrameCounter {
public:
  FrameCounter(Display* display, Window window) {
    display_ = XOpenDisplay(DisplayString(display));
    if (display_ == nullptr) return;
    int error = 0;
    if (!XDamageQueryExtension(display_, &event_, &error)) return;
    damage_ = XDamageCreate(display_, window, XDamageReportNonEmpty);
    XSync(display_, False);
  }
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;
  ~FrameCounter() {
    if (display_ == nullptr) return;
    if (damage_ != 0) XDamageDestroy(display_, damage_);
    XCloseDisplay(display_);
  }
  bool ok() const { return damage_ != 0; }
  // The frames counted so far, after taking the reports that have come.
  long frames() {
    if (damage_ == 0) return 0;
    XSync(display_, False);
    bool any = false;
    XEvent e;
    while (XCheckTypedEvent(display_, event_ + XDamageNotify, &e)) any = true;
    if (any) {
      // Repaired, so the next drawing reports again.
      XDamageSubtract(display_, damage_, None, None);
      XSync(display_, False);
      ++frames_;
    }
    return frames_;
  }

private:
  Display* display_ = nullptr;
  int event_ = 0;
  Damage damage_ = 0;
  long frames_ = 0;
};

// The rectangle once the screen holds still: grabbed again, at least a quarter second and
// `frames` frames of the program later (FrameCounter), until two grabs in a row agree within
// kSettledTolerance outside the masks (a screen fading in or a cursor easing to its place
// settles in a second or two), or the last grab after `seconds`. `settled` says which. A
// program that draws no frames (or a server that cannot count them) never settles.
inline GoldenImage grabSettled(Display* display, Window window, Rect r, int scale, const std::vector<Rect>& masks,
                               int seconds, bool* settled, int frames = kSettledFrames) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  FrameCounter counter(display, window);
  *settled = false;
  long drawn = counter.frames();
  XSync(display, False);
  GoldenImage last = grabGolden(display, window, r, scale);
  if (!counter.ok()) return last;
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    while (counter.frames() - drawn < frames && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (counter.frames() - drawn < frames) break;
    drawn = counter.frames();
    XSync(display, False);
    GoldenImage next = grabGolden(display, window, r, scale);
    const GoldenDiff diff = compareGolden(next, last, masks, kSettledTolerance);
    last = std::move(next);
    if (diff.sameShape && diff.over == 0) {
      *settled = true;
      break;
    }
  }
  return last;
}

// The difference in a line: how many golden pixels lie past the tolerance, the largest channel
// difference and the first of them (window coordinates).
inline std::string describeGoldenDiff(const GoldenDiff& diff) {
  if (!diff.sameShape) return "the window could not be read or the golden frame covers another rectangle";
  std::ostringstream text;
  text << diff.over << " pixels past the tolerance " << kGoldenTolerance << " (at most " << diff.worst
       << ", the first at window " << diff.firstX << ", " << diff.firstY << ")";
  return text.str();
}

// A refresh's step for one frame: the stored file stays when `got` still matches it (so that a
// refresh of every play rewrites only the screens that changed), and is written from `got`
// otherwise; `written` says which. False when the file cannot be written.
inline bool refreshGolden(const std::string& path, const GoldenImage& got, const std::vector<Rect>& masks,
                          bool* written) {
  *written = false;
  if (got.empty()) return false;
  const GoldenImage stored = readGolden(path);
  const GoldenDiff same = compareGolden(got, stored, masks);
  if (!stored.empty() && same.sameShape && same.over == 0) return true;
  *written = true;
  return writeGolden(path, got);
}

// The image matches its golden file, or (VANTOR_REWRITE_GOLDEN=1) is written as the new one.
// `failed` receives the fresh frame beside the golden one for a look.
inline ::testing::AssertionResult matchesGolden(const GoldenImage& got, const std::string& path,
                                                const std::vector<Rect>& masks, const std::string& failed) {
  if (got.empty()) return ::testing::AssertionFailure() << "the window could not be read for " << path;
  if (rewritingGoldenFrames()) {
    if (!writeGolden(path, got)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
  }
  const GoldenImage want = readGolden(path);
  if (want.empty()) {
    return ::testing::AssertionFailure() << "no golden frame " << path << " (tools/refresh-golden.sh writes it)";
  }
  const GoldenDiff diff = compareGolden(got, want, masks);
  if (diff.sameShape && diff.over == 0) return ::testing::AssertionSuccess();
  if (!failed.empty()) writeGolden(failed, got);
  if (!diff.sameShape) return ::testing::AssertionFailure() << path << ": the golden frame covers another rectangle";
  return ::testing::AssertionFailure() << path << ": " << describeGoldenDiff(diff) << "; this run's frame is " << failed;
}

// At a named point of a leg: the window matches its golden frame outside the masked rectangles
// (with `whole`; a screen that changes by itself, as the attract loop cycling its screens, has
// text rectangles only), and each text rectangle its own. A screen may still fade in or load its
// parts one after another when the log already shows it (on a loaded machine for many seconds),
// so the frames are read again until each part has matched, for at most `seconds`, or until
// `left()` says the leg has left the screen: a part that never comes, or comes wrong, fails with
// its closest frame's difference. VANTOR_REWRITE_GOLDEN=1 stores the frames once the screen held
// still instead (over kSettledFrames of the program's frames, not a span of the wall clock), once
// each text rectangle shows text, and the full-size frame beside the failed ones for a look
// (two of them, a second apart, when it did not hold still: what moves is what differs between
// them); it stores nothing when `left()` says the leg had left the screen by the time its frames
// were taken. (expectGoldenFrameIn: the same with the golden and failed frames' folders named.)
inline void expectGoldenFrameIn(const std::string& goldenDir, const std::string& failedDir, Display* display,
                                Window window, const std::string& point, const std::vector<Rect>& masks,
                                const std::vector<Rect>& texts, bool whole, const std::function<bool()>& left,
                                int seconds) {
  using Clock = std::chrono::steady_clock;
  const std::string golden = goldenDir + "/" + point;
  const std::string failed = failedDir + "/" + point;
  std::error_code error;
  std::filesystem::create_directories(failedDir, error);
  struct Part {
    Rect rect{};
    int scale = 1;
    std::string file;
    bool matched = false;
    GoldenImage want;
    GoldenImage closest;
    GoldenDiff diff;
  };
  std::vector<Part> parts;
  const auto add = [&](Rect rect, int scale, std::string file) {
    parts.emplace_back();
    parts.back().rect = rect;
    parts.back().scale = scale;
    parts.back().file = std::move(file);
  };
  if (whole) add(kWindowRect, kWindowScale, ".ppm");
  for (size_t i = 0; i < texts.size(); ++i) add(texts[i], kTextScale, "-text" + std::to_string(i + 1) + ".ppm");
  if (rewritingGoldenFrames()) {
    // A screen that loads shows its background alone for a while, and holds still there: the
    // frames are stored once every text rectangle shows its text (near-white ink).
    const auto inked = [&] {
      XSync(display, False);
      return std::all_of(texts.begin(), texts.end(),
                         [&](const Rect& t) { return inkIn(display, window, t.x0, t.y0, t.x1, t.y1) >= 40; });
    };
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (!inked() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!inked()) {
      writeGolden(failed + "-full.ppm", grabGolden(display, window, kWindowRect, 1));
      ADD_FAILURE() << point << ": a text rectangle stayed without text for " << seconds << " s; no golden frame written ("
                    << failed << "-full.ppm)";
      return;
    }
    bool settled = false;
    grabSettled(display, window, parts.front().rect, parts.front().scale, masks, 30, &settled);
    writeGolden(failed + "-full.ppm", grabGolden(display, window, kWindowRect, 1));
    EXPECT_TRUE(settled) << point << ": the screen did not hold still over " << kSettledFrames
                         << " of the program's frames in 30 s; no golden frame written (what moves: " << failed
                         << "-full.ppm against -full2.ppm)";
    if (!settled) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      XSync(display, False);
      writeGolden(failed + "-full2.ppm", grabGolden(display, window, kWindowRect, 1));
      return;
    }
    std::vector<GoldenImage> got;
    for (const Part& part : parts) got.push_back(grabGolden(display, window, part.rect, part.scale));
    // Grabbed while the leg was still at its screen (the flow log says so after the grabs), or
    // not stored: a screen that held still as the leg went on may be the next one's.
    if (left && left()) {
      ADD_FAILURE() << point << ": the leg left the screen before its frames were taken; no golden frame written ("
                    << failed << "-full.ppm)";
      return;
    }
    // A part that still matches its stored frame keeps it: a refresh of every play rewrites
    // only the screens that changed, and the diff shows just those.
    for (size_t i = 0; i < parts.size(); ++i) {
      bool written = false;
      EXPECT_TRUE(refreshGolden(golden + parts[i].file, got[i], masks, &written)) << golden + parts[i].file;
      if (written) std::printf("rewrote %s%s\n", point.c_str(), parts[i].file.c_str());
    }
    return;
  }
  for (Part& part : parts) {
    part.want = readGolden(golden + part.file);
    ASSERT_FALSE(part.want.empty()) << "no golden frame " << golden + part.file << " (tools/refresh-golden.sh writes it)";
  }
  const auto start = Clock::now();
  const auto until = start + std::chrono::seconds(seconds);
  int grabs = 0;
  bool gone = false;
  for (;;) {
    XSync(display, False);
    bool all = true;
    for (Part& part : parts) {
      if (part.matched) continue;
      GoldenImage got = grabGolden(display, window, part.rect, part.scale);
      const GoldenDiff diff = compareGolden(got, part.want, masks);
      part.matched = diff.sameShape && diff.over == 0;
      if (part.closest.empty() || (diff.sameShape && (!part.diff.sameShape || diff.over < part.diff.over))) {
        part.closest = std::move(got);
        part.diff = diff;
      }
      all = all && part.matched;
    }
    ++grabs;
    if (all || Clock::now() >= until) break;
    if (left && left()) {
      gone = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  const long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  for (const Part& part : parts) {
    if (part.matched) continue;
    writeGolden(failed + part.file, part.closest);
    EXPECT_TRUE(part.matched) << point << part.file << ": no frame matched in " << grabs << " grabs over " << ms
                              << " ms" << (gone ? " (the leg left the screen)" : "") << "; the closest: "
                              << describeGoldenDiff(part.diff) << "; it is " << failed + part.file;
  }
}

inline void expectGoldenFrame(Display* display, Window window, const std::string& point, const std::vector<Rect>& masks,
                              const std::vector<Rect>& texts, bool whole, const std::function<bool()>& left,
                              int seconds) {
  expectGoldenFrameIn(VANTOR_FLOW_GOLDEN_DIR, VANTOR_FLOW_FAILED_DIR, display, window, point, masks, texts, whole, left,
                      seconds);
}

}  // namespace gametest
