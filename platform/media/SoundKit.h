// This machine's sound kit: the audio player with cue sheets and interactive cues, ADX streams
// and AHX channel streams on archive partitions, the kit heap, the start-up and shut-down
// calls, and the movie player. What its players play is mixed (SoundMixer.h) on the kit's sound
// thread and goes to the output that ADXLINUX_SetupSound opens: the sound device through
// OpenAL Soft, a WAV file, or none (VANTOR_AUDIO, below).
//
// Clock. The statuses follow the kit's own clock, whatever the output: time advances only in
// criAu_ExecuteMain for the audio player (one frame step each, media::setAudioFrameStep, 16 ms
// at start) and in ADXM_ExecMain for ADX streams, AHX channels and partitions (media::setAdxStep,
// 10 ms at start). A cue-sheet load completes at the next audio step; a partition load at the
// next ADX step, or fails there. A cue of samples starts at the audio step after its play and
// ends at the step in which its samples end (as fast as its pitch plays them); a cue without
// samples ends after its duration, or sounds until stopped when that duration is 0. A stream
// ends after its entry's duration.
//
// Output. The kit hands the mixer every change with the audio clock's time. A sound device
// plays as it plays, the changes taking effect at the next block; a WAV file (and the tests'
// memory) gets exactly what the audio clock has passed, each change at its time, so that a
// recording follows the game's frames. The mixer runs in ADXM_ExecMain on any thread but the
// one that set the sound up (the sound manager's thread, every 10 ms), never on the game's.
//   VANTOR_AUDIO unset or empty: the sound device; without one the program runs silent after
//                one line on the standard error stream
//   VANTOR_AUDIO=off: no output
//   VANTOR_AUDIO=wav:PATH: a 16-bit stereo 48 kHz WAV file at PATH
//
// The kit's voices: as many audio-kit players sound at once as the initialisation record's
// voice count says (kDefaultVoiceLimit without one); a cue played beyond that is refused (its
// player's status is an error) and the voice-cancel callback is called with the player.
//
// Every operation enters the call log (media::callLog), a bounded, thread-safe record of the
// calls with their object and values, that tests read and clear.
//
// The kit's own formats (all little-endian, checked whole before use; the sample blocks are
// SoundSamples.h's):
//
//   Cue-sheet image (criAuCueSheet_StartLoadMemory):
//     0  4  magic "NACS"
//     4  4  version, u32, kCueSheetVersion
//     8  4  length of the image in bytes, u32: the header to the end of the last part
//     12 4  cue count, u32 (at most kMaxCues)
//     16    per cue, 12 bytes: cue id u32, interactive-cue part count u32 (at most
//           kMaxIcsParts), duration in milliseconds u32 (0: sounds until stopped; for a cue of
//           samples their length, 0 when one loops)
//     then per cue in order, per part: 12 bytes: layer count u32 (at most kMaxLayers), flags
//           u32 (bit 0: the pitch follows the control), the follow offset f32 (at least 0);
//           then per layer: its control value f32 (0 to 1000), its gain f32 (0 to
//           kMaxLayerGain, finite), a sample block. A cue whose parts have no layers is silent.
//   The bytes handed over may run past the length (padding); fewer are an error.
//
//   AFS archive (ADXF_LoadPartitionNw), a file:
//     0  4  magic "NAFS"
//     4  4  version, u32, kArchiveVersion
//     8  4  entry count, u32 (at most kMaxArchiveEntries)
//     12 4  length of the file in bytes, u32
//     16    per entry 8 bytes: duration in milliseconds u32 (of a sampled entry, its samples'
//           length rounded up), flags u32 (bit 0: the entry has samples)
//     then a sample block for each entry with samples, in entry order, to the end of the file.
//
//   Movie ".sfd" (mwPlyStartFname), a file:
//     0  4  magic "NSFD"
//     4  4  version, u32, kMovieVersion
//     8  4  frame width, u32 (even, 2 to kMaxMovieSide)
//     12 4  frame height, u32 (even, 2 to kMaxMovieSide)
//     16 4  frame count, u32 (at least 1)
//     20 4  frame rate in frames per 100 seconds, u32 (at least 1; 2997 for 29.97 Hz)
//     24    nothing, or the sound track: magic "NSTK" and a sample block, to the end of the file
//   Frames are a generated pattern (media::moviePattern).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/ADXF.h"
#include "platform/media/Players.h"
#include "platform/media/SoundSamples.h"

// ---- Kit heap -------------------------------------------------------------------------------

struct CriHeapObj;
using CriHeap = CriHeapObj*;

void criHeap_Initialize();
// A heap on the caller's memory; null for no memory or a size below 1.
CriHeap criHeap_Create(void* memory, int32_t size);
void criHeap_Destroy(CriHeap heap);
void criHeap_Finalize();

// ---- Start-up and shut-down ------------------------------------------------------------------

void ADXLINUX_SetupFileSystem(void* parameters);
void ADXLINUX_ShutdownFileSystem();
void ADXLINUX_SetupSound(void* parameters);
void ADXLINUX_ShutdownSound();
// The kit's framework ends: every ADX stream stops.
void ADXM_ShutdownFramework();
void ADXM_SetCbErr(void (*callback)(void* object, char* message), void* object);

// The audio kit's initialisation record. Its words are 32 bits wide in the kit's documents;
// the first holds the heap, a pointer here.
struct CriAuInitializeParameter_KESTRAVON {
  CriHeap heap = nullptr;
  uint32_t word1 = 0;
  uint32_t voiceCount = 0;
  uint32_t word3 = 0;
  uint32_t soundMemorySize = 0;  // a multiple of 4096
  uint32_t word5 = 0;
};

struct _criauply_obj;
// 1 when the record was taken; 0 for no heap or a sound memory size not a multiple of 4096.
int32_t criAu_SetupInitializeParameter_KESTRAVON(const CriAuInitializeParameter_KESTRAVON* parameters);
void criAu_SetDebugCallback(void (*callback)(int, int));
void criAu_Initialize();
void criAu_SetupErrCallback(void (*callback)(int));
void criAu_SetupWarningCallback(void (*callback)(int));
void criAu_SetupVoiceCancelCallback(void (*callback)(_criauply_obj*));
void criAu_SetEffectParameter_KESTRAVON(int32_t channel, int32_t property, const void* value, int32_t size);
void criAu_Finalize();
// One audio step: the frame step passes for every audio player, loads complete.
void criAu_ExecuteMain();

// ---- Cue sheets and audio players -------------------------------------------------------------

struct CriAuCueSheetObj;
using CriAuCueSheet = CriAuCueSheetObj*;
using CriAuPlayer = _criauply_obj*;

enum CriAuLoadStatus : int32_t {
  CRIAU_LOAD_NONE = 0,
  CRIAU_LOAD_LOADING = 1,
  CRIAU_LOAD_COMPLETE = 2,
  CRIAU_LOAD_ERROR = 3,
};

enum CriAuPlayerStatus : int32_t {
  CRIAUPLY_STATUS_ERROR = -1,
  CRIAUPLY_STATUS_STOP = 0,
  CRIAUPLY_STATUS_PREP = 1,
  CRIAUPLY_STATUS_PLAYING = 2,
  CRIAUPLY_STATUS_PLAYEND = 3,
};

CriAuCueSheet criAuCueSheet_Create(void* work, int32_t workSize);
// Copies size bytes of an image and checks it; the load completes at the next audio step.
// 0 (and the load status CRIAU_LOAD_ERROR) for a null sheet or image or a bad image.
int32_t criAuCueSheet_StartLoadMemory(CriAuCueSheet sheet, const void* image, int32_t size);
int32_t criAuCueSheet_GetStatusLoad(CriAuCueSheet sheet);
// The kit's copy of the image (null for none) and its size in bytes.
const void* criAuCueSheet_GetImage(CriAuCueSheet sheet, int32_t* size);
void criAuCueSheet_Destroy(CriAuCueSheet sheet);

CriAuPlayer criAuPly_Create(CriHeap heap);
void criAuPly_Destroy(CriAuPlayer player);
void criAuPly_PlayCue(CriAuPlayer player, CriAuCueSheet sheet, int32_t cueId);
void criAuPly_Stop(CriAuPlayer player);
int32_t criAuPly_GetStatus(CriAuPlayer player);
void criAuPly_SetVolume(CriAuPlayer player, float volume);
void criAuPly_SetPitch(CriAuPlayer player, float pitch);
void criAuPly_SetControlIcs(CriAuPlayer player, int32_t control);
int32_t criAuPly_GetNumIcsPart(CriAuPlayer player);
void criAuPly_SetVolumeIcsPart(CriAuPlayer player, int32_t part, float volume);
void criAuPly_SetPitchIcsPart(CriAuPlayer player, int32_t part, float pitch);
float criAuPly_GetVolumeIcsPart(CriAuPlayer player, int32_t part);
float criAuPly_GetPitchIcsPart(CriAuPlayer player, int32_t part);
void criAuPly_SetPan3dAngleOffset(CriAuPlayer player, float degrees);
void criAuPly_SetPan3dAngleOffsetIcsPart(CriAuPlayer player, int32_t part, float degrees);
// levels[0..channels-1], at most kMaxSendChannels kept.
void criAuPly_SetWetSendLevel(CriAuPlayer player, int32_t channels, const float* levels);
void criAuPly_SetDrySendLevel(CriAuPlayer player, int32_t channels, const float* levels);

// ---- ADX streams, AHX channel streams, partitions -----------------------------------------------

void ADXT_Init();
void ADXT_Finish();
// A stream player of maxChannels channels on the caller's work area; null without one.
_adx_talk* ADXT_Create(int32_t maxChannels, void* work, int32_t workSize);
void ADXT_Destroy(_adx_talk* adxt);
void ADXT_StartAfs(_adx_talk* adxt, int32_t partition, int32_t entry);
void ADXT_StartAfsLp(_adx_talk* adxt, int32_t partition, int32_t entry);
void ADXT_Stop(_adx_talk* adxt);
// The stream's output volume in the kit's units: tenths of a decibel, 0 full, -960 silent.
void ADXT_SetOutVol(_adx_talk* adxt, int32_t volume);
// Holds the stream where it is (on non-zero: silent, its time stopped) or lets it go on.
void ADXT_Pause(_adx_talk* adxt, int32_t on);
enum AdxtStatus : int32_t {
  ADXT_STAT_STOP = 0,
  ADXT_STAT_DECINFO = 1,
  ADXT_STAT_PREP = 2,
  ADXT_STAT_PLAYING = 3,
  ADXT_STAT_DECEND = 4,
  ADXT_STAT_PLAYEND = 5,
  ADXT_STAT_ERROR = 6,
};
int32_t ADXT_GetStat(_adx_talk* adxt);

// Starts a partition load from an archive file; it completes (ADXF_STATUS_DONE) or fails
// (ADXF_STATUS_FAILED) at the next ADX step. 0, or -1 for a partition id outside 0..255.
int32_t ADXF_LoadPartitionNw(int32_t partition, const char* path, void* directory, void* work);
// ADXF_STATUS_UNUSED for a partition never loaded, READING while loading, DONE, FAILED.
int32_t ADXF_GetPtStat(int32_t partition);

// The channel-stream creation record: ten 32-bit words.
struct AdxcsCprm {
  uint32_t word[10] = {};
};
struct AdxcsObj;
using ADXCS = AdxcsObj*;
enum AdxcsStatus : int32_t {
  ADXCS_STAT_STOP = 0,
  ADXCS_STAT_PREP = 1,
  ADXCS_STAT_PLAYING = 2,
  ADXCS_STAT_PLAYEND = 3,
  ADXCS_STAT_ERROR = 4,
};
void ADXCS_Init();
void ADXCS_Finish();
int32_t ADXCS_CalcWorkCprm(const AdxcsCprm* parameters);
ADXCS ADXCS_Create(const AdxcsCprm* parameters, void* work, int32_t workSize);
void ADXCS_AttachAhx(ADXCS stream);
void ADXCS_SetFadeOutTime(ADXCS stream, int32_t milliseconds);
void ADXCS_SetFadeEndDelay(ADXCS stream, int32_t milliseconds);
void ADXCS_StartAfs(ADXCS stream, int32_t partition, int32_t entry);
int32_t ADXCS_GetStat(ADXCS stream);
void ADXCS_Destroy(ADXCS stream);
// The channel stream's output volume in the kit's units, as ADXT_SetOutVol (tenths of a
// decibel, 0 full, -960 silent); GetOutVol reads back the last one set (0 before any).
void ADXCS_SetOutVol(ADXCS stream, int32_t volume);
int32_t ADXCS_GetOutVol(ADXCS stream);
// Stops the stream at once: it falls silent and its status becomes ADXCS_STAT_STOP.
void ADXCS_Stop(ADXCS stream);

// ---- Movie player -------------------------------------------------------------------------------

// The movie kit's initialisation record: 32 bytes, the display's vertical frequency first.
struct MwsfdInitPrm {
  float vhz = 0.0f;
  uint32_t word[7] = {};
};
// The player creation record: fifteen 32-bit words; word 6 is the work area, a pointer here.
struct MwsfdCrePrm {
  uint32_t word0 = 0;
  uint32_t maxBitRate = 0;
  uint32_t maxWidth = 0;
  uint32_t maxHeight = 0;
  uint32_t word4 = 0;
  uint32_t word5 = 0;
  void* work = nullptr;
  uint32_t workSize = 0;
  uint32_t word8to14[7] = {};
};
// A frame the player lends: its buffer (planes Y, then Cb, then Cr at half size) and size.
struct MwsfdFrmObj {
  uint8_t* bufadr = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t frameNumber = 0;
};
struct MwsfdPlane {
  uint8_t* buffer = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
};
struct MwsfdYccPlane {
  MwsfdPlane y;
  MwsfdPlane cb;
  MwsfdPlane cr;
};
enum MwsfdStatus : int32_t {
  MWSFD_STAT_STOP = 0,
  MWSFD_STAT_PREP = 1,
  MWSFD_STAT_PLAYING = 2,
  MWSFD_STAT_PLAYEND = 3,
  MWSFD_STAT_ERROR = 4,
};

void mwPlyInitSfdFx(const MwsfdInitPrm* parameters);
void mwPlyFinishSfdFx();
// Work bytes a player of the record's largest frame needs.
int32_t mwPlyCalcWorkCprmSfd(const MwsfdCrePrm* parameters);
// A player on the record's work area; null without a work area of the size calculated.
void* mwPlyCreateSofdec(const MwsfdCrePrm* parameters);
void mwPlyDestroy(void* player);
void mwPlySetUpdateTimeAuto(void* player, int32_t on);
void mwPlyStartAfs(void* player, int32_t partition, int32_t entry);
void mwPlyStop(void* player);
int32_t mwPlyGetStat(void* player);
void mwPlySetOutVol(void* player, int32_t volume);
// One display frame (1 / the vertical frequency) of movie time passes.
void mwPlyUpdateTime(void* player);
// The current frame, or a record with a null buffer when none is ready.
void mwPlyGetCurFrm(void* player, MwsfdFrmObj* frame);
void mwPlyRelCurFrm(void* player, MwsfdFrmObj* frame);
void mwPlyCalcYccPlane(uint8_t* buffer, int32_t width, int32_t height, MwsfdYccPlane* planes);
void mwPlyFxSetOutBufPitchHeight(void* player, int32_t pitch, int32_t height);
// Writes the frame as 32-bit BGRA pixels: at most pitch x height bytes of the destination.
void mwPlyFxCnvFrmBgra8888(void* player, MwsfdFrmObj* frame, void* destination);

// ---- This machine's controls and the call log ------------------------------------------------------

namespace media {

constexpr uint32_t kCueSheetVersion = 2;
constexpr uint32_t kArchiveVersion = 2;
constexpr uint32_t kMovieVersion = 1;
constexpr uint32_t kMaxCues = 65536;
constexpr uint32_t kMaxIcsParts = 8;
constexpr uint32_t kMaxLayers = 8;
constexpr float kMaxLayerGain = 16.0f;
constexpr uint32_t kMaxArchiveEntries = 65536;
constexpr uint32_t kMaxMovieSide = 4096;
constexpr int32_t kMaxSendChannels = 8;
constexpr uint32_t kCueSheetHeaderSize = 16;
constexpr uint32_t kCueRecordSize = 12;
constexpr uint32_t kPartRecordSize = 12;
constexpr uint32_t kLayerRecordSize = 8;
constexpr uint32_t kArchiveHeaderSize = 16;
constexpr uint32_t kArchiveEntrySize = 8;
// The largest archive or movie file the kit reads.
constexpr size_t kMaxSoundFileBytes = size_t{64} << 20;
// The effect channel of the reverb (the kit's effect slot 0).
constexpr int32_t kReverbChannel = 10;
constexpr uint32_t kMovieHeaderSize = 24;
constexpr int32_t kPartitionCount = 256;

// One cue of a sheet image, one entry of an archive, a movie header: what the writers of the
// data tree write and the kit reads.
struct KitLayer {
  float control = 0.0f;  // the control value it was recorded at
  float gain = 1.0f;
  SampleBlock sample{};
};
struct KitPart {
  bool follow = false;  // the pitch follows the control: (control + offset) / (layer's + offset)
  float followOffset = 0.0f;
  std::vector<KitLayer> layers{};
};
// A cue without part data has parts silent parts and lasts durationMs; with part data, it has
// those parts and their samples (the writer derives the duration).
struct KitCue {
  uint32_t id = 0;
  uint32_t parts = 1;
  uint32_t durationMs = 0;
  std::vector<KitPart> partData{};
};
struct ArchiveEntry {
  uint32_t durationMs = 0;  // of an entry without samples
  bool sampled = false;
  SampleBlock sample{};
};
// The writers: empty for a cue or entry the reader would refuse.
std::vector<uint8_t> makeCueSheetImage(const std::vector<KitCue>& cues);
std::vector<uint8_t> makeArchive(const std::vector<uint32_t>& durationsMs);
std::vector<uint8_t> makeArchiveOf(const std::vector<ArchiveEntry>& entries);
std::vector<uint8_t> makeMovie(uint32_t width, uint32_t height, uint32_t frames, uint32_t ratePer100s,
                               const SampleBlock* track = nullptr);
// The readers: false for anything short, long where exactness is asked, or out of range.
bool parseCueSheetImage(const uint8_t* bytes, size_t size, std::vector<KitCue>* cues);
bool parseArchive(const uint8_t* bytes, size_t size, std::vector<uint32_t>* durationsMs);
bool parseArchiveOf(const uint8_t* bytes, size_t size, std::vector<ArchiveEntry>* entries);
struct MovieHeader {
  uint32_t width = 0, height = 0, frames = 0, ratePer100s = 0;
};
bool parseMovieHeader(const uint8_t* bytes, size_t size, MovieHeader* header);
// A whole movie file's sound track: *present false and true for a file of the header alone.
bool parseMovieTrack(const uint8_t* bytes, size_t size, SampleBlock* track, bool* present);
// The generated pixel of frame f: Y, Cb and Cr bytes.
uint8_t moviePatternY(int32_t frame, int32_t x, int32_t y);
uint8_t moviePatternCb(int32_t frame, int32_t x, int32_t y);
uint8_t moviePatternCr(int32_t frame, int32_t x, int32_t y);

void setAudioFrameStep(int32_t milliseconds);
void setAdxStep(int32_t milliseconds);

// One logged call: the operation, the object it was given (player, sheet, stream; null for
// none) and its values.
struct KitCall {
  const char* name = "";
  const void* object = nullptr;
  int64_t i[3] = {};
  double f[4] = {};
};
constexpr size_t kCallLogLimit = 1u << 16;
// The calls since the last clear, oldest first (the newest kCallLogLimit when more were made).
std::vector<KitCall> callLog();
// Only the names, in order.
std::vector<std::string> callNames();
void clearCallLog();
void setCallLogEnabled(bool enabled);

// What the kit holds for a player: for tests.
struct PlayerState {
  int32_t status = 0;
  int32_t cueId = -1;
  int32_t parts = 0;
  int32_t control = 0;
  float volume = 1.0f;
  float pitch = 0.0f;
  float pan = 0.0f;
  float partVolume[kMaxIcsParts] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  float partPitch[kMaxIcsParts] = {};
  float partPan[kMaxIcsParts] = {};
  float wet[kMaxSendChannels] = {};
  float dry[kMaxSendChannels] = {1.0f, 1.0f};  // a new player sounds dry in the front pair
  int32_t elapsedMs = 0;
};
bool playerState(CriAuPlayer player, PlayerState* out);
int32_t livePlayerCount();
bool isAudioInitialized();
// The last initialisation record taken (zero before one).
CriAuInitializeParameter_KESTRAVON lastInitializeParameter();
// The entry the stream (or channel) plays, -1 for none; whether it loops.
int32_t adxEntry(_adx_talk* adxt, bool* loop);
// The output volume last set on the stream (0 before one).
int32_t adxOutVol(_adx_talk* adxt);
int32_t adxcsEntry(ADXCS stream);
int32_t adxcsFadeOutTime(ADXCS stream);
// Makes every partition unused again and lets loads finish (tests start from a fresh table).
void resetPartitions();
// While held, partitions being read stay reading however long the frame steps run: a slow
// or hung disc, for the loaders' bounds.
void holdPartitionLoads(bool hold);
// The volume last set on a movie player.
int32_t movieOutVol(void* player);

// The output. Tests choose a memory output (before ADXLINUX_SetupSound, which then opens it
// instead of what VANTOR_AUDIO says); it is clocked like a WAV file.
void setMemoryOutput(bool on);
// What is open: "OpenAL", "WAV file", "memory", or "" for none.
std::string outputName();
// Renders on the calling thread what the output can take now (a clocked output: what the audio
// clock has passed); the frames rendered.
int64_t renderDue();
// The memory output's frames so far (interleaved stereo), which it gives up.
std::vector<int16_t> takeMemoryOutput();
// The kit's audio clock in output frames, and the frames the mixer has rendered.
int64_t audioClock();
int64_t renderedFrames();
// Mixer voices sounding now (a voice that ended leaves at the next block).
int32_t mixerVoices();

}  // namespace media
