// The media kit's movie player and ADX stream player, as far as the file library starts them.
//
// Each start function records the request in the player, as the kit would accept it, and
// returns; the sound kit (SoundKit.h) gives the players their body and their sound.
// A movie player is handed around as `void*` and points at a MoviePlayer; an ADX stream player
// is an `_adx_talk`.
#pragma once

#include <cstdint>
#include <memory>

namespace media {

namespace detail {
struct CueBank;
}

enum class PlaySource : int32_t {
  kNone = 0,
  kFile = 1,   // a whole file by path
  kRange = 2,  // a range of sectors of a file
};

// What the last start function was asked to play.
struct PlayRequest {
  PlaySource source = PlaySource::kNone;
  bool loop = false;           // one of the ...Lp variants: the path is kept, not copied
  char path[256] = {};         // copy of the path (cut to 255 characters)
  const char* keptPath = nullptr;  // the caller's path itself (the Lp variants keep it)
  int32_t startSector = 0;
  int32_t sectorCount = 0;
  uint32_t startCount = 0;     // number of start calls on this player
};

struct MoviePlayer {
  PlayRequest request;
  // The sound kit's movie state (platform/media/SoundKit.h).
  int32_t status = 0;
  int32_t width = 0, height = 0, frames = 0, ratePer100s = 0;
  int64_t displayFrames = 0;  // display frames of movie time since the start
  int32_t outVol = 0;
  int32_t outPitch = 0, outHeight = 0;
  bool autoTime = true;
  bool lent = false;           // a frame is out (mwPlyGetCurFrm without mwPlyRelCurFrm)
  uint8_t* frameBuffer = nullptr;  // on the work area: Y, Cb, Cr planes of the largest frame
  int32_t maxWidth = 0, maxHeight = 0;
  int32_t slot = -1;  // the sound track's mixer slot
  std::shared_ptr<const detail::CueBank> track;  // the sound track playing
};

}  // namespace media

struct _adx_talk {
  media::PlayRequest request;
  // The sound kit's stream state (platform/media/SoundKit.h). The three words are the ids of
  // the stream's input and output joints and of its renderer, as the kit numbers them.
  uint32_t sjoInput = 0;
  uint32_t sjoOutput = 0;
  uint32_t rna = 0;
  int32_t status = 0;
  int32_t partition = -1;
  int32_t entry = -1;
  bool loop = false;
  int32_t elapsedMs = 0;
  int32_t durationMs = 0;
  int32_t outVol = 0;  // tenths of a decibel
  int32_t slot = -1;   // the mixer slot
  bool sounding = false;  // the mixer has been told to start the entry
  bool paused = false;    // held where it is (ADXT_Pause): silent, its time not running
  std::shared_ptr<const media::detail::CueBank> bank;  // the samples it plays
};

// Movie player (ply points at a media::MoviePlayer; null is ignored).
void mwPlyStartFname(void* ply, const char* fname);
void mwPlyStartFnameLp(void* ply, const char* fname);
void mwPlyStartFnameRange(void* ply, const char* fname, int32_t startSector, int32_t sectorCount);
void mwPlyStartFnameRangeLp(void* ply, const char* fname, int32_t startSector, int32_t sectorCount);

// ADX stream player (null is ignored).
void ADXT_StartFname(_adx_talk* adxt, const char* fname);
void ADXT_StartFnameLp(_adx_talk* adxt, const char* fname);
void ADXT_StartFnameRange(_adx_talk* adxt, const char* fname, int32_t startSector, int32_t sectorCount);
void ADXT_StartFnameRangeLp(_adx_talk* adxt, const char* fname, int32_t startSector, int32_t sectorCount);
