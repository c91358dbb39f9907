// The kit's particle screen: a pack of a spark sheet, a small model, its turn and a camera,
// and a trunk of the four particle modules.
#include "tools/mkvelostra/VelmKitParticles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/database/common/zirn_Scene_database.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkanimation/QuadLitSpin.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/peluwriter/PeluWriter.h"

namespace mkvelostra {

namespace {

// Builds the particle screen: a pack with a spark sheet, a model, its spin and a camera, and a
// trunk whose leaves run four particle modules. The velmKit functions fill the parameters, the
// trunk writer wraps them as blocks, modules and leaves, and the write function saves both
// results. Leaves name pack slots by plain numbers, 0 for the sheet and 1 for the model, so the
// push order in the pack writer must not change. Pattern numbers in the parameters follow the cell
// numbering of sparkTexel.
velkwriter::Mom module(uint32_t id, velkwriter::Block block) {
  velkwriter::Mom m;
  m.momId = id;
  m.controlId = -1;
  m.param = std::move(block);
  return m;
}

// A texture leaf of the sheet that draws nothing of its own and runs one module.
velkwriter::LeafControl sheetLeaf(velkwriter::Mom mom, int32_t id) {
  velkwriter::LeafControl l;
  l.leafFlags = 0x2;
  l.leafControlId = id;
  l.inheritRotation = 1;
  l.resourceType = 8;
  // Slot 0 is the spark sheet, the first entry pushed by the pack writer.
  l.resources = {velkwriter::ResourceRef{0}};
  velkwriter::MomList list;
  list.moms = {std::move(mom)};
  l.momLists = {list};
  return l;
}

}  // namespace

uint32_t sparkTexel(uint32_t x, uint32_t y) {
  constexpr uint32_t cell = kSparkSheetSize / kSparkCells;
  // Cells are numbered row by row from the first row, the same order in which the pattern ranges
  // below count.
  const uint32_t index = (y / cell) * kSparkCells + x / cell;
  const float dx = static_cast<float>(x % cell) + 0.5f - cell / 2.0f;
  const float dy = static_cast<float>(y % cell) + 0.5f - cell / 2.0f;
  const float d = std::sqrt(dx * dx + dy * dy) / (cell / 2.0f);
  // In a cell's corners the distance reaches about 1.4 half cells, so 1 - d turns negative. The
  // clamp keeps those texels at alpha 0 and the conversion to unsigned defined.
  const float fade = std::max(0.0f, 1.0f - d);
  const auto alpha = static_cast<uint32_t>(255.0f * fade);
  const uint32_t red = 255;
  const uint32_t green = 255 - 8 * index;
  // The index must not exceed 15: there blue is 128 + 120 = 248 and green 135, while 16 would make
  // blue 256 and spill into the green byte. Index 5 gives green 215 and blue 168.
  const uint32_t blue = 128 + 8 * index;
  return alpha << 24 | red << 16 | green << 8 | blue;
}

// The database is returned with its reference still held, and the caller has to unlink it.
_sSerial::_sSceneDatabase* makeSparkSheet() {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase("velm_kit_particles_tex");
  const mkscenedb::Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(kSparkSheetSize, kSparkSheetSize, 1),
                                                    [](uint32_t, uint32_t, uint32_t x, uint32_t y) { return sparkTexel(x, y); });
  mkscenedb::addTexture(db, "velm_kit_particles_tex", mkscenedb::addTextureImage(db, "velm_kit_particles_tex.dds", &dds),
                        kSparkSheetSize, kSparkSheetSize, false);
  return db;
}

velkwriter::ParticleBillboardParam velmKitBillboard() {
  velkwriter::ParticleBillboardParam p;
  p.count = 48;
  p.emissionSpan = 60.0f;
  p.life = 60.0f;
  p.lifeRange = 10.0f;
  p.birthShape = 0;
  p.circleRadius = 20.0f;
  p.velocity[1] = 0.8f;
  p.velocityRange[0] = p.velocityRange[1] = p.velocityRange[2] = 0.2f;
  // Taken per unit of life, this slows the rise from 0.8 to 0.8 - 60 * 0.01 = 0.2, so a particle
  // of base speed and life never turns back.
  p.acceleration[1] = -0.01f;
  p.size = 10.0f;
  p.sizeRange = 2.0f;
  p.patternGrid = 1;
  p.patternFrames = 16;
  // 16 patterns at an interval of 4 make a run of 64, slightly longer than the base life of 60.
  p.patternInterval = 4.0f;
  const float mid[4] = {1.0f, 0.9f, 0.5f, 1.0f};
  const float end[4] = {1.0f, 0.4f, 0.1f, 0.0f};
  // The colours are arrays and cannot be assigned whole, so four floats are copied. The end colour
  // has alpha 0.
  std::copy(mid, mid + 4, p.middleColour);
  std::copy(end, end + 4, p.endColour);
  p.fadeIn = 10.0f;
  p.fadeOut = 20.0f;
  p.windMode = 1;
  p.windLoop = 1;
  velkwriter::ParticleWindKey gust;
  gust.target[0][0] = -0.3f;
  gust.target[0][1] = 0.3f;
  gust.duration[0] = 60.0f;
  gust.duration[1] = 90.0f;
  gust.curve = 1;
  velkwriter::ParticleWindKey lull;
  lull.source = 2;
  lull.target[2][0] = -0.1f;
  lull.target[2][1] = 0.1f;
  // Equal bounds fix the lull at 30, while the gust before it takes between 60 and 90.
  lull.duration[0] = 30.0f;
  lull.duration[1] = 30.0f;
  lull.curve = 2;
  lull.exponent[0] = 2.0f;
  lull.exponent[1] = 3.0f;
  p.windKeys = {gust, lull};
  // The three emitters share one x, which keeps this cloud in its own column. They differ in
  // height, and the second is also turned and the third halved in size.
  velkwriter::ParticleEmitter a, b, c;
  a.translate[0] = kBillboardX;
  b.translate[0] = kBillboardX;
  b.translate[1] = 50.0f;
  b.rotate[2] = 30.0f;
  c.translate[0] = kBillboardX;
  c.translate[1] = -50.0f;
  c.scale[0] = c.scale[1] = c.scale[2] = 0.5f;
  p.emitters = {a, b, c};
  return p;
}

velkwriter::ParticleBillboardExParam velmKitBillboardEx() {
  velkwriter::ParticleBillboardExParam p;
  p.shape = 3;
  p.origin[0] = kBillboardExX;
  p.box[0] = p.box[1] = p.box[2] = 30.0f;
  p.width[0] = 6.0f;
  p.width[1] = 10.0f;
  // One height bound is enough here because the aspect is kept.
  p.height[0] = 6.0f;
  p.keepAspect = 1;
  p.scaleCurve = 1;
  velkwriter::ParticleScaleKey k0, k1, k2;
  k0.x = k0.y = 0.5f;
  k1.time = 20.0f;
  k1.x = k1.y = 1.5f;
  k2.time = 20.0f;
  k2.x = k2.y = 0.2f;
  // Key times count from the previous key: 0, 20 and 20 add up to the life of 40, as do those of
  // the colour keys. A change of life needs both lists adjusted.
  p.scaleKeys = {k0, k1, k2};
  p.blendMode = 4;
  // Two particles every 2 units with a life of 40 leave about 40 alive at once, which fits in 64.
  p.capacity = 64;
  p.interval = 2.0f;
  p.perEmission = 2;
  p.rotationMode = 3;
  p.velocity[0][0] = -0.3f;
  p.velocity[0][1] = 0.3f;
  p.velocity[1][0] = 0.2f;
  p.velocity[1][1] = 0.6f;
  p.velocity[2][0] = -0.3f;
  p.velocity[2][1] = 0.3f;
  p.life = 40.0f;
  velkwriter::ParticleColourKey white, yellow, fade;
  yellow.time = 20.0f;
  yellow.b = 0.3f;
  fade.time = 20.0f;
  fade.g = 0.2f;
  fade.b = 0.1f;
  fade.a = 0.0f;
  p.colourKeys = {white, yellow, fade};
  p.pattern.on = 1;
  p.pattern.grid = 4;
  p.pattern.first = 0;
  // A grid of 4 has 16 patterns, so 0 to 15 covers the whole sheet.
  p.pattern.last = 15;
  p.pattern.loop = 1;
  p.pattern.frameTime = 3.0f;
  p.pattern.randomStart = 1;
  return p;
}

velkwriter::ParticleBillboardPVParam velmKitBillboardPV() {
  velkwriter::ParticleBillboardPVParam p;
  p.shape = 0;
  p.centre[0] = kBillboardPVX;
  p.radius = 25.0f;
  p.interval = 3.0f;
  p.perEmission = 3;
  // The prewarm is longer than the life of 45, so the cloud starts at its full number of about 45,
  // well within the capacity.
  p.prewarm = 60.0f;
  // This must stay a reference: the settings below go into p.common, and a copy would be lost on
  // return.
  velkwriter::ParticlePVCommon& c = p.common;
  c.width[0] = 6.0f;
  c.width[1] = 12.0f;
  c.height[0] = 6.0f;
  c.keepRatio = 1;
  c.blendMode = 4;
  c.capacity = 128;
  c.rotation[0] = -180.0f;
  c.rotation[1] = 180.0f;
  c.velocityMode = 1;
  c.speed[0] = 0.3f;
  c.speed[1] = 0.8f;
  c.acceleration[1][0] = c.acceleration[1][1] = -0.01f;
  c.life = 45.0f;
  velkwriter::ParticleColourKey white, cyan, fade;
  cyan.time = 22.0f;
  cyan.r = 0.3f;
  // The steps of 22 and 23 add up to the life of 45.
  fade.time = 23.0f;
  fade.r = 0.1f;
  fade.a = 0.0f;
  c.colourKeys = {white, cyan, fade};
  c.pattern.on = 1;
  c.pattern.grid = 4;
  // With four patterns to a row, 4 to 7 is the second row; the sparkling tail uses 0 to 3, the
  // first.
  c.pattern.first = 4;
  c.pattern.last = 7;
  c.pattern.loop = 1;
  c.pattern.frameTime = 5.0f;
  c.pattern.randomStart = 1;
  return p;
}

velkwriter::SparklingTailParam velmKitSparklingTail() {
  velkwriter::SparklingTailParam p;
  p.shape = 2;
  p.minimum = 2;
  p.maximum = 4;
  // The tail sits on the model's child node, so its branch has to follow the model.
  p.node = 1;
  p.offset[0] = kTailOffsetX;
  velkwriter::ParticlePVCommon& c = p.common;
  c.width[0] = 5.0f;
  c.width[1] = 8.0f;
  c.height[0] = 5.0f;
  c.keepRatio = 1;
  c.blendMode = 4;
  c.capacity = 256;
  c.alignMode = 2;
  c.velocityMode = 1;
  c.speed[0] = 0.05f;
  c.speed[1] = 0.2f;
  c.acceleration[1][0] = c.acceleration[1][1] = -0.005f;
  c.life = 30.0f;
  velkwriter::ParticleColourKey white, yellow, fade;
  yellow.time = 15.0f;
  yellow.b = 0.2f;
  // Again a step from the previous key: 15 + 15 makes the life of 30.
  fade.time = 15.0f;
  fade.g = 0.5f;
  fade.b = 0.0f;
  fade.a = 0.0f;
  c.colourKeys = {white, yellow, fade};
  c.pattern.on = 1;
  c.pattern.grid = 4;
  c.pattern.first = 0;
  c.pattern.last = 3;
  c.pattern.loop = 1;
  c.pattern.frameTime = 4.0f;
  return p;
}

velkwriter::VlrsWriter velmKitParticlesPackWriter() {
  velkwriter::VlrsWriter pack;
  _sSerial::_sSceneDatabase* sheet = makeSparkSheet();
  pack.entries.push_back({mkscenedb::databaseFile(sheet, "zfo"), kParticleVirtualTexture});
  sheet->unlink();

  _sSerial::_sSceneDatabase* model = mkscenedb::makeQuadLit();
  model->setName("velm_kit_particles_model");
  model->setFullName("velm_kit_particles_model");
  pack.entries.push_back({mkscenedb::databaseFile(model, "zfo"), kParticleVirtualModel});
  model->unlink();

  pelu::AnimDatabase* spin = peluwriter::build(mkanimation::quadLitSpin(false));
  pack.entries.push_back({peluwriter::streamOf(spin), kParticleVirtualSpin});
  // The stream is taken before the reference is dropped, and a null result from build has nothing
  // to unlink.
  if (spin != nullptr) spin->unlink();

  velkwriter::CameraResource camera;
  camera.cameraId = kParticleCameraId;
  camera.position[1] = 60.0f;
  camera.position[2] = 300.0f;
  camera.upVector[1] = 1.0f;
  camera.fovY = 45.0f;
  camera.aspect = 1360.0f / 768.0f;
  camera.nearClip = 1.0f;
  camera.farClip = 2000.0f;
  camera.perspective = true;
  camera.width = 1360;
  camera.height = 768;
  pack.entries.push_back({velkwriter::cameraResourceStream(camera, "velm_kit_particles_camera"), kParticleVirtualCamera});
  return pack;
}

velkwriter::Bytes velmKitParticlesPack() { return velmKitParticlesPackWriter().write().bytes; }

velkwriter::VldaWriter velmKitParticlesTrunkWriter() {
  velkwriter::Branch model;
  model.branchFlags = 1;
  velkwriter::LeafControl object;
  object.inheritRotation = 1;
  object.resourceType = 0;
  // Slot 1 is the model. No leaf names the slots of the spin and the camera.
  object.resources = {velkwriter::ResourceRef{1}};
  object.momLists = {velkwriter::MomList{}};
  model.leafControls = {object};

  velkwriter::Branch clouds;
  // This branch is not tied to the model; the clouds get their places from the x constants in
  // their own parameters.
  clouds.branchFlags = 1;
  clouds.branchId = 1;
  clouds.leafControls = {
      sheetLeaf(module(100, velkwriter::particleBillboardBlock(velmKitBillboard())), 0),
      sheetLeaf(module(101, velkwriter::particleBillboardExBlock(velmKitBillboardEx())), 1),
      sheetLeaf(module(103, velkwriter::particleBillboardPVBlock(velmKitBillboardPV())), 2),
  };

  velkwriter::Branch tail;
  tail.branchFlags = 1;
  tail.branchId = 2;
  tail.coordMode = 2;
  // This is the position of the model in the trunk's branch list, so the model must stay first
  // there. The leaf id 3 carries on from the clouds' 0 to 2.
  tail.coordBranch = 0;
  tail.coordNode = -1;
  tail.coordKeepRotation = 1;
  tail.leafControls = {sheetLeaf(module(105, velkwriter::sparklingTailBlock(velmKitSparklingTail())), 3)};

  velkwriter::Trunk trunk;
  trunk.endTime = -1.0f;
  trunk.branches = {model, clouds, tail};
  velkwriter::VldaWriter writer;
  writer.trunks = {trunk};
  return writer;
}

velkwriter::Bytes velmKitParticlesTrunk() { return velmKitParticlesTrunkWriter().write().bytes; }

bool writeVelmKitParticles(const std::string& dataDir) {
  const std::filesystem::path dir = std::filesystem::path(dataDir) / "TEST" / "VELOSTRA";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Both writes are attempted whatever the first returns, so one failure can still leave the other
  // file updated.
  const bool pack = writeDataFile(dir / "velm_kit_particles.velx", velmKitParticlesPack());
  const bool trunk = writeDataFile(dir / "velm_kit_particles.velq", velmKitParticlesTrunk());
  return pack && trunk;
}

}  // namespace mkvelostra
