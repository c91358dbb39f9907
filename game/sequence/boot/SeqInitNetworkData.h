// seqInitNetworkData: the download of the network settings and of the current event's
// information after the network start-up. A cabinet that is not fully online takes the
// settings' defaults; each download is cancelled after 30000 ms, and a settings download that
// failed or timed out leaves the defaults.
//
// Phases: 1 network settings, 2 event information, 3 end. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/JobDesc.h"

class cEventInfoUpdater;

class seqInitNetworkData : public cSequence {
public:
  enum PHASE : int32_t { kPHASE_SETTINGS = 1, kPHASE_EVENT = 2, kPHASE_END = 3 };
  static constexpr int32_t kValues = 16;
  static constexpr int32_t kLimitMs = 30000;

  seqInitNetworkData() = default;
  ~seqInitNetworkData() override;

  // The settings reply applied: with job result 0 and the fifth value -1 the cabinet's network
  // settings take the first four values; otherwise their defaults.
  static void applySettings(int32_t jobResult, const int32_t values[kValues]);

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  cJobDesc job;
  int32_t aslValues[kValues] = {};
  int32_t aslValues2[kValues] = {};
  int32_t slDeadline = 0;
  cEventInfoUpdater* pUpdater = nullptr;

private:
  // Cancels the job once the deadline has passed; true once it is done, cancelled or idle.
  bool waitJob();
  bool isTimedOut() const;
};
