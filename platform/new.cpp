// The global allocation operators of the whole program come from the platform heap, so every
// `new` is 16-byte aligned. They go through memalign and free, which the sanitizers intercept,
// so the sanitizer build still sees (and checks) every allocation.
#include <new>

#include "platform/Platform.h"

namespace {
// The platform heap takes 32-bit sizes: a larger request is refused rather than cut down to a
// block smaller than the caller will write.
constexpr std::size_t kLargestBlock = 0xFFFFFFFFu;

// A zero-sized new must still give a unique pointer; memalign(16, 0) may give null.
inline void* allocate(std::size_t size) {
  if (size > kLargestBlock) return nullptr;
  return zuvo::Platform::raw_malloc(size == 0 ? 1u : static_cast<unsigned>(size));
}
inline void* allocateAligned(std::size_t size, std::align_val_t align) {
  if (size > kLargestBlock) return nullptr;
  const auto a = static_cast<unsigned>(align) < 16u ? 16u : static_cast<unsigned>(align);
  return zuvo::Platform::raw_memalign(a, size == 0 ? 1u : static_cast<unsigned>(size));
}
}  // namespace

// Exhaustion gives null rather than an exception: the program throws none.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocateAligned(size, align);
}

void operator delete(void* p) noexcept { zuvo::Platform::raw_free(p); }
void operator delete[](void* p) noexcept { zuvo::Platform::raw_free(p); }
void operator delete(void* p, std::size_t) noexcept { zuvo::Platform::raw_free(p); }
void operator delete[](void* p, std::size_t) noexcept { zuvo::Platform::raw_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { zuvo::Platform::raw_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { zuvo::Platform::raw_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { zuvo::Platform::raw_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { zuvo::Platform::raw_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { zuvo::Platform::raw_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { zuvo::Platform::raw_free(p); }
