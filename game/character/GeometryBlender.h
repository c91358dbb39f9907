// cRivalObject::cGeometryBlender: the expression targets of one blend-shape mesh, each the
// position and normal of every vertex, and their mix written into a vertex buffer. Target 0
// is the mesh's base geometry, target k its blend geometry k - 1; the models of a character
// find the blender of a mesh by the base geometry's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/zirn_math.h"
#include "game/character/RivalObject.h"

class cRivalObject::cGeometryBlender {
public:
  // A target's vertex: the fourth components are not used.
  struct sVertex {
    _sSerial::_sVectorStruct4d position;
    _sSerial::_sVectorStruct4d normal;
  };

  cGeometryBlender() = default;
  ~cGeometryBlender() { destroy(); }
  cGeometryBlender(const cGeometryBlender&) = delete;
  cGeometryBlender& operator=(const cGeometryBlender&) = delete;

  // Frees the targets; the vertex count and the name become the geometry's.
  void initialize(const _sSerial::_sGeometry* geometry);
  // Frees the targets (the name and the vertex count stay).
  void destroy();
  // Appends the geometry's positions (its first three floats) and normals (the next three),
  // one per vertex, strideSize apart. False, with nothing added, for a geometry with more
  // vertices than the blender's, or without the vertex bytes or stride that claims.
  bool addGeometry(const _sSerial::_sGeometry* geometry);
  // For vertices first to first + count - 1 (those below the vertex count only), writes at
  // destination + (v - first) x stride the six floats weight x A + (1 - weight) x B of
  // targets a and b taken modulo the target count; the other bytes of each vertex stay.
  void blend(void* destination, uint32_t stride, uint32_t a, uint32_t b, float weight, uint32_t first,
             uint32_t count) const;

  const char* getName() const { return strName.c_str(); }
  uint32_t getGeometryNumber() const { return static_cast<uint32_t>(aTargets.size()); }
  uint32_t getVertexNumber() const { return ulVertexNumber; }
  const sVertex* getTarget(uint32_t k) const { return k < aTargets.size() ? aTargets[k].data() : nullptr; }

private:
  std::string strName;
  std::vector<std::vector<sVertex>> aTargets;
  uint32_t ulVertexNumber = 0;
};
