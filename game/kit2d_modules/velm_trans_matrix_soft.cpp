// The cursor grid module.
#include "game/kit2d_modules/velm_trans_matrix_soft.h"

#include <algorithm>
#include <cmath>

#include "game/kit2d_modules/VelmMatrixMath.h"

namespace {

// a x b + c as 32-bit words.
int32_t wrapMulAdd(int32_t a, int32_t b, int32_t c) {
  // The sum is done unsigned because signed overflow is undefined in C++, while unsigned values
  // wrap. Ordinary negative inputs still come out right: -2 x 3 + 1 gives -5.
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b) + static_cast<uint32_t>(c));
}

// The extra is added once for each full page before the index. With pitch 20, 5 cells per page and
// extra 30, index 7 lies at 140 + 30 = 170. The test on perPage also keeps a zero from reaching
// the division.
int32_t cellPosition(int32_t index, int32_t pitch, int32_t perPage, int32_t extra) {
  const int32_t pageOffset = perPage > 0 ? wrapMulAdd(extra, index / perPage, 0) : 0;
  return wrapMulAdd(index, pitch, pageOffset);
}

}  // namespace

_velmTransMatrixSoft::_velmTransMatrixSoft(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                           _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {}

int32_t _velmTransMatrixSoft::cellX(int32_t column) const {
  const cVostBlock b = block();
  return cellPosition(column, b.s32(8), b.s32(16), b.s32(24));
}

int32_t _velmTransMatrixSoft::cellY(int32_t row) const {
  const cVostBlock b = block();
  return cellPosition(row, b.s32(12), b.s32(20), b.s32(28));
}

void _velmTransMatrixSoft::_stepAxis(int32_t* cur, int32_t* prev, bool* settled, float* elapsed, int32_t target,
                                     int32_t count) {
  // An axis that is still moving ignores a changed target until its step ends, so prev and elapsed
  // describe one step at a time.
  if (!*settled || *cur == target) return;
  const int32_t last = count - 1;
  *prev = *cur;
  // The wrap needs the target to be the opposite end cell. With 5 cells, going from 0 to 4 takes
  // one step, but going from 0 to 3 walks through 1 and 2.
  if (*cur < target) {
    *cur = *cur == 0 && target == last ? last : *cur + 1;
  } else {
    *cur = *cur == last && target == 0 ? 0 : *cur - 1;
  }
  *settled = false;
  *elapsed = 0.0f;
}

// Divides by duration without a check, so the caller must keep durations near zero away from it.
// The result is not clamped either.
float _velmTransMatrixSoft::_slide(float elapsed, float duration, int32_t curve) const {
  const float t = elapsed / duration;
  switch (curve) {
    case 0:
      return t;
    case 1:
      return std::sin(t * 90.0f * kVelmDegreeToRadian);
    case 2: {
      const float r = (duration - elapsed) / duration;
      return 1.0f - r * r;
    }
    case 3:
      return t * t;
    default:
      return 0.0f;
  }
}

void _velmTransMatrixSoft::_fade(float duration, bool blink, float blinkPeriod, float x1, float y1) {
  if (bColumnSettled && bRowSettled) {
    if (!blink) return;
    // The blink falls over the first half of the period and rises over the second. With a period
    // of 20, alpha is 0.5 at 5, 0 at 10, 0.5 at 15 and 1 at 20, where the timer restarts.
    const float h = blinkPeriod * 0.5f;
    if (fBlinkTimer <= h) {
      fAlpha = h < kVelmEpsilon ? 0.0f : std::max(0.0f, 1.0f - fBlinkTimer / h);
      return;
    }
    const float rise = h < kVelmEpsilon ? 1.0f : (fBlinkTimer - h) / h;
    if (rise >= 1.0f) {
      fAlpha = 1.0f;
      fBlinkTimer = 0.0f;
    } else {
      fAlpha = rise;
    }
    return;
  }
  const float h = duration * 0.5f;
  if (fFadeTimer <= h) {
    fAlpha = h < kVelmEpsilon ? 0.0f : std::max(0.0f, 1.0f - fFadeTimer / h);
    return;
  }
  vFadePosition = _sSerial::_sVector3d{x1, y1, 0.0f};
  const float rise = h < kVelmEpsilon ? 1.0f : (fFadeTimer - h) / h;
  if (rise >= 1.0f) {
    fAlpha = 1.0f;
    fFadeTimer = 0.0f;
    // Both axes settle together here, because in fade mode the branch that settles each one by its
    // elapsed time does not run.
    bColumnSettled = true;
    bRowSettled = true;
  } else {
    fAlpha = rise;
  }
}

void _velmTransMatrixSoft::ExecCallingNow(QetMatrix* m, float step) {
  if (isInert()) return;
  const cVostBlock b = block();
  const int32_t columns = b.s32(32);
  const int32_t rows = b.s32(36);
  if (columns < 1 || rows < 1) return;
  int32_t targetColumn = b.s32(0);
  int32_t targetRow = b.s32(4);
  if (targetColumn > columns - 1) {
    targetColumn = 0;
    b.setS32(0, 0);
  }
  if (targetRow > rows - 1) {
    targetRow = 0;
    b.setS32(4, 0);
  }
  int32_t column = slColumn;
  int32_t row = slRow;
  // Both axes can start a step in the same frame, which gives a diagonal move. This must come
  // before the positions are computed, since it also sets the previous cell they read.
  _stepAxis(&column, &slPrevColumn, &bColumnSettled, &fColumnElapsed, targetColumn, columns);
  _stepAxis(&row, &slPrevRow, &bRowSettled, &fRowElapsed, targetRow, rows);
  const float duration = b.f32(44);
  if (std::fabs(duration) < kVelmEpsilon) {
    column = targetColumn;
    row = targetRow;
  }
  // The stored cell may lie outside the grid if the block's counts have shrunk since the last
  // frame, so it is brought back in range before use.
  if (column > columns - 1) column = 0;
  if (column < 0) column = columns - 1;
  if (row > rows - 1) row = 0;
  if (row < 0) row = rows - 1;
  const int32_t pitchX = b.s32(8);
  const int32_t pitchY = b.s32(12);
  const int32_t pageColumns = b.s32(16);
  const int32_t pageRows = b.s32(20);
  const int32_t pageX = b.s32(24);
  const int32_t pageY = b.s32(28);
  const float x1 = static_cast<float>(cellPosition(column, pitchX, pageColumns, pageX));
  const float y1 = static_cast<float>(cellPosition(row, pitchY, pageRows, pageY));
  const float x0 = static_cast<float>(cellPosition(slPrevColumn, pitchX, pageColumns, pageX));
  const float y0 = static_cast<float>(cellPosition(slPrevRow, pitchY, pageRows, pageY));

  _sSerial::_sVector3d d;
  if (b.u32(52) != 0) {
    _fade(duration, b.u32(56) != 0, b.f32(60), x1, y1);
    d = vFadePosition;
  } else {
    if (fColumnElapsed >= duration) {
      bColumnSettled = true;
      // Pinned at the target so that _slide keeps returning its end value while the leaf rests. At
      // an intermediate cell it is left alone, because _stepAxis zeroes it when the next step
      // starts.
      if (column == targetColumn) fColumnElapsed = duration;
    }
    if (fRowElapsed >= duration) {
      bRowSettled = true;
      if (row == targetRow) fRowElapsed = duration;
    }
    float pc = 1.0f;
    float pr = 1.0f;
    if (std::fabs(duration) < kVelmEpsilon) {
      fAlpha = 1.0f;
    } else {
      const int32_t curve = b.s32(48);
      pc = _slide(fColumnElapsed, duration, curve);
      pr = _slide(fRowElapsed, duration, curve);
    }
    d = _sSerial::_sVector3d{x0 + (x1 - x0) * pc, y0 + (y1 - y0) * pr, 0.0f};
  }
  // The timers advance after use, so the first frame of a slide has elapsed 0 and still shows the
  // cell being left.
  fColumnElapsed += step;
  fRowElapsed += step;
  fFadeTimer += step;
  fBlinkTimer += step;
  if (m != nullptr) velmPostTranslate(m, d.x, d.y, d.z);
  slColumn = column;
  slRow = row;
}

void _velmTransMatrixSoft::Exec(QetMatrix*, float) {
  if (!isApplying() || _pLeafStatus == nullptr) return;
  // This replaces the leaf's alpha instead of multiplying it, so a value set earlier is lost.
  _pLeafStatus->color.a = fAlpha;
}
