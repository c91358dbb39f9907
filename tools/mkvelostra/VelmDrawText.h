// The data tree's screen of the counter and outline-font text modules
// (TEST/VELOSTRA/velm_draw_text.velx and .velq), also the input of their tests and fuzz seeds.
//
// The pack, entries in slot order with their virtual ids:
//   0 "velm_cells" (1)  the numbered cell sheet of VelmDrawBasic.h, read as a digit sheet:
//                       cells 0 to 9 the digits, 10 the plus, 11 the minus and 12 the special
//                       cell (each labelled with its number)
//   1 "velm_text" (6)   a text table of UTF-8 texts: 0 "Vantor 1234" (ASCII), 1 Japanese, 2
//                       Chinese, 3 "HHHH", 4 "Line"
//
// The trunk data (every branch created at the start and endless, every leaf emitted once at
// the trunk's origin):
//   trunk 0  the counters on quad leaves of the sheet: leaf 0 a _velmCounterDraw2 of four
//            positions showing 1234 with a sign, a shadow and anchor 4 (key 50); leaf 1 a
//            _velmCounterDraw of three positions showing -5 with a sign in the blank mode,
//            shadow mode 1 (key 51); leaf 2 a _velmCounterDrawEx of nine positions (12 and
//            3456789, key 52); leaf 3 a mask, then a masked _velmCounterDraw2 keeping its last
//            zero with a fixed cell 12 in front (key 53)
//   trunk 1  the texts on font leaves of the table: leaf 0 a _velmFiTDraw of entry 0 (alignment
//            0, key 60); leaf 1 a _velmFiTDrawEx of entry 1 (alignment 4, key 61); leaf 2 a
//            _velmFiTDraw2 of entry 2 (alignment 8, key 62) and a second _velmFiTDraw2 of entry
//            0 after a horizontal cursor advance (key 63); leaf 3 three-line arrays: a
//            _velmFiTArrayText (key 64), a _velmFiTArrayTextEx (key 65) and a
//            _velmFiTArrayText2 (key 66), each of entries 3, 4 and 0
#pragma once

#include <cstdint>
#include <string>

#include "tools/velkwriter/VelkWriter.h"

namespace mkvelostra {

inline constexpr int32_t kVirtualVelmText = 6;
inline constexpr int32_t kVelmTextTrunks = 2;
inline constexpr int32_t kVelmPlusCell = 10;
inline constexpr int32_t kVelmMinusCell = 11;
inline constexpr int32_t kVelmSpecialCell = 12;

// The table's texts in entry order.
extern const char* const kVelmTexts[5];

velkwriter::VlrsWriter velmTextPackWriter();
velkwriter::Bytes velmTextPack();
velkwriter::VldaWriter velmTextTrunkWriter();
velkwriter::Bytes velmTextTrunk();
// Writes both files below dataDir/TEST/VELOSTRA; false when one cannot be written.
bool writeVelmDrawText(const std::string& dataDir);

}  // namespace mkvelostra
