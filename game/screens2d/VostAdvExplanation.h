// cVostAdvExplanation: the attract loop's explanation shows (the licence card, the public-road
// mode, the network battle, the in-store battle and the events). A show is one 2D resource
// whose trunks are the pages' layers; page numbers become module-list switches on those layers
// (list 9 each layer's closing list), and each page has its display time. The event show puts
// ten different event stickers, in a new order each show, on its third layer. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class VelkDataInst;
class cRawVostEffect;

class cVostAdvExplanation {
public:
  enum EXPLANATION_TYPE : int32_t {
    kTYPE_LICENSE = 0,
    kTYPE_KOUDO = 1,    // public road
    kTYPE_NET = 2,      // network battle
    kTYPE_BATTLE = 3,   // in-store battle
    kTYPE_EVENT = 4,
  };
  static constexpr int32_t kStickers = 19;
  static constexpr int32_t kShownStickers = 10;

  static const int32_t animeTimeTblLicense[6];
  static const int32_t animeTimeTblKoudo[5];
  static const int32_t animeTimeTblNet[6];
  static const int32_t animeTimeTblBattle[7];
  static const int32_t animeTimeTblEvent[9];
  static const int32_t stickerIDTbl[kStickers];

  // The type; the event type shuffles its sticker order from the game clock's millisecond.
  explicit cVostAdvExplanation(EXPLANATION_TYPE type);
  ~cVostAdvExplanation() = default;
  cVostAdvExplanation(const cVostAdvExplanation&) = delete;
  cVostAdvExplanation& operator=(const cVostAdvExplanation&) = delete;

  // One page effect per trunk of the data, hidden and frozen.
  void initialize(VelkDataInst* data);
  void swapAnime(long page);
  // The page's display time in ms, or -1 past the last page (or for another type).
  long getAnimationTime(long page) const;
  static const char* getResourceFileName(EXPLANATION_TYPE type);
  // Every page effect destroyed and deleted.
  void destroy();

  EXPLANATION_TYPE eType;
  int32_t aslStickerOrder[kStickers] = {};
  std::vector<cRawVostEffect*> vEffects;

private:
  cRawVostEffect* layer(uint32_t n) const { return n < vEffects.size() ? vEffects[n] : nullptr; }
  void show(uint32_t n, bool on);
  void play(uint32_t n, unsigned long list);
};
