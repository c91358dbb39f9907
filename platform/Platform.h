// zuvo::Platform: the lowest layer of the program. Heap memory (every allocation of the
// process, the global operator new included), fast copies, formatted output, the one
// process-wide recursive lock, per-thread storage, diagnosis messages, time and sleep.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace zuvo {

// Four bytes that the platform accepts and never reads; kept for the callers that pass one.
struct PlatformConfig {
  unsigned char b0 = 1;
  unsigned char b1 = 0xDD;
  unsigned char b2 = 0x55;
  unsigned char b3 = 0x99;
};

enum ErrorLevel : int32_t {
  FATAL = 0,
  ERROR = 1,
  WARNING = 2,
  INFO = 3,
};

using DiagnosisHandler = void (*)(ErrorLevel level, const char* message);

// The handler that the framework installs at start: "Platform : <LEVEL> : <message>".
void defaultDiagnosisHandler(ErrorLevel level, const char* message);

// Text of a level, chosen by its two low bits.
const char* errorLevelName(ErrorLevel level);

class Platform {
public:
  // Memory. Every block is 16-byte aligned so that vector types load with aligned moves.
  static void* raw_malloc(unsigned size);
  static void* raw_memalign(unsigned align, unsigned size);
  static void* raw_realloc(void* p, unsigned size);
  static void raw_free(void* p);
  static void* fastMemCopy(void* dst, const void* src, unsigned n);

  // Output.
  static int printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
  static int vprintf(const char* fmt, va_list args);
  static int vfprintf(FILE* file, const char* fmt, va_list args);
  static int sprintf(char* buf, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  static int dprintf(int, const char*, ...);
  static void setOutputStream(FILE* f);
  static FILE* fopen(const char* path, const char* mode);
  static int getFileSize(const char* path);

  // The process-wide recursive lock.
  static void initializeMutex();
  static void lock();
  static void unlock();
  static bool tryLock();
  static void terminateMutex();

  // Diagnosis. FATAL halts the program after the message has gone out.
  static DiagnosisHandler setDiagnosisHandler(DiagnosisHandler handler);
  static void diagnosis(ErrorLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  static int _assert_fail(const char* expr, const char* file, int line);
  static void halt();

  // Debug regions: a nesting record of numbered program regions, per thread and process-wide.
  static void pushDebugRegion(unsigned short region);
  static unsigned short popDebugRegion();
  static unsigned short getCurrentDebugRegion();

  // Time. getTimeHighPrec wraps in 32 bits (about every 71.6 minutes): use differences only.
  static int32_t getTimeHighPrec();
  static void sleep(unsigned ms);

  static void initialize(const PlatformConfig* config);
  static void terminate();

  static DiagnosisHandler _pDiagnosisHandler;
};

// Process-wide debug-region stack: 64 entries and the index of the top entry.
struct RegionStack {
  uint16_t entries[64];
  int32_t count;
};
extern RegionStack g_regStack;

// One thread's debug-region stack.
struct ThreadRegionEntry {
  uint16_t region;
  uint32_t word;  // always 0
};
struct ThreadRegionBlock {
  ThreadRegionEntry entries[64];
  int32_t count;
};

extern FILE* currentOut;

// The 32-bit microsecond count of getTimeHighPrec for a time of day.
int32_t timeHighPrecOf(int64_t seconds, int64_t microseconds);

// The time that Platform::sleep waits for ms milliseconds.
timespec sleepTimeOf(unsigned ms);

// Memalign as the platform heap uses it.
void* platform_memalign(unsigned align, unsigned size);

namespace tls {
void myTlsInit();
void myTlsOnceInit();
void myTlsTerm();
bool myTlsAvailable();
void* myTlsGet();
void myTlsSet(void* value);
void myTlsAlloc();
void myTlsFree();
void myTlsThreadTerm(void* block);
}  // namespace tls

}  // namespace zuvo

#define ZUVO_ASSERT(expr) \
  ((expr) ? 0 : ::zuvo::Platform::_assert_fail(#expr, __FILE__, __LINE__))
