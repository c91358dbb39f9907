// cCarViewerController: the control panel of the developer car viewer, one minimised tab "car
// viewer" on the renderer debugger's top control with the pages "suspension" (stroke limits,
// per-wheel strokes, the foot-work level, the body's rotation, "reset"), "light" (head lights,
// brake lamps, brake rotor heat), "body color" (one choice per colour of the car) and "misc"
// (steering, stickers, wheel spin). It only builds the controls with their ranges and starting
// values from the viewed car and restores the limits and the rotation on "reset"; the viewer
// reads the controls every frame and applies them to the car.
#pragma once

#include <cstdint>

class cButtonUI;
class cCarData;
class cCheckBoxUI;
class cRadioButtonUI;
class cSliderUI;
class cTabUI;
struct cCarSpec;

class cCarViewerController {
public:
  enum SLIDER_ID : int32_t {
    kSLIDER_ID_STROKE_FRONT_MIN = 0,
    kSLIDER_ID_STROKE_FRONT_MAX = 1,
    kSLIDER_ID_STROKE_REAR_MIN = 2,
    kSLIDER_ID_STROKE_REAR_MAX = 3,
    kSLIDER_ID_STROKE_FRONT_LEFT = 4,
    kSLIDER_ID_STROKE_FRONT_RIGHT = 5,
    kSLIDER_ID_STROKE_REAR_LEFT = 6,
    kSLIDER_ID_STROKE_REAR_RIGHT = 7,
    kSLIDER_ID_FOOT_WORK_LEVEL = 8,
    kSLIDER_ID_CAR_ROTATION_X = 9,
    kSLIDER_ID_CAR_ROTATION_Z = 10,
    kSLIDER_ID_BRAKE_ROTOR_HEAT = 11,
    kSLIDER_ID_STEERING = 12,
    kSLIDER_ID_NUMBER = 13,
  };
  enum CHECK_BOX_ID : int32_t {
    kCHECK_BOX_ID_HEAD_LIGHT = 0,
    kCHECK_BOX_ID_BRAKE_LAMP = 1,
    kCHECK_BOX_ID_FRONT_STICKER = 2,
    kCHECK_BOX_ID_SIDE_STICKER = 3,
    kCHECK_BOX_ID_REAR_STICKER = 4,
    kCHECK_BOX_ID_EVENT_STICKER_00 = 5,
    kCHECK_BOX_ID_EVENT_STICKER_01 = 6,
    kCHECK_BOX_ID_EVENT_STICKER_02 = 7,
    kCHECK_BOX_ID_EVENT_STICKER_03 = 8,
    kCHECK_BOX_ID_ROTATE_TIRE = 9,
    kCHECK_BOX_ID_NUMBER = 10,
  };
  enum RADIO_BUTTON_ID : int32_t {
    kRADIO_BUTTON_ID_BODY_COLOR = 0,
    kRADIO_BUTTON_ID_NUMBER = 1,
  };

  cCarViewerController() = default;
  virtual ~cCarViewerController();
  cCarViewerController(const cCarViewerController&) = delete;
  cCarViewerController& operator=(const cCarViewerController&) = delete;

  // The panel for the car (a previous one destroyed first); either argument may be null.
  virtual void initialize(const cCarData* car, const cCarSpec* spec);
  virtual void destroy();
  virtual void update() {}
  // "reset" released: the four stroke limits and both rotations back to their start.
  virtual void draw();

  cTabUI* getTabUI() const { return pTab; }
  cButtonUI* getResetButton() const { return pReset; }
  cSliderUI* getSlider(SLIDER_ID id) const { return id >= 0 && id < kSLIDER_ID_NUMBER ? apSlider[id] : nullptr; }
  cCheckBoxUI* getCheckBox(CHECK_BOX_ID id) const {
    return id >= 0 && id < kCHECK_BOX_ID_NUMBER ? apCheckBox[id] : nullptr;
  }
  cRadioButtonUI* getRadioButton(RADIO_BUTTON_ID id) const {
    return id >= 0 && id < kRADIO_BUTTON_ID_NUMBER ? apRadioButton[id] : nullptr;
  }

private:
  cTabUI* pTab = nullptr;  // owns the pages and controls
  cSliderUI* apSlider[kSLIDER_ID_NUMBER] = {};
  cButtonUI* pReset = nullptr;
  cCheckBoxUI* apCheckBox[kCHECK_BOX_ID_NUMBER] = {};
  cRadioButtonUI* apRadioButton[kRADIO_BUTTON_ID_NUMBER] = {};
  float fFrontMax = 0.0f;
  float fFrontMin = 0.0f;
  float fRearMax = 0.0f;
  float fRearMin = 0.0f;
};
