// The effect family ("effect_v.fx", "effect_p.fx"). The driver uploads vertex constants only,
// so every colour term is formed in the vertex program and reaches the pixel program as the
// interpolated colour; the pixel program multiplies in its textures. Every vertex program
// starts with "g_m4WorldViewProj" at c[0]. The kinds:
//   sprite  vertex colour x "g_f4MaterialColor" x "sColorMap" (what the particles, the 2D
//           primitives and the debug text draw with); the A kinds scale colour by
//           "g_f4AlphaScaledMaterialColor" and keep the material alpha;
//   gloss   a sprite plus "s2GrossMap" tinted by the material colour;
//   env     a sprite whose "s2SpecularMap" is read where "g_m2Local2Env" maps the normal;
//   yuv     luminance from "sColorMap" (uv set 0, unit 0), the two colour differences from
//           "s2SpecularMap" (Cb, unit 1) and "s2GrossMap" (Cr, unit 2), both on uv set 1: the
//           movie's three one-channel planes, composed to colour as full-range YCbCr;
//   scroll  a sprite whose uv moves by "g_f4Scroll"; cstm: uv x scale + offset of "g_f4EsScroll";
//   lit     vertex colour x material colour under the two lights: each lights by its intensity
//           where its direction points from it to the vertex ("g_m4InvProj" takes the vertex
//           back to view space, where the lights are);
//   cube    a cube map sampled along the direction the normal slot carries (the developer
//           tools' unfolded cube map); error: opaque magenta;
//   shimmer heat haze: the copy of the frame behind the quad (the second unit, the reduced
//           pass's colour) read where the fragment lies on the screen, shifted along the
//           quad's own axes: the corner code of the vertex colour's red and green gives the
//           fragment's place in the quad (-1 to 1 from its centre), the map's red and green
//           weigh the two axes and the map's alpha times the vertex alpha sets how far, at
//           most kShimmerReach of the screen; the same product is the alpha the frame copy is
//           blended with, so the haze fades out where the map does.
#include "tools/mkgameshaders/ArbProgram.h"
#include "tools/mkgameshaders/Families.h"

namespace mkgameshaders {

namespace {

enum Kind { kSprite, kGloss, kEnv, kYuv, kScroll, kCstm, kLit, kCubeView, kErrorKind, kShimmer };

// The farthest a shimmer shifts the frame behind it, in screen widths and heights.
constexpr const char* kShimmerReach = "0.02";

constexpr const char* kKindName = "EF_KIND";
constexpr const char* kColourIn = "EF_VERTEX_COLOR";
constexpr const char* kTextureIn = "EF_TEXTURE";
constexpr const char* kAlphaScaled = "EF_ALPHA_SCALED";

struct EffectEntry {
  const char* entry;
  Kind kind;
  bool colour;   // the declaration has a vertex colour
  bool texture;  // ... and texture coordinates
  bool alphaScaled;
  const char* what;
};
const EffectEntry kEntries[] = {
    {"shimmer", kShimmer, true, true, false, "the frame behind the quad, shifted by the colour map"},
    {"anisotropy", kEnv, true, false, false, "the specular map read through the environment projection of the normal"},
    {"anisotropyTrans", kEnv, true, false, true, "the anisotropy highlight, alpha-scaled"},
    {"YUVComposer", kYuv, false, true, false, "luminance and chroma maps composed to colour"},
    {"lightCone", kSprite, true, true, false, "a sprite of the colour map drawn as a light cone"},
    {"cubeDev", kCubeView, false, false, false, "a cube map sampled along the normal"},
    {"add", kSprite, true, true, false, "a sprite of the colour map"},
    {"addGg", kGloss, true, true, false, "a sprite with the gloss map added"},
    {"addGgA", kGloss, true, true, true, "an alpha-scaled sprite with the gloss map added"},
    {"addV", kSprite, true, false, false, "vertex colour by material colour"},
    {"ef", kSprite, true, true, false, "a sprite of the colour map"},
    {"efA", kSprite, true, true, true, "an alpha-scaled sprite of the colour map"},
    {"efGg", kGloss, true, true, false, "a sprite with the gloss map added"},
    {"roadRefC1V", kSprite, true, true, false, "a road reflection sprite"},
    {"roadRefSky", kSprite, true, true, false, "the sky's road reflection"},
    {"roadRefV", kSprite, true, false, false, "a road reflection of vertex colour"},
    {"cstmPCT_A", kCstm, true, true, true, "an alpha-scaled sprite with the model's uv scale and offset"},
    {"cstmPT_A", kCstm, false, true, true, "an alpha-scaled sprite without vertex colour, the model's uv"},
    {"cstmPC_A", kCstm, true, false, true, "alpha-scaled vertex colour"},
    {"cstmP_A", kCstm, false, false, true, "the alpha-scaled material colour"},
    {"effectError", kErrorKind, false, false, false, "opaque magenta (also the borer's and the depth-only material's)"},
    {"smokeL2", kLit, true, false, false, "smoke lit by the two effect lights"},
    {"efAL2", kLit, true, false, true, "an alpha-scaled sprite lit by the two effect lights"},
    {"scroll", kScroll, true, true, false, "a sprite of the colour map scrolled by the material"},
};

std::vector<Define> definesOf(const EffectEntry& e) {
  std::vector<Define> out = {{kKindName, static_cast<int>(e.kind)}};
  if (e.colour) out.push_back({kColourIn, 1});
  if (e.texture) out.push_back({kTextureIn, 1});
  if (e.alphaScaled) out.push_back({kAlphaScaled, 1});
  return out;
}

std::string vertexProgram(const EffectEntry& e) {
  cArbProgram p(true, std::string("effect vertex: ") + e.what);
  p.constant("float4x4", "g_m4WorldViewProj", 4);
  p << "PARAM k = { 1.0, 0.0, 0.5, 0.0 }";
  p << "TEMP pos, col, t";
  const std::string position = p.in("Position", kPosition);
  transformRows(p, "pos", "g_m4WorldViewProj", 4, position);
  p << "MOV result.position, pos";
  if (e.kind == kErrorKind) return p.text();
  if (e.kind == kCubeView) {
    p << "MOV result.texcoord[0], " + p.in("Normal", kNormal);
    p << "MOV result.color, k.x";
    return p.text();
  }
  p.constant("float4", "g_f4MaterialColor");
  if (e.alphaScaled) p.constant("float4", "g_f4AlphaScaledMaterialColor");
  if (e.kind == kEnv) p.constant("float2x4", "g_m2Local2Env", 2);
  if (e.kind == kScroll) p.constant("float4", "g_f4Scroll");
  if (e.kind == kCstm) p.constant("float4", "g_f4EsScroll");
  if (e.kind == kLit) {
    p.constant("float4x4", "g_m4InvProj", 4);
    p.constant("float4", "g_f4LightDir0");
    p.constant("float4", "g_f4LightPos0");
    p.constant("float4", "g_f4LightDir1");
    p.constant("float4", "g_f4LightPos1");
  }
  if (e.colour) {
    p << "MUL col, " + p.in("Color", kColor) + ", " + p.c("g_f4MaterialColor");
  } else {
    p << "MOV col, " + p.c("g_f4MaterialColor");
  }
  if (e.alphaScaled) {
    p << "MUL col.xyz, col, " + p.c("g_f4AlphaScaledMaterialColor");
  }
  if (e.kind == kLit) {
    // Back to view space, then each light by its cone towards the vertex.
    p << "TEMP v, l, s";
    transformRows(p, "v", "g_m4InvProj", 4, "pos");
    p << "RCP v.w, v.w";
    p << "MUL v.xyz, v, v.w";
    p << "MOV s, k.z";
    for (int i = 0; i < 2; ++i) {
      const std::string n = std::to_string(i);
      p << "SUB l.xyz, v, " + p.c("g_f4LightPos" + n);
      p << "DP3 l.w, l, l";
      p << "RSQ l.w, l.w";
      p << "MUL l.xyz, l, l.w";
      // Vertex programs have no saturation: the cone clamped to [0, 1] by hand.
      p << "DP3 l.x, l, " + p.c("g_f4LightDir" + n);
      p << "MAX l.x, l.x, k.y";
      p << "MIN l.x, l.x, k.x";
      p << "MAD s, l.x, " + p.c("g_f4LightPos" + n) + ".w, s";
    }
    p << "MUL col.xyz, col, s";
  }
  p << "MOV result.color, col";
  if (e.kind == kEnv) {
    const std::string normal = p.in("Normal", kNormal);
    p << "DP4 t.x, " + p.c("g_m2Local2Env", 0) + ", " + normal;
    p << "DP4 t.y, " + p.c("g_m2Local2Env", 1) + ", " + normal;
    p << "MOV result.texcoord[0], t";
  }
  if (e.texture) {
    const std::string uv = p.in("TexCoord0", kTexCoord0);
    if (e.kind == kScroll) {
      p << "ADD result.texcoord[0], " + uv + ", " + p.c("g_f4Scroll");
    } else if (e.kind == kCstm) {
      p << "MAD result.texcoord[0], " + uv + ", " + p.c("g_f4EsScroll") + ", " + p.c("g_f4EsScroll") + ".zwzw";
    } else {
      p << "MOV result.texcoord[0], " + uv;
    }
    if (e.kind == kYuv) p << "MOV result.texcoord[1], " + p.in("TexCoord1", kTexCoord1);
  }
  // The clip position, for the fragment's place on the screen.
  if (e.kind == kShimmer) p << "MOV result.texcoord[1], pos";
  return p.text();
}

std::string pixelProgram(const EffectEntry& e) {
  cArbProgram p(false, std::string("effect pixel: ") + e.what);
  if (e.kind == kErrorKind) {
    p << "PARAM magenta = { 1.0, 0.0, 1.0, 1.0 }";
    p << "MOV result.color, magenta";
    return p.text();
  }
  p << "TEMP t, g";
  if (e.kind == kCubeView) {
    p << "TEX result.color, fragment.texcoord[0], " + p.texture("sColorMap", "samplerCUBE") + ", CUBE";
    return p.text();
  }
  if (e.kind == kYuv) {
    p << "PARAM half = { 0.5, 0.5, 0.5, 0.0 }";
    p << "PARAM r = { 1.0, 0.0, 1.402, 0.0 }";
    p << "PARAM gr = { 1.0, -0.344, -0.714, 0.0 }";
    p << "PARAM b = { 1.0, 1.772, 0.0, 0.0 }";
    p << "TEX t.x, fragment.texcoord[0], " + p.texture("sColorMap") + ", 2D";
    p << "TEX g.x, fragment.texcoord[1], " + p.texture("s2SpecularMap") + ", 2D";
    p << "TEX g.y, fragment.texcoord[1], " + p.texture("s2GrossMap") + ", 2D";
    p << "SUB t.yz, g.xxyw, half";
    p << "DP3 g.x, t, r";
    p << "DP3 g.y, t, gr";
    p << "DP3 g.z, t, b";
    p << "MOV g.w, fragment.color.w";
    p << "MUL result.color.xyz, g, fragment.color";
    p << "MOV result.color.w, g.w";
    return p.text();
  }
  if (e.kind == kShimmer) {
    p << std::string("PARAM k = { 2.0, 1.0, 0.5, ") + kShimmerReach + " }";
    p << "TEMP s, f";
    p << "TEX t, fragment.texcoord[0], " + p.texture("sColorMap") + ", 2D";
    p << "# the fragment on the screen: the clip position's x and y over w, from -1..1 to 0..1";
    p << "RCP s.w, fragment.texcoord[1].w";
    p << "MUL s.xy, fragment.texcoord[1], s.w";
    p << "MAD s.xy, s, k.z, k.z";
    p << "# its place in the quad from the corner code, each axis weighed by the map";
    p << "MAD g.xy, fragment.color, k.x, -k.y";
    p << "MUL g.xy, g, t";
    p << "# how far: the map's alpha times the vertex alpha";
    p << "MUL f.x, t.w, fragment.color.w";
    p << "MUL f.y, f.x, k.w";
    p << "MAD s.xy, g, f.y, s";
    p << "TEX g, s, " + p.texture("sFrameMap") + ", 2D";
    p << "MOV result.color.xyz, g";
    p << "MOV result.color.w, f.x";
    return p.text();
  }
  if (e.kind == kEnv) {
    p << "TEX t, fragment.texcoord[0], " + p.texture("s2SpecularMap") + ", 2D";
    p << "MUL result.color, t, fragment.color";
    return p.text();
  }
  if (!e.texture) {
    p << "MOV result.color, fragment.color";
    return p.text();
  }
  p << "TEX t, fragment.texcoord[0], " + p.texture("sColorMap") + ", 2D";
  p << "MUL t, t, fragment.color";
  if (e.kind == kGloss) {
    p << "TEX g, fragment.texcoord[0], " + p.texture("s2GrossMap") + ", 2D";
    p << "MAD t.xyz, g, fragment.color, t";
  }
  p << "MOV result.color, t";
  return p.text();
}

}  // namespace

Family effectFamily() {
  Family family;
  family.name = "effect";
  family.vertexFile = "effect_v.fx";
  family.pixelFile = "effect_p.fx";
  const std::vector<std::string> names = {kKindName, kColourIn, kTextureIn, kAlphaScaled};
  std::vector<Block> vertex, pixel;
  for (const EffectEntry& e : kEntries) {
    std::vector<Define> defines = definesOf(e);
    family.includes.push_back({e.entry, defines, e.what});
    vertex.push_back({conditionOf(names, defines), vertexProgram(e)});
    pixel.push_back({conditionOf(names, defines), pixelProgram(e)});
  }
  family.vertexSource = sourceText("effect vertex programs", vertex);
  family.pixelSource = sourceText("effect pixel programs", pixel);
  return family;
}

}  // namespace mkgameshaders
