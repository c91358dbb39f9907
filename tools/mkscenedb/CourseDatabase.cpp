// The data tree's course scenery pieces.
#include "tools/mkscenedb/CourseDatabase.h"

#include <cmath>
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

struct Material {
  const char* name;
  const char* shader;
  uint32_t width, height;  // its texture's size
  uint32_t colour;         // 0xAARRGGBB
};

const Material kMaterials[] = {
    {"course_wall", "bgV", 16, 16, 0xFF8C8C80u},      {"course_shadow", "roadShadow", 4, 4, 0x80000000u},
    {"downhill_arrow", "bgV", 8, 8, 0xFF2050E0u},     {"hillclimb_arrow", "bgV", 8, 4, 0xFFE05020u},
    {"makersign_board", "bgV", 32, 16, 0xFFF0F0F0u},
};

struct Box {
  int material;  // index into kMaterials
  _sVector3d lo, hi;
};
struct Model {
  const char* name;
  std::vector<Box> boxes;
  _sVector3d offset;  // of its bone from the object's place
};

std::vector<Model> modelsOf(int lod) {
  const Box wall{0, {-2, 0, -2}, {2, 3, 2}};
  const Box sign{4, {-1.5f, 0, -0.05f}, {1.5f, 1.8f, 0.05f}};
  if (lod == 1) return {{"block", {wall}, {0, 0, 0}}, {"sign", {sign}, {0, 0, 4}}};
  return {{"block", {wall, {1, {-3, 0, -3}, {3, 0.05f, 3}}}, {0, 0, 0}},
          {"arrow_down", {{2, {-0.5f, 3, -0.1f}, {0.5f, 4, 0.1f}}}, {0, 0, 0}},
          {"arrow_up", {{3, {-0.5f, 0, -0.1f}, {0.5f, 1, 0.1f}}}, {2.5f, 0, 0}},
          {"sign", {sign}, {0, 0, 4}}};
}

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
  auto* vertices = make<_sVertexArrayPT>();
  vertices->setVertexNumber(8);
  auto* v = static_cast<_sVertexPT*>(vertices->getBuffer());
  for (int i = 0; i < 8; ++i) {
    v[i].position = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    v[i].uv0 = {i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f};
  }
  geometry->vertexArray = vertices;
  geometry->vertexDesc = 0x21;
  geometry->vertexNumber = 8;
  geometry->strideSize = 20;
  geometry->vertexSize = 160;
  list->setName(name);
  setBoxTriangles(list, geometry);
  return list;
}

void setVolumes(_sVector4d* sphere, _sVector3d* center, _sVector3d* size, const _sVector3d& lo, const _sVector3d& hi) {
  *center = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  *size = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
  const float r = 0.5f * std::sqrt(size->x * size->x + size->y * size->y + size->z * size->z);
  *sphere = {center->x, center->y, center->z, r};
}

const char* coursePieceName(int lod) {
  if (lod == 0) return "model";
  if (lod == 1) return "lowest";
  return nullptr;
}

_sSceneDatabase* makeCoursePieces(int lod) {
  const char* name = coursePieceName(lod);
  if (name == nullptr) return nullptr;
  _sSceneDatabase* db = makeDatabase(name);
  const std::vector<Model> models = modelsOf(lod);

  // The materials the slot uses, each with its texture.
  std::vector<int> used;
  for (const Model& m : models) {
    for (const Box& b : m.boxes) {
      bool seen = false;
      for (int u : used) seen = seen || u == b.material;
      if (!seen) used.push_back(b.material);
    }
  }
  db->createState(static_cast<int32_t>(used.size()));
  std::vector<_sState*> stateOf(sizeof kMaterials / sizeof kMaterials[0], nullptr);
  for (size_t i = 0; i < used.size(); ++i) {
    const Material& m = kMaterials[used[i]];
    const std::string file = std::string(m.name) + ".dds";
    const Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(m.width, m.height, 1),
                                           [&](uint32_t, uint32_t, uint32_t, uint32_t) { return m.colour; });
    _sTexture* texture = addTexture(db, m.name, addTextureImage(db, file.c_str(), &dds), m.width, m.height, false);
    _sState* state = db->getState(static_cast<int32_t>(i));
    state->setName(m.name);
    state->setFullName(m.name);
    state->shaderName.set(m.shader);
    state->cullMode = 2;
    state->texture.setArraySize(1);
    state->texture.set(0, texture);
    stateOf[used[i]] = state;
  }

  // The models: one geometry and display list per box.
  int32_t boxes = 0;
  for (const Model& m : models) boxes += static_cast<int32_t>(m.boxes.size());
  db->createGeometry(boxes);
  db->createDisplayList(boxes);
  db->createShapeHeader(static_cast<int32_t>(models.size()));
  int32_t next = 0;
  for (size_t h = 0; h < models.size(); ++h) {
    const Model& m = models[h];
    _sShapeHeader* header = db->getShapeHeader(static_cast<int32_t>(h));
    header->setName(m.name);
    header->setFullName(m.name);
    header->createShape(static_cast<int32_t>(m.boxes.size()));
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

  // The objects on the ring, skeleton n the same object in both slots.
  db->createSkeleton(kCourseObjectCount);
  for (int k = 0; k < kCourseObjectCount; ++k) {
    const float turn = 6.2831853f * static_cast<float>(k) / kCourseObjectCount;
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
      bone->shapeHeader = db->getShapeHeader(static_cast<int32_t>(b));
      const _sVector3d& o = models[b].offset;
      // The default matrix is the inverse of the placement: the object set places by inverting.
      bone->mtxDefault = translation({-(place.x + o.x), -(place.y + o.y), -(place.z + o.z)});
      bone->mtxLocal = bone->mtxDefault;
      if (k == kRaceOnlyObject) {
        bone->userParameter.setArraySize(1);
        bone->userParameter[0].setName("drawGroup");
        bone->userParameter[0].setValue(_sVariant(int32_t{kRaceOnlyDrawGroup}));
      }
    }
  }
  return db;
}

bool writeCoursePieces(int lod, const std::string& path) {
  _sSceneDatabase* db = makeCoursePieces(lod);
  return db != nullptr && writeDatabase(db, path);
}

}  // namespace mkscenedb
