#include "bench/BenchShaderTree.h"

#include <cstdlib>
#include <filesystem>

#include "tools/mkshaders/ShaderSources.h"

std::string benchShaderTree() {
  static const std::string path = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "vantor-bench-shadersXXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr || !mkshaders::writeShaderTree(dir)) return std::string();
    setenv("ZUVO_DIR", dir.c_str(), 1);
    std::atexit([] { std::filesystem::remove_all(std::getenv("ZUVO_DIR")); });
    return dir;
  }();
  return path;
}
