// cShaderState's uploads: each block of constants into the program environment, where the
// game's programs read them. One call per block where the GL offers the multi-register entry
// point (GL_EXT_gpu_program_parameters), else one call per register.
#include <GL/gl.h>
#include <GL/glext.h>

#include "game/renderer/ShaderState.h"
#include "game/renderer/ShaderUtility.h"

void cShaderState::cPackedConst::load(uint32_t target) const {
  const bool vertex = target == GL_VERTEX_PROGRAM_ARB;
  for (const sBlock& block : blocks) {
    if (block.ulCount == 0) continue;
    cShaderUtility::loadProgramEnvParameters(vertex, block.ulRegister, block.ulCount, block.data.data());
  }
}

void cShaderState::cPackedConst::loadToVS() const { load(GL_VERTEX_PROGRAM_ARB); }

void cShaderState::cPackedConst::loadToPS() const { load(GL_FRAGMENT_PROGRAM_ARB); }
