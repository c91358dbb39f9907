// _velmBlurBelt (module 120): the band a moving edge sweeps, such as the trail of a swung
// blade. Two points on the followed object (two nodes, or one node with two offsets) go into
// two position histories every frame, one Kochanek-Bartels spline runs through each, and the
// band between them is one strip of n cross-sections from the newest positions back. Each
// edge has its colour and alpha (falling off along the band, fading out after the emission
// end), can be pulled along the cross-section, and the band can shift towards the eye; in the
// frame-buffer mode each vertex takes its place on the screen in the copy, pushed along the
// band's cross direction, so the picture behind is smeared across it. Slots follow whole
// frames of belt time.
//
// Sound handling: a history or segment field below 1 fails the start; a fade duration of 0 or
// below fades out at once after the emission end; the key arrays start zero-filled; the
// frame-buffer mode without a leaf texture keeps the reset coordinates; no current camera
// skips the frame's rebuild.
#pragma once

#include <cstdint>

#include "kit2d/math/qet_interpolation.h"
#include "kit2d/momentum/velm_trail_common.h"
#include "kit2d/velk_mom_base.h"

class _velmBlurBelt : public _velkMomBase {
public:
  static constexpr uint32_t kParamSize = 144;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId();

  _velmBlurBelt(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmBlurBelt() override;

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // ---- Own operations ----
  void _SetInit();
  void _FadeOut();
  void _GetUseMatrix(QetMatrix* out, QetMatrix* m) const { velmUseMatrix(this, out, m); }
  void _GetNodeWorldPos2(KfVector* a, KfVector* b, QetMatrix* m) const;
  // Pulls p along dir: mode 1 a ramp of i / n, mode 2 a tent, others nothing.
  void _RevisionVertex(long mode, KfVector* p, KfVector* dir, long i, float amount) const;
  void _ApproachToPoint(KfVector* a, KfVector* b, KfVector* eye) const;
  bool _CalculateFBUV(KfVector* p, float* u, float* v) const;
  void _UpdateVertex(float step, QetMatrix* m);
  // A debug hook; never called.
  void _DrawLine() {}

  struct Edge {
    int32_t node;
    KfVector offset;
    float colour[3];
    float alpha;
    int32_t revisionMode;
    float revision;
    float uvShift;
  };
  struct Param {
    int32_t gateSource;
    float startTime, emissionEnd, fade;
    int32_t historyField, segmentField;
    float alphaDecrease;
    int32_t uvMode, blendMode;
    Edge edge[2];
    float shift;
    float fb[4];
  };
  Param _param = {};

  XolTextureVertex* _pVertex = nullptr;
  XolTexture* _pTexture = nullptr;
  int32_t* _pAlpha = nullptr;
  QetInterpolationKBSpline* _pSpline[2] = {nullptr, nullptr};
  QetInterpolationKBSpline::Key* _pKeys[2] = {nullptr, nullptr};
  KfVector* _pHistory[2] = {nullptr, nullptr};
  float* _pKeyTime = nullptr;
  int32_t* _pFilled = nullptr;
  int32_t _vertexNum = 0;
  int32_t _sectionNum = 0;
  int32_t _newest = 0;
  int32_t _historyNum = 0;
  int32_t _fadeStep = 0;
  int32_t _surface = 0;
  int32_t _blend = 3;
  float _beltTime = 0.0f;
  float _prevWhole = 0.0f;
  VelmFrameBufferMap _fbMap;

private:
  void _decode();
  void _release();
};
