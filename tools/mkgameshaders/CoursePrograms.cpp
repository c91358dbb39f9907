// The course family ("course_v.fx", "course_p.fx"): road, background, sprites, trees and the
// sky, each entry in four versions. Every program begins with the world-view-projection at
// c[0] to c[3]. A program that takes the camera position takes the four scattering constants
// with it (the in-scattered colour and its amount by distance). The shadow maps are the
// shadow passes' depth textures: a fragment is lit where the depth read there is not nearer
// than its own depth in the map. Night versions add the two projected light maps, rain
// versions the road's reflection rippled by the UV-offset map (or wet darkening off the road).
#include <set>

#include "tools/mkgameshaders/ArbProgram.h"
#include "tools/mkgameshaders/Families.h"

namespace mkgameshaders {

namespace {

// Features of an entry. What each computes:
enum Feature : unsigned {
  kColorMap = 1u << 0,      // "s2ColorMap" on the uv set g_f2UVSetIndex.x names (set 0 without it)
  kColorMap2 = 1u << 1,     // times "s2ColorMap2" on the set g_f2UVSetIndex.y names
  kStage = 1u << 2,         // times the baked stage shadow "s2StageShadowMap" on set .y
  kVertexColor = 1u << 3,   // times the vertex colour
  kShadow = 1u << 4,        // the two shadow maps between "zuvoSA_shadowColor" (or 0.5) and 1
  kScatter = 1u << 5,       // camera position and scattering: in-scattered colour by distance
  kEnv = 1u << 6,           // plus half the second colour map along the environment projection
  kAnime = 1u << 7,         // the uv on a 16-frame strip (g_f4UVAnime)
  kScroll = 1u << 8,        // the uv scrolled by g_f4UVScroll
  kSprite = 1u << 9,        // view-space sprite: mtxProj after mtxWorldView, uv turned by the axis
  kPosOffset = 1u << 10,    // the position moved by g_f4PosOffset (x and z)
  kGlare = 1u << 11,        // alpha: the colour's luminance, for the glare
  kAir = 1u << 12,          // the scattering amount times "zuvoSA_air".x
  kSky = 1u << 13,          // the sky: fully in-scattered by the sun's direction
  kError = 1u << 14,        // opaque magenta
  kShadowColor = 1u << 15,  // the shadow colour from the material
  kNight = 1u << 16,        // the "_N" versions: the two light maps, over a night ambient of 0.3
  kRain = 1u << 17,         // the "_R" versions: see kRoad
  kRoad = 1u << 18,         // rain on the road: the road reflection rippled by "s2UVOffset"
};
const char* const kDefineNames[] = {
    "CS_COLOR_MAP",    "CS_COLOR_MAP2",  "CS_STAGE_SHADOW", "CS_VERTEX_COLOR", "CS_SHADOW_MAP",
    "CS_SCATTERING",   "CS_ENVIRONMENT", "CS_UV_ANIME",     "CS_UV_SCROLL",    "CS_SPRITE",
    "CS_POS_OFFSET",   "CS_GLARE",       "CS_AIR",          "CS_SKY",          "CS_ERROR",
    "CS_SHADOW_COLOR", "CS_NIGHT",       "CS_RAIN",         "CS_ROAD",
};
constexpr unsigned kFeatureCount = sizeof kDefineNames / sizeof kDefineNames[0];

struct CourseEntry {
  const char* entry;
  unsigned features;
  const char* what;
};
const CourseEntry kEntries[] = {
    {"road", kColorMap | kStage | kVertexColor | kShadow | kScatter | kShadowColor | kRoad, "the road surface"},
    {"roadSide", kColorMap | kStage | kVertexColor | kShadow | kScatter | kRoad, "the road's edges"},
    {"bgGgV", kColorMap | kVertexColor | kScatter | kGlare, "vertex-coloured background with glare alpha"},
    {"spN", kColorMap | kVertexColor | kSprite | kScatter, "vertex-coloured sprite"},
    {"sp", kColorMap | kSprite, "sprite"},
    {"spNO", kColorMap | kVertexColor | kSprite | kGlare, "vertex-coloured sprite with glare alpha"},
    {"bgEnv", kColorMap | kColorMap2 | kEnv | kVertexColor | kScatter, "background with an environment map"},
    {"bgMulti", kColorMap | kColorMap2 | kVertexColor | kScatter | kScroll, "two colour maps, scrolled"},
    {"courseError", kError, "the error material: opaque magenta"},
    {"bgV", kColorMap | kVertexColor | kScatter, "vertex-coloured background (the fast callback's set)"},
    {"bgVN", kColorMap | kVertexColor | kScatter | kPosOffset, "vertex-coloured background moved by its offset"},
    {"bgTreeTrans", kColorMap | kVertexColor | kScatter | kAir, "see-through trees in the air"},
    {"bgVAnim", kColorMap | kVertexColor | kScatter | kAnime, "vertex-coloured background on a texture strip"},
    {"bgGsVAnim", kColorMap | kVertexColor | kAnime | kGlare, "texture strip with glare alpha"},
    {"bgSky", kColorMap | kScatter | kSky, "the sky"},
    {"bgGallery", kColorMap | kVertexColor | kShadow | kScatter, "the galleries, shadowed"},
    {"bg", kColorMap, "plain background"},
    {"bgTree", kColorMap | kVertexColor | kGlare | kAir, "trees with glare alpha in the air"},
};

std::vector<Define> definesOf(unsigned features) {
  std::vector<Define> out;
  for (unsigned i = 0; i < kFeatureCount; ++i) {
    if ((features & (1u << i)) != 0) out.push_back({kDefineNames[i], 1});
  }
  return out;
}

// The versions: the night one adds the light maps, the rain one the road's reflection (for
// the road types) or the wet look.
unsigned versionOf(unsigned features, const std::string& suffix) {
  if (features & kError) return features;
  if (suffix.find('N') != std::string::npos) features |= kNight;
  if (suffix.find('R') != std::string::npos) features |= kRain;
  return features;
}

std::string vertexProgram(unsigned f, const std::string& what) {
  auto on = [&](unsigned bit) { return (f & bit) != 0; };
  cArbProgram p(true, "course vertex: " + what);
  p.constant("float4x4", "mtxWorldViewProj", 4);
  const std::string position = p.in("Position", kPosition);
  p << "PARAM k = { 1.0, 0.0, 0.5, 0.0625 }";
  p << "TEMP pos, wpos, uv0, uv1, r0, r1";
  p << "MOV pos, " + position;
  p << "MOV pos.w, k.x";
  if (on(kPosOffset)) {
    p.constant("float4", "g_f4PosOffset");
    p << "ADD pos.xyz, pos, " + p.c("g_f4PosOffset");
  }
  if (on(kSprite)) {
    p.constant("float3x4", "mtxWorldView", 3);
    p.constant("float4x4", "mtxProj", 4);
    p << "MOV r0, k.x";
    transformRows(p, "r0", "mtxWorldView", 3, "pos");
    transformRows(p, "result.position", "mtxProj", 4, "r0");
  } else {
    transformRows(p, "result.position", "mtxWorldViewProj", 4, "pos");
  }
  if (on(kError)) return p.text();
  // Texture coordinates: set 0, set 1 (a second set where the declaration has one).
  p << "MOV uv0, " + p.in("TexCoord0", kTexCoord0);
  p << "MOV uv1, " + p.in("TexCoord1", kTexCoord1);
  if (on(kAnime)) {
    p.constant("float4", "g_f4UVAnime");
    p << "MAD uv0.xy, uv0, " + p.c("g_f4UVAnime") + ", " + p.c("g_f4UVAnime") + ".zwzw";
  }
  if (on(kScroll)) {
    p.constant("float4", "g_f4UVScroll");
    p << "ADD uv0.xy, uv0, " + p.c("g_f4UVScroll") + ".zwzw";
  }
  if (on(kStage) || on(kColorMap2)) {
    p.constant("float4", "g_f2UVSetIndex");
    p << "SUB r1, uv1, uv0";
    p << "MAD result.texcoord[0], r1, " + p.c("g_f2UVSetIndex") + ".x, uv0";
    p << "MAD result.texcoord[1], r1, " + p.c("g_f2UVSetIndex") + ".y, uv0";
  } else {
    p << "MOV result.texcoord[0], uv0";
  }
  if (on(kSprite)) {
    // The sprite's texture turned by the billboard axis (a, b, b, -a) about its centre.
    p.constant("float4", "g_f4LocalAxis_ViewXY");
    p << "SUB r1, uv0, k.z";
    p << "DP3 r0.x, r1.xyww, " + p.c("g_f4LocalAxis_ViewXY") + ".xyww";
    p << "DP3 r0.y, r1.xyww, " + p.c("g_f4LocalAxis_ViewXY") + ".zwww";
    p << "ADD result.texcoord[0].xy, r0, k.z";
  }
  if (on(kVertexColor)) p << "MOV result.color, " + p.in("Color", kColor);
  if (on(kScatter) || on(kShadow) || on(kNight)) {
    p.constant("float3x4", "mtxWorld", 3);
    p << "MOV wpos, k.x";
    transformRows(p, "wpos", "mtxWorld", 3, "pos");
  }
  if (on(kShadow)) {
    p.constant("float4x4", "m4Local2ShadowMap0", 4);
    p.constant("float4x4", "m4Local2ShadowMap1", 4);
    transformRows(p, "result.texcoord[2]", "m4Local2ShadowMap0", 4, "wpos");
    transformRows(p, "result.texcoord[3]", "m4Local2ShadowMap1", 4, "wpos");
  }
  if (on(kNight)) {
    p.constant("float4x4", "m4Local2LightMap0", 4);
    p.constant("float4x4", "m4Local2LightMap1", 4);
    transformRows(p, "result.texcoord[4]", "m4Local2LightMap0", 4, "wpos");
    transformRows(p, "result.texcoord[5]", "m4Local2LightMap1", 4, "wpos");
  }
  if (on(kScatter)) {
    p.constant("float4", "g_f4CameraPos_World");
    p.constant("float4", "g_f4SunColor");
    p.constant("float4", "g_f4Mie");
    p.constant("float4", "g_f4Rayleigh");
    p.constant("float4", "g_f4SunDir_World");
    p << "# the view ray and its length";
    p << "SUB r0, wpos, " + p.c("g_f4CameraPos_World");
    p << "DP3 r0.w, r0, r0";
    p << "RSQ r1.w, r0.w";
    p << "MUL r0.xyz, r0, r1.w";
    p << "RCP r1.w, r1.w";
    p << "# the amount: distance times the distance scale (all of it for the sky), at most 1";
    if (on(kSky)) {
      p << "MOV r1.w, k.x";
    } else {
      p << "MUL r1.w, r1.w, " + p.c("g_f4SunColor") + ".w";
    }
    if (on(kAir)) {
      p.constant("float4", "zuvoSA_air");
      p << "MUL r1.w, r1.w, " + p.c("zuvoSA_air") + ".x";
    }
    p << "MIN result.texcoord[6].w, r1.w, k.x";
    p << "# the colour: Rayleigh and Mie, and the sun where the ray looks into it";
    p << "DP3 r1.x, r0, " + p.c("g_f4SunDir_World");
    p << "MUL r1.x, r1.x, r1.x";
    p << "MUL r1.x, r1.x, " + p.c("g_f4SunDir_World") + ".w";
    p << "MOV r0, " + p.c("g_f4Rayleigh");
    p << "ADD r0, r0, " + p.c("g_f4Mie");
    p << "MAD result.texcoord[6].xyz, r1.x, " + p.c("g_f4SunColor") + ", r0";
  }
  if (on(kEnv)) {
    p.constant("float4x2", "m2Local2Env", 2);
    const std::string normal = p.in("Normal", kNormal);
    p << "MOV r0, " + normal;
    p << "MOV r0.w, k.x";
    p << "DP4 result.texcoord[7].x, " + p.c("m2Local2Env", 0) + ", r0";
    p << "DP4 result.texcoord[7].y, " + p.c("m2Local2Env", 1) + ", r0";
  } else if (on(kRain) && on(kRoad)) {
    p << "# the screen position for the road's reflection";
    p << "MOV r0, k.x";
    transformRows(p, "r0", "mtxWorldViewProj", 4, "pos");
    p << "MUL r1, r0, k.z";
    p << "MAD result.texcoord[7].xy, r0.w, k.z, r1";
    p << "MOV result.texcoord[7].zw, r0.w";
  }
  return p.text();
}

std::string pixelProgram(unsigned f, const std::string& what) {
  auto on = [&](unsigned bit) { return (f & bit) != 0; };
  cArbProgram p(false, "course pixel: " + what);
  p << "PARAM k = { 0.5, 1.0, 0.3, 0.002 }";
  if (on(kError)) {
    p << "PARAM magenta = { 1.0, 0.0, 1.0, 1.0 }";
    p << "MOV result.color, magenta";
    return p.text();
  }
  p << "PARAM luminance = { 0.3, 0.59, 0.11, 0.0 }";
  p << "TEMP col, t, shade, light, r0";
  p << "MOV col, k.y";
  if (on(kColorMap)) {
    p << "TEX t, fragment.texcoord[0], " + p.texture("s2ColorMap") + ", 2D";
    p << "MUL col, col, t";
  }
  if (on(kVertexColor)) p << "MUL col, col, fragment.color";
  if (on(kShadow)) {
    // Depth read against the fragment's own depth in each map.
    p << "MOV shade, k.y";
    for (int i = 0; i < 2; ++i) {
      const std::string tc = "fragment.texcoord[" + std::to_string(2 + i) + "]";
      p << "TXP t, " + tc + ", " + p.texture("s2Shadow" + std::to_string(i)) + ", 2D";
      p << "RCP r0.w, " + tc + ".w";
      p << "MUL r0.z, " + tc + ".z, r0.w";
      p << "ADD t.x, t.x, k.w";
      p << "SGE t.x, t.x, r0.z";
      p << "MIN shade.x, shade.x, t.x";
    }
    if (on(kShadowColor)) p.constant("float4", "zuvoSA_shadowColor");
    p << "LRP shade.xyz, shade.x, k.y, " + (on(kShadowColor) ? p.c("zuvoSA_shadowColor") : std::string("k.x"));
    p << "MUL col.xyz, col, shade";
  }
  if (on(kStage)) {
    p << "TEX t, fragment.texcoord[1], " + p.texture("s2StageShadowMap") + ", 2D";
    p << "MUL col.xyz, col, t";
  }
  if (on(kColorMap2) && !on(kEnv)) {
    p << "TEX t, fragment.texcoord[1], " + p.texture("s2ColorMap2") + ", 2D";
    p << "MUL col, col, t";
  }
  if (on(kEnv)) {
    p << "TEX t, fragment.texcoord[7], " + p.texture("s2ColorMap2") + ", 2D";
    p << "MAD col.xyz, t, k.x, col";
  }
  if (on(kNight)) {
    p << "MOV light, k.z";
    for (int i = 0; i < 2; ++i) {
      p << "TXP t, fragment.texcoord[" + std::to_string(4 + i) + "], " + p.texture("s2Light" + std::to_string(i)) +
               ", 2D";
      p << "ADD light.xyz, light, t";
    }
    p << "MUL col.xyz, col, light";
  }
  if (on(kRain)) {
    if (on(kRoad)) {
      p << "# the reflection, its screen position rippled by the offset map";
      p << "TEX t, fragment.texcoord[0], " + p.texture("s2UVOffset") + ", 2D";
      p << "RCP r0.w, fragment.texcoord[7].w";
      p << "MUL r0.xy, fragment.texcoord[7], r0.w";
      p << "SUB t, t, k.x";
      p << "MAD r0.xy, t, 0.02, r0";
      p << "TEX t, r0, " + p.texture("s2RoadSpecular") + ", 2D";
      p << "LRP col.xyz, k.z, t, col";
    } else {
      p << "MUL col.xyz, col, 0.8";
    }
  }
  if (on(kScatter)) p << "LRP col.xyz, fragment.texcoord[6].w, fragment.texcoord[6], col";
  if (on(kGlare)) p << "DP3 col.w, col, luminance";
  p << "MOV result.color, col";
  return p.text();
}

}  // namespace

Family courseFamily() {
  Family family;
  family.name = "course";
  family.vertexFile = "course_v.fx";
  family.pixelFile = "course_p.fx";
  const std::vector<std::string> names(kDefineNames, kDefineNames + kFeatureCount);
  std::vector<Block> vertex, pixel;
  std::set<unsigned> seen;
  for (const std::string suffix : {"", "N", "R", "NR"}) {
    for (const CourseEntry& e : kEntries) {
      const unsigned f = versionOf(e.features, suffix);
      const std::string entry = suffix.empty() ? e.entry : std::string(e.entry) + "_" + suffix;
      const std::string what = std::string(e.what) + (suffix.empty() ? "" : ", " + suffix + " version");
      family.includes.push_back({entry, definesOf(f), what});
      if (!seen.insert(f).second) continue;
      vertex.push_back({conditionOf(names, definesOf(f)), vertexProgram(f, what)});
      pixel.push_back({conditionOf(names, definesOf(f)), pixelProgram(f, what)});
    }
  }
  family.vertexSource = sourceText("course vertex programs", vertex);
  family.pixelSource = sourceText("course pixel programs", pixel);
  return family;
}

}  // namespace mkgameshaders
