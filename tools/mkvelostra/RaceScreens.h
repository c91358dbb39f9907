// The in-race display's screen resources, written from declarative tables like the 2D layer's
// own (VostScreens.h): the shared info block (trunks 0 to 8: the left block's trunks 0, 1, 2
// and 8, the right block's 3 to 7, each with its mode's module keys; the left block's split
// branches 1 to 5), the event entry mark, the meter (trunks d and d + 8 for meter designs 0 to
// 7), the mirror frame, the wrong-way notice, the finish, win and lose messages, the navi-map
// frame, the start presentations (trunk 0 the course captions in words of a sheet of their own,
// 1 the driver data, 2 the camera captions), the race core's own notices, and the replay overlays. The blocks sit in the upper
// corners, the meter in the lower right.
//
// Also the rival face and portrait pictures the right block and the start presentation load
// (VELOSTRA/Resource/RAC_K_000 and K020).
//
// The blocks' and the meter's counters read a digit sheet of their own, so that the speed, the
// times and the splits read at a glance over the race's picture: the pack of the info block and
// of the meter holds, after the shared entries, "rac_digits" (slot kRaceDigitSlot), one texture
// of a row of 32 x 40 cells (drawn one texel to a pixel): cells 0 to 9 the digits, white with a
// dark rim, then the blank cell the plus sign shows as, the minus, the decimal point, the dash
// of a missing time and the minute and second marks; every other texel is clear. A time shows
// as m'ss"mmm, a gap to the rival as m.t in metres. Under that row, from the left, two cells
// twice as wide: the gearbox indicator's "AT" and "MT". Its second texture, the label sheet,
// holds four 64 x 32 cells in a row, the lap label's patterns: 2 "LAP", 3 "SEC", the others
// blank. The info block's
// pack also holds the mode labels' word sheet (kRaceModeSlot).
//
// The time attack's right block (trunks 5 and 6) names each figure: the comparison target's
// total under the target's name (a text the block writes, cVost2DRightBlock::kTargetKey), the
// personal best's (and the event best's) under their words, each difference beside "VS" and what
// it is taken against; the comparison layers are chips of the panel sheet's cell of their
// pattern (the target's colour). Its leaf 0, which the block switches at a section beaten,
// says what was beaten (ahead of the target, of the personal best, of the event best).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkvelostra/VostScreens.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

inline constexpr int32_t kRaceDigitSlot = kScreenSlotText + 1;
inline constexpr int32_t kRaceDigitVirtualId = 40;
inline constexpr uint32_t kRaceDigitWidth = 32;
inline constexpr uint32_t kRaceDigitHeight = 40;
inline constexpr uint32_t kRaceDigitSheetWidth = 512;
inline constexpr uint32_t kRaceDigitSheetHeight = 128;
inline constexpr int32_t kRaceBlankCell = 10;
inline constexpr int32_t kRaceMinusCell = 11;
inline constexpr int32_t kRacePointCell = 12;
inline constexpr int32_t kRaceDashCell = 13;
inline constexpr int32_t kRaceMinuteCell = 14;
inline constexpr int32_t kRaceSecondCell = 15;
inline constexpr uint32_t kRaceLabelWidth = 64;
inline constexpr uint32_t kRaceLabelHeight = 32;
inline constexpr uint32_t kRaceLabelCells = 4;
// The meter's gearbox indicator reads the digit sheet as a grid of cells twice as wide
// (kRaceGearboxCellWidth x kRaceDigitHeight): the second row's first two, cell
// kRaceAutomaticCell "AT" (indicator value 0, the automatic gearbox) and kRaceManualCell "MT"
// (1, the manual one).
inline constexpr uint32_t kRaceGearboxCellWidth = 2 * kRaceDigitWidth;
inline constexpr int32_t kRaceAutomaticCell = static_cast<int32_t>(kRaceDigitSheetWidth / kRaceGearboxCellWidth);
inline constexpr int32_t kRaceManualCell = kRaceAutomaticCell + 1;
inline constexpr uint32_t kRaceGlyphColour = 0xFFFFFFFFu;
inline constexpr uint32_t kRaceRimColour = 0xC0000000u;

// Whether texel (x, y) of a cell (y from the top) lies on the cell's glyph.
bool raceGlyphTexel(int32_t cell, uint32_t x, uint32_t y);
// The sheet's texel (x, y) (y from the top) as 0xAARRGGBB: the glyph white, its rim of two
// texels dark, the rest clear.
uint32_t raceDigitTexel(uint32_t x, uint32_t y);

// The label sheet's texel (x, y), the same way.
uint32_t raceLabelTexel(uint32_t x, uint32_t y);

// The positions of a time counter (minutes x 100000 + seconds x 1000 + milliseconds): a sign
// place (or the tens of minutes), the minutes, the minute mark, two of seconds, the second mark
// and three of milliseconds; the marks sit closer to their digits.
std::vector<velkwriter::CounterDigit> raceTimeDigits();

// The meter's dial in the lower right corner, its square inside the window: a disc of
// kRaceDialRadius about (kRaceDialX, kRaceDialY) (design units), its scale of engine speed from 0
// to kRaceDialTop swept clockwise from kRaceDialZeroAngle (degrees, counter-clockwise from the
// right, so the lower left) through kRaceDialSweep, to the lower right; ticks every 500, numbered
// every 1000 (the thousands), the red zone from kRaceRedZone to the scale's end, at the ring of the
// ticks. The needle is a leaf of its own that the needle module (key 0, the value the race writes)
// turns about the dial's middle. The face (pack slot kRaceDialSlot) and the needle pointing at 0
// (kRaceNeedleSlot) are squares of kRaceDialTexels a side drawn a texel to a pixel, the dial's
// middle at the square's. The speed stands in the open wedge at the dial's foot, with its unit
// under it; the gear left of the dial.
inline constexpr float kRaceDialX = 550.0f;
inline constexpr float kRaceDialY = -240.0f;
inline constexpr float kRaceDialRadius = 112.0f;
inline constexpr float kRaceDialTop = 10000.0f;
inline constexpr float kRaceRedZone = 8000.0f;
inline constexpr float kRaceDialZeroAngle = 210.0f;
inline constexpr float kRaceDialSweep = 240.0f;
inline constexpr uint32_t kRaceDialTexels = 256;
// The ring the ticks and the red zone stand on, and the needle's reach, from the middle.
inline constexpr float kRaceDialRingInner = kRaceDialRadius - 24.0f;
inline constexpr float kRaceDialRingOuter = kRaceDialRadius - 4.0f;
inline constexpr float kRaceNeedleReach = kRaceDialRingInner + 4.0f;
inline constexpr uint32_t kRaceDialFace = 0xD8121216u;
inline constexpr uint32_t kRaceDialRed = 0xFFE01818u;
inline constexpr uint32_t kRaceNeedleColour = 0xFFFFA020u;
// The meter's trunks: one for each of the 16 meter designs a car's flags can name, and the lit
// variants 8 on (the two look alike).
inline constexpr int32_t kRaceMeterTrunks = 16 + 8;
// The needle's direction for an engine speed, in degrees counter-clockwise from the right
// (linear beyond the scale's ends too, as the needle module maps any value).
float raceDialAngle(float rpm);
// The face's and the needle's texel (x, y) (y from the top) as 0xAARRGGBB.
uint32_t raceDialFaceTexel(uint32_t x, uint32_t y);
uint32_t raceDialNeedleTexel(uint32_t x, uint32_t y);

// Where the figures stand (the screen's design units: x -680 to 680, y -384 to 384): the left
// block's rows start at kRaceLeftX, the race time's row centred at kRaceTimeY; the meter's
// speed centred on (kRaceSpeedX, kRaceSpeedY), in the dial's foot.
inline constexpr float kRaceLeftX = -660.0f;
inline constexpr float kRaceTimeY = 300.0f;
inline constexpr float kRaceSpeedX = kRaceDialX;
inline constexpr float kRaceSpeedY = kRaceDialY - 64.0f;
// The gear's column left of the dial: its word over the gear's digit (centred on (kRaceGearX,
// kRaceGearY)), the gearbox indicator under them (its middle at (kRaceGearboxX, kRaceGearboxY)).
inline constexpr float kRaceGearX = 382.0f;
inline constexpr float kRaceGearY = -295.0f;
inline constexpr float kRaceGearboxX = kRaceGearX;
inline constexpr float kRaceGearboxY = kRaceGearY - static_cast<float>(kRaceDigitHeight) - 6.0f;
// The start presentations' caption row: the course's name, the route, the weather and the time
// of day, each word centred in a cell kRaceCaptionCellWidth wide centred on kRaceCaptionX[column]
// at kRaceCaptionY, in dots of kRaceCaptionDot texels.
inline constexpr float kRaceCaptionY = 330.0f;
inline constexpr float kRaceCaptionX[4] = {-480.0f, -250.0f, -130.0f, -10.0f};
inline constexpr float kRaceCaptionCellWidth = 320.0f;
inline constexpr uint32_t kRaceCaptionDot = 3;
// The right block's gap to the rival ends at kRaceGapRight, its unit, "m", right of it.
inline constexpr float kRaceGapRight = 652.0f;

// A figure of the display: the resource, its trunk, the module key and the rectangle its
// positions cover.
struct RaceFigure {
  std::string table;
  int32_t trunk = 0;
  int32_t key = 0;
  float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
};
// Every counter of the info block and the meter, as laid out.
std::vector<RaceFigure> raceDisplayFigures();

// The race screens' own words: every resource that shows one holds this table in its pack after
// its other entries (slot kRaceTextSlot in the info block and the meter, after the digit sheet;
// kNoticeTextSlot in the notices), its font leaves reading it. Entry 0 is blank and entries 2
// and 3 the record lines, which the race pack picks by number under the finish.
inline constexpr const char* kRaceWords[] = {"",        "FINISH",     "NEW RECORD", "EVENT RECORD", "TIME UP",
                                             "WRONG WAY", "CHECKPOINT", "YOU WIN",    "YOU LOSE",     "TIME LEFT",
                                             "TOTAL",   "WINS",       "rpm",        "km/h",         "GEAR",
                                             "m",       "PERSONAL BEST", "EVENT BEST", "VS TARGET", "VS PERSONAL BEST",
                                             "VS EVENT BEST", "AHEAD OF TARGET", "AHEAD OF PERSONAL BEST",
                                             "AHEAD OF EVENT BEST", "GAP", "x1000 rpm"};
inline constexpr int32_t kRaceTextSlot = kRaceDigitSlot + 1;
// The meter's pack holds the dial's face and its needle after the race words.
inline constexpr int32_t kRaceDialSlot = kRaceTextSlot + 1;
inline constexpr int32_t kRaceDialVirtualId = 44;
inline constexpr int32_t kRaceNeedleSlot = kRaceDialSlot + 1;
inline constexpr int32_t kRaceNeedleVirtualId = 45;
// The left block's mode label (pattern n of its list, key 7): the info block's pack holds after
// the race words "rac_modes" (slot kRaceModeSlot), a word sheet of one kRaceModeCellWidth x
// kRaceModeCellHeight cell a row, cell n the mode's name (cell 0, the modes without a label,
// clear). The label stands over the block's first row, from its left edge.
inline constexpr int32_t kRaceModeSlot = kRaceTextSlot + 1;
inline constexpr int32_t kRaceModeVirtualId = 41;
inline constexpr uint32_t kRaceModeCellWidth = 224;
inline constexpr uint32_t kRaceModeCellHeight = 22;
inline constexpr uint32_t kRaceModeDot = 2;
inline constexpr const char* kRaceModeLabels[] = {"",           "TIME ATTACK",       "NETWORK BATTLE",
                                                  "STORE BATTLE", "EVENT TIME ATTACK", "EVENT STORE BATTLE"};
inline constexpr float kRaceModeLabelY = 373.0f;  // clear of the seconds left under it
inline constexpr int32_t kNoticeTextSlot = kScreenSlotText + 1;
velkwriter::TextTable raceTextTable();
// The entry of a word in that table; -1 when it lacks it.
int32_t raceTextEntry(const std::string& text);

std::vector<ScreenTable> raceScreenTables();
// The pack of a story start presentation (empty for any other resource): the shared entries,
// the rival sticker sheet (the rival teams' stickers drawn from the data tree's sticker
// descriptions and fonts below dataDir, pattern n the sticker number n, 0 none) and the course
// captions' word sheet.
velkwriter::Bytes startPresentationPack(const std::string& name, const std::string& dataDir);
// Sticker n of that sheet as 0xAARRGGBB texels, row by row (256 x 96): drawn from its
// description and the sticker fonts below dataDir; all clear for 0, a number past 5, or
// without the description.
std::vector<uint32_t> rivalStickerTexels(int32_t n, const std::string& dataDir);
// The rival pictures below dataDir; false when one cannot be written.
bool writeRacePictures(const std::string& dataDir);

}  // namespace mkvelostra
