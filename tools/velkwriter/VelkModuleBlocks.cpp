// The typed module blocks: one writer per layout, the ids sharing a layout sharing it.
#include "tools/velkwriter/VelkModuleBlocks.h"

#include <utility>

namespace velkwriter {

namespace {

// Builds a parameter block by appending 32-bit words in call order, so the order of a call chain
// is the layout and each word's byte offset is four times its index. The builders below start from
// an empty instance or from a finished block they extend. Reordering two calls in a chain moves
// fields without any compile error when both are accepted as written.
class Words {
public:
  Words& f(float v) {
    block.words.push_back(floatWord(v));
    return *this;
  }
  // The cast keeps the two's complement bits, so -1 becomes the word 0xFFFFFFFF.
  Words& i(int32_t v) {
    block.words.push_back(static_cast<uint32_t>(v));
    return *this;
  }
  Words& u(uint32_t v) {
    block.words.push_back(v);
    return *this;
  }
  Words& v3(const Vec3& v) { return f(v.x).f(v.y).f(v.z); }
  Words& r(const Range& r) { return f(r.lo).f(r.hi); }
  // The parameter hides the method of the same name, hence this-> on the first call. The result is
  // six words: lo and hi of x, then of y, then of z.
  Words& r3(const Range3& r) { return this->r(r.x).r(r.y).r(r.z); }
  // An offset field naming a record list of the given records.
  Words& list(std::vector<Block> records) {
    // The index is taken before linking, so the offset field sits right after the words written so
    // far. No placeholder is pushed here: the fields that follow rely on link() making the word at
    // this index exist.
    const auto at = static_cast<uint32_t>(block.words.size());
    block.link(at, recordList(std::move(records)));
    return *this;
  }

  // Public, and with no constructor declared, so that Words w{someBlock} can start from a finished
  // block and append to it. Chains end by reading this member through a reference, which copies
  // the block out before the temporary is destroyed.
  Block block;
};

// Eleven words. The position mode and node stand between ease and the continue flag, which puts
// that flag at byte 36; in goalRecord it is at byte 28.
Block translateGoalRecord(const TranslateGoal& g) {
  return Words()
      .v3(g.value)
      .i(g.curve)
      .f(g.duration)
      .f(g.exponent)
      .i(g.ease)
      .i(g.positionMode)
      .i(g.node)
      .i(g.keepOn)
      .i(g.next)
      .block;
}

Block goalRecord(const Goal& g) {
  return Words().v3(g.value).i(g.curve).f(g.duration).f(g.exponent).i(g.ease).i(g.keepOn).i(g.next).block;
}

// Value, duration and exponent take two words per drawn number. The first part is 12 words; with
// positions there are 16 in total (64 bytes), without them 14 (56 bytes), and the position mode
// and node of the goal are then ignored.
Block randomGoalRecord(const RandomGoal& g, bool positions) {
  Words w;
  w.r3(g.value).i(g.curve).r(g.duration).r(g.exponent).i(g.ease);
  if (positions) w.i(g.positionMode).i(g.node);
  return w.i(g.keepOn).i(g.next).block;
}

// Makes one block per item in the order of the input, so an item's index is also its record index.
// Empty input gives an empty vector, and the caller still links a list for it.
template <class T, class F>
std::vector<Block> records(const std::vector<T>& items, F record) {
  std::vector<Block> out;
  out.reserve(items.size());
  for (const T& item : items) out.push_back(record(item));
  return out;
}

std::vector<Block> goals36(const std::vector<Goal>& goals) { return records(goals, goalRecord); }

std::vector<Block> randomGoals(const std::vector<RandomGoal>& goals, bool positions) {
  return records(goals, [positions](const RandomGoal& g) { return randomGoalRecord(g, positions); });
}

// Period, then per axis the two extremes, then the phase.
Words& sine(Words& w, const Sine& s) {
  // The extremes are interleaved by axis, not written as two vectors: first (1, 2, 3) and second
  // (4, 5, 6) come out as 1, 4, 2, 5, 3, 6. With period and phase this is eight words.
  return w.f(s.period).f(s.first.x).f(s.second.x).f(s.first.y).f(s.second.y).f(s.first.z).f(s.second.z).f(s.phase);
}

// Same order as sine(), but each number becomes a lo and hi pair, so it takes 16 words.
Words& randomSine(Words& w, const RandomSine& s) {
  return w.r(s.period).r(s.first.x).r(s.second.x).r(s.first.y).r(s.second.y).r(s.first.z).r(s.second.z).r(s.phase);
}

// Seven words: the whole lower vector, then the whole upper one, then the mode. This differs from
// r3(), which pairs lo and hi per axis, so the two are not interchangeable.
Block bounds(Vec3 lo, Vec3 hi, int32_t mode) { return Words().v3(lo).v3(hi).i(mode).block; }

}  // namespace

// ---- Translate ----

Block translateNormalBlock(Vec3 v, int32_t type, uint32_t word) { return Words().v3(v).i(type).u(word).block; }

// The counter goes before the type, at word 3, so the type moves to word 4 compared with
// translateNormalBlock.
Block translateAddBlock(Vec3 v, int32_t counter, int32_t type, uint32_t word) {
  return Words().v3(v).i(counter).i(type).u(word).block;
}

Block translateAccelBlock(Vec3 v, int32_t counter, int32_t type, uint32_t word) {
  return translateAddBlock(v, counter, type, word);
}

// Starts from the seven words of bounds(), so the type lands at word 7 and the last argument at
// word 8.
Block translateRandomNormalBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t type, uint32_t word) {
  Words w{bounds(lo, hi, mode)};
  return w.i(type).u(word).block;
}

Block translateRandomAddBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter, int32_t type, uint32_t word) {
  Words w{bounds(lo, hi, mode)};
  return w.i(counter).i(type).u(word).block;
}

// Shares the layout of translateRandomAddBlock; only the module id given to moduleOf() can tell
// the two apart.
Block translateRandomAccelBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter, int32_t type, uint32_t word) {
  return translateRandomAddBlock(lo, hi, mode, counter, type, word);
}

// The sine fills words 0 to 7, then counter, type and word follow at 8, 9 and 10.
Block translateSinBlock(const Sine& s, int32_t counter, int32_t type, uint32_t word) {
  Words w;
  return sine(w, s).i(counter).i(type).u(word).block;
}

// The drawn sine fills words 0 to 15; mode, counter, type and word take 16 to 19, which makes 80
// bytes.
Block translateRandomSinBlock(const RandomSine& s, int32_t mode, int32_t counter, int32_t type, uint32_t word) {
  Words w;
  return randomSine(w, s).i(mode).i(counter).i(type).u(word).block;
}

// The block itself is only the list's offset field and the counter. There is no block-wide type
// here; each goal record has its own position mode.
Block translateGoalBlock(const std::vector<TranslateGoal>& goals, int32_t counter) {
  return Words().list(records(goals, translateGoalRecord)).i(counter).block;
}

Block translateSplineBlock(const std::vector<SplineKey>& keys, int32_t counter, int32_t type, uint32_t word) {
  // Nine words per key, with the time first and the point at bytes 4 to 15.
  auto key = [](const SplineKey& k) {
    return Words().f(k.dt).v3(k.point).f(k.tension).f(k.continuity).f(k.bias).f(k.easeIn).f(k.easeOut).block;
  };
  return Words().list(records(keys, key)).i(counter).i(type).u(word).block;
}

// Also the writer behind rotateGoalBlock, rotateAddGoalBlock, scaleGoalBlock and
// scaleAddGoalBlock, so a change to this layout changes those four as well.
Block translateAddGoalBlock(const std::vector<Goal>& goals, int32_t counter) {
  return Words().list(goals36(goals)).i(counter).block;
}

// Passing true selects the 64-byte records with position mode and node; rotateRandomGoalBlock
// passes false and gets 56-byte ones.
Block translateRandomGoalBlock(const std::vector<RandomGoal>& goals, int32_t mode, int32_t counter) {
  return Words().list(randomGoals(goals, true)).i(mode).i(counter).block;
}

// ---- Rotate ----

Block rotateNormalBlock(Vec3 degrees) { return Words().v3(degrees).block; }
// Four words, shared by rotateAccelBlock, scaleAddBlock and scaleAccelBlock.
Block rotateAddBlock(Vec3 rate, int32_t counter) { return Words().v3(rate).i(counter).block; }
Block rotateAccelBlock(Vec3 rate, int32_t counter) { return rotateAddBlock(rate, counter); }

Block rotateRandomNormalBlock(Vec3 lo, Vec3 hi, int32_t mode) { return bounds(lo, hi, mode); }

Block rotateRandomAddBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter) {
  Words w{bounds(lo, hi, mode)};
  return w.i(counter).block;
}

Block rotateRandomAccelBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter) {
  return rotateRandomAddBlock(lo, hi, mode, counter);
}

Block rotateSinBlock(const Sine& s, int32_t counter) {
  Words w;
  return sine(w, s).i(counter).block;
}

// Mode and counter follow the sine at words 16 and 17. scaleRandomSinBlock appends to this result,
// so a field added at the end here would shift its uniform flag.
Block rotateRandomSinBlock(const RandomSine& s, int32_t mode, int32_t counter) {
  Words w;
  return randomSine(w, s).i(mode).i(counter).block;
}

Block rotateGoalBlock(const std::vector<Goal>& goals, int32_t counter) { return translateAddGoalBlock(goals, counter); }

// scaleRandomGoalBlock extends this block too, and expects the counter to be its last word.
Block rotateRandomGoalBlock(const std::vector<RandomGoal>& goals, int32_t mode, int32_t counter) {
  return Words().list(randomGoals(goals, false)).i(mode).i(counter).block;
}

Block rotateAddGoalBlock(const std::vector<Goal>& goals, int32_t counter) {
  return translateAddGoalBlock(goals, counter);
}

// ---- Scale ----

Block scaleNormalBlock(Vec3 v) { return rotateNormalBlock(v); }
Block scaleAddBlock(Vec3 v, int32_t counter) { return rotateAddBlock(v, counter); }
Block scaleAccelBlock(Vec3 v, int32_t counter) { return rotateAddBlock(v, counter); }

// The uniform flag takes a full word, 1 or 0, at word 7. In scaleRandomAddBlock the counter comes
// first and the flag moves to word 8.
Block scaleRandomNormalBlock(Vec3 lo, Vec3 hi, int32_t mode, bool uniform) {
  Words w{bounds(lo, hi, mode)};
  return w.u(uniform ? 1 : 0).block;
}

Block scaleRandomAddBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter, bool uniform) {
  Words w{bounds(lo, hi, mode)};
  return w.i(counter).u(uniform ? 1 : 0).block;
}

Block scaleRandomAccelBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter, bool uniform) {
  return scaleRandomAddBlock(lo, hi, mode, counter, uniform);
}

Block scaleSinBlock(const Sine& s, int32_t counter) { return rotateSinBlock(s, counter); }

Block scaleRandomSinBlock(const RandomSine& s, int32_t mode, int32_t counter, bool uniform) {
  Words w{rotateRandomSinBlock(s, mode, counter)};
  return w.u(uniform ? 1 : 0).block;
}

Block scaleGoalBlock(const std::vector<Goal>& goals, int32_t counter) { return translateAddGoalBlock(goals, counter); }

// Appending to a block that already has a link is fine because links are kept by word index: the
// list stays at word 0, mode and counter at 1 and 2, and the flag becomes word 3.
Block scaleRandomGoalBlock(const std::vector<RandomGoal>& goals, int32_t mode, int32_t counter, bool uniform) {
  Words w{rotateRandomGoalBlock(goals, mode, counter)};
  return w.u(uniform ? 1 : 0).block;
}

Block scaleAddGoalBlock(const std::vector<Goal>& goals, int32_t counter) {
  return translateAddGoalBlock(goals, counter);
}

// ---- Placing ----

Block placeFanBlock(int32_t axis, int32_t startAngle, int32_t endAngle, float radius, bool turn) {
  // The angles are written as integers, unlike the float degrees of the rotate blocks; only the
  // radius is a float.
  return Words().i(axis).i(startAngle).i(endAngle).f(radius).u(turn ? 1 : 0).block;
}

Block placeLineBlock(Vec3 first, Vec3 second) { return Words().v3(first).v3(second).block; }

Block placeSelectLocationBlock(const std::vector<Location>& locations, uint32_t mode) {
  // Nine floats per record: translation, rotation, scale.
  auto location = [](const Location& l) { return Words().v3(l.translation).v3(l.rotation).v3(l.scale).block; };
  return Words().list(records(locations, location)).u(mode).block;
}

// The list's offset field comes last here, at word 3, whereas most list builders put it first.
Block placePolygonBlock(const std::vector<Vertex>& vertices, bool closed, uint32_t spacing, int32_t upAxis) {
  auto vertex = [](const Vertex& v) { return Words().v3(v.point).i(v.leafCount).i(v.orientation).block; };
  return Words().u(closed ? 1 : 0).u(spacing).i(upAxis).list(records(vertices, vertex)).block;
}

// ---- Parameter senders ----

namespace {

// Starts every sender block: word 0 names a list of one-word records, one per receiver, in the
// given order with duplicates kept. The sender's own fields therefore begin at word 1. No
// receivers still gives a linked, empty list. It returns by value so that callers can chain on the
// result.
Words senderOf(const Receivers& r) {
  std::vector<Block> records;
  records.reserve(r.size());
  for (uint32_t n : r) records.push_back(Words().u(n).block);
  Words w;
  w.list(std::move(records));
  return w;
}

// Seven words (28 bytes): the order of goalRecord with a single float in place of the vector. The
// colour goal channels use it as well.
Block valueGoalRecord(const ValueGoal& g) {
  return Words().f(g.value).i(g.curve).f(g.duration).f(g.exponent).i(g.ease).i(g.keepOn).i(g.next).block;
}

Block randomValueGoalRecord(const RandomValueGoal& g) {
  return Words().r(g.value).i(g.curve).r(g.duration).r(g.exponent).i(g.ease).i(g.keepOn).i(g.next).block;
}

// Writes the mode before the limits and leaves min and max as given even when the mode is 0, so
// the layout keeps its length.
Words& clampOf(Words& w, const Clamp& c) { return w.i(c.mode).f(c.min).f(c.max); }

Words& colourOf(Words& w, const Colour& c) { return w.f(c.r).f(c.g).f(c.b).f(c.a); }

}  // namespace

Block sendNormalBlock(const Receivers& r, float value) { return senderOf(r).f(value).block; }

Block sendAddBlock(const Receivers& r, float value, int32_t counter, Clamp clamp) {
  // A named object is needed because clampOf() takes a non-const reference, which cannot bind to
  // the temporary that senderOf() returns. The finished block has six words: list, value, counter,
  // then the clamp at 3 to 5.
  Words w = senderOf(r);
  w.f(value).i(counter);
  return clampOf(w, clamp).block;
}

Block sendAccelBlock(const Receivers& r, float value, int32_t counter, Clamp clamp) {
  return sendAddBlock(r, value, counter, clamp);
}

Block sendSinBlock(const Receivers& r, float period, float first, float second, float phase, int32_t counter) {
  return senderOf(r).f(period).f(first).f(second).f(phase).i(counter).block;
}

Block sendRandomNormalBlock(const Receivers& r, Range value, int32_t mode) {
  return senderOf(r).r(value).i(mode).block;
}

// The drawn rate takes words 1 and 2, mode and counter 3 and 4, and the clamp 5 to 7.
Block sendRandomAddBlock(const Receivers& r, Range rate, int32_t mode, int32_t counter, Clamp clamp) {
  Words w = senderOf(r);
  w.r(rate).i(mode).i(counter);
  return clampOf(w, clamp).block;
}

Block sendRandomAccelBlock(const Receivers& r, Range rate, int32_t mode, int32_t counter, Clamp clamp) {
  return sendRandomAddBlock(r, rate, mode, counter, clamp);
}

// Here the four ranges fill words 1 to 8, which puts mode at 9 and counter at 10.
Block sendRandomSinBlock(const Receivers& r, Range period, Range first, Range second, Range phase, int32_t mode,
                         int32_t counter) {
  return senderOf(r).r(period).r(first).r(second).r(phase).i(mode).i(counter).block;
}

// Two links in one block: the receivers at word 0 and the goals at word 1, with the counter at
// word 2.
Block sendGoalBlock(const Receivers& r, const std::vector<ValueGoal>& goals, int32_t counter) {
  return senderOf(r).list(records(goals, valueGoalRecord)).i(counter).block;
}

Block sendAddGoalBlock(const Receivers& r, const std::vector<ValueGoal>& goals, int32_t counter) {
  return sendGoalBlock(r, goals, counter);
}

Block sendSplineBlock(const Receivers& r, const std::vector<ValueKey>& keys, int32_t counter) {
  // Seven words per key; the same order as a translate spline key, with one value instead of a
  // point.
  auto key = [](const ValueKey& k) {
    return Words().f(k.dt).f(k.value).f(k.tension).f(k.continuity).f(k.bias).f(k.easeIn).f(k.easeOut).block;
  };
  return senderOf(r).list(records(keys, key)).i(counter).block;
}

Block sendRandomGoalBlock(const Receivers& r, const std::vector<RandomValueGoal>& goals, int32_t mode,
                          int32_t counter) {
  return senderOf(r).list(records(goals, randomValueGoalRecord)).i(mode).i(counter).block;
}

Block sendEqualSpaceBlock(const Receivers& r, float first, float last) { return senderOf(r).f(first).f(last).block; }

// ---- Material colour ----

Block colorNormalBlock(Colour c, uint32_t target, int32_t blend) {
  Words w;
  return colourOf(w, c).u(target).i(blend).block;
}

// Peak and trough alternate per channel, so red takes words 1 and 2 and alpha 7 and 8. Phase,
// counter, target and blend follow at 9 to 12. The chain is written out because colourOf() would
// put a whole colour together.
Block colorSinBlock(float period, Colour peak, Colour trough, float phase, int32_t counter, uint32_t target,
                    int32_t blend) {
  return Words()
      .f(period)
      .f(peak.r)
      .f(trough.r)
      .f(peak.g)
      .f(trough.g)
      .f(peak.b)
      .f(trough.b)
      .f(peak.a)
      .f(trough.a)
      .f(phase)
      .i(counter)
      .u(target)
      .i(blend)
      .block;
}

Block colorRandomNormalBlock(const ColourRange& c, int32_t mode, uint32_t target, int32_t blend) {
  return Words().r(c.r).r(c.g).r(c.b).r(c.a).i(mode).u(target).i(blend).block;
}

// The same interleaving as colorSinBlock with two words per number: 20 words of ranges, then mode
// at 20 and counter, target and blend at 21 to 23.
Block colorRandomSinBlock(Range period, const ColourRange& peak, const ColourRange& trough, Range phase, int32_t mode,
                          int32_t counter, uint32_t target, int32_t blend) {
  return Words()
      .r(period)
      .r(peak.r)
      .r(trough.r)
      .r(peak.g)
      .r(trough.g)
      .r(peak.b)
      .r(trough.b)
      .r(peak.a)
      .r(trough.a)
      .r(phase)
      .i(mode)
      .i(counter)
      .u(target)
      .i(blend)
      .block;
}

Block colorGoalBlock(const std::vector<std::vector<ValueGoal>>& channels, int32_t counter, uint32_t target,
                     int32_t blend) {
  Words w;
  // Four lists are linked whatever the caller passes, which keeps the counter at word 4. With two
  // channels given, words 2 and 3 name empty lists; a fifth channel or later is ignored.
  for (size_t c = 0; c < 4; ++c) w.list(c < channels.size() ? records(channels[c], valueGoalRecord) : std::vector<Block>{});
  return w.i(counter).u(target).i(blend).block;
}

Block colorRandomGoalBlock(const std::vector<std::vector<RandomValueGoal>>& channels, int32_t mode, int32_t counter,
                           uint32_t target, int32_t blend) {
  Words w;
  // As in colorGoalBlock, the fixed four passes hold the later fields in place: mode at word 4,
  // counter at 5, target at 6 and blend at 7.
  for (size_t c = 0; c < 4; ++c) {
    w.list(c < channels.size() ? records(channels[c], randomValueGoalRecord) : std::vector<Block>{});
  }
  return w.i(mode).i(counter).u(target).i(blend).block;
}

// Target and blend come before the list here, while the other colour blocks end with them.
Block colorByCameraDistanceBlock(uint32_t target, int32_t blend, const std::vector<DistanceKey>& keys) {
  auto key = [](const DistanceKey& k) {
    Words w;
    w.f(k.distance);
    return colourOf(w, k.colour).block;
  };
  return Words().u(target).i(blend).list(records(keys, key)).block;
}

// ---- Motion set ----

Block motionSetBlock(const MotionSet& m) {
  // Eleven words per entry, in the order the struct declares them.
  auto entry = [](const MotionEntry& e) {
    return Words()
        .i(e.index)
        .f(e.speed)
        .f(e.startFrame)
        .f(e.endFrame)
        .i(e.loops)
        .i(e.kindParam)
        .i(e.syncCounter)
        .u(e.countPassedLoops)
        .f(e.loopHold)
        .f(e.endHold)
        .u(e.loopFromFirst)
        .block;
  };
  // The entry list sits in the middle, at word 5, so the three notify fields after it are at words
  // 6 to 8.
  return Words()
      .i(m.order)
      .i(m.repeats)
      .i(m.source)
      .u(m.link)
      .f(m.linkDuration)
      .list(records(m.entries, entry))
      .u(m.notify)
      .i(m.notifyA)
      .i(m.notifyB)
      .block;
}

// ---- Texture animation ----

namespace {

// Here `words` picks the record length through two thresholds: 2 writes duration and texture, 3
// adds the surface, 6 adds columns, rows and cell. The callers pass only these three values; 4 or
// 5 would also give six words. Fields that are left out are dropped without notice.
std::vector<Block> textureEntries(const std::vector<TextureEntry>& entries, uint32_t words) {
  return records(entries, [words](const TextureEntry& e) {
    Words w;
    w.f(e.duration).i(e.texture);
    if (words > 2) w.i(e.surface);
    if (words > 3) w.i(e.columns).i(e.rows).i(e.cell);
    return w.block;
  });
}

}  // namespace

// Two-word records, and no start field after the loop word, unlike the two list builders that
// follow.
Block textureListBlock(const std::vector<TextureEntry>& entries, uint32_t loop) {
  return Words().list(textureEntries(entries, 2)).u(loop).block;
}

Block textureSurfaceBlock(const std::vector<TextureEntry>& entries, uint32_t loop, int32_t start) {
  return Words().list(textureEntries(entries, 3)).u(loop).i(start).block;
}

Block texturePatternBlock(const std::vector<TextureEntry>& entries, uint32_t loop, int32_t start) {
  return Words().list(textureEntries(entries, 6)).u(loop).i(start).block;
}

// Holds a first and last pair instead of a list, so it is seven plain words without links.
Block textureSurfaceEasyBlock(float framesPer, int32_t firstTexture, int32_t firstSurface, int32_t lastTexture,
                              int32_t lastSurface, uint32_t loop, int32_t start) {
  return Words().f(framesPer).i(firstTexture).i(firstSurface).i(lastTexture).i(lastSurface).u(loop).i(start).block;
}

// The sheet's columns and rows come before texture and surface here, while a pattern entry from
// textureEntries() has them after.
Block texturePatternEasyBlock(const Sheet& s) {
  return Words()
      .f(s.framesPer)
      .i(s.columns)
      .i(s.rows)
      .i(s.texture)
      .i(s.surface)
      .i(s.firstCell)
      .i(s.lastCell)
      .u(s.loop)
      .i(s.direction)
      .i(s.start)
      .block;
}

// ---- UV ----

Block uvScrollByCameraBlock(Vec3 direction, int32_t layer, const std::vector<UvSegment>& u,
                            const std::vector<UvSegment>& v) {
  // Three words per segment. The u list is linked at word 4 and the v list at word 5; an empty
  // list still takes its word, so v does not move.
  auto segment = [](const UvSegment& s) { return Words().f(s.from).f(s.to).f(s.rate).block; };
  return Words().v3(direction).i(layer).list(records(u, segment)).list(records(v, segment)).block;
}

Block uvScrollNormalBlock(float u, float v, int32_t layer, int32_t counter) {
  return Words().f(u).f(v).i(layer).i(counter).block;
}

// Each range is written lo then hi, giving u at words 1 and 2 and v at 3 and 4. This layout has no
// layer field.
Block uvScrollSinBlock(float period, Range u, Range v, float phase, int32_t counter) {
  return Words().f(period).r(u).r(v).f(phase).i(counter).block;
}

Block uvSetBlock(int32_t layer, uint32_t corner) { return Words().i(layer).u(corner).block; }

// ---- Camera, detach, screen perspective ----

Block turnCameraBlock(uint32_t type, float distance, uint32_t axis) { return Words().u(type).f(distance).u(axis).block; }
Block cameraBlock(uint32_t relative) { return Words().u(relative).block; }
Block detachCoordinateBlock(float time, int32_t counter) { return Words().f(time).i(counter).block; }
// An empty block, with neither words nor links.
Block screenPerspectiveBlock() { return Block{}; }

// ---- Notices ----

Block noticeByFrameBlock(int32_t repeat, const std::vector<TimedNotice>& notices) {
  // Four words per notice, the counter last. noticeByMotionBlock uses the same struct but writes
  // only the first three, so a counter set there is ignored.
  auto notice = [](const TimedNotice& n) { return Words().f(n.time).f(n.a).f(n.b).i(n.counter).block; };
  return Words().i(repeat).list(records(notices, notice)).block;
}

Block noticeByMotionBlock(const std::vector<TimedNotice>& notices) {
  auto notice = [](const TimedNotice& n) { return Words().f(n.time).f(n.a).f(n.b).block; };
  return Words().list(records(notices, notice)).block;
}

Block noticeNodeByMotionBlock(const std::vector<NodeNotice>& notices) {
  // Eleven words: frame, node, then three vectors starting at bytes 8, 20 and 32.
  auto notice = [](const NodeNotice& n) {
    return Words().f(n.frame).i(n.node).v3(n.translation).v3(n.rotation).v3(n.scale).block;
  };
  return Words().list(records(notices, notice)).block;
}

// Pairs a block with its module id. Nothing checks that the layout fits the id, so the caller must
// choose a matching builder. The block is taken by value and moved into the record.
Mom moduleOf(uint32_t id, Block block, float start, float end, uint32_t flags, int32_t controlId) {
  Mom m;
  m.momId = id;
  m.momFlags = flags;
  m.controlId = controlId;
  m.startTime = start;
  m.endTime = end;
  m.param = std::move(block);
  return m;
}

// Shortens only the block's own words; the linked blocks that remain keep their full length. For
// example, sendGoalBlock gives three words with links at 0 and 1: cutting two keeps one word and
// the receiver link, and drops the goal link.
Block truncated(Block block, uint32_t words) {
  // The comparison comes first because the subtraction is unsigned: cutting 5 from 3 words would
  // wrap to a huge size instead of giving 0.
  const size_t keep = block.words.size() > words ? block.words.size() - words : 0;
  block.words.resize(keep);
  Block out;
  out.words = std::move(block.words);
  for (size_t k = 0; k < block.linkWords.size() && k < block.blocks.size(); ++k) {
    // A link is carried over only if its offset word survived the cut, since link() on a word past
    // the end would bring back part of what was removed. The index is unchanged because words are
    // cut from the end only.
    if (block.linkWords[k] < keep) out.link(block.linkWords[k], std::move(block.blocks[k]));
  }
  return out;
}

}  // namespace velkwriter
