// The developer traces set for a scope (VANTOR_TRACE=1 for on, unset for off, whatever the
// test's environment said), and the environment's own setting put back after it.
#pragma once

#include <stdlib.h>

#include <string>

#include "platform/Trace.h"

namespace vantortest {

class TraceSetting {
public:
  explicit TraceSetting(bool on) {
    if (const char* v = ::getenv("VANTOR_TRACE")) {
      had_ = true;
      old_ = v;
    }
    if (on) {
      ::setenv("VANTOR_TRACE", "1", 1);
    } else {
      ::unsetenv("VANTOR_TRACE");
    }
    zuvo::traceReread();
  }
  ~TraceSetting() {
    if (had_) {
      ::setenv("VANTOR_TRACE", old_.c_str(), 1);
    } else {
      ::unsetenv("VANTOR_TRACE");
    }
    zuvo::traceReread();
  }
  TraceSetting(const TraceSetting&) = delete;
  TraceSetting& operator=(const TraceSetting&) = delete;

private:
  bool had_ = false;
  std::string old_;
};

}  // namespace vantortest
