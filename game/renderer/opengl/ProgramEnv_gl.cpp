// cProgramEnv's uploads into the program environment of the vertex or the fragment target.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "game/renderer/ProgramEnv.h"

uint32_t cProgramEnv::s_ulUploads = 0;

void cProgramEnv::set(TARGET target, int32_t reg, uint32_t n, const float* values) {
  if (reg < 0 || values == nullptr || n == 0 || static_cast<uint32_t>(reg) >= kRegisterCount) return;
  // Written as a subtraction because reg + n could wrap for a large n. Starting two registers
  // before the end, a request for 5 uploads 2.
  if (n > kRegisterCount - static_cast<uint32_t>(reg)) n = kRegisterCount - static_cast<uint32_t>(reg);
  const zirn::glh_helper& h = zirn::g_glh_helper;
  const GLenum t = target == kVERTEX ? GL_VERTEX_PROGRAM_ARB : GL_FRAGMENT_PROGRAM_ARB;
  // Counts accepted calls, not registers, and does so before the entry points are checked.
  ++s_ulUploads;
  if (h.is_gpu_program_parameters && h.glProgramEnvParameters4fv != nullptr) {
    h.glProgramEnvParameters4fv(t, static_cast<GLuint>(reg), static_cast<GLsizei>(n), values);
    return;
  }
  if (h.glProgramEnvParameter4fv == nullptr) return;
  // Each register takes four floats, so the third one reads from values + 8.
  for (uint32_t r = 0; r < n; ++r) h.glProgramEnvParameter4fv(t, static_cast<GLuint>(reg) + r, values + 4 * r);
}
