// cParticleConfigEditor: a developer panel that shows the values of a live particle
// configuration on sliders of the debug controls and writes the edited values back: one
// wayside, one smoke and one spark entry at a time, each chosen in a list of its section (the
// aura list is not edited). The panel is a tab window "particle2" with the sections "common",
// "wayside", "smoke" and "spark", hung under the renderer debugger's top control; without a
// debugger (the cabinet) it is built but never attached, so nothing shows.
//
// Nothing in the game makes an editor: a developer tool owns it, calls initialize, hands the
// configuration to reset (before the first update: every update writes all sliders into the
// selected entries) and to update once a frame, and acts itself on "save", "load",
// "save as ascii(.kbx)", "emit random leaf", "force emit smoke" and "smoke density", which it
// reads through the getters; the editor gives them no effect of its own.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/particles/LibParticle.h"

class cButtonUI;
class cCheckBoxUI;
class cPaneUI;
class cRadioButtonUI;
class cSliderUI;
class cTabUI;
class iUIControl;

class cParticleConfigEditor {
public:
  enum BUTTON_ID : int32_t {
    BUTTON_SAVE = 0,
    BUTTON_LOAD,
    BUTTON_TOGGLE_EMIT,  // "disable all" / "enable all"
    BUTTON_MAX
  };
  enum CHECK_BOX_ID : int32_t {
    CHECK_BOX_SAVE_ASCII = 0,  // "save as ascii(.kbx)"
    CHECK_BOX_EMIT_RANDOM_LEAF,
    CHECK_BOX_ENABLE_EMIT,  // the selected smoke id's emission switch
    CHECK_BOX_FORCE_EMIT_SMOKE,
    CHECK_BOX_MAX
  };
  // Each range row is a Ref slider and the Range slider after it; each colour row the red,
  // green and blue sliders of one word.
  enum SLIDER_ID : int32_t {
    SLIDER_SMOKE_DENSITY = 0,  // reacts to the user only while "force emit smoke" is on

    SLIDER_WAYSIDE_VELOCITY_REF_X = 1,
    SLIDER_WAYSIDE_VELOCITY_RANGE_X,
    SLIDER_WAYSIDE_VELOCITY_REF_Y,
    SLIDER_WAYSIDE_VELOCITY_RANGE_Y,
    SLIDER_WAYSIDE_VELOCITY_REF_Z,
    SLIDER_WAYSIDE_VELOCITY_RANGE_Z,
    SLIDER_WAYSIDE_ACCELERATE_REF_X,
    SLIDER_WAYSIDE_ACCELERATE_RANGE_X,
    SLIDER_WAYSIDE_ACCELERATE_REF_Y,
    SLIDER_WAYSIDE_ACCELERATE_RANGE_Y,
    SLIDER_WAYSIDE_ACCELERATE_REF_Z,
    SLIDER_WAYSIDE_ACCELERATE_RANGE_Z,
    SLIDER_WAYSIDE_MOVEMENT_SCALE_REF,
    SLIDER_WAYSIDE_MOVEMENT_SCALE_RANGE,
    SLIDER_WAYSIDE_AIR_ACCELERATE_REF,
    SLIDER_WAYSIDE_AIR_ACCELERATE_RANGE,
    SLIDER_WAYSIDE_HALF_SIZE_REF_X,
    SLIDER_WAYSIDE_HALF_SIZE_RANGE_X,
    SLIDER_WAYSIDE_HALF_SIZE_REF_Y,
    SLIDER_WAYSIDE_HALF_SIZE_RANGE_Y,
    SLIDER_WAYSIDE_THICKNESS_REF,
    SLIDER_WAYSIDE_THICKNESS_RANGE,
    SLIDER_WAYSIDE_FRICTION_REF,
    SLIDER_WAYSIDE_FRICTION_RANGE,
    SLIDER_WAYSIDE_FRICTION_SCALER_REF,
    SLIDER_WAYSIDE_FRICTION_SCALER_RANGE,
    SLIDER_WAYSIDE_BRIGHT_MIN_R,
    SLIDER_WAYSIDE_BRIGHT_MIN_G,
    SLIDER_WAYSIDE_BRIGHT_MIN_B,
    SLIDER_WAYSIDE_BRIGHT_MAX_R,
    SLIDER_WAYSIDE_BRIGHT_MAX_G,
    SLIDER_WAYSIDE_BRIGHT_MAX_B,
    SLIDER_WAYSIDE_DARK_MIN_R,
    SLIDER_WAYSIDE_DARK_MIN_G,
    SLIDER_WAYSIDE_DARK_MIN_B,
    SLIDER_WAYSIDE_DARK_MAX_R,
    SLIDER_WAYSIDE_DARK_MAX_G,
    SLIDER_WAYSIDE_DARK_MAX_B,

    SLIDER_SMOKE_INIT_DENSITY_REF = 39,
    SLIDER_SMOKE_INIT_DENSITY_RANGE,
    SLIDER_SMOKE_INIT_SIZE_SCALE_REF,
    SLIDER_SMOKE_INIT_SIZE_SCALE_RANGE,
    SLIDER_SMOKE_INIT_SIZE_BIAS_REF,
    SLIDER_SMOKE_INIT_SIZE_BIAS_RANGE,
    SLIDER_SMOKE_INIT_MOVE_SCALE_REF,
    SLIDER_SMOKE_INIT_MOVE_SCALE_RANGE,
    SLIDER_SMOKE_INIT_ANGLE_VAR_REF,
    SLIDER_SMOKE_INIT_ANGLE_VAR_RANGE,
    SLIDER_SMOKE_BRIGHT_MIN_R,
    SLIDER_SMOKE_BRIGHT_MIN_G,
    SLIDER_SMOKE_BRIGHT_MIN_B,
    SLIDER_SMOKE_BRIGHT_MAX_R,
    SLIDER_SMOKE_BRIGHT_MAX_G,
    SLIDER_SMOKE_BRIGHT_MAX_B,
    SLIDER_SMOKE_DARK_MIN_R,
    SLIDER_SMOKE_DARK_MIN_G,
    SLIDER_SMOKE_DARK_MIN_B,
    SLIDER_SMOKE_DARK_MAX_R,
    SLIDER_SMOKE_DARK_MAX_G,
    SLIDER_SMOKE_DARK_MAX_B,
    SLIDER_SMOKE_EXP_VELOCITY_REF,
    SLIDER_SMOKE_EXP_VELOCITY_RANGE,
    SLIDER_SMOKE_DENSITY_SCALE_REF,
    SLIDER_SMOKE_DENSITY_SCALE_RANGE,
    SLIDER_SMOKE_ANGLE_RATE_REF,
    SLIDER_SMOKE_ANGLE_RATE_RANGE,

    SLIDER_SPARK_INIT_THICKNESS_REF = 67,
    SLIDER_SPARK_INIT_THICKNESS_RANGE,
    SLIDER_SPARK_INIT_MOVEMENT_REF,
    SLIDER_SPARK_INIT_MOVEMENT_RANGE,
    SLIDER_SPARK_INIT_VELOCITY_X_REF,
    SLIDER_SPARK_INIT_VELOCITY_X_RANGE,
    SLIDER_SPARK_INIT_VELOCITY_Y_REF,
    SLIDER_SPARK_INIT_VELOCITY_Y_RANGE,
    SLIDER_SPARK_INIT_VELOCITY_Z_REF,
    SLIDER_SPARK_INIT_VELOCITY_Z_RANGE,
    SLIDER_SPARK_BRIGHT_MIN_R,
    SLIDER_SPARK_BRIGHT_MIN_G,
    SLIDER_SPARK_BRIGHT_MIN_B,
    SLIDER_SPARK_BRIGHT_MAX_R,
    SLIDER_SPARK_BRIGHT_MAX_G,
    SLIDER_SPARK_BRIGHT_MAX_B,
    SLIDER_SPARK_DARK_MIN_R,
    SLIDER_SPARK_DARK_MIN_G,
    SLIDER_SPARK_DARK_MIN_B,
    SLIDER_SPARK_DARK_MAX_R,
    SLIDER_SPARK_DARK_MAX_G,
    SLIDER_SPARK_DARK_MAX_B,
    SLIDER_SPARK_FRIC_COEFFICIENT_REF,
    SLIDER_SPARK_FRIC_COEFFICIENT_RANGE,
    SLIDER_SPARK_FRIC_SCALER_REF,
    SLIDER_SPARK_FRIC_SCALER_RANGE,
    SLIDER_SPARK_FRIC_DENSITY_SCALER_REF,
    SLIDER_SPARK_FRIC_DENSITY_SCALER_RANGE,
    SLIDER_SPARK_CONST_SCALER_REF,
    SLIDER_SPARK_CONST_SCALER_RANGE,
    SLIDER_SPARK_CONST_DENSITY_SCALER_REF,
    SLIDER_SPARK_CONST_DENSITY_SCALER_RANGE,
    SLIDER_MAX
  };

  cParticleConfigEditor();
  ~cParticleConfigEditor();
  cParticleConfigEditor(const cParticleConfigEditor&) = delete;
  cParticleConfigEditor& operator=(const cParticleConfigEditor&) = delete;

  // Builds the panel (one built before goes first, as in destroy) and hangs it under the
  // debugger's top control when the renderer has a debugger. sprayTire opens the smoke list on
  // "spray tire" instead of "asphalt tire".
  void initialize(bool sprayTire);
  // Takes the panel off the debugger's top control (when the renderer has a debugger) and
  // destroys it with all its controls; the slots are null after.
  void destroy();

  // The sliders and the "enable emit" box loaded from the entries the three lists select. An
  // entry the configuration does not hold (a list shorter than its ids) leaves its sliders.
  void reset(const LibParticle::cConfig* config);
  // One frame: a list changed reloads the sliders first; the toggle switches every smoke id;
  // the density slider follows "force emit smoke"; then every slider is written into the
  // selected entries and "enable emit" into the selected smoke id.
  void update(LibParticle::cConfig* config);

  // The controls of the slots; null before initialize, after destroy and for ids out of range.
  cButtonUI* getButton(BUTTON_ID id) const;
  cCheckBoxUI* getCheckBox(CHECK_BOX_ID id) const;
  cSliderUI* getSlider(SLIDER_ID id) const;

  // 0xFF000000 | R << 16 | G << 8 | B, each channel its slider's value truncated toward zero
  // and cut to its low 8 bits (a missing slider counts 0).
  uint32_t toARGB(SLIDER_ID red, SLIDER_ID green, SLIDER_ID blue) const;

  // One row of a Ref and a Range slider for a range value, labelled label + " ref" and
  // label + " range", each with an edit box; the position moves 32 down.
  void addF32Slider(cPaneUI* pane, const char* label, _sSerial::_sVector2d& position, SLIDER_ID refId,
                    SLIDER_ID rangeId, float refMin, float refMax, float rangeMin, float rangeMax);
  // A label and under it a row of three colour sliders; the position moves 16 and 32 down.
  void addColorSlider(cPaneUI* pane, const char* label, _sSerial::_sVector2d& position, SLIDER_ID red, SLIDER_ID green,
                      SLIDER_ID blue);
  // A row of three colour sliders "r", "g", "b" (0 to 255 in steps of 1, with edit boxes) across
  // width from the position, on the parent; the position stays.
  void createColorSlider(SLIDER_ID red, SLIDER_ID green, SLIDER_ID blue, const _sSerial::_sVector2d& position,
                         float width, iUIControl* parent);

private:
  enum LIST_ID : int32_t { LIST_WAYSIDE = 0, LIST_SMOKE, LIST_SPARK, LIST_MAX };

  // The id the list selects (its item's parameter).
  int32_t selected(LIST_ID list) const;
  // One row of two range sliders with their own labels at y on the pane.
  void addRangeRow(cPaneUI* pane, const char* refLabel, const char* rangeLabel, float y, SLIDER_ID refId,
                   SLIDER_ID rangeId, float refMin, float refMax, float rangeMin, float rangeMax);
  void buildCommon();
  void buildWayside();
  void buildSmoke(bool sprayTire);
  void buildSpark();
  void clearSlots();

  cTabUI* pRoot = nullptr;
  cButtonUI* apButton[BUTTON_MAX] = {};
  cCheckBoxUI* apCheckBox[CHECK_BOX_MAX] = {};
  cSliderUI* apSlider[SLIDER_MAX] = {};
  cRadioButtonUI* apList[LIST_MAX] = {};
};
