// A GL folder: GL, but no Xlib.
#include <GL/gl.h>
#include <X11/Xlib.h>
