// The basic controls of the developer GUI: a text label, a push button, a check box and a group
// of radio buttons. Tools poll them each frame after the tree's update. Text is measured and drawn
// with the text printer; without it the controls still work with the mouse, unmeasured.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/util/ui/UIControl.h"

class cTextUI : public iUIControl {
public:
  cTextUI();
  explicit cTextUI(const char* type);
  ~cTextUI() override;

  void onDraw(const _sSerial::_sVector2d& base) override;

  void setText(const char* text);
  void setTextScale(const _sSerial::_sVector2d& scale);
  void setTextOffset(const _sSerial::_sVector2d& offset) { v2TextOffset = offset; }
  void setColor(const _sSerial::_sColor8& colour) { cColor = colour; }
  const std::string& getText() const { return strText; }
  const _sSerial::_sVector2d& getTextOffset() const { return v2TextOffset; }
  const _sSerial::_sVector2d& getFontOffset() const { return v2FontOffset; }
  const _sSerial::_sVector2d& getTextScale() const { return v2TextScale; }
  const _sSerial::_sVector2d& getRectSize() const { return v2RectSize; }
  const _sSerial::_sColor8& getColor() const { return cColor; }

protected:
  // The label draw with a given text colour (the check box draws its label in its mark colour).
  void drawText(const _sSerial::_sVector2d& base, const _sSerial::_sColor8& colour);

  std::string strText = "UNKNOWN";
  _sSerial::_sVector2d v2TextOffset = {0.0f, 0.0f};
  _sSerial::_sVector2d v2FontOffset = {0.0f, 0.0f};
  _sSerial::_sVector2d v2TextScale = {1.0f, 1.0f};
  _sSerial::_sVector2d v2RectSize = {0.0f, 0.0f};
  _sSerial::_sColor8 cColor{0xffffffffu};
};

class cButtonUI : public cTextUI {
public:
  cButtonUI();
  explicit cButtonUI(const char* type);
  ~cButtonUI() override;

  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;

  bool isOnReleased() const { return bOnReleased; }
  bool isPressed() const { return bPressed; }

protected:
  bool bPressed = false;
  bool bOnReleased = false;
};

class cCheckBoxUI : public cButtonUI {
public:
  cCheckBoxUI();
  ~cCheckBoxUI() override;

  bool isOverlapped(const _sSerial::_sVector2d& local) const override;
  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;

  bool isChecked() const { return bChecked; }
  void setCheck(bool on) { bChecked = on; }

protected:
  bool bChecked = false;
};

class cRadioButtonUI : public iUIControl {
public:
  struct sInternalItem {
    cTextUI* pText;  // the choice's label, owned
    bool bEnable;
  };
  struct sItem {
    std::string strText;
    uint32_t ulParam = 0;
    bool bEnable = true;
  };

  cRadioButtonUI();
  ~cRadioButtonUI() override;

  void destroy() override;
  bool isOverlapped(const _sSerial::_sVector2d& local) const override;
  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;

  void addItem(const char* text, unsigned long param, bool enable);
  void setItem(unsigned long index, sItem& item);
  void getItem(unsigned long index, sItem& item) const;
  uint32_t getItemNumber() const { return static_cast<uint32_t>(vecItem.size()); }
  void removeAllItems();
  uint32_t getSelectedItemIndex() const { return ulSelectedItemIndex; }
  void setSelectedItemIndex(unsigned long index) { ulSelectedItemIndex = static_cast<uint32_t>(index); }
  void setSelectedItemByParam(unsigned long param);
  bool isOnChanged() const { return bOnChanged; }
  float getItemPitch() const { return fItemPitch; }
  void setItemPitch(float pitch) { fItemPitch = pitch; }

protected:
  std::vector<sInternalItem> vecItem;
  bool bOnChanged = false;
  uint32_t ulSelectedItemIndex = 0;
  float fItemPitch = 15.0f;
};
