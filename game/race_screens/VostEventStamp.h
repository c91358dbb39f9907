// The event stamp cards shown after an event play. The stamp step computes the stamp count,
// the card index and the date and passes them in; the screens only show them:
//   cVostEventStamp: the card with the stamps collected, today's stamp pressed (stamp slots 1
//     to 6 are the trunk's branch ids 1 to 6), the card number and colour, the colours of the
//     three cards before, the driver name and the date ("Gest010_stamp_n_R8A").
//   cVostChangeEventStamp: the change to a new card when the current one is full: the new card's
//     number and colour and the driver name written onto it letter by letter on the game clock
//     ("Gest010_change_n_R8A").
//   cVostStampDialog: the change screen's dialog panel ("Gest010_dialog_n_R8A").
//   cVostStampPrizeInfo: the prize explanation, my-frame or screenshot ("Gest020_dialog_n_R8A").
// Card n shows number n + 1 in three digits (at most 255) and colour id (n mod 5) + 1.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

namespace eventstamp {
constexpr int32_t kNumberMax = 255;
constexpr uint32_t kNameBuffer = 32;
// "001" .. "255" for card index 0 .. 254 and above.
void cardNumberText(long index, char (&out)[8]);
int32_t cardColour(long index);
// The characters of the name shown t ms after the reveal started (0 to 6, at most the name's).
int32_t revealedCharacters(int32_t elapsedMs, const char* name);
}  // namespace eventstamp

class cVostEventStamp : public cRawVostEffect {
public:
  static constexpr const char* kResource = "Gest010_stamp_n_R8A";

  cVostEventStamp() = default;
  ~cVostEventStamp() override;

  void setBeforeNumStamp(long count);
  void setAfterNumStamp(long slot);
  void setCardNoAndColor(long index);
  void setDriverName(const char* name);
  void setDate(long date);
  void closeCard();
};

class cVostChangeEventStamp : public cRawVostEffect {
public:
  static constexpr const char* kResource = "Gest010_change_n_R8A";

  cVostChangeEventStamp() = default;
  ~cVostChangeEventStamp() override;

  void setCardNoAndColor(long index);
  // The new card: its three digits in keys 10 to 12, its colour in key 8.
  void setAfterCardNoAndColor(long index);
  void setDriverName(const char* name);
  void setDate(long date);
  void addNewCard();
  void closeCard();
  // Starts writing the name (kept by pointer: it must stay valid while the writing runs).
  void setNewDriverName(const char* name);
  // Every frame: the characters of the name due by now.
  using cRawVostEffect::update;
  void update();
  // The opening at once and the whole name; the writing ends.
  void skipAnime();

  bool bRevealRunning = false;
  const char* pszNewName = " ";
  int32_t slRevealStart = 0;

private:
  // Key 13: the first `bytes` bytes of the new name (at most 31), a blank for none.
  void writeNewName(int32_t bytes);
};

class cVostStampDialog : public cRawVostEffect {
public:
  static constexpr const char* kResource = "Gest010_dialog_n_R8A";

  cVostStampDialog() = default;
  ~cVostStampDialog() override;
  void close();
};

class cVostStampPrizeInfo : public cVostEffect {
public:
  static constexpr const char* kResource = "Gest020_dialog_n_R8A";

  cVostStampPrizeInfo();
  ~cVostStampPrizeInfo() override;

  void setInfoSS(bool screenshot) { bScreenShot = screenshot; }
  void open();
  void close();

  bool bScreenShot = false;
};
