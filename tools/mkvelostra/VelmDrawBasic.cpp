// The draw modules' screen: its pack of five databases and its five trunks.
#include "tools/mkvelostra/VelmDrawBasic.h"

#include <filesystem>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/CreditSheet.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

namespace {

using namespace velkwriter;

// Builds one demonstration screen as two byte files that meet through slot numbers: the pack holds
// generated databases in order, and the trunk data names them by that order through each leaf's
// resource refs. Pictures come from texel functions handed to velmTextureDatabase, so they need no
// artwork. The leaf, trunk, digit and file helpers also serve other screens, the layer screen
// among them. No state is kept between calls. A change in the pack's order therefore has to be
// matched by hand in the trunk writer.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kDigitScale = 4;  // 3 x 5 digits drawn 12 x 20 texels

// Rows of the 3 x 5 digits, the top row first, bit 2 the left column.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

bool onDigit(uint32_t n, uint32_t x, uint32_t y) { return velmDigitTexel(n, x, y, kCellSize, kDigitScale); }

}  // namespace

_sSerial::_sSceneDatabase* velmTextureDatabase(const char* name, uint32_t width, uint32_t height,
                                               const std::function<uint32_t(uint32_t, uint32_t)>& texel) {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase(name);
  // The callback drops its first two arguments, so the picture depends on x and y alone. The
  // file's bytes are complete when this returns, so a texel function may refer to its caller's
  // locals.
  const mkscenedb::Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(width, height, 1),
                                                    [&](uint32_t, uint32_t, uint32_t x, uint32_t y) { return texel(x, y); });
  const std::string file = std::string(name) + ".dds";
  mkscenedb::addTexture(db, name, mkscenedb::addTextureImage(db, file.c_str(), &dds), width, height, true);
  return db;
}

namespace {


// An object leaf of the shapes.
LeafControl objectLeaf(std::vector<Mom> moms) {
  LeafControl leaf;
  leaf.resourceType = 0;
  leaf.inheritRotation = 1;
  // Slot 1 of the pack is velm_shapes. The ref counts entries from 0, unlike the virtual id of the
  // same database, which is 2.
  leaf.resources = {ResourceRef{1}};
  MomList list;
  list.moms = std::move(moms);
  leaf.momLists = {list};
  return leaf;
}


}  // namespace

bool velmDigitTexel(uint32_t n, uint32_t x, uint32_t y, uint32_t cellSize, uint32_t scale) {
  const uint32_t digits = n >= 10 ? 2 : 1;
  // Each digit is three columns wide and two digits have one empty column between them. At scale 4
  // the number 7 is 12 texels wide and 17 is 2 * 12 + 4 = 28.
  const uint32_t width = digits * 3 * scale + (digits - 1) * scale;
  const uint32_t height = 5 * scale;
  // The subtraction is unsigned, so the cell must be at least as large as the number drawn; a
  // smaller one would wrap to a huge margin. In a 48-texel cell 17 starts at column 10 and row 14.
  const uint32_t left = (cellSize - width) / 2;
  const uint32_t top = (cellSize - height) / 2;
  if (x < left || y < top || x >= left + width || y >= top + height) return false;
  const uint32_t dx = (x - left) / scale;
  const uint32_t dy = (y - top) / scale;
  // A digit and its space make four columns. For 17 in a 48-texel cell, texel (26, 14) gives dx 4
  // and dy 0, so which is 1 and column 0: the top left of the 7, which is lit.
  const uint32_t which = dx / 4;
  const uint32_t column = dx % 4;
  if (column == 3) return false;  // the space between the digits
  const uint32_t digit = digits == 2 ? (which == 0 ? n / 10 % 10 : n % 10) : n;
  return ((kDigits[digit][dy] >> (2 - column)) & 1u) != 0;
}

// A quad leaf whose authored rectangle is size x size about its origin, drawing nothing of its
// own.
LeafControl velmQuadLeaf(float size, std::vector<ResourceRef> resources, std::vector<Mom> moms) {
  LeafControl leaf;
  leaf.leafFlags = 0x2;
  leaf.resourceType = 8;
  leaf.inheritRotation = 1;
  leaf.quadLeft = -size / 2;
  leaf.quadRight = size / 2;
  leaf.quadBottom = -size / 2;
  leaf.quadTop = size / 2;
  leaf.resources = std::move(resources);
  // All modules go into one list and keep the caller's order, which matters where one acts on a
  // later one, as a draw parameter before its draw.
  MomList list;
  list.moms = std::move(moms);
  leaf.momLists = {list};
  return leaf;
}

Trunk velmTrunkOf(std::vector<LeafControl> leaves) {
  Branch branch;
  branch.branchFlags = 1;
  branch.leafControls = std::move(leaves);
  Trunk trunk;
  trunk.branches = {branch};
  return trunk;
}

bool writeVelmScreen(const std::string& dataDir, const std::string& name, const Bytes& pack, const Bytes& trunk) {
  const std::filesystem::path dir = std::filesystem::path(dataDir) / "TEST" / "VELOSTRA";
  // The error code keeps a failed directory creation from throwing; the failure then shows when
  // the files are written.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const bool packWritten = writeDataFile(dir / (name + ".velx"), pack);
  // The trunk is written even when the pack failed, so a false result may leave one new file
  // beside an old or absent one.
  const bool trunkWritten = writeDataFile(dir / (name + ".velq"), trunk);
  return packWritten && trunkWritten;
}

uint32_t velmCellColour(uint32_t n) {
  // Channels are packed without masking, so n must stay below 25. Cell 24 gives 240, 240 and 8;
  // for 25 the green would be 290 and carry into the red. Cell 7 gives 140, 90 and 144.
  const uint32_t r = 40 + (n % 5) * 50;
  const uint32_t g = 40 + (n / 5) * 50;
  const uint32_t b = 200 - n * 8;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

uint32_t velmCellTexel(uint32_t x, uint32_t y) {
  // Five cells of 48 cover 240 of the 256 texels. Without this bound, texel x = 240 would count as
  // column 5 and show the first cell of the next row.
  const uint32_t whole = kCellsPerRow * kCellSize;
  if (x >= whole || y >= whole) return kClear;
  const uint32_t n = (y / kCellSize) * kCellsPerRow + x / kCellSize;
  return onDigit(n, x % kCellSize, y % kCellSize) ? kWhite : velmCellColour(n);
}

_sSerial::_sSceneDatabase* makeVelmCells() { return velmTextureDatabase("velm_cells", kCellsSize, kCellsSize, velmCellTexel); }

_sSerial::_sSceneDatabase* makeVelmSolid(const char* name, uint32_t argb) {
  return velmTextureDatabase(name, 16, 16, [argb](uint32_t, uint32_t) { return argb; });
}

_sSerial::_sSceneDatabase* makeVelmShapes() {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeQuad(false);
  db->setName("velm_shapes");
  db->setFullName("velm_shapes");
  // The quad's own state is reused, and its parameter array needs its size before element 0 is
  // filled.
  _sSerial::_sState* state = db->getState(0);
  state->userParameter.setArraySize(1);
  state->userParameter._pData[0].setName("zuvoSA_color");
  state->userParameter._pData[0].setValue(_sSerial::_sVariant(_sSerial::_sVector4d{1.0f, 1.0f, 1.0f, 1.0f}));
  db->createShapeHeader(kShapeCount);
  for (uint32_t i = 0; i < kShapeCount; ++i) {
    _sSerial::_sShapeHeader* header = db->getShapeHeader(static_cast<int32_t>(i));
    const std::string name = "velm_shape_" + std::to_string(i);
    header->setName(name.c_str());
    header->createShape(1);
    _sSerial::_sShape* shape = header->shape[0];
    shape->setName(name.c_str());
    // All three shapes point at the same state and display list, so an edit to either changes
    // every shape; the headers differ by name alone.
    shape->state = state;
    shape->displayList = db->getDisplayList(0);
  }
  return db;
}

VlrsWriter velmDrawPackWriter() {
  VlrsWriter pack;
  const auto add = [&pack](_sSerial::_sSceneDatabase* db, int32_t virtualId) {
    // The database is serialised before unlink gives up the one reference its maker returned; the
    // entry holds file bytes and not the database.
    pack.entries.push_back({mkscenedb::databaseFile(db, "zfo"), virtualId});
    db->unlink();
  };
  // The order of these calls fixes the slots 0 to 4 that the trunk's refs use. A new database
  // belongs at the end, or the refs must move with it.
  add(makeVelmCells(), kVirtualCells);
  add(makeVelmShapes(), kVirtualShapes);
  add(makeVelmSolid("velm_red", 0xFFFF0000u), kVirtualRed);
  add(makeVelmSolid("velm_green", 0xFF00FF00u), kVirtualGreen);
  add(makeVelmSolid("velm_blue", 0xFF0000FFu), kVirtualBlue);
  return pack;
}

Bytes velmDrawPack() { return velmDrawPackWriter().write().bytes; }

VldaWriter velmDrawTrunkWriter() {
  // Trunks are numbered in the order they are pushed, and kVelmDrawTrunks must match their count.
  // The last argument of vostMom, where given, is the module's key, distinct within this screen.
  VldaWriter writer;
  const ResourceRef cells{0};

  // 0: primitive draw with mask and preset.
  {
    PrimitiveDrawMaskParam mask;
    mask.wrapU = 3;
    mask.wrapV = 3;
    PrimitiveDrawParam masked;
    masked.width = 96.0f;
    masked.height = 48.0f;
    masked.sortGroup = 2;
    masked.maskFlag = 1;
    masked.wrapU = 2;
    masked.wrapV = 2;
    PrimitiveDrawParam plain;
    plain.width = 48.0f;
    plain.height = 48.0f;
    plain.pivotType = 0;
    writer.trunks.push_back(velmTrunkOf({
        velmQuadLeaf(96.0f, {cells},
                 {vostMom(2042, primitiveShaderBlock(3)), vostMom(2060, primitiveDrawMaskBlock(mask)),
                  vostMom(2061, primitiveDraw2Block(masked), 10)}),
        velmQuadLeaf(48.0f, {cells}, {vostMom(2045, primitiveDrawBlock(plain), 11)}),
    }));
  }
  // 1: shadow and align.
  {
    ShadowDrawParam shadow;
    shadow.offsetX = 4.0f;
    shadow.offsetY = -4.0f;
    shadow.red = 0.0f;
    shadow.green = 0.0f;
    shadow.blue = 0.0f;
    shadow.alpha = 0.5f;
    AlignDrawParam align;
    // Five cells of 48 with four gaps of 4 between them make a row of 5 * 48 + 4 * 4 = 256.
    align.cellWidth = 48;
    align.cellHeight = 48;
    align.gap = 4;
    align.count = 5;
    align.alignment = 1;
    PrimitiveDrawParam plain;
    writer.trunks.push_back(velmTrunkOf({
        velmQuadLeaf(48.0f, {cells},
                 {vostMom(2004, shadowDrawBlock(shadow)), vostMom(2040, alignDrawBlock(align), 20)}),
        velmQuadLeaf(48.0f, {cells},
                 {vostMom(2004, shadowDrawBlock(shadow)), vostMom(2045, primitiveDrawBlock(plain))}),
    }));
  }
  // 2: blend and model.
  {
    BlendDrawParam blend;
    blend.transparency = 30.0f;
    writer.trunks.push_back(velmTrunkOf({
        objectLeaf({vostMom(2043, blendDrawBlock(blend), 30)}),
        objectLeaf({vostMom(2015, vyntDrawBlock(VyntDrawParam{}))}),
    }));
  }
  // 3: the resource switch.
  {
    ResourceSwitchParam change;
    change.keyOrder = 1;
    for (int k = 0; k < 3; ++k) {
      ResourceSwitchKey key;
      key.minDuration = 10.0f;
      key.maxDuration = 10.0f;
      // The entries follow the leaf's resource list, red, green, blue. Key 1 holds (0, 100, 0), so
      // it can pick green alone, and with equal shortest and longest durations nothing is left to
      // chance.
      key.probabilities = {k == 0 ? 100 : 0, k == 1 ? 100 : 0, k == 2 ? 100 : 0};
      change.keys.push_back(key);
    }
    PrimitiveDrawParam plain;
    plain.width = 64.0f;
    plain.height = 64.0f;
    writer.trunks.push_back(velmTrunkOf({
        velmQuadLeaf(64.0f, {ResourceRef{2}, ResourceRef{3}, ResourceRef{4}},
                 {vostMom(2003, resourceSwitchBlock(change)), vostMom(2045, primitiveDrawBlock(plain))}),
    }));
  }
  // 4: draw parameters and the test modules.
  {
    AlignDrawParam align;
    align.cellWidth = 48;
    align.cellHeight = 48;
    align.count = 3;
    VynttestParam spin;
    // At 90 degrees a frame the shape is back where it began after four frames.
    spin.speedZ = 90.0f;
    writer.trunks.push_back(velmTrunkOf({
        velmQuadLeaf(48.0f, {cells},
                 {vostMom(2053, drawParamBlock(DrawParamParam{0, 5}), 40),
                  vostMom(2045, primitiveDrawBlock(PrimitiveDrawParam{}))}),
        velmQuadLeaf(48.0f, {cells},
                 {vostMom(2053, drawParamBlock(DrawParamParam{1, 7}), 41), vostMom(2040, alignDrawBlock(align))}),
        objectLeaf({vostMom(2000, vynttestBlock(spin)), vostMom(2047, dbAccessBlock(DBAccessParam{3, 4}), 42),
                    vostMom(2028, Block{})}),
    }));
  }
  return writer;
}

Bytes velmDrawTrunk() { return velmDrawTrunkWriter().write().bytes; }

bool writeVelmDrawBasic(const std::string& dataDir) {
  return writeVelmScreen(dataDir, "velm_draw_basic", velmDrawPack(), velmDrawTrunk());
}

_sSerial::_sSceneDatabase* velmWordSheet(const std::string& name, uint32_t cellW, uint32_t cellH, uint32_t dot,
                                         const std::vector<std::string>& words, uint32_t ground, bool rim) {
  uint32_t width = 16;
  while (width < cellW) width *= 2;
  uint32_t height = 16;
  while (height < cellH * static_cast<uint32_t>(words.size())) height *= 2;
  const auto ink = [cellW, cellH, dot, &words](int32_t x, int32_t y) {
    // Negative y is refused before the cast to size_t, since the rim search below asks for texels
    // above the sheet.
    if (x < 0 || y < 0 || x >= static_cast<int32_t>(cellW)) return false;
    const size_t cell = static_cast<size_t>(y) / cellH;
    if (cell >= words.size()) return false;
    const std::string& word = words[cell];
    if (word.empty()) return false;
    const int32_t d = static_cast<int32_t>(dot);
    const int32_t advance = 6 * d;
    // A letter takes five dots and one of space, and the last space is dropped. WIN with 2-texel
    // dots is 3 * 12 - 2 = 34 wide, so in a cell of 100 it starts at 33. A word wider than its
    // cell gets a negative left and loses both ends.
    const int32_t width = static_cast<int32_t>(word.size()) * advance - d;
    const int32_t left = (static_cast<int32_t>(cellW) - width) / 2;
    const int32_t top = (static_cast<int32_t>(cellH) - 7 * d) / 2;
    const int32_t cx = x - left;
    const int32_t cy = y % static_cast<int32_t>(cellH) - top;
    if (cx < 0 || cy < 0 || cx >= width) return false;
    const size_t letter = static_cast<size_t>(cx / advance);
    // The check on cx keeps letter inside the word. The space column 5 and rows from 7 down are
    // passed on as they are, so this relies on dotFontInk finding no ink there.
    return mkscenedb::dotFontInk(word[letter], cx % advance / d, cy / d);
  };
  return velmTextureDatabase(name.c_str(), width, height, [ink, cellW, cellH, ground, rim, &words](uint32_t x, uint32_t y) -> uint32_t {
    const int32_t ix = static_cast<int32_t>(x);
    const int32_t iy = static_cast<int32_t>(y);
    if (ink(ix, iy)) return 0xFFFFFFFFu;
    // Ink was tested first, so the rim never covers a letter. The search looks for ink up to two
    // texels away in both directions, diagonals included; with rim off the loop ends at once.
    for (int32_t dy = -2; dy <= 2 && rim; ++dy) {
      for (int32_t dx = -2; dx <= 2; ++dx) {
        // The rim stays inside the word's own cell.
        if ((iy + dy) / static_cast<int32_t>(cellH) != iy / static_cast<int32_t>(cellH)) continue;
        if (ink(ix + dx, iy + dy)) return 0xC0000000u;
      }
    }
    // The row is checked before words is indexed, because rounding the height up can leave rows
    // below the last word. Those, the strip right of the cells and empty words stay clear.
    const bool inCell = x < cellW && y / cellH < words.size() && !words[y / cellH].empty();
    return inCell ? ground : 0u;
  });
}

}  // namespace mkvelostra
