// The credit display's texture sheets of the data tree: SPRITEBG/Common_coin_credit_m.zfo and,
// for the Chinese edition, SPRITEBG/C_Common_coin_credit_m_R8A.zfo. Each is a scene database
// holding one 512 x 128 BGRA8 texture whose rectangles are the credit handler's table: the
// digits 0 to 9 and the fraction slash in the first 24-pixel row, then the four coin prompts
// (no coin, some coins, credits required, enough paid) with the credit and free-play labels.
// The pictures are our own: capitals of a 5 x 7 dot font, white on transparent texels, which
// the handler draws with additive blending. The Chinese sheet leaves room in the
// credits-required prompt for the digits drawn over it and holds the line's unit sign in the
// slash's cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkscenedb {

constexpr uint32_t kCreditSheetWidth = 512;
constexpr uint32_t kCreditSheetHeight = 128;
// The colour of every drawn dot and of the transparent rest, 0xAARRGGBB.
constexpr uint32_t kCreditInk = 0xFFFFFFFFu;
constexpr uint32_t kCreditPaper = 0x00000000u;

// The sheet's texels, row by row from the top, 0xAARRGGBB.
std::vector<uint32_t> creditSheetTexels(bool chinese);
// The sheet's database, with one reference for the caller.
_sSerial::_sSceneDatabase* makeCreditSheet(bool chinese);
// Writes the sheet in the form the path's extension chooses; false when it cannot.
bool writeCreditSheet(const std::string& path, bool chinese);
// Whether dot (x, y) of character c's 5 x 7 glyph (y from the top) is drawn; false outside the
// glyph or for a character the font lacks. Other small sheets of the data tree draw with it.
bool dotFontInk(char c, int32_t x, int32_t y);

}  // namespace mkscenedb
