// The platform layer's Linux half: the heap, the fast copy, the process lock, thread-local
// storage, halt and time.
#include "platform/Platform.h"

#include <emmintrin.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/time.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace zuvo {

// The process-wide lock, usable from program start, before any initialize, and after the
// last terminate.
pthread_mutex_t gMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

namespace {
void makeRecursiveMutex(pthread_mutex_t* mutex) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(mutex, &attr);
  pthread_mutexattr_destroy(&attr);
}
}  // namespace

void* platform_memalign(unsigned align, unsigned size) { return ::memalign(align, size); }

// The heap's policy, set by Platform::initialize: blocks up to 32 MiB come from the heap
// rather than from mappings of their own, and freed memory goes back to the system only past
// 256 MiB at the heap's top. Data files are read into and built from blocks of hundreds of
// kilobytes, freed and made again at every load: handed back and mapped anew each time,
// every page of them faulted in again, which cost more than the reading itself. Fixed values
// also end the allocator's own moving of the thresholds.
void platform_configureHeap() {
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

void* Platform::raw_malloc(unsigned size) { return ::memalign(16, size); }

void* Platform::raw_memalign(unsigned align, unsigned size) { return platform_memalign(align, size); }

void* Platform::raw_realloc(void* p, unsigned size) { return ::realloc(p, size); }

void Platform::raw_free(void* p) { ::free(p); }

namespace {
// Copies from this size on bypass the cache when the destination is aligned: about the size
// of the second-level cache, where the benchmark shows streaming stores overtake plain ones.
constexpr unsigned kStreamingCopyMin = 256 * 1024;
}  // namespace

void* Platform::fastMemCopy(void* dst, const void* src, unsigned n) {
  auto* d = static_cast<unsigned char*>(dst);
  const auto* s = static_cast<const unsigned char*>(src);
  unsigned blocks = n / 16;
  if (blocks != 0) {
    if ((reinterpret_cast<uintptr_t>(d) & 15u) == 0 && n >= kStreamingCopyMin) {
      // Large copies (vertex data, file images) should not evict the caches. Below the
      // threshold the target is likely read again soon, and streaming stores plus their fence
      // cost far more than they save (a 64-byte copy took 30 times longer).
      for (; blocks != 0; --blocks, d += 16, s += 16) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(d), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
      }
      _mm_sfence();
    } else {
      for (; blocks != 0; --blocks, d += 16, s += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
      }
    }
  }
  unsigned rest = n % 16;
  for (unsigned words = rest / 4; words != 0; --words, d += 4, s += 4) {
    uint32_t w;
    std::memcpy(&w, s, 4);
    std::memcpy(d, &w, 4);
  }
  for (rest %= 4; rest != 0; --rest) *d++ = *s++;
  return dst;
}

// The mutex is ready from program start.
void Platform::initializeMutex() {}

void Platform::lock() { pthread_mutex_lock(&gMutex); }

void Platform::unlock() { pthread_mutex_unlock(&gMutex); }

bool Platform::tryLock() { return pthread_mutex_trylock(&gMutex) == 0; }

void Platform::terminateMutex() {
  // Destroyed and made again at once: the lock is still taken after the terminate (debug
  // regions, diagnosis and the allocation operators of static destructors run then), and a
  // destroyed mutex must not be locked. A second terminate does the same, harmlessly.
  pthread_mutex_destroy(&gMutex);
  makeRecursiveMutex(&gMutex);
}

void Platform::halt() { ::raise(SIGTRAP); }

int32_t timeHighPrecOf(int64_t seconds, int64_t microseconds) {
  const uint32_t us = static_cast<uint32_t>(seconds) * 1000000u + static_cast<uint32_t>(microseconds);
  return static_cast<int32_t>(us);
}

int32_t Platform::getTimeHighPrec() {
  timeval tv;
  ::gettimeofday(&tv, nullptr);
  return timeHighPrecOf(tv.tv_sec, tv.tv_usec);
}

timespec sleepTimeOf(unsigned ms) {
  // In 64 bits: ms * 1000 microseconds would wrap in 32 bits from about 71.6 minutes on.
  timespec time;
  time.tv_sec = static_cast<time_t>(ms / 1000u);
  time.tv_nsec = static_cast<long>(ms % 1000u) * 1000000L;
  return time;
}

void Platform::sleep(unsigned ms) {
  timespec rest = sleepTimeOf(ms);
  // A signal handler that interrupts the sleep does not shorten it.
  while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

namespace tls {

pthread_key_t g_tlsIndex;
pthread_once_t g_once_control = PTHREAD_ONCE_INIT;
unsigned char g_isAvailable = 0;

void myTlsInit() { pthread_once(&g_once_control, myTlsOnceInit); }

void myTlsOnceInit() {
  // Available only once the key exists: when the system has no key left, the debug regions
  // keep to the process-wide stack instead of using a key that was never made.
  if (pthread_key_create(&g_tlsIndex, myTlsThreadTerm) == 0) g_isAvailable = 1;
}

void myTlsTerm() {
  // Without a key there is nothing to delete: g_tlsIndex may by now name a key that another
  // part of the program created.
  if (g_isAvailable) {
    g_isAvailable = 0;
    pthread_key_delete(g_tlsIndex);
  }
  // A later initialize creates the key again.
  g_once_control = PTHREAD_ONCE_INIT;
}

bool myTlsAvailable() { return g_isAvailable != 0; }

void* myTlsGet() { return g_isAvailable ? pthread_getspecific(g_tlsIndex) : nullptr; }

void myTlsSet(void* value) {
  if (g_isAvailable) pthread_setspecific(g_tlsIndex, value);
}

void myTlsAlloc() {
  auto* block = static_cast<ThreadRegionBlock*>(std::malloc(sizeof(ThreadRegionBlock)));
  if (block == nullptr) return;
  block->count = 0;
  block->entries[0] = {0, 0};
  myTlsSet(block);
}

void myTlsFree() {
  if (void* block = myTlsGet()) std::free(block);
  myTlsSet(nullptr);
}

void myTlsThreadTerm(void* block) { std::free(block); }

}  // namespace tls

}  // namespace zuvo
