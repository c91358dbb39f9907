// The game renderer's own direct GL calls, kept here so that the renderer needs no GL header.
#pragma once

namespace renderer_gl {

// An empty GL_POLYGON begin/end pair, then glFinish: the driver has everything queued so far
// uploaded and drawn when this returns.
void flushEmptyDraw();
// Vertex-program parameters 0 to 3 (GL_VERTEX_PROGRAM_ARB, both local and env) := a transform
// that maps every point outside the clip volume, so a draw uploads its data and shows nothing.
void loadOffscreenTransform();

}  // namespace renderer_gl
