// The scaler's platform interface: heap blocks, overlap-safe block moves and fills, 8-bit and
// 16-bit strings and Shift-JIS/UCS-2 conversion. Every scaler unit allocates and copies through
// these functions. The memory table is replaceable so that tests and fuzzers can inject limits
// and faults; by default it is the platform heap.
#pragma once

#include <cstdint>

// Result codes shared by the whole scaler.
constexpr int32_t kFsOk = 0;
constexpr int32_t kFsRefused = -1;
constexpr int32_t kFsBadFileMode = -35;
constexpr int32_t kFsEndOfFile = -39;
constexpr int32_t kFsNotWritable = -54;
constexpr int32_t kFsNoMemory = -108;

// The heap behind PIAlloc, PIFree and PIRealloc.
struct tagSfPIMemory {
  void* (*alloc)(uint32_t size);
  void (*release)(void* block);
  void* (*realloc)(uint32_t size, void* block);
};

// Installs a memory table (null restores the platform heap); returns the previous one.
const tagSfPIMemory* PISetMemory(const tagSfPIMemory* memory);

void* PIAlloc(uint32_t size);
void* PIAllocClear(uint32_t size);
void PIFree(void* block);
void* PIRealloc(uint32_t size, void* block);

void PIBlockMove(const void* src, void* dst, uint32_t count);
void PIBlockSet(void* dst, int32_t value, uint32_t count);

uint32_t PIStringLengthA(const char* s);
int32_t PICopyStringA(char* dst, const char* src);
int32_t PIConnectStringA(char* dst, const char* src);
int32_t PICompareStringA(const char* a, const char* b);

uint32_t PIStringLengthW(const uint16_t* s);
int32_t PICopyStringW(uint16_t* dst, const uint16_t* src);
int32_t PIConnectStringW(uint16_t* dst, const uint16_t* src);
int32_t PICompareStringW(const uint16_t* a, const uint16_t* b);

// Code pages. The source length and the mode are accepted and not used; capacities count the
// terminator (16-bit units for the UCS-2 side, bytes for the Shift-JIS side).
int32_t PISJISToUnicode(const char* src, int32_t srcLength, int32_t mode, uint16_t* dst, int32_t dstCapacity,
                        int32_t* count);
int32_t PIUnicodeToSJIS(const uint16_t* src, int32_t srcLength, int32_t mode, char* dst, int32_t dstCapacity,
                        int32_t* count);
