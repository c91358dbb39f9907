// The credit sheets: the pictures drawn with a small dot font into one texture, stored as a
// scene database through the schema classes.
#include "tools/mkscenedb/CreditSheet.h"

#include <cstring>

#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkscenedb {

using namespace _sSerial;

namespace {

// 5 x 7 dots per character, a row a string, "#" drawn.
struct Glyph {
  char c;
  const char* rows[7];
};

const Glyph kFont[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
};

const Glyph* glyphOf(char c) {
  for (const Glyph& g : kFont) {
    if (g.c == c) return &g;
  }
  return nullptr;
}

class Sheet {
public:
  Sheet() : texels_(kCreditSheetWidth * kCreditSheetHeight, kCreditPaper) {}

  // The text in the cell (x, y, w) of one 24-pixel row, each dot sx x 3 pixels, characters 6
  // dots apart; centred in the cell, or from its left plus margin.
  void text(uint32_t x, uint32_t y, uint32_t w, const char* text, uint32_t sx, bool centred, uint32_t margin = 6) {
    const uint32_t advance = 6 * sx;
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    const uint32_t width = length * advance - sx;
    uint32_t left = centred && width < w ? x + (w - width) / 2 : x + margin;
    for (const char* c = text; *c != '\0'; ++c, left += advance) {
      const Glyph* g = glyphOf(*c);
      if (g == nullptr) continue;  // a blank
      for (uint32_t row = 0; row < 7; ++row) {
        for (uint32_t col = 0; col < 5; ++col) {
          if (g->rows[row][col] == '#') dot(left + col * sx, y + 2 + row * 3, sx, 3, x + w);
        }
      }
    }
  }

  const std::vector<uint32_t>& texels() const { return texels_; }

private:
  // A dot of sx x sy pixels, clipped at the cell's right edge and the sheet.
  void dot(uint32_t x, uint32_t y, uint32_t sx, uint32_t sy, uint32_t right) {
    for (uint32_t j = y; j < y + sy && j < kCreditSheetHeight; ++j) {
      for (uint32_t i = x; i < x + sx && i < right && i < kCreditSheetWidth; ++i) texels_[j * kCreditSheetWidth + i] = kCreditInk;
    }
  }

  std::vector<uint32_t> texels_;
};

}  // namespace

std::vector<uint32_t> creditSheetTexels(bool chinese) {
  Sheet s;
  // Row 0: the digits and the slash (the Chinese line's unit sign in its cell).
  for (uint32_t d = 0; d < 10; ++d) {
    const char digit[2] = {static_cast<char>('0' + d), '\0'};
    s.text(24 * d, 0, 24, digit, 3, true);
  }
  s.text(240, 0, 24, chinese ? "C" : "/", 3, true);
  // The prompts (336 pixels wide, the credits-required one 304 from x 32) and the labels.
  s.text(0, 24, 336, "INSERT COIN(S)", 2, true);
  s.text(336, 24, 144, "CREDIT", 2, false);
  s.text(0, 48, 336, "INSERT MORE COIN(S)", 2, true);
  s.text(336, 48, 160, "FREE PLAY", 2, false);
  if (chinese) {
    // The digits go over the picture from its x 139 to 191.
    s.text(0, 72, 136, "NEED", 2, true);
    s.text(196, 72, 140, "CREDIT(S)", 2, false, 0);
  } else {
    s.text(32, 72, 304, "CREDIT(S) REQUIRED", 2, false, 0);
  }
  s.text(0, 96, 336, "PRESS START BUTTON", 2, true);
  return s.texels();
}

_sSceneDatabase* makeCreditSheet(bool chinese) {
  const char* name = chinese ? "C_Common_coin_credit_m_R8A" : "Common_coin_credit_m";
  _sSceneDatabase* db = makeDatabase(name);
  const std::vector<uint32_t> texels = creditSheetTexels(chinese);
  const Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(kCreditSheetWidth, kCreditSheetHeight, 1),
                                         [&](uint32_t, uint32_t, uint32_t x, uint32_t y) {
                                           return texels[y * kCreditSheetWidth + x];
                                         });
  const std::string imageName = std::string(name) + ".dds";
  // Nearest sampling: the dots stay sharp at the handler's 1:1 size.
  addTexture(db, name, addTextureImage(db, imageName.c_str(), &dds), kCreditSheetWidth, kCreditSheetHeight, true);
  return db;
}

bool writeCreditSheet(const std::string& path, bool chinese) { return writeDatabase(makeCreditSheet(chinese), path); }

bool dotFontInk(char c, int32_t x, int32_t y) {
  const Glyph* g = glyphOf(c);
  return g != nullptr && x >= 0 && x < 5 && y >= 0 && y < 7 && g->rows[y][x] == '#';
}

}  // namespace mkscenedb
