// The kit's particle modules' parameter blocks, field by field at their byte offsets.
#include "tools/velkwriter/VelmParticleBlocks.h"

#include <utility>

namespace velkwriter {

namespace {

// A block of `bytes` bytes filled by byte offset.
class Fields {
public:
  // Lays out blocks of a fixed byte size by storing fields at explicit byte offsets, so stores may
  // come in any order and a word that is not written stays 0. A builder creates a Fields object
  // with the module's size, stores into it and ends with take(), after which the object is spent.
  // Key and emitter lists are built as one small block per entry, gathered by recordList and
  // linked at their field through list(). common() writes the three groups that modules 103 and
  // 105 share, at base offsets the caller supplies.
  explicit Fields(uint32_t bytes) { block_.words.assign(bytes / 4, 0); }

  // The offset must be a multiple of 4 and lie below the size given to the constructor. 0x2C
  // becomes word 11, but 0x2E would land on word 11 too, and the vector's indexing does no range
  // check.
  void u32(uint32_t at, uint32_t v) { block_.words[at / 4] = v; }
  void s32(uint32_t at, int32_t v) { u32(at, static_cast<uint32_t>(v)); }
  void f32(uint32_t at, float v) { u32(at, floatWord(v)); }
  void f32s(uint32_t at, const float* v, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) f32(at + 4 * i, v[i]);
  }
  // Three (minimum, maximum) pairs, X first.
  void ranges(uint32_t at, const float (&v)[3][2]) {
    // The axes are 8 bytes apart and the whole takes 24 bytes: from 0x90, Y's pair lies at 0x98
    // and 0x9C, and Z's maximum ends at 0xA8.
    for (uint32_t axis = 0; axis < 3; ++axis) f32s(at + 8 * axis, v[axis], 2);
  }
  // Block::link counts in words, hence the division: byte 0x114 is word 69.
  void list(uint32_t at, Block list) { block_.link(at / 4, std::move(list)); }

  // Moves the block out, so this must be the last call on the object.
  Block take() { return std::move(block_); }

private:
  Block block_;
};

Block windKey(const ParticleWindKey& k) {
  Fields f(56);
  f.s32(0x00, k.source);
  f.u32(0x04, k.rate);
  // Same layout as ranges(): Z's pair ends at 0x20, where the duration pair begins.
  for (uint32_t axis = 0; axis < 3; ++axis) f.f32s(0x08 + 8 * axis, k.target[axis], 2);
  f.f32s(0x20, k.duration, 2);
  f.s32(0x28, k.curve);
  f.f32s(0x2C, k.exponent, 2);
  f.u32(0x34, k.easeIn);
  return f.take();
}

Block emitter(const ParticleEmitter& e) {
  Fields f(36);
  f.f32s(0x00, e.translate, 3);
  f.f32s(0x0C, e.rotate, 3);
  f.f32s(0x18, e.scale, 3);
  return f.take();
}

Block scaleKeys(const std::vector<ParticleScaleKey>& keys) {
  std::vector<Block> records;
  for (const ParticleScaleKey& k : keys) {
    Fields f(32);
    // The position in this array decides the byte offset, four bytes a step, so tension at index 3
    // lies at byte 12. The count passed below must match both the array and the 32-byte record.
    const float v[8] = {k.time, k.x, k.y, k.tension, k.continuity, k.bias, k.easeIn, k.easeOut};
    f.f32s(0, v, 8);
    records.push_back(f.take());
  }
  return recordList(std::move(records));
}

Block colourKeys(const std::vector<ParticleColourKey>& keys) {
  std::vector<Block> records;
  for (const ParticleColourKey& k : keys) {
    Fields f(20);
    const float v[5] = {k.time, k.r, k.g, k.b, k.a};
    f.f32s(0, v, 5);
    records.push_back(f.take());
  }
  return recordList(std::move(records));
}

// Where the shared fields of modules 103 and 105 lie: the first group (sizes to capacity), the
// second (limit to life), the third (colour list to random start).
struct PVOffsets {
  // Eleven words are written from here, 0x2C bytes.
  uint32_t sizes;
  // Twenty-two words from here, 0x58 bytes.
  uint32_t limit;
  // Twelve words from here, 0x30 bytes; in both modules this group closes the block.
  uint32_t colours;
};

// The order inside a group is fixed, and only the three bases vary, because module 103 has fields
// of its own between the groups while in 105 they follow one another directly. The caller's block
// must be large enough for all three groups.
void common(Fields& f, const ParticlePVCommon& c, const PVOffsets& at) {
  uint32_t o = at.sizes;
  f.f32(o + 0x00, c.width[0]);
  f.f32(o + 0x04, c.width[1]);
  f.f32(o + 0x08, c.height[0]);
  f.f32(o + 0x0C, c.height[1]);
  f.u32(o + 0x10, c.keepRatio);
  f.u32(o + 0x14, c.scaleAnimation);
  // Linked whether or not scaleAnimation is set, and also when there are no keys.
  f.list(o + 0x18, scaleKeys(c.scaleKeys));
  f.u32(o + 0x1C, c.scaleLoop);
  f.u32(o + 0x20, c.colourSource);
  f.s32(o + 0x24, c.blendMode);
  f.s32(o + 0x28, c.capacity);
  o = at.limit;
  f.s32(o + 0x00, c.limitKind);
  f.f32(o + 0x04, c.limitValue);
  f.f32s(o + 0x08, c.rotation, 2);
  f.s32(o + 0x10, c.alignMode);
  f.s32(o + 0x14, c.velocityMode);
  f.ranges(o + 0x18, c.velocity);
  f.f32s(o + 0x30, c.speed, 2);
  f.ranges(o + 0x38, c.acceleration);
  f.s32(o + 0x50, c.removal);
  f.f32(o + 0x54, c.life);
  o = at.colours;
  f.list(o + 0x00, colourKeys(c.colourKeys));
  f.u32(o + 0x04, c.colourLoop);
  f.u32(o + 0x08, c.pattern.on);
  f.s32(o + 0x0C, c.pattern.resourceIndex);
  f.s32(o + 0x10, c.pattern.surfaceIndex);
  f.f32(o + 0x14, c.pattern.frameTime);
  f.u32(o + 0x18, c.pattern.loop);
  f.s32(o + 0x1C, c.pattern.grid);
  f.s32(o + 0x20, c.pattern.first);
  f.s32(o + 0x24, c.pattern.last);
  f.s32(o + 0x28, c.pattern.direction);
  f.u32(o + 0x2C, c.pattern.randomStart);
}

}  // namespace

Block particleBillboardBlock(const ParticleBillboardParam& p) {
  // The last field starts at 0x118 and takes one word, which gives 0x11C, or 284 bytes.
  Fields f(284);
  f.u32(0x000, p.textureIndex);
  f.u32(0x004, p.followLeafColour);
  f.u32(0x008, p.blendMode);
  f.f32(0x00C, p.timeOffset);
  f.u32(0x010, p.count);
  f.f32(0x014, p.emissionSpan);
  f.f32(0x018, p.birthEnd);
  f.f32(0x01C, p.life);
  f.f32(0x020, p.lifeRange);
  f.u32(0x024, p.evenBirths);
  f.u32(0x028, p.birthEndFade);
  f.s32(0x02C, p.birthShape);
  f.f32(0x030, p.circleRadius);
  f.f32s(0x034, p.box, 3);
  f.u32(0x040, p.radial);
  f.f32s(0x044, p.velocity, 3);
  f.f32s(0x050, p.velocityRange, 3);
  f.f32(0x05C, p.radialSpeed);
  f.f32(0x060, p.radialSpeedRange);
  f.f32(0x064, p.radialElevation);
  f.f32(0x068, p.radialElevationRange);
  f.f32s(0x06C, p.acceleration, 3);
  f.f32(0x078, p.velocityFactor);
  f.f32(0x07C, p.drag);
  f.u32(0x080, p.revolutionFade);
  f.f32(0x084, p.revolutionSpeed);
  f.f32(0x088, p.revolutionSpeedRange);
  f.u32(0x08C, p.velocityInWorld);
  f.u32(0x090, p.accelerationInWorld);
  f.s32(0x094, p.patternGrid);
  f.u32(0x098, p.patternFrames);
  f.f32(0x09C, p.patternInterval);
  f.f32(0x0A0, p.size);
  f.f32(0x0A4, p.sizeRange);
  f.f32(0x0A8, p.sizeGrowth);
  f.f32(0x0AC, p.verticalRatio);
  f.f32(0x0B0, p.spinRange);
  f.f32(0x0B4, p.spinSpeed);
  f.s32(0x0B8, p.rotationStep);
  f.f32(0x0BC, p.rotationInterval);
  f.f32s(0x0C0, p.startColour, 4);
  f.f32s(0x0D0, p.middleColour, 4);
  // This flag sits between the colour quadruples, so the second middle colour starts at 0x0E4 and
  // not at 0x0E0, and the end colour at 0x0F4.
  f.u32(0x0E0, p.secondMiddle);
  f.f32s(0x0E4, p.secondMiddleColour, 4);
  f.f32s(0x0F4, p.endColour, 4);
  f.f32(0x104, p.fadeIn);
  f.f32(0x108, p.fadeOut);
  f.s32(0x10C, p.windMode);
  f.u32(0x110, p.windLoop);
  // The keys go in whatever windMode says; with the struct's defaults this list is empty, while
  // the emitter list holds one entry of unit scale.
  std::vector<Block> keys;
  for (const ParticleWindKey& k : p.windKeys) keys.push_back(windKey(k));
  f.list(0x114, recordList(std::move(keys)));
  std::vector<Block> emitters;
  for (const ParticleEmitter& e : p.emitters) emitters.push_back(emitter(e));
  f.list(0x118, recordList(std::move(emitters)));
  return f.take();
}

Block particleBillboardExBlock(const ParticleBillboardExParam& p) {
  Fields f(260);
  f.s32(0x000, p.facing);
  f.ranges(0x004, p.direction);
  f.s32(0x01C, p.shape);
  f.u32(0x020, p.world);
  f.f32s(0x024, p.origin, 3);
  f.u32(0x030, p.cameraRelative);
  f.f32(0x034, p.radius);
  f.f32s(0x038, p.box, 3);
  f.f32s(0x044, p.width, 2);
  f.f32s(0x04C, p.height, 2);
  f.u32(0x054, p.keepAspect);
  f.u32(0x058, p.scaleCurve);
  f.list(0x05C, scaleKeys(p.scaleKeys));
  f.u32(0x060, p.scaleLoop);
  f.u32(0x064, p.followLeafColour);
  f.s32(0x068, p.blendMode);
  f.s32(0x06C, p.capacity);
  f.f32(0x070, p.interval);
  f.s32(0x074, p.perEmission);
  f.s32(0x078, p.limitKind);
  f.f32(0x07C, p.limitValue);
  f.f32s(0x080, p.angle, 2);
  f.s32(0x088, p.rotationMode);
  f.s32(0x08C, p.velocityMode);
  f.ranges(0x090, p.velocity);
  f.f32s(0x0A8, p.radialSpeed, 2);
  f.ranges(0x0B0, p.acceleration);
  f.s32(0x0C8, p.deletion);
  f.f32(0x0CC, p.life);
  f.f32(0x0D0, p.prewarm);
  // From here the fields keep the relative offsets of common()'s third group, with 0x0D4 as base:
  // randomStart is 0x2C further on, at 0x100, and closes the 260 bytes. The fields before it are
  // laid out differently, so common() is not used for this module.
  f.list(0x0D4, colourKeys(p.colourKeys));
  f.u32(0x0D8, p.colourLoop);
  f.u32(0x0DC, p.pattern.on);
  f.s32(0x0E0, p.pattern.resourceIndex);
  f.s32(0x0E4, p.pattern.surfaceIndex);
  f.f32(0x0E8, p.pattern.frameTime);
  f.u32(0x0EC, p.pattern.loop);
  f.s32(0x0F0, p.pattern.grid);
  f.s32(0x0F4, p.pattern.first);
  f.s32(0x0F8, p.pattern.last);
  f.s32(0x0FC, p.pattern.direction);
  f.u32(0x100, p.pattern.randomStart);
  return f.take();
}

Block particleBillboardPVBlock(const ParticleBillboardPVParam& p) {
  Fields f(232);
  f.s32(0x000, p.shape);
  f.u32(0x004, p.world);
  f.f32s(0x008, p.centre, 3);
  f.u32(0x014, p.camera);
  f.f32(0x018, p.radius);
  f.f32s(0x01C, p.box, 3);
  // This field and perEmission fill the 8 bytes between the first shared group, which ends at
  // 0x054, and the second, which starts at 0x05C. prewarm takes the one word between the second
  // and the third.
  f.f32(0x054, p.interval);
  f.s32(0x058, p.perEmission);
  f.f32(0x0B4, p.prewarm);
  // The third group runs from 0x0B8 to 0x0E8, exactly the 232 bytes of the block.
  common(f, p.common, PVOffsets{0x028, 0x05C, 0x0B8});
  return f.take();
}

Block sparklingTailBlock(const SparklingTailParam& p) {
  Fields f(212);
  f.s32(0x000, p.shape);
  f.f32(0x004, p.startDelay);
  f.s32(0x008, p.minimum);
  f.s32(0x00C, p.maximum);
  f.s32(0x010, p.node);
  f.f32s(0x014, p.offset, 3);
  // No gaps here: 0x020 + 0x2C = 0x04C, 0x04C + 0x58 = 0x0A4, and 0x0A4 + 0x30 = 0x0D4, the 212
  // bytes of the block.
  common(f, p.common, PVOffsets{0x020, 0x04C, 0x0A4});
  return f.take();
}

}  // namespace velkwriter
