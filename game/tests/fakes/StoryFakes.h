// Fakes of what the story rivals, the rival scenes and the session's play reach: a rival table
// of hand-made records (index words composed as the rival table composes them), a course table
// of names and types, a car table that knows part types, a small story cast of its own, the
// player data's record makers (fake player records), a scripted random source and the
// player's car program with its race counts. StoryWorld installs them all and puts every
// global back when it goes.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/app/GameSession.h"
#include "game/app/StoryRoles.h"
#include "game/app/seam/CarProgram.h"
#include "game/app/seam/CarTable.h"
#include "game/app/seam/CourseTable.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/app/seam/RivalTable.h"
#include "game/playerdata/RivalDB.h"
#include "game/tests/fakes/CabinetFakes.h"

namespace story_fakes {

// Records in table order; add() composes the index word from the record's index, course and
// the next free position on that course.
class FakeRivalTable : public iRivalTable {
public:
  cRivalData& add(const std::string& key, int32_t course, uint32_t flags = 0) {
    records.emplace_back();
    cRivalData& r = records.back();
    std::strncpy(r.szRivalName, key.c_str(), sizeof r.szRivalName - 1);
    std::strncpy(r.szName, ("Name of " + key).c_str(), sizeof r.szName - 1);
    const int32_t position = perCourse[course]++;
    r.ulRivalID = 0xFF000000u | static_cast<uint32_t>(position) << 16 | static_cast<uint32_t>(course) << 8 |
                  static_cast<uint32_t>(records.size() - 1);
    r.ulFlags = flags;
    return r;
  }

  int32_t getRivalCount() const override { return static_cast<int32_t>(records.size()); }
  int32_t getTimeTable(int32_t index, int32_t entry) const override {
    const cRivalData* r = getRivalRecord(index);
    return r != nullptr && entry >= 0 && entry < kTimeTableEntries ? r->slTimeTable[entry] : 0;
  }
  int32_t getRaceSongIndex(int32_t) const override { return 0; }
  const char* getRivalKey(int32_t index) const override {
    const cRivalData* r = getRivalRecord(index);
    return r != nullptr ? r->szRivalName : nullptr;
  }
  uint32_t getRivalID(int32_t index) const override {
    const cRivalData* r = getRivalRecord(index);
    return r != nullptr ? r->ulRivalID : 0xFFFFFFFFu;
  }
  const cRivalData* getRivalRecord(int32_t index) const override {
    return index >= 0 && index < getRivalCount() ? &records[static_cast<size_t>(index)] : nullptr;
  }
  int32_t findRival(const char* key) const override {
    if (key == nullptr) return -1;
    for (size_t i = 0; i < records.size(); ++i) {
      if (std::strcmp(records[i].szRivalName, key) == 0) return static_cast<int32_t>(i);
    }
    return -1;
  }
  const cRivalData* findRivalAt(int32_t course, int32_t position) const override {
    for (const cRivalData& r : records) {
      if (r.getCourseIndex() == course && r.getOrdinal() == position) return &r;
    }
    return nullptr;
  }
  int32_t getCourseRivalCount(int32_t course) const override {
    auto it = perCourse.find(course);
    return it != perCourse.end() ? it->second : 0;
  }

  std::vector<cRivalData> records;  // reserved by the world, so records never move
  std::map<int32_t, int32_t> perCourse;
};

class FakeCourseTable : public iCourseTable {
public:
  struct Course {
    std::string name;
    int32_t type;
  };
  std::vector<Course> courses;
  int32_t getCourseCount() const override { return static_cast<int32_t>(courses.size()); }
  const char* getCourseName(int32_t c) const override {
    return c >= 0 && c < getCourseCount() ? courses[static_cast<size_t>(c)].name.c_str() : nullptr;
  }
  int32_t getCourseType(int32_t c) const override {
    return c >= 0 && c < getCourseCount() ? courses[static_cast<size_t>(c)].type : 0;
  }
  int32_t getCheckpointCount(int32_t) const override { return 0; }
  int32_t getLapCount(int32_t) const override { return 0; }
};

// Part types by (car, part); every other pair is unknown.
class FakePartTable : public iCarTable {
public:
  std::map<std::pair<uint16_t, uint16_t>, int32_t> types;
  int32_t getMakerCount() const override { return 1; }
  int32_t getModelCount(int32_t) const override { return 1; }
  int32_t getCarCount() const override { return 1; }
  int32_t getPartType(uint16_t car, uint16_t part) const override {
    auto it = types.find({car, part});
    return it != types.end() ? it->second : -1;
  }
};

// The player's car program as the rival scenes read it after a race.
class CountingProgram : public iCarProgram {
public:
  void init(unsigned long) override {}
  void tick(unsigned long) override {}
  void exit() override {}
  void customUpdate() override {}
  void customDraw() override {}
  void changeCondition(long) override {}
  void setEngineID(unsigned long) override {}
  int32_t getWallHitCount() const override { return wallHits; }
  int32_t getCollidedRivalCount() const override { return collisions; }
  uint32_t getConditionFlags() const override { return conditions; }
  int32_t wallHits = 0;
  int32_t collisions = 0;
  uint32_t conditions = 0;
};

// Hands out the values of a script in order, then 0.
struct ScriptedRandom {
  static inline std::vector<int> values;
  static inline size_t next = 0;
  static int draw() { return next < values.size() ? values[next++] : 0; }
  static void script(std::vector<int> v) {
    values = std::move(v);
    next = 0;
  }
};

// The records the player data's maker made.
struct MadeRecords {
  static inline std::vector<cabinet_fakes::FakePlayer*> records;
  static void reset() { records.clear(); }
};

// A story of three courses and its cast: course 0 "Home" (the home course, whose master comes
// last), 1 "Pass" and 7 "Final"; courses 2 to 6 ("C2".."C6") and 8 "Hidden" (type -1) are off
// the story. The final course lies past the seven whose conquest opens its Dravik rival.
inline const cStoryRoles kTestRoles = {
    {"HOME_MASTER", "FINAL_BRAVEL", "FINAL_DRAVIK", "FINAL_OZMAR", "FINAL_CORTAIN", "PASS_OZMAR", "LAKE_DUBLO",
     "SECOND_HALVERN", "THIRD_ZENTOR", "HOME_BRAVEL", "PASS_LUNVAR", "FIFTH_GASPIN", "SIXTH_PENDRA"},
    "Home",
    "PASSWORD",
    {"Home", "Pass", "Final"},
};

// Installs every fake above (the rival table empty) and the test roles; TearDown-safe.
class StoryWorld {
public:
  StoryWorld() {
    rivals.records.reserve(64);
    courses.courses = {{"Home", 1}, {"Pass", 1}, {"C2", 1},    {"C3", 2},     {"C4", 1},
                       {"C5", 2},   {"C6", 1},   {"Final", 3}, {"Hidden", -1}};
    iRivalTable::install(&rivals);
    iCourseTable::install(&courses);
    iCarTable::install(&parts);
    iCardIF::install(&card);
    cStoryRoles::install(&kTestRoles);
    iPlayerRecord::Makers makers;
    makers.newRecord = []() -> iPlayerRecord* {
      auto* r = new cabinet_fakes::FakePlayer();
      MadeRecords::records.push_back(r);
      return r;
    };
    savedMakers_ = iPlayerRecord::makers();
    iPlayerRecord::installMakers(makers);
    MadeRecords::reset();
    savedRandom_ = cGameSession::_pRandom;
  }
  ~StoryWorld() {
    iRivalTable::install(nullptr);
    iCourseTable::install(nullptr);
    iCarTable::install(nullptr);
    iCardIF::install(nullptr);
    cStoryRoles::install(nullptr);
    iPlayerRecord::installMakers(savedMakers_);
    MadeRecords::reset();
    cGameSession::_pRandom = savedRandom_;
  }
  StoryWorld(const StoryWorld&) = delete;
  StoryWorld& operator=(const StoryWorld&) = delete;

  FakeRivalTable rivals;
  FakeCourseTable courses;
  FakePartTable parts;
  cabinet_fakes::FakeCard card;

private:
  int (*savedRandom_)();
  iPlayerRecord::Makers savedMakers_ = {nullptr};
};

}  // namespace story_fakes
