// The frame cleared to a colour, on the current GL context.
#include "game/renderer/opengl/ClearScreen.h"

#include <GL/gl.h>

void gameClearScreen(float red, float green, float blue) {
  glClearColor(red, green, blue, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
