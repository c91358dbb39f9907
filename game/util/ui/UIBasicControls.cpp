/*
 * Implements the label, push button, check box and radio group. Each onUpdate and onDraw gets the
 * parent's origin as base and adds v2Position itself. Updates turn the mouse state into flags such
 * as bOnReleased and bOnChanged, which hold until the next update, and draws read the resulting
 * state. The check box builds on the button's click logic and on the label's drawing, while the
 * radio group keeps its labels outside the child list and places, tests and draws them itself.
 * Text goes through cUIFix, whose instance is checked for null before use.
 */
#include "game/util/ui/UIBasicControls.h"

#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/system/Interface.h"
#include "game/util/ui/UIControl_local.h"
#include "game/util/ui/UIFix.h"

namespace {

using ui_local::fillCorners;
using ui_local::measure;
using ui_local::mousePosition;
using ui_local::outline;
using ui_local::placed;
constexpr uint32_t kMouseLeft = ui_local::kMouseLeft;
const _sSerial::_sColor8 kLight{0xffd0d0d0u};
const _sSerial::_sColor8 kMid{0xff808080u};
const _sSerial::_sColor8 kBoxFill{0x40000000u};
const _sSerial::_sColor8 kShadow{0xff000000u};
const _sSerial::_sColor8 kNoShadow{0x00000000u};

// Marks and labels are white on a control that reacts to the user, else grey.
const _sSerial::_sColor8& markColour(bool react) {
  return react ? _sSerial::_sColor8::white : iUIControl::s_cInvalid;
}

}  // namespace

// ---- cTextUI

cTextUI::cTextUI() : iUIControl("TextUI") {}
cTextUI::cTextUI(const char* type) : iUIControl(type) {}
cTextUI::~cTextUI() = default;

// A null text counts as empty. The string is stored before measure runs because the size and font
// offset come from it; the hit tests and the visibility test rely on that size.
void cTextUI::setText(const char* text) {
  strText = text != nullptr ? text : "";
  measure(strText, v2TextScale, &v2RectSize, &v2FontOffset);
}

void cTextUI::setTextScale(const _sSerial::_sVector2d& scale) {
  v2TextScale = scale;
  measure(strText, v2TextScale, &v2RectSize, nullptr);
}

void cTextUI::drawText(const _sSerial::_sVector2d& base, const _sSerial::_sColor8& colour) {
  const _sSerial::_sVector2d pen = uiAdd(uiAdd(base, v2Position), v2TextOffset);
  cUIFix* fix = cUIFix::getInstance();
  if (fix != nullptr && iUIControl::isVisible(uiAdd(pen, v2FontOffset), v2RectSize)) {
    // The text is passed as an argument to \"%s\" and not as the format, so a label like 50%
    // prints as it stands.
    fix->addText(pen, v2TextScale, colour, kShadow, "%s", strText.c_str());
    fix->flush();
  }
  if (bVisible) iUIControl::onDraw(base);
}

void cTextUI::onDraw(const _sSerial::_sVector2d& base) { drawText(base, cColor); }

// ---- cButtonUI

cButtonUI::cButtonUI() : cTextUI("ButtonUI") { v2TextOffset = {6.0f, 19.0f}; }
cButtonUI::cButtonUI(const char* type) : cTextUI(type) { v2TextOffset = {6.0f, 19.0f}; }
cButtonUI::~cButtonUI() = default;

// A click is the fall of bPressed while the mouse is still over the control. Held for three
// updates and let go over the button, bPressed is true three times and bOnReleased is true in the
// fourth only; let go elsewhere, it stays false. isOverlapped is virtual, so a derived control
// decides which area counts.
void cButtonUI::onUpdate(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  iUIControl::onUpdate(base);
  const bool wasPressed = bPressed;
  bPressed = bFocus && bReactUser && _sInterface::checkStsOn(_sInterface::kPORT_1, kMouseLeft);
  bOnReleased = false;
  if (wasPressed && !bPressed) {
    const _sSerial::_sVector2d local = uiSub(mousePosition(), uiAdd(base, v2Position));
    bOnReleased = isOverlapped(local);
  }
}

void cButtonUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const auto [x, y, w, h] = placed(base, v2Position, v2Size);
  // Three overlapping fills make the bevel, so their order matters: the first shows only as the
  // top and left edge, the second as the right and bottom edge, the third is the face. A press
  // swaps the edge colours and shifts the caption by one unit, which makes the button look pushed
  // in.
  fillCorners(x, y, x + w, y + h, bPressed ? kMid : kLight, false);
  fillCorners(x + 1.0f, y + 1.0f, x + w, y + h, bPressed ? kLight : kMid, false);
  fillCorners(x + 1.0f, y + 1.0f, x + w - 1.0f, y + h - 1.0f, kMid, false);
  cUIFix* fix = cUIFix::getInstance();
  if (fix != nullptr) {
    _sSerial::_sVector2d pen{x + v2TextOffset.x, y + v2TextOffset.y};
    if (bPressed) pen = uiAdd(pen, {1.0f, 1.0f});
    // The caption is printed with the scissor test off. The flush has to come before the test is
    // switched on again, or the queued text would be drawn clipped. The test is restored only if
    // it was on.
    bool scissor = false;
    _sRender::getEnableScissorTest(&scissor);
    if (scissor) _sRender::setEnableScissorTest(false);
    fix->addText(pen, v2TextScale, bReactUser ? _sSerial::_sColor8::black : s_cInvalid, kNoShadow, "%s",
                 strText.c_str());
    fix->flush();
    if (scissor) _sRender::setEnableScissorTest(true);
  }
  iUIControl::onDraw(base);
}

// ---- cCheckBoxUI

cCheckBoxUI::cCheckBoxUI() : cButtonUI("CheckBoxUI") {
  bPressed = false;
  bOnReleased = false;
  bChecked = false;
  v2Size = {12.0f, 12.0f};
  v2TextOffset = {20.0f, 14.0f};
}
cCheckBoxUI::~cCheckBoxUI() = default;

// The box or its label may be clicked, both with strict limits. The label lies above its text
// offset: with the offset 20, 14 and a text 50 wide and 10 high, the hit area is 19 to 71 across
// and 4 to 14 down.
bool cCheckBoxUI::isOverlapped(const _sSerial::_sVector2d& p) const {
  if (-1.0f < p.x && p.x < v2Size.x + 1.0f && -1.0f < p.y && p.y < v2Size.y + 1.0f) return true;
  return v2TextOffset.x - 1.0f < p.x && p.x < v2TextOffset.x + v2RectSize.x + 1.0f &&
         v2TextOffset.y - v2RectSize.y < p.y && p.y < v2TextOffset.y;
}

void cCheckBoxUI::onUpdate(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  cButtonUI::onUpdate(base);
  // bOnReleased holds for one update, so a click toggles the mark once.
  if (bOnReleased) bChecked = !bChecked;
}

void cCheckBoxUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const _sSerial::_sColor8 mark = markColour(bReactUser);
  const auto [x, y, w, h] = placed(base, v2Position, v2Size);
  outline(x, y, w, h, mark);
  fillCorners(x + 1.0f, y, x + w, y + h - 1.0f, kBoxFill, true);
  if (bChecked) fillCorners(x + 2.0f, y + 1.0f, x + w - 1.0f, y + h - 2.0f, mark, true);
  // Takes base and not x, y, since drawText adds v2Position itself. It also draws the children, so
  // the base class's onDraw is not called here again.
  drawText(base, mark);
}

// ---- cRadioButtonUI

cRadioButtonUI::cRadioButtonUI() : iUIControl("RadioButtonUI") { v2Size = {12.0f, 12.0f}; }

// The labels are plain owning pointers that removeAllItems deletes. It empties the list too, so
// running destroy before the destructor deletes nothing twice.
cRadioButtonUI::~cRadioButtonUI() { removeAllItems(); }

void cRadioButtonUI::destroy() {
  removeAllItems();
  iUIControl::destroy();
}

// The label's offset is taken from the box size at this moment, 12 + 8 = 20 by default; a later
// change of v2Size does not move labels already added. The parameter is cut to 32 bits, as it is
// in setSelectedItemByParam, so the two still compare equal.
void cRadioButtonUI::addItem(const char* text, unsigned long param, bool enable) {
  auto* label = new cTextUI;
  label->setText(text);
  label->setUserParam(static_cast<uint32_t>(param));
  label->setTextOffset({v2Size.x + 8.0f, 3.0f});
  vecItem.push_back(sInternalItem{label, enable});
}

// The index is not checked here or in getItem: it must be below getItemNumber().
void cRadioButtonUI::setItem(unsigned long index, sItem& item) {
  sInternalItem& own = vecItem[index];
  own.pText->setText(item.strText.c_str());
  own.pText->setUserParam(item.ulParam);
  own.bEnable = item.bEnable;
}

void cRadioButtonUI::getItem(unsigned long index, sItem& item) const {
  const sInternalItem& own = vecItem[index];
  item.strText = own.pText->getText();
  item.ulParam = own.pText->getUserParam();
  item.bEnable = own.bEnable;
}

void cRadioButtonUI::removeAllItems() {
  for (sInternalItem& item : vecItem) delete item.pText;
  vecItem.clear();
  ulSelectedItemIndex = 0;
}

// The first item with the parameter wins if there are duplicates, and with no match the selection
// stays. Disabled items can be selected this way, and bOnChanged is not touched.
void cRadioButtonUI::setSelectedItemByParam(unsigned long param) {
  for (uint32_t i = 0; i < vecItem.size(); ++i) {
    if (vecItem[i].pText->getUserParam() == static_cast<uint32_t>(param)) {
      ulSelectedItemIndex = i;
      return;
    }
  }
}

bool cRadioButtonUI::isOverlapped(const _sSerial::_sVector2d& p) const {
  for (uint32_t i = 0; i < vecItem.size(); ++i) {
    // Rows follow each other at the item pitch. With a pitch of 15, row 2 starts at 30 and its 12
    // unit box, with a border of one, is hit between 29 and 43. Disabled items count as well.
    const float row = fItemPitch * static_cast<float>(i);
    if (-1.0f < p.x && p.x < v2Size.x + 1.0f && row - 1.0f < p.y && p.y < row + v2Size.y + 1.0f) return true;
    const cTextUI* label = vecItem[i].pText;
    const _sSerial::_sVector2d& to = label->getTextOffset();
    const _sSerial::_sVector2d& rs = label->getRectSize();
    if (to.x - 1.0f < p.x && p.x < to.x + rs.x + 1.0f && row + to.y - 1.0f < p.y && p.y < row + to.y + rs.y + 1.0f)
      return true;
  }
  return false;
}

void cRadioButtonUI::onUpdate(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  iUIControl::onUpdate(base);
  // Cleared before the early return, so a change is reported for one update only.
  bOnChanged = false;
  if (!bFocus || !_sInterface::checkTrgOn(_sInterface::kPORT_1, kMouseLeft) || !bReactUser) return;
  const uint32_t old = ulSelectedItemIndex;
  const auto [x, y, w, h] = placed(base, v2Position, v2Size);
  const _sSerial::_sVector2d m = mousePosition();
  cUIFix* fix = cUIFix::getInstance();
  for (uint32_t i = 0; i < vecItem.size(); ++i) {
    // A disabled item cannot be picked; the loop goes on to the rows after it.
    if (!vecItem[i].bEnable) continue;
    const float rowY = y + fItemPitch * static_cast<float>(i);
    if (x - 1.0f < m.x && m.x < x + w + 1.0f && rowY - 1.0f < m.y && m.y < rowY + h + 1.0f) {
      ulSelectedItemIndex = i;
      break;
    }
    const cTextUI* label = vecItem[i].pText;
    _sSerial::_sVector2d off{0.0f, 0.0f};
    if (fix != nullptr) fix->getOffset(off, label->getTextScale(), "%s", label->getText().c_str());
    const float lx = x - 2.0f + label->getTextOffset().x + off.x;
    const float ly = rowY + h - 4.0f + label->getTextOffset().y + off.y;
    const _sSerial::_sVector2d& rs = label->getRectSize();
    if (lx - 1.0f < m.x && m.x < lx + rs.x + 1.0f && ly - 1.0f < m.y && m.y < ly + rs.y + 1.0f) {
      ulSelectedItemIndex = i;
      break;
    }
  }
  // Clicking the item that is already selected, or no item, reports no change.
  bOnChanged = ulSelectedItemIndex != old;
}

void cRadioButtonUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const _sSerial::_sColor8 enabled = markColour(bReactUser);
  const auto [x, y, w, h] = placed(base, v2Position, v2Size);
  cUIFix* fix = cUIFix::getInstance();
  for (uint32_t i = 0; i < vecItem.size(); ++i) {
    const float rowY = y + fItemPitch * static_cast<float>(i);
    const _sSerial::_sColor8 c = vecItem[i].bEnable ? enabled : s_cInvalid;
    outline(x, rowY, w, h, c);
    const cTextUI* label = vecItem[i].pText;
    const _sSerial::_sVector2d pen{x + label->getTextOffset().x, rowY + h + label->getTextOffset().y};
    if (fix != nullptr && isVisible(uiAdd(pen, label->getFontOffset()), label->getRectSize())) {
      fix->addText(pen, label->getTextScale(), c, kShadow, "%s", label->getText().c_str());
    }
  }
  // The texts of all rows are queued in the loop and flushed together, ahead of the selection mark
  // and the children.
  if (fix != nullptr) fix->flush();
  // The index may lie outside the list: it is 0 with no items, and setSelectedItemIndex takes any
  // value. No mark is drawn then.
  if (ulSelectedItemIndex < vecItem.size()) {
    const float rowY = y + fItemPitch * static_cast<float>(ulSelectedItemIndex);
    fillCorners(x + 2.0f, rowY + 1.0f, x + w - 1.0f, rowY + h - 2.0f,
                vecItem[ulSelectedItemIndex].bEnable ? enabled : s_cInvalid, true);
  }
  iUIControl::onDraw(base);
}
