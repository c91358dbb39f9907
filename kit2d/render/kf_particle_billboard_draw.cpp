// Drawing a particle system: its live vertices through the shared particle vertex buffer as
// one packet of camera-facing quads.
#include <cstring>

#include "kit2d/render/kf_particle_billboard.h"
#include "kit2d/render/xol_env.h"

namespace {

// The particle vertex without its last word, which the expansion does not read.
constexpr size_t kCopiedBytes = 11 * 4;

void drawStored(const KfParticleBillboard* sys) {
  XolEnv* env = g_pEnv;
  if (env == nullptr || env->_pAttribute == nullptr || sys->liveCount <= 0) return;
  XolParticleVertex* buffer = XolEnv::_pParticleVertexBuffer;
  if (buffer == nullptr) return;
  // A system with more live particles than the shared buffer holds draws the first ones.
  const uint32_t live = static_cast<uint32_t>(sys->liveCount);
  const uint32_t n = live < XolEnv::_particleVtxBufSize ? live : XolEnv::_particleVtxBufSize;
  for (uint32_t i = 0; i < n; ++i) {
    if (i + 8 < n) __builtin_prefetch(&sys->vertices[i + 8]);
    std::memcpy(&buffer[i], &sys->vertices[i], kCopiedBytes);
  }
  const uint8_t saved = env->_pAttribute->blendCode;
  env->_stackAttribute();
  env->_pAttribute->blendCode = static_cast<uint8_t>(sys->blendCode);
  XolPrimitiveBegin();
  XolPrimitiveSetType(kXolPrimitiveParticles, 1);
  XolPrimitiveSetTexture(sys->texture, sys->vertices[0].last);
  XolPrimitiveSetParticleVertex(buffer, static_cast<int32_t>(n));
  XolPrimitiveEnd();
  env->_stackAttribute();
  env->_pAttribute->blendCode = saved;
}

}  // namespace

void XolParticleBillboardDraw(KfParticleBillboard* sys) {
  if (sys == nullptr) return;
  const XolEnv* env = g_pEnv;
  sys->texture = env != nullptr ? env->_pTexture : nullptr;
  sys->blendCode = env != nullptr && env->_pAttribute != nullptr ? static_cast<int8_t>(env->_pAttribute->blendCode) : 0;
  drawStored(sys);
}

void _DrawParticleNow(const KfParticleBillboard* sys) {
  if (sys == nullptr) return;
  drawStored(sys);
}
