// zirn::glh_helper_glx: the GLX half of the driver record. The core GLX entry points are
// resolved when the program starts (before any window exists); the four extension groups
// (swap control, video sync, frame-buffer configurations, pbuffers) when the GL record is
// filled. GLX extensions count only when the screen's extension string names them: the client
// library names extensions (swap control, video sync) that a server such as Xvfb does not
// carry out, and calling one of those unguarded is a fatal X error.
#pragma once

#include <GL/glx.h>
#include <GL/glxext.h>

#include "engine/scene/GL/zirn_opengl_helper.h"

namespace zirn {

// clang-format off
#define ZIRN_GLX_CORE(X) \
  X(glXChooseVisual) X(glXCopyContext) X(glXCreateContext) X(glXCreateGLXPixmap) X(glXDestroyContext) \
  X(glXDestroyGLXPixmap) X(glXGetConfig) X(glXGetCurrentContext) X(glXGetCurrentDrawable) X(glXIsDirect) \
  X(glXMakeCurrent) X(glXQueryExtension) X(glXQueryVersion) X(glXSwapBuffers) X(glXWaitGL) X(glXWaitX) \
  X(glXGetClientString) X(glXQueryServerString) X(glXQueryExtensionsString) X(glXGetFBConfigs) \
  X(glXChooseFBConfig) X(glXGetFBConfigAttrib) X(glXGetVisualFromFBConfig) X(glXCreateWindow) \
  X(glXDestroyWindow) X(glXCreatePixmap) X(glXDestroyPixmap) X(glXCreatePbuffer) X(glXDestroyPbuffer) \
  X(glXQueryDrawable) X(glXCreateNewContext) X(glXMakeContextCurrent) X(glXGetCurrentReadDrawable) \
  X(glXGetCurrentDisplay) X(glXQueryContext) X(glXSelectEvent) X(glXGetSelectedEvent)
#define ZIRN_GLX_SWAP_CONTROL(X) X(PFNGLXSWAPINTERVALSGIPROC, glXSwapIntervalSGI)
#define ZIRN_GLX_VIDEO_SYNC(X) \
  X(PFNGLXGETVIDEOSYNCSGIPROC, glXGetVideoSyncSGI) X(PFNGLXWAITVIDEOSYNCSGIPROC, glXWaitVideoSyncSGI)
#define ZIRN_GLX_FBCONFIG(X) \
  X(PFNGLXGETFBCONFIGATTRIBSGIXPROC, glXGetFBConfigAttribSGIX) \
  X(PFNGLXCHOOSEFBCONFIGSGIXPROC, glXChooseFBConfigSGIX) \
  X(PFNGLXCREATEGLXPIXMAPWITHCONFIGSGIXPROC, glXCreateGLXPixmapWithConfigSGIX) \
  X(PFNGLXCREATECONTEXTWITHCONFIGSGIXPROC, glXCreateContextWithConfigSGIX) \
  X(PFNGLXGETVISUALFROMFBCONFIGSGIXPROC, glXGetVisualFromFBConfigSGIX) \
  X(PFNGLXGETFBCONFIGFROMVISUALSGIXPROC, glXGetFBConfigFromVisualSGIX)
#define ZIRN_GLX_PBUFFER(X) \
  X(PFNGLXCREATEGLXPBUFFERSGIXPROC, glXCreateGLXPbufferSGIX) \
  X(PFNGLXDESTROYGLXPBUFFERSGIXPROC, glXDestroyGLXPbufferSGIX) \
  X(PFNGLXQUERYGLXPBUFFERSGIXPROC, glXQueryGLXPbufferSGIX) X(PFNGLXSELECTEVENTSGIXPROC, glXSelectEventSGIX) \
  X(PFNGLXGETSELECTEDEVENTSGIXPROC, glXGetSelectedEventSGIX)
// clang-format on

#define ZIRN_GLX_CORE_MEMBER(name) glh_proc name = nullptr;
#define ZIRN_GLX_MEMBER(type, name) type name = nullptr;

class glh_helper_glx {
public:
  // Constant-initialised: the GL record's constructor may reach it before its own turn.
  constexpr glh_helper_glx() = default;

  // The core entry points; no part of the engine calls through them.
  ZIRN_GLX_CORE(ZIRN_GLX_CORE_MEMBER)

  bool is_swap_control = false;  // "GLX_SGI_swap_control"
  ZIRN_GLX_SWAP_CONTROL(ZIRN_GLX_MEMBER)
  bool is_video_sync = false;  // "GLX_SGI_video_sync"
  ZIRN_GLX_VIDEO_SYNC(ZIRN_GLX_MEMBER)
  bool is_fbconfig = false;  // "GLX_SGIX_fbconfig"
  ZIRN_GLX_FBCONFIG(ZIRN_GLX_MEMBER)
  bool is_pbuffer = false;  // "GLX_SGIX_pbuffer"
  ZIRN_GLX_PBUFFER(ZIRN_GLX_MEMBER)

  // The core entry points, resolved exactly.
  void create_glx();
  // Forgets them.
  void destroy_glx();
  // Settles the four groups in the order above from the screen's extension string (the GL
  // record's driver gives it; none: every group off).
  void init_glx_extensions();
  // Nothing to do.
  void term_glx_extensions() {}
};

#undef ZIRN_GLX_CORE_MEMBER
#undef ZIRN_GLX_MEMBER

extern glh_helper_glx g_glh_helper_glx;

}  // namespace zirn
