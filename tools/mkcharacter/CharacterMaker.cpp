// The data tree's characters: smooth ellipsoid meshes on a small skeleton, the face's blend
// targets and texture table, the outline quads of every mesh edge, the idle nod, the shared
// ground shadow and the character data file.
#include "tools/mkcharacter/CharacterMaker.h"

#include "game/timeattack/TARivalFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkcharacter/EdgeFileWriter.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkcharacter {

using namespace _sSerial;
using mkscenedb::make;

namespace {

constexpr float kPi = 3.14159265f;
// The W2 material bit of a state's shader description.
constexpr unsigned long kW2Material = 8;
// These are the skinning matrix numbers stored in the vertices. They must match the blend values
// of the root and Head bones and stay below the skeleton's blendBoneNumber of 2.
constexpr long kRootBlend = 0;
constexpr long kHeadBlend = 1;

// Position, normal and uv run in parallel: one index names one vertex in all three. Triangles
// holds three indices per facet, and being 16 bits wide they allow at most 65,536 vertices.
struct Mesh {
  std::vector<_sVector3d> position;
  std::vector<_sVector3d> normal;
  std::vector<std::array<float, 2>> uv;
  std::vector<uint16_t> triangles;
};

// An ellipsoid of stacks x slices facets around centre, triangles wound outwards.
Mesh ellipsoid(_sVector3d c, _sVector3d r, int stacks = 6, int slices = 8) {
  // Needs at least 2 stacks, since the poles connect to rings and with fewer there is no ring.
  // With 2 stacks both caps share the single ring. The default 6 by 8 gives 42 vertices and 80
  // triangles.
  Mesh m;
  auto add = [&](float phi, float theta) {
    const _sVector3d u{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
    m.position.push_back({c.x + r.x * u.x, c.y + r.y * u.y, c.z + r.z * u.z});
    // An ellipsoid's normal is the unit direction divided by the radii and made unit length again.
    // Using the direction itself would tilt the shading on flat shapes such as the glasses.
    _sVector3d n{u.x / r.x, u.y / r.y, u.z / r.z};
    const float l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    m.normal.push_back({n.x / l, n.y / l, n.z / l});
    // A ring does not repeat its first vertex at the full turn, so u falls from 7/8 back to 0
    // across the last of 8 slices. The plain colour textures used on these meshes do not show it.
    m.uv.push_back({theta / (2 * kPi), phi / kPi});
  };
  // The vertex order is the top pole, the rings from top to bottom, then the bottom pole; ring()
  // and bottom below count on it. With 6 stacks and 8 slices the poles are 0 and 41.
  add(0, 0);
  for (int s = 1; s < stacks; ++s) {
    for (int l = 0; l < slices; ++l) add(kPi * s / stacks, 2 * kPi * l / slices);
  }
  add(kPi, 0);
  const int bottom = 1 + (stacks - 1) * slices;
  // The slice number wraps, so the facet after the last slice closes on the first: with 8 slices
  // ring(1, 8) is vertex 1, the same as ring(1, 0).
  auto ring = [&](int s, int l) { return static_cast<uint16_t>(1 + (s - 1) * slices + (l % slices)); };
  auto tri = [&](uint16_t a, uint16_t b, uint16_t cc) {
    // Outwards: the face normal along the centre-to-facet direction.
    const _sVector3d &pa = m.position[a], &pb = m.position[b], &pc = m.position[cc];
    const _sVector3d e1{pb.x - pa.x, pb.y - pa.y, pb.z - pa.z}, e2{pc.x - pa.x, pc.y - pa.y, pc.z - pa.z};
    const _sVector3d n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    const _sVector3d out{(pa.x + pb.x + pc.x) / 3 - c.x, (pa.y + pb.y + pc.y) / 3 - c.y, (pa.z + pb.z + pc.z) / 3 - c.z};
    // The corners may be passed in either order: a facet whose normal points towards the centre
    // has two corners swapped. This works because an ellipsoid is convex around c.
    if (n.x * out.x + n.y * out.y + n.z * out.z < 0) std::swap(b, cc);
    m.triangles.insert(m.triangles.end(), {a, b, cc});
  };
  for (int l = 0; l < slices; ++l) tri(0, ring(1, l), ring(1, l + 1));
  for (int s = 1; s < stacks - 1; ++s) {
    for (int l = 0; l < slices; ++l) {
      tri(ring(s, l), ring(s + 1, l), ring(s + 1, l + 1));
      tri(ring(s, l), ring(s + 1, l + 1), ring(s, l + 1));
    }
  }
  for (int l = 0; l < slices; ++l) tri(static_cast<uint16_t>(bottom), ring(stacks - 1, l + 1), ring(stacks - 1, l));
  return m;
}

// Blend target k of the face: the front of the lower half, down to the chin's pole, drops by
// k steps.
Mesh faceTarget(const Mesh& base, uint32_t k) {
  // A copy of the base keeps vertex count, order and triangles, so target and base match index by
  // index. Only positions move; the normals stay those of the base.
  Mesh m = base;
  for (_sVector3d& p : m.position) {
    // The drop is zero at head height and grows in proportion to the distance below it. The small
    // negative limit on z takes in the vertices at the sides, where the sine of half a turn can
    // round to just below zero.
    if (p.y < kHeadHeight && p.z > -0.01f) p.y -= kChinStep * static_cast<float>(k) * (kHeadHeight - p.y) / kFaceRadius;
  }
  return m;
}

// Makes a 4 x 4 texture of one mip level with the same colour in every pixel. The texture joins
// the database under its name, by which makeCharacter looks up the first face pair again.
_sTexture* ownTexture(_sSceneDatabase* db, const std::string& name, uint32_t colour, unsigned char type) {
  const Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1), [colour](uint32_t, uint32_t, uint32_t, uint32_t) { return colour; });
  _sTexture* t = mkscenedb::addTexture(db, name.c_str(), mkscenedb::addTextureImage(db, (name + ".dds").c_str(), &dds), 4, 4, false);
  t->textureType = type;
  return t;
}

// The order of the textures is their order in the state, so the face passes its base texture first
// and the cheek's specular one second. A transparent state is drawn from both sides and at opacity
// 128; an opaque one culls and keeps its default opacity.
_sState* addState(_sSceneDatabase* db, const std::string& name, std::vector<_sTexture*> textures, unsigned long shaderDesc,
                  unsigned char fill = _sScene::kFILL_OPAQUE) {
  auto* state = make<_sState>();
  state->setName(name.c_str());
  state->setFullName(name.c_str());
  state->shaderName.set("zorletaS");
  state->shaderDesc = shaderDesc;
  state->fillType = fill;
  state->cullMode = fill == _sScene::kFILL_TRANSPARENT ? _sScene::kCULLMODE_NONE : _sScene::kCULLMODE_CCW;
  if (fill == _sScene::kFILL_TRANSPARENT) state->opacity = 128;
  state->texture.setArraySize(static_cast<int32_t>(textures.size()));
  for (size_t i = 0; i < textures.size(); ++i) state->texture.set(static_cast<int32_t>(i), textures[i]);
  db->state.append(state);
  return state;
}

// The geometry of a mesh: position, normal and UV, with the blend word of the bone when
// skinned (weight 255 on it).
_sGeometry* addGeometry(_sSceneDatabase* db, const std::string& name, const Mesh& m, long blendIndex) {
  auto* g = make<_sGeometry>();
  g->setName(name.c_str());
  const uint32_t n = static_cast<uint32_t>(m.position.size());
  // Zero is a valid matrix number (the root's), so the test is for negative: -1 asks for a rigid
  // mesh without blend data.
  if (blendIndex >= 0) {
    auto* a = make<_sVertexArrayPNTW2>();
    a->setVertexNumber(n);
    auto* v = static_cast<_sVertexPNTW2*>(a->getBuffer());
    for (uint32_t i = 0; i < n; ++i) {
      v[i].position = {m.position[i].x, m.position[i].y, m.position[i].z};
      v[i].normal = {m.normal[i].x, m.normal[i].y, m.normal[i].z};
      v[i].uv0 = {m.uv[i][0], m.uv[i][1]};
      // The weight 255 sits in the low byte and the matrix number in bits 16 to 23: root gives
      // 0x000000FF, head 0x000100FF. The outline's blend words use the same layout.
      v[i].blend0 = 0xFFu | static_cast<uint32_t>(blendIndex) << 16;
    }
    g->vertexArray = a;
    // The vertex array, its description and the stride describe one layout and must change
    // together; the branch below has its own three for the rigid vertex.
    g->vertexDesc = 0x623;
    g->strideSize = _sVertexPNTW2::kSize;
  } else {
    auto* a = make<_sVertexArrayPNT>();
    a->setVertexNumber(n);
    auto* v = static_cast<_sVertexPNT*>(a->getBuffer());
    for (uint32_t i = 0; i < n; ++i) {
      v[i].position = {m.position[i].x, m.position[i].y, m.position[i].z};
      v[i].normal = {m.normal[i].x, m.normal[i].y, m.normal[i].z};
      v[i].uv0 = {m.uv[i][0], m.uv[i][1]};
    }
    g->vertexArray = a;
    g->vertexDesc = 0x23;
    g->strideSize = _sVertexPNT::kSize;
  }
  g->vertexNumber = n;
  g->vertexSize = n * g->strideSize;
  db->geometry.append(g);
  return g;
}

// The sphere goes round the box's centre with half the box's diagonal, so it holds the whole box.
// The body's box is 0.5 x 0.8 x 0.3, which gives a radius of about 0.495. The mesh needs at least
// one vertex, or the start values come out as a reversed box.
void bounds(const Mesh& m, _sVector4d* sphere, _sVector3d* centre, _sVector3d* size) {
  _sVector3d lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const _sVector3d& p : m.position) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  *centre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  *size = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
  *sphere = {centre->x, centre->y, centre->z, 0.5f * std::sqrt(size->x * size->x + size->y * size->y + size->z * size->z)};
}

// A shape header of one shape drawing the mesh with the state; flag as given.
_sShapeHeader* addMesh(_sSceneDatabase* db, const std::string& name, const Mesh& m, _sState* state, long blendIndex,
                       unsigned long flag, const std::vector<Mesh>& targets = {}) {
  // The flag and blendIndex have to agree: kFLAG_SKINNED goes with a matrix number of 0 or more,
  // and 0 with -1. The targets get the same blendIndex, so their vertices have the base mesh's
  // layout.
  _sGeometry* g = addGeometry(db, name, m, blendIndex);
  auto* list = make<_sDisplayList>();
  list->setName(name.c_str());
  list->geometry = g;
  list->index.setArraySize(static_cast<int32_t>(m.triangles.size()));
  for (size_t i = 0; i < m.triangles.size(); ++i) list->index[static_cast<int32_t>(i)] = m.triangles[i];
  list->polygonNumber = static_cast<unsigned long>(m.triangles.size() / 3);
  list->createPrimitiveList(1);
  _sPrimitiveList* run = list->primitiveList[0];
  run->primitiveType = _sPrimitiveList::kPRIMITIVETYPE_TRIANGLES;
  run->primitiveNumber = m.triangles.size() / 3;
  run->indexNumber = m.triangles.size();
  run->startNumber = 0;
  // The vertex range includes its end: a mesh of 42 vertices runs from 0 to 41. One triangle run
  // covers the whole mesh.
  run->endNumber = m.position.size() - 1;
  run->vertexNumber = m.position.size();
  list->blendGeometry.setArraySize(static_cast<int32_t>(targets.size()));
  for (size_t k = 0; k < targets.size(); ++k) {
    list->blendGeometry.set(static_cast<int32_t>(k), addGeometry(db, name + "_blend" + std::to_string(k + 1), targets[k], blendIndex));
  }
  db->displayList.append(list);

  auto* header = make<_sShapeHeader>();
  header->setName(name.c_str());
  header->setFullName(name.c_str());
  header->flag = flag;
  header->createShape(1);
  _sShape* shape = header->shape[0];
  shape->setName(name.c_str());
  shape->state = state;
  shape->displayList = list;
  bounds(m, &shape->BSphere, &shape->BBoxCenter, &shape->BBoxSize);
  header->BSphere = shape->BSphere;
  header->BBoxCenter = shape->BBoxCenter;
  header->BBoxSize = shape->BBoxSize;
  header->createStateAndTextureName();
  db->shapeHeader.append(header);
  return header;
}

// A bone's parent is an index into the same list and must be lower than its own, with -1 for the
// root. The header is null for a bone that draws nothing, and blend is -1 for one without a
// skinning matrix.
struct Bone {
  std::string name;
  int parent;
  _sVector3d at;  // relative to the parent
  _sShapeHeader* header;
  long blend;
};

_sMatrix34 translation(_sVector3d t) {
  _sMatrix34 m = _sMatrix34::unit;
  m.m[0][3] = t.x;
  m.m[1][3] = t.y;
  m.m[2][3] = t.z;
  return m;
}

// The quads on every edge of the mesh: the edge's two ends with the far corners of its two
// triangles, and the ends' normals; corners in the order end 0, end 1, end 1 pushed out, end 0
// pushed out. The table's groups name the same mesh vertices.
void outline(const Mesh& m, uint32_t blendWord, std::vector<EdgeVertex>* quads, EdgeTableDesc* table) {
  // The ends are kept in the winding order of the triangle they came from; far is that triangle's
  // corner opposite the edge.
  struct Side {
    uint16_t from, to, far;
  };
  // The map finds the triangles of an edge, and order remembers when each edge was first met, so
  // the quads follow the mesh's triangles and not the sorted keys.
  std::map<std::pair<uint16_t, uint16_t>, std::vector<Side>> edges;
  std::vector<std::pair<uint16_t, uint16_t>> order;
  for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      const uint16_t a = m.triangles[t + e], b = m.triangles[t + (e + 1) % 3], c = m.triangles[t + (e + 2) % 3];
      // Neighbouring triangles run along a shared edge in opposite directions; sorting the two
      // indices puts both under one key. The result refers to a and b, so it is good for this pass
      // only, while the map and the list store copies.
      const auto key = std::minmax(a, b);
      auto& sides = edges[key];
      if (sides.empty()) order.push_back(key);
      sides.push_back({a, b, c});
    }
  }
  const uint8_t r = (kOutlineColour >> 16) & 0xFF, g = (kOutlineColour >> 8) & 0xFF, b = kOutlineColour & 0xFF;
  // The constant has red in bits 16 to 23, but the vertex word wants it in the low byte, so red
  // and blue change places: 0xFF102030 would become 0xFF302010.
  const uint32_t colour = r | g << 8 | static_cast<uint32_t>(b) << 16 | (kOutlineColour & 0xFF000000u);
  for (const auto& key : order) {
    const std::vector<Side>& sides = edges[key];
    // An edge of two triangles gives a group of four vertices; an edge with one triangle gives
    // three. The closed ellipsoids have only the first kind: 120 edges and so 480 quad vertices
    // for the 6 by 8 body.
    std::vector<uint16_t> group = {sides[0].from, sides[0].to, sides[0].far};
    if (sides.size() > 1) group.push_back(sides[1].far);
    const uint32_t k = static_cast<uint32_t>(group.size());
    EdgeVertex v;
    for (uint32_t i = 0; i < k; ++i) {
      const _sVector3d& p = m.position[group[i]];
      v.vector[i][0] = p.x;
      v.vector[i][1] = p.y;
      v.vector[i][2] = p.z;
    }
    for (uint32_t i = 0; i < 2; ++i) {
      const _sVector3d& n = m.normal[group[i]];
      // The normals follow directly after the positions, so their place depends on k: entries 4
      // and 5 for a group of four, 3 and 4 for a group of three. Word 0 carries k as well.
      v.vector[k + i][0] = n.x;
      v.vector[k + i][1] = n.y;
      v.vector[k + i][2] = n.z;
    }
    v.word[2] = blendWord;
    v.word[3] = colour;
    static constexpr uint32_t kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : kCorners) {
      // The four vertices of a quad differ in this word only: the low byte picks the end, the next
      // byte says pushed out, and k lies above. The third corner of a group of four is 0x040101.
      v.word[0] = corner[0] | corner[1] << 8 | k << 16;
      quads->push_back(v);
    }
    table->indices.insert(table->indices.end(), group.begin(), group.end());
    table->groupSizes.push_back(k);
  }
}

// The meshes of a character, in character space.
struct Body {
  // The body and hair are modelled at their place in the character, because skinned meshes hang on
  // the root without an offset.
  Mesh body = ellipsoid({0, 0.95f, 0}, {0.25f, 0.4f, 0.15f});
  Mesh hair = ellipsoid({0, kHeadHeight + 0.07f, -0.05f}, {0.215f, 0.2f, 0.2f});
  // From here on the meshes are centred on the origin. They are rigid, and the translation of the
  // bone that carries them puts them in place.
  Mesh eyeOpen = ellipsoid({0, 0, 0}, {0.025f, 0.035f, 0.012f}, 4, 6);
  Mesh eyeClosed = ellipsoid({0, 0, 0}, {0.03f, 0.006f, 0.012f}, 4, 6);
  Mesh hand = ellipsoid({0, 0, 0}, {0.06f, 0.08f, 0.06f}, 4, 6);
  Mesh tail = ellipsoid({0, 0, 0}, {0.05f, 0.05f, 0.15f}, 4, 6);
  Mesh glasses = ellipsoid({0, 0, 0}, {0.16f, 0.04f, 0.01f}, 4, 8);
};

// The meshes are built at the first call and shared by all characters after that, so callers get
// them as const.
const Body& body() {
  static const Body b;
  return b;
}

// Both the model and the edge file build the face here from the same description. The outline
// table names face vertices by index, so the two must come out with the same vertex order.
Mesh faceMesh(const CharacterDesc& desc) {
  return ellipsoid({0, kHeadHeight, 0}, {kFaceRadius, 0.24f, kFaceRadius}, desc.faceStacks, desc.faceSlices);
}

uint32_t headBlendWord() { return 0xFFu | static_cast<uint32_t>(kHeadBlend) << 16; }
uint32_t rootBlendWord() { return 0xFFu | static_cast<uint32_t>(kRootBlend) << 16; }

}  // namespace

std::vector<CharacterDesc> dataTreeCharacters() {
  const uint32_t hair[] = {0xFF402010u, 0xFFA02020u, 0xFF808088u, 0xFFE0C040u};
  std::vector<CharacterDesc> out;
  size_t i = 0;
  for (const std::string& name : mkgamedata::rivalNames()) {
    CharacterDesc d;
    d.name = name;
    // The counter runs on through the rivals of both lists, so the four hair colours repeat in
    // order over the whole result: the fifth character has the first one's colour.
    d.hairColour = hair[i++ % 4];
    out.push_back(d);
  }
  // The time-attack rivals of the result's comment scenes on every course of the course table.
  const std::vector<std::string> courses = mkgamedata::courseIdentifiers();
  for (const ta_rivals::Course& course : ta_rivals::kCourse) {
    // A course that is not in the course table adds no rivals. Empty places in a course's list are
    // null and are skipped below, since a string cannot be made from a null pointer.
    if (std::find(courses.begin(), courses.end(), course.name) == courses.end()) continue;
    for (const auto& rival : course.key) {
      for (const char* key : rival) {
        if (key == nullptr) continue;
        CharacterDesc d;
        d.name = key;
        d.hairColour = hair[i++ % 4];
        out.push_back(d);
      }
    }
  }
  return out;
}

// The layout is the number of names, then for each its length and its characters without a
// terminator, the numbers as 32-bit little-endian. The single name "ab" gives 01 00 00 00 02 00 00
// 00 61 62, and an empty list four zero bytes.
Bytes textureTable(const std::vector<std::string>& names) {
  Bytes out;
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  u32(static_cast<uint32_t>(names.size()));
  for (const std::string& n : names) {
    u32(static_cast<uint32_t>(n.size()));
    out.insert(out.end(), n.begin(), n.end());
  }
  return out;
}

_sSceneDatabase* makeCharacter(const CharacterDesc& desc) {
  const Body& b = body();
  _sSceneDatabase* db = mkscenedb::makeDatabase(desc.name.c_str());
  const Mesh face = faceMesh(desc);
  std::vector<std::string> pairs;
  // At least one pair is made even when texturePairs is 0, because the face's material always
  // needs a face and a cheek texture. Pair g sits at entries 2g and 2g + 1, the order in which the
  // texture table lists them.
  for (uint32_t g = 0; g < std::max(desc.texturePairs, 1u); ++g) {
    const uint32_t colour = g == 0 ? kSkinColour : kBlushColour;
    pairs.push_back("chr_face_tex" + std::to_string(g));
    pairs.push_back("chr_cheek_tex" + std::to_string(g));
    ownTexture(db, pairs[2 * g], colour, _sScene::kTEXTURE_TYPE_BASE);
    ownTexture(db, pairs[2 * g + 1], colour, _sScene::kTEXTURE_TYPE_SPECULAR);
  }
  _sTexture* face0 = db->getTextureByName("chr_face_tex0");
  _sTexture* cheek0 = db->getTextureByName("chr_cheek_tex0");
  _sTexture* suit = ownTexture(db, "chr_body_tex", 0xFF3050A0u, _sScene::kTEXTURE_TYPE_BASE);
  _sTexture* hair = ownTexture(db, "chr_hair_tex", desc.hairColour, _sScene::kTEXTURE_TYPE_BASE);
  _sTexture* eye = ownTexture(db, "chr_eye_tex", 0xFF202030u, _sScene::kTEXTURE_TYPE_BASE);
  _sTexture* skin = ownTexture(db, "chr_hand_tex", kSkinColour, _sScene::kTEXTURE_TYPE_BASE);
  _sTexture* lens = ownTexture(db, "chr_lens_tex", 0xFFC0E0FFu, _sScene::kTEXTURE_TYPE_BASE);

  _sState* suitState = addState(db, "chr_body_mat", {suit}, kW2Material);
  _sState* faceState = addState(db, "chr_face_mat", {face0, cheek0}, kW2Material);
  _sState* hairState = addState(db, "chr_hair_mat", {hair}, kW2Material);
  _sState* eyeState = addState(db, "chr_eye_mat", {eye}, 0);
  _sState* skinState = addState(db, "chr_hand_mat", {skin}, 0);
  // The tails share the hair's texture but need a state of their own: they are rigid, so their
  // shader description lacks the W2 bit.
  _sState* tailState = addState(db, "chr_tail_mat", {hair}, 0);
  _sState* lensState =
      addState(db, desc.lens ? "chr_glasses_lens" : "chr_glasses_frame", {lens}, 0, _sScene::kFILL_TRANSPARENT);

  const unsigned long skinned = _sShapeHeader::kFLAG_SKINNED;
  std::vector<Mesh> targets;
  for (uint32_t k = 1; k <= desc.blendGeometries; ++k) targets.push_back(faceTarget(face, k));
  // The parent numbers in this list are places in it: 0 is root, 1 is Head and 5 is eye_ctrl. The
  // code below uses 0, 1 and 5 too, so a bone inserted before eye_ctrl means changing them all.
  std::vector<Bone> bones = {
      {"root", -1, {0, 0, 0}, nullptr, kRootBlend},
      {"Head", 0, {0, kHeadHeight, 0}, nullptr, kHeadBlend},
      {"chr_body", 0, {0, 0, 0}, addMesh(db, "chr_body", b.body, suitState, kRootBlend, skinned), -1},
      {"chr_face", 0, {0, 0, 0},
       addMesh(db, "chr_face", face, faceState, kHeadBlend,
               skinned | (desc.blendGeometries > 0 ? static_cast<unsigned long>(_sShapeHeader::kFLAG_BLEND_GEOMETRY) : 0ul), targets),
       -1},
      {"chr_hair", 0, {0, 0, 0}, addMesh(db, "chr_hair", b.hair, hairState, kHeadBlend, skinned), -1},
      {"eye_ctrl", 1, {0, 0, 0}, nullptr, -1},
  };
  for (const uint32_t set : desc.eyeSets) {
    // Taken before the push, the size is the index that the set's own bone is about to get, and
    // both eyes use it as their parent. Set 0 has the open eye shape, any other set the closed
    // one.
    const int parent = static_cast<int>(bones.size());
    bones.push_back({"eye_EX" + std::to_string(set), 5, {0, 0, 0}, nullptr, -1});
    const Mesh& shape = set == 0 ? b.eyeOpen : b.eyeClosed;
    for (const char* side : {"L", "R"}) {
      const std::string name = "chr_eye" + std::to_string(set) + "_" + side;
      const float x = side[0] == 'L' ? 0.07f : -0.07f;
      bones.push_back({name, parent, {x, 0.03f, 0.19f}, addMesh(db, name, shape, eyeState, -1, 0), -1});
    }
  }
  for (const std::string& hand : desc.hands) {
    const std::string name = "chr" + hand + "_hand";
    // Any capital R in the hand's name makes it a right hand. The character's right is at negative
    // x, as for the eyes.
    const bool right = hand.find('R') != std::string::npos;
    bones.push_back({name, 0, {right ? -0.32f : 0.32f, 0.85f, 0.05f}, addMesh(db, name, b.hand, skinState, -1, 0), -1});
  }
  for (const uint32_t tail : desc.tails) {
    const std::string name = "chr_osage_" + std::to_string(tail) + "_tail";
    bones.push_back({name, 0, {0, 0.8f, -0.22f}, addMesh(db, name, b.tail, tailState, -1, 0), -1});
  }
  bones.push_back({"chr_glasses", 1, {0, 0.03f, 0.215f}, addMesh(db, "chr_glasses", b.glasses, lensState, -1, 0), -1});
  // Marks where the ground shadow goes, just above y = 0. It has no mesh here because the shadow
  // is a model of its own, made by makeShadowModel.
  bones.push_back({"Shadow", 0, {0, 0.005f, 0}, nullptr, -1});

  if (desc.textureTable) {
    // With no texture pairs the user file is still made, holding a count of zero. That differs
    // from a description without a texture table, which gives no user file at all.
    const Bytes table = textureTable(desc.texturePairs > 0 ? pairs : std::vector<std::string>{});
    db->createUserFile(1);
    db->setUserFileName(0, "chr_textbl");
    db->getUserFile(0)->setFileName("chr_textbl");
    db->getUserFile(0)->readFileFromMemory(table.data(), table.size());
  }

  db->createSkeleton(1);
  _sSkeleton* skeleton = db->getSkeleton(0);
  skeleton->setName(desc.name.c_str());
  skeleton->createBone(bones.size());
  skeleton->blendBoneNumber = 2;
  // World positions are summed in one pass, which is why parents must come before their children.
  // For a left eye this adds the offsets of Head, eye_ctrl, its set and the eye: 0.07, kHeadHeight
  // + 0.03, 0.19.
  std::vector<_sVector3d> world(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    const Bone& bone = bones[i];
    _sBone* out = skeleton->getBone(static_cast<int32_t>(i));
    out->setName(bone.name.c_str());
    out->setFullName(bone.name.c_str());
    out->parentIndex = bone.parent;
    out->blendIndex = bone.blend;
    out->shapeHeader = bone.header;
    world[i] = bone.at;
    if (bone.parent >= 0) {
      const _sVector3d& p = world[static_cast<size_t>(bone.parent)];
      world[i] = {p.x + bone.at.x, p.y + bone.at.y, p.z + bone.at.z};
      out->parentName.set(bones[static_cast<size_t>(bone.parent)].name.c_str());
    }
    // The matrix and the separate translation hold the same offset from the parent and must stay
    // equal.
    out->mtxLocal = translation(bone.at);
    out->translation = bone.at;
    // The bind pose's inverse: at rest every skinning matrix is the identity.
    out->mtxDefault = translation({-world[i].x, -world[i].y, -world[i].z});
  }
  return db;
}

_sSceneDatabase* makeShadowModel() {
  _sSceneDatabase* db = mkscenedb::makeDatabase("chr_shadow");
  const Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(16, 16, 1), [](uint32_t x, uint32_t y, uint32_t, uint32_t) {
    const float dx = (static_cast<float>(x) - 7.5f) / 8.0f, dy = (static_cast<float>(y) - 7.5f) / 8.0f;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Black with an alpha that fades from the centre, which lies between the middle pixels: 145 at
    // pixel (7, 7), 9 at (0, 7) and 0 in the corners. The test for 1 keeps a negative value from
    // being converted to unsigned, which is undefined.
    const uint32_t a = d >= 1.0f ? 0u : static_cast<uint32_t>(160.0f * (1.0f - d));
    return a << 24;
  });
  _sTexture* t = mkscenedb::addTexture(db, "chr_shadow_tex", mkscenedb::addTextureImage(db, "chr_shadow_tex.dds", &dds), 16, 16, false);
  // The character scene gives the shadow's materials their shader.
  addState(db, "chr_shadow_mat", {t}, 0, _sScene::kFILL_TRANSPARENT);
  auto* g = make<_sGeometry>();
  g->setName("chr_shadow");
  auto* a = make<_sVertexArrayPT>();
  a->setVertexNumber(4);
  auto* v = static_cast<_sVertexPT*>(a->getBuffer());
  // Bit 0 of the index chooses the side in x and u, bit 1 the side in z and v. The box of 0.7 x
  // 0.5 and the radius of 0.43 (half its diagonal) set below follow from these corners and change
  // with them.
  const float corner[4][2] = {{-0.35f, -0.25f}, {0.35f, -0.25f}, {-0.35f, 0.25f}, {0.35f, 0.25f}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = {corner[i][0], 0.0f, corner[i][1]};
    v[i].uv0 = {i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f};
  }
  g->vertexArray = a;
  g->vertexDesc = 0x21;
  g->strideSize = _sVertexPT::kSize;
  g->vertexNumber = 4;
  g->vertexSize = 4 * g->strideSize;
  db->geometry.append(g);
  auto* list = make<_sDisplayList>();
  list->setName("chr_shadow");
  list->geometry = g;
  // Both triangles are wound so that their normal points up, by the same rule the ellipsoids use
  // for outwards.
  const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
  list->index.setArraySize(6);
  for (int i = 0; i < 6; ++i) list->index[i] = quad[i];
  list->createPrimitiveList(1);
  _sPrimitiveList* run = list->primitiveList[0];
  run->primitiveType = _sPrimitiveList::kPRIMITIVETYPE_TRIANGLES;
  run->primitiveNumber = 2;
  run->indexNumber = 6;
  run->endNumber = 3;
  run->vertexNumber = 4;
  db->displayList.append(list);
  auto* header = make<_sShapeHeader>();
  header->setName("chr_shadow");
  header->createShape(1);
  header->shape[0]->state = db->getState(0);
  header->shape[0]->displayList = list;
  header->BBoxSize = {0.7f, 0.0f, 0.5f};
  header->BSphere = {0, 0, 0, 0.43f};
  header->createStateAndTextureName();
  db->shapeHeader.append(header);
  return db;
}

Bytes characterEdgeFile(const CharacterDesc& desc) {
  const Body& b = body();
  const Mesh face = faceMesh(desc);
  EdgeFileDesc file;
  EdgeTableDesc bodyTable, faceTable, hairTable;
  file.arrays.resize(3);
  // The array numbers 0, 1 and 2 are what the records below refer to, and the record names are
  // those of the shape headers in makeCharacter. Each record covers its whole array.
  outline(b.body, rootBlendWord(), &file.arrays[0], &bodyTable);
  outline(face, headBlendWord(), &file.arrays[1], &faceTable);
  outline(b.hair, headBlendWord(), &file.arrays[2], &hairTable);
  file.records = {{"chr_body", 0, 0, static_cast<uint32_t>(file.arrays[0].size())},
                  {"chr_face", 1, 0, static_cast<uint32_t>(file.arrays[1].size())},
                  {"chr_hair", 2, 0, static_cast<uint32_t>(file.arrays[2].size())}};
  // Only the face has blend targets, and only its table goes into the file; those of the body and
  // hair are filled by outline and dropped. The name has to be set before the table is copied into
  // the file.
  faceTable.name = "chr_face";
  file.tables = {faceTable};
  return edgeFileBytes(file);
}

peluwriter::AnimationDesc idleAnimation(const CharacterDesc& desc) {
  peluwriter::AnimationDesc d;
  d.name = desc.name + "_idle";
  d.frames = kIdleFrames;
  d.compactNodes = true;
  peluwriter::NodeDesc head;
  head.name = "Head";
  head.translation = {0, kHeadHeight, 0};
  std::vector<peluwriter::Key> sine, cosine;
  const float amplitude = 0.08f;
  // One full sine wave over the animation: the nod starts and ends at angle 0 with the same speed,
  // so it repeats without a jump.
  const float rate = 2 * kPi / static_cast<float>(kIdleFrames);
  // A key every 5 frames, the end included; the last frame gets its key only while kIdleFrames is
  // a multiple of 5.
  for (int f = 0; f <= kIdleFrames; f += 5) {
    // A nod about x by amplitude x sin(rate f): the half angle's sine and cosine.
    const float half = 0.5f * amplitude * std::sin(rate * static_cast<float>(f));
    const float dhalf = 0.5f * amplitude * rate * std::cos(rate * static_cast<float>(f));
    // Each key holds the frame, the value and its slope per frame, the slope by the chain rule. At
    // frame 0 the sine key is 0 with slope 0.04 x rate, and the cosine key is 1 with slope 0.
    sine.push_back({static_cast<uint16_t>(f), std::sin(half), std::cos(half) * dhalf});
    cosine.push_back({static_cast<uint16_t>(f), std::cos(half), -std::sin(half) * dhalf});
  }
  // The channels are those of a quaternion: 0 is x and 3 is w. A turn about x alone leaves y and z
  // without keys.
  head.rotationChannels[0] = peluwriter::Channel::keyed(sine, peluwriter::Channel::kSHORT_KEYS);
  head.rotationChannels[3] = peluwriter::Channel::keyed(cosine, peluwriter::Channel::kSHORT_KEYS);
  d.nodes = {head};
  return d;
}

// The file is 24 bytes: four letters, the version and four floats, all little-endian. The floats
// are written by their bit patterns, so 1.0 becomes 00 00 80 3F.
Bytes edgeTransparencyFile(float minimum, float maximum, float scale, float offset, uint32_t version) {
  Bytes out = {'E', 'T', 'M', 'F'};
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  u32(version);
  for (const float f : {minimum, maximum, scale, offset}) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    u32(bits);
  }
  return out;
}

std::string characterDataFile(const std::vector<CharacterDesc>& characters) {
  std::string t = ";; The driver characters: the shadow every character stands on, the characters in order, each\n"
                  ";; one's body and outline.\n[ SHADOW ]\nModel = ./data/CHARACTER/chr_shadow.zfo\n\n[ CharacterOrder ]\n";
  // The list's keys sort as text: two digits keep the written order.
  int n = 1;
  for (const CharacterDesc& c : characters) {
    char key[16];
    // Two digits are enough for 99 characters; a key of 100 would sort before 11.
    std::snprintf(key, sizeof key, "%02d", n++);
    t += std::string(key) + " = " + c.name + "\n";
  }
  for (const CharacterDesc& c : characters) {
    // The paths repeat the folder layout that writeCharacterTree makes, one folder per character
    // with files of the same name, so both must change together.
    const std::string dir = "./data/CHARACTER/" + c.name + "/" + c.name;
    t += "\n[ " + c.name + " ]\nEntity = " + dir + ".zfo\nEdge = " + dir + ".edg\n";
  }
  return t;
}

namespace {

bool writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // The bytes go to a hidden file in the target's own folder, so the rename stays within one file
  // system and replaces the target in one step. If writing fails, the target is left as it was.
  const std::filesystem::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close comes first in the test so that it also happens after a short write. Its result
  // counts because buffered data may only fail to reach the disk at this point.
  if (std::fclose(f) != 0 || !whole) return false;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

}  // namespace

bool writeCharacterTree(const std::string& dataDir, const std::vector<CharacterDesc>& characters) {
  const std::filesystem::path root = std::filesystem::path(dataDir) / "CHARACTER";
  bool ok = true;
  const std::string ini = characterDataFile(characters);
  // The call stands before ok in every step: after a failure the remaining files are still
  // written, and the result stays false.
  ok = writeBytes(root / "CHARACTER_DATA.ini", Bytes(ini.begin(), ini.end())) && ok;
  ok = writeBytes(root / "EdgeTransparency.dat", edgeTransparencyFile(0.0f, 1.0f, 0.0f, 0.6f)) && ok;
  std::error_code ec;
  std::filesystem::create_directories(root, ec);
  ok = mkscenedb::writeDatabase(makeShadowModel(), (root / "chr_shadow.zfo").string()) && ok;
  for (const CharacterDesc& c : characters) {
    const std::filesystem::path dir = root / c.name;
    std::filesystem::create_directories(dir, ec);
    ok = mkscenedb::writeDatabase(makeCharacter(c), (dir / (c.name + ".zfo")).string()) && ok;
    ok = writeBytes(dir / (c.name + ".edg"), characterEdgeFile(c)) && ok;
    ok = peluwriter::writeFile((dir / (c.name + "_idle.plu")).string(), idleAnimation(c)) && ok;
  }
  return ok;
}

}  // namespace mkcharacter
