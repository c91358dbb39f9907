// The renderer utilities without GL: names, sizes, the colour packer, the frustum corners, the
// debug vector, the BMP writer and the DDS header scan.
#include "game/renderer/RendererUtility.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/util/FileUtil.h"
#include "game/util/LittleEndian.h"

namespace {

// Indexed by the format's value, so the order is part of the meaning; entry 23 has its plain name
// here.
const char* const kFormatNames[] = {
    "RGB565", "RGBA8",   "RGBA4",         "RGB5A1", "IA8",   "I8",      "DXT1",
    "DXT2",   "DXT3",    "DXT4",          "DXT5",   "CMPR",  "A8",      "C8",
    "D16",    "D32",     "RGBX8",         "C4",     "R16F",  "G16R16F", "A16B16G16R16F",
    "R32F",   "G32R32F", "A32B32G32R32F", "D24X8",  "D24S8", "G16R16",
};
// Ties the table to the bound 27 that getTextureFormatName and getTextureBytes test against. It
// catches a missing or extra name, not a wrong order.
static_assert(sizeof kFormatNames / sizeof kFormatNames[0] == 27);

// Bytes per texel by format; 0 for CMPR.
const float kBytesPerPixel[27] = {2, 4, 2, 2,    2, 1, 0.5f, 1, 1, 1,  1, 0, 1, 1,
                                  2, 4, 4, 0.5f, 2, 4, 8,    4, 8, 16, 4, 4, 4};

// Closes the file on every way out, so a failed write or a short read can simply return.
struct FileCloser {
  void operator()(FILE* fp) const {
    if (fp != nullptr) std::fclose(fp);
  }
};

// A row of the projection-times-view matrix applied to the point (w = 1).
float rowDot(const _sSerial::_sMatrix44& m, int r, const _sSerial::_sVector3d& p) {
  // The fourth column is added unscaled because w is 1. drawVector takes rows 0 to 2 as clip x, y
  // and z, and row 3 as clip w.
  return m.m[r][0] * p.x + m.m[r][1] * p.y + m.m[r][2] * p.z + m.m[r][3];
}

}  // namespace

const char* cRendererUtility::getTextureFormatName(int32_t format) {
  return format >= 0 && format < 27 ? kFormatNames[format] : "UNKNOWN";
}

const char* cRendererUtility::getTextureFilterName(int32_t filter) {
  static const char* const kNames[] = {"POINT", "LINEAR", "ANISOTROPIC", "NONE"};
  return filter >= 0 && filter < 4 ? kNames[filter] : "UNKNOWN";
}

uint16_t cRendererUtility::makeRGB565(uint32_t red, uint32_t green, uint32_t blue) {
  // Keeps the top 5, 6 and 5 bits of 8-bit channels: (255, 128, 64) gives 0xF800 | 0x0400 | 0x0008
  // = 0xFC08. Bits above the eighth are masked off, so 256 packs as 0 and is not clamped.
  return static_cast<uint16_t>(((red << 8) & 0xF800u) | ((green << 3) & 0x07E0u) | ((blue >> 3) & 0x001Fu));
}

float cRendererUtility::getScreenDepth(float z, float w, const _sSerial::_sMatrix44& projection) {
  // Takes z and w of the same clip-space point, before any division; w must not be 0.
  return (z - 0.5f * projection.m[2][3]) / w;
}

uint32_t cRendererUtility::getTextureBytes(const _sSerial::_sTexture* texture) {
  if (texture == nullptr) return 0;
  // A format outside the table counts 0 bytes per texel, as CMPR does, yet each of its levels
  // still adds the minimum of 8 below.
  const float bpp = texture->format < 27 ? kBytesPerPixel[texture->format] : 0.0f;
  const _sSerial::_sTextureImage* image = texture->getTextureImage();
  // The image's level count goes before the texture's own field. It is the highest level index, so
  // the loop runs once more than its value.
  const uint32_t below = image != nullptr ? image->getMaxMipmapLevel() : texture->maxMipmapLevel;
  uint32_t w = texture->width;
  uint32_t h = texture->height;
  // A double holds the half-byte formats and sums past 32 bits without wrapping.
  double total = 0.0;
  for (uint32_t level = 0; level <= below; ++level) {
    const double bytes = static_cast<double>(w) * h * bpp;
    // An 8 x 8 DXT1 texture with highest level 3 adds 32, 8, 8 and 8, in all 56; the last two
    // levels would be 2 and 0.5 without the minimum.
    total += bytes > 8.0 ? bytes : 8.0;
    // Each side stops at 1 by itself, so 8 x 2 goes on as 4 x 1, 2 x 1 and 1 x 1.
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  if ((texture->textureFlags & _sSerial::_sTexture::kFLAG_CUBEMAP) != 0) total *= 6.0;
  // Saturates, because converting a double beyond the range of uint32_t is undefined.
  return total >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(total);
}

void cRendererUtility::calcFrustumPos(const _sSerial::_sMatrix34& view, const _sSerial::_sVector3d& eye, float fov,
                                      float nearDistance, float farDistance, float aspect,
                                      _sSerial::_sVector3d (&out)[8]) {
  // The rows serve as world-space axes, which holds for a view whose rotation part is orthonormal.
  // The view's translation is not used; the position comes from eye.
  const _sSerial::_sVector3d right = {view.m[0][0], view.m[0][1], view.m[0][2]};
  const _sSerial::_sVector3d up = {view.m[1][0], view.m[1][1], view.m[1][2]};
  const _sSerial::_sVector3d back = {view.m[2][0], view.m[2][1], view.m[2][2]};
  // fov is the full vertical angle in radians; aspect then widens the half height into the half
  // width.
  const float t = std::tan(fov * 0.5f);
  const float distances[2] = {nearDistance, farDistance};
  for (int plane = 0; plane < 2; ++plane) {
    const float d = distances[plane];
    const float hh = d * t;
    const float hw = hh * aspect;
    // The camera looks against its back axis, hence the minus.
    const _sSerial::_sVector3d c = {eye.x - d * back.x, eye.y - d * back.y, eye.z - d * back.z};
    // These signs fix the order of the corners. With the eye at the origin, identity axes, d = 1,
    // hh = 1 and hw = 2, out[0] is (2, 1, -1) and out[3] is (-2, -1, -1).
    const float sw[4] = {hw, hw, -hw, -hw};
    const float sh[4] = {hh, -hh, hh, -hh};
    for (int k = 0; k < 4; ++k) {
      out[plane * 4 + k] = {c.x + sw[k] * right.x + sh[k] * up.x, c.y + sw[k] * right.y + sh[k] * up.y,
                            c.z + sw[k] * right.z + sh[k] * up.z};
    }
  }
}

void cRendererUtility::drawVector(const _sSerial::_sVector3d& a, const _sSerial::_sVector3d& b, _sSceneManager* manager,
                                  const _sSerial::_sColor8* colour, bool arrow) {
  // 1.
  _sPrimitive::pSceneManagerCurrent = manager;
  // Manager and colour are shared state of _sPrimitive: set once for both the line and the head,
  // and not restored on return.
  _sPrimitive::uColorCurrent = colour != nullptr ? colour->ulColor : _sSerial::_sColor8::red.ulColor;
  // 2. Position-only vertices (format 1).
  const float line[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
  _sPrimitive::drawPrimitive(line, 2, 0, _sScene::kPRIMITIVETYPE_LINES, 1);
  // The line is already drawn at this point; what follows adds just the head, which needs the
  // manager's camera to project the two ends.
  if (!arrow || manager == nullptr) return;
  const _sCamera* camera = manager->getAttachedCamera();
  if (camera == nullptr) return;
  // 3.
  _sSerial::_sMatrix44 vp;
  vp.setMul(camera->mtxProjection, camera->mtxView);
  // Gives window fractions from 0 to 1 with y downwards: x / w = 0.5 becomes 0.75, and y / w = 0.5
  // becomes 0.25.
  auto project = [&](const _sSerial::_sVector3d& p, float* sx, float* sy, float* z) {
    const float w = rowDot(vp, 3, p);
    *sx = 0.5f + 0.5f * rowDot(vp, 0, p) / w;
    *sy = 0.5f - 0.5f * rowDot(vp, 1, p) / w;
    *z = getScreenDepth(rowDot(vp, 2, p), w, camera->mtxProjection);
  };
  float ax = 0, ay = 0, az = 0, bx = 0, by = 0, bz = 0;
  project(a, &ax, &ay, &az);
  project(b, &bx, &by, &bz);
  // 4. The direction on the window, in pixels.
  const float dx = static_cast<float>(_sSystem::ulWindowSizeX) * (bx - ax);
  const float dy = static_cast<float>(_sSystem::ulWindowSizeY) * (by - ay);
  const float l2 = dx * dx + dy * dy;
  // Written as a negated test so that NaN is turned away along with 0, before the divisions by l.
  if (!(l2 > 0.0f)) return;
  const float l = std::sqrt(l2);
  // 5. The head, 16 pixels from the tip back towards a and 6 wide at its base.
  _sScreenCoord viewport;
  manager->getViewport(&viewport);
  const float vw = static_cast<float>(viewport.slWidth);
  const float vh = static_cast<float>(viewport.slHeight);
  // The share of the way from the tip back to a: l = 64 gives 0.25, so the base is a quarter a and
  // three quarters tip. Below 16 pixels it exceeds 1 and the base lies beyond a.
  const float f = 16.0f / l;
  const float tip[3] = {bx * vw, by * vh, bz};
  const float base[3] = {f * ax * vw + (1.0f - f) * tip[0], f * ay * vh + (1.0f - f) * tip[1],
                         f * az + (1.0f - f) * tip[2]};
  // (dy, -dx) / l is the unit vector across the line; 3 pixels along it to either side make the
  // base 6 wide.
  const float head[9] = {tip[0],
                         tip[1],
                         tip[2],
                         base[0] + 3.0f * dy / l,
                         base[1] - 3.0f * dx / l,
                         base[2],
                         base[0] - 3.0f * dy / l,
                         base[1] + 3.0f * dx / l,
                         base[2]};
  // 6. Screen space.
  _sPrimitive::drawPrimitive(head, 3, 1, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP, 1);
}

bool cRendererUtility::writeBMPFile(const char* path, const uint8_t* pixels, uint32_t width, uint32_t height) {
  // Null pixels are accepted for an empty image, which is written without any pixel data.
  if (path == nullptr || (pixels == nullptr && width != 0 && height != 0)) return false;
  const uint64_t rowBytes = static_cast<uint64_t>(width) * 3;
  // Rounds a row up to a multiple of 4: 5 pixels are 15 bytes, stored as 16.
  const uint64_t padded = (rowBytes + 3) & ~static_cast<uint64_t>(3);
  const uint64_t imageSize = padded * height;
  // The header holds sizes in 32 bits and the sides as signed numbers. Testing before the file is
  // opened means a refused size does not truncate an existing file.
  if (kBmpHeaderBytes + imageSize > 0xFFFFFFFFu || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return false;
  std::unique_ptr<FILE, FileCloser> fp(cFileUtil::fopen(path, "wb"));
  if (fp == nullptr) return false;
  uint8_t header[kBmpHeaderBytes] = {};
  header[0] = 'B';
  header[1] = 'M';
  le::put32(header + 2, static_cast<uint32_t>(kBmpHeaderBytes + imageSize));
  // The pixels start right behind the 14-byte file header and the 40-byte info header.
  le::put32(header + 10, kBmpHeaderBytes);
  le::put32(header + 14, 40);
  le::put32(header + 18, width);
  // A positive height means the rows run bottom-up, so the caller's first row is the lowest line
  // of the picture.
  le::put32(header + 22, height);
  le::put16(header + 26, 1);
  le::put16(header + 28, 24);
  le::put32(header + 34, static_cast<uint32_t>(imageSize));
  if (std::fwrite(header, 1, sizeof header, fp.get()) != sizeof header) return false;
  const uint8_t zeros[3] = {0, 0, 0};
  for (uint32_t y = 0; y < height; ++y) {
    // A width of 0 skips the write, since pixels may then be null.
    if (rowBytes != 0 && std::fwrite(pixels + y * rowBytes, 1, static_cast<size_t>(rowBytes), fp.get()) != rowBytes)
      return false;
    const size_t pad = static_cast<size_t>(padded - rowBytes);
    // A failure here or above returns false but leaves the partly written file in place.
    if (pad != 0 && std::fwrite(zeros, 1, pad, fp.get()) != pad) return false;
  }
  return true;
}

void cRendererUtility::dumpDDSHeader(const char* path) {
  std::unique_ptr<FILE, FileCloser> fp(path != nullptr ? cFileUtil::fopen(path, "rb") : nullptr);
  if (fp == nullptr) return;
  // A sliding four-byte window; each "DDS " is followed by a header that is read and dropped.
  uint8_t window[4] = {0, 0, 0, 0};
  int c = 0;
  // c is an int so that the byte 0xFF stays distinct from EOF.
  while ((c = std::fgetc(fp.get())) != EOF) {
    // The two ranges overlap, which memcpy would not allow.
    std::memmove(window, window + 1, 3);
    window[3] = static_cast<uint8_t>(c);
    if (std::memcmp(window, "DDS ", 4) != 0) continue;
    uint8_t header[124];
    // A header cut short by the end of the file ends the scan.
    if (std::fread(header, 1, sizeof header, fp.get()) != sizeof header) return;
    // The search resumes behind the header with an empty window, so a "DDS " inside the header is
    // not matched.
    std::memset(window, 0, sizeof window);
  }
}
