// The vertex program object and the program load shared with the fragment programs.
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/zirn_shader.h"

// Turns program text into a loaded ARB program with a constant table and an attribute binding.
// initialize() picks the text, has loadArbProgram() load it into GL, builds a new table from the
// same text, then looks up each name of this array in that table to fill vertexAttr. The array
// follows the index order of _sVertexAttribute, so moving a name would put its binding in another
// entry. destroy() releases what initialize() made, and the Cg program too.
const char* const _sVertexAttribute::aInputName[kEntries] = {
    "_Input.Position",  "_Input.Normal",    "_Input.Binormal",  "_Input.Tangent",
    "_Input.TexCoord0", "_Input.TexCoord1", "_Input.TexCoord2", "_Input.TexCoord3",
    "_Input.Color",     "_Input.Weight0",   "_Input.Weight1",
};

uint32_t zirn::loadArbProgram(uint32_t target, const char* text, std::string* error) {
  const glh_helper& h = g_glh_helper;
  GLuint id = 0;
  h.glGenProgramsARB(1, &id);
  gl_object_made(gl_object::program, id);
  h.glBindProgram(target, id);
  if (h.is_program_parameters_nv) {
    // Same length, so every other character keeps its position (error positions stay true).
    std::string copy(text);
    static const char kFrom[] = "program.local";
    static const char kTo[] = "  program.env";
    // The replacement no longer contains kFrom, so a search resumed one character on cannot find
    // the same place again.
    for (size_t at = copy.find(kFrom); at != std::string::npos; at = copy.find(kFrom, at + 1)) {
      copy.replace(at, sizeof kFrom - 1, kTo);
    }
    h.glProgramString(target, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(copy.size()), copy.c_str());
  } else {
    h.glProgramString(target, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(std::strlen(text)), text);
  }
  // GL reports -1 when the last load had no error; 0 is a real error position, so the test is
  // against -1.
  GLint position = -1;
  glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
  if (position != -1) {
    const GLubyte* message = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
    const char* words = message != nullptr ? reinterpret_cast<const char*>(message) : "";
    if (error == nullptr) {
      std::fprintf(stderr, "Program error at position: %d\n%s\n", position, words);
      // The id is nonzero here, so a caller that passes no error string cannot tell a refusal from
      // the result.
      return id;
    }
    // One line for the caller's message: the driver's words may end in a line break.
    std::string said(words);
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ')) said.pop_back();
    for (char& c : said) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    *error = "the driver refuses it at position " + std::to_string(position) + (said.empty() ? "" : ": " + said);
    // A program bound to target before the call is not bound again; the target is left with none.
    h.glBindProgram(target, 0);
    h.glDeletePrograms(1, &id);
    gl_object_deleted(gl_object::program, id);
    return 0;
  }
  return id;
}

_sVertexShader::_sVertexShader(int32_t id, const char* name, CGprogram program) : slID(id), pProgram(program) {
  zirn::copyShaderName(strName, kNameSize, name);
}

// Only the table goes with the object; the GL and Cg programs are released by destroy(), which
// must run first and leaves pConstTable null for this delete.
_sVertexShader::~_sVertexShader() { delete pConstTable; }

bool _sVertexShader::initialize(const char* text, std::string* why) {
  if (text == nullptr && pProgram != nullptr) text = cgGetProgramString(pProgram, CG_COMPILED_PROGRAM);
  if (text == nullptr) {
    if (why != nullptr) *why = "it has no program text";
    return false;
  }
  ulProgramID = zirn::loadArbProgram(GL_VERTEX_PROGRAM_ARB, text, why);
  if (why != nullptr && ulProgramID == 0) return false;
  delete pConstTable;
  pConstTable = new _sShaderConstantTable;
  if (!pConstTable->initialize(text, true)) return false;
  createDefaultVertexAttr();
  return true;
}

void _sVertexShader::createDefaultVertexAttr() {
  for (int32_t i = 0; i < _sVertexAttribute::kEntries; ++i) {
    // A new p for each input keeps the values of one lookup out of the next entry.
    _sShaderConstantTable::ShaderParam p{-1, 0, 0, 0, _sShaderConstantTable::kNone};
    if (pConstTable != nullptr) pConstTable->getParameter(_sVertexAttribute::aInputName[i], &p);
    vertexAttr.entry[i].size = static_cast<int32_t>(p.size);
    vertexAttr.entry[i].index = p.index;
  }
}

// Each handle is cleared once released, so a second call does nothing.
void _sVertexShader::destroy() {
  if (pConstTable != nullptr) {
    pConstTable->destroy();
    delete pConstTable;
    pConstTable = nullptr;
  }
  if (ulProgramID != 0) {
    const GLuint id = ulProgramID;
    zirn::g_glh_helper.glDeletePrograms(1, &id);
    zirn::gl_object_deleted(zirn::gl_object::program, id);
    ulProgramID = 0;
  }
  if (pProgram != nullptr) {
    cgDestroyProgram(pProgram);
    pProgram = nullptr;
  }
}
