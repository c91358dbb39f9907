#include "platform/Trace.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zuvo {

namespace {

// -1 not read yet, 0 off, 1 on.
std::atomic<int> g_traceState{-1};

int readState() {
  const char* v = std::getenv("VANTOR_TRACE");
  return v != nullptr && std::strcmp(v, "1") == 0 ? 1 : 0;
}

// The whole line in one write(2): a short write (a full pipe, a signal) goes on from where it
// stopped rather than leaving the line's end for another thread's line to come before it.
void writeWhole(const char* text, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(STDERR_FILENO, text, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text += w;
    n -= static_cast<size_t>(w);
  }
}

}  // namespace

bool traceOn() {
  int s = g_traceState.load(std::memory_order_acquire);
  if (s < 0) {
    s = readState();
    g_traceState.store(s, std::memory_order_release);
  }
  return s == 1;
}

void traceReread() { g_traceState.store(-1, std::memory_order_release); }

void vtrace(const char* fmt, va_list args) {
  if (!traceOn() || fmt == nullptr) return;
  char local[512];
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(local, sizeof local - 1, fmt, args);
  if (n < 0) {
    va_end(again);
    return;
  }
  char* text = local;
  std::unique_ptr<char[]> big;
  if (static_cast<size_t>(n) >= sizeof local - 1) {
    big.reset(new char[static_cast<size_t>(n) + 2]);
    std::vsnprintf(big.get(), static_cast<size_t>(n) + 1, fmt, again);
    text = big.get();
  }
  va_end(again);
  size_t length = static_cast<size_t>(n);
  if (length == 0 || text[length - 1] != '\n') text[length++] = '\n';
  writeWhole(text, length);
}

void trace(const char* fmt, ...) {
  if (!traceOn()) return;
  va_list args;
  va_start(args, fmt);
  vtrace(fmt, args);
  va_end(args);
}

}  // namespace zuvo
