// A private copy of the default shader sources for the tests: written once per process into
// a temporary folder (removed at exit) and made the process's ZUVO_DIR, so that every test
// that starts the engine compiles and caches into a tree of its own.
#pragma once

#include <string>

namespace shader_test {

// The folder (holding shader/Cg); empty when it could not be written.
const std::string& useTestShaderTree();
// A new tree in a new folder each call, for tests that change or time the files; the folder
// lives until the process ends.
std::string freshShaderTree();

}  // namespace shader_test
