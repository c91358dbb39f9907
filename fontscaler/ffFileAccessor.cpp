// The file accessor's physical operations and its write-back buffer. While the buffer is idle
// (valid 0) the logical position is the real file position; while it is active it is
// real position - lead + cursor.
#include "fontscaler/ffFileAccessor.h"

#include "fontscaler/PI.h"

namespace {

constexpr int32_t kLargestBuffer = 0x80000;
constexpr int32_t kSmallestBuffer = 512;

tagCfFileAccessor* fac(tagCfAccessor* ac) { return static_cast<tagCfFileAccessor*>(ac); }

void idle(tagCfFileAccessor* f) {
  f->valid = 0;
  f->cursor = 0;
  f->lead = 0;
  f->dirty = 0;
}

bool active(const tagCfFileAccessor* f) { return f->valid > 0; }

// Writes dirty bytes out and leaves the file at the logical position, then idles the buffer.
int32_t writeBack(tagCfFileAccessor* f) {
  if (!active(f)) return kFsOk;
  if (f->dirty) {
    int32_t err = fPIFileSeek(&f->file, kPISeekCurrent, -f->lead);
    if (err != kFsOk) return err;
    f->lead = 0;
    int32_t n = f->valid;
    err = fPIFileWrite(&f->file, &n, f->buffer);
    f->lead += n;
    if (err != kFsOk) return err;
    f->dirty = 0;
  }
  if (f->lead != f->cursor) {
    const int32_t err = fPIFileSeek(&f->file, kPISeekCurrent, f->cursor - f->lead);
    if (err != kFsOk) return err;
  }
  idle(f);
  return kFsOk;
}

void releaseBuffer(tagCfFileAccessor* f) {
  PIFree(f->buffer);
  f->buffer = nullptr;
  f->capacity = 0;
}

}  // namespace

const tagCfAccessorFuncs sfFileAccessor = {
    ffFileAc_dt,         ffFileAc_dup,        ffFileAcGetName,      ffFileAcPhyOpen,     ffFileAcPhyClose,
    ffFileAcPhySeek,     ffFileAcPhyRead,     ffFileAcPhyWrite,     ffFileAcPhyPosition, ffFileAcPhyGetLength,
};

int32_t ffFileAc_ct(tagCfAccessor* ac, const char* path, uint16_t bufferingFlags) {
  tagCfFileAccessor* f = fac(ac);
  ffAcInit(f, &sfFileAccessor, 0);
  f->buffer = nullptr;
  f->capacity = 0;
  idle(f);
  f->bufferingFlags = bufferingFlags;
  f->path[0] = 0;
  f->file.path[0] = 0;
  f->file.stream = nullptr;
  if (!fPIFileSpecIsValid(path)) return kFsRefused;
  int32_t size = 0;
  fPIFileSpecGetLogFileSize(path, &size);
  f->length = size;
  fPICopyBounded(f->path, path, kPIPathSize);
  return fPIFile_ct(&f->file, f->path);
}

// Destroying an accessor that is still open closes it, so the stream and the buffer are not
// left behind.
void ffFileAc_dt(tagCfAccessor* ac) {
  tagCfFileAccessor* f = fac(ac);
  if (f->file.stream == nullptr) return;
  ffFileAcPhyClose(ac);
  ac->openCount = 0;
}

tagCfAccessor* ffFileAc_dup(const tagCfAccessor* ac) {
  const auto* f = static_cast<const tagCfFileAccessor*>(ac);
  auto* copy = static_cast<tagCfFileAccessor*>(PIAlloc(sizeof(tagCfFileAccessor)));
  if (copy == nullptr) return nullptr;
  if (ffFileAc_ct(copy, f->path, f->bufferingFlags) != kFsOk) {
    PIFree(copy);
    return nullptr;
  }
  copy->rangeStart = f->rangeStart;
  copy->rangeEnd = f->rangeEnd;
  return copy;
}

int32_t ffFileAcGetName(const tagCfAccessor* ac, char* dst, int32_t capacity) {
  fPIFileSpecGetTitle(static_cast<const tagCfFileAccessor*>(ac)->path, dst, capacity);
  return kFsOk;
}

int32_t ffFileAcPhyOpen(tagCfAccessor* ac, uint8_t forWrite) {
  tagCfFileAccessor* f = fac(ac);
  idle(f);
  const int32_t mode = forWrite ? kPIFileReadWrite : kPIFileRead;
  const bool buffered = forWrite ? (f->bufferingFlags & kFileAcBufferWrites) != 0
                                 : (f->bufferingFlags & kFileAcBufferReads) != 0;
  if (buffered && f->buffer == nullptr) {
    for (int32_t size = kLargestBuffer; size >= kSmallestBuffer; size /= 2) {
      f->buffer = static_cast<uint8_t*>(PIAlloc(static_cast<uint32_t>(size)));
      if (f->buffer != nullptr) {
        f->capacity = size;
        break;
      }
    }
  }
  const int32_t err = fPIFileOpen(&f->file, mode, 0);
  if (err != kFsOk) releaseBuffer(f);
  return err;
}

int32_t ffFileAcPhyClose(tagCfAccessor* ac) {
  tagCfFileAccessor* f = fac(ac);
  if (f->file.stream != nullptr) writeBack(f);
  idle(f);
  releaseBuffer(f);
  return fPIFileClose(&f->file);
}

int32_t ffFileAcPhySeek(tagCfAccessor* ac, int32_t offset) {
  tagCfFileAccessor* f = fac(ac);
  if (active(f)) {
    int32_t real = 0;
    const int32_t perr = fPIFilePosition(&f->file, &real);
    if (perr != kFsOk) return perr;
    const int32_t start = real - f->lead;
    if (offset == start + f->cursor) return kFsOk;
    if (offset >= start && offset <= start + f->valid) {
      f->cursor = offset - start;
      return kFsOk;
    }
    const int32_t err = writeBack(f);
    if (err != kFsOk) return err;
  }
  return fPIFileSeek(&f->file, kPISeekStart, offset);
}

int32_t ffFileAcPhyRead(tagCfAccessor* ac, int32_t* count, void* dst) {
  tagCfFileAccessor* f = fac(ac);
  auto* out = static_cast<uint8_t*>(dst);
  int32_t want = *count;
  int32_t total = 0;
  int32_t result = kFsOk;
  if (active(f) && f->dirty) {
    result = writeBack(f);
    if (result != kFsOk) {
      *count = 0;
      return result;
    }
  }
  if (active(f)) {
    const int32_t left = f->valid - f->cursor;
    const int32_t n = want < left ? want : left;
    PIBlockMove(f->buffer + f->cursor, out, static_cast<uint32_t>(n));
    f->cursor += n;
    total += n;
    want -= n;
    if (f->cursor == f->valid) result = writeBack(f);
  }
  if (f->capacity > 0 && want > 0 && want < f->capacity / 2 && result == kFsOk) {
    int32_t got = f->capacity;
    fPIFileRead(&f->file, &got, f->buffer);
    if (got > 0) {
      // A short fill at the end of the file still serves what it holds.
      f->valid = got;
      f->lead = got;
      f->cursor = 0;
      const int32_t n = want < got ? want : got;
      PIBlockMove(f->buffer, out + total, static_cast<uint32_t>(n));
      f->cursor = n;
      total += n;
      want -= n;
      result = want > 0 ? kFsEndOfFile : kFsOk;
      if (f->cursor == f->valid) writeBack(f);
      want = 0;
    }
  }
  if (want > 0 && result == kFsOk) {
    int32_t got = want;
    result = fPIFileRead(&f->file, &got, out + total);
    total += got;
  }
  *count = total;
  return result;
}

int32_t ffFileAcPhyWrite(tagCfAccessor* ac, int32_t* count, const void* src) {
  tagCfFileAccessor* f = fac(ac);
  const auto* in = static_cast<const uint8_t*>(src);
  const int32_t wanted = *count;
  int32_t taken = 0;
  int32_t result = kFsOk;
  if (active(f)) {
    const int32_t room = f->capacity - f->cursor;
    const int32_t n = wanted < room ? wanted : room;
    PIBlockMove(in, f->buffer + f->cursor, static_cast<uint32_t>(n));
    f->cursor += n;
    if (f->valid < f->cursor) f->valid = f->cursor;
    f->dirty = 1;
    taken += n;
    if (n < wanted || f->cursor == f->capacity) result = writeBack(f);
  }
  const int32_t rest = wanted - taken;
  if (rest > 0 && result == kFsOk) {
    if (f->capacity > 0 && rest < f->capacity / 2 && !active(f)) {
      PIBlockMove(in + taken, f->buffer, static_cast<uint32_t>(rest));
      f->cursor = rest;
      f->valid = rest;
      f->lead = 0;
      f->dirty = 1;
      taken += rest;
    } else {
      int32_t put = rest;
      result = fPIFileWrite(&f->file, &put, in + taken);
      taken += put;
    }
  }
  *count = taken;
  return result;
}

int32_t ffFileAcPhyPosition(tagCfAccessor* ac, int32_t* pos) {
  tagCfFileAccessor* f = fac(ac);
  int32_t real = 0;
  const int32_t err = fPIFilePosition(&f->file, &real);
  if (err != kFsOk) return err;
  *pos = active(f) ? real + (f->cursor - f->lead) : real;
  return kFsOk;
}

int32_t ffFileAcPhyGetLength(tagCfAccessor* ac, int32_t* len) {
  tagCfFileAccessor* f = fac(ac);
  int32_t size = 0;
  const int32_t err = fPIFileGetSize(&f->file, &size);
  if (err != kFsOk) return err;
  if (active(f) && f->dirty) {
    int32_t real = 0;
    if (fPIFilePosition(&f->file, &real) == kFsOk) {
      const int32_t end = real - f->lead + f->valid;
      if (end > size) size = end;
    }
  }
  *len = size;
  return kFsOk;
}
