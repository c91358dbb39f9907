// cClonedMaterialCarModel: a car model that remembers which body colour it wears and makes
// further models of the same car on its own loaded files: a clone is built on the source's
// resource storage (as an external storage it never frees) and team sticker instead of loading
// its own, so the source must outlive its clones.
#pragma once

#include <cstdint>

#include "game/carmodel/CarModel.h"

class cClonedMaterialCarModel : public cCarModel {
public:
  explicit cClonedMaterialCarModel(const cCarSpec* carSpec);
  ~cClonedMaterialCarModel() override;

  // The model's painting, then the colour is remembered whether or not it had a material.
  void onPaintColor(unsigned long color) override;
  // The model's reset; the colour is forgotten.
  void resetMaterial() override;

  // False while no colour was painted since the last reset.
  bool getCurrentBodyColorIndex(unsigned long& out) const;
  uint32_t getBodyColorNumber() const { return static_cast<uint32_t>(colorMaterials.size()); }
  bool isEnableDrawShadowMap() const { return enableDrawShadow; }
  bool isUseExternalResource() const { return externalStorage; }

  // A new model of this model's spec, created on this model's storage and team sticker, without
  // shape caching; the caller owns it.
  cClonedMaterialCarModel* createClone(long projLightIndex, unsigned char shadowMap, bool paint, bool allColors,
                                       bool loadNow, unsigned short baseSortGroup);

  bool painted = false;
  uint32_t currentColor = 0xFFFFFFFFu;
};
