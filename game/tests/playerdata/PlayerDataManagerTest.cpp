// The player data manager: the print marks and the garage of a card sync, the merge with the
// server's copy, the entry checks, the cheat penalty, the copies and their picture ownership,
// and the flows of a play in their order against the recording card interface and player
// database.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/tests/playerdata/PlayerDataFixture.h"

namespace playerdata_test {
namespace {

using Log = std::vector<std::string>;

// Base of the manager tests: a data card with id 0x4444 and 30 prints left sits in the recording
// interface. Tests put their record straight into the manager's image, so most of them need no
// card read.
class Manager : public PlayerDataFixture {
protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    card_.insert(cCardIF::kCARD_DATA, 0x4444, 30);
  }
  // A current online record with two cars, read into the player.
  Bytes onlineRecord() {
    Bytes r;
    r.u16(0x000, 0x5210);
    r.u16(0x002, 0x1234);
    r.u32(0x004, 777);
    r.u16(0x008, 13);
    r.text(0x010, "STORE-A");
    r.u8(0x053, 5);
    r.u8(0x056, 2);
    r.u8(0x055, 0);
    r.text(0x0A0, "DRIVER");
    r.car(0, car(0x0105));
    r.car(1, car(0x0203));
    r.u8(0x23C, 10);
    // The conquered-course mask: courses 0 and 1. The sync test compares it with a mask of 7, and
    // printCard hands it on as the occupied value 3.
    r.u16(0x26E, 0x0003);
    // These words fill 0x330 to 0x38F and the loop below fills 0x3B6 to 0x40F, with 0x410 and
    // 0x411 set between them. The range from 0x3B6 to 0x411 is the same 0xFF fill that initialize
    // leaves in an empty image.
    for (int i = 0; i < 48; ++i) r.u16(0x330 + 2 * i, 0xFFFF);
    r.u8(0x410, 0xFF);
    r.u8(0x411, 0xFF);
    for (int i = 0; i < 45; ++i) r.u16(0x3B6 + 2 * i, 0xFFFF);
    return r;
  }
  void loadOnline() {
    // Sets the image before the two apply calls, which decode it into the player. The card
    // interface is not involved, so its log stays empty.
    setImage(onlineRecord());
    manager_->applyCardData(nullptr);
    manager_->applyCardDataEx(nullptr);
  }
};

// ---- Player to card ----

TEST_F(Manager, SyncPrintMarks) {
  // Each case changes either the player or the card's bytes after both agreed, and names the print
  // marks that the difference must raise. The lambdas capture nothing, so they convert to the
  // plain function pointer and get all they change as arguments.
  struct Case {
    const char* what;
    void (*change)(cPlayerData&, StoreValues&, Bytes&);
    uint32_t marks;
  } cases[] = {
      {"nothing", [](cPlayerData&, StoreValues&, Bytes&) {}, 0},
      {"home area", [](cPlayerData& p, StoreValues&, Bytes&) { p.homeAreaID = 14; }, 0x04},
      {"class", [](cPlayerData& p, StoreValues&, Bytes&) { p.driverClass.classIndex = 6; }, 0x20},
      {"conquered courses", [](cPlayerData& p, StoreValues&, Bytes&) { p.rivalStatus.ulConqueredMask = 7; }, 0x80},
      {"story rounds", [](cPlayerData& p, StoreValues&, Bytes&) { p.storyRounds = 11; }, 0x180},
      {"story rounds clamped to the card's", [](cPlayerData& p, StoreValues&, Bytes& r) {
         // The player's 300 is limited to 99 before it is compared, and the card already shows 99,
         // so no mark is raised. Without the limit the card face would be reprinted at each sync.
         p.storyRounds = 300;
         r.u8(0x23C, 99);
       }, 0},
      {"store issued offline, now logged in", [](cPlayerData&, StoreValues&, Bytes& r) { r.u16(0x002, 0xF000); },
       0x08},
      {"store issued offline, still not logged in", [](cPlayerData&, StoreValues& v, Bytes& r) {
         r.u16(0x002, 0xF000);
         v.loggedIn = false;
       }, 0},
      {"avatar changed flag", [](cPlayerData& p, StoreValues&, Bytes&) { p.avatar.changed = 1; }, 0x200},
      {"avatar item", [](cPlayerData& p, StoreValues&, Bytes&) { p.avatar.catalogue.items[6] = 0x333; }, 0x200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last offline-store case logs the store out, so the login is restored before each case.
    values_.loggedIn = true;
    player_->init();
    Bytes r = onlineRecord();
    setImage(r);
    manager_->applyCardData(nullptr);
    manager_->applyCardDataEx(nullptr);
    c.change(*player_, values_, r);
    // Only the header and the story-round byte go back into the image, because those are the card
    // bytes a case may edit. The player keeps what was applied from the unedited record, and that
    // makes the difference the sync has to see.
    std::memcpy(manager_->cardImage, r.b.data(), 0x0B0);
    std::memcpy(manager_->cardImage + 0x23C, &r.b[0x23C], 1);
    // A mark already pending must survive: the sync adds its marks to printFlags and does not
    // replace them. For the class case 0x1000 becomes 0x1020.
    manager_->printFlags = 0x1000;
    manager_->syncCardData(0);
    EXPECT_EQ(manager_->printFlags, 0x1000u | c.marks);
  }
}

// The sync writes cars and the current index only from a garage that has cars, and limits the
// index to the cars present, in the card and in the player alike.
TEST_F(Manager, SyncGarageCountsAndCurrentCar) {
  loadOnline();
  // An empty garage leaves the card's cars and current car.
  player_->garage.init();
  Bytes before;
  before.b = image();
  manager_->syncCardData(0);
  Bytes after;
  after.b = image();
  // The three bytes start at the current-car index 0x055 and take in the car count at 0x056. The
  // next check covers all three car slots, 96 bytes each from 0x0B0.
  EXPECT_EQ(std::memcmp(&after.b[0x055], &before.b[0x055], 3), 0);
  EXPECT_EQ(std::memcmp(&after.b[0x0B0], &before.b[0x0B0], 3 * 96), 0);

  struct Case {
    int16_t current;
    uint8_t written;
  } cases[] = {{-1, 0}, {5, 1}, {1, 1}};
  for (const Case& c : cases) {
    player_->garage.init();
    const cCarSpec first = car(0x0307), second = car(0x0105);
    ASSERT_EQ(player_->garage.add(&first, false), 0);
    ASSERT_EQ(player_->garage.add(&second, false), 1);
    player_->garage.current = c.current;
    manager_->syncCardData(0);
    after.b = image();
    EXPECT_EQ(after.b[0x055], c.written) << c.current;
    // The player's own index is corrected as well, so the player and the card name the same
    // current car after the sync.
    EXPECT_EQ(player_->garage.current, c.written) << c.current;
    EXPECT_EQ(after.b[0x056], 2);
    EXPECT_EQ(after.get16(0x0B0), 0x0307u);
  }
}

// Bit 0x02 of the sync argument lets the player's issuing store and store name replace those on
// the card. Without it a card that already has a store, here 0x1234, keeps it even when the
// player's differs.
TEST_F(Manager, SyncWritesTheIssuingStoreOnlyWhenAsked) {
  loadOnline();
  player_->issuedStore = 0x0BBB;
  player_->setStoreName("MY STORE");
  manager_->syncCardData(0);
  Bytes c;
  c.b = image();
  EXPECT_EQ(c.get16(0x002), 0x1234u) << "an issued card keeps its store";
  manager_->syncCardData(0x02);
  c.b = image();
  EXPECT_EQ(c.get16(0x002), 0x0BBBu);
  EXPECT_STREQ(reinterpret_cast<const char*>(&c.b[0x010]), "MY STORE");
  // A store of the not-logged-in mark takes the service's place; an empty name its name.
  player_->issuedStore = 0xF000;
  player_->setStoreName("");
  manager_->syncCardData(0x02);
  c.b = image();
  EXPECT_EQ(c.get16(0x002), 0x2345u);
  // The replacement goes back into the player too, so a second sync would write 0x2345 again and
  // not the 0xF000 mark.
  EXPECT_EQ(player_->issuedStore, 0x2345);
  EXPECT_STREQ(reinterpret_cast<const char*>(&c.b[0x010]), "STORE-B");
}

TEST_F(Manager, RegionAndCardOwnedDriverFlagsStay) {
  Bytes r = onlineRecord();
  // Bits 0x40 and 0x80 belong to the card. The player's flags are overwritten with 0x0001 after
  // the read, yet the sync keeps the card's two bits: 0x00C0 | 0x0001 = 0x00C1.
  r.u32(0x06C, 0x00C0);
  setImage(r);
  manager_->applyCardData(nullptr);
  player_->drvFlags = 0x0001;
  manager_->syncCardData(0);
  Bytes c;
  c.b = image();
  EXPECT_EQ(c.get32(0x06C), 0x00C1u);
}

// ---- Merge ----

class Merge : public Manager {
protected:
  void SetUp() override {
    Manager::SetUp();
    prepare();
  }
  // The local player from the card, and a server copy that differs in every merged field.
  void prepare() {
    // Run again before each stamp case, because a merge changes the local player and the session
    // flags. The server copy is filled last, after initialize and the load, so neither can disturb
    // its values.
    player_->init();
    manager_->initialize();
    loadOnline();
    cPlayerData& s = manager_->serverData;
    s.userID = 778;
    s.drvFlags = 0xABCD0000;
    s.setDriverName("SERVERNAME");
    s.teamID = 12;
    s.setTeamName("SERVER TEAM");
    s.teamFlag = 0x44;
    copyTextField(s.battleComment, 32, "HELLO");
    s.teamSticker.layout = 0;
    s.recoverCount = 10;
    // Comes out of the merge as 2: the high bit is not part of the stored penalty level, and the
    // session gets the notice flag.
    s.cheatPenalty = 0x82;
    s.winRate.counters[5][1] = 99;
    s.avatar.frameId = 17;
    s.eventProgress.ulEventID = 42;
    for (int k = 0; k < 7; ++k) s.avatar.catalogue.items[k] = 100 + k;
    s.garage.count = 1;
    // The same car id as the local first car but another part, so the part tells which garage won:
    // 0x1201 is the server's, 0x1202 the card's.
    s.garage.cars[0] = car(0x0105);
    s.garage.cars[0].partsInfo[0] = 0x1201;
    s.garage.cars[0].OptionFlags = 0x0013;
    // Gaps are left between the stickers on purpose. Taking the server's garage packs them to the
    // front, FF 05 FF 09 becoming 05 09 FF, and the option flags 0x13 become 0x33.
    s.garage.cars[0].EvStickerID[0] = 0xFF;
    s.garage.cars[0].EvStickerID[1] = 0x05;
    s.garage.cars[0].EvStickerID[2] = 0xFF;
    s.garage.cars[0].EvStickerID[3] = 0x09;
    s.garage.stockBounds[0] = 1;
    // Only the time is given, with no car id. The merge has to fill in the id of the local car in
    // slot 1, 0x0203.
    s.garage.records[1][4].time = 5000;
    for (int k = 0; k < 7; ++k) player_->avatar.catalogue.items[k] = 200 + k;
    // The merge reports through these two session fields, so they start at zero to show only what
    // this merge did.
    session_.ulFlags = 0;
    session_.ucServerUpdateNeeded = 0;
  }
};

// The later update stamp decides. A later server stamp brings the server's garage and avatar
// items; a later card stamp keeps the local ones and marks the server for an update; equal stamps
// keep the local ones and ask for nothing. The other merged fields come from the server in each
// case.
TEST_F(Merge, StampOrderDecidesGarageAndAvatar) {
  struct Case {
    uint32_t server, card;
    bool updateNeeded, takesServer;
  } cases[] = {
      {10, 10, false, false},
      {9, 10, true, false},
      {11, 10, false, true},
      {0x80000000u, 5, false, true},  // unsigned: the server is later
      {5, 0x80000000u, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.server << " vs " << c.card);
    prepare();
    manager_->serverUpdateStamp = c.server;
    manager_->cardUpdateStamp = c.card;
    EXPECT_TRUE(manager_->mergePlayerData(0, true, false));
    EXPECT_EQ(session_.ucServerUpdateNeeded, c.updateNeeded ? 1 : 0);
    const cCarSpec& first = player_->garage.cars[0];
    if (c.takesServer) {
      EXPECT_EQ(first.partsInfo[0], 0x1201);
      EXPECT_EQ(first.OptionFlags, 0x0003 | 0x0010 | 0x0020);
      EXPECT_EQ(first.EvStickerID[0], 0x05);
      EXPECT_EQ(first.EvStickerID[1], 0x09);
      EXPECT_EQ(first.EvStickerID[2], 0xFF);
      EXPECT_EQ(player_->garage.stockBounds[0], 1);
      EXPECT_EQ(player_->avatar.catalogue.items[0], 100);
    } else {
      EXPECT_EQ(first.partsInfo[0], 0x1202);
      // The local bound keeps 0xFF when the card wins, so the server's 1 was not copied.
      EXPECT_EQ(player_->garage.stockBounds[0], 0xFF);
      EXPECT_EQ(player_->avatar.catalogue.items[0], 200);
    }
    // What mode 0 always takes.
    EXPECT_EQ(player_->userID, 778);
    EXPECT_EQ(player_->drvFlags, 0xABCD0000u);
    EXPECT_STREQ(player_->driverName, "SERVERNAME");
    EXPECT_STREQ(player_->teamName, "SERVER TEAM");
    EXPECT_STREQ(player_->battleComment, "HELLO");
    EXPECT_EQ(player_->recoverCount, 10);
    EXPECT_EQ(player_->cheatPenalty, 2);
    EXPECT_NE(session_.ulFlags & cPlayerDataManager::kSessionPenaltyNotice, 0u);
    EXPECT_EQ(player_->winRate.counters[5][1], 99);
    EXPECT_EQ(player_->avatar.frameId, 17);
    EXPECT_EQ(player_->eventProgress.ulEventID, 42u);
    EXPECT_EQ(player_->garage.records[1][4].time, 5000u);
    EXPECT_EQ(player_->garage.records[1][4].carID, 0x0203) << "the local car's id";
  }
}

// A time-attack record is merged by its own rules and not by the stamps. The server's replaces the
// local one when the local is empty, or when the server is faster and either server bit 4 or local
// bit 3 is set. Bits 3 and 4 are marks for the merge and are removed from a record that is taken
// over: 0x19 arrives as 0x01.
TEST_F(Merge, TimeAttackRecordRules) {
  struct Case {
    const char* what;
    uint16_t localCar;
    uint32_t localTime;
    uint8_t localFlags;
    uint32_t serverTime;
    uint8_t serverFlags;
    bool clearMarks;
    uint32_t time;  // the local record's time after the merge
    uint8_t flags;
  } cases[] = {
      {"empty local takes the server's", 0xFFFF, 0, 0, 900, 0x19, false, 900, 0x01},
      {"server bit 4 and faster replaces", 0x0105, 1000, 0x01, 900, 0x12, false, 900, 0x02},
      {"server bit 4 but slower stays", 0x0105, 800, 0x01, 900, 0x10, false, 800, 0x01},
      {"local bit 3, equal time: marks cleared", 0x0105, 900, 0x0D, 900, 0x02, false, 900, 0x05},
      {"local bit 3, server faster: replaced", 0x0105, 1000, 0x0D, 900, 0x02, false, 900, 0x02},
      {"local bit 3, server slower: stays", 0x0105, 800, 0x0D, 900, 0x02, false, 800, 0x0D},
      {"plain local stays", 0x0105, 1000, 0x01, 900, 0x02, false, 1000, 0x01},
      {"server without a time changes nothing", 0x0105, 1000, 0x19, 0, 0x10, false, 1000, 0x19},
      {"clear marks only", 0x0105, 1000, 0x1F, 900, 0x10, true, 1000, 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sTimeAttackRecord& local = player_->taRecords[20];
    local.carID = c.localCar;
    local.time = c.localTime;
    local.flags = c.localFlags;
    // The section values tell the records apart after the merge: 11 means that the local one
    // stayed, 22 that the server's was copied.
    local.sect[0] = 11;
    sTimeAttackRecord& server = manager_->serverData.taRecords[20];
    server.carID = 0x0203;
    server.time = c.serverTime;
    server.flags = c.serverFlags;
    server.sect[0] = 22;
    server.extra[0] = 0x1234;
    // Equal stamps keep the stamp rule out of the way, so the outcome rests on the records alone.
    manager_->serverUpdateStamp = manager_->cardUpdateStamp = 1;
    manager_->mergePlayerData(0, false, c.clearMarks);
    EXPECT_EQ(local.time, c.time);
    EXPECT_EQ(local.flags, c.flags);
    // A record counts as replaced when its time is the server's and was not already the local one.
    // The equal-time case, 900 on both sides, is therefore expected to keep the local sections and
    // car.
    const bool replaced = c.time == c.serverTime && c.time != c.localTime;
    EXPECT_EQ(local.sect[0], replaced ? 22u : 11u);
    EXPECT_EQ(local.carID, replaced ? 0x0203 : c.localCar);
    if (replaced) {
      EXPECT_EQ(local.extra[0], 0x1234) << "the whole record";
    }
  }
}

TEST_F(Merge, NoServerRecordEmptiesTheTeamAndTheCarRecords) {
  player_->teamID = 5;
  player_->setTeamName("LOCAL");
  copyTextField(player_->battleComment, 32, "HI");
  player_->teamFlag = 3;
  player_->garage.records[2][7].carID = 0x0105;
  player_->garage.records[2][7].time = 1;
  player_->taRecords[0].time = 333;
  player_->taRecords[0].carID = 0x0105;
  // A later server stamp must not matter in mode 1. The local avatar item stays 200 and no server
  // update is asked for, although stamps like these would bring the server's garage and avatar in
  // mode 0.
  manager_->serverUpdateStamp = 99;
  EXPECT_TRUE(manager_->mergePlayerData(1, true, false));
  EXPECT_EQ(player_->teamID, -1);
  EXPECT_STREQ(player_->teamName, "");
  EXPECT_STREQ(player_->battleComment, "");
  EXPECT_EQ(player_->teamFlag, 0);
  EXPECT_EQ(player_->garage.records[2][7].carID, 0xFFFF);
  EXPECT_EQ(player_->garage.records[2][7].time, 0u);
  EXPECT_EQ(player_->userID, 777) << "nothing of the server";
  // The player's own time-attack records stay; what mode 1 empties are the per-car records in the
  // garage and the team fields.
  EXPECT_EQ(player_->taRecords[0].time, 333u);
  EXPECT_EQ(player_->avatar.catalogue.items[0], 200);
  EXPECT_EQ(session_.ucServerUpdateNeeded, 0);
}

// ---- Checks ----

TEST_F(Manager, CheckCardData) {
  // The rows also fix the order of the checks, which decides when several conditions hold at once.
  // An unfinished write on a 0x5200 card answers 11 and not 8, so the version is judged before the
  // write state.
  struct Case {
    const char* what;
    int state;
    uint16_t version;
    uint32_t drvFlags;
    int region;
    uint32_t user;
    int prints;
    bool fullyOnline;
    int32_t result;
  } cases[] = {
      {"interim", cCardIF::kCARD_REISSUED, 0x5210, 0, 0, 1, 5, false, 5},
      {"unissued", cCardIF::kCARD_NEW, 0x5210, 0, 0, 1, 5, false, 1},
      {"used up", cCardIF::kCARD_USED_UP, 0x5210, 0, 0, 1, 5, false, 6},
      {"previous version", cCardIF::kCARD_DATA, 0x5200, 0, 0, 1, 5, false, 11},
      {"predecessor", cCardIF::kCARD_DATA, 0x4109, 0, 0, 1, 5, false, 9},
      {"inheriting", cCardIF::kCARD_DATA, 0x1000, 0, 0, 1, 5, false, 9},
      {"unfinished write", cCardIF::kCARD_UNFINISHED, 0x5210, 0, 0, 1, 5, false, 8},
      {"unfinished write of an old card", cCardIF::kCARD_UNFINISHED, 0x5200, 0, 0, 1, 5, false, 11},
      {"region bit on a plain cabinet", cCardIF::kCARD_DATA, 0x5210, 0x80, 0, 1, 5, false, 12},
      {"no region bit on a region cabinet", cCardIF::kCARD_DATA, 0x5210, 0, 1, 1, 5, false, 12},
      {"region card on a region cabinet", cCardIF::kCARD_DATA, 0x5210, 0x80, 1, 1, 5, false, 0},
      {"offline", cCardIF::kCARD_DATA, 0x5210, 0, 0, 0xFFFFFFFF, 5, false, 3},
      {"offline, no prints", cCardIF::kCARD_DATA, 0x5210, 0, 0, 0, 0, false, 4},
      {"online, no prints, fully online", cCardIF::kCARD_DATA, 0x5210, 0, 0, 1, 0, true, 2},
      {"online, no prints, not fully online", cCardIF::kCARD_DATA, 0x5210, 0, 0, 1, 0, false, 0},
      {"online", cCardIF::kCARD_DATA, 0x5210, 0, 0, 1, 5, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    card_.insert(c.state, 0x9999, c.prints);
    system_.slCardRegion = c.region;
    status_.link = c.fullyOnline;
    Bytes r = onlineRecord();
    r.u16(0x000, c.version);
    r.u32(0x06C, c.drvFlags);
    r.u32(0x004, c.user);
    setImage(r);
    // Both ids are reset for each case, so the values seen after an answer of 0 or 2 were set by
    // this very check.
    player_->userID = -1;
    player_->cardID = 0;
    EXPECT_EQ(manager_->checkCardData(), c.result);
    if (c.result == 0 || c.result == 2) {
      EXPECT_EQ(player_->userID, 1);
      EXPECT_EQ(player_->cardID, 0x9999);
    }
  }
}

// Both checks run on each card. checkIssuedCard acts on a new card only and checkInterimCard on a
// reissued one only, so at most one of them resets the header. A data card leaves both with the
// image untouched.
TEST_F(Manager, IssuedAndInterimCards) {
  for (int state : {cCardIF::kCARD_NEW, cCardIF::kCARD_REISSUED, cCardIF::kCARD_DATA}) {
    for (int region : {0, 1}) {
      SCOPED_TRACE(testing::Message() << state << " region " << region);
      card_.insert(state, 0x6060, 50);
      system_.slCardRegion = region;
      setImage(onlineRecord());
      player_->firstCardID = 3;
      player_->cardID = 4;
      player_->drvFlags = 0x1234;
      const int32_t issued = manager_->checkIssuedCard();
      const int32_t interim = manager_->checkInterimCard();
      EXPECT_EQ(issued, state == cCardIF::kCARD_NEW ? 1 : 0);
      EXPECT_EQ(interim, state == cCardIF::kCARD_REISSUED ? 1 : 0);
      Bytes c;
      c.b = image();
      if (state == cCardIF::kCARD_DATA) {
        EXPECT_EQ(c.b, onlineRecord().b);
        continue;
      }
      Bytes expected = onlineRecord();
      // The reset clears the header's 176 bytes (0x000 to 0x0AF) and then sets the version, a
      // store of 0xFFFF and the offline user id. The body from 0x0B0 on must stay as it was.
      std::memset(expected.b.data(), 0, 176);
      expected.u16(0x000, 0x5210);
      expected.u16(0x002, 0xFFFF);
      expected.u32(0x004, 0xFFFFFFFF);
      EXPECT_EQ(c.b, expected.b);
      EXPECT_EQ(player_->cardID, 0x6060);
      // An interim card replaces an earlier one, so the first card id 3 is kept. Only a newly
      // issued card becomes the player's first.
      EXPECT_EQ(player_->firstCardID, state == cCardIF::kCARD_NEW ? 0x6060 : 3);
      // On a region cabinet the flags are replaced and not added to: 0x1234 turns into 0x80 alone.
      EXPECT_EQ(player_->drvFlags, region != 0 ? 0x80u : 0x1234u);
    }
  }
}

// Only the two end values mean offline. 0xFFFFFFFE, just below the upper one, is still an online
// user.
TEST_F(Manager, OfflineCardIds) {
  struct Case {
    uint32_t user;
    bool offline;
  } cases[] = {{0, true}, {1, false}, {0xFFFFFFFE, false}, {0xFFFFFFFF, true}};
  for (const Case& c : cases) {
    Bytes r = onlineRecord();
    r.u32(0x004, c.user);
    setImage(r);
    EXPECT_EQ(manager_->isOfflineCard(), c.offline) << c.user;
  }
}

// initialize must remove what an earlier card left behind. The image is compared in full, so a
// leftover byte anywhere in it fails the test.
TEST_F(Manager, InitializeLeavesAnEmptyOfflineImage) {
  setImage(onlineRecord());
  manager_->printFlags = 7;
  manager_->cardUpdateStamp = 5;
  manager_->slTempPassword = 1234;
  manager_->initialize();
  Bytes expected;
  expected.u32(0x004, 0xFFFFFFFF);
  expected.u16(0x002, 0xFFFF);
  expected.u8(0x410, 0xFF);
  expected.u8(0x411, 0xFF);
  for (int i = 0; i < 45; ++i) expected.u16(0x3B6 + 2 * i, 0xFFFF);
  EXPECT_EQ(image(), expected.b);
  EXPECT_EQ(manager_->printFlags, 0u);
  EXPECT_EQ(manager_->cardUpdateStamp, 0u);
  EXPECT_EQ(manager_->slTempPassword, -1);
  // True means that the card cannot go on. The empty image has version 0, which fits neither the
  // succession nor the version upgrade; the flows below get false from these checks with a fitting
  // card.
  EXPECT_TRUE(manager_->checkSucceedError());
  EXPECT_TRUE(manager_->checkVerUp5ExpError());
}

// ---- Cheat penalty ----

TEST_F(Manager, CheatPenalty) {
  // Only level 2 is configured: five classes down, with a pride threshold of 500 and a target of
  // 200,000 points.
  setting().CheatPenalty[2].ClassDrainRange = 5;
  setting().CheatPenalty[2].PridePenaltyThreshold = 500;
  setting().CheatPenalty[2].PridePenaltyTargetPoint = 200000;
  struct Case {
    int level, cls, points, state;
    int32_t result;
    int cls2, points2, state2;
  } cases[] = {
      {0, 3, 40, 1, -1, 3, 40, 1},
      {4, 3, 40, 1, -1, 3, 40, 1},
      {2, 3, 40, 1, 0, 1, 0, 0},
      {2, 9, 40, 2, 0, 4, 30, 0},
      {2, 14, 40, 0, 0, 9, 30, 0},
      {2, 16, 600, 0, 0, 16, 99999, 0},  // at the threshold: the target, at most 99,999
      {2, 16, 100, 2, 0, 11, 30, 0},     // below it: min(16 - 5, 16 - 5)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " class " << c.cls);
    player_->driverClass.classIndex = c.cls;
    player_->driverClass.points = c.points;
    player_->driverClass.state = c.state;
    // Values the penalty must change: it clears the event's play count and turns the store battle
    // streak into a loss. They are set again for each case so that a refused level can be seen to
    // leave them alone.
    player_->eventProgress.ulEventID = 7;
    player_->eventProgress.slPlayCount = 3;
    player_->storeBattle.games = 4;
    player_->storeBattle.curStreak = 0;
    player_->storeBattle.curStreakIsLoss = 0;
    session_.ulFlags = 0;
    session_.ucServerUpdateNeeded = 0;
    EXPECT_EQ(manager_->applyCheatPenalty(c.level), c.result);
    EXPECT_EQ(player_->driverClass.classIndex, c.cls2);
    EXPECT_EQ(player_->driverClass.points, c.points2);
    EXPECT_EQ(player_->driverClass.state, c.state2);
    const bool applied = c.result == 0;
    EXPECT_EQ(player_->eventProgress.slPlayCount, applied ? 0 : 3);
    EXPECT_EQ(player_->storeBattle.curStreakIsLoss, applied ? 1 : 0);
    EXPECT_EQ(session_.ucServerUpdateNeeded, applied ? 1 : 0);
    EXPECT_EQ((session_.ulFlags & cPlayerDataManager::kSessionPenaltyApplied) != 0, applied);
  }
}

// The race is counted before the sync, so the image already holds 42 when the call returns, and no
// separate syncCardData is needed before a write.
TEST_F(Manager, GameTerminationCountsTheRaceAndSyncs) {
  loadOnline();
  player_->totalRace = 41;
  manager_->applyGameTermination();
  Bytes c;
  c.b = image();
  EXPECT_EQ(player_->totalRace, 42u);
  // The race count is a 24-bit field at 0x05A. get32 also reads the next field's first byte at
  // 0x05D, and the mask removes it.
  EXPECT_EQ(c.get32(0x05A) & 0xFFFFFF, 42u);
}

// ---- Copies and picture ownership ----

TEST_F(Manager, CopiesMovePicturesInsteadOfSharingThem) {
  loadOnline();
  uint8_t* image = new uint8_t[16];
  // The player's avatar owns the picture from here on and the test never deletes it. Two records
  // holding the same pointer would both release it, so a copy must leave the pointer out.
  player_->avatar.pPrintImage = image;
  player_->avatar.built = 1;
  // An address used only as a marker for comparing pointers. It is no texture, so it is set back
  // to null at the end of the test, before the player is torn down.
  player_->teamSticker.pTexture = reinterpret_cast<_sSerial::_sTexture*>(&card_);  // never copied
  cPlayerData holding;
  manager_->copyPlayerData(&holding);
  EXPECT_EQ(holding.avatar.pPrintImage, nullptr);
  EXPECT_EQ(holding.avatar.built, 0);
  EXPECT_STREQ(holding.driverName, "DRIVER");
  EXPECT_EQ(holding.garage.count, 2);
  EXPECT_EQ(holding.teamSticker.pTexture, nullptr);
  EXPECT_EQ(player_->avatar.pPrintImage, image);

  // Back from a holding record that owns a picture: the player's own goes, the holder keeps none.
  uint8_t* other = new uint8_t[16];
  holding.avatar.pPrintImage = other;
  holding.winRate.counters[0][0] = 8;
  holding.setDriverName("HELD");
  // The player has the region bit and the holder does not. The reload takes the holder's flags but
  // keeps this bit: 0x01 | 0x80 = 0x81.
  player_->drvFlags |= 0x80;
  holding.drvFlags = 0x01;
  manager_->reloadPlayerData(&holding);
  EXPECT_EQ(player_->avatar.pPrintImage, other);
  // Ownership moves with the pointer: the holder gives it up, so the two records never release the
  // same picture.
  EXPECT_EQ(holding.avatar.pPrintImage, nullptr);
  EXPECT_STREQ(player_->driverName, "HELD");
  EXPECT_EQ(player_->winRate.counters[0][0], 8);
  EXPECT_EQ(player_->drvFlags, 0x81u) << "the region bit is kept";
  EXPECT_EQ(player_->teamSticker.pTexture, reinterpret_cast<_sSerial::_sTexture*>(&card_));
  player_->teamSticker.pTexture = nullptr;
}

TEST_F(Manager, NobodysAvatarAndTeamStickerBits) {
  loadOnline();
  manager_->setupNobodysAvatar();
  const int32_t nobody[7] = {24, 141, 179, 225, 368, 0, 0};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(player_->avatar.catalogue.items[k], nobody[k]);
  EXPECT_EQ(player_->avatar.bodyType, 0);
  // The low four option bits of a car are its team-sticker bits. Team -1 or 0 clears them and
  // leaves the upper bits, 0x00FF becoming 0x00F0. With a team, defaults are set only if the low
  // three bits are all clear: 7 for layout 0, 15 for layout 1. So 0x0002 is kept, while 0x0008
  // gains the three and becomes 0x000F.
  struct Case {
    int32_t team;
    uint16_t layout;
    uint16_t before, after;
  } cases[] = {
      {-1, 1, 0x00FF, 0x00F0}, {0, 1, 0x000F, 0x0000}, {4, 0, 0x0000, 0x0007},
      {4, 0, 0x0002, 0x0002},  {4, 1, 0x0000, 0x000F}, {4, 0, 0x0008, 0x000F},
  };
  for (const Case& c : cases) {
    player_->teamID = c.team;
    player_->teamSticker.layout = c.layout;
    player_->garage.cars[0].OptionFlags = c.before;
    manager_->initUserTeamSticker();
    EXPECT_EQ(player_->garage.cars[0].OptionFlags, c.after) << c.team << " " << c.layout << " " << c.before;
  }
}

// ---- Server steps ----

TEST_F(Manager, ServerStepsCarryThePenaltyCounters) {
  loadOnline();
  // The card's flag word carries the counters that the manager unpacks: 5 power-offs from bit 24
  // up, 9 network cuts from bit 19 up.
  card_._flag = (5u << 24) | (9u << 19);
  cJobDesc job;
  manager_->updateServerData(&job, true);
  EXPECT_EQ(player_->powerOffCount, 5);
  EXPECT_EQ(player_->netCutCount, 9);
  // With false the counters on the card are not used and both are sent as 255.
  manager_->updateServerData(&job, false);
  EXPECT_EQ(player_->powerOffCount, 255);
  EXPECT_EQ(player_->netCutCount, 255);
  player_->cheatPenalty = 3;
  // Prepares the player and the server copy alike: ids and name from the player, the counters read
  // from the card again (5 in place of 255) and the penalty 3 cleared to 0. Both records are
  // therefore checked in one loop.
  manager_->getServerData(&job);
  for (const cPlayerData* d : {static_cast<const cPlayerData*>(player_), static_cast<const cPlayerData*>(&manager_->serverData)}) {
    EXPECT_EQ(d->userID, 777);
    EXPECT_EQ(d->cardID, 0x4444);
    EXPECT_STREQ(d->driverName, "DRIVER");
    EXPECT_EQ(d->cheatPenalty, 0);
    EXPECT_EQ(d->powerOffCount, 5);
  }
  // The job carries a pointer to the server copy's garage, so the manager has to outlive a request
  // in progress.
  EXPECT_EQ(job.pArg2, &manager_->serverData.garage);
  EXPECT_EQ(db.calls, (Log{"update", "update", "get"}));
  EXPECT_EQ(db.records.back(), &manager_->serverData);
  // Without a player database a step ends at once with the network's refusal.
  cPlayerDB::_pInstance = nullptr;
  cJobDesc refused;
  manager_->createServerData(&refused);
  // The job is finished at once with the refusal, so a caller waiting on it does not hang.
  EXPECT_EQ(refused.slResult, cPlayerDB::kRESULT_REFUSED);
  EXPECT_TRUE(refused.isFinished());
}

// ---- Card face ----

TEST_F(Manager, PrintCardFillsTheFace) {
  loadOnline();
  player_->homeAreaID = 200;  // reads the last record
  player_->drvFlags |= 1u << 16;
  card_.left = 3;
  // The class mark is already pending. The call passes it on and adds the marks 0x400 and 0x02
  // itself, as the recorded 0x422 shows.
  manager_->printFlags = 0x20;
  cJobDesc job;
  manager_->printCard(&job);
  // The issuing store's name comes from the card, not from the logged-in store \"STORE-B\".
  EXPECT_EQ(card_.issuer, "STORE-A");
  EXPECT_EQ(card_.homeArea, "\x81\x96\x81\x96\x81\x96");
  EXPECT_EQ(card_.driverClass, 5);
  EXPECT_EQ(card_.charaID, 777);
  EXPECT_EQ(card_.occupied, 3u);
  EXPECT_EQ(card_.occupiedIndex, 10);
  EXPECT_EQ(card_.rounds, 10);
  EXPECT_EQ(card_.userName, "DRIVER");
  EXPECT_EQ(card_.expire, 3);
  ASSERT_EQ(card_.prints.size(), 1u);
  EXPECT_EQ(card_.prints[0], 0x20u | 0x400 | 0x02);

  manager_->printCardSucceed(&job);
  EXPECT_EQ(card_.issuer, " (Data will be printed at the next play.)");
  EXPECT_EQ(card_.prints.back(), 0x80Bu);

  manager_->printCardVerUp5Exp(&job);
  // The three parts join to 0xA7F. With the store name erased from the image, the second call
  // gives 0xA33: the bits 0x4C are gone, so an empty name is not printed over what the face shows.
  EXPECT_EQ(card_.prints.back(), 0x801u | 0x5C | 0x222);
  std::memset(manager_->cardImage + 0x010, 0, 64);
  manager_->printCardVerUp5Exp(&job);
  EXPECT_EQ(card_.prints.back(), 0x811u | 0x222);
  EXPECT_EQ(card_.issuer, "");
}

// A home area past the table is the card's own value: reading the card keeps it and writing the
// card back leaves it (and its print mark) alone; only its name is that of the unknown area.
TEST_F(Manager, AHomeAreaPastTheTableIsKeptAndNamedAsTheUnknownArea) {
  Bytes r = onlineRecord();
  r.u16(0x008, 60);
  setImage(r);
  manager_->applyCardData(nullptr);
  manager_->applyCardDataEx(nullptr);
  EXPECT_EQ(player_->homeAreaID, 60);
  // The marks are cleared first, so a home-area mark found after the sync could only come from the
  // sync itself.
  manager_->printFlags = 0;
  manager_->syncCardData(0);
  EXPECT_EQ(manager_->printFlags & cPlayerDataManager::kPRINT_HOME_AREA, 0u);
  EXPECT_EQ(manager_->card().get(kCF_BASIC_HOME_AREA_ID), 60u);
  cJobDesc job;
  manager_->printCard(&job);
  EXPECT_EQ(card_.homeArea, "\x81\x96\x81\x96\x81\x96") << "the unknown area's name";
  EXPECT_EQ(card_.prints.back() & cPlayerDataManager::kPRINT_HOME_AREA, 0u);
}

// ---- The flows of a play ----

class Flows : public Manager {
protected:
  // Brings a card to the point where checkCardData can be asked: inserted, its record on it and
  // the basic part read. The logs are cleared before that read, so each flow's card log begins
  // with \"read 0\".
  void enter(int state, const Bytes& record, int32_t prints = 30) {
    card_.insert(state, 0x4444, prints);
    card_.putRecord(record.b);
    card_.log.clear();
    db.calls.clear();
    player_->init();
    manager_->initialize();
    cJobDesc read;
    manager_->readBasicCardData(&read, false);
    ASSERT_TRUE(read.isFinished());
    // Set after initialize, which zeroes the stamp. The fake's writes record it, and the flows
    // expect to find 77 there.
    manager_->cardUpdateStamp = 77;
  }
  cJobDesc job_;
};

TEST_F(Flows, OnlineCard) {
  status_.link = true;
  enter(cCardIF::kCARD_DATA, onlineRecord());
  ASSERT_EQ(manager_->checkCardData(), 0);
  manager_->readProgressExtraCardData(&job_);
  manager_->getServerData(&job_);
  // The server's answer is filled in only after getServerData, because that call writes the local
  // player's data into the same record.
  manager_->serverData.teamID = 9;
  // 70 is earlier than the card's 77, so the merge keeps the card's two cars and asks for a server
  // update, while the team still comes from the server.
  manager_->serverUpdateStamp = 70;
  manager_->applyCardData(nullptr);
  manager_->applyCardDataEx(nullptr);
  manager_->mergePlayerData(0, true, false);
  EXPECT_EQ(manager_->checkCRC(), cCardIF::CheckAllCRC(card_.buffer.data()));
  EXPECT_EQ(card_.log, (Log{"read 0", "read 1"}));
  EXPECT_EQ(db.calls, (Log{"get"}));
  EXPECT_EQ(player_->garage.count, 2);
  EXPECT_EQ(player_->teamID, 9);
  EXPECT_EQ(session_.ucServerUpdateNeeded, 1) << "the card is newer";
  // After play and exit.
  player_->driverClass.classIndex = 6;
  manager_->updateServerData(&job_, true);
  // The sync goes before the write: writeCardData sends the image, and only the sync brings the
  // new class 6 into it and raises its print mark. Before the second write applyGameTermination
  // does this.
  manager_->syncCardData(0);
  manager_->writeCardData(&job_, 0);
  manager_->printCard(&job_);
  manager_->applyGameTermination();
  manager_->updateServerData(&job_, true);
  manager_->writeCardData(&job_, 1);
  manager_->printCard(&job_);
  EXPECT_EQ(card_.log, (Log{"read 0", "read 1", "write 0", "print", "write 1", "print"}));
  EXPECT_EQ(db.calls, (Log{"get", "update", "update"}));
  EXPECT_EQ(card_.writeStamps, (std::vector<uint32_t>{77, 77}));
  EXPECT_EQ(card_.buffer[0x053], 6);
  EXPECT_EQ(card_.prints[0] & 0x20, 0x20u);
}

TEST_F(Flows, OfflineCardBecomesOnline) {
  Bytes r = onlineRecord();
  r.u32(0x004, 0xFFFFFFFF);
  r.u16(0x002, 0xF000);
  enter(cCardIF::kCARD_DATA, r);
  ASSERT_EQ(manager_->checkCardData(), 3);
  manager_->readProgressExtraCardData(&job_);
  manager_->applyCardData(nullptr);
  manager_->applyCardDataEx(nullptr);
  manager_->createServerData(&job_);
  // The test stands in for the server here. The id has to be in the player before the conversion
  // and the sync, or the card would be written as offline again.
  player_->userID = 5150;  // the new record's id
  manager_->convertOfflineToOnlineCard();
  manager_->printFlags |= cPlayerDataManager::kPRINT_WHOLE_FACE;
  manager_->syncCardData(0);
  manager_->writeCardData(&job_, 3);
  manager_->mergePlayerData(1, false, false);
  EXPECT_EQ(card_.log, (Log{"read 0", "read 1", "write 3"}));
  EXPECT_EQ(db.calls, (Log{"create"}));
  Bytes c;
  c.b = card_.record();
  EXPECT_EQ(c.get32(0x004), 5150u);
  // The offline mark 0xF000 has given way to the logged-in store's id.
  EXPECT_EQ(c.get16(0x002), 0x2345u);
  EXPECT_EQ(manager_->printFlags, 0x3FEu);
}

TEST_F(Flows, InterimCardTakesTheHeldRecord) {
  Bytes blank;
  enter(cCardIF::kCARD_REISSUED, blank);
  ASSERT_EQ(manager_->checkCardData(), 5);
  cPlayerData holding;
  holding.setDriverName("HOLDER");
  const cCarSpec held = car(0x0307);
  ASSERT_EQ(holding.garage.add(&held, false), 0);
  // Resets the header and takes over the new card's id before the held record is loaded. The
  // forced sync then writes the whole header from that record. There is no \"read 1\" in the log,
  // since the body comes from the holder and not from the card.
  ASSERT_EQ(manager_->checkInterimCard(), 1);
  manager_->reloadPlayerData(&holding);
  manager_->syncCardData(0x3E);
  manager_->writeCardData(&job_, 9);
  manager_->getServerData(&job_);
  EXPECT_EQ(card_.log, (Log{"read 0", "write 9"}));
  EXPECT_EQ(db.calls, (Log{"get"}));
  Bytes c;
  c.b = card_.record();
  EXPECT_EQ(c.get16(0x000), 0x5210u);
  EXPECT_EQ(c.b[0x056], 1);
  EXPECT_EQ(c.get16(0x0B0), 0x0307u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&c.b[0x0A0]), "HOLDER");
}

TEST_F(Flows, PreviousVersionCard) {
  Bytes r = onlineRecord();
  r.u16(0x000, 0x5200);
  // A value that the previous version keeps at 0x390. The upgraded card must have 0 there, as the
  // last check of the flow shows.
  r.u32(0x390, 50);
  enter(cCardIF::kCARD_DATA, r);
  ASSERT_EQ(manager_->checkCardData(), 11);
  EXPECT_FALSE(manager_->checkVerUp5ExpError());
  manager_->readProgressExtraCardData(&job_);
  // The image is upgraded before it is decoded, so the apply calls see a record of the current
  // version and the later write stores 0x5210.
  ASSERT_TRUE(manager_->updateCardVersion());
  manager_->applyCardDataBasicOnly(nullptr);
  manager_->applyCardData(nullptr);
  manager_->applyCardDataEx(nullptr);
  manager_->syncCardData(0);
  manager_->garageUpdate(&job_, nullptr);
  manager_->updateServerData(&job_, true);
  manager_->mergePlayerData(0, false, false);
  // The log shows the write type in decimal: 0x11 appears as \"write 17\".
  manager_->writeCardData(&job_, 0x11);
  manager_->printCardVerUp5Exp(&job_);
  EXPECT_EQ(card_.log, (Log{"read 0", "read 1", "write 17", "print"}));
  EXPECT_EQ(db.calls, (Log{"garageUpdate", "update"}));
  EXPECT_EQ(card_.writtenVersions, (std::vector<uint16_t>{0x5210}));
  Bytes c;
  c.b = card_.record();
  EXPECT_EQ(c.get32(0x390), 0u);
}

TEST_F(Flows, InheritanceFromAPredecessorCard) {
  system_.slCardRegion = 0;
  // The predecessor card: its header, then its whole body of 1,808 bytes.
  const Bytes old = predecessorRecord(9);
  card_.insert(cCardIF::kCARD_DATA, 0x0ABC, 30);
  card_.putRecord(old.b);
  player_->init();
  manager_->initialize();
  // The old card is read in two steps: its header through the current image and then into the
  // predecessor image, its body straight into the predecessor image. Both have to be done before
  // the new card is inserted, because reading that one overwrites the current image.
  manager_->readBasicCardData(&job_, false);
  manager_->copyBasicCardDataToPlevo();
  manager_->readProgressExtraCardDataPlevo(&job_);
  EXPECT_EQ(std::memcmp(manager_->plevoImage + 0x4DA, &old.b[0x4DA], 50), 0) << "past the current record's end";
  // The new card.
  card_.insert(cCardIF::kCARD_NEW, 0x5555, 50);
  card_.putRecord(Bytes{}.b);
  card_.log.clear();
  session_.pPlayer->initData(cPlayer::kINIT_MODE_FIRST_CLASS);
  manager_->readBasicCardData(&job_, false);
  ASSERT_EQ(manager_->checkIssuedCard(), 1);
  // Has to follow checkIssuedCard, which resets the new card's header. The old user id 4242 then
  // replaces the offline id, so the card counts as online.
  manager_->copyBasicCardDataFromPlevo();
  EXPECT_FALSE(manager_->isOfflineCard());
  EXPECT_FALSE(manager_->checkSucceedError());
  manager_->applyCardDataBasicOnly(nullptr);
  manager_->checkUserVersionUpStart(&job_);
  ASSERT_TRUE(manager_->updateCardVersion());
  manager_->applyPrevCardID(nullptr);
  manager_->applyCardDataSucceed();
  manager_->printCardSucceed(&job_);
  // The first write marks the card with version 0x1000, and the second restores 0x5210 once the
  // server steps are done. A card pulled out in between keeps 0x1000, which checkCardData answers
  // with 9, so the inheritance can be recognised as incomplete.
  manager_->setDifferentVerCardData();
  manager_->writeCardData(&job_, 2);
  manager_->setR8VerCardData();
  manager_->createServerData(&job_);
  manager_->updateUserVersion(&job_);
  manager_->syncCardData(0);
  manager_->writeCardData(&job_, 0);
  EXPECT_EQ(card_.log, (Log{"read 0", "print", "write 2", "write 0"}));
  EXPECT_EQ(db.calls, (Log{"checkUserVersionUP", "create", "updateUserVersion"}));
  EXPECT_EQ(card_.writtenVersions, (std::vector<uint16_t>{0x1000, 0x5210}));
  EXPECT_EQ(player_->prevCardID, 0x0ABC);
  // The old card's count byte says 2 although three car records are filled in, and the count
  // decides.
  EXPECT_EQ(player_->garage.count, 2);
  // Every third of the 50 flags is set, 0, 3 and so on up to 48, which makes 17. The count is also
  // stored in the predecessor image right behind the flags, at 0x50C.
  EXPECT_EQ(player_->avatar.ownedCount, 17);
  EXPECT_EQ(player_->avatar.ownedItems[3], 1);
  EXPECT_EQ(manager_->plevoImage[0x50C] | manager_->plevoImage[0x50D] << 8, 17);
  Bytes c;
  c.b = card_.record();
  // The old card's id is kept as the previous card, while the first card id is the new card's own
  // 0x5555 and not the 0x0AAA of the old record.
  EXPECT_EQ(c.get32(0x00C), 0x0ABCu);
  EXPECT_EQ(c.get32(0x064), 0x5555u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&c.b[0x0A0]), "OLDNAME");
}

TEST_F(Flows, NewCardIsIssuedWithTheCabinetsStoreAndRegion) {
  system_.slCardRegion = 1;
  // An unissued card holds no record of ours: whatever its header says is zeroed.
  Bytes junk;
  for (size_t i = 0; i < 0x0B0; ++i) junk.u8(i, 0xA5);
  card_.insert(cCardIF::kCARD_NEW, 0x6666, 50);
  card_.putRecord(junk.b);
  card_.log.clear();
  db.calls.clear();
  player_->init();
  manager_->initialize();
  // Gives the new player class 1, which the sync later writes to 0x053.
  session_.pPlayer->initData(cPlayer::kINIT_MODE_FIRST_CLASS);
  manager_->readBasicCardData(&job_, false);
  ASSERT_EQ(manager_->checkCardData(), 1);
  ASSERT_EQ(manager_->checkIssuedCard(), 1);
  manager_->readProgressExtraCardData(&job_);
  // The card creation: a name and a first car.
  player_->setDriverName("NEWBIE");
  const cCarSpec first = car(0x0203);
  ASSERT_EQ(player_->garage.add(&first, false), 0);
  manager_->syncCardData(0);
  manager_->writeCardData(&job_, 0);
  EXPECT_EQ(card_.log, (Log{"read 0", "read 1", "write 0"}));
  EXPECT_TRUE(db.calls.empty());
  EXPECT_EQ(player_->cardID, 0x6666);
  EXPECT_EQ(player_->firstCardID, 0x6666);
  Bytes c;
  c.b = card_.record();
  EXPECT_EQ(c.get16(0x000), 0x5210u);
  EXPECT_EQ(c.get32(0x004), 0xFFFFFFFFu) << "offline until the server knows the player";
  EXPECT_EQ(c.get32(0x00C), 0u);
  EXPECT_EQ(c.get32(0x064), 0x6666u);
  // The plain sync(0) writes the store here because the reset header holds 0xFFFF, which is no
  // issuing store. A card with a real store would keep it.
  EXPECT_EQ(c.get16(0x002), 0x2345u) << "the cabinet's store issues the card";
  EXPECT_STREQ(reinterpret_cast<const char*>(&c.b[0x010]), "STORE-B");
  EXPECT_EQ(c.b[0x053], 1) << "first class";
  EXPECT_EQ(c.get32(0x06C) & 0xFF, 0x80u) << "the card of the cabinet's region";
  EXPECT_EQ(c.b[0x00A], 0);
  EXPECT_EQ(c.b[0x00B], 0) << "the reserved header byte is zeroed";
  EXPECT_EQ(c.b[0x056], 1);
  EXPECT_EQ(c.get16(0x0B0), 0x0203u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&c.b[0x0A0]), "NEWBIE");
}

TEST_F(Flows, DisparityRewritesTheCardFromTheSessionsRecord) {
  enter(cCardIF::kCARD_DATA, onlineRecord());
  ASSERT_EQ(manager_->checkCardData(), 0);
  manager_->readProgressExtraCardData(&job_);
  manager_->applyCardData(nullptr);
  manager_->applyCardDataEx(nullptr);
  player_->setDriverName("SESSION");
  player_->driverClass.classIndex = 7;
  player_->teamID = 0;
  // All four team-sticker bits are set on a car whose player has no team, so initUserTeamSticker
  // has something to remove after the reload.
  player_->garage.cars[1].OptionFlags = 0x000F;
  cPlayerData holding;
  manager_->copyPlayerData(&holding);
  // The session's record is lost meanwhile; the held copy brings it back.
  player_->init();
  manager_->reloadPlayerData(&holding);
  // Runs after the reload, which brings the held car flags back, and before the sync that writes
  // them; in any other order the sticker bits would reach the card.
  manager_->initUserTeamSticker();
  manager_->printFlags |= cPlayerDataManager::kPRINT_WHOLE_FACE;
  manager_->syncCardData(0x3E);
  manager_->writeCardData(&job_, 0x41);
  EXPECT_EQ(card_.log, (Log{"read 0", "read 1", "write 65"}));
  EXPECT_EQ(card_.writeStamps, (std::vector<uint32_t>{77}));
  EXPECT_EQ(manager_->printFlags, 0x3FEu);
  Bytes c;
  c.b = card_.record();
  EXPECT_EQ(c.get16(0x000), 0x5210u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&c.b[0x0A0]), "SESSION");
  EXPECT_EQ(c.b[0x053], 7);
  EXPECT_EQ(c.get32(0x004), 777u);
  EXPECT_EQ(c.b[0x056], 2);
  // The second car slot: 0x0B0 + 96 = 0x110.
  EXPECT_EQ(c.get16(0x110), 0x0203u);
  cCarSpec second;
  ASSERT_TRUE(second.read(&c.b[0x110], cCarSpec::kStoredSize));
  EXPECT_EQ(second.OptionFlags & 0x000F, 0) << "no team: no team-sticker bits";
  // A forced sync writes the issuing store from the record: the session's store.
  EXPECT_EQ(c.get16(0x002), 0x2345u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&c.b[0x010]), "STORE-B");
}

}  // namespace
}  // namespace playerdata_test
