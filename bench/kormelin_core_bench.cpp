// Life cycle of 100,000 small framework objects (a registered class with four value fields)
// against new and delete of a plain struct of the same size: creation through the class
// object (layers cultivated, class stamped, postCreate), clones (every field copied,
// userCopy), and release through the last unlink (preDestroy, layers uncultivated).
#include <benchmark/benchmark.h>

#include <vector>

#include "kormelin/Reflection.h"
#include "kormelin/System.h"

namespace BenchSchema {

class LibBench : public kormelin::SchemaLibrary<LibBench> {
public:
  const char* getLibraryName() const override { return "Bench"; }
  int getVersion() const override { return 1; }
  bool testVersion(int version) const override { return version == 1; }
};

class cParticle : public kormelin::Object {
  KORMELIN_CLASS(cParticle, kormelin::Object)

public:
  float x = 0;
  float y = 0;
  float z = 0;
  kormelin::u32 flags = 0;
  KORMELIN_FIELDS((VALUE, x, "f32", 0), (VALUE, y, "f32", 0), (VALUE, z, "f32", 0, 1.0f),
                  (VALUE, flags, "u32", 0, 7u))
};

}  // namespace BenchSchema

KORMELIN_DEFINE_CLASS(BenchSchema, cParticle, BenchSchema::LibBench)

namespace {

using BenchSchema::cParticle;

// The same members and size, without a class.
struct Plain {
  float x = 0;
  float y = 0;
  float z = 1.0f;
  kormelin::u32 flags = 7;
  unsigned char header[sizeof(cParticle) - 4 * sizeof(float)];
};
static_assert(sizeof(Plain) == sizeof(cParticle), "the plain struct must be as large as the object");

constexpr int kCount = 100000;

// The framework runs for the whole program: the benchmarks measure objects, not the start.
struct Running {
  Running() { kormelin::System::initializeSystem(0, nullptr); }
  ~Running() { kormelin::System::terminateSystem(); }
};

void startFramework() { static Running running; }

void BM_CreateDestroy_Framework(benchmark::State& state) {
  startFramework();
  const kormelin::ClassObject* c = cParticle::getClassObject();
  std::vector<kormelin::Object*> objects(kCount);
  for (auto _ : state) {
    for (auto& o : objects) o = c->_create();
    benchmark::DoNotOptimize(objects.data());
    for (auto* o : objects) o->unlink();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_CreateDestroy_Plain(benchmark::State& state) {
  std::vector<Plain*> objects(kCount);
  for (auto _ : state) {
    for (auto& o : objects) o = new Plain;
    benchmark::DoNotOptimize(objects.data());
    benchmark::ClobberMemory();
    for (auto* o : objects) delete o;
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_CloneDestroy_Framework(benchmark::State& state) {
  startFramework();
  auto* source = static_cast<cParticle*>(cParticle::getClassObject()->_create());
  source->x = 3.0f;
  std::vector<kormelin::Object*> objects(kCount);
  for (auto _ : state) {
    for (auto& o : objects) o = kormelin::ClassObject::clone(source, false);
    benchmark::DoNotOptimize(objects.data());
    for (auto* o : objects) o->unlink();
  }
  source->unlink();
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_CloneDestroy_Plain(benchmark::State& state) {
  Plain source;
  source.x = 3.0f;
  benchmark::DoNotOptimize(&source);
  std::vector<Plain*> objects(kCount);
  for (auto _ : state) {
    for (auto& o : objects) o = new Plain(source);
    benchmark::DoNotOptimize(objects.data());
    benchmark::ClobberMemory();
    for (auto* o : objects) delete o;
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_CreateDestroy_Framework)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateDestroy_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneDestroy_Framework)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneDestroy_Plain)->Unit(benchmark::kMillisecond);

}  // namespace
