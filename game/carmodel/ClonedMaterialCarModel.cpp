// The cloned-material car model: colour memory and clones on the source's files.
#include "game/carmodel/ClonedMaterialCarModel.h"

cClonedMaterialCarModel::cClonedMaterialCarModel(const cCarSpec* carSpec) : cCarModel(carSpec) {}

cClonedMaterialCarModel::~cClonedMaterialCarModel() = default;

void cClonedMaterialCarModel::onPaintColor(unsigned long color) {
  cCarModel::onPaintColor(color);
  painted = true;
  // Narrowed to 32 bits, so where unsigned long is 64 bits wide the upper half is dropped.
  currentColor = static_cast<uint32_t>(color);
}

void cClonedMaterialCarModel::resetMaterial() {
  cCarModel::resetMaterial();
  // currentColor keeps its old value; painted alone decides whether it counts, so test painted
  // before reading the field.
  painted = false;
}

bool cClonedMaterialCarModel::getCurrentBodyColorIndex(unsigned long& out) const {
  // out is left untouched here, so a caller must not rely on it after false.
  if (!painted) return false;
  out = currentColor;
  return true;
}

cClonedMaterialCarModel* cClonedMaterialCarModel::createClone(long projLightIndex, unsigned char shadowMap, bool paint,
                                                              bool allColors, bool loadNow,
                                                              unsigned short baseSortGroup) {
  // The clone starts with its own colour memory; painted and currentColor are not copied across.
  auto* clone = new cClonedMaterialCarModel(spec);
  clone->create(projLightIndex, shadowMap, paint, allColors, loadNow, storage, userTeamStickerTexture, baseSortGroup,
                false);
  return clone;
}
