// seqTorvLogo: the maker's logo of every attract pass, with the cabinet's board ids, holding
// while one kind of ranking table downloads in the background. Six ticks write the ids; after
// 3 s the logo freezes until the download has finished, then plays 3.25 s more. Start and
// view change end it once the download has stopped; a coin is ignored; a live cast (5) only
// makes its result 5. Each showing downloads the next kind: network ten-best, network
// car-best, store ten-best, store car-best, and round again.
//
// A live cast after a start or view change leaves that request's code as the result: the
// start is never lost, and the logo still ends once the stopped download is idle.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/attract/RankingUpdater.h"

class seqTorvLogo : public cSequence {
public:
  static constexpr int32_t kIdTicks = 6;
  static constexpr int32_t kFreezeMs = 3000;
  static constexpr int32_t kRestMs = 3250;
  static constexpr int32_t kDownloadTimeoutMs = 15000;
  enum PHASE : int32_t { kPHASE_IDS = 0, kPHASE_SHOW = 1, kPHASE_HOLD = 2, kPHASE_REST = 3 };
  enum DOWNLOAD : int32_t { kDL_NONE = 0, kDL_RUNNING = 1, kDL_STOPPING = 2, kDL_FINISHED = 3 };

  // The kind the next maker logo downloads: 1, 2, 4, 8 in turn from power-on.
  static uint32_t _rankingUpdateFlag;

  seqTorvLogo();
  ~seqTorvLogo() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  bool parentSignalHandler(long sender, long signal, void* data) override;
  void makeName() override;

  const cRankingUpdater& getUpdater() const { return updater; }
  int32_t getDownloadState() const { return slDownload; }
  int32_t getPendingResult() const { return slPendingResult; }

  int32_t slClock = -1;
  int32_t slTickCount = 0;
  int32_t slResumeTime = 0;
  int32_t slPendingResult = 0;
  bool bEndRequested = false;
  cRankingUpdater updater;
  int32_t slDownload = kDL_NONE;

private:
  int32_t elapsed() const;
  void end();
  // The download step of every tick; true when it ended the logo.
  bool stepDownload();
  static void setLogoSpeed(float speed);
};
