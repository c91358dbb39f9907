// Render targets on the tests' Mesa under Xvfb: framebuffer objects on render textures cleared
// through the state cache and copied into textures, the target switch, the clear's scissor,
// the viewport flip, render textures of every kind, pbuffer targets, the missing pbuffer
// configuration, and occlusion queries. Pixels are read back.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/GL/zirn_opengl_helper_glx.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "engine/tests/RecordingGL.h"
#include "engine/tests/SchemaSupport.h"
#include "engine/tests/TestDisplay.h"
#include "engine/window/WinProc.h"

namespace {

using _sSerial::_sTexture;
using schema_test::make;
using Param = _sSceneFrameBufferDef::_sSceneFrameBufferParam;
using Bytes = std::vector<unsigned char>;

// The tests' Y arithmetic rests on this size: the engine counts rows from the top and GL from the
// bottom, so a box at y with height h starts at GL row 480 - y - h.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

class RenderTarget : public schema_test::SchemaFramework {
protected:
  // The engine keeps its state in static members that outlive a test, so they are reset first. The
  // window size and title are set before initializeGraph because the window and its GL context
  // come up there.
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SchemaFramework::SetUp();
    _sSystem::resetForTest();
    _sScene::resetForTest();
    _sRender::resetForTest();
    _sSystem::ulWindowSizeX = kWidth;
    _sSystem::ulWindowSizeY = kHeight;
    std::strcpy(_sSystem::strTitleName, "render target test");
    _sScene::initializeGraph(nullptr);
    // The flag is how a failed start shows. TearDown tests the same flag, since googletest runs it
    // even after this assertion has failed.
    ASSERT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u) << "no GL context";
  }
  // The order matters: the recorder goes first so the clean-up reaches GL directly, the textures
  // go while a context still exists to delete them in, then the graphics, the window and the
  // framework's own state.
  void TearDown() override {
    recgl::uninstall();
    for (_sTexture* t : _textures) {
      // The GL side is released while t is still held; after unlink the pointer may no longer be
      // used.
      _sScene::destroyRenderTexture(t);
      t->unlink();
    }
    _textures.clear();
    if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0) _sScene::terminateGraph();
    sWinProc_DestroyWindow();
    SchemaFramework::TearDown();
    _sSystem::resetForTest();
  }

  // A render texture the fixture releases.
  _sTexture* renderTexture(unsigned short w, unsigned short h, _sScene::TEXTURE_FORMAT format) {
    _sTexture* t = make<_sTexture>();
    _sScene::createRenderTexture(t, w, h, static_cast<unsigned char>(format));
    _textures.push_back(t);
    return t;
  }
  // The texture is listed for release even when the engine makes nothing for it, as with a depth
  // format, so TearDown also meets entries whose glTexture is 0.
  _sTexture* cubeTexture(unsigned short size, _sScene::TEXTURE_FORMAT format, uint32_t levels) {
    _sTexture* t = make<_sTexture>();
    _sScene::createRenderCubeTextureWithMipMap(t, size, static_cast<unsigned char>(format), levels, false);
    _textures.push_back(t);
    return t;
  }
  // Describes an RGBA8 target with 24 depth and 8 stencil bits that asks for a framebuffer object.
  // The pbuffer tests pass null textures and then change bUseFBO or ulSample, which is not set
  // here, in the returned copy.
  static Param fboParam(_sTexture* colour, _sTexture* depth, uint32_t w = kWidth, uint32_t h = kHeight) {
    Param p;
    p.ulWidth = w;
    p.ulHeight = h;
    p.ulFormat = _sScene::kTEXTUREFORMAT_RGBA8;
    p.ucDepthBits = 24;
    p.ucStencilBits = 8;
    p.bUseFBO = true;
    p.pColorTexture = colour;
    p.pDepthTexture = depth;
    return p;
  }
  // The rectangle is in the engine's coordinates, with y counted down from the top. fw and fh give
  // the size of the target to flip against; -1 for both stands for the window's size.
  static void viewport(int x, int y, int w, int h, int fw, int fh) {
    const _sScreenCoord rect = {x, y, w, h, fw, fh};
    _sRender::setViewport(&rect);
  }
  // The colour at GL pixel (x, y) of what is bound for reading, as 0xAARRGGBB.
  static uint32_t pixel(int x, int y) {
    // GL delivers the bytes as R, G, B, A, and they are put together by hand so that the result
    // compares directly with the colour constants: 255, 0, 0, 255 becomes 0xFFFF0000. The read
    // goes to the current target, so a test must switch targets before it calls this.
    unsigned char p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  // A texture's level 0 as 0xAARRGGBB texels, rows from GL's bottom.
  static std::vector<uint32_t> texels(const _sTexture* t) {
    std::vector<uint32_t> out(static_cast<size_t>(t->width) * t->height);
    // This bind goes past the renderer's record: afterwards t is bound on the active unit,
    // whatever bk_texture says.
    glBindTexture(GL_TEXTURE_2D, t->glTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // BGRA with the reversed packed type puts blue in the lowest byte and alpha in the highest of
    // each 32-bit value, which gives 0xAARRGGBB on any byte order.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.data());
    return out;
  }
  // bind and face are separate because a cube map is bound as a whole but queried by face; for a
  // 2D texture both are GL_TEXTURE_2D. The texture stays bound afterwards.
  static GLint level(GLenum bind, GLuint name, GLenum face, GLint lvl, GLenum what) {
    glBindTexture(bind, name);
    // A query that GL rejects writes nothing, and -1 keeps that apart from the valid answer 0 for
    // a level that does not exist.
    GLint v = -1;
    glGetTexLevelParameteriv(face, lvl, what, &v);
    return v;
  }

  // TearDown destroys and unlinks everything listed here, so a test must not release these
  // textures itself.
  std::vector<_sTexture*> _textures;
};

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
// Used as a background no clear produces, so that texels a copy left alone can be told from those
// it wrote.
constexpr uint32_t kGrey = 0xFF404040u;

}  // namespace

TEST_F(RenderTarget, AFramebufferObjectIsClearedThroughTheCacheAndCopiedToTheRowsOfTheTexture) {
  _sTexture* colour = renderTexture(kWidth, kHeight, _sScene::kTEXTUREFORMAT_RGBA8);
  _sTexture* depth = renderTexture(kWidth, kHeight, _sScene::kTEXTUREFORMAT_D24S8);
  EXPECT_EQ(colour->textureFlags, 0x24);
  EXPECT_EQ(depth->textureFlags, 0x3C);
  _sSceneFrameBuffer target;
  Param param = fboParam(colour, depth);
  ASSERT_TRUE(target.initialize(&param));
  ASSERT_TRUE(target.isFrameBufferObject());
  EXPECT_EQ(target.getDrawable(), nullptr);

  // Forwarding both records the calls and passes them on to GL, so the test can check the call
  // list and the resulting pixels together.
  recgl::install(/*forward=*/true);
  _sRender::setRenderTarget(&target, true, true);
  viewport(0, 0, kWidth, kHeight, kWidth, kHeight);
  // Drops the calls made by the target switch and the viewport, so that the next check sees those
  // of the clear alone.
  recgl::g_calls.clear();
  _sRender::clear(true, true, true, _sSerial::_sColor8{kRed}, 1.0f, 0);
  EXPECT_TRUE(recgl::callsTo("scissor").empty()) << "a viewport over the whole target needs no scissor";
  EXPECT_EQ(pixel(0, 0), kRed);
  EXPECT_EQ(pixel(kWidth - 1, kHeight - 1), kRed);

  // The top 32 rows blue and the next 32 green, each a partial clear of its own.
  viewport(0, 0, kWidth, 32, kWidth, kHeight);
  _sRender::clear(true, false, false, _sSerial::_sColor8{kBlue}, 1.0f, 0);
  // The partial clear needs the scissor test for its own use and has to switch it off again in GL
  // and in the shadow alike. If the two differed, a later change of the state would be judged by a
  // wrong record.
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_FALSE(_sRender::bk_isEnableScissorTest);
  viewport(0, 32, kWidth, 32, kWidth, kHeight);
  _sRender::clear(true, false, false, _sSerial::_sColor8{kGreen}, 1.0f, 0);
  // The engine's rows 0 to 31 start at GL row 480 - 0 - 32 = 448, and rows 32 to 63 at 480 - 32 -
  // 32 = 416.
  EXPECT_EQ(recgl::callsTo("scissor"), (std::vector<std::string>{"scissor 0 448 640 32", "scissor 0 416 640 32"}));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_EQ(pixel(5, 479), kBlue);
  EXPECT_EQ(pixel(5, 448), kBlue);
  EXPECT_EQ(pixel(5, 447), kGreen);
  EXPECT_EQ(pixel(5, 416), kGreen);
  EXPECT_EQ(pixel(5, 415), kRed);

  // 64 x 64 at the top left into a 128-high texture at offset (0, 0): read from GL y 416,
  // written at GL y 64.
  _sTexture* copy = renderTexture(128, 128, _sScene::kTEXTUREFORMAT_RGBA8);
  std::vector<uint32_t> grey(128 * 128, kGrey);
  glBindTexture(GL_TEXTURE_2D, copy->glTexture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 128, 128, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, grey.data());
  // The source block covers GL rows 416 to 479: green up to 447, blue from 448. It lands on rows
  // 64 to 127 of the copy, so green fills 64 to 95 and blue 96 to 127, in columns 0 to 63. Row 63
  // and column 64 lie just outside and must stay grey.
  target.copyFrameToTexture(copy, 0, 0, 0, 0, 64, 64, true);
  EXPECT_EQ(_sRender::bk_pFrameBuffer, &target);  // the target it switched to is current again
  const std::vector<uint32_t> t = texels(copy);
  auto at = [&](int x, int y) { return t[static_cast<size_t>(y) * 128 + x]; };
  EXPECT_EQ(at(0, 63), kGrey);
  EXPECT_EQ(at(0, 64), kGreen);
  EXPECT_EQ(at(63, 95), kGreen);
  EXPECT_EQ(at(0, 96), kBlue);
  EXPECT_EQ(at(63, 127), kBlue);
  EXPECT_EQ(at(64, 127), kGrey);

  // Only engine-made render textures when asked so.
  _sTexture* loaded = make<_sTexture>();
  // Sharing the GL name of copy makes a wrongly accepted copy visible, because it would change the
  // texels read from copy.
  loaded->glTexture = copy->glTexture;
  loaded->width = 128;
  loaded->height = 128;
  target.copyFrameToTexture(loaded, 0, 0, 0, 128, 64, 64, true);
  EXPECT_EQ(texels(copy), t);
  // The name belongs to copy, which the fixture releases, so loaded gives it up before it is
  // unlinked.
  loaded->glTexture = 0;
  loaded->unlink();

  // Without the copy entry points the target's bottom-left texture-sized block is read back
  // and uploaded as a new texture (in a pixel format GL takes: RGBA bytes).
  zirn::g_glh_helper.is_copy_texture = false;
  _sTexture* readBack = renderTexture(64, 64, _sScene::kTEXTUREFORMAT_RGBA8);
  const unsigned int oldName = readBack->glTexture;
  target.copyFrameToTexture(readBack, 0, 0, 0, 0, 64, 64, true);
  zirn::g_glh_helper.is_copy_texture = true;
  EXPECT_NE(readBack->glTexture, oldName);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(level(GL_TEXTURE_2D, readBack->glTexture, GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
  // The arguments ask for the top-left block, which is blue and green, yet the result is all red:
  // this path reads GL rows 0 to 63, far below the stripes that begin at row 416.
  EXPECT_EQ(texels(readBack), std::vector<uint32_t>(64 * 64, kRed));

  // The target is still the current one here. Its end must also clear the renderer's records, or
  // bk_pFrameBuffer would go on pointing at a local object and bk_fb at a deleted name.
  target.terminate();
  EXPECT_FALSE(target.isFrameBufferObject());
  EXPECT_EQ(_sRender::bk_fb, 0u);
  EXPECT_EQ(_sRender::bk_pFrameBuffer, nullptr);
}

TEST_F(RenderTarget, SwitchingBindsOnceReattachesANewCubeFaceAndGoesBackToTheWindow) {
  _sTexture* colour = renderTexture(64, 64, _sScene::kTEXTUREFORMAT_RGBA8);
  _sTexture* depth = renderTexture(64, 64, _sScene::kTEXTUREFORMAT_D24S8);
  _sSceneFrameBuffer target;
  Param param = fboParam(colour, depth, 64, 64);
  ASSERT_TRUE(target.initialize(&param));

  recgl::install(true);
  _sRender::setRenderTarget(&target, true, true);
  // The same target again: the renderer finds it current and binds nothing, which is why one bind
  // is counted for two calls.
  _sRender::setRenderTarget(&target, true, true);
  EXPECT_EQ(recgl::callsTo("bindFramebuffer").size(), 1u);
  EXPECT_TRUE(recgl::callsTo("disable").empty()) << "no reset for a framebuffer object";
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  EXPECT_EQ(static_cast<uint32_t>(bound), target.getFrameBufferObject());

  // Back to the window: framebuffer 0, the window's context kept, every shadow reset.
  _sRender::setEnableAlphaBlend(true);
  recgl::g_calls.clear();
  _sRender::setRenderTarget(nullptr, false, true);
  EXPECT_EQ(recgl::callsTo("bindFramebuffer"), (std::vector<std::string>{"bindFramebuffer 0x8d40 0"}));
  EXPECT_FALSE(recgl::callsTo("polygonMode").empty());
  EXPECT_FALSE(_sRender::bk_isAlphaBlend);
  // A framebuffer object lives in the window's own context, so going back needs only a bind of
  // framebuffer 0 and no context switch; a pbuffer target differs in this.
  EXPECT_EQ(glXGetCurrentContext(), g_hGLContext);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  EXPECT_EQ(bound, 0);
  // Null asks for the window, but the renderer reports the primary frame buffer object as current
  // rather than null.
  EXPECT_EQ(_sRender::getCurrentFrameBuffer(), _sScene::_pPrimaryFrameBuffer);

  // A cube-map colour target: a changed face is attached again without a new bind.
  _sTexture* cube = cubeTexture(64, _sScene::kTEXTUREFORMAT_RGBA8, 1);
  cube->setFaceNumber(_sScene::kCUBEMAP_FACENO_POSITIVE_Y);
  _sSceneFrameBuffer cubeTarget;
  Param cubeParam = fboParam(cube, depth, 64, 64);
  ASSERT_TRUE(cubeTarget.initialize(&cubeParam));
  recgl::g_calls.clear();
  _sRender::setRenderTarget(&cubeTarget, true, true);
  _sRender::setRenderTarget(&cubeTarget, true, true);
  // The target object is the same as before, so comparing targets is not enough: the renderer must
  // also notice that the face of its colour texture has changed.
  cube->setFaceNumber(_sScene::kCUBEMAP_FACENO_NEGATIVE_Z);
  _sRender::setRenderTarget(&cubeTarget, true, true);
  EXPECT_EQ(recgl::callsTo("bindFramebuffer").size(), 1u);
  const std::string name = std::to_string(cube->glTexture);
  // Three switches give one bind and two rounds of attaching. 0x8517 is the positive Y face and
  // 0x851a the negative Z face; the depth texture is attached anew along with the colour face each
  // time, and the repeated switch in between adds nothing.
  EXPECT_EQ(recgl::callsTo("framebufferTexture2D"),
            (std::vector<std::string>{"framebufferTexture2D 0x8ce0 0x8517 " + name + " 0",
                                      "framebufferTexture2D 0x8d00 0xde1 " + std::to_string(depth->glTexture) + " 0",
                                      "framebufferTexture2D 0x8ce0 0x851a " + name + " 0",
                                      "framebufferTexture2D 0x8d00 0xde1 " + std::to_string(depth->glTexture) + " 0"}));
  // Asks about the framebuffer bound at this moment, so it has to come before the switch back to
  // the window.
  EXPECT_TRUE(checkFrameBufferStatus());
  // The targets are locals, so the window is made current before they go out of scope.
  _sRender::setRenderTarget(nullptr, true, true);
}

TEST_F(RenderTarget, BuildingAndReleasingAnotherTargetKeepsTheCurrentOneAndTheUnitRecord) {
  // Unit 0 holds a texture through the renderer's record.
  _sTexture* held = renderTexture(16, 16, _sScene::kTEXTUREFORMAT_RGBA8);
  _sRender::bindTexture(0, GL_TEXTURE_2D, held->glTexture);
  _sTexture* colour = renderTexture(64, 64, _sScene::kTEXTUREFORMAT_RGBA8);
  _sTexture* depth = renderTexture(64, 64, _sScene::kTEXTUREFORMAT_D24S8);
  _sSceneFrameBuffer current;
  Param param = fboParam(colour, depth, 64, 64);
  ASSERT_TRUE(current.initialize(&param));
  _sRender::setRenderTarget(&current, true, true);
  viewport(0, 0, 64, 64, 64, 64);

  // A second target is built while the first is current.
  _sTexture* otherColour = renderTexture(32, 32, _sScene::kTEXTUREFORMAT_RGBA8);
  _sTexture* otherDepth = renderTexture(32, 32, _sScene::kTEXTUREFORMAT_D24S8);
  // Creating textures may have changed what unit 0 holds. Binding held again makes sure that the
  // checks below measure initialize alone.
  _sRender::bindTexture(0, GL_TEXTURE_2D, held->glTexture);
  _sSceneFrameBuffer other;
  Param otherParam = fboParam(otherColour, otherDepth, 32, 32);
  // Building a target has to bind its own framebuffer for a while. Afterwards GL's framebuffer and
  // texture bindings must be those from before, and still agree with the renderer's records.
  ASSERT_TRUE(other.initialize(&otherParam));
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  EXPECT_EQ(static_cast<uint32_t>(bound), current.getFrameBufferObject());
  GLint texture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  EXPECT_EQ(static_cast<uint32_t>(texture), held->glTexture);
  EXPECT_EQ(_sRender::bk_texture[0], held->glTexture);
  // The renderer takes this target for the current one and binds nothing. If initialize had left
  // the other framebuffer bound, the clear would go there and colour would not turn red.
  _sRender::setRenderTarget(&current, true, true);
  _sRender::clear(true, true, false, _sSerial::_sColor8{kRed}, 1.0f, 0);
  EXPECT_EQ(texels(colour), std::vector<uint32_t>(64 * 64, kRed));

  // Releasing the other target leaves the current one bound.
  other.terminate();
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  EXPECT_EQ(static_cast<uint32_t>(bound), current.getFrameBufferObject());
  EXPECT_EQ(_sRender::bk_fb, current.getFrameBufferObject());
  _sRender::setRenderTarget(&current, true, true);
  // A second colour is needed, since red is already in the texture from the clear before and could
  // not show that this one arrived.
  _sRender::clear(true, false, false, _sSerial::_sColor8{kGreen}, 1.0f, 0);
  EXPECT_EQ(texels(colour), std::vector<uint32_t>(64 * 64, kGreen));

  // The record of unit 0 is still true: unbinding disables texturing there.
  _sRender::bindTexture(0, GL_TEXTURE_2D, held->glTexture);
  _sRender::bindTexture(0, GL_TEXTURE_2D, 0);
  // GL answers for the active texture unit, so the check relies on bindTexture having left unit 0
  // active.
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  _sRender::setRenderTarget(nullptr, true, true);
}

TEST_F(RenderTarget, ViewportFlipsAgainstTheWindowAndTheClearStaysInsideItsScissor) {
  viewport(0, 10, 200, 100, -1, -1);
  GLint v[4] = {};
  glGetIntegerv(GL_VIEWPORT, v);
  // 480 - 10 - 100 = 370: the flip uses the window's height and puts the lower edge of the box at
  // GL's origin corner.
  EXPECT_EQ(v[1], 370);
  EXPECT_EQ(v[3], 100);

  _sRender::setRenderTarget(nullptr, true, true);
  viewport(0, 0, kWidth, kHeight, -1, -1);
  _sRender::clear(true, false, false, _sSerial::_sColor8{kRed}, 1.0f, 0);
  viewport(100, 100, 50, 40, -1, -1);  // GL rows 340 to 379, columns 100 to 149
  _sRender::clear(true, false, false, _sSerial::_sColor8{kGreen}, 1.0f, 0);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  // Two opposite corners inside the box and the nearest pixels outside on each of its four sides,
  // so an error of a single row or column in the flip shows up.
  EXPECT_EQ(pixel(100, 340), kGreen);
  EXPECT_EQ(pixel(149, 379), kGreen);
  EXPECT_EQ(pixel(99, 340), kRed);
  EXPECT_EQ(pixel(150, 379), kRed);
  EXPECT_EQ(pixel(100, 339), kRed);
  EXPECT_EQ(pixel(100, 380), kRed);
  _sScreenCoord scissor;
  // The clear switches its scissor test off but leaves its box in the record, so this returns the
  // last viewport's x and width in the engine's coordinates.
  _sRender::getScissor(&scissor);
  EXPECT_EQ(scissor.slX, 100);
  EXPECT_EQ(scissor.slWidth, 50);

  // A scissor test already on limits the clear to its own box and stays on.
  const _sScreenCoord box = {0, 0, 10, 10, -1, -1};
  // Ten by ten at the window's top left, which is GL rows 470 to 479 and columns 0 to 9. Column 10
  // is the first the blue clear must not reach, although the viewport covers the whole window.
  _sRender::setScissor(&box);
  _sRender::setEnableScissorTest(true);
  viewport(0, 0, kWidth, kHeight, -1, -1);
  _sRender::clear(true, false, false, _sSerial::_sColor8{kBlue}, 1.0f, 0);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_EQ(pixel(0, 479), kBlue);
  EXPECT_EQ(pixel(10, 479), kRed);
}

TEST_F(RenderTarget, RenderTexturesOfEveryKind) {
  // D24S8 with packed depth-stencil, and without it a 24-bit depth texture.
  _sTexture* packed = renderTexture(32, 32, _sScene::kTEXTUREFORMAT_D24S8);
  EXPECT_EQ(level(GL_TEXTURE_2D, packed->glTexture, GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_DEPTH24_STENCIL8);
  EXPECT_EQ(level(GL_TEXTURE_2D, packed->glTexture, GL_TEXTURE_2D, 0, GL_TEXTURE_STENCIL_SIZE), 8);
  // Switched off for just one creation. The flag is read while the texture is made, so packed
  // keeps its stencil and only fallback goes without.
  zirn::g_glh_helper.is_packed_depth_stencil = false;
  _sTexture* fallback = renderTexture(32, 32, _sScene::kTEXTUREFORMAT_D24S8);
  zirn::g_glh_helper.is_packed_depth_stencil = true;
  EXPECT_EQ(level(GL_TEXTURE_2D, fallback->glTexture, GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT),
            GL_DEPTH_COMPONENT24);
  EXPECT_EQ(level(GL_TEXTURE_2D, fallback->glTexture, GL_TEXTURE_2D, 0, GL_TEXTURE_STENCIL_SIZE), 0);
  // The engine's record looks the same for both kinds. Neither format nor textureFlags tells
  // whether the GL texture really has stencil bits.
  EXPECT_EQ(fallback->format, _sScene::kTEXTUREFORMAT_D24S8);
  EXPECT_EQ(fallback->textureFlags, 0x3C);

  // A colour render texture: clamped, linear, one level, LOD up to 12.
  _sTexture* colour = renderTexture(16, 8, _sScene::kTEXTUREFORMAT_RGBA8);
  glBindTexture(GL_TEXTURE_2D, colour->glTexture);
  GLint i = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &i);
  EXPECT_EQ(i, GL_CLAMP_TO_EDGE);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &i);
  EXPECT_EQ(i, GL_LINEAR);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &i);
  EXPECT_EQ(i, 0);
  GLfloat f = 0.0f;
  glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, &f);
  EXPECT_EQ(f, 12.0f);
  EXPECT_EQ(level(GL_TEXTURE_2D, colour->glTexture, GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH), 16);
  EXPECT_EQ(colour->glTarget, static_cast<unsigned>(GL_TEXTURE_2D));

  // A cube map asked for 0 levels gets one level on each face; a depth format makes nothing.
  _sTexture* cube = cubeTexture(64, _sScene::kTEXTUREFORMAT_RGBA8, 0);
  EXPECT_EQ(cube->glTarget, static_cast<unsigned>(GL_TEXTURE_CUBE_MAP));
  EXPECT_EQ(cube->textureFlags, 0x25);
  for (GLenum face = 0; face < 6; ++face) {
    EXPECT_EQ(level(GL_TEXTURE_CUBE_MAP, cube->glTexture, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_WIDTH), 64);
    // GL reports width 0 for a level with no image, which proves that the request for 0 levels
    // made level 0 and nothing more.
    EXPECT_EQ(level(GL_TEXTURE_CUBE_MAP, cube->glTexture, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 1, GL_TEXTURE_WIDTH), 0);
  }
  glBindTexture(GL_TEXTURE_CUBE_MAP, cube->glTexture);
  glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, &i);
  EXPECT_EQ(i, 0);
  // In fixed-function GL an enabled cube map takes precedence over a 2D texture on the same unit,
  // so one left enabled here would hide the textures drawn later.
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
  _sTexture* mipped = cubeTexture(64, _sScene::kTEXTUREFORMAT_RGBA8, 3);
  // Level 2 is the last of the three levels: 64 halved twice is 16. The negative Z face is the
  // last of the six, so the whole loop over the faces must have run.
  EXPECT_EQ(level(GL_TEXTURE_CUBE_MAP, mipped->glTexture, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 2, GL_TEXTURE_WIDTH), 16);
  EXPECT_EQ(mipped->useMipmap, 1);
  _sTexture* depthCube = cubeTexture(64, _sScene::kTEXTUREFORMAT_D24X8, 1);
  // A refused format leaves the name and the target at 0 and raises no GL error, so callers
  // recognise the refusal by glTexture.
  EXPECT_EQ(depthCube->glTexture, 0u);
  EXPECT_EQ(depthCube->glTarget, 0u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTarget, PbufferTargetsWhenAFramebufferObjectIsNotToBe) {
  struct Case {
    const char* name;
    uint32_t samples;
    bool packedDepthStencil;
    bool useFBO;
    // What initialize leaves in the caller's Param, which starts out as true in each case. Without
    // packed depth-stencil it stays true although a pbuffer is made, so isFrameBufferObject is the
    // one to ask about the result.
    bool recordedUseFBO;
  };
  const Case cases[] = {
      {"multisampled", 2, true, true, false},
      {"no packed depth-stencil", 0, false, true, true},
      {"framebuffer objects switched off", 0, true, false, false},
  };
  for (const Case& c : cases) {
    zirn::g_glh_helper.is_packed_depth_stencil = c.packedDepthStencil;
    _sScene::setIsUseFBO(c.useFBO);
    _sSceneFrameBuffer target;
    Param param = fboParam(nullptr, nullptr, 64, 64);
    param.ulSample = c.samples;
    // Output that initialize writes to the standard output is caught and dropped, to keep it out
    // of the test log.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(target.initialize(&param)) << c.name;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(param.bUseFBO, c.recordedUseFBO) << c.name;
    EXPECT_FALSE(target.isFrameBufferObject()) << c.name;
    ASSERT_NE(target.getDrawable(), nullptr) << c.name;
    EXPECT_NE(target.getDrawable()->display, nullptr) << c.name;
    EXPECT_NE(target.getDrawable()->context, nullptr) << c.name;
    EXPECT_NE(target.getDrawable()->context, g_hGLContext) << c.name;
  }
  // Both switches are global, and the loop leaves them at the values of its last case.
  zirn::g_glh_helper.is_packed_depth_stencil = true;
  _sScene::setIsUseFBO(true);

  // A pbuffer of its own context: drawn into through the target switch, copied into a texture
  // that the window's context sees, and left for the window again.
  _sSceneFrameBuffer pbuffer;
  Param param = fboParam(nullptr, nullptr, 64, 64);
  param.bUseFBO = false;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(pbuffer.initialize(&param));
  testing::internal::GetCapturedStdout();
  // Unlike a framebuffer object, a pbuffer has a context of its own, and the switch has to make
  // that one current before any drawing.
  _sRender::setRenderTarget(&pbuffer, true, true);
  EXPECT_EQ(glXGetCurrentContext(), pbuffer.getDrawable()->context);
  viewport(0, 0, 64, 64, 64, 64);
  _sRender::clear(true, true, false, _sSerial::_sColor8{kGreen}, 1.0f, 0);
  EXPECT_EQ(pixel(10, 10), kGreen);
  _sRender::setRenderTarget(nullptr, true, true);
  EXPECT_EQ(glXGetCurrentContext(), g_hGLContext);

  _sTexture* copy = renderTexture(64, 64, _sScene::kTEXTUREFORMAT_RGBA8);
  // Called while the window is current: the copy has to enter the pbuffer's context to read its
  // pixels and then return to the caller's.
  pbuffer.copyFrameToTexture(copy, 0, 0, 0, 0, 32, 32, true);
  EXPECT_EQ(glXGetCurrentContext(), g_hGLContext);  // the window's again after the copy
  EXPECT_EQ(texels(copy)[63 * 64], kGreen);          // top-left texel, GL row 63
  pbuffer.terminate();
  EXPECT_NE(g_hGLContext, nullptr);  // a pbuffer's end leaves the window's context
  EXPECT_EQ(glXGetCurrentContext(), g_hGLContext);
}

TEST_F(RenderTarget, MissingPbufferConfigurationEndsTheProcessWithItsMessage) {
  // In this style the child process runs the test binary anew, with its own display connection and
  // GL context, instead of going on in a fork of this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Xvfb has no floating-point pbuffer configuration.
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the message goes to the standard output
        _sSceneFrameBuffer target;
        Param param = fboParam(nullptr, nullptr, 64, 64);
        param.bUseFBO = false;
        param.ulFormat = _sScene::kTEXTUREFORMAT_R32F;
        param.ulSample = 4;
        target.initialize(&param);
      },
      testing::ExitedWithCode(255), "can't Find PBuffer pixelformat\n R=32, G=0, B=0, A=0, Depth=24, Stencil=8");
}

TEST_F(RenderTarget, AnOcclusionQueryCountsTheDrawnPixels) {
  unsigned int query = 0;
  EXPECT_FALSE(_sScene::createOcclusionQuery(nullptr));
  ASSERT_TRUE(_sScene::createOcclusionQuery(&query));
  // With culling off, the winding of the quad cannot decide whether it is drawn.
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(0), _sScene::kCMPKIND_LESSEQUAL, false);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit is one pixel, and the corners fall on pixel edges rather than centres, so the count
  // is exact: 30 - 10 = 20 columns by 40 - 10 = 30 rows, or 600.
  glOrtho(0, kWidth, 0, kHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // GL allows no query to begin or end between glBegin and glEnd, so the pair encloses the whole
  // primitive.
  _sScene::startOcclusionQuery(query);
  glBegin(GL_QUADS);
  glVertex2f(10, 10);
  glVertex2f(30, 10);
  glVertex2f(30, 40);
  glVertex2f(10, 40);
  glEnd();
  _sScene::endOcclusionQuery(query);
  EXPECT_EQ(_sScene::getOcclusionResult(query), 20u * 30u);
  _sScene::destroyOcclusionQuery(query);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
