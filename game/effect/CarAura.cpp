#include "game/effect/CarAura.h"

#include <string>

#include "game/renderer/ResourceStorage.h"

namespace {

const _sSerial::_sVector4d kLow = {0.0f, 0.0f, 0.0f, 0.0f};
const _sSerial::_sVector4d kHigh = {1.0f, 0.0f, 1.0f, 0.0f};

}  // namespace

cCarAura::cCarAura()
    : pStorage(nullptr), mtxEmitter(_sSerial::_sMatrix34::unit), fAuraSize(1.0f), v4ColorLow(kLow), v4ColorHigh(kHigh) {}

cCarAura::~cCarAura() { cCarAura::destroy(); }

void cCarAura::destroy() {
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
  pColorList = nullptr;
  ulColorEntries = 0;
}

void cCarAura::initialize() {
  destroy();
  mtxEmitter = _sSerial::_sMatrix34::unit;
  fAuraSize = 1.0f;
  v4ColorLow = kLow;
  v4ColorHigh = kHigh;
  // The kit data of the aura, loaded at once.
  cResourceList list;
  const std::string path = std::string("./data/") + kFolder + "/" + kName;
  list.addFile(path.c_str(), cResourceList::kTYPE_VELOSTRA);
  pStorage = new cResourceStorage;
  pStorage->initialize(&list);
  pStorage->load(true);
  fTime = 0.0f;
  bLive = false;
  bVisible = false;
}

_sSerial::_sMatrix34 cCarAura::placementOf(const _sSerial::_sMatrix34& m, float size) {
  _sSerial::_sMatrix34 scale = _sSerial::_sMatrix34::unit;
  scale.m[0][0] = size;
  scale.m[1][1] = size;
  scale.m[2][2] = size;
  _sSerial::_sMatrix34 out;
  out.setMul(m, scale);
  return out;
}

cCarAura::sColorRange* cCarAura::getColorModule(uint32_t* entries) {
  if (entries != nullptr) *entries = ulColorEntries;
  return pColorList;
}

void cCarAura::step(float dt) {
  if (bLive) {
    mtxPlacement = placementOf(mtxEmitter, fAuraSize);
    uint32_t n = 0;
    if (sColorRange* list = getColorModule(&n)) {
      for (uint32_t i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) {
          list[i].fLow[c] = c == 0 ? v4ColorLow.x : c == 1 ? v4ColorLow.y : v4ColorLow.z;
          list[i].fHigh[c] = c == 0 ? v4ColorHigh.x : c == 1 ? v4ColorHigh.y : v4ColorHigh.z;
        }
      }
    }
  }
  // The base step: nothing while not live.
  if (bLive) fTime += dt;
}

void cCarAura::onUpdate(float dt) {
  step(dt);
  step(dt);
}
