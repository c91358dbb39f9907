// The card unit's client library against the stand-in: the stand-in runs in a child process
// (forked before any thread of the test exists), as the unit's service would, on a private
// key; the layout tests work on a segment of the test's own.
#include "cabinet/CardUnitMailbox.h"
#include "cabinet/cardunit/CardUnitService.h"
#include "game/playerdata/BrisaLib.h"
#include "game/tests/playerdata/CardUnitFixture.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/TraceSetting.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <regex>
#include <sstream>
#include <thread>

namespace card_test {
namespace {

namespace cu = arcade::cardunit;
using cu::CardUnitService;

class ForkedUnit : public ::testing::Test {
protected:
  // Starts the stand-in in a child; setup runs there first (scripts, cards at the slot).
  void startChild(const std::function<void(CardUnitService&)>& setup = {}) {
    child_ = ::fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      CardUnitService service(key_, dir_.path());
      if (!service.open(nullptr)) ::_exit(3);
      if (setup) setup(service);
      std::atomic<bool> stop{false};
      const pid_t parent = ::getppid();
      std::thread watch([&] {
        while (::getppid() == parent && !stop) ::usleep(5000);
        stop = true;
      });
      service.run(stop);
      stop = true;
      watch.join();
      service.close();
      ::_exit(0);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!lib_.isOpen() || !lib_.isunitalive()) {
      ASSERT_LT(std::chrono::steady_clock::now(), until) << "the stand-in did not come up";
      if (!lib_.isOpen()) {
        testing::internal::CaptureStderr();
        lib_.open(key_);
        testing::internal::GetCapturedStderr();
      }
      ::usleep(2000);
    }
  }
  void TearDown() override {
    lib_.close();
    if (child_ > 0) {
      ::kill(child_, SIGTERM);
      int status = 0;
      ::waitpid(child_, &status, 0);
    }
  }
  // Posts and waits for the answer.
  int post(uint8_t command, uint32_t parameter) {
    if (!lib_.execcmd(command, parameter)) return -2;
    lib_.m_WaitState = 0;
    int r;
    testing::internal::CaptureStderr();
    while ((r = lib_.auto_wait()) < 0) ::usleep(500);
    testing::internal::GetCapturedStderr();
    return r;
  }

  const int key_ = privateKey();
  vantortest::TempDir dir_{"card-unit-"};
  pid_t child_ = -1;
  sBrisaLib lib_;
};

TEST_F(ForkedUnit, PostUnderTheBusyBitChangesNothing) {
  startChild([](CardUnitService& s) { s.holdMailbox(true); });
  while (!lib_.islocked()) ::usleep(500);
  uint8_t* m = lib_.mailbox();
  cu::set8(m, cu::kCommand, 0x11);
  cu::set32(m, cu::kParameter, 0x22334455);
  const uint16_t seq = cu::get16(m, cu::kSequence);
  EXPECT_FALSE(lib_.execcmd(130, 7));
  EXPECT_EQ(cu::get8(m, cu::kCommand), 0x11);
  EXPECT_EQ(cu::get32(m, cu::kParameter), 0x22334455u);
  EXPECT_EQ(cu::get16(m, cu::kSequence), seq);
  EXPECT_FALSE(lib_.lock());
  EXPECT_FALSE(lib_.unlock());  // bit 6 was never set
  uint8_t b[8];
  EXPECT_FALSE(lib_.getcardbuffer(b, 0, 8));
  EXPECT_EQ(lib_.getrecvbuffer(b), 0);
  EXPECT_FALSE(lib_.setimagearea(0, 0, 1, 1, false));
}

TEST_F(ForkedUnit, AutoWaitStatesAndItsRepeatedResult) {
  startChild([](CardUnitService& s) { s.scriptAnswer(0x95, 3); });
  ASSERT_TRUE(lib_.execcmd(139, 0));
  lib_.m_WaitState = 0;
  std::vector<int> states;
  int r;
  // The unit's answer words are a developer's trace.
  vantortest::TraceSetting on(true);
  testing::internal::CaptureStderr();
  while ((r = lib_.auto_wait()) < 0) {
    if (states.empty() || states.back() != lib_.m_WaitState) states.push_back(lib_.m_WaitState);
    ::usleep(200);
  }
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r, 0x95);
  EXPECT_EQ(states.back(), 2);
  EXPECT_NE(std::find(states.begin(), states.end(), 1), states.end());
  EXPECT_TRUE(std::is_sorted(states.begin(), states.end()));
  EXPECT_NE(log.find("RPS1=0x"), std::string::npos);
  {
    // Without the traces the answer words stay off the console, which asks for them each frame.
    vantortest::TraceSetting off(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(lib_.auto_wait(), 0x95);  // no new wait until the next post resets the state
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  EXPECT_EQ(lib_.m_WaitState, 2);
  uint8_t ret = 0, sub = 0;
  lib_.getretcode(ret, sub);
  EXPECT_EQ(ret, 0x95);
  EXPECT_EQ(sub, 3);
}

TEST_F(ForkedUnit, CountersOfTheLoadedCard) {
  startChild([](CardUnitService& s) {
    cu::CardFile c = cu::CardFile::makeNew(0xC0FFEE);
    c.state = cu::kCARD_DATA;
    c.counters[0] = 1;
    c.counters[1] = 2;
    c.counters[2] = 3;
    c.flag = 0x12345678;
    c.stamp = 99;
    c.generation = 4;
    c.save(s.cardPath(c.uid));
    s.insertCard(c.uid);
  });
  // The child may come alive a moment before its card is at the slot.
  for (int i = 0; i < 5000 && !lib_.isinsertedcard(); ++i) ::usleep(1000);
  EXPECT_TRUE(lib_.isinsertedcard());
  ASSERT_EQ(post(128, 0), 0);
  EXPECT_EQ(lib_.getuid(), 0xC0FFEEu);
  EXPECT_EQ(lib_.getcounter(0), 1);
  EXPECT_EQ(lib_.getcounter(2), 3);
  EXPECT_EQ(lib_.getcounter3(), 65420);
  EXPECT_EQ(lib_.getcounter(4), 0);
  EXPECT_EQ(lib_.getcounter(-1), 0);
  EXPECT_EQ(lib_.getflag(), 0x12345678u);
  EXPECT_EQ(lib_.getupdatestamp(), 99u);
  EXPECT_EQ(lib_.getgeneration(), 4);
  EXPECT_EQ(lib_.setflag(5), 0x12345678u);
  EXPECT_EQ(lib_.getflag(), 5u);
  EXPECT_EQ(lib_.setgeneration(6), 4);
  EXPECT_EQ(lib_.setupdatestamp(7), 99u);
}

TEST_F(ForkedUnit, CardBufferBoundsAndLog) {
  startChild();
  std::vector<uint8_t> pattern(1968);
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * 13 + 1);
  {
    // The record's bytes are a developer's trace: an operator's console shows none of them.
    vantortest::TraceSetting off(false);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(lib_.setcardbuffer(pattern.data(), 0, 1968));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }

  std::vector<uint8_t> d(200, 0xEE);
  ASSERT_TRUE(lib_.getcardbuffer(d.data(), 1900, 200));
  EXPECT_TRUE(std::equal(d.begin(), d.begin() + 68, pattern.begin() + 1900));
  EXPECT_EQ(d[68], 0xEE);  // 68 bytes and no more
  EXPECT_FALSE(lib_.getcardbuffer(d.data(), 1968, 1));
  EXPECT_FALSE(lib_.getcardbuffer(d.data(), -1, 10));
  EXPECT_FALSE(lib_.getcardbuffer(d.data(), 0, -5));
  EXPECT_FALSE(lib_.getcardbuffer(d.data(), 0, 0));
  EXPECT_FALSE(lib_.setcardbuffer(d.data(), -8, 10));
  EXPECT_FALSE(lib_.setcardbuffer(d.data(), 4, -1));
  EXPECT_FALSE(lib_.setcardbuffer(d.data(), 1968, 1));
  EXPECT_FALSE(lib_.setsendbuffer(d.data(), -1));
  EXPECT_EQ(d[68], 0xEE);
  // A length near the int's top is cut at the buffer's end as any other.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(lib_.setcardbuffer(pattern.data() + 1, 10, std::numeric_limits<int>::max()));
  testing::internal::GetCapturedStderr();
  std::vector<uint8_t> whole(1968, 0);
  ASSERT_TRUE(lib_.getcardbuffer(whole.data(), 0, 1968));
  EXPECT_TRUE(std::equal(whole.begin() + 10, whole.end(), pattern.begin() + 1));
  EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + 10, pattern.begin()));

  // The whole record: 1,334 bytes, eight to a line, with the traces on.
  vantortest::TraceSetting on(true);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(lib_.setcardbuffer(pattern.data(), 0, 1334));
  const std::string log = testing::internal::GetCapturedStderr();
  std::istringstream lines(log);
  std::string line, last;
  int count = 0;
  const std::regex shape("[0-9a-f]{3}:( [0-9a-f]{2}){1,8}");
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_TRUE(std::regex_match(line, shape)) << line;
    last = line;
  }
  EXPECT_EQ(count, 167);
  EXPECT_EQ(log.substr(0, 8), "000: 01 ");
  EXPECT_EQ(last.substr(0, 4), "530:");
  EXPECT_EQ(std::count(last.begin(), last.end(), ' '), 6);

  // The send area takes at most 63 bytes; the receive length is read no further than 254.
  std::vector<uint8_t> send(100, 0x5A);
  ASSERT_TRUE(lib_.setsendbuffer(send.data(), 100));
  EXPECT_EQ(cu::get8(lib_.mailbox(), cu::kSendLength), 63);
  EXPECT_EQ(cu::get8(lib_.mailbox(), cu::kSendArea + 63), 0);
  cu::set8(lib_.mailbox(), cu::kRecvLength, 255);
  std::vector<uint8_t> recv(300, 0xEE);
  EXPECT_EQ(lib_.getrecvbuffer(recv.data()), 254);
  EXPECT_EQ(recv[254], 0xEE);
}

TEST_F(ForkedUnit, ImageAreaRotated) {
  startChild();
  uint8_t* m = lib_.mailbox();
  ASSERT_TRUE(lib_.setimagearea(88, 16, 232, 40, true));
  EXPECT_EQ(cu::get16(m, 60), 343);
  EXPECT_EQ(cu::get16(m, 62), 88);
  EXPECT_EQ(cu::get16(m, 64), 40);
  EXPECT_EQ(cu::get16(m, 66), 232);
  // The field keeps the low 16 bits of the difference, however far the arguments reach.
  ASSERT_TRUE(lib_.setimagearea(0, std::numeric_limits<int>::max(), 1, 1, true));
  EXPECT_EQ(cu::get16(m, 60), 399);
  ASSERT_TRUE(lib_.setimagearea(0, std::numeric_limits<int>::min(), 1, -1, true));
  EXPECT_EQ(cu::get16(m, 60), 400);
  ASSERT_TRUE(lib_.setimagearea(88, 16, 232, 40, false));
  EXPECT_EQ(cu::get16(m, 60), 88);
  EXPECT_EQ(cu::get16(m, 62), 16);
  EXPECT_EQ(cu::get16(m, 64), 232);
  EXPECT_EQ(cu::get16(m, 66), 40);
}

TEST_F(ForkedUnit, ImageBufferDotsLandOnTheirBits) {
  startChild();
  const uint8_t* out = lib_.mailbox() + cu::kPrintImage;
  struct Dot {
    int x, y;
  };
  for (const Dot d : {Dot{0, 0}, Dot{555, 0}, Dot{0, 399}, Dot{555, 399}, Dot{278, 200}, Dot{7, 8}}) {
    std::vector<uint8_t> image(400 * 70, 0);
    image[static_cast<size_t>(70 * d.y + d.x / 8)] = static_cast<uint8_t>(1 << (d.x % 8));
    ASSERT_TRUE(lib_.setimagebuffer(image.data(), true));
    const int k = (399 - d.y) / 8, bit = 7 - (399 - d.y) % 8;
    int set = 0;
    for (uint32_t i = 0; i < cu::kPrintImageSize; ++i) set += __builtin_popcount(out[i]);
    EXPECT_EQ(set, 1) << d.x << "," << d.y;
    EXPECT_EQ(out[50 * d.x + k], 1 << bit) << d.x << "," << d.y;
  }
  // Already in column order: only the bits of each byte turn round.
  std::vector<uint8_t> columns(cu::kPrintImageSize, 0);
  columns[0] = 0x01;
  columns[27799] = 0x06;
  ASSERT_TRUE(lib_.setimagebuffer(columns.data(), false));
  EXPECT_EQ(out[0], 0x80);
  EXPECT_EQ(out[27799], 0x60);
  EXPECT_EQ(out[1], 0);
}

// A segment of the test's own, without a service: the sequence word and the holder.
TEST(BrisaMailbox, SequenceWrapsAndHolderState) {
  const int key = privateKey();
  zmSharedMem owner;
  uint8_t* m = static_cast<uint8_t*>(owner.create(key, cu::kMailboxSize));
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(owner.isCreator());
  EXPECT_GE(owner.getId(), 0);
  cu::set16(m, cu::kSequence, 65535);
  {
    sBrisaLib lib;
    EXPECT_TRUE(sBrisaLib::_resident);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(lib.open(key));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a developer's trace";
    EXPECT_FALSE(lib.isunitalive());
    ASSERT_TRUE(lib.execcmd(132, 0x3FFE));
    EXPECT_EQ(cu::get16(m, cu::kSequence), 0);
    EXPECT_EQ(lib.getLocalSequence(), 0);
    EXPECT_EQ(cu::get8(m, cu::kCommand), 132);
    EXPECT_EQ(cu::get32(m, cu::kParameter), 0x3FFEu);
    EXPECT_EQ(cu::get8(m, cu::kControl) & cu::kControlGameLock, 0);
    EXPECT_FALSE(lib.isupdated());
    cu::set16(m, cu::kSequence, 1);  // the service took it
    EXPECT_TRUE(lib.isupdated());
    EXPECT_TRUE(lib.checkfinished());
    // A cancel stays pending until the service consumes it.
    EXPECT_TRUE(lib.cancel());
    EXPECT_FALSE(lib.cancel());
    cu::set8(m, cu::kControl, 0);
    EXPECT_TRUE(lib.cancel());
    // The error counters are read and cleared.
    cu::set16(m, cu::kErrorCounters, 3);
    cu::set16(m, cu::kErrorCounters + 6, 9);
    int a = -1, b = -1, c = -1, d = -1;
    lib.geterrorcntr(a, b, c, d);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(d, 9);
    EXPECT_EQ(cu::get16(m, cu::kErrorCounters), 0);
    cu::set8(m, cu::kControl, cu::kControlBusy);
    a = b = c = d = 77;
    cu::set16(m, cu::kErrorCounters, 5);
    lib.geterrorcntr(a, b, c, d);
    EXPECT_EQ(a, 77);  // untouched while the service holds the mailbox
  }
  EXPECT_FALSE(sBrisaLib::_resident);
  EXPECT_TRUE(owner.close());
  EXPECT_EQ(owner.getId(), -1);
  EXPECT_EQ(owner.getAddress(), nullptr);
  EXPECT_EQ(::shmget(key, 0, 0), -1);  // the creator removed it

  sBrisaLib lib;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(lib.open(key));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot share memory\n");
  EXPECT_FALSE(lib.isunitalive());
  EXPECT_FALSE(lib.execcmd(16, 1));
  zmSharedMem none;
  EXPECT_EQ(none.open(key, cu::kMailboxSize), nullptr);
  EXPECT_TRUE(none.close());
  EXPECT_EQ(none.getId(), -1);
}

// Both sides post and cancel at full speed: the game locks, posts and cancels, the service
// takes and releases the mailbox and consumes the cancels. Not one bit may be lost or revived.
TEST(BrisaMailbox, PostsAndCancelsFromBothSidesLoseNoBit) {
  const int key = privateKey();
  vantortest::TempDir dir("card-unit-");
  CardUnitService unit(key, dir.path());
  ASSERT_TRUE(unit.open(nullptr));
  uint8_t* m = unit.mailbox();
  sBrisaLib lib;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(lib.open(key));
  testing::internal::GetCapturedStderr();

  std::atomic<bool> done{false};
  std::atomic<int> consumed{0}, overlaps{0}, stray{0}, taken{0};
  std::thread service([&] {
    auto ctl = cu::control(m);
    while (!done || (ctl.load() & cu::kControlCancel) != 0) {
      uint8_t c = ctl.load();
      if ((c & ~(cu::kControlCancel | cu::kControlGameLock | cu::kControlBusy)) != 0) ++stray;
      if ((c & (cu::kControlGameLock | cu::kControlBusy)) != 0) continue;
      if (!ctl.compare_exchange_weak(c, static_cast<uint8_t>(c | cu::kControlBusy))) continue;
      ++taken;
      if ((ctl.load() & cu::kControlGameLock) != 0) ++overlaps;
      if ((ctl.fetch_and(static_cast<uint8_t>(~cu::kControlCancel)) & cu::kControlCancel) != 0) ++consumed;
      ctl.fetch_and(static_cast<uint8_t>(~cu::kControlBusy), std::memory_order_release);
    }
  });
  int accepted = 0, posts = 0;
  for (int i = 0; i < 10000; ++i) {
    while (!lib.cancel()) std::this_thread::yield();
    ++accepted;
    while (!lib.execcmd(139, static_cast<uint32_t>(i))) std::this_thread::yield();
    ++posts;
  }
  done = true;
  service.join();
  EXPECT_EQ(consumed.load(), accepted);
  EXPECT_EQ(posts, 10000);
  EXPECT_EQ(lib.getLocalSequence(), 10000 % 65536);
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(stray.load(), 0);
  EXPECT_EQ(cu::get8(m, cu::kControl), 0);
  EXPECT_GT(taken.load(), 0);
  lib.close();
  unit.close();
}

}  // namespace
}  // namespace card_test

namespace card_test {
namespace {

// The stand-in killed at each piece of a card write: the card file holds the old record or the
// new one, whole and with intact CRC blocks; a write cut short after the card was marked shows
// as an unfinished write.
class WriteKilled : public ForkedUnit, public ::testing::WithParamInterface<int> {};

TEST_P(WriteKilled, CardReadsBackWhole) {
  const int piece = GetParam();
  constexpr uint32_t kUid = 0xB0B0B0B0;
  std::vector<uint8_t> before = makeRecord(1), after = makeRecord(2);
  cCardIF::CalcAllCRC(before.data());
  cCardIF::CalcAllCRC(after.data());
  startChild([&](CardUnitService& s) {
    cu::CardFile c = cu::CardFile::makeNew(kUid);
    c.state = cu::kCARD_DATA;
    c.data = before;
    c.save(s.cardPath(kUid));
    s.insertCard(kUid);
    s.setWriteHook([piece](int p) {
      if (p == piece) ::_exit(9);
    });
  });
  for (int i = 0; i < 5000 && !lib_.isinsertedcard(); ++i) ::usleep(1000);
  ASSERT_EQ(post(128, 0), 0);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(lib_.setcardbuffer(after.data(), 0, 1334));
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(lib_.execcmd(133, 0xE20000));
  int status = 0;
  if (piece < CardUnitService::kWritePieces) {
    ASSERT_EQ(::waitpid(child_, &status, 0), child_);
    child_ = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9);
  } else {
    lib_.m_WaitState = 0;
    testing::internal::CaptureStderr();
    while (lib_.auto_wait() < 0) ::usleep(500);
    testing::internal::GetCapturedStderr();
  }
  cu::CardFile stored;
  std::string error;
  ASSERT_TRUE(stored.load(dir_.path() + "/cards/" + cu::CardFile::fileName(kUid), &error)) << error;
  ASSERT_EQ(stored.data.size(), 1334u);
  EXPECT_EQ(cCardIF::CheckAllCRC(stored.data.data()), 0);
  const bool isOld = stored.data == before, isNew = stored.data == after;
  EXPECT_TRUE(isOld || isNew);
  // Pieces 0 to 3 replace the file with the marked copy, 4 to 7 with the new record.
  if (piece <= 2) {
    EXPECT_TRUE(isOld);
    EXPECT_EQ(stored.state, cu::kCARD_DATA);
  } else if (piece <= 6) {
    EXPECT_TRUE(isOld);
    EXPECT_EQ(stored.state, cu::kCARD_UNFINISHED);
  } else {
    EXPECT_TRUE(isNew);
    EXPECT_EQ(stored.state, cu::kCARD_DATA);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPiece, WriteKilled, ::testing::Range(0, CardUnitService::kWritePieces + 1));

}  // namespace
}  // namespace card_test
