// Texts of the developer panels written in this source as UTF-8, handed to where they are
// shown in the encoding that reads them: the debug controls' printer decodes Shift-JIS, the
// debug-text overlay its configured encoding. ASCII passes unchanged either way.
#pragma once

#include <string>

namespace devtext {

// The text as the debug controls (labels, lists, the renderer debugger's message box) read it.
std::string forControls(const char* utf8);
// The text as the debug-text overlay reads it (its configured encoding).
std::string forOverlay(const char* utf8);

}  // namespace devtext
