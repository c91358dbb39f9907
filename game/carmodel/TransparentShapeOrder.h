// The drawing order of a car's transparent shapes within one sort group. Each part lists its
// transparent shapes in the order they must be drawn (inner glass before outer glass, decals
// over paint); the shapes of different parts may interleave. The order keeps every header's
// own order and, among such orders, picks one with few shader switches, then pulls shapes of
// one shader together where the headers allow. The car object combiner draws in this order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/carmodel/CarObjectCombiner.h"

namespace _sSerial {
class _sShape;
class _sShapeHeader;
}  // namespace _sSerial

namespace carcombine {

// One ordered transparent shape.
struct SortShapeInfo {
  _sSerial::_sShape* pShape = nullptr;
  // The header of the last source whose range holds the shape.
  _sSerial::_sShapeHeader* pShapeHeader = nullptr;
  // Its place in that range less the shapes before the range's first transparent one.
  int32_t slOrder = 0;
};

// The shader name of the shape's material ("" without one).
const char* shaderNameOf(const _sSerial::_sShape* shape);
bool isTransparentShape(const _sSerial::_sShape* shape);

// Walking with a previous name that starts as "NULL", each shape whose shader name differs
// from the previous counts one.
uint32_t getShaderSwitchNumber(const std::vector<_sSerial::_sShape*>& shapes);
// Before the first shape at or after start with the shape's shader name; else appended.
// Returns where the shape went.
size_t insertWithShaderName(std::vector<_sSerial::_sShape*>& shapes, size_t start, _sSerial::_sShape* shape);
// Before the nearest shape at or before start (down to 0) with the shape's shader name; else
// (or with a negative start) at the front. Returns where the shape went.
size_t insertWithShaderNameReversed(std::vector<_sSerial::_sShape*>& shapes, int64_t start, _sSerial::_sShape* shape);
// Appends the ordered transparent shapes of the sources (one sort group) to entries.
void realignTransparentShape(const std::vector<iCarObjectCombiner::sSource>& sources, std::vector<SortShapeInfo>& entries);

}  // namespace carcombine
