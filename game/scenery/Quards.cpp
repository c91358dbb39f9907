// The billboard batches.
#include "game/scenery/Quards.h"

#include <algorithm>
#include <cmath>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/RendererUtility.h"

using _sSerial::_sVector3d;

// Gathers billboard quads of one render state and queues them as a single strip. Construction
// sizes the vertex storage, the buffers and the index list once; after that each use runs reset,
// append per quad, then submit. Reset empties the quads and bounds, append extends both, and
// submit uploads the vertices and cuts the strip's counts to what was written. The pack owns its
// batches and deletes them when it is destroyed.
std::vector<uint16_t> cQuards::indicesOf(uint32_t quads) {
  std::vector<uint16_t> idx;
  idx.reserve(static_cast<size_t>(quads) * 6);
  for (uint32_t i = 0; i < quads; ++i) {
    // Quad 1 yields 4, 4, 5, 6, 7, 7. At the limit of 256 quads the highest index is 1023, which
    // fits 16 bits.
    const auto a = static_cast<uint16_t>(4 * i);
    for (uint16_t k : {a, a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 2), static_cast<uint16_t>(a + 3),
                       static_cast<uint16_t>(a + 3)}) {
      idx.push_back(k);
    }
  }
  return idx;
}

cQuards::cQuards(const _sSerial::_sState* state, unsigned long quadCount, unsigned short sortGroup) : pState(state) {
  // The limit is applied before the narrowing cast, so a huge count cannot be cut down to a wrong
  // small one.
  const uint32_t n = static_cast<uint32_t>(std::min<unsigned long>(quadCount, kMAX_QUADS));
  vVertex.assign(static_cast<size_t>(n) * 4, _sSerial::_sVertexPCT{});
  resource.initialize(const_cast<_sSerial::_sState*>(state), vVertex.data(), n * 4, kSTRIDE,
                      _sSerial::_sVertexPCT::kDescription, indicesOf(n));
  // If no header was created the model stays uninitialized, and submit refuses the batch because
  // it checks the same pointer.
  if (resource.pShapeHeader != nullptr) model.initialize(resource.pShapeHeader);
  model.mtxOwnWorld = _sSerial::_sMatrix34::unit;
  model.setSortGroup(sortGroup);
  // Capacity counts vertices, not quads: 256 quads give 1024.
  ulCapacity = n * 4;
}

void cQuards::reset(const _sSerial::_sMatrix34& view) {
  vVertex.clear();
  const float x = view.m[0][0], z = view.m[0][2];
  // A side direction without a horizontal part would make the length below zero and the division
  // invalid.
  if (x == 0.0f && z == 0.0f) {
    fHalfAxisX = 0.5f;
    fHalfAxisZ = 0.0f;
  } else {
    // Dividing by the horizontal length keeps billboards equally wide at any camera tilt: (3, 4)
    // becomes (0.3, 0.4), of length 0.5.
    const float len = std::sqrt(x * x + z * z);
    fHalfAxisX = 0.5f * x / len;
    fHalfAxisZ = 0.5f * z / len;
  }
  // The bounds start inside out, so the first appended box replaces them through min and max.
  vMin = {kBOUND_START, kBOUND_START, kBOUND_START};
  vMax = {-kBOUND_START, -kBOUND_START, -kBOUND_START};
}

bool cQuards::append(const _sSerial::_sVertexPCT (&quad)[4], const _sVector3d& lo, const _sVector3d& hi) {
  // Both size and capacity are multiples of four, so one free vertex means room for the whole
  // quad.
  if (vVertex.size() >= ulCapacity) return false;
  vMin = {std::min(vMin.x, lo.x), std::min(vMin.y, lo.y), std::min(vMin.z, lo.z)};
  vMax = {std::max(vMax.x, hi.x), std::max(vMax.y, hi.y), std::max(vMax.z, hi.z)};
  vVertex.insert(vVertex.end(), quad, quad + 4);
  return true;
}

bool cQuards::submit(_sSceneManager* manager) {
  if (pState == nullptr || vVertex.empty()) return false;
  const _sVector3d size{vMax.x - vMin.x, vMax.y - vMin.y, vMax.z - vMin.z};
  const _sVector3d centre{(vMax.x + vMin.x) * 0.5f, (vMax.y + vMin.y) * 0.5f, (vMax.z + vMin.z) * 0.5f};
  _sSerial::_sGeometry* geometry = resource.pGeometry;
  _sSerial::_sDisplayList* list = resource.pDisplayList;
  _sSerial::_sShapeHeader* header = resource.pShapeHeader;
  if (geometry == nullptr || list == nullptr || header == nullptr) return false;
  const uint32_t written = static_cast<uint32_t>(vVertex.size());
  // Limited to the geometry's own vertex count so that the upload stays inside its buffer.
  const uint32_t vertices = std::min<uint32_t>(written, static_cast<uint32_t>(geometry->vertexNumber));
  if (geometry->vertexBufferObjectID != 0) {
    cRendererUtility::writeToVBO(geometry, vVertex.data(), 0,
                                 vertices * static_cast<uint32_t>(geometry->strideSize));
  }
  // Three quads are 12 vertices and 18 indices. A negative list size counts as 0.
  const uint32_t m = std::min<uint32_t>((written / 4) * 6, static_cast<uint32_t>(std::max(list->index._size, 0)));
  if (list->primitiveList._size > 0 && list->primitiveList[0] != nullptr) {
    _sSerial::_sPrimitiveList* run = list->primitiveList[0];
    // A strip of m indices has m - 2 triangles, so 18 give 16. The test keeps the unsigned
    // subtraction from wrapping.
    run->primitiveNumber = m >= 2 ? m - 2 : 0;
    run->indexNumber = m;
    run->endNumber = m;
    run->vertexNumber = m >= 2 ? 4 * (m - 2) / 6 : 0;
  }
  if (header->getShapeNumber() != 1) header->createShape(1);
  if (_sSerial::_sShape* shape = header->shape[0]) {
    shape->state = const_cast<_sSerial::_sState*>(pState);
    shape->displayList = list;
  }
  // The sphere's radius is half the box diagonal: a size of 2, 3, 6 gives length 7 and radius 3.5.
  const float len = std::sqrt(size.x * size.x + size.y * size.y + size.z * size.z);
  header->BSphere = {centre.x, centre.y, centre.z, len * 0.5f};
  header->BBoxCenter = centre;
  header->BBoxSize = size;
  header->sortGroup = 0;
  // Exactly one of the three counts becomes 1: alpha test for fill type 1, transparent for 2,
  // opaque for the rest.
  const int fill = pState->fillType;
  header->opaqueShapeNumber = fill != 1 && fill != 2 ? 1 : 0;
  header->alphaTestShapeNumber = fill == 1 ? 1 : 0;
  header->transparentShapeNumber = fill == 2 ? 1 : 0;
  // Without a manager the buffers and header are still updated and the result is true.
  if (manager != nullptr) manager->addModel(&model);
  return true;
}

cQuardsPack::~cQuardsPack() {
  for (auto& entry : mapQuards) {
    cQuards* q = entry.second;
    if (q == nullptr) continue;
    std::vector<_sSerial::_sVertexPCT>().swap(q->vVertex);
    delete q;  // the resource releases header, display list and geometry
    entry.second = nullptr;
  }
  mapQuards.clear();
  mapShapeAttr.clear();
}
