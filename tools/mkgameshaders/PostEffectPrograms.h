// The post effects' programs as files of the data tree's V5SHADER folder: the sources (ARB
// assembly behind the Cg layer's directives) and, for every program the renderer loads
// through its compiled-program cache, the compiled file "<entry>.asm_kvn" beside them.
//
// Every constant is read from the shared program environment (program.env), where the post
// effects send their vectors; the "#var" comment lines carry the names and registers the
// renderer's constant tables look up. The combiner's sources hold its four feature switches as
// conditional groups and are compiled at each start with the switches defined, so they have no
// compiled files.
#pragma once

#include <string>
#include <vector>

namespace mkgameshaders {

struct ProgramFile {
  std::string name;  // file name inside the V5SHADER folder
  std::string text;
};

// The 20 source files.
std::vector<ProgramFile> postEffectSources();

// One compiled file of a cached program: its entry and the source it is compiled from.
struct CompiledProgram {
  const char* entry;
  const char* source;
};
// The 20 cached programs, vertex then pixel program of each shader in the renderer's order.
const std::vector<CompiledProgram>& postEffectCompiledPrograms();

// The compiled text of a source without directives: the program from its header line to the
// end, as the Cg layer keeps it. Empty when the source has no header.
std::string compiledTextOf(const std::string& source);

// Writes the sources into dir (made when missing), dated two seconds back, then the compiled
// files, each its compiled text and one terminating zero byte, so that every compiled file is
// newer than its source. False with the reason in *error when a file cannot be written.
bool writePostEffectPrograms(const std::string& dir, std::string* error);

// The renderer's alpha-mask pixel program "alpha_mask_ps_C_T2": the colour times texture 0's
// colour, with texture 1's alpha as the mask. Its text, and the source ".cg" (dated two seconds
// back; it holds the program too, for the Cg layer) with the compiled ".asm_kvn" (the text and a
// zero byte) written into dir.
std::string alphaMaskProgram();
bool writeAlphaMaskProgram(const std::string& dir, std::string* error);

}  // namespace mkgameshaders
