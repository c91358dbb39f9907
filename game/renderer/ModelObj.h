// The light model objects of the front screens (a selection globe, a garage item):
// cModelObj merges any number of shape headers into one header of its own, ordered by fill
// type, on private clones of the materials (a cClonedResource), and draws it as one model;
// cStandaloneModelObj adds a world matrix of its own; cEasyModelObj loads its database itself
// through a resource storage and builds the model once the file has arrived.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/zirn_matrix34.h"
#include "game/renderer/ShaderOptions.h"

class _sModel;
class _sSceneManager;
class cResourceStorage;
namespace _sSerial {
class _sSceneDatabase;
class _sShape;
class _sShapeHeader;
class _sState;
}  // namespace _sSerial

class cClonedResource {
public:
  cClonedResource() = default;
  ~cClonedResource() { destroy(); }
  cClonedResource(const cClonedResource&) = delete;
  cClonedResource& operator=(const cClonedResource&) = delete;

  // The material's clone, made on the first request.
  _sSerial::_sState* clone(_sSerial::_sState* material);
  std::map<_sSerial::_sState*, _sSerial::_sState*>& getMaterialMap() { return materials; }
  // Every clone off the debugger and released.
  void destroy();
  void initialize() { destroy(); }
  void attachToDebugger(const char* groupName);
  void detachFromDebugger();

private:
  std::map<_sSerial::_sState*, _sSerial::_sState*> materials;
};

class cModelObj {
public:
  cModelObj() = default;
  virtual ~cModelObj();
  cModelObj(const cModelObj&) = delete;
  cModelObj& operator=(const cModelObj&) = delete;

  // Merges the headers (opaque, then punch-through, then transparent shapes) and builds the model.
  virtual bool initialize(const std::vector<_sSerial::_sShapeHeader*>& headers, const tShaderOptions* options);
  virtual void destroy();
  // Only for an initialised object.
  virtual void draw(_sSceneManager* manager);
  virtual bool postInitialized(const tShaderOptions* options);
  virtual void preDestroy();

  bool initialize(_sSerial::_sSceneDatabase* database, const tShaderOptions* options);
  bool initialize(_sSerial::_sShapeHeader* header, const tShaderOptions* options);
  void entryWorldMatrix(_sSerial::_sMatrix34* matrix);
  _sSerial::_sMatrix34* getWorldMatrix() const;
  bool isInitialized() const { return pModel != nullptr; }
  void setName(const char* name) { strName = name != nullptr ? name : ""; }
  const char* getName() const { return strName.c_str(); }
  // target draws source's display list with the clone of source's material, within its bounds.
  void copy(const _sSerial::_sShape* source, _sSerial::_sShape* target);

  _sModel* getModel() const { return pModel; }
  _sSerial::_sShapeHeader* getMergedHeader() const { return pMergedHeader; }
  cClonedResource* getClonedResource() const { return pClonedResource; }

protected:
  // The merged header's distinct materials.
  std::vector<_sSerial::_sState*> mergedMaterials() const;

  cClonedResource* pClonedResource = nullptr;
  _sSerial::_sShapeHeader* pMergedHeader = nullptr;
  _sModel* pModel = nullptr;
  std::string strName;
};

class cStandaloneModelObj : public cModelObj {
public:
  cStandaloneModelObj();
  ~cStandaloneModelObj() override;

  bool postInitialized(const tShaderOptions* options) override;
  _sSerial::_sMatrix34& getOwnWorldMatrix() { return ownWorldMatrix; }

protected:
  _sSerial::_sMatrix34 ownWorldMatrix;
};

class cEasyModelObj : public cStandaloneModelObj {
public:
  cEasyModelObj() = default;
  ~cEasyModelObj() override;

  void destroy() override;
  // Starts loading the file; immediate waits for it and builds the model at once.
  virtual bool initialize(const char* path, bool immediate, const tShaderOptions* options);
  // The model from the storage's first database; false without one.
  virtual bool onLoadedResource(const tShaderOptions* options);

  using cModelObj::initialize;
  // Once per frame: false when nothing was started or building failed; true while loading or
  // when ready.
  bool pollLoading();
  bool isLoading() const { return pModel == nullptr && pStorage != nullptr; }
  void dump() const;

  cResourceStorage* getStorage() const { return pStorage; }

private:
  cResourceStorage* pStorage = nullptr;
  tShaderOptions* pSavedOptions = nullptr;
};
