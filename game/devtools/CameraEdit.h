// cCameraEdit: a developer panel (the tab "camera editor") for tuning the race cameras live:
// the clip planes of whichever camera the current camera channel shows, and the lens and
// offsets of the driver's-eye camera and of the chase camera, which the owner placed in that
// channel and whose handles (slots of the channel) it sets before initializeUI. Every draw
// writes the sliders into the cameras; each write of a lens value raises that camera's
// projection-changed flag. A camera the channel does not have is left alone.
#pragma once

#include <cstdint>

class cBackViewCamera;
class cCamera;
class cOnboardCamera;
class cSliderUI;
class cTabUI;

class cCameraEdit {
public:
  enum SLIDER_ID : int32_t {
    kSLIDER_FAR_CLIP = 0,
    kSLIDER_NEAR_CLIP = 1,
    kSLIDER_ONBOARD_FOV = 2,
    kSLIDER_ONBOARD_OFFSET_X = 3,
    kSLIDER_ONBOARD_EYE_OFFSET_Z = 4,
    kSLIDER_ONBOARD_INTEREST_OFFSET_Z = 5,
    kSLIDER_ONBOARD_INTEREST_HEIGHT = 6,
    kSLIDER_ONBOARD_EYE_HEIGHT = 7,
    kSLIDER_BACK_VIEW_FOV = 8,
    kSLIDER_BACK_VIEW_DISTANCE = 9,
    kSLIDER_BACK_VIEW_HEIGHT = 10,
    kSLIDER_BACK_VIEW_INTEREST_OFFSET_Z = 11,
    kSLIDER_BACK_VIEW_EYE_HEIGHT = 12,
    kSLIDER_NUMBER = 13,
  };
  static constexpr float kDegreeToRadian = 0.017453292f;
  static constexpr float kRadianToDegree = 57.29578f;

  cCameraEdit() = default;
  ~cCameraEdit();
  cCameraEdit(const cCameraEdit&) = delete;
  cCameraEdit& operator=(const cCameraEdit&) = delete;

  void initializeUI();
  // The sliders from the cameras.
  void refleshUI();
  // The sliders into the cameras.
  void draw();
  void tick() {}
  void finalizeUI();

  cTabUI* getTabUI() const { return pTab; }
  cSliderUI* getSlider(SLIDER_ID id) const { return id >= 0 && id < kSLIDER_NUMBER ? apSlider[id] : nullptr; }

  // The owner's: the slots of the driver-view and chase cameras in the current channel.
  int32_t slOnboardCamera = -1;
  int32_t slBackViewCamera = -1;

private:
  static cCamera* shownCamera();
  cOnboardCamera* onboardCamera() const;
  cBackViewCamera* backViewCamera() const;

  cTabUI* pTab = nullptr;  // owns the page and the sliders
  cSliderUI* apSlider[kSLIDER_NUMBER] = {};
};
