// Fuzzes the path objects' readers of outside bytes. Selector byte even: a model-index text
// (path length from the next two bytes, closed flag from the third) read into an indexer, whose
// blocks must come sorted and whose lookups from −2 to length + 2 give fractions within 0 to 1
// and model indices below the number of boundaries. Odd: 48-byte vertex records placed by a
// gallery and by the trees over a small template set held in memory (no GL); every placement
// must finish, and a placed tree's sphere radius is never negative.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/database/zirn_shapde_header.h"
#include "game/scenery/PathGalleryObject.h"
#include "game/scenery/PathIndexer.h"
#include "game/scenery/PathTreeObjectEx.h"
#include "kormelin/System.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void fuzzIndexer(const uint8_t* data, size_t size) {
  if (size < 4) return;
  const uint32_t length = (uint32_t(data[1]) | uint32_t(data[2]) << 8) & 0x3FFFu;
  const bool closed = (data[3] & 1) != 0;
  cPathIndexer x;
  const bool ok = x.initializeFromMemory(data + 4, size - 4, length, closed, "fuzz");
  if (!ok) check(x.vpBlock.empty());
  for (size_t i = 1; i < x.vpBlock.size(); ++i) check(x.vpBlock[i - 1]->slFirst <= x.vpBlock[i]->slFirst);
  std::vector<int32_t> numbers;
  cPathIndexer::readNumbers(data + 4, size - 4, &numbers);
  for (int64_t i = -2; i <= static_cast<int64_t>(length) + 2; ++i) {
    uint32_t model = 0;
    float fraction = -1;
    x.getModelIndex(static_cast<int32_t>(i), model, fraction);
    check(fraction >= 0.0f && fraction <= 1.0f);
    check(x.vpBlock.empty() ? model == 0 : model < numbers.size());
  }
}

_sSerial::_sShapeHeader* header(float radius) {
  auto* h = static_cast<_sSerial::_sShapeHeader*>(_sSerial::_sShapeHeader::getClassObject()->_create());
  h->BSphere = {0, 1, 0, radius};
  h->BBoxCenter = {0, 1, 0};
  h->BBoxSize = {1, 2, 1};
  return h;
}

void fuzzPlacement(const uint8_t* data, size_t size) {
  std::vector<PATH_VERTEX> vertices;
  for (size_t at = 1; at + 48 <= size && vertices.size() < 256; at += 48) {
    float f[12];
    std::memcpy(f, data + at, sizeof f);
    vertices.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11]});
  }
  _sSerial::_sShapeHeader* small = header(0.5f);
  _sSerial::_sShapeHeader* big = header(2.0f);
  {
    cPathGalleryObject gallery(cRenderer::kSCENE_MANAGER_ID_MAIN);
    for (unsigned long kind : {0ul, 1ul, 7ul}) {
      cStandardModel m;
      m.initialize(kind == 1 ? big : small);
      gallery.mapPrototype[kind].models.models[0].push_back(m);
    }
    gallery.initializePathData(vertices);
    check(gallery.vInstance.size() == vertices.size());
    for (const auto& instance : gallery.vInstance) check(!(instance.sphere.w < 0.0f));
    cPathTreeObjectEx trees(cRenderer::kSCENE_MANAGER_ID_MAIN);
    for (unsigned long type : {0ul, 1ul, 2ul}) {
      for (unsigned level = 0; level < 3; ++level) {
        if (type == 2 && level == 0) continue;  // a template without full detail
        cStandardModel m;
        m.initialize(level == 0 ? big : small);
        trees.mapTemplate[type].models.models[level].push_back(m);
      }
    }
    trees.vPathVertex = vertices;
    trees.vTree.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) trees.initializePathData(static_cast<unsigned int>(i));
    for (const auto& tree : trees.vTree) check(!(tree.sphere.w < 0.0f));
  }
  small->unlink();
  big->unlink();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const bool started = [] {
    kormelin::System::initializeSystem(0, nullptr);
    return true;
  }();
  (void)started;
  if ((data[0] & 1) == 0) {
    fuzzIndexer(data, size);
  } else {
    fuzzPlacement(data, size);
  }
  return 0;
}
