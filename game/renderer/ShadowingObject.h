// Shadow-casting model objects.
//
// cShadowingObject (the car object's base) keeps, besides its own models, a shadow model made
// of the shapes that cast shadows (the derived class decides which), each drawn with an
// opaque "shadowMap" variant of its material into a shadow scene manager, and one shadow
// clipper per casting model that the renderer's shadow light fits its map around each frame.
//
// cShadowModelObject is a plain model object whose models are the casters themselves (the
// merged shadow geometry of a car), drawn straight into a shadow scene manager.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "game/renderer/ModelObject.h"

class cShadowClipper;

class cShadowingObject : public cModelObject {
public:
  cShadowingObject();
  ~cShadowingObject() override;

  // Queues this frame's shadow work (not the object's own models, which the derived class
  // queues before calling it).
  void draw() override;
  void destroy() override;
  virtual bool isShadowShape(const _sSerial::_sShape* shape) const = 0;

  // Builds the shadow model and the clippers; once after load.
  void createShadowModel(unsigned char shadowMapIndex);

  void setEnableDrawShadow(bool on) { bDrawShadow = on; }
  bool isEnableDrawShadow() const { return bDrawShadow; }
  void setEnableClipShadow(bool on) { bClipShadow = on; }
  bool isEnableClipShadow() const { return bClipShadow; }

  _sModel* getShadowModel() const { return pShadowModel; }
  _sSerial::_sShapeHeader* getShadowShapeHeader() const { return pShadowShapeHeader; }
  const std::map<_sSerial::_sState*, _sSerial::_sState*>& getShadowMaterials() const { return shadowMaterials; }
  const std::vector<cShadowClipper*>& getShadowClippers() const { return shadowClippers; }
  uint32_t getShadowMapIndex() const { return ulShadowMapIndex; }
  // Another shadow map slot for the clippers (the shadow model is kept).
  void setShadowMapIndex(unsigned long index) { ulShadowMapIndex = static_cast<uint32_t>(index); }

  // The scene manager the shadow model goes to; its owner writes it.
  uint32_t ulShadowSceneManagerID;  // kSCENE_MANAGER_ID_SHADOW_0 at first

protected:
  // Registers every clipper with the renderer's shadow light of the index.
  void clipShadow() const;

  _sSerial::_sShapeHeader* pShadowShapeHeader = nullptr;
  std::map<_sSerial::_sState*, _sSerial::_sState*> shadowMaterials;
  _sModel* pShadowModel = nullptr;
  bool bDrawShadow = true;
  bool bClipShadow = true;
  std::vector<cShadowClipper*> shadowClippers;
  uint32_t ulShadowMapIndex = 0;
};

class cShadowModelObject : public cModelObject {
public:
  cShadowModelObject() = default;
  ~cShadowModelObject() override;

  bool arrange(const tShaderOptions* options) override;
  void draw() override;
  void destroy() override;

  // Registers every clipper with the renderer's shadow light of the shadow map index.
  void clip();
  // The matrix the models and clippers follow; null: the own world matrix.
  void entryWorldMatrix(_sSerial::_sMatrix34* matrix);
  void setShadowMapIndex(unsigned long index) { ulShadowMapIndex = static_cast<uint32_t>(index); }
  uint32_t getShadowMapIndex() const { return ulShadowMapIndex; }
  const std::vector<cShadowClipper*>& getShadowClippers() const { return shadowClippers; }

private:
  _sSerial::_sMatrix34* placement() { return pWorldMatrix != nullptr ? pWorldMatrix : &ownWorldMatrix; }

  std::vector<cShadowClipper*> shadowClippers;
  uint32_t ulShadowMapIndex = 0;
  _sSerial::_sMatrix34* pWorldMatrix = nullptr;
};
