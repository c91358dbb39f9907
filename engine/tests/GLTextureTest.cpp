// Texture images and textures on a real GL context (the tests' Xvfb, Mesa): DDS files from the
// writer uploaded whole or fed piecewise and read back with glGetTexImage, cube maps face by
// face, DXT blocks decoded, the texture pool parameter, textures bound to images, render
// targets released, and pixel uploads. All suites share one fixture (GLSchemaFixture.h): the
// display, and the renderer's graphics (window, context, driver record) brought up by _sScene.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/GL/zirn_opengl_util_tex.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/SceneSeam.h"
#include "engine/system/Storage.h"
#include "engine/system/System.h"
#include "engine/tests/GLSchemaFixture.h"
#include "engine/tests/SchemaSupport.h"
#include "engine/tests/TestDisplay.h"
#include "engine/window/WinProc.h"
#include "platform/tests/TempDir.h"
#include "tools/ddswriter/DdsWriter.h"

namespace {

using schema_test::make;
using _sSerial::_sSceneDatabase;
using _sSerial::_sTexture;
using _sSerial::_sTextureImage;
using ddswriter::Bytes;

// The value tests pass to setTexturePool when they want the upload to set a texture parameter; 0
// means no parameter. A test may leave it set, because the fixture puts the pool back to 0 both
// before and after every test.
constexpr GLenum kPoolParameter = 0x8DEC;

// Helpers for loading an image and reading it back. The readers bind through plain GL and leave
// their texture bound, without telling the renderer's record in _sRender, so a test that checks
// that record must do so before it reads a level.
class GLTextureFixture : public schema_test::GLSchemaFixture {
protected:
  // The image made from a DDS file in memory and initialised.
  static _sTextureImage* embedded(const Bytes& dds) {
    // The checks here are EXPECTs, so an image that failed to load is still returned and the
    // caller's own checks fail next. The caller ends the image with unlink.
    _sTextureImage* image = make<_sTextureImage>();
    EXPECT_TRUE(image->readFileFromMemory(const_cast<unsigned char*>(dds.data()), dds.size()));
    EXPECT_TRUE(image->initialize());
    return image;
  }

  // A level read back as 32-bit BGRA texels (the texture bound on its target first).
  static Bytes readLevel(GLenum bindTarget, GLuint texture, GLenum faceTarget, GLint level,
                         GLenum format = GL_BGRA, GLenum type = GL_UNSIGNED_BYTE, size_t texelBytes = 4) {
    // Binding and reading use different targets for a cube map: the texture is bound as
    // GL_TEXTURE_CUBE_MAP, but a level is queried and read through one of the six face targets.
    // For a 2D texture both are GL_TEXTURE_2D.
    glBindTexture(bindTarget, texture);
    GLint w = 0;
    GLint h = 0;
    glGetTexLevelParameteriv(faceTarget, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(faceTarget, level, GL_TEXTURE_HEIGHT, &h);
    // The size comes from the driver, not from the test's expectation. A level that was never
    // given an image reports 0 x 0, so the result is empty, and tests use that to show that
    // nothing was uploaded.
    Bytes out(static_cast<size_t>(w) * static_cast<size_t>(h) * texelBytes);
    // GL pads packed rows to 4 bytes by default. A row of three 2-byte texels would then take 8
    // bytes instead of 6, and a level with several such rows would run past the end of out.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!out.empty()) glGetTexImage(faceTarget, level, format, type, out.data());
    return out;
  }

  static GLint parameter(GLenum target, GLuint texture, GLenum name) {
    glBindTexture(target, texture);
    // A query that GL refuses leaves the variable untouched, so -1 comes back rather than an
    // arbitrary value that might match the expected one.
    GLint value = -1;
    glGetTexParameteriv(target, name, &value);
    return value;
  }

  static Bytes slice(const Bytes& bytes, uint64_t offset, uint64_t size) {
    // There is no range check: offset + size must not pass the end of bytes. For files made by the
    // writer, offsets count from the start of the file, header included.
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
  }

  // Feeds the separate image to image in pieces of piece bytes, offering again what was not
  // taken together with the next piece, as a loader does; the bytes taken in all.
  static uint64_t feed(_sTextureImage* image, const Bytes& file, size_t piece) {
    // position counts the bytes the image has taken, and offered is the length of the window that
    // starts there. When nothing is taken the window grows by one piece: with pieces of 7 the
    // image is offered 7, 14, 21 and so on, and only at 133 bytes does the 128-byte header fit
    // whole.
    size_t position = 0;
    size_t offered = 0;
    // The bound keeps a stalled image from hanging the test run; a normal feed ends when the image
    // reports itself finished.
    for (int guard = 0; guard < 1000000 && !image->isSeparateImageLoadFinish(); ++guard) {
      offered = std::min(offered + piece, file.size() - position);
      const long taken = image->readSeparateImage(const_cast<unsigned char*>(file.data() + position), offered);
      // A refusal is reported as 0 bytes, even if earlier pieces were taken, so the caller's
      // comparison with the file size fails.
      if (taken < 0) return 0;
      if (taken == 0 && offered == file.size() - position) break;  // nothing more to offer
      position += static_cast<size_t>(taken);
      offered -= static_cast<size_t>(taken);
      // With the whole file taken the loop stops even if the image does not call itself finished.
      // That question is left to the caller's own check instead of running the guard down.
      if (offered == 0 && position == file.size()) break;
    }
    return position;
  }
};

// Each texel encodes where it belongs, so a swapped face, level, row or column shows in the bytes.
// Face 1, level 1, x 2, y 1 gives red 48, green 34 and blue 32, the word 0xFF302220. Tests compare
// with the bytes of the written file, not with this formula.
uint32_t texelOf(uint32_t face, uint32_t level, uint32_t x, uint32_t y) {
  return 0xFF000000u | (face * 40 + level * 8) << 16 | (x * 17) << 8 | (y * 29 + 3);
}

// One ARGB word for each face, in GL's order +X, -X, +Y, -Y, +Z, -Z. All six differ, so exchanged
// faces are noticed, and every channel is 0 or 255, so the same colours survive a 5-6-5 DXT block
// exactly.
const uint32_t kFaceColours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

// The four bytes B, G, R, A of a 0xAARRGGBB word, as glGetTexImage gives GL_BGRA.
Bytes bgra(uint32_t word, size_t count) {
  // Shifting the word by 0, 8, 16 and 24 bits gives the byte order without depending on the host:
  // 0xFFFF0000, opaque red, becomes 00 00 FF FF. count is the number of texels, not of bytes.
  Bytes out;
  for (size_t i = 0; i < count; ++i) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<unsigned char>(word >> (8 * b)));
  }
  return out;
}

// gtest names a TEST_F suite after its fixture class, so these empty classes only split the tests
// into three suites that share the same set-up and helpers.
class GLTextureUtil : public GLTextureFixture {};
class GLTextureImage : public GLTextureFixture {};
class GLTexture : public GLTextureFixture {};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The GL utility and embedded images

TEST_F(GLTextureUtil, TheFeatureRecordFollowsTheDriver) {
  zirn::glh_helper& gl = zirn::g_glh_helper;
  EXPECT_NE(gl.extensions, nullptr);
  EXPECT_TRUE(gl.is_multitexture);  // core entry points of Mesa's compatibility context
  EXPECT_GE(gl.max_texture_units, 2);
  // What Mesa offers differs between machines, so these flags are compared with a fresh search of
  // the same extension string rather than with fixed values.
  EXPECT_EQ(gl.is_texture_float, zirn::glh_helper::hasExtension(gl.extensions, "GL_ARB_texture_float"));
  EXPECT_EQ(gl.is_half_float_pixel, zirn::glh_helper::hasExtension(gl.extensions, "GL_ARB_half_float_pixel"));
  EXPECT_EQ(gl.is_texture_lod, zirn::glh_helper::hasExtension(gl.extensions, "GL_SGIS_texture_lod"));
  EXPECT_FALSE(gl.is_volatile_texture);  // Mesa: neither the extension nor an NVIDIA driver
  gl.term_extensions();
  EXPECT_TRUE(gl.is_multitexture);  // the flags stay
  // gl refers to the one global record, so it is filled again here and not left terminated for the
  // code that runs after this test, the fixture's TearDown included.
  gl.init_extensions();
}

TEST_F(GLTextureUtil, A4x4Bgra8FullChainGivesEachLevelsBytes) {
  // The levels are 4 x 4, 2 x 2 and 1 x 1 texels of 4 bytes: 64, 16 and 4 bytes, which start at
  // bytes 128, 192 and 208 of the file. Uncompressed levels come back byte for byte, so the file
  // itself is the expected value.
  const ddswriter::Spec spec = ddswriter::bgra8(4, 4, 3);
  const Bytes dds = ddswriter::bgra8File(spec, texelOf);
  _sTextureImage* image = embedded(dds);
  EXPECT_EQ(image->glTarget, static_cast<unsigned>(GL_TEXTURE_2D));
  EXPECT_NE(image->glTexture, 0u);
  EXPECT_EQ(image->getMaxMipmapLevel(), 3);
  EXPECT_FALSE(image->isCubemap());
  for (uint32_t level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(readLevel(GL_TEXTURE_2D, image->glTexture, GL_TEXTURE_2D, static_cast<GLint>(level)),
              slice(dds, spec.levelOffset(0, level), spec.levelBytes(level)));
  }
  // GL_TEXTURE_MAX_LEVEL is the index of the last level, one less than the count: 3 levels give 2.
  // GL's own default is 1000, so the value also shows that the image set it.
  EXPECT_EQ(parameter(GL_TEXTURE_2D, image->glTexture, GL_TEXTURE_MAX_LEVEL), 2);
  EXPECT_EQ(parameter(GL_TEXTURE_2D, image->glTexture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(parameter(GL_TEXTURE_2D, image->glTexture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // A second initialize makes nothing new.
  const unsigned name = image->glTexture;
  EXPECT_TRUE(image->initialize());
  EXPECT_EQ(image->glTexture, name);
  // The name was copied beforehand because the image must not be read once it has been unlinked.
  image->unlink();
  EXPECT_FALSE(glIsTexture(name));  // released when the image goes
}

TEST_F(GLTextureUtil, ACubeMapGivesEachFacesColour) {
  const ddswriter::Spec spec = ddswriter::bgra8(4, 4, 1, true);
  _sTextureImage* image = embedded(ddswriter::bgra8File(spec, [](uint32_t face, uint32_t, uint32_t, uint32_t) {
    return kFaceColours[face];
  }));
  EXPECT_EQ(image->glTarget, static_cast<unsigned>(GL_TEXTURE_CUBE_MAP));
  EXPECT_TRUE(image->isCubemap());
  EXPECT_EQ(image->getMaxMipmapLevel(), 1);
  for (uint32_t face = 0; face < 6; ++face) {
    SCOPED_TRACE(face);
    // GL numbers the six face targets consecutively from POSITIVE_X, so adding the face index
    // selects the face. Each has 4 x 4 = 16 texels.
    EXPECT_EQ(readLevel(GL_TEXTURE_CUBE_MAP, image->glTexture, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0),
              bgra(kFaceColours[face], 16));
  }
  image->unlink();
}

TEST_F(GLTextureUtil, SolidDxtBlocksDecodeToTheirColourAndSkippedLevelsLeaveTheTextureComplete) {
  // DXT1 8 x 8 of 4 levels: 8 x 8 red and 4 x 4 green are uploaded, 2 x 2 and 1 x 1 are not.
  const ddswriter::Spec spec = ddswriter::dxt("DXT1", 8, 8, 4);
  // Red, green, blue and white in 5-6-5 form, one for each level. Blue and white belong to the
  // levels that are not uploaded, so seeing either in a level read back would mean that data was
  // taken from the wrong place.
  const uint16_t colours[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  _sTextureImage* image =
      embedded(ddswriter::solidDxtFile(spec, [&](uint32_t, uint32_t level) { return colours[level]; }));
  EXPECT_EQ(image->getMaxMipmapLevel(), 2);
  // Two of the four levels were uploaded, so the last index is 1. Without this limit GL would look
  // for the 2 x 2 and 1 x 1 levels as well and treat the texture as incomplete for mipmapped
  // sampling.
  EXPECT_EQ(parameter(GL_TEXTURE_2D, image->glTexture, GL_TEXTURE_MAX_LEVEL), 1);
  EXPECT_EQ(readLevel(GL_TEXTURE_2D, image->glTexture, GL_TEXTURE_2D, 0), bgra(0xFFFF0000, 64));
  EXPECT_EQ(readLevel(GL_TEXTURE_2D, image->glTexture, GL_TEXTURE_2D, 1), bgra(0xFF00FF00, 16));

  // Sampled with mipmaps it is complete: a quad over the window shows red, not black.
  glBindTexture(GL_TEXTURE_2D, image->glTexture);
  // Completeness only counts with a filter that uses mipmaps; the GL_LINEAR set by the image would
  // never look beyond level 0.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
  // The renderer's reset state culls counter-clockwise faces; this quad is one.
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  unsigned char centre[4] = {};
  // This is the middle of the 64 x 64 window the fixture asks for. The 8 x 8 texture is magnified
  // there, so level 0 is sampled and the pixel must be pure red; green or blue above 0 would mean
  // another level or a quad drawn without its texture.
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[2], 0);
  image->unlink();

  // DXT1 10 x 10 of 2 levels, sides that are not multiples of 4: both levels are whole blocks
  // and the second one reads as its own colour.
  const ddswriter::Spec uneven = ddswriter::dxt("DXT1", 10, 10, 2);
  // Level 0 has ceil(10 / 4) = 3 blocks each way, 9 blocks or 72 bytes, and level 1, 5 x 5, has 2
  // x 2 blocks or 32 bytes. Rounding down instead would look for level 1 too early and find red
  // blocks there.
  _sTextureImage* unevenImage =
      embedded(ddswriter::solidDxtFile(uneven, [&](uint32_t, uint32_t level) { return colours[level]; }));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(unevenImage->getMaxMipmapLevel(), 2);
  // Read back as texels, the padding inside the edge blocks is gone: 10 x 10 = 100 texels here and
  // 5 x 5 = 25 in the next level.
  EXPECT_EQ(readLevel(GL_TEXTURE_2D, unevenImage->glTexture, GL_TEXTURE_2D, 0), bgra(0xFFFF0000, 100));
  EXPECT_EQ(readLevel(GL_TEXTURE_2D, unevenImage->glTexture, GL_TEXTURE_2D, 1), bgra(0xFF00FF00, 25));
  unevenImage->unlink();

  // A DXT3 cube map of 8 x 8 and 4 levels: two levels on each face.
  const ddswriter::Spec cube = ddswriter::dxt("DXT3", 8, 8, 4, true);
  // The 5-6-5 forms of kFaceColours in the same order, so the decoded faces can be compared with
  // that table.
  const uint16_t faceColours[6] = {0xF800, 0x07E0, 0x001F, 0xFFE0, 0x07FF, 0xF81F};
  _sTextureImage* cubeImage =
      embedded(ddswriter::solidDxtFile(cube, [&](uint32_t face, uint32_t) { return faceColours[face]; }));
  EXPECT_EQ(cubeImage->getMaxMipmapLevel(), 2);
  EXPECT_TRUE(cubeImage->isCubemap());
  for (uint32_t face = 0; face < 6; ++face) {
    SCOPED_TRACE(face);
    // Level 1 is the telling one. A DXT3 block has 16 bytes, so a face takes 64 + 16 + 16 + 16 =
    // 112 bytes, of which the last 32 are levels without an upload. If those were not stepped
    // over, each later face would be read from the wrong place.
    EXPECT_EQ(readLevel(GL_TEXTURE_CUBE_MAP, cubeImage->glTexture, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 1),
              bgra(kFaceColours[face], 16));
  }
  cubeImage->unlink();
}

TEST_F(GLTextureUtil, RefusedImagesGiveATextureWithoutLevels) {
  auto endless = ddswriter::dxt("DXT1", 4, 4, 1);
  endless.mipMapCount = 0xFFFFFFFF;
  Bytes endlessBytes = ddswriter::header(endless);
  // The data holds the single 8-byte block that a 4 x 4 DXT1 level needs, so it is the level count
  // that makes this file unacceptable and not its first level.
  endlessBytes.resize(128 + 8, 0);
  Bytes shortHeader = ddswriter::header(ddswriter::bgra8(4, 4, 1));
  shortHeader.resize(127);
  Bytes cut = ddswriter::bgra8File(ddswriter::bgra8(4, 4, 3), texelOf);
  // The missing byte belongs to the last level, 1 x 1, while the two larger levels are whole. The
  // file is still refused altogether, with a count of 0 instead of 2.
  cut.pop_back();
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"a header of 127 bytes", shortHeader},
      {"a level past the end", cut},
      {"2^32 - 1 levels", endlessBytes},
      {"a width of 0", ddswriter::bgra8File(ddswriter::bgra8(0, 4, 1), texelOf)},
      {"DXT2", ddswriter::solidDxtFile(ddswriter::dxt("DXT2", 4, 4, 1), [](uint32_t, uint32_t) { return 0; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    unsigned target = 0;
    unsigned name = 0;
    int levels = -1;
    // A width and height of 0 say that the bytes are a DDS file with its own header; for plain
    // texels the caller gives the size here.
    zirn::sGetGLU()->createTextureFromMem(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), 0, 0, target, name,
                                          levels);
    EXPECT_NE(name, 0u);  // made and bound, without an image
    EXPECT_EQ(levels, 0);
    GLint width = -1;
    glBindTexture(target, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 0);
    glDeleteTextures(1, &name);
  }
  // A side above the driver's limit: no storage, and a size unit of 0 for the caller.
  GLint limit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
  // A header without any texels is enough, since this call only makes the empty texture. Twice the
  // driver's limit is too wide whatever that limit is.
  const Bytes huge = ddswriter::header(ddswriter::bgra8(static_cast<uint32_t>(limit) * 2, 4, 1));
  unsigned target = 0;
  unsigned name = 0;
  // Starting at 99 proves that the zeros checked below are written by the call.
  unsigned long unit = 99;
  unsigned long count = 99;
  unsigned long width = 0;
  unsigned long height = 0;
  bool compressed = true;
  unsigned format = 0;
  int type = 0;
  zirn::sGetGLU()->createEmptyTextureFromMem(huge.data(), target, name, unit, count, width, height, compressed, format,
                                             type);
  EXPECT_EQ(unit, 0u);
  EXPECT_EQ(count, 0u);
  // A texture name is made even though it gets no storage, so a caller that sees a unit of 0 still
  // has a name to delete.
  EXPECT_NE(name, 0u);
  glDeleteTextures(1, &name);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLTextureUtil, PlainPixelsAndFiles) {
  // Plain texels arrive alpha, red, green, blue and are uploaded as red, green, blue, alpha.
  const unsigned char argb[] = {0x80, 0x10, 0x20, 0x30, 0xFF, 0x01, 0x02, 0x03};
  unsigned target = 0;
  unsigned name = 0;
  int levels = -1;
  zirn::sGetGLU()->createTextureFromMem(argb, sizeof argb, 2, 1, target, name, levels);
  EXPECT_EQ(target, static_cast<unsigned>(GL_TEXTURE_2D));
  // The count stays 0 for plain texels even when the upload worked, so it cannot be used to tell
  // success; reading the level back can.
  EXPECT_EQ(levels, 0);
  EXPECT_EQ(readLevel(GL_TEXTURE_2D, name, GL_TEXTURE_2D, 0, GL_RGBA),
            (Bytes{0x10, 0x20, 0x30, 0x80, 0x01, 0x02, 0x03, 0xFF}));
  glDeleteTextures(1, &name);
  // Fewer bytes than the size says: nothing is uploaded.
  zirn::sGetGLU()->createTextureFromMem(argb, sizeof argb, 2, 2, target, name, levels);
  EXPECT_TRUE(readLevel(GL_TEXTURE_2D, name, GL_TEXTURE_2D, 0).empty());
  glDeleteTextures(1, &name);

  // From files, through the storage: a DDS file, plain texels from byte 50, a missing file.
  const vantortest::TempDir dir("gl-texture-");
  const Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1, true), [](uint32_t face, uint32_t, uint32_t,
                                                                             uint32_t) { return kFaceColours[face]; });
  // The 50 bytes in front are 0xEE, a value that does not occur in argb, so a read that started at
  // the wrong byte would show in the texels.
  Bytes plain(50 + sizeof argb, 0xEE);
  std::memcpy(plain.data() + 50, argb, sizeof argb);
  ASSERT_TRUE(_sStorage::setCurrentDirectory(""));
  const std::string ddsPath = dir.write("cube.dds", dds);
  const std::string plainPath = dir.write("plain.bin", plain);
  zirn::sGetGLU()->createTextureFromFile(ddsPath.c_str(), 0, 0, target, name);
  EXPECT_EQ(target, static_cast<unsigned>(GL_TEXTURE_CUBE_MAP));
  // NEGATIVE_Y is the fourth face, index 3, which is yellow. A face other than the first shows
  // that the faces after it were loaded from the file too.
  EXPECT_EQ(readLevel(GL_TEXTURE_CUBE_MAP, name, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, 0), bgra(kFaceColours[3], 16));
  glDeleteTextures(1, &name);
  zirn::sGetGLU()->createTextureFromFile(plainPath.c_str(), 2, 1, target, name);
  EXPECT_EQ(target, static_cast<unsigned>(GL_TEXTURE_2D));
  EXPECT_EQ(readLevel(GL_TEXTURE_2D, name, GL_TEXTURE_2D, 0, GL_RGBA),
            (Bytes{0x10, 0x20, 0x30, 0x80, 0x01, 0x02, 0x03, 0xFF}));
  glDeleteTextures(1, &name);
  // For a file that cannot be read the outputs are left alone, unlike refused bytes in memory, for
  // which a texture is made. A caller must therefore give both variables a known value first in
  // order to notice it.
  target = 7;
  name = 7;
  zirn::sGetGLU()->createTextureFromFile(dir.file("missing.dds").c_str(), 0, 0, target, name);
  EXPECT_EQ(target, 7u);
  EXPECT_EQ(name, 7u);
}

TEST_F(GLTextureUtil, TheTexturePoolParameterReachesTheDriverOnlyWhenSetAndOffered) {
  const Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1), texelOf);
  // Mesa offers no volatile textures: the flag is forced on, and Mesa's error for the unknown
  // parameter shows the call.
  zirn::g_glh_helper.is_volatile_texture = true;
  // The pool goes from 0 to the parameter and back to 0; the third case shows that a value once
  // set does not linger in later uploads.
  const struct {
    uint32_t pool;
    GLenum error;
  } cases[] = {{0, GL_NO_ERROR}, {kPoolParameter, GL_INVALID_ENUM}, {0, GL_NO_ERROR}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pool);
    _sSceneDatabase::setTexturePool(c.pool);
    EXPECT_EQ(_sSceneDatabase::poolModeTexture, c.pool);
    // Errors left from before are drained, so the flag read after embedded belongs to that upload
    // alone. Reading it there also clears it for the next case.
    while (glGetError() != GL_NO_ERROR) {
    }
    _sTextureImage* image = embedded(dds);
    EXPECT_EQ(glGetError(), c.error);
    image->unlink();
  }
  // Without the capability the parameter is never set.
  zirn::g_glh_helper.is_volatile_texture = false;
  _sSceneDatabase::setTexturePool(kPoolParameter);
  _sSceneDatabase::setGeometryUsage(12345);  // changes nothing
  _sTextureImage* image = embedded(dds);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(_sSceneDatabase::poolModeTexture, kPoolParameter);
  image->unlink();
}

TEST_F(GLTextureUtil, TerminateThenInitializeRebuildsFromTheKeptFile) {
  const ddswriter::Spec spec = ddswriter::bgra8(4, 4, 3);
  const Bytes dds = ddswriter::bgra8File(spec, texelOf);
  _sTextureImage* image = embedded(dds);
  image->maxMipmapLevel = 9;  // as a stream might have said: replaced by the file's count
  const unsigned first = image->glTexture;
  // With false the GL texture goes but the DDS file stays with the image, and initialize can build
  // from it again. The old name was saved because terminate sets glTexture to 0.
  image->terminate(false);
  EXPECT_EQ(image->glTexture, 0u);
  EXPECT_FALSE(image->initialized);
  EXPECT_FALSE(glIsTexture(first));
  EXPECT_TRUE(image->initialize());
  EXPECT_NE(image->glTexture, 0u);
  EXPECT_EQ(image->getMaxMipmapLevel(), 3);
  EXPECT_EQ(readLevel(GL_TEXTURE_2D, image->glTexture, GL_TEXTURE_2D, 1), slice(dds, spec.levelOffset(0, 1), 16));
  // With true the file is given up as well, so initialize has no source left and reports false.
  image->terminate(true);
  EXPECT_EQ(image->getTexFile(), nullptr);
  EXPECT_FALSE(image->initialize());
  image->unlink();
}

// ---------------------------------------------------------------------------------------------
// Separate images

TEST_F(GLTextureImage, SeparateImagesFedWholeOrInPiecesGiveTheSameLevels) {
  struct Source {
    const char* what;
    ddswriter::Spec spec;
    Bytes file;
  };
  const ddswriter::Spec bgra = ddswriter::bgra8(16, 16, 5);
  const ddswriter::Spec dxt = ddswriter::dxt("DXT1", 32, 32, 6);
  const ddswriter::Spec cube = ddswriter::bgra8(8, 8, 2, true);
  // Sides that are not multiples of 4: rows of ceil(w / 4) blocks, the last one cut at the edge.
  const ddswriter::Spec uneven = ddswriter::dxt("DXT1", 6, 10, 1);
  // The counter runs on over the blocks of the file, so no two blocks share a colour: 0x1234,
  // 0x3579, 0x58BE and so on. A solid level would look the same with its blocks in the wrong
  // order.
  uint16_t block = 0;
  const Source sources[] = {
      {"BGRA8 16 x 16, 5 levels", bgra, ddswriter::bgra8File(bgra, texelOf)},
      {"DXT1 32 x 32, 6 levels", dxt,
       ddswriter::solidDxtFile(dxt, [](uint32_t, uint32_t level) { return static_cast<uint16_t>(0x0841 * (level + 3)); })},
      {"BGRA8 cube 8 x 8, 2 levels", cube, ddswriter::bgra8File(cube, texelOf)},
      {"DXT1 6 x 10, blocks of six colours", uneven, ddswriter::file(uneven, [&](uint32_t, uint32_t) {
         Bytes out;
         // A level of 6 x 10 has ceil(6 / 4) = 2 blocks in a row and ceil(10 / 4) = 3 rows, hence
         // six blocks of 8 bytes.
         for (int b = 0; b < 6; ++b) ddswriter::appendSolidDxt1Block(out, static_cast<uint16_t>(0x1234 + 0x2345 * block++));
         return out;
       })},
  };
  for (const Source& source : sources) {
    const GLenum bindTarget = source.spec.cubemap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // What the same file gives uploaded whole as an embedded image: the modes agree on these.
    std::vector<Bytes> whole;
    _sTextureImage* reference = embedded(source.file);
    for (uint32_t face = 0; face < source.spec.faces(); ++face) {
      const GLenum faceTarget = source.spec.cubemap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
      for (uint32_t level = 0; level < source.spec.levels(); ++level) {
        // Block levels with a side under 4 have no image in GL, so they are left out here and by
        // the same test in the piecewise case; both lists must skip alike to stay comparable. For
        // DXT1 32 x 32, four of the six levels remain.
        if (source.spec.isCompressed() && (source.spec.levelWidth(level) < 4 || source.spec.levelHeight(level) < 4)) {
          continue;
        }
        whole.push_back(readLevel(bindTarget, reference->glTexture, faceTarget, static_cast<GLint>(level)));
      }
    }
    reference->unlink();
    // The file at once, then pieces that end inside the header, a texel or a block (1 and 7),
    // pieces that end exactly with the header (128), and larger ones that can cross from one level
    // into the next.
    for (const size_t piece : {source.file.size(), size_t{1}, size_t{7}, size_t{128}, size_t{1000}}) {
      SCOPED_TRACE(std::string(source.what) + ", pieces of " + std::to_string(piece));
      _sTextureImage* image = make<_sTextureImage>();
      // The total size has to be known before the first bytes are offered, because the header is
      // checked against it and the end of loading is judged by it.
      image->separateImageSize = source.file.size();
      EXPECT_FALSE(image->isSeparateImageLoadFinish());
      EXPECT_EQ(feed(image, source.file, piece), source.file.size());
      EXPECT_TRUE(image->isSeparateImageLoadFinish());
      EXPECT_EQ(image->getSeprateImageNextOffset(), 0u);
      EXPECT_EQ(image->separateLoadedSize, source.file.size());
      EXPECT_EQ(image->glTarget, bindTarget);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      // The renderer's record: every unit released.
      for (uint32_t unit : _sRender::bk_texture) EXPECT_EQ(unit, 0u);
      std::vector<Bytes> levels;
      for (uint32_t face = 0; face < source.spec.faces(); ++face) {
        const GLenum faceTarget = source.spec.cubemap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
        for (uint32_t level = 0; level < source.spec.levels(); ++level) {
          const bool stored = !source.spec.isCompressed() ||
                              (source.spec.levelWidth(level) >= 4 && source.spec.levelHeight(level) >= 4);
          if (!stored) continue;
          levels.push_back(readLevel(bindTarget, image->glTexture, faceTarget, static_cast<GLint>(level)));
          // Agreement between the two ways of loading would not reveal a mistake common to both,
          // so uncompressed levels are also held against the file. DXT levels come back decoded
          // and cannot be compared with its bytes.
          if (!source.spec.isCompressed()) {
            EXPECT_EQ(levels.back(), slice(source.file, source.spec.levelOffset(face, level),
                                           source.spec.levelBytes(level)))
                << "face " << face << " level " << level;
          }
        }
      }
      EXPECT_EQ(levels, whole);
      image->unlink();
    }
  }
}

TEST_F(GLTextureImage, TheFirstCallTakesTheHeaderWholeAndTheImageNeverTakesMoreThanItsSize) {
  const ddswriter::Spec spec = ddswriter::bgra8(4, 4, 3);
  const Bytes file = ddswriter::bgra8File(spec, texelOf);
  // Fill after the image, which the database's reader skips.
  Bytes padded = file;
  padded.resize(file.size() + 16, 0xAA);

  _sTextureImage* image = make<_sTextureImage>();
  // The file has 128 + 64 + 16 + 4 = 212 bytes and the padded one 228. The image is told the
  // larger size, as if the fill belonged to it.
  image->separateImageSize = padded.size();
  // Too few bytes for a header give 0, meaning that more must be offered, and leave the image
  // untouched. A header that is refused gives -1 instead, so a loader can tell waiting from
  // failure.
  EXPECT_EQ(image->readSeparateImage(const_cast<unsigned char*>(padded.data()), 127), 0);
  EXPECT_EQ(image->glTexture, 0u);
  EXPECT_EQ(image->separateLoadedSize, 0u);
  EXPECT_EQ(image->readSeparateImage(const_cast<unsigned char*>(padded.data()), 128), 128);
  EXPECT_NE(image->glTexture, 0u);
  EXPECT_EQ(image->mipmapCount, 3u);
  // For uncompressed formats the unit is the size of 16 texels: 16 x 4 bytes = 64 here. For DXT
  // formats it is the size of one block.
  EXPECT_EQ(image->sizeUnit, 64u);
  // A piece that ends inside a texel: only whole texels are taken.
  EXPECT_EQ(image->readSeparateImage(const_cast<unsigned char*>(padded.data() + 128), 6), 4);
  // Everything else at once, fill included: the image stops at its last level.
  EXPECT_EQ(image->readSeparateImage(const_cast<unsigned char*>(padded.data() + 132), padded.size() - 132),
            static_cast<long>(file.size() - 132));
  EXPECT_TRUE(image->isSeparateImageLoadFinish());
  // The 16 bytes of fill are what the loader still has to skip to reach the end of the data: 228 -
  // 212. They are not counted as loaded.
  EXPECT_EQ(image->getSeprateImageNextOffset(), 16u);
  EXPECT_EQ(image->readSeparateImage(const_cast<unsigned char*>(padded.data() + file.size()), 16), 0);
  EXPECT_EQ(readLevel(GL_TEXTURE_2D, image->glTexture, GL_TEXTURE_2D, 0), slice(file, 128, 64));
  image->unlink();
}

TEST_F(GLTextureImage, HeadersThatCannotBeLoadedAreRefused) {
  const ddswriter::Spec spec = ddswriter::dxt("DXT1", 256, 256, 9);
  Bytes file = ddswriter::header(spec);
  // The nine levels take 32768 + 8192 + 2048 + 512 + 128 + 32 + 8 + 8 + 8 = 43704 bytes. The 2 x 2
  // and 1 x 1 levels still count one whole block each, although they are not uploaded.
  file.resize(128 + 43704, 0);
  auto endless = spec;
  endless.mipMapCount = 0xFFFFFFFF;
  auto noUnit = ddswriter::a8(4, 4, 1);
  // Without bits per texel the levels would have no size in bytes, so loading could never advance
  // through them.
  noUnit.rgbBitCount = 0;
  const struct {
    const char* what;
    Bytes header;
    unsigned long size;
  } cases[] = {
      {"levels needing one byte more than the image", ddswriter::header(spec), 128 + 43704 - 1},
      {"an image smaller than its header", ddswriter::header(spec), 100},
      {"2^32 - 1 levels", ddswriter::header(endless), 1u << 20},
      {"a texel size of 0", ddswriter::header(noUnit), 1u << 20},
      {"DXT4", ddswriter::header(ddswriter::dxt("DXT4", 4, 4, 1)), 1u << 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    _sTextureImage* image = make<_sTextureImage>();
    image->separateImageSize = c.size;
    Bytes bytes = c.header;
    // Every case offers a complete header and more, so the -1 comes from what the header or the
    // image size says and not from a lack of bytes. No texture is made on this path, in contrast
    // to createTextureFromMem.
    bytes.resize(1024, 0);
    EXPECT_EQ(image->readSeparateImage(bytes.data(), bytes.size()), -1);
    EXPECT_EQ(image->glTexture, 0u);
    EXPECT_EQ(image->separateLoadedSize, 0u);
    image->unlink();
  }
  // The exact size is taken: 128 + 43704 bytes, the 2 x 2 and 1 x 1 levels without an upload.
  _sTextureImage* image = make<_sTextureImage>();
  image->separateImageSize = file.size();
  EXPECT_EQ(image->readSeparateImage(file.data(), file.size()), static_cast<long>(file.size()));
  EXPECT_TRUE(image->isSeparateImageLoadFinish());
  // The levels from 256 x 256 down to 4 x 4 are uploaded, indices 0 to 6. The byte count still
  // includes the two small levels after them, and only so does the image reach its end.
  EXPECT_EQ(parameter(GL_TEXTURE_2D, image->glTexture, GL_TEXTURE_MAX_LEVEL), 6);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  image->unlink();
}

TEST_F(GLTextureImage, TheSeparateUploadBindsThroughTheRenderersRecordAndReleasesEveryUnit) {
  // The record says that unit 3 is in use and active, which is not true of GL itself. The upload
  // must clear this entry too, so the value only has to differ from 0.
  _sRender::bk_texture[3] = 12345;  // another unit that records a texture
  _sRender::bk_activeTexture = 3;
  const Bytes file = ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1), texelOf);
  _sTextureImage* image = make<_sTextureImage>();
  image->separateImageSize = file.size();
  zirn::g_glh_helper.is_volatile_texture = true;
  _sSceneDatabase::setTexturePool(kPoolParameter);
  while (glGetError() != GL_NO_ERROR) {
  }
  // Only half of the 64 bytes of texels are given, so the image is not finished when the units are
  // checked: they are released after each call, not just at the end of loading.
  EXPECT_EQ(image->readSeparateImage(const_cast<unsigned char*>(file.data()), 128 + 32), 128 + 32);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));  // the pool parameter was set
  for (uint32_t unit : _sRender::bk_texture) EXPECT_EQ(unit, 0u);
  EXPECT_EQ(_sRender::bk_activeTexture, 3);  // the last unit released
  // The fixture resets the texture pool itself but does not touch this flag of the global driver
  // record.
  zirn::g_glh_helper.is_volatile_texture = false;
  image->unlink();
}

TEST_F(GLTextureImage, ACallerThatMakesTheEmptyTextureItselfFeedsTheLevelsStepByStep) {
  struct Source {
    const char* what;
    ddswriter::Spec spec;
    Bytes file;
  };
  const ddswriter::Spec cube = ddswriter::bgra8(8, 8, 2, true);
  const ddswriter::Spec dxt = ddswriter::dxt("DXT1", 32, 32, 6);
  const Source sources[] = {
      {"BGRA8 cube 8 x 8, 2 levels", cube, ddswriter::bgra8File(cube, texelOf)},
      {"DXT1 32 x 32, 6 levels", dxt,
       ddswriter::solidDxtFile(dxt, [](uint32_t, uint32_t level) { return static_cast<uint16_t>(0xF800 >> level); })},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.what);
    const GLenum bindTarget = source.spec.cubemap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // Collects the levels that have an image, in the order face, then level. Both textures are
    // read with the same function, so the two lists can be compared element by element.
    auto levelsOf = [&](GLuint texture) {
      std::vector<Bytes> levels;
      for (uint32_t face = 0; face < source.spec.faces(); ++face) {
        const GLenum faceTarget = source.spec.cubemap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
        for (uint32_t level = 0; level < source.spec.levels(); ++level) {
          if (source.spec.isCompressed() && (source.spec.levelWidth(level) < 4 || source.spec.levelHeight(level) < 4)) {
            continue;
          }
          levels.push_back(readLevel(bindTarget, texture, faceTarget, static_cast<GLint>(level)));
        }
      }
      return levels;
    };
    _sTextureImage* reference = embedded(source.file);
    const std::vector<Bytes> whole = levelsOf(reference->glTexture);
    reference->unlink();

    _sTextureImage* image = make<_sTextureImage>();
    image->separateImageSize = source.file.size();
    unsigned char* const data = const_cast<unsigned char*>(source.file.data());
    EXPECT_EQ(image->readSeparateSubImage(data + 128, 64), 0) << "no empty texture yet";
    // Only an ASSERT will do, since the loop below cannot make progress without the empty texture.
    // The call reads the header at the start of data, and so the feeding begins at byte 128.
    ASSERT_TRUE(image->createEmptyImage(data));
    EXPECT_NE(image->glTexture, 0u);
    // Steps of at most 100 bytes, each within one face level: whatever a step leaves is
    // offered again with the next bytes.
    size_t position = 128;
    int steps = 0;
    while (!image->isSeparateImageLoadFinish() && steps < 10000) {
      unsigned long w = 0;
      unsigned long h = 0;
      unsigned long size = 0;
      // The size is that of the level now being loaded, so it must be asked for before the step,
      // which may move the image on to the next level. An 8 x 8 BGRA level has 256 bytes: with 200
      // loaded, at most 56 of the 100 offered may be taken.
      image->calcSeparateImageLODSize(&w, &h, &size);
      const unsigned long levelLeft = size - image->levelLoadedSize;
      const size_t offered = std::min<size_t>(100, source.file.size() - position);
      const long taken = image->readSeparateSubImage(data + position, static_cast<long>(offered));
      // A step that takes nothing would be repeated with the same bytes until the limit on steps,
      // so the test ends here and names the position.
      ASSERT_GT(taken, 0) << "at byte " << position;
      EXPECT_LE(static_cast<unsigned long>(taken), levelLeft) << "a step never passes its level";
      position += static_cast<size_t>(taken);
      ++steps;
    }
    EXPECT_EQ(position, source.file.size());
    EXPECT_TRUE(image->isSeparateImageLoadFinish());
    EXPECT_EQ(image->readSeparateSubImage(data, 16), 0) << "a complete image takes nothing more";
    EXPECT_EQ(levelsOf(image->glTexture), whole);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    image->unlink();
  }
}

// The separate image's level table as the image computes it, without GL: sizes in 64 bits,
// halving never below 1, block rows rounded up, small block levels stepped over.
TEST(SeparateImageLevels, SizesAndUploadsOfEachLevel) {
  // There is no fixture here, so the test starts the object system itself and the loop at its end
  // shuts it down. The checks in between are EXPECTs for that reason: a failing ASSERT would
  // return before the shutdown.
  kormelin::System::initializeSystem(0, nullptr);
  struct Level {
    // What calcSeparateImageLODSize should give for a level: the three outputs and, as uploaded,
    // its return value. A level with false still has a size, because its bytes are in the file and
    // must be stepped over.
    unsigned long width;
    unsigned long height;
    unsigned long size;
    bool uploaded;
  };
  const struct {
    const char* what;
    unsigned long width;
    unsigned long height;
    unsigned long sizeUnit;
    bool compressed;
    std::vector<Level> levels;
  } cases[] = {
      {"DXT1 256 x 256",
       256,
       256,
       8,
       true,
       {{256, 256, 32768, true},
        {128, 128, 8192, true},
        {64, 64, 2048, true},
        {32, 32, 512, true},
        {16, 16, 128, true},
        {8, 8, 32, true},
        {4, 4, 8, true},
        {2, 2, 8, false},
        {1, 1, 8, false}}},
      // A 32-bit product of 256 x 4096 x 4096 wraps to 0.
      {"four 32-bit floats, 4096 x 4096", 4096, 4096, 256, false, {{4096, 4096, 268435456, true}, {2048, 2048, 67108864, true}}},
      {"BGRA8 8 x 2", 8, 2, 64, false, {{8, 2, 64, true}, {4, 1, 16, true}, {2, 1, 8, true}, {1, 1, 4, true}}},
      {"DXT1 6 x 10, rows of ceil(w / 4) blocks", 6, 10, 8, true, {{6, 10, 48, true}, {3, 5, 16, false}, {1, 2, 8, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    _sTextureImage* image = make<_sTextureImage>();
    // These members are set by hand in place of a header, which keeps GL out of the test. An
    // uncompressed level takes width x height x sizeUnit / 16 bytes: 8 x 2 with a unit of 64 gives
    // 64. A DXT level takes its blocks times sizeUnit: 6 x 10 gives 2 x 3 x 8 = 48.
    image->width = c.width;
    image->height = c.height;
    image->sizeUnit = c.sizeUnit;
    image->compressed = c.compressed;
    image->mipmapCount = static_cast<unsigned long>(c.levels.size());
    for (size_t i = 0; i < c.levels.size(); ++i) {
      SCOPED_TRACE(i);
      image->loadLevel = static_cast<unsigned long>(i);
      unsigned long w = 0;
      unsigned long h = 0;
      unsigned long size = 0;
      EXPECT_EQ(image->calcSeparateImageLODSize(&w, &h, &size), c.levels[i].uploaded);
      EXPECT_EQ(w, c.levels[i].width);
      EXPECT_EQ(h, c.levels[i].height);
      EXPECT_EQ(size, c.levels[i].size);
    }
    // Finished by its levels, and by its byte count.
    image->separateImageSize = 1u << 30;
    // The loop above left loadLevel at the last level, which is not yet complete, and the byte
    // count is far from the total, so neither condition holds. Each of them is then met alone to
    // show that either one is enough.
    image->separateLoadedSize = 128;
    EXPECT_FALSE(image->isSeparateImageLoadFinish());
    image->loadLevel = image->mipmapCount;
    EXPECT_TRUE(image->isSeparateImageLoadFinish());
    // Finishing by levels can leave bytes over, and the offset is exactly that rest: the image
    // size less the 128 bytes loaded.
    EXPECT_EQ(image->getSeprateImageNextOffset(), (1u << 30) - 128);
    image->loadLevel = 0;
    image->separateLoadedSize = image->separateImageSize;
    EXPECT_TRUE(image->isSeparateImageLoadFinish());
    EXPECT_EQ(image->getSeprateImageNextOffset(), 0u);
    image->unlink();
  }
  // A cube map is finished once its sixth face is in.
  _sTextureImage* cube = make<_sTextureImage>();
  cube->cubemap = true;
  cube->separateImageSize = 1000;
  // Faces are numbered from 0, so 5 is the sixth face still being loaded and 6 means all are in.
  // For a cube map it is the face that decides, whatever the level says.
  cube->loadLevel = 5;
  cube->loadFace = 5;
  EXPECT_FALSE(cube->isSeparateImageLoadFinish());
  cube->loadLevel = 0;
  cube->loadFace = 6;
  EXPECT_TRUE(cube->isSeparateImageLoadFinish());
  cube->unlink();
  while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
}

TEST(TextureParameterCache, EachValueIsAChangeFirstThenOnlyWhenItDiffers) {
  kormelin::System::initializeSystem(0, nullptr);
  // One row for each cached parameter, with a lambda that hides the differences between the
  // methods, so a single loop can put all of them through the same sequence.
  struct Op {
    const char* what;
    bool (*reset)(_sTextureImage*, uint32_t);
  };
  const Op ops[] = {
      {"mag filter", [](_sTextureImage* i, uint32_t v) { return i->isResetMagFilter(v); }},
      {"min and mip filter", [](_sTextureImage* i, uint32_t v) { return i->isResetMinMipFilter(v, v + 1); }},
      {"wrap U", [](_sTextureImage* i, uint32_t v) { return i->isResetWrapU(v); }},
      {"wrap V", [](_sTextureImage* i, uint32_t v) { return i->isResetWrapV(v); }},
      {"anisotropy", [](_sTextureImage* i, uint32_t v) { return i->isResetAnisoNumber(v); }},
      {"max mip level", [](_sTextureImage* i, uint32_t v) { return i->isResetMaxMipmapLevel(v); }},
  };
  for (const Op& op : ops) {
    SCOPED_TRACE(op.what);
    // 0 is among the first values because a new cache must not take it for already set. The last
    // one is 0xFFFFFFFE, so that adding 1 reaches 0xFFFFFFFF without wrapping.
    for (const uint32_t first : {0u, 2u, 0xFFFFFFFFu - 1}) {
      _sTextureImage* image = make<_sTextureImage>();
      EXPECT_TRUE(op.reset(image, first));
      // Each call both compares and stores, so asking twice with the same value gives true and
      // then false. A caller must therefore apply the parameter whenever it gets true, for it will
      // not be told again.
      EXPECT_FALSE(op.reset(image, first));
      EXPECT_TRUE(op.reset(image, first + 1));
      EXPECT_FALSE(op.reset(image, first + 1));
      image->unlink();
    }
  }
  _sTextureImage* image = make<_sTextureImage>();
  // The pair is compared as a pair.
  EXPECT_TRUE(image->isResetMinMipFilter(1, 3));
  // Only the second half of the pair has changed since the call before, and that alone counts as a
  // change.
  EXPECT_TRUE(image->isResetMinMipFilter(1, 1));
  EXPECT_FALSE(image->isResetMinMipFilter(1, 1));
  // The bias: a first -1.0 is a change too; NaN always is.
  EXPECT_TRUE(image->isResetLODBias(-1.0f));
  EXPECT_FALSE(image->isResetLODBias(-1.0f));
  EXPECT_TRUE(image->isResetLODBias(0.5f));
  EXPECT_TRUE(image->isResetLODBias(NAN));
  EXPECT_TRUE(image->isResetLODBias(NAN));
  // 0.5 was stored before the two NaNs but they replaced it, and since NaN equals nothing the
  // comparison reports a change again.
  EXPECT_TRUE(image->isResetLODBias(0.5f));
  EXPECT_FALSE(image->isResetLODBias(0.5f));
  // terminate leaves the cache as it is.
  image->terminate(false);
  EXPECT_FALSE(image->isResetLODBias(0.5f));
  image->unlink();
  while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
}

TEST(TextureParameterCache, TheVolatileTextureRuleOnTheDriversStrings) {
  // A listed extension decides at once and prints nothing. Otherwise the number after NVIDIA in
  // the version string does: 96.62 is enough, 96.61 is not, and 100.14.19 counts as 100.14,
  // compared as a number. A missing number is taken as 0.0, and null strings give false.
  const struct {
    const char* extensions;
    const char* version;
    bool volatileTexture;
    const char* printed;
  } cases[] = {
      {"GL_ARB_multitexture GL_NVX_volatile_texture", "4.5 Mesa", true, ""},
      {"GL_ARB_multitexture", "4.5 (Compatibility Profile) Mesa 22.3.6", false, ""},
      {"", "2.1.2 NVIDIA 100.14.19", true, "NVIDIA 100.14"},
      {"", "2.0 NVIDIA 96.62", true, "NVIDIA 96.62"},
      {"", "2.0 NVIDIA 96.61", false, "NVIDIA 96.61"},
      {"", "NVIDIA driver", false, "NVIDIA 0.0"},
      {nullptr, nullptr, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version != nullptr ? c.version : "(null)");
    testing::internal::CaptureStderr();
    EXPECT_EQ(zirn::glh_helper::decideVolatileTexture(c.extensions, c.version), c.volatileTexture);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
  }
}

// ---------------------------------------------------------------------------------------------
// Textures

TEST_F(GLTexture, InitializeBindsToTheImageAndSettlesItsMembers) {
  // An A8 image of 256 x 256 with its 9 levels.
  const ddswriter::Spec a8 = ddswriter::a8(256, 256, 9);
  const Bytes nine = ddswriter::file(a8, [&](uint32_t, uint32_t level) { return Bytes(a8.levelBytes(level), 0x7F); });
  _sTextureImage* image = embedded(nine);
  // The expected values below are built on 9 levels, so the test stops if the image has another
  // count.
  ASSERT_EQ(image->getMaxMipmapLevel(), 9);
  _sTextureImage* cube = embedded(ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1, true), texelOf));

  // A level count of 0, or one above the image's, becomes the image's count, while a smaller one
  // is kept. Only the corrected anisotropy marks the parameters as changed; a corrected level
  // count does not. A cube-map image also sets flag 0x01 and replaces both wrap modes by 2.
  const struct {
    const char* what;
    _sTextureImage* image;
    unsigned char maxMipmapLevel;
    unsigned char anisoNumber;
    unsigned char wantMaxMipmapLevel;
    unsigned char wantFlags;
    unsigned char wantWrap;
    bool wantChanged;
  } cases[] = {
      {"12 levels against 9", image, 12, 1, 9, 0, 1, false},
      {"0 levels takes 9", image, 0, 1, 9, 0, 1, false},
      {"4 levels stay", image, 4, 1, 4, 0, 1, false},
      {"anisotropy 0 becomes 1", image, 0, 0, 9, 0, 1, true},
      {"a cube-map image", cube, 0, 1, 1, 0x01, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    _sTexture* texture = make<_sTexture>();
    texture->textureImage = c.image;
    texture->maxMipmapLevel = c.maxMipmapLevel;
    texture->anisoNumber = c.anisoNumber;
    texture->wrapU = 1;
    texture->wrapV = 1;
    texture->parameterChanged = false;
    EXPECT_TRUE(texture->initialize());
    EXPECT_EQ(texture->glTexture, c.image->glTexture);
    EXPECT_EQ(texture->glTarget, c.image->glTarget);
    EXPECT_EQ(texture->maxMipmapLevel, c.wantMaxMipmapLevel);
    EXPECT_EQ(texture->anisoNumber, 1);
    EXPECT_EQ(texture->textureFlags, c.wantFlags);
    EXPECT_EQ(texture->wrapU, c.wantWrap);
    EXPECT_EQ(texture->wrapV, c.wantWrap);
    EXPECT_EQ(texture->parameterChanged, c.wantChanged);
    // A second call changes nothing, even after the members changed.
    texture->anisoNumber = 0;
    texture->maxMipmapLevel = 200;
    EXPECT_TRUE(texture->initialize());
    EXPECT_EQ(texture->anisoNumber, 0);
    EXPECT_EQ(texture->maxMipmapLevel, 200);
    texture->unlink();
  }

  // An image without a GL texture yet: true, and nothing changes until it has one.
  _sTextureImage* later = make<_sTextureImage>();
  const Bytes small = ddswriter::bgra8File(ddswriter::bgra8(4, 4, 3), texelOf);
  ASSERT_TRUE(later->readFileFromMemory(const_cast<unsigned char*>(small.data()), small.size()));
  _sTexture* waiting = make<_sTexture>();
  // The result true means only that nothing is wrong, not that the texture is usable; glTexture
  // tells that. The caller can simply call initialize again later, as is done below once the image
  // has its GL texture.
  waiting->textureImage = later;
  waiting->anisoNumber = 0;
  EXPECT_TRUE(waiting->initialize());
  EXPECT_EQ(waiting->anisoNumber, 0);
  EXPECT_EQ(waiting->glTexture, 0u);
  ASSERT_TRUE(later->initialize());
  EXPECT_TRUE(waiting->initialize());
  EXPECT_EQ(waiting->glTexture, later->glTexture);
  EXPECT_EQ(waiting->anisoNumber, 1);
  EXPECT_EQ(waiting->maxMipmapLevel, 3);

  // A separate image still loading: true, nothing bound.
  _sTextureImage* loading = make<_sTextureImage>();
  loading->separateImageSize = 1000;
  _sTexture* early = make<_sTexture>();
  early->textureImage = loading;
  EXPECT_TRUE(early->initialize());
  EXPECT_EQ(early->glTexture, 0u);
  // No image at all: false.
  _sTexture* orphan = make<_sTexture>();
  EXPECT_FALSE(orphan->initialize());

  // The textures go first and the images they point to after them.
  for (kormelin::Object* o : std::initializer_list<kormelin::Object*>{waiting, early, orphan, later, loading, image, cube}) {
    o->unlink();
  }
}

TEST_F(GLTexture, TerminateReleasesOnlyAnOwnedTexture) {
  _sTextureImage* image = embedded(ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1), texelOf));
  _sTexture* onImage = make<_sTexture>();
  onImage->textureImage = image;
  ASSERT_TRUE(onImage->initialize());
  // The created flag is set by hand to show that it does not make terminate delete the GL texture.
  // Without the render-target bit the name belongs to the image, and only the flag is cleared.
  onImage->textureFlags |= _sTexture::kFLAG_CREATED;
  onImage->terminate();
  EXPECT_TRUE(glIsTexture(image->glTexture));  // the image's texture lives on
  EXPECT_EQ(onImage->textureFlags & _sTexture::kFLAG_CREATED, 0);

  // A render target with a GL texture of its own, as the renderer makes one.
  _sTexture* target = make<_sTexture>();
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  target->glTexture = name;
  target->glTarget = GL_TEXTURE_2D;
  target->textureImage = image;  // owned all the same: the render-target bit decides
  // The third argument ends up as mipFilter, and with 3 useMipmap is on. The wrap mode becomes 2,
  // as for a cube-map image. The flags are stored as given, and terminate later takes 0x20 out of
  // 0x24 and leaves 0x04.
  target->initializeRenderTexture(8, 8, 3, _sScene::kTEXTUREFORMAT_RGBA8, 0x24);
  EXPECT_EQ(target->textureFlags, 0x24);
  EXPECT_EQ(target->useMipmap, 1);
  EXPECT_EQ(target->mipFilter, 3);
  EXPECT_EQ(target->wrapU, 2);
  EXPECT_EQ(target->textureType, 0);
  EXPECT_EQ(target->width, 8);
  target->terminate();
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_EQ(target->glTexture, 0u);
  EXPECT_EQ(target->textureFlags, 0x04);

  // Faces are chosen only on an owned cube map.
  _sTexture* cube = make<_sTexture>();
  // 0x25 differs from the 0x24 used for the other targets by 0x01, the flag a texture also gets
  // from a cube-map image. Without that bit, as with colour below, setFaceNumber is ignored and
  // the face stays POSITIVE_X.
  cube->initializeRenderTexture(8, 8, 1, _sScene::kTEXTUREFORMAT_RGBA8, 0x25);
  cube->setFaceNumber(_sScene::kCUBEMAP_FACENO_NEGATIVE_Y);
  EXPECT_EQ(cube->getFaceNumber(), _sScene::kCUBEMAP_FACENO_NEGATIVE_Y);
  _sTexture* colour = make<_sTexture>();
  colour->initializeRenderTexture(8, 8, 1, _sScene::kTEXTUREFORMAT_RGBA8, 0x24);
  colour->setFaceNumber(_sScene::kCUBEMAP_FACENO_NEGATIVE_Y);
  EXPECT_EQ(colour->getFaceNumber(), _sScene::kCUBEMAP_FACENO_POSITIVE_X);
  colour->setMipmapLevelForRendering(2);
  EXPECT_EQ(colour->renderMipmapLevel, 2);

  // The image comes last because onImage and target still point to it.
  for (kormelin::Object* o : std::initializer_list<kormelin::Object*>{onImage, target, cube, colour, image}) o->unlink();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLTexture, UnlockImageUploadsTheLockBufferAndSwapsRgb565InPlace) {
  _sTexture* texture = make<_sTexture>();
  GLuint name = 0;
  glGenTextures(1, &name);
  texture->glTexture = name;
  texture->glTarget = GL_TEXTURE_2D;
  texture->width = 3;
  texture->height = 1;
  texture->format = _sScene::kTEXTUREFORMAT_RGB565;
  // In the usual packing, with red in the top five bits, these are red, blue and green. Exchanging
  // the two 5-bit fields turns 0xF800 into 0x001F and back, while 0x07E0, green alone, stays as it
  // is.
  uint16_t pixels[3] = {0xF800, 0x001F, 0x07E0};
  texture->setLockBuffer(pixels);
  EXPECT_EQ(texture->lockImage(nullptr, 0), pixels);

  const auto read565 = [&] {
    // This packed type keeps red in the low five bits, the order the buffer has after the swap, so
    // the raw words read back equal the swapped buffer with no conversion between.
    const Bytes raw = readLevel(GL_TEXTURE_2D, name, GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5_REV, 2);
    std::vector<uint16_t> out(raw.size() / 2);
    std::memcpy(out.data(), raw.data(), raw.size());
    return out;
  };
  texture->unlockImage(0);
  // The swap is done in the caller's own buffer. Whoever keeps that buffer must write it anew
  // before the next unlock, for a second one swaps the same words back and uploads those.
  EXPECT_EQ(std::vector<uint16_t>(pixels, pixels + 3), (std::vector<uint16_t>{0x001F, 0xF800, 0x07E0}));
  EXPECT_EQ(read565(), (std::vector<uint16_t>{0x001F, 0xF800, 0x07E0}));
  // Red, blue and green texels, as the buffer was first written in the conventional packing.
  EXPECT_EQ(readLevel(GL_TEXTURE_2D, name, GL_TEXTURE_2D, 0, GL_RGBA),
            (Bytes{255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255}));
  texture->unlockImage(0);  // swapped back: the first values exactly
  EXPECT_EQ(std::vector<uint16_t>(pixels, pixels + 3), (std::vector<uint16_t>{0xF800, 0x001F, 0x07E0}));
  EXPECT_EQ(read565(), (std::vector<uint16_t>{0xF800, 0x001F, 0x07E0}));

  // RGBA8 texels go as BGRA words.
  uint32_t words[2] = {0x80112233, 0xFF445566};
  // The size must fit the new buffer, since the upload reads width x height texels from it: 2 x 1
  // words of 4 bytes. The height of 1 stays from before.
  texture->width = 2;
  texture->format = _sScene::kTEXTUREFORMAT_RGBA8;
  texture->setLockBuffer(words);
  texture->unlockImage(0);
  EXPECT_EQ(readLevel(GL_TEXTURE_2D, name, GL_TEXTURE_2D, 0), (Bytes{0x33, 0x22, 0x11, 0x80, 0x66, 0x55, 0x44, 0xFF}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // words lives on the test's stack, so the texture is made to drop the pointer before it is
  // terminated.
  texture->setLockBuffer(nullptr);
  // The test made the GL texture itself, and terminate deletes it only for a render target, so the
  // bit is set here to hand the name over.
  texture->textureFlags = _sTexture::kFLAG_RENDER_TARGET;
  texture->terminate();
  EXPECT_FALSE(glIsTexture(name));
  texture->unlink();
}

// ---------------------------------------------------------------------------------------------
// The renderer's tables (no GL call)

TEST(RenderTables, FormatsAndPrimitiveTypesConvertToGLAndStrayValuesToNothingGLTakes) {
  // The pairs follow the table and not the names: DXT2 gives the DXT1 format without alpha, and
  // DXT4 gives DXT3. 27 is the last value with an entry; from 28 on, and for -1, the result is 0.
  const struct {
    _sScene::TEXTURE_FORMAT format;
    uint32_t internal;
  } formats[] = {
      {_sScene::kTEXTUREFORMAT_RGB565, GL_RGB5},
      {_sScene::kTEXTUREFORMAT_RGBA8, GL_RGBA8},
      {_sScene::kTEXTUREFORMAT_I8, GL_INTENSITY8},
      {_sScene::kTEXTUREFORMAT_DXT2, GL_COMPRESSED_RGB_S3TC_DXT1_EXT},
      {_sScene::kTEXTUREFORMAT_DXT4, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT},
      {_sScene::kTEXTUREFORMAT_DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT},
      {_sScene::kTEXTUREFORMAT_CMPR, GL_COMPRESSED_RGB_S3TC_DXT1_EXT},
      {_sScene::kTEXTUREFORMAT_D24S8, GL_DEPTH24_STENCIL8_EXT},
      {_sScene::kTEXTUREFORMAT_G16R16, GL_FLOAT_R32_NV},
      {static_cast<_sScene::TEXTURE_FORMAT>(27), GL_RGB8},
      {static_cast<_sScene::TEXTURE_FORMAT>(28), 0},
      {static_cast<_sScene::TEXTURE_FORMAT>(255), 0},
      {static_cast<_sScene::TEXTURE_FORMAT>(-1), 0},
  };
  for (const auto& f : formats) EXPECT_EQ(_sRender::convertFormat(f.format), f.internal) << f.format;
  // The position in this list is the renderer's code, from 0 for points to 8 for quad strips. The
  // codes are not GL's own numbers, so the order here must not be changed to match GL's.
  const uint32_t primitives[] = {GL_POINTS,         GL_LINES,        GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP,
                                 GL_TRIANGLE_FAN, GL_QUADS,        GL_LINE_LOOP,  GL_QUAD_STRIP};
  for (unsigned long code = 0; code < 9; ++code) EXPECT_EQ(_sRender::getNativePrimitiveType(code), primitives[code]);
  // An unknown code cannot be answered with 0, as convertFormat does, because 0 is GL_POINTS;
  // 0xFFFFFFFF is no primitive type in GL.
  EXPECT_EQ(_sRender::getNativePrimitiveType(9), 0xFFFFFFFFu);
  EXPECT_EQ(_sRender::getNativePrimitiveType(0xFFFFFFFF), 0xFFFFFFFFu);
  // The record has one entry for each of 16 units. Loops that clear or check it run over the whole
  // array.
  EXPECT_EQ(sizeof _sRender::bk_texture / sizeof _sRender::bk_texture[0], 16u);
}
