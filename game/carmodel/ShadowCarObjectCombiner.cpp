/*
 * Merges the positions of the shapes that cast a shadow into one vertex array and one strip, then
 * wraps them in a scene that a single model object loads. combine copies the shape data out of the
 * inherited source list, joins it, and builds the geometry, display list, material and scene in
 * that order, because each later object points at earlier ones. The results stay in members until
 * destroy, which takes the model object down first. Run destroy before combining again, then fill
 * the source list anew, since destroy empties it too.
 */
#include "game/carmodel/ShadowCarObjectCombiner.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShadowingObject.h"

namespace {

// Objects come from their class object's factory, so this file lets go of them with unlink, not
// delete.
template <class T>
T* makeObject() {
  return static_cast<T*>(T::getClassObject()->_create());
}

// Null when there is no renderer; both callers then skip the driver step and carry on.
cShaderDriverManager* driverManager() {
  cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}

}  // namespace

cShadowCarObjectCombiner::~cShadowCarObjectCombiner() { destroy(); }

// All three false returns come before the first member is assigned. Keep new failure checks above
// that point, or a failed run leaves half a result behind.
bool cShadowCarObjectCombiner::combine(const tShaderOptions* options) {
  // The casters, grouped by the matrix that places them (in address order).
  std::map<const _sSerial::_sMatrix34*, std::vector<carcombine::sShapeData>> groups;
  forEachSourceShape([&](const sSource& source, const _sSerial::_sShape* shape) {
    if (!cCarObject::_isShadowShape(shape)) return;
    carcombine::sShapeData data;
    // A shape that fails a check is left out of the shadow.
    if (!carcombine::shapeDataOf(shape, source.pOwnerMatrix, data) || !carcombine::isValidShape(data)) return;
    groups[source.pOwnerMatrix].push_back(std::move(data));
  });
  // These pointers reach into the vectors held by groups, so groups must not change from here
  // until appendPositions has run.
  std::vector<const carcombine::sShapeData*> shapes;
  for (const auto& entry : groups) {
    for (const carcombine::sShapeData& data : entry.second) shapes.push_back(&data);
  }
  if (shapes.empty()) return false;
  std::vector<uint8_t> positions;
  std::vector<uint16_t> indices;
  carcombine::sCombinedPrimitive primitive;
  if (!carcombine::appendPositions(shapes, positions, indices, primitive)) return false;
  // A position takes 12 bytes, so 1200 bytes make 100 vertices.
  const uint32_t vertexCount = static_cast<uint32_t>(positions.size() / 12);

  auto* array = makeObject<_sSerial::_sVertexArrayP>();
  array->setVertexNumber(vertexCount);
  // The buffer is checked before the copy below writes to it. The array is still a local here, so
  // it has to be unlinked by hand.
  if (array->getBuffer() == nullptr || array->getVertexNumber() != vertexCount) {
    array->unlink();
    return false;
  }
  std::memcpy(array->getBuffer(), positions.data(), positions.size());
  pGeometry = makeObject<_sSerial::_sGeometry>();
  pGeometry->vertexArray = array;
  pGeometry->vertexDesc = _sSerial::_sGeometry::kDESC_POSITION;
  pGeometry->strideSize = 12;
  pGeometry->vertexSize = static_cast<unsigned long>(vertexCount) * 12;
  pGeometry->vertexNumber = vertexCount;

  pDisplayList = makeObject<_sSerial::_sDisplayList>();
  pDisplayList->geometry = pGeometry;
  // The index array must have its full size first, as the copy writes straight into its storage.
  pDisplayList->index.setArraySize(static_cast<int32_t>(indices.size()));
  std::memcpy(pDisplayList->index._pData, indices.data(), indices.size() * sizeof(uint16_t));
  pDisplayList->createPrimitiveList(1);
  _sSerial::_sPrimitiveList* run = pDisplayList->primitiveList[0];
  run->primitiveType = _sSerial::_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP;
  run->primitiveNumber = primitive.primitiveNumber;
  run->indexStart = 0;
  run->indexNumber = primitive.indexNumber;
  // The range's end is its highest index: the draw's last vertex, never one past it.
  run->startNumber = 0;
  run->endNumber = vertexCount - 1;
  run->vertexNumber = vertexCount;
  pGeometry->initialize();
  pDisplayList->initialize();
  carcombine::finishIndexBuffers({pDisplayList});
  // The CPU positions go last, after the initialize calls and the index step that may still read
  // them.
  pGeometry->deleteVertexArray();

  pState = makeObject<_sSerial::_sState>();
  pState->setName("shadowMap");
  pState->shaderName.set("shadowMap");
  pState->fillType = 0;
  pState->cullMode = 0;
  // Paired with the detach in destroy.
  if (cShaderDriverManager* manager = driverManager()) manager->attachShaderDriver(pState, nullptr);

  pSceneDatabase = makeObject<_sSerial::_sSceneDatabase>();
  pSceneDatabase->setName("combined_shadow");
  pSceneDatabase->setStateNumber(1);
  pSceneDatabase->state.set(0, pState);
  // One material, one header and one shape: each count is set before its slot 0 is used.
  pSceneDatabase->createShapeHeader(1);
  _sSerial::_sShapeHeader* header = pSceneDatabase->getShapeHeader(0);
  header->setName("combined_shadow");
  header->createShape(1);
  _sSerial::_sShape* shape = header->getShape(0);
  shape->setName("shadow_combined");
  shape->state = pState;
  shape->displayList = pDisplayList;

  // The box exactly as the combined object's: casting sources or not.
  getSourcesBox(header->BBoxCenter, header->BBoxSize);
  // Runs after the box and the shape are filled in.
  header->initialize();

  pCombinedObject = new cShadowModelObject();
  pCombinedObject->load(pSceneDatabase, options);
  return true;
}

// Each pointer is cleared once released, so a second call finds nothing to do. The model object
// goes first because it was loaded from the scene, which goes last.
void cShadowCarObjectCombiner::destroy() {
  sources.clear();
  if (pCombinedObject != nullptr) {
    pCombinedObject->destroy();
    delete pCombinedObject;
    pCombinedObject = nullptr;
  }
  if (pDisplayList != nullptr) {
    // terminate undoes initialize while the object still exists; unlink then gives up the
    // reference.
    pDisplayList->terminate();
    pDisplayList->unlink();
    pDisplayList = nullptr;
  }
  if (pGeometry != nullptr) {
    pGeometry->terminate();
    pGeometry->unlink();
    pGeometry = nullptr;
  }
  if (pState != nullptr) {
    // The driver is detached while the material is still held.
    if (cShaderDriverManager* manager = driverManager()) manager->detachShaderDriver(pState);
    pState->unlink();
    pState = nullptr;
  }
  if (pSceneDatabase != nullptr) {
    pSceneDatabase->unlink();
    pSceneDatabase = nullptr;
  }
}
