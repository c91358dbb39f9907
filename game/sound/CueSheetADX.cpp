// The ADX cue sheet: its archive's partition, ADX streams and AHX channels by name and entry,
// free-handle search and reservations.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "files/Manifest.h"
#include "game/sound/CueSheet.h"
#include "game/sound/Reservations.h"
#include "game/sound/inc/cuesheet.h"
#include "platform/Platform.h"
#include "platform/media/ADXM.h"

namespace {

// Loads may run on a loader thread while the wait is set from another.
std::atomic<int32_t> s_partitionWaitMs{caCueSheetADX::kPartitionWaitMs};

}  // namespace

// A load reads this value once, just before it starts to wait, so a change made during a wait does
// not alter that wait.
void caCueSheetADX::setPartitionWaitMs(int32_t ms) { s_partitionWaitMs.store(ms < 0 ? kPartitionWaitMs : ms); }

int32_t caCueSheetADX::partitionWaitMs() { return s_partitionWaitMs.load(); }

caCueSheetADX::~caCueSheetADX() {
  // The base destructor calls releaseData again, which then does nothing because this call leaves
  // both pointers null.
  releaseData();
  _pManager = nullptr;
  zuvo::Platform::raw_free(_pPartitionWork);
  _pPartitionWork = nullptr;
  // The handles go back to the pools (the partition slot stays taken).
  for (int32_t i = 0; i < _numADX; ++i) {
    // The handles belong to the manager, so they are only marked free here, and the arrays deleted
    // below hold just pointers. Clearing reserved matters because the free-handle search skips a
    // reserved handle.
    _pADX[i]->owner = nullptr;
    _pADX[i]->inuse = 0;
    _pADX[i]->reserved = 0;
  }
  for (int32_t i = 0; i < _numAHX; ++i) {
    _pAHX[i]->owner = nullptr;
    _pAHX[i]->inuse = 0;
    _pAHX[i]->reserved = 0;
  }
  delete[] _pADX;
  delete[] _pAHX;
  _pADX = nullptr;
  _pAHX = nullptr;
  _numADX = _numAHX = 0;
}

int caCueSheetADX::load(const char* path, int adxHandles, int ahxHandles) {
  // 4095 characters are the most that fit in buffer with the terminator, so the copy below is
  // never cut short.
  if (path == nullptr || std::strlen(path) >= static_cast<size_t>(kPathLimit)) return 0;
  char buffer[kPathLimit];
  std::snprintf(buffer, sizeof buffer, "%s", path);
  read(path);
  // read also gives 0 for an object of another kind, so the view decides here and not read's
  // result.
  if (_pSheet == nullptr || _pManager == nullptr) return 0;

  // The archive lies in the sheet file's folder; a path without a folder means the current one.
  char* cut = nullptr;
  // Keeps the last separator of either kind, so ./data/a/b.kbo is cut to ./data/a.
  for (char* p = buffer; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') cut = p;
  }
  if (cut != nullptr) {
    *cut = '\0';
  } else {
    std::snprintf(buffer, sizeof buffer, ".");
  }
  const char* name = _pSheet->_afsname.getText();
  const int n = name[0] != '\0' ? std::snprintf(_archivePath, sizeof _archivePath, "%s/%s", buffer, name)
                                : std::snprintf(_archivePath, sizeof _archivePath, "%s", buffer);
  // snprintf returns the length the whole text needs, so 4096 or more means it was cut. The stored
  // path is emptied so that getArchivePath never shows half a path.
  if (n < 0 || n >= kPathLimit) {
    _archivePath[0] = '\0';
    return 0;
  }

  // An archive the data tree's list holds otherwise than it was written is not streamed from.
  std::string why;
  if (!gorlan::Manifest::checkFile(_archivePath, &why)) {
    std::fprintf(stderr,
                 "ERROR: sound bank %s: its stream archive %s cannot be used: %s; the game plays on without its music and "
                 "voices\n",
                 path, _archivePath, why.c_str());
    return 0;
  }

  // Asked for only after the file check, so an archive refused there takes up no partition slot.
  _slPartitionID = _pManager->allocPartitionID(this);
  if (_slPartitionID < 0) return 0;
  // Two bytes for each cue plus 290, rounded down to a multiple of 4: 10 cues give 310, which
  // becomes 308.
  const uint32_t workSize = (2u * static_cast<uint32_t>(_pSheet->_cuelist.getSize()) + 290u) & ~3u;
  _pPartitionWork = zuvo::Platform::raw_malloc(workSize);
  ADXF_LoadPartitionNw(_slPartitionID, _archivePath, nullptr, _pPartitionWork);
  // The wait ends on the kit's failure status or after a bound: a partition that never loads
  // must not hang the loader.
  const auto bound = std::chrono::milliseconds(partitionWaitMs());
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const int32_t status = ADXF_GetPtStat(_slPartitionID);
    // Tested before the time, so a load found done at this poll counts even if the bound has
    // passed.
    if (status == ADXF_STATUS_DONE) break;
    const auto waited = std::chrono::steady_clock::now() - start;
    if (status == ADXF_STATUS_FAILED || status == ADXF_STATUS_UNUSED || waited > bound) {
      std::fprintf(stderr, "ERROR: sound bank %s: its stream archive %s cannot be used; the game plays on without its music and voices\n",
                   path, _archivePath);
      // The plays test for a negative id, so from here on they start nothing. The work buffer
      // stays with the sheet until its destructor.
      _slPartitionID = -1;
      return 0;
    }
    // Runs the kit's main work between two polls, so that the load can move on while this thread
    // waits.
    ADXM_ExecMain();
  }

  if (adxHandles > 0) {
    _pADX = new (std::nothrow) caPlayADX*[static_cast<size_t>(adxHandles)];
    for (int i = 0; _pADX != nullptr && i < adxHandles; ++i) {
      // A null from the pool is skipped and the array stays packed: if 3 are asked for and 2 come,
      // _numADX is 2 and no loop over the handles reaches the unset entry.
      caPlayADX* h = _pManager->allocHandleADX(this);
      if (h != nullptr) _pADX[_numADX++] = h;
    }
  }
  if (ahxHandles > 0) {
    _pAHX = new (std::nothrow) caPlayAHX*[static_cast<size_t>(ahxHandles)];
    for (int i = 0; _pAHX != nullptr && i < ahxHandles; ++i) {
      caPlayAHX* h = _pManager->allocHandleAHX(this);
      if (h != nullptr) _pAHX[_numAHX++] = h;
    }
  }
  return _numADX + _numAHX;
}

caPlayADX* caCueSheetADX::play(caPlayADX* handle, const char* name, bool loop) {
  const int id = _pSheet != nullptr ? _pSheet->getCueID(name) : -1;
  // This test must come before the cast, which would turn -1 into a huge entry number.
  if (id == -1) return handle;
  return play(handle, static_cast<unsigned long>(id), loop);
}

caPlayADX* caCueSheetADX::play(caPlayADX* handle, unsigned long entry, bool loop) {
  if (handle == nullptr || _slPartitionID < 0) return handle;
  if (loop) {
    ADXT_StartAfsLp(handle->adxt, _slPartitionID, static_cast<int32_t>(entry));
  } else {
    ADXT_StartAfs(handle->adxt, _slPartitionID, static_cast<int32_t>(entry));
  }
  return handle;
}

caPlayADX* caCueSheetADX::play(unsigned long entry, bool loop) {
  caPlayADX* h = getFreeADXHandle();
  if (h == nullptr) return nullptr;
  return play(h, entry, loop);
}

caPlayADX* caCueSheetADX::play(const char* name, bool loop) {
  const int id = _pSheet != nullptr ? _pSheet->getCueID(name) : -1;
  caPlayADX* h = getFreeADXHandle();
  // With an unknown name the free handle is still returned, but nothing was started on it.
  if (h != nullptr && id != -1) play(h, static_cast<unsigned long>(id), loop);
  return h;
}

caPlayAHX* caCueSheetADX::play(caPlayAHX* channel, unsigned long entry) {
  if (channel == nullptr || _slPartitionID < 0) return channel;
  ADXCS_StartAfs(channel->adxcs, _slPartitionID, static_cast<int32_t>(entry));
  return channel;
}

caPlayAHX* caCueSheetADX::play(caPlayAHX* channel, const char* name) {
  const int id = _pSheet != nullptr ? _pSheet->getCueID(name) : -1;
  if (id == -1 || channel == nullptr || _slPartitionID < 0) return channel;
  // Both fade times are set to 0 before the start; the play by entry leaves the channel's fades as
  // they are.
  ADXCS_SetFadeOutTime(channel->adxcs, 0);
  ADXCS_SetFadeEndDelay(channel->adxcs, 0);
  ADXCS_StartAfs(channel->adxcs, _slPartitionID, id);
  return channel;
}

// Goes through the sheet's own handles in order and gives the first unreserved one that is stopped
// or has played to its end. It marks nothing, so two calls with no play between them can give the
// same handle.
caPlayADX* caCueSheetADX::getFreeADXHandle() {
  for (int32_t i = 0; i < _numADX; ++i) {
    if (_pADX[i]->reserved != 0) continue;
    const int32_t status = ADXT_GetStat(_pADX[i]->adxt);
    if (status == ADXT_STAT_STOP || status == ADXT_STAT_PLAYEND) return _pADX[i];
  }
  return nullptr;
}

caPlayAHX* caCueSheetADX::getFreeAHXHandle() {
  for (int32_t i = 0; i < _numAHX; ++i) {
    if (_pAHX[i]->reserved != 0) continue;
    const int32_t status = ADXCS_GetStat(_pAHX[i]->adxcs);
    if (status == ADXCS_STAT_STOP || status == ADXCS_STAT_PLAYEND) return _pAHX[i];
  }
  return nullptr;
}

int caCueSheetADX::reserveHandles(int n, caPlayADX** out) {
  return sound_reservations::reserveFrom(_pADX, _numADX, n, out);
}
int caCueSheetADX::reserveHandles(int n, caPlayAHX** out) {
  return sound_reservations::reserveFrom(_pAHX, _numAHX, n, out);
}
// The sheet's own arrays are not passed on: the caller's list alone says which handles are given
// back.
int caCueSheetADX::unreserveHandles(int n, caPlayADX** handles) { return sound_reservations::unreserve(n, handles); }
int caCueSheetADX::unreserveHandles(int n, caPlayAHX** handles) { return sound_reservations::unreserve(n, handles); }
