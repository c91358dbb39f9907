// _velmThunder (module 600): a flickering lightning bolt. A Kochanek-Bartels spline runs
// through authored nodes (in the leaf's frame, in world space, from the leaf's position or on
// a node of the branch's coordinate object, each shaken by a random offset); the spline is
// sampled at evenly spaced points, every point shaken again, and a camera-facing ribbon laid
// through them, cut into strips that each run once along the texture and take the texture's
// surfaces in turn. Colours ramp from a first over a middle to a last colour, each drawn
// within a tolerance; node offsets and point data are drawn again at authored intervals.
//
// Sound handling: a strip count of 0 (no layout) fails at construction with the other
// refusals; node kinds outside -1 to 2 act as kind 0; leaf-colour modes outside 0 to 2 keep
// the point colour; without a camera the view direction falls back to (0, 0, 1).
#pragma once

#include <cstdint>

#include "kit2d/math/qet_interpolation.h"
#include "kit2d/momentum/velm_trail_common.h"
#include "kit2d/velk_mom_base.h"

class _velmThunder : public _velkMomBase {
public:
  static constexpr uint32_t kParamSize = 52;
  static constexpr uint32_t kNodeSize = 56;
  static constexpr uint32_t kStyleSize = 44;

  // Module bits in the flags word.
  static constexpr uint32_t kBuilt = 0x1;
  static constexpr uint32_t kRandomFirst = 0x2;
  static constexpr uint32_t kRandomMiddle = 0x4;
  static constexpr uint32_t kRandomLast = 0x8;
  static constexpr uint32_t kRandomWidth = 0x10;
  static constexpr uint32_t kNodeRefresh = 0x20;
  static constexpr uint32_t kPointRefresh = 0x40;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId();

  _velmThunder(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmThunder() override;

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  struct Style {
    float amplitude[3];
    XolColorReal current, base, tolerance;
  };
  struct Point {
    KfVector spline;
    KfVector offset;
    KfVector final;
    Style* style;
    float halfWidth;
    XolColorReal colour;
    int32_t ramp;
  };

  void _RefreshCenterPos(QetMatrix* m, int redraw);
  void _RefreshPolyLine();
  void _Refresh(QetMatrix* m);
  static void _SetRandomColor(XolColorReal* out, const XolColorReal* base, const XolColorReal* tolerance);
  static void _ClipColorTolerance(float* tolerance, float base);
  void _release();

  int32_t _blend = 0;
  QetInterpolationKBSpline _spline;
  QetInterpolationKBSpline::Key* _pKeys = nullptr;
  uint32_t _nodeNum = 0;
  KfVector* _pNodePos = nullptr;
  XolTextureVertex* _pVertex = nullptr;
  Point* _pPoints = nullptr;
  uint32_t _pointNum = 0;
  float _pointNumF = 0.0f;
  float _halfWidth = 0.0f;
  float _widthRange = 0.0f;
  Style _style[3] = {};  // first, middle, last
  QetMatrix _inverse = {};
  uint32_t _stripNum = 0;
  uint32_t _perStrip = 0;
  int32_t _pull = 0;
  KfVector _middle = {};
  KfVector _pullVector = {};
  float _nodeTimer = 0.0f;
  float _pointTimer = 0.0f;
  float _ramp1 = 0.0f;
  float _ramp2 = 0.0f;
  float _textureLength = 0.0f;
  uint32_t _rampLength[2] = {0, 0};
  // Refused at construction: a re-initialisation, which clears the error flag, starts nothing.
  bool _refused = false;

private:
  _velqMomParam _item(uint32_t at, uint32_t bytes) const;
};
