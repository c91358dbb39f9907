// Recording fakes of the seams the cabinet services call: the course and car tables, the card
// interface, the game session, the player record, the application's sound and the credit
// sprite.
#pragma once

#include "game/app/seam/AppSound.h"
#include "game/app/seam/CarTable.h"
#include "game/app/seam/CardIF.h"
#include "game/app/seam/CourseTable.h"
#include "game/app/seam/GameSessionInfo.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/playerdata/CarSpec.h"
#include "game/util/Credit.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace cabinet_fakes {

// One row of FakeCourseTable. A test changes the rows through the public vector before it runs the
// code that reads them.
struct FakeCourse {
  int32_t type = 1;
  int32_t checkpoints = 2;
  int32_t laps = 0;
};

class FakeCourseTable : public iCourseTable {
public:
  std::vector<FakeCourse> courses;
  // Makes count rows with the default values. The count must not be negative, as the cast would
  // turn it into a huge size.
  explicit FakeCourseTable(int32_t count = 8) : courses(static_cast<size_t>(count)) {}
  int32_t getCourseCount() const override { return static_cast<int32_t>(courses.size()); }
  const char* getCourseName(int32_t) const override { return "course"; }
  // at() throws std::out_of_range for a course number outside the table. A negative number is
  // caught too, because the cast makes it very large.
  int32_t getCourseType(int32_t c) const override { return courses.at(static_cast<size_t>(c)).type; }
  int32_t getCheckpointCount(int32_t c) const override { return courses.at(static_cast<size_t>(c)).checkpoints; }
  int32_t getLapCount(int32_t c) const override { return courses.at(static_cast<size_t>(c)).laps; }
};

class FakeCarTable : public iCarTable {
public:
  std::vector<int32_t> models;  // per maker
  FakeCarTable() : models{7, 6, 4, 6, 2, 4, 1, 1} {}  // 31 cars, as the default rows
  explicit FakeCarTable(std::vector<int32_t> m) : models(std::move(m)) {}
  int32_t getMakerCount() const override { return static_cast<int32_t>(models.size()); }
  int32_t getModelCount(int32_t maker) const override {
    // Unlike the course lookups, a maker outside the table is answered with 0 models instead of an
    // exception.
    return maker >= 0 && maker < getMakerCount() ? models[static_cast<size_t>(maker)] : 0;
  }
  // Summed on each call, so the total stays right after a test edits models: {2, 3} gives 5.
  int32_t getCarCount() const override {
    int32_t n = 0;
    for (int32_t m : models) n += m;
    return n;
  }
};

class FakeCard : public iCardIF {
public:
  int errors[4] = {0, 0, 0, 0};
  int calls = 0;
  void getErrorCounter(int& a, int& b, int& c, int& d) override {
    ++calls;
    a = errors[0];
    b = errors[1];
    c = errors[2];
    d = errors[3];
  }
  uint32_t penalty = 0;
  // The descriptor of each write asked for, in order; the convictions counted.
  std::vector<cJobDesc*> writes;
  int convictions = 0;
  uint32_t getPenaltyWord() const override { return penalty; }
  void setPenaltyWord(uint32_t word) override { penalty = word; }
  // Keeps only the pointer and does not touch the job, so a descriptor must still be alive when a
  // test looks into it.
  void reqWriteCheatCounter(cJobDesc* job) override { writes.push_back(job); }
  // Answers the count after the increment: the first call returns 1.
  int incCheatConviction() override { return ++convictions; }
};

class FakeSession : public iGameSessionInfo {
public:
  bool withCard = false;
  bool hasPlayerWithCard() const override { return withCard; }
};

// A player record of plain fields. init puts the fields a test reads back to fixed defaults
// and counts; copyFrom takes every field of another FakePlayer.
class FakePlayer : public iPlayerRecord {
public:
  std::string name = "PLAYER";
  uint8_t area = 0;
  uint16_t car = 0;
  int32_t secondId = -1;
  uint16_t value16 = 0;
  uint8_t shopUse = 0;
  int synced = 0;
  uint32_t gender = 0;
  int16_t storyCounter = 0;
  cRivalBattleStatus battleStatus;
  uint8_t recoverDue = 0;
  std::string teamName;
  std::vector<cCarSpec> garage;
  std::vector<bool> garageFlags;
  int inits = 0;
  int copies = 0;

  const char* getName() const override { return name.c_str(); }
  uint8_t getArea() const override { return area; }
  uint16_t getCurrentCarId() const override { return car; }
  int32_t getSecondID() const override { return secondId; }
  uint16_t getRecordValue16() const override { return value16; }
  uint8_t getShopUseCount() const override { return shopUse; }
  void setShopUseCount(uint8_t count) override { shopUse = count; }
  void syncCardGarageData() override { ++synced; }

  // car, shopUse, synced and copies are not reset here, so their values survive an init.
  void init() override {
    name = "PLAYER";
    teamName.clear();
    area = 0;
    secondId = -1;
    value16 = 0;
    gender = 0;
    storyCounter = 0;
    battleStatus.init(true);
    recoverDue = 0;
    garage.clear();
    garageFlags.clear();
    ++inits;
  }
  void copyFrom(const iPlayerRecord& other) override {
    const auto* from = dynamic_cast<const FakePlayer*>(&other);
    // A record of another class has none of these fields to take: nothing changes and the copy is
    // not counted.
    if (from == nullptr) return;
    // The assignment below overwrites the counters too, so this object's own are saved first. With
    // inits 2 and copies 0 here and copies 5 in the source, the result is inits 2 and copies 1.
    // synced is not saved and comes from the source.
    const int keepInits = inits;
    const int keepCopies = copies;
    *this = *from;
    inits = keepInits;
    copies = keepCopies + 1;
  }
  uint32_t getGenderWord() const override { return gender; }
  int16_t getStoryCounter() const override { return storyCounter; }
  void setStoryCounter(int16_t counter) override { storyCounter = counter; }
  cRivalBattleStatus* getRivalBattleStatus() override { return &battleStatus; }
  const cRivalBattleStatus* getRivalBattleStatus() const override { return &battleStatus; }
  uint8_t getRecoverDueCount() const override { return recoverDue; }
  // Keeps at most 31 characters and reads no further, so a 40-character name is cut to its first
  // 31. setTeamName has no such limit.
  void setName(const char* text) override { name.assign(text, strnlen(text, 31)); }
  const char* getTeamName() const override { return teamName.c_str(); }
  void setTeamName(const char* text) override { teamName = text; }
  void setSecondID(int32_t id) override { secondId = id; }
  void setRecordValue16(uint16_t value) override { value16 = value; }
  void setArea(uint8_t a) override { area = a; }
  void initGarage() override {
    garage.clear();
    garageFlags.clear();
  }
  bool addGarageCar(const cCarSpec& spec, bool flag) override {
    // Holds three cars; a fourth is refused and neither vector changes. Both grow together, so
    // garageFlags[i] belongs to garage[i].
    if (garage.size() >= 3) return false;
    garage.push_back(spec);
    garageFlags.push_back(flag);
    return true;
  }

protected:
  // Protected so that code outside copies through copyFrom, which keeps the counters right.
  FakePlayer& operator=(const FakePlayer&) = default;
};

class FakeSound : public iAppSound {
public:
  struct Play {
    int32_t player;
    std::string cue;
    float volume;
  };
  // Set an entry to false to make getCoinPlayer answer null for that index.
  bool players[2] = {true, true};
  uint8_t coinVolume = 175;
  std::vector<Play> plays;

  // The handle is the address of an entry in ids, which playEffectCue reads back as the player's
  // number. The index must be 0 or 1.
  void* getCoinPlayer(int32_t index) override { return players[index] ? &ids[index] : nullptr; }
  void* playEffectCue(void* player, const char* cue) override {
    // The volume of -1 stays until setPlayerVolume is called, so a test can tell that none was
    // set.
    plays.push_back({*static_cast<int32_t*>(player), cue, -1.0f});
    return player;
  }
  // Ignores the player passed and writes to the latest play, so playEffectCue must have been
  // called before.
  void setPlayerVolume(void*, float volume) override { plays.back().volume = volume; }
  uint8_t getCoinVolume() const override { return coinVolume; }

private:
  int32_t ids[2] = {0, 1};
};

// Records the sprites the credit handler queues.
class RecordingSprite : public iCreditSprite {
public:
  // Static, so a test can collect sprites from an object that make created elsewhere. The vector
  // must outlive its use here; while sink is null, sprites are dropped.
  static inline std::vector<sCreditSprite>* sink = nullptr;
  static inline std::string loaded;
  bool loadTexture(const char* path) override {
    loaded = path;
    return true;
  }
  void put(const sCreditSprite& s) override {
    if (sink != nullptr) sink->push_back(s);
  }
  // Each call allocates a new object, which the caller has to delete.
  static iCreditSprite* make() { return new RecordingSprite; }
};

}  // namespace cabinet_fakes
