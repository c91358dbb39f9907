// The replay-camera editor driven through the sequence manager: the picker's end builds the
// race with the four cameras, the panels and the markers; the end inputs wait for a running
// camera blend; the developer pause makes every switch a cut; the near clip never drops below
// 0.1; ghost playback loops the replay time over the followed car's pass; squeezing two keys
// onto a range end snaps the markers back to the camera's range.
#include <X11/keysym.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Application.h"
#include "game/app/Race.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/LibRepCam.h"
#include "game/course/Course.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtests/RegMarker.h"
#include "game/devtests/RepCamUI.h"
#include "game/devtests/RepCapTester.h"
#include "game/devtests/SeqReplayCameraEdit.h"
#include "game/devtests/TrackerUI.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "game/tests/devtests/ReplayEditFixture.h"
#include "game/playerdata/CourseDB.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

// The engine's frame-time latch, run at the start of every engine frame.
void sSystem_recordFrameTime();

namespace {

using devtests_test::DevFixture;
using namespace replayedit_test;
using LibRepCam::cCam;
using LibRepCam::sFrame;

// The fixture stands in for the application around the editor: it installs a camera interface with
// a main channel of its own, starts the editor from the tool table and steps frames by hand. Tests
// watch the result through channel_ and the editor's getters, and ask alive() rather than the
// editor pointer whether the sequence still exists.
class ReplayEditor : public DevFixture {
protected:
  void SetUp() override {
    DevFixture::SetUp();
    kormelin::System::initializeSystem(0, nullptr);
    cameras_ = std::make_unique<cCameraInterface>();
    // attach returns the channel's id, not a pointer. The id becomes the main channel before the
    // interface is published in _pInstance, so the editor finds a usable main channel from its
    // first frame.
    const int32_t id = cameras_->attach(10);
    cameras_->slMainChannel = id;
    cCameraInterface::_pInstance = cameras_.get();
    channel_ = cameras_->getChannel(id);
  }
  // The base teardown comes first, while the camera interface is still installed. The global
  // pointer is cleared before the object is freed, so it never points at a dead interface, and the
  // object system is terminated until it no longer runs, so that nothing of it carries over into
  // the next test.
  void TearDown() override {
    DevFixture::TearDown();
    cCameraInterface::_pInstance = nullptr;
    cameras_.reset();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  // The editor from the tool list (mode 32), its picker ended with the course code, and frames
  // until the race phase.
  seqReplayCameraEdit* start(uint32_t courseCode = 0) {
    const sDevTool* tool = devtool::byMode(32);
    EXPECT_NE(tool, nullptr);
    if (tool == nullptr) return nullptr;
    // The tool table creates the sequence as its base type; mode 32 is the entry whose object is
    // this class, which the static cast relies on.
    auto* editor = static_cast<seqReplayCameraEdit*>(tool->pfnCreate());
    handle_ = add(editor);
    run(1);
    EXPECT_EQ(editor->slPhase, seqReplayCameraEdit::kPHASE_COURSE_SELECT);
    cSequence* picker = manager_.getSequence(editor->slFirstChild);
    EXPECT_NE(picker, nullptr);
    if (picker != nullptr) {
      // The result has to be set before the kill: the picker is never operated here, so this value
      // is the only course code the editor can take from its ended child.
      picker->slResult = static_cast<int32_t>(courseCode);
      picker->kill();
    }
    // The change of phase takes a few frames after the picker's end. The loop stops as soon as the
    // race phase is reached and gives up after four frames, so a stuck editor fails the check
    // below instead of hanging the test.
    for (int i = 0; i < 4 && editor->slPhase != seqReplayCameraEdit::kPHASE_RACE; ++i) run(1);
    EXPECT_EQ(editor->slPhase, seqReplayCameraEdit::kPHASE_RACE);
    return editor;
  }
  // Frames of ms with the engine's frame time and the channels' blends.
  void run(int frames, uint32_t ms = 16) {
    // The order within a frame matters: the clock moves first, then the frame time is latched,
    // then input is sampled, then the sequences run, and the channels blend last, so a switch made
    // by the editor in this frame is already advanced by the same frame's channel update.
    for (int i = 0; i < frames; ++i) {
      frame(ms);
      sSystem_recordFrameTime();
      _sInterface::execute();
      manager_.routine(false);
      cameras_->updateChannels(false);
    }
  }
  // The key is down for one full frame, so the editor sees the press. The second execute samples
  // the release without running the sequences, which lets a later tap of the same key count as a
  // new press.
  void tapKey(unsigned long keysym) {
    press(keysym);
    run(1);
    release(keysym);
    _sInterface::execute();
  }
  bool alive() const { return manager_.getSequence(handle_) != nullptr; }

  std::unique_ptr<cCameraInterface> cameras_;
  cCameraChannel* channel_ = nullptr;
  int32_t handle_ = -1;
};

TEST_F(ReplayEditor, BuildsTheRaceCamerasPanelsAndMarkers) {
  seqReplayCameraEdit* editor = start();
  ASSERT_NE(editor, nullptr);
  EXPECT_NE(editor->getRace(), nullptr);
  EXPECT_NE(editor->getActor(), nullptr);
  // The four getters return slots of the channel, not cameras; a slot without a camera would give
  // null here.
  for (int32_t slot : {editor->getChaseCamera(), editor->getOnboardCamera(), editor->getViewerCamera(),
                       editor->getReplayCamera()}) {
    EXPECT_NE(channel_->getCamera(slot), nullptr) << slot;
  }
  EXPECT_FALSE(channel_->getCamera(editor->getReplayCamera())->bEnable) << "posed by the editor";
  ASSERT_NE(editor->getKeyPanel(), nullptr);
  EXPECT_EQ(editor->getKeyPanel()->getFileList()->getItemNumber(), 4u);
  EXPECT_FALSE(editor->getKeyPanel()->getSlider(cRepCamUI::kPLAY_VELOCITY)->isEnableVisible());
  ASSERT_NE(editor->getCornerBox(), nullptr);
  EXPECT_FALSE(editor->getCornerBox()->isChecked());
  EXPECT_NE(editor->getRegionMarkers(), nullptr);
  EXPECT_NE(editor->getCaptureTester(), nullptr);
  EXPECT_EQ(editor->getSelector().getStatus()->getText(), "no ghost loaded");
}

TEST_F(ReplayEditor, EndInputsWaitForARunningBlend) {
  seqReplayCameraEdit* editor = start();
  ASSERT_NE(editor, nullptr);
  // 200 is the length of the blend. The tap below runs a single 16 ms frame, so the blend is still
  // under way when Escape arrives.
  editor->switchCamera(editor->getViewerCamera(), 200);
  ASSERT_TRUE(channel_->bInterpolating);
  tapKey(XK_Escape);
  EXPECT_TRUE(alive()) << "ignored during the blend";
  // Twenty frames of 16 ms make 320 ms, more than the 200 of the blend, so the second Escape meets
  // a channel at rest.
  run(20);
  ASSERT_FALSE(channel_->bInterpolating);
  tapKey(XK_Escape);
  run(2);
  EXPECT_FALSE(alive());
  // The slot is written as a number because the editor's sequence has left the manager by now; the
  // pointer is only compared with null, not followed.
  EXPECT_EQ(channel_->getCamera(editor == nullptr ? -1 : 4), nullptr) << "its cameras left the channel";
}

TEST_F(ReplayEditor, TheDeveloperPauseCutsEverySwitch) {
  cApplication app;
  seqReplayCameraEdit* editor = start();
  ASSERT_NE(editor, nullptr);
  // The opening blend has to be over first, or bInterpolating could still be true from it and the
  // check for a cut would say nothing about the switch below.
  run(20);
  app.bPause = true;
  editor->switchCamera(editor->getOnboardCamera(), 200);
  EXPECT_FALSE(channel_->bInterpolating);
  EXPECT_EQ(channel_->slActive, editor->getOnboardCamera());
  app.bPause = false;
  // The same call with the same 200 blends once the pause is lifted, which shows that the flag and
  // not the duration made the cut.
  editor->switchCamera(editor->getChaseCamera(), 200);
  EXPECT_TRUE(channel_->bInterpolating);
}

TEST_F(ReplayEditor, TheNearClipNeverDropsBelowATenth) {
  seqReplayCameraEdit* editor = start();
  ASSERT_NE(editor, nullptr);
  // The near clip's frustum corners take the window's aspect.
  const uint32_t w = _sSystem::ulWindowSizeX;
  const uint32_t h = _sSystem::ulWindowSizeY;
  // The window size is static and shared by the whole process, so the old values are kept above
  // and put back at the end of the test.
  _sSystem::ulWindowSizeX = 1360;
  _sSystem::ulWindowSizeY = 768;
  cCamera camera;
  camera.v3Interest = {0.0f, 0.0f, 100.0f};
  struct Case {
    float height;
    bool floor;
  } cases[] = {{0.001f, true}, {0.05f, true}, {20.0f, false}};
  for (const Case& c : cases) {
    // Position and interest get the same height, so the view is level and the height above zero is
    // what differs between the cases.
    camera.v3Position = {0.0f, c.height, 0.0f};
    camera.v3Interest.y = c.height;
    camera.update(false);
    // The flag is cleared after the update so that finding it set below proves that trimNearClip
    // itself asks for a new projection.
    camera.bUpdateProjection = false;
    editor->trimNearClip(&camera, 0.0f);
    EXPECT_TRUE(camera.bUpdateProjection);
    if (c.floor) {
      // An exact comparison works because the floor is the constant 0.1f itself and not a computed
      // distance. At 0.001 and 0.05 the camera is so low that the floor applies; at 20 the near
      // clip stays above it.
      EXPECT_EQ(camera.fNear, 0.1f) << c.height;
    } else {
      EXPECT_GT(camera.fNear, 0.1f) << c.height;
    }
  }
  _sSystem::ulWindowSizeX = w;
  _sSystem::ulWindowSizeY = h;
}

// The ring course, a one-car ghost lapping it twice, and a camera over points 10 to 20.
class ReplayEditorOnARing : public ReplayEditor {
protected:
  seqReplayCameraEdit* startOnRing() {
    seqReplayCameraEdit* editor = start();
    if (editor == nullptr) return nullptr;
    cCourse* course = editor->getCourse();
    // The course holds its path by raw pointer. The old path is deleted before the new one is
    // released into the course, and the markers must be initialised again before the next frame,
    // since they keep a path pointer of their own.
    delete course->pCenterPath;
    course->pCenterPath = ringPath(kPoints).release();
    // The region markers followed the path just freed: they follow the ring now.
    editor->getRegionMarkers()->initialize(course->pCenterPath, 0.0f, 10.0f);
    const std::string file = dir_.write(
        "ring.gst", ghostFile(0x20200, 0, 0, 800, 1, kPoints, [](int32_t, int32_t f) { return 0.25f * static_cast<float>(f); },
                              [](int32_t f) { return 10 * f; }));
    editor->getResource().load(file.c_str());
    EXPECT_NE(editor->getResource().getGhost(), nullptr);
    cRepCamUI* panel = editor->getKeyPanel();
    auto* camera = static_cast<cCam*>(cCam::getClassObject()->_create());
    // The begin 10.1 lies between the recorded positions 10.0 and 10.25, so the car crosses it
    // between two records and not on one. With the length 10 the range ends at 20.1.
    camera->_fBegin = 10.1f;
    camera->_fLength = 10.0f;
    for (float t : {0.0f, 0.5f, 1.0f}) {
      auto* key = static_cast<sFrame*>(sFrame::getClassObject()->_create());
      key->fTime = t;
      key->v3Pos = {0.0f, 10.0f, 0.0f};
      key->v3Target = {10.0f, 0.0f, 0.0f};
      key->v3Up = {0.0f, 20.0f, 0.0f};
      camera->updateKey(camera->addKey(key));
    }
    // The camera goes straight into the executor, past the panel's create button, so the panel's
    // list has to be rebuilt before index 0 can be selected.
    panel->getExecutor()->addCamera(camera);
    panel->updateCamList();
    panel->selectCamera(0, 0);
    return editor;
  }
  static constexpr int32_t kPoints = 100;
  vantortest::TempDir dir_{"replayedit"};
};

TEST_F(ReplayEditorOnARing, GhostPlaybackLoopsOverTheLastPass) {
  seqReplayCameraEdit* editor = startOnRing();
  ASSERT_NE(editor, nullptr);
  run(20);  // the first blend over
  tapKey(0x44);  // D
  ASSERT_TRUE(editor->isEditMode());
  ASSERT_TRUE(editor->isRegionValid());
  // A frame is a quarter point and 10 ms, so a lap takes 400 frames. On the second lap the car
  // passes 10.1 at frame 440.4 and 20.1 at frame 480.4; the records just before them are at 4400
  // and 4800 ms, which gives the length 400.
  EXPECT_EQ(editor->getRegionStart(), 4400u);
  EXPECT_EQ(editor->getRegionLength(), 400u);
  run(2);  // the 5 ms blend
  EXPECT_EQ(channel_->slActive, editor->getReplayCamera());
  float before = editor->getReplayTime();
  bool looped = false;
  // Forty frames of 20 ms cover 800 ms, twice the region's 400 ms, so the replay time has to jump
  // back at least once, and a value smaller than the last one marks that jump.
  for (int i = 0; i < 40; ++i) {
    run(1, 20);
    const float now = editor->getReplayTime();
    EXPECT_GE(now, 4400.0f);
    EXPECT_LE(now, 4800.0f);
    looped = looped || now < before;
    before = now;
  }
  EXPECT_TRUE(looped) << "back to the region's start after its end";
  EXPECT_GE(channel_->getCamera(editor->getReplayCamera())->fNear, 0.1f);
  tapKey(0x44);
  EXPECT_FALSE(editor->isEditMode());
  run(5);
  EXPECT_NE(channel_->slActive, editor->getReplayCamera()) << "back to the saved view";
}

TEST_F(ReplayEditorOnARing, SqueezingTwoKeysOntoARangeEndSnapsTheMarkersBack) {
  seqReplayCameraEdit* editor = startOnRing();
  ASSERT_NE(editor, nullptr);
  // No blend matters here; the frames only let the editor copy the selected camera's range into
  // the markers.
  run(2);
  cRegMarker* markers = editor->getRegionMarkers();
  cCam* camera = editor->getKeyPanel()->getCurrentCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(markers->fBegin, 10.1f) << "the markers took the selected camera's range";
  // A range that starts after the camera's middle key: keys 0 and 1 below the start.
  markers->fBegin = 16.0f;
  // The end stays at 20.1 while the start moves up to 16. The keys stand at 10.1, 15.1 and 20.1 on
  // the path, so two of them would have to share the new start, and the edit is refused.
  markers->fLength = 4.1f;
  run(1);
  EXPECT_FLOAT_EQ(markers->fBegin, 10.1f);
  EXPECT_FLOAT_EQ(markers->fLength, 10.0f);
  EXPECT_FLOAT_EQ(camera->_fBegin, 10.1f) << "the camera unchanged";
  // A wider range moves the keys into it instead.
  markers->fBegin = 5.1f;
  // The new range runs from 5.1 to 25.1. The keys keep their places on the path, so their times
  // change: key 0 at 10.1 becomes (10.1 - 5.1) / 20 = 0.25 and key 2 at 20.1 becomes 0.75.
  markers->fLength = 20.0f;
  run(1);
  EXPECT_FLOAT_EQ(camera->_fBegin, 5.1f);
  EXPECT_FLOAT_EQ(camera->_fLength, 20.0f);
  EXPECT_NEAR(camera->getKey(0)->fTime, 0.25f, 1e-5f);
  EXPECT_NEAR(camera->getKey(2)->fTime, 0.75f, 1e-5f);
}

// The ghost panel's "load" on a listed file that the ghost reader refuses, then on a good one.
TEST_F(ReplayEditorOnARing, AFailedLoadLeavesNoGhostAndUnloadUnreactive) {
  ASSERT_TRUE(dir_.made());
  // The ghost list reads data/GHOST relative to the working directory, so the test moves into its
  // temporary directory and goes back at the end.
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  // Forty bytes are enough for the list, which needs version and course word only, but not for the
  // reader, as the records start at byte 2000. That makes a file that is listed and then fails to
  // load.
  Bytes cut(40, 0);
  put32(cut, 0, 0x20100);
  put32(cut, 8, 7);  // the ring's record number, forward
  dir_.write("data/GHOST/a_cut.gst", cut);
  Bytes good = ghostFile(0x20100, 7, 0, 200, 1, kPoints, [](int32_t, int32_t f) { return 0.25f * static_cast<float>(f); },
                         [](int32_t f) { return 10 * f; });
  dir_.write("data/GHOST/b_good.gst", good);
  seqReplayCameraEdit* editor = startOnRing();
  ASSERT_NE(editor, nullptr);
  cCourseData data;
  data.slNumber = 7;
  // The record lives on this test's stack, so the course must let go of it before the test
  // returns. The list is read again below because the course number has only now become 7.
  editor->getCourse()->pData = &data;
  using Selector = seqReplayCameraEdit::cResourceSelector;
  Selector& selector = editor->getSelector();
  selector.enumGhost();
  cListBoxUI* list = selector.getListBox(Selector::kLIST_GHOST);
  ASSERT_EQ(list->getItemNumber(), 2u);
  cTabUI* panel = selector.getPanel();
  panel->minimize(false);
  panel->setPosition({0.0f, 20.0f});
  // A press and a release are sampled and passed to the panel separately, as the button reports
  // its release only for the update after it. The sequences run once afterwards, so the editor
  // acts on that report. The 20 added to y is the panel's own position.
  const auto pressLoad = [&](uint32_t item) {
    list->setSelectedItemByIndex(item);
    cButtonUI* load = selector.getButton(Selector::kBUTTON_LOAD);
    const int x = static_cast<int>(load->getPosition().x + 10.0f);
    const int y = static_cast<int>(20.0f + load->getPosition().y + 7.0f);
    _sInterface::onMouseMove(x, y);
    _sInterface::onMouseButton(1, true);
    _sInterface::execute();
    panel->update();
    _sInterface::onMouseButton(1, false);
    _sInterface::execute();
    panel->update();
    ASSERT_TRUE(load->isOnReleased());
    manager_.routine(false);
  };
  // The order in which a directory lists its files is not fixed, so the index of the cut file is
  // looked up; with two items the good one is 1 - cutIndex.
  cListBoxUI::sItem first;
  list->getItem(0, first);
  const uint32_t cutIndex = first.strText == "a_cut.gst" ? 0u : 1u;
  pressLoad(cutIndex);
  // startOnRing had already loaded ring.gst, so null here also shows that a failed load drops the
  // ghost that was there before, and the capture tester lets go of it too.
  EXPECT_EQ(editor->getResource().getGhost(), nullptr);
  EXPECT_EQ(selector.getStatus()->getText(), "no ghost loaded");
  EXPECT_FALSE(selector.getButton(Selector::kBUTTON_UNLOAD)->isEnableReactUser());
  EXPECT_EQ(editor->getCaptureTester()->getGhost(), nullptr);
  pressLoad(1u - cutIndex);
  ASSERT_NE(editor->getResource().getGhost(), nullptr);
  EXPECT_TRUE(selector.getButton(Selector::kBUTTON_UNLOAD)->isEnableReactUser());
  // rfind with position 0 can match only at the start, so this is a test for the prefix; num=200
  // below is the frame count written into the good file.
  EXPECT_EQ(selector.getStatus()->getText().rfind("b_good.gst p=", 0), 0u) << selector.getStatus()->getText();
  EXPECT_NE(selector.getStatus()->getText().find("num=200"), std::string::npos);
  EXPECT_EQ(editor->getCaptureTester()->getGhost(), editor->getResource().getGhost());
  editor->getCourse()->pData = nullptr;
  ASSERT_EQ(chdir(here), 0);
}

}  // namespace
