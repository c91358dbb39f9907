// cRivalSceneDB: the table of the driver characters that can be shown as 3D models, read from
// the character data file: per character its name, the scene database of its body (the
// entity) and its edge file, and the shadow model every character of a scene shares. It mounts
// the character archive "./data/CHARACTER.xaf" as the volume "CHARACTER" for its whole life and
// rewrites the table's paths into it; without the archive the paths stay as written and the
// files come from the data tree. The application makes the one table at start-up and publishes
// it as tSingletonSupport<cRivalSceneDB>::_pInstance (game/character/AppModule_character.cpp).
//
// The character data file is a settings file (game/util/SettingFile.h):
//
//   [ SHADOW ]          Model = <the shadow model's scene database>
//   [ CharacterOrder ]  <any key> = <the name of a character section>, one per character, the
//                       characters in the order the reader sorts the keys (byte-wise: 1, 10, 2)
//   [ <character> ]     Entity = <its scene database>, Edge = <its edge file>
//
// A missing section or key reads as empty: no characters, an empty shadow path, an empty path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/VolumeXAF.h"
#include "game/util/SingletonSupport.h"

class cRivalSceneDB : public tSingletonSupport<cRivalSceneDB> {
public:
  static constexpr const char* s_xafVolume = "CHARACTER";
  static constexpr const char* kXafPath = "./data/CHARACTER.xaf";
  static constexpr const char* kDataFile = "./data/CHARACTER/CHARACTER_DATA.ini";
  static constexpr uint32_t kSectorSize = 2048;

  struct sResourceInfo {
    std::string name;    // the section name: models are made and resources shared by it
    std::string entity;  // key "Entity"
    std::string edge;    // key "Edge"
  };

  // Empty, then initialize(kDataFile).
  cRivalSceneDB();
  // Unregisters the volume when it is registered; the volume object closes with the table.
  ~cRivalSceneDB();
  cRivalSceneDB(const cRivalSceneDB&) = delete;
  cRivalSceneDB& operator=(const cRivalSceneDB&) = delete;

  // Rebuilds the table from a character data file (the archive is mounted again first).
  void initialize(const char* path);
  // Unregisters the volume and empties the table and the shadow path.
  void destroy();
  void openXaf();
  void closeXaf();
  bool isXafOpen() const { return bVolumeOpen; }
  // The path inside the character volume: "CHARACTER:" and the text after the first
  // "./data/" (anywhere in the path), or the whole path when it holds none.
  void convToXaf(std::string& path) const;

  // Entry i, or null beyond the entries.
  const sResourceInfo* getInfo(uint32_t i) const { return i < aInfo.size() ? &aInfo[i] : nullptr; }
  uint32_t getInfoNumber() const { return static_cast<uint32_t>(aInfo.size()); }
  // The position of the first entry of that name, or -1.
  int32_t getIndex(const char* name) const;
  const std::string& getShadowModel() const { return strShadowModel; }

  void dump() const {}

  // Read by the character scenes as it stands.
  std::string strShadowModel;

private:
  std::vector<sResourceInfo> aInfo;
  gorlan::VolumeXAF volume;
  bool bVolumeOpen = false;
};
