// cCheckBoxListUI: a debug control ("CheckBoxListUI") that shows a column of check boxes, one
// a line, in a clipped area with scroll bars that appear only when needed: a vertical one when
// more items exist than whole lines fit, a horizontal one when the widest item is wider than
// the list. Dragging a tracker (or the wheel on the vertical one) scrolls the column. The list
// owns its check boxes; the owner reads and writes them through getCheckBoxArray.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/ui/UIControl.h"

class cCheckBoxUI;
class cHScrollBarUI;
class cScissorUI;
class cVScrollBarUI;

class cCheckBoxListUI : public iUIControl {
public:
  static constexpr float kBarThickness = 16.0f;

  cCheckBoxListUI();
  ~cCheckBoxListUI() override;

  void setSize(const _sSerial::_sVector2d& size) override;
  bool isEnableReactWheel() const override { return true; }
  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;

  // A new check box below the last one, with the text, user parameter, reaction and state.
  void addItem(const char* text, uint32_t userParam, bool reactUser, bool checked);
  // Every item deleted; the view back at the top left.
  void removeAllItems();
  void setLineHeight(float height) { fLineHeight = height; }
  float getLineHeight() const { return fLineHeight; }
  std::vector<cCheckBoxUI*>& getCheckBoxArray() { return vecCheckBox; }
  const std::vector<cCheckBoxUI*>& getCheckBoxArray() const { return vecCheckBox; }

  cScissorUI* getClip() const { return pClip; }
  cVScrollBarUI* getVScrollBar() const { return pVScrollBar; }
  cHScrollBarUI* getHScrollBar() const { return pHScrollBar; }
  int32_t getVisibleLine() const { return slVisibleLine; }
  int32_t getFirstVisible() const { return slFirstVisible; }
  float getContentWidth() const { return fContentWidth; }

private:
  std::vector<cCheckBoxUI*> vecCheckBox;  // owned, children of the clip control
  cVScrollBarUI* pVScrollBar = nullptr;   // children of the list
  cHScrollBarUI* pHScrollBar = nullptr;
  float fLineHeight = 16.0f;
  int32_t slVisibleLine = 0;
  float fMarginX = 5.0f;
  float fMarginY = 3.0f;
  int32_t slFirstVisible = 0;
  float fContentWidth = 1.0f;
  cScissorUI* pClip = nullptr;
};
