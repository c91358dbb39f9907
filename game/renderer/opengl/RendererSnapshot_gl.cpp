// The renderer's file snapshots: the finished frame of the primary frame buffer read back and
// written under the requested name, as a 24-bit BMP when the name ends in ".bmp", else as a
// 32-bit ARGB DDS. The picture is the frame as drawn; a magnified one is the scene
// renderer's (cRenderer::writeSnapshotPicture).
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene.h"
#include "game/renderer/DDSFile.h"
#include "game/renderer/Render.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererUtility.h"

bool cRenderer::writeSnapshotFile(const char* path) const {
  _sSceneFrameBuffer* primary = _sScene::_pPrimaryFrameBuffer;
  if (path == nullptr || path[0] == '\0' || primary == nullptr) return false;
  const uint32_t w = primary->getWidth();
  const uint32_t h = primary->getHeight();
  if (w == 0 || h == 0) return false;
  cRender::setRenderTarget(primary, false);
  // GL gives rows bottom first as B, G, R, A bytes.
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  const size_t length = std::strlen(path);
  const bool bmp = length >= 4 && std::strcmp(path + length - 4, ".bmp") == 0;
  bool written = false;
  if (bmp) {
    // A BMP stores its rows bottom first too.
    std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) std::memcpy(&bgr[i * 3], &rows[i * 4], 3);
    written = cRendererUtility::writeBMPFile(path, bgr.data(), w, h);
  } else {
    cDDSFile file;
    file.initialize(path);
    cDDSFile::sSurfaceFormatHeader header;
    cDDSFile::createHeaderARGB(&header, w, h);
    file.setHeader(header);
    if (file.createEmptyImage() && file.getImageByteCount() == static_cast<uint64_t>(w) * h * 4) {
      uint8_t* out = file.getImage();
      const size_t pitch = static_cast<size_t>(w) * 4;
      for (uint32_t y = 0; y < h; ++y) std::memcpy(out + y * pitch, rows.data() + (h - 1 - y) * pitch, pitch);
      written = file.save(nullptr);
    }
  }
  if (!written) std::fprintf(stderr, "renderer: snapshot %s cannot be written\n", path);
  return written;
}
