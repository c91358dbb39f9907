#include "tools/mkvelostra/BattleScreens.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <utility>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/camera/CourseCodeNames.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/LeafPlace.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

using namespace velkwriter;

namespace {

constexpr float kCellUnit = 48.0f / 256.0f;
constexpr int32_t kTextSort = 2;  // texts over the panels and pictures
constexpr int32_t kFirstKeyedLeaf = 300;
constexpr float kColumnGap = 680.0f;  // from the local player's column to the opponent's
constexpr int32_t kLinePitch = 25;  // a line of the arrays' 20-unit glyphs clears the next

// What stands on a keyed leaf.
enum Part : int32_t {
  kText,     // one text (2062)
  kColumns,  // a text array, its first half of lines in the left column, the rest in the right
  kColumn,   // a text array in one column
  kLayer,    // layers (2063), `count` records over the panel sheet's cells
  kList,     // a pattern list (2066)
  kPicture,  // a primitive (2061), `size` square
  kCounter,  // a counter (2067), `count` digits
  kVisible,  // a draw parameter (2053)
};
struct Item {
  Part part;
  int32_t key;
  float x;
  float y;
  int32_t count = 1;
  float size = 48.0f;
};
// A selector: leaf control `id` with lists 0 to lists - 1 (or the given ids).
struct Group {
  int32_t id;
  std::vector<int32_t> lists;
};
std::vector<int32_t> upTo(int32_t n) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < n; ++i) ids.push_back(i);
  return ids;
}

// The lines stand yStep apart down from the leaf (the array adds it line by line to each line's
// own place); the right column's lines start again at the top, kColumnGap to the right.
FitArrayParam lines(int32_t n, bool columns, int32_t sortShift) {
  FitArrayParam p;
  p.shared.width = 20;
  p.shared.sortGroup = kTextSort + sortShift;
  p.yStep = kLinePitch;
  const int32_t half = columns ? (n + 1) / 2 : n;
  for (int32_t i = 0; i < n; ++i) {
    FitLine line;
    const bool right = i >= half;
    line.x = right ? static_cast<int32_t>(kColumnGap) : 0;
    line.y = right ? kLinePitch * half : 0;
    p.lines.push_back(line);
  }
  return p;
}

// sortShift lifts the module's own sort group with its branch's (see branchOf).
Mom moduleFor(const Item& it, int32_t sortShift) {
  switch (it.part) {
    case kText: {
      FitTextParam p;
      p.width = 22;
      p.sortGroup = kTextSort + sortShift;
      return vostMom(2062, fitDraw2Block(p), it.key);
    }
    case kColumns:
    case kColumn:
      return vostMom(2071, fitArrayText2Block(lines(it.count, it.part == kColumns, sortShift)), it.key);
    case kLayer: {
      LayerDrawParam p;
      for (int32_t i = 0; i < 25; ++i) {
        LayerUV uv;
        // The sheet's cells in texture units (48 of its 256 texels a side).
        uv.x = kCellUnit * static_cast<float>(i % 5);
        uv.y = kCellUnit * static_cast<float>(i / 5);
        uv.width = uv.height = kCellUnit;
        p.uvs.push_back(uv);
      }
      for (int32_t i = 0; i < it.count; ++i) {
        LayerRecord r;
        r.y = -40 * i;
        p.layers.push_back(r);
      }
      return vostMom(2063, layerDraw2Block(p), it.key);
    }
    case kList: {
      ListDrawParam p;
      p.cellWidth = p.cellHeight = 48.0f;
      p.entries = {ListEntry{}};
      return vostMom(2066, listDraw2Block(p), it.key);
    }
    case kPicture: {
      PrimitiveDrawParam p;
      p.width = p.height = it.size;
      p.sortGroup = 1 + sortShift;
      return vostMom(2061, primitiveDraw2Block(p), it.key);
    }
    case kCounter: {
      CounterDraw2Param p;
      p.cellWidth = p.cellHeight = 32.0f;
      p.cellsPerRow = p.cellsPerColumn = 5;
      p.digits = std::vector<CounterDigit>(static_cast<size_t>(it.count));
      return vostMom(2067, counterDraw2Block(p), it.key);
    }
    case kVisible: break;
  }
  return vostMom(2053, drawParamBlock({1, 0}), it.key);
}

// One branch: the first group's selector is the panel (w x h, cell `cell` for list 0, the
// next cells for the next lists), the other groups' selectors have no area; then the items.
// sortGroup is the branch's; its texts and pictures stand as far above it as a screen's do
// above group 0. The panel's middle is at (x, y), the items' places from there.
ScreenBranch branchOf(int32_t branchId, float w, float h, int32_t cell, const std::vector<Group>& groups,
                      const std::vector<Item>& items, int32_t sortGroup = kScreenSortGroup, float x = 0.0f, float y = 0.0f) {
  ScreenBranch b{branchId, {}, sortGroup};
  for (size_t g = 0; g < groups.size(); ++g) {
    ScreenLeaf l;
    l.leafControlId = groups[g].id;
    l.width = g == 0 ? w : 0.0f;
    l.height = g == 0 ? h : 0.0f;
    for (int32_t list : groups[g].lists) {
      std::vector<Mom> moms = {vostMom(2053, drawParamBlock({1, 0}), battleListKey(branchId, groups[g].id, list))};
      if (g == 0) moms.insert(moms.begin(), {placedAt(x, y), panelCell((cell + list) % 25)});
      l.lists.push_back(screenList(list, std::move(moms)));
    }
    b.leaves.push_back(std::move(l));
  }
  int32_t id = kFirstKeyedLeaf;
  for (const Item& it : items) {
    ScreenLeaf l;
    l.leafControlId = id++;
    // Leaves are emitted at the trunk's origin and the modules draw about the leaf origin, so
    // the location module places them. A picture's leaf is its black frame (the picture draws
    // over it); the others have no area.
    l.width = l.height = it.part == kPicture ? it.size : 0.0f;
    if (it.part == kPicture) l.slot = kScreenSlotBlack;
    l.lists = {screenList(0, {placedAt(it.x + x, it.y + y), moduleFor(it, sortGroup - kScreenSortGroup)})};
    b.leaves.push_back(std::move(l));
  }
  return b;
}

ScreenTrunk trunkOf(ScreenBranch b) { return ScreenTrunk{{std::move(b)}}; }

// The branch with a caption over its panel (its first leaf, group 0), at (x, y).
ScreenBranch captioned(ScreenBranch b, const char* words, float x, float y, uint32_t size = 28) {
  b.leaves.push_back(captionOver(b.leaves.front(), words, x, y, size,
                                 b.sortGroup == kScreenSortGroup ? kScreenTextSortGroup : kDialogTextSortGroup));
  return b;
}

// ---- Battle information ----

constexpr float kLeft = -500.0f;
constexpr float kRight = kLeft + kColumnGap;
constexpr float kTextLeft = -600.0f;

// The information panels' texts: the names and figures along the top, the arrays below in
// sub-columns kSubColumn apart (a line of 20-unit glyphs is some 115 wide) from each player's
// column's left edge, down from kRowsTop; a two-column array's right half mirrors its left in
// the opponent's column. The middle strip (the base's marks and its texts) and the base's
// bottom texts stay clear.
constexpr float kInfoLeft = -595.0f;
constexpr float kSubColumn = 130.0f;
constexpr float kRowsTop = 60.0f;

float subColumn(int32_t k) { return kInfoLeft + kSubColumn * static_cast<float>(k); }
// The y of a block `before` lines below a sub-column's top.
float rowsAt(float top, int32_t before) { return top - static_cast<float>(kLinePitch * before); }

// The texts of the five-tab panels (Z, R and V alike).
ScreenTrunk infoTexts(int32_t groupZeroLists) {
  // Sub-column 0 starts lower: the players' small pictures stand above it.
  constexpr float kFirstTop = 10.0f;
  return trunkOf(branchOf(0, 0.0f, 0.0f, 0, {{0, upTo(groupZeroLists)}, {2, upTo(2)}, {3, upTo(4)}, {4, upTo(4)}},
                          {
                              {kText, 0, kInfoLeft, 300.0f},
                              {kText, 1, kInfoLeft + kColumnGap, 300.0f},
                              {kText, 2, kInfoLeft, 266.0f},
                              {kText, 3, kInfoLeft + kColumnGap, 266.0f},
                              {kLayer, 4, -240.0f, 300.0f, 2},
                              {kColumns, 5, subColumn(0), rowsAt(kFirstTop, 0), 2},
                              {kColumns, 6, subColumn(0), rowsAt(kFirstTop, 1), 2},
                              {kColumns, 7, subColumn(0), rowsAt(kFirstTop, 2), 2},
                              {kColumns, 10, subColumn(0), rowsAt(kFirstTop, 3), 2},
                              {kColumns, 8, subColumn(0), rowsAt(kFirstTop, 4), 4},
                              {kColumns, 11, subColumn(0), rowsAt(kFirstTop, 6), 4},
                              {kColumns, 9, subColumn(0), rowsAt(kFirstTop, 8), 8},
                              {kColumns, 12, subColumn(1), rowsAt(kRowsTop, 0), 6},
                              {kColumns, 13, subColumn(1), rowsAt(kRowsTop, 3), 6},
                              {kColumns, 14, subColumn(1), rowsAt(kRowsTop, 6), 6},
                              {kColumn, 15, subColumn(2), rowsAt(kRowsTop, 0), 8},
                              {kColumn, 16, subColumn(2), rowsAt(kRowsTop, 8), 8},
                              {kColumn, 17, subColumn(3), rowsAt(kRowsTop, 0), 8},
                              {kColumn, 21, subColumn(3), rowsAt(kRowsTop, 8), 8},
                              {kColumn, 18, subColumn(2) + kColumnGap, rowsAt(kRowsTop, 0), 8},
                              {kColumn, 19, subColumn(2) + kColumnGap, rowsAt(kRowsTop, 8), 8},
                              {kColumn, 20, subColumn(3) + kColumnGap, rowsAt(kRowsTop, 0), 8},
                              {kColumn, 22, subColumn(3) + kColumnGap, rowsAt(kRowsTop, 8), 8},
                          }));
}

ScreenTable battleInfoZ() {
  ScreenTrunk base = trunkOf(branchOf(0, 1200.0f, 680.0f, 16, {{0, upTo(10)}, {1, upTo(4)}, {2, upTo(2)}, {5, upTo(2)}},
                                      {
                                          {kPicture, 1, kLeft, 160.0f, 1, 160.0f},
                                          {kPicture, 2, kRight, 160.0f, 1, 160.0f},
                                          {kLayer, 3, kRight, 160.0f},
                                          {kList, 4, kLeft + 120.0f, 200.0f},
                                          {kLayer, 5, kLeft + 120.0f, 140.0f},
                                          {kText, 6, -60.0f, 320.0f},
                                          {kList, 7, kRight + 120.0f, 200.0f},
                                          {kLayer, 8, kRight + 120.0f, 140.0f},
                                          {kPicture, 11, kLeft, 40.0f, 1, 48.0f},
                                          {kPicture, 12, kRight, 40.0f, 1, 48.0f},
                                          {kList, 13, kRight + 60.0f, 40.0f},
                                          {kLayer, 14, -40.0f, -10.0f, 2},
                                          {kText, 15, kTextLeft, -300.0f},
                                          {kText, 16, kTextLeft + kColumnGap, -300.0f},
                                          {kLayer, 17, 0.0f, -120.0f, 5},
                                          {kText, 18, -40.0f, -240.0f},
                                          {kLayer, 19, -80.0f, 40.0f, 6},
                                          {kLayer, 20, -40.0f, 40.0f, 6},
                                          {kLayer, 21, 0.0f, 40.0f, 6},
                                          {kLayer, 22, 40.0f, -60.0f, 3},
                                          {kLayer, 23, 40.0f, -120.0f, 3},
                                          {kLayer, 24, 40.0f, -180.0f, 3},
                                          {kLayer, 25, 40.0f, -240.0f, 3},
                                      }));
  base.branches[0] = captioned(std::move(base.branches[0]), "BATTLE INFO", 360.0f, 320.0f, 24);
  return {"JP", "Z100_battle_info_m_R8", {std::move(base), infoTexts(10)}};
}

ScreenTable battleInfoV() {
  ScreenTrunk base = trunkOf(branchOf(0, 1200.0f, 680.0f, 17, {{0, upTo(6)}, {1, upTo(4)}, {2, upTo(2)}},
                                      {
                                          {kPicture, 1, kLeft, 160.0f, 1, 160.0f},
                                          {kPicture, 2, kRight, 160.0f, 1, 160.0f},
                                          {kList, 4, kLeft + 120.0f, 200.0f},
                                          {kLayer, 5, kLeft + 120.0f, 140.0f},
                                          {kList, 6, kRight + 120.0f, 200.0f},
                                          {kLayer, 7, kRight + 120.0f, 140.0f},
                                          {kPicture, 8, kLeft, 40.0f, 1, 48.0f},
                                          {kPicture, 9, kRight, 40.0f, 1, 48.0f},
                                          {kLayer, 11, -40.0f, -10.0f, 2},
                                          {kText, 12, kTextLeft, -300.0f},
                                          {kText, 13, kTextLeft + kColumnGap, -300.0f},
                                          {kLayer, 14, 0.0f, -120.0f, 5},
                                          {kText, 15, -40.0f, -240.0f},
                                          {kLayer, 16, -80.0f, 40.0f, 6},
                                          {kLayer, 17, -40.0f, 40.0f, 6},
                                          {kLayer, 18, 0.0f, 40.0f, 6},
                                          {kLayer, 19, 40.0f, -60.0f, 3},
                                          {kLayer, 20, 40.0f, -120.0f, 3},
                                          {kLayer, 21, 40.0f, -180.0f, 3},
                                          {kLayer, 22, 40.0f, -240.0f, 3},
                                      }));
  base.branches[0] = captioned(std::move(base.branches[0]), "BATTLE INFO", 360.0f, 320.0f, 24);
  return {"JP", "V100_battle_info_m_R8", {std::move(base), infoTexts(6)}};
}

ScreenTable battleInfoVExp() {
  ScreenTrunk base = trunkOf(branchOf(0, 1200.0f, 680.0f, 18, {{0, upTo(3)}},
                                      {
                                          {kPicture, 1, kLeft, 160.0f, 1, 160.0f},
                                          {kPicture, 2, kRight, 160.0f, 1, 160.0f},
                                          {kList, 3, kLeft + 120.0f, 200.0f},
                                          {kLayer, 4, kLeft + 120.0f, 140.0f},
                                          {kList, 6, kRight + 120.0f, 200.0f},
                                          {kLayer, 7, kRight + 120.0f, 140.0f},
                                          {kLayer, 8, 0.0f, -120.0f, 5},
                                          {kText, 9, -40.0f, -240.0f},
                                          {kLayer, 10, -80.0f, 40.0f, 6},
                                          {kLayer, 11, -40.0f, 40.0f, 6},
                                          {kLayer, 12, 0.0f, 40.0f, 6},
                                      }));
  ScreenTrunk texts = trunkOf(branchOf(0, 0.0f, 0.0f, 0, {{0, upTo(3)}},
                                       {
                                           {kText, 0, kInfoLeft, 300.0f},
                                           {kText, 1, kInfoLeft + kColumnGap, 300.0f},
                                           {kLayer, 2, -240.0f, 300.0f, 2},
                                           {kColumns, 3, subColumn(0), rowsAt(kRowsTop, 0), 2},
                                           {kColumns, 4, subColumn(0), rowsAt(kRowsTop, 1), 6},
                                           {kColumns, 5, subColumn(0), rowsAt(kRowsTop, 4), 2},
                                           {kColumns, 6, subColumn(0), rowsAt(kRowsTop, 5), 4},
                                           {kColumns, 7, subColumn(1), rowsAt(kRowsTop, 0), 6},
                                           {kColumns, 8, subColumn(1), rowsAt(kRowsTop, 3), 6},
                                           {kColumns, 9, subColumn(1), rowsAt(kRowsTop, 6), 6},
                                       }));
  base.branches[0] = captioned(std::move(base.branches[0]), "BATTLE INFO", 360.0f, 320.0f, 24);
  return {"JP", "Z100_battle_info_m_R8A", {std::move(base), std::move(texts)}};
}

ScreenTable matching() {
  return {"JP", "Z010_matching_l",
          {trunkOf(captioned(branchOf(0, 900.0f, 120.0f, 19, {{0, upTo(2)}}, {}), "MATCHING", 0.0f, 0.0f, 40)),
           trunkOf(captioned(branchOf(0, 600.0f, 60.0f, 20, {{0, upTo(2)}}, {}), "WAITING", 0.0f, 0.0f, 28))}};
}

// ---- Continue dialogs ----

// A three-choice dialog: group 0 the frame (list 0 opening, 1 closing), group 1 the choices
// (lists 1 to 3 the cursor on choice 0 to 2, 4 to 6 that choice decided); key 1 the headline,
// key 2 the explanation of the choice under the cursor. The three choices stand side by side,
// as the wheel moves between them, each named by the dialog's own text table; the one under the
// cursor (and the one decided) shows the cursor's cell. A line under them says how to choose.
// The continue question is asked with the dialogs' gray-out dimming the result behind it. Its
// cells are of the sheet's darker rows, under white texts.
constexpr float kChoiceDialogW = 900.0f;
constexpr float kChoiceDialogH = 320.0f;
constexpr float kChoiceY = 30.0f;
constexpr float kChoiceW = 250.0f;
constexpr float kChoiceH = 60.0f;
constexpr float kChoicePitch = 290.0f;
constexpr int32_t kChoiceCell = 5;
constexpr int32_t kChoiceCursorCell = 19;
constexpr int32_t kChoiceDecidedList = 4;
constexpr uint32_t kChoiceGlyph = 26;
constexpr uint32_t kChoiceHintGlyph = 20;
constexpr int32_t kChoiceAlignCentred = 3;
constexpr int32_t kChoiceFirstLeaf = 350;
constexpr uint32_t kFontLeafKind = 4;
constexpr char kChoiceHint[] = "ハンドルで選んで、スタートボタンで決定";

float choiceX(int32_t choice) { return kChoicePitch * static_cast<float>(choice - 1); }

// A dialog's own text table: the hint, then the choices of each of its dialogs three by three.
velkwriter::TextTable choiceTexts(const char* name, std::initializer_list<const char*> choices) {
  velkwriter::TextTable table;
  table.name = name;
  table.texts.emplace_back(0u, kChoiceHint);
  for (const char* c : choices) table.texts.emplace_back(static_cast<uint32_t>(table.texts.size()), c);
  return table;
}

// A static text of the dialog's table, centred on x, its line's middle at y (the glyphs hang
// below the leaf's origin), over the choices, in the sort group given.
ScreenLeaf choiceLabel(int32_t& id, int32_t textSlot, int32_t entry, float x, float y, uint32_t glyph, int32_t sortGroup) {
  FitTextParam p;
  p.staticText = entry;
  p.width = glyph;
  p.align = kChoiceAlignCentred;
  p.sortGroup = sortGroup;
  ScreenLeaf l;
  l.leafControlId = id++;
  l.kind = kFontLeafKind;
  l.textSlot = textSlot;
  l.quadDrawn = false;
  l.width = l.height = 0.0f;
  l.lists = {screenList(0, {placedAt(x, y + static_cast<float>(glyph) / 2.0f), vostMom(2062, fitDraw2Block(p))})};
  return l;
}

// The dialog's choices are entries firstChoice to firstChoice + 2 of the text table at the slot,
// its hint entry 0. Its box in the window's middle (x -450 to 450, y -160 to 160) in sortGroup;
// the buttons on it in a branch of the box's id a group over it (in the box's own, the pass may
// draw the box over them), the labels a group over the buttons.
ScreenTrunk choiceDialog(int32_t cell, int32_t textSlot, int32_t firstChoice, int32_t sortGroup = kDialogSortGroup) {
  ScreenBranch b = branchOf(0, kChoiceDialogW, kChoiceDialogH, cell, {{0, upTo(2)}, {1, {0, 1, 2, 3, 4, 5, 6}}},
                            {{kText, 1, -400.0f, 120.0f}, {kColumn, 2, -400.0f, -50.0f, 1}}, sortGroup);
  ScreenBranch buttons{0, {}, sortGroup + 1};
  int32_t id = kChoiceFirstLeaf;
  for (int32_t choice = 0; choice < 3; ++choice) {
    // Lists of group 1 (the cursor's): lit under the cursor and when decided, at rest otherwise.
    ScreenLeaf button;
    button.leafControlId = 1;
    button.width = kChoiceW;
    button.height = kChoiceH;
    for (int32_t list = 0; list <= 6; ++list) {
      const bool lit = list == choice + 1 || list == kChoiceDecidedList + choice;
      button.lists.push_back(
          screenList(list, {placedAt(choiceX(choice), kChoiceY), panelCell(lit ? kChoiceCursorCell : kChoiceCell)}));
    }
    buttons.leaves.push_back(std::move(button));
  }
  const int32_t labels = sortGroup + 2;
  for (int32_t choice = 0; choice < 3; ++choice) {
    b.leaves.push_back(choiceLabel(id, textSlot, firstChoice + choice, choiceX(choice), kChoiceY, kChoiceGlyph, labels));
  }
  b.leaves.push_back(choiceLabel(id, textSlot, 0, 0.0f, -115.0f, kChoiceHintGlyph, labels));
  ScreenTrunk t = trunkOf(std::move(b));
  t.branches.push_back(std::move(buttons));
  return t;
}

// The preview: the blurred background (own slot 6 = virtual id 11, list 1 only), the portrait
// (slot 5 = id 10) and the name band (slot 4 = id 1); layer keys 0 to 3 for the picture and
// name entries. The question after a won race opens in the window's middle while the preview
// stays: the portrait and the name band stand above the question's box (from y 160 up), below
// the top bar that keeps the countdown (from y 298 up), the blurred background behind the box
// in the menus' frame (x -600 to 600), clear of the top bar.
ScreenTrunk nextRivalPreview() {
  constexpr float kRowY = 230.0f;
  ScreenBranch b = branchOf(0, 0.0f, 0.0f, 0, {{0, upTo(2)}},
                            {{kLayer, 0, 470.0f, kRowY, 1},
                             {kLayer, 1, 470.0f, kRowY, 3},
                             {kLayer, 2, 470.0f, kRowY, 1},
                             {kLayer, 3, -150.0f, kRowY, 3}},
                            kDialogSortGroup);
  struct Picture {
    int32_t slot;
    float x, y, w, h;
    bool bossOnly;
  };
  for (const Picture& p : {Picture{kScreenSlotText + 3, 0.0f, 0.0f, 1200.0f, 596.0f, true},
                           Picture{kScreenSlotText + 2, 470.0f, kRowY, 128.0f, 128.0f, false},
                           Picture{kScreenSlotText + 1, -150.0f, kRowY, 600.0f, 80.0f, false}}) {
    ScreenLeaf l;
    l.leafControlId = 0;
    l.x = p.x;
    l.y = p.y;
    l.width = p.w;
    l.height = p.h;
    l.slot = p.slot;
    l.lists = {screenList(0, {}), screenList(1, {})};
    if (p.bossOnly) l.lists.erase(l.lists.begin());
    b.leaves.push_back(std::move(l));
  }
  return trunkOf(std::move(b));
}

constexpr char kPreviewResource[] = "CNT_K010_select3_dialog_m_R8";
// The story dialogs' text table follows the preview's three picture slots (slots 4 to 6).
constexpr int32_t kStoryChoiceTextSlot = kScreenSlotText + 4;
constexpr int32_t kStoryChoiceTextId = 12;
constexpr int32_t kTimeAttackChoiceTextSlot = kScreenSlotText + 1;
constexpr int32_t kTimeAttackChoiceTextId = 5;

// The advice after a lost race: its panel (cell 6) and two lines, all on selector 0. The
// three-way choice opens in the middle of the screen while the advice is still shown, so the
// advice stands below the choice's box, clear of it and above the guide's band. Its closing
// list (1) keeps the panel's cell and hides it: the advice is gone by the time the coin dialog
// takes the middle.
constexpr float kAdviceW = 1000.0f;
constexpr float kAdviceH = 140.0f;
constexpr float kAdviceY = -(kChoiceDialogH / 2.0f + 12.0f + kAdviceH / 2.0f);

ScreenTrunk advicePanel() {
  ScreenBranch b{0, {}, kDialogSortGroup};
  ScreenLeaf panel;
  panel.leafControlId = 0;
  panel.width = kAdviceW;
  panel.height = kAdviceH;
  panel.lists = {
      screenList(0, {placedAt(0.0f, kAdviceY), panelCell(6), vostMom(2053, drawParamBlock({1, 0}), battleListKey(0, 0, 0))}),
      screenList(1, {placedAt(0.0f, kAdviceY), panelCell(6), vostMom(2053, drawParamBlock({0, 0}), battleListKey(0, 0, 1))})};
  b.leaves.push_back(std::move(panel));
  const std::pair<int32_t, float> lineAt[] = {{0, 30.0f}, {1, -20.0f}};
  for (const auto& [key, y] : lineAt) {
    ScreenLeaf l;
    l.leafControlId = 0;
    l.width = l.height = 0.0f;
    l.lists = {screenList(0, {placedAt(-460.0f, kAdviceY + y), moduleFor({kText, key, 0.0f, 0.0f}, kDialogSortGroup - kScreenSortGroup)}),
               screenList(1, {placedAt(-460.0f, kAdviceY + y), vostMom(2053, drawParamBlock({0, 0}))})};
    b.leaves.push_back(std::move(l));
  }
  return trunkOf(std::move(b));
}

ScreenTable continueStory() {
  // The advice, the next rival's preview and the choice come after the gray-out has started.
  ScreenTrunk advice = advicePanel();
  // Trunk 0 after a win (the next rival, another course, the end), trunk 1 after a loss (the
  // same rival again, another course, the end). Their boxes stand a group over the preview's
  // blurred background, which lies behind them in the box's group.
  ScreenTrunk won = choiceDialog(7, kStoryChoiceTextSlot, 1, kDialogButtonSortGroup);
  ScreenTrunk lost = choiceDialog(8, kStoryChoiceTextSlot, 4, kDialogButtonSortGroup);
  ScreenTable t{"JP", kPreviewResource, {std::move(won), std::move(lost), nextRivalPreview(), std::move(advice)}};
  // The preview's pictures until it loads the rival's (virtual ids 1, 10 and 11), then the text
  // table; the shared slots' ids moved up past them.
  const std::pair<int32_t, uint32_t> own[] = {{1, 0xFF203040u}, {10, 0xFF806040u}, {11, 0xFF304030u}};
  for (const auto& [id, colour] : own) {
    const std::string db = "next_rival_slot" + std::to_string(id);
    _sSerial::_sSceneDatabase* picture = makeVelmSolid(db.c_str(), colour);
    t.extraPack.push_back({mkscenedb::databaseFile(picture, "zfo"), id});
    picture->unlink();
  }
  t.extraPack.push_back({textTableStream(choiceTexts("continue_story_text", {"次ライバル", "遠征", "終了", "再戦", "遠征", "終了"})),
                         kStoryChoiceTextId});
  t.sharedIdShift = kBattleSlotShift;
  return t;
}

ScreenTable continueTimeAttack() {
  ScreenTable t{"JP", "CNT_T010_select3_dialog_m_R8", {choiceDialog(9, kTimeAttackChoiceTextSlot, 1)}};
  t.extraPack.push_back({textTableStream(choiceTexts("continue_ta_text", {"リトライ", "コース選択", "終了"})), kTimeAttackChoiceTextId});
  return t;
}

ScreenTable waitBonus() {
  return {"JP", "CNT_V010_rival_wait_bonus_m_R8A",
          {trunkOf(captioned(branchOf(0, 800.0f, 300.0f, 2, {{0, {0, 1, 9}}, {1, {0, 9}}},
                                      {{kList, 0, -200.0f, 60.0f}, {kList, 14, 200.0f, 60.0f}, {kLayer, 1, -240.0f, -60.0f, 10}}),
                             "AVATAR POINTS", 0.0f, 120.0f))}};
}

// ---- Event stamps ----

ScreenTable stampCard() {
  // Branch 0 the card; branches 1 to 6 the stamp slots (list 1 stamping, 2 stamped).
  ScreenTrunk t = trunkOf(branchOf(0, 900.0f, 500.0f, 3, {{0, {0, 9}}},
                                   {{kLayer, 0, -380.0f, 200.0f, 2},
                                    {kLayer, 1, -330.0f, 200.0f, 2},
                                    {kLayer, 2, -280.0f, 200.0f, 2},
                                    {kLayer, 3, 0.0f, 200.0f, 2},
                                    {kText, 5, 200.0f, 200.0f},
                                    {kText, 6, -380.0f, -200.0f},
                                    {kCounter, 7, 160.0f, -200.0f, 8}}));
  // The card's name over its stamps, the date named left of its digits.
  t.branches[0] = captioned(std::move(t.branches[0]), "STAMP CARD", 0.0f, 120.0f, 32);
  t.branches[0].leaves.push_back(captionOver(t.branches[0].leaves.front(), "DATE", 150.0f, -216.0f, 20,
                                             kScreenTextSortGroup, kCaptionRight));
  for (int32_t slot = 1; slot <= 6; ++slot) {
    // The stamp's place: the card's colour, the stamping cell, the stamped cell.
    const float x = -300.0f + 120.0f * static_cast<float>(slot - 1);
    ScreenLeaf stamp;
    stamp.width = stamp.height = 96.0f;
    for (int32_t list = 0; list < 3; ++list) {
      const int32_t cell = list == 0 ? 3 : 4 + list;
      stamp.lists.push_back(screenList(list, {placedAt(x, 0.0f), panelCell(cell),
                                              vostMom(2053, drawParamBlock({1, 0}), battleListKey(slot, 0, list))}));
    }
    t.branches.push_back(ScreenBranch{slot, {std::move(stamp)}});
  }
  // Of a trunk's branches the earlier ones show over the later: the card goes last, under its
  // stamps.
  std::rotate(t.branches.begin(), t.branches.begin() + 1, t.branches.end());
  return {"JP", "Gest010_stamp_n_R8A", {std::move(t)}};
}

ScreenTable stampChange() {
  ScreenBranch b = branchOf(0, 900.0f, 500.0f, 4, {{0, {0, 1, 9}}},
                            {{kVisible, 0, 0.0f, 0.0f},
                             {kLayer, 1, -380.0f, 200.0f, 2},
                             {kLayer, 2, -330.0f, 200.0f, 2},
                             {kLayer, 3, -280.0f, 200.0f, 2},
                             {kLayer, 4, -200.0f, 200.0f, 2},
                             {kText, 6, -100.0f, 200.0f},
                             {kText, 7, -380.0f, -100.0f},
                             {kLayer, 8, 200.0f, 200.0f, 2},
                             {kText, 10, 260.0f, 200.0f},
                             {kText, 11, 290.0f, 200.0f},
                             {kText, 12, 320.0f, 200.0f},
                             {kText, 13, 100.0f, -100.0f},
                             {kCounter, 19, 160.0f, -200.0f, 8}});
  // The new card's name, its number's digits named over them, the date named left of its digits.
  b = captioned(std::move(b), "NEW STAMP CARD", 0.0f, 120.0f, 32);
  b.leaves.push_back(captionOver(b.leaves.front(), "CARD NO.", 298.0f, 222.0f, 18));
  b.leaves.push_back(captionOver(b.leaves.front(), "DATE", 150.0f, -216.0f, 20, kScreenTextSortGroup, kCaptionRight));
  return {"JP", "Gest010_change_n_R8A", {trunkOf(std::move(b))}};
}

// The stamp dialogs are shown with the dialogs' gray-out behind them.
ScreenTable stampDialog(const char* name, const char* words, int32_t cell, bool variants) {
  ScreenTrunk t = trunkOf(captioned(branchOf(0, 700.0f, 200.0f, cell, {{0, {0, 9}}}, {}, kDialogSortGroup), words, 0.0f, 50.0f, 36));
  if (variants) t.branches.push_back(branchOf(1, 300.0f, 60.0f, cell + 1, {{0, upTo(2)}}, {}, kDialogSortGroup));
  return {"JP", name, {std::move(t)}};
}

// The name-sheet course parts (one or two course groups each) and the background colours.
constexpr const char* kNameSheets[] = {"Harrow_Vesper", "Lindmoor_Cobalt", "Sable", "Tallow_Ringwood", "Selector"};

}  // namespace

std::vector<ScreenTable> battleScreenTables() {
  std::vector<ScreenTable> t;
  t.push_back(battleInfoZ());
  t.push_back(battleInfoV());
  t.push_back(battleInfoVExp());
  t.push_back(matching());
  t.push_back(continueStory());
  t.push_back(continueTimeAttack());
  t.push_back(waitBonus());
  t.push_back(stampCard());
  t.push_back(stampChange());
  t.push_back(stampDialog("Gest010_dialog_n_R8A", "STAMP CARD FULL", 7, false));
  t.push_back(stampDialog("Gest020_dialog_n_R8A", "EVENT PRIZE", 8, true));
  return t;
}

bool writeBattlePictures(const std::string& dataDir) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(dataDir) / "VELOSTRA" / "Resource" / "K020";
  std::error_code ec;
  fs::create_directories(folder, ec);
  bool ok = true;
  auto write = [&](const std::string& file, uint32_t argb) {
    _sSerial::_sSceneDatabase* db = makeVelmSolid(fs::path(file).stem().string().c_str(), argb);
    ok = writeDataFile(folder / file, mkscenedb::databaseFile(db, "zfo")) && ok;
    db->unlink();
  };
  uint32_t shade = 0;
  for (const char* sheet : kNameSheets) {
    const std::string name = std::string("CNT_K010_rival_name_L_") + sheet + "_m_R8.zfo";
    write(name, 0xFF2040A0u + (shade << 8));
    write("C_" + name, 0xFFA04020u + (shade << 8));
    shade += 0x10;
  }
  for (const char* course : course_names::kCodeName) {
    write(std::string("CNT_K010_01_next_rival_") + course + "_blur_m_R8.zfo", 0xFF405060u);
  }
  return ok;
}

}  // namespace mkvelostra
