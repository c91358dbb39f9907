// seqUpdateRankTable: refreshes the stored rank tables before they are shown or used (the
// network start-up and the time-attack mode run it): all four kinds, or the current event's
// ten-best only, each against 20 s. Without the network service nothing is downloaded and the
// play is marked offline. Its result is always 0.
#pragma once

#include "game/app/Sequence.h"
#include "game/attract/RankingUpdater.h"

class seqUpdateRankTable : public cSequence {
public:
  static constexpr int32_t kTimeoutMs = 20000;
  static constexpr uint32_t kAllKinds = 0x0F;
  static constexpr uint32_t kCurrentEventKinds = 0x11;
  enum PHASE : int32_t { kPHASE_START = 0, kPHASE_WAIT = 1, kPHASE_END = 2 };

  explicit seqUpdateRankTable(bool currentEventOnly);
  ~seqUpdateRankTable() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void makeName() override;

  const cRankingUpdater& getUpdater() const { return updater; }

  bool bCurrentEventOnly;
  cRankingUpdater updater;
};
