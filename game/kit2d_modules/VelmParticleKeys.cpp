// The particle modules' key curves.
#include "game/kit2d_modules/VelmParticleKeys.h"

#include <cmath>

#include "engine/math/zirn_random_core.h"
#include "game/kit2d_modules/VelmParticleDraw.h"
#include "kit2d/math/qet_matrix.h"

namespace {

// Clamped as an integer before the narrowing cast: 300 gives 255, where a bare cast would give 44.
// Fractions are cut, so 254.9 gives 254.
uint8_t byteOf(float v) {
  const int32_t i = QetTruncToInt32(v);
  if (i < 0) return 0;
  return i > 255 ? 255 : static_cast<uint8_t>(i);
}

// A channel is a minimum and maximum pair of floats, at and at + 4, on a scale of 0 to 1. A drawn
// 0.5 becomes 127.5 and is stored as 127.
uint8_t drawnByte(const cVostBlock& key, uint32_t at) { return byteOf(velmParticleBetween(key.f32(at), key.f32(at + 4)) * 255.0f); }

// Colour bytes blue, green, red, alpha and the brightness of an initial-colour key.
void drawColour(const cVostBlock& key, uint8_t out[4], float* bright) {
  // The key holds red, green, blue, alpha from byte 20 on, while out is ordered blue, green, red,
  // alpha. The draws follow the key's order; swapping these lines would give the channels
  // different random numbers.
  out[2] = drawnByte(key, 20);
  out[1] = drawnByte(key, 28);
  out[0] = drawnByte(key, 36);
  out[3] = drawnByte(key, 44);
  *bright = velmParticleBetween(key.f32(52), key.f32(56));
}

void drawScale(const cVostBlock& key, float scale[4], float offset[4]) {
  scale[0] = velmParticleBetween(key.f32(20), key.f32(24));
  scale[1] = velmParticleBetween(key.f32(28), key.f32(32));
  scale[2] = velmParticleBetween(key.f32(36), key.f32(40));
  scale[3] = 1.0f;
  // The offsets are single values, not ranges, so they are read and not drawn. The fourth
  // components stay 1.
  offset[0] = key.f32(44);
  offset[1] = key.f32(48);
  offset[2] = key.f32(52);
  offset[3] = 1.0f;
}

// Both operands as 16 bits.
int32_t randomKey(uint32_t count) {
  // Only the low 16 bits of the count matter: 70000 keys would pick among the first 4464, and
  // 65536 would give key 0 through the zero test.
  const auto r = static_cast<uint16_t>(_sRandom::getRandMT_U32());
  const auto n = static_cast<uint16_t>(count);
  return n == 0 ? 0 : r % n;
}

// The segment's end: the start values take the end values; the next key by the finished key's
// rule. Returns false for rule 0 (the segment then has no length).
template <class Draw>
bool nextSegment(int32_t* index, int32_t* interp, float* power, float* length, const cVostBlock& block,
                 uint32_t listAt, uint32_t keyBytes, uint32_t count, bool randomAfterWrap, Draw draw) {
  // Interpolation, power and length come from the key at the old index, before it moves. The next
  // key supplies only the end values, through draw.
  const cVostBlock key = block.item(listAt, static_cast<uint32_t>(*index), keyBytes);
  *interp = key.s32(12);
  *power = key.f32(16);
  *length = velmParticleBetween(key.f32(0), key.f32(4));
  switch (key.s32(8)) {
    case 0:
      // The index stays on this key, so a later call ends here again and the curve remains
      // stopped.
      return false;
    case 1: {
      int32_t next = *index + 1;
      // With 3 keys and index 2, next is 3 and wraps to key 0.
      const bool wrapped = next >= static_cast<int32_t>(count);
      if (wrapped) next = 0;
      *index = next;
      const cVostBlock to = block.item(listAt, static_cast<uint32_t>(next), keyBytes);
      draw(to);
      // A key entered in order whose own rule is 2 is replaced at once by a random key, whose draw
      // overwrites the end values just drawn. The scale curve does this after a wrap too; the
      // colour curve, which passes false, then keeps key 0.
      if (to.s32(8) == 2 && (randomAfterWrap || !wrapped)) {
        *index = randomKey(count);
        draw(block.item(listAt, static_cast<uint32_t>(*index), keyBytes));
      }
      return true;
    }
    case 2:
      *index = randomKey(count);
      // The random pick may be the same key again; its values are still drawn anew.
      draw(block.item(listAt, static_cast<uint32_t>(*index), keyBytes));
      return true;
    default:
      // The end values are left alone. The caller has just copied them to the start, so the curve
      // holds its value for the length of this segment.
      return true;
  }
}

}  // namespace

VelmScaleRange velmScaleRangeOf(const cVostBlock& key) {
  // The key stores a minimum and maximum pair per axis. They are regrouped here into one vector of
  // minimums and one of maximums, so the byte offsets step by 8 within a row.
  return VelmScaleRange{{key.f32(20), key.f32(28), key.f32(36), 1.0f},
                        {key.f32(24), key.f32(32), key.f32(40), 1.0f},
                        {key.f32(44), key.f32(48), key.f32(52), 1.0f}};
}

VelmColourRange velmColourRangeOf(const cVostBlock& key) {
  // The same three pairs as the scale's, in the order red, green, blue. Alpha is not part of this
  // key.
  return VelmColourRange{{key.f32(20), key.f32(28), key.f32(36)}, {key.f32(24), key.f32(32), key.f32(40)}};
}

VelmValueRange velmValueRangeOf(const cVostBlock& key) { return VelmValueRange{key.f32(20), key.f32(24)}; }

void velmLockScale(float s[4], int32_t lock) {
  switch (lock) {
    case 1:
      s[1] = s[0];
      break;
    case 2:
      s[2] = s[0];
      break;
    case 3:
      // For example (2, 5, 7) becomes (2, 5, 5) here, while lock 4 makes it (2, 2, 2).
      s[2] = s[1];
      break;
    case 4:
      s[1] = s[2] = s[0];
      break;
    default:
      break;
  }
}

void velmEnterKeyTime(VelmCurve* c, const cVostBlock& block, uint32_t listAt, uint32_t keyBytes, int32_t i,
                      const VelmKeyTime& time) {
  const cVostBlock key = block.item(listAt, static_cast<uint32_t>(i), keyBytes);
  // This must come before endTime is replaced, so the new segment begins where the last one ended.
  // Key times are points on the particle's clock, not durations: keys at 10 and 30 give a second
  // segment from 10 to 30.
  c->startTime = c->endTime;
  float end = velmParticleBetween(key.f32(0), key.f32(4));
  // With lifeLess3 = 57, a drawn 50 percent ends at 50 * 0.01 * 57 = 28.5.
  if (time.percent) end = end * 0.01f * time.lifeLess3;
  c->endTime = end;
  c->interp = key.s32(12);
  c->power = key.f32(16);
  // Entering key 0 has no previous key, so running keeps its value.
  if (i >= 1) c->running = block.item(listAt, static_cast<uint32_t>(i - 1), keyBytes).s32(8);
  c->key = i;
}

int32_t velmAdvanceCurvePast(VelmCurve* c, float* clock, int32_t count, const cVostBlock& block, uint32_t listAt,
                             uint32_t keyBytes, bool* loop) {
  const int32_t next = c->key + 1;
  if (next < count) return next;
  // With a count of 0 the index wraps to a huge value. The record then reads as zeros, and the
  // count test below ignores it.
  const cVostBlock last = block.item(listAt, static_cast<uint32_t>(count - 1), keyBytes);
  if (count > 0 && last.s32(8) != 0) {
    *clock = 0.0f;
    *loop = true;
    // velmEnterKeyTime will copy the old end time into the start time, which is why the caller
    // must zero the start after entering key 0 on a loop.
    return 0;
  }
  // Held at its last value: the clock stops there (the next frames would only set it back).
  *clock = c->endTime;
  // The caller gets -1 and enters no key, so start time, end time and values remain those of the
  // last segment.
  c->running = 0;
  return -1;
}

void velmPrepareInitColour(VelmInitColour* c, const cVostBlock& block, uint32_t listAt) {
  // With fewer than two keys there is no segment to prepare: velmAdvanceInitColour draws straight
  // from key 0.
  if (block.list(listAt).count() <= 1) return;
  const cVostBlock key = block.item(listAt, 0, kVelmInitColourKeyBytes);
  // A length of 0 makes the first positive step pass the end at once, so the first real segment
  // starts from the end values drawn here.
  c->elapsed = c->length = 0.0f;
  c->interp = key.s32(12);
  c->power = key.f32(16);
  drawColour(key, c->start, &c->startBright);
  // A second, separate draw, so start and end can differ even though both come from key 0.
  drawColour(key, c->end, &c->endBright);
}

void velmPrepareInitScale(VelmInitScale* c, const cVostBlock& block, uint32_t listAt) {
  if (block.list(listAt).count() <= 1) return;
  const cVostBlock key = block.item(listAt, 0, kVelmInitScaleKeyBytes);
  // As with the colour, the zero length makes the first positive step open the first real segment.
  c->elapsed = c->length = 0.0f;
  c->interp = key.s32(12);
  c->power = key.f32(16);
  drawScale(key, c->start, c->startOffset);
  drawScale(key, c->end, c->endOffset);
}

void velmAdvanceInitColour(VelmInitColour* c, const cVostBlock& block, uint32_t listAt, float step, float eps) {
  const uint32_t count = block.list(listAt).count();
  if (count < 2) {
    // Drawn again on each call, so with a single key the start colour varies within the key's
    // range from step to step.
    drawColour(block.item(listAt, 0, kVelmInitColourKeyBytes), c->current, &c->currentBright);
    return;
  }
  c->elapsed += step;
  // A clock exactly at the length still belongs to the old segment. What runs past the end is
  // discarded: at 9 of 10, a step of 2 restarts at 0, not at 1.
  if (c->elapsed > c->length) {
    c->elapsed = 0.0f;
    // The old end must be saved as the start before nextSegment draws a new end, or the colour
    // would jump.
    for (int k = 0; k < 4; ++k) c->start[k] = c->end[k];
    c->startBright = c->endBright;
    const bool goes = nextSegment(&c->key, &c->interp, &c->power, &c->length, block, listAt, kVelmInitColourKeyBytes,
                                  count, false, [c](const cVostBlock& key) { drawColour(key, c->end, &c->endBright); });
    // The zero length sends the code into the branch below, which gives the end values.
    if (!goes) c->elapsed = c->length = 0.0f;
  }
  // This also keeps velmInterpolate from dividing by a length of 0.
  if (std::fabs(c->length) <= eps) {
    for (int k = 0; k < 4; ++k) c->current[k] = c->end[k];
    c->currentBright = c->endBright;
    return;
  }
  for (int k = 0; k < 4; ++k) {
    // Interpolated as floats, then cut to a byte: from 0 to 255, a quarter of the way in a linear
    // segment, gives 63.75 and so 63. byteOf also clamps a curve that overshoots.
    c->current[k] = byteOf(velmInterpolate(c->interp, c->start[k], c->end[k], c->elapsed, c->length, c->power));
  }
  c->currentBright = velmInterpolate(c->interp, c->startBright, c->endBright, c->elapsed, c->length, c->power);
}

void velmAdvanceInitScale(VelmInitScale* c, const cVostBlock& block, uint32_t listAt, float step, float eps) {
  const uint32_t count = block.list(listAt).count();
  if (count < 2) {
    drawScale(block.item(listAt, 0, kVelmInitScaleKeyBytes), c->current, c->currentOffset);
    return;
  }
  c->elapsed += step;
  if (c->elapsed > c->length) {
    c->elapsed = 0.0f;
    for (int k = 0; k < 4; ++k) {
      // The pivot offset moves through the same segment as the scale, so both are carried over
      // together.
      c->start[k] = c->end[k];
      c->startOffset[k] = c->endOffset[k];
    }
    // Unlike the colour curve, this passes true: key 0 reached by wrapping is also swapped for a
    // random key when its rule is 2.
    const bool goes = nextSegment(&c->key, &c->interp, &c->power, &c->length, block, listAt, kVelmInitScaleKeyBytes,
                                  count, true, [c](const cVostBlock& key) { drawScale(key, c->end, c->endOffset); });
    if (!goes) c->elapsed = c->length = 0.0f;
  }
  if (std::fabs(c->length) <= eps) {
    for (int k = 0; k < 4; ++k) {
      c->current[k] = c->end[k];
      c->currentOffset[k] = c->endOffset[k];
    }
    return;
  }
  for (int k = 0; k < 4; ++k) {
    // The fourth component runs from 1 to 1 and so remains 1.
    c->current[k] = velmInterpolate(c->interp, c->start[k], c->end[k], c->elapsed, c->length, c->power);
    c->currentOffset[k] =
        velmInterpolate(c->interp, c->startOffset[k], c->endOffset[k], c->elapsed, c->length, c->power);
  }
}

uint32_t velmCombineLeafColour(uint32_t word, const float leaf[4], int32_t blendCode) {
  // Leaf channels red, green, blue, alpha against the word's bytes 16, 8, 0, 24.
  const uint32_t shifts[4] = {16, 8, 0, 24};
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const float p = static_cast<float>((word >> shifts[k]) & 0xFFu) * 0.003921569f;
    // The leaf goes through a byte first, so it is clamped and rounded down before it is combined:
    // 1.5 counts as 1 and 0.5 as 127 / 255.
    const float l = static_cast<float>(velmChannelByte(leaf[k])) * 0.003921569f;
    // Alpha is combined by the same operation as the colours. Subtraction takes the leaf from the
    // particle, not the reverse.
    const float c = blendCode == 4 ? p + l : (blendCode == 5 ? p - l : p * l);
    uint32_t byte = 0;
    if (c > 1.0f) {
      byte = 255;
    } else if (c < 0.0f) {
      byte = 0;
    } else {
      // The range is settled by the branches above, so no channel can spill into its neighbour's
      // bits. A particle byte of 200 times a leaf of 0.5 gives 200 * 127 / 255 = 99.6, stored as
      // 99.
      byte = static_cast<uint32_t>(QetTruncToInt32(c * 255.0f)) & 0xFFu;
    }
    out |= byte << shifts[k];
  }
  return out;
}

int32_t velmModelFrameStep(int32_t rule, int32_t frame, int32_t first, int32_t last, int32_t count, bool loop) {
  // Frames come from the data unchecked: stepped in 64 bits, they never overflow.
  const int64_t f = frame;
  switch (rule) {
    case 0:
      // Forward up to last, or to the end of the model if that comes sooner. With first 2, last 4
      // and loop the frames run 2, 3, 4, 2; without loop the frame stays put.
      if (f + 1 > last || f + 1 >= count) return loop ? first : frame;
      return frame + 1;
    case 1:
      // Forward through all the frames. Here last is not the stopping point but the frame a loop
      // returns to.
      if (f + 1 >= count) return loop ? last : count - 1;
      return frame + 1;
    case 2:
      // Backward down to first, and a loop restarts from the final frame: with first 3 and count
      // 8, the frames run 7, 6, 5, 4, 3, 7.
      if (f - 1 < first) return loop ? count - 1 : first;
      return frame - 1;
    case 3:
      // Like rule 2, but last is the lower bound.
      if (f - 1 < last) return loop ? count - 1 : last;
      return frame - 1;
    default:
      return frame;
  }
}

uint8_t velmModelBlendCode(int32_t blendCode) {
  static constexpr uint8_t kCodes[5] = {3, 4, 5, 7, 6};
  // The range test comes before the table is read, so a negative or large code gets entry 0, which
  // is 3.
  return blendCode >= 0 && blendCode <= 4 ? kCodes[blendCode] : kCodes[0];
}
