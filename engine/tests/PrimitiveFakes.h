// Fakes of the primitive tests: a shader manager that records the keys it is asked for and
// answers each with a distinct made-up shader, and a recording table of the immediate GL calls.
// The fake is a _sShaderManager (never initialised: it has no programs and no constant block),
// because the renderer reaches the installed manager as one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"

namespace primfake {

class KeyManager : public _sShaderManager {
public:
  bool initialize() override { return true; }
  void terminate() override {}
  _sShader* getShaderByDesc(uint32_t key) override {
    asked.push_back(key);
    return known ? shaderFor(key) : nullptr;
  }
  void loadShader(const _sShader* shader) override { loaded.push_back(shader); }
  // A distinct address per key, never dereferenced.
  _sShader* shaderFor(uint32_t key) { return reinterpret_cast<_sShader*>(&slots[key % 64]); }

  bool known = true;
  std::vector<uint32_t> asked;
  std::vector<const _sShader*> loaded;

private:
  uint64_t slots[64] = {};
};

inline std::vector<std::string> g_immediate;

inline std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

inline const _sRenderImmediateGL kRecordingImmediate = {
    [](uint32_t mode) {
      char text[32];
      std::snprintf(text, sizeof text, "begin 0x%x", mode);
      g_immediate.push_back(text);
    },
    [] { g_immediate.push_back("end"); },
    [](uint32_t i, float x, float y, float z) {
      g_immediate.push_back("attrib3 " + std::to_string(i) + " " + num(x) + " " + num(y) + " " + num(z));
    },
    [](uint32_t i, float u, float v) { g_immediate.push_back("attrib2 " + std::to_string(i) + " " + num(u) + " " + num(v)); },
    [](uint32_t i, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
      g_immediate.push_back("attrib4Nub " + std::to_string(i) + " " + std::to_string(r) + " " + std::to_string(g) +
                            " " + std::to_string(b) + " " + std::to_string(a));
    },
};

inline void installImmediate() {
  g_immediate.clear();
  _sRender::setImmediateGL(&kRecordingImmediate);
}
inline void uninstallImmediate() { _sRender::setImmediateGL(nullptr); }

}  // namespace primfake
