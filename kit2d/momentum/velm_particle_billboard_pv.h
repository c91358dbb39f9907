// _velmParticleBillboardPV (module 103): a cloud of camera-facing particles of its own at one
// leaf, emitted in batches at a fixed interval from a sphere or a box around a centre (fixed,
// or placed relative to the current camera), in the leaf's space or left in world space where
// they were made. A start may pre-warm the cloud so that it looks as if it had been running.
// The exec side emits and removes; the draw side moves, ages, recolours and draws every
// particle with the frame step the exec side stored (a second draw in a frame moves nothing).
//
// The pool, the lists, the curves, the cells and the per-particle step are the PV particle
// core's (velm_particle_pv_core.h), shared with the sparkling tail.
#pragma once

#include <cstdint>

#include "kit2d/momentum/velm_particle_pv_core.h"

class _velmParticleBillboardPV : public VelmParticlePVCore {
public:
  // The parameter block's length.
  static constexpr uint32_t kParamSize = 232;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId();

  _velmParticleBillboardPV(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmParticleBillboardPV() override;

  // The start: pool, curves and cells anew, the emission timer at the interval, the pre-warm.
  void ExecCalling1st(QetMatrix* m, float step) override;
  // The stored step, a batch when the timer has reached the interval, the camera axes, the
  // removal pass.
  void ExecCallingNow(QetMatrix* m, float step) override;
  // Every particle stepped by the stored step and drawn.
  void DrawCallingNow(QetMatrix* m, float step) override;

  // Makes the record a particle of the emitter under the matrix; 0 for a null record, else 1.
  int _CreateParticle(VelmParticlePV* p, const QetMatrix* m);
  // One pre-warm step: the removal rule, then (unless marked) age, scale time and motion.
  void _ParticlePreExec(VelmParticlePV* p, float step);

  // The block's own fields (the shared ones are the core's _params).
  struct Own {
    int32_t shape;  // 1 sphere surface, 2 box volume, 3 box surface, other sphere volume
    uint32_t world;
    float centre[3];
    uint32_t camera;
    float radius;
    float box[3];
    float interval;
    int32_t perEmission;
    float prewarm;
  };
  Own _own = {};
  int32_t _surfaceIndex = 0;  // copied at the start
  float _emissionTimer = 0.0f;

private:
  void _decodeOwn();
};
