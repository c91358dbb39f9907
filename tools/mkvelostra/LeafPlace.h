// A leaf's place and look on its screen. placedAt: the kit's location module (62) holding the
// leaf at one translation for good (leaves are emitted at the trunk's origin and their modules
// draw about the leaf origin, so a leaf whose modules draw is placed by this rather than by its
// rectangle). panelCell: the kit's pattern module (251) showing, for good, a corner of cell n of
// the panel sheet (VelmDrawBasic.h's numbered 48 x 48 cells) in its colour over the whole quad;
// a quad shows its texture whole otherwise.
#pragma once

#include <cstdint>

#include "tools/velkwriter/VelkWriter.h"

namespace mkvelostra {

velkwriter::Mom placedAt(float x, float y);
velkwriter::Mom panelCell(int32_t n);

}  // namespace mkvelostra
