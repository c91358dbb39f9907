/*
 * Lays out, scrolls and draws a column of separately allocated text lines, and builds a drop-down
 * list on the same column. An update measures the lines, settles which bars show and how large
 * they are, runs the children, then turns a moved vertical tracker into the index of the first
 * line to draw. The list switches its height between a closed and an opened value before that
 * update runs, so bars and line counts follow the height in force. Lines are not children, so this
 * code deletes them itself; the bars are children and go with the base class.
 */
#include "game/util/ui/UITextBox.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "game/util/ui/UIControl_local.h"
#include "game/util/ui/UIFix.h"
#include "game/util/ui/UIScrollBar.h"

namespace {

// Width of the vertical bar and height of the horizontal one; the text area shrinks by this much
// for a bar that is shown.
constexpr float kBarThickness = 16.0f;
const _sSerial::_sVector2d kPrintfScale{1.0f, 0.75f};
const _sSerial::_sColor8 kOpenedFill{0xc0000000u};
const _sSerial::_sColor8 kSelectedFill{0xc00000c0u};
const _sSerial::_sColor8 kHighlightFill{0xc00000ffu};
// Colour bits only; addItem ors the alpha byte in.
constexpr uint32_t kInvalidRGB = 0x00606060u;

// Null counts as hidden, so the size helpers still work once destroy() has cleared the bar
// pointers.
bool shown(const iUIControl* bar) { return bar != nullptr && bar->isEnableVisible(); }

// Sets a line's text, colour and scale, measured as a new line is.
void fillLine(cTextUI* line, const _sSerial::_sColor8& colour, const _sSerial::_sVector2d& scale, const char* text) {
  line->setText(text);
  line->setColor(colour);
  line->setTextScale(scale);
}

}  // namespace

// ---- cTextBoxUI

cTextBoxUI::cTextBoxUI() : iUIControl("TextBoxUI") { createBars(); }
cTextBoxUI::cTextBoxUI(const char* type) : iUIControl(type) { createBars(); }

// The qualified call avoids virtual dispatch. After an earlier destroy() the line vector is empty,
// so no line is deleted twice.
cTextBoxUI::~cTextBoxUI() { cTextBoxUI::destroy(); }

// The two pointers only give direct access to the bars; as children they are owned by the base
// class.
void cTextBoxUI::createBars() {
  pHScrollBar = new cHScrollBarUI;
  pVScrollBar = new cVScrollBarUI;
  iUIControl::addChild(pHScrollBar, kAPPEND);
  iUIControl::addChild(pVScrollBar, kAPPEND);
}

// The vector holds raw pointers, so clearing it alone would leak the lines. ulFirstLine keeps its
// value.
void cTextBoxUI::deleteLines() {
  for (sLine& line : vecLine) delete line.pText;
  vecLine.clear();
}

void cTextBoxUI::destroy() {
  deleteLines();
  iUIControl::destroy();
  // The base call has just deleted the bars with the other children, so these pointers must not
  // outlive it.
  pHScrollBar = nullptr;
  pVScrollBar = nullptr;
}

float cTextBoxUI::visibleWidth() const { return v2Size.x - (shown(pVScrollBar) ? pVScrollBar->getSize().x : 0.0f); }
float cTextBoxUI::visibleHeight() const { return v2Size.y - (shown(pHScrollBar) ? pHScrollBar->getSize().y : 0.0f); }

// Counts back from the newest line, as the last page is what the scroll range needs. The fit is
// strict: with 60 units of room, lines of 20 give 2, because the third would reach exactly 60. A
// last line that alone fills the room gives 0.
uint32_t cTextBoxUI::calcLastVisibleLineNumber() const {
  const float room = visibleHeight() - 2.0f * v2Margin.y;
  if (vecLine.empty() || vecLine.back().pText->getRectSize().y >= room) return 0;
  float sum = 0.0f;
  uint32_t count = 0;
  for (auto it = vecLine.rbegin(); it != vecLine.rend(); ++it) {
    const float next = sum + it->pText->getRectSize().y;
    if (!(next < room)) break;
    sum = next;
    ++count;
  }
  return count;
}

void cTextBoxUI::addLine(const _sSerial::_sColor8& colour, const _sSerial::_sVector2d& scale, const char* text) {
  // A box that keeps no line has no oldest line to reuse either.
  if (ulLineNumberMax == 0) return;
  // Taken before updateBars below resizes the tracker, which would move the bottom position. A box
  // scrolled further up is left where it is.
  const bool atBottom = shown(pVScrollBar) &&
                        pVScrollBar->getTrackerPosition() >= pVScrollBar->getSize().y - pVScrollBar->getTrackerSize();
  if (vecLine.size() < ulLineNumberMax) {
    auto* line = new cTextUI;
    fillLine(line, colour, scale, text);
    vecLine.push_back(sLine{line});
  } else {
    // At the limit the oldest line object is refilled and rotated to the end, so A, B, C becomes
    // B, C, A with no allocation.
    cTextUI* line = vecLine.front().pText;
    fillLine(line, colour, scale, text);
    std::rotate(vecLine.begin(), vecLine.begin() + 1, vecLine.end());
  }
  if (atBottom) {
    // The bars are measured again first, since the tracker's end position and the count of fitting
    // lines both depend on the new text height.
    updateBars(kBarThickness);
    if (pVScrollBar != nullptr) {
      pVScrollBar->setTrackerPosition(pVScrollBar->getSize().y - pVScrollBar->getTrackerSize());
    }
    ulVisibleLine = calcLastVisibleLineNumber();
    ulFirstLine = getLineNumber() - ulVisibleLine;
  }
}

void cTextBoxUI::printf(cTextBoxUI* box, const _sSerial::_sColor8& colour, const char* format, ...) {
  va_list args;
  va_start(args, format);
  addFormatted(box, colour, format, args);
  va_end(args);
}

void cTextBoxUI::printf(cTextBoxUI* box, const char* format, ...) {
  va_list args;
  va_start(args, format);
  addFormatted(box, _sSerial::_sColor8::white, format, args);
  va_end(args);
}

void cTextBoxUI::addFormatted(cTextBoxUI* box, const _sSerial::_sColor8& colour, const char* format, va_list args) {
  // A null box drops the output before formatting, so callers can print whether or not a box
  // exists.
  if (box == nullptr) return;
  char text[kPrintfSize];
  std::vsnprintf(text, sizeof text, format, args);
  box->addLine(colour, kPrintfScale, text);
}

// Later lines move down one index, while ulFirstLine and a list's selection keep their numbers.
void cTextBoxUI::removeLine(unsigned long index) {
  if (index >= vecLine.size()) return;
  delete vecLine[index].pText;
  vecLine.erase(vecLine.begin() + static_cast<std::ptrdiff_t>(index));
}

// Emptying the box first keeps the line count within the new limit. A limit of 0 makes addLine
// ignore its input.
void cTextBoxUI::setLineNumberMax(unsigned long count) {
  deleteLines();
  ulFirstLine = 0;
  ulLineNumberMax = static_cast<uint32_t>(count);
}

bool cTextBoxUI::updateHBarState(float t) {
  if (pHScrollBar == nullptr) return false;
  const bool was = pHScrollBar->isEnableVisible();
  const bool v = shown(pVScrollBar);
  if (fContentWidth > v2Size.x - (v ? t : 0.0f)) {
    pHScrollBar->setEnableVisible(true);
    // Only a bar that has just appeared restarts at the left; on later calls the user's position
    // survives.
    if (!was) pHScrollBar->setTrackerPosition(0.0f);
  } else {
    pHScrollBar->setEnableVisible(false);
  }
  const float length = v2Size.x - (v ? t : 0.0f);
  pHScrollBar->setSize({length, t});
  pHScrollBar->setPosition({0.0f, v2Size.y - t});
  // The tracker takes the same share of the bar as the view takes of the content: a length of 184
  // over a content of 368 gives 92. The test avoids dividing by zero.
  pHScrollBar->setTrackerSize(fContentWidth > 0.0f ? length * length / fContentWidth : 1.0f);
  return was != pHScrollBar->isEnableVisible();
}

bool cTextBoxUI::updateVBarState(float t) {
  if (pVScrollBar == nullptr) return false;
  const bool was = pVScrollBar->isEnableVisible();
  const bool h = shown(pHScrollBar);
  float total = 2.0f * v2Margin.y;
  for (const sLine& line : vecLine) total += line.pText->getRectSize().y;
  if (total > v2Size.y - (h ? t : 0.0f)) {
    pVScrollBar->setEnableVisible(true);
    if (!was) pVScrollBar->setTrackerPosition(1.0f);
  } else {
    pVScrollBar->setEnableVisible(false);
  }
  const float length = v2Size.y - (h ? t : 0.0f);
  pVScrollBar->setSize({t, length});
  pVScrollBar->setPosition({v2Size.x - t, 0.0f});
  pVScrollBar->setTrackerSize(total > 0.0f ? length * length / total : 1.0f);
  return was != pVScrollBar->isEnableVisible();
}

// Each bar takes room from the other. With a width of 200 and a content of 190 no horizontal bar
// is needed, but a vertical bar of 16 leaves 184, so the horizontal one is judged again whenever
// the vertical one changed.
void cTextBoxUI::updateBars(float t) {
  updateHBarState(t);
  if (updateVBarState(t)) updateHBarState(t);
}

void cTextBoxUI::onUpdate(const _sSerial::_sVector2d& base) {
  // 1. and 2., hidden or not.
  float widest = 0.0f;
  for (const sLine& line : vecLine) {
    widest = std::max(widest, static_cast<float>(static_cast<int32_t>(line.pText->getRectSize().x)));
  }
  fContentWidth = widest + 2.0f * v2Margin.x;
  updateBars(kBarThickness);
  if (!bVisible) return;
  const auto n = static_cast<uint32_t>(vecLine.size());
  // 4. One wheel step scrolls one line.
  if (shown(pVScrollBar)) {
    uint32_t fitting = 0;
    float sum = 0.0f;
    for (uint32_t k = ulFirstLine; k < n; ++k) {
      sum += vecLine[k].pText->getRectSize().y;
      if (sum > v2Size.y) break;
      ++fitting;
    }
    // The distance the tracker can travel. With 100 units, 30 lines and 10 fitting, a wheel step
    // is 100 / 20 = 5.
    const float room = pVScrollBar->getSize().y - pVScrollBar->getTrackerSize();
    pVScrollBar->setWheelStep(room > 0.0f && fitting < n ? room / static_cast<float>(n - fitting) : 1.0f);
  }
  // 5. to 8.
  const float old = pVScrollBar != nullptr ? pVScrollBar->getTrackerPosition() : 0.0f;
  // The children run here and may move the tracker, hence the position read just before. If it did
  // not move, ulFirstLine stays as addLine or the list set it.
  iUIControl::onUpdate(base);
  ulVisibleLine = calcLastVisibleLineNumber();
  if (!shown(pVScrollBar)) {
    ulFirstLine = 0;
  } else if (pVScrollBar->getTrackerPosition() != old) {
    const float room = pVScrollBar->getSize().y - pVScrollBar->getTrackerSize();
    // The min keeps the unsigned subtraction from wrapping when the count exceeds the lines.
    const uint32_t hidden = n - std::min(n, ulVisibleLine);
    const float share = room > 0.0f ? std::max(0.0f, pVScrollBar->getTrackerPosition() / room) : 0.0f;
    ulFirstLine = std::min(hidden, static_cast<uint32_t>(share * static_cast<float>(hidden)));
  }
}

void cTextBoxUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const auto [X, Y, W, H] = ui_local::placed(base, v2Position, v2Size);
  iUIControl::drawFrame({X, Y}, {W, H}, ui_local::kDark, ui_local::kLight);  // sunken
  const float vw = visibleWidth();
  const float vh = visibleHeight();
  {
    // The clip ends with this block, because the bars drawn afterwards lie outside the text area.
    const ui_local::cScissorScope clip(X, Y, vw, vh, false);
    float px = X + v2Margin.x;
    if (shown(pHScrollBar)) {
      const float room = pHScrollBar->getSize().x - pHScrollBar->getTrackerSize();
      const float share = room > 0.0f ? pHScrollBar->getTrackerPosition() / room : 0.0f;
      // Shifts the text left by its share of the overflow: content 384 in a view of 184 at half
      // travel moves 100. The result is cut to a whole unit.
      px = static_cast<float>(static_cast<int32_t>(px - share * (fContentWidth - vw)));
    }
    float py = Y + v2Margin.y;
    for (uint32_t k = ulFirstLine; k < vecLine.size(); ++k) {
      const cTextUI* line = vecLine[k].pText;
      const float h = line->getRectSize().y;
      // The pen is given at the bottom of the row, so the row height is added before printing.
      ui_local::printText({px, py + h}, line->getTextScale(), line->getColor(), _sSerial::_sColor8::black,
                          line->getText());
      py += h;
      if (py > Y + vh) break;
    }
  }
  iUIControl::onDraw(base);
}

// ---- cListBoxUI

cListBoxUI::cListBoxUI() : cTextBoxUI("ListBoxUI") { bReactUser = true; }
cListBoxUI::~cListBoxUI() = default;

// The given height is the closed one; an opened list returns to fOpenedHeight at its next update.
void cListBoxUI::setSize(const _sSerial::_sVector2d& size) {
  fClosedHeight = size.y;
  v2Size = size;
}

void cListBoxUI::addLine(const char* text) { cTextBoxUI::addLine(_sSerial::_sColor8::white, v2TextScale, text); }

void cListBoxUI::addItem(const char* text, unsigned long param, bool enable) {
  auto* item = new cTextUI;
  item->setText(text);
  item->setUserParam(static_cast<uint32_t>(param));
  item->setEnableReactUser(enable);
  item->setTextScale(v2TextScale);
  const uint32_t rgb = enable ? 0x00ffffffu : kInvalidRGB;
  // A list that does not react to the user gets its items at alpha 0x60, matching what onDraw
  // applies when that state changes.
  item->setColor(_sSerial::_sColor8{rgb | (bReactUser ? 0xff000000u : 0x60000000u)});
  vecLine.push_back(sLine{item});
}

void cListBoxUI::setItem(unsigned long index, const sItem& item) const {
  cTextUI* own = vecLine[index].pText;
  own->setText(item.strText.c_str());
  own->setUserParam(item.ulParam);
  own->setEnableReactUser(item.bEnable);
  // A disabled item loses the colour passed in; getItem then returns the disabled colour.
  own->setColor(item.bEnable ? item.cColor : s_cInvalid);
}

void cListBoxUI::getItem(unsigned long index, sItem& item) const {
  const cTextUI* own = vecLine[index].pText;
  item.strText = own->getText();
  item.ulParam = own->getUserParam();
  item.bEnable = own->isEnableReactUser();
  item.cColor = own->getColor();
}

void cListBoxUI::removeAllItems() {
  deleteLines();
  ulSelected = 0;
}

// The first match wins, and without a match the selection stays. Parameters are compared as 32
// bits, as they are stored.
void cListBoxUI::setSelectedItemByParam(unsigned long param) {
  for (uint32_t i = 0; i < vecLine.size(); ++i) {
    if (vecLine[i].pText->getUserParam() == static_cast<uint32_t>(param)) {
      ulSelected = i;
      return;
    }
  }
}

void cListBoxUI::setTextScale(const _sSerial::_sVector2d& scale) {
  v2TextScale = scale;
  for (sLine& line : vecLine) line.pText->setTextScale(scale);
}

float cListBoxUI::rowStart(uint32_t k) const {
  float top = 0.0f;
  for (uint32_t i = ulFirstLine; i < k && i < vecLine.size(); ++i) top += vecLine[i].pText->getRectSize().y;
  return top;
}

void cListBoxUI::close() {
  bOpened = false;
  if (pHScrollBar != nullptr) pHScrollBar->setEnableVisible(false);
  if (pVScrollBar != nullptr) pVScrollBar->setEnableVisible(false);
  // A closed box draws from its first line, so this puts the selected item in view.
  ulFirstLine = ulSelected;
  v2Size.y = fClosedHeight;
}

void cListBoxUI::onUpdate(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const uint32_t old = ulSelected;
  const uint32_t n = getLineNumber();
  // Clamped to the item count, not to the last index: a value equal to the count means no item,
  // which drawing tolerates.
  ulSelected = std::min(ulSelected, n);
  ulHighlighted = std::min(ulHighlighted, n);
  const bool click = ui_local::mouseWentDown();
  // Tests the text area with one unit of tolerance; shown bars are excluded, so a click on a bar
  // does not pick an item.
  const auto inside = [this, &base]() {
    const _sSerial::_sVector2d m = uiSub(ui_local::mousePosition(), uiAdd(base, v2Position));
    return -1.0f < m.x && m.x < visibleWidth() + 1.0f && -1.0f < m.y && m.y < visibleHeight() + 1.0f;
  };
  bool focused = bFocus;
  // A focused scroll bar counts as focus of the list, otherwise using the bar would close it.
  for (iUIControl* child : vecChild) focused = focused || child->getFocused() != nullptr;
  bool opening = false;
  if (focused && bReactUser && click && inside() && !bOpened) {
    bOpened = true;
    // Set before the update so that the bars are measured for the opened height.
    v2Size.y = fOpenedHeight;
    cTextBoxUI::onUpdate(base);
    if (shown(pVScrollBar)) {
      // The selected item at the top, or the list scrolled to its end.
      const uint32_t hidden = n - std::min(n, ulVisibleLine);
      ulFirstLine = std::min(ulSelected, hidden);
      const float room = pVScrollBar->getSize().y - pVScrollBar->getTrackerSize();
      // The tracker is placed to match the first line. With 20 items, 5 visible and item 18
      // selected, the first line is 15 of 15 and the tracker stands at its end.
      pVScrollBar->setTrackerPosition(hidden > 0 ? static_cast<float>(ulFirstLine) / static_cast<float>(hidden) * room
                                                 : 0.0f);
    }
    // Keeps the click that opened the list from also picking the item under the mouse.
    opening = true;
  } else {
    if (!focused || !bReactUser) bOpened = false;
    v2Size.y = bOpened ? fOpenedHeight : fClosedHeight;
    cTextBoxUI::onUpdate(base);
  }
  if (!bOpened) {
    // The text box's update has just recomputed bars and first line for the closed height, so
    // closing is repeated on each closed update to hide the bars and show the selected item again.
    close();
  } else if (inside()) {
    if (n == 0) {
      if (click && !opening) close();
    } else {
      const float my = ui_local::mousePosition().y - (base.y + v2Position.y);
      float top = 0.0f;
      for (uint32_t k = ulFirstLine; k < n; ++k) {
        const cTextUI* item = vecLine[k].pText;
        const float h = item->getRectSize().y;
        // Disabled items are neither highlighted nor picked, but their height still counts for the
        // rows below.
        if (item->isEnableReactUser() && top <= my && my < top + h) {
          ulHighlighted = k;
          if (click && !opening) {
            ulSelected = k;
            close();
          }
          break;
        }
        top += h;
      }
    }
  }
  // Compared with the index at the start of this update, so the flag lasts one update and a
  // selection set by a setter in between does not raise it.
  bOnChangeItem = ulSelected != old;
}

void cListBoxUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  if (bReactUser != bLastReactUser) {
    const uint32_t alpha = bReactUser ? 0xff000000u : 0x60000000u;
    for (sLine& line : vecLine) {
      // Only the alpha byte is replaced, so the disabled items' own colour survives.
      line.pText->setColor(_sSerial::_sColor8{(line.pText->getColor().ulColor & 0x00ffffffu) | alpha});
    }
    bLastReactUser = bReactUser;
  }
  if (bOpened) {
    // Plain copies of the box: the row marker below captures them, which not every compiler
    // of the project allows for structured bindings.
    const auto [X0, Y0, W, H] = ui_local::placed(base, v2Position, v2Size);
    const float X = X0;
    const float Y = Y0;
    ui_local::fillCorners(X, Y, X + W, Y + H, kOpenedFill, true);
    const float vw = visibleWidth();
    const float vh = visibleHeight();
    const auto mark = [&](uint32_t k, const _sSerial::_sColor8& colour) {
      if (k >= vecLine.size() || k < ulFirstLine) return;
      const float t = Y + rowStart(k);
      if (!(t - Y < vh)) return;
      // A row that is partly out of view is cut at the bottom of the text area.
      ui_local::fillCorners(X, t, X + vw, t + std::min(vecLine[k].pText->getRectSize().y, Y + vh - t), colour, true);
    };
    if (!vecLine.empty()) {
      mark(ulSelected, kSelectedFill);
      // Drawn second, so the highlight lies over the selection when both are the same row; the
      // text follows on top.
      mark(ulHighlighted, kHighlightFill);
    }
  }
  cTextBoxUI::onDraw(base);
}
