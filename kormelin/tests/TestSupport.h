// Helpers shared by the framework's container and string tests.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include "platform/Platform.h"

namespace kormelin_test {

// Sends diagnosis messages to stderr, where death tests look for them.
inline void stderrHandler(zuvo::ErrorLevel, const char* message) {
  std::fputs(message, stderr);
  std::fflush(stderr);
}

// Runs a body with diagnosis messages going to stderr.
template <class BODY>
void withStderrDiagnosis(BODY body) {
  zuvo::Platform::setDiagnosisHandler(stderrHandler);
  body();
}

// Runs the statements that follow the pattern; they must stop the program with a fatal
// diagnosis matching it.
#define EXPECT_FATAL(pattern, ...)                                                   \
  EXPECT_EXIT(kormelin_test::withStderrDiagnosis([&] { __VA_ARGS__; }),              \
              ::testing::KilledBySignal(SIGTRAP), pattern)

// An element type that counts its constructions and destructions and records the order in
// which elements die.
struct Counted {
  static inline int constructed = 0;
  static inline int destroyed = 0;
  static inline int destroyedIds[64] = {};

  int id = -1;

  Counted() { ++constructed; }
  Counted(const Counted& other) : id(other.id) { ++constructed; }
  Counted& operator=(const Counted& other) = default;
  ~Counted() {
    if (destroyed < 64) destroyedIds[destroyed] = id;
    ++destroyed;
  }

  static void reset() {
    constructed = 0;
    destroyed = 0;
  }
  static int live() { return constructed - destroyed; }
};

}  // namespace kormelin_test
