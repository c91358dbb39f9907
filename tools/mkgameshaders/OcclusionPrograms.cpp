// The occlusionCuller programs.
#include "tools/mkgameshaders/OcclusionPrograms.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "tools/mkgameshaders/ProgramFiles.h"

namespace mkgameshaders {

// Each register holds one matrix column, so x, y and z scale the first three and c[3] is added
// whole: the position counts as having w = 1, whatever the attribute carries. A vertex (2, 0, 0)
// comes out as 2 c[0] + c[3].
std::string occlusionCullerVertexProgram() {
  // The constant table loads a 4 x 4 matrix column by column into four registers.
  return "!!ARBvp1.0\n"
         "#var float4x4 g_mtxWorldViewProj :  : c[0], 4 : 1 : 1\n"
         "#var float4 _Input.Position : $vin.ATTR0 : ATTR0 : 0 : 1\n"
         "PARAM c[4] = { program.local[0..3] };\n"
         "TEMP r;\n"
         "MUL r, c[0], vertex.attrib[0].x;\n"
         "MAD r, c[1], vertex.attrib[0].y, r;\n"
         "MAD r, c[2], vertex.attrib[0].z, r;\n"
         "ADD result.position, r, c[3];\n"
         "END\n";
}

std::string occlusionCullerPixelProgram() {
  return "!!ARBfp1.0\n"
         "PARAM white = { 1.0, 1.0, 1.0, 1.0 };\n"
         "MOV result.color, white;\n"
         "END\n";
}

bool writeOcclusionCullerPrograms(const std::string& dir, std::string* error) {
  // Makes the last path component only, so the parent must exist already; a folder left by an
  // earlier run is accepted through EEXIST.
  if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
    if (error != nullptr) *error = "cannot make " + dir + ": " + std::strerror(errno);
    return false;
  }
  const std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  const struct {
    const char* name;
    std::string text;
  } programs[] = {{"occlusionCuller_v", occlusionCullerVertexProgram()},
                  {"occlusionCuller_p", occlusionCullerPixelProgram()}};
  for (const auto& p : programs) {
    const std::string source = base + p.name + ".fx";
    // The date is set after the write, since writing renews it. A source written at second 100 is
    // dated 98, and its compiled file, written later, keeps 100 or more.
    if (!writeFile(source, p.text, error) || !setTime(source, std::time(nullptr) - 2, error)) return false;
  }
  for (const auto& p : programs) {
    std::string compiled = p.text;
    // The string counts this zero byte in its size, so writeFile puts it in the file.
    compiled.push_back('\0');
    if (!writeFile(base + p.name + ".asm_kvn", compiled, error)) return false;
  }
  return true;
}

}  // namespace mkgameshaders
