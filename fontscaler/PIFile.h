// The scaler's thin wrapper over stdio files and paths. Paths are held in fixed 1024-byte
// fields; a longer path is cut to fit with its terminator.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int32_t kPIPathSize = 1024;

struct tagSfPIFile {
  char path[kPIPathSize];
  FILE* stream;  // none when closed
};

struct tagSfPIFileSpec {
  char path[kPIPathSize];
};

// Open modes: 1 read ("rb"), 2 write ("wb"), 3 read and write, truncating ("w+b").
constexpr int32_t kPIFileRead = 1;
constexpr int32_t kPIFileWrite = 2;
constexpr int32_t kPIFileReadWrite = 3;

// Seek origins: 0 stays where it is, 1 from the start, 2 from the end, 3 from the current
// position; other values go to stdio unchanged.
constexpr int32_t kPISeekNone = 0;
constexpr int32_t kPISeekStart = 1;
constexpr int32_t kPISeekEnd = 2;
constexpr int32_t kPISeekCurrent = 3;

int32_t fPIFile_ct(tagSfPIFile* file, const char* path);
int32_t fPIFile_dct(tagSfPIFile* file);
int32_t fPIFileOpen(tagSfPIFile* file, int32_t mode, uint8_t exclusive);
int32_t fPIFileClose(tagSfPIFile* file);
int32_t fPIFileSeek(tagSfPIFile* file, int32_t origin, int32_t offset);
int32_t fPIFileRead(tagSfPIFile* file, int32_t* count, void* dst);
int32_t fPIFileWrite(tagSfPIFile* file, int32_t* count, const void* src);
int32_t fPIFilePosition(tagSfPIFile* file, int32_t* pos);
int32_t fPIFileGetSize(tagSfPIFile* file, int32_t* size);

int32_t fPIFileSpec_ct(tagSfPIFileSpec* spec, const char* path);
int32_t fPIFileSpec_dct(tagSfPIFileSpec* spec);
bool fPIFileSpecIsValid(const char* path);
bool fPIFileSpecGetLogFileSize(const char* path, int32_t* size);
// The text from the path's last ':' on, the ':' included; empty without one. Cut to capacity.
void fPIFileSpecGetTitle(const char* path, char* dst, int32_t capacity);
// The text from the path's last '.' on, the '.' included; empty without one. Cut to capacity.
int32_t fPIFileGetExtension(const char* path, char* dst, int32_t capacity);

// Copies a 0-terminated string into a field of capacity bytes, cutting it to fit.
void fPICopyBounded(char* dst, const char* src, int32_t capacity);
