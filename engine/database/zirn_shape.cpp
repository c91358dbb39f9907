// The shape's registration.
#include "engine/database/zirn_shape.h"

KORMELIN_DEFINE_CLASS(_sSerial, _sShape, _sSerial::Lib_sSerial)
