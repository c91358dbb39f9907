#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "game/renderer/opengl/MovieDraw.h"
#include "kormelin/Object.h"

namespace movie_gl {

int32_t maxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

_sSerial::_sTexture* createLuminanceTexture(int32_t width, int32_t height, const uint8_t* rows, int32_t pitch) {
  if (width <= 0 || height <= 0 || pitch < width || kormelin::Object::getObjectSystem() == nullptr) return nullptr;
  kormelin::Object* made = _sSerial::_sTexture::getClassObject()->_create();
  _sSerial::_sTexture* texture = _sSerial::_sTexture::dynamicCast(made);
  if (texture == nullptr) {
    if (made != nullptr) made->unlink();
    return nullptr;
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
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
  const auto multi = reinterpret_cast<PFNGLMULTITEXCOORD2FARBPROC>(zirn::g_glh_helper.glMultiTexCoord2f);
  const float x[4] = {0.0f, 0.0f, w, w};
  const float y[4] = {0.0f, h, 0.0f, h};
  const float u[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  const float v[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  glBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < 4; ++i) {
    if (multi != nullptr) {
      multi(GL_TEXTURE0, u[i] * s0, v[i]);
      multi(GL_TEXTURE1, u[i] * s1, v[i]);
    } else {
      glTexCoord2f(u[i] * s0, v[i]);
    }
    glVertex3f(x[i], y[i], 1.0f);
  }
  glEnd();
}

}  // namespace movie_gl
