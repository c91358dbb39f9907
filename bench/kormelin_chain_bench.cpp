// Reading memory images through the read chain (StreamChain::openImage: the header told, the
// memory stream made, the adapter put over it) beside the chain built by hand for the known
// form, on one stream of 20,000 small objects, plain and under LZW. The chain should cost
// nothing that shows: its work is one header test and the two allocations both forms make.
#include <benchmark/benchmark.h>

#include <vector>

#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/StreamAdapterLZW.h"
#include "kormelin/StreamChain.h"
#include "kormelin/System.h"
#include "kormelin/tests/StreamSchema.h"

namespace {

using kormelin::ChunkProcessorBinary;
using kormelin::ObjectDatabase;
using StreamTest::cNode;

constexpr int kObjects = 20000;
using Bytes = std::vector<unsigned char>;

struct Images {
  Bytes plain;
  Bytes lzw;
};

const Images& images() {
  static const Images made = [] {
    kormelin::System::initializeSystem(0, nullptr);
    cNode* root = static_cast<cNode*>(cNode::getClassObject()->_create());
    root->children.setArraySize(kObjects - 1);
    for (int i = 0; i < kObjects - 1; ++i) {
      cNode* n = static_cast<cNode*>(cNode::getClassObject()->_create());
      n->id = static_cast<kormelin::u32>(i);
      n->name.set("node");
      root->children.set(i, n);
      n->unlink();
    }
    Images out;
    {
      ObjectDatabase db;
      db.addObjectRecursive(root);
      kormelin::MemoryStream sink;
      sink.initializeWriteBuffer(0);
      ChunkProcessorBinary writer;
      writer.write(&sink, &db);
      out.plain.assign(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
    }
    root->unlink();
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    kormelin::StreamAdapter* z =
        kormelin::StreamChain::createCompressor(kormelin::StreamHeader::kFORM_LZW, &sink, false, true);
    z->write(out.plain.data(), static_cast<unsigned>(out.plain.size()));
    delete z;
    out.lzw.assign(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
    return out;
  }();
  return made;
}

// Reads one image with the stream that open makes, deleting the database untimed.
template <class OPEN>
void readWith(benchmark::State& state, const Bytes& image, OPEN open) {
  for (auto _ : state) {
    kormelin::Stream* stream = open(image);
    ChunkProcessorBinary reader;
    ObjectDatabase* db = stream != nullptr ? reader.parse(stream) : nullptr;
    if (db == nullptr || db->getNumObjects() != kObjects) state.SkipWithError("image did not read");
    state.PauseTiming();
    delete db;
    delete stream;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
  state.SetItemsProcessed(state.iterations() * kObjects);
}

kormelin::Stream* throughChain(const Bytes& image) {
  return kormelin::StreamChain::openImage(image.data(), static_cast<uint32_t>(image.size()),
                                          kormelin::StreamChain::kANY_FORM);
}

kormelin::Stream* memoryByHand(const Bytes& image) {
  auto* memory = new kormelin::MemoryStream;
  memory->initializeReadBuffer(image.data(), static_cast<unsigned>(image.size()));
  return memory;
}

kormelin::Stream* lzwByHand(const Bytes& image) {
  auto* lzw = new kormelin::StreamAdapterLZW;
  lzw->initialize(kormelin::Stream::kSTREAM_MODE_NONE);
  lzw->attach(memoryByHand(image), true);
  lzw->initializeRead();
  return lzw;
}

void BM_PlainImageThroughChain(benchmark::State& state) { readWith(state, images().plain, throughChain); }
BENCHMARK(BM_PlainImageThroughChain)->Unit(benchmark::kMillisecond);

void BM_PlainImageByHand(benchmark::State& state) { readWith(state, images().plain, memoryByHand); }
BENCHMARK(BM_PlainImageByHand)->Unit(benchmark::kMillisecond);

void BM_LzwImageThroughChain(benchmark::State& state) { readWith(state, images().lzw, throughChain); }
BENCHMARK(BM_LzwImageThroughChain)->Unit(benchmark::kMillisecond);

void BM_LzwImageByHand(benchmark::State& state) { readWith(state, images().lzw, lzwByHand); }
BENCHMARK(BM_LzwImageByHand)->Unit(benchmark::kMillisecond);

}  // namespace
