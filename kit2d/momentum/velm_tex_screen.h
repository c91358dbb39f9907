// _velmTexScreen (module 611): one textured quad in screen space. Its four corners move and
// change colour along timed tracks, it can follow the projected screen position of the leaf
// (or of the coordinate object's node), its texture coordinates can scroll, and on a leaf
// whose texture holds the copy of the frame buffer the coordinates are scaled so that 0..1
// spans the copied screen picture. The module draws the leaf's own texture.
//
// Authored modes outside 0 to 2 give mode value 0. The sort group the module sets stays set
// after its draw, and with follow mode 0 so does its depth translation on the leaf matrix: the
// branch's later draws see both.
#pragma once

#include <cstdint>

#include "kit2d/momentum/velm_trail_common.h"
#include "kit2d/velk_mom_base.h"

// The leaf status mark: the leaf's texture holds a copy of the frame buffer.
constexpr uint16_t kVelmLeafFrameBufferCopy = 0x8;

class _velmTexScreen : public _velkMomBase {
public:
  static constexpr uint32_t kParamSize = 76;
  static constexpr uint32_t kCornerSize = 64;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId();

  _velmTexScreen(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmTexScreen() override;

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // The four vertices from the tracks, scrolled by one step when scroll is not 0.
  void _refreshPolygon(int scroll, QetMatrix* m);

  struct Track {
    int32_t active;
    float start[4];
    float end[4];
    float current[4];
    float offset[4];
    int32_t startTime, endTime;
    int32_t reserved;
    int32_t duration;
    float remaining;
    float prevStep;
  };
  // Starts the track over [startTime, endTime] from start to end.
  static void _startTrack(Track* t, const float start[4], const float end[4], int32_t startTime, int32_t endTime);
  // The track at whole module time t after a frame of the step.
  static void _updateTrack(Track* t, int32_t time, float step);

  XolTexture* _pTexture = nullptr;
  XolTextureVertex* _pVertex = nullptr;  // 4
  Track* _pPosition = nullptr;           // 4
  Track* _pColour = nullptr;             // 4
  int32_t _follow = 0;
  int32_t _sortOffset = 0;
  float _depth = 0.0f;
  int32_t _blend = 0;
  uint32_t _attributeOption = 0;
  float _scrollU = 0.0f;
  float _scrollV = 0.0f;
  int32_t _scrollA = 0;
  int32_t _scrollB = 0;
  int32_t _mode = 0;
  uint32_t _leafColour = 0;

private:
  void _release();
};
