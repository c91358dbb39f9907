#include "tools/mkvelostra/RaceScreens.h"

#include <filesystem>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/camera/CourseCodeNames.h"
#include "game/race_screens/VostStart.h"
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
constexpr uint32_t kUVSetId = 2027;
constexpr int32_t kPanelCells = 25;

// A quad of the panel sheet shows the cell of its pattern, a switched leaf's list k the next k.
void showCell(ScreenLeaf& l) {
  if (l.slot != kScreenSlotPanel) return;
  for (size_t k = 0; k < l.lists.size(); ++k) {
    const int32_t cell = l.pattern + static_cast<int32_t>(k);
    if (cell >= 0 && cell < kPanelCells) l.lists[k].moms.insert(l.lists[k].moms.begin(), panelCell(cell));
  }
}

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

Mom counter2(int32_t key, uint32_t digits, int32_t value = 0) {
  CounterDraw2Param c;
  c.cellWidth = c.cellHeight = 24.0f;
  c.sign = 1;
  c.plusCell = kVelmPlusCell;
  c.minusCell = kVelmMinusCell;
  c.specialCell = kVelmSpecialCell;
  c.anchor = 4;
  c.zeroMode = 1;
  c.value = value;
  c.digits = std::vector<CounterDigit>(digits);
  return vostMom(2067, counterDraw2Block(c), key);
}

Mom counter1(int32_t key, uint32_t digits) {
  CounterDrawParam c;
  c.cellWidth = c.cellHeight = 24.0f;
  c.anchor = 4;
  c.zeroMode = 1;
  c.digits = std::vector<CounterDigit>(digits);
  return vostMom(2025, counterDrawBlock(c), key);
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

Mom textArray2(int32_t key, uint32_t lines) {
  FitArrayParam a;
  a.shared.width = 20;
  a.yStep = -24;
  for (uint32_t i = 0; i < lines; ++i) a.lines.push_back(FitLine{});
  return vostMom(2071, fitArrayText2Block(a), key);
}

Mom primitive2(int32_t key) {
  PrimitiveDrawParam p;
  p.width = 40.0f;
  p.height = 40.0f;
  return vostMom(2061, primitiveDraw2Block(p), key);
}

Mom layer2(int32_t key) {
  LayerDrawParam p;
  p.cellMode = 0;
  LayerUV uv;
  uv.width = 24.0f;
  uv.height = 24.0f;
  p.uvs = {uv};
  p.motions = {LayerMotion{}};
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

// The left block's trunk: branch 0 the running values, branches 1 to 5 the split slots
// (split counters, or in the event network battle the score panels).
ScreenTrunk leftTrunk(bool scores, bool streak16) {
  ScreenBranch main{0, {}};
  main.leaves.push_back(leafAt(kDecorId + 50, kLeftX + 40.0f, kTopY, {}, 20, 200.0f, 90.0f));
  std::vector<Mom> values = {counter2(1, 6), list2(2, 3), counter2(0, 2), list2(7, 1)};
  values.push_back(counter2(streak16 ? 16 : 8, 4));
  column(main, kLeftX, kTopY + 20.0f, values);
  ScreenTrunk t{{main}};
  for (int32_t slot = 1; slot <= 5; ++slot) {
    ScreenBranch b{slot, {}};
    const float y = kTopY - 130.0f - 34.0f * static_cast<float>(slot - 1);
    if (slot <= 4) {
      if (scores) {
        ScreenLeaf panel = switchedLeaf(0, kLeftX + 80.0f, y, 2, 21);
        panel.lists[1].moms = {textArray2(4 + 2 * (slot - 1), 2)};
        b.leaves.push_back(panel);
      } else {
        b.leaves.push_back(leafAt(kDecorId, kLeftX + 60.0f, y, {counter2(2 + slot, 6)}, 21, 160.0f, 30.0f));
      }
    }
    t.branches.push_back(b);
  }
  return t;
}

// The right block's trunk: leaf 0 the ahead (list 1) and behind (list 2, 3) animation, the
// modules of the mode in a column.
ScreenTrunk rightTrunk(std::vector<Mom> moms) {
  ScreenBranch main{0, {}};
  main.leaves.push_back(switchedLeaf(0, kRightX - 40.0f, kTopY, 4, 23));
  column(main, kRightX, kTopY + 20.0f, moms);
  return ScreenTrunk{{main}};
}

ScreenTable infoBlock() {
  ScreenTable t{"JP", "RAC000_info_LR_block_m_R8", {}};
  t.trunks.push_back(leftTrunk(false, false));  // 0 battles, rival challenge
  t.trunks.push_back(leftTrunk(false, false));  // 1 time attack
  t.trunks.push_back(leftTrunk(false, false));  // 2 story
  t.trunks.push_back(rightTrunk({counter2(0, 5), list2(1), text2(2), text2(3), uvSet(4, 1), primitive2(5), list2(6),
                                 text2(7), text2(8)}));  // 3 story, camera test
  t.trunks.push_back(rightTrunk({counter2(0, 5), uvSet(1, 1), primitive2(2), list2(3), text2(4), text2(5), uvSet(6, 1),
                                 primitive2(7), list2(8), text2(9), text2(10)}));  // 4 battles
  t.trunks.push_back(rightTrunk({layer2(0), counter2(1, 6), counter2(2, 6), layer2(3), layer2(4), counter2(5, 6),
                                 counter2(6, 6), text2(7), text2(8)}));  // 5 time attack
  t.trunks.push_back(rightTrunk({layer2(0), counter2(1, 6), counter2(2, 6), counter2(3, 6), layer2(4), layer2(5),
                                 layer2(6), counter2(7, 6), counter2(8, 6), counter2(9, 6), text2(10),
                                 text2(11)}));  // 6 time-attack event
  t.trunks.push_back(rightTrunk({counter2(0, 5), list2(1), text2(2), text2(3), uvSet(4, 1), primitive2(5), list2(6),
                                 text2(7), text2(8)}));  // 7 rival challenge
  t.trunks.push_back(leftTrunk(true, true));  // 8 event network battle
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

ScreenTable meter() {
  ScreenTable t{"JP", "RAC000_meter_l", {}};
  for (int32_t k = 0; k < 16; ++k) {
    ScreenBranch b{0, {}};
    // The dial, with the needle value's counter on it, the speed, gear and indicator counters.
    b.leaves.push_back(leafAt(kDecorId, 520.0f, -270.0f, {counter1(0, 4)}, k < 8 ? 18 : 19, 200.0f, 200.0f));
    b.leaves.push_back(leafAt(kDecorId + 1, 520.0f, -320.0f, {counter1(1, 3)}, 20, 96.0f, 30.0f));
    b.leaves.push_back(leafAt(kDecorId + 2, 600.0f, -200.0f, {counter1(2, 1)}, 21, 30.0f, 30.0f));
    b.leaves.push_back(leafAt(kDecorId + 3, 440.0f, -200.0f, {counter1(4, 1)}, 22, 30.0f, 30.0f));
    t.trunks.push_back(ScreenTrunk{{b}});
  }
  return t;
}

ScreenTable finishMessage() {
  ScreenTable t{"JP", "RAC040_finish_msg_m_R8", {}};
  ScreenBranch finish{0, {}};
  finish.leaves.push_back(switchedLeaf(0, 0.0f, 60.0f, 2, 14));
  finish.leaves[0].width = 400.0f;
  finish.leaves[0].height = 100.0f;
  finish.leaves.push_back(leafAt(kDecorId, -100.0f, -20.0f, {textArray2(2, 1)}, 15, 24.0f, 24.0f));
  finish.leaves.push_back(leafAt(kDecorId + 1, -100.0f, -60.0f, {textArray2(3, 1)}, 15, 24.0f, 24.0f));
  t.trunks.push_back(ScreenTrunk{{finish}});
  t.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {leafAt(kDecorId, 0.0f, 60.0f, {}, 16, 400.0f, 100.0f)}}}});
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

ScreenTable startScreen(const std::string& name, const std::vector<int32_t>& captionKeys,
                        const std::vector<int32_t>& detailKeys, int32_t portraitKey, int32_t stickerKey,
                        int32_t battleKind = -1) {
  ScreenTable t{"JP", name, {}};
  ScreenBranch main{0, {}};
  int32_t n = 0;
  for (int32_t key : captionKeys) {
    if (key < 0) continue;
    main.leaves.push_back(leafAt(kDecorId + n, -300.0f + 60.0f * static_cast<float>(n % 4), 200.0f - 60.0f * static_cast<float>(n / 4),
                                 {uvSet(key, 9)}, 0, 48.0f, 48.0f));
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
  if (stickerKey >= 0) moms.push_back(list2(stickerKey));
  column(detail, 200.0f, 150.0f, moms);
  t.trunks.push_back(ScreenTrunk{{detail}});
  TranslateNormal2Param anchor;
  ScreenLeaf caption = leafAt(kDecorId, 0.0f, -100.0f, {vostMom(2078, translateNormal2Block(anchor), 0)}, 13, 300.0f, 40.0f);
  t.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {caption}}}});
  return t;
}

void startScreens(std::vector<ScreenTable>& out) {
  const char* const names[7] = {"RAC_K_010_pre_n_R8", "RAC_T_010_pre_n_R8", "RAC_V_010_pre_n_R8", "RAC_Z_010_pre_n_R8",
                                "RAC_R_010_pre_n_R8", "RAC_ET_010_n_R8",    "RAC_EZ_010_n_R8"};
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
    out.push_back(startScreen(names[k], k == 1 || k == 5 ? capT : capK, detail[static_cast<size_t>(k)],
                              story ? (k == 0 ? 9 : 13) : -1, story ? (k == 0 ? 10 : 14) : -1, battleKind ? k : -1));
  }
}

}  // namespace

std::vector<ScreenTable> raceScreenTables() {
  std::vector<ScreenTable> t;
  t.push_back(infoBlock());
  {
    ScreenTable entry{"JP", "RAC020_event_entry_m_R8", {}};
    ScreenLeaf mark = switchedLeaf(0, kLeftX + 40.0f, kTopY - 70.0f, 5, 5);
    entry.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {mark}}}});
    t.push_back(entry);
  }
  t.push_back(meter());
  t.push_back(plain("RAC000_mirror_frame_m", 0.0f, 320.0f, 420.0f, 110.0f, 24));
  t.push_back(plain("RAC030_notice_wrongway_m_R8", 0.0f, 120.0f, 360.0f, 80.0f, 11));
  t.push_back(finishMessage());
  t.push_back(plain("RAC040_finish_msg_win_n_R8", 0.0f, 60.0f, 480.0f, 120.0f, 7));
  t.push_back(plain("RAC040_finish_msg_lose_n_R8", 0.0f, 60.0f, 480.0f, 120.0f, 8));
  t.push_back(navimapFrame());
  startScreens(t);
  // The race core's own notices: the start countdown, the time extension, the section score.
  {
    ScreenTable start{"JP", "RAC020_start_n_R8", {}};
    ScreenLeaf count = switchedLeaf(0, 0.0f, 0.0f, 1, 3);
    start.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {count}}}});
    t.push_back(start);
  }
  t.push_back(plain("RAC030_notice_time_extended_m_R8", 0.0f, 180.0f, 360.0f, 60.0f, 9));
  {
    ScreenTable score{"JP", "RAC_EZ_030_section_socre_m_R8", {}};
    ScreenLeaf panel = switchedLeaf(0, 0.0f, 150.0f, 1, 10);
    panel.lists[0].moms = {textArray2(1, 2)};
    score.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {panel}}}});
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
  t.push_back(plain("A210_replay_logo_m_R8", 560.0f, -320.0f, 200.0f, 80.0f, 4));
  t.push_back(plain("A030_replay_A050_live_l", 560.0f, -320.0f, 200.0f, 80.0f, 6));
  {
    ScreenTable status{"JP", "A210_replay_status_n_R8A", {}};
    ScreenBranch b{0, {}};
    for (int32_t side = 1; side <= 2; ++side) {
      ScreenLeaf l = switchedLeaf(side, -500.0f + 400.0f * static_cast<float>(side - 1), -250.0f, 3, 20);
      b.leaves.push_back(l);
    }
    column(b, -500.0f, -200.0f, {textArray2(0, 5), primitive2(1), text2(4), counter2(5, 2)});
    column(b, -100.0f, -200.0f, {textArray2(6, 5), primitive2(7), text2(10)});
    status.trunks.push_back(ScreenTrunk{{b}});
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
    ready.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {switchedLeaf(0, 0.0f, 120.0f, 2, 12)}}}});
    t.push_back(ready);
  }
  t.push_back(plain("RAC008_battle_ready_BG_gray_m_R8", 0.0f, 120.0f, 1360.0f, 160.0f, 24));
  t.push_back(plain("RAC008_battle_ready_BG_anime_gray_m_R8", 0.0f, 120.0f, 1360.0f, 160.0f, 24));
  t.push_back(plain("RAC000_networkError_l", 560.0f, 300.0f, 96.0f, 96.0f, 11));
  for (const char* name : {"Z030_promote_n_R8", "Z030_demote_n_R8"}) {
    ScreenTable notice{"JP", name, {}};
    notice.trunks.push_back(ScreenTrunk{{ScreenBranch{0, {leafAt(kDecorId, 0.0f, 0.0f, {textArray2(0, 1)}, 24, 900.0f, 60.0f)}}}});
    t.push_back(notice);
  }
  for (ScreenTable& table : t) {
    for (ScreenTrunk& trunk : table.trunks) {
      for (ScreenBranch& branch : trunk.branches) {
        for (ScreenLeaf& leaf : branch.leaves) {
          showCell(leaf);
          placeAtCentre(leaf);
        }
      }
    }
  }
  return t;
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
