// seqTARanking: the attract's time-attack ranking board. It loads the board's 2D resources,
// refreshes all four kinds of stored tables in the background (15 s each), turns a page every
// 5 s (15 s after a button changed it) and ends after the last page or on the parent's
// signal, once the background download has stopped. A later start replaces an earlier signal.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/zirn_color.h"
#include "game/app/Sequence.h"
#include "game/attract/RankingUpdater.h"
#include "game/attract/TARankingPlayer.h"

class cResourceStorage;

class seqTARanking : public cSequence {
public:
  static constexpr const char* kResource = "A300_ranking_n_R8";
  static constexpr int32_t kPageMs = 5000;
  static constexpr int32_t kChangedPageMs = 15000;
  static constexpr int32_t kDownloadTimeoutMs = 15000;
  static constexpr uint32_t kLamps = 0xC043;
  static constexpr unsigned long kManager2D = 3;
  enum PHASE : int32_t { kPHASE_LOAD = 1, kPHASE_SHOW = 2 };

  seqTARanking();
  ~seqTARanking() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  bool parentSignalHandler(long sender, long signal, void* data) override;
  void makeName() override;

  cTARankingPlayer& getPlayer() { return player; }
  const cRankingUpdater& getUpdater() const { return updater; }
  int32_t getPageDeadline() const { return slPageDeadline; }

  std::unique_ptr<cResourceStorage> pStorage;
  cTARankingPlayer player;
  cRankingUpdater updater;
  int32_t slPageDeadline = 0;
  _sSerial::_sColor8 savedColour;
  bool bSavedClear = false;
  bool bEndRequested = false;
  int32_t slPendingResult = 0;
};
