// The default shader programs. Each program is ARB assembly behind a comment line naming it;
// the engine's Cg layer keeps the text from the header line on. Constants live only in the
// one parameter array c[] bound to the program's local parameters (so register c[i] is local
// i, and an environment rewrite of "program.local" keeps every index), each with the "#var"
// line that says where; vertex inputs are read only as generic attributes.
#include "tools/mkshaders/ShaderSources.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>

namespace mkshaders {

namespace {

// ---- The constant array of one program --------------------------------------------------

struct Constants {
  // Each line begins with '#', which ARB assembly treats as a comment, so the driver ignores this
  // text and it serves as the name-to-register table.
  std::string vars;  // the "#var" lines
  // First register of each constant, filled by add() and read by c(), so the program text need not
  // spell out register numbers.
  std::map<std::string, int> base;
  // Next free register, which is also the number of registers used so far; param() sizes the array
  // from it.
  int next = 0;
  // Number of the last parameter declared. It counts constants, not registers: a matrix or a whole
  // array advances it by one.
  int parameter = 0;

  // A named constant of regs registers (a matrix spans 4), or an array of elements.
  int add(const std::string& type, const std::string& name, int regs = 1, int elements = 0) {
    // Registers are handed out in call order, so moving or inserting an add() call renumbers the
    // constants after it. The "#var" lines and the c() references move along, because both come
    // from the same counter.
    const int at = next;
    base[name] = at;
    if (elements == 0) {
      // A plain constant gets one line; one that spans registers adds its count. The first matrix
      // of "vs" gives "c[0], 4" with parameter number 1, and the next constant starts at c[4].
      vars += "#var " + type + " " + name + " :  : c[" + std::to_string(at) + "]" +
              (regs > 1 ? ", " + std::to_string(regs) : std::string()) + " : " + std::to_string(++parameter) +
              " : 1\n";
      next += regs;
    } else {
      // The number is taken once, before the loop, so the elements of an array share it while
      // their registers differ. Elements are one register each; regs plays no part in this branch.
      ++parameter;
      for (int i = 0; i < elements; ++i) {
        vars += "#var " + type + " " + name + "[" + std::to_string(i) + "] :  : c[" + std::to_string(at + i) +
                "] : " + std::to_string(parameter) + " : 1\n";
      }
      next += elements;
    }
    return at;
  }
  // Gives the text of a register reference; offset picks a matrix column or an array element and
  // is not checked against the constant's size. A name that was not added makes at() throw, so the
  // code that emits instructions must test the same features as the code that adds constants.
  std::string c(const std::string& name, int offset = 0) const {
    return "c[" + std::to_string(base.at(name) + offset) + "]";
  }
  // Call this after the last add(), since the size is final only then. Nine registers give "PARAM
  // c[9] = { program.local[0..8] }". With no constants it returns nothing, as the range would
  // otherwise end at -1.
  std::string param() const {
    if (next == 0) return {};
    return "PARAM c[" + std::to_string(next) + "] = { program.local[0.." + std::to_string(next - 1) + "] };\n";
  }
};

// For Position and 0 this yields "#var float4 _Input.Position : $vin.ATTR0 : ATTR0 : 0 : 1". The
// number must be the one the instructions pass to attr() for the same input.
std::string inputVar(const char* type, const char* name, int attr) {
  const std::string a = "ATTR" + std::to_string(attr);
  return std::string("#var ") + type + " _Input." + name + " : $vin." + a + " : " + a + " : 0 : 1\n";
}

std::string attr(int n) { return "vertex.attrib[" + std::to_string(n) + "]"; }

// ---- The vertex template ----------------------------------------------------------------

struct Features {
  bool lit = false;
  bool colour = false;
  int texSets = 0;  // 0, 1, 2
  int weights = 0;  // 0, 2, 4
  bool bump = false;
};

// Compares whole segments between underscores, so "T2" does not also count as "T". In "vs_L_T2"
// the underscores at 2 and 4 give "L" and "T2"; for the last one find() returns npos and substr()
// stops at the end of the name. The prefix is not examined, unknown segments are ignored, and
// letter order does not matter.
Features parse(const std::string& name) {
  Features f;
  for (size_t at = name.find('_'); at != std::string::npos; at = name.find('_', at + 1)) {
    const std::string part = name.substr(at + 1, name.find('_', at + 1) - at - 1);
    if (part == "L") f.lit = true;
    if (part == "C") f.colour = true;
    if (part == "T") f.texSets = 1;
    if (part == "T2") f.texSets = 2;
    if (part == "W2") f.weights = 2;
    if (part == "W4") f.weights = 4;
    if (part == "B") f.bump = true;
  }
  return f;
}

// The program of a default vertex program name.
std::string vertexProgram(const std::string& name) {
  const Features f = parse(name);
  Constants k;
  // The skinning matrices come first: relative addressing reaches offsets up to 63 only, and
  // the bone index itself runs to the end of the array.
  if (f.weights > 0) k.add("float4", "aVertexBlend", 1, kBlendRegisters);
  // Without skinning the two matrices take c[0] to c[3] and c[4] to c[7]; with it they start at
  // c[288], behind the blend array.
  k.add("float4x4", "mtxWorldViewProj", 4);
  k.add("float4x4", "mtxWorldView", 4);
  // The lit and unlit sets exclude each other, and the colour code below names constants of its
  // own set only. A scalar such as fShininess still fills a whole register, hence the ".x" where
  // it is read.
  if (f.lit) {
    k.add("float4", "aLightDirection", 1, 4);
    k.add("float4", "aHalfVector", 1, 4);
    k.add("float4", "aDiffuseColor", 1, 4);
    k.add("float4", "aSpecularColor", 1, 4);
    k.add("float4", "vAmbientColor");
    k.add("float", "fShininess");
    k.add("float", "fOpacity");
  } else {
    k.add("float4", "vConstantColor");
  }
  for (int s = 0; s < f.texSets; ++s) {
    k.add("float4", "vUVOffset" + std::to_string(s));
    k.add("float4", "vUVScale" + std::to_string(s));
  }
  if (f.texSets == 2) {
    k.add("int", "sUVSetIndex0");
    k.add("int", "sUVSetIndex1");
  }

  std::string vars = k.vars;
  vars += inputVar("float4", "Position", 0);
  if (f.weights > 0) vars += inputVar("float4", "Weight0", 1);
  if (f.lit) vars += inputVar("float3", "Normal", 2);
  if (f.colour) vars += inputVar("float4", "Color", 3);
  if (f.weights == 4) vars += inputVar("float4", "Weight1", 5);
  if (f.bump) {
    vars += inputVar("float3", "Tangent", 6);
    vars += inputVar("float3", "Binormal", 7);
  }
  for (int s = 0; s < f.texSets; ++s) vars += inputVar("float2", ("TexCoord" + std::to_string(s)).c_str(), 8 + s);

  // OpenGL requires the program string to begin with this header, so the name and the "#var" lines
  // have to follow it.
  std::string p = "!!ARBvp1.0\n";
  p += "# " + name + ": the engine's default vertex program (zirn_shd_base.cg has the conventions)\n";
  p += vars;
  // The fixed numbers go into a separate array, k, so that they take no index in c[] and the match
  // between register and local parameter holds.
  p += k.param();
  // k: 1, 0, three times the byte scale (a bone index byte to its first register), and the
  // rounding half.
  p += "PARAM k = { 1.0, 0.0, 765.0, 0.5 };\n";
  p += "TEMP pos, nrm, r0, r1, r2, r3, diff, spec, col;\n";
  if (f.weights > 0) p += "ADDRESS a0;\n";

  // Position and normal, blended from the skinning matrices when the program skins.
  if (f.weights == 0) {
    p += "MOV pos, " + attr(0) + ";\n";
    p += "MOV pos.w, k.x;\n";
    if (f.lit) p += "MOV nrm, " + attr(2) + ";\n";
  } else {
    // Both are running sums for the MADs below, and an ARB temporary has no defined starting
    // value, so they must be zeroed first.
    p += "MOV pos, k.y;\n";
    p += "MOV nrm, k.y;\n";
    // W2: one word (weight 0, weight 1, bone 0, bone 1); W4: weights in one word, bones in
    // the second, each byte normalized.
    const std::string bones = f.weights == 2 ? attr(1) : attr(5);
    // Bone 5 arrives as 5/255; times 765 that is 15, plus the half 15.5, and ARL rounds down to
    // 15, its first register. The half keeps a product slightly under 15 from falling to 14. Bone
    // 95, the highest allowed, gives 285 and so uses c[285] to c[287], the end of the blend array.
    p += "MAD r0, " + bones + ", k.z, k.w;\n";
    // With two weights the loop stops after the first two entries, so the last two are reached by
    // the four-weight form alone.
    const char* boneLane[4] = {f.weights == 2 ? "z" : "x", f.weights == 2 ? "w" : "y", "z", "w"};
    const char* weightLane[4] = {"x", "y", "z", "w"};
    for (int b = 0; b < f.weights; ++b) {
      // The literal offsets 0 to 2 assume that the blend array starts at c[0]. If another constant
      // were added before it, they would select the wrong rows.
      p += std::string("ARL a0.x, r0.") + boneLane[b] + ";\n";
      // The rows hold the translation in their fourth component, which DP4 scales by the
      // position's own w; OpenGL supplies 1 there when the array has three components.
      p += "DP4 r1.x, c[a0.x + 0], " + attr(0) + ";\n";
      p += "DP4 r1.y, c[a0.x + 1], " + attr(0) + ";\n";
      p += "DP4 r1.z, c[a0.x + 2], " + attr(0) + ";\n";
      p += "MAD pos.xyz, r1, " + attr(1) + "." + weightLane[b] + ", pos;\n";
      if (f.lit) {
        // DP3 leaves the translation out, since a normal is a direction. The blended result is
        // generally not of unit length, which the normalization after the loop corrects.
        p += "DP3 r2.x, c[a0.x + 0], " + attr(2) + ";\n";
        p += "DP3 r2.y, c[a0.x + 1], " + attr(2) + ";\n";
        p += "DP3 r2.z, c[a0.x + 2], " + attr(2) + ";\n";
        p += "MAD nrm.xyz, r2, " + attr(1) + "." + weightLane[b] + ", nrm;\n";
      }
    }
    p += "MOV pos.w, k.x;\n";
  }
  if (f.lit) {
    // The w lane serves as scratch for the reciprocal length; the later uses of nrm are DP3s,
    // which ignore it.
    p += "DP3 nrm.w, nrm, nrm;\n";
    p += "RSQ nrm.w, nrm.w;\n";
    p += "MUL nrm.xyz, nrm, nrm.w;\n";
  }

  // Clip position (the matrices arrive as columns), and the eye distance for GL fog.
  p += "MUL r0, " + k.c("mtxWorldViewProj", 0) + ", pos.x;\n";
  p += "MAD r0, " + k.c("mtxWorldViewProj", 1) + ", pos.y, r0;\n";
  p += "MAD r0, " + k.c("mtxWorldViewProj", 2) + ", pos.z, r0;\n";
  p += "ADD result.position, " + k.c("mtxWorldViewProj", 3) + ", r0;\n";
  p += "MUL r1, " + k.c("mtxWorldView", 0) + ", pos.x;\n";
  p += "MAD r1, " + k.c("mtxWorldView", 1) + ", pos.y, r1;\n";
  p += "MAD r1, " + k.c("mtxWorldView", 2) + ", pos.z, r1;\n";
  p += "ADD r1, " + k.c("mtxWorldView", 3) + ", r1;\n";
  p += "MOV result.fogcoord.x, -r1.z;\n";

  if (f.lit) {
    // Four lights without branches: the lights not in use have zero colours. With a normal
    // map, light 0 is lit per pixel instead.
    p += "MOV diff, " + k.c("vAmbientColor") + ";\n";
    p += "MOV spec, k.y;\n";
    // LIT reads N.L from x, N.H from y and the exponent from w. The loop writes only x and y of
    // r2, so setting w once is enough.
    p += "MOV r2.w, " + k.c("fShininess") + ".x;\n";
    for (int i = f.bump ? 1 : 0; i < 4; ++i) {
      p += "DP3 r2.x, nrm, " + k.c("aLightDirection", i) + ";\n";
      p += "DP3 r2.y, nrm, " + k.c("aHalfVector", i) + ";\n";
      p += "LIT r3, r2;\n";
      // LIT returns the diffuse factor in y, clamped at zero, and the specular factor in z, which
      // is zero when the light is behind the surface. No separate test for back-facing lights is
      // needed.
      p += "MAD diff, r3.y, " + k.c("aDiffuseColor", i) + ", diff;\n";
      p += "MAD spec, r3.z, " + k.c("aSpecularColor", i) + ", spec;\n";
    }
    if (f.colour) {
      // The vertex colour scales the diffuse sum before the specular sum is added, so it does not
      // tint the highlights.
      p += "MUL col, diff, " + attr(3) + ";\n";
      p += "ADD result.color.xyz, col, spec;\n";
      p += "MUL result.color.w, " + k.c("fOpacity") + ".x, " + attr(3) + ".w;\n";
    } else {
      p += "ADD result.color.xyz, diff, spec;\n";
      p += "MOV result.color.w, " + k.c("fOpacity") + ".x;\n";
    }
    // Texture coordinates 2 and 3 are free because at most two sets are in use. This block sits in
    // the lit branch, so a name with B also needs L.
    if (f.bump) {
      // Light 0 and its half vector in tangent space, for the fragment program.
      p += "DP3 result.texcoord[2].x, " + attr(6) + ", " + k.c("aLightDirection", 0) + ";\n";
      p += "DP3 result.texcoord[2].y, " + attr(7) + ", " + k.c("aLightDirection", 0) + ";\n";
      p += "DP3 result.texcoord[2].z, nrm, " + k.c("aLightDirection", 0) + ";\n";
      p += "DP3 result.texcoord[3].x, " + attr(6) + ", " + k.c("aHalfVector", 0) + ";\n";
      p += "DP3 result.texcoord[3].y, " + attr(7) + ", " + k.c("aHalfVector", 0) + ";\n";
      p += "DP3 result.texcoord[3].z, nrm, " + k.c("aHalfVector", 0) + ";\n";
    }
  } else if (f.colour) {
    p += "MUL result.color, " + attr(3) + ", " + k.c("vConstantColor") + ";\n";
  } else {
    p += "MOV result.color, " + k.c("vConstantColor") + ";\n";
  }

  if (f.texSets == 1) {
    // One parameter register per instruction, as the vertex program rules ask.
    p += "MUL r1, " + attr(8) + ", " + k.c("vUVScale0") + ";\n";
    p += "ADD result.texcoord[0], r1, " + k.c("vUVOffset0") + ";\n";
  } else if (f.texSets == 2) {
    // Each stage reads the set its index names (0 or 1).
    p += "SUB r3, " + attr(9) + ", " + attr(8) + ";\n";
    for (int s = 0; s < 2; ++s) {
      const std::string n = std::to_string(s);
      // The index is copied to a temporary first, because SGE would otherwise read two parameter
      // registers, one from c[] and one from k.
      p += "MOV r2, " + k.c("sUVSetIndex" + n) + ";\n";
      p += "SGE r2.x, r2.x, k.w;\n";
      p += "MAD r1, r3, r2.x, " + attr(8) + ";\n";
      p += "MUL r1, r1, " + k.c("vUVScale" + n) + ";\n";
      p += "ADD result.texcoord[" + n + "], r1, " + k.c("vUVOffset" + n) + ";\n";
    }
  }
  p += "END\n";
  return p;
}

// ---- The fragment programs ----------------------------------------------------------------

std::string pixelProgram(const std::string& name) {
  std::string p = "!!ARBfp1.0\n";
  p += "# " + name + ": the engine's default fragment program (zirn_shd_base.cg has the conventions)\n";
  if (name == "ps_C") {
    p += "MOV result.color, fragment.color;\n";
  } else if (name == "ps_C_T") {
    p += "TEMP t;\n";
    p += "TEX t, fragment.texcoord[0], texture[0], 2D;\n";
    p += "MUL result.color, t, fragment.color;\n";
  } else if (name == "ps_C_T2") {
    p += "TEMP t, u;\n";
    p += "TEX t, fragment.texcoord[0], texture[0], 2D;\n";
    p += "TEX u, fragment.texcoord[1], texture[1], 2D;\n";
    p += "MUL t, t, u;\n";
    p += "MUL result.color, t, fragment.color;\n";
  } else {
    // ps_N_T, ps_N_T2: light 0 per pixel from the normal map (unit 1, or 2 after a second
    // colour map), in tangent space.
    const bool two = name == "ps_N_T2";
    Constants k;
    // An element count of 1, not 0, declares the name as "aDiffuseColor[0]", in keeping with the
    // vertex programs' arrays. The three constants take c[0] to c[2].
    k.add("float4", "aDiffuseColor", 1, 1);
    k.add("float4", "aSpecularColor", 1, 1);
    k.add("float", "fShininess");
    p += k.vars;
    p += k.param();
    p += "PARAM two = { 2.0, 2.0, 2.0, 2.0 };\n";
    p += "PARAM one = { 1.0, 1.0, 1.0, 1.0 };\n";
    p += "TEMP t, u, n, l, h, d, r;\n";
    p += "TEX t, fragment.texcoord[0], texture[0], 2D;\n";
    if (two) {
      p += "TEX u, fragment.texcoord[1], texture[1], 2D;\n";
      p += "MUL t, t, u;\n";
    }
    p += std::string("TEX n, fragment.texcoord[0], texture[") + (two ? "2" : "1") + "], 2D;\n";
    // Texels run from 0 to 1 and normal components from -1 to 1, so 0.5 becomes 0 and 1 stays 1.
    p += "MUL n, n, two;\n";
    p += "SUB n, n, one;\n";
    // Interpolation between vertices shortens the two vectors, so they are brought back to unit
    // length per pixel; otherwise the highlight would weaken inside large triangles.
    p += "DP3 l.w, fragment.texcoord[2], fragment.texcoord[2];\n";
    p += "RSQ l.w, l.w;\n";
    p += "MUL l.xyz, fragment.texcoord[2], l.w;\n";
    p += "DP3 h.w, fragment.texcoord[3], fragment.texcoord[3];\n";
    p += "RSQ h.w, h.w;\n";
    p += "MUL h.xyz, fragment.texcoord[3], h.w;\n";
    p += "DP3 d.x, n, l;\n";
    p += "DP3 d.y, n, h;\n";
    p += "MOV d.w, " + k.c("fShininess") + ".x;\n";
    p += "LIT d, d;\n";
    // The interpolated colour already holds ambient and lights 1 to 3, with their specular. Light
    // 0's diffuse joins it before the texture is applied, and its specular is added after,
    // untouched by the texture.
    p += "MAD r, d.y, " + k.c("aDiffuseColor") + ", fragment.color;\n";
    p += "MUL r, r, t;\n";
    p += "MAD result.color.xyz, d.z, " + k.c("aSpecularColor") + ", r;\n";
    p += "MOV result.color.w, r.w;\n";
  }
  p += "END\n";
  return p;
}

// ---- The include files ------------------------------------------------------------------

const char kBase[] =
    "//#version 20050712\n"
    "// zirn_shd_base.cg: the conventions of the engine's default programs.\n"
    "//\n"
    "// Programs are ARB assembly (!!ARBvp1.0, !!ARBfp1.0). Every engine constant a program\n"
    "// uses is an element of PARAM c[N] = { program.local[0..N-1] }, so register c[i] is\n"
    "// local parameter i, with a \"#var\" line giving its name and register; arrays have one\n"
    "// line per element. 4 x 4 matrices arrive as columns (c[i + k] = column k).\n"
    "//\n"
    "// Vertex inputs are generic attributes only, each with its \"#var\" line (ATTRn):\n"
    "//   0 position, 1 blend word, 2 normal, 3 colour, 5 second blend word, 6 tangent,\n"
    "//   7 binormal, 8 to 11 texture-coordinate sets 0 to 3.\n"
    "//\n"
    "// Skinning. Blend words are four unsigned bytes, normalized (byte / 255):\n"
    "//   _W2: the blend word is (weight 0, weight 1, bone 0, bone 1);\n"
    "//   _W4: the blend word is (weight 0 .. weight 3), the second blend word (bone 0 .. bone 3).\n"
    "// A bone byte b selects the matrix in registers c[3b] to c[3b + 2] (its three rows);\n"
    "// aVertexBlend is the first array of a skinning program, 288 registers: at most 96 bones\n"
    "// (bone limit 96). Weights are used as they come (they should sum to 1).\n"
    "//\n"
    "// Lighting is in model space over four lights without branches: lights not in use have\n"
    "// zero colours. Lit colour = (vAmbientColor + sum of diffuse) x vertex colour + sum of\n"
    "// specular, alpha fOpacity x vertex alpha; unlit colour = vertex colour x vConstantColor.\n"
    "// With a normal map (_B) light 0 is lit per pixel in tangent space (texture coordinates 2\n"
    "// and 3 carry its direction and half vector), the normal map on the unit after the\n"
    "// colour maps. Every vertex program writes result.fogcoord = the eye distance (-z in view\n"
    "// space).\n";

const char* const kIncludes[] = {"zirn_shd_vsout.cg", "zirn_shd_vsin.cg", "zirn_shd_lgt.cg",
                                 "zirn_shd_tex.cg",   "zirn_shd_trans.cg", "zirn_shd_fog.cg"};
// Paired with kIncludes by position, and the loop that joins them takes its bound from kIncludes
// alone, so an entry added there needs its note here at the same index.
const char* const kIncludeNotes[] = {
    "// zirn_shd_vsout.cg: vertex outputs: position, colour, texture coordinates 0 to 3, fog.\n",
    "// zirn_shd_vsin.cg: vertex inputs as generic attributes (zirn_shd_base.cg lists them).\n",
    "// zirn_shd_lgt.cg: four lights in model space; unused lights have zero colours.\n",
    "// zirn_shd_tex.cg: texture stage n reads set sUVSetIndexn, scaled by vUVScalen, offset by vUVOffsetn.\n",
    "// zirn_shd_trans.cg: mtxWorldViewProj and mtxWorldView arrive as four columns each.\n",
    "// zirn_shd_fog.cg: result.fogcoord is the eye distance; GL fog does the rest.\n",
};

// Each name is both the file name and the feature list that parse() reads, so a new combination of
// the known letters needs only an entry here.
const char* const kVertexNames[] = {
    "vs",        "vs_C",      "vs_L",      "vs_T",      "vs_T2",       "vs_C_T",     "vs_C_T2",
    "vs_L_C",    "vs_L_T",    "vs_L_T2",   "vs_L_C_T",  "vs_L_C_T2",   "vs_L_W2",    "vs_L_W4",
    "vs_L_T_W2", "vs_L_T_W4", "vs_L_B_T",  "vs_L_B_T2", "vs_L_B_T_W2", "vs_L_B_T_W4",
};
const char* const kPixelNames[] = {"ps_C", "ps_C_T", "ps_C_T2", "ps_N_T", "ps_N_T2"};

// Makes each prefix that ends before a slash, then the whole path: "/a/b" gives "/a" and "/a/b".
// Starting at 1 skips the empty prefix of an absolute path. A folder that already exists counts as
// success, so repeated runs work.
bool makeDirs(const std::string& path) {
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

// Builds the texts in memory and touches no disk. The "// name.cg" line stands before the "!!ARB"
// header, outside the part that is kept as the program.
std::vector<ShaderFile> defaultShaderFiles() {
  std::vector<ShaderFile> files;
  files.push_back({"shader/Cg/inc/zirn_shd_base.cg", kBase});
  for (size_t i = 0; i < sizeof kIncludes / sizeof kIncludes[0]; ++i)
    files.push_back({std::string("shader/Cg/inc/") + kIncludes[i], kIncludeNotes[i]});
  for (const char* name : kVertexNames)
    files.push_back({std::string("shader/Cg/vs/") + name + ".cg", "// " + std::string(name) + ".cg\n" + vertexProgram(name)});
  for (const char* name : kPixelNames)
    files.push_back({std::string("shader/Cg/ps/") + name + ".cg", "// " + std::string(name) + ".cg\n" + pixelProgram(name)});
  return files;
}

// Stops at the first failure, leaving the files written before it in place; a later run overwrites
// them.
bool writeShaderTree(const std::string& base) {
  for (const ShaderFile& file : defaultShaderFiles()) {
    const std::string path = base + "/" + file.path;
    if (!makeDirs(path.substr(0, path.rfind('/')))) {
      std::fprintf(stderr, "mkshaders: cannot make the folder of %s\n", path.c_str());
      return false;
    }
    // Under a temporary name first, so a half-written source never stands.
    const std::string temporary = path + ".tmp";
    FILE* fp = std::fopen(temporary.c_str(), "wb");
    bool ok = fp != nullptr;
    if (ok) ok = std::fwrite(file.text.data(), 1, file.text.size(), fp) == file.text.size();
    // The close comes first in the condition so that it runs even after a failed write. Its result
    // matters too, since buffered data may reach the disk only here and a full disk may show up
    // only now.
    if (fp != nullptr) ok = std::fclose(fp) == 0 && ok;
    // The temporary lies in the same folder as its target, so the rename stays within one file
    // system and replaces an existing file in one step.
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
      std::fprintf(stderr, "mkshaders: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace mkshaders
