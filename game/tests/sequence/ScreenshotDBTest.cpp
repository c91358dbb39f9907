// The screenshot database's jobs on the job pool against the tests' screenshot server in the
// test's private network: what the upload sends (plain length or the picture's digest behind
// it), how each reply and failure becomes the job's result, the two attempts, a stop request,
// and the reply decoder on every length.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "game/network/MD5.h"
#include "game/network/NetworkClock.h"
#include "game/network/VyntScreenShot.h"
#include "game/sequence/aftergame/ScreenshotDB_C.h"
#include "tools/servers/ScriptedServers.h"
#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"
#include "game/util/LittleEndian.h"
#include "service/tests/NetNamespace.h"

namespace {

using Script = servers::ConnectionScript;

// Advanced by fakeSleep and read through fakeTime. It is atomic because the jobs run on the pool's
// worker threads, while other threads may read or advance it too.
std::atomic<uint32_t> g_clock{1000};
uint32_t fakeTime() { return g_clock.load(); }
// The clock jumps by the full time asked for, while the thread really sleeps 100 microseconds. A
// wait timed by fakeTime therefore ends quickly, and the short real sleep still lets the server's
// side run.
void fakeSleep(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::microseconds(100));
  g_clock += ms;
}

class ScreenshotDBJobs : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    // The skip comes before anything is installed. TearDown returns early in that case, since the
    // three previous functions are still null and restoring them would install null pointers.
    if (!servicetest::enterPrivateNetwork(&reason)) GTEST_SKIP() << reason;
    servers::installTestKeyTable();
    previousSleep_ = network::setSleepFunction(fakeSleep);
    previousTime_ = network::setTimeFunction(fakeTime);
    previousIdentity_ = network::setIdentityFunction(servers::testIdentity);
    pool_.initialize(2);
    cJobThread::_pInstance = &pool_;
    ASSERT_TRUE(server_.start());
    // The server has to be started first, because its port is read here.
    ASSERT_EQ(client_.sock._peer.determine("127.0.0.1", server_.port()), 0);
    cScreenshotDB_C::_pClient = &client_;
    record_.pPlayerID = &player_;
    // Byte 0 is 3, byte 1 is 10 and byte 37 wraps to 6. The pattern repeats every 256 bytes, which
    // does not divide a 1000-byte piece, so swapped or shifted pieces fail the comparison.
    for (size_t i = 0; i < picture_.size(); ++i) picture_[i] = static_cast<uint8_t>(i * 7 + 3);
    // The record points into picture_ and does not own it, so the vector must not be resized while
    // a job may read it.
    record_.pImage = picture_.data();
    record_.slImageLength = static_cast<int32_t>(picture_.size());
  }
  void TearDown() override {
    if (IsSkipped()) return;
    cScreenshotDB_C::_pClient = nullptr;
    server_.stop();
    cJobThread::_pInstance = nullptr;
    network::setSleepFunction(previousSleep_);
    network::setTimeFunction(previousTime_);
    network::setIdentityFunction(previousIdentity_);
    servers::installTestKeyTable(false);
  }
  // Queues the upload and waits (bounded) until the job is done.
  bool upload() {
    // Tests set job_ back to IDLE before they upload again, so that a DONE seen by the loop
    // belongs to this upload.
    db_.updateImageData(&job_, &record_);
    // The limit uses the real steady clock. The fake clock runs ahead with each fakeSleep and
    // could not bound a real wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (job_.getState() != cJobDesc::kSTATE_DONE) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The picture bytes the server gathered on a connection, behind each piece's head.
  static std::vector<uint8_t> stream(const servers::ConnectionRecord& r, size_t piece) {
    std::vector<uint8_t> out;
    // The head is 20 bytes. Each recorded piece must hold at least 20 + piece bytes, or the
    // iterators would run past its end, so the caller passes the same size that it put in the
    // script.
    for (const auto& p : r.piecesPlain) out.insert(out.end(), p.begin() + 20, p.begin() + 20 + static_cast<long>(piece));
    return out;
  }

  servers::ScriptedScreenshotServer server_;
  Vynt_ScreenShot_Client client_;
  cJobThread pool_;  // before the jobs it runs
  cScreenshotDB_C db_;
  cJobDesc job_;
  cScreenshotData record_;
  uint32_t player_ = 77001;
  std::vector<uint8_t> picture_ = std::vector<uint8_t>(3000);
  network::SleepFunction previousSleep_ = nullptr;
  network::TimeFunction previousTime_ = nullptr;
  network::IdentityFunction previousIdentity_ = nullptr;
};

TEST_F(ScreenshotDBJobs, PlainFlagsSendTheLengthAndTheDigestFlagAppendsTheDigest) {
  // The two words differ only in bit 0x4, so a difference between the two uploads comes from that
  // bit.
  for (const uint32_t flags : {0x2u, 0x6u}) {
    Script s;
    // 3000 bytes fill three pieces exactly. With the digest the stream is 3016 bytes, so a fourth
    // piece carries the last 16 and the padding is covered as well.
    s.pieceSize = 1000;
    server_.setScripts({s});
    record_.ulFlags = flags;
    const size_t before = server_.records().size();
    ASSERT_TRUE(upload());
    EXPECT_EQ(job_.slResult, cScreenshotDB::kRESULT_UPLOADED) << flags;
    // The job can be done before the server has finished with the connection, so the newest record
    // is taken only after this wait.
    ASSERT_TRUE(server_.waitForConnections(before + 1));
    const servers::ConnectionRecord r = server_.records().back();
    const bool digest = (flags & cScreenshotData::kFLAG_DIGEST) != 0;
    // The answer carries the player and the stream's length.
    EXPECT_EQ(le::get32(&r.answerPlain[36]), player_);
    EXPECT_EQ(le::get32(&r.answerPlain[40]), digest ? 3016u : 3000u);
    ASSERT_FALSE(r.piecesPlain.empty());
    EXPECT_EQ(le::get32(&r.piecesPlain[0][4]), player_);
    EXPECT_EQ(le::get32(&r.piecesPlain[0][16]), flags);
    std::vector<uint8_t> want = picture_;
    if (digest) {
      uint8_t d[16];
      // The digest covers the 3000 picture bytes alone and follows them as 16 raw bytes.
      md5().generate(picture_.data(), 3000, d);
      want.insert(want.end(), d, d + 16);
    }
    const std::vector<uint8_t> got = stream(r, 1000);
    // This must stop the test on a short stream, because std::equal below reads want.size() bytes
    // from got without knowing where it ends.
    ASSERT_GE(got.size(), want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), got.begin())) << flags;
    // What is left of the last piece must be zero: 984 bytes for the stream of 3016, and an empty
    // range, which passes, for 3000.
    EXPECT_TRUE(std::all_of(got.begin() + static_cast<long>(want.size()), got.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(server_.accepted(), before + 1) << "accepted at the first attempt";
    job_.setState(cJobDesc::kSTATE_IDLE);
  }
}

TEST_F(ScreenshotDBJobs, EachRefusalGivesItsResultAfterTheSecondAttempt) {
  struct Case {
    uint16_t code, sub;
    int32_t result;
  };
  // Code 1 gives 5 whatever its subcode. Code 2 depends on the subcode: 3 gives 2, 1 and 2 give 3,
  // and another one gives -1, as an unknown code does.
  const Case cases[] = {{1, 0, 5}, {1, 3, 5}, {2, 3, 2}, {2, 1, 3}, {2, 2, 3}, {2, 4, -1}, {7, 9, -1}};
  for (const Case& c : cases) {
    Script s;
    s.refusal = true;
    s.refusalCode = c.code;
    s.refusalSubCode = c.sub;
    // The single script has to refuse both attempts. If the second were accepted, the result would
    // be 0, as at the end of this test.
    server_.setScripts({s});
    const size_t before = server_.accepted();
    ASSERT_TRUE(upload());
    EXPECT_EQ(job_.slResult, c.result) << c.code << "/" << c.sub;
    // The server counts a connection once it has closed it.
    ASSERT_TRUE(server_.waitForConnections(before + 2));
    EXPECT_EQ(server_.accepted(), before + 2) << "two attempts";
    job_.setState(cJobDesc::kSTATE_IDLE);
  }
  // Refused once, then accepted: the second attempt's result.
  Script refused;
  refused.refusal = true;
  refused.refusalCode = 1;
  server_.setScripts({refused, Script{}});
  ASSERT_TRUE(upload());
  EXPECT_EQ(job_.slResult, 0);
}

TEST_F(ScreenshotDBJobs, LostRepliesAndRefusedConnectionsFailAndAZeroLengthReportsNoProgress) {
  record_.slImageLength = 0;
  record_.ulFlags = 0;
  // A value other than 0 is set first, so the 0 expected below must have been written by the
  // upload.
  record_.slProgress = 55;
  server_.setScripts({Script{}});
  ASSERT_TRUE(upload());
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(record_.slProgress.load(), 0);
  job_.setState(cJobDesc::kSTATE_IDLE);
  // The reply lost (the client's no-reply status): the connection failure, 4.
  Script lost;
  lost.closeAt = Script::kDuringReply;
  server_.setScripts({lost});
  record_.slImageLength = 3000;
  ASSERT_TRUE(upload());
  EXPECT_EQ(job_.slResult, cScreenshotDB::kRESULT_CONNECT);
  job_.setState(cJobDesc::kSTATE_IDLE);
  // Nothing listens any more: the client's connect status is another failure, 13.
  server_.stop();
  ASSERT_TRUE(upload());
  EXPECT_EQ(job_.slResult, cScreenshotDB::kRESULT_FAILED);
}

TEST_F(ScreenshotDBJobs, AStopDuringTheFirstAttemptEndsAfterTheSecondWith13) {
  // The server never answers the first connection's upload.
  Script silent;
  silent.closeAt = Script::kDuringReply;
  // The picture alone takes six pieces of this size, which gives the loop below several steps at
  // which to see progress.
  silent.pieceSize = 500;
  server_.setScripts({silent});
  record_.ulFlags = 0x6;
  // upload() is not used here because it returns only when the job is done, and the stop has to
  // arrive before that.
  db_.updateImageData(&job_, &record_);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Progress above 0 shows that a worker is already sending, so the stop meets a running job and
  // not a queued one. Both loops share one deadline.
  while (record_.slProgress.load() == 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_GT(record_.slProgress.load(), 0);
  // True means only that the request was taken. The job still has to reach its own end, which the
  // next loop waits for.
  ASSERT_TRUE(pool_.terminateJob(&job_));
  while (job_.getState() != cJobDesc::kSTATE_DONE && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(job_.getState(), cJobDesc::kSTATE_DONE);
  EXPECT_EQ(job_.slResult, cScreenshotDB::kRESULT_FAILED);
  // The stop may take effect before or after a second connection is made, so only the upper bound
  // is fixed.
  EXPECT_LE(server_.accepted(), 2u);
  EXPECT_EQ(client_.sock._nDescriptor, -1) << "the socket is closed";
}

TEST(ScreenshotReply, EveryLengthIsReadOnlyAsFarAsItHolds) {
  struct Case {
    std::vector<uint8_t> bytes;
    size_t length;
    int32_t result;
  };
  const std::vector<uint8_t> accepted = {50, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<uint8_t> refused21 = {2, 0, 0, 0, 2, 0, 1, 0};
  const std::vector<uint8_t> refused1 = {2, 0, 0, 0, 1, 0, 0, 0};
  // Two bytes are enough for an acceptance, since the first word, 50, decides it. A refusal starts
  // with 2 and has its code at byte 4 and its subcode at byte 6, so it needs all 8 bytes:
  // refused21 gives 3 at length 8 but -1 at 7. With code 1 the subcode does not matter, yet length
  // 6 still gives -1. Another first word, such as 9, gives -1.
  const Case cases[] = {
      {accepted, 0, -1}, {accepted, 1, -1}, {accepted, 2, 0},  {accepted, 8, 0},
      {refused21, 8, 3}, {refused21, 7, -1}, {refused21, 4, -1}, {refused1, 6, -1},
      {refused1, 8, 5},  {{9, 0, 0, 0, 1, 0}, 6, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cScreenshotDB_C::decodeReply(c.bytes.data(), c.length), c.result) << c.length;
  }
  // The length claims 8 bytes, so the pointer has to be checked on its own.
  EXPECT_EQ(cScreenshotDB_C::decodeReply(nullptr, 8), -1);
}

TEST(ScreenshotData, ClearZeroesEveryField) {
  cScreenshotData d;
  const uint32_t id = 5;
  const uint8_t byte = 1;
  // Each field gets a value other than zero first, so one that clear() missed would show.
  d.pPlayerID = &id;
  d.pImage = &byte;
  d.slImageLength = 9;
  d.slProgress = 40;
  d.ulFlags = 6;
  d.clear();
  EXPECT_EQ(d.pPlayerID, nullptr);
  EXPECT_EQ(d.pImage, nullptr);
  EXPECT_EQ(d.slImageLength, 0);
  EXPECT_EQ(d.slProgress.load(), 0);
  EXPECT_EQ(d.ulFlags, 0u);
}

}  // namespace
