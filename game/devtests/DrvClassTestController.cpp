// cDrvClassTestController: the driver-class test's debug panel and its presets.
#include "game/devtests/DrvClassTestController.h"

#include <algorithm>

#include "game/playerdata/DriverClass.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

namespace {

// The value is the list item's parameter, which getPattern() returns; it is not the position. The
// third entry has index 2 but value 3, and the fourth has index 3 but value 2. update() switches
// on the index, so reordering the table means renumbering its cases.
struct sPattern {
  const char* label;
  unsigned long value;
};
const sPattern kPatterns[] = {
    {"通常", 0},         {"昇格リーチ", 1},   {"降格リーチ", 3},     {"昇格失敗", 2},     {"降格阻止", 4},
    {"クラス昇格", 5},   {"クラス降格", 6},   {"昇格持ち越し", 11},  {"降格持ち越し", 12},
};
constexpr uint32_t kTopIndex = 15;  // "SS" in the class lists (levels 1 to 16)

cTextUI* label(iUIControl* page, const char* text, float x, float y) {
  auto* t = new cTextUI;
  t->setText(text);
  t->setTextOffset({x, y});
  t->setTextScale({1.0f, 1.0f});
  page->addChild(t, iUIControl::kAPPEND);
  return t;
}

cListBoxUI* list(iUIControl* page, float x, float y) {
  auto* l = new cListBoxUI;
  l->setPosition({x, y});
  l->setSize({210.0f, 18.0f});
  l->setOpenedHeight(256.0f);
  page->addChild(l, iUIControl::kAPPEND);
  return l;
}

// The parameter is the level, counted from 1, while update() works with indexes from 0: index 0 is
// level 1, index 15 is level 16.
cListBoxUI* classList(iUIControl* page, float x, float y) {
  cListBoxUI* l = list(page, x, y);
  for (int32_t level = 1; level <= cDriverClass::kClassMax; ++level) {
    l->addItem(cDriverClass::static_getClassLetter(level), static_cast<unsigned long>(level), true);
  }
  l->setSelectedItemByIndex(0);
  return l;
}

cSliderUI* slider(iUIControl* page, const char* text, float y) {
  auto* s = new cSliderUI;
  s->setText(text);
  s->setPosition({15.0f, y});
  s->setSize({350.0f, 12.0f});
  s->setRange(0.0f, 100.0f);
  s->setEnableShowText(true);
  s->setEnableSnap(true, 1.0f);
  page->addChild(s, iUIControl::kAPPEND);
  return s;
}

// Gives 0 for a missing or empty list, so the getters can be called before initialize(). For the
// pattern 0 is also the value of the first entry; for a class it is no level.
unsigned long paramOf(const cListBoxUI* l) {
  if (l == nullptr || l->getItemNumber() == 0) return 0;
  cListBoxUI::sItem item;
  l->getItem(l->getSelectedItemIndex(), item);
  return item.ulParam;
}

}  // namespace

cDrvClassTestController::~cDrvClassTestController() { cDrvClassTestController::destroy(); }

void cDrvClassTestController::initialize() {
  // A repeated call replaces the panel instead of adding a second tab.
  destroy();
  pTab = new cTabUI;
  pTab->setName("Driver Class");
  pTab->setPosition({10.0f, 120.0f});
  pTab->setSize({400.0f, 200.0f});
  pTab->setEnableVisible(true);
  pTab->minimize(false);
  // Without a debugger or its top UI the panel is still built, only not attached, and the getters
  // return its initial selections.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) {
      top->setEnableVisible(true);
      top->addChild(pTab, iUIControl::kAPPEND);
    }
  }
  auto* page = new cNullUI;
  page->setName(" 設定 ");
  pTab->addChild(page, iUIControl::kAPPEND);
  label(page, "演出パターン", 20.0f, 60.0f);
  label(page, "Class Before", 20.0f, 80.0f);
  label(page, "Class After", 20.0f, 100.0f);
  pPattern = list(page, 150.0f, 40.0f);
  for (const sPattern& p : kPatterns) pPattern->addItem(p.label, p.value, true);
  pPattern->setSelectedItemByIndex(0);
  pClassBefore = classList(page, 150.0f, 60.0f);
  pClassAfter = classList(page, 150.0f, 80.0f);
  pPointsBefore = slider(page, "Point Before", 130.0f);
  pPointsAfter = slider(page, "Point After ", 170.0f);
  pDecide = new cButtonUI;
  pDecide->setText("決(｀・ω・´)定");
  pDecide->setPosition({10.0f, 10.0f});
  pDecide->setSize({140.0f, 20.0f});
  page->addChild(pDecide, iUIControl::kAPPEND);
}

void cDrvClassTestController::destroy() {
  if (pTab != nullptr) {
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
      // Detached before the delete, so the top UI keeps no pointer to a freed tab.
      if (iUIControl* top = debugger->getTopUI()) top->removeChild(pTab);
    }
    delete pTab;
    pTab = nullptr;
  }
  // update(), isOnButton() and the getters test these for null, so they do nothing or return 0 or
  // false once the panel is gone.
  pPattern = pClassBefore = pClassAfter = nullptr;
  pPointsBefore = pPointsAfter = nullptr;
  pDecide = nullptr;
}

bool cDrvClassTestController::isOnButton() const { return pDecide != nullptr && pDecide->isOnReleased(); }

void cDrvClassTestController::update() {
  // One test covers all controls, as initialize() and destroy() set and clear them together.
  if (pPattern == nullptr) return;
  if (pClassBefore->isOnChangeItem()) pClassAfter->setSelectedItemByIndex(pClassBefore->getSelectedItemIndex());
  // A preset is applied only when the pattern selection changes, so classes and points set by hand
  // afterwards stay.
  if (!pPattern->isOnChangeItem()) return;
  // Read before the cases below move the selection.
  const uint32_t before = pClassBefore->getSelectedItemIndex();
  const auto both = [this](uint32_t i) {
    pClassBefore->setSelectedItemByIndex(i);
    pClassAfter->setSelectedItemByIndex(i);
  };
  const auto points = [this](float b, float a) {
    pPointsBefore->setValue(b);
    pPointsAfter->setValue(a);
  };
  switch (pPattern->getSelectedItemIndex()) {
    case 1:  // promotion reach
      // The top class has nothing above it to reach, so index 15 becomes 14.
      both(before == kTopIndex ? kTopIndex - 1 : before);
      points(70.0f, 100.0f);
      break;
    case 2:  // demotion reach
      // Likewise the lowest class cannot be demoted: index 0 becomes 1.
      both(before == 0 ? 1 : before);
      points(30.0f, 0.0f);
      break;
    case 3:  // promotion failed
      both(before == kTopIndex ? kTopIndex - 1 : before);
      points(100.0f, 70.0f);
      break;
    case 4:  // demotion prevented
      both(before == 0 ? 1 : before);
      points(0.0f, 30.0f);
      break;
    case 5: {  // class promotion
      points(100.0f, 30.0f);
      // The pair is always one class apart. Index 3 gives 3 to 4; the top index 15 is capped and
      // gives 14 to 15.
      const uint32_t j = std::min(before + 1, kTopIndex);
      pClassBefore->setSelectedItemByIndex(j - 1);
      pClassAfter->setSelectedItemByIndex(j);
      break;
    }
    case 6: {  // class demotion
      points(0.0f, 30.0f);
      // Mirrors the promotion: index 5 gives 5 to 4, and index 0 gives 1 to 0.
      const uint32_t j = before == 0 ? 0 : before - 1;
      pClassBefore->setSelectedItemByIndex(j + 1);
      pClassAfter->setSelectedItemByIndex(j);
      break;
    }
    // The first entry and the last two (indexes 0, 7 and 8) leave classes and points as they are.
    default: break;
  }
}

int32_t cDrvClassTestController::getPattern() const { return static_cast<int32_t>(paramOf(pPattern)); }
int32_t cDrvClassTestController::getClassBefore() const { return static_cast<int32_t>(paramOf(pClassBefore)); }
int32_t cDrvClassTestController::getClassAfter() const { return static_cast<int32_t>(paramOf(pClassAfter)); }
int32_t cDrvClassTestController::getPointsBefore() const {
  return pPointsBefore != nullptr ? static_cast<int32_t>(pPointsBefore->getValue()) : 0;
}
int32_t cDrvClassTestController::getPointsAfter() const {
  return pPointsAfter != nullptr ? static_cast<int32_t>(pPointsAfter->getValue()) : 0;
}
