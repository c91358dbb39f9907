// The loose-file cuts' tables: the scene table from the profile's sections other than "Common",
// the sequence table from the sequence file with its scene order, the exact-name lookups and
// the paths of a scene's files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/character/DemoDatabase.h"
#include "game/tests/character/DemoFixture.h"

namespace {

// Writes a profile and a sequence file, has cDemoDatabase build its tables from them and checks
// the rows, lookups and file paths. start() keeps a fixed order: files first, then the static
// names, then initialize(). Scene rows come out sorted by section name, and a sequence stores
// scene row numbers, so its expected lists depend on that sorting. The tables are static, so
// TearDown() checks that both are empty again after each test.
class DemoSequenceTable : public demo_test::DemoFixture {
protected:
  void TearDown() override {
    DemoFixture::TearDown();
    // start() handed over a pointer into sequences_, which dies with the fixture, so a literal
    // takes its place.
    cDemoDatabase::demoSequenceName = "./data/DEMO/DEMO_SEQ.ini";
    EXPECT_EQ(cDemoDatabase::nbScnInfo, 0) << "terminate frees the scene table";
    EXPECT_EQ(cDemoDatabase::nbSeqInfo, 0) << "and the sequence table";
  }
  // The profile and sequence files, then the database made from them.
  void start(const std::string& profile, const std::string& sequences) {
    profile_ = dir_.file("DEMO_DATA.ini");
    sequences_ = dir_.file("DEMO_SEQ.ini");
    ASSERT_TRUE(demowriter::writeText(profile_, profile));
    ASSERT_TRUE(demowriter::writeText(sequences_, sequences));
    // Both paths are members rather than locals so that these pointers stay valid until
    // TearDown().
    cDemoDatabase::demoProfileName = profile_.c_str();
    cDemoDatabase::demoSequenceName = sequences_.c_str();
    cDemoDatabase::xafPath = "";
    cDemoDatabase::initialize();
  }
  static std::vector<int32_t> scenes(const char* sequence) {
    const long s = cDemoDatabase::getSequenceInfoHandle(sequence);
    // An unknown name gives the single row -1, which no expected list here equals, so the
    // comparison fails instead of indexing the table with a negative row.
    if (s < 0) return {-1};
    const cDemoDatabase::SEQINFO& row = cDemoDatabase::pSeqInfoTbl[s];
    return std::vector<int32_t>(row.pScene, row.pScene + row.nbScene);
  }
  // Eight scenes S0 to S7 (rows 0 to 7: the reader delivers categories sorted).
  static std::string eightScenes() {
    std::string text = "[ Common ]\nDemoPath = ./data/DEMO\n";
    for (int i = 0; i < 8; ++i) text += "[ S" + std::to_string(i) + " ]\nDir = dir" + std::to_string(i) + "\n";
    return text;
  }
  std::string profile_, sequences_;
};

TEST_F(DemoSequenceTable, TheProfilesSectionsOtherThanCommonAreTheScenes) {
  // Opening comes first in the file but second in the table, because Closing sorts before it.
  start("[ Common ]\nDemoPath = /demo\n[ Opening ]\ndir = talk01\nContent = talk01.dcn\nBALLOON = talk01.bln\n"
        "Other = x\n[ Closing ]\nDir = talk02\n",
        "");
  ASSERT_EQ(cDemoDatabase::nbScnInfo, 2);
  EXPECT_STREQ(cDemoDatabase::pScnInfoTbl[0].name, "Closing");
  EXPECT_STREQ(cDemoDatabase::pScnInfoTbl[0].dir, "talk02");
  EXPECT_STREQ(cDemoDatabase::pScnInfoTbl[0].content, "") << "a missing key leaves its field empty";
  const long opening = cDemoDatabase::getSceneInfoHandle("Opening");
  ASSERT_EQ(opening, 1);
  EXPECT_STREQ(cDemoDatabase::pScnInfoTbl[1].dir, "talk01") << "keys in any letter case";
  EXPECT_STREQ(cDemoDatabase::pScnInfoTbl[1].balloon, "talk01.bln");
  EXPECT_EQ(cDemoDatabase::getSceneInfoHandle("opening"), -1) << "names compare exactly";
  EXPECT_EQ(cDemoDatabase::getSceneInfoHandle("Common"), -1);
  EXPECT_STREQ(cDemoDatabase::createSceneContentsFileName(opening), "/demo/talk01/talk01.dcn");
  EXPECT_STREQ(cDemoDatabase::createSceneBalloonFileName(opening), "/demo/talk01/talk01.bln");
  // With two scenes, 2 is the first row past the end, and -1 is what a failed lookup returns, so a
  // caller may pass a handle on without testing it.
  EXPECT_EQ(cDemoDatabase::createSceneContentsFileName(2), nullptr);
  EXPECT_EQ(cDemoDatabase::createSceneContentsFileName(-1), nullptr);
  EXPECT_STREQ(cDemoDatabase::demoPath, "/demo") << "Common's keys as before";
}

TEST_F(DemoSequenceTable, ASequenceHoldsItsScenesInTheTablesOrder) {
  // The reader keeps a file's order when the file is already sorted by category and key.
  start(eightScenes(),
        "[ A ]\nScene = S5\nScene = S4\nScene = S3\n[ B ]\nScene = S2\nScene = S7\n"
        "[ C ]\nScene = S1\nScene = Nowhere\nScene = S6\nother = S0\n[ D ]\n[ E ]\nScene = S0\nScene = S5\nScene = S1\n");
  ASSERT_EQ(cDemoDatabase::nbSeqInfo, 4);
  // The expected lists of A, B, C and E fit one rule: first row plus last row minus the entry's
  // own row. Here 5 + 3 - 5, 5 + 3 - 4 and 5 + 3 - 3 give 3, 4 and 5. In E the middle entry
  // becomes 0 + 1 - 5 = -4, which is no row.
  EXPECT_EQ(scenes("A"), (std::vector<int32_t>{3, 4, 5}));
  EXPECT_EQ(scenes("B"), (std::vector<int32_t>{7, 2}));
  EXPECT_EQ(scenes("C"), (std::vector<int32_t>{6, 1})) << "a name that is no scene is dropped";
  EXPECT_EQ(cDemoDatabase::getSequenceInfoHandle("D"), -1) << "a section without entries holds nothing to read";
  // Out of order the formula can leave the table: such a row names no file.
  EXPECT_EQ(scenes("E"), (std::vector<int32_t>{1, -4, 0}));
  EXPECT_EQ(cDemoDatabase::createSceneContentsFileName(-4), nullptr);
  EXPECT_EQ(cDemoDatabase::getSequenceInfoHandle("a"), -1);
}

TEST_F(DemoSequenceTable, ASequenceKeepsThirtyTwoScenesAndLongPathsNameNoFile) {
  std::string seq = "[ Long ]\n";
  for (int i = 0; i < 33; ++i) seq += "Scene = S1\n";
  std::string profile = eightScenes() + "[ T ]\nDir = " + std::string(120, 'd') + "\nContent = " + std::string(120, 'c') + "\n";
  start(profile, seq);
  EXPECT_EQ(scenes("Long").size(), 32u) << "the 33rd is dropped";
  const long t = cDemoDatabase::getSceneInfoHandle("T");
  ASSERT_GE(t, 0);
  // Path, folder and file are joined by slashes. The profile's ./data/DEMO would give 11 + 1 + 120
  // + 1 + 120 = 253 characters, which fits; 20 in place of 11 gives 262. This stands after start()
  // because initialize() fills demoPath from the profile.
  std::snprintf(cDemoDatabase::demoPath, sizeof cDemoDatabase::demoPath, "%s", std::string(20, 'p').c_str());
  EXPECT_EQ(cDemoDatabase::createSceneContentsFileName(t), nullptr) << "over 255 characters";
  EXPECT_STREQ(cDemoDatabase::sceneInfoNameBuf, "");
}

TEST_F(DemoSequenceTable, WithoutItsFilesBothTablesAreEmpty) {
  // start() would write both files, so the names are set by hand here.
  cDemoDatabase::demoProfileName = "";
  cDemoDatabase::demoSequenceName = "./no/such/DEMO_SEQ.ini";
  cDemoDatabase::xafPath = "";
  cDemoDatabase::initialize();
  EXPECT_EQ(cDemoDatabase::nbScnInfo, 0);
  EXPECT_EQ(cDemoDatabase::nbSeqInfo, 0);
  EXPECT_EQ(cDemoDatabase::getSceneInfoHandle("S0"), -1);
  EXPECT_EQ(cDemoDatabase::getSequenceInfoHandle("A"), -1);
}

}  // namespace
