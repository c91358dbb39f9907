// seqTestRanking ("Ranking"): the attract's time-attack ranking board on its own, with all four
// ranking downloads running beside it. It loads the board's screen, runs the board and the
// downloads, and ends when the board has shown its pages (or stopped) or its parent signals,
// in both cases once the downloads are idle; the leave key ends it at once. The 2D scene
// manager's clear colour and switch are put back when it ends.
#pragma once

#include <cstdint>

#include "engine/math/zirn_color.h"
#include "game/app/Sequence.h"
#include "game/attract/RankingUpdater.h"
#include "game/attract/TARankingPlayer.h"

class cResourceStorage;

class seqTestRanking : public cSequence {
public:
  static constexpr const char* kResource = "A300_ranking_n_R8";
  static constexpr int32_t kDownloadTimeoutMs = 15000;
  static constexpr uint32_t kLamps = 0xC043;
  static constexpr unsigned long kManager2D = 3;
  // The board's state words after which the test ends: it showed every page, or stopped after
  // its job ended.
  static constexpr int32_t kBOARD_SHOWN = 11;
  static constexpr int32_t kBOARD_STOPPED = 13;
  enum PHASE : int32_t { kPHASE_LOAD = 1, kPHASE_RUN = 2, kPHASE_END = 3 };

  seqTestRanking() = default;
  ~seqTestRanking() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void*) override {}
  bool parentSignalHandler(long sender, long value, void* data) override;
  void makeName() override;

  bool requestLoad();
  bool isLoadAvaiable() const;
  void updateLoadResource();
  void drawTARanking() {}

  cTARankingPlayer& getBoard() { return board; }
  const cRankingUpdater& getUpdater() const { return updater; }
  bool isStopRequested() const { return bStopRequested; }
  int32_t getStopResult() const { return slStopResult; }

private:
  void tickLoad();
  void tickRun();

  // ---- Fields, in order ----
  cResourceStorage* pStorage = nullptr;  // owned
  cTARankingPlayer board;
  _sSerial::_sColor8 savedColour;
  bool bSavedClear = false;
  cRankingUpdater updater;
  bool bStopRequested = false;
  int32_t slStopResult = 0;
};
