// The visibility build's programs "occlusionCuller_v" and "occlusionCuller_p" in the data
// tree's V5SHADER folder: the sources ".fx" (dated two seconds back) and the compiled files
// ".asm_kvn" (the program text and one zero byte). The vertex program transforms the position
// by g_mtxWorldViewProj, which the build sets through the engine's constant table; unlike the
// drivers' programs it reads it from the program's local parameters, where the constant
// table puts it on this GL. Its colour is white; the build writes no colour.
#pragma once

#include <string>

namespace mkgameshaders {

std::string occlusionCullerVertexProgram();
std::string occlusionCullerPixelProgram();
bool writeOcclusionCullerPrograms(const std::string& dir, std::string* error);

}  // namespace mkgameshaders
