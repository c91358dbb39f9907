// The data tree's effect-module screen: its pack and its trunk.
#include "tools/mkvelostra/VelmKitEffects.h"

#include <cmath>
#include <filesystem>

#include "engine/database/common/zirn_Scene_database.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/KitDemo.h"

namespace mkvelostra {

namespace {

// Builds the effects screen, one pack and one trunk, and writes both to the data tree. The velmKit
// functions each fill one parameter struct; the trunk writer turns the structs into blocks, and
// the helpers here wrap each block in a module and a leaf bound to a pack slot. The pack's push
// order must therefore match the kEffectsSlot constants. Trails also depend on the model's branch,
// and text modules on the entry ids of the text table.
velkwriter::Mom module(uint32_t id, velkwriter::Block block) {
  velkwriter::Mom m;
  m.momId = id;
  m.controlId = -1;
  m.param = std::move(block);
  return m;
}

// The leaf holds a single list with a single module. The id is the leaf's number within its
// branch, which is why callers start again from 0 in each branch.
velkwriter::LeafControl leafOf(int32_t type, int32_t slot, velkwriter::Mom mom, int32_t id) {
  velkwriter::LeafControl l;
  l.leafFlags = 0x2;
  l.leafControlId = id;
  l.inheritRotation = 1;
  l.resourceType = type;
  l.resources = {velkwriter::ResourceRef{slot}};
  velkwriter::MomList list;
  list.moms = {std::move(mom)};
  l.momLists = {list};
  return l;
}

// Resource type and slot belong together: 8 goes with the texture slot here, and 4 with the text
// slot in textLeaf.
velkwriter::LeafControl sheetLeaf(velkwriter::Mom mom, int32_t id) {
  return leafOf(8, kEffectsSlotTexture, std::move(mom), id);
}
velkwriter::LeafControl textLeaf(velkwriter::Mom mom, int32_t id) {
  return leafOf(4, kEffectsSlotText, std::move(mom), id);
}

}  // namespace

uint32_t ribbonTexel(uint32_t, uint32_t y) {
  // The half texel measures from the texel's centre, which makes the ramp symmetric. Row 0 gives d
  // = 31.5 / 32 and alpha 3; rows 31 and 32 give d = 0.5 / 32 and alpha 251. The row must stay
  // below 64, because a larger d turns the result negative, and converting that to unsigned is
  // undefined.
  const float d = std::fabs(static_cast<float>(y) + 0.5f - kRibbonSheetSize / 2.0f) / (kRibbonSheetSize / 2.0f);
  const auto alpha = static_cast<uint32_t>(255.0f * (1.0f - d));
  return alpha << 24 | 0xFFFFFFu;
}

// Fields not set here keep the struct's defaults, as colour[0] does, so changing those defaults
// changes the written data. Node 1 is the model's child node, reached through the branch that
// follows the model.
velkwriter::BillboardTailParam velmKitTail() {
  velkwriter::BillboardTailParam p;
  p.historyField = 15;
  p.segmentField = 11;
  p.alphaDecrease = 0.08f;
  p.node = 1;
  p.headWidth = 12.0f;
  p.tailWidth = 1.0f;
  p.offset[0] = 40.0f;
  p.colour[1] = 0.8f;
  p.colour[2] = 0.3f;
  p.interpolation = 0;
  return p;
}

velkwriter::BlurBeltParam velmKitBlurBelt() {
  velkwriter::BlurBeltParam p;
  p.historyField = 11;
  p.segmentField = 9;
  p.alphaDecrease = 0.1f;
  p.edge[0].node = 0;
  // The second edge hangs on the child node, moved 30 along x and at half alpha, while the first
  // keeps the default offset, colour and alpha.
  p.edge[1].node = 1;
  p.edge[1].offset[0] = 30.0f;
  p.edge[1].colour[0] = 0.4f;
  p.edge[1].alpha = 0.5f;
  p.edge[1].revisionMode = 2;
  p.edge[1].revision = 4.0f;
  return p;
}

velkwriter::NodeBeltParam velmKitNodeBelt() {
  velkwriter::NodeBeltParam p;
  p.bandLength = 6;
  p.framesPerStep = 10;
  p.preRoll = 3;
  velkwriter::NodeBeltEntry a, b, c;
  a.node = 0;
  a.width = 2.0f;
  a.colour[2] = 0.2f;
  b.node = 1;
  b.width = 6.0f;
  b.offset[1] = 20.0f;
  c.node = 1;
  c.width = 1.0f;
  c.offset[0] = 40.0f;
  c.alpha = 0.5f;
  // The order of this list is the order along the belt. The model has two nodes, so the third
  // point reuses node 1 and is told apart by its offset of 40.
  p.nodes = {a, b, c};
  return p;
}

velkwriter::ThunderParam velmKitThunder() {
  velkwriter::ThunderParam p;
  p.segments = 12;
  p.strips = 3;
  p.textureLength = 1;
  p.halfWidth = 2.0f;
  p.widthRange = 0.5f;
  p.style[0].colour[2] = 0.6f;
  p.style[1].tolerance[0] = 0.2f;
  p.style[1].amplitude[0] = p.style[1].amplitude[1] = 4.0f;
  p.style[2].colour[3] = 0.3f;
  p.nodeInterval = 4.0f;
  p.pointInterval = 2.0f;
  p.ramp[0] = 3;
  p.ramp[1] = 3;
  velkwriter::ThunderNode from, middle, to;
  from.position[0] = -80.0f;
  from.position[1] = 80.0f;
  // The middle point sets no position; it has a kind, a node number and a range instead. The start
  // point leaves its time at the default, and the list runs in time order through 0.5 to 1.
  middle.time = 0.5f;
  middle.kind = -1;
  middle.nodeNumber = 1;
  middle.range[0] = middle.range[1] = 10.0f;
  to.time = 1.0f;
  to.position[0] = 80.0f;
  to.position[1] = -40.0f;
  p.nodes = {from, middle, to};
  return p;
}

velkwriter::LineExParam velmKitLines() {
  velkwriter::LineExParam p;
  p.kind = 1;
  p.points = 6;
  p.startKind = 2;
  p.startOffset[0] = -120.0f;
  p.box[0] = p.box[1] = p.box[2] = 20.0f;
  p.width = 3.0f;
  p.interval = 2.0f;
  p.life = 24.0f;
  p.perEmission = 2;
  p.velocity[0][0] = -1.0f;
  p.velocity[0][1] = 1.0f;
  p.velocity[1][0] = 1.0f;
  p.velocity[1][1] = 2.0f;
  // Both ends of the pair are equal, so the value has no spread, unlike the velocities above.
  p.acceleration[1][0] = p.acceleration[1][1] = -0.05f;
  velkwriter::ParticleColourKey white, fade;
  // The key time equals the life of 24, so the line reaches zero alpha just as it ends. Change the
  // two together.
  fade.time = 24.0f;
  fade.b = 0.2f;
  fade.a = 0.0f;
  p.colourKeys = {white, fade};
  return p;
}

velkwriter::TexScreenParam velmKitTexScreen() {
  velkwriter::TexScreenParam p;
  p.follow = 0;
  p.scroll[0] = 0.01f;
  p.scrollTime[0] = 0;
  p.scrollTime[1] = -1;
  // The corners run down the left side and then down the right, so the index k must keep this
  // order to avoid a twisted quad.
  const float corners[4][2] = {{20.0f, 20.0f}, {20.0f, 120.0f}, {180.0f, 20.0f}, {180.0f, 120.0f}};
  for (uint32_t k = 0; k < 4; ++k) {
    velkwriter::TexScreenCorner& c = p.corners[k];
    // Start and end share x, and each corner's y moves by 40 over the same times, so the 160 by
    // 100 quad slides without changing shape. Corner 1, for example, goes from y 120 to y 160
    // between times 0 and 60.
    c.start[0] = c.end[0] = corners[k][0];
    c.start[1] = corners[k][1];
    c.end[1] = corners[k][1] + 40.0f;
    c.positionTime[0] = 0;
    c.positionTime[1] = 60;
    // Colours run to 255 here, unlike the belts and lines, whose colours stay within 0 to 1.
    c.colourStart[0] = 255.0f;
    c.colourEnd[0] = 96.0f;
    c.colourTime[1] = 60;
  }
  return p;
}

velkwriter::FontSetParam velmKitFontSet() {
  velkwriter::FontSetParam p;
  p.text = 0;
  p.offset[0] = 40;
  p.offset[1] = 40;
  p.corners[2] = velkwriter::TextColour{255, 200, 0};
  p.corners[3] = velkwriter::TextColour{255, 200, 0};
  return p;
}

velkwriter::TextBoxParam velmKitTextBox() {
  velkwriter::TextBoxParam p;
  p.text = 1;
  p.anchor[0] = 400;
  p.anchor[1] = 120;
  p.box[0] = 320;
  p.box[1] = 96;
  p.align = 4;
  const velkwriter::TextColour yellow{255, 230, 40};
  const velkwriter::TextColour cyan{40, 220, 255};
  // The text of entry 1 switches to palette 1 for BEST and back to 0 after it, so both palettes
  // must exist. Repeating one colour for the four corners gives a flat fill.
  p.palette = {{yellow, yellow, yellow, yellow}, {cyan, cyan, cyan, cyan}};
  return p;
}

velkwriter::TextBoxEasyParam velmKitTextBoxEasy() {
  velkwriter::TextBoxEasyParam p;
  p.base.text = 2;
  p.base.anchor[0] = 300;
  p.base.anchor[1] = 420;
  p.base.box[0] = 360;
  p.base.box[1] = 64;
  p.base.align = 0;
  // A table entry takes one colour here, where the plain text box takes four corner colours.
  p.table = {{velkwriter::TextColour{255, 255, 255}}, {velkwriter::TextColour{255, 90, 90}}};
  p.optional = true;
  p.sortGroupField = true;
  p.background = 1;
  p.backgroundColour[3] = 128;
  p.sortGroup = -1;
  return p;
}

velkwriter::TextTable velmKitEffectsText() {
  velkwriter::TextTable text;
  text.name = "velm_kit_effects";
  // The ids are what the text fields of the three text modules select: 0 for the font set, 1 for
  // the text box and 2 for the easy box. Entry 2 asks for arguments 0 and 3; with the defaults
  // below it reads "1200 POINTS GO".
  text.texts = {{0, "VANTOR"}, {1, "LAP $c1BEST$c0 TIME"}, {2, "$[0:%d:] POINTS $[3:%s:]"}};
  text.defaults.resize(4);
  for (int type = 0; type < 4; ++type) {
    text.defaults[type].id = static_cast<uint32_t>(type);
    text.defaults[type].type = type;
  }
  // The value must go into the member that fits the type set in the loop: 0 uses i, 1 uses u, 2
  // uses f and 3 uses s.
  text.defaults[0].i = 1200;
  text.defaults[1].u = 7;
  text.defaults[2].f = 0.5f;
  text.defaults[3].s = "GO";
  return text;
}

velkwriter::VlrsWriter velmKitEffectsPackWriter() {
  velkwriter::VlrsWriter pack;
  _sSerial::_sSceneDatabase* sheet = mkscenedb::makeDatabase("velm_kit_effects_tex");
  const mkscenedb::Bytes dds =
      ddswriter::bgra8File(ddswriter::bgra8(kRibbonSheetSize, kRibbonSheetSize, 1),
                           [](uint32_t, uint32_t, uint32_t x, uint32_t y) { return ribbonTexel(x, y); });
  mkscenedb::addTexture(sheet, "velm_kit_effects_tex",
                        mkscenedb::addTextureImage(sheet, "velm_kit_effects_tex.dds", &dds), kRibbonSheetSize,
                        kRibbonSheetSize, true);
  pack.entries.push_back({mkscenedb::databaseFile(sheet, "zfo"), kEffectsVirtualTexture});
  sheet->unlink();

  _sSerial::_sSceneDatabase* model = mkscenedb::makeQuadLit();
  // The shared square is renamed so that the entry carries this screen's own name.
  model->setName("velm_kit_effects_model");
  model->setFullName("velm_kit_effects_model");
  pack.entries.push_back({mkscenedb::databaseFile(model, "zfo"), kEffectsVirtualModel});
  model->unlink();

  pack.entries.push_back({velkwriter::textTableStream(velmKitEffectsText()), kEffectsVirtualText});

  // The camera comes last and no leaf refers to its slot; it carries a camera id instead.
  velkwriter::CameraResource camera;
  camera.cameraId = kEffectsCameraId;
  camera.position[1] = 60.0f;
  camera.position[2] = 300.0f;
  camera.upVector[1] = 1.0f;
  camera.fovY = 45.0f;
  // Float operands are needed, as integer division would give 1. Keep the ratio in step with the
  // width and height below.
  camera.aspect = 1360.0f / 768.0f;
  camera.nearClip = 1.0f;
  camera.farClip = 2000.0f;
  camera.perspective = true;
  camera.width = 1360;
  camera.height = 768;
  pack.entries.push_back({velkwriter::cameraResourceStream(camera, "velm_kit_effects_camera"), kEffectsVirtualCamera});
  return pack;
}

velkwriter::Bytes velmKitEffectsPack() { return velmKitEffectsPackWriter().write().bytes; }

// The order of the branches matters: the trails name branch 0 as the one they follow, so the model
// must stay first.
velkwriter::VldaWriter velmKitEffectsTrunkWriter() {
  velkwriter::Branch model;
  model.branchFlags = 1;
  velkwriter::LeafControl object;
  object.inheritRotation = 1;
  object.resourceType = 0;
  object.resources = {velkwriter::ResourceRef{kEffectsSlotModel}};
  // The object leaf runs no module, but still gets one empty list.
  object.momLists = {velkwriter::MomList{}};
  model.leafControls = {object};

  velkwriter::Branch trails;
  trails.branchFlags = 1;
  trails.branchId = 1;
  trails.coordMode = 2;
  // Following the model gives the node numbers in the tail and belt parameters their meaning. The
  // screen and text branches set no such link.
  trails.coordBranch = 0;
  trails.coordNode = -1;
  trails.coordKeepRotation = 1;
  trails.leafControls = {
      sheetLeaf(module(122, velkwriter::billboardTailBlock(velmKitTail())), 0),
      sheetLeaf(module(120, velkwriter::blurBeltBlock(velmKitBlurBelt())), 1),
      sheetLeaf(module(121, velkwriter::nodeBeltBlock(velmKitNodeBelt())), 2),
      sheetLeaf(module(600, velkwriter::thunderBlock(velmKitThunder())), 3),
  };

  velkwriter::Branch screen;
  screen.branchFlags = 1;
  screen.branchId = 2;
  screen.leafControls = {
      sheetLeaf(module(102, velkwriter::lineExBlock(velmKitLines())), 0),
      sheetLeaf(module(611, velkwriter::texScreenBlock(velmKitTexScreen())), 1),
  };

  velkwriter::Branch texts;
  texts.branchFlags = 1;
  texts.branchId = 3;
  texts.leafControls = {
      textLeaf(module(1000, velkwriter::fontSetBlock(velmKitFontSet())), 0),
      textLeaf(module(1001, velkwriter::textBoxBlock(velmKitTextBox())), 1),
      textLeaf(module(1002, velkwriter::textBoxEasyBlock(velmKitTextBoxEasy())), 2),
  };

  velkwriter::Trunk trunk;
  trunk.endTime = -1.0f;
  trunk.branches = {model, trails, screen, texts};
  velkwriter::VldaWriter writer;
  writer.trunks = {trunk};
  return writer;
}

velkwriter::Bytes velmKitEffectsTrunk() { return velmKitEffectsTrunkWriter().write().bytes; }

bool writeVelmKitEffects(const std::string& dataDir) {
  const std::filesystem::path dir = std::filesystem::path(dataDir) / "TEST" / "VELOSTRA";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The trunk is written even when the pack fails, and the result is true only if both succeed.
  const bool pack = writeDataFile(dir / "velm_kit_effects.velx", velmKitEffectsPack());
  const bool trunk = writeDataFile(dir / "velm_kit_effects.velq", velmKitEffectsTrunk());
  return pack && trunk;
}

}  // namespace mkvelostra
