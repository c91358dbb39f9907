// The particle emitters' screen: the material pack and one trunk under the camera.
#include "tools/mkvelostra/VelmParticles.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/VelmMaterial.h"
#include "tools/mkvelostra/VelmMotion.h"
#include "tools/velkwriter/VelmEmitterBlocks.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace mkvelostra {

namespace {

using namespace velkwriter;

// An entry of the draw pack, which leads the motion, material and particle packs alike, so its
// slot is the same in all of them.
constexpr int32_t kModelSlot = 1;

// Builds a leaf without the primitive draw, since the emitters draw their own particles. Kind 8, a
// textured leaf, gets the flag 0x2 and the model leaf of kind 0 gets none. The quad's edges stay
// at their defaults.
LeafControl emitterLeaf(uint32_t kind, int32_t slot, std::vector<Mom> moms) {
  LeafControl leaf;
  leaf.leafFlags = kind == 8 ? 0x2 : 0;
  leaf.resourceType = kind;
  leaf.inheritRotation = 1;
  leaf.resources = {ResourceRef{slot}};
  MomList list;
  list.moms = std::move(moms);
  leaf.momLists = {list};
  return leaf;
}

Mom placed(float x, float y) {
  TranslateNormal2Param p;
  p.move = {x, y, 0.0f};
  p.type = 2;
  return vostMom(2078, translateNormal2Block(p));
}

// A key holds a range for its time and for every channel, from which a value is drawn. Setting
// both ends alike makes the key exact; a caller may widen one channel afterwards, as the confetti
// does with blue.
EmitterColourKey colourKey(float time, float r, float g, float b) {
  EmitterColourKey k;
  k.timeMin = k.timeMax = time;
  k.next = 1;
  k.r[0] = k.r[1] = r;
  k.g[0] = k.g[1] = g;
  k.b[0] = k.b[1] = b;
  return k;
}

EmitterValueKey valueKey(float time, float value) {
  EmitterValueKey k;
  k.timeMin = k.timeMax = time;
  k.next = 1;
  k.value[0] = k.value[1] = value;
  return k;
}

// Gives all three axes one exact size but leaves the time and the next field at their defaults, so
// a track of several sizes has to set these itself, as the sparks do.
EmitterScaleKey sized(float size) {
  EmitterScaleKey k;
  k.x[0] = k.x[1] = k.y[0] = k.y[1] = k.z[0] = k.z[1] = size;
  return k;
}

}  // namespace

VlrsWriter velmParticlesPackWriter() { return velmMaterialPackWriter(); }

Bytes velmParticlesPack() { return velmParticlesPackWriter().write().bytes; }

VldaWriter velmParticlesTrunkWriter() {
  LeafControl camera;
  camera.resourceType = 5;
  camera.resources = {ResourceRef{static_cast<int32_t>(kMotionCameraSlot)}};
  camera.momLists = {MomList{}};

  CustomParticleParam sparks;
  sparks.pool = 96;
  sparks.countMin = 1, sparks.countMax = 3;
  sparks.shape = 2;
  sparks.box[0] = 40.0f, sparks.box[1] = 10.0f, sparks.box[2] = 10.0f;
  sparks.velocity[0][0] = -2.0f, sparks.velocity[0][1] = 2.0f;
  // Sparks start upwards at 1 to 4 and lose 0.08 a frame. The slowest turns after 1 / 0.08 = 12.5
  // frames, the fastest after 4 / 0.08 = 50, just as its life of 50 ends.
  sparks.velocity[1][0] = 1.0f, sparks.velocity[1][1] = 4.0f;
  sparks.accel[1][0] = sparks.accel[1][1] = -0.08f;
  sparks.life = 50.0f;
  sparks.lifeRange[0] = 60.0f;
  sparks.spinZ = EmitterSpin{1, {0.0f, 90.0f}, {2.0f, 6.0f}, 50.0f, 100.0f};
  sparks.initScale = {sized(16.0f)};
  sparks.scale = {sized(16.0f)};
  // The first size leads on to the second, so a spark shrinks from 16 to 4 over its 50 frames. The
  // second key's time must follow the life when that changes.
  sparks.scale[0].next = 1;
  EmitterScaleKey small = sized(4.0f);
  small.timeMin = small.timeMax = 50.0f;
  sparks.scale.push_back(small);
  // The colour reaches orange at frame 25, half the life, while the alpha takes all 50 frames to
  // fall to 0.
  sparks.colour = {colourKey(0.0f, 1.0f, 1.0f, 1.0f), colourKey(25.0f, 1.0f, 0.6f, 0.1f)};
  sparks.alpha = {valueKey(0.0f, 1.0f), valueKey(50.0f, 0.0f)};
  // A round through the 16 cells takes 16 x 3 = 48 frames, 2 short of the life, so the loop fills
  // the rest. The grid of 4 has to match the ripple sheet this leaf shows.
  sparks.pattern.on = 1, sparks.pattern.last = 15, sparks.pattern.loop = 1, sparks.pattern.random = 1;
  sparks.pattern.framesPer = 3.0f;
  sparks.grid = 4;
  sparks.blend = 1;

  CustomParticleParam model;
  model.pool = 4;
  model.facing = 0;
  model.life = 90.0f;
  model.initScale = {sized(20.0f)};
  model.scale = {sized(20.0f)};
  // Equal ends again leave nothing to chance: in 90 frames each model rises 90 x 0.5 = 45 units
  // and turns 90 x 3 = 270 degrees.
  model.velocity[1][0] = model.velocity[1][1] = 0.5f;
  model.spinY = EmitterSpin{1, {0.0f, 0.0f}, {3.0f, 3.0f}, 0.0f, 100.0f};
  model.model.on = 1, model.model.framesPer = 10.0f, model.model.loop = 1, model.model.last = 2;

  CustomParticleParam confetti;
  confetti.pool = 64;
  // A count drawn from 0 to 2 means that some emissions bring nothing.
  confetti.countMin = 0, confetti.countMax = 2;
  confetti.shape = 1;
  confetti.radius = 30.0f;
  // Some pieces start upwards, but the pull of -0.1 stops even the fastest of them after 1 / 0.1 =
  // 10 frames, so all end up falling towards the plane at -60.
  confetti.velocity[1][0] = -1.0f, confetti.velocity[1][1] = 1.0f;
  confetti.accel[1][0] = confetti.accel[1][1] = -0.1f;
  confetti.life = 120.0f;
  confetti.initScale = {sized(8.0f)};
  confetti.scale = {sized(8.0f)};
  confetti.colour = {colourKey(0.0f, 1.0f, 0.3f, 0.5f)};
  // Widens blue to the range 0 to 0.5 while red and green stay exact, so the pieces differ in
  // tint.
  confetti.colour[0].b[0] = 0.0f;
  confetti.flutter = 1, confetti.flutterPlane = 3, confetti.flutterDrift = 30.0f, confetti.flutterLift = 20.0f;
  confetti.flutterRadius = 4.0f;
  confetti.ground = 1, confetti.contact = 2, confetti.planeHeight = -60.0f, confetti.bounceKeep = 60.0f;
  confetti.bounceRandom = 10.0f;
  confetti.spinX = EmitterSpin{1, {0.0f, 180.0f}, {4.0f, 8.0f}, 0.0f, 100.0f};

  CustomParticleParam trail;
  trail.pool = 200;
  trail.life = 40.0f;
  // Emission goes by the distance travelled: a density of 0.2 is one particle every 1 / 0.2 = 5
  // units. The leaf therefore gets a soft move in place of a fixed position, listed before the
  // emitter.
  trail.lineDensity = 1;
  trail.density = 0.2f;
  trail.initScale = {sized(6.0f)};
  trail.scale = {sized(6.0f)};
  trail.alpha = {valueKey(0.0f, 1.0f), valueKey(40.0f, 0.0f)};
  TranslateSoftParam sweep;
  sweep.duration = 60.0f;
  sweep.goals = {{-150.0f, -80.0f, 0.0f}, {150.0f, -80.0f, 0.0f}};

  ParticleSystemParam glitter;
  glitter.pool = 128;
  glitter.countMin = 2, glitter.countMax = 4;
  glitter.radius = 20.0f;
  glitter.velocityMode = 1, glitter.radial[0] = 1.0f, glitter.radial[1] = 3.0f;
  glitter.brake = 10.0f, glitter.rampIn = 30.0f, glitter.rampOut = 30.0f;
  glitter.stopRule = 2, glitter.stopLimit = 240.0f;
  glitter.life = 60.0f;
  glitter.spin = EmitterSpin{1, {0.0f, 45.0f}, {3.0f, 6.0f}, 30.0f, 100.0f};
  glitter.initScale = {sized(10.0f)};
  glitter.scale = {sized(10.0f)};
  glitter.initColour = {EmitterInitColourKey{}, EmitterInitColourKey{}};
  // Unlike the exact keys above, these draw their time from 20 to 40 frames. The two keys differ
  // in blue, which the second lowers to 0.4.
  glitter.initColour[0].timeMin = 20.0f, glitter.initColour[0].timeMax = 40.0f, glitter.initColour[0].next = 1;
  glitter.initColour[1].timeMin = 20.0f, glitter.initColour[1].timeMax = 40.0f, glitter.initColour[1].next = 2;
  glitter.initColour[1].b[0] = glitter.initColour[1].b[1] = 0.4f;
  // The fade ends with the life of 60; a longer life would leave unseen particles filling the
  // pool.
  glitter.alpha = {valueKey(0.0f, 1.0f), valueKey(60.0f, 0.0f)};

  Branch branch;
  branch.branchFlags = 1;
  branch.endTime = -1.0f;
  // The camera comes first, then the five emitters with the keys 130 to 134. Each position or move
  // stands before its emitter in the list, so that the emitter works from the moved leaf.
  branch.leafControls = {
      camera,
      emitterLeaf(8, static_cast<int32_t>(kMaterialRippleSlot),
                  {placed(-120.0f, 60.0f), vostMom(2001, customParticleBlock(sparks), 130)}),
      emitterLeaf(0, kModelSlot, {placed(120.0f, 60.0f), vostMom(2001, customParticleBlock(model), 131)}),
      emitterLeaf(8, static_cast<int32_t>(kMaterialWhiteSlot),
                  {placed(0.0f, 80.0f), vostMom(2001, customParticleBlock(confetti), 132)}),
      emitterLeaf(8, static_cast<int32_t>(kMaterialWhiteSlot),
                  {vostMom(2037, translateSoftBlock(sweep)), vostMom(2001, customParticleBlock(trail), 133)}),
      emitterLeaf(8, static_cast<int32_t>(kMaterialWhiteSlot),
                  {placed(0.0f, -20.0f), vostMom(2041, particleSystemBlock(glitter), 134)}),
  };
  Trunk trunk;
  trunk.endTime = -1.0f;
  trunk.branches = {branch};
  VldaWriter writer;
  writer.trunks = {trunk};
  return writer;
}

Bytes velmParticlesTrunk() { return velmParticlesTrunkWriter().write().bytes; }

bool writeVelmParticles(const std::string& dataDir) {
  const std::filesystem::path dir = std::filesystem::path(dataDir) / "TEST" / "VELOSTRA";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The pack has the same content as velm_material.velx but is written under this screen's own
  // name, so the screen does not depend on the other's files.
  const bool pack = writeDataFile(dir / "velm_particles.velx", velmParticlesPack());
  const bool trunk = writeDataFile(dir / "velm_particles.velq", velmParticlesTrunk());
  return pack && trunk;
}

}  // namespace mkvelostra
