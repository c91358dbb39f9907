// Expressions: the blend targets mixed into the model's own vertices and uploaded, the face's
// replacement textures, and the outlines of blended meshes rewritten from their vertices.
#include <cstring>

#include "engine/database/opengl/zirn_geometry_gl.h"
#include "game/character/GeometryBlender.h"
#include "game/character/GeometryBytes.h"
#include "game/character/RivalObject.h"
#include "game/character/RivalObjectResource.h"
#include "game/character/VertexEdge.h"
#include "game/renderer/RendererUtility.h"
#include "game/renderer/ShaderState.h"

namespace {

// Faces have seven mouth shapes each.
constexpr uint32_t kMouthShapes = cRivalObject::SOUND_MAX;

}  // namespace

// Faces and mouths share one flat index, seven mouths to a face: face 2 with mouth 3 becomes 2 x 7
// + 3 = 17. A mouth of SOUND_MAX or more would run into the next face, as nothing here checks the
// range.
void cRivalObject::setExpression(uint32_t faceA, SOUND_ID mouthA, uint32_t faceB, SOUND_ID mouthB, float weight) {
  setExpression(faceA * kMouthShapes + mouthA, faceB * kMouthShapes + mouthB, weight);
}

void cRivalObject::setExpression(uint32_t a, uint32_t b, float weight) {
  for (const sBlendTarget& target : aBlendTargets) {
    uint8_t* vertices = character_geometry::vertexBytes(target.geometry);
    const uint32_t stride = static_cast<uint32_t>(target.geometry->strideSize);
    // Only the target's own vertex range is blended and uploaded. With a stride of 32, first 100
    // and count 50, the upload starts at byte 3200 and is 1600 bytes long.
    uint8_t* first = vertices + static_cast<size_t>(stride) * target.first;
    target.blender->blend(first, stride, a, b, weight, target.first, target.count);
    cRendererUtility::writeToVBO(target.geometry, first, stride * target.first, stride * target.count);
  }
  if (pResource != nullptr) {
    // Textures are switched, not mixed: a's face shows above a weight of 0.5, b's at 0.5 and
    // below. The division drops the mouth again, so index 17 gives face 2.
    const uint32_t face = (weight > 0.5f ? a : b) / kMouthShapes;
    for (const sReplaceTexture& r : aReplaceTextures) {
      // Each face has two textures in a row, so face 2 with member 1 takes texture 5. The 64-bit
      // sum keeps a huge face number from wrapping round to a valid index.
      const uint64_t index = uint64_t{2} * face + r.member;
      if (index >= pResource->getReplaceTextureNumber()) continue;
      r.shaderState->setTexture(r.slot, pResource->getReplaceTexture(static_cast<uint32_t>(index)));
    }
  }
  // Outlines come last because refreshEdge() copies positions and normals out of the vertices
  // blended above.
  for (const sBlendEdge& edge : aBlendEdges) refreshEdge(edge);
}

void cRivalObject::refreshEdge(const sBlendEdge& edge) {
  const uint8_t* mesh = character_geometry::vertexBytes(edge.source);
  uint8_t* outline = character_geometry::vertexBytes(edge.edge);
  const size_t meshStride = static_cast<uint32_t>(edge.source->strideSize);
  const size_t outlineStride = static_cast<uint32_t>(edge.edge->strideSize);
  const cEdgeResource::sVertexIndexTable& table = *edge.table;
  constexpr size_t kVector = 3 * sizeof(float);
  size_t at = 0;
  for (uint32_t q = 0; q < table.getGroupNumber(); ++q) {
    // k must be at least 2, for the two normals, and at most kMaxGroupSize, or the copies overrun
    // the array.
    const uint32_t k = table.groupSizes[q];
    // k positions, then the normals of the first two: k x 12 + 24 bytes.
    float vectors[(cEdgeResource::kMaxGroupSize + 2) * 3];
    for (uint32_t i = 0; i < k; ++i) {
      std::memcpy(vectors + 3 * i, mesh + meshStride * table.indices[at + i], kVector);
    }
    for (uint32_t i = 0; i < 2; ++i) {
      // The normal is read from the 12 bytes straight after the position.
      std::memcpy(vectors + 3 * (k + i), mesh + meshStride * table.indices[at + i] + kVector, kVector);
    }
    const size_t bytes = (k + 2) * kVector;
    // All four corners of a quad get the same bytes, 72 for k = 4; whatever follows them in the
    // outline vertex is left as it was.
    for (uint32_t corner = 0; corner < 4; ++corner) {
      std::memcpy(outline + outlineStride * (4 * q + corner), vectors, bytes);
    }
    at += k;
  }
  cRendererUtility::writeToVBO(edge.edge, outline, 0,
                               static_cast<uint32_t>(outlineStride * 4 * table.getGroupNumber()));
}
