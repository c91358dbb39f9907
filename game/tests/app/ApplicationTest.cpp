// The application's build order, frame and teardown with a recording fake in every module
// entry (and with none), the developer keys and the I/O-board check. The cabinet system runs
// on its stand-in in the fixture's folder; the input drivers and the root sequence are fakes.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "cabinet/jvs/InterfaceJvsManager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/EventDB.h"
#include "game/app/EventManager.h"
#include "game/app/Sequence.h"
#include "game/app/Timer.h"
#include "game/input/Feedback.h"
#include "game/input/Ui.h"
#include "game/renderer/ResourceFactory.h"
#include "game/renderer/ResourceStorage.h"
#include "game/sound/CourseSongList.h"
#include "game/sound/CueSheet.h"
#include "game/sound/Manager.h"
#include "game/sound/PlaySFD.h"
#include "game/sound/seam/SoundLevels.h"
#include "game/tests/sound/SoundFixture.h"
#include "game/tests/util/CabinetFixture.h"
#include "game/util/Credit.h"
#include "game/util/System.h"
#include "kormelin/System.h"
#include "platform/media/ADXM.h"
#include "platform/media/SoundKit.h"
#include "platform/media/tests/SoundAnalysis.h"

namespace {

using Lines = std::vector<std::string>;
// Where the fakes in this file write their lines. The fixture points it at the running test's log
// in SetUp and back to null in TearDown; while it is null, note() drops the text. The tests
// compare the collected lines in order, so a step that moves, repeats or goes missing fails them.
Lines* g_log = nullptr;
void note(const std::string& text) {
  if (g_log != nullptr) g_log->push_back(text);
}

class FakeUi : public cUi {
public:
  // Construction and destruction leave lines of their own, so the log separates making from
  // initialize, and terminate from the deletion that follows it.
  FakeUi() { note("make ui"); }
  ~FakeUi() override { note("ui deleted"); }
  void initialize() override { note("ui initialize"); }
  void execute() override { note("ui execute"); }
  void postExecute() override { note("ui postExecute"); }
  void terminate() override { note("ui terminate"); }

protected:
  // Neutral input: no buttons, both pedals at 0 and the wheel at 0.
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

class FakeFeedback : public cFeedback {
public:
  FakeFeedback() { note("make feedback"); }
  ~FakeFeedback() override { note("feedback deleted"); }
  void initialize() override { note("feedback initialize"); }
  void terminate() override { note("feedback terminate"); }
};

// Plain functions for setInputFactory. The application deletes what they return, which the "ui
// deleted" and "feedback deleted" lines confirm.
cUi* makeUi() { return new FakeUi; }
cFeedback* makeFeedback() { return new FakeFeedback; }

// The root: counts its ticks and, when asked, ends itself at one of them.
class Root : public cSequence {
public:
  // Static, because the application makes the root through makeRoot and a test holds no pointer to
  // it. SetUp resets both values before each test.
  static inline int ticks = 0;
  static inline int endAt = -1;
  Root() { note("make root"); }
  ~Root() override { note("root deleted"); }
  void onTick(void*) override {
    ++ticks;
    note("root tick");
    // Ticks count up from 1, so the default endAt of -1 never matches and the root lives until
    // teardown.
    if (ticks == endAt) kill();
  }
};
cSequence* makeRoot() { return new Root; }

// Notes the calls that bracket a frame; the texture, attribute and vertex calls do nothing and
// leave no line.
class RecRenderer : public iAppRenderer {
public:
  void tickGPUTimer() override { note("renderer tickGPUTimer"); }
  // The argument is part of the line, so the expected frame checks the value passed as well as the
  // call.
  void beginUpdate(bool t) override { note(t ? "renderer beginUpdate 1" : "renderer beginUpdate 0"); }
  void endUpdate() override { note("renderer endUpdate"); }
  void beginDraw() override { note("renderer beginDraw"); }
  void endDraw() override { note("renderer endDraw"); }
  void createTexture(_sSerial::_sTexture*, unsigned long, unsigned long, unsigned char) override {}
  void destroyTexture(_sSerial::_sTexture*) override {}
  void setCurrentAttribute(_sAttribute*) override {}
  void drawVerticesUP(_sScene::PRIMITIVE_TYPE, uint32_t, const void*, uint32_t) override {}
};

// One seam serves both the layer and its pack; the prefixes "2d" and "pack" keep their steps apart
// in the log.
class Rec2D : public iApp2DLayer {
public:
  void ServerPostExec() override { note("2d ServerPostExec"); }
  void update() override { note("2d update"); }
  void begin() override { note("2d begin"); }
  void draw() override { note("2d draw"); }
  void end() override { note("2d end"); }
  // Ready from the start: the expected frame holds the pack's tick, update and draw from the first
  // run on.
  bool isPackReady() override { return true; }
  void packOnTick() override { note("pack tick"); }
  void packOnUpdate() override { note("pack update"); }
  void packOnDraw() override { note("pack draw"); }
};

class RecCameras : public iAppCameras {
public:
  // The pause state goes into the line: a running frame logs "cameras update 0".
  void updateChannels(bool paused) override { note(paused ? "cameras update 1" : "cameras update 0"); }
  int32_t attach(int32_t) override { return 0; }
  void release(int32_t) override {}
};

class RecCard : public iAppCard {
public:
  void execute() override { note("card execute"); }
  void terminate() override { note("card terminate"); }
};

// Shared by the online service and the network status, told apart by name. Only the pointer is
// kept, so the name has to outlive the object; both uses pass literals.
class RecExecute : public iAppExecute {
public:
  explicit RecExecute(const char* name) : name_(name) {}
  void execute() override { note(std::string(name_) + " execute"); }

private:
  const char* name_;
};

class RecResources : public iAppResources {
public:
  void draw() override { note("resources draw"); }
  void update() override { note("resources update"); }
  // Logged apart from the entry's destroy because teardown reaches the two at different points:
  // the storage ends before the 2D layer goes, the entry itself only after the renderer.
  void terminateStorage() override { note("resources terminateStorage"); }
};

// A sound kit that hands out distinct fake handles and records every call.
class RecSound : public iAppSound {
public:
  // All the numbers and the flag go into one line, so a changed argument fails the comparison; the
  // string argument is left out of it.
  caManager* newManager(int v, int h, int m, int a, int b, char*, bool flag) override {
    note("sound manager " + std::to_string(v) + " " + std::to_string(h) + " " + std::to_string(m) + " " +
         std::to_string(a) + " " + std::to_string(b) + (flag ? " true" : " false"));
    return fake<caManager>();
  }
  void deleteManager(caManager*) override { note("sound deleteManager"); }
  void exec(caManager*) override { note("sound exec"); }
  caUtil* newUtil() override { return fake<caUtil>(); }
  void setGlobalAttenuationCurve(caUtil*, bool on, float n, float f, float m) override {
    char text[80];
    // %g drops trailing zeros, which is why the expected line reads "0 1 0.02 0.001".
    std::snprintf(text, sizeof text, "sound attenuation %d %g %g %g", on ? 1 : 0, n, f, m);
    note(text);
  }
  void deleteUtil(caUtil*) override { note("sound deleteUtil"); }
  caCueSheetAudio* newCueSheetAudio(caManager*) override { return fake<caCueSheetAudio>(); }
  int load(caCueSheetAudio*, const char* file, int handles) override {
    note(std::string("sound load ") + file + " " + std::to_string(handles));
    // Reports as many handles as were asked for, so a load on this kit always succeeds in full.
    return handles;
  }
  int reserveHandles(caCueSheetAudio*, int n, caPlayAudio** out) override {
    note("sound reserve audio " + std::to_string(n));
    for (int i = 0; i < n; ++i) out[i] = fake<caPlayAudio>();
    return n;
  }
  void deleteCueSheet(caCueSheetAudio*) override { note("sound delete audio sheet"); }
  caCueSheetADX* newCueSheetADX(caManager*) override { return fake<caCueSheetADX>(); }
  int load(caCueSheetADX*, const char* file, int adx, int ahx) override {
    note(std::string("sound load ") + file + " " + std::to_string(adx) + " " + std::to_string(ahx));
    // Both kinds together: a request for 3 and 2 returns 5.
    return adx + ahx;
  }
  int reserveHandles(caCueSheetADX*, int n, caPlayADX** out) override {
    note("sound reserve stream " + std::to_string(n));
    for (int i = 0; i < n; ++i) out[i] = fake<caPlayADX>();
    return n;
  }
  int reserveHandles(caCueSheetADX*, int n, caPlayAHX** out) override {
    note("sound reserve ahx " + std::to_string(n));
    for (int i = 0; i < n; ++i) out[i] = fake<caPlayAHX>();
    return n;
  }
  void deleteCueSheet(caCueSheetADX*) override { note("sound delete stream sheet"); }
  caPlaySFD* newMovie(caCueSheetADX*) override { return fake<caPlaySFD>(); }
  // A movie counts as open at all times; the expected teardown has "sound close movie" before
  // "sound delete movie".
  bool isOpen(caPlaySFD*) override { return true; }
  void close(caPlaySFD*) override { note("sound close movie"); }
  void deleteMovie(caPlaySFD*) override { note("sound delete movie"); }

private:
  template <class T>
  T* fake() {
    // The address of a cell serves as the handle: distinct and not null, but with no real object
    // behind it, so it may be compared and passed on, never dereferenced. After 64 handles the
    // cells repeat. A full build takes 34 (manager, utility, two sheets, movie, 24 effect players
    // and 5 stream players), so handles of one build do not collide.
    return reinterpret_cast<T*>(&cells_[next_++ % kCells]);
  }
  static constexpr int kCells = 64;
  uint64_t cells_[kCells] = {};
  int next_ = 0;
};

// At file scope because the create and destroy functions made by STEP capture nothing and can only
// name objects with static storage.
RecRenderer g_renderer;
Rec2D g_2d;
RecCameras g_cameras;
RecCard g_card;
RecExecute g_online("online");
RecExecute g_netstat("netstat");
RecResources g_resources;
RecSound g_sound;

// Fills one entry with a create that logs and sets the seam and a destroy that logs and clears it,
// so the application finds the seam only while the entry is built. #entry turns the member's name
// into the logged text. A null seam gives an entry that shows up in the build order but has
// nothing for the frame to call. The last line has no semicolon; the use supplies it.
#define STEP(entry, seam)                                               \
  modules.entry.create = [](cApplication& app) {                        \
    note(#entry " create");                                             \
    app.getModules()->entry.pSeam = seam;                               \
  };                                                                    \
  modules.entry.destroy = [](cApplication& app) {                       \
    note(#entry " destroy");                                            \
    app.getModules()->entry.pSeam = nullptr;                            \
  }

// The order of these lines does not matter: each fills its own member, and the application decides
// when an entry is built.
void fillEveryEntry(cAppModules& modules) {
  STEP(socket, nullptr);
  STEP(card, &g_card);
  STEP(gameServerClients, nullptr);
  STEP(storeMonitor, nullptr);
  STEP(onlineService, &g_online);
  STEP(events, nullptr);
  STEP(networkStatus, &g_netstat);
  STEP(resources, &g_resources);
  STEP(renderer, &g_renderer);
  STEP(cameras, &g_cameras);
  STEP(tables, nullptr);
  STEP(requests, nullptr);
  STEP(eventDB, nullptr);
  STEP(rivals, nullptr);
  STEP(rivalScenes, nullptr);
  STEP(layer2D, &g_2d);
  STEP(demoDatabase, nullptr);
  STEP(animation, nullptr);
  // The sound gets its seam directly and has no logged create or destroy; its place in the order
  // shows through the calls that RecSound notes.
  modules.sound.pSeam = &g_sound;
}

// Runs the application on a clock the test moves by hand, with an empty module set and fake input
// and root. Tests fill the entries they need before create(), then step with frame() and read the
// log with take().
class ApplicationTest : public cabinet_services_test::CabinetServicesFixture {
protected:
  // Static because the clock is a pair of plain function pointers. It is not reset between tests,
  // so time only moves forward and tests compare differences, not absolute times.
  static inline uint32_t clockMs = 100000;
  static uint32_t fakeTime() { return clockMs; }
  // A thousand units per millisecond in 32 bits: the product wraps once clockMs passes 4294967,
  // some 262,000 frames of 16 ms after the start value.
  static uint32_t fakeTimeHighPrec() { return clockMs * 1000u; }

  void SetUp() override {
    CabinetServicesFixture::SetUp();
    g_log = &log_;
    Root::ticks = 0;
    Root::endAt = -1;
    clock_ = {fakeTime, fakeTimeHighPrec};
    _sSystem::setClock(&clock_);
    _sInterface::resetForTest();
    // One detected node keeps the I/O-board check quiet; with none, a normal frame would raise
    // error 11.
    _sInterfaceJvsManager::_nDetectNodes = 1;
    // Every test starts from empty entries and adds only what it is about.
    modules_.clear();
    // The module set and the factories have to be in place before create(), which builds from
    // them.
    app_->setModules(&modules_);
    app_->setInputFactory(makeUi, makeFeedback);
    app_->setStartupFactory(makeRoot);
  }
  void TearDown() override {
    // Skipped when the test has called destroy() itself. It runs first, while the log, the clock
    // and the interface state it may use are still set up.
    if (created_) app_->destroy();
    g_log = nullptr;
    iAppSound::install(nullptr);
    // The clock is a member of this fixture, so the system must let go of it before the fixture
    // ends.
    _sSystem::setClock(nullptr);
    _sInterface::resetForTest();
    // These two are globals that the overlay test switches; put back here, they do not carry over
    // into the next test.
    _sSystem::ulFlags = 0;
    g_useFix = true;
    CabinetServicesFixture::TearDown();
  }
  void create() {
    app_->create();
    // Tests call this wrapper and not app_->create(), because TearDown relies on the flag to know
    // whether there is something to destroy.
    created_ = true;
  }
  void destroy() {
    app_->destroy();
    created_ = false;
  }
  Lines take() {
    Lines lines;
    // The swap empties the log, so the next take() returns only the lines noted after this one.
    lines.swap(log_);
    return lines;
  }
  // One engine frame as far as the game sees it: the clock moves 16 ms, the keys are sampled.
  bool frame() {
    // The clock and the keys move before run(), so the frame sees the new time and any key pressed
    // since the last one.
    clockMs += 16;
    _sInterface::execute();
    return app_->run();
  }
  // Takes effect when the next frame() samples the keys, and the key stays down until release().
  static void press(unsigned long keysym) { _sInterface::onKeyPress(0, keysym); }
  static void release(unsigned long keysym) { _sInterface::onKeyRelease(0, keysym); }

  Lines log_;
  cAppModules modules_;
  _sSystem::Clock clock_{};
  bool created_ = false;
};

// A running frame with every seam present: input and services first, then the root's tick, the
// update bracket, the draw bracket, resources and sound. The input's postExecute comes last.
const Lines kFrameEveryEntry = {
    "renderer tickGPUTimer", "ui execute", "card execute", "online execute", "netstat execute",
    "2d ServerPostExec", "root tick", "renderer beginUpdate 1", "cameras update 0", "pack tick", "pack update",
    "2d update", "renderer endUpdate", "renderer beginDraw", "2d begin", "pack draw", "2d draw", "2d end",
    "renderer endDraw", "resources draw", "resources update", "sound exec", "ui postExecute"};

TEST_F(ApplicationTest, EveryEntryIsBuiltRunAndTornDownInItsPlace) {
  fillEveryEntry(modules_);
  create();
  // The reservations use up exactly what the loads ask for: 1 + 1 + 2 + 20 = 24 effect handles,
  // then 2 + 1 = 3 streams and 2 more of the second kind. The root is made before the tables and
  // the 2D layer are.
  EXPECT_EQ(take(), (Lines{"socket create", "make ui", "make feedback", "ui initialize", "feedback initialize",
                           "ui execute", "card create", "gameServerClients create", "storeMonitor create",
                           "onlineService create", "events create", "networkStatus create",
                           "sound manager 52 37748736 35651584 3 2 true", "sound attenuation 0 1 0.02 0.001",
                           "sound load ./data/SOUND/kvz/se.kbo 24", "sound reserve audio 1", "sound reserve audio 1",
                           "sound reserve audio 2", "sound reserve audio 20", "sound load ./data/SOUND/vynt5.kbo 3 2",
                           "sound reserve stream 2", "sound reserve stream 1", "sound reserve ahx 2",
                           "resources create", "renderer create", "cameras create", "make root", "tables create",
                           "requests create", "eventDB create", "rivals create", "rivalScenes create", "layer2D create", "demoDatabase create"}));
  EXPECT_EQ(app_->slStartupSequence, 0);
  EXPECT_NE(app_->pCoinSE[1], nullptr);
  EXPECT_EQ(iAppSound::get(), &g_sound);
  EXPECT_EQ(app_->ucVolume[1][0], 120);

  // The build lines were taken above, so the comparison that follows holds this one frame alone.
  EXPECT_TRUE(frame());
  EXPECT_EQ(take(), kFrameEveryEntry);

  destroy();
  // The store monitor's job goes first: it reads the sequence tree, the online service and the
  // network status from a pool worker. Then the sequence tree: its sequences' screens live on the
  // 2D layer and its objects in the tables, which go after it.
  EXPECT_EQ(take(), (Lines{"storeMonitor destroy", "root deleted", "demoDatabase destroy", "resources terminateStorage", "layer2D destroy",
                           "rivalScenes destroy", "rivals destroy", "eventDB destroy", "requests destroy", "tables destroy", "cameras destroy",
                           "renderer destroy", "resources destroy", "sound close movie", "sound delete movie",
                           "sound delete stream sheet", "sound delete audio sheet", "sound deleteUtil",
                           "sound deleteManager", "networkStatus destroy", "events destroy", "onlineService destroy",
                           "gameServerClients destroy", "animation destroy",
                           "ui terminate", "feedback terminate", "card terminate", "ui deleted", "feedback deleted",
                           "card destroy"}));
  // The application object outlives destroy(); the seam and the singletons it made must be gone.
  EXPECT_EQ(iAppSound::get(), nullptr);
  EXPECT_EQ(cSystem::_pInstance, nullptr);
  EXPECT_EQ(cTimer::_pInstance, nullptr);
}

// The events' own entries of the installed set: the manager (its name tables read) and the event
// server's request object live from create to destroy.
TEST_F(ApplicationTest, EventEntriesMakeTheManagerAndTheRequestObject) {
  // Only these two entries are the program's own; the rest of the set stays empty, so what exists
  // after create() comes from them.
  modules_.events = cAppModules::get().events;
  modules_.eventDB = cAppModules::get().eventDB;
  ASSERT_NE(modules_.events.create, nullptr);
  ASSERT_NE(modules_.eventDB.create, nullptr);
  create();
  ASSERT_NE(cEventManager::_pInstance, nullptr);
  EXPECT_NE(cEventManager::_pInstance->pComposer, nullptr);
  // The cast checks the concrete class too, not just that some object was made.
  EXPECT_NE(dynamic_cast<cEventDB_C*>(cEventDB::_pInstance), nullptr);
  destroy();
  EXPECT_EQ(cEventManager::_pInstance, nullptr);
  EXPECT_EQ(cEventDB::_pInstance, nullptr);
}

// The loading service's own entry: the storage manager and the resource factory live from
// create to destroy, and the frame reaches both.
TEST_F(ApplicationTest, ResourcesEntryMakesTheStorageManagerAndTheFactory) {
  modules_.resources = cAppModules::get().resources;
  // An entry that was never installed stops the test here, before the checks on its objects.
  ASSERT_NE(modules_.resources.create, nullptr);
  create();
  ASSERT_NE(cResourceStorageManager::_pResourceStorageManager, nullptr);
  ASSERT_NE(cResourceFactory::getInstance(), nullptr);
  EXPECT_NE(modules_.resources.pSeam, nullptr);
  cResourceStorage storage;
  cResourceList list;
  storage.initialize(&list);
  // initialize() has registered the storage with the manager: the list is empty before it and
  // holds this one after.
  EXPECT_EQ(cResourceStorageManager::_pResourceStorageManager->getStorages().size(), 1u);
  // The storage is a local of this test, so it is taken down while the manager still exists.
  storage.destroy();
  EXPECT_TRUE(frame());
  destroy();
  EXPECT_EQ(cResourceStorageManager::_pResourceStorageManager, nullptr);
  EXPECT_EQ(cResourceFactory::getInstance(), nullptr);
  // destroy() also clears the seam, so the module set can be used for another build.
  EXPECT_EQ(modules_.resources.pSeam, nullptr);
}

TEST_F(ApplicationTest, WithNoEntriesOnlyTheApplicationsOwnStepsRun) {
  create();
  EXPECT_EQ(take(), (Lines{"make ui", "make feedback", "ui initialize", "feedback initialize", "ui execute",
                           "make root"}));
  // Without a sound seam no manager is made, and the frame below runs without it.
  EXPECT_EQ(app_->pSoundManager, nullptr);
  EXPECT_TRUE(frame());
  EXPECT_EQ(take(), (Lines{"ui execute", "root tick", "ui postExecute"}));
  destroy();
  EXPECT_EQ(take(), (Lines{"root deleted", "ui terminate", "feedback terminate", "ui deleted", "feedback deleted"}));
}

TEST_F(ApplicationTest, TestModeMakesTheSoundManagerButNoBanksOrPlayers) {
  // The flag has to be set before create(), which reads it when it decides how much sound to
  // build.
  app_->bTestFlag = true;
  modules_.sound.pSeam = &g_sound;
  create();
  Lines sound;
  for (const std::string& line : take()) {
    // rfind from position 0 can match only at the start, so this keeps the lines that begin with
    // "sound".
    if (line.rfind("sound", 0) == 0) sound.push_back(line);
  }
  // Not even the attenuation line appears: in test mode the build stops after the manager.
  EXPECT_EQ(sound, (Lines{"sound manager 52 37748736 35651584 3 2 true"}));
  EXPECT_EQ(app_->pCoinSE[0], nullptr);
  // Index 19 is the last of the twenty car players.
  EXPECT_EQ(app_->pCarSE[19], nullptr);
}

TEST_F(ApplicationTest, RunIsFalseTheFrameAfterTheTreeEmptiesWithoutTheLaterSteps) {
  fillEveryEntry(modules_);
  Root::endAt = 1;
  create();
  take();
  EXPECT_TRUE(frame());  // ticks and kills itself
  EXPECT_TRUE(frame());  // exits
  EXPECT_TRUE(frame());  // removed by the sweep; this frame's order still held it
  // Drops the lines of the build and the frames so far; the last frame is compared by itself.
  take();
  EXPECT_FALSE(frame());
  // The list lacks "root tick" and ends at endUpdate: with the tree empty, run() returns before
  // drawing, resources, sound and the input's postExecute.
  EXPECT_EQ(take(), (Lines{"renderer tickGPUTimer", "ui execute", "card execute", "online execute",
                           "netstat execute", "2d ServerPostExec", "renderer beginUpdate 1", "cameras update 0",
                           "pack tick", "pack update", "2d update", "renderer endUpdate"}));
}

TEST_F(ApplicationTest, PauseFreezesGameTimeAndTicksAndAStepAdvancesBothOneFrame) {
  create();
  frame();
  frame();
  press(XK_Control_L);
  press(XK_Home);
  frame();  // ticks, then the keys pause
  // Home goes up before the next frame, so that the later press counts as a new one.
  release(XK_Home);
  release(XK_Control_L);
  EXPECT_TRUE(app_->bPause);
  const int32_t frozen = cTimer::getGameTime();
  const int ticks = Root::ticks;
  // Three, because the frame that pauses still ticks the root before it looks at the keys.
  EXPECT_EQ(ticks, 3);
  frame();
  frame();
  EXPECT_EQ(Root::ticks, ticks);
  // The clock has moved 32 ms over two paused frames, and game time has not followed.
  EXPECT_EQ(cTimer::getGameTime(), frozen);

  press(XK_Shift_L);
  press(XK_Home);
  frame();  // paused: no tick; the step resumes
  release(XK_Home);
  release(XK_Shift_L);
  EXPECT_FALSE(app_->bPause);
  EXPECT_TRUE(app_->bStep);
  EXPECT_EQ(Root::ticks, ticks);
  frame();  // the one stepped frame, paused again at its end
  EXPECT_EQ(Root::ticks, ticks + 1);
  // Four frames, 64 ms of clock, have passed since the pause, but only the stepped one counts: 16
  // ms.
  EXPECT_EQ(cTimer::getGameTime(), frozen + 16);
  EXPECT_TRUE(app_->bPause);
  EXPECT_FALSE(app_->bStep);
  frame();
  // One more frame shows that the step was used up: neither the ticks nor game time move.
  EXPECT_EQ(Root::ticks, ticks + 1);
  EXPECT_EQ(cTimer::getGameTime(), frozen + 16);

  press(XK_Control_L);
  press(XK_Home);
  frame();  // resumes
  release(XK_Home);
  release(XK_Control_L);
  frame();
  EXPECT_FALSE(app_->bPause);
  // Two ticks since the pause, the stepped frame and this one. The frame that resumed had no tick,
  // as the keys are handled after the point where the root would run.
  EXPECT_EQ(Root::ticks, ticks + 2);
  // Game time has gained 32 ms over seven frames, 112 ms of clock, so time spent paused is never
  // caught up.
  EXPECT_EQ(cTimer::getGameTime(), frozen + 32);
}

TEST_F(ApplicationTest, AltDeleteTogglesTheOverlay) {
  create();
  // Set by hand so that the flag and g_useFix start out agreeing; the shortcut must then change
  // both together.
  _sSystem::ulFlags |= _sSystem::kFLAG_FIX_ENABLE;
  ASSERT_TRUE(g_useFix);
  press(XK_Alt_L);
  press(XK_Delete);
  frame();
  EXPECT_FALSE(g_useFix);
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_FIX_ENABLE, 0u);
  release(XK_Delete);
  // A frame with Alt alone leaves the overlay as it is; it takes a new press of Delete to switch
  // it back.
  frame();
  EXPECT_FALSE(g_useFix);
  press(XK_Delete);
  frame();
  EXPECT_TRUE(g_useFix);
  EXPECT_NE(_sSystem::ulFlags & _sSystem::kFLAG_FIX_ENABLE, 0u);
  release(XK_Delete);
  release(XK_Alt_L);
}

// One frame of the board check: the two settings that silence it, the error already pending, the
// nodes detected, and the error code expected afterwards.
struct BoardCase {
  bool testFlag;
  bool tolerate;
  int32_t pending;
  int32_t nodes;
  int32_t expected;
};

class ApplicationBoardTest : public ApplicationTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(ApplicationBoardTest, RaisesError11OnlyWithoutANodeOutsideTestModeAndTolerance) {
  const BoardCase& c = GetParam();
  create();
  // Set after create(), so the build is the normal one in every case and only the frame's check
  // sees the difference.
  app_->bTestFlag = c.testFlag;
  cSystem::_pInstance->Config.bTolerateMissingIoNodes = c.tolerate;
  app_->slErrorCode = c.pending;
  _sInterfaceJvsManager::_nDetectNodes = c.nodes;
  frame();
  EXPECT_EQ(app_->slErrorCode, c.expected);
  // The count is a static that outlives the test, so it goes back to the value SetUp uses.
  _sInterfaceJvsManager::_nDetectNodes = 1;
}

// Error 11 comes up only in the first case. One or two nodes, test mode or tolerance each keep the
// code at 0, and a pending 520 stays 520 although no node is there.
INSTANTIATE_TEST_SUITE_P(Cases, ApplicationBoardTest,
                         ::testing::Values(BoardCase{false, false, 0, 0, 11}, BoardCase{false, false, 0, 1, 0},
                                           BoardCase{true, false, 0, 0, 0}, BoardCase{false, true, 0, 0, 0},
                                           BoardCase{false, false, 520, 0, 520}, BoardCase{false, false, 0, 2, 0}));

// The application's sound on the sound subsystem's own entry and the silent kit, with the data
// tree's banks in the current folder as the game finds them.
class ApplicationSoundTest : public ApplicationTest {
protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    kormelin::System::initializeSystem(0, nullptr);
    ASSERT_TRUE(std::filesystem::create_directory(temp_.file("data")));
    ASSERT_TRUE(soundtest::writeSoundTree(temp_.file("data")));
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Remembered before the folder changes. An empty cwd_ tells TearDown that SetUp did not get
    // this far and there is nothing to go back to.
    cwd_ = cwd;
    // The application loads its banks by paths relative to the current folder, such as
    // ./data/SOUND/vynt5.kbo, so the test has to run inside the folder that holds the written
    // tree.
    ASSERT_EQ(chdir(temp_.path().c_str()), 0);
    media::resetPartitions();
    media::setAudioFrameStep(16);
    media::setAdxStep(10);
    // The program's own sound entry replaces the recording fake; the other entries stay empty.
    modules_.sound = cAppModules::get().sound;
    ASSERT_NE(modules_.sound.pSeam, nullptr) << "the sound installs its entry";
  }
  void TearDown() override {
    // The application goes down first, while the system under its sound is still up and the bank
    // folder is still the current one.
    ApplicationTest::TearDown();
    kormelin::System::terminateSystem();
    if (!cwd_.empty()) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
    }
  }
  // Advances the kit's effect and stream halves without an application frame, for tests that only
  // need started sounds to show up in the player states.
  static void stepKit(int frames) {
    for (int i = 0; i < frames; ++i) {
      criAu_ExecuteMain();
      ADXM_ExecMain();
    }
  }
  std::string cwd_;
};

TEST_F(ApplicationSoundTest, TheBanksLoadAndEverySharedPlayerIsItsOwnHandle) {
  create();
  ASSERT_NE(app_->pSoundManager, nullptr);
  EXPECT_TRUE(app_->pSoundManager->isOwner());
  EXPECT_EQ(iAppSound::get(), modules_.sound.pSeam);
  ASSERT_NE(app_->pCueSheetSE, nullptr);
  EXPECT_EQ(app_->pCueSheetSE->getHandleCount(), 24);
  // A set, so a shared handle would lower its size: 1 + 1 + 2 here and 20 from the loop make 24
  // only if all differ and none is null.
  std::set<const void*> audio = {app_->pAmbientSE, app_->pOtherCarSE, app_->pCoinSE[0], app_->pCoinSE[1]};
  for (caPlayAudio* p : app_->pCarSE) audio.insert(p);
  EXPECT_EQ(audio.count(nullptr), 0u);
  EXPECT_EQ(audio.size(), 24u);
  for (const void* p : audio) EXPECT_NE(static_cast<const caPlayAudio*>(p)->reserved, 0) << p;
  ASSERT_NE(app_->pCueSheetADX, nullptr);
  EXPECT_GE(app_->pCueSheetADX->getPartitionID(), 0);
  const std::set<const void*> streams = {app_->pADXPair[0], app_->pADXPair[1], app_->pMusicADX};
  EXPECT_EQ(streams.count(nullptr), 0u);
  EXPECT_EQ(streams.size(), 3u);
  EXPECT_NE(app_->pAHX[0], nullptr);
  EXPECT_NE(app_->pAHX[1], app_->pAHX[0]);
  EXPECT_EQ(app_->pADXSpare, nullptr);
  ASSERT_NE(app_->pMovie, nullptr);
  // The movie object exists from the start but has nothing open yet; its owner is the stream
  // sheet.
  EXPECT_FALSE(app_->pMovie->isCreated());
  EXPECT_EQ(app_->pMovie->pOwner, app_->pCueSheetADX);
  EXPECT_NE(app_->pSoundUtil, nullptr);

  destroy();
  EXPECT_EQ(app_->pSoundManager, nullptr);
  EXPECT_EQ(app_->pCueSheetSE, nullptr);
  EXPECT_EQ(app_->pCarSE[19], nullptr);
  EXPECT_EQ(app_->pMovie, nullptr);
  EXPECT_EQ(iAppSound::get(), nullptr);
  EXPECT_FALSE(media::isAudioInitialized());
}

TEST_F(ApplicationSoundTest, TestModeStartsOnlyTheManager) {
  app_->bTestFlag = true;
  create();
  ASSERT_NE(app_->pSoundManager, nullptr);
  EXPECT_EQ(app_->pCueSheetSE, nullptr);
  EXPECT_EQ(app_->pCueSheetADX, nullptr);
  EXPECT_EQ(app_->pCoinSE[0], nullptr);
  EXPECT_EQ(app_->pMovie, nullptr);
  // The return value shows that a frame gets through with a manager but no sheets or players.
  EXPECT_TRUE(frame());  // the manager's step with no banks
  destroy();
  EXPECT_FALSE(media::isAudioInitialized());
}

// A start of the program that records its sound (VANTOR_AUDIO=wav:PATH) and takes a coin: the
// file is silent until the frame after the coin, and from there holds the coin sound, a short
// B5 and a ringing E6.
// The coin sound as the credit handlers play it when a coin drops.
struct CoinDrop : cCredit {
  using cCredit::playCoinSound;
};

TEST_F(ApplicationSoundTest, ARecordingHoldsTheCoinAtItsFrame) {
  const std::string wav = temp_.file("run.wav");
  // The output is chosen while create() starts the sound, so the variable is set just around that
  // call and does not reach later tests.
  setenv("VANTOR_AUDIO", ("wav:" + wav).c_str(), 1);
  create();
  unsetenv("VANTOR_AUDIO");
  ASSERT_EQ(media::outputName(), "WAV file");
  // Thirty frames without any sound give the file a silent stretch to check ahead of the coin.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(frame());
  const int64_t coin = media::audioClock();
  CoinDrop::playCoinSound("credit_cell_sound_1");
  for (int i = 0; i < 45; ++i) ASSERT_TRUE(frame());
  const int64_t end = media::audioClock();
  // The sound is shut down before the file is opened for reading, so the recording is finished by
  // then.
  destroy();
  std::ifstream in(wav, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 44 bytes is the size of a plain WAV header; the samples start right after it.
  ASSERT_GT(bytes.size(), 44u);
  std::vector<int16_t> frames((bytes.size() - 44) / 2);
  // Samples are 16 bits with the low byte first: bytes 0x34, 0x12 give 0x1234, and 0xFF, 0xFF give
  // -1.
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<int16_t>(bytes[44 + 2 * i] | bytes[45 + 2 * i] << 8);
  // The file's first frame is the kit's time when the sound started; its last, the time now.
  const size_t start = static_cast<size_t>(coin + 768 - (end - static_cast<int64_t>(frames.size() / 2)));
  // The tone checks read up to start + 6000 + 9600 = start + 15600, so this keeps them inside the
  // recording.
  ASSERT_LT(start + 24000, frames.size() / 2);
  // Left and right samples alternate, so start frames are 2 * start values.
  EXPECT_TRUE(std::all_of(frames.begin(), frames.begin() + 2 * static_cast<std::ptrdiff_t>(start),
                          [](int16_t v) { return v == 0; }))
      << "nothing sounds before the coin";
  EXPECT_GT(soundcheck::rms(soundcheck::channel(frames, 0, start, 2400)), 0.01) << "the coin from its frame on";
  // The two windows lie apart, 240 to 3600 and 6000 to 15600 frames after the start, so each tone
  // is measured by itself, to about one percent.
  EXPECT_NEAR(soundcheck::peakHz(soundcheck::channel(frames, 0, start + 240, 3360), 300, 4000), 987.77, 10.0);
  EXPECT_NEAR(soundcheck::peakHz(soundcheck::channel(frames, 0, start + 6000, 9600), 300, 4000), 1318.5, 13.0);
}

TEST_F(ApplicationSoundTest, SharedPlayersPlayOnTheKitAtTheirLevels) {
  create();
  iAppSound* sound = iAppSound::get();
  ASSERT_NE(sound, nullptr);
  // The coin sound as the credit handler plays it: a cue of the effect sheet on a coin player.
  void* coin = sound->playEffectCue(sound->getCoinPlayer(1), "credit_cell_sound_2");
  // playEffectCue returns the very player it was given, so the volume set next is that of the
  // second coin player.
  ASSERT_EQ(coin, app_->pCoinSE[1]);
  sound->setPlayerVolume(coin, 0.5f);
  // The kit has to run once before the player reports that it is playing.
  stepKit(1);
  EXPECT_EQ(sound->getStatus(app_->pCoinSE[1]), iAppSound::kSTATUS_PLAYING);
  EXPECT_EQ(sound->getStatus(app_->pCoinSE[0]), iAppSound::kSTATUS_ERROR) << "never played: no kit player";
  media::PlayerState state;
  ASSERT_TRUE(media::playerState(app_->pCoinSE[1]->player, &state));
  EXPECT_FLOAT_EQ(state.volume, 0.5f);

  // The player's-car sends reach the kit's players channel by channel.
  caPlayAudio* own = app_->pCarSE[12];
  sound->play(app_->pCueSheetSE, own, "check_point");
  stepKit(1);
  // Player 12 is outside the ring of eight used further down, so these sends and the ring check do
  // not disturb each other.
  app_->setAllCarSE_WetDrySendOn(0.4f, 0.5f);
  ASSERT_TRUE(media::playerState(own->player, &state));
  EXPECT_FLOAT_EQ(state.wet[0], 0.4f);
  EXPECT_FLOAT_EQ(state.wet[1], 0.4f);
  EXPECT_FLOAT_EQ(state.wet[2], 0.0f);
  EXPECT_FLOAT_EQ(state.dry[1], 0.8f);
  EXPECT_FLOAT_EQ(state.dry[7], 0.0f);
  app_->setAllCarSE_WetDrySendOff();
  ASSERT_TRUE(media::playerState(own->player, &state));
  EXPECT_FLOAT_EQ(state.wet[0], 0.0f);
  // Off means no wet part and a full dry one, whatever was set before.
  EXPECT_FLOAT_EQ(state.dry[0], 1.0f);

  // The ring: the first free handle, then the busy one that gives way loses its kit player.
  for (int i = 0; i < cApplication::kCarSERingSize; ++i) {
    sound->play(app_->pCueSheetSE, app_->pCarSE[i], "laptime_newrecord");
  }
  stepKit(1);
  caPlayAudio* first = app_->getCarSE();
  EXPECT_EQ(first, app_->pCarSE[0]);
  EXPECT_EQ(first->player, nullptr) << "all eight play: the one handed out gives way";
  EXPECT_EQ(sound->getStatus(first), iAppSound::kSTATUS_ERROR);

  // Every race song of the course song list is an entry of the streamed-sound sheet.
  for (int32_t i = 0; i < kCourseSongCount; ++i) {
    const char* song = sound->course_song_list(i);
    ASSERT_NE(song, nullptr) << i;
    // One music player serves every song, so it is stopped before the next one starts.
    ADXT_Stop(app_->pMusicADX->adxt);
    EXPECT_EQ(sound->play(app_->pCueSheetADX, app_->pMusicADX, song, true), app_->pMusicADX);
    // Starts as false, so the check below passes only if the lookup reports a looping entry.
    bool loop = false;
    EXPECT_GE(media::adxEntry(app_->pMusicADX->adxt, &loop), 0) << song;
    EXPECT_TRUE(loop);
  }
  // Valid indices run from 0 to kCourseSongCount - 1; one step outside on either side gives null.
  EXPECT_EQ(sound->course_song_list(-1), nullptr);
  EXPECT_EQ(sound->course_song_list(kCourseSongCount), nullptr);
  // The output volume of a byte volume reaches the stream.
  sound->setOutVolume(app_->pMusicADX, sound->adxvolumetbl(app_->ucVolume[1][0]));
  // The byte volume is 120 after create(), so the stream must carry entry 120 of the table.
  EXPECT_EQ(media::adxOutVol(app_->pMusicADX->adxt), caUtil::adxvolumetbl[120]);
  sound->stop(app_->pMusicADX);
  EXPECT_EQ(ADXT_GetStat(app_->pMusicADX->adxt), ADXT_STAT_STOP);
}

// The output-volume table: silent at 0, full at 255, 6 dB down at about half, never rising.
TEST(AdxVolumeTable, RunsFromSilentToFull) {
  // The entries are tenths of a decibel: -60 is 6 dB down, -120 is 12 dB down, and the -960 at
  // volume 0 is 96 dB down.
  EXPECT_EQ(caUtil::adxvolumetbl[0], -960);
  EXPECT_EQ(caUtil::adxvolumetbl[255], 0);
  EXPECT_EQ(caUtil::adxvolumetbl[128], -60);
  EXPECT_EQ(caUtil::adxvolumetbl[64], -120);
  // A higher volume is never quieter than the one before it; equal neighbours pass.
  for (int v = 1; v < 256; ++v) EXPECT_GE(caUtil::adxvolumetbl[v], caUtil::adxvolumetbl[v - 1]) << v;
}

// The engine sound's mode levels, read through its seam while the application's sound is up.
TEST_F(ApplicationSoundTest, TheEngineSoundReadsItsLevelsByModeAndDucking) {
  create();
  const iSoundLevels* levels = iSoundLevels::get();
  ASSERT_NE(levels, nullptr);
  struct Case {
    uint32_t mode;
    bool advertise;
    float duck;
    uint8_t engine;
    uint8_t squeal;
  };
  // In story mode the duck value moves the engine from 80 towards 200: at 0.5 it is 80 + 0.5 * 120
  // = 140. The squeal stays at 65 there. In advertise mode both are 0, with the advertise sound on
  // or off.
  const Case cases[] = {
      {cApplication::kGAME_MODE_TIME_ATTACK, false, 0.0f, 200, 65},
      {cApplication::kGAME_MODE_STORY, false, 0.0f, 80, 65},
      {cApplication::kGAME_MODE_STORY, false, 0.5f, 140, 65},
      {cApplication::kGAME_MODE_STORY, false, 1.0f, 200, 65},
      {cApplication::kGAME_MODE_ADVERTISE, true, 0.0f, 0, 0},
      {cApplication::kGAME_MODE_ADVERTISE, false, 1.0f, 0, 0},
  };
  for (const Case& c : cases) {
    // The inputs change between reads with no frame in between, so the levels must be worked out
    // at each call and not kept from create().
    app_->ulGameMode = c.mode;
    cSystem::_pInstance->Config.bAdvertiseSound = c.advertise;
    app_->fDuckGain = c.duck;
    EXPECT_EQ(levels->getEngineModeVol(), c.engine) << std::hex << c.mode << " duck " << c.duck;
    EXPECT_EQ(levels->getSquealModeVol(), c.squeal) << std::hex << c.mode;
  }
  destroy();
  // The levels are reachable only while the application's sound is up, so a caller has to allow
  // for null after teardown.
  EXPECT_EQ(iSoundLevels::get(), nullptr);
}

}  // namespace
