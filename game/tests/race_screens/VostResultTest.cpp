// The result facade and the story and battle result screens on the data tree's result
// resource: which screen a type makes, the formatted values, the avatar-point steps, the
// markup and its bounds, and the win counter's digits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "game/race_screens/ResultTexts.h"
#include "game/race_screens/VostResult.h"
#include "game/race_screens/VostResultNET.h"
#include "game/race_screens/VostResultVODI.h"
#include "game/race_screens/VostResultVS.h"
#include "game/race_screens/VostResultVS_WinNum.h"
#include "game/tests/race_screens/ResultScreensFixture.h"

namespace resultscreens_test {
namespace {

using VostResultTest = ResultScreensFixture;

// A value needs a magnitude of at least 0.1 to get a plus or minus. Anything smaller, such as
// -0.09, takes the neutral sign with 0.0, and so do NaN and infinity.
TEST(VostResultText, AdvantageFormsBySignAndBound) {
  struct Row {
    float value;
    const char* expected;
  };
  const Row rows[] = {
      {0.05f, "\x81\x7D" "0.0"},
      {-0.1f, "\x81\x7C" "0.1"},
      {0.1f, "\x81\x7B" "0.1"},
      {-0.09f, "\x81\x7D" "0.0"},
      {12.34f, "\x81\x7B" "12.3"},
      {std::numeric_limits<float>::quiet_NaN(), "\x81\x7D" "0.0"},
      {std::numeric_limits<float>::infinity(), "\x81\x7D" "0.0"},
  };
  for (const Row& r : rows) {
    char out[cVostResult::kTextSize];
    EXPECT_STREQ(cVostResult::formatAdvantage(r.value, out), r.expected) << r.value;
  }
  char out[cVostResult::kTextSize];
  // -2.25 is exact in binary and lies halfway between 2.2 and 2.3, so the rounding rule decides
  // the last digit and both results are accepted.
  const std::string rounded = cVostResult::formatAdvantage(-2.25f, out);
  EXPECT_TRUE(rounded == "\x81\x7C" "2.2" || rounded == "\x81\x7C" "2.3") << rounded;
}

TEST(VostResultText, CompositionsStayInTheBufferAndKeepTheSuffix) {
  const std::string longText(200, '9');
  // Eight spare bytes filled with a marker follow the nominal buffer, so a write past its end
  // would show in the first of them.
  char out[resulttext::kBufferSize + 8];
  std::memset(out, 'x', sizeof out);
  resulttext::withTimeSuffix(out, longText.c_str());
  const std::string composed = out;
  // The text gives way and not the suffix: the result fills the buffer up to its terminator and
  // still ends in the complete closing markup.
  EXPECT_EQ(composed.size(), resulttext::kBufferSize - 1);
  EXPECT_EQ(composed.substr(composed.size() - std::strlen(resulttext::kTimeSuffix)), resulttext::kTimeSuffix);
  EXPECT_EQ(out[resulttext::kBufferSize], 'x') << "nothing written past the buffer";
  resulttext::withDigitWidth(out, longText.c_str());
  EXPECT_EQ(std::strlen(out), resulttext::kBufferSize - 1);
  // Searching backwards from position 0 can only match at the start, which makes this a test for
  // the prefix. Here the markup leads, so the cut falls on the tail of the digits.
  EXPECT_EQ(std::string(out).rfind(resulttext::kDigitWidthPrefix, 0), 0u);
  EXPECT_STREQ(resulttext::withTimeSuffix(out, "1'02\"003"), "1'02\"003$c[00000000]$p[1]0$p$c");
}

TEST(VostResultText, WinCounterDigits) {
  struct Row {
    int32_t value;
    int32_t places[5];  // ten-thousands .. ones
  };
  // Pattern 10 is the blank. Leading zeros are blanked but inner ones stay, so 1005 reads blank,
  // 1, 0, 0, 5. The ones place always shows a digit, negative values count as 0, and values past
  // five digits stop at 99999.
  const Row rows[] = {
      {-7, {10, 10, 10, 10, 0}}, {0, {10, 10, 10, 10, 0}},     {7, {10, 10, 10, 10, 7}},
      {1005, {10, 1, 0, 0, 5}},  {100000, {9, 9, 9, 9, 9}},   {10000, {1, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    int32_t keys[10];
    cVostResultVS_WinNum::patternsOf(r.value, keys);
    // Each place owns two neighbouring keys, 2 * place and 2 * place + 1, and both must carry the
    // same pattern.
    for (int32_t place = 0; place < 5; ++place) {
      EXPECT_EQ(keys[2 * place], r.places[place]) << r.value << " place " << place;
      EXPECT_EQ(keys[2 * place + 1], r.places[place]) << r.value << " place " << place;
    }
  }
}

TEST_F(VostResultTest, TypesMakeTheirScreenAndOthersAreSilent) {
  struct Row {
    long type;
    bool vodi, net, vs;
  };
  // Types 3, 5 and 6 each make exactly one screen. For 9 and -1 all three pointers stay null, and
  // the calls below must still be harmless.
  for (const Row& r : {Row{3, true, false, false}, Row{5, false, true, false}, Row{6, false, false, true},
                       Row{9, false, false, false}, Row{-1, false, false, false}}) {
    cVostResult result;
    EXPECT_EQ(result.slType, -1);
    result.initialize(r.type);
    EXPECT_EQ(result.pVODI != nullptr, r.vodi) << r.type;
    EXPECT_EQ(result.pNET != nullptr, r.net) << r.type;
    EXPECT_EQ(result.pVS != nullptr, r.vs) << r.type;
    // The same calls are made for every type, so the facade has to cope with values that the
    // current screen has no place for.
    result.setResult(1);
    result.setTotalPoint(1234567);
    result.setAdvantage(0.5f);
    result.setTgtAvatorPoint(3, 0);
    result.skip();
    result.end();
    frame();
    if (r.vodi) {
      EXPECT_EQ(text(result.pVODI->effect(), 13), u16("$t[0:1024]0123456789$t[0:0]1,234,567"));
      EXPECT_TRUE(result.pVODI->bVisible);
    }
    result.destroy();
    EXPECT_EQ(result.pVODI, nullptr);
    EXPECT_EQ(result.pNET, nullptr);
    EXPECT_EQ(result.pVS, nullptr);
    result.destroy();  // a second call finds nothing
  }
}

TEST_F(VostResultTest, PointsAreFormattedWithSeparatorsAndZeroBelowOne) {
  cVostResult result;
  result.initialize(3);
  // This reference points into the screen owned by the facade, so it must not be used after
  // destroy.
  const cVostEffect& e = result.pVODI->effect();
  result.setBattlePoint(0);
  result.setWinPoint(-5);
  result.setAdvantageBonus(1234567);
  result.setTotalPoint(-5);
  // Zero and negative points both read 0 rather than blank or signed, and the total keeps its
  // digit-width markup even then.
  EXPECT_EQ(text(e, 9), u16("0"));
  EXPECT_EQ(text(e, 10), u16("0"));
  EXPECT_EQ(text(e, 11), u16("1,234,567"));
  EXPECT_EQ(text(e, 13), u16("$t[0:1024]0123456789$t[0:0]0"));
  // The text overload passes its markup through unchanged, which lets a caller show a placeholder
  // instead of a number.
  result.setAdvantage("$x[29]---$x.$x[29]-$x");
  EXPECT_EQ(text(e, 8), u16("$x[29]---$x.$x[29]-$x"));
  result.destroy();
}

TEST_F(VostResultTest, AvatarStepsOnTheNetworkScreenOnly) {
  cVostResult net;
  net.initialize(5);
  const cVostEffect& e = net.pNET->effect();
  net.setNowAvatorPoint(3);
  EXPECT_EQ(e.getPatternListDraw2(14, 0), 3);
  net.setTgtAvatorPoint(3, 0);  // a target of 0 counts as 10
  EXPECT_EQ(e.getPatternListDraw2(14, 0), 10);
  // Each point gained lights one layer, and layer i shows pattern now + 1 + i. From 3 to 10 that
  // is seven layers with patterns 4 to 10, and the remaining layers show 0.
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(layerPattern(e, 15, i), i < 7 ? 4 + i : 0) << i;
  net.setTgtAvatorPoint(3, 6);
  // From 3 to 6 only layers 0 to 2 are lit. Layers 3 to 6 were lit by the call before and must go
  // back to 0.
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(layerPattern(e, 15, i), i < 3 ? 4 + i : 0) << i;
  net.pNET->setTgtMyCharPoint(5, 5);
  // Equal values mean no gain, so every layer is cleared.
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(layerPattern(e, 15, i), 0) << i;
  net.pNET->setTgtMyCharPoint(0, 10);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(layerPattern(e, 15, i), i + 1) << i;
  // A gain past the ten steps lights the ten only.
  net.pNET->setTgtMyCharPoint(0, 25);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(layerPattern(e, 15, i), i + 1) << i;
  // -1 means that no such layer exists, unlike 0, which is an unlit one.
  EXPECT_EQ(layerPattern(e, 15, 10), -1);
  // Despite its name, this call switches the network screen's effect to list 1.
  net.getMyCharaPoint();
  EXPECT_EQ(e.ulSwapSecond, 1u);
  net.destroy();

  cVostResult story;
  story.initialize(3);
  story.setNowAvatorPoint(4);
  story.setTgtAvatorPoint(3, 0);
  story.getMyCharaPoint();
  EXPECT_EQ(story.pVODI->effect().getPatternListDraw2(14, 0), -1) << "no avatar points on the story screen";
  EXPECT_EQ(story.pVODI->effect().ulSwapSecond, 0u);
  story.destroy();
}

TEST_F(VostResultTest, OutcomesLabelsTimesAndTheBlankFourthColumn) {
  cVostResultVODI vodi;
  cVostResultVS vs;
  vodi.initialize();
  vodi.start();
  vs.initialize();
  vs.start();
  EXPECT_EQ(vodi.effect().ulSwapSecond, 0u);
  vodi.setResult(3);
  // Checked before any accepted outcome, while the text is still empty; later the field would hold
  // an earlier result.
  EXPECT_EQ(text(vodi.effect(), 0), u"") << "outcome 3 belongs to the versus screen";
  vs.setResult(3);
  // Outcomes do not follow the order of the authored texts: 0 takes text 4, 1 takes 3, 2 takes 6
  // and 3 takes 5.
  EXPECT_EQ(text(vs.effect(), 0), u16("DRAW")) << "authored text 5, the result's own";
  // An aborted race shows the result's own words, not the shared table's "TIME".
  vs.setResult(2);
  EXPECT_EQ(text(vs.effect(), 0), u16("NO CONTEST")) << "authored text 6";
  vodi.setResult(2);
  EXPECT_EQ(text(vodi.effect(), 0), u16("NO CONTEST")) << "authored text 6";
  vodi.setResult(1);
  EXPECT_EQ(text(vodi.effect(), 0), u16("YOU WIN")) << "authored text 3";
  vodi.setResult(0);
  EXPECT_EQ(text(vodi.effect(), 0), u16("YOU LOSE")) << "authored text 4";
  vodi.setResult(7);
  EXPECT_EQ(text(vodi.effect(), 0), u16("YOU LOSE")) << "unchanged";
  vodi.setTimeMode(1);
  EXPECT_EQ(text(vodi.effect(), 2), u16("LAP"));
  vodi.setTimeMode(0);
  EXPECT_EQ(text(vodi.effect(), 2), u16("SECTION"));
  // Column 0 writes its time at key 3, but column 3 writes at key 7 because key 6 is taken by a
  // label. Counting on from key 3 would overwrite that label.
  vodi.setTime(3, "0'41\"250");
  EXPECT_EQ(text(vodi.effect(), 7), u16("0'41\"250$c[00000000]$p[1]0$p$c"));
  EXPECT_EQ(text(vodi.effect(), 6), u"") << "key 6 is the fourth column's label";
  vodi.setTime(4, "x");
  vodi.setTotalTime("2'03\"004");
  EXPECT_EQ(text(vodi.effect(), 1), u16("2'03\"004$c[00000000]$p[1]0$p$c"));
  vodi.setBlank4Section();
  // A blank here is one space that replaces the time set above, and the column's label is dimmed
  // along with it.
  EXPECT_EQ(text(vodi.effect(), 7), u" ");
  ASSERT_NE(line(vodi.effect(), 6), nullptr);
  EXPECT_FLOAT_EQ(line(vodi.effect(), 6)->fAlpha, 0.4f);
  vs.setBlank4Section();
  EXPECT_EQ(text(vs.effect(), 7), u"") << "the versus screen's blank is the empty text";
  // A long time text is cut, its suffix kept.
  vodi.setTime(0, std::string(200, '1').c_str());
  const std::u16string cut = text(vodi.effect(), 3);
  // All characters are ASCII, so the count of UTF-16 units equals the count of bytes in the full
  // buffer.
  EXPECT_EQ(cut.size(), resulttext::kBufferSize - 1);
  vodi.end();
  EXPECT_EQ(vodi.effect().ulSwapSecond, 9u);
  vodi.skip();
  vodi.destroy();
  vs.destroy();
}

TEST_F(VostResultTest, WinCounterShowsItsValueEachFrame) {
  cVostResultVS_WinNum counter;
  counter.initialize();
  // The value is a plain field with no setter: it reaches the patterns only through the next
  // onUpdate.
  counter.slValue = 1005;
  counter.onUpdate(1.0f);
  int32_t expected[10];
  cVostResultVS_WinNum::patternsOf(1005, expected);
  // Reads the pattern of a key's first UV entry. A missing entry gives -1, which cannot be
  // mistaken for digit 0.
  const auto shown = [&](int32_t key) {
    const cVostBlock first = counter.effect().findEntry(key, vostmom::kUVSet, 28, 0, 24);
    return first ? first.s32(0) : -1;
  };
  for (int32_t key = 0; key < 10; ++key) EXPECT_EQ(shown(key), expected[key]) << key;
  counter.slValue = -7;
  counter.onUpdate(1.0f);
  // Key 9 belongs to the ones place and showed 5 for 1005, so the 0 proves that the update
  // replaced the earlier digits.
  EXPECT_EQ(shown(9), 0);
  EXPECT_EQ(shown(0), cVostResultVS_WinNum::kBlankPattern);
  counter.destroy();
}

}  // namespace
}  // namespace resultscreens_test
