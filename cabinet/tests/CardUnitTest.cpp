// The card-unit stand-in: its card files (round trip and every refused form), the mailbox it
// creates (owner-only, a stale segment of ours replaced, a served one left alone), its control
// lines and stocker, and the card-unit key setting.
#include "cabinet/AtomicFile.h"
#include "cabinet/CabinetSettings.h"
#include "cabinet/CardUnitMailbox.h"
#include "cabinet/Crc32.h"
#include "cabinet/cardunit/CardFile.h"
#include "cabinet/cardunit/CardUnitService.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

namespace cu = arcade::cardunit;

// A key of this process's own. A killed earlier run whose process id this one reuses may have
// left a mailbox under it, still marked alive: it is removed, or a test could attach to it
// before its stand-in replaces it.
int privateKey() {
  static std::atomic<int> next{0};
  const int key = 0x4C000000 | ((static_cast<int>(::getpid()) & 0x3FFFF) << 6) | (next.fetch_add(1) & 0x3F);
  const int stale = ::shmget(key, 0, 0);
  if (stale >= 0) ::shmctl(stale, IPC_RMID, nullptr);
  return key;
}

cu::CardFile sample() {
  cu::CardFile c = cu::CardFile::makeNew(0x01020304);
  c.state = cu::kCARD_INTERIM;
  c.counters[0] = 7;
  c.flag = 0xF0000001;
  c.stamp = 123456;
  c.generation = 2;
  for (int i = 0; i < 1334; ++i) c.data.push_back(static_cast<uint8_t>(i));
  return c;
}

TEST(CardFile, RoundTrip) {
  const cu::CardFile c = sample();
  const std::vector<uint8_t> bytes = c.encode();
  ASSERT_EQ(bytes.size(), 32u + 1334u + 4u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "VCRD");
  cu::CardFile d;
  std::string error;
  ASSERT_TRUE(d.decode(bytes.data(), bytes.size(), &error)) << error;
  EXPECT_EQ(d.uid, c.uid);
  EXPECT_EQ(d.state, c.state);
  EXPECT_EQ(d.counters[3], 65420);
  EXPECT_EQ(d.flag, c.flag);
  EXPECT_EQ(d.stamp, c.stamp);
  EXPECT_EQ(d.generation, c.generation);
  EXPECT_EQ(d.data, c.data);
}

TEST(CardFile, RefusesDamagedFiles) {
  const std::vector<uint8_t> good = sample().encode();
  auto resealed = [](std::vector<uint8_t> b) {
    const size_t n = b.size() - 4;
    cu::set32(b.data(), static_cast<uint32_t>(n), arcade::crc32(b.data(), n));
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  std::vector<uint8_t> badMagic = good, badFormat = good, tooLong = good, badState = good, badCrc = good;
  badMagic[0] = 'X';
  cu::set16(badFormat.data(), 4, 2);
  cu::set16(tooLong.data(), 30, 1969);
  cu::set16(badState.data(), 6, 5);
  badCrc[100] ^= 1;
  const Case cases[] = {
      {"empty", {}, "card file too short"},
      {"short", std::vector<uint8_t>(good.begin(), good.begin() + 35), "card file too short"},
      {"magic", resealed(badMagic), "not a card file"},
      {"format", resealed(badFormat), "unknown card file format"},
      {"data longer than a card", resealed(tooLong), "card data longer than the card"},
      {"cut", std::vector<uint8_t>(good.begin(), good.end() - 1), "card file length does not match its data length"},
      {"checksum", badCrc, "card file checksum mismatch"},
      {"state", resealed(badState), "unknown card state"},
  };
  for (const Case& c : cases) {
    cu::CardFile d;
    std::string error;
    EXPECT_FALSE(d.decode(c.bytes.data(), c.bytes.size(), &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(CardFile, SaveIsAtomicAndLoadChecksTheLength) {
  vantortest::TempDir dir("card-file-");
  const std::string path = dir.file("card.vcard");
  ASSERT_TRUE(sample().save(path));
  std::vector<int> pieces;
  cu::CardFile c = sample();
  c.stamp = 1;
  ASSERT_TRUE(c.save(path, [&](int p) { pieces.push_back(p); }));
  EXPECT_EQ(pieces, (std::vector<int>{0, 1, 2, 3}));
  cu::CardFile d;
  ASSERT_TRUE(d.load(path));
  EXPECT_EQ(d.stamp, 1u);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(10000, 'x');
  std::string error;
  EXPECT_FALSE(d.load(path, &error));
  EXPECT_EQ(error, "card file too long");
  EXPECT_FALSE(d.load(dir.file("missing"), &error));
  // A folder that cannot take the temporary file leaves nothing behind and says so.
  EXPECT_FALSE(arcade::writeFileAtomically(dir.file("no/such/folder/x"), "a", 1));
}

// A writer killed during its replacement left its temporary: the next replacement of the file
// removes it, and leaves a running writer's, another file's, a link, names that are no process
// and one written a moment ago alone.
TEST(CardFile, AReplacementRemovesTheTemporariesOfKilledWriters) {
  vantortest::TempDir dir("card-temporaries-");
  const std::string path = dir.file("card.vcard");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = path + ".tmp." + std::to_string(child);
  const std::string running = path + ".tmp." + std::to_string(::getppid());
  const std::string other = dir.file("other.vcard.tmp." + std::to_string(child));
  const std::string link = path + ".tmp.999999999";
  const std::string notAProcess = path + ".tmp.12x";
  const std::string leadingZero = path + ".tmp.0" + std::to_string(child);
  const std::string fresh = dir.file("fresh.vcard.tmp." + std::to_string(child));
  const auto aMinuteAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
  for (const std::string& f : {dead, running, other, notAProcess, leadingZero, fresh}) {
    std::ofstream(f) << "half";
    if (f != fresh) std::filesystem::last_write_time(f, aMinuteAgo);
  }
  ASSERT_EQ(::symlink(dir.file("target").c_str(), link.c_str()), 0);
  ASSERT_TRUE(arcade::writeFileAtomically(path, "whole", 5));
  EXPECT_FALSE(std::filesystem::exists(dead)) << "the killed writer's temporary";
  for (const std::string& f : {running, other, notAProcess, leadingZero}) EXPECT_TRUE(std::filesystem::exists(f)) << f;
  // A temporary of a process that is gone but written a moment ago may be a new writer's that
  // was given the same process id.
  ASSERT_TRUE(arcade::writeFileAtomically(dir.file("fresh.vcard"), "whole", 5));
  EXPECT_TRUE(std::filesystem::exists(fresh)) << "a temporary written a moment ago";
  EXPECT_TRUE(std::filesystem::is_symlink(link)) << "a link is never taken for a temporary";
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "whole");
}

TEST(CardUnitService, MailboxIsOwnerOnlyAndGoesWithTheService) {
  vantortest::TempDir dir("card-unit-");
  const int key = privateKey();
  {
    cu::CardUnitService unit(key, dir.path());
    std::string error;
    ASSERT_TRUE(unit.open(&error)) << error;
    const int id = ::shmget(key, 0, 0);
    ASSERT_GE(id, 0);
    shmid_ds info{};
    ASSERT_EQ(::shmctl(id, IPC_STAT, &info), 0);
    EXPECT_EQ(info.shm_perm.mode & 0777, 0600u);
    EXPECT_EQ(info.shm_segsz, cu::kMailboxSize);
    EXPECT_EQ(cu::get8(unit.mailbox(), cu::kUnitStatus) & cu::kStatusAlive, cu::kStatusAlive);
    EXPECT_EQ(cu::get8(unit.mailbox(), cu::kUnitStatus) & cu::kStatusStockEmpty, cu::kStatusStockEmpty);
    // A second service under the same key leaves the served mailbox alone.
    cu::CardUnitService other(key, dir.path());
    EXPECT_FALSE(other.open(&error));
    EXPECT_EQ(error, "another card-unit service serves the mailbox");
  }
  EXPECT_EQ(::shmget(key, 0, 0), -1);  // removed on close
}

TEST(CardUnitService, StaleSegmentOfOursIsReplaced) {
  vantortest::TempDir dir("card-unit-");
  const int key = privateKey();
  const int stale = ::shmget(key, 64, IPC_CREAT | IPC_EXCL | 0600);
  ASSERT_GE(stale, 0);
  cu::CardUnitService unit(key, dir.path());
  std::string error;
  ASSERT_TRUE(unit.open(&error)) << error;
  const int id = ::shmget(key, 0, 0);
  EXPECT_NE(id, stale);
  shmid_ds info{};
  ASSERT_EQ(::shmctl(id, IPC_STAT, &info), 0);
  EXPECT_EQ(info.shm_segsz, cu::kMailboxSize);
}

TEST(CardUnitService, ControlLinesAndStocker) {
  vantortest::TempDir dir("card-unit-");
  cu::CardUnitService unit(privateKey(), dir.path());
  ASSERT_TRUE(unit.open(nullptr));
  std::string reply;
  EXPECT_TRUE(unit.handleControlLine("stock 3", &reply));
  EXPECT_EQ(reply, "3 cards in the stocker");
  EXPECT_EQ(unit.stockCount(), 3);
  EXPECT_FALSE(unit.handleControlLine("stock 0"));
  EXPECT_FALSE(unit.handleControlLine("stock many"));
  EXPECT_FALSE(unit.handleControlLine("insert 1234"));  // no such card
  EXPECT_FALSE(unit.handleControlLine("insert zz"));
  cu::CardFile c = cu::CardFile::makeNew(0xABCDEF);
  ASSERT_TRUE(c.save(unit.cardPath(c.uid)));
  EXPECT_TRUE(unit.handleControlLine("insert abcdef wrong", &reply));
  EXPECT_EQ(unit.slot(), cu::CardUnitService::kSLOT_ENTRANCE);
  EXPECT_EQ(cu::get8(unit.mailbox(), cu::kUnitStatus) & cu::kStatusInserted, cu::kStatusInserted);
  EXPECT_FALSE(unit.handleControlLine("insert abcdef"));  // the slot is taken
  EXPECT_TRUE(unit.handleControlLine("eject"));
  EXPECT_EQ(unit.slot(), cu::CardUnitService::kSLOT_EMPTY);
  EXPECT_FALSE(unit.handleControlLine("eject"));
  EXPECT_TRUE(unit.handleControlLine("answer 149 2"));
  EXPECT_FALSE(unit.handleControlLine("answer 300 0"));
  EXPECT_FALSE(unit.handleControlLine("dance"));
  EXPECT_TRUE(unit.handleControlLine("stop"));
  EXPECT_FALSE(unit.poll());
}

TEST(CardUnitService, StockedCardsGetTheirOwnIds) {
  vantortest::TempDir dir("card-unit-");
  cu::CardUnitService unit(privateKey(), dir.path());
  EXPECT_EQ(unit.addStock(2), 2);
  EXPECT_EQ(unit.addStock(2), 4);
  cu::CardFile a, b;
  ASSERT_TRUE(a.load(unit.stockerPath(0x3A000001)));
  ASSERT_TRUE(b.load(unit.stockerPath(0x3A000004)));
  EXPECT_EQ(a.state, cu::kCARD_NEW);
  EXPECT_EQ(b.counters[3], 65420);
}

// A command posted as the game does: its code, then the sequence word moved on.
void post(cu::CardUnitService& unit, uint8_t command) {
  uint8_t* m = unit.mailbox();
  cu::set8(m, cu::kCommand, command);
  cu::set32(m, cu::kParameter, 0);
  cu::sequence(m).store(static_cast<uint16_t>(cu::sequence(m).load() + 1));
}

// The unit stepped by hand: it waits on the outside only at a load without a card (until a card
// comes or the game cancels), under the answer hold or a left-out answer, with the mailbox held
// and once stopped or closed; idle or with an answer to give, it does not.
TEST(CardUnitService, ItTellsWhenItWaitsOnTheOutside) {
  vantortest::TempDir dir("card-unit-");
  {
    cu::CardUnitService unit(privateKey(), dir.path());
    EXPECT_TRUE(unit.isWaitingOnOutside()) << "no mailbox yet";
    ASSERT_TRUE(unit.open(nullptr));
    EXPECT_FALSE(unit.isWaitingOnOutside()) << "idle";
    post(unit, cu::kCMD_LOAD);
    ASSERT_TRUE(unit.poll());
    EXPECT_TRUE(unit.isWaitingOnOutside()) << "a load with the slot empty";
    cu::control(unit.mailbox()).fetch_or(cu::kControlCancel);
    EXPECT_FALSE(unit.isWaitingOnOutside()) << "a cancelled load answers";
    ASSERT_TRUE(unit.poll());
    EXPECT_EQ(cu::get8(unit.mailbox(), cu::kRet), 1) << "no card taken in";
    EXPECT_FALSE(unit.isWaitingOnOutside());
    post(unit, cu::kCMD_LOAD);
    ASSERT_TRUE(unit.poll());
    ASSERT_TRUE(unit.isWaitingOnOutside());
    const cu::CardFile card = cu::CardFile::makeNew(0x0BADCAFE);
    ASSERT_TRUE(card.save(unit.cardPath(card.uid)));
    ASSERT_TRUE(unit.insertCard(card.uid));
    EXPECT_FALSE(unit.isWaitingOnOutside()) << "a load with a card at the entrance answers";
    ASSERT_TRUE(unit.poll());
    EXPECT_EQ(unit.slot(), cu::CardUnitService::kSLOT_IN_UNIT);
    unit.holdAnswers(true);
    post(unit, cu::kCMD_STOCKER_CHECK);
    ASSERT_TRUE(unit.poll());
    EXPECT_TRUE(unit.isWaitingOnOutside()) << "an answer held";
    unit.holdAnswers(false);
    EXPECT_FALSE(unit.isWaitingOnOutside());
    ASSERT_TRUE(unit.poll());
    unit.holdMailbox(true);
    EXPECT_TRUE(unit.isWaitingOnOutside()) << "the mailbox held";
    unit.holdMailbox(false);
    EXPECT_FALSE(unit.isWaitingOnOutside());
    unit.answerNothing();
    post(unit, cu::kCMD_EJECT);
    ASSERT_TRUE(unit.poll());
    EXPECT_TRUE(unit.isWaitingOnOutside()) << "an answer left out";
  }
  cu::CardUnitService unit(privateKey(), dir.path());
  ASSERT_TRUE(unit.open(nullptr));
  ASSERT_TRUE(unit.handleControlLine("stop"));
  EXPECT_TRUE(unit.isWaitingOnOutside()) << "stopped";
}

// The unit stepped by hand: a posted command has its answer to come, taken or not, until the
// unit has answered it; not while that answer waits on the outside (a load without a card, a
// held or left-out answer, the mailbox held).
TEST(CardUnitService, ItTellsWhenAnAnswerIsToCome) {
  vantortest::TempDir dir("card-unit-");
  cu::CardUnitService unit(privateKey(), dir.path());
  EXPECT_FALSE(unit.isAnswering()) << "no mailbox yet";
  ASSERT_TRUE(unit.open(nullptr));
  EXPECT_FALSE(unit.isAnswering()) << "idle";
  post(unit, cu::kCMD_STOCKER_CHECK);
  EXPECT_TRUE(unit.isAnswering()) << "posted, not yet taken";
  ASSERT_TRUE(unit.poll());
  EXPECT_FALSE(unit.isAnswering()) << "answered";
  post(unit, cu::kCMD_LOAD);
  ASSERT_TRUE(unit.poll());
  EXPECT_FALSE(unit.isAnswering()) << "a load with the slot empty waits for a card";
  cu::control(unit.mailbox()).fetch_or(cu::kControlCancel);
  EXPECT_TRUE(unit.isAnswering()) << "a cancelled load answers";
  ASSERT_TRUE(unit.poll());
  EXPECT_FALSE(unit.isAnswering());
  unit.holdAnswers(true);
  post(unit, cu::kCMD_STOCKER_CHECK);
  ASSERT_TRUE(unit.poll());
  EXPECT_FALSE(unit.isAnswering()) << "an answer held";
  unit.holdAnswers(false);
  EXPECT_TRUE(unit.isAnswering()) << "taken, served at the next round";
  ASSERT_TRUE(unit.poll());
  EXPECT_FALSE(unit.isAnswering());
  unit.holdMailbox(true);
  post(unit, cu::kCMD_STOCKER_CHECK);
  EXPECT_FALSE(unit.isAnswering()) << "the mailbox held";
  unit.holdMailbox(false);
  EXPECT_TRUE(unit.isAnswering());
  ASSERT_TRUE(unit.poll());
  EXPECT_FALSE(unit.isAnswering());
  unit.answerNothing();
  post(unit, cu::kCMD_EJECT);
  ASSERT_TRUE(unit.poll());
  EXPECT_FALSE(unit.isAnswering()) << "an answer left out";
}

// ---- cards that do not go in, cards the unit cannot read --------------------------------------

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A data card of uid in the folder's cards, with a record.
void putCard(const cu::CardUnitService& unit, uint32_t uid) {
  cu::CardFile c = cu::CardFile::makeNew(uid);
  c.state = cu::kCARD_DATA;
  c.data.assign(1334, 0x5A);
  ASSERT_TRUE(c.save(unit.cardPath(uid)));
}

// One byte of the file's record inverted: its checksum no longer holds.
void garble(const std::string& path) {
  std::string bytes = fileBytes(path);
  ASSERT_GT(bytes.size(), 100u);
  bytes[100] = static_cast<char>(bytes[100] ^ 0xFF);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The command posted as the game does and served by the unit stepped by hand (a load takes a
// card at the entrance in at the step after): its ret and retsub.
std::pair<int, int> serveOne(cu::CardUnitService& unit, uint8_t command, uint32_t parameter = 0) {
  post(unit, command);
  cu::set32(unit.mailbox(), cu::kParameter, parameter);
  for (int step = 0; step < 2 && (step == 0 || unit.isAnswering()); ++step) EXPECT_TRUE(unit.poll());
  EXPECT_EQ(cu::control(unit.mailbox()).load() & cu::kControlBusy, 0) << "answered";
  return {cu::get8(unit.mailbox(), cu::kRet), cu::get8(unit.mailbox(), cu::kRetSub)};
}

// What the unit's lines said (setLog into a memory stream).
struct LogCapture {
  char* text = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&text, &size);
  ~LogCapture() {
    if (stream != nullptr) std::fclose(stream);
    std::free(text);
  }
  std::string said() {
    std::fflush(stream);
    return std::string(text, size);
  }
};

// Only a player's card from the cards folder goes in; a card whose file cannot be read (damaged,
// or holding another card) goes in as one the unit cannot read; anything else stays out, and
// the reply says why.
TEST(CardUnitService, InsertTellsWhyACardDoesNotGoIn) {
  vantortest::TempDir dir("card-unit-");
  cu::CardUnitService unit(privateKey(), dir.path());
  ASSERT_TRUE(unit.open(nullptr));
  ASSERT_EQ(unit.addStock(1), 1);  // 3a000001
  putCard(unit, 0x5A000001);
  putCard(unit, 0x5A000002);
  garble(unit.cardPath(0x5A000002));
  ASSERT_TRUE(std::filesystem::copy_file(unit.cardPath(0x5A000001), unit.cardPath(0x5A000003)));
  struct Case {
    const char* line;
    cu::CardUnitService::INSERT result;
    std::string reply;
  };
  const Case cases[] = {
      {"insert 5a000001", cu::CardUnitService::kINSERT_DONE, "card inserted"},
      {"insert 5A000001 wrong", cu::CardUnitService::kINSERT_DONE, "card inserted"},
      {"insert 5a000002", cu::CardUnitService::kINSERT_UNREADABLE,
       "card inserted; the unit cannot read it (card file checksum mismatch)"},
      {"insert 5a000003", cu::CardUnitService::kINSERT_UNREADABLE,
       "card inserted; the unit cannot read it (the file holds card 5a000001)"},
      {"insert 3a000001", cu::CardUnitService::kINSERT_UNISSUED,
       "card 3a000001 is an unissued card in the stocker, not a player's card"},
      {"insert 0x77", cu::CardUnitService::kINSERT_NO_CARD, "no card 00000077 in " + dir.path() + "/cards"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const bool in = c.result == cu::CardUnitService::kINSERT_DONE || c.result == cu::CardUnitService::kINSERT_UNREADABLE;
    std::string reply;
    EXPECT_EQ(unit.handleControlLine(c.line, &reply), in);
    EXPECT_EQ(reply, c.reply);
    EXPECT_EQ(unit.slot(), in ? cu::CardUnitService::kSLOT_ENTRANCE : cu::CardUnitService::kSLOT_EMPTY);
    if (in) {
      // With a card in the slot no other goes in.
      std::string why;
      EXPECT_EQ(unit.insert(0, false, &why), cu::CardUnitService::kINSERT_SLOT_TAKEN);
      EXPECT_EQ(why, "the slot is not empty: take the card out first");
      ASSERT_TRUE(unit.takeCardOut());
    }
  }
  EXPECT_EQ(unit.insert(0x3A000001), cu::CardUnitService::kINSERT_UNISSUED);
  EXPECT_EQ(unit.insert(0x5A000002), cu::CardUnitService::kINSERT_UNREADABLE);
  for (const char* line : {"insert", "insert 5a000001 upside", "insert 123456789", "insert -1", "insert 5a00000g"}) {
    std::string reply;
    EXPECT_FALSE(unit.handleControlLine(line, &reply)) << line;
    EXPECT_EQ(reply, "not understood: insert <card number> [wrong]") << line;
  }
}

// A card the unit cannot read is taken in and answers the read error (0x94) to the load and to
// every command that needs its chip; the unit's line names its file, and nothing is written to
// that file, not even by the eject. The wrong side up, it is a card the wrong side up. The next
// card is read as ever.
TEST(CardUnitService, AnUnreadableCardAnswersAReadErrorAndKeepsItsFile) {
  vantortest::TempDir dir("card-unit-");
  cu::CardUnitService unit(privateKey(), dir.path());
  ASSERT_TRUE(unit.open(nullptr));
  LogCapture log;
  unit.setLog(log.stream);
  putCard(unit, 0x5A000001);
  putCard(unit, 0x5A000002);
  const std::string path = unit.cardPath(0x5A000002);
  garble(path);
  const std::string before = fileBytes(path);
  // What the last card left in the chip's fields is not taken for this one's.
  ASSERT_TRUE(unit.insertCard(0x5A000001));
  ASSERT_EQ(serveOne(unit, cu::kCMD_LOAD), std::make_pair(0, 0));
  ASSERT_EQ(cu::get32(unit.mailbox(), cu::kChipUid), 0x5A000001u);
  ASSERT_EQ(serveOne(unit, cu::kCMD_EJECT), std::make_pair(0, 0));

  ASSERT_TRUE(unit.insertCard(0x5A000002));
  EXPECT_EQ(serveOne(unit, cu::kCMD_LOAD), std::make_pair(0x94, 1));
  EXPECT_EQ(unit.slot(), cu::CardUnitService::kSLOT_IN_UNIT) << "taken in, for the game to eject";
  EXPECT_EQ(cu::get32(unit.mailbox(), cu::kChipUid), 0u);
  EXPECT_EQ(cu::get16(unit.mailbox(), cu::kCounters + 6), 0u);
  EXPECT_EQ(cu::get8(unit.mailbox(), cu::kUnitStatus) & cu::kStatusInserted, cu::kStatusInserted);
  EXPECT_NE(log.said().find("viderozeruz: card 5a000002 cannot be read: " + path + ": card file checksum mismatch"),
            std::string::npos)
      << log.said();
  struct Case {
    uint8_t command;
    uint32_t parameter;
    int ret;
  };
  const Case cases[] = {
      {cu::kCMD_READ_HEADER, 0, 0x94}, {cu::kCMD_READ_DATA, 1, 0x94},    {cu::kCMD_READ_DATA, 0x3FFE, 0x94},
      {cu::kCMD_WRITE, 0xE20000, 0x94}, {cu::kCMD_REWRITE, 0, 0x94},     {cu::kCMD_INHERIT, 0, 0x94},
      {cu::kCMD_VOID, 0, 0x94},         {cu::kCMD_STEP_COUNTER, 3, 0x94}, {cu::kCMD_WRITE_FLAG, 0, 0x94},
      {cu::kCMD_INTERIM, 0, 0x94},      {cu::kCMD_LOAD, 0, 0x94},         {cu::kCMD_PRINT_WHOLE, 0, 0},
      {cu::kCMD_DRAWOUT, 0, 0x8A},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(serveOne(unit, c.command, c.parameter).first, c.ret) << int(c.command);
    EXPECT_EQ(fileBytes(path), before) << int(c.command);
  }
  EXPECT_EQ(serveOne(unit, cu::kCMD_EJECT), std::make_pair(0, 0));
  EXPECT_EQ(unit.slot(), cu::CardUnitService::kSLOT_EMPTY);
  EXPECT_EQ(fileBytes(path), before) << "the eject writes nothing back";
  EXPECT_NE(log.said().find("viderozeruz: card 5a000002 ejected, its file left as it is\n"), std::string::npos)
      << log.said();
  EXPECT_NE(log.said().find("viderozeruz: card 5a000001 ejected\n"), std::string::npos) << log.said();

  ASSERT_TRUE(unit.insertCard(0x5A000002, true));
  EXPECT_EQ(serveOne(unit, cu::kCMD_LOAD), std::make_pair(0, 0)) << "the wrong side up";
  EXPECT_EQ(serveOne(unit, cu::kCMD_READ_HEADER).first, 0x85);
  EXPECT_EQ(serveOne(unit, cu::kCMD_EJECT).first, 0);
  EXPECT_EQ(fileBytes(path), before);

  ASSERT_TRUE(unit.insertCard(0x5A000001));
  EXPECT_EQ(serveOne(unit, cu::kCMD_LOAD), std::make_pair(0, 0));
  EXPECT_EQ(cu::get32(unit.mailbox(), cu::kChipUid), 0x5A000001u);
  EXPECT_EQ(serveOne(unit, cu::kCMD_READ_HEADER).first, 0);
}

// An ejected card comes out after the polls set for it: meanwhile it is still in the slot and
// the answer is still to come from the unit (not from the outside); an empty slot answers at
// once.
TEST(CardUnitService, AnEjectedCardTakesItsTimeToComeOut) {
  vantortest::TempDir dir("card-unit-");
  cu::CardUnitService unit(privateKey(), dir.path());
  ASSERT_TRUE(unit.open(nullptr));
  unit.setEjectPolls(3);
  putCard(unit, 0x5A000001);
  ASSERT_TRUE(unit.insertCard(0x5A000001));
  ASSERT_EQ(serveOne(unit, cu::kCMD_LOAD).first, 0);
  post(unit, cu::kCMD_EJECT);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(unit.poll());
    EXPECT_NE(cu::control(unit.mailbox()).load() & cu::kControlBusy, 0) << "poll " << i;
    EXPECT_EQ(unit.slot(), cu::CardUnitService::kSLOT_IN_UNIT) << "poll " << i;
    EXPECT_TRUE(unit.isAnswering());
    EXPECT_FALSE(unit.isWaitingOnOutside());
    EXPECT_FALSE(unit.takeCardOut()) << "not while it travels";
  }
  ASSERT_TRUE(unit.poll());
  EXPECT_EQ(cu::control(unit.mailbox()).load() & cu::kControlBusy, 0);
  EXPECT_EQ(cu::get8(unit.mailbox(), cu::kRet), 0);
  EXPECT_EQ(unit.slot(), cu::CardUnitService::kSLOT_EMPTY);
  EXPECT_EQ(cu::get8(unit.mailbox(), cu::kUnitStatus) & cu::kStatusInserted, 0);
  post(unit, cu::kCMD_EJECT);
  ASSERT_TRUE(unit.poll());
  EXPECT_EQ(cu::control(unit.mailbox()).load() & cu::kControlBusy, 0) << "nothing to carry out";
}

// Lines through the control FIFO: a burst longer than the line buffer is carried out whole, a
// line too long to keep is thrown away up to its end without taking the next one with it, and
// a client's bytes reach the log escaped: control characters, binary and the backslash.
TEST(CardUnitService, ControlLinesComeWholeWhateverTheirBurst) {
  vantortest::TempDir dir("card-unit-");
  cu::CardUnitService unit(privateKey(), dir.path());
  ASSERT_TRUE(unit.open(nullptr));
  std::string error;
  ASSERT_TRUE(unit.openControl(&error)) << error;
  LogCapture log;
  unit.setLog(log.stream);
  putCard(unit, 0x5A000001);
  const int fd = ::open((dir.path() + "/control").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  auto send = [&](const std::string& text) {
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  };
  std::string burst;
  for (int i = 0; i < 600; ++i) burst += "hold off\n";
  burst += "insert 5a000001\n";
  send(burst);
  unit.pollControl();
  const std::string said = log.said();
  size_t lines = 0;
  for (size_t at = 0; (at = said.find("viderozeruz: hold off: ok\n", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 600u);
  EXPECT_EQ(unit.slot(), cu::CardUnitService::kSLOT_ENTRANCE) << "the burst's last line";
  send(std::string(3000, 'x'));
  unit.pollControl();
  send(std::string(3000, 'y') + "\neject\ninsert \x1b[2J\n");
  unit.pollControl();
  const char binary[] = "eject \xff\xfe\x01\\x41 \x7f\xc3\xa9\r\n";
  send(std::string(binary, sizeof binary - 1));
  unit.pollControl();
  ::close(fd);
  const std::string after = log.said().substr(said.size());
  EXPECT_EQ(after,
            "viderozeruz: a control line longer than 4096 bytes: thrown away\n"
            "viderozeruz: eject: card taken out\n"
            "viderozeruz: insert \\x1b[2J: not understood: insert <card number> [wrong]\n"
            "viderozeruz: eject \\xff\\xfe\\x01\\\\x41 \\x7f\\xc3\\xa9\\x0d: not understood: eject takes no more words\n");
  EXPECT_EQ(unit.slot(), cu::CardUnitService::kSLOT_EMPTY);
}

// ---- a service that is gone, a write that fails, the plays a write takes -------------------

// A service run as the program, its standard error stream into errPath; its process id once it
// serves the mailbox (-1 when it did not start).
pid_t startService(int key, const std::string& folder, const std::string& errPath) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (err >= 0) ::dup2(err, 2);
    const std::string k = std::to_string(key);
    ::execl(CABINET_CARDUNIT_SERVICE, "viderozeruz", "--dir", folder.c_str(), "--key", k.c_str(), nullptr);
    ::_exit(127);
  }
  // Its own line says when it serves; a service that ended says so by its status.
  for (;;) {
    if (fileBytes(errPath).find("viderozeruz: serving the card unit") != std::string::npos) return pid;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return -1;
    ::usleep(1000);
  }
}

// The game's side of the mailbox: attached as the game attaches it.
struct GameAttachment {
  explicit GameAttachment(int key) {
    const int id = ::shmget(key, 0, 0);
    if (id >= 0) at = static_cast<uint8_t*>(::shmat(id, nullptr, 0));
    if (at == reinterpret_cast<uint8_t*>(-1)) at = nullptr;
  }
  ~GameAttachment() {
    if (at != nullptr) ::shmdt(at);
  }
  // A command posted as the game posts it.
  void post(uint8_t command) {
    cu::set8(at, cu::kCommand, command);
    cu::set32(at, cu::kParameter, 0);
    cu::sequence(at).store(static_cast<uint16_t>(cu::sequence(at).load() + 1));
  }
  uint8_t* at = nullptr;
};

// kill -9 of the service while it serves a command: the mailbox stays, still attached by the
// game, marked alive, the command taken and never answered, and the write's temporary file is
// left in the cards folder. While the service runs, none other takes its mailbox; once it is
// gone a new one takes it over (the same block the game holds), answers the command left
// unanswered, serves the game's next one and removes the temporary file.
TEST(CardUnitService, AKilledServicesMailboxIsTakenOverAndItsTemporaryRemoved) {
  vantortest::TempDir dir("card-unit-killed-");
  const std::string folder = dir.path() + "/cardunit";
  const int key = privateKey();
  const pid_t service = startService(key, folder, dir.file("service.err"));
  ASSERT_GT(service, 0) << fileBytes(dir.file("service.err"));
  GameAttachment game(key);
  ASSERT_NE(game.at, nullptr);
  {
    cu::CardUnitService other(key, dir.file("other"));
    std::string error;
    EXPECT_FALSE(other.open(&error));
    EXPECT_EQ(error, "another card-unit service serves the mailbox") << "while it runs";
  }
  // A load without a card: the service takes it and waits for a card.
  game.post(cu::kCMD_LOAD);
  while ((cu::control(game.at).load() & cu::kControlBusy) == 0) ::usleep(1000);
  ASSERT_EQ(::kill(service, SIGKILL), 0);
  ASSERT_EQ(::waitpid(service, nullptr, 0), service);
  const uint16_t sequence = cu::sequence(game.at).load();
  const uint32_t polls = cu::servicePolls(game.at).load();
  ASSERT_NE(cu::get8(game.at, cu::kUnitStatus) & cu::kStatusAlive, 0) << "a killed service leaves the unit alive";
  // What a card write cut short by the kill leaves beside the card.
  const std::string temporary = folder + "/cards/card-5a000001.vcard.tmp." + std::to_string(service);
  std::ofstream(temporary) << "half";
  const std::string running = folder + "/cards/card-5a000002.vcard.tmp." + std::to_string(::getppid());
  std::ofstream(running) << "a writer at work";

  LogCapture log;
  cu::CardUnitService unit(key, folder);
  unit.setLog(log.stream);
  std::string error;
  ASSERT_TRUE(unit.open(&error)) << error;
  EXPECT_EQ(unit.mailbox()[0x100], game.at[0x100]);
  game.at[0x100] ^= 0xFF;
  EXPECT_EQ(unit.mailbox()[0x100], game.at[0x100]) << "the game's block, not a new one";
  EXPECT_FALSE(std::filesystem::exists(temporary)) << "the killed writer's temporary";
  EXPECT_TRUE(std::filesystem::exists(running)) << "a running writer's";
  EXPECT_EQ(cu::control(game.at).load() & cu::kControlBusy, 0) << "the command left unanswered is answered";
  EXPECT_EQ(cu::get8(game.at, cu::kRet), 0x88) << "no card in the unit";
  EXPECT_EQ(cu::sequence(game.at).load(), sequence);
  EXPECT_EQ(log.said(), "viderozeruz: removed " + temporary + ", left by a write that did not end (process " +
                            std::to_string(service) + " is gone)\n"
                            "viderozeruz: took over the mailbox (key " + std::to_string(key) + ") of process " +
                            std::to_string(service) + ", which is gone; its unanswered command 128 answered: no card "
                            "in the unit\n");
  // The game's next command is served, and the poll count moves on.
  game.post(cu::kCMD_STOCKER_CHECK);
  ASSERT_TRUE(unit.poll());
  EXPECT_NE(cu::servicePolls(game.at).load(), polls);
  EXPECT_EQ(cu::control(game.at).load() & cu::kControlBusy, 0);
  EXPECT_EQ(cu::get8(game.at, cu::kRet), 3) << "the stocker is empty";
  EXPECT_EQ(cu::get8(game.at, cu::kRps2), cu::kCMD_STOCKER_CHECK);
  {
    cu::CardUnitService third(key, dir.file("third"));
    EXPECT_FALSE(third.open(&error));
    EXPECT_EQ(error, "another card-unit service serves the mailbox") << "the new service runs";
  }
}

// A service of this process that vanished (as a killed one does) leaves its mailbox to the next
// one of the process; a command the game posted and that nobody took yet is taken then.
TEST(CardUnitService, AVanishedServiceInTheSameProcessIsTakenOver) {
  vantortest::TempDir dir("card-unit-");
  const int key = privateKey();
  cu::CardUnitService first(key, dir.path());
  ASSERT_TRUE(first.open(nullptr));
  GameAttachment game(key);
  ASSERT_NE(game.at, nullptr);
  first.start();
  first.vanish();
  EXPECT_FALSE(first.isOpen());
  ASSERT_NE(cu::get8(game.at, cu::kUnitStatus) & cu::kStatusAlive, 0) << "left as it stood";
  const uint32_t polls = cu::servicePolls(game.at).load();
  game.post(cu::kCMD_STOCKER_CHECK);
  EXPECT_EQ(cu::servicePolls(game.at).load(), polls) << "nobody polls";
  cu::CardUnitService second(key, dir.path());
  second.setLog(nullptr);
  std::string error;
  ASSERT_TRUE(second.open(&error)) << error;
  ASSERT_TRUE(second.poll());
  EXPECT_EQ(cu::control(game.at).load() & cu::kControlBusy, 0);
  EXPECT_EQ(cu::get8(game.at, cu::kRps2), cu::kCMD_STOCKER_CHECK) << "the untaken command is served";
  EXPECT_EQ(cu::get8(game.at, cu::kRet), 3);
}

// At its start the service removes the temporary files that writers which are gone left in its
// folders, however fresh, and leaves a running writer's, links and every other file alone.
TEST(CardUnitService, ItRemovesTheTemporariesOfGoneWritersAtItsStart) {
  vantortest::TempDir dir("card-unit-");
  const std::string folder = dir.path();
  for (const char* sub : {"/cards", "/stocker", "/prints"}) ASSERT_TRUE(std::filesystem::create_directory(folder + sub));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string gone = std::to_string(child);
  const std::vector<std::string> removed = {folder + "/cards/card-5a000001.vcard.tmp." + gone,
                                            folder + "/stocker/card-3a000001.vcard.tmp." + gone,
                                            folder + "/prints/5a000001.pbm.tmp." + gone};
  const std::vector<std::string> kept = {folder + "/cards/card-5a000001.vcard",
                                         folder + "/cards/card-5a000003.vcard.tmp." + std::to_string(::getppid()),
                                         folder + "/cards/card-5a000004.vcard.tmp.0" + gone,
                                         folder + "/cards/card-5a000004.vcard.tmp.x" + gone,
                                         folder + "/cards/notes.txt"};
  for (const std::string& f : removed) std::ofstream(f) << "half";
  for (const std::string& f : kept) std::ofstream(f) << "kept";
  const std::string link = folder + "/cards/card-5a000005.vcard.tmp." + gone;
  ASSERT_EQ(::symlink((folder + "/cards/notes.txt").c_str(), link.c_str()), 0);
  cu::CardUnitService unit(privateKey(), folder);
  LogCapture log;
  unit.setLog(log.stream);
  ASSERT_TRUE(unit.open(nullptr));
  for (const std::string& f : removed) {
    EXPECT_FALSE(std::filesystem::exists(f)) << f;
    EXPECT_NE(log.said().find("viderozeruz: removed " + f + ", left by a write that did not end"), std::string::npos)
        << log.said();
  }
  for (const std::string& f : kept) EXPECT_TRUE(std::filesystem::exists(f)) << f;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// A card write that cannot be done (the card file or the cards folder read-only, the disk
// full) answers a write error (0x8F), and the service's line names the file and the cause; the
// card keeps its record. A write that fails after the card was marked unfinished leaves it so.
TEST(CardUnitService, AFailedCardWriteNamesTheFileAndTheCause) {
  vantortest::TempDir dir("card-unit-");
  cu::CardUnitService unit(privateKey(), dir.path());
  ASSERT_TRUE(unit.open(nullptr));
  LogCapture log;
  unit.setLog(log.stream);
  const uint32_t uid = 0x5A000001;
  putCard(unit, uid);
  const std::string path = unit.cardPath(uid);
  const std::string before = fileBytes(path);
  ASSERT_TRUE(unit.insertCard(uid));
  ASSERT_EQ(serveOne(unit, cu::kCMD_LOAD).first, 0);
  // The disk full: the temporary file of the write (at the piece given) is the full device.
  const std::string temporary = path + ".tmp." + std::to_string(::getpid());
  int fullAt = -1;
  unit.setWriteHook([&](int piece) {
    if (piece == fullAt) {
      ASSERT_EQ(::symlink("/dev/full", temporary.c_str()), 0);
    }
  });
  struct Case {
    const char* name;
    int fullAtPiece;
    mode_t fileMode;
    mode_t folderMode;
    std::string cause;
    bool marked;
  };
  const std::string kept = "; answered a write error, the card file left as it was\n";
  const Case cases[] = {
      {"the card file read-only", -1, 0444, 0700, "Permission denied (the card file is read-only)" + kept, false},
      {"the cards folder read-only", -1, 0600, 0500, "Permission denied (the cards folder is read-only)" + kept, false},
      {"the disk full", 0, 0600, 0700, "No space left on device" + kept, false},
      {"the disk full after the mark", 4, 0600, 0700,
       "No space left on device; answered a write error, the card file keeps its last record, marked unfinished\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fullAt = c.fullAtPiece;
    const size_t from = log.said().size();
    ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod((dir.path() + "/cards").c_str(), c.folderMode), 0);
    cu::set8(unit.mailbox(), cu::kCardBuffer, 0x77);
    EXPECT_EQ(serveOne(unit, cu::kCMD_WRITE, 0xD80A02), std::make_pair(0x8F, c.marked ? 2 : 1));
    ASSERT_EQ(::chmod((dir.path() + "/cards").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(log.said().substr(from), "viderozeruz: card 5a000001 cannot be written: " + path + ": " + c.cause);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary))) << "no temporary left";
    cu::CardFile now;
    ASSERT_TRUE(now.load(path));
    EXPECT_EQ(now.data, std::vector<uint8_t>(1334, 0x5A)) << "the card keeps its record";
    EXPECT_EQ(now.state, c.marked ? cu::kCARD_UNFINISHED : cu::kCARD_DATA);
    EXPECT_EQ(now.counters[3], cu::CardFile::kPlaysBase + cu::CardFile::kNewCardPlays) << "no play taken off";
    if (!c.marked) {
      EXPECT_EQ(fileBytes(path), before);
    }
  }
  // The other writes say so too, and the eject names the file it could not write.
  fullAt = -1;
  ASSERT_EQ(::chmod(path.c_str(), 0400), 0);
  size_t from = log.said().size();
  EXPECT_EQ(serveOne(unit, cu::kCMD_WRITE_FLAG).first, 0x8F);
  EXPECT_EQ(log.said().substr(from), "viderozeruz: card 5a000001 cannot be written: " + path +
                                         ": Permission denied (the card file is read-only); answered a write error\n");
  from = log.said().size();
  EXPECT_EQ(serveOne(unit, cu::kCMD_EJECT).first, 0);
  EXPECT_EQ(log.said().substr(from), "viderozeruz: card 5a000001 cannot be written at its eject: " + path +
                                         ": Permission denied (the card file is read-only)\n"
                                         "viderozeruz: card 5a000001 ejected\n");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
}

// A play's write (command 133 of the game's card write) takes one play off the card, down to
// none, where it stays; the card tools' rewrites (133 with parameter bit 0), the other writes
// and the first record of a card fresh from the stocker (its issue) take none. The game reads
// the count from the mailbox after the write.
TEST(CardUnitService, APlaysWriteTakesAPlayOff) {
  vantortest::TempDir dir("card-unit-");
  cu::CardUnitService unit(privateKey(), dir.path());
  ASSERT_TRUE(unit.open(nullptr));
  unit.setLog(nullptr);
  ASSERT_EQ(unit.addStock(1), 1);
  ASSERT_EQ(serveOne(unit, cu::kCMD_DRAWOUT).first, 4) << "a new card";
  const uint32_t fresh = cu::get32(unit.mailbox(), cu::kChipUid);
  struct Case {
    uint8_t command;
    uint32_t parameter;
    int left;
  };
  const Case issue[] = {
      {cu::kCMD_WRITE, 0xE20000, 50},  // the new card's first record
      {cu::kCMD_WRITE, 0xD80A02, 49},  // the card exit's write of its first play
  };
  for (const Case& c : issue) {
    EXPECT_EQ(serveOne(unit, c.command, c.parameter).first, 0);
    EXPECT_EQ(cu::get16(unit.mailbox(), cu::kCounters + 6), cu::CardFile::kPlaysBase + c.left);
  }
  cu::CardFile card;
  ASSERT_TRUE(card.load(unit.cardPath(fresh)));
  EXPECT_EQ(card.counters[3], cu::CardFile::kPlaysBase + 49);
  EXPECT_EQ(serveOne(unit, cu::kCMD_EJECT).first, 0);

  const uint32_t uid = 0x5A000001;
  putCard(unit, uid);
  ASSERT_TRUE(card.load(unit.cardPath(uid)));
  card.counters[3] = cu::CardFile::kPlaysBase + 2;
  ASSERT_TRUE(card.save(unit.cardPath(uid)));
  ASSERT_TRUE(unit.insertCard(uid));
  ASSERT_EQ(serveOne(unit, cu::kCMD_LOAD).first, 0);
  const Case cases[] = {
      {cu::kCMD_WRITE, 0xD80A02, 1},  // the card exit's full write
      {cu::kCMD_WRITE, 0xE20001, 1},  // the card editor's rewrite
      {cu::kCMD_WRITE, 0xE20011, 1},  // the forced rewrite
      {cu::kCMD_REWRITE, 0, 1},
      {cu::kCMD_WRITE_FLAG, 0, 1},
      {cu::kCMD_WRITE, 0x160000, 0},  // a write of the card entry
      {cu::kCMD_WRITE, 0xD80A00, 0},  // no play left: none stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " " + std::to_string(c.parameter));
    EXPECT_EQ(serveOne(unit, c.command, c.parameter).first, 0);
    EXPECT_EQ(cu::get16(unit.mailbox(), cu::kCounters + 6), cu::CardFile::kPlaysBase + c.left) << "as the game reads it";
    ASSERT_TRUE(card.load(unit.cardPath(uid)));
    EXPECT_EQ(card.counters[3], cu::CardFile::kPlaysBase + c.left) << "as the card file keeps it";
  }
}

// A client's line "@reply.<pid> ..." is carried out and its reply written to the client's FIFO
// of that name in the folder; never to a plain file, through a link or to a name that is not a
// reply FIFO's, which get nothing (the line is carried out all the same).
TEST(CardUnitService, TheReplyGoesOnlyToAClientsFifo) {
  vantortest::TempDir dir("card-unit-");
  cu::CardUnitService unit(privateKey(), dir.path());
  ASSERT_TRUE(unit.open(nullptr));
  std::string error;
  ASSERT_TRUE(unit.openControl(&error)) << error;
  unit.setLog(nullptr);
  ASSERT_EQ(::mkfifo(dir.file("reply.41").c_str(), 0600), 0);
  const int replies = ::open(dir.file("reply.41").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(replies, 0);
  std::ofstream(dir.file("reply.42")) << "plain";
  std::ofstream(dir.file("target")) << "target";
  ASSERT_EQ(::symlink(dir.file("target").c_str(), dir.file("reply.43").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.file("other").c_str(), 0600), 0);
  const int other = ::open(dir.file("other").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(other, 0);
  const int fd = ::open(dir.file("control").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::string lines =
      "@reply.41 stock 2\n@reply.41 eject\n@reply.42 stock 1\n@reply.43 stock 1\n@other stock 1\n@../reply.41 stock 1\n";
  ASSERT_EQ(::write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  ::close(fd);
  unit.pollControl();
  char buffer[512];
  const ssize_t n = ::read(replies, buffer, sizeof buffer);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), "ok 2 cards in the stocker\nrefused no card in the slot\n");
  EXPECT_EQ(::read(other, buffer, sizeof buffer), 0) << "no reply to a name that is not a reply FIFO's";
  ::close(replies);
  ::close(other);
  EXPECT_EQ(fileBytes(dir.file("reply.42")), "plain");
  EXPECT_EQ(fileBytes(dir.file("target")), "target");
  EXPECT_EQ(unit.stockCount(), 6) << "every line carried out";
}

// ./run.sh's start of the service (tools/cardunit-service.sh), with the FIFO an earlier run left
// in the folder: under a free key it returns once the mailbox is served; under a key another
// cabinet's service holds it returns 1 and says so, so that no game is started on the other
// cabinet's unit.
struct ScriptRun {
  int status = -1;
  std::string out;
  std::string err;
};

ScriptRun startAsRunShDoes(int key, const std::string& folder, const std::string& work) {
  const std::string command = "VANTOR_CARDUNIT_KEY=" + std::to_string(key) +
                              " bash -c '. \"$1\" && card_unit_start \"$2\" \"$3\" && echo \"$card_pid\"' _ '" +
                              CABINET_CARDUNIT_SCRIPT + "' '" + CABINET_CARDUNIT_SERVICE + "' '" + folder + "' >'" +
                              work + "/out' 2>'" + work + "/err' </dev/null";
  ScriptRun run;
  const int raw = std::system(command.c_str());
  run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  auto slurp = [](const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  run.out = slurp(work + "/out");
  run.err = slurp(work + "/err");
  return run;
}

TEST(CardUnitService, RunShStartsTheGameOnlyOnAUnitOfItsOwn) {
  vantortest::TempDir dir("card-unit-");
  ASSERT_TRUE(dir.made()) << dir.why();
  const std::string folder = dir.path() + "/cardunit";
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const int key = privateKey();
  // The service outlives the shell that started it: it becomes this process's child, which
  // ends it and waits for it.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  for (const bool taken : {true, false}) {
    SCOPED_TRACE(taken ? "key taken" : "key free");
    // What an earlier run's service left behind.
    ::unlink((folder + "/control").c_str());
    ASSERT_EQ(::mkfifo((folder + "/control").c_str(), 0600), 0);
    vantortest::TempDir otherFolder("card-unit-other-");
    cu::CardUnitService other(key, otherFolder.path());
    if (taken) {
      ASSERT_TRUE(other.open(nullptr));
    }
    const ScriptRun run = startAsRunShDoes(key, folder, dir.path());
    if (taken) {
      EXPECT_EQ(run.status, 1) << run.out << run.err;
      EXPECT_EQ(run.out, "") << "no service of its own";
      EXPECT_NE(run.err.find("viderozeruz: another card-unit service serves the mailbox"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("VANTOR_CARDUNIT_KEY=<number> ./run.sh"), std::string::npos) << run.err;
      EXPECT_NE(cu::get8(other.mailbox(), cu::kUnitStatus) & cu::kStatusAlive, 0) << "the other unit is left alone";
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    const pid_t pid = static_cast<pid_t>(std::atoi(run.out.c_str()));
    ASSERT_GT(pid, 0) << run.out;
    // Served by the service it started, which is then stopped and waited for.
    const int id = ::shmget(key, 0, 0);
    EXPECT_GE(id, 0);
    if (id >= 0) {
      shmid_ds info{};
      ASSERT_EQ(::shmctl(id, IPC_STAT, &info), 0);
      EXPECT_EQ(info.shm_cpid, pid);
    }
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(::waitpid(pid, nullptr, 0), pid);
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// The program's client side against a service of this process serving the control FIFO on its
// thread (the client waits for its reply): insert names only a player's card of the cards
// folder (a card in the stocker or an unknown number is refused with the reason and status 1,
// a malformed line with the usage and status 2); a card whose file cannot be read is sent all
// the same, with a word that it is; list names each player's card by its number, and the
// stocker's.
// Its output streams go to files in work (the unit's folder unless given).
ScriptRun runClient(const std::string& folder, const std::string& arguments, std::string work = {}) {
  if (work.empty()) work = folder;
  const std::string command = std::string("'") + CABINET_CARDUNIT_SERVICE + "' --dir '" + folder + "' " + arguments +
                              " >'" + work + "/out' 2>'" + work + "/err' </dev/null";
  ScriptRun run;
  const int raw = std::system(command.c_str());
  run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = fileBytes(work + "/out");
  run.err = fileBytes(work + "/err");
  return run;
}

TEST(Viderozeruz, InsertNamesOnlyAPlayersCardAndListNamesThemAll) {
  vantortest::TempDir dir("card-client-");
  const std::string folder = dir.path();
  // The mailbox outlives the service, whose close still marks it.
  std::vector<uint8_t> block(cu::kMailboxSize);
  cu::CardUnitService unit(privateKey(), folder);
  ASSERT_EQ(unit.addStock(2), 2);  // 3a000001, 3a000002
  putCard(unit, 0x5A000001);
  putCard(unit, 0x5A000002);
  garble(unit.cardPath(0x5A000002));
  std::string error;
  LogCapture log;
  unit.setLog(log.stream);
  ASSERT_TRUE(unit.openOn(block.data()));
  ASSERT_TRUE(unit.openControl(&error)) << error;
  unit.start();
  struct Case {
    const char* arguments;
    int status;
    std::string err;
    bool inserted;
  };
  const Case cases[] = {
      {"insert 3a000001", 1,
       "viderozeruz: 3a000001 is an unissued card in the stocker, not a player's card: only the cards in " + folder +
           "/cards go to the slot (viderozeruz list names them)\n",
       false},
      {"insert 5a0000ff", 1, "viderozeruz: no card 5a0000ff in " + folder + "/cards (viderozeruz list names the cards)\n",
       false},
      {"insert zz", 2, "usage:", false},
      {"insert 5a000001 upside", 2, "usage:", false},
      {"insert", 2, "usage:", false},
      {"insert 5a000002", 0,
       "viderozeruz: card 5a000002 cannot be read (card file checksum mismatch): it goes in as a card the unit "
       "cannot read\n",
       true},
      {"insert 0x5A000001 wrong", 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ScriptRun run = runClient(folder, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.err == "usage:") {
      EXPECT_EQ(run.err.rfind("usage: viderozeruz", 0), 0u) << run.err;
    } else {
      EXPECT_EQ(run.err, c.err);
    }
    // Back once the service carried it out.
    EXPECT_EQ(unit.slot(), c.inserted ? cu::CardUnitService::kSLOT_ENTRANCE : cu::CardUnitService::kSLOT_EMPTY);
    if (c.inserted) {
      ASSERT_TRUE(unit.takeCardOut());
    }
  }
  unit.stop();
  // The service heard the two inserts only, each by the card's number.
  EXPECT_EQ(log.said(),
            "viderozeruz: insert 5a000002: card inserted; the unit cannot read it (card file checksum mismatch)\n"
            "viderozeruz: insert 5a000001 wrong: card inserted\n");

  const ScriptRun list = runClient(folder, "list");
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, "cards (" + folder + "/cards): 2\n"
                      "  5a000001  data             plays left 50\n"
                      "  5a000002  cannot be read: card file checksum mismatch\n"
                      "stocker: 2 unissued cards, 3a000001 to 3a000002\n");
}

// A command the service refuses ends the client with status 1 and the service's reason; one it
// carries out with 0. Without a service only stock is carried out, by the client itself under
// the same rules; anything else says that the service is not running.
TEST(Viderozeruz, ACommandTheServiceRefusesEndsWithItsReason) {
  vantortest::TempDir dir("card-client-");
  const std::string folder = dir.path();
  struct Case {
    const char* arguments;
    int status;
    std::string err;
  };
  const std::string stockUsage = "viderozeruz: not understood: stock <count>, a count of 1 to 1000 cards\n";
  LogCapture log;
  {
    // The mailbox outlives the service, whose close still marks it.
    std::vector<uint8_t> block(cu::kMailboxSize);
    cu::CardUnitService unit(privateKey(), folder);
    unit.setLog(log.stream);
    ASSERT_TRUE(unit.openOn(block.data()));
    std::string error;
    ASSERT_TRUE(unit.openControl(&error)) << error;
    putCard(unit, 0x5A000001);
    const Case served[] = {
        {"stock -5", 1, stockUsage},
        {"stock abc", 1, stockUsage},
        {"stock 99999999999", 1, stockUsage},
        {"stock 0", 1, stockUsage},
        {"stock 2 3", 1, stockUsage},
        {"stock", 1, stockUsage},
        {"stock 2", 0, ""},
        {"eject extra", 1, "viderozeruz: not understood: eject takes no more words\n"},
        {"eject", 1, "viderozeruz: no card in the slot\n"},
        {"insert 5a000001", 0, ""},
        {"insert 5a000001", 1, "viderozeruz: the slot is not empty: take the card out first\n"},
        {"eject", 0, ""},
    };
    unit.start();
    for (const Case& c : served) {
      SCOPED_TRACE(c.arguments);
      const ScriptRun run = runClient(folder, c.arguments);
      EXPECT_EQ(run.status, c.status) << run.err;
      EXPECT_EQ(run.err, c.err);
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(unit.stockCount(), 2);
    const ScriptRun stop = runClient(folder, "stop");
    EXPECT_EQ(stop.status, 0) << stop.err;
    unit.stop();
    EXPECT_NE(log.said().find("viderozeruz: stock -5: not understood: stock <count>, a count of 1 to 1000 cards\n"),
              std::string::npos)
        << log.said();
    // No reply FIFO is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().rfind("reply.", 0), std::string::npos) << entry.path();
  }

  // The service gone: nobody reads the FIFO.
  const Case alone[] = {
      {"stock -5", 1, stockUsage},
      {"stock 3", 0, ""},
      {"eject", 1, "viderozeruz: the service is not running (no reader on " + folder + "/control)\n"},
  };
  for (const Case& c : alone) {
    SCOPED_TRACE(c.arguments);
    const ScriptRun run = runClient(folder, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(cu::CardUnitService(0, folder).stockCount(), 5);
  // A folder not made yet (the data tree's writer stocks a new unit so): made, and stocked.
  const ScriptRun fresh = runClient(folder + "/new-unit", "stock 4", folder);
  EXPECT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_EQ(fresh.out, "4 cards in the stocker\n");
  EXPECT_EQ(cu::CardUnitService(0, folder + "/new-unit").stockCount(), 4);
}

TEST(CabinetSettings, CardUnitKey) {
  const char* saved = std::getenv("VANTOR_CARDUNIT_KEY");
  const std::string keep = saved != nullptr ? saved : "";
  struct Case {
    const char* text;
    int key;
  };
  for (const Case c : {Case{"4242", 4242}, Case{"0x532", 0x532}, Case{"", 1330}, Case{"-5", 1330}, Case{"12ab", 1330},
                       Case{"99999999999", 1330}, Case{"0", 1330}}) {
    ::setenv("VANTOR_CARDUNIT_KEY", c.text, 1);
    EXPECT_EQ(arcade::CabinetSettings::fromEnvironment().cardUnitKey, c.key) << c.text;
  }
  if (saved != nullptr)
    ::setenv("VANTOR_CARDUNIT_KEY", keep.c_str(), 1);
  else
    ::unsetenv("VANTOR_CARDUNIT_KEY");
}

}  // namespace
