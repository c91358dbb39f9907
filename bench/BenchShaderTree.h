// The default shader sources written once per benchmark process into a temporary folder
// (removed at exit) and made its ZUVO_DIR: the engine start compiles the default shaders from it.
#pragma once

#include <string>

// The folder (holding shader/Cg); empty when it could not be written.
std::string benchShaderTree();
