/*
 * Manages the effects of the attract logo, the rival's aura and flash, and the version text. Logo
 * and aura are initialised once with their pack and kept frozen, so that starting them needs only
 * a thaw and a restart. The flash is built anew for every call, and the version window opens and
 * closes with the phase. Releasing an effect also nulls its pointer, so the destructors can run
 * destroy again after an explicit call.
 */
#include "game/screens2d/VostAdvPack.h"

#include <algorithm>
#include <cstring>

#include "game/renderer/Renderer.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostUtility.h"
#include "game/vostmodules/VostBlock.h"
#include "kit2d/velk_data_instance.h"

namespace {

constexpr uint32_t kPrimitiveDrawId = 2045;
// The leaf-control record's emission chance (a float percentage).
constexpr uint32_t kChanceAt = 36;

// Stops both stepping and drawing but leaves the effect initialised, so thaw can bring it back.
void freeze(cVostEffect* e) {
  e->bUpdating = false;
  e->bVisible = false;
}

void thaw(cVostEffect* e) {
  e->bUpdating = true;
  e->bVisible = true;
}

// Takes the pointer by reference so that the owner's copy becomes null and a second release does
// nothing.
void release(cVostEffect*& e) {
  if (e == nullptr) return;
  e->destroy();
  delete e;
  e = nullptr;
}

// Every leaf control of the instance whose emission chance is positive gets `chance`.
void raiseChances(VelkDataInst* inst, float chance) {
  if (inst == nullptr) return;
  const uint32_t trunks = inst->GetTrunkDataNum();
  for (uint32_t t = 0; t < trunks; ++t) {
    // Each Set call selects the record that the instance's pointer then refers to, so the order
    // must be trunk, branch, leaf; a 0 ends the loop at that level.
    if (inst->SetCurrentTrunkData(t) == 0) break;
    const _velqTrunkControl trunk = inst->_pTrunkData;
    for (uint32_t b = 0; b < trunk.branchNum(); ++b) {
      if (inst->SetCurrentBranchData(b) == 0) break;
      const _velqBranchControl branch = inst->_pBranchData;
      for (uint32_t l = 0; l < branch.leafControlNum(); ++l) {
        if (inst->SetCurrentLeafData(l) == 0) break;
        const _velqLeafControl leaf = inst->_pLeafControl;
        // Leaves with a chance of zero stay as they are, so emitters that are switched off are not
        // turned on.
        if (!leaf || !(leaf.chance() > 0.0f)) continue;
        uint32_t bits;
        // Copies the float's bit pattern, since reading it through a cast pointer would be
        // undefined; the store then changes the record in place.
        std::memcpy(&bits, &chance, sizeof bits);
        QetStoreU32(leaf.bytes() + kChanceAt, bits);
      }
    }
  }
}

VelkDataInst* instanceOf(cVostEffect* e) { return e != nullptr && e->pData != nullptr ? e->pData->getDataInst() : nullptr; }

void place(cVostEffect* e, const _sSerial::_sMatrix34* m) {
  if (e != nullptr && m != nullptr) e->setMatrix(*m);
}

}  // namespace

// ---- Attract pack ----

cVostAdvPack::~cVostAdvPack() {
  if (pLogo != nullptr) freeze(pLogo);
  cVostAdvPack::destroy();
}

void cVostAdvPack::initialize() {
  cVostPack::initialize();
  // A repeated initialize reuses the existing object.
  if (pLogo == nullptr) pLogo = new cVostEffect(VOST_GAMEPATH("A020_torvlogo_m"));
  pLogo->initialize(0L);
  freeze(pLogo);
  if (cVostManager* m = cVostManager::g_pVostManager) m->stopLoadingScreen();
}

void cVostAdvPack::destroy() {
  // The flag is read before the base's destroy runs.
  if (bInitialized) release(pLogo);
  cVostPack::destroy();
}

void cVostAdvPack::startTorvLogo(TORVLOGO_COLOR color) {
  if (pLogo == nullptr) return;
  thaw(pLogo);
  pLogo->Restart();
  // Colour 0 selects list 0, and any other colour list 1.
  pLogo->swapMomlist(0UL, 0UL, color == 0 ? 0UL : 1UL, 1L);
}

void cVostAdvPack::stopTorvLogo() {
  if (pLogo != nullptr) freeze(pLogo);
}

void cVostAdvPack::setMainBoardID(const char* text) {
  // Both board texts share one key: index 0 is the main board, index 1 the media board.
  if (pLogo != nullptr) pLogo->setFitTextArrayEx(kBoardTextKey, 0, text, true);
}

void cVostAdvPack::setMediaBoardID(const char* text) {
  if (pLogo != nullptr) pLogo->setFitTextArrayEx(kBoardTextKey, 1, text, true);
}

// ---- Rival pack ----

cVostRivalPack::~cVostRivalPack() { cVostRivalPack::destroy(); }

void cVostRivalPack::initialize() {
  cVostPack::initialize();
  if (pAura == nullptr) pAura = new cVostEffect(VOST_PATH("EFX", "Chara_Aura_3D_m"));
  pAura->initialize(0L);
  freeze(pAura);
  // Done after initialize, as raiseChances does nothing without a data instance.
  raiseChances(instanceOf(pAura), kAlwaysEmits);
  slReady = 1;
}

void cVostRivalPack::releaseEffects() {
  release(pAura);
  release(pFlash);
}

void cVostRivalPack::destroy() {
  if (bInitialized) releaseEffects();
  cVostPack::destroy();
}

void cVostRivalPack::startAura(const _sSerial::_sMatrix34* m) {
  if (pAura == nullptr) return;
  pAura->Restart();
  thaw(pAura);
  // A null matrix leaves the aura where it was.
  place(pAura, m);
}

void cVostRivalPack::stopAura() {
  if (pAura != nullptr) freeze(pAura);
}

void cVostRivalPack::setAuraMatrix(const _sSerial::_sMatrix34* m) { place(pAura, m); }

void cVostRivalPack::flash(const _sSerial::_sMatrix34* m) {
  // At most one flash exists; a new call cuts off the one still running.
  release(pFlash);
  pFlash = new cVostEffect(VOST_PATH("EFX", "Chara_flash_m"));
  pFlash->initialize(0L);
  pFlash->setSceneManager(cRenderer::kSCENE_MANAGER_ID_MAIN);
  VelqMomSet records;
  cVostUtility::enumVelqMomByMomID(instanceOf(pFlash), static_cast<int32_t>(kPrimitiveDrawId), records);
  // Every matching record gets the value before the flash is thawed and placed.
  for (const _velqMom& r : records) cVostBlock(r.param()).setS32(kFlashWord, kFlashValue);
  thaw(pFlash);
  place(pFlash, m);
}

// ---- Version screen ----

cVostAdvVersion::cVostAdvVersion(const char* text) {
  // At most 15 characters: the buffer's last byte stays 0.
  if (text != nullptr) std::memcpy(szText, text, std::min<size_t>(std::strlen(text), kTextBytes - 1));
  pEffect = new cVostEffect(VOST_GAMEPATH("A000_version_m"));
}

cVostAdvVersion::~cVostAdvVersion() {
  pEffect->destroy();
  delete pEffect;
}

void cVostAdvVersion::calc(int32_t phase) {
  if (phase > 0 && phase != 11) {
    if (!pEffect->bInitialized) pEffect->initialize(0L);
    // Handed over on every step while the window is open, not just on opening.
    pEffect->setFitTextEx(kTextKey, szText, true);
  } else if (pEffect->bInitialized) {
    pEffect->destroy();
  }
}
