// cEffectResource: the scene databases and texture-rectangle tables every race effect draws
// with, shared through the resource factory under type 0 (reference counted; the effect
// manager takes it at initialisation and gives it back at destruction). The six databases load
// through one resource storage, at once or stepped from frame to frame (10 ms a frame); when the
// load completes the crow and kite databases get the renderer's shader drivers and the three
// tables are built on texture 0 of the wayside, particle and glare databases.
//
// A database that did not load stays null and its users go without it. Its table still holds
// every row, as zero rectangles on no texture, so that any row an emitter asks for exists.
//
// States: not loaded, loading (a storage exists), loaded (onLoaded ran), and back to not loaded
// by destroy. Main thread only.
#pragma once

#include <cstdint>

#include "game/renderer/ResourceFactory.h"

class cResourceStorage;
class cUVTable;
namespace _sSerial {
class _sSceneDatabase;
}

class cEffectResource : public iResource {
public:
  enum SCENE_DB_ID : uint32_t {
    SCENE_DB_PARTICLE = 0,  // textures "Particle", "LensFlare" and "TireMark"
    SCENE_DB_WAYSIDE = 1,   // roadside and insect particles
    SCENE_DB_RAIN_DROP = 2,
    SCENE_DB_LIGHT_GLARE = 3,
    SCENE_DB_CROW = 4,
    SCENE_DB_KITE = 5,
    SCENE_DB_MAX = 6,
  };
  enum UV_TABLE_ID : uint32_t {
    UV_TABLE_WAYSIDE = 0,
    UV_TABLE_PARTICLE = 1,
    UV_TABLE_GLARE = 2,
    UV_TABLE_MAX = 3,
  };
  // The files in SCENE_DB_ID order, as they are added to the resource list.
  static const char* const s_aszSceneDatabaseFile[SCENE_DB_MAX];
  // The per-frame loading budget, milliseconds.
  static constexpr unsigned long kLoadBudgetMs = 10;

  cEffectResource();
  ~cEffectResource() override;

  // Starts loading the six files (wait: completes inside the call); nothing while loading or
  // loaded.
  void initialize(bool wait) override;
  // Releases everything and returns to not loaded; the shader drivers are detached only from
  // databases that finished loading.
  void destroy() override;
  // While loading: one step of the storage, and onLoaded once it completes.
  void update() override;
  void onLoaded();

  bool isLoaded() const { return isReady(); }
  bool isLoading() const { return pStorage != nullptr && !isReady(); }
  // Null for an id out of range or a database that did not load.
  _sSerial::_sSceneDatabase* getSceneDB(SCENE_DB_ID id) const { return id < SCENE_DB_MAX ? apSceneDB[id] : nullptr; }
  // Null before the load completed (and for an id out of range).
  const cUVTable* getUVTable(UV_TABLE_ID id) const { return id < UV_TABLE_MAX ? apUVTable[id] : nullptr; }

private:
  cResourceStorage* pStorage;
  _sSerial::_sSceneDatabase* apSceneDB[SCENE_DB_MAX];
  cUVTable* apUVTable[UV_TABLE_MAX];
};
