// Fuzzes the renderer settings' readers: the bytes as a renderer.ini read through
// cRendererConfig::initialize, and as a command line through the "-renderer" option.
// Checked: the file always reads; a family or the switches whose category name the bytes do
// not hold keep their defaults; the chosen name is a blank-free piece of the command line of at
// most 259 characters, "renderer.ini", or refused only for a longer token.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/renderer_fuzz_files.h"
#include "game/renderer/RendererConfig.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool holds(const uint8_t* data, size_t size, const char* word) {
  const size_t n = std::strlen(word);
  if (n > size) return false;
  for (size_t i = 0; i + n <= size; ++i) {
    if (std::memcmp(data + i, word, n) == 0) return true;
  }
  return false;
}

bool same(const cRendererConfig::sFrameBufferConfig& a, const cRendererConfig::sFrameBufferConfig& b) {
  return a.ulWidth == b.ulWidth && a.ulHeight == b.ulHeight && a.ulColorFormat == b.ulColorFormat &&
         a.ulDepthBits == b.ulDepthBits && a.ulStencilBits == b.ulStencilBits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = renderer_fuzz::asFile("renderer.ini", data, size);
  cRendererConfig defaults;
  defaults.setIntialParam();
  cRendererConfig config;
  check(config.initialize(path.c_str()));
  for (int32_t id = 0; id < cRendererConfig::kFRAME_BUFFER_ID_COUNT; ++id) {
    const auto family = static_cast<cRendererConfig::FRAME_BUFFER_ID>(id);
    if (!holds(data, size, config.getFrameBufferName(family))) {
      check(same(config.getFrameBufferConfig(family), defaults.getFrameBufferConfig(family)));
    }
  }
  if (!holds(data, size, "SHADER_CONFIG")) {
    check(config.isEnable(cRendererConfig::ENABLE_CUBE_SPECULAR) == defaults.isEnable(cRendererConfig::ENABLE_CUBE_SPECULAR));
    check(config.isEnable(cRendererConfig::ENABLE_VOLATILE_TEXTURE) ==
          defaults.isEnable(cRendererConfig::ENABLE_VOLATILE_TEXTURE));
  }

  // The command line is one terminated string: the bytes up to their first zero.
  const std::string line(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  char name[cRendererConfig::kFileNameSize];
  const char* chosen = cRendererConfig::selectFileName(line.c_str(), name);
  if (chosen == nullptr) {
    check(line.find("-renderer") != std::string::npos && line.size() >= 9 + 1 + cRendererConfig::kFileNameSize);
  } else {
    check(chosen == name);
    const size_t n = std::strlen(name);
    check(n > 0 && n < cRendererConfig::kFileNameSize && std::strchr(name, ' ') == nullptr);
    check(std::strcmp(name, cRendererConfig::kDefaultFileName) == 0 || line.find(name) != std::string::npos);
  }
  return 0;
}
