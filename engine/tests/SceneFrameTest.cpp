// The scene frame on the tests' Mesa under Xvfb: the graphics brought up and down by the engine
// system through the scene seam, the start-up clear read back, the frame's callbacks and its
// return to the window, and the textures that _sScene makes and releases.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/Interface.h"
#include "engine/system/SceneSeam.h"
#include "engine/system/System.h"
#include "engine/tests/SchemaSupport.h"
#include "engine/tests/ShaderTree.h"
#include "engine/tests/TestDisplay.h"
#include "engine/window/WinProc.h"
#include "tools/ddswriter/DdsWriter.h"

namespace {

using _sSerial::_sTexture;
using _sSerial::_sTextureImage;
using schema_test::make;

// Fixture for the tests that need a real GL context. SetUp puts the static state of system, scene
// and render back to its start values and sets a window of 160 by 120. A test then brings the
// graphics up itself, through up() or _sSystem::initialize, and TearDown takes down what still
// stands. The state is static, so a value left behind would reach the next test of the process.
class SceneFrame : public schema_test::SchemaFramework {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SchemaFramework::SetUp();
    // The engine start makes the default shaders: from a tree of this process's own.
    ASSERT_FALSE(shader_test::useTestShaderTree().empty());
    _sSystem::resetForTest();
    _sScene::resetForTest();
    _sRender::resetForTest();
    _sInterface::setJoystickPath("/nonexistent/js0");
    _sSystem::ulWindowSizeX = 160;
    _sSystem::ulWindowSizeY = 120;
    _sSystem::ulIntervalCount = 1;
    std::strcpy(_sSystem::strTitleName, "scene frame test");
  }
  void TearDown() override {
    // A test that ran _sSystem::terminate() has already lowered this bit, so the bit tells whether
    // the graphics still have to go. They go before the window, because the context is bound to
    // the window's drawable.
    if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0) _sScene::terminateGraph();
    sWinProc_DestroyWindow();
    SchemaFramework::TearDown();
    _sScene::resetForTest();
    _sSystem::resetForTest();
  }
  // Starts the graphics alone, without the rest of the engine start. The outcome is read from the
  // flag, which stays clear when no context could be made.
  void up() {
    _sScene::initializeGraph(nullptr);
    ASSERT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u) << "no GL context";
  }
  // Reads one pixel and packs it as 0xAARRGGBB: opaque red arrives as the bytes FF 00 00 FF and
  // comes out as 0xFFFF0000. GL counts y from the bottom edge.
  static uint32_t pixel(int x, int y) {
    unsigned char p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  // The start value -1 lies outside the 0 to 1 of a depth, so a read that GL refuses, which leaves
  // d untouched, cannot pass for a result.
  static float depthAt(int x, int y) {
    float d = -1.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
  }
  static int stencilAt(int x, int y) {
    GLint s = -1;
    glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_INT, &s);
    return s;
  }
};

// Filled by the two callbacks below in the order of their calls. It lives as long as the process,
// so a test clears it before use.
std::vector<std::string> g_events;
void preScene(void* data) { g_events.push_back(std::string("pre ") + static_cast<const char*>(data)); }
void postScene(void* data) { g_events.push_back(std::string("post ") + static_cast<const char*>(data)); }

}  // namespace

TEST_F(SceneFrame, TheEngineSystemBringsTheGraphicsUpAndDownThroughTheScene) {
  // The scene's seam is the engine system's: no seam put in front, none after a reset.
  _sSystem::setSceneSeam(nullptr);
  EXPECT_EQ(_sSystem::getSceneSeam().waitFrame, &_sScene::waitFrame);
  EXPECT_EQ(_sSystem::getSceneSeam().terminateGraph, &_sScene::terminateGraph);

  EXPECT_EQ(g_hGLContext, nullptr);
  ASSERT_TRUE(_sSystem::initialize(nullptr, 0));
  EXPECT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u);
  ASSERT_NE(g_hGLContext, nullptr);
  EXPECT_EQ(glXGetCurrentContext(), g_hGLContext);
  ASSERT_NE(_sScene::_pPrimaryFrameBuffer, nullptr);
  // The primary frame buffer stands for the window itself: its drawable carries the window's
  // context and handle, and its size is that of the window.
  EXPECT_FALSE(_sScene::_pPrimaryFrameBuffer->isFrameBufferObject());
  EXPECT_EQ(_sScene::_pPrimaryFrameBuffer->getDrawable()->context, g_hGLContext);
  EXPECT_EQ(_sScene::_pPrimaryFrameBuffer->getDrawable()->drawable, g_hWin);
  EXPECT_EQ(_sScene::_pPrimaryFrameBuffer->getWidth(), 160u);
  EXPECT_EQ(_sScene::_resetViewport.slWidth, 160);
  EXPECT_EQ(_sScene::_resetViewport.slFrameHeight, -1);
  EXPECT_EQ(_sRender::bk_CullMode, _sScene::kCULLMODE_CCW);  // the render status was reset

  _sSystem::execute();
  // One execute counts one frame, from 0 to 1. The count outlives terminate(), so the last check
  // can see that waitFrame without graphics leaves it at 1.
  EXPECT_EQ(_sSystem::ulCount, 1u);
  _sSystem::terminate();
  EXPECT_EQ(g_hGLContext, nullptr);
  EXPECT_EQ(_sScene::_pPrimaryFrameBuffer, nullptr);
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u);
  EXPECT_EQ(g_pDisplay, nullptr);

  // Graphics down: a frame is not counted.
  _sScene::waitFrame();
  EXPECT_EQ(_sSystem::ulCount, 1u);
}

TEST_F(SceneFrame, WithoutADisplayTheStartFailsAndStopsTheEngine) {
  // Copied into a string because setenv may invalidate the pointer that getenv returned, and the
  // value is needed to put the variable back.
  const std::string display = std::getenv("DISPLAY");
  setenv("DISPLAY", ":9999", 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(_sSystem::initialize(nullptr, 0));
  testing::internal::GetCapturedStderr();
  setenv("DISPLAY", display.c_str(), 1);
  const uint32_t failed = _sSystem::kFLAG_ABORT | _sSystem::kFLAG_TERMINATE | _sSystem::kFLAG_GRAPHICS_ERROR;
  // Compared with the whole mask: a test against 0 would pass with one of the three bits set.
  EXPECT_EQ(_sSystem::ulFlags & failed, failed);
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u);
  EXPECT_EQ(_sScene::_pPrimaryFrameBuffer, nullptr);
  EXPECT_EQ(g_hGLContext, nullptr);
  _sSystem::terminate();  // takes down nothing that was not made
  EXPECT_EQ(g_pDisplay, nullptr);
}

TEST_F(SceneFrame, TheStartUpClearReadsBackBeforeTheSwap) {
  up();
  // Something drawn, then the start-up clear again: colour, depth and stencil are cleared.
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  // Red, 0.25 and 5 all differ from what the start-up clear has to leave, so the values read back
  // later cannot be left over from before.
  glClearDepth(0.25);
  glClearStencil(5);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  ASSERT_EQ(pixel(80, 60), 0xFFFF0000u);
  // Only the clear colour is put back here. GL's clear depth and clear stencil are still 0.25 and
  // 5, so the 1.0 and 0 found below show that clearFrameBuffer sets its own values for them.
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  _sScene::clearFrameBuffer();
  // The mask drops alpha, which reads as FF from a window without alpha bits.
  EXPECT_EQ(pixel(80, 60) & 0x00FFFFFFu, 0u);
  // The last pixel of the 160 by 120 window: the clear reaches the far corner and not just the
  // middle.
  EXPECT_EQ(pixel(159, 119) & 0x00FFFFFFu, 0u);
  EXPECT_EQ(depthAt(80, 60), 1.0f);
  EXPECT_EQ(stencilAt(80, 60), 0);

  // Without a stencil buffer the stencil is left alone.
  glClearStencil(5);
  // The clear above left 0 in the stencil, so it is filled with 5 again; a clear that still
  // touched it would bring back the 0.
  glClear(GL_STENCIL_BUFFER_BIT);
  _sSystem::ulFlags |= _sSystem::kFLAG_NO_STENCIL;
  _sScene::clearFrameBuffer();
  EXPECT_EQ(stencilAt(80, 60), 5);
  EXPECT_EQ(depthAt(80, 60), 1.0f);
  _sSystem::ulFlags &= ~static_cast<uint32_t>(_sSystem::kFLAG_NO_STENCIL);
}

TEST_F(SceneFrame, ExecuteRunsTheCallbacksAndEndsOnTheWindowWithTheWholeViewport) {
  up();
  g_events.clear();
  static char pre[] = "a";
  static char post[] = "b";
  _sScene::setPreSceneCallBack(preScene, pre);
  _sScene::setPostSceneCallBack(postScene, post);
  // Raised by hand, so that the check after execute() sees the frame lower it.
  _sScene::bPacketOverflow = true;

  _sTexture* colour = make<_sTexture>();
  _sTexture* depth = make<_sTexture>();
  _sScene::createRenderTexture(colour, 32, 32, _sScene::kTEXTUREFORMAT_RGBA8);
  _sScene::createRenderTexture(depth, 32, 32, _sScene::kTEXTUREFORMAT_D24S8);
  // A frame buffer object with a viewport smaller than the window is made current before the
  // frame. Without it the window would already be the target, and the return to it would prove
  // nothing.
  _sSceneFrameBuffer target;
  _sSceneFrameBufferDef::_sSceneFrameBufferParam param;
  param.ulWidth = 32;
  param.ulHeight = 32;
  param.ulFormat = _sScene::kTEXTUREFORMAT_RGBA8;
  param.ucDepthBits = 24;
  param.ucStencilBits = 8;
  param.bUseFBO = true;
  param.pColorTexture = colour;
  param.pDepthTexture = depth;
  ASSERT_TRUE(target.initialize(&param));
  _sRender::setRenderTarget(&target, true, true);
  const _sScreenCoord small = {0, 0, 8, 8, 32, 32};
  _sRender::setViewport(&small);

  _sScene::execute();
  EXPECT_EQ(g_events, (std::vector<std::string>{"pre a", "post b"}));
  EXPECT_FALSE(_sScene::bPacketOverflow);
  EXPECT_EQ(_sScene::pCurrentSceneManager, nullptr);
  EXPECT_EQ(_sRender::bk_pFrameBuffer, nullptr);
  // GL is asked as well as the engine's record, because the two are separate states and a null
  // record does not prove that GL has the window bound. Binding 0 is the window.
  GLint bound = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  EXPECT_EQ(bound, 0);
  GLint v[4] = {};
  glGetIntegerv(GL_VIEWPORT, v);
  // GL_VIEWPORT gives x, y, width and height, so entries 2 and 3 are the size.
  EXPECT_EQ(v[2], 160);
  EXPECT_EQ(v[3], 120);

  // Switched off, the callbacks are not called.
  _sScene::setPreSceneCallBack(nullptr, pre);
  _sScene::setPostSceneCallBack(nullptr, post);
  _sScene::execute();
  // Still the two events of the first frame.
  EXPECT_EQ(g_events.size(), 2u);
  EXPECT_EQ(_sScene::getMemoryInfo().ulCounter[3], 0u);

  // The frame buffer goes before the textures attached to it, and the texture objects are unlinked
  // last, since destroyRenderTexture still takes them.
  target.terminate();
  _sScene::destroyRenderTexture(colour);
  _sScene::destroyRenderTexture(depth);
  colour->unlink();
  depth->unlink();
}

TEST_F(SceneFrame, TexturesAreMadeWithTheirLockBufferAndReleased) {
  up();
  _sTexture* plain = make<_sTexture>();
  _sScene::createTexture(plain, 8, 4, _sScene::kTEXTUREFORMAT_RGBA8);
  ASSERT_NE(plain->glTexture, 0u);
  ASSERT_NE(plain->getLockBuffer(), nullptr);
  // A row of 8 texels at 4 bytes takes 32 bytes, so index 31 is the last byte of the first row;
  // the lock buffer starts out zeroed.
  EXPECT_EQ(static_cast<const unsigned char*>(plain->getLockBuffer())[31], 0);
  EXPECT_EQ(plain->width, 8);
  EXPECT_EQ(plain->mipFilter, 3);
  EXPECT_EQ(plain->wrapU, 2);
  EXPECT_EQ(plain->glTarget, static_cast<unsigned>(GL_TEXTURE_2D));
  EXPECT_EQ(_sRender::bk_texture[0], plain->glTexture);  // bound through the record
  // Bound directly, so that the queries below surely read this texture whatever the record holds.
  glBindTexture(GL_TEXTURE_2D, plain->glTexture);
  GLint w = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  EXPECT_EQ(w, 8);
  GLint wrap = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
  EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
  // Kept aside because destroyTexture sets the member to 0, and glIsTexture needs the old name.
  const GLuint name = plain->glTexture;
  _sScene::destroyTexture(plain);
  EXPECT_EQ(plain->getLockBuffer(), nullptr);
  EXPECT_EQ(plain->glTexture, 0u);
  EXPECT_FALSE(glIsTexture(name));
  // The record must not keep a deleted name, since GL may hand the same number to a later texture.
  EXPECT_EQ(_sRender::bk_texture[0], 0u);
  _sScene::destroyTexture(nullptr);

  // Depth formats make no texels: only the target is set.
  _sTexture* depth = make<_sTexture>();
  _sScene::createTexture(depth, 8, 8, _sScene::kTEXTUREFORMAT_D16);
  EXPECT_EQ(depth->glTexture, 0u);
  EXPECT_EQ(depth->getLockBuffer(), nullptr);
  EXPECT_EQ(depth->glTarget, static_cast<unsigned>(GL_TEXTURE_2D));
  plain->unlink();
  depth->unlink();
}

TEST_F(SceneFrame, TexturesFromFilesAndMemory) {
  up();
  const ddswriter::Bytes dds =
      ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1), [](uint32_t, uint32_t, uint32_t, uint32_t) { return 0xFF00FF00u; });
  _sTexture* texture = nullptr;
  _sTextureImage* image = nullptr;
  // Success hands out two objects, the texture and its image, and the caller unlinks both. The
  // const_cast is there because the parameter is not const.
  ASSERT_TRUE(_sScene::createTextureFromMemory(const_cast<unsigned char*>(dds.data()), dds.size(), &texture, &image));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getTextureImage(), image);
  EXPECT_NE(texture->glTexture, 0u);
  // Texture and image share one GL name; there is no second upload.
  EXPECT_EQ(texture->glTexture, image->getGLTexture());
  texture->unlink();
  image->unlink();

  const std::string path = _dir.file("green.dds");
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(dds.data(), 1, dds.size(), f);
  std::fclose(f);
  // Both pointers still name the objects unlinked above, so they are cleared before being used as
  // outputs again.
  texture = nullptr;
  image = nullptr;
  ASSERT_TRUE(_sScene::createTextureFromFile(path.c_str(), &texture, &image));
  EXPECT_STREQ(image->getFileName(), path.c_str());
  EXPECT_STREQ(image->getName(), path.c_str());
  EXPECT_NE(texture->glTexture, 0u);
  texture->unlink();
  image->unlink();

  // A missing file: the message, nothing handed out.
  texture = nullptr;
  image = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(_sScene::createTextureFromFile("/nonexistent/none.dds", &texture, &image));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[_sScene] err: can not open texture file[/nonexistent/none.dds]\n");
  EXPECT_EQ(texture, nullptr);
  EXPECT_EQ(image, nullptr);
  // No bytes at all: the memory read fails with its message, and nothing is handed out.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(_sScene::createTextureFromMemory(nullptr, 16, &texture, &image));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[_sScene] err: can not open texture file from memory\n");
  EXPECT_EQ(texture, nullptr);
  EXPECT_EQ(image, nullptr);
  // The file exists here, so the failure comes from the missing place for the texture.
  EXPECT_FALSE(_sScene::createTextureFromFile(path.c_str(), nullptr, &image));
}

TEST_F(SceneFrame, MultisampleQualityIsStoredAndThePacingOfXvfbIsTheTimer) {
  up();
  _sScene::setFSAASampleQuality(1);
  EXPECT_EQ(_sScene::getFSAASampleQuality(), 1u);
  // GL holds an error until it is read, so this also covers calls made before the quality was set.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));  // no hint without the extension
  EXPECT_TRUE(zirn::g_bUseUserVideoSyncControl);
}
