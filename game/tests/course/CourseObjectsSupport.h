// Hand-built scene databases for the course object tests: models whose shapes are given as
// vertex positions (one geometry, display list and primitive run per shape), states with a
// name, shader name and fill type, and skeletons whose bones place the models.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/tests/SceneDatabaseSupport.h"

namespace courseobjects_test {

using _sSerial::_sBone;
using _sSerial::_sDisplayList;
using _sSerial::_sGeometry;
using _sSerial::_sMatrix34;
using _sSerial::_sPrimitiveList;
using _sSerial::_sSceneDatabase;
using _sSerial::_sShape;
using _sSerial::_sShapeHeader;
using _sSerial::_sSkeleton;
using _sSerial::_sState;
using _sSerial::_sVector3d;

// The eight corners of the box from lo to hi.
inline std::vector<_sVector3d> boxCorners(const _sVector3d& lo, const _sVector3d& hi) {
  std::vector<_sVector3d> v;
  for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
  return v;
}

// Grows one of the database's kinds by one element and gives it.
template <class T>
T* appendTo(kormelin::ObjectVector<T, true>& v) {
  const int32_t n = v._size;
  kormelin::ObjectVector<T, true> old;
  old = v;
  v.setArraySize(n + 1);
  for (int32_t i = 0; i < n; ++i) v.set(i, old[i]);
  T* made = schema_test::make<T>();
  v.set(n, made);
  made->unlink();
  return made;
}

inline _sState* addState(_sSceneDatabase* db, const char* name, const char* shader, unsigned char fillType = 0) {
  _sState* s = appendTo(db->state);
  s->setName(name);
  s->setFullName(name);
  s->shaderName.set(shader);
  s->fillType = fillType;
  return s;
}

// A display list over a geometry of the positions (stride given, at least 12 bytes: the
// position first, the rest zero), one run over vertices first to last.
inline _sDisplayList* addPositions(_sSceneDatabase* db, const std::vector<_sVector3d>& positions,
                                   unsigned long stride = 12, unsigned long first = 0, long last = -1) {
  _sGeometry* g = appendTo(db->geometry);
  auto* array = schema_test::make<_sSerial::_sVertexArrayP>();
  // A P array has a 12-byte element; wider strides are laid out in a P array of more elements.
  const unsigned long words = stride / 4;
  const unsigned long elements = (positions.size() * words + 2) / 3;
  array->setVertexNumber(elements);
  auto* f = static_cast<float*>(array->getBuffer());
  for (unsigned long i = 0; i < elements * 3; ++i) f[i] = 0.0f;
  for (size_t i = 0; i < positions.size(); ++i) {
    f[i * words + 0] = positions[i].x;
    f[i * words + 1] = positions[i].y;
    f[i * words + 2] = positions[i].z;
  }
  g->vertexArray = array;
  g->vertexDesc = _sGeometry::kDESC_POSITION;
  g->vertexNumber = positions.size();
  g->strideSize = stride;
  g->vertexSize = positions.size() * stride;
  _sDisplayList* list = appendTo(db->displayList);
  list->geometry = g;
  list->createPrimitiveList(1);
  _sPrimitiveList* run = list->primitiveList[0];
  run->primitiveType = _sPrimitiveList::kPRIMITIVETYPE_POINTS;
  run->startNumber = first;
  run->endNumber = last < 0 ? positions.size() - 1 : static_cast<unsigned long>(last);
  run->primitiveNumber = run->endNumber - run->startNumber + 1;
  run->vertexNumber = run->primitiveNumber;
  return list;
}

// A model of one shape per entry: its state and its positions.
struct ShapeSpec {
  _sState* state;
  std::vector<_sVector3d> positions;
};
inline _sShapeHeader* addModel(_sSceneDatabase* db, const char* name, const std::vector<ShapeSpec>& shapes) {
  _sShapeHeader* h = appendTo(db->shapeHeader);
  h->setName(name);
  h->setFullName(name);
  h->createShape(shapes.size());
  for (size_t i = 0; i < shapes.size(); ++i) {
    _sShape* s = h->shape[static_cast<int32_t>(i)];
    s->state = shapes[i].state;
    s->displayList = shapes[i].positions.empty() ? nullptr : addPositions(db, shapes[i].positions);
  }
  h->initialize();
  return h;
}

// A skeleton of one bone per model, placed by the matrices.
struct BoneSpec {
  const char* name;
  _sShapeHeader* header;  // may be null
  _sMatrix34 matrix;
};
inline _sSkeleton* addSkeleton(_sSceneDatabase* db, const char* name, const std::vector<BoneSpec>& bones) {
  _sSkeleton* k = appendTo(db->skeleton);
  k->setName(name);
  k->setFullName(name);
  k->createBone(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    _sBone* b = k->getBone(static_cast<int32_t>(i));
    b->setName(bones[i].name);
    b->shapeHeader = bones[i].header;
    b->mtxLocal = bones[i].matrix;
    b->mtxDefault = bones[i].matrix;
    b->parentIndex = -1;
    b->blendIndex = -1;
  }
  return k;
}

inline _sMatrix34 translation(float x, float y, float z) {
  _sMatrix34 m = _sMatrix34::unit;
  m.m[0][3] = x;
  m.m[1][3] = y;
  m.m[2][3] = z;
  return m;
}

}  // namespace courseobjects_test
