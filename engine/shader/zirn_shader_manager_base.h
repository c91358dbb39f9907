// _sShaderManagerBase: the interface through which the scene and its databases reach the
// shader manager. The named setters accept every name and change nothing; the GL manager
// (engine/shader/opengl/zirn_shader_manager_gl.h) provides the rest.
#pragma once

#include "engine/math/zirn_math.h"

class _sShader;

class _sShaderManagerBase {
public:
  virtual ~_sShaderManagerBase() = default;
  virtual bool initialize() = 0;
  virtual void terminate() = 0;
  virtual bool setInt(const char* /*name*/, const long* /*value*/) { return true; }
  virtual bool setFloat(const char* /*name*/, const float* /*value*/) { return true; }
  virtual bool setVector(const char* /*name*/, const _sSerial::_sVector4d* /*value*/) { return true; }
  virtual bool setMatrix34(const char* /*name*/, const _sSerial::_sMatrix34* /*value*/) { return true; }
  virtual bool setMatrix44(const char* /*name*/, const _sSerial::_sMatrix44* /*value*/) { return true; }
  virtual _sShader* getShaderByDesc(uint32_t /*description*/) { return nullptr; }
  virtual void loadShader(const _sShader* /*shader*/) {}
};
