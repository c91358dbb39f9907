// The rival database: course codes, ordinals, defaults, the rivals' car records and plates.
#include <string>

#include "game/app/seam/RivalTable.h"
#include "game/tests/playerdata/DatabaseFixture.h"
#include "game/util/System.h"

namespace {

// A course's index is its place in the order counted from 0, so Third is 2. Its type 0x13 has a
// bit above the four that the course code keeps.
const char kCourses[] =
    "[ CourseOrder ]\n1 = First\n2 = Second\n3 = Third\n"
    "[ First ]\nCourseType = 1\n[ Second ]\nCourseType = 2\n[ Third ]\nCourseType = 0x13\n";

// Each rival covers another path: Alpha has nearly all keys, Bravo an unknown car and only
// CarSpec2, Charlie an unknown course, Ghost no category at all and Delta no course.
const char kRivals[] =
    "[ RivalOrder ]\n"
    "1 = Alpha\n"
    "10 = Bravo\n"
    "2 = Charlie\n"
    "3 = Ghost\n"
    "4 = Delta\n"
    "[ Alpha ]\n"
    "Name = AlphaJ\n"
    "NameEng = Alpha E\n"
    "Team = TeamJ\n"
    "Course = Third\n"
    "Time = 1\n"
    "Dir = 1\n"
    "Weather = 2\n"
    "Weather2 = 3\n"
    "Car = CAR1\n"
    "CarSpec = SpecA\n"
    "CarAuraID = 7\n"
    "TimeTable = 80, -5, 70, 60\n"
    "KeepUpLength = 1.5, 2.5\n"
    "MlgPassBehind = bye\n"
    "HomeAreaID = 0x1F\n"
    "RaceBGMIndex = 12\n"
    "[ Bravo ]\n"
    "Course = Third\n"
    "CarSpec2 = SpecA\n"
    "CarAuraID = 8\n"
    "Car = NOCAR\n"
    "[ Charlie ]\n"
    "Course = Nowhere\n"
    "Time = 2\n"
    "[ Delta ]\n"
    "Time = 3\n"
    "CarSpec = SpecB\n"
    "CarSpec2 = SpecA\n";

// Several values are larger than their fields, such as EngineLevel 15 and the small plate number
// 1330, so the reader's masking and cutting shows. SpecB leaves out the plate and the parts set.
const char kSpecs[] =
    "[ SpecA ]\n"
    "CarID = 0x0001\n"
    "BodyColor = 2\n"
    "EngineLevel = 15\n"
    "FootworkLevel = 3\n"
    "MissionType = 3\n"
    "OptionFlag = 0x18\n"
    "CarFlag = 0x4000\n"
    "nump_area = \x95\x69\x90\xEC\n"  // the area 38 in Shift-JIS
    "nump_small = 1330\n"
    "nump_kana = \x82\xB3\n"
    "nump_large = 1234\n"
    "partsset_id = 0xFE01\n"
    "[ SpecB ]\n"
    "BodyColor = 9\n";

class RivalDBTest : public DatabaseFixture {
protected:
  // Writes the tables, then loads courses and cars but not the rivals. Rivals name their course
  // and car by key, and those become numbers only through loaded tables, so a test calls
  // loadRivals after this.
  void tables() {
    write("data/COURSE/COURSE_DATA.ini", kCourses);
    write("data/GAME/RIVAL_DATA.ini", kRivals);
    write("data/GAME/RIVALSPEC_DATA.ini", kSpecs);
    table("car_maker_info.txt", "1,A,AA,;");
    table("AA_car_info.txt", "2,0,C0,CAR0,0,;1,C1,CAR1,0,;");
    table("CAR1_car_partsset_info.txt", "1,0xFE01,Std,1,0x0101,0,0,;");
    loadCourses();
    loadCars();
  }
};

TEST_F(RivalDBTest, CourseCodesOrdinalsAndKeys) {
  tables();
  // This second table supplies only the local name and team. It must exist before loadRivals, and
  // rivals it does not list keep empty local names.
  write("data/GAME/utf8_jp_RIVAL_DATA.ini", "[ RivalOrder ]\n1 = Alpha\n[ Alpha ]\nName = LA\nTeam = LT\n");
  const cRivalDB& db = loadRivals();
  ASSERT_EQ(db.getRivalCount(), 5);
  EXPECT_EQ(db.slCourseCount, 3);
  const cRivalData& a = *db.getRival(0);
  EXPECT_STREQ(a.szRivalName, "Alpha");
  EXPECT_STREQ(a.szName, "AlphaJ");
  EXPECT_STREQ(a.szTeam, "TeamJ");
  // The code packs the course index in the low bits, the type from bit 16, the time from bit 20,
  // the weather from bit 24 and the direction from bit 28. The type 0x13 is reduced to 3, which
  // gives 0x12130002.
  EXPECT_EQ(a.ulCourseCode, 2u | 3u << 16 | 1u << 20 | 2u << 24 | 1u << 28);
  // The second code differs only in its weather, which comes from Weather2.
  EXPECT_EQ(a.ulCourseCode2, 2u | 3u << 16 | 1u << 20 | 3u << 24 | 1u << 28);
  // Below the top byte 0xFF come the ordinal on the course, the course index and the number from
  // RivalOrder: 0, 2 and 1 here. Bravo, second on the same course with order key 10, gets
  // 0xFF01020A.
  EXPECT_EQ(a.ulRivalID, 0xFF000201u);
  EXPECT_EQ(a.nCarID, 0x0001);
  EXPECT_EQ(a.ulCarAuraID, 7u);
  EXPECT_EQ(a.slTimeTable[1], -5);
  EXPECT_FLOAT_EQ(a.fKeepUpLength[1], 2.5f);
  EXPECT_STREQ(a.szMessage[6], "bye");
  EXPECT_EQ(a.uHomeArea, 0x1F);
  EXPECT_FLOAT_EQ(a.fMlgRangeMid, 40.0f);
  EXPECT_STREQ(a.szLocalName, "LA");
  EXPECT_STREQ(a.szLocalTeam, "LT");
  // "10" sorts before "2": Bravo is the second rival and the second on the third course.
  const cRivalData& b = *db.getRival(1);
  EXPECT_STREQ(b.szRivalName, "Bravo");
  EXPECT_EQ(b.getOrdinal(), 1);
  EXPECT_EQ(b.ulRivalID & 0xFFu, 10u);
  EXPECT_EQ(b.ulCarAuraID, 0u) << "8 and above give 0";
  // A car key that is not in the car table gives 0xFFFF.
  EXPECT_EQ(b.nCarID, 0xFFFF);
  EXPECT_EQ(b.slTimeTable[0], 90);
  EXPECT_EQ(b.slTimeTable[3], 90);
  EXPECT_EQ(b.carSpec.nCarID, 0xFFFF) << "no CarSpec: both stay cleared even with CarSpec2";
  EXPECT_EQ(b.carSpec2.nCarID, 0xFFFF);
  EXPECT_STREQ(b.szLocalName, "");
  // get takes the course index and the ordinal on that course and returns the stored record
  // itself, so addresses can be compared.
  EXPECT_EQ(db.get(2, 1), &b);
  EXPECT_EQ(db.get(2, 0), &a);
  EXPECT_EQ(db.get(2, 2), nullptr);
  // An unknown course: index 0xFF, type bits 0, the other keys still read.
  const cRivalData& c = *db.getRival(2);
  EXPECT_EQ(c.ulCourseCode, 0xFFu | 2u << 20);
  EXPECT_EQ(c.ulRivalID, 0xFF00FF02u);
  // A category that does not exist keeps the defaults and an empty name.
  const cRivalData& ghost = *db.getRival(3);
  EXPECT_STREQ(ghost.szRivalName, "");
  // The low byte 0xFF means no course, so the rival's id also carries 0xFF as its course.
  EXPECT_EQ(ghost.ulCourseCode, 0xFFFF00FFu);
  EXPECT_EQ(ghost.ulRivalID, 0xFF00FF03u);
  // No "Course": the time is not read, the codes keep their defaults.
  const cRivalData& d = *db.getRival(4);
  EXPECT_EQ(d.ulCourseCode, 0xFFFF00FFu);
  EXPECT_EQ(d.carSpec.nColorIdx, 9);
  EXPECT_EQ(d.carSpec2.nColorIdx, 2);
  EXPECT_EQ(db.get("Delta"), &d);
  // Keys are compared with their case.
  EXPECT_EQ(db.get("delta"), nullptr);
  EXPECT_EQ(cRivalDB::getRivalFlags(), 7);
}

TEST_F(RivalDBTest, ThePublishedDatabaseAnswersTheRaceRivalTable) {
  tables();
  const cRivalDB& db = loadRivals();
  const iRivalTable* rivals = iRivalTable::get();
  ASSERT_EQ(rivals, &db);
  EXPECT_EQ(rivals->getRivalCount(), 5);
  // Entries run from 0 to 3. An index outside the table or the rivals gives 0, unlike a rival
  // whose TimeTable is absent, which gives the default 90.
  struct Case {
    int32_t rival, entry, value;
  } cases[] = {
      {0, 0, 80},
      {0, 1, -5},
      {0, 3, 60},
      {1, 2, 90},
      // outside the table or the rivals
      {0, 4, 0},
      {0, -1, 0},
      {5, 0, 0},
      {-1, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(rivals->getTimeTable(c.rival, c.entry), c.value) << c.rival << "/" << c.entry;
  EXPECT_EQ(rivals->getRaceSongIndex(0), 12);
  EXPECT_EQ(rivals->getRaceSongIndex(9), -1);
  // Destroying the database also withdraws it from the seam, so get() leaves no dangling pointer
  // behind.
  rivals_.reset();
  EXPECT_EQ(iRivalTable::get(), nullptr);
}

// What the game top reads through the rival-table seam, installed while the table exists.
TEST_F(RivalDBTest, TheSeamAnswersFromTheTable) {
  tables();
  std::string rivals = kRivals;
  const std::string charlie = "[ Charlie ]\n";
  // The brackets in the search text matter: the bare name occurs first in RivalOrder, and a key
  // inserted there would not belong to Charlie's category.
  rivals.insert(rivals.find(charlie) + charlie.size(), "RaceBGMIndex = 5\n");
  write("data/GAME/RIVAL_DATA.ini", rivals);
  EXPECT_EQ(iRivalTable::get(), nullptr);
  const cRivalDB& db = loadRivals();
  const iRivalTable* seam = iRivalTable::get();
  ASSERT_EQ(seam, &db);
  EXPECT_EQ(seam->getRivalCount(), 5);
  struct Case {
    int32_t course;
    int32_t rivals;
  };
  // Courses count only the rivals that race on them. Charlie, Ghost and Delta carry the course
  // byte 0xFF, yet asking for course 255 still gives 0.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{3, 0}, Case{-1, 0}, Case{255, 0}}) {
    EXPECT_EQ(seam->getCourseRivalCount(c.course), c.rivals) << "course " << c.course;
  }
  struct Rival {
    const char* key;
    int32_t index;
    uint32_t id;
    int32_t song;
  };
  // Ghost is left out because its record has an empty key. Bravo and Delta have no RaceBGMIndex
  // and give 0, which differs from the -1 for an index outside the table.
  for (const Rival& r : {Rival{"Alpha", 0, 0xFF000201u, 12}, Rival{"Bravo", 1, 0xFF01020Au, 0},
                         Rival{"Charlie", 2, 0xFF00FF02u, 5}, Rival{"Delta", 4, 0xFF00FF04u, 0}}) {
    EXPECT_EQ(seam->findRival(r.key), r.index) << r.key;
    // The key leads to the index and the index back to the same key.
    EXPECT_STREQ(seam->getRivalKey(r.index), r.key);
    EXPECT_EQ(seam->getRivalID(r.index), r.id) << r.key;
    EXPECT_EQ(seam->getRaceSongIndex(r.index), r.song) << r.key;
  }
  for (int32_t outside : {-1, 5, 256}) {
    EXPECT_EQ(seam->getRivalKey(outside), nullptr);
    EXPECT_EQ(seam->getRivalID(outside), 0xFFFFFFFFu);
    EXPECT_EQ(seam->getRaceSongIndex(outside), -1);
  }
  EXPECT_EQ(seam->findRival("Nobody"), -1);
  EXPECT_EQ(seam->findRival(nullptr), -1);
  rivals_.reset();
  EXPECT_EQ(iRivalTable::get(), nullptr);
}

TEST_F(RivalDBTest, ThePublishedDatabaseAnswersTheStorysRecordLookUps) {
  tables();
  const cRivalDB& db = loadRivals();
  const iRivalTable* rivals = iRivalTable::get();
  ASSERT_EQ(rivals, &db);
  EXPECT_EQ(rivals->findRivalRecord("Bravo"), db.getRival(1));
  EXPECT_EQ(rivals->findRivalRecord("bravo"), nullptr);
  EXPECT_EQ(rivals->findRivalRecord(nullptr), nullptr);
  // Alpha and Bravo race on the third course (index 2), in that order.
  EXPECT_EQ(rivals->findRivalAt(2, 0), db.getRival(0));
  EXPECT_EQ(rivals->findRivalAt(2, 1), db.getRival(1));
  EXPECT_EQ(rivals->findRivalAt(2, 2), nullptr);
  EXPECT_EQ(rivals->getRivalRecord(4), db.getRival(4));
  EXPECT_EQ(rivals->getRivalRecord(5), nullptr);
  EXPECT_EQ(rivals->getRivalRecord(-1), nullptr);
}

TEST_F(RivalDBTest, CarRecordKeysMasksAndPlate) {
  tables();
  const cRivalDB& db = loadRivals();
  const cCarSpec& s = db.getRival(0)->carSpec;
  EXPECT_EQ(s.nCarID, 0x0001);
  EXPECT_EQ(s.nColorIdx, 2);
  // The spec has 15, and 15 & 7 = 7.
  EXPECT_EQ(s.getLevel(cCarSpec::kTUNE_ENGINE), 7u) << "masked to three bits";
  EXPECT_EQ(s.getLevel(cCarSpec::kTUNE_FOOTWORK), 3u);
  EXPECT_EQ(s.getLevel(cCarSpec::kTUNE_BODY), 0u);
  // MissionType = 3 in the spec reads back as 1.
  EXPECT_EQ(s.getMissionType(), 1u);
  EXPECT_EQ(s.OptionFlags, 0x18);
  EXPECT_EQ(s.CarFlags, 0x4000u);
  EXPECT_EQ(s.plate.idArea, 38);
  EXPECT_EQ(s.plate.idKana, 10);
  // Only the last three digits of 1330 are kept.
  EXPECT_EQ(s.plate.nSmlNumber, 330);
  EXPECT_EQ(s.plate.nLrgNumber, 1234);
  EXPECT_EQ(s.partsInfo[0], 0xFE01) << "the car knows the set";
  // A spec names one parts set, which goes into the first entry; the next keeps the empty value
  // 0xFF00.
  EXPECT_EQ(s.partsInfo[1], 0xFF00);
  EXPECT_EQ(db.getRival(0)->carSpec2.nCarID, 0x0001) << "CarSpec2 absent: CarSpec's category";
  // Absent plate keys: the area is unknown, so area and kana become 0; numbers 0.
  const cCarSpec& b = db.getRival(4)->carSpec;
  EXPECT_EQ(b.plate.idArea, 0);
  EXPECT_EQ(b.plate.idKana, 0);
  EXPECT_EQ(b.plate.nLrgNumber, 0);
  EXPECT_EQ(b.partsInfo[0], 0xFF00);
  cCarSpec unknown;
  rivals_->setRivalCarSpec(&unknown, "NoSuchSpec");
  // 25 is the value a new record starts with. A category that exists but has no plate keys writes
  // 0 instead, as SpecB does above.
  EXPECT_EQ(unknown.plate.idArea, 25) << "an unknown category leaves the car record";
}

TEST_F(RivalDBTest, EnglishNamesEmptyDatabaseAndTheLimit) {
  ::testing::internal::CaptureStderr();
  // No table has been written yet, so this load finds no file: the database is empty but usable,
  // and look-ups give null.
  EXPECT_EQ(loadRivals().get("Alpha"), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ERROR: rival table ./data/GAME/RIVAL_DATA.ini cannot be read: it cannot be opened (No such file or "
            "directory); the story has no rival\n")
      << "the missing table named once";
  EXPECT_EQ(rivals_->getRivalCount(), 0);
  tables();
  cSystem system;
  // The language is read from the system singleton during the load; 1 selects NameEng. The object
  // is local to this test, so the pointer is reset below before it goes out of scope.
  tSingletonSupport<cSystem>::_pInstance = &system;
  system.Config.nLanguage = 1;
  EXPECT_STREQ(loadRivals().getRival(0)->szName, "Alpha E");
  tSingletonSupport<cSystem>::_pInstance = nullptr;
  std::string many = "[ RivalOrder ]\n";
  // Order keys sort as text, and starting at 1000 gives each four digits, so text order and number
  // order agree.
  for (int i = 0; i < 300; ++i) many += std::to_string(1000 + i) + " = R" + std::to_string(i) + "\n";
  write("data/GAME/RIVAL_DATA.ini", many);
  // The 300 entries are cut to 256. None has a category of its own, yet they count, as Ghost does.
  EXPECT_EQ(loadRivals().getRivalCount(), 256);
}

}  // namespace
