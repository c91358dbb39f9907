// The fragment program object and its fog variants.
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"

#include <cstring>
#include <string>

#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"

namespace {

const char* const kFogOption[_sPixelShader::kFogVariants] = {
    "OPTION ARB_fog_linear;\n", "OPTION ARB_fog_exp;\n", "OPTION ARB_fog_exp2;\n"};

// text with option inserted after its first line; empty when the text has no second line.
std::string withOption(const char* text, const char* option) {
  const char* nl = std::strchr(text, '\n');
  if (nl == nullptr) return {};
  std::string out(text, static_cast<size_t>(nl - text + 1));
  out += option;
  out += nl + 1;
  return out;
}

}  // namespace

_sPixelShader::_sPixelShader(int32_t id, const char* name, CGprogram program) : slID(id), pProgram(program) {
  zirn::copyShaderName(strName, kNameSize, name);
}

_sPixelShader::~_sPixelShader() { delete pConstTable; }

uint32_t _sPixelShader::getProgramID(int32_t fogKind) const {
  if (fogKind >= 1 && fogKind <= kFogVariants && ulFogProgramID[fogKind - 1] != 0) return ulFogProgramID[fogKind - 1];
  return ulProgramID;
}

bool _sPixelShader::initialize(const char* text, std::string* why) {
  if (text == nullptr && pProgram != nullptr) text = cgGetProgramString(pProgram, CG_COMPILED_PROGRAM);
  if (text == nullptr) {
    if (why != nullptr) *why = "it has no program text";
    return false;
  }
  for (uint32_t& variant : ulFogProgramID) variant = 0;
  ulProgramID = zirn::loadArbProgram(GL_FRAGMENT_PROGRAM_ARB, text, why);
  if (why != nullptr && ulProgramID == 0) return false;
  // A program that already chooses its fog, or fails with the option, keeps the plain one
  // (the variant's refusal is the plain program's own, told once above when there is one).
  const bool ownFog = std::strstr(text, "ARB_fog_") != nullptr;
  for (int32_t i = 0; i < kFogVariants; ++i) {
    if (ownFog) continue;
    const std::string variant = withOption(text, kFogOption[i]);
    std::string refused;
    if (!variant.empty()) ulFogProgramID[i] = zirn::loadArbProgram(GL_FRAGMENT_PROGRAM_ARB, variant.c_str(), &refused);
  }
  delete pConstTable;
  pConstTable = new _sShaderConstantTable;
  return pConstTable->initialize(text, false);
}

void _sPixelShader::destroy() {
  if (pConstTable != nullptr) {
    pConstTable->destroy();
    delete pConstTable;
    pConstTable = nullptr;
  }
  const zirn::glh_helper& h = zirn::g_glh_helper;
  if (ulProgramID != 0) {
    const GLuint id = ulProgramID;
    h.glDeletePrograms(1, &id);
    zirn::gl_object_deleted(zirn::gl_object::program, id);
    ulProgramID = 0;
  }
  for (uint32_t& variant : ulFogProgramID) {
    if (variant == 0) continue;
    const GLuint id = variant;
    h.glDeletePrograms(1, &id);
    zirn::gl_object_deleted(zirn::gl_object::program, id);
    variant = 0;
  }
  if (pProgram != nullptr) {
    cgDestroyProgram(pProgram);
    pProgram = nullptr;
  }
}
