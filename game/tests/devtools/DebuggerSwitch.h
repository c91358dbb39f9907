// The developer switch, VANTOR_RENDERER_DEBUGGER, set (or unset) for a fixture's life and put
// back as it was afterwards.
#pragma once

#include <cstdlib>
#include <string>

#include "game/renderer/Renderer.h"

namespace devtools_test {

// VANTOR_RENDERER_DEBUGGER set (or unset) for the fixture's life.
class DebuggerSwitch {
public:
  explicit DebuggerSwitch(const char* value) {
    const char* before = std::getenv(cRenderer::kDebuggerSwitch);
    had_ = before != nullptr;
    if (had_) before_ = before;
    if (value != nullptr) {
      setenv(cRenderer::kDebuggerSwitch, value, 1);
    } else {
      unsetenv(cRenderer::kDebuggerSwitch);
    }
  }
  ~DebuggerSwitch() {
    if (had_) {
      setenv(cRenderer::kDebuggerSwitch, before_.c_str(), 1);
    } else {
      unsetenv(cRenderer::kDebuggerSwitch);
    }
  }
  DebuggerSwitch(const DebuggerSwitch&) = delete;
  DebuggerSwitch& operator=(const DebuggerSwitch&) = delete;

private:
  bool had_ = false;
  std::string before_;
};

}  // namespace devtools_test
