// Serializer: the handler registry and its extensions, writing and reading files by name
// (plain and compressed), memory images, header-only reads, reference databases, failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kormelin/FileStream.h"
#include "kormelin/Libkormelin.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/SerializeHandler.h"
#include "kormelin/Serializer.h"
#include "kormelin/StreamAdapterLZW.h"
#include "kormelin/System.h"
#include "kormelin/tests/FileSupport.h"
#include "kormelin/tests/StreamSchema.h"
#include "kormelin/tests/StreamSupport.h"

namespace {

using kormelin::Object;
using kormelin::ObjectDatabase;
using kormelin::SerializeHandler;
using kormelin::Serializer;
using kormelin_test::Bytes;
using kormelin_test::DiagnosisLog;
using kormelin_test::make;
using kormelin_test::readFile;
using kormelin_test::writeFile;
using StreamTest::cNode;
using StreamTest::cOther;
using StreamTest::node;

// Common ground of the tests that need the running framework. GoogleTest builds a new fixture
// object for each test, so files written by one test are not seen by another.
class Serialization : public kormelin_test::StreamFramework {
protected:
  void SetUp() override {
    // The base class comes first, as the tests rely on what it starts, such as the registered
    // handlers. A fatal failure in SetUp() keeps the test body from running without its directory.
    StreamFramework::SetUp();
    ASSERT_TRUE(_temp.made());
  }
  std::string path(const char* name) const { return _temp.file(name); }

  // A small tree: root -> children [two leaves], root -> pNext the second leaf.
  static cNode* tree(unsigned base) {
    // The caller owns the returned root and has to unlink it. The ids are base for the root and
    // base + 1 and base + 2 for the leaves, which is what expectTree() looks for.
    cNode* root = node(base, "root");
    root->children.setArraySize(2);
    for (int i = 0; i < 2; ++i) {
      cNode* leaf = node(base + 1 + static_cast<unsigned>(i), "leaf");
      root->children.set(i, leaf);
      // The array holds a reference of its own, so the one from creation is given up here. Without
      // this the leaf would outlive its tree.
      leaf->unlink();
    }
    root->pNext = root->children[1];
    // Assigning the plain pointer does not count. The second leaf is now held by the array and by
    // pNext, and needs one reference for each, or releasing the root would release it once too
    // often.
    root->pNext->link();
    return root;
  }

  // Returns void because the ASSERT macros leave the function with a plain return.
  static void expectTree(const Object* o, unsigned base) {
    const cNode* root = cNode::dynamicCast(o);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->id, base);
    ASSERT_EQ(root->children.getSize(), 2);
    EXPECT_EQ(root->children[0]->id, base + 1);
    EXPECT_EQ(root->children[1]->id, base + 2);
    // Compares addresses, not ids: a leaf that is referred to twice must come back as one shared
    // object, not as two copies.
    EXPECT_EQ(root->pNext, root->children[1]);
  }

  vantortest::TempDir _temp{"objstream"};
};

// ---------------------------------------------------------------------------------------------
// Registry

TEST_F(Serialization, EachExtensionSelectsItsHandlerAndFormat) {
  struct Case {
    const char* file;
    // Compared only up to its terminator, so a head containing a zero byte cannot be given in full
    // here.
    const char* head;  // the first bytes of the file
    bool (*is)(const SerializeHandler*);
  };
  // The byte order shows in the first four bytes: little-endian files start with KORX, big-endian
  // ones with the same letters reversed. The compressed format has a head of its own in front.
  const Case cases[] = {
      {"t.kbo", "KORX",
       [](const SerializeHandler* h) { return dynamic_cast<const kormelin::SerializeHandlerBinary*>(h) != nullptr; }},
      {"t.kbl", "KORX",
       [](const SerializeHandler* h) { return dynamic_cast<const kormelin::SerializeHandlerBinaryLE*>(h) != nullptr; }},
      {"t.kbb", "XROK",
       [](const SerializeHandler* h) { return dynamic_cast<const kormelin::SerializeHandlerBinaryBE*>(h) != nullptr; }},
      {"t.kbz", "VJ\x02",
       [](const SerializeHandler* h) {
         return dynamic_cast<const kormelin::SerializeHandlerBinaryLZW*>(h) != nullptr;
       }},
      // The test library's own extension, registered when the framework started.
      {"t.kbt", "XROK", [](const SerializeHandler* h) { return h == StreamTest::LibStream::handler; }},
  };
  cNode* root = tree(10);
  // Values of several kinds ride along.
  auto* values = make<StreamTest::cValues>();
  values->str.set("through a file");
  values->s16v = -300;
  values->af.setArraySize(2);
  values->af[1] = 0.25f;
  values->astr.setArraySize(1);
  values->astr[0].set("element");
  // The reference from creation passes to the root along with the pointer, so there is neither a
  // link() nor an unlink() for it here.
  root->pAny = values;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    char extension[Serializer::kNameLimit + 1];
    Serializer::getExtension(extension, c.file);
    const SerializeHandler* handler = Serializer::getHandlerByExtension(extension);
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(c.is(handler));

    // A new serializer for each format: its database keeps what was written before, and the
    // database name would stay that of the first file.
    Serializer writer;
    ASSERT_TRUE(writer.serialize(root, path(c.file).c_str(), nullptr, nullptr)) << DiagnosisLog::all();
    const Bytes bytes = readFile(path(c.file));
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(std::strlen(c.head))), c.head);
    // The fourth byte of the compressed head is zero, which the string comparison above cannot
    // cover.
    if (std::string(c.file) == "t.kbz") {
      EXPECT_EQ(bytes[3], 0);
    }

    Serializer reader;
    Object* back = reader.deserialize(path(c.file).c_str(), nullptr);
    expectTree(back, 10);
    const auto* valuesBack =
        back != nullptr ? StreamTest::cValues::dynamicCast(cNode::dynamicCast(back)->pAny) : nullptr;
    ASSERT_NE(valuesBack, nullptr);
    EXPECT_STREQ(valuesBack->str.getText(), "through a file");
    EXPECT_EQ(valuesBack->s16v, -300);
    ASSERT_EQ(valuesBack->af.getSize(), 2);
    EXPECT_EQ(valuesBack->af[1], 0.25f);
    ASSERT_EQ(valuesBack->astr.getSize(), 1);
    EXPECT_STREQ(valuesBack->astr[0].getText(), "element");
    // No name was given for the write, so the database took the file name without its extension.
    EXPECT_STREQ(reader.getDatabase()->getName().getText(), "t");
    // deserialize() returns a reference that belongs to the caller.
    if (back != nullptr) back->unlink();
  }
  EXPECT_EQ(Serializer::getHandlerByExtension("KBO"), nullptr);  // exact comparison
  EXPECT_EQ(Serializer::getHandlerByExtension("zzz"), nullptr);
  root->unlink();
  EXPECT_TRUE(DiagnosisLog::entries.empty()) << DiagnosisLog::all();
}

// Two handlers may share an extension, and the one registered first answers. Withdrawing a handler
// empties its slot without closing the gap, so the indices of later entries stay valid and the
// count does not shrink.
TEST_F(Serialization, LaterEntryAnswersOnceTheFirstIsWithdrawn) {
  const int before = Serializer::getNumHandler();
  SerializeHandler* first = new kormelin::SerializeHandlerBinaryLE;
  SerializeHandler* second = new kormelin::SerializeHandlerBinaryBE;
  EXPECT_TRUE(Serializer::registerHandler(first, "tst"));
  EXPECT_TRUE(Serializer::registerHandler(second, "tst"));
  EXPECT_EQ(Serializer::getHandlerByExtension("tst"), first);
  Serializer::unregisterHandler(first);
  EXPECT_EQ(Serializer::getHandlerByExtension("tst"), second);
  EXPECT_EQ(Serializer::getNumHandler(), before + 2);
  EXPECT_EQ(Serializer::getHandler(before), nullptr);
  EXPECT_EQ(Serializer::getHandler(before + 1), second);
  EXPECT_STREQ(Serializer::getHandlerExtension(before + 1), "tst");
  // An index outside the list gives an empty text for the extension and null for the handler, so
  // neither call needs a range check by its caller.
  EXPECT_STREQ(Serializer::getHandlerExtension(before + 9), "");
  EXPECT_EQ(Serializer::getHandler(-1), nullptr);
  Serializer::unregisterHandler(second);
  EXPECT_EQ(Serializer::getHandlerByExtension("tst"), nullptr);
  // Once withdrawn, the handlers belong to the test again. Handlers still registered at shutdown
  // are deleted by the framework, see HandlersLeftRegisteredGoWithTheFrameworkOnce.
  delete first;
  delete second;

  SerializeHandler* wide = new kormelin::SerializeHandlerBinary;
  EXPECT_FALSE(Serializer::registerHandler(wide, "abcd"));
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "Serializer : extension <.abcd> is longer than 3 characters.\n"));
  // The refused registration adds no slot. The two from above are still counted although both are
  // empty. The refused handler also stays with the caller, who deletes it.
  EXPECT_EQ(Serializer::getNumHandler(), before + 2);
  delete wide;
}

// Counts destructor calls in a static member, since the objects themselves are gone when the test
// looks.
struct CountedHandler : kormelin::SerializeHandlerBinary {
  static inline int deleted = 0;
  ~CountedHandler() override { ++deleted; }
};

TEST_F(Serialization, HandlersLeftRegisteredGoWithTheFrameworkOnce) {
  CountedHandler::deleted = 0;
  auto* handler = new CountedHandler;
  Serializer::registerHandler(handler, "ca");
  // The same object sits in the list twice. Shutdown has to recognise this, as deleting it once
  // per entry would destroy it twice.
  Serializer::registerHandler(handler, "cb");
  kormelin::System::terminateSystem();
  EXPECT_EQ(CountedHandler::deleted, 1);
  // The static pointers are cleared along with the handlers, so none of them is left pointing at a
  // deleted object.
  EXPECT_EQ(Serializer::_pHandlerList, nullptr);
  EXPECT_EQ(kormelin::Libkormelin::_pHandlerBinary, nullptr);
  EXPECT_EQ(StreamTest::LibStream::handler, nullptr);
}

TEST_F(Serialization, FrameworkLibraryWithdrawsItsFourHandlers) {
  ASSERT_NE(Serializer::getHandlerByExtension("kbo"), nullptr);
  kormelin::Libkormelin::unregisterLibrary();
  for (const char* e : {"kbo", "kbl", "kbb", "kbz"}) EXPECT_EQ(Serializer::getHandlerByExtension(e), nullptr) << e;
  // Only the library's own handlers go; the one the test library registered keeps answering.
  EXPECT_NE(Serializer::getHandlerByExtension("kbt"), nullptr);
}

TEST(SerializerNames, ExtensionAndBody) {
  struct Case {
    const char* path;
    const char* extension;
    const char* body;
  };
  // The extension starts after the last dot, even if a separator follows it: "dir.v2/file" gives
  // "v2/file". The body starts after the last slash or backslash and ends at the first dot from
  // there, so "/a/b/c.tar.kbz" gives "c" and "kbz".
  const Case cases[] = {
      {"./data/EFFECT/RaceLight.kbo", "kbo", "RaceLight"},
      {".dfz", "dfz", ""},
      {"dir.v2/file", "v2/file", "file"},
      {"name.", "", "name"},
      {"dir\\name.ext", "ext", "name"},
      {"/a/b/c.tar.kbz", "kbz", "c"},
      {"plain", "", "plain"},
      {"", "", ""},
  };
  // One more than the limit, for the terminator.
  char extension[Serializer::kNameLimit + 1];
  char body[Serializer::kNameLimit + 1];
  for (const Case& c : cases) {
    Serializer::getExtension(extension, c.path);
    Serializer::getBody(body, c.path);
    EXPECT_STREQ(extension, c.extension) << c.path;
    EXPECT_STREQ(body, c.body) << c.path;
  }
  // Both parts are longer than the limit. They are cut to their first 255 characters and
  // terminated, so the buffers above do not overflow.
  const std::string longName = "/d/" + std::string(400, 'n') + "." + std::string(300, 'e');
  Serializer::getExtension(extension, longName.c_str());
  Serializer::getBody(body, longName.c_str());
  EXPECT_EQ(std::string(extension), std::string(255, 'e'));
  EXPECT_EQ(std::string(body), std::string(255, 'n'));
}

// ---------------------------------------------------------------------------------------------
// Writing

TEST_F(Serialization, DatabaseNameAndMetaTextsOfAWrite) {
  cNode* root = tree(1);
  {
    // One serializer does all three writes, because the point is which name its database keeps
    // from one to the next.
    Serializer s;
    ASSERT_TRUE(s.serialize(root, path("test.kbo").c_str(), nullptr, nullptr));
    EXPECT_STREQ(s.getDatabase()->getName().getText(), "test");
    // The name stays for later writes unless one is given.
    ASSERT_TRUE(s.serialize(root, path("again.kbo").c_str(), nullptr, nullptr));
    EXPECT_STREQ(s.getDatabase()->getName().getText(), "test");
    ASSERT_TRUE(s.serialize(root, path("named.kbo").c_str(), "given", nullptr));
  }
  struct Case {
    const char* file;
    const char* name;
  };
  for (const Case& c : {Case{"test.kbo", "test"}, Case{"again.kbo", "test"}, Case{"named.kbo", "given"}}) {
    Serializer r;
    const ObjectDatabase* header = r.deserializeHeaderOnly(path(c.file).c_str(), nullptr);
    ASSERT_NE(header, nullptr) << c.file;
    EXPECT_STREQ(header->getName().getText(), c.name);
    EXPECT_STREQ(header->getMetaInfo(ObjectDatabase::kMETA_ROOTCLASS).getText(), "StreamTest::cNode");
    // Nothing was imported, so there is no other database to depend on.
    // ImportsAreResolvedAgainstReferenceDatabases has the opposite case.
    EXPECT_TRUE(header->getMetaInfo(ObjectDatabase::kMETA_DEPEND).isEmpty());
    // Ends the read that the header-only call left prepared.
    r.postDeserialize();
  }
  root->unlink();
}

// The second write adds its tree to the objects already in the database, so both.kbo holds 3 + 3
// objects, and reading it returns the root that was added first.
TEST_F(Serialization, ADatabaseAccumulatesItsWrites) {
  cNode* first = tree(1);
  cNode* second = tree(20);
  Serializer s;
  ASSERT_TRUE(s.serialize(first, path("one.kbo").c_str(), nullptr, nullptr));
  ASSERT_TRUE(s.serialize(second, path("both.kbo").c_str(), nullptr, nullptr));
  Serializer r;
  Object* root = r.deserialize(path("both.kbo").c_str(), nullptr);
  expectTree(root, 1);  // the first write's root is still object 0
  EXPECT_EQ(r.getDatabase()->getNumObjects(), 6);
  root->unlink();
  first->unlink();
  second->unlink();
}

TEST_F(Serialization, TooManyObjectsAreRefusedBeforeAnythingIsWritten) {
  cNode* root = node(0);
  // With the root this makes 22768 objects in one database.
  root->children.setArraySize(22767);
  for (int i = 0; i < 22767; ++i) {
    cNode* n = node(static_cast<unsigned>(i));
    root->children.set(i, n);
    n->unlink();
  }
  Serializer s;
  EXPECT_FALSE(s.serialize(root, path("big.kbo").c_str(), nullptr, nullptr));
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "Serializer : cannot serialize. [too many objects]\n"));
  // The refusal comes before any output, so no partly written file is left behind that a later
  // read could stumble over.
  EXPECT_TRUE(readFile(path("big.kbo")).empty());
  root->unlink();
}

// ---------------------------------------------------------------------------------------------
// Reading failures

TEST_F(Serialization, UnknownExtensionMissingFileAndWrongRootClass) {
  cNode* root = tree(1);
  Serializer s;
  // An extension no library registered: nothing is written or read.
  EXPECT_FALSE(s.serialize(root, path("t.xyz").c_str(), nullptr, nullptr));
  EXPECT_FALSE(std::filesystem::exists(path("t.xyz")));
  ASSERT_TRUE(s.serialize(root, path("t.kbo").c_str(), nullptr, nullptr));
  // The copy has perfectly valid contents, so the reads below can only fail because of its
  // extension.
  writeFile(path("copy.xyz"), readFile(path("t.kbo")));
  Serializer r;
  EXPECT_EQ(r.deserialize(path("copy.xyz").c_str(), nullptr), nullptr);
  EXPECT_EQ(r.deserializeHeaderOnly(path("copy.xyz").c_str(), nullptr), nullptr);
  EXPECT_EQ(r.deserialize(path("t.kbo").c_str(), nullptr), nullptr);  // continues the prepared read: nothing
  // Unknown extensions are passed over silently by serialize() and deserialize(). Only the direct
  // call of createStreamChain() below reports them.
  EXPECT_TRUE(DiagnosisLog::entries.empty()) << DiagnosisLog::all();
  EXPECT_EQ(Serializer::createStreamChain(path("copy.xyz").c_str(), false, nullptr), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "Serializer : Don't know how to handle <.xyz>.\n"));

  // A missing file: null, and no database afterwards; the serializer still writes.
  EXPECT_EQ(r.deserialize(path("none.kbo").c_str(), nullptr), nullptr);
  EXPECT_EQ(r.getDatabase(), nullptr);
  EXPECT_EQ(Serializer::createStreamChain(path("none.kbz").c_str(), false, nullptr), nullptr);
  EXPECT_TRUE(r.serialize(root, path("after.kbo").c_str(), nullptr, nullptr));
  // The write gave the serializer a database again, after the failed read had left it without one.
  // resolve() returns the root with a reference for the caller, hence the unlink() below.
  Object* same = r.resolve();
  EXPECT_EQ(same, root);
  same->unlink();

  // A stream of another root class than the loader expects is handed out as what it is.
  cOther* other = make<cOther>();
  other->tag = 5;
  Serializer w;
  ASSERT_TRUE(w.serialize(other, path("other.kbo").c_str(), nullptr, nullptr));
  Object* back = r.deserialize(path("other.kbo").c_str(), nullptr);
  ASSERT_NE(back, nullptr);
  // The reader does not check the root class against any expectation, so callers must cast and
  // test the result themselves.
  EXPECT_EQ(cNode::dynamicCast(back), nullptr);
  EXPECT_EQ(cOther::dynamicCast(back)->tag, 5u);
  back->unlink();
  // A root class the program lacks fails the read.
  writeFile(path("ghost.kbo"), kormelin_test::patched(readFile(path("other.kbo")), "cOther", "cGhost"));
  // The replacement name is as long as the original, so the file keeps its layout and just the
  // class lookup fails.
  EXPECT_EQ(r.deserialize(path("ghost.kbo").c_str(), nullptr), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "missing required class [StreamTest::cGhost].\n"))
      << DiagnosisLog::all();
  other->unlink();
  root->unlink();
}

// ---------------------------------------------------------------------------------------------
// Memory images and header-only reads

TEST_F(Serialization, MemoryImagesByTypeAndMagic) {
  cNode* root = tree(3);
  const Bytes image = kormelin_test::writeTree(root);
  Serializer s;
  Object* back =
      s.deserializeFromMemory(image.data(), static_cast<unsigned>(image.size()), Serializer::kBUFFER_TYPE_AUTO);
  expectTree(back, 3);
  back->unlink();
  EXPECT_STREQ(s.getDatabase()->getName().getText(), "");

  // Four bytes are too few for the automatic type, even a magic number; the binary type
  // reads whatever it is given.
  EXPECT_EQ(s.deserializeFromMemory(image.data(), 4, Serializer::kBUFFER_TYPE_AUTO), nullptr);
  EXPECT_TRUE(DiagnosisLog::entries.empty());
  // The binary type skips the detection, so the four bytes reach the chunk processor, which
  // reports the incomplete header. The automatic type turned them down without a message.
  EXPECT_EQ(s.deserializeFromMemory(image.data(), 4, Serializer::kBUFFER_TYPE_BINARY), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "ChunkProcessorBinary : stream ends inside the header.\n"));
  const unsigned char junk[] = "not a stream at all";
  EXPECT_EQ(s.deserializeFromMemory(junk, sizeof junk, Serializer::kBUFFER_TYPE_AUTO), nullptr);
  EXPECT_EQ(s.deserializeFromMemory(junk, sizeof junk, Serializer::kBUFFER_TYPE_BINARY), nullptr);
  // The number is the first four characters of the junk in little-endian order: n, o, t and space
  // are 6e 6f 74 20.
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "Invalid magic-number 0x20746f6e.\nThis stream is not acceptable.\n"));
  // A null buffer is refused even though the size claims 100 bytes.
  EXPECT_EQ(s.deserializeFromMemory(nullptr, 100, Serializer::kBUFFER_TYPE_AUTO), nullptr);
  EXPECT_EQ(s.deserializeFromMemory(image.data(), static_cast<unsigned>(image.size()),
                                    static_cast<Serializer::BUFFER_TYPE>(7)),
            nullptr);
  root->unlink();
}

TEST_F(Serialization, HeaderOnlyReadIsContinuedByTheNextRead) {
  cNode* first = tree(1);
  cNode* second = tree(50);
  {
    Serializer w;
    ASSERT_TRUE(w.serialize(first, path("first.kbz").c_str(), nullptr, nullptr));
    Serializer w2;
    ASSERT_TRUE(w2.serialize(second, path("second.kbo").c_str(), nullptr, nullptr));
  }
  Serializer r;
  const ObjectDatabase* header = r.deserializeHeaderOnly(path("first.kbz").c_str(), nullptr);
  ASSERT_NE(header, nullptr);
  EXPECT_STREQ(header->getName().getText(), "first");
  // Only the header has been read: name and meta texts are available, but no object exists yet.
  EXPECT_EQ(header->getNumObjects(), 0);
  // Another name: the prepared stream goes on all the same.
  Object* back = r.deserialize(path("second.kbo").c_str(), nullptr);
  // Ids from 1 upwards prove that the objects came from first.kbz, although second.kbo was named;
  // its ids would start at 50.
  expectTree(back, 1);
  // Continuing fills the same database object, so the header pointer obtained earlier stays valid.
  EXPECT_EQ(r.getDatabase(), header);
  back->unlink();

  // Abandoned, the next read starts afresh.
  ASSERT_NE(r.deserializeHeaderOnly(path("first.kbz").c_str(), nullptr), nullptr);
  // Without this call the next read would again continue first.kbz and ignore the name it is
  // given.
  r.postDeserialize();
  back = r.deserialize(path("second.kbo").c_str(), nullptr);
  expectTree(back, 50);
  back->unlink();

  // The same from memory, and a header-only read left open when the serializer goes.
  const Bytes one = kormelin_test::writeTree(first);
  const Bytes two = kormelin_test::writeTree(second);
  ASSERT_NE(
      r.deserializeFromMemoryHeaderOnly(one.data(), static_cast<unsigned>(one.size()), Serializer::kBUFFER_TYPE_AUTO),
      nullptr);
  back = r.deserializeFromMemory(two.data(), static_cast<unsigned>(two.size()), Serializer::kBUFFER_TYPE_AUTO);
  // As with files, the bytes of the second image are ignored and the prepared one is read to its
  // end.
  expectTree(back, 1);
  back->unlink();
  {
    // Leaves the scope with a header-only read still open, so the destructor has to clean up after
    // it.
    Serializer open;
    ASSERT_NE(open.deserializeHeaderOnly(path("first.kbz").c_str(), nullptr), nullptr);
    ASSERT_NE(open.deserializeHeaderOnly(path("second.kbo").c_str(), nullptr), nullptr);  // replaces the first
  }
  first->unlink();
  second->unlink();
}

// ---------------------------------------------------------------------------------------------
// Imports between files

TEST_F(Serialization, ImportsAreResolvedAgainstReferenceDatabases) {
  // "stage" exports a mesh; "scene" refers to it by import.
  cNode* stageRoot = node(1, "stage");
  cNode* mesh = node(2, "mesh");
  // Hands the creation reference of the mesh to the stage root, so mesh stays valid for as long as
  // stageRoot does and is not unlinked separately.
  stageRoot->pNext = mesh;
  {
    Serializer w;
    // The tree is entered by hand so that the mesh is in the database when its export symbol is
    // set. The write below can then pass null as its root.
    w.getDatabase()->addObjectRecursive(stageRoot);
    ASSERT_TRUE(w.getDatabase()->setExportSymbol(mesh, "mesh"));
    ASSERT_TRUE(w.serialize(nullptr, path("stage.kbo").c_str(), nullptr, nullptr));
  }
  cNode* sceneRoot = node(10, "scene");
  sceneRoot->pPeer = mesh;
  sceneRoot->children.setArraySize(1);
  sceneRoot->children.set(0, mesh);
  {
    Serializer w;
    // Must come before the write: a mesh known as an import is stored as a reference by symbol and
    // database name, not as an object. That leaves only the scene root, hence the count of 1
    // below.
    ASSERT_TRUE(w.getDatabase()->setImportSymbol(mesh, "mesh", "stage"));
    ASSERT_TRUE(w.serialize(sceneRoot, path("scene.kbo").c_str(), nullptr, nullptr));
    EXPECT_STREQ(w.getDatabase()->getMetaInfo(ObjectDatabase::kMETA_DEPEND).getText(), "stage");
    EXPECT_EQ(w.getDatabase()->getNumObjects(), 1);
  }

  Serializer stage;
  Object* stageBack = stage.deserialize(path("stage.kbo").c_str(), nullptr);
  ASSERT_NE(stageBack, nullptr);
  cNode* meshBack = static_cast<cNode*>(stage.getDatabase()->getExportObject("mesh"));
  ASSERT_NE(meshBack, nullptr);

  // Without the stage the scene stays incomplete; resolve completes it later.
  Serializer scene;
  // The result is null because the import has no target yet, but the database is kept, unlike
  // after a missing file. That is what allows resolve() to finish the job later.
  EXPECT_EQ(scene.deserialize(path("scene.kbo").c_str(), nullptr), nullptr);
  ASSERT_NE(scene.getDatabase(), nullptr);
  EXPECT_FALSE(scene.getDatabase()->isResolved());
  EXPECT_EQ(scene.resolve(), nullptr);
  scene.appendReferenceDatabase(stage.getDatabase());
  // Listing the same database again has no effect, so the count stays at 1.
  scene.appendReferenceDatabase(stage.getDatabase());
  EXPECT_EQ(scene.getNumReferenceDatabases(), 1);
  Object* sceneBack = scene.resolve();
  ASSERT_NE(sceneBack, nullptr);
  const cNode* s = cNode::dynamicCast(sceneBack);
  // The scene refers to the stage's own mesh, not to a copy of it.
  EXPECT_EQ(s->pPeer, meshBack);
  EXPECT_EQ(s->children[0], meshBack);
  EXPECT_STREQ(scene.getDatabase()->getMetaInfo(ObjectDatabase::kMETA_DEPEND).getText(), "stage");

  // Listed before the read, the reference resolves at once; a removed entry stays as a
  // null that resolution passes over.
  Serializer direct;
  direct.appendReferenceDatabase(stage.getDatabase());
  Object* directBack = direct.deserialize(path("scene.kbo").c_str(), nullptr);
  ASSERT_NE(directBack, nullptr);
  EXPECT_EQ(cNode::dynamicCast(directBack)->pPeer, meshBack);
  EXPECT_TRUE(direct.removeReferenceDatabase(stage.getDatabase()));
  // The second removal finds no entry for this database any more. The emptied slot still counts in
  // the line below, and clearReferenceDatabase() is what brings the count down to 0.
  EXPECT_FALSE(direct.removeReferenceDatabase(stage.getDatabase()));
  EXPECT_EQ(direct.getNumReferenceDatabases(), 1);
  // The entries no longer find their target, but a database once complete stays so.
  Object* again = direct.resolve();
  // The same object as before, with one more reference for the caller, which is why again and
  // directBack are both unlinked.
  EXPECT_EQ(again, directBack);
  again->unlink();
  direct.clearReferenceDatabase();
  EXPECT_EQ(direct.getNumReferenceDatabases(), 0);

  // The scenes that point to the meshes are released before the stage trees that own them.
  directBack->unlink();
  sceneBack->unlink();
  stageBack->unlink();
  sceneRoot->unlink();
  stageRoot->unlink();
}

TEST_F(Serialization, SetDatabaseTakesOwnership) {
  cNode* root = tree(4);
  auto* db = new ObjectDatabase;
  db->addObjectRecursive(root);
  Serializer s;
  // From here on the serializer owns the database, so there is no delete for db in this test.
  s.setDatabase(db);
  EXPECT_EQ(s.getDatabase(), db);
  Object* r = s.resolve();
  EXPECT_EQ(r, root);
  // Two references are returned: this one came from resolve(), the one below from tree().
  r->unlink();
  root->unlink();
}

}  // namespace
