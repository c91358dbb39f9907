// Bitmap fonts on a real GL context (the tests' Xvfb, Mesa): the font pair loaded from memory
// and from a file, its pages GL textures of white texels with the coverage as alpha, the page
// bytes freed once uploaded, the pair released and replaced; and a glyph with its shadow
// drawn through the font manager, a scene manager and the frame, read back as pixels.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/font/zirn_font.h"
#include "engine/font/zirn_font_glyph.h"
#include "engine/font/zirn_font_manager.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/ShaderTree.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/tests/FontSupport.h"
#include "engine/tests/TestDisplay.h"
#include "engine/window/WinProc.h"

namespace {

using namespace font_test;

class BitmapTextGL : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    scenedb_test::SceneDatabaseFramework::SetUp();
    _sSystem::ulWindowSizeX = 64;
    _sSystem::ulWindowSizeY = 64;
    std::strcpy(_sSystem::strTitleName, "bitmap font test");
    _sScene::initializeGraph(nullptr);
    ASSERT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u) << "no GL context";
    for (uint32_t& unit : _sRender::bk_texture) unit = 0;
    _sRender::bk_activeTexture = -1;
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override {
    font_.destroy();
    const bool up = (_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0;
    scenedb_test::SceneDatabaseFramework::TearDown();
    if (up) _sScene::terminateGraph();
    sWinProc_DestroyWindow();
  }
  _sFontDatabase font_;
};

}  // namespace

TEST_F(BitmapTextGL, PagesBecomeTexturesOfWhiteTexelsWithCoverageAlpha) {
  FontSpec spec = fixture();
  spec.pageName = "ascii_regular";
  spec.glyphs[0].ink = 0x90;
  const Bytes image = imageOf(spec, true);
  ASSERT_TRUE(font_.createFromMemory(image.data(), static_cast<uint32_t>(image.size()), 511));
  EXPECT_TRUE(font_.bCreated);
  ASSERT_NE(font_.pSceneDatabase, nullptr);
  EXPECT_EQ(_sSerial::_sSceneDatabase::get(511), font_.pSceneDatabase);
  EXPECT_STREQ(_sSerial::_sSceneDatabase::get(511)->getName(), "ascii_regular");
  ASSERT_EQ(font_.pSceneDatabase->texture.getSize(), 1);
  const _sSerial::_sTexture* t = font_.pSceneDatabase->getTexture(0);
  ASSERT_NE(t->getGLTexture(), 0u);
  // Uploaded: the image bytes are gone.
  EXPECT_EQ(t->textureImage->getTexFile(), nullptr);

  _sFontGlyph g;
  g.pFontDatabase = &font_;
  ASSERT_TRUE(g.setCharByUNICODE('A'));
  EXPECT_EQ(g.pTexture, t);
  // Read back as luminance and alpha (a read as RGBA would put the luminance in red alone;
  // sampling gives it to all three).
  std::vector<uint8_t> la(64 * 64 * 2);
  glBindTexture(GL_TEXTURE_2D, t->getGLTexture());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, la.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const auto texel = [&](uint32_t x, uint32_t y) { return la.data() + (y * 64 + x) * 2; };
  const uint8_t* ink = texel(g.pGlyph->box_x1 + 1, g.pGlyph->box_y1 + 1);
  EXPECT_EQ(ink[0], 255);
  EXPECT_EQ(ink[1], 0x90);
  const uint8_t* margin = texel(g.pGlyph->box_x1 - 1, g.pGlyph->box_y1 - 1);
  EXPECT_EQ(margin[0], 255);
  EXPECT_EQ(margin[1], 0);
}

TEST_F(BitmapTextGL, CreateAgainReleasesThePairAndDestroyTwiceIsHarmless) {
  const Bytes image = imageOf(fixture());
  ASSERT_TRUE(font_.createFromMemory(image.data(), static_cast<uint32_t>(image.size()), 300));
  EXPECT_EQ(_sSerial::_sSceneDatabase::get(300), font_.pSceneDatabase);
  // Again into another slot: the first pair is released, its slot freed.
  const std::string path = _dir.file("font.dfz");
  ASSERT_TRUE(writerOf(fixture()).write(path.c_str()));
  ASSERT_TRUE(font_.createFromFile(path.c_str(), 301));
  EXPECT_EQ(_sSerial::_sSceneDatabase::get(300), nullptr);
  EXPECT_EQ(_sSerial::_sSceneDatabase::get(301), font_.pSceneDatabase);
  // A failing create leaves nothing held, the old pair released too.
  EXPECT_FALSE(font_.createFromFile(_dir.file("missing.dfo").c_str(), 302));
  EXPECT_EQ(_sSerial::_sSceneDatabase::get(301), nullptr);
  EXPECT_EQ(font_.pDatabase, nullptr);
  EXPECT_FALSE(font_.bCreated);
  // A scene-database ID past the table: the page database cannot be made.
  EXPECT_FALSE(font_.createFromMemory(image.data(), static_cast<uint32_t>(image.size()), 512));
  EXPECT_EQ(font_.pDatabase, nullptr);
  ASSERT_TRUE(font_.createFromMemory(image.data(), static_cast<uint32_t>(image.size()), 0));
  font_.destroy();
  EXPECT_EQ(font_.pSceneDatabase, nullptr);
  font_.destroy();
  EXPECT_EQ(font_.pDatabase, nullptr);
}

// One glyph of solid ink and its shadow on a scene manager of the window: the glyph's colour
// inside its quad, black where only the shadow lies (2 right, 2 down), the clear colour
// elsewhere.
TEST_F(BitmapTextGL, GlyphAndShadowReadBack) {
  ASSERT_FALSE(shader_test::useTestShaderTree().empty());
  _sScene::initializeShader();
  ASSERT_NE(_sScene::pShaderManager, nullptr);
  _sPrimitive::initializeWorkBuffer(1 << 16, 64);

  FontSpec spec;
  spec.pageWidth = 32;
  spec.pageHeight = 32;
  spec.ascent = 12;
  spec.height = 16;
  spec.glyphs = {{'A', 14, 1, 11, 10, 10}};  // a 10 x 10 block of full coverage
  const Bytes image = imageOf(spec);
  ASSERT_TRUE(font_.createFromMemory(image.data(), static_cast<uint32_t>(image.size()), 0));

  _sSceneManager scene;
  scene.initialize(3);
  scene.setBackgroundColor(_sSerial::_sColor8::fromARGB(0xFF, 0x20, 0x40, 0x60));
  _sFontManager fonts;
  fonts.initialize(1, 16);
  fonts.setDatabase(0, &font_, &scene);
  _sFont text;
  text.pManager = &fonts;
  text.bShadow = true;
  // Colour words 0xAARRGGBB: opaque red.
  for (uint32_t& c : text.uCornerColor) c = 0xFFFF0000u;

  scene.beginPacketList();
  // The quad: x from 20 + (1 - 1) = 20, y from 20 + (12 - (1 + 11)) = 20, 12 x 12 with the
  // image's inner 10 x 10 from (21, 21).
  text.put(20.0f, 20.0f, static_cast<unsigned short>('A'));
  fonts.draw();
  _sScene::execute();

  const auto pixel = [](int x, int yFromTop) {
    unsigned char p[4] = {};
    glReadPixels(x, 63 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  };
  EXPECT_EQ(pixel(26, 26), 0xFF0000u) << "red ink inside the quad";
  EXPECT_EQ(pixel(22, 22), 0xFF0000u);
  EXPECT_EQ(pixel(32, 32), 0x000000u) << "the shadow alone, 2 right and 2 down";
  EXPECT_EQ(pixel(32, 25), 0x000000u);
  EXPECT_EQ(pixel(5, 5), 0x204060u) << "the clear colour elsewhere";
  EXPECT_EQ(pixel(50, 50), 0x204060u);
  EXPECT_EQ(pixel(26, 40), 0x204060u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  fonts.terminate();
  scene.terminate();
  _sPrimitive::terminateWorkBuffer();
  _sScene::terminateShader();
}
