// The service client's memory pool: a best-fit allocator that carves heaps out of caller
// memory in 64-byte units. The layout is part of the format, because callers size their areas
// by it: the pool header sits at the start of the area, the first block at the first 64-byte
// boundary at least 76 bytes in; every block begins with a 64-byte header (next free block,
// size in units). One mutex (gbCs) serialises every pool; gbMallocInit makes it.
#pragma once

#include <cstdint>

constexpr uint32_t kGbUnit = 64;
constexpr uint32_t kGbHeaderReserve = 76;

void gbMallocInit();
void gbMallocFinish();
void gbSysCsIn();
void gbSysCsOut();
// Lays a pool out on the area; null when the area cannot hold one free unit past its header.
void* gbMallocCreate(void* area, uint32_t size);
void gbMallocDestroy();
// Memory for n bytes, or null (no block large enough, or a size whose unit count overflows).
void* gbMalloc(void* pool, uint32_t n);
void gbFree(void* pool, void* p);
// Free bytes (each free block less its header unit) and the largest such block.
void gbMallocStat(void* pool, int32_t* freeBytes, int32_t* largest);
