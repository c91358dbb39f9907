// The developer entry's sequence: what the boot starts in its developer phase when
// VANTOR_DEVELOPER_MENU is set (game/util/DeveloperSwitch.h). "1" gives the developer menu;
// any other value names a tool of the tool table, which starts by itself; an unknown name
// prints an ERROR line on the standard error and gives the menu.
#pragma once

class cSequence;

namespace developer_entry {

// The sequence to register; null when the variable is not set.
cSequence* makeSequence();

}  // namespace developer_entry
