// The game renderer's direct GL calls.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "game/renderer/opengl/RendererGL.h"

namespace renderer_gl {

void flushEmptyDraw() {
  glBegin(GL_POLYGON);
  glEnd();
  glFinish();
}

void loadOffscreenTransform() {
  // x' = 0, y' = 0, z' = 0, w' = -1 for every point: behind the eye, clipped.
  static const float kRows[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, -1}};
  const zirn::glh_helper& h = zirn::g_glh_helper;
  for (GLuint i = 0; i < 4; ++i) {
    if (h.glProgramLocalParameter4fv != nullptr) h.glProgramLocalParameter4fv(GL_VERTEX_PROGRAM_ARB, i, kRows[i]);
    if (h.glProgramEnvParameter4fv != nullptr) h.glProgramEnvParameter4fv(GL_VERTEX_PROGRAM_ARB, i, kRows[i]);
  }
}

}  // namespace renderer_gl
