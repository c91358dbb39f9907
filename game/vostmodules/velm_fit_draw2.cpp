// The outline-font text module, second version.
#include "game/vostmodules/velm_fit_draw2.h"

#include <new>

#include "engine/font/fit/zirn_fit_font.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/DastelTextTable.h"
#include "kit2d/velk_leaf.h"

// Drives a single sVostFitLine from the parameter block. The constructor sets the slot and static
// text, makes the font and applies the attributes; afterwards ExecCallingNow places the line with
// attributes read anew and DrawCallingNow draws it. The text setters do nothing after a short
// block, since the constructor then returned before making the font.
_velmFiTDraw2::_velmFiTDraw2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  if (isShortBlock()) return;
  joinDrawPass();
  bSnap = true;
  line.usSlot = static_cast<uint16_t>(block().s32(0x04));
  _staticText(block().s32(0x08));
  line.makeFont();
  setAttribute();
  iVostGlobalSpace::current().Insert(trunk, this);
}

_velmFiTDraw2::~_velmFiTDraw2() { iVostGlobalSpace::current().Remove(_pTrunkStatus, this); }

_velkMomBase* _velmFiTDraw2::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmFiTDraw2(trunk, branch, leaf);
}

void _velmFiTDraw2::toUSC2(_sFontDef::EncodingID encoding, unsigned short* out, const char* in, int outBytes) {
  // outBytes counts bytes, not units: 7 leaves room for 3 units. The check also stops a negative
  // count, which the unsigned cast would turn into a huge one.
  if (outBytes < 2) return;
  vostToUCS2(encoding, out, in, static_cast<uint32_t>(outBytes) / 2);
}

void _velmFiTDraw2::_staticText(long n) {
  dastel_text_table_kormelin::DastelText text;
  // Stays empty when the entry is invalid, so the line is blanked as well as the error flagged.
  const char* bytes = "";
  if (vostFetchText(vostLeafTextTable(_pLeafStatus), n, text)) {
    bytes = text.strText.getText();
  } else {
    _flags |= kVelkFlagError;
  }
  line.setText(_sFontDef::kENCODING_UTF8, bytes);
}

sVostFitAttr _velmFiTDraw2::attributes() const {
  const cVostBlock b = block();
  // Size and gap are passed separately because this block keeps them at 0x10 to 0x18, while the
  // array's block has them at 0x14 to 0x1C.
  return vostFitBlockAttr(b, b.u32(0x10), b.u32(0x14), b.s32(0x18));
}

void _velmFiTDraw2::setAttribute() { line.applyAttributes(attributes(), block(), block().s32(0x1C)); }

void _velmFiTDraw2::_swapCallback(unsigned long) {
  iVostGlobalSpace::current().callbackMakeMomentum(_pTrunkStatus, this);
}

void _velmFiTDraw2::ExecCalling1st(QetMatrix*, float) { setStarted(); }

void _velmFiTDraw2::ExecCallingNow(QetMatrix* m, float) {
  if (isShortBlock() || _pLeafStatus == nullptr) return;
  line.place(m, _pLeafStatus->color, block(), attributes(), 0.0f, 0.0f, bSnap);
}

void _velmFiTDraw2::DrawCallingNow(QetMatrix*, float) {
  if (isShortBlock()) return;
  line.draw(vostFitSortGroup(block().s32(0x0C)));
}

void _velmFiTDraw2::setText(const char* utf8) {
  if (isShortBlock()) return;
  line.setText(_sFontDef::kENCODING_UTF8, utf8);
}

void _velmFiTDraw2::setTextSJIS(const char* sjis) {
  if (isShortBlock()) return;
  line.setText(_sFontDef::kENCODING_SJIS, sjis);
}

void _velmFiTDraw2::setStaticText(long n) {
  if (isShortBlock()) return;
  _staticText(n);
}

void _velmFiTDraw2::setFontSlot(unsigned short slot) { line.setSlot(slot); }

void _velmFiTDraw2::setPostMatrix(const _sSerial::_sMatrix34* m) {
  // The matrix is copied, so the caller need not keep its own; null leaves the present one in
  // place.
  if (m != nullptr) line.mtxPost = *m;
}
