// The extended outline-font text module.
#include "game/vostmodules/velm_fit_draw_ex.h"

#include <new>

#include "engine/font/fit/zirn_fit_font.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"

// Keeps one encoded byte string and turns it into a placed, coloured outline text in stages. The
// setters only store bytes or a slot and raise bRelayout; the next ExecCallingNow converts the
// bytes to UCS-2, measures them and derives the offset. Colours, shadow offset and matrix are
// rebuilt by every exec, relayout or not. The draw pass only submits usText, so it shows what the
// last exec prepared. With a short block pFont stays null, which the later stages test before they
// use it.
_velmFiTDrawEx::_velmFiTDrawEx(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  if (isShortBlock()) return;
  joinDrawPass();
  bSnap = true;
  bRelayout = true;
  bPending = true;
  usSlot = static_cast<uint16_t>(block().s32(0x04));
  // A failed fetch only raises the flag: construction goes on with whatever text then holds.
  if (!vostFetchText(vostLeafTextTable(leaf), block().s32(0x08), text)) _flags |= kVelkFlagError;
  vostCopyText(strText, kTextBytes, text.strText.getText());
  encoding = _sFontDef::kENCODING_UTF8;
  pFont = new _sFiTFont(0);
  pFont->usSlot = usSlot;
  setAttribute();
  iVostGlobalSpace::current().Insert(trunk, this);
}

_velmFiTDrawEx::~_velmFiTDrawEx() {
  iVostGlobalSpace::current().Remove(_pTrunkStatus, this);
  delete pFont;
}

_velkMomBase* _velmFiTDrawEx::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmFiTDrawEx(trunk, branch, leaf);
}

void _velmFiTDrawEx::setAttribute() {
  if (pFont == nullptr) return;
  const cVostBlock b = block();
  const uint32_t style = vostFitStyle(b.s32(0x20), b.s32(0x28), b.s32(0x30), b.s32(0x48));
  const float k = b.f32(0x44);
  const _sSerial::_sColor8 outline = vostColorClamped(b.f32(0x38) * k, b.f32(0x3C) * k, b.f32(0x40) * k, 1.0f);
  const int32_t offset = b.s32(0x2C);
  // The unsigned subtraction negates without signed overflow: 5 is handed over as -5, and
  // INT32_MIN stays INT32_MIN.
  pFont->setAttribute(style, b.u32(0x10), b.u32(0x14), 0, static_cast<int32_t>(0u - static_cast<uint32_t>(offset)),
                      b.s32(0x24), b.u32(0x34), outline);
}

void _velmFiTDrawEx::_swapCallback(unsigned long) {
  iVostGlobalSpace::current().callbackMakeMomentum(_pTrunkStatus, this);
}

void _velmFiTDrawEx::ExecCalling1st(QetMatrix*, float) { setStarted(); }

void _velmFiTDrawEx::ExecCallingNow(QetMatrix* m, float) {
  if (isShortBlock() || pFont == nullptr || _pLeafStatus == nullptr) return;
  // Runs once. After it, a changed size, style or outline word reaches pFont only through another
  // setAttribute call.
  if (bPending) {
    setAttribute();
    bPending = false;
  }
  const cVostBlock b = block();
  const XolColorReal& leaf = _pLeafStatus->color;
  const float k = b.f32(0x60);
  vostFitColors(pFont, vostColorLow8(leaf),
                vostColorLow8(leaf.r * (k * b.f32(0x54)), leaf.g * (k * b.f32(0x58)), leaf.b * (k * b.f32(0x5C)),
                              leaf.a * k));
  pFont->fShadowOffsetX = static_cast<float>(b.s32(0x4C));
  pFont->fShadowOffsetY = static_cast<float>(b.s32(0x50));
  if (bRelayout) {
    _sFiTFont::_nEncodingID = encoding;
    // Clearing usText matters as much as the zero box: the draw submits it unconditionally and
    // would repeat the former text.
    if (strText[0] == '\0') {
      slWidth = slHeight = slTop = slLeft = 0;
      usText[0] = 0;
    } else {
      vostToUCS2(encoding, usText, strText, kTextBytes);
      pFont->usSlot = usSlot;
      vostFitMeasure(pFont, usText, &slWidth, &slHeight, &slTop, &slLeft);
    }
    // bSnap is read only here, so a change to it shows with the next relayout.
    vostFitOffset(b.s32(0x1C), slWidth, slHeight, 0, 0.0f, 0.0f, bSnap, &fOffsetX, &fOffsetY);
    fOffsetZ = 0.0f;
    bRelayout = false;
  }
  // The gap is added at every exec, so scrolling needs no new measuring: offset -40 with gap 10
  // gives -30.
  pFont->mtxTransform = vostFitMatrix(m, _sSerial::_sMatrix34::unit, fOffsetX + fGapX, fOffsetY + fGapY);
  pFont->drawItem.pSceneManager = g_pEnv != nullptr ? g_pEnv->_pSceneManager : nullptr;
}

void _velmFiTDrawEx::DrawCallingNow(QetMatrix*, float) {
  if (isShortBlock() || pFont == nullptr) return;
  pFont->drawItem.usSortGroup = vostFitSortGroup(block().s32(0x0C));
  pFont->putByWideString(usText, -1, nullptr);
}

// The encoding is stored beside the bytes because the conversion waits for the next exec.
void _velmFiTDrawEx::_setBytes(_sFontDef::EncodingID e, const char* bytes) {
  vostCopyText(strText, kTextBytes, bytes);
  encoding = e;
  bRelayout = true;
}

void _velmFiTDrawEx::setText(const char* utf8) { _setBytes(_sFontDef::kENCODING_UTF8, utf8); }

void _velmFiTDrawEx::setTextSJIS(const char* sjis) { _setBytes(_sFontDef::kENCODING_SJIS, sjis); }

void _velmFiTDrawEx::setFontSlot(unsigned short slot) {
  usSlot = slot;
  if (pFont != nullptr) pFont->usSlot = slot;
  bRelayout = true;
}

// Goes through a local entry, so the member text keeps the one fetched at construction.
void _velmFiTDrawEx::setStaticText(long n) {
  dastel_text_table_kormelin::DastelText fresh;
  if (!vostFetchText(vostLeafTextTable(_pLeafStatus), n, fresh)) _flags |= kVelkFlagError;
  _setBytes(_sFontDef::kENCODING_UTF8, fresh.strText.getText());
}
