// The list, copy and layer modules' screen: its pack of two databases and its three trunks.
#include "tools/mkvelostra/VelmDrawLayer.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

namespace {

using namespace velkwriter;

// Builds a second demonstration screen, for modules that draw many cells from one leaf, with the
// leaf, trunk, digit and file helpers of the basic screen. The pack writer stores a numbered cell
// sheet and then four solid textures, and every leaf refers to both by those slots. The trunk
// writer fills parameter records, turns them into module blocks and pushes one trunk per group:
// lists, copies, layers. Layer records point into sibling arrays by index, so the order in those
// arrays carries meaning. writeVelmDrawLayer puts both halves on disk.
constexpr uint32_t kWhite = 0xFFFFFFFFu;

LeafControl cellsLeaf(std::vector<Mom> moms) {
  // Resource 0 is the cell sheet and 1 the solids, in the pack's slot order. A layer's UV entry
  // picks between them by this position.
  return velmQuadLeaf(32.0f, {ResourceRef{0}, ResourceRef{1}}, std::move(moms));
}

ListDrawParam list(int32_t direction, int32_t anchor, std::vector<int32_t> patterns) {
  ListDrawParam p;
  p.cellWidth = 32.0f;
  p.cellHeight = 32.0f;
  p.direction = direction;
  p.anchor = anchor;
  // One entry is made per pattern, in the order given; fields other than the pattern keep their
  // defaults.
  for (int32_t pattern : patterns) {
    ListEntry e;
    e.pattern = pattern;
    p.entries.push_back(e);
  }
  return p;
}

LayerTiming timing(float duration, int32_t curve, int32_t repeat) {
  LayerTiming t;
  t.duration = duration;
  t.curve = curve;
  t.repeat = repeat;
  return t;
}

}  // namespace

uint32_t velmLayerCellColour(uint32_t n) {
  // The formula holds for two rows of eight. Cell 9 gives 60, 190 and 112; from 16 on the green
  // would pass 255 and spill into the red.
  const uint32_t r = 30 + (n % 8) * 30;
  const uint32_t g = 40 + (n / 8) * 150;
  const uint32_t b = 220 - n * 12;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

uint32_t velmLayerCellTexel(uint32_t x, uint32_t y) {
  if (x >= kLayerSheetWidth || y >= kLayerSheetHeight) return 0;
  // The whole sheet is taken as cells, with no clear strip as in the basic sheet, so its width
  // must be kLayerCellsPerRow cells exactly. At scale 2 a two-digit number is 14 x 10 texels,
  // which the cell must hold.
  const uint32_t n = (y / kLayerCell) * kLayerCellsPerRow + x / kLayerCell;
  return velmDigitTexel(n, x % kLayerCell, y % kLayerCell, kLayerCell, 2) ? kWhite : velmLayerCellColour(n);
}

uint32_t velmLayerSolidColour(uint32_t i) {
  constexpr uint32_t kSolids[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  // The index wraps, so 5 gives the same green as 1.
  return kSolids[i % 4];
}

_sSerial::_sSceneDatabase* makeVelmLayerCells() {
  return velmTextureDatabase("velm_layer_cells", kLayerSheetWidth, kLayerSheetHeight, velmLayerCellTexel);
}

_sSerial::_sSceneDatabase* makeVelmLayerSolids() {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase("velm_layer_solids");
  // Unlike the basic screen's solids, these four share one database and so one slot; a user has to
  // name the texture as well as the resource.
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t argb = velmLayerSolidColour(i);
    const mkscenedb::Bytes dds =
        ddswriter::bgra8File(ddswriter::bgra8(16, 16, 1), [argb](uint32_t, uint32_t, uint32_t, uint32_t) { return argb; });
    const std::string name = "velm_layer_solid_" + std::to_string(i);
    const std::string file = name + ".dds";
    mkscenedb::addTexture(db, name.c_str(), mkscenedb::addTextureImage(db, file.c_str(), &dds), 16, 16, true);
  }
  return db;
}

VlrsWriter velmLayerPackWriter() {
  VlrsWriter pack;
  const auto add = [&pack](_sSerial::_sSceneDatabase* db, int32_t virtualId) {
    pack.entries.push_back({mkscenedb::databaseFile(db, "zfo"), virtualId});
    db->unlink();
  };
  // The cells must come first: cellsLeaf counts on slot 0 for them and slot 1 for the solids.
  add(makeVelmLayerCells(), kVirtualLayerCells);
  add(makeVelmLayerSolids(), kVirtualLayerSolids);
  return pack;
}

Bytes velmLayerPack() { return velmLayerPackWriter().write().bytes; }

VldaWriter velmLayerTrunkWriter() {
  VldaWriter writer;
  // 0: lists in each direction.
  {
    // The four lists use directions 1, 0, 3 and 2, so each value occurs once. The first two go
    // through module 2066 and the others through 2029, which covers both list modules.
    ListDrawParam right = list(1, 0, {0, 1, 2});
    right.gapX = 4.0f;
    ListDrawParam left = list(0, 3, {8, 9, 10});
    left.shadow = 1;
    left.shadowX = 3.0f;
    left.shadowY = -3.0f;
    left.shadowColor[0] = left.shadowColor[1] = left.shadowColor[2] = 0.0f;
    left.shadowColor[3] = 0.5f;
    ListDrawParam down = list(3, 4, {3, 4});
    down.gapY = 2.0f;
    ListDrawParam up = list(2, 0, {5, 6});
    up.textureMode = 1;
    writer.trunks.push_back(velmTrunkOf({
        cellsLeaf({vostMom(2066, listDraw2Block(right), 50)}),
        cellsLeaf({vostMom(2066, listDraw2Block(left), 51)}),
        cellsLeaf({vostMom(2029, listDrawBlock(down), 52)}),
        cellsLeaf({vostMom(2029, listDrawBlock(up), 53)}),
    }));
  }
  // 1: copies in batch mode with a shadow, in division mode through a mask.
  {
    ShadowDrawParam shadow;
    shadow.offsetX = 3.0f;
    shadow.offsetY = -3.0f;
    shadow.red = shadow.green = shadow.blue = 0.0f;
    shadow.alpha = 0.5f;
    CopyDrawParam batch;
    batch.count = 3;
    batch.stepMode = 2;
    batch.translate[0] = 40.0f;
    CopyDrawParam division;
    division.count = 3;
    division.stepMode = 2;
    division.translate[1] = -40.0f;
    // The group step and the mask flag set this copy apart from the batch one, besides its
    // vertical step. The mask module precedes the copy in the leaf's list.
    division.groupStep = 1;
    division.mask = 1;
    PrimitiveDrawMaskParam mask;
    mask.width = 32.0f;
    mask.height = 96.0f;
    mask.pivotType = 3;
    writer.trunks.push_back(velmTrunkOf({
        cellsLeaf({vostMom(2004, shadowDrawBlock(shadow)), vostMom(2036, copyDrawBlock(batch), 60)}),
        cellsLeaf({vostMom(2060, primitiveDrawMaskBlock(mask)), vostMom(2068, copyDraw2Block(division), 61)}),
    }));
  }
  // 2: layers in grid and in table mode.
  {
    LayerDrawParam grid;
    grid.cellWidth = 32.0f;
    grid.cellHeight = 32.0f;
    LayerColour pulse;
    pulse.timing = timing(30.0f, 0, 0);
    pulse.brightness[0] = 0.5f;
    grid.colours = {pulse};
    LayerMotion spin;
    spin.timing = timing(120.0f, 1, 1);
    spin.angleZ[1] = 360.0f;
    LayerMotion grow;
    grow.timing = timing(60.0f, 3, 2);
    grow.scaleX[0] = grow.scaleY[0] = 0.5f;
    // Layers name a motion by its place here: 0 is spin, 1 is grow. Back and front both use 1 and
    // so share one record; swapping the two would exchange their movements.
    grid.motions = {spin, grow};
    LayerRecord back;
    back.pattern = 0;
    back.motion = 1;
    LayerRecord middle;
    middle.pattern = 9;
    middle.motion = 0;
    middle.colour = 0;
    middle.x = 8;
    middle.sortOffset = 1;
    LayerRecord front;
    front.pattern = 14;
    front.motion = 1;
    front.placement = 1;
    front.sortOffset = 1;
    front.x = 8;
    front.y = -8;
    grid.layers = {back, middle, front};

    LayerDrawParam table;
    // In table mode a layer's pattern is an index into uvs and not a cell number: cell uses entry
    // 0, square entry 1. In the grid above, pattern 9 is the sheet's tenth cell.
    table.cellMode = 0;
    LayerUV first;
    // The rectangle is in texels: 64 across with a width of 32 is the third 32-texel column of the
    // sheet's top row.
    first.x = 64.0f;
    first.width = 32.0f;
    first.height = 32.0f;
    LayerUV solid;
    // Resource 1 with texture 3 is velm_layer_solid_3, the white one, so the halved colour
    // component set on the square below shows as a tint.
    solid.resource = 1;
    solid.texture = 3;
    solid.width = 16.0f;
    solid.height = 16.0f;
    table.uvs = {first, solid};
    LayerColour fade;
    fade.timing = timing(20.0f, 1, 2);
    fade.alpha[0] = 0.0f;
    table.colours = {fade};
    table.motions = {LayerMotion{}};
    LayerRecord cell;
    cell.pattern = 0;
    cell.colour = 0;
    LayerRecord square;
    square.pattern = 1;
    square.x = 20;
    square.sortOffset = 1;
    square.color[1] = 0.5f;
    table.layers = {cell, square};
    writer.trunks.push_back(velmTrunkOf({
        cellsLeaf({vostMom(2063, layerDraw2Block(grid), 70)}),
        cellsLeaf({vostMom(2044, layerDrawBlock(table), 71)}),
    }));
  }
  return writer;
}

Bytes velmLayerTrunk() { return velmLayerTrunkWriter().write().bytes; }

bool writeVelmDrawLayer(const std::string& dataDir) {
  return writeVelmScreen(dataDir, "velm_draw_layer", velmLayerPack(), velmLayerTrunk());
}

}  // namespace mkvelostra
