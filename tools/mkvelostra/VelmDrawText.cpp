// The counter and text modules' screen: its pack and its two trunks.
#include "tools/mkvelostra/VelmDrawText.h"

#include <filesystem>

#include "engine/database/common/zirn_Scene_database.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

// Builds the counter and text screen in memory and writes it as a pack file and a trunk file.
// Parameter structs are filled, turned into blocks, tagged with a module id, and gathered into
// leaves, a branch and a trunk. Pack and trunk meet by position alone: leaves name a pack slot and
// text modules name an index into this array, so reordering either changes what is drawn without
// any compile error.
const char* const kVelmTexts[5] = {"Vantor 1234", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                   "\xE4\xB8\xAD\xE6\x96\x87", "HHHH", "Line"};

namespace {

using namespace velkwriter;

// The kind sets both the resource type and the slot: 8 takes slot 0, the cell sheet, and any other
// value takes slot 1, the text table. The modules stay in one list in the order given.
LeafControl leafOf(int32_t kind, std::vector<Mom> moms) {
  LeafControl leaf;
  leaf.leafFlags = 0x2;
  leaf.resourceType = static_cast<uint32_t>(kind);
  leaf.inheritRotation = 1;
  leaf.quadLeft = -24.0f;
  leaf.quadRight = 24.0f;
  leaf.quadBottom = -24.0f;
  leaf.quadTop = 24.0f;
  leaf.resources = {ResourceRef{kind == 8 ? 0 : 1}};
  MomList list;
  list.moms = std::move(moms);
  leaf.momLists = {list};
  return leaf;
}

Trunk trunkOf(std::vector<LeafControl> leaves) {
  Branch branch;
  branch.branchFlags = 1;
  branch.leafControls = std::move(leaves);
  Trunk trunk;
  trunk.branches = {branch};
  return trunk;
}

// The count sets the number of positions; the digits keep their defaults until a caller changes
// them.
std::vector<CounterDigit> digits(uint32_t n) { return std::vector<CounterDigit>(n); }

}  // namespace

VlrsWriter velmTextPackWriter() {
  VlrsWriter pack;
  _sSerial::_sSceneDatabase* cells = makeVelmCells();
  pack.entries.push_back({mkscenedb::databaseFile(cells, "zfo"), kVirtualCells});
  // The database must be serialised before this reference is given up.
  cells->unlink();
  TextTable text;
  text.name = "velm_text";
  // The ids equal the array positions, so a staticText of 2 selects the third text.
  for (uint32_t i = 0; i < 5; ++i) text.texts.emplace_back(i, kVelmTexts[i]);
  pack.entries.push_back({textTableStream(text), kVirtualVelmText});
  return pack;
}

Bytes velmTextPack() { return velmTextPackWriter().write().bytes; }

VldaWriter velmTextTrunkWriter() {
  VldaWriter writer;
  // 0: the counters.
  {
    CounterDraw2Param c2;
    c2.cellWidth = c2.cellHeight = static_cast<float>(kCellSize);
    c2.sign = 1;
    c2.plusCell = kVelmPlusCell;
    c2.minusCell = kVelmMinusCell;
    c2.specialCell = kVelmSpecialCell;
    c2.shadow = 1;
    c2.shadowX = 4.0f;
    c2.shadowY = -4.0f;
    c2.shadowColor[3] = 0.5f;
    c2.anchor = 4;
    c2.value = 1234;
    c2.zeroMode = 1;
    c2.digits = digits(5);
    CounterDrawParam c1;
    c1.cellWidth = c1.cellHeight = static_cast<float>(kCellSize);
    c1.zeroMode = 1;
    c1.sign = 1;
    c1.plusCell = kVelmPlusCell;
    c1.minusCell = kVelmMinusCell;
    c1.shadowMode = 1;
    c1.shadowX = 3.0f;
    c1.shadowY = -3.0f;
    c1.value = -5;
    c1.digits = digits(3);
    // The copy brings along the cell size, the sign cells and the shadow offsets, so sign and
    // shadow have to be switched off again. 12 and 3456789 have 2 + 7 = 9 digits, one for each of
    // the nine positions.
    CounterDrawParam ex = c1;
    ex.shadowMode = 0;
    ex.sign = 0;
    ex.high = 12;
    ex.low = 3456789;
    ex.zeroMode = 0;
    ex.digits = digits(9);
    CounterDraw2Param masked = c2;
    masked.shadow = 0;
    masked.sign = 0;
    masked.value = 0;
    masked.mask = 1;
    // This replaces the five positions copied from c2, so the per-digit settings must follow it
    // and use indices 0 to 2.
    masked.digits = digits(3);
    masked.digits[0].fixedCell = kVelmSpecialCell;
    masked.digits[2].keep = 1;
    PrimitiveDrawMaskParam mask;
    mask.width = 96.0f;
    mask.height = 48.0f;
    // The module id and the block function must be changed together, since nothing here checks
    // that they agree. The mask comes before its counter in the same list.
    writer.trunks.push_back(trunkOf({
        leafOf(8, {vostMom(2067, counterDraw2Block(c2), 50)}),
        leafOf(8, {vostMom(2025, counterDrawBlock(c1), 51)}),
        leafOf(8, {vostMom(2049, counterDrawExBlock(ex), 52)}),
        leafOf(8, {vostMom(2060, primitiveDrawMaskBlock(mask)), vostMom(2067, counterDraw2Block(masked), 53)}),
    }));
  }
  // 1: the texts.
  {
    FitTextParam t0;
    t0.staticText = 0;
    FitTextParam t1 = t0;
    t1.staticText = 1;
    t1.align = 4;
    FitTextParam t2 = t0;
    t2.staticText = 2;
    // This text and t3 share one leaf's list in this order, so that t3 follows the cursor advance
    // set here.
    t2.align = 8;
    t2.advanceH = 1;
    t2.outline = 1;
    t2.shadow = 1;
    FitTextParam t3 = t0;
    t3.align = 0;
    FitArrayParam array;
    array.shared.width = 20;
    array.yStep = 32;
    // The first number of a line is its text entry. The same array feeds three block functions, so
    // an edit here changes all three modules.
    array.lines = {FitLine{3, 1, 0, 0, 1, {}}, FitLine{4, 1, 0, 0, 1, {}}, FitLine{0, 1, 0, 0, 1, {}}};
    writer.trunks.push_back(trunkOf({
        leafOf(4, {vostMom(2046, fitDrawBlock(t0), 60)}),
        leafOf(4, {vostMom(2051, fitDrawExBlock(t1), 61)}),
        leafOf(4, {vostMom(2062, fitDraw2Block(t2), 62), vostMom(2062, fitDraw2Block(t3), 63)}),
        leafOf(4, {vostMom(2050, fitArrayTextBlock(array), 64), vostMom(2052, fitArrayTextExBlock(array), 65),
                   vostMom(2071, fitArrayText2Block(array), 66)}),
    }));
  }
  return writer;
}

Bytes velmTextTrunk() { return velmTextTrunkWriter().write().bytes; }

bool writeVelmDrawText(const std::string& dataDir) {
  const std::filesystem::path dir = std::filesystem::path(dataDir) / "TEST" / "VELOSTRA";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Both results are stored before they are combined, so a failed pack does not stop the trunk
  // from being written.
  const bool pack = writeDataFile(dir / "velm_draw_text.velx", velmTextPack());
  const bool trunk = writeDataFile(dir / "velm_draw_text.velq", velmTextTrunk());
  return pack && trunk;
}

}  // namespace mkvelostra
