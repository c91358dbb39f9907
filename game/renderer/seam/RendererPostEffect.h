// iRendererPostEffect: what the renderer's state services call of its post effects (the
// effects themselves are made by the renderer's set-up): filling the current render target
// with one colour through the post effects' "fill" program and a full quad. The post effects
// implement it; the renderer holds it as pPostEffect, null until the set-up makes them.
#pragma once

#include "engine/math/zirn_math.h"

class iRendererPostEffect {
public:
  virtual ~iRendererPostEffect() = default;
  virtual void fillRenderTarget(const _sSerial::_sVector4d& colour) = 0;
};
