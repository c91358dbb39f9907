/*
 * Merges the transparent shapes of several sources into one sequence with few shader switches,
 * keeping each source's own order during the merge. realignTransparentShape takes the sources in
 * turn, builds candidate sequences with the two insert functions, which place a shape before one
 * of the same shader, and lets getShaderSwitchNumber choose between them. The winner is the base
 * for the next source, so the order of the sources matters. The result then becomes entries, which
 * are moved together by shader in place, within the bounds their headers set.
 */
#include "game/carmodel/TransparentShapeOrder.h"

#include <algorithm>
#include <cstring>

#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_scene.h"

namespace carcombine {

namespace {

bool sameShader(const _sSerial::_sShape* a, const _sSerial::_sShape* b) {
  return std::strcmp(shaderNameOf(a), shaderNameOf(b)) == 0;
}

// The source's range clipped to the shapes its header has.
void rangeOf(const iCarObjectCombiner::sSource& source, uint32_t& first, uint32_t& end) {
  const auto count = static_cast<uint32_t>(std::max<int32_t>(source.pShapeHeader->getShapeNumber(), 0));
  first = std::min(source.ulFirst, count);
  // Summed in 64 bits, since ulFirst + ulCount could wrap in 32. First 4 and count 10 on a header
  // of 6 shapes give 4 to 6.
  end = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(source.ulFirst) + source.ulCount, count));
}

}  // namespace

const char* shaderNameOf(const _sSerial::_sShape* shape) {
  if (shape == nullptr || shape->state == nullptr) return "";
  const char* name = shape->state->shaderName.getText();
  return name != nullptr ? name : "";
}

bool isTransparentShape(const _sSerial::_sShape* shape) {
  return shape != nullptr && shape->state != nullptr && shape->state->fillType == _sScene::kFILL_TRANSPARENT;
}

uint32_t getShaderSwitchNumber(const std::vector<_sSerial::_sShape*>& shapes) {
  const char* previous = "NULL";
  uint32_t switches = 0;
  for (const _sSerial::_sShape* shape : shapes) {
    const char* name = shaderNameOf(shape);
    if (std::strcmp(name, previous) == 0) continue;
    ++switches;
    previous = name;
  }
  return switches;
}

// The caller starts its next search one past the returned place, which keeps a source's shapes in
// order.
size_t insertWithShaderName(std::vector<_sSerial::_sShape*>& shapes, size_t start, _sSerial::_sShape* shape) {
  for (size_t i = start; i < shapes.size(); ++i) {
    if (!sameShader(shapes[i], shape)) continue;
    shapes.insert(shapes.begin() + static_cast<std::ptrdiff_t>(i), shape);
    return i;
  }
  shapes.push_back(shape);
  return shapes.size() - 1;
}

// The new shape takes the match's index and the match moves up one, so passing the result back as
// start puts the next shape somewhere before this one.
size_t insertWithShaderNameReversed(std::vector<_sSerial::_sShape*>& shapes, int64_t start, _sSerial::_sShape* shape) {
  if (!shapes.empty()) {
    for (int64_t i = std::min<int64_t>(start, static_cast<int64_t>(shapes.size()) - 1); i >= 0; --i) {
      if (!sameShader(shapes[static_cast<size_t>(i)], shape)) continue;
      shapes.insert(shapes.begin() + i, shape);
      return static_cast<size_t>(i);
    }
  }
  shapes.insert(shapes.begin(), shape);
  return 0;
}

void realignTransparentShape(const std::vector<iCarObjectCombiner::sSource>& sources, std::vector<SortShapeInfo>& entries) {
  // 1. Each source's transparent shapes merged into the running order, the cheapest way.
  std::vector<_sSerial::_sShape*> order;
  for (const iCarObjectCombiner::sSource& source : sources) {
    if (source.pShapeHeader == nullptr) continue;
    const _sSerial::_sShapeHeader* header = source.pShapeHeader;
    // A range ending within the opaque and alpha-test counts is skipped: first 2 and count 3
    // against 4 + 1 gives 0.
    const int64_t beyondSolid = static_cast<int64_t>(source.ulFirst) + source.ulCount -
                                (static_cast<int64_t>(header->opaqueShapeNumber) + header->alphaTestShapeNumber);
    if (beyondSolid <= 0) continue;
    uint32_t first = 0, end = 0;
    rangeOf(source, first, end);
    std::vector<_sSerial::_sShape*> transparent;
    for (uint32_t i = first; i < end; ++i) {
      if (isTransparentShape(header->getShape(i))) transparent.push_back(header->getShape(i));
    }
    if (transparent.empty()) continue;
    std::vector<_sSerial::_sShape*> best;
    uint32_t bestSwitches = 0;
    // Shape k is the anchor: it goes in first, the later shapes after it, the earlier ones before
    // it. With order A and new shapes B, A, k = 0 gives A, B, A (3 switches) and k = 1 gives B, A,
    // A (2), so k = 1 wins.
    for (size_t k = 0; k < transparent.size(); ++k) {
      std::vector<_sSerial::_sShape*> candidate = order;
      const size_t p = insertWithShaderName(candidate, 0, transparent[k]);
      size_t previous = p;
      for (size_t i = k + 1; i < transparent.size(); ++i) previous = insertWithShaderName(candidate, previous + 1, transparent[i]);
      int64_t back = static_cast<int64_t>(p);
      for (size_t i = k; i-- > 0;) back = static_cast<int64_t>(insertWithShaderNameReversed(candidate, back, transparent[i]));
      const uint32_t switches = getShaderSwitchNumber(candidate);
      // Only a strictly lower count replaces the best, so a tie stays with the lowest k.
      if (k == 0 || switches < bestSwitches) {
        best = std::move(candidate);
        bestSwitches = switches;
      }
    }
    order = std::move(best);
  }

  // 2. Entries with the header and place of the last source holding each shape.
  const size_t firstEntry = entries.size();
  for (_sSerial::_sShape* shape : order) {
    SortShapeInfo info;
    info.pShape = shape;
    for (const iCarObjectCombiner::sSource& source : sources) {
      if (source.pShapeHeader == nullptr) continue;
      uint32_t first = 0, end = 0;
      rangeOf(source, first, end);
      int64_t leading = -1;
      for (uint32_t i = first; i < end; ++i) {
        // Tested before the match, so the range's first transparent shape gets place 0. For a
        // range from 2 with its first transparent shape at 5, the shape at 7 gets 5 - 3 = 2.
        if (leading < 0 && isTransparentShape(source.pShapeHeader->getShape(i))) leading = i - first;
        if (source.pShapeHeader->getShape(i) != shape) continue;
        info.pShapeHeader = source.pShapeHeader;
        info.slOrder = static_cast<int32_t>(static_cast<int64_t>(i - first) - std::max<int64_t>(leading, 0));
        break;
      }
    }
    entries.push_back(info);
  }

  // Steps 3 and 4 work on the entries just made; never past an entry of the same header.
  const size_t n = entries.size() - firstEntry;
  if (n == 0) return;
  // Taken after the last push_back, which may move the storage; the rotations below only reorder
  // in place.
  SortShapeInfo* e = entries.data() + firstEntry;
  auto header = [&](size_t i) { return e[i].pShapeHeader; };
  auto shader = [&](size_t i) { return shaderNameOf(e[i].pShape); };
  // 3. Pulling forward: right after the earliest entry of the same shader in the stretch of
  // other headers before it.
  for (size_t k = 1; k < n; ++k) {
    if (header(k - 1) == header(k)) continue;
    const char* s = shader(k);
    size_t d = k;
    // With A and B of header 1 followed by A of header 2, the last entry finds the first A, d
    // becomes 1 and the order turns into A, A, B. The entries it passes all have other headers.
    for (size_t m = k; m-- > 0;) {
      if (std::strcmp(shader(m), s) == 0) d = m + 1;
      if (m == 0 || header(m - 1) == header(k)) break;
    }
    if (d < k) std::rotate(e + d, e + k, e + k + 1);
  }
  // 4. Pushing back: right before the latest entry of the same shader in the stretch of
  // other headers after it.
  for (size_t i = n; i >= 1; --i) {
    const size_t j = i - 1;
    if (i >= n || header(i) == header(j)) continue;
    const char* s = shader(j);
    size_t d = j;
    // With A of header 1 before B and A of header 2, d becomes 2 and the first A lands at d - 1:
    // B, A, A. Step 3 can't reach this case, as the second A follows its own header.
    for (size_t m = j + 1; m < n; ++m) {
      if (std::strcmp(shader(m), s) == 0) d = m;
      if (m + 1 == n || header(m + 1) == header(j)) break;
    }
    if (d > j) std::rotate(e + j, e + j + 1, e + d);
  }
}

}  // namespace carcombine
