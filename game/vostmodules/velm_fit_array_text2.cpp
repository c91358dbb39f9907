// The outline-font text-array module, second version.
#include "game/vostmodules/velm_fit_array_text2.h"

#include <new>

#include "engine/font/fit/zirn_fit_font.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/DastelTextTable.h"
#include "kit2d/velk_leaf.h"

// Keeps one separately allocated text line per record of the block's line table, built in the
// constructor and reached by index afterwards. ExecCallingNow refreshes the attributes of pending
// lines and places the lines in order; DrawCallingNow then draws them in that order under a
// running sort group. The setters for single lines go through line(), which refuses a bad index. A
// parameter block that is too short leaves the vector empty, so the passes return at once and the
// setters find no line.
_velmFiTArrayText2::_velmFiTArrayText2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  if (isShortBlock()) return;
  joinDrawPass();
  bSnap = true;
  const cVostBlock b = block();
  const uint32_t n = b.list(kTableAt).count();
  vecLine.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    auto state = std::make_unique<sVostFitLine>();
    sVostFitLine& l = *state;
    l.usSlot = static_cast<uint16_t>(b.s32(0x04));
    l.makeFont();
    _sFiTFont::_nEncodingID = l.encoding;
    const cVostBlock r = record(i);
    _staticText(l, r.s32(0x00));
    setAttribute(r, l);
    l.bPending = false;
    vecLine.push_back(std::move(state));
  }
  iVostGlobalSpace::current().Insert(trunk, this);
}

_velmFiTArrayText2::~_velmFiTArrayText2() { iVostGlobalSpace::current().Remove(_pTrunkStatus, this); }

_velkMomBase* _velmFiTArrayText2::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmFiTArrayText2(trunk, branch, leaf);
}

// The line stays owned by vecLine, so the caller must not delete it. With three lines, 0 to 2 are
// answered and -1 or 3 gives null.
sVostFitLine* _velmFiTArrayText2::line(long i) const {
  if (i < 0 || static_cast<unsigned long>(i) >= vecLine.size()) return nullptr;
  return vecLine[static_cast<size_t>(i)].get();
}

sVostFitAttr _velmFiTArrayText2::attributes(const cVostBlock& r) const {
  const cVostBlock b = block();
  // A nonzero word at 0x10 makes the line take the block's size, gap and style; its position,
  // static text and sort step still come from the record.
  if (r.s32(0x10) != 0) return vostFitBlockAttr(b, b.u32(0x14), b.u32(0x18), b.s32(0x1C));
  sVostFitAttr a;
  a.ulWidth = r.u32(0x1C);
  a.ulHeight = r.u32(0x20);
  a.slSpacing = r.s32(0x24);
  a.slAlign = r.s32(0x2C);
  a.slVertical = r.s32(0x30);
  a.slBold = r.s32(0x34);
  a.slBoldStrength = r.s32(0x38);
  a.slItalic = r.s32(0x3C);
  a.slOutline = r.s32(0x40);
  a.ulOutlineWidth = r.u32(0x44);
  a.slShadow = r.s32(0x48);
  a.slAdvanceH = r.s32(0x4C);
  a.slAdvanceV = r.s32(0x50);
  return a;
}

void _velmFiTArrayText2::setAttribute(const cVostBlock& r, sVostFitLine& l) {
  l.applyAttributes(attributes(r), block(), block().s32(0x10));
}

void _velmFiTArrayText2::_staticText(sVostFitLine& l, long n) {
  // Declared outside the branch because bytes points into it until setText has run. A failed fetch
  // raises the error flag and empties the line instead of leaving its former text.
  dastel_text_table_kormelin::DastelText text;
  const char* bytes = "";
  if (vostFetchText(vostLeafTextTable(_pLeafStatus), n, text)) {
    bytes = text.strText.getText();
  } else {
    _flags |= kVelkFlagError;
  }
  l.setText(_sFontDef::kENCODING_UTF8, bytes);
}

void _velmFiTArrayText2::ExecCalling1st(QetMatrix*, float) { setStarted(); }

void _velmFiTArrayText2::ExecCallingNow(QetMatrix* m, float) {
  if (isShortBlock() || _pLeafStatus == nullptr) return;
  const cVostBlock b = block();
  const int64_t step = b.s32(0x0C);
  const int64_t pitch = b.s32(0x10);
  for (uint32_t i = 0; i < vecLine.size(); ++i) {
    sVostFitLine& l = *vecLine[i];
    const cVostBlock r = record(i);
    // A pending line takes its attributes and is marked for relayout before place runs, so this
    // same pass can use them; clearing the flag keeps the work from repeating next frame.
    if (l.bPending) {
      setAttribute(r, l);
      l.bPending = false;
      l.bRelayout = true;
    }
    const float px = static_cast<float>(int64_t{r.s32(0x08)} + int64_t{i} * step);
    const float py = static_cast<float>(int64_t{r.s32(0x0C)} - int64_t{i} * pitch);
    l.place(m, _pLeafStatus->color, b, attributes(r), px, py, bSnap);
  }
}

void _velmFiTArrayText2::DrawCallingNow(QetMatrix*, float) {
  if (isShortBlock()) return;
  const int32_t base = block().s32(0x08);
  uint32_t group = base > 0 ? static_cast<uint32_t>(base) : vostEnvSortGroup();
  for (uint32_t i = 0; i < vecLine.size(); ++i) {
    // The sum is carried from line to line: base 10 with steps 0, 2, 0 gives groups 10, 12, 12. A
    // stored -1 wraps in unsigned arithmetic and lowers the group by one.
    group += record(i).u32(0x04);
    vecLine[i]->draw(static_cast<uint16_t>(group));
  }
}

int _velmFiTArrayText2::setTextArrayUTF8(long i, const char* utf8) {
  sVostFitLine* l = line(i);
  if (l == nullptr) return 0;
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_UTF8;
  l->setText(_sFontDef::kENCODING_UTF8, utf8);
  return 1;
}

int _velmFiTArrayText2::setTextArray(long i, const char* sjis) {
  sVostFitLine* l = line(i);
  if (l == nullptr) return 0;
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_SJIS;
  l->setText(_sFontDef::kENCODING_SJIS, sjis);
  return 1;
}

void _velmFiTArrayText2::setStaticText(long i, long n) {
  sVostFitLine* l = line(i);
  if (l == nullptr) return;
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_UTF8;
  _staticText(*l, n);
}

void _velmFiTArrayText2::setFontSlot(long i, unsigned short slot) {
  if (sVostFitLine* l = line(i)) l->setSlot(slot);
}

void _velmFiTArrayText2::setPostMatrix(long i, const _sSerial::_sMatrix34* m) {
  sVostFitLine* l = line(i);
  if (l != nullptr && m != nullptr) l->mtxPost = *m;
}

void _velmFiTArrayText2::setTextArrayClear() {
  for (auto& l : vecLine) l->setText(_sFontDef::kENCODING_SJIS, "");
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_SJIS;
}
