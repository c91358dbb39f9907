// The entry and selection screens' layouts. Each trunk holds one branch (id 0) whose first leaf
// (leaf control 0) carries the screen's module lists (a fade in for the open list, a fade out
// for the close list, a short fade for the others); the keyed modules sit on leaves of their
// own (leaf controls from 1), so a list switch leaves them running.
#include "tools/mkvelostra/VostEntryScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/camera/CourseCodeNames.h"
#include "game/playerdata/DriverClass.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostModePictures.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostRivalTables.h"
#include "game/screens2d/VostTuneShopPanels.h"
#include "game/sequence/VostProgressBar.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/mkscenedb/CreditSheet.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/CarSelectScreens.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/LeafPlace.h"
#include "text/CodeUtils.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

using namespace velkwriter;

int32_t screenListMarker(int32_t branch, int32_t first, int32_t second) { return 1000 + 1000 * branch + 100 * first + second; }

namespace {

constexpr uint32_t kListDraw2 = 2066;
constexpr uint32_t kLayerDraw2 = 2063;
constexpr uint32_t kFiTDraw2 = 2062;
constexpr uint32_t kFiTArrayText2 = 2071;
constexpr uint32_t kPrimitiveDraw2 = 2061;
constexpr uint32_t kTransMatrixSoft = 2038;
constexpr uint32_t kTranslateSoft = 2037;
constexpr uint32_t kUVSet = 2027;
constexpr uint32_t kCounterDraw2 = 2067;
constexpr uint32_t kScaleNormal2 = 2077;

// The control keys the card eject screen addresses.
struct cVostCardEjectKeys {
  static constexpr int32_t kUV = 0;
  static constexpr int32_t kCounter = 1;
};

// The controller leaf: list 0 fades in, the close list out, every other list a short fade.
ScreenLeaf controller(std::initializer_list<int32_t> lists, int32_t closeList = 9, int32_t branch = 0,
                      int32_t leafControl = 0) {
  ScreenLeaf leaf;
  leaf.leafControlId = leafControl;
  leaf.width = 8.0f;
  leaf.height = 8.0f;
  leaf.x = -660.0f;
  leaf.y = 370.0f;
  // It only carries the lists' fades and markers: its quad would show a speck of the panel
  // sheet in the window's corner.
  leaf.quadDrawn = false;
  for (int32_t id : lists) {
    const int32_t key = screenListMarker(branch, leafControl, id);
    if (id == 0) {
      leaf.lists.push_back(screenList(id, {vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false), key)}));
    } else if (id == closeList) {
      leaf.lists.push_back(screenList(id, {vostMom(kFadeSoftId, fadeSoftBlock(1, 10.0f, 10.0f, false), key)}));
    } else {
      leaf.lists.push_back(screenList(id, {vostMom(kFadeSoftId, fadeSoftBlock(0, 4.0f, 4.0f, true), key)}));
    }
  }
  return leaf;
}

// A panel of the cell sheet at (x, y) carrying the module under its key.
ScreenLeaf panel(int32_t leafControl, float x, float y, float w, float h, int32_t cell, Mom mom) {
  ScreenLeaf leaf;
  leaf.leafControlId = leafControl;
  leaf.x = x;
  leaf.y = y;
  leaf.width = w;
  leaf.height = h;
  leaf.pattern = cell;
  leaf.lists = {screenList(0, {std::move(mom)})};
  return leaf;
}

Block patterns(int32_t entries) {
  ListDrawParam p;
  // Patterns are the cells of the panel sheet.
  p.cellWidth = 48.0f;
  p.cellHeight = 48.0f;
  p.entries.resize(static_cast<size_t>(entries));
  return listDraw2Block(p);
}

// A turning cell of the roulette (and the name entry's page picture): its pattern list shows one
// cell of the panel sheet, centred and scaled over the w x h box. The list draws about the leaf origin, so the leaf is placed by
// the location module. The list's pen starts one unscaled cell down, so a cell scaled to height
// H sits H - 48 above the origin: the origin goes that much lower. The leaf's own quad would
// show the whole sheet over or under the cell (they share a sort group), so it has no area.
ScreenLeaf turningCell(int32_t leafControl, float x, float y, float w, float h, int32_t key) {
  constexpr float kCell = 48.0f;
  constexpr int32_t kCentred = 4;
  ListDrawParam p;
  p.cellWidth = kCell;
  p.cellHeight = kCell;
  p.anchor = kCentred;
  ListEntry e;
  e.scaleW = w / kCell;
  e.scaleH = h / kCell;
  p.entries = {e};
  const float lift = h - kCell;
  ScreenLeaf leaf = panel(leafControl, 0.0f, 0.0f, 0.0f, 0.0f, 0, vostMom(kListDraw2, listDraw2Block(p), key));
  leaf.lists[0].moms.insert(leaf.lists[0].moms.begin(), placedAt(x, y - lift));
  return leaf;
}

// Texts stand centred on their panel (alignment code 3 x column + row: column 1 the middle).
constexpr int32_t kAlignCentred = 3;
// Row 1 puts the text's middle, not its top, on the origin: a line of a panel's own stands in
// the middle of the panel rather than hanging from it over its lower edge.
constexpr int32_t kAlignMiddle = 4;

Block text(int32_t staticText = -1) {
  FitTextParam p;
  p.staticText = staticText;
  p.align = kAlignMiddle;
  return fitDraw2Block(p);
}


Block grid(int32_t columns, int32_t rows, int32_t pitchX, int32_t pitchY) {
  TransMatrixSoftParam p;
  p.columns = columns;
  p.rows = rows;
  p.columnPitch = pitchX;
  p.rowPitch = pitchY;
  p.duration = 4.0f;
  return transMatrixSoftBlock(p);
}

Block picture() {
  PrimitiveDrawParam p;
  p.width = 128.0f;
  p.height = 128.0f;
  return primitiveDraw2Block(p);
}

ScreenTrunk trunkOf(std::vector<ScreenLeaf> leaves) { return ScreenTrunk{{ScreenBranch{0, std::move(leaves)}}}; }

// A picture of one texture, width x height, numbered n on a colour of its own (32-texel tiles).
_sSerial::_sSceneDatabase* numberedPicture(const std::string& name, uint32_t n, uint32_t width, uint32_t height) {
  constexpr uint32_t kTile = 32;
  return velmTextureDatabase(name.c_str(), width, height, [n](uint32_t x, uint32_t y) {
    return velmDigitTexel(n % 100, x % kTile, y % kTile, kTile, 2) ? 0xFFFFFFFFu : velmCellColour(n % 25);
  });
}

// The mode screen's event picture of a background index: a chequered flag's bands along the top
// and the bottom over the index's own colour, and in the middle the word "EVENT" in dark dots on
// a light plate, so that the picture says what it stands for. The tree has no event artwork; a
// banner of the background's colour reads as a picture where a numbered stand-in would read as
// a fault. Its squares are an eighth of the height and its dots a fortieth, so a small stand-in
// and the full picture look alike.
constexpr const char* kEventBannerWord = "EVENT";
_sSerial::_sSceneDatabase* eventBanner(const std::string& name, uint32_t background, uint32_t width, uint32_t height) {
  const uint32_t square = std::max<uint32_t>(height / 8, 1);
  const uint32_t colour = velmCellColour(background % 25);
  const int32_t dot = static_cast<int32_t>(std::max<uint32_t>(height / 40, 1));
  const std::string word = kEventBannerWord;
  const int32_t wordW = static_cast<int32_t>(word.size()) * 6 * dot - dot;
  const int32_t left = (static_cast<int32_t>(width) - wordW) / 2;
  const int32_t top = (static_cast<int32_t>(height) - 7 * dot) / 2;
  return velmTextureDatabase(name.c_str(), width, height, [=](uint32_t x, uint32_t y) {
    const bool band = y < 2 * square || y >= height - 2 * square;
    if (band) return ((x / square + y / square) % 2) == 0 ? 0xFF101010u : 0xFFB0B0B0u;
    // The plate: the word's box and a margin of two dots round it.
    const int32_t cx = static_cast<int32_t>(x) - left;
    const int32_t cy = static_cast<int32_t>(y) - top;
    if (cx < -2 * dot || cy < -2 * dot || cx >= wordW + 2 * dot || cy >= 9 * dot) return colour;
    if (cx < 0 || cy < 0 || cx >= wordW || cy >= 7 * dot) return 0xFFB0B0B0u;
    const int32_t advance = 6 * dot;
    const bool ink = mkscenedb::dotFontInk(word[static_cast<size_t>(cx / advance)], cx % advance / dot, cy / dot);
    return ink ? 0xFF101010u : 0xFFB0B0B0u;
  });
}

// A cell of a word sheet in the leaf's slot, its pattern set under the key: drawn centred on
// (x, y), scale times its texel size. As for a turning cell, the pen starts one unscaled cell
// down and the leaf has no area of its own (its quad would show the whole sheet).
ScreenLeaf sheetCell(int32_t leafControl, int32_t slot, float x, float y, float cellW, float cellH, float scale, int32_t key) {
  constexpr int32_t kCentred = 4;
  ListDrawParam p;
  p.cellWidth = cellW;
  p.cellHeight = cellH;
  p.anchor = kCentred;
  ListEntry e;
  e.scaleW = scale;
  e.scaleH = scale;
  p.entries = {e};
  const float lift = cellH * scale - cellH;
  ScreenLeaf leaf = panel(leafControl, 0.0f, 0.0f, 0.0f, 0.0f, 0, vostMom(kListDraw2, listDraw2Block(p), key));
  leaf.slot = slot;
  leaf.quadDrawn = false;
  leaf.lists[0].moms.insert(leaf.lists[0].moms.begin(), placedAt(x, y - lift));
  return leaf;
}

// The slots of pictures a screen puts in by virtual id (the sequence's or the screen's loaded
// pictures), each holding a numbered stand-in until then; they follow the shared slots.
constexpr int32_t kFirstOwnSlot = 4;
std::vector<VlrsEntry> pictureSlots(const char* name, std::initializer_list<int32_t> virtualIds) {
  std::vector<VlrsEntry> slots;
  uint32_t n = 0;
  for (int32_t id : virtualIds) {
    _sSerial::_sSceneDatabase* db = numberedPicture(std::string(name) + "_slot" + std::to_string(n), n, 32, 32);
    slots.push_back({mkscenedb::databaseFile(db, "zfo"), id});
    db->unlink();
    ++n;
  }
  return slots;
}

// A quad showing the picture of the slot whole.
ScreenLeaf pictureLeaf(int32_t leafControl, int32_t slot, float x, float y, float w, float h) {
  ScreenLeaf leaf;
  leaf.leafControlId = leafControl;
  leaf.slot = slot;
  leaf.x = x;
  leaf.y = y;
  leaf.width = w;
  leaf.height = h;
  return leaf;
}

// ---- The new-card input: avatar, privacy notice, name entry, home menu, home select ----

constexpr uint32_t kFontLeaf = 4;
// The home areas' text table: the 47 home areas of the prefecture table as texts 0 to 46, then
// the markers of more areas above (47) and below (48) the home menu's window.
constexpr int32_t kHomeAreas = 47;
constexpr int32_t kHomeTextVirtualId = 5;

std::string utf8OfSjis(const char* sjis) {
  unsigned short ucs[128];
  dastel::CodeUtils::convertStrSJIStoUCS2(ucs, sjis, 128);
  std::string out;
  for (const unsigned short* u = ucs; *u != 0; ++u) {
    const uint32_t c = *u;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

TextTable homeAreaTexts() {
  TextTable table;
  table.name = "home_area_text";
  for (int32_t i = 0; i < kHomeAreas; ++i) {
    table.texts.emplace_back(static_cast<uint32_t>(i), utf8OfSjis(cPrefNameDB::getPrefName(i)));
  }
  table.texts.emplace_back(47u, "\xE2\x96\xB2");  // ▲
  table.texts.emplace_back(48u, "\xE2\x96\xBC");  // ▼
  return table;
}

// A text leaf of the home areas' table.
ScreenLeaf homeAreaText(ScreenLeaf leaf) {
  leaf.kind = kFontLeaf;
  leaf.textSlot = kFirstOwnSlot;
  return leaf;
}

Block bandLines(int32_t n, float height, uint32_t glyph, int32_t align, int32_t sortGroup = 0);

// The card input's own words (texts of its second table, slot kFirstOwnSlot + 1): the avatar
// select's question, its hint and the two choices' names; the name entry's title, its hints,
// and what the end of the countdown keeps.
constexpr int32_t kCardInputTextVirtualId = 6;
constexpr int32_t kCardInputTextSlot = kFirstOwnSlot + 1;
constexpr int32_t kNamePageVirtualId = 7;
constexpr int32_t kNamePageSlot = kFirstOwnSlot + 2;
enum : int32_t {
  kAvatarAskText = 0,
  kAvatarHintText,
  kAvatarMaleText,
  kAvatarFemaleText,
  kNameTitleText,
  kNameMoveText,
  kNameEndText,
  kNameTimeUpText,
};

TextTable cardInputTexts() {
  TextTable table;
  table.name = "card_input_text";
  const char* const texts[] = {
      "キャラクターを選んでください",
      "ハンドルで選んでスタートボタンで決定",
      "男性",
      "女性",
      "ドライバー名を入力してください（全角６文字まで）",
      "ハンドルとシフトレバーで文字を選び、スタートボタンで入力",
      "ビューチェンジボタンで１文字消す　「終」を選んで入力を終える",
      "時間切れのときは入力済みの名前で決定（未入力なら「ＰＬＡＹＥＲ」）",
  };
  uint32_t n = 0;
  for (const char* t : texts) table.texts.emplace_back(n++, t);
  return table;
}

// A line of the card input's own table, centred at (x, y), white on a black outline; it stands
// in the text group on the lists given, which fade it in (9: out).
ScreenLeaf cardInputLine(int32_t entry, float x, float y, uint32_t glyph, std::initializer_list<int32_t> lists) {
  FitTextParam p;
  p.staticText = entry;
  p.align = kAlignMiddle;
  p.sortGroup = kScreenTextSortGroup;
  p.width = glyph;
  p.outline = 1;
  ScreenLeaf leaf;
  leaf.kind = kFontLeaf;
  leaf.textSlot = kCardInputTextSlot;
  leaf.x = x;
  leaf.y = y;
  leaf.width = 1000.0f;
  leaf.height = static_cast<float>(glyph) * 2.0f;
  leaf.quadDrawn = false;
  for (int32_t list : lists) {
    leaf.lists.push_back(screenList(list, {vostMom(kFadeSoftId, fadeSoftBlock(list == 9 ? 1 : 0, 10.0f, 10.0f, false)),
                                           vostMom(kFiTDraw2, fitDraw2Block(p))}));
  }
  placeAtCentre(leaf);
  return leaf;
}

// ---- The avatar select (trunk 0) ----
// The question above the two pictures (key 1, a text array of one line: the screen writes its
// authored text 0 there), the hint below them, and under each picture its name on a band that
// is lit while the cursor is on it: list 0 opens on the male choice, 1 and 2 put the cursor on
// the male and the female, 3 and 4 decide them.
constexpr float kAvatarX = 200.0f;
constexpr float kAvatarY = 20.0f;
constexpr float kAvatarSide = 256.0f;
constexpr float kAvatarNameY = kAvatarY - kAvatarSide / 2.0f - 36.0f;
constexpr float kAvatarNameW = 256.0f;
constexpr float kAvatarNameH = 48.0f;
constexpr int32_t kAvatarRestCell = 0;
constexpr int32_t kAvatarCursorCell = 19;

ScreenLeaf avatarNameBand(bool female) {
  ScreenLeaf leaf;
  leaf.x = female ? kAvatarX : -kAvatarX;
  leaf.y = kAvatarNameY;
  leaf.width = kAvatarNameW;
  leaf.height = kAvatarNameH;
  for (int32_t list = 0; list <= 4; ++list) {
    const bool onFemale = list == 2 || list == 4;
    const Mom fade = vostMom(kFadeSoftId, fadeSoftBlock(0, list == 0 ? 10.0f : 4.0f, 4.0f, list != 0));
    leaf.lists.push_back(screenList(list, {fade, panelCell(onFemale == female ? kAvatarCursorCell : kAvatarRestCell)}));
  }
  return leaf;
}

ScreenTrunk avatarTrunk() {
  FitArrayParam ask;
  ask.shared.align = kAlignMiddle;
  ask.shared.width = 30;
  ask.shared.outline = 1;
  ask.shared.sortGroup = kScreenTextSortGroup;
  ask.lines = {FitLine{}};
  ScreenLeaf question = panel(1, 0.0f, 250.0f, 700.0f, 64.0f, 0, vostMom(kFiTArrayText2, fitArrayText2Block(ask), 1));
  question.kind = kFontLeaf;
  question.textSlot = kCardInputTextSlot;
  question.quadDrawn = false;
  placeAtCentre(question);
  return trunkOf({controller({0, 1, 2, 3, 4}), std::move(question),
                  panel(2, -kAvatarX, kAvatarY, kAvatarSide, kAvatarSide, 1, vostMom(kPrimitiveDraw2, picture(), 2)),
                  panel(3, kAvatarX, kAvatarY, kAvatarSide, kAvatarSide, 4, vostMom(kPrimitiveDraw2, picture(), 3)),
                  avatarNameBand(false), avatarNameBand(true),
                  cardInputLine(kAvatarMaleText, -kAvatarX, kAvatarNameY, 28, {0, 1, 2, 3, 4}),
                  cardInputLine(kAvatarFemaleText, kAvatarX, kAvatarNameY, 28, {0, 1, 2, 3, 4}),
                  cardInputLine(kAvatarHintText, 0.0f, kAvatarNameY - 60.0f, 24, {0, 1, 2, 3, 4})});
}

// ---- The name entry (trunk 2) ----
// The title, the six character slots (keys 4 to 9) with a bar under the slot being written
// (lists 1 to 6: the slot of the shown length, at most the last), the page's name (key 1, a cell
// of the page sheet: pattern = page), the letter table on its plate (key 3: 65 lines, one a
// cell, row after row, written by the screen for its page) with the cursor box over its cell
// (key 2, 13 x 5 cells of the table's pitch), and below the table the keys' hints and what the
// end of the countdown keeps. List 9 closes.
constexpr float kNameTitleY = 280.0f;
constexpr float kNameSlotY = 212.0f;
constexpr float kNameSlotPitch = 64.0f;
constexpr float kNameSlotSide = 56.0f;
constexpr float kNameGridY = 20.0f;  // the table's middle (its third row)
constexpr float kNamePitch = 64.0f;
constexpr int32_t kNameColumns = 13;
constexpr int32_t kNameRows = 5;
constexpr uint32_t kNameLetterGlyph = 32;
constexpr int32_t kNamePlateCell = 7;
constexpr int32_t kNameCursorCell = 5;
constexpr int32_t kNameSlotCell = 6;
constexpr int32_t kNameMarkerCell = 19;
constexpr int32_t kNameLists[] = {0, 1, 2, 3, 4, 5, 6, 9};
constexpr float kNamePageCellW = 160.0f;
constexpr float kNamePageCellH = 24.0f;

float nameSlotX(int32_t slot) { return -160.0f + kNameSlotPitch * static_cast<float>(slot); }
float nameCellX(int32_t column) { return kNamePitch * static_cast<float>(column - kNameColumns / 2); }
float nameCellY(int32_t row) { return kNameGridY + kNamePitch * static_cast<float>(kNameRows / 2 - row); }

// The bar under the slot being written: list n (1 to 6) under slot n - 1, list 0 under the
// first, list 9 fading out where it stands.
ScreenLeaf nameSlotMarker() {
  ScreenLeaf leaf;
  leaf.width = kNameSlotSide;
  leaf.height = 8.0f;
  for (int32_t list : kNameLists) {
    const int32_t slot = list == 0 || list == 9 ? 0 : list - 1;
    const Mom fade = vostMom(kFadeSoftId, fadeSoftBlock(list == 9 ? 1 : 0, list == 0 ? 10.0f : 1.0f, 10.0f, list != 0 && list != 9));
    leaf.lists.push_back(screenList(list, {placedAt(nameSlotX(slot), kNameSlotY - kNameSlotSide / 2.0f - 8.0f), fade,
                                           panelCell(kNameMarkerCell)}));
  }
  return leaf;
}

ScreenLeaf nameLetterTable() {
  FitArrayParam p;
  p.shared.align = kAlignMiddle;
  p.shared.width = kNameLetterGlyph;
  p.shared.sortGroup = kScreenTextSortGroup;
  for (int32_t row = 0; row < kNameRows; ++row) {
    for (int32_t column = 0; column < kNameColumns; ++column) {
      FitLine line;
      line.x = static_cast<int32_t>(nameCellX(column));
      line.y = static_cast<int32_t>(nameCellY(row) - kNameGridY);
      p.lines.push_back(line);
    }
  }
  ScreenLeaf leaf = panel(4, 0.0f, kNameGridY, 0.0f, 0.0f, 0, vostMom(kFiTArrayText2, fitArrayText2Block(p), 3));
  leaf.quadDrawn = false;
  leaf.lists[0].moms.insert(leaf.lists[0].moms.begin(), placedAt(0.0f, kNameGridY));
  return leaf;
}

// A plain panel of one cell under what stands on it.
ScreenLeaf platePanel(int32_t leafControl, float x, float y, float w, float h, int32_t cell) {
  ScreenLeaf leaf;
  leaf.leafControlId = leafControl;
  leaf.x = x;
  leaf.y = y;
  leaf.width = w;
  leaf.height = h;
  leaf.lists = {screenList(0, {panelCell(cell)})};
  return leaf;
}

_sSerial::_sSceneDatabase* namePageSheet() {
  return velmWordSheet("name_entry_pages", static_cast<uint32_t>(kNamePageCellW), static_cast<uint32_t>(kNamePageCellH), 2,
                       {"HIRAGANA", "KATAKANA", "ABC 123"});
}

ScreenTrunk nameEntryTrunk() {
  const float plateW = kNamePitch * static_cast<float>(kNameColumns) + 16.0f;
  const float plateH = kNamePitch * static_cast<float>(kNameRows) + 16.0f;
  std::vector<ScreenLeaf> leaves = {
      controller({0, 1, 2, 3, 4, 5, 6, 9}),
      cardInputLine(kNameTitleText, 0.0f, kNameTitleY, 26, {0, 1, 2, 3, 4, 5, 6, 9}),
      sheetCell(1, kNamePageSlot, nameSlotX(5) + 200.0f, kNameSlotY, kNamePageCellW, kNamePageCellH, 1.0f, 1),
      platePanel(2, 0.0f, kNameGridY, plateW, plateH, kNamePlateCell),
      panel(3, nameCellX(0), nameCellY(0), kNamePitch, kNamePitch, kNameCursorCell,
            vostMom(kTransMatrixSoft, grid(kNameColumns, kNameRows, static_cast<int32_t>(kNamePitch), -static_cast<int32_t>(kNamePitch)), 2)),
      nameLetterTable(),
      nameSlotMarker()};
  for (int32_t slot = 0; slot < 6; ++slot) {
    leaves.push_back(panel(5 + slot, nameSlotX(slot), kNameSlotY, kNameSlotSide, kNameSlotSide, kNameSlotCell,
                           vostMom(kFiTDraw2, text(), 4 + slot)));
  }
  const float hintY = nameCellY(kNameRows - 1) - kNamePitch / 2.0f - 24.0f;
  leaves.push_back(cardInputLine(kNameMoveText, 0.0f, hintY, 22, {0, 1, 2, 3, 4, 5, 6, 9}));
  leaves.push_back(cardInputLine(kNameEndText, 0.0f, hintY - 30.0f, 22, {0, 1, 2, 3, 4, 5, 6, 9}));
  leaves.push_back(cardInputLine(kNameTimeUpText, 0.0f, hintY - 60.0f, 22, {0, 1, 2, 3, 4, 5, 6, 9}));
  return trunkOf(std::move(leaves));
}

ScreenTable cardInput() {
  ScreenTable t{"JP", "Lnew000_card_input_m_R8", {}};
  // 0: the avatar select.
  t.trunks.push_back(avatarTrunk());
  // 1: the privacy notice: key 0 its text, in narrow glyphs so that the whole sentence stands
  // on one line inside its band; list 10 closes it.
  {
    FitTextParam policy;
    policy.align = kAlignMiddle;
    policy.width = 15;
    policy.height = 22;
    t.trunks.push_back(trunkOf({controller({0, 10}, 10),
                                panel(1, 0.0f, -297.0f, 1300.0f, 50.0f, 3, vostMom(kFiTDraw2, fitDraw2Block(policy), 0))}));
  }
  // 2: the name entry.
  t.trunks.push_back(nameEntryTrunk());
  // 3: the home menu: key 1 thirteen lines of area names, one in each row the highlight (key 2)
  // moves over, the first row's middle at the highlight's place. A font leaf is not placed by
  // its rectangle: the names' leaf is held at the rows' middle.
  {
    constexpr float kHomeRowTop = 200.0f;
    constexpr float kHomePitch = 32.0f;
    constexpr int32_t kHomeRows = 13;
    constexpr uint32_t kHomeGlyph = 24;
    const float height = kHomePitch * static_cast<float>(kHomeRows);
    ScreenLeaf names = homeAreaText(panel(1, 300.0f, kHomeRowTop + kHomePitch / 2.0f - height / 2.0f, 300.0f, height, 7,
                                          vostMom(kFiTArrayText2, bandLines(kHomeRows, height, kHomeGlyph, kAlignCentred), 1)));
    placeAtCentre(names);
    t.trunks.push_back(trunkOf({controller({0, 4}), std::move(names),
                                panel(2, 300.0f, kHomeRowTop, 300.0f, kHomePitch, 8,
                                      vostMom(kTransMatrixSoft, grid(1, kHomeRows, 1, -static_cast<int32_t>(kHomePitch)), 2))}));
  }
  // 4: the home select: keys 0 and 1 the map's slides, key 2 the area picture, key 3 its name.
  {
    Block slide = Block{};
    slide.words.assign(4, 0);
    Block uv;
    uv.words.assign(8, 0);
    t.trunks.push_back(trunkOf({controller({0, 4}), panel(1, -300.0f, 0.0f, 400.0f, 400.0f, 9,
                                                         vostMom(kTranslateSoft, slide, 0)),
                                panel(2, -300.0f, 0.0f, 400.0f, 400.0f, 10, vostMom(kTranslateSoft, slide, 1)),
                                panel(3, -300.0f, 0.0f, 64.0f, 64.0f, 11, vostMom(kUVSet, uv, 2)),
                                homeAreaText(panel(4, -300.0f, -250.0f, 300.0f, 40.0f, 12, vostMom(kFiTDraw2, text(), 3)))}));
  }
  _sSerial::_sSceneDatabase* pages = namePageSheet();
  t.extraPack = {VlrsEntry{textTableStream(homeAreaTexts()), kHomeTextVirtualId},
                 VlrsEntry{textTableStream(cardInputTexts()), kCardInputTextVirtualId},
                 VlrsEntry{mkscenedb::databaseFile(pages, "zfo"), kNamePageVirtualId}};
  pages->unlink();
  return t;
}

ScreenTable homeArea() {
  ScreenTable t{"JP", "Lnew070_homearea_m_R8A", {}};
  t.trunks.push_back(trunkOf({controller({0, 1}, 1),
                              panel(1, 0.0f, 100.0f, 500.0f, 40.0f, 3, vostMom(kFiTDraw2, text(), 0)),
                              panel(2, 0.0f, 40.0f, 500.0f, 40.0f, 3, vostMom(kFiTDraw2, text(), 1)),
                              panel(3, -300.0f, 60.0f, 128.0f, 128.0f, 1, vostMom(kPrimitiveDraw2, picture(), 2))}));
  t.trunks.push_back(trunkOf({controller({0, 1}, 1)}));
  return t;
}

// The insert prompt's lines, texts 0 and 1 of the screen's own text table: what to do, and how
// to play without a card. They stand on font leaves of leaf control 0, so the prompt's own lists
// switch them: list 0 (the prompt opens) fades them in, lists 1 (a card went in) and 2 (the
// player went on without one) fade them out.
constexpr int32_t kPromptTextVirtualId = 5;
constexpr int32_t kPromptTextSortGroup = 1;

TextTable promptTexts() {
  TextTable table;
  table.name = "card_prompt_text";
  table.texts.emplace_back(0u, "INSERT YOUR CARD");
  table.texts.emplace_back(1u, "or press START to play without a card");
  // The card eject screen's lines: the card-out prompt, the label of the plays-left figure,
  // and the last-play mark (no plays left on the card).
  table.texts.emplace_back(2u, "免許証をお取りください");
  table.texts.emplace_back(3u, "残りプレイ回数");
  table.texts.emplace_back(4u, "この免許証で遊べる回数は残っていません");
  return table;
}

ScreenLeaf promptLine(int32_t entry, float y, uint32_t glyph) {
  FitTextParam p;
  p.staticText = entry;
  p.align = kAlignCentred;
  p.sortGroup = kPromptTextSortGroup;
  p.width = glyph;
  ScreenLeaf leaf;
  leaf.kind = kFontLeaf;
  leaf.textSlot = kFirstOwnSlot;
  leaf.y = y;
  leaf.width = 1000.0f;
  leaf.height = static_cast<float>(glyph) * 2.0f;
  leaf.quadDrawn = false;
  leaf.lists.push_back(screenList(0, {vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false)), vostMom(kFiTDraw2, fitDraw2Block(p))}));
  for (int32_t list : {1, 2}) {
    leaf.lists.push_back(screenList(list, {vostMom(kFadeSoftId, fadeSoftBlock(1, 10.0f, 10.0f, false)), vostMom(kFiTDraw2, fitDraw2Block(p))}));
  }
  placeAtCentre(leaf);
  return leaf;
}

ScreenTrunk insertPrompt() {
  return trunkOf({controller({0, 1, 2}), promptLine(0, 60.0f, 48), promptLine(1, -40.0f, 28)});
}

// The card picture of the eject screen: a light card with a dark rim, its chip on the left and a
// band along its top, 256 x 160 texels at the top of a 256 x 256 texture (clear below). Its
// middle and its corners inside the rim are of the card's one ground colour.
constexpr uint32_t kCardPictureW = 256;
constexpr uint32_t kCardPictureH = 160;
_sSerial::_sSceneDatabase* cardPicture() {
  return velmTextureDatabase("card_picture", 256, 256, [](uint32_t x, uint32_t y) -> uint32_t {
    if (y >= kCardPictureH) return 0u;
    constexpr uint32_t kRim = 5;
    if (x < kRim || y < kRim || x >= kCardPictureW - kRim || y >= kCardPictureH - kRim) return 0xFF303848u;
    if (y >= 14 && y < 30) return 0xFF3C64B4u;                               // the band
    if (x >= 26 && x < 70 && y >= 62 && y < 96) return 0xFFC8A040u;         // the chip
    if (x >= 30 && x < 66 && (y == 72 || y == 86)) return 0xFF806020u;      // its contacts
    return 0xFFE8ECF0u;
  });
}

constexpr int32_t kCardPictureVirtualId = 6;
constexpr int32_t kPromptTextSlot = kFirstOwnSlot;
constexpr int32_t kCardPictureSlot = kFirstOwnSlot + 1;
constexpr int32_t kEjectTakeText = 2;
constexpr int32_t kEjectLeftText = 3;
constexpr int32_t kEjectLastText = 4;

// A line of the prompt's table on the eject screen's lists: shown (faded in) on those of
// `shown`, faded out at once on the others of 0 to `last`.
ScreenLeaf ejectLine(int32_t entry, float x, float y, uint32_t glyph, int32_t align, std::initializer_list<int32_t> shown,
                     int32_t last) {
  FitTextParam p;
  p.staticText = entry;
  p.align = align;
  p.sortGroup = kPromptTextSortGroup;
  p.width = glyph;
  p.outline = 1;
  ScreenLeaf leaf;
  leaf.kind = kFontLeaf;
  leaf.textSlot = kPromptTextSlot;
  leaf.x = x;
  leaf.y = y;
  leaf.width = 800.0f;
  leaf.height = static_cast<float>(glyph) * 2.0f;
  leaf.quadDrawn = false;
  for (int32_t list = 0; list <= last; ++list) {
    const bool on = std::find(shown.begin(), shown.end(), list) != shown.end();
    leaf.lists.push_back(screenList(list, {vostMom(kFadeSoftId, on ? fadeSoftBlock(0, 10.0f, 10.0f, false) : fadeSoftBlock(1, 1.0f, 1.0f, false)),
                                           vostMom(kFiTDraw2, fitDraw2Block(p))}));
  }
  placeAtCentre(leaf);
  return leaf;
}

// The card prompt (trunk 0) and the card eject screen (trunk 1). Branch 0: the card-out prompt
// (list 0) and the card-taken list 1: the card picture under UV key 0, with the card picture and
// the black texture as its textures 0 and 1, and the line asking to take the card. Branch 1, the plays left: lists 1 and 3 show the figure under counter key 1 with its
// label, lists 2 and 4 the last-play mark; list 0 shows none.
ScreenTable cardPrompt() {
  ScreenTable t{"JP", "L000_inout_license_m_R8A", {insertPrompt()}};
  // The UV module sizes the sprite by its rectangle (design units) and reads the texture at the
  // rectangle times its scales: the card's 320 x 200 over the picture's 256 x 160 texels (the
  // black texture 1 is black wherever it is read).
  constexpr float kCardW = 320.0f;
  constexpr float kCardH = 200.0f;
  constexpr float kCardY = 40.0f;
  UVSetParam uv;
  uv.scaleU = static_cast<float>(kCardPictureW) / kCardW;
  uv.scaleV = static_cast<float>(kCardPictureH) / kCardH;
  uv.rects = {UVRect{0.0f, 0.0f, kCardW, kCardH, 0, 0}};
  uv.keys = {UVKey{}};
  ScreenLeaf card = panel(1, 0.0f, kCardY, kCardW, kCardH, 0, vostMom(kUVSet, uvSetBlock(uv), cVostCardEjectKeys::kUV));
  card.slot = kCardPictureSlot;
  card.moreSlots = {kScreenSlotBlack};
  placeAtCentre(card);
  constexpr int32_t kCountLists = 4;
  const float belowCard = kCardY - kCardH / 2.0f;
  ScreenLeaf take = ejectLine(kEjectTakeText, 0.0f, belowCard - 44.0f, 32, kAlignMiddle, {0, 1}, 1);
  CounterDraw2Param digit;
  digit.cellWidth = 48.0f;
  digit.cellHeight = 48.0f;
  digit.cellsPerRow = 5;
  digit.cellsPerColumn = 5;
  digit.digits = std::vector<CounterDigit>(1);
  // The digit's middle on its cell, whose middle the leaf stands at.
  digit.anchor = 4;
  constexpr float kCountY = -150.0f;
  constexpr float kCountX = 120.0f;
  // The figure is the digit's own cell, with its number on it: a cell of the leaf's own under
  // it would share its place and sort group, and the pass's order of equal keys would show one
  // or the other.
  ScreenLeaf count;
  count.x = kCountX;
  count.y = kCountY;
  count.width = 64.0f;
  count.height = 64.0f;
  count.quadDrawn = false;
  for (int32_t list = 0; list <= kCountLists; ++list) {
    const bool on = list == 1 || list == 3;
    std::vector<Mom> chain = {vostMom(kFadeSoftId, on ? fadeSoftBlock(0, 10.0f, 10.0f, false) : fadeSoftBlock(1, 1.0f, 1.0f, false))};
    if (on) chain.push_back(vostMom(kCounterDraw2, counterDraw2Block(digit), cVostCardEjectKeys::kCounter));
    count.lists.push_back(screenList(list, std::move(chain)));
  }
  placeAtCentre(count);
  // The label ends just left of the figure's cell.
  constexpr int32_t kAlignRightMiddle = 7;
  ScreenLeaf left = ejectLine(kEjectLeftText, kCountX - 48.0f, kCountY, 28, kAlignRightMiddle, {1, 3}, kCountLists);
  ScreenLeaf last = ejectLine(kEjectLastText, 0.0f, kCountY - 50.0f, 28, kAlignMiddle, {2, 4}, kCountLists);
  ScreenTrunk eject = trunkOf({controller({0, 1}, 1), std::move(card), std::move(take)});
  eject.branches.push_back(ScreenBranch{1, {controller({0, 1, 2, 3, 4}, -1, 1, 0), std::move(count), std::move(left), std::move(last)}});
  t.trunks.push_back(std::move(eject));
  _sSerial::_sSceneDatabase* picture = cardPicture();
  t.extraPack = {VlrsEntry{textTableStream(promptTexts()), kPromptTextVirtualId},
                 VlrsEntry{mkscenedb::databaseFile(picture, "zfo"), kCardPictureVirtualId}};
  picture->unlink();
  return t;
}

// The web address and QR code panel: one trunk whose picture stands right of a card dialog.
ScreenTable urlAndQr() {
  // The code's words over it: what it leads to.
  ScreenLeaf control = controller({0, 9});
  ScreenLeaf words = captionOver(control, "WEB SITE", 480.0f, 150.0f, 28);
  return {"JP", "A000_urlAndQr_l",
          {trunkOf({std::move(control), panel(1, 480.0f, 0.0f, 240.0f, 240.0f, 20, vostMom(kPrimitiveDraw2, picture(), -1)),
                    std::move(words)})}};
}

// The progress bar of the long jobs (the card's print, the start-up's model cache, a photo's
// upload): lists 0 and 9 open and close it, its bar (scale key 1, the rate, and layer key 1,
// enabled by the owner) and the line over it saying what goes on (text key 2, written by the
// owner: cVostProgressBar::kLineControl). Both stand above the dialog boxes in the window's middle
// (from y 160 down) that the jobs show, and below the top bar (from y 298 up), so that neither
// a box nor the tips and the card write's line under it (from y -206 down) cut them.
ScreenTable progressBar() {
  LayerDrawParam layer;
  layer.cellWidth = 64.0f;
  layer.cellHeight = 16.0f;
  layer.layers.push_back(LayerRecord{});
  constexpr float kBarY = 196.0f;
  ScreenLeaf bar;
  bar.y = kBarY;
  bar.width = 600.0f;
  bar.height = 24.0f;
  for (int32_t list : {0, 9}) {
    bar.lists.push_back(screenList(list, {vostMom(kFadeSoftId, fadeSoftBlock(list == 9 ? 1 : 0, 10.0f, 10.0f, false)), panelCell(21),
                                          vostMom(kScaleNormal2, scaleNormal2Block(Vec3{1.0f, 1.0f, 1.0f}), 1),
                                          vostMom(kLayerDraw2, layerDraw2Block(layer), 1)}));
  }
  placeAtCentre(bar);
  FitTextParam p;
  p.align = kAlignMiddle;
  p.sortGroup = kScreenTextSortGroup;
  p.width = 26;
  p.outline = 1;
  ScreenLeaf line;
  line.kind = kFontLeaf;
  line.y = kBarY + 44.0f;
  line.width = 900.0f;
  line.height = 52.0f;
  line.quadDrawn = false;
  for (int32_t list : {0, 9}) {
    line.lists.push_back(screenList(list, {vostMom(kFadeSoftId, fadeSoftBlock(list == 9 ? 1 : 0, 10.0f, 10.0f, false)),
                                           vostMom(kFiTDraw2, fitDraw2Block(p), cVostProgressBar::kLineControl)}));
  }
  placeAtCentre(line);
  return ScreenTable{"JP", "DIA000_progress_bar_m_R8", {trunkOf({controller({0, 9}), std::move(bar), std::move(line)})}};
}
// An offer panel: lists 0 to 4 (open, the two choices, accept, refuse) and the price line
// under text key 1.
ScreenTrunk offerTrunk() {
  // The offer's name over the line the sequence writes.
  ScreenLeaf control = controller({0, 1, 2, 3, 4});
  ScreenLeaf words = captionOver(control, "CARD RENEWAL", 0.0f, 60.0f, 32);
  return trunkOf({std::move(control), panel(1, 0.0f, 0.0f, 800.0f, 48.0f, 3, vostMom(kFiTDraw2, text(), 1)), std::move(words)});
}

// ---- The new-card purchase ----

// The purchase asks a question and offers two answers, buy above and go on without a card
// below (up buys, down declines, as the sequence reads the buttons). Its lists: 0 opens on
// the decline, 1 and 2 put the cursor on the decline and on the buy, 3 and 4 close the panel
// once the answer is given (the coin dialog takes over the payment). Every leaf is of leaf
// control 0, so the panel's lists switch them all; texts 0 to 4 of the screen's own table.
constexpr int32_t kPurchaseTextVirtualId = 5;
constexpr int32_t kPurchaseTextSortGroup = 1;
constexpr int32_t kPurchaseAskText = 0;
constexpr int32_t kPurchaseBuyText = 1;
constexpr int32_t kPurchaseDeclineText = 2;
constexpr int32_t kPurchaseHintText = 3;
constexpr int32_t kPurchaseCoinKey = 1;
constexpr int32_t kPurchaseLists = 5;
constexpr int32_t kPurchaseBuyList = 2;
constexpr float kPurchaseAskY = 230.0f;
constexpr float kPurchaseCoinY = 160.0f;
constexpr float kPurchaseBuyY = 40.0f;
constexpr float kPurchaseDeclineY = -50.0f;
constexpr float kPurchaseHintY = -200.0f;
constexpr float kPurchaseButtonW = 600.0f;
constexpr float kPurchaseButtonH = 64.0f;
constexpr uint32_t kPurchaseAskGlyph = 36;
constexpr uint32_t kPurchaseButtonGlyph = 30;
constexpr uint32_t kPurchaseHintGlyph = 26;
constexpr uint32_t kPurchaseCoinGlyph = 30;
// Panel-sheet cells: the coin line's band, an answer at rest and the one under the cursor.
constexpr int32_t kPurchaseCoinCell = 3;
constexpr int32_t kPurchaseRestCell = 0;
constexpr int32_t kPurchaseCursorCell = 19;

TextTable purchaseTexts() {
  TextTable table;
  table.name = "purchase_text";
  const char* const texts[] = {"新しい免許証を発行しますか", "発行する", "発行しない（カードなしでプレイ）",
                               "上下で選んでスタートで決定"};
  uint32_t n = 0;
  for (const char* t : texts) table.texts.emplace_back(n++, t);
  return table;
}

// The fade a purchase list starts with: in while the question stands, out once it is answered.
Mom purchaseFade(int32_t list) {
  const bool answered = list >= kPurchaseLists - 2;
  return vostMom(kFadeSoftId, fadeSoftBlock(answered ? 1 : 0, 10.0f, 10.0f, false));
}

// A line of the screen's text table on every purchase list, white on a black outline.
ScreenLeaf purchaseLine(int32_t entry, float y, uint32_t glyph) {
  FitTextParam p;
  p.staticText = entry;
  p.align = kAlignCentred;
  p.sortGroup = kPurchaseTextSortGroup;
  p.width = glyph;
  p.outline = 1;
  ScreenLeaf leaf;
  leaf.kind = kFontLeaf;
  leaf.textSlot = kFirstOwnSlot;
  // The glyphs hang below the leaf's origin: it stands half a glyph above the line's middle.
  leaf.y = y + static_cast<float>(glyph) / 2.0f;
  leaf.width = 1000.0f;
  leaf.height = static_cast<float>(glyph) * 2.0f;
  leaf.quadDrawn = false;
  for (int32_t list = 0; list < kPurchaseLists; ++list) {
    leaf.lists.push_back(screenList(list, {purchaseFade(list), vostMom(kFiTDraw2, fitDraw2Block(p))}));
  }
  placeAtCentre(leaf);
  return leaf;
}

// An answer's button: lit while the cursor is on it (the buy under list 2, the decline under
// the others) and, once answered, while the panel fades out as it stood.
ScreenLeaf purchaseButton(bool buy) {
  ScreenLeaf leaf;
  leaf.y = buy ? kPurchaseBuyY : kPurchaseDeclineY;
  leaf.width = kPurchaseButtonW;
  leaf.height = kPurchaseButtonH;
  for (int32_t list = 0; list < kPurchaseLists; ++list) {
    const bool onBuy = list == kPurchaseBuyList || list == kPurchaseLists - 1;
    leaf.lists.push_back(screenList(list, {purchaseFade(list), panelCell(onBuy == buy ? kPurchaseCursorCell : kPurchaseRestCell)}));
  }
  return leaf;
}

// The coin line (the price, or that the card is free): its band, and over it the sequence's
// text under text key 1.
ScreenLeaf purchaseCoinBand() {
  ScreenLeaf leaf;
  leaf.y = kPurchaseCoinY;
  leaf.width = 800.0f;
  leaf.height = 48.0f;
  for (int32_t list = 0; list < kPurchaseLists; ++list) {
    leaf.lists.push_back(screenList(list, {purchaseFade(list), panelCell(kPurchaseCoinCell)}));
  }
  return leaf;
}

ScreenLeaf purchaseCoinText() {
  FitTextParam p;
  p.align = kAlignCentred;
  p.sortGroup = kPurchaseTextSortGroup;
  p.width = kPurchaseCoinGlyph;
  p.outline = 1;
  ScreenLeaf leaf;
  leaf.y = kPurchaseCoinY + static_cast<float>(kPurchaseCoinGlyph) / 2.0f;
  leaf.width = 800.0f;
  leaf.height = static_cast<float>(kPurchaseCoinGlyph) * 2.0f;
  leaf.quadDrawn = false;
  for (int32_t list = 0; list < kPurchaseLists; ++list) {
    leaf.lists.push_back(screenList(list, {purchaseFade(list), vostMom(kFiTDraw2, fitDraw2Block(p), kPurchaseCoinKey)}));
  }
  placeAtCentre(leaf);
  return leaf;
}

ScreenTrunk purchaseTrunk() {
  return trunkOf({purchaseCoinBand(), purchaseCoinText(), purchaseButton(true), purchaseButton(false),
                  purchaseLine(kPurchaseAskText, kPurchaseAskY, kPurchaseAskGlyph),
                  purchaseLine(kPurchaseBuyText, kPurchaseBuyY, kPurchaseButtonGlyph),
                  purchaseLine(kPurchaseDeclineText, kPurchaseDeclineY, kPurchaseButtonGlyph),
                  purchaseLine(kPurchaseHintText, kPurchaseHintY, kPurchaseHintGlyph)});
}

// The card purchase (trunk 0) and the card renewal offer (trunk 1).
ScreenTable purchase() {
  ScreenTable t{"JP", "L000_issue_license_m_R8A", {purchaseTrunk(), offerTrunk()}};
  t.extraPack = {VlrsEntry{textTableStream(purchaseTexts()), kPurchaseTextVirtualId}};
  return t;
}

// The carry-over offer: trunk 1 as the renewal offer.
ScreenTable carryOverOffer() { return {"JP", "L000_issue_license_m_R8", {trunkOf({controller({0})}), offerTrunk()}}; }

// The previous-version upgrade offer: lists 0 to 4 of trunk 0.
// Its name at the top: the card dialog asks the question under it.
ScreenTable upgradeOffer() {
  ScreenLeaf control = controller({0, 1, 2, 3, 4});
  ScreenLeaf words = captionOver(control, "CARD UPGRADE", 0.0f, 220.0f, 36);
  return {"JP", "Lvup010_verup_license_m_R8A", {trunkOf({std::move(control), std::move(words)})}};
}

// The second version-up offer: its opening under leaf control 1 (list 0), then lists 1 and 3.
ScreenTable versionUpOffer() {
  ScreenLeaf control = controller({0, 1, 3});
  ScreenLeaf words = captionOver(control, "CARD UPDATE", 0.0f, 220.0f, 36);
  return {"JP", "KAI010_update_m", {trunkOf({std::move(control), controller({0}, -1, 0, 1), std::move(words)})}};
}

// The game-over screen: lists 0 and 9 open and close it.
// The panel stands in the window's upper part: the card eject shows the card's picture in the
// middle under it (from y -60 to 140) while the game is over.
ScreenTable gameOver() {
  constexpr float kPanelY = 250.0f;
  // Its words at the top of the panel, over the line the sequence writes.
  ScreenLeaf control = controller({0, 9});
  ScreenLeaf words = captionOver(control, "GAME OVER", 0.0f, kPanelY + 60.0f, 48);
  return {"JP", "GOV020_gameover_n_R8",
          {trunkOf({std::move(control), panel(1, 0.0f, kPanelY, 800.0f, 200.0f, 3, vostMom(kFiTDraw2, text(), 1)),
                    std::move(words)})}};
}

// The network message under the user exit's dialogs, from the server update to the eject: its
// band and its line (text key 2, written by the sequence in the cabinet's language) open with
// list (0, 0, 0) and close with (0, 0, 9); lists (0, 1, 0) and (0, 1, 1), the Japanese and
// the Chinese edition, change nothing here. The band lies at the foot of the window, below the
// tips' panel.
ScreenTable netMessage() {
  constexpr float kLineY = -318.0f;
  ScreenLeaf band;
  band.y = kLineY;
  band.width = 1100.0f;
  band.height = 44.0f;
  FitTextParam p;
  p.align = kAlignMiddle;
  p.sortGroup = kScreenTextSortGroup;
  p.width = 22;
  p.outline = 1;
  ScreenLeaf line;
  line.y = kLineY;
  line.width = 1100.0f;
  line.height = 44.0f;
  line.quadDrawn = false;
  for (int32_t list : {0, 9}) {
    const Mom fade = vostMom(kFadeSoftId, fadeSoftBlock(list == 9 ? 1 : 0, 10.0f, 10.0f, false));
    band.lists.push_back(screenList(list, {fade, panelCell(3)}));
    line.lists.push_back(screenList(list, {fade, vostMom(kFiTDraw2, fitDraw2Block(p), 2)}));
  }
  placeAtCentre(line);
  return {"JP", "G_005_net_msg_n_R8", {trunkOf({controller({0, 9}), controller({0, 1}, -1, 0, 1), std::move(band), std::move(line)})}};
}

Block layerRows(int32_t entries) {
  LayerDrawParam p;
  p.cellWidth = 64.0f;
  p.cellHeight = 32.0f;
  for (int32_t i = 0; i < entries; ++i) {
    LayerRecord r;
    r.y = -40 * i;
    p.layers.push_back(r);
  }
  return layerDraw2Block(p);
}

// A second branch (id 1) whose leaf control 1 carries the lists of its first selector 1, and
// leaf control 2 those of first selector 2 (the title line's and the roulette's steps).
ScreenBranch stepBranch(std::initializer_list<std::pair<int32_t, std::initializer_list<int32_t>>> leaves) {
  ScreenBranch b;
  b.branchId = 1;
  for (const auto& [control, lists] : leaves) {
    ScreenLeaf leaf = controller(lists, -1, 1, control);
    b.leaves.push_back(leaf);
  }
  return b;
}

// ---- The course choice: menus, title line, model, roulette, music line, background ----

// The height of the course screen's background band.
constexpr float kBackgroundBand = 16.0f;

// The four menus share one column on the left half: the course menu's nine rows, or the two rows
// of the route, weather or time menu (only one of them shows at a time). Each row holds a badge
// on its left (the row frame and the course picture) and the item's name; the cursor is a lit
// bar under the row it is on.
constexpr float kMenuX = -420.0f;
constexpr float kTitleLineY = 270.0f;
constexpr float kMenuW = 440.0f;
constexpr float kMenuRowTop = 200.0f;
constexpr float kMenuPitch = 44.0f;
constexpr float kMenuRowH = 40.0f;
constexpr float kMenuBadgeX = kMenuX - kMenuW / 2.0f + 26.0f;
constexpr float kMenuNameX = kMenuBadgeX + 26.0f + (kMenuX + kMenuW / 2.0f - kMenuBadgeX - 26.0f) / 2.0f;
constexpr float kMenuNameW = kMenuX + kMenuW / 2.0f - kMenuBadgeX - 26.0f - 8.0f;
constexpr uint32_t kMenuGlyph = 28;
constexpr int32_t kMenuNameKey = 4;
constexpr int32_t kMenuColumnCell = 0;
constexpr int32_t kMenuCursorCell = 19;

// Text lines of the glyph size, one in each of n equal bands of a panel of the height (the panel
// centred on its leaf): the glyphs hang below a line's point, which stands half a glyph above the
// band's middle, so every line lies inside its band and no two touch.
Block bandLines(int32_t n, float height, uint32_t glyph, int32_t align = kAlignCentred, int32_t sortGroup) {
  FitArrayParam p;
  p.shared.align = align;
  p.shared.sortGroup = sortGroup;
  p.shared.width = glyph;
  p.yStep = 0;
  const float band = height / static_cast<float>(n);
  for (int32_t i = 0; i < n; ++i) {
    FitLine line;
    line.y = static_cast<int32_t>(height / 2.0f - band * (static_cast<float>(i) + 0.5f) + static_cast<float>(glyph) / 2.0f);
    p.lines.push_back(line);
  }
  return fitArrayText2Block(p);
}

// n lines `pitch` apart in the text modules' own glyph size, their bands centred on the leaf:
// the lines stand in the middle of a panel at least n x pitch high.
constexpr uint32_t kArrayGlyph = 24;
Block textArray2(int32_t n, int32_t pitch = 32) {
  return bandLines(n, static_cast<float>(n * pitch), kArrayGlyph);
}

// The rows of a menu's badge column: a layer entry per row at the menu's row pitch.
Block badgeRows(int32_t entries, float cell) {
  LayerDrawParam p;
  p.cellWidth = cell;
  p.cellHeight = cell;
  for (int32_t i = 0; i < entries; ++i) {
    LayerRecord r;
    r.y = -static_cast<int32_t>(kMenuPitch) * i;
    p.layers.push_back(r);
  }
  return layerDraw2Block(p);
}

// The cursor: the bar under the highlighted row with, at its left end where the rows' badges
// stand, its marker (a square of the frame cell's colour round one of the picture cell's). Both
// are one picture of the screen's own, the bar's quad, so the soft matrix that moves the bar to
// the row moves the marker with it.
constexpr int32_t kMenuBarSlot = kFirstOwnSlot + 4;
constexpr int32_t kMenuBarVirtualId = 24;
constexpr uint32_t kMenuBarTexW = 512;
constexpr uint32_t kMenuBarTexH = 64;
constexpr int32_t kMenuMarkerFrameCell = 13;
constexpr int32_t kMenuMarkerCell = 14;
constexpr float kMenuMarkerFrame = 32.0f;
constexpr float kMenuMarkerInside = 20.0f;

VlrsEntry menuBarPicture() {
  const uint32_t bar = velmCellColour(kMenuCursorCell), frame = velmCellColour(kMenuMarkerFrameCell),
                 inside = velmCellColour(kMenuMarkerCell);
  // The marker's middle on the bar, in the bar's units from its left edge and its middle.
  const float mx = kMenuBadgeX - (kMenuX - kMenuW / 2.0f);
  _sSerial::_sSceneDatabase* db = velmTextureDatabase("menu_cursor_bar", kMenuBarTexW, kMenuBarTexH, [=](uint32_t tx, uint32_t ty) {
    // The texel's middle in the bar's units.
    const float x = (static_cast<float>(tx) + 0.5f) * kMenuW / static_cast<float>(kMenuBarTexW);
    const float y = (static_cast<float>(ty) + 0.5f) * kMenuRowH / static_cast<float>(kMenuBarTexH) - kMenuRowH / 2.0f;
    const float dx = std::fabs(x - mx), dy = std::fabs(y);
    if (dx <= kMenuMarkerInside / 2.0f && dy <= kMenuMarkerInside / 2.0f) return inside;
    if (dx <= kMenuMarkerFrame / 2.0f && dy <= kMenuMarkerFrame / 2.0f) return frame;
    return bar;
  });
  VlrsEntry entry{mkscenedb::databaseFile(db, "zfo"), kMenuBarVirtualId};
  db->unlink();
  return entry;
}

// A menu's trunk: branch 0 the leaves (the controller, the column of names under key 4, the
// badges) and branch 1 the cursor bar (key 3). The bar's picture is not the panel sheet, and
// the pass orders quads of one sort group by their texture as much as by their leaf: the bar
// stands in a group of its own over the column's panel (group 0), the names in a group over it.
ScreenTrunk menuTrunk(std::vector<ScreenLeaf> leaves, int32_t rows) {
  const float height = kMenuPitch * static_cast<float>(rows);
  const float middle = kMenuRowTop + kMenuPitch / 2.0f - height / 2.0f;
  FitArrayParam names;
  names.shared.align = kAlignCentred;
  names.shared.width = kMenuGlyph;
  names.shared.sortGroup = kScreenTopSortGroup;
  const float band = height / static_cast<float>(rows);
  for (int32_t i = 0; i < rows; ++i) {
    FitLine line;
    line.y = static_cast<int32_t>(height / 2.0f - band * (static_cast<float>(i) + 0.5f) + static_cast<float>(kMenuGlyph) / 2.0f);
    names.lines.push_back(line);
  }
  leaves.insert(leaves.begin() + 1, panel(4, kMenuNameX, middle, kMenuNameW, height, kMenuColumnCell,
                                          vostMom(kFiTArrayText2, fitArrayText2Block(names), kMenuNameKey)));
  ScreenLeaf bar = panel(3, kMenuX, kMenuRowTop, kMenuW, kMenuRowH, 0,
                         vostMom(kTransMatrixSoft, grid(1, rows, 1, -static_cast<int32_t>(kMenuPitch)), 3));
  bar.slot = kMenuBarSlot;
  ScreenTrunk trunk = trunkOf(std::move(leaves));
  ScreenBranch cursor;
  cursor.branchId = 1;
  cursor.sortGroup = kScreenTextSortGroup;
  cursor.leaves.push_back(bar);
  trunk.branches.push_back(cursor);
  return trunk;
}

// The title line's word sheets, the course screen's own slots after the shared ones: the
// courses by picture number (the 2D course index; 9 the random course), the routes by route
// picture, and the weathers (picture 1 fine, 2 rain) and times (3 day, 4 night) in one.
constexpr int32_t kTitleCourseSlot = kFirstOwnSlot;
constexpr int32_t kTitleRouteSlot = kFirstOwnSlot + 1;
constexpr int32_t kTitleConditionSlot = kFirstOwnSlot + 2;
constexpr float kTitleCourseCellW = 128.0f;
constexpr float kTitleWordCellW = 64.0f;
constexpr float kTitleCellH = 16.0f;
constexpr float kTitleScale = 2.0f;
constexpr float kTitleGap = 16.0f;
constexpr float kTitleLineLeft = -600.0f;
constexpr int32_t kRandomCoursePicture = 9;

std::vector<VlrsEntry> titleSheets() {
  std::vector<std::string> courses(kRandomCoursePicture + 1);
  std::vector<std::string> routes(1);
  for (const char* key : course_names::kCodeName) {
    const int32_t picture = cVostObject::CourseNameToVelostraID(key);
    if (picture > 0 && picture < kRandomCoursePicture) courses[static_cast<size_t>(picture)] = upperCase(key);
    // Direction 0 is each course's way up, 1 its way down (the course table's route names).
    for (int32_t direction = 0; direction < 2; ++direction) {
      const size_t route = static_cast<size_t>(std::max(cVostObject::getCouseDirID(direction, key), 0));
      if (route >= routes.size()) routes.resize(route + 1);
      if (route > 0) routes[route] = direction == 0 ? "UP" : "DOWN";
    }
  }
  courses[kRandomCoursePicture] = "RANDOM";
  const std::vector<std::string> conditions = {"", "FINE", "RAIN", "DAY", "NIGHT"};
  std::vector<VlrsEntry> slots;
  int32_t virtualId = 20;
  for (const auto& [name, cellW, words] : {std::tuple{"title_course", kTitleCourseCellW, courses},
                                           std::tuple{"title_route", kTitleWordCellW, routes},
                                           std::tuple{"title_condition", kTitleWordCellW, conditions}}) {
    _sSerial::_sSceneDatabase* db = velmWordSheet(name, static_cast<uint32_t>(cellW), static_cast<uint32_t>(kTitleCellH), 1, words);
    slots.push_back({mkscenedb::databaseFile(db, "zfo"), virtualId++});
    db->unlink();
  }
  return slots;
}

// The preview of the course under the cursor (trunk 5), right of the menus' column while the
// course is chosen: the tree has no pictures of the courses, so it shows the course's name, a
// cell of a sheet of its own on a plate of the sheet's ground, cell n the course of picture
// number n (9 the random course). The model view's lists 1 to 9 show the cell of their number,
// list 0 (before a course is shown) and the decided list 10 none, so the preview leaves the
// right half to the route, weather and records once the course is chosen.
constexpr int32_t kPreviewSlot = kFirstOwnSlot + 3;
constexpr int32_t kPreviewVirtualId = 23;
constexpr float kPreviewCellW = 320.0f;
constexpr float kPreviewCellH = 48.0f;
constexpr uint32_t kPreviewDot = 3;
constexpr float kPreviewScale = 1.5f;
constexpr uint32_t kPreviewGround = 0xFF20284Au;

VlrsEntry previewSheet() {
  std::vector<std::string> words(kRandomCoursePicture + 1);
  for (const char* key : course_names::kCodeName) {
    const int32_t picture = cVostObject::CourseNameToVelostraID(key);
    if (picture > 0 && picture < kRandomCoursePicture) words[static_cast<size_t>(picture)] = upperCase(mkgamedata::courseName(key));
  }
  words[kRandomCoursePicture] = "RANDOM";
  _sSerial::_sSceneDatabase* db = velmWordSheet("course_preview", static_cast<uint32_t>(kPreviewCellW),
                                                static_cast<uint32_t>(kPreviewCellH), kPreviewDot, words, kPreviewGround);
  VlrsEntry entry{mkscenedb::databaseFile(db, "zfo"), kPreviewVirtualId};
  db->unlink();
  return entry;
}

ScreenLeaf previewLeaf() {
  constexpr int32_t kCentred = 4;
  ScreenLeaf leaf;
  leaf.leafControlId = 0;
  leaf.slot = kPreviewSlot;
  leaf.width = 0.0f;
  leaf.height = 0.0f;
  leaf.quadDrawn = false;
  // As for a sheet cell, the list's pen starts one unscaled cell down.
  const float lift = kPreviewCellH * kPreviewScale - kPreviewCellH;
  for (int32_t list = 0; list <= 10; ++list) {
    std::vector<Mom> chain;
    if (list >= 1 && list <= kRandomCoursePicture) {
      ListDrawParam p;
      p.cellWidth = kPreviewCellW;
      p.cellHeight = kPreviewCellH;
      p.anchor = kCentred;
      ListEntry e;
      e.scaleW = kPreviewScale;
      e.scaleH = kPreviewScale;
      e.pattern = list;
      p.entries = {e};
      chain = {placedAt(kPreviewX, kPreviewY - lift), vostMom(kListDraw2, listDraw2Block(p))};
    }
    leaf.lists.push_back(screenList(list, std::move(chain)));
  }
  return leaf;
}

ScreenTable courseScreen() {
  ScreenTable t{"JP", "CRS000_course_m_R8", {}};
  // 0: the course menu: key 1 the row frames, key 2 the course pictures, key 3 the cursor bar,
  // key 4 the course names.
  {
    std::vector<ScreenLeaf> leaves = {controller({0, 10}, 10)};
    // The rows' badges draw their layers only: a quad of their own would stand on the first row
    // whichever row the cursor is on.
    leaves.push_back(panel(1, kMenuBadgeX, kMenuRowTop, 36.0f, 36.0f, 13, vostMom(kLayerDraw2, badgeRows(9, 36.0f), 1)));
    leaves.back().quadDrawn = false;
    leaves.push_back(panel(2, kMenuBadgeX, kMenuRowTop, 24.0f, 24.0f, 14, vostMom(kLayerDraw2, badgeRows(9, 24.0f), 2)));
    leaves.back().quadDrawn = false;
    t.trunks.push_back(menuTrunk(std::move(leaves), 9));
  }
  // 1: the route menu: key 2 the two route pictures, key 3 the cursor bar, key 4 the names.
  {
    std::vector<ScreenLeaf> leaves = {controller({0, 10}, 10)};
    leaves.push_back(panel(2, kMenuBadgeX, kMenuRowTop, 28.0f, 28.0f, 16, vostMom(kLayerDraw2, badgeRows(2, 28.0f), 2)));
    leaves.back().quadDrawn = false;
    t.trunks.push_back(menuTrunk(std::move(leaves), 2));
  }
  // 2, 3: the weather and time menus: key 3 the cursor bar of two rows, key 4 the names.
  for (int32_t menu = 0; menu < 2; ++menu) {
    t.trunks.push_back(menuTrunk({controller({0, 10}, 10)}, 2));
  }
  // 4: the title line: course pictures (keys 1, 2), route (5, 6), weather (7, 8), time (9, 10);
  // lists (0, 0, p) by the course picture, (1, 1, 1 to 7) the steps. Each picture is a cell of
  // a word sheet of the screen's own (titleSheets) naming the choice, with nothing under it: a
  // frame quad would share its sort group, and the pass would draw the two in an order that
  // changes with the frame's other packets. The pair of each choice (its picture and its glow)
  // stand on one place. The line stands between the top bar's headline and the menus' column,
  // clear of both, the course's word first and the others after it.
  {
    ScreenTrunk trunk = trunkOf({controller({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -1)});
    int32_t control = 1;
    float left = kTitleLineLeft;
    for (const auto& [keys, slot, cellW] : {std::tuple{std::pair{1, 2}, kTitleCourseSlot, kTitleCourseCellW},
                                            std::tuple{std::pair{5, 6}, kTitleRouteSlot, kTitleWordCellW},
                                            std::tuple{std::pair{7, 8}, kTitleConditionSlot, kTitleWordCellW},
                                            std::tuple{std::pair{9, 10}, kTitleConditionSlot, kTitleWordCellW}}) {
      const float x = left + cellW * kTitleScale / 2.0f;
      for (int32_t key : {keys.first, keys.second}) {
        trunk.branches[0].leaves.push_back(sheetCell(control++, slot, x, kTitleLineY, cellW, kTitleCellH, kTitleScale, key));
      }
      left += cellW * kTitleScale + kTitleGap;
    }
    trunk.branches.push_back(stepBranch({{1, {1, 2, 3, 4, 5, 6, 7}}}));
    t.trunks.push_back(trunk);
  }
  // 5: the course model's placement (key 0) and the course's preview, lists 0 to 10. The
  // placement only holds the matrix: its leaf draws nothing.
  {
    Block place;
    place.words.assign(4, 0);
    ScreenLeaf placement = panel(1, kPreviewX, kPreviewY, 8.0f, 8.0f, 0, vostMom(kTranslateSoft, place, 0));
    placement.quadDrawn = false;
    ScreenTrunk trunk = trunkOf({controller({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10), placement, previewLeaf()});
    // Over the menus' plate (the background's animation) whichever was made first: in the
    // plate's sort group the pass draws the two in the order of their making, and the plate
    // made again after a continue came after the preview and hid it.
    trunk.branches[0].sortGroup = kScreenTextSortGroup;
    t.trunks.push_back(trunk);
  }
  // 6: unused.
  t.trunks.push_back(trunkOf({controller({0})}));
  // 7: the music line: key 0 the note sign and the title, key 1 the caption, right under it and
  // clear of the guide band along the bottom (its top at y -326).
  t.trunks.push_back(trunkOf({controller({0}), panel(1, 300.0f, -250.0f, 500.0f, 80.0f, 18,
                                                       vostMom(kFiTArrayText2, bandLines(2, 80.0f, 24), 0)),
                              panel(2, 300.0f, -307.0f, 500.0f, 36.0f, 18, vostMom(kFiTArrayText2, bandLines(1, 36.0f, 24), 1))}));
  // 8: the roulette: keys 0 to 3 the turning cells (course, route, weather, time), key 4 the
  // look, keys 5 and 6 the captions and names; lists (1, 2, 1 to 3) and (1, 3, 1 and 2).
  {
    ScreenTrunk trunk = trunkOf({controller({0})});
    for (int32_t key = 0; key < 4; ++key) {
      trunk.branches[0].leaves.push_back(
          turningCell(1 + key, -300.0f + 200.0f * static_cast<float>(key), 0.0f, 180.0f, 120.0f, key));
    }
    trunk.branches[0].leaves.push_back(panel(5, 0.0f, 150.0f, 800.0f, 60.0f, 23, vostMom(kLayerDraw2, layerRows(3), 4)));
    trunk.branches[0].leaves.push_back(panel(6, 0.0f, 250.0f, 800.0f, 80.0f, 3, vostMom(kFiTArrayText2, textArray2(2), 5)));
    trunk.branches[0].leaves.push_back(panel(7, 0.0f, -200.0f, 800.0f, 80.0f, 3, vostMom(kFiTArrayText2, textArray2(2), 6)));
    trunk.branches.push_back(stepBranch({{2, {1, 2, 3}}, {3, {1, 2}}}));
    t.trunks.push_back(trunk);
  }
  // 9: the background's accent, a band along the bottom edge. The choice makes it after the
  // menus and the title and keeps it (pinned) while it waits, so it lies over them: a quad of
  // the whole window here would hide the course choice behind one flat cell.
  {
    ScreenLeaf back = controller({0, 9});
    back.width = kScreenWidth;
    back.height = kBackgroundBand;
    back.x = 0.0f;
    back.y = (kBackgroundBand - kScreenHeight) / 2.0f;
    back.pattern = 24;
    t.trunks.push_back(trunkOf({back}));
  }
  t.extraPack = titleSheets();
  t.extraPack.push_back(previewSheet());
  t.extraPack.push_back(menuBarPicture());
  return t;
}

// ---- The mode screen and the mission choice ----

// The mode buttons in cursor order (story, time attack, network battle, in-store battle,
// event), a column down the left half: the centre of button 0 and the pitch.
constexpr int32_t kModeButtons = 5;
constexpr float kModeButtonX = -380.0f;
constexpr float kModeButtonTop = 220.0f;
constexpr float kModeButtonPitch = 80.0f;
constexpr float kModeButtonW = 560.0f;
constexpr float kModeButtonH = 64.0f;
// The frame round the button under the cursor: four bars this thick along its edges (beside the
// button rather than under it, so neither hides the other).
constexpr float kModeFrameMargin = 8.0f;
// Panel-sheet cells: a button at rest, the one under the cursor, and the frame round it.
constexpr int32_t kModeButtonCell = 0;
constexpr int32_t kModeCursorCell = 19;
constexpr int32_t kModeFrameCell = 24;
// The screen's own text table follows the event picture's slot.
constexpr int32_t kModeTextSlot = kFirstOwnSlot + 1;
constexpr int32_t kModeTextVirtualId = 6;
constexpr int32_t kModeTextSortGroup = 1;
// Texts 0 to 4 name the buttons; 5 asks for a choice, 6 says it was made, 7 stands in the event
// column's title until the screen writes the current event's.
constexpr int32_t kModeAskText = kModeButtons;
constexpr int32_t kModeDecidedText = kModeButtons + 1;
constexpr int32_t kModeNoEventText = kModeButtons + 2;
constexpr int32_t kModeDecidedList = 8;
// The button lamps' rows (entries of the three layer keys): the screen's code greys entry 2
// for the in-store battle and entry 3 for the event, so the rows name the buttons out of the
// cursor order. Without an event, entry 3 of keys 1 and 2 takes pattern 6: the corner square of
// cell 1.
constexpr int32_t kModeLampButton[kModeButtons] = {0, 1, 3, 4, 2};
// A lamp is a tile of its key's colour (the panel sheet's cell 20, 21 or 22) naming what the
// mode needs before it can be played: a card ("CRD"), the network ("NET"), the store's link to
// its paired cabinet ("LAN") or a running event ("EVT"); "--" where it needs nothing more. A
// mode that cannot be played shows its lamps greyed. The tiles are cells of a word sheet per
// key, one word to a row in the order of kModeLampWords.
constexpr int32_t kModeLampCell = 20;
constexpr float kModeLampPitch = 40.0f;
constexpr uint32_t kModeLampTileW = 36;
constexpr uint32_t kModeLampTileH = 32;
constexpr int32_t kModeLampNone = 0;
constexpr int32_t kModeLampCard = 1;
constexpr int32_t kModeLampNet = 2;
constexpr int32_t kModeLampLan = 3;
constexpr int32_t kModeLampEvent = 4;
// Pattern 6 is what the screen's code sets on keys 1 and 2 of the event's row when no event runs.
constexpr int32_t kModeLampNoEvent = 6;
const char* const kModeLampWords[] = {"--", "CRD", "NET", "LAN", "EVT", "--", "--"};
// The lamps of each row (entry) of keys 0, 1 and 2: the event's first lamp the event itself, then
// the card and the network it is played on.
constexpr int32_t kModeLampOfRow[3][kModeButtons] = {
    {kModeLampNone, kModeLampNone, kModeLampLan, kModeLampEvent, kModeLampCard},
    {kModeLampNone, kModeLampNone, kModeLampNone, kModeLampCard, kModeLampNet},
    {kModeLampNone, kModeLampNone, kModeLampNone, kModeLampNet, kModeLampNone},
};
static_assert(kModeLampNoEvent < static_cast<int32_t>(std::size(kModeLampWords)));
// The lamp sheets' slots and virtual ids, after the screen's text table.
constexpr int32_t kModeLampSlot = kFirstOwnSlot + 2;
constexpr int32_t kModeLampVirtualId = 7;
constexpr float kModeButtonLeft = kModeButtonX - kModeButtonW / 2.0f;
// The labels stand centred on the part of the button right of the lamps.
constexpr float kModeLabelX = (kModeButtonLeft + 3.0f * kModeLampPitch + kModeButtonX + kModeButtonW / 2.0f) / 2.0f;
constexpr uint32_t kModeLabelGlyph = 32;
constexpr uint32_t kModeAskGlyph = 28;
// The asking line's middle above button 0's, clear of the frame and under the top bar.
constexpr float kModeAskLift = 70.0f;

float modeButtonY(int32_t button) { return kModeButtonTop - kModeButtonPitch * static_cast<float>(button); }

TextTable modeTexts() {
  TextTable table;
  table.name = "mode_text";
  const char* const texts[] = {"Tarvesk", "タイムアタック", "全国対戦モード", "店内対戦モード", "走り屋イベントモード",
                               "モードを選んでください", "モード決定", "開催中のイベントはありません",
                               // The event column's captions and its figures' dashes, the lamps' legend.
                               "開催期間", "コース", "入賞条件", "参加費", "賞品", "--", "備考", "ボーダー", "スコア", "条件",
                               // The record note.
                               "タイムアタックの記録は更新されません",
                               // The waiting note's caption.
                               "対戦待ち"};
  uint32_t n = 0;
  for (const char* t : texts) table.texts.emplace_back(n++, t);
  return table;
}

// A line of the screen's text table, white on a black outline so it reads on any panel.
Mom modeText(int32_t entry, uint32_t glyph) {
  FitTextParam p;
  p.staticText = entry;
  p.align = kAlignCentred;
  p.sortGroup = kModeTextSortGroup;
  p.width = glyph;
  p.outline = 1;
  return vostMom(kFiTDraw2, fitDraw2Block(p));
}

ScreenLeaf modeTextLeaf(float x, float y, uint32_t glyph, std::vector<MomList> lists) {
  ScreenLeaf leaf;
  leaf.leafControlId = 0;
  leaf.kind = kFontLeaf;
  leaf.textSlot = kModeTextSlot;
  leaf.x = x;
  // The glyphs hang below the leaf's origin: it stands half a glyph above the line's middle.
  leaf.y = y + static_cast<float>(glyph) / 2.0f;
  leaf.width = kModeButtonW;
  leaf.height = static_cast<float>(glyph) * 2.0f;
  leaf.quadDrawn = false;
  leaf.lists = std::move(lists);
  placeAtCentre(leaf);
  return leaf;
}

// The cursor lists are 1 to 5 (positions 0 to 4). A button shows the cursor's cell while the list
// of its own position runs and the resting cell under the other lists; none of the button
// leaves has the decided list, so the choice stays lit once made.
ScreenLeaf modeButton(int32_t button) {
  ScreenLeaf leaf;
  leaf.leafControlId = 0;
  leaf.x = kModeButtonX;
  leaf.y = modeButtonY(button);
  leaf.width = kModeButtonW;
  leaf.height = kModeButtonH;
  leaf.lists.push_back(screenList(0, {panelCell(kModeButtonCell)}));
  for (int32_t position = 0; position < kModeButtons; ++position) {
    leaf.lists.push_back(screenList(position + 1, {panelCell(position == button ? kModeCursorCell : kModeButtonCell)}));
  }
  return leaf;
}

// A bar of the frame round the button under the cursor, (dx, dy) from the button's centre: moved
// to the button of each cursor list and left there by the decided list.
ScreenLeaf modeFrameBar(float dx, float dy, float w, float h) {
  ScreenLeaf leaf;
  leaf.leafControlId = 0;
  leaf.width = w;
  leaf.height = h;
  // Before the first cursor list the frame waits off the screen.
  leaf.lists.push_back(screenList(0, {placedAt(kScreenWidth, 0.0f), panelCell(kModeFrameCell)}));
  for (int32_t position = 0; position < kModeButtons; ++position) {
    leaf.lists.push_back(screenList(position + 1, {placedAt(kModeButtonX + dx, modeButtonY(position) + dy), panelCell(kModeFrameCell)}));
  }
  return leaf;
}

void addModeCursorFrame(std::vector<ScreenLeaf>& leaves) {
  constexpr float m = kModeFrameMargin;
  constexpr float across = kModeButtonW + 2.0f * m;
  leaves.push_back(modeFrameBar(0.0f, (kModeButtonH + m) / 2.0f, across, m));
  leaves.push_back(modeFrameBar(0.0f, -(kModeButtonH + m) / 2.0f, across, m));
  leaves.push_back(modeFrameBar(-(kModeButtonW + m) / 2.0f, 0.0f, m, kModeButtonH));
  leaves.push_back(modeFrameBar((kModeButtonW + m) / 2.0f, 0.0f, m, kModeButtonH));
}

// Layer key 0, 1 or 2: a lamp cell at the left end of every button (the three keys side by side),
// greyed by colour id 1.
ScreenLeaf modeLamps(int32_t leafControl, int32_t key) {
  LayerDrawParam p;
  p.cellWidth = static_cast<float>(kModeLampTileW);
  p.cellHeight = static_cast<float>(kModeLampTileH);
  LayerColour normal;
  LayerColour grey;
  for (float* c : {grey.red, grey.green, grey.blue}) c[0] = c[1] = 0.35f;
  p.colours = {normal, grey};
  p.motions = {LayerMotion{}};
  for (int32_t row = 0; row < kModeButtons; ++row) {
    LayerRecord r;
    r.pattern = kModeLampOfRow[key][row];
    r.colour = 0;
    r.motion = 0;
    // Over the button, with the labels.
    r.sortOffset = kModeTextSortGroup;
    r.y = static_cast<int32_t>(modeButtonY(kModeLampButton[row]) - modeButtonY(0));
    p.layers.push_back(r);
  }
  const float x = kModeButtonLeft + kModeFrameMargin + kModeLampPitch * (static_cast<float>(key) + 0.5f);
  ScreenLeaf leaf = panel(leafControl, x, modeButtonY(0), 0.0f, 0.0f, 0, vostMom(kLayerDraw2, layerDraw2Block(p), key));
  leaf.slot = kModeLampSlot + key;
  leaf.quadDrawn = false;
  placeAtCentre(leaf);
  return leaf;
}

// The word sheet of key 0, 1 or 2's lamps: white words on the key's colour.
VlrsEntry modeLampSheet(int32_t key) {
  const std::vector<std::string> words(std::begin(kModeLampWords), std::end(kModeLampWords));
  _sSerial::_sSceneDatabase* db = velmWordSheet("mode_lamps" + std::to_string(key), kModeLampTileW, kModeLampTileH, 2, words,
                                                velmCellColour(static_cast<uint32_t>(kModeLampCell + key)), false);
  VlrsEntry entry{mkscenedb::databaseFile(db, "zfo"), kModeLampVirtualId + key};
  db->unlink();
  return entry;
}

constexpr float kModeColumnX = 300.0f;
constexpr float kModeColumnW = 500.0f;
constexpr float kModeColumnLeft = kModeColumnX - kModeColumnW / 2.0f;
constexpr float kModeColumnRight = kModeColumnX + kModeColumnW / 2.0f;
// The column starts just under the top bar's player panel.
constexpr float kModeColumnTop = 294.0f;
constexpr float kModeColumnGap = 3.0f;
constexpr float kModeNotePitch = 36.0f;
constexpr int32_t kModeRecordPitch = 28;
// A line's glyphs reach a little past its band: the panels are that much taller than their lines.
constexpr float kModeNoteMargin = 4.0f;
// The column's captions stand at the panels' left, the event's figures right of the widest
// (four full-width glyphs of the size, each about 4/3 of it across).
constexpr uint32_t kModeColumnGlyph = 18;
constexpr float kModeCaptionX = kModeColumnLeft + 10.0f;
constexpr float kModeValueX = kModeCaptionX + 4.0f * static_cast<float>(kModeColumnGlyph) * 4.0f / 3.0f + 10.0f;
// The appendix's two lines are long sentences: smaller, over the panel's whole width.
constexpr uint32_t kModeAppendixGlyph = 12;

// The screen's texts after kModeNoEventText: the event column's captions, and the dashes its
// figures show until the screen writes the event's (texts of the screen's table, see
// modeTexts).
constexpr int32_t kModePeriodCaption = kModeNoEventText + 1;
constexpr int32_t kModeCourseCaption = kModeNoEventText + 2;
constexpr int32_t kModeConditionCaption = kModeNoEventText + 3;
constexpr int32_t kModeCostCaption = kModeNoEventText + 4;
constexpr int32_t kModeRewardCaption = kModeNoEventText + 5;
constexpr int32_t kModeNoFigure = kModeNoEventText + 6;
constexpr int32_t kModeAppendixCaption = kModeNoEventText + 7;
constexpr int32_t kModeBorderCaption = kModeNoEventText + 8;
constexpr int32_t kModeScoreCaption = kModeNoEventText + 9;
constexpr int32_t kModeLampLegend = kModeNoEventText + 10;
constexpr int32_t kModeRecordNote = kModeNoEventText + 11;
constexpr int32_t kModeWaitCaption = kModeNoEventText + 12;
// The waiting note's line: its middle; its caption, centred on kModeWaitCaptionX; the note's
// lines starting right of the caption, so that the longest ("...走り屋イベントモードに移ります。",
// 29 full-width glyphs, each about 4/3 of the size across) still ends inside the line.
constexpr float kModeWaitLineY = -298.0f;
constexpr uint32_t kModeWaitGlyph = 20;
// The caption a little smaller, so that it stays inside the first band with its outline.
constexpr uint32_t kModeWaitCaptionGlyph = 18;
constexpr float kModeWaitCaptionGlyphW = static_cast<float>(kModeWaitCaptionGlyph) * 4.0f / 3.0f;
constexpr float kModeWaitCaptionX = -490.0f + 2.0f * kModeWaitCaptionGlyphW;
constexpr float kModeWaitNoteX = -490.0f + 4.0f * kModeWaitCaptionGlyphW + 14.0f;
// The record note's middle (under the event column, over the event picture's bottom edge), its
// glyph size and the leaf control of its group.
constexpr float kModeRecordNoteY = -230.0f;
constexpr uint32_t kModeRecordGlyph = 20;
constexpr int32_t kModeRecordControl = 6;
// Fit texts' alignment codes (3 x column + row): a line's left or right end at its point.
constexpr int32_t kAlignLeft = 0;
constexpr int32_t kAlignRight = 6;

// A line of a keyed text array: the text of the screen's table it shows until the screen writes
// the line (-1 none), the middle of its band, and where it starts when not where the array's
// lines do.
struct ModeLine {
  int32_t text;
  float y;
  float x = 0.0f;
  bool ownX = false;
};

// A font leaf over a column panel centred at y, carrying the key's text array (or, with key -1,
// fixed lines): its lines start at x (end there with kAlignRight), glyph high, and read their
// texts from the screen's own table. The panel itself is a bare quad under it.
ScreenLeaf modeColumnLines(int32_t leafControl, int32_t key, float y, float height, float x, uint32_t glyph, int32_t align,
                           const std::vector<ModeLine>& lines) {
  FitArrayParam p;
  p.shared.align = align;
  p.shared.sortGroup = kModeTextSortGroup;
  p.shared.width = glyph;
  for (const ModeLine& l : lines) {
    FitLine line;
    line.staticText = l.text;
    line.x = static_cast<int32_t>((l.ownX ? l.x : x) - kModeColumnX);
    // The glyphs hang below the line's point: it stands half a glyph above the band's middle.
    line.y = static_cast<int32_t>(l.y - y + static_cast<float>(glyph) / 2.0f);
    p.lines.push_back(line);
  }
  ScreenLeaf leaf;
  leaf.leafControlId = leafControl;
  leaf.kind = kFontLeaf;
  leaf.textSlot = kModeTextSlot;
  leaf.x = kModeColumnX;
  leaf.y = y;
  leaf.width = kModeColumnW;
  leaf.height = height;
  leaf.quadDrawn = false;
  leaf.lists = {screenList(0, {vostMom(kFiTArrayText2, fitArrayText2Block(p), key)})};
  placeAtCentre(leaf);
  return leaf;
}

// The sticker names' sheet: cell n names event sticker n (an empty cell for 0, an empty place),
// its number for an id the data tree has no sticker for; its last cell the dashes the first
// place shows until the screen sets the event's stickers. 24 x 12 texels to a cell, one to a
// row, drawn twice their size on the reward panel.
constexpr uint32_t kModeStickerCellW = 24;
constexpr uint32_t kModeStickerCellH = 12;
constexpr uint32_t kModeStickerSheetH = 2048;
constexpr int32_t kModeNoStickerCell = static_cast<int32_t>(kModeStickerSheetH / kModeStickerCellH) - 1;
constexpr float kModeStickerScale = 2.0f;
constexpr int32_t kModeStickerSlot = kModeLampSlot + 3;
constexpr int32_t kModeStickerVirtualId = kModeLampVirtualId + 3;
constexpr int32_t kModeStickerKey = 9;

VlrsEntry modeStickerSheet() {
  std::vector<std::string> words(kModeStickerSheetH / kModeStickerCellH);
  for (size_t n = 1; n < words.size(); ++n) words[n] = std::to_string(n);
  for (const mkgamedata::EventSticker& sticker : mkgamedata::eventStickers()) {
    if (sticker.id > 0 && static_cast<size_t>(sticker.id) < words.size()) words[static_cast<size_t>(sticker.id)] = sticker.name;
  }
  words[static_cast<size_t>(kModeNoStickerCell)] = "--";
  _sSerial::_sSceneDatabase* db = velmWordSheet("mode_stickers", kModeStickerCellW, kModeStickerCellH, 1, words, 0, false);
  VlrsEntry entry{mkscenedb::databaseFile(db, "zfo"), kModeStickerVirtualId};
  db->unlink();
  return entry;
}

// Key 9's three stickers side by side, their centres `pitch` apart about the leaf.
constexpr float kModeStickerPitch = 120.0f;
ScreenLeaf modeStickers(int32_t leafControl, float x, float y) {
  LayerDrawParam p;
  p.cellWidth = static_cast<float>(kModeStickerCellW);
  p.cellHeight = static_cast<float>(kModeStickerCellH);
  LayerMotion size;
  for (float* s : {size.scaleX, size.scaleY}) s[0] = s[1] = kModeStickerScale;
  p.motions = {size};
  p.colours = {LayerColour{}};
  for (int32_t i = 0; i < 3; ++i) {
    LayerRecord r;
    r.colour = 0;
    r.motion = 0;
    r.sortOffset = kModeTextSortGroup;
    r.pattern = i == 0 ? kModeNoStickerCell : 0;
    r.x = static_cast<int32_t>(kModeStickerPitch * static_cast<float>(i - 1));
    p.layers.push_back(r);
  }
  ScreenLeaf leaf = panel(leafControl, x, y, 0.0f, 0.0f, 0, vostMom(kLayerDraw2, layerDraw2Block(p), kModeStickerKey));
  leaf.slot = kModeStickerSlot;
  leaf.quadDrawn = false;
  placeAtCentre(leaf);
  return leaf;
}

ScreenTable modeScreen() {
  // Leaf controls 0 to 7 carry the lists of the eight groups (buttons, entry balloon, scale,
  // kind, reward, waiting note, record note, waiting banner).
  std::vector<ScreenLeaf> leaves = {
      controller({0, 1, 2, 3, 4, 5, 8}, -1, 0, 0), controller({0, 1, 2, 3, 4}, -1, 0, 1), controller({0, 1, 2}, -1, 0, 2),
      controller({0, 1, 2}, -1, 0, 3),             controller({0, 1}, -1, 0, 4),          controller({0, 1}, -1, 0, 5),
      controller({0, 1}, -1, 0, 6),                controller({0, 1}, -1, 0, 7)};
  // The buttons (lists of group 0), the cursor's frame round them, their labels over them, and
  // the line above the column asking for a choice until the decided list says it was made.
  for (int32_t button = 0; button < kModeButtons; ++button) leaves.push_back(modeButton(button));
  addModeCursorFrame(leaves);
  for (int32_t button = 0; button < kModeButtons; ++button) {
    leaves.push_back(modeTextLeaf(kModeLabelX, modeButtonY(button), kModeLabelGlyph, {screenList(0, {modeText(button, kModeLabelGlyph)})}));
  }
  {
    std::vector<MomList> ask;
    for (int32_t list = 0; list <= kModeButtons; ++list) ask.push_back(screenList(list, {modeText(kModeAskText, kModeAskGlyph)}));
    ask.push_back(screenList(kModeDecidedList, {modeText(kModeDecidedText, kModeAskGlyph)}));
    leaves.push_back(modeTextLeaf(kModeButtonX, modeButtonY(0) + kModeAskLift, kModeAskGlyph, std::move(ask)));
  }
  // The lamps' legend over their column, left of the asking line.
  {
    constexpr uint32_t kLegendGlyph = 20;
    const float x = kModeButtonLeft + kModeFrameMargin + kModeLampPitch * 1.5f;
    ScreenLeaf legend = modeTextLeaf(x, modeButtonY(0) + kModeAskLift, kLegendGlyph, {screenList(0, {modeText(kModeLampLegend, kLegendGlyph)})});
    legend.width = 3.0f * kModeLampPitch;
    leaves.push_back(legend);
  }
  // The keyed modules' leaves, never switched.
  int32_t fixed = 16;
  const auto add = [&leaves, &fixed](float x, float y, float w, float h, int32_t cell, Mom m) {
    leaves.push_back(panel(fixed++, x, y, w, h, cell, std::move(m)));
  };
  for (int32_t key = 0; key <= 2; ++key) leaves.push_back(modeLamps(fixed++, key));
  // The waiting note's line along the bottom, between the event picture and the guide bar: its
  // caption at the left of the first band, the note's two lines (key 3; the screen writes the
  // second while it waits for an opponent and blanks both otherwise) right of it.
  {
    constexpr float kLineH = 2.0f * static_cast<float>(kModeRecordPitch) + kModeNoteMargin;
    add(0.0f, kModeWaitLineY, 1000.0f, kLineH, 3, Mom{});
    leaves.back().lists = {screenList(0, {})};
    const float band0 = kModeWaitLineY + static_cast<float>(kModeRecordPitch) / 2.0f;
    const float band1 = kModeWaitLineY - static_cast<float>(kModeRecordPitch) / 2.0f;
    ScreenLeaf caption = modeTextLeaf(kModeWaitCaptionX, band0 + 1.0f, kModeWaitCaptionGlyph,
                                      {screenList(0, {modeText(kModeWaitCaption, kModeWaitCaptionGlyph)})});
    caption.width = 4.0f * kModeWaitCaptionGlyphW;
    leaves.push_back(caption);
    FitArrayParam p;
    p.shared.align = kAlignLeft;
    p.shared.sortGroup = kModeTextSortGroup;
    p.shared.width = kModeWaitGlyph;
    for (const float band : {band0, band1}) {
      FitLine line;
      line.x = static_cast<int32_t>(kModeWaitNoteX);
      line.y = static_cast<int32_t>(band - kModeWaitLineY + static_cast<float>(kModeWaitGlyph) / 2.0f);
      p.lines.push_back(line);
    }
    ScreenLeaf note = panel(fixed++, 0.0f, kModeWaitLineY, 1000.0f, kLineH, 3, vostMom(kFiTArrayText2, fitArrayText2Block(p), 3));
    note.kind = kFontLeaf;
    note.textSlot = kModeTextSlot;
    note.quadDrawn = false;
    placeAtCentre(note);
    leaves.push_back(note);
  }
  // Under the event column, the record note of group 6: it says so when this play's
  // time-attack record cannot be kept (list 1), and nothing under list 0.
  {
    ScreenLeaf note = modeTextLeaf(kModeColumnX, kModeRecordNoteY, kModeRecordGlyph,
                                   {screenList(0, {}), screenList(1, {modeText(kModeRecordNote, kModeRecordGlyph)})});
    note.leafControlId = kModeRecordControl;
    note.width = kModeColumnW;
    leaves.push_back(note);
  }
  // The right column, the event's description: its panels one under the other, from the title
  // down, none over another, each a bare panel under the lines over it. Each line of an event's
  // figure has its caption at the panel's left; until the screen writes the event's figures
  // (when the cursor comes to the event, or with no event never) they show dashes.
  {
    float top = kModeColumnTop;
    // A bare panel of n bands; the middle of band i.
    const auto box = [&](float h) {
      const float y = top - h / 2.0f;
      ScreenLeaf b = panel(fixed++, kModeColumnX, y, kModeColumnW, h, 3, Mom{});
      b.lists = {screenList(0, {})};
      leaves.push_back(b);
      top -= h + kModeColumnGap;
      return y;
    };
    const auto bandY = [](float panelY, float h, int32_t n, int32_t i) {
      const float band = (h - kModeNoteMargin) / static_cast<float>(n);
      return panelY + h / 2.0f - kModeNoteMargin / 2.0f - band * (static_cast<float>(i) + 0.5f);
    };
    // The title line: its panel, and over it the event's title (key 5), which says that no
    // event runs until the screen writes an event's title there (with no event, or the event
    // server out of reach, it writes none).
    {
      constexpr float kTitleHeight = 40.0f;
      constexpr uint32_t kTitleGlyph = 24;
      const float y = box(kTitleHeight);
      FitTextParam p;
      p.staticText = kModeNoEventText;
      p.align = kAlignCentred;
      p.sortGroup = kModeTextSortGroup;
      p.width = kTitleGlyph;
      leaves.push_back(modeTextLeaf(kModeColumnX, y, kTitleGlyph, {screenList(0, {vostMom(kFiTDraw2, fitDraw2Block(p), 5)})}));
    }
    // The event's facts: the period, the course, the condition to win and the entry fee (key 7,
    // lines 0 to 3), captioned by key 6, whose line 2 the screen writes (the condition's kind).
    {
      constexpr float h = 4.0f * kModeNotePitch + kModeNoteMargin;
      const float y = box(h);
      std::vector<ModeLine> captions, figures;
      const int32_t texts[] = {kModePeriodCaption, kModeCourseCaption, kModeConditionCaption, kModeCostCaption};
      for (int32_t i = 0; i < 4; ++i) {
        captions.push_back({texts[i], bandY(y, h, 4, i)});
        figures.push_back({kModeNoFigure, bandY(y, h, 4, i)});
      }
      // Key 7's line 4 is the reward's caption, on the panel below.
      const float rewardH = 2.0f * kModeNotePitch + kModeNoteMargin;
      const float rewardY = top - rewardH / 2.0f;
      figures.push_back({kModeRewardCaption, bandY(rewardY, rewardH, 2, 0), kModeCaptionX, true});
      leaves.push_back(modeColumnLines(fixed++, 6, y, h, kModeCaptionX, kModeColumnGlyph, kAlignLeft, captions));
      leaves.push_back(modeColumnLines(fixed++, 7, y, h, kModeValueX, kModeColumnGlyph, kAlignLeft, figures));
      // The reward: its caption (key 7 line 4: the reward's kind once written) over the stickers
      // to win (key 9), which name themselves; none until the screen sets them.
      box(rewardH);
      leaves.push_back(modeStickers(fixed++, kModeColumnX, bandY(rewardY, rewardH, 2, 1)));
    }
    // The appendix (key 8, two lines), under its caption.
    {
      constexpr float h = 3.0f * kModeNotePitch + kModeNoteMargin;
      const float y = box(h);
      leaves.push_back(modeColumnLines(fixed++, -1, y, h, kModeCaptionX, kModeColumnGlyph, kAlignLeft,
                                       {{kModeAppendixCaption, bandY(y, h, 3, 0)}}));
      leaves.push_back(modeColumnLines(fixed++, 8, y, h, kModeCaptionX, kModeAppendixGlyph, kAlignLeft,
                                       {{kModeNoFigure, bandY(y, h, 3, 1)}, {-1, bandY(y, h, 3, 2)}}));
    }
    // The border and the player's own figure (key 11, right), captioned by key 10 (left).
    {
      constexpr float h = 2.0f * kModeNotePitch + kModeNoteMargin;
      const float y = box(h);
      leaves.push_back(modeColumnLines(fixed++, 10, y, h, kModeCaptionX, kModeColumnGlyph, kAlignLeft,
                                       {{kModeBorderCaption, bandY(y, h, 2, 0)}, {kModeScoreCaption, bandY(y, h, 2, 1)}}));
      leaves.push_back(modeColumnLines(fixed++, 11, y, h, kModeColumnRight - 10.0f, kModeColumnGlyph, kAlignRight,
                                       {{kModeNoFigure, bandY(y, h, 2, 0)}, {kModeNoFigure, bandY(y, h, 2, 1)}}));
    }
  }
  // The event picture (virtual id 5) beside the event banner.
  leaves.push_back(pictureLeaf(40, kFirstOwnSlot, -300.0f, -200.0f, 256.0f, 128.0f));
  ScreenTable t{"JP", "M010_mode_base_m_R8A", {trunkOf(std::move(leaves))}};
  {
    // The slot's stand-in until the sequence puts the event's picture in: the banner of no event.
    _sSerial::_sSceneDatabase* db = eventBanner("mode_event_slot0", 0, 64, 32);
    t.extraPack = {VlrsEntry{mkscenedb::databaseFile(db, "zfo"), static_cast<int32_t>(vostmode::kEventPictureId)}};
    db->unlink();
  }
  t.extraPack.push_back(VlrsEntry{textTableStream(modeTexts()), kModeTextVirtualId});
  for (int32_t key = 0; key <= 2; ++key) t.extraPack.push_back(modeLampSheet(key));
  t.extraPack.push_back(modeStickerSheet());
  return t;
}

// ---- The opponent's course choice: trunk 0 the selection view (keys 0 to 7 in pairs: course,
// route, weather, time), 1 the selecting note, 2 the waiting panel ----

ScreenTable selectingScreen() {
  ScreenTable t{"JP", "Z100_course_selecting_m_R8", {}};
  {
    std::vector<ScreenLeaf> leaves = {controller({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -1, 0, 0),
                                      controller({0, 1, 2, 3, 4, 5, 6, 8, 9}, 9, 0, 1)};
    // What the row of choices shows, over it.
    leaves.push_back(captionOver(leaves[0], "COURSE CONDITIONS", 0.0f, 70.0f, 28));
    for (int32_t key = 0; key < 8; ++key) {
      leaves.push_back(panel(2 + key, -420.0f + 120.0f * static_cast<float>(key), 0.0f, 110.0f, 80.0f, 19 + key / 2,
                             vostMom(kListDraw2, patterns(1), key)));
    }
    t.trunks.push_back(trunkOf(std::move(leaves)));
  }
  t.trunks.push_back(trunkOf({controller({0, 9}, 9, 0, 0), panel(1, 0.0f, 250.0f, 600.0f, 60.0f, 3, vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false)))}));
  t.trunks.push_back(trunkOf({controller({0, 9}, 9, 0, 1), panel(1, 0.0f, -250.0f, 600.0f, 60.0f, 3, vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false)))}));
  return t;
}

// The records panel: keys 0 to 4 two lines each (times, holders, heading, own times, cars).
// The bands stand heading first (key 2), then the two records' times (key 0) and their holders
// (key 1), then the player's own two times (key 3) and their cars (key 4). Each time is named on
// its line at the band's left (texts of the panel's own table), clear of the centred times: the
// course's best and the best in the player's car, the player's best and the player's best in
// this car.
constexpr float kRecordsX = 350.0f;
constexpr float kRecordsW = 560.0f;
constexpr float kRecordsBandH = 64.0f;
constexpr float kRecordsTop = 250.0f;
constexpr float kRecordsPitch = 70.0f;
constexpr uint32_t kRecordsLabelGlyph = 20;
constexpr int32_t kRecordsBandOfKey[5] = {1, 2, 0, 3, 4};

TextTable recordsTexts() {
  TextTable table;
  table.name = "records_text";
  const char* const texts[] = {"コース記録", "車種別記録", "自己記録", "この車で"};
  uint32_t n = 0;
  for (const char* t : texts) table.texts.emplace_back(n++, t);
  return table;
}

// Text `entry` of the panel's table left-aligned from x, its middle on y.
ScreenLeaf recordsLabel(int32_t leafControl, int32_t entry, float x, float y) {
  FitTextParam p;
  p.staticText = entry;
  p.sortGroup = kScreenTextSortGroup;
  p.width = kRecordsLabelGlyph;
  ScreenLeaf leaf;
  leaf.leafControlId = leafControl;
  leaf.kind = kFontLeaf;
  leaf.textSlot = kFirstOwnSlot;
  // The text starts at the leaf's origin; its glyphs hang below it, so the origin stands half a
  // glyph above the line's middle.
  leaf.x = x;
  leaf.y = y + static_cast<float>(kRecordsLabelGlyph) / 2.0f;
  leaf.width = 120.0f;
  leaf.height = static_cast<float>(kRecordsLabelGlyph) * 2.0f;
  leaf.quadDrawn = false;
  leaf.lists = {screenList(0, {vostMom(kFiTDraw2, fitDraw2Block(p))})};
  placeAtCentre(leaf);
  return leaf;
}

ScreenTable recordsScreen() {
  std::vector<ScreenLeaf> leaves = {controller({0})};
  const auto bandY = [](int32_t key) { return kRecordsTop - kRecordsPitch * static_cast<float>(kRecordsBandOfKey[key]); };
  for (int32_t key = 0; key < 5; ++key) {
    leaves.push_back(panel(1 + key, kRecordsX, bandY(key), kRecordsW, kRecordsBandH, 3,
                           vostMom(kFiTArrayText2, bandLines(2, kRecordsBandH, 24, kAlignCentred, kScreenTextSortGroup), key)));
  }
  // The lines' middles a quarter of the band above and below its middle.
  int32_t control = 10;
  int32_t entry = 0;
  for (int32_t key : {0, 3}) {
    for (int32_t line = 0; line < 2; ++line) {
      const float y = bandY(key) + kRecordsBandH / 4.0f - kRecordsBandH / 2.0f * static_cast<float>(line);
      leaves.push_back(recordsLabel(control++, entry++, kRecordsX - kRecordsW / 2.0f + 12.0f, y));
    }
  }
  ScreenTable t{"JP", "CRS000_TA_records_m_R8", {trunkOf(std::move(leaves))}};
  t.extraPack.push_back(VlrsEntry{textTableStream(recordsTexts()), 5});
  return t;
}

// The course-condition picture: branch 1, first selector 0, lists 0 to 6 (open, the four
// conditions, decided). It stands under the menus' column, clear of the records panel and the
// music line on the right half.
// The tree has no pictures of the conditions: the panel names the condition its list shows in
// words, a cell of a sheet of its own on the condition leaf of branch 1 (over the panel): list n
// (2 to 5) cell n, "FINE DAY", "RAIN DAY", "FINE NIGHT", "RAIN NIGHT"; list 0 (the panel
// opens on the weather step, whose weather and time both start on their first item) the first
// of them. The decided list 6 is none of the word leaf's, which keeps the condition shown.
constexpr int32_t kConditionSlot = kFirstOwnSlot;
constexpr int32_t kConditionVirtualId = 20;
constexpr float kConditionCellW = 256.0f;
constexpr float kConditionCellH = 48.0f;
constexpr float kConditionX = -420.0f;
constexpr float kConditionY = -270.0f;

ScreenLeaf conditionWords() {
  constexpr int32_t kCentred = 4;
  ScreenLeaf leaf;
  leaf.leafControlId = 0;
  leaf.slot = kConditionSlot;
  leaf.width = leaf.height = 0.0f;
  leaf.quadDrawn = false;
  for (int32_t list = 0; list <= 5; ++list) {
    if (list == 1) continue;
    ListDrawParam p;
    p.cellWidth = kConditionCellW;
    p.cellHeight = kConditionCellH;
    p.anchor = kCentred;
    ListEntry e;
    e.pattern = list == 0 ? 2 : list;
    p.entries = {e};
    leaf.lists.push_back(screenList(list, {placedAt(kConditionX, kConditionY), vostMom(kListDraw2, listDraw2Block(p))}));
  }
  return leaf;
}

ScreenTable conditionScreen(const char* name, int32_t cell) {
  ScreenTrunk trunk;
  trunk.branches.push_back(ScreenBranch{0, {panel(1, kConditionX, kConditionY, 300.0f, 150.0f, cell, vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false)))}});
  ScreenBranch lists{1, {controller({0, 1, 2, 3, 4, 5, 6}, -1, 1, 0), conditionWords()}};
  lists.sortGroup = kScreenTextSortGroup;
  trunk.branches.push_back(lists);
  ScreenTable t{"JP", name, {trunk}};
  const std::vector<std::string> words = {"", "", "FINE DAY", "RAIN DAY", "FINE NIGHT", "RAIN NIGHT"};
  _sSerial::_sSceneDatabase* db = velmWordSheet(std::string(name) + "_words", static_cast<uint32_t>(kConditionCellW),
                                                static_cast<uint32_t>(kConditionCellH), 3, words);
  t.extraPack.push_back(VlrsEntry{mkscenedb::databaseFile(db, "zfo"), kConditionVirtualId});
  db->unlink();
  return t;
}

// A line of the screen's own text table (slot 4; the start menu's below).
ScreenLeaf startText(int32_t leafControl, float x, float y, float w, uint32_t glyph, int32_t entry, int32_t key = -1);

// The car select's type screen: trunk 2 the drivers' faces (keys 0 and 2) and captions (1 and
// 3); leaf controls 1 and 2 carry the faces' lists (0 hide, 1 show, 9 decided), and each
// caption's strip goes with them: a car without that driver leaves no empty strip standing.
// They stand on the right half under the car's information panel (trunk 1), each caption
// inside its strip.
ScreenTable carTypeScreen() {
  ScreenTable t{"JP", "Cnew020_cartype_m_R8", {trunkOf({controller({0})}), trunkOf({controller({0})})}};
  const auto strip = [](int32_t control, float y) {
    constexpr int32_t kStripCell = 3;
    ScreenLeaf leaf = panel(control, 400.0f, y, 400.0f, 40.0f, kStripCell, vostMom(kFadeSoftId, fadeSoftBlock(1, 10.0f, 10.0f, false)));
    leaf.lists[0].moms.push_back(panelCell(kStripCell));
    for (int32_t list : {1, 9}) {
      leaf.lists.push_back(screenList(list, {vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false)), panelCell(kStripCell)}));
    }
    return leaf;
  };
  t.trunks.push_back(trunkOf({controller({0, 1}, -1, 0, 0), controller({0, 1, 9}, 9, 0, 1), controller({0, 1, 9}, 9, 0, 2),
                              panel(3, kDriverFaceX, kDriverFaceY[0], kDriverFaceSize, kDriverFaceSize, 10, vostMom(kListDraw2, patterns(1), 0)),
                              strip(1, -5.0f), startText(7, 400.0f, -5.0f, 384.0f, 24, -1, 1),
                              panel(5, kDriverFaceX, kDriverFaceY[1], kDriverFaceSize, kDriverFaceSize, 11, vostMom(kListDraw2, patterns(1), 2)),
                              strip(2, -235.0f), startText(8, 400.0f, -235.0f, 384.0f, 24, -1, 3)}));
  return t;
}

// The shop screen: trunk 0 the menu, 1 the rival faces, 2 the car's placement, 3 the report.
// The menu stands in the menus' frame (x -600 to 600, y -300 to 300), under the top bar: a
// header row (the category's badge, picture and caption, the category bar), the columns'
// headings, the list on the left (the state column and three columns of texts, 16 rows for the
// parts, 12 for the tuning steps, the one the shop shows drawn over the same panels from the same
// first row, which the cursor starts on) and, on the right (from x 40), the part under the cursor
// (its name and description), the rival faces (trunk 1, shown with the menu), the part's step,
// state and maker, and at the foot the purchase's report (trunk 3), which opens over the menu
// clear of everything it shows.
constexpr float kShopHeaderY = 250.0f;
constexpr float kShopListTop = 176.0f;
constexpr float kShopRowPitch = 29.0f;
// The headings' row between the header row and the list.
constexpr float kShopHeadingY = 188.0f;
constexpr uint32_t kShopHeadingGlyph = 16;
constexpr int32_t kShopCategories = 7;
constexpr float kShopCategoryPitch = 80.0f;
constexpr float kShopStateX = -580.0f;
constexpr float kShopCursorLeft = -596.0f;
constexpr float kShopCursorRight = 40.0f;
// The right part's middle and width, and its rows.
constexpr float kShopRightX = 320.0f;
constexpr float kShopRightW = 560.0f;
constexpr float kShopPartRowY = -120.0f;
struct ShopColumn {
  float x, w;
};
constexpr uint32_t kShopNameGlyph = 16;
// The other columns' size, its glyphs inside the rows' pitch.
constexpr uint32_t kShopLineGlyph = 20;
constexpr ShopColumn kShopColumns[3] = {{-460.0f, 200.0f}, {-240.0f, 240.0f}, {-40.0f, 160.0f}};

// n layer rows of the list's pitch, centred on the leaf (as the text columns' bands are), over
// the list's panels (the words of the state sheet).
Block shopRows(int32_t n) {
  LayerDrawParam p;
  p.cellWidth = kShopRowPitch;
  p.cellHeight = kShopRowPitch;
  p.motions = {LayerMotion{}};
  p.colours = {LayerColour{}};
  const float height = kShopRowPitch * static_cast<float>(n);
  for (int32_t i = 0; i < n; ++i) {
    LayerRecord r;
    r.colour = 0;
    r.sortOffset = kScreenTextSortGroup;
    r.y = static_cast<int32_t>(height / 2.0f - kShopRowPitch * (static_cast<float>(i) + 0.5f));
    p.layers.push_back(r);
  }
  return layerDraw2Block(p);
}

// The category bar: one cell per category in a row centred on the leaf.
Block shopCategoryBar() {
  LayerDrawParam p;
  p.cellWidth = 64.0f;
  p.cellHeight = 32.0f;
  for (int32_t i = 0; i < kShopCategories; ++i) {
    LayerRecord r;
    r.x = static_cast<int32_t>(kShopCategoryPitch * (static_cast<float>(i) - static_cast<float>(kShopCategories - 1) / 2.0f));
    p.layers.push_back(r);
  }
  return layerDraw2Block(p);
}

// The headings of the list's columns, texts of the screen's own table (slot 4): the price's
// for every shop, the first two columns' by the shop's type (leaf control 1's lists: 0 the
// tuning shop, 1 to 3 the parts shops, 4 a parts shop's transmission or colour page, whose
// first column is blank, 5 its other pages).
constexpr int32_t kShopTextVirtualId = 5;
enum : int32_t { kShopStepHeading, kShopMakerHeading, kShopNameHeading, kShopPriceHeading };
constexpr int32_t kShopTypeLists = 6;
// Leaf control 0's lists: 0 the menu's opening, 1 to 8 the categories' pages.
constexpr int32_t kShopMenuLists = 9;
constexpr int32_t kShopBlankFirstColumnList = 4;

TextTable tuneShopTexts() {
  TextTable table;
  table.name = "tune_shop_text";
  const char* const texts[] = {"ステップ", "メーカー", "名称", "価格"};
  for (uint32_t i = 0; i < std::size(texts); ++i) table.texts.emplace_back(i, texts[i]);
  return table;
}

// A heading over column `column`: on leaf control 0 (shown with the menu) one text; on leaf
// control 1 the text of each shop type's list, -1 hiding it in that list.
ScreenLeaf shopHeading(int32_t leafControl, int32_t column, const std::vector<int32_t>& entries) {
  FitTextParam p;
  p.align = kAlignCentred;
  p.sortGroup = kScreenTextSortGroup;
  p.width = kShopHeadingGlyph;
  p.outline = 1;
  ScreenLeaf leaf;
  leaf.leafControlId = leafControl;
  leaf.kind = kFontLeaf;
  leaf.textSlot = kFirstOwnSlot;
  leaf.x = kShopColumns[column].x;
  leaf.y = kShopHeadingY + static_cast<float>(kShopHeadingGlyph) / 2.0f;
  leaf.width = kShopColumns[column].w;
  leaf.height = static_cast<float>(kShopHeadingGlyph) * 2.0f;
  leaf.quadDrawn = false;
  for (size_t list = 0; list < entries.size(); ++list) {
    const bool shown = entries[list] >= 0;
    p.staticText = shown ? entries[list] : kShopPriceHeading;
    leaf.lists.push_back(screenList(static_cast<int32_t>(list), {vostMom(kFadeSoftId, fadeSoftBlock(shown ? 0 : 1, 4.0f, 4.0f, true)),
                                                                 vostMom(kFiTDraw2, fitDraw2Block(p))}));
  }
  placeAtCentre(leaf);
  return leaf;
}

// The shop's pictures are words of sheets of its own (slots 5 on, after its text table): the
// category of each shop's page (the title and the report's picture, numbered alike: 1 to 5 the
// tuning steps' categories, 6 to 12 the accessory shop's, 13 to 18 the aero shop's), a tuning
// step, a part's state (1 fitted or the car's own, 2 in the stock, 4 the car's transmission or
// colour) and a parts maker (by maker id).
constexpr int32_t kShopTitleSlot = kFirstOwnSlot + 1;
constexpr int32_t kShopStepSlot = kFirstOwnSlot + 2;
constexpr int32_t kShopStateSlot = kFirstOwnSlot + 3;
constexpr int32_t kShopMakerSlot = kFirstOwnSlot + 4;
constexpr float kShopWordCellW = 256.0f;
constexpr float kShopWordCellH = 32.0f;
constexpr float kShopStepCellW = 64.0f;
constexpr float kShopStepCellH = 16.0f;
constexpr float kShopStateCell = 32.0f;
// The category bar's labels (key 2) and the tuning shop's badge (key 5), numbered alike: 1 to 5
// the tuning steps' categories, 9 to 15 the accessory shop's, 17 to 22 the aero shop's; the
// parts shops' badge: 1 to 7 the accessory shop's categories, 8 to 13 the aero shop's.
constexpr int32_t kShopTabSlot = kFirstOwnSlot + 5;
constexpr int32_t kShopBadgeSlot = kFirstOwnSlot + 6;
// The rivals' faces by face number.
constexpr int32_t kShopFaceSlot = kFirstOwnSlot + 7;
constexpr float kShopMarkCell = 64.0f;
// The lit tab of the current category.
constexpr int32_t kShopLitSlot = kFirstOwnSlot + 8;
constexpr float kShopLitW = 72.0f;
constexpr float kShopLitH = 40.0f;
constexpr float kShopFaceCell = 96.0f;

std::vector<std::string> shopTitleWords() {
  return {"",       "ENGINE", "INTAKE",  "SUSPENSION", "BODY",   "ELECTRICAL", "MUFFLER", "WHEEL",  "TRANSMISSION", "STICKER",
          "MIRROR", "OTHER",  "COLOUR",  "AERO SET",   "FRONT",  "SIDE",       "BUMPER",  "SPOILER", "BONNET"};
}

// The short marks of the categories, numbered as the titles' words.
std::vector<std::string> shopMarks() {
  return {"",     "ENG",  "AIR",  "SUSP", "BODY", "ELEC", "MUFF", "WHL",  "GEAR", "STKR",
          "MIRR", "ETC",  "COL",  "AERO", "FRNT", "SIDE", "BUMP", "SPLR", "BONN"};
}

std::vector<std::string> shopTabWords() {
  const std::vector<std::string> marks = shopMarks();
  std::vector<std::string> words(23);
  for (int32_t n = 1; n <= 5; ++n) words[static_cast<size_t>(n)] = marks[static_cast<size_t>(n)];
  for (int32_t n = 9; n <= 15; ++n) words[static_cast<size_t>(n)] = marks[static_cast<size_t>(n - 3)];
  for (int32_t n = 17; n <= 22; ++n) words[static_cast<size_t>(n)] = marks[static_cast<size_t>(n - 4)];
  return words;
}

std::vector<std::string> shopBadgeWords() {
  const std::vector<std::string> marks = shopMarks();
  std::vector<std::string> words(1);
  for (size_t n = 6; n < marks.size(); ++n) words.push_back(marks[n]);
  return words;
}

// A rival's face: the first name, as the rival is called in the story.
std::vector<std::string> shopFaceWords() {
  std::vector<std::string> words;
  for (const std::string& name : mkgamedata::storyRivalNames()) words.push_back(upperCase(name.substr(0, name.find(' '))));
  return words;
}

std::vector<std::string> shopStepWords() {
  std::vector<std::string> words(1);
  for (int32_t n = 1; n <= 8; ++n) words.push_back("STEP " + std::to_string(n));
  return words;
}

std::vector<std::string> shopMakerWords() {
  std::vector<std::string> words;
  for (const std::string& name : mkgamedata::partsMakerNames()) words.push_back(upperCase(name));
  return words;
}

std::vector<VlrsEntry> shopSheets() {
  std::vector<VlrsEntry> out;
  const auto add = [&out](_sSerial::_sSceneDatabase* db, int32_t virtualId) {
    out.push_back(VlrsEntry{mkscenedb::databaseFile(db, "zfo"), virtualId});
    db->unlink();
  };
  const uint32_t wordW = static_cast<uint32_t>(kShopWordCellW), wordH = static_cast<uint32_t>(kShopWordCellH);
  add(velmWordSheet("shop_titles", wordW, wordH, 2, shopTitleWords()), 20);
  add(velmWordSheet("shop_steps", static_cast<uint32_t>(kShopStepCellW), static_cast<uint32_t>(kShopStepCellH), 1, shopStepWords()), 21);
  add(velmWordSheet("shop_states", static_cast<uint32_t>(kShopStateCell), static_cast<uint32_t>(kShopStateCell), 1,
                    {"", "OWN", "STOCK", "", "OWN"}),
      22);
  add(velmWordSheet("shop_makers", wordW, wordH, 2, shopMakerWords()), 23);
  const uint32_t mark = static_cast<uint32_t>(kShopMarkCell);
  add(velmWordSheet("shop_tabs", mark, mark, 2, shopTabWords()), 24);
  add(velmWordSheet("shop_badges", mark, mark, 2, shopBadgeWords()), 25);
  add(velmWordSheet("shop_faces", static_cast<uint32_t>(kShopFaceCell), static_cast<uint32_t>(kShopFaceCell), 3, shopFaceWords(),
                    velmCellColour(10)),
      26);
  // One cell of the lit colour, no word on it.
  add(velmWordSheet("shop_lit", static_cast<uint32_t>(kShopLitW), static_cast<uint32_t>(kShopLitH), 1, {" "}, velmCellColour(8)), 27);
  return out;
}

// A layer module of one record on a word sheet, its cell drawn `scale` times its size, over the
// panels it stands on.
Block shopWordLayer(float cellW, float cellH, float scale) {
  LayerDrawParam p;
  p.cellWidth = cellW;
  p.cellHeight = cellH;
  LayerMotion motion;
  motion.scaleX[0] = motion.scaleX[1] = scale;
  motion.scaleY[0] = motion.scaleY[1] = scale;
  p.motions = {motion};
  p.colours = {LayerColour{}};
  LayerRecord r;
  r.colour = 0;
  r.sortOffset = kScreenTextSortGroup;
  p.layers.push_back(r);
  return layerDraw2Block(p);
}

// The category bar's labels: one cell per category in a row centred on the leaf, each of the
// given pattern.
Block shopTabLabels(const std::vector<int32_t>& patterns) {
  LayerDrawParam p;
  p.cellWidth = kShopMarkCell;
  p.cellHeight = kShopMarkCell;
  p.motions = {LayerMotion{}};
  p.colours = {LayerColour{}};
  for (size_t i = 0; i < patterns.size(); ++i) {
    LayerRecord r;
    r.pattern = patterns[i];
    r.colour = 0;
    // Over the lit tab.
    r.sortOffset = kScreenTextSortGroup + 1;
    r.x = static_cast<int32_t>(kShopCategoryPitch * (static_cast<float>(i) - static_cast<float>(kShopCategories - 1) / 2.0f));
    p.layers.push_back(r);
  }
  return layerDraw2Block(p);
}

// The lit cell under tab c of the category bar.
Block shopLitTab(int32_t c) {
  LayerDrawParam p;
  p.cellWidth = kShopLitW;
  p.cellHeight = kShopLitH;
  p.motions = {LayerMotion{}};
  p.colours = {LayerColour{}};
  LayerRecord r;
  r.colour = 0;
  r.sortOffset = kScreenTextSortGroup;
  r.x = static_cast<int32_t>(kShopCategoryPitch * (static_cast<float>(c) - static_cast<float>(kShopCategories - 1) / 2.0f));
  p.layers.push_back(r);
  return layerDraw2Block(p);
}

// A leaf on leaf control 1, whose lists follow the shop's type (0 the tuning shop, 1 and 2 the
// accessory shops, 3 the aero shop, 4 and 5 an accessory shop's pages): in each list for which
// `mom` gives a module it shows that module, in the others it is hidden and has none under the
// key, so that the key reaches the module of the shop on show.
ScreenLeaf shopTypeLeaf(ScreenLeaf leaf, const std::function<std::optional<Mom>(int32_t list)>& mom) {
  leaf.leafControlId = 1;
  leaf.lists.clear();
  for (int32_t list = 0; list < kShopTypeLists; ++list) {
    const std::optional<Mom> m = mom(list);
    if (m) {
      leaf.lists.push_back(screenList(list, {vostMom(kFadeSoftId, fadeSoftBlock(0, 4.0f, 4.0f, true)), *m}));
    } else {
      leaf.lists.push_back(screenList(list, {vostMom(kFadeSoftId, fadeSoftBlock(1, 4.0f, 4.0f, true))}));
    }
  }
  return leaf;
}

// A leaf of the word sheet in the slot: no quad of its own, held at its centre.
ScreenLeaf shopWordLeaf(ScreenLeaf leaf, int32_t slot) {
  leaf.slot = slot;
  leaf.quadDrawn = false;
  placeAtCentre(leaf);
  return leaf;
}

ScreenTable tuneShopScreen() {
  ScreenTable t{"JP", "TUN000_tune_shop_m_R8", {}};
  t.extraPack = {VlrsEntry{textTableStream(tuneShopTexts()), kShopTextVirtualId}};
  for (VlrsEntry& e : shopSheets()) t.extraPack.push_back(std::move(e));
  {
    std::vector<ScreenLeaf> leaves = {controller({0, 1, 2, 3, 4, 5, 6, 7, 8}, -1, 0, 0), controller({0, 1, 2, 3, 4, 5}, -1, 0, 1)};
    const auto add = [&](int32_t control, float x, float y, float w, float h, int32_t cell, Mom m) {
      leaves.push_back(panel(control, x, y, w, h, cell, std::move(m)));
      return leaves.size() - 1;
    };
    const float barW = kShopCategoryPitch * static_cast<float>(kShopCategories);
    add(2, kShopRightX, kShopHeaderY, barW, 48.0f, 13, vostMom(kLayerDraw2, shopCategoryBar(), 1));
    // The bar's labels (key 2): each shop type's categories by their marks, a category the shop
    // has not left blank.
    const auto tabs = [](int32_t list) -> std::optional<Mom> {
      std::vector<int32_t> labels;
      if (list == 0) {
        labels = {1, 2, 3, 4, 5, 0, 0};
      } else if (list == 3) {
        labels = {17, 18, 19, 20, 21, 22, 0};
      } else {
        labels = {9, 10, 11, 12, 13, 14, 15};
      }
      return vostMom(kLayerDraw2, shopTabLabels(labels), 2);
    };
    // The current category's tab is lit under its label: leaf control 0's lists 1 to 7 are the
    // categories' pages, each lighting its own tab.
    {
      ScreenLeaf lit;
      lit.leafControlId = 0;
      lit.slot = kShopLitSlot;
      lit.quadDrawn = false;
      lit.x = kShopRightX;
      lit.y = kShopHeaderY;
      for (int32_t list = 0; list < kShopMenuLists; ++list) {
        const int32_t c = list - 1;
        if (c < 0 || c >= kShopCategories) {
          lit.lists.push_back(screenList(list, {vostMom(kFadeSoftId, fadeSoftBlock(1, 4.0f, 4.0f, true))}));
        } else {
          lit.lists.push_back(screenList(list, {vostMom(kLayerDraw2, shopLitTab(c))}));
        }
      }
      placeAtCentre(lit);
      leaves.push_back(std::move(lit));
    }
    ScreenLeaf tabLeaf = panel(3, kShopRightX, kShopHeaderY, barW, 48.0f, 14, vostMom(kFadeSoftId, fadeSoftBlock(0, 4.0f, 4.0f, true)));
    tabLeaf.slot = kShopTabSlot;
    tabLeaf.quadDrawn = false;
    tabLeaf = shopTypeLeaf(std::move(tabLeaf), tabs);
    placeAtCentre(tabLeaf);
    leaves.push_back(std::move(tabLeaf));
    // The page's title (key 4) names its category in words; the badge beside it (key 5) its
    // mark: the tuning shop numbers its categories as the bar's labels, the parts shops as their
    // own sheet (the same pattern is another category in each).
    leaves.push_back(shopWordLeaf(panel(4, -450.0f, kShopHeaderY, 180.0f, 60.0f, 15,
                                        vostMom(kLayerDraw2, shopWordLayer(kShopWordCellW, kShopWordCellH, 1.0f), 4)),
                                  kShopTitleSlot));
    add(5, -570.0f, kShopHeaderY, 60.0f, 60.0f, 16, vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false)));
    for (const auto& [slot, tuning] : {std::pair{kShopTabSlot, true}, std::pair{kShopBadgeSlot, false}}) {
      ScreenLeaf badge = panel(1, -570.0f, kShopHeaderY, 60.0f, 60.0f, 0, vostMom(kFadeSoftId, fadeSoftBlock(0, 4.0f, 4.0f, true)));
      badge.slot = slot;
      badge.quadDrawn = false;
      badge = shopTypeLeaf(std::move(badge), [tuning = tuning](int32_t list) -> std::optional<Mom> {
        if ((list == 0) != tuning) return std::nullopt;
        return vostMom(kLayerDraw2, shopWordLayer(kShopMarkCell, kShopMarkCell, 1.0f), 5);
      });
      placeAtCentre(badge);
      leaves.push_back(std::move(badge));
    }
    // The captions (key 7): the parts shops' pages name their columns or their page; the
    // tuning shop and the aero shop write none, so the panel stands only in the others.
    {
      ScreenLeaf caption = panel(6, -160.0f, kShopHeaderY, 400.0f, 96.0f, 3, vostMom(kFiTArrayText2, textArray2(3), 7));
      caption = shopTypeLeaf(std::move(caption), [](int32_t list) -> std::optional<Mom> {
        if (list == 0 || list == 3) return std::nullopt;
        return vostMom(kFiTArrayText2, textArray2(3), 7);
      });
      // One colour whichever list shows it.
      for (velkwriter::MomList& list : caption.lists) list.moms.insert(list.moms.begin(), panelCell(3));
      leaves.push_back(std::move(caption));
    }
    // The part under the cursor: its name and description, its step, state and maker.
    add(7, kShopRightX, 190.0f, kShopRightW, 40.0f, 3, vostMom(kFiTDraw2, text(), 8));
    // The description (key 9) is the tuning shop's only: the parts shops write none, so its
    // panel stands in the tuning shop alone.
    {
      ScreenLeaf description = shopTypeLeaf(panel(8, kShopRightX, 142.0f, kShopRightW, 40.0f, 3, vostMom(kFiTDraw2, text(), 9)),
                                             [](int32_t list) -> std::optional<Mom> {
                                               if (list != 0) return std::nullopt;
                                               return vostMom(kFiTDraw2, text(), 9);
                                             });
      for (velkwriter::MomList& list : description.lists) list.moms.insert(list.moms.begin(), panelCell(3));
      leaves.push_back(std::move(description));
    }
    // The maker's mark (key 11) is the parts shops' only: the tuning shop names no maker.
    leaves.push_back(shopWordLeaf(shopTypeLeaf(panel(10, 330.0f, kShopPartRowY, 160.0f, 60.0f, 17, vostMom(kFadeSoftId, fadeSoftBlock(0, 4.0f, 4.0f, true))),
                                               [](int32_t list) -> std::optional<Mom> {
                                                 if (list == 0) return std::nullopt;
                                                 return vostMom(kLayerDraw2, shopWordLayer(kShopWordCellW, kShopWordCellH, 1.0f), 11);
                                               }),
                                  kShopMakerSlot));
    leaves.push_back(shopWordLeaf(panel(15, 200.0f, kShopPartRowY, 60.0f, 60.0f, 19,
                                        vostMom(kLayerDraw2, shopWordLayer(kShopStateCell, kShopStateCell, 2.0f), 16)),
                                  kShopStateSlot));
    leaves.push_back(sheetCell(16, kShopStepSlot, 100.0f, kShopPartRowY, kShopStepCellW, kShopStepCellH, 2.0f, 17));
    // The list: the parts' 16 rows on the panels, the tuning steps' 12 over the same panels.
    for (const auto& [rows, stateKey, firstKey, firstControl, stateControl] :
         {std::tuple{cVostTuneShopMenu::kLines, 12, 13, 11, 9}, std::tuple{cVostTuneShopMenu::kTuningLines, 18, 19, 17, 14}}) {
      const float height = kShopRowPitch * static_cast<float>(rows);
      const float middle = kShopListTop - height / 2.0f;
      const bool parts = rows == cVostTuneShopMenu::kLines;
      // The state column says each line's state in words of the state sheet.
      leaves.push_back(shopWordLeaf(panel(stateControl, kShopStateX, middle, 32.0f, height, 18, vostMom(kLayerDraw2, shopRows(rows), stateKey)),
                                    kShopStateSlot));
      // The tuning steps' leaves draw no panel of their own (the parts' lie under them), so the
      // panels' layout leaves them: they are placed here.
      for (int32_t c = 0; c < 3; ++c) {
        // The names in a smaller type: a transmission's name is twice as long as most, and
        // stays clear of the price beside it.
        const Block lines = c == 1 ? bandLines(rows, height, kShopNameGlyph) : bandLines(rows, height, kShopLineGlyph);
        const size_t column = add(firstControl + c, kShopColumns[c].x, middle, kShopColumns[c].w, height, 3,
                                  vostMom(kFiTArrayText2, lines, firstKey + c));
        leaves[column].quadDrawn = parts;
        if (!parts) placeAtCentre(leaves[column]);
      }
    }
    // The columns' headings.
    std::vector<int32_t> first(kShopTypeLists, kShopMakerHeading);
    first[0] = kShopStepHeading;
    first[kShopBlankFirstColumnList] = -1;
    leaves.push_back(shopHeading(1, 0, first));
    leaves.push_back(shopHeading(0, 1, std::vector<int32_t>(kShopMenuLists, kShopNameHeading)));
    leaves.push_back(shopHeading(0, 2, std::vector<int32_t>(kShopMenuLists, kShopPriceHeading)));
    // The cursor over the list's rows, after the list's panels so that it draws over them.
    add(20, (kShopCursorLeft + kShopCursorRight) / 2.0f, kShopListTop - kShopRowPitch / 2.0f, kShopCursorRight - kShopCursorLeft,
        kShopRowPitch, 8, vostMom(kTransMatrixSoft, grid(1, cVostTuneShopMenu::kLines, 1, -static_cast<int32_t>(kShopRowPitch)), 10));
    t.trunks.push_back(trunkOf(std::move(leaves)));
  }
  {
    // Each face (keys 0 and 2) a cell of the faces' sheet (the rival's name on a square of its
    // own) at the right part's right end, the name's panel (keys 1 and 3) left of it: in the
    // second branch, on leaf control 1 for the first rival and 2 for the second, shown by their
    // lists 1 and hidden by 9 (a part one rival uses shows no second face). Between the part's
    // description and its step row.
    ScreenTrunk faces = trunkOf({controller({0, 1, 2, 3}, -1, 0, 1)});
    ScreenBranch rivals = stepBranch({{1, {1, 9}}, {2, {1, 9}}});
    for (const auto& [which, y] : {std::pair{1, 70.0f}, std::pair{2, -30.0f}}) {
      const int32_t key = which == 1 ? 0 : 2;
      ScreenLeaf face = sheetCell(which, kShopFaceSlot, 540.0f, y, kShopFaceCell, kShopFaceCell, 1.0f, key);
      ScreenLeaf name = panel(which, 330.0f, y, 280.0f, 68.0f, 3, vostMom(kFiTArrayText2, textArray2(2), key + 1));
      for (ScreenLeaf* leaf : {&face, &name}) {
        const velkwriter::MomList shown = leaf->lists[0];
        leaf->lists.clear();
        // List 0 (before the first rival opens) hides it too.
        for (const int32_t list : {0, 1, 9}) {
          velkwriter::MomList l = shown;
          l.momListId = list;
          l.moms.push_back(vostMom(kFadeSoftId, fadeSoftBlock(list == 1 ? 0 : 1, 10.0f, 10.0f, false)));
          leaf->lists.push_back(std::move(l));
        }
      }
      // One colour whichever list shows it.
      for (velkwriter::MomList& l : name.lists) l.moms.insert(l.moms.begin(), panelCell(3));
      rivals.leaves.push_back(std::move(face));
      rivals.leaves.push_back(std::move(name));
    }
    faces.branches.push_back(std::move(rivals));
    t.trunks.push_back(faces);
  }
  {
    Block place;
    place.words.assign(4, 0);
    // The car's placement (key 0) only places the car: nothing of it is drawn.
    ScreenLeaf car = panel(1, 0.0f, 0.0f, 8.0f, 8.0f, 0, vostMom(kTranslateSoft, place, 0));
    car.quadDrawn = false;
    t.trunks.push_back(trunkOf({controller({0}), std::move(car)}));
  }
  // The report: its box, the category's words (key 0) over it, the message and the note, at
  // the foot of the right part, under the part's step row: it leaves the list and every line
  // of the part in sight. The message and the note in smaller sizes, so that the longest (a
  // transmission's name and the stocker's note) fit the box's width.
  {
    constexpr float kReportY = -228.0f;
    const auto line = [](uint32_t glyph) {
      FitTextParam p;
      p.align = kAlignMiddle;
      p.width = glyph;
      return fitDraw2Block(p);
    };
    t.trunks.push_back(
        trunkOf({controller({0, 1, 2, 3, 4, 5, 6, 7}, -1, 0, 0),
                 panel(1, kShopRightX, kReportY, kShopRightW, 140.0f, 21, vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false))),
                 shopWordLeaf(panel(4, kShopRightX, kReportY + 48.0f, 256.0f, 32.0f, 0,
                                    vostMom(kLayerDraw2, shopWordLayer(kShopWordCellW, kShopWordCellH, 1.0f), 0)),
                              kShopTitleSlot),
                 panel(2, kShopRightX, kReportY + 6.0f, kShopRightW - 20.0f, 36.0f, 3, vostMom(kFiTDraw2, line(20), 1)),
                 panel(3, kShopRightX, kReportY - 36.0f, kShopRightW - 20.0f, 36.0f, 3, vostMom(kFiTDraw2, line(18), 2))}));
  }
  return t;
}

// The rival choice's pictures: the course row's sheets (K020, one cell per rival at the row's
// base number plus the rival's place among the course's rivals) and the screen's own sheet of
// the courses. The portrait is the rival's initials, its glow a frame round the cell, the name
// picture the rival's name, the car picture its car's name.
constexpr float kRivalPortraitCellW = 64.0f;
constexpr float kRivalPortraitCellH = 48.0f;
constexpr uint32_t kRivalPortraitDot = 3;
constexpr float kRivalNameCellW = 128.0f;
constexpr float kRivalNameCellH = 16.0f;
constexpr int32_t kRivalSheetCells = 9;
// The pictures' slots (the course row's five at virtual ids 10, 11, 1, 4 and 2), then the
// course sheet of key 5.
constexpr int32_t kRivalPortraitSlot = kFirstOwnSlot;
constexpr int32_t kRivalGlowSlot = kFirstOwnSlot + 1;
constexpr int32_t kRivalNameSlot = kFirstOwnSlot + 2;
constexpr int32_t kRivalCourseSlot = kFirstOwnSlot + 5;
constexpr int32_t kRivalCourseVirtualId = 30;
// The stars' picture after the course sheet: one star, which the copy module draws as often as
// the rival has stars, 32 apart rightwards from the row's left end.
constexpr int32_t kRivalStarSlot = kFirstOwnSlot + 6;
constexpr int32_t kRivalStarVirtualId = 31;
constexpr uint32_t kRivalStarSize = 32;
constexpr float kRivalStarPitch = 32.0f;
constexpr float kRivalStarsLeft = -40.0f;
constexpr float kRivalStarsY = -160.0f;

// The small portraits' row: two sheets after the star (the chips, and the chips lit as the
// cursor's frame), seven cells each (0 clear, n the n-th rival of the course), under the course
// menu's column.
constexpr int32_t kRivalSmallSlot = kFirstOwnSlot + 7;
constexpr int32_t kRivalSmallFrameSlot = kFirstOwnSlot + 8;
constexpr int32_t kRivalSmallVirtualId = 32;
constexpr int32_t kRivalSmallFrameVirtualId = 33;
constexpr int32_t kRivalSmallCells = 7;
constexpr float kRivalSmallCellW = 48.0f;
constexpr float kRivalSmallCellH = 32.0f;
constexpr uint32_t kRivalSmallDot = 3;
constexpr float kRivalSmallPitch = 56.0f;
constexpr float kRivalSmallX = -394.0f;
constexpr float kRivalSmallY = -222.0f;

// The row's layers: six entries left to right about the leaf, each drawn in colour 0 (as the
// sheet is) or 1 (greyed: a veiled or unselectable rival).
Block smallPortraitRow() {
  LayerDrawParam p;
  p.cellWidth = kRivalSmallCellW;
  p.cellHeight = kRivalSmallCellH;
  p.motions = {LayerMotion{}};
  LayerColour grey;
  for (float* c : {grey.red, grey.green, grey.blue}) c[0] = c[1] = 0.45f;
  p.colours = {LayerColour{}, grey};
  for (int32_t e = 0; e < 6; ++e) {
    LayerRecord r;
    r.colour = 0;
    r.sortOffset = kScreenTextSortGroup;
    r.x = static_cast<int32_t>(kRivalSmallPitch * (static_cast<float>(e) - 2.5f));
    p.layers.push_back(r);
  }
  return layerDraw2Block(p);
}

// Whether the point (x, y) (y down) lies inside a five-pointed star about (c, c), its points
// `outer` from the middle and its notches `inner`, one point straight up.
bool inStar(float x, float y, float c, float outer, float inner) {
  constexpr float kPi = 3.14159265f;
  // The star's ten corners, then a crossing count along a ray to the right.
  float px[10], py[10];
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = -kPi / 2.0f + kPi * static_cast<float>(i) / 5.0f;
    px[i] = c + r * std::cos(a);
    py[i] = c + r * std::sin(a);
  }
  bool in = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) in = !in;
  }
  return in;
}

// The star: gold inside a dark rim of a texel, on a clear ground.
_sSerial::_sSceneDatabase* starPicture() {
  const float c = static_cast<float>(kRivalStarSize) / 2.0f;
  const auto ink = [c](int32_t x, int32_t y) {
    return inStar(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, c, c - 2.0f, (c - 2.0f) * 0.42f);
  };
  return velmTextureDatabase("rival_star", kRivalStarSize, kRivalStarSize, [ink](uint32_t x, uint32_t y) -> uint32_t {
    const int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    if (ink(ix, iy)) return 0xFFF8C828u;
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if (ink(ix + dx, iy + dy)) return 0xC0000000u;
      }
    }
    return 0u;
  });
}

// A sheet of cells of the portrait's size, each a frame of two texels along its edges.
_sSerial::_sSceneDatabase* frameSheet(const std::string& name, uint32_t cellW, uint32_t cellH, uint32_t cells) {
  uint32_t height = 16;
  while (height < cellH * cells) height *= 2;
  return velmTextureDatabase(name.c_str(), cellW, height, [cellW, cellH, cells](uint32_t x, uint32_t y) -> uint32_t {
    if (y >= cellH * cells) return 0;
    const uint32_t cy = y % cellH;
    const bool edge = x < 2 || x >= cellW - 2 || cy < 2 || cy >= cellH - 2;
    return edge ? 0xFFF0C020u : 0u;
  });
}

std::string initialsOf(const std::string& name) {
  std::string out;
  bool start = true;
  for (char c : name) {
    if (c == ' ') {
      start = true;
    } else if (start) {
      out += c;
      start = false;
    }
  }
  return upperCase(out);
}

// The words of a course row's sheets: cell base + i of the i-th rival of the course, in the
// rival table's order (the order the rival select lists them in).
struct RivalWords {
  std::vector<std::string> initials, names, cars;
};
RivalWords rivalWords(const char* course, int32_t base) {
  RivalWords w;
  w.initials.resize(kRivalSheetCells);
  w.names.resize(kRivalSheetCells);
  w.cars.resize(kRivalSheetCells);
  int32_t cell = base;
  for (const mkgamedata::RivalLine& r : mkgamedata::rivalLines()) {
    if (r.course != course || cell >= kRivalSheetCells) continue;
    w.initials[static_cast<size_t>(cell)] = initialsOf(r.display);
    w.names[static_cast<size_t>(cell)] = upperCase(r.display);
    // The car table's identifier after its maker's prefix.
    w.cars[static_cast<size_t>(cell)] = upperCase(r.car.substr(r.car.find('_') + 1));
    ++cell;
  }
  return w;
}

// The course sheet of key 5: cell n the course of course-table index n, with 5 and 6 exchanged.
std::vector<std::string> rivalCourseWords() {
  std::vector<std::string> words;
  for (int32_t n = 0; n < course_names::kCourseCount; ++n) {
    const int32_t index = n == 5 ? 6 : (n == 6 ? 5 : n);
    words.push_back(upperCase(course_names::kCodeName[index]));
  }
  return words;
}

// The rival screens: trunk 0 the course marks (key 2, six entries), 1 the rival choice (keys 1
// to 10; lists 1 to 6 by the cursor, 10 decided), 2 the defeat marks (branch 1, six groups).
// The course menu's column stays on the left while the rival is chosen: the rival choice and
// its pictures stand right of it (x -180 on), each clear of the others and above the course
// screen's music line (from y -210 down), which shows with them: the portrait (key 2, its glow
// frame key 3 over it) with the rival's name (key 4) and the course (key 5) beside it, then the
// authored text, the battle's conditions, the car's name and the stars one under the other.
ScreenTable rivalScreen() {
  ScreenTable t{"JP", "K010_rival_m_R8", {}};
  t.trunks.push_back(trunkOf({controller({0}), panel(1, -400.0f, 0.0f, 300.0f, 300.0f, 13, vostMom(kLayerDraw2, layerRows(6), 2))}));
  {
    std::vector<ScreenLeaf> leaves = {controller({0, 1, 2, 3, 4, 5, 6, 10}, 10, 0, 0)};
    int32_t control = 1;
    const auto add = [&](float x, float y, float w, float h, int32_t cell, Mom m) {
      leaves.push_back(panel(control++, x, y, w, h, cell, std::move(m)));
    };
    {
      // The stars (key 1, the rival's count): the star picture as often as that, each copy one
      // pitch right of the one before; none until the choice writes it, and the leaf's own quad
      // draws none.
      velkwriter::CopyDrawParam stars;
      stars.count = 0;
      stars.stepMode = 2;
      stars.translate[0] = kRivalStarPitch;
      const float size = static_cast<float>(kRivalStarSize);
      add(kRivalStarsLeft + size / 2.0f, kRivalStarsY, size, size, 0, vostMom(2068, copyDraw2Block(stars), 1));
      leaves.back().slot = kRivalStarSlot;
      leaves.back().quadDrawn = false;
    }
    leaves.push_back(sheetCell(control++, kRivalPortraitSlot, -80.0f, 150.0f, kRivalPortraitCellW, kRivalPortraitCellH, 2.0f, 2));
    leaves.push_back(sheetCell(control++, kRivalGlowSlot, -80.0f, 150.0f, kRivalPortraitCellW, kRivalPortraitCellH, 2.0f, 3));
    leaves.push_back(sheetCell(control++, kRivalNameSlot, 200.0f, 174.0f, kRivalNameCellW, kRivalNameCellH, 2.0f, 4));
    leaves.push_back(sheetCell(control++, kRivalCourseSlot, 200.0f, 126.0f, kRivalNameCellW, kRivalNameCellH, 2.0f, 5));
    // The authored text (key 6, chosen by number) has no words in this edition's tables: its
    // leaf keeps the module the choice writes, but draws no panel of its own, which would stand
    // empty over the conditions.
    add(200.0f, 50.0f, 500.0f, 40.0f, 3, vostMom(kFiTDraw2, text(), 6));
    leaves.back().quadDrawn = false;
    add(200.0f, -30.0f, 500.0f, 100.0f, 3, vostMom(kFiTArrayText2, textArray2(3), 7));
    add(200.0f, -110.0f, 500.0f, 40.0f, 3, vostMom(kFiTDraw2, text(), 8));
    // The small portraits (key 9) and the cursor's frame (key 10): one row of six chips under the
    // course menu's column, inside the menus' frame, entry e one pitch right of entry e - 1 (the
    // choice puts rival i in entry 5 - i). Each draws a cell of its own sheet (cell n the n-th
    // rival's chip, cell 0 clear) with no panel behind it.
    for (const auto& [slotIndex, key] : {std::pair{kRivalSmallSlot, 9}, std::pair{kRivalSmallFrameSlot, 10}}) {
      // The layers stand about the leaf's location module (the leaf's own place moves only its
      // quad, which draws nothing here).
      add(0.0f, 0.0f, kRivalSmallPitch * 6.0f, kRivalSmallCellH, 0, vostMom(kLayerDraw2, smallPortraitRow(), key));
      leaves.back().slot = slotIndex;
      leaves.back().quadDrawn = false;
      leaves.back().lists[0].moms.insert(leaves.back().lists[0].moms.begin(), placedAt(kRivalSmallX, kRivalSmallY));
    }
    t.trunks.push_back(trunkOf(std::move(leaves)));
  }
  {
    ScreenTrunk marks;
    // Branch 0 only opens the trunk: its leaf draws no quad (a speck of the panel sheet).
    ScreenLeaf opener = panel(1, -450.0f, -200.0f, 8.0f, 8.0f, 0, vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false)));
    opener.quadDrawn = false;
    marks.branches.push_back(ScreenBranch{0, {std::move(opener)}});
    ScreenBranch groups;
    groups.branchId = 1;
    for (int32_t g = 0; g < 6; ++g) groups.leaves.push_back(controller({0, 1, 2, 3, 4}, -1, 1, g));
    marks.branches.push_back(groups);
    t.trunks.push_back(marks);
  }
  // The five pictures of the course row go to virtual ids 10, 11, 1, 4 and 2: the shared slots
  // move out of their way. Until the row's pictures come in, the slots hold sheets of clear
  // cells of the same shapes.
  const std::vector<std::string> none(kRivalSheetCells);
  const auto slot = [&t](_sSerial::_sSceneDatabase* db, int32_t virtualId) {
    t.extraPack.push_back({mkscenedb::databaseFile(db, "zfo"), virtualId});
    db->unlink();
  };
  const uint32_t portraitW = static_cast<uint32_t>(kRivalPortraitCellW), portraitH = static_cast<uint32_t>(kRivalPortraitCellH);
  const uint32_t nameW = static_cast<uint32_t>(kRivalNameCellW), nameH = static_cast<uint32_t>(kRivalNameCellH);
  slot(velmWordSheet("rival_slot0", portraitW, portraitH, kRivalPortraitDot, none), 10);
  slot(velmWordSheet("rival_slot1", portraitW, portraitH, kRivalPortraitDot, none), 11);
  slot(velmWordSheet("rival_slot2", nameW, nameH, 1, none), 1);
  slot(velmWordSheet("rival_slot3", nameW, nameH, 1, none), 4);
  slot(velmWordSheet("rival_slot4", nameW, nameH, 1, none), 2);
  slot(velmWordSheet("rival_courses", nameW, nameH, 1, rivalCourseWords()), kRivalCourseVirtualId);
  slot(starPicture(), kRivalStarVirtualId);
  std::vector<std::string> chips(kRivalSmallCells);
  for (int32_t n = 1; n < kRivalSmallCells; ++n) chips[static_cast<size_t>(n)] = std::to_string(n);
  const uint32_t chipW = static_cast<uint32_t>(kRivalSmallCellW), chipH = static_cast<uint32_t>(kRivalSmallCellH);
  slot(velmWordSheet("rival_small", chipW, chipH, kRivalSmallDot, chips, 0xFF304878u, true), kRivalSmallVirtualId);
  slot(velmWordSheet("rival_small_frame", chipW, chipH, kRivalSmallDot, chips, 0xFFF0C020u, true), kRivalSmallFrameVirtualId);
  t.sharedIdShift = 20;
  return t;
}

// The rival challenge panels: key 0 five lines (four texts and the name); lists 0, 1, 9.
ScreenTable challengeScreen(const char* name) {
  // The challenger's picture goes to virtual id 0.
  // The challenge's name beside the challenger's picture, over the lines the screen writes.
  ScreenLeaf control = controller({0, 1, 9});
  ScreenLeaf words = captionOver(control, "RIVAL CHALLENGE", 40.0f, 60.0f, 40);
  ScreenTable t{"JP", name, {trunkOf({std::move(control), panel(1, 0.0f, -150.0f, 900.0f, 200.0f, 3, vostMom(kFiTArrayText2, textArray2(5), 0)),
                                      pictureLeaf(40, kFirstOwnSlot, -350.0f, 60.0f, 160.0f, 160.0f), std::move(words)})}};
  t.extraPack = pictureSlots("challenger", {0});
  return t;
}

// The start menu: trunk 0 the player panel (texts 0, 5, 6, 7, 9, 10, 11; pictures 1 and 14;
// layers 2, 3, 4 and 8), trunk 1 the menu (lists 0 to 6, the shop lists 0 and 1 of leaf
// control 4, the caption under key 0). The panel's rows each name what they show on their left
// half; the menu's three buttons stand in a row under the panel, each labelled, the one under
// the cursor (lists 1 to 3) lit and framed, the chosen one (lists 4 to 6) kept so; the caption
// under them says what the button under the cursor does.
constexpr int32_t kStartButtons = 3;
constexpr float kStartButtonY = -150.0f;
constexpr float kStartButtonPitch = 420.0f;
constexpr float kStartButtonW = 380.0f;
constexpr float kStartButtonH = 60.0f;
constexpr float kStartFrameMargin = 8.0f;
constexpr uint32_t kStartButtonGlyph = 28;
constexpr float kStartCaptionY = -230.0f;
constexpr float kStartCaptionW = 800.0f;
constexpr uint32_t kStartCaptionGlyph = 24;
// The player panel's rows: a strip per row, its name on the left and the player's value on the
// right.
constexpr float kStartRowTop = 250.0f;
constexpr float kStartRowPitch = 44.0f;
constexpr float kStartRowX = 290.0f;
constexpr float kStartRowW = 640.0f;
constexpr float kStartRowH = 42.0f;
constexpr float kStartRowNameW = 200.0f;
constexpr uint32_t kStartRowGlyph = 24;
constexpr float kStartRowTextLift = 2.0f;
constexpr int32_t kStartRows = 7;
constexpr int32_t kStartRowKeys[kStartRows] = {0, 5, 6, 7, 9, 10, 11};
// The screen's own text table (slot 4): the caption's static texts 1, 2 and 6 (the sequence
// names them), the buttons' labels 3 to 5 and the rows' names 7 to 13.
constexpr int32_t kStartTextVirtualId = 5;
constexpr int32_t kStartButtonText = 3;
constexpr int32_t kStartRowText = 7;

TextTable startMenuTexts() {
  TextTable table;
  table.name = "start_menu_text";
  const char* const texts[] = {"",
                               "ゲームを始めます",
                               "ガレージで車を選びます",
                               "ゲームスタート",
                               "ガレージモード",
                               "カード内容確認",
                               "カードの内容を確かめます",
                               "ドライバー名",
                               "ポイント",
                               "ホームエリア",
                               "残りプレイ",
                               "チーム",
                               "リーダー",
                               "ランク",
                               "アバター",
                               "クラス",
                               "車種"};
  uint32_t n = 0;
  for (const char* t : texts) table.texts.emplace_back(n++, t);
  return table;
}

// A line of the start menu's text table (static text `entry`, -1 for none until the sequence
// writes one) centred on (x, y), w wide, under the key (-1: none). The glyphs hang below the
// leaf's origin: it stands half a glyph above the line's middle.
ScreenLeaf startText(int32_t leafControl, float x, float y, float w, uint32_t glyph, int32_t entry, int32_t key) {
  FitTextParam p;
  p.staticText = entry;
  p.align = kAlignCentred;
  p.sortGroup = kScreenTextSortGroup;
  p.width = glyph;
  p.outline = 1;
  ScreenLeaf leaf;
  leaf.leafControlId = leafControl;
  leaf.kind = kFontLeaf;
  leaf.textSlot = kFirstOwnSlot;
  leaf.x = x;
  leaf.y = y + static_cast<float>(glyph) / 2.0f;
  leaf.width = w;
  leaf.height = static_cast<float>(glyph) * 2.0f;
  leaf.quadDrawn = false;
  leaf.lists = {screenList(0, {vostMom(kFiTDraw2, fitDraw2Block(p), key)})};
  placeAtCentre(leaf);
  return leaf;
}

float startButtonX(int32_t button) { return kStartButtonPitch * static_cast<float>(button - 1); }

// Button `button`: lit while its cursor list (1 + button) or its decided list (4 + button) runs.
ScreenLeaf startButton(int32_t button) {
  ScreenLeaf leaf;
  leaf.leafControlId = 0;
  leaf.x = startButtonX(button);
  leaf.y = kStartButtonY;
  leaf.width = kStartButtonW;
  leaf.height = kStartButtonH;
  leaf.lists.push_back(screenList(0, {panelCell(kModeButtonCell)}));
  for (int32_t list = 1; list <= 2 * kStartButtons; ++list) {
    const bool lit = (list - 1) % kStartButtons == button;
    leaf.lists.push_back(screenList(list, {panelCell(lit ? kModeCursorCell : kModeButtonCell)}));
  }
  return leaf;
}

// A bar of the frame round the lit button, (dx, dy) from its centre; off the screen until the
// first cursor list.
ScreenLeaf startFrameBar(float dx, float dy, float w, float h) {
  ScreenLeaf leaf;
  leaf.leafControlId = 0;
  leaf.width = w;
  leaf.height = h;
  leaf.lists.push_back(screenList(0, {placedAt(kScreenWidth, 0.0f), panelCell(kModeFrameCell)}));
  for (int32_t list = 1; list <= 2 * kStartButtons; ++list) {
    const float x = startButtonX((list - 1) % kStartButtons);
    leaf.lists.push_back(screenList(list, {placedAt(x + dx, kStartButtonY + dy), panelCell(kModeFrameCell)}));
  }
  return leaf;
}

// The player panel's pictures and marks left of its rows, each a sheet of its own after the
// text table (slots kStartSheetSlot on, in startSheets' order): the class (cell n class n's
// letters), the top class's mark (shown from class 16 on), the car (cell n the car of the 2D
// kit's car number n, 0 none), the emblem's caption (hidden by colour 0, the colour of a player
// outside any named team), the avatar's stand-in (shown until the sequence gives the avatar)
// and a clear one for the emblem (a player outside any team shows none).
constexpr int32_t kStartSheetSlot = kFirstOwnSlot + 1;
constexpr int32_t kStartSheetVirtualId = 20;
enum StartSheet : int32_t {
  kClassSheet,
  kTopMarkSheet,
  kCarSheet,
  kEmblemCaptionSheet,
  kAvatarNoneSheet,
  kEmblemNoneSheet,
  kShopMarkSheet
};
constexpr float kStartLabelW = 200.0f;
constexpr float kStartPictureSize = 128.0f;
constexpr float kStartAvatarX = -480.0f;
constexpr float kStartAvatarY = 160.0f;
constexpr float kStartEmblemY = -30.0f;
constexpr float kStartFiguresX = -215.0f;
constexpr uint32_t kStartAvatarGround = 0xFF283C64u;

struct StartLabel {
  float x, y;
  int32_t entry;  // of the screen's text table
};
const StartLabel kStartLabels[] = {{kStartAvatarX, 250.0f, 14}, {kStartFiguresX, 230.0f, 15}, {kStartFiguresX, 130.0f, 16}};

struct StartPicture {
  int32_t key;
  float y;
  StartSheet standIn;
};
const StartPicture kStartPictures[] = {{1, kStartAvatarY, kAvatarNoneSheet}, {14, kStartEmblemY, kEmblemNoneSheet}};

struct StartMark {
  int32_t key;
  float x, y, cellW, cellH;
  StartSheet sheet;
};
const StartMark kStartMarks[] = {{2, kStartFiguresX, 185.0f, 64.0f, 40.0f, kClassSheet},
                                 {3, kStartFiguresX + 80.0f, 185.0f, 64.0f, 32.0f, kTopMarkSheet},
                                 {4, kStartFiguresX, 90.0f, 256.0f, 40.0f, kCarSheet},
                                 {8, kStartAvatarX, kStartEmblemY + kStartPictureSize / 2.0f + 18.0f, 256.0f, 32.0f,
                                  kEmblemCaptionSheet}};

// The picture under the key, the stand-in's sheet under it until the sequence gives its own.
ScreenLeaf startPicture(int32_t leafControl, const StartPicture& p) {
  ScreenLeaf leaf = panel(leafControl, kStartAvatarX, p.y, kStartPictureSize, kStartPictureSize, 0,
                          vostMom(kPrimitiveDraw2, picture(), p.key));
  leaf.slot = kStartSheetSlot + p.standIn;
  leaf.quadDrawn = false;
  placeAtCentre(leaf);
  return leaf;
}

// A layer under the key showing a cell of its sheet about the leaf; the emblem's caption hides
// with colour 0 and shows with colour 1.
ScreenLeaf startMark(int32_t leafControl, const StartMark& m) {
  LayerDrawParam p;
  p.cellWidth = m.cellW;
  p.cellHeight = m.cellH;
  // A layer is drawn through its motion: one that keeps it still.
  p.motions = {LayerMotion{}};
  LayerRecord r;
  if (m.sheet == kEmblemCaptionSheet) {
    LayerColour hidden;
    hidden.alpha[0] = hidden.alpha[1] = 0.0f;
    p.colours = {hidden, LayerColour{}};
    r.colour = 0;
  }
  p.layers.push_back(r);
  ScreenLeaf leaf = panel(leafControl, m.x, m.y, m.cellW, m.cellH, 0, vostMom(kLayerDraw2, layerDraw2Block(p), m.key));
  leaf.slot = kStartSheetSlot + m.sheet;
  leaf.quadDrawn = false;
  placeAtCentre(leaf);
  return leaf;
}

std::vector<VlrsEntry> startSheets() {
  std::vector<std::string> classes;
  for (int32_t n = 0; n <= cDriverClass::kClassMax; ++n) classes.emplace_back(cDriverClass::static_getClassLetter(n));
  // As many cells as the highest car number of the tree's cars needs (the sheet's size grows
  // with its height).
  std::vector<std::string> cars = carNamesByPicture();
  cars[0] = "--";
  const struct {
    const char* name;
    uint32_t cellW, cellH, dot;
    std::vector<std::string> words;
    uint32_t ground;
  } sheets[] = {{"start_class", 64, 40, 4, classes, 0},
                {"start_top_class", 64, 32, 2, {"TOP"}, 0},
                {"start_car", 256, 40, 3, cars, 0},
                {"start_emblem_caption", 256, 32, 2, {"TEAM EMBLEM"}, 0},
                {"start_avatar_none", 128, 128, 3, {"NONE"}, kStartAvatarGround},
                {"start_emblem_none", 32, 32, 1, {""}, 0}};
  std::vector<VlrsEntry> entries;
  int32_t virtualId = kStartSheetVirtualId;
  for (const auto& s : sheets) {
    _sSerial::_sSceneDatabase* db = velmWordSheet(s.name, s.cellW, s.cellH, s.dot, s.words, s.ground);
    entries.push_back({mkscenedb::databaseFile(db, "zfo"), virtualId++});
    db->unlink();
  }
  _sSerial::_sSceneDatabase* mark = shopOpenMark("start_shop_mark");
  entries.push_back({mkscenedb::databaseFile(mark, "zfo"), virtualId++});
  mark->unlink();
  return entries;
}

// The tune shop's mark on the garage button's right end, over its panel, while the shop is
// open: leaf control 4 of the menu's trunk, list 1 (in list 0, the shop closed, the draw
// parameter's visible word 0 hides it).
constexpr float kStartShopMarkSize = 48.0f;
constexpr uint32_t kDrawParamId = 2053;
ScreenBranch startShopMark() {
  ScreenLeaf mark;
  mark.leafControlId = 4;
  mark.width = mark.height = kStartShopMarkSize;
  mark.slot = kStartSheetSlot + kShopMarkSheet;
  const float x = startButtonX(1) + kStartButtonW / 2.0f - kStartShopMarkSize / 2.0f - 6.0f;
  mark.lists = {screenList(0, {placedAt(x, kStartButtonY), vostMom(kDrawParamId, drawParamBlock({0, 0}))}),
                screenList(1, {placedAt(x, kStartButtonY)})};
  return ScreenBranch{0, {mark}, kScreenTextSortGroup};
}

ScreenTable startMenu() {
  ScreenTable t{"JP", "L040_start_m_R8A", {}};
  std::vector<ScreenLeaf> info = {controller({0})};
  int32_t control = 1;
  for (int32_t row = 0; row < kStartRows; ++row) {
    const float y = kStartRowTop - kStartRowPitch * static_cast<float>(row);
    const float left = kStartRowX - kStartRowW / 2.0f;
    info.push_back(panel(control++, kStartRowX, y, kStartRowW, kStartRowH, 3, vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false))));
    // A descender (the points' "p") reaches 22 below the line's middle, past the strip's lower
    // edge: the row's texts stand a little higher.
    const float textY = y + kStartRowTextLift;
    info.push_back(startText(control++, left + kStartRowNameW / 2.0f, textY, kStartRowNameW - 8.0f, kStartRowGlyph, kStartRowText + row));
    const float valueW = kStartRowW - kStartRowNameW;
    info.push_back(startText(control++, left + kStartRowNameW + valueW / 2.0f, textY, valueW - 8.0f, kStartRowGlyph, -1, kStartRowKeys[row]));
  }
  // Left of the rows: the avatar, the class (and the top class's mark) and the car, the team's
  // emblem under its caption.
  for (const StartLabel& l : kStartLabels) {
    info.push_back(startText(control++, l.x, l.y, kStartLabelW, kStartRowGlyph, l.entry));
  }
  for (const StartPicture& p : kStartPictures) info.push_back(startPicture(control++, p));
  for (const StartMark& m : kStartMarks) info.push_back(startMark(control++, m));
  t.trunks.push_back(trunkOf(std::move(info)));
  std::vector<ScreenLeaf> menu = {controller({0, 1, 2, 3, 4, 5, 6}), controller({0, 1}, -1, 0, 4)};
  for (int32_t button = 0; button < kStartButtons; ++button) menu.push_back(startButton(button));
  {
    constexpr float m = kStartFrameMargin;
    menu.push_back(startFrameBar(0.0f, (kStartButtonH + m) / 2.0f, kStartButtonW + 2.0f * m, m));
    menu.push_back(startFrameBar(0.0f, -(kStartButtonH + m) / 2.0f, kStartButtonW + 2.0f * m, m));
    menu.push_back(startFrameBar(-(kStartButtonW + m) / 2.0f, 0.0f, m, kStartButtonH));
    menu.push_back(startFrameBar((kStartButtonW + m) / 2.0f, 0.0f, m, kStartButtonH));
  }
  for (int32_t button = 0; button < kStartButtons; ++button) {
    menu.push_back(startText(0, startButtonX(button), kStartButtonY, kStartButtonW - 16.0f, kStartButtonGlyph, kStartButtonText + button));
  }
  menu.push_back(panel(1, 0.0f, kStartCaptionY, kStartCaptionW, 40.0f, 3, vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false))));
  menu.push_back(startText(2, 0.0f, kStartCaptionY, kStartCaptionW - 16.0f, kStartCaptionGlyph, -1, 0));
  t.trunks.push_back(trunkOf(std::move(menu)));
  t.trunks.back().branches.push_back(startShopMark());
  t.extraPack = {VlrsEntry{textTableStream(startMenuTexts()), kStartTextVirtualId}};
  for (const VlrsEntry& e : startSheets()) t.extraPack.push_back(e);
  return t;
}

// The transmission choice: two buttons one over the other in the middle of the lower half,
// clear of the colour step's panel on the left and the drivers' faces on the right, "Automatic"
// and "Manual" (the choice list's own words), on branch 1 leaf control 0: list 0 opens it on the
// first, 1 and 2 put the cursor on the second and the first, 3 and 4 decide them; the one under
// the cursor is lit and framed, the chosen one kept so. Branch 0 holds its fade.
constexpr float kMissionButtonX = 20.0f;
constexpr float kMissionButtonTop = -150.0f;
constexpr float kMissionButtonPitch = 80.0f;
constexpr float kMissionButtonW = 300.0f;
constexpr int32_t kMissionTextVirtualId = 5;
// The button each list lights.
constexpr int32_t kMissionLit[5] = {0, 1, 0, 1, 0};

TextTable missionTexts() {
  TextTable table;
  table.name = "mission_text";
  table.texts.emplace_back(0u, "Automatic");
  table.texts.emplace_back(1u, "Manual");
  return table;
}

float missionButtonY(int32_t button) { return kMissionButtonTop - kMissionButtonPitch * static_cast<float>(button); }

ScreenTable missionScreen() {
  ScreenLeaf fade = panel(1, kMissionButtonX, kMissionButtonTop, 8.0f, 8.0f, 0, vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false)));
  fade.quadDrawn = false;
  ScreenBranch choice{1, {controller({0, 1, 2, 3, 4}, -1, 1, 0)}};
  for (int32_t button = 0; button < 2; ++button) {
    ScreenLeaf leaf;
    leaf.leafControlId = 0;
    leaf.x = kMissionButtonX;
    leaf.y = missionButtonY(button);
    leaf.width = kMissionButtonW;
    leaf.height = kStartButtonH;
    for (int32_t list = 0; list < 5; ++list) {
      leaf.lists.push_back(screenList(list, {panelCell(kMissionLit[list] == button ? kModeCursorCell : kModeButtonCell)}));
    }
    choice.leaves.push_back(std::move(leaf));
  }
  constexpr float m = kStartFrameMargin;
  const struct {
    float dx, dy, w, h;
  } bars[] = {{0.0f, (kStartButtonH + m) / 2.0f, kMissionButtonW + 2.0f * m, m},
              {0.0f, -(kStartButtonH + m) / 2.0f, kMissionButtonW + 2.0f * m, m},
              {-(kMissionButtonW + m) / 2.0f, 0.0f, m, kStartButtonH},
              {(kMissionButtonW + m) / 2.0f, 0.0f, m, kStartButtonH}};
  for (const auto& b : bars) {
    ScreenLeaf leaf;
    leaf.leafControlId = 0;
    leaf.width = b.w;
    leaf.height = b.h;
    for (int32_t list = 0; list < 5; ++list) {
      leaf.lists.push_back(screenList(list, {placedAt(kMissionButtonX + b.dx, missionButtonY(kMissionLit[list]) + b.dy), panelCell(kModeFrameCell)}));
    }
    choice.leaves.push_back(std::move(leaf));
  }
  for (int32_t button = 0; button < 2; ++button) {
    choice.leaves.push_back(startText(0, kMissionButtonX, missionButtonY(button), kMissionButtonW - 16.0f, kStartButtonGlyph, button));
  }
  ScreenTrunk trunk;
  trunk.branches.push_back(ScreenBranch{0, {fade}});
  trunk.branches.push_back(std::move(choice));
  ScreenTable t{"JP", "Cnew040_mission_m_R8", {trunk}};
  t.extraPack = {VlrsEntry{textTableStream(missionTexts()), kMissionTextVirtualId}};
  return t;
}

// The card contents screen: trunk 0 the layers (conquest marks 0, event rows 4 and 5, best
// times 12 to 19) and the profile texts, trunk 1 the event and best-time texts with the marker
// layers 9 and 13, trunk 2 the settings' layers 1 and 2 and their two explanation lines; lists
// 0 to 16 on each, the class lists 0 and 1 of leaf control 1 on trunk 0.
ScreenTable playData() {
  ScreenTable t{"JP", "Lchk010_playdata_m_R8A", {}};
  const std::initializer_list<int32_t> lists = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Each module on a panel of its own, the panels down columns kPlayColumnW apart from the
  // window's top left and on to the next column where one would pass the window's bottom: a
  // text panel as high as its lines' bands (textArray2 centres them on the leaf), a single text's
  // one line high, a layer's panel its first row (the rows hang below it).
  constexpr float kPlayColumnW = 220.0f, kPlayPanelW = 210.0f, kPlayTop = 372.0f, kPlayBottom = -372.0f, kPlayGap = 4.0f;
  constexpr float kPlayLine = 32.0f;
  int32_t control = 2;
  float x = 0.0f, y = 0.0f;
  const auto restart = [&] {
    control = 2;
    x = -mkvelostra::kScreenWidth / 2.0f + kPlayColumnW / 2.0f + 10.0f;
    y = kPlayTop;
  };
  // h the panel's height, room the column's height it takes.
  const auto place = [&](int32_t cell, Mom mom, float h, float room) {
    if (y - room < kPlayBottom) {
      x += kPlayColumnW;
      y = kPlayTop;
    }
    ScreenLeaf leaf = panel(control++, x, y - h / 2.0f, kPlayPanelW, h, cell, std::move(mom));
    y -= room + kPlayGap;
    return leaf;
  };
  // A layer's rows stand 40 apart down from its panel's middle (layerRows).
  const auto layer = [&](int32_t key, int32_t rows) {
    return place(13, vostMom(kLayerDraw2, layerRows(rows), key), kPlayLine, 40.0f * static_cast<float>(rows));
  };
  const auto lines = [&](int32_t key, int32_t n) {
    const float h = kPlayLine * static_cast<float>(n) + 8.0f;
    return place(3, vostMom(kFiTArrayText2, textArray2(n), key), h, h);
  };
  const auto single = [&](int32_t key) { return place(3, vostMom(kFiTDraw2, text(), key), kPlayLine + 8.0f, kPlayLine + 8.0f); };
  restart();
  std::vector<ScreenLeaf> first = {controller(lists, 16), controller({0, 1}, -1, 0, 1)};
  first.push_back(layer(0, 8));
  first.push_back(layer(4, 3));
  first.push_back(layer(5, 5));
  for (int32_t key = 12; key < 20; ++key) first.push_back(layer(key, 3));
  first.push_back(single(1));
  first.push_back(single(3));
  first.push_back(lines(2, 3));
  t.trunks.push_back(trunkOf(std::move(first)));
  restart();
  std::vector<ScreenLeaf> second = {controller(lists, 16)};
  second.push_back(lines(0, 2));
  for (int32_t key : {1, 2, 3}) second.push_back(lines(key, 3));
  for (int32_t key : {4, 5, 6}) second.push_back(lines(key, 5));
  for (int32_t key : {7, 8, 10, 11, 12, 14}) second.push_back(lines(key, 8));
  for (int32_t key : {9, 13}) second.push_back(layer(key, 8));
  t.trunks.push_back(trunkOf(std::move(second)));
  restart();
  std::vector<ScreenLeaf> third = {controller(lists, 16)};
  third.push_back(layer(1, 1));
  third.push_back(layer(2, 6));
  third.push_back(lines(0, 2));
  t.trunks.push_back(trunkOf(std::move(third)));
  return t;
}

// The previous event report: the shared panel (trunk 0 the title with its text 0 and pattern
// list 1; trunk 1 the winner's layers 0 and 1; trunks 2 and 3 the rank's layer 0 and counter
// 1; trunk 4 the area text 0; trunk 5 the area text 0 and counter 1), the result panels
// (pattern list 0, lists 0 and 9), and the single sticker (layer 3, text 1, two lines under 2).
// The rank's digits are whole cells of the panel sheet, each with its number: the counter reads
// its sheet in cells of the size it draws them. Up to five places (ranks to 10000), from the
// first digit that counts, left on the row.
constexpr int32_t kRankPlaces = 5;
constexpr float kRankRowW = static_cast<float>(kRankPlaces * kCellSize);
Block rankDigits() {
  CounterDraw2Param digits;
  digits.cellWidth = static_cast<float>(kCellSize);
  digits.cellHeight = static_cast<float>(kCellSize);
  digits.cellsPerRow = 5;
  digits.cellsPerColumn = 5;
  digits.zeroMode = 2;
  digits.digits = std::vector<CounterDigit>(kRankPlaces);
  // The row's middle on its strip's.
  digits.anchor = 4;
  return counterDraw2Block(digits);
}

// The rank's digits, on a leaf that draws no cell of its own: its cell would share their place
// and sort group, and the pass's order of equal keys would show one or the other. x is the
// row's left end.
ScreenLeaf rankFigure(float x, float y) {
  ScreenLeaf leaf = panel(2, x + kRankRowW / 2.0f, y, kRankRowW, static_cast<float>(kCellSize), 6, vostMom(kCounterDraw2, rankDigits(), 1));
  leaf.quadDrawn = false;
  // The table's layout places drawn quads only: this one at its place now.
  placeAtCentre(leaf);
  return leaf;
}

std::vector<ScreenTable> reportScreens() {
  std::vector<ScreenTable> tables;
  ScreenTable report{"JP", "Leve010_report_m_R8A", {}};
  {
    // The report's name on the left of its title band, clear of the event's name written from
    // the middle.
    ScreenLeaf control = controller({0, 1, 2});
    ScreenLeaf words = captionOver(control, "EVENT REPORT", -240.0f, 300.0f, 24);
    report.trunks.push_back(trunkOf({std::move(control), panel(1, 0.0f, 300.0f, 900.0f, 40.0f, 3, vostMom(kFiTDraw2, text(), 0)),
                                     panel(2, -500.0f, 300.0f, 48.0f, 48.0f, 4, vostMom(kListDraw2, patterns(3), 1)),
                                     std::move(words)}));
  }
  report.trunks.push_back(trunkOf({controller({0, 1, 2}), panel(1, -100.0f, 0.0f, 64.0f, 32.0f, 13, vostMom(kLayerDraw2, layerRows(2), 0)),
                                   panel(2, 100.0f, 0.0f, 64.0f, 32.0f, 13, vostMom(kLayerDraw2, layerRows(2), 1))}));
  // The rank panels: the rank named left of its digits.
  for (int32_t trunk = 2; trunk <= 3; ++trunk) {
    ScreenLeaf control = controller({0, 1, 2});
    ScreenLeaf words = captionOver(control, "RANK", 12.0f, 0.0f, 20, kScreenTextSortGroup, kCaptionRight);
    report.trunks.push_back(trunkOf({std::move(control), panel(1, -100.0f, 0.0f, 64.0f, 32.0f, 13, vostMom(kLayerDraw2, layerRows(1), 0)),
                                     rankFigure(24.0f, 0.0f),
                                     std::move(words)}));
  }
  report.trunks.push_back(trunkOf({controller({0, 1, 2}), panel(1, 0.0f, 0.0f, 400.0f, 40.0f, 3, vostMom(kFiTDraw2, text(), 0))}));
  {
    ScreenLeaf control = controller({0, 1, 2});
    ScreenLeaf words = captionOver(control, "RANK", -132.0f, -40.0f, 20, kScreenTextSortGroup, kCaptionRight);
    report.trunks.push_back(trunkOf({std::move(control), panel(1, 0.0f, 40.0f, 400.0f, 40.0f, 3, vostMom(kFiTDraw2, text(), 0)),
                                     rankFigure(-120.0f, -40.0f),
                                     std::move(words)}));
  }
  tables.push_back(std::move(report));
  // The outcomes: each says what it reports over the mark the sequence picks.
  const std::pair<const char*, const char*> outcomes[] = {{"Leve040_01_report_win_trial_m_R8", "QUALIFIED"},
                                                          {"Leve040_02_report_lose_trial_m_R8", "NOT QUALIFIED"},
                                                          {"Leve010_03_report_lose_prize_m_R8", "NO PRIZE"},
                                                          {"Leve010_01_report_win_prize_m_R8", "PRIZE WON"}};
  for (const auto& [name, outcome] : outcomes) {
    ScreenLeaf control = controller({0, 9});
    ScreenLeaf words = captionOver(control, outcome, 0.0f, 220.0f, 40);
    tables.push_back({"JP", name, {trunkOf({std::move(control), panel(1, 0.0f, 150.0f, 48.0f, 48.0f, 4, vostMom(kListDraw2, patterns(3), 0)),
                                            std::move(words)})}});
  }
  ScreenLeaf stickerControl = controller({0, 1});
  ScreenLeaf stickerWords = captionOver(stickerControl, "STICKER", 0.0f, 200.0f, 32);
  tables.push_back({"JP", "Leve020_single_sticker_m_R8",
                    {trunkOf({std::move(stickerControl), std::move(stickerWords),
                              panel(1, 0.0f, 100.0f, 128.0f, 128.0f, 13, vostMom(kLayerDraw2, layerRows(1), 3)),
                              panel(2, 0.0f, -60.0f, 600.0f, 40.0f, 3, vostMom(kFiTDraw2, text(), 1)),
                              panel(3, 0.0f, -120.0f, 900.0f, 64.0f, 3, vostMom(kFiTArrayText2, textArray2(2), 2))})}});
  return tables;
}

}  // namespace

std::vector<ScreenTable> vostEntryScreenTables() {
  std::vector<ScreenTable> tables = {cardInput(), homeArea(), cardPrompt(), purchase(), courseScreen(), modeScreen(), missionScreen(), selectingScreen(), recordsScreen(),
          conditionScreen("CRS000_Md_crs_condition_i_R8", 22), conditionScreen("CRS000_Md_crs_condition_i_R8_Selector", 23), carTypeScreen(), tuneShopScreen(), rivalScreen(),
          challengeScreen("R005_RivalChallenge_A_n_R8"), challengeScreen("R005_RivalChallenge_B_n_R8"),
          challengeScreen("R005_RivalChallenge_C_n_R8"), urlAndQr(), progressBar(), carryOverOffer(), upgradeOffer(),
          versionUpOffer(), gameOver(), netMessage(), startMenu(), playData()};
  for (ScreenTable& t : reportScreens()) tables.push_back(std::move(t));
  for (ScreenTable& t : tables) layOutPanels(t);
  return tables;
}

_sSerial::_sSceneDatabase* shopOpenMark(const std::string& name) {
  return velmWordSheet(name, kShopMarkSize, kShopMarkSize, 2, {"SHOP"}, kShopMarkGround);
}

bool writeEntryPictures(const std::string& dataDir) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(dataDir) / "VELOSTRA" / "Resource";
  bool ok = true;
  // Both editions' course rows (the Chinese one has its own name pictures): the sheets of the
  // rivals of the row's course.
  std::set<std::string> written;
  for (const auto* rows : {vostrival::kCourseRowsJP, vostrival::kCourseRowsCH}) {
    for (int32_t r = 0; r < vostrival::kCourseRows; ++r) {
      const RivalWords words = rivalWords(rows[r].pszCourse, rows[r].slBase);
      const uint32_t portraitW = static_cast<uint32_t>(kRivalPortraitCellW), portraitH = static_cast<uint32_t>(kRivalPortraitCellH);
      const uint32_t nameW = static_cast<uint32_t>(kRivalNameCellW), nameH = static_cast<uint32_t>(kRivalNameCellH);
      for (int32_t i = 0; i < 5; ++i) {
        const char* file = rows[r].apszPicture[i];
        if (!written.insert(file).second) continue;
        const std::string stem = fs::path(file).stem().string();
        _sSerial::_sSceneDatabase* db = nullptr;
        switch (i) {
          case 0: db = velmWordSheet(stem, portraitW, portraitH, kRivalPortraitDot, words.initials); break;
          case 1: db = frameSheet(stem, portraitW, portraitH, kRivalSheetCells); break;
          case 2: case 3: db = velmWordSheet(stem, nameW, nameH, 1, words.names); break;
          default: db = velmWordSheet(stem, nameW, nameH, 1, words.cars); break;
        }
        std::error_code ec;
        fs::create_directories(root / "K020", ec);
        ok = writeDataFile(root / "K020" / file, mkscenedb::databaseFile(db, "zfo")) && ok;
        db->unlink();
      }
    }
  }
  // The challengers' pictures: each its challenger's name (the table's names are plain
  // capitals) on a dark ground, where a numbered stand-in would show a bare number.
  for (const sVostChallenger& c : vostrival::kChallengerTable) {
    std::error_code ec;
    fs::create_directories(root / "R005", ec);
    _sSerial::_sSceneDatabase* db = velmWordSheet(fs::path(c.pszPicture).stem().string(), 128, 128, 2, {c.pszName}, 0xFF283C64u);
    ok = writeDataFile(root / "R005" / c.pszPicture, mkscenedb::databaseFile(db, "zfo")) && ok;
    db->unlink();
  }
  for (int32_t i = 0; i < vostmode::kEventPictures; ++i) {
    const std::string file = vostmode::eventPictureFile(i);
    std::error_code ec;
    fs::create_directories(root / "M010", ec);
    _sSerial::_sSceneDatabase* db = eventBanner(fs::path(file).stem().string(), static_cast<uint32_t>(i), 256, 128);
    ok = writeDataFile(root / "M010" / file, mkscenedb::databaseFile(db, "zfo")) && ok;
    db->unlink();
  }
  // The start menu's tune-shop notice icon: the shop's mark.
  {
    std::error_code ec;
    fs::create_directories(root / "DIA", ec);
    _sSerial::_sSceneDatabase* db = shopOpenMark("DIA030_shop_open_icon_m_R8");
    ok = writeDataFile(root / "DIA" / "DIA030_shop_open_icon_m_R8.zfo", mkscenedb::databaseFile(db, "zfo")) && ok;
    db->unlink();
  }
  return ok;
}

}  // namespace mkvelostra
