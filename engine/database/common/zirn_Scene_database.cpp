// The scene database: its class and fields, the arrays' operations, user files, the name
// look-up and writing a database to a file.
#include "engine/database/common/zirn_Scene_database.h"

#include <cstring>
#include <map>
#include <string>

#include "engine/scene/zirn_scene.h"
#include "kormelin/Serializer.h"

// Covers what a scene database does without a loader or GL: searching bones across its skeletons,
// sizing the user file arrays, finding a database by name and writing one out. The look-up reads
// the map in which initialize registers a database once its imports are resolved. The create hooks
// start null, and updateDatabase tests them before each call.
KORMELIN_DEFINE_CLASS(_sSerial, _sSceneDatabase, _sSerial::Lib_sSerial)

namespace _sSerial {

void (*_sSceneDatabase::_fpPreCreate)(_sSceneDatabase*) = nullptr;
void (*_sSceneDatabase::_fpPostCreate)(_sSceneDatabase*) = nullptr;
void (*_sSceneDatabase::_fpPreDestroy)(_sSceneDatabase*) = nullptr;

bool sSceneDatabase_sameText(const char* text, const char* name) {
  return std::strcmp(text != nullptr ? text : "", name != nullptr ? name : "") == 0;
}

void _sSceneDatabase::postCreate() {
  ulStatus = 0;
  usDestroyCount = 0;
  pSerializer = nullptr;
}

void _sSceneDatabase::createUserFile(unsigned long n) {
  // Entry i of userFileName names entry i of userFile, so both arrays take the same size.
  userFile.setArraySize(static_cast<int32_t>(n));
  userFileName.setArraySize(static_cast<int32_t>(n));
}

_sBone* _sSceneDatabase::getBoneByName(const char* text) const {
  for (int32_t i = 0; i < skeleton._size; ++i) {
    const _sSkeleton* s = skeleton._pData[i];
    if (s == nullptr) continue;
    // A skeleton without the bone does not end the search; the next one is asked.
    if (_sBone* bone = s->getBoneByName(text)) return bone;
  }
  return nullptr;
}

_sBone* _sSceneDatabase::getBoneByFullName(const char* text) const {
  for (int32_t i = 0; i < skeleton._size; ++i) {
    const _sSkeleton* s = skeleton._pData[i];
    if (s == nullptr) continue;
    if (_sBone* bone = s->getBoneByFullName(text)) return bone;
  }
  return nullptr;
}

_sSceneDatabase* _sSceneDatabase::getByName(const char* name) {
  const std::map<std::string, _sSceneDatabase*>* map = _sScene::pMapSceneDatabase;
  if (map == nullptr) return nullptr;
  // The std::string key cannot be built from a null pointer, so a null name is looked up as an
  // empty one.
  const auto it = map->find(name != nullptr ? name : "");
  return it != map->end() ? it->second : nullptr;
}

bool _sSceneDatabase::write(_sSceneDatabase* database, const char* path) {
  if (database == nullptr || path == nullptr) return false;
  // A local serializer does the writing, so the one kept in pSerializer is not replaced.
  kormelin::Serializer serializer;
  return serializer.serialize(database, path, nullptr, nullptr);
}

}  // namespace _sSerial
