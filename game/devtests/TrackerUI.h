// cTrackerUI ("TimelineUI"): a slider drawn as a time line with a triangular marker hanging from
// its top edge, dragged by the marker (or by the optional cursor line below it) and held inside
// a movable sub-range of the slider's range. The replay editors use one as their edit time and
// one per key frame in a cTrackerListUI. An empty range or a zero width puts the marker at the
// start without dividing.
#pragma once

#include "game/util/ui/UISlider.h"

class cTrackerUI : public cSliderUI {
public:
  // The marker triangle's width per unit of height is 2 / kSlope.
  static constexpr float kSlope = 1.732f;

  cTrackerUI();
  ~cTrackerUI() override;

  bool isOverlapped(const _sSerial::_sVector2d& local) const override;
  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;

  // Clamped to the range: low no lower than its minimum, high no higher than its maximum.
  void setMovableRange(float low, float high);
  void getMovableRange(float& low, float& high) const {
    low = fMovableMin;
    high = fMovableMax;
  }
  // The marker's bounding box in the control's coordinates.
  void calcTrackerRect(_sSerial::_sVector2d& position, _sSerial::_sVector2d& size) const;
  // The value's place on the range, 0 to 1 (0 for an empty range).
  float getRate() const;

  void setEnableFill(bool on) { bFill = on; }
  bool isEnableFill() const { return bFill; }
  void setEnableCursorLine(bool on) { bCursorLine = on; }
  bool isEnableCursorLine() const { return bCursorLine; }
  void setCursorLineLength(float length) { fCursorLineLength = length; }
  float getCursorLineLength() const { return fCursorLineLength; }
  bool isDragging() const { return bDragging; }

private:
  bool bDragging = false;
  float fGrabOffset = 0.0f;  // pixels from the mouse to the marker's tip when the drag began
  float fMovableMin = 0.0f;
  float fMovableMax = 1.0f;
  bool bFill = false;
  bool bCursorLine = false;
  float fCursorLineLength = 0.0f;
};
