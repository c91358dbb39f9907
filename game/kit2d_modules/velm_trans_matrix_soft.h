// _velmTransMatrixSoft (2038, filed): the cursor of menus and selection screens. The leaf sits
// on a cell of a grid of columns and rows and walks one cell at a time toward the target cell
// the game writes into the block (sliding on an easing curve, or fading out at the old cell
// and in at the new one), wrapping from the first to the last cell of a row or column (and
// back) in one step; while idle in fade mode it can blink. Exec writes the module's alpha into
// the leaf colour's alpha while started; the started flag stays set after the window.
//
// Block (32-bit signed unless noted): 0 target column, 4 target row (the game's; a target past
// the last cell is written back as 0), 8 column pitch, 12 row pitch, 16 columns per page, 20
// rows per page (0 no pages), 24 extra x per page, 28 extra y per page, 32 columns, 36 rows,
// 40 not read, 44 step duration (f32, frames), 48 slide curve (0 linear, 1 sine, 2 ease-out,
// 3 squared, other: stays at the cell it left), 52 fade mode flag, 56 blink flag, 60 blink
// period (f32). Cell (c, r) lies at x = c pitch + (c / per page) extra, y likewise, in 32-bit
// integer arithmetic (wrapping).
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/kit2d_modules/VelmModule.h"

class _velmTransMatrixSoft : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2038;
  static constexpr uint32_t kLayoutBytes = 64;

  _velmTransMatrixSoft(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmTransMatrixSoft>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingFinished(QetMatrix*, float) override {}
  void ExecCallingAfter(QetMatrix*, float) override {}
  void Exec(QetMatrix* m, float step) override;

  // The position of cell (column, row) by the block now.
  int32_t cellX(int32_t column) const;
  int32_t cellY(int32_t row) const;

  int32_t slColumn = 0;
  int32_t slRow = 0;
  int32_t slPrevColumn = 0;
  int32_t slPrevRow = 0;
  bool bColumnSettled = true;
  bool bRowSettled = true;
  float fAlpha = 1.0f;
  float fFadeTimer = 0.0f;
  float fBlinkTimer = 0.0f;
  float fColumnElapsed = 0.0f;
  float fRowElapsed = 0.0f;
  _sSerial::_sVector3d vFadePosition{0.0f, 0.0f, 0.0f};

private:
  // Steps 3 and 4: a settled axis at cur starts a step toward target (count cells).
  static void _stepAxis(int32_t* cur, int32_t* prev, bool* settled, float* elapsed, int32_t target, int32_t count);
  float _slide(float elapsed, float duration, int32_t curve) const;
  void _fade(float duration, bool blink, float blinkPeriod, float x1, float y1);
};
