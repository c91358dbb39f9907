// The renderer's developer tools on the tests' Mesa: the stencil picture of a frame buffer read
// back from its file, the mouse cursor read back from the window, the display-list warm-up that
// draws without touching a pixel, and the sub-window viewport from a design rectangle.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/system/Interface.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/Render.h"
#include "game/renderer/RenderPass.h"
#include "game/tests/renderer/RendererFixture.h"

namespace {

using renderer_test::RendererFixture;

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

class RendererToolsOnMesa : public RendererFixture {
protected:
  // The window read back, row 0 at the top.
  std::vector<uint8_t> window() {
    std::vector<uint8_t> rgba(static_cast<size_t>(windowWidth()) * windowHeight() * 4);
    glReadPixels(0, 0, windowWidth(), windowHeight(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return rgba;
  }
  const uint8_t* topDown(const std::vector<uint8_t>& rgba, int x, int y) const {
    return &rgba[(static_cast<size_t>(windowHeight() - 1 - y) * windowWidth() + x) * 4];
  }
  void clearWindowGrey() {
    cRender::setRenderTarget(nullptr, true);
    const _sScreenCoord full{0, 0, windowWidth(), windowHeight(), windowWidth(), windowHeight()};
    _sRender::setViewport(&full);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // The bytes a loaded database reads from stay until the fixture's teardown releases it.
  scenedb_test::Bytes image_;
};

TEST_F(RendererToolsOnMesa, TheStencilOfAFrameBufferIsWrittenAsAPictureWhiteWhereSet) {
  // 30 pixels a row: 90 bytes padded to 92 in the file.
  constexpr int kW = 30, kH = 20;
  cFrameBuffer fb;
  ASSERT_TRUE(fb.initialize(kW, kH, _sScene::kTEXTUREFORMAT_RGBA8, 24, 8, nullptr, nullptr, false, false));
  cRender::setRenderTarget(&fb, true);
  glDisable(GL_SCISSOR_TEST);
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(4, 2, 10, 6);  // GL rows: from the bottom
  glClearStencil(5);
  glClear(GL_STENCIL_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  const std::string base = temp_.file("shot");
  ASSERT_TRUE(renderer_->writeToFile(&fb, base.c_str()));
  cRender::setRenderTarget(nullptr, true);
  const std::vector<uint8_t> bmp = fileBytes(base + "_stencil.bmp");
  ASSERT_EQ(bmp.size(), 54u + 92u * kH);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(le32(bmp, 18), static_cast<uint32_t>(kW));
  EXPECT_EQ(le32(bmp, 22), static_cast<uint32_t>(kH));
  int white = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const uint8_t* p = &bmp[54 + static_cast<size_t>(y) * 92 + static_cast<size_t>(x) * 3];
      const bool inside = x >= 4 && x < 14 && y >= 2 && y < 8;
      const uint8_t want = inside ? 255 : 0;
      ASSERT_EQ(p[0], want) << x << "," << y;
      ASSERT_EQ(p[1], want) << x << "," << y;
      ASSERT_EQ(p[2], want) << x << "," << y;
      white += inside ? 1 : 0;
    }
  }
  EXPECT_EQ(white, 60);
  fb.destroy();
}

TEST_F(RendererToolsOnMesa, AStencilPictureThatCannotBeWrittenIsRefused) {
  cFrameBuffer fb;
  ASSERT_TRUE(fb.initialize(8, 8, _sScene::kTEXTUREFORMAT_RGBA8, 24, 8, nullptr, nullptr, false, false));
  const std::string base = temp_.file("missing/dir/shot");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(renderer_->writeToFile(&fb, base.c_str()));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("shot_stencil.bmp cannot be written"), std::string::npos) << said;
  EXPECT_TRUE(fileBytes(base + "_stencil.bmp").empty());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(renderer_->writeToFile(nullptr, base.c_str()));
  EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
  cRender::setRenderTarget(nullptr, true);
  fb.destroy();
}

TEST_F(RendererToolsOnMesa, TheCursorIsAWhiteArrowInABlackOutlineAtTheMouse) {
  // Mouse polling is off in the tests: the tip sits at the window's top left.
  ASSERT_EQ(_sInterface::getMousePosX(), 0);
  ASSERT_EQ(_sInterface::getMousePosY(), 0);
  clearWindowGrey();
  // Whatever the pass left: colour writes off and a depth test nothing passes.
  _sRender::setColorMask(false, false, false, false);
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(1), _sScene::kCMPKIND_NEVER, false);
  cRenderer::_drawCursor(renderer_);
  const std::vector<uint8_t> rgba = window();
  const uint8_t* fill = topDown(rgba, 2, 8);      // inside the head
  const uint8_t* tail = topDown(rgba, 7, 17);     // inside the tail
  const uint8_t* outline = topDown(rgba, 11, 13);  // the rim beyond the head's lower corner
  const uint8_t* beside = topDown(rgba, 20, 5);
  const uint8_t* far = topDown(rgba, 300, 300);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(fill[c], 255) << c;
    EXPECT_EQ(tail[c], 255) << c;
    EXPECT_EQ(outline[c], 0) << c;
    EXPECT_NEAR(beside[c], 128, 1) << c;
    EXPECT_NEAR(far[c], 128, 1) << c;
  }
}

TEST_F(RendererToolsOnMesa, CachingADisplayListDrawsItWithoutChangingAPixel) {
  _sSerial::_sSceneDatabase* made = mkscenedb::makeQuad(false);
  image_ = scenedb_test::image(made);
  made->unlink();
  _sSerial::_sSceneDatabase* db = scenedb_test::load(image_);
  ASSERT_NE(db, nullptr);
  ASSERT_GT(db->displayList._size, 0);
  clearWindowGrey();
  const std::vector<uint8_t> before = window();
  GLuint query = 0;
  auto genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(glXGetProcAddress(reinterpret_cast<const GLubyte*>("glGenQueries")));
  auto beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(glXGetProcAddress(reinterpret_cast<const GLubyte*>("glBeginQuery")));
  auto endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(glXGetProcAddress(reinterpret_cast<const GLubyte*>("glEndQuery")));
  auto result = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(
      glXGetProcAddress(reinterpret_cast<const GLubyte*>("glGetQueryObjectuiv")));
  auto deleteQueries =
      reinterpret_cast<PFNGLDELETEQUERIESPROC>(glXGetProcAddress(reinterpret_cast<const GLubyte*>("glDeleteQueries")));
  ASSERT_TRUE(genQueries && beginQuery && endQuery && result && deleteQueries);
  genQueries(1, &query);
  beginQuery(GL_PRIMITIVES_GENERATED, query);
  renderer_->cacheDisplayList(db->displayList[0]);
  endQuery(GL_PRIMITIVES_GENERATED);
  GLuint primitives = 0;
  result(query, GL_QUERY_RESULT, &primitives);
  deleteQueries(1, &query);
  EXPECT_GT(primitives, 0u) << "the list went through the pipeline";
  const std::vector<uint8_t> after = window();
  EXPECT_EQ(before, after) << "and landed nowhere";
  // The state it leaves: the window bound, all colour channels writable, its full viewport.
  EXPECT_EQ(_sRender::bk_pFrameBuffer, nullptr);
  GLboolean mask[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], windowWidth());
  EXPECT_EQ(viewport[3], windowHeight());
}

TEST_F(RendererToolsOnMesa, ThePartsWindowIsPlacedFromItsDesignRectangle) {
  cRenderPass* subWindow = renderer_->getRenderPass(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW);
  ASSERT_NE(subWindow, nullptr);
  struct Case {
    const char* what;
    _sScreenCoord rect;
    bool withDesign;
    _sScreenCoord design;
    _sScreenCoord want;
  };
  const Case cases[] = {
      // The 2D pass's own size as design: the rectangle as it is (x from trunc(73.5)).
      {"screen design", {73, 513, 190, 190, 0, 0}, false, {}, {73, 513, 190, 190, 1360, 768}},
      // A half-size design: everything doubled, the 0.5 offsets after the scale.
      {"half design", {10, 20, 100, 50, 0, 0}, true, {0, 0, 680, 384, 0, 0}, {20, 40, 200, 100, 1360, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renderer_->setPartsWindowViewPort(c.rect, c.withDesign ? &c.design : nullptr);
    const _sScreenCoord& got = subWindow->viewportRef();
    EXPECT_EQ(got.slX, c.want.slX);
    EXPECT_EQ(got.slY, c.want.slY);
    EXPECT_EQ(got.slWidth, c.want.slWidth);
    EXPECT_EQ(got.slHeight, c.want.slHeight);
    EXPECT_EQ(got.slFrameWidth, c.want.slFrameWidth);
    EXPECT_EQ(got.slFrameHeight, c.want.slFrameHeight);
  }
}

}  // namespace
