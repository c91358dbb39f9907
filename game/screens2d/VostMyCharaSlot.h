// cVostMyCharaSlot: the after-game avatar item reel: ten items on a drum, seven rows visible,
// the middle one (row 3) the selection row. It spins until the caller asks it to stop, then
// decelerates onto item 0 (the item already won), sometimes with a teasing nudge towards a
// neighbour. Reel position: 480 units per item, 4800 a turn. Random numbers come from the
// engine's generator (_sRandom::getRandMT_U32), the weekday from the local calendar of the
// cabinet's system time. Main thread only.
#pragma once

#include <cstdint>

class cVostEffect;
namespace _sSerial {
class _sTexture;
}

class cVostMyCharaSlot {
public:
  static constexpr int32_t kItems = 10;
  static constexpr int32_t kRows = 7;
  static constexpr int32_t kUnit = 480;
  static constexpr int32_t kTurn = kUnit * kItems;
  static constexpr int32_t kSpinStep = 48;
  static constexpr int32_t kStopPosition = 1919;
  static constexpr uint32_t kNameSize = 128;

  enum STATE : int32_t { kSTATE_SPIN = 0, kSTATE_STOP_REQUESTED = 1, kSTATE_STOPPING = 2, kSTATE_STOPPED = 3 };
  enum NUDGE : int32_t { kNUDGE_NONE = 0, kNUDGE_FORWARD = 1, kNUDGE_BACKWARD = 2 };

  // The row keys of the reel effect, top row first.
  static const int32_t softid_item_name[kRows];
  static const int32_t softid_item_icon[kRows];
  static const int32_t softid_panel_alpha[kRows];
  static const int32_t softid_fit_light[kRows];
  static const int32_t softid_fit_alpha[kRows];
  static const int32_t softid_icon_alpha[kRows];
  static const int32_t softid_icon_light[kRows];
  // The rows' light and alpha keys carry brightness modules (_velmMaterialValueNormal).

  struct sItem {
    char strName1[kNameSize] = {};
    char strName2[kNameSize] = {};
    uint16_t usItemId = 0;
    bool bWon = false;
    bool bSet = false;
  };

  // The icon and category patterns of an avatar item (its part number 1 to 7; 0 otherwise).
  static int32_t convert_icon_R8(uint16_t itemId);
  static int32_t convert_category_R8(uint16_t itemId);

  cVostMyCharaSlot();
  ~cVostMyCharaSlot();
  cVostMyCharaSlot(const cVostMyCharaSlot&) = delete;
  cVostMyCharaSlot& operator=(const cVostMyCharaSlot&) = delete;

  // Item i (0 to 9; others are ignored), names cut to 127 bytes.
  void setSlotItem(long i, bool won, unsigned short itemId, const char* name1, const char* name2);
  void initialize();
  void tick();
  void setSlotPanel();
  void setSlotLight(long row, float value);
  void stopSlotEffect(bool hideMark);
  long getSlotIndex() const { return slSlotIndex; }
  void setSlotItemName(long row, const char* name1, const char* name2);
  void setSlotItemIcon(long row, unsigned short itemId);
  // The frame's avatar picture n (0 the avatar worn now, 1 the preview with the prize); the
  // texture stays its owner's.
  void setAvatarTexture(long n, _sSerial::_sTexture* texture);

  // The frames a stop of distance r with divisor d takes (at most 3000).
  static int32_t stopFrames(int32_t r, int32_t d);

  cVostEffect* pFrame = nullptr;
  cVostEffect* pReel = nullptr;
  int32_t slPosition = 0;
  int32_t slState = kSTATE_SPIN;
  int32_t slSlotIndex = 0;
  int32_t slRemain = 0;   // R
  int32_t slDivisor = 10; // D
  int32_t slFrames = 0;   // N
  int32_t slLeft = 0;     // F
  int32_t slNudge = kNUDGE_NONE;  // T
  int32_t slRamp = 10;    // A
  int32_t slHold = 0;     // B
  int32_t slOffset = 0;   // O
  int32_t slAmplitude = 480;  // M
  bool bStopped = false;
  sItem aItem[kItems];

private:
  void planStop();
  void stopStep();
  void playTick() const;
};
