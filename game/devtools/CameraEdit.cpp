// cCameraEdit: the sliders and their cameras.
#include "game/devtools/CameraEdit.h"

#include <string>

#include "game/camera/CameraInterface.h"
#include "game/camera/CarCameras.h"
#include "game/devtools/DevText.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"

namespace {

// Builds a tab with one slider per camera setting and copies values both ways: refleshUI loads the
// sliders from the cameras, and draw stores the sliders into them. The cameras are looked up anew
// at each call and never kept, so a group whose camera is absent is skipped. Once the tab exists,
// the sliders are the source of the values: a change made elsewhere to one of these camera fields
// is overwritten by the next draw unless refleshUI runs first. The tab pointer also tells whether
// the slider array is filled.
constexpr _sSerial::_sVector2d kTabPosition{256.0f, 64.0f};
constexpr _sSerial::_sVector2d kTabSize{512.0f, 480.0f};
constexpr float kX = 8.0f;

struct Row {
  const char* label;  // UTF-8; the controls get it in their encoding
  float y, min, max;
};
// By slider id.
constexpr Row kRows[cCameraEdit::kSLIDER_NUMBER] = {
    {"ファークリップ", 32, 0, 10000},                               // far clip
    {"ニアクリップ", 64, 0, 10},                                    // near clip
    {"主観視点：画角", 96, 0, 130},                                 // driver view: field of view
    {"主観視点：視点、注視点の X 方向オフセット", 128, -4, 4},      // eye and target X offset
    {"主観視点：視点の Z 方向オフセット", 160, -4, 4},              // eye Z offset
    {"主観視点：注視点の Z 方向オフセット", 192, -4, 10},           // target Z offset
    {"主観視点：注視点の高さ", 224, -4, 4},                         // target height
    {"主観視点：カメラの高さ", 256, -1, 5},                         // camera height
    {"客観視点：画角", 304, 0, 130},                                // chase: field of view
    {"客観視点：カメラと車の距離", 336, -300, 5},                   // distance to the car
    {"客観視点：カメラの高さ", 368, -5, 10},                        // camera height
    {"客観視点：注視点の Z 方向オフセット", 400, -10, 10},          // target Z offset
    {"客観視点：視点の高さ", 432, -5, 10},                          // eye height
};

// Null when there is no camera interface; the three lookups below pass that on as a null camera.
cCameraChannel* currentChannel() {
  const cCameraInterface* cameras = cCameraInterface::getInstance();
  return cameras != nullptr ? cameras->getMainChannel() : nullptr;
}

}  // namespace

cCameraEdit::~cCameraEdit() { finalizeUI(); }

// Follows the channel's active slot, so after a camera switch the two clip sliders act on the
// newly shown camera, and draw gives it the values they hold.
cCamera* cCameraEdit::shownCamera() {
  const cCameraChannel* channel = currentChannel();
  return channel != nullptr ? channel->getCamera(channel->slActive) : nullptr;
}

cOnboardCamera* cCameraEdit::onboardCamera() const {
  const cCameraChannel* channel = currentChannel();
  // The cast yields null when the slot holds another kind of camera, so a wrong handle leaves that
  // camera's fields untouched.
  return channel != nullptr ? dynamic_cast<cOnboardCamera*>(channel->getCamera(slOnboardCamera)) : nullptr;
}

cBackViewCamera* cCameraEdit::backViewCamera() const {
  const cCameraChannel* channel = currentChannel();
  return channel != nullptr ? dynamic_cast<cBackViewCamera*>(channel->getCamera(slBackViewCamera)) : nullptr;
}

void cCameraEdit::initializeUI() {
  // Lets the panel be built again: the old tab is detached and deleted before its pointer is
  // replaced.
  finalizeUI();
  pTab = new cTabUI;
  pTab->setName("camera editor");
  pTab->setSize(kTabSize);
  pTab->setPosition(kTabPosition);
  // Without a debugger or a top control the tab is still built, just not attached, so refleshUI
  // and draw work on its sliders all the same.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->addChild(pTab, iUIControl::kAPPEND);
  }
  auto* page = new cNullUI;
  page->setName("camera");
  pTab->addChild(page, iUIControl::kAPPEND);
  for (int32_t i = 0; i < kSLIDER_NUMBER; ++i) {
    auto* slider = new cSliderUI;
    slider->setText(devtext::forControls(kRows[i].label).c_str());
    slider->setPosition({kX, kRows[i].y});
    // The margin is taken off both sides: 512 - 2 * 8 = 496 wide.
    slider->setSize({kTabSize.x - 2.0f * kX, 12.0f});
    slider->setRange(kRows[i].min, kRows[i].max);
    slider->setEnableEditBox(true);
    page->addChild(slider, iUIControl::kAPPEND);
    apSlider[i] = slider;
  }
  // Must come after the loop, which fills the array, and before the first draw, which would
  // otherwise write the sliders' starting values into the cameras.
  refleshUI();
}

// Can be called repeatedly, and the destructor calls it too. The tab leaves its parent before it
// is deleted, so the top control is not left with a dangling child. The slider pointers are only
// cleared here, because the tab owns the sliders.
void cCameraEdit::finalizeUI() {
  if (pTab != nullptr) {
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
      if (iUIControl* top = debugger->getTopUI()) top->removeChild(pTab);
    }
    delete pTab;
    pTab = nullptr;
  }
  for (cSliderUI*& s : apSlider) s = nullptr;
}

void cCameraEdit::refleshUI() {
  // A null tab means the slider pointers are null too, so this one test covers each use below.
  if (pTab == nullptr) return;
  if (const cCamera* shown = shownCamera()) {
    apSlider[kSLIDER_FAR_CLIP]->setValue(shown->fFar);
    apSlider[kSLIDER_NEAR_CLIP]->setValue(shown->fNear);
  }
  if (const cOnboardCamera* onboard = onboardCamera()) {
    // A camera angle of 0.7854 radians shows as 45 on the slider.
    apSlider[kSLIDER_ONBOARD_FOV]->setValue(onboard->fFovY * kRadianToDegree);
    // One slider stands for two fields and is loaded from the eye's offset; the next draw gives
    // the target the same value.
    apSlider[kSLIDER_ONBOARD_OFFSET_X]->setValue(onboard->fEyeOffsetX);
    apSlider[kSLIDER_ONBOARD_EYE_OFFSET_Z]->setValue(onboard->fEyeOffsetZ);
    apSlider[kSLIDER_ONBOARD_INTEREST_OFFSET_Z]->setValue(onboard->fInterestOffsetZ);
    apSlider[kSLIDER_ONBOARD_INTEREST_HEIGHT]->setValue(onboard->fInterestHeight);
    apSlider[kSLIDER_ONBOARD_EYE_HEIGHT]->setValue(onboard->fEyeHeight);
  }
  if (const cBackViewCamera* back = backViewCamera()) {
    apSlider[kSLIDER_BACK_VIEW_FOV]->setValue(back->fFovY * kRadianToDegree);
    apSlider[kSLIDER_BACK_VIEW_DISTANCE]->setValue(back->fDistance);
    apSlider[kSLIDER_BACK_VIEW_HEIGHT]->setValue(back->fHeight);
    apSlider[kSLIDER_BACK_VIEW_INTEREST_OFFSET_Z]->setValue(back->fInterestOffsetZ);
    apSlider[kSLIDER_BACK_VIEW_EYE_HEIGHT]->setValue(back->fEyeHeight);
  }
}

void cCameraEdit::draw() {
  if (pTab == nullptr) return;
  // The shown camera may also be the driver or chase camera; it then gets its clip planes here and
  // its lens and offsets below.
  if (cCamera* shown = shownCamera()) {
    shown->fFar = apSlider[kSLIDER_FAR_CLIP]->getValue();
    shown->fNear = apSlider[kSLIDER_NEAR_CLIP]->getValue();
    shown->bUpdateProjection = true;
  }
  if (cOnboardCamera* onboard = onboardCamera()) {
    onboard->fFovY = apSlider[kSLIDER_ONBOARD_FOV]->getValue() * kDegreeToRadian;
    onboard->bUpdateProjection = true;
    // The eye and the target move sideways together.
    onboard->fEyeOffsetX = apSlider[kSLIDER_ONBOARD_OFFSET_X]->getValue();
    onboard->fInterestOffsetX = apSlider[kSLIDER_ONBOARD_OFFSET_X]->getValue();
    onboard->fEyeOffsetZ = apSlider[kSLIDER_ONBOARD_EYE_OFFSET_Z]->getValue();
    onboard->fInterestOffsetZ = apSlider[kSLIDER_ONBOARD_INTEREST_OFFSET_Z]->getValue();
    onboard->fInterestHeight = apSlider[kSLIDER_ONBOARD_INTEREST_HEIGHT]->getValue();
    onboard->fEyeHeight = apSlider[kSLIDER_ONBOARD_EYE_HEIGHT]->getValue();
  }
  if (cBackViewCamera* back = backViewCamera()) {
    // Back to radians for the camera: a slider at 60 stores about 1.047.
    back->fFovY = apSlider[kSLIDER_BACK_VIEW_FOV]->getValue() * kDegreeToRadian;
    back->bUpdateProjection = true;
    back->fDistance = apSlider[kSLIDER_BACK_VIEW_DISTANCE]->getValue();
    back->fHeight = apSlider[kSLIDER_BACK_VIEW_HEIGHT]->getValue();
    back->fInterestOffsetZ = apSlider[kSLIDER_BACK_VIEW_INTEREST_OFFSET_Z]->getValue();
    back->fEyeHeight = apSlider[kSLIDER_BACK_VIEW_EYE_HEIGHT]->getValue();
  }
}
