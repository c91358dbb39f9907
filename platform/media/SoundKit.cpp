// The sound kit's audio player, cue sheets, kit heap, start-up calls and call log.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/media/SoundKit_internal.h"

namespace media::detail {

// Never destroyed: a sound thread may still step the kit while the program's statics go.
SoundKitState& kit() {
  // Built on the first call; when several threads make that call at once, the language lets one
  // build it while the others wait.
  static SoundKitState* state = new SoundKitState;
  return *state;
}

namespace {

// The last kCallLogLimit calls. The log has a mutex of its own, apart from the kit's, so logging a
// call does not wait for a processing step that holds the kit's lock.
struct CallLog {
  std::mutex mutex;
  std::vector<KitCall> ring;
  size_t head = 0;  // next slot to write once the ring is full
  bool enabled = true;
};

// Like the kit's state it is not destroyed, so calls made while the program's statics go can still
// be logged.
CallLog& callLogState() {
  static CallLog* log = new CallLog;
  return *log;
}

}  // namespace

// Appends one call to the log, or overwrites the oldest entry once the log is full. The object is
// recorded as an address and not read through, so null is accepted, and the address of an object
// destroyed later may stay in the log.
void logCall(const char* name, const void* object, int64_t i0, int64_t i1, int64_t i2, double f0, double f1,
             double f2, double f3) {
  CallLog& log = callLogState();
  std::lock_guard<std::mutex> lock(log.mutex);
  if (!log.enabled) return;
  KitCall call;
  call.name = name;
  call.object = object;
  call.i[0] = i0;
  call.i[1] = i1;
  call.i[2] = i2;
  call.f[0] = f0;
  call.f[1] = f1;
  call.f[2] = f2;
  call.f[3] = f3;
  // While the ring still grows, head stays 0; callLog relies on that to find the oldest entry.
  if (log.ring.size() < kCallLogLimit) {
    log.ring.push_back(call);
    return;
  }
  // With a limit of 4, calls 1 to 6 leave the slots holding 5, 6, 3, 4 and head at 2, which is the
  // oldest entry and the next one to be overwritten.
  log.ring[log.head] = call;
  log.head = (log.head + 1) % kCallLogLimit;
}

}  // namespace media::detail

using media::detail::kit;
using media::detail::logCall;
using media::detail::SoundKitState;

namespace media {

// Returns a copy, oldest call first: the entries from head to the end, then those before head.
// Slots 5, 6, 3, 4 with head 2 come out as 3, 4, 5, 6. In a ring that is not yet full head is 0,
// so the second part is empty.
std::vector<KitCall> callLog() {
  auto& log = detail::callLogState();
  std::lock_guard<std::mutex> lock(log.mutex);
  std::vector<KitCall> out(log.ring.begin() + static_cast<std::ptrdiff_t>(log.head), log.ring.end());
  out.insert(out.end(), log.ring.begin(), log.ring.begin() + static_cast<std::ptrdiff_t>(log.head));
  return out;
}

// Works on the copy from callLog, so the log is not locked while the names are gathered.
std::vector<std::string> callNames() {
  std::vector<std::string> names;
  for (const KitCall& c : callLog()) names.emplace_back(c.name);
  return names;
}

void clearCallLog() {
  auto& log = detail::callLogState();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.ring.clear();
  // Head has to go back together with the entries: callLog starts reading at that offset, which
  // would lie past the end of the emptied ring.
  log.head = 0;
}

// Switching the log off keeps the entries it already holds; clearCallLog removes them.
void setCallLogEnabled(bool enabled) {
  auto& log = detail::callLogState();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.enabled = enabled;
}

// Sets how much time one criAu_ExecuteMain call stands for. Negative values become 0; with a step
// of 0 sheets still finish loading and waiting cues still start, but playing time stands still.
void setAudioFrameStep(int32_t milliseconds) {
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.audioStepMs = std::max<int32_t>(0, milliseconds);
}

void setAdxStep(int32_t milliseconds) {
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.adxStepMs = std::max<int32_t>(0, milliseconds);
}

// Copies the player's state out; out may be null when the caller just wants to know whether the
// player exists.
bool playerState(CriAuPlayer player, PlayerState* out) {
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  // The pointer is looked up among the live players before it is read through, so one that has
  // been destroyed gives false instead of a read of freed memory.
  if (player == nullptr || k.players.count(player) == 0) return false;
  if (out != nullptr) *out = player->state;
  return true;
}

int32_t livePlayerCount() {
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return static_cast<int32_t>(k.players.size());
}

bool isAudioInitialized() {
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return k.audioInitialized;
}

// Returns a copy of the last record that criAu_SetupInitializeParameter_KESTRAVON accepted, or a
// default one after criAu_Finalize.
CriAuInitializeParameter_KESTRAVON lastInitializeParameter() {
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return k.lastInit;
}

}  // namespace media

// ---- Kit heap and start-up ---------------------------------------------------------------------

void criHeap_Initialize() { logCall("criHeap_Initialize", nullptr); }

// Makes a record that notes the memory and its size; the memory stays the caller's, and
// criHeap_Destroy deletes the record alone. Null memory or a size below 1 gives no heap.
CriHeap criHeap_Create(void* memory, int32_t size) {
  logCall("criHeap_Create", memory, size);
  if (memory == nullptr || size < 1) return nullptr;
  CriHeap heap = new CriHeapObj;
  heap->memory = memory;
  heap->size = size;
  return heap;
}

void criHeap_Destroy(CriHeap heap) {
  logCall("criHeap_Destroy", heap);
  delete heap;
}

void criHeap_Finalize() { logCall("criHeap_Finalize", nullptr); }

void ADXLINUX_SetupFileSystem(void* parameters) { logCall("ADXLINUX_SetupFileSystem", parameters); }
void ADXLINUX_ShutdownFileSystem() { logCall("ADXLINUX_ShutdownFileSystem", nullptr); }

void ADXM_SetCbErr(void (*callback)(void*, char*), void* object) {
  logCall("ADXM_SetCbErr", object, callback != nullptr);
}

// Returns 1 when the record is accepted and 0 when it is refused; a refused record leaves the
// earlier one in force. The voiceCount kept here later limits criAuPly_PlayCue.
int32_t criAu_SetupInitializeParameter_KESTRAVON(const CriAuInitializeParameter_KESTRAVON* p) {
  if (p == nullptr) {
    logCall("criAu_SetupInitializeParameter_KESTRAVON", nullptr);
    return 0;
  }
  // A log entry has three integer places, so soundMemorySize and word5 go into the floating-point
  // ones, f[0] and f[1].
  logCall("criAu_SetupInitializeParameter_KESTRAVON", p->heap, p->word1, p->voiceCount, p->word3, p->soundMemorySize,
          p->word5);
  // The sound memory must be a multiple of 4096 bytes: 8192 passes, 10000 leaves 1808 over and is
  // refused.
  if (p->heap == nullptr || p->soundMemorySize % 4096 != 0) return 0;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.lastInit = *p;
  return 1;
}

void criAu_SetDebugCallback(void (*callback)(int, int)) {
  logCall("criAu_SetDebugCallback", nullptr, callback != nullptr);
}

void criAu_Initialize() {
  logCall("criAu_Initialize", nullptr);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.audioInitialized = true;
}

void criAu_SetupErrCallback(void (*callback)(int)) { logCall("criAu_SetupErrCallback", nullptr, callback != nullptr); }

void criAu_SetupWarningCallback(void (*callback)(int)) {
  logCall("criAu_SetupWarningCallback", nullptr, callback != nullptr);
}

void criAu_SetupVoiceCancelCallback(void (*callback)(_criauply_obj*)) {
  logCall("criAu_SetupVoiceCancelCallback", nullptr, callback != nullptr);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  // criAuPly_PlayCue calls this when it refuses a cue for want of voices; null takes the callback
  // away.
  k.voiceCancel = callback;
}

void criAu_SetEffectParameter_KESTRAVON(int32_t channel, int32_t property, const void* value, int32_t size) {
  int32_t word = 0;
  // The value comes untyped, so its bytes are copied instead of read through an int pointer, which
  // would need the right alignment. A null or shorter value is logged as 0.
  if (value != nullptr && size >= 4) std::memcpy(&word, value, 4);
  logCall("criAu_SetEffectParameter_KESTRAVON", nullptr, channel, property, word, size);
  // Channel 10 is the effect slot 0, the reverb; its property 2 chooses the room.
  if (channel != media::kReverbChannel || property != 2 || value == nullptr || size < 4) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.reverbPreset = std::clamp<int32_t>(word, 0, media::Reverb::kPresets - 1);
  // The reverb belongs to no single player, hence -1 in place of a slot.
  media::detail::pushLocked(k, media::MixOp::kReverb, -1, 0.0f, k.reverbPreset);
}

// Clears the start-up record, the flag and the callback. Players and sheets stay registered until
// their own Destroy calls.
void criAu_Finalize() {
  logCall("criAu_Finalize", nullptr);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.audioInitialized = false;
  k.lastInit = CriAuInitializeParameter_KESTRAVON{};
  k.voiceCancel = nullptr;
}

namespace {

using media::detail::pushLocked;

// The cue's index in its sheet; -1 for none.
int32_t findCue(const CriAuCueSheetObj* sheet, int32_t cueId) {
  if (sheet == nullptr) return -1;
  for (size_t i = 0; i < sheet->cues.size(); ++i) {
    // Compared in 64 bits, so a negative cueId cannot match a large unsigned id. If two cues share
    // an id, the first one is taken.
    if (static_cast<int64_t>(sheet->cues[i].id) == cueId) return static_cast<int32_t>(i);
  }
  return -1;
}

// The player lets go of the samples it played; the mixer has been told to stop first.
void releaseCueLocked(SoundKitState& k, _criauply_obj* p) {
  // The cue points into the bank's cues, so it is cleared before the reference that keeps them
  // alive is handed over.
  p->cue = nullptr;
  if (p->bank != nullptr) media::detail::retireLocked(k, std::move(p->bank));
  p->bank = nullptr;
}

void stopVoiceLocked(SoundKitState& k, _criauply_obj* p) {
  // The stop is queued before the samples are let go, the order that releaseCueLocked counts on.
  pushLocked(k, media::MixOp::kStop, p->slot);
  releaseCueLocked(k, p);
}

// Starts the player's cue once its sheet has loaded; an error when the sheet failed or does not
// hold the cue. A cue of samples starts in the mixer at the kit's time now.
void resolveLocked(SoundKitState& k, _criauply_obj* p) {
  // criAu_ExecuteMain calls this for each player that is not playing; stopped, ended and failed
  // ones leave here unchanged.
  if (p->state.status != CRIAUPLY_STATUS_PREP) return;
  if (p->sheet == nullptr || p->sheet->status == CRIAU_LOAD_ERROR || p->sheet->status == CRIAU_LOAD_NONE) {
    p->state.status = CRIAUPLY_STATUS_ERROR;
    return;
  }
  // Still loading: the player stays in PREP and the next audio step tries again.
  if (p->sheet->status != CRIAU_LOAD_COMPLETE) return;
  const int32_t index = findCue(p->sheet, p->state.cueId);
  if (index < 0) {
    p->state.status = CRIAUPLY_STATUS_ERROR;
    return;
  }
  const media::KitCue& cue = p->sheet->cues[static_cast<size_t>(index)];
  p->state.parts = static_cast<int32_t>(cue.parts);
  p->durationMs = cue.durationMs;
  p->state.elapsedMs = 0;
  p->state.status = CRIAUPLY_STATUS_PLAYING;
  releaseCueLocked(k, p);
  // The bank is made from the sheet's cues and is read by the same index, so the two lists must
  // keep the same order.
  const media::MixCue* mix = p->sheet->bank != nullptr ? &p->sheet->bank->cues[static_cast<size_t>(index)] : nullptr;
  // A cue without samples leaves p->cue null, and criAu_ExecuteMain then ends it by its duration.
  if (mix != nullptr && mix->sampled) {
    // The player takes its own reference to the bank, so the cue it points at stays valid when the
    // sheet is reloaded or destroyed.
    p->bank = p->sheet->bank;
    p->cue = mix;
    // The cursors follow the mixer's voice and must start over with it; a layer still marked as
    // ended by an earlier cue would be skipped.
    for (auto& part : p->cursor) {
      for (media::LayerCursor& c : part) c = media::LayerCursor{};
    }
    pushLocked(k, media::MixOp::kStart, p->slot, 0.0f, 0, mix);
  }
}

// A cue of samples over one audio step: every layer moves as the mixer moves it; the cue ends
// when its last layer does.
bool advanceSampledLocked(_criauply_obj* p, uint64_t frames) {
  // The caller has checked that p->cue is not null.
  const media::MixCue& cue = *p->cue;
  const media::PlayerState& s = p->state;
  bool sounding = false;
  for (int32_t part = 0; part < cue.partCount; ++part) {
    const media::MixPart& mp = cue.parts[part];
    // The player's pitch and the part's add up: 200 and -50 cents give 150, provided sanitizePitch
    // leaves both as they are.
    const float cents = media::sanitizePitch(s.pitch) + media::sanitizePitch(s.partPitch[part]);
    for (int32_t l = 0; l < mp.layerCount; ++l) {
      const media::MixLayer& layer = mp.layers[l];
      media::LayerCursor& c = p->cursor[part][l];
      // Layers without a sample or already ended do not keep the cue alive; a cue with no other
      // layers reports its end at its first step.
      if (layer.sample == nullptr || c.ended) continue;
      const bool loops = media::layerLoops(*layer.sample, media::MixLoop::kAsRecorded);
      // The loop goes on after a sounding layer has been found, because the remaining cursors have
      // to move by the same number of frames.
      media::advanceCursor(c, *layer.sample, loops, media::layerIncrement(mp, layer, cents, s.control), frames);
      sounding = sounding || !c.ended;
    }
  }
  return sounding;
}

// The audio-kit players now sounding or about to.
int32_t soundingPlayersLocked(const SoundKitState& k) {
  int32_t n = 0;
  for (const _criauply_obj* p : k.players) {
    // Adds 1 for a player that waits or plays and 0 for the rest.
    n += p->state.status == CRIAUPLY_STATUS_PREP || p->state.status == CRIAUPLY_STATUS_PLAYING;
  }
  return n;
}

}  // namespace

// One audio step: finishes loads, moves the clock, then advances or starts the players. Sheets
// come first, so a cue waiting for its sheet starts in the very step that completes the load. A
// cue started here stays at 0 ms until the next step.
void criAu_ExecuteMain() {
  logCall("criAu_ExecuteMain", nullptr);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  for (CriAuCueSheetObj* s : k.sheets) {
    // The image was parsed when the load was requested; this flag holds back the COMPLETE status
    // until the next step, so callers see LOADING in between.
    if (!s->pending) continue;
    s->pending = false;
    s->status = CRIAU_LOAD_COMPLETE;
  }
  // Milliseconds to output frames, rounded down: at 48000 frames a second, 16 ms make 768. The
  // product is formed in 64 bits so that a long step does not overflow.
  const uint64_t frames = static_cast<uint64_t>(k.audioStepMs) * media::kOutputRate / 1000;
  k.audioClock += static_cast<int64_t>(frames);
  for (_criauply_obj* p : k.players) {
    if (p->state.status == CRIAUPLY_STATUS_PLAYING) {
      p->state.elapsedMs += k.audioStepMs;
      // A sampled cue ends with its layers, any other by time. With a duration of 100 ms and steps
      // of 16, six steps reach 96 and the seventh 112, which ends it. A duration of 0 sets no end,
      // so such a cue plays until it is stopped or replaced.
      if (p->cue != nullptr) {
        // Ended: the mixer's voice ends by itself at the same time (the samples stay with the
        // player until its next cue, for a mixer that lags the clock).
        if (!advanceSampledLocked(p, frames)) p->state.status = CRIAUPLY_STATUS_PLAYEND;
      } else if (p->durationMs > 0 && static_cast<uint32_t>(p->state.elapsedMs) >= p->durationMs) {
        p->state.status = CRIAUPLY_STATUS_PLAYEND;
      }
    } else {
      resolveLocked(k, p);
    }
  }
  media::detail::collectRetiredLocked(k);
}

// ---- Cue sheets ------------------------------------------------------------------------------------

CriAuCueSheet criAuCueSheet_Create(void* work, int32_t workSize) {
  CriAuCueSheet sheet = new CriAuCueSheetObj;
  logCall("criAuCueSheet_Create", sheet, workSize, work != nullptr);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  // Registration is what lets criAu_ExecuteMain find the sheet and complete its loads.
  k.sheets.insert(sheet);
  return sheet;
}

// Parses the image and builds the bank before taking the kit's lock, so a large sheet does not
// hold up the other calls; the sheet changes only under the lock. Returns 1 when the load has
// begun and 0 when it failed, in which case a non-null sheet loses its former contents and reports
// an error.
int32_t criAuCueSheet_StartLoadMemory(CriAuCueSheet sheet, const void* image, int32_t size) {
  logCall("criAuCueSheet_StartLoadMemory", sheet, size);
  if (sheet == nullptr) return 0;
  std::vector<media::KitCue> cues;
  const bool ok = image != nullptr && size > 0 &&
                  media::parseCueSheetImage(static_cast<const uint8_t*>(image), static_cast<size_t>(size), &cues);
  // The samples are made ready to mix here, on the loading thread.
  media::detail::BankRef bank = ok ? media::detail::makeCueBank(cues) : nullptr;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  // Cleared ahead of the failure path: a flag left from an earlier load would make the next step
  // turn the error into COMPLETE.
  sheet->pending = false;
  // Players still sounding the old bank hold references of their own.
  if (sheet->bank != nullptr) media::detail::retireLocked(k, std::move(sheet->bank));
  sheet->bank = nullptr;
  if (!ok) {
    sheet->image.clear();
    sheet->cues.clear();
    sheet->status = CRIAU_LOAD_ERROR;
    return 0;
  }
  const auto* bytes = static_cast<const uint8_t*>(image);
  // The sheet keeps its own copy of the image, which criAuCueSheet_GetImage hands out.
  sheet->image.assign(bytes, bytes + size);
  sheet->cues = std::move(cues);
  sheet->bank = std::move(bank);
  sheet->status = CRIAU_LOAD_LOADING;
  sheet->pending = true;
  return 1;
}

int32_t criAuCueSheet_GetStatusLoad(CriAuCueSheet sheet) {
  logCall("criAuCueSheet_GetStatusLoad", sheet);
  if (sheet == nullptr) return CRIAU_LOAD_NONE;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return sheet->status;
}

// The pointer leads into the sheet's own storage and outlives the lock taken here: the next load
// into the sheet or its destruction ends its validity.
const void* criAuCueSheet_GetImage(CriAuCueSheet sheet, int32_t* size) {
  // Set first, so that the early returns below leave a size of 0 with their null.
  if (size != nullptr) *size = 0;
  if (sheet == nullptr) return nullptr;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  if (sheet->image.empty()) return nullptr;
  if (size != nullptr) *size = static_cast<int32_t>(sheet->image.size());
  return sheet->image.data();
}

// Players may still refer to the sheet, so each of them is detached and silenced before it is
// deleted; otherwise a waiting one would read the deleted sheet at the next step.
void criAuCueSheet_Destroy(CriAuCueSheet sheet) {
  logCall("criAuCueSheet_Destroy", sheet);
  if (sheet == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.sheets.erase(sheet);
  for (_criauply_obj* p : k.players) {
    if (p->sheet != sheet) continue;
    p->sheet = nullptr;
    // A player whose cue had already ended or failed keeps that status; one that waits or plays
    // becomes stopped.
    if (p->state.status == CRIAUPLY_STATUS_PREP || p->state.status == CRIAUPLY_STATUS_PLAYING) {
      p->state.status = CRIAUPLY_STATUS_STOP;
    }
    stopVoiceLocked(k, p);
  }
  if (sheet->bank != nullptr) media::detail::retireLocked(k, std::move(sheet->bank));
  delete sheet;
}

// ---- Audio players --------------------------------------------------------------------------------

CriAuPlayer criAuPly_Create(CriHeap heap) {
  CriAuPlayer player = new _criauply_obj;
  logCall("criAuPly_Create", player, heap != nullptr);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.players.insert(player);
  player->slot = media::detail::takeSlotLocked(k);
  // Queued under the same lock that takes the slot, so it comes ahead of whatever the new player's
  // setters queue.
  pushLocked(k, media::MixOp::kReset, player->slot);
  return player;
}

void criAuPly_Destroy(CriAuPlayer player) {
  logCall("criAuPly_Destroy", player);
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.players.erase(player);
  // The reset has to be queued before the slot is given back; after that a new player could take
  // the slot and be reset in its place.
  pushLocked(k, media::MixOp::kReset, player->slot);
  media::detail::giveSlotLocked(k, player->slot);
  releaseCueLocked(k, player);
  delete player;
}

// Asks for a cue but does not start it: the player goes to PREP, and a later criAu_ExecuteMain
// starts the sound through resolveLocked. Requests already known to fail end in ERROR at once. The
// sheet pointer is kept until another cue is requested or criAuCueSheet_Destroy clears it.
void criAuPly_PlayCue(CriAuPlayer player, CriAuCueSheet sheet, int32_t cueId) {
  logCall("criAuPly_PlayCue", player, cueId, 0, 0);
  if (player == nullptr) return;
  // The callback is noted under the lock and called after its release: most kit calls take the
  // same mutex, so a callback that asked for the player's status would otherwise block on its own
  // thread.
  void (*cancel)(_criauply_obj*) = nullptr;
  {
    SoundKitState& k = kit();
    std::lock_guard<std::mutex> lock(k.mutex);
    // What the player sounded ends now; the new cue sounds from the next audio step.
    stopVoiceLocked(k, player);
    player->sheet = sheet;
    player->state.cueId = cueId;
    player->state.elapsedMs = 0;
    player->state.status = CRIAUPLY_STATUS_PREP;
    // The cue can be looked up once the sheet is complete. While it loads, index is -1 and parts
    // is 0, and resolveLocked fills in the parts when the cue starts.
    const int32_t index = (sheet != nullptr && sheet->status == CRIAU_LOAD_COMPLETE) ? findCue(sheet, cueId) : -1;
    player->state.parts = index >= 0 ? static_cast<int32_t>(sheet->cues[static_cast<size_t>(index)].parts) : 0;
    if (sheet == nullptr || sheet->status == CRIAU_LOAD_ERROR || sheet->status == CRIAU_LOAD_NONE ||
        (sheet->status == CRIAU_LOAD_COMPLETE && index < 0)) {
      player->state.status = CRIAUPLY_STATUS_ERROR;
      return;
    }
    // The kit's voices are as many as its initialisation record says: a cue beyond them is
    // refused, and the voice-cancel callback hears of it.
    const int32_t limit = k.lastInit.voiceCount > 0 ? static_cast<int32_t>(k.lastInit.voiceCount)
                                                    : media::detail::kDefaultVoiceLimit;
    // This player is already in PREP and counts itself: with a limit of 16 and 16 others sounding,
    // the count is 17 and the cue is refused. A cue it replaced is not counted as well.
    if (soundingPlayersLocked(k) > limit) {
      player->state.status = CRIAUPLY_STATUS_ERROR;
      cancel = k.voiceCancel;
    }
  }
  if (cancel != nullptr) cancel(player);
}

void criAuPly_Stop(CriAuPlayer player) {
  logCall("criAuPly_Stop", player);
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  // Set whatever the status was, so a cue still waiting for its sheet is dropped too:
  // resolveLocked acts on PREP alone.
  player->state.status = CRIAUPLY_STATUS_STOP;
  stopVoiceLocked(k, player);
}

int32_t criAuPly_GetStatus(CriAuPlayer player) {
  logCall("criAuPly_GetStatus", player);
  if (player == nullptr) return CRIAUPLY_STATUS_ERROR;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return player->state.status;
}

namespace {

// Runs a setter on the player under the kit's lock; the mixer hears of the change.
template <class F>
void withPlayer(CriAuPlayer player, F&& f) {
  // For a null player f does not run, so a getter returns the value it set beforehand.
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  // f runs with the kit's mutex held, as pushLocked needs, and must not call a function that takes
  // that mutex again.
  f(k, player->state, player->slot);
}

// Guards the per-part arrays of the player state. The bound is their capacity, not the part count
// of the current cue, so parts can be set before a cue is chosen.
bool partIndex(int32_t part) { return part >= 0 && part < static_cast<int32_t>(media::kMaxIcsParts); }

}  // namespace

void criAuPly_SetVolume(CriAuPlayer player, float volume) {
  logCall("criAuPly_SetVolume", player, 0, 0, 0, volume);
  withPlayer(player, [&](SoundKitState& k, media::PlayerState& s, int32_t slot) {
    s.volume = volume;
    pushLocked(k, media::MixOp::kVolume, slot, volume);
  });
}

void criAuPly_SetPitch(CriAuPlayer player, float pitch) {
  logCall("criAuPly_SetPitch", player, 0, 0, 0, pitch);
  withPlayer(player, [&](SoundKitState& k, media::PlayerState& s, int32_t slot) {
    // advanceSampledLocked reads this pitch at each step, so a change also moves the moment when a
    // sampled cue ends.
    s.pitch = pitch;
    pushLocked(k, media::MixOp::kPitch, slot, pitch);
  });
}

void criAuPly_SetControlIcs(CriAuPlayer player, int32_t control) {
  logCall("criAuPly_SetControlIcs", player, control);
  withPlayer(player, [&](SoundKitState& k, media::PlayerState& s, int32_t slot) {
    // The state keeps the control as given, while the mixer gets it clamped and as a float, the
    // type of the message's value.
    s.control = control;
    pushLocked(k, media::MixOp::kControl, slot, static_cast<float>(media::clampControl(control)));
  });
}

// Gives 0 for a null player and for a cue whose sheet is still loading.
int32_t criAuPly_GetNumIcsPart(CriAuPlayer player) {
  logCall("criAuPly_GetNumIcsPart", player);
  int32_t parts = 0;
  withPlayer(player, [&](SoundKitState&, media::PlayerState& s, int32_t) { parts = s.parts; });
  return parts;
}

void criAuPly_SetVolumeIcsPart(CriAuPlayer player, int32_t part, float volume) {
  logCall("criAuPly_SetVolumeIcsPart", player, part, 0, 0, volume);
  withPlayer(player, [&](SoundKitState& k, media::PlayerState& s, int32_t slot) {
    if (!partIndex(part)) return;
    s.partVolume[part] = volume;
    pushLocked(k, media::MixOp::kPartVolume, slot, volume, part);
  });
}

void criAuPly_SetPitchIcsPart(CriAuPlayer player, int32_t part, float pitch) {
  logCall("criAuPly_SetPitchIcsPart", player, part, 0, 0, pitch);
  withPlayer(player, [&](SoundKitState& k, media::PlayerState& s, int32_t slot) {
    if (!partIndex(part)) return;
    s.partPitch[part] = pitch;
    pushLocked(k, media::MixOp::kPartPitch, slot, pitch, part);
  });
}

// A null player or a part out of range gives 0, which the caller cannot tell from a part set to
// silence.
float criAuPly_GetVolumeIcsPart(CriAuPlayer player, int32_t part) {
  logCall("criAuPly_GetVolumeIcsPart", player, part);
  float v = 0.0f;
  withPlayer(player, [&](SoundKitState&, media::PlayerState& s, int32_t) {
    if (partIndex(part)) v = s.partVolume[part];
  });
  return v;
}

float criAuPly_GetPitchIcsPart(CriAuPlayer player, int32_t part) {
  logCall("criAuPly_GetPitchIcsPart", player, part);
  float v = 0.0f;
  withPlayer(player, [&](SoundKitState&, media::PlayerState& s, int32_t) {
    if (partIndex(part)) v = s.partPitch[part];
  });
  return v;
}

void criAuPly_SetPan3dAngleOffset(CriAuPlayer player, float degrees) {
  logCall("criAuPly_SetPan3dAngleOffset", player, 0, 0, 0, degrees);
  withPlayer(player, [&](SoundKitState& k, media::PlayerState& s, int32_t slot) {
    s.pan = degrees;
    pushLocked(k, media::MixOp::kPan, slot, degrees);
  });
}

void criAuPly_SetPan3dAngleOffsetIcsPart(CriAuPlayer player, int32_t part, float degrees) {
  logCall("criAuPly_SetPan3dAngleOffsetIcsPart", player, part, 0, 0, degrees);
  withPlayer(player, [&](SoundKitState& k, media::PlayerState& s, int32_t slot) {
    if (!partIndex(part)) return;
    s.partPan[part] = degrees;
    pushLocked(k, media::MixOp::kPartPan, slot, degrees, part);
  });
}

namespace {

// Common to the wet and dry setters: logs the call, stores the levels and tells the mixer. Null
// levels are logged as zeros and change nothing. The array must hold as many values as channels
// says, as far as the two loops read.
void sendLevels(const char* name, CriAuPlayer player, int32_t channels, const float* levels, bool wet) {
  double f[4] = {};
  // The log has four places for levels; those of further channels are not logged.
  for (int32_t i = 0; i < std::min(channels, 4); ++i) f[i] = levels != nullptr ? levels[i] : 0.0;
  logCall(name, player, channels, 0, 0, f[0], f[1], f[2], f[3]);
  if (levels == nullptr) return;
  withPlayer(player, [&](SoundKitState& k, media::PlayerState& s, int32_t slot) {
    float* out = wet ? s.wet : s.dry;
    // Channels beyond kMaxSendChannels are dropped, and a count of 0 or less changes nothing. With
    // fewer channels than before, the remaining stored levels keep their earlier values.
    for (int32_t i = 0; i < std::min(channels, media::kMaxSendChannels); ++i) {
      out[i] = levels[i];
      // The mix is stereo: the front pair's levels are what it hears.
      if (i < 2) pushLocked(k, wet ? media::MixOp::kWet : media::MixOp::kDry, slot, levels[i], i);
    }
  });
}

}  // namespace

void criAuPly_SetWetSendLevel(CriAuPlayer player, int32_t channels, const float* levels) {
  sendLevels("criAuPly_SetWetSendLevel", player, channels, levels, true);
}

void criAuPly_SetDrySendLevel(CriAuPlayer player, int32_t channels, const float* levels) {
  sendLevels("criAuPly_SetDrySendLevel", player, channels, levels, false);
}
