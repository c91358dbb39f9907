// The result screens' layouts in the common look: a panel quad per selector, text leaves of the
// shared text table, and the draw modules the screens address by key.
#include "tools/mkvelostra/ResultScreens.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/database/common/zirn_Scene_database.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/LeafPlace.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

using namespace velkwriter;

namespace {

constexpr uint32_t kTextLeaf = 4;
constexpr int32_t kFirstKeyedLeaf = 200;
// The colour a scaled bar shows (the class gauge's), clear of its panel's.
constexpr int32_t kScaleBarCell = 23;
// A label's text from its leaf rightward, or leftward to it.
constexpr int32_t kLabelFromLeft = 0;
constexpr int32_t kLabelToRight = 6;
// The battle results' panel and the gap from a label's end to its figure.
constexpr float kBattlePanelWidth = 1120.0f;
constexpr float kBattleLabelGap = 16.0f;
// The points column: its labels end at kBattleLabelsRight, its figures, right-aligned, at
// kBattleFiguresRight, far enough right for the points' cap ("999,999,999", about 190 wide at
// the column's size) to clear its label and near enough for a five-digit figure to stand beside
// its own. The driver's points are in the column's size too: at a larger one the cap would
// reach into its label. Right-aligned, the total's digit-width markup (its digits drawn off the
// window take their width before the figure) lies left of the figure instead of pushing it
// past the panel's edge.
constexpr float kBattleLabelsRight = 120.0f - kBattleLabelGap;
constexpr float kBattleFiguresRight = 320.0f;
constexpr uint32_t kBattleFigureSize = 24;

// The leaves of one branch: a selector and the keyed modules below it.
struct Layout {
  int32_t nextId = kFirstKeyedLeaf;
  std::vector<ScreenLeaf> leaves;
  // The sort group of the texts and labels (kScreenTextSortGroup: over the panel they stand on).
  int32_t textSortGroup = 0;

  // The selector: lists 0 (fade in), 9 (fade out) and the other given lists (empty). Its quad
  // shows a cell of the panel sheet in every list (cell + k in list k), never the sheet whole.
  void selector(int32_t leafControlId, std::vector<int32_t> lists, float w, float h, int32_t cell) {
    ScreenLeaf l;
    l.leafControlId = leafControlId;
    l.width = w;
    l.height = h;
    l.pattern = cell;
    for (int32_t id : lists) {
      l.lists.push_back(id == 0 ? fadeInList() : id == 9 ? fadeOutList() : screenList(id, {}));
    }
    showPanelCells(l, cell);
    leaves.push_back(std::move(l));
  }
  // The leaf's own quad is drawn only where a module works on it (a UV switch, a scale); the
  // other modules draw themselves (texts, cells, counters, pictures) or only switch the leaf.
  void keyed(uint32_t momId, Block block, int32_t key, float x, float y, uint32_t kind = 8, float w = 48.0f,
             float h = 48.0f, bool quad = false, int32_t textSlot = kScreenSlotText) {
    ScreenLeaf l;
    l.textSlot = textSlot;
    l.quadDrawn = quad;
    l.leafControlId = nextId++;
    l.x = x;
    l.y = y;
    l.width = w;
    l.height = h;
    l.kind = kind;
    l.lists = {screenList(0, {vostMom(momId, std::move(block), key)})};
    leaves.push_back(std::move(l));
  }
  void text(int32_t key, float x, float y, int32_t staticText = -1, uint32_t width = 24, int32_t align = kLabelFromLeft) {
    FitTextParam p;
    p.staticText = staticText;
    p.width = width;
    p.align = align;
    p.sortGroup = textSortGroup;
    keyed(2062, fitDraw2Block(p), key, x, y, kTextLeaf);
  }
  // A label of the result's own text table (keyed when the screen dims it, else -1).
  void label(int32_t entry, float x, float y, int32_t key = -1, uint32_t width = 24, int32_t align = kLabelFromLeft) {
    FitTextParam p;
    p.staticText = entry;
    p.width = width;
    p.align = align;
    p.sortGroup = textSortGroup;
    keyed(2062, fitDraw2Block(p), key, x, y, kTextLeaf, 48.0f, 48.0f, false, kResultTextSlot);
  }
  void layers(int32_t key, int32_t records, int32_t patterns, float x, float y) {
    LayerDrawParam p;
    for (int32_t i = 0; i < patterns; ++i) {
      LayerUV uv;
      uv.x = 48.0f * static_cast<float>(i % 5);
      uv.y = 48.0f * static_cast<float>(i / 5);
      uv.width = 48.0f;
      uv.height = 48.0f;
      p.uvs.push_back(uv);
    }
    for (int32_t i = 0; i < records; ++i) {
      LayerRecord r;
      r.x = 52 * i;
      p.layers.push_back(r);
    }
    keyed(2063, layerDraw2Block(p), key, x, y);
  }
  void patternList(int32_t key, float x, float y) {
    ListDrawParam p;
    p.cellWidth = 48.0f;
    p.cellHeight = 48.0f;
    p.entries = {ListEntry{}};
    keyed(2066, listDraw2Block(p), key, x, y);
  }
  void picture(int32_t key, float x, float y, float w, float h) {
    PrimitiveDrawParam p;
    p.width = w;
    p.height = h;
    keyed(2061, primitiveDraw2Block(p), key, x, y, 8, w, h);
  }
  void visibility(int32_t key, float x, float y) { keyed(2053, drawParamBlock({1, 0}), key, x, y); }
  void uv(int32_t key, float x, float y, int32_t patterns) {
    UVSetParam p;
    for (int32_t i = 0; i < patterns; ++i) {
      p.rects.push_back(UVRect{0.2f * static_cast<float>(i % 5), 0.2f * static_cast<float>(i / 5), 0.2f, 0.2f, 0, 0});
    }
    p.keys = {UVKey{}};
    keyed(2027, uvSetBlock(p), key, x, y, 8, 48.0f, 48.0f, true);
  }
  void scale(int32_t key, float x, float y) {
    keyed(2077, scaleNormal2Block(Vec3{1.0f, 1.0f, 1.0f}), key, x, y, 8, 24.0f, 2.0f, true);
    showPanelCells(leaves.back(), kScaleBarCell);
  }
  void counter(int32_t key, float x, float y, uint32_t digits) {
    CounterDraw2Param p;
    p.cellWidth = 48.0f;
    p.cellHeight = 48.0f;
    p.cellsPerRow = 5;
    p.cellsPerColumn = 5;
    p.sign = 1;
    p.digits = std::vector<CounterDigit>(digits);
    keyed(2067, counterDraw2Block(p), key, x, y);
  }
  ScreenBranch branch(int32_t id) { return ScreenBranch{id, std::move(leaves)}; }
};

// The result screens' own words, each screen's text table in the first slot after the shared
// pack's: the outcomes and column labels the result branches take by number, the photo
// notice's line, and the photo choice's captions (6 over the tall shots, 7 over the wide ones).
constexpr int32_t kOwnTextVirtualId = 5;
VlrsEntry ownTexts(const char* name, const std::vector<std::pair<uint32_t, std::string>>& texts) {
  TextTable table;
  table.name = name;
  uint32_t last = 0;
  for (const auto& [n, text] : texts) last = std::max(last, n);
  for (uint32_t n = 0; n <= last; ++n) table.texts.emplace_back(n, "");
  for (const auto& [n, text] : texts) table.texts[n].second = text;
  return VlrsEntry{textTableStream(table), kOwnTextVirtualId};
}

// The time attack's labels, the rank-in banner's and the battle results' in the result's own
// text table, after the words the game writes by number.
enum ResultText : int32_t {
  kTextTitle = 20,
  kTextDifference,
  kTextTotalTime,
  kTextRunPoint,
  kTextFinishBonus,
  kTextRecordBonus,
  kTextDriverPoints,
  kTextRow1,
  kTextRow2,
  kTextRow3,
  kTextRow4,
  kTextRankIn,
  kTextOnlineRank,
  kTextStoreRank,
  kTextRivalGap,
  kTextBattlePoints,
  kTextWinPoints,
  kTextGapBonus,
  kTextMetres,
};

// The gap to the rival is in metres: its figure ends this much left of the points', its unit
// after it.
constexpr float kBattleGapUnitWidth = 28.0f;

// The story, network and versus branches: outcome, times, advantage and points; the network
// one also the avatar points (pattern list 14) and the ten steps gained (layer 15). The outcome
// and the column label read the result's own words.
ScreenTrunk battleTrunk(bool avatar) {
  Layout l;
  // The texts stand over the panel: in its group the pass may draw the panel over them.
  l.textSortGroup = kScreenTextSortGroup;
  // The panel reaches far enough left of the total time for its label.
  l.selector(0, {0, 1, 9}, kBattlePanelWidth, 560.0f, 1);
  l.text(0, -200.0f, 230.0f, -1, 48);
  l.leaves.back().textSlot = kResultTextSlot;
  l.text(2, -380.0f, 150.0f);
  l.leaves.back().textSlot = kResultTextSlot;
  for (int32_t key : {3, 4, 5}) l.text(key, -380.0f, 150.0f - 36.0f * static_cast<float>(key - 2));
  l.text(6, -440.0f, 150.0f - 36.0f * 4.0f);
  l.text(7, -380.0f, 150.0f - 36.0f * 4.0f);
  l.text(1, -380.0f, -50.0f, -1, 32);
  const auto pointRow = [](int32_t key) { return 150.0f - 36.0f * static_cast<float>(key - 8); };
  l.text(8, kBattleFiguresRight - kBattleGapUnitWidth, pointRow(8), -1, kBattleFigureSize, kLabelToRight);
  l.label(kTextMetres, kBattleFiguresRight - kBattleGapUnitWidth + 6.0f, pointRow(8), -1, kBattleFigureSize);
  for (int32_t key : {9, 10, 11}) l.text(key, kBattleFiguresRight, pointRow(key), -1, kBattleFigureSize, kLabelToRight);
  l.text(13, kBattleFiguresRight, -54.0f, -1, kBattleFigureSize, kLabelToRight);
  if (avatar) {
    l.patternList(14, 120.0f, -140.0f);
    l.layers(15, 10, 11, -240.0f, -200.0f);
  }
  // The total time's label ends a gap left of it, the points' labels at the column's left; the
  // total time's label stands on the middle of its larger glyphs' row, the driver's points on
  // that row too.
  const auto labelEndingAt = [&](int32_t entry, float x, float y) { l.label(entry, x, y, -1, 24, kLabelToRight); };
  labelEndingAt(kTextTotalTime, -380.0f - kBattleLabelGap, -54.0f);
  labelEndingAt(kTextRivalGap, kBattleLabelsRight, pointRow(8));
  labelEndingAt(kTextBattlePoints, kBattleLabelsRight, pointRow(9));
  labelEndingAt(kTextWinPoints, kBattleLabelsRight, pointRow(10));
  labelEndingAt(kTextGapBonus, kBattleLabelsRight, pointRow(11));
  labelEndingAt(kTextDriverPoints, kBattleLabelsRight, -54.0f);
  return ScreenTrunk{{l.branch(0)}};
}

}  // namespace

ScreenTrunk resultStoryTrunk() { return battleTrunk(false); }
ScreenTrunk resultNetworkTrunk() { return battleTrunk(true); }
ScreenTrunk resultVersusTrunk() { return battleTrunk(false); }


VlrsEntry resultTextEntry() {
  std::vector<std::pair<uint32_t, std::string>> texts = {{3, "YOU WIN"},    {4, "YOU LOSE"}, {5, "DRAW"},
                                                         {6, "NO CONTEST"}, {10, "LAP"},     {11, "SECTION"}};
  const char* const labels[] = {"タイムアタック リザルト", "自己ベスト差", "合計タイム", "走行ポイント", "完走ボーナス",
                                "記録更新ボーナス", "ドライバーズポイント", "1", "2", "3", "4", "ランクイン！",
                                "全国", "店内", "ライバルとの差", "バトルポイント", "勝利ポイント", "差ボーナス", "m"};
  uint32_t n = kTextTitle;
  for (const char* t : labels) texts.emplace_back(n++, t);
  return ownTexts("result_text", texts);
}

// The time attack's result on its panel in the window's right part, above the band of the rival's
// speech balloons and right of the rival, who speaks from the left: the title, the column label
// with the rows' numbers, four rows of time and difference to the player's best, the total time;
// below them the points of the run, each beside its name, and the driver's points they go to.
// Texts hang below their leaf's origin; the columns are as wide as the widest text the result
// writes there (a time, a signed difference, a point count) at its size.
ScreenTrunk resultTimeAttackTrunk() {
  constexpr float kLabelX = kResultPanel.x0 + 20.0f, kTimeX = kLabelX + 80.0f, kDiffX = kTimeX + 210.0f;
  constexpr float kPointX = kLabelX + 290.0f;
  constexpr float kTop = kResultPanel.y1 - 12.0f, kPitch = 35.0f;
  // Rows below the title: 1 the column labels, 2 to 5 the times, 6 the total (a line and a half
  // of larger glyphs), then the points.
  const auto row = [&](float n) { return kTop - kPitch * n; };
  Layout l;
  // The panel stands over the result's background (the menus' animated one, in the screens'
  // panel group) and the texts over the panel: in one group the pass orders the quads of
  // either screen either way, and the background hid the panel, or the panel texts.
  l.textSortGroup = kScreenTopSortGroup;
  l.selector(0, {0, 1, 9}, kResultPanel.x1 - kResultPanel.x0, kResultPanel.y1 - kResultPanel.y0, kResultPanelCell);
  l.leaves.back().x = (kResultPanel.x0 + kResultPanel.x1) / 2.0f;
  l.leaves.back().y = (kResultPanel.y0 + kResultPanel.y1) / 2.0f;
  l.label(kTextTitle, kLabelX, row(0), -1, 28);
  l.text(1, kTimeX, row(1.1f));
  // The differences' heading goes with the first row's difference: the screen hides that one
  // (its visibility, key 9) when the run has no best of the player's to be measured against,
  // and then every row's difference is blank.
  l.label(kTextDifference, kDiffX, row(1.1f));
  l.leaves.back().lists.front().moms.insert(l.leaves.back().lists.front().moms.begin(),
                                            vostMom(2053, drawParamBlock({1, 0}), 9));
  const int32_t times[] = {2, 3, 4, 6};
  for (int32_t i = 0; i < 4; ++i) {
    const float y = row(2.1f + static_cast<float>(i));
    l.text(times[i], kTimeX, y);
    // The fourth row's number is the label the screen dims when the course has three.
    if (i < 3) l.label(kTextRow1 + i, kLabelX + 20.0f, y);
    if (i > 0) l.visibility(9 + 2 * i, kDiffX, y);
    l.text(10 + 2 * i, kDiffX, y);
  }
  l.label(kTextRow4, kLabelX + 20.0f, row(5.1f), 5);
  l.label(kTextTotalTime, kLabelX, row(6.4f));
  l.text(0, kTimeX + 70.0f, row(6.2f), -1, 32);
  l.visibility(7, kDiffX + 70.0f, row(6.4f));
  l.text(8, kDiffX + 70.0f, row(6.4f));
  const ResultText names[] = {kTextRunPoint, kTextFinishBonus, kTextRecordBonus};
  for (int32_t i = 0; i < 3; ++i) {
    l.label(names[i], kLabelX, row(7.6f + static_cast<float>(i)));
    l.text(17 + i, kPointX, row(7.6f + static_cast<float>(i)));
  }
  // The driver's points, right-aligned near their name (the longest figure, "999,999,999", still
  // clear of it): the screen puts digits ahead of the figure out of sight, which still take
  // their width; right-aligned, they lie left of the figure rather than push it away from its
  // name, past the panel's edge.
  l.label(kTextDriverPoints, kLabelX, row(10.9f));
  l.text(21, kLabelX + 510.0f, row(10.7f), -1, 32, kLabelToRight);
  ScreenBranch b = l.branch(0);
  b.sortGroup = kScreenTextSortGroup;
  return ScreenTrunk{{b}};
}

// The rank-in banner, opened once the rival has left with his balloons, in their place in the
// window's lower left: "rank in" and the time above the two ranks, each named (the nationwide
// one only in the banner of both ranks, types 0 and 2: lists 0, 2, 9 and 11).
ScreenTrunk resultRankInTrunk() {
  Layout l;
  // The banner stands a dialog's groups above the result (its branch in the box's group, see
  // the result's table): its texts in the dialog's text group, over its box.
  l.textSortGroup = kDialogTextSortGroup;
  l.selector(0, {0, 1, 2, 9, 10, 11}, kRankInBanner.x1 - kRankInBanner.x0, kRankInBanner.y1 - kRankInBanner.y0, 4);
  const float left = kRankInBanner.x0 + 24.0f, top = kRankInBanner.y1 - 18.0f;
  // The ranks' row under the time's.
  constexpr float kRankRowDrop = 60.0f;
  l.leaves.back().x = (kRankInBanner.x0 + kRankInBanner.x1) / 2.0f;
  l.leaves.back().y = (kRankInBanner.y0 + kRankInBanner.y1) / 2.0f;
  l.label(kTextRankIn, left, top - 4.0f);
  l.text(0, left + 200.0f, top, -1, 32);
  // The nationwide rank's name switches with the banner's type (the selector's lists).
  {
    FitTextParam p;
    p.staticText = kTextOnlineRank;
    p.width = 24;
    p.sortGroup = l.textSortGroup;
    ScreenLeaf name;
    name.leafControlId = 0;
    name.kind = kTextLeaf;
    name.textSlot = kResultTextSlot;
    name.quadDrawn = false;
    name.x = left;
    name.y = top - kRankRowDrop;
    for (int32_t list : {0, 1, 2, 9, 10, 11}) {
      const bool both = list == 0 || list == 2 || list == 9 || list == 11;
      name.lists.push_back(both ? screenList(list, {vostMom(2062, fitDraw2Block(p))}) : screenList(list, {}));
    }
    l.leaves.push_back(std::move(name));
  }
  l.text(1, left + 80.0f, top - kRankRowDrop);
  l.label(kTextStoreRank, left + 300.0f, top - kRankRowDrop);
  l.text(2, left + 380.0f, top - kRankRowDrop);
  return ScreenTrunk{{l.branch(0)}};
}

namespace {

constexpr char kDemoteName[] = "Zcla410_class_demote_n_R8";
// A caption's own leaf (captionLeaf), clear of the selectors' and the keyed leaves' ids.
constexpr int32_t kCaptionLeaf = 190;

ScreenTable winCounter() {
  Layout l;
  for (int32_t key = 0; key < 10; ++key) l.uv(key, -120.0f + 26.0f * static_cast<float>(key), 0.0f, 11);
  // What the digits count, right of them.
  l.leaves.push_back(captionLeaf(kCaptionLeaf, "WINS", 150.0f, 0.0f, 28, kScreenTextSortGroup, kCaptionLeft));
  return {"JP", "RSL_V_010_result_n_R8", {ScreenTrunk{{l.branch(0)}}}};
}

ScreenTable notice() {
  Layout l;
  l.selector(0, {0, 9}, 420.0f, 64.0f, 5);
  // The button's mark at the panel's left end, the line after it.
  l.selector(1, {0, 1}, 48.0f, 48.0f, 6);
  l.leaves.back().x = -170.0f;
  l.text(0, -130.0f, 0.0f, 5, 20);
  l.leaves.back().textSlot = kResultTextSlot;
  ScreenTable t{"JP", "RSL000_sss_notice_m_R8", {ScreenTrunk{{l.branch(0)}}}};
  t.extraPack = {ownTexts("photo_notice_text", {{5, "ビューチェンジで写真撮影"}})};
  return t;
}

ScreenTable screenshot() {
  Layout l;
  l.selector(0, {0, 1, 2, 3, 4, 9, 10}, 1200.0f, 700.0f, 7);
  for (int32_t key = 1; key <= 4; ++key) l.picture(key, -450.0f + 300.0f * static_cast<float>(key - 1), -250.0f, 256.0f, 144.0f);
  l.picture(9, 0.0f, 80.0f, 640.0f, 360.0f);
  l.text(10, -300.0f, 300.0f, 6);
  l.leaves.back().textSlot = kResultTextSlot;
  ScreenTable t{"JP", "Gsss_screenshot_m_R8", {ScreenTrunk{{l.branch(0)}}}};
  t.extraPack = {ownTexts("photo_choice_text", {{6, "写真を選んでください（縦）"}, {7, "写真を選んでください（横）"}})};
  return t;
}

// The class panel of the gauge screen and of the class-change screen.
// The panel's name over it and the pride points named left of their figure.
void classPanel(Layout& l, const char* name) {
  l.leaves.push_back(captionOver(l.leaves[0], name, 0.0f, 124.0f, 32));
  l.leaves.push_back(captionOver(l.leaves[0], "PRIDE POINTS", 52.0f, -24.0f, 20, kScreenTextSortGroup, kCaptionRight));
  l.scale(0, -300.0f, 0.0f);
  l.layers(1, 1, 5, -240.0f, 60.0f);
  l.layers(2, 1, 5, -240.0f, 0.0f);
  l.layers(3, 2, 25, -120.0f, 60.0f);
  l.layers(4, 3, 25, -120.0f, 0.0f);
  l.patternList(5, 60.0f, 60.0f);
  l.counter(6, 60.0f, 0.0f, 5);
  l.picture(7, 240.0f, 40.0f, 96.0f, 96.0f);
  l.text(8, 120.0f, -80.0f);
  l.text(9, 120.0f, -120.0f);
}

ScreenTable gauge() {
  Layout l;
  l.selector(0, {0, 1, 2, 9, 10}, 800.0f, 320.0f, 8);
  classPanel(l, "DRIVER CLASS");
  return {"JP", "Zcla100_class_gauge_n_R8", {ScreenTrunk{{l.branch(0)}}}};
}

ScreenTable messageNotice(const char* name) {
  Layout l;
  l.selector(0, {0, 9}, 900.0f, 96.0f, 9);
  l.text(0, -420.0f, 0.0f);
  return {"JP", name, {ScreenTrunk{{l.branch(0)}}}};
}

ScreenTable remainSuccess() {
  Layout first;
  first.selector(0, {0, 9}, 900.0f, 96.0f, 9);
  Layout second;
  second.selector(0, {1, 9}, 900.0f, 64.0f, 10);
  second.text(0, -420.0f, -80.0f);
  return {"JP", "Zcla500_class_remain_success_n_R8", {ScreenTrunk{{first.branch(0), second.branch(1)}}}};
}

ScreenTable classChange() {
  Layout panel;
  panel.selector(0, {0, 1, 2, 3, 9}, 800.0f, 320.0f, 8);
  classPanel(panel, "CLASS CHANGE");
  // Trunk 1: the frame (branch 0) and one lamp per class level, lamp n on branch 17 - n.
  std::vector<ScreenBranch> lamps;
  Layout frame;
  frame.selector(0, {0, 9}, 880.0f, 72.0f, 11);
  lamps.push_back(frame.branch(0));
  for (int32_t id = 1; id <= 16; ++id) {
    Layout lamp;
    ScreenLeaf l;
    l.leafControlId = 1;
    l.x = 390.0f - 52.0f * static_cast<float>(id - 1);
    l.pattern = 12 + (id % 2);
    // Each list marks itself with a visibility module keyed lampListKey(id, list).
    for (int32_t list : {0, 1, 2, 3, 9, 10}) {
      const std::vector<Mom> mark = {vostMom(2053, drawParamBlock({list == 1 || list == 3 || list == 10 ? 1 : 0, 0}),
                                             lampListKey(id, list))};
      l.lists.push_back(list == 0 || list == 1 || list == 3 ? fadeInList(mark) : fadeOutList(mark));
      l.lists.back().momListId = list;
    }
    showPanelCells(l, l.pattern);
    lamp.leaves.push_back(std::move(l));
    lamps.push_back(lamp.branch(id));
  }
  return {"JP", "Zcla400_class_change_n_R8", {ScreenTrunk{{panel.branch(0)}}, ScreenTrunk{std::move(lamps)}}};
}

ScreenTable promote(const std::string& letter) {
  Layout l;
  l.selector(0, {0, 9}, 900.0f, 240.0f, 14);
  l.leaves.push_back(captionOver(l.leaves[0], "PROMOTED TO " + letter, 0.0f, 90.0f, 40));
  if (letter == "SS") {
    l.text(0, -300.0f, -60.0f, -1, 32);
  } else {
    l.layers(0, 1, 3, -60.0f, 40.0f);
    l.layers(1, 1, 3, 0.0f, 40.0f);
    l.text(2, -300.0f, -60.0f, -1, 32);
  }
  return {"JP", "Zcla410_class_promote_" + letter + "_n_R8", {ScreenTrunk{{l.branch(0)}}}};
}

ScreenTable demote() {
  Layout l;
  l.selector(0, {0, 9}, 900.0f, 240.0f, 15);
  l.leaves.push_back(captionOver(l.leaves[0], "DEMOTED", 0.0f, 104.0f, 24));
  // The old and the new class title, each twice (the shadow behind it).
  for (int32_t slot = 0; slot < kTitleSlots; ++slot) {
    ScreenLeaf title;
    title.leafControlId = l.nextId++;
    title.x = (slot % 2 == 0 ? -200.0f : 200.0f) + (slot < 2 ? 0.0f : 4.0f);
    title.y = 40.0f - (slot < 2 ? 0.0f : 4.0f);
    title.width = 256.0f;
    title.height = 96.0f;
    title.slot = kScreenSlotText + 1 + slot;
    title.lists = {screenList(0, {})};
    l.leaves.push_back(std::move(title));
  }
  l.uv(3, -200.0f, -20.0f, 4);
  l.uv(4, 200.0f, -20.0f, 4);
  l.text(0, -300.0f, -80.0f, -1, 32);
  return {"JP", kDemoteName, {ScreenTrunk{{l.branch(0)}}}};
}

}  // namespace

std::vector<VlrsEntry> resultOwnSlots(const std::string& name) {
  std::vector<VlrsEntry> slots;
  if (name != kDemoteName) return slots;
  // The class titles' places until the screen puts the loaded titles in.
  static constexpr uint32_t kTitleColours[kTitleSlots] = {0xFF806040u, 0xFF406080u, 0xFF302010u, 0xFF102030u};
  for (int32_t slot = 0; slot < kTitleSlots; ++slot) {
    const std::string db = "class_title_slot" + std::to_string(slot);
    _sSerial::_sSceneDatabase* title = makeVelmSolid(db.c_str(), kTitleColours[slot]);
    slots.push_back({mkscenedb::databaseFile(title, "zfo"), slot});
    title->unlink();
  }
  return slots;
}

Bytes resultPack(const std::vector<VlrsEntry>& own) {
  VlrsWriter writer = screenPackWriter();
  for (VlrsEntry& e : writer.entries) e.virtualId += kOwnSlotIdShift;
  for (const VlrsEntry& e : own) writer.entries.push_back(e);
  return writer.write().bytes;
}

bool writeResultPictures(const std::string& dataDir) {
  const std::filesystem::path root = std::filesystem::path(dataDir) / "VELOSTRA" / "Resource";
  std::error_code ec;
  std::filesystem::create_directories(root / "T050", ec);
  std::filesystem::create_directories(root / "Z410", ec);
  bool ok = true;
  // A light balloon with a dark rim.
  _sSerial::_sSceneDatabase* balloon = velmTextureDatabase("Mode_TA_result_ballon_m", 859, 99, [](uint32_t x, uint32_t y) {
    const bool rim = x < 3 || y < 3 || x >= 856 || y >= 96;
    return rim ? 0xFF303030u : 0xF0F4F0E8u;
  });
  ok = writeDataFile(root / "T050" / "Mode_TA_result_ballon_m.zfo", mkscenedb::databaseFile(balloon, "zfo")) && ok;
  balloon->unlink();
  // One title per letter in its colour, a band across the middle.
  const std::pair<char, uint32_t> titles[] = {
      {'D', 0xFF2E7D32u}, {'C', 0xFF1565C0u}, {'B', 0xFF6A1B9Au}, {'A', 0xFFC62828u}, {'s', 0xFFF9A825u}};
  for (const auto& [letter, colour] : titles) {
    const std::string name = std::string("Zcla120_class_title_") + letter + "_n_R8";
    _sSerial::_sSceneDatabase* title = velmTextureDatabase(name.c_str(), 256, 96, [colour = colour](uint32_t, uint32_t y) {
      return y >= 32 && y < 64 ? 0xFFFFFFFFu : colour;
    });
    ok = writeDataFile(root / "Z410" / (name + ".zfo"), mkscenedb::databaseFile(title, "zfo")) && ok;
    title->unlink();
  }
  return ok;
}

std::vector<ScreenTable> resultScreenTables() {
  std::vector<ScreenTable> t;
  t.push_back(winCounter());
  t.push_back(notice());
  t.push_back(screenshot());
  t.push_back(gauge());
  t.push_back(messageNotice("Zcla300_class_prePromote_n_R8"));
  t.push_back(messageNotice("Zcla300_class_preDemote_n_R8"));
  t.push_back(messageNotice("Zcla500_class_remain_fail_n_R8"));
  t.push_back(remainSuccess());
  t.push_back(classChange());
  for (const char* letter : {"D", "C", "B", "A", "S", "SS"}) t.push_back(promote(letter));
  t.push_back(demote());
  // Each leaf with modules stands where it is authored (its modules draw about its origin).
  for (ScreenTable& table : t) placeLeaves(table);
  return t;
}

}  // namespace mkvelostra
