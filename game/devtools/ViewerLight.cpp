/*
 * Keeps a direction both as a vector, which drawing reads, and as pitch and yaw, which mouse
 * turning changes. setDirection derives the angles from the vector, and update rebuilds the vector
 * from the angles. Call initialize or setDirection before the first update, since turning starts
 * from the stored angles.
 */
#include "game/devtools/ViewerLight.h"

#include <cmath>

#include "engine/math/zirn_vector4d.h"
#include "engine/system/Interface.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/Renderer.h"

namespace {

const _sSerial::_sVector4d kSphereColour = {0.5f, 0.5f, 1.0f, 1.0f};
const _sSerial::_sVector4d kConeColour = {0.75f, 0.75f, 1.0f, 1.0f};

}  // namespace

void cViewerLight::initialize() {
  setSphere({0.0f, 0.0f, 0.0f}, 1.0f);
  setDirection({0.0f, -1.0f, 0.0f});
  setCone(kDefaultConeLength, kDefaultConeAngle);
}

_sSerial::_sVector3d cViewerLight::directionOf(float pitch, float yaw) {
  const float cp = std::cos(pitch);
  return {cp * std::cos(yaw), std::sin(pitch), -cp * std::sin(yaw)};
}

void cViewerLight::setDirection(const _sSerial::_sVector3d& d) {
  // The length is kept as given, and getConeApex scales by it, so pass a unit vector. update
  // replaces it with one of unit length.
  vDirection = d;
  fYaw = std::atan2(-d.z, d.x);
  // The horizontal length once the yaw is turned back.
  const float h = d.x * std::cos(-fYaw) + d.z * std::sin(-fYaw);
  // For (0, 1, -1) the yaw is pi / 2, h is 1 and the pitch is pi / 4.
  fPitch = std::atan2(d.y, h);
}

void cViewerLight::update() {
  const bool letter = _sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_C);
  const bool button = _sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kMOUSE_LEFT);
  if (!letter || !button) return;
  fPitch += kTurnPerCount * static_cast<float>(_sInterface::getMouseVecY());
  fYaw += kTurnPerCount * static_cast<float>(_sInterface::getMouseVecX());
  vDirection = directionOf(fPitch, fYaw);
}

_sSerial::_sVector3d cViewerLight::getConeApex() const {
  // The extra radius makes the cone end on the sphere. With the values from initialize the apex is
  // at (0, 1.25, 0) and the cone reaches down to y = 1.
  const float back = fConeLength + fRadius;
  return {vCentre.x - back * vDirection.x, vCentre.y - back * vDirection.y, vCentre.z - back * vDirection.z};
}

void cViewerLight::draw() const {
  const cRenderer* renderer = cRenderer::getInstance();
  cLineArt* art = renderer != nullptr ? renderer->getLineArt() : nullptr;
  if (art == nullptr) return;
  art->drawSphere(vCentre, fRadius, &kSphereColour);
  art->drawCone(getConeApex(), vDirection, fConeLength, fConeAngle, &kConeColour);
}
