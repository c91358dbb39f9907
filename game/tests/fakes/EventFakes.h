// Recording fakes of the seams the event code calls: the event server client (scripted
// exchanges, with a gate to hold one mid-exchange), the network status, the online-service
// values, the player record and the session, the car table with model codes and the
// prefecture table. Install installs one for a test's scope and puts back what was there.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "game/app/EventInfo.h"
#include "game/app/seam/CarTable.h"
#include "game/app/seam/EventServerClient.h"
#include "game/app/seam/GameSessionInfo.h"
#include "game/app/seam/OnlineService.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/app/seam/PrefectureTable.h"
#include "game/playerdata/CarSpec.h"

namespace event_fakes {

// Installs a seam implementation for the scope.
template <class Seam>
class Install {
public:
  explicit Install(Seam* seam) : previous_(Seam::get()) { Seam::install(seam); }
  ~Install() { Seam::install(previous_); }
  Install(const Install&) = delete;
  Install& operator=(const Install&) = delete;

private:
  Seam* previous_;
};

// One exchange of the fake client, taken at each Start_Command (the last one repeats).
struct Exchange {
  std::vector<uint8_t> reply;
  long received = -1;    // bytes received; -1: the whole reply
  int busySteps = 0;     // exe answers 5 this often first; -1: for ever
  int32_t status = 0;    // then this
  bool holdFirstExe = false;  // the first exe waits at the gate until release()
};

class FakeEventClient : public iEventServerClient {
public:
  static constexpr size_t kCapacity = 8196;

  void script(std::vector<Exchange> exchanges) {
    std::lock_guard<std::mutex> hold(state_);
    exchanges_.assign(exchanges.begin(), exchanges.end());
  }

  void lock() override {
    mutex_.lock();
    ++holders;
  }
  void unlock() override {
    --holders;
    mutex_.unlock();
  }
  void closeSocket() override {
    ++closes;
    socket = -1;
  }
  uint8_t* getRequestBuffer() override { return request_; }
  size_t getRequestCapacity() const override { return capacity; }
  void Start_Command() override {
    std::lock_guard<std::mutex> hold(state_);
    if (holders != 1) startedWithoutMutex = true;
    requests.emplace_back(request_, request_ + capacity);
    if (!exchanges_.empty()) {
      current_ = exchanges_.front();
      if (exchanges_.size() > 1) exchanges_.pop_front();
    }
    steps_ = 0;
    socket = 7;
    ++starts;
  }
  int32_t exe() override {
    Exchange now;
    int step = 0;
    {
      std::lock_guard<std::mutex> hold(state_);
      now = current_;
      step = steps_++;
      ++exeCalls;
    }
    if (now.holdFirstExe && step == 0) {
      std::unique_lock<std::mutex> wait(gate_);
      entered_ = true;
      gateChanged_.notify_all();
      gateChanged_.wait(wait, [this] { return released_; });
    }
    if (now.busySteps < 0 || step < now.busySteps) return kEXE_BUSY;
    std::lock_guard<std::mutex> hold(state_);
    reply_ = now.reply;
    received_ = now.received < 0 ? reply_.size() : static_cast<size_t>(now.received);
    return now.status;
  }
  const uint8_t* getReplyBuffer() const override { return reply_.empty() ? nullptr : reply_.data(); }
  size_t getReceivedLength() const override { return received_; }
  int16_t get_com_type(const uint8_t* message) const override {
    return static_cast<int16_t>(message[0] | message[1] << 8);
  }

  // The gate of an exchange with holdFirstExe: wait (bounded) until a job is inside exe.
  bool waitEntered() {
    std::unique_lock<std::mutex> wait(gate_);
    return gateChanged_.wait_for(wait, std::chrono::seconds(30), [this] { return entered_; });
  }
  void release() {
    std::lock_guard<std::mutex> hold(gate_);
    released_ = true;
    gateChanged_.notify_all();
  }

  int calls() {
    std::lock_guard<std::mutex> hold(state_);
    return exeCalls;
  }
  std::vector<std::vector<uint8_t>> requestsSeen() {
    std::lock_guard<std::mutex> hold(state_);
    return requests;
  }

  size_t capacity = kCapacity;
  int holders = 0;
  int closes = 0;
  int socket = -1;
  int starts = 0;
  int exeCalls = 0;
  bool startedWithoutMutex = false;
  std::vector<std::vector<uint8_t>> requests;

private:
  std::mutex mutex_;  // the client's request mutex
  std::mutex state_;
  std::deque<Exchange> exchanges_;
  Exchange current_;
  int steps_ = 0;
  uint8_t request_[kCapacity] = {};
  std::vector<uint8_t> reply_;
  size_t received_ = 0;
  std::mutex gate_;
  std::condition_variable gateChanged_;
  bool entered_ = false;
  bool released_ = false;
};

class FakeNetworkStatus : public iNetworkStatus {
public:
  bool link = true, error = false, store = true, authorized = true, db = true, match = true, event = true;
  bool isEthernetLinkUp() const override { return link; }
  bool isNetworkErrorPending() const override { return error; }
  bool isStoreNetworkLinked() const override { return store; }
  bool isOstravAuthorized() const override { return authorized; }
  bool isDBServerAlive() const override { return db; }
  bool isMatchServerAlive() const override { return match; }
  bool isEventServerAlive() const override { return event; }
};

class FakeOnlineValues : public iOnlineValues {
public:
  int32_t region = 13;
  uint32_t place = 0;
  int32_t timeZone = 9;
  int32_t getRegionNumber() const override { return region; }
  uint32_t getPlaceId() const override { return place; }
  int32_t getTimeZone() const override { return timeZone; }
};

// Prefectures 0 to 46 in the eight home areas (prefecture / 6, at most 7), the six areas abroad
// 47 to 52 in areas 9 to 14, the unknown record 53 in area 15.
class FakePrefectures : public iPrefectureTable {
public:
  uint32_t getAreaWord(int32_t record) const override {
    ++reads;
    lastRecord = record;
    if (record <= 46) return record / 6 < 7 ? static_cast<uint32_t>(record / 6) : 7u;
    return static_cast<uint32_t>(9 + record - 47);
  }
  mutable int reads = 0;
  mutable int32_t lastRecord = -1;
};

class FakeEventPlayer : public iPlayerRecord {
public:
  std::string name = "PLAYER";
  uint8_t area = 13;
  int32_t racerClass = 0;
  uint32_t status = 0;
  uint32_t id = 0x12345678;
  bool hasCar = true;
  cCarSpec car;
  cEventProgress progress;
  std::vector<sPlayerLastEvent> lastEvents;

  const char* getName() const override { return name.c_str(); }
  uint8_t getArea() const override { return area; }
  uint16_t getCurrentCarId() const override { return car.nCarID; }
  int32_t getRacerClass() const override { return racerClass; }
  uint32_t getStatusWord() const override { return status; }
  uint32_t getPlayerId() const override { return id; }
  const cCarSpec* getCurrentCar() const override { return hasCar ? &car : nullptr; }
  cEventProgress* getEventProgress() override { return &progress; }
  const cEventProgress* getEventProgress() const override { return &progress; }
  void setLastEvent(const sPlayerLastEvent& last) override { lastEvents.push_back(last); }
  // The race core's members, which the event code does not use.
  int32_t getSecondID() const override { return -1; }
  uint16_t getRecordValue16() const override { return 0; }
  uint8_t getShopUseCount() const override { return 0; }
  void setShopUseCount(uint8_t) override {}
  void syncCardGarageData() override {}
};

class FakeEventSession : public iGameSessionInfo {
public:
  iPlayerRecord* player = nullptr;
  bool hasPlayerWithCard() const override { return player != nullptr; }
  iPlayerRecord* getCurrentPlayerRecord() const override { return player; }
};

// Makers with their cars' model codes, car number = position in the maker's list.
class FakeCarCodes : public iCarTable {
public:
  std::vector<std::vector<std::string>> makers;
  int32_t getMakerCount() const override { return static_cast<int32_t>(makers.size()); }
  int32_t getModelCount(int32_t maker) const override {
    return maker >= 0 && maker < getMakerCount() ? static_cast<int32_t>(makers[static_cast<size_t>(maker)].size())
                                                 : 0;
  }
  int32_t getCarCount() const override {
    int32_t n = 0;
    for (const auto& m : makers) n += static_cast<int32_t>(m.size());
    return n;
  }
  const char* getCarCode(uint16_t key) const override {
    const int32_t maker = key >> 8;
    const int32_t car = key & 0xFF;
    if (car >= getModelCount(maker)) return nullptr;
    return makers[static_cast<size_t>(maker)][static_cast<size_t>(car)].c_str();
  }
};

}  // namespace event_fakes
