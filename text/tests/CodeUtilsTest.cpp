// Tests of dastel::CodeUtils on known pairs, the capacity rules of each conversion and the
// defined results for bad input. Buffers are exact heap blocks with a guard after them, so
// the sanitizer build sees any read past a source and any write past a capacity, and every
// build sees a write into the guard.
#include "text/CodeUtils.h"

#include <gtest/gtest.h>

#include "fontscaler/fgCodePage.h"
#include "text/CodePageBridge.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using dastel::CodeUtils;
using Units = std::vector<unsigned short>;

// Runs tables of cases through each conversion and compares the returned count, what the
// destination holds afterwards with its terminator, and a guard element placed right behind the
// capacity. The check functions build the source and the guarded output, so a case gives only
// text, sizes and expected results. Two tests walk the whole code space, Shift-JIS to UCS-2 and
// back, and compare totals. The last ones check counting with a null destination and the scaler's
// own conversion functions, which are called after the bridge is installed.
constexpr unsigned short kGuardUnit = 0xA5A5;
constexpr char kGuardByte = '\x5A';

// Comparing byte strings in this form lets a failure message show 0 bytes and codes that would not
// print.
std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  // Read as unsigned char, for a negative char would give a negative index into digits.
  for (unsigned char c : bytes) {
    s += digits[c >> 4];
    s += digits[c & 15];
    s += ' ';
  }
  return s;
}

// A zero-terminated source in a heap block of exactly its size.
struct Source {
  // Takes the bytes from a std::string, so 0 bytes inside the text survive; the terminator is
  // added here and must not be part of the argument.
  explicit Source(const std::string& bytes) : data(bytes.begin(), bytes.end()) { data.push_back(0); }
  const char* c_str() const { return data.data(); }
  std::vector<char> data;
};

// A UCS-2 output of `capacity` units followed by one guard unit.
struct UnitOut {
  // A capacity of 4 gives five units with the guard at index 4. A capacity of 0 or less leaves the
  // guard alone, so even a stray terminator would hit it.
  explicit UnitOut(int capacity) : units(static_cast<size_t>(capacity > 0 ? capacity : 0) + 1, kGuardUnit), cap(capacity) {}
  unsigned short* data() { return units.data(); }
  bool guardIntact() const { return units.back() == kGuardUnit; }
  // n may reach capacity + 1, which then includes the guard, but must not go beyond that.
  Units prefix(int n) const { return Units(units.begin(), units.begin() + n); }
  Units units;
  int cap;
};

// A byte output of `capacity` bytes followed by one guard byte.
struct ByteOut {
  explicit ByteOut(int capacity) : bytes(static_cast<size_t>(capacity > 0 ? capacity : 0) + 1, kGuardByte) {}
  char* data() { return bytes.data(); }
  bool guardIntact() const { return bytes.back() == kGuardByte; }
  std::string prefix(int n) const { return std::string(bytes.begin(), bytes.begin() + n); }
  std::vector<char> bytes;
};

// --- Lengths and copies ------------------------------------------------------------------

TEST(CodeUtilsStrings, LengthsCountUpToTheTerminatorAndNullIsEmpty) {
  EXPECT_EQ(CodeUtils::strlen(nullptr), 0);
  EXPECT_EQ(CodeUtils::strlen(""), 0);
  EXPECT_EQ(CodeUtils::strlen("\x93\xfa\x96\x7b"), 4);  // bytes, not characters
  EXPECT_EQ(CodeUtils::strlen("ab\0cd"), 2);

  const unsigned short text[] = {0x65E5, 0x672C, 'x', 0, 'y', 0};
  // Null and a pointer to the terminator both count as an empty string.
  EXPECT_EQ(CodeUtils::wstrlen(nullptr), 0);
  EXPECT_EQ(CodeUtils::wstrlen(text + 3), 0);
  EXPECT_EQ(CodeUtils::wstrlen(text), 3);
  // With signed units these values would be negative; they must count like other units and not end
  // the string.
  const unsigned short high[] = {0xFFFF, 0x8000, 0};  // units are unsigned
  EXPECT_EQ(CodeUtils::wstrlen(high), 2);
}

TEST(CodeUtilsStrings, WstrcpyCopiesTheTerminatorAndReturnsTheDestination) {
  const unsigned short source[] = {0x3042, 'A', 0xFF71, 0};
  // One unit more than the source needs, so the last one shows that copying stops after the
  // terminator.
  Units destination(5, kGuardUnit);
  EXPECT_EQ(CodeUtils::wstrcpy(destination.data(), source), destination.data());
  EXPECT_EQ(destination, (Units{0x3042, 'A', 0xFF71, 0, kGuardUnit}));

  destination.assign(2, kGuardUnit);
  // A null source is copied as an empty string: one terminator is written and the next unit is
  // left alone.
  EXPECT_EQ(CodeUtils::wstrcpy(destination.data(), nullptr), destination.data());
  EXPECT_EQ(destination, (Units{0, kGuardUnit}));
  EXPECT_EQ(CodeUtils::wstrcpy(nullptr, source), nullptr);
}

// --- Shift-JIS to UCS-2 ------------------------------------------------------------------

struct SjisPair {
  const char* what;
  std::string bytes;
  unsigned short ucs2;
};

const std::vector<SjisPair>& sjisPairs() {
  // Built at the first call and then kept, so the returned reference stays valid for the callers.
  static const std::vector<SjisPair> pairs = {
      {"ASCII letter", "A", 0x0041},
      {"ASCII backslash stays ASCII", "\x5C", 0x005C},
      {"ASCII tilde stays ASCII", "\x7E", 0x007E},
      {"control byte", "\x01", 0x0001},
      {"half-width katakana first", "\xA1", 0xFF61},
      {"half-width katakana a", "\xB1", 0xFF71},
      {"half-width katakana last", "\xDF", 0xFF9F},
      {"ideographic space", "\x81\x40", 0x3000},
      {"ideographic full stop", "\x81\x42", 0x3002},
      {"fullwidth reverse solidus", "\x81\x5F", 0xFF3C},
      {"wave dash as fullwidth tilde", "\x81\x60", 0xFF5E},
      {"minus as fullwidth hyphen-minus", "\x81\x7C", 0xFF0D},
      {"cent sign as fullwidth", "\x81\x91", 0xFFE0},
      {"not sign as fullwidth", "\x81\xCA", 0xFFE2},
      {"black star", "\x81\x9A", 0x2605},
      {"fullwidth digit zero", "\x82\x4F", 0xFF10},
      {"fullwidth capital A", "\x82\x60", 0xFF21},
      {"hiragana a", "\x82\xA0", 0x3042},
      {"hiragana n", "\x82\xF1", 0x3093},
      {"katakana small a", "\x83\x40", 0x30A1},
      {"katakana a", "\x83\x41", 0x30A2},
      {"katakana vu", "\x83\x94", 0x30F4},
      {"greek capital alpha", "\x83\x9F", 0x0391},
      {"cyrillic capital a", "\x84\x40", 0x0410},
      {"NEC circled digit one", "\x87\x40", 0x2460},
      {"first level-1 kanji", "\x88\x9F", 0x4E9C},
      {"kanji sun", "\x93\xFA", 0x65E5},
      {"kanji book", "\x96\x7B", 0x672C},
      {"kanji moon", "\x8C\x8E", 0x6708},
      {"first level-2 kanji", "\x98\x9F", 0x5F0C},
      {"last JIS X 0208 kanji", "\xEA\xA4", 0x7199},
      {"NEC-selected IBM kanji", "\xED\x40", 0x7E8A},
      {"user-defined area start", "\xF0\x40", 0xE000},
      {"IBM small roman one", "\xFA\x40", 0x2170},
      {"last IBM kanji", "\xFC\x4B", 0x9ED1},
  };
  return pairs;
}

TEST(CodeUtilsSjis, KnownPairsConvertAsCharactersAndAsStrings) {
  for (const SjisPair& pair : sjisPairs()) {
    SCOPED_TRACE(pair.what);
    // The casts keep bytes above 0x7F from being sign-extended: 82 A0 becomes 0x82A0, where a
    // signed 0xA0 would set all the upper bits.
    const unsigned code = pair.bytes.size() == 1
                              ? static_cast<unsigned char>(pair.bytes[0])
                              : static_cast<unsigned char>(pair.bytes[0]) << 8 | static_cast<unsigned char>(pair.bytes[1]);
    EXPECT_EQ(CodeUtils::convertCharSJIStoUCS2(static_cast<unsigned short>(code)), pair.ucs2);

    // The neighbours show that exactly the code's own bytes are consumed. 'y' is 0x79, a valid
    // trail byte, so a one-byte code mistaken for a lead byte would swallow it.
    const Source text("x" + pair.bytes + "y");
    UnitOut out(8);
    ASSERT_EQ(CodeUtils::convertStrSJIStoUCS2(out.data(), text.c_str(), out.cap), 3);
    // Four units for a result of 3, since the returned count leaves out the terminator.
    EXPECT_EQ(out.prefix(4), (Units{'x', pair.ucs2, 'y', 0}));
  }
}

TEST(CodeUtilsSjis, CharactersThatAreNoCodeGiveZero) {
  // The character form takes a single number and has no way to report an error but 0, so a lead
  // byte alone, a bad trail byte and an unassigned code all look the same to its caller.
  const std::vector<std::pair<unsigned short, const char*>> cases = {
      {0x0000, "zero"},
      {0x0080, "0x80 is no character"},
      {0x00A0, "0xA0 is no character"},
      {0x00FD, "0xFD is no character"},
      {0x0081, "a lead byte alone"},
      {0x8540, "lead byte of an empty row"},
      {0x817F, "0x7F is no trail byte"},
      {0x813F, "trail byte below 0x40"},
      {0x81FD, "trail byte above 0xFC"},
      {0xA140, "two single-byte characters"},
      {0x4142, "two ASCII bytes"},
      {0xFD40, "0xFD leads nothing"},
      {0x82F2, "hole after hiragana n"},
  };
  for (const auto& [code, what] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(CodeUtils::convertCharSJIStoUCS2(code), 0);
  }
}

// Preference among codes that decode to one character: what the reverse direction must pick.
int sjisPreference(unsigned code) {
  // One-byte codes have 0 here and fall through to preference 0, the best. Lower numbers win:
  // U+2160 is taken from row 0x87 (1) before its IBM copy (2).
  const unsigned lead = code >> 8;
  if (lead == 0x87) return 1;                  // NEC row 13
  if (lead >= 0xFA && lead <= 0xFC) return 2;  // IBM extensions
  if (lead == 0xED || lead == 0xEE) return 3;  // NEC-selected copies of the IBM extensions
  return 0;                                    // JIS X 0208 and one-byte codes
}

// Joins the bytes high byte first and needs at least one of them. A single 0 byte, which stands
// for an unmapped character, gives 0.
unsigned sjisCodeOf(const std::string& bytes) {
  if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]);
  return static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
}

std::string toSjis(unsigned short unit) {
  const unsigned short text[] = {unit, 0};
  // The longest code is two bytes, three with the terminator, so nothing is cut at a capacity of
  // 4.
  ByteOut out(4);
  const int n = CodeUtils::convertStrUCS2toSJIS(out.data(), text, 4);
  return n < 0 ? std::string("<cut>") : out.prefix(n);
}

TEST(CodeUtilsSjis, EveryTableEntryRoundTripsToThePreferredCode) {
  // Gathers for each character the codes that decode to it; the reverse direction can return just
  // one of them.
  std::map<unsigned short, std::vector<unsigned>> codesOf;
  for (unsigned code = 1; code <= 0xFFFF; ++code) {
    const unsigned short unit = CodeUtils::convertCharSJIStoUCS2(static_cast<unsigned short>(code));
    if (unit != 0) codesOf[unit].push_back(code);
  }
  // The 9794 codes lead to 9396 characters, which leaves 398 codes that repeat a character.
  ASSERT_EQ(codesOf.size(), 9396u);  // distinct characters of 127 ASCII, 63 kana and 9604 two-byte codes

  int duplicated = 0;
  for (const auto& [unit, codes] : codesOf) {
    const std::string back = toSjis(unit);
    ASSERT_GE(back.size(), 1u);
    const unsigned chosen = sjisCodeOf(back);
    // Checked before the preference, because a chosen code of the right class is worth nothing if
    // it decodes to something else.
    ASSERT_EQ(CodeUtils::convertCharSJIStoUCS2(static_cast<unsigned short>(chosen)), unit) << std::hex << unit;
    // Starts one above the worst preference, 3, so the first code in the list replaces it.
    int best = 4;
    for (unsigned code : codes) best = std::min(best, sjisPreference(code));
    // Compares the class of the code and not the code itself. U+9AD9, for example, must come back
    // as an IBM extension (2) and not as its NEC-selected copy (3).
    EXPECT_EQ(sjisPreference(chosen), best) << std::hex << "U+" << unit << " -> " << chosen;
    if (codes.size() > 1) ++duplicated;
  }
  // 398 repeated codes over 396 characters means that one or two characters have more than two
  // codes.
  EXPECT_EQ(duplicated, 396);
}

TEST(CodeUtilsSjis, EveryReverseEntryDecodesBackExceptTheOneWayMappings) {
  // Characters that the code page's encoder accepts although no code decodes to them.
  const std::map<unsigned short, unsigned> oneWay = {
      {0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00A5, 0x5C},   {0x00AC, 0x81CA}, {0x2014, 0x815C},
      {0x2016, 0x8161}, {0x203E, 0x7E},   {0x2212, 0x817C}, {0x301C, 0x8160},
  };
  int mapped = 0;
  for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
    const std::string bytes = toSjis(static_cast<unsigned short>(unit));
    ASSERT_GE(bytes.size(), 1u);
    const unsigned code = sjisCodeOf(bytes);
    if (code == 0) continue;  // no Shift-JIS code: a 0 byte
    ++mapped;
    const auto special = oneWay.find(static_cast<unsigned short>(unit));
    if (special != oneWay.end()) {
      EXPECT_EQ(code, special->second) << std::hex << unit;
      // Makes sure the entry really is one-way; a table change that made it decode back would fail
      // here.
      EXPECT_NE(CodeUtils::convertCharSJIStoUCS2(static_cast<unsigned short>(code)), unit);
    } else {
      EXPECT_EQ(CodeUtils::convertCharSJIStoUCS2(static_cast<unsigned short>(code)), unit) << std::hex << unit;
    }
  }
  // The 9396 characters that have a code, plus the 9 one-way ones above.
  EXPECT_EQ(mapped, 9405);
}

struct SjisCase {
  const char* what;
  std::string text;
  // The capacity in units, which has to include room for the terminator.
  int size;
  // The units written without the terminator, or -1 when the text was cut.
  int result;
  Units written;  // the units the destination holds afterwards, terminator included
};

void checkSjis(const SjisCase& c) {
  SCOPED_TRACE(c.what);
  const Source text(c.text);
  UnitOut out(c.size);
  EXPECT_EQ(CodeUtils::convertStrSJIStoUCS2(out.data(), text.c_str(), c.size), c.result);
  // Compares only as many units as the case lists; the guard check that follows covers the end of
  // the buffer.
  EXPECT_EQ(out.prefix(static_cast<int>(c.written.size())), c.written);
  EXPECT_TRUE(out.guardIntact());
}

TEST(CodeUtilsSjis, CapacityRules) {
  // A full buffer keeps whole characters, is still terminated and returns -1: size 3 for three
  // characters stores two and the terminator. Literals such as "\x7b" "A" are split because a hex
  // escape would otherwise take the following letter as another digit.
  const std::vector<SjisCase> cases = {
      {"exact fit", "\x93\xfa\x96\x7b" "A", 4, 3, {0x65E5, 0x672C, 'A', 0}},
      {"room to spare", "\x93\xfa" "A", 8, 2, {0x65E5, 'A', 0}},
      {"one unit short", "\x93\xfa\x96\x7b" "A", 3, -1, {0x65E5, 0x672C, 0}},
      {"cut before a kanji", "AB\x93\xfa", 3, -1, {'A', 'B', 0}},
      {"size 1 holds only the terminator", "", 1, 0, {0}},
      {"size 1 with text", "A", 1, -1, {0}},
      {"empty text", "", 4, 0, {0}},
      {"callers pass strlen + 1", "\xB1\x82\xA0\x88\x9F", 6, 3, {0xFF71, 0x3042, 0x4E9C, 0}},
  };
  for (const SjisCase& c : cases) checkSjis(c);
}

TEST(CodeUtilsSjis, NoRoomForTheTerminatorWritesNothing) {
  // Without room for even the terminator the result is -1 and the destination stays untouched, so
  // a caller cannot count on a terminated string here.
  for (int size : {0, -1, -1000}) {
    Units out(2, kGuardUnit);
    EXPECT_EQ(CodeUtils::convertStrSJIStoUCS2(out.data(), "A", size), -1);
    EXPECT_EQ(out, (Units{kGuardUnit, kGuardUnit}));
  }
  UnitOut out(2);
  // A null source counts as empty text: the result is 0 and the terminator is written.
  EXPECT_EQ(CodeUtils::convertStrSJIStoUCS2(out.data(), nullptr, 2), 0);
  EXPECT_EQ(out.prefix(1), (Units{0}));
}

TEST(CodeUtilsSjis, InvalidInput) {
  // Three rules decide these cases. A lead byte before the terminator vanishes. A lead byte before
  // a byte that cannot trail gives 0, and that byte is read again by itself. A lead with a valid
  // trail is one code even if unmapped, so 82 41 42 gives 0 and 'B'. In the last case the dropped
  // byte needs no unit, so a full buffer still reports 1 and not -1.
  const std::vector<SjisCase> cases = {
      {"lead byte before the terminator is dropped", "A\x82", 8, 1, {'A', 0}},
      {"two-byte code then a lone lead byte", "\x82\xA0\x93", 8, 1, {0x3042, 0}},
      {"lead byte before a digit gives 0, the digit stays", "\x82" "1", 8, 2, {0, '1', 0}},
      {"letters are trail bytes: lead and letter form one unmapped code", "\x82" "AB", 8, 2, {0, 'B', 0}},
      {"lead byte before 0x7F", "\x81\x7F", 8, 2, {0, 0x7F, 0}},
      {"lead byte before 0xFD", "\x81\xFD" "B", 8, 3, {0, 0, 'B', 0}},
      {"lead byte before a space", "\x81 \x82\xA0", 8, 3, {0, ' ', 0x3042, 0}},
      {"unmapped code in an empty row", "\x85\x40" "A", 8, 2, {0, 'A', 0}},
      {"unmapped code in a used row", "\x82\xF2" "A", 8, 2, {0, 'A', 0}},
      {"bytes that are no character", "\x80\xA0\xFD\xFE\xFF", 8, 5, {0, 0, 0, 0, 0, 0}},
      {"lone lead byte at the limit is dropped, no cut", "\x82\xA0\x82", 2, 1, {0x3042, 0}},
  };
  for (const SjisCase& c : cases) checkSjis(c);
}

// --- UTF-8 to UCS-2 ----------------------------------------------------------------------

struct Utf8Case {
  const char* what;
  std::string bytes;  // the source; `length` bytes of it are given
  // Counts the terminator if it is to be decoded; the decoder stops at this length or at a 0 byte,
  // whichever comes first.
  int length;
  unsigned outBytes;
  // In bytes, and with the terminator if one was written, unlike the Shift-JIS conversion, which
  // counts units without it.
  int result;
  Units written;  // units expected in the destination (a cut output is not terminated)
};

// The source block is exactly `length` bytes, so nothing beyond it can be read, and the
// destination exactly outBytes / 2 units, followed by a guard.
void checkUtf8(const Utf8Case& c) {
  SCOPED_TRACE(c.what);
  // A negative length gives an empty block here, while the call below still receives the negative
  // number.
  std::vector<char> source(c.bytes.begin(), c.bytes.begin() + std::max(c.length, 0));
  // An odd byte count rounds down: 5 bytes are two units, and the guard follows directly after
  // them.
  const int units = static_cast<int>(c.outBytes / 2);
  UnitOut out(units);
  EXPECT_EQ(CodeUtils::decodeStrUTF8toUCS2(out.data(), source.data(), c.length, c.outBytes), c.result);
  EXPECT_EQ(out.prefix(static_cast<int>(c.written.size())), c.written);
  EXPECT_TRUE(out.guardIntact());
  // Where the result is shorter than the buffer, the unit right after it must be untouched as
  // well, which the guard at the far end would not show.
  if (static_cast<int>(c.written.size()) < units) {
    EXPECT_EQ(out.units[c.written.size()], kGuardUnit) << "wrote past its result";
  }
}

TEST(CodeUtilsUtf8, DecodesOneToThreeByteSequences) {
  // The strings take an explicit length so that the final NUL is part of them. E3 81 82 decodes as
  // 3 << 12 | 1 << 6 | 2 = 0x3042; with its terminator such a character makes 4 bytes of result.
  const std::vector<Utf8Case> cases = {
      {"ASCII", std::string("Az\0", 3), 3, 64, 6, {'A', 'z', 0}},
      {"two bytes", std::string("\xC2\xA9\xDF\xBF\0", 5), 5, 64, 6, {0x00A9, 0x07FF, 0}},
      {"first two-byte form", std::string("\xC2\x80\0", 3), 3, 64, 4, {0x0080, 0}},
      {"three bytes", std::string("\xE3\x81\x82\xE8\xBB\x8A\0", 7), 7, 64, 6, {0x3042, 0x8ECA, 0}},
      {"first three-byte form", std::string("\xE0\xA0\x80\0", 4), 4, 64, 4, {0x0800, 0}},
      {"last UCS-2 unit", std::string("\xEF\xBF\xBF\0", 4), 4, 64, 4, {0xFFFF, 0}},
      {"around the surrogates", std::string("\xED\x9F\xBF\xEE\x80\x80\0", 7), 7, 64, 6, {0xD7FF, 0xE000, 0}},
  };
  for (const Utf8Case& c : cases) checkUtf8(c);
}

TEST(CodeUtilsUtf8, OutBytesCutAndTheCountedTerminator) {
  const std::string aiu("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\0", 10);  // three kana and NUL
  // Lack of room is no error in this conversion. With 6 output bytes the three kana fill the
  // buffer, the result is 6 and there is no terminator, so a caller has to compare the result with
  // what it expects. At length 8 the source ends within the third kana, which is left out.
  const std::vector<Utf8Case> cases = {
      {"all fits, terminator counted", aiu, 10, 8, 8, {0x3042, 0x3044, 0x3046, 0}},
      {"no room for the terminator", aiu, 10, 6, 6, {0x3042, 0x3044, 0x3046}},
      {"cut after two units", aiu, 10, 4, 4, {0x3042, 0x3044}},
      {"odd byte count rounds down", aiu, 10, 5, 4, {0x3042, 0x3044}},
      {"one byte holds nothing", aiu, 10, 1, 0, {}},
      {"no output bytes", aiu, 10, 0, 0, {}},
      {"length without the NUL: no terminator", aiu, 9, 64, 6, {0x3042, 0x3044, 0x3046}},
      {"length ends inside a sequence: dropped", aiu, 8, 64, 4, {0x3042, 0x3044}},
      {"length stops before the end", aiu, 3, 64, 2, {0x3042}},
      {"zero length", aiu, 0, 64, 0, {}},
      {"negative length", aiu, -5, 64, 0, {}},
      {"the NUL ends decoding within length", std::string("A\0B\0", 4), 4, 64, 4, {'A', 0}},
      {"just the terminator", std::string("\0", 1), 1, 2, 2, {0}},
  };
  for (const Utf8Case& c : cases) checkUtf8(c);
}

TEST(CodeUtilsUtf8, InvalidInput) {
  // A sequence that starts validly and breaks off gives one 0, and decoding resumes at the byte
  // that broke it: E3 81 41 gives 0 and 'A'. If the second byte is already impossible after its
  // lead, each byte gives its own 0: E0 80 80 gives three, and with 'A' and the terminator that
  // makes five units, 10 bytes. A sequence cut by the terminator or by the length gives nothing.
  const std::vector<Utf8Case> cases = {
      {"stray continuation byte", std::string("\x80" "A\0", 3), 3, 64, 6, {0, 'A', 0}},
      {"overlong two-byte NUL", std::string("\xC0\x80\0", 3), 3, 64, 6, {0, 0, 0}},
      {"overlong two-byte A", std::string("\xC1\x81" "A\0", 4), 4, 64, 8, {0, 0, 'A', 0}},
      {"overlong three-byte form", std::string("\xE0\x80\x80" "A\0", 5), 5, 64, 10, {0, 0, 0, 'A', 0}},
      {"high surrogate", std::string("\xED\xA0\x80" "A\0", 5), 5, 64, 10, {0, 0, 0, 'A', 0}},
      {"low surrogate", std::string("\xED\xBF\xBF\0", 4), 4, 64, 8, {0, 0, 0, 0}},
      {"four-byte character gives one 0", std::string("\xF0\x9F\x98\x80" "A\0", 6), 6, 64, 6, {0, 'A', 0}},
      {"last four-byte character", std::string("\xF4\x8F\xBF\xBF\0", 5), 5, 64, 4, {0, 0}},
      {"overlong four-byte form", std::string("\xF0\x8F\xBF\xBF\0", 5), 5, 64, 10, {0, 0, 0, 0, 0}},
      {"beyond U+10FFFF", std::string("\xF4\x90\x80\x80\0", 5), 5, 64, 10, {0, 0, 0, 0, 0}},
      {"bytes that start nothing", std::string("\xF5\xFE\xFF\0", 4), 4, 64, 8, {0, 0, 0, 0}},
      {"lead then ASCII", std::string("\xE3" "A\0", 3), 3, 64, 6, {0, 'A', 0}},
      {"valid start then ASCII gives one 0", std::string("\xE3\x81" "A\0", 4), 4, 64, 6, {0, 'A', 0}},
      {"four-byte start then ASCII gives one 0", std::string("\xF0\x9F\x98" "A\0", 5), 5, 64, 6, {0, 'A', 0}},
      {"sequence cut by the terminator is dropped", std::string("A\xE3\x81\0", 4), 4, 64, 4, {'A', 0}},
      {"lead before the terminator is dropped", std::string("A\xC3\0", 3), 3, 64, 4, {'A', 0}},
      {"sequence cut by the end of length is dropped", std::string("A\xE3\x81", 3), 3, 64, 2, {'A'}},
      {"four-byte lead cut by length", std::string("\xF0\x9F", 2), 2, 64, 0, {}},
  };
  for (const Utf8Case& c : cases) checkUtf8(c);
}

// --- EUC-JP to Shift-JIS -----------------------------------------------------------------

struct ByteCase {
  const char* what;
  std::string text;
  // The capacity in bytes, terminator included.
  int size;
  int result;
  std::string written;  // bytes the destination holds afterwards, terminator included
};

void checkEuc(const ByteCase& c) {
  SCOPED_TRACE(c.what);
  const Source text(c.text);
  ByteOut out(c.size);
  EXPECT_EQ(CodeUtils::convertStrEUCtoSJIS(out.data(), text.c_str(), c.size), c.result);
  // Compared as hex, since most of the expected bytes are not printable and some are 0.
  EXPECT_EQ(hex(out.prefix(static_cast<int>(c.written.size()))), hex(c.written));
  EXPECT_TRUE(out.guardIntact());
}

TEST(CodeUtilsEuc, ConvertsAsciiKanaAndKanji) {
  // An EUC byte is the row or cell number plus 0xA0, so B4 C1 is row 20, cell 33, which Shift-JIS
  // writes as 8A BF. The prefix 8E is dropped and leaves the kana byte; 8F announces a two-byte
  // code from JIS X 0212.
  const std::vector<ByteCase> cases = {
      {"ASCII", "Ab~\\", 8, 4, std::string("Ab~\\\0", 5)},
      {"hiragana", "\xA4\xA2\xA4\xF3", 8, 4, std::string("\x82\xA0\x82\xF1\0", 5)},
      {"kanji", "\xB4\xC1\xBB\xFA", 8, 4, std::string("\x8A\xBF\x8E\x9A\0", 5)},
      {"row-1 symbols", "\xA1\xA1\xA1\xC1", 8, 4, std::string("\x81\x40\x81\x60\0", 5)},
      {"last JIS X 0208 kanji", "\xF4\xA6", 8, 2, std::string("\xEA\xA4\0", 3)},
      {"half-width katakana shrink to one byte", "\x8E\xB1\x8E\xDF", 8, 2, std::string("\xB1\xDF\0", 3)},
      {"JIS X 0212 kanji of the IBM extensions", "\x8F\xB0\xA9", 8, 2, std::string("\xFA\x68\0", 3)},
      {"JIS X 0212 fullwidth tilde", "\x8F\xA2\xB7", 8, 2, std::string("\x81\x60\0", 3)},
      {"mixed", "a\xC6\xFC\x8E\xB1" "b", 8, 5, std::string("a\x93\xFA\xB1" "b\0", 6)},
  };
  for (const ByteCase& c : cases) checkEuc(c);
}

TEST(CodeUtilsEuc, LimitRules) {
  const std::string kanji2("\xB4\xC1\xBB\xFA");  // two kanji, 4 bytes in both encodings
  // A character is written only if it fits whole with the terminator behind it. At size 4 the
  // second kanji would need 5 bytes, so one kanji remains and the result is -1; at size 2 not even
  // the first fits and only the terminator is left.
  const std::vector<ByteCase> cases = {
      {"exact fit", kanji2, 5, 4, std::string("\x8A\xBF\x8E\x9A\0", 5)},
      {"one byte short cuts the whole character", kanji2, 4, -1, std::string("\x8A\xBF\0", 3)},
      {"two bytes short", kanji2, 3, -1, std::string("\x8A\xBF\0", 3)},
      {"no room for the first character", kanji2, 2, -1, std::string("\0", 1)},
      {"size 1 holds only the terminator", "", 1, 0, std::string("\0", 1)},
      {"kana at the limit", "\x8E\xB1\x8E\xB2", 3, 2, std::string("\xB1\xB2\0", 3)},
      {"kana over the limit", "\x8E\xB1\x8E\xB2", 2, -1, std::string("\xB1\0", 2)},
      {"callers pass strlen + 1", "a\xC6\xFC\x8E\xB1", 6, 4, std::string("a\x93\xFA\xB1\0", 5)},
  };
  for (const ByteCase& c : cases) checkEuc(c);
  // No room for the terminator: -1 again, and the first byte keeps its old value.
  for (int size : {0, -3}) {
    char out[2] = {kGuardByte, kGuardByte};
    EXPECT_EQ(CodeUtils::convertStrEUCtoSJIS(out, "A", size), -1);
    EXPECT_EQ(out[0], kGuardByte);
  }
}

TEST(CodeUtilsEuc, InvalidInput) {
  // A byte that cannot continue a code is read again as the start of the next. In 8E E0 A1 the 8E
  // gives 0, and E0 A1 is then an ordinary pair that becomes E0 9F. Codes that are well formed but
  // have no Shift-JIS form give one 0 for all their bytes.
  const std::vector<ByteCase> cases = {
      {"JIS X 0212 code without a Shift-JIS form", "\x8F\xB0\xA1" "A", 8, 2, std::string("\0A\0", 3)},
      {"undefined JIS X 0208 row 9", "\xA9\xA1" "A", 8, 2, std::string("\0A\0", 3)},
      {"undefined JIS X 0208 row 85", "\xF5\xA1" "A", 8, 2, std::string("\0A\0", 3)},
      {"lead byte before the terminator is dropped", "A\xB4", 8, 1, std::string("A\0", 2)},
      {"0x8E before the terminator is dropped", "A\x8E", 8, 1, std::string("A\0", 2)},
      {"0x8F before the terminator is dropped", "A\x8F", 8, 1, std::string("A\0", 2)},
      {"three-byte code cut by the terminator is dropped", "A\x8F\xB0", 8, 1, std::string("A\0", 2)},
      {"lead byte before ASCII gives 0, the byte stays", "\xB4" "A", 8, 2, std::string("\0A\0", 3)},
      {"0x8E before a non-kana byte", "\x8E\xE0\xA1" "A", 8, 4, std::string("\0\xE0\x9F" "A\0", 5)},
      {"0x8F before ASCII", "\x8F" "AB", 8, 3, std::string("\0AB\0", 4)},
      {"0x8F and one valid byte before ASCII give one 0", "\x8F\xB0" "A", 8, 2, std::string("\0A\0", 3)},
      {"bytes that start nothing", "\x80\xA0\xFF", 8, 3, std::string("\0\0\0\0", 4)},
  };
  for (const ByteCase& c : cases) checkEuc(c);
}

// --- UCS-2 to Shift-JIS ------------------------------------------------------------------

void checkUcs2(const char* what, const Units& text, int capacity, int result, const std::string& written) {
  SCOPED_TRACE(what);
  Units source(text);
  // Added here, so the case texts go without it; a 0 among their units would end the conversion
  // early.
  source.push_back(0);
  ByteOut out(capacity);
  EXPECT_EQ(CodeUtils::convertStrUCS2toSJIS(out.data(), source.data(), capacity), result);
  // Expected strings carry their terminator explicitly, because 0 bytes also stand for unmapped
  // characters.
  EXPECT_EQ(hex(out.prefix(static_cast<int>(written.size()))), hex(written));
  EXPECT_TRUE(out.guardIntact());
}

TEST(CodeUtilsUcs2, ConvertsEachKindOfCharacter) {
  checkUcs2("ASCII", {'A', '\\', '~'}, 8, 3, std::string("A\\~\0", 4));
  checkUcs2("half-width katakana", {0xFF71, 0xFF9F}, 8, 2, std::string("\xB1\xDF\0", 3));
  checkUcs2("kana and kanji", {0x3042, 0x30A2, 0x8ECA}, 8, 6, std::string("\x82\xA0\x83\x41\x8E\xD4\0", 7));
  checkUcs2("NEC row 13 before the IBM copy", {0x2160}, 8, 2, std::string("\x87\x54\0", 3));
  // U+9AD9 has a code in both blocks; the IBM one at FB FC must win over the copy under lead byte
  // ED or EE.
  checkUcs2("IBM extension before the NEC-selected copy", {0x9AD9}, 8, 2, std::string("\xFB\xFC\0", 3));
  checkUcs2("JIS X 0208 before NEC row 13", {0x222A}, 8, 2, std::string("\x81\xBE\0", 3));
  // 5C decodes to the backslash, so a text with a yen sign does not survive the way to Shift-JIS
  // and back.
  checkUcs2("one-way: yen sign", {0x00A5}, 8, 1, std::string("\x5C\0", 2));
  checkUcs2("one-way: wave dash", {0x301C}, 8, 2, std::string("\x81\x60\0", 3));
  checkUcs2("user-defined area", {0xE000}, 8, 2, std::string("\xF0\x40\0", 3));
}

TEST(CodeUtilsUcs2, CharactersWithoutACodeGiveAZeroByte) {
  // The 0 for the unmapped letter counts in the result, 3, so the length has to be taken from
  // there: a search for the first 0 byte would stop after 'a'.
  checkUcs2("e acute", {'a', 0x00E9, 'b'}, 8, 3, std::string("a\0b\0", 4));
  checkUcs2("lone surrogate", {0xD800, 'b'}, 8, 2, std::string("\0b\0", 3));
  checkUcs2("replacement character", {0xFFFD}, 8, 1, std::string("\0\0", 2));
  // The 0 takes one byte whatever the character, so the kana after it begins at offset 1.
  checkUcs2("hangul", {0xAC00, 0x3042}, 8, 3, std::string("\0\x82\xA0\0", 4));
}

TEST(CodeUtilsUcs2, CapacityRules) {
  const Units ai = {0x3042, 0x3044};  // 4 bytes of Shift-JIS
  checkUcs2("exact fit", ai, 5, 4, std::string("\x82\xA0\x82\xA2\0", 5));
  // The four bytes alone would fill the buffer and leave the terminator no place, so the second
  // kana is given up.
  checkUcs2("reaching capacity stops: cut and terminated", ai, 4, -1, std::string("\x82\xA0\0", 3));
  checkUcs2("two bytes short", ai, 3, -1, std::string("\x82\xA0\0", 3));
  checkUcs2("no room for the first character", ai, 2, -1, std::string("\0", 1));
  checkUcs2("one-byte characters", {'a', 'b'}, 3, 2, std::string("ab\0", 3));
  checkUcs2("one-byte character over", {'a', 'b'}, 2, -1, std::string("a\0", 2));
  checkUcs2("empty text in one byte", {}, 1, 0, std::string("\0", 1));
  // The 0 byte for the character and the terminator need two bytes together, so the call is cut
  // although the visible result looks the same as for empty text.
  checkUcs2("unmapped character takes a byte too", {0x00E9}, 1, -1, std::string("\0", 1));
  for (int capacity : {0, -1}) {
    // Even an empty text fails without capacity, since its terminator has no room.
    const unsigned short text[] = {0};
    char out[1] = {kGuardByte};
    EXPECT_EQ(CodeUtils::convertStrUCS2toSJIS(out, text, capacity), -1);
    EXPECT_EQ(out[0], kGuardByte);
  }
  char out[2] = {kGuardByte, kGuardByte};
  // A null source is again an empty text: 0 returned and the terminator written.
  EXPECT_EQ(CodeUtils::convertStrUCS2toSJIS(out, nullptr, 2), 0);
  EXPECT_EQ(out[0], 0);
}

// --- Counting without a destination ------------------------------------------------------

TEST(CodeUtilsCounting, NullDestinationGivesTheWholeSizeWhateverTheLimit) {
  // Gives four units; the lone lead byte at the end is left out of the count just as it is left
  // out of the output.
  const Source sjis("\x93\xfa\x96\x7b" "AB\x82");  // two kanji, two letters, a lone lead byte
  const Source euc("\xC6\xFC\x8E\xB1" "A\x8F\xB0\xA9");
  // Nine bytes: 3 for the kanji, 1 for 'A', 4 for a character outside UCS-2 and the NUL. They
  // decode to 65E5, 'A', 0 and the terminator, four units or 8 bytes.
  const std::string utf8("\xE6\x97\xA5" "A\xF0\x9F\x98\x80\0", 9);
  // Takes 2 + 1 + 1 + 1 bytes in Shift-JIS, the last one being the 0 for the unmapped U+00E9.
  const unsigned short ucs2[] = {0x65E5, 'A', 0xFF71, 0x00E9, 0};
  // The limit is ignored without a destination, even where it would be too small or invalid for a
  // real one. Passed as unsigned, -1 becomes a very large byte count.
  for (int limit : {-1, 0, 1, 2, 100}) {
    SCOPED_TRACE(limit);
    EXPECT_EQ(CodeUtils::convertStrSJIStoUCS2(nullptr, sjis.c_str(), limit), 4);
    // Two bytes for the kanji, one for the kana, one for 'A' and two for the three-byte code. To
    // allocate a buffer, a caller adds 1 for the terminator, which only the UTF-8 count already
    // includes.
    EXPECT_EQ(CodeUtils::convertStrEUCtoSJIS(nullptr, euc.c_str(), limit), 6);
    EXPECT_EQ(CodeUtils::decodeStrUTF8toUCS2(nullptr, utf8.data(), 9, static_cast<unsigned>(limit)), 8);
    EXPECT_EQ(CodeUtils::convertStrUCS2toSJIS(nullptr, ucs2, limit), 5);
  }
  // The count is what a destination with room gets.
  UnitOut units(8);
  EXPECT_EQ(CodeUtils::convertStrSJIStoUCS2(units.data(), sjis.c_str(), 8), 4);
  ByteOut bytes(8);
  EXPECT_EQ(CodeUtils::convertStrEUCtoSJIS(bytes.data(), euc.c_str(), 8), 6);
  EXPECT_EQ(CodeUtils::convertStrUCS2toSJIS(bytes.data(), ucs2, 8), 5);
  EXPECT_EQ(CodeUtils::decodeStrUTF8toUCS2(units.data(), utf8.data(), 9, 16), 8);
  EXPECT_EQ(CodeUtils::convertStrSJIStoUCS2(nullptr, nullptr, 0), 0);
  // A null source gives 0 whatever its stated length, without the 2 bytes of a terminator.
  EXPECT_EQ(CodeUtils::decodeStrUTF8toUCS2(nullptr, nullptr, 10, 64), 0);
}

// --- The font scaler's code-page bridge --------------------------------------------------

TEST(CodeUtilsBridge, ScalerConvertsThroughTheCodePagesOnceInstalled) {
  // Has to come before the conversions below, which expect kanji from the scaler's functions.
  dastel::installCodePageBridge();
  dastel::installCodePageBridge();  // idempotent

  // Kanji: the scaler's own stand-in knows none of them.
  UnitOut units(4);
  EXPECT_EQ(ConvertStrSJIStoUCS2(units.data(), "\x93\xfa" "A", 4), 2);
  EXPECT_EQ(units.prefix(3), (Units{0x65E5, 'A', 0}));
  UnitOut cut(3);
  // Room for two units and the terminator; the scaler's function follows the same rule for a cut
  // as CodeUtils: terminated, and -1.
  EXPECT_EQ(ConvertStrSJIStoUCS2(cut.data(), "\x93\xfa\x96\x7b" "A", 3), -1);
  EXPECT_EQ(cut.prefix(3), (Units{0x65E5, 0x672C, 0}));
  EXPECT_TRUE(cut.guardIntact());

  const unsigned short kanji[] = {0x65E5, 0x672C, 0};
  ByteOut bytes(8);
  EXPECT_EQ(ConvertStrUCS2toSJIS(bytes.data(), kanji, 8), 4);
  EXPECT_EQ(hex(bytes.prefix(5)), hex(std::string("\x93\xfa\x96\x7b\0", 5)));
  ByteOut exact(4);
  // The second kanji would bring the output to the capacity.
  EXPECT_EQ(ConvertStrUCS2toSJIS(exact.data(), kanji, 4), -1);
  EXPECT_TRUE(exact.guardIntact());
  EXPECT_EQ(ConvertStrUCS2toSJIS(nullptr, kanji, 0), 4) << "no destination only counts";
  const unsigned short unmapped[] = {'a', 0x00E9, 0};
  ByteOut zero(4);
  // The unmapped letter gives a counted 0 byte through the bridge too, so the result is 2 and a
  // second 0 follows as the terminator.
  EXPECT_EQ(ConvertStrUCS2toSJIS(zero.data(), unmapped, 4), 2);
  EXPECT_EQ(hex(zero.prefix(3)), hex(std::string("a\0\0", 3)));
}

}  // namespace
