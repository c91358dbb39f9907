// cTimerQuery's GL side: time-elapsed queries (GL_EXT_timer_query).
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "game/renderer/GPUTimer.h"

namespace {

const zirn::glh_helper& glh() { return zirn::g_glh_helper; }

}  // namespace

// Can be called again: destroy() releases the previous set first, so a count of 0 simply leaves
// the timer empty.
void cTimerQuery::initialize(uint32_t n) {
  destroy();
  if (n == 0) return;
  // The names start as zeros, so the array holds defined values even when glGenQueries is missing
  // and nothing fills it.
  pNames = new uint32_t[n]();
  ulCount = n;
  if (glh().glGenQueries == nullptr) return;
  glh().glGenQueries(static_cast<GLsizei>(n), pNames);
  zirn::gl_objects_made(zirn::gl_object::query, static_cast<int32_t>(n), pNames);
}

void cTimerQuery::beginQuery(uint32_t i) {
  if (i >= ulCount || glh().glBeginQuery == nullptr) return;
  glh().glBeginQuery(GL_TIME_ELAPSED_EXT, pNames[i]);
}

void cTimerQuery::endQuery() {
  // GL allows one active query per target, so ending needs no index; beginQuery() must have come
  // before.
  if (ulCount == 0 || glh().glEndQuery == nullptr) return;
  glh().glEndQuery(GL_TIME_ELAPSED_EXT);
}

void cTimerQuery::destroy() {
  if (pNames == nullptr) return;
  if (glh().glDeleteQueries != nullptr) {
    glh().glDeleteQueries(static_cast<GLsizei>(ulCount), pNames);
    zirn::gl_objects_deleted(zirn::gl_object::query, static_cast<int32_t>(ulCount), pNames);
  }
  delete[] pNames;
  pNames = nullptr;
  ulCount = 0;
}
