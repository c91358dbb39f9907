// cProgramEnv: the shader drivers' one way of writing program constants. The game's ARB
// programs read their constants from the program environment (PARAM c[N] = { program.env[0..
// N-1] }), so every per-shape upload goes there, in one call per run of registers where the GL
// offers GL_EXT_gpu_program_parameters. This is also where the engine's own upload paths
// would write local parameters on a GL without the NV entry points: the drivers send those
// constants (the blend matrices, the single-constant uploads) here instead, to the same
// registers with the same counts. Runs are cut at register 255, the last one a program reads.
// The GL side is in opengl/ProgramEnv_gl.cpp.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"

class cProgramEnv {
public:
  static constexpr uint32_t kRegisterCount = 256;
  enum TARGET : int32_t {
    kVERTEX = 0,
    kPIXEL = 1,
  };

  // n registers of four floats from the register; nothing for a negative register, none past
  // 255.
  static void set(TARGET target, int32_t reg, uint32_t n, const float* values);
  static void set(TARGET target, int32_t reg, const _sSerial::_sVector4d& v) { set(target, reg, 1, &v.x); }
  static void set(TARGET target, int32_t reg, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    set(target, reg, 1, v);
  }
  // The rows of the matrix, row r at reg + r: four of a 4x4, three of a 3x4.
  static void setRows(TARGET target, int32_t reg, const _sSerial::_sMatrix44& m) { set(target, reg, 4, &m.m[0][0]); }
  static void setRows(TARGET target, int32_t reg, const _sSerial::_sMatrix34& m) { set(target, reg, 3, &m.m[0][0]); }
  // The count of upload calls made so far (the benchmark's and the tests' measure).
  static uint32_t getUploadCount() { return s_ulUploads; }

private:
  static uint32_t s_ulUploads;
};
