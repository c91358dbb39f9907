// The race test through the sequence manager (no modules: a race without a course): it starts
// in the course selection with its own session; escape there ends it at once; with a card in
// the unit the first escape ejects and only a later one ends it; escape during a camera blend
// is ignored; the view key alternates the onboard view (with the mirror) and the back view, its
// Ctrl form goes to the viewer camera without counting; with a renderer, the view key's mirror
// pass and car specular map by the number of cars; two test cars (Tab held) swap with N,
// the parked one not stepping; H toggles the head lights of the own car, with Ctrl the other's;
// the card page's buttons store the own car on the card or build a slot's car.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/CarCameras.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtests/SeqRaceTest.h"
#include "game/devtools/SimpleCourseSelect.h"
#include "game/devtools/ShaderConfigBlenderEditor.h"
#include "game/devtools/SimpleCarSelector.h"
#include "game/devviewers/SimpleCharacter.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/TableValue.h"
#include "game/renderer/Renderer.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "kormelin/System.h"

namespace {

using devtests_test::DevFixture;

// A card unit that answers at once: a load ends when a card is in, an eject empties it.
class QuickCard : public cCardIF {
public:
  QuickCard() { publish(this); }
  ~QuickCard() override { publish(nullptr); }
  void reqLoad(cJobDesc* job) override {
    if (inSlot) {
      _card_state = kCARD_DATA;
      job->setState(cJobDesc::kSTATE_DONE);
    } else {
      job->setState(cJobDesc::kSTATE_RUNNING);
      pending = job;
    }
  }
  void reqRead(cJobDesc* job, DATA_ACCESS_REGION region) override {
    // The record's car count and nothing else.
    if (region == kDAR_HEADER) static_cast<uint8_t*>(job->pArg2)[seqRaceTest::cCard::kCountOffset] = cars;
    job->setState(cJobDesc::kSTATE_DONE);
  }
  void reqEject(cJobDesc* job) override {
    ++ejects;
    inSlot = false;
    _card_state = kCARD_NONE;
    job->setState(cJobDesc::kSTATE_DONE);
  }
  bool reqCancel() override {
    if (pending != nullptr) std::exchange(pending, nullptr)->setState(cJobDesc::kSTATE_CANCELLED);
    return true;
  }
  void insert() {
    inSlot = true;
    if (pending != nullptr) {
      _card_state = kCARD_DATA;
      std::exchange(pending, nullptr)->setState(cJobDesc::kSTATE_DONE);
    }
  }
  bool inSlot = false;
  uint8_t cars = 0;
  int ejects = 0;
  cJobDesc* pending = nullptr;
};

class RaceTestRun : public DevFixture {
protected:
  void SetUp() override {
    DevFixture::SetUp();
    cameras_ = std::make_unique<cCameraInterface>();
    channelId_ = cameras_->attach(10);
    cameras_->slMainChannel = channelId_;
    cCameraInterface::_pInstance = cameras_.get();
    channel_ = cameras_->getChannel(channelId_);
  }
  void TearDown() override {
    DevFixture::TearDown();
    cCameraInterface::_pInstance = nullptr;
    cameras_.reset();
  }
  seqRaceTest* start() {
    const sDevTool* tool = devtool::byMode(5);
    EXPECT_NE(tool, nullptr);
    if (tool == nullptr) return nullptr;
    auto* test = static_cast<seqRaceTest*>(tool->pfnCreate());
    handle_ = add(test);
    step();
    return test;
  }
  // The course chosen (keys held meanwhile), and the frames until the race runs.
  void choose(seqRaceTest* test, std::vector<unsigned long> held = {}) {
    for (unsigned long k : held) press(k);
    _sInterface::execute();
    test->childTerminationHandler(-1, 0);
    for (unsigned long k : held) release(k);
    _sInterface::execute();
    // The course is built at once (there is none); the blend to the back view ends.
    run(20);
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      step();
      cameras_->updateChannels(false);
    }
  }
  bool alive() const { return manager_.getSequence(handle_) != nullptr; }
  void escape() {
    tap(XK_Escape);
    cameras_->updateChannels(false);
    run(5);  // the picker child and then the test leave the tree
  }

  // Made before and gone after the tree (the stub cancels its request on exit).
  QuickCard unit_;
  std::unique_ptr<cCameraInterface> cameras_;
  int32_t channelId_ = -1;
  cCameraChannel* channel_ = nullptr;
  int32_t handle_ = -1;
};

TEST_F(RaceTestRun, EscapeDuringTheCourseSelectionEndsAtOnce) {
  EXPECT_EQ(devtool::byName("seqRaceTest"), devtool::byMode(5));
  seqRaceTest* test = start();
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->slPhase, seqRaceTest::kPHASE_COURSE_SELECT);
  ASSERT_NE(cGameSession::_pInstance, nullptr);
  EXPECT_EQ(cGameSession::_pInstance->pRace, test->getRace());
  bool picker = false;
  for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
    const cSequence* s = manager_.getSequence(h);
    if (s != nullptr && s->slParent == handle_ && dynamic_cast<const seqSimpleCourseSelect*>(s) != nullptr) picker = true;
  }
  EXPECT_TRUE(picker) << "the course picker is its child";
  escape();
  EXPECT_FALSE(alive());
  EXPECT_EQ(cGameSession::_pInstance, nullptr) << "its session went with it";
}

TEST_F(RaceTestRun, WithACardInTheUnitEscapeEjectsFirst) {
  QuickCard& unit = unit_;
  seqRaceTest* test = start();
  ASSERT_NE(test, nullptr);
  choose(test);
  ASSERT_EQ(test->slPhase, seqRaceTest::kPHASE_RUN);
  EXPECT_EQ(test->getStatusFirst(), "カードが挿入されていません");
  unit.insert();
  run(4);
  ASSERT_TRUE(test->getCard().isEnableRead());
  escape();
  EXPECT_TRUE(alive()) << "the first escape only ejects";
  EXPECT_EQ(unit.ejects, 1);
  EXPECT_EQ(test->getStatusFirst(), "カードが挿入されていません") << "ejected, waiting again";
  escape();
  EXPECT_FALSE(alive());
}

TEST_F(RaceTestRun, EscapeDuringACameraBlendIsIgnored) {
  seqRaceTest* test = start();
  ASSERT_NE(test, nullptr);
  choose(test);
  step(cUi::kBTN_VIEW);
  ASSERT_TRUE(channel_->bInterpolating);
  tap(XK_Escape);
  EXPECT_TRUE(alive());
  run(20);  // 320 ms: the 200 ms blend is over
  ASSERT_FALSE(channel_->bInterpolating);
  escape();
  EXPECT_FALSE(alive());
}

TEST_F(RaceTestRun, TheViewKeyAlternatesOnboardAndBackViewAndCtrlGoesToTheViewer) {
  seqRaceTest* test = start();
  ASSERT_NE(test, nullptr);
  choose(test);
  const cRenderer* renderer = cRenderer::getInstance();
  EXPECT_EQ(channel_->slActive, test->getBackViewCamera());
  struct Press {
    bool ctrl;
    int32_t toggles;
    int32_t camera;  // 0 onboard, 1 back view, 2 viewer
  };
  const Press presses[] = {{false, 1, 0}, {false, 2, 1}, {true, 2, 2}, {false, 3, 0}};
  for (const Press& p : presses) {
    if (p.ctrl) press(XK_Control_L);
    step(cUi::kBTN_VIEW);
    if (p.ctrl) release(XK_Control_L);
    run(20);
    const int32_t expected[] = {test->getOnboardCamera(), test->getBackViewCamera(), test->getViewerCamera()};
    EXPECT_EQ(test->getViewToggle(), p.toggles);
    EXPECT_EQ(channel_->slActive, expected[p.camera]) << p.toggles << (p.ctrl ? " ctrl" : "");
    if (renderer != nullptr && !p.ctrl) {
      EXPECT_EQ(renderer->bDrawBackMirror, p.camera == 0);
    }
  }
}

// The race test with a renderer published, one without graphics (the effects are built on the
// class system's objects); the sequences leave before it goes.
class RaceTestWithRenderer : public RaceTestRun {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    RaceTestRun::SetUp();
    cRenderer::_pInstance = &renderer_;
  }
  void TearDown() override {
    RaceTestRun::TearDown();
    cRenderer::_pInstance = nullptr;
    kormelin::System::terminateSystem();
  }
  cRenderer renderer_;
};

// The onboard view turns the mirror pass on and the car specular map off when the race has one
// car, and leaves the map as it was with two; the back view turns the mirror off and the map
// on. Before each key the map is put the other way round from what the view should leave.
TEST_F(RaceTestWithRenderer, TheViewKeySetsTheMirrorAndTheCarSpecularMapByTheCarCount) {
  struct Case {
    const char* name;
    bool twoCars;
    int presses;  // 1: onboard, 2: back again
    bool before;
    bool after;
  };
  const Case cases[] = {{"onboard, one car", false, 1, true, false},  {"onboard, two cars, on", true, 1, true, true},
                        {"onboard, two cars, off", true, 1, false, false}, {"back view, one car", false, 2, false, true},
                        {"back view, two cars", true, 2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seqRaceTest* test = start();
    ASSERT_NE(test, nullptr);
    choose(test, c.twoCars ? std::vector<unsigned long>{XK_Tab} : std::vector<unsigned long>{});
    ASSERT_NE(test->getRace(), nullptr);
    ASSERT_EQ(test->getRace()->slActorCount, c.twoCars ? 2 : 1);
    for (int i = 0; i < c.presses; ++i) {
      renderer_.setEnableDrawCarSpecularMap(c.before);
      step(cUi::kBTN_VIEW);
      run(20);
    }
    const bool onboard = c.presses == 1;
    EXPECT_EQ(channel_->slActive, onboard ? test->getOnboardCamera() : test->getBackViewCamera());
    EXPECT_EQ(renderer_.bDrawBackMirror, onboard);
    EXPECT_EQ(renderer_.isEnableDrawCarSpecularMap(), c.after);
    escape();
    ASSERT_FALSE(alive());
  }
}

TEST_F(RaceTestRun, TwoTestCarsSwapWithNAndTheParkedOneStandsStill) {
  seqRaceTest* test = start();
  ASSERT_NE(test, nullptr);
  choose(test, {XK_Tab});
  cRace* race = test->getRace();
  ASSERT_NE(race, nullptr);
  cActor* a = race->getActor(0);
  cActor* b = race->getActor(1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  auto* pa = dynamic_cast<seqRaceTest::cTestCarProg*>(a->pCarProgram);
  auto* pb = dynamic_cast<seqRaceTest::cTestCarProg*>(b->pCarProgram);
  ASSERT_NE(pa, nullptr);
  ASSERT_NE(pb, nullptr);
  EXPECT_EQ(pa->slKind, 14);
  EXPECT_TRUE(pa->bDriving);
  EXPECT_FALSE(pb->bDriving);
  EXPECT_EQ(race->slLocalSlot, 0);
  // A parked car's tick leaves its state as it was; the driven one's stamps it.
  const uint32_t parkedTime = b->pCurrentCarState->ulTime;
  run(10);
  EXPECT_EQ(b->pCurrentCarState->ulTime, parkedTime);
  tap(XK_N);
  EXPECT_FALSE(pa->bDriving);
  EXPECT_TRUE(pb->bDriving);
  EXPECT_EQ(race->slLocalSlot, 1);
  auto* back = dynamic_cast<cBackViewCamera*>(channel_->getCamera(test->getBackViewCamera()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ppCarState, &b->pCurrentCarState) << "the cameras follow the driven car";
  const uint32_t nowParked = a->pCurrentCarState->ulTime;
  run(10);
  EXPECT_EQ(a->pCurrentCarState->ulTime, nowParked);
  EXPECT_NE(b->pCurrentCarState->ulTime, parkedTime);
}

TEST_F(RaceTestRun, TheHeadLightKeyTogglesTheOwnOrWithCtrlTheOtherCar) {
  seqRaceTest* test = start();
  ASSERT_NE(test, nullptr);
  choose(test, {XK_Tab});
  cActor* own = test->getRace()->getActor(0);
  cActor* other = test->getRace()->getActor(1);
  ASSERT_NE(other, nullptr);
  const uint32_t ownBefore = own->pCurrentCarState->flags & cCarState::kFLAG_HEADLIGHT;
  const uint32_t otherBefore = other->pCurrentCarState->flags & cCarState::kFLAG_HEADLIGHT;
  tap(XK_H);
  EXPECT_NE(own->pCurrentCarState->flags & cCarState::kFLAG_HEADLIGHT, ownBefore);
  EXPECT_EQ(other->pCurrentCarState->flags & cCarState::kFLAG_HEADLIGHT, otherBefore);
  press(XK_Control_L);
  tap(XK_H);
  release(XK_Control_L);
  EXPECT_NE(other->pCurrentCarState->flags & cCarState::kFLAG_HEADLIGHT, otherBefore);
  EXPECT_NE(own->pCurrentCarState->flags & cCarState::kFLAG_HEADLIGHT, ownBefore) << "the own car untouched by Ctrl+H";
}

// The card page: without a card its lines ask for one and the slots hold only the disabled
// "no car available" (load, save and write not reacting); a card without cars shows the card
// page alone, un-minimised, and lets "add" react; three cars stop it.
TEST_F(RaceTestRun, TheCardPageFollowsTheStubAndTheCarsOnTheCard) {
  seqRaceTest* test = start();
  ASSERT_NE(test, nullptr);
  choose(test);
  ASSERT_NE(test->getCarSelector(), nullptr);
  ASSERT_NE(test->getStatusText(0), nullptr);
  EXPECT_EQ(test->getStatusText(0)->getText(), "カードが挿入されていません");
  EXPECT_EQ(test->getStatusText(1)->getText(), "カードを挿入してください");
  EXPECT_EQ(test->getStatusText(0)->getColor().ulColor, 0xFF8080FFu);
  EXPECT_EQ(test->getCardTextBox()->getLineNumber(), 11u) << "the usage notes";
  cRadioButtonUI* slots = test->getCarSlotRadio();
  ASSERT_EQ(slots->getItemNumber(), 1u);
  cRadioButtonUI::sItem item;
  slots->getItem(0, item);
  EXPECT_EQ(item.strText, "no car available");
  EXPECT_FALSE(item.bEnable);
  for (const auto id : {seqRaceTest::kCARD_LOAD, seqRaceTest::kCARD_SAVE, seqRaceTest::kCARD_WRITE, seqRaceTest::kCARD_ADD}) {
    EXPECT_FALSE(test->getCardButton(id)->isEnableReactUser()) << id;
  }
  cTabUI* tab = test->getCarSelector()->getTabUI();
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->isMinimized());

  unit_.cars = 0;
  unit_.insert();
  run(4);
  ASSERT_TRUE(test->getCard().isEnableRead());
  EXPECT_FALSE(tab->isMinimized());
  for (uint32_t i = 0; i < tab->getChildNumber(); ++i) {
    EXPECT_EQ(tab->getChild(i)->isEnableVisible(), tab->getChild(i)->getName() == "card") << tab->getChild(i)->getName();
  }
  EXPECT_EQ(test->getStatusText(0)->getText(), "") << "idle with a card";
  ASSERT_EQ(slots->getItemNumber(), 1u) << "a card without cars";
  EXPECT_TRUE(test->getCardButton(seqRaceTest::kCARD_ADD)->isEnableReactUser());
  EXPECT_FALSE(test->getCardButton(seqRaceTest::kCARD_LOAD)->isEnableReactUser());

  cCarSpec spec;
  spec.nCarID = 0x0301;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(test->getCard().addCarSpec(&spec));
  test->updateCarSlot();
  run(1);
  EXPECT_EQ(slots->getItemNumber(), 3u);
  EXPECT_FALSE(test->getCardButton(seqRaceTest::kCARD_ADD)->isEnableReactUser()) << "three cars fill the card";
  EXPECT_TRUE(test->getCardButton(seqRaceTest::kCARD_LOAD)->isEnableReactUser());
  EXPECT_TRUE(test->getCardButton(seqRaceTest::kCARD_WRITE)->isEnableReactUser());
}

// A user's release of a card-page button, as the panel's tree leaves it for the frame that reads
// it. The flag is reached through a member pointer named in a derived scope, so no control is
// cast to a type it is not.
struct ClickedButton : cButtonUI {
  static void release(cButtonUI* b, bool on) { b->*released() = on; }
  static constexpr bool cButtonUI::*released() { return &ClickedButton::bOnReleased; }
};

// A car table of maker 0 with two cars whose files are absent, published for the object's life.
class TwoCarDB : public cCarDB {
public:
  TwoCarDB() {
    nMakerCount = 1;
    carCounts = {2};
    carLists.emplace_back(new cCarData[2]);
    const char* names[2] = {"Alpha", "Beta"};
    for (uint16_t i = 0; i < 2; ++i) {
      carLists[0][i].pszCode = tablevalue::copyText("NO_FILES");
      carLists[0][i].pszName = tablevalue::copyText(names[i]);
      carLists[0][i].pDefaultSpec->nCarID = i;
    }
    publish();
  }
  ~TwoCarDB() override { unpublish(); }
  TwoCarDB(const TwoCarDB&) = delete;
  TwoCarDB& operator=(const TwoCarDB&) = delete;
  int32_t prepare() override { return 0; }
};

// The card page's buttons: "add" stores the own car in a new slot and selects it, "load"
// builds the selected slot's car as the own car, "save" stores the own car in the selected
// slot; each one adds its line, naming the slot and the car, to the page's messages.
TEST_F(RaceTestRun, TheCardButtonsStoreAndBuildCarsAndSayWhichSlot) {
  seqRaceTest* test = start();
  ASSERT_NE(test, nullptr);
  choose(test);
  unit_.cars = 0;
  unit_.insert();
  run(4);
  seqRaceTest::cCard& card = test->getCard();
  ASSERT_TRUE(card.isEnableRead());
  TwoCarDB cars;
  cCarSpec* current = test->getRace()->getActor(0)->pCharacter->getCurrentCar();
  ASSERT_NE(current, nullptr);
  const uint16_t own = current->nCarID;
  ASSERT_GT(own, 1) << "a car other than the table's two";
  cTextBoxUI* box = test->getCardTextBox();
  cRadioButtonUI* slots = test->getCarSlotRadio();
  const auto press = [&](seqRaceTest::CARD_BUTTON id) {
    ASSERT_TRUE(test->getCardButton(id)->isEnableReactUser()) << id;
    const uint32_t lines = box->getLineNumber();
    ClickedButton::release(test->getCardButton(id), true);
    run(1);
    ClickedButton::release(test->getCardButton(id), false);
    ASSERT_EQ(box->getLineNumber(), lines + 1) << "one line for button " << id;
  };
  const auto lastLine = [&] { return box->getLine(box->getLineNumber() - 1)->getText(); };
  char want[128];
  cCarSpec spec;

  press(seqRaceTest::kCARD_ADD);
  ASSERT_EQ(card.getCarNumber(), 1u);
  ASSERT_TRUE(card.getCarSpec(0, spec));
  EXPECT_EQ(spec.nCarID, own);
  std::snprintf(want, sizeof want, "スロット 0 に現在の車 (car %04X) を追加しました。", own);
  EXPECT_EQ(lastLine(), want);
  cRadioButtonUI::sItem item;
  slots->getItem(slots->getSelectedItemIndex(), item);
  EXPECT_EQ(item.ulParam, 0u) << "the new slot selected";

  cCarSpec beta;
  beta.nCarID = 0x0001;
  ASSERT_TRUE(card.addCarSpec(&beta));
  test->updateCarSlot();
  slots->setSelectedItemByParam(1);
  run(1);  // the buttons follow the selection
  press(seqRaceTest::kCARD_LOAD);
  EXPECT_EQ(current->nCarID, 0x0001) << "the own car built from slot 1";
  EXPECT_EQ(lastLine(), "スロット 1 の車 (Beta) を生成しました。");

  slots->setSelectedItemByParam(0);
  run(1);
  press(seqRaceTest::kCARD_SAVE);
  ASSERT_TRUE(card.getCarSpec(0, spec));
  EXPECT_EQ(spec.nCarID, 0x0001) << "slot 0 now holds the own car";
  ASSERT_TRUE(card.getCarSpec(1, spec));
  EXPECT_EQ(spec.nCarID, 0x0001);
  EXPECT_EQ(card.getCarNumber(), 2u);
  EXPECT_EQ(lastLine(), "スロット 0 に現在の車 (Beta) を保存しました。");

  press(seqRaceTest::kCARD_ADD);
  ASSERT_EQ(card.getCarNumber(), 3u);
  ASSERT_TRUE(card.getCarSpec(2, spec));
  EXPECT_EQ(spec.nCarID, 0x0001);
  EXPECT_EQ(lastLine(), "スロット 2 に現在の車 (Beta) を追加しました。");
  slots->getItem(slots->getSelectedItemIndex(), item);
  EXPECT_EQ(item.ulParam, 2u) << "the new slot selected, not slot 0 kept";
  EXPECT_FALSE(test->getCardButton(seqRaceTest::kCARD_ADD)->isEnableReactUser()) << "the card is full";
}

// The effect page: "emit aura" drives the car's aura, the class group the driver's class code,
// the wheel sliders show the car's brake glow until "enable brake rotor" is ticked.
TEST_F(RaceTestRun, TheEffectPageDrivesAuraClassAndBrakeGlow) {
  seqRaceTest* test = start();
  ASSERT_NE(test, nullptr);
  choose(test);
  cActor* own = test->getRace()->getActor(0);
  auto* driver = dynamic_cast<cSimpleCharacter*>(own->pCharacter);
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->slClassCode, 2) << "S1";
  test->getClassRadio()->setSelectedItemByParam(5);
  test->getAuraCheck()->setCheck(true);
  test->getBrakeSlider(2)->setValue(0.5f);
  run(1);
  EXPECT_EQ(driver->slClassCode, 5);
  EXPECT_TRUE(own->pCurrentCarState->bAura);
  EXPECT_FLOAT_EQ(test->getBrakeSlider(2)->getValue(), own->pCurrentCarState->brakeHeat[2]) << "shown from the car";
  EXPECT_NE(own->pCurrentCarState->brakeHeat[2], 0.5f) << "the slider does not drive it yet";
  EXPECT_FALSE(test->getBrakeSlider(2)->isEnableReactUser());
  test->getBrakeRotorCheck()->setCheck(true);
  test->getBrakeSlider(2)->setValue(0.75f);
  run(1);
  EXPECT_FLOAT_EQ(own->pCurrentCarState->brakeHeat[2], 0.75f) << "the slider drives the glow";
}

TEST_F(RaceTestRun, TheShaderEditorCarriesTheLightDrawAndMiscPages) {
  seqRaceTest* test = start();
  ASSERT_NE(test, nullptr);
  choose(test);
  cShaderConfigBlenderEditor* editor = test->getShaderEditor();
  ASSERT_NE(editor, nullptr);
  std::vector<std::string> pages;
  for (uint32_t i = 0; i < editor->getTabUI()->getChildNumber(); ++i) pages.push_back(editor->getTabUI()->getChild(i)->getName());
  for (const char* page : {"light", "draw", "misc"}) {
    EXPECT_NE(std::find(pages.begin(), pages.end(), page), pages.end()) << page;
  }
  // "copy to rivalscene" reacts only while the editor edits.
  EXPECT_FALSE(test->getCopyToRivalButton()->isEnableReactUser());
  editor->getCheckBox(cShaderConfigBlenderEditor::kCHECK_BOX_ID_EDIT)->setCheck(true);
  run(1);
  EXPECT_TRUE(test->getCopyToRivalButton()->isEnableReactUser());

  const struct {
    seqRaceTest::HEAD_LIGHT_SLIDER id;
    float value;
  } defaults[] = {{seqRaceTest::kHL_FOV, 60.0f},     {seqRaceTest::kHL_ELEVATION, 25.0f}, {seqRaceTest::kHL_OFFSET_Y, 2.5f},
                  {seqRaceTest::kHL_OFFSET_Z, 0.0f}, {seqRaceTest::kHL_NEAR, 0.5f},       {seqRaceTest::kHL_ASPECT, 2.8f}};
  for (const auto& d : defaults) EXPECT_FLOAT_EQ(test->getHeadLightSlider(d.id)->getValue(), d.value) << d.id;

  // Only the active camera's lens slider reacts: the back view after the start.
  EXPECT_TRUE(test->getFovSlider(seqRaceTest::kFOV_BACK_VIEW)->isEnableReactUser());
  EXPECT_FALSE(test->getFovSlider(seqRaceTest::kFOV_ONBOARD)->isEnableReactUser());
  test->getFovSlider(seqRaceTest::kFOV_BACK_VIEW)->setValue(45.0f);
  run(1);
  EXPECT_NEAR(channel_->getCamera(test->getBackViewCamera())->fFovY, 45.0f * 0.017453292f, 1e-5f);
  EXPECT_EQ(test->getDirText()->getText().rfind("dir: ", 0), 0u) << test->getDirText()->getText();

  // "orbit" makes the trace boxes react; "normal" makes them stop again.
  EXPECT_FALSE(test->getTracePositionCheck()->isEnableReactUser());
  cRadioButtonUI::sItem item;
  test->getCameraRadio()->getItem(1, item);
  EXPECT_EQ(static_cast<int32_t>(item.ulParam), test->getOrbitCamera());
  test->getCameraRadio()->setSelectedItemIndex(1);
  run(1);
  EXPECT_TRUE(test->getTracePositionCheck()->isEnableReactUser());
  EXPECT_TRUE(test->getTraceRotationCheck()->isEnableReactUser());
  test->getCameraRadio()->setSelectedItemIndex(0);
  run(1);
  EXPECT_FALSE(test->getTracePositionCheck()->isEnableReactUser());
}

TEST_F(RaceTestRun, TheDrawCarBoxHidesTheOwnCarAndTheCollisionBoxFollowsTheKey) {
  seqRaceTest* test = start();
  ASSERT_NE(test, nullptr);
  choose(test);
  cActor* own = test->getRace()->getActor(0);
  test->getDrawCheck(seqRaceTest::kDRAW_CAR)->setCheck(false);
  run(1);
  EXPECT_EQ(own->slDrawMode, 2);
  test->getDrawCheck(seqRaceTest::kDRAW_CAR)->setCheck(true);
  run(1);
  EXPECT_EQ(own->slDrawMode, 0);
  test->getShowCollisionCheck()->setCheck(true);
  run(1);
  EXPECT_TRUE(test->isShowCollisionPolygon());
}

}  // namespace

namespace {

// The two test cars' run over a scripted input (full throttle on the first car for 90 frames, N,
// then full throttle with a steering hold on the second for 90 frames), sampled every 15 frames:
// x, z, yaw and speed of both cars, against the golden file (VANTOR_REWRITE_GOLDEN=1 writes it).
// The parked car's samples stay where it was parked.
TEST_F(RaceTestRun, TheTwoTestCarsRunAsTheGoldenTraceSays) {
  seqRaceTest* test = start();
  ASSERT_NE(test, nullptr);
  choose(test, {XK_Tab});
  cRace* race = test->getRace();
  const cCarState* a = race->getActor(0)->pCurrentCarState;
  const cCarState* b = race->getActor(1)->pCurrentCarState;
  std::vector<std::string> lines;
  auto sample = [&](int frame) {
    char line[160];
    std::snprintf(line, sizeof line, "%d %.3f %.3f %.4f %.3f %.3f %.3f %.4f %.3f", frame, a->position.x, a->position.z,
                  a->rotation.y, a->speed, b->position.x, b->position.z, b->rotation.y, b->speed);
    lines.emplace_back(line);
  };
  int frame = 0;
  for (int leg = 0; leg < 2; ++leg) {
    ui_.ucAccel = 255;
    ui_.scSteer = leg == 0 ? 0 : 40;
    for (int i = 0; i < 90; ++i, ++frame) {
      if (frame % 15 == 0) sample(frame);
      run(1);
    }
    ui_.ucAccel = 0;
    ui_.scSteer = 0;
    if (leg == 0) tap(XK_N);
  }
  sample(frame);
  const std::string path = std::string(GAME_CORPUS_DIR) + "/../../game/tests/devtests/RaceTestGolden.txt";
  const char* rewrite = std::getenv("VANTOR_REWRITE_GOLDEN");
  if (rewrite != nullptr && std::string(rewrite) == "1") {
    std::ofstream out(path);
    out << "# frame  car 0: x z yaw speed  car 1: x z yaw speed\n";
    for (const std::string& l : lines) out << l << "\n";
    return;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << path;
  std::vector<std::string> expected;
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l[0] != '#') expected.push_back(l);
  }
  EXPECT_EQ(lines, expected);
}

}  // namespace
