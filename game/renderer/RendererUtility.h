// cRendererUtility: class operations the renderer and its neighbours share: names and memory
// sizes of texture formats, a 16-bit colour packer, the corners of a view frustum, a debug
// vector with an arrow head, immediate drawing of lit vertex lists, writes into GL vertex
// buffers, a minimal BMP writer with a stencil dump, and a test of the DXT compressor. The
// GL-side operations are in opengl/RendererUtility_gl.cpp.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_scene.h"

class _sSceneManager;
namespace _sSerial {
class _sGeometry;
class _sTexture;
}  // namespace _sSerial

class cRendererUtility {
public:
  static constexpr uint32_t kBmpHeaderBytes = 54;

  // "RGB565" ... "G16R16" for formats 0 to 26, "UNKNOWN" otherwise.
  static const char* getTextureFormatName(int32_t format);
  // "POINT", "LINEAR", "ANISOTROPIC", "NONE", "UNKNOWN".
  static const char* getTextureFilterName(int32_t filter);
  static uint16_t makeRGB565(uint32_t red, uint32_t green, uint32_t blue);
  // (z - 0.5 x projection[2][3]) / w.
  static float getScreenDepth(float z, float w, const _sSerial::_sMatrix44& projection);
  // Bytes of the texture with all its mip levels (each at least 8), six times for a cube map.
  static uint32_t getTextureBytes(const _sSerial::_sTexture* texture);
  // The eight corners: near plane (+right +up, +right -up, -right +up, -right -up), then the
  // far plane likewise. The rows of view are the camera's right, up and back axes.
  static void calcFrustumPos(const _sSerial::_sMatrix34& view, const _sSerial::_sVector3d& eye, float fov,
                             float nearDistance, float farDistance, float aspect, _sSerial::_sVector3d (&out)[8]);
  // A world-space line from a to b queued on the manager in the colour (opaque red for null)
  // and, with arrow, a screen-space head at b 16 pixels long and 6 wide (none when the two
  // ends project onto one point).
  static void drawVector(const _sSerial::_sVector3d& a, const _sSerial::_sVector3d& b, _sSceneManager* manager,
                         const _sSerial::_sColor8* colour, bool arrow);
  // Formats 3 (position, normal) and 11 (position, normal, colour word) immediately with the
  // identity model-view; every other format through _sRender::drawVerticesUP.
  static void drawVerticesUP(_sScene::PRIMITIVE_TYPE type, uint32_t count, const void* vertices, uint32_t format);
  // count bytes of data at offset into the geometry's GL vertex buffer.
  static void writeToVBO(const _sSerial::_sGeometry* geometry, const void* data, uint32_t offset, uint32_t count);
  // A 24-bit BMP of width x height pixels (3 bytes each, rows in the caller's order, padded to
  // four bytes in the file); nothing when the file cannot be opened. False when not written.
  static bool writeBMPFile(const char* path, const uint8_t* pixels, uint32_t width, uint32_t height);
  // A BMP of the depth-stencil texture's stencil: white where the stencil is not 0.
  static bool writeStencilToFile(const _sSerial::_sTexture* texture, const char* path);
  // Scans the file for "DDS " and reads the header after each; nothing is kept or shown.
  static void dumpDDSHeader(const char* path);
  // The DXT compressor over an RGBA8 texture whose sides are multiples of 4: the blocks as a
  // DXT5 DDS image, made into a texture and written to "test.dds"; the time is reported to
  // the renderer's debug output. 0.
  static int32_t compressTexture(const _sSerial::_sTexture* texture);
};
