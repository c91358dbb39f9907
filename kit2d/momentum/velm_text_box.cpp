// Module 1001 and the text-box modules' class-wide palette limit.
#include "kit2d/momentum/velm_text_box.h"

#include <new>

#include "kit2d/momentum/velm_text_common.h"

uint8_t _velmTextBox::_colorPalleteMax = 2;

_velkMomBase* _velmTextBox::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmTextBox(trunk, branch, leaf);
}

unsigned long _velmTextBox::GetID() { return 1001; }

_velmTextBox::_velmTextBox(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : VelmTextBoxCore(trunk, branch, leaf, kParamSize) {
  _buildPalette();
}

_velmTextBox::~_velmTextBox() = default;

void _velmTextBox::_authoredColours(uint32_t i, uint32_t out[4]) const {
  const _velqMomParam corners = velmFollow(_pMomParam, 0x44 + 4 * i, 16);
  for (uint32_t k = 0; k < 4; ++k) out[k] = velmFirstColourRecord(velmFollow(corners, 4 * k, 4));
}

void _velmTextBox::DrawCallingNow(QetMatrix* m, float) {
  if ((_flags & kVelkFlagError) != 0 || _refused || m == nullptr) return;
  _refreshPalette();
  const _velqMomParam& b = _pMomParam;
  float sx = 1.0f;
  float sy = 1.0f;
  velmMatrixScale(m, &sx, &sy);
  const int32_t w = QetTruncToInt32(static_cast<float>(b.wordS32(0x14)) * sx);
  const int32_t h = QetTruncToInt32(static_cast<float>(b.wordS32(0x18)) * sy);
  _box.fBoxWidth = static_cast<float>(w);
  _box.fBoxHeight = static_cast<float>(h);
  if (w == 0 || h == 0) return;
  _box.fScaleX = sx * b.wordF32(0x24);
  _box.fScaleY = sy * b.wordF32(0x28);
  int64_t x = static_cast<int64_t>(QetTruncToInt32(m->m[3])) + b.wordS32(0x0C);
  int64_t y = static_cast<int64_t>(QetTruncToInt32(m->m[7])) + b.wordS32(0x10);
  const int32_t align = b.wordS32(0x38);
  if (align >= 0 && align <= 8) {
    const int32_t column = align % 3;
    const int32_t row = align / 3;
    x -= column == 0 ? 0 : (column == 1 ? QetTruncToInt32(static_cast<float>(w) * 0.5f) : w);
    y += row == 0 ? 0 : (row == 1 ? QetTruncToInt32(static_cast<float>(h) * 0.5f) : h);
  }
  _box.fBoxZ = b.wordF32(0x1C) + m->m[11];
  _box.position.z = _box.fBoxZ;
  _box.fBoxX = static_cast<float>(x);
  _box.fBoxY = static_cast<float>(y);
  _box.putText(_textBytes());
}
