// The schema tests' holder class.
#include "engine/tests/SchemaSupport.h"

KORMELIN_DEFINE_CLASS(SchemaProbe, cHolder, _sSerial::Lib_sSerial)
