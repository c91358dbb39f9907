// cVostGameMode: the mode-select screen: five mode buttons with a cursor (0 story, 1 time
// attack, 2 network battle, 3 in-store battle, 4 event), the event banner, the note that the
// cabinet waits for an opponent and greyed-out modes. The mode-select sequence decides; the
// screen switches module lists and fills texts, pictures and layers.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostGameMode : public cRawVostEffect {
public:
  void setCursor(int32_t position);
  void decide();
  void setTARecordUnupdatable(bool flag) { bTARecordUnupdatable = flag; }
  void eraseEventBalloon();
  void setEventEntry(bool open);
  void setEventEntryOnce();
  void setEventOutOfTime();
  void setEventScale(bool a, bool b);
  void setEventBattle();
  void setEventTimeAttack();
  void setEventOneChanceTA();
  void setTARaceQualify();
  void setSticker1(int32_t id);
  void setSticker3(int32_t a, int32_t b, int32_t c);
  void setWaiting(int32_t kind);
  void setPairVsWaiting();
  void setNotWaiting();
  void setEventNone();
  void grayOutEvent();
  void grayOutVsBattle();
  // The network battle's lamps (entry 4 of the lamp layers) dimmed as the others' are: a mode
  // the cursor skips must not look as playable as the ones it reaches.
  void grayOutNetBattle();
  void setEventTitle(const char* text);
  void setEventLavel(const char* utf8);
  void setEventPeriod(const char* sjis);
  void setEventInfo(const char* a, const char* b, const char* c);
  void setEventBorder(const char* a, const char* b);
  void setNetBattleFinal();
  void setEventAppendix(const char* text, bool own);

  // The appendix split at the first backslash-n pair (each part at most 255 bytes).
  static void splitAppendix(const char* text, char* first, char* second, uint32_t size);

  bool bTARecordUnupdatable = false;

private:
  void list(unsigned long first, unsigned long second) { swapMomlist(0, first, second, 1); }
};
