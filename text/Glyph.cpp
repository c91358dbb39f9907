// The glyph record's registration.
#include "text/Glyph.h"

KORMELIN_DEFINE_CLASS(dastel, Glyph, dastel::Libdastel)
