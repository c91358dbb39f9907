// cVost2DBackMirror: the frame around the back-mirror view, a plain effect on its resource
// started on branch 0; its per-frame logic does nothing.
#pragma once

#include "game/screens2d/VostEffect.h"

class cVost2DBackMirror : private cVostEffect {
public:
  explicit cVost2DBackMirror(const char* resource);
  void destroy() override;
  void tick(float step) override;
  virtual void initialize();

  // What its owner reaches of the effect.
  cVostEffect* effect() { return this; }

private:
  using cVostEffect::initialize;
};
