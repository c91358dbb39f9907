// The screens' dialogs, packs, tips, loading screen, event graph and event result panel on the
// data tree's layouts.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "game/app/EventDistGraph.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/race_screens/VostEventGraphTexts.h"
#include "game/race_screens/VostEventResult.h"
#include "game/race_screens/VostEventResult_Graph.h"
#include "game/screens2d/VostAdvPack.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostLoadingScreen.h"
#include "game/screens2d/VostTips.h"
#include "game/tests/CorpusSeeds.h"
#include "game/playerdata/Player.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/tests/screens2d/VostLayerFixture.h"
#include "game/util/WallClock.h"
#include "game/vostmodules/velm_fit_draw2.h"
#include "kit2d/velk_data_instance.h"
#include "text/CodeUtils.h"
#include "tools/mkvelostra/VostScreens.h"

namespace vostlayer_test {
namespace {

using GraphType = cVostEventResult_Type::Type;

std::string ascii(const unsigned short* ucs2) {
  std::string s;
  if (ucs2 == nullptr) return "<none>";
  for (; *ucs2 != 0; ++ucs2) s += static_cast<char>(*ucs2 < 128 ? *ucs2 : '?');
  return s;
}

// Reads back the list switch recorded in the object's swap fields. The result is the second word
// when branch and first match the recorded pair, else -1, so -1 may mean a switch elsewhere as
// well as none. There is one set of fields, so read it right after the call under test.
int32_t lastList(const cVostObject& o, uint32_t branch, uint32_t first) {
  return o.ulSwapBranch == branch && o.ulSwapFirst == first ? static_cast<int32_t>(o.ulSwapSecond) : -1;
}

// ---- Pure tables ----

// Half-width units of each line of a folded text (a full-width glyph two).
std::vector<int32_t> lineUnits(const std::string& text) {
  // Starts with one line of zero units, so an empty text still reports a line, and a line feed at
  // the end adds another zero entry. The hint test relies on this: its check for more than zero
  // units is what catches an empty line.
  std::vector<int32_t> lines(1, 0);
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      lines.push_back(0);
      ++i;
      continue;
    }
    // The lead byte alone gives the length of the UTF-8 sequence, and the continuation bytes are
    // read without a check, so the text has to be well-formed UTF-8.
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte. For the three bytes E3 81 82, n is 3 and
    // the mask is 0x0F, which leaves 3; the loop then shifts in 01 and 02 six bits at a time and
    // gives 0x3042.
    uint32_t u = n == 1 ? c : c & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) u = (u << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    // Code points below 0x1100 and the half-width kana from 0xFF61 to 0xFF9F take one unit, the
    // rest two; 0x3042 above therefore counts two. The condition groups as (a or b) ? 1 : 2, and
    // its result is what gets added.
    lines.back() += u < 0x1100 || (u >= 0xFF61 && u <= 0xFF9F) ? 1 : 2;
    i += n;
  }
  return lines;
}

// Undoes a fold by dropping the line feeds. Comparing the result with the source text proves that
// folding only inserts line feeds: a fold that swallowed the space at the break would fail the
// comparison.
std::string unfolded(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

// A hint is folded where it would pass its panel: after the last comma or full stop of the line
// when that leaves the line at least half full, else before the glyph that would not fit; a
// closing mark stays on the line before; a text that fits is left as it is.
TEST(VostTipsFolding, LinesBreakAfterAMarkOrBeforeTheGlyphThatWouldNotFit) {
  struct Case {
    const char* text;
    int32_t units;
    const char* folded;
  };
  // The widths are chosen to sit on the edge. "aaaa bbbb " is exactly 10 units, so the break after
  // the second space still fits. In "ab cdefghij" the space ends at 3 units, under half of 8, so
  // the line is filled to 8 instead. "あいうえ。" comes to 10 units on a line of 8, because the full
  // stop may not start the next line.
  const Case cases[] = {
      {"abc def", 20, "abc def"},
      {"", 10, ""},
      {"aaaa bbbb cccc", 10, "aaaa bbbb \ncccc"},        // after the last space that leaves it half full
      {"aaaaaaaaaaaa", 5, "aaaaa\naaaaa\naa"},            // no mark: before the glyph that does not fit
      {"ab cdefghij", 8, "ab cdefg\nhij"},                 // the space would leave the line under half full
      {"あいう、えおかき", 8, "あいう、\nえおかき"},        // after the comma
      {"あいうえ。かき", 8, "あいうえ。\nかき"},            // the full stop hangs past the width
      {"あいうえっかき", 8, "あいうえっ\nかき"},            // a small kana never starts a line
      {"あいうえーかき", 8, "あいうえー\nかき"},            // nor a prolonged sound
      {"ｱｲｳｴｵｶｷｸ", 8, "ｱｲｳｴｵｶｷｸ"},                          // half-width kana take one unit
  };
  for (const Case& c : cases) EXPECT_EQ(cVostTips::wrapLines(c.text, c.units), c.folded) << c.text;
  // A null text gives an empty string, and the width may be left out; the hint tests below fold
  // with that default width.
  EXPECT_EQ(cVostTips::wrapLines(nullptr), "");
}

// Every hint of both tables, in both languages, folds into at most two lines, none wider than
// the panel's line and none empty, and loses no glyph.
TEST(VostTipsFolding, EveryHintFoldsIntoTwoLinesOfThePanel) {
  // Both tables hold the same kind of language pair, so pooling pointers to the pairs lets one
  // loop put the card hints and the driving hints through the same checks.
  std::vector<const sMsgOne*> pairs;
  for (int32_t i = 0; i < cVostTips::kCardTips; ++i) pairs.push_back(&g_tips_cardUTF8[i].pair);
  for (int32_t i = 0; i < cVostTips::kLoadTips; ++i) pairs.push_back(&g_tips_loadUTF8[i].pair);
  int32_t folded = 0;
  for (const sMsgOne* pair : pairs) {
    for (const char* text : {pair->japanese, pair->chinese}) {
      const std::string out = cVostTips::wrapLines(text);
      EXPECT_EQ(unfolded(out), text);
      const std::vector<int32_t> lines = lineUnits(out);
      EXPECT_LE(lines.size(), 2u) << text;
      for (int32_t units : lines) {
        // The extra two units are the width of one full-width glyph, the most that a single
        // hanging mark can add to a line that is already full.
        EXPECT_LE(units, cVostTips::kLineUnits + 2) << text;  // a closing mark may hang
        EXPECT_GT(units, 0) << text;
      }
      folded += lines.size() > 1 ? 1 : 0;
    }
  }
  // Guards the loop against passing for nothing: if the panel's line were wide enough for the
  // longest hint, no text would fold and the limits above would hold without testing any break.
  EXPECT_GT(folded, 0) << "the long hints are folded";
}

// The two shifting hints read as written: the first names the meter's needle nearing its red
// zone (which the race display's dial shows), the second the sluggish pull. Every driving hint
// ends in one ASCII space, and the Shift-JIS table holds each Japanese hint as the UTF-8 one does.
TEST(VostTipsWords, TheShiftingHintsReadAsWrittenAndTheShiftJisTableMatches) {
  // The row number and the label are checked together, so this pins the order of the table as well
  // as its wording. Moving a hint to another row fails here even if its text is untouched.
  struct Telling {
    int32_t row;
    const char* label;
    const char* japanese;
    const char* chinese;
  };
  const Telling telling[] = {
      {0, "TIPS_RAC_001", "マニュアル車の場合、加速中にタコメーターの針がレッドゾーン付近になったら、シフトアップをしましょう。 ",
       "手动档的车辆，在加速过程中转速表的指针接近红色区域时，即可升档。 "},
      {1, "TIPS_RAC_002", "マニュアル車の場合、加速が鈍いと感じたら、シフトダウンをしてみましょう。 ",
       "手动档的车辆，当感到车辆加速迟缓时，可降一档试试看。 "},
  };
  for (const Telling& t : telling) {
    EXPECT_STREQ(g_tips_loadUTF8[t.row].label, t.label);
    EXPECT_STREQ(g_tips_loadUTF8[t.row].pair.japanese, t.japanese) << t.label;
    EXPECT_STREQ(g_tips_loadUTF8[t.row].pair.chinese, t.chinese) << t.label;
  }
  for (int32_t i = 0; i < cVostTips::kLoadTips; ++i) {
    const sMsgOne& pair = g_tips_loadUTF8[i].pair;
    // The Shift-JIS text can go through the same byte checks as the UTF-8 ones, because 0x20 never
    // occurs as the second byte of a two-byte Shift-JIS character. A final 0x20 is therefore a
    // real space in either encoding.
    for (const char* text : {pair.japanese, pair.chinese, g_tips_load_j[i].japaneseSJIS}) {
      const size_t n = std::strlen(text);
      // Has to stop the test rather than merely record a failure: the next two checks read the
      // last byte and the one before it, and with a shorter text those indexes would wrap around.
      ASSERT_GE(n, 2u) << g_tips_loadUTF8[i].label;
      EXPECT_EQ(text[n - 1], ' ') << g_tips_loadUTF8[i].label << ": ends in a space";
      EXPECT_NE(text[n - 2], ' ') << g_tips_loadUTF8[i].label << ": one space";
    }
    // Both buffers start zeroed and the limits passed below leave the last unit alone, so the
    // texts stay terminated for the comparison. The first call is given 255, a count of units; the
    // second 510, the buffer's size in bytes less one unit.
    unsigned short fromSjis[256] = {};
    unsigned short fromUtf8[256] = {};
    const int n = dastel::CodeUtils::convertStrSJIStoUCS2(fromSjis, g_tips_load_j[i].japaneseSJIS, 255);
    const int m = dastel::CodeUtils::decodeStrUTF8toUCS2(fromUtf8, pair.japanese, static_cast<int>(std::strlen(pair.japanese)),
                                                        sizeof fromUtf8 - sizeof fromUtf8[0]);
    EXPECT_GT(n, 0);
    EXPECT_STREQ(g_tips_load_j[i].label, g_tips_loadUTF8[i].label);
    // The two encodings are compared as UCS-2, the form both can be converted to. The strings are
    // built up to the first zero unit, so the zeroed rest of the buffers plays no part.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(fromSjis)), std::u16string(reinterpret_cast<const char16_t*>(fromUtf8)))
        << g_tips_loadUTF8[i].label << " (" << n << ", " << m << " units)";
  }
}

TEST(VostEventGraph, BottomTimesAndOutOfRangeWords) {
  struct Case {
    uint32_t course, direction, weather;
    int32_t want;
  };
  // The last three rows each put one field just past its range: course 8, direction 2 and weather
  // 2. They must give 0, not the time of some neighbouring entry.
  const Case cases[] = {{1, 1, 1, 226000}, {0, 0, 0, 237000}, {7, 1, 1, 254000}, {4, 0, 1, 230000},
                        {8, 0, 0, 0},      {0, 2, 0, 0},      {0, 0, 2, 0}};
  for (const Case& c : cases) {
    // The key carries the course in its low bits, the weather from bit 24 and the direction from
    // bit 28. Course 7 with direction 1 and weather 1 makes 0x11000007.
    EXPECT_EQ(cVostEventResult_Graph::getBottomTime(c.course | (c.weather << 24) | (c.direction << 28)), c.want)
        << c.course << "/" << c.direction << "/" << c.weather;
  }
  // Scores and times are judged in opposite directions: a time is refused when it is slower than
  // the bottom, 300000 against 250000, while a score is refused when it is too low. A score of 1
  // is refused although the bottom passed is 0, so being above that argument is not enough.
  EXPECT_TRUE(cVostEventResult_Graph::isErrorValue(GraphType::kSCORE, 1, 0));
  EXPECT_FALSE(cVostEventResult_Graph::isErrorValue(GraphType::kSCORE, 2000, 1500));
  EXPECT_TRUE(cVostEventResult_Graph::isErrorValue(GraphType::kTIME, 300000, 250000));
  EXPECT_FALSE(cVostEventResult_Graph::isErrorValue(GraphType::kTIME, 200000, 250000));
  EXPECT_TRUE(cVostEventResult_Graph::isErrorValue(GraphType::kNONE, 5, 0));
}

TEST(VostEventGraph, BarHeightsAndTheFillOverTheTemplate) {
  // The height is 97 rows for a value of 16, cut to a whole number and held within 0 to 97: 8
  // gives 48.5 and so 48, and 17 stays at 97. NaN needs its own answer, since converting it to an
  // integer is undefined in C++.
  EXPECT_EQ(vostGraphBarHeight(-1.0f), 0);
  EXPECT_EQ(vostGraphBarHeight(0.0f), 0);
  EXPECT_EQ(vostGraphBarHeight(16.0f), 97);
  EXPECT_EQ(vostGraphBarHeight(17.0f), 97);
  EXPECT_EQ(vostGraphBarHeight(std::nanf("")), 0);
  EXPECT_EQ(vostGraphBarHeight(8.0f), 48);

  cEventDistGraph graph;
  const uint8_t packed[8] = {0xFF, 0xFF, 0x88, 0x88, 0x00, 0x00, 0xF0, 0x0F};
  graph.setPacked(packed);
  graph.calcGraph();
  const uint32_t w = 1024, h = 128;
  std::vector<uint8_t> tmpl(static_cast<size_t>(w) * h * 4);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t p = mkvelostra::graphTemplatePixel(x, y);
      // The pixel word is stored low byte first, so byte 3, the one read as alpha below, is its
      // highest byte. The fuzz seeds at the end of the file write their template in the same byte
      // order.
      for (int b = 0; b < 4; ++b) tmpl[(y * w + x) * 4 + b] = static_cast<uint8_t>(p >> (8 * b));
    }
  }
  // The fill value 0x5A marks pixels that were never written. Cleared pixels get 0xFF in their
  // first byte, so an untouched pixel cannot be mistaken for one that was written and cleared.
  std::vector<uint8_t> pixels(tmpl.size(), 0x5A);
  ASSERT_TRUE(vostFillGraphBars(tmpl.data(), tmpl.size(), pixels.data(), pixels.size(), w, h, graph.data));
  for (uint32_t x : {0u, 100u, 500u, 999u}) {
    // Column x shows the distribution at 1 + 0.016x, so the 1000 columns run from 1 up to 16.984:
    // column 100 reads 2.6 and column 500 reads 9. The expected height comes from the same helper,
    // so this loop checks where the pixels go, and the cases above check the height itself.
    const int32_t bar = vostGraphBarHeight(graph.data.interpolate(1.0f + 0.016f * static_cast<float>(x)));
    for (uint32_t y = 0; y < h; ++y) {
      const uint8_t* px = &pixels[(y * w + x) * 4];
      const uint8_t* t = &tmpl[(y * w + x) * 4];
      if (y < 30) {
        EXPECT_EQ(px[0], 0x5A) << "rows above 30 are not written";
      } else if (static_cast<int32_t>(y) < static_cast<int32_t>(h) - bar) {
        EXPECT_EQ(px[3], 0) << x << "," << y;
        EXPECT_EQ(px[0], 0xFF);
      } else {
        EXPECT_EQ(px[0], t[0]) << x << "," << y;
        EXPECT_EQ(px[1], t[1]);
        EXPECT_EQ(px[2], t[2]);
        EXPECT_EQ(px[3], 0xFF);
      }
    }
  }
  EXPECT_EQ(pixels[(64 * w + 1000) * 4], 0x5A) << "columns from 1000 on are not written";

  // A template shorter than the picture, or a picture buffer shorter than its size: nothing.
  EXPECT_FALSE(vostFillGraphBars(tmpl.data(), tmpl.size() - 1, pixels.data(), pixels.size(), w, h, graph.data));
  // Four bytes are one pixel, the smallest amount by which a picture can fall short.
  EXPECT_FALSE(vostFillGraphBars(tmpl.data(), tmpl.size(), pixels.data(), pixels.size() - 4, w, h, graph.data));
  // A 900-wide picture: its own rows only (the buffer is exactly its size).
  std::vector<uint8_t> narrow(static_cast<size_t>(900) * h * 4, 0);
  // A picture narrower than the 1000 graph columns must end the column loop at its own width.
  // Otherwise columns 900 to 999 would spill into the following row and, on the last row, past the
  // end of the buffer.
  EXPECT_TRUE(vostFillGraphBars(tmpl.data(), tmpl.size(), narrow.data(), narrow.size(), 900, h, graph.data));
}

TEST(VostEventResult, DifferenceAndPointChangeTexts) {
  // The difference is in thousandths of a second: -1234 prints as 0'01"234 and 61000 as 1'01"000.
  // The sign is a full-width Shift-JIS character of two bytes, 0x81 followed by '{' for plus, '|'
  // for minus or '}' for plus-minus, and the number after it is printed without a sign of its own.
  char buf[128];
  cVostEventResult::formatDiff(buf, sizeof buf, -1234, true, false);
  EXPECT_STREQ(buf, "\x81|0'01\"234$c[00000000]$p[1]0$p$c") << "faster: the minus";
  cVostEventResult::formatDiff(buf, sizeof buf, 0, true, false);
  EXPECT_STREQ(buf, "\x81}0'00\"000$c[00000000]$p[1]0$p$c");
  cVostEventResult::formatDiff(buf, sizeof buf, 61000, true, false);
  EXPECT_STREQ(buf, "\x81{1'01\"000$c[00000000]$p[1]0$p$c");
  // The last flag replaces sign and digits with a full-width space and dashes, whatever the
  // difference is; the 5 must not show through.
  cVostEventResult::formatDiff(buf, sizeof buf, 5, true, true);
  EXPECT_STREQ(buf, "\x81@$x[19]-$x'$x[19]--$x\"$x[19]---$x$c[00000000]$p[1]0$p$c");
  // With the display flag off the text has to be written as empty, not just skipped, because the
  // buffer still holds the dashes of the call before.
  cVostEventResult::formatDiff(buf, sizeof buf, 5, false, false);
  EXPECT_STREQ(buf, "");
  cVostEventResult::formatPointChange(buf, sizeof buf, 0);
  EXPECT_STREQ(buf, "\x81}0");
  // Point changes use the same three signs and group the digits by thousands: 1234 becomes plus
  // 1,234, and -56 becomes the minus followed by 56.
  cVostEventResult::formatPointChange(buf, sizeof buf, 1234);
  EXPECT_STREQ(buf, "\x81{1,234");
  cVostEventResult::formatPointChange(buf, sizeof buf, -56);
  EXPECT_STREQ(buf, "\x81|56");
}

TEST(VostLoading, EventValuesAndPackedDates) {
  int32_t y, m, d;
  // The day sits in bits 0 to 4, the month in bits 5 to 8 and the year since 2000 from bit 9.
  // Month and day are clamped, not offset: month 0 reads as 1 and month 15 as 12, while day 0
  // reads as 1 and day 31 stays 31.
  cVostLoadingScreen::unpackDate(static_cast<uint16_t>((9 << 9) | (0 << 5) | 0), y, m, d);
  EXPECT_EQ(y, 2009);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(d, 1);
  cVostLoadingScreen::unpackDate(static_cast<uint16_t>((10 << 9) | (15 << 5) | 31), y, m, d);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(d, 31);
  // Scale and category are derived from combinations of flag bits, and the combination wins over
  // the single bit: 0x09, bits 0 and 3, is category 3, while bit 0 alone is category 2.
  EXPECT_EQ(cVostLoadingScreen::eventScale(0x10), 1);
  EXPECT_EQ(cVostLoadingScreen::eventScale(0x05), 1);
  EXPECT_EQ(cVostLoadingScreen::eventScale(0x20), 2);
  EXPECT_EQ(cVostLoadingScreen::eventScale(0x00), 3);
  EXPECT_EQ(cVostLoadingScreen::eventCategory(0x02), 1);
  EXPECT_EQ(cVostLoadingScreen::eventCategory(0x09), 3);
  EXPECT_EQ(cVostLoadingScreen::eventCategory(0x01), 2);
  EXPECT_EQ(cVostLoadingScreen::eventCategory(0x00), 0);
  // One event record is reused, so the order of the steps matters: flags and regulation carry over
  // from one check to the next unless they are set again.
  cEventInfo info;
  info.usFlags = 0x09;
  EXPECT_EQ(cVostLoadingScreen::eventPicture(info), 19);
  info.usFlags = 0;
  info.ullRegulation = 0xFF;
  EXPECT_EQ(cVostLoadingScreen::eventPicture(info), 20) << "every course";
  // The shift has to be done on a 64-bit value, as bit 61 lies outside an int.
  info.ullRegulation = 1ull << 61;
  info.usFlags = 0x02;
  EXPECT_EQ(cVostLoadingScreen::eventPicture(info), 2);
  // With no course named in the regulation word, the course is taken from the graph base instead.
  info.ullRegulation = 0;
  info.ulGraphBase = 5;  // the course whose 2D number is 7
  info.usFlags = 0x01;
  EXPECT_EQ(cVostLoadingScreen::eventPicture(info), 16);
}

// ---- On the layer ----

class VostScreens : public VostLayerFixture {
protected:
  // Pins the static timer fields after the base set-up, since a pause or an offset left behind by
  // another test of the same process would shift the fades. From here on time moves only when a
  // test writes the frame time, which is how the dialog tests hit an exact tick.
  void SetUp() override {
    VostLayerFixture::SetUp();
    cTimer::_bIsPaused = false;
    cTimer::_nBaseOffset = 0;
    cTimer::_nFrameTime = 1000;
    cTimer::_nPrev = 1000;
  }
};
using VostDialogs = VostScreens;
using VostLoadingScreen = VostScreens;
using VostPacks = VostScreens;
using VostEventResultPanel = VostScreens;

TEST_F(VostDialogs, ErrorDialogCodeLinesAndEnd) {
  cVostErrorDialog* d = cVostErrorDialog::createErrorDialog();
  EXPECT_FALSE(d->getEffect()->bVisible);
  const sErrorMsg msg{"READ ERROR", {"HEAD", "l1", nullptr, nullptr, nullptr, "l5"}, {"CH", "c1", "", "", "", ""}};
  // Codes are padded to three digits, 7 becoming 007. Zero and negative codes count as no code and
  // show a single space.
  const std::pair<int32_t, const char*> cases[] = {
      {401, "ERROR CODE : 401"}, {7, "ERROR CODE : 007"}, {0, " "}, {-1, " "}};
  for (const auto& [code, want] : cases) {
    d->set(code, msg);
    d->start();
    EXPECT_EQ(ascii(d->getEffect()->getFitText2(1)), want) << code;
  }
  EXPECT_EQ(ascii(d->getEffect()->getFitText2(0)), "HEAD");
  EXPECT_EQ(ascii(d->getEffect()->getFitTextArray2(2, 4)), "l5");
  EXPECT_FALSE(d->isFadingOut());
  cTimer::_nFrameTime = 2000;
  d->stop();
  EXPECT_TRUE(d->isFadingOut());
  // The fade lasts 500 ticks from the stop at 2000, and the end is reported only once more than
  // that has passed: 2500 is still fading and 2501 is over.
  cTimer::_nFrameTime = 2500;
  EXPECT_FALSE(d->isEnd());
  cTimer::_nFrameTime = 2501;
  EXPECT_TRUE(d->isEnd());
  cVostErrorDialog::disposeErrorDialog(d);
  // Disposing of a null dialog is allowed, so a caller need not check first.
  cVostErrorDialog::disposeErrorDialog(nullptr);
}

TEST_F(VostDialogs, CardDialogSelectionsAndClosing) {
  cVostCardDialog* d = cVostCardDialog::createCardDialog();
  const char* texts[6] = {"HEAD", "a", "b", nullptr, nullptr, nullptr};
  d->set(texts);
  struct Case {
    bool flag;
    int32_t kind;
    int32_t open;
    int32_t close;
  };
  const Case cases[] = {{false, 0, 1, 10}, {true, 0, 0, 9}, {false, 1, 0, 10}, {true, 2, 0, 9}};
  // The texts are set once before the loop, yet the heading is expected again after every start
  // although stop empties it. The dialog therefore has to keep what it was given and write it to
  // the effect on each start.
  for (const Case& c : cases) {
    cTimer::_nFrameTime = 3000;
    // The return value is the tick at which the opening is done, the frame time of 3000 plus 500.
    // The last argument, 4, comes back as the pattern in list 3.
    EXPECT_EQ(d->start(c.flag, c.kind, 4), 3500);
    EXPECT_EQ(d->getEffect()->slTrunkNo, card_dialog[c.kind].branch);
    // The flag alone decides the closing list, 9 with it and 10 without. The opening list is 1
    // only for kind 0 without the flag, and 0 in the other three cases.
    EXPECT_EQ(lastList(*d->getEffect(), 0, 0), c.open) << c.flag << "/" << c.kind;
    EXPECT_EQ(d->getEffect()->getPatternListDraw2(3, 0), 4);
    EXPECT_EQ(ascii(d->getEffect()->getFitText2(1)), "HEAD");
    d->stop();
    EXPECT_EQ(lastList(*d->getEffect(), 0, 0), c.close);
    EXPECT_EQ(ascii(d->getEffect()->getFitText2(1)), "") << "the heading emptied";
    EXPECT_EQ(ascii(d->getEffect()->getFitTextArray2(2, 0)), "");
  }
  cVostCardDialog::disposeCardDialog(d);

  cVostCoinDialog coin;
  // Initializing creates the effect but leaves it hidden.
  cVostEffect* e = coin.initialize();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->bInitialized);
  EXPECT_FALSE(e->bVisible);
}

TEST_F(VostLoadingScreen, TipsInTimeAttackNeverTheLastTwo) {
  auto session = std::make_unique<cGameSession>();
  session->ulModeWord = cGameSession::kSESSION_MODE_TIME_ATTACK;
  // A fixed seed makes the draws repeatable, so the counts below cannot vary from run to run. With
  // 400 draws over at most 20 hints, a hint that never turns up is one the tips exclude.
  _sRandom::initRandMT(94);
  std::set<int32_t> seen;
  cVostTips tips;
  tips.initialize(1);
  for (int i = 0; i < 400; ++i) {
    tips.setRandomMessage();
    seen.insert(tips.slTip);
    EXPECT_STRNE(tips.pLabel, g_tips_load_j[18].label);
    EXPECT_STRNE(tips.pLabel, g_tips_load_j[19].label);
  }
  EXPECT_EQ(seen.size(), 18u);
  // The tips object is not initialized again, so the mode must be looked up at every draw. The two
  // rows held back in time attack then bring the count from 18 to 20.
  session->ulModeWord = cGameSession::kSESSION_MODE_STORY;
  seen.clear();
  for (int i = 0; i < 400; ++i) {
    tips.setRandomMessage();
    seen.insert(tips.slTip);
  }
  EXPECT_EQ(seen.size(), 20u);
  EXPECT_NE(ascii(tips.getEffect()->getFitTextArray2(1, 0)), "<none>");

  cVostTips none;
  // Kind 5 makes no effect, and stop and restart have to cope with having none.
  none.initialize(5);
  EXPECT_EQ(none.getEffect(), nullptr);
  none.stop();
  none.restart();
}

// The hint shown is the folded one: the longest driving hint reaches the panel as two lines,
// every glyph of it kept.
TEST_F(VostLoadingScreen, TheShownHintIsFoldedIntoThePanelsLines) {
  // Length is measured in bytes, and of two equally long hints the lower row wins.
  int32_t longest = 0;
  for (int32_t i = 1; i < cVostTips::kLoadTips; ++i) {
    if (std::strlen(g_tips_loadUTF8[i].pair.japanese) > std::strlen(g_tips_loadUTF8[longest].pair.japanese)) longest = i;
  }
  _sRandom::initRandMT(11);
  cVostTips tips;
  tips.initialize(1);
  // The hint cannot be chosen directly, so it is drawn until it turns up. The limit keeps a hint
  // that is never drawn from hanging the test; the check after the loop reports that case.
  for (int i = 0; i < 2000 && tips.slTip != longest; ++i) tips.setRandomMessage();
  ASSERT_EQ(tips.slTip, longest);
  const unsigned short* shown = tips.getEffect()->getFitTextArray2(cVostTips::kTextKey, 0);
  ASSERT_NE(shown, nullptr);
  int32_t breaks = 0, glyphs = 0;
  // The conditional picks which of the two counters is incremented, so line feeds are counted
  // apart from the hint's own glyphs.
  for (const unsigned short* u = shown; *u != 0; ++u) (*u == '\n' ? breaks : glyphs) += 1;
  const std::vector<int32_t> lines = lineUnits(g_tips_loadUTF8[longest].pair.japanese);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_GT(lines[0], cVostTips::kLineUnits) << "the hint is longer than a line";
  EXPECT_EQ(breaks, 1) << "shown on two lines";
  int32_t expected = 0;
  // Counts the bytes that are not UTF-8 continuation bytes, one for each character. That equals
  // the number of UCS-2 units shown as long as no hint uses a character above 0xFFFF.
  for (const char* c = g_tips_loadUTF8[longest].pair.japanese; *c != 0; ++c) expected += (*c & 0xC0) != 0x80 ? 1 : 0;
  EXPECT_EQ(glyphs, expected) << "no glyph lost";
}

// The tips go by the player's races played: 49 shows them, 50 and more (the largest count the
// record can hold included) do not; the no-tips flag wins over a count that would show them.
TEST_F(VostLoadingScreen, TipsShowBelowFiftyRacesPlayed) {
  auto session = std::make_unique<cGameSession>();
  session->pPlayer = new cPlayer();  // the session deletes it
  cPlayerData& player = session->pPlayer->playerData;
  struct Case {
    uint32_t races;
    bool noTips;
    bool shown;
  };
  // 49 and 50 are the two sides of the limit. 0xFFFFFFFF is there because it would turn into -1 as
  // a signed number and so pass for a new player with fewer than 50 races.
  const Case cases[] = {{0, false, true},   {49, false, true},         {50, false, false},
                        {51, false, false}, {0xFFFFFFFFu, false, false}, {49, true, false}};
  for (const Case& c : cases) {
    player.totalRace = c.races;
    manager_->startLoadingScreen(cVostManager::kLOADING_SCREEN_NORMAL, c.noTips);
    EXPECT_EQ(manager_->getLoadingScreen()->getTips() != nullptr, c.shown) << c.races << " races, no tips " << c.noTips;
    manager_->stopLoadingScreen();
  }
  player.totalRace = 0xFFFFFFFFu;
  // The count saturates instead of wrapping, and that is what keeps the largest case above on the
  // side without tips.
  EXPECT_EQ(player.getTipsCount(), INT32_MAX) << "a count past the signed range reads as the largest";
}

TEST_F(VostLoadingScreen, FifteenLoadingsWithoutARepeatAndTheTuneShop) {
  _sRandom::initRandMT(7);
  std::vector<std::string> shown;
  for (int i = 0; i < 15; ++i) {
    manager_->startLoadingScreen(cVostManager::kLOADING_SCREEN_NORMAL, true);
    ASSERT_TRUE(manager_->isLoadingScreen());
    // The path is copied into a string at once because the screen is stopped before the paths are
    // compared.
    shown.push_back(manager_->getLoadingScreen()->getPicturePath());
    frame();
    manager_->stopLoadingScreen();
  }
  // Only neighbours are compared: a picture may come back later in the run, but not on the very
  // next loading.
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]);
  EXPECT_NE(shown[0].find("Resource/RAC000/RAC005_loadingscreen"), std::string::npos) << shown[0];
  EXPECT_FALSE(manager_->isLoadingScreen());

  // No session exists in this test, so there is no race count to go by, and the tips are shown by
  // default.
  manager_->startLoadingScreen(cVostManager::kLOADING_SCREEN_NORMAL, false);
  EXPECT_NE(manager_->getLoadingScreen()->getTips(), nullptr) << "no player: tips shown";
  // Started without stopping the normal loading first, so the new screen has to take over from the
  // running one. The tune shop has its own dialog and shows no tips even though they were not
  // turned off.
  manager_->startLoadingScreen(cVostManager::kLOADING_SCREEN_TUNE_SHOP, false);
  cVostLoadingScreen* l = manager_->getLoadingScreen();
  EXPECT_NE(std::string(l->getPicturePath()).find("loadingscreen00"), std::string::npos);
  ASSERT_NE(l->getDialog(), nullptr);
  EXPECT_EQ(l->getTips(), nullptr);
  // Outside any event the event start is a normal loading.
  manager_->startLoadingScreen(cVostManager::kLOADING_SCREEN_EVENT, false);
  EXPECT_EQ(manager_->getLoadingScreenType(), cVostManager::kLOADING_SCREEN_NORMAL);
  EXPECT_NE(l->getPicture(), nullptr);
  manager_->stopLoadingScreen();
}

TEST_F(VostLoadingScreen, AMissingPictureLeavesTheAuthoredOne) {
  // With the pictures gone from the data tree the load fails, but the screen must still have an
  // initialized picture object and get through a frame with it.
  std::filesystem::remove_all("data/VELOSTRA/Resource/RAC000");
  manager_->startLoadingScreen(cVostManager::kLOADING_SCREEN_NORMAL, true);
  cVostLoadingScreen* l = manager_->getLoadingScreen();
  ASSERT_NE(l->getPicture(), nullptr);
  EXPECT_TRUE(l->getPicture()->bInitialized);
  frame();
  manager_->stopLoadingScreen();
}

uint32_t g_eventNow = 0;
// The clock source is a function with no state of its own, so the time it reports is kept in the
// global beside it, where the test can set it.
uint32_t eventClock() { return g_eventNow; }

// Which event panel an event loading shows: the current event's rules for a player entered in
// it who has not played it and can still enter, the standing for one who has played, the next
// event's announcement between events; a normal loading when the player has no entry, when
// the current event is closed for good, when there is no event, or when the player's block
// lies past the event's blocks.
TEST_F(VostLoadingScreen, EventPanelChoiceTable) {
  event_fakes::FakeNetworkStatus network;
  event_fakes::Install<iNetworkStatus> installNetwork(&network);
  g_eventNow = 1262271600u;  // a fixed wall-clock time
  cWallClock::setSource(eventClock);
  const std::time_t now = g_eventNow;
  std::tm local{};
  localtime_r(&now, &local);
  // Packs the date in the layout that the loading screen unpacks: 1 January 2009 would be 1 + 32 +
  // 4608 = 4641. The month from tm counts from 0 and the year from 1900, hence the corrections.
  // Using local time keeps the test independent of the machine's time zone, provided the code
  // under test reads local time too.
  const auto today = static_cast<uint16_t>(local.tm_mday | (local.tm_mon + 1) << 5 | (local.tm_year + 1900 - 2000) << 9);
  cEventManager events;
  cEventManager::_pInstance = &events;
  auto session = std::make_unique<cGameSession>();
  session->pPlayer = new cPlayer();  // the session deletes it
  cEventProgress* progress = session->pPlayer->playerData.getEventProgress();
  ASSERT_NE(progress, nullptr);

  struct Case {
    const char* what;
    bool current;
    bool next;
    bool entered;
    int32_t plays;
    bool closedForGood;
    uint16_t block;
    int32_t panel;  // -1: a normal loading
  };
  // Two rows show that the choice does not fall through. A current event closed for good gives a
  // normal loading even though a next event is waiting, and a player without an entry gets neither
  // panel even with both events present.
  const Case cases[] = {
      {"no entry", true, true, false, 0, false, 0, -1},
      {"current, not played", true, false, true, 0, false, 0, cVostLoadingScreen::kPANEL_CURRENT},
      {"current, closed for good", true, true, true, 0, true, 0, -1},
      {"took part", true, true, true, 2, false, 0, cVostLoadingScreen::kPANEL_SCORE},
      {"took part, block past the count", true, false, true, 1, false, 60, -1},
      {"next only", false, true, true, 0, false, 0, cVostLoadingScreen::kPANEL_NEXT},
      {"no event", false, false, true, 0, false, 0, -1},
  };
  for (const Case& c : cases) {
    // Both events live through the whole loop, so they are cleared before each case; an ID left
    // from the case before would count as a present event.
    events.current.clear();
    events.next.clear();
    if (c.current) {
      events.current.ulEventID = 41;
      events.current.usLastDay = c.closedForGood ? today : 0;
    }
    if (c.next) events.next.ulEventID = 42;
    progress->ulEventID = c.entered ? 41u : 0xFFFFFFFFu;
    progress->slPlayCount = c.plays;
    // The block number is stored from bit 6 of the flags; 60 becomes 3840, which still fits the 16
    // bits.
    progress->usFlags = static_cast<uint16_t>(c.block << 6);
    manager_->startLoadingScreen(cVostManager::kLOADING_SCREEN_EVENT, true);
    cVostLoadingScreen* l = manager_->getLoadingScreen();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getPanelKind(), c.panel) << c.what;
    if (c.panel < 0) {
      EXPECT_EQ(manager_->getLoadingScreenType(), cVostManager::kLOADING_SCREEN_NORMAL) << c.what;
      EXPECT_EQ(l->getEventPanel(), nullptr) << c.what;
      EXPECT_NE(l->getPicture(), nullptr) << c.what << ": the loading picture instead";
    } else {
      EXPECT_EQ(manager_->getLoadingScreenType(), cVostManager::kLOADING_SCREEN_EVENT) << c.what;
      ASSERT_NE(l->getEventPanel(), nullptr) << c.what;
      EXPECT_TRUE(l->getEventPanel()->bInitialized) << c.what;
      // Only the standing panel has a distribution graph, so for the other two panels a graph must
      // not exist at all.
      EXPECT_EQ(l->getGraph() != nullptr, c.panel == cVostLoadingScreen::kPANEL_SCORE) << c.what;
      EXPECT_EQ(l->getPicture(), nullptr) << c.what;
    }
    frame();
    manager_->stopLoadingScreen();
  }
  // The manager is a local object, so the global pointer must be cleared before it goes out of
  // scope. The clock is put back as well, or later tests would keep running on the fixed time.
  cEventManager::_pInstance = nullptr;
  cWallClock::setSource(nullptr);
}

TEST_F(VostLoadingScreen, EventPanelDaysLeft) {
  cVostEventLoadingCurrent current;
  current.initialize(0L);
  current.setDaysLeft(1);
  EXPECT_EQ(lastList(current, 0, 2), 1);
  current.setDaysLeft(10);
  EXPECT_EQ(lastList(current, 0, 2), 0);
  cVostEventLoadingNext next;
  next.initialize(0L);
  next.setDaysLeft(3);
  EXPECT_EQ(lastList(next, 0, 1), 1);
  // The caption holds a backslash followed by the letter n, two characters and not a line feed.
  // The panel has to split on that pair.
  next.setEventCaption("first\\nsecond", true);
  EXPECT_EQ(ascii(next.getFitTextArray2(3, 0)), "first");
  EXPECT_EQ(ascii(next.getFitTextArray2(3, 1)), "second");
  next.setEventCaption("only", true);
  // A caption of one line writes a space to the second line, which replaces the "second" of the
  // caption before it.
  EXPECT_EQ(ascii(next.getFitTextArray2(3, 1)), " ");
  current.destroy();
  next.destroy();
}

TEST_F(VostPacks, LogoVersionAuraAndFlash) {
  cVostPackManager::initialize();
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_ENTRY);
  // The getter answers only for the pack that is current: with the entry pack set there is no
  // rival pack to return.
  EXPECT_EQ(cVostPackManager::getRivalPack(), nullptr);
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_ADV);
  cVostAdvPack* adv = cVostPackManager::getAdvPack();
  ASSERT_NE(adv, nullptr);
  adv->initialize();
  ASSERT_NE(adv->getLogo(), nullptr);
  EXPECT_FALSE(adv->getLogo()->bVisible);
  adv->startTorvLogo(0);
  EXPECT_EQ(lastList(*adv->getLogo(), 0, 0), 0);
  adv->startTorvLogo(2);
  EXPECT_EQ(lastList(*adv->getLogo(), 0, 0), 1);
  EXPECT_TRUE(adv->getLogo()->bVisible);
  adv->stopTorvLogo();
  EXPECT_FALSE(adv->getLogo()->bUpdating);

  // Twenty characters go in and the first fifteen are kept.
  cVostAdvVersion version("0123456789ABCDEFGHIJ");
  EXPECT_STREQ(version.getText(), "0123456789ABCDE") << "cut to 15 characters";
  version.calc(3);
  EXPECT_TRUE(version.getEffect()->bInitialized);
  // The version effect is given up at 11 and built again at 12, so code that holds the pointer
  // from getEffect must expect it to change state between calls.
  version.calc(11);
  EXPECT_FALSE(version.getEffect()->bInitialized);
  version.calc(12);
  EXPECT_TRUE(version.getEffect()->bInitialized);

  cVostPackManager::resetCurrent();
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_RIVAL);
  cVostRivalPack* rival = cVostPackManager::getRivalPack();
  ASSERT_NE(rival, nullptr);
  rival->initialize();
  EXPECT_EQ(rival->slReady, 1);
  rival->flash(nullptr);
  cVostEffect* first = rival->getFlash();
  rival->flash(nullptr);
  EXPECT_NE(rival->getFlash(), nullptr);
  (void)first;
  int32_t flashes = 0;
  // The second flash must take the place of the first rather than add to it, so the flashes are
  // counted in the manager's own list. The list holds handles, and one of them may no longer lead
  // to an effect, hence the null check.
  for (int32_t h : manager_->execList) {
    cVostEffect* e = cVostEffectManager::get()->getEffect(h);
    if (e != nullptr && std::strstr(e->szPath, "Chara_flash_m") != nullptr) ++flashes;
  }
  EXPECT_EQ(flashes, 1) << "one flash effect";
  rival->startAura(nullptr);
  EXPECT_TRUE(rival->getAura()->bVisible);
  cVostPackManager::resetCurrent();
  cVostPackManager::destroy();
}

class VostEventGraphLayout : public VostScreens {
protected:
  // Builds a new panel for each call, so nothing but static state carries over between cases. The
  // kind, mode and borders are set before setGraphType, the step that works out the graph kind,
  // the positions and the comment from them.
  void layout(GraphType type, int32_t mode, uint16_t flags, bool allZero, int32_t own, int32_t top, int32_t rankIn,
              int32_t prize, int32_t bottom) {
    graph_ = std::make_unique<cVostEventResult_Graph>();
    graph_->show(type);
    graph_->slMode = mode;
    graph_->setBorder(own, top, rankIn, prize, bottom);
    cEventInfo info;
    info.usFlags = flags;
    graph_->setGraphType(false, &info, allZero);
  }
  // The panel's effect goes before the layer does.
  void TearDown() override {
    graph_.reset();
    VostScreens::TearDown();
  }
  std::unique_ptr<cVostEventResult_Graph> graph_;
};

TEST_F(VostEventGraphLayout, KindsValidityAndPositions) {
  struct Case {
    const char* what;
    GraphType type;
    int32_t mode;
    uint16_t flags;
    bool allZero;
    int32_t own, top, rankIn, prize, bottom;
    int32_t kind;
  };
  // Kind 12 stands for borders that cannot be used, kind 0 for reaching the rank-in border, 1 for
  // lying between prize and rank-in and 2 for lying below both. Reaching is inclusive: 3000
  // against 3000 is kind 0. A closed event, mode 1, wins over unusable borders and gives 5. The
  // flags move the final and qualifying events to kinds of their own.
  const Case cases[] = {
      {"score, top 0", GraphType::kSCORE, 0, 0, false, 2000, 0, 3000, 2500, 0, 12},
      {"score, top 0, closed", GraphType::kSCORE, 1, 0, false, 2000, 0, 3000, 2500, 0, 5},
      {"score, own at rank-in", GraphType::kSCORE, 0, 0, false, 3000, 5000, 3000, 2500, 0, 0},
      {"score, final, own at rank-in", GraphType::kSCORE, 0, 0x04, false, 3000, 5000, 3000, 2500, 0, 8},
      {"score, between", GraphType::kSCORE, 0, 0, false, 2700, 5000, 3000, 2500, 0, 1},
      {"score, below", GraphType::kSCORE, 0, 0, false, 2000, 5000, 3000, 2500, 0, 2},
      {"score, all zero", GraphType::kSCORE, 0, 0, true, 2000, 5000, 3000, 2500, 0, 5},
      {"qualifying, all zero", GraphType::kSCORE, 0, 0x05, true, 2000, 5000, 3000, 2500, 0, 7},
      {"final, all zero", GraphType::kSCORE, 0, 0x04, true, 2000, 5000, 3000, 2500, 0, 11},
      {"time, top above bottom", GraphType::kTIME, 0, 0, false, 200000, 260000, 220000, 230000, 250000, 12},
      {"time, valid, fast", GraphType::kTIME, 0, 0, false, 210000, 200000, 220000, 230000, 250000, 0},
      {"score, prize unusable", GraphType::kSCORE, 0, 0, false, 2000, 5000, 3000, 0, 0, 12},
      {"score, bits 1 and 2, prize unusable", GraphType::kSCORE, 0, 0x06, false, 2000, 5000, 3000, 0, 0, 9},
  };
  for (const Case& c : cases) {
    layout(c.type, c.mode, c.flags, c.allZero, c.own, c.top, c.rankIn, c.prize, c.bottom);
    EXPECT_EQ(graph_->slKind, c.kind) << c.what;
    // Only says something for kind 12, where a list switch must have been recorded; any other kind
    // passes as it is.
    EXPECT_EQ(lastList(*graph_->getEffect(), 0, 0) >= 0 || graph_->slKind != 12, true);
    // Positions must be usable for drawing even when the borders are not, so the range is checked
    // for the refused cases too.
    for (float p : {graph_->fRankInPos, graph_->fPrizePos, graph_->fOwnPos}) {
      EXPECT_FALSE(std::isnan(p)) << c.what;
      EXPECT_GE(p, 0.0f);
      EXPECT_LE(p, 1.0f);
    }
  }
  layout(GraphType::kSCORE, 0, 0, false, 3000, 5000, 3000, 2500, 0);
  // The scale is not a straight one: 3000 between 1500 and 5000 would lie at 3/7, about 0.43, but
  // the rank-in border belongs at 15/17, about 0.88.
  EXPECT_FLOAT_EQ(graph_->fRankInPos, 15.0f / 17.0f);
  // For scores the bottom passed in is not used. Here 0 was passed and 1500 is kept; below, with
  // bits 1 and 2 set, 1500 is passed and 0 is kept.
  EXPECT_EQ(graph_->slBottom, 1500);
  layout(GraphType::kSCORE, 0, 0x06, false, 3000, 5000, 3000, 2500, 1500);
  EXPECT_EQ(graph_->slBottom, 0) << "bits 1 and 2: the bottom is 0";
  layout(GraphType::kTIME, 0, 0, false, 0, 200000, 220000, 230000, 250000);
  // An own time of 0 means no time. Taken as a number it would be the fastest of all, so it must
  // sit at position 0 and print as dashes.
  EXPECT_EQ(graph_->fOwnPos, 0.0f);
  EXPECT_EQ(ascii(graph_->getEffect()->getFitText2(1)), "$x[45]-$x'$x[45]--$x\"$x[45]---$x");
}

TEST_F(VostEventGraphLayout, EqualBordersGiveNoNaN) {
  // The rank-in border equal to the bottom, and the top equal to the border.
  layout(GraphType::kSCORE, 0, 0, false, 1400, 5000, 1500, 1500, 0);
  // With two borders equal, the span between them is empty, and a share of it would be 0 divided
  // by 0, which is NaN in floating point. The own score of 4000 also lies above the top here.
  layout(GraphType::kSCORE, 0, 0, false, 4000, 3000, 3000, 2500, 0);
  for (float p : {graph_->fRankInPos, graph_->fPrizePos, graph_->fOwnPos}) EXPECT_FALSE(std::isnan(p));
}

TEST_F(VostEventGraphLayout, CommentsCycleThroughTheirVariantsAndBitsZeroAndThreeAlwaysSayOne) {
  // The counter is static and outlives the panels, so earlier tests have already moved it on. It
  // starts from 0 here to make the sequence below predictable, and it returns to 0 after the third
  // variant.
  cVostEventResult_Graph::_snMessageNum = 0;
  std::vector<int32_t> variants;
  for (int i = 0; i < 4; ++i) {
    layout(GraphType::kSCORE, 0, 0, false, 2000, 5000, 3000, 2500, 0);
    variants.push_back(graph_->slCommentVariant);
  }
  EXPECT_EQ(variants, (std::vector<int32_t>{0, 1, 2, 0}));
  layout(GraphType::kSCORE, 0, 0x09, false, 2000, 5000, 3000, 2500, 0);
  EXPECT_EQ(graph_->slCommentEntry, 1);
  EXPECT_STREQ(g_graph_messageUTF8[graph_->slCommentEntry].tag, "[001]");
  layout(GraphType::kSCORE, 0, 0, false, 1600, 5000, 3000, 2500, 0);
  EXPECT_STREQ(g_graph_messageUTF8[graph_->slCommentEntry].tag, "[101]") << "band 1, first third";
  // 4900 lies 95% of the way from the rank-in border 3000 to the top 5000, so the last third of
  // band 3 is expected. The 1600 above lies a tenth of the way from 1500 to the prize border 2500,
  // the first third of band 1.
  layout(GraphType::kSCORE, 0, 0, false, 4900, 5000, 3000, 2500, 0);
  EXPECT_STREQ(g_graph_messageUTF8[graph_->slCommentEntry].tag, "[303]");
  layout(GraphType::kSCORE, 1, 0, false, 2000, 5000, 3000, 2500, 0);
  // -1 is no row of the message table, so the entry must be tested before it is used as an index.
  EXPECT_EQ(graph_->slCommentEntry, -1) << "no comment for a closed event";
}

TEST_F(VostEventGraphLayout, AShortTemplateMakesNoPicture) {
  // The stream is a temporary that is closed at the end of this statement, so the five bytes are
  // on disk before the panel reads the file.
  std::ofstream("data/VELOSTRA/JP/graph_tex.bin", std::ios::binary | std::ios::trunc) << "short";
  graph_ = std::make_unique<cVostEventResult_Graph>();
  cEventDistGraph dist;
  graph_->createTexture(&dist);
  EXPECT_EQ(graph_->getTexture(), nullptr);
  std::filesystem::remove("data/VELOSTRA/JP/graph_tex.bin");
  graph_->createTexture(&dist);
  EXPECT_EQ(graph_->getTexture(), nullptr) << "no template at all";
  // Destroying must also work when no texture was ever made.
  graph_->destroyTexture();
}

TEST_F(VostEventResultPanel, LapDisplayAndVersusTexts) {
  cVostEventResult r;
  r.startResult(GraphType::kTIME);
  r.setTA_LAP_SECTION(true);
  // Section index 0 is shown in text 2, so index 3 is text 5, the one whose alpha is checked
  // below.
  r.setTA_SectionTime(3, 45000);
  EXPECT_EQ(ascii(r.getEffect()->getFitText2(6)), " ");
  auto* five = static_cast<_velmFiTDraw2*>(r.getEffect()->findMom(5, 2062));
  ASSERT_NE(five, nullptr);
  EXPECT_FLOAT_EQ(five->line.fAlpha, 0.4f);
  r.setTA_SectionTime(0, 0);
  EXPECT_EQ(ascii(r.getEffect()->getFitText2(2)), "$x[29]-$x'$x[29]--$x\"$x[29]---$x$c[00000000]$p[1]0$p$c");
  r.setTA_DiffTime(0, -500, true, false);
  auto* ten = static_cast<_velmFiTDraw2*>(r.getEffect()->findMom(10, 2062));
  ASSERT_NE(ten, nullptr);
  EXPECT_FLOAT_EQ(ten->line.fGreen, 0.2f) << "faster: red-orange";
  r.setTA_DiffTime(0, 500, true, false);
  EXPECT_FLOAT_EQ(ten->line.fGreen, 1.0f);
  // The flag for no record decides before the sign does: -500 would be red-orange, yet the colour
  // stays white. The same object is coloured again on each call, so white has to be set explicitly
  // and not just assumed.
  r.setTA_DiffTime(0, -500, true, true);
  EXPECT_FLOAT_EQ(ten->line.fGreen, 1.0f) << "no record: white";
  r.setTA_DiffTime(9, 1, true, false);  // refused

  cVostEventResult vs;
  vs.startResult(GraphType::kSCORE);
  // The state and the point changes are set by hand to reach the tick's text step directly. A loss
  // of 30 points is drawn with the same green value of 0.2 as a faster time.
  vs.slState = 2;
  vs.slPointChange1 = -30;
  vs.slPointChange2 = 0;
  vs.tickVS();
  auto* six = static_cast<_velmFiTDraw2*>(vs.getEffect()->findMom(6, 2062));
  ASSERT_NE(six, nullptr);
  EXPECT_FLOAT_EQ(six->line.fGreen, 0.2f);
  const std::string bonus = ascii(vs.getEffect()->getFitText2(5));
  vs.slState = 3;
  vs.tickVS();
  EXPECT_EQ(ascii(vs.getEffect()->getFitText2(5)), bonus) << "state 3 leaves the text";
  EXPECT_FALSE(vs.isGraphTexture());
  vs.startGraph(GraphType::kSCORE);
  vs.setBorder(3000, 5000, 3000, 2500, 0);
  // Starting the graph from the result panel puts it into mode 2, unlike the layout tests, which
  // choose the mode themselves.
  EXPECT_EQ(vs.getGraph()->slMode, 2);
  cEventInfo info;
  vs.setGraphType(false, &info, false);
  EXPECT_EQ(vs.getGraphType(), 0);
  // The texture appears only once the graph type is set; starting the graph and giving it borders
  // is not enough.
  EXPECT_TRUE(vs.isGraphTexture());
  vs.destroyGraphTexture();
}

// The time-attack result ticked after a race that reached its goal shows the result time and
// the total difference; after one that ended early (time up, an incoming challenger) the result
// time is the missing time and the total difference is hidden, whatever was set before, while
// the section times stay.
TEST_F(VostEventResultPanel, AnEarlyEndedRaceBlanksTheResultInTickTA) {
  cRace race(0);
  auto session = std::make_unique<cGameSession>();
  session->pRace = &race;
  struct Case {
    const char* what;
    int32_t abort;
    bool blank;
  };
  const Case cases[] = {{"goal", cRace::kABORT_REASON_GOAL, false},
                        {"time up", cRace::kABORT_REASON_TIME_UP, true},
                        {"incoming challenger", cRace::kABORT_REASON_INCOMING, true}};
  cVostEventResult missing;
  missing.startResult(GraphType::kTIME);
  // The text for a missing time is taken from a panel that was given the time 0, so the test does
  // not depend on how that text is written.
  missing.setTA_ResultTime(0);
  const std::string missingTime = ascii(missing.getEffect()->getFitText2(0));
  for (const Case& c : cases) {
    cVostEventResult r;
    r.startResult(GraphType::kTIME);
    r.setTA_LAP_SECTION(false);
    r.setTA_ResultTime(95000);
    const std::string resultTime = ascii(r.getEffect()->getFitText2(0));
    // If the two texts were equal, the check after the tick could not tell a kept time from a
    // blanked one.
    ASSERT_NE(resultTime, missingTime);
    // Index -1 addresses the total difference, shown in text 8; indexes from 0 are the sections.
    r.setTA_DiffTime(-1, -1500, true, false);
    r.setTA_SectionTime(0, 30000);
    const std::string section = ascii(r.getEffect()->getFitText2(2));
    race.slAbortReason = static_cast<cRace::ABORT_REASON>(c.abort);
    // The panel is not handed the race: the tick finds the abort reason through the session, which
    // is why the reason is set just before it.
    r.tickTA();
    EXPECT_EQ(ascii(r.getEffect()->getFitText2(0)), c.blank ? missingTime : resultTime) << c.what;
    EXPECT_EQ(r.slResultTime, c.blank ? 0 : 95000) << c.what;
    EXPECT_EQ(r.bTotalNoRecord, c.blank) << c.what;
    const std::string diff = ascii(r.getEffect()->getFitText2(8));
    EXPECT_EQ(diff.empty(), c.blank) << c.what << ": " << diff;
    auto* total = static_cast<_velmFiTDraw2*>(r.getEffect()->findMom(8, 2062));
    ASSERT_NE(total, nullptr);
    EXPECT_FLOAT_EQ(total->line.fGreen, c.blank ? 1.0f : 0.2f) << c.what << ": faster is red-orange, none white";
    EXPECT_EQ(ascii(r.getEffect()->getFitText2(2)), section) << c.what << ": the sections stay";
  }
  // The race lives on the stack, and the session, declared after it, is destroyed first. Clearing
  // the pointer keeps the session from dealing with an object it does not own.
  session->pRace = nullptr;
}

// The graph fuzz target's seeds: a header (width, height, own, top, rank-in, prize, bottom,
// flags, type, mode, packed distribution) and the data tree's template, or short, empty and
// odd-length templates.
std::vector<uint8_t> graphSeed(uint16_t w, uint16_t h, std::vector<int32_t> values, uint16_t flags, uint8_t type,
                               uint8_t mode, size_t tmplBytes) {
  // The header comes to 36 bytes with five values: 4 for the size, 20 for the values, 2 for the
  // flags, 2 for type and mode, and 8 for the distribution. The order is the format the fuzz
  // target reads, so a change here changes the meaning of stored seeds.
  std::vector<uint8_t> b;
  auto put16 = [&](uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  put16(w);
  put16(h);
  for (int32_t v : values) {
    // The cast to unsigned makes the bytes of a negative value well defined; they are written low
    // byte first like the 16-bit fields.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  }
  put16(flags);
  b.push_back(type);
  b.push_back(mode);
  for (uint8_t x : {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}) b.push_back(x);
  for (size_t i = 0; i < tmplBytes; ++i) {
    // Four bytes make one pixel. Rows are always counted in the template's own width, not in the
    // seed's width, so a small seed gets the beginning of the real template, and a length that is
    // no multiple of 4 ends inside a pixel.
    const uint32_t x = static_cast<uint32_t>((i / 4) % mkvelostra::kGraphWidth);
    const uint32_t y = static_cast<uint32_t>((i / 4) / mkvelostra::kGraphWidth);
    b.push_back(static_cast<uint8_t>(mkvelostra::graphTemplatePixel(x, y) >> (8 * (i % 4))));
  }
  return b;
}

TEST(VostEventGraph, FuzzSeedsAreTheDataTreesTemplateAndBrokenOnes) {
  const size_t whole = static_cast<size_t>(mkvelostra::kGraphWidth) * mkvelostra::kGraphHeight * 4;
  // The broken seeds fail in different ways: 4096 bytes are a single row of a picture 1024 wide,
  // the empty one has no template at all, and 17 * 33 * 4 - 3 = 2241 bytes stop one byte into the
  // 561st pixel. Five equal borders in the last one also bring the empty spans into the corpus.
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
      {"score_template", graphSeed(1024, 128, {2700, 5000, 3000, 2500, 0}, 0, 1, 0, whole)},
      {"time_template", graphSeed(1024, 128, {210000, 200000, 220000, 230000, 250000}, 0x04, 2, 2, whole)},
      {"short_template", graphSeed(1024, 128, {1, 0, 0, 0, 0}, 0x09, 1, 1, 4096)},
      {"empty_template", graphSeed(900, 64, {0, 0, 0, 0, 0}, 0x06, 2, 0, 0)},
      {"odd_template", graphSeed(17, 33, {1500, 1500, 1500, 1500, 1500}, 0x07, 1, 0, 17 * 33 * 4 - 3)},
  };
  corpus_seeds::checkOrWrite("game_event_graph_fuzz", seeds);
}

}  // namespace
}  // namespace vostlayer_test
