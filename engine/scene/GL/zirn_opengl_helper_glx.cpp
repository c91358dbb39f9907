// The GLX half of the driver record.
#include "engine/scene/GL/zirn_opengl_helper_glx.h"

#include <cstring>

namespace zirn {

glh_helper_glx g_glh_helper_glx;

namespace {

struct Entry {
  void* slot;
  const char* name;
};

// Every name of a group is looked up with the suffix search; a name counts only when the
// screen names the group's extension.
bool settle(const char* extensions, const char* extension, const Entry* entries, size_t count) {
  bool all = true;
  const glh_offer offer = {extensions, 0, {extension, nullptr, nullptr}, 0};
  for (size_t i = 0; i < count; ++i) {
    void* proc = nullptr;
    sGLH_GET_EXTPROC_notype(&proc, entries[i].name, false, &offer);
    std::memcpy(entries[i].slot, &proc, sizeof proc);
    if (proc == nullptr) all = false;
  }
  return all;
}

template <size_t N>
bool settle(const char* extensions, const char* extension, const Entry (&entries)[N]) {
  return settle(extensions, extension, entries, N);
}

}  // namespace

void glh_helper_glx::create_glx() {
#define ZIRN_GLX_RESOLVE(name)                                           \
  {                                                                      \
    void* proc = nullptr;                                                \
    sGLH_GET_EXTPROC_notype(&proc, #name, true);                         \
    std::memcpy(static_cast<void*>(&name), &proc, sizeof proc);          \
  }
  ZIRN_GLX_CORE(ZIRN_GLX_RESOLVE)
#undef ZIRN_GLX_RESOLVE
}

void glh_helper_glx::destroy_glx() {
#define ZIRN_GLX_FORGET(name) name = nullptr;
  ZIRN_GLX_CORE(ZIRN_GLX_FORGET)
#undef ZIRN_GLX_FORGET
}

void glh_helper_glx::init_glx_extensions() {
  glh_helper_glx& self = *this;
  const char* extensions = glh_getDriver().getGLXExtensions();
#define ZIRN_GLX_ENTRY(type, name) {static_cast<void*>(&self.name), #name},
  {
    const Entry entries[] = {ZIRN_GLX_SWAP_CONTROL(ZIRN_GLX_ENTRY)};
    is_swap_control = settle(extensions, "GLX_SGI_swap_control", entries);
  }
  {
    const Entry entries[] = {ZIRN_GLX_VIDEO_SYNC(ZIRN_GLX_ENTRY)};
    is_video_sync = settle(extensions, "GLX_SGI_video_sync", entries);
  }
  {
    const Entry entries[] = {ZIRN_GLX_FBCONFIG(ZIRN_GLX_ENTRY)};
    is_fbconfig = settle(extensions, "GLX_SGIX_fbconfig", entries);
  }
  {
    const Entry entries[] = {ZIRN_GLX_PBUFFER(ZIRN_GLX_ENTRY)};
    is_pbuffer = settle(extensions, "GLX_SGIX_pbuffer", entries);
  }
#undef ZIRN_GLX_ENTRY
}

}  // namespace zirn
