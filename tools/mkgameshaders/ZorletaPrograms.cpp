// The character family ("zorleta_v.fx", "zorleta_p.fx"): a toon look of two tones split at a
// soft boundary, lit by the world's ambient light and a light from the camera, a fresnel rim,
// an optional shadow map and optional skinning. The shadow map is the character shadow
// buffer's depth texture seen through the depth-corrected matrix: the program compares the
// depth it reads with the fragment's own depth in the map.
#include "tools/mkgameshaders/ArbProgram.h"
#include "tools/mkgameshaders/Families.h"

namespace mkgameshaders {

namespace {

constexpr const char* kShadow = "ZS_SHADOW";
constexpr const char* kBlendWeights = "ZS_BLEND_WEIGHTS";
constexpr const char* kError = "ZS_ERROR";
constexpr int kBlendRegisters = 96;  // 32 matrices of three rows

struct ZorletaEntry {
  const char* entry;
  bool shadow;
  int weights;
  bool error;
  const char* what;
};
const ZorletaEntry kEntries[] = {
    {"zorletaS", true, 0, false, "two-tone diffuse, fresnel rim and highlight, shadowed by the character shadow map"},
    {"zorletaW2", false, 2, false, "two-tone diffuse, fresnel rim and highlight, skinned by two of 32 blend matrices"},
    {"zorletaSW2", true, 2, false, "the shadowed look of zorletaS on a skinned character"},
    {"zorletaError", false, 2, true, "opaque magenta on a skinned character: a material that lacks a texture"},
};

std::vector<Define> definesOf(const ZorletaEntry& e) {
  std::vector<Define> out;
  if (e.shadow) out.push_back({kShadow, 1});
  if (e.weights != 0) out.push_back({kBlendWeights, e.weights});
  if (e.error) out.push_back({kError, 1});
  return out;
}

std::string vertexProgram(const ZorletaEntry& e) {
  cArbProgram p(true, std::string("character vertex: ") + e.what);
  if (e.weights != 0) p.array("float4", "aVertexBlend", kBlendRegisters);
  p.constant("float4x4", "mtxWorldViewProj", 4);
  if (!e.error) {
    p.constant("float3x4", "mtxWorldView", 3);
    p.constant("float3x4", "mtxWorld", 3);
    if (e.shadow) p.constant("float4x4", "m4Local2ShadowMap", 4);
  }
  p << "PARAM k = { 1.0, 0.0, 765.0, 0.5 }";
  skinnedPosition(p, e.weights, !e.error);
  transformRows(p, "result.position", "mtxWorldViewProj", 4, "pos");
  if (e.error) return p.text();
  p << "MOV result.texcoord[0], " + p.in("TexCoord0", kTexCoord0);
  if (e.shadow) transformRows(p, "result.texcoord[1]", "m4Local2ShadowMap", 4, "pos");
  // The world normal lights; the view normal's depth gives the rim.
  p << "MOV nrm.w, k.y";
  transformRows(p, "result.texcoord[2]", "mtxWorld", 3, "nrm", "DP3");
  transformRows(p, "s0", "mtxWorldView", 3, "nrm", "DP3");
  p << "DP3 s0.w, s0, s0";
  p << "RSQ s0.w, s0.w";
  p << "MUL result.texcoord[3], s0, s0.w";
  return p.text();
}

std::string pixelProgram(const ZorletaEntry& e) {
  cArbProgram p(false, std::string("character pixel: ") + e.what);
  if (e.error) {
    p << "PARAM magenta = { 1.0, 0.0, 1.0, 1.0 }";
    p << "MOV result.color, magenta";
    return p.text();
  }
  p.constant("half4", "h4Fresnel");
  p.constant("half4", "h4FresnelParameter");
  p.constant("half4", "h4CameraLight");
  p.constant("half4", "h4AmbientLight");
  p << "PARAM k = { 1.0, 0.0, 0.5, 0.0 }";
  p << "TEMP base, high, n, d, t";
  p << "TEX base, fragment.texcoord[0], " + p.texture("s2BaseMap") + ", 2D";
  p << "TEX high, fragment.texcoord[0], " + p.texture("s2HighLightMap") + ", 2D";
  p << "DP3 n.w, fragment.texcoord[2], fragment.texcoord[2]";
  p << "RSQ n.w, n.w";
  p << "MUL n.xyz, fragment.texcoord[2], n.w";
  // Both lights shine along their vectors; their sum is split into two tones.
  p << "DP3 d.x, n, -" + p.c("h4AmbientLight");
  p << "DP3 d.y, n, -" + p.c("h4CameraLight");
  p << "MUL d.x, d.x, " + p.c("h4AmbientLight") + ".w";
  p << "MAD d.x, d.y, " + p.c("h4CameraLight") + ".w, d.x";
  if (e.shadow) {
    p << "TXP t, fragment.texcoord[1], " + p.texture("s2Shadow") + ", 2D";
    p << "RCP d.z, fragment.texcoord[1].w";
    p << "MUL d.z, fragment.texcoord[1].z, d.z";
    p << "SGE d.w, t.x, d.z";
    p << "MUL d.x, d.x, d.w";
  }
  p << "SUB d.x, d.x, " + p.c("h4FresnelParameter") + ".z";
  p << "RCP d.y, " + p.c("h4FresnelParameter") + ".w";
  p << "MAD_SAT d.x, d.x, d.y, k.z";
  p << "MAD d.x, d.x, k.z, k.z";
  // The rim grows where the surface turns away from the eye.
  p << "ABS d.z, fragment.texcoord[3].z";
  p << "SUB d.z, k.x, d.z";
  p << "MAD_SAT d.z, d.z, " + p.c("h4FresnelParameter") + ".x, " + p.c("h4FresnelParameter") + ".y";
  p << "MUL t, base, d.x";
  p << "MAD t.xyz, high, d.z, t";
  p << "MAD result.color.xyz, " + p.c("h4Fresnel") + ", d.z, t";
  p << "MOV result.color.w, base.w";
  return p.text();
}

}  // namespace

Family zorletaFamily() {
  Family family;
  family.name = "zorleta";
  family.vertexFile = "zorleta_v.fx";
  family.pixelFile = "zorleta_p.fx";
  const std::vector<std::string> names = {kShadow, kBlendWeights, kError};
  std::vector<Block> vertex, pixel;
  for (const ZorletaEntry& e : kEntries) {
    const std::vector<Define> defines = definesOf(e);
    family.includes.push_back({e.entry, defines, e.what});
    vertex.push_back({conditionOf(names, defines), vertexProgram(e)});
    pixel.push_back({conditionOf(names, defines), pixelProgram(e)});
  }
  family.vertexSource = sourceText("character vertex programs", vertex);
  family.pixelSource = sourceText("character pixel programs", pixel);
  return family;
}

}  // namespace mkgameshaders
