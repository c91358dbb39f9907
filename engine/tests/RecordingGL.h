// A recording GL table for the state layer's tests: every call that _sRender makes reaches
// this table, is written down as one line ("enable 0xbe2", "blendFunc 0x302 0x303"), and, when
// asked, is passed on to GL itself (for the cases that also read pixels back).
#pragma once

#include <string>
#include <vector>

namespace recgl {

extern std::vector<std::string> g_calls;

// Puts the recording table in front of GL; forward: GL gets every call as well.
void install(bool forward = false);
// GL itself again.
void uninstall();
// The recorded lines that begin with the name (e.g. "bindFramebuffer").
std::vector<std::string> callsTo(const std::string& name);

}  // namespace recgl
