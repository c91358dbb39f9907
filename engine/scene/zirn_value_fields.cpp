// The value types' field kinds, compiled once here for the whole program.
#include "engine/scene/zirn_value_fields.h"

#define ZIRN_VALUE_FIELD_KINDS_(T, SIZE) KORMELIN_FIELD_KINDS(_sSerial::T)
ZIRN_VALUE_FIELD_TYPES(ZIRN_VALUE_FIELD_KINDS_)
#undef ZIRN_VALUE_FIELD_KINDS_
