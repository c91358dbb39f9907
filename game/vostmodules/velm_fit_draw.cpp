// The outline-font text module, first version.
#include "game/vostmodules/velm_fit_draw.h"

#include <cstring>
#include <new>

#include "engine/font/fit/zirn_fit_font.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"

// Shows one text kept as bytes plus their encoding, which the setters change together.
// ExecCallingNow reads the block again, measures the bytes and stores the transform;
// DrawCallingNow draws the same bytes with that transform. The font class has one static encoding
// for all its objects, so this module writes its own there before the calls that take the bytes.
// With a short block the font is never created and both passes return early.
_velmFiTDraw::_velmFiTDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  if (isShortBlock()) return;
  joinDrawPass();
  if (!vostFetchText(vostLeafTextTable(leaf), block().s32(0x08), text)) _flags |= kVelkFlagError;
  vostCopyText(strText, kTextBytes, text.strText.getText());
  encoding = _sFontDef::kENCODING_UTF8;
  pFont = new _sFiTFont(0);
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_UTF8;
  iVostGlobalSpace::current().Insert(trunk, this);
}

_velmFiTDraw::~_velmFiTDraw() {
  iVostGlobalSpace::current().Remove(_pTrunkStatus, this);
  delete pFont;
}

_velkMomBase* _velmFiTDraw::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmFiTDraw(trunk, branch, leaf);
}

void _velmFiTDraw::ExecCalling1st(QetMatrix*, float) { setStarted(); }

void _velmFiTDraw::ExecCallingNow(QetMatrix* m, float) {
  if (isShortBlock() || pFont == nullptr || _pLeafStatus == nullptr) return;
  const cVostBlock b = block();
  const XolColorReal& leaf = _pLeafStatus->color;
  pFont->usSlot = static_cast<uint16_t>(b.s32(0x04));
  const uint32_t style = vostFitStyle(b.s32(0x20), b.s32(0x24), b.s32(0x28), b.s32(0x30));
  const float k = b.f32(0x48);
  // k also scales the leaf's alpha, so a brightness of 0.5 both darkens the shadow and halves its
  // alpha.
  vostFitColors(pFont, vostColorLow8(leaf),
                vostColorLow8(leaf.r * (k * b.f32(0x3C)), leaf.g * (k * b.f32(0x40)), leaf.b * (k * b.f32(0x44)),
                              leaf.a * k));
  pFont->fShadowOffsetX = static_cast<float>(b.s32(0x34));
  pFont->fShadowOffsetY = static_cast<float>(b.s32(0x38));
  pFont->setAttribute(style, b.u32(0x10), b.u32(0x14), 0, 0, -1, 2, _sSerial::_sColor8::black);
  _sFiTFont::_nEncodingID = encoding;
  pFont->cacheByString(strText, static_cast<uint32_t>(std::strlen(strText)));
  int32_t w = 0, h = 0, top = 0, left = 0;
  _sFiTFont::_nEncodingID = encoding;
  // A failed measurement counts as a box of no size, so the alignment gets zeros rather than
  // half-filled values.
  if (!pFont->getBoundingInfoByString(strText, w, h, top, left)) w = h = 0;
  float x, y;
  vostFitOffset(b.s32(0x1C), w, h, 0, 0.0f, static_cast<float>(b.s32(0x2C)), bSnap, &x, &y);
  pFont->mtxTransform = vostFitMatrix(m, _sSerial::_sMatrix34::unit, x, y);
  pFont->drawItem.pSceneManager = g_pEnv != nullptr ? g_pEnv->_pSceneManager : nullptr;
}

void _velmFiTDraw::DrawCallingNow(QetMatrix*, float) {
  if (isShortBlock() || pFont == nullptr) return;
  pFont->drawItem.usSortGroup = vostFitSortGroup(block().s32(0x0C));
  // Other text objects may have changed the shared encoding since ExecCallingNow.
  _sFiTFont::_nEncodingID = encoding;
  pFont->putByString(strText, -1, nullptr);
}

// Nothing is measured here: a draw before the next ExecCallingNow uses the new text with the
// transform of the old one.
void _velmFiTDraw::setTextSJIS(const char* sjis) {
  encoding = _sFontDef::kENCODING_SJIS;
  vostCopyText(strText, kTextBytes, sjis);
}

void _velmFiTDraw::setStaticText(long n) {
  // The copy runs even when the fetch fails, so a Shift-JIS text set earlier is replaced too and
  // the encoding has to return to UTF-8.
  if (!vostFetchText(vostLeafTextTable(_pLeafStatus), n, text)) _flags |= kVelkFlagError;
  vostCopyText(strText, kTextBytes, text.strText.getText());
  encoding = _sFontDef::kENCODING_UTF8;
}
