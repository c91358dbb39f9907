// The light table and the active list.
#include "engine/scene/zirn_light.h"

#include "engine/scene/zirn_scene.h"

// Keeps two shared tables: the scene's slot table, which finds a light by number, and lightInfo,
// which holds the slots of the active lights. Adding and removing copy the current slots out,
// change the copy and ucNumber, and hand the copy to rebuild, which writes the other bytes afresh.
// A light needs a slot from initialize before it can be listed, since the list stores slot numbers
// and not pointers.
_sLight::LightInfo _sLight::lightInfo = {};

_sLight* _sLight::get(unsigned long n) { return n < _sScene::kLightCount ? _sScene::pLightList[n] : nullptr; }

void _sLight::entry(unsigned long n, _sLight* light) {
  if (n < _sScene::kLightCount) _sScene::pLightList[n] = light;
}

void _sLight::erase(unsigned long n) { entry(n, nullptr); }

void _sLight::initialize(unsigned long kind, unsigned long slot) {
  ulKind = static_cast<uint32_t>(kind);
  if (slot == 0) {
    // The search starts at 1 because slot 0 stands for no slot; with the table full, slot stays 0
    // and the entry below is skipped.
    for (uint32_t n = 1; n < _sScene::kLightCount; ++n) {
      if (_sScene::pLightList[n] == nullptr) {
        slot = n;
        break;
      }
    }
  }
  ulSlot = static_cast<uint32_t>(slot);
  if (slot >= 1 && slot < _sScene::kLightCount) _sScene::pLightList[slot] = this;
}

// count must not exceed kMaxActive, the size of ordered; both callers see to that.
void _sLight::rebuild(const uint8_t* slots, uint32_t count) {
  uint8_t ordered[kMaxActive] = {};
  uint32_t written = 0;
  uint32_t directional = 0;
  uint32_t code = 0;
  // Directional lights first, then the others; each group keeps its order.
  for (uint32_t pass = kKIND_DIRECTIONAL; pass <= kKIND_OTHER; ++pass) {
    for (uint32_t i = 0; i < count; ++i) {
      const _sLight* light = get(slots[i]);
      if (light == nullptr || light->ulKind != pass) continue;
      if (pass == kKIND_DIRECTIONAL) {
        // The second, third and fourth directional light add 4, 3 and 2, and each light of the
        // other kind adds 1: two directional and one other give 5. With a directional light
        // present, each mix of up to four has its own code from 0 to 9.
        if (written != 0) code += 5 - written;
        ++directional;
      } else {
        code += 1;
      }
      ordered[written++] = slots[i];
    }
  }
  // Entries whose light is gone or of another kind keep their places after the listed ones.
  for (uint32_t i = 0; i < count && written < count; ++i) {
    const _sLight* light = get(slots[i]);
    if (light != nullptr && (light->ulKind == kKIND_DIRECTIONAL || light->ulKind == kKIND_OTHER)) continue;
    ordered[written++] = slots[i];
  }
  for (uint32_t i = 0; i < kMaxActive; ++i) lightInfo.ucSlot[i] = i < count ? ordered[i] : 0;
  lightInfo.ucCode = static_cast<uint8_t>(code);
  lightInfo.ucDirectionalNumber = static_cast<uint8_t>(directional);
  uint32_t listed = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const _sLight* light = get(ordered[i]);
    if (light != nullptr && (light->ulKind == kKIND_DIRECTIONAL || light->ulKind == kKIND_OTHER)) ++listed;
  }
  lightInfo.ucListedNumber = static_cast<uint8_t>(listed);
}

bool _sLight::addToList() {
  // Only lights of the two listed kinds with a slot of their own take a place.
  if (ulKind != kKIND_DIRECTIONAL && ulKind != kKIND_OTHER) return false;
  if (ulSlot == 0 || ulSlot >= _sScene::kLightCount) return false;
  const uint32_t count = lightInfo.ucNumber;
  if (count >= kMaxActive) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (lightInfo.ucSlot[i] == ulSlot) return false;
  }
  uint8_t slots[kMaxActive] = {};
  for (uint32_t i = 0; i < count; ++i) slots[i] = lightInfo.ucSlot[i];
  slots[count] = static_cast<uint8_t>(ulSlot);
  lightInfo.ucNumber = static_cast<uint8_t>(count + 1);
  rebuild(slots, count + 1);
  return true;
}

void _sLight::removeFromList() {
  uint32_t count = lightInfo.ucNumber;
  if (count > kMaxActive) count = kMaxActive;
  if (count == 0) {
    lightInfo.ucCode = 0;
    lightInfo.ucDirectionalNumber = 0;
    lightInfo.ucListedNumber = 0;
    return;
  }
  uint8_t slots[kMaxActive] = {};
  for (uint32_t i = 0; i < count; ++i) slots[i] = lightInfo.ucSlot[i];
  for (uint32_t i = 0; i < count; ++i) {
    if (slots[i] != ulSlot) continue;
    for (uint32_t j = i + 1; j < count; ++j) slots[j - 1] = slots[j];
    --count;
    lightInfo.ucNumber = static_cast<uint8_t>(count);
    break;
  }
  // Runs even when this light was not found, which brings the code and counts up to date with
  // kinds changed since.
  rebuild(slots, count);
}

void _sLight::enable(bool on) {
  if (on == bEnable) return;
  // Only the two listed kinds are ever enabled.
  if (on && ulKind != kKIND_DIRECTIONAL && ulKind != kKIND_OTHER) return;
  if (on) {
    addToList();
  } else {
    // Turning off has no kind test, so a light whose kind has since changed can still leave the
    // list.
    removeFromList();
  }
  bEnable = on;
}

void _sLight::attach() { addToList(); }

void _sLight::detach() { removeFromList(); }

void _sLight::terminate() {
  // The list is searched by slot number, so this has to come before ulSlot is reset.
  if (bEnable) {
    removeFromList();
    bEnable = false;
  }
  if (ulSlot != 0) erase(ulSlot);
  ulKind = kKIND_NONE;
  ulSlot = 0;
  bEnable = false;
}
