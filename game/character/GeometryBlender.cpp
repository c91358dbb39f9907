// The geometry blender: targets taken from geometries, and their mix.
#include "game/character/GeometryBlender.h"

#include <cstring>

#include "game/character/GeometryBytes.h"

namespace {

// Position and normal: the first six floats of a vertex.
constexpr uint32_t kBlendedBytes = 6 * sizeof(float);

}  // namespace

void cRivalObject::cGeometryBlender::initialize(const _sSerial::_sGeometry* geometry) {
  destroy();
  // This count is fixed until the next initialize and bounds everything after it: addGeometry
  // refuses larger geometries and blend cuts its range to it.
  ulVertexNumber = geometry != nullptr ? static_cast<uint32_t>(geometry->vertexNumber) : 0;
  strName = geometry != nullptr ? geometry->getName() : "";
}

void cRivalObject::cGeometryBlender::destroy() { aTargets.clear(); }

bool cRivalObject::cGeometryBlender::addGeometry(const _sSerial::_sGeometry* geometry) {
  if (geometry == nullptr) return false;
  const uint32_t n = static_cast<uint32_t>(geometry->vertexNumber);
  if (n > ulVertexNumber || !character_geometry::holds(geometry, 0, n, kBlendedBytes)) return false;
  const uint8_t* bytes = character_geometry::vertexBytes(geometry);
  const uint32_t stride = static_cast<uint32_t>(geometry->strideSize);
  // Each target gets ulVertexNumber entries whatever the geometry has. With a blender of 100
  // vertices and a geometry of 80, entries 80 to 99 stay zero, so blend can index any target
  // without asking for its size.
  std::vector<sVertex> target(ulVertexNumber, sVertex{{0, 0, 0, 0}, {0, 0, 0, 0}});
  for (uint32_t v = 0; v < n; ++v) {
    float f[6];
    std::memcpy(f, bytes + static_cast<size_t>(v) * stride, kBlendedBytes);
    target[v].position = {f[0], f[1], f[2], 0.0f};
    target[v].normal = {f[3], f[4], f[5], 0.0f};
  }
  aTargets.push_back(std::move(target));
  return true;
}

void cRivalObject::cGeometryBlender::blend(void* destination, uint32_t stride, uint32_t a, uint32_t b, float weight,
                                           uint32_t first, uint32_t count) const {
  const uint32_t n = getGeometryNumber();
  // Zero targets must be caught here, before the modulo below divides by n. The destination's size
  // is not known, so the caller must provide room for the vertices written.
  if (destination == nullptr || n == 0 || first >= ulVertexNumber || stride < kBlendedBytes) return;
  // Cannot wrap, as first is below the vertex count: with 100 vertices, first 90 and count 20, ten
  // are written.
  if (count > ulVertexNumber - first) count = ulVertexNumber - first;
  const sVertex* A = aTargets[a % n].data();
  const sVertex* B = aTargets[b % n].data();
  // The weight belongs to target a: 0.25 mixes a quarter of a with three quarters of b. It is not
  // clamped.
  const float w = weight;
  const float u = 1.0f - weight;
  auto* out = static_cast<uint8_t*>(destination);
  for (uint32_t i = 0; i < count; ++i) {
    const sVertex& va = A[first + i];
    const sVertex& vb = B[first + i];
    const float f[6] = {w * va.position.x + u * vb.position.x, w * va.position.y + u * vb.position.y,
                        w * va.position.z + u * vb.position.z, w * va.normal.x + u * vb.normal.x,
                        w * va.normal.y + u * vb.normal.y,     w * va.normal.z + u * vb.normal.z};
    std::memcpy(out + static_cast<size_t>(i) * stride, f, kBlendedBytes);
  }
}
