// The outline family ("edge_v.fx", "edge_p.fx"): the ink lines of the characters' outline
// quads (the layout of their vertices is the character code's, game/character/VertexEdge.h),
// drawn where a mesh edge lies on the silhouette and pushed outwards on the screen by the
// thickness the driver puts in "f4ObjectCenter" (z along x, w along y, both in clip units).
// The letters: E pushes away from the object's projected centre (blobs), the default along the
// edge end's projected normal; S draws the line through the stroke texture the driver binds to
// unit 0 (texture coordinates in the vertex's word 1); F fades the line where the surface
// faces the eye; W2 skins by two of 32 matrices. The line colour is the vertex's word 3.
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

// The skinned (or plain) form of src into dst: a point takes the blend matrices' translation,
// a vector not. Weights and bone registers come from the outline vertex's blend word, four
// bytes not normalised (weight 0, weight 1, bone 0, bone 1), prepared in "bw".
void skinned(cArbProgram& p, int weights, const std::string& dst, const std::string& src, bool point) {
  if (weights == 0) {
    p << "MOV " + dst + ", " + src;
    p << "MOV " + dst + ".w, k.x";
    return;
  }
  p << "MOV " + dst + ", k.y";
  for (int b = 0; b < weights && b < 2; ++b) {
    p << std::string("ARL a0.x, bw.") + (b == 0 ? "z" : "w");
    for (int row = 0; row < 3; ++row) {
      p << std::string(point ? "DP4" : "DP3") + " t." + std::string("xyz").substr(row, 1) + ", c[a0.x + " +
               std::to_string(row) + "], " + src;
    }
    p << "MAD " + dst + ".xyz, t, bw." + (b == 0 ? "x" : "y") + ", " + dst;
  }
  p << "MOV " + dst + ".w, k.x";
}

// An outline quad stands on one edge of the mesh: its four vertices carry the same vectors,
// the edge's ends A and B, the far corners C and D of the edge's two triangles, and the
// normals of A and B (with k = 3 corners: A, B, C, nA, nB; with k = 2: A, B, nA, nB). Word 0
// says which corner a vertex is (x: end A or B, y: on the mesh or pushed out) and repeats k
// in z. A quad of four corners is drawn only where its edge is on the silhouette (one of its
// triangles faces the eye, the other does not); the others fold onto the edge and cover no
// pixel. The pushed corners move outwards along the end's projected normal (or, E, away from
// the object's projected centre) by the driver's thickness, so the line keeps its width in
// pixels at any depth.
std::string vertexProgram(const EdgeEntry& e) {
  cArbProgram p(true, std::string("outline vertex: ") + e.what);
  if (e.weights != 0) p.array("float4", "aVertexBlend", kBlendRegisters);
  p.constant("float4x4", "mtxWorldViewProj", 4);
  p.constant("float4", "f4ObjectCenter");
  p.constant("float3", "f3LocalCameraPos");
  p << "PARAM k = { 1.0, 0.0, 0.5, 0.00392156863 }";
  p << "PARAM q = { 2.5, 3.5, 3.0, 0.000000000001 }";
  const std::string A = p.in("Position", kPosition);
  const std::string B = p.in("Normal", kNormal);
  const std::string C = p.in("Binormal", kBinormal);
  const std::string D = p.in("Tangent", kTangent);
  const std::string N4 = p.in("TexCoord0", kTexCoord0);
  const std::string N5 = p.in("TexCoord1", kTexCoord1);
  const std::string corner = p.in("TexCoord2", static_cast<Attribute>(10));
  p << "TEMP bw, t, pa, pb, pc, pd, na, nb, m, s0, s1, pos, nrm, o, dir";
  if (e.weights != 0) {
    const std::string w = p.in("Weight0", kWeight0);
    p << "ADDRESS a0";
    p << "# the weights in x and y, the bones' first registers (three times the bone byte) in z and w";
    p << "MUL bw.xy, " + w + ", k.w";
    p << "MAD bw.zw, " + w + ", q.z, k.z";
  }
  p << "# m.x: four corners, m.y: three, m.z: two";
  p << "SGE m.x, " + corner + ".z, q.y";
  p << "SGE s0.x, " + corner + ".z, q.x";
  p << "SUB m.y, s0.x, m.x";
  p << "SUB m.z, k.x, s0.x";
  skinned(p, e.weights, "pa", A, true);
  skinned(p, e.weights, "pb", B, true);
  skinned(p, e.weights, "pc", C, true);
  skinned(p, e.weights, "pd", D, true);
  p << "MUL s0, " + N4 + ", m.x";
  p << "MAD s0, " + D + ", m.y, s0";
  p << "MAD s0, " + C + ", m.z, s0";
  skinned(p, e.weights, "na", "s0", false);
  p << "MUL s0, " + N5 + ", m.x";
  p << "MAD s0, " + N4 + ", m.y, s0";
  p << "MAD s0, " + D + ", m.z, s0";
  skinned(p, e.weights, "nb", "s0", false);
  p << "# the two triangles' normals against the eye: a silhouette edge sees them on opposite sides";
  p << "SUB s0, pb, pa";
  p << "SUB s1, pc, pa";
  p << "XPD t, s0, s1";
  p << "SUB s1, " + p.c("f3LocalCameraPos") + ", pa";
  p << "DP3 t.w, t, s1";
  p << "SUB s0, pa, pb";
  p << "SUB dir, pd, pb";
  p << "XPD o, s0, dir";
  p << "DP3 o.w, o, s1";
  p << "MUL t.w, t.w, o.w";
  p << "SGE t.w, k.y, t.w";
  p << "# shown: always with fewer than four corners";
  p << "SUB s0.w, t.w, k.x";
  p << "MAD s0.w, m.x, s0.w, k.x";
  p << "# the corner's end and normal";
  p << "SUB s1.w, k.x, " + corner + ".x";
  p << "MUL pos, pa, s1.w";
  p << "MAD pos, pb, " + corner + ".x, pos";
  p << "MUL nrm, na, s1.w";
  p << "MAD nrm, nb, " + corner + ".x, nrm";
  p << "MOV pos.w, k.x";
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
  p << "MAX dir.w, dir.w, q.w";
  p << "RSQ dir.w, dir.w";
  p << "MUL dir.xy, dir, dir.w";
  p << "MUL dir.xy, dir, " + p.c("f4ObjectCenter") + ".zwzw";
  p << "MUL s0.w, s0.w, " + corner + ".y";
  p << "MUL dir.xy, dir, s0.w";
  p << "MAD o.xy, dir, o.w, o";
  p << "MOV result.position, o";
  const std::string colour = p.in("Color", kColor);
  p << "MUL s1, " + colour + ", k.w";
  if (e.fade) {
    p << "SUB s0.xyz, " + p.c("f3LocalCameraPos") + ", pos";
    p << "DP3 s0.w, s0, s0";
    p << "RSQ s0.w, s0.w";
    p << "MUL s0.xyz, s0, s0.w";
    p << "DP3 t.w, nrm, nrm";
    p << "MAX t.w, t.w, q.w";
    p << "RSQ t.w, t.w";
    p << "MUL t.xyz, nrm, t.w";
    p << "DP3 s0.w, s0, t";
    p << "ABS s0.w, s0.w";
    p << "SUB s0.w, k.x, s0.w";
    p << "MOV result.color.xyz, s1";
    p << "MUL result.color.w, s1.w, s0.w";
  } else {
    p << "MOV result.color, s1";
  }
  if (e.stroke) {
    const std::string stroke = p.in("TexCoord3", static_cast<Attribute>(11));
    p << "MUL result.texcoord[0], " + stroke + ", k.w";
  }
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
