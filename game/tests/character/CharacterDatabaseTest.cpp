// The character database: the order of the characters, the paths into the character archive
// when it opens and as written when it does not, the first of equal names, and the table left
// usable by missing sections; the data tree's own table.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "files/FileManager.h"
#include "game/camera/CourseCodeNames.h"
#include "game/character/RivalSceneDB.h"
#include "game/tests/character/CharacterFixture.h"
#include "game/timeattack/TARivalFiles.h"
#include "tools/xafwriter/XafWriter.h"

namespace {

class CharacterDatabase : public character_test::CharacterFixture {
protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    ::mkdir("data/CHARACTER", 0700);
  }
  static void writeData(const std::string& text) {
    ASSERT_TRUE(character_test::writeText("data/CHARACTER/CHARACTER_DATA.ini", text));
  }
  static void writeArchive() {
    xafwriter::XafWriter xaf;
    const int top = xaf.directory(-1, "CHARACTER");
    xaf.file(top, "X.zfo", xafwriter::Bytes{1, 2, 3});
    ASSERT_TRUE(xaf.writeFile("data/CHARACTER.xaf"));
  }
  static std::vector<std::string> names(const cRivalSceneDB& db) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < db.getInfoNumber(); ++i) out.push_back(db.getInfo(i)->name);
    return out;
  }
};

const char kOrdered[] =
    "[ SHADOW ]\nModel = ./data/CHARACTER/X.zfo\n\n"
    "[ CharacterOrder ]\n2 = P\n10 = Q\n1 = R\n\n"
    "[ P ]\nEntity = ./data/CHARACTER/P.zfo\nEdge = model/p\n\n"
    "[ Q ]\nEntity = abc./data/d\nEdge = ./data/CHARACTER/Q.edg\n\n"
    "[ R ]\nEdge = ./data/CHARACTER/R.edg\n";

TEST_F(CharacterDatabase, CharactersComeInTheReadersOrderOfKeys) {
  writeData(kOrdered);
  cRivalSceneDB db;
  EXPECT_FALSE(db.isXafOpen());
  EXPECT_EQ(names(db), (std::vector<std::string>{"R", "Q", "P"}));
  // Without the archive every path is as written; a missing key is an empty path.
  EXPECT_EQ(db.getShadowModel(), "./data/CHARACTER/X.zfo");
  EXPECT_EQ(db.strShadowModel, db.getShadowModel());
  EXPECT_EQ(db.getInfo(0)->entity, "");
  EXPECT_EQ(db.getInfo(0)->edge, "./data/CHARACTER/R.edg");
  EXPECT_EQ(db.getInfo(1)->entity, "abc./data/d");
  EXPECT_EQ(db.getInfo(2)->entity, "./data/CHARACTER/P.zfo");
  EXPECT_EQ(db.getInfo(2)->edge, "model/p");
  EXPECT_EQ(db.getInfo(3), nullptr);
  EXPECT_EQ(db.getIndex("P"), 2);
  EXPECT_EQ(db.getIndex("p"), -1);
  EXPECT_EQ(db.getIndex(nullptr), -1);
}

TEST_F(CharacterDatabase, WithTheArchiveThePathsLieInItsVolume) {
  writeData(kOrdered);
  writeArchive();
  {
    cRivalSceneDB db;
    ASSERT_TRUE(db.isXafOpen());
    EXPECT_EQ(db.getShadowModel(), "CHARACTER:CHARACTER/X.zfo");
    EXPECT_EQ(db.getInfo(2)->entity, "CHARACTER:CHARACTER/P.zfo");
    EXPECT_EQ(db.getInfo(2)->edge, "CHARACTER:model/p");
    EXPECT_EQ(db.getInfo(1)->entity, "CHARACTER:d");
    // An empty path names the volume alone, which holds no file.
    EXPECT_EQ(db.getInfo(0)->entity, "CHARACTER:");
    EXPECT_EQ(db.getInfo(0)->name, "R");
    std::string path = "./data/x/./data/y";
    db.convToXaf(path);
    EXPECT_EQ(path, "CHARACTER:x/./data/y");
    // The volume serves while the table exists: a second mount under the name is refused.
    gorlan::VolumeXAF other;
    ASSERT_TRUE(other.open("data/CHARACTER.xaf", 2048));
    EXPECT_FALSE(gorlan::FileManager::_pInstance->registerVolume(&other, cRivalSceneDB::s_xafVolume));
    // Reloading mounts it again.
    db.initialize("./data/CHARACTER/CHARACTER_DATA.ini");
    EXPECT_TRUE(db.isXafOpen());
    db.destroy();
    EXPECT_FALSE(db.isXafOpen());
    EXPECT_EQ(db.getInfoNumber(), 0u);
    EXPECT_TRUE(db.getShadowModel().empty());
    EXPECT_TRUE(gorlan::FileManager::_pInstance->registerVolume(&other, cRivalSceneDB::s_xafVolume));
    gorlan::FileManager::_pInstance->unregisterVolume(cRivalSceneDB::s_xafVolume);
  }
  // The destructor lets the name go.
  {
    cRivalSceneDB db;
    EXPECT_TRUE(db.isXafOpen());
  }
  gorlan::VolumeXAF again;
  ASSERT_TRUE(again.open("data/CHARACTER.xaf", 2048));
  EXPECT_TRUE(gorlan::FileManager::_pInstance->registerVolume(&again, cRivalSceneDB::s_xafVolume));
  gorlan::FileManager::_pInstance->unregisterVolume(cRivalSceneDB::s_xafVolume);
}

TEST_F(CharacterDatabase, TheFirstOfEqualNamesIsFound) {
  writeData("[ CharacterOrder ]\n1 = A\n2 = B\n3 = A\n\n[ A ]\nEntity = a.zfo\n\n[ B ]\nEntity = b.zfo\n");
  cRivalSceneDB db;
  EXPECT_EQ(names(db), (std::vector<std::string>{"A", "B", "A"}));
  EXPECT_EQ(db.getIndex("A"), 0);
  EXPECT_EQ(db.getIndex("B"), 1);
  EXPECT_EQ(db.getIndex("C"), -1);
}

TEST_F(CharacterDatabase, MissingSectionsLeaveAUsableTable) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"no sections", "", {}},
      {"no order", "[ SHADOW ]\nModel = s.zfo\n[ A ]\nEntity = a.zfo\n", {}},
      {"no shadow, an order naming no section", "[ CharacterOrder ]\n1 = Ghost\n", {"Ghost"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeData(c.text);
    cRivalSceneDB db;
    EXPECT_EQ(names(db), c.names);
    for (uint32_t i = 0; i < db.getInfoNumber(); ++i) {
      EXPECT_TRUE(db.getInfo(i)->entity.empty());
      EXPECT_TRUE(db.getInfo(i)->edge.empty());
    }
  }
  ASSERT_EQ(::unlink("data/CHARACTER/CHARACTER_DATA.ini"), 0);
  cRivalSceneDB db;
  EXPECT_EQ(db.getInfoNumber(), 0u);
  EXPECT_TRUE(db.getShadowModel().empty());
}

TEST_F(CharacterDatabase, TheDataTreesTableNamesEveryRival) {
  writeCharacters();
  cRivalSceneDB db;
  // The story rivals in their order, then the time-attack rivals of the result's comment
  // scenes of every course of the course table, in the comment table's order.
  std::vector<std::string> expected = {"Rookie", "Drifter", "Veteran", "Ace"};
  for (const ta_rivals::Course& course : ta_rivals::kCourse) {
    if (std::find(std::begin(course_names::kCodeName), std::end(course_names::kCodeName), std::string(course.name)) ==
        std::end(course_names::kCodeName)) {
      continue;
    }
    for (const auto& rival : course.key) {
      for (const char* key : rival) {
        if (key != nullptr) expected.emplace_back(key);
      }
    }
  }
  ASSERT_GT(expected.size(), 20u);
  EXPECT_EQ(names(db), expected);
  EXPECT_EQ(db.getShadowModel(), "./data/CHARACTER/chr_shadow.zfo");
  EXPECT_EQ(db.getInfo(3)->entity, "./data/CHARACTER/Ace/Ace.zfo");
  EXPECT_EQ(db.getInfo(3)->edge, "./data/CHARACTER/Ace/Ace.edg");
}

}  // namespace
