// The material modules' screen: the motion pack with three textures, and three trunks.
#include "tools/mkvelostra/VelmMaterial.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/VelmMotion.h"
#include "tools/velkwriter/VelmMaterialBlocks.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

namespace {

using namespace velkwriter;

constexpr uint32_t kRippleSheet = 64;
// The sheet holds 64 / 16 = 4 cells a side, 16 in all. The ripples of trunk 2 and the sparks in
// VelmParticles.cpp repeat this as a grid of 4 with last cell 15, so a new cell size must reach
// both.
constexpr uint32_t kRippleCell = 16;

// Builds a database holding one texture: the texels become a DDS image named after the texture,
// and the texture entry refers to that image. The caller gets a reference it must drop, which
// addTexture does.
_sSerial::_sSceneDatabase* textureOf(const char* name, uint32_t width, uint32_t height,
                                     const ddswriter::TexelFn& texel) {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase(name);
  const mkscenedb::Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(width, height, 1), texel);
  const std::string file = std::string(name) + ".dds";
  mkscenedb::addTexture(db, name, mkscenedb::addTextureImage(db, file.c_str(), &dds), width, height, true);
  return db;
}

// The slot of the new entry is its position in the list, so the order of these calls decides the
// slots. The database is turned into file bytes before its reference is dropped; the other way
// round it could already be gone.
void addTexture(VlrsWriter& pack, _sSerial::_sSceneDatabase* db, int32_t virtualId) {
  pack.entries.push_back({mkscenedb::databaseFile(db, "zfo"), virtualId});
  db->unlink();
}

// Texel (20, 5) lies in cell 1 with dx = -7 and dy = -5, so r2 = 74 falls inside the ring and the
// texel is grey 31, 0xFF1F1F1F.
uint32_t rippleTexel(uint32_t x, uint32_t y) {
  const uint32_t cell = (y / kRippleCell) * (kRippleSheet / kRippleCell) + x / kRippleCell;
  // Doubling keeps the centre between texels 7 and 8 in whole numbers: the offsets are the odd
  // values -15 to 15, in half texels.
  const int32_t dx = static_cast<int32_t>(x % kRippleCell) * 2 - 15;
  const int32_t dy = static_cast<int32_t>(y % kRippleCell) * 2 - 15;
  const int32_t r2 = dx * dx + dy * dy;
  // The ring runs from 12 to 15 half texels. A border texel has one offset of 15 and another of at
  // least 1, so r2 is at least 226 and the ring never touches the neighbouring cell.
  if (r2 >= 144 && r2 <= 225) return 0xFFFFFFFFu;
  // The levels run from 15 in cell 0 to 255 in cell 15. Without the minus one, cell 15 would give
  // 256 and spill into the next channel. At 255 the last cell is as white as its ring, which
  // cannot be told apart there.
  const uint32_t grey = (cell + 1) * 16 - 1;
  return 0xFF000000u | grey << 16 | grey << 8 | grey;
}

// A white quad leaf running the module, then the primitive draw.
LeafControl whiteLeaf(std::vector<Mom> moms, float size = 48.0f) {
  LeafControl leaf;
  leaf.leafFlags = 0x2;
  leaf.resourceType = 8;
  leaf.inheritRotation = 1;
  // The quad is centred on the leaf's origin, -24 to 24 for the default size, so a placing module
  // sets its middle.
  leaf.quadLeft = -size / 2;
  leaf.quadRight = size / 2;
  leaf.quadBottom = -size / 2;
  leaf.quadTop = size / 2;
  // A leaf names its texture by slot, here 7, not by the virtual id 8 of the same entry.
  leaf.resources = {ResourceRef{static_cast<int32_t>(kMaterialWhiteSlot)}};
  PrimitiveDrawParam draw;
  draw.width = size;
  draw.height = size;
  moms.push_back(vostMom(2045, primitiveDrawBlock(draw)));
  MomList list;
  list.moms = std::move(moms);
  leaf.momLists = {list};
  return leaf;
}

// A textured leaf of the slots running only the module (particles draw themselves).
LeafControl particleLeaf(std::vector<int32_t> slots, Mom mom) {
  LeafControl leaf;
  leaf.leafFlags = 0x2;
  leaf.resourceType = 8;
  leaf.inheritRotation = 1;
  // The order of the slots is kept, and it matters to the ripple leaf: the cell sheet has to come
  // before the white second texture.
  for (int32_t s : slots) leaf.resources.push_back(ResourceRef{s});
  MomList list;
  list.moms = {std::move(mom)};
  leaf.momLists = {list};
  return leaf;
}

// Sets the middle of a leaf in the plane z = 0. The leaves of trunk 0 stand 100 apart, so their
// quads of 48 leave gaps of 52.
Mom placed(float x, float y) {
  TranslateNormal2Param p;
  p.move = {x, y, 0.0f};
  p.type = 2;
  return vostMom(2078, translateNormal2Block(p));
}

// Puts all leaves into one branch, in the given order, so a leaf's index is its place in the list.
// The end time of -1 on both the branch and the trunk makes them endless.
Trunk trunkOf(std::vector<LeafControl> leaves) {
  Branch branch;
  branch.branchFlags = 1;
  branch.endTime = -1.0f;
  branch.leafControls = std::move(leaves);
  Trunk trunk;
  trunk.endTime = -1.0f;
  trunk.branches = {branch};
  return trunk;
}

}  // namespace

VlrsWriter velmMaterialPackWriter() {
  // The motion pack fills slots 0 to 6, so the three textures land in 7, 8 and 9 as the slot
  // constants expect. An entry added to an earlier pack, or a changed order here, shifts them and
  // the leaves would show other resources.
  VlrsWriter pack = velmMotionPackWriter();
  addTexture(pack, textureOf("velm_white", 4, 4, [](uint32_t, uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; }),
             kVirtualMaterialWhite);
  // The alpha depends on the row alone: 7 in row 0, 31 x 8 + 7 = 255 in row 31, so the mask never
  // cuts anything off. The colour stays white under every alpha.
  addTexture(pack, textureOf("velm_streak", 8, 32, [](uint32_t, uint32_t, uint32_t, uint32_t y) {
               return ((y * 8 + 7) & 0xFFu) << 24 | 0x00FFFFFFu;
             }),
             kVirtualMaterialStreak);
  addTexture(pack, textureOf("velm_ripple", kRippleSheet, kRippleSheet,
                             [](uint32_t, uint32_t, uint32_t x, uint32_t y) { return rippleTexel(x, y); }),
             kVirtualMaterialRipple);
  return pack;
}

Bytes velmMaterialPack() { return velmMaterialPackWriter().write().bytes; }

VldaWriter velmMaterialTrunkWriter() {
  VldaWriter writer;

  // 0: brightness.
  {
    MaterialSinParam sine;
    sine.period = 120.0f;
    MaterialRandomSinParam randomSine;
    randomSine.periodMin = 60.0f;
    randomSine.periodMax = 180.0f;
    randomSine.topMax = 1.5f;
    randomSine.bottomMax = 0.5f;
    randomSine.phaseMax = 360.0f;
    // Every easing: linear, quarter sine in and out, power in and out, at once.
    const std::vector<MaterialValueGoal> goals = {
        {0.2f, 0, 30.0f, 1.0f, 0, 1, -1}, {1.0f, 1, 30.0f, 1.0f, 1, 1, -1}, {0.2f, 1, 30.0f, 1.0f, 0, 1, -1},
        {1.0f, 2, 30.0f, 2.0f, 1, 1, 0},  {0.2f, 2, 30.0f, 2.0f, 0, 1, -1}, {1.0f, 3, 30.0f, 1.0f, 0, 1, -1}};
    // The two value ranges do not meet, so going from one to the other changes the brightness by
    // at least 0.8 - 0.6 = 0.2.
    const std::vector<MaterialRandomGoal> drawn = {{0.2f, 0.6f, 0, 20.0f, 40.0f, 1.0f, 1.0f, 0, 1},
                                           {0.8f, 1.2f, 2, 20.0f, 40.0f, 1.0f, 3.0f, 1, 1}};
    // The number after a block is its key. No key is used twice among the motion, material and
    // particle screens. The order of the push_back calls gives the trunks their indices.
    writer.trunks.push_back(trunkOf({
        whiteLeaf({placed(-200, 100), vostMom(2007, materialValueNormalBlock(0.5f, 0, 0), 100)}),
        whiteLeaf({placed(-100, 100), vostMom(2008, materialValueRandomNormalBlock(0.2f, 1.0f, 2, 0, 0))}),
        whiteLeaf({placed(0, 100), vostMom(2009, materialValueSinBlock(sine))}),
        whiteLeaf({placed(100, 100), vostMom(2010, materialValueRandomSinBlock(randomSine))}),
        whiteLeaf({placed(200, 100), vostMom(2011, materialGoalBlock(goals, 0, 0, 0), 101)}),
        whiteLeaf({placed(-200, 0), vostMom(2012, materialRandomGoalBlock(drawn, 2, 0, 0, 0))}),
    }));
  }

  // 1: alpha and colour.
  {
    const std::vector<MaterialValueGoal> fade = {{0.0f, 0, 30.0f, 1.0f, 0, 0, -1}};
    const std::vector<MaterialRandomGoal> drawnAlpha = {{0.0f, 0.5f, 0, 20.0f, 40.0f, 1.0f, 1.0f, 0, 1},
                                                {0.5f, 1.0f, 0, 20.0f, 40.0f, 1.0f, 1.0f, 0, 1}};
    const std::vector<ColourGoal> colours = {{1.0f, 0.0f, 0.0f, 0, 30.0f, 1.0f, 0, 1, 1},
                                             {0.0f, 1.0f, 0.0f, 1, 30.0f, 1.0f, 0, 1, 2},
                                             {0.0f, 0.0f, 1.0f, 2, 30.0f, 2.0f, 1, 1, 0}};
    // The colour module takes an alpha walk beside the colours. A single goal of 1 reached in 0
    // frames holds the leaf opaque, so just the colour changes.
    const std::vector<MaterialValueGoal> opaque = {{1.0f, 0, 0.0f, 1.0f, 0, 0, -1}};
    const std::vector<RandomColourGoal> drawnColours = {
        {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0, 20.0f, 60.0f, 1.0f, 1.0f, 0, 1}};
    // The same for the drawn walk: with equal ends, 1 to 1 in 0 to 0 frames, the draw has one
    // possible outcome.
    const std::vector<MaterialRandomGoal> drawnOpaque = {{1.0f, 1.0f, 0, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0}};
    writer.trunks.push_back(trunkOf({
        whiteLeaf({placed(-150, -100), vostMom(2005, materialGoalBlock(fade, 0, 0, 0), 110)}),
        whiteLeaf({placed(-50, -100), vostMom(2006, materialRandomGoalBlock(drawnAlpha, 2, 0, 0, 0))}),
        whiteLeaf({placed(50, -100), vostMom(2072, materialColorGoal2Block(colours, opaque, 0, 0, 0), 111)}),
        whiteLeaf({placed(150, -100), vostMom(2073, materialColorRandomGoal2Block(drawnColours, drawnOpaque, 2, 0, 0, 0))}),
    }));
  }

  // 2: under the camera.
  {
    // The camera leaf points at the camera of the motion pack, whose slot still holds because that
    // pack opens this one. Its one module list is empty.
    LeafControl camera;
    camera.resourceType = 5;
    camera.resources = {ResourceRef{static_cast<int32_t>(kMotionCameraSlot)}};
    camera.momLists = {MomList{}};
    const std::vector<AngleKey> keys = {{0, 1.0f, 0, 60.0f, 1.0f, 1.0f, 0.0f, 1.0f},
                                        {0, 1.0f, 0, 120.0f, 1.0f, 1.0f, 1.0f, 1.0f},
                                        {1, 2.0f, 1, 180.0f, 0.0f, 0.0f, 1.0f, 1.0f}};
    DropParam drops;
    drops.origin[1] = 40.0f;
    drops.size[0] = 400.0f;
    drops.size[1] = 200.0f;
    drops.size[2] = 100.0f;
    drops.widthMin = 2.0f;
    drops.widthMax = 3.0f;
    // No longest length is set, because the length follows the drawn width; the ripples leave out
    // their greatest height for the same reason.
    drops.lengthMin = 16.0f;
    drops.lengthFollowsWidth = 1;
    drops.count = 48;
    // Negative speeds fall, so the minimum of -6 is the faster end of the range.
    drops.speedMin = -6.0f;
    drops.speedMax = -3.0f;
    drops.alpha = 0.8f;
    RippleParam ripples;
    ripples.shape = 2;
    ripples.box[0] = 300.0f;
    // A box without height puts the births on one level, the plane y = -120.
    ripples.box[1] = 0.0f;
    ripples.box[2] = 100.0f;
    ripples.origin[1] = -120.0f;
    ripples.widthMin = 24.0f;
    ripples.widthMax = 40.0f;
    ripples.heightMin = 24.0f;
    ripples.heightFollowsWidth = 1;
    ripples.secondMin = 32.0f;
    ripples.secondMax = 48.0f;
    ripples.sizeCurve = 1;
    ripples.sizeKeys = {SizeKey{0.0f, 0.5f, 0.5f}, SizeKey{30.0f, 1.5f, 1.5f}};
    // At 3 ripples every 10 frames, each living 30, about 3 x 3 = 9 are alive at once, well below
    // the pool of 32.
    ripples.pool = 32;
    ripples.interval = 10.0f;
    ripples.perEmission = 3;
    ripples.life = 30.0f;
    // Running ahead by one whole life means the screen opens with its usual number of ripples
    // instead of an empty plane.
    ripples.preRun = 30.0f;
    RippleColourKey born;
    RippleColourKey gone;
    // The fade ends at time 30, together with the size keys and the life. Change one of them and
    // the ripples vanish abruptly or linger unseen.
    gone.time = 30.0f;
    gone.first[3] = 0.0f;
    gone.second[3] = 0.0f;
    ripples.colourKeys = {born, gone};
    ripples.pattern = 1;
    // In a life of 30 frames a ripple shows 30 / 2 = 15 of the 16 cells. As the start is random,
    // the loop is needed to carry it from cell 15 on to cell 0.
    ripples.frameTime = 2.0f;
    ripples.loop = 1;
    ripples.grid = 4;
    ripples.startCell = 0;
    ripples.endCell = 15;
    ripples.randomStart = 1;
    writer.trunks.push_back(trunkOf({
        camera,
        whiteLeaf({placed(-200, 120), vostMom(2079, rotateNormal2Block({0.0f, 2.0f, 0.0f})),
                   vostMom(2014, materialColorDirBlock(0.0f, 0.0f, 1.0f, 0, 0, keys))}),
        particleLeaf({static_cast<int32_t>(kMaterialStreakSlot)}, vostMom(2031, dropParticleBlock(drops), 120)),
        particleLeaf({static_cast<int32_t>(kMaterialRippleSlot), static_cast<int32_t>(kMaterialWhiteSlot)},
                     vostMom(2030, rippleParticleBlock(ripples), 121)),
    }));
  }
  return writer;
}

Bytes velmMaterialTrunk() { return velmMaterialTrunkWriter().write().bytes; }

bool writeVelmMaterial(const std::string& dataDir) {
  const std::filesystem::path dir = std::filesystem::path(dataDir) / "TEST" / "VELOSTRA";
  std::error_code ec;
  // With the error code, a directory that cannot be made throws nothing here; the writes below
  // then report the failure. An existing directory is no error.
  std::filesystem::create_directories(dir, ec);
  // Both results are taken before they are joined, so the trunk file is still written when the
  // pack fails.
  const bool pack = writeDataFile(dir / "velm_material.velx", velmMaterialPack());
  const bool trunk = writeDataFile(dir / "velm_material.velq", velmMaterialTrunk());
  return pack && trunk;
}

}  // namespace mkvelostra
