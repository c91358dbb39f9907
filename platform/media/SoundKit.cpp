// The sound kit's audio player, cue sheets, kit heap, start-up calls and call log.
#include <algorithm>
#include <cstring>

#include "platform/media/SoundKit_internal.h"

namespace media::detail {

// Never destroyed: a sound thread may still step the kit while the program's statics go.
SoundKitState& kit() {
  static SoundKitState* state = new SoundKitState;
  return *state;
}

namespace {

struct CallLog {
  std::mutex mutex;
  std::vector<KitCall> ring;
  size_t head = 0;  // next slot to write once the ring is full
  bool enabled = true;
};

CallLog& callLogState() {
  static CallLog* log = new CallLog;
  return *log;
}

}  // namespace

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
  if (log.ring.size() < kCallLogLimit) {
    log.ring.push_back(call);
    return;
  }
  log.ring[log.head] = call;
  log.head = (log.head + 1) % kCallLogLimit;
}

}  // namespace media::detail

using media::detail::kit;
using media::detail::logCall;
using media::detail::SoundKitState;

namespace media {

std::vector<KitCall> callLog() {
  auto& log = detail::callLogState();
  std::lock_guard<std::mutex> lock(log.mutex);
  std::vector<KitCall> out(log.ring.begin() + static_cast<std::ptrdiff_t>(log.head), log.ring.end());
  out.insert(out.end(), log.ring.begin(), log.ring.begin() + static_cast<std::ptrdiff_t>(log.head));
  return out;
}

std::vector<std::string> callNames() {
  std::vector<std::string> names;
  for (const KitCall& c : callLog()) names.emplace_back(c.name);
  return names;
}

void clearCallLog() {
  auto& log = detail::callLogState();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.ring.clear();
  log.head = 0;
}

void setCallLogEnabled(bool enabled) {
  auto& log = detail::callLogState();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.enabled = enabled;
}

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

bool playerState(CriAuPlayer player, PlayerState* out) {
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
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

CriAuInitializeParameter_KESTRAVON lastInitializeParameter() {
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return k.lastInit;
}

}  // namespace media

// ---- Kit heap and start-up ---------------------------------------------------------------------

void criHeap_Initialize() { logCall("criHeap_Initialize", nullptr); }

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
void ADXLINUX_SetupSound(void* parameters) { logCall("ADXLINUX_SetupSound", parameters); }
void ADXLINUX_ShutdownSound() { logCall("ADXLINUX_ShutdownSound", nullptr); }

void ADXM_SetCbErr(void (*callback)(void*, char*), void* object) {
  logCall("ADXM_SetCbErr", object, callback != nullptr);
}

int32_t criAu_SetupInitializeParameter_KESTRAVON(const CriAuInitializeParameter_KESTRAVON* p) {
  if (p == nullptr) {
    logCall("criAu_SetupInitializeParameter_KESTRAVON", nullptr);
    return 0;
  }
  logCall("criAu_SetupInitializeParameter_KESTRAVON", p->heap, p->word1, p->voiceCount, p->word3, p->soundMemorySize,
          p->word5);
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
}

void criAu_SetEffectParameter_KESTRAVON(int32_t channel, int32_t property, const void* value, int32_t size) {
  int32_t word = 0;
  if (value != nullptr && size >= 4) std::memcpy(&word, value, 4);
  logCall("criAu_SetEffectParameter_KESTRAVON", nullptr, channel, property, word, size);
}

void criAu_Finalize() {
  logCall("criAu_Finalize", nullptr);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.audioInitialized = false;
  k.lastInit = CriAuInitializeParameter_KESTRAVON{};
}

namespace {

const media::KitCue* findCue(const CriAuCueSheetObj* sheet, int32_t cueId) {
  if (sheet == nullptr) return nullptr;
  for (const media::KitCue& c : sheet->cues) {
    if (static_cast<int64_t>(c.id) == cueId) return &c;
  }
  return nullptr;
}

// Starts the player's cue once its sheet has loaded; an error when the sheet failed or does not
// hold the cue.
void resolveLocked(_criauply_obj* p) {
  if (p->state.status != CRIAUPLY_STATUS_PREP) return;
  if (p->sheet == nullptr || p->sheet->status == CRIAU_LOAD_ERROR || p->sheet->status == CRIAU_LOAD_NONE) {
    p->state.status = CRIAUPLY_STATUS_ERROR;
    return;
  }
  if (p->sheet->status != CRIAU_LOAD_COMPLETE) return;
  const media::KitCue* cue = findCue(p->sheet, p->state.cueId);
  if (cue == nullptr) {
    p->state.status = CRIAUPLY_STATUS_ERROR;
    return;
  }
  p->state.parts = static_cast<int32_t>(cue->parts);
  p->durationMs = cue->durationMs;
  p->state.elapsedMs = 0;
  p->state.status = CRIAUPLY_STATUS_PLAYING;
}

}  // namespace

void criAu_ExecuteMain() {
  logCall("criAu_ExecuteMain", nullptr);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  for (CriAuCueSheetObj* s : k.sheets) {
    if (!s->pending) continue;
    s->pending = false;
    s->status = CRIAU_LOAD_COMPLETE;
  }
  for (_criauply_obj* p : k.players) {
    if (p->state.status == CRIAUPLY_STATUS_PLAYING) {
      p->state.elapsedMs += k.audioStepMs;
      if (p->durationMs > 0 && static_cast<uint32_t>(p->state.elapsedMs) >= p->durationMs) {
        p->state.status = CRIAUPLY_STATUS_PLAYEND;
      }
    } else {
      resolveLocked(p);
    }
  }
}

// ---- Cue sheets ------------------------------------------------------------------------------------

CriAuCueSheet criAuCueSheet_Create(void* work, int32_t workSize) {
  CriAuCueSheet sheet = new CriAuCueSheetObj;
  logCall("criAuCueSheet_Create", sheet, workSize, work != nullptr);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.sheets.insert(sheet);
  return sheet;
}

int32_t criAuCueSheet_StartLoadMemory(CriAuCueSheet sheet, const void* image, int32_t size) {
  logCall("criAuCueSheet_StartLoadMemory", sheet, size);
  if (sheet == nullptr) return 0;
  std::vector<media::KitCue> cues;
  const bool ok = image != nullptr && size > 0 &&
                  media::parseCueSheetImage(static_cast<const uint8_t*>(image), static_cast<size_t>(size), &cues);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  sheet->pending = false;
  if (!ok) {
    sheet->image.clear();
    sheet->cues.clear();
    sheet->status = CRIAU_LOAD_ERROR;
    return 0;
  }
  const auto* bytes = static_cast<const uint8_t*>(image);
  sheet->image.assign(bytes, bytes + size);
  sheet->cues = std::move(cues);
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

const void* criAuCueSheet_GetImage(CriAuCueSheet sheet, int32_t* size) {
  if (size != nullptr) *size = 0;
  if (sheet == nullptr) return nullptr;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  if (sheet->image.empty()) return nullptr;
  if (size != nullptr) *size = static_cast<int32_t>(sheet->image.size());
  return sheet->image.data();
}

void criAuCueSheet_Destroy(CriAuCueSheet sheet) {
  logCall("criAuCueSheet_Destroy", sheet);
  if (sheet == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.sheets.erase(sheet);
  for (_criauply_obj* p : k.players) {
    if (p->sheet != sheet) continue;
    p->sheet = nullptr;
    if (p->state.status == CRIAUPLY_STATUS_PREP || p->state.status == CRIAUPLY_STATUS_PLAYING) {
      p->state.status = CRIAUPLY_STATUS_STOP;
    }
  }
  delete sheet;
}

// ---- Audio players --------------------------------------------------------------------------------

CriAuPlayer criAuPly_Create(CriHeap heap) {
  CriAuPlayer player = new _criauply_obj;
  logCall("criAuPly_Create", player, heap != nullptr);
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.players.insert(player);
  return player;
}

void criAuPly_Destroy(CriAuPlayer player) {
  logCall("criAuPly_Destroy", player);
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.players.erase(player);
  delete player;
}

void criAuPly_PlayCue(CriAuPlayer player, CriAuCueSheet sheet, int32_t cueId) {
  logCall("criAuPly_PlayCue", player, cueId, 0, 0);
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  player->sheet = sheet;
  player->state.cueId = cueId;
  player->state.elapsedMs = 0;
  player->state.status = CRIAUPLY_STATUS_PREP;
  const media::KitCue* cue = (sheet != nullptr && sheet->status == CRIAU_LOAD_COMPLETE) ? findCue(sheet, cueId) : nullptr;
  player->state.parts = cue != nullptr ? static_cast<int32_t>(cue->parts) : 0;
  if (sheet == nullptr || sheet->status == CRIAU_LOAD_ERROR || sheet->status == CRIAU_LOAD_NONE ||
      (sheet->status == CRIAU_LOAD_COMPLETE && cue == nullptr)) {
    player->state.status = CRIAUPLY_STATUS_ERROR;
  }
}

void criAuPly_Stop(CriAuPlayer player) {
  logCall("criAuPly_Stop", player);
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  player->state.status = CRIAUPLY_STATUS_STOP;
}

int32_t criAuPly_GetStatus(CriAuPlayer player) {
  logCall("criAuPly_GetStatus", player);
  if (player == nullptr) return CRIAUPLY_STATUS_ERROR;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  return player->state.status;
}

namespace {

// Runs a setter on the player under the kit's lock.
template <class F>
void withPlayer(CriAuPlayer player, F&& f) {
  if (player == nullptr) return;
  SoundKitState& k = kit();
  std::lock_guard<std::mutex> lock(k.mutex);
  f(player->state);
}

bool partIndex(int32_t part) { return part >= 0 && part < static_cast<int32_t>(media::kMaxIcsParts); }

}  // namespace

void criAuPly_SetVolume(CriAuPlayer player, float volume) {
  logCall("criAuPly_SetVolume", player, 0, 0, 0, volume);
  withPlayer(player, [&](media::PlayerState& s) { s.volume = volume; });
}

void criAuPly_SetPitch(CriAuPlayer player, float pitch) {
  logCall("criAuPly_SetPitch", player, 0, 0, 0, pitch);
  withPlayer(player, [&](media::PlayerState& s) { s.pitch = pitch; });
}

void criAuPly_SetControlIcs(CriAuPlayer player, int32_t control) {
  logCall("criAuPly_SetControlIcs", player, control);
  withPlayer(player, [&](media::PlayerState& s) { s.control = control; });
}

int32_t criAuPly_GetNumIcsPart(CriAuPlayer player) {
  logCall("criAuPly_GetNumIcsPart", player);
  int32_t parts = 0;
  withPlayer(player, [&](media::PlayerState& s) { parts = s.parts; });
  return parts;
}

void criAuPly_SetVolumeIcsPart(CriAuPlayer player, int32_t part, float volume) {
  logCall("criAuPly_SetVolumeIcsPart", player, part, 0, 0, volume);
  withPlayer(player, [&](media::PlayerState& s) {
    if (partIndex(part)) s.partVolume[part] = volume;
  });
}

void criAuPly_SetPitchIcsPart(CriAuPlayer player, int32_t part, float pitch) {
  logCall("criAuPly_SetPitchIcsPart", player, part, 0, 0, pitch);
  withPlayer(player, [&](media::PlayerState& s) {
    if (partIndex(part)) s.partPitch[part] = pitch;
  });
}

float criAuPly_GetVolumeIcsPart(CriAuPlayer player, int32_t part) {
  logCall("criAuPly_GetVolumeIcsPart", player, part);
  float v = 0.0f;
  withPlayer(player, [&](media::PlayerState& s) {
    if (partIndex(part)) v = s.partVolume[part];
  });
  return v;
}

float criAuPly_GetPitchIcsPart(CriAuPlayer player, int32_t part) {
  logCall("criAuPly_GetPitchIcsPart", player, part);
  float v = 0.0f;
  withPlayer(player, [&](media::PlayerState& s) {
    if (partIndex(part)) v = s.partPitch[part];
  });
  return v;
}

void criAuPly_SetPan3dAngleOffset(CriAuPlayer player, float degrees) {
  logCall("criAuPly_SetPan3dAngleOffset", player, 0, 0, 0, degrees);
  withPlayer(player, [&](media::PlayerState& s) { s.pan = degrees; });
}

void criAuPly_SetPan3dAngleOffsetIcsPart(CriAuPlayer player, int32_t part, float degrees) {
  logCall("criAuPly_SetPan3dAngleOffsetIcsPart", player, part, 0, 0, degrees);
  withPlayer(player, [&](media::PlayerState& s) {
    if (partIndex(part)) s.partPan[part] = degrees;
  });
}

namespace {

void sendLevels(const char* name, CriAuPlayer player, int32_t channels, const float* levels, bool wet) {
  double f[4] = {};
  for (int32_t i = 0; i < std::min(channels, 4); ++i) f[i] = levels != nullptr ? levels[i] : 0.0;
  logCall(name, player, channels, 0, 0, f[0], f[1], f[2], f[3]);
  if (levels == nullptr) return;
  withPlayer(player, [&](media::PlayerState& s) {
    float* out = wet ? s.wet : s.dry;
    for (int32_t i = 0; i < std::min(channels, media::kMaxSendChannels); ++i) out[i] = levels[i];
  });
}

}  // namespace

void criAuPly_SetWetSendLevel(CriAuPlayer player, int32_t channels, const float* levels) {
  sendLevels("criAuPly_SetWetSendLevel", player, channels, levels, true);
}

void criAuPly_SetDrySendLevel(CriAuPlayer player, int32_t channels, const float* levels) {
  sendLevels("criAuPly_SetDrySendLevel", player, channels, levels, false);
}
