// cVostEffect: the setters of the counter, copy, primitive and draw-parameter modules.
#include "game/screens2d/GlobalSpace.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostModuleIds.h"
#include "kit2d/velk_mom_base.h"
#include "game/vostmodules/velm_copy_draw.h"
#include "game/vostmodules/velm_draw_param.h"
#include "game/vostmodules/velm_primitive_draw.h"

namespace {

// _velmCounterDraw (2025): 72 value, 76 digit table. _velmCounterDrawEx (2049): 72 high part,
// 76 low part. _velmCounterDraw2 (2067): 40 plus-sign texture, 44 minus-sign texture, 48
// special state, 52 special texture, 88 value, 96 digit table. A digit record: 16 to 28 red,
// green, blue, alpha.
constexpr uint32_t kCounterValue = 72;
constexpr uint32_t kCounterTable = 76;
constexpr uint32_t kCounterExHigh = 72;
constexpr uint32_t kCounterExLow = 76;
// Decimal split between the two parts of the Ex counter: the low part carries the last seven
// digits, the high part the rest.
constexpr int32_t kCounterExSplit = 10000000;
constexpr uint32_t kCounter2Plus = 40;
constexpr uint32_t kCounter2Minus = 44;
constexpr uint32_t kCounter2State = 48;
constexpr uint32_t kCounter2Special = 52;
constexpr uint32_t kCounter2Value = 88;
constexpr uint32_t kCounter2Table = 96;
constexpr uint32_t kDigitRecordBytes = 32;
constexpr uint32_t kDigitRed = 16;
// The copy modules (2036, 2068): 0 copy count.
constexpr uint32_t kCopyCount = 0;

// Gives all digits of a counter the same colour. The result tells whether the block was found, not
// whether a digit changed: a table of zero records still returns true.
bool setDigitColours(const cVostBlock& block, uint32_t table, float r, float g, float b, float a) {
  if (!block) return false;
  const uint32_t n = block.list(table).count();
  for (uint32_t i = 0; i < n; ++i) {
    // Red sits at byte 16 and the other channels follow in steps of 4, so alpha ends at byte 32,
    // the full record length.
    const cVostBlock digit = block.item(table, i, kDigitRecordBytes);
    digit.setF32(kDigitRed, r);
    digit.setF32(kDigitRed + 4, g);
    digit.setF32(kDigitRed + 8, b);
    digit.setF32(kDigitRed + 12, a);
  }
  return true;
}

// Reads a word only when the block reaches its last byte; kCounter2State at 48 needs 52 bytes.
// Otherwise the caller's missing value comes back, so each getter picks its own answer for a word
// it cannot read.
int32_t wordOr(const cVostBlock& block, uint32_t at, int32_t missing) {
  return block.holds(at + 4) ? block.s32(at) : missing;
}

}  // namespace

// ---- Counters ----

bool cVostEffect::setCounterDraw(int32_t controlId, int32_t value) {
  return findBlock(controlId, vostmom::kCounterDraw).setS32(kCounterValue, value);
}

bool cVostEffect::setCounterDrawColor(int32_t controlId, float r, float g, float b, float a) {
  return setDigitColours(findBlock(controlId, vostmom::kCounterDraw), kCounterTable, r, g, b, a);
}

bool cVostEffect::setCounterDrawEx(int32_t controlId, int32_t value) {
  const cVostBlock block = findBlock(controlId, vostmom::kCounterDrawEx);
  // The low part is the later word, so holding 80 bytes covers both writes. A shorter block is
  // left untouched rather than given half a number.
  if (!block.holds(kCounterExLow + 4)) return false;
  // 123456789 gives high 12 and low 3456789. With a negative value both parts carry the sign:
  // -12345678 gives -1 and -2345678. The product in the subtraction below never exceeds the value
  // in size, so it cannot overflow.
  const int32_t high = value / kCounterExSplit;  // truncates toward zero
  block.setS32(kCounterExHigh, high);
  block.setS32(kCounterExLow, value - high * kCounterExSplit);
  return true;
}

bool cVostEffect::setCounterDraw2(int32_t controlId, int32_t value) {
  return findBlock(controlId, vostmom::kCounterDraw2).setS32(kCounter2Value, value);
}

bool cVostEffect::setCounterDraw2_Color(int32_t controlId, float r, float g, float b, float a) {
  return setDigitColours(findBlock(controlId, vostmom::kCounterDraw2), kCounter2Table, r, g, b, a);
}

bool cVostEffect::setCounterDraw2_SpacialTexture(int32_t controlId, int32_t texture) {
  return findBlock(controlId, vostmom::kCounterDraw2).setS32(kCounter2Special, texture);
}

bool cVostEffect::setCounterDraw2_SpacialState(int32_t controlId, bool state) {
  return findBlock(controlId, vostmom::kCounterDraw2).setS32(kCounter2State, state ? 1 : 0);
}

bool cVostEffect::getCounterDraw2_SpacialState(int32_t controlId) const {
  // A cleared state and a word that cannot be read both come back as false.
  return wordOr(findBlock(controlId, vostmom::kCounterDraw2), kCounter2State, 0) != 0;
}

int32_t cVostEffect::getCounterDraw2_SpacialTexture(int32_t controlId) const {
  // Here -1 stands for a word that cannot be read; a stored 0 is returned as 0.
  return wordOr(findBlock(controlId, vostmom::kCounterDraw2), kCounter2Special, -1);
}

int32_t cVostEffect::getCounterDraw2_PlusTexture(int32_t controlId) const {
  return wordOr(findBlock(controlId, vostmom::kCounterDraw2), kCounter2Plus, -1);
}

int32_t cVostEffect::getCounterDraw2_MinusTexture(int32_t controlId) const {
  return wordOr(findBlock(controlId, vostmom::kCounterDraw2), kCounter2Minus, -1);
}

// ---- Copies ----

bool cVostEffect::setCopyDrawCount(int32_t controlId, int32_t count) {
  return findBlock(controlId, vostmom::kCopyDraw).setS32(kCopyCount, count);
}

bool cVostEffect::setCopyDraw2_Count(int32_t controlId, int32_t count) {
  return findBlock(controlId, vostmom::kCopyDraw2).setS32(kCopyCount, count);
}

bool cVostEffect::initCopyDraw(int32_t controlId, int32_t count) {
  // Hands the count to the module's own initCopyDraw, found by its type. setCopyDrawCount instead
  // writes just the count word of the block and leaves the module's method uncalled.
  auto* m = findAs<_velmCopyDraw>(controlId);
  if (m == nullptr) return false;
  m->initCopyDraw(count);
  return true;
}

bool cVostEffect::initCopyDraw2(int32_t controlId, int32_t count) {
  // The second version's rebuild is its base's.
  auto* m = findAs<_velmCopyDraw2>(controlId);
  if (m == nullptr) return false;
  m->initCopyDraw(count);
  return true;
}

// ---- Primitives ----

namespace {

// The cast yields null both for a null module and for one of another type, so callers need a
// single check after findMom.
template <class M>
M* moduleAs(_velkMomBase* module) {
  return dynamic_cast<M*>(module);
}

}  // namespace

bool cVostEffect::setPrimitiveDrawTexture(int32_t controlId, _sSerial::_sTexture* texture, bool keep) {
  // Kept before the lookup, so a texture set while the module cannot be found can still be
  // recorded for replay, though the call returns false.
  keepTexture(keep, cVostSoftCtrlStack::kKIND_PRIMITIVE_TEXTURE, controlId, texture);
  auto* m = moduleAs<_velmPrimitiveDraw>(findMom(controlId, vostmom::kPrimitiveDraw));
  if (m == nullptr) return false;
  m->setUserTexture(texture);
  return true;
}

bool cVostEffect::setPrimitiveDrawColor(int32_t controlId, float r, float g, float b, float a) {
  auto* m = moduleAs<_velmPrimitiveDraw>(findMom(controlId, vostmom::kPrimitiveDraw));
  if (m == nullptr) return false;
  m->setOverrideColor(r, g, b, a);
  return true;
}

bool cVostEffect::setPrimitiveDraw2_Texture(int32_t controlId, _sSerial::_sTexture* texture, bool keep) {
  // Uses its own packet kind, so the replay calls this setter and not the first version's.
  keepTexture(keep, cVostSoftCtrlStack::kKIND_PRIMITIVE_DRAW2_TEXTURE, controlId, texture);
  auto* m = moduleAs<_velmPrimitiveDraw2>(findMom(controlId, vostmom::kPrimitiveDraw2));
  if (m == nullptr) return false;
  m->setUserTexture(texture);
  return true;
}

_sSerial::_sTexture* cVostEffect::getPrimitiveDraw2_Texture(int32_t controlId) const {
  const auto* m = moduleAs<_velmPrimitiveDraw2>(findMom(controlId, vostmom::kPrimitiveDraw2));
  return m != nullptr ? m->getTexture() : nullptr;
}

bool cVostEffect::setPrimitiveDraw2_Color(int32_t controlId, float r, float g, float b, float a) {
  auto* m = moduleAs<_velmPrimitiveDraw2>(findMom(controlId, vostmom::kPrimitiveDraw2));
  if (m == nullptr) return false;
  m->setOverrideColor(r, g, b, a);
  return true;
}

bool cVostEffect::setPrimitiveDraw2_Enable(int32_t controlId, bool enable) {
  auto* m = moduleAs<_velmPrimitiveDraw2>(findMom(controlId, vostmom::kPrimitiveDraw2));
  if (m == nullptr) return false;
  m->setEnable(enable);
  return true;
}

bool cVostEffect::getPrimitiveDraw2_Enable(int32_t controlId) const {
  const auto* m = moduleAs<_velmPrimitiveDraw2>(findMom(controlId, vostmom::kPrimitiveDraw2));
  // False means either disabled or not found.
  return m != nullptr && m->getEnable();
}

// ---- Draw parameters ----

bool cVostEffect::setDrawParam_Visible(int32_t controlId, bool visible) {
  return findBlock(controlId, vostmom::kDrawParam).setS32(0, visible ? 1 : 0);
}

bool cVostEffect::setDrawParam_SortGroup(int32_t controlId, int32_t group) {
  _velkMomBase* module = findMom(controlId, vostmom::kDrawParam);
  // The block is written first: if the module is missing or the block refuses the word, the draw
  // entry below stays unchanged.
  if (module == nullptr || !cVostBlock(module->_pMomParam).setS32(4, group)) return false;
  // Without a global space the block alone holds the group, and the call still succeeds.
  if (cGlobalSpace* space = cGlobalSpace::s_pGlobalSpace) {
    sDrawParam& entry = space->drawParamOf(module->_pLeafStatus);
    entry.slSortGroup = group;
    entry.bEnable = true;
  }
  return true;
}

int32_t cVostEffect::getDrawParam_SortGroup(int32_t controlId) const {
  // Reads the group from the module's block, not from the global space's entry; 0 also covers an
  // unreadable word.
  return wordOr(findBlock(controlId, vostmom::kDrawParam), 4, 0);
}
