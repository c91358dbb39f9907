/*
 * Builds and runs a stack of trackers in which row k starts at k times the list's height. Each
 * tracker is held both in vecTracker and as a child control, so adding and removing must touch
 * both. onUpdate runs the base control first, then turns the focused tracker into the selection
 * and fills that one alone.
 */
#include "game/devtests/TrackerListUI.h"

#include <algorithm>

#include "game/devtests/TrackerUI.h"

cTrackerListUI::cTrackerListUI() : iUIControl("TimelineListUI") {}

cTrackerListUI::~cTrackerListUI() { removeAllItems(); }

void cTrackerListUI::addItem(const sItem& item) {
  auto* t = new cTrackerUI;
  // The count is read before the push: with a list height of 20, the third tracker lands at y =
  // 40.
  t->setPosition({0.0f, static_cast<float>(vecTracker.size()) * v2Size.y});
  t->setSize({v2Size.x, v2Size.y - 2.0f});
  // The range goes in first because setMovableRange clamps against it.
  t->setRange(fRangeMin, fRangeMax);
  t->setMovableRange(item.fMovableMin, item.fMovableMax);
  t->setValue(item.fValue);
  t->setEnableSnap(true, fSnapStep);
  t->setUserParam(item.ulUserParam);
  t->setEnableShowText(false);
  addChild(t, kAPPEND);
  vecTracker.push_back(t);
}

void cTrackerListUI::setItem(unsigned long index, const sItem& item) {
  cTrackerUI* t = vecTracker[index];
  t->setMovableRange(item.fMovableMin, item.fMovableMax);
  t->setValue(item.fValue);
  t->setUserParam(item.ulUserParam);
}

void cTrackerListUI::getItem(unsigned long index, sItem& item) const {
  const cTrackerUI* t = vecTracker[index];
  t->getMovableRange(item.fMovableMin, item.fMovableMax);
  item.fValue = t->getValue();
  item.ulUserParam = t->getUserParam();
}

void cTrackerListUI::removeItem(unsigned long index) {
  if (index >= vecTracker.size()) return;
  cTrackerUI* t = vecTracker[index];
  // Taken out of the children before the delete, so the base control keeps no dangling pointer.
  removeChild(t);
  delete t;
  vecTracker.erase(vecTracker.begin() + static_cast<std::ptrdiff_t>(index));
  if (!vecTracker.empty()) ulSelected = std::min<uint32_t>(ulSelected, static_cast<uint32_t>(vecTracker.size() - 1));
}

void cTrackerListUI::removeAllItems() {
  for (cTrackerUI* t : vecTracker) {
    removeChild(t);
    delete t;
  }
  vecTracker.clear();
  ulSelected = 0;
}

void cTrackerListUI::onUpdate(const _sSerial::_sVector2d& base) {
  iUIControl::onUpdate(base);
  // Cleared even for an empty list, so a change is reported for one update.
  bChanged = false;
  if (vecTracker.empty()) return;
  if (const iUIControl* focused = getFocused()) {
    for (uint32_t k = 0; k < vecTracker.size(); ++k) {
      if (vecTracker[k] != focused || k == ulSelected) continue;
      ulSelected = k;
      bChanged = true;
      break;
    }
  }
  for (uint32_t k = 0; k < vecTracker.size(); ++k) vecTracker[k]->setEnableFill(k == ulSelected);
}
