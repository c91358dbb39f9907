// cCarRenderObj: a small, self-contained car for the developer tools' viewers: it owns a
// builder, a render tree, the part objects, a tyre model and, when the caller gives no
// storage, a resource storage of its own that it loads at once. The race uses the car model.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/zirn_matrix34.h"

class cCarBuilder;
class cCarObject;
class cCarState;
class cCarTireModel;
class cRenderNullNode;
class cResourceList;
class cResourceStorage;
struct cCarSpec;

class cCarRenderObj {
public:
  cCarRenderObj();
  ~cCarRenderObj();
  cCarRenderObj(const cCarRenderObj&) = delete;
  cCarRenderObj& operator=(const cCarRenderObj&) = delete;

  // Builds the whole car; without a storage it loads one of its own (blocking).
  void initialize(const cCarSpec& spec, cResourceStorage* storage);
  // Every file of the car: see cCarBuilder::addResource.
  static void addResource(unsigned short carId, const unsigned short* parts, cResourceList* list, bool withLights);
  // The body placed by the state's matrix, then the wheels by its wheel matrices.
  void update(const cCarState* state);
  // Part objects, the wheels, then the plate lights; never the light cones.
  void draw();
  cRenderNullNode* getRoot() const { return pRoot; }
  bool isCompleted() const { return false; }
  void destroy();

  const std::vector<cCarObject*>& getPartsObjects() const { return partsObjects; }
  const std::vector<cCarObject*>& getLightConeObjects() const { return lightConeObjects; }
  const std::vector<cCarObject*>& getPlateLightObjects() const { return plateLightObjects; }
  cCarTireModel* getTireModel() const { return pTireModel; }
  cResourceStorage* getStorage() const { return pStorage; }
  bool ownsStorage() const { return bOwnStorage; }

private:
  std::unique_ptr<cCarSpec> pSpec;
  cResourceStorage* pStorage = nullptr;
  bool bOwnStorage = false;
  cCarBuilder* pBuilder = nullptr;
  std::vector<cCarObject*> partsObjects;
  std::vector<cCarObject*> lightConeObjects;
  std::vector<cCarObject*> plateLightObjects;
  cCarTireModel* pTireModel = nullptr;
  cRenderNullNode* pRoot = nullptr;
  _sSerial::_sMatrix34 bodyMatrix = _sSerial::_sMatrix34::unit;
};
