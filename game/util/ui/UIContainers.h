// The container controls of the developer GUI: a movable tab window whose pages (cNullUI) are
// chosen by tabs along its top edge and which folds to a title box on a double click; a
// scissor area that clips its children and shifts them by a scroll offset; and a framed pane
// that scrolls its content with scroll bars shown only when the content does not fit.
#pragma once

#include <cstdint>

#include "game/util/ui/UIControl.h"

class cHScrollBarUI;
class cVScrollBarUI;

class cTabUI : public iUIControl {
public:
  static constexpr uint32_t kNoTab = 0xffffffffu;

  cTabUI() : iUIControl("TabUI") {}
  ~cTabUI() override;

  // Sets the name and sizes the folded title box to it.
  void setName(const char* name) override;
  // Only pages ("NullUI") are taken; a page keeps its place among its siblings.
  bool addChild(iUIControl* child, unsigned long index) override;
  bool isOverlapped(const _sSerial::_sVector2d& local) const override;
  iUIControl* getOverlapped(const _sSerial::_sVector2d& point) override;
  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;

  void minimize(bool on) { bMinimized = on; }
  bool isMinimized() const { return bMinimized; }
  const _sSerial::_sVector2d& getMinimizedSize() const { return v2MinimizedSize; }
  bool isDragging() const { return bDrag; }
  uint32_t getLastClickTime() const { return ulLastClickTime; }
  // The index of the tab under a point relative to the window's top-left, kNoTab for none.
  uint32_t getOverlappedTab(const _sSerial::_sVector2d& local) const;

  // A tab's place: x from the window's left, its width and its height above the top edge.
  struct sTab {
    float x, width, height;
  };
  sTab getTab(uint32_t index) const;

protected:
  bool bDrag = false;
  _sSerial::_sVector2d v2TabTextScale = {1.0f, 1.0f};
  _sSerial::_sVector2d v2TabTextOffset = {3.0f, 2.0f};
  _sSerial::_sVector2d v2TabMargin = {2.0f, 1.0f};
  float fTabSpace = 3.0f;
  bool bMinimized = false;
  _sSerial::_sVector2d v2MinimizedSize = {58.0f, 16.0f};
  uint32_t ulLastClickTime = 0;
};

class cScissorUI : public iUIControl {
public:
  cScissorUI() : iUIControl("ScissorUI") {}
  ~cScissorUI() override;

  iUIControl* getOverlapped(const _sSerial::_sVector2d& point) override;
  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;

  void setChildBase(const _sSerial::_sVector2d& base) { v2ChildBase = base; }
  const _sSerial::_sVector2d& getChildBase() const { return v2ChildBase; }

protected:
  _sSerial::_sVector2d v2ChildBase = {0.0f, 0.0f};  // children move up and left by this
};

class cPaneUI : public iUIControl {
public:
  static constexpr float kBarThickness = 16.0f;

  cPaneUI();
  ~cPaneUI() override;

  // The child goes into the scissor area.
  bool addChild(iUIControl* child, unsigned long index) override;
  void setSize(const _sSerial::_sVector2d& size) override;
  bool isEnableReactWheel() const override { return true; }
  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;
  virtual void setRealSize(const _sSerial::_sVector2d& size);
  virtual const _sSerial::_sVector2d& getRealSize() const { return v2RealSize; }

  // Shows, hides, creates and sizes the scroll bars for the content size.
  void refleshBars();

  cScissorUI* getScissor() const { return pScissor; }
  cHScrollBarUI* getHScrollBar() const { return pHScrollBar; }
  cVScrollBarUI* getVScrollBar() const { return pVScrollBar; }

protected:
  cVScrollBarUI* pVScrollBar = nullptr;
  cHScrollBarUI* pHScrollBar = nullptr;
  cScissorUI* pScissor = nullptr;
  _sSerial::_sVector2d v2RealSize = {0.0f, 0.0f};
};
