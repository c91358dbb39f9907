// The sound kit's ADX streams, AHX channel streams and archive partitions.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/media/SoundKit_internal.h"

using media::detail::kit;
using media::detail::logCall;
using media::detail::pushLocked;
using media::detail::SoundKitState;

namespace media::detail {

// True means the partition is published and has such an entry, even one without samples; *cue is
// then null and there is nothing to start. On false neither output is written. *cue points into
// the bank, so it is valid only while *bank or another holder keeps that bank alive.
bool archiveCueLocked(SoundKitState& k, int32_t partition, int32_t entry, BankRef* bank, const MixCue** cue) {
  if (partition < 0 || partition >= kPartitionCount) return false;
  const Partition& p = k.partitions[partition];
  // durations has one element per entry, with or without samples, so its size is the entry count:
  // with 3 entries, 0 to 2 pass and 3 fails. A partition being reloaded refuses every entry,
  // although its old bank is still there.
  if (p.status != ADXF_STATUS_DONE || entry < 0 || static_cast<size_t>(entry) >= p.durations.size()) return false;
  *bank = p.bank;
  *cue = p.bank != nullptr && p.bank->cues[static_cast<size_t>(entry)].sampled ? &p.bank->cues[static_cast<size_t>(entry)]
                                                                              : nullptr;
  return true;
}

// When the file does not open, *bytes is left as it was; when it is too long, *bytes holds the
// chunks read so far. Callers must not use it after false.
bool readSoundFile(const char* path, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  bytes->clear();
  uint8_t chunk[65536];
  size_t n = 0;
  bool ok = true;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    // Tested before the append, so the vector stays within the limit; a file of exactly the limit
    // passes. The loop is left by break, not return, so that the file is still closed.
    if (bytes->size() + n > kMaxSoundFileBytes) {
      ok = false;
      break;
    }
    bytes->insert(bytes->end(), chunk, chunk + n);
  }
  std::fclose(f);
  return ok;
}

namespace {

// A stream lets go of the samples it plays; the mixer is told to stop first.
template <class Stream>
void stopStreamLocked(SoundKitState& k, Stream* s) {
  // The stop is queued before the bank is retired: the retire list frees samples once the mixer
  // has taken the changes queued so far, and the stop has to be among them.
  pushLocked(k, MixOp::kStop, s->slot);
  if (s->bank != nullptr) retireLocked(k, std::move(s->bank));
  s->bank = nullptr;
}

// A stream's entry starts in the mixer now; false when its partition is not there yet.
template <class Stream>
bool soundStreamLocked(SoundKitState& k, Stream* s, int32_t partition, int32_t entry, MixLoop loop) {
  // A bank already held in s->bank would be overwritten without passing through the retire list,
  // so callers run stopStreamLocked first or know that the stream holds none.
  BankRef bank;
  const MixCue* cue = nullptr;
  if (!archiveCueLocked(k, partition, entry, &bank, &cue)) return false;
  if (cue != nullptr) {
    // The stream takes its own share of the bank, so the samples behind cue last even if the
    // partition is reloaded or reset while they play.
    s->bank = std::move(bank);
    pushLocked(k, MixOp::kStart, s->slot, 0.0f, 0, cue, loop);
  }
  return true;
}

}  // namespace

// Makes the same tests as archiveCueLocked but reads the length alone. The step uses it to decide
// whether a stream in PREP goes to PLAYING or to ERROR.
bool archiveEntryLocked(SoundKitState& k, int32_t partition, int32_t entry, uint32_t* durationMs) {
  if (partition < 0 || partition >= kPartitionCount) return false;
  const Partition& p = k.partitions[partition];
  if (p.status != ADXF_STATUS_DONE || entry < 0 || static_cast<size_t>(entry) >= p.durations.size()) return false;
  *durationMs = p.durations[static_cast<size_t>(entry)];
  return true;
}

// Partitions are published before the streams advance, so a stream started right after
// ADXF_LoadPartitionNw finds its partition ready in the same step. In the reverse order it would
// end in ERROR.
void stepSoundKitAdx() {
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  if (!k.holdPartitions && k.readingPartitions > 0) {
    for (Partition& p : k.partitions) {
      if (p.status != ADXF_STATUS_READING) continue;
      // A failed load is published too, with no durations and a null bank, so a caller polling
      // ADXF_GetPtStat sees it end.
      p.status = p.pendingOk ? ADXF_STATUS_DONE : ADXF_STATUS_FAILED;
      p.durations = std::move(p.pendingDurations);
      p.pendingDurations.clear();
      // Streams playing from the old bank hold their own references. The partition's own goes to
      // the retire list, because the assignment below could otherwise free samples the mixer still
      // reads.
      if (p.bank != nullptr) retireLocked(k, std::move(p.bank));
      p.bank = std::move(p.pendingBank);
      p.pendingBank = nullptr;
    }
    // The loop has settled every partition that was READING, so the count goes straight to zero.
    k.readingPartitions = 0;
  }
  for (_adx_talk* t : k.talks) {
    if (t->status == ADXT_STAT_PREP) {
      uint32_t d = 0;
      // PREP lasts until this step at most: a partition still READING, a failed one and an entry
      // out of range all give ERROR.
      if (!archiveEntryLocked(k, t->partition, t->entry, &d)) {
        t->status = ADXT_STAT_ERROR;
        continue;
      }
      t->durationMs = static_cast<int32_t>(d);
      // The step that turns the status to PLAYING adds no time. With steps of 10 ms, an entry of
      // 25 ms that does not loop reaches PLAYEND at the third step after this one (10, 20, 30).
      t->elapsedMs = 0;
      t->status = ADXT_STAT_PLAYING;
      // A stream started before its partition had loaded sounds from now.
      if (!t->sounding) {
        t->sounding = true;
        // The result needs no check, since archiveEntryLocked has just passed the same tests under
        // the same lock.
        soundStreamLocked(k, t, t->partition, t->entry, t->loop ? MixLoop::kLoop : MixLoop::kOnce);
      }
      continue;
    }
    // A paused stream keeps the status PLAYING and its elapsed time. A pause set during PREP does
    // not hold back the change to PLAYING, just the counting after it.
    if (t->status != ADXT_STAT_PLAYING || t->paused) continue;
    t->elapsedMs += k.adxStepMs;
    if (t->elapsedMs < t->durationMs) continue;
    // The length test keeps the modulo from dividing by zero; a looping entry of length 0 goes to
    // PLAYEND instead.
    if (t->loop && t->durationMs > 0) {
      // The overshoot is carried into the next round: for an entry of 25 ms, 20 + 10 = 30 becomes
      // 5, so the loop does not drift from the clock.
      t->elapsedMs %= t->durationMs;
    } else {
      // Only the status changes here; the stream keeps its bank until it is started again, stopped
      // or destroyed.
      t->status = ADXT_STAT_PLAYEND;
    }
  }
  for (AdxcsObj* c : k.channels) {
    if (c->status == ADXCS_STAT_PREP) {
      uint32_t d = 0;
      if (!archiveEntryLocked(k, c->partition, c->entry, &d)) {
        c->status = ADXCS_STAT_ERROR;
        continue;
      }
      c->durationMs = static_cast<int32_t>(d);
      c->elapsedMs = 0;
      c->status = ADXCS_STAT_PLAYING;
      // A null bank does the work of the talk streams' sounding flag. It can also mean that the
      // entry has no samples, and then this second try starts nothing either.
      if (c->bank == nullptr) soundStreamLocked(k, c, c->partition, c->entry, MixLoop::kOnce);
      continue;
    }
    if (c->status != ADXCS_STAT_PLAYING) continue;
    c->elapsedMs += k.adxStepMs;
    if (c->elapsedMs >= c->durationMs) c->status = ADXCS_STAT_PLAYEND;
  }
}

}  // namespace media::detail

namespace media {

// Reports what the last start asked for, also after a stop or an error. For a null stream *loop is
// not written.
int32_t adxEntry(_adx_talk* adxt, bool* loop) {
  if (adxt == nullptr) return -1;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  if (loop != nullptr) *loop = adxt->loop;
  return adxt->entry;
}

// Gives back the volume as it was set, not the gain sent to the mixer.
int32_t adxOutVol(_adx_talk* adxt) {
  if (adxt == nullptr) return 0;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return adxt->outVol;
}

int32_t adxcsEntry(ADXCS stream) {
  if (stream == nullptr) return -1;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return stream->entry;
}

// A new stream reports the default of 500.
int32_t adxcsFadeOutTime(ADXCS stream) {
  if (stream == nullptr) return -1;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return stream->fadeOutMs;
}

void resetPartitions() {
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  for (detail::Partition& p : k.partitions) {
    // The bank may still be playing and has to be retired. A pending bank has not reached the
    // mixer, so the assignment below can drop it directly.
    if (p.bank != nullptr) detail::retireLocked(k, std::move(p.bank));
    p = detail::Partition{};
  }
  k.readingPartitions = 0;
  k.holdPartitions = false;
}

// Releasing the hold publishes nothing by itself; the next stepSoundKitAdx does.
void holdPartitionLoads(bool hold) {
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.holdPartitions = hold;
}

}  // namespace media

// Streams are stopped but stay registered and keep their slots, so each must still be destroyed by
// its owner. Partitions are left as they are.
void ADXM_ShutdownFramework() {
  logCall("ADXM_ShutdownFramework", nullptr);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  for (_adx_talk* t : k.talks) {
    t->status = ADXT_STAT_STOP;
    media::detail::stopStreamLocked(k, t);
  }
  for (AdxcsObj* c : k.channels) {
    c->status = ADXCS_STAT_STOP;
    media::detail::stopStreamLocked(k, c);
  }
}

// ---- ADX streams --------------------------------------------------------------------------------

void ADXT_Init() { logCall("ADXT_Init", nullptr); }
void ADXT_Finish() { logCall("ADXT_Finish", nullptr); }

// The work area is checked but does not hold the stream, which lives on the heap until
// ADXT_Destroy.
_adx_talk* ADXT_Create(int32_t maxChannels, void* work, int32_t workSize) {
  if (work == nullptr || workSize <= 0 || maxChannels < 1) {
    logCall("ADXT_Create", nullptr, maxChannels, workSize);
    return nullptr;
  }
  auto* t = new _adx_talk;
  logCall("ADXT_Create", t, maxChannels, workSize);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  // The ids come from one counter in the kit, taken under the lock, so two streams created at once
  // cannot share one.
  t->sjoInput = k.nextJointId++;
  t->sjoOutput = k.nextJointId++;
  t->rna = k.nextJointId++;
  k.talks.insert(t);
  t->slot = media::detail::takeSlotLocked(k);
  // The slot may have belonged to a destroyed object, so it is reset before its new owner uses it.
  pushLocked(k, media::MixOp::kReset, t->slot);
  return t;
}

void ADXT_Destroy(_adx_talk* adxt) {
  logCall("ADXT_Destroy", adxt);
  if (adxt == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.talks.erase(adxt);
  // The reset is queued before the slot is given back, so that it comes ahead of any change by the
  // slot's next owner, and before the bank is retired, so that the samples outlive it.
  pushLocked(k, media::MixOp::kReset, adxt->slot);
  media::detail::giveSlotLocked(k, adxt->slot);
  if (adxt->bank != nullptr) media::detail::retireLocked(k, std::move(adxt->bank));
  delete adxt;
}

namespace {

// Restarts the stream from any state. The partition and entry are not checked here; bad ones show
// as ERROR at the next step.
void startAfs(const char* name, _adx_talk* adxt, int32_t partition, int32_t entry, bool loop) {
  logCall(name, adxt, partition, entry);
  if (adxt == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  adxt->partition = partition;
  adxt->entry = entry;
  adxt->loop = loop;
  adxt->elapsedMs = 0;
  adxt->paused = false;
  adxt->status = ADXT_STAT_PREP;
  // Must come before soundStreamLocked, which replaces the stream's bank without retiring it.
  media::detail::stopStreamLocked(k, adxt);
  // The entry sounds from the kit's time now when its partition is there (the status follows
  // at the next ADX step), else once the partition has loaded.
  adxt->sounding =
      media::detail::soundStreamLocked(k, adxt, partition, entry, loop ? media::MixLoop::kLoop : media::MixLoop::kOnce);
}

}  // namespace

void ADXT_StartAfs(_adx_talk* adxt, int32_t partition, int32_t entry) {
  startAfs("ADXT_StartAfs", adxt, partition, entry, false);
}

void ADXT_StartAfsLp(_adx_talk* adxt, int32_t partition, int32_t entry) {
  startAfs("ADXT_StartAfsLp", adxt, partition, entry, true);
}

void ADXT_Stop(_adx_talk* adxt) {
  logCall("ADXT_Stop", adxt);
  if (adxt == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  adxt->status = ADXT_STAT_STOP;
  adxt->paused = false;
  media::detail::stopStreamLocked(k, adxt);
}

void ADXT_Pause(_adx_talk* adxt, int32_t on) {
  logCall("ADXT_Pause", adxt, on);
  if (adxt == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  adxt->paused = on != 0;
  // Mixer changes carry a float value, so on and off travel as 1 and 0; any nonzero argument
  // pauses.
  pushLocked(k, media::MixOp::kPause, adxt->slot, on != 0 ? 1.0f : 0.0f);
}

void ADXT_SetOutVol(_adx_talk* adxt, int32_t volume) {
  logCall("ADXT_SetOutVol", adxt, volume);
  if (adxt == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  adxt->outVol = volume;
  // The volume is in tenths of a decibel, so -60 stands for -6 dB; the mixer gets the linear gain.
  pushLocked(k, media::MixOp::kVolume, adxt->slot, media::detail::adxGain(volume));
}

int32_t ADXT_GetStat(_adx_talk* adxt) {
  logCall("ADXT_GetStat", adxt);
  if (adxt == nullptr) return ADXT_STAT_STOP;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return adxt->status;
}

// ---- Partitions -----------------------------------------------------------------------------------

int32_t ADXF_LoadPartitionNw(int32_t partition, const char* path, void* directory, void* work) {
  // Any valid partition number gives 0, even with a null path or an unreadable file. The outcome
  // shows in ADXF_GetPtStat after a step has published it.
  logCall("ADXF_LoadPartitionNw", work, partition, directory != nullptr);
  if (partition < 0 || partition >= media::kPartitionCount) return -1;
  // The archive is read here and checked whole; the step that follows publishes the result.
  std::vector<uint32_t> durations;
  media::detail::BankRef bank;
  bool ok = false;
  if (path != nullptr) {
    std::vector<uint8_t> bytes;
    std::vector<media::ArchiveEntry> entries;
    if (media::detail::readSoundFile(path, &bytes) && media::parseArchiveOf(bytes.data(), bytes.size(), &entries)) {
      ok = true;
      for (const media::ArchiveEntry& e : entries) durations.push_back(e.durationMs);
      bank = media::detail::makeArchiveBank(entries);
    }
  }
  // The lock is taken after the file work, so that reading and parsing do not hold up the steps
  // and the other calls.
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  media::detail::Partition& p = k.partitions[partition];
  // A second load before the step replaces the pending result and must not be counted twice.
  if (p.status != ADXF_STATUS_READING) ++k.readingPartitions;
  p.status = ADXF_STATUS_READING;
  p.pendingOk = ok;
  p.pendingDurations = std::move(durations);
  p.pendingBank = std::move(bank);
  // p.bank stays until the new result is published, but with the status at READING no new stream
  // can start from it.
  p.durations.clear();
  return 0;
}

int32_t ADXF_GetPtStat(int32_t partition) {
  logCall("ADXF_GetPtStat", nullptr, partition);
  if (partition < 0 || partition >= media::kPartitionCount) return ADXF_STATUS_UNUSED;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return k.partitions[partition].status;
}

// ---- AHX channel streams ------------------------------------------------------------------------------

void ADXCS_Init() { logCall("ADXCS_Init", nullptr); }
void ADXCS_Finish() { logCall("ADXCS_Finish", nullptr); }

namespace {

// A decoding buffer per channel at the sampling rate, a tenth of a second each.
int32_t channelWorkSize(const AdxcsCprm* parameters) {
  if (parameters == nullptr) return 0;
  // Zero counts as unset and gives one channel, as it gives 44100 for the rate below. The upper
  // bounds keep the sum far inside int32_t: at most 4096 + 8 * 19200 * 2 = 311296.
  const uint32_t channels = parameters->word[1] == 0 ? 1 : std::min<uint32_t>(parameters->word[1], 8);
  const uint32_t rate = parameters->word[2] == 0 ? 44100 : std::min<uint32_t>(parameters->word[2], 192000);
  // Two bytes per sample: for 2 channels at 44100 this is 4096 + 2 * 4410 * 2 = 21736.
  return static_cast<int32_t>(4096 + channels * (rate / 10) * 2);
}

}  // namespace

int32_t ADXCS_CalcWorkCprm(const AdxcsCprm* parameters) {
  logCall("ADXCS_CalcWorkCprm", parameters);
  return channelWorkSize(parameters);
}

// The work area must be at least as large as ADXCS_CalcWorkCprm reports for the same parameters;
// null parameters are refused before that size is asked for.
ADXCS ADXCS_Create(const AdxcsCprm* parameters, void* work, int32_t workSize) {
  if (parameters == nullptr || work == nullptr || workSize < channelWorkSize(parameters)) {
    logCall("ADXCS_Create", nullptr, workSize);
    return nullptr;
  }
  auto* c = new AdxcsObj;
  logCall("ADXCS_Create", c, workSize);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.channels.insert(c);
  c->slot = media::detail::takeSlotLocked(k);
  pushLocked(k, media::MixOp::kReset, c->slot);
  return c;
}

void ADXCS_AttachAhx(ADXCS stream) {
  logCall("ADXCS_AttachAhx", stream);
  if (stream == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  stream->ahx = true;
}

void ADXCS_SetFadeOutTime(ADXCS stream, int32_t milliseconds) {
  logCall("ADXCS_SetFadeOutTime", stream, milliseconds);
  if (stream == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  stream->fadeOutMs = milliseconds;
}

void ADXCS_SetFadeEndDelay(ADXCS stream, int32_t milliseconds) {
  logCall("ADXCS_SetFadeEndDelay", stream, milliseconds);
  if (stream == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  stream->fadeEndDelayMs = milliseconds;
}

void ADXCS_StartAfs(ADXCS stream, int32_t partition, int32_t entry) {
  logCall("ADXCS_StartAfs", stream, partition, entry);
  if (stream == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  stream->partition = partition;
  stream->entry = entry;
  stream->elapsedMs = 0;
  stream->status = ADXCS_STAT_PREP;
  // Releases the previous entry's bank, which also lets the step read a null bank as "not started
  // yet".
  media::detail::stopStreamLocked(k, stream);
  media::detail::soundStreamLocked(k, stream, partition, entry, media::MixLoop::kOnce);
}

int32_t ADXCS_GetStat(ADXCS stream) {
  logCall("ADXCS_GetStat", stream);
  if (stream == nullptr) return ADXCS_STAT_STOP;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return stream->status;
}

void ADXCS_Destroy(ADXCS stream) {
  logCall("ADXCS_Destroy", stream);
  if (stream == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  // Once out of the set, the stream can no longer be met by a step, so it can be deleted below
  // while the lock is held.
  k.channels.erase(stream);
  pushLocked(k, media::MixOp::kReset, stream->slot);
  media::detail::giveSlotLocked(k, stream->slot);
  if (stream->bank != nullptr) media::detail::retireLocked(k, std::move(stream->bank));
  delete stream;
}

void ADXCS_SetOutVol(ADXCS stream, int32_t volume) {
  logCall("ADXCS_SetOutVol", stream, volume);
  if (stream == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  stream->outVol = volume;
  pushLocked(k, media::MixOp::kVolume, stream->slot, media::detail::adxGain(volume));
}

int32_t ADXCS_GetOutVol(ADXCS stream) {
  logCall("ADXCS_GetOutVol", stream);
  if (stream == nullptr) return 0;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return stream->outVol;
}

// Takes effect at once; the partition and entry are kept, so adxcsEntry still reports them.
void ADXCS_Stop(ADXCS stream) {
  logCall("ADXCS_Stop", stream);
  if (stream == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  stream->status = ADXCS_STAT_STOP;
  media::detail::stopStreamLocked(k, stream);
}
