// The player data tests' world: a private data tree with a small car table (cars 0x0105, 0x0203
// and 0x0307 know the parts 0x1201 and 0x1202), a course database counting twelve courses, the
// game settings, a game session with its player and player data manager, the recording card
// interface and player database, and the network values of a logged-in store (place 0x2345,
// area 13, "STORE-B") while the cabinet is not fully online. Helpers write little-endian fields
// of a card record at their offsets, so that a test states the bytes without the card-record
// unit.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/playerdata/CardRecord.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/tests/fakes/PlayerDataFakes.h"
#include "game/tests/playerdata/DatabaseFixture.h"
#include "game/util/SettingFile.h"
#include "game/util/System.h"

namespace playerdata_test {

class StoreValues : public iOnlineValues {
public:
  int32_t getRegionNumber() const override { return 13; }
  uint32_t getPlaceId() const override { return place; }
  int32_t getTimeZone() const override { return 9; }
  const char* getStoreName() const override { return store.c_str(); }
  bool isLoggedIn() const override { return loggedIn; }
  uint32_t place = 0x2345;
  std::string store = "STORE-B";
  bool loggedIn = true;
};

// Bytes of a card record written at the offsets of the record's field map.
struct Bytes {
  std::vector<uint8_t> b;
  explicit Bytes(size_t size = cCardRecord::kSize) : b(size, 0) {}
  void u8(size_t at, uint32_t v) { b.at(at) = static_cast<uint8_t>(v); }
  void u16(size_t at, uint32_t v) { u8(at, v), u8(at + 1, v >> 8); }
  void u24(size_t at, uint32_t v) { u16(at, v), u8(at + 2, v >> 16); }
  void u32(size_t at, uint32_t v) { u16(at, v), u16(at + 2, v >> 16); }
  void text(size_t at, const char* s) { std::memcpy(&b.at(at), s, std::strlen(s)); }
  uint32_t get16(size_t at) const { return b.at(at) | b.at(at + 1) << 8; }
  uint32_t get32(size_t at) const { return get16(at) | get16(at + 2) << 16; }
  void car(int slot, const cCarSpec& spec) { spec.write(&b.at(0x0B0 + 96 * slot)); }
};

class PlayerDataFixture : public DatabaseFixture {
public:
  static cCarSpec car(uint16_t id) {
    cCarSpec spec;
    spec.nCarID = id;
    spec.partsInfo[0] = 0x1202;
    return spec;
  }

protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    smallCarTables("2,0x1201,A,,0,0,0,;0x1202,B,,0,0,0,;", "0,");
    loadCars();
    courses_.reset(new cCourseDB());
    courses_->slCourseCountPositive = 12;
    cCourseDB::_pInstance = courses_.get();

    cSettingFile file;
    const std::string text = "[ DrvClassPointTable ]\nDroppedDownPointBegin = 30\n";
    ASSERT_TRUE(file.loadFromMemory(text.data(), text.size()));
    db_.prepare(file, nullptr);
    cGameDB::_pInstance = &db_;
    cSystem::_pInstance = &system_;
    system_.slCardRegion = 0;

    iOnlineValues::install(&values_);
    iNetworkStatus::install(&status_);
    status_.link = false;  // not fully online unless a test says so
    cCardIF::publish(&card_);
    cPlayerDB::_pInstance = &db;

    session_.initialize();
    manager_ = session_.pPlayerDataManager;
    player_ = &session_.pPlayer->playerData;
    manager_->initialize();
  }
  void TearDown() override {
    session_.destroy();
    cPlayerDB::_pInstance = nullptr;
    cCardIF::publish(nullptr);
    iNetworkStatus::install(nullptr);
    iOnlineValues::install(nullptr);
    cSystem::_pInstance = nullptr;
    cGameDB::_pInstance = nullptr;
    cCourseDB::_pInstance = nullptr;
    DatabaseFixture::TearDown();
  }

  // The manager's card image as a byte vector, and a record put into it.
  std::vector<uint8_t> image() const {
    return std::vector<uint8_t>(manager_->cardImage, manager_->cardImage + cCardRecord::kSize);
  }
  void setImage(const Bytes& bytes) { std::memcpy(manager_->cardImage, bytes.b.data(), cCardRecord::kSize); }
  cGameSetting& setting() { return *db_.pSetting; }

  cSystem system_;
  cGameDB_Dynamic db_;
  StoreValues values_;
  event_fakes::FakeNetworkStatus status_;
  playerdata_fakes::FakeCardIF card_;
  playerdata_fakes::FakePlayerDB db;
  cGameSession session_;
  cPlayerDataManager* manager_ = nullptr;
  cPlayerData* player_ = nullptr;
};

// A predecessor card of 1,808 bytes: its header and car records at the current offsets, its
// owned-item flags at 0x4DA.
inline Bytes predecessorRecord(uint8_t driverClass) {
  Bytes p(cCardRecord::kPlevoSize);
  p.u16(0x000, 0x4109);
  p.u16(0x002, 0x0999);
  p.u32(0x004, 4242);
  p.u16(0x008, 26);
  p.u32(0x00C, 0x0ABC);
  p.text(0x010, "OLD STORE");
  p.u8(0x053, driverClass);
  p.u8(0x056, 2);
  p.u8(0x057, 9);
  p.u8(0x058, 0x12);
  p.u8(0x059, 40);
  p.u24(0x05A, 500);
  p.u24(0x05D, 77);
  p.u32(0x060, 31);
  p.u32(0x064, 0x0AAA);
  p.u32(0x068, 0xFFFF);
  p.u32(0x06C, 0xFF0000FF);
  p.u32(0x070, 1000);
  p.text(0x080, "OLD TEAM");
  p.text(0x0A0, "OLDNAME");
  for (int s = 0; s < 3; ++s) {
    cCarSpec spec = PlayerDataFixture::car(s == 1 ? 0x0203 : 0x0105);
    spec.nRunCount = 5;
    spec.uBtlCount = 6;
    spec.uBtlWin = 7;
    spec.OptionFlags = 0x00F5;
    for (uint8_t& id : spec.EvStickerID) id = 0x21;
    spec.uBgtSeqID = 0x40;
    p.car(s, spec);
  }
  for (int i = 0; i < 50; ++i) p.u8(0x4DA + i, i % 3 == 0 ? 1 : 0);
  for (size_t i = 0x1D0; i < 0x4DA; ++i) p.b[i] = static_cast<uint8_t>(i);  // the rest of the old body
  return p;
}

}  // namespace playerdata_test
