// cShaderState's uploads: each block of constants into the program environment, where the
// game's programs read them. One call per block where the GL offers the multi-register entry
// point (GL_EXT_gpu_program_parameters), else one call per register.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "game/renderer/ShaderState.h"

void cShaderState::cPackedConst::load(uint32_t target) const {
  const zirn::glh_helper& h = zirn::g_glh_helper;
  for (const sBlock& block : blocks) {
    if (block.ulCount == 0) continue;
    if (h.is_gpu_program_parameters && h.glProgramEnvParameters4fv != nullptr) {
      h.glProgramEnvParameters4fv(target, block.ulRegister, static_cast<GLsizei>(block.ulCount), block.data.data());
      continue;
    }
    if (h.glProgramEnvParameter4fv == nullptr) return;
    for (uint32_t r = 0; r < block.ulCount; ++r) {
      h.glProgramEnvParameter4fv(target, block.ulRegister + r, block.data.data() + 4 * r);
    }
  }
}

void cShaderState::cPackedConst::loadToVS() const { load(GL_VERTEX_PROGRAM_ARB); }

void cShaderState::cPackedConst::loadToPS() const { load(GL_FRAGMENT_PROGRAM_ARB); }
