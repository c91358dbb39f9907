// cShaderDriverManager: owner of the shader drivers and the one place where materials are
// connected to a driver or disconnected from it. A material is matched by name: its shader
// name names a material type, and the first registered driver with an engine shader of that
// name takes it (the renderer registers car, shadow map, course, character, edge, effect, so
// lookups try them in that order). A material no driver knows is left untouched, and the
// engine then draws it with its own state handling.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "game/renderer/ShaderOptions.h"

class _sModel;
class _sShader;
class iShaderDriver;
namespace _sSerial {
class _sSceneDatabase;
class _sState;
}  // namespace _sSerial

class cShaderDriverManager {
public:
  // Per driver, the materials registered for it with an owned copy of their options (or
  // null). The hook of re-preparing materials after a recompile; nothing in the game makes
  // one.
  class cMaterialContainer {
  public:
    using Entry = std::pair<_sSerial::_sState*, tShaderOptions*>;

    cMaterialContainer() = default;
    ~cMaterialContainer() { destroy(); }
    cMaterialContainer(const cMaterialContainer&) = delete;
    cMaterialContainer& operator=(const cMaterialContainer&) = delete;

    void initialize() { destroy(); }
    // Registers the material, or updates the stored copy of a registered one's options (a
    // null options deletes it).
    void add(iShaderDriver* driver, _sSerial::_sState* state, const tShaderOptions* options);
    void remove(iShaderDriver* driver, const _sSerial::_sState* state);
    // updateMaterial of the driver with the stored options; false when not registered.
    bool update(iShaderDriver* driver, _sSerial::_sState* state);
    void update(iShaderDriver* driver);
    void destroy();
    const std::vector<Entry>* getList(iShaderDriver* driver) const;

  private:
    std::map<iShaderDriver*, std::vector<Entry>> lists;
  };

  cShaderDriverManager() = default;
  ~cShaderDriverManager() { destroy(); }
  cShaderDriverManager(const cShaderDriverManager&) = delete;
  cShaderDriverManager& operator=(const cShaderDriverManager&) = delete;

  // ---- Drivers ----
  void initialize() { destroy(); }
  // Gives the driver the manager's two switches and takes it over.
  void addShaderDriver(iShaderDriver* driver);
  iShaderDriver* getShaderDriverByName(const char* name) const;
  iShaderDriver* getShaderDriverByShaderName(const char* shaderName) const;
  iShaderDriver* getShaderDriver(const _sShader* shader) const;
  bool isExist(const char* shaderName) const;
  const std::vector<iShaderDriver*>& getShaderDrivers() const { return drivers; }
  void resetStatus();
  // Set on every driver, only when the value changes.
  void setEnableWriteColor(bool on);
  void setEnableForcedWriteDepth(bool on);
  bool getEnableWriteColor() const { return isEnableWriteColor; }
  bool getEnableForcedWriteDepth() const { return isEnableForcedWriteDepth; }
  void recompileShader(const char*) {}
  bool refreshMaterial(_sSerial::_sState*) { return false; }
  // The optional container (null unless set); the manager deletes it in destroy.
  void setMaterialContainer(cMaterialContainer* container) { pMaterialContainer = container; }
  cMaterialContainer* getMaterialContainer() const { return pMaterialContainer; }

  // ---- Materials ----
  // The material gets the driver's engine shader, a cShaderState and the driver's
  // preparation; shaderName (when given) is used instead of the material's own, which stays.
  // The options stay the caller's. Attaching again reuses the cShaderState.
  void attachShaderDriver(_sSerial::_sState* state, const tShaderOptions* options, const char* shaderName = nullptr);
  void attachShaderDriver(_sSerial::_sSceneDatabase* database, const tShaderOptions* options);
  // Every distinct material of the models' shapes, once.
  void attachShaderDriver(const std::vector<_sModel*>& models, const tShaderOptions* options);
  // When a driver knows the material's shader name: its cShaderState deleted, the callback
  // and its data cleared; the shader and the render flags stay.
  void detachShaderDriver(_sSerial::_sState* state);
  void detachShaderDriver(_sSerial::_sSceneDatabase* database);
  void detachShaderDriver(const std::vector<_sModel*>& models);
  void enumState(const std::vector<_sModel*>& models, std::set<_sSerial::_sState*>& states) const;

  // The container, then every driver, deleted.
  void destroy();

private:
  // The models' materials in first-seen order, each once.
  static std::vector<_sSerial::_sState*> materialsOf(const std::vector<_sModel*>& models);

  std::vector<iShaderDriver*> drivers;
  bool isEnableWriteColor = true;
  bool isEnableForcedWriteDepth = false;
  cMaterialContainer* pMaterialContainer = nullptr;
};
