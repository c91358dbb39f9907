// _sSceneFrameBuffer: framebuffer objects, pbuffers, the window's context and the copy into
// textures.
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <GL/glxext.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/GL/zirn_opengl_helper_glx.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/window/WinProc.h"

namespace {

using Param = _sSceneFrameBuffer::Param;

zirn::glh_helper& glh() { return zirn::g_glh_helper; }

// The sizes serve twice in createPbufferContext: as the request to the chooser and as the exact
// values a configuration must then have. isFloat picks the float render type and makes
// createPBuffer drop multisampling.
struct ColourBits {
  int red, green, blue, alpha;
  bool isFloat;
};

// A format without a case of its own, depth formats included, falls to 8/8/8/8 fixed point. RGB565
// gives 5, 6, 5, 0, so a configuration with 8 green bits does not count as an exact match for it.
ColourBits colourBitsOf(_sScene::TEXTURE_FORMAT format) {
  switch (format) {
    case _sScene::kTEXTUREFORMAT_RGB565: return {5, 6, 5, 0, false};
    case _sScene::kTEXTUREFORMAT_RGB5A1: return {5, 5, 5, 1, false};
    case _sScene::kTEXTUREFORMAT_RGBX8: return {8, 8, 8, 0, false};
    case _sScene::kTEXTUREFORMAT_R16F: return {16, 0, 0, 0, true};
    case _sScene::kTEXTUREFORMAT_G16R16F: return {16, 16, 0, 0, true};
    case _sScene::kTEXTUREFORMAT_A16B16G16R16F: return {16, 16, 16, 16, true};
    case _sScene::kTEXTUREFORMAT_R32F: return {32, 0, 0, 0, true};
    case _sScene::kTEXTUREFORMAT_G32R32F: return {32, 32, 0, 0, true};
    case _sScene::kTEXTUREFORMAT_A32B32G32R32F: return {32, 32, 32, 32, true};
    default: return {8, 8, 8, 8, false};
  }
}

// Binds a texture on its own target with linear filters, as attachments are prepared.
void prepareAttachment(const _sSerial::_sTexture* texture) {
  glBindTexture(texture->glTarget, texture->glTexture);
  // GL's default minification filter needs a full mipmap chain; the linear one lets a texture that
  // has only its base level be sampled. The texture stays bound on return, so the caller must
  // restore the unit.
  glTexParameteri(texture->glTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(texture->glTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// A null texture and one whose GL name is 0 count alike as no attachment, because attaching name 0
// means detaching in GL.
bool hasName(const _sSerial::_sTexture* texture) { return texture != nullptr && texture->glTexture != 0; }

// The configuration and pbuffer calls: GLX 1.3's own where the display speaks it, else the
// SGIX entry points of the driver record. (Mesa's software rasteriser gives an SGIX pbuffer no
// storage: nothing drawn into it can be read back, while the GLX 1.3 pbuffer works.)
bool useGlx13(Display* display) {
  int major = 0;
  int minor = 0;
  // Versions 1.3, 1.4 and 2.0 pass and 1.2 does not. A failed query also gives false, which lets
  // the wrappers below try the SGIX entry points.
  return glXQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 3));
}

// The SGIX call is taken only when the display is older than 1.3 and the entry point was loaded;
// otherwise the GLX 1.3 call is used. The returned array belongs to the caller, who frees it with
// XFree, and count receives its length.
GLXFBConfig* chooseConfigs(Display* display, int screen, const int* attributes, int* count) {
  const zirn::glh_helper_glx& glx = zirn::g_glh_helper_glx;
  if (!useGlx13(display) && glx.is_fbconfig && glx.glXChooseFBConfigSGIX != nullptr) {
    return glx.glXChooseFBConfigSGIX(display, screen, const_cast<int*>(attributes), count);
  }
  return glXChooseFBConfig(display, screen, attributes, count);
}

int configAttribute(Display* display, GLXFBConfig config, int attribute) {
  const zirn::glh_helper_glx& glx = zirn::g_glh_helper_glx;
  // The status of the query is not reported: an attribute that can't be read comes back as 0, the
  // same as a size of no bits.
  int value = 0;
  if (!useGlx13(display) && glx.is_fbconfig && glx.glXGetFBConfigAttribSGIX != nullptr) {
    glx.glXGetFBConfigAttribSGIX(display, config, attribute, &value);
  } else {
    glXGetFBConfigAttrib(display, config, attribute, &value);
  }
  return value;
}

// The new context shares textures and other shareable objects with share. The final True asks for
// direct rendering.
GLXContext createConfigContext(Display* display, GLXFBConfig config, int renderType, GLXContext share) {
  const zirn::glh_helper_glx& glx = zirn::g_glh_helper_glx;
  if (!useGlx13(display) && glx.is_fbconfig && glx.glXCreateContextWithConfigSGIX != nullptr) {
    return glx.glXCreateContextWithConfigSGIX(display, config, renderType, share, True);
  }
  return glXCreateNewContext(display, config, renderType, share, True);
}

GLXDrawable createPbufferDrawable(Display* display, GLXFBConfig config, uint32_t width, uint32_t height) {
  const zirn::glh_helper_glx& glx = zirn::g_glh_helper_glx;
  if (!useGlx13(display) && glx.is_pbuffer && glx.glXCreateGLXPbufferSGIX != nullptr) {
    // The SGIX call takes the size as arguments, so its list holds just two requests: accept the
    // largest pbuffer available when the full size can't be had, and keep the contents when the
    // server runs short of memory.
    int attributes[] = {GLX_LARGEST_PBUFFER_SGIX, 1, GLX_PRESERVED_CONTENTS_SGIX, 1, None};
    return glx.glXCreateGLXPbufferSGIX(display, config, width, height, attributes);
  }
  // GLX 1.3 takes the size inside the attribute list; the other two requests are the same as in
  // the SGIX branch.
  const int attributes[] = {GLX_PBUFFER_WIDTH,   static_cast<int>(width), GLX_PBUFFER_HEIGHT, static_cast<int>(height),
                            GLX_LARGEST_PBUFFER, 1, GLX_PRESERVED_CONTENTS, 1, None};
  return glXCreatePbuffer(display, config, attributes);
}

void destroyPbufferDrawable(Display* display, GLXDrawable pbuffer) {
  const zirn::glh_helper_glx& glx = zirn::g_glh_helper_glx;
  // The version and extension tests match those in createPbufferDrawable, so that a pbuffer goes
  // back through the API family that made it.
  if (!useGlx13(display) && glx.is_pbuffer && glx.glXDestroyGLXPbufferSGIX != nullptr) {
    glx.glXDestroyGLXPbufferSGIX(display, pbuffer);
  } else {
    glXDestroyPbuffer(display, pbuffer);
  }
}

[[noreturn]] void noPixelFormat(const ColourBits& bits, const Param& param) {
  std::printf("can't Find PBuffer pixelformat\n R=%d, G=%d, B=%d, A=%d, Depth=%d, Stencil=%d", bits.red, bits.green,
              bits.blue, bits.alpha, param.ucDepthBits, param.ucStencilBits);
  std::fflush(stdout);
  // Ending the process here is what lets createPbufferContext read configs[0] afterwards without
  // another check for an empty list.
  std::exit(-1);
}

// The window's context on the window: P3. False (and nothing left behind) when the visual,
// the context or making it current fails.
bool createWindowContext(_sSceneFrameBufferDrawable* record) {
  XVisualInfo* visual = fgChooseVisual();
  if (visual == nullptr) return false;
  // The context goes into the global, which createPBuffer tests: once it is set, later targets get
  // pbuffers that share with it instead of the window.
  g_hGLContext = glXCreateContext(g_pDisplay, visual, nullptr, True);
  XFree(visual);
  if (g_hGLContext == nullptr) return false;
  if (!glXMakeCurrent(g_pDisplay, g_hWin, g_hGLContext)) {
    glXDestroyContext(g_pDisplay, g_hGLContext);
    // Clearing the global matters as much as destroying the context: a stale value would send the
    // next createPBuffer down the pbuffer path, sharing with a dead context.
    g_hGLContext = nullptr;
    return false;
  }
  record->drawable = g_hWin;
  // A null display marks the record as the window's. destroyPBuffer relies on this to tell it from
  // a pbuffer record and leaves the window itself alone.
  record->display = nullptr;
  record->context = g_hGLContext;
  return true;
}

// A pbuffer on the current display: P4. Exits the process when the display has no pbuffer
// configuration of the asked kind at all.
void createPbufferContext(_sSceneFrameBufferDrawable* record, const Param& param, const ColourBits& bits) {
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) display = g_pDisplay;
  const int screen = DefaultScreen(display);
  const int samples = static_cast<int>(param.ulSample);
  // The list is made of name and value pairs closed by None. The SGIX names have the same values
  // as their GLX 1.3 counterparts, so one list serves both choosers. Colour, depth, stencil and
  // sample sizes are minimums to the chooser: a request for 5 red bits may well return
  // configurations with 8, which is why the loop below compares again.
  const int attributes[] = {GLX_DRAWABLE_TYPE_SGIX,
                            GLX_PBUFFER_BIT_SGIX,
                            GLX_RENDER_TYPE_SGIX,
                            bits.isFloat ? GLX_RGBA_FLOAT_BIT_ARB : GLX_RGBA_BIT_SGIX,
                            GLX_DOUBLEBUFFER,
                            False,
                            GLX_RED_SIZE,
                            bits.red,
                            GLX_GREEN_SIZE,
                            bits.green,
                            GLX_BLUE_SIZE,
                            bits.blue,
                            GLX_ALPHA_SIZE,
                            bits.alpha,
                            GLX_DEPTH_SIZE,
                            param.ucDepthBits,
                            GLX_STENCIL_SIZE,
                            param.ucStencilBits,
                            GLX_SAMPLE_BUFFERS_ARB,
                            samples != 0 ? 1 : 0,
                            GLX_SAMPLES_ARB,
                            samples,
                            None};
  int count = 0;
  GLXFBConfig* configs = chooseConfigs(display, screen, attributes, &count);
  if (configs == nullptr || count <= 0) {
    if (configs != nullptr) XFree(configs);
    noPixelFormat(bits, param);
  }
  int chosen = -1;
  // The loop ends at the first exact match, so among equal candidates the chooser's own ranking
  // decides.
  for (int i = 0; i < count && chosen < 0; ++i) {
    const int visualType = configAttribute(display, configs[i], GLX_X_VISUAL_TYPE);
    configAttribute(display, configs[i], GLX_RENDER_TYPE_SGIX);
    configAttribute(display, configs[i], GLX_DOUBLEBUFFER);
    if (configAttribute(display, configs[i], GLX_RED_SIZE) != bits.red) continue;
    if (configAttribute(display, configs[i], GLX_GREEN_SIZE) != bits.green) continue;
    if (configAttribute(display, configs[i], GLX_BLUE_SIZE) != bits.blue) continue;
    if (configAttribute(display, configs[i], GLX_ALPHA_SIZE) != bits.alpha) continue;
    if (configAttribute(display, configs[i], GLX_DEPTH_SIZE) != param.ucDepthBits) continue;
    if (configAttribute(display, configs[i], GLX_STENCIL_SIZE) != param.ucStencilBits) continue;
    if (configAttribute(display, configs[i], GLX_SAMPLES_ARB) != samples) continue;
    // A configuration without an X visual, or with a palette visual, is passed over even when its
    // sizes all match.
    if (visualType != GLX_TRUE_COLOR && visualType != GLX_DIRECT_COLOR) continue;
    chosen = i;
  }
  // Lacking an exact match is not fatal, unlike an empty list: the message is printed and the
  // chooser's first configuration is used. A 5/6/5 request on a display that offers just 8/8/8
  // ends here with index 0.
  if (chosen < 0) {
    std::printf("can't Find PBuffer pixelformat\n R=%d, G=%d, B=%d, A=%d, Depth=%d, Stencil=%d", bits.red,
                bits.green, bits.blue, bits.alpha, param.ucDepthBits, param.ucStencilBits);
    chosen = 0;
  }
  const GLXFBConfig config = configs[chosen];
  // The render type must agree with the render type bit asked for in the list. Sharing with the
  // window's context makes its textures usable in the pbuffer; createPBuffer comes here only when
  // that context exists.
  record->context =
      createConfigContext(display, config, bits.isFloat ? GLX_RGBA_FLOAT_TYPE_ARB : GLX_RGBA_TYPE_SGIX, g_hGLContext);
  record->drawable = createPbufferDrawable(display, config, param.ulWidth, param.ulHeight);
  // A display that is not null tells destroyPBuffer that this record owns both its context and its
  // drawable.
  record->display = display;
  XFree(configs);
}

}  // namespace

// The answer concerns whichever framebuffer object is bound at the moment, so bind the one in
// question first. A missing entry point counts as incomplete.
bool checkFrameBufferStatus() {
  if (glh().glCheckFramebufferStatus == nullptr) return false;
  return glh().glCheckFramebufferStatus(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
}

// The param is both input and output: the steps below may clear bUseFBO or ulSample in the
// caller's copy. The target keeps its own copy only after success, so _param holds the adjusted
// values, and copyFrameToTexture later takes the frame height from it.
bool _sSceneFrameBuffer::initialize(Param* param) {
  if (param == nullptr) return false;
  // F1.
  if (param->bUseFBO && glh().is_packed_depth_stencil) {
    // Multisampling is left to the pbuffer path: with ulSample 4 the flag is cleared and
    // createPBuffer asks for a configuration with 4 samples.
    if (!_sScene::_bIsUseFBO || param->ulSample != 0) {
      param->bUseFBO = false;
    } else if (glh().is_framebuffer_object && createFrameBuffer(param)) {
      _param = *param;  // F7
      return true;
    }
  }
  // This is reached when no framebuffer object was wanted, when it was ruled out above, and when
  // createFrameBuffer failed.
  if (!createPBuffer(param)) return false;
  _param = *param;  // P5
  return true;
}

// A GL context must be current and the textures must already have their names. On return the
// earlier framebuffer and texture bindings are back, whether or not it succeeded; the new object
// is not left bound.
bool _sSceneFrameBuffer::createFrameBuffer(Param* param) {
  if (param == nullptr || !glh().is_framebuffer_object) return false;
  // F2.
  GLuint name = 0;
  glh().glGenFramebuffers(1, &name);
  if (name == 0) return false;
  // The record of live objects is kept in pairs: this call is answered by gl_object_deleted either
  // in the failure branch below or in destroyFrameBuffer.
  zirn::gl_object_made(zirn::gl_object::framebuffer, name);
  _ulFrameBuffer = name;
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, name);
  // The attachments are prepared on the active unit behind the renderer's record of the
  // units: what that unit had bound is bound again afterwards, so the record stays true.
  GLint bound2D = 0;
  GLint boundCube = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound2D);
  glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &boundCube);
  // F3 to F5.
  const _sSerial::_sTexture* colour = param->pColorTexture;
  if (hasName(colour)) {
    prepareAttachment(colour);
    // A cube map is bound as a whole but attached one face at a time. The face targets are
    // consecutive, so face 0 is positive X and face 3 is negative Y.
    const GLenum target = (colour->textureFlags & _sSerial::_sTexture::kFLAG_CUBEMAP) != 0
                              ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(colour->getFaceNumber())
                              : colour->glTarget;
    // The colour texture is attached at its chosen mipmap level, while depth and stencil below use
    // level 0.
    glh().glFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, target, colour->glTexture,
                                 colour->renderMipmapLevel);
  }
  const _sSerial::_sTexture* depth = param->pDepthTexture;
  if (hasName(depth)) {
    prepareAttachment(depth);
    glh().glFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, depth->glTarget, depth->glTexture, 0);
    // Stencil has no texture of its own: the depth texture is attached a second time, which works
    // only with a packed depth and stencil format.
    if (param->ucStencilBits != 0) {
      prepareAttachment(depth);
      if (glh().is_packed_depth_stencil) {
        glh().glFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, depth->glTarget, depth->glTexture,
                                     0);
      }
    }
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound2D));
  glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(boundCube));
  // F6. The framebuffer object that was bound before (another target's, current) is bound
  // again, as the renderer's record says.
  const bool complete = checkFrameBufferStatus();
  // The status has to be read before this line, since it describes the bound object and this call
  // binds another.
  glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, _sRender::bk_fb);
  if (!complete) {
    glh().glDeleteFramebuffers(1, &name);
    zirn::gl_object_deleted(zirn::gl_object::framebuffer, name);
    // With the name back at 0, terminate won't delete it again, and initialize can go on to
    // createPBuffer.
    _ulFrameBuffer = 0;
  }
  return complete;
}

// The old drawable goes first, and that can change the path taken: if this target held the
// window's context, destroyPBuffer clears g_hGLContext, and the window's context is made anew
// instead of a pbuffer. Until the end the new record is held locally, so a failure leaves the
// target with no drawable.
bool _sSceneFrameBuffer::createPBuffer(Param* param) {
  if (param == nullptr) return false;
  // P1.
  destroyPBuffer();
  // P2.
  auto* record = new _sSceneFrameBufferDrawable;
  record->width = param->ulWidth;
  record->height = param->ulHeight;
  const ColourBits bits = colourBitsOf(param->ulFormat);
  // Float formats are never multisampled here. The zero is written to the caller's param, so
  // initialize stores it too.
  if (bits.isFloat) param->ulSample = 0;
  if (g_hGLContext == nullptr) {
    // P3: the window's context; without one there is nothing to draw with.
    if (!createWindowContext(record)) {
      delete record;
      return false;
    }
  } else {
    createPbufferContext(record, *param, bits);  // P4
  }
  _pDrawable = record;
  return true;
}

// A framebuffer object takes precedence over a drawable. A second call does nothing, because both
// destroy methods clear their field and return early when it is empty.
void _sSceneFrameBuffer::terminate() {
  if (_ulFrameBuffer != 0) {
    destroyFrameBuffer();
    return;
  }
  destroyPBuffer();
}

void _sSceneFrameBuffer::destroyFrameBuffer() {
  if (_ulFrameBuffer == 0) return;
  GLuint name = _ulFrameBuffer;
  // Another target's framebuffer object that is current stays bound: the renderer's record
  // names it, and switching to it again does nothing.
  const uint32_t current = _sRender::bk_fb;
  // Deleting object 7 while 3 is current binds 3 again; deleting 7 while 7 is current leaves 0,
  // the context's own framebuffer.
  const uint32_t after = current == name ? 0 : current;
  if (glh().glBindFramebuffer != nullptr) {
    glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, name);
    // Texture name 0 detaches the colour texture, which requires this object to be bound for a
    // moment. The texture itself is not deleted.
    glh().glFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, 0, 0);
    glh().glBindFramebuffer(GL_FRAMEBUFFER_EXT, after);
    glh().glDeleteFramebuffers(1, &name);
    zirn::gl_object_deleted(zirn::gl_object::framebuffer, name);
  }
  // The name and the renderer's record are reset even when the GL entry points were never loaded,
  // so the target doesn't appear to be alive.
  _ulFrameBuffer = 0;
  // This target is gone: the renderer's record must not name it (a new target may reuse the
  // name or the address).
  _sRender::bk_fb = after;
  if (_sRender::bk_pFrameBuffer == this) _sRender::bk_pFrameBuffer = nullptr;
}

void _sSceneFrameBuffer::destroyPBuffer() {
  if (_pDrawable == nullptr) return;
  _sSceneFrameBufferDrawable* record = _pDrawable;
  _pDrawable = nullptr;
  if (record->display != nullptr) {
    // A context still current on this thread is released before it goes.
    if (glXGetCurrentContext() == record->context) {
      // The window's context is preferred, so that GL calls made after this still have a context;
      // only without it is the thread left with none. GLX puts off destroying a context for as
      // long as it is current.
      if (g_hGLContext != nullptr && g_pDisplay != nullptr) {
        glXMakeCurrent(g_pDisplay, g_hWin, g_hGLContext);
      } else {
        glXMakeCurrent(record->display, None, nullptr);
      }
    }
    if (record->context != nullptr) glXDestroyContext(record->display, record->context);
    // A drawable of 0 means that no pbuffer was created, so there is nothing to destroy.
    if (record->drawable != 0) destroyPbufferDrawable(record->display, record->drawable);
  } else if (g_pDisplay != nullptr && g_hGLContext != nullptr) {
    if (glXGetCurrentContext() == g_hGLContext) glXMakeCurrent(g_pDisplay, None, nullptr);
    glXDestroyContext(g_pDisplay, g_hGLContext);
    // Clearing the global makes the next createPBuffer, on whichever target, build the window's
    // context again.
    g_hGLContext = nullptr;
  } else {
    g_hGLContext = nullptr;
  }
  delete record;
  if (_sRender::bk_pFrameBuffer == this) _sRender::bk_pFrameBuffer = nullptr;
}

// The rectangles count y from the top, with x and y in the frame and xOffset and yOffset in the
// texture. The copy needs this target current, so it is switched in first and the earlier one
// restored at the end.
void _sSceneFrameBuffer::copyFrameToTexture(_sSerial::_sTexture* texture, uint32_t xOffset,
                                            uint32_t yOffset, uint32_t x, uint32_t y,
                                            uint32_t width, uint32_t height, bool renderTexturesOnly) {
  // 1.
  if (texture == nullptr) return;
  // With renderTexturesOnly set, a texture not flagged as a render target is silently left as it
  // was.
  if (renderTexturesOnly && (texture->textureFlags & _sSerial::_sTexture::kFLAG_RENDER_TARGET) == 0) return;
  // 2. This target current.
  GLXContext previousContext = nullptr;
  GLXDrawable previousDrawable = 0;
  Display* previousDisplay = nullptr;
  bool switched = false;
  _sSceneFrameBuffer* previousTarget = nullptr;
  // A target with a drawable has its own GLX context and is switched through GLX; a framebuffer
  // object is switched through the renderer, whose record must follow.
  if (_pDrawable != nullptr) {
    previousContext = glXGetCurrentContext();
    previousDrawable = glXGetCurrentDrawable();
    previousDisplay = glXGetCurrentDisplay();
    // Both are compared because one context can be current on different drawables. When both
    // already match, nothing is switched and nothing needs restoring.
    if (previousContext != _pDrawable->context || previousDrawable != _pDrawable->drawable) {
      // When this fails, GLX leaves the earlier context current, so returning at once needs no
      // restoring.
      if (!glXMakeCurrent(g_pDisplay, _pDrawable->drawable, _pDrawable->context)) return;
      switched = true;
    }
  } else {
    previousTarget = _sRender::getCurrentFrameBuffer();
    _sRender::setRenderTarget(this, true, true);
  }
  // 3.
  const bool cube = (texture->textureFlags & _sSerial::_sTexture::kFLAG_CUBEMAP) != 0;
  // The copy call names a single face, whereas binding takes the whole cube map, hence the
  // separate bindTarget below.
  const GLenum target =
      cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(texture->getFaceNumber()) : GL_TEXTURE_2D;
  const GLint textureHeight = texture->height;
  const GLint frameHeight = static_cast<GLint>(_param.ulHeight);
  if (glh().is_copy_texture) {
    // 4. Both rectangles flipped to GL's bottom-left origin.
    // The renderer's record of the units describes the context that was current: in a context
    // switched to for the copy the texture is bound directly.
    const GLenum bindTarget = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    if (switched) {
      glBindTexture(bindTarget, texture->glTexture);
    } else {
      _sRender::setActiveTexture(0);
      _sRender::bindTexture(0, bindTarget, texture->glTexture);
    }
    const GLint h = static_cast<GLint>(height);
    // GL wants the bottom edge of each rectangle. For a 256 high texture with yOffset 16 and
    // height 64 that is 256 - 16 - 64 = 176; for a 480 high frame with y 100 it is 480 - 100 - 64
    // = 316.
    glCopyTexSubImage2D(target, texture->renderMipmapLevel, static_cast<GLint>(xOffset),
                        textureHeight - static_cast<GLint>(yOffset) - h, static_cast<GLint>(x),
                        frameHeight - static_cast<GLint>(y) - h, static_cast<GLsizei>(width), h);
  } else {
    // 5. Read back and upload again. The pixels are read and uploaded as RGBA bytes (or as
    // depth): an internal format is not a pixel format that GL reads or takes.
    const GLsizei w = texture->width;
    const GLsizei h = texture->height;
    // Four bytes a pixel fit both cases, RGBA bytes and one 32-bit depth value: 256 by 256 needs
    // 262144 bytes. Widening before multiplying keeps the product out of int range limits.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const bool isDepth = texture->format == _sScene::kTEXTUREFORMAT_D16 || texture->format == _sScene::kTEXTUREFORMAT_D32;
    const GLenum pixelFormat = isDepth ? GL_DEPTH_COMPONENT : GL_RGBA;
    const GLenum pixelType = isDepth ? GL_UNSIGNED_INT : GL_UNSIGNED_BYTE;
    const GLint internal =
        isDepth ? GL_DEPTH_COMPONENT
                : static_cast<GLint>(_sRender::convertFormat(static_cast<_sScene::TEXTURE_FORMAT>(texture->format)));
    // Alignment 1 makes GL write rows without padding, which is the layout the buffer's size
    // assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, pixelFormat, pixelType, pixels.data());
    GLuint name = texture->glTexture;
    if (name != 0) {
      glDeleteTextures(1, &name);
      zirn::gl_object_deleted(zirn::gl_object::texture, name);
    }
    // GL unbinds a deleted texture from the current context and may hand out the same name again.
    // A stale entry would claim that a unit still holds it, perhaps meaning the new texture.
    for (uint32_t& unit : _sRender::bk_texture) {
      if (unit == name) unit = 0;
    }
    name = 0;
    glGenTextures(1, &name);
    zirn::gl_object_made(zirn::gl_object::texture, name);
    // The texture gets a new GL name here, so a name read from it before the call is no longer
    // valid.
    texture->glTexture = name;
    if (switched) {
      glBindTexture(GL_TEXTURE_2D, name);
    } else {
      _sRender::bindTexture(0, GL_TEXTURE_2D, name);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, pixelFormat, pixelType, pixels.data());
  }
  // 6. Back to what was current.
  if (_pDrawable == nullptr) {
    // The earlier target may be null; it is passed back just as getCurrentFrameBuffer returned it.
    _sRender::setRenderTarget(previousTarget, true, true);
  } else if (switched && previousContext != nullptr) {
    // If no context was current before the copy, this is skipped and the target's own context
    // stays current.
    glXMakeCurrent(previousDisplay != nullptr ? previousDisplay : g_pDisplay, previousDrawable, previousContext);
  }
}
