// Not a library: not read.
#include "game/app/Application.h"
