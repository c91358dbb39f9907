// _sPrimitive's one-call drawing: a primitive or camera-facing billboards from the current
// state, queued on the current scene manager.
#include <cstring>
#include <new>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "platform/Platform.h"

namespace {

// The six corners of a billboard in the order of its two triangles: (+1, +1), (-1, +1),
// (-1, -1), then (-1, -1), (+1, -1), (+1, +1).
constexpr float kCornerX[6] = {1, -1, -1, -1, 1, 1};
// Read with the same index as kCornerX; the signs also choose the texture coordinates.
constexpr float kCornerY[6] = {1, 1, -1, -1, -1, 1};

// w and h are half extents, laid along columns 0 and 1 of b, the camera's right and up directions.
// With b the identity, centre (10, 0, 0), w = 2 and h = 1, corner 1 is (8, 1, 0).
void corner(const _sSerial::_sMatrix34& b, float cx, float cy, float cz, float w, float h, int k, float out[3]) {
  const float sx = kCornerX[k] * w;
  const float sy = kCornerY[k] * h;
  out[0] = cx + sx * b.m[0][0] + sy * b.m[0][1];
  out[1] = cy + sx * b.m[1][0] + sy * b.m[1][1];
  out[2] = cz + sx * b.m[2][0] + sy * b.m[2][1];
}

}  // namespace

void _sPrimitive::drawPrimitive(const void* vertices, uint32_t vertexNumber, uint32_t matrixMode,
                                uint32_t primitiveType, uint32_t format) {
  // Without a manager there is nowhere to queue: nothing is reserved.
  if (pSceneManagerCurrent == nullptr) return;
  _sPrimitive p;
  if (!p.setupFromCurrent(primitiveType, format, vertexNumber)) return;
  const uint32_t stride = getVertexSize(format);
  if (vertices != nullptr && vertexNumber != 0) {
    std::memcpy(p.pVertexList, vertices, static_cast<size_t>(stride) * vertexNumber);
  }
  // The matrix is baked into the reserved copy, so changing matrixCurrent afterwards does not move
  // this primitive.
  transformPositions(static_cast<uint8_t*>(p.pVertexList), vertexNumber, stride, matrixCurrent);
  p.attribute.ulCullMode = matrixMode == 0 ? _sScene::kCULLMODE_NONE : _sScene::kCULLMODE_CW;
  if (pTextureCurrent != nullptr) p.attribute.pTexture = pTextureCurrent;
  p.attribute.ulMatrixMode = matrixMode;
  // Comes last because queuing copies the attribute; settings made after it would not reach the
  // packet.
  pSceneManagerCurrent->addPrimitive(&p);
}

// textured must agree with B: the texture write is chosen by the size of B, the stride by the
// flag.
template <class B>
static void drawBillboards(const B* billboards, uint32_t number, bool textured) {
  _sSceneManager* manager = _sPrimitive::pSceneManagerCurrent;
  if (manager == nullptr || billboards == nullptr || number == 0) return;
  const _sSerial::_sMatrix34 b = _sPrimitive::getBillboardMatrix(manager->getAttachedCamera());
  // Has to equal getVertexSize of the format passed below: 12 + 8 = 20 for 0x21, 12 for 0x1.
  const uint32_t stride = textured ? 20 : 12;
  // 10922 billboards make 65532 vertices and pass the limit below; 10923 make 65538 and draw
  // nothing.
  const uint64_t count = 6ull * number;
  const uint64_t bytes = count * stride;
  // A packet counts its vertices in 16 bits: more could never be queued, so nothing is
  // allocated or reserved for them.
  if (count > 0xFFFF) return;
  uint8_t* temp = static_cast<uint8_t*>(zuvo::Platform::raw_malloc(static_cast<unsigned>(bytes)));
  if (temp == nullptr) return;
  uint8_t* out = temp;
  for (uint32_t i = 0; i < number; ++i) {
    const B& bb = billboards[i];
    // Halved because the corners lie one extent to either side of the centre.
    const float w = bb.width * 0.5f;
    const float h = bb.height * 0.5f;
    for (int k = 0; k < 6; ++k, out += stride) {
      float xyz[3];
      corner(b, bb.x, bb.y, bb.z, w, h, k, xyz);
      std::memcpy(out, xyz, sizeof xyz);
      if constexpr (sizeof(B) == sizeof(_sSerial::_sBillboardVertexPT)) {
        // The +x side takes u1 and the +y side v0, so corner 0 gets (u1, v0) and corner 2 gets
        // (u0, v1).
        const float uv[2] = {kCornerX[k] > 0 ? bb.u1 : bb.u0, kCornerY[k] > 0 ? bb.v0 : bb.v1};
        std::memcpy(out + 12, uv, sizeof uv);
      }
    }
  }
  _sPrimitive p;
  if (p.setupFromCurrent(_sScene::kPRIMITIVETYPE_TRIANGLES, textured ? 0x21 : 0x1, static_cast<uint32_t>(count))) {
    std::memcpy(p.pVertexList, temp, static_cast<size_t>(bytes));
    // Applied after the corners face the camera, so a rotation in matrixCurrent turns them away
    // from it and a translation shifts them all.
    _sPrimitive::transformPositions(static_cast<uint8_t*>(p.pVertexList), static_cast<uint32_t>(count), stride,
                                    _sPrimitive::matrixCurrent);
    if (_sPrimitive::pTextureCurrent != nullptr) p.attribute.pTexture = _sPrimitive::pTextureCurrent;
    p.attribute.ulCullMode = _sScene::kCULLMODE_NONE;
    p.attribute.ulMatrixMode = 0;
    manager->addPrimitive(&p);
  }
  // Reached whether or not the reservation succeeded; the queued vertices are in the work buffer,
  // not here.
  zuvo::Platform::raw_free(temp);
}

void _sPrimitive::drawPolyBillboard3D(const _sSerial::_sBillboardVertexP* billboards, uint32_t number) {
  drawBillboards(billboards, number, false);
}

void _sPrimitive::drawPolyTexBillboard3D(const _sSerial::_sBillboardVertexPT* billboards, uint32_t number) {
  drawBillboards(billboards, number, true);
}
