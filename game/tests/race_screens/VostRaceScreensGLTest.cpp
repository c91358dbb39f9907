// The in-race display on the tests' Mesa under Xvfb (one design unit one pixel, origin at the
// centre, y up), read back before the swap: on a network battle's standing frame the left
// block, the right block and the meter draw in the screen's corners and nothing anywhere else;
// after the win the blocks and the meter are gone and only the win message is drawn, above the
// middle; the race time and the speed show their digit sheet's glyphs, white where a glyph is
// and clear around it, at their places. The layer runs on the clock's frame time, so the global
// fade and the leaves' fades take their steps. Also the display's layout: every figure inside
// the window, none over another that shows with it.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/TestDisplay.h"
#include "game/app/Timer.h"
#include "game/race_screens/Vost2DCommunicate.h"
#include "game/race_screens/VostGamePack.h"
#include "game/screens2d/VostEffectManager.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/tests/app/RaceFixture.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/tests/renderer/LoadingServices.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/CreditSheet.h"
#include "tools/mkvelostra/RaceScreens.h"
#include "tools/mkvelostra/VostScreens.h"

namespace {

constexpr int kWidth = 1360;
constexpr int kHeight = 768;

class VostGamePackOnMesa : public race_test::RaceFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    race_test::RaceFixture::SetUp();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    ASSERT_TRUE(dir_.made());
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    started_ = true;
    pass_ = gametest::start2DOnMesa(kWidth, kHeight, "race screens test");
    ASSERT_NE(pass_, nullptr);
    pass_->createPacketList(4096);
    _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
    main_ = std::make_unique<_sSceneManager>();
    main_->initialize(10);
    ASSERT_TRUE(mkvelostra::writeVostScreens("data"));
    // The outline faces the display's words are drawn in, as the data tree links them.
    std::filesystem::create_directories("data/FONT/FiT_FONT");
    const char* const fonts[][2] = {
        {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", "data/FONT/FiT_FONT/ipagp.ttf"},
        {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "data/FONT/FiT_FONT/ipag.ttf"},
        {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "data/FONT/DroidSansFallbackFull.ttf"},
    };
    for (const auto& font : fonts) {
      std::error_code ec;
      std::filesystem::create_symlink(font[0], font[1], ec);
    }
    ASSERT_TRUE(services_.start(false));
    // The layer's frame steps come from the clock's timers.
    clock_ = std::make_unique<cTimer>();
    cVostEffectManager::create();
    cVostManager::initialize();
    cVostPackManager::initialize();
    layer_ = cVostManager::g_pVostManager;
    ASSERT_NE(layer_, nullptr);
    // The network status icon stands on every screen; these frames count the race pack's pixels.
    if (cVost2DCommunicate* icon = layer_->getCommIcon()) icon->bVisible = false;
  }
  void TearDown() override {
    if (started_) {
      cVostPackManager::destroy();
      cVostManager::destroy();
      cVostEffectManager::destroy();
      clock_.reset();
      services_.stop();
      if (main_ != nullptr) main_->terminate();
      main_.reset();
      gametest::stop2DOnMesa(pass_);
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
      race_test::RaceFixture::TearDown();
    }
  }

  // The race fixture holds the clock paused (game time by hand), where the layer takes no step:
  // here it runs, on from the game time the race stands at.
  static void runClock() {
    cTimer::_nFrameTime = 7000000;
    cTimer::_nPrev = cTimer::_nFrameTime;
    cTimer::_nBaseOffset = cTimer::_nFrameTime - cTimer::_nPauseTime;
    cTimer::_bIsPaused = false;
  }
  // A network battle of the two cars on the straight, its race pack made current and standing
  // (the blocks and the meter shown), the clock running.
  cVostGamePack& standingNetBattle() {
    makeRace(cGameSession::kSESSION_MODE_NET_BATTLE, race_test::straightCourse(), {&player_, &second_});
    runClock();
    cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_GAME);
    cVostGamePack& pack = *cVostPackManager::getGamePack();
    pack.initialize(5, false);
    pack.initRace(3);
    pack.onDrawStanding(false);
    return pack;
  }
  // A frame of the pack and the layer; the frame read back (y from the top, RGBA).
  std::vector<uint8_t> frame(cVostGamePack& pack) {
    cTimer::_nPrev = cTimer::_nFrameTime;
    cTimer::_nFrameTime += kFrame;
    pack.onTick();
    layer_->ServerPostExec();
    layer_->update();
    pass_->beginPacketList();
    _sPrimitive::reset();
    layer_->begin();
    layer_->draw();
    layer_->end();
    EXPECT_FALSE(_sPrimitive::bBufferOverflow);
    _sScene::execute();
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }
  // Lit pixels (any channel above 16) in the rectangle, y from the top.
  static int lit(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      const size_t row = static_cast<size_t>(kHeight - 1 - y) * kWidth;
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &rgba[(row + static_cast<size_t>(x)) * 4];
        n += p[0] > 16 || p[1] > 16 || p[2] > 16 ? 1 : 0;
      }
    }
    return n;
  }

  // A figure's glyph cells against the frame: a row of cells from the design point (left, top)
  // (x right, y up), each cell at its pen (-1: a place drawn blank). Counts the pixels where the
  // frame disagrees with the glyphs: white (every channel above 200) where a glyph texel of a
  // cell lies, dark (every channel below 40) where no cell has glyph or rim. The cells overlap
  // where the marks sit closer; a texel white in one cell is white.
  static int glyphMismatches(const std::vector<uint8_t>& rgba, float left, float top, const std::vector<int32_t>& cells,
                             const std::vector<float>& pens, int* glyphPixels) {
    using namespace mkvelostra;
    const float width = pens.back() + static_cast<float>(kRaceDigitWidth);
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(kRaceDigitHeight);
    // 0 clear, 1 rim, 2 glyph.
    std::vector<int> want(static_cast<size_t>(w * h), 0);
    for (size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] < 0) continue;
      for (int y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < kRaceDigitWidth; ++x) {
          const uint32_t texel = raceDigitTexel(static_cast<uint32_t>(cells[i]) * kRaceDigitWidth + x, static_cast<uint32_t>(y));
          const int v = texel == kRaceGlyphColour ? 2 : (texel != 0 ? 1 : 0);
          int& at = want[static_cast<size_t>(y * w + static_cast<int>(pens[i]) + static_cast<int>(x))];
          if (v > at) at = v;
        }
      }
    }
    const int x0 = static_cast<int>(left) + kWidth / 2;
    const int y0 = kHeight / 2 - static_cast<int>(top);
    int bad = 0;
    *glyphPixels = 0;
    for (int y = 0; y < h; ++y) {
      const size_t row = static_cast<size_t>(kHeight - 1 - (y0 + y)) * kWidth;
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &rgba[(row + static_cast<size_t>(x0 + x)) * 4];
        const int v = want[static_cast<size_t>(y * w + x)];
        const bool white = p[0] > 200 && p[1] > 200 && p[2] > 200;
        const bool dark = p[0] < 40 && p[1] < 40 && p[2] < 40;
        if (v == 2) ++*glyphPixels;
        if ((v == 2 && !white) || (v == 0 && !dark)) ++bad;
      }
    }
    return bad;
  }

  vantortest::TempDir dir_{"racescreens-mesa"};
  std::string cwd_;
  bool started_ = false;
  _sSceneManager* pass_ = nullptr;
  std::unique_ptr<_sSceneManager> main_;
  renderer_test::LoadingServices services_;
  std::unique_ptr<cTimer> clock_;
  cVostManager* layer_ = nullptr;
};

TEST_F(VostGamePackOnMesa, TheBlocksAndTheMeterDrawInTheCornersAndTheWinMessageOverThem) {
  cVostGamePack& pack = standingNetBattle();
  std::vector<uint8_t> f;
  for (int i = 0; i < 40; ++i) f = frame(pack);  // past the global fade from black
  // The corners with the figures' words beside the figures.
  const int left = lit(f, 0, 0, 460, 220);
  const int right = lit(f, 900, 0, kWidth, 360);
  const int meter = lit(f, 1020, 500, kWidth, kHeight);
  EXPECT_GT(left, 2000) << "the left block";
  EXPECT_GT(right, 2000) << "the right block";
  // The meter's dial with its needle, the speed, the gear and the gearbox's word, with their
  // words.
  EXPECT_GT(meter, 1000) << "the meter";
  EXPECT_EQ(lit(f, 0, 0, kWidth, kHeight), left + right + meter) << "nothing outside the corners";

  pack.onResult(cVostGamePack::kRESULT_WON, session_.pRace);
  for (int i = 0; i < 20; ++i) f = frame(pack);
  // The message's 480 x 120 panel above the middle, its sheet's clear strips aside.
  const int message = lit(f, 440, 264, 920, 384);
  EXPECT_GT(message, 480 * 120 * 8 / 10) << "the win message";
  EXPECT_EQ(lit(f, 0, 0, kWidth, kHeight), message) << "the blocks and the meter are hidden";
  cVostPackManager::resetCurrent();
  pack.destroy();
}

// A network battle's race time of 1'23"456 and a speed of 187: the left block's time row and the
// meter's speed show those glyphs of the race digit sheet, each at its pen, over a clear ground.
TEST_F(VostGamePackOnMesa, TheRaceTimeAndTheSpeedShowTheirDigitsLegiblyAtTheirPlaces) {
  using namespace mkvelostra;
  cVostGamePack& pack = standingNetBattle();
  pack.rightBlock.slRaceTime = 83456;
  pack.meter.slSpeed = 187;
  std::vector<uint8_t> f;
  for (int i = 0; i < 40; ++i) f = frame(pack);

  struct Case {
    const char* what;
    float left, top;
    std::vector<int32_t> cells;
    std::vector<float> pens;
  };
  std::vector<float> timePens;
  float pen = 0.0f;
  for (const velkwriter::CounterDigit& d : raceTimeDigits()) {
    pen += d.gap;
    timePens.push_back(pen);
    pen += static_cast<float>(kRaceDigitWidth);
  }
  const float w = static_cast<float>(kRaceDigitWidth);
  const float half = static_cast<float>(kRaceDigitHeight) / 2.0f;
  const std::vector<Case> cases = {
      // The sign place blank (a plus), 1, the minute mark, 23, the second mark, 456.
      {"the race time", kRaceLeftX, kRaceTimeY + half, {-1, 1, kRaceMinuteCell, 2, 3, kRaceSecondCell, 4, 5, 6}, timePens},
      {"the speed", kRaceSpeedX - 1.5f * w, kRaceSpeedY + half, {1, 8, 7}, {0.0f, w, 2.0f * w}},
  };
  for (const Case& c : cases) {
    int glyphs = 0;
    const int bad = glyphMismatches(f, c.left, c.top, c.cells, c.pens, &glyphs);
    EXPECT_GT(glyphs, 150 * static_cast<int>(c.cells.size() - 1) / 2) << c.what;
    EXPECT_LE(bad, glyphs / 100) << c.what << ": " << bad << " pixels differ from the glyphs of " << glyphs;
  }
  cVostPackManager::resetCurrent();
  pack.destroy();
}

int whiteIn(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1);

// The meter says which gearbox the car has in words, "AT" or "MT", under the gear's digit,
// drawn from the digit sheet's wide cells; and nothing stands over the dial (a strip of colour
// there told nothing).
TEST_F(VostGamePackOnMesa, TheMeterNamesTheGearboxInWords) {
  using namespace mkvelostra;
  cVostGamePack& pack = standingNetBattle();
  const float w = static_cast<float>(kRaceGearboxCellWidth);
  const float h = static_cast<float>(kRaceDigitHeight);
  const int x0 = static_cast<int>(kRaceGearboxX - w / 2.0f) + kWidth / 2;
  const int y0 = kHeight / 2 - static_cast<int>(kRaceGearboxY + h / 2.0f);
  for (const bool manual : {false, true}) {
    SCOPED_TRACE(manual ? "manual" : "automatic");
    pack.meter.bGearMode = manual;
    pack.meter.aucRestart[0] = 1;
    std::vector<uint8_t> f;
    for (int i = 0; i < 40; ++i) f = frame(pack);
    const uint32_t cell = static_cast<uint32_t>(manual ? kRaceManualCell : kRaceAutomaticCell);
    const uint32_t cellX = (cell % (kRaceDigitSheetWidth / kRaceGearboxCellWidth)) * kRaceGearboxCellWidth;
    const uint32_t cellY = (cell / (kRaceDigitSheetWidth / kRaceGearboxCellWidth)) * kRaceDigitHeight;
    int glyph = 0, bad = 0;
    for (int y = 0; y < static_cast<int>(h); ++y) {
      const size_t row = static_cast<size_t>(kHeight - 1 - (y0 + y)) * kWidth;
      for (int x = 0; x < static_cast<int>(w); ++x) {
        const uint32_t t = raceDigitTexel(cellX + static_cast<uint32_t>(x), cellY + static_cast<uint32_t>(y));
        const uint8_t* p = &f[(row + static_cast<size_t>(x0 + x)) * 4];
        const bool white = p[0] > 200 && p[1] > 200 && p[2] > 200;
        const bool dark = p[0] < 40 && p[1] < 40 && p[2] < 40;
        if (t == kRaceGlyphColour) ++glyph;
        if ((t == kRaceGlyphColour && !white) || (t == 0 && !dark)) ++bad;
      }
    }
    EXPECT_GT(glyph, 100) << "the word's letters";
    EXPECT_LE(bad, glyph / 100) << bad << " pixels differ from the word's " << glyph;
  }
  // Over the dial, up to the right block's reach, nothing is lit.
  const std::vector<uint8_t> f = frame(pack);
  const int dialTop = kHeight / 2 - static_cast<int>(kRaceDialY + kRaceDialRadius);
  EXPECT_GT(lit(f, 1020, dialTop, kWidth, dialTop + 4), 0) << "the dial's rim";
  EXPECT_EQ(lit(f, 1020, dialTop - 40, kWidth, dialTop - 2), 0);
  cVostPackManager::resetCurrent();
  pack.destroy();
}

// The meter's dial: its face drawn a texel to a pixel about the dial's middle, the ticks and the
// red zone at the scale's top end included; the needle inside the dial, pointing where the
// engine speed lies on the scale, so that it sweeps clockwise as the car accelerates.
TEST_F(VostGamePackOnMesa, TheMeterDrawsADialWhoseNeedleFollowsTheEngineSpeed) {
  using namespace mkvelostra;
  cVostGamePack& pack = standingNetBattle();
  constexpr float kPi = 3.14159265f;
  const int cx = kWidth / 2 + static_cast<int>(kRaceDialX);
  const int cy = kHeight / 2 - static_cast<int>(kRaceDialY);
  const int half = static_cast<int>(kRaceDialTexels / 2);
  const auto at = [](const std::vector<uint8_t>& f, int x, int y) { return &f[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4]; };
  const auto isNeedle = [](const uint8_t* p) { return p[0] > 200 && p[1] > 110 && p[1] < 210 && p[2] < 90; };
  const auto isRed = [](const uint8_t* p) { return p[0] > 180 && p[1] < 60 && p[2] < 60; };

  struct Case {
    float rpm;
  };
  const Case cases[] = {{1000.0f}, {5000.0f}, {9000.0f}, {3000.0f}};
  std::vector<std::pair<float, float>> tips;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    pack.meter.fTacho = c.rpm;
    std::vector<uint8_t> f;
    for (int i = 0; i < 40; ++i) f = frame(pack);  // 300 a frame: there from anywhere on the scale
    // The needle's pixels: inside the dial, their middle along the scale's direction for the
    // speed, well out from the hub.
    int n = 0, outside = 0;
    double sx = 0.0, sy = 0.0;
    for (int y = cy - half; y < cy + half; ++y) {
      for (int x = cx - half; x < std::min(kWidth, cx + half); ++x) {
        if (!isNeedle(at(f, x, y))) continue;
        const float dx = static_cast<float>(x - cx) + 0.5f, dy = static_cast<float>(cy - y) - 0.5f;
        ++n;
        sx += dx;
        sy += dy;
        if (std::hypot(dx, dy) > kRaceDialRadius) ++outside;
      }
    }
    ASSERT_GT(n, 250) << "the needle";
    EXPECT_EQ(outside, 0) << "the needle stays inside the dial";
    const float mx = static_cast<float>(sx / n), my = static_cast<float>(sy / n);
    EXPECT_GT(std::hypot(mx, my), 25.0f) << "the needle reaches out from the middle";
    float off = std::atan2(my, mx) * 180.0f / kPi - raceDialAngle(c.rpm);
    off = std::remainder(off, 360.0f);
    EXPECT_LE(std::fabs(off), 3.0f) << "the needle points at " << raceDialAngle(c.rpm) << " degrees";
    tips.emplace_back(mx, my);

    // The face where the needle does not reach: every pixel of the ticks' ring and the red zone
    // as its texel (the opaque ones exactly, the ground dark), a texel to a pixel.
    int bad = 0, red = 0, ticks = 0, wantRed = 0;
    for (uint32_t ty = 0; ty < kRaceDialTexels; ++ty) {
      for (uint32_t tx = 0; tx < kRaceDialTexels; ++tx) {
        const int x = cx - half + static_cast<int>(tx), y = cy - half + static_cast<int>(ty);
        if (x >= kWidth) continue;
        const float dx = static_cast<float>(tx) + 0.5f - half, dy = half - static_cast<float>(ty) - 0.5f;
        if (std::hypot(dx, dy) < kRaceNeedleReach + 2.0f) continue;
        // The open wedge at the dial's foot, where the speed and its unit stand.
        const float a = std::atan2(dy, dx) * 180.0f / kPi;
        const float wedgeEnd = raceDialAngle(kRaceDialTop), wedgeStart = raceDialAngle(0.0f) - 360.0f;
        if (a > wedgeStart + 2.0f && a < wedgeEnd - 2.0f) continue;
        const uint32_t texel = raceDialFaceTexel(tx, ty);
        const uint8_t* p = at(f, x, y);
        if (texel == kRaceDialRed) ++wantRed;
        if (isRed(p)) ++red;
        if ((texel >> 24) == 0xFF) {
          ticks += texel == 0xFFFFFFFFu ? 1 : 0;
          const int d = std::max({std::abs(p[0] - static_cast<int>((texel >> 16) & 0xFF)), std::abs(p[1] - static_cast<int>((texel >> 8) & 0xFF)),
                                  std::abs(p[2] - static_cast<int>(texel & 0xFF))});
          bad += d > 12 ? 1 : 0;
        } else if (texel != 0) {
          bad += p[0] < 40 && p[1] < 40 && p[2] < 40 ? 0 : 1;
        }
      }
    }
    EXPECT_GT(ticks, 400) << "the ticks";
    EXPECT_GT(wantRed, 700) << "the red zone's texels";
    EXPECT_EQ(red, wantRed) << "the red zone, and nothing else red on the ring";
    EXPECT_LE(bad, 20) << "pixels of the face unlike their texels";
  }
  // The needle swept clockwise from 1000 to 9000, and came back.
  EXPECT_GT(std::hypot(tips[2].first - tips[0].first, tips[2].second - tips[0].second), 60.0f);
  EXPECT_LT(tips[0].first, 0.0f);
  EXPECT_GT(tips[2].first, 0.0f);
  cVostPackManager::resetCurrent();
  pack.destroy();
}

// The gap to the rival at the top right is in metres: its unit stands right of its figure.
TEST_F(VostGamePackOnMesa, TheGapToTheRivalNamesItsUnit) {
  makeRace(cGameSession::kSESSION_MODE_STORY, race_test::straightCourse(), {&player_, &second_});
  runClock();
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_GAME);
  cVostGamePack& pack = *cVostPackManager::getGamePack();
  pack.initialize(3, false);
  pack.initRace(3);
  pack.onDrawStanding(false);
  std::vector<uint8_t> f;
  for (int i = 0; i < 40; ++i) f = frame(pack);
  // The gap's row: the right block's first, under the window's top edge.
  const int unitLeft = static_cast<int>(mkvelostra::kRaceGapRight) + kWidth / 2;
  const int white = whiteIn(f, unitLeft, 0, kWidth, 60);
  EXPECT_GT(white, 20) << "the unit's letter";
  EXPECT_LT(white, 200) << "one small letter, not a figure";
  cVostPackManager::resetCurrent();
  pack.destroy();
}

// Pixels of the frame where every channel is above 200 (the words' white ink), in the window
// rectangle [x0, x1) x [y0, y1), y from the top.
int whiteIn(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    const size_t row = static_cast<size_t>(kHeight - 1 - y) * kWidth;
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &rgba[(row + static_cast<size_t>(x)) * 4];
      n += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
    }
  }
  return n;
}

// The ink a word of the mode sheet shows: its letters' dots in the sheet's dot font, each dot
// kRaceModeDot texels each way, drawn a texel to a pixel.
int modeWordInk(const std::string& word) {
  int dots = 0;
  for (char c : word) {
    for (int32_t y = 0; y < 7; ++y) {
      for (int32_t x = 0; x < 5; ++x) dots += mkscenedb::dotFontInk(c, x, y) ? 1 : 0;
    }
  }
  return dots * static_cast<int>(mkvelostra::kRaceModeDot * mkvelostra::kRaceModeDot);
}

// The left block is captioned with its mode's name over its first row, from the block's left
// edge: the time attack's, the network battle's and the in-store battle's words there, and none
// in the story, whose block has no mode label.
TEST_F(VostGamePackOnMesa, TheModeLabelNamesTheModeOverTheLeftBlock) {
  struct Case {
    cGameSession::SESSION_MODE session;
    long mode;
    const char* word;
  };
  const Case cases[] = {{cGameSession::kSESSION_MODE_TIME_ATTACK, 4, "TIME ATTACK"},
                        {cGameSession::kSESSION_MODE_NET_BATTLE, 5, "NETWORK BATTLE"},
                        {cGameSession::kSESSION_MODE_STORE_BATTLE, 6, "STORE BATTLE"},
                        {cGameSession::kSESSION_MODE_STORY, 3, ""}};
  // The caption's cell: from the block's left edge, between the first row and the window's top.
  const int x0 = static_cast<int>(mkvelostra::kRaceLeftX) + kWidth / 2;
  const int y0 = kHeight / 2 - static_cast<int>(mkvelostra::kRaceModeLabelY + mkvelostra::kRaceModeCellHeight / 2.0f);
  const int x1 = x0 + static_cast<int>(mkvelostra::kRaceModeCellWidth);
  const int y1 = y0 + static_cast<int>(mkvelostra::kRaceModeCellHeight);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    makeRace(c.session, race_test::straightCourse(), {&player_, &second_});
    runClock();
    cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_GAME);
    cVostGamePack& pack = *cVostPackManager::getGamePack();
    pack.initialize(c.mode, false);
    pack.initRace(3);
    pack.onDrawStanding(false);
    std::vector<uint8_t> f;
    for (int i = 0; i < 40; ++i) f = frame(pack);
    const int want = modeWordInk(c.word);
    const int got = whiteIn(f, x0, std::max(0, y0), x1, y1);
    if (want == 0) {
      EXPECT_EQ(got, 0) << "no caption";
    } else {
      EXPECT_NEAR(got, want, want / 20) << c.word;
    }
    cVostPackManager::resetCurrent();
    pack.destroy();
    session_.destroyRace();
  }
}

// The figures of the info block and the meter: inside the window (x -680 to 680, y -384 to
// 384), off the road's band in the middle of the picture, and none over another that shows at the same time (the same trunk, a left block's trunk
// with a right block's, either with the meter).
TEST(RaceDisplayLayout, EveryFigureLiesInsideTheWindowAndNoneCoversAnotherShownWithIt) {
  const std::vector<mkvelostra::RaceFigure> figures = mkvelostra::raceDisplayFigures();
  ASSERT_GE(figures.size(), 40u);
  const auto side = [](const mkvelostra::RaceFigure& f) {
    if (f.table == "RAC000_meter_l") return 2;
    return f.trunk >= 3 && f.trunk <= 7 ? 1 : 0;
  };
  for (const mkvelostra::RaceFigure& f : figures) {
    SCOPED_TRACE(f.table + " trunk " + std::to_string(f.trunk) + " key " + std::to_string(f.key));
    EXPECT_GE(f.left, -680.0f);
    EXPECT_LE(f.right, 680.0f);
    EXPECT_GE(f.bottom, -384.0f);
    EXPECT_LE(f.top, 384.0f);
    EXPECT_GT(f.right - f.left, 0.0f);
    // The band the player watches the road in (rows 330 to 510) stays clear, but for the
    // time-attack event's long right block.
    if (f.trunk != 6 || side(f) != 1) {
      EXPECT_TRUE(f.bottom >= 54.0f || f.top <= -126.0f) << f.bottom << " to " << f.top;
    }
  }
  for (size_t i = 0; i < figures.size(); ++i) {
    for (size_t j = i + 1; j < figures.size(); ++j) {
      const mkvelostra::RaceFigure& a = figures[i];
      const mkvelostra::RaceFigure& b = figures[j];
      const bool together = (a.table == b.table && a.trunk == b.trunk) || side(a) != side(b);
      if (!together) continue;
      const bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
      EXPECT_TRUE(apart) << a.table << " " << a.trunk << "/" << a.key << " over " << b.table << " " << b.trunk << "/" << b.key;
    }
  }
}

// The digit sheet: each digit a glyph of its own, inside its cell with room for its rim, the
// blank cell clear.
TEST(RaceDisplayLayout, TheDigitSheetHoldsTenDistinctGlyphsWithinTheirCells) {
  using namespace mkvelostra;
  std::vector<std::vector<bool>> glyphs;
  for (int32_t cell = 0; cell <= kRaceSecondCell; ++cell) {
    std::vector<bool> texels;
    int on = 0;
    for (uint32_t y = 0; y < kRaceDigitHeight; ++y) {
      for (uint32_t x = 0; x < kRaceDigitWidth; ++x) {
        const uint32_t t = raceDigitTexel(static_cast<uint32_t>(cell) * kRaceDigitWidth + x, y);
        texels.push_back(t == kRaceGlyphColour);
        on += t == kRaceGlyphColour ? 1 : 0;
        const bool edge = x < 2 || y < 2 || x >= kRaceDigitWidth - 2 || y >= kRaceDigitHeight - 2;
        if (edge) {
          EXPECT_EQ(t, 0u) << "cell " << cell << " texel " << x << ", " << y;
        }
      }
    }
    if (cell == kRaceBlankCell) {
      EXPECT_EQ(on, 0);
    }
    if (cell < 10) {
      EXPECT_GE(on, 150) << "digit " << cell << " is too thin to read";
    }
    glyphs.push_back(texels);
  }
  for (int32_t a = 0; a < 10; ++a) {
    for (int32_t b = a + 1; b < 10; ++b) EXPECT_NE(glyphs[a], glyphs[b]) << a << " and " << b;
  }
}

}  // namespace
