/*
 * Runs a kit particle animation from a storage it loads and owns, and pushes a pose, a size and
 * two colour bounds into it before each animation step. The setters only store their values;
 * onUpdate applies them, and only while bUpdating is set. Since initialize restores the defaults
 * and switches the aura off, an owner sets its values and flags after that call.
 */
#include "game/effect/CarAura.h"

#include <string>

#include "game/kit2d_modules/velm_custom_particle.h"
#include "game/kit2d_modules/velm_particle_system.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostPath.h"

namespace {

// With these bounds red and blue range from 0 to 1 while green stays 0. The fourth component is
// not used by setRange.
const _sSerial::_sVector4d kLow = {0.0f, 0.0f, 0.0f, 0.0f};
const _sSerial::_sVector4d kHigh = {1.0f, 0.0f, 1.0f, 0.0f};

void setRange(VelmColourRange& r, const _sSerial::_sVector4d& low, const _sSerial::_sVector4d& high) {
  r.min[0] = low.x, r.min[1] = low.y, r.min[2] = low.z;
  r.max[0] = high.x, r.max[1] = high.y, r.max[2] = high.z;
}

}  // namespace

cCarAura::cCarAura() : mtxEmitter(_sSerial::_sMatrix34::unit), fAuraSize(1.0f), v4ColorLow(kLow), v4ColorHigh(kHigh) {}

// The qualified name fixes the call to this class's version, as a destructor never dispatches to a
// more derived one.
cCarAura::~cCarAura() { cCarAura::destroy(); }

void cCarAura::destroy() {
  // The effect is torn down before the storage because it runs on a data instance that the storage
  // supplies.
  cRawVostEffect::destroy();
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
}

void cCarAura::initialize() {
  destroy();
  mtxEmitter = _sSerial::_sMatrix34::unit;
  fAuraSize = 1.0f;
  v4ColorLow = kLow;
  v4ColorHigh = kHigh;
  // The kit data of the aura, loaded at once.
  const std::string path = VOST_PATH(kFolder, kName);
  cResourceList list;
  list.addFile(path.c_str(), cResourceList::kTYPE_VELOSTRA);
  pStorage = new cResourceStorage;
  pStorage->initialize(&list);
  // Loading has to finish here, since the next line asks the storage for the instance.
  pStorage->load(true);
  cRawVostEffect::initialize(pStorage->getVelkDataInst(path.c_str()), 0, 1.0f);
  bUpdating = false;
  bVisible = false;
}

_sSerial::_sMatrix34 cCarAura::placementOf(const _sSerial::_sMatrix34& m, float size) {
  _sSerial::_sMatrix34 scale = _sSerial::_sMatrix34::unit;
  scale.m[0][0] = size;
  scale.m[1][1] = size;
  scale.m[2][2] = size;
  _sSerial::_sMatrix34 out;
  // The scale is on the right, so it acts before the pose and leaves the car's position alone:
  // with size 2 and an unrotated pose at x = 10, a local x of 1 lands at 12, not 22.
  out.setMul(m, scale);
  return out;
}

uint32_t cCarAura::writeColours(_velkMomBase* module, const _sSerial::_sVector4d& low,
                                const _sSerial::_sVector4d& high) {
  // A null module gives null from both casts and so reaches the final return of 0. The result
  // counts records, not ranges: three records with two ranges each return 3.
  if (auto* custom = dynamic_cast<_velmCustomParticle*>(module)) {
    if (!custom->pool.allocated()) return 0;
    const int32_t n = custom->pool.size();
    for (int32_t i = 0; i < n; ++i) {
      for (VelmColourRange& r : custom->pool.records()[i].colourRanges) setRange(r, low, high);
    }
    return static_cast<uint32_t>(n);
  }
  if (auto* system = dynamic_cast<_velmParticleSystem*>(module)) {
    if (!system->pool.allocated()) return 0;
    const int32_t n = system->pool.size();
    for (int32_t i = 0; i < n; ++i) {
      auto& ranges = system->pool.records()[i].colourRanges;
      for (uint32_t k = 0; k < static_cast<uint32_t>(ranges.size); ++k) setRange(ranges.data[k], low, high);
    }
    return static_cast<uint32_t>(n);
  }
  return 0;
}

void cCarAura::onUpdate(float dt) {
  // The aura's animation runs at twice the frame rate.
  for (int pass = 0; pass < 2; ++pass) {
    if (bUpdating) {
      setMatrix(placementOf(mtxEmitter, fAuraSize));
      writeColours(getMom(kColorModuleKey), v4ColorLow, v4ColorHigh);
    }
    // Each pass takes the full dt, so a dt of 0.1 advances the animation by 0.2. This step also
    // runs while bUpdating is false; only the placement and colours are skipped then.
    cVostEffect::onUpdate(dt);
  }
}
