// Cuts from loose files and the streaming cut scenes, without a display: the contents list and
// its file names, damaged lists, the data tree's loose-file scenes loaded at once and in the
// background, missing track files, and the controller's streaming entries (the cut list of a
// scenario's boxes, the opening fade, every cut of both entries played to its end).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/character/DemoContents.h"
#include "game/character/DemoController.h"
#include "game/character/DemoCut.h"
#include "game/character/DemoResource.h"
#include "game/character/Monologue.h"
#include "game/tests/character/DemoCutFixture.h"

namespace {

using demo_test::Bytes;

// Two characters, one extra model and two overlays. The damaged-list test sets counts just beyond
// these, so a change here has to be carried over there.
demowriter::Contents sampleContents() {
  demowriter::Contents c;
  c.camera = "cam.dca";
  c.light = "light.dli";
  c.car = "car.dcr";
  c.background = "back.zfo";
  c.voice = "voice.dau";
  c.music = "music.dau";
  c.characters = {{"Rookie", "r.dan", "r.dsh"}, {"Ace", "a.dan", "a.dsh"}};
  c.extras = {{"prop.zfo", "prop.dan", ""}};
  c.overlays = {"glare.dvo", ""};
  return c;
}

class DemoLooseCut : public demo_test::DemoCutFixture {
protected:
  void SetUp() override {
    DemoCutFixture::SetUp();
    // Set after the base SetUp so that this value stands. The expected names can then be fixed
    // text, and no such folder has to exist because the tests only build names from it.
    std::snprintf(cDemoDatabase::demoPath, cDemoDatabase::kPathSize, "/demo");
  }
  static std::string name(void (cDemoContents::*build)(char*) const, const cDemoContents& c) {
    // The buffer starts uninitialised, so a builder has to write a terminating NUL even when it
    // has no name to give.
    char out[cDemoContents::kNameSize];
    (c.*build)(out);
    return out;
  }
  // The overload for builders that take an index. The index is signed, so a test can also pass -1.
  static std::string name(void (cDemoContents::*build)(long, char*) const, const cDemoContents& c, long i) {
    char out[cDemoContents::kNameSize];
    (c.*build)(i, out);
    return out;
  }
};

TEST_F(DemoLooseCut, TheContentsListNamesItsFilesInItsFolder) {
  const Bytes bytes = demowriter::contentsFile(sampleContents());
  cDemoContents c;
  // Only the last folder of the path counts. "TALK01" is taken from it and put below demoPath, so
  // "./data/DEMO" does not appear in any name.
  ASSERT_TRUE(c.initialize(bytes.data(), bytes.size(), "./data/DEMO/TALK01/cut1.dcn"));
  EXPECT_EQ(c.getCharacterCount(), 2);
  EXPECT_EQ(c.getExtraModelCount(), 1);
  EXPECT_EQ(c.getOverlayCount(), 2);
  EXPECT_STREQ(c.getFolder(), "/demo/TALK01");
  // The table also goes outside the lists: overlay index 2 is one past the two overlays, and
  // character index -1 yields the folder and a slash with no name behind it.
  struct Case {
    std::string got, expected;
  } const cases[] = {
      {name(&cDemoContents::createCameraAnimationFileName, c), "/demo/TALK01/cam.dca"},
      {name(&cDemoContents::createLightAnimationFileName, c), "/demo/TALK01/light.dli"},
      {name(&cDemoContents::createCarAnimationFileName, c), "/demo/TALK01/car.dcr"},
      {name(&cDemoContents::createBackgroundFileName, c), "/demo/TALK01/back.zfo"},
      {name(&cDemoContents::createVoiceClipFileName, c), "/demo/TALK01/voice.dau"},
      {name(&cDemoContents::createAudioClipFileName, c), "/demo/TALK01/music.dau"},
      {name(&cDemoContents::createCharacterAnimationFileName, c, 1), "/demo/TALK01/a.dan"},
      {name(&cDemoContents::createCharacterShapeAnimationFileName, c, 0), "/demo/TALK01/r.dsh"},
      {name(&cDemoContents::createExtraObjectModelFileName, c, 0), "/demo/TALK01/prop.zfo"},
      {name(&cDemoContents::createExtraObjectAnimationFileName, c, 0), "/demo/TALK01/prop.dan"},
      {name(&cDemoContents::createExtraObjectMaterialFileName, c, 0), ""},
      {name(&cDemoContents::createVelostraAnimationFileName, c, 0), "/demo/TALK01/glare.dvo"},
      {name(&cDemoContents::createVelostraAnimationFileName, c, 1), ""},
      {name(&cDemoContents::createVelostraAnimationFileName, c, 2), ""},
      {name(&cDemoContents::createCharacterAnimationFileName, c, -1), "/demo/TALK01/"},
  };
  for (const Case& k : cases) EXPECT_EQ(k.got, k.expected);
  EXPECT_STREQ(c.getCharacterName(1), "Ace");
}

TEST_F(DemoLooseCut, TheFolderIsTheOneThatHoldsTheFile) {
  // The folder is the text between the last two separators, and a backslash counts as one.
  // "/x/y/z/cut1.dcn" gives z, while "TALK01/cut1.dcn" has a single separator, so no folder is
  // found and the camera name starts at the slash.
  struct Case {
    const char* path;
    const char* folder;
    const char* camera;
  } const cases[] = {
      {"TALK01/cut1.dcn", "", "/cam.dca"},
      {"cut1.dcn", "", "/cam.dca"},
      {"a\\b\\cut1.dcn", "/demo/b", "/demo/b/cam.dca"},
      {"/x/y/z/cut1.dcn", "/demo/z", "/demo/z/cam.dca"},
  };
  const Bytes bytes = demowriter::contentsFile(sampleContents());
  for (const Case& k : cases) {
    cDemoContents c;
    c.initialize(bytes.data(), bytes.size(), k.path);
    EXPECT_STREQ(c.getFolder(), k.folder) << k.path;
    EXPECT_EQ(name(&cDemoContents::createCameraAnimationFileName, c), k.camera) << k.path;
  }
  // A folder or a name that does not fit 255 characters names no file.
  cDemoContents c;
  c.initialize(bytes.data(), bytes.size(), ("/" + std::string(300, 'f') + "/cut1.dcn").c_str());
  EXPECT_STREQ(c.getFolder(), "");
  EXPECT_EQ(name(&cDemoContents::createCameraAnimationFileName, c), "");
  // With 120 characters here and 120 in the folder, the folder path is 120 + 1 + 120 = 241 long.
  // The camera name would make it 241 + 1 + 127 = 369, which is too long, while "light.dli" ends
  // at 241 + 1 + 9 = 251 and still fits.
  std::snprintf(cDemoDatabase::demoPath, cDemoDatabase::kPathSize, "%s", std::string(120, 'p').c_str());
  demowriter::Contents longName = sampleContents();
  // 127 characters are the longest name that leaves room for the NUL in its 128-byte field.
  longName.camera = std::string(127, 'c');
  const Bytes longBytes = demowriter::contentsFile(longName);
  c.initialize(longBytes.data(), longBytes.size(), ("/" + std::string(120, 'f') + "/cut1.dcn").c_str());
  EXPECT_EQ(name(&cDemoContents::createCameraAnimationFileName, c), "");
  EXPECT_NE(name(&cDemoContents::createLightAnimationFileName, c), "");
}

// A demo's files are named by its data: a contents list, a monologue or a track named as a
// folder, a FIFO without a writer or an endless device is refused with a line naming it (none
// is measured, waited on or read for ever) and gives nothing.
TEST(DemoFiles, NamesThatAreNoRegularFilesAreRefusedNamingThem) {
  // The process id keeps test runs at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vantor-demo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "track.fifo").string();
  // Opening a FIFO for reading normally blocks until a writer appears, so a reader that opens
  // before it checks the file type would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {dir.string(), fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    ::testing::internal::CaptureStderr();
    // Filled beforehand so that the check below shows a refused read emptying the vector instead
    // of leaving old bytes in it.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(cDemoContents::readFile(path.c_str(), bytes));
    EXPECT_TRUE(bytes.empty());
    // Three readers get the same path. Each has to refuse it by itself and print its own line,
    // told apart by the words in front of the path.
    cDemoCameraResource camera;
    EXPECT_FALSE(camera.initialize(path.c_str()));
    cMonologueResource monologue;
    monologue.initialize(path.c_str(), true);
    EXPECT_EQ(monologue.getLineCount(), 0);
    // The capture has to end before the checks, so that all three lines are in one string and a
    // failure can print it.
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const char* what : {"demo contents", "demo record", "monologue file"}) {
      EXPECT_NE(err.find(std::string("ERROR: ") + what + " " + path + " is not a regular file\n"), std::string::npos)
          << what << ": " << err;
    }
  }
  std::filesystem::remove_all(dir);
}

TEST_F(DemoLooseCut, ADamagedListNamesNothing) {
  const Bytes good = demowriter::contentsFile(sampleContents());
  // The words at 0, 4 and 8 are the counts of characters, extra models and overlays. 0xFFFFFFFF is
  // -1 when read as signed, and 0x40000000 times any entry size divisible by four is 0 in 32 bits,
  // so the bounds check must survive both.
  struct Case {
    const char* what;
    size_t keep;     // bytes kept
    size_t at;       // a word set (0: none)
    uint32_t value;
    bool valid;
  } const cases[] = {
      {"whole", good.size(), 0, 0, true},
      {"short of the fixed part", 783, 0, 0, false},
      {"the last overlay cut short", good.size() - 1, 0, 0, false},
      {"characters beyond the file", good.size(), 0, 3, false},
      {"a huge character count", good.size(), 0, 0xFFFFFFFFu, false},
      {"extra models beyond the file", good.size(), 4, 0x40000000u, false},
      {"overlays beyond the file", good.size(), 8, 3, false},
  };
  for (const Case& k : cases) {
    Bytes bad(good.begin(), good.begin() + static_cast<long>(k.keep));
    // An offset of 0 alone does not mean that nothing is set: the character count lies there and
    // is changed whenever the value is not 0. Only a row with both at 0 leaves the bytes alone.
    if (k.at != 0 || k.value != 0) demowriter::set32(bad, k.at, k.value);
    cDemoContents c;
    EXPECT_EQ(c.initialize(bad.data(), bad.size(), "/a/b/c.dcn"), k.valid) << k.what;
    EXPECT_EQ(c.isValid(), k.valid) << k.what;
    // A list is taken whole or not at all. When only the last overlay is cut short, the characters
    // and the camera name before it are dropped too.
    if (!k.valid) {
      EXPECT_EQ(c.getCharacterCount() + c.getExtraModelCount() + c.getOverlayCount(), 0) << k.what;
      EXPECT_STREQ(c.getCameraName(), "") << k.what;
    }
  }
  // A name that fills its field without its NUL is empty; the others stay.
  Bytes unterminated = good;
  // The camera name fills bytes 16 to 143. Without a NUL in them, a plain string copy would run on
  // into the light name, which has to come out unharmed below.
  std::fill(unterminated.begin() + 16, unterminated.begin() + 16 + 128, 'x');
  cDemoContents c;
  ASSERT_TRUE(c.initialize(unterminated.data(), unterminated.size(), "/a/b/c.dcn"));
  EXPECT_STREQ(c.getCameraName(), "");
  EXPECT_STREQ(c.getLightName(), "light.dli");
  // The same object held two characters until now, so a failed read has to clear the earlier
  // contents and not just return false.
  EXPECT_FALSE(c.initialize("./no/such/file.dcn"));
  EXPECT_EQ(c.getCharacterCount(), 0);
}

// The data tree's loose-file scenes LOOSE_A and LOOSE_B (folder LOOSE01) and the sequence
// LOOSE_TALK of the two.
class DemoLooseDataTree : public DemoLooseCut {
protected:
  // The order matters: the preloader is given the scene, so the scene has to exist first, and the
  // model has to be created before a cut can look it up by name.
  void SetUp() override {
    DemoLooseCut::SetUp();
    writeDataTree();
    makeScene();
    preloader_.initialize(scene_.get());
    preloader_.create("Rookie");
  }
  void TearDown() override {
    // The models are dropped before the base takes down the scene they were made with.
    preloader_.clear();
    DemoLooseCut::TearDown();
  }
  // Runs the background load of a cut to its end; the calls spent in each state.
  static std::vector<int> loadAll(cDemoCut& cut) {
    std::vector<int> calls(cDemoCut::kLOAD_STATES, 0);
    // The limit turns a load that never finishes into failed checks in the caller instead of a
    // hanging test.
    for (int i = 0; i < 1000 && cut.getBgLoadStatus() != cDemoCut::kLOAD_LOOSE_END; ++i) {
      // Counted before the call, so a call belongs to the state it started in, even when it moves
      // on to the next one.
      ++calls[static_cast<size_t>(cut.getBgLoadStatus())];
      cut.doBgLoad();
    }
    return calls;
  }
  cDemoCharacterPreloader preloader_;
};

TEST_F(DemoLooseDataTree, AtOnceAndInTheBackgroundAScenePlaysTheSame) {
  ASSERT_GE(cDemoDatabase::getSceneInfoHandle("LOOSE_A"), 0);
  // Scene names are matched with their letter case, and an unknown one gives -1.
  EXPECT_EQ(cDemoDatabase::getSceneInfoHandle("loose_a"), -1);
  cDemoCut once, staged;
  once.initialize(scene_.get(), &preloader_, 0.0f);
  staged.initialize(scene_.get(), &preloader_, 0.0f);
  // This load takes the scene's name and finishes before it returns, while the background load
  // below takes the handle and advances by one doBgLoad call at a time.
  once.load("LOOSE_A", true);
  staged.beginBgLoad(cDemoDatabase::getSceneInfoHandle("LOOSE_A"));
  EXPECT_EQ(staged.getBgLoadStatus(), cDemoCut::kLOAD_INIT);
  EXPECT_TRUE(staged.getBgLoad()->contents.isValid()) << "its contents are read at once";
  loadAll(staged);
  // Called only once the last state is reached. From here both cuts have to pass the same checks.
  staged.endBgLoad();
  for (cDemoCut* cut : {&once, &staged}) {
    EXPECT_TRUE(cut->isValid());
    EXPECT_EQ(cut->getFrameCount(), 90);
    ASSERT_EQ(cut->getCharacterCount(), 1);
    // The cut uses the preloader's own model and makes no copy, so the preloader has to outlive
    // the cut's use of it.
    EXPECT_EQ(cut->getCharacter(0)->getModel(), preloader_.get("Rookie"));
    EXPECT_EQ(cut->getCharacter(0)->getFrameCount(), 90);
    EXPECT_EQ(cut->getExtraModelCount(), 1);
    EXPECT_GT(cut->getExtraModel(0)->getModelCount(), 0) << "the prop's model file lies in the folder";
    EXPECT_EQ(cut->getVelostraCount(), 1);
    EXPECT_TRUE(cut->getCamera()->getResource().isValid());
    EXPECT_EQ(cut->getLight().getLightFlags() & cDemoLight::kFLAG_NO_TRACK, 0u);
    EXPECT_EQ(cut->getCar().getCarNumber(), 2);
    EXPECT_EQ(cut->getVoicePlayer().getClipCount(), 1);
    EXPECT_EQ(cut->getMusicPlayer().getSoundCount(), 1);
    EXPECT_GT(cut->getBalloonCount(), 0);
    EXPECT_EQ(cut->getCutPack(), nullptr);
    cut->activate();
    EXPECT_EQ(cut->getCamera()->ucTrackEnabled, 1) << "a loose-file cut plays its camera track";
  }
  // A name that differs in letter case loads nothing.
  cDemoCut none;
  // A fresh cut, so the zero below cannot be confused with something left by an earlier load.
  none.initialize(scene_.get(), &preloader_, 0.0f);
  none.load("loose_a", true);
  EXPECT_EQ(none.getCharacterCount(), 0);
  EXPECT_FALSE(none.isValid());
}

TEST_F(DemoLooseDataTree, LoadingAgainAfterUnloadingGivesTheSameCut) {
  cDemoCut cut;
  cut.initialize(scene_.get(), &preloader_, 0.0f);
  // The second round would show anything that unload leaves behind: with the old extra model still
  // listed, the count would be 2 instead of 1.
  for (int round = 0; round < 2; ++round) {
    cut.load("LOOSE_B", true);
    EXPECT_EQ(cut.getFrameCount(), 120) << round;
    EXPECT_EQ(cut.getExtraModelCount(), 1) << round;
    EXPECT_EQ(cut.getVelostraCount(), 1) << round;
    // The flag is tested by its mask because other light flags may be set as well.
    EXPECT_EQ(cut.getLight().getLightFlags() & cDemoLight::kFLAG_NO_TRACK, cDemoLight::kFLAG_NO_TRACK)
        << "cut 2 names no light";
    cut.unload(true);
    EXPECT_EQ(cut.getExtraModelCount(), 0);
    EXPECT_EQ(cut.getBalloonCount(), 0);
  }
}

TEST_F(DemoLooseDataTree, TwoCharactersSpendOneCallInitialisingAndTwoEachLoading) {
  demowriter::Contents two = mkdemo::looseContents(1);
  // The second character plays cut 2's track of 120 frames. The cut takes the longest track as its
  // length, not the first one's.
  two.characters.push_back({"Rookie", "cut2_chara.dan", "cut2_chara.dsh"});
  ASSERT_TRUE(demowriter::writeFile("data/DEMO/LOOSE01/two.dcn", demowriter::contentsFile(two)));
  {
    // Opened for appending, so the scenes already in the profile stay.
    std::ofstream profile("data/DEMO/DEMO_DATA.ini", std::ios::app);
    profile << "[ TWO ]\nDir = LOOSE01\nContent = two.dcn\nBalloon = cut1.bln\n";
  }
  // The database has to start again after the profile has grown, or the new scene would have no
  // handle.
  startDatabase();
  const long scene = cDemoDatabase::getSceneInfoHandle("TWO");
  ASSERT_GE(scene, 0);
  cDemoCut cut;
  cut.initialize(scene_.get(), &preloader_, 0.0f);
  cut.beginBgLoad(scene);
  std::vector<int> subModes;
  // Stops as soon as the characters are done, and notes the sub mode before each call so that the
  // list shows what every call was about to do.
  for (int i = 0; i < 100 && cut.getBgLoadStatus() != cDemoCut::kLOAD_EXTRA_MODEL_INIT; ++i) {
    if (cut.getBgLoadStatus() == cDemoCut::kLOAD_CHARACTER) subModes.push_back(cut.getBgLoadSubMode());
    cut.doBgLoad();
  }
  EXPECT_EQ(subModes, (std::vector<int>{0, 1, 0, 1, 0})) << "bind, load, bind, load, done";
  // The characters are already loaded, so these counts cover only the states from the extra models
  // on. The character states are counted in a second load below.
  const std::vector<int> calls = loadAll(cut);
  EXPECT_EQ(cut.getCharacterCount(), 2);
  EXPECT_EQ(cut.getFrameCount(), 120) << "the second character's track is longer";
  EXPECT_EQ(calls[cDemoCut::kLOAD_EXTRA_MODEL], 1) << "the last extra model moves on in its call";
  EXPECT_EQ(calls[cDemoCut::kLOAD_BALLOON], 1);
  EXPECT_GE(calls[cDemoCut::kLOAD_VOICE], 3);
  cut.endBgLoad();
  // The state-3 call: counted from a fresh load.
  cut.beginBgLoad(scene);
  std::vector<int> fresh(cDemoCut::kLOAD_STATES, 0);
  for (int i = 0; i < 100 && cut.getBgLoadStatus() != cDemoCut::kLOAD_EXTRA_MODEL_INIT; ++i) {
    ++fresh[static_cast<size_t>(cut.getBgLoadStatus())];
    cut.doBgLoad();
  }
  EXPECT_EQ(fresh[cDemoCut::kLOAD_CHARACTER_INIT], 1);
  // Two characters at two calls each, plus one call that finds none left and moves on: 2 * 2 + 1 =
  // 5.
  EXPECT_EQ(fresh[cDemoCut::kLOAD_CHARACTER], 5);
  cut.terminate();
}

TEST_F(DemoLooseDataTree, AMissingTrackFileLeavesItsTrackAbsent) {
  std::filesystem::remove("data/DEMO/LOOSE01/cut1_light.dli");
  std::filesystem::remove("data/DEMO/LOOSE01/cut1_car.dcr");
  // The file exists but is cut off after 6 bytes, so this goes through the reader's length check
  // and not through the missing-file path of the other two.
  std::filesystem::resize_file("data/DEMO/LOOSE01/cut1_camera.dca", 6);
  cDemoCut cut;
  cut.initialize(scene_.get(), &preloader_, 0.0f);
  cut.load("LOOSE_A", false);
  EXPECT_EQ(cut.getLight().getLightFlags() & cDemoLight::kFLAG_NO_TRACK, cDemoLight::kFLAG_NO_TRACK);
  EXPECT_EQ(cut.getCar().getCarFlags() & cDemoCar::kFLAG_UNLOADED, cDemoCar::kFLAG_UNLOADED);
  EXPECT_FALSE(cut.getCamera()->getResource().isValid()) << "a short camera file";
  // The cut as a whole counts as invalid although its character did load, so isValid does not tell
  // whether anything is there to play or to release.
  EXPECT_FALSE(cut.isValid());
  EXPECT_EQ(cut.getCharacterCount(), 1) << "the rest loads";
  // Plays a few frames with the light, car and camera tracks absent; each has to be skipped
  // without reading its data.
  for (long f = 0; f < 5; ++f) cut.play(f, false);
  cut.terminate();
}

// ---- Streaming ------------------------------------------------------------------------------

class DemoStreaming : public demo_test::DemoCutFixture {
protected:
  void TearDown() override {
    // The controller is a member and is destroyed only after TearDown, so it has to let go of its
    // cuts while the base's objects still exist.
    controller_.terminate();
    DemoCutFixture::TearDown();
  }
  // Ticks on a 30 Hz clock until finished; the last frame played of each cut.
  std::vector<long> playAll() {
    std::vector<long> last;
    const int32_t t0 = 4000;
    // The limit of 3000 ticks is 100 seconds at 30 Hz. A scene that never finishes then shows up
    // as wrong last frames.
    for (int k = 0; k < 3000 && !controller_.isFinished(); ++k) {
      setClock(at30Hz(t0, k));
      ui_.ulTrg = 0;
      controller_.tick();
      controller_.update();
      controller_.draw();
      settleFiles();
      // Read after the tick, which may have moved on to the next cut. A negative index means that
      // no cut is current.
      const int32_t index = controller_.getCuts().slCurrent;
      if (index < 0) break;
      // New places start at -1, so a cut that is passed over without playing shows as -1 in the
      // result.
      if (last.size() <= static_cast<size_t>(index)) last.resize(static_cast<size_t>(index) + 1, -1);
      // Overwritten on every tick, so what remains is the last frame reached before the cut
      // changed.
      if (const cDemoCut* cut = controller_.getCurrentCut()) last[static_cast<size_t>(index)] = cut->getLastFrame();
    }
    return last;
  }
  cRival rival_;
  cDemoScenario scenario_;
  cDemoController controller_;
};

TEST_F(DemoStreaming, BoxesOfTwoNoneAndOneCutsListFourEntries) {
  // The file names carry the box and the cut: 003_003 is cut 3 in box 003. Cuts keep their own
  // numbers and do not restart at 1 in each box.
  writePack("HAR01", {{"HAR01.dph", demowriter::packHeader({{"1B", {{"001", {1, 2}}, {"002", {}}, {"003", {3}}}}})},
                      {"HAR01_1B_001_001.dpc", cutPack(20, {"Rookie"})},
                      {"HAR01_1B_001_002.dpc", cutPack(20, {"Drifter"})},
                      {"HAR01_1B_003_003.dpc", cutPack(20, {"Veteran"})},
                      {"HAR01_1B_001_001.dcc", demowriter::preloadList({"Rookie"})},
                      {"HAR01_1B_001_002.dcc", demowriter::preloadList({"Drifter"})},
                      {"HAR01_1B_003_003.dcc", demowriter::preloadList({"Veteran"})}});
  setRival(rival_, "Rookie");
  choose(scenario_, {"HAR01_1B_001", "HAR01_1B_002", "HAR01_1B_003"}, 0);
  controller_.initialize(&rival_, &scenario_, "C1");
  // The box without cuts still gets an entry with cut 0, and a pair of -1 ends the list. That
  // makes four entries although only three cuts play.
  const cDemoController::CUTENTRY expected[] = {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {-1, -1}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(controller_.getCutList()[i].box, expected[i].box) << i;
    EXPECT_EQ(controller_.getCutList()[i].cut, expected[i].cut) << i;
  }
  EXPECT_NE(controller_.getPreloader(0).get("Rookie"), nullptr);
  EXPECT_NE(controller_.getPreloader(1).get("Drifter"), nullptr);
  // The two preloaders take turns by playable cut: Rookie in 0, Drifter in 1, Veteran in 0 again.
  // The empty box does not take a turn; counted by list entries, Veteran would be fourth and land
  // in 1.
  EXPECT_NE(controller_.getPreloader(0).get("Veteran"), nullptr);
  EXPECT_EQ(controller_.getPreloader(1).get("Veteran"), nullptr);
  EXPECT_EQ(controller_.getCutCount(), 3);
  EXPECT_EQ(controller_.getFlags(), cDemoController::kFLAG_PACK | cDemoController::kFLAG_CUTS | cDemoController::kFLAG_PLAYING);
  ASSERT_NE(controller_.getCurrentCut(), nullptr);
  EXPECT_TRUE(controller_.getCurrentCut()->isValid()) << "the first cut loaded at once";
  // A frame count of 0 marks a cut that has not been loaded yet.
  EXPECT_EQ(controller_.getCuts().get(1)->getFrameCount(), 0) << "the others stream";
  EXPECT_EQ(controller_.getPreplay(), &cDemoController::fnPreplay_firstFrame);
  // The box without cuts is passed over: three cuts play.
  const std::vector<long> last = playAll();
  // Each pack holds 20 frames counted from 0, so 19 is the last.
  EXPECT_EQ(last, (std::vector<long>{19, 19, 19}));
}

TEST_F(DemoStreaming, TheLooseEntryOpensBlackAndFadesInWhileTheClockRuns) {
  writeDataTree();
  controller_.initialize("LOOSE_TALK", "C1");
  ASSERT_EQ(controller_.getCutCount(), 2);
  EXPECT_EQ(controller_.getFlags() & cDemoController::kFLAG_PACK, 0u);
  // The first scene is already loaded, so the next one to load is index 1.
  EXPECT_EQ(controller_.getNextScene(), 1);
  EXPECT_EQ(controller_.getPreplay(), &cDemoController::fnPreplay_fadeIn);
  // Starts above any opacity, so that the first comparison cannot fail because of the starting
  // value.
  int previous = 256;
  for (int k = 0; k < 30; ++k) {
    setClock(at30Hz(4000, k));
    controller_.tick();
    const uint8_t o = controller_.getCurrentCut()->getFadeOpacity();
    // Ticks 0 to 8 stay black with the clock stopped. The fade begins at tick 9, and the clock
    // starts one tick later, so the scene is already moving while the picture is still dark.
    if (k < 9) {
      EXPECT_EQ(o, 255) << k;
      EXPECT_FALSE(controller_.isClockRunning()) << k;
    } else if (k < 29) {
      EXPECT_LT(o, previous) << k;
      EXPECT_EQ(controller_.isClockRunning(), k >= 10) << k;
    } else {
      EXPECT_EQ(o, 0) << k;
    }
    if (k == 9) {
      // One of twenty steps down from full: 255 * 19 / 20 = 242.25, cut to 242. Tick 28 is the
      // twentieth step and reaches 0.
      EXPECT_EQ(o, 242);
    }
    // Loading of the second cut begins as soon as the clock runs and does not wait for the fade to
    // end. The index moves on to 2 at the same time, past the last cut.
    if (k == 10) {
      EXPECT_EQ(controller_.getPostplay(), &cDemoController::fnPostplay_load) << "the next cut loads";
      EXPECT_EQ(controller_.getNextScene(), 2);
    }
    previous = o;
    if (k == 28) {
      EXPECT_EQ(o, 0) << "twenty frames of fade";
    }
  }
}

TEST_F(DemoStreaming, BothEntriesPlayEveryCutToItsEnd) {
  writeDataTree();
  {
    controller_.initialize("LOOSE_TALK", "C1");
    // Cut 1 at once counts its characters (90 frames); cut 2, loaded in the background, also
    // its camera (120).
    EXPECT_EQ(playAll(), (std::vector<long>{89, 119}));
    EXPECT_TRUE(controller_.isFinished());
    // The same controller serves the second entry, so the first one's cuts and state have to be
    // gone before it is initialized again.
    controller_.terminate();
  }
  {
    setRival(rival_, "Rookie");
    scenario_.initialize("HAR01.scn", "1B");
    controller_.initialize(&rival_, &scenario_, "C1");
    // The pack entry has to reach the same last frames as the loose files: 90 - 1 = 89 and 120 - 1
    // = 119.
    EXPECT_EQ(playAll(), (std::vector<long>{89, 119}));
    EXPECT_TRUE(controller_.isFinished());
  }
}

}  // namespace
