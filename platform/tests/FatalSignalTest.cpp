// The fatal signal report, seen from outside: a child that installs it and then faults or
// aborts writes the signal and its backtrace to stderr and still ends by the signal, so that
// its parent sees the status 128 + signal.
#include "platform/FatalSignal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

struct Ending {
  int status = -1;     // 128 + signal, the exit code otherwise
  std::string errors;  // all the child wrote to it
};

// Runs `fault` in a child that has installed the report, its stderr read through a pipe.
Ending runChild(void (*fault)()) {
  Ending ending;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return ending;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    zuvo::installFatalSignalReport();
    fault();
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    ending.errors.append(buffer, static_cast<size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return ending;
  ending.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return ending;
}

// A fault at a page that is never mapped, through a pointer the compiler cannot see through.
int* volatile gUnmapped = reinterpret_cast<int*>(0x10);

struct Case {
  const char* name;
  void (*fault)();
  int status;
  const char* line;  // how the report's first line begins
};
const Case kCases[] = {
    {"raise", [] { ::raise(SIGSEGV); }, 139, "fatal signal 11 (SIGSEGV) in thread "},
    {"read", [] { std::printf("%d", *gUnmapped); }, 139, "fatal signal 11 (SIGSEGV) at address 0x10 in thread "},
    {"abort", [] { std::abort(); }, 134, "fatal signal 6 (SIGABRT) in thread "},
};

}  // namespace

TEST(FatalSignal, ReportsTheSignalAndABacktraceThenEndsByIt) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Ending ending = runChild(c.fault);
    EXPECT_EQ(ending.status, c.status);
    const size_t at = ending.errors.find(c.line);
    ASSERT_NE(at, std::string::npos) << ending.errors;
    // The frames, a line each up to the report's end: the walk from inside the handler passes
    // the test program's own code (its frames name it).
    const size_t end = ending.errors.find("end of backtrace\n", at);
    ASSERT_NE(end, std::string::npos) << ending.errors;
    std::istringstream lines(ending.errors.substr(at, end - at));
    std::string line;
    std::getline(lines, line);
    int frames = 0, ours = 0;
    while (std::getline(lines, line)) {
      if (line.find("[0x") != std::string::npos) ++frames;
      if (line.find("platform_tests") != std::string::npos) ++ours;
    }
    EXPECT_GE(frames, 3) << ending.errors;
    EXPECT_GE(ours, 2) << ending.errors;
  }
}
