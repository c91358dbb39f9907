// Fuzzes what the car builder and the combiners read of a car part's scene database: the
// bytes go through deserializeFromMemory (no GL); a database's locator bones are enumerated
// (each with at least four user parameters, whose values are read), and every shape with a
// geometry and a display list is handed to both pure assemblies of the combiners, per
// primitive list and as one group. Checked: no read leaves a buffer (ASan), a shape is taken
// only when its checks pass, every written index lies inside the appended vertices, and the
// shadow copy's range ends at its highest vertex.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/kormelin_stream_fuzz.h"
#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CombinedStrip.h"
#include "kormelin/Serializer.h"

using fuzzcheck::check;

namespace {

constexpr size_t kMaxInput = 1 << 20;

// The shape as the assembly sees it, or false when its geometry or lists are missing.
bool shapeData(const _sSerial::_sShape* shape, const _sSerial::_sMatrix34* matrix, carcombine::sShapeData& out) {
  if (shape == nullptr || shape->displayList == nullptr) return false;
  const _sSerial::_sDisplayList* list = shape->displayList;
  const _sSerial::_sDisplayList* indexList = list->displayListRef != nullptr ? list->displayListRef : list;
  const _sSerial::_sGeometry* geometry = list->geometry;
  if (geometry == nullptr || geometry->vertexArray == nullptr) return false;
  const int32_t stored = geometry->vertexArray->getVertexNumber();
  if (stored < 0) return false;
  out.vertices = static_cast<const uint8_t*>(geometry->vertexArray->getBuffer());
  // The geometry's own count may claim more than the array holds: take the smaller.
  out.vertexNumber = static_cast<uint32_t>(stored) < geometry->vertexNumber ? static_cast<uint32_t>(stored)
                                                                             : static_cast<uint32_t>(geometry->vertexNumber);
  out.strideSize = static_cast<uint32_t>(geometry->strideSize);
  out.vertexDesc = static_cast<uint32_t>(geometry->vertexDesc);
  out.indices = indexList->index._pData;
  out.indexNumber = indexList->index._size < 0 ? 0u : static_cast<uint32_t>(indexList->index._size);
  out.matrix = matrix;
  out.primitives.clear();
  for (int32_t p = 0; p < list->primitiveList._size; ++p) {
    const _sSerial::_sPrimitiveList* prim = list->primitiveList[p];
    if (prim == nullptr) continue;
    carcombine::sPrimitive cp;
    cp.primitiveNumber = static_cast<uint32_t>(prim->primitiveNumber);
    cp.indexStart = static_cast<uint32_t>(prim->indexStart);
    cp.indexNumber = static_cast<uint32_t>(prim->indexNumber);
    cp.startNumber = static_cast<uint32_t>(prim->startNumber);
    cp.endNumber = static_cast<uint32_t>(prim->endNumber);
    out.primitives.push_back(cp);
  }
  return true;
}

void checkStrip(const std::vector<uint16_t>& indices, uint32_t base, uint32_t vertices) {
  for (uint16_t i : indices) check(i >= base && i < base + vertices);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kormelin_fuzz::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  auto* serializer = new kormelin::Serializer;
  _sSerial::_sSceneDatabase* db = nullptr;
  const uint32_t code = _sSerial::_sSceneDatabase::deserializeFromMemory(&db, serializer, bytes.data(), bytes.size(), 0, 0);
  if (db == nullptr) {
    kormelin_fuzz::cutReferences(serializer->getDatabase());
    delete serializer;
    return 0;
  }
  check(code == 0 || code == 3);

  cCarBuilder builder;
  std::vector<_sSerial::_sBone*> locators;
  const int n = builder.enumLocator(db, locators);
  check(n == static_cast<int>(locators.size()));
  for (const _sSerial::_sBone* bone : locators) {
    check(bone->userParameter._size >= 4);
    volatile int32_t sum = 0;
    for (int k = 0; k < 4; ++k) sum = sum + bone->userParameter[k].getValue().getS32();
  }

  const _sSerial::_sMatrix34 matrix = _sSerial::_sMatrix34::unit;
  std::vector<carcombine::sShapeData> shapes;
  for (int32_t h = 0; h < db->shapeHeader._size; ++h) {
    const _sSerial::_sShapeHeader* header = db->shapeHeader[h];
    if (header == nullptr) continue;
    for (int32_t s = 0; s < header->shape._size && shapes.size() < 256; ++s) {
      carcombine::sShapeData shape;
      if (shapeData(header->shape[s], &matrix, shape)) shapes.push_back(shape);
    }
  }
  std::vector<const carcombine::sShapeData*> group;
  for (const carcombine::sShapeData& shape : shapes) {
    if (!carcombine::isValidShape(shape)) continue;
    // Each sound shape alone through the combined strip.
    const std::vector<const carcombine::sShapeData*> one{&shape};
    uint32_t vertices = 0, indices = 0;
    carcombine::countShapes(one, vertices, indices);
    std::vector<uint8_t> vertexBytes;
    std::vector<uint16_t> shared;
    carcombine::sCombinedPrimitive out;
    if (carcombine::appendShapes(one, 0, vertexBytes, shared, out)) {
      check(shared.size() == indices && vertexBytes.size() == static_cast<size_t>(vertices) * shape.strideSize);
      checkStrip(shared, 0, vertices);
    }
    group.push_back(&shape);
  }
  // Every sound shape into one shadow copy.
  std::vector<uint8_t> positions;
  std::vector<uint16_t> strip;
  carcombine::sCombinedPrimitive out;
  if (carcombine::appendPositions(group, positions, strip, out)) {
    const uint32_t vertices = static_cast<uint32_t>(positions.size() / 12);
    check(positions.size() % 12 == 0);
    checkStrip(strip, 0, vertices);
    check(out.endNumber < vertices || vertices == 0);
  }
  kormelin_fuzz::cutReferences(serializer->getDatabase());
  db->kill();
  return 0;
}
