// sjis2euc and euc2sjis: every JIS X 0208 cell round-trips, both agree with the C library's
// iconv (the test's oracle only) on every code it maps, and invalid trails, dropped bytes and
// in-place conversion behave as documented.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <optional>
#include <string>

#include "game/util/Utility.h"

namespace {

class Iconv {
public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> operator()(const std::string& bytes) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(bytes.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* o = out.data();
    size_t outLeft = out.size();
    if (iconv(cd_, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
  }

private:
  iconv_t cd_;
};

std::string toEuc(const std::string& sjis) {
  std::string out(sjis.size() + 1, '\0');
  EXPECT_EQ(sjis2euc(out.data(), sjis.c_str()), 0);
  return std::string(out.c_str());
}

std::string toSjis(const std::string& euc) {
  std::string out(euc.size() + 1, '\0');
  EXPECT_EQ(euc2sjis(out.data(), euc.c_str()), 0);
  return std::string(out.c_str());
}

std::string pair(int a, int b) { return std::string{static_cast<char>(a), static_cast<char>(b)}; }

TEST(CodeConversion, EveryJisCellRoundTrips) {
  for (int row = 1; row <= 94; ++row) {
    for (int cell = 1; cell <= 94; ++cell) {
      const std::string euc = pair(0xA0 + row, 0xA0 + cell);
      const std::string sjis = toSjis(euc);
      ASSERT_EQ(sjis.size(), 2u) << row << "-" << cell;
      const auto lead = static_cast<unsigned char>(sjis[0]);
      const auto trail = static_cast<unsigned char>(sjis[1]);
      EXPECT_TRUE((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF)) << row << "-" << cell;
      EXPECT_TRUE(trail >= 0x40 && trail <= 0xFC && trail != 0x7F) << row << "-" << cell;
      ASSERT_EQ(toEuc(sjis), euc) << row << "-" << cell;
    }
  }
}

TEST(CodeConversion, AgreesWithIconv) {
  Iconv eucToSjis("SHIFT_JIS", "EUC-JP");
  Iconv sjisToEuc("EUC-JP", "SHIFT_JIS");
  if (!eucToSjis.ok() || !sjisToEuc.ok()) GTEST_SKIP() << "iconv lacks EUC-JP or SHIFT_JIS";
  int agreed = 0;
  for (int row = 1; row <= 94; ++row) {
    for (int cell = 1; cell <= 94; ++cell) {
      const std::string euc = pair(0xA0 + row, 0xA0 + cell);
      const auto expected = eucToSjis(euc);
      if (!expected || expected->size() != 2) continue;
      EXPECT_EQ(toSjis(euc), *expected) << row << "-" << cell;
      const auto back = sjisToEuc(*expected);
      ASSERT_TRUE(back.has_value());
      EXPECT_EQ(toEuc(*expected), *back) << row << "-" << cell;
      ++agreed;
    }
  }
  // JIS X 0208 defines 6,879 characters.
  EXPECT_GE(agreed, 6879);
}

TEST(CodeConversion, InvalidTrailsAndOtherBytes) {
  const struct {
    std::string in;
    std::string out;
  } kSjis[] = {
      {"abc", "abc"},
      {"\x82\xA0" "a", "\xA4\xA2" "a"},                  // a hiragana, then ASCII
      {"\x81\x7F" "x", "\x81\x7F" "x"},                  // 0x7F is no trail: both copied
      {"\x81\x30" "x", "\x81\x30" "x"},
      {"\x81", "\x81"},                                  // the lead's "trail" is the terminator
      {"\xF0\x40\x82\xA0", "\xF0\x40\xA4\xA2"},          // beyond JIS X 0208: copied
      {"\xB1\xDF", "\xB1\xDF"},                          // single-byte katakana
      {"\x88\x9F\xEA\xA4", "\xB0\xA1\xF4\xA6"},          // first and last level-2 codes
  };
  for (const auto& c : kSjis) EXPECT_EQ(toEuc(c.in), c.out) << c.in;
  const struct {
    std::string in;
    std::string out;
  } kEuc[] = {
      {"abc", "abc"},
      {"\xA4\xA2" "a", "\x82\xA0" "a"},
      {"\xA4\x41" "b", "\xA4\x41" "b"},  // a lead with a trail below 0xA1: copied together
      {"\xA4", "\xA4"},
      {"\x80\xA0\xFF" "z", "z"},         // dropped
      {"\x8E\xB1", "\xB1"},              // the kana prefix is dropped; the kana ends the text
  };
  for (const auto& c : kEuc) EXPECT_EQ(toSjis(c.in), c.out) << c.in;
}

TEST(CodeConversion, InPlace) {
  char text[] = "A\x82\xA0\x81\x7F" "B";
  EXPECT_EQ(sjis2euc(text, nullptr), 0);
  EXPECT_STREQ(text, "A\xA4\xA2\x81\x7F" "B");
  // Back again, the 0x81 that EUC-JP cannot hold is dropped.
  EXPECT_EQ(euc2sjis(text, nullptr), 0);
  EXPECT_STREQ(text, "A\x82\xA0\x7F" "B");
  char dropped[] = "\xFF\xFFxy";
  euc2sjis(dropped, nullptr);
  EXPECT_STREQ(dropped, "xy");
}

}  // namespace
