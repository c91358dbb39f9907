// The shared widgets' 2D resources: one layout table each, in the common look (panel cells,
// the list selectors of the widgets' switches, text leaves of the widget text table).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <utility>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/playerdata/DriverClass.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/LeafPlace.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/mkvelostra/ResultScreens.h"
#include "tools/mkvelostra/VostScreens.h"
#include "tools/mkvelostra/VostAttractScreens.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

using namespace velkwriter;

namespace {

constexpr uint32_t kFontLeaf = 4;
constexpr uint32_t kFiTDraw2 = 2062;
constexpr uint32_t kFiTDrawEx = 2051;
constexpr uint32_t kFiTArrayTextEx = 2052;
constexpr uint32_t kFiTArrayText2 = 2071;
constexpr uint32_t kListDraw2 = 2066;
constexpr uint32_t kCounterDraw2 = 2067;
constexpr uint32_t kPrimitiveDraw = 2045;
constexpr uint32_t kPrimitiveDraw2 = 2061;
constexpr uint32_t kScaleNormal2 = 2077;
constexpr uint32_t kTranslateNormal2 = 2078;
constexpr uint32_t kShearNormal = 2065;
constexpr uint32_t kWholeMatrix = 2075;
constexpr uint32_t kDrawParam = 2053;
constexpr int32_t kResultCameraKey = 0;
// A full turn in 24 seconds at 60 frames a second.
constexpr float kResultTurnDegreesPerFrame = 0.25f;
// Leaf-control ids of the leaves that carry keyed modules: never switched.
constexpr int32_t kFixedLeaf = 100;
// The extra slot of a resource's own pack (the graph's picture, the event panels' image).
constexpr int32_t kSlotOwn = 4;
constexpr uint32_t kPictureSize = 32;
constexpr int32_t kGraphSortGroup = 1;
// Counter anchor code 4: the digits' row centred on the leaf both ways.
constexpr int32_t kCounterCentred = 4;
// The top bar's countdown: its two digits' middle, inside the player panel's right end. Each
// digit is a whole cell of the panel sheet (the cell of that number), so the counter's cells
// are the sheet's.
constexpr float kTopBarCountX = 600.0f;

// A picture database of one texture labelled with its number n on a colour of its own.
_sSerial::_sSceneDatabase* labelled(const char* name, uint32_t n, uint32_t width, uint32_t height) {
  return velmTextureDatabase(name, width, height, [n](uint32_t x, uint32_t y) {
    return velmDigitTexel(n % 100, x % kPictureSize, y % kPictureSize, kPictureSize, 2) ? 0xFFFFFFFFu
                                                                                       : velmCellColour(n % 25);
  });
}

VlrsEntry ownEntry(_sSerial::_sSceneDatabase* db, int32_t virtualId) {
  VlrsEntry e{mkscenedb::databaseFile(db, "zfo"), virtualId};
  db->unlink();
  return e;
}

Block zeros(uint32_t n) {
  Block b;
  b.words.assign(n, 0);
  return b;
}

// A leaf of one list holding the chain (a font leaf for text modules), drawn by its modules alone.
ScreenLeaf keyed(int32_t& fixedId, float x, float y, std::vector<Mom> chain, uint32_t kind = 8, float w = 48.0f,
                 float h = 48.0f, int32_t pattern = 0) {
  ScreenLeaf l;
  l.leafControlId = fixedId++;
  l.x = x;
  l.y = y;
  l.width = w;
  l.height = h;
  l.kind = kind;
  l.pattern = pattern;
  l.lists = {screenList(0, std::move(chain))};
  l.quadDrawn = false;  // the modules draw (text, cells, counters, pictures) or only move it
  return l;
}

// Text leaves are authored at the middle of their first line: the glyphs hang below the leaf's
// origin, so it stands that much higher.
constexpr float kTextLift = 14.0f;

// Alignment code 3: the text's middle at the leaf (3 x column + row, column 1 the middle).
constexpr int32_t kAlignCentred = 3;

ScreenLeaf text(int32_t& id, int32_t key, float x, float y, int32_t staticText = -1, int32_t align = 0,
                int32_t sortGroup = 0) {
  FitTextParam p;
  p.staticText = staticText;
  p.align = align;
  p.sortGroup = sortGroup;
  return keyed(id, x, y + kTextLift, {vostMom(kFiTDraw2, fitDraw2Block(p), key)}, kFontLeaf);
}

ScreenLeaf textEx(int32_t& id, int32_t key, float x, float y, int32_t sortGroup = 0) {
  FitTextParam p;
  p.sortGroup = sortGroup;
  return keyed(id, x, y + kTextLift, {vostMom(kFiTDrawEx, fitDrawExBlock(p), key)}, kFontLeaf);
}

FitArrayParam arrayOf(int32_t lines, int32_t sortGroup = 0) {
  FitArrayParam p;
  p.shared.sortGroup = sortGroup;
  p.yStep = 32;
  for (int32_t i = 0; i < lines; ++i) p.lines.push_back(FitLine{});
  return p;
}

ScreenLeaf lines(int32_t& id, int32_t key, float x, float y, int32_t n, int32_t sortGroup = 0) {
  return keyed(id, x, y + kTextLift, {vostMom(kFiTArrayText2, fitArrayText2Block(arrayOf(n, sortGroup)), key)}, kFontLeaf);
}

ScreenLeaf linesEx(int32_t& id, int32_t key, float x, float y, int32_t n) {
  return keyed(id, x, y + kTextLift, {vostMom(kFiTArrayTextEx, fitArrayTextExBlock(arrayOf(n)), key)}, kFontLeaf);
}

ScreenLeaf pattern(int32_t& id, int32_t key, float x, float y) {
  ListDrawParam p;
  p.entries = {ListEntry{}};
  return keyed(id, x, y, {vostMom(kListDraw2, listDraw2Block(p), key)});
}

// The class badge under the key: a cell of the class sheet, the resource's own slot.
ScreenLeaf classBadge(int32_t& id, int32_t key);

ScreenLeaf counter(int32_t& id, int32_t key, float x, float y, uint32_t digits, int32_t anchor = 0, float cell = 32.0f) {
  CounterDraw2Param p;
  p.anchor = anchor;
  p.cellWidth = cell;
  p.cellHeight = cell;
  p.cellsPerRow = 5;
  p.cellsPerColumn = 5;
  p.digits = std::vector<CounterDigit>(digits);
  return keyed(id, x, y, {vostMom(kCounterDraw2, counterDraw2Block(p), key)});
}

ScreenLeaf picture(int32_t& id, int32_t key, float x, float y, float w, float h, bool second = true,
                   int32_t sortGroup = 0) {
  PrimitiveDrawParam p;
  p.width = w;
  p.height = h;
  p.sortGroup = sortGroup;
  return keyed(id, x, y, {vostMom(second ? kPrimitiveDraw2 : kPrimitiveDraw,
                                  second ? primitiveDraw2Block(p) : primitiveDrawBlock(p), key)},
               8, w, h);
}

ScreenLeaf motion(int32_t& id, uint32_t momId, uint32_t words, int32_t key, float x, float y) {
  Block b = zeros(words);
  if (momId == kScaleNormal2) {
    for (uint32_t i = 0; i < words; ++i) b.words[i] = floatWord(1.0f);
  }
  return keyed(id, x, y, {vostMom(momId, b, key)}, 8, 8.0f, 8.0f);
}

// A selector leaf of the common look: lists 0 to n - 1 (9 fades out, 0 fades in), a panel quad
// showing the cell, and the next cells in the next lists.
ScreenLeaf selector(int32_t leafControlId, float x, float y, int32_t n, float w = 48.0f, float h = 48.0f,
                    int32_t cell = 0, int32_t slot = kScreenSlotPanel) {
  ScreenLeaf l;
  l.leafControlId = leafControlId;
  l.x = x;
  l.y = y;
  l.width = w;
  l.height = h;
  l.slot = slot;
  for (int32_t i = 0; i < n; ++i) l.lists.push_back(i == 9 ? fadeOutList() : screenList(i, i == 0 ? fadeInList().moms : std::vector<Mom>{}));
  showPanelCells(l, cell);
  return l;
}

ScreenTrunk oneBranch(std::vector<ScreenLeaf> leaves, int32_t branchId = 0) {
  return ScreenTrunk{{ScreenBranch{branchId, std::move(leaves)}}};
}

// The player panel's class badge: a word sheet of the classes' own texts ("--", "D3" to "SS"),
// cell n the text of class n. The class was a pattern of the panel sheet, whose cell n shows
// the bare number n.
constexpr float kClassCellWidth = 64.0f;
constexpr float kClassCellHeight = 32.0f;
constexpr uint32_t kClassGlyphScale = 3;
// Its cell's left edge (the cell hangs right and down from the leaf), clear of the countdown's
// first digit, and its middle on the panel's.
constexpr float kClassX = kTopBarCountX - static_cast<float>(kCellSize) - kClassCellWidth - 4.0f;
constexpr float kClassY = 330.0f + kClassCellHeight / 2.0f;

_sSerial::_sSceneDatabase* classSheet() {
  std::vector<std::string> texts;
  for (int32_t n = 0; n <= cDriverClass::kClassMax; ++n) texts.emplace_back(cDriverClass::static_getClassLetter(n));
  return velmWordSheet("player_class", static_cast<uint32_t>(kClassCellWidth), static_cast<uint32_t>(kClassCellHeight),
                       kClassGlyphScale, texts);
}

ScreenLeaf classBadge(int32_t& id, int32_t key) {
  ListDrawParam p;
  p.cellWidth = kClassCellWidth;
  p.cellHeight = kClassCellHeight;
  p.entries = {ListEntry{}};
  ScreenLeaf l = keyed(id, kClassX, kClassY, {vostMom(kListDraw2, listDraw2Block(p), key)}, 8, kClassCellWidth, kClassCellHeight);
  l.slot = kSlotOwn;
  return l;
}

// The shared widgets' own words (slot 5, after the class sheet): the guide's name of the
// player's points beside their figure.
constexpr int32_t kCommonBasicTextSlot = kSlotOwn + 1;
constexpr int32_t kCommonBasicTextVirtualId = 5;
constexpr int32_t kGuidePointsWord = 0;
constexpr int32_t kTimeLeftWord = 1;
constexpr int32_t kClassWord = 2;
// The points box's word: a payment's ("支払い"), not the balance's the guide's band names.
constexpr int32_t kPaidPointsWord = 3;
constexpr float kGuideY = -350.0f;
constexpr float kGuidePointsX = 380.0f;
constexpr float kGuidePointsGap = 16.0f;
// Alignment code 6: the text's right end at the leaf.
constexpr int32_t kAlignRight = 6;
// The points box (trunk 6): one line in the top margin, between the headline (ending at x -100)
// and the player panel (from x 180), above the menus' whole-screen panels (from y 340 and 350
// down): the word at its left end, the figure ending at its right end, in a smaller size than
// the guide's so that the longest figure fits beside the word.
constexpr float kPointsBoxX = 40.0f;
constexpr float kPointsBoxY = 366.0f;
constexpr float kPointsBoxW = 260.0f;
constexpr float kPointsBoxH = 32.0f;
constexpr float kPointsBoxPad = 6.0f;
constexpr uint32_t kPointsBoxSize = 18;

// A text of the points box: a word of the table (entry >= 0) or the text the game writes under
// key, at the box's size.
ScreenLeaf pointsBoxText(int32_t& id, int32_t key, float x, int32_t entry, int32_t align) {
  FitTextParam p;
  p.staticText = entry;
  p.align = align;
  p.sortGroup = kScreenTextSortGroup;
  p.width = kPointsBoxSize;
  return keyed(id, x, kPointsBoxY + kTextLift, {vostMom(kFiTDraw2, fitDraw2Block(p), key)}, kFontLeaf);
}

// The points box's leaf control: list 0 shows nothing (the draw parameter's visible word 0 stops
// the modules after it and the leaf's quad), lists 1 (the mode select's payment) and 2 (the
// shop's) show the box. A leaf of one list (a text) takes its chain into all three.
constexpr int32_t kPointsBoxLeaf = 0;
constexpr int32_t kPointsBoxLists = 3;
ScreenLeaf whilePaying(ScreenLeaf leaf) {
  leaf.leafControlId = kPointsBoxLeaf;
  if (leaf.lists.size() == 1) {
    const std::vector<Mom> chain = leaf.lists.front().moms;
    leaf.lists.clear();
    for (int32_t list = 0; list < kPointsBoxLists; ++list) leaf.lists.push_back(screenList(list, chain));
  }
  for (MomList& list : leaf.lists) {
    if (list.momListId == 0) list.moms.insert(list.moms.begin(), vostMom(kDrawParam, drawParamBlock({0, 0})));
  }
  return leaf;
}

TextTable commonBasicTexts() {
  TextTable table;
  table.name = "common_basic_text";
  table.texts.emplace_back(static_cast<uint32_t>(kGuidePointsWord), "ポイント");
  table.texts.emplace_back(static_cast<uint32_t>(kTimeLeftWord), "TIME LEFT");
  table.texts.emplace_back(static_cast<uint32_t>(kClassWord), "CLASS");
  table.texts.emplace_back(static_cast<uint32_t>(kPaidPointsWord), "支払い");
  return table;
}

// A word of the table at (x, the guide's middle).
ScreenLeaf guideText(int32_t& id, int32_t entry, float x, int32_t align) {
  ScreenLeaf leaf = text(id, -1, x, kGuideY, entry, align, kScreenTextSortGroup);
  leaf.textSlot = kCommonBasicTextSlot;
  return leaf;
}

// The countdown's own leaves switch with the player panel (leaf 1 of branch 0): shown in the
// panel with the countdown (list 0), gone in the one without it (list 1, the system's wait).
constexpr int32_t kPlayerPanelLeaf = 1;
ScreenLeaf withTheCountdown(ScreenLeaf leaf) {
  leaf.leafControlId = kPlayerPanelLeaf;
  leaf.lists.resize(1);
  leaf.lists.push_back(screenList(1, {}));
  return leaf;
}

// The countdown's word, centred over its digits between the panel's top and the window's.
constexpr uint32_t kTimeLeftSize = 14;
constexpr float kTimeLeftY = 373.0f;
ScreenLeaf countdownWord(int32_t& id) {
  FitTextParam p;
  p.staticText = kTimeLeftWord;
  p.width = kTimeLeftSize;
  p.align = kAlignCentred;
  p.sortGroup = kScreenTextSortGroup;
  // The glyphs hang below the leaf: it stands above the line's middle.
  ScreenLeaf leaf = keyed(id, kTopBarCountX, kTimeLeftY + static_cast<float>(kTimeLeftSize) * 0.6f,
                          {vostMom(kFiTDraw2, fitDraw2Block(p))}, kFontLeaf);
  leaf.textSlot = kCommonBasicTextSlot;
  return withTheCountdown(leaf);
}

// The class badge's word over its cell, in the countdown word's size and row, a little left of
// the cell's middle to stand well apart from the countdown's word: shown with either panel, as
// the badge is.
constexpr float kClassWordShift = 6.0f;
ScreenLeaf classWord(int32_t& id) {
  FitTextParam p;
  p.staticText = kClassWord;
  p.width = kTimeLeftSize;
  p.align = kAlignCentred;
  p.sortGroup = kScreenTextSortGroup;
  ScreenLeaf leaf = keyed(id, kClassX + kClassCellWidth / 2.0f - kClassWordShift, kTimeLeftY + static_cast<float>(kTimeLeftSize) * 0.6f,
                          {vostMom(kFiTDraw2, fitDraw2Block(p))}, kFontLeaf);
  leaf.textSlot = kCommonBasicTextSlot;
  return leaf;
}

// The headline's captions: a word sheet of their words (VostScreens.h's headlineCaptions), cell
// n caption n, one cell to a row; the headline's pattern list shows the cell of the caption the
// sequence sets, its words in the middle of the headline's band. The caption was a pattern of
// the panel sheet, whose cell n shows the bare number n.
constexpr float kHeadlineX = -380.0f;
constexpr float kHeadlineY = 340.0f;
constexpr float kCaptionCellWidth = 512.0f;
constexpr float kCaptionCellHeight = 32.0f;
constexpr uint32_t kCaptionGlyphScale = 4;
constexpr int32_t kCaptionSlot = kSlotOwn + 2;
constexpr int32_t kCaptionVirtualId = 6;

_sSerial::_sSceneDatabase* captionSheet() {
  return velmWordSheet("headline_caption", static_cast<uint32_t>(kCaptionCellWidth),
                       static_cast<uint32_t>(kCaptionCellHeight), kCaptionGlyphScale, headlineCaptions());
}

// The caption's cell hangs right and down from the leaf: the leaf at its top left.
ScreenLeaf headlineCaption(int32_t& id) {
  ListDrawParam p;
  p.cellWidth = kCaptionCellWidth;
  p.cellHeight = kCaptionCellHeight;
  p.entries = {ListEntry{}};
  ScreenLeaf l = keyed(id, kHeadlineX - kCaptionCellWidth / 2.0f, kHeadlineY + kCaptionCellHeight / 2.0f,
                       {vostMom(kListDraw2, listDraw2Block(p), 0)}, 8, kCaptionCellWidth, kCaptionCellHeight);
  l.slot = kCaptionSlot;
  return l;
}

ScreenTable commonBasic() {
  ScreenTable t{"JP", "Common_basic_m_R8", {}};
  int32_t id = kFixedLeaf;
  // 0 the player panel: name, area, class, countdown; branch 0 leaf 1: with or without it. The
  // texts, the class and the countdown's digits lie inside the panel, in a branch of their own
  // (of the same id) whose sort group puts them over it; the countdown's word "TIME LEFT" over
  // its digits. The countdown and its word go with the panel's list.
  t.trunks.push_back(ScreenTrunk{
      {ScreenBranch{0, {selector(kPlayerPanelLeaf, 420.0f, 330.0f, 2, 480.0f, 64.0f, 5)}},
       ScreenBranch{0,
                    {text(id, 1, 300.0f, 344.0f), text(id, 2, 300.0f, 314.0f), classBadge(id, 3),
                     withTheCountdown(counter(id, 0, kTopBarCountX, 330.0f, 2, kCounterCentred, static_cast<float>(kCellSize))),
                     countdownWord(id), classWord(id)},
                    kScreenTextSortGroup}}});
  t.extraPack.push_back(ownEntry(classSheet(), 0));
  t.extraPack.push_back(VlrsEntry{textTableStream(commonBasicTexts()), kCommonBasicTextVirtualId});
  t.extraPack.push_back(ownEntry(captionSheet(), kCaptionVirtualId));
  // 1 the background: branch 2 leaf 0 the colours (lists 0 to 4) on a full-screen quad.
  t.trunks.push_back(oneBranch({selector(0, 0.0f, 0.0f, 5, kScreenWidth, kScreenHeight, 6)}, 2));
  // 2 the headline: caption key 0 (a cell of the caption sheet); branch 2 leaf 0 the colours 0
  // to 3 and 9. The caption lies on the band, in a branch of the band's id whose sort group
  // puts it over it.
  t.trunks.push_back(ScreenTrunk{{ScreenBranch{2, {selector(0, kHeadlineX, kHeadlineY, 10, 560.0f, 64.0f, 7)}},
                                  ScreenBranch{2, {headlineCaption(id)}, kScreenTextSortGroup}}});
  // 3 to 5 the guides: branch 1 leaf 0 the patterns 0 to 14; points key 4 (type 0), 0 (type 1).
  for (int32_t g = 0; g < 3; ++g) {
    ScreenBranch b{1, {selector(0, 0.0f, -350.0f, 15, 1200.0f, 48.0f, 8 + g)}};
    // The points right of the middle, inside the guide's strip: the word "ポイント" ending just
    // left of the figure, which starts there and grows rightwards (the longest, "999,999,999",
    // still inside the strip). Both in the texts' sort group: in the strip's own, the strip's
    // quad may be drawn over them.
    const int32_t pointsKey = g == 0 ? 4 : (g == 1 ? 0 : -1);
    if (pointsKey >= 0) {
      b.leaves.push_back(guideText(id, kGuidePointsWord, kGuidePointsX - kGuidePointsGap, kAlignRight));
      b.leaves.push_back(text(id, pointsKey, kGuidePointsX, kGuideY, -1, 0, kScreenTextSortGroup));
    }
    t.trunks.push_back(ScreenTrunk{{b}});
  }
  // 6 the points: branch 0 leaf 0 lists 0 to 2, text key 0. The box stands in the top margin so
  // that it lies on no panel of the screens under it (the music panel, the menus' lists and
  // main panels): the payment's word ("支払い": the figure is the price paid, which the
  // balance's "ポイント" of the guide's band would pass off as the balance) at its left end,
  // the figure ending at its right end. It shows a payment only: the panel, the word and
  // the figure all switch with leaf 0 and are hidden in list 0, the one a restart opens on.
  {
    ScreenLeaf word = pointsBoxText(id, -1, kPointsBoxX - kPointsBoxW / 2.0f + kPointsBoxPad, kPaidPointsWord, 0);
    word.textSlot = kCommonBasicTextSlot;
    t.trunks.push_back(oneBranch({whilePaying(selector(kPointsBoxLeaf, kPointsBoxX, kPointsBoxY, 3, kPointsBoxW, kPointsBoxH, 11)),
                                  whilePaying(std::move(word)),
                                  whilePaying(pointsBoxText(id, 0, kPointsBoxX + kPointsBoxW / 2.0f - kPointsBoxPad, -1, kAlignRight))}));
  }
  return t;
}

ScreenTable animated(const char* name, int32_t trunks, int32_t firstCell) {
  ScreenTable t{"JP", name, {}};
  for (int32_t i = 0; i < trunks; ++i) {
    t.trunks.push_back(oneBranch({selector(0, 0.0f, 0.0f, 1, 1200.0f, 600.0f, firstCell + i)}));
  }
  return t;
}

// The car select test's 2D background: trunk 0, branch data id 1, leaf 1 a full-screen quad
// with the nine module lists its screen object switches.
ScreenTable commonBackground() {
  ScreenTable t{"JP", "Common_BG_m", {}};
  t.trunks.push_back(oneBranch({selector(1, 0.0f, 0.0f, 9, kScreenWidth, kScreenHeight, 16)}, 1));
  return t;
}

// The boxes hold the longest lines of their message tables at the texts' size (the card
// messages' longest line, 33 full-width glyphs, is about 970 pixels wide).
constexpr float kDialogWidth = 1100.0f;
// The dialogs' gray-out: black at 60 % cover.
constexpr uint32_t kDialogGrayoutTexel = 0x99000000u;
constexpr float kDialogLinesX = -kDialogWidth / 2 + 30.0f;

// The dialog's own slots after the gray-out's (kSlotOwn): its words, then a clear sheet.
constexpr int32_t kDialogTextSlot = kSlotOwn + 1;
constexpr int32_t kDialogTextVirtualId = 5;
constexpr int32_t kDialogClearSlot = kSlotOwn + 2;
constexpr int32_t kDialogClearVirtualId = 6;
// The question kinds' answers, side by side under the lines: the cursor's (leaf control 1)
// lists 1 and 2 light yes or no (list 0, before the first switch, yes: the dialog opens on it);
// branch 1's lists 0 (open), 3 and 4 (yes or no decided) have nothing to show of their own.
constexpr float kAnswerY = -110.0f;
constexpr float kAnswerX = 160.0f;
constexpr float kAnswerW = 240.0f;
constexpr float kAnswerH = 48.0f;
constexpr int32_t kAnswerCell = 14;
constexpr int32_t kAnswerLitCell = 19;
constexpr uint32_t kAnswerGlyph = 26;

TextTable dialogTexts() {
  TextTable table;
  table.name = "dialog_text";
  table.texts.emplace_back(0u, "はい");
  table.texts.emplace_back(1u, "いいえ");
  return table;
}

// A clear texture: what the card dialog's pattern shows, for the tree has no pictures of the
// card unit (a numbered stand-in would show a bare number; the dialog's lines say what to do).
_sSerial::_sSceneDatabase* clearSheet(const char* name) {
  return velmTextureDatabase(name, 16, 16, [](uint32_t, uint32_t) { return 0u; });
}

// Answer 0 (yes) or 1 (no): its panel, lit while the cursor is on it.
ScreenLeaf answerButton(int32_t answer) {
  ScreenLeaf b;
  b.leafControlId = 1;
  b.width = kAnswerW;
  b.height = kAnswerH;
  const float x = answer == 0 ? -kAnswerX : kAnswerX;
  for (int32_t list = 0; list <= 2; ++list) {
    const bool lit = list == answer + 1 || (list == 0 && answer == 0);
    b.lists.push_back(screenList(list, {placedAt(x, kAnswerY), panelCell(lit ? kAnswerLitCell : kAnswerCell)}));
  }
  return b;
}

// The answer's word over its panel.
ScreenLeaf answerWord(int32_t& id, int32_t answer) {
  FitTextParam p;
  p.staticText = answer;
  p.width = kAnswerGlyph;
  p.align = kAlignCentred;
  p.sortGroup = kDialogTextSortGroup;
  ScreenLeaf leaf =
      keyed(id, answer == 0 ? -kAnswerX : kAnswerX, kAnswerY + kTextLift, {vostMom(kFiTDraw2, fitDraw2Block(p))}, kFontLeaf);
  leaf.textSlot = kDialogTextSlot;
  return leaf;
}

ScreenTable dialog() {
  ScreenTable t{"JP", "DIA000_dialog_m_R8", {}};
  for (int32_t kind = 0; kind < 17; ++kind) {
    int32_t id = kFixedLeaf;
    // The title stands centred over the lines.
    ScreenBranch b0{0, {selector(0, 0.0f, 0.0f, 14, kDialogWidth, 320.0f, 12)}, kDialogSortGroup};
    b0.leaves.push_back(text(id, kind == 3 ? 2 : 1, 0.0f, 120.0f, -1, kAlignCentred, kDialogTextSortGroup));
    if (kind >= 3 && kind <= 14) b0.leaves.push_back(lines(id, kind == 3 ? 3 : 2, kDialogLinesX, 60.0f, 5, kDialogTextSortGroup));
    if (kind == 6 || kind == 7 || kind == 8 || kind == 13) {
      b0.leaves.push_back(picture(id, 3, 340.0f, 0.0f, 96.0f, 96.0f, true, kDialogTextSortGroup));
    }
    ScreenTrunk trunk{{b0}};
    // Only the two question kinds (14 and 15) have answers; the others show no button.
    if (kind == 14 || kind == 15) {
      ScreenLeaf decided = selector(0, 0.0f, kAnswerY, 5, kAnswerW, kAnswerH, kAnswerCell);
      decided.quadDrawn = false;
      trunk.branches.push_back(ScreenBranch{0, {answerButton(0), answerButton(1)}, kDialogButtonSortGroup});
      trunk.branches.push_back(ScreenBranch{0, {answerWord(id, 0), answerWord(id, 1)}, kDialogTextSortGroup});
      trunk.branches.push_back(ScreenBranch{1, {decided}, kDialogButtonSortGroup});
    }
    // The card dialog's pattern (its kinds 0 to 2 run trunks 9 to 11) lies on the box, in a
    // branch of the box's id whose sort group puts it over it.
    if (kind >= 9 && kind <= 11) {
      ScreenLeaf card = pattern(id, 3, 340.0f, 100.0f);
      card.slot = kDialogClearSlot;
      trunk.branches.push_back(ScreenBranch{0, {card}, kDialogTextSortGroup});
    }
    t.trunks.push_back(std::move(trunk));
  }
  // 17 the gray-out over the whole screen: a translucent black of the resource's own, so that
  // the screen behind the question stays in sight, dimmed (the shared solid black would blank
  // it out).
  t.trunks.push_back(oneBranch({selector(0, 0.0f, 0.0f, 10, kScreenWidth, kScreenHeight, 0, kSlotOwn)}));
  t.trunks.back().branches[0].sortGroup = kDialogGrayoutSortGroup;
  t.extraPack.push_back(
      ownEntry(velmTextureDatabase("dialog_grayout", 16, 16, [](uint32_t, uint32_t) { return kDialogGrayoutTexel; }), 0));
  t.extraPack.push_back(VlrsEntry{textTableStream(dialogTexts()), kDialogTextVirtualId});
  t.extraPack.push_back(ownEntry(clearSheet("dialog_clear"), kDialogClearVirtualId));
  return t;
}

// The error table's longest line (a clerk's note of 40 glyphs, Latin and full-width) is about
// 880 pixels wide; the title and the code stand centred over the lines.
constexpr float kErrorDialogWidth = 960.0f;

ScreenTable errorDialog() {
  int32_t id = kFixedLeaf;
  return {"JP", "DIA040_error_dialog_m_R8",
          {ScreenTrunk{{ScreenBranch{0,
                                     {selector(0, 0.0f, 0.0f, 10, kErrorDialogWidth, 360.0f, 15),
                                      text(id, 0, 0.0f, 140.0f, -1, kAlignCentred, kDialogTextSortGroup),
                                      text(id, 1, 0.0f, 100.0f, -1, kAlignCentred, kDialogTextSortGroup),
                                      lines(id, 2, -kErrorDialogWidth / 2 + 30.0f, 50.0f, 5, kDialogTextSortGroup)},
                                     kDialogSortGroup}}}}};
}

// The coin dialog's words, texts of its own table: what to do, and that the counter is the
// number of coins still missing ("残り" before it, "枚" after it).
TextTable coinDialogTexts() {
  TextTable table;
  table.name = "coin_dialog_text";
  const char* const texts[] = {"コインを入れてください", "残り", "枚"};
  uint32_t n = 0;
  for (const char* t : texts) table.texts.emplace_back(n++, t);
  return table;
}

ScreenLeaf coinDialogText(int32_t& id, int32_t entry, float x, float y) {
  FitTextParam p;
  p.staticText = entry;
  p.align = kAlignCentred;
  p.sortGroup = kDialogTextSortGroup;
  p.width = 28;
  ScreenLeaf leaf = keyed(id, x, y + kTextLift, {vostMom(kFiTDraw2, fitDraw2Block(p))}, kFontLeaf);
  leaf.textSlot = kSlotOwn;
  return leaf;
}

// The coin dialog's pattern (which prompt asks for the coins) shows a clear cell of its own
// sheet, after its words (slot kSlotOwn): the tree has no pictures of the prompts, and its
// words say what it asks.
constexpr int32_t kCoinClearSlot = kSlotOwn + 1;
constexpr int32_t kCoinClearVirtualId = 5;

ScreenLeaf coinPattern(int32_t& id) {
  ScreenLeaf p = pattern(id, 0, -60.0f, 0.0f);
  p.slot = kCoinClearSlot;
  return p;
}

ScreenTable coinDialog() {
  int32_t id = kFixedLeaf;
  // The coin pattern, the coins' counter and the words lie on the box, in a branch of the box's
  // id whose sort group puts them over it; each digit a whole cell of the panel sheet.
  ScreenTable t{"JP", "DIA000_coin_dialog_m_R8",
                {ScreenTrunk{{ScreenBranch{0, {selector(0, 0.0f, 0.0f, 10, 480.0f, 200.0f, 16)}, kDialogSortGroup},
                              ScreenBranch{0,
                                           {coinPattern(id),
                                            counter(id, 1, 60.0f, 0.0f, 2, 0, static_cast<float>(kCellSize)),
                                            coinDialogText(id, 0, 0.0f, 60.0f), coinDialogText(id, 1, 16.0f, -24.0f),
                                            coinDialogText(id, 2, 180.0f, -24.0f)},
                                           kDialogTextSortGroup}}}}};
  t.extraPack.push_back(VlrsEntry{textTableStream(coinDialogTexts()), 0});
  t.extraPack.push_back(ownEntry(clearSheet("coin_dialog_clear"), kCoinClearVirtualId));
  return t;
}

// The hint panel along the bottom: the hint is one line of the text array, folded by the game
// into at most two lines (cVostTips::kLineUnits half-width units each: 36 full-width glyphs,
// which the array's 24-unit face draws about 28 apart), which stand in the middle of the panel
// whether it folds or not (alignment row 1: the text's middle on the leaf), left-aligned from
// its left edge.
constexpr float kTipsY = -250.0f;
constexpr float kTipsW = 1100.0f;
constexpr float kTipsH = 88.0f;
constexpr float kTipsMargin = 30.0f;
constexpr int32_t kAlignLeftMiddle = 1;

ScreenTable tips(const char* name) {
  int32_t id = kFixedLeaf;
  // Over the panel: in the panel's own group the pass may draw the two in either order.
  FitArrayParam p = arrayOf(1, kScreenTextSortGroup);
  p.shared.align = kAlignLeftMiddle;
  ScreenLeaf text = keyed(id, -kTipsW / 2.0f + kTipsMargin, kTipsY, {vostMom(kFiTArrayText2, fitArrayText2Block(p), 1)}, kFontLeaf);
  return {"JP", name, {oneBranch({selector(0, 0.0f, kTipsY, 10, kTipsW, kTipsH, 17), text})}};
}

ScreenTable fullPicture(const char* name) {
  return {"JP", name, {oneBranch({selector(0, 0.0f, 0.0f, 1, kScreenWidth, kScreenHeight, 0)})}};
}

// The event panels of the loading screen: the panel's name on its title band, the days left
// named beside their figure.
ScreenTable eventLoading(const char* name, const char* title, const std::vector<int32_t>& textKeys,
                         const std::vector<int32_t>& counters, const std::vector<int32_t>& arrays,
                         const std::vector<int32_t>& layers) {
  ScreenTable t{"JP", name, {}};
  int32_t id = kFixedLeaf;
  ScreenBranch b{0, {selector(0, 0.0f, 0.0f, 2, 900.0f, 500.0f, 0, kSlotOwn), selector(1, 0.0f, 200.0f, 3, 200.0f, 40.0f, 18),
                     selector(2, 300.0f, 200.0f, 2, 120.0f, 40.0f, 19)}};
  b.leaves.push_back(captionOver(b.leaves[1], title, 0.0f, 200.0f, 20));
  if (!counters.empty()) b.leaves.push_back(captionOver(b.leaves[0], "DAYS LEFT", 288.0f, 134.0f, 20, kScreenTextSortGroup, kCaptionRight));
  float y = 150.0f;
  for (int32_t key : textKeys) {
    b.leaves.push_back(text(id, key, -300.0f, y));
    y -= 36.0f;
  }
  for (int32_t key : counters) b.leaves.push_back(counter(id, key, 300.0f, 150.0f, 2));
  for (int32_t key : arrays) b.leaves.push_back(lines(id, key, -300.0f, -100.0f, 2));
  for (int32_t key : layers) b.leaves.push_back(pattern(id, key, 300.0f, -150.0f));
  t.trunks.push_back(ScreenTrunk{{b}});
  t.extraPack.push_back(ownEntry(labelled("event_image", 0, kPictureSize, kPictureSize), 0));
  return t;
}

ScreenTable resultGraph() {
  ScreenTable t{"JP", "RSL020_event_result_graph_m_R8", {}};
  int32_t id = kFixedLeaf;
  ScreenBranch b{0, {selector(0, 0.0f, 0.0f, 13, 1000.0f, 300.0f, 20), selector(1, 0.0f, 180.0f, 2, 200.0f, 30.0f, 21),
                     selector(2, 0.0f, -180.0f, 2, 200.0f, 30.0f, 22), selector(3, 300.0f, 180.0f, 2, 100.0f, 30.0f, 23)}};
  // What the graph shows, on its title band.
  b.leaves.push_back(captionOver(b.leaves[1], "DISTRIBUTION", 0.0f, 180.0f, 20));
  // The texts in two rows of five above the graph, each in a column of its own.
  const int32_t keys[] = {0, 12, 1, 4, 13, 14, 15, 20, 9, 10};
  for (int32_t i = 0; i < 10; ++i) {
    b.leaves.push_back(text(id, keys[i], -480.0f + 190.0f * static_cast<float>(i % 5), 128.0f - 36.0f * static_cast<float>(i / 5)));
  }
  {
    // The branch's quads (the panel behind) are drawn as one batch after its modules, at the
    // panel's depth: the graph's picture sorts after them by its group, whatever the leaf order.
    ScreenLeaf graph = picture(id, 5, 0.0f, 0.0f, 1000.0f, 128.0f, true, kGraphSortGroup);
    graph.slot = kSlotOwn;
    b.leaves.push_back(graph);
  }
  for (int32_t key : {6, 7, 8}) b.leaves.push_back(motion(id, kTranslateNormal2, 5, key, 0.0f, -80.0f));
  for (int32_t key : {16, 18, 2}) b.leaves.push_back(motion(id, kShearNormal, 6, key, 0.0f, -90.0f));
  for (int32_t key : {17, 19, 3}) b.leaves.push_back(motion(id, kScaleNormal2, 3, key, 0.0f, -100.0f));
  t.trunks.push_back(ScreenTrunk{{b}});
  t.extraPack.push_back(ownEntry(velmTextureDatabase("graph_picture", kGraphWidth, kGraphHeight,
                                                     [](uint32_t, uint32_t) { return 0x40000000u; }),
                                 0));
  return t;
}

// The result scene's camera motion: a leaf turning slowly about the vertical axis, whose
// matrix after the turn the whole-matrix module under key 0 keeps; the result sequences place
// the result car by it every frame, so the car turns with the background.
ScreenLeaf resultCamera() {
  int32_t id = kFixedLeaf;
  return keyed(id, 0.0f, 0.0f,
               {turningAboutVertical(kResultTurnDegreesPerFrame), vostMom(kWholeMatrix, Block{}, kResultCameraKey)},
               8, 8.0f, 8.0f);
}

ScreenTable result() {
  ScreenTable t{"JP", "RSL_010_result_m_R8", {}};
  // 0 story, 1 time attack, 2 network (ResultScreens.cpp).
  t.trunks = {resultStoryTrunk(), resultTimeAttackTrunk(), resultNetworkTrunk()};
  // 3 a time event: result time, label, four times, differences with their visibility.
  {
    int32_t id = kFixedLeaf;
    ScreenBranch b{0, {selector(0, 0.0f, 0.0f, 1, 900.0f, 500.0f, 1)}};
    for (int32_t key : {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16}) b.leaves.push_back(text(id, key, -300.0f, 200.0f - 30.0f * key));
    for (int32_t key : {7, 9, 11, 13, 15}) {
      b.leaves.push_back(keyed(id, 200.0f, 200.0f - 30.0f * key, {vostMom(2053, drawParamBlock({1, 0}), key)}));
    }
    t.trunks.push_back(ScreenTrunk{{b}});
  }
  // 4 a score event: avatars, names, point changes, state, score.
  {
    int32_t id = kFixedLeaf;
    ScreenBranch b{0, {selector(0, 0.0f, 0.0f, 1, 900.0f, 500.0f, 2)}};
    b.leaves.push_back(picture(id, 0, -300.0f, 100.0f, 96.0f, 96.0f));
    b.leaves.push_back(picture(id, 2, 300.0f, 100.0f, 96.0f, 96.0f));
    for (int32_t key : {1, 3, 4, 5, 6, 7}) b.leaves.push_back(text(id, key, -300.0f + 100.0f * (key % 3), -30.0f * key));
    t.trunks.push_back(ScreenTrunk{{b}});
  }
  // 5 the battles' bonus panel (the rival challenge's clear bonus, the straight-win limit):
  // the caption (text 0), the bonus (1) and the points (2); lists 0 opening, 9 closing.
  {
    int32_t id = kFixedLeaf;
    ScreenBranch b{0, {selector(0, 0.0f, 0.0f, 10, 900.0f, 300.0f, 1)}};
    for (int32_t key : {0, 1, 2}) b.leaves.push_back(text(id, key, -300.0f, 80.0f - 60.0f * key));
    t.trunks.push_back(ScreenTrunk{{b}});
  }
  // 6 the rank-in banner, 7 versus (ResultScreens.cpp). The banner opens over the time
  // attack's result: its box and texts stand a dialog's groups above the result's panels and
  // texts, or the pass's sort would order the two screens' quads of one group either way.
  t.trunks.push_back(resultRankInTrunk());
  for (ScreenBranch& b : t.trunks.back().branches) b.sortGroup = kDialogSortGroup;
  t.trunks.push_back(resultVersusTrunk());
  t.extraPack = {resultTextEntry()};
  return t;
}

bool writePicture(const std::filesystem::path& path, const char* name, uint32_t n) {
  _sSerial::_sSceneDatabase* db = labelled(name, n, kPictureSize, kPictureSize);
  const bool ok = writeDataFile(path, mkscenedb::databaseFile(db, "zfo"));
  db->unlink();
  return ok;
}

}  // namespace

uint32_t graphTemplatePixel(uint32_t x, uint32_t y) {
  (void)x;
  // From yellow at the top to red at the foot, opaque.
  const uint32_t green = 255u - std::min<uint32_t>(255u, y * 2u);
  return 0xFF000000u | 0x00FF0000u | (green << 8);
}

bool writeVostPictures(const std::string& dataDir) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(dataDir) / "VELOSTRA";
  std::error_code ec;
  fs::create_directories(root / "Resource" / "RAC000", ec);
  fs::create_directories(root / "Resource" / "RAC005", ec);
  fs::create_directories(root / "JP", ec);
  fs::create_directories(root / "CH", ec);
  bool ok = true;
  char name[64];
  for (uint32_t i = 0; i <= 15; ++i) {
    for (const char* prefix : {"", "C_"}) {
      std::snprintf(name, sizeof name, "%sRAC005_loadingscreen%02u_m_R8.zfo", prefix, i);
      ok = writePicture(root / "Resource" / "RAC000" / name, name, i) && ok;
    }
  }
  for (uint32_t i = 1; i <= 20; ++i) {
    for (const char* form : {"%sRAC005_image_%02ua_n_R8.zfo", "%sRAC005_image_%02ub_n_R8.zfo"}) {
      for (const char* prefix : {"", "C_"}) {
        std::snprintf(name, sizeof name, form, prefix, i);
        ok = writePicture(root / "Resource" / "RAC005" / name, name, i) && ok;
      }
    }
  }
  Bytes tmpl;
  tmpl.reserve(static_cast<size_t>(kGraphWidth) * kGraphHeight * 4);
  for (uint32_t y = 0; y < kGraphHeight; ++y) {
    for (uint32_t x = 0; x < kGraphWidth; ++x) {
      const uint32_t p = graphTemplatePixel(x, y);
      for (int b = 0; b < 4; ++b) tmpl.push_back(static_cast<uint8_t>(p >> (8 * b)));
    }
  }
  ok = writeDataFile(root / "JP" / "graph_tex.bin", tmpl) && ok;
  ok = writeDataFile(root / "CH" / "C_graph_tex.bin", tmpl) && ok;
  return ok;
}

TextTable vostWidgetTextTable() {
  TextTable text;
  text.name = "vost_text";
  const char* const texts[] = {"",     "WIN",         "LOSE",       "YOU WIN", "YOU LOSE", "SCORE",
                               "TIME", "EVENT SCORE", "EVENT TIME", "",        "LAP",      "SECTION"};
  for (uint32_t i = 0; i < 12; ++i) text.texts.emplace_back(i, texts[i]);
  for (const char* logo : kLogoTexts) text.texts.emplace_back(static_cast<uint32_t>(text.texts.size()), logo);
  for (const std::string& caption : screenCaptionWords()) text.texts.emplace_back(static_cast<uint32_t>(text.texts.size()), caption);
  return text;
}

const std::vector<std::string>& screenCaptionWords() {
  static const std::vector<std::string> words = {
      // The race starts' kinds, the replay's mark, the network race's banner and icon, the
      // event race's section score.
      "STORY", "TIME ATTACK", "STORE BATTLE", "NETWORK BATTLE", "RIVAL CHALLENGE", "EVENT TIME ATTACK", "EVENT BATTLE",
      "REPLAY", "BATTLE READY", "NETWORK ERROR", "SECTION SCORE",
      // The card's offers and screens, the previous event's report, the battles' course row.
      "WEB SITE", "CARD RENEWAL", "GAME OVER", "EVENT REPORT", "QUALIFIED", "NOT QUALIFIED", "NO PRIZE",
      "PRIZE WON", "STICKER", "COURSE CONDITIONS", "CARD UPGRADE", "CARD UPDATE",
      // The loading screen's event panels, the attract logo's board ids, the version, the
      // battles' banners, the event graph.
      "EVENT", "NEXT EVENT", "EVENT SCORE", "DAYS LEFT", "BOARD ID", "VERSION", "NEW CHALLENGER", "RIVAL DEFEATED",
      "DISTRIBUTION",
      // The battles' result and driver-class screens.
      "WINS", "DRIVER CLASS", "CLASS CHANGE", "PRIDE POINTS", "PROMOTED TO D", "PROMOTED TO C", "PROMOTED TO B",
      "PROMOTED TO A", "PROMOTED TO S", "PROMOTED TO SS", "DEMOTED",
      // The battles' panels and the event stamps.
      "BATTLE INFO", "MATCHING", "WAITING", "AVATAR POINTS", "STAMP CARD", "DATE", "NEW STAMP CARD", "CARD NO.",
      "STAMP CARD FULL", "EVENT PRIZE",
      // The attract loop's shows, its event result and news, the boot's wheel screens and the
      // mode select's event map.
      "THE DRIVER CARD", "STORY MODE", "EVENTS", "EVENT RESULT", "RESULT", "NEWS", "WHEEL CHECK", "WHEEL CENTRE",
      "AGE RATING", "EVENT MAP", "EVENT AREAS",
      // The race display's splits, the previous event's rank.
      "SPLIT 1", "SPLIT 2", "SPLIT 3", "SPLIT 4", "RANK",
      // What the boot's wheel screens ask of the player.
      "ハンドルの初期化中です", "ハンドルから手を離してお待ちください", "ハンドルをまっすぐにして", "スタートボタンを押してください",
  };
  return words;
}

const std::vector<std::string>& headlineCaptions() {
  // By the numbers the sequences set (0 blank): the card's entry and its other steps (1), the
  // start menu (3), the player's status (4), the avatar (5), the name entry (6), the home area
  // (7), the garage (8), the car select's maker, car, colour and gearbox (9 to 12), the mode
  // select (14), the course choice's course, route, weather and time (15 to 18), the story's
  // rival (19), the network, in-store, shared and event battles (20 to 23), the event stamp
  // (24), the my-frame and sticker choices (25, 26), the tune shop (28) and the photo (29).
  static const std::vector<std::string> captions = {
      "",           "DRIVER CARD", "",           "START MENU",  "PLAYER STATUS",  "AVATAR",
      "DRIVER NAME", "HOME AREA",  "GARAGE",     "MAKER",       "CAR",            "COLOR",
      "TRANSMISSION", "",          "GAME MODE",  "COURSE",      "ROUTE",          "WEATHER",
      "TIME OF DAY", "RIVAL",      "NETWORK BATTLE", "STORE BATTLE", "BATTLE",    "EVENT BATTLE",
      "EVENT STAMP", "MY FRAME",   "STICKER",    "",            "TUNE SHOP",      "PHOTO"};
  return captions;
}

std::string upperCase(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

int32_t sharedTextEntry(const std::string& text) {
  const TextTable table = vostWidgetTextTable();
  for (size_t i = 0; i < table.texts.size(); ++i) {
    if (table.texts[i].second == text) return static_cast<int32_t>(i);
  }
  return -1;
}

std::vector<ScreenTable> vostWidgetTables() {
  std::vector<ScreenTable> t;
  t.push_back(commonBasic());
  t.push_back(animated("Common_BG_anime_m_R8", 3, 2));
  t.push_back(animated("Common_BG_anime_reward_in_R8", 1, 9));
  t.push_back(commonBackground());
  t.push_back(dialog());
  t.push_back(errorDialog());
  t.push_back(coinDialog());
  t.push_back(tips("G_005_tips_msg_m_R8"));
  t.push_back(tips("RAC_K_005_tips_msg_m_R8"));
  t.push_back(fullPicture("RAC005_loading_screen_m_R8"));
  t.push_back(eventLoading("RAC005_Event_Loading_Current_n_R8", "EVENT", {3, 4}, {5}, {}, {}));
  t.push_back(eventLoading("RAC005_Event_Loading_Next_n_R8", "NEXT EVENT", {2, 4, 5, 6}, {8}, {3}, {7}));
  t.push_back(eventLoading("RAC005_Event_Loading_Score_n_R8", "EVENT SCORE", {0}, {1}, {}, {}));
  {
    // The cabinet's board ids named left of their two lines.
    int32_t id = kFixedLeaf;
    ScreenLeaf logo = selector(0, 0.0f, 230.0f, 2, 400.0f, 120.0f, 3);
    ScreenLeaf words = captionOver(logo, "BOARD ID", -196.0f, 140.0f, 20, kScreenTextSortGroup, kCaptionRight);
    t.push_back({"JP", "A020_torvlogo_m", {oneBranch({logo, linesEx(id, 1, -180.0f, 150.0f, 2), words})}});
  }
  {
    // The version named left of it, on its band, over the attract's screens: the ranking
    // boards' panels stand over their backdrop, and the band and the version there lay under
    // them, its word alone in sight. The band ends above the coin prompt the credit handler
    // draws below it (window rows 652 to 676), which would stand on the band's colour.
    int32_t id = kFixedLeaf;
    constexpr float kVersionY = -240.0f;
    ScreenLeaf band = selector(0, 0.0f, kVersionY, 1, 480.0f, 40.0f, 4);
    constexpr int32_t kVersionTextGroup = kScreenTopSortGroup + 1;
    ScreenLeaf words = captionOver(band, "VERSION", -110.0f, kVersionY, 20, kVersionTextGroup, kCaptionRight);
    ScreenTrunk line = oneBranch({band, textEx(id, 1, -100.0f, kVersionY, kVersionTextGroup), words});
    line.branches[0].sortGroup = kScreenTopSortGroup;
    t.push_back({"JP", "A000_version_m", {line}});
  }
  {
    int32_t id = kFixedLeaf;
    t.push_back({"EFX", "Chara_Aura_3D_m", {oneBranch({selector(0, 0.0f, 0.0f, 1, 96.0f, 96.0f, 24)})}});
    t.push_back({"EFX", "Chara_flash_m", {oneBranch({picture(id, -1, 0.0f, 0.0f, 200.0f, 200.0f, false)})}});
  }
  // The network status icon: branch 8, groups 0 (link), 2 (service) and 3 (event), a list per
  // state, each light named over it ("LAN", "NET", "EVT", as the mode select's lamps name what
  // a mode needs). The 2D layer keeps it on every screen: it stands in the window's right
  // margin, right of the menus' frame and the result's panels (to x 600), below the top bar
  // (from y 298 up) and between the race display's right block and its meter.
  {
    constexpr float kIconX = 650.0f;
    constexpr float kIconTop = -10.0f;
    constexpr float kIconPitch = 48.0f;
    constexpr float kIconCell = 24.0f;
    constexpr uint32_t kIconWordSize = 12;
    // The names in the icon's own text table (the first slot after the shared ones).
    constexpr int32_t kIconTextVirtualId = 5;
    TextTable names;
    names.name = "net_icon_text";
    std::vector<ScreenLeaf> leaves;
    const std::pair<int32_t, const char*> lights[] = {{0, "LAN"}, {2, "NET"}, {3, "EVT"}};
    for (size_t i = 0; i < std::size(lights); ++i) {
      const auto& [group, words] = lights[i];
      const float y = kIconTop - kIconPitch * static_cast<float>(i);
      leaves.push_back(selector(group, kIconX, y, 4, kIconCell, kIconCell, static_cast<int32_t>(i) + 1));
      names.texts.emplace_back(static_cast<uint32_t>(i), words);
      FitTextParam p;
      p.staticText = static_cast<int32_t>(i);
      p.align = kCaptionMiddle;
      p.sortGroup = kScreenTopSortGroup;
      p.width = kIconWordSize;
      p.outline = 1;
      ScreenLeaf name;
      name.leafControlId = 10 + group;
      name.kind = kFontLeaf;
      name.textSlot = kSlotOwn;
      name.x = kIconX;
      name.y = y + kIconCell / 2.0f + 9.0f;
      name.width = kIconCell * 2.0f;
      name.height = static_cast<float>(kIconWordSize) * 2.0f;
      name.quadDrawn = false;
      name.lists = {screenList(0, {vostMom(kFiTDraw2, fitDraw2Block(p))})};
      leaves.push_back(std::move(name));
    }
    // Over the screens' own layers (a panel that runs into the margin would hide it).
    ScreenTable icon{"JP", "Common_icon_ostrav_status_m_R8A", {ScreenTrunk{{ScreenBranch{8, std::move(leaves), kScreenTopSortGroup}}}}};
    icon.extraPack = {VlrsEntry{textTableStream(names), kIconTextVirtualId}};
    t.push_back(std::move(icon));
  }
  {
    ScreenLeaf banner = selector(0, 0.0f, 200.0f, 10, 1000.0f, 100.0f, 5);
    ScreenLeaf words = captionOver(banner, "NEW CHALLENGER", 0.0f, 200.0f, 48);
    t.push_back({"JP", "V020_challenger_bannar_m_R8", {oneBranch({banner, words})}});
  }
  t.push_back({"JP", "RSL000_Md_result_camera_m_R8",
               {ScreenTrunk{{ScreenBranch{0, {selector(0, 0.0f, 0.0f, 1, kScreenWidth, kScreenHeight, 6), resultCamera()}},
                             ScreenBranch{1, {selector(0, 0.0f, 0.0f, 3, 48.0f, 48.0f, 7)}}}}}});
  t.push_back(resultGraph());
  // The rival challenge's defeat effect: leaf control 1 with its opening (0) and closing (9) lists.
  {
    ScreenLeaf banner = selector(1, 0.0f, 0.0f, 10, 800.0f, 200.0f, 5);
    ScreenLeaf words = captionOver(banner, "RIVAL DEFEATED", 0.0f, 0.0f, 48);
    t.push_back({"JP", "R000_rival_defeat_m_R8", {oneBranch({banner, words})}});
  }
  // The result screens' own trunks (ResultScreens.cpp) too: their leaves are authored at the
  // places their texts and panels stand.
  t.push_back(result());
  // Every leaf with modules stands at its centre.
  for (ScreenTable& table : t) placeLeaves(table);
  return t;
}

}  // namespace mkvelostra
