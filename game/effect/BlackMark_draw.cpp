// cBlackMark: culling the marks and writing the strip.
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex.h"
#include "game/effect/BlackMark.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith_local.h"
#include "game/util/Strip.h"

namespace {

_sSerial::_sVertexPCT vertexOf(const _sSerial::_sVector3d& p, uint32_t colour, float u, float v) {
  _sSerial::_sVertexPCT out;
  out.position = {p.x, p.y, p.z};
  out.color = colour;
  out.uv0 = {u, v};
  return out;
}

// One mark's ribs as vertex pairs after the vertices already written (joined to them by two
// repeated vertices); the next free slot.
template <class Mark>
_sSerial::_sVertexPCT* writeMark(_sSerial::_sVertexPCT* out, const _sSerial::_sVertexPCT* begin, const Mark& m) {
  // Repeats the last written vertex and this mark's first one, so the triangles bridging two marks
  // have no area and draw nothing. The pair also keeps the count even: a 2-rib mark followed by a
  // 3-rib one gives 4 + 2 + 6 = 12 vertices, and each mark starts at an even index with the same
  // winding.
  if (out != begin) {
    *out = out[-1];
    ++out;
    *out++ = vertexOf(m.aRib[0].v3Left, m.aRib[0].ulColor, 0.0f, m.aRib[0].fV);
  }
  for (uint32_t i = 0; i < m.ulCount; ++i) {
    const cBlackMark::sRib& r = m.aRib[i];
    *out++ = vertexOf(r.v3Left, r.ulColor, 0.0f, r.fV);
    *out++ = vertexOf(r.v3Right, r.ulColor, 1.0f, r.fV);
  }
  return out;
}

}  // namespace

void cBlackMark::draw(unsigned long n) {
  _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  _sCamera* camera = main != nullptr ? main->getAttachedCamera() : nullptr;
  _sSerial::_sVertexArray* array = pStrip != nullptr ? pStrip->getVertexArray() : nullptr;
  if (camera == nullptr || array == nullptr) return;
  // Has to run before the isVisible calls below, which test the spheres against this frustum.
  camera->updateViewFrustum();
  const _sSerial::_sVector3d reference = arith::madd(camera->vPosition, camera->vDirection, camera->fNear);

  // The writes below have no bounds check and rely on room for kVertexNumber vertices: 128 dynamic
  // and 1776 static ribs make 3808, plus 40 for joins.
  auto* begin = static_cast<_sSerial::_sVertexPCT*>(array->getBuffer());
  _sSerial::_sVertexPCT* out = begin;
  for (const sDynamicMark& m : aDynamicMark) {
    if (m.ulCount != 0 && isVisible(m.v4Sphere, reference, camera, kDrawDistance)) out = writeMark(out, begin, m);
  }
  for (const sStaticMark& m : aStaticMark) {
    if (m.ulCount != 0 && isVisible(m.v4Sphere, reference, camera, kDrawDistance)) out = writeMark(out, begin, m);
  }
  // With no mark in view nothing is flushed or queued.
  if (out == begin) return;
  pStrip->flush(static_cast<unsigned long>(out - begin));
  pStrip->draw(n);
}
