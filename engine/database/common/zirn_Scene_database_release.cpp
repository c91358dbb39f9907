// The scene database's release: destroy (deferred by a number of frames, or a reference only in
// shared mode), the per-frame sweep checkKill, killAll, the immediate kill, and freeing the CPU
// copies of data the GPU holds.
#include <map>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "kormelin/Serializer.h"

namespace _sSerial {

namespace {

// The engine's frame sweeps killed databases through this.
struct SweepInstaller {
  SweepInstaller() { _sSystem::setSceneDatabaseSweep(_sSceneDatabase::checkKill); }
};
const SweepInstaller g_sweepInstaller;

void eraseName(const _sSceneDatabase* database, bool onlyOwnEntry) {
  std::map<std::string, _sSceneDatabase*>* map = _sScene::pMapSceneDatabase;
  if (map == nullptr) return;
  const auto it = map->find(database->getName());
  if (it == map->end()) return;
  if (onlyOwnEntry && it->second != database) return;
  map->erase(it);
}

}  // namespace

void _sSceneDatabase::_free() {
  // Every terminate makes no GL call for a name of 0, so a database whose set-up stopped
  // part-way (or never ran) frees exactly what it made.
  for (int32_t i = 0; i < geometry._size; ++i) {
    if (geometry._pData[i] != nullptr) geometry._pData[i]->terminate();
  }
  for (int32_t i = 0; i < displayList._size; ++i) {
    if (displayList._pData[i] != nullptr) displayList._pData[i]->terminate();
  }
  for (int32_t i = 0; i < texture._size; ++i) {
    if (texture._pData[i] != nullptr) texture._pData[i]->terminate();
  }
  if ((ulStatus & kSTATUS_USER_SERIALIZER) == 0 && pSerializer != nullptr) {
    kormelin::Serializer* serializer = pSerializer;
    pSerializer = nullptr;
    delete serializer;
  }
  if (get(ulID) == this) eraseSceneDatabase(ulID);
  unlink();
}

void _sSceneDatabase::destroy() {
  if ((_sSystem::ulFlags & _sSystem::kFLAG_SHARE_SCENE_DATABASES) != 0 && getRefCount() > 2) {
    unlink();
    return;
  }
  eraseName(this, false);
  if (_fpPreDestroy != nullptr) _fpPreDestroy(this);
  if ((ulStatus & kSTATUS_DEAD) != 0) return;
  ulStatus |= kSTATUS_DEAD;
  if (usDestroyCount != 0) return;
  _free();
}

void _sSceneDatabase::checkKill() {
  for (uint32_t id = 0; id < kSlotCount; ++id) {
    _sSceneDatabase* database = _sScene::pSceneDatabaseList[id];
    if (database == nullptr || !database->isDeath()) continue;
    if (database->usDestroyCount != 0) {
      --database->usDestroyCount;
      continue;
    }
    if (database->ulID != id) _sScene::pSceneDatabaseList[id] = nullptr;
    database->_free();
  }
}

void _sSceneDatabase::killAll() {
  for (uint32_t id = 0; id < kSlotCount; ++id) {
    _sSceneDatabase* database = _sScene::pSceneDatabaseList[id];
    if (database == nullptr || !database->isDeath()) continue;
    if (database->ulID != id) _sScene::pSceneDatabaseList[id] = nullptr;
    database->_free();
  }
}

void _sSceneDatabase::kill() {
  // Outside shutdown no name may keep pointing at a freed database.
  eraseName(this, true);
  _free();
}

void _sSceneDatabase::deleteVertexArray() {
  for (int32_t i = 0; i < geometry._size; ++i) {
    if (geometry._pData[i] != nullptr) geometry._pData[i]->deleteVertexArray();
  }
}

void _sSceneDatabase::deleteTextureFile() {
  for (int32_t i = 0; i < textureImage._size; ++i) {
    if (textureImage._pData[i] != nullptr) textureImage._pData[i]->deleteTextureFile();
  }
}

}  // namespace _sSerial
