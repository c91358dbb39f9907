/*
 * Creates, refills and deletes one-channel textures, and draws a four-vertex strip in immediate
 * mode with two coordinate sets. A created texture carries its GL name and size in its fields, and
 * the later update reads the upload size from there, so the caller passes only rows and pitch.
 * Both uploads set the unpack state they need, then put the row length back to 0 and leave no 2D
 * texture bound. The strip binds neither textures nor programs: these must be in place before it
 * is drawn.
 */
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "game/renderer/opengl/MovieDraw.h"
#include "kormelin/Object.h"

namespace movie_gl {

int32_t maxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

_sSerial::_sTexture* createLuminanceTexture(int32_t width, int32_t height, const uint8_t* rows, int32_t pitch) {
  // One texel is one byte, so a pitch below the width could not hold a row. Null rows are let
  // through: GL then allocates the storage without filling it.
  if (width <= 0 || height <= 0 || pitch < width || kormelin::Object::getObjectSystem() == nullptr) return nullptr;
  kormelin::Object* made = _sSerial::_sTexture::getClassObject()->_create();
  _sSerial::_sTexture* texture = _sSerial::_sTexture::dynamicCast(made);
  if (texture == nullptr) {
    if (made != nullptr) made->unlink();
    return nullptr;
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  zirn::gl_object_made(zirn::gl_object::texture, name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Alignment 1 stops GL from rounding an odd pitch up. With a width of 700 and a pitch of 704,
  // the row length of 704 makes GL skip 4 padding bytes after each row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, rows);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  texture->width = static_cast<unsigned short>(width);
  texture->height = static_cast<unsigned short>(height);
  texture->wrapU = texture->wrapV = 2;
  texture->mipFilter = 3;
  texture->maxMipmapLevel = 0;
  texture->glTexture = name;
  texture->glTarget = GL_TEXTURE_2D;
  return texture;
}

void updateLuminanceTexture(const _sSerial::_sTexture* texture, const uint8_t* rows, int32_t pitch) {
  if (texture == nullptr || rows == nullptr || texture->glTexture == 0 || pitch < texture->width) return;
  glBindTexture(GL_TEXTURE_2D, texture->glTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width, texture->height, GL_LUMINANCE, GL_UNSIGNED_BYTE, rows);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void destroyLuminanceTexture(_sSerial::_sTexture*& texture) {
  if (texture == nullptr) return;
  texture->terminate();  // it owns its GL texture: it has no image
  texture->unlink();
  texture = nullptr;
}

void drawTwoUnitStrip(float w, float h, float s0, float s1) {
  const zirn::glh_helper& gl = zirn::g_glh_helper;
  const auto multi = reinterpret_cast<PFNGLMULTITEXCOORD2FARBPROC>(gl.glMultiTexCoord2f);
  const auto attrib2f = reinterpret_cast<PFNGLVERTEXATTRIB2FPROC>(gl.glVertexAttrib2f);
  // The bound vertex program reads its texture coordinates from generic inputs, which alias
  // the fixed-function sets only on some drivers (not on Mesa): each vertex sends both.
  int32_t set[2] = {-1, -1};
  if (const _sVertexAttribute* a = _sShaderManager::getVertexAttr(); a != nullptr && attrib2f != nullptr) {
    set[0] = a->entry[_sVertexAttribute::kTexCoord0].index;
    set[1] = a->entry[_sVertexAttribute::kTexCoord0 + 1].index;
  }
  const float x[4] = {0.0f, 0.0f, w, w};
  const float y[4] = {0.0f, h, 0.0f, h};
  const float u[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  const float v[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  const float scale[2] = {s0, s1};
  glBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 2; ++k) {
      if (multi != nullptr) {
        multi(GL_TEXTURE0 + static_cast<GLenum>(k), u[i] * scale[k], v[i]);
      } else if (k == 0) {
        glTexCoord2f(u[i] * scale[k], v[i]);
      }
      // An index of 0 or more implies that attrib2f is not null, since the indices are read only
      // when it exists.
      if (set[k] >= 0) attrib2f(static_cast<GLuint>(set[k]), u[i] * scale[k], v[i]);
    }
    // The position goes last, because glVertex emits the vertex with the coordinates current at
    // that moment.
    glVertex3f(x[i], y[i], 1.0f);
  }
  glEnd();
}

}  // namespace movie_gl
