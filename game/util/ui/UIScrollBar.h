// Scroll bars of the developer GUI: a track (the control's rectangle) with a thumb the user
// drags; the vertical bar also follows the mouse wheel inside a focused tab window. A bar knows
// nothing of the content: its owner (a pane, a text box) sizes the thumb and turns its position
// into a scroll offset.
#pragma once

#include "game/util/ui/UIControl.h"

class iScrollBarUI : public iUIControl {
public:
  iScrollBarUI() : iUIControl("ScrollBarUI") {}
  explicit iScrollBarUI(const char* type) : iUIControl(type) {}
  ~iScrollBarUI() override;

  // Stored and returned as given, without range checks.
  void setTrackerSize(float size) { fThumbSize = size; }
  float getTrackerSize() const { return fThumbSize; }
  void setTrackerPosition(float position) { fThumbPos = position; }
  float getTrackerPosition() const { return fThumbPos; }

protected:
  // Draws the raised thumb (tx, ty, tw, th), then the children.
  void drawThumb(const _sSerial::_sVector2d& base, float tx, float ty, float tw, float th);

  float fThumbSize = 10.0f;  // thumb length along the track, pixels
  float fThumbPos = 0.0f;    // thumb offset from the track's start, 0 to track length - fThumbSize
};

class cHScrollBarUI : public iScrollBarUI {
public:
  cHScrollBarUI() : iScrollBarUI("HScrollBarUI") {}
  ~cHScrollBarUI() override;

  bool isOverlapped(const _sSerial::_sVector2d& local) const override;
  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;
};

class cVScrollBarUI : public iScrollBarUI {
public:
  cVScrollBarUI() : iScrollBarUI("VScrollBarUI") {}
  ~cVScrollBarUI() override;

  bool isOverlapped(const _sSerial::_sVector2d& local) const override;
  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;

  void setWheelStep(float step) { fWheelStep = step; }
  float getWheelStep() const { return fWheelStep; }

protected:
  float fWheelStep = 1.0f;  // thumb travel in pixels per wheel step
};
