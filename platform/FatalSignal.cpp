// The fatal signal report. The handler runs in a process whose heap may be corrupt: it uses
// only async-signal-safe calls (write, the backtrace walk warmed up beforehand, which then
// allocates nothing, and backtrace_symbols_fd, which writes without allocating), formats its
// numbers itself, then puts the signal's default action back and raises it again.
#include "platform/FatalSignal.h"

#include <execinfo.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace zuvo {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMostFrames = 64;
void* gFrames[kMostFrames];
// The main thread's alternate stack: a fault from a stack overflow has no stack left to report on.
alignas(16) char gAltStack[64 * 1024];

const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "?";
  }
}

void put(const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

// `value` in decimal, or in hexadecimal with "0x".
void putNumber(uintptr_t value, bool hex) {
  char text[2 + 2 * sizeof value + 1];
  char* at = text + sizeof text;
  *--at = '\0';
  const unsigned base = hex ? 16u : 10u;
  do {
    *--at = "0123456789abcdef"[value % base];
    value /= base;
  } while (value != 0);
  if (hex) {
    *--at = 'x';
    *--at = '0';
  }
  put(at);
}

void onFatalSignal(int signal, siginfo_t* info, void*) {
  // SA_RESETHAND has put the default action back: a second fault while reporting ends the
  // process at once.
  put("\n");
  put(kFatalSignalMark);
  putNumber(static_cast<uintptr_t>(signal), false);
  put(" (");
  put(signalName(signal));
  put(")");
  // A fault's address, when the kernel raised the signal for one (not a kill or a raise).
  if (info != nullptr && info->si_code > 0 && signal != SIGABRT) {
    put(" at address ");
    putNumber(reinterpret_cast<uintptr_t>(info->si_addr), true);
  }
  put(" in thread ");
  putNumber(static_cast<uintptr_t>(::syscall(SYS_gettid)), false);
  char name[17] = {};
  if (::prctl(PR_GET_NAME, name, 0, 0, 0) == 0) {
    put(" \"");
    put(name);
    put("\"");
  }
  put("; backtrace (a frame in the program as (+offset), for addr2line -e <program>):\n");
  const int frames = ::backtrace(gFrames, kMostFrames);
  ::backtrace_symbols_fd(gFrames, frames, STDERR_FILENO);
  put("end of backtrace\n");

  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  ::raise(signal);
}

}  // namespace

void installFatalSignalReport() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The first walk loads the unwinder's library and allocates: done here, not in the handler.
  ::backtrace(gFrames, kMostFrames);

  stack_t stack;
  std::memset(&stack, 0, sizeof stack);
  stack.ss_sp = gAltStack;
  stack.ss_size = sizeof gAltStack;
  ::sigaltstack(&stack, nullptr);

  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = onFatalSignal;
  // SA_NODEFER: the raise at the handler's end is delivered at once, to the default action.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

}  // namespace zuvo
