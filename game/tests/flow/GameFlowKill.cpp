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
// The same for a card play's card write (the card unit's card file, read with the unit's card
// file reader and the game's record check, and the card copies the game keeps in the backup
// memory meanwhile; the card taken again at the next card entry) and for the attract loop's
// copy of the replay stock into the game's temporary folder (each ghost file its source whole,
// read by the ghost reader, and the game's choice of a replay ghost never a temporary).
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>

#include <algorithm>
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
#include "cabinet/cardunit/CardFile.h"
#include "game/app/Race.h"
#include "game/app/TempDirectory.h"
#include "game/carsim/GhostResource.h"
#include "game/playerdata/CardIF.h"
#include "game/tests/flow/GameFlowDriver.h"
#include "game/util/Backup.h"
#include "game/util/CardBackup.h"

using namespace gameflowtest;

namespace {

// The battery-backed memory as the next start finds it.
struct StoredBackup {
  bool creditData = false;  // a copy of the record passed its check
  bool creditBook = false;
  AM_CREDIT_DATA credit[AM_CREDIT_PLAYER_MAX]{};
  AM_CREDIT_BOOKKEEPING book{};
  std::array<bool, cBackup::kREGION_COUNT> regions{};  // the game's regions, each passing its check
  std::vector<uint8_t> cardCopies;                      // the card-copy region's data, as read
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
    if (r == cBackup::kREGION_CARD && stored.regions[r]) stored.cardCopies = std::move(data);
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

// Changes of one file in a folder, as inotify reports them (with `prefix`, of any file whose name
// begins with `name`: a file and the temporaries it is replaced through).
class FileChanges {
public:
  FileChanges(const std::string& folder, std::string name, bool prefix = false)
      : name_(std::move(name)), prefix_(prefix) {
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
          if (event->len > 0 && (prefix_ ? std::strncmp(event->name, name_.c_str(), name_.size()) == 0
                                         : name_ == event->name)) {
            return true;
          }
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
  bool prefix_ = false;
};

// The sample card's file as the card unit's next read finds it, read with the unit's own card
// file reader (its length and CRC) and the game's record check (every block's CRC).
struct StoredCard {
  bool whole = false;
  std::string error;
  uint16_t state = 0;
  int recordCheck = -1;  // 0: every block of the record good
  std::vector<uint8_t> record;
};
StoredCard readStoredCard(const std::string& path) {
  StoredCard stored;
  arcade::cardunit::CardFile file;
  if (!file.load(path, &stored.error)) return stored;
  stored.state = file.state;
  if (file.data.size() != cCardIF::kRecordSize) {
    stored.error = "the card holds " + std::to_string(file.data.size()) + " bytes, not a record";
    return stored;
  }
  stored.whole = true;
  stored.record = file.data;
  stored.recordCheck = cCardIF::CheckAllCRC(stored.record.data());
  return stored;
}

// The records the card-copy region keeps of card writes not confirmed (the game checks a record
// in once it posted the write and erases it once the unit answered), each with the game's
// record check, read from a copy of the region's data.
struct KeptCardWrite {
  uint32_t cardId;
  int recordCheck;
  std::vector<uint8_t> record;
};
std::vector<KeptCardWrite> keptCardWrites(const StoredBackup& stored) {
  std::vector<KeptCardWrite> kept;
  if (stored.cardCopies.size() <= cCardBackup::kUsedSize) return kept;
  std::vector<uint8_t> image = stored.cardCopies;
  cCardBackup copies;
  copies.initialize(image.data(), static_cast<uint32_t>(image.size()));
  sCardResidentsArray residents{};
  const int32_t n = copies.getQueryResidentsAsSaveFailure(&residents);
  for (int32_t i = 0; i < n && i < cCardBackup::kSlots; ++i) {
    std::vector<uint8_t> record(cCardBackup::kDataSize);
    uint32_t flag = 0, stamp = 0, generation = 0;
    if (!copies.checkOutAsSaveFailure(residents.aucSlot[i], residents.aulCardId[i], record.data(), &flag, &stamp,
                                      &generation)) {
      continue;
    }
    record.resize(cCardIF::kRecordSize);
    kept.push_back({residents.aulCardId[i], cCardIF::CheckAllCRC(record.data()), std::move(record)});
  }
  return kept;
}

// The names in `folder` that begin with `prefix` (the temporaries a replacement left behind).
std::vector<std::string> namesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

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
    // The game's temporary folder (the replay stock, the last race's ghost) of this run's own:
    // the ghost leg watches what the program writes there.
    fs::create_directories(ghosts());
    setenv("VANTOR_TEMP_DIR", ghosts().c_str(), 1);
    if (quickClock()) setenv("VANTOR_GAME_CLOCK_FPS", kQuickFrameRate, 1);
    GameFlowEndToEnd::SetUp();
  }
  void TearDown() override {
    GameFlowEndToEnd::TearDown();
    unsetenv("VANTOR_TEMP_DIR");
    unsetenv("VANTOR_GAME_CLOCK_FPS");
  }
  // The kills of the backup memory's writes and of the replay stock's copy fall where the
  // program's files change, and the boots between them are waited for in the flow log: those
  // legs run on the quick frame clock (kQuickFrameRate), their many start-ups in a third of the
  // time. The card leg keeps the wall clock: its play goes through the menus, the race and the
  // user exit, whose screens it answers as they come.
  static bool quickClock() {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return name.rfind("KillsMidWrite", 0) == 0 || name.rfind("KillsMidReplay", 0) == 0;
  }
  // Story races of 8 s: the card leg's play comes to its card write soon after its race. No
  // golden frame here: the scene is drawn at a quarter of the pixels.
  void prepareRun() override {
    shortenStoryRaces(run_, 8);
    if (HasFatalFailure()) return;
    drawTheSceneSmaller(run_);
    if (HasFatalFailure() || !quickClock()) return;
    ASSERT_TRUE(setFrameInterval(run_, kQuickFrameInterval)) << run_ << "/vantor.ini";
  }

  std::string state() const { return run_ + "/cabinet-state"; }
  std::string ghosts() const { return temp_.path() + "/ghosts/"; }
  std::string cardFolder() const { return state() + "/cardunit/cards"; }

  // The program killed with SIGKILL now.
  void killProgram() {
    ASSERT_GT(program_, 0);
    kill(program_, SIGKILL);
    int status = 0;
    waitpid(program_, &status, 0);
    program_ = -1;
    status_ = 128 + SIGKILL;
  }
  // The card unit's service killed with SIGKILL now (the cabinet's power cut takes it with the
  // program).
  void killCardUnit() {
    ASSERT_GT(cardUnit_, 0);
    kill(cardUnit_, SIGKILL);
    waitpid(cardUnit_, nullptr, 0);
    cardUnit_ = -1;
  }
  // The service started again on the same folder: its control FIFO made afresh (the old one
  // stays behind a kill), its mailbox made again over the stale one nobody holds.
  void startCardUnitAgain() {
    std::error_code error;
    fs::remove(state() + "/cardunit/control", error);
    startCardUnit();
    ASSERT_TRUE(waitForCardUnit()) << "the card unit's service did not start again";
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
      // The credits grow by the coin, unless the coin completed a play's cost: the attract loop
      // takes the play's two credits in the coin's frame.
      constexpr uint32_t kPlayCost = 2;
      EXPECT_TRUE(now.credit[0].credit >= last.credit[0].credit ||
                  (now.book.totalCoin == last.book.totalCoin + 1 &&
                   now.credit[0].credit + kPlayCost == last.credit[0].credit + 1u))
          << where << ": credits " << int(last.credit[0].credit) << " -> " << int(now.credit[0].credit);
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

// A card play's card write (the user exit's after the story's race: the game checks the record
// into the backup memory's card copies, the unit replaces the card file twice, first marked
// unfinished, then with the new record, and the game erases its copy once the unit answered),
// interrupted by a SIGKILL at a seeded moment after the first temporary file of the card's
// replacement appears: of the program alone, or, as a power cut does, of the program and the
// card unit's service together. After each kill the card file is whole as the unit's reader
// and the game's record check read it, holding the previous record (also while marked
// unfinished) or a new one, and no temporary is taken for it; the backup memory is whole and
// every card copy it keeps is a whole record. Started again, the program boots to the attract
// loop and takes the card at the next card entry. The seed and the point are in every
// failure's message.
TEST_F(GameFlowEndToEndKill, KillsMidCardWriteLeaveTheCardWholeAndItIsAcceptedAgain) {
  constexpr uint32_t kSeed = 2741;
  std::mt19937 random(kSeed);
  const int points = faultFull() ? 10 : 2;
  const std::string scratch = temp_.path() + "/stored";
  const std::string cardName = arcade::cardunit::CardFile::fileName(std::strtoul(kSampleCard, nullptr, 16));
  const std::string cardPath = cardFolder() + "/" + cardName;
  StoredCard last = readStoredCard(cardPath);
  ASSERT_TRUE(last.whole && last.recordCheck == 0) << "the sample card is not whole: " << last.error;
  // A card play to its start menu (the card read and taken).
  auto enterWithTheCard = [&](const std::string& where) {
    bootToAttract();
    if (HasFatalFailure()) return;
    payAPlay();
    if (HasFatalFailure()) return;
    ASSERT_EQ(cardUnit(std::string("insert ") + kSampleCard), 0) << where;
    ASSERT_TRUE(await({"regist StartMenu", "end UserEntry 4"}, 60)) << where << ": the card was not accepted";
  };
  enterWithTheCard("the first play");
  if (HasFatalFailure()) return;
  int landed[2][3] = {};  // [program alone, with the card unit][before, inside, after]
  for (int point = 0; point < points; ++point) {
    const std::string where = "seed " + std::to_string(kSeed) + ", point " + std::to_string(point);
    // Every other point the power cut: the program and the card unit's service together, within
    // the unit's two replacements of the card file (under a millisecond); the program alone
    // within its own part around them, the card copy checked in and erased again.
    const bool powerCut = point % 2 == 1;
    const uint32_t us = powerCut ? random() % 1000 : random() % 12000;
    FileChanges changes(cardFolder(), cardName + ".tmp.", true);
    ASSERT_TRUE(changes.ok());
    const std::string before = fileBytes(cardPath);
    const std::vector<std::string> leftBefore = namesStartingWith(cardFolder(), cardName + ".");
    // START takes the start menu's play on, the mode select's START the story; the rival
    // select and talk go on at each START, and after the story's race the user exit writes the
    // card.
    auto next = Clock::now();
    ASSERT_TRUE(changes.await(Clock::now() + std::chrono::seconds(300), [&] {
      if (Clock::now() >= next) {
        tap(XK_Return);
        next = Clock::now() + std::chrono::milliseconds(700);
      }
      return running();
    })) << where << ": the play wrote no card; flow log:\n" << logText() << "output:\n" << output();
    waitMicroseconds(us);
    killProgram();
    if (powerCut) killCardUnit();
    if (HasFatalFailure()) return;
    const StoredCard now = readStoredCard(cardPath);
    const StoredBackup backup = readStoredBackup(state(), scratch);
    const std::vector<KeptCardWrite> kept = keptCardWrites(backup);
    const std::vector<std::string> left = namesStartingWith(cardFolder(), cardName + ".");
    std::error_code error;
    const std::string journal = state() + "/bbsram.bin.journal";
    const bool journalHeld = fs::exists(journal) && fs::file_size(journal, error) > 0;
    Landing l = fileBytes(cardPath) == before ? Landing::kBefore : Landing::kAfter;
    // A temporary that was not there before the play (a replacement removes those of writers
    // killed before it).
    const bool newTemporary = std::any_of(left.begin(), left.end(), [&](const std::string& name) {
      return std::find(leftBefore.begin(), leftBefore.end(), name) == leftBefore.end();
    });
    if (newTemporary || now.state == arcade::cardunit::kCARD_UNFINISHED || !kept.empty() ||
        journalHeld) {
      l = Landing::kInside;
    }
    ++landed[powerCut ? 1 : 0][static_cast<int>(l)];
    std::printf("%s: card write, %s killed %u us after the first temporary: %s the write (card state %u, %zu kept "
                "copies, %zu temporaries)\n",
                where.c_str(), powerCut ? "program and card unit" : "program", us, landingName(l), now.state,
                kept.size(), left.size());
    std::fflush(stdout);
    ASSERT_TRUE(now.whole) << where << ": the card file is not whole (" << landingName(l) << "): " << now.error;
    EXPECT_EQ(now.recordCheck, 0) << where << ": the card's record is mixed (" << landingName(l) << ")";
    // A card marked unfinished still holds the record it held.
    if (now.state == arcade::cardunit::kCARD_UNFINISHED) {
      EXPECT_EQ(now.record, last.record) << where << ": the card marked unfinished lost its record";
    }
    EXPECT_TRUE(backup.whole()) << where << ": the backup memory is damaged (" << landingName(l) << ")";
    for (const KeptCardWrite& k : kept) {
      EXPECT_EQ(k.recordCheck, 0) << where << ": a card copy in the backup memory is not a whole record (card "
                                  << std::hex << k.cardId << ")";
    }
    if (powerCut) {
      startCardUnitAgain();
      if (HasFatalFailure()) return;
    }
    startAgain();
    enterWithTheCard(where);
    if (HasFatalFailure()) {
      ADD_FAILURE() << where << ": the card was not taken again after the kill";
      return;
    }
    const StoredCard taken = readStoredCard(cardPath);
    EXPECT_TRUE(taken.whole && taken.recordCheck == 0) << where << ": after the card entry: " << taken.error;
    last = taken;
    if (HasFailure()) break;
  }
  std::printf("card kills (seed %u): program alone %d before, %d inside, %d after the write; with the card unit %d "
              "before, %d inside, %d after\n",
              kSeed, landed[0][0], landed[0][1], landed[0][2], landed[1][0], landed[1][1], landed[1][2]);
}

namespace {

// The replay stock in the game's temporary folder as the next start finds it: each ghost file
// ("NN_<name>.gst", the copy of data/GHOST/<name>.gst) whole, as its source and as the ghost
// reader reads it, or not whole; and the temporaries a copy cut short left behind.
struct StoredStock {
  int whole = 0;
  std::string damaged;  // the names of the ghost files that are not whole
  std::vector<std::string> temporaries;
};
StoredStock readStoredStock(const std::string& folder, const std::string& source) {
  StoredStock stored;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.find(".gst.tmp.") != std::string::npos) {
      stored.temporaries.push_back(name);
      continue;
    }
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".gst") != 0) continue;
    const std::string bytes = fileBytes(it->path().string());
    const std::string original = name.size() > 3 ? fileBytes(source + "/" + name.substr(3)) : std::string();
    cGhostResource ghost;
    const bool reads = ghost.loadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!original.empty() && bytes == original && reads) {
      ++stored.whole;
    } else {
      stored.damaged += " " + name + " (" + std::to_string(bytes.size()) + " of " + std::to_string(original.size()) +
                        " bytes" + (reads ? "" : ", unreadable") + ")";
    }
  }
  return stored;
}

int ghostFilesIn(const std::string& folder) {
  int n = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".gst") == 0) ++n;
  }
  return n;
}

}  // namespace

// The attract loop's ghost replay, which copies the shipped replay stock into the game's
// temporary folder when it holds no ghost (each file through a flushed temporary renamed over
// the target), interrupted by a SIGKILL at a seeded moment after the copy's first temporary
// appears. Before each point the stock is emptied, so that the replay of the second attract
// pass copies it; the copy removes the temporaries earlier kills left. After each kill every ghost file
// of the stock is whole (the bytes of its source, read by the ghost reader) and a temporary is
// never one of them, and the game's own choice of a replay ghost hands out none but whole
// ones; started again, the program boots to the attract loop (and in the full run, after the
// last kill, it replays a ghost of the stock it finds). The seed and the point are in every
// failure's message.
TEST_F(GameFlowEndToEndKill, KillsMidReplayStockCopyLeaveWholeGhostsAndTheReplayRunsAgain) {
  constexpr uint32_t kSeed = 3313;
  std::mt19937 random(kSeed);
  const int points = faultFull() ? 10 : 2;
  const std::string source = run_ + "/data/GHOST";
  // The replay stock: the first kGhostFiles of the shipped ghosts.
  const int shipped = cRace::kGhostFiles;
  ASSERT_GE(ghostFilesIn(source), shipped) << "the shipped ghosts are not in " << source;
  // To the attract loop's ghost replay: VIEW CHANGE skips the first pass's movie to the
  // rankings (only there: on the rankings it turns their pages on); the second pass's replay
  // comes after its logos.
  auto toTheReplay = [&](FileChanges* changes, const std::string& where) {
    auto next = Clock::now();
    const auto idle = [&] {
      if (window == 0) window = gametest::findWindow(display, DefaultRootWindow(display), "Vantor");
      if (window != 0 && Clock::now() >= next && logged("regist GameAdvertise") && !logged("regist Ranking")) {
        tap(XK_Shift_L);
        next = Clock::now() + std::chrono::milliseconds(2000);
      }
      return running();
    };
    if (changes != nullptr) {
      ASSERT_TRUE(changes->await(Clock::now() + std::chrono::seconds(240), idle))
          << where << ": the replay copied no stock; flow log:\n" << logText() << "output:\n" << output();
    } else {
      ASSERT_TRUE(await({"regist SuperPlay"}, 240, [&] { idle(); })) << where;
    }
  };
  bootToAttract();
  if (HasFatalFailure()) return;
  int landed[3] = {};
  for (int point = 0; point < points; ++point) {
    const std::string where = "seed " + std::to_string(kSeed) + ", point " + std::to_string(point);
    std::error_code error;
    for (fs::directory_iterator it(ghosts(), error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".gst") == 0) fs::remove(it->path(), error);
    }
    const uint32_t us = random() % 30000;
    FileChanges changes(ghosts(), "", true);
    ASSERT_TRUE(changes.ok());
    const auto started = Clock::now();
    toTheReplay(&changes, where);
    if (HasFatalFailure()) return;
    waitMicroseconds(us);
    // The copy removes the temporaries that earlier kills left: only the killed program's own
    // tells that it was cut inside a copy.
    const std::string own = ".tmp." + std::to_string(program_);
    killProgram();
    const StoredStock now = readStoredStock(ghosts(), source);
    const bool cut = std::any_of(now.temporaries.begin(), now.temporaries.end(), [&](const std::string& name) {
      return name.size() >= own.size() && name.compare(name.size() - own.size(), own.size(), own) == 0;
    });
    const Landing l = now.whole == 0 && !cut ? Landing::kBefore
                                             : (now.whole == shipped && !cut ? Landing::kAfter : Landing::kInside);
    ++landed[static_cast<int>(l)];
    std::printf("%s: replay stock, kill %u us after the first temporary: %s the copy (%d of %d ghosts whole, %zu "
                "temporaries; %.0f s to the copy)\n",
                where.c_str(), us, landingName(l), now.whole, shipped, now.temporaries.size(),
                std::chrono::duration<double>(Clock::now() - started).count());
    std::fflush(stdout);
    EXPECT_EQ(now.damaged, "") << where << ": ghost files of the stock not whole (" << landingName(l) << ")";
    // The game's own choice of a replay ghost (the next start's first replay asks it for one
    // of the stock, each index in turn) hands out whole ghosts only, never a temporary.
    cTempDirectory::set(ghosts().c_str());
    for (int32_t n = 0; n < cRace::kGhostFiles; ++n) {
      const char* chosen = cGhostResource::getReplayStock(n);
      if (chosen == nullptr) continue;
      const std::string path = chosen;
      EXPECT_EQ(path.find(".tmp."), std::string::npos) << where << ": the replay would take " << path;
      const std::string bytes = fileBytes(path);
      cGhostResource ghost;
      EXPECT_TRUE(ghost.loadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
          << where << ": the replay would take " << path << ", which the ghost reader refuses";
    }
    cTempDirectory::set(nullptr);
    startAgain();
    bootToAttract();
    if (HasFatalFailure()) {
      ADD_FAILURE() << where << ": the program did not boot after the kill";
      return;
    }
    if (HasFailure()) break;
  }
  // In the full run the program started after the last kill replays a ghost of the stock that
  // kill left (or copies it again where the ghost it picks is missing), and plays it on: one
  // more minute of the attract loop's two passes.
  if (!faultFull()) {
    std::printf("replay stock kills (seed %u): %d before, %d inside, %d after the copy\n", kSeed, landed[0], landed[1],
                landed[2]);
    return;
  }
  toTheReplay(nullptr, "after the kills");
  if (HasFatalFailure()) return;
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (running() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(running()) << "the program ended in the replay; flow log:\n" << logText() << "output:\n" << output();
  const StoredStock after = readStoredStock(ghosts(), source);
  EXPECT_EQ(after.damaged, "") << "the stock after the replay";
  EXPECT_GT(after.whole, 0) << "no ghost in the stock after the replay";
  std::printf("replay stock kills (seed %u): %d before, %d inside, %d after the copy\n", kSeed, landed[0], landed[1],
              landed[2]);
}
