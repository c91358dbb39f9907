// The audio cue sheet: the kit's sheet image, plays by name and cue id, free-handle search,
// reservations and the dump files.
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "game/sound/CueSheet.h"
#include "game/sound/Reservations.h"
#include "game/sound/inc/cuesheet.h"

// Plays cues out of a sheet image held in memory, through kit players attached to handles borrowed
// from the manager. load reads the file, gives the image to the kit and borrows the handles; a
// play then uses the handle the caller passes or the first free one. Kit players are made when
// first needed and replaced when a finished handle is used again, so code should reach a player
// through its handle and not keep the kit's pointer. save and compare work on the kit's image,
// since load clears the sheet's own bytes.
caCueSheetAudio::~caCueSheetAudio() {
  releaseData();
  _pManager = nullptr;
  criAuCueSheet_Destroy(_kitSheet);
  _kitSheet = nullptr;
  for (int32_t i = 0; i < _numHandles; ++i) {
    caPlayAudio* h = _pHandles[i];
    h->owner = nullptr;
    h->inuse = 0;
    // Only a reserved handle loses its kit player here. Voices found by the free search are
    // unreserved, so their users end the players themselves, as EngineSound::stop does.
    if (h->reserved != 0) {
      criAuPly_Destroy(h->player);
      h->player = nullptr;
    }
    // Back in the pool the handle is nobody's: its reservation ends with the sheet.
    h->reserved = 0;
  }
  delete[] _pHandles;
  _pHandles = nullptr;
  _numHandles = 0;
}

int caCueSheetAudio::load(const char* path, int handles) {
  read(path);
  if (_pSheet == nullptr || _pManager == nullptr) return 0;
  // Made only once the view is known to be good: after a failed first load _kitSheet stays null
  // and the plays return early.
  _kitSheet = criAuCueSheet_Create(nullptr, 0);
  // The kit reads the image in blocks of 64 bytes: it gets a zero-padded copy of that length,
  // never bytes past the end of the stored image.
  const uint32_t size = _pSheet->_cuesheetbin.size;
  // Rounds up to a multiple of 64: 100 becomes 128, while 64 and 0 stay as they are.
  const uint32_t rounded = (size + 63u) & ~63u;
  std::vector<uint8_t> padded(rounded, 0);
  if (size > 0 && _pSheet->_cuesheetbin.data != nullptr) std::memcpy(padded.data(), _pSheet->_cuesheetbin.data, size);
  criAuCueSheet_StartLoadMemory(_kitSheet, padded.empty() ? nullptr : padded.data(), static_cast<int32_t>(rounded));
  _pSheet->_cuesheetbin.clear();

  // The image is already with the kit, so a sheet without handles of its own can still play on a
  // handle the caller passes.
  if (handles <= 0) return 0;
  _pHandles = new (std::nothrow) caPlayAudio*[static_cast<size_t>(handles)];
  if (_pHandles == nullptr) return 0;
  for (int i = 0; i < handles; ++i) {
    caPlayAudio* h = _pManager->allocHandle(this);
    if (h != nullptr) _pHandles[_numHandles++] = h;
  }
  return _numHandles;
}

void caCueSheetAudio::ensurePlayer(caPlayAudio* handle) {
  if (handle->player == nullptr) handle->player = criAuPly_Create(caManager::criHeap);
}

caPlayAudio* caCueSheetAudio::play(caPlayAudio* handle, const char* name) {
  if (_pSheet == nullptr || _kitSheet == nullptr) return handle;
  const int id = _pSheet->getCueID(name);
  // Tested before ensurePlayer, so an unknown cue makes no kit player.
  if (id == -1 || handle == nullptr) return handle;
  ensurePlayer(handle);
  criAuPly_PlayCue(handle->player, _kitSheet, id);
  return handle;
}

caPlayAudio* caCueSheetAudio::play(caPlayAudio* handle, unsigned long cueId) {
  if (_kitSheet == nullptr || handle == nullptr) return handle;
  ensurePlayer(handle);
  criAuPly_PlayCue(handle->player, _kitSheet, static_cast<int32_t>(cueId));
  return handle;
}

caPlayAudio* caCueSheetAudio::play(unsigned long cueId) {
  caPlayAudio* h = getFreeHandle();
  if (h == nullptr) return nullptr;
  return play(h, cueId);
}

// The search runs even when the name is unknown, so the result can be a handle on which nothing
// was started.
caPlayAudio* caCueSheetAudio::play(const char* name) {
  const int id = _pSheet != nullptr ? _pSheet->getCueID(name) : -1;
  caPlayAudio* h = getFreeHandle();
  if (h != nullptr && id != -1 && _kitSheet != nullptr) {
    ensurePlayer(h);
    criAuPly_PlayCue(h->player, _kitSheet, id);
  }
  return h;
}

void caCueSheetAudio::stop(caPlayAudio* handle) {
  if (handle == nullptr) return;
  ensurePlayer(handle);
  criAuPly_Stop(handle->player);
}

caPlayAudio* caCueSheetAudio::getFreeHandle() {
  for (int32_t i = 0; i < _numHandles; ++i) {
    caPlayAudio* h = _pHandles[i];
    if (h->reserved != 0) continue;
    if (h->player == nullptr) {
      h->player = criAuPly_Create(caManager::criHeap);
      return h;
    }
    const int32_t status = criAuPly_GetStatus(h->player);
    if (status < 0) return h;
    if (status == CRIAUPLY_STATUS_STOP || status == CRIAUPLY_STATUS_PLAYEND) {
      // A finished player is replaced, so the volumes, pitches and controls set for its last cue
      // do not carry over to the next one.
      criAuPly_Destroy(h->player);
      h->player = criAuPly_Create(caManager::criHeap);
      return h;
    }
  }
  return nullptr;
}

int caCueSheetAudio::reserveHandles(int n, caPlayAudio** out) {
  return sound_reservations::reserveFrom(_pHandles, _numHandles, n, out);
}

int caCueSheetAudio::unreserveHandles(int n, caPlayAudio** handles) {
  return sound_reservations::unreserve(n, handles);
}

int caCueSheetAudio::getLoadStatus() { return criAuCueSheet_GetStatusLoad(_kitSheet); }

int caCueSheetAudio::save(const char* path) {
  int32_t size = 0;
  const void* image = criAuCueSheet_GetImage(_kitSheet, &size);
  if (image == nullptr || path == nullptr) return 0;
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return 0;
  const uint32_t length = static_cast<uint32_t>(size);
  // The low byte goes first whatever the machine's own order: a length of 300 is written as 44, 1,
  // 0, 0.
  const uint8_t word[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                           static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
  const bool ok = std::fwrite(word, 1, 4, f) == 4 && std::fwrite(image, 1, length, f) == length;
  // fclose writes out what is still buffered, so its failure counts as a failed save. It runs even
  // after a failed write, so the file is not left open.
  const bool closed = std::fclose(f) == 0;
  return ok && closed ? 1 : 0;
}

int caCueSheetAudio::compare(const char* path) {
  int32_t size = 0;
  const void* image = criAuCueSheet_GetImage(_kitSheet, &size);
  if (image == nullptr || path == nullptr) return 0;
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return 0;
  uint8_t word[4] = {};
  int result = 0;
  if (std::fread(word, 1, 4, f) == 4) {
    const uint32_t length = static_cast<uint32_t>(word[0]) | static_cast<uint32_t>(word[1]) << 8 |
                            static_cast<uint32_t>(word[2]) << 16 | static_cast<uint32_t>(word[3]) << 24;
    // With a different length the answer is 0 already, and the image bytes are not read.
    if (length == static_cast<uint32_t>(size)) {
      result = 1;
      const auto* bytes = static_cast<const uint8_t*>(image);
      uint8_t chunk[8192];
      for (uint32_t at = 0; at < length;) {
        // Reads at most 8192 bytes at a time: a length of 20000 takes 8192, 8192 and then 3616.
        const uint32_t want = length - at < sizeof chunk ? length - at : static_cast<uint32_t>(sizeof chunk);
        const size_t got = std::fread(chunk, 1, want, f);
        // A file that ends before the length is covered is not the image.
        if (got != want || std::memcmp(chunk, bytes + at, got) != 0) {
          result = 0;
          break;
        }
        at += want;
      }
    }
  }
  std::fclose(f);
  return result;
}
