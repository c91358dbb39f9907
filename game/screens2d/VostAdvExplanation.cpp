/*
 * Plays an explanation show by turning page numbers into list changes on a stack of layers, one
 * effect per trunk of the loaded resource. The caller loads the file named by
 * getResourceFileName(), hands its data to initialize(), then steps swapAnime() through the pages,
 * with getAnimationTime() giving each page's length. A page changes only the layers that differ
 * from the page before, so pages must be taken in order from 0. destroy() releases the layers and
 * has to be called by the owner.
 */
#include "game/screens2d/VostAdvExplanation.h"

#include <cstdlib>
#include <iterator>

#include "game/app/Timer.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "kit2d/velk_data_instance.h"

// Times in ms, indexed by page. For four of the types swapAnime() knows one page more than the
// table, the one that closes the remaining layers; the public-road show instead closes them on its
// last timed page, of 500 ms.
const int32_t cVostAdvExplanation::animeTimeTblLicense[6] = {5000, 500, 5200, 500, 4000, 5000};
const int32_t cVostAdvExplanation::animeTimeTblKoudo[5] = {7600, 300, 6300, 5000, 500};
const int32_t cVostAdvExplanation::animeTimeTblNet[6] = {2300, 4500, 500, 4500, 500, 5500};
const int32_t cVostAdvExplanation::animeTimeTblBattle[7] = {4200, 4200, 1000, 3000, 800, 5200, 4500};
const int32_t cVostAdvExplanation::animeTimeTblEvent[9] = {6000, 4000, 500, 4500, 500, 2800, 4000, 50, 5000};
const int32_t cVostAdvExplanation::stickerIDTbl[kStickers] = {1,  2,  3,  4,  5,  6,  7,  9,  10, 11,
                                                               12, 13, 14, 15, 16, 17, 18, 19, 20};

namespace {
constexpr unsigned long kClosingList = 9;
constexpr int32_t kStickerLayerKey = 0;
}  // namespace

cVostAdvExplanation::cVostAdvExplanation(EXPLANATION_TYPE type) : eType(type) {
  // Starts as 0 to 18 in order. The values are positions in stickerIDTbl, not sticker IDs.
  for (int32_t i = 0; i < kStickers; ++i) aslStickerOrder[i] = i;
  if (eType != kTYPE_EVENT) return;
  // Ten distinct entries of the first eighteen (the divisor is 18 - k): entry 18 never shows.
  std::srand(static_cast<unsigned>(cTimer::getGameTime()));
  // A partial shuffle: step k swaps entry k with one from k to 17, so entries already drawn are
  // not touched again and no sticker repeats. At k = 0 the choice is 0 to 17, at k = 9 it is 9 to
  // 17.
  for (int32_t k = 0; k < kShownStickers; ++k) {
    const int32_t j = k + std::rand() % (18 - k);
    const int32_t kept = aslStickerOrder[k];
    aslStickerOrder[k] = aslStickerOrder[j];
    aslStickerOrder[j] = kept;
  }
}

void cVostAdvExplanation::initialize(VelkDataInst* data) {
  // Without data the list stays empty, layer() returns null for each number, and the page changes
  // do nothing.
  if (data == nullptr) return;
  const uint32_t trunks = data->GetTrunkDataNum();
  for (uint32_t t = 0; t < trunks; ++t) {
    auto* effect = new cRawVostEffect();
    effect->initialize(data, t, 1.0f);
    effect->bVisible = false;
    effect->bUpdating = false;
    // The position in the list equals the trunk number, which is what the layer numbers in
    // swapAnime() refer to.
    vEffects.push_back(effect);
  }
}

void cVostAdvExplanation::destroy() {
  for (cRawVostEffect* effect : vEffects) {
    effect->destroy();
    delete effect;
  }
  // Emptying the list makes layer() return null, so a later swapAnime() cannot reach a deleted
  // effect.
  vEffects.clear();
}

const char* cVostAdvExplanation::getResourceFileName(EXPLANATION_TYPE type) {
  switch (type) {
    case kTYPE_LICENSE: return VOST_GAMEPATH("A250_advertise_5_n_R8A");
    case kTYPE_KOUDO: return VOST_GAMEPATH("A250_advertise_6_n_R8A");
    case kTYPE_NET: return VOST_GAMEPATH("A250_advertise_3_n_R8");
    case kTYPE_BATTLE: return VOST_GAMEPATH("A250_advertise_7_n_R8A");
    case kTYPE_EVENT: return VOST_GAMEPATH("A250_advertise_8_n_R8A");
  }
  return nullptr;
}

long cVostAdvExplanation::getAnimationTime(long page) const {
  const int32_t* table = nullptr;
  long pages = 0;
  switch (eType) {
    case kTYPE_LICENSE: table = animeTimeTblLicense; pages = std::size(animeTimeTblLicense); break;
    case kTYPE_KOUDO: table = animeTimeTblKoudo; pages = std::size(animeTimeTblKoudo); break;
    case kTYPE_NET: table = animeTimeTblNet; pages = std::size(animeTimeTblNet); break;
    case kTYPE_BATTLE: table = animeTimeTblBattle; pages = std::size(animeTimeTblBattle); break;
    case kTYPE_EVENT: table = animeTimeTblEvent; pages = std::size(animeTimeTblEvent); break;
  }
  // The page count comes from the table itself, so page 6 of the licence show gives -1 although
  // swapAnime() still acts on it.
  if (table == nullptr || page < 0 || page >= pages) return -1;
  return table[page];
}

void cVostAdvExplanation::show(uint32_t n, bool on) {
  cRawVostEffect* effect = layer(n);
  if (effect == nullptr) return;
  effect->bVisible = on;
  effect->bUpdating = on;
}

void cVostAdvExplanation::play(uint32_t n, unsigned long list) {
  // Changes the list only; a layer that was never opened stays hidden.
  if (cRawVostEffect* effect = layer(n)) effect->swapMomlist(0, 0, list, 1);
}

void cVostAdvExplanation::swapAnime(long page) {
  const unsigned long close = kClosingList;
  // "Open" a layer: visible, running and on its first list.
  auto open = [this](uint32_t n) {
    show(n, true);
    play(n, 0);
  };
  switch (eType) {
    case kTYPE_LICENSE:
      switch (page) {
        case 0: open(0); open(1); break;
        case 1: play(0, 1); play(1, close); break;
        case 2: open(2); break;
        case 3: play(2, close); break;
        case 4: open(3); break;
        case 5: play(3, 1); break;
        case 6: play(0, close); play(3, close); break;
        default: break;
      }
      break;
    case kTYPE_KOUDO:
      switch (page) {
        case 0: open(0); open(1); break;
        case 1: play(1, close); break;
        case 2: open(2); break;
        case 3: play(2, 1); break;
        case 4: play(0, close); play(2, close); break;
        default: break;
      }
      break;
    case kTYPE_NET:
      switch (page) {
        case 0: open(0); break;
        case 1: play(0, 1); open(1); break;
        case 2: play(1, close); break;
        case 3: open(2); break;
        case 4: play(2, close); break;
        case 5: open(3); break;
        case 6: play(0, close); play(3, close); break;
        default: break;
      }
      break;
    case kTYPE_BATTLE:
      if (page == 0) {
        open(0);
        open(1);
      } else if (page >= 1 && page <= 6) {
        // Here the page number is the list number: page 4 plays list 4 on layer 1, while layer 0
        // runs on unchanged.
        play(1, static_cast<unsigned long>(page));
      } else if (page == 7) {
        play(0, close);
        play(1, close);
      }
      break;
    case kTYPE_EVENT:
      switch (page) {
        case 0: open(0); open(1); break;
        case 1: play(1, 1); break;
        case 2: play(1, close); break;
        case 3:
          // Page 2 started this layer's closing list and has 500 ms in the table; now the layer is
          // taken off before the sticker layer opens.
          show(1, false);
          play(0, 1);
          open(2);
          if (cRawVostEffect* stickers = layer(2)) {
            // The order was drawn in the constructor, so replaying this page on the same object
            // shows the same stickers. Sub-layer i gets the ID at the i-th drawn position.
            for (int32_t i = 0; i < kShownStickers; ++i) {
              stickers->setLayerDraw2(kStickerLayerKey, i, stickerIDTbl[aslStickerOrder[i]], true);
            }
          }
          break;
        case 4: play(2, close); break;
        case 5: open(3); break;
        case 6: play(3, 1); break;
        // This page lasts only 50 ms in the table, so layer 4 opens while layer 3 may still be
        // closing.
        case 7: play(3, close); break;
        case 8: open(4); break;
        case 9: play(0, close); play(4, close); break;
        default: break;
      }
      break;
  }
}
