// cCarModel's files and what the build commands make of them: the resource list, the parts
// objects, the sub-objects, colours, stickers, the plate, caching and combining.
#include "game/carmodel/CarModel.h"

void cCarModel::createResourceList(const cCarSpec*, bool, bool, bool, bool, bool, cResourceList*) {}
void cCarModel::pickupResource(unsigned short, const unsigned short*, cResourceList*) {}
bool cCarModel::getBodyColorResourceName(unsigned short, long, char* out) {
  if (out != nullptr) out[0] = '\0';
  return false;
}
bool cCarModel::getEventStickerResourceName(unsigned long, bool, std::string& out) {
  out.clear();
  return false;
}
void cCarModel::onCreatePartsObject() {}
void cCarModel::onCreateSubObject() {}
void cCarModel::onCreateUserTeamSticker() {}
void cCarModel::onCreateColorMaterial(unsigned long) {}
void cCarModel::onPaintColor(unsigned long) {}
bool cCarModel::onCacheAllResourceTextures(unsigned long) { return true; }
bool cCarModel::onCacheAllResourceShapes(unsigned long) { return true; }
void cCarModel::assignEventSticker(cCarObject*, unsigned long) const {}
void cCarModel::onChangeEventStricker(unsigned long) {}
void cCarModel::replaceNumberPlateTexture(cPartsTexture*) {}
void cCarModel::resetNumberPlateTexture() {}
void cCarModel::updateNumberPlate() {}
bool cCarModel::combineCarObject(iTextureCombiner*) { return false; }
void cCarModel::cacheCombinedShapes() {}
void cCarModel::enumShape(std::set<_sSerial::_sShape*>&) {}
bool cCarModel::isCustomMufflerEquipped() const { return false; }
cCarObject* cCarModel::findByCategory(unsigned short) const { return nullptr; }
void cCarModel::destroyMaterial() {}
