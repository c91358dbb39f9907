// The debug-text overlay's queue: what a line keeps, the overlay switch, and the limits.
#include "engine/system/Fix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/system/System.h"
#include "engine/tests/FakeGame.h"

namespace {

// Checks the debug-text overlay by queuing lines through the four put forms and reading them back
// as position, colour and decoded UCS-2 text. The queue, encoding and enable switch are global
// state, so the fixture resets the engine around each test and turns the overlay on before the
// body runs. Both readers take a line's index and dereference the result, so a test first
// establishes that the line was queued. One reader stops at the zero terminator and the other goes
// by the stored length, which lets the tests check the two against each other.
class FixTest : public ::testing::Test {
protected:
  void SetUp() override {
    fake::resetEngine();
    _sFix::setEnable(true);
  }
  void TearDown() override { fake::resetEngine(); }
  // The line's UCS-2 text, as ASCII where it is ASCII.
  static std::string text(int i) {
    // Non-ASCII units become '?', so this suits only tests whose expected text is ASCII; the
    // decoding tests compare units() instead.
    std::string out;
    for (const unsigned short* p = _sFix::getLineText(*_sFix::getLine(i)); *p != 0; ++p) {
      out += *p < 0x80 ? static_cast<char>(*p) : '?';
    }
    return out;
  }
  static std::u16string units(int i) {
    const _sFix::Line* line = _sFix::getLine(i);
    const unsigned short* p = _sFix::getLineText(*line);
    return std::u16string(p, p + line->length);
  }
};

}  // namespace

TEST_F(FixTest, LinesKeepPlaceColourEncodingAndText) {
  _sFix::put(1, 2, "x=%d", 5);
  _sFix::put(3, 4, _sFix::kFIX_COLOR_GREY, "%s!", "grey");
  // The encoding changes between lines, but all the text here is ASCII, so the expected strings
  // are the same before and after the switch.
  _sFix::setEncoding(_sFix::kFIX_ENCODING_SJIS);
  // Width five with zero padding and one decimal turns 2.5 into "002.5".
  _sFix::put2(100, 200, _sFix::kFIX_COLOR_RED, "%05.1f", 2.5);
  _sFix::putPlain(7, 8, _sFix::kFIX_COLOR_WHITE, "100%d");  // not a format

  ASSERT_EQ(_sFix::getLineCount(), 4);
  struct Expected {
    int32_t x, y;
    _sFix::FIX_POSITION_TYPE position;
    _sFix::FIX_COLOR_TYPE color;
    const char* text;
  };
  const Expected expected[] = {
      {1, 2, _sFix::kFIX_POSITION_CELL, _sFix::kFIX_COLOR_WHITE, "x=5"},
      {3, 4, _sFix::kFIX_POSITION_CELL, _sFix::kFIX_COLOR_GREY, "grey!"},
      {100, 200, _sFix::kFIX_POSITION_PIXEL, _sFix::kFIX_COLOR_RED, "002.5"},
      {7, 8, _sFix::kFIX_POSITION_CELL, _sFix::kFIX_COLOR_WHITE, "100%d"},
  };
  for (int i = 0; i < 4; ++i) {
    const _sFix::Line* line = _sFix::getLine(i);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->x, expected[i].x);
    EXPECT_EQ(line->y, expected[i].y);
    EXPECT_EQ(line->position, expected[i].position);
    EXPECT_EQ(line->color, expected[i].color);
    EXPECT_EQ(text(i), expected[i].text);
    // The length leaves out the terminator: "x=5" has length 3.
    EXPECT_EQ(line->length, std::string(expected[i].text).size());
  }
  EXPECT_EQ(_sFix::getLine(4), nullptr);
  EXPECT_EQ(_sFix::getLine(-1), nullptr);

  _sFix::clear();
  EXPECT_EQ(_sFix::getLineCount(), 0);
}

TEST_F(FixTest, TextIsDecodedFromTheConfiguredEncoding) {
  struct Case {
    _sFix::FIX_ENCODING_TYPE encoding;
    const char* bytes;
    std::u16string expected;
  };
  // Units are counted, not bytes: the first row's six bytes (one, two and three per character)
  // give three units, and the second row's four bytes also give three.
  const Case cases[] = {
      {_sFix::kFIX_ENCODING_UTF8, "a\xC3\xA9\xE3\x81\x82", u"a\u00E9\u3042"},
      {_sFix::kFIX_ENCODING_SJIS, "A\x82\xA0\xB1", u"A\u3042\uFF71"},  // kana, half-width kana
      {_sFix::kFIX_ENCODING_EUC, "A\xA4\xA2\x8E\xB1", u"A\u3042\uFF71"},
      {_sFix::kFIX_ENCODING_SJIS, "\\~", u"\\~"},  // single bytes 0x5C and 0x7E are ASCII
      {_sFix::kFIX_ENCODING_UTF8, "", u""},
  };
  for (const Case& c : cases) {
    _sFix::clear();
    _sFix::setEncoding(c.encoding);
    _sFix::putPlain(0, 0, _sFix::kFIX_COLOR_WHITE, c.bytes);
    ASSERT_EQ(_sFix::getLineCount(), 1) << c.bytes;
    EXPECT_EQ(units(0), c.expected) << c.bytes;
    // The index one past the last expected unit must hold the terminator. For the empty row that
    // is index 0, so an empty text still makes a line.
    EXPECT_EQ(_sFix::getLineText(*_sFix::getLine(0))[c.expected.size()], 0);
  }
  // The formatted forms decode the same way.
  _sFix::clear();
  _sFix::setEncoding(_sFix::kFIX_ENCODING_SJIS);
  // The two bytes pass through %s untouched and are decoded after formatting, giving one kana
  // followed by the digit.
  _sFix::put(0, 0, "%s%d", "\x82\xA0", 1);
  EXPECT_EQ(units(0), u"\u3042" u"1");
}

TEST_F(FixTest, BytesThatAreNoTextDoNotBreakTheQueue) {
  // Among these are multi-byte sequences cut off before their last byte. The literal with "abc" is
  // split because a \x escape takes every hex digit that follows, and a, b and c are hex digits.
  const char* inputs[] = {"\xFF\xFE\xC3", "\x82", "\xE3\x81", "\x80\x80" "abc", "\x8F\xA1"};
  for (const _sFix::FIX_ENCODING_TYPE encoding :
       {_sFix::kFIX_ENCODING_UTF8, _sFix::kFIX_ENCODING_SJIS, _sFix::kFIX_ENCODING_EUC}) {
    _sFix::setEncoding(encoding);
    for (const char* input : inputs) {
      _sFix::clear();
      _sFix::putPlain(0, 0, _sFix::kFIX_COLOR_WHITE, input);
      ASSERT_EQ(_sFix::getLineCount(), 1);
      const _sFix::Line* line = _sFix::getLine(0);
      // Decoding may drop or replace bad bytes but must not produce more units than there were
      // bytes.
      EXPECT_LE(line->length, std::strlen(input));
      EXPECT_EQ(_sFix::getLineText(*line)[line->length], 0);  // always terminated
      // A second line shows that the bad input left the queue able to place and read the next text
      // correctly.
      _sFix::putPlain(0, 1, _sFix::kFIX_COLOR_WHITE, "ok");
      EXPECT_EQ(text(1), "ok");
    }
  }
}

TEST_F(FixTest, NothingIsQueuedWhileTheOverlayIsOff) {
  _sFix::setEnable(false);
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_FIX_ENABLE, 0u);
  _sFix::put(0, 0, "a");
  _sFix::put(0, 0, _sFix::kFIX_COLOR_WHITE, "b");
  _sFix::put2(0, 0, _sFix::kFIX_COLOR_WHITE, "c");
  _sFix::putPlain(0, 0, _sFix::kFIX_COLOR_WHITE, "d");
  EXPECT_EQ(_sFix::getLineCount(), 0);
  // The switch is the engine's flag bit, as a developer key toggles it.
  _sSystem::ulFlags |= _sSystem::kFLAG_FIX_ENABLE;
  _sFix::put(0, 0, "e");
  EXPECT_EQ(_sFix::getLineCount(), 1);
}

TEST_F(FixTest, AtMost1024LinesPerFrame) {
  // The ten surplus lines are dropped and the earliest kept: the last slot, index 1023, holds
  // "1023", not "1033".
  for (int i = 0; i < _sFix::kMaxLines + 10; ++i) _sFix::put(0, i, "%d", i);
  EXPECT_EQ(_sFix::getLineCount(), _sFix::kMaxLines);
  EXPECT_EQ(text(_sFix::kMaxLines - 1), "1023");
  _sFix::clear();
  _sFix::put(0, 0, "again");
  EXPECT_EQ(_sFix::getLineCount(), 1);
}

TEST_F(FixTest, AtMost32KilobytesOfTextPerFrame) {
  const std::string thousand(1000, 'k');
  for (int i = 0; i < 20; ++i) _sFix::putPlain(0, i, _sFix::kFIX_COLOR_WHITE, thousand.c_str());
  EXPECT_EQ(_sFix::getLineCount(), 16);  // 16 x 1001 units fit in 16,384, a 17th does not
  // A line too long for the rest (368 units) is dropped, a shorter one still fits.
  _sFix::putPlain(0, 0, _sFix::kFIX_COLOR_WHITE, std::string(368, 's').c_str());
  EXPECT_EQ(_sFix::getLineCount(), 16);
  // The terminator counts too: 16,384 - 16,016 leaves 368 units, so 368 characters need 369 and
  // fail, while 367 need exactly 368.
  _sFix::putPlain(0, 0, _sFix::kFIX_COLOR_WHITE, std::string(367, 's').c_str());
  EXPECT_EQ(_sFix::getLineCount(), 17);
  _sFix::putPlain(0, 0, _sFix::kFIX_COLOR_WHITE, "");
  EXPECT_EQ(_sFix::getLineCount(), 17);  // not even a terminator is left

  // The same bound for text in the other encodings; a text far beyond it is refused at once.
  for (const _sFix::FIX_ENCODING_TYPE encoding : {_sFix::kFIX_ENCODING_SJIS, _sFix::kFIX_ENCODING_EUC}) {
    _sFix::clear();
    _sFix::setEncoding(encoding);
    // One unit less than the buffer plus the terminator fills it exactly, so even the empty line
    // that follows is refused.
    _sFix::putPlain(0, 0, _sFix::kFIX_COLOR_WHITE, std::string(_sFix::kTextBufferUnits - 1, 'e').c_str());
    EXPECT_EQ(_sFix::getLineCount(), 1);
    _sFix::putPlain(0, 0, _sFix::kFIX_COLOR_WHITE, "");
    EXPECT_EQ(_sFix::getLineCount(), 1);
    _sFix::clear();
    // The text alone would fill the buffer and leave no room for its terminator, so it is refused
    // even when the queue is empty.
    _sFix::putPlain(0, 0, _sFix::kFIX_COLOR_WHITE, std::string(_sFix::kTextBufferUnits, 'e').c_str());
    EXPECT_EQ(_sFix::getLineCount(), 0);
    _sFix::putPlain(0, 0, _sFix::kFIX_COLOR_WHITE, std::string(200000, 'e').c_str());
    EXPECT_EQ(_sFix::getLineCount(), 0);
  }
}

TEST_F(FixTest, FormattedLinesLongerThanTheBufferAreCut) {
  const std::string huge(5000, 'h');
  // Formatted text is cut to the format buffer, whose last place goes to the terminator, whereas
  // text too long for the frame's buffer is dropped whole.
  _sFix::put(0, 0, "%s", huge.c_str());
  ASSERT_EQ(_sFix::getLineCount(), 1);
  EXPECT_EQ(text(0), std::string(_sFix::kFormatBufferSize - 1, 'h'));
}

TEST_F(FixTest, InvalidArgumentsAreIgnored) {
  // A null text queues no line, unlike an empty string, which queues a line of length 0.
  _sFix::putPlain(0, 0, _sFix::kFIX_COLOR_WHITE, nullptr);
  EXPECT_EQ(_sFix::getLineCount(), 0);
  _sFix::setEncoding(static_cast<_sFix::FIX_ENCODING_TYPE>(7));
  EXPECT_EQ(_sFix::getEncoding(), _sFix::kFIX_ENCODING_UTF8);
  _sFix::setScale(0);
  EXPECT_EQ(_sFix::getScale(), 1);
  // There is no result to compare; the test only needs the call to return when both output
  // pointers are null.
  _sFix::getPosition(nullptr, nullptr);
}

TEST_F(FixTest, ColourTable) {
  EXPECT_EQ(_sFix::getColor(_sFix::kFIX_COLOR_WHITE), 0xFFFFFFFFu);
  EXPECT_EQ(_sFix::getColor(_sFix::kFIX_COLOR_GREY), 0xFF808080u);
  EXPECT_EQ(_sFix::getColor(_sFix::kFIX_COLOR_RED), 0xFFFF0000u);
  // Values past either end of the table fall back to white; -1 covers the lower end, which a check
  // of the upper bound on a signed value would miss.
  EXPECT_EQ(_sFix::getColor(static_cast<_sFix::FIX_COLOR_TYPE>(99)), 0xFFFFFFFFu);
  EXPECT_EQ(_sFix::getColor(static_cast<_sFix::FIX_COLOR_TYPE>(-1)), 0xFFFFFFFFu);
}
