// cNull3DUI: the grouping node adds nothing to the base.
#include "game/devtools/Null3DUI.h"

cNull3DUI::~cNull3DUI() = default;
