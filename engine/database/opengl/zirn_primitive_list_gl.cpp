// The primitive list's registration.
#include "engine/database/opengl/zirn_primitive_list_gl.h"

KORMELIN_DEFINE_CLASS(_sSerial, _sPrimitiveList, _sSerial::Lib_sSerial)
