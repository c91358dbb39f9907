// The file accessor: a file on disk, read and written through stdio with an optional
// write-back buffer of up to 512 KiB that makes many small reads cheap and gathers small
// writes into large ones.
#pragma once

#include <cstdint>

#include "fontscaler/PIFile.h"
#include "fontscaler/ffAccessor.h"

// Buffering flags.
constexpr uint16_t kFileAcBufferWrites = 1;  // use a buffer when opened for writing
constexpr uint16_t kFileAcBufferReads = 2;   // use a buffer when opened for reading

struct tagCfFileAccessor : tagCfAccessor {
  char path[kPIPathSize];
  tagSfPIFile file;
  uint8_t* buffer;  // none while unbuffered
  int32_t capacity;
  int32_t valid;   // meaningful bytes in the buffer; 0: the buffer is idle
  int32_t cursor;  // logical position inside the buffer
  int32_t lead;    // how far the real file position lies past the buffer's start
  uint8_t dirty;   // the buffer holds bytes not yet in the file
  uint16_t bufferingFlags;
};

extern const tagCfAccessorFuncs sfFileAccessor;

// The record is the caller's; it must be a tagCfFileAccessor.
int32_t ffFileAc_ct(tagCfAccessor* ac, const char* path, uint16_t bufferingFlags);
void ffFileAc_dt(tagCfAccessor* ac);
tagCfAccessor* ffFileAc_dup(const tagCfAccessor* ac);
int32_t ffFileAcGetName(const tagCfAccessor* ac, char* dst, int32_t capacity);
int32_t ffFileAcPhyOpen(tagCfAccessor* ac, uint8_t forWrite);
int32_t ffFileAcPhyClose(tagCfAccessor* ac);
int32_t ffFileAcPhySeek(tagCfAccessor* ac, int32_t offset);
int32_t ffFileAcPhyRead(tagCfAccessor* ac, int32_t* count, void* dst);
int32_t ffFileAcPhyWrite(tagCfAccessor* ac, int32_t* count, const void* src);
int32_t ffFileAcPhyPosition(tagCfAccessor* ac, int32_t* pos);
int32_t ffFileAcPhyGetLength(tagCfAccessor* ac, int32_t* len);
