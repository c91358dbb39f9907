// The tests' shader trees.
#include "engine/tests/ShaderTree.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/tests/TempDir.h"
#include "tools/mkshaders/ShaderSources.h"

namespace shader_test {

namespace {
// Built on first use and destroyed at normal exit; unique_ptr keeps each TempDir in place when the
// vector grows.
std::vector<std::unique_ptr<vantortest::TempDir>>& folders() {
  static std::vector<std::unique_ptr<vantortest::TempDir>> all;
  return all;
}
}  // namespace

// If the folder or the sources fail, the TempDir stays listed and the result is empty.
std::string freshShaderTree() {
  folders().push_back(std::make_unique<vantortest::TempDir>("vantor-shaders-"));
  const vantortest::TempDir& dir = *folders().back();
  if (!dir.made() || !mkshaders::writeShaderTree(dir.path())) return std::string();
  return dir.path();
}

// The initializer runs once, so a failure is kept too: later calls return the same empty path. On
// success ZUVO_DIR is replaced even if already set.
const std::string& useTestShaderTree() {
  static const std::string path = [] {
    std::string made = freshShaderTree();
    if (!made.empty()) setenv("ZUVO_DIR", made.c_str(), 1);
    return made;
  }();
  return path;
}

}  // namespace shader_test
