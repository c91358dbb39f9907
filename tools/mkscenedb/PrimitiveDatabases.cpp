// The primitive test models: a turned pot and a torus as lit triangle lists.
#include "tools/mkscenedb/PrimitiveDatabases.h"

#include <cmath>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

using namespace _sSerial;

namespace mkscenedb {

namespace {

constexpr float kPi = 3.14159265358979f;

// Indices are 16 bits wide, so a mesh may hold at most 65536 vertices; the torus has 25 x 13 = 325
// and the pot 25 x 11 = 275.
struct Mesh {
  std::vector<_sVertexPNT> vertices;
  std::vector<unsigned short> indices;
};

// A grid of (columns + 1) x (rows + 1) vertices from point(u, v), u and v in [0, 1]; two
// triangles a cell.
template <class Point>
Mesh grid(int columns, int rows, Point&& point) {
  Mesh m;
  // Both loops include their end value, so the column at u 1 repeats the place of the one at u 0.
  // The seam needs both, or the last cell would run its texture from u 23/24 back to 0.
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) {
      _sVertexPNT v{};
      point(static_cast<float>(i) / static_cast<float>(columns), static_cast<float>(j) / static_cast<float>(rows), v);
      m.vertices.push_back(v);
    }
  }
  const int stride = columns + 1;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      // With 24 columns the first cell has a 0, b 1, c 25 and d 26, giving triangles 0 25 1 and 1
      // 25 26. For both models (c - a) x (b - a) points outward like the normals; a point function
      // that runs u or v the other way would turn the faces against them.
      const int a = j * stride + i, b = a + 1, c = a + stride, d = c + 1;
      for (int k : {a, c, b, b, c, d}) m.indices.push_back(static_cast<unsigned short>(k));
    }
  }
  return m;
}

Mesh torus() {
  constexpr float R = 0.6f, r = 0.25f;
  return grid(24, 12, [&](float u, float v, _sVertexPNT& out) {
    const float a = 2.0f * kPi * u, b = 2.0f * kPi * v;
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    // At u 0 the tube starts at (0.85, 0, 0) with normal (1, 0, 0) and at v 0.25 reaches (0.6,
    // 0.25, 0) with normal (0, 1, 0). The normal needs no scaling, being of unit length already.
    out.position = {(R + r * cb) * ca, r * sb, (R + r * cb) * sa};
    out.normal = {cb * ca, sb, cb * sa};
    out.uv0 = {u, v};
  });
}

Mesh pot() {
  // The profile from the foot to the knob: (radius, height).
  static const float profile[][2] = {{0.0f, -0.45f}, {0.42f, -0.45f}, {0.55f, -0.3f}, {0.6f, -0.05f},
                                     {0.55f, 0.2f},  {0.42f, 0.3f},   {0.3f, 0.33f},  {0.12f, 0.38f},
                                     {0.08f, 0.45f}, {0.1f, 0.5f},    {0.0f, 0.55f}};
  constexpr int kPoints = static_cast<int>(sizeof profile / sizeof profile[0]);
  return grid(24, kPoints - 1, [&](float u, float v, _sVertexPNT& out) {
    // Rounding recovers the row number from v: j / 10 * 10 may land just below j as a float, and
    // truncation would then pick the row before.
    const int k = static_cast<int>(std::lround(v * static_cast<float>(kPoints - 1)));
    // The tangent spans both neighbours, or one at the ends. Row 3 gets (0, 0.5) and so a level
    // normal; row 0 gets (0.42, 0) and faces straight down. The neighbours must differ, or the
    // length divided by below is 0.
    const int k0 = k > 0 ? k - 1 : k, k1 = k < kPoints - 1 ? k + 1 : k;
    const float a = 2.0f * kPi * u, ca = std::cos(a), sa = std::sin(a);
    const float radius = profile[k][0], y = profile[k][1];
    // The outward normal of the profile's tangent (dr, dy): (dy, -dr) turned about y.
    float nr = profile[k1][1] - profile[k0][1], ny = -(profile[k1][0] - profile[k0][0]);
    const float n = std::sqrt(nr * nr + ny * ny);
    nr /= n;
    ny /= n;
    out.position = {radius * ca, y, radius * sa};
    out.normal = {nr * ca, ny, nr * sa};
    out.uv0 = {u, v};
  });
}

_sSceneDatabase* build(const char* name, const Mesh& mesh) {
  _sSceneDatabase* db = makeDatabase(name);
  const Bytes dds = quadLitDds();
  const std::string image = std::string(name) + ".dds";
  _sTexture* texture = addTexture(db, name, addTextureImage(db, image.c_str(), &dds), 4, 4, false);

  const uint32_t count = static_cast<uint32_t>(mesh.vertices.size());
  db->createGeometry(1);
  _sGeometry* geometry = db->getGeometry(0);
  geometry->setName(name);
  auto* vertices = make<_sVertexArrayPNT>();
  vertices->setVertexNumber(count);
  auto* v = static_cast<_sVertexPNT*>(vertices->getBuffer());
  for (uint32_t i = 0; i < count; ++i) v[i] = mesh.vertices[i];
  geometry->vertexArray = vertices;
  geometry->vertexDesc = 0x23;
  geometry->vertexNumber = count;
  // Three position, three normal and two UV floats make the 32 bytes, which must change together
  // with the vertex type.
  geometry->strideSize = 32;
  geometry->vertexSize = 32 * count;

  const uint32_t indices = static_cast<uint32_t>(mesh.indices.size());
  db->createDisplayList(1);
  _sDisplayList* list = db->getDisplayList(0);
  list->setName(name);
  list->geometry = geometry;
  list->index.setArraySize(indices);
  for (uint32_t i = 0; i < indices; ++i) list->index._pData[i] = mesh.indices[i];
  list->createPrimitiveList(1);
  _sPrimitiveList* triangles = list->primitiveList[0];
  triangles->primitiveType = _sPrimitiveList::kPRIMITIVETYPE_TRIANGLES;
  triangles->primitiveNumber = indices / 3;
  triangles->indexStart = 0;
  triangles->indexNumber = indices;
  triangles->startNumber = 0;
  // The last vertex used, inclusive: 324 for the torus. An empty mesh would wrap this to the
  // largest 32-bit value.
  triangles->endNumber = count - 1;
  triangles->vertexNumber = count;

  db->createState(1);
  _sState* state = db->getState(0);
  state->setName(name);
  state->cullMode = 2;
  state->shaderDesc = 0x10102;
  state->ambient.ulColor = kQuadLitAmbient;
  state->diffuse.ulColor = kQuadLitDiffuse;
  state->specular.ulColor = 0xFF000000u;
  state->texture.setArraySize(1);
  state->texture.set(0, texture);

  db->createShapeHeader(1);
  _sShapeHeader* header = db->getShapeHeader(0);
  header->setName(name);
  header->createShape(1);
  _sShape* shape = header->shape[0];
  shape->setName(name);
  shape->state = state;
  shape->displayList = list;
  return db;
}

}  // namespace

// Names match exactly, case included; any other gives null.
_sSceneDatabase* makePrimitive(const std::string& name) {
  if (name == "teapot") return build("teapot", pot());
  if (name == "torus") return build("torus", torus());
  return nullptr;
}

// An unknown name returns false before the path is touched.
bool writePrimitive(const std::string& name, const std::string& path) {
  _sSceneDatabase* db = makePrimitive(name);
  return db != nullptr && writeDatabase(db, path);
}

}  // namespace mkscenedb
