// The car's combiners and parts textures behind iCarPartsSeam: the builder and the tyre model
// reach them only through the seam, and this unit installs the one object that forwards to
// the real classes during static initialisation, so the game has it from the start.
#include "game/carmodel/seam/CarPartsSeam.h"

#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/MOTTexture.h"
#include "game/carmodel/NumberPlateTexture.h"
#include "game/carmodel/ShadowCarObjectCombiner.h"
#include "game/carmodel/TextureCombiner.h"
#include "game/playerdata/CarDB.h"
#include "game/util/SingletonSupport.h"

namespace {

// The plate and sticker files live below the car data root, the folder the car database
// reads its cars from; without a database they are listed below the working directory.
const char* carDataRoot() {
  const cCarDB* db = tSingletonSupport<cCarDB>::_pInstance;
  return db != nullptr ? db->getRoot() : "";
}

class cCarPartsSeam final : public iCarPartsSeam {
public:
  const char* getNumberPlateModelFileName() const override { return cNumberPlateTexture::getModelFileName(); }
  const char* getMOTModelFileName() const override { return cMOTTexture::getModelFileName(); }
  void addNumberPlateResource(cResourceList* list) const override {
    cNumberPlateTexture::addResource(list, carDataRoot());
  }
  void addMOTResource(cResourceList* list) const override { cMOTTexture::addResource(list, carDataRoot()); }

  iCarObjectCombiner* createObjectCombiner() const override { return new cCarObjectCombiner(); }
  iCarObjectCombiner* createShadowCombiner() const override { return new cShadowCarObjectCombiner(); }

  // A combiner of the other kind (or none) is refused rather than misread. The texture
  // combiner is optional: one that is not ours leaves the UVs as they are.
  bool combineObject(iCarObjectCombiner* combiner, const tShaderOptions* options,
                     iTextureCombiner* textures) const override {
    auto* c = dynamic_cast<cCarObjectCombiner*>(combiner);
    return c != nullptr && c->combine(options, dynamic_cast<cTextureCombiner*>(textures));
  }
  cCarObject* getCombinedObject(iCarObjectCombiner* combiner) const override {
    auto* c = dynamic_cast<cCarObjectCombiner*>(combiner);
    return c != nullptr ? c->pCombinedObject : nullptr;
  }
  // The shadow combiner keeps an earlier result: it is freed first so a second combine of the
  // same combiner neither leaks nor fails. destroy empties the sources, so they are kept.
  bool combineShadow(iCarObjectCombiner* combiner, const tShaderOptions* options) const override {
    auto* c = dynamic_cast<cShadowCarObjectCombiner*>(combiner);
    if (c == nullptr) return false;
    if (c->getCombinedObject() != nullptr) {
      std::vector<iCarObjectCombiner::sSource> sources = c->sources;
      c->destroy();
      c->sources = std::move(sources);
    }
    return c->combine(options);
  }
  cShadowModelObject* getCombinedShadowObject(iCarObjectCombiner* combiner) const override {
    auto* c = dynamic_cast<cShadowCarObjectCombiner*>(combiner);
    return c != nullptr ? c->getCombinedObject() : nullptr;
  }
};

cCarPartsSeam s_seam;

struct cCarPartsSeamInstaller {
  cCarPartsSeamInstaller() { iCarPartsSeam::set(&s_seam); }
};
const cCarPartsSeamInstaller kInstaller;

}  // namespace
