// The program `vantor` itself killed with SIGKILL in the middle of its writes to the cabinet's
// battery-backed memory, then started again: the credit records a coin writes (two copies each)
// and the game's own regions the start-up's write-back writes (the ranking and card-copy
// regions through the device's journal, the bookkeeping in two copies). Each kill falls at a
// seeded moment after the trigger (the coin's key, or the first change of the image or of its
// journal, seen through inotify), so that some land before the write, some inside it and some
// after it. After each, the stored records are read as the next start reads them, with the
// device's own reader (which completes or drops a journal) and the records' CRC checks: every
// record whole, holding the old value or the new one; and the program started again reaches
// the attract loop and counts the next coin.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cabinet/ArcadeBackup.h"
#include "cabinet/CheckedBlock.h"
#include "cabinet/SysData.h"
#include "cabinet/board/BaseBoard.h"
#include "cabinet/board/DeviceImage.h"
#include "game/tests/flow/GameFlowDriver.h"
#include "game/util/Backup.h"

using namespace gameflowtest;

namespace {

bool faultFull() {
  const char* full = std::getenv("VANTOR_FAULT_FULL");
  return full != nullptr && std::strcmp(full, "1") == 0;
}

// The battery-backed memory as the next start finds it.
struct StoredBackup {
  bool creditData = false;  // a copy of the record passed its check
  bool creditBook = false;
  AM_CREDIT_DATA credit[AM_CREDIT_PLAYER_MAX]{};
  AM_CREDIT_BOOKKEEPING book{};
  std::array<bool, cBackup::kREGION_COUNT> regions{};  // the game's regions, each passing its check
  bool whole() const {
    bool all = creditData && creditBook;
    for (bool r : regions) all = all && r;
    return all;
  }
};

// The game's regions where cBackup places them: one after another from the start of the user
// area, each copy the platform's CRC header and the data, aligned.
struct RegionPlace {
  uint32_t first;
  uint32_t alignedSize;
  uint32_t dataSize;
  bool twoCopies;
};
std::array<RegionPlace, cBackup::kREGION_COUNT> regionPlaces() {
  const uint32_t header = arcade::CheckedBlock::headerSize(arcade::HeaderOptions{});
  const uint32_t align = arcade::_sArcadeBackup::kBuSramAlign;
  std::array<RegionPlace, cBackup::kREGION_COUNT> places{};
  uint32_t offset = 0;
  for (int r = 0; r < cBackup::kREGION_COUNT; ++r) {
    const uint32_t aligned = (cBackup::kRegionSize[r] + align - 1) / align * align;
    places[static_cast<size_t>(r)] = {arcade::_sArcadeBackup::kBuSramUserBase + offset, aligned,
                                      cBackup::kRegionSize[r] - header, cBackup::kRegionTwoCopies[r]};
    offset += aligned * (cBackup::kRegionTwoCopies[r] ? 2u : 1u);
  }
  return places;
}

// The image and its journal in `state` copied to `scratch` and opened there with the device's
// reader, which completes a whole journal and drops a torn one as the next start does; then
// each record and region read with its checks.
StoredBackup readStoredBackup(const std::string& state, const std::string& scratch) {
  StoredBackup stored;
  std::error_code error;
  fs::remove_all(scratch, error);
  fs::create_directories(scratch);
  for (const char* name : {"bbsram.bin", "bbsram.bin.journal"}) {
    if (fs::exists(fs::path(state) / name)) fs::copy_file(fs::path(state) / name, fs::path(scratch) / name, error);
  }
  arcade::board::DeviceImage image;
  if (!image.open((scratch + "/bbsram.bin").c_str(), arcade::board::BaseBoard::kBuSramSize)) return stored;
  const arcade::HeaderOptions options{};
  auto readRecord = [&](const AM_BACKUP_RECORD& record, void* value) {
    std::vector<uint8_t> bytes(record.size);
    if (arcade::CheckedBlock::read(image, record.address[0], record.address[1], true, record.size, bytes.data(),
                                   options, false, record.accept) != arcade::CheckedBlock::kOk) {
      return false;
    }
    record.decode(bytes.data(), value);
    return true;
  };
  stored.creditData = readRecord(amSysDataRecord_CreditData, stored.credit);
  stored.creditBook = readRecord(amSysDataRecord_CreditBookkeeping, &stored.book);
  const auto places = regionPlaces();
  for (size_t r = 0; r < places.size(); ++r) {
    const RegionPlace& p = places[r];
    std::vector<uint8_t> data(p.dataSize);
    stored.regions[r] = arcade::CheckedBlock::read(image, p.first, p.first + p.alignedSize, p.twoCopies, p.dataSize,
                                                   data.data(), options, false) == arcade::CheckedBlock::kOk;
  }
  return stored;
}

// Where a kill fell, by the files' state at the kill: inside a write when the journal holds
// one or the two copies of a record or region differ; else before it when the image is still
// the one the trigger found, after it when it changed.
enum class Landing { kBefore, kInside, kAfter };
const char* landingName(Landing l) {
  return l == Landing::kBefore ? "before" : (l == Landing::kInside ? "inside" : "after");
}
Landing landingOf(const std::string& state, const std::string& imageBefore) {
  std::error_code error;
  const std::string journal = state + "/bbsram.bin.journal";
  if (fs::exists(journal) && fs::file_size(journal, error) > 0) return Landing::kInside;
  const std::string image = fileBytes(state + "/bbsram.bin");
  const uint32_t header = arcade::CheckedBlock::headerSize(arcade::HeaderOptions{});
  auto differ = [&](uint32_t first, uint32_t second, uint32_t size) {
    return image.size() >= second + size && image.compare(first, size, image, second, size) != 0;
  };
  for (const AM_BACKUP_RECORD* record : {&amSysDataRecord_CreditData, &amSysDataRecord_CreditBookkeeping}) {
    if (differ(record->address[0], record->address[1], record->size + header)) return Landing::kInside;
  }
  for (const RegionPlace& p : regionPlaces()) {
    if (p.twoCopies && differ(p.first, p.first + p.alignedSize, p.dataSize + header)) return Landing::kInside;
  }
  return image == imageBefore ? Landing::kBefore : Landing::kAfter;
}

// Changes of one file in a folder, as inotify reports them.
class FileChanges {
public:
  FileChanges(const std::string& folder, std::string name) : name_(std::move(name)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_MODIFY | IN_CREATE | IN_MOVED_TO);
  }
  ~FileChanges() {
    if (fd_ >= 0) close(fd_);
  }
  FileChanges(const FileChanges&) = delete;
  FileChanges& operator=(const FileChanges&) = delete;
  bool ok() const { return fd_ >= 0; }
  // True once the file changed, within `until`; `idle` runs every 50 ms meanwhile (and may
  // end the wait by returning false).
  bool await(Clock::time_point until, const std::function<bool()>& idle = {}) {
    alignas(inotify_event) char buffer[4096];
    while (Clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
          if (event->len > 0 && name_ == event->name) return true;
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
      if (idle && !idle()) return false;
    }
    return false;
  }

private:
  int fd_ = -1;
  std::string name_;
};

// A wait of `us` microseconds, spun for the last stretch: the kill must fall at the moment the
// seed gives, not at the scheduler's next tick.
void waitMicroseconds(uint32_t us) {
  const auto until = Clock::now() + std::chrono::microseconds(us);
  if (us > 2000) std::this_thread::sleep_for(std::chrono::microseconds(us - 1000));
  while (Clock::now() < until) {
  }
}

// The flow fixture with the program killed and started again: no sanitizer build (its program
// runs so much slower that the seeded moments fall elsewhere in its writes, and each of the
// several boots takes minutes).
class GameFlowEndToEndKill : public GameFlowEndToEnd {
protected:
  void SetUp() override {
    if (kSlowBuild > 1) GTEST_SKIP() << "the seeded kill moments are the release build's; its boots are quick enough";
    GameFlowEndToEnd::SetUp();
  }

  std::string state() const { return run_ + "/cabinet-state"; }

  // The program killed with SIGKILL now.
  void killProgram() {
    ASSERT_GT(program_, 0);
    kill(program_, SIGKILL);
    int status = 0;
    waitpid(program_, &status, 0);
    program_ = -1;
    status_ = 128 + SIGKILL;
  }
  // The program started again in the same run folder, with a fresh flow log.
  void startAgain() {
    std::error_code error;
    fs::remove(log_, error);
    from_ = 0;
    restartProgram({});
  }
};

}  // namespace

// Coins inserted in the attract loop, and the start-up's write-back of the game's regions,
// each interrupted by a SIGKILL at a seeded moment; after every kill the program starts again
// and boots to the attract loop, and the battery-backed memory holds every record whole, the
// coin counted at most once. The seed and the point are in every failure's message.
TEST_F(GameFlowEndToEndKill, KillsMidWriteLeaveTheBackupMemoryWholeAndTheGameBootsAgain) {
  constexpr uint32_t kSeed = 1951;
  std::mt19937 random(kSeed);
  const int points = faultFull() ? 12 : 2;
  const std::string scratch = temp_.path() + "/stored";
  bootToAttract();
  if (HasFatalFailure()) return;
  StoredBackup last = readStoredBackup(state(), scratch);
  ASSERT_TRUE(last.whole()) << "the first boot left the backup memory damaged";
  int landed[2][3] = {};  // [coin, start-up][before, inside, after]
  for (int point = 0; point < points; ++point) {
    const std::string where = "seed " + std::to_string(kSeed) + ", point " + std::to_string(point);
    // A coin: the kill at a seeded moment after the key (which the next frame sees), or at a
    // seeded moment after the image's first change.
    {
      FileChanges changes(state(), "bbsram.bin");
      ASSERT_TRUE(changes.ok());
      const std::string before = fileBytes(state() + "/bbsram.bin");
      const bool fromKey = random() % 3 == 0;
      const uint32_t us = fromKey ? random() % 150000 : random() % 4000;
      tap(XK_F12);
      if (fromKey) {
        waitMicroseconds(us);
      } else {
        // A tap that fell between two frames goes unseen: one more after 3 s without a write.
        int taps = 1;
        auto retap = Clock::now() + std::chrono::seconds(3);
        const bool changed = changes.await(Clock::now() + std::chrono::seconds(20), [&] {
          if (Clock::now() >= retap && taps < 3) {
            tap(XK_F12);
            ++taps;
            retap = Clock::now() + std::chrono::seconds(3);
          }
          return running();
        });
        ASSERT_TRUE(changed) << where << ": the coin wrote nothing; output:\n" << output();
        waitMicroseconds(us);
      }
      killProgram();
      const Landing l = landingOf(state(), before);
      ++landed[0][static_cast<int>(l)];
      std::printf("%s: coin, kill %u us after the %s: %s the write\n", where.c_str(), us, fromKey ? "key" : "first change",
                  landingName(l));
      std::fflush(stdout);
      const StoredBackup now = readStoredBackup(state(), scratch);
      ASSERT_TRUE(now.creditData && now.creditBook) << where << ": a credit record lost (" << landingName(l) << ")";
      // One coin at most (the retaps only follow a tap that wrote nothing).
      EXPECT_TRUE(now.book.totalCoin == last.book.totalCoin || now.book.totalCoin == last.book.totalCoin + 1)
          << where << ": coins " << last.book.totalCoin << " -> " << now.book.totalCoin;
      EXPECT_GE(now.credit[0].credit, last.credit[0].credit) << where;
      for (size_t r = 0; r < now.regions.size(); ++r) EXPECT_TRUE(now.regions[r]) << where << ": region " << r;
      last = now;
    }
    // The boot's write-back (every region of the game, the single-copy ones through the
    // journal) once the card unit's cleaning reminder is answered: the kill at a seeded moment
    // after the journal's first change.
    {
      FileChanges changes(state(), "bbsram.bin.journal");
      ASSERT_TRUE(changes.ok());
      const std::string before = fileBytes(state() + "/bbsram.bin");
      startAgain();
      const uint32_t us = random() % 12000;
      // The boot's operator prompts answered as bootToAttract does; the card unit's cleaning
      // reminder answered resets its counter and writes the regions back.
      int answers = 0;
      auto next = Clock::now() + std::chrono::milliseconds(1500);
      ASSERT_TRUE(changes.await(Clock::now() + std::chrono::seconds(120), [&] {
        if (window == 0) window = gametest::findWindow(display, DefaultRootWindow(display), "Vantor");
        if (window != 0 && Clock::now() >= next) {
          tap((answers++ % 2) == 0 ? XK_Return : XK_Shift_L);
          next = Clock::now() + std::chrono::milliseconds(1500);
        }
        return running();
      }))
          << where << ": the start-up wrote no journal; flow log:\n" << logText() << "output:\n" << output();
      waitMicroseconds(us);
      killProgram();
      const Landing l = landingOf(state(), before);
      ++landed[1][static_cast<int>(l)];
      std::printf("%s: start-up, kill %u us after the journal's first change: %s the write\n", where.c_str(), us,
                  landingName(l));
      std::fflush(stdout);
      const StoredBackup now = readStoredBackup(state(), scratch);
      EXPECT_TRUE(now.whole()) << where << ": the start-up's write-back left a record damaged (" << landingName(l)
                               << ")";
      EXPECT_EQ(now.book.totalCoin, last.book.totalCoin) << where;
      last = now;
    }
    // Started again: the boot completes any write the journal holds and reaches the attract
    // loop; what it stored is whole.
    startAgain();
    bootToAttract();
    if (HasFatalFailure()) {
      ADD_FAILURE() << where << ": the program did not boot after the kills";
      return;
    }
    const StoredBackup booted = readStoredBackup(state(), scratch);
    EXPECT_TRUE(booted.whole()) << where << ": after the boot";
    EXPECT_EQ(booted.book.totalCoin, last.book.totalCoin) << where << ": the boot lost or made coins";
    last = booted;
    if (HasFailure()) break;
  }
  // The program that met all those kills still counts a coin (one more tap every 3 s while
  // none was seen).
  StoredBackup after = last;
  for (int taps = 0; taps < 3 && after.book.totalCoin == last.book.totalCoin; ++taps) {
    tap(XK_F12);
    const auto until = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < until && after.book.totalCoin == last.book.totalCoin) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      after = readStoredBackup(state(), scratch);
    }
  }
  EXPECT_EQ(after.book.totalCoin, last.book.totalCoin + 1) << "the last coin was not counted";
  std::printf("kills (seed %u): coin %d before, %d inside, %d after the write; start-up %d before, %d inside, %d after\n",
              kSeed, landed[0][0], landed[0][1], landed[0][2], landed[1][0], landed[1][1], landed[1][2]);
}
