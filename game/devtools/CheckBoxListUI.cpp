// cCheckBoxListUI: the items, the scroll bars as the content needs them, and the sunken frame.
#include "game/devtools/CheckBoxListUI.h"

#include <algorithm>

#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UIControl_local.h"
#include "game/util/ui/UIScrollBar.h"

namespace {

// Shows a scrolling column of check boxes with scroll bars that are created the first time the
// content outgrows the control. Items live in a clip control, while the bars are direct children
// beside it. onUpdate decides which bars are needed, turns their tracker positions into a first
// row and a sideways shift, and places the rows to match; onDraw then narrows the clip by the bars
// shown. Scrolling down goes by whole rows, sideways by whole pixels.
constexpr _sSerial::_sVector2d kItemTextScale{0.75f, 1.0f};

int32_t trunc(float v) { return static_cast<int32_t>(v); }

bool shown(const iUIControl* bar) { return bar != nullptr && bar->isEnableVisible(); }

}  // namespace

cCheckBoxListUI::cCheckBoxListUI() : iUIControl("CheckBoxListUI") {
  pClip = new cScissorUI;
  iUIControl::addChild(pClip, kAPPEND);
}

// The clip control, the bars and the items are children and go with the base.
cCheckBoxListUI::~cCheckBoxListUI() = default;

// Gives the clip the full size for now; onDraw takes off the bars that are visible.
void cCheckBoxListUI::setSize(const _sSerial::_sVector2d& size) {
  iUIControl::setSize(size);
  pClip->setSize(size);
}

void cCheckBoxListUI::addItem(const char* text, uint32_t userParam, bool reactUser, bool checked) {
  auto* item = new cCheckBoxUI;
  item->setText(text);
  item->setUserParam(userParam);
  item->setEnableReactUser(reactUser);
  item->setCheck(checked);
  // The size is read before the item is pushed, so the first item sits at fMarginY and the third
  // two line heights lower.
  item->setPosition({fMarginX, static_cast<float>(vecCheckBox.size()) * fLineHeight + fMarginY});
  item->setTextScale(kItemTextScale);
  pClip->addChild(item, kAPPEND);
  vecCheckBox.push_back(item);
  // The widest item so far decides the content width, which only removeAllItems brings back down.
  fContentWidth = std::max(fContentWidth, item->getTextOffset().x + item->getRectSize().x + 2.0f * fMarginX);
}

void cCheckBoxListUI::removeAllItems() {
  for (cCheckBoxUI* item : vecCheckBox) {
    // Each item leaves the clip before it is deleted, so the clip keeps no pointer to it.
    pClip->removeChild(item);
    delete item;
  }
  vecCheckBox.clear();
  slFirstVisible = 0;
  fContentWidth = 1.0f;
  if (pVScrollBar != nullptr) pVScrollBar->setTrackerPosition(0.0f);
  if (pHScrollBar != nullptr) pHScrollBar->setTrackerPosition(0.0f);
}

void cCheckBoxListUI::onUpdate(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const float W = v2Size.x;
  const float H = v2Size.y;
  const int32_t count = static_cast<int32_t>(vecCheckBox.size());
  // 1.
  const bool needH = fContentWidth > W;
  // A horizontal bar costs height: with H 100, a bar of 10 and lines of 20, 4.5 lines remain. The
  // fraction is kept for step 4, while slVisibleLine becomes 4.
  const float lines = (needH ? H - kBarThickness : H) / fLineHeight;
  slVisibleLine = trunc(lines);
  const bool needV = count > slVisibleLine;
  // 2.
  float scrollX = 0.0f;
  if (needH) {
    if (pHScrollBar == nullptr) {
      pHScrollBar = new cHScrollBarUI;
      pHScrollBar->setPosition({0.0f, H - kBarThickness});
      pHScrollBar->setTrackerPosition(0.0f);
      iUIControl::addChild(pHScrollBar, kAPPEND);
    }
    pHScrollBar->setEnableVisible(true);
    // Stops short of the vertical bar, leaving the corner free.
    const float w = needV ? W - kBarThickness : W;
    pHScrollBar->setSize({w, kBarThickness});
    // The tracker takes the visible share of the track: w 200 and content 400 give 100, leaving a
    // room of 100. At position 50 the content shifts by 200 * 50 / 100 = 100.
    pHScrollBar->setTrackerSize(w * w / fContentWidth);
    const float room = w - pHScrollBar->getTrackerSize();
    scrollX = room > 0.0f ? (fContentWidth - w) * pHScrollBar->getTrackerPosition() / room : 0.0f;
  } else if (pHScrollBar != nullptr) {
    pHScrollBar->setEnableVisible(false);
  }
  // 3.
  if (needV) {
    if (pVScrollBar == nullptr) {
      pVScrollBar = new cVScrollBarUI;
      pVScrollBar->setPosition({W - kBarThickness, 0.0f});
      pVScrollBar->setTrackerPosition(0.0f);
      iUIControl::addChild(pVScrollBar, kAPPEND);
    }
    pVScrollBar->setEnableVisible(true);
    const float h = needH ? H - kBarThickness : H;
    pVScrollBar->setSize({kBarThickness, h});
    const float contentHeight = static_cast<float>(count) * fLineHeight + 2.0f * fMarginY;
    pVScrollBar->setTrackerSize(h * h / contentHeight);
    const float room = h - pVScrollBar->getTrackerSize();
    // With 20 rows, 5 visible and a room of 75, position 37.5 gives 15 * 37.5 / 75 = 7.5, so row 7
    // comes first. Without room the division is skipped and the list stays at the top.
    slFirstVisible = room > 0.0f ? trunc(static_cast<float>(count - slVisibleLine) * pVScrollBar->getTrackerPosition() / room) : 0;
    slFirstVisible = std::clamp(slFirstVisible, 0, count);
    int32_t fitting = 0;
    float sum = 0.0f;
    for (int32_t i = slFirstVisible; i < count; ++i) {
      sum += vecCheckBox[static_cast<size_t>(i)]->getRectSize().y;
      if (sum > H) break;
      ++fitting;
    }
    // One wheel step moves the tracker by about one row: a room of 75 with 20 rows, 5 of them
    // fitting, gives 75 / 15 = 5.
    pVScrollBar->setWheelStep(room > 0.0f && count > fitting ? room / static_cast<float>(count - fitting) : 1.0f);
    for (int32_t i = 0; i < slFirstVisible; ++i) vecCheckBox[static_cast<size_t>(i)]->setEnableVisible(false);
  } else {
    if (pVScrollBar != nullptr) pVScrollBar->setEnableVisible(false);
    slFirstVisible = 0;
  }
  // 4.
  const int32_t n = trunc(lines + 0.5f);
  // n is rounded, so a last row that is at least half visible is still shown: 4.5 lines give 5
  // rows. Rows above slFirstVisible were hidden in step 3.
  for (int32_t i = slFirstVisible; i < count; ++i) {
    const bool inView = n > count - slFirstVisible || i - slFirstVisible < n;
    vecCheckBox[static_cast<size_t>(i)]->setEnableVisible(inView);
  }
  // 5.
  const float left = fMarginX - static_cast<float>(trunc(scrollX));
  // Rows are placed relative to the first visible one, so with slFirstVisible at 3, row 5 sits two
  // line heights below the margin.
  for (int32_t i = 0; i < count; ++i) {
    vecCheckBox[static_cast<size_t>(i)]->setPosition(
        {left, fMarginY + static_cast<float>(i - slFirstVisible) * fLineHeight});
  }
  // Runs last, so the base works with this frame's positions and visibility.
  iUIControl::onUpdate(base);
}

void cCheckBoxListUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const ui_local::sPlaced p = ui_local::placed(base, v2Position, v2Size);
  // Sunken: dark left and top edges, grey right and bottom.
  iUIControl::drawFrame({p.x, p.y}, {p.w, p.h}, ui_local::kDark, ui_local::kLight);
  // Narrowed before the base draws, so that rows are not painted under a visible bar.
  pClip->setSize({v2Size.x - (shown(pVScrollBar) ? pVScrollBar->getSize().x : 0.0f),
                  v2Size.y - (shown(pHScrollBar) ? pHScrollBar->getSize().y : 0.0f)});
  iUIControl::onDraw(base);
}
