// Fuzzes what the car builder and the car's combiners read of a part's scene database: any
// bytes that read as a database have their locator bones enumerated (each with at least four
// user parameters, whose values are read) and give shapes whose CPU view is checked before use
// (vertex ranges against the vertices held, index runs against the array they read, indices
// within their range); the valid shapes
// are chained by the combined object's assembly (one run per vertex description) and by the
// shadow's, and the texture combiner gathers their pieces and UV boxes. Nothing may read past
// a buffer, and the chained strips stay within their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "fuzz/kormelin_stream_fuzz.h"
#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/CombinedStrip.h"
#include "game/carmodel/TextureCombiner.h"
#include "kormelin/Serializer.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;

void checkStrip(const std::vector<uint16_t>& indices, const carcombine::sCombinedPrimitive& p, uint32_t vertices) {
  if (p.indexStart + p.indexNumber != indices.size()) std::abort();
  for (uint32_t i = p.indexStart; i < indices.size(); ++i) {
    if (indices[i] < p.startNumber || indices[i] > p.endNumber || indices[i] >= vertices) std::abort();
  }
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
  _sSerial::_sSceneDatabase::deserializeFromMemory(&db, serializer, bytes.data(), bytes.size(), 0, 0);
  if (db == nullptr) {
    kormelin_fuzz::cutReferences(serializer->getDatabase());
    delete serializer;
    return 0;
  }

  cCarBuilder builder;
  std::vector<_sSerial::_sBone*> locators;
  const int located = builder.enumLocator(db, locators);
  if (located != static_cast<int>(locators.size())) std::abort();
  for (const _sSerial::_sBone* bone : locators) {
    if (bone->userParameter._size < 4) std::abort();
    // The words are the input's: summed as they wrap, so that no sum overflows.
    volatile uint32_t sum = 0;
    for (int k = 0; k < 4; ++k) sum = sum + static_cast<uint32_t>(bone->userParameter[k].getValue().getS32());
  }

  const _sSerial::_sMatrix34 matrix = _sSerial::_sMatrix34::unit;
  std::vector<carcombine::sShapeData> shapes;
  std::set<_sSerial::_sShape*> all;
  cTextureCombiner textures;
  for (int32_t h = 0; h < db->getShapeHeaderNumber(); ++h) {
    const _sSerial::_sShapeHeader* header = db->getShapeHeader(h);
    if (header == nullptr) continue;
    for (int32_t s = 0; s < header->getShapeNumber(); ++s) {
      _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(s));
      if (shape == nullptr) continue;
      all.insert(shape);
      textures.appendShape(shape);
      carcombine::sShapeData view;
      if (carcombine::shapeDataOf(shape, &matrix, view) && carcombine::isValidShape(view)) shapes.push_back(std::move(view));
    }
  }
  // The combined object's runs: one per vertex description and stride, as its groups are.
  std::map<std::pair<uint32_t, uint32_t>, std::vector<const carcombine::sShapeData*>> groups;
  std::vector<const carcombine::sShapeData*> casters;
  for (const carcombine::sShapeData& view : shapes) {
    groups[{view.vertexDesc, view.strideSize}].push_back(&view);
    casters.push_back(&view);
  }
  for (const auto& entry : groups) {
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    carcombine::sCombinedPrimitive p;
    if (carcombine::appendShapes(entry.second, 0, vertices, indices, p)) {
      checkStrip(indices, p, static_cast<uint32_t>(vertices.size() / entry.first.second));
    }
  }
  std::vector<uint8_t> positions;
  std::vector<uint16_t> indices;
  carcombine::sCombinedPrimitive p;
  if (carcombine::appendPositions(casters, positions, indices, p)) checkStrip(indices, p, static_cast<uint32_t>(positions.size() / 12));

  _sSerial::_sVectorStruct2d lo{}, hi{};
  textures.getUVRange(all, lo, hi);
  for (const cTextureCombiner::TextureInfo* piece : textures.getPieces()) {
    textures.getUVRange(piece->shapes, lo, hi);
    cTextureCombiner::TextureInfo sized = *piece;
    sized.uvMin = lo;
    sized.uvMax = hi;
    (void)textures.getStoringScale(&sized);
  }
  textures.destroy();

  kormelin_fuzz::cutReferences(serializer->getDatabase());
  db->kill();
  return 0;
}
