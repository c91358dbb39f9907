// The vertex and index assembly of the car combiners, over plain CPU data: the shapes of one
// group are copied into one vertex run (positions and normals moved into car space) and their
// pieces joined into one primitive of the type of the group's first primitive: a strip chains
// every piece with doubled indices between them, a list takes every piece's triangles. Nothing
// here touches GL, so the tests and the fuzzer run it on hostile data.
//
// Every input is checked before use: a primitive's vertex range against its geometry's vertex
// count, its index run against the index array it reads, every index within its range. A shape
// that fails a check is left out whole; the assembly never reads past a buffer and never wraps
// a 16-bit index.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_matrix34.h"

namespace carcombine {

// The highest vertex count a 16-bit indexed buffer may hold.
constexpr uint32_t kMaxVertices = 0xFFFF;

// Vertex description bits read by the assembly.
constexpr uint32_t kDESC_POSITION = 0x1;
constexpr uint32_t kDESC_NORMAL = 0x2;

// The primitive types the assembly reads and writes (the engine's primitive list numbers them
// so).
constexpr uint32_t kPRIMITIVE_TRIANGLES = 3;
constexpr uint32_t kPRIMITIVE_TRIANGLESTRIP = 4;

struct sPrimitive {
  // A strip or a list (any other type leaves the shape out). In a strip result a list's every
  // triangle is a piece of its own; in a list result a strip gives its triangles, each with the
  // facing it had in the strip, and draws none of its doubled-index ones.
  uint32_t primitiveType = kPRIMITIVE_TRIANGLESTRIP;
  uint32_t primitiveNumber = 0;  // odd: one more doubled index keeps the strip's facing
  uint32_t indexStart = 0;
  uint32_t indexNumber = 0;
  uint32_t startNumber = 0;  // lowest vertex the primitive's indices name
  uint32_t endNumber = 0;    // highest
};

// One source shape as the combiner sees it: its geometry's vertices and the index array its
// display list reads (its own or the one it refers to).
struct sShapeData {
  const uint8_t* vertices = nullptr;
  uint32_t vertexNumber = 0;
  uint32_t strideSize = 0;
  uint32_t vertexDesc = 0;
  const uint16_t* indices = nullptr;
  uint32_t indexNumber = 0;
  std::vector<sPrimitive> primitives;
  const _sSerial::_sMatrix34* matrix = nullptr;  // null: left where it is
};

// The one primitive a combined shape draws.
struct sCombinedPrimitive {
  uint32_t primitiveType = kPRIMITIVE_TRIANGLESTRIP;
  uint32_t primitiveNumber = 0;  // strip: indexNumber - 2; list: its triangles
  uint32_t indexStart = 0;
  uint32_t indexNumber = 0;
  uint32_t startNumber = 0xFFFF;  // smallest index written (0xFFFF with none)
  uint32_t endNumber = 0;         // largest index written
  int32_t vertexNumber = -0xFFFF;  // endNumber - startNumber
};

// Whether the shape passes every check: stride big enough for its description, every
// primitive's range inside its vertices, every index run inside its index array and every
// index inside its primitive's range.
bool isValidShape(const sShapeData& shape);

// The type of primitive the shapes combine into: that of the first shape's first primitive
// (a strip when there is none).
uint32_t combinedType(const std::vector<const sShapeData*>& shapes);

// The vertices (sum of endNumber - startNumber + 1) and indices that the shapes add as a
// primitive of the given type: a strip takes the sum of indexNumber + 2, one more for an odd
// primitiveNumber, less 2 (a list counting as one strip of 3 a triangle); a list takes three a
// triangle (a list's indexNumber, a strip's triangles without its doubled-index ones). The
// shapes must be valid.
void countShapes(const std::vector<const sShapeData*>& shapes, uint32_t& vertexCount, uint32_t& indexCount,
                 uint32_t type = kPRIMITIVE_TRIANGLESTRIP);

// Among the geometries' descriptions and vertex counts, the last of the description that can
// take `adding` more vertices within kMaxVertices; -1 when none can.
int32_t pickGeometry(const std::vector<uint32_t>& descriptions, const std::vector<uint32_t>& vertexCounts,
                     uint32_t description, uint32_t adding);

// Appends the shapes to vertexBytes (holding baseVertex vertices of the shapes' stride) and
// to sharedIndices, as one primitive of combinedType(shapes). Shapes must be valid and of one
// description and stride; false (nothing changed) when they are not, when there are none, or
// when the vertices would pass kMaxVertices.
bool appendShapes(const std::vector<const sShapeData*>& shapes, uint32_t baseVertex, std::vector<uint8_t>& vertexBytes,
                  std::vector<uint16_t>& sharedIndices, sCombinedPrimitive& out);

// The shadow copy's form: every valid shape (any description and stride) gives its positions
// only (12 bytes a vertex, moved by its matrix) into positions and its pieces, chained into
// one strip whatever they are, into indices, both made anew. The strip's range is 0 .. vertices - 1: the highest index drawn,
// never one past it. False (both empty) as appendShapes refuses.
bool appendPositions(const std::vector<const sShapeData*>& shapes, std::vector<uint8_t>& positions,
                     std::vector<uint16_t>& indices, sCombinedPrimitive& out);

}  // namespace carcombine
