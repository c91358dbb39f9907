// seqLogo: a timed 2D screen of the attract loop (the service, middleware and rating logos and
// the notices): one 2D resource loaded at creation and played at a speed for a number of
// milliseconds; the parent signals its mask selects end it at once with their code. A live
// cast (signal 5) that does not end it makes its result 5 when its time is up. A resource that
// does not load gives no screen; the logo still runs its time.
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/Sequence.h"

class cRawVostEffect;
class cResourceStorage;

class seqLogo : public cSequence {
public:
  static constexpr size_t kPathSize = 260;

  // path: the full 2D resource path (VOST_GAMEPATH); mask: bit 0 coin, 1 start, 2 live cast,
  // 3 view change (the view-change lamp blinks then).
  seqLogo(const char* path, uint32_t mask, uint32_t durationMs, float speed);
  ~seqLogo() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  bool parentSignalHandler(long sender, long signal, void* data) override;
  void makeName() override;

  const char* getPath() const { return szPath; }
  cRawVostEffect* getScreen() const { return pScreen.get(); }
  int32_t getPendingSignal() const { return slPendingSignal; }

  uint32_t ulMask;
  uint32_t ulDuration;
  float fSpeed;
  int32_t slPendingSignal = 0;
  char szPath[kPathSize] = {};
  int32_t slClock = -1;
  std::unique_ptr<cResourceStorage> pStorage;
  std::unique_ptr<cRawVostEffect> pScreen;
};
