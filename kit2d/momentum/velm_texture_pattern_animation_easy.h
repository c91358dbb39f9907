// _velmTexturePatternAnimationEasy (module 254): steps through the cells of one sprite sheet
// from a first to a last cell, a fixed number of frames each, forwards or backwards and
// through the sheet's end when the range wraps, looping or finishing past the last cell; the
// start cell may be drawn. The cell shows through the quad leaf's UV rectangle or the 3D
// object's layer 0 offset.
//
// Block (40 bytes): frames per cell (f32, at least 0.0001), columns, rows (0: as many as
// columns), texture index, surface index, first cell, last cell, loop flag, direction (0
// forwards, 1 backwards), start (1 drawn, else the first cell).
#pragma once

#include "kit2d/momentum/velm_texture_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmTexturePatternAnimationEasy : public _velkMomBase {
public:
  static constexpr unsigned long kId = 254;
  static constexpr uint32_t kBlockBytes = 40;

  _velmTexturePatternAnimationEasy(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;

  XolTexture* _pTexture = nullptr;
  int32_t _cell = 0;
  int32_t _cellCount = 0;
  int32_t _columns = 0;
  int32_t _rows = 0;
  int32_t _direction = 0;
  float _remaining = 0.0f;
  VelmUvRect _rect;

private:
  enum class Run { kNone, kSingle, kUp, kUpWrap, kDownWrap, kDown };
  Run run() const;
  // One cell on in the run's direction: false when that passed the last cell.
  bool stepCell();
};
