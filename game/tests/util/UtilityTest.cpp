// The shared free functions: race-time texts, URL coding, UTF-8 byte classes, comma pieces,
// the scrolling line, float tests, the matrix copy, the console line and the card id scrambling.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/math/zirn_math.h"
#include "game/util/Utility.h"

namespace {

TEST(UtilityTime, RaceTimes) {
  const struct {
    int32_t ms;
    const char* text;
  } kCases[] = {
      {0, "--'--\"---"},        {-5, "--'--\"---"},       {INT32_MIN, "--'--\"---"}, {1, "00'00\"001"},
      {61234, "01'01\"234"},    {599999, "09'59\"999"},   {600000, "09'59\"999"},    {INT32_MAX, "09'59\"999"},
      {59999, "00'59\"999"},    {60000, "01'00\"000"},
  };
  for (const auto& c : kCases) EXPECT_STREQ(makeTimeString(c.ms).getText(), c.text) << c.ms;
}

TEST(UtilityTime, DifferenceTimes) {
  const struct {
    int32_t ms;
    const char* text;
  } kCases[] = {
      {0, "+00'00\"000"},  {-1500, "-00'01\"500"}, {1500, "+00'01\"500"},         {-61234, "-01'01\"234"},
      {600001, "+09'59\"999"}, {INT32_MAX, "+09'59\"999"}, {INT32_MIN, "-09'59\"999"}, {-599999, "-09'59\"999"},
  };
  for (const auto& c : kCases) EXPECT_STREQ(makeDiffTimeString(c.ms).getText(), c.text) << c.ms;
}

TEST(UtilityUrl, EncodeAndDecode) {
  const struct {
    const char* plain;
    const char* encoded;
  } kEncode[] = {
      {"a b/c", "a+b%2fc"}, {"*-.@_", "*-.@_"}, {"AZaz09", "AZaz09"}, {"\xE3\x81\x82", "%e3%81%82"},
      {"", ""},             {"a+b", "a%2bb"},   {"~%", "%7e%25"},
  };
  for (const auto& c : kEncode) {
    char out[64];
    urlEncode(out, c.plain);
    EXPECT_STREQ(out, c.encoded) << c.plain;
  }
  const struct {
    const char* encoded;
    const char* plain;
  } kDecode[] = {
      {"a%2Fb+c", "a/b+c"}, {"%41%4a%4A", "AJJ"}, {"100%", "100%"}, {"%4", "%4"},
      {"x%", "x%"},         {"%%41", "\xE4" "1"}, {"", ""},         {"%e3%81%82", "\xE3\x81\x82"},
  };
  for (const auto& c : kDecode) {
    char out[64];
    EXPECT_EQ(urlDecode(out, c.encoded), 0);
    EXPECT_STREQ(out, c.plain) << c.encoded;
  }
  // Every byte but the blank (which becomes "+", and "+" stays "+") comes back through both.
  std::string all;
  for (int b = 1; b < 256; ++b) {
    if (b != ' ') all += static_cast<char>(b);
  }
  std::vector<char> encoded(all.size() * 3 + 1);
  urlEncode(encoded.data(), all.c_str());
  std::vector<char> decoded(std::strlen(encoded.data()) + 1);
  urlDecode(decoded.data(), encoded.data());
  EXPECT_EQ(std::string(decoded.data()), all);
  // In place.
  char text[] = "a%2Fb%";
  urlDecode(text, nullptr);
  EXPECT_STREQ(text, "a/b%");
}

TEST(UtilityUtf8, ByteClasses) {
  const struct {
    unsigned char byte;
    int follow;
  } kCases[] = {
      {0x00, 0}, {0x7F, 0}, {0x80, -1}, {0x9F, -1}, {0xBF, -1}, {0xC0, 1}, {0xDF, 1},  {0xE0, 2},  {0xE3, 2},
      {0xEF, 2}, {0xF0, 3}, {0xF7, 3},  {0xF8, 4},  {0xFB, 4},  {0xFC, 5}, {0xFD, 5},  {0xFE, -1}, {0xFF, -1},
  };
  for (const auto& c : kCases) EXPECT_EQ(checkBitPatternUTF8(c.byte), c.follow) << int{c.byte};
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    EXPECT_EQ(isCodeUTF8(byte), b >= 0x80 && b <= 0xBF) << b;
    EXPECT_EQ(isCodeUTF8(byte), checkBitPatternUTF8(byte) == -1 && b < 0xFE) << b;
  }
}

std::vector<std::string> pieces(const char* text, char separator, int calls) {
  std::vector<char> buffer(text, text + std::strlen(text) + 1);
  char* cursor = buffer.data();
  std::vector<std::string> out;
  for (int i = 0; i < calls; ++i) {
    const char* piece = processCommaString(&cursor, separator);
    out.push_back(piece != nullptr ? piece : "<null>");
  }
  out.push_back(cursor == nullptr ? "<end>" : cursor);
  return out;
}

TEST(UtilityComma, Pieces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(pieces("90,90,90,90", ',', 4), (V{"90", "90", "90", "90", "<end>"}));
  EXPECT_EQ(pieces("90,90,90,90", ',', 3), (V{"90", "90", "90", "90"}));  // the cursor stands on the last
  EXPECT_EQ(pieces("a,b\nc,d", ',', 2), (V{"a", "b", "<end>"}));
  EXPECT_EQ(pieces("a,b\r\n", ',', 2), (V{"a", "b", "<end>"}));
  EXPECT_EQ(pieces("a,,b", ',', 3), (V{"a", "", "b", "<end>"}));
  EXPECT_EQ(pieces("", ',', 1), (V{"", "<end>"}));
  EXPECT_EQ(pieces("x;y,z", ';', 2), (V{"x", "y,z", "<end>"}));
  // Asking for more pieces than the text holds gives nulls, never a crash.
  EXPECT_EQ(pieces("1,2", ',', 4), (V{"1", "2", "<null>", "<null>", "<end>"}));
  EXPECT_EQ(processCommaString(nullptr, ','), nullptr);
}

TEST(UtilityScroll, XOfTheScrollingLine) {
  const struct {
    int32_t a, b, c, d;
    long x;
  } kCases[] = {
      {100, 300, 50, 10, 10},  {400, 300, 50, 10, 260},    {400, 300, 0, 10, 310},     {400, 300, 700, 10, 310},
      {400, 300, 750, 10, 260}, {300, 300, 50, 0, 250},    {400, 300, -50, 10, 360},   {0, 0, 5, 7, 7},
      {400, 300, INT32_MIN, 0, 300 + (2147483648L % 700)},
  };
  for (const auto& c : kCases) {
    char out[128];
    EXPECT_TRUE(makeScrollStringForFiT(nullptr, "Hi", out, 0, c.a, c.b, c.c, c.d, 20));
    EXPECT_EQ(std::string(out), "$t[" + std::to_string(c.x) + ":20]Hi$c[FFFFFF00]$$$u[3000]$c")
        << c.a << " " << c.b << " " << c.c;
  }
}

TEST(UtilityValues, FloatTestsAndMatrixCopy) {
  EXPECT_TRUE(FloatValueIsEPSILON(0.0f));
  EXPECT_TRUE(FloatValueIsEPSILON(1e-8f));
  EXPECT_TRUE(FloatValueIsEPSILON(-1e-8f));
  EXPECT_FALSE(FloatValueIsEPSILON(_sMath::EPSILON));
  EXPECT_FALSE(FloatValueIsEPSILON(1.2e-7f));
  EXPECT_TRUE(FloatValueIsEPSILON2(1e-21f));
  EXPECT_FALSE(FloatValueIsEPSILON2(2e-21f));
  EXPECT_FALSE(FloatValueIsEPSILON2(1e-8f));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(FloatValueIsNaN(nan));
  EXPECT_FALSE(Vector3dValueIsNan(_sSerial::_sVector3d{nan, nan, nan}));
  EXPECT_FALSE(Vector2dValueIsNan(_sSerial::_sVector2d{nan, nan}));

  _sSerial::_sMatrix44 m44;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m44.m[r][c] = static_cast<float>(r * 10 + c);
  }
  _sSerial::_sMatrix34 m34{};
  EXPECT_EQ(CopyMatrix44ToMatrix34(&m34, &m44), &m34);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m34.m[r][c], static_cast<float>(r * 10 + c));
  }
  EXPECT_FALSE(Matrix44ValueIsNan(m44));
  EXPECT_FALSE(Matrix34ValueIsNan(m34));
  EXPECT_TRUE(checkStringLength("", 0));
  EXPECT_TRUE(checkStringLength(reinterpret_cast<const unsigned char*>("long text"), 1));
  EXPECT_TRUE(checkStringLength2("a", "b", -1));
}

TEST(UtilityConsole, FormatsOneLineToTheErrorStream) {
  testing::internal::CaptureStderr();
  strPutConsole("lap %d of %s", 3, "five");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "lap 3 of five\n");
  // A longer text is cut to what the 4,096-byte buffer holds; the line feed still follows.
  const std::string wide(5000, 'x');
  testing::internal::CaptureStderr();
  strPutConsole("%s", wide.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(4095, 'x') + "\n");
}

TEST(UtilityCard, Shuffle7) {
  EXPECT_EQ(shuffle7(0x800000), -1);
  EXPECT_EQ(shuffle7(INT32_MAX), -1);
  // All groups 0: each complemented to 3, sum 0. All groups 3: each 0, the largest sum.
  EXPECT_EQ(shuffle7(0), 0x3FFFFF);
  EXPECT_EQ(shuffle7(0x400000), 0x7FFFFF);
  const uint32_t full = static_cast<uint32_t>(shuffle7(0x3FFFFF));
  EXPECT_EQ(full & 0x7FFFFFu, 0u);
  EXPECT_LT(full >> 23, 512u);
  EXPECT_GT(full >> 23, 0u);
  // Over every id: bit 22 stays, the low 22 bits are the complemented groups moved (so as many
  // ones as the id has zeros), and no two ids scramble alike.
  std::vector<bool> seen(1u << 23);
  for (uint32_t id = 0; id <= 0x7FFFFF; ++id) {
    const uint32_t r = static_cast<uint32_t>(shuffle7(static_cast<int>(id)));
    if ((r & 0x400000u) != (id & 0x400000u) ||
        std::popcount(r & 0x3FFFFFu) != 22 - std::popcount(id & 0x3FFFFFu) || seen[r & 0x7FFFFFu]) {
      ADD_FAILURE() << "id " << id << " gives " << r;
      break;
    }
    seen[r & 0x7FFFFFu] = true;
  }
  // The check sum moves with the groups' values.
  EXPECT_NE(static_cast<uint32_t>(shuffle7(1)) >> 23, static_cast<uint32_t>(shuffle7(4)) >> 23);
}

}  // namespace
