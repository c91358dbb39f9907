// The outline family ("edge_v.fx", "edge_p.fx"): outlines drawn from the models' own vertices,
// moved outwards on the screen by the thickness the driver puts in "f4ObjectCenter" (z along
// x, w along y, both in clip units, so the outline keeps its width in pixels at any depth).
// The letters: E moves a vertex away from the object's projected centre (blobs), the default
// along its projected normal; S draws the line through the stroke texture the driver binds to
// unit 0; F fades the line where the surface faces the eye; W2 skins by two of 32 matrices.
#include "tools/mkgameshaders/ArbProgram.h"
#include "tools/mkgameshaders/Families.h"

namespace mkgameshaders {

namespace {

constexpr const char* kFromCentre = "ED_FROM_CENTER";
constexpr const char* kStroke = "ED_STROKE";
constexpr const char* kFacingFade = "ED_FACING_FADE";
constexpr const char* kBlendWeights = "ED_BLEND_WEIGHTS";
constexpr int kBlendRegisters = 96;

struct EdgeEntry {
  const char* entry;
  bool fromCentre;
  bool stroke;
  bool fade;
  int weights;
  const char* what;
};
const EdgeEntry kEntries[] = {
    {"edge", false, false, false, 0, "the vertex colour, pushed out along the projected normal"},
    {"edgeW2", false, false, false, 2, "the edge line of a skinned model"},
    {"edgeE", true, false, false, 0, "the vertex colour, pushed out away from the object's projected centre"},
    {"edgeEW2", true, false, false, 2, "the edgeE line of a skinned model"},
    {"edgeS", false, true, false, 0, "the vertex colour times the stroke texture (unit 0), along the projected normal"},
    {"edgeSW2", false, true, false, 2, "the edgeS line of a skinned model"},
    {"edgeF", false, false, true, 0, "the edge line, fading where the surface faces the eye"},
    {"edgeFW2", false, false, true, 2, "the edgeF line of a skinned model"},
};

std::vector<Define> definesOf(const EdgeEntry& e) {
  std::vector<Define> out;
  if (e.fromCentre) out.push_back({kFromCentre, 1});
  if (e.stroke) out.push_back({kStroke, 1});
  if (e.fade) out.push_back({kFacingFade, 1});
  if (e.weights != 0) out.push_back({kBlendWeights, e.weights});
  return out;
}

std::string vertexProgram(const EdgeEntry& e) {
  cArbProgram p(true, std::string("outline vertex: ") + e.what);
  if (e.weights != 0) p.array("float4", "aVertexBlend", kBlendRegisters);
  p.constant("float4x4", "mtxWorldViewProj", 4);
  p.constant("float4", "f4ObjectCenter");
  if (e.fade) p.constant("float3", "f3LocalCameraPos");
  p << "PARAM k = { 1.0, 0.0, 765.0, 0.5 }";
  skinnedPosition(p, e.weights, true);
  p << "TEMP o, dir";
  transformRows(p, "o", "mtxWorldViewProj", 4, "pos");
  if (e.fromCentre) {
    p << "RCP dir.w, o.w";
    p << "MAD dir.xy, o, dir.w, -" + p.c("f4ObjectCenter");
  } else {
    p << "DP3 dir.x, " + p.c("mtxWorldViewProj", 0) + ", nrm";
    p << "DP3 dir.y, " + p.c("mtxWorldViewProj", 1) + ", nrm";
  }
  p << "MOV dir.z, k.y";
  p << "DP3 dir.w, dir, dir";
  p << "RSQ dir.w, dir.w";
  p << "MUL dir.xy, dir, dir.w";
  p << "MUL dir.xy, dir, " + p.c("f4ObjectCenter") + ".zwzw";
  p << "MAD o.xy, dir, o.w, o";
  p << "MOV result.position, o";
  const std::string colour = p.in("Color", kColor);
  if (e.fade) {
    p << "SUB s0.xyz, " + p.c("f3LocalCameraPos") + ", pos";
    p << "DP3 s0.w, s0, s0";
    p << "RSQ s0.w, s0.w";
    p << "MUL s0.xyz, s0, s0.w";
    p << "DP3 s1.w, nrm, nrm";
    p << "RSQ s1.w, s1.w";
    p << "MUL s1.xyz, nrm, s1.w";
    p << "DP3 s0.w, s0, s1";
    p << "ABS s0.w, s0.w";
    p << "SUB s0.w, k.x, s0.w";
    p << "MOV result.color.xyz, " + colour;
    p << "MUL result.color.w, " + colour + ".w, s0.w";
  } else {
    p << "MOV result.color, " + colour;
  }
  if (e.stroke) p << "MOV result.texcoord[0], " + p.in("TexCoord0", kTexCoord0);
  return p.text();
}

std::string pixelProgram(const EdgeEntry& e) {
  cArbProgram p(false, std::string("outline pixel: ") + e.what);
  p.constant("half4", "g_h4AlphaScale");
  p << "TEMP t";
  if (e.stroke) {
    p << "TEX t, fragment.texcoord[0], " + p.texture("sStrokeMap") + ", 2D";
    p << "MUL t, t, fragment.color";
  } else {
    p << "MOV t, fragment.color";
  }
  p << "MOV result.color.xyz, t";
  p << "MUL result.color.w, t.w, " + p.c("g_h4AlphaScale") + ".x";
  return p.text();
}

}  // namespace

Family edgeFamily() {
  Family family;
  family.name = "edge";
  family.vertexFile = "edge_v.fx";
  family.pixelFile = "edge_p.fx";
  const std::vector<std::string> names = {kFromCentre, kStroke, kFacingFade, kBlendWeights};
  std::vector<Block> vertex, pixel;
  for (const EdgeEntry& e : kEntries) {
    const std::vector<Define> defines = definesOf(e);
    family.includes.push_back({e.entry, defines, e.what});
    vertex.push_back({conditionOf(names, defines), vertexProgram(e)});
    pixel.push_back({conditionOf(names, defines), pixelProgram(e)});
  }
  family.vertexSource = sourceText("outline vertex programs", vertex);
  family.pixelSource = sourceText("outline pixel programs", pixel);
  return family;
}

}  // namespace mkgameshaders
