// The slot viewer's two panels, tabs of the renderer debugger's top control. cTestController
// ("1st Setting") chooses the player's conditions (body, paid play, release stage, present
// items) and the starting avatar; cItemSetter ("Slot Setting") chooses what the ten reel slots
// hold: a lottery draw, or ten consecutive obtainable items from a chosen one. Without a
// debugger the tabs are built but hang nowhere, so their buttons are never released.
//
// Texts reach the controls in Shift-JIS, the encoding their printer reads.
//
// Main thread only.
#pragma once

#include <cstdint>

class cTabUI;
class cListBoxUI;
class cButtonUI;
struct sAvatarItemEntry;

class cTestController {
public:
  // The list boxes, top to bottom.
  enum LIST : int32_t { kLIST_SEX = 0, kLIST_BILLING, kLIST_PATCH, kLIST_PRESENT, kLIST_AVATAR, kLISTS };

  cTestController() = default;
  virtual ~cTestController();
  cTestController(const cTestController&) = delete;
  cTestController& operator=(const cTestController&) = delete;

  // Builds the panel with the viewer's kept settings selected.
  virtual void initialize();
  virtual void destroy();
  // True in the frame the button was released.
  virtual bool isOnButton() const;

  // The parameter of the selected entry of a list (0 without the panel).
  int32_t getParam(LIST list) const;

  // ---- Members ----
  cTabUI* pTab = nullptr;
  cListBoxUI* apList[kLISTS] = {};
  cButtonUI* pButton = nullptr;
};

class cItemSetter {
public:
  // The entry's parameter that draws the ten slots at random.
  static constexpr int32_t kRANDOM = -1;

  cItemSetter() = default;
  virtual ~cItemSetter();
  cItemSetter(const cItemSetter&) = delete;
  cItemSetter& operator=(const cItemSetter&) = delete;

  virtual void initialize();
  virtual void destroy();
  virtual bool isOnButton() const;

  // Appends the item's entry, "No.<id> <C|U|R> ver.<stage + 1> <name>", with `index` as its
  // parameter. Nothing for a null item or without the panel.
  void setItem(const sAvatarItemEntry* item, long index);
  // The selected entry's parameter: kRANDOM or the index of an obtainable item.
  int32_t getParam() const;

  // ---- Members ----
  cTabUI* pTab = nullptr;
  cListBoxUI* pList = nullptr;
  cButtonUI* pButton = nullptr;
};
