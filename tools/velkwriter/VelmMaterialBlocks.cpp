// The game material and drop and ripple particle modules' parameter blocks.
#include "tools/velkwriter/VelmMaterialBlocks.h"

#include <utility>

namespace velkwriter {

namespace {

// Integers and floats pass through w and f because a braced uint32_t list rejects int32_t and
// float variables as narrowing. The cast keeps the bits, so a jump of -1 becomes 0xFFFFFFFF.
uint32_t w(int32_t v) { return static_cast<uint32_t>(v); }
uint32_t f(float v) { return floatWord(v); }

// Takes the vector by value and moves it into the block, so a temporary list is not copied again.
Block words(std::vector<uint32_t> ws) {
  Block b;
  b.words = std::move(ws);
  return b;
}

// Turns each item into one record, keeping the vector's order. The length of the list fn returns
// is the record's size, so all the lists of one builder must have the same number of words.
template <class T, class Fn>
Block listOf(const std::vector<T>& items, Fn fn) {
  std::vector<Block> records;
  for (const T& item : items) records.push_back(words(fn(item)));
  return recordList(std::move(records));
}

// Seven words, 28 bytes. Shared by the plain goal list and the alpha list of the two-list colour
// block, so a change here alters both.
std::vector<uint32_t> valueGoal(const MaterialValueGoal& g) {
  return {f(g.value), w(g.easing), f(g.duration), f(g.power), w(g.direction), w(g.proceed), w(g.jump)};
}

// Nine words, 36 bytes. Unlike a value goal, a drawn goal ends at proceed and has no jump word.
std::vector<uint32_t> randomGoal(const MaterialRandomGoal& g) {
  return {f(g.valueMin), f(g.valueMax), w(g.easing),    f(g.durationMin), f(g.durationMax),
          f(g.powerMin), f(g.powerMax), w(g.direction), w(g.proceed)};
}

}  // namespace

Block materialValueNormalBlock(float value, int32_t target, int32_t blendMode) {
  return words({f(value), w(target), w(blendMode)});
}

// Five words; minimum and maximum are stored in the order given, without being compared or
// swapped.
Block materialValueRandomNormalBlock(float minimum, float maximum, int32_t randomKind, int32_t target,
                                     int32_t blendMode) {
  return words({f(minimum), f(maximum), w(randomKind), w(target), w(blendMode)});
}

Block materialValueSinBlock(const MaterialSinParam& p) {
  return words({f(p.period), f(p.top), f(p.bottom), f(p.phase), w(p.counterKind), w(p.target), w(p.blendMode)});
}

// Twelve words, 48 bytes: four min and max pairs first, then the four integer words.
Block materialValueRandomSinBlock(const MaterialRandomSinParam& p) {
  return words({f(p.periodMin), f(p.periodMax), f(p.topMin), f(p.topMax), f(p.bottomMin), f(p.bottomMax),
                f(p.phaseMin), f(p.phaseMax), w(p.randomKind), w(p.counterKind), w(p.target), w(p.blendMode)});
}

Block materialGoalBlock(const std::vector<MaterialValueGoal>& goals, int32_t counterKind, int32_t target, int32_t blendMode) {
  // The leading 0 holds the place of the list reference. It has to stay at the index given to
  // link, which counts words, not bytes.
  Block b = words({0, w(counterKind), w(target), w(blendMode)});
  b.link(0, listOf(goals, valueGoal));
  return b;
}

Block materialRandomGoalBlock(const std::vector<MaterialRandomGoal>& goals, int32_t randomKind, int32_t counterKind,
                              int32_t target, int32_t blendMode) {
  // The list keeps word 0, and randomKind comes in ahead of counterKind, so the last three words
  // are one place later than in the value goal block.
  Block b = words({0, w(randomKind), w(counterKind), w(target), w(blendMode)});
  b.link(0, listOf(goals, randomGoal));
  return b;
}

Block materialColorGoal2Block(const std::vector<ColourGoal>& colour, const std::vector<MaterialValueGoal>& alpha,
                              int32_t counterKind, int32_t target, int32_t blendMode) {
  // Two places are held here: word 0 for the colour list and word 1 for the alpha list. The lists
  // are built separately, so their lengths may differ.
  Block b = words({0, 0, w(counterKind), w(target), w(blendMode)});
  b.link(0, listOf(colour, [](const ColourGoal& g) {
    return std::vector<uint32_t>{f(g.r),     f(g.g),         f(g.b),       w(g.easing), f(g.duration),
                                 f(g.power), w(g.direction), w(g.proceed), w(g.jump)};
  }));
  b.link(1, listOf(alpha, valueGoal));
  return b;
}

Block materialColorRandomGoal2Block(const std::vector<RandomColourGoal>& colour, const std::vector<MaterialRandomGoal>& alpha,
                                    int32_t randomKind, int32_t counterKind, int32_t target, int32_t blendMode) {
  Block b = words({0, 0, w(randomKind), w(counterKind), w(target), w(blendMode)});
  // Three colour ranges, easing, two more ranges, direction and proceed: 6 + 1 + 4 + 2 = 13 words,
  // or 52 bytes.
  b.link(0, listOf(colour, [](const RandomColourGoal& g) {
    return std::vector<uint32_t>{f(g.rMin),        f(g.rMax),        f(g.gMin),     f(g.gMax),      f(g.bMin),
                                 f(g.bMax),        w(g.easing),      f(g.durationMin), f(g.durationMax),
                                 f(g.powerMin),    f(g.powerMax),    w(g.direction), w(g.proceed)};
  }));
  b.link(1, listOf(alpha, randomGoal));
  return b;
}

Block materialColorDirBlock(float x, float y, float z, int32_t target, int32_t blendMode,
                            const std::vector<AngleKey>& keys) {
  // The list reference comes last in this block, at word 5 (byte 20), so the link index below must
  // be 5.
  Block b = words({f(x), f(y), f(z), w(target), w(blendMode), 0});
  b.link(5, listOf(keys, [](const AngleKey& k) {
    return std::vector<uint32_t>{w(k.easing), f(k.power), w(k.direction), f(k.angle),
                                 f(k.r),      f(k.g),     f(k.b),         f(k.a)};
  }));
  return b;
}

Block dropParticleBlock(const DropParam& p) {
  // 27 words, 108 bytes. The four zeros after alpha are words 17 to 20 and keep scaleLow at word
  // 21 (byte 84); dropping one would shift all the scale and tilt fields.
  return words({f(p.origin[0]),  f(p.origin[1]),  f(p.origin[2]),  w(p.cameraRelative), f(p.size[0]),
                f(p.size[1]),    f(p.size[2]),    f(p.widthMin),   f(p.widthMax),        f(p.lengthMin),
                f(p.lengthMax),  w(p.lengthFollowsWidth), w(p.blendMode), w(p.count),    f(p.speedMin),
                f(p.speedMax),   f(p.alpha),      0,               0,                    0,
                0,               f(p.scaleLow),   f(p.scaleHigh),  f(p.tiltLow),         f(p.tiltHigh),
                f(p.tiltX),      f(p.tiltY)});
}

Block rippleParticleBlock(const RippleParam& p) {
  // 39 words, 156 bytes. The zeros at words 18 and 28 are the places of the size and colour key
  // lists; the one at word 31 stays 0 and keeps frameTime at word 32 (byte 128). A word inserted
  // earlier means changing both link indices.
  Block b = words({w(p.shape),       w(p.worldMode),    f(p.origin[0]),  f(p.origin[1]),   f(p.origin[2]),
                   w(p.cameraRelative), f(p.radius),    f(p.box[0]),     f(p.box[1]),      f(p.box[2]),
                   f(p.widthMin),    f(p.widthMax),     f(p.heightMin),  f(p.heightMax),   f(p.secondMin),
                   f(p.secondMax),   w(p.heightFollowsWidth), w(p.sizeCurve), 0,           w(p.blendMode),
                   w(p.pool),        f(p.interval),     w(p.perEmission), w(p.stopRule),   f(p.stopLimit),
                   w(p.lifeRule),    f(p.life),         f(p.preRun),     0,                w(p.pattern),
                   w(p.patternResource), 0,             f(p.frameTime),  w(p.loop),        w(p.grid),
                   w(p.startCell),   w(p.endCell),      w(p.backward),   w(p.randomStart)});
  // With no keys the word stays 0 and no list is linked, unlike the goal builders above, which
  // link even an empty list.
  if (!p.sizeKeys.empty()) {
    b.link(18, listOf(p.sizeKeys, [](const SizeKey& k) {
      return std::vector<uint32_t>{f(k.time), f(k.width), f(k.height), f(k.tension),
                                   f(k.continuity), f(k.bias), f(k.easeIn), f(k.easeOut)};
    }));
  }
  if (!p.colourKeys.empty()) {
    b.link(28, listOf(p.colourKeys, [](const RippleColourKey& k) {
      // The 0 after first[3] is a fixed word of the record, so second starts at word 6 and the
      // record has 10 words (40 bytes) for 9 floats.
      return std::vector<uint32_t>{f(k.time),      f(k.first[0]),  f(k.first[1]),  f(k.first[2]),
                                   f(k.first[3]),  0,              f(k.second[0]), f(k.second[1]),
                                   f(k.second[2]), f(k.second[3])};
    }));
  }
  return b;
}

}  // namespace velkwriter
