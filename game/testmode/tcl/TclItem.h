// TCL_ITEM: the base of every entry of a test menu: a caption of at most 63 characters drawn on
// one row, white or, when disabled, grey. A plain item never takes the cursor; the selectable
// kinds derive from TCL_CURSOR_ITEM. Menus add their items with TCL_MENU::AddItem, which makes
// the menu the item's parent; the menu that creates an item deletes it.
#pragma once

#include "game/testmode/tcl/TclLocator.h"

#include <cstdint>

class TCL_MENU;

class TCL_ITEM {
public:
  static constexpr int kCaptionSize = 64;  // 63 characters and the terminator

  explicit TCL_ITEM(const char* caption);
  TCL_ITEM(const char* caption, uint32_t option);
  virtual ~TCL_ITEM();
  TCL_ITEM(const TCL_ITEM&) = delete;
  TCL_ITEM& operator=(const TCL_ITEM&) = delete;

  virtual void OnTick(uint32_t flags);
  // Draws the item at the locator and returns where the next item goes.
  virtual TCL_LOCATOR OnRender(TCL_LOCATOR locator);
  virtual const char* GetCaption();
  virtual TCL_TEXT_ALIGN GetCaptionAlign();
  virtual uint32_t GetCaptionOption();
  virtual int32_t GetVisible();
  virtual int32_t GetDisabled();
  virtual int IsCursorAvailable();

  TCL_MENU* GetParentMenu() const { return m_pParentMenu; }
  // Cut to 63 characters; null stores "(null)".
  void SetCaption(const char* caption);
  void SetCaptionAlign(TCL_TEXT_ALIGN align) { m_captionAlign = align; }
  TCL_ITEM* SetCaptionOption(uint32_t option) {
    m_captionOption = option;
    return this;
  }
  TCL_ITEM* SetVisible(int32_t visible) {
    m_visible = visible;
    return this;
  }
  void SetDisabled(int32_t disabled) { m_disabled = disabled; }

protected:
  friend class TCL_MENU;
  // The colour word of the item as it is drawn now.
  uint32_t colour();

  TCL_MENU* m_pParentMenu = nullptr;
  char m_caption[kCaptionSize] = {};
  TCL_TEXT_ALIGN m_captionAlign = TCL_TEXT_ALIGN_LEFT;
  int32_t m_visible = 1;
  int32_t m_disabled = 0;
  uint32_t m_captionOption = 0;
};
