// Module 1002.
#include "kit2d/momentum/velm_text_box_easy.h"

#include <new>

#include "engine/scene/zirn_primitive.h"
#include "kit2d/momentum/velm_text_box.h"
#include "kit2d/momentum/velm_text_common.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_record_list.h"

// Places a text box with the leaf's matrix and can draw a rectangle or an outline with it. The
// constructor first swaps in the longer parameter block that the record's word count calls for,
// then builds the palette and turns the alignment into an anchor and a pivot. Each draw refreshes
// the palette, composes the box matrix from those two points, puts the text and then draws the
// background, if there is one. The background goes through the static state of _sPrimitive, which
// has to be set before each drawPrimitive call.
_velkMomBase* _velmTextBoxEasy::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmTextBoxEasy(trunk, branch, leaf);
}

unsigned long _velmTextBoxEasy::GetID() { return 1002; }

uint32_t _velmTextBoxEasy::_wordCount() const { return _pMomRecord ? _pMomRecord.paramNum() : 0; }

_velmTextBoxEasy::_velmTextBoxEasy(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : VelmTextBoxCore(trunk, branch, leaf, kParamSize) {
  const uint32_t count = _wordCount();
  // The sizes are word counts times four: 26 words make 104 bytes, whose last word is at 0x64, and
  // 27 make 108, which adds the one at 0x68. Any lower count keeps the 72-byte block from the base
  // constructor.
  const uint32_t named = count >= 27 ? kParamSizeSortGroup : count >= 26 ? kParamSizeOptions : kParamSize;
  if (named > kParamSize && !_refused) {
    const _velqMomParam longer = _pMomRecord.param(named);
    if (longer) {
      _pMomParam = longer;
    } else {
      _flags |= kVelkFlagError;
      _refused = true;
    }
  }
  // This is the first point where the virtuals resolve to this class and _pMomParam is the final
  // block.
  _buildPalette();
  const _velqMomParam& b = _pMomParam;
  _box.fBoxZ = b.wordF32(0x1C);
  _box.position.z = _box.fBoxZ;
  _box.fScaleX = b.wordF32(0x24);
  _box.fScaleY = b.wordF32(0x28);
  const int32_t wi = b.wordS32(0x14);
  const int32_t hi = b.wordS32(0x18);
  _box.fBoxWidth = static_cast<float>(wi);
  _box.fBoxHeight = static_cast<float>(hi);
  const float hw = static_cast<float>(wi) * 0.5f;
  const float hh = static_cast<float>(hi) * 0.5f;
  const int32_t thw = QetTruncToInt32(hw);
  const int32_t thh = QetTruncToInt32(hh);
  // The sums are made in 64 bits, so an extreme position plus a large size can't overflow before
  // the cast back.
  int64_t x = b.wordS32(0x0C);
  int64_t y = b.wordS32(0x10);
  const int32_t align = b.wordS32(0x38);
  // Alignments 0 to 8 form a 3 x 3 grid, column = align % 3 and row = align / 3. For align 5 and a
  // 100 x 40 box, column 2 and row 1 give x - 100, y + 20 and the pivot (50, 0). Any other value
  // leaves the position as authored and the pivot at 0.
  if (align >= 0 && align <= 8) {
    const int32_t column = align % 3;
    const int32_t row = align / 3;
    x -= column == 0 ? 0 : (column == 1 ? thw : wi);
    y += row == 0 ? 0 : (row == 1 ? thh : hi);
    _pivotX = column == 0 ? -thw : (column == 1 ? 0 : thw);
    _pivotY = row == 0 ? thh : (row == 1 ? 0 : -thh);
  }
  _anchorX = static_cast<int32_t>(x);
  _anchorY = static_cast<int32_t>(y);
  const uint32_t words = _wordCount();
  if (words >= 26) {
    if (b.wordS32(0x48) == 1) {
      _box.ulFlags |= _sFontTextBox::kFLAG_SHRINK_WIDTH;
      // Shrinking the height is only looked at when shrinking the width is on.
      if (b.wordS32(0x4C) == 1) _box.ulFlags |= _sFontTextBox::kFLAG_SHRINK_HEIGHT;
    }
    if (b.wordS32(0x50) == 1) _box.ulFlags |= _sFontTextBox::kFLAG_BREAK_SPACE;
    const int32_t shape = b.wordS32(0x54);
    if (shape == 1 || shape == 2) {
      const float rect[5][3] = {{-hw, hh, 0.0f}, {-hw, -hh, 0.0f}, {hw, hh, 0.0f}, {hw, -hh, 0.0f}, {0, 0, 0}};
      const float outline[5][3] = {{-hw, hh, 0.0f}, {-hw, -hh, 0.0f}, {hw, -hh, 0.0f}, {hw, hh, 0.0f}, {-hw, hh, 0.0f}};
      // The rectangle uses four corners in zigzag order; the outline walks round the box and
      // repeats its first corner to close. Draw tells the two shapes apart by this count alone.
      _backgroundNum = shape == 1 ? 4 : 5;
      _pBackground = new (std::nothrow) float[3 * _backgroundNum];
      if (_pBackground == nullptr) {
        _backgroundNum = 0;
      } else {
        for (uint32_t i = 0; i < _backgroundNum; ++i) {
          for (uint32_t c = 0; c < 3; ++c) _pBackground[3 * i + c] = shape == 1 ? rect[i][c] : outline[i][c];
        }
      }
    }
  }
  if (words >= 27 && b.wordS32(0x68) != -1) _box.drawItem.ulSortGroup = b.word(0x68);
}

_velmTextBoxEasy::~_velmTextBoxEasy() { delete[] _pBackground; }

uint32_t _velmTextBoxEasy::_authoredCount() const {
  const uint32_t n = VelkRecordList(_pMomParam, 0x44).count();
  return n < kPaletteSize ? n : kPaletteSize;
}

uint32_t _velmTextBoxEasy::_refreshCount() const {
  const uint32_t limit = _velmTextBox::getColorPalleteMax();
  const uint32_t n = _authoredCount();
  // With a limit of 8 and 3 authored entries, entries 3 to 7 follow the leaf colour too, starting
  // from white. The base cuts the result to the palette's size.
  return limit > n ? limit : n;
}

void _velmTextBoxEasy::_authoredColours(uint32_t i, uint32_t out[4]) const {
  const _velqMomParam block = VelkRecordList(_pMomParam, 0x44).record(i, kColourBlockSize);
  // Each corner takes 12 bytes, three words, so the four corners fill the 48-byte block.
  for (uint32_t k = 0; k < 4; ++k) out[k] = velmColourRecord(block, 12 * k);
}

void _velmTextBoxEasy::DrawCallingNow(QetMatrix* m, float) {
  const _velqMomParam& b = _pMomParam;
  const float gx = b.wordF32(0x24);
  const float gy = b.wordF32(0x28);
  // The scales are squared, so mirrored (negative) ones pass and only those smaller than about
  // 0.000345 in size stop the draw.
  if ((_flags & kVelkFlagError) != 0 || _refused || m == nullptr || gx * gx < 1.1920929e-07f || gy * gy < 1.1920929e-07f ||
      b.wordS32(0x14) == 0 || b.wordS32(0x18) == 0) {
    return;
  }
  _refreshPalette();
  const float ox = static_cast<float>(_pivotX);
  const float oy = static_cast<float>(_pivotY);
  const float px = static_cast<float>(_anchorX) + ox;
  const float py = static_cast<float>(_anchorY) + oy;
  _sSerial::_sMatrix34& box = _box.mtxBox;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) box.m[r][c] = m->m[r * 4 + c];
  }
  const float pivot[3] = {px, py, 0.0f};
  for (int r = 0; r < 3; ++r) {
    // Taking the turned pivot off the translation keeps the pivot still: the box's point (ox, oy)
    // lands on the leaf's translation plus (px, py) however the leaf turns or scales. With an
    // identity matrix the pivot cancels out and the box sits at the anchor.
    const float turned = m->m[r * 4 + 0] * ox + m->m[r * 4 + 1] * oy;
    box.m[r][3] = m->m[r * 4 + 3] + pivot[r] - turned;
  }
  _box.fBoxX = 0.0f;
  _box.fBoxY = 0.0f;
  _box.putText(_textBytes());
  const uint32_t words = _wordCount();
  // A shape other than 1 or 2 never allocated vertices, so the null test stops it here, as it does
  // after a failed allocation.
  if (words < 26 || b.wordS32(0x54) == 0 || _pBackground == nullptr) return;
  _sPrimitive::uColorCurrent = (b.word(0x64) & 0xFFu) << 24 | (b.word(0x58) & 0xFFu) << 16 |
                               (b.word(0x5C) & 0xFFu) << 8 | (b.word(0x60) & 0xFFu);
  _sSerial::_sMatrix34 place = box;
  place.m[0][3] += static_cast<float>(b.wordS32(0x14)) * 0.5f;
  place.m[1][3] += -(static_cast<float>(b.wordS32(0x18)) * 0.5f);
  place.m[2][3] += b.wordF32(0x1C) - 0.5f;
  _sPrimitive::matrixCurrent = place;
  if (words >= 27 && b.wordS32(0x68) != -1) {
    _sPrimitive::usSortGroupCurrent = static_cast<uint16_t>(b.word(0x68));
  } else {
    _sPrimitive::usSortGroupCurrent = g_pEnv != nullptr ? g_pEnv->_sortGroup : 0;
  }
  // An alpha word of 255 or more draws the background without blending.
  _sPrimitive::bEnableAlphaBlendCurrent = b.wordS32(0x64) <= 254;
  if (_backgroundNum == 4) {
    _sPrimitive::drawPrimitive(_pBackground, 4, 0, 4, 1);
  } else if (_backgroundNum == 5) {
    _sPrimitive::drawPrimitive(_pBackground, 5, 0, 2, 1);
  }
}
