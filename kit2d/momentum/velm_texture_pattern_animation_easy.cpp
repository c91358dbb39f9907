// Module 254: the cells of one sheet from a first to a last.
#include "kit2d/momentum/velm_texture_pattern_animation_easy.h"

#include <new>

#include "engine/math/zirn_random_core.h"

// Plays the cells of one sheet from a first to a last, forwards or backwards, wrapping round the
// sheet's end when the order of the two asks for it. The constructor checks every index once, so
// later steps use them unchecked. The start and frame calls move _cell and recompute _rect, while
// Exec is what puts _rect on the leaf.
_velkMomBase* _velmTexturePatternAnimationEasy::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTexturePatternAnimationEasy(t, b, l);
}

namespace {

// This is both the shortest duration accepted and a small amount added to each duration when
// _remaining is set.
constexpr float kLeast = 0.0001f;
constexpr uint32_t kTextureAt = 12;
constexpr uint32_t kSurfaceAt = 16;
constexpr uint32_t kFirstAt = 20;
constexpr uint32_t kLastAt = 24;

}  // namespace

_velmTexturePatternAnimationEasy::_velmTexturePatternAnimationEasy(_velkTrunkStatus* t, _velkBranchStatus* b,
                                                                   _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  const _velqMomParam& p = _pMomParam;
  _columns = p.wordS32(4);
  _rows = p.wordS32(8) == 0 ? _columns : p.wordS32(8);
  _direction = p.wordS32(32);
  // The 64-bit product can't overflow; a result above INT32_MAX is refused below, before the cast.
  const int64_t cells = _columns > 0 && _rows > 0 ? int64_t{_columns} * _rows : 0;
  const int32_t texture = p.wordS32(kTextureAt);
  const int32_t first = p.wordS32(kFirstAt);
  const int32_t last = p.wordS32(kLastAt);
  const auto count = static_cast<int32_t>(VelmLeafTextureCount(*this));
  if (count != 0 && texture >= 0 && texture < count) _pTexture = VelmLeafTexture(*this, texture);
  const int32_t surface = p.wordS32(kSurfaceAt);
  // The duration test is written as a negation so that a NaN is refused as well.
  if (_pTexture == nullptr || cells == 0 || cells > INT32_MAX || first < 0 || first >= cells || last < 0 ||
      last >= cells || surface < 0 || surface >= VelmSurfaceCount(_pTexture) || !(p.wordF32(0) >= kLeast)) {
    VelmMarkBadData(*this);
    return;
  }
  _cellCount = static_cast<int32_t>(cells);
  _cell = first;
  if (p.wordS32(36) == 1) {
    const auto n = static_cast<uint32_t>(_cellCount);
    const uint32_t draw = _sRandom::getRandMT_U32();
    switch (run()) {
      case Run::kSingle:
        _cell = 0;
        break;
      case Run::kUp:
      case Run::kUpWrap:
        // The draw covers the run's own cells, also across the wrap. With 8 cells, first 6 and
        // last 1 the span is (1 - 6 + 8) % 8 + 1 = 4, so the start is one of 6, 7, 0 and 1.
        _cell = static_cast<int32_t>((first + draw % ((last - first + n) % n + 1)) % n);
        break;
      case Run::kDown:
      case Run::kDownWrap:
        _cell = static_cast<int32_t>((last + draw % ((first - last + n) % n + 1)) % n);
        break;
      default:
        break;
    }
  }
}

_velmTexturePatternAnimationEasy::Run _velmTexturePatternAnimationEasy::run() const {
  const int32_t first = _pMomParam.wordS32(kFirstAt);
  const int32_t last = _pMomParam.wordS32(kLastAt);
  if (first == last) return Run::kSingle;
  // Direction 0 counts up and 1 counts down, and a last cell lying the other way means passing the
  // sheet's edge: from 6 up to 1 is kUpWrap.
  if (_direction == 0) return first < last ? Run::kUp : Run::kUpWrap;
  if (_direction == 1) return first < last ? Run::kDownWrap : Run::kDown;
  return Run::kNone;
}

bool _velmTexturePatternAnimationEasy::stepCell() {
  const int32_t last = _pMomParam.wordS32(kLastAt);
  switch (run()) {
    case Run::kUp:
      ++_cell;
      return !(_cell > last || _cell >= _cellCount);
    case Run::kUpWrap:
      _cell = _cell + 1 >= _cellCount ? 0 : _cell + 1;
      // The move comes first, then the test for having gone past the last cell. Here last is below
      // first, so last + 1 is still a cell of the sheet and the comparison is sure to meet it.
      return _cell != last + 1;
    case Run::kDownWrap:
      _cell = _cell - 1 < 0 ? _cellCount - 1 : _cell - 1;
      return _cell != last - 1;
    case Run::kDown:
      --_cell;
      return _cell >= last;
    default:
      // A single cell or an unknown direction never reports an end, so such a module doesn't
      // finish.
      return true;
  }
}

void _velmTexturePatternAnimationEasy::ExecCalling1st(QetMatrix*, float) {
  if (VelmTextureStopped(*this)) return;
  _remaining = _pMomParam.wordF32(0) + kLeast - GetMyCounter();
  VelmShowSurface(*this, _pTexture, _pMomParam.wordS32(kSurfaceAt));
  VelmCellRect(_cell, _columns, _rows, &_rect);
}

void _velmTexturePatternAnimationEasy::ExecCallingNow(QetMatrix*, float step) {
  if (VelmTextureStopped(*this)) return;
  for (uint32_t moves = 0; step >= _remaining && moves < kVelmWalkMovesMax; ++moves) {
    step -= _remaining;
    if (!stepCell()) {
      if (_pMomParam.word(28) == 0) {
        _flags |= kVelkFlagEnded;
        // _cell is already past the run here, but _rect still holds the last cell shown.
        return;
      }
      // A loop restarts from the first cell even when the start was drawn at random.
      _cell = _pMomParam.wordS32(kFirstAt);
    }
    _remaining = _pMomParam.wordF32(0) + kLeast;
    VelmShowSurface(*this, _pTexture, _pMomParam.wordS32(kSurfaceAt));
    VelmCellRect(_cell, _columns, _rows, &_rect);
  }
  _remaining -= step;
}

void _velmTexturePatternAnimationEasy::Exec(QetMatrix*, float) {
  // This tests inert rather than stopped, so a finished animation goes on showing its last cell.
  if (!VelmInert(*this)) VelmShowRect(*this, _rect);
}

void _velmTexturePatternAnimationEasy::ExecCallingAfter(QetMatrix*, float) {
  // A finished module also returns here and so keeps its last rectangle; otherwise _rect goes back
  // to the whole texture.
  if (VelmTextureStopped(*this) || _isKeepAffection() != 0) return;
  _rect = VelmUvRect();
  _cell = _pMomParam.wordS32(kFirstAt);
}
