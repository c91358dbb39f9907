// tSelector<T>: the list selector behind the selection screens and the developer menus: items
// with a title, an enabled flag and a pointer to what they stand for, and a cursor that a move
// carries past disabled items, wrapping around at both ends or, for the owners that choose
// so, stopping there. putList is the debug listing of
// the list on the debug-text overlay (character cells): a screen that shows its list another
// way overrides it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/system/Fix.h"

template <class T>
class tSelector {
public:
  struct tItem {
    std::string strTitle;  // its own copy
    bool bEnable = true;
    T* pData = nullptr;  // not owned
  };

  tSelector() = default;
  virtual ~tSelector() { clear(); }
  tSelector(const tSelector&) = delete;
  tSelector& operator=(const tSelector&) = delete;

  virtual int32_t getSize() const { return static_cast<int32_t>(vecItem.size()); }

  // Title at (x, y), then one item a row below it; the cursor's item marked while active,
  // disabled items grey. The number of items.
  virtual int32_t putList(long x, long y, const char* title, bool active) const {
    const int32_t column = static_cast<int32_t>(x);
    const int32_t row = static_cast<int32_t>(y);
    _sFix::put(column, row, active ? _sFix::kFIX_COLOR_WHITE : _sFix::kFIX_COLOR_GREY, "%s",
               title != nullptr ? title : "");
    for (int32_t i = 0; i < getSize(); ++i) {
      const tItem& item = vecItem[static_cast<size_t>(i)];
      const bool here = i == slCursor;
      _sFix::FIX_COLOR_TYPE colour = _sFix::kFIX_COLOR_WHITE;
      if (!item.bEnable) {
        colour = _sFix::kFIX_COLOR_DARK_GREY;
      } else if (here) {
        colour = active ? _sFix::kFIX_COLOR_YELLOW : _sFix::kFIX_COLOR_LIGHT_YELLOW;
      } else if (!active) {
        colour = _sFix::kFIX_COLOR_GREY;
      }
      _sFix::put(column, row + 1 + i, colour, "%s%s", here ? (active ? "> " : "* ") : "  ", item.strTitle.c_str());
    }
    return getSize();
  }

  void addItem(const char* title, T* data, bool enable) {
    vecItem.push_back(tItem{title != nullptr ? title : "", enable, data});
  }
  const tItem* getItem(int32_t index) const {
    return index >= 0 && index < getSize() ? &vecItem[static_cast<size_t>(index)] : nullptr;
  }
  T* getCurrentData() const {
    const tItem* item = getItem(slCursor);
    return item != nullptr ? item->pData : nullptr;
  }
  bool isEnable(int32_t index) const {
    const tItem* item = getItem(index);
    return item != nullptr && item->bEnable;
  }

  int32_t getCursor() const { return slCursor; }
  void setCursor(int32_t cursor) { slCursor = cursor; }
  // The cursor on the first enabled item; 0 when none is.
  void setFirstEnabledCursor() {
    slCursor = 0;
    for (int32_t i = 0; i < getSize(); ++i) {
      if (isEnable(i)) {
        slCursor = i;
        return;
      }
    }
  }
  // The cursor to the next (step 1) or previous (step -1) enabled item, wrapping; it stays when
  // no other item is enabled.
  void move(int32_t step) { move(step, true); }
  // The same for both kinds of owner: with wrap the search goes round the ends; without it the
  // cursor stops on the last enabled item in that direction. Whether the cursor moved.
  bool move(int32_t step, bool wrap) {
    const int32_t n = getSize();
    if (step == 0) return false;
    const int32_t dir = step > 0 ? 1 : -1;
    for (int32_t k = 1; k < n; ++k) {
      int32_t i = slCursor + dir * k;
      if (i < 0 || i >= n) {
        if (!wrap) return false;
        i = (i % n + n) % n;
      }
      if (isEnable(i)) {
        slCursor = i;
        return true;
      }
    }
    return false;
  }
  void setEnable(int32_t index, bool enable) {
    if (index >= 0 && index < getSize()) vecItem[static_cast<size_t>(index)].bEnable = enable;
  }

  // The cursor reset and every item deleted.
  void clear() {
    slCursor = 0;
    vecItem.clear();
    vecItem.shrink_to_fit();
  }

protected:
  std::vector<tItem> vecItem;
  int32_t slCursor = 0;
};
