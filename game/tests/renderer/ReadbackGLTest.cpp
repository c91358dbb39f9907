// Texture images read back from GL on the tests' Mesa: the photo captor's read and the stencil
// dump take what GL writes, which is GL's own size of the level laid out by the pack state,
// into buffers of that size, and hand on the part that the caller's size holds. The driver's
// writes are not the program's own code: a buffer sized otherwise would be overrun unseen.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/TestDisplay.h"
#include "game/effect/SSCaptor.h"
#include "game/renderer/RendererUtility.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kGuard = 256;
constexpr uint8_t kGuardByte = 0xCD;

// The texel (x, y) of the test images: every one different within 256 x 256.
std::array<uint8_t, 4> texel(int x, int y) {
  return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 0x5A};
}

// The pack state another reader might leave behind: rows of 100 texels, skips, alignment 8.
struct PackState {
  GLint alignment, rowLength, skipPixels, skipRows;
};
constexpr PackState kTight{4, 0, 0, 0};
constexpr PackState kForeign{8, 100, 5, 3};

void setPack(const PackState& p) {
  glPixelStorei(GL_PACK_ALIGNMENT, p.alignment);
  glPixelStorei(GL_PACK_ROW_LENGTH, p.rowLength);
  glPixelStorei(GL_PACK_SKIP_PIXELS, p.skipPixels);
  glPixelStorei(GL_PACK_SKIP_ROWS, p.skipRows);
}

PackState currentPack() {
  PackState p{};
  glGetIntegerv(GL_PACK_ALIGNMENT, &p.alignment);
  glGetIntegerv(GL_PACK_ROW_LENGTH, &p.rowLength);
  glGetIntegerv(GL_PACK_SKIP_PIXELS, &p.skipPixels);
  glGetIntegerv(GL_PACK_SKIP_ROWS, &p.skipRows);
  return p;
}

class ReadbackOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    kormelin::System::initializeSystem(0, nullptr);
    started_ = true;
    ASSERT_TRUE(graphics_.prepare(64, 64, "readback"));
    ASSERT_TRUE(graphics_.up());
    ASSERT_TRUE(dir_.made());
  }
  void TearDown() override {
    if (!started_) return;
    for (GLuint name : names_) glDeleteTextures(1, &name);
    setPack(kTight);
    graphics_.down();
    kormelin::System::terminateSystem();
  }
  // A width x height RGBA8 texture of the test image, unbound again.
  GLuint imageTexture(int width, int height) {
    Bytes texels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::array<uint8_t, 4> t = texel(x, y);
        texels.insert(texels.end(), t.begin(), t.end());
      }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    names_.push_back(name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
  }

  mesa_test::SceneGraphics graphics_;
  vantortest::TempDir dir_{"readback-"};
  std::vector<GLuint> names_;
  bool started_ = false;
};

struct ReadCase {
  const char* name;
  int glWidth, glHeight;      // the level as GL holds it
  int wantWidth, wantHeight;  // the caller's size of it
  PackState pack;             // left by an earlier reader
};

const ReadCase kReadCases[] = {
    {"the same size, another reader's pack state", 40, 30, 40, 30, kForeign},
    {"GL's level larger than the caller's size", 96, 64, 24, 16, kTight},
    {"GL's level larger, another reader's pack state", 64, 48, 40, 30, kForeign},
    {"GL's level smaller than the caller's size", 16, 8, 32, 24, kTight},
};

TEST_F(ReadbackOnMesa, ThePhotoReadTakesTheCallersPartOfGlsLevelAndNoByteBeyondIt) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    const GLuint name = imageTexture(c.glWidth, c.glHeight);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const GLuint before = imageTexture(2, 2);
    glBindTexture(GL_TEXTURE_2D, before);
    setPack(c.pack);

    const size_t bytes = static_cast<size_t>(c.wantWidth) * c.wantHeight * 4;
    Bytes destination(bytes + kGuard, kGuardByte);
    cSSCaptor::readImage(destination.data(), c.wantWidth, c.wantHeight, GL_TEXTURE_2D, name);

    uint32_t wrong = 0;
    for (int y = 0; y < c.wantHeight; ++y) {
      for (int x = 0; x < c.wantWidth; ++x) {
        const bool inside = x < c.glWidth && y < c.glHeight;
        const std::array<uint8_t, 4> want = inside ? texel(x, y) : std::array<uint8_t, 4>{0, 0, 0, 0};
        const uint8_t* got = &destination[(static_cast<size_t>(y) * c.wantWidth + x) * 4];
        if (!std::equal(want.begin(), want.end(), got)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0u) << "texels of " << c.wantWidth * c.wantHeight;
    EXPECT_EQ(std::count(destination.begin() + static_cast<std::ptrdiff_t>(bytes), destination.end(), kGuardByte),
              static_cast<std::ptrdiff_t>(kGuard))
        << "written past the destination";
    const PackState after = currentPack();
    EXPECT_EQ(after.alignment, c.pack.alignment);
    EXPECT_EQ(after.rowLength, c.pack.rowLength);
    EXPECT_EQ(after.skipPixels, c.pack.skipPixels);
    EXPECT_EQ(after.skipRows, c.pack.skipRows);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), before) << "the binding is put back";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// The stencil dump of a depth-stencil texture whose record names a smaller size than GL's
// level: the picture has the record's size and the level's texels there.
TEST_F(ReadbackOnMesa, TheStencilDumpOfALevelLargerThanItsRecordHoldsTheRecordsPart) {
  if (!zirn::g_glh_helper.is_packed_depth_stencil) GTEST_SKIP() << "no packed depth and stencil";
  constexpr int glW = 48, glH = 40, w = 5, h = 3;
  auto* t = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
  _sScene::createRenderTexture(t, glW, glH, static_cast<unsigned char>(_sScene::kTEXTUREFORMAT_D24S8));
  // Stencil 1 where x + y is odd, rows of GL's level bottom first.
  std::vector<uint32_t> texels;
  for (int y = 0; y < glH; ++y) {
    for (int x = 0; x < glW; ++x) texels.push_back(0xABCDEFu << 8 | static_cast<uint32_t>((x + y) & 1));
  }
  _sRender::bindTexture(0, GL_TEXTURE_2D, t->getGLTexture());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, glW, glH, GL_DEPTH_STENCIL_EXT, GL_UNSIGNED_INT_24_8_EXT, texels.data());
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  t->width = w;
  t->height = h;
  setPack(kForeign);

  const std::string path = dir_.file("stencil.bmp");
  ASSERT_TRUE(cRendererUtility::writeStencilToFile(t, path.c_str()));
  std::ifstream in(path, std::ios::binary);
  const Bytes got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 54 header bytes, then three rows of 15 bytes padded to 16.
  ASSERT_EQ(got.size(), 54u + 3u * 16u);
  Bytes want;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) want.insert(want.end(), 3, ((x + y) & 1) != 0 ? 0xFF : 0x00);
    want.push_back(0);
  }
  EXPECT_EQ(Bytes(got.begin() + 54, got.end()), want);
  const PackState after = currentPack();
  EXPECT_EQ(after.rowLength, kForeign.rowLength);
  EXPECT_EQ(after.skipRows, kForeign.skipRows);
  _sScene::destroyRenderTexture(t);
  t->unlink();
}

}  // namespace
