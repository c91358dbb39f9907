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
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
