// Cut-scene packs: box selection, cut files, preload lists, background loads, the caption rules
// and damaged images.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "files/FileManager.h"
#include "game/character/DemoCaption.h"
#include "game/character/DemoPack.h"
#include "game/character/DemoScenario.h"
#include "game/tests/character/DemoFixture.h"
#include "tools/mkdemo/DemoTree.h"

namespace {

using demo_test::Bytes;
using demowriter::Box;
using demowriter::Scene;

// Five characters with a last one other than '0', the form of name for which captions are loaded.
// The mounted file names and the box names below start with it.
const char kPack[] = "TST01";

// Scene 1B holds a plain box, a box that lists cut 4 twice and a box of no cuts. Scene 1W repeats
// the name 001, so a lookup that ignored the scene would report 2 cuts for TST01_1W_001 instead of
// 1.
Bytes header() {
  return demowriter::packHeader({
      Scene{"1B", {Box{"001", {1, 3}}, Box{"002", {4, 5, 4}}, Box{"003", {}}}},
      Scene{"1W", {Box{"001", {2}}}},
  });
}

// The frame count goes into the camera record and can be read back, so it tells which cut was
// loaded: 20 for cut number 1, 30 for number 3. There is no light record, which gives the tests an
// absent track.
Bytes cut(int frames) {
  demowriter::Cut c;
  c.camera = demowriter::cameraRecord(frames);
  c.voice = demowriter::audioRecord({{10, 40, "vTST011B0001.adx"}});
  c.characters.push_back({"Rookie", demowriter::animRecord(frames, {"root"}, 0), {}});
  return demowriter::cutPack(c);
}

// Each test goes through the same order itself: mount the archive, initialize the pack, attach it
// by name, then select a box. Cuts are afterwards addressed by their index within the selected
// box.
class DemoPackTest : public demo_test::DemoFixture {
protected:
  // Files exist only for box 001 of scene 1B, and only its first cut has a preload list. The
  // header still names the cuts of the other boxes, so selecting them works while loading them
  // fails.
  void mountPack() {
    mount(kPack, {{"TST01.dph", header()},
                  {"TST01_1B_001_001.dpc", cut(20)},
                  {"TST01_1B_001_003.dpc", cut(30)},
                  {"TST01_1B_001_001.dcc", demowriter::preloadList({"Rookie", "Drifter"})}});
  }
  cDemoPack pack_;
};

TEST_F(DemoPackTest, BoxesAreSelectedBySceneAndBoxName) {
  mountPack();
  pack_.initialize();
  pack_.attach(kPack);
  ASSERT_TRUE(pack_.isAttached());
  EXPECT_EQ(pack_.getSceneCount(), 2);
  struct Case {
    const char* name;
    bool found;
    int32_t cuts;
  } const cases[] = {
      {"TST01_1B_001", true, 2}, {"TST01_1B_002", true, 3}, {"TST01_1W_001", true, 1},
      {"TST01_1B_003", true, 0},  // a box of no cuts
      {"TST01_1B", false, 0},     // one underscore: no box part
      {"TST01", false, 0},        {"TST01_2B_001", false, 0}, {"TST01_1B_009", false, 0},
  };
  for (const Case& c : cases) {
    // The same pack goes through all the cases, so a name that is not found must also clear the
    // box selected before it: TST01_1B follows a successful selection and has to leave a null box
    // with 0 cuts.
    pack_.setCurrentBox(c.name);
    EXPECT_EQ(pack_.getCurrentBox() != nullptr, c.found) << c.name;
    EXPECT_EQ(pack_.getCutCount(), c.cuts) << c.name;
  }
  pack_.setCurrentBox("TST01_1B_002");
  // The argument is a cut number and the result its position in the box. Box 002 lists 4, 5, 4, so
  // number 4 gives 0 and number 5 gives 1; an unknown number or a null box gives -1.
  EXPECT_EQ(pack_.getBoxCutIndex(4), 0);  // the first of a duplicate
  EXPECT_EQ(pack_.getBoxCutIndex(5), 1);
  EXPECT_EQ(pack_.getBoxCutIndex(9), -1);
  EXPECT_EQ(pack_.getBoxCutIndex(nullptr, 4), -1);
  pack_.setCurrentBox("TST01_1B_003");
  char path[256];
  EXPECT_FALSE(pack_.makeCutPath(0, ".dpc", path, sizeof path));  // never named for a box of 0 cuts
}

TEST_F(DemoPackTest, CutsAreNamedByTheirNumberAndLoadedWhole) {
  mountPack();
  pack_.initialize();
  pack_.attach(kPack);
  pack_.setCurrentBox("TST01_1B_001");
  char path[256];
  // Index 1 of the cut list 1, 3 is number 3, so the file name ends in 003. Using the index itself
  // would give 001, a file that also exists, and the wrong cut would load unnoticed.
  ASSERT_TRUE(pack_.makeCutPath(1, ".dpc", path, sizeof path));
  EXPECT_STREQ(path, "DEMO:SCENE_FINISH/TST01/TST01_1B_001_003.dpc");
  // The caller owns the returned pack. A failed load also returns an object, an empty one, so
  // callers test isEmpty or isValid and not the pointer.
  std::unique_ptr<cDemoCutPack> c(pack_.loadCut(1));
  ASSERT_FALSE(c->isEmpty());
  ASSERT_TRUE(c->isValid());
  EXPECT_EQ(c->cutNumber, 3);
  EXPECT_STREQ(c->name, "TST01_1B_001");
  EXPECT_EQ(c->getCharacterCount(), 1);
  char name[128];
  c->getCharacterName(0, name, sizeof name);
  EXPECT_STREQ(name, "Rookie");
  cDemoCameraResource camera;
  // The track offset comes from the pack and setupResource checks it before the resource is used;
  // 30 frames confirm that this is the image of cut number 3.
  EXPECT_TRUE(c->setupResource(camera, c->getTrackOffset(cDemoCutPack::kTRACK_CAMERA)));
  EXPECT_EQ(camera.getFrameCount(), 30);
  cDemoLightResource light;
  EXPECT_FALSE(c->setupResource(light, c->getTrackOffset(cDemoCutPack::kTRACK_LIGHT)));  // absent
  char balloon[512];
  c->createBalloonFileName(balloon, sizeof balloon);
  // The balloon name is built from the pack, box and cut number alone: no .bln file is mounted
  // here.
  EXPECT_EQ(std::string(balloon), dir_.path() + "/TST01/TST01_1B_001_003.bln");
  // The preload list of cut 0.
  cDemoPack::PRELOADCHARACTER it;
  // The iterator holds the list's image while names are fetched. The call that returns false after
  // the last name also leaves the image null, so walk the list to its end before initializing the
  // iterator again.
  pack_.initPreloadCharacter(&it, 0);
  EXPECT_EQ(it.total, 2);
  char character[128];
  ASSERT_TRUE(pack_.getPreloadCharacterName(&it, character));
  EXPECT_STREQ(character, "Rookie");
  ASSERT_TRUE(pack_.getPreloadCharacterName(&it, character));
  EXPECT_STREQ(character, "Drifter");
  EXPECT_FALSE(pack_.getPreloadCharacterName(&it, character));
  EXPECT_EQ(it.image, nullptr);
  pack_.initPreloadCharacter(&it, 1);  // a missing list has no names
  EXPECT_FALSE(pack_.getPreloadCharacterName(&it, character));
}

TEST_F(DemoPackTest, ABackgroundLoadEndsWithTheCutOrAnEmptyPackWhenItFails) {
  mountPack();
  pack_.initialize();
  pack_.attach(kPack);
  pack_.setCurrentBox("TST01_1B_001");
  // A background load takes three steps: begin it, poll continueCutLoad while the file manager is
  // executed once a round, then collect the pack with endCutLoad. Without those executes the
  // request would not advance in this loop.
  pack_.beginCutLoad(0);
  // The limit of 1000 rounds keeps a load that never ends from hanging the test; the validity
  // check below then fails instead.
  int frames = 0;
  while (!pack_.continueCutLoad() && frames++ < 1000) gorlan::FileManager::_pInstance->execute();
  std::unique_ptr<cDemoCutPack> loaded(pack_.endCutLoad());
  ASSERT_TRUE(loaded->isValid());
  EXPECT_EQ(loaded->cutNumber, 1);
  cDemoCameraResource camera;
  EXPECT_TRUE(loaded->setupResource(camera, loaded->getTrackOffset(cDemoCutPack::kTRACK_CAMERA)));
  EXPECT_EQ(camera.getFrameCount(), 20);
  // Cut 1 of box 002 (number 5) is not in the archive: the request fails, the pack is empty.
  pack_.setCurrentBox("TST01_1B_002");
  pack_.beginCutLoad(1);
  frames = 0;
  while (!pack_.continueCutLoad() && frames++ < 1000) gorlan::FileManager::_pInstance->execute();
  // The loop can also stop at its round limit, so this separate call proves that a failed request
  // counts as finished.
  EXPECT_TRUE(pack_.continueCutLoad());
  std::unique_ptr<cDemoCutPack> failed(pack_.endCutLoad());
  EXPECT_TRUE(failed->isEmpty());
  EXPECT_EQ(failed->getCharacterCount(), 0);
}

TEST_F(DemoPackTest, AMissingHeaderLeavesThePackDetached) {
  mountPack();
  pack_.initialize();
  pack_.attach("NONE1");
  EXPECT_FALSE(pack_.isAttached());
  pack_.setCurrentBox("NONE1_1B_001");
  EXPECT_EQ(pack_.getCurrentBox(), nullptr);
  EXPECT_EQ(pack_.getCutCount(), 0);
  // With no box selected, both ways of loading still return an empty pack, never null.
  std::unique_ptr<cDemoCutPack> c(pack_.loadCut(0));
  EXPECT_TRUE(c->isEmpty());
  pack_.beginCutLoad(0);
  // Nothing was requested, so the load is finished at the first poll, without the file manager
  // being executed.
  EXPECT_TRUE(pack_.continueCutLoad());
  std::unique_ptr<cDemoCutPack> e(pack_.endCutLoad());
  EXPECT_TRUE(e->isEmpty());
  EXPECT_STREQ(e->name, "");
  // The data tree's rival keys name their packs; others none.
  EXPECT_STREQ(cDemoPack::findPackName("Rookie"), "HAR01");
  EXPECT_EQ(cDemoPack::findPackName("Nobody"), nullptr);
}

TEST_F(DemoPackTest, CaptionsLoadOnlyForChineseOutputAndFiveCharacterPacksNotEndingInZero) {
  const Bytes captions = demowriter::captionFile({{{u"Hi"}, 1, 110001}}, 1);
  // The same caption file is written under every name, so a refusal below can come only from the
  // length of the name, its last character or the language flag, not from a missing file.
  for (const char* name : {"TST01", "TST0", "TST010", "TST00"}) {
    ASSERT_TRUE(demowriter::writeFile(dir_.path() + "/CAPTION/" + name + ".chi", captions));
  }
  struct Case {
    const char* pack;
    bool chinese;
    bool loaded;
  } const cases[] = {{"TST01", true, true}, {"TST0", true, false}, {"TST010", true, false},
                     {"TST00", true, false}, {"TST01", false, false}};
  for (const Case& c : cases) {
    mount(c.pack, {{std::string(c.pack) + ".dph", header()}});
    if (c.chinese) {
      // The flag is static and outlives each case, so both branches write it; otherwise the last
      // case would inherit the Chinese setting of the one before.
      cDemoDatabase::flags |= cDemoDatabase::kFLAG_CHINESE;
    } else {
      cDemoDatabase::flags &= ~cDemoDatabase::kFLAG_CHINESE;
    }
    // A new pack for each case, so captions loaded by an earlier attach cannot be mistaken for
    // this one's.
    cDemoPack pack;
    pack.initialize();
    pack.attach(c.pack);
    // Captions are optional: a pack whose captions are not loaded must still attach.
    EXPECT_TRUE(pack.isAttached()) << c.pack;
    EXPECT_EQ(pack.captions.isValid(), c.loaded) << c.pack << " chinese " << c.chinese;
  }
}

TEST(DemoPack, CaptionIdentifiersAndEntries) {
  EXPECT_EQ(cDemoCaptionResource::identifierValue("1B0230"), 100000 + 10000 + 230);
  EXPECT_EQ(cDemoCaptionResource::identifierValue("2N0005"), 200000 + 40000 + 5);
  // A leading digit and a letter that are not known add nothing, so only the four-digit number is
  // left: 7.
  EXPECT_EQ(cDemoCaptionResource::identifierValue("9X0007"), 7);
  const Bytes file = demowriter::captionFile(
      {{{u"line one", u"line two", u"three"}, 1, 110230}, {{}, 0, 240005}, {{u"x"}, 31, 240005}}, 3);
  cDemoCaptionResource r;
  ASSERT_TRUE(r.initialize(file.data(), file.size(), "TST01"));
  EXPECT_EQ(r.searchIdentifier("1B0230"), 0);
  // Entry 1 has no text while entry 2, with the same identifier, has some. The search goes by
  // identifier alone and stops at the first, for which createCaption then returns null.
  EXPECT_EQ(r.searchIdentifier("2N0005"), 1);  // the first entry of that identifier
  EXPECT_EQ(r.searchIdentifier("3L0001"), -1);
  std::unique_ptr<cDemoCaption> caption(r.createCaption(0));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->lineCount, 3);
  // In "line two" index 5 is the 't' and index 7 the last letter, so index 8 is just past the end
  // and reads as 0.
  EXPECT_EQ(caption->getCodeUnit(1, 5), u't');
  EXPECT_EQ(caption->getCodeUnit(1, 8), 0);
  EXPECT_EQ(r.createCaption(1), nullptr);  // no text
  // Index 3 is one past the last entry, and -1 is what searchIdentifier returns for no match, so
  // its result can be passed on without a check.
  EXPECT_EQ(r.createCaption(3), nullptr);
  EXPECT_EQ(r.createCaption(-1), nullptr);
  cDemoCaptionResource empty;
  EXPECT_EQ(empty.searchIdentifier("1B0230"), -1);
  EXPECT_EQ(empty.createCaption(0), nullptr);
}

TEST(DemoPack, DamagedImagesAreRefused) {
  // Damaged cut packs: counts whose records do not fit, track offsets beyond the image.
  Bytes good = cut(10);
  // Each case overwrites one 32-bit field at a byte offset. The values are chosen for the
  // arithmetic: 0xFFFFFFFF is -1 when read as signed, 0x10000000 records of 16 bytes come to 0 in
  // 32 bits, and a small size added to 0xFFFFFFF0 wraps around.
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  } const cases[] = {
      {"character count", 8, 0x7FFFFFFFu}, {"extra count", 12, 0x10000000u}, {"overlay count", 16, 0xFFFFFFFFu},
      {"camera beyond", 148, 0xFFFFFFF0u},
  };
  for (const Case& c : cases) {
    // Start from the good image each time, so that just one field is damaged in a case.
    Bytes bad = good;
    demowriter::set32(bad, c.at, c.value);
    auto* buffer = new uint8_t[bad.size()];
    std::memcpy(buffer, bad.data(), bad.size());
    cDemoCutPack pack(nullptr, buffer, bad.size(), "X_1B_001", 1);
    cDemoCameraResource camera;
    // Only the last case touches the camera's offset, yet the camera must be refused in all four:
    // one bad count is enough to make the tracks unusable.
    EXPECT_FALSE(pack.setupResource(camera, pack.getTrackOffset(cDemoCutPack::kTRACK_CAMERA))) << c.what;
    char name[128];
    pack.getCharacterName(0, name, sizeof name);
    // Two outcomes are accepted: no characters at all, or a first character that still reads
    // correctly. The count is tested first, so the name is not compared when there is no character
    // to fill it.
    EXPECT_EQ(pack.getCharacterCount() == 0 || std::strcmp(name, "Rookie") == 0, true) << c.what;
  }
  // A truncated cut pack keeps nothing.
  for (size_t keep : {size_t{0}, size_t{100}, size_t{167}}) {
    // One byte more than is kept, so the length 0 also gets a real buffer; the pack is told only
    // the kept length.
    auto* buffer = new uint8_t[keep + 1];
    std::memcpy(buffer, good.data(), keep);
    cDemoCutPack pack(nullptr, buffer, keep, "X", 1);
    EXPECT_FALSE(pack.isValid()) << keep;
  }
}

}  // namespace

namespace {

// The data tree's pack of the first rival: its script chooses the box of scene 1B, the pack
// loads the box's cuts and every track of them sets up.
class DemoDataTreePack : public demo_test::DemoFixture {};

TEST_F(DemoDataTreePack, TheScriptChoosesABoxWhoseCutsAndTracksLoad) {
  std::map<std::string, Bytes> files = {{"HAR01.dph", mkdemo::packHeaderOf(0)}};
  // The number is appended to a fixed "00", which makes the three-digit file name only for cut
  // numbers below 10.
  for (int cutNumber : {1, 2}) files["HAR01_1B_001_00" + std::to_string(cutNumber) + ".dpc"] = mkdemo::cutOf(0, "1B", cutNumber);
  mount("HAR01", files);
  std::string error;
  // The script must be on disk before the scenario is initialized, because that call names it only
  // by its file name.
  ASSERT_TRUE(demowriter::writeFile(dir_.path() + "/scenario/HAR01.scn",
                                    demowriter::assembleScript(mkdemo::scenarioSource(0), &error)))
      << error;
  cDemoScenario scenario;
  scenario.initialize("HAR01.scn", "1B");
  ASSERT_EQ(scenario.getBoxCount(), 1);
  EXPECT_EQ(scenario.getFlags(), 3u);
  cDemoPack pack;
  pack.initialize();
  pack.attach(cDemoPack::findPackName("Rookie"));
  // The box name comes from the script and is looked up in the pack's header, so the two must
  // agree: a box missing from the header would give 0 cuts and end the test at the next line.
  pack.setCurrentBox(scenario.getBoxName(0));
  ASSERT_EQ(pack.getCutCount(), 2);
  for (int32_t i = 0; i < pack.getCutCount(); ++i) {
    std::unique_ptr<cDemoCutPack> c(pack.loadCut(i));
    ASSERT_TRUE(c->isValid()) << i;
    cDemoCameraResource camera;
    cDemoLightResource light;
    cDemoCarResource car;
    cDemoAudioResource voice, music;
    cDemoAnimResource anim;
    cDemoShapeResource shape;
    // Unlike the small cuts made above, these carry every track, so each kind of resource has to
    // accept its offset.
    EXPECT_TRUE(c->setupResource(camera, c->getTrackOffset(cDemoCutPack::kTRACK_CAMERA)));
    EXPECT_TRUE(c->setupResource(light, c->getTrackOffset(cDemoCutPack::kTRACK_LIGHT)));
    EXPECT_TRUE(c->setupResource(car, c->getTrackOffset(cDemoCutPack::kTRACK_CAR)));
    EXPECT_TRUE(c->setupResource(voice, c->getTrackOffset(cDemoCutPack::kTRACK_VOICE)));
    EXPECT_TRUE(c->setupResource(music, c->getTrackOffset(cDemoCutPack::kTRACK_MUSIC)));
    EXPECT_TRUE(c->setupResource(anim, c->getCharacterAnimOffset(0)));
    EXPECT_TRUE(c->setupResource(shape, c->getCharacterShapeOffset(0)));
    // The length differs by cut, 90 frames for index 0 and 120 for index 1, which shows that each
    // index loaded its own file.
    EXPECT_EQ(camera.getFrameCount(), 60 + 30 * (i + 1));
    EXPECT_EQ(car.getCarId(1), 31);  // RIVAL_CAR
    EXPECT_NE(anim.pLipParams, nullptr);
  }
}

}  // namespace
