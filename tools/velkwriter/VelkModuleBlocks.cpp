// The typed module blocks: one writer per layout, the ids sharing a layout sharing it.
#include "tools/velkwriter/VelkModuleBlocks.h"

#include <utility>

namespace velkwriter {

namespace {

class Words {
public:
  Words& f(float v) {
    block.words.push_back(floatWord(v));
    return *this;
  }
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
  Words& r3(const Range3& r) { return this->r(r.x).r(r.y).r(r.z); }
  // An offset field naming a record list of the given records.
  Words& list(std::vector<Block> records) {
    const auto at = static_cast<uint32_t>(block.words.size());
    block.link(at, recordList(std::move(records)));
    return *this;
  }

  Block block;
};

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

Block randomGoalRecord(const RandomGoal& g, bool positions) {
  Words w;
  w.r3(g.value).i(g.curve).r(g.duration).r(g.exponent).i(g.ease);
  if (positions) w.i(g.positionMode).i(g.node);
  return w.i(g.keepOn).i(g.next).block;
}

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
  return w.f(s.period).f(s.first.x).f(s.second.x).f(s.first.y).f(s.second.y).f(s.first.z).f(s.second.z).f(s.phase);
}

Words& randomSine(Words& w, const RandomSine& s) {
  return w.r(s.period).r(s.first.x).r(s.second.x).r(s.first.y).r(s.second.y).r(s.first.z).r(s.second.z).r(s.phase);
}

Block bounds(Vec3 lo, Vec3 hi, int32_t mode) { return Words().v3(lo).v3(hi).i(mode).block; }

}  // namespace

// ---- Translate ----

Block translateNormalBlock(Vec3 v, int32_t type, uint32_t word) { return Words().v3(v).i(type).u(word).block; }

Block translateAddBlock(Vec3 v, int32_t counter, int32_t type, uint32_t word) {
  return Words().v3(v).i(counter).i(type).u(word).block;
}

Block translateAccelBlock(Vec3 v, int32_t counter, int32_t type, uint32_t word) {
  return translateAddBlock(v, counter, type, word);
}

Block translateRandomNormalBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t type, uint32_t word) {
  Words w{bounds(lo, hi, mode)};
  return w.i(type).u(word).block;
}

Block translateRandomAddBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter, int32_t type, uint32_t word) {
  Words w{bounds(lo, hi, mode)};
  return w.i(counter).i(type).u(word).block;
}

Block translateRandomAccelBlock(Vec3 lo, Vec3 hi, int32_t mode, int32_t counter, int32_t type, uint32_t word) {
  return translateRandomAddBlock(lo, hi, mode, counter, type, word);
}

Block translateSinBlock(const Sine& s, int32_t counter, int32_t type, uint32_t word) {
  Words w;
  return sine(w, s).i(counter).i(type).u(word).block;
}

Block translateRandomSinBlock(const RandomSine& s, int32_t mode, int32_t counter, int32_t type, uint32_t word) {
  Words w;
  return randomSine(w, s).i(mode).i(counter).i(type).u(word).block;
}

Block translateGoalBlock(const std::vector<TranslateGoal>& goals, int32_t counter) {
  return Words().list(records(goals, translateGoalRecord)).i(counter).block;
}

Block translateSplineBlock(const std::vector<SplineKey>& keys, int32_t counter, int32_t type, uint32_t word) {
  auto key = [](const SplineKey& k) {
    return Words().f(k.dt).v3(k.point).f(k.tension).f(k.continuity).f(k.bias).f(k.easeIn).f(k.easeOut).block;
  };
  return Words().list(records(keys, key)).i(counter).i(type).u(word).block;
}

Block translateAddGoalBlock(const std::vector<Goal>& goals, int32_t counter) {
  return Words().list(goals36(goals)).i(counter).block;
}

Block translateRandomGoalBlock(const std::vector<RandomGoal>& goals, int32_t mode, int32_t counter) {
  return Words().list(randomGoals(goals, true)).i(mode).i(counter).block;
}

// ---- Rotate ----

Block rotateNormalBlock(Vec3 degrees) { return Words().v3(degrees).block; }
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

Block rotateRandomSinBlock(const RandomSine& s, int32_t mode, int32_t counter) {
  Words w;
  return randomSine(w, s).i(mode).i(counter).block;
}

Block rotateGoalBlock(const std::vector<Goal>& goals, int32_t counter) { return translateAddGoalBlock(goals, counter); }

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

Block scaleRandomGoalBlock(const std::vector<RandomGoal>& goals, int32_t mode, int32_t counter, bool uniform) {
  Words w{rotateRandomGoalBlock(goals, mode, counter)};
  return w.u(uniform ? 1 : 0).block;
}

Block scaleAddGoalBlock(const std::vector<Goal>& goals, int32_t counter) {
  return translateAddGoalBlock(goals, counter);
}

// ---- Placing ----

Block placeFanBlock(int32_t axis, int32_t startAngle, int32_t endAngle, float radius, bool turn) {
  return Words().i(axis).i(startAngle).i(endAngle).f(radius).u(turn ? 1 : 0).block;
}

Block placeLineBlock(Vec3 first, Vec3 second) { return Words().v3(first).v3(second).block; }

Block placeSelectLocationBlock(const std::vector<Location>& locations, uint32_t mode) {
  auto location = [](const Location& l) { return Words().v3(l.translation).v3(l.rotation).v3(l.scale).block; };
  return Words().list(records(locations, location)).u(mode).block;
}

Block placePolygonBlock(const std::vector<Vertex>& vertices, bool closed, uint32_t spacing, int32_t upAxis) {
  auto vertex = [](const Vertex& v) { return Words().v3(v.point).i(v.leafCount).i(v.orientation).block; };
  return Words().u(closed ? 1 : 0).u(spacing).i(upAxis).list(records(vertices, vertex)).block;
}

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

Block truncated(Block block, uint32_t words) {
  const size_t keep = block.words.size() > words ? block.words.size() - words : 0;
  block.words.resize(keep);
  Block out;
  out.words = std::move(block.words);
  for (size_t k = 0; k < block.linkWords.size() && k < block.blocks.size(); ++k) {
    if (block.linkWords[k] < keep) out.link(block.linkWords[k], std::move(block.blocks[k]));
  }
  return out;
}

}  // namespace velkwriter
