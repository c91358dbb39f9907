// The slider and the edit box of the developer GUI. A slider edits one float between a minimum
// and a maximum by dragging, with optional snapping, a label with the value and an optional
// edit box in which the value can be typed; the edit box is a one-line text field with a
// blinking caret, edited through the key table (cUIInterface).
#pragma once

#include <cstdint>

#include "game/util/ui/UIBasicControls.h"

class cEditBoxUI : public cTextUI {
public:
  cEditBoxUI();
  ~cEditBoxUI() override;

  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;

  cEditBoxUI* setEnableShowFrame(bool on) {
    bShowFrame = on;
    return this;
  }
  bool isEnableShowFrame() const { return bShowFrame; }
  uint32_t getCaret() const { return ulCaret; }
  float getCaretX() const { return fCaretX; }
  const _sSerial::_sVector2d& getTextPos() const { return v2TextPos; }
  uint32_t getBlinkStart() const { return ulBlinkStart; }

protected:
  // The caret moved by the mouse or the keys, and the text edited; true when the text changed.
  bool editByKeys(uint32_t length);
  void placeCaretAtMouse(const _sSerial::_sVector2d& base, uint32_t length);

  uint32_t ulCaret = 0;                                 // characters before the caret
  float fCaretX = 0.0f;                                 // width of the text before the caret
  _sSerial::_sVector2d v2TextPos = {0.0f, 0.0f};        // the pen inside the box (x scrolls)
  uint32_t ulBlinkStart = 0;                            // when the caret last moved, ms
  _sSerial::_sVector2d v2CaretAdjust = {-2.0f, -2.0f};  // the caret's offset from the text
  bool bShowFrame = true;
};

class cSliderUI : public cTextUI {
public:
  cSliderUI();
  explicit cSliderUI(const char* type);
  ~cSliderUI() override;

  void setEnableReactUser(bool on) override;
  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;
  // Stored as given: neither clamped nor snapped.
  virtual void setValue(float value) { fValue = value; }

  float getValue() const { return fValue; }
  void setRange(float min, float max) {
    fMin = min;
    fMax = max;
  }
  void getRange(float& min, float& max) const {
    min = fMin;
    max = fMax;
  }
  void setEnableSnap(bool on, float step) {
    bSnap = on;
    fSnapStep = step;
  }
  void setEnableShowText(bool on) { bShowText = on; }
  // Replaces the edit box by a new one, or removes it.
  void setEnableEditBox(bool on);
  cEditBoxUI* getEditBox() const { return pEditBox; }
  // Exchanges the value with the edit box: the typed value once the edit box loses the focus,
  // else the value into the edit box when it changed or when forced.
  void refreshEditBox(bool force);
  // The label and value as drawn.
  std::string getShownText() const;

protected:
  float fValue = 0.0f;
  float fMin = 0.0f;
  float fMax = 1.0f;
  bool bSnap = false;
  float fSnapStep = 1.0f;
  bool bShowText = true;
  cEditBoxUI* pEditBox = nullptr;
  bool bEditBoxFocused = true;
};
