// The renderer utilities that call GL, on the tests' Mesa: a vertex buffer written at an
// offset, the stencil of a depth-stencil texture dumped as a BMP, the compressor test writing
// "test.dds" (decoded by libsquish), and lit vertex lists drawn immediately, their normals and
// colours reaching both the fixed-function inputs and the generic attributes the programs read.
#include <gtest/gtest.h>
#include <squish.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/TestDisplay.h"
#include "game/renderer/RendererUtility.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kSide = 64;

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t word32(const Bytes& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(b[at + 3]) << 24;
}

class RendererUtilityOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    kormelin::System::initializeSystem(0, nullptr);
    started_ = true;
    ASSERT_TRUE(graphics_.prepare(kSide, kSide, "renderer utility"));
    ASSERT_TRUE(graphics_.up());
    ASSERT_TRUE(dir_.made());
  }
  void TearDown() override {
    if (!started_) return;
    for (_sSerial::_sTexture* t : textures_) {
      _sScene::destroyRenderTexture(t);
      t->unlink();
    }
    if (!cwd_.empty()) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
    }
    graphics_.down();
    kormelin::System::terminateSystem();
  }
  _sSerial::_sTexture* texture(int width, int height, _sScene::TEXTURE_FORMAT format) {
    auto* t = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
    _sScene::createRenderTexture(t, static_cast<unsigned short>(width), static_cast<unsigned short>(height),
                                 static_cast<unsigned char>(format));
    textures_.push_back(t);
    return t;
  }
  // Works in the scratch directory from here on (the compressor writes into the working one).
  void enterScratch() {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }

  mesa_test::SceneGraphics graphics_;
  vantortest::TempDir dir_{"renderer-utility-"};
  std::vector<_sSerial::_sTexture*> textures_;
  std::string cwd_;
  bool started_ = false;
};

TEST_F(RendererUtilityOnMesa, VertexBufferWrittenAtAnOffset) {
  const zirn::glh_helper& h = zirn::g_glh_helper;
  if (!h.is_vertex_buffer_object) GTEST_SKIP() << "no vertex buffer objects";
  GLuint vbo = 0;
  h.glGenBuffers(1, &vbo);
  h.glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const Bytes zeros(32, 0);
  h.glBufferData(GL_ARRAY_BUFFER, 32, zeros.data(), GL_DYNAMIC_DRAW);
  auto* geometry = static_cast<_sSerial::_sGeometry*>(_sSerial::_sGeometry::getClassObject()->_create());
  geometry->vertexBufferObjectID = vbo;
  const uint8_t data[5] = {1, 2, 3, 4, 5};
  cRendererUtility::writeToVBO(geometry, data, 10, 5);
  GLint bound = -1;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
  EXPECT_EQ(bound, 0) << "the buffer is unbound again";
  Bytes back(32, 0xEE);
  h.glBindBuffer(GL_ARRAY_BUFFER, vbo);
  h.glGetBufferSubData(GL_ARRAY_BUFFER, 0, 32, back.data());
  Bytes want(32, 0);
  std::memcpy(&want[10], data, 5);
  EXPECT_EQ(back, want);
  h.glBindBuffer(GL_ARRAY_BUFFER, 0);
  geometry->vertexBufferObjectID = 0;
  geometry->unlink();
  h.glDeleteBuffers(1, &vbo);
}

TEST_F(RendererUtilityOnMesa, TheStencilOfADepthStencilTextureAsABmp) {
  if (!zirn::g_glh_helper.is_packed_depth_stencil) GTEST_SKIP() << "no packed depth and stencil";
  // 5 x 3 (rows of 15 bytes, padded to 16 in the file). The depth bits are set everywhere, so
  // only the stencil byte can make a pixel white; rows are listed as GL stores them, bottom
  // first, and differ so that a flipped dump shows.
  constexpr int w = 5, h = 3;
  const uint8_t stencil[h][w] = {{1, 0, 0, 0, 0}, {0, 0x80, 0, 0, 0xFF}, {0, 0, 0, 0, 0}};
  std::vector<uint32_t> texels;
  for (const auto& row : stencil) {
    for (uint8_t s : row) texels.push_back(0xABCDEFu << 8 | s);
  }
  _sSerial::_sTexture* t = texture(w, h, _sScene::kTEXTUREFORMAT_D24S8);
  _sRender::bindTexture(0, GL_TEXTURE_2D, t->getGLTexture());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_DEPTH_STENCIL_EXT, GL_UNSIGNED_INT_24_8_EXT, texels.data());
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  const std::string path = dir_.file("stencil.bmp");
  ASSERT_TRUE(cRendererUtility::writeStencilToFile(t, path.c_str()));
  // 54 header bytes, then three rows of 16 bytes: 102 in all.
  Bytes want = {'B', 'M', 102, 0, 0, 0, 0,  0, 0, 0, 54, 0, 0, 0,  // file size, reserved, pixel offset
                40,  0,   0,   0, 5, 0, 0,  0, 3, 0, 0,  0, 1, 0,  // header size, width, height, planes
                24,  0,   0,   0, 0, 0, 48, 0, 0, 0};              // bits, no compression, image size
  want.resize(54, 0);                                              // four words 0
  for (const auto& row : stencil) {
    for (uint8_t s : row) want.insert(want.end(), 3, s != 0 ? 0xFF : 0x00);
    want.push_back(0);
  }
  const Bytes got = readFile(path);
  EXPECT_EQ(Bytes(got.begin(), got.begin() + std::min<size_t>(54, got.size())), Bytes(want.begin(), want.begin() + 54));
  EXPECT_EQ(Bytes(got.begin() + std::min<size_t>(54, got.size()), got.end()), Bytes(want.begin() + 54, want.end()))
      << "the pixels";
  EXPECT_FALSE(cRendererUtility::writeStencilToFile(nullptr, path.c_str()));
}

// An 8 x 8 picture, rows counted from the top: in every 4 x 4 block the top row has the
// block's colour and the rest is black, with alpha 255 on top and 64 below. A block in the
// wrong place or upside down is far off; the compressor's own error stays under 20.
uint8_t picture(int x, int y, int channel) {
  static const uint8_t kColours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  const bool top = y % 4 == 0;
  if (channel == 3) return top ? 255 : 64;
  return top ? kColours[(y / 4) * 2 + x / 4][channel] : 0;
}

TEST_F(RendererUtilityOnMesa, TheCompressorTestWritesTestDds) {
  enterScratch();
  constexpr int w = 8, h = 8;
  // GL takes rows bottom first: memory row m is picture row h - 1 - m.
  Bytes texels;
  for (int m = 0; m < h; ++m) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) texels.push_back(picture(x, h - 1 - m, c));
    }
  }
  _sSerial::_sTexture* t = texture(w, h, _sScene::kTEXTUREFORMAT_RGBA8);
  _sRender::bindTexture(0, GL_TEXTURE_2D, t->getGLTexture());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  EXPECT_EQ(cRendererUtility::compressTexture(t), 0);
  const Bytes file = readFile("test.dds");
  ASSERT_EQ(file.size(), 128u + w * h);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "DDS ");
  struct Field {
    size_t at;  // in the file: the header starts at 4
    uint32_t value;
  };
  const Field fields[] = {{4, 124},      {8, 0x1006}, {12, h}, {16, w},
                          {20, w * h},   {76, 32},    {80, 4}, {84, 0x35545844u /* "DXT5" */},
                          {108, 0x1000}, {88, 0},     {112, 0}};
  for (const Field& f : fields) EXPECT_EQ(word32(file, f.at), f.value) << "at " << f.at;
  Bytes decoded(static_cast<size_t>(w) * h * 4);
  squish::DecompressImage(decoded.data(), w, h, file.data() + 128, squish::kDxt5);
  int worst = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) {
        const int d = std::abs(int(decoded[(y * w + x) * 4 + c]) - int(picture(x, y, c)));
        if (d > worst) worst = d;
      }
    }
  }
  EXPECT_LT(worst, 20) << "the file's blocks run from the top of the picture, each upright";
}

TEST_F(RendererUtilityOnMesa, TheCompressorTestLeavesOtherTexturesAlone) {
  enterScratch();
  struct Case {
    const char* name;
    int width, height;
    _sScene::TEXTURE_FORMAT format;
  };
  const Case cases[] = {
      {"not RGBA8", 8, 8, _sScene::kTEXTUREFORMAT_RGB565},
      {"a width not a multiple of 4", 6, 8, _sScene::kTEXTUREFORMAT_RGBA8},
      {"a height not a multiple of 4", 8, 10, _sScene::kTEXTUREFORMAT_RGBA8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cRendererUtility::compressTexture(texture(c.width, c.height, c.format)), 0) << c.name;
    EXPECT_TRUE(readFile("test.dds").empty()) << c.name;
  }
  EXPECT_EQ(cRendererUtility::compressTexture(nullptr), 0);
  EXPECT_TRUE(readFile("test.dds").empty());
}

// A quad over the whole frame in format 3 (position, normal) or 11 (and a colour word).
Bytes quad(bool colour, const float normal[3], uint32_t colourWord) {
  const float corners[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  Bytes out;
  for (const auto& p : corners) {
    float v[6] = {p[0], p[1], p[2], normal[0], normal[1], normal[2]};
    const auto* b = reinterpret_cast<const uint8_t*>(v);
    out.insert(out.end(), b, b + sizeof v);
    if (colour) {
      const auto* c = reinterpret_cast<const uint8_t*>(&colourWord);
      out.insert(out.end(), c, c + 4);
    }
  }
  return out;
}

TEST_F(RendererUtilityOnMesa, LitVerticesReachBothTheFixedAndTheGenericInputs) {
  glViewport(0, 0, kSide, kSide);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The programs read the normal from generic attribute 2 and the colour from 3.
  const GLuint fromColour = zirn::loadArbProgram(
      GL_VERTEX_PROGRAM_ARB,
      "!!ARBvp1.0\nMOV result.position, vertex.attrib[0];\nMOV result.color, vertex.attrib[3];\nEND\n");
  const GLuint fromNormal = zirn::loadArbProgram(
      GL_VERTEX_PROGRAM_ARB,
      "!!ARBvp1.0\nMOV result.position, vertex.attrib[0];\nMOV result.color, vertex.attrib[2];\nEND\n");
  ASSERT_NE(fromColour, 0u);
  ASSERT_NE(fromNormal, 0u);
  const zirn::glh_helper& gl = zirn::g_glh_helper;
  const float normal[3] = {0.25f, 0.5f, 1.0f};
  // A colour word 0xAARRGGBB: 0x80FF4020 is red 0xFF, green 0x40, blue 0x20; 0xFFFF0000 pure red.
  struct Case {
    const char* name;
    uint32_t format;
    GLuint program;  // 0: fixed function
    uint32_t colourWord;
    mesa_test::Rgba expected;
  };
  const Case cases[] = {
      {"format 11, fixed function: glColor", 11, 0, 0x80FF4020u, {0xFF, 0x40, 0x20, 0x80}},
      {"format 11, fixed function: pure red", 11, 0, 0xFFFF0000u, {0xFF, 0, 0, 0xFF}},
      {"format 11, a program reading attribute 3", 11, fromColour, 0x80FF4020u, {0xFF, 0x40, 0x20, 0x80}},
      {"format 11, a program: pure red", 11, fromColour, 0xFFFF0000u, {0xFF, 0, 0, 0xFF}},
      {"format 3, a program reading attribute 2", 3, fromNormal, 0, {64, 128, 255, 255}},
  };
  for (const Case& c : cases) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (c.program != 0) {
      glEnable(GL_VERTEX_PROGRAM_ARB);
      gl.glBindProgram(GL_VERTEX_PROGRAM_ARB, c.program);
    } else {
      glDisable(GL_VERTEX_PROGRAM_ARB);
    }
    // A model-view that would squash the quad to nothing, and normalising on: both are reset.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(0, 0, 0);
    glEnable(GL_NORMALIZE);
    glColor4ub(1, 2, 3, 4);
    const Bytes vertices = quad(c.format == 11, normal, c.colourWord);
    cRendererUtility::drawVerticesUP(_sScene::kPRIMITIVETYPE_QUADS, 4, vertices.data(), c.format);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
    const mesa_test::Rgba got = mesa_test::readPixel(kSide / 2, kSide / 2);
    EXPECT_NEAR(got.r, c.expected.r, 1) << c.name;
    EXPECT_NEAR(got.g, c.expected.g, 1) << c.name;
    EXPECT_NEAR(got.b, c.expected.b, 1) << c.name;
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE)) << c.name;
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[0], 1.0f) << c.name;
    EXPECT_EQ(modelView[15], 1.0f) << c.name;
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_NORMAL, current);
    EXPECT_EQ(std::vector<GLfloat>(current, current + 3), std::vector<GLfloat>(normal, normal + 3))
        << c.name << ": glNormal as well";
  }
  glDisable(GL_VERTEX_PROGRAM_ARB);
  gl.glDeletePrograms(1, &fromColour);
  gl.glDeletePrograms(1, &fromNormal);

  // Any other format is the engine's: position-only vertices in the current colour.
  glClear(GL_COLOR_BUFFER_BIT);
  glColor4ub(0x10, 0x90, 0x30, 0xFF);
  const float positions[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  cRendererUtility::drawVerticesUP(_sScene::kPRIMITIVETYPE_QUADS, 4, positions, 0x01);
  const mesa_test::Rgba plain = mesa_test::readPixel(kSide / 2, kSide / 2);
  EXPECT_NEAR(plain.g, 0x90, 1);
  EXPECT_NEAR(plain.r, 0x10, 1);
}

}  // namespace
