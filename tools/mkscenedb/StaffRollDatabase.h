// The staff roll's pictures of the data tree, VELOSTRA/Resource/K_ENDING/staffroll.zfo: one
// scene database of nine BGRA8 textures, our own pictures drawn with the gothic outline font by
// the project's rasteriser (as the plate sheets are), white on transparent texels:
//   0     the title picture (512 x 128, "VANTOR")
//   1..6  the roll's lines, 512 x 512, 21 strips 24 pixels high from the top (125 strips used:
//         20 in texture 6), each a credit line of the project
//   7     the maker's logo (256 x 64), 8 its English edition's
#pragma once

#include <string>
#include <vector>

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkscenedb {

class GlyphPen;
struct Sheet;

inline constexpr int kStaffRollStripHeight = 24;
inline constexpr int kStaffRollStripsPerTexture = 21;
inline constexpr int kStaffRollStrips = 125;

// The roll's 125 credit lines, ASCII.
std::vector<std::string> staffRollLines();
// The texture sheets in order (nine); empty when the pen cannot draw a glyph of them.
std::vector<Sheet> staffRollSheets(const GlyphPen& pen);
// The database, with one reference for the caller; null when the sheets cannot be drawn.
_sSerial::_sSceneDatabase* makeStaffRoll(const GlyphPen& pen);
// Writes it; false when the font cannot be read or the file cannot be written.
bool writeStaffRoll(const std::string& path, const std::string& fontPath);

}  // namespace mkscenedb
