// Private to the media kit: the sound kit's state, shared by its units under one lock.
#pragma once

#include <mutex>
#include <set>
#include <vector>

#include "platform/media/SoundKit.h"
#include "platform/media/SoundKit_local.h"

struct CriHeapObj {
  void* memory = nullptr;
  int32_t size = 0;
};

struct CriAuCueSheetObj {
  std::vector<uint8_t> image;
  std::vector<media::KitCue> cues;
  int32_t status = CRIAU_LOAD_NONE;
  bool pending = false;  // a load that completes at the next audio step
};

struct _criauply_obj {
  media::PlayerState state;
  CriAuCueSheetObj* sheet = nullptr;
  uint32_t durationMs = 0;
};

struct AdxcsObj {
  int32_t status = ADXCS_STAT_STOP;
  int32_t partition = -1;
  int32_t entry = -1;
  int32_t elapsedMs = 0;
  int32_t durationMs = 0;
  int32_t fadeOutMs = 500;
  int32_t fadeEndDelayMs = 0;
  bool ahx = false;
};

namespace media::detail {

struct Partition {
  int32_t status = ADXF_STATUS_UNUSED;
  std::vector<uint32_t> durations;
  bool pendingOk = false;
  std::vector<uint32_t> pendingDurations;
};

struct SoundKitState {
  std::mutex mutex;
  std::set<CriAuCueSheetObj*> sheets;
  std::set<_criauply_obj*> players;
  std::set<_adx_talk*> talks;
  std::set<AdxcsObj*> channels;
  Partition partitions[kPartitionCount];
  // Partitions whose status is ADXF_STATUS_READING: the frame step looks at the partitions only
  // while one is, instead of walking all of them every frame.
  int32_t readingPartitions = 0;
  int32_t audioStepMs = 16;
  int32_t adxStepMs = 10;
  bool holdPartitions = false;
  bool audioInitialized = false;
  CriAuInitializeParameter_KESTRAVON lastInit;
  uint32_t nextJointId = 1;
  float movieVhz = 59.94f;
};

SoundKitState& kit();

// The duration of an archive entry of a loaded partition; false when there is none.
bool archiveEntryLocked(SoundKitState& k, int32_t partition, int32_t entry, uint32_t* durationMs);

}  // namespace media::detail
