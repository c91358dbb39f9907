// The scaler's bridge to the platform heap: every block the scaler uses comes from here.
#pragma once

#include <cstdint>

void* ZuvoMemAlloc(uint32_t size);
void ZuvoMemFree(void* block);
// The size comes first.
void* ZuvoMemRealloc(uint32_t size, void* block);
