// The game renderer's GL folder.
#include <GL/gl.h>
