// The post effects' program texts and their writer.
//
// Vertex inputs: position on generic attribute 0, the texture coordinate on attribute 8 (the
// engine's "_Input" names). The quads are drawn in clip space, so the vertex programs pass the
// position on unchanged. Offsets between texels go through SWZ, which negates single
// components without a second parameter in the instruction.
#include "tools/mkgameshaders/PostEffectPrograms.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "tools/mkgameshaders/ProgramFiles.h"

namespace mkgameshaders {
namespace {

const char kInputPosition[] = "#var float4 _Input.Position : $vin.ATTR0 : ATTR0 : 0 : 1\n";
const char kInputTexCoord[] = "#var float4 _Input.TexCoord0 : $vin.ATTR8 : ATTR8 : 0 : 1\n";

// Position and one texture coordinate, both passed on.
std::string passThroughPT() {
  return std::string("!!ARBvp1.0\n") + kInputPosition + kInputTexCoord +
         "MOV result.position, vertex.attrib[0];\n"
         "MOV result.texcoord[0], vertex.attrib[8];\n"
         "END\n";
}

// Four coordinates at the diagonal offsets (+x +y), (-x +y), (+x -y), (-x -y) of an offset
// vector named source (a register or parameter holding x and y).
std::string diagonalTaps(const std::string& source) {
  static const char* const kSigns[4][2] = {{"", ""}, {"-", ""}, {"", "-"}, {"-", "-"}};
  std::string text;
  for (int i = 0; i < 4; ++i) {
    text += "SWZ o, " + source + ", " + kSigns[i][0] + "x, " + kSigns[i][1] + "y, 0, 0;\n";
    text += "ADD result.texcoord[" + std::to_string(i) + "], vertex.attrib[8], o;\n";
  }
  return text;
}

// Taps at plus and minus an offset taken from program.env[0] under the given name.
std::string offsetTapsVertex(const char* offsetType, const char* offsetName) {
  return std::string("!!ARBvp1.0\n") + kInputPosition + kInputTexCoord + "#var " + offsetType + " " + offsetName +
         " :  : c[0] : -1 : 1\n"
         "PARAM c[1] = { program.env[0] };\n"
         "TEMP o;\n"
         "MOV result.position, vertex.attrib[0];\n" +
         diagonalTaps("c[0]") + "END\n";
}

// The mean of the four coordinates' texels of unit 0.
std::string fourTapMeanPixel(const char* samplerName) {
  return std::string("!!ARBfp1.0\n") + "#var sampler2D " + samplerName +
         " :  : texunit 0 : -1 : 1\n"
         "TEMP a, b;\n"
         "TEX a, fragment.texcoord[0], texture[0], 2D;\n"
         "TEX b, fragment.texcoord[1], texture[0], 2D;\n"
         "ADD a, a, b;\n"
         "TEX b, fragment.texcoord[2], texture[0], 2D;\n"
         "ADD a, a, b;\n"
         "TEX b, fragment.texcoord[3], texture[0], 2D;\n"
         "ADD a, a, b;\n"
         "MUL result.color, a, 0.25;\n"
         "END\n";
}

// The combiner's vertex program serves every variant: the plain coordinate on set 0 and the
// four taps of the 2.5 blur on sets 1 to 4, half a texel of the 1360 x 768 screen away along
// the diagonals. Read between texels, their mean is the kernel 1 2 1 across and down: a
// bright texel keeps a quarter and spreads over its eight neighbours, a softening of about
// two and a half texels.
std::string combinerVertex() {
  return std::string("!!ARBvp1.0\n") + kInputPosition + kInputTexCoord +
         "PARAM blur = { 0.00036765, 0.00065104, 0, 0 };\n"
         "TEMP o;\n"
         "MOV result.position, vertex.attrib[0];\n"
         "MOV result.texcoord[0], vertex.attrib[8];\n"
         "SWZ o, blur, x, y, 0, 0;\n"
         "ADD result.texcoord[1], vertex.attrib[8], o;\n"
         "SWZ o, blur, -x, y, 0, 0;\n"
         "ADD result.texcoord[2], vertex.attrib[8], o;\n"
         "SWZ o, blur, x, -y, 0, 0;\n"
         "ADD result.texcoord[3], vertex.attrib[8], o;\n"
         "SWZ o, blur, -x, -y, 0, 0;\n"
         "ADD result.texcoord[4], vertex.attrib[8], o;\n"
         "END\n";
}

// The final combine: the scene (blurred or not), the glare added, the tone matrix
// (luminance, chroma and contrast in one affine transform of r, g, b) and the sepia tint of
// the luminance, each under its switch.
std::string combinerPixel() {
  return "!!ARBfp1.0\n"
         "#var sampler2D s2Source :  : texunit 0 : -1 : 1\n"
         "#if CV_ENABLE_COMBINE_GLARE\n"
         "#var sampler2D s2Glare :  : texunit 1 : -1 : 1\n"
         "#endif\n"
         "#if CV_ENABLE_CONTROL_TONE\n"
         "#var float4 g_m34Tone[0] :  : c[7] : -1 : 1\n"
         "#var float4 g_m34Tone[1] :  : c[8] : -1 : 1\n"
         "#var float4 g_m34Tone[2] :  : c[9] : -1 : 1\n"
         "PARAM c[10] = { program.env[0..9] };\n"
         "#endif\n"
         "PARAM one = { 1, 1, 1, 1 };\n"
         "PARAM luma = { 0.299, 0.587, 0.114, 0 };\n"
         "PARAM sepia = { 1.2, 1.0, 0.8, 1 };\n"
         "TEMP col, t, v;\n"
         "#if CV_ENABLE_2DOT5_BLUR\n"
         "TEX col, fragment.texcoord[1], texture[0], 2D;\n"
         "TEX t, fragment.texcoord[2], texture[0], 2D;\n"
         "ADD col, col, t;\n"
         "TEX t, fragment.texcoord[3], texture[0], 2D;\n"
         "ADD col, col, t;\n"
         "TEX t, fragment.texcoord[4], texture[0], 2D;\n"
         "ADD col, col, t;\n"
         "MUL col, col, 0.25;\n"
         "#else\n"
         "TEX col, fragment.texcoord[0], texture[0], 2D;\n"
         "#endif\n"
         "#if CV_ENABLE_COMBINE_GLARE\n"
         "TEX t, fragment.texcoord[0], texture[1], 2D;\n"
         "ADD_SAT col.xyz, col, t;\n"
         "#endif\n"
         "#if CV_ENABLE_CONTROL_TONE\n"
         "MOV v, col;\n"
         "MOV v.w, one;\n"
         "DP4_SAT col.x, c[7], v;\n"
         "DP4_SAT col.y, c[8], v;\n"
         "DP4_SAT col.z, c[9], v;\n"
         "#endif\n"
         "#if CV_ENABLE_APPLY_SEPIA_EFFECT\n"
         "DP3 t, col, luma;\n"
         "MUL_SAT col.xyz, t.xxxx, sepia;\n"
         "#endif\n"
         "MOV result.color, col;\n"
         "END\n";
}

// Half the large map plus half the reduced copy.
std::string specularCombinerPixel() {
  return "!!ARBfp1.0\n"
         "#var sampler2D s2Large :  : texunit 0 : -1 : 1\n"
         "#var sampler2D s2Small :  : texunit 1 : -1 : 1\n"
         "TEMP a, b;\n"
         "TEX a, fragment.texcoord[0], texture[0], 2D;\n"
         "TEX b, fragment.texcoord[0], texture[1], 2D;\n"
         "ADD a, a, b;\n"
         "MUL result.color, a, 0.5;\n"
         "END\n";
}

// The warp: the table's red and green are where to read the frame buffer.
std::string morphImagePixel() {
  return "!!ARBfp1.0\n"
         "#var sampler2D sFrameBuffer :  : texunit 0 : -1 : 1\n"
         "#var sampler2D sMorphTable :  : texunit 1 : -1 : 1\n"
         "TEMP uv;\n"
         "TEX uv, fragment.texcoord[0], texture[1], 2D;\n"
         "TEX result.color, uv, texture[0], 2D;\n"
         "END\n";
}

// The glare's seed: what lies above three quarters of full brightness, stretched back to the
// full range, opaque.
std::string glareSamplerPixel() {
  return "!!ARBfp1.0\n"
         "#var sampler2D s2Source :  : texunit 0 : -1 : 1\n"
         "PARAM knee = { 0.75, 0.75, 0.75, 0 };\n"
         "PARAM one = { 1, 1, 1, 1 };\n"
         "TEMP a;\n"
         "TEX a, fragment.texcoord[0], texture[0], 2D;\n"
         "SUB a, a, knee;\n"
         "MUL_SAT a, a, 4.0;\n"
         "MOV a.w, one;\n"
         "MOV result.color, a;\n"
         "END\n";
}

std::string sunVertex() {
  return std::string("!!ARBvp1.0\n") + kInputPosition +
         "MOV result.position, vertex.attrib[0];\n"
         "END\n";
}

// The sun's query quad only needs to pass the depth test; white shows it when drawn.
std::string sunPixel() {
  return "!!ARBfp1.0\n"
         "PARAM white = { 1, 1, 1, 1 };\n"
         "MOV result.color, white;\n"
         "END\n";
}

std::string fillPixel() {
  return "!!ARBfp1.0\n"
         "#var float4 g_h4FillColor :  : c[0] : -1 : 1\n"
         "PARAM c[1] = { program.env[0] };\n"
         "MOV result.color, c[0];\n"
         "END\n";
}

// The depth of field: the window depth d made linear, z = far near / (far - d (far - near)),
// then the blurred image's opacity saturate(gx z + gy) for the blend over the sharp scene.
std::string dofPixel() {
  return "!!ARBfp1.0\n"
         "#var float4 g_h4GradationCurve :  : c[0] : -1 : 1\n"
         "#var float4 g_h4DepthParam :  : c[1] : -1 : 1\n"
         "#var sampler2D s2Blured :  : texunit 0 : -1 : 1\n"
         "#var sampler2D s2Depth :  : texunit 1 : -1 : 1\n"
         "PARAM c[2] = { program.env[0..1] };\n"
         "TEMP b, d, z;\n"
         "TEX b, fragment.texcoord[0], texture[0], 2D;\n"
         "TEX d, fragment.texcoord[0], texture[1], 2D;\n"
         "MUL z.x, d.x, c[1].y;\n"
         "SUB z.x, c[1].z, z.x;\n"
         "RCP z.x, z.x;\n"
         "MUL z.x, z.x, c[1].x;\n"
         "MAD_SAT b.w, z.x, c[0].x, c[0].y;\n"
         "MOV result.color, b;\n"
         "END\n";
}

// A scaled copy of a picture with its depth: the colour from the first texture, the window
// depth from the second (a depth texture read raw), so that what is drawn over the copy is
// hidden where the picture's scene lies in front of it.
std::string stretchFrameBufferPixel() {
  return "!!ARBfp1.0\n"
         "#var sampler2D s2Source0 :  : texunit 0 : -1 : 1\n"
         "#var sampler2D s2Source1 :  : texunit 1 : -1 : 1\n"
         "TEMP a, d;\n"
         "TEX a, fragment.texcoord[0], texture[0], 2D;\n"
         "TEX d, fragment.texcoord[0], texture[1], 2D;\n"
         "MOV result.color, a;\n"
         "MOV result.depth.z, d.x;\n"
         "END\n";
}

const std::string* findSource(const std::vector<ProgramFile>& sources, const char* name) {
  for (const ProgramFile& f : sources) {
    if (f.name == name) return &f.text;
  }
  return nullptr;
}

}  // namespace

std::vector<ProgramFile> postEffectSources() {
  return {
      {"morphImage_v.fx", passThroughPT()},
      {"morphImage_p.fx", morphImagePixel()},
      {"combiner_v.fx", combinerVertex()},
      {"combiner_p.fx", combinerPixel()},
      {"specularCombiner_p.fx", specularCombinerPixel()},
      {"glareSampler_v.fx", passThroughPT()},
      {"glareSampler_p.fx", glareSamplerPixel()},
      {"glareGenerator_v.fx", offsetTapsVertex("float2", "f2UV_Offset")},
      {"glareGenerator_p.fx", fourTapMeanPixel("s2Source")},
      {"glareFinalizer_v.fx", offsetTapsVertex("float2", "f2UV_Offset")},
      {"glareFinalizer_p.fx", fourTapMeanPixel("s2Source")},
      {"sun_v.fx", sunVertex()},
      {"sun_p.fx", sunPixel()},
      {"dof_v.fx", passThroughPT()},
      {"dof_p.fx", dofPixel()},
      {"blur_v.fx", offsetTapsVertex("float4", "g_f4UVOffset")},
      {"blur_p.fx", fourTapMeanPixel("s2Source")},
      {"fill_p.fx", fillPixel()},
      {"stretchFrameBuffer_v.fx", passThroughPT()},
      {"stretchFrameBuffer_p.fx", stretchFrameBufferPixel()},
  };
}

const std::vector<CompiledProgram>& postEffectCompiledPrograms() {
  static const std::vector<CompiledProgram> kPrograms = {
      {"morphImage_vs", "morphImage_v.fx"},
      {"morphImage_ps", "morphImage_p.fx"},
      {"vSpecularCombiner", "combiner_v.fx"},
      {"pSpecularCombiner", "specularCombiner_p.fx"},
      {"vGlareSampler", "glareSampler_v.fx"},
      {"pGlareSampler", "glareSampler_p.fx"},
      {"vGlareGenerator", "glareGenerator_v.fx"},
      {"pGlareGenerator", "glareGenerator_p.fx"},
      {"vGlareFinalizer", "glareFinalizer_v.fx"},
      {"pGlareFinalizer", "glareFinalizer_p.fx"},
      {"vSun", "sun_v.fx"},
      {"pSun", "sun_p.fx"},
      {"vDOF", "dof_v.fx"},
      {"pDOF", "dof_p.fx"},
      {"vBlur", "blur_v.fx"},
      {"pBlur", "blur_p.fx"},
      {"vFill", "sun_v.fx"},
      {"pFill", "fill_p.fx"},
      {"vStretchFrameBuffer", "stretchFrameBuffer_v.fx"},
      {"pStretchFrameBuffer", "stretchFrameBuffer_p.fx"},
  };
  return kPrograms;
}

std::string compiledTextOf(const std::string& source) {
  for (size_t line = 0; line < source.size();) {
    if (source.compare(line, 10, "!!ARBvp1.0") == 0 || source.compare(line, 10, "!!ARBfp1.0") == 0)
      return source.substr(line);
    const size_t next = source.find('\n', line);
    if (next == std::string::npos) break;
    line = next + 1;
  }
  return {};
}

bool writePostEffectPrograms(const std::string& dir, std::string* error) {
  if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
    if (error != nullptr) *error = "cannot make " + dir + ": " + std::strerror(errno);
    return false;
  }
  const std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  const std::vector<ProgramFile> sources = postEffectSources();
  // The cache takes a compiled file as stale when its source is as new or newer, to the
  // second: the sources are dated back so the compiled files written after them stand.
  const time_t then = std::time(nullptr) - 2;
  for (const ProgramFile& f : sources) {
    const std::string path = base + f.name;
    if (!writeFile(path, f.text, error) || !setTime(path, then, error)) return false;
  }
  for (const CompiledProgram& p : postEffectCompiledPrograms()) {
    const std::string* source = findSource(sources, p.source);
    if (source == nullptr) {
      if (error != nullptr) *error = std::string("no source ") + p.source + " for " + p.entry;
      return false;
    }
    std::string bytes = compiledTextOf(*source);
    bytes.push_back('\0');
    if (!writeFile(base + p.entry + ".asm_kvn", bytes, error)) return false;
  }
  return true;
}

std::string alphaMaskProgram() {
  return "!!ARBfp1.0\n"
         "#var sampler2D colorMap :  : texunit 0 : -1 : 1\n"
         "#var sampler2D maskMap :  : texunit 1 : -1 : 1\n"
         "TEMP t, m;\n"
         "TEX t, fragment.texcoord[0], texture[0], 2D;\n"
         "TEX m, fragment.texcoord[1], texture[1], 2D;\n"
         "MUL t, t, fragment.color;\n"
         "MUL t.w, fragment.color.w, m.w;\n"
         "MOV result.color, t;\n"
         "END\n";
}

bool writeAlphaMaskProgram(const std::string& dir, std::string* error) {
  if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
    if (error != nullptr) *error = "cannot make " + dir + ": " + std::strerror(errno);
    return false;
  }
  const std::string base = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + "alpha_mask_ps_C_T2";
  const std::string text = alphaMaskProgram();
  if (!writeFile(base + ".cg", text, error) || !setTime(base + ".cg", std::time(nullptr) - 2, error)) return false;
  std::string compiled = text;
  compiled.push_back('\0');
  return writeFile(base + ".asm_kvn", compiled, error);
}

}  // namespace mkgameshaders
