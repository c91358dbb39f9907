// The GL layer's feature record.
#include "engine/scene/GL/zirn_opengl_helper.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace zirn {

glh_helper g_glh_helper;

namespace {

// An entry point by its exact name; null when the driver does not resolve it.
void* resolveExact(const char* name) {
  return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

const char* glString(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

}  // namespace

bool glh_helper::hasExtension(const char* extensions, const char* name) {
  return extensions != nullptr && name != nullptr && std::strstr(extensions, name) != nullptr;
}

bool glh_helper::decideVolatileTexture(const char* extensions, const char* version) {
  if (hasExtension(extensions, "GL_NVX_volatile_texture")) return true;
  const char* nvidia = version != nullptr ? std::strstr(version, "NVIDIA ") : nullptr;
  if (nvidia == nullptr) return false;
  int major = 0;
  int minor = 0;
  if (std::sscanf(nvidia, "NVIDIA %d.%d", &major, &minor) != 2) {
    major = 0;
    minor = 0;
  }
  std::fprintf(stderr, "NVIDIA %d.%d", major, minor);
  return static_cast<long long>(minor) + 100LL * major > 9661;
}

void glh_helper::init_extensions() {
  glString(GL_VENDOR);
  glString(GL_RENDERER);
  const char* version = glString(GL_VERSION);
  extensions = glString(GL_EXTENSIONS);

  is_texture_lod = hasExtension(extensions, "GL_SGIS_texture_lod");

  is_multitexture = false;
  max_texture_units = 1;
  bool all = true;
  for (const char* name :
       {"glActiveTexture", "glClientActiveTexture", "glMultiTexCoord2f", "glMultiTexCoord2fv", "glMultiTexCoord3f"}) {
    if (resolveExact(name) == nullptr) all = false;
  }
  is_multitexture = all;
  if (is_multitexture) {
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    max_texture_units = units;
  }

  is_half_float_pixel = hasExtension(extensions, "GL_ARB_half_float_pixel");
  is_texture_float = hasExtension(extensions, "GL_ARB_texture_float") || hasExtension(extensions, "GL_ATI_texture_float");
  is_volatile_texture = decideVolatileTexture(extensions, version);
}

void glh_helper::term_extensions() {
  // The entry points are the driver's exports here; nothing is held but the string.
  extensions = nullptr;
}

}  // namespace zirn
