// The resource base's registration.
#include "engine/database/zirn_resource.h"

KORMELIN_DEFINE_CLASS(_sSerial, _sResource, _sSerial::Lib_sSerial)
