// What the replay editors' panels share: controls made with the panels' small text (scale 1 x
// 0.75, the text offset's height scaled alike), and attaching a panel to the renderer
// debugger's top control or taking it off again (nothing without the debugger).
#pragma once

#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"

namespace replaypanel {

inline constexpr float kTextScaleY = 0.75f;

// The small text on a label, a button or a slider: scale (1, 0.75) and the offset's height
// scaled by 0.75 (both axes with both).
void smallText(cTextUI* control, bool scaleOffsetX = false);
cButtonUI* button(iUIControl* parent, const char* label, float x, float y, float w, float h, bool react);
cCheckBoxUI* checkBox(iUIControl* parent, const char* label, float x, float y, bool checked);
cSliderUI* slider(iUIControl* parent, const char* label, float x, float y, float w, float h, float min, float max,
                  float snap, float value);
// A root tab of that name, position and size, minimised, on the debugger's top control.
cTabUI* tab(const char* name, float x, float y, float w, float h);
// A page of the tab: a cNullUI made with the name "NullUI", then named name.
cNullUI* page(iUIControl* parent, const char* name);
// The tab taken off the debugger's top control and deleted with its tree; tab becomes null.
void release(cTabUI*& tab);

}  // namespace replaypanel
