// The program and shader half of the GL utility.
#include "engine/scene/GL/zirn_opengl_util.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <vector>

#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/system/Storage.h"

namespace zirn {

namespace {

// The whole file with 16 spare bytes and a terminating zero; false when it cannot be read or
// its size is unknown.
bool readText(const char* path, std::vector<char>* out, int* length) {
  _sFileInfo info;
  _sStorage::openFile(path, &info);
  if (info.fp == nullptr) return false;
  const int32_t size = _sStorage::getFileSize(&info);
  bool ok = size >= 0 && size <= INT32_MAX - 16;
  if (ok) {
    out->assign(static_cast<size_t>(size) + 16, '\0');
    ok = size == 0 || _sStorage::readFile(&info, out->data(), static_cast<unsigned long>(size)) != 0;
    *length = size;
  }
  _sStorage::closeFile(&info);
  return ok;
}

GLint objectParameter(GLhandleARB object, GLenum name) {
  auto get = reinterpret_cast<PFNGLGETOBJECTPARAMETERIVARBPROC>(g_glh_helper.glGetObjectParameteriv);
  GLint value = 0;
  if (get != nullptr) get(object, name, &value);
  return value;
}

}  // namespace

bool glh_util::generateShader_LowLevel(unsigned int target, int length, const char* text, unsigned int* program) const {
  if (text == nullptr || program == nullptr) return false;
  if (target != GL_VERTEX_PROGRAM_ARB && target != GL_FRAGMENT_PROGRAM_ARB) return false;
  const glh_helper& h = g_glh_helper;
  if (h.glGenProgramsARB == nullptr || h.glBindProgram == nullptr || h.glProgramString == nullptr) return false;
  // The ARB program query; the record's glIsProgram is the one of GLSL program objects.
  static const auto isProgram =
      reinterpret_cast<PFNGLISPROGRAMARBPROC>(glh_getDriver().getProcAddress("glIsProgramARB"));
  GLuint name = *program;
  const bool reused = name != 0 && isProgram != nullptr && isProgram(name);
  if (!reused) {
    name = 0;
    h.glGenProgramsARB(1, &name);
    gl_object_made(gl_object::program, name);
  }
  h.glBindProgram(target, name);
  h.glProgramString(target, GL_PROGRAM_FORMAT_ASCII_ARB, length, text);
  GLint position = 0;
  glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
  if (position == -1 && name != 0) {
    *program = name;
    return true;
  }
  if (*program == 0 && name != 0) {
    h.glDeletePrograms(1, &name);
    gl_object_deleted(gl_object::program, name);
  }
  return false;
}

bool glh_util::createVertexShader_LowLevel(int length, const char* text, unsigned int* program) const {
  return generateShader_LowLevel(GL_VERTEX_PROGRAM_ARB, length, text, program);
}

bool glh_util::createPixelShader_LowLevel(int length, const char* text, unsigned int* program) const {
  return generateShader_LowLevel(GL_FRAGMENT_PROGRAM_ARB, length, text, program);
}

bool glh_util::generateShaderFromFile_LowLevel(unsigned int target, const char* path, unsigned int* program) const {
  std::vector<char> text;
  int length = 0;
  if (!readText(path, &text, &length)) return false;
  return generateShader_LowLevel(target, length, text.data(), program);
}

bool glh_util::createVertexShaderFromFile_LowLevel(const char* path, unsigned int* program) const {
  return generateShaderFromFile_LowLevel(GL_VERTEX_PROGRAM_ARB, path, program);
}

bool glh_util::createPixelShaderFromFile_LowLevel(const char* path, unsigned int* program) const {
  return generateShaderFromFile_LowLevel(GL_FRAGMENT_PROGRAM_ARB, path, program);
}

bool glh_util::generateShader_HighLevel(unsigned int type, int length, const char* text, unsigned int* shader) const {
  if (text == nullptr || shader == nullptr) return false;
  if (type != GL_VERTEX_SHADER_ARB && type != GL_FRAGMENT_SHADER_ARB) return false;
  const glh_helper& h = g_glh_helper;
  auto create = reinterpret_cast<PFNGLCREATESHADEROBJECTARBPROC>(h.glCreateShaderObject);
  auto source = reinterpret_cast<PFNGLSHADERSOURCEARBPROC>(h.glShaderSource);
  auto compile = reinterpret_cast<PFNGLCOMPILESHADERARBPROC>(h.glCompileShader);
  auto remove = reinterpret_cast<PFNGLDELETEOBJECTARBPROC>(h.glDeleteObject);
  if (create == nullptr || source == nullptr || compile == nullptr) return false;
  GLhandleARB object = *shader;
  const bool reused = object != 0 && objectParameter(object, GL_OBJECT_TYPE_ARB) == GL_SHADER_OBJECT_ARB &&
                      objectParameter(object, GL_OBJECT_SUBTYPE_ARB) == static_cast<GLint>(type);
  if (!reused) {
    object = create(type);
    gl_object_made(gl_object::shader, object);
  }
  const GLcharARB* strings[1] = {text};
  const GLint lengths[1] = {length};
  source(object, 1, strings, lengths);
  compile(object);
  if (objectParameter(object, GL_OBJECT_COMPILE_STATUS_ARB) != 0 && object != 0) {
    *shader = object;
    return true;
  }
  if (!reused && object != 0 && remove != nullptr) {
    remove(object);
    gl_object_deleted(gl_object::shader, object);
  }
  return false;
}

bool glh_util::createVertexShader_HighLevel(int length, const char* text, unsigned int* shader) const {
  return generateShader_HighLevel(GL_VERTEX_SHADER_ARB, length, text, shader);
}

bool glh_util::createPixelShader_HighLevel(int length, const char* text, unsigned int* shader) const {
  return generateShader_HighLevel(GL_FRAGMENT_SHADER_ARB, length, text, shader);
}

bool glh_util::generateShaderFromFile_HighLevel(unsigned int type, const char* path, unsigned int* shader) const {
  std::vector<char> text;
  int length = 0;
  if (!readText(path, &text, &length)) return false;
  return generateShader_HighLevel(type, length, text.data(), shader);
}

bool glh_util::createVertexShaderFromFile_HighLevel(const char* path, unsigned int* shader) const {
  return generateShaderFromFile_HighLevel(GL_VERTEX_SHADER_ARB, path, shader);
}

bool glh_util::createPixelShaderFromFile_HighLevel(const char* path, unsigned int* shader) const {
  return generateShaderFromFile_HighLevel(GL_FRAGMENT_SHADER_ARB, path, shader);
}

bool glh_util::linkShader_HighLevel(unsigned int program) const {
  if (objectParameter(program, GL_OBJECT_TYPE_ARB) != GL_PROGRAM_OBJECT_ARB) return false;
  auto link = reinterpret_cast<PFNGLLINKPROGRAMARBPROC>(g_glh_helper.glLinkProgram);
  if (link == nullptr) return false;
  link(program);
  return objectParameter(program, GL_OBJECT_LINK_STATUS_ARB) != 0;
}

}  // namespace zirn
