// The entry and selection screens' 2D resources: one table each (the keys the screens address,
// panels of the shared cell sheet, the module lists they switch). Added to vostScreenTables().
#pragma once

#include <vector>

#include "tools/mkvelostra/VostScreens.h"

namespace mkvelostra {

std::vector<ScreenTable> vostEntryScreenTables();

}  // namespace mkvelostra
