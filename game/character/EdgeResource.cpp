// The edge resource's objects: building them from a decoded edge file, the lookups, and the
// release in the order the objects depend on each other.
#include "game/character/EdgeResource.h"

#include <cstring>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/zirn_state.h"
#include "game/character/EdgeResource_local.h"
#include "game/character/VertexArrayEdge.h"
#include "game/renderer/ShaderDriverManager.h"

using _sSerial::_sDisplayList;
using _sSerial::_sGeometry;
using _sSerial::_sState;

cEdgeResource::~cEdgeResource() { destroy(); }

// Releases users before what they use: states, display lists, geometries, then vertex arrays. The
// lists are emptied as it goes and pManager is reset, so it can run on an empty resource or twice
// in a row; deserialize and the destructor both rely on that.
void cEdgeResource::destroy() {
  aRecord.clear();
  for (_sState* state : apState) {
    // Detaching needs the state alive, so it comes before the unlink. pManager is a plain pointer,
    // so an attached manager must still exist when this runs.
    if (pManager != nullptr) pManager->detachShaderDriver(state);
    state->unlink();
  }
  apState.clear();
  pManager = nullptr;
  for (_sDisplayList* list : apDisplayList) {
    list->terminate();
    list->unlink();
  }
  apDisplayList.clear();
  for (_sGeometry* geometry : apGeometry) {
    geometry->terminate();
    geometry->unlink();
  }
  apGeometry.clear();
  for (_sSerial::_sVertexArray* array : apVertexArray) array->unlink();
  apVertexArray.clear();
  for (sVertexIndexTable* table : apTable) delete table;
  apTable.clear();
}

// Searches in file order for an exact, case-sensitive match and returns the first; a null or
// unknown name gives null. The table stays owned by the resource and is gone after destroy or the
// next deserialize.
const cEdgeResource::sVertexIndexTable* cEdgeResource::getVertexIndexTableByName(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const sVertexIndexTable* table : apTable) {
    if (table->name == name) return table;
  }
  return nullptr;
}

_sDisplayList* cEdgeResource::getDisplayListByName(const char* name) const {
  if (name == nullptr) return nullptr;
  for (_sDisplayList* list : apDisplayList) {
    if (std::strcmp(list->getName(), name) == 0) return list;
  }
  return nullptr;
}

// Loads an edge file and builds one geometry per vertex array, one display list per record and a
// single state. The old contents go first, so a failed load returns false and leaves the resource
// empty, not with its former data.
bool cEdgeResource::deserialize(const char* path, _sVertexDeclaration* declaration, cShaderDriverManager* manager) {
  destroy();
  edge_file::sContents file;
  if (!edge_file::load(path, &file)) return false;

  // Records, arrays and tables are kept after the build because serialize writes the file from
  // them; the objects made below can be rebuilt from these three.
  aRecord = std::move(file.records);
  apVertexArray = std::move(file.arrays);
  apTable = std::move(file.tables);

  for (_sSerial::_sVertexArray* array : apVertexArray) {
    auto* geometry = static_cast<_sGeometry*>(_sGeometry::getClassObject()->_create());
    const uint32_t n = static_cast<uint32_t>(array->getVertexNumber());
    // Counts the geometry's hold on the array separately from the resource's own, which destroy
    // gives up with its unlink.
    array->link();
    geometry->vertexArray = array;
    geometry->vertexNumber = n;
    geometry->vertexSize = n * _sSerial::cVertexEdge::kSize;
    geometry->strideSize = _sSerial::cVertexEdge::kSize;
    geometry->vertexDesc = _sGeometry::kDESC_POSITION;
    geometry->initialize();
    geometry->vertexDeclaration = declaration;
    apGeometry.push_back(geometry);
  }

  for (const sEdgeDisplayList& record : aRecord) {
    auto* list = static_cast<_sDisplayList*>(_sDisplayList::getClassObject()->_create());
    // geometryIndex counts the vertex arrays in file order. It works as an index here because the
    // loop above adds exactly one geometry per array, so all geometries must exist before the
    // first list.
    list->geometry = apGeometry[record.geometryIndex];
    list->setName(record.name.c_str());
    // Two triangles (v0, v1, v2) and (v2, v0, v3) per quad, in 16-bit arithmetic; what a count
    // that is not a multiple of four leaves over points at the first vertex, so it draws nothing.
    const uint32_t m = record.vertexNumber * 6 / 4;
    list->index.setArraySize(static_cast<int32_t>(m));
    const uint16_t f = record.firstVertex;
    // Every index gets a valid vertex first; the quad loop then overwrites the whole groups of
    // six. With 6 vertices m is 9: one quad fills six indices and the last three stay at f.
    for (uint32_t i = 0; i < m; ++i) list->index[static_cast<int32_t>(i)] = f;
    static constexpr uint16_t kQuad[6] = {0, 1, 2, 2, 0, 3};
    for (uint32_t q = 0; q < m / 6; ++q) {
      for (uint32_t k = 0; k < 6; ++k) {
        // With f = 100 the first quad gives 100, 101, 102, 102, 100, 103 and the second starts at
        // 104.
        list->index[static_cast<int32_t>(6 * q + k)] = static_cast<uint16_t>(f + 4 * q + kQuad[k]);
      }
    }
    // The primitive list before the upload, so that the display list fills in its vertex range.
    list->createPrimitiveList(1);
    _sSerial::_sPrimitiveList* primitives = list->primitiveList[0];
    primitives->primitiveType = _sSerial::_sPrimitiveList::kPRIMITIVETYPE_TRIANGLES;
    primitives->primitiveNumber = m / 3;
    primitives->indexStart = 0;
    primitives->indexNumber = m;
    // The range of vertices the indices refer to, counted from f in the shared geometry, since
    // several records may use different parts of one array.
    primitives->startNumber = f;
    primitives->vertexNumber = record.vertexNumber;
    list->initialize();
    apDisplayList.push_back(list);
  }

  // One state serves the whole resource. It is transparent, blends by source alpha and culls
  // nothing, so the quads show from both sides whatever their winding.
  auto* state = static_cast<_sState*>(_sState::getClassObject()->_create());
  state->setName(kStateShaderName);
  state->fillType = _sScene::kFILL_TRANSPARENT;
  state->cullMode = _sScene::kCULLMODE_NONE;
  state->blendMode = _sScene::kBLENDMODE_ADD;
  state->blendSrc = _sScene::kBLENDFACTOR_SRCALPHA;
  state->blendDst = _sScene::kBLENDFACTOR_INVSRCALPHA;
  state->depthBias = 1;
  state->depthBiasRate = 100.0f;
  state->depthBiasSlope = 5.0f;
  state->shaderName.set(kStateShaderName);
  apState.push_back(state);

  // Without a manager the state gets no shader driver and pManager stays null, which makes destroy
  // skip the detach.
  if (manager != nullptr) {
    for (_sState* s : apState) manager->attachShaderDriver(s, nullptr, nullptr);
    pManager = manager;
  }
  return true;
}

int32_t cEdgeResource::serialize(const char* path) const {
  return edge_file::save(path, aRecord, apVertexArray, apTable);
}
