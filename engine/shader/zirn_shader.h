// _sShader: a named pair of a vertex and a fragment program that the renderer binds as one,
// with an optional callback that the manager runs after loading the engine constants (the
// game's own constants). The programs are the manager's; a shader is only ever repointed.
#pragma once

#include <cstdint>

class _sVertexShader;
class _sPixelShader;

class _sShader {
public:
  static constexpr uint32_t kNameSize = 256;

  _sShader(uint32_t id, const char* name, _sVertexShader* vertex, _sPixelShader* pixel);

  uint32_t getID() const { return ulID; }
  const char* getName() const { return strName; }
  _sVertexShader* getVertexShader() const { return pVertexShader; }
  _sPixelShader* getPixelShader() const { return pPixelShader; }
  void setVertexShader(_sVertexShader* vertex) { pVertexShader = vertex; }
  void setPixelShader(_sPixelShader* pixel) { pPixelShader = pixel; }
  void setConstantCallback(void (*proc)(void*), void* data) {
    pConstantCallbackProc = proc;
    pConstantCallbackData = data;
  }
  void (*getConstantCallbackProc() const)(void*) { return pConstantCallbackProc; }
  void* getConstantCallbackData() const { return pConstantCallbackData; }

private:
  char strName[kNameSize];
  uint32_t ulID;
  _sVertexShader* pVertexShader;
  _sPixelShader* pPixelShader;
  void (*pConstantCallbackProc)(void*) = nullptr;
  void* pConstantCallbackData = nullptr;
};

namespace zirn {
// name copied into a field of size bytes, cut to size - 1 characters and always ended.
void copyShaderName(char* field, uint32_t size, const char* name);
}  // namespace zirn
