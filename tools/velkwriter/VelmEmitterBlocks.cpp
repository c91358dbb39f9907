// The custom particle and particle system modules' blocks.
#include "tools/velkwriter/VelmEmitterBlocks.h"

#include <utility>

#include "tools/velkwriter/BlockFields.h"

namespace velkwriter {

namespace {

// Builds the five words (20 bytes) that open each of the four key records below. The key builders
// append their own ranges after them, so a word added here shifts the rest of every key kind. The
// signed next and interp are cast with their bits kept: -1 would be stored as 0xFFFFFFFF.
std::vector<uint32_t> head(float timeMin, float timeMax, int32_t next, int32_t interp, float power) {
  return {floatWord(timeMin), floatWord(timeMax), static_cast<uint32_t>(next), static_cast<uint32_t>(interp),
          floatWord(power)};
}

// The array arrives as a bare pointer, so n must not exceed its length: callers pass 2 for a range
// and 3 for an offset.
void append(std::vector<uint32_t>& w, const float* v, int n) {
  for (int i = 0; i < n; ++i) w.push_back(floatWord(v[i]));
}

// Makes one record per item, in vector order. The words fn returns set the record's size, and an
// empty vector still goes through recordList, with no records.
template <class T, class Fn>
Block keys(const std::vector<T>& items, Fn fn) {
  std::vector<Block> records;
  for (const T& k : items) {
    Block b;
    b.words = fn(k);
    records.push_back(std::move(b));
  }
  return recordList(std::move(records));
}

Block scaleKeys(const std::vector<EmitterScaleKey>& items) {
  return keys(items, [](const EmitterScaleKey& k) {
    std::vector<uint32_t> w = head(k.timeMin, k.timeMax, k.next, k.interp, k.power);
    // Three ranges of two words and three offset words follow the five of head: 5 + 6 + 3 = 14
    // words, the 56 bytes of a scale key.
    append(w, k.x, 2), append(w, k.y, 2), append(w, k.z, 2), append(w, k.offset, 3);
    return w;
  });
}

Block colourKeys(const std::vector<EmitterColourKey>& items) {
  return keys(items, [](const EmitterColourKey& k) {
    std::vector<uint32_t> w = head(k.timeMin, k.timeMax, k.next, k.interp, k.power);
    append(w, k.r, 2), append(w, k.g, 2), append(w, k.b, 2);
    return w;
  });
}

Block valueKeys(const std::vector<EmitterValueKey>& items) {
  return keys(items, [](const EmitterValueKey& k) {
    std::vector<uint32_t> w = head(k.timeMin, k.timeMax, k.next, k.interp, k.power);
    append(w, k.value, 2);
    return w;
  });
}

Block initColourKeys(const std::vector<EmitterInitColourKey>& items) {
  return keys(items, [](const EmitterInitColourKey& k) {
    std::vector<uint32_t> w = head(k.timeMin, k.timeMax, k.next, k.interp, k.power);
    // Five ranges after the head give 5 + 10 = 15 words, or 60 bytes.
    append(w, k.r, 2), append(w, k.g, 2), append(w, k.b, 2), append(w, k.a, 2), append(w, k.bright, 2);
    return w;
  });
}

// Fills 28 bytes from at. In 2001 the spins at 136, 164 and 192 therefore lie end to end, and the
// last stops at 220, where the velocity group starts.
void spin(Fields& f, uint32_t at, const EmitterSpin& s) {
  f.s32(at, s.mode);
  f.f32s(at + 4, s.angle, 2);
  f.f32s(at + 12, s.speed, 2);
  f.f32(at + 20, s.slowDown);
  f.f32(at + 24, s.scale);
}

void frames(Fields& f, uint32_t at, const EmitterFrames& x) {
  f.s32(at, x.on);
  f.f32(at + 4, x.framesPer);
  f.s32(at + 8, x.loop);
  f.s32(at + 12, x.first);
  f.s32(at + 16, x.last);
  f.s32(at + 20, x.backward);
  f.s32(at + 24, x.random);
}

// Offsets of the fields both blocks hold at different places.
struct CommonAt {
  // Both builders fill this by position, so reordering the members would silently send groups to
  // wrong offsets. Each member is the byte offset of a group's first field, except patternEntry,
  // whose group starts four bytes earlier.
  uint32_t shape, initScale, pool, velocity, endRule, lifeDistribution, percent, facing, patternEntry, second;
};

// Writes the first three words at fixed offsets and the other shared fields relative to the group
// starts in at. Within a group the spacing is the same for both modules, so only the starts
// differ.
void common(Fields& f, const EmitterCommon& p, const CommonAt& at) {
  f.s32(0, p.scaleLock);
  f.s32(4, p.leafColour);
  f.s32(8, p.blend);
  f.s32(at.shape, p.shape);
  f.f32s(at.shape + 4, p.origin, 3);
  f.s32(at.shape + 16, p.cameraRelative);
  f.f32(at.shape + 20, p.radius);
  f.f32s(at.shape + 24, p.box, 3);
  f.list(at.initScale, scaleKeys(p.initScale));
  f.list(at.initScale + 4, initColourKeys(p.initColour));
  f.list(at.initScale + 8, scaleKeys(p.scale));
  f.s32(at.pool, p.pool);
  f.f32(at.pool + 4, p.interval);
  f.s32(at.pool + 8, p.countMin);
  f.s32(at.pool + 12, p.countMax);
  f.s32(at.pool + 16, p.stopRule);
  f.f32(at.pool + 20, p.stopLimit);
  f.s32(at.velocity, p.velocityMode);
  f.ranges(at.velocity + 4, p.velocity);
  f.f32s(at.velocity + 28, p.radial, 2);
  // Accel starts at +40, not straight after radial, which ends at +36. With the 2001 velocity
  // group at 220, radial ends at 256 and accel begins at 260.
  f.ranges(at.velocity + 40, p.accel);
  f.s32(at.endRule, p.endRule);
  f.f32(at.endRule + 4, p.life);
  f.f32s(at.endRule + 8, p.lifeRange, 2);
  f.s32(at.lifeDistribution, p.lifeDistribution);
  f.s32(at.percent, p.percentTimes);
  f.list(at.percent + 4, colourKeys(p.colour));
  f.list(at.percent + 8, valueKeys(p.alpha));
  f.list(at.percent + 12, valueKeys(p.bright));
  f.s32(at.facing, p.facing);
  f.s32(at.facing + 4, p.fixedAxis);
  f.f32(at.facing + 8, p.cameraOffset);
  // The pattern switch sits one word before patternEntry, and the entry, texture index and grid
  // are mixed in with the other pattern fields, so frames() cannot write this group.
  f.s32(at.patternEntry - 4, p.pattern.on);
  f.s32(at.patternEntry, p.patternEntry);
  f.s32(at.patternEntry + 4, p.textureIndex);
  f.f32(at.patternEntry + 8, p.pattern.framesPer);
  f.s32(at.patternEntry + 12, p.pattern.loop);
  f.s32(at.patternEntry + 16, p.grid);
  f.s32(at.patternEntry + 20, p.pattern.first);
  f.s32(at.patternEntry + 24, p.pattern.last);
  f.s32(at.patternEntry + 28, p.pattern.backward);
  f.s32(at.patternEntry + 32, p.pattern.random);
  // The model frames are contiguous: 28 bytes from +36 to +64, which is 396 in 2001 (flutter) and
  // 304 in 2041 (second).
  frames(f, at.patternEntry + 36, p.model);
  f.s32(at.second, p.secondBatch);
  f.s32(at.second + 4, p.emitting);
  f.f32(at.second + 8, p.scaleMultiplier);
  f.f32(at.second + 12, p.alphaMultiplier);
}

}  // namespace

Block customParticleBlock(const CustomParticleParam& p) {
  Fields f(492);
  // Passing p as its EmitterCommon base lets common() fill the shared groups; the calls after it
  // fill the ranges between them, such as 396 to 476. The last group starts at 476 and holds four
  // words, ending exactly at 492.
  common(f, p, CommonAt{44, 92, 104, 220, 284, 80, 300, 316, 332, 476});
  f.s32(16, p.motionMode);
  f.f32s(20, p.inherit, 2);
  f.f32(28, p.travelDrag);
  f.f32(32, p.axisDrag);
  f.f32(36, p.axisSpeed);
  f.f32(40, p.follow);
  spin(f, 136, p.spinX);
  spin(f, 164, p.spinY);
  spin(f, 192, p.spinZ);
  f.s32(396, p.flutter);
  f.s32(400, p.flutterPlane);
  f.f32(404, p.flutterDrift);
  f.f32(408, p.flutterLift);
  f.f32s(412, p.flutterInterval, 2);
  f.f32(420, p.flutterPeriod);
  f.f32(424, p.flutterFade);
  f.f32(428, p.flutterRadius);
  f.s32(432, p.ground);
  f.s32(436, p.upAxis);
  f.f32(440, p.planeHeight);
  f.s32(444, p.contact);
  f.s32(448, p.lieFlat);
  f.f32(452, p.stickHeight);
  f.f32(456, p.bounceKeep);
  f.f32(460, p.bounceLoss);
  f.f32(464, p.bounceRandom);
  f.s32(468, p.lineDensity);
  f.f32(472, p.density);
  return f.take();
}

Block particleSystemBlock(const ParticleSystemParam& p) {
  Fields f(320);
  // Here lifeDistribution is at 204, after the life range, while in 2001 it follows the shape
  // group at 80. The last group runs from 304 to 320, the block's end.
  common(f, p, CommonAt{16, 52, 64, 124, 188, 204, 208, 224, 240, 304});
  f.f32(12, p.brake);
  f.f32(88, p.rampIn);
  f.f32(92, p.rampOut);
  // The single spin fills 96 to 124, up to the velocity group.
  spin(f, 96, p.spin);
  return f.take();
}

}  // namespace velkwriter
