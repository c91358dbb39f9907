// The renderer's frame buffers and its render-target switch on the tests' Mesa: the textures a
// frame buffer makes, the sizes it refuses, the multisampled twin of every kind (complete
// within Mesa's sample limit, its edges resolved into blended pixels and its depth copied in
// the resolve target's format), and cRender::setRenderTarget's binding, its hands-off
// attachments, its reset and the GLX context switch of a pbuffer.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <cstdint>

#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/window/WinProc.h"
#include "game/renderer/Render.h"
#include "game/tests/renderer/RenderTargetFixture.h"

namespace {

using render_test::boundFramebuffer;
using render_test::download;
using render_test::Image;

const zirn::glh_helper& glh() { return zirn::g_glh_helper; }

class FrameBufferOnMesa : public render_test::RenderTargetTest {};
class RenderOnMesa : public render_test::RenderTargetTest {};

// Whether the framebuffer object is complete; the binding is put back.
bool complete(uint32_t name) {
  const GLint before = boundFramebuffer();
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, name);
  const bool ok =
      glh().glCheckFramebufferStatus(GL_FRAMEBUFFER_EXT) == static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT);
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(before));
  return ok;
}

// The depth the object holds at (x, y); the binding is put back.
float depthAt(uint32_t name, int x, int y) {
  const GLint before = boundFramebuffer();
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, name);
  float d = -1.0f;
  glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(before));
  return d;
}

// Into the frame buffer through the renderer's switch: black cleared to depth 1, then a white
// triangle over the lower-left half at window depth 0.5, drawn by the fixed-function path.
void drawHalfTriangle(cFrameBuffer* fb) {
  _sRender::initializeRenderStatus();
  // Neither texture nor lighting stands between the vertex colour and the pixels.
  for (unsigned long unit = 0; unit < 8; ++unit) _sRender::loadTexture(unit, nullptr);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_TEXTURE_2D);
  cRender::setRenderTarget(fb, false);
  glViewport(0, 0, static_cast<GLsizei>(fb->getWidth()), static_cast<GLsizei>(fb->getHeight()));
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glBegin(GL_TRIANGLES);
  glColor4ub(255, 255, 255, 255);
  glVertex3f(-1, -1, 0);
  glVertex3f(1, -1, 0);
  glVertex3f(-1, 1, 0);
  glEnd();
}

// Pixels of the image that are neither black nor white: a resolved edge.
int blendedPixels(const Image& image) {
  int n = 0;
  for (int y = 0; y < image.h; ++y)
    for (int x = 0; x < image.w; ++x) {
      const int r = image.at(x, y).r;
      if (r > 8 && r < 247) ++n;
    }
  return n;
}

TEST_F(FrameBufferOnMesa, TexturesMadeForWhatTheCallerLeavesOut) {
  struct Case {
    const char* what;
    uint8_t depthBits, stencilBits;
    bool cube;
    bool depthMade;
    _sScene::TEXTURE_FORMAT depthFormat;
    bool fbo;
  };
  // Other stencil counts than 8 get a depth texture without stencil, which the engine still
  // attaches as stencil: no framebuffer object comes of it (the renderer asks for 0 or 8).
  const Case cases[] = {
      {"depth and stencil", 24, 8, false, true, _sScene::kTEXTUREFORMAT_D24S8, true},
      {"depth alone", 24, 0, false, true, _sScene::kTEXTUREFORMAT_D24X8, true},
      {"other stencil bits", 24, 4, false, true, _sScene::kTEXTUREFORMAT_D24X8, false},
      {"no depth", 0, 8, false, false, _sScene::kTEXTUREFORMAT_D24X8, true},
      {"cube", 24, 8, true, true, _sScene::kTEXTUREFORMAT_D24S8, true},
  };
  for (const Case& c : cases) {
    cFrameBuffer fb;
    testing::internal::CaptureStdout();
    const bool made = fb.initialize(64, 32, _sScene::kTEXTUREFORMAT_RGBA8, c.depthBits, c.stencilBits, nullptr,
                                    nullptr, false, c.cube);
    testing::internal::GetCapturedStdout();
    if (c.fbo) {
      ASSERT_TRUE(made) << c.what;
    }
    ASSERT_NE(fb.getColorTexture(), nullptr) << c.what;
    EXPECT_EQ(fb.getParam().pColorTexture, fb.getColorTexture()) << c.what;
    EXPECT_EQ(fb.getColorTexture()->width, 64) << c.what;
    EXPECT_EQ((fb.getColorTexture()->textureFlags & _sSerial::_sTexture::kFLAG_CUBEMAP) != 0, c.cube) << c.what;
    if (!c.cube) {
      EXPECT_EQ(fb.getColorTexture()->height, 32) << c.what;
    }
    EXPECT_EQ(fb.getDepthTexture() != nullptr, c.depthMade) << c.what;
    if (c.depthMade) {
      EXPECT_EQ(fb.getDepthTexture()->format, c.depthFormat) << c.what;
      EXPECT_EQ(fb.getDepthTexture()->height, c.cube ? 64 : 32) << c.what << ": a cube's depth is square";
    }
    EXPECT_EQ(fb.isFrameBufferObject(), c.fbo) << c.what;
    EXPECT_EQ(fb.getResolveFrameBuffer(), fb.getFrameBufferObject()) << c.what;
    if (!c.cube && c.fbo) {
      EXPECT_TRUE(complete(fb.getFrameBufferObject())) << c.what;
    }
    fb.destroy();
    EXPECT_EQ(fb.getColorTexture(), nullptr) << c.what;
    EXPECT_FALSE(fb.isFrameBufferObject()) << c.what;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameBufferOnMesa, SuppliedTexturesStayTheirOwners) {
  cFrameBuffer* owner = buffer(32, 32, 24, 8);
  _sSerial::_sTexture* colour = owner->getColorTexture();
  _sSerial::_sTexture* depth = owner->getDepthTexture();
  const int32_t references = colour->getRefCount();
  {
    cFrameBuffer borrower;
    ASSERT_TRUE(borrower.initialize(32, 32, _sScene::kTEXTUREFORMAT_RGBA8, 24, 8, colour, depth, false, false));
    EXPECT_EQ(borrower.getColorTexture(), nullptr);
    EXPECT_EQ(borrower.getDepthTexture(), nullptr);
    EXPECT_EQ(borrower.getParam().pColorTexture, colour);
    EXPECT_EQ(borrower.getParam().pDepthTexture, depth);
  }
  EXPECT_EQ(colour->getRefCount(), references);
  EXPECT_NE(colour->glTexture, 0u) << "still the owner's GL texture";
}

TEST_F(FrameBufferOnMesa, SizesOutsideSixteenBitsAreRefusedBeforeAnythingIsMade) {
  const struct {
    uint32_t w, h;
  } cases[] = {{0, 32}, {32, 0}, {65536, 32}, {32, 70000}, {0xFFFFFFFFu, 1}};
  for (const auto& c : cases) {
    cFrameBuffer fb;
    EXPECT_FALSE(fb.initialize(c.w, c.h, _sScene::kTEXTUREFORMAT_RGBA8, 24, 8, nullptr, nullptr, false, false))
        << c.w << " x " << c.h;
    EXPECT_EQ(fb.getColorTexture(), nullptr);
    EXPECT_EQ(fb.getDepthTexture(), nullptr);
    EXPECT_FALSE(fb.isFrameBufferObject());
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameBufferOnMesa, EveryKindOfTwinIsCompleteWithinTheSampleLimit) {
  cFrameBuffer* fb = buffer(64, 64, 24, 8);
  if (!fb->isSupportAA()) GTEST_SKIP() << "no multisampled framebuffer objects";
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES_EXT, &most);
  for (int32_t id = 0; id <= 6; ++id) {
    const auto kind = static_cast<cFrameBuffer::AA_ID>(id);
    fb->createAABuffer(kind);
    EXPECT_NE(fb->getAAFrameBuffer(), 0u) << id;
    EXPECT_TRUE(complete(fb->getAAFrameBuffer())) << id << ": asked for " << cFrameBuffer::getSampleCount(kind).colour;
    EXPECT_LE(fb->getAASampleCount(), static_cast<uint32_t>(most)) << id;
    EXPECT_FALSE(fb->isEnableAA()) << id << ": a new twin stays off";
    EXPECT_EQ(fb->getFrameBufferObject(), fb->getResolveFrameBuffer()) << id;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << id;
  }
  fb->destroyAABuffer();
  EXPECT_EQ(fb->getAAFrameBuffer(), 0u);
  EXPECT_EQ(fb->getAAColorRenderBuffer(), 0u);
  EXPECT_EQ(fb->getAADepthRenderBuffer(), 0u);
}

TEST_F(FrameBufferOnMesa, ResolveBlendsTheEdgesAndCopiesTheDepth) {
  // A supplied depth texture of another depth size: the twin's depth storage must take its
  // format, or GL refuses the whole blit, colour included.
  struct Case {
    const char* what;
    uint8_t stencilBits;
    bool suppliedDepth16;
  };
  const Case cases[] = {{"depth and stencil", 8, false}, {"depth alone", 0, false}, {"supplied 16-bit depth", 0, true}};
  for (const Case& c : cases) {
    _sSerial::_sTexture* depth16 = nullptr;
    cFrameBuffer* fb = nullptr;
    if (c.suppliedDepth16) {
      depth16 = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
      ASSERT_NE(depth16, nullptr);
      _sScene::createRenderTexture(depth16, 64, 64, _sScene::kTEXTUREFORMAT_D16);
      buffers_.push_back(std::make_unique<cFrameBuffer>());
      fb = buffers_.back().get();
      ASSERT_TRUE(fb->initialize(64, 64, _sScene::kTEXTUREFORMAT_RGBA8, 16, 0, nullptr, depth16, false, false));
    } else {
      fb = buffer(64, 64, 24, c.stencilBits);
    }
    if (!fb->isSupportAA()) GTEST_SKIP() << "no multisampled framebuffer objects";
    fb->createAABuffer(cFrameBuffer::kAA_ID_MS4);
    if (fb->getAASampleCount() < 2) GTEST_SKIP() << "Mesa gives no multisampling";
    fb->setEnableAA(true);
    ASSERT_TRUE(fb->isEnableAA()) << c.what;
    EXPECT_EQ(fb->getFrameBufferObject(), fb->getAAFrameBuffer()) << c.what;
    drawHalfTriangle(fb);
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(fb->getAAFrameBuffer())) << c.what;
    ASSERT_TRUE(fb->resolve()) << c.what;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
    // The record tells that nothing is bound, so the next switch binds again.
    EXPECT_EQ(_sRender::bk_fb, 0u) << c.what;
    EXPECT_EQ(_sRender::bk_pFrameBuffer, nullptr) << c.what;
    EXPECT_EQ(boundFramebuffer(), 0) << c.what;
    const Image image = download(fb->getColorTexture());
    EXPECT_EQ(image.at(4, 4).r, 255) << c.what;
    EXPECT_EQ(image.at(60, 60).r, 0) << c.what;
    EXPECT_GT(blendedPixels(image), 16) << c.what << ": the diagonal edge is smoothed";
    EXPECT_NEAR(depthAt(fb->getResolveFrameBuffer(), 4, 4), 0.5f, 1e-3f) << c.what;
    EXPECT_NEAR(depthAt(fb->getResolveFrameBuffer(), 60, 60), 1.0f, 1e-3f) << c.what;
    cRender::setRenderTarget(fb, false);
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(fb->getAAFrameBuffer())) << c.what << ": bound again";
    fb->setEnableAA(false);
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(fb->getResolveFrameBuffer())) << c.what;
    EXPECT_FALSE(fb->resolve()) << c.what << ": nothing to resolve with the twin off";
    _sRender::initializeRenderStatus();
    if (depth16 != nullptr) {
      // The frame buffer lets go of the borrowed texture before its owner does.
      buffers_.pop_back();
      depth16->terminate();
      depth16->unlink();
    }
  }
}

TEST_F(FrameBufferOnMesa, WithoutTheTwinTheEdgeStaysHard) {
  cFrameBuffer* fb = buffer(64, 64, 24, 8);
  drawHalfTriangle(fb);
  EXPECT_FALSE(fb->resolve());
  const Image image = download(fb->getColorTexture());
  EXPECT_EQ(blendedPixels(image), 0);
  EXPECT_EQ(image.at(4, 4).r, 255);
  _sRender::initializeRenderStatus();
}

TEST_F(FrameBufferOnMesa, SwitchingTheTwinWhileBoundRebindsAndBuildingItKeepsTheBinding) {
  cFrameBuffer* a = buffer(32, 32, 24, 8);
  cFrameBuffer* b = buffer(32, 32, 24, 8);
  if (!a->isSupportAA()) GTEST_SKIP() << "no multisampled framebuffer objects";
  // Before the twin there is nothing to switch to or resolve.
  a->setEnableAA(true);
  EXPECT_FALSE(a->isEnableAA());
  EXPECT_FALSE(a->resolve());
  EXPECT_EQ(a->getFrameBufferObject(), a->getResolveFrameBuffer());
  cRender::setRenderTarget(b, false);
  a->createAABuffer(cFrameBuffer::kAA_ID_MS2);
  EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(b->getFrameBufferObject())) << "another target stays bound";
  EXPECT_EQ(_sRender::bk_fb, b->getFrameBufferObject());
  a->setEnableAA(true);
  EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(b->getFrameBufferObject())) << "not bound: nothing to follow";
  cRender::setRenderTarget(a, false);
  EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(a->getAAFrameBuffer()));
  a->setEnableAA(false);
  EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(a->getResolveFrameBuffer()));
  EXPECT_EQ(_sRender::bk_fb, a->getResolveFrameBuffer());
  a->setEnableAA(true);
  a->setEnableAA(true);
  EXPECT_TRUE(a->isEnableAA()) << "on twice is on";
  EXPECT_EQ(a->getFrameBufferObject(), a->getAAFrameBuffer());
  EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(a->getAAFrameBuffer()));
  // Taking the twin down while it is in use puts the target's own object back.
  a->destroyAABuffer();
  EXPECT_FALSE(a->isEnableAA());
  EXPECT_EQ(a->getFrameBufferObject(), a->getResolveFrameBuffer());
  EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(a->getResolveFrameBuffer()));
  EXPECT_EQ(_sRender::bk_fb, a->getResolveFrameBuffer());
  // Without a twin the switch does nothing.
  a->setEnableAA(true);
  EXPECT_FALSE(a->isEnableAA());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderOnMesa, TheBoundTargetIsLeftAsItIs) {
  cFrameBuffer* a = buffer(32, 32, 24, 8);
  cRender::setRenderTarget(a, false);
  ASSERT_EQ(boundFramebuffer(), static_cast<GLint>(a->getFrameBufferObject()));
  EXPECT_EQ(_sRender::bk_pFrameBuffer, a);
  // Unbound behind the record's back: a second switch to the same target does not notice,
  // and its reset does not happen either.
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
  _sRender::setEnableAlphaBlend(true);
  cRender::setRenderTarget(a, true);
  EXPECT_EQ(boundFramebuffer(), 0);
  EXPECT_TRUE(_sRender::bk_isAlphaBlend);
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, a->getFrameBufferObject());
}

TEST_F(RenderOnMesa, FramebufferObjectsAreBoundWithoutResetOrNewAttachments) {
  cFrameBuffer* a = buffer(32, 32, 24, 8);
  cFrameBuffer* b = buffer(32, 32, 24, 8);
  cRender::setRenderTarget(a, false);
  _sRender::setEnableAlphaBlend(true);
  cRender::setRenderTarget(b, true);
  EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(b->getFrameBufferObject()));
  EXPECT_EQ(_sRender::bk_fb, b->getFrameBufferObject());
  EXPECT_EQ(_sRender::bk_pFrameBuffer, b);
  EXPECT_TRUE(_sRender::bk_isAlphaBlend) << "a framebuffer object is never a reset";
  if (b->isSupportAA()) {
    // The twin keeps its renderbuffer: the switch attaches no texture to it.
    b->createAABuffer(cFrameBuffer::kAA_ID_MS2);
    cRender::setRenderTarget(a, false);
    b->setEnableAA(true);
    cRender::setRenderTarget(b, false);
    ASSERT_EQ(boundFramebuffer(), static_cast<GLint>(b->getAAFrameBuffer()));
    GLint type = 0;
    glh().glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                                GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &type);
    EXPECT_EQ(type, GL_RENDERBUFFER_EXT);
  }
  // The window: no object bound.
  cRender::setRenderTarget(nullptr, false);
  EXPECT_EQ(boundFramebuffer(), 0);
  EXPECT_EQ(_sRender::bk_fb, 0u);
  EXPECT_EQ(_sRender::bk_pFrameBuffer, nullptr);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderOnMesa, APbufferMakesItsContextCurrentAndResetsWhenAsked) {
  _sSceneFrameBuffer pbuffer;
  _sSceneFrameBuffer::Param param;
  param.ulWidth = 32;
  param.ulHeight = 32;
  param.ulFormat = _sScene::kTEXTUREFORMAT_RGBA8;
  param.ucDepthBits = 24;
  param.ucStencilBits = 8;
  param.bUseFBO = false;
  testing::internal::CaptureStdout();
  const bool made = pbuffer.initialize(&param);
  testing::internal::GetCapturedStdout();
  if (!made || pbuffer.getDrawable() == nullptr) GTEST_SKIP() << "no pbuffer on this display";
  cFrameBuffer* a = buffer(32, 32, 24, 8);
  struct Case {
    bool reset;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    cRender::setRenderTarget(a, false);
    _sRender::setEnableAlphaBlend(true);
    cRender::setRenderTarget(&pbuffer, c.reset);
    EXPECT_EQ(glXGetCurrentContext(), pbuffer.getDrawable()->context) << c.reset;
    EXPECT_EQ(glXGetCurrentDrawable(), pbuffer.getDrawable()->drawable) << c.reset;
    EXPECT_EQ(_sRender::bk_pFrameBuffer, &pbuffer) << c.reset;
    EXPECT_EQ(_sRender::bk_fb, 0u) << c.reset << ": the object is unbound first";
    EXPECT_EQ(_sRender::bk_isAlphaBlend, !c.reset) << c.reset;
    cRender::setRenderTarget(nullptr, true);
    EXPECT_EQ(glXGetCurrentContext(), g_hGLContext) << c.reset;
    EXPECT_EQ(_sRender::bk_pFrameBuffer, nullptr) << c.reset;
  }
  pbuffer.terminate();
  EXPECT_EQ(glXGetCurrentContext(), g_hGLContext);
}

}  // namespace
