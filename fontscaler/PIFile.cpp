// stdio files and paths for the scaler. Positions are 32-bit: a file too large to be
// addressed so reports its position and size as unknown (-1).
#include "fontscaler/PIFile.h"

#include <climits>
#include <cstring>

#include "fontscaler/PI.h"
#include "platform/Platform.h"

namespace {

// Returns the address of the last ch in path, or null when there is none; an empty path gives null
// as well.
const char* lastOf(const char* path, char ch) {
  const char* found = nullptr;
  for (const char* p = path; *p != 0; ++p) {
    if (*p == ch) found = p;
  }
  return found;
}

// A long can be wider than 32 bits, so the range is checked before narrowing. On refusal *pos is
// left as it was.
int32_t positionOf(FILE* stream, int32_t* pos) {
  const long p = std::ftell(stream);
  if (p < 0 || p > INT32_MAX) return kFsRefused;
  *pos = static_cast<int32_t>(p);
  return kFsOk;
}

}  // namespace

// The capacity includes the terminator: with 4, "abcdef" becomes "abc". A null source gives an
// empty string, and a capacity of zero or less writes nothing.
void fPICopyBounded(char* dst, const char* src, int32_t capacity) {
  if (capacity <= 0) return;
  int32_t i = 0;
  if (src != nullptr) {
    for (; i < capacity - 1 && src[i] != 0; ++i) dst[i] = src[i];
  }
  dst[i] = 0;
}

// Only records the path; no file is touched until fPIFileOpen.
int32_t fPIFile_ct(tagSfPIFile* file, const char* path) {
  if (path != nullptr) {
    fPICopyBounded(file->path, path, kPIPathSize);
  } else {
    file->path[0] = 0;
  }
  file->stream = nullptr;
  return kFsOk;
}

// The stream is forgotten, not closed, so fPIFileClose has to come first.
int32_t fPIFile_dct(tagSfPIFile* file) {
  PIBlockSet(file->path, 0, kPIPathSize);
  file->stream = nullptr;
  return kFsOk;
}

int32_t fPIFileOpen(tagSfPIFile* file, int32_t mode, uint8_t exclusive) {
  if (exclusive != 0) return kFsBadFileMode;
  const char* how = nullptr;
  switch (mode) {
    case kPIFileRead: how = "rb"; break;
    case kPIFileWrite: how = "wb"; break;
    // This mode creates the file or empties an existing one, so reading gives back only what was
    // written since.
    case kPIFileReadWrite: how = "w+b"; break;
    default: return kFsBadFileMode;
  }
  FILE* stream = zuvo::Platform::fopen(file->path, how);
  if (stream == nullptr) return kFsRefused;
  file->stream = stream;
  return kFsOk;
}

int32_t fPIFileClose(tagSfPIFile* file) {
  if (file->stream != nullptr) std::fclose(file->stream);
  // Cleared so that closing twice does no harm.
  file->stream = nullptr;
  return kFsOk;
}

int32_t fPIFileSeek(tagSfPIFile* file, int32_t origin, int32_t offset) {
  switch (origin) {
    // The offset is ignored here and the position stays where it is.
    case kPISeekNone: return std::fseek(file->stream, 0, SEEK_CUR);
    case kPISeekStart: return std::fseek(file->stream, offset, SEEK_SET);
    case kPISeekEnd: return std::fseek(file->stream, offset, SEEK_END);
    case kPISeekCurrent: return std::fseek(file->stream, offset, SEEK_CUR);
    default: return std::fseek(file->stream, offset, origin);
  }
}

// *count goes in as the bytes wanted and comes back as the bytes read when there were fewer.
// Asking for 100 with 60 left gives 60 and kFsEndOfFile; other short reads return the stream's
// error indicator.
int32_t fPIFileRead(tagSfPIFile* file, int32_t* count, void* dst) {
  const int32_t wanted = *count;
  if (wanted <= 0) return kFsOk;
  const size_t got = std::fread(dst, 1, static_cast<size_t>(wanted), file->stream);
  if (got == static_cast<size_t>(wanted)) return kFsOk;
  *count = static_cast<int32_t>(got);
  if (std::feof(file->stream)) return kFsEndOfFile;
  return std::ferror(file->stream);
}

int32_t fPIFileWrite(tagSfPIFile* file, int32_t* count, const void* src) {
  const int32_t wanted = *count;
  if (wanted <= 0) return kFsOk;
  const size_t put = std::fwrite(src, 1, static_cast<size_t>(wanted), file->stream);
  // A full write leaves *count alone, since it already holds the right number.
  if (put == static_cast<size_t>(wanted)) return kFsOk;
  *count = static_cast<int32_t>(put);
  return std::ferror(file->stream);
}

int32_t fPIFilePosition(tagSfPIFile* file, int32_t* pos) { return positionOf(file->stream, pos); }

int32_t fPIFileGetSize(tagSfPIFile* file, int32_t* size) {
  int32_t here = 0;
  if (positionOf(file->stream, &here) != kFsOk) return kFsRefused;
  int32_t err = std::fseek(file->stream, 0, SEEK_END);
  if (err != 0) return err;
  int32_t end = 0;
  const int32_t perr = positionOf(file->stream, &end);
  // The position is put back before the result of measuring is looked at, so a file too large for
  // 32 bits still keeps its place.
  err = std::fseek(file->stream, here, SEEK_SET);
  if (perr != kFsOk) return kFsRefused;
  if (err != 0) return err;
  *size = end;
  return kFsOk;
}

int32_t fPIFileSpec_ct(tagSfPIFileSpec* spec, const char* path) {
  // The whole field is cleared first, so the bytes behind the terminator are zero too.
  PIBlockSet(spec->path, 0, kPIPathSize);
  fPICopyBounded(spec->path, path, kPIPathSize);
  return kFsOk;
}

int32_t fPIFileSpec_dct(tagSfPIFileSpec* spec) {
  PIBlockSet(spec->path, 0, kPIPathSize);
  return kFsOk;
}

// Valid means that the file can be opened for reading right now.
bool fPIFileSpecIsValid(const char* path) {
  FILE* stream = zuvo::Platform::fopen(path, "rb");
  if (stream == nullptr) return false;
  std::fclose(stream);
  return true;
}

bool fPIFileSpecGetLogFileSize(const char* path, int32_t* size) {
  *size = 0;
  FILE* stream = zuvo::Platform::fopen(path, "rb");
  if (stream == nullptr) return false;
  bool ok = std::fseek(stream, 0, SEEK_END) == 0;
  int32_t end = 0;
  // The position is asked for only if the seek worked. The stream is closed either way, and *size
  // stays 0 on any failure.
  ok = ok && positionOf(stream, &end) == kFsOk;
  std::fclose(stream);
  if (ok) *size = end;
  return ok;
}

void fPIFileSpecGetTitle(const char* path, char* dst, int32_t capacity) {
  const char* colon = lastOf(path, ':');
  fPICopyBounded(dst, colon != nullptr ? colon : "", capacity);
}

int32_t fPIFileGetExtension(const char* path, char* dst, int32_t capacity) {
  const char* dot = lastOf(path, '.');
  // The dot is part of the result: "font.ttf" gives ".ttf", and a path without a dot gives an
  // empty string.
  fPICopyBounded(dst, dot != nullptr ? dot : "", capacity);
  return 1;
}
