// Tests are not checked.
#include "cabinet/wheel/WheelBoardSimulator.h"
#include <GL/gl.h>
#include <X11/Xlib.h>
