// The unit cube database.
#include "tools/mkscenedb/CubeDatabase.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkscenedb {

using namespace _sSerial;

// The rows pair opposite faces: z low and z high, then y low and y high, then x low and x high.
// The array is static, so callers read it in place and must not free it.
const unsigned short* boxTriangleIndices() {
  // Two triangles per face; the visibility build draws without culling, so the winding does
  // not matter.
  static const unsigned short kIndices[kBoxTriangleIndexCount] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5,
                                                                  0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6,
                                                                  0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  return kIndices;
}

void setBoxTriangles(_sDisplayList* list, _sGeometry* geometry) {
  list->geometry = geometry;
  list->index.setArraySize(kBoxTriangleIndexCount);
  // Each list gets its own copy of the 36 indices. They address corners 0 to 7, so the geometry
  // must hold its vertices in the corner order of the bits.
  for (int i = 0; i < kBoxTriangleIndexCount; ++i) list->index._pData[i] = boxTriangleIndices()[i];
  list->polygonNumber = 12;
  list->createPrimitiveList(1);
  _sPrimitiveList* run = list->primitiveList[0];
  run->primitiveType = _sPrimitiveList::kPRIMITIVETYPE_TRIANGLES;
  run->primitiveNumber = 12;
  run->indexStart = 0;
  run->indexNumber = kBoxTriangleIndexCount;
  run->startNumber = 0;
  run->endNumber = 7;
  run->vertexNumber = 8;
}

_sSceneDatabase* makeCube() {
  _sSceneDatabase* db = makeDatabase("cube");
  db->createGeometry(1);
  _sGeometry* geometry = db->getGeometry(0);
  geometry->setName("cube");
  auto* vertices = make<_sVertexArrayP>();
  vertices->setVertexNumber(8);
  auto* v = static_cast<_sVertexP*>(vertices->getBuffer());
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks the sign of one axis: i = 5 is binary 101, so x and z are high and y is
    // low, giving (0.5, -0.5, 0.5). The triangle indices rely on this numbering.
    v[i].position = {i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
  }
  geometry->vertexArray = vertices;
  geometry->vertexDesc = _sGeometry::kDESC_POSITION;
  geometry->vertexNumber = 8;
  // One position is three floats, 12 bytes, and eight of them make 96; both change if the vertex
  // type or count does.
  geometry->strideSize = 12;
  geometry->vertexSize = 96;

  db->createDisplayList(1);
  _sDisplayList* list = db->getDisplayList(0);
  list->setName("cube");
  setBoxTriangles(list, geometry);

  db->createState(1);
  _sState* state = db->getState(0);
  state->setName("cube");
  state->shaderName.set("courseError");
  state->cullMode = 2;

  db->createShapeHeader(1);
  _sShapeHeader* header = db->getShapeHeader(0);
  header->setName("cube");
  header->createShape(1);
  _sShape* shape = header->shape[0];
  shape->setName("cube");
  shape->state = state;
  shape->displayList = list;
  // The radius is half the cube's diagonal, sqrt(3) / 2, so the sphere passes through all eight
  // corners.
  shape->BSphere = {0, 0, 0, 0.8660254f};
  shape->BBoxSize = {1, 1, 1};
  header->BSphere = {0, 0, 0, 0.8660254f};
  header->BBoxSize = {1, 1, 1};
  return db;
}

bool writeCube(const std::string& path) { return writeDatabase(makeCube(), path); }

}  // namespace mkscenedb
