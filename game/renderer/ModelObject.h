// cModelObject: one loaded scene database made drawable. Every shape header becomes one engine
// model built on the object's private copy of the header and its materials (so that paints,
// tints and retextures stay the object's own), the copies get their shader drivers, the
// textures are made resident, and each draw queues the models into one of the renderer's
// numbered scene managers. The shadow-casting, car and course objects build on it.
//
// cMaterial: a set of materials from a database that holds materials only (a car colour, a
// lamp set). setMaterial lays it over a model object by material name; resetMaterial goes back
// to the object's own materials.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/math/zirn_matrix34.h"
#include "engine/scene/zirn_model.h"
#include "game/renderer/ShaderOptions.h"

class cResourceDuplicator;
namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}  // namespace _sSerial

class cMaterial {
public:
  cMaterial() = default;
  // Frees the list only: the owner calls destroy first.
  ~cMaterial() = default;
  cMaterial(const cMaterial&) = delete;
  cMaterial& operator=(const cMaterial&) = delete;

  // A deep copy of every material of the database, each with its shader driver attached.
  void load(_sSerial::_sSceneDatabase* database, const tShaderOptions* options);
  // The first material of the name (or full name); null when none matches.
  _sSerial::_sState* getState(const char* name) const;
  _sSerial::_sState* getStateByFullName(const char* fullName) const;
  // Drivers detached, the copies released, the list emptied.
  void destroy();
  void dump() const;

  const std::vector<_sSerial::_sState*>& getStates() const { return states; }

private:
  std::vector<_sSerial::_sState*> states;
};

class cModelObject {
public:
  cModelObject();
  virtual ~cModelObject();
  cModelObject(const cModelObject&) = delete;
  cModelObject& operator=(const cModelObject&) = delete;

  // From a file (its texture files dropped after loading); false for an empty path or a file
  // that gives no database.
  virtual bool load(const char* path, const tShaderOptions* options);
  // Over a database the caller keeps.
  virtual bool load(_sSerial::_sSceneDatabase* database, const tShaderOptions* options);
  // Builds the models from the database; load calls it.
  virtual bool arrange(const tShaderOptions* options);
  virtual void update();
  // Queues every model into the scene manager numbered ulSceneManagerID while loaded.
  virtual void draw();
  // Back to the empty, unloaded state; safe on an object already empty.
  virtual void destroy();
  virtual void setMaterial(cMaterial* material);
  virtual void resetMaterial();

  void setSortGroup(unsigned short group);
  // Each model's group + delta, cut to 16 bits.
  void addSortGroup(short delta);
  void setDepthBias(signed char bias, float rate);
  // Hides or shows the models whose names end with footer; true when any matched.
  bool hideModelByFooter(const char* footer, bool hide);
  void cacheTexture();
  // The distinct textures the models' materials draw with (cacheTexture's set).
  std::set<_sSerial::_sTexture*> collectTextures() const;

  _sSerial::_sSceneDatabase* getSceneDatabase() const { return pSceneDatabase; }
  void setName(const char* name) { strName = name != nullptr ? name : ""; }
  const char* getName() const { return strName.c_str(); }

  static bool isBeginWith(const char* text, const char* prefix);
  static bool isTerminateWith(const char* text, const char* suffix);

  bool attachResourceToDebugger(const char* groupName);
  bool detachResourceFromDebugger();
  void dump() const;

  bool isLoaded() const { return bLoaded; }
  const std::vector<_sModel*>& getModels() const { return models; }
  cResourceDuplicator* getDuplicator() const { return pDuplicator; }
  _sSerial::_sMatrix34& getOwnWorldMatrix() { return ownWorldMatrix; }

  // Read by the course object's draw only; its owner writes it.
  bool bCulling = false;
  // The renderer scene manager the models go to (kSCENE_MANAGER_ID_MAIN at first).
  uint32_t ulSceneManagerID;

protected:
  // Every shape of every model with its material, in model then shape order.
  template <class F>
  void forEachShape(F&& f) const;
  // The distinct materials of every shape of every model.
  std::set<_sSerial::_sState*> collectMaterials() const;
  // The arranged-materials map rebuilt from the shapes as they are now.
  void recordArrangedMaterials();
  // The models are deleted, the duplicator and (unless the caller's) the database released.
  void releaseModels();

  bool bLoaded = false;
  std::vector<_sModel*> models;
  _sSerial::_sSceneDatabase* pSceneDatabase = nullptr;
  bool bDatabaseFromCaller = false;
  _sSerial::_sMatrix34 ownWorldMatrix;
  cResourceDuplicator* pDuplicator = nullptr;
  std::map<_sSerial::_sShape*, _sSerial::_sState*> arrangedMaterials;
  std::string strName;
};

template <class F>
void cModelObject::forEachShape(F&& f) const {
  for (_sModel* model : models) {
    _sSerial::_sShapeHeader* header = model != nullptr ? model->getShapeHeader() : nullptr;
    if (header == nullptr) continue;
    const int32_t n = header->getShapeNumber();
    for (int32_t i = 0; i < n; ++i) {
      _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(i));
      if (shape != nullptr) f(model, shape);
    }
  }
}
