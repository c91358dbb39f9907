// cTrackerListUI ("TimelineListUI"): a vertical stack of time-line trackers, one per key frame,
// each one list-height apart, with one selected (drawn filled): focusing a tracker selects it.
// The list owns its trackers; they are also its children.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/ui/UIControl.h"

class cTrackerUI;

class cTrackerListUI : public iUIControl {
public:
  // The exchange record of one tracker.
  struct sItem {
    float fMovableMin = 0.0f;
    float fMovableMax = 1.0f;
    float fValue = 0.0f;
    uint32_t ulUserParam = 0;
  };

  cTrackerListUI();
  ~cTrackerListUI() override;

  void onUpdate(const _sSerial::_sVector2d& base) override;

  void addItem(const sItem& item);
  // Indices must be below the tracker count.
  void setItem(unsigned long index, const sItem& item);
  void getItem(unsigned long index, sItem& item) const;
  void removeItem(unsigned long index);
  void removeAllItems();
  void setSelectedItemByIndex(unsigned long index) { ulSelected = static_cast<uint32_t>(index); }
  uint32_t getSelectedItemIndex() const { return ulSelected; }
  uint32_t getItemNumber() const { return static_cast<uint32_t>(vecTracker.size()); }
  cTrackerUI* getTracker(unsigned long index) const { return vecTracker[index]; }
  // True when the last update moved the selection.
  bool isOnChanged() const { return bChanged; }
  // The range of trackers created later.
  void setRange(float low, float high) {
    fRangeMin = low;
    fRangeMax = high;
  }
  float getSnapStep() const { return fSnapStep; }

private:
  std::vector<cTrackerUI*> vecTracker;  // owned, also the children
  uint32_t ulSelected = 0;
  bool bChanged = false;
  float fRangeMin = 0.0f;
  float fRangeMax = 1.0f;
  float fSnapStep = 0.0001f;
};
