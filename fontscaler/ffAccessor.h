// The byte accessor: every byte of a font reaches the scaler through one. A record begins with
// a table of ten operations (destroy, duplicate, name and seven physical operations on the
// source); the logical operations below keep an open count and a logical window over the
// source and check every seek and read against it. The memory and file variants extend the
// record (ffMemAccessor.h, ffFileAccessor.h); tests may bring their own tables.
#pragma once

#include <cstdint>

struct tagCfAccessor;

struct tagCfAccessorFuncs {
  void (*destroy)(tagCfAccessor* ac);
  tagCfAccessor* (*duplicate)(const tagCfAccessor* ac);
  // Stores the source's name, cut to capacity bytes with its terminator.
  int32_t (*getName)(const tagCfAccessor* ac, char* dst, int32_t capacity);
  int32_t (*phyOpen)(tagCfAccessor* ac, uint8_t forWrite);
  int32_t (*phyClose)(tagCfAccessor* ac);
  int32_t (*phySeek)(tagCfAccessor* ac, int32_t offset);
  int32_t (*phyRead)(tagCfAccessor* ac, int32_t* count, void* dst);
  int32_t (*phyWrite)(tagCfAccessor* ac, int32_t* count, const void* src);
  int32_t (*phyPosition)(tagCfAccessor* ac, int32_t* pos);
  int32_t (*phyGetLength)(tagCfAccessor* ac, int32_t* len);
};

struct tagCfAccessor {
  const tagCfAccessorFuncs* funcs;
  int32_t length;      // physical length of the source as last learned
  int32_t rangeStart;  // logical window, -1 when none is set
  int32_t rangeEnd;    // exclusive end of the window, -1 when none is set
  int32_t openCount;
  uint8_t writable;     // write flag of the most recent open
  uint8_t lengthStale;  // set by every write: ask the source for its length again
};

// The base table: destroy does nothing, duplicate gives none, the name is empty and the seven
// physical operations return -1.
extern const tagCfAccessorFuncs sfAccessor;

int32_t ffAc_ct(tagCfAccessor* ac);
void ffAc_dt(tagCfAccessor* ac);
tagCfAccessor* ffAc_dup(const tagCfAccessor* ac);
int32_t ffAcGetName(const tagCfAccessor* ac, char* dst, int32_t capacity);
int32_t ffAcPhyOpen(tagCfAccessor* ac, uint8_t forWrite);
int32_t ffAcPhyClose(tagCfAccessor* ac);
int32_t ffAcPhySeek(tagCfAccessor* ac, int32_t offset);
int32_t ffAcPhyRead(tagCfAccessor* ac, int32_t* count, void* dst);
int32_t ffAcPhyWrite(tagCfAccessor* ac, int32_t* count, const void* src);
int32_t ffAcPhyPosition(tagCfAccessor* ac, int32_t* pos);
int32_t ffAcPhyGetLength(tagCfAccessor* ac, int32_t* len);

// The common members of a fresh accessor on the given table: no window, closed, flags clear.
void ffAcInit(tagCfAccessor* ac, const tagCfAccessorFuncs* funcs, int32_t length);

// Logical operations, for every variant.
int32_t ffAcOpen(tagCfAccessor* ac, int32_t forWrite);
int32_t ffAcClose(tagCfAccessor* ac);
int32_t ffAcSeek(tagCfAccessor* ac, int32_t offset);
int32_t ffAcRead(tagCfAccessor* ac, int32_t* count, void* dst);
int32_t ffAcWrite(tagCfAccessor* ac, int32_t* count, const void* src);
int32_t ffAcPosition(tagCfAccessor* ac, int32_t* pos);
int32_t ffAcGetLength(tagCfAccessor* ac, int32_t* len);
void ffAcSetLogRange(tagCfAccessor* ac, int32_t start, int32_t size);
int32_t ffAcGetEOF(const tagCfAccessor* ac);

// Reads of exactly 1, 2 or 4 bytes as stored (no byte-order conversion); -39 when short.
int32_t ffMemAcReadByte(tagCfAccessor* ac, uint8_t* dst);
int32_t ffMemAcReadWord(tagCfAccessor* ac, uint16_t* dst);
int32_t ffMemAcReadLong(tagCfAccessor* ac, uint32_t* dst);
