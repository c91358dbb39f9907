// iCarPartsSeam: what the car builder and the tyre model ask of the car's combiners and parts
// textures (cCarObjectCombiner, cShadowCarObjectCombiner, cNumberPlateTexture, cMOTTexture),
// which live in units of their own. Their side installs one object here with set(); until
// then the builder makes no number plate or sticker objects and lists none of their files, and
// the tyre model's combine fails (its part objects keep drawing).
#pragma once

#include "game/renderer/ShaderOptions.h"

class cCarObject;
class cResourceList;
class cShadowModelObject;
class iCarObjectCombiner;
class iTextureCombiner;

class iCarPartsSeam {
public:
  virtual ~iCarPartsSeam() = default;

  // cNumberPlateTexture::getModelFileName and cMOTTexture::getModelFileName: the models'
  // names below the car data root, each beginning with "/".
  virtual const char* getNumberPlateModelFileName() const = 0;
  virtual const char* getMOTModelFileName() const = 0;
  // cNumberPlateTexture::addResource and cMOTTexture::addResource.
  virtual void addNumberPlateResource(cResourceList* list) const = 0;
  virtual void addMOTResource(cResourceList* list) const = 0;

  // A new, empty cCarObjectCombiner or cShadowCarObjectCombiner, owned by the caller.
  virtual iCarObjectCombiner* createObjectCombiner() const = 0;
  virtual iCarObjectCombiner* createShadowCombiner() const = 0;
  // cCarObjectCombiner::combine of a combiner from createObjectCombiner, and its combined object.
  virtual bool combineObject(iCarObjectCombiner* combiner, const tShaderOptions* options,
                             iTextureCombiner* textures) const = 0;
  virtual cCarObject* getCombinedObject(iCarObjectCombiner* combiner) const = 0;
  // cShadowCarObjectCombiner::combine of one from createShadowCombiner, and getCombinedObject.
  virtual bool combineShadow(iCarObjectCombiner* combiner, const tShaderOptions* options) const = 0;
  virtual cShadowModelObject* getCombinedShadowObject(iCarObjectCombiner* combiner) const = 0;

  // The installed object, or null; not owned.
  static iCarPartsSeam* get() { return s_pInstance; }
  static void set(iCarPartsSeam* seam) { s_pInstance = seam; }

private:
  static inline iCarPartsSeam* s_pInstance = nullptr;
};
