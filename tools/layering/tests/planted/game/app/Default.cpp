// GL outside the GL folders.
#include "game/renderer/opengl/Draw.h"
#include <GL/gl.h>
