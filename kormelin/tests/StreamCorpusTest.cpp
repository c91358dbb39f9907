// The seed corpora of the object stream fuzz targets: streams that the writer made, in both
// byte orders, from an empty database to graphs with every field kind, exports, imports and
// an older form of a class, and (for the serializer, whose image buffer type reads every
// stored form) some of them under each compressor. Every seed must read back. With
// KORMELIN_STREAM_CORPUS_DIR set, the seeds are written to <dir>/kormelin_stream_fuzzer and
// <dir>/kormelin_serializer_fuzzer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kormelin/ObjectDatabase.h"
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
