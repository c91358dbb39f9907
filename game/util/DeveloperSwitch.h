// The developer entry: the environment variable VANTOR_DEVELOPER_MENU. Unset, empty or "0"
// keeps the cabinet's behaviour; "1" boots into the developer menu; any other value names one
// developer tool that the boot starts instead. Either way the renderer makes its debugger, as
// VANTOR_RENDERER_DEBUGGER=1 asks it to.
#pragma once

namespace developer_switch {

constexpr const char* kName = "VANTOR_DEVELOPER_MENU";

// The variable's value; null when it is unset, empty or "0".
const char* value();
bool isSet();
// Set to "1": the menu itself.
bool isMenu();

}  // namespace developer_switch
