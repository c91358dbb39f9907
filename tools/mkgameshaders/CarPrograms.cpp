// The car family ("car_v.fx", "car_p.fx"): one vertex program that feeds every lit and
// constant car material (the error material has its own), and the pixel programs of the
// entries, put together from their feature letters. The driver compiles every entry twice:
// dry, and wet with CV_ENABLE_OFFSET_SPECULAR on (a film of water that lifts the specular);
// CV_ENABLE_CUBE_SPECULAR chooses a cube or a flat reflection map. Both come from the
// driver's define lines, not from the include.
#include <map>
#include <set>

#include "tools/mkgameshaders/ArbProgram.h"
#include "tools/mkgameshaders/Families.h"

namespace mkgameshaders {

namespace {

// The letters of the entries' defines, as the compiled file names show them.
const std::map<char, const char*> kLetterDefines = {
    {'b', "CV_ENABLE_BASE_COLOR"},
    {'c', "CV_ENABLE_COLOR_MAP"},
    {'g', "CV_ENABLE_GROSS_MAP"},
    {'d', "CV_ENABLE_DIFFUSE_MAP"},
    {'s', "CV_ENABLE_SPECULAR_MAP"},
    {'v', "CV_ENABLE_SELF_SHADOW_COLOR"},
    {'h', "CV_DISABLE_SHADOW_MAP"},
    {'f', "CV_ENABLE_FRESNEL_TERM"},
    {'a', "CV_ENABLE_FORCED_ALPHA"},
    {'F', "CV_ENABLE_FOG"},
    {'l', "CV_OUTPUT_COLOR_MAP_ALPHA"},
    {'o', "CV_OUTPUT_OPACITY"},
    {'w', "CV_ENABLE_FORCED_SHADOW"},
    {'p', "CV_ENABLE_PERTURBED_WORLD_NORMAL"},
    {'m', "CV_ENABLE_MATERIAL_ALPHA"},
    {'e', "CV_ENABLE_ERROR"},
    {'G', "CV_ENABLE_GLARED_SPECULAR_ALPHA"},
};
// 'V': the vertex colour, a feature without a letter of its own.
constexpr const char* kVertexColorDefine = "CV_ENABLE_VERTEX_COLOR";

struct CarEntry {
  const char* entry;
  const char* features;  // letters, 'V' for the vertex colour
  const char* what;
};

// What every entry computes:
//   b  the material colour "zuvoSA_color" as the base     c  times the colour map (uv set 0)
//   d  lit by the diffuse environment map ("scDiffuse", by the world normal, times "zuvoSA_dif")
//   s  plus the reflection ("sSpecular" along the reflected view, times "zuvoSA_spec" and the
//      specular modulator's y / z), g  the reflection times the gloss map "s2GrossMap"
//   f  plus the fresnel rim "zuvoSA_fresnel" (1 - n.v)^2
//   shadow: the green of "s2Shadow" (a shadow map or a tone texture) between the shadow colour
//      ("zuvoSA_shadowColor" with v, else 0.4) and 1; h  none; w  always in shadow
//   p  the normal perturbed by the noise map "sNoise"     F  fog towards the fog colour
//   alpha: the base's; l  the colour map's; o, m  the material colour's; G  the reflection's
//      luminance (for the glare); a  1
//   V  times the vertex colour                              e  opaque magenta (the error)
const CarEntry kEntries[] = {
    {"carbonDSF", "bdsfvFp", "carbon paint: diffuse and reflection maps, noise-perturbed normal, fresnel, fog"},
    {"carDSC1GFA", "bdscgfvFl", "paint with colour map, gloss, fresnel and fog; the colour map's alpha"},
    {"carDSC1GFAg", "bdscgfvFG", "as carDSC1GFA, the reflection's luminance as alpha for the glare"},
    {"carDC1F", "bdcfvF", "colour-mapped paint lit by the diffuse map, fresnel, fog"},
    {"carDC1FA", "bdcfvFl", "as carDC1F with the colour map's alpha"},
    {"carDC1GF", "bdcgfvF", "as carDC1F; the gloss map sampled for the rim"},
    {"carDSGF", "bdsgfvF", "paint with diffuse and glossy reflection, fresnel, fog"},
    {"carDSF", "bdsfvF", "paint with diffuse and reflection maps, fresnel, fog"},
    {"carDF", "bdfvF", "paint lit by the diffuse map, fresnel, fog"},
    {"carDC1", "bdcvF", "colour-mapped paint lit by the diffuse map, fog"},
    {"carDSC1G", "bdscgvF", "colour-mapped paint with glossy reflection, fog"},
    {"carSF", "bsfF", "reflection and fresnel over the base colour, fog"},
    {"carDSC1GF", "bdscgfvF", "colour-mapped paint with glossy reflection, fresnel, fog"},
    {"carDSC1F", "bdscfvF", "colour-mapped paint with reflection, fresnel, fog"},
    {"carDSC1A", "bdscvFl", "colour-mapped paint with reflection, fog; the colour map's alpha"},
    {"constantC1", "bch", "base colour times the colour map, unlit"},
    {"constantC1A", "bchl", "as constantC1 with the colour map's alpha"},
    {"constant", "bh", "the base colour"},
    {"glassSpecular", "bsfoG", "glass: reflection and fresnel, the material's opacity, glare alpha"},
    {"glass", "bsfo", "glass: reflection and fresnel, the material's opacity"},
    {"lamp", "ch", "the lamp's colour map, unlit"},
    {"lampSpecular", "csfGh", "lamp glass: colour map with reflection and fresnel, glare alpha"},
    {"constant2", "bhm", "the base colour with its own alpha"},
    {"interior", "cdvF", "the colour map lit by the diffuse map, fog"},
    {"constantV", "Vh", "the vertex colour"},
    {"constantC1V", "Vch", "the vertex colour times the colour map"},
    {"carAddVT", "Vch", "additive: the vertex colour times the colour map"},
    {"carAddV", "Vh", "additive: the vertex colour"},
    {"carShadow", "Vwh", "the car's shadow: black with the vertex colour's alpha"},
    {"carError", "e", "the error material: opaque magenta"},
};

std::vector<Define> definesOf(const std::string& features) {
  std::vector<Define> out;
  for (const auto& [letter, name] : kLetterDefines) {
    if (features.find(letter) != std::string::npos) out.push_back({name, 1});
  }
  if (features.find('V') != std::string::npos) out.push_back({kVertexColorDefine, 1});
  return out;
}

std::vector<std::string> universe() {
  std::vector<std::string> out;
  for (const auto& [letter, name] : kLetterDefines) out.push_back(name);
  out.push_back(kVertexColorDefine);
  return out;
}

std::string vertexProgram(bool error) {
  cArbProgram p(true, error ? "car vertex: the error material, position only"
                            : "car vertex: every car material's inputs to its pixel program");
  p.constant("float4x4", "mtxWorldViewProj", 4);  // c[0] to c[3]: the driver sends it there
  const std::string pos = p.in("Position", kPosition);
  p << "PARAM k = { 1.0, 0.0, 0.5, 2.0 }";
  p << "TEMP pos, wpos, r0";
  p << "MOV pos, " + pos;
  p << "MOV pos.w, k.x";
  for (int r = 0; r < 4; ++r)
    p << "DP4 result.position." + std::string("xyzw").substr(r, 1) + ", " + p.c("mtxWorldViewProj", r) + ", pos";
  if (error) return p.text();
  p.constant("float3x4", "mtxWorldView", 3);
  p.constant("float3x4", "mtxWorld", 3);
  p.constant("float4x4", "m4Local2ShadowMap", 4);
  p.constant("float4", "g_v4FogParameter");
  p.constant("float4", "g_f4MaterialColor");
  p.constant("float4", "g_f4CameraPositionInWorld");
  const std::string uv = p.in("TexCoord0", kTexCoord0);
  const std::string normal = p.in("Normal", kNormal);
  const std::string colour = p.in("Color", kColor);
  p << "MOV result.texcoord[0], " + uv;
  p << "# the world normal, the shadow-map position, the fog, the view vector";
  for (int r = 0; r < 3; ++r)
    p << "DP3 result.texcoord[1]." + std::string("xyz").substr(r, 1) + ", " + p.c("mtxWorld", r) + ", " + normal;
  for (int r = 0; r < 4; ++r)
    p << "DP4 result.texcoord[2]." + std::string("xyzw").substr(r, 1) + ", " + p.c("m4Local2ShadowMap", r) + ", pos";
  p << "MOV r0, k.y";
  for (int r = 0; r < 3; ++r)
    p << "DP4 r0." + std::string("xyz").substr(r, 1) + ", " + p.c("mtxWorldView", r) + ", pos";
  p << "DP3 r0.w, r0, r0";
  p << "RSQ r0.w, r0.w";
  p << "RCP r0.w, r0.w";
  p << "MUL r0.w, r0.w, " + p.c("g_v4FogParameter") + ".w";
  p << "MIN r0.w, r0.w, k.x";
  p << "MOV result.texcoord[3].xyz, " + p.c("g_v4FogParameter");
  p << "MOV result.texcoord[3].w, r0.w";
  p << "MOV wpos, k.x";
  for (int r = 0; r < 3; ++r) p << "DP4 wpos." + std::string("xyz").substr(r, 1) + ", " + p.c("mtxWorld", r) + ", pos";
  p << "SUB result.texcoord[4].xyz, " + p.c("g_f4CameraPositionInWorld") + ", wpos";
  p << "MOV result.texcoord[4].w, k.x";
  p << "MOV result.texcoord[5], " + p.c("g_f4MaterialColor");
  p << "MOV result.color, " + colour;
  return p.text();
}

std::string pixelProgram(const CarEntry& e) {
  const std::string f = e.features;
  auto on = [&](char letter) { return f.find(letter) != std::string::npos; };
  cArbProgram p(false, std::string("car pixel ") + e.features + ": " + e.what);
  p << "PARAM k = { 0.5, 1.0, 0.4, 2.0 }";
  if (on('e')) {
    p << "PARAM magenta = { 1.0, 0.0, 1.0, 1.0 }";
    p << "MOV result.color, magenta";
    return p.text();
  }
  p << "PARAM luminance = { 0.3, 0.59, 0.11, 0.0 }";
  p << "TEMP col, base, cmap, n, v, r0, r1, shade, spec";
  p << "MOV base, k.y";
  if (on('b') || on('o') || on('m')) p.constant("float4", "zuvoSA_color");
  if (on('b')) p << "MOV base, " + p.c("zuvoSA_color");
  if (on('V')) p << "MUL base, base, fragment.color";
  if (on('c')) {
    p << "TEX cmap, fragment.texcoord[0], " + p.texture("s2ColorMap") + ", 2D";
    p << "MUL base, base, cmap";
  }
  const bool lit = on('d') || on('s') || on('f');
  if (lit) {
    p << "MOV n, fragment.texcoord[1]";
    if (on('p')) {
      p << "TEX r1, fragment.texcoord[0], " + p.texture("sNoise") + ", 2D";
      p << "MAD r1, r1, k.w, -k.y";
      p << "MAD n.xyz, r1, 0.125, n";
    }
    p << "DP3 n.w, n, n";
    p << "RSQ n.w, n.w";
    p << "MUL n.xyz, n, n.w";
    p << "MOV v, fragment.texcoord[4]";
    p << "DP3 v.w, v, v";
    p << "RSQ v.w, v.w";
    p << "MUL v.xyz, v, v.w";
  }
  // The light the shadow leaves.
  p << "MOV shade, k.y";
  if (on('v')) p.constant("float4", "zuvoSA_shadowColor");
  const std::string shadowColour = on('v') ? p.c("zuvoSA_shadowColor") : "k.z";
  if (on('w')) {
    p << "MOV shade.xyz, " + shadowColour;
  } else if (!on('h')) {
    p << "TXP r1, fragment.texcoord[2], " + p.texture("s2Shadow") + ", 2D";
    p << "LRP shade.xyz, r1.y, k.y, " + shadowColour;
  }
  p << "MUL col, base, shade";
  if (on('w')) p << "MOV col.xyz, 0.0";
  if (on('d')) {
    p.constant("float4", "zuvoSA_dif");
    p << "MAD r0, n, k.x, k.x";
    p << "TEX r0, r0, " + p.texture("scDiffuse") + ", 2D";
    p << "MUL r0, r0, " + p.c("zuvoSA_dif");
    p << "MUL col.xyz, col, r0";
  }
  p << "MOV spec, 0.0";
  if (on('s')) {
    p.constant("float4", "zuvoSA_spec");
    p.constant("half4", "g_h4SpecModulator");
    const std::string map = p.texture("sSpecular");
    p << "DP3 r0.w, n, v";
    p << "MUL r0.w, r0.w, k.w";
    p << "MAD r0.xyz, r0.w, n, -v";
    p << "#if CV_ENABLE_CUBE_SPECULAR == 1";
    p << "TEX spec, r0, " + map + ", CUBE";
    p << "#else";
    p << "MAD r0, r0, k.x, k.x";
    p << "TEX spec, r0, " + map + ", 2D";
    p << "#endif";
    p << "MUL spec, spec, " + p.c("zuvoSA_spec");
    if (on('g')) {
      p << "TEX r1, fragment.texcoord[0], " + p.texture("s2GrossMap") + ", 2D";
      p << "MUL spec, spec, r1";
    }
    p << "RCP r1.x, " + p.c("g_h4SpecModulator") + ".z";
    p << "MUL r1.x, r1.x, " + p.c("g_h4SpecModulator") + ".y";
    p << "MUL spec.xyz, spec, r1.x";
    p << "#if CV_ENABLE_OFFSET_SPECULAR == 1";
    p << "# wet: a film of water lifts the reflection by the modulator's x";
    p << "ADD spec.xyz, spec, " + p.c("g_h4SpecModulator") + ".x";
    p << "#endif";
    p << "MUL spec.xyz, spec, shade";
    p << "ADD col.xyz, col, spec";
  } else if (on('g')) {
    // The gloss map without a reflection brightens the rim only.
    p << "TEX spec, fragment.texcoord[0], " + p.texture("s2GrossMap") + ", 2D";
  }
  if (on('f')) {
    p.constant("float4", "zuvoSA_fresnel");
    p << "DP3_SAT r0.x, n, v";
    p << "SUB r0.x, k.y, r0.x";
    p << "MUL r0.x, r0.x, r0.x";
    if (on('g') && !on('s')) p << "MUL r0.x, r0.x, spec.y";
    p << "MAD col.xyz, r0.x, " + p.c("zuvoSA_fresnel") + ", col";
  }
  if (on('l')) p << "MOV col.w, cmap.w";
  if (on('o') || on('m')) p << "MOV col.w, " + p.c("zuvoSA_color") + ".w";
  if (on('G')) p << "DP3 col.w, spec, luminance";
  if (on('a')) p << "MOV col.w, k.y";
  if (on('F')) p << "LRP col.xyz, fragment.texcoord[3].w, fragment.texcoord[3], col";
  p << "MOV result.color, col";
  return p.text();
}

}  // namespace

Family carFamily() {
  Family family;
  family.name = "car";
  family.vertexFile = "car_v.fx";
  family.pixelFile = "car_p.fx";
  const std::vector<std::string> names = universe();
  std::vector<Block> pixel;
  std::set<std::string> seen;
  for (const CarEntry& e : kEntries) {
    const std::vector<Define> defines = definesOf(e.features);
    family.includes.push_back({e.entry, defines, e.what});
    if (!seen.insert(conditionOf(names, defines)).second) continue;
    pixel.push_back({conditionOf(names, defines), pixelProgram(e)});
  }
  family.vertexSource = sourceText("car vertex programs", {{"CV_ENABLE_ERROR == 1", vertexProgram(true)},
                                                           {"CV_ENABLE_ERROR == 0", vertexProgram(false)}});
  family.pixelSource = sourceText("car pixel programs", pixel);
  return family;
}

}  // namespace mkgameshaders
