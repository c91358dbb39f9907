// Fuzzes the car combiners' strip assembly: the bytes describe a group of shapes (vertex
// description, stride, vertex and index counts, primitives with their ranges, index runs and
// types, the indices, a base vertex), which are checked and, when sound, joined into one
// primitive of the type of the first one (and, in the shadow's form, one strip). Checked: a
// shape is taken only when its checks pass, no read leaves the buffers (ASan), every written
// index lies inside the appended vertices, the counts agree and a list holds whole triangles.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "game/carmodel/CombinedStrip.h"

using fuzzcheck::check;

namespace {

struct Shape {
  std::vector<uint8_t> vertices;
  std::vector<uint16_t> indices;
  carcombine::sShapeData data;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcheck::ByteReader r{data, size};
  const uint32_t shapeCount = r.take(1) % 4 + 1;
  const uint32_t description = r.take(2);
  const uint32_t stride = r.take(1) % 64;
  const uint32_t base = r.take(2);
  // A turn and a shift, so that the copies are transformed too.
  _sSerial::_sMatrix34 matrix = _sSerial::_sMatrix34::unit;
  matrix.m[0][1] = 1.0f;
  matrix.m[2][3] = -3.0f;
  std::vector<Shape> shapes(shapeCount);
  for (Shape& s : shapes) {
    const uint32_t vertexCount = r.take(2) % 512;
    const uint32_t indexCount = r.take(1);
    const uint32_t primitives = r.take(1) % 8;
    s.vertices.resize(static_cast<size_t>(vertexCount) * stride);
    for (uint8_t& b : s.vertices) b = static_cast<uint8_t>(r.take(1));
    for (uint32_t i = 0; i < indexCount; ++i) s.indices.push_back(static_cast<uint16_t>(r.take(2)));
    for (uint32_t p = 0; p < primitives; ++p) {
      carcombine::sPrimitive prim;
      prim.primitiveNumber = r.take(1);
      prim.indexStart = r.take(2);
      prim.indexNumber = r.take(2);
      prim.startNumber = r.take(2);
      prim.endNumber = r.take(2);
      // A strip, a triangle list, or a fan (which the checks refuse).
      const uint32_t types[3] = {carcombine::kPRIMITIVE_TRIANGLESTRIP, carcombine::kPRIMITIVE_TRIANGLES, 5};
      prim.primitiveType = types[r.take(1) % 3];
      s.data.primitives.push_back(prim);
    }
    s.data.vertices = s.vertices.data();
    s.data.vertexNumber = vertexCount;
    s.data.strideSize = stride;
    s.data.vertexDesc = description;
    s.data.indices = s.indices.data();
    s.data.indexNumber = indexCount;
    s.data.matrix = &matrix;
  }
  std::vector<const carcombine::sShapeData*> sound;
  for (const Shape& s : shapes) {
    if (carcombine::isValidShape(s.data)) sound.push_back(&s.data);
  }
  if (sound.empty()) return 0;
  uint32_t vertexCount = 0;
  uint32_t indexCount = 0;
  const uint32_t type = carcombine::combinedType(sound);
  carcombine::countShapes(sound, vertexCount, indexCount, type);
  std::vector<uint8_t> bytes(static_cast<size_t>(base) * stride, 0);
  std::vector<uint16_t> shared = {0xABCD};
  carcombine::sCombinedPrimitive out;
  const bool taken = carcombine::appendShapes(sound, base, bytes, shared, out);
  check(taken == (static_cast<uint64_t>(base) + vertexCount <= carcombine::kMaxVertices));
  if (!taken) {
    check(shared.size() == 1 && bytes.size() == static_cast<size_t>(base) * stride);
    return 0;
  }
  check(shared[0] == 0xABCD && shared.size() == 1u + indexCount && out.indexNumber == indexCount);
  check(out.primitiveType == type);
  if (type == carcombine::kPRIMITIVE_TRIANGLES) check(indexCount % 3 == 0 && out.primitiveNumber == indexCount / 3);
  check(bytes.size() == (static_cast<size_t>(base) + vertexCount) * stride);
  for (size_t i = 1; i < shared.size(); ++i) check(shared[i] >= base && shared[i] < base + vertexCount);
  check(out.startNumber >= base && out.endNumber < base + vertexCount);
  // The shadow form over the same shapes: positions only, one strip from vertex 0.
  uint32_t stripIndices = 0;
  carcombine::countShapes(sound, vertexCount, stripIndices);
  std::vector<uint8_t> positions;
  std::vector<uint16_t> indices;
  if (carcombine::appendPositions(sound, positions, indices, out)) {
    check(out.primitiveType == carcombine::kPRIMITIVE_TRIANGLESTRIP);
    check(positions.size() == static_cast<size_t>(vertexCount) * 12 && indices.size() == stripIndices);
    check(out.endNumber < vertexCount);
  }
  return 0;
}
