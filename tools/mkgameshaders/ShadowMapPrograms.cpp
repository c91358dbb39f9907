// The shadow-map family ("shadowMap_v.fx", "shadowMap_p.fx"): casters drawn into a shadow map
// write black where they cover it (the map is cleared white, and the car reads its green as
// the light that reaches it). The alpha-tested types cut holes by their base map; the skinned
// type blends two of 24 matrices per vertex.
#include "tools/mkgameshaders/ArbProgram.h"
#include "tools/mkgameshaders/Families.h"

namespace mkgameshaders {

namespace {

constexpr const char* kAlphaTest = "SM_ALPHA_TEST";        // 1: uv set 0, 2: uv set 1
constexpr const char* kBlendWeights = "SM_BLEND_WEIGHTS";  // 2: two weights per vertex
constexpr int kBlendRegisters = 72;                        // 24 matrices of three rows

struct ShadowEntry {
  const char* entry;
  int alphaTest;
  int weights;
  const char* what;
};
const ShadowEntry kEntries[] = {
    {"shadowMap", 0, 0, "the caster's coverage in black"},
    {"shadowMapOT", 1, 0, "black where the base map's alpha (uv set 0) reaches one half"},
    {"shadowMapOT2", 2, 0, "black where the base map's alpha (uv set 1) reaches one half"},
    {"shadowMapW2", 0, 2, "the coverage of a caster skinned by two of 24 blend matrices"},
};

std::vector<Define> definesOf(const ShadowEntry& e) {
  std::vector<Define> out;
  if (e.alphaTest != 0) out.push_back({kAlphaTest, e.alphaTest});
  if (e.weights != 0) out.push_back({kBlendWeights, e.weights});
  return out;
}

std::string vertexProgram(const ShadowEntry& e) {
  cArbProgram p(true, std::string("shadow-map vertex: ") + e.what);
  // The blend matrices first: relative addressing reaches them from register 0.
  if (e.weights != 0) p.array("float4", "aVertexBlend", kBlendRegisters);
  p.constant("float4x4", "mtxWorldViewProj", 4);
  p << "PARAM k = { 1.0, 0.0, 765.0, 0.5 }";
  skinnedPosition(p, e.weights, false);
  transformRows(p, "result.position", "mtxWorldViewProj", 4, "pos");
  if (e.alphaTest != 0) {
    p << "MOV result.texcoord[0], " +
             p.in(e.alphaTest == 1 ? "TexCoord0" : "TexCoord1", e.alphaTest == 1 ? kTexCoord0 : kTexCoord1);
  }
  return p.text();
}

std::string pixelProgram(const ShadowEntry& e) {
  cArbProgram p(false, std::string("shadow-map pixel: ") + e.what);
  p << "PARAM black = { 0.0, 0.0, 0.0, 1.0 }";
  if (e.alphaTest != 0) {
    p << "TEMP t";
    p << "TEX t, fragment.texcoord[0], " + p.texture("s2BaseMap") + ", 2D";
    p << "SUB t.w, t.w, 0.5";
    p << "KIL t.w";
  }
  p << "MOV result.color, black";
  return p.text();
}

}  // namespace

Family shadowMapFamily() {
  Family family;
  family.name = "shadowMap";
  family.vertexFile = "shadowMap_v.fx";
  family.pixelFile = "shadowMap_p.fx";
  const std::vector<std::string> names = {kAlphaTest, kBlendWeights};
  std::vector<Block> vertex, pixel;
  for (const ShadowEntry& e : kEntries) {
    const std::vector<Define> defines = definesOf(e);
    family.includes.push_back({e.entry, defines, e.what});
    vertex.push_back({conditionOf(names, defines), vertexProgram(e)});
    pixel.push_back({conditionOf(names, defines), pixelProgram(e)});
  }
  family.vertexSource = sourceText("shadow-map vertex programs", vertex);
  family.pixelSource = sourceText("shadow-map pixel programs", pixel);
  return family;
}

}  // namespace mkgameshaders
