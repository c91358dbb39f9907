// The scene database's one call up into the shader manager: when it binds a shader to each of
// its render states it asks the manager by name, then by the state's description word, then
// for a replacement. The shader manager installs the three entries; a null entry (or no
// manager) gives no shader, so a database loaded before the shaders exist binds none and the
// renderer falls back to its default. Tests install a recording fake.
#pragma once

class _sShader;
class _sShaderManagerBase;

struct _sShaderSeam {
  _sShader* (*getShaderByName)(_sShaderManagerBase* manager, const char* name);
  _sShader* (*getShaderByDesc)(_sShaderManagerBase* manager, unsigned long desc);
  _sShader* (*getReplacementShader)(_sShaderManagerBase* manager, unsigned long desc);
};

// Installs the seam (null: none); the previous one is returned so a test can put it back.
const _sShaderSeam* sShaderSeam_install(const _sShaderSeam* seam);
const _sShaderSeam* sShaderSeam_get();
