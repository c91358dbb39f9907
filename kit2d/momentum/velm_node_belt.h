// _velmNodeBelt (module 121): a streak racing along a chain of nodes of the followed object.
// A head travels from the first node entry to the last, one entry every few frames; the band
// has F cross-sections where the head was in each of the last F frames, each as wide as the
// head's interpolated width there, coloured by the head's current place and turned towards
// the camera. At the last entry the head waits until the band has drained into it, then the
// run starts again.
//
// Sound handling: a node list of fewer than two entries or a band length below 1 fails the
// start; fewer than one frame per segment counts as one; nothing is drawn before the band's
// first build; without a current camera the frame's band is not rebuilt.
#pragma once

#include <cstdint>

#include "kit2d/momentum/velm_trail_common.h"
#include "kit2d/velk_mom_base.h"

// out := the translation of the object's node under the base.
void GetNodeWorldPos(XolObject3D* object, QetMatrix* base, long node, KfVector* out);
// out := that translation plus the offset turned by the node matrix.
void GetNodeWorldOffPos(XolObject3D* object, QetMatrix* base, long node, KfVector* offset, KfVector* out);

class _velmNodeBelt : public _velkMomBase {
public:
  static constexpr uint32_t kParamSize = 24;
  static constexpr uint32_t kNodeSize = 36;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId();

  _velmNodeBelt(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmNodeBelt() override;

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  void _init(QetMatrix* m);
  void _addFrame(QetMatrix* m, float step);
  void _execPolygonMode(QetMatrix* m);

  struct NodeEntry {
    int32_t node;
    KfVector offset;
    float halfWidth;
    float r, g, b, a;
  };
  struct Frame {
    int32_t segment;
    float fraction;
  };

  XolTexture* _pTexture = nullptr;
  XolTextureVertex* _pVertex = nullptr;
  NodeEntry* _pNodes = nullptr;
  Frame* _pFrames = nullptr;
  int32_t _headSegment = 0;
  int32_t _nodeNum = 0;
  int32_t _framesPerStep = 0;
  int32_t _frameCounter = 0;
  int32_t _bandLength = 0;
  int32_t _preRoll = 0;
  float _cameraShift = 0.0f;
  int32_t _blend = 0;
  int32_t _endFlag = 0;
  int32_t _wait = 0;
  bool _built = false;

private:
  void _release();
};
