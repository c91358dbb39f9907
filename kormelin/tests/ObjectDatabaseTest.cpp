// Object database: numbering of object graphs with their classes and libraries, export and
// import symbols, resolution between databases, limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kormelin/Libkormelin.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/tests/StreamSchema.h"
#include "kormelin/tests/StreamSupport.h"

namespace {

using kormelin::Object;
using kormelin::ObjectDatabase;
using kormelin_test::DiagnosisLog;
using kormelin_test::make;
using StreamTest::cNode;
using StreamTest::node;
using StreamTest::cOther;
using StreamTest::cValues;

class Database : public kormelin_test::StreamFramework {
protected:
  static std::vector<unsigned> ids(const ObjectDatabase& db) {
    std::vector<unsigned> out;
    for (int i = 0; i < db.getNumObjects(); ++i) {
      const cNode* n = cNode::dynamicCast(db.getObject(i));
      out.push_back(n != nullptr ? n->id : 999u);
    }
    return out;
  }
};

TEST_F(Database, NumbersObjectsDepthFirstInFieldOrderOnFirstEncounter) {
  // root -> pNext x -> pNext w; root -> pAny v; root -> children [y, x, z]; z -> pPeer root.
  cNode* root = node(0);
  cNode* x = node(1);
  cNode* w = node(2);
  cValues* v = make<cValues>();
  cNode* y = node(4);
  cNode* z = node(5);
  // Raw stores hand the creation references to the fields; set takes references of its own.
  root->pNext = x;
  x->pNext = w;
  root->pAny = v;
  root->children.setArraySize(3);
  root->children.set(0, y);
  root->children.set(1, x);
  root->children.set(2, z);
  y->unlink();
  z->unlink();
  z->pPeer = root;

  {
    ObjectDatabase db;
    db.addObjectRecursive(root);
    ASSERT_EQ(db.getNumObjects(), 6);
    EXPECT_EQ(db.getObject(0), root);
    EXPECT_EQ(db.getObject(1), x);
    EXPECT_EQ(db.getObject(2), w);
    EXPECT_EQ(db.getObject(3), v);
    EXPECT_EQ(db.getObject(4), y);
    EXPECT_EQ(db.getObject(5), z);
    EXPECT_EQ(db.getObjectId(z), 5);
    EXPECT_EQ(db.getObjectId(nullptr), -1);
    EXPECT_EQ(root->getRefCount(), 2);  // ours and the database's

    // Classes after their ancestors, each once; libraries with the versions they report.
    ASSERT_EQ(db.getNumClasses(), 3);
    EXPECT_STREQ(db.getClassObject(0)->getClassName(), "kormelin::Object");
    EXPECT_STREQ(db.getClassObject(1)->getClassName(), "StreamTest::cNode");
    EXPECT_STREQ(db.getClassObject(2)->getClassName(), "StreamTest::cValues");
    EXPECT_EQ(db.getClassId(cValues::getClassObject()), 2);
    ASSERT_EQ(db.getNumLibraries(), 2);
    EXPECT_EQ(db.getLocalLibraryVersion(kormelin::Libkormelin::getLibrary()), kormelin::Libkormelin::kVersion);
    EXPECT_EQ(db.getLocalLibraryVersion(StreamTest::LibStream::getLibrary()), StreamTest::LibStream::kVersion);
    EXPECT_EQ(db.getRootObject(), root);
  }
  EXPECT_EQ(root->getRefCount(), 1);
  root->unlink();
}

// A walk into an empty database appends its objects unindexed and completes the address
// index on the first search; with the deferral off every object is inserted at once. Both
// ways give the same table, the same references and reports, and the same tree, for a graph
// with shared, circular and weak references, a long chain, a walk that starts in a database
// that already lists an object, and a walk that overfills the table (each object it cannot
// take reported, objects met again not).
TEST_F(Database, AWalkIntoAnEmptyDatabaseNumbersAndIndexesAsInserts) {
  struct Graph {
    const char* what;
    std::vector<Object*> objects;  // every object made, the walk's start first
    std::vector<Object*> owned;    // the objects whose reference the test holds
    bool listFirst;                // the database lists the last object before the walk
  };
  auto shared = [] {
    cNode* root = node(0);
    cNode* x = node(1);
    cNode* y = node(2);
    cValues* v = make<cValues>();
    // Raw stores hand the creation references to the fields.
    root->pNext = x;
    x->pNext = y;
    root->pAny = v;
    root->children.setArraySize(4);
    root->children.set(0, y);
    root->children.set(1, x);
    root->children.set(3, root);  // a strong cycle, cut before the objects go
    y->pPeer = root;
    return Graph{"shared and circular", {root, x, y, v}, {root}, false};
  };
  auto chain = [](unsigned n, bool listFirst) {
    Graph g{listFirst ? "chain into a database that lists its end" : "chain", {}, {}, listFirst};
    cNode* tail = nullptr;
    for (unsigned i = 0; i < n; ++i) {
      cNode* next = node(i);
      if (tail != nullptr) {
        tail->pNext = next;
        next->link();
      }
      tail = next;
      g.objects.push_back(next);
    }
    g.owned = g.objects;
    return g;
  };
  auto overfull = [] {
    // More children than the table takes, each pointing at the one after it: the children
    // past the table's end are met twice, from the array and from the child before.
    Graph g{"more objects than the table takes", {}, {}, false};
    cNode* root = node(0);
    g.objects.push_back(root);
    g.owned.push_back(root);
    const int n = ObjectDatabase::kMaxObjects + 3;
    root->children.setArraySize(n);
    for (int i = 0; i < n; ++i) {
      cNode* child = node(static_cast<unsigned>(i + 1));
      root->children.set(i, child);
      child->unlink();
      g.objects.push_back(child);
    }
    for (int i = 1; i < n; ++i) static_cast<cNode*>(g.objects[i])->pPeer = static_cast<cNode*>(g.objects[i + 1]);
    return g;
  };
  std::vector<Graph> graphs;
  graphs.push_back(shared());
  graphs.push_back(chain(300, false));
  graphs.push_back(chain(300, true));
  graphs.push_back(overfull());
  for (Graph& g : graphs) {
    SCOPED_TRACE(g.what);
    std::vector<int32_t> counts[3];
    std::vector<std::string> reports[2];
    ObjectDatabase deferred;
    ObjectDatabase inserted;
    inserted._bDeferIndex = false;
    ObjectDatabase* both[2] = {&deferred, &inserted};
    for (Object* o : g.objects) counts[0].push_back(o->getRefCount());
    for (int way = 0; way < 2; ++way) {
      ObjectDatabase& db = *both[way];
      DiagnosisLog::entries.clear();
      if (g.listFirst) db.addObjectOne(g.objects.back());
      db.addObjectRecursive(g.objects.front());
      for (const auto& d : DiagnosisLog::entries) reports[way].push_back(d.text);
      for (Object* o : g.objects) counts[way + 1].push_back(o->getRefCount());
    }
    EXPECT_EQ(reports[0], reports[1]);
    ASSERT_EQ(deferred.getNumObjects(), inserted.getNumObjects());
    for (int32_t i = 0; i < deferred.getNumObjects(); ++i) ASSERT_EQ(deferred.getObject(i), inserted.getObject(i));
    EXPECT_EQ(deferred.getNumClasses(), inserted.getNumClasses());
    // Each way takes one reference on each object it lists, and none on any other.
    for (size_t k = 0; k < g.objects.size(); ++k) {
      const int32_t listed = inserted.getObjectId(g.objects[k]) >= 0 ? 1 : 0;
      ASSERT_EQ(counts[1][k] - counts[0][k], listed) << "object " << k;
      ASSERT_EQ(counts[2][k] - counts[1][k], listed) << "object " << k;
    }
    for (Object* o : g.objects) ASSERT_EQ(deferred.getObjectId(o), inserted.getObjectId(o));
    const auto& a = deferred._objectTable;
    const auto& b = inserted._objectTable;
    EXPECT_EQ(a._root, b._root);
    EXPECT_EQ(a._greatest, b._greatest);
    EXPECT_EQ(a._linked, b._linked);
    for (int32_t i = 0; i < a.getCount(); ++i) {
      const auto* na = a.getNode(i);
      const auto* nb = b.getNode(i);
      ASSERT_TRUE(na->_left == nb->_left && na->_right == nb->_right && na->_parent == nb->_parent &&
                  na->_color == nb->_color && na->_key == nb->_key && na->_value == nb->_value)
          << "node " << i;
    }
    deferred.clear();
    inserted.clear();
    // The cycles go with the arrays of the objects the test holds; the rest go with those.
    for (Object* o : g.owned) cNode::dynamicCast(o)->children.setArraySize(0);
    for (Object* o : g.owned) o->unlink();
  }
}

TEST_F(Database, CycleIsNumberedOnceAndAddingStopsThere) {
  cNode* a = node(10);
  cNode* b = node(11);
  a->pNext = b;
  b->pPeer = a;  // weak: the pair is freed without help
  ObjectDatabase db;
  db.addObjectRecursive(a);
  EXPECT_EQ(ids(db), (std::vector<unsigned>{10, 11}));
  EXPECT_FALSE(db.addObjectOne(a));
  EXPECT_FALSE(db.addObjectOne(nullptr));
  a->unlink();
}

TEST_F(Database, LongChainsDoNotExhaustTheStack) {
  cNode* head = node(0);
  cNode* tail = head;
  for (unsigned i = 1; i < 20000; ++i) {
    cNode* n = node(i);
    tail->pNext = n;  // takes the creation reference
    tail = n;
  }
  {
    ObjectDatabase db;
    db.addObjectRecursive(head);
    ASSERT_EQ(db.getNumObjects(), 20000);
    EXPECT_EQ(static_cast<cNode*>(db.getObject(19999))->id, 19999u);
  }
  head->unlink();
}

TEST_F(Database, ImportedObjectsAreNotAddedAndKeepOneReference) {
  cNode* root = node(1);
  cNode* mesh = node(2);
  root->pNext = mesh;
  mesh->link();
  {
    ObjectDatabase db;
    EXPECT_TRUE(db.setImportSymbol(mesh, "mesh", "stage"));
    EXPECT_EQ(mesh->getRefCount(), 3);
    EXPECT_STREQ(db.getImportSymbol(0), "stage/mesh");
    EXPECT_FALSE(db.addObjectOne(mesh));
    db.addObjectRecursive(root);
    EXPECT_EQ(ids(db), (std::vector<unsigned>{1}));
    EXPECT_EQ(db.getImportObjectId(mesh), 0);
    EXPECT_EQ(db.getImportObjectId(root), -1);
    // A listed object cannot be imported; a second import renames in place.
    EXPECT_FALSE(db.setImportSymbol(root, "root", nullptr));
    EXPECT_TRUE(db.setImportSymbol(mesh, "mesh", nullptr));
    EXPECT_EQ(db.getNumImportSymbols(), 1);
    EXPECT_STREQ(db.getImportSymbol(0), "*/mesh");
    EXPECT_TRUE(db.setImportSymbol(mesh, nullptr, "stage"));  // no symbol: nothing
    EXPECT_STREQ(db.getImportSymbol(0), "*/mesh");
  }
  EXPECT_EQ(mesh->getRefCount(), 2);
  root->unlink();
  mesh->unlink();
}

TEST_F(Database, DependTextNamesEachDatabaseOnceInOrder) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> imports;  // symbol, database
    const char* depend;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"a", "stage"}, {"b", nullptr}, {"c", "stage"}, {"d", "chars"}}, "stage;*;chars"},
      {{{"a", "x"}, {"b", "x"}}, "x"},
  };
  for (const Case& c : cases) {
    ObjectDatabase db;
    std::vector<cNode*> nodes;
    for (const auto& [symbol, database] : c.imports) {
      nodes.push_back(node(0));
      ASSERT_TRUE(db.setImportSymbol(nodes.back(), symbol, database));
    }
    EXPECT_STREQ(db.generateDependMetaString().getText(), c.depend);
    for (cNode* n : nodes) n->unlink();
  }
}

TEST_F(Database, ExportsBindNamesAndALaterExportWinsInPlace) {
  cNode* a = node(1);
  cNode* b = node(2);
  ObjectDatabase db;
  db.addObjectOne(a);
  db.addObjectOne(b);
  EXPECT_TRUE(db.setExportSymbol(a, "first"));
  EXPECT_TRUE(db.setExportSymbol(a, "mesh"));
  EXPECT_TRUE(db.setExportSymbol(b, "mesh"));
  EXPECT_TRUE(db.setExportSymbol(b, nullptr));
  ASSERT_EQ(db.getNumExportSymbols(), 2);
  EXPECT_STREQ(db.getExportSymbol(1), "mesh");
  EXPECT_EQ(db.getExportObject(1), b);
  EXPECT_EQ(db.getExportObject("mesh"), b);
  EXPECT_EQ(db.getExportObject("first"), a);
  EXPECT_EQ(db.getExportObject("none"), nullptr);
  EXPECT_EQ(db.getExportObject(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_STREQ(db.getExportSymbol(7), "");
  // Only listed objects are exported.
  cNode* stranger = node(3);
  EXPECT_FALSE(db.setExportSymbol(stranger, "stranger"));
  stranger->unlink();
  a->unlink();
  b->unlink();
}

// Resolution: a database "own" whose objects wait for imports, and the exporting databases.
class Resolution : public Database {
protected:
  void SetUp() override {
    Database::SetUp();
    ownDb.reset(new ObjectDatabase);
    stageDb.reset(new ObjectDatabase);
    charsDb.reset(new ObjectDatabase);
    stage().setName("stage");
    chars().setName("chars");
    stageMesh = node(100);
    charsMesh = node(200);
    other = make<cOther>();
    stage().addObjectOne(stageMesh);
    stage().addObjectOne(other);
    stage().setExportSymbol(stageMesh, "mesh");
    stage().setExportSymbol(other, "other");
    chars().addObjectOne(charsMesh);
    chars().setExportSymbol(charsMesh, "mesh");
    chars().setExportSymbol(charsMesh, "hero");
    owner = node(1);
    own().addObjectOne(owner);
    owner->children.setArraySize(2);
  }
  void TearDown() override {
    // The databases go while the framework still runs.
    ownDb.reset();
    stageDb.reset();
    charsDb.reset();
    stageMesh->unlink();
    charsMesh->unlink();
    other->unlink();
    owner->unlink();
    Database::TearDown();
  }

  ObjectDatabase& own() { return *ownDb; }
  ObjectDatabase& stage() { return *stageDb; }
  ObjectDatabase& chars() { return *charsDb; }

  kormelin_test::DatabasePtr ownDb;
  kormelin_test::DatabasePtr stageDb;
  kormelin_test::DatabasePtr charsDb;
  cNode* stageMesh = nullptr;
  cNode* charsMesh = nullptr;
  cOther* other = nullptr;
  cNode* owner = nullptr;
};

TEST_F(Resolution, NamedDatabaseOnlyOrAnyDatabaseForABareSymbol) {
  const ObjectDatabase* list[] = {&chars(), nullptr, &stage()};
  const auto& nextField =
      *static_cast<const kormelin::ObjectFieldAbstract*>(cNode::getClassObject()->getFieldByName("pNext"));
  const auto& childField =
      *static_cast<const kormelin::ObjectArrayFieldAbstract*>(cNode::getClassObject()->getFieldByName("children"));

  own().appendUnsolvedSymbol("stage/mesh", owner, &nextField);
  own().appendUnsolvedSymbol("mesh", owner, &childField, 0);
  own().appendUnsolvedSymbol("*/hero", owner, &childField, 1);
  EXPECT_FALSE(own().isResolved());
  EXPECT_EQ(own().getRootObject(), nullptr);
  const auto unsolved = own().getUnsolvedSymbol(1);
  EXPECT_STREQ(unsolved.first.getText(), "mesh");
  EXPECT_EQ(unsolved.second, cNode::getClassObject());

  EXPECT_TRUE(own().resolve(list, 3));
  EXPECT_TRUE(own().isResolved());
  EXPECT_EQ(own().getRootObject(), owner);
  EXPECT_EQ(owner->pNext, stageMesh);        // only in the database named stage
  EXPECT_EQ(owner->children[0], charsMesh);  // the first database that exports it
  EXPECT_EQ(owner->children[1], charsMesh);
  EXPECT_EQ(own().getUnsolvedEntry(0)->owner, nullptr);
  // Targets are imported under the full name: a bare symbol as "*/" and the symbol.
  ASSERT_EQ(own().getNumImportSymbols(), 2);
  EXPECT_EQ(own().getImportObject(0), stageMesh);
  EXPECT_STREQ(own().getImportSymbol(0), "stage/mesh");
  EXPECT_EQ(own().getImportObject(1), charsMesh);
  EXPECT_STREQ(own().getImportSymbol(1), "*/hero");  // the last name given wins
  EXPECT_EQ(charsMesh->getRefCount(), 5);            // ours, chars', two elements, own's import
}

TEST_F(Resolution, MissingTargetLeavesTheDatabaseIncomplete) {
  const ObjectDatabase* list[] = {&stage()};
  const auto* nextField =
      static_cast<const kormelin::ObjectFieldAbstract*>(cNode::getClassObject()->getFieldByName("pNext"));
  own().appendUnsolvedSymbol("chars/hero", owner, nextField);
  EXPECT_FALSE(own().resolve(list, 1));
  EXPECT_FALSE(own().isResolved());
  EXPECT_EQ(own().getRootObject(), nullptr);
  EXPECT_EQ(owner->pNext, nullptr);
  // Given the right database later, it completes.
  const ObjectDatabase* more[] = {&stage(), &chars()};
  EXPECT_TRUE(own().resolve(more, 2));
  EXPECT_EQ(owner->pNext, charsMesh);
  EXPECT_EQ(own().getRootObject(), owner);
  EXPECT_TRUE(DiagnosisLog::entries.empty()) << DiagnosisLog::all();
}

TEST_F(Resolution, WrongClassIsReportedAndLeavesTheFieldAlone) {
  const ObjectDatabase* list[] = {&stage()};
  const auto* nextField =
      static_cast<const kormelin::ObjectFieldAbstract*>(cNode::getClassObject()->getFieldByName("pNext"));
  own().appendUnsolvedSymbol("stage/other", owner, nextField);
  EXPECT_TRUE(own().resolve(list, 1));  // a mismatch is not a missing target
  EXPECT_EQ(owner->pNext, nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(
      zuvo::ERROR,
      "ObjectDatabase : type mismatch stage/other = class <StreamTest::cOther>, expected <StreamTest::cNode>\n"))
      << DiagnosisLog::all();
  EXPECT_EQ(own().getImportObjectId(other), 0);
}

TEST_F(Resolution, EntriesWithoutFieldOrForOwnObjectsOnlyNeedATarget) {
  own().setName("own");
  own().setExportSymbol(owner, "self");
  const ObjectDatabase* list[] = {&own(), &stage()};
  own().appendUnsolvedSymbol("own/self", nullptr, static_cast<const kormelin::ObjectFieldAbstract*>(nullptr));
  own().appendUnsolvedSymbol("/nothing", owner, static_cast<const kormelin::ObjectFieldAbstract*>(nullptr));
  EXPECT_FALSE(own().resolve(list, 2));  // "/nothing" names the database "", which has no export
  ObjectDatabase unnamed;
  cNode* thing = node(9);
  unnamed.addObjectOne(thing);
  unnamed.setExportSymbol(thing, "nothing");
  const ObjectDatabase* withUnnamed[] = {&own(), &unnamed};
  EXPECT_TRUE(own().resolve(withUnnamed, 2));
  EXPECT_EQ(own().getImportObjectId(owner), -1);  // its own object is never imported
  EXPECT_EQ(own().getImportObjectId(thing), 0);
  EXPECT_STREQ(own().getImportSymbol(0), "/nothing");
  thing->unlink();
}

TEST_F(Database, MetaTextsByKey) {
  ObjectDatabase db;
  db.setMetaInfo("author", "someone");
  db.setMetaInfo("rootclass", "StreamTest::cNode");
  db.setMetaInfo("colour", "blue");  // not a key: nothing
  db.setMetaInfo(nullptr, "x");
  EXPECT_STREQ(db.getMetaInfo(ObjectDatabase::kMETA_AUTHOR).getText(), "someone");
  EXPECT_STREQ(db.getMetaInfo(ObjectDatabase::kMETA_ROOTCLASS).getText(), "StreamTest::cNode");
  for (int k = 1; k < ObjectDatabase::kMETA_COUNT; ++k) {
    if (k == ObjectDatabase::kMETA_AUTHOR || k == ObjectDatabase::kMETA_ROOTCLASS) continue;
    EXPECT_TRUE(db.getMetaInfo(static_cast<ObjectDatabase::METAINFO>(k)).isEmpty()) << k;
  }
  const char* names[] = {"", "copyright", "date", "author", "tool", "comment", "depend", "rootclass"};
  for (int k = 0; k < ObjectDatabase::kMETA_COUNT; ++k) {
    EXPECT_STREQ(ObjectDatabase::getMetaInfoName(static_cast<ObjectDatabase::METAINFO>(k)), names[k]);
  }
}

TEST_F(Database, ClearReleasesObjectsButKeepsLibraryVersions) {
  cNode* n = node(1);
  cNode* imported = node(2);
  ObjectDatabase db;
  db.setName("kept");
  db.addObjectOne(n);
  db.setImportSymbol(imported, "x", "y");
  db.setLocalLibraryVersion(StreamTest::LibStream::getLibrary(), 2);
  EXPECT_EQ(n->getRefCount(), 2);
  db.clear();
  EXPECT_EQ(n->getRefCount(), 1);
  EXPECT_EQ(imported->getRefCount(), 1);
  EXPECT_EQ(db.getNumObjects(), 0);
  EXPECT_EQ(db.getNumClasses(), 0);
  EXPECT_EQ(db.getNumImportSymbols(), 0);
  EXPECT_EQ(db.getLocalLibraryVersion(StreamTest::LibStream::getLibrary()), 2);
  EXPECT_STREQ(db.getName().getText(), "kept");
  n->unlink();
  imported->unlink();
}

TEST_F(Database, LimitsOfTheObjectTable) {
  ObjectDatabase db;
  std::vector<cNode*> nodes;
  for (int i = 0; i < 22766; ++i) {
    nodes.push_back(node(0));
    db.addObjectOne(nodes.back());
  }
  EXPECT_TRUE(db.canSerialize());
  nodes.push_back(node(0));
  db.addObjectOne(nodes.back());
  EXPECT_FALSE(db.canSerialize());
  while (db.getNumObjects() < ObjectDatabase::kMaxObjects) {
    nodes.push_back(node(0));
    ASSERT_TRUE(db.addObjectOne(nodes.back()));
  }
  cNode* extra = node(0);
  EXPECT_FALSE(db.addObjectOne(extra));
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "ObjectId is overflow \n"));
  EXPECT_EQ(extra->getRefCount(), 1);
  extra->unlink();
  for (cNode* n : nodes) n->unlink();
}

TEST_F(Database, ImportNamesSplitAtTheFirstSlash) {
  struct Case {
    const char* name;
    const char* database;
    const char* symbol;
  };
  const Case cases[] = {
      {"stage/mesh", "stage", "mesh"}, {"mesh", "*", "mesh"},   {"/mesh", "", "mesh"},
      {"a/b/c", "a", "b/c"},           {"*/hero", "*", "hero"}, {"", "*", ""},
  };
  char database[ObjectDatabase::kNameLimit + 1];
  char symbol[ObjectDatabase::kNameLimit + 1];
  for (const Case& c : cases) {
    ObjectDatabase::splitImportName(c.name, database, symbol);
    EXPECT_STREQ(database, c.database) << c.name;
    EXPECT_STREQ(symbol, c.symbol) << c.name;
  }
  const std::string longName = std::string(300, 'd') + "/" + std::string(300, 's');
  ObjectDatabase::splitImportName(longName.c_str(), database, symbol);
  EXPECT_EQ(std::string(database), std::string(255, 'd'));
  EXPECT_EQ(std::string(symbol), std::string(255, 's'));
}

}  // namespace
