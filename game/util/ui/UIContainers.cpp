/*
 * Implements a draggable window with tabbed pages, a clipping area with a scrolled origin, and a
 * pane that joins such an area with scroll bars. Points and origins pass down the tree:
 * getOverlapped subtracts a control's position before asking its children, while onUpdate and
 * onDraw get the parent's origin as base. The pane turns the bars' thumb positions into the
 * clipping area's child base, which that area applies with opposite signs to hits and to drawing.
 * The tab window works out its tab layout from the page names whenever it needs it.
 */
#include "game/util/ui/UIContainers.h"

#include <vector>

#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/util/ui/UIControl_local.h"
#include "game/util/ui/UIFix.h"
#include "game/util/ui/UIScrollBar.h"

namespace {

using ui_local::sLinePoint;

// Compared with >, so a second click after 599 ms still counts as a double click and one after 600
// ms does not.
constexpr uint32_t kDoubleClickMs = 599;
const _sSerial::_sColor8 kBody{0xe0000000u};
const _sSerial::_sColor8 kHiddenTab{0xa0000000u};
const _sSerial::_sColor8 kEdgeLight{0x80808080u};
const _sSerial::_sColor8 kEdgeDark{0xff404040u};
const _sSerial::_sColor8 kTitle{0xc4c4c4c4u};
const _sSerial::_sColor8 kTitleShadow{0x80000000u};
const _sSerial::_sColor8 kHiddenTitle{0xff808080u};
const _sSerial::_sColor8 kTabShadow{0xff000000u};

}  // namespace

// ---- cTabUI

cTabUI::~cTabUI() = default;

void cTabUI::setName(const char* name) {
  iUIControl::setName(name);
  if (cUIFix::getInstance() != nullptr) {
    // The folded window is as big as its title plus a margin on both sides: a text 80 wide with an
    // ascent of 10 and margins of 4 and 2 gives 88 by 14.
    const ui_local::sTextSize s = ui_local::textSize(strName, v2TabTextScale);
    v2MinimizedSize = {s.size.x + 2.0f * v2TabMargin.x, s.ascent + 2.0f * v2TabMargin.y};
  } else {
    v2MinimizedSize = {v2MinimizedSize.x + 2.0f * v2TabMargin.x, 2.0f * v2TabMargin.y};
  }
}

// Takes only controls of type \"NullUI\" as pages; null or another type returns false and is not
// added. Tabs are laid out in the order of vecChild, so a page that moved within the list would
// move its tab too.
bool cTabUI::addChild(iUIControl* child, unsigned long index) {
  if (child == nullptr || child->getType() != "NullUI") return false;
  child->setEnableUpdateOrder(false);
  return iUIControl::addChild(child, index);
}

// Adds up the tabs before the index: with a space of 4 and widths of 50 and 60, tab 1 starts at 4
// + 50 + 4 = 58. An index past the last page gives a tab of no size where the next one would
// start, here 122.
cTabUI::sTab cTabUI::getTab(uint32_t index) const {
  float x = fTabSpace;
  for (uint32_t i = 0; i < vecChild.size(); ++i) {
    const ui_local::sTextSize s = ui_local::textSize(vecChild[i]->getName(), v2TabTextScale);
    const sTab tab{x, s.size.x + 2.0f * v2TabMargin.x, s.ascent + 2.0f * v2TabMargin.y};
    if (i == index) return tab;
    x += tab.width + fTabSpace;
  }
  return sTab{x, 0.0f, 0.0f};
}

// Repeats the layout of getTab and onDraw, so a change to the spacing or margins has to be made in
// all three. Tabs lie above the body, at negative y. Where the one unit borders of two tabs
// overlap, the left tab wins.
uint32_t cTabUI::getOverlappedTab(const _sSerial::_sVector2d& p) const {
  float x = fTabSpace;
  for (uint32_t i = 0; i < vecChild.size(); ++i) {
    const ui_local::sTextSize s = ui_local::textSize(vecChild[i]->getName(), v2TabTextScale);
    const float tw = s.size.x + 2.0f * v2TabMargin.x;
    const float th = s.ascent + 2.0f * v2TabMargin.y;
    if (x - 1.0f < p.x && p.x < x + tw + 1.0f && -th - 1.0f < p.y && p.y < 1.0f) return i;
    x += tw + fTabSpace;
  }
  return kNoTab;
}

bool cTabUI::isOverlapped(const _sSerial::_sVector2d& p) const {
  if (bMinimized) {
    return -1.0f < p.x && p.x < v2MinimizedSize.x + 1.0f && -1.0f < p.y && p.y < v2MinimizedSize.y + 1.0f;
  }
  if (-1.0f < p.x && p.x < v2Size.x + 1.0f && -1.0f < p.y && p.y < v2Size.y + 1.0f) return true;
  return getOverlappedTab(p) != kNoTab;
}

// The point is in the parent's coordinates. Pages are asked before the window itself, so a control
// on a page gets the hit; a folded window skips them because they are not drawn.
iUIControl* cTabUI::getOverlapped(const _sSerial::_sVector2d& point) {
  if (!bVisible) return nullptr;
  const _sSerial::_sVector2d local = uiSub(point, v2Position);
  if (!bMinimized) {
    sortChildren();
    for (iUIControl* page : vecChild) {
      if (iUIControl* hit = page->getOverlapped(local)) return hit;
    }
  }
  return isOverlapped(local) ? this : nullptr;
}

void cTabUI::onUpdate(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const bool down = ui_local::mouseWentDown();
  const bool alt = ui_local::altHeld();
  const _sSerial::_sVector2d mouse = ui_local::mousePosition();
  // 1. A tab click shows its page and hides the others.
  bool tabClick = false;
  if (down) {
    const uint32_t t = getOverlappedTab(uiSub(mouse, uiAdd(base, v2Position)));
    if (t != kNoTab) {
      // Each page is set, so exactly one stays visible. tabClick then keeps two quick tab changes
      // from being taken as a double click.
      for (uint32_t i = 0; i < vecChild.size(); ++i) vecChild[i]->setEnableVisible(i == t);
      tabClick = true;
    }
  }
  // 2. A second click within the double-click time folds or unfolds the window.
  if (bFocus && !alt && !tabClick && down) {
    const uint32_t now = _sSystem::getTime();
    if (now - ulLastClickTime > kDoubleClickMs) {
      ulLastClickTime = now;
    } else {
      bMinimized = !bMinimized;
      // Sets the last click 600 ms back, so that a third quick click starts a new pair and does
      // not fold or unfold the window again.
      ulLastClickTime = now - (kDoubleClickMs + 1);
      if (bMinimized) {
        // Centres the folded window under the mouse, relative to base. The half size is cut to a
        // whole number: a width of 75 puts the left edge 37 units left of the mouse.
        v2Position = {mouse.x - base.x - static_cast<float>(static_cast<int32_t>(v2MinimizedSize.x * 0.5f)),
                      mouse.y - base.y - static_cast<float>(static_cast<int32_t>(v2MinimizedSize.y * 0.5f))};
      }
    }
  }
  // 3.
  if (!bMinimized) iUIControl::onUpdate(base);
  // 4. Dragging by the body or the tabs.
  if (bFocus && !alt) {
    // The press only arms the drag. Later updates add the mouse's movement to the position, so no
    // grab point has to be kept.
    if (down) {
      bDrag = true;
    } else if (!ui_local::mouseHeld()) {
      bDrag = false;
    } else if (bDrag) {
      v2Position = {v2Position.x + static_cast<float>(_sInterface::getMouseVecX()),
                    v2Position.y + static_cast<float>(_sInterface::getMouseVecY())};
    }
  }
}

void cTabUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const auto [X, Y, W, H] = ui_local::placed(base, v2Position, v2Size);
  cUIFix* fix = cUIFix::getInstance();
  if (bMinimized) {
    const float mw = v2MinimizedSize.x;
    const float mh = v2MinimizedSize.y;
    ui_local::fillCorners(X, Y, X + mw, Y + mh, kBody, true);
    if (fix != nullptr) {
      fix->addText({X + v2TabTextOffset.x + v2TabMargin.x, Y + v2TabTextOffset.y + mh - v2TabMargin.y - 1.0f},
                   v2TabTextScale, kTitle, kTitleShadow, "%s", strName.c_str());
      fix->flush();
    }
    // Where the edge colour changes, the corner is given twice, once in each colour, so that the
    // change falls on a line of no length and no side shows a gradient. The other strips here do
    // the same.
    ui_local::lineStrip({sLinePoint{X, Y, kEdgeLight},
                         {X + mw + 1.0f, Y, kEdgeLight},
                         {X + mw + 1.0f, Y, kEdgeDark},
                         {X + mw, Y + mh, kEdgeDark},
                         {X, Y + mh, kEdgeDark},
                         {X, Y + mh, kEdgeLight},
                         {X, Y, kEdgeLight}});
    return;
  }
  // 1.
  ui_local::fillCorners(X, Y, X + W, Y + H, kBody, true);
  // 2. The tabs.
  float e = X + fTabSpace - 1.0f;
  float tx = fTabSpace;
  for (iUIControl* page : vecChild) {
    const ui_local::sTextSize s = ui_local::textSize(page->getName(), v2TabTextScale);
    const float tw = s.size.x + 2.0f * v2TabMargin.x;
    const float th = s.ascent + 2.0f * v2TabMargin.y;
    const float x = X + tx;
    const bool shown = page->isEnableVisible();
    ui_local::fillCorners(x, Y - th, x + tw, Y, shown ? kBody : kHiddenTab, true);
    if (fix != nullptr) {
      fix->addText({x + v2TabTextOffset.x + v2TabMargin.x, Y + v2TabTextOffset.y - v2TabMargin.y}, v2TabTextScale,
                   shown ? _sSerial::_sColor8::white : kHiddenTitle, kTabShadow, "%s", page->getName().c_str());
    }
    ui_local::lineStrip({sLinePoint{x - fTabSpace, Y, kEdgeLight},
                         {x, Y, kEdgeLight},
                         {x, Y - th, kEdgeLight},
                         {x + tw, Y - th, kEdgeLight},
                         {x + tw, Y - th, kEdgeDark},
                         {x + tw, Y, kEdgeDark}});
    e = x + tw + fTabSpace - 1.0f;
    tx += tw + fTabSpace;
  }
  // 3.
  if (fix != nullptr) fix->flush();
  // 4. The body's frame; the tabs drew the top edge under them.
  ui_local::lineStrip({sLinePoint{e, Y, kEdgeLight},
                       {X + W, Y, kEdgeLight},
                       {X + W, Y, kEdgeDark},
                       {X + W, Y + H, kEdgeDark},
                       {X, Y + H, kEdgeDark},
                       {X, Y + H, kEdgeLight},
                       {X, Y, kEdgeLight}});
  // 5.
  iUIControl::onDraw(base);
}

// ---- cScissorUI

cScissorUI::~cScissorUI() = default;

// The window area is tested before the children, so a child scrolled out of it cannot be hit.
// Adding v2ChildBase turns the point into content coordinates: scrolled by 40, a hit 10 below the
// top edge reaches a child placed at 50.
iUIControl* cScissorUI::getOverlapped(const _sSerial::_sVector2d& point) {
  if (!bVisible) return nullptr;
  const _sSerial::_sVector2d local = uiSub(point, v2Position);
  if (!isOverlapped(local)) return nullptr;
  sortChildren();
  const _sSerial::_sVector2d inner = uiAdd(local, v2ChildBase);
  for (iUIControl* child : vecChild) {
    if (iUIControl* hit = child->getOverlapped(inner)) return hit;
  }
  return this;
}

// Subtracts the scroll offset where getOverlapped adds it, because here the origin moves and not
// the point.
void cScissorUI::onUpdate(const _sSerial::_sVector2d& base) {
  if (bVisible) iUIControl::onUpdate(uiSub(base, v2ChildBase));
}

void cScissorUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const auto [X, Y, W, H] = ui_local::placed(base, v2Position, v2Size);
  // The clip is tied to this object's lifetime, so it has to stay in scope until the children are
  // drawn.
  const ui_local::cScissorScope clip(X, Y, W, H, false);
  const _sSerial::_sVector2d inner = uiSub({X, Y}, v2ChildBase);
  // Drawn from the back of the list, so the child that getOverlapped asks first ends up on top.
  for (auto it = vecChild.rbegin(); it != vecChild.rend(); ++it) (*it)->onDraw(inner);
}

// ---- cPaneUI

cPaneUI::cPaneUI() : iUIControl("PaneUI") {
  pScissor = new cScissorUI;
  // The base class's addChild is named on purpose: the pane's own version would pass the clipping
  // area to itself.
  iUIControl::addChild(pScissor, kAPPEND);
}

cPaneUI::~cPaneUI() = default;

// Content goes into the clipping area and scrolls with it; the bars are added to the pane itself
// and stay in place.
bool cPaneUI::addChild(iUIControl* child, unsigned long index) { return pScissor->addChild(child, index); }

void cPaneUI::setSize(const _sSerial::_sVector2d& size) {
  iUIControl::setSize(size);
  pScissor->setSize(size);
  refleshBars();
}

void cPaneUI::setRealSize(const _sSerial::_sVector2d& size) {
  v2RealSize = size;
  refleshBars();
}

// Decides which bars are needed and sizes them. A bar is created when first needed and afterwards
// only hidden, so its pointer may be null until then and a hidden bar still exists.
void cPaneUI::refleshBars() {
  const float W = v2Size.x;
  const float H = v2Size.y;
  const float RW = v2RealSize.x;
  const float RH = v2RealSize.y;
  const float t = kBarThickness;
  // One bar takes room from the other direction and can make the second necessary. With a pane of
  // 100 by 100, a thickness of 10 and content of 120 by 95, the width needs a bar; that leaves 90
  // for the height, and 95 no longer fits, so both show.
  const bool needV = W < RW ? RH > H - t : H < RH;
  const bool needH = needV ? RW > W - t : W < RW;
  if (!needH) {
    if (pHScrollBar != nullptr) pHScrollBar->setEnableVisible(false);
  } else {
    if (pHScrollBar == nullptr) {
      pHScrollBar = new cHScrollBarUI;
      iUIControl::addChild(pHScrollBar, kAPPEND);
    }
    pHScrollBar->setEnableVisible(true);
    pHScrollBar->setPosition({0.0f, H - t});
    const float w = needV ? W - t : W;
    pHScrollBar->setSize({w, t});
    // The thumb has the same share of the track as the visible part has of the content: a track of
    // 90 and content of 180 give 45. The test for zero matters when the pane is narrower than a
    // bar, where needH can be true with no content width.
    pHScrollBar->setTrackerSize(RW > 0.0f ? w * w / RW : 1.0f);
  }
  if (!needV) {
    if (pVScrollBar != nullptr) pVScrollBar->setEnableVisible(false);
    return;
  }
  if (pVScrollBar == nullptr) {
    pVScrollBar = new cVScrollBarUI;
    pVScrollBar->setWheelStep(2.0f);
    iUIControl::addChild(pVScrollBar, kAPPEND);
  }
  pVScrollBar->setEnableVisible(true);
  pVScrollBar->setPosition({W - t, 0.0f});
  const float h = needH ? H - t : H;
  pVScrollBar->setSize({t, h});
  pVScrollBar->setTrackerSize(RH > 0.0f ? h * h / RH : 1.0f);
}

namespace {

// A bar that exists and is shown.
bool shown(const iUIControl* bar) { return bar != nullptr && bar->isEnableVisible(); }

// The scroll offset a bar's thumb stands for: its share of the track times the overhang.
float scrollOf(const iScrollBarUI* bar, float track, float overhang) {
  // The distance the thumb can travel. With none left there is nothing to scroll, and the early
  // return also avoids dividing by zero. The result is cut to whole units.
  const float room = track - bar->getTrackerSize();
  if (!shown(bar) || room <= 0.0f) return 0.0f;
  return static_cast<float>(static_cast<int32_t>(overhang * bar->getTrackerPosition() / room));
}

}  // namespace

void cPaneUI::onUpdate(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  // The overhang is the content the pane cannot show, plus the strip that the other bar covers.
  // Content of 180 in a pane of 100 with a bar of 10 gives 90, so with the thumb at its end the
  // last 90 units fill the 90 that are left.
  float ox = v2RealSize.x - v2Size.x;
  float oy = v2RealSize.y - v2Size.y;
  if (shown(pVScrollBar)) ox += pVScrollBar->getSize().x;
  if (shown(pHScrollBar)) oy += pHScrollBar->getSize().y;
  // The null test has to stay here, as scrollOf reads the thumb size before it looks at whether
  // the bar is shown.
  const float scrollY = pVScrollBar != nullptr ? scrollOf(pVScrollBar, pVScrollBar->getSize().y, oy) : 0.0f;
  const float scrollX = pHScrollBar != nullptr ? scrollOf(pHScrollBar, pHScrollBar->getSize().x, ox) : 0.0f;
  // Set before the children update, so that they work with the offset of this frame.
  pScissor->setChildBase({scrollX, scrollY});
  iUIControl::onUpdate(base);
}

void cPaneUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const auto [X, Y, W, H] = ui_local::placed(base, v2Position, v2Size);
  iUIControl::drawFrame({X, Y}, {W, H}, ui_local::kDark, ui_local::kLight);  // sunken
  // setSize gives the clipping area the whole pane, so the strips of the visible bars are taken
  // off here before the children draw; content would otherwise reach under the bars.
  pScissor->setSize({W - (shown(pVScrollBar) ? pVScrollBar->getSize().x : 0.0f),
                     H - (shown(pHScrollBar) ? pHScrollBar->getSize().y : 0.0f)});
  iUIControl::onDraw(base);
}
