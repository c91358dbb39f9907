// dastel::CodeUtils against the C library's iconv ("CP932", "EUC-JP", "UTF-8") over every
// one- and two-byte code, every EUC-JP code and every UCS-2 unit, and over random valid
// strings. The committed tables were generated from the same converters, so any difference
// is a fault in the tables or in the conversion code. Skipped where iconv lacks a converter.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "text/CodeUtils.h"

namespace {

using dastel::CodeUtils;
using Units = std::vector<unsigned short>;

// Drives the shown conversions over exhaustive or random input, takes the expected result from an
// Iconv converter and the actual one from a wrapper whose name starts with "our", and compares the
// two. UCS-2 text crosses into and out of iconv as raw bytes in the host's byte order, hence the
// choice of name here. The fixture opens its six converters anew for each test and skips the test
// when one is missing. In the exhaustive tests mismatches gather in a Differences object and a
// single check at the end reports them, so one bad code does not hide the rest.
const char* const kUcs2 = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "UCS-2LE" : "UCS-2BE";

class Iconv {
public:
  // iconv_open reports failure as the value -1 cast to iconv_t, not as null, so ok() tests for
  // that and the destructor must not close it.
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  // The object owns its descriptor; a copy would close it a second time.
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole input converted, or nothing when iconv refuses any part of it.
  std::optional<std::string> operator()(const void* data, size_t size) {
    // Returns the descriptor to its initial state, since one converter serves thousands of calls
    // and the previous one may have stopped in the middle of bad input.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Four output bytes per input byte exceed what these encodings need (an ASCII byte becomes two
    // bytes of UCS-2, a two-byte unit at most three of UTF-8), so a failure below means refused
    // input, not lack of room.
    std::string out(size * 4 + 16, '\0');
    char* in = static_cast<char*>(const_cast<void*>(data));
    size_t inLeft = size;
    char* o = out.data();
    size_t outLeft = out.size();
    // Covers input that ends inside a character as well as invalid input; a lone Shift-JIS lead
    // byte is therefore refused too.
    if (iconv(cd_, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
    // With a null input iconv writes out whatever it still holds back, which would otherwise be
    // missing from the result.
    if (iconv(cd_, nullptr, nullptr, &o, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
  }
  std::optional<std::string> operator()(const std::string& bytes) { return (*this)(bytes.data(), bytes.size()); }

private:
  iconv_t cd_;
};

Units unitsOf(const std::string& ucs2) {
  Units units(ucs2.size() / 2);
  // Copied rather than cast, as the string's bytes need not be aligned for 16-bit reads; an empty
  // vector may have a null data().
  if (!units.empty()) std::memcpy(units.data(), ucs2.data(), units.size() * 2);
  return units;
}

std::string bytesOf(const Units& units) {
  return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

// Splits a code into its bytes, high byte first: 0x93FA gives 93 FA, while 0x0081 gives the single
// byte 81, a lead byte alone.
std::string sjisBytes(unsigned code) {
  if (code < 0x100) return std::string(1, static_cast<char>(code));
  return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// The gap from 0xA0 to 0xDF between the two lead ranges holds the one-byte half-width katakana.
bool isSjisLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isSjisTrail(unsigned b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Conversions with ample room, as strings. Sources live in exact heap blocks.
Units ourSjisToUcs2(const std::string& text) {
  // The copy includes the terminator and nothing after it, so that a memory checker can notice a
  // read one byte too far.
  const std::vector<char> source(text.c_str(), text.c_str() + text.size() + 1);
  // No source byte yields more than one unit, so the text's length plus the terminator is enough.
  Units out(text.size() + 1);
  const int n = CodeUtils::convertStrSJIStoUCS2(out.data(), source.data(), static_cast<int>(out.size()));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

std::string ourUcs2ToSjis(const Units& text) {
  Units source(text);
  source.push_back(0);
  std::string out(text.size() * 2 + 1, '\0');
  const int n = CodeUtils::convertStrUCS2toSJIS(out.data(), source.data(), static_cast<int>(out.size()));
  // The length comes from the return value, not from the first 0 byte: a character without a code
  // is itself written as 0 and has to stay in the string.
  return n < 0 ? std::string("<cut>") : out.substr(0, static_cast<size_t>(n));
}

std::string ourEucToSjis(const std::string& text) {
  const std::vector<char> source(text.c_str(), text.c_str() + text.size() + 1);
  // Shift-JIS is never longer than EUC-JP: two-byte codes stay two bytes, 8E plus kana becomes
  // one, and 8F plus two bytes becomes two.
  std::string out(text.size() + 1, '\0');
  const int n = CodeUtils::convertStrEUCtoSJIS(out.data(), source.data(), static_cast<int>(out.size()));
  return n < 0 ? std::string("<cut>") : out.substr(0, static_cast<size_t>(n));
}

Units ourUtf8ToUcs2(const std::string& text) {
  const std::vector<char> source(text.c_str(), text.c_str() + text.size() + 1);
  Units out(text.size() + 1);
  // The source length counts the terminator and the last argument is in bytes, not units. For "A"
  // the call gets 2 and 4 and returns 4: the letter and the terminator.
  const int bytes = CodeUtils::decodeStrUTF8toUCS2(out.data(), source.data(), static_cast<int>(source.size()),
                                                   static_cast<unsigned>(out.size() * 2));
  // EXPECT and not ASSERT, because an ASSERT can only be used in a function returning void.
  EXPECT_GE(bytes, 2);
  EXPECT_EQ(bytes % 2, 0);
  out.resize(static_cast<size_t>(bytes / 2));
  EXPECT_EQ(out.back(), 0) << "terminator missing";
  out.pop_back();
  return out;
}

class CodeUtilsOracle : public ::testing::Test {
protected:
  void SetUp() override {
    if (!sjisToUcs2.ok() || !ucs2ToSjis.ok() || !eucToSjis.ok() || !utf8ToUcs2.ok() || !ucs2ToUtf8.ok() ||
        !ucs2ToEuc.ok()) {
      GTEST_SKIP() << "iconv lacks CP932, EUC-JP or UTF-8";
    }
  }

  // The target encoding comes first, as in iconv_open, although the member names read source to
  // target.
  Iconv sjisToUcs2{kUcs2, "CP932"};
  Iconv ucs2ToSjis{"CP932", kUcs2};
  Iconv eucToSjis{"CP932", "EUC-JP"};
  Iconv ucs2ToEuc{"EUC-JP", kUcs2};
  Iconv utf8ToUcs2{kUcs2, "UTF-8"};
  Iconv ucs2ToUtf8{"UTF-8", kUcs2};
};

// Keeps the first few differences so that a broken table gives a readable report.
struct Differences {
  void add(const std::string& what) {
    // The count goes on past ten, so the final check still shows the full number of differences.
    if (++count <= 10) report += what + "\n";
  }
  int count = 0;
  std::string report;
};

std::string hexCode(unsigned v) {
  char s[16];
  std::snprintf(s, sizeof s, "%X", v);
  return s;
}

TEST_F(CodeUtilsOracle, EveryShiftJisCode) {
  Differences diff;
  int mapped = 0;
  for (unsigned code = 1; code <= 0xFFFF; ++code) {
    const std::string bytes = sjisBytes(code);
    const auto expected = sjisToUcs2(bytes);
    // A code is one character: anything else (refused, two characters) is no code.
    const unsigned short unit = expected && expected->size() == 2 ? unitsOf(*expected)[0] : 0;
    if (unit != 0) ++mapped;
    if (CodeUtils::convertCharSJIStoUCS2(static_cast<unsigned short>(code)) != unit) {
      diff.add("char " + hexCode(code));
    }
    // Only codes that make up one whole character go through the string conversion: a lone lead
    // byte is dropped there, and 0x4142 would come out as two letters.
    const bool complete = code < 0x100 ? !isSjisLead(code) : isSjisLead(code >> 8) && isSjisTrail(code & 0xFF);
    if (complete && ourSjisToUcs2(bytes) != Units{unit}) diff.add("string " + hexCode(code));
  }
  EXPECT_EQ(diff.count, 0) << diff.report;
  // Counted from iconv's answers: 127 ASCII codes, 63 half-width katakana and 9604 two-byte codes,
  // 9794 in all. It fails if the converter at hand has a different repertoire.
  EXPECT_EQ(mapped, 127 + 63 + 9604);
}

TEST_F(CodeUtilsOracle, EveryUcs2Unit) {
  Differences diff;
  for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
    const Units text = {static_cast<unsigned short>(unit)};
    const auto expected = ucs2ToSjis(bytesOf(text));
    // A unit iconv refuses, lone surrogates among them, is expected as one 0 byte with a returned
    // length of 1.
    if (ourUcs2ToSjis(text) != expected.value_or(std::string(1, '\0'))) diff.add("U+" + hexCode(unit));
  }
  EXPECT_EQ(diff.count, 0) << diff.report;
}

TEST_F(CodeUtilsOracle, EveryEucCode) {
  Differences diff;
  auto check = [&](const std::string& code) {
    const auto expected = eucToSjis(code);
    if (ourEucToSjis(code) != expected.value_or(std::string(1, '\0'))) {
      std::string name;
      for (unsigned char c : code) name += hexCode(c);
      diff.add(name);
    }
  };
  for (unsigned b = 1; b < 0x80; ++b) check(std::string(1, static_cast<char>(b)));
  // Runs past the last kana, 0xDF. From 0xE0 on, iconv refuses the pair, while ours writes 0 for
  // the 8E and drops the second byte as a lead before the terminator, which again makes one 0.
  for (unsigned t = 0xA1; t <= 0xFE; ++t) check(std::string{'\x8E', static_cast<char>(t)});
  // 94 rows by 94 cells, 8836 pairs, each tried alone as JIS X 0208 and behind 8F as JIS X 0212.
  for (unsigned lead = 0xA1; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
      check(std::string{static_cast<char>(lead), static_cast<char>(trail)});
      check(std::string{'\x8F', static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  EXPECT_EQ(diff.count, 0) << diff.report;
}

TEST_F(CodeUtilsOracle, EveryBmpCharacterInUtf8) {
  Differences diff;
  for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
    // Surrogates have no UTF-8 form, so there is nothing to decode.
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    const Units text = {static_cast<unsigned short>(unit)};
    const auto utf8 = ucs2ToUtf8(bytesOf(text));
    ASSERT_TRUE(utf8.has_value());
    if (ourUtf8ToUcs2(*utf8) != text) diff.add("U+" + hexCode(unit));
  }
  EXPECT_EQ(diff.count, 0) << diff.report;
}

// Short byte sequences, valid or not, each followed by 'A': where iconv decodes them ours
// gives the same units; where iconv refuses them ours gives a 0 unit and still the 'A'.
TEST_F(CodeUtilsOracle, ShortUtf8SequencesValidOrNot) {
  Differences diff;
  // iconv's word is not taken for four-byte sequences: it drops the tag characters
  // U+E0000-U+E007F instead of refusing them, where ours gives 0 as for any other.
  auto check = [&](const std::string& sequence, bool fourBytes = false) {
    const std::string text = sequence + "A";
    const auto expected = utf8ToUcs2(text);
    const Units ours = ourUtf8ToUcs2(text);
    bool good;
    if (fourBytes) {
      good = ours == Units{0, 'A'};
    } else if (expected) {
      good = ours == unitsOf(*expected);
    } else {
      // The number of zeros is left open, since it depends on how the bytes are grouped: ED A0 80
      // gives three, E3 81 before a letter gives one.
      good = !ours.empty() && ours.back() == 'A' && std::find(ours.begin(), ours.end(), 0) != ours.end();
    }
    if (!good) {
      std::string name;
      for (unsigned char c : sequence) name += hexCode(c) + " ";
      diff.add(name);
    }
  };
  for (unsigned b0 = 0x80; b0 <= 0xFF; ++b0) {
    check(std::string(1, static_cast<char>(b0)));
    // Starts at 1, because a 0 byte would end the text before the 'A'.
    for (unsigned b1 = 0x01; b1 <= 0xFF; ++b1) check(std::string{static_cast<char>(b0), static_cast<char>(b1)});
  }
  for (unsigned b0 = 0xE0; b0 <= 0xEF; ++b0) {
    for (unsigned b1 = 0x80; b1 <= 0xBF; ++b1) {
      // Goes one step beyond the continuation bytes 0x80 to 0xBF at either end.
      for (unsigned b2 = 0x7F; b2 <= 0xC0; ++b2) {
        check(std::string{static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2)});
      }
    }
  }
  for (unsigned b0 = 0xF0; b0 <= 0xF7; ++b0) {
    for (unsigned b1 = 0x80; b1 <= 0xBF; ++b1) {
      // F0 needs a second byte of at least 0x90, or the form is overlong; F4 allows at most 0x8F,
      // since F4 90 80 80 would be U+110000.
      const bool wellFormed = b0 <= 0xF4 && (b0 != 0xF0 || b1 >= 0x90) && (b0 != 0xF4 || b1 <= 0x8F);
      check(std::string{static_cast<char>(b0), static_cast<char>(b1), '\x80', '\x80'}, wellFormed);
      check(std::string{static_cast<char>(b0), static_cast<char>(b1), '\x80'});
    }
  }
  EXPECT_EQ(diff.count, 0) << diff.report;
}

TEST_F(CodeUtilsOracle, RandomValidStrings) {
  // The characters each encoding can carry, as iconv sees them.
  std::vector<unsigned> sjisCodes;
  for (unsigned code = 1; code <= 0xFFFF; ++code) {
    const auto u = sjisToUcs2(sjisBytes(code));
    if (u && u->size() == 2) sjisCodes.push_back(code);
  }
  std::vector<std::string> eucCodes;
  for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
    const Units text = {static_cast<unsigned short>(unit)};
    const auto euc = ucs2ToEuc(bytesOf(text));
    // Keeps characters that iconv can also carry on to Shift-JIS, so a random string made of them
    // has a defined expected result.
    if (euc && eucToSjis(*euc)) eucCodes.push_back(*euc);
  }
  // Guards against a nearly empty pool, with which the rounds below would prove little.
  ASSERT_GT(eucCodes.size(), 7000u);

  // A fixed seed repeats the same strings on each run with the same library, so a failing round
  // can be reproduced.
  std::mt19937 random(0x5EED);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    // From 0 to 47 characters, so the empty string can occur as well.
    const size_t length = pick(48);

    std::string sjis;
    for (size_t i = 0; i < length; ++i) sjis += sjisBytes(sjisCodes[pick(sjisCodes.size())]);
    const auto units = sjisToUcs2(sjis);
    ASSERT_TRUE(units.has_value());
    EXPECT_EQ(ourSjisToUcs2(sjis), unitsOf(*units));
    // Compared with iconv's way back and not with sjis itself: where two codes share a character,
    // the reverse direction returns the preferred one.
    EXPECT_EQ(ourUcs2ToSjis(unitsOf(*units)), ucs2ToSjis(*units).value_or("<refused>"));

    std::string euc;
    for (size_t i = 0; i < length; ++i) euc += eucCodes[pick(eucCodes.size())];
    EXPECT_EQ(ourEucToSjis(euc), eucToSjis(euc).value_or("<refused>"));

    Units text;
    for (size_t i = 0; i < length; ++i) {
      // Mostly Japanese, some ASCII and two-byte forms, anything else in the BMP.
      static const unsigned ranges[][2] = {{0x20, 0x7E}, {0x80, 0x7FF}, {0x3040, 0x30FF}, {0x4E00, 0x9FFF}, {0x800, 0xFFFF}};
      const auto& range = ranges[pick(5)];
      unsigned unit;
      // The last range runs across the surrogates; such a unit is drawn again, as it could not be
      // encoded.
      do {
        unit = range[0] + static_cast<unsigned>(pick(range[1] - range[0] + 1));
      } while (unit >= 0xD800 && unit <= 0xDFFF);
      text.push_back(static_cast<unsigned short>(unit));
    }
    const auto utf8 = ucs2ToUtf8(bytesOf(text));
    ASSERT_TRUE(utf8.has_value());
    EXPECT_EQ(ourUtf8ToUcs2(*utf8), text);
  }
}

}  // namespace
