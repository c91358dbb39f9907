// The seed corpora of the object stream fuzz targets: streams that the writer made, in both
// byte orders, from an empty database to graphs with every field kind, exports, imports and
// an older form of a class, and (for the serializer, whose image buffer type reads every
// stored form) some of them under each compressor. Every seed must read back. With
// KORMELIN_STREAM_CORPUS_DIR set, the seeds are written to <dir>/kormelin_stream_fuzzer and
// <dir>/kormelin_serializer_fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include "kormelin/ClassObject.h"
#include "kormelin/FieldObject.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/ObjectField.h"
#include "kormelin/tests/CompressionSupport.h"
#include "kormelin/tests/FileSupport.h"
#include "kormelin/tests/StreamSchema.h"
#include "kormelin/tests/StreamSupport.h"

namespace {

using kormelin::ChunkProcessorBinary;
using kormelin::Object;
using kormelin::ObjectDatabase;
using kormelin_test::Bytes;
using kormelin_test::make;
using StreamTest::cNode;

struct Seed {
  std::string name;
  Bytes bytes;
  bool complete;  // the root comes out without reference databases
};

std::vector<Seed> makeSeeds() {
  std::vector<Seed> seeds;
  const uint32_t orders[] = {ChunkProcessorBinary::kBYTE_ORDER_LITTLE, ChunkProcessorBinary::kBYTE_ORDER_BIG};
  for (uint32_t order : orders) {
    const std::string suffix = order == ChunkProcessorBinary::kBYTE_ORDER_BIG ? "-be" : "-le";
    {
      ObjectDatabase empty;
      seeds.push_back({"empty" + suffix, kormelin_test::writeDatabase(empty, order), false});
    }
    {
      // Every value kind, with meta texts and a name.
      StreamTest::cValues* v = make<StreamTest::cValues>();
      v->b = true;
      v->f = 2.5f;
      v->u16v = 0x1234;
      v->s32v = -5;
      v->str.set("text");
      const unsigned char blob[] = {1, 2, 3};
      v->img.assign(blob, 3);
      v->as16.setArraySize(2);
      v->as16[1] = -9;
      v->astr.setArraySize(2);
      v->astr[0].set("a");
      v->aimg.setArraySize(1);
      ObjectDatabase db;
      db.setName("values");
      db.setMetaInfo("author", "seed");
      db.setMetaInfo("rootclass", "StreamTest::cValues");
      db.addObjectRecursive(v);
      seeds.push_back({"values" + suffix, kormelin_test::writeDatabase(db, order), true});
      v->unlink();
    }
    {
      // A graph: shared children, a forward reference, a weak back reference, a derived
      // class, a picky object and an export.
      cNode* root = make<cNode>();
      root->id = 1;
      StreamTest::cLeaf* leaf = make<StreamTest::cLeaf>();
      leaf->weight = 3.0f;
      leaf->pPeer = root;
      cNode* mid = make<cNode>();
      mid->name.set("mid");
      mid->pAny = make<StreamTest::cPicky>();
      root->pNext = mid;
      root->children.setArraySize(3);
      root->children.set(0, leaf);
      root->children.set(2, leaf);
      leaf->unlink();
      ObjectDatabase db;
      db.setName("graph");
      db.addObjectRecursive(root);
      db.setExportSymbol(mid, "mid");
      seeds.push_back({"graph" + suffix, kormelin_test::writeDatabase(db, order), true});
      db.clear();
      root->unlink();
    }
    {
      // A scene that imports from the database "stage" by name and by bare symbol.
      cNode* scene = make<cNode>();
      cNode* mesh = make<cNode>();
      StreamTest::cOther* other = make<StreamTest::cOther>();
      scene->pNext = mesh;
      mesh->link();
      scene->pAny = other;
      other->link();
      ObjectDatabase db;
      db.setName("scene");
      db.setImportSymbol(mesh, "mesh", "stage");
      db.setImportSymbol(other, "other", nullptr);
      db.setMetaInfo("depend", db.generateDependMetaString().getText());
      db.addObjectRecursive(scene);
      seeds.push_back({"imports" + suffix, kormelin_test::writeDatabase(db, order), false});
      db.clear();
      scene->unlink();
      mesh->unlink();
      other->unlink();
    }
    {
      // An older form of a class.
      StreamTest::cEvoOld* old = make<StreamTest::cEvoOld>();
      old->title.set("old");
      old->gone.setArraySize(2);
      seeds.push_back({"evolved" + suffix,
                       kormelin_test::patched(kormelin_test::writeTree(old, order), "cEvoOld", "cEvoNew"), true});
      old->unlink();
    }
  }
  return seeds;
}

class StreamCorpus : public kormelin_test::StreamFramework {};

// A stream over bytes in memory that tells its size but cannot lend its bytes in place: the
// reader's window then reads value by value through the stream calls, where over a memory
// stream it lends the bytes to the value reader.
class UnlentStream : public kormelin::Stream {
public:
  explicit UnlentStream(const Bytes& bytes) : _bytes(bytes) {
    _mode = kSTREAM_MODE_READ;
    _state = kSTREAM_STATE_OK;
  }
  bool isTerminated() const override { return _at >= _bytes.size(); }
  uint64_t _getBytesLeft() const override { return _bytes.size() - _at; }
  unsigned _read(unsigned char* data, unsigned len) override {
    const size_t n = std::min<size_t>(len, _bytes.size() - _at);
    std::copy(_bytes.begin() + static_cast<std::ptrdiff_t>(_at), _bytes.begin() + static_cast<std::ptrdiff_t>(_at + n),
              data);
    _at += n;
    return static_cast<unsigned>(n);
  }
  unsigned _write(const unsigned char*, unsigned) override { return 0; }
  void _flush() override {}
  size_t _at = 0;

private:
  const Bytes& _bytes;
};

// What one read of a stream gives: whether it read, the stream written again from what it
// read, where it left the source, and what it reported.
struct ReadResult {
  bool read = false;
  Bytes rewritten;
  size_t position = 0;
  std::string diagnoses;
};

// Drops every reference among the database's objects: a damaged stream may read into
// strong cycles, which the database's own release cannot free.
void dropReferences(ObjectDatabase& db) {
  for (int32_t i = 0; i < db.getNumObjects(); ++i) {
    Object* object = db.getObject(i);
    for (const kormelin::ClassObject* c = object->_pRTTI; c != nullptr; c = c->_pSuperClass) {
      for (const kormelin::FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField) {
        if (const auto* of = kormelin::ObjectFieldAbstract::dynamicCast(f)) {
          of->set(object, nullptr);
        } else if (const auto* af = kormelin::ObjectArrayFieldAbstract::dynamicCast(f)) {
          af->setArraySize(object, 0);
        }
      }
    }
  }
}

ReadResult readThrough(kormelin::Stream& source, const std::function<size_t()>& position) {
  kormelin_test::DiagnosisLog::entries.clear();
  ChunkProcessorBinary reader;
  kormelin_test::DatabasePtr db(reader.parse(&source));
  ReadResult r;
  r.position = position();
  r.read = db != nullptr;
  if (db != nullptr) r.rewritten = kormelin_test::writeDatabase(*db);
  r.diagnoses = kormelin_test::DiagnosisLog::all();
  if (db != nullptr) dropReferences(*db);
  return r;
}

TEST_F(StreamCorpus, LentReadsMatchReadsThroughTheStream) {
  // Every seed, whole and cut at the header's end, inside the tables and in the last
  // record, and with a byte flipped: read from memory (lent to the value reader) and through
  // a stream that cannot lend, with and without the CRC check (which reads the body into
  // memory of its own), they read alike and leave the source at the same place.
  std::vector<std::pair<std::string, Bytes>> inputs;
  for (const Seed& seed : makeSeeds()) {
    inputs.push_back({seed.name, seed.bytes});
    for (size_t cut : {size_t(15), size_t(16), size_t(17), seed.bytes.size() / 2, seed.bytes.size() - 33,
                       seed.bytes.size() - 1}) {
      if (cut < seed.bytes.size()) inputs.push_back({seed.name + " cut " + std::to_string(cut), Bytes(seed.bytes.begin(), seed.bytes.begin() + static_cast<std::ptrdiff_t>(cut))});
    }
    Bytes flipped = seed.bytes;
    if (flipped.size() > 40) {
      flipped[flipped.size() - 40] ^= 0x41;
      inputs.push_back({seed.name + " flipped", flipped});
    }
  }
  // Two streams back to back: the first read must stop at the end of its own bytes.
  Bytes twice = makeSeeds()[0].bytes;
  const Bytes second = makeSeeds()[1].bytes;
  twice.insert(twice.end(), second.begin(), second.end());
  inputs.push_back({"two streams", twice});
  for (bool crc : {false, true}) {
    ChunkProcessorBinary::_verifyCRC = crc;
    for (const auto& [name, bytes] : inputs) {
      SCOPED_TRACE(name + (crc ? " with CRC check" : ""));
      kormelin::MemoryStream memory;
      memory.initializeReadBuffer(bytes.data(), static_cast<unsigned>(bytes.size()));
      const ReadResult lent = readThrough(memory, [&memory] { return size_t(memory.getReadPosition()); });
      UnlentStream plain(bytes);
      const ReadResult unlent = readThrough(plain, [&plain] { return plain._at; });
      EXPECT_EQ(lent.read, unlent.read);
      EXPECT_EQ(lent.rewritten, unlent.rewritten);
      EXPECT_EQ(lent.position, unlent.position);
      EXPECT_EQ(lent.diagnoses, unlent.diagnoses);
    }
  }
  ChunkProcessorBinary::_verifyCRC = false;
}

TEST_F(StreamCorpus, RecordsReadInPlaceMatchReadsThroughTheStreamAtEveryByte) {
  // A record whose bytes lie in memory is read from them field by field, its common values
  // straight from the loan; through a stream that cannot lend, the window moves for every
  // value. Every byte of four seeds (every value kind, a graph with forward references, an
  // older form of a class with fields that are gone, imports), one more and one less (record
  // and value lengths, counts and references each past and short of their bounds by one),
  // reads alike both ways and leaves the source at the same place.
  for (const Seed& seed : makeSeeds()) {
    if (seed.name != "graph-le" && seed.name != "values-be" && seed.name != "evolved-le" && seed.name != "imports-be") {
      continue;
    }
    for (size_t at = ChunkProcessorBinary::kHeaderSize; at < seed.bytes.size(); ++at) {
      for (int step : {1, -1}) {
        Bytes bytes = seed.bytes;
        bytes[at] = static_cast<unsigned char>(bytes[at] + step);
        SCOPED_TRACE(seed.name + " byte " + std::to_string(at) + (step > 0 ? " +1" : " -1"));
        kormelin::MemoryStream memory;
        memory.initializeReadBuffer(bytes.data(), static_cast<unsigned>(bytes.size()));
        const ReadResult lent = readThrough(memory, [&memory] { return size_t(memory.getReadPosition()); });
        UnlentStream plain(bytes);
        const ReadResult unlent = readThrough(plain, [&plain] { return plain._at; });
        ASSERT_EQ(lent.read, unlent.read);
        ASSERT_EQ(lent.rewritten, unlent.rewritten);
        ASSERT_EQ(lent.position, unlent.position);
        ASSERT_EQ(lent.diagnoses, unlent.diagnoses);
      }
    }
  }
}

// A stream of two cNode records whose reference pNext is stored in `stored` bytes, or (0)
// framed by a length word over `length` bytes: the reference's two bytes as far as they go,
// then filler. The first record refers forward to the second, the second back to the first;
// the children after pNext show where the read of pNext left the record.
Bytes nodesWithStoredReference(bool big, int stored, uint32_t length) {
  kormelin_test::StreamBuilder b(big);
  b.u8(0).name("db").name(nullptr);
  b.name("kormelin::Object").u8(1).s16(0).name(nullptr);
  b.name("StreamTest::cNode").u8(1).s16(1);
  b.name("id").u8(1).s16(4).name("pNext").u8(0).s16(stored).name("children").u8(0).s16(0).name(nullptr);
  b.name(nullptr);
  b.name(nullptr).name(nullptr);
  b.s16(2);
  const auto record = [&](uint32_t id, int reference, const std::vector<int>& children) {
    const uint32_t value = stored == 0 ? 4 + length : length;
    b.s16(2).u32(static_cast<uint32_t>(4 + value + 4 + 4 + 2 * children.size())).u32(id);
    if (stored == 0) b.u32(length);
    const auto bits = static_cast<uint16_t>(reference);
    const unsigned char pair[2] = {static_cast<unsigned char>(big ? bits >> 8 : bits & 0xFF),
                                   static_cast<unsigned char>(big ? bits & 0xFF : bits >> 8)};
    for (uint32_t k = 0; k < length; ++k) b.u8(k < 2 ? pair[k] : 0xEE);
    b.u32(static_cast<uint32_t>(4 + 2 * children.size())).s32(static_cast<int32_t>(children.size()));
    for (int c : children) b.s16(c);
  };
  record(1, 10002, {10002, 10001});
  record(2, 10001, {});
  return b.finish();
}

TEST_F(StreamCorpus, ReferencesOfAnotherStoredSizeReadInPlaceAsThroughTheStream) {
  // Without the strict size check a reference may be stored in other than its own two bytes,
  // or framed by a length word: it is held to its stored bytes (refused where they are too
  // few, the rest passed over where they are more), so that the fields after it are read
  // from where they lie, the same from a loan of the record as through the stream.
  struct Case {
    int stored;       // the class table's stored size; 0: a length word frames the value
    uint32_t length;  // the value's bytes
  };
  const Case cases[] = {{1, 1}, {3, 3}, {4, 4}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
  ChunkProcessorBinary::_strictFieldSize = false;
  for (const Case& c : cases) {
    for (bool big : {false, true}) {
      SCOPED_TRACE("stored " + std::to_string(c.stored) + " length " + std::to_string(c.length) +
                   (big ? " big-endian" : " little-endian"));
      const Bytes bytes = nodesWithStoredReference(big, c.stored, c.length);
      kormelin::MemoryStream memory;
      memory.initializeReadBuffer(bytes.data(), static_cast<unsigned>(bytes.size()));
      const ReadResult lent = readThrough(memory, [&memory] { return size_t(memory.getReadPosition()); });
      UnlentStream plain(bytes);
      const ReadResult unlent = readThrough(plain, [&plain] { return plain._at; });
      EXPECT_EQ(lent.read, c.length >= 2) << lent.diagnoses;
      EXPECT_EQ(lent.read, unlent.read);
      EXPECT_EQ(lent.rewritten, unlent.rewritten);
      EXPECT_EQ(lent.position, unlent.position);
      EXPECT_EQ(lent.diagnoses, unlent.diagnoses);
    }
  }
}

TEST_F(StreamCorpus, SeedsReadBack) {
  const std::vector<Seed> seeds = makeSeeds();
  // The reference database of the serializer fuzz target.
  ObjectDatabase stage;
  stage.setName("stage");
  cNode* mesh = make<cNode>();
  StreamTest::cOther* other = make<StreamTest::cOther>();
  stage.addObjectOne(mesh);
  stage.addObjectOne(other);
  stage.setExportSymbol(mesh, "mesh");
  stage.setExportSymbol(other, "other");

  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.name);
    EXPECT_LT(seed.bytes.size(), 4096u);
    kormelin::Serializer plain;
    Object* root = plain.deserializeFromMemory(seed.bytes.data(), static_cast<unsigned>(seed.bytes.size()),
                                               kormelin::Serializer::kBUFFER_TYPE_AUTO);
    EXPECT_EQ(root != nullptr, seed.complete) << kormelin_test::DiagnosisLog::all();
    ASSERT_NE(plain.getDatabase(), nullptr);
    if (root != nullptr) root->unlink();
    kormelin::Serializer resolving;
    resolving.appendReferenceDatabase(&stage);
    root = resolving.deserializeFromMemory(seed.bytes.data(), static_cast<unsigned>(seed.bytes.size()),
                                           kormelin::Serializer::kBUFFER_TYPE_AUTO);
    if (seed.name.rfind("empty", 0) != 0) {
      EXPECT_NE(root, nullptr);
    }
    if (root != nullptr) root->unlink();
  }
  // The compressed seeds read as their plain streams do, through the image type.
  std::vector<Seed> compressed;
  for (const Seed& seed : seeds) {
    if (seed.name != "graph-le" && seed.name != "values-be") continue;
    compressed.push_back(
        {seed.name + ".lzss", kormelin_test::compress(kormelin_test::Method::kLZSS, seed.bytes), true});
    compressed.push_back({seed.name + ".lzw", kormelin_test::compress(kormelin_test::Method::kLZW, seed.bytes), true});
  }
  for (const Seed& seed : compressed) {
    SCOPED_TRACE(seed.name);
    kormelin::Serializer serializer;
    Object* root = serializer.deserializeFromMemory(seed.bytes.data(), static_cast<unsigned>(seed.bytes.size()),
                                                    kormelin::Serializer::kBUFFER_TYPE_IMAGE);
    EXPECT_NE(root, nullptr) << kormelin_test::DiagnosisLog::all();
    if (root != nullptr) root->unlink();
  }
  EXPECT_TRUE(kormelin_test::DiagnosisLog::entries.empty()) << kormelin_test::DiagnosisLog::all();

  if (const char* dir = std::getenv("KORMELIN_STREAM_CORPUS_DIR")) {
    for (const char* target : {"kormelin_stream_fuzzer", "kormelin_serializer_fuzzer"}) {
      for (const Seed& seed : seeds) {
        const std::string name = std::string(dir) + "/" + target + "/" + seed.name + ".kbo";
        kormelin_test::writeFile(name, seed.bytes);
      }
    }
    for (const Seed& seed : compressed) {
      kormelin_test::writeFile(std::string(dir) + "/kormelin_serializer_fuzzer/" + seed.name, seed.bytes);
    }
  }
  stage.clear();
  mesh->unlink();
  other->unlink();
}

}  // namespace
