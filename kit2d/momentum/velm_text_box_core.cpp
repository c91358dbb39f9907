// The text-box modules' shared construction, palette and arguments.
#include "kit2d/momentum/velm_text_box_core.h"

#include <new>

#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/momentum/velm_text_common.h"
#include "kit2d/render/xol_env.h"

// Fills a text box from a parameter block, chooses the argument list for the markup and computes
// the colour palette, as the base of the text-box modules. The constructor sets up the text, the
// box fields and the arguments but not the palette: _buildPalette calls virtuals that are pure
// here, so a derived constructor has to call it. A block that is too short or a text that isn't
// found sets _refused, which outlasts a cleared error flag. While drawing, _refreshPalette has to
// run before the text is put, or the box shows the colours of an earlier leaf colour.
VelmTextBoxCore::VelmTextBoxCore(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                                 uint32_t paramSize)
    : _velkMomBase(trunk, branch, leaf, paramSize) {
  const _velqMomParam& b = _pMomParam;
  if (GetParamSize() < paramSize || !velmLeafText(leaf, b.wordS32(0x00), &_text)) {
    _flags |= kVelkFlagError;
    _refused = true;
  } else {
    _box.pManager = g_pEnv != nullptr ? g_pEnv->_pFontManager : nullptr;
  }
  _box.bShadow = b.wordS32(0x34) == 1;
  _box.ulSlot = b.word(0x04);
  _box.bVertical = b.wordS32(0x08) == 1;
  _box.slAlign = b.wordS32(0x38);
  if (b.wordS32(0x3C) == 1) {
    _box.ulFlags |= _sFontTextBox::kFLAG_KINSOKU;
  } else {
    _box.ulFlags &= ~static_cast<uint32_t>(_sFontTextBox::kFLAG_KINSOKU);
  }
  _box.fSpacingY = b.wordF32(0x2C);
  _box.fSpacingX = b.wordF32(0x30);
  // The arguments: the trunk's own values when it set some, else the table's defaults.
  dastel_text_table_kormelin::DastelTextTable* table = velmLeafTextTable(leaf);
  if (table == nullptr) return;
  // A null list stored for this trunk counts as no list, so the table's defaults are used.
  _sFontDef::Variant* user = nullptr;
  uint32_t userCount = 0;
  if (table->_pUserData != nullptr) {
    const auto it = table->_pUserData->find(trunk);
    if (it != table->_pUserData->end()) user = it->second;
  }
  if (user != nullptr) {
    // A list stored without a count has none the markup may trust.
    if (table->_pUserDataNum != nullptr) {
      const auto n = table->_pUserDataNum->find(trunk);
      if (n != table->_pUserDataNum->end() && n->second != static_cast<unsigned long>(-1)) {
        userCount = static_cast<uint32_t>(n->second);
      }
    }
    // This list belongs to someone else: _ownArguments stays false, so the destructor leaves it
    // alone.
    _box.pVariable = user;
    _box.ulVariableNum = userCount;
    return;
  }
  const int32_t n = table->_vecDefaultData.getSize();
  if (n <= 0) return;
  _pArguments = new (std::nothrow) _sFontDef::Variant[static_cast<uint32_t>(n)];
  if (_pArguments == nullptr) return;
  _ownArguments = true;
  for (int32_t i = 0; i < n; ++i) {
    dastel_text_table_kormelin::DefaultData d;
    table->getDefaultData(i, d);
    _sFontDef::Variant& v = _pArguments[i];
    // A type outside the known range keeps its typeId but gets the value 0, so its stored bits
    // never reach the markup.
    v.typeId = d.vValue.typeId;
    v.uValue.u = 0;
    if (d.vValue.typeId >= _sFontDef::kTYPE_SIGNED_INTEGER && d.vValue.typeId <= _sFontDef::kTYPE_STRING) {
      v.uValue = d.vValue.uValue;
    }
  }
  _box.pVariable = _pArguments;
  _box.ulVariableNum = static_cast<uint32_t>(n);
}

VelmTextBoxCore::~VelmTextBoxCore() {
  if (_ownArguments) delete[] _pArguments;
  _pArguments = nullptr;
  _box.pVariable = nullptr;
  _flags |= kVelkFlagEnded;
}

void VelmTextBoxCore::ExecCalling1st(QetMatrix*, float) {
  if (_refused) _flags |= kVelkFlagError;
  _flags |= kVelkFlagStarted;
  _callState |= kVelkMomDraws;
}

void VelmTextBoxCore::ExecCallingFinished(QetMatrix*, float) { _flags |= kVelkFlagEnded; }

void VelmTextBoxCore::_buildPalette() {
  // The product is truncated, not rounded: an opacity of 0.5 gives 127.5 and so alpha 127.
  const uint32_t alpha = velmOpacityByte(_pMomParam.wordF32(0x20));
  const uint32_t authored = _authoredCount();
  for (uint32_t i = 0; i < kPaletteSize; ++i) {
    uint32_t c[4] = {0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu};
    if (i < authored) _authoredColours(i, c);
    for (uint32_t k = 0; k < 4; ++k) _box.ulColorPalette[i][k] = alpha << 24 | (c[k] & 0xFFFFFFu);
  }
}

uint32_t VelmTextBoxCore::_blend(uint32_t colour, uint32_t leaf, int32_t mode) {
  const uint32_t la = leaf >> 24;
  auto byte = [](uint32_t w, int shift) { return (w >> shift) & 0xFFu; };
  uint32_t out = colour;
  switch (mode) {
    case 0: {
      out = 0;
      // Mode 0 multiplies all four bytes, alpha included, and divides by 256 rather than 255: 255
      // x 255 >> 8 is 254.
      for (int shift = 0; shift <= 24; shift += 8) out |= ((byte(colour, shift) * byte(leaf, shift)) >> 8) << shift;
      break;
    }
    case 1:
    case 2: {
      // Modes 1 and 2 keep the entry's own alpha; the leaf's alpha serves as a bit mask on the
      // colour bytes, not as a factor. With leaf alpha 0x80, a leaf byte 0xFF adds 0x80. Mode 2
      // first clears those bits in the entry, so 0xFF becomes 0x7F and the sum is 255; in mode 1
      // the sum is 383 and is cut to 255.
      out = colour & 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t c = byte(colour, shift);
        if (mode == 2) c &= ~la & 0xFFu;
        const uint32_t v = c + (byte(leaf, shift) & la);
        out |= (v > 255 ? 255u : v) << shift;
      }
      break;
    }
    default:
      break;
  }
  return out;
}

void VelmTextBoxCore::_refreshPalette() {
  const XolColorReal& lc = _pLeafStatus->color2;
  const uint32_t word = velmColourChannel(lc.a, true) << 24 | velmColourChannel(lc.r, true) << 16 |
                        velmColourChannel(lc.g, true) << 8 | velmColourChannel(lc.b, true);
  // The stored word starts as opaque white, so the palette from construction stays untouched until
  // the leaf's colour first differs from that.
  if (word == _lastLeafColour) return;
  _lastLeafColour = word;
  uint32_t count = _refreshCount();
  if (count > kPaletteSize) count = kPaletteSize;
  const uint32_t alpha = velmOpacityByte(_pMomParam.wordF32(0x20));
  const uint32_t authored = _authoredCount();
  const int32_t mode = _pMomParam.wordS32(0x40);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t c[4] = {0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu};
    if (i < authored) _authoredColours(i, c);
    // Blending starts again from the authored colour, not from the palette's current value, so
    // repeated changes of the leaf colour don't pile up.
    for (uint32_t k = 0; k < 4; ++k) _box.ulColorPalette[i][k] = _blend(alpha << 24 | (c[k] & 0xFFFFFFu), word, mode);
  }
}
