// The shader pair.
#include "engine/shader/zirn_shader.h"

#include <cstring>

// Copies a name into a fixed field and zeroes the rest; null counts as empty, and size 0 returns
// early because size - 1 would wrap.
void zirn::copyShaderName(char* field, uint32_t size, const char* name) {
  if (size == 0) return;
  if (name == nullptr) name = "";
  const size_t n = strnlen(name, size - 1);
  std::memcpy(field, name, n);
  std::memset(field + n, 0, size - n);
}

_sShader::_sShader(uint32_t id, const char* name, _sVertexShader* vertex, _sPixelShader* pixel)
    : ulID(id), pVertexShader(vertex), pPixelShader(pixel) {
  zirn::copyShaderName(strName, kNameSize, name);
}
