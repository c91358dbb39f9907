// The memory accessor: reads straight out of a block the caller holds (a whole font file
// loaded into memory). Nothing is copied at construction and the block is never freed here.
#pragma once

#include <cstdint>

#include "fontscaler/ffAccessor.h"

struct tagCfMemoryAccessor : tagCfAccessor {
  uint8_t* data;     // the caller's bytes
  int32_t position;  // offset of the next byte
  int32_t size;      // size of the block; the length never changes
};

extern const tagCfAccessorFuncs sfMemoryAccessor;

// The record is the caller's; it must be a tagCfMemoryAccessor.
int32_t ffMemAc_ct(tagCfAccessor* ac, const void* data, int32_t size);
tagCfAccessor* ffMemAc_dup(const tagCfAccessor* ac);
int32_t ffMemAcPhyOpen(tagCfAccessor* ac, uint8_t forWrite);
int32_t ffMemAcPhyClose(tagCfAccessor* ac);
int32_t ffMemAcPhySeek(tagCfAccessor* ac, int32_t offset);
int32_t ffMemAcPhyRead(tagCfAccessor* ac, int32_t* count, void* dst);
int32_t ffMemAcPhyWrite(tagCfAccessor* ac, int32_t* count, const void* src);
int32_t ffMemAcPhyPosition(tagCfAccessor* ac, int32_t* pos);
int32_t ffMemAcPhyGetLength(tagCfAccessor* ac, int32_t* len);
