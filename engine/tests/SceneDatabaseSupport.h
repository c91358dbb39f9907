// Helpers of the scene database's tests: the framework and the scene's tables started and
// stopped around each case, databases built in memory, their stream images, and slots filled
// with stand-in databases.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "engine/tests/SchemaSupport.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Serializer.h"

namespace scenedb_test {

using schema_test::Bytes;
using _sSerial::_sSceneDatabase;
using _sSerial::_sTexture;
using _sSerial::_sTextureImage;

// A database with a name; platform 2 keeps the GL set-up away (tests without a context).
inline _sSceneDatabase* database(const char* name, unsigned long platform = 2) {
  auto* db = schema_test::make<_sSceneDatabase>();
  db->setName(name);
  db->setFullName(name);
  db->setPlatform(platform);
  return db;
}

inline _sTexture* texture(const char* name, const char* fileName) {
  auto* t = schema_test::make<_sTexture>();
  t->setName(name);
  t->fileName.set(fileName);
  return t;
}

inline _sTextureImage* image(const char* fileName) {
  auto* i = schema_test::make<_sTextureImage>();
  i->setName(fileName);
  i->setFileName(fileName);
  return i;
}

// Appends and gives up the caller's reference.
inline void add(_sSceneDatabase* db, _sTexture* t) {
  db->addTexture(t);
  t->unlink();
}
inline void add(_sSceneDatabase* db, _sTextureImage* i) {
  db->addTextureImage(i);
  i->unlink();
}

// The stream of root (plain, little-endian), its database named after the root, with exports
// and imports set on the writer's database first.
struct Link {
  kormelin::Object* object;
  const char* symbol;
  const char* database;  // null: exported
};
inline Bytes imageWith(_sSerial::_sResource* root, const std::vector<Link>& links) {
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::Serializer writer;
  bool exports = false;
  for (const Link& l : links) {
    if (l.database != nullptr) {
      EXPECT_TRUE(writer.getDatabase()->setImportSymbol(l.object, l.symbol, l.database));
    }
    exports = exports || l.database == nullptr;
  }
  if (exports) {
    writer.getDatabase()->addObjectRecursive(root);
    for (const Link& l : links) {
      if (l.database == nullptr) {
        EXPECT_TRUE(writer.getDatabase()->setExportSymbol(l.object, l.symbol));
      }
    }
  }
  EXPECT_TRUE(writer.serialize(exports ? nullptr : root, "memory.zfo", root->getName(), &sink));
  return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}
inline Bytes image(_sSceneDatabase* db) { return imageWith(db, {}); }

inline _sSceneDatabase* load(Bytes& bytes, unsigned long bank = 0, unsigned long id = 0) {
  return _sSceneDatabase::createFromMemory(bytes.data(), bytes.size(), bank, id);
}

class SceneDatabaseFramework : public schema_test::SchemaFramework {
protected:
  void SetUp() override {
    SchemaFramework::SetUp();
    _sScene::initialize();
    _sSystem::ulFlags = 0;
  }
  void TearDown() override {
    _sSystem::ulFlags = 0;
    vacate();
    for (_sSceneDatabase* db : _standIns) db->unlink();
    _standIns.clear();
    _sScene::terminate();
    _sSceneDatabase::_fpPreCreate = nullptr;
    _sSceneDatabase::_fpPostCreate = nullptr;
    _sSceneDatabase::_fpPreDestroy = nullptr;
    SchemaFramework::TearDown();
  }

  // Puts a stand-in database into each slot, owned by the fixture (bank 99: nobody's bank).
  void occupy(std::initializer_list<uint32_t> ids) {
    for (uint32_t id : ids) {
      _sSceneDatabase* db = database("standIn");
      db->setBankNumber(99);
      db->setID(id);
      _sSceneDatabase::entrySceneDatabase(id, db);
      _standIns.push_back(db);
    }
  }
  void vacate() {
    for (_sSceneDatabase* db : _standIns) {
      if (_sSceneDatabase::get(db->getID()) == db) _sSceneDatabase::eraseSceneDatabase(db->getID());
    }
  }

  std::vector<_sSceneDatabase*> _standIns;
};

}  // namespace scenedb_test
