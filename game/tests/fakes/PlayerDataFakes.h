// Recording fakes of the player data manager's tests: a card interface over a card buffer in
// memory (reads and writes copy the regions at once, the face setters and print requests are
// kept) and a player database that answers every request at once and keeps the calls in order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/playerdata/CardIF.h"
#include "game/playerdata/PlayerDB.h"
#include "game/playerdata/PlayerData.h"
#include "game/util/JobDesc.h"

namespace playerdata_fakes {

// Each request finishes inside the call: it is logged, done and its job marked done before the
// method returns, so a caller that polls the job finds it finished at once. log holds the order
// across the request kinds, while reads, writes and prints hold the arguments of one kind each.
class FakeCardIF : public cCardIF {
public:
  // No method here resizes the buffer after construction; the range check in reqRead compares
  // against this length.
  static constexpr uint32_t kBufferSize = 1968;

  FakeCardIF() : buffer(kBufferSize, 0) {}

  // The card: its state as the interface reports it, its id, the prints left.
  void insert(int state, int32_t id, int32_t prints) {
    // isInserted follows from this state: any value other than kCARD_NONE counts as a card. The
    // buffer is left alone, so putRecord may come before or after.
    _card_state = state;
    cardID = id;
    left = prints;
  }
  void putRecord(const std::vector<uint8_t>& record) {
    // The zeros go in first so that a short record leaves nothing of the previous one behind it:
    // after 100 bytes, bytes 100 to 1967 are 0. A longer record is cut at the buffer's end.
    std::fill(buffer.begin(), buffer.end(), 0);
    std::copy_n(record.begin(), std::min<size_t>(record.size(), buffer.size()), buffer.begin());
  }
  // Returns a copy, so later writes do not change it. size must not exceed kBufferSize, as the end
  // of the range is not clamped.
  std::vector<uint8_t> record(uint32_t size = cCardIF::kRecordSize) const {
    return std::vector<uint8_t>(buffer.begin(), buffer.begin() + size);
  }

  int getLeftCount() override { return left; }
  int getCardID() override { return cardID; }
  bool isCardIFAlive() override { return true; }
  bool isInserted() override { return _card_state != kCARD_NONE; }

  void reqRead(cJobDesc* job, DATA_ACCESS_REGION region) override {
    log.push_back("read " + std::to_string(region));
    reads.push_back(region);
    const uint32_t offset = getDataOffset(region);
    const uint32_t size = getDataSize(region);
    // Without a target, or with a region that ends past the buffer, nothing is copied, yet the
    // read is still logged and finishes with result 0.
    if (job->pArg2 != nullptr && offset + size <= buffer.size())
      std::memcpy(job->pArg2, buffer.data() + offset, size);
    finish(job);
  }
  void reqWrite(cJobDesc* job, unsigned long mode) override {
    log.push_back("write " + std::to_string(mode));
    writes.push_back(static_cast<uint32_t>(mode));
    // Taken at the moment of the write, so a later change of the stamp does not show here. The
    // entry has the same index as the mode in writes.
    writeStamps.push_back(_update_stamp);
    if (job->pArg2 != nullptr) {
      // The whole record is copied whatever the mode says, so pArg2 must point to at least
      // kRecordSize bytes.
      std::memcpy(buffer.data(), job->pArg2, kRecordSize);
      // The first two bytes of the record, low byte first: 0x34 then 0x12 gives 0x1234. A write
      // without data adds nothing, so this list can be shorter than writes.
      writtenVersions.push_back(static_cast<uint16_t>(buffer[0] | buffer[1] << 8));
    }
    finish(job);
  }
  // The three counters share one tally, which tells how many clears came but not which.
  void clearCheatCounter0() override { ++cheatClears; }
  void clearCheatCounter1() override { ++cheatClears; }
  void clearCheatCounter2() override { ++cheatClears; }

  void clearBmp() override {
    // The fields below return to their initial values, so what a test reads afterwards was set
    // since the last clear. The occupied flag, its index and rounds keep their values.
    ++clears;
    issuer.clear();
    userName.clear();
    homeArea.clear();
    charaID = -2;
    driverClass = -1;
    avatar = nullptr;
    expire = -1;
  }
  // The text is copied into a string, so the caller may reuse its buffer; the pointer must not be
  // null. The same holds for the user name and the home area.
  void setIssuerName(char* name) override { issuer = name; }
  void setUserName(char* name) override { userName = name; }
  void setHomeArea(char* area) override { homeArea = area; }
  void setCharaID(int id) override { charaID = id; }
  void setClass(int c) override { driverClass = c; }
  void setOccupiedFlag(unsigned long flag, int index) override {
    occupied = static_cast<uint32_t>(flag);
    occupiedIndex = index;
  }
  void setAroundCounts(int count) override { rounds = count; }
  // Only the pointer is kept, so the image must still exist when a test looks at its bytes.
  void setAvatar(unsigned char* image) override { avatar = image; }
  void setExpireCount(int count) override { expire = count; }
  void reqSendBuffer(cJobDesc* job) override {
    log.push_back("send buffer");
    finish(job);
  }
  void reqPrint(cJobDesc* job, int flags) override {
    log.push_back("print");
    prints.push_back(static_cast<uint32_t>(flags));
    finish(job);
  }

  std::vector<uint8_t> buffer;
  int32_t cardID = 0x1234;
  int32_t left = 50;
  std::vector<std::string> log;
  std::vector<int> reads;
  std::vector<uint32_t> writes;
  std::vector<uint32_t> writeStamps;
  std::vector<uint16_t> writtenVersions;
  std::vector<uint32_t> prints;
  int cheatClears = 0;
  int clears = 0;
  std::string issuer, userName, homeArea;
  int charaID = -2;
  int driverClass = -1;
  uint32_t occupied = 0;
  int occupiedIndex = -1;
  int rounds = -1;
  unsigned char* avatar = nullptr;
  int expire = -1;

private:
  // Accepts a null job. The result is stored before the state changes, so it is in place once the
  // job reads as done.
  static void finish(cJobDesc* job) {
    if (job == nullptr) return;
    job->slResult = 0;
    job->setState(cJobDesc::kSTATE_DONE);
  }
};

// Every request is answered at once with result 0; get and create fill nothing unless the
// test set serverRecord (get copies its fields the manager merges into the record passed).
class FakePlayerDB : public cPlayerDB {
public:
  // calls and records grow together in done: entry i of records is the player data passed with
  // call i, or null for a request that takes none.
  std::vector<std::string> calls;
  std::vector<cPlayerData*> records;
  // Reaches the caller through the job's slResult, not through the return value, so a test can
  // have a request accepted and then fail.
  int32_t answer = 0;

  int32_t get(cJobDesc* job, cPlayerData* data) override { return done("get", job, data); }
  int32_t getEnemy(cJobDesc* job, cPlayerData* data, int32_t) override { return done("getEnemy", job, data); }
  int32_t update(cJobDesc* job, cPlayerData* data) override { return done("update", job, data); }
  int32_t create(cJobDesc* job, cPlayerData* data) override { return done("create", job, data); }
  int32_t checkTARanking(cJobDesc* job, cPlayerData* data, cRecordData*, uint32_t) override {
    return done("checkTARanking", job, data);
  }
  int32_t checkLocalTARanking(cJobDesc* job, cPlayerData* data, cRecordData*, uint32_t) override {
    return done("checkLocalTARanking", job, data);
  }
  int32_t updateCarBestRecord(cJobDesc* job) override { return done("updateCarBestRecord", job, nullptr); }
  // Both overloads log the same name; the entry in records tells them apart, since this one stores
  // null.
  uint8_t updateTenBestRecord(cJobDesc* job) override {
    return static_cast<uint8_t>(done("updateTenBestRecord", job, nullptr));
  }
  int32_t updateTenBestRecord(cJobDesc* job, bool, cPlayerData* data) override {
    return done("updateTenBestRecord", job, data);
  }
  int32_t updateLocalCarBestRecord(cJobDesc* job) override { return done("updateLocalCarBestRecord", job, nullptr); }
  int32_t updateLocalTenBestRecord(cJobDesc* job) override { return done("updateLocalTenBestRecord", job, nullptr); }
  int32_t inherit(cJobDesc* job, uint32_t*, uint32_t*) override { return done("inherit", job, nullptr); }
  int32_t reissue(cJobDesc* job, uint32_t) override { return done("reissue", job, nullptr); }
  int32_t reissueCheck(cJobDesc* job, uint32_t, cPlayerData* data) override { return done("reissueCheck", job, data); }
  int32_t garageUpdate(cJobDesc* job, cPlayerData* data) override { return done("garageUpdate", job, data); }
  int32_t getRecover(cJobDesc* job, uint32_t, cPlayerData* data) override { return done("getRecover", job, data); }
  int32_t getConfig(cJobDesc* job, int32_t*, int32_t*) override { return done("getConfig", job, nullptr); }
  int32_t reportSLS(cJobDesc* job) override { return done("reportSLS", job, nullptr); }
  int32_t mergeTA(cJobDesc* job) override { return done("mergeTA", job, nullptr); }
  int32_t upBinaryImage(cJobDesc* job, uint8_t*, int32_t*) override { return done("upBinaryImage", job, nullptr); }
  int32_t checkUserVersionUP(cJobDesc* job, cPlayerData* data) override {
    return done("checkUserVersionUP", job, data);
  }
  int32_t updateUserVersion(cJobDesc* job, cPlayerData* data) override {
    return done("updateUserVersion", job, data);
  }

private:
  // The common end of every request: logs it, then completes the job if there is one. It keeps the
  // data pointer without reading or changing the record, and returns 0 whatever answer holds.
  int32_t done(const char* what, cJobDesc* job, cPlayerData* data) {
    calls.push_back(what);
    records.push_back(data);
    if (job != nullptr) {
      job->slResult = answer;
      job->setState(cJobDesc::kSTATE_DONE);
    }
    return 0;
  }
};

}  // namespace playerdata_fakes
