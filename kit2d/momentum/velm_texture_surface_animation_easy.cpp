// Module 253: every surface from a first to a last.
#include "kit2d/momentum/velm_texture_surface_animation_easy.h"

#include <new>

#include "engine/math/zirn_random_core.h"
#include "kit2d/momentum/velm_texture_laws.h"

// Steps through every surface of a range of the leaf's textures at a fixed interval. The
// constructor validates the range and picks the start, ExecCalling1st shows it, and ExecCallingNow
// spends each step on surface changes. _pTexture and _surfaceCount cache what belongs to
// _textureIndex, so lookUp() has to follow each change of that index.
_velkMomBase* _velmTextureSurfaceAnimationEasy::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTextureSurfaceAnimationEasy(t, b, l);
}

namespace {

constexpr float kLeast = 0.0001f;

}  // namespace

_velmTextureSurfaceAnimationEasy::_velmTextureSurfaceAnimationEasy(_velkTrunkStatus* t, _velkBranchStatus* b,
                                                                   _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  const _velqMomParam& p = _pMomParam;
  _textureCount = static_cast<int32_t>(VelmLeafTextureCount(*this));
  const int32_t first = p.wordS32(4);
  const int32_t last = p.wordS32(12);
  // Within a single texture the last surface may not come before the first; across textures the
  // surface numbers are independent.
  if (_textureCount == 0 || first < 0 || first > last || last >= _textureCount ||
      (first == last && p.wordS32(16) < p.wordS32(8))) {
    VelmMarkBadData(*this);
    return;
  }
  _textureIndex = first;
  _surface = p.wordS32(8);
  if (p.wordS32(24) == 1) {
    if (last > first) _textureIndex = first + static_cast<int32_t>(_sRandom::getRandMT_U32() % (last - first));
    // The surface draw below depends on the surface count of the texture just drawn.
    lookUp();
    const int32_t n = _textureIndex == last ? p.wordS32(16) : _surfaceCount;
    _surface = n > 0 ? static_cast<int32_t>(_sRandom::getRandMT_U32() % static_cast<uint32_t>(n)) : 0;
  }
  lookUp();
  if (!(p.wordS32(8) >= 0 && p.wordS32(8) < VelmSurfaceCount(VelmLeafTexture(*this, first)) &&
        p.wordF32(0) >= kLeast) ||
      _pTexture == nullptr || _surface >= _surfaceCount) {
    VelmMarkBadData(*this);
  }
}

void _velmTextureSurfaceAnimationEasy::lookUp() {
  _pTexture = VelmLeafTexture(*this, _textureIndex);
  _surfaceCount = VelmSurfaceCount(_pTexture);
}

void _velmTextureSurfaceAnimationEasy::ExecCalling1st(QetMatrix*, float) {
  if (VelmTextureStopped(*this)) return;
  // Time already on the counter shortens the first surface's stay.
  _remaining = _pMomParam.wordF32(0) - GetMyCounter();
  VelmShowSurface(*this, _pTexture, _surface);
}

void _velmTextureSurfaceAnimationEasy::ExecCallingNow(QetMatrix*, float step) {
  if (VelmTextureStopped(*this)) return;
  const _velqMomParam& p = _pMomParam;
  const float perSurface = p.wordF32(0);
  const int32_t last = p.wordS32(12);
  // One long step can cross several surfaces: with 4 frames each, 1 remaining and a step of 6, two
  // moves are made and 3 frames remain. If the move limit ends the loop early, _remaining goes
  // negative and the next call works off the debt.
  for (uint32_t moves = 0; step > _remaining && moves < kVelmWalkMovesMax; ++moves) {
    step -= _remaining;
    _remaining = perSurface;
    if (_textureIndex < last) {
      if (++_surface >= _surfaceCount) {
        ++_textureIndex;
        _surface = 0;
      }
    } else if (_surface >= p.wordS32(16) || _surface >= _surfaceCount - 1) {
      if (p.word(20) == 0) {
        _flags |= kVelkFlagEnded;
        return;
      }
      _textureIndex = p.wordS32(4);
      _surface = p.wordS32(8);
    } else {
      ++_surface;
    }
    lookUp();
    // A texture of the run that is missing or has no such surface stops it.
    if (_pTexture == nullptr || _surface >= _surfaceCount) {
      _flags |= kVelmFlagInvalid;
      return;
    }
    VelmShowSurface(*this, _pTexture, _surface);
  }
  _remaining -= step;
}

void _velmTextureSurfaceAnimationEasy::ExecCallingAfter(QetMatrix*, float) {
  // Rewinds to the authored first surface, not to a drawn start, unless the module keeps its
  // effect. _remaining is set again by ExecCalling1st.
  if (VelmBadData(*this) || _isKeepAffection() != 0) return;
  _textureIndex = _pMomParam.wordS32(4);
  _surface = _pMomParam.wordS32(8);
  lookUp();
}
