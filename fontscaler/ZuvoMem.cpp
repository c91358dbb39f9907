// The scaler's bridge to the platform heap (16-byte aligned blocks).
#include "fontscaler/ZuvoMem.h"

#include "platform/Platform.h"

void* ZuvoMemAlloc(uint32_t size) { return zuvo::Platform::raw_malloc(size); }

void ZuvoMemFree(void* block) { zuvo::Platform::raw_free(block); }

void* ZuvoMemRealloc(uint32_t size, void* block) { return zuvo::Platform::raw_realloc(block, size); }
