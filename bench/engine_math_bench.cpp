// Matrix products and point transforms per second, with the inverses and the random source
// for scale. Each loop works over a small ring of matrices so that the compiler cannot fold
// the work away and the data stays in the first-level cache.
#include <benchmark/benchmark.h>

#include "engine/math/zirn_math.h"
#include "engine/math/zirn_random_core.h"

using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;
using _sSerial::_sVector3d;
using _sSerial::_sVector4d;

namespace {

// Times one math call per loop pass, and one item is counted per pass, so the items rate reads
// directly as calls per second. Every benchmark but the random one takes its operands from a
// single shared ring, filled once from a fixed seed before any timed loop starts. The size must
// stay a power of two because the index wraps with a mask: 63 + 1 = 64, and 64 & 63 = 0. At 16, 12
// and 3 floats per slot the ring takes about 8 KB.
constexpr int kRing = 64;

struct Ring {
  _sMatrix44 m44[kRing];
  _sMatrix34 m34[kRing];
  _sVector3d points[kRing];

  Ring() {
    // The fixed seed gives each run the same operands, so two runs differ in timing and not in
    // data.
    _sRandom::initRandMT(12345u);
    for (int i = 0; i < kRing; ++i) {
      for (auto& row : m44[i].m) {
        // Stretches the random value and centres it on zero, so 0.25 becomes -0.5 and both signs
        // occur in the matrices. The points below keep the raw values.
        for (float& v : row) v = _sRandom::getRandMT_F32() * 2.0f - 1.0f;
      }
      for (auto& row : m34[i].m) {
        for (float& v : row) v = _sRandom::getRandMT_F32() * 2.0f - 1.0f;
      }
      points[i] = _sVector3d{_sRandom::getRandMT_F32(), _sRandom::getRandMT_F32(), _sRandom::getRandMT_F32()};
    }
  }
};

const Ring& ring() {
  // Built on the first call. The benchmarks call ring() ahead of their timed loop, so the filling
  // is never measured.
  static const Ring r;
  return r;
}

void BM_Matrix44Product(benchmark::State& state) {
  const Ring& r = ring();
  _sMatrix44 out;
  int i = 0;
  for (auto _ : state) {
    out.setMul(r.m44[i], r.m44[(i + 1) & (kRing - 1)]);
    benchmark::DoNotOptimize(out);
    i = (i + 1) & (kRing - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Matrix44Product);

// A chain written over its left operand, as a transform stack does.
void BM_Matrix44ProductInPlace(benchmark::State& state) {
  const Ring& r = ring();
  _sMatrix44 acc = _sMatrix44::unit;
  int i = 0;
  for (auto _ : state) {
    // The destination is also the left operand, so setMul has to read the old values before it
    // overwrites them.
    acc.setMul(acc, r.m44[i]);
    // Restarts the chain at i = 0, 8, 16 and so on. With entries within -1 to 1 a 4x4 product
    // grows at most fourfold per step, so the eight products between restarts stay within 65,536;
    // an endless chain could run to infinity.
    if ((i & 7) == 0) acc = r.m44[i];  // keep the values bounded
    benchmark::DoNotOptimize(acc);
    i = (i + 1) & (kRing - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Matrix44ProductInPlace);

void BM_Matrix34Product(benchmark::State& state) {
  const Ring& r = ring();
  _sMatrix34 out;
  int i = 0;
  for (auto _ : state) {
    out.setMul(r.m34[i], r.m34[(i + 1) & (kRing - 1)]);
    benchmark::DoNotOptimize(out);
    i = (i + 1) & (kRing - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Matrix34Product);

void BM_Matrix44TimesMatrix34(benchmark::State& state) {
  const Ring& r = ring();
  _sMatrix44 out;
  int i = 0;
  for (auto _ : state) {
    out.setMul(r.m44[i], r.m34[i]);
    benchmark::DoNotOptimize(out);
    i = (i + 1) & (kRing - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Matrix44TimesMatrix34);

void BM_Matrix44TransformPoint(benchmark::State& state) {
  const Ring& r = ring();
  // The matrix stays fixed and only the point changes, as when one transform is applied to a whole
  // mesh.
  const _sMatrix44& m = r.m44[0];
  int i = 0;
  for (auto _ : state) {
    _sVector4d p = m.transformPoint(r.points[i]);
    benchmark::DoNotOptimize(p);
    i = (i + 1) & (kRing - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Matrix44TransformPoint);

void BM_Matrix34TransformPoint(benchmark::State& state) {
  const Ring& r = ring();
  const _sMatrix34& m = r.m34[0];
  int i = 0;
  for (auto _ : state) {
    _sVector3d p = m.transformPoint(r.points[i]);
    benchmark::DoNotOptimize(p);
    i = (i + 1) & (kRing - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Matrix34TransformPoint);

void BM_Matrix44Inverse(benchmark::State& state) {
  const Ring& r = ring();
  _sMatrix44 out;
  int i = 0;
  for (auto _ : state) {
    // The returned value is consumed as well as the matrix, so neither part of the work can be
    // dropped.
    benchmark::DoNotOptimize(r.m44[i].getInverse44(out));
    benchmark::DoNotOptimize(out);
    i = (i + 1) & (kRing - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Matrix44Inverse);

void BM_Matrix34Inverse(benchmark::State& state) {
  const Ring& r = ring();
  int i = 0;
  for (auto _ : state) {
    _sMatrix34 out = r.m34[i].getInverse();
    benchmark::DoNotOptimize(out);
    i = (i + 1) & (kRing - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Matrix34Inverse);

void BM_RandomWord(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(_sRandom::getRandMT_U32());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomWord);

}  // namespace
