// Car select's and the garage's 2D resources. Every controller leaf carries module lists whose
// first module is a fade under the list marker key (screenListMarker), so the list in force can
// be seen from outside; the keyed modules stand on leaves of their own (controls from 20) that
// no list switch replaces.
#include "tools/mkvelostra/CarSelectScreens.h"

#include <filesystem>
#include <initializer_list>
#include <utility>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "game/screens2d/VostManager.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/mkscenedb/CourseModelDatabases.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/LeafPlace.h"
#include "tools/mkvelostra/VelmDrawBasic.h"

#include "tools/mkvelostra/VostEntryScreens.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

using namespace velkwriter;

namespace {

constexpr uint32_t kListDraw2 = 2066;
constexpr uint32_t kLayerDraw2 = 2063;
constexpr uint32_t kFiTDraw2 = 2062;
constexpr uint32_t kFiTArrayText2 = 2071;
constexpr uint32_t kTransMatrixSoft = 2038;
constexpr uint32_t kWholeMatrix = 2075;
constexpr int32_t kFirstKeyedLeaf = 20;
constexpr int32_t kRows = 8;

// Leaf control `control` of branch `branch` with the lists (the close list fades out).
ScreenLeaf controls(int32_t branch, int32_t control, std::initializer_list<int32_t> lists, int32_t close = 4) {
  ScreenLeaf leaf;
  leaf.leafControlId = control;
  leaf.width = 8.0f;
  leaf.height = 8.0f;
  leaf.x = -660.0f;
  leaf.y = 370.0f + static_cast<float>(control);
  // It only carries the lists' fades and markers: its quad would show a speck of the panel
  // sheet in the window's corner.
  leaf.quadDrawn = false;
  for (int32_t id : lists) {
    const bool out = id == close;
    leaf.lists.push_back(screenList(id, {vostMom(kFadeSoftId, fadeSoftBlock(out ? 1 : 0, 6.0f, 6.0f, !out && id != 0),
                                                 screenListMarker(branch, control, id))}));
  }
  return leaf;
}

// A leaf of its own carrying one keyed module, at (x, y) showing panel cell `cell`.
ScreenLeaf keyed(int32_t& control, float x, float y, float w, float h, int32_t cell, Mom mom) {
  ScreenLeaf leaf;
  leaf.leafControlId = control++;
  leaf.x = x;
  leaf.y = y;
  leaf.width = w;
  leaf.height = h;
  leaf.pattern = cell;
  leaf.lists = {screenList(0, {std::move(mom)})};
  return leaf;
}

// The leaves of a list screen go with it when it closes: on leaf control 0, their list 0 is the
// modules and the close list (4) holds none (only the fade of a quad). (The car select writes its values kept, so they
// are put back whenever the modules start again.)
void goneOnClose(std::vector<ScreenLeaf>& leaves) {
  for (ScreenLeaf& leaf : leaves) {
    if (leaf.leafControlId < kFirstKeyedLeaf) continue;
    leaf.leafControlId = 0;
    leaf.lists.resize(1);
    // A leaf that shows its own quad fades it out in its cell.
    std::vector<Mom> out;
    if (leaf.quadDrawn) out = {vostMom(kFadeSoftId, fadeSoftBlock(1, 6.0f, 6.0f, false)), panelCell(leaf.pattern)};
    leaf.lists.push_back(screenList(4, std::move(out)));
  }
}

Mom rows(int32_t key, int32_t count, int32_t pitch = 36) {
  TransMatrixSoftParam p;
  p.columns = 1;
  p.rows = count;
  p.columnPitch = 1;
  p.rowPitch = -pitch;
  p.duration = 4.0f;
  return vostMom(kTransMatrixSoft, transMatrixSoftBlock(p), key);
}

// Texts stand centred on their panel (alignment code 3 x column + row: column 1 the middle).
constexpr int32_t kAlignCentred = 3;

// A column of n text lines of the glyph size under the key, one in each of n bands `pitch`
// apart, the first band's middle at (x, firstMiddle): the leaf covers every band, and the
// glyphs hang below a line's point, which stands half a glyph above its band's middle, so each
// line lies inside its band.
ScreenLeaf lineColumn(int32_t& control, int32_t key, int32_t n, float x, float firstMiddle, float w, float pitch, uint32_t glyph);

// A column of n layer entries `pitch` apart downwards, each cell w x h, in colour `colour` of
// the block's table (-1: each entry's own colour, which the game sets entry by entry).
Mom layerColumn(int32_t key, int32_t entries, float w, float h, float pitch, int32_t colour = 0) {
  LayerDrawParam p;
  p.cellWidth = w;
  p.cellHeight = h;
  p.colours = {LayerColour{}};
  p.motions = {LayerMotion{}};
  for (int32_t i = 0; i < entries; ++i) {
    LayerRecord r;
    r.colour = colour;
    r.y = -static_cast<int32_t>(pitch) * i;
    // Over a panel they stand on, with the texts.
    r.sortOffset = kScreenTextSortGroup;
    p.layers.push_back(r);
  }
  return vostMom(kLayerDraw2, layerDraw2Block(p), key);
}

// A leaf whose module draws all it shows: no quad of its own, held at its centre.
ScreenLeaf modulesOnly(ScreenLeaf leaf) {
  leaf.quadDrawn = false;
  placeAtCentre(leaf);
  return leaf;
}

ScreenLeaf lineColumn(int32_t& control, int32_t key, int32_t n, float x, float firstMiddle, float w, float pitch, uint32_t glyph) {
  const float height = pitch * static_cast<float>(n);
  FitArrayParam p;
  p.shared.align = kAlignCentred;
  p.shared.width = glyph;
  p.shared.sortGroup = kScreenTextSortGroup;
  p.yStep = 0;
  for (int32_t i = 0; i < n; ++i) {
    FitLine line;
    line.y = static_cast<int32_t>(height / 2.0f - pitch * (static_cast<float>(i) + 0.5f) + static_cast<float>(glyph) / 2.0f);
    p.lines.push_back(line);
  }
  return modulesOnly(keyed(control, x, firstMiddle + pitch / 2.0f - height / 2.0f, w, height, 0, vostMom(kFiTArrayText2, fitArrayText2Block(p), key)));
}

// A column of n cells of the panel sheet `pitch` apart downwards.
Mom patternColumn(int32_t key, int32_t entries, float cell, float pitch) {
  ListDrawParam p;
  p.cellWidth = cell;
  p.cellHeight = cell;
  p.gapY = pitch - cell;
  p.direction = 3;  // a downward column
  p.entries.resize(static_cast<size_t>(entries));
  return vostMom(kListDraw2, listDraw2Block(p), key);
}

// A line of the screen's own text table (slot 4) centred on (x, y), w wide: static text `entry`
// (-1 none), under the key (-1 none).
ScreenLeaf garageLabel(int32_t& control, float x, float y, float w, uint32_t glyph, int32_t entry, int32_t key = -1) {
  FitTextParam p;
  p.staticText = entry;
  p.align = kAlignCentred;
  p.sortGroup = kScreenTextSortGroup;
  p.width = glyph;
  p.outline = 1;
  ScreenLeaf leaf;
  leaf.leafControlId = control++;
  leaf.kind = 4;  // a font leaf of the text table
  leaf.textSlot = 4;
  leaf.x = x;
  leaf.y = y + static_cast<float>(glyph) / 2.0f;
  leaf.width = w;
  leaf.height = static_cast<float>(glyph) * 2.0f;
  leaf.quadDrawn = false;
  leaf.lists = {screenList(0, {vostMom(kFiTDraw2, fitDraw2Block(p), key)})};
  placeAtCentre(leaf);
  return leaf;
}

// A locator: the leaf's matrix recorded under the key, nothing drawn. Its place is in the
// units of the 3D view the owner places a model in.
ScreenLeaf locator(int32_t& control, float x, float y, int32_t key) {
  ScreenLeaf leaf;
  leaf.leafControlId = control++;
  leaf.x = x;
  leaf.y = y;
  leaf.width = 0.0f;
  leaf.height = 0.0f;
  leaf.lists = {screenList(0, {vostMom(kWholeMatrix, Block{}, key)})};
  leaf.quadDrawn = false;
  return leaf;
}

ScreenTrunk branch0(std::vector<ScreenLeaf> leaves) { return ScreenTrunk{{ScreenBranch{0, std::move(leaves)}}}; }

// The car model's place: branch 0, leaf control 0 lists 0 (open) and 4 (close); key 0 the car's
// locator at the centre.
ScreenTable carModelScreen() {
  int32_t control = kFirstKeyedLeaf;
  return {"JP", "Cnew020_Md_newcar_carmodel_m_R8", {branch0({controls(0, 0, {0, 4}), locator(control, 0.0f, 0.0f, 0)})}};
}

// The maker and car lists: eight rows down the left edge, each its name, which the car select
// writes, and the highlight bar under the name of the row under the cursor. The names stand
// where they would beside the rows' flag and name-picture cells; the tree has no such pictures
// (its cells would show bare pattern numbers), so the lists carry none of those keys and the
// car select's writes to them find nothing.
constexpr float kListTop = 200.0f;
constexpr float kListPitch = 52.0f;
constexpr float kListCell = 48.0f;
constexpr float kListRowH = 48.0f;
constexpr float kListLeft = -660.0f;
constexpr uint32_t kListGlyph = 28;
constexpr int32_t kMakerNameKey = 6;
constexpr int32_t kCarNameKey = 8;

float listColumnLeft(int32_t column) { return kListLeft + (kListCell + 4.0f) * static_cast<float>(column); }

// The names' column right of `columns` cell columns.
float listNameX(int32_t columns) { return listColumnLeft(columns) + 8.0f + 150.0f; }
constexpr float kListNameW = 290.0f;
constexpr float kListNameX = kListLeft + (kListCell + 4.0f) * 4.0f + 8.0f + 150.0f;

ScreenLeaf listNames(int32_t& control, int32_t key, int32_t columns = 4) {
  return lineColumn(control, key, kRows, listNameX(columns), kListTop, kListNameW, kListPitch, kListGlyph);
}

// The car select's own pictures, word sheets of one cell to a row (cell 0 clear, for the rows
// the game empties): the makers' marks by maker number + 1 (the logo the maker page shows), the
// cars' names by 2D car picture index (the maker page's car strip and the car page's picture),
// the drives by drive icon (1 FF, 2 MR, 3 FR, 4 4WD) and the story drivers' faces by face number.
// The tree has no artwork of its own for them: a cell of the panel sheet would show a bare
// colour or number.
constexpr int32_t kCarPictures = 32;
constexpr int32_t kFacePictures = 64;
constexpr uint32_t kPictureGround = 0xFF20284Au;
constexpr uint32_t kFaceCell = 32;

std::vector<std::string> makerMarkWords() {
  std::vector<std::string> words(1);
  for (const mkgamedata::CarLine& car : mkgamedata::carLines()) {
    const size_t cell = static_cast<size_t>(car.maker) + 1;
    if (words.size() <= cell) words.resize(cell + 1);
    words[cell] = upperCase(car.makerName);
  }
  return words;
}

std::vector<std::string> carPictureWords() {
  std::vector<std::string> words = carNamesByPicture();
  words.resize(kCarPictures);
  return words;
}

// A face in a column of cells `cell` texels square: a head over its shoulders in a colour of
// the face's own, on a dark round ground (drawn on a 32-texel design).
uint32_t faceTexel(uint32_t cell, uint32_t x, uint32_t y) {
  const uint32_t face = y / cell;
  if (face == 0 || face >= static_cast<uint32_t>(kFacePictures) || x >= cell) return 0u;
  const int32_t cx = static_cast<int32_t>(x * 32 / cell) - 16, cy = static_cast<int32_t>((y % cell) * 32 / cell) - 16;
  const int32_t hy = cy + 5;
  const bool head = cx * cx + hy * hy <= 36;
  const int32_t sy = cy - 14;
  const bool shoulders = cy >= 4 && cx * cx + sy * sy <= 130;
  // Lifted towards white, so that every colour reads on the dark ground.
  if (head || shoulders) return velmCellColour(1 + face % 24) | 0xFF505050u;
  return cx * cx + cy * cy < 225 ? 0xFF181C30u : 0u;
}

VlrsEntry sheetEntry(_sSerial::_sSceneDatabase* db, int32_t virtualId) {
  VlrsEntry entry{mkscenedb::databaseFile(db, "zfo"), virtualId};
  db->unlink();
  return entry;
}

// The maker pack's sheets after the shared four (slots 4 to 8): the last the car strip's
// column headings.
constexpr int32_t kMakerMarkSlot = 4;
constexpr int32_t kStripNameSlot = 5;
constexpr int32_t kStripDriveSlot = 6;
constexpr int32_t kStripFaceSlot = 7;
constexpr int32_t kStripHeadSlot = 8;
constexpr uint32_t kStripHeadCellW = 128, kStripHeadCellH = 20;
constexpr int32_t kHeadCars = 1, kHeadDrive = 2, kHeadDrivers = 3;
constexpr uint32_t kMarkCellW = 256, kMarkCellH = 48, kMarkDot = 4;
constexpr uint32_t kStripNameCellW = 256, kStripNameCellH = 28, kStripDot = 2;
constexpr uint32_t kStripDriveCellW = 64;

std::vector<VlrsEntry> makerSheets() {
  return {sheetEntry(velmWordSheet("maker_marks", kMarkCellW, kMarkCellH, kMarkDot, makerMarkWords(), kPictureGround), 20),
          sheetEntry(velmWordSheet("maker_car_names", kStripNameCellW, kStripNameCellH, kStripDot, carPictureWords(), kPictureGround), 21),
          sheetEntry(velmWordSheet("maker_car_drives", kStripDriveCellW, kStripNameCellH, kStripDot, {"", "FF", "MR", "FR", "4WD"}), 22),
          sheetEntry(velmTextureDatabase("maker_car_faces", kFaceCell, kFaceCell * kFacePictures,
                                          [](uint32_t x, uint32_t y) { return faceTexel(kFaceCell, x, y); }),
                      23),
          sheetEntry(velmWordSheet("maker_car_heads", kStripHeadCellW, kStripHeadCellH, kStripDot, {"", "CARS", "DRIVE", "DRIVERS"}), 24)};
}

// A cell of a sheet in the leaf's slot, its pattern set under the key, drawn centred on (x, y):
// the pen starts one cell down and the leaf has no area of its own (its quad would show the
// whole sheet).
ScreenLeaf sheetPicture(int32_t& control, int32_t slot, float x, float y, float cellW, float cellH, int32_t key, float scale = 1.0f,
                        int32_t pattern = 0) {
  constexpr int32_t kCentred = 4;
  ListDrawParam p;
  p.cellWidth = cellW;
  p.cellHeight = cellH;
  p.anchor = kCentred;
  ListEntry e;
  e.scaleW = scale;
  e.scaleH = scale;
  e.pattern = pattern;
  p.entries = {e};
  ScreenLeaf leaf;
  leaf.leafControlId = control++;
  leaf.slot = slot;
  leaf.width = 0.0f;
  leaf.height = 0.0f;
  leaf.quadDrawn = false;
  leaf.lists = {screenList(0, {placedAt(x, y - (cellH * scale - cellH)), vostMom(kListDraw2, listDraw2Block(p), key)})};
  return leaf;
}

// The car strip of the maker page: eight rows of the cursor maker's cars under the maker's
// mark, each the car's name on its plate (layer 0; layer 1, which holds the same picture index,
// has no module: a second picture of the name would say nothing more), its drive (layer 4) and
// the faces of its story drivers (layers 2 and 3).
constexpr float kStripTop = 120.0f;
constexpr float kStripPitch = 36.0f;
constexpr float kStripNameX = 20.0f;

ScreenLeaf stripColumn(int32_t& control, int32_t key, int32_t slot, float x, float w, float h) {
  LayerDrawParam p;
  p.cellWidth = w;
  p.cellHeight = h;
  p.colours = {LayerColour{}};
  p.motions = {LayerMotion{}};
  for (int32_t i = 0; i < kRows; ++i) {
    LayerRecord r;
    r.colour = 0;
    r.y = -static_cast<int32_t>(kStripPitch) * i;
    r.sortOffset = kScreenTextSortGroup;
    p.layers.push_back(r);
  }
  ScreenLeaf leaf = keyed(control, x, kStripTop, w, h, 0, vostMom(kLayerDraw2, layerDraw2Block(p), key));
  leaf.slot = slot;
  return modulesOnly(std::move(leaf));
}

// The maker pack: trunk 0 the maker rows (key 5 the highlight, key 6 the names), 1 the maker's
// mark (pattern key 0), 2 the maker's car strip (layers 0 to 4); each with lists 0 (open),
// 1 (change) and 4 (close).
ScreenTable makerScreen() {
  ScreenTable t{"JP", "Cnew010_make_m_R8", {}};
  {
    int32_t c = kFirstKeyedLeaf;
    std::vector<ScreenLeaf> leaves = {controls(0, 0, {0, 1, 4}), keyed(c, kListNameX, kListTop, kListNameW + 16.0f, kListRowH, 8, rows(5, kRows, kListPitch)),
                                      listNames(c, kMakerNameKey)};
    goneOnClose(leaves);
    t.trunks.push_back(branch0(std::move(leaves)));
  }
  {
    int32_t c = kFirstKeyedLeaf;
    std::vector<ScreenLeaf> leaves = {controls(0, 0, {0, 1, 4}),
                                      sheetPicture(c, kMakerMarkSlot, kStripNameX + 120.0f, kListTop, static_cast<float>(kMarkCellW),
                                                   static_cast<float>(kMarkCellH), 0)};
    goneOnClose(leaves);
    t.trunks.push_back(branch0(std::move(leaves)));
  }
  {
    int32_t c = kFirstKeyedLeaf;
    constexpr float nameW = static_cast<float>(kStripNameCellW), cellH = static_cast<float>(kStripNameCellH);
    const float face = static_cast<float>(kFaceCell);
    const float nameX = kStripNameX + nameW / 2.0f;
    const float driveX = kStripNameX + nameW + 8.0f + kStripDriveCellW / 2.0f;
    const float faceX = kStripNameX + nameW + 40.0f + kStripDriveCellW + face / 2.0f;
    std::vector<ScreenLeaf> leaves = {controls(0, 0, {0, 1, 4}),
                                      stripColumn(c, 0, kStripNameSlot, nameX, nameW, cellH),
                                      stripColumn(c, 4, kStripDriveSlot, driveX, static_cast<float>(kStripDriveCellW), cellH)};
    for (int32_t key = 2; key <= 3; ++key) {
      leaves.push_back(stripColumn(c, key, kStripFaceSlot, faceX + (face + 4.0f) * static_cast<float>(key - 2), face, face));
    }
    // Each column named over its first row.
    const float headY = kStripTop + 28.0f;
    const float headW = static_cast<float>(kStripHeadCellW), headH = static_cast<float>(kStripHeadCellH);
    leaves.push_back(sheetPicture(c, kStripHeadSlot, nameX, headY, headW, headH, -1, 1.0f, kHeadCars));
    leaves.push_back(sheetPicture(c, kStripHeadSlot, driveX, headY, headW, headH, -1, 1.0f, kHeadDrive));
    leaves.push_back(sheetPicture(c, kStripHeadSlot, faceX + (face + 4.0f) / 2.0f, headY, headW, headH, -1, 1.0f, kHeadDrivers));
    goneOnClose(leaves);
    t.trunks.push_back(branch0(std::move(leaves)));
  }
  t.extraPack = makerSheets();
  return t;
}

// The colour chips: keys 1 to 10 pattern lists of eight chips, 11 and 12 the names, 16 the
// cursor mover (a lit bar under the names); branch 1 leaf control 0 lists 0 (open) and 3
// (close). The chips run down a column at the cursor mover's row pitch, each name on its chip's
// row to the right: laid in a row, or the names at one point, the three colours' names would be
// drawn over each other. The colour step's panel (Cnew030_color_m_R8) comes after the chips and
// shares their texture: the chips, the names' strip and the cursor stand in a sort group over
// it, and the names (white, outlined, so that they read on the strip and on the lit cursor) in
// one over those.
constexpr float kColourStripLeft = -460.0f;
constexpr float kColourStripW = 280.0f;
constexpr int32_t kColourStripCell = 0;
constexpr int32_t kColourPanelCell = 6;
constexpr float kStripBehind = -10.0f;

// A chip's parts, each a sheet of the list's own (slots 4 to 6, after the shared four), eight
// cells of 32 texels in a row, one per pattern the colour column shows: the frame (keys 1 and
// 2, the cursor's lit) pattern 0, none 2; the layers (keys 3 to 10), white for the column to
// tint with the colour's values: 0 the body, 4 the second body colour's lower half, 3 the shade
// layer's mark, 1 the accent stripe; 2 and 7 (no mark, a reset or unused layer) show nothing.
// (Cells of the shared panel sheet would show its numbered colours, not the car's.)
constexpr uint32_t kChipCell = 32;
constexpr int32_t kChipFrameSlot = 4;
constexpr int32_t kChipFrameLitSlot = 5;
constexpr int32_t kChipLayerSlot = 6;
constexpr int32_t kChipFrameVirtualId = 5;
constexpr int32_t kChipFrameLitVirtualId = 6;
constexpr int32_t kChipLayerVirtualId = 7;
constexpr uint32_t kChipFrame = 0xFFB0B0B0u;
constexpr uint32_t kChipFrameLit = 0xFFF0C030u;

_sSerial::_sSceneDatabase* chipSheet(const char* name, uint32_t (*texel)(uint32_t cell, uint32_t x, uint32_t y)) {
  return velmTextureDatabase(name, 8 * kChipCell, kChipCell,
                             [texel](uint32_t x, uint32_t y) { return texel(x / kChipCell, x % kChipCell, y); });
}

// The frame: a ring two texels wide round the cell, clear inside.
bool onRing(uint32_t x, uint32_t y) { return x < 2 || y < 2 || x >= kChipCell - 2 || y >= kChipCell - 2; }

std::vector<VlrsEntry> chipSheets() {
  std::vector<VlrsEntry> out;
  const auto add = [&out](_sSerial::_sSceneDatabase* db, int32_t virtualId) {
    out.push_back(VlrsEntry{mkscenedb::databaseFile(db, "zfo"), virtualId});
    db->unlink();
  };
  add(chipSheet("colour_chip_frame", [](uint32_t cell, uint32_t x, uint32_t y) { return cell == 0 && onRing(x, y) ? kChipFrame : 0u; }),
      kChipFrameVirtualId);
  add(chipSheet("colour_chip_frame_lit",
                [](uint32_t cell, uint32_t x, uint32_t y) { return cell == 0 && onRing(x, y) ? kChipFrameLit : 0u; }),
      kChipFrameLitVirtualId);
  add(chipSheet("colour_chip_layers",
                [](uint32_t cell, uint32_t x, uint32_t y) -> uint32_t {
                  const bool inside = x >= 3 && y >= 3 && x < kChipCell - 3 && y < kChipCell - 3;
                  switch (cell) {
                    case 0: return inside ? 0xFFFFFFFFu : 0u;
                    case 1: return inside && y >= 14 && y < 18 ? 0xFFFFFFFFu : 0u;
                    case 3: return x + y >= 44 && x < kChipCell - 5 && y < kChipCell - 5 ? 0xFFFFFFFFu : 0u;
                    case 4: return inside && y >= kChipCell / 2 ? 0xFFFFFFFFu : 0u;
                    default: return 0u;
                  }
                }),
      kChipLayerVirtualId);
  return out;
}

ScreenTable colourMenuScreen() {
  constexpr float kChipX = -500.0f;
  constexpr float kChipY = -40.0f;
  constexpr float kPitch = 36.0f;
  int32_t c = kFirstKeyedLeaf;
  ScreenBranch chips{0, {}};
  // The layers over a chip's body (its second colour, mark and accent, keys 5 to 10) in a group
  // over it: the pass keeps no order within a group.
  ScreenBranch overBody{0, {}, kScreenTopSortGroup};
  for (int32_t key = 1; key <= 10; ++key) {
    ListDrawParam p;
    p.cellWidth = kPitch - 4.0f;
    p.cellHeight = kPitch - 4.0f;
    p.gapY = 4.0f;
    p.direction = 3;  // a downward column
    p.entries.resize(8);
    ScreenLeaf chip = keyed(c, kChipX, kChipY, kPitch, kPitch, 0, vostMom(2029, listDrawBlock(p), key));
    chip.slot = key == 1 ? kChipFrameSlot : (key == 2 ? kChipFrameLitSlot : kChipLayerSlot);
    (key <= 4 ? chips : overBody).leaves.push_back(modulesOnly(std::move(chip)));
  }
  for (int32_t key = 11; key <= 12; ++key) {
    FitArrayParam names;
    names.shared.sortGroup = kScreenTopSortGroup;
    names.shared.outline = 1;
    names.lines.resize(8);
    for (size_t i = 0; i < names.lines.size(); ++i) names.lines[i].y = -static_cast<int32_t>(kPitch) * static_cast<int32_t>(i);
    chips.leaves.push_back(modulesOnly(keyed(c, kChipX + 50.0f, kChipY, 300.0f, kPitch, 3, vostMom(2050, fitArrayTextBlock(names), key))));
  }
  // The names' strip: one panel down the whole column, under the names (which hang from their
  // row's top, left-aligned a little right of the chips).
  {
    constexpr float kStripLeft = kColourStripLeft;
    constexpr float kStripW = kColourStripW;
    const float stripH = kPitch * 8.0f + 8.0f;
    chips.leaves.push_back(ScreenLeaf{});
    ScreenLeaf& strip = chips.leaves.back();
    strip.leafControlId = c++;
    strip.width = kStripW;
    strip.height = stripH;
    // Behind the cursor of its group: the pass keeps no order within a group.
    strip.lists = {screenList(0, {placedAt(kStripLeft + kStripW / 2.0f, kChipY + 4.0f - stripH / 2.0f, kStripBehind),
                                  panelCell(kColourStripCell)})};
    // The cursor: a bar of the cursor's cell over the strip, under the name of the row it is on,
    // moved by the cursor mover.
    constexpr int32_t kCursorCell = 19;
    ScreenLeaf cursor = keyed(c, kStripLeft + kStripW / 2.0f, kChipY - (kPitch - 4.0f) / 2.0f, kStripW - 8.0f, kPitch - 4.0f,
                              kCursorCell, rows(16, 8));
    chips.leaves.push_back(std::move(cursor));
  }
  chips.sortGroup = kScreenTextSortGroup;
  ScreenTable t{"JP", "CAR030_color_menu_m", {ScreenTrunk{{chips, overBody, ScreenBranch{1, {controls(1, 0, {0, 3}, 3)}}}}}};
  t.extraPack = chipSheets();
  return t;
}

// The colour step's panel: a frame on branch 0, branch 1 leaf control 0 lists 0 and 4.
ScreenTable colourPanelScreen() {
  int32_t c = kFirstKeyedLeaf;
  ScreenLeaf frame = keyed(c, -360.0f, -170.0f, 400.0f, 330.0f, kColourPanelCell, vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false), 90));
  return {"JP", "Cnew030_color_m_R8", {ScreenTrunk{{ScreenBranch{0, {frame}}, ScreenBranch{1, {controls(1, 0, {0, 4})}}}}}};
}

constexpr int32_t kGarageTextVirtualId = 5;

TextTable garageTexts() {
  TextTable table;
  table.name = "garage_text";
  const char* const texts[] = {"カラー", "チューニング", "バトル", "パーツ", "ステッカー"};
  uint32_t n = 0;
  for (const char* t : texts) table.texts.emplace_back(n++, t);
  return table;
}

// The car type's own texts: the drive (1 FF, 2 FR, 3 MR, 4 4WD), the rows' names (5 and 6) and
// the gearbox (8 five speeds, 9 six).
TextTable carTypeTexts() {
  TextTable table;
  table.name = "car_type_text";
  const char* const texts[] = {"", "FF", "FR", "MR", "4WD", "駆動方式", "ギア", "", "5速", "6速"};
  uint32_t n = 0;
  for (const char* t : texts) table.texts.emplace_back(n++, t);
  return table;
}

// The garage's menu: three slot rows down the left half, each a badge (the slot background,
// keys 0 and 1), the car-name and transmission pictures (keys 2 to 7 and 10 to 15) and the
// car's name (key 8, which the garage writes, the purchase slot's too); the cursor is a lit bar
// under the name of the row it is on, moved by the cursor lists 0 to 2.
constexpr float kGarageRowTop = 200.0f;
constexpr float kGarageRowPitch = 56.0f;
constexpr float kGarageBadgeX = -610.0f;
constexpr float kGaragePictureLeft = -580.0f;
constexpr float kGaragePicture = 48.0f;
constexpr float kGarageNameX = -220.0f;
constexpr float kGarageNameW = 300.0f;
constexpr float kGarageRowH = 48.0f;
constexpr uint32_t kGarageNameGlyph = 28;
constexpr int32_t kGarageSlots = 3;
constexpr int32_t kGarageNameKey = 8;
constexpr int32_t kGarageCursorCell = 19;
// The details panel on the right half: a name column and the values beside it, ending inside
// the menus' frame (to x 600): the window's margin right of it is the network icon's.
constexpr float kPanelNameX = 150.0f;
constexpr float kPanelNameW = 200.0f;
constexpr float kPanelValueX = 424.0f;
constexpr float kPanelValueW = 320.0f;
constexpr float kPanelPitch = 30.0f;
constexpr uint32_t kPanelGlyph = 24;

float garageRowY(int32_t row) { return kGarageRowTop - kGarageRowPitch * static_cast<float>(row); }

ScreenLeaf garageCursor() {
  ScreenLeaf leaf;
  leaf.leafControlId = 0;
  leaf.width = kGarageNameW + 16.0f;
  leaf.height = kGarageRowH;
  for (int32_t row = 0; row < kGarageSlots; ++row) {
    leaf.lists.push_back(screenList(row, {placedAt(kGarageNameX, garageRowY(row)), panelCell(kGarageCursorCell)}));
  }
  return leaf;
}

// The garage's own sheets after its text table (slot 4): the slots' badges, the transmission
// words, the colour chip's white and the part icons. The panel sheet's cells would show bare
// numbers (and stripes of them under a chip's tint).
constexpr int32_t kGarageBadgeSlot = 5;
constexpr int32_t kGarageMissionSlot = 6;
constexpr int32_t kGarageChipSlot = 7;
constexpr int32_t kGarageIconSlot = 8;
constexpr int32_t kGarageStickerSlot = 9;
// A badge cell: 48 texels, five to a row of the 256-texel sheet, as the layer module's grid
// takes them; a car's slot (pattern 3) and the purchase slot (4) plain squares of two colours.
constexpr uint32_t kGarageBadgeCell = 48;
constexpr uint32_t kGarageIconCell = 24;

_sSerial::_sSceneDatabase* gridSheet(const char* name, uint32_t cell, uint32_t (*colourOf)(uint32_t n)) {
  constexpr uint32_t kSize = 256;
  const uint32_t perRow = kSize / cell;
  return velmTextureDatabase(name, kSize, kSize, [cell, perRow, colourOf](uint32_t x, uint32_t y) -> uint32_t {
    const uint32_t column = x / cell, row = y / cell;
    if (column >= perRow) return 0;
    const uint32_t cx = x % cell, cy = y % cell;
    // A clear margin of an eighth of the cell round each square.
    const uint32_t margin = cell / 8;
    if (cx < margin || cy < margin || cx >= cell - margin || cy >= cell - margin) return 0;
    return colourOf(row * perRow + column);
  });
}

// The stickers' names: a word sheet whose cell n names event sticker n (the garage shows
// pattern n for the sticker of that id, 0 for an empty place), one cell of 24 x 12 texels to a
// row, drawn twice their size, white without a rim on their plates. A sticker of the parts
// makers' table is called by its name; any other id (one the data tree has no sticker for) by
// its number; the sheet holds ids 0 to 169 (2048 texels high).
constexpr uint32_t kStickerCellW = 24;
constexpr uint32_t kStickerCellH = 12;
constexpr uint32_t kStickerSheetH = 2048;
constexpr float kStickerScale = 2.0f;

_sSerial::_sSceneDatabase* stickerSheet() {
  std::vector<std::string> words(kStickerSheetH / kStickerCellH);
  for (size_t n = 1; n < words.size(); ++n) words[n] = std::to_string(n);
  for (const mkgamedata::EventSticker& sticker : mkgamedata::eventStickers()) {
    if (sticker.id > 0 && static_cast<size_t>(sticker.id) < words.size()) words[static_cast<size_t>(sticker.id)] = sticker.name;
  }
  return velmWordSheet("garage_stickers", kStickerCellW, kStickerCellH, 1, words, 0, false);
}

std::vector<VlrsEntry> garageSheets() {
  std::vector<VlrsEntry> out;
  const auto add = [&out](_sSerial::_sSceneDatabase* db, int32_t virtualId) {
    out.push_back(VlrsEntry{mkscenedb::databaseFile(db, "zfo"), virtualId});
    db->unlink();
  };
  add(gridSheet("garage_badges", kGarageBadgeCell,
                [](uint32_t n) -> uint32_t { return n == 3 ? 0xFF3050A0u : (n == 4 ? 0xFF30A050u : 0u); }),
      20);
  add(velmWordSheet("garage_mission", 48, 48, 3, {"", "AT", "MT"}), 21);
  add(velmTextureDatabase("garage_chip", 64, 64, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; }), 22);
  // The part icons: a plain square of a colour of its own for each category's icon, none for 0.
  add(gridSheet("garage_icons", kGarageIconCell, [](uint32_t n) -> uint32_t { return n == 0 ? 0u : velmCellColour(n % 25); }), 23);
  add(stickerSheet(), 24);
  return out;
}

// The sticker places under the key, two to a row 4 apart: the names (cells of the sticker sheet
// drawn twice their size, above the texts) or their plates (the chip's white in the colour of
// the entry's index: 0 an empty place, dim, 1 a sticker's, lit).
constexpr float kStickerPlateW = static_cast<float>(kStickerCellW) * kStickerScale;
constexpr float kStickerPlateH = static_cast<float>(kStickerCellH) * kStickerScale;
constexpr int32_t kStickerPlaces = 4;

Mom stickerPlaces(int32_t key, bool names) {
  LayerDrawParam p;
  p.cellWidth = names ? static_cast<float>(kStickerCellW) : kStickerPlateW;
  p.cellHeight = names ? static_cast<float>(kStickerCellH) : kStickerPlateH;
  LayerMotion motion;
  if (names) {
    motion.scaleX[0] = motion.scaleX[1] = kStickerScale;
    motion.scaleY[0] = motion.scaleY[1] = kStickerScale;
  }
  p.motions = {motion};
  if (names) {
    p.colours = {LayerColour{}};
  } else {
    LayerColour empty;
    LayerColour lit;
    const auto paint = [](LayerColour& c, float r, float g, float b, float a) {
      c.red[0] = c.red[1] = r;
      c.green[0] = c.green[1] = g;
      c.blue[0] = c.blue[1] = b;
      c.alpha[0] = c.alpha[1] = a;
    };
    paint(empty, 0.0f, 0.0f, 0.0f, 0.35f);
    paint(lit, 0.19f, 0.31f, 0.63f, 1.0f);
    p.colours = {empty, lit};
  }
  for (int32_t i = 0; i < kStickerPlaces; ++i) {
    LayerRecord r;
    r.colour = 0;
    r.x = static_cast<int32_t>((kStickerPlateW + 4.0f) * static_cast<float>(i % 2));
    r.y = -static_cast<int32_t>((kStickerPlateH + 2.0f) * static_cast<float>(i / 2));
    r.sortOffset = names ? kScreenTopSortGroup : kScreenTextSortGroup;
    p.layers.push_back(r);
  }
  return vostMom(kLayerDraw2, layerDraw2Block(p), key);
}

// The slot backgrounds of one car count (key 0 for one car, 1 for two) down the badge column:
// shown by that count's list of leaf control 2 alone, so the two keys never stand over each
// other.
ScreenLeaf slotBackgrounds(int32_t key, int32_t entries, int32_t countList) {
  ScreenLeaf leaf;
  leaf.leafControlId = 2;
  leaf.slot = kGarageBadgeSlot;
  leaf.x = kGarageBadgeX;
  leaf.y = kGarageRowTop;
  leaf.width = 48.0f;
  leaf.height = 48.0f;
  leaf.quadDrawn = false;
  for (int32_t list = 0; list < kGarageSlots; ++list) {
    std::vector<Mom> chain;
    if (list == countList) chain.push_back(layerColumn(key, entries, 48.0f, 48.0f, kGarageRowPitch));
    leaf.lists.push_back(screenList(list, std::move(chain)));
  }
  placeAtCentre(leaf);
  return leaf;
}

// A column of the slots' pictures under the key, shown by the count list alone. A list's first
// cell hangs from the leaf's origin, its left edge there.
ScreenLeaf slotPictures(int32_t key, int32_t countList, float left) {
  ScreenLeaf leaf;
  leaf.leafControlId = 2;
  leaf.slot = kGarageMissionSlot;
  leaf.x = left;
  leaf.y = kGarageRowTop + kGaragePicture / 2.0f;
  leaf.width = kGaragePicture;
  leaf.height = kGaragePicture;
  leaf.quadDrawn = false;
  for (int32_t list = 0; list < kGarageSlots; ++list) {
    std::vector<Mom> chain;
    if (list == countList) chain.push_back(patternColumn(key, kGarageSlots, kGaragePicture, kGarageRowPitch));
    leaf.lists.push_back(screenList(list, std::move(chain)));
  }
  placeAtCentre(leaf);
  return leaf;
}

// The garage: trunk 0 the menu (leaf control 0 the cursor lists 0 to 2 and 4, leaf control 2
// the count lists 0 to 2; keys 0 and 1 the slot backgrounds, 2 to 7 and 10 to 15 the car-name
// and transmission pictures of three slots, 8 the slots' names), 1 the panel (keys 0 to 7;
// branch 1 leaf control 0 lists 0 and 1), 2 the floor locators (keys 0, 3 and 6; leaf controls
// 0, 1, 2 and 4 the lists the garage switches).
ScreenTable garageScreen() {
  ScreenTable t{"JP", "C010_garage_m_R8", {}};
  {
    int32_t c = kFirstKeyedLeaf;
    std::vector<ScreenLeaf> leaves = {controls(0, 0, {0, 1, 2, 4}), controls(0, 2, {0, 1, 2}), garageCursor()};
    leaves.push_back(slotBackgrounds(0, 2, 0));
    leaves.push_back(slotBackgrounds(1, 3, 1));
    // The transmission words of the slot under the cursor (keys 13 to 15) and of the others
    // (5 to 7), each a column of its own (the garage shows pattern 0 in the column a row does
    // not use); the keys of one car count are shown by its list alone. The car-name pictures'
    // keys (2 to 4, 10 to 12) have no module: the names column says the cars' names, and their
    // pictures would show only the cars' numbers.
    for (int32_t count = 0; count < kGarageSlots; ++count) {
      const int32_t columnKeys[2] = {5 + count, 13 + count};
      for (int32_t column = 0; column < 2; ++column) {
        leaves.push_back(slotPictures(columnKeys[column], count, kGaragePictureLeft + (kGaragePicture + 4.0f) * static_cast<float>(column)));
      }
    }
    leaves.push_back(lineColumn(c, kGarageNameKey, kGarageSlots, kGarageNameX, kGarageRowTop, kGarageNameW, kGarageRowPitch, kGarageNameGlyph));
    t.trunks.push_back(branch0(std::move(leaves)));
  }
  {
    int32_t c = kFirstKeyedLeaf;
    ScreenBranch keys{0, {}};
    // Colour, tuning steps (five lines), battle wins (two), parts (eight, with their icons),
    // stickers: each named in the column on the left.
    // The colour row carries the stickers too: their plates (key 6) under their names (key 7).
    const float colourY = 236.0f;
    const float tuningY = 190.0f;
    const float battleY = tuningY - 5.0f * kPanelPitch - 10.0f;
    const float partsY = battleY - 2.0f * kPanelPitch - 10.0f;
    const float top = colourY + 32.0f;
    const float bottom = partsY - 7.5f * kPanelPitch - 10.0f;
    const auto linesPanel = [&](int32_t key, int32_t n, float y, float x, float w) {
      return lineColumn(c, key, n, x, y, w, kPanelPitch, kPanelGlyph);
    };
    // The panel under the names and values.
    constexpr float kPanelLeft = kPanelNameX - kPanelNameW / 2.0f - 10.0f;
    constexpr float kPanelRight = kPanelValueX + kPanelValueW / 2.0f + 8.0f;
    keys.leaves.push_back(keyed(c, (kPanelLeft + kPanelRight) / 2.0f, (top + bottom) / 2.0f, kPanelRight - kPanelLeft, top - bottom, 3,
                                vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false))));
    // The part names right of their icons.
    constexpr float kIconX = kPanelValueX - kPanelValueW / 2.0f + 12.0f;
    keys.leaves.push_back(linesPanel(0, 8, partsY, kPanelValueX + 20.0f, kPanelValueW - 40.0f));
    keys.leaves.push_back(linesPanel(1, 5, tuningY, kPanelValueX, kPanelValueW));
    keys.leaves.push_back(linesPanel(2, 2, battleY, kPanelValueX, kPanelValueW));
    {
      ScreenLeaf icons = keyed(c, kIconX, partsY, 24.0f, 24.0f, 0, layerColumn(3, 8, 24.0f, 24.0f, kPanelPitch));
      icons.slot = kGarageIconSlot;
      keys.leaves.push_back(modulesOnly(icons));
      // The colour chip: the sheet's white in each entry's own colour, which the garage sets to
      // the car's colours.
      ScreenLeaf chip = keyed(c, kIconX + 20.0f, colourY, 48.0f, 32.0f, 0, layerColumn(4, 2, 48.0f, 32.0f, 0.0f, -1));
      chip.slot = kGarageChipSlot;
      keys.leaves.push_back(modulesOnly(chip));
    }
    {
      // The four sticker places in two rows of two right of their label, first row first: a
      // plate each (key 6, the garage's colour 0 for an empty place, 1 for a sticker) under the
      // sticker's name (key 7).
      constexpr float kStickerX = kPanelValueX + 48.0f;
      const float stickerY = colourY + kStickerPlateH / 2.0f + 1.0f;
      ScreenLeaf plates = keyed(c, kStickerX, stickerY, kStickerPlateW, kStickerPlateH, 0, stickerPlaces(6, false));
      plates.slot = kGarageChipSlot;
      keys.leaves.push_back(modulesOnly(plates));
      ScreenLeaf names = keyed(c, kStickerX, stickerY, kStickerPlateW, kStickerPlateH, 0, stickerPlaces(7, true));
      names.slot = kGarageStickerSlot;
      keys.leaves.push_back(modulesOnly(names));
    }
    int32_t entry = 0;
    for (float y : {colourY, tuningY, battleY, partsY}) keys.leaves.push_back(garageLabel(c, kPanelNameX, y, kPanelNameW, kPanelGlyph, entry++));
    keys.leaves.push_back(garageLabel(c, kPanelValueX - 40.0f, colourY, 120.0f, 20, entry++));
    t.trunks.push_back(ScreenTrunk{{keys, ScreenBranch{1, {controls(1, 0, {0, 1})}}}});
  }
  {
    int32_t c = kFirstKeyedLeaf;
    t.trunks.push_back(branch0({controls(0, 0, {0, 4}), controls(0, 1, {0, 1, 2, 3}), controls(0, 2, {0, 1, 2}),
                                controls(0, 4, {0, 1, 2}), locator(c, -3.0f, 0.0f, 0), locator(c, 0.0f, 0.0f, 3),
                                locator(c, 3.0f, 0.0f, 6)}));
  }
  t.extraPack = {VlrsEntry{textTableStream(garageTexts()), kGarageTextVirtualId}};
  for (VlrsEntry& e : garageSheets()) t.extraPack.push_back(std::move(e));
  return t;
}

// The car-type pack's sheets after its text table (slot 4): the car's name picture and the
// drivers' faces.
constexpr int32_t kCarInfoPictureSlot = 5;
constexpr int32_t kCarInfoFaceSlot = 6;
constexpr uint32_t kInfoCellW = 192, kInfoCellH = 56, kInfoFaceCell = 64;

// The car-type pack's list (trunk 0: key 7 the highlight, key 8 the names of eight rows)
// and information (trunk 1: picture key 0, texts 1 and 2) panels.
void carTypePanels(ScreenTable& table) {
  if (table.trunks.size() < 2) return;
  // Made apart and laid out alone: the table's other trunks are laid out already.
  ScreenTable t{table.folder, table.name, {ScreenTrunk{}, ScreenTrunk{}}};
  {
    int32_t c = kFirstKeyedLeaf;
    // The names keep their place right of six cell widths.
    constexpr int32_t kColumns = 6;
    std::vector<ScreenLeaf> leaves = {controls(0, 0, {0, 4}),
                                      keyed(c, listNameX(kColumns), kListTop, kListNameW + 16.0f, kListRowH, 8, rows(7, kRows, kListPitch))};
    leaves.push_back(listNames(c, kCarNameKey, kColumns));
    goneOnClose(leaves);
    t.trunks[0] = branch0(std::move(leaves));
  }
  {
    // The picture, then the drive and the gearbox, each named on the left of its strip (static
    // texts 5 and 6; the car select picks the values, 1 to 4 and 8 or 9).
    int32_t c = kFirstKeyedLeaf;
    std::vector<ScreenLeaf> leaves = {controls(0, 0, {0, 4}), sheetPicture(c, kCarInfoPictureSlot, 200.0f, 240.0f, static_cast<float>(kInfoCellW),
                                                                          static_cast<float>(kInfoCellH), 0)};
    for (int32_t row = 0; row < 2; ++row) {
      const float y = 260.0f - 40.0f * static_cast<float>(row);
      leaves.push_back(keyed(c, 480.0f, y, 360.0f, 36.0f, 3, vostMom(kFadeSoftId, fadeSoftBlock(0, 10.0f, 10.0f, false))));
      leaves.push_back(garageLabel(c, 370.0f, y, 132.0f, 24, 5 + row));
      leaves.push_back(garageLabel(c, 550.0f, y, 196.0f, 24, -1, 1 + row));
    }
    goneOnClose(leaves);
    t.trunks[1] = branch0(std::move(leaves));
  }
  layOutPanels(t);
  table.trunks[0] = std::move(t.trunks[0]);
  table.trunks[1] = std::move(t.trunks[1]);
  // The drivers' faces (keys 0 and 2, on the panel cells 10 and 11 that the rival panel lays)
  // are cells of the face sheet, none for a car without that driver.
  if (table.trunks.size() > 2) {
    for (ScreenBranch& branch : table.trunks[2].branches) {
      for (ScreenLeaf& leaf : branch.leaves) {
        if (leaf.slot != kScreenSlotPanel || (leaf.pattern != 10 && leaf.pattern != 11)) continue;
        int32_t control = leaf.leafControlId;
        const bool first = leaf.pattern == 10;
        leaf = sheetPicture(control, kCarInfoFaceSlot, kDriverFaceX, kDriverFaceY[first ? 0 : 1], static_cast<float>(kInfoFaceCell),
                            static_cast<float>(kInfoFaceCell), first ? 0 : 2, kDriverFaceSize / static_cast<float>(kInfoFaceCell));
      }
    }
  }
  table.extraPack = {VlrsEntry{textTableStream(carTypeTexts()), kGarageTextVirtualId},
                     sheetEntry(velmWordSheet("car_type_pictures", kInfoCellW, kInfoCellH, 2, carPictureWords(), kPictureGround), 21),
                     sheetEntry(velmTextureDatabase("car_type_faces", kInfoFaceCell, kInfoFaceCell * kFacePictures,
                                                    [](uint32_t x, uint32_t y) { return faceTexel(kInfoFaceCell, x, y); }),
                                22)};
}

}  // namespace

void appendCarSelectScreens(std::vector<ScreenTable>& tables) {
  for (ScreenTable& t : tables) {
    if (t.name == "Cnew020_cartype_m_R8") carTypePanels(t);
  }
  for (ScreenTable t : {carModelScreen(), makerScreen(), colourMenuScreen(), colourPanelScreen(), garageScreen()}) {
    layOutPanels(t);
    tables.push_back(std::move(t));
  }
}

bool writeGarageModels(const std::string& dataDir) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(dataDir) / "VELOSTRA" / "Resource" / "C010";
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The silhouette: a dark car-sized box standing on the floor.
  _sSerial::_sSceneDatabase* dummy =
      mkscenedb::makeColourBox("C010_Md_garage_dummycar_m_R8", 0xFF202428u, {-0.85f, -0.28f, -2.1f}, {0.85f, 1.0f, 2.1f}, "bgV");
  bool ok = writeDataFile(folder / "C010_Md_garage_dummycar_m_R8.zfo", mkscenedb::databaseFile(dummy, "zfo"));
  dummy->unlink();
  // The loading plate: a thin light panel whose states are transparent, so its opacity pulses.
  _sSerial::_sSceneDatabase* plate =
      mkscenedb::makeColourBox("C010_Md_garage_loding_msg_m_R8", 0xFFE8E8E8u, {-1.0f, 0.0f, -0.02f}, {1.0f, 0.35f, 0.02f}, "bgV");
  for (int32_t i = 0; i < plate->getStateNumber(); ++i) {
    if (_sSerial::_sState* state = plate->getState(i)) {
      state->fillType = 2;
      state->opacity = 230;
    }
  }
  ok = writeDataFile(folder / "C010_Md_garage_loding_msg_m_R8.zfo", mkscenedb::databaseFile(plate, "zfo")) && ok;
  plate->unlink();
  return ok;
}

std::vector<std::string> carNamesByPicture() {
  std::vector<std::string> words(1);
  for (const mkgamedata::CarLine& car : mkgamedata::carLines()) {
    const int32_t picture = cVostManager::convCarId(static_cast<int32_t>(car.id & 0xFFFFu));
    if (picture <= 0) continue;
    if (static_cast<size_t>(picture) >= words.size()) words.resize(static_cast<size_t>(picture) + 1);
    words[static_cast<size_t>(picture)] = upperCase(car.name);
  }
  return words;
}

}  // namespace mkvelostra
