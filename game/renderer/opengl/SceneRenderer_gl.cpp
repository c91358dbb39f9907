// The scene renderer's read-back of a tile: the target's pixels as a 32-bit ARGB DDS file.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <vector>

#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "game/renderer/DDSFile.h"
#include "game/renderer/Render.h"
#include "game/renderer/SceneRenderer.h"

bool cSceneRenderer::writeTile(_sSceneFrameBuffer* buffer, const char* path) {
  if (buffer == nullptr || path == nullptr) return false;
  const uint32_t w = buffer->getWidth();
  const uint32_t h = buffer->getHeight();
  cDDSFile file;
  file.initialize(path);
  cDDSFile::sSurfaceFormatHeader header;
  cDDSFile::createHeaderARGB(&header, w, h);
  file.setHeader(header);
  if (!file.createEmptyImage() || file.getImageByteCount() != static_cast<uint64_t>(w) * h * 4) return false;
  cRender::setRenderTarget(buffer, false);
  // GL gives rows bottom first as B, G, R, A bytes: the little-endian ARGB words of the file.
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  uint8_t* out = file.getImage();
  const size_t pitch = static_cast<size_t>(w) * 4;
  for (uint32_t y = 0; y < h; ++y) std::memcpy(out + y * pitch, rows.data() + (h - 1 - y) * pitch, pitch);
  return file.save(nullptr);
}
