// cGUIPack: a small debugger panel: a tab holding one page with a column of check boxes
// addressed by their labels (each label one box, added once, ticked when made). The tab grows
// by one row of 18 pixels with each box or empty row; the tab hangs under the renderer
// debugger's top control while the pack lives, when a debugger exists.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class cCheckBoxUI;
class cNullUI;
class cSliderUI;
class cTabUI;

class cGUIPack {
public:
  static constexpr float kWidth = 272.0f;
  static constexpr float kRowHeight = 18.0f;
  static constexpr float kBoxX = 8.0f;
  static constexpr float kBoxRowStep = 16.0f;

  cGUIPack() = default;
  virtual ~cGUIPack();
  cGUIPack(const cGUIPack&) = delete;
  cGUIPack& operator=(const cGUIPack&) = delete;

  // One box with the whole text as its label, ticked; nothing when the label is there already.
  void addCheckBoxes(const char* label);
  // The box's state; false for a label never added.
  bool isChecked(const char* label) const;
  // An empty row: the row counter moves on and the tab grows.
  void addEmptyRow();
  // The tab's height for the current row counter.
  void resize();

  // ---- Fields, in order ----
  cTabUI* pTab = nullptr;    // owned
  cNullUI* pPanel = nullptr;  // owned through the tab
  std::map<std::string, cCheckBoxUI*> mCheckBoxes;
  std::map<std::string, cSliderUI*> mSliders;  // nothing adds to it
  int32_t slRow = 0;
};
