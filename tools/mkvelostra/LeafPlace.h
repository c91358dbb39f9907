// A leaf's place on its screen: the kit's location module (62) holding the leaf at one
// translation for good. Leaves are emitted at the trunk's origin and their modules draw about
// the leaf origin, so a leaf whose modules draw is placed by this rather than by its rectangle.
#pragma once

#include "tools/velkwriter/VelkWriter.h"

namespace mkvelostra {

velkwriter::Mom placedAt(float x, float y);

}  // namespace mkvelostra
