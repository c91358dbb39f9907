// _sVertexBlendModel is defined in its header; this unit anchors it in the engine library.
#include "engine/scene/zirn_vertex_blend_model.h"
