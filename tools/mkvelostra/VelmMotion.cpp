// The motion modules' screen: the draw pack with the kit's sheet and a camera, and nine trunks.
#include "tools/mkvelostra/VelmMotion.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

namespace {

using namespace velkwriter;

// A textured quad leaf of size x size on the slot, running the modules and then the primitive
// draw.
LeafControl drawnLeaf(float size, int32_t slot, std::vector<Mom> moms) {
  // The modules come in by value because the draw is appended to them; a caller passes just what
  // moves the leaf. The slot picks the sheet: 0 for the numbered cells, 5 for the kit's.
  LeafControl leaf;
  leaf.leafFlags = 0x2;
  leaf.resourceType = 8;
  leaf.inheritRotation = 1;
  leaf.quadLeft = -size / 2;
  leaf.quadRight = size / 2;
  leaf.quadBottom = -size / 2;
  leaf.quadTop = size / 2;
  leaf.resources = {ResourceRef{slot}};
  // The draw module carries its own size, which has to follow the quad's, so both come from one
  // argument.
  PrimitiveDrawParam draw;
  draw.width = size;
  draw.height = size;
  moms.push_back(vostMom(2045, primitiveDrawBlock(draw)));
  MomList list;
  list.moms = std::move(moms);
  leaf.momLists = {list};
  return leaf;
}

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

// Measured from cell (0, 0), the target lies 2 x 120 = 240 to the right and 1 x -90 = -90 up, that
// is 90 down: the negative row pitch makes later rows lower. Each call returns a fresh record, so
// the fading variant can change its copy without touching leaf 0.
TransMatrixSoftParam cursorGrid() {
  TransMatrixSoftParam p;
  p.columns = 4;
  p.rows = 3;
  p.columnPitch = 120;
  p.rowPitch = -90;
  p.duration = 10.0f;
  p.curve = 2;
  p.targetColumn = 2;
  p.targetRow = 1;
  return p;
}

}  // namespace

VlrsWriter velmMotionPackWriter() {
  // The draw pack fills slots 0 to 4, so the sheet must be pushed first for slot 5 and the camera
  // second for slot 6. The material and particle packs build on this one and rely on the same
  // positions.
  VlrsWriter pack = velmDrawPackWriter();
  _sSerial::_sSceneDatabase* sheet = makeKitDemoTexture();
  pack.entries.push_back({mkscenedb::databaseFile(sheet, "zfo"), kVirtualMotionSheet});
  // The entry already holds the file's bytes, so the reference from makeKitDemoTexture can go.
  sheet->unlink();
  CameraResource camera;
  camera.cameraId = kMotionCameraId;
  // From 400 away, a view 45 degrees high covers 2 x 400 x tan(22.5) = about 331 units at the
  // origin's plane, and 4 / 3 of that, about 442, across. Leaves placed further out leave the
  // picture.
  camera.position[2] = 400.0f;
  camera.upVector[1] = 1.0f;
  camera.perspective = true;
  camera.fovY = 45.0f;
  camera.width = 640;
  camera.height = 480;
  // Written in floats, as whole numbers would divide to 1. It must match the width and height
  // above.
  camera.aspect = 640.0f / 480.0f;
  camera.nearClip = 1.0f;
  camera.farClip = 2000.0f;
  pack.entries.push_back({cameraResourceStream(camera, "velm_motion_camera"), kVirtualMotionCamera});
  return pack;
}

Bytes velmMotionPack() { return velmMotionPackWriter().write().bytes; }

VldaWriter velmMotionTrunkWriter() {
  VldaWriter writer;
  // These are slots, not virtual ids; slot 0 is the first entry of the draw pack.
  const int32_t cells = 0;
  const int32_t sheet = static_cast<int32_t>(kMotionSheetSlot);

  // 0: the cursor grid.
  TransMatrixSoftParam fading = cursorGrid();
  fading.fade = 1;
  fading.blink = 1;
  fading.duration = 20.0f;
  writer.trunks.push_back(trunkOf({drawnLeaf(48, cells, {vostMom(2038, transMatrixSoftBlock(cursorGrid()), 10)}),
                                   drawnLeaf(48, cells, {vostMom(2038, transMatrixSoftBlock(fading), 11)})}));

  // 1: fades.
  FadeSoftParam in;
  // The delay comes before the duration, so the leaf is fully there at frame 10 + 30 = 40.
  in.inDelay = 10.0f;
  in.inDuration = 30.0f;
  in.inTransform = 1;
  FadeSoftParam out;
  out.direction = 1;
  out.outDuration = 20.0f;
  out.curve = 2;
  writer.trunks.push_back(trunkOf({drawnLeaf(64, cells, {vostMom(2033, fadeSoftBlock(in), 20)}),
                                   drawnLeaf(64, cells, {vostMom(2033, fadeSoftBlock(out), 21)})}));

  // 2: soft moves.
  TranslateSoftParam goals;
  goals.curve = 1;
  goals.power = 2.0f;
  goals.duration = 30.0f;
  // The goals are the corners of a rectangle 400 wide and 150 high, listed in order round it, so
  // each step between neighbours is purely horizontal or vertical.
  goals.goals = {{200.0f, 0.0f, 0.0f}, {200.0f, -150.0f, 0.0f}, {-200.0f, -150.0f, 0.0f}, {-200.0f, 0.0f, 0.0f}};
  TranslateSoft2Param whole;
  whole.duration = 40.0f;
  whole.order = 0;
  // The starting goal keeps the defaults of its type; the changes stand in the second goal alone.
  SoftGoal from;
  SoftGoal to;
  to.translate = {0.0f, 120.0f, 0.0f};
  to.rotate = {0.0f, 0.0f, 180.0f};
  to.scale = {0.5f, 0.5f, 1.0f};
  whole.goals = {from, to};
  writer.trunks.push_back(trunkOf(
      {drawnLeaf(48, cells, {vostMom(2037, translateSoftBlock(goals), 30)}),
       drawnLeaf(48, cells, {vostMom(2076, translateSoft2Block(whole), 31)}),
       drawnLeaf(48, cells, {vostMom(2034, positionSoftBlock({-120.0f, 60.0f, 0.0f}), 32),
                             vostMom(2013, rotateSoftBlock(RotateSoftParam{{0, 0, 0}, {0, 0, -270.0f}, 0.0f, 9000.0f, 0.0f}),
                                     33)})}));

  // 3: the UV track on the sheet.
  UVSetParam uv;
  uv.interpolate = 1;
  uv.anchor = 4;
  uv.rects = {{0, 0, 32, 32, 0, 0}, {32, 0, 32, 32, 0, 0}, {0, 32, 32, 32, 0, 0}, {32, 32, 32, 32, 1, 0}};
  // Each rectangle gets one key, in order, so a full round takes 4 x 15 = 60 frames. A further
  // rectangle needs a key of its own, which means raising the loop's limit as well.
  for (int32_t r = 0; r < 4; ++r) uv.keys.push_back(UVKey{r, 1, 15.0f, 1.0f, 0, 1});
  writer.trunks.push_back(trunkOf({drawnLeaf(64, sheet, {vostMom(2027, uvSetBlock(uv), 40)})}));

  // 4: the grid with its shadow.
  PlaceDrawSoftParam grid;
  // A cell and its gap take 48 + 4 = 52 units. The whole grid is 3 x 48 + 2 x 4 = 152 wide and 2 x
  // 48 + 4 = 100 high.
  grid.cellWidth = 48;
  grid.cellHeight = 48;
  grid.gapX = 4;
  grid.gapY = 4;
  grid.columns = 3;
  grid.rows = 2;
  grid.alignment = 4;
  ShadowDrawParam shadow;
  shadow.offsetX = 4.0f;
  shadow.offsetY = -4.0f;
  shadow.red = shadow.green = shadow.blue = 0.0f;
  shadow.alpha = 0.5f;
  {
    LeafControl leaf = drawnLeaf(48, cells, {});
    // Replaces the whole list, and with it the primitive draw that drawnLeaf appended: here the
    // grid module draws the cells, and a quad of its own would lie over them. The shadow stands
    // before the module it applies to.
    leaf.momLists[0].moms = {vostMom(2004, shadowDrawBlock(shadow)), vostMom(2039, placeDrawSoftBlock(grid), 50)};
    writer.trunks.push_back(trunkOf({leaf}));
  }

  // 5 and 6: a matrix saved by one trunk and loaded by another.
  TranslateNormal2Param place;
  place.move = {150.0f, 80.0f, 0.0f};
  place.type = 2;
  // The save comes after the turn and the move, so slot 1 receives both; placed earlier it would
  // miss what follows it. The load in the next trunk has to name the same slot.
  writer.trunks.push_back(trunkOf({drawnLeaf(48, cells, {vostMom(2079, rotateNormal2Block({0, 0, 45.0f})),
                                                          vostMom(2078, translateNormal2Block(place)),
                                                          vostMom(2080, saveMatrixBlock(1, 1), 60)})}));
  writer.trunks.push_back(trunkOf({drawnLeaf(32, cells, {vostMom(2081, loadMatrixBlock(1, 1, 1), 61)})}));

  // 7: billboards under the camera.
  {
    LeafControl camera;
    camera.resourceType = 5;
    camera.resources = {ResourceRef{static_cast<int32_t>(kMotionCameraSlot)}};
    camera.momLists = {MomList{}};
    // The camera is in the same branch, ahead of the billboards. Leaf 1 is scaled and leaf 2
    // turned before its billboard module, which gives that module a transform to work on.
    Trunk t = trunkOf({camera,
                       drawnLeaf(48, cells, {vostMom(2077, scaleNormal2Block({2, 2, 2})),
                                             vostMom(2048, rotateBillboardBlock({0, 0.0f, 0}), 71)}),
                       drawnLeaf(48, cells, {vostMom(2079, rotateNormal2Block({0, 0, 30.0f})),
                                             vostMom(2082, billBoardMatrixBlock(1), 70)})});
    writer.trunks.push_back(std::move(t));
  }

  // 8: fixed values.
  Shear6 lean;
  lean.xy = 0.25f;
  Shear6 grow;
  grow.yx = 0.01f;
  ShearSinParam swing;
  // The two ends mirror each other, 0.3 and -0.3, so the leaf swings evenly about its upright
  // shape once in 120 frames.
  swing.period = 120.0f;
  swing.first.xy = 0.3f;
  swing.second.xy = -0.3f;
  // The matrix record of leaf 1 follows both shears in its list. Leaf 2 needs 360 / 45 = 8 steps
  // for a full turn, 8 x 30 = 240 frames.
  writer.trunks.push_back(trunkOf(
      {drawnLeaf(48, cells, {vostMom(2077, scaleNormal2Block({1.5f, 1.5f, 1.0f})), vostMom(2065, shearNormalBlock(lean), 80)}),
       drawnLeaf(48, cells, {vostMom(2069, shearAddBlock(0, grow)), vostMom(2070, shearSinBlock(swing)),
                             vostMom(2075, matrixBlock(), 81)}),
       drawnLeaf(48, cells, {vostMom(2002, rotateStepBlock(RotateStepParam{0, 30.0f, {0, 0, 45.0f}}))})}));
  return writer;
}

Bytes velmMotionTrunk() { return velmMotionTrunkWriter().write().bytes; }

bool writeVelmMotion(const std::string& dataDir) {
  const std::filesystem::path dir = std::filesystem::path(dataDir) / "TEST" / "VELOSTRA";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The two files belong together, since the trunks name the pack's entries by slot; write both
  // after any change to the pack's order.
  const bool pack = writeDataFile(dir / "velm_motion.velx", velmMotionPack());
  const bool trunk = writeDataFile(dir / "velm_motion.velq", velmMotionTrunk());
  return pack && trunk;
}

}  // namespace mkvelostra
