// Diagnosis, output and the debug-region stacks of the platform layer.
#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zuvo {

// The heap's policy (LinuxPlatform.cpp).
void platform_configureHeap();

namespace {
const char* const kLevelNames[4] = {"FATAL", "ERROR", "WARNING", "INFO"};

// The message buffer of one diagnosis: longer messages are cut to 1023 characters.
constexpr unsigned kDiagnosisBufferSize = 1024;
}  // namespace

DiagnosisHandler Platform::_pDiagnosisHandler = nullptr;
RegionStack g_regStack = {};
FILE* currentOut = nullptr;

const char* errorLevelName(ErrorLevel level) { return kLevelNames[static_cast<unsigned>(level) & 3u]; }

void defaultDiagnosisHandler(ErrorLevel level, const char* message) {
  Platform::printf("Platform : %s : %s", errorLevelName(level), message);
  // Out at once: with the output in a file it is otherwise held in the buffer, and lost with a
  // program that is killed or crashes later (just when the line tells why).
  std::fflush(stdout);
}

int Platform::printf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int n = vprintf(fmt, args);
  va_end(args);
  return n;
}

int Platform::vprintf(const char* fmt, va_list args) { return vfprintf(stdout, fmt, args); }

int Platform::vfprintf(FILE* file, const char* fmt, va_list args) { return std::vfprintf(file, fmt, args); }

int Platform::sprintf(char* buf, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int n = std::vsprintf(buf, fmt, args);
  va_end(args);
  return n;
}

int Platform::dprintf(int, const char*, ...) { return 0; }

void Platform::setOutputStream(FILE* f) {
  // Recording the stream already recorded keeps it open: closing it would leave it recorded
  // closed.
  if (f == currentOut) return;
  if (currentOut != nullptr) std::fclose(currentOut);
  currentOut = f;
}

FILE* Platform::fopen(const char* path, const char* mode) { return std::fopen(path, mode); }

int Platform::getFileSize(const char*) { return 0; }

DiagnosisHandler Platform::setDiagnosisHandler(DiagnosisHandler handler) {
  DiagnosisHandler previous = _pDiagnosisHandler;
  _pDiagnosisHandler = handler;
  return previous;
}

void Platform::diagnosis(ErrorLevel level, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  if (DiagnosisHandler handler = _pDiagnosisHandler) {
    char text[kDiagnosisBufferSize];
    std::vsnprintf(text, sizeof text, fmt, args);
    handler(level, text);
  } else {
    vprintf(fmt, args);
  }
  va_end(args);
  if (level == FATAL) halt();
}

int Platform::_assert_fail(const char* expr, const char* file, int line) {
  diagnosis(FATAL, "assert failed : %s, line %d : %s\n", file, line, expr);
  return 0;
}

// Debug regions. The process-wide stack interleaves all threads; each thread also keeps its
// own stack in its thread-local block, created on first use.
namespace {

unsigned clampTop(int32_t count) {
  if (count < 0) return 0;
  if (count > 63) return 63;
  return static_cast<unsigned>(count);
}

// Finds the calling thread's block, creating it on first use. Called with the lock held once;
// takes it once more and leaves with it held exactly once, or returns null with it released.
ThreadRegionBlock* lockedThreadBlock() {
  Platform::lock();
  auto* block = static_cast<ThreadRegionBlock*>(tls::myTlsGet());
  if (block == nullptr) {
    if (!tls::myTlsAvailable()) {
      Platform::unlock();
      Platform::unlock();
      return nullptr;
    }
    tls::myTlsAlloc();
    block = static_cast<ThreadRegionBlock*>(tls::myTlsGet());
    Platform::unlock();
    if (block == nullptr) {
      Platform::unlock();
      return nullptr;
    }
    return block;
  }
  Platform::unlock();
  return block;
}

}  // namespace

void Platform::pushDebugRegion(unsigned short region) {
  lock();
  ++g_regStack.count;
  if (static_cast<uint32_t>(g_regStack.count) > 63) {
    diagnosis(ERROR, "stack overflow.\n");
  } else {
    g_regStack.entries[g_regStack.count] = region;
  }
  ThreadRegionBlock* block = lockedThreadBlock();
  if (block == nullptr) return;
  ++block->count;
  if (static_cast<uint32_t>(block->count) > 63) {
    diagnosis(ERROR, "stack overflow.\n");
  } else {
    block->entries[block->count] = {region, 0};
  }
  unlock();
}

unsigned short Platform::popDebugRegion() {
  lock();
  const unsigned short processTop = g_regStack.entries[clampTop(g_regStack.count)];
  if (--g_regStack.count < 0) diagnosis(ERROR, "stack underflow.\n");
  ThreadRegionBlock* block = lockedThreadBlock();
  if (block == nullptr) return processTop;
  const unsigned short top = block->entries[clampTop(block->count)].region;
  if (--block->count < 0) diagnosis(ERROR, "stack underflow.\n");
  unlock();
  return top;
}

unsigned short Platform::getCurrentDebugRegion() {
  lock();
  const unsigned short processTop = g_regStack.entries[clampTop(g_regStack.count)];
  ThreadRegionBlock* block = lockedThreadBlock();
  if (block == nullptr) return processTop;
  const unsigned short top = block->entries[clampTop(block->count)].region;
  unlock();
  return top;
}

void Platform::initialize(const PlatformConfig*) {
  platform_configureHeap();
  initializeMutex();
  tls::myTlsInit();
}

void Platform::terminate() {
  terminateMutex();
  if (void* block = tls::myTlsGet()) {
    std::free(block);
    tls::myTlsSet(nullptr);
  }
  tls::myTlsTerm();
}

}  // namespace zuvo
