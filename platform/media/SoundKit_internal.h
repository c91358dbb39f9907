// Private to the media kit: the sound kit's state, shared by its units under one lock, and the
// feed of the mixer.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/media/SoundKit.h"
#include "platform/media/SoundKit_local.h"
#include "platform/media/SoundMixer.h"

namespace media::detail {

// The samples of a loaded cue sheet, partition or movie track, as the mixer plays them: made
// once and never changed. The kit's objects hold it by shared pointer; a pointer the kit lets go
// goes through the retire list, so that the last one is never dropped while the mixer may still
// play from it, and never on the sound thread.
struct CueBank {
  std::vector<MixSample> samples;
  std::vector<MixCue> cues;  // one per cue of the sheet (per entry of an archive), in order
};
using BankRef = std::shared_ptr<const CueBank>;

// The bank of a sheet's cues; the cues keep their headers, their samples move into the bank.
BankRef makeCueBank(std::vector<KitCue>& cues);
// The bank of an archive: each sampled entry a cue of one part and one layer.
BankRef makeArchiveBank(std::vector<ArchiveEntry>& entries);
// The bank of one block: cue 0.
BankRef makeTrackBank(SampleBlock& block);

}  // namespace media::detail

struct CriHeapObj {
  void* memory = nullptr;
  int32_t size = 0;
};

struct CriAuCueSheetObj {
  std::vector<uint8_t> image;
  std::vector<media::KitCue> cues;  // their headers
  media::detail::BankRef bank;
  int32_t status = CRIAU_LOAD_NONE;
  bool pending = false;  // a load that completes at the next audio step
};

struct _criauply_obj {
  media::PlayerState state;
  CriAuCueSheetObj* sheet = nullptr;
  uint32_t durationMs = 0;
  int32_t slot = -1;  // the mixer slot, -1 for none
  // The playing cue's samples (null for a cue without any): where the kit's clock follows it.
  media::detail::BankRef bank;
  const media::MixCue* cue = nullptr;
  media::LayerCursor cursor[media::kMixParts][media::kMixLayers];
};

struct AdxcsObj {
  int32_t status = ADXCS_STAT_STOP;
  int32_t partition = -1;
  int32_t entry = -1;
  int32_t elapsedMs = 0;
  int32_t durationMs = 0;
  int32_t fadeOutMs = 500;
  int32_t fadeEndDelayMs = 0;
  int32_t outVol = 0;
  bool ahx = false;
  int32_t slot = -1;
  media::detail::BankRef bank;  // the samples it plays
};

namespace media::detail {

struct Partition {
  int32_t status = ADXF_STATUS_UNUSED;
  std::vector<uint32_t> durations;
  BankRef bank;
  bool pendingOk = false;
  std::vector<uint32_t> pendingDurations;
  BankRef pendingBank;
};

// The kit's default limit of sounding audio-kit players, when the initialisation record sets
// none.
constexpr int32_t kDefaultVoiceLimit = 64;
// Changes the mixer has not taken yet are dropped beyond this (a sound thread that stopped).
constexpr size_t kCommandLimit = size_t{1} << 20;

struct SoundKitState {
  SoundKitState() {
    for (int32_t s = kMixerSlots - 1; s >= 0; --s) freeSlots.push_back(static_cast<int16_t>(s));
  }
  std::mutex mutex;
  std::set<CriAuCueSheetObj*> sheets;
  std::set<_criauply_obj*> players;
  std::set<_adx_talk*> talks;
  std::set<AdxcsObj*> channels;
  std::set<MoviePlayer*> movies;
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
  void (*voiceCancel)(_criauply_obj*) = nullptr;
  int32_t reverbPreset = 0;

  // The kit's audio clock: output frames of the audio steps so far.
  int64_t audioClock = 0;
  // The mixer's feed: while an output is open, every change is queued with the clock's time.
  bool mixing = false;
  std::vector<MixCommand> queue;  // a ring of queue.size() entries
  size_t queueHead = 0;
  size_t queueCount = 0;
  uint64_t pushed = 0;  // changes queued (or dropped) so far
  uint64_t taken = 0;   // changes the mixer has applied
  bool dropping = false;
  std::vector<std::pair<uint64_t, std::shared_ptr<const void>>> retired;
  std::vector<int16_t> freeSlots;  // mixer slots not held by a kit object, the lowest last
};

SoundKitState& kit();

// The duration of an archive entry of a loaded partition; false when there is none.
bool archiveEntryLocked(SoundKitState& k, int32_t partition, int32_t entry, uint32_t* durationMs);
// The partition's bank and the entry's cue in it (null cue for an entry without samples).
bool archiveCueLocked(SoundKitState& k, int32_t partition, int32_t entry, BankRef* bank, const MixCue** cue);

// The mixer's feed. Each needs the kit's lock.
void pushLocked(SoundKitState& k, MixOp op, int32_t slot, float value = 0.0f, int32_t index = 0,
                const MixCue* cue = nullptr, MixLoop loop = MixLoop::kAsRecorded);
// A mixer slot for a new object (-1 when all are held), and back.
int32_t takeSlotLocked(SoundKitState& k);
void giveSlotLocked(SoundKitState& k, int32_t slot);
// Lets go of samples the mixer may still play: they are freed once it has taken every change
// queued so far.
void retireLocked(SoundKitState& k, std::shared_ptr<const void> samples);
void collectRetiredLocked(SoundKitState& k);
// Reads a whole archive or movie file of at most kMaxSoundFileBytes; false for none or a
// longer one.
bool readSoundFile(const char* path, std::vector<uint8_t>* bytes);
// The linear gain of a volume in the ADX kit's tenths of a decibel.
float adxGain(int32_t tenthsOfDecibel);

}  // namespace media::detail
