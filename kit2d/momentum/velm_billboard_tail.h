// _velmBillboardTail (module 122): a camera-facing ribbon behind a moving point. The point is
// a node of the object the leaf's branch follows, moved by an offset in the node's frame (or
// the leaf's own position); every frame it goes into a position history of H slots, the
// history is resampled into the ribbon's n points (linearly or along a Kochanek-Bartels
// spline), the points move towards the eye, and each spreads into two vertices across the line
// of sight with a width that tapers from the head. One colour; its alpha falls off along the
// ribbon and fades out after the emission end, when the module marks itself deleted. The
// texture runs along the ribbon, over the leaf's UV rectangle, or from each vertex's place on
// the screen in a copy of the frame buffer.
//
// A block with a history or segment field below 1 (no two slots, no two points) or a fade
// duration of 0 or below is handled soundly: the first fails the start, the second fades out
// at once after the emission end. Without a current camera the frame records its position but
// rebuilds nothing.
#pragma once

#include <cstdint>

#include "kit2d/math/qet_interpolation.h"
#include "kit2d/momentum/velm_trail_common.h"
#include "kit2d/velk_mom_base.h"

class _velmBillboardTail : public _velkMomBase {
public:
  static constexpr uint32_t kParamSize = 104;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId();

  _velmBillboardTail(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmBillboardTail() override;

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // ---- Own operations ----
  void _SetInit();
  void _FadeOut();
  void _GetLinearPosition(KfVector* out, long i) const;
  void _GetNodeWorldPos(KfVector* out, QetMatrix* m) const;
  void _ApproachToPoint(KfVector* p, KfVector* target) const { velmApproach(p, *target, _param.shift); }
  // False (writing nothing) without a texture or a camera.
  bool _CalculateFBUV(KfVector* p, float* u, float* v) const;
  void _UpdateVertex(float step, QetMatrix* m);

  struct Param {
    int32_t gateSource;
    float startTime, emissionEnd, fade;
    int32_t historyField, segmentField;
    float alphaDecrease;
    int32_t uvMode, blendMode, node;
    float headWidth, tailWidth;
    int32_t orientation, interpolation;
    KfVector offset;
    float colour[3];
    float headAlpha, shift;
    float fb[4];  // x0, x1, y0, y1
  };
  Param _param = {};

  int32_t _vertexNum = 0;
  int32_t _pointNum = 0;
  float _tailTime = 0.0f;
  int32_t _newest = 0;
  int32_t _historyNum = 0;
  float _fadeStep = 0.0f;
  int32_t _surface = 0;
  int32_t _blend = 3;
  float _headHalfWidth = 0.0f;
  float _halfWidthStep = 0.0f;
  VelmFrameBufferMap _fbMap;
  int32_t _spline = 0;
  XolTexture* _pTexture = nullptr;
  XolTextureVertex* _pVertex = nullptr;
  float* _pAlpha = nullptr;
  QetInterpolationKBSpline::Key* _pKeys = nullptr;
  int32_t* _pFilled = nullptr;
  KfVector* _pHistory = nullptr;
  KfVector* _pPoints = nullptr;
  float* _pKeyTime = nullptr;
  QetInterpolationKBSpline* _pSpline = nullptr;

private:
  void _decode();
  void _release();
};
