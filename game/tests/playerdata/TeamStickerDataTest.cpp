// Team sticker descriptions: the stored 152 bytes field by field, copies without the texture,
// the expansion for the renderer by layout, and the text file's keys, indices and values.
#include "game/playerdata/TeamSticker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// Each call parses into a new object, so a field that the text doesn't name shows its initial
// value. The cases below that expect 0 or empty text depend on that. The length is passed along,
// so the parser is given the end of the text explicitly.
cUserTeamStickerData fromText(const std::string& text) {
  cUserTeamStickerData d;
  d.readText(text.data(), static_cast<uint32_t>(text.size()));
  return d;
}

TEST(TeamStickerData, StoredFormFieldByField) {
  uint8_t b[152];
  // 3 is odd, so i * 3 + 1 modulo 256 gives 152 different byte values. A field read from the wrong
  // offset or in the wrong byte order can't match by chance.
  for (int i = 0; i < 152; ++i) b[i] = static_cast<uint8_t>(i * 3 + 1);
  cUserTeamStickerData d;
  d.decode(b);
  // Bytes 4 and 5 hold 4 * 3 + 1 = 13 and 5 * 3 + 1 = 16, low byte first. Behind the 8 bytes of
  // header come three colours of 4 bytes, then three lines of 44 (style, two colours, 32 bytes of
  // text): 8 + 12 + 132 = 152.
  EXPECT_EQ(d.layout, 13 | 16 << 8);
  EXPECT_EQ(d.bgType, 19 | 22 << 8);
  EXPECT_EQ(d.bgColor[0], 25u | 28u << 8 | 31u << 16 | 34u << 24);
  EXPECT_EQ(d.line[1].style, static_cast<uint32_t>(b[64] | b[65] << 8 | b[66] << 16 | b[67] << 24));
  EXPECT_EQ(d.line[2].bgColor, static_cast<uint32_t>(b[116] | b[117] << 8 | b[118] << 16 | b[119] << 24));
  EXPECT_EQ(std::memcmp(d.line[2].text, b + 120, 32), 0);
  uint8_t back[152];
  d.encode(back);
  // The round trip also covers bytes 0 to 3, which no check above looks at. encode has to write
  // every byte, since back starts uninitialised.
  EXPECT_EQ(std::memcmp(back, b, 152), 0);

  // A copy never takes the texture over; an assignment keeps its own.
  auto* texture = reinterpret_cast<_sSerial::_sTexture*>(&d);
  // Only the address matters here: the objects' own addresses serve as two distinct non-null
  // pointers to compare.
  d.pTexture = texture;
  cUserTeamStickerData copy(d);
  EXPECT_EQ(copy.pTexture, nullptr);
  EXPECT_EQ(copy.layout, d.layout);
  cUserTeamStickerData other;
  auto* own = reinterpret_cast<_sSerial::_sTexture*>(&other);
  other.pTexture = own;
  other = d;
  EXPECT_EQ(other.pTexture, own);
  EXPECT_EQ(std::memcmp(other.line, d.line, sizeof d.line), 0);
}

TEST(TeamStickerData, GetByLayout) {
  // Layout 1 shows one line, 2 and 3 show two, 4 and 5 show three. Layouts 2 and 4 spread their
  // lines with align -1, 0 or 1, while the others leave it at 0. Layout 6 enables no line, yet get
  // still returns true for it.
  const struct {
    uint16_t layout;
    bool enabled[3];
    int align[3];
  } cases[] = {
      {0, {false, false, false}, {0, 0, 0}},   {1, {true, false, false}, {0, 0, 0}},
      {2, {true, true, false}, {-1, 1, 0}},    {3, {true, true, false}, {0, 0, 0}},
      {4, {true, true, true}, {-1, 0, 1}},     {5, {true, true, true}, {0, 0, 0}},
      {6, {false, false, false}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    cUserTeamStickerData d;
    d.layout = c.layout;
    d.bgType = 4;
    d.bgColor[1] = 0x123456;
    for (int k = 0; k < 3; ++k) {
      d.line[k].style = 0x1B;  // decoration 3 (bold), font 3
      d.line[k].fgColor = 0xFF0000u + static_cast<uint32_t>(k);
      d.line[k].bgColor = 0x00FF00;
      std::snprintf(d.line[k].text, 32, "LINE%d", k);
    }
    sStickerConfig cfg;
    // The 0xEE fill proves that the zeros expected below are written by get and weren't there
    // before.
    std::memset(&cfg, 0xEE, sizeof cfg);
    EXPECT_EQ(d.get(cfg), c.layout != 0) << c.layout;
    // Layout 0 clears the whole config, so even the bgType and colours set above don't get
    // through.
    if (c.layout == 0) {
      const sStickerConfig zero{};
      EXPECT_EQ(std::memcmp(&cfg, &zero, sizeof cfg), 0);
      continue;
    }
    EXPECT_EQ(cfg.layout, c.layout);
    EXPECT_EQ(cfg.bgType, 4);
    EXPECT_EQ(cfg.bgColor[1], 0x123456u);
    for (int k = 0; k < 3; ++k) {
      const auto& l = cfg.line[k];
      EXPECT_EQ(l.enabled != 0, c.enabled[k]) << c.layout << " line " << k;
      // All three source lines were filled, so a line the layout doesn't use must come out blank
      // instead of carrying its text along.
      if (!c.enabled[k]) {
        EXPECT_EQ(l.text[0], 0);
        EXPECT_EQ(l.fgColor, 0u);
        continue;
      }
      EXPECT_EQ(l.align, c.align[k]);
      EXPECT_EQ(l.decoration, 0);
      EXPECT_EQ(l.bold, 1);
      EXPECT_EQ(l.font, 3);
      EXPECT_EQ(l.italic, 0);
      EXPECT_EQ(l.fgColor, 0xFF0000u + static_cast<uint32_t>(k));
      EXPECT_EQ(std::string(l.text), "LINE" + std::to_string(k));
    }
  }
}

TEST(TeamStickerData, GetStyleAndText) {
  // Bits 0-1 are the decoration, bit 2 italic and bits 3-5 the font. Decoration 3 comes out as
  // bold with decoration 0: 0x3F gives bold, italic and font 7. Higher bits are ignored, so
  // 0xFFFFFFC1 reads like 0x01.
  const struct {
    uint32_t style;
    int decoration, bold, italic, font;
  } cases[] = {{0x00, 0, 0, 0, 0}, {0x01, 1, 0, 0, 0}, {0x02, 2, 0, 0, 0}, {0x1B, 0, 1, 0, 3},
               {0x3F, 0, 1, 1, 7}, {0x06, 2, 0, 1, 0}, {0xFFFFFFC1u, 1, 0, 0, 0}};
  for (const auto& c : cases) {
    cUserTeamStickerData d;
    d.layout = 1;
    d.line[0].style = c.style;
    std::memset(d.line[0].text, 'X', 32);  // all 32 bytes: no terminator
    sStickerConfig cfg;
    d.get(cfg);
    EXPECT_EQ(cfg.line[0].decoration, c.decoration) << c.style;
    EXPECT_EQ(cfg.line[0].bold, c.bold) << c.style;
    EXPECT_EQ(cfg.line[0].italic, c.italic) << c.style;
    EXPECT_EQ(cfg.line[0].font, c.font) << c.style;
    EXPECT_EQ(std::string(cfg.line[0].text), std::string(32, 'X'));
    // The stored text may fill its 32 bytes without a terminator, so the zeros after it in the
    // larger buffer are what ends the string.
    for (int i = 32; i < 64; ++i) EXPECT_EQ(cfg.line[0].text[i], 0);
  }
}

TEST(TeamStickerData, TextFile) {
  cUserTeamStickerData d =
      fromText("layout=4\ntext0=ABC\nfont0=2\ndeco0=3\nfgcolor0=FF0000\nbgcolor0=0000ff\n");
  EXPECT_EQ(d.layout, 4);
  EXPECT_STREQ(d.line[0].text, "ABC");
  // font0=2 goes in as 2 << 3 = 0x10 and deco0=3 as the low two bits, together 0x13.
  EXPECT_EQ(d.line[0].style, 0x13u);
  EXPECT_EQ(d.line[0].fgColor, 0xFF0000u);
  EXPECT_EQ(d.line[0].bgColor, 0x0000FFu);

  // Style keys only set bits: italic2=0 doesn't clear the 4 that italic2=5 set, and font2=9 keeps
  // its low three bits, 1 << 3 = 8, which makes 12. Likewise deco 2 and then 1 leave 3.
  const struct {
    const char* text;
    std::function<bool(const cUserTeamStickerData&)> holds;
    const char* what;
  } cases[] = {
      {"text1= ABC", [](auto& s) { return std::string(s.line[1].text) == " ABC"; }, "a space after = stays"},
      {"fg color 1 = 00ff00", [](auto& s) { return s.line[1].fgColor == 0xFF00; }, "spaces in a key"},
      {"text5=ABC\ntext=DEF", [](auto& s) { return s.line[0].text[0] == 0 && s.line[1].text[0] == 0 && s.line[2].text[0] == 0; },
       "no index or 5: ignored"},
      {"color12=0x00FF00", [](auto& s) { return s.bgColor[2] == 0xFF00 && s.bgColor[1] == 0; }, "the last digit counts"},
      {"layout = -0", [](auto& s) { return s.layout == 0; }, "sign"},
      {"layout=  3junk", [](auto& s) { return s.layout == 3; }, "stops at the first non-digit"},
      {"bgtype=", [](auto& s) { return s.bgType == 0; }, "no digits"},
      {"#layout=3\n;layout=3\n", [](auto& s) { return s.layout == 0; }, "comments"},
      {"italic2=5\nitalic2=0\nfont2=9", [](auto& s) { return s.line[2].style == (4u | 8u); }, "style bits add"},
      {"deco1=2\ndeco1=1", [](auto& s) { return s.line[1].style == 3u; }, "deco ors"},
      {"text0=\x82\x1f\x41", [](auto& s) { return std::string(s.line[0].text) == "\x82\x1f\x41"; },
       "a lead byte takes the next byte"},
      {"text0=\x82\nA", [](auto& s) { return std::string(s.line[0].text) == "\x82\n"; },
       "even the line end"},
      {"text0=A\tB\rC", [](auto& s) { return std::string(s.line[0].text) == "ABC"; }, "control bytes dropped"},
      {"text0=0123456789012345678901234567890123456789",
       [](auto& s) { return std::memcmp(s.line[0].text, "01234567890123456789012345678901", 32) == 0; },
       "32 bytes at most"},
      {"layout", [](auto& s) { return s.layout == 0; }, "no ="},
      {"unknown0=5\nlayout=2", [](auto& s) { return s.layout == 2; }, "unknown keys"},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.holds(fromText(c.text))) << c.what;

  // A line of more than 1023 bytes goes on as the next line.
  std::string text = "text0=" + std::string(1017, 'A') + "layout=5\n";
  // "text0=" and 1017 letters make exactly 1023 bytes, so the line is full and "layout=5" is
  // parsed as a line of its own.
  cUserTeamStickerData l = fromText(text);
  EXPECT_EQ(l.layout, 5);
  // The length is given because a text cut at 32 bytes has no room for a terminator.
  EXPECT_EQ(std::string(l.line[0].text, 32), std::string(32, 'A'));
}

TEST(TeamStickerData, ReadFile) {
  const std::string dir = ::testing::TempDir();
  // The process id keeps test processes running at the same time from sharing a file.
  const std::string path = dir + "/sticker_" + std::to_string(::getpid()) + ".txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("# a team\r\nlayout=1\r\nbgtype=2\r\ncolor0=FF0000\r\ncolor1=0000FF\r\ntext0=TEAM\r\n", f);
  std::fclose(f);
  cUserTeamStickerData d;
  EXPECT_TRUE(d.read(path.c_str()));
  EXPECT_EQ(d.layout, 1);
  EXPECT_EQ(d.bgType, 2);
  EXPECT_EQ(d.bgColor[0], 0xFF0000u);
  // The file has CRLF line ends, and the carriage return must not end up in the text.
  EXPECT_STREQ(d.line[0].text, "TEAM");
  std::remove(path.c_str());
  // The object still holds the team just read, plus this style. A failed read must return false
  // and also reset all of it, so that the encoded form is 152 zero bytes.
  d.line[1].style = 7;
  EXPECT_FALSE(d.read(path.c_str()));
  uint8_t b[152], zero[152] = {};
  d.encode(b);
  EXPECT_EQ(std::memcmp(b, zero, 152), 0);
}

}  // namespace
