// The default shader sources written once per benchmark process into a temporary folder
// (removed at exit) and made its ZUVO_DIR: the engine start compiles the default shaders from it.
// Beside it, the graphics start and stop the GL benchmarks share.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

// The folder (holding shader/Cg); empty when it could not be written.
std::string benchShaderTree();

// Starts the object system (when withObjects), a 640 x 480 window titled title, the scene and
// the default shaders. False, with the benchmark skipped and nothing left up, without a display,
// a shader tree or a GL context.
bool benchGraphicsUp(benchmark::State& state, const char* title, bool withObjects);
// Stops what benchGraphicsUp started, in the opposite order.
void benchGraphicsDown(bool withObjects);
