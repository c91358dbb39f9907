// Module 1000.
#include "kit2d/momentum/velm_font_set.h"

#include <new>

#include "kit2d/momentum/velm_text_common.h"
#include "kit2d/render/xol_env.h"

// Draws one text entry with the bitmap font. The constructor loads the text, shadow and corner
// colours into _text and _font, ExecCalling1st marks the module as drawing, and DrawCallingNow
// sets scale and position from the matrix before each put.
_velkMomBase* _velmFontSet::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmFontSet(trunk, branch, leaf);
}

unsigned long _velmFontSet::GetID() { return 1000; }

_velmFontSet::_velmFontSet(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velkMomBase(trunk, branch, leaf, kParamSize) {
  const _velqMomParam& b = _pMomParam;
  // The size test comes first, so a short block is refused without its entry number being looked
  // up.
  if (GetParamSize() < kParamSize || !velmLeafText(leaf, b.wordS32(0x00), &_text)) {
    _flags |= kVelkFlagError;
    _refused = true;
  } else {
    _font.pManager = g_pEnv != nullptr ? g_pEnv->_pFontManager : nullptr;
  }
  _font.ulSlot = 0;
  _font.position.z = b.wordF32(0x0C);
  _font.bShadow = b.wordS32(0x1C) == 1;
  const uint32_t alpha = velmOpacityByte(b.wordF32(0x10));
  for (uint32_t k = 0; k < 4; ++k) {
    const uint32_t rgb = velmFirstColourRecord(velmFollow(b, 0x20 + 4 * k, 4));
    // The four corners share one opacity in the top byte: opacity byte 0x80 with colour 0xFF8040
    // gives 0x80FF8040.
    _font.uCornerColor[k] = alpha << 24 | rgb;
  }
}

_velmFontSet::~_velmFontSet() { _flags |= kVelkFlagEnded; }

void _velmFontSet::ExecCalling1st(QetMatrix*, float) {
  if (_refused) _flags |= kVelkFlagError;
  _flags |= kVelkFlagStarted;
  _callState |= kVelkMomDraws;
}

void _velmFontSet::ExecCallingFinished(QetMatrix*, float) { _flags |= kVelkFlagEnded; }

void _velmFontSet::DrawCallingNow(QetMatrix* m, float) {
  if ((_flags & kVelkFlagError) != 0 || _refused || m == nullptr) return;
  const _velqMomParam& b = _pMomParam;
  float sx = 1.0f;
  float sy = 1.0f;
  velmMatrixScale(m, &sx, &sy);
  _font.fScaleX = sx * b.wordF32(0x14);
  _font.fScaleY = sy * b.wordF32(0x18);
  _font.position.z = b.wordF32(0x0C) + m->m[11];
  // The matrix position loses its fraction before the offset is added, so offset 10 with 5.9 gives
  // 15. The sum is taken in 64 bits because two large 32-bit values could overflow.
  const float x = static_cast<float>(static_cast<int64_t>(b.wordS32(0x04)) + QetTruncToInt32(m->m[3]));
  const float y = static_cast<float>(static_cast<int64_t>(b.wordS32(0x08)) + QetTruncToInt32(m->m[7]));
  _font.put(x, y, _text.strText.getLength() != 0 ? _text.strText.getText() : "");
}
