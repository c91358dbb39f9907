// cOcclusionQuery's GL queries: samples passed, polled for their results, never waited for.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "game/renderer/OcclusionQuery.h"

namespace {

const zirn::glh_helper& glh() { return zirn::g_glh_helper; }

}  // namespace

void cOcclusionQuery::initialize(uint32_t count) {
  destroy();
  ulHead = 0;
  if (count == 0) return;
  // A slot goes from free to begun, then ended, and is free again once getValue() has taken its
  // result.
  pQueries = new sQuery[count];
  ulCount = count;
  for (uint32_t i = 0; i < count; ++i) {
    GLuint name = 0;
    if (glh().glGenQueries != nullptr) glh().glGenQueries(1, &name);
    zirn::gl_object_made(zirn::gl_object::query, name);
    pQueries[i].ulName = name;
    pQueries[i].state = sQuery::kSTATE_ID_FREE;
  }
}

bool cOcclusionQuery::beginQuery() {
  if (ulCount == 0 || glh().glBeginQuery == nullptr) return false;
  const int32_t i = find(sQuery::kSTATE_ID_FREE);
  // With no free slot nothing is begun and false is returned, so the caller must not count on a
  // result for this draw.
  if (i < 0) return false;
  glh().glBeginQuery(GL_SAMPLES_PASSED_ARB, pQueries[i].ulName);
  pQueries[i].state = sQuery::kSTATE_ID_BEGIN;
  return true;
}

bool cOcclusionQuery::endQuery() {
  if (ulCount == 0 || glh().glEndQuery == nullptr) return false;
  const int32_t i = find(sQuery::kSTATE_ID_BEGIN);
  if (i < 0) return false;
  glh().glEndQuery(GL_SAMPLES_PASSED_ARB);
  pQueries[i].state = sQuery::kSTATE_ID_END;
  return true;
}

bool cOcclusionQuery::getValue(uint32_t* samples) {
  if (ulCount == 0 || glh().glGetQueryObjectuiv == nullptr) return false;
  sQuery& head = pQueries[ulHead];
  // Results are taken at ulHead only, so a head that has not ended holds back the slots after it.
  if (head.state != sQuery::kSTATE_ID_END) return false;
  GLuint available = 0;
  glh().glGetQueryObjectuiv(head.ulName, GL_QUERY_RESULT_AVAILABLE_ARB, &available);
  // Asking for the result itself would stall until the GPU is done. Returning here leaves the head
  // where it is, and a later call asks again.
  if (available == 0) return false;
  GLuint result = 0;
  glh().glGetQueryObjectuiv(head.ulName, GL_QUERY_RESULT_ARB, &result);
  if (samples != nullptr) *samples = result;
  // Freed only after the result is read, since beginQuery() may then reuse the name. With 4 slots
  // the head goes from 3 back to 0.
  head.state = sQuery::kSTATE_ID_FREE;
  ulHead = (ulHead + 1) % ulCount;
  return true;
}

void cOcclusionQuery::destroy() {
  for (uint32_t i = 0; i < ulCount; ++i) {
    sQuery& query = pQueries[i];
    // A query still running is ended before its name is deleted, so the target is left with no
    // active query.
    if (query.state == sQuery::kSTATE_ID_BEGIN && glh().glEndQuery != nullptr) glh().glEndQuery(GL_SAMPLES_PASSED_ARB);
    GLuint name = query.ulName;
    if (name != 0 && glh().glDeleteQueries != nullptr) {
      glh().glDeleteQueries(1, &name);
      zirn::gl_object_deleted(zirn::gl_object::query, name);
    }
    query = sQuery{};
  }
  delete[] pQueries;
  pQueries = nullptr;
  ulCount = 0;
  ulHead = 0;
}
