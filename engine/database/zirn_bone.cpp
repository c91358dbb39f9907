// The bone's registration.
#include "engine/database/zirn_bone.h"

KORMELIN_DEFINE_CLASS(_sSerial, _sBone, _sSerial::Lib_sSerial)
