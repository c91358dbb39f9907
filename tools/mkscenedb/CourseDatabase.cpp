// The data tree's course scenery pieces.
#include "tools/mkscenedb/CourseDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_vertex_array.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/CubeDatabase.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkscenedb {

using namespace _sSerial;

namespace {

// Builds the scenery database of one slot from a fixed set of coloured boxes and the road strips
// cut out of a circuit's collision mesh. roadSegments sorts the mesh's triangles by run of rows
// and by material; the drawn database and the luminance bake both take their road from it, so the
// two agree. makeCoursePieces counts materials, geometries and shape headers first, creates the
// database's arrays at those sizes, then fills them in the same order. Materials are known
// throughout by their index in kMaterials. The writers turn an unknown slot or a course without a
// road into false.
struct Material {
  const char* name;
  const char* shader;
  uint32_t width, height;  // its texture's size
  uint32_t colour;         // 0xAARRGGBB
};

// The order is part of the code: modelsOf names entries 0 to 4 by bare number and the constants
// below name 5 to 9. A new material belongs at the end, since one put in between would shift the
// materials of the boxes and the road.
const Material kMaterials[] = {
    {"course_wall", "bgV", 16, 16, 0xFF8C8C80u},      {"course_shadow", "roadShadow", 4, 4, 0x80000000u},
    {"downhill_arrow", "bgV", 8, 8, 0xFF2050E0u},     {"hillclimb_arrow", "bgV", 8, 4, 0xFFE05020u},
    {"makersign_board", "bgV", 32, 16, 0xFFF0F0F0u},
    {"road_asphalt", "bgV", 4, 4, kRoadAsphaltColour},  {"road_shoulder", "bgV", 4, 4, kRoadShoulderColour},
    {"road_gutter", "bgV", 4, 4, kRoadGutterColour},    {"road_line", "bgV", 4, 4, kRoadLineColour},
    {"road_wall", "bgV", 4, 4, kRoadWallColour},
};
// Indices into kMaterials, which must follow its order: entry 5 is "road_asphalt" and entry 9
// "road_wall".
constexpr int kAsphalt = 5, kShoulder = 6, kGutter = 7, kLine = 8, kWall = 9;
constexpr int kMaterialCount = static_cast<int>(sizeof kMaterials / sizeof kMaterials[0]);

// One material's triangles of a road segment, over vertices shared where their positions are
// the same (the strips of neighbouring rows, a wall's top and faces).
struct RoadPart {
  // The distinct corners in the order they were first met; an index in the list below is a
  // position in this one. Indices are 16 bits wide, so one part can address at most 65536 corners,
  // which the short runs of rows help to keep far off.
  std::vector<_sVector3d> positions;
  std::vector<unsigned short> indices;
  // Finds a corner again by its exact coordinates, with no tolerance: two points that differ in
  // the last bit stay two vertices.
  std::map<std::tuple<float, float, float>, unsigned short> seen;
  void point(const _sVector3d& p) {
    // The index offered is the one the point would get if it were new. For a known point emplace
    // changes nothing and returns the old entry, so the index pushed below is right in both cases:
    // a fourth distinct point gets 3, and meeting it again gives 3 once more.
    const auto [at, added] = seen.emplace(std::tuple{p.x, p.y, p.z}, static_cast<unsigned short>(positions.size()));
    if (added) positions.push_back(p);
    indices.push_back(at->second);
  }
  // The corners must go round the quad in order, because it is split along the diagonal from a to
  // c into a, b, c and a, c, d. With six points from four corners, two are found again in the map.
  void quad(const _sVector3d& a, const _sVector3d& b, const _sVector3d& c, const _sVector3d& d) {
    for (const _sVector3d* p : {&a, &b, &c, &a, &c, &d}) point(*p);
  }
  void triangle(const _sVector3d& a, const _sVector3d& b, const _sVector3d& c) {
    for (const _sVector3d* p : {&a, &b, &c}) point(*p);
  }
};
using RoadSegment = std::vector<RoadPart>;  // by material index, empty parts unused

_sVector3d lifted(const coursewriter::RoadVertex& v, float up) { return {v.x, v.y + up, v.z}; }

// The circuit's road in runs of rows, from its collision mesh: the triangles by surface code,
// the walls raised from their strips, the lines along the road's borders.
std::vector<RoadSegment> roadSegments(const coursewriter::Circuit& circuit) {
  const coursewriter::RoadMesh& mesh = circuit.mesh;
  const int columns = static_cast<int>(coursewriter::kCircuitColumns.size());
  const int rows = static_cast<int>(circuit.center.size());
  // Two triangles for each strip between neighbouring columns. Dividing a triangle's number by
  // this gives its row, which relies on the mesh listing its triangles row by row: with 8 columns
  // a row has 14, so triangle 30 lies in row 2.
  const int perRow = 2 * (columns - 1);
  const int segmentCount = courseRoadSegmentCount(circuit);
  // Each segment gets a part for every material, so a material index can be used directly; the
  // parts that stay empty are passed over when the database is built.
  std::vector<RoadSegment> segments(static_cast<size_t>(segmentCount), RoadSegment(kMaterialCount));
  auto vertex = [&](int row, int col) -> const coursewriter::RoadVertex& {
    // The row wraps round, so the last row joins the first and closes the loop. The column does
    // not wrap and must lie within the mesh.
    return mesh.vertices[static_cast<size_t>((row % rows) * columns + col)];
  };
  for (size_t t = 0; t < mesh.triangles.size(); ++t) {
    const coursewriter::RoadTriangle& tri = mesh.triangles[t];
    const int row = static_cast<int>(t) / perRow;
    // Whole-number division puts rows 0 to 9 in segment 0 and rows 10 to 19 in segment 1. The cap
    // keeps the index inside the list.
    RoadSegment& segment = segments[static_cast<size_t>(std::min(row / kCourseRoadRows, segmentCount - 1))];
    // A surface code other than wall, shoulder and gutter is drawn as asphalt.
    int material = kAsphalt;
    if (tri.attribute == coursewriter::kCircuitWall) {
      material = kWall;
    } else if (tri.attribute == coursewriter::kCircuitShoulder) {
      material = kShoulder;
    } else if (tri.attribute == coursewriter::kCircuitGutter) {
      material = kGutter;
    }
    // The mesh holds a wall as a strip like the others; raising its triangles makes the top of the
    // block, whose upright faces are added further down.
    const float up = material == kWall ? kCourseWallHeight : 0.0f;
    segment[static_cast<size_t>(material)].triangle(lifted(mesh.vertices[static_cast<size_t>(tri.v[0])], up),
                                                    lifted(mesh.vertices[static_cast<size_t>(tri.v[1])], up),
                                                    lifted(mesh.vertices[static_cast<size_t>(tri.v[2])], up));
  }
  // The road's borders: the columns where the road strips meet the strips beside them.
  const int leftBorder = 2, rightBorder = columns - 3;
  for (int row = 0; row < rows; ++row) {
    RoadSegment& segment = segments[static_cast<size_t>(std::min(row / kCourseRoadRows, segmentCount - 1))];
    // Both faces of each wall: the columns at its ends, from the road up.
    for (int col : {0, 1, columns - 2, columns - 1}) {
      const coursewriter::RoadVertex &a = vertex(row, col), &b = vertex(row + 1, col);
      // The two upper corners get the same coordinates as the raised wall triangles, so the faces
      // share the top's vertices within the part.
      segment[kWall].quad(lifted(a, 0.0f), lifted(b, 0.0f), lifted(b, kCourseWallHeight), lifted(a, kCourseWallHeight));
    }
    // The lines lie inside the road, towards the middle column.
    for (int col : {leftBorder, rightBorder}) {
      const int towards = col == leftBorder ? col + 1 : col - 1;
      _sVector3d in[2], out[2];
      for (int r = 0; r < 2; ++r) {
        // The next column inwards only gives the direction across the road; its height is not
        // used.
        const coursewriter::RoadVertex &edge = vertex(row + r, col), &inner = vertex(row + r, towards);
        const float dx = inner.x - edge.x, dz = inner.z - edge.z;
        // Scales the step to the inner column down to the line's width, measured in the ground
        // plane. With the inner column 4 units away the factor is 0.2 / 4 = 0.05, so the line's
        // inner edge lies 0.2 units from the border.
        const float f = kCourseRoadLineWidth / std::sqrt(dx * dx + dz * dz);
        out[r] = lifted(edge, kCourseRoadLineLift);
        // The inner edge takes the border's height, which keeps the line level across its width.
        // The small lift keeps it from lying in the same plane as the asphalt, where the two would
        // flicker.
        in[r] = {edge.x + f * dx, edge.y + kCourseRoadLineLift, edge.z + f * dz};
      }
      // Out along the outer edge and back along the inner one, so the corners go round the quad as
      // the split into triangles needs.
      segment[kLine].quad(out[0], out[1], in[1], in[0]);
    }
  }
  return segments;
}

// The part's geometry (position, colour and UV vertices: white, at the middle of the
// one-colour texture, since the course programs multiply the map by the vertex colour) and
// display list of one triangle run.
void roadPartList(_sGeometry* geometry, _sDisplayList* list, const RoadPart& part, const char* name) {
  geometry->setName(name);
  const auto n = static_cast<int32_t>(part.positions.size());
  auto* vertices = make<_sVertexArrayPCT>();
  vertices->setVertexNumber(n);
  auto* v = static_cast<_sVertexPCT*>(vertices->getBuffer());
  for (int32_t i = 0; i < n; ++i) {
    const _sVector3d& p = part.positions[static_cast<size_t>(i)];
    v[i].position = {p.x, p.y, p.z};
    v[i].color = 0xFFFFFFFFu;
    v[i].uv0 = {0.5f, 0.5f};
  }
  geometry->vertexArray = vertices;
  geometry->vertexDesc = _sVertexPCT::kDescription;
  geometry->vertexNumber = n;
  // 24 bytes a vertex: 12 of position, 4 of colour and 8 of UV. This and the total size below must
  // change together with the vertex type.
  geometry->strideSize = 24;
  geometry->vertexSize = 24 * n;
  list->setName(name);
  list->geometry = geometry;
  const auto count = static_cast<int32_t>(part.indices.size());
  // The array has to have its size before the loop writes through its raw pointer.
  list->index.setArraySize(count);
  for (int32_t i = 0; i < count; ++i) list->index._pData[i] = part.indices[static_cast<size_t>(i)];
  list->polygonNumber = count / 3;
  list->createPrimitiveList(1);
  _sPrimitiveList* run = list->primitiveList[0];
  run->primitiveType = _sPrimitiveList::kPRIMITIVETYPE_TRIANGLES;
  run->primitiveNumber = count / 3;
  run->indexStart = 0;
  run->indexNumber = count;
  run->startNumber = 0;
  // The last vertex used, counted inclusively: 12 vertices give the range 0 to 11.
  run->endNumber = n - 1;
  run->vertexNumber = n;
}

// Only widens the box it is given, so the caller must seed it. Calling it for several parts with
// the same box gathers the bounds of all of them, which is how a road header gets its volume.
void boundsOf(const std::vector<_sVector3d>& points, _sVector3d* lo, _sVector3d* hi) {
  for (const _sVector3d& p : points) {
    *lo = {std::fmin(lo->x, p.x), std::fmin(lo->y, p.y), std::fmin(lo->z, p.z)};
    *hi = {std::fmax(hi->x, p.x), std::fmax(hi->y, p.y), std::fmax(hi->z, p.z)};
  }
}

// An upright box given by its lowest and highest corner, in the space of the bone that shows it.
struct Box {
  int material;  // index into kMaterials
  _sVector3d lo, hi;
};
struct Model {
  const char* name;
  std::vector<Box> boxes;
  _sVector3d offset;  // of its bone from the object's place
};

// Slot 1 gets the short list and another number the full one; makeCoursePieces has already turned
// unknown slots away. A model's place in the list is also its shape header's index and its bone's
// index, so "sign" is 3 in slot 0 and 1 in slot 1. The upward arrow's offset of 2.5 puts its board
// at x from 2 to 3, against the block's side.
std::vector<Model> modelsOf(int lod) {
  const Box wall{0, {-2, 0, -2}, {2, 3, 2}};
  const Box sign{4, {-1.5f, 0, -0.05f}, {1.5f, 1.8f, 0.05f}};
  if (lod == 1) return {{"block", {wall}, {0, 0, 0}}, {"sign", {sign}, {0, 0, 4}}};
  return {{"block", {wall, {1, {-3, 0, -3}, {3, 0.05f, 3}}}, {0, 0, 0}},
          {"arrow_down", {{2, {-0.5f, 3, -0.1f}, {0.5f, 4, 0.1f}}}, {0, 0, 0}},
          {"arrow_up", {{3, {-0.5f, 0, -0.1f}, {0.5f, 1, 0.1f}}}, {2.5f, 0, 0}},
          {"sign", {sign}, {0, 0, 4}}};
}

// The fourth column holds the shift; the rest stays the unit matrix.
_sMatrix34 translation(const _sVector3d& t) {
  _sMatrix34 m = _sMatrix34::unit;
  m.m[0][3] = t.x;
  m.m[1][3] = t.y;
  m.m[2][3] = t.z;
  return m;
}

}  // namespace

_sDisplayList* boxList(_sGeometry* geometry, _sDisplayList* list, const _sVector3d& lo, const _sVector3d& hi,
                       const char* name) {
  geometry->setName(name);
  // White vertices: the course programs multiply the map by the vertex colour, so a box
  // without one drew black.
  auto* vertices = make<_sVertexArrayPCT>();
  vertices->setVertexNumber(8);
  auto* v = static_cast<_sVertexPCT*>(vertices->getBuffer());
  for (int i = 0; i < 8; ++i) {
    // The bits of the corner's number choose its sides: bit 0 for x, bit 1 for y, bit 2 for z.
    // Corner 5 is high x, low y, high z. Its UV follows x and y alone, so the map does not vary
    // along z.
    v[i].position = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    v[i].color = 0xFFFFFFFFu;
    v[i].uv0 = {i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f};
  }
  geometry->vertexArray = vertices;
  geometry->vertexDesc = _sVertexPCT::kDescription;
  geometry->vertexNumber = 8;
  geometry->strideSize = 24;
  geometry->vertexSize = 24 * 8;
  list->setName(name);
  setBoxTriangles(list, geometry);
  return list;
}

void setVolumes(_sVector4d* sphere, _sVector3d* center, _sVector3d* size, const _sVector3d& lo, const _sVector3d& hi) {
  *center = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  *size = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
  // Half the box's diagonal, so the sphere reaches all eight corners. The 4 x 3 x 4 block has a
  // diagonal of about 6.4 and so a radius of about 3.2.
  const float r = 0.5f * std::sqrt(size->x * size->x + size->y * size->y + size->z * size->z);
  *sphere = {center->x, center->y, center->z, r};
}

// Also the test for a valid slot: makeCoursePieces gives up on a null name.
const char* coursePieceName(int lod) {
  if (lod == 0) return "model";
  if (lod == 1) return "lowest";
  return nullptr;
}

int courseRoadSegmentCount(const coursewriter::Circuit& road) {
  // Rounds up, so a short last run still gets a segment: 95 rows make (95 + 9) / 10 = 10 segments,
  // the last of 5 rows. roadSegments and the skeletons depend on the same count.
  return (static_cast<int>(road.center.size()) + kCourseRoadRows - 1) / kCourseRoadRows;
}

_sSceneDatabase* makeCoursePieces(int lod) { return makeCoursePieces(lod, coursewriter::makeCircuit()); }

_sSceneDatabase* makeCoursePieces(int lod, const coursewriter::Circuit& circuit) {
  const char* name = coursePieceName(lod);
  // Tested before anything is created, so an unknown slot leaves no database behind.
  if (name == nullptr) return nullptr;
  _sSceneDatabase* db = makeDatabase(name);
  const std::vector<Model> models = modelsOf(lod);
  const std::vector<RoadSegment> road = roadSegments(circuit);

  // The materials the slot uses, each with its texture.
  std::vector<int> used;
  // Keeps each material once, in the order of first use. That position becomes the index of the
  // material's state, so slot 1, whose boxes use materials 0 and 4, has them as states 0 and 1.
  auto use = [&](int material) {
    bool seen = false;
    for (int u : used) seen = seen || u == material;
    if (!seen) used.push_back(material);
  };
  for (const Model& m : models) {
    for (const Box& b : m.boxes) use(b.material);
  }
  // Counts the parts that hold triangles. The filling loop below must skip the same parts, or its
  // running index would no longer match the number of geometries and display lists created.
  int32_t roadParts = 0;
  for (const RoadSegment& segment : road) {
    for (size_t material = 0; material < segment.size(); ++material) {
      if (segment[material].indices.empty()) continue;
      use(static_cast<int>(material));
      ++roadParts;
    }
  }
  db->createState(static_cast<int32_t>(used.size()));
  // Leads from a material index to its state, as the two are numbered differently. Materials the
  // slot does not use stay null.
  std::vector<_sState*> stateOf(sizeof kMaterials / sizeof kMaterials[0], nullptr);
  for (size_t i = 0; i < used.size(); ++i) {
    const Material& m = kMaterials[used[i]];
    const std::string file = std::string(m.name) + ".dds";
    // Every pixel gets the material's colour, so the texture looks the same wherever it is
    // sampled.
    const Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(m.width, m.height, 1),
                                           [&](uint32_t, uint32_t, uint32_t, uint32_t) { return m.colour; });
    _sTexture* texture = addTexture(db, m.name, addTextureImage(db, file.c_str(), &dds), m.width, m.height, false);
    _sState* state = db->getState(static_cast<int32_t>(i));
    state->setName(m.name);
    state->setFullName(m.name);
    state->shaderName.set(m.shader);
    state->cullMode = 2;  // none: the road's faces are wound either way
    state->texture.setArraySize(1);
    state->texture.set(0, texture);
    stateOf[used[i]] = state;
  }

  // The models: one geometry and display list per box.
  int32_t boxes = 0;
  for (const Model& m : models) boxes += static_cast<int32_t>(m.boxes.size());
  db->createGeometry(boxes + roadParts);
  db->createDisplayList(boxes + roadParts);
  db->createShapeHeader(static_cast<int32_t>(models.size() + road.size()));
  // Runs over geometries and display lists together, through the boxes first and the road parts
  // after them. It must go up once for each shape, since each shape has its own pair.
  int32_t next = 0;
  for (size_t h = 0; h < models.size(); ++h) {
    const Model& m = models[h];
    _sShapeHeader* header = db->getShapeHeader(static_cast<int32_t>(h));
    header->setName(m.name);
    header->setFullName(m.name);
    header->createShape(static_cast<int32_t>(m.boxes.size()));
    // Starts from the first box, so a model needs at least one. In slot 0 the block's bounds grow
    // from the wall's 4 x 3 x 4 to 6 x 3 x 6 through the ground patch.
    _sVector3d lo = m.boxes[0].lo, hi = m.boxes[0].hi;
    for (size_t s = 0; s < m.boxes.size(); ++s) {
      const Box& b = m.boxes[s];
      const std::string shapeName = std::string(m.name) + "_" + kMaterials[b.material].name;
      _sShape* shape = header->shape[static_cast<int32_t>(s)];
      shape->setName(shapeName.c_str());
      shape->state = stateOf[b.material];
      shape->displayList = boxList(db->getGeometry(next), db->getDisplayList(next), b.lo, b.hi, shapeName.c_str());
      ++next;
      setVolumes(&shape->BSphere, &shape->BBoxCenter, &shape->BBoxSize, b.lo, b.hi);
      lo = {std::fmin(lo.x, b.lo.x), std::fmin(lo.y, b.lo.y), std::fmin(lo.z, b.lo.z)};
      hi = {std::fmax(hi.x, b.hi.x), std::fmax(hi.y, b.hi.y), std::fmax(hi.z, b.hi.z)};
    }
    setVolumes(&header->BSphere, &header->BBoxCenter, &header->BBoxSize, lo, hi);
  }
  // The road's headers, after the models'.
  for (size_t r = 0; r < road.size(); ++r) {
    const std::string name = "road_" + std::to_string(r);
    _sShapeHeader* header = db->getShapeHeader(static_cast<int32_t>(models.size() + r));
    header->setName(name.c_str());
    header->setFullName(name.c_str());
    int32_t parts = 0;
    for (const RoadPart& part : road[r]) parts += part.indices.empty() ? 0 : 1;
    header->createShape(parts);
    // Starts inside out, so the first point sets both corners.
    _sVector3d lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    int32_t s = 0;
    for (size_t material = 0; material < road[r].size(); ++material) {
      const RoadPart& part = road[r][material];
      if (part.indices.empty()) continue;
      const std::string shapeName = name + "_" + kMaterials[material].name;
      // Counts only the parts with triangles, while the loop's own index counts every material;
      // the shapes therefore lie without gaps.
      _sShape* shape = header->shape[s++];
      shape->setName(shapeName.c_str());
      shape->state = stateOf[material];
      shape->displayList = db->getDisplayList(next);
      roadPartList(db->getGeometry(next), db->getDisplayList(next), part, shapeName.c_str());
      ++next;
      _sVector3d plo{1e30f, 1e30f, 1e30f}, phi{-1e30f, -1e30f, -1e30f};
      boundsOf(part.positions, &plo, &phi);
      setVolumes(&shape->BSphere, &shape->BBoxCenter, &shape->BBoxSize, plo, phi);
      boundsOf(part.positions, &lo, &hi);
    }
    setVolumes(&header->BSphere, &header->BBoxCenter, &header->BBoxSize, lo, hi);
  }

  // The objects on the ring, skeleton n the same object in both slots, then the road's.
  db->createSkeleton(kCourseObjectCount + static_cast<int32_t>(road.size()));
  for (int k = 0; k < kCourseObjectCount; ++k) {
    const float turn = 6.2831853f * static_cast<float>(k) / kCourseObjectCount;
    // Six objects stand 60 degrees apart: object 0 at (80, 0, 0), object 1 at about (40, 0, 69.3).
    const _sVector3d place{kCourseRingRadius * std::cos(turn), 0.0f, kCourseRingRadius * std::sin(turn)};
    _sSkeleton* skeleton = db->getSkeleton(k);
    const std::string objectName = "object_" + std::to_string(k);
    skeleton->setName(objectName.c_str());
    skeleton->setFullName(objectName.c_str());
    skeleton->createBone(static_cast<int32_t>(models.size()));
    for (size_t b = 0; b < models.size(); ++b) {
      _sBone* bone = skeleton->getBone(static_cast<int32_t>(b));
      bone->setName(models[b].name);
      bone->parentIndex = -1;
      bone->blendIndex = -1;
      bone->shapeHeaderIndex = static_cast<int32_t>(b);
      // All the ring's objects show the same shape headers and differ only in their bones'
      // matrices.
      bone->shapeHeader = db->getShapeHeader(static_cast<int32_t>(b));
      const _sVector3d& o = models[b].offset;
      // The default matrix is the inverse of the placement: the object set places by inverting.
      bone->mtxDefault = translation({-(place.x + o.x), -(place.y + o.y), -(place.z + o.z)});
      bone->mtxLocal = bone->mtxDefault;
      // Every bone of the object gets the parameter, as it is held by the bone and not by the
      // skeleton.
      if (k == kRaceOnlyObject) {
        bone->userParameter.setArraySize(1);
        bone->userParameter[0].setName("drawGroup");
        bone->userParameter[0].setValue(_sVariant(int32_t{kRaceOnlyDrawGroup}));
      }
    }
  }
  for (size_t r = 0; r < road.size(); ++r) {
    const std::string name = "road_" + std::to_string(r);
    _sSkeleton* skeleton = db->getSkeleton(kCourseObjectCount + static_cast<int32_t>(r));
    skeleton->setName(name.c_str());
    skeleton->setFullName(name.c_str());
    skeleton->createBone(1);
    _sBone* bone = skeleton->getBone(0);
    bone->setName(name.c_str());
    bone->parentIndex = -1;
    bone->blendIndex = -1;
    // The road's headers follow the models', so road 0 is header 4 in slot 0 and header 2 in slot
    // 1.
    const auto index = static_cast<int32_t>(models.size() + r);
    bone->shapeHeaderIndex = index;
    bone->shapeHeader = db->getShapeHeader(index);
    // The unit matrix is its own inverse, so the rule for the ring's bones holds here too.
    bone->mtxDefault = _sMatrix34::unit;
    bone->mtxLocal = bone->mtxDefault;
  }
  return db;
}

bool writeCoursePieces(int lod, const std::string& path) {
  _sSceneDatabase* db = makeCoursePieces(lod);
  return db != nullptr && writeDatabase(db, path);
}

bool writeCoursePieces(int lod, const std::string& path, const std::string& course) {
  const std::optional<coursewriter::Circuit> road = coursewriter::courseRoad(course);
  // A course without a road ends here, before a database is built or the path is touched.
  if (!road) return false;
  _sSceneDatabase* db = makeCoursePieces(lod, *road);
  return db != nullptr && writeDatabase(db, path);
}

std::vector<coursewriter::SceneryTriangle> courseRoadScenery(const coursewriter::Circuit& circuit) {
  std::vector<coursewriter::SceneryTriangle> triangles;
  for (const RoadSegment& segment : roadSegments(circuit)) {
    for (const RoadPart& part : segment) {
      // Each three indices make one triangle, since points enter a part only through quad and
      // triangle. Adding 2 on the left keeps an empty part out; subtracting it from an unsigned
      // size of 0 would wrap round.
      for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        coursewriter::SceneryTriangle t;
        for (int k = 0; k < 3; ++k) {
          const _sVector3d& p = part.positions[part.indices[i + size_t(k)]];
          t.p[k][0] = p.x;
          t.p[k][1] = p.y;
          t.p[k][2] = p.z;
        }
        triangles.push_back(t);
      }
    }
  }
  return triangles;
}

std::vector<coursewriter::SceneryTriangle> courseRoadScenery() { return courseRoadScenery(coursewriter::makeCircuit()); }

bool writeCourseLuminance(bool night, const std::string& path, const std::string& course) {
  const std::optional<coursewriter::Circuit> road =
      course.empty() ? std::optional<coursewriter::Circuit>(coursewriter::makeCircuit()) : coursewriter::courseRoad(course);
  if (!road) return false;
  // The light is worked out for the collision mesh's own vertices, under the triangles of the
  // drawn road. The whole result is ready before the output is opened.
  const coursewriter::Bytes file =
      coursewriter::luminanceFile(coursewriter::bakeLuminance(road->mesh.vertices, courseRoadScenery(*road), night));
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // The close comes first in the test so that it happens even after a short write. Its result
  // counts as well, because buffered bytes may fail to reach the disk only then.
  return std::fclose(out) == 0 && written;
}

}  // namespace mkscenedb
