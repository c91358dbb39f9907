// zirn::glh_util, both halves: ARB programs and GLSL shader objects from text in memory or in
// a file (zirn_opengl_util.cpp), and textures (zirn_opengl_util_tex.cpp). One class, declared
// in zirn_opengl_util_tex.h.
#pragma once

#include "engine/scene/GL/zirn_opengl_util_tex.h"
