// _velmSparklingTail (module 105): a trail of sparkling particles behind a moving head. The
// head follows one node of the 3D object the leaf's branch is attached to (or the leaf's own
// translation), and every frame the module makes a random number of particles spread over the
// path the head covered since the frame before: a straight segment, a quadratic Bezier curve
// through the last three heads or a spline through the last five, so the trail has no gaps
// however fast the head moves. The particles are the PV particle core's (the same record,
// pool, motion, removal, curves, cells and flight angle as module 103), always in world space.
//
// The module waits for its start delay; a frame step below 0.0001 pauses the tail after one
// particle at the head, and a normal step resumes it where its history stood. Its companion
// _ElementCtrl (velm_element_ctrl.h) is declared with it; the module makes none.
#pragma once

#include <cstdint>

#include "kit2d/math/qet_interpolation.h"
#include "kit2d/momentum/velm_element_ctrl.h"
#include "kit2d/momentum/velm_particle_pv_core.h"

class _velmSparklingTail : public VelmParticlePVCore {
public:
  static constexpr uint32_t kParamSize = 212;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId();

  _velmSparklingTail(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  // Frees the history, the evaluator, the key times and keys, the path spline.
  ~_velmSparklingTail() override;

  // The core's start, then the history and the path of the tail shape (a shape outside 0 to
  // 2 fails the start).
  void ExecCalling1st(QetMatrix* m, float step) override;
  // The delay, the pause, the history, the frame's particles on the head's path, the camera
  // axes and the removal pass.
  void ExecCallingNow(QetMatrix* m, float step) override;
  // Every particle stepped by the stored step and drawn, in world space.
  void DrawCallingNow(QetMatrix* m, float step) override;

  // ---- Own operations ----
  // Makes the record a particle at the position; 0 for a null record, else 1.
  int _CreateParticle(VelmParticlePV* p, const KfVector& position);
  int _CreateScaleSplineObject() { return _CreateSplineObject(); }
  // The n path keys and the path spline made from them: 1, or 0 when either cannot be had.
  int _CreatePointSplineObject();
  // The head: the node of the branch's object under the attach mode's base matrix with the
  // offset turned by the node, or the leaf matrix's translation plus the offset.
  void _GetNodeWorldPos(KfVector* out, const QetMatrix* m) const;
  // The base matrix of the branch's attach mode: 1 the trunk's matrix, 2 the leaf's, else the
  // identity.
  void _GetUseMatrix(QetMatrix* out, const QetMatrix* m) const;
  // (1 - t) x the newest head + t x the one before.
  void _GetLinearPoint(KfVector* out, float t) const;
  // v clamped into [low, high].
  static float _Crumple(float v, float low, float high) { return v < low ? low : (v < high ? v : high); }

  // The block's own fields.
  struct Own {
    int32_t shape;  // 0 segments, 1 Bezier, 2 spline
    float startDelay;
    int32_t minimum, maximum;
    int32_t node;
    float offset[3];
  };
  Own _own = {};
  KfVector* _pHistory = nullptr;  // newest first
  uint32_t _historyNum = 0;
  uint32_t _validNum = 0;
  QetInterpolationBezierAD3Point* _pBezier = nullptr;
  float* _pKeyTime = nullptr;
  QetInterpolationKBSpline::Key* _pPathKeys = nullptr;
  QetInterpolationKBSpline* _pPathSpline = nullptr;
  bool _paused = false;

private:
  void _decodeOwn();
  void _releaseTail();
  // The particles of the frame: k of them on the path from the newest head back.
  void _emit(int64_t k);
  // The particles per frame: minimum + a draw modulo the range (the minimum, at least 0,
  // when the maximum lies below it).
  int64_t _frameCount();
};
