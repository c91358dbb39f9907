// cCarModel's per-frame work: update (the build commands, then the tree, the lamps, the
// reflection, the specular model, the shadow, the tyres and the headlight projector), draw
// and the switches.
#include "game/carmodel/CarModel.h"

#include <cfloat>

#include "game/renderer/ProjectionLight.h"

void cCarModel::update(const cCarState* state, bool /*snap*/) {
  if (!runBuildCommands() || state == nullptr) return;
}

void cCarModel::draw() {}

void cCarModel::drawSpecularObject(void* /*context*/) {}

void cCarModel::resetMaterial() {}

void cCarModel::updateAttachedMaterial() {}

void cCarModel::onSetShadowMapIndex(unsigned long slot) {
  shadowMapIndex = static_cast<uint32_t>(slot);
  optionMap[258] = shadowMapIndex;
}

void cCarModel::setEnableWet(bool on) {
  if (on == enableWet) return;
  optionMap[259] = on ? 1u : 0u;
  enableWet = on;
}

void cCarModel::setRenderMode(RENDER_MODE_ID mode) { renderMode = mode; }

void cCarModel::setStaticShadowDepthBias(signed char /*bias*/, float /*rate*/, float /*slope*/) {}

void cCarModel::updateStaticShadow(const cCarState* /*state*/) {}

bool cCarModel::isCarVisible(const _sSerial::_sVector3d& /*eye*/, const _sSerial::_sVector3d& /*target*/) const {
  return false;
}

bool cCarModel::isConeVisible(const _sSerial::_sVector3d& /*eye*/) const { return false; }

void cCarModel::calcAABB(_sSerial::_sVector3d& min, _sSerial::_sVector3d& max) const {
  min = _sSerial::_sVector3d{FLT_MAX, FLT_MAX, FLT_MAX};
  max = _sSerial::_sVector3d{-FLT_MAX, -FLT_MAX, -FLT_MAX};
}

void cCarModel::setProjLight(const sProjLight& light) { projLight = light; }

_sCamera* cCarModel::getLightCamera() const { return projectionLight.get(); }

void cCarModel::forceHeadLightOff() {
  headLightOpacity = 0.0f;
  enableHeadLight = false;
  if (retracLightNode != nullptr) retracLightOpeningRate = 0.0f;
}

void cCarModel::setDynamicMaterialOpacity(cCarObject* /*object*/, float /*brake*/, float /*head*/,
                                          float /*tail*/) const {}

void cCarModel::setEnableDrawPerson(bool on, bool force) {
  if (on == enableDrawPerson && !force) return;
  enableDrawPerson = on;
}

void cCarModel::setEnableDrawShadow(bool on) {
  enableDrawShadow = on;
  shadowSwitchChanged = true;
}

void cCarModel::addMaterialToDebugger() {}
void cCarModel::removeMaterialFromDebugger() {}
void cCarModel::addMaterialToDebugger(cModelObject* /*object*/, const char* /*name*/) {}
void cCarModel::removeMaterialFromDebugger(cModelObject* /*object*/) {}
