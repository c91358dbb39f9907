// Tests of kormelin::String: element counts with the terminator, growth, formatting,
// appending (to itself too), comparison and concatenation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <cwchar>

#include "kormelin/String.h"

using kormelin::String;

namespace {

void expectText(const String& s, const char* text) {
  EXPECT_STREQ(s.getText(), text);
  // The size counts the terminator, but an empty string has size 0 and not 1. "abc" gives size 4
  // and length 3; "" gives 0 for both.
  const uint32_t expectedUsed = text[0] == 0 ? 0 : static_cast<uint32_t>(std::strlen(text)) + 1;
  EXPECT_EQ(s.getSize(), expectedUsed) << text;
  EXPECT_EQ(s.getLength(), std::strlen(text));
}

TEST(StringTest, EmptyStringsReadAsTheEmptyText) {
  const String none;
  const String fromNull(nullptr);
  const String fromEmpty("");
  // Held text before it was emptied, so it may still own a block. That is why the checks for a
  // null _pData below leave it out.
  String settable("abc");
  settable.set(nullptr);
  const String& setNull = settable;
  for (const String* s : {&none, &fromNull, &fromEmpty, &setNull}) {
    EXPECT_EQ(s->_used, 0u);
    EXPECT_TRUE(s->isEmpty());
    // Compares the addresses, not the characters: an empty string hands out the shared empty text,
    // so callers get a valid pointer even when _pData is null.
    EXPECT_EQ(s->getText(), String::_ZLSL);
    EXPECT_STREQ(s->getText(), "");
  }
  EXPECT_EQ(none._pData, nullptr);
  EXPECT_EQ(fromNull._pData, nullptr);
  EXPECT_EQ(fromEmpty._pData, nullptr);
}

TEST(StringTest, ElementCountIncludesTheTerminator) {
  String s("abc");
  EXPECT_EQ(s._used, 4u);
  EXPECT_EQ(s._reserve, 4u);
  EXPECT_EQ(s._pData[3], 0);
  s.set("abcd");
  // Five elements do not fit in the reserve of 4, so it doubles to 8.
  EXPECT_EQ(s._used, 5u);
  EXPECT_EQ(s._reserve, 8u);
  expectText(s, "abcd");
}

TEST(StringTest, CapacityGrowsFromFourByDoubling) {
  // The cases sit on both sides of each limit, terminator included: "abc" fills 4 exactly and
  // "abcd" needs 5, hence 8; "abcdefg" fills 8 and "abcdefgh" needs 9, hence 16. The last text has
  // 31 characters and fills 32.
  const struct {
    const char* text;
    uint32_t reserve;
  } cases[] = {{"a", 4}, {"abc", 4}, {"abcd", 8}, {"abcdefg", 8}, {"abcdefgh", 16}, {"0123456789abcdefghijklmnopqrstu", 32}};
  for (const auto& c : cases) {
    const String s(c.text);
    EXPECT_EQ(s._reserve, c.reserve) << c.text;
    expectText(s, c.text);
  }
}

TEST(StringTest, EmptyingKeepsStorage) {
  String s("abc");
  char* const block = s._pData;
  s.set("");
  EXPECT_EQ(s._reserve, 4u);
  EXPECT_EQ(s._used, 0u);
  EXPECT_EQ(s._pData, block);
  s.set("xy");  // reuses the block
  EXPECT_EQ(s._pData, block);
  expectText(s, "xy");

  String longer("a much longer text than before");
  longer.set("ab");
  EXPECT_EQ(longer._reserve, 32u);  // never shrinks
  expectText(longer, "ab");
}

TEST(StringTest, SetFromItsOwnText) {
  String s("abcdef");
  // The source lies inside the block being written, two bytes further on, so the copy has to cope
  // with overlap and must not clear the old text first.
  s.set(s.getText() + 2);
  expectText(s, "cdef");
  s.set(s.getText());
  expectText(s, "cdef");
}

TEST(StringTest, BytesPassUnchanged) {
  const char text[] = "\xc3\xa9t\xe9\x01\x7f\xff";
  const String s(text);
  // Both sides count the terminator: seven bytes of text make 8. Bytes are counted, not
  // characters.
  EXPECT_EQ(s._used, sizeof text);
  EXPECT_EQ(std::memcmp(s._pData, text, sizeof text), 0);
}

TEST(StringTest, Appending) {
  const struct {
    const char* left;
    const char* right;
    const char* result;
  } cases[] = {
      {"ab", "cd", "abcd"}, {"", "cd", "cd"}, {"ab", "", "ab"}, {"", "", ""}, {"abc", "defghij", "abcdefghij"},
  };
  for (const auto& c : cases) {
    String s(c.left);
    s += String(c.right);
    expectText(s, c.result);
  }
  String s("ab");
  s += String("cd");
  // The sizes are 3 and 3, but just one terminator remains: 3 + 3 - 1 = 5, which needs a reserve
  // of 8.
  EXPECT_EQ(s._used, 5u);
  EXPECT_EQ(s._reserve, 8u);
}

TEST(StringTest, AppendingToItself) {
  // The operand's text moves while the target grows (ASan reports a read of freed memory).
  String s("abc");
  s += s;
  expectText(s, "abcabc");
  std::string expected = "abcabc";
  // Eight doublings take the text from 6 to 1536 characters, so the block has to grow repeatedly
  // while it is also the source.
  for (int i = 0; i < 8; ++i) {
    s += s;
    expected += expected;
  }
  expectText(s, expected.c_str());
  String empty;
  empty += empty;
  EXPECT_TRUE(empty.isEmpty());
}

TEST(StringTest, Formatting) {
  String s("previous text");
  // The result counts characters without the terminator, so 2 here goes with _used of 3.
  EXPECT_EQ(s.format("%d", 42), 2);
  expectText(s, "42");
  EXPECT_EQ(s._used, 3u);

  EXPECT_EQ(s.format("%s", ""), 0);
  EXPECT_TRUE(s.isEmpty());
  s.set("x");
  EXPECT_EQ(s.format("%s", ""), 0);
  EXPECT_TRUE(s.isEmpty());

  EXPECT_EQ(s.format("%s-%04x", "id", 0xbeef), 7);
  expectText(s, "id-beef");

  // Its own text as an argument: formatted before the string changes.
  EXPECT_EQ(s.format("[%s|%s]", s.getText(), s.getText()), 17);
  expectText(s, "[id-beef|id-beef]");
}

TEST(StringTest, LongFormatResultsAreCut) {
  const std::string filler(300, 'q');
  String s;
  // 301 characters are asked for. The string keeps the first 255 and a terminator, which makes 256
  // elements, and the result is the limit, not the full length.
  EXPECT_EQ(s.format("%s!", filler.c_str()), String::kFormatLimit);
  EXPECT_EQ(s._used, 256u);
  expectText(s, filler.substr(0, 255).c_str());

  // The longest text that fits whole: 255 characters are kept and counted without a cut.
  const std::string exact(255, 'e');
  EXPECT_EQ(s.format("%s", exact.c_str()), 255);
  expectText(s, exact.c_str());
}

TEST(StringTest, FormattingErrorEmptiesTheString) {
  // A wide character that the "C" locale cannot convert makes the formatter fail.
  const wchar_t bad[] = {0x20ac, 0};
  String s("keep?");
  const int result = s.format("%ls", bad);
  // The old text is not kept after a failure, so a caller that needs it must save it first.
  EXPECT_LT(result, 0);
  EXPECT_TRUE(s.isEmpty());
}

TEST(StringTest, Equality) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"", "", true}, {nullptr, "", true}, {"ab", "ab", true}, {"ab", "abc", false},
      {"", "a", false}, {"A", "a", false}, {"\xff", "\xff", true},
  };
  for (const auto& c : cases) {
    const String a(c.a);
    const String b(c.b);
    // The message replaces a null text with a word, because a null char pointer must not be
    // streamed.
    EXPECT_EQ(a == b, c.equal) << (c.a ? c.a : "null") << " / " << c.b;
    EXPECT_EQ(b == a, c.equal);
    EXPECT_EQ(a != b, !c.equal);
  }
  // An emptied string with storage equals one that never had any.
  String emptied("abc");
  emptied.set("");
  EXPECT_TRUE(emptied == String());
}

TEST(StringTest, OrderingIsBytewise) {
  // Bytes compare as unsigned: "a" is 0x61 and sorts before 0xC3, which would be negative as a
  // signed char and come first. A text that is the start of another is the smaller one.
  const struct {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {
      {"", "a", true}, {"a", "", false}, {"", "", false}, {"a", "b", true}, {"ab", "abc", true},
      {"abc", "ab", false}, {"Z", "a", true}, {"a", "\xc3\xa9", true}, {"\xc3\xa9", "a", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(String(c.a) < String(c.b), c.less) << c.a << " < " << c.b;
  }
}

TEST(StringTest, Concatenation) {
  const struct {
    const char* a;
    const char* b;
    const char* result;
  } cases[] = {{"ab", "", "ab"}, {"", "cd", "cd"}, {"", "", ""}, {"ab", "cd", "abcd"}};
  for (const auto& c : cases) {
    const String a(c.a);
    const String b(c.b);
    const String r = a + b;
    expectText(r, c.result);
    expectText(a, c.a);  // operands unchanged
    expectText(b, c.b);
  }
  const String twice = String("xy") + String("xy");
  String self("xy");
  // Both operands are the same object, so the result must be built apart from them.
  EXPECT_TRUE(self + self == twice);
  EXPECT_EQ((String() + String())._pData, nullptr);
}

TEST(StringTest, CopiesOwnTheirText) {
  String source;
  source.set("a rather long text that needs a big block");
  source.set("ab");  // large capacity, three bytes in use
  const String copy(source);
  // The copy is sized by the 3 elements in use, which need a reserve of 4, and not by the capacity
  // of the source.
  EXPECT_EQ(copy._reserve, 4u);
  EXPECT_NE(copy._pData, source._pData);
  expectText(copy, "ab");

  String assigned("xyz");
  assigned = source;
  expectText(assigned, "ab");
  // Overwrites the source in its own block. A copy that shared the block would now read "zz".
  source.set("zz");
  expectText(assigned, "ab");
  expectText(copy, "ab");

  String target("keep the block");
  const uint32_t reserve = target._reserve;
  // Assigning an empty string drops the text but not the storage, as set("") does.
  target = String();
  EXPECT_TRUE(target.isEmpty());
  EXPECT_EQ(target._reserve, reserve);
}

}  // namespace
