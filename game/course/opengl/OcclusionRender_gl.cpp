// The occlusion renderer's direct GL calls: the query object, and the depth state set on GL
// and in the GL layer's cache alike.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "game/course/OcclusionRender.h"

namespace {

const zirn::glh_helper& glh() { return zirn::g_glh_helper; }

}  // namespace

cOcclusionRender::cOccuQuery::cOccuQuery() {
  // The entry point can be null where the driver has no occlusion queries; then no id is generated
  // here.
  if (glh().glGenQueries != nullptr) glh().glGenQueries(1, &ulQueryId);
  zirn::gl_object_made(zirn::gl_object::query, ulQueryId);
}

cOcclusionRender::cOccuQuery::~cOccuQuery() {
  if (ulQueryId != 0 && glh().glDeleteQueries != nullptr) {
    glh().glDeleteQueries(1, &ulQueryId);
    zirn::gl_object_deleted(zirn::gl_object::query, ulQueryId);
  }
  ulQueryId = 0;
}

// An id of 0 or a missing entry point turns begin() and end() into no-ops, and result() then
// reports 0 samples.
void cOcclusionRender::cOccuQuery::begin() const {
  if (ulQueryId != 0 && glh().glBeginQuery != nullptr) glh().glBeginQuery(GL_SAMPLES_PASSED, ulQueryId);
}

void cOcclusionRender::cOccuQuery::end() const {
  if (ulQueryId != 0 && glh().glEndQuery != nullptr) glh().glEndQuery(GL_SAMPLES_PASSED);
}

uint32_t cOcclusionRender::cOccuQuery::result() const {
  // Cleared before the early return, so a failed read leaves 0 and not the count of an earlier
  // query.
  ulLastSamples = 0;
  if (ulQueryId == 0 || glh().glGetQueryObjectuiv == nullptr) return 0;
  GLuint samples = 0;
  glh().glGetQueryObjectuiv(ulQueryId, GL_QUERY_RESULT, &samples);  // waits for the card
  ulLastSamples = samples;
  return samples;
}

// Only the depth write varies; the test, the LEQUAL compare and culling off are the same for both
// values. Each GL call and the cache line after it must change together, or the cache would
// describe a state GL is not in.
void cOcclusionRender::syncDepthState(bool writeDepth) {
  glDepthMask(writeDepth ? GL_TRUE : GL_FALSE);
  _sRender::bk_isWriteDepth = writeDepth;
  glEnable(GL_DEPTH_TEST);
  _sRender::bk_isEnableDepthTest = true;
  glDepthFunc(GL_LEQUAL);
  _sRender::bk_DepthCompareKind = _sScene::kCMPKIND_LESSEQUAL;
  glDisable(GL_CULL_FACE);
  _sRender::bk_CullMode = static_cast<uint8_t>(_sScene::kCULLMODE_NONE);
}

void cOcclusionRender::flush() { glFlush(); }
