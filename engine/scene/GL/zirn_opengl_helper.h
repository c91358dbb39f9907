// zirn::glh_helper: the GL layer's record of what the driver offers, filled once by
// init_extensions when the GL context exists. Every extension test is a substring search in
// the extension string. For now it records the features that texture creation reads; the
// renderer's feature groups join this record.
#pragma once

#include <cstdint>

namespace zirn {

class glh_helper {
public:
  // The string glGetString(GL_EXTENSIONS) returned; null before init_extensions.
  const char* extensions = nullptr;

  // glActiveTexture, glClientActiveTexture, glMultiTexCoord2f, glMultiTexCoord2fv and
  // glMultiTexCoord3f all resolve (exact names).
  bool is_multitexture = false;
  int32_t max_texture_units = 1;  // GL_MAX_TEXTURE_UNITS when multitexturing is there
  // "GL_SGIS_texture_lod".
  bool is_texture_lod = false;
  // "GL_ARB_half_float_pixel".
  bool is_half_float_pixel = false;
  // "GL_ARB_texture_float" or "GL_ATI_texture_float".
  bool is_texture_float = false;
  // "GL_NVX_volatile_texture", or a GL_VERSION that names an NVIDIA driver above 96.61.
  bool is_volatile_texture = false;

  // Needs a current GL context; decides every flag afresh.
  void init_extensions();
  // Forgets the entry points; the flags keep their values.
  void term_extensions();

  // The volatile-texture rule on the two strings: the extension named, or "NVIDIA %d.%d" in the
  // version with minor + 100 x major above 9661. A version naming NVIDIA writes the numbers
  // found to the standard error stream as "NVIDIA %d.%d" (no line end).
  static bool decideVolatileTexture(const char* extensions, const char* version);
  // strstr semantics on a null-safe string.
  static bool hasExtension(const char* extensions, const char* name);
};

// The one record, filled by init_extensions.
extern glh_helper g_glh_helper;

}  // namespace zirn
