// Blanks around the hash and tabs do not hide an include.
#include "fontscaler/Font.h"
  #	include "engine/scene/Scene.h"
