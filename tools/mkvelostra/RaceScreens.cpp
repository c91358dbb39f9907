#include "tools/mkvelostra/RaceScreens.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <utility>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/race_screens/Vost2DLeftBlock.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/Vost2DTacho.h"
#include "game/camera/CourseCodeNames.h"
#include "game/playerdata/RivalTeams.h"
#include "game/playerdata/StickerRender.h"
#include "game/playerdata/TeamSticker.h"
#include "game/race_screens/VostStart.h"
#include "game/renderer/Renderer.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/LeafPlace.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/mkvelostra/VelmDrawText.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

using namespace velkwriter;

namespace {

constexpr float kCell = 48.0f;
constexpr int32_t kDecorId = 100;  // leaves that carry modules; none is switched by the screens
// The leaf of a screen's caption (captionLeaf), clear of the decor leaves' ids.
constexpr int32_t kCaptionId = 190;
constexpr uint32_t kUVSetId = 2027;
// Block corners (centres of the first rows).
constexpr float kLeftX = -560.0f;
// The right block stands in far enough that its names (a rival's full name, a car's) end inside the
// window.
constexpr float kRightX = 440.0f;
constexpr float kTopY = 330.0f;

ScreenLeaf leafAt(int32_t id, float x, float y, std::vector<Mom> moms, int32_t pattern = 20, float w = kCell,
                  float h = kCell) {
  ScreenLeaf l;
  l.leafControlId = id;
  l.x = x;
  l.y = y;
  l.width = w;
  l.height = h;
  l.pattern = pattern;
  l.lists = {screenList(0, std::move(moms))};
  return l;
}

// A switched leaf: lists 0 to n - 1 (the first of each shows its own cell).
ScreenLeaf switchedLeaf(int32_t id, float x, float y, int32_t lists, int32_t firstPattern) {
  ScreenLeaf l = leafAt(id, x, y, {}, firstPattern);
  l.lists.clear();
  for (int32_t k = 0; k < lists; ++k) l.lists.push_back(screenList(k, {}));
  return l;
}

// The race digit sheet's 5 x 7 glyphs, the top row first, bit 4 the left column: the digits,
// then the blank, minus, point, dash, minute and second cells.
constexpr uint8_t kGlyphs[16][7] = {
    {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},     {14, 17, 1, 2, 4, 8, 31},   {31, 2, 4, 2, 1, 17, 14},
    {2, 6, 10, 18, 31, 2, 2},     {31, 16, 30, 1, 1, 17, 14},  {6, 8, 16, 30, 17, 17, 14}, {31, 1, 2, 4, 8, 8, 8},
    {14, 17, 17, 14, 17, 17, 14}, {14, 17, 17, 15, 1, 2, 12},  {0, 0, 0, 0, 0, 0, 0},      {0, 0, 0, 31, 0, 0, 0},
    {0, 0, 0, 0, 0, 12, 12},      {0, 0, 0, 31, 0, 0, 0},      {4, 4, 0, 0, 0, 0, 0},      {10, 10, 0, 0, 0, 0, 0},
};
// The label sheet's letters, the same way.
constexpr uint8_t kLetterL[7] = {16, 16, 16, 16, 16, 16, 31};
constexpr uint8_t kLetterA[7] = {14, 17, 17, 31, 17, 17, 17};
constexpr uint8_t kLetterP[7] = {30, 17, 17, 30, 16, 16, 16};
constexpr uint8_t kLetterS[7] = {15, 16, 16, 14, 1, 1, 30};
constexpr uint8_t kLetterE[7] = {31, 16, 16, 30, 16, 16, 31};
constexpr uint8_t kLetterC[7] = {14, 17, 16, 16, 16, 17, 14};
constexpr uint8_t kLetterT[7] = {31, 4, 4, 4, 4, 4, 4};
constexpr uint8_t kLetterM[7] = {17, 27, 21, 21, 17, 17, 17};
constexpr uint32_t kLetterScale = 3;
constexpr uint32_t kLetterStep = 6 * kLetterScale;
constexpr uint32_t kGlyphScale = 4;
constexpr uint32_t kGlyphLeft = (kRaceDigitWidth - 5 * kGlyphScale) / 2;
constexpr uint32_t kGlyphTop = (kRaceDigitHeight - 7 * kGlyphScale) / 2;
constexpr uint32_t kRim = 3;
constexpr int32_t kRaceCells = 16;
constexpr float kDigitW = static_cast<float>(kRaceDigitWidth);
constexpr float kDigitH = static_cast<float>(kRaceDigitHeight);
// A mark stands this much closer to each of its neighbours.
constexpr float kMarkGap = -10.0f;
// Module anchors: the row from the leaf rightward, or centred on it; both centred in height.
constexpr int32_t kFromLeft = 1;
constexpr int32_t kCentred = 4;
constexpr int32_t kToRight = 7;

// The figures of the table being built, while raceDisplayFigures collects them.
struct FigureSink {
  std::vector<RaceFigure>* out = nullptr;
  std::string table;
  int32_t trunk = 0;
};
FigureSink gFigures;

float rowWidth(const std::vector<CounterDigit>& digits) {
  float w = 0.0f;
  for (const CounterDigit& d : digits) w += kDigitW + d.gap;
  return w;
}

// A counter's place: its module carries the anchor; the sink notes the rectangle.
struct CounterAt {
  Mom mom;
  float width = 0.0f;
  int32_t anchor = kCentred;
};

void noteFigure(const CounterAt& c, float x, float y) {
  if (gFigures.out == nullptr) return;
  RaceFigure f;
  f.table = gFigures.table;
  f.trunk = gFigures.trunk;
  f.key = c.mom.controlId;
  f.left = c.anchor == kFromLeft ? x : (c.anchor == kToRight ? x - c.width : x - c.width / 2.0f);
  f.right = f.left + c.width;
  f.bottom = y - kDigitH / 2.0f;
  f.top = y + kDigitH / 2.0f;
  gFigures.out->push_back(f);
}

// n plain positions; the last always shows (a 0 stays a 0), the leading zeros are blank.
std::vector<CounterDigit> plainDigits(uint32_t n) {
  std::vector<CounterDigit> d(n);
  if (!d.empty()) d.back().keep = 1;
  return d;
}

// The gap to the rival in metres to a tenth (the race writes ten times the distance): four
// places, the point, the tenths.
std::vector<CounterDigit> gapDigits() {
  std::vector<CounterDigit> d = plainDigits(4);
  CounterDigit point;
  point.fixedCell = kRacePointCell;
  point.gap = kMarkGap;
  CounterDigit tenths;
  tenths.gap = kMarkGap;
  d.push_back(point);
  d.push_back(tenths);
  return d;
}

CounterAt counter2(int32_t key, std::vector<CounterDigit> digits, int32_t anchor = kCentred) {
  CounterDraw2Param c;
  c.cellWidth = kDigitW;
  c.cellHeight = kDigitH;
  c.sign = 1;
  c.plusCell = kRaceBlankCell;
  c.minusCell = kRaceMinusCell;
  c.specialCell = kRaceDashCell;
  c.anchor = anchor;
  c.zeroMode = 1;
  c.digits = std::move(digits);
  const float width = rowWidth(c.digits);
  return CounterAt{vostMom(2067, counterDraw2Block(c), key), width, anchor};
}

CounterAt timeCounter(int32_t key, int32_t anchor = kCentred) { return counter2(key, raceTimeDigits(), anchor); }

CounterAt counter1(int32_t key, uint32_t digits) {
  CounterDrawParam c;
  c.cellWidth = kDigitW;
  c.cellHeight = kDigitH;
  c.anchor = kCentred;
  c.zeroMode = 1;
  c.digits = plainDigits(digits);
  const float width = rowWidth(c.digits);
  return CounterAt{vostMom(2025, counterDrawBlock(c), key), width, kCentred};
}

// A leaf of the digit sheet whose counter draws about (x, y); the leaf draws nothing itself.
ScreenLeaf digitLeaf(int32_t id, float x, float y, const CounterAt& c) {
  noteFigure(c, x, y);
  ScreenLeaf l;
  l.leafControlId = id;
  l.x = x;
  l.y = y;
  l.width = c.width;
  l.height = kDigitH;
  l.slot = kRaceDigitSlot;
  l.quadDrawn = false;
  l.lists = {screenList(0, {c.mom})};
  return l;
}

// A font leaf of the race screens' own text table (at `slot` of the resource's pack): the
// static text `word` at (x, y), `size` units high, outlined in black so that it reads over the
// race's picture as over a panel. Alignment by column (left, middle, right of the leaf); the
// leaf stands at the middle of the text's line.
constexpr uint32_t kFontLeaf = 4;
constexpr int32_t kAlignLeft = 0;
constexpr int32_t kAlignMiddle = 3;
constexpr int32_t kAlignRight = 6;

ScreenLeaf wordLeaf(int32_t id, float x, float y, const char* word, int32_t slot, uint32_t size = 20,
                    int32_t align = kAlignLeft) {
  FitTextParam p;
  p.staticText = raceTextEntry(word);
  p.width = size;
  p.align = align;
  p.outline = 1;
  p.sortGroup = kScreenTextSortGroup;
  ScreenLeaf l;
  l.leafControlId = id;
  l.x = x;
  // The glyphs hang below the leaf's origin: it stands above the line's middle.
  l.y = y + static_cast<float>(size) * 0.6f;
  l.width = 0.0f;
  l.height = 0.0f;
  l.kind = kFontLeaf;
  l.textSlot = slot;
  l.quadDrawn = false;
  l.lists = {screenList(0, {vostMom(2062, fitDraw2Block(p))})};
  return l;
}

// A text the game writes, on a font leaf (its static text none), the same way.
ScreenLeaf writtenLeaf(int32_t id, float x, float y, int32_t key, int32_t slot, uint32_t size = 20,
                       int32_t align = kAlignLeft) {
  ScreenLeaf l = wordLeaf(id, x, y, "", slot, size, align);
  FitTextParam p;
  p.width = size;
  p.align = align;
  p.outline = 1;
  p.sortGroup = kScreenTextSortGroup;
  l.lists = {screenList(0, {vostMom(2062, fitDraw2Block(p), key)})};
  return l;
}

// Lines the game writes (a text array, line 0 at the top), on a font leaf.
ScreenLeaf writtenLines(int32_t id, float x, float y, int32_t key, uint32_t lines, int32_t slot, uint32_t size,
                        int32_t align = kAlignMiddle) {
  ScreenLeaf l = wordLeaf(id, x, y, "", slot, size, align);
  FitArrayParam a;
  a.shared.width = size;
  a.shared.align = align;
  a.shared.outline = 1;
  a.shared.sortGroup = kScreenTextSortGroup;
  // Each line the pitch below the one before (the module steps down by it).
  a.yStep = static_cast<int32_t>(size + 12);
  for (uint32_t i = 0; i < lines; ++i) a.lines.push_back(FitLine{});
  l.lists = {screenList(0, {vostMom(2071, fitArrayText2Block(a), key)})};
  return l;
}

// A count of the panel sheet's cells (the replay overlays keep their own look): each digit is
// its whole cell, the digit's number on it. The counter reads its sheet in cells of the size it
// draws them, so they are the sheet's cells' size. A count has no sign (the sheet's sign cells
// would show their numbers before it); its leading zeros are blank.
Mom panelCounter2(int32_t key, uint32_t digits) {
  CounterDraw2Param c;
  c.cellWidth = c.cellHeight = static_cast<float>(kCellSize);
  c.cellsPerRow = c.cellsPerColumn = static_cast<int32_t>(kCellsPerRow);
  c.anchor = 4;
  c.zeroMode = 1;
  c.digits = std::vector<CounterDigit>(digits);
  return vostMom(2067, counterDraw2Block(c), key);
}

VlrsEntry raceTextEntryOfPack() { return VlrsEntry{textTableStream(raceTextTable()), 0}; }

VlrsEntry raceDigitEntry() {
  _sSerial::_sSceneDatabase* db = velmTextureDatabase("rac_digits", kRaceDigitSheetWidth, kRaceDigitSheetHeight, raceDigitTexel);
  const mkscenedb::Bytes labels =
      ddswriter::bgra8File(ddswriter::bgra8(kRaceLabelWidth * kRaceLabelCells, kRaceLabelHeight, 1),
                           [](uint32_t, uint32_t, uint32_t x, uint32_t y) { return raceLabelTexel(x, y); });
  mkscenedb::addTexture(db, "rac_labels", mkscenedb::addTextureImage(db, "rac_labels.dds", &labels),
                        kRaceLabelWidth * kRaceLabelCells, kRaceLabelHeight, true);
  VlrsEntry e{mkscenedb::databaseFile(db, "zfo"), kRaceDigitVirtualId};
  db->unlink();
  return e;
}

VlrsEntry dialPictureEntry(const char* name, int32_t virtualId, uint32_t (*texel)(uint32_t, uint32_t)) {
  _sSerial::_sSceneDatabase* db = velmTextureDatabase(name, kRaceDialTexels, kRaceDialTexels, texel);
  VlrsEntry e{mkscenedb::databaseFile(db, "zfo"), virtualId};
  db->unlink();
  return e;
}

VlrsEntry raceModeEntry() {
  const std::vector<std::string> words(std::begin(kRaceModeLabels), std::end(kRaceModeLabels));
  _sSerial::_sSceneDatabase* db = velmWordSheet("rac_modes", kRaceModeCellWidth, kRaceModeCellHeight, kRaceModeDot, words);
  VlrsEntry e{mkscenedb::databaseFile(db, "zfo"), kRaceModeVirtualId};
  db->unlink();
  return e;
}

Mom list2(int32_t key, int32_t pattern = 0) {
  ListDrawParam p;
  p.cellWidth = p.cellHeight = 24.0f;
  ListEntry e;
  e.pattern = pattern;
  p.entries = {e};
  return vostMom(2066, listDraw2Block(p), key);
}

Mom text2(int32_t key) {
  FitTextParam t;
  t.width = 20;
  t.align = 0;
  return vostMom(2062, fitDraw2Block(t), key);
}

// A name in the right block, over the race's scene: outlined in black, so that it reads over a
// white wall or the sky as over the road.
Mom nameText2(int32_t key) {
  FitTextParam t;
  t.width = 20;
  t.align = 0;
  t.outline = 1;
  return vostMom(2062, fitDraw2Block(t), key);
}

Mom textArray2(int32_t key, uint32_t lines) {
  FitArrayParam a;
  a.shared.width = 20;
  a.yStep = -24;
  for (uint32_t i = 0; i < lines; ++i) a.lines.push_back(FitLine{});
  return vostMom(2071, fitArrayText2Block(a), key);
}

// The lines side by side, each xStep right of the one before.
Mom textRow2(int32_t key, uint32_t lines, int32_t xStep) {
  FitArrayParam a;
  a.shared.width = 20;
  a.xStep = xStep;
  for (uint32_t i = 0; i < lines; ++i) a.lines.push_back(FitLine{});
  return vostMom(2071, fitArrayText2Block(a), key);
}

Mom primitive2(int32_t key) {
  PrimitiveDrawParam p;
  p.width = 40.0f;
  p.height = 40.0f;
  return vostMom(2061, primitiveDraw2Block(p), key);
}

// A comparison layer of the time attack's right block: a chip of the panel sheet's colour cell
// of its pattern (a corner of the cell, clear of its number), so that the chips beside the
// target's name and its difference show the target's colour. Patterns 0 to 11: the block sets
// the target's (0 to 2), 4 more or (the event's third layer) 8 more.
constexpr int32_t kLayerPatterns = 12;
Mom layer2(int32_t key) {
  LayerDrawParam p;
  p.cellMode = 0;
  for (int32_t n = 0; n < kLayerPatterns; ++n) {
    LayerUV uv;
    uv.x = static_cast<float>((n % 5) * static_cast<int32_t>(kCellSize) + 2);
    uv.y = static_cast<float>((n / 5) * static_cast<int32_t>(kCellSize) + 2);
    uv.width = 18.0f;
    uv.height = 18.0f;
    p.uvs.push_back(uv);
  }
  p.motions = {LayerMotion{}};
  // The block picks the layer's colour by the target (0 to 2): each the cell's own, unchanged.
  p.colours.assign(3, LayerColour{});
  LayerRecord r;
  r.pattern = 0;
  p.layers = {r};
  return vostMom(2063, layerDraw2Block(p), key);
}

Mom uvSet(int32_t key, int32_t patterns) {
  UVSetParam uv;
  for (int32_t r = 0; r < patterns; ++r) uv.rects.push_back({static_cast<float>((r % 5) * 48), static_cast<float>((r / 5) * 48), 48, 48, 0, 0});
  uv.keys = {UVKey{0, 0, 1.0f, 1.0f, 0, 0}};
  return vostMom(kUVSetId, uvSetBlock(uv), key);
}

// One module per leaf, in a column from (x, y) down.
void column(ScreenBranch& b, float x, float y, const std::vector<Mom>& moms) {
  int32_t n = 0;
  for (const Mom& m : moms) {
    b.leaves.push_back(leafAt(kDecorId + n, x, y - 30.0f * static_cast<float>(n), {m}, 22, 24.0f, 24.0f));
    ++n;
  }
}

// A row of the right block: a module on a small leaf of the panel sheet, or a counter of the
// digit sheet (a taller row). The rows are tight so that a block ends above the band of the
// picture a player watches the road in (design y 54 down to -126): the time attack's right
// block and the left block's fourth split end above it.
struct Row {
  Row(Mom m) : mom(std::move(m)) {}
  Row(CounterAt c) : counter(std::move(c)), isCounter(true) {}
  Mom mom;
  CounterAt counter;
  bool isCounter = false;
};
constexpr float kRowStep = 26.0f;
constexpr float kCounterRowStep = kDigitH + 2.0f;
// A text's row: a name's capitals and descenders reach some 30 units.
constexpr float kTextRowStep = 32.0f;
bool isTextRow(const Mom& m) { return m.momId == 2062 || m.momId == 2071; }
// The right block's figures end here, clear of the network status icon left of the names.
constexpr float kRightEdge = 670.0f;

// The rows from the top edge y down, one leaf each; a counter anchored to the right ends at
// counterRight.
void rows(ScreenBranch& b, float x, float top, const std::vector<Row>& items, float counterRight = kRightEdge) {
  int32_t n = 0;
  float y = top;
  for (const Row& r : items) {
    const float step = r.isCounter ? kCounterRowStep : isTextRow(r.mom) ? kTextRowStep : kRowStep;
    const float centre = y - step / 2.0f;
    if (r.isCounter) {
      b.leaves.push_back(digitLeaf(kDecorId + n, r.counter.anchor == kToRight ? counterRight : x, centre, r.counter));
    } else {
      b.leaves.push_back(leafAt(kDecorId + n, x, centre, {r.mom}, 22, 24.0f, 24.0f));
      // A text row draws no cell of its own: it would lie over the text's first letters.
      if (isTextRow(r.mom)) b.leaves.back().quadDrawn = false;
    }
    y -= step;
    ++n;
  }
}

// The lap or section label: a pattern of the label sheet (texture 1 of the digit sheet's
// database), drawn from the leaf rightward.
ScreenLeaf lapLabelLeaf(int32_t id, float x, float y) {
  ListDrawParam p;
  p.texture = 1;
  p.cellWidth = static_cast<float>(kRaceLabelWidth);
  p.cellHeight = static_cast<float>(kRaceLabelHeight);
  p.anchor = kFromLeft;
  ListEntry e;
  e.pattern = 3;
  p.entries = {e};
  ScreenLeaf l;
  l.leafControlId = id;
  l.x = x;
  l.y = y;
  l.width = p.cellWidth;
  l.height = p.cellHeight;
  l.slot = kRaceDigitSlot;
  l.quadDrawn = false;
  l.lists = {screenList(0, {vostMom(2066, listDraw2Block(p), 2)})};
  return l;
}

// The mode label: a cell of the mode sheet (the mode's name; cell 0, clear, for the modes the
// block gives none), over the block's first row from its left edge.
ScreenLeaf modeLabelLeaf(int32_t id) {
  ListDrawParam p;
  p.cellWidth = static_cast<float>(kRaceModeCellWidth);
  p.cellHeight = static_cast<float>(kRaceModeCellHeight);
  p.anchor = kFromLeft;
  p.entries = {ListEntry{}};
  ScreenLeaf l;
  l.leafControlId = id;
  l.x = kRaceLeftX;
  l.y = kRaceModeLabelY;
  l.width = p.cellWidth;
  l.height = p.cellHeight;
  l.slot = kRaceModeSlot;
  l.quadDrawn = false;
  l.lists = {screenList(0, {vostMom(2066, listDraw2Block(p), 7)})};
  return l;
}

// The left block's trunk: branch 0 the running values, branches 1 to 5 the split slots
// (split counters, or in the event network battle the score panels). The rows start at the
// window's left edge under the mode label: the remaining seconds, the race time, the win streak,
// then the splits, the lap or section label after the first of them (it names what the splits
// are; beside the remaining seconds it would read as a lap number).
constexpr int32_t kScoreLineStep = 130;

// Each figure has its word beside it: the seconds left, the race's total time, the win streak
// (in the trunks of the modes that count one), and the lap (or section) of how many the car is
// on, a text the block writes, in the third row (not in the event network battle, whose splits
// are scores).
ScreenTrunk leftTrunk(bool scores, bool streak16, bool streak) {
  constexpr float kBesideLabel = kRaceLeftX + 36.0f;
  constexpr float kFirstY = kRaceTimeY + kCounterRowStep;
  constexpr float kThirdY = kRaceTimeY - kCounterRowStep;
  constexpr float kWordGap = 10.0f;
  ScreenBranch main{0, {}};
  const float splitRight = kRaceLeftX + rowWidth(raceTimeDigits());
  const float remainRight = kRaceLeftX + rowWidth(plainDigits(2));
  const float streakRight = kBesideLabel + rowWidth(plainDigits(4));
  // The lap or section label right of the first split (none where the splits are scores, whose
  // modes set no label); the splits' words stand in a column right of it (over it, they mixed).
  if (!scores) main.leaves.push_back(lapLabelLeaf(kDecorId, splitRight + 8.0f, kThirdY - kCounterRowStep));
  const float splitWordX = splitRight + 8.0f + static_cast<float>(kRaceLabelWidth) + kWordGap;
  main.leaves.push_back(digitLeaf(kDecorId + 1, kRaceLeftX, kFirstY, counter2(0, plainDigits(2), kFromLeft)));
  main.leaves.push_back(digitLeaf(kDecorId + 2, kRaceLeftX, kRaceTimeY, timeCounter(1, kFromLeft)));
  main.leaves.push_back(modeLabelLeaf(kDecorId + 3));
  if (streak) {
    main.leaves.push_back(
        digitLeaf(kDecorId + 4, kBesideLabel, kThirdY, counter2(streak16 ? 16 : 8, plainDigits(4), kFromLeft)));
    main.leaves.push_back(wordLeaf(kDecorId + 5, streakRight + kWordGap, kThirdY, "WINS", kRaceTextSlot));
  }
  main.leaves.push_back(wordLeaf(kDecorId + 6, remainRight + kWordGap, kFirstY, "TIME LEFT", kRaceTextSlot));
  main.leaves.push_back(wordLeaf(kDecorId + 7, splitRight + kWordGap, kRaceTimeY, "TOTAL", kRaceTextSlot));
  if (!scores) {
    main.leaves.push_back(writtenLeaf(kDecorId + 8, streak ? streakRight + 80.0f : kBesideLabel + 16.0f, kThirdY,
                                      cVost2DLeftBlock::kLapKey, kRaceTextSlot, 26));
  }
  ScreenTrunk t{{main}};
  for (int32_t slot = 1; slot <= 5; ++slot) {
    ScreenBranch b{slot, {}};
    const float y = kThirdY - kCounterRowStep * static_cast<float>(slot);
    if (slot <= 4) {
      if (scores) {
        ScreenLeaf panel = switchedLeaf(0, kLeftX + 80.0f, y, 2, 21);
        // The slot's two lines side by side: two stacked lines stand taller than the slot.
        panel.lists[1].moms = {textRow2(4 + 2 * (slot - 1), 2, kScoreLineStep)};
        b.leaves.push_back(panel);
      } else {
        b.leaves.push_back(digitLeaf(kDecorId, kRaceLeftX, y, timeCounter(2 + slot, kFromLeft)));
        // Which split the time is, right of it.
        b.leaves.push_back(captionLeaf(kCaptionId, "SPLIT " + std::to_string(slot), splitWordX, y, 20,
                                       kScreenTextSortGroup, kCaptionLeft));
      }
    }
    t.branches.push_back(b);
  }
  return t;
}

CounterAt gapCounter(int32_t key) { return counter2(key, gapDigits(), kToRight); }

// The right block's trunk: leaf 0 the ahead (list 1) and behind (list 2, 3) animation, left of
// the gap, the modules of the mode in rows (the gap to the rival first), the gap's word between
// the animation and the gap's figure, and its unit, metres, right of the figure.
ScreenTrunk rightTrunk(std::vector<Row> items) {
  constexpr uint32_t kWordSize = 16;
  ScreenBranch main{0, {}};
  main.leaves.push_back(switchedLeaf(0, kRightX - 70.0f, kTopY + 27.0f, 4, 23));
  const size_t count = items.size();
  const float gapRight = kRaceGapRight;
  rows(main, kRightX, kTopY + 50.0f, items, gapRight);
  const float gapLeft = gapRight - rowWidth(gapDigits());
  const float gapY = kTopY + 50.0f - kCounterRowStep / 2.0f;
  main.leaves.push_back(wordLeaf(kDecorId + static_cast<int32_t>(count), gapLeft - 10.0f, gapY, "GAP", kRaceTextSlot,
                                 kWordSize, kAlignRight));
  main.leaves.push_back(wordLeaf(kDecorId + static_cast<int32_t>(count) + 1, gapRight + 4.0f, gapY, "m", kRaceTextSlot, kWordSize));
  return ScreenTrunk{{main}};
}

CounterAt rightTime(int32_t key) { return timeCounter(key, kToRight); }

// The time attack's right block (trunk 5; the event's, trunk 6): leaf 0 what a section beat,
// then from the top the comparison target's name (the block writes it) with chips of the
// comparison layers right of it, the target's total, the personal best's word and total (then
// the event best's), the differences each with "VS" and what it is taken against left of it
// (the first with a chip of the target's), the player's name and the information line. The
// words over the totals stand right of the network status icon; the differences' words, below
// it, left of their figures.
ScreenTrunk timeAttackTrunk(bool event) {
  constexpr float kLabelSize = 16.0f;
  constexpr float kWordRight = kRightEdge;
  constexpr float kTargetRight = kRightEdge - 60.0f;
  const float timeLeft = kRightEdge - rowWidth(raceTimeDigits());
  const float vsRight = timeLeft - 36.0f;
  const float chipX = timeLeft - 20.0f;
  ScreenBranch main{0, {}};
  // Leaf 0: the section beaten (the block switches its list), left of the target's total and
  // of the network status icon; nothing before the first.
  {
    ScreenLeaf notice = wordLeaf(0, kRightX - 90.0f, kTopY + 2.0f, "", kRaceTextSlot, static_cast<uint32_t>(kLabelSize),
                                 kAlignRight);
    notice.lists = {screenList(0, {})};
    int32_t list = 1;
    for (const char* beaten : {"AHEAD OF TARGET", "AHEAD OF PERSONAL BEST", "AHEAD OF EVENT BEST"}) {
      FitTextParam p;
      p.staticText = raceTextEntry(beaten);
      p.width = static_cast<uint32_t>(kLabelSize);
      p.align = kAlignRight;
      p.outline = 1;
      p.sortGroup = kScreenTextSortGroup;
      notice.lists.push_back(screenList(list++, {vostMom(2062, fitDraw2Block(p))}));
    }
    main.leaves.push_back(notice);
  }
  int32_t id = kDecorId;
  const auto chip = [&](int32_t key, float x, float y) {
    ScreenLeaf l = leafAt(id++, x, y, {layer2(key)}, 22, 24.0f, 24.0f);
    l.quadDrawn = false;
    main.leaves.push_back(l);
  };
  const auto word = [&](const char* text, float right, float y) {
    main.leaves.push_back(wordLeaf(id++, right, y, text, kRaceTextSlot, static_cast<uint32_t>(kLabelSize), kAlignRight));
  };
  const auto figure = [&](int32_t key, float y) { main.leaves.push_back(digitLeaf(id++, kRightEdge, y, rightTime(key))); };
  const auto name = [&](int32_t key, float y) {
    ScreenLeaf l = leafAt(id++, kRightX, y, {nameText2(key)}, 22, 24.0f, 24.0f);
    l.quadDrawn = false;
    main.leaves.push_back(l);
  };
  // Rows from the top edge down: a word's 24, a figure's kCounterRowStep.
  float y = kTopY + 50.0f;
  const auto wordRow = [&] { return (y -= 24.0f) + 12.0f; };
  const auto figureRow = [&] { return (y -= kCounterRowStep) + kCounterRowStep / 2.0f; };
  const float targetY = wordRow();
  main.leaves.push_back(writtenLeaf(id++, kTargetRight, targetY, cVost2DRightBlock::kTargetKey, kRaceTextSlot,
                                    static_cast<uint32_t>(kLabelSize), kAlignRight));
  chip(0, kRightEdge - 12.0f, targetY);
  chip(4, kRightEdge - 38.0f, targetY);
  figure(1, figureRow());
  word("PERSONAL BEST", kWordRight, wordRow());
  figure(2, figureRow());
  if (event) {
    word("EVENT BEST", kWordRight, wordRow());
    figure(3, figureRow());
  }
  const std::vector<const char*> against = event ? std::vector<const char*>{"VS TARGET", "VS PERSONAL BEST", "VS EVENT BEST"}
                                                 : std::vector<const char*>{"VS TARGET", "VS PERSONAL BEST"};
  const int32_t firstDiff = event ? 7 : 5;
  for (size_t n = 0; n < against.size(); ++n) {
    const float at = figureRow();
    figure(firstDiff + static_cast<int32_t>(n), at);
    word(against[n], vsRight, at);
    if (n == 0) chip(event ? 5 : 3, chipX, at);
    if (event && n == 2) chip(6, chipX, at);
  }
  const int32_t firstName = event ? 10 : 7;
  name(firstName, (y -= kTextRowStep) + kTextRowStep / 2.0f);
  name(firstName + 1, (y -= kTextRowStep) + kTextRowStep / 2.0f);
  return ScreenTrunk{{main}};
}

ScreenTable infoBlock() {
  ScreenTable t{"JP", "RAC000_info_LR_block_m_R8", {}};
  gFigures.table = t.name;
  const auto add = [&t](ScreenTrunk (*make)(std::vector<Row>), std::vector<Row> items) {
    gFigures.trunk = static_cast<int32_t>(t.trunks.size());
    t.trunks.push_back(make(std::move(items)));
  };
  for (int32_t k = 0; k < 3; ++k) {  // 0 battles, rival challenge; 1 time attack; 2 story
    gFigures.trunk = k;
    // Only the battles and the rival challenge count a win streak.
    t.trunks.push_back(leftTrunk(false, false, k == 0));
  }
  add(rightTrunk, {gapCounter(0), list2(1), nameText2(2), nameText2(3), uvSet(4, 1), primitive2(5), list2(6),
                   nameText2(7), nameText2(8)});  // 3 story, camera test
  add(rightTrunk, {gapCounter(0), uvSet(1, 1), primitive2(2), list2(3), nameText2(4), nameText2(5), uvSet(6, 1),
                   primitive2(7), list2(8), nameText2(9), nameText2(10)});  // 4 battles
  for (const bool event : {false, true}) {  // 5 time attack, 6 time-attack event
    gFigures.trunk = static_cast<int32_t>(t.trunks.size());
    t.trunks.push_back(timeAttackTrunk(event));
  }
  add(rightTrunk, {gapCounter(0), list2(1), nameText2(2), nameText2(3), uvSet(4, 1), primitive2(5), list2(6),
                   nameText2(7), nameText2(8)});  // 7 rival challenge
  gFigures.trunk = 8;
  t.trunks.push_back(leftTrunk(true, true, true));  // 8 event network battle
  return t;
}

Mom fadeIn() { return vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false)); }

ScreenTable plain(const std::string& name, float x, float y, float w, float h, int32_t pattern, int32_t trunks = 1) {
  ScreenTable t{"JP", name, {}};
  for (int32_t k = 0; k < trunks; ++k) {
    ScreenLeaf l = leafAt(kDecorId, x, y, {fadeIn()}, pattern + k, w, h);
    t.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {l}}}});
  }
  return t;
}

// A plain notice that says what it is: its word in the middle of its panel.
ScreenTable worded(const std::string& name, float x, float y, float w, float h, int32_t pattern, const char* word,
                   uint32_t size) {
  ScreenTable t = plain(name, x, y, w, h, pattern);
  t.trunks[0].branches[0].leaves.push_back(wordLeaf(kDecorId + 1, x, y, word, kNoticeTextSlot, size, kAlignMiddle));
  t.extraPack = {raceTextEntryOfPack()};
  return t;
}

// The gearbox indicator (value 0 automatic, 1 manual) in words: its one place shows the digit
// sheet's wide cell kRaceAutomaticCell + value, "AT" or "MT", centred on (x, y). A digit there
// read as a number ("0" beside the gear).
ScreenLeaf gearboxLeaf(int32_t id, float x, float y) {
  CounterDrawParam c;
  c.cellWidth = static_cast<float>(kRaceGearboxCellWidth);
  c.cellHeight = kDigitH;
  c.anchor = kCentred;
  CounterDigit d;
  d.cellOffset = kRaceAutomaticCell;
  d.keep = 1;
  c.digits = {d};
  const CounterAt at{vostMom(2025, counterDrawBlock(c), 4), c.cellWidth, kCentred};
  return digitLeaf(id, x, y, at);
}

// A picture of the dial (the face's slot or the needle's), its square about the leaf's origin,
// which the modules place.
ScreenLeaf dialLeaf(int32_t id, int32_t slot, std::vector<Mom> moms) {
  ScreenLeaf l;
  l.leafControlId = id;
  l.width = l.height = static_cast<float>(kRaceDialTexels);
  l.slot = slot;
  l.lists = {screenList(0, std::move(moms))};
  return l;
}

// The meter: the dial with its needle, the speed in the dial's foot with its unit under it,
// and left of the dial the gear under its word with the gearbox indicator below. The lit and
// the unlit variants look alike: nothing of the meter tells whether the lights are on.
ScreenTable meter() {
  ScreenTable t{"JP", "RAC000_meter_l", {}};
  gFigures.table = t.name;
  // The face lies under the figures and the needle over them: the three share the branch's
  // sort group, where the deeper leaf is drawn first.
  constexpr float kFaceDepth = -2.0f;
  constexpr float kNeedleDepth = 1.0f;
  RotateSoftParam turn;
  turn.from = {0.0f, 0.0f, 0.0f};
  turn.to = {0.0f, 0.0f, -kRaceDialSweep};  // clockwise
  turn.low = 0.0f;
  turn.high = kRaceDialTop;
  for (int32_t k = 0; k < kRaceMeterTrunks; ++k) {
    gFigures.trunk = k;
    ScreenBranch b{0, {}};
    b.leaves.push_back(dialLeaf(kDecorId, kRaceDialSlot, {placedAt(kRaceDialX, kRaceDialY, kFaceDepth)}));
    b.leaves.push_back(dialLeaf(kDecorId + 8, kRaceNeedleSlot,
                                {placedAt(kRaceDialX, kRaceDialY, kNeedleDepth),
                                 vostMom(2013, rotateSoftBlock(turn), cVost2DTacho::kNeedleKey)}));
    b.leaves.push_back(digitLeaf(kDecorId + 2, kRaceSpeedX, kRaceSpeedY, counter1(1, 3)));
    b.leaves.push_back(digitLeaf(kDecorId + 3, kRaceGearX, kRaceGearY, counter1(2, 1)));
    b.leaves.push_back(gearboxLeaf(kDecorId + 4, kRaceGearboxX, kRaceGearboxY));
    // The words: the scale's unit under the dial's middle, the speed's under its figure, the
    // gear's over its digit (the indicator is its own word).
    b.leaves.push_back(wordLeaf(kDecorId + 5, kRaceDialX, kRaceDialY - 26.0f, "x1000 rpm", kRaceTextSlot, 14, kAlignMiddle));
    b.leaves.push_back(wordLeaf(kDecorId + 6, kRaceSpeedX, kRaceSpeedY - kDigitH / 2.0f - 10.0f, "km/h", kRaceTextSlot, 16,
                                kAlignMiddle));
    b.leaves.push_back(wordLeaf(kDecorId + 7, kRaceGearX, kRaceGearY + kDigitH / 2.0f + 14.0f, "GEAR", kRaceTextSlot, 18,
                                kAlignMiddle));
    t.trunks.push_back(ScreenTrunk{{b}});
  }
  return t;
}

// The frame round the back mirror's view: four black bars along the view's edges, clear inside,
// so that the mirror's picture, which the renderer draws into that rectangle, shows through it.
constexpr float kMirrorFrameBar = 8.0f;

ScreenTable mirrorFrame() {
  constexpr float kDesignW = static_cast<float>(cRenderer::kDesignWidth);
  constexpr float kDesignH = static_cast<float>(cRenderer::kDesignHeight);
  // The view in the 2D layer's units (origin at the window's middle, y up).
  constexpr float left = cRenderer::kBackMirrorLeft - kDesignW / 2.0f;
  constexpr float right = cRenderer::kBackMirrorRight - kDesignW / 2.0f;
  constexpr float top = kDesignH / 2.0f - cRenderer::kBackMirrorTop;
  constexpr float bottom = kDesignH / 2.0f - cRenderer::kBackMirrorBottom;
  constexpr float b = kMirrorFrameBar;
  constexpr float across = right - left + 2.0f * b;
  ScreenBranch frame{0, {}};
  const auto bar = [&frame](float x, float y, float w, float h) {
    ScreenLeaf l = leafAt(kDecorId + static_cast<int32_t>(frame.leaves.size()), x, y, {fadeIn()}, 0, w, h);
    l.slot = kScreenSlotBlack;
    frame.leaves.push_back(l);
  };
  bar((left + right) / 2.0f, top + b / 2.0f, across, b);
  bar((left + right) / 2.0f, bottom - b / 2.0f, across, b);
  bar(left - b / 2.0f, (top + bottom) / 2.0f, b, top - bottom);
  bar(right + b / 2.0f, (top + bottom) / 2.0f, b, top - bottom);
  return ScreenTable{"JP", "RAC000_mirror_frame_m", {ScreenTrunk{{frame}}}};
}

ScreenTable finishMessage() {
  ScreenTable t{"JP", "RAC040_finish_msg_m_R8", {}};
  ScreenBranch finish{0, {}};
  finish.leaves.push_back(switchedLeaf(0, 0.0f, 60.0f, 2, 14));
  finish.leaves[0].width = 400.0f;
  finish.leaves[0].height = 100.0f;
  // The word on the panel, and the two record lines under it (the texts the pack picks by
  // number from the table: 0 none, 2 the personal record, 3 the event record).
  finish.leaves.push_back(wordLeaf(kDecorId + 2, 0.0f, 60.0f, "FINISH", kNoticeTextSlot, 48, kAlignMiddle));
  finish.leaves.push_back(writtenLines(kDecorId, 0.0f, -20.0f, 2, 1, kNoticeTextSlot, 28));
  finish.leaves.push_back(writtenLines(kDecorId + 1, 0.0f, -60.0f, 3, 1, kNoticeTextSlot, 28));
  t.trunks.push_back(ScreenTrunk{{finish}});
  t.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {leafAt(kDecorId, 0.0f, 60.0f, {}, 16, 400.0f, 100.0f),
                                                   wordLeaf(kDecorId + 1, 0.0f, 60.0f, "TIME UP", kNoticeTextSlot, 48,
                                                            kAlignMiddle)}}}});
  t.extraPack = {raceTextEntryOfPack()};
  return t;
}

ScreenTable navimapFrame() {
  ListDrawParam p;
  p.cellWidth = p.cellHeight = 48.0f;
  ListEntry e;
  p.entries = {e};
  ScreenLeaf frame = leafAt(kDecorId, -520.0f, -250.0f, {vostMom(2066, listDraw2Block(p), 0)}, 17, 220.0f, 220.0f);
  return ScreenTable{"JP", "RAC000_navimap_frame_m_R8", {ScreenTrunk{{ScreenBranch{0, {frame}}}}}};
}

// A start presentation: trunk 0 the caption rows (UV modules), trunk 1 the driver data (texts,
// and for the story kinds the portrait and sticker lists), trunk 2 the camera captions (key 0
// the anchor translation).
// The battle kinds' driver modules by the column the races write them through (the class
// pattern and the event icons as lists, the top-class and extra-digit layers, the avatar and
// sticker pictures); every other column is a text.
Mom battleDetailMom(int32_t column, int32_t key) {
  using S = cVostStart;
  const int32_t r = S::kSTART_RIVAL_SHIFT;
  switch (column) {
    case S::kSTART_CLASS:
    case S::kSTART_RIVAL_CLASS:
    case S::kSTART_EVENT_ICON:
    case S::kSTART_EVENT_ICON + 1:
    case S::kSTART_EVENT_ICON + 2:
    case S::kSTART_EVENT_ICON + 3: return list2(key);
    case S::kSTART_CLASS_TOP:
    case S::kSTART_RIVAL_CLASS_TOP:
    case S::kSTART_EVENT_DIGIT:
    case S::kSTART_EVENT_DIGIT + r: return layer2(key);
    case S::kSTART_AVATAR:
    case S::kSTART_STICKER:
    case S::kSTART_AVATAR + r:
    case S::kSTART_STICKER + r: return primitive2(key);
    default: return text2(key);
  }
}

// The story start presentations' rival sticker: a list module of the sticker sheet, its
// pattern n the sheet's texture n whole (0 none, 1 to 4 the rival teams', 5 the imitators'),
// drawn at half the sticker's size left of the drivers' column, beside the rival's team.
constexpr int32_t kStickerSheetSlot = kScreenSlotText + 1;
constexpr int32_t kStickerSheetVirtualId = 41;
constexpr int32_t kCountdownSheetVirtualId = 42;
constexpr int32_t kStickerPatterns = 6;
constexpr float kStickerW = 128.0f;
constexpr float kStickerH = 48.0f;
const char* const kStoryStartScreens[] = {"RAC_K_010_pre_n_R8", "RAC_R_010_pre_n_R8"};

Mom stickerList(int32_t key) {
  ListDrawParam p;
  p.cellWidth = kStickerW;
  p.cellHeight = kStickerH;
  p.textureMode = 2;
  p.entries = {ListEntry{}};
  return vostMom(2066, listDraw2Block(p), key);
}

// The sticker sheet: each team's description (below dataDir) drawn by the sticker renderer
// with the data tree's sticker fonts, as the cars wear them: index 0 clear, the outermost frame
// half transparent. Without a data folder (or a description) a sticker is clear.
VlrsEntry stickerSheetEntry(const std::string& dataDir) {
  int w = 0, h = 0;
  cStickerRender::getStickerSize(w, h);
  const uint32_t sw = static_cast<uint32_t>(w), sh = static_cast<uint32_t>(h);
  _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase("rival_stickers");
  std::vector<mkscenedb::Bytes> images;
  images.reserve(kStickerPatterns);
  for (int32_t n = 0; n < kStickerPatterns; ++n) {
    const std::vector<uint32_t> texels = rivalStickerTexels(n, dataDir);
    images.push_back(ddswriter::bgra8File(ddswriter::bgra8(sw, sh, 1), [&texels, sw](uint32_t, uint32_t, uint32_t x, uint32_t y) {
      return texels[static_cast<size_t>(y) * sw + x];
    }));
    const std::string texture = "rival_sticker_" + std::to_string(n);
    mkscenedb::addTexture(db, texture.c_str(), mkscenedb::addTextureImage(db, (texture + ".dds").c_str(), &images.back()), sw, sh,
                          false);
  }
  VlrsEntry e{mkscenedb::databaseFile(db, "zfo"), kStickerSheetVirtualId};
  db->unlink();
  return e;
}

// The course captions in words: a sheet of its own (cell 0 clear), each caption's UV module
// showing, for its pattern p, the cell of what p names: the course of caption pattern p
// (cVostStart::g_crsParam) by its name, the route of route pattern p (cVostStart::RouteTable,
// direction 0 each course's way up) "UP" or "DOWN", the weather 1 "FINE" and 2 "RAIN", the
// time of day 1 "DAY" and 2 "NIGHT". Numbered cells of the panel sheet showed the bare numbers.
constexpr int32_t kCaptionSheetVirtualId = 43;
constexpr uint32_t kCaptionCellW = static_cast<uint32_t>(kRaceCaptionCellWidth);
constexpr uint32_t kCaptionCellH = 32;
constexpr uint32_t kCaptionDot = kRaceCaptionDot;
constexpr int32_t kCaptionPatterns = 9;  // 0 none, 1 to 8

struct CaptionCells {
  std::vector<std::string> words{""};
  // The cell of pattern p of each caption column (course, route, weather, time); 0 none.
  int32_t cell[4][kCaptionPatterns] = {};
};

const CaptionCells& captionCells() {
  static const CaptionCells cells = [] {
    CaptionCells c;
    const auto add = [&c](int32_t column, int32_t pattern, const std::string& word) {
      if (pattern <= 0 || pattern >= kCaptionPatterns || c.cell[column][pattern] != 0) return;
      c.cell[column][pattern] = static_cast<int32_t>(c.words.size());
      c.words.push_back(word);
    };
    for (const cVostStart::sCourseParam& p : cVostStart::g_crsParam) add(0, p.pattern, upperCase(mkgamedata::courseName(p.name)));
    for (int32_t course = 0; course < cVostStart::kCourses; ++course) {
      for (int32_t direction = 0; direction < 2; ++direction) {
        add(1, cVostStart::RouteTable[course * 2 + direction], direction == 0 ? "UP" : "DOWN");
      }
    }
    add(2, 1, "FINE");
    add(2, 2, "RAIN");
    add(3, 1, "DAY");
    add(3, 2, "NIGHT");
    return c;
  }();
  return cells;
}

VlrsEntry captionSheetEntry() {
  _sSerial::_sSceneDatabase* db = velmWordSheet("start_captions", kCaptionCellW, kCaptionCellH, kCaptionDot, captionCells().words);
  VlrsEntry e{mkscenedb::databaseFile(db, "zfo"), kCaptionSheetVirtualId};
  db->unlink();
  return e;
}

// The caption of column c (0 course, 1 route, 2 weather, 3 time) on key: a quad of the sheet
// at slot, its UV rectangle the cell of the pattern the presentation sets.
ScreenLeaf captionWordLeaf(int32_t id, int32_t slot, int32_t column, int32_t key, float x, float y) {
  UVSetParam uv;
  for (int32_t p = 0; p < kCaptionPatterns; ++p) {
    const float v = static_cast<float>(kCaptionCellH) * static_cast<float>(captionCells().cell[column][p]);
    uv.rects.push_back({0.0f, v, static_cast<float>(kCaptionCellW), static_cast<float>(kCaptionCellH), 0, 0});
  }
  uv.keys = {UVKey{0, 0, 1.0f, 1.0f, 0, 0}};
  ScreenLeaf l = leafAt(id, x, y, {vostMom(kUVSetId, uvSetBlock(uv), key)}, 0, static_cast<float>(kCaptionCellW),
                        static_cast<float>(kCaptionCellH));
  l.slot = slot;
  return l;
}


ScreenTable startScreen(const std::string& name, const std::string& kind, const std::vector<int32_t>& captionKeys,
                        const std::vector<int32_t>& detailKeys, int32_t portraitKey, int32_t stickerKey,
                        int32_t battleKind = -1) {
  ScreenTable t{"JP", name, {}};
  // The caption sheet's slot: after the sticker sheet where the kind has one.
  const int32_t captionSlot = kScreenSlotText + (stickerKey >= 0 ? 2 : 1);
  ScreenBranch main{0, {}};
  int32_t n = 0;
  for (int32_t key : captionKeys) {
    if (key < 0) continue;
    // The kinds with four caption rows show the first; the others' modules draw nothing (the
    // same words four times over said no more).
    ScreenLeaf l = captionWordLeaf(kDecorId + n, captionSlot, n % 4, key, kRaceCaptionX[n % 4], kRaceCaptionY);
    if (n >= 4) l.quadDrawn = false;
    main.leaves.push_back(l);
    ++n;
  }
  t.trunks.push_back(ScreenTrunk{{main}});
  ScreenBranch detail{0, {}};
  std::vector<Mom> moms;
  for (int32_t key : detailKeys) {
    if (key < 0) continue;
    int32_t column = -1;
    for (int32_t c = 0; battleKind >= 0 && c < cVostStart::kColumns && column < 0; ++c) {
      if (c >= cVostStart::kSTART_EVENT_NAME && cVostStart::soft_id_table[battleKind][c] == key) column = c;
    }
    if (key == portraitKey || key == stickerKey) {
      moms.push_back(list2(key));
    } else if (column >= 0) {
      moms.push_back(battleDetailMom(column, key));
    } else {
      moms.push_back(text2(key));
    }
  }
  if (stickerKey >= 0) moms.push_back(stickerList(stickerKey));
  // The column starts at 150, higher when its rows would otherwise run past the window's
  // bottom edge (the battles' long columns): its last row ends 16 above it.
  constexpr float kRowPitch = 30.0f, kLastRowBottom = -kScreenHeight / 2 + 16.0f + 28.0f;
  const float top = std::max(150.0f, kLastRowBottom + kRowPitch * static_cast<float>(moms.size() - 1));
  constexpr float kColumnX = 200.0f;
  column(detail, kColumnX, top, moms);
  // The rows are their modules' own: a cell of the panel sheet under each (or, in the story's
  // kinds, of the rival portraits that take its place) said nothing.
  for (ScreenLeaf& row : detail.leaves) row.quadDrawn = false;
  if (stickerKey >= 0) {
    // The sticker's row is the last; it stands beside the rival's name and team instead, its
    // middle level with the two lines' (the texts hang below their origins).
    size_t teamRow = moms.size() - 1;
    const int32_t teamKey = battleKind >= 0 ? cVostStart::soft_id_table[battleKind][cVostStart::kSTART_RIVAL_TEAM] : -1;
    for (size_t i = 0; i < moms.size(); ++i) {
      if (moms[i].controlId == teamKey && teamKey >= 0) teamRow = i;
    }
    ScreenLeaf& sticker = detail.leaves.back();
    sticker.slot = kStickerSheetSlot;
    sticker.pattern = 0;
    sticker.quadDrawn = false;
    sticker.width = kStickerW;
    sticker.height = kStickerH;
    sticker.x = kColumnX - 24.0f - kStickerW;
    sticker.y = top - kRowPitch * static_cast<float>(teamRow) + 18.0f;
    // The sheet's slot: clear stickers here, the drawn ones when the data tree is written.
    t.extraPack = {stickerSheetEntry("")};
  }
  t.extraPack.push_back(captionSheetEntry());
  // The race's kind over the drivers' column (the battles' long columns start at the window's
  // top: beside their first rows instead): what the presentation starts.
  const float kindY = top + 44.0f <= kScreenHeight / 2 - 28.0f ? top + 44.0f : top - 10.0f;
  const float kindX = top + 44.0f <= kScreenHeight / 2 - 28.0f ? kColumnX + 120.0f : kColumnX + 320.0f;
  if (!kind.empty()) detail.leaves.push_back(captionLeaf(kCaptionId, kind, kindX, kindY, 32));
  t.trunks.push_back(ScreenTrunk{{detail}});
  TranslateNormal2Param anchor;
  ScreenLeaf caption = leafAt(kDecorId, 0.0f, -100.0f, {vostMom(2078, translateNormal2Block(anchor), 0)}, 13, 300.0f, 40.0f);
  t.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {caption}}}});
  return t;
}

// The start countdown: "3", "2" and "1" a second apart and "GO" as the race starts, cells of a
// word sheet of its own that the leaf's pattern steps through from the moment the race shows it
// (3.25 s before the start), blank after "GO". A cell of the panel sheet showed its bare number
// for the whole countdown.
constexpr uint32_t kCountCellW = 256;
constexpr uint32_t kCountCellH = 128;
constexpr uint32_t kCountDot = 12;
const std::vector<std::string>& countdownWords() {
  static const std::vector<std::string> words = {"3", "2", "1", "GO", ""};
  return words;
}

VlrsEntry countdownSheetEntry() {
  _sSerial::_sSceneDatabase* db = velmWordSheet("start_countdown", kCountCellW, kCountCellH, kCountDot, countdownWords());
  VlrsEntry e{mkscenedb::databaseFile(db, "zfo"), kCountdownSheetVirtualId};
  db->unlink();
  return e;
}

ScreenLeaf countdownLeaf() {
  // The sheet's rows: its texture is as tall as the next power of two over its cells.
  int32_t rows = 1;
  while (rows * static_cast<int32_t>(kCountCellH) < static_cast<int32_t>(kCountCellH * countdownWords().size())) rows *= 2;
  // 3.25 s from "3" to the start: "3", "2" and "1" 65 frames each, "GO" two seconds.
  const std::vector<float> frames = {65.0f, 65.0f, 65.0f, 120.0f, 0.0f};
  ScreenLeaf l = leafAt(kDecorId, 0.0f, 60.0f, {sheetSteps(rows, frames)}, 0,
                        static_cast<float>(kCountCellW), static_cast<float>(kCountCellH));
  l.slot = kScreenSlotText + 1;
  return l;
}

void startScreens(std::vector<ScreenTable>& out) {
  const char* const names[7] = {"RAC_K_010_pre_n_R8", "RAC_T_010_pre_n_R8", "RAC_V_010_pre_n_R8", "RAC_Z_010_pre_n_R8",
                                "RAC_R_010_pre_n_R8", "RAC_ET_010_n_R8",    "RAC_EZ_010_n_R8"};
  const char* const kinds[7] = {"STORY", "TIME ATTACK", "STORE BATTLE", "NETWORK BATTLE", "RIVAL CHALLENGE",
                                "EVENT TIME ATTACK", "EVENT BATTLE"};
  const std::vector<int32_t> capK = {0, 1, 2, 3, 4, 6, 8, 10, 5, 7, 9, 11, 12, 13, 14, 15};
  const std::vector<int32_t> capT = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3};
  const std::vector<std::vector<int32_t>> detail = {
      {0, 1, 2, 3, 4, 6, 5, 7, 8, 9},
      {0, 1, 2, 3, 4, 6, 5},
      {0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 13, 12},
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 20},
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11, 12, 13},
      {11, 7, 8, 9, 10, 0, 1, 2, 3, 4, 6, 5},
      {0, 19, 20, 21, 22, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11, 12, 13, 14, 15, 16, 18, 17},
  };
  for (int32_t k = 0; k < 7; ++k) {
    const bool story = k == 0 || k == 4;
    // The story race's, the battle races' and the rival challenge's kinds carry the drivers'
    // pictures and layers.
    const bool battleKind = k == 0 || k == 2 || k == 3 || k == 4 || k == 6;
    out.push_back(startScreen(names[k], kinds[k], k == 1 || k == 5 ? capT : capK, detail[static_cast<size_t>(k)],
                              story ? (k == 0 ? 9 : 13) : -1, story ? (k == 0 ? 10 : 14) : -1, battleKind ? k : -1));
  }
}

}  // namespace

TextTable raceTextTable() {
  TextTable table;
  table.name = "race_text";
  for (const char* word : kRaceWords) table.texts.emplace_back(static_cast<uint32_t>(table.texts.size()), word);
  return table;
}

int32_t raceTextEntry(const std::string& text) {
  for (size_t i = 0; i < std::size(kRaceWords); ++i) {
    if (text == kRaceWords[i]) return static_cast<int32_t>(i);
  }
  return -1;
}

bool raceGlyphTexel(int32_t cell, uint32_t x, uint32_t y) {
  if (cell < 0 || cell >= kRaceCells || x < kGlyphLeft || y < kGlyphTop) return false;
  const uint32_t gx = (x - kGlyphLeft) / kGlyphScale;
  const uint32_t gy = (y - kGlyphTop) / kGlyphScale;
  if (gx >= 5 || gy >= 7) return false;
  return ((kGlyphs[cell][gy] >> (4 - gx)) & 1u) != 0;
}

namespace {

// White on a texel of the glyph, dark within the rim about it (so that the white reads over a
// bright sky or road), clear elsewhere; on(x, y) tells the glyph's texels of the cell.
template <typename On>
uint32_t rimmed(const On& on, uint32_t x, uint32_t y, uint32_t rim) {
  if (on(x, y)) return kRaceGlyphColour;
  for (uint32_t dy = 0; dy <= 2 * rim; ++dy) {
    for (uint32_t dx = 0; dx <= 2 * rim; ++dx) {
      if (x + dx < rim || y + dy < rim) continue;
      if (on(x + dx - rim, y + dy - rim)) return kRaceRimColour;
    }
  }
  return 0;
}

// A word of the label letters, centred in a cell of width x height texels.
struct LabelWord {
  uint32_t letters;
  const uint8_t* glyph[3];
};

bool wordTexel(const LabelWord& word, uint32_t width, uint32_t height, uint32_t x, uint32_t y) {
  if (word.letters == 0) return false;
  const uint32_t left = (width - word.letters * kLetterStep + kLetterScale) / 2;
  const uint32_t top = (height - 7 * kLetterScale) / 2;
  if (x < left || y < top) return false;
  const uint32_t letter = (x - left) / kLetterStep;
  const uint32_t gx = (x - left) % kLetterStep / kLetterScale;
  const uint32_t gy = (y - top) / kLetterScale;
  if (letter >= word.letters || gx >= 5 || gy >= 7) return false;
  return ((word.glyph[letter][gy] >> (4 - gx)) & 1u) != 0;
}

// The label sheet's words by cell: the lap label's, 2 "LAP" and 3 "SEC".
constexpr LabelWord kLabelWords[kRaceLabelCells] = {
    {0, {}}, {0, {}}, {3, {kLetterL, kLetterA, kLetterP}}, {3, {kLetterS, kLetterE, kLetterC}}};
// The gearbox indicator's words: "AT" and "MT".
constexpr LabelWord kGearboxWords[2] = {{2, {kLetterA, kLetterT}}, {2, {kLetterM, kLetterT}}};

bool labelTexel(uint32_t cell, uint32_t x, uint32_t y) {
  return cell < kRaceLabelCells && wordTexel(kLabelWords[cell], kRaceLabelWidth, kRaceLabelHeight, x, y);
}

}  // namespace

uint32_t raceDigitTexel(uint32_t x, uint32_t y) {
  if (y >= kRaceDigitHeight && y < 2 * kRaceDigitHeight && x < 2 * kRaceGearboxCellWidth) {
    const LabelWord& word = kGearboxWords[x / kRaceGearboxCellWidth];
    return rimmed([&word](uint32_t cx, uint32_t cy) { return wordTexel(word, kRaceGearboxCellWidth, kRaceDigitHeight, cx, cy); },
                  x % kRaceGearboxCellWidth, y - kRaceDigitHeight, 2);
  }
  if (y >= kRaceDigitHeight || x >= kRaceDigitWidth * kRaceCells) return 0;
  const auto cell = static_cast<int32_t>(x / kRaceDigitWidth);
  return rimmed([cell](uint32_t cx, uint32_t cy) { return raceGlyphTexel(cell, cx, cy); }, x % kRaceDigitWidth, y, kRim);
}

uint32_t raceLabelTexel(uint32_t x, uint32_t y) {
  if (y >= kRaceLabelHeight || x >= kRaceLabelWidth * kRaceLabelCells) return 0;
  const uint32_t cell = x / kRaceLabelWidth;
  return rimmed([cell](uint32_t cx, uint32_t cy) { return labelTexel(cell, cx, cy); }, x % kRaceLabelWidth, y, 2);
}

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kDialMiddle = static_cast<float>(kRaceDialTexels) / 2.0f;
constexpr uint32_t kDialRimColour = 0xFF8C949Cu;
constexpr uint32_t kDialTickColour = 0xFFFFFFFFu;
constexpr uint32_t kHubColour = 0xFF505058u;
constexpr float kDialRim = 2.5f;
constexpr float kTickStep = 500.0f;
// The thousands' numbers inside the ticks, in the digit glyphs at 2 texels a dot.
constexpr float kNumeralRadius = kRaceDialRingInner - 16.0f;
constexpr int32_t kNumeralDot = 2;
constexpr int32_t kNumeralPitch = 6 * kNumeralDot;
// The needle's tail behind the middle, and its half widths at the tail and the tip.
constexpr float kNeedleTail = 14.0f;
constexpr float kNeedleTailHalf = 3.2f;
constexpr float kNeedleTipHalf = 1.2f;
constexpr float kHubRadius = 9.0f;

// A texel's centre about the square's middle, y up.
struct DialPoint {
  float x, y;
};
DialPoint dialPoint(uint32_t x, uint32_t y) {
  return {static_cast<float>(x) + 0.5f - kDialMiddle, kDialMiddle - (static_cast<float>(y) + 0.5f)};
}

// The scale's value at a direction (degrees counter-clockwise from the right): 0 to the top
// along the arc, negative just before its start and above the top just past its end (the open
// wedge split at its middle).
float dialValueAt(float degrees) {
  float a = degrees;
  while (a > kRaceDialZeroAngle) a -= 360.0f;
  while (a <= kRaceDialZeroAngle - 360.0f) a += 360.0f;
  const float v = (kRaceDialZeroAngle - a) / kRaceDialSweep * kRaceDialTop;
  const float turn = 360.0f / kRaceDialSweep * kRaceDialTop;
  return v > (turn + kRaceDialTop) / 2.0f ? v - turn : v;
}

bool numeralTexel(int32_t x, int32_t y) {
  for (int32_t k = 0; k * 1000 <= static_cast<int32_t>(kRaceDialTop); ++k) {
    const float a = raceDialAngle(static_cast<float>(k) * 1000.0f) * kDegree;
    const int32_t digits = k >= 10 ? 2 : 1;
    const int32_t w = digits * kNumeralPitch - kNumeralDot;
    const auto cx = static_cast<int32_t>(std::lround(kDialMiddle + kNumeralRadius * std::cos(a)));
    const auto cy = static_cast<int32_t>(std::lround(kDialMiddle - kNumeralRadius * std::sin(a)));
    const int32_t gx = x - (cx - w / 2);
    const int32_t gy = y - (cy - 7 * kNumeralDot / 2);
    if (gx < 0 || gx >= w || gy < 0 || gy >= 7 * kNumeralDot) continue;
    const int32_t place = gx / kNumeralPitch;
    const int32_t col = (gx % kNumeralPitch) / kNumeralDot;
    if (col >= 5) continue;
    const int32_t digit = digits == 2 ? (place == 0 ? k / 10 : k % 10) : k;
    if ((kGlyphs[digit][gy / kNumeralDot] >> (4 - col)) & 1) return true;
  }
  return false;
}

}  // namespace

float raceDialAngle(float rpm) { return kRaceDialZeroAngle - kRaceDialSweep * rpm / kRaceDialTop; }

uint32_t raceDialFaceTexel(uint32_t x, uint32_t y) {
  const DialPoint p = dialPoint(x, y);
  const float r = std::hypot(p.x, p.y);
  if (r > kRaceDialRadius) return 0;
  if (r > kRaceDialRadius - kDialRim) return kDialRimColour;
  const float v = dialValueAt(std::atan2(p.y, p.x) / kDegree);
  const bool onScale = v >= -kTickStep / 2.0f && v <= kRaceDialTop + kTickStep / 2.0f;
  if (onScale && r >= kRaceDialRingInner && r <= kRaceDialRingOuter) {
    // The ticks: every 500 a short one from the ring's outer edge, every 1000 one across it;
    // their widths in texels along the arc.
    const float nearest = std::round(v / kTickStep) * kTickStep;
    const float along = std::fabs(v - nearest) / kRaceDialTop * kRaceDialSweep * kDegree * r;
    const bool major = std::fmod(nearest, 1000.0f) == 0.0f;
    const bool onTick = nearest >= 0.0f && nearest <= kRaceDialTop &&
                        (major ? along <= 1.6f : along <= 1.0f && r >= kRaceDialRingOuter - 10.0f);
    if (onTick) return kDialTickColour;
    if (v >= kRaceRedZone && v <= kRaceDialTop && r >= kRaceDialRingInner + 8.0f) return kRaceDialRed;
  }
  if (numeralTexel(static_cast<int32_t>(x), static_cast<int32_t>(y))) return kDialTickColour;
  return kRaceDialFace;
}

uint32_t raceDialNeedleTexel(uint32_t x, uint32_t y) {
  const DialPoint p = dialPoint(x, y);
  if (std::hypot(p.x, p.y) <= kHubRadius) return kHubColour;
  const float a = kRaceDialZeroAngle * kDegree;
  const float ux = std::cos(a), uy = std::sin(a);
  const float along = p.x * ux + p.y * uy;
  const float across = std::fabs(p.x * uy - p.y * ux);
  if (along < -kNeedleTail || along > kRaceNeedleReach) return 0;
  const float half = kNeedleTailHalf + (kNeedleTipHalf - kNeedleTailHalf) * (along + kNeedleTail) / (kRaceNeedleReach + kNeedleTail);
  return across <= half ? kRaceNeedleColour : 0;
}

std::vector<CounterDigit> raceTimeDigits() {
  std::vector<CounterDigit> d(9);
  d[1].keep = 1;  // the minutes show from 0, the place before them takes the sign
  for (size_t mark : {2u, 5u}) {
    d[mark].fixedCell = mark == 2 ? kRaceMinuteCell : kRaceSecondCell;
    d[mark].gap = kMarkGap;
    d[mark + 1].gap = kMarkGap;
  }
  return d;
}

std::vector<RaceFigure> raceDisplayFigures() {
  std::vector<RaceFigure> figures;
  gFigures.out = &figures;
  infoBlock();
  meter();
  gFigures = FigureSink{};
  return figures;
}

std::vector<ScreenTable> raceScreenTables() {
  std::vector<ScreenTable> t;
  // The info block's and the meter's packs hold the digit sheet after the shared entries.
  t.push_back(infoBlock());
  t.back().extraPack = {raceDigitEntry(), raceTextEntryOfPack(), raceModeEntry()};
  {
    ScreenTable entry{"JP", "RAC020_event_entry_m_R8", {}};
    ScreenLeaf mark = switchedLeaf(0, kLeftX + 40.0f, kTopY - 70.0f, 5, 5);
    entry.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {mark}}}});
    t.push_back(entry);
  }
  t.push_back(meter());
  t.back().extraPack = {raceDigitEntry(), raceTextEntryOfPack(), dialPictureEntry("rac_dial", kRaceDialVirtualId, raceDialFaceTexel),
                        dialPictureEntry("rac_needle", kRaceNeedleVirtualId, raceDialNeedleTexel)};
  t.push_back(mirrorFrame());
  t.push_back(worded("RAC030_notice_wrongway_m_R8", 0.0f, 120.0f, 440.0f, 80.0f, 11, "WRONG WAY", 40));
  t.push_back(finishMessage());
  t.push_back(worded("RAC040_finish_msg_win_n_R8", 0.0f, 60.0f, 480.0f, 120.0f, 7, "YOU WIN", 56));
  t.push_back(worded("RAC040_finish_msg_lose_n_R8", 0.0f, 60.0f, 480.0f, 120.0f, 8, "YOU LOSE", 56));
  t.push_back(navimapFrame());
  startScreens(t);
  // The race core's own notices: the start countdown, the time extension, the section score.
  {
    ScreenTable start{"JP", "RAC020_start_n_R8", {}};
    start.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {countdownLeaf()}}}});
    start.extraPack = {countdownSheetEntry()};
    t.push_back(start);
  }
  // The checkpoint notice: its word, and the lines the race writes under it (what was passed
  // with its time, and the time the crossing adds).
  {
    ScreenTable notice = worded("RAC030_notice_time_extended_m_R8", 0.0f, 170.0f, 440.0f, 136.0f, 9, "CHECKPOINT", 28);
    ScreenBranch& b = notice.trunks[0].branches[0];
    b.leaves.back().y += 42.0f;
    b.leaves.push_back(writtenLines(kDecorId + 2, 0.0f, 170.0f, 1, 2, kNoticeTextSlot, 24));
    t.push_back(notice);
  }
  {
    ScreenTable score{"JP", "RAC_EZ_030_section_socre_m_R8", {}};
    ScreenLeaf panel = switchedLeaf(0, 0.0f, 150.0f, 1, 10);
    panel.lists[0].moms = {textArray2(1, 2)};
    score.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {panel, captionOver(panel, "SECTION SCORE", 0.0f, 196.0f, 28)}}}});
    t.push_back(score);
  }
  // The replay overlays.
  {
    ScreenTable title{"JP", "A210_replay_title_n_R8", {}};
    ScreenBranch b{0, {switchedLeaf(0, -400.0f, 330.0f, 2, 1), switchedLeaf(1, -250.0f, 330.0f, 3, 2)}};
    b.leaves.push_back(leafAt(kDecorId, -400.0f, 290.0f, {text2(0)}, 22, 24.0f, 24.0f));
    title.trunks.push_back(ScreenTrunk{{b}});
    t.push_back(title);
  }
  // The replay's mark says what is shown, in both editions' marks.
  for (const auto& [name, cell] : {std::pair<const char*, int32_t>{"A210_replay_logo_m_R8", 4}, {"A030_replay_A050_live_l", 6}}) {
    t.push_back(plain(name, 560.0f, -320.0f, 200.0f, 80.0f, cell));
    ScreenBranch& b = t.back().trunks[0].branches[0];
    b.leaves.push_back(captionOver(b.leaves[0], "REPLAY", 560.0f, -320.0f, 36));
  }
  {
    // The two drivers' columns at the window's foot, the second right of the middle: the coin
    // prompt the attract loop draws there (its live view and replays show this panel) lies
    // between them.
    ScreenTable status{"JP", "A210_replay_status_n_R8A", {}};
    ScreenBranch b{0, {}};
    constexpr float kSideX[2] = {-500.0f, 300.0f};
    for (int32_t side = 1; side <= 2; ++side) b.leaves.push_back(switchedLeaf(side, kSideX[side - 1], -250.0f, 3, 20));
    column(b, kSideX[0], -200.0f, {textArray2(0, 5), primitive2(1), text2(4), panelCounter2(5, 2)});
    // The first driver's win streak as a count (the live view of an in-store battle): the two
    // digits left of the column, above the credit line, and what they count right of them. The
    // overlay shows them with list 2 of the first driver's branch (1) on leaf control 3; lists
    // 0 (no streak: a replay, or a driver without one) and 1 (the streak as a line of text, key
    // 4) keep both off the screen. The digits are the figure's only cells: a cell of the leaf's
    // own would share their place and sort group, and the pass's order of equal keys would show
    // one or the other.
    ScreenLeaf count = b.leaves.back();
    b.leaves.pop_back();
    count.leafControlId = 3;
    count.quadDrawn = false;
    count.x = kSideX[0] - 76.0f;
    count.y = -300.0f;
    const std::vector<Mom> counted = count.lists[0].moms;
    const Mom away = placedAt(2.0f * kScreenWidth, 0.0f);
    count.lists = {screenList(0, {away}), screenList(1, {away}), screenList(2, counted)};
    ScreenLeaf word = captionLeaf(3, "WINS", kSideX[0] - 20.0f, -300.0f, 20, kScreenTextSortGroup, kCaptionLeft);
    word.lists = {screenList(0, {}), screenList(1, {}), screenList(2, word.lists[0].moms)};
    column(b, kSideX[1], -200.0f, {textArray2(6, 5), primitive2(7), text2(10)});
    status.trunks.push_back(ScreenTrunk{{b, ScreenBranch{1, {count, word}}}});
    t.push_back(status);
  }
  {
    ScreenTable event{"JP", "A210_replay_event_n_R8", {}};
    ScreenBranch b{0, {switchedLeaf(0, 0.0f, 250.0f, 2, 5)}};
    column(b, 0.0f, 220.0f, {text2(0), text2(1), text2(2)});
    event.trunks.push_back(ScreenTrunk{{b}});
    t.push_back(event);
  }
  // The network battle's ready banner (list 0 event, list 1 normal), its two backgrounds, the
  // network error icon, and the driver-class notices of the matching (one text each).
  {
    ScreenTable ready{"JP", "RAC008_battle_ready_n_R8", {}};
    ScreenLeaf banner = switchedLeaf(0, 0.0f, 120.0f, 2, 12);
    banner.width = 480.0f;
    banner.height = 80.0f;
    ready.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {banner, captionOver(banner, "BATTLE READY", 0.0f, 120.0f, 40)}}}});
    t.push_back(ready);
  }
  t.push_back(plain("RAC008_battle_ready_BG_gray_m_R8", 0.0f, 120.0f, 1360.0f, 160.0f, 24));
  t.push_back(plain("RAC008_battle_ready_BG_anime_gray_m_R8", 0.0f, 120.0f, 1360.0f, 160.0f, 24));
  t.push_back(plain("RAC000_networkError_l", 560.0f, 300.0f, 96.0f, 96.0f, 11));
  {
    // The icon's words under it.
    ScreenBranch& b = t.back().trunks[0].branches[0];
    b.leaves.push_back(captionOver(b.leaves[0], "NETWORK ERROR", 520.0f, 236.0f, 24));
  }
  for (const char* name : {"Z030_promote_n_R8", "Z030_demote_n_R8"}) {
    ScreenTable notice{"JP", name, {}};
    notice.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {leafAt(kDecorId, 0.0f, 0.0f, {textArray2(0, 1)}, 24, 900.0f, 60.0f)}}}});
    t.push_back(notice);
  }
  for (ScreenTable& table : t) {
    for (ScreenTrunk& trunk : table.trunks) {
      for (ScreenBranch& branch : trunk.branches) {
        for (ScreenLeaf& leaf : branch.leaves) {
          // A quad of the panel sheet shows the cell of its pattern, a switched leaf's list k the
          // next k.
          showPanelCells(leaf, leaf.pattern);
          placeAtCentre(leaf);
        }
      }
    }
  }
  return t;
}

std::vector<uint32_t> rivalStickerTexels(int32_t n, const std::string& dataDir) {
  int w = 0, h = 0;
  cStickerRender::getStickerSize(w, h);
  const uint32_t sw = static_cast<uint32_t>(w), sh = static_cast<uint32_t>(h);
  std::vector<uint32_t> texels(static_cast<size_t>(sw) * sh, 0u);
  const char* file = n >= 1 && n <= rival_teams::kTeamCount ? rival_teams::kTeam[n - 1].sticker
                     : n == rival_teams::kTeamCount + 1   ? rival_teams::kImitatorSticker
                                                          : nullptr;
  cUserTeamStickerData data;
  if (file == nullptr || dataDir.empty() || !data.read((dataDir + "/" + file).c_str())) return texels;
  sStickerConfig cfg;
  data.get(cfg);
  cStickerRender render;
  for (int i = 0; i < 6; ++i) {
    const std::string font = cUserTeamSticker::stickerFontFiles[i];
    render.setFontFile(i, (dataDir + "/" + font.substr(std::strlen("./data/"))).c_str());
  }
  render.render(cfg);
  for (uint32_t y = 0; y < sh; ++y) {
    for (uint32_t x = 0; x < sw; ++x) {
      const uint8_t v = render.pixel(static_cast<int>(x), static_cast<int>(y));
      if (v == 0) continue;
      const bool frame = x == 0 || y == 0 || x + 1 == sw || y + 1 == sh;
      texels[static_cast<size_t>(y) * sw + x] = (frame ? 0x80000000u : 0xFF000000u) | (render.getColorTable()[v] >> 8);
    }
  }
  return texels;
}

Bytes startPresentationPack(const std::string& name, const std::string& dataDir) {
  if (std::find(std::begin(kStoryStartScreens), std::end(kStoryStartScreens), name) == std::end(kStoryStartScreens)) {
    return {};
  }
  VlrsWriter writer = screenPackWriter();
  writer.entries.push_back(stickerSheetEntry(dataDir));
  writer.entries.push_back(captionSheetEntry());
  return writer.write().bytes;
}

bool writeRacePictures(const std::string& dataDir) {
  namespace fs = std::filesystem;
  bool ok = true;
  auto write = [&](const fs::path& file, uint32_t argb) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    _sSerial::_sSceneDatabase* db = makeVelmSolid(file.stem().string().c_str(), argb);
    ok = writeDataFile(file.string(), mkscenedb::databaseFile(db, "zfo")) && ok;
    db->unlink();
  };
  const fs::path resource = fs::path(dataDir) / "VELOSTRA" / "Resource";
  uint32_t shade = 0;
  for (const std::string& rival : mkgamedata::rivalNames()) {
    write(resource / "RAC_K_000" / ("RAC_K_020_rivalface_" + rival + "_R8.zfo"), 0xFF404080u + (shade++ << 16));
  }
  for (const char* course : course_names::kCodeName) {
    write(resource / "K020" / (std::string("K020_rival_portrait_") + course + "_m_R8.zfo"), 0xFF806040u);
  }
  return ok;
}

}  // namespace mkvelostra
