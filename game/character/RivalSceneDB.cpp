// The character table: the archive's volume, the character data file and the paths into the
// archive.
#include "game/character/RivalSceneDB.h"

#include <cstring>

#include "files/FileManager.h"
#include "game/util/SettingFile.h"

namespace {

// Builds the table by mounting the archive as a volume, reading the settings file into entries,
// then rewriting the paths into the volume if the mount succeeded. bVolumeOpen links these steps
// and tells closeXaf whether there is anything to undo. Each rebuild starts unmounted and empty.
constexpr const char* kDataPrefix = "./data/";

}  // namespace

cRivalSceneDB::cRivalSceneDB() { initialize(kDataFile); }

cRivalSceneDB::~cRivalSceneDB() {
  closeXaf();
  aInfo.clear();
  strShadowModel.clear();
}

void cRivalSceneDB::openXaf() {
  bVolumeOpen = false;
  if (!volume.open(kXafPath, kSectorSize)) return;
  gorlan::FileManager* files = gorlan::FileManager::_pInstance;
  if (files == nullptr || !files->registerVolume(&volume, s_xafVolume)) {
    // closeXaf skips a volume whose flag is still false, so a failed registration has to close it
    // here.
    volume.close();
    return;
  }
  bVolumeOpen = true;
}

void cRivalSceneDB::closeXaf() {
  if (!bVolumeOpen) return;
  bVolumeOpen = false;
  // Unregistered before it is closed, so the file manager never lists a closed volume.
  if (gorlan::FileManager* files = gorlan::FileManager::_pInstance) files->unregisterVolume(s_xafVolume);
  volume.close();
}

void cRivalSceneDB::destroy() {
  closeXaf();
  aInfo.clear();
  strShadowModel.clear();
}

void cRivalSceneDB::convToXaf(std::string& path) const {
  const size_t at = path.find(kDataPrefix);
  // "./data/CHARACTER/a.b" becomes "CHARACTER:CHARACTER/a.b".
  const std::string rest = at == std::string::npos ? path : path.substr(at + std::strlen(kDataPrefix));
  path = std::string(s_xafVolume) + ":" + rest;
}

int32_t cRivalSceneDB::getIndex(const char* name) const {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < aInfo.size(); ++i) {
    if (aInfo[i].name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

void cRivalSceneDB::initialize(const char* path) {
  closeXaf();
  aInfo.clear();
  strShadowModel.clear();
  openXaf();

  cSettingFile file;
  if (path == nullptr || !file.load(path)) return;
  if (const char* shadow = file.getValue("SHADOW", "Model")) strShadowModel = shadow;
  if (SETTING_ENTRY* order = file.openList("CharacterOrder")) {
    for (const settingKeyData* e = order->first; e != order->end; ++e) {
      sResourceInfo info;
      info.name = e->value;
      if (const char* entity = file.getValue(e->value, "Entity")) info.entity = entity;
      if (const char* edge = file.getValue(e->value, "Edge")) info.edge = edge;
      aInfo.push_back(std::move(info));
    }
    // The list from openList belongs to the caller; the entries hold their own string copies by
    // now.
    delete order;
  }
  if (!bVolumeOpen) return;
  // convToXaf prefixes on every call, so each path may pass through it only once per load.
  convToXaf(strShadowModel);
  for (sResourceInfo& info : aInfo) {
    convToXaf(info.entity);
    convToXaf(info.edge);
  }
}
