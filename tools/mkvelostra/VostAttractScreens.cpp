#include "tools/mkvelostra/VostAttractScreens.h"

#include <filesystem>
#include <string>
#include <tuple>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/camera/CourseCodeNames.h"
#include "game/screens2d/VostTARanking.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/LeafPlace.h"
#include "tools/mkvelostra/VelmDrawBasic.h"

#include "tools/velkwriter/VelmMaterialBlocks.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

using namespace velkwriter;

const char* const kLogoTexts[kLogoTextCount] = {
    "ONLINE SERVICE",
    "MOVIE AND SOUND MIDDLEWARE",
    "FONTS",
    "IPA Gothic: IPA Font License",
    "DejaVu Sans: Bitstream Vera License",
    "Droid Sans Fallback: Apache License 2.0",
    "Drive safely on public roads.",
    "Keep to the speed limit and the traffic rules.",
    "This game is fiction: never race on real roads.",
    "Vantor",
    "PRESS START",
};

namespace {

// The ticker band at the top of the screen (a text line stands at its top edge).
constexpr float kTickerBandY = 360.0f;
constexpr float kTickerBandHeight = 32.0f;
constexpr int32_t kTickerTextSortGroup = 1;

Mom fitEx(int32_t key) { return vostMom(2051, fitDrawExBlock(FitTextParam{}), key); }
Mom fit2(int32_t key, int32_t sortGroup = 0) {
  FitTextParam p;
  p.sortGroup = sortGroup;
  return vostMom(2062, fitDraw2Block(p), key);
}
Mom array2(int32_t key, int32_t lines, int32_t sortGroup = 0, int32_t pitch = 24) {
  FitArrayParam p;
  p.shared.sortGroup = sortGroup;
  p.yStep = pitch;
  for (int32_t i = 0; i < lines; ++i) p.lines.push_back(FitLine{});
  return vostMom(2071, fitArrayText2Block(p), key);
}
Mom layers(int32_t key, int32_t entries) {
  LayerDrawParam p;
  for (int32_t i = 0; i < entries; ++i) p.layers.push_back(LayerRecord{});
  return vostMom(2063, layerDraw2Block(p), key);
}
Mom primitive(int32_t key) {
  PrimitiveDrawParam p;
  p.width = 64.0f;
  p.height = 64.0f;
  return vostMom(2061, primitiveDraw2Block(p), key);
}
Mom uv(int32_t key, int32_t rects) {
  UVSetParam p;
  for (int32_t i = 0; i < rects; ++i) p.rects.push_back(UVRect{});
  p.keys.push_back(UVKey{});
  return vostMom(2027, uvSetBlock(p), key);
}
Mom counter(int32_t key) {
  CounterDraw2Param p;
  p.cellWidth = p.cellHeight = 16.0f;
  p.digits.assign(6, CounterDigit{});
  return vostMom(2067, counterDraw2Block(p), key);
}
Mom patternList(int32_t key, int32_t entries) {
  ListDrawParam p;
  p.entries.assign(static_cast<size_t>(entries), ListEntry{});
  return vostMom(2066, listDraw2Block(p), key);
}
Mom drawParam(int32_t key) { return vostMom(2053, drawParamBlock({1, 0}), key); }
Mom brightness(int32_t key) { return vostMom(2007, materialValueNormalBlock(1.0f, 0, 0), key); }

// Leaf control 0 with the opening list 0, the given variant lists (each a fade in) and the
// closing list 9.
ScreenLeaf animationLeaf(std::vector<int32_t> variants, float x, float y, float w, float h, int32_t pattern) {
  ScreenLeaf leaf;
  leaf.leafControlId = 0;
  leaf.x = x;
  leaf.y = y;
  leaf.width = w;
  leaf.height = h;
  leaf.pattern = pattern;
  leaf.lists.push_back(fadeInList());
  for (int32_t id : variants) {
    MomList list = fadeInList();
    list.momListId = id;
    leaf.lists.push_back(list);
  }
  leaf.lists.push_back(fadeOutList());
  showPanelCells(leaf, pattern);
  return leaf;
}

ScreenLeaf moduleLeaf(std::vector<Mom> chain, float x, float y, float w, float h, int32_t controlId = kAttractModuleLeaf) {
  ScreenLeaf leaf;
  leaf.leafControlId = controlId;
  leaf.x = x;
  leaf.y = y;
  leaf.width = w;
  leaf.height = h;
  leaf.lists = {screenList(0, std::move(chain))};
  leaf.quadDrawn = false;  // its modules draw
  return leaf;
}

// A leaf of the given control id with lists 0 .. count - 1 (each a fade in).
ScreenLeaf selectorLeaf(int32_t controlId, int32_t count, float x, float y) {
  ScreenLeaf leaf;
  leaf.leafControlId = controlId;
  leaf.x = x;
  leaf.y = y;
  leaf.width = 24.0f;
  leaf.height = 24.0f;
  for (int32_t id = 0; id < count; ++id) {
    MomList list = fadeInList();
    list.momListId = id;
    leaf.lists.push_back(list);
  }
  showPanelCells(leaf, 0);
  return leaf;
}

ScreenTrunk panel(std::vector<int32_t> variants, std::vector<Mom> chain, float x, float y, float w, float h,
                  int32_t pattern = 0) {
  ScreenBranch branch;
  branch.leaves.push_back(animationLeaf(std::move(variants), x, y, w, h, pattern));
  if (!chain.empty()) branch.leaves.push_back(moduleLeaf(std::move(chain), x, y, w / 2, h / 2));
  return ScreenTrunk{{branch}};
}

// A ticker window in the top band: its panel, and its text leaf (the FiT text keyed 1) at the
// band's left edge, where the tickers start their scrolled text; the glyphs hang below the
// leaf's origin, so it stands at the band's top. The text sorts after the panel's quad (with
// equal sort keys the order is the sort's).
ScreenTrunk tickerWindow(float x, float w, int32_t pattern, float bandY = kTickerBandY) {
  ScreenTrunk trunk = panel({}, {}, x, bandY, w, kTickerBandHeight, pattern);
  FitTextParam text;
  text.sortGroup = kTickerTextSortGroup;
  trunk.branches[0].leaves.push_back(
      moduleLeaf({vostMom(2051, fitDrawExBlock(text), 1)}, x - w / 2, bandY + kTickerBandHeight / 2, w, kTickerBandHeight));
  return trunk;
}

std::vector<int32_t> range(int32_t first, int32_t last) {
  std::vector<int32_t> v;
  for (int32_t i = first; i <= last; ++i) v.push_back(i);
  return v;
}

// A show's subject over its pages, with the first page's layer.
ScreenTable explanation(const char* name, const char* subject, int32_t trunks, bool event) {
  ScreenTable table{"JP", name, {}};
  for (int32_t t = 0; t < trunks; ++t) {
    std::vector<Mom> chain;
    if (event && t == 2) chain.push_back(layers(0, 10));
    table.trunks.push_back(panel(range(1, 6), chain, -400.0f + 200.0f * static_cast<float>(t), 0.0f, 180.0f, 300.0f, t % 20));
  }
  std::vector<ScreenLeaf>& first = table.trunks[0].branches[0].leaves;
  first.push_back(captionOver(first[0], subject, 0.0f, 220.0f, 40));
  return table;
}

// The event result's texts each in a place of their own (one leaf for all of them would draw
// them over one another); a text's glyphs hang below its leaf's origin, so a place is the top
// of its text, kEventLinePitch below the one before.
constexpr float kEventLinePitch = 35.0f;
constexpr float kEventSlotPitch = 225.0f;

ScreenTable eventResult() {
  ScreenTable table{"JP", "A320_event_result_n_R8A", {}};
  // The title band: the category, the title and the information one under the other.
  ScreenTrunk title = panel({}, {}, 0.0f, 300.0f, 900.0f, 100.0f);
  for (int32_t key = 0; key < 3; ++key) {
    title.branches[0].leaves.push_back(
        moduleLeaf({fit2(key)}, -430.0f, 343.0f - 31.0f * static_cast<float>(key), 860.0f, 31.0f, kAttractModuleLeaf + key));
  }
  title.branches[0].leaves.push_back(captionOver(title.branches[0].leaves[0], "EVENT RESULT", 440.0f, 320.0f, 24,
                                                 kScreenTextSortGroup, kCaptionRight));
  table.trunks.push_back(title);
  // Panel 1: its own keys; the texts down the left, the pictures and marks on the right, the
  // counters under the texts.
  {
    ScreenTrunk trunk = panel({}, {}, 0.0f, 0.0f, 900.0f, 400.0f, 1);
    std::vector<ScreenLeaf>& leaves = trunk.branches[0].leaves;
    leaves.push_back(moduleLeaf({uv(1, 11), primitive(3), patternList(9, 1), layers(10, 2)}, 200.0f, 0.0f, 400.0f, 300.0f,
                                kAttractModuleLeaf));
    int32_t line = 0;
    for (const Mom& text : {fit2(5), fit2(6), fit2(7), fit2(8), array2(2, 1)}) {
      leaves.push_back(moduleLeaf({text}, -420.0f, 170.0f - kEventLinePitch * static_cast<float>(line), 400.0f, kEventLinePitch,
                                  kAttractModuleLeaf + 1 + line));
      ++line;
    }
    // The two counters one under the other (one leaf would draw them over each other).
    leaves.push_back(moduleLeaf({counter(12)}, -420.0f, -120.0f, 200.0f, 24.0f, kAttractModuleLeaf + 7));
    leaves.push_back(moduleLeaf({counter(13), drawParam(14)}, -420.0f, -145.0f, 200.0f, 24.0f, kAttractModuleLeaf + 8));
    // What the counters show (the points or the time, by the event's kind), over them.
    leaves.push_back(captionOver(leaves[0], "RESULT", -420.0f, -104.0f, 16, kScreenTextSortGroup, kCaptionLeft));
    leaves.push_back(selectorLeaf(1, 2, 440.0f, 200.0f));
    table.trunks.push_back(trunk);
  }
  // Panels 2 to 4: two, three and four slots at base + 15 x slot, side by side, each a column:
  // its pictures and marks at the top, its texts under them, its counters at the bottom.
  for (int32_t slots : {2, 3, 4}) {
    ScreenTrunk trunk = panel({}, {}, 0.0f, 0.0f, 900.0f, 400.0f, slots);
    for (int32_t s = 0; s < slots; ++s) {
      const int32_t b = 15 * s;
      const float cx = kEventSlotPitch * (static_cast<float>(s) - static_cast<float>(slots - 1) / 2.0f);
      const int32_t leaf = kAttractModuleLeaf + 10 * s;
      std::vector<ScreenLeaf>& leaves = trunk.branches[0].leaves;
      leaves.push_back(moduleLeaf({uv(b + 0, 11), primitive(b + 1), patternList(b + 7, 1), layers(b + 8, 2), uv(b + 10, 11)},
                                  cx, 140.0f, 160.0f, 64.0f, leaf));
      // The slot's texts and its points in one chain after the two brightness modules, which
      // dim a blank slot's chain (a brightness module lights the modules after it in its
      // leaf): each text a line lower than the one before by a location module of its own
      // (it moves what follows it), the points under them where the counters stand.
      std::vector<Mom> chain = {brightness(b + 2)};
      int32_t line = 0;
      for (const Mom& text : {fit2(b + 3), fit2(b + 4), fit2(b + 5), fit2(b + 6), array2(b + 11, 1)}) {
        if (line == 4) chain.push_back(brightness(b + 9));
        if (line > 0) chain.push_back(placedAt(0.0f, -kEventLinePitch));
        chain.push_back(text);
        ++line;
      }
      constexpr float kLastLineY = 95.0f - 4.0f * kEventLinePitch;
      chain.push_back(placedAt(52.0f, -120.0f - kLastLineY));
      chain.push_back(counter(b + 12));
      leaves.push_back(moduleLeaf(std::move(chain), cx - 100.0f, 95.0f, 200.0f, kEventLinePitch, leaf + 1));
      leaves.push_back(moduleLeaf({counter(b + 13), drawParam(b + 14)}, cx - 48.0f, -145.0f, 96.0f, 24.0f, leaf + 8));
      leaves.push_back(captionOver(leaves[0], "RESULT", cx - 48.0f, -104.0f, 16, kScreenTextSortGroup, kCaptionLeft));
    }
    trunk.branches[0].leaves.push_back(selectorLeaf(1, 2, 440.0f, 200.0f));
    table.trunks.push_back(trunk);
  }
  return table;
}

// The reel's rows, top first, each of three leaves with its own light: the panel quad (its
// alpha), the icon layers (alpha and light) and the item name's two lines (alpha and light;
// sorted after the panel's quad). A brightness module lights the whole chain after it, so the
// three never share a leaf.
constexpr int32_t kReelRowPanel = 60;
constexpr int32_t kReelRowIcon = 70;
constexpr int32_t kReelRowName = 80;
constexpr float kReelX = -200.0f;
constexpr float kReelTopY = 240.0f;
constexpr float kReelRowPitch = 80.0f;
constexpr float kReelRowWidth = 320.0f;
constexpr float kReelRowHeight = 72.0f;
constexpr int32_t kReelNameSortGroup = 1;
// The frame's two avatar pictures, side by side (64 units wide, centred on these), sorting
// after the frame's quad (with equal sort keys the order is the sort's).
constexpr float kAvatarNowX = 300.0f;
constexpr float kAvatarShownX = 400.0f;
constexpr int32_t kAvatarSortGroup = 1;

// The two lines of a name 30 apart, so that a line's glyphs clear the next.
constexpr int32_t kReelNamePitch = 30;

Mom reelName(int32_t key) {
  FitArrayParam p;
  p.yStep = kReelNamePitch;
  p.shared.sortGroup = kReelNameSortGroup;
  p.lines.assign(2, FitLine{});
  return vostMom(2071, fitArrayText2Block(p), key);
}

Mom avatarPicture(int32_t key) {
  PrimitiveDrawParam p;
  p.width = 64.0f;
  p.height = 64.0f;
  p.sortGroup = kAvatarSortGroup;
  return vostMom(2061, primitiveDraw2Block(p), key);
}

ScreenTable avatarReel() {
  ScreenTable table{"JP", "MYC010_mychara_n_R8", {}};
  // The frame: the won item's marks and names and the avatar as worn now (picture key 6), and
  // beside it, in a leaf of its own, the avatar the slot shows (picture key 7: the preview of
  // the won item, or the worn avatar again when the player declines). Both must be seen at
  // once; one place for both would leave the second under the first.
  ScreenTrunk frame = panel({1}, {layers(3, 3), drawParam(5), avatarPicture(6)}, kAvatarNowX, 0.0f, 300.0f, 400.0f);
  frame.branches[0].leaves.push_back(
      moduleLeaf({avatarPicture(7)}, kAvatarShownX, 0.0f, 150.0f, 200.0f, kAttractModuleLeaf + 1));
  // The item's names along the frame's top edge, from its left (glyphs hang below the leaf's
  // origin), above the pictures.
  frame.branches[0].leaves.push_back(moduleLeaf({array2(4, 2, 0, kReelNamePitch)}, kAvatarNowX - 140.0f, 190.0f, 280.0f,
                                                2.0f * kReelNamePitch, kAttractModuleLeaf + 2));
  table.trunks.push_back(frame);
  ScreenTrunk reel = panel({1}, {vostMom(2079, rotateNormal2Block(Vec3{}), 1)}, kReelX, 0.0f, 40.0f, 40.0f);
  for (int32_t r = 0; r < 7; ++r) {
    const int32_t b = 7 * r;
    const float y = kReelTopY - kReelRowPitch * static_cast<float>(r);
    ScreenLeaf row = moduleLeaf({brightness(b + 2)}, kReelX, y, kReelRowWidth, kReelRowHeight, kReelRowPanel + r);
    row.pattern = 3;
    row.quadDrawn = true;
    showPanelCells(row, row.pattern);
    reel.branches[0].leaves.push_back(row);
    reel.branches[0].leaves.push_back(moduleLeaf({brightness(b + 3), brightness(b + 4), layers(b + 5, 3)},
                                                 kReelX - 120.0f, y, 48.0f, 48.0f, kReelRowIcon + r));
    // The name's two lines across the row's middle (glyphs hang below the leaf's origin), right
    // of the reel's hub so that the middle row's name stands on its row, not on the hub.
    reel.branches[0].leaves.push_back(moduleLeaf({brightness(b + 6), brightness(b + 7), reelName(b + 8)},
                                                 kReelX - 16.0f, y + kReelNamePitch, 170.0f, 2.0f * kReelNamePitch,
                                                 kReelRowName + r));
  }
  table.trunks.push_back(reel);
  return table;
}

// A leaf of the given control id in a branch, with lists 0 .. count - 1. The sweep groups' leaves
// only carry the lists the board switches: they draw nothing (a quad of theirs would stand in
// the middle of the board, over its rows).
ScreenBranch sweepBranch(int32_t branchId, std::vector<int32_t> controls, int32_t lists) {
  ScreenBranch branch;
  branch.branchId = branchId;
  for (int32_t c : controls) {
    branch.leaves.push_back(selectorLeaf(c, lists, 0.0f, 0.0f));
    branch.leaves.back().quadDrawn = false;
  }
  return branch;
}

// The ranking board's backdrop lies under its parts, title and boards, and their texts over them.
constexpr int32_t kRankingPartSortGroup = kScreenTextSortGroup;
constexpr int32_t kRankingTextSortGroup = kScreenTopSortGroup;

// The ten best's places and the columns' headings, texts of the board's own table (its slot
// follows the shared ones).
constexpr int32_t kRankingTextSlot = 4;
constexpr int32_t kRankingTextVirtualId = 5;
constexpr int32_t kRankingPlaces = 10;
constexpr uint32_t kRankingPlaceGlyph = 26;
// The headings' entries: kRankingHeadingText + column.
constexpr int32_t kRankingHeadingText = kRankingPlaces;
const char* const kRankingColumnHeadings[kRankingColumns] = {"順位", "ドライバー", "タイム", "車種", "ホームエリア", "記録日"};
constexpr uint32_t kRankingHeadingGlyph = 18;

TextTable rankingTexts() {
  TextTable table;
  table.name = "ranking_text";
  for (int32_t place = 1; place <= kRankingPlaces; ++place) {
    table.texts.emplace_back(static_cast<uint32_t>(place - 1), std::to_string(place) + "位");
  }
  for (int32_t c = 0; c < kRankingColumns; ++c) {
    table.texts.emplace_back(static_cast<uint32_t>(kRankingHeadingText + c), kRankingColumnHeadings[c]);
  }
  return table;
}

// The place of row r of the ten best: a font leaf of the board's own text table, centred in the
// place column on the row's line.
ScreenLeaf rankingPlace(int32_t row) {
  FitTextParam p;
  p.staticText = row;
  p.sortGroup = kRankingTextSortGroup;
  p.width = kRankingPlaceGlyph;
  p.align = 4;  // the middle of the text on the leaf's origin
  ScreenLeaf leaf = moduleLeaf({vostMom(2062, fitDraw2Block(p))}, kRankingColumnLeft[kRankingPlace] + kRankingPlaceWidth / 2.0f,
                               rankingRowTop(row) - static_cast<float>(kRankingGlyph) / 2.0f, kRankingPlaceWidth,
                               kRankingRowPitch, kAttractModuleLeaf + 40 + row);
  leaf.kind = 4;
  leaf.textSlot = kRankingTextSlot;
  return leaf;
}

// A heading over a column: what its rows show, from the column's left edge.
ScreenLeaf rankingColumnHeading(int32_t column, int32_t id) {
  FitTextParam p;
  p.staticText = kRankingHeadingText + column;
  p.sortGroup = kRankingTextSortGroup;
  p.width = kRankingHeadingGlyph;
  ScreenLeaf leaf = moduleLeaf({vostMom(2062, fitDraw2Block(p))}, kRankingColumnLeft[column], kRankingHeadingY, 200.0f,
                               kRankingRowPitch, id);
  leaf.kind = 4;
  leaf.textSlot = kRankingTextSlot;
  return leaf;
}

// A row's lines side by side: line i from the leaf's left edge by x[i], all on the row's line.
Mom rankingLine(int32_t key, const std::vector<float>& x) {
  FitArrayParam p;
  p.shared.sortGroup = kRankingTextSortGroup;
  p.shared.width = kRankingGlyph;
  p.yStep = 0;
  for (float at : x) {
    FitLine line;
    line.x = static_cast<int32_t>(at);
    p.lines.push_back(line);
  }
  return vostMom(2071, fitArrayText2Block(p), key);
}

// The board's heading over the title band: what the page shows, a cell of a sheet of the
// board's own chosen by the title's UV key 0 (the rank type: the ten best, or one of the three
// pages of the best per car); the UV rectangle gives the quad its size.
constexpr int32_t kRankingHeadingSlot = kRankingTextSlot + 1;
constexpr int32_t kRankingHeadingVirtualId = 6;
constexpr float kRankingHeadingCellW = 384.0f;
constexpr float kRankingHeadingCellH = 40.0f;
constexpr float kRankingHeadingX = 200.0f;
constexpr float kRankingHeadingY = kRankingTitleY + 60.0f;
const char* const kRankingHeadings[4] = {"TIME ATTACK TOP 10", "BEST BY CAR 1/3", "BEST BY CAR 2/3", "BEST BY CAR 3/3"};

ScreenLeaf rankingHeading() {
  UVSetParam p;
  for (int32_t i = 0; i < 4; ++i) p.rects.push_back(UVRect{0.0f, kRankingHeadingCellH * static_cast<float>(i), kRankingHeadingCellW, kRankingHeadingCellH, 0, 0});
  p.keys.push_back(UVKey{});
  ScreenLeaf leaf;
  leaf.leafControlId = kAttractModuleLeaf;
  leaf.slot = kRankingHeadingSlot;
  leaf.x = kRankingHeadingX;
  leaf.y = kRankingHeadingY;
  leaf.width = kRankingHeadingCellW;
  leaf.height = kRankingHeadingCellH;
  leaf.lists = {screenList(0, {vostMom(2027, uvSetBlock(p), 0)})};
  return leaf;
}

VlrsEntry rankingHeadingSheet() {
  _sSerial::_sSceneDatabase* db = velmWordSheet("ranking_headings", static_cast<uint32_t>(kRankingHeadingCellW),
                                                static_cast<uint32_t>(kRankingHeadingCellH), 3,
                                                std::vector<std::string>(std::begin(kRankingHeadings), std::end(kRankingHeadings)));
  VlrsEntry entry{mkscenedb::databaseFile(db, "zfo"), kRankingHeadingVirtualId};
  db->unlink();
  return entry;
}

// The frame layer (trunk 7): a thin rim round the boards' panel, clear of every row.
ScreenTrunk rankingFrame() {
  constexpr float kRim = 6.0f;
  constexpr float left = -kRankingBoardWidth / 2.0f, right = kRankingBoardWidth / 2.0f;
  constexpr float top = kRankingBoardY + kRankingBoardHeight / 2.0f, bottom = kRankingBoardY - kRankingBoardHeight / 2.0f;
  ScreenTrunk frame = panel({}, {}, 0.0f, top + kRim / 2.0f, kRankingBoardWidth + 2.0f * kRim, kRim, 16);
  std::vector<ScreenLeaf>& leaves = frame.branches[0].leaves;
  for (const auto& [x, y, w, h] : {std::tuple{0.0f, bottom - kRim / 2.0f, kRankingBoardWidth + 2.0f * kRim, kRim},
                                   std::tuple{left - kRim / 2.0f, kRankingBoardY, kRim, kRankingBoardHeight},
                                   std::tuple{right + kRim / 2.0f, kRankingBoardY, kRim, kRankingBoardHeight}}) {
    leaves.push_back(animationLeaf({}, x, y, w, h, 16));
  }
  return frame;
}

ScreenTable ranking() {
  ScreenTable table{"JP", "A300_ranking_n_R8", {}};
  // 0 the backgrounds (picture key 0), 1 the parts (scope lists 0 to 3).
  table.trunks.push_back(panel({}, {primitive(0)}, 0.0f, 0.0f, 1360.0f, 768.0f, 9));
  table.trunks.push_back(panel({1, 2, 3}, {}, 0.0f, -340.0f, 1200.0f, 40.0f, 10));
  // 2 the title: UV key 0, texts 1 to 4; branch 0 the scope lists and branches 1 and 2 the
  // sweep groups (leaf controls 0 to 2, lists 1 to 5).
  ScreenTrunk title = panel({1, 2, 3}, {}, 0.0f, kRankingTitleY, 1000.0f, 80.0f, 11);
  title.branches[0].leaves.push_back(rankingHeading());
  // The course, direction, weather and update-date texts each in a place of their own along
  // the band, left to right (one leaf for all of them would draw them over one another).
  for (int32_t key = 1; key <= kRankingTitleTexts; ++key) {
    title.branches[0].leaves.push_back(moduleLeaf({fit2(key, kRankingTextSortGroup)}, kRankingTitleTextX[key - 1], kRankingTitleY + 16.0f,
                                                  kRankingTitleTextWidth[key - 1], 40.0f, kAttractModuleLeaf + key));
  }
  title.branches.push_back(sweepBranch(1, {0}, 6));
  title.branches.push_back(sweepBranch(2, {0, 1, 2}, 6));
  table.trunks.push_back(title);
  // 3 to 6 the boards: a table of one line a row, the columns named in a heading line over it.
  // Each row's name key holds the name and the time, its information key the car, the home
  // area and the date (on the ten best in that order; on the car pages the area, the date and
  // the row's car), each line in its column. The page's notice (key 40) says when it holds no
  // record. One leaf a row: one leaf for all would draw every row over the first.
  const int32_t rows[] = {10, 11, 12, 8};
  const float car = kRankingColumnLeft[kRankingCar];
  const std::vector<float> nameLines = {0.0f, kRankingColumnLeft[kRankingTime] - kRankingColumnLeft[kRankingName]};
  const float area = kRankingColumnLeft[kRankingArea] - car, date = kRankingColumnLeft[kRankingDate] - car;
  for (int32_t n = 0; n < 4; ++n) {
    ScreenTrunk board = panel({1, 2, 3}, {}, 0.0f, kRankingBoardY, kRankingBoardWidth, kRankingBoardHeight, 12 + n);
    std::vector<ScreenLeaf>& leaves = board.branches[0].leaves;
    for (int32_t c = n == 0 ? kRankingPlace : kRankingName; c < kRankingColumns; ++c) {
      leaves.push_back(rankingColumnHeading(c, kAttractModuleLeaf + 60 + c));
    }
    for (int32_t r = 0; r < rows[n]; ++r) {
      const float y = rankingRowTop(r);
      if (n == 0) leaves.push_back(rankingPlace(r));
      leaves.push_back(moduleLeaf({rankingLine(3 * r, nameLines)}, kRankingColumnLeft[kRankingName], y,
                                  car - kRankingColumnLeft[kRankingName], kRankingRowPitch, kAttractModuleLeaf + 1 + 2 * r));
      const std::vector<float> infoLines = n == 0 ? std::vector<float>{0.0f, area, date} : std::vector<float>{area, date, 0.0f};
      leaves.push_back(moduleLeaf({rankingLine(3 * r + 1, infoLines), layers(3 * r + 2, 4)}, car, y, 640.0f - car,
                                  kRankingRowPitch, kAttractModuleLeaf + 2 + 2 * r));
    }
    {
      // Under the table's last row.
      FitTextParam p;
      p.sortGroup = kRankingTextSortGroup;
      p.width = kRankingGlyph;
      p.align = 4;
      leaves.push_back(moduleLeaf({vostMom(2062, fitDraw2Block(p), cVostTARankingBoard::kNoDataKey)}, 0.0f,
                                  rankingNoDataY(rows[n]), 400.0f, kRankingRowPitch, kAttractModuleLeaf + 70));
    }
    board.branches.push_back(sweepBranch(1, {0}, 5));
    board.branches.push_back(sweepBranch(2, {0}, 5));
    table.trunks.push_back(board);
  }
  // 7 the frame layer.
  table.trunks.push_back(rankingFrame());
  for (size_t t = 1; t < table.trunks.size(); ++t) {
    for (ScreenBranch& b : table.trunks[t].branches) b.sortGroup = kRankingPartSortGroup;
  }
  table.extraPack.push_back(VlrsEntry{textTableStream(rankingTexts()), kRankingTextVirtualId});
  table.extraPack.push_back(rankingHeadingSheet());
  return table;
}

// The logo lines stand centred on the panel's middle and sort after its quad.
constexpr int32_t kLogoTextAlign = 3;
constexpr int32_t kLogoTextSortGroup = 1;

// A full-screen logo or notice: the panel (lists 0 and 9 on leaf control 0; the panel sheet is
// one texture, every panel shows it whole) and its text lines (keys 1 on), the shared text
// table's entries of kLogoTexts from `first` on (first -1: lines without a text of their own),
// or with an own text slot the entries 0 on of the table in that slot of the resource's pack.
ScreenTable logoScreen(const char* name, int32_t first, int32_t lines, int32_t ownTextSlot = -1) {
  ScreenBranch branch;
  branch.leaves.push_back(animationLeaf({}, 0.0f, 0.0f, 900.0f, 500.0f, 0));
  for (int32_t i = 0; i < lines; ++i) {
    FitTextParam p;
    if (ownTextSlot >= 0) {
      p.staticText = i;
    } else if (first >= 0) {
      p.staticText = sharedTextEntry(kLogoTexts[first + i]);
    }
    p.align = kLogoTextAlign;
    p.sortGroup = kLogoTextSortGroup;
    ScreenLeaf text = moduleLeaf({vostMom(2062, fitDraw2Block(p), i + 1)}, 0.0f, 120.0f - 60.0f * static_cast<float>(i),
                                 800.0f, 48.0f, kAttractModuleLeaf + i);
    text.kind = 4;
    if (ownTextSlot >= 0) text.textSlot = ownTextSlot;
    branch.leaves.push_back(text);
  }
  return {"JP", name, {ScreenTrunk{{branch}}}};
}

// The celebration of a conquered course: the logo screen's panel and two lines of the
// screen's own text table, what it celebrates and the course's name.
constexpr int32_t kConquestTextVirtualId = 5;
constexpr int32_t kConquestTextSlot = 4;  // the first entry after the shared pack's four

ScreenTable conquestScreen(const std::string& code, const std::string& courseName) {
  ScreenTable t = logoScreen(("K500_cleared_" + code + "_n_R8").c_str(), -1, 2, kConquestTextSlot);
  TextTable texts;
  texts.name = "conquest_text";
  texts.texts = {{0u, kConquestHeadline}, {1u, courseName}};
  t.extraPack = {VlrsEntry{textTableStream(texts), kConquestTextVirtualId}};
  return t;
}

// The event result's map: one panel on branch 0 and the region marks on branch 1.
ScreenTable eventMap(const char* name) {
  ScreenTable table{"JP", name, {}};
  ScreenTrunk trunk = panel({}, {}, 300.0f, -100.0f, 400.0f, 300.0f);
  ScreenBranch marks;
  marks.branchId = 1;
  marks.leaves.push_back(selectorLeaf(0, 2, 300.0f, -100.0f));
  trunk.branches.push_back(marks);
  table.trunks.push_back(trunk);
  return table;
}

}  // namespace

void appendAttractScreens(std::vector<ScreenTable>& tables) {
  const size_t first = tables.size();
  {
    // The comment's band: its text from the band's left edge, standing half a line above the
    // band's middle so that the glyphs (which hang below the leaf's origin) lie on the band.
    constexpr float kBandX = 0.0f, kBandY = 340.0f, kBandW = 1200.0f, kBandH = 40.0f;
    ScreenTrunk comment = panel({}, {}, kBandX, kBandY, kBandW, kBandH);
    comment.branches[0].leaves.push_back(moduleLeaf({fitEx(1), vostMom(2038, transMatrixSoftBlock([] {
                                                                       TransMatrixSoftParam p;
                                                                       p.columns = 4;
                                                                       return p;
                                                                     }()),
                                                                     2)},
                                                    kBandX - kBandW / 2.0f + 10.0f, kBandY + 14.0f, kBandW - 20.0f, kBandH / 2.0f));
    tables.push_back({"JP", "A000_common_msg", {comment}});
  }
  // The card notices in the top band and the online notices in the window's bottom band, under
  // the credit line: both tickers run across the same 440 pixels at the left (the game clips
  // them there), they are open at once when the card unit and the network are both down, and
  // under the top band the attract screens' titles stand.
  const ScreenTrunk cardNotice = tickerWindow(-446.0f, 440.0f, 2);
  const ScreenTrunk onlineNotice = tickerWindow(-446.0f, 440.0f, 2, -384.0f + kTickerBandHeight / 2);
  tables.push_back({"JP", "A150_message_windows_m", {cardNotice, panel({}, {}, 0.0f, 0.0f, 16.0f, 16.0f), onlineNotice}});
  {
    // The news ticker named at its left end.
    ScreenTrunk news = tickerWindow(223.0f, 662.0f, 4);
    news.branches[0].leaves.push_back(captionOver(news.branches[0].leaves[0], "NEWS", -118.0f, kTickerBandY, 20,
                                                  kTickerTextSortGroup, kCaptionRight));
    tables.push_back({"JP", "A160_plevo_news_window_m", {news}});
  }

  tables.push_back(explanation("A250_advertise_5_n_R8A", "THE DRIVER CARD", 4, false));
  tables.push_back(explanation("A250_advertise_6_n_R8A", "STORY MODE", 3, false));
  tables.push_back(explanation("A250_advertise_3_n_R8", "NETWORK BATTLE", 4, false));
  tables.push_back(explanation("A250_advertise_7_n_R8A", "STORE BATTLE", 2, false));
  tables.push_back(explanation("A250_advertise_8_n_R8A", "EVENTS", 5, true));

  tables.push_back(eventResult());
  tables.push_back(eventMap("A320_event_result_Map_0_n_R8"));
  tables.push_back(eventMap("A320_event_result_Map_1_n_R8"));
  tables.push_back(logoScreen("A015_ostravLogo_l", 0, 1));
  tables.push_back(logoScreen("A110_logo_criware_m_R8", 1, 1));
  tables.push_back(logoScreen("A120_font_copyrights_m_R8A", 2, 4));
  tables.push_back(logoScreen("A130_traffic_rule_m_R8A", 6, 3));
  tables.push_back(logoScreen("A230_title_n_R8", 9, 2));
  // The boot and play flow's screens: the wheel's kickback and centre, the rating logo, the
  // event world map and its area names.
  // Each names what it shows over the line the game writes.
  // The wheel's two screens also say what the player is to do; their headlines stand above
  // the line the wheel's start-up blinks under them ("Initializing Kickback...").
  const struct {
    const char* name;
    const char* words;
    const char* lines[2];
  } flowScreens[] = {{"CAL020_SteerAdustments_n_R8", "WHEEL CHECK", {"ハンドルの初期化中です", "ハンドルから手を離してお待ちください"}},
                     {"CAL010_SteerAdustments_n_R8", "WHEEL CENTRE", {"ハンドルをまっすぐにして", "スタートボタンを押してください"}},
                     {"A012_rating_l", "AGE RATING", {}},
                     {"ET010_event_worldmap_m_R8A", "EVENT MAP", {}},
                     {"ET010_event_area_name_m_R8A", "EVENT AREAS", {}}};
  for (const auto& screen : flowScreens) {
    tables.push_back(logoScreen(screen.name, -1, 1));
    std::vector<ScreenLeaf>& leaves = tables.back().trunks[0].branches[0].leaves;
    const bool says = screen.lines[0] != nullptr;
    leaves.push_back(captionOver(leaves[0], screen.words, 0.0f, says ? 222.0f : 190.0f, 40, kLogoTextSortGroup));
    for (int i = 0; i < 2 && says; ++i) {
      leaves.push_back(captionOver(leaves[0], screen.lines[i], 0.0f, 40.0f - 60.0f * static_cast<float>(i), 32, kLogoTextSortGroup));
    }
  }
  tables.push_back(ranking());
  tables.push_back(avatarReel());
  // Every course a story race can conquer (the course table's, but the display stage).
  for (const mkgamedata::CourseLine& course : mkgamedata::courseLines()) {
    if (course.type != -1) tables.push_back(conquestScreen(course.id, course.name));
  }

  {
    // The frame screen: the caption's two lines along the band's top left, and the three items
    // one under the other on the list panel, each its picture with its two lines beside it
    // (glyphs hang below a leaf's origin, so a line's place is its top).
    constexpr int32_t kFramePitch = 32;
    ScreenTrunk caption = panel({1, 2}, {}, 0.0f, 300.0f, 1000.0f, 80.0f);
    caption.branches[0].leaves.push_back(
        moduleLeaf({array2(0, 2, 0, kFramePitch)}, -480.0f, 334.0f, 960.0f, 2.0f * kFramePitch, kAttractModuleLeaf));
    ScreenTrunk items = panel(range(1, 8), {}, 200.0f, 0.0f, 600.0f, 300.0f, 6);
    for (int32_t i = 0; i < 3; ++i) {
      const float top = 140.0f - 95.0f * static_cast<float>(i);
      items.branches[0].leaves.push_back(moduleLeaf({primitive(2 * i)}, -40.0f, top - 30.0f, 64.0f, 64.0f, kAttractModuleLeaf + 2 * i));
      items.branches[0].leaves.push_back(moduleLeaf({array2(2 * i + 1, 2, 0, kFramePitch)}, 10.0f, top, 480.0f, 2.0f * kFramePitch,
                                                    kAttractModuleLeaf + 2 * i + 1));
    }
    tables.push_back({"JP", "MYF010_myframe_n_R8",
                      {caption, panel({8}, {primitive(0), primitive(1)}, -400.0f, 0.0f, 256.0f, 256.0f, 5), items}});
  }

  // The sticker screens' texts stand apart on their 800 x 400 panel: the headline along the top
  // edge, the other lines along the bottom (a line's glyphs hang below its leaf's origin), the
  // stickers' layers in the middle.
  constexpr float kStickerLeft = -380.0f;
  constexpr float kStickerHeadY = 180.0f;
  constexpr float kStickerLinesY = -110.0f;
  {
    ScreenTrunk select = panel({}, {layers(3, 3)}, 0.0f, 0.0f, 800.0f, 400.0f, 7);
    select.branches[0].leaves.push_back(moduleLeaf({fit2(1)}, kStickerLeft, kStickerHeadY, 760.0f, 40.0f));
    select.branches[0].leaves.push_back(moduleLeaf({array2(2, 1)}, kStickerLeft, kStickerLinesY, 760.0f, 40.0f));
    select.branches[0].leaves.push_back(selectorLeaf(1, 7, 0.0f, -250.0f));
    // What the panel asks, right of its headline.
    select.branches[0].leaves.push_back(captionOver(select.branches[0].leaves[0], "STICKER", 380.0f, 166.0f, 24,
                                                    kScreenTextSortGroup, kCaptionRight));
    tables.push_back({"JP", "Leve020_select_sticker_m_R8", {select}});
  }
  for (const char* name : {"Gstc010_stickers_A_n_R8", "Gstc010_stickers_B_n_R8"}) {
    ScreenTrunk put = panel(range(1, 6), {layers(0, 1), layers(2, 4), layers(3, 4), layers(4, 1)}, 0.0f, 0.0f, 800.0f, 400.0f, 8);
    // The two lines 32 apart, so that they do not touch.
    FitArrayParam lines;
    lines.yStep = 32;
    lines.lines.resize(2);
    put.branches[0].leaves.push_back(moduleLeaf({fit2(1)}, kStickerLeft, kStickerHeadY, 760.0f, 40.0f));
    put.branches[0].leaves.push_back(
        moduleLeaf({vostMom(2071, fitArrayText2Block(lines), 5)}, kStickerLeft, kStickerLinesY, 760.0f, 80.0f));
    tables.push_back({"JP", name, {put}});
  }
  for (size_t i = first; i < tables.size(); ++i) placeLeaves(tables[i]);
}

bool writeAttractPictures(const std::string& dataDir) {
  const std::filesystem::path dir = std::filesystem::path(dataDir) / "VELOSTRA" / "Resource" / "A300";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  bool ok = true;
  uint32_t shade = 0;
  for (const char* code : course_names::kCodeName) {
    const std::string name = std::string("K500_cleared_") + code + "_n_R8";
    _sSerial::_sSceneDatabase* picture = makeVelmSolid(name.c_str(), 0xFF203040u + 0x00101010u * shade++);
    ok = writeDataFile(dir / (name + ".zfo"), mkscenedb::databaseFile(picture, "zfo")) && ok;
    picture->unlink();
  }
  return ok;
}

}  // namespace mkvelostra
