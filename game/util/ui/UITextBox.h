// The developer GUI's multi-line text box and drop-down list. The text box keeps at most a set
// number of lines (dropping the oldest), clips them to its frame and scrolls them with scroll
// bars shown only when the lines do not fit; while scrolled to the bottom, new lines keep it
// there. The list box is a text box whose lines are items: closed it shows the selected item,
// a click opens it, and a click on an enabled item picks it and closes it again.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "game/util/ui/UIBasicControls.h"

class cHScrollBarUI;
class cVScrollBarUI;

class cTextBoxUI : public iUIControl {
public:
  static constexpr uint32_t kPrintfSize = 1024;  // bytes of a printf line with its terminating zero

  struct sLine {
    cTextUI* pText;  // owned; never a child, drawn only by the box
  };

  cTextBoxUI();
  explicit cTextBoxUI(const char* type);
  ~cTextBoxUI() override;

  // Deletes every line and every child, the bars included: the box is then fit only for deletion.
  void destroy() override;
  bool isEnableReactWheel() const override { return true; }
  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;
  virtual void addLine(const _sSerial::_sColor8& colour, const _sSerial::_sVector2d& scale, const char* text);
  // Removes a line; an index beyond the last line is ignored.
  virtual void removeLine(unsigned long index);
  virtual uint32_t getLineNumber() const { return static_cast<uint32_t>(vecLine.size()); }

  // Formats into 1024 bytes (longer output is cut at 1023 characters) and adds the line at
  // scale (1, 0.75), in the colour given or white.
  static void printf(cTextBoxUI* box, const _sSerial::_sColor8& colour, const char* format, ...)
      __attribute__((format(printf, 3, 4)));
  static void printf(cTextBoxUI* box, const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Deletes every line and sets the limit.
  void setLineNumberMax(unsigned long count);
  uint32_t getLineNumberMax() const { return ulLineNumberMax; }
  // The number of lines, counted back from the last, that fit into the box.
  uint32_t calcLastVisibleLineNumber() const;
  void updateBars(float thickness);
  bool updateHBarState(float thickness);
  bool updateVBarState(float thickness);

  const cTextUI* getLine(uint32_t index) const { return vecLine[index].pText; }
  uint32_t getFirstLine() const { return ulFirstLine; }
  uint32_t getVisibleLine() const { return ulVisibleLine; }
  float getContentWidth() const { return fContentWidth; }
  cHScrollBarUI* getHScrollBar() const { return pHScrollBar; }
  cVScrollBarUI* getVScrollBar() const { return pVScrollBar; }
  const _sSerial::_sVector2d& getMargin() const { return v2Margin; }

protected:
  // The area left to the text: the size less the shown bars.
  float visibleWidth() const;
  float visibleHeight() const;
  void deleteLines();
  static void addFormatted(cTextBoxUI* box, const _sSerial::_sColor8& colour, const char* format, va_list args)
      __attribute__((format(printf, 3, 0)));

  std::vector<sLine> vecLine;
  uint32_t ulFirstLine = 0;
  float fContentWidth = 0.0f;
  cHScrollBarUI* pHScrollBar = nullptr;
  cVScrollBarUI* pVScrollBar = nullptr;
  uint32_t ulLineNumberMax = 40;
  _sSerial::_sVector2d v2Margin = {5.0f, 3.0f};
  uint32_t ulVisibleLine = 0;

private:
  void createBars();
};

class cListBoxUI : public cTextBoxUI {
public:
  struct sItem {
    std::string strText;
    uint32_t ulParam = 0;
    bool bEnable = true;
    _sSerial::_sColor8 cColor{0xffffffffu};
  };

  cListBoxUI();
  ~cListBoxUI() override;

  void setSize(const _sSerial::_sVector2d& size) override;
  bool isEnableReactWheel() const override { return true; }
  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;
  using cTextBoxUI::addLine;
  virtual void setOpenedHeight(float height) { fOpenedHeight = height; }
  // The text box's line in white at the list's text scale (limit and bottom-following kept).
  virtual void addLine(const char* text);

  // Appends an item; the line limit does not apply.
  void addItem(const char* text, unsigned long param, bool enable);
  // The item's own objects change, not the list: callers keep the index below getItemNumber.
  void setItem(unsigned long index, const sItem& item) const;
  void getItem(unsigned long index, sItem& item) const;
  uint32_t getItemNumber() const { return getLineNumber(); }
  void removeItem(unsigned long index) { removeLine(index); }
  void removeAllItems();
  uint32_t getSelectedItemIndex() const { return ulSelected; }
  void setSelectedItemByIndex(unsigned long index) { ulSelected = static_cast<uint32_t>(index); }
  void setSelectedItemByParam(unsigned long param);
  bool isOnChangeItem() const { return bOnChangeItem; }
  void setTextScale(const _sSerial::_sVector2d& scale);

  bool isOpened() const { return bOpened; }
  uint32_t getHighlightedItemIndex() const { return ulHighlighted; }
  float getOpenedHeight() const { return fOpenedHeight; }
  float getClosedHeight() const { return fClosedHeight; }

protected:
  // The top of item k's row below the box's top, from the first line shown.
  float rowStart(uint32_t k) const;
  void close();

  uint32_t ulSelected = 0;
  float fClosedHeight = 16.0f;
  float fOpenedHeight = 96.0f;
  bool bOpened = false;
  uint32_t ulHighlighted = 0;
  bool bOnChangeItem = false;
  bool bLastReactUser = true;
  _sSerial::_sVector2d v2TextScale = {1.0f, 1.0f};
};
