// The debug-text overlay's drawer: its built-in ASCII font (without a display), and on the
// tests' Xvfb the font it loads into scene database 511 and the lines it draws over the whole
// frame, read back before the swap.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/font/zirn_fix_draw.h"
#include "engine/font/zirn_font_pages.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/tests/FontSupport.h"
#include "engine/tests/ShaderTree.h"
#include "engine/tests/TestDisplay.h"
#include "engine/window/WinProc.h"

namespace {

using namespace font_test;

// The built-in font as the text library reads it, and its page scene database without GL.
class FixDrawFont : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    scenedb_test::SceneDatabaseFramework::SetUp();
    const Bytes image(g_dfoFontAscii, g_dfoFontAscii + g_dfoFontAsciiSize);
    ASSERT_TRUE(loadWithoutGL(image, &font_));
  }
  void TearDown() override {
    release(&font_);
    scenedb_test::SceneDatabaseFramework::TearDown();
  }
  _sFontDatabase font_;
};

}  // namespace

TEST_F(FixDrawFont, BuiltInFontHasEveryPrintableAsciiGlyphInsideAnOverlayCell) {
  const dastel::Database* db = font_.pDatabase;
  ASSERT_NE(font_.pSceneDatabase, nullptr);
  EXPECT_STREQ(font_.pSceneDatabase->getName(), zirn::fixdraw::kAsciiName);
  EXPECT_EQ(db->page_count, 1);
  const dastel::FilePrimitive& pages = db->texture[0]->file;
  uint32_t count = 0, width = 0, height = 0;
  ASSERT_TRUE(zirn::fontpages::measure(pages.data, pages.size, &count, &width, &height));
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(width, db->page_width);
  EXPECT_EQ(height, db->page_height);
  EXPECT_EQ(db->getGlyphCount(), 0x7E - 0x20 + 1);
  for (unsigned short c = 0x20; c <= 0x7E; ++c) {
    const dastel::Glyph* g = db->getGlyphByUNICODE(c);
    ASSERT_NE(g, nullptr) << c;
    // One cell wide, and every image inside the 16-pixel row below the pen.
    EXPECT_EQ(g->cell_inc_x, _sFix::kCellWidth) << c;
    EXPECT_EQ(g->hasImage(), c != ' ') << c;
    if (!g->hasImage()) continue;
    EXPECT_LT(g->page, db->page_count) << c;
    const int top = db->max_ascent - g->origin_y;
    const int bottom = top + (g->box_y2 - g->box_y1);
    EXPECT_GE(top, 0) << c;
    EXPECT_LE(bottom, _sFix::kCellHeight) << c;
    EXPECT_GE(g->origin_x, -1) << c;
    EXPECT_LE(g->origin_x + (g->box_x2 - g->box_x1), _sFix::kCellWidth + 1) << c;
  }
  EXPECT_EQ(db->getGlyphByUNICODE(0x7F), nullptr);
  EXPECT_EQ(db->getGlyphByUNICODE(0x1F), nullptr);
}

TEST(FixDrawPath, FromZuvoDirTheDirectoryAndTheFileName) {
  const char* saved = std::getenv("ZUVO_DIR");
  const std::string keep = saved != nullptr ? saved : "";
  struct Case {
    const char* root;  // null: unset
    const char* dir;
    const char* path;
  };
  const Case cases[] = {
      {nullptr, "./data/FONT/", "././data/FONT/fix_pc_k.dfz"},
      {nullptr, nullptr, "./fix/fix_pc_k.dfz"},
      {"/opt/game", "./data/FONT/", "/opt/game/./data/FONT/fix_pc_k.dfz"},
      {"/opt/game", nullptr, "/opt/game/fix/fix_pc_k.dfz"},
      {"/opt/game", "", "/opt/game/fix_pc_k.dfz"},
  };
  for (const Case& c : cases) {
    if (c.root != nullptr) {
      setenv("ZUVO_DIR", c.root, 1);
    } else {
      unsetenv("ZUVO_DIR");
    }
    EXPECT_EQ(zirn::fixdraw::fontPath(c.dir), c.path) << (c.root ? c.root : "(unset)") << " " << (c.dir ? c.dir : "null");
  }
  if (saved != nullptr) {
    setenv("ZUVO_DIR", keep.c_str(), 1);
  } else {
    unsetenv("ZUVO_DIR");
  }
}

// Without the graphics there is no texture to draw with: the overlay stays off and nothing
// is queued.
TEST(FixDrawNoGraphics, InitializeLeavesTheOverlayOff) {
  const uint32_t flags = _sSystem::ulFlags;
  _sSystem::ulFlags &= ~static_cast<uint32_t>(_sSystem::kFLAG_GRAPHICS_UP);
  EXPECT_FALSE(_sFix::initialize(false, nullptr));
  EXPECT_FALSE(_sFix::isEnabled());
  _sFix::put(0, 0, "x");
  EXPECT_EQ(_sFix::getLineCount(), 0);
  _sFix::execute();  // nothing to draw, no font: no GL call either
  _sFix::terminate();
  _sSystem::ulFlags = flags;
}

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 96;
constexpr uint32_t kBackground = 0x204060u;

// The window, the default shaders and one scene manager that clears the window each frame.
class FixDrawGL : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    ASSERT_FALSE(shader_test::useTestShaderTree().empty());
    scenedb_test::SceneDatabaseFramework::SetUp();
    _sSystem::ulWindowSizeX = kWidth;
    _sSystem::ulWindowSizeY = kHeight;
    std::strcpy(_sSystem::strTitleName, "overlay test");
    _sScene::initializeGraph(nullptr);
    ASSERT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u) << "no GL context";
    for (uint32_t& unit : _sRender::bk_texture) unit = 0;
    _sRender::bk_activeTexture = -1;
    _sScene::initializeShader();
    ASSERT_NE(_sScene::pShaderManager, nullptr);
    _sFix::setPosition(0, 0);
    _sFix::setScale(1);
    _sFix::setEncoding(_sFix::kFIX_ENCODING_UTF8);
    scene_.initialize(5);
    scene_.setBackgroundColor(_sSerial::_sColor8::fromARGB(0xFF, kBackground >> 16, (kBackground >> 8) & 0xFF,
                                                           kBackground & 0xFF));
    // The fonts of the file cases live below the process's ZUVO_DIR (the shader tree's).
    fontDir_ = "fixfont-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    mkdir((std::string(std::getenv("ZUVO_DIR")) + "/" + fontDir_).c_str(), 0755);
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override {
    _sFix::terminate();
    scene_.terminate();
    const bool up = (_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0;
    if (up) _sScene::terminateShader();
    scenedb_test::SceneDatabaseFramework::TearDown();
    if (up) _sScene::terminateGraph();
    sWinProc_DestroyWindow();
  }

  std::string fontFile() const { return std::string(std::getenv("ZUVO_DIR")) + "/" + fontDir_ + "fix_pc_k.dfz"; }

  // One frame: the manager clears, the overlay draws over it; the picture as 0xRRGGBB, rows
  // from the top.
  std::vector<uint32_t> frame() {
    scene_.beginPacketList();
    _sScene::execute();
    std::vector<unsigned char> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> out(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const unsigned char* p = &rgba[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
        out[static_cast<size_t>(y) * kWidth + x] = static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
      }
    }
    return out;
  }

  // The box of the pixels that differ from the background, inclusive; empty (x0 > x1) when none.
  struct Box {
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
    bool empty() const { return x0 > x1; }
  };
  static Box ink(const std::vector<uint32_t>& picture, int left = 0, int top = 0, int right = kWidth,
                 int bottom = kHeight) {
    Box b;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (picture[static_cast<size_t>(y) * kWidth + x] == kBackground) continue;
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
    }
    return b;
  }
  // The brightest green value in a rectangle.
  static uint32_t brightest(const std::vector<uint32_t>& picture, int left, int top, int right, int bottom) {
    uint32_t best = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) best = std::max(best, (picture[static_cast<size_t>(y) * kWidth + x] >> 8) & 0xFF);
    }
    return best;
  }
  // Where the built-in font puts the top-left of 'H''s ink for a pen at (x, y).
  static void inkOfH(int x, int y, int* left, int* top) {
    const dastel::Database* db = dastel::Database::createFromMemory(g_dfoFontAscii, g_dfoFontAsciiSize);
    ASSERT_NE(db, nullptr);
    const dastel::Glyph* g = db->getGlyphByUNICODE('H');
    ASSERT_NE(g, nullptr);
    *left = x + g->origin_x;
    *top = y + db->max_ascent - g->origin_y;
    const_cast<dastel::Database*>(db)->destroy();
  }

  _sSceneManager scene_;
  std::string fontDir_;
};

}  // namespace

TEST_F(FixDrawGL, BuiltInFontWithoutTheFileOrAMissingOneAndTheFileOtherwise) {
  // A false first argument: the built-in font, whatever the directory holds.
  FontSpec spec = fixture();
  spec.pageWidth = 64;
  spec.pageHeight = 32;
  spec.pageName = "fix_pc_k";
  ASSERT_TRUE(writerOf(spec).write(fontFile().c_str()));
  struct Case {
    bool useFile;
    std::string dir;
    const char* name;
    uint32_t pageWidth, pageHeight;
  };
  const Case cases[] = {
      {false, fontDir_, zirn::fixdraw::kAsciiName, 128, 128},
      {true, "no-such-dir/", zirn::fixdraw::kAsciiName, 128, 128},
      {true, fontDir_, "fix_pc_k", 64, 32},
  };
  for (const Case& c : cases) {
    _sFix::setEnable(false);
    EXPECT_TRUE(_sFix::initialize(c.useFile, c.dir.c_str())) << c.dir;
    EXPECT_TRUE(_sFix::isEnabled());
    EXPECT_NE(_sSystem::ulFlags & _sSystem::kFLAG_FIX_ENABLE, 0u);
    const _sSerial::_sSceneDatabase* db = _sSerial::_sSceneDatabase::get(511);
    ASSERT_NE(db, nullptr) << c.dir;
    EXPECT_STREQ(db->getName(), c.name) << c.dir;
    ASSERT_GE(db->texture.getSize(), 1);
    EXPECT_EQ(db->getTexture(0)->width, c.pageWidth) << c.dir;
    EXPECT_EQ(db->getTexture(0)->height, c.pageHeight) << c.dir;
    EXPECT_NE(db->getTexture(0)->getGLTexture(), 0u);
  }
  // A damaged file falls back as a missing one does.
  FILE* f = std::fopen(fontFile().c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 24, SEEK_SET);
  const char junk[64] = {'\x7F'};
  std::fwrite(junk, 1, sizeof junk, f);
  std::fclose(f);
  EXPECT_TRUE(_sFix::initialize(true, fontDir_.c_str()));
  ASSERT_NE(_sSerial::_sSceneDatabase::get(511), nullptr);
  EXPECT_STREQ(_sSerial::_sSceneDatabase::get(511)->getName(), zirn::fixdraw::kAsciiName);
  // terminate releases database 511 with the font.
  _sFix::terminate();
  EXPECT_EQ(_sSerial::_sSceneDatabase::get(511), nullptr);
  EXPECT_FALSE(_sFix::isEnabled());
}

TEST_F(FixDrawGL, ASecondInitializeReplacesDatabase511AndFreesTheOldPages) {
  ASSERT_TRUE(_sFix::initialize(false, nullptr));
  const uint32_t oldTexture = _sSerial::_sSceneDatabase::get(511)->getTexture(0)->getGLTexture();
  ASSERT_TRUE(glIsTexture(oldTexture));
  int used = 0;
  for (uint32_t id = 0; id < 512; ++id) used += _sSerial::_sSceneDatabase::get(id) != nullptr;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(_sFix::initialize(i % 2 == 0, "no-such-dir/")) << i;
  int after = 0;
  for (uint32_t id = 0; id < 512; ++id) after += _sSerial::_sSceneDatabase::get(id) != nullptr;
  EXPECT_EQ(after, used);
  ASSERT_NE(_sSerial::_sSceneDatabase::get(511), nullptr);
  EXPECT_STREQ(_sSerial::_sSceneDatabase::get(511)->getName(), zirn::fixdraw::kAsciiName);
  const uint32_t newTexture = _sSerial::_sSceneDatabase::get(511)->getTexture(0)->getGLTexture();
  // The old page's texture name was given back (GL may hand it out again, to the new page).
  EXPECT_TRUE(newTexture == oldTexture || !glIsTexture(oldTexture));
  // And it draws.
  _sFix::put2(10, 10, _sFix::kFIX_COLOR_WHITE, "H");
  EXPECT_FALSE(ink(frame()).empty());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FixDrawGL, WhiteAndGreyLinesOverTheSceneAndNothingElseChanges) {
  ASSERT_TRUE(_sFix::initialize(false, nullptr));
  const std::vector<uint32_t> empty = frame();
  ASSERT_TRUE(ink(empty).empty()) << "the manager clears the whole window";
  _sFix::clear();
  _sFix::put(0, 0, "HHHH");
  _sFix::put(0, 1, _sFix::kFIX_COLOR_GREY, "HHHH");
  const std::vector<uint32_t> picture = frame();
  // Row 0 white, row 1 grey, each inside its own four cells.
  EXPECT_NEAR(static_cast<int>(brightest(picture, 0, 0, 32, 16)), 255, 2);
  EXPECT_NEAR(static_cast<int>(brightest(picture, 0, 16, 32, 32)), 128, 2);
  const Box white = ink(picture, 0, 0, kWidth, 16);
  const Box grey = ink(picture, 0, 16, kWidth, 32);
  ASSERT_FALSE(white.empty());
  ASSERT_FALSE(grey.empty());
  EXPECT_LE(white.x1, 32);
  EXPECT_LE(grey.x1, 32);
  // Same glyphs one row apart.
  EXPECT_EQ(grey.x0, white.x0);
  EXPECT_EQ(grey.y0, white.y0 + 16);
  // The ink is the glyph's: 'H' at the pen (0, 0).
  int left = 0, top = 0;
  inkOfH(0, 0, &left, &top);
  EXPECT_EQ(white.x0, left);
  EXPECT_EQ(white.y0, top);
  // Everywhere else the scene as it was.
  for (int y = 32; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(picture[y * kWidth + x], empty[y * kWidth + x]) << x << "," << y;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A line's colour is the table's colour word 0xAARRGGBB: red lines draw red, blue ones blue.
TEST_F(FixDrawGL, ColouredLinesDrawInTheirOwnColours) {
  ASSERT_TRUE(_sFix::initialize(false, nullptr));
  _sFix::clear();
  _sFix::put(0, 0, _sFix::kFIX_COLOR_RED, "HHHH");
  _sFix::put(0, 1, _sFix::kFIX_COLOR_BLUE, "HHHH");
  const std::vector<uint32_t> picture = frame();
  const auto count = [&](int top, uint32_t rgb) {
    int n = 0;
    for (int y = top; y < top + 16; ++y) {
      for (int x = 0; x < 32; ++x) n += picture[static_cast<size_t>(y) * kWidth + x] == rgb;
    }
    return n;
  };
  EXPECT_GT(count(0, 0xFF0000u), 0) << "solid red ink in the red line";
  EXPECT_EQ(count(0, 0x0000FFu), 0);
  EXPECT_GT(count(16, 0x0000FFu), 0) << "solid blue ink in the blue line";
  EXPECT_EQ(count(16, 0xFF0000u), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FixDrawGL, WithTheOverlayOffTheFrameIsOneWithNoLines) {
  ASSERT_TRUE(_sFix::initialize(false, nullptr));
  const std::vector<uint32_t> none = frame();
  _sFix::put(0, 0, "HHHH");
  _sFix::put2(40, 40, _sFix::kFIX_COLOR_RED, "HH");
  ASSERT_EQ(_sFix::getLineCount(), 2);
  _sFix::setEnable(false);
  EXPECT_EQ(frame(), none);
  _sFix::setEnable(true);
  EXPECT_NE(frame(), none);
}

// Cell lines at the base plus 8 x 16 cells times the scale, pixel lines where they are given;
// each character one advance on, a code the font lacks one empty cell.
TEST_F(FixDrawGL, CellAndPixelPlacesScaleAndAdvance) {
  ASSERT_TRUE(_sFix::initialize(false, nullptr));
  struct Case {
    int32_t scale, baseX, baseY;
    bool cell;
    int32_t x, y;
    int penX, penY;  // where the line's pen starts
  };
  const Case cases[] = {
      {1, 0, 0, true, 2, 1, 16, 16},      {1, 8, 8, true, 2, 1, 24, 24},   {2, 8, 8, true, 3, 1, 56, 40},
      {1, 8, 8, false, 30, 50, 30, 50},   {2, 8, 8, false, 30, 40, 30, 40},
  };
  for (const Case& c : cases) {
    _sFix::setScale(c.scale);
    _sFix::setPosition(c.baseX, c.baseY);
    _sFix::clear();
    if (c.cell) {
      _sFix::put(c.x, c.y, "H");
    } else {
      _sFix::put2(c.x, c.y, _sFix::kFIX_COLOR_WHITE, "H");
    }
    const Box b = ink(frame());
    int left = 0, top = 0;
    inkOfH(0, 0, &left, &top);
    // Magnified, the empty texel around the image blends into the pixels next to the ink.
    EXPECT_NEAR(b.x0, c.penX + left * c.scale, c.scale - 1) << c.scale << " " << c.cell << " " << c.x;
    EXPECT_NEAR(b.y0, c.penY + top * c.scale, c.scale - 1) << c.scale << " " << c.cell << " " << c.x;
  }
  // "H", a code the font lacks, "H": the second H two cells right of the first.
  _sFix::setScale(1);
  _sFix::setPosition(0, 0);
  _sFix::clear();
  _sFix::putPlain(0, 0, _sFix::kFIX_COLOR_WHITE, "H\x01H");
  _sFix::putPlain(0, 1, _sFix::kFIX_COLOR_WHITE, "H H");
  const std::vector<uint32_t> picture = frame();
  const Box first = ink(picture, 0, 0, 8, 16);
  const Box second = ink(picture, 8, 0, kWidth, 16);
  EXPECT_TRUE(ink(picture, 8, 0, 16, 16).empty()) << "the missing code draws nothing";
  EXPECT_EQ(second.x0, first.x0 + 16);
  EXPECT_EQ(ink(picture, 8, 16, kWidth, 32).x0, second.x0);
}

// The last manager draws into a small off-screen target with its own viewport and 2D scaling;
// the overlay still lands in the window at its cells.
TEST_F(FixDrawGL, OverAnOffscreenLastManagerTheLinesLandInTheWindow) {
  ASSERT_TRUE(_sFix::initialize(false, nullptr));
  _sFix::setPosition(8, 8);
  _sFix::put(1, 1, "H");
  _sFix::put2(100, 60, _sFix::kFIX_COLOR_WHITE, "H");
  const std::vector<uint32_t> expected = frame();

  _sSerial::_sTexture* colour = schema_test::make<_sSerial::_sTexture>();
  _sScene::createRenderTexture(colour, 32, 32, static_cast<unsigned char>(_sScene::kTEXTUREFORMAT_RGBA8));
  _sSceneFrameBuffer target;
  _sSceneFrameBufferDef::_sSceneFrameBufferParam param;
  param.ulWidth = 32;
  param.ulHeight = 32;
  param.ulFormat = _sScene::kTEXTUREFORMAT_RGBA8;
  param.ucDepthBits = 24;
  param.ucStencilBits = 8;
  param.bUseFBO = true;
  param.pColorTexture = colour;
  ASSERT_TRUE(target.initialize(&param));
  _sSceneManager small;
  small.initialize(1);  // drawn after manager 5: the last
  small.attachFrameBuffer(&target);
  const _sScreenCoord viewport = {0, 0, 32, 32, 32, 32};
  small.setViewport(&viewport);
  small.enableOrthoScale(true);
  small.setOrthoScaleWindowSize(640, 480);
  small.beginPacketList();
  const std::vector<uint32_t> picture = frame();
  EXPECT_EQ(ink(picture, 0, 0, kWidth, kHeight).x0, ink(expected).x0);
  EXPECT_EQ(picture, expected);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  small.terminate();
  target.terminate();
  _sScene::destroyRenderTexture(colour);
  colour->unlink();
}
