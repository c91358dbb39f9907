// Fuzzes the readers of shader text from disk: the constant table's "#var" parse (over the
// whole text, and over each line alone with its exact length, so a read past a line's end is
// seen by the sanitizer), and the Cg layer's scan for the program header and its "END" under
// both profiles. Accepted programs must start with their header.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/shader/cg/cg.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    _sShaderConstantTable table;
    table.initialize(text.c_str(), true);
    if (table.getSlotCount() != table.getParameters().size() + _sShaderConstantTable::kEngineSlots) std::abort();
    for (const auto& [name, p] : table.getParameters()) {
      if (p.elements == 0 || p.size < 1 || p.size > 4 || p.kind > 2) std::abort();
    }
  }
  // Each line in a buffer of exactly its own length.
  for (size_t at = 0; at < size;) {
    const void* nl = std::memchr(data + at, '\n', size - at);
    const size_t end = nl != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(nl) - data) : size;
    std::vector<char> line(data + at, data + end);
    _sShaderConstantTable one;
    if (!line.empty()) one.parseLine(line.data(), line.size());
    at = end + 1;
  }
  CGcontext ctx = cgCreateContext();
  const CGprofile profiles[] = {CG_PROFILE_ARBVP1, CG_PROFILE_ARBFP1};
  const char* const headers[] = {"!!ARBvp1.0", "!!ARBfp1.0"};
  for (int i = 0; i < 2; ++i) {
    CGprogram p = cgCreateProgram(ctx, CG_SOURCE, text.c_str(), profiles[i], "main", nullptr);
    if (p == nullptr) {
      cgGetError();
      continue;
    }
    const char* compiled = cgGetProgramString(p, CG_COMPILED_PROGRAM);
    if (compiled == nullptr || std::strncmp(compiled, headers[i], std::strlen(headers[i])) != 0) std::abort();
    cgDestroyProgram(p);
  }
  cgDestroyContext(ctx);
  return 0;
}
