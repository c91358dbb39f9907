// The car viewer's control panel and the camera editor, driven by synthetic mouse input: the
// pages, ranges and starting values from the viewed car, "reset" restoring exactly the stroke
// limits and the rotation, the colour choices; the camera editor's sliders written into the
// shown camera and the two handled cameras (degrees to radians, the projection flag raised),
// read back from them, and cameras the channel lacks left alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/camera/CameraInterface.h"
#include "game/camera/CarCameras.h"
#include "game/devtools/CameraEdit.h"
#include "game/devtools/CarViewerController.h"
#include "game/devtools/DevText.h"
#include "game/playerdata/CarSpec.h"
#include "game/tests/devtools/CarTableFixture.h"
#include "game/tests/devtools/EditorFixture.h"

namespace {

using car_table_test::TestCarTable;
using Controller = cCarViewerController;
using Id = cCarViewerController::SLIDER_ID;
using Box = cCarViewerController::CHECK_BOX_ID;

// The control panel over a table with the single car Kite and a record for it. Tests call
// initialize themselves, so that one of them can pass no car at all.
class CarViewerControls : public editor_test::EditorFrames {
protected:
  void SetUp() override {
    EditorFrames::SetUp();
    car_table_test::Car car{0, 0x0000, "Kite", "KITE"};
    // The two kinds differ in their flags, so that the colour page has two different descriptions
    // to build.
    car.colours = {{"Pearl", 0x2 | 0x8 | 0x10}, {"Sky", 0x4}};
    // Front maximum and minimum, then rear maximum and minimum. All four differ, so a slider wired
    // to the wrong limit shows.
    car.strokes[0] = 0.1f;
    car.strokes[1] = 0.05f;
    car.strokes[2] = 0.12f;
    car.strokes[3] = 0.06f;
    db_ = std::make_unique<TestCarTable>(std::vector<const char*>{"Arvant"}, std::vector<car_table_test::Car>{car});
    spec_.nCarID = 0x0000;
    // The foot work slider has to start from this level of the record, not from the car table.
    spec_.setLevel(cCarSpec::kTUNE_FOOTWORK, 5);
    editorFrame = [this] { controller_.draw(); };
  }
  // The panel is destroyed before the table whose car it was given.
  void release() override {
    controller_.destroy();
    db_.reset();
  }
  cSliderUI* slider(Id id) const { return controller_.getSlider(id); }

  std::unique_ptr<TestCarTable> db_;
  cCarSpec spec_;
  Controller controller_;
};

TEST_F(CarViewerControls, TheSuspensionPageStartsFromTheCar) {
  controller_.initialize(db_->getCarByID(0x0000), &spec_);
  cTabUI* tab = controller_.getTabUI();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->getName(), "car viewer");
  EXPECT_EQ(tab->getParent(), &top());
  EXPECT_TRUE(tab->isMinimized());
  EXPECT_EQ(tab->getPosition().x, 1240.0f);
  EXPECT_EQ(tab->getPosition().y, 72.0f);
  ASSERT_EQ(tab->getChildNumber(), 4u);
  const char* names[] = {"suspension", "light", "body color", "misc"};
  // The pages share the tab, and just the first is visible at the start.
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(tab->getChild(i)->getName(), names[i]);
    EXPECT_EQ(tab->getChild(i)->isEnableVisible(), i == 0) << names[i];
  }
  // A stroke limit's slider runs from 0 to twice the car's own value: 0.1 gives 0 to 0.2 and 0.06
  // gives 0 to 0.12, so it starts in the middle. The per-wheel strokes, the rotations and the
  // steering have ranges centred on 0, and the level runs from 0 to 7.
  const struct {
    Id id;
    const char* label;
    float y, min, max, value;
  } rows[] = {
      {Id::kSLIDER_ID_STROKE_FRONT_MAX, "stroke front max", 32, 0, 0.2f, 0.1f},
      {Id::kSLIDER_ID_STROKE_FRONT_MIN, "stroke front min", 64, 0, 0.1f, 0.05f},
      {Id::kSLIDER_ID_STROKE_REAR_MAX, "stroke rear max", 96, 0, 0.24f, 0.12f},
      {Id::kSLIDER_ID_STROKE_REAR_MIN, "stroke rear min", 128, 0, 0.12f, 0.06f},
      {Id::kSLIDER_ID_STROKE_FRONT_LEFT, "stroke front left", 176, -1, 1, 0},
      {Id::kSLIDER_ID_STROKE_REAR_RIGHT, "stroke rear right", 272, -1, 1, 0},
      {Id::kSLIDER_ID_FOOT_WORK_LEVEL, "foot work level", 320, 0, 7, 5},
      {Id::kSLIDER_ID_CAR_ROTATION_X, "car rotation x", 368, -45, 45, 0},
      {Id::kSLIDER_ID_CAR_ROTATION_Z, "car rotation z", 400, -45, 45, 0},
      {Id::kSLIDER_ID_BRAKE_ROTOR_HEAT, "brake rotor heat", 80, 0, 1, 0},
      {Id::kSLIDER_ID_STEERING, "steering", 32, -0.5f, 0.5f, 0},
  };
  for (const auto& r : rows) {
    const cSliderUI* s = slider(r.id);
    ASSERT_NE(s, nullptr) << r.label;
    EXPECT_EQ(s->getText(), r.label);
    EXPECT_EQ(s->getPosition().x, 8.0f);
    EXPECT_EQ(s->getPosition().y, r.y) << r.label;
    EXPECT_EQ(s->getSize().x, 384.0f);
    EXPECT_EQ(s->getSize().y, 12.0f);
    float min = 0, max = 0;
    s->getRange(min, max);
    // Compared with a float tolerance, because range ends such as 0.24 are worked out from the
    // car's values.
    EXPECT_FLOAT_EQ(min, r.min) << r.label;
    EXPECT_FLOAT_EQ(max, r.max) << r.label;
    EXPECT_FLOAT_EQ(s->getValue(), r.value) << r.label;
  }
  EXPECT_EQ(controller_.getResetButton()->getText(), "reset");
  EXPECT_EQ(controller_.getResetButton()->getPosition().y, 448.0f);
  // The lights and the tyre rotation start off, the stickers on.
  const struct {
    Box id;
    const char* label;
    bool checked;
  } boxes[] = {{Box::kCHECK_BOX_ID_HEAD_LIGHT, "turn on head light", false},
               {Box::kCHECK_BOX_ID_BRAKE_LAMP, "turn on brake lamp", false},
               {Box::kCHECK_BOX_ID_FRONT_STICKER, "put front sticker", true},
               {Box::kCHECK_BOX_ID_EVENT_STICKER_03, "put event sticker 03", true},
               {Box::kCHECK_BOX_ID_ROTATE_TIRE, "rotate tire", false}};
  for (const auto& b : boxes) {
    ASSERT_NE(controller_.getCheckBox(b.id), nullptr) << b.label;
    EXPECT_EQ(controller_.getCheckBox(b.id)->getText(), b.label);
    EXPECT_EQ(controller_.getCheckBox(b.id)->isChecked(), b.checked) << b.label;
  }
  const cRadioButtonUI* colours = controller_.getRadioButton(Controller::kRADIO_BUTTON_ID_BODY_COLOR);
  ASSERT_EQ(colours->getItemNumber(), 2u);
  cRadioButtonUI::sItem item;
  colours->getItem(0, item);
  // The label ends with the kind as a decimal number: 0x2 + 0x8 + 0x10 = 26.
  EXPECT_EQ(item.strText, "Pearl (AllPaint/Metallic/Dark/26)");
  colours->getItem(1, item);
  EXPECT_EQ(item.strText, "Sky (TwoTone/Light/4)");
  // The parameter is the colour's index in the car's list.
  EXPECT_EQ(item.ulParam, 1u);
  EXPECT_EQ(colours->getSelectedItemIndex(), 0u);
}

TEST_F(CarViewerControls, ResetRestoresTheStrokeLimitsAndTheRotationOnly) {
  controller_.initialize(db_->getCarByID(0x0000), &spec_);
  // Moves each slider to 80% of its range, away from its starting value: front max goes to about
  // 0.16 from 0.1, a rotation to -45 + 90 * 0.8 = 27, and the front left stroke to -1 + 2 * 0.8 =
  // 0.6.
  for (Id id : {Id::kSLIDER_ID_STROKE_FRONT_MAX, Id::kSLIDER_ID_STROKE_FRONT_MIN, Id::kSLIDER_ID_STROKE_REAR_MAX,
                Id::kSLIDER_ID_STROKE_REAR_MIN, Id::kSLIDER_ID_STROKE_FRONT_LEFT, Id::kSLIDER_ID_CAR_ROTATION_X,
                Id::kSLIDER_ID_CAR_ROTATION_Z, Id::kSLIDER_ID_FOOT_WORK_LEVEL}) {
    float min = 0, max = 0;
    slider(id)->getRange(min, max);
    slide(slider(id), min + (max - min) * 0.8f);
  }
  // Read back after the slide, because a mouse drag lands only near the value asked for. The later
  // checks can then be exact.
  const float wheel = slider(Id::kSLIDER_ID_STROKE_FRONT_LEFT)->getValue();
  const float level = slider(Id::kSLIDER_ID_FOOT_WORK_LEVEL)->getValue();
  EXPECT_NEAR(wheel, 0.6f, 0.02f);
  // Shows that the drag really moved the rotation; otherwise the zero after the reset would prove
  // nothing.
  EXPECT_GT(slider(Id::kSLIDER_ID_CAR_ROTATION_X)->getValue(), 20.0f);
  controller_.getCheckBox(Box::kCHECK_BOX_ID_HEAD_LIGHT)->setCheck(true);
  clickOn(controller_.getResetButton());
  EXPECT_FLOAT_EQ(slider(Id::kSLIDER_ID_STROKE_FRONT_MAX)->getValue(), 0.1f);
  EXPECT_FLOAT_EQ(slider(Id::kSLIDER_ID_STROKE_FRONT_MIN)->getValue(), 0.05f);
  EXPECT_FLOAT_EQ(slider(Id::kSLIDER_ID_STROKE_REAR_MAX)->getValue(), 0.12f);
  EXPECT_FLOAT_EQ(slider(Id::kSLIDER_ID_STROKE_REAR_MIN)->getValue(), 0.06f);
  EXPECT_EQ(slider(Id::kSLIDER_ID_CAR_ROTATION_X)->getValue(), 0.0f);
  EXPECT_EQ(slider(Id::kSLIDER_ID_CAR_ROTATION_Z)->getValue(), 0.0f);
  // Exact equality with the value read before the click: the reset must not write this slider at
  // all.
  EXPECT_EQ(slider(Id::kSLIDER_ID_STROKE_FRONT_LEFT)->getValue(), wheel) << "per-wheel strokes untouched";
  EXPECT_EQ(slider(Id::kSLIDER_ID_FOOT_WORK_LEVEL)->getValue(), level);
  EXPECT_TRUE(controller_.getCheckBox(Box::kCHECK_BOX_ID_HEAD_LIGHT)->isChecked());
}

TEST_F(CarViewerControls, TheFootWorkLevelTakesOnlyWholeValues) {
  controller_.initialize(db_->getCarByID(0x0000), &spec_);
  // Values between two levels as well as the top end of the range.
  for (float v : {0.4f, 2.6f, 6.2f, 7.0f}) {
    slide(slider(Id::kSLIDER_ID_FOOT_WORK_LEVEL), v);
    const float got = slider(Id::kSLIDER_ID_FOOT_WORK_LEVEL)->getValue();
    // The conversion to int and back changes nothing only for a whole number.
    EXPECT_EQ(got, static_cast<float>(static_cast<int>(got))) << v;
    // The tolerance of 1 leaves the rounding direction open: 2.6 may become 2 or 3.
    EXPECT_NEAR(got, v, 1.0f) << v;
  }
}

TEST_F(CarViewerControls, ACarWithoutColoursOrDebuggerIsStillShown) {
  // Has to come before initialize, which then finds no debugger to hang the tab on, so the tab
  // stays without a parent.
  withoutDebugger();
  // With neither car nor record the colour list is empty and the foot work level starts at 0.
  controller_.initialize(nullptr, nullptr);
  ASSERT_NE(controller_.getTabUI(), nullptr);
  EXPECT_EQ(controller_.getTabUI()->getParent(), nullptr);
  EXPECT_EQ(controller_.getRadioButton(Controller::kRADIO_BUTTON_ID_BODY_COLOR)->getItemNumber(), 0u);
  EXPECT_EQ(slider(Id::kSLIDER_ID_FOOT_WORK_LEVEL)->getValue(), 0.0f);
  controller_.destroy();
  EXPECT_EQ(controller_.getTabUI(), nullptr);
  // After destroy a slider id yields null, so a pointer fetched earlier must not be kept across
  // it.
  EXPECT_EQ(slider(Id::kSLIDER_ID_STEERING), nullptr);
}

// ---- The camera editor ----

class CameraEditor : public editor_test::EditorFrames {
protected:
  // Builds a camera interface with one main channel holding two cameras, then gives the editor
  // their indices. The cameras get values unlike each other's, so a slider reading the wrong one
  // is noticed.
  void SetUp() override {
    EditorFrames::SetUp();
    cameras_ = new cCameraInterface;
    cCameraInterface::_pInstance = cameras_;
    // The attached channel must be named as the main one before getMainChannel can return it.
    cameras_->slMainChannel = cameras_->attach(10);
    channel_ = cameras_->getMainChannel();
    ASSERT_NE(channel_, nullptr);
    onboard_ = new cOnboardCamera;
    back_ = new cBackViewCamera;
    // The editor finds its cameras by the index addCamera returns, not by pointer; a test can
    // therefore point it at an empty slot.
    editor_.slOnboardCamera = channel_->addCamera(onboard_);
    editor_.slBackViewCamera = channel_->addCamera(back_);
    onboard_->fFovY = 0.785398f;
    // Eye and interest get opposite offsets, so the single offset slider shows which of the two it
    // reads.
    onboard_->fEyeOffsetX = 0.5f;
    onboard_->fInterestOffsetX = -0.5f;
    onboard_->fEyeHeight = 1.25f;
    back_->fDistance = -6.0f;
    back_->fHeight = 2.0f;
    // Makes the back view camera the shown one, the camera the far and near sliders work on.
    channel_->setActive(editor_.slBackViewCamera);
    back_->fFar = 2000.0f;
    back_->fNear = 0.5f;
    editorFrame = [this] { editor_.draw(); };
  }
  // The editor's controls go before the cameras they refer to. The fixture deletes just the
  // interface, not the two cameras it made.
  void release() override {
    editor_.finalizeUI();
    delete cameras_;  // unpublishes itself
  }
  cSliderUI* slider(cCameraEdit::SLIDER_ID id) const { return editor_.getSlider(id); }

  cCameraInterface* cameras_ = nullptr;
  cCameraChannel* channel_ = nullptr;
  cOnboardCamera* onboard_ = nullptr;
  cBackViewCamera* back_ = nullptr;
  cCameraEdit editor_;
};

TEST_F(CameraEditor, TheSlidersStartFromTheCamerasInDegrees) {
  editor_.initializeUI();
  cTabUI* tab = editor_.getTabUI();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->getName(), "camera editor");
  EXPECT_EQ(tab->getParent(), &top());
  EXPECT_EQ(tab->getSize().x, 512.0f);
  ASSERT_EQ(tab->getChildNumber(), 1u);
  EXPECT_EQ(tab->getChild(0)->getName(), "camera");
  EXPECT_TRUE(tab->getChild(0)->isEnableVisible());
  // The expected Japanese label is converted in the same way as the control's text before the
  // comparison.
  EXPECT_EQ(slider(cCameraEdit::kSLIDER_FAR_CLIP)->getText(), devtext::forControls("ファークリップ"));
  EXPECT_EQ(slider(cCameraEdit::kSLIDER_BACK_VIEW_EYE_HEIGHT)->getPosition().y, 432.0f);
  EXPECT_EQ(slider(cCameraEdit::kSLIDER_ONBOARD_FOV)->getSize().x, 496.0f);
  EXPECT_NE(slider(cCameraEdit::kSLIDER_NEAR_CLIP)->getEditBox(), nullptr);
  // The camera holds 0.785398 radians, a rounded quarter of pi, so the slider is only near 45
  // degrees.
  EXPECT_NEAR(slider(cCameraEdit::kSLIDER_ONBOARD_FOV)->getValue(), 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(slider(cCameraEdit::kSLIDER_ONBOARD_OFFSET_X)->getValue(), 0.5f) << "from the eye's offset";
  EXPECT_FLOAT_EQ(slider(cCameraEdit::kSLIDER_ONBOARD_EYE_HEIGHT)->getValue(), 1.25f);
  EXPECT_FLOAT_EQ(slider(cCameraEdit::kSLIDER_BACK_VIEW_DISTANCE)->getValue(), -6.0f);
  EXPECT_FLOAT_EQ(slider(cCameraEdit::kSLIDER_BACK_VIEW_HEIGHT)->getValue(), 2.0f);
  // Far and near come from the active back view camera, which SetUp gave 2000 and 0.5.
  EXPECT_FLOAT_EQ(slider(cCameraEdit::kSLIDER_FAR_CLIP)->getValue(), 2000.0f) << "the shown camera's";
  EXPECT_FLOAT_EQ(slider(cCameraEdit::kSLIDER_NEAR_CLIP)->getValue(), 0.5f);
}

TEST_F(CameraEditor, DrawWritesTheSlidersIntoTheCameras) {
  editor_.initializeUI();
  // Both flags are cleared, so finding them raised after the frame proves that draw did it.
  onboard_->bUpdateProjection = false;
  back_->bUpdateProjection = false;
  // setValue changes just the slider; the camera follows at the next frame, when draw writes 60
  // degrees as pi / 3, about 1.0471975.
  slider(cCameraEdit::kSLIDER_ONBOARD_FOV)->setValue(60.0f);
  slider(cCameraEdit::kSLIDER_ONBOARD_OFFSET_X)->setValue(1.5f);
  slider(cCameraEdit::kSLIDER_BACK_VIEW_FOV)->setValue(90.0f);
  slider(cCameraEdit::kSLIDER_BACK_VIEW_INTEREST_OFFSET_Z)->setValue(3.0f);
  slider(cCameraEdit::kSLIDER_FAR_CLIP)->setValue(500.0f);
  frame();
  EXPECT_NEAR(onboard_->fFovY, 1.0471975f, 1e-6f);
  EXPECT_TRUE(onboard_->bUpdateProjection);
  EXPECT_FLOAT_EQ(onboard_->fEyeOffsetX, 1.5f);
  // One slider writes both offsets, so the interest goes from -0.5 to 1.5 together with the eye.
  EXPECT_FLOAT_EQ(onboard_->fInterestOffsetX, 1.5f) << "eye and target move sideways together";
  EXPECT_NEAR(back_->fFovY, 1.5707963f, 1e-6f);
  EXPECT_TRUE(back_->bUpdateProjection);
  EXPECT_FLOAT_EQ(back_->fInterestOffsetZ, 3.0f);
  EXPECT_FLOAT_EQ(back_->fFar, 500.0f) << "the chase camera is the one shown";
  EXPECT_NE(onboard_->fFar, 500.0f);
  // The far and near sliders follow whichever camera is shown.
  channel_->setActive(editor_.slOnboardCamera);
  // This drag runs frames with the onboard camera active, so draw writes both clip sliders into
  // it. The drag is inexact, hence the tolerance below.
  slide(slider(cCameraEdit::kSLIDER_NEAR_CLIP), 2.0f);
  EXPECT_NEAR(onboard_->fNear, 2.0f, 0.05f);
  // The back view camera is no longer shown and keeps the near value it had.
  EXPECT_FLOAT_EQ(back_->fNear, 0.5f);
  EXPECT_FLOAT_EQ(onboard_->fFar, 500.0f) << "the far slider's value, now written into the shown camera";
}

TEST_F(CameraEditor, CamerasTheChannelLacksAreLeftAlone) {
  editor_.slOnboardCamera = 9;   // an empty slot
  // Both indices name the same empty slot, so neither handled camera can be found, although the
  // shown one still can.
  editor_.slBackViewCamera = editor_.slOnboardCamera;
  editor_.initializeUI();
  // With no camera to read, the slider stays at 0.
  EXPECT_EQ(slider(cCameraEdit::kSLIDER_ONBOARD_FOV)->getValue(), 0.0f);
  slider(cCameraEdit::kSLIDER_ONBOARD_FOV)->setValue(80.0f);
  frame();
  // The slider was set to 80 and a frame has run, yet the camera in the channel keeps its starting
  // value.
  EXPECT_FLOAT_EQ(onboard_->fFovY, 0.785398f);
  EXPECT_FLOAT_EQ(back_->fDistance, -6.0f);
  // No channel at all: nothing is read or written.
  cameras_->slMainChannel = -1;
  slider(cCameraEdit::kSLIDER_FAR_CLIP)->setValue(1.0f);
  // Reading and then writing both have to cope with the absent channel, so refleshUI and a frame
  // are run in turn.
  editor_.refleshUI();
  frame();
  // The earlier frame wrote back the 2000 the slider had started from, and the 1 set since then
  // has not reached the camera.
  EXPECT_FLOAT_EQ(back_->fFar, 2000.0f);
  // The editor drops its tab here, and release will call finalizeUI again, so a second call has to
  // be harmless.
  editor_.finalizeUI();
  EXPECT_EQ(editor_.getTabUI(), nullptr);
  EXPECT_EQ(top().getChildNumber(), 1u);
}

}  // namespace
