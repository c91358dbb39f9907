/*
 * Joins the primitives of several shapes into one strip or list with 16-bit indices. Both append
 * functions go through assemble, which validates the shapes, sizes the result with countShapes and
 * only then copies vertices and writes indices, so a refusal leaves the buffers as assemble
 * received them. countShapes and the writing loop must agree index for index, because the
 * resulting primitive's counts come from the former, not from what was written. No state is kept
 * between calls: the caller carries the buffers and the vertex count forward.
 */
#include "game/carmodel/CombinedStrip.h"

#include <algorithm>
#include <cstring>

namespace carcombine {

namespace {

// Position and normal take three floats each, the normal at byte 12, which is where assemble looks
// for it; other attributes are not counted.
uint32_t minimumStride(uint32_t description) { return (description & kDESC_NORMAL) != 0 ? 24u : 12u; }

// Reads all three floats before writing, since each output row needs the whole input; memcpy
// allows an unaligned address. Only a point takes the translation column, as a normal is a
// direction.
void transform(const _sSerial::_sMatrix34& m, uint8_t* at, bool point) {
  float v[3];
  std::memcpy(v, at, sizeof v);
  float out[3];
  for (int r = 0; r < 3; ++r) out[r] = m.m[r][0] * v[0] + m.m[r][1] * v[1] + m.m[r][2] * v[2] + (point ? m.m[r][3] : 0.0f);
  std::memcpy(at, out, sizeof out);
}

}  // namespace

bool isValidShape(const sShapeData& shape) {
  if (shape.vertices == nullptr || (shape.vertexDesc & kDESC_POSITION) == 0) return false;
  if (shape.strideSize < minimumStride(shape.vertexDesc)) return false;
  if (shape.primitives.empty()) return false;
  for (const sPrimitive& p : shape.primitives) {
    if (p.primitiveType != kPRIMITIVE_TRIANGLESTRIP && p.primitiveType != kPRIMITIVE_TRIANGLES) return false;
    if (p.primitiveType == kPRIMITIVE_TRIANGLES && p.indexNumber % 3 != 0) return false;
    // With start <= end < vertexNumber established here, the subtraction on the next line cannot
    // wrap.
    if (p.indexNumber == 0 || p.startNumber > p.endNumber || p.endNumber >= shape.vertexNumber) return false;
    if (p.endNumber - p.startNumber + 1 > kMaxVertices) return false;
    // Compared by subtraction because indexStart + indexNumber could wrap in 32 bits; the middle
    // test keeps the difference from going below zero. With 100 indices and indexStart 90, at most
    // 10 may be read.
    if (shape.indices == nullptr || p.indexStart > shape.indexNumber || p.indexNumber > shape.indexNumber - p.indexStart) {
      return false;
    }
    for (uint32_t i = 0; i < p.indexNumber; ++i) {
      const uint16_t x = shape.indices[p.indexStart + i];
      if (x < p.startNumber || x > p.endNumber) return false;
    }
  }
  return true;
}

uint32_t combinedType(const std::vector<const sShapeData*>& shapes) {
  // appendShapes calls this before assemble has checked anything, so an empty group or a null
  // first shape must be survived here.
  if (shapes.empty() || shapes.front() == nullptr || shapes.front()->primitives.empty()) return kPRIMITIVE_TRIANGLESTRIP;
  return shapes.front()->primitives.front().primitiveType == kPRIMITIVE_TRIANGLES ? kPRIMITIVE_TRIANGLES
                                                                                  : kPRIMITIVE_TRIANGLESTRIP;
}

namespace {

// Triangle t of a strip as GL faces it (odd places swap their first two corners); false for
// a doubled-index one, which draws nothing.
bool stripTriangle(const uint16_t* strip, uint32_t t, uint16_t out[3]) {
  // For the strip 5 6 7 8, t = 0 gives 5 6 7 and t = 1 gives 7 6 8.
  out[0] = strip[t + (t % 2)];
  out[1] = strip[t + 1 - (t % 2)];
  out[2] = strip[t + 2];
  return out[0] != out[1] && out[1] != out[2] && out[0] != out[2];
}

uint64_t stripTriangles(const sShapeData& shape, const sPrimitive& p) {
  uint64_t n = 0;
  uint16_t t[3];
  // Written as i + 2 < indexNumber because indexNumber - 2 would wrap for a strip of one index.
  for (uint32_t i = 0; i + 2 < p.indexNumber; ++i) n += stripTriangle(shape.indices + p.indexStart, i, t) ? 1 : 0;
  return n;
}

}  // namespace

void countShapes(const std::vector<const sShapeData*>& shapes, uint32_t& vertexCount, uint32_t& indexCount,
                 uint32_t type) {
  uint64_t vertices = 0;
  uint64_t indices = 0;
  bool any = false;
  for (const sShapeData* shape : shapes) {
    for (const sPrimitive& p : shape->primitives) {
      // Counted per primitive, so two primitives over the same vertices 0 to 3 add 8, just as
      // assemble copies them twice.
      vertices += static_cast<uint64_t>(p.endNumber) - p.startNumber + 1;
      if (type == kPRIMITIVE_TRIANGLES) {
        indices += p.primitiveType == kPRIMITIVE_TRIANGLES ? p.indexNumber : 3 * stripTriangles(*shape, p);
        continue;
      }
      if (p.primitiveType == kPRIMITIVE_TRIANGLES) {
        // Each triangle: its 3 indices, the 2 doubled ones and the one of its odd count.
        indices += static_cast<uint64_t>(p.indexNumber / 3) * 6;
        any = any || p.indexNumber >= 3;
        continue;
      }
      // Both neighbours' joins are counted for each piece. Strips of 4 and 5 indices with
      // primitiveNumber 2 and 3 give 6 + 8, and 12 once the two outer joins are taken off below.
      indices += static_cast<uint64_t>(p.indexNumber) + 2 + (p.primitiveNumber % 2);
      any = true;
    }
  }
  // The first piece has no leading join and the last no trailing one. Without a strip piece the
  // sum may be 0, and subtracting would wrap; a list result never sets the flag.
  if (any) indices -= 2;
  // Counts past 32 bits are refused later by the vertex limit; keep them saturated.
  vertexCount = static_cast<uint32_t>(std::min<uint64_t>(vertices, 0xFFFFFFFFu));
  indexCount = static_cast<uint32_t>(std::min<uint64_t>(indices, 0xFFFFFFFFu));
}

int32_t pickGeometry(const std::vector<uint32_t>& descriptions, const std::vector<uint32_t>& vertexCounts,
                     uint32_t description, uint32_t adding) {
  const size_t n = std::min(descriptions.size(), vertexCounts.size());
  for (size_t i = n; i-- > 0;) {
    if (descriptions[i] != description) continue;
    // Added in 64 bits so that a huge count cannot wrap and appear to fit.
    if (static_cast<uint64_t>(vertexCounts[i]) + adding <= kMaxVertices) return static_cast<int32_t>(i);
  }
  return -1;
}

namespace {

// The chaining shared by both forms: with positionsOnly every vertex contributes its first
// 12 bytes (shapes may differ in description and stride), else the whole vertex of the
// group's one stride.
bool assemble(const std::vector<const sShapeData*>& shapes, uint32_t baseVertex, bool positionsOnly, uint32_t type,
              std::vector<uint8_t>& vertexBytes, std::vector<uint16_t>& sharedIndices, sCombinedPrimitive& out) {
  if (shapes.empty()) return false;
  const uint32_t description = shapes[0] != nullptr ? shapes[0]->vertexDesc : 0;
  const uint32_t stride = shapes[0] != nullptr ? shapes[0]->strideSize : 0;
  for (const sShapeData* shape : shapes) {
    if (shape == nullptr || !isValidShape(*shape)) return false;
    if (!positionsOnly && (shape->vertexDesc != description || shape->strideSize != stride)) return false;
  }
  const uint32_t outStride = positionsOnly ? 12u : stride;
  // New indices are numbered from baseVertex, so the buffer must hold exactly that many vertices
  // or they would name the wrong ones.
  if (static_cast<uint64_t>(vertexBytes.size()) != static_cast<uint64_t>(baseVertex) * outStride) return false;
  uint32_t vertexCount = 0;
  uint32_t indexCount = 0;
  countShapes(shapes, vertexCount, indexCount, type);
  // At most 65535 vertices in all keeps the highest index at 65534, so the 16-bit cast in write
  // loses nothing. This is the last check before the buffers change.
  if (static_cast<uint64_t>(baseVertex) + vertexCount > kMaxVertices) return false;

  const size_t firstIndex = sharedIndices.size();
  vertexBytes.reserve(vertexBytes.size() + static_cast<size_t>(vertexCount) * outStride);
  sharedIndices.reserve(firstIndex + indexCount);
  uint32_t base = baseVertex;
  uint32_t smallest = 0xFFFF;
  uint32_t largest = 0;
  // A strip result chains the pieces: a strip whole, a list triangle by triangle.
  size_t total = 0;
  // Must count pieces exactly as the calls to piece below do, since k + 1 == total is how the last
  // one knows to omit its trailing join.
  for (const sShapeData* shape : shapes) {
    for (const sPrimitive& p : shape->primitives) total += p.primitiveType == kPRIMITIVE_TRIANGLES ? p.indexNumber / 3 : 1;
  }
  size_t k = 0;
  auto write = [&](uint32_t value) {
    sharedIndices.push_back(static_cast<uint16_t>(value));
    smallest = std::min(smallest, value);
    largest = std::max(largest, value);
  };
  for (const sShapeData* shape : shapes) {
    const bool normals = !positionsOnly && (shape->vertexDesc & kDESC_NORMAL) != 0;
    for (const sPrimitive& p : shape->primitives) {
      const uint32_t run = p.endNumber - p.startNumber + 1;
      for (uint32_t v = 0; v < run; ++v) {
        const uint8_t* from = shape->vertices + static_cast<size_t>(p.startNumber + v) * shape->strideSize;
        const size_t at = vertexBytes.size();
        vertexBytes.insert(vertexBytes.end(), from, from + outStride);
        // The matrix acts on the copied vertex; the source shape stays as it was.
        if (shape->matrix == nullptr) continue;
        transform(*shape->matrix, vertexBytes.data() + at, true);
        if (normals) transform(*shape->matrix, vertexBytes.data() + at + 12, false);
      }
      const uint16_t* indices = shape->indices + p.indexStart;
      // One piece of n indices and primitive count m from indices[first]: doubled first and
      // last indices join it to its neighbours, an odd m one more so that the next piece
      // starts on an even place and keeps its facing.
      auto piece = [&](uint32_t first, uint32_t n, uint32_t m) {
        // Rebases an index from the source range to the copied run: with base 100 and startNumber
        // 10, index 12 becomes 102.
        auto mapped = [&](uint32_t i) { return base + indices[first + i] - p.startNumber; };
        if (k != 0) write(mapped(0));
        for (uint32_t i = 0; i < n; ++i) write(mapped(i));
        if (k + 1 != total) write(mapped(n - 1));
        // Two list triangles a b c and d e f become a b c c c d d e f f: the extra c puts the real
        // d at place 6, an even one, so its facing holds.
        if (m % 2 != 0) write(mapped(n - 1));
        ++k;
      };
      // A list result: the piece's triangles, each as it was faced.
      auto moved = [&](uint16_t x) { return base + x - p.startNumber; };
      if (type == kPRIMITIVE_TRIANGLES && p.primitiveType == kPRIMITIVE_TRIANGLES) {
        for (uint32_t i = 0; i < p.indexNumber; ++i) write(moved(indices[i]));
      } else if (type == kPRIMITIVE_TRIANGLES) {
        uint16_t t[3];
        for (uint32_t i = 0; i + 2 < p.indexNumber; ++i) {
          if (!stripTriangle(indices, i, t)) continue;
          for (uint16_t x : t) write(moved(x));
        }
      } else if (p.primitiveType == kPRIMITIVE_TRIANGLES) {
        for (uint32_t t = 0; t + 3 <= p.indexNumber; t += 3) piece(t, 3, 1);
      } else {
        piece(0, p.indexNumber, p.primitiveNumber);
      }
      // Advanced only after the indices are written, as the lambdas above read base by reference.
      base += run;
    }
  }
  out.primitiveType = type;
  if (type == kPRIMITIVE_TRIANGLES) {
    out.primitiveNumber = indexCount / 3;
  } else {
    out.primitiveNumber = indexCount >= 2 ? indexCount - 2 : 0;
  }
  out.indexStart = static_cast<uint32_t>(firstIndex);
  out.indexNumber = indexCount;
  out.startNumber = smallest;
  out.endNumber = largest;
  // The difference of the two indices, one less than the number of vertices spanned.
  out.vertexNumber = static_cast<int32_t>(largest) - static_cast<int32_t>(smallest);
  return true;
}

}  // namespace

bool appendShapes(const std::vector<const sShapeData*>& shapes, uint32_t baseVertex, std::vector<uint8_t>& vertexBytes,
                  std::vector<uint16_t>& sharedIndices, sCombinedPrimitive& out) {
  return assemble(shapes, baseVertex, false, combinedType(shapes), vertexBytes, sharedIndices, out);
}

bool appendPositions(const std::vector<const sShapeData*>& shapes, std::vector<uint8_t>& positions,
                     std::vector<uint16_t>& indices, sCombinedPrimitive& out) {
  // Cleared before any check, so the buffer matches a baseVertex of 0 and a refusal leaves both
  // vectors empty.
  positions.clear();
  indices.clear();
  // Positions-only copying takes 12 bytes from each vertex whatever its stride, so the shapes need
  // not share a layout.
  return assemble(shapes, 0, true, kPRIMITIVE_TRIANGLESTRIP, positions, indices, out);
}

}  // namespace carcombine
