// The event server jobs on a real job pool against the fake event server client, with replies
// built field by field: the requests, every field of the three replies, the scales and the
// cabinet abroad, the free texts, the car codes and honour codes, wrong and short replies,
// failures, a job stopped mid-exchange and two jobs in turn on the client's mutex. Then the
// updater: its due rule, its results and its stopping.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/app/EventDB.h"
#include "game/app/EventManager.h"
#include "game/app/EventReply.h"
#include "game/tests/app/EventReplyBuilder.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/util/JobThread.h"
#include "game/util/LittleEndian.h"
#include "game/util/WallClock.h"

namespace {

using namespace event_fakes;
using event_test::ReplyBuilder;

// Atomic because pool workers may read the clock while a test sets it. SetUp does not put it back,
// so a test must set the time it needs or reckon from the current value.
std::atomic<uint32_t> g_now{1700000000};
uint32_t testClock() { return g_now.load(); }

const uint8_t kGraph[8] = {0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 0xED, 0x0F};

// Waits (bounded) until the job has ended.
bool finished(const cJobDesc& job) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // An idle job does not count as ended, whatever isFinished says about it: it has not been queued
  // yet, or nobody has marked it done.
  while (!job.isFinished() || job.getState() == cJobDesc::kSTATE_IDLE) {
    // Gives up after 60 seconds, so a job that hangs fails the test and does not block the whole
    // run.
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Polls for exactly this state once a millisecond, so a state that lasts only a moment can be
// missed. Use it for states that the test holds in place, such as a job kept running by a client
// that does not answer.
bool reaches(const cJobDesc& job, uint32_t state) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (job.getState() != state) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Runs the real database, manager and pool with fakes for the client, the online values, the
// network status and the prefecture table. The code under test reaches them through global
// instance pointers, so SetUp fills those and TearDown empties them again.
class EventJobsTest : public ::testing::Test {
protected:
  void SetUp() override {
    pool_ = std::make_unique<cJobThread>();
    cJobThread::_pInstance = pool_.get();
    // Three workers let the updater's own job, its inner request and one more job run at the same
    // time. The test with a queued updater job relies on this number.
    pool_->initialize(3);
    manager_ = std::make_unique<cEventManager>();
    cEventManager::_pInstance = manager_.get();
    cEventDB::_pInstance = &db_;
    cWallClock::setSource(testClock);
    // The time is static and outlives each updater. 0 means that no update has been made, so every
    // test starts with one due.
    cEventInfoUpdater::_lastUpdateTime = 0;
  }
  void TearDown() override {
    // The pool goes first, while the manager, the database and the fakes that its jobs use still
    // exist.
    pool_.reset();
    cJobThread::_pInstance = nullptr;
    cEventDB::_pInstance = nullptr;
    cEventManager::_pInstance = nullptr;
    manager_.reset();
    cWallClock::setSource(nullptr);
  }

  // Runs one job to its end with the scripted reply.
  void answer(const std::vector<uint8_t>& reply, long received = -1) {
    // The fields are the reply, the number of bytes received (-1 for no cut), the busy steps
    // before the answer (-1 for no end), the step that fails (0 for none) and whether the client
    // blocks until release().
    client_.script({Exchange{reply, received, 1, 0, false}});
  }
  int32_t current(cEventInfo* info) {
    cJobDesc job;
    db_.get(&job, info);
    // The job lives on this stack frame while the pool works with it, so the helper has to wait
    // for its end before returning.
    EXPECT_TRUE(finished(job));
    return job.slResult;
  }
  int32_t advertise(cEventInfo* next, cEventResult* last) {
    cJobDesc job;
    db_.getAdvertiseInfo(&job, next, last);
    EXPECT_TRUE(finished(job));
    return job.slResult;
  }
  int32_t personal(cEventInfo* info, iPlayerRecord* player) {
    cJobDesc job;
    db_.getPersonalResult(&job, info, player);
    EXPECT_TRUE(finished(job));
    return job.slResult;
  }
  std::vector<uint8_t> lastRequest() {
    const auto seen = client_.requestsSeen();
    // Without any request this gives an empty vector; a test that reads bytes from it should
    // assert the size first.
    return seen.empty() ? std::vector<uint8_t>() : seen.back();
  }

  std::unique_ptr<cJobThread> pool_;
  std::unique_ptr<cEventManager> manager_;
  cEventDB_C db_;
  FakeEventClient client_;
  FakeOnlineValues values_;
  FakeNetworkStatus network_;
  FakePrefectures prefectures_;
  // The Install members stand after the fakes. Members are destroyed in reverse order, so no
  // Install outlives the fake it points to.
  Install<iEventServerClient> installClient_{&client_};
  Install<iOnlineValues> installValues_{&values_};
  Install<iNetworkStatus> installNetwork_{&network_};
  Install<iPrefectureTable> installPrefectures_{&prefectures_};
};

// A national reply 4 with every head field set.
ReplyBuilder fullCurrentReply() {
  ReplyBuilder r(4);
  // The offsets are byte positions in the reply. Byte 14 carries 150, above the limit of 100 that
  // the field test expects.
  r.event(0x1234, 0x56, 0x11).name(8, 3, 0x12, 0x34, 0x56).u8(12, 2).u8(13, 3).u8(14, 150);
  r.u32(80, 0x89ABCDEF).u32(84, 0x10000001).u32(88, 0x00C0FFEE);
  // Byte 103 holds two signed nibbles that shift the opening hours: 0xF is -1 for the first hour
  // and 0x1 is +1 for the last.
  r.u16(92, 0x3021).u16(94, 0x3027).u16(96, 0x3001).u16(98, 0x303F).u16(100, 0x3041).u8(102, 6).u8(103, 0xF1);
  r.u32(104, 0x65F0A3C4).u16(108, 480).u16(110, 60).u16(114, 0xFFFE).u32(116, 0x00120304);
  // Region 1 is filled as well, so that the national test can show it being ignored.
  r.region(0, 91000, 95000, 99000, kGraph).region(1, 1, 1, 1, kGraph);
  // Each block holds three 24-bit values per region, at 1060, 1132 and 1204 for the three region
  // values in turn.
  r.sections(1060, 0, 1, 2, 3).sections(1132, 0, 0xFFFFFF, 5, 6).sections(1204, 0, 7, 8, 0x123456);
  return r;
}

TEST_F(EventJobsTest, CurrentEventRequestAndEveryField) {
  answer(fullCurrentReply().bytes);
  cEventInfo info;
  ASSERT_EQ(current(&info), cEventDB::kRESULT_OK);
  const std::vector<uint8_t> request = lastRequest();
  ASSERT_GE(request.size(), 8u);
  // Each request's command is one below its reply's: 3 is answered by 4, 5 by 6 and 7 by 8. The
  // words are little-endian.
  EXPECT_EQ(le::get16(request.data()), 3);
  EXPECT_EQ(request[2], 13) << "the cabinet's region number";
  EXPECT_EQ(request[3], 2) << "its area";
  EXPECT_EQ(le::get32(request.data() + 4), 0u);
  EXPECT_FALSE(client_.startedWithoutMutex);

  EXPECT_EQ(info.ulEventID, 0x1234u);
  EXPECT_EQ(info.usSubID, 0x56);
  EXPECT_EQ(info.usFlags, 0x11);
  EXPECT_EQ(info.name.ucData[0], 3);
  EXPECT_EQ(info.name.ucData[3], 0x56);
  EXPECT_EQ(info.usSubTitleID, 2);
  EXPECT_EQ(info.usNoteID, 3);
  // The reply says 150; the record holds at most 100.
  EXPECT_EQ(info.slCappedValue, 100);
  EXPECT_EQ(info.ullRegulation, 0x1000000189ABCDEFull) << "low word then high word";
  EXPECT_EQ(info.ulGraphBase, 0x00C0FFEEu);
  EXPECT_EQ(info.usFirstDay, 0x3021);
  EXPECT_EQ(info.usLastDay, 0x3027);
  EXPECT_EQ(info.usShowFrom, 0x3001);
  EXPECT_EQ(info.usShowTo, 0x303F);
  EXPECT_EQ(info.usDate5, 0x3041);
  EXPECT_EQ(info.slDaysLeft, 6);
  EXPECT_EQ(info.ucHourFrom, 9) << "9 + 1 - 1";
  EXPECT_EQ(info.ucHourTo, 23) << "9 + 13 + 1";
  EXPECT_EQ(info.ulBaseTime, 0x65F0A3C4);
  EXPECT_EQ(info.usCloseMinutes, 480);
  EXPECT_EQ(info.usOpenMinutes, 60);
  // Read as unsigned: 0xFFFE becomes 65534 in the signed field, not -2.
  EXPECT_EQ(info.slEntryPoints, 0xFFFE);
  // The word is 0x00120304. Its top byte 0 asks for no replacement, and the three bytes below it
  // become the codes in order.
  EXPECT_EQ(info.ucCarCode[0], 0x12);
  EXPECT_EQ(info.ucCarCode[1], 0x03);
  EXPECT_EQ(info.ucCarCode[2], 0x04);
  const cEventRegion& r = info.region[0];
  EXPECT_EQ(r.slRef, 91000);
  EXPECT_EQ(r.slBorder2, 95000);
  EXPECT_EQ(r.slBorder1, 99000);
  EXPECT_EQ(r.slRefSection[2], 3);
  EXPECT_EQ(r.slBorder2Section[0], 0xFFFFFF);
  EXPECT_EQ(r.slBorder1Section[2], 0x123456) << "24-bit big-endian";
  EXPECT_EQ(std::memcmp(r.graph.ucData, kGraph, 8), 0);
  // Point 1 takes the low nibble of the first packed byte, 0x21. A copy of the bytes without a
  // recalculated curve would not give 1 here.
  EXPECT_EQ(r.graph.data.points[1].y, 1.0f) << "the curve follows the copied values";
  EXPECT_EQ(info.region[1].slRef, 0) << "a national event fills region 0 only";
}

TEST_F(EventJobsTest, NoEventKeepsNumberAndSubButMapsTheRest) {
  ReplyBuilder reply = fullCurrentReply();
  // 0xFFFF is the number for no event. The sub number then reads 0 although the reply carries
  // 0x56, while the flags, the minutes and the regions are still taken over.
  reply.event(0xFFFF, 0x56, 0x10);
  answer(reply.bytes);
  cEventInfo info;
  ASSERT_EQ(current(&info), cEventDB::kRESULT_OK);
  EXPECT_EQ(info.ulEventID, 0xFFFFu);
  EXPECT_EQ(info.usSubID, 0);
  EXPECT_EQ(info.usFlags, 0x10);
  EXPECT_EQ(info.usCloseMinutes, 480);
  EXPECT_EQ(info.region[0].slRef, 91000);
}

TEST_F(EventJobsTest, HourAdjustmentsAreSignedNibblesOnTheTimeZone) {
  struct Case {
    int32_t zone;
    uint8_t hours;
    uint8_t from;
    uint8_t to;
  };
  // The first hour is zone + 1 + high nibble, the last zone + 13 + low nibble, both nibbles
  // signed. 0x87 in zone 9 gives 10 - 8 = 2 and 22 + 7 = 29, which is not wrapped at 24; 0x7F in
  // zone -5 gives -4 + 7 = 3 and 8 - 1 = 7.
  for (const Case& c : {Case{9, 0xF1, 9, 23}, Case{9, 0x00, 10, 22}, Case{9, 0x87, 2, 29}, Case{-5, 0x7F, 3, 7}}) {
    values_.timeZone = c.zone;
    ReplyBuilder reply = fullCurrentReply();
    reply.u8(103, c.hours);
    answer(reply.bytes);
    cEventInfo info;
    ASSERT_EQ(current(&info), 0);
    EXPECT_EQ(info.ucHourFrom, c.from) << std::hex << int(c.hours);
    EXPECT_EQ(info.ucHourTo, c.to) << std::hex << int(c.hours);
  }
}

TEST_F(EventJobsTest, FreeTextGoesWhereOnlyOneNumberSaysText) {
  struct Case {
    uint8_t sub;
    uint8_t note;
    const char* subTitle;
    const char* noteText;
  };
  // 64 bytes of text without a NUL: copied within the field.
  const std::string text = "Free text of the server that fills its whole wire field to the end";
  const std::string field = text.substr(0, 64);
  // The number 0xFF stands for free text. The reply has one text field, so it goes to the subtitle
  // or the note, whichever alone has 0xFF; with both or neither, both strings stay empty.
  for (const Case& c : {Case{0xFF, 3, field.c_str(), ""}, Case{1, 0xFF, "", field.c_str()}, Case{0xFF, 0xFF, "", ""},
                        Case{1, 3, "", ""}}) {
    ReplyBuilder reply = fullCurrentReply();
    // The text fills bytes 16 to 79, and byte 80 starts the regulation word with a non-zero byte.
    // A copy running past the field would therefore lengthen the string and fail the comparison.
    reply.u8(12, c.sub).u8(13, c.note).text(16, field);
    answer(reply.bytes);
    cEventInfo info;
    ASSERT_EQ(current(&info), 0);
    EXPECT_STREQ(info.strSubTitle, c.subTitle) << int(c.sub) << " " << int(c.note);
    EXPECT_STREQ(info.strNote, c.noteText) << int(c.sub) << " " << int(c.note);
  }
}

TEST_F(EventJobsTest, FreeTextSubtitleKeepsItsNoteFromTheTable) {
  manager_->pComposer = new cEventNameComposer;
  manager_->pComposer->strNote[3] = "From the table";
  ReplyBuilder reply = fullCurrentReply();
  // The explicit NUL ends the text inside its 64-byte field. Note number 3 is an ordinary table
  // number, so only the subtitle comes from the server.
  reply.u8(12, 0xFF).u8(13, 3).text(16, std::string("Server text") + '\0');
  answer(reply.bytes);
  // The job writes directly into the manager's own record, which getCurrentEventInfo then
  // completes from the composer's table without replacing the server's subtitle.
  ASSERT_EQ(current(&manager_->current), 0);
  const cEventInfo* info = manager_->getCurrentEventInfo();
  EXPECT_STREQ(info->strSubTitle, "Server text");
  EXPECT_STREQ(info->strNote, "From the table");
}

TEST(EventReplyCodes, CarCodeWordsAndHonourCodes) {
  struct Car {
    uint32_t word;
    bool special;
    uint8_t a, b, c;
  };
  // In a special word the top byte picks which codes become 0xFF: 1 replaces the second and third,
  // 2 only the second, while 0 and 3 replace none. Without the special flag the top byte has no
  // effect.
  for (const Car& k : {Car{0x01120304, true, 0x12, 0xFF, 0xFF}, Car{0x02120304, true, 0x12, 0xFF, 0x04},
                       Car{0x00120304, true, 0x12, 0x03, 0x04}, Car{0x03120304, true, 0x12, 0x03, 0x04},
                       Car{0x01120304, false, 0x12, 0x03, 0x04}}) {
    // Filled with 9 beforehand, so the 0 expected in the fourth byte proves that it was written.
    uint8_t out[4] = {9, 9, 9, 9};
    event_reply::carCodes(k.word, k.special, out);
    EXPECT_EQ(out[0], k.a) << std::hex << k.word;
    EXPECT_EQ(out[1], k.b) << std::hex << k.word;
    EXPECT_EQ(out[2], k.c) << std::hex << k.word;
    EXPECT_EQ(out[3], 0);
  }
  struct Honour {
    uint8_t code;
    uint16_t bits;
  };
  // Codes are matched as whole numbers, not as bit masks: 5 gives nothing although 4 and 1 each
  // give bits. From 0x80 upwards the tested codes all give 0xF000, while 0x7F gives none.
  for (const Honour& h : {Honour{16, 0x8000}, Honour{1, 0x7000}, Honour{2, 0x3000}, Honour{4, 0x1000},
                          Honour{0x80, 0xF000}, Honour{0x85, 0xF000}, Honour{0xFF, 0xF000}, Honour{5, 0},
                          Honour{0, 0}, Honour{0x7F, 0}}) {
    EXPECT_EQ(event_reply::honourBits(h.code), h.bits) << int(h.code);
  }
}

struct ScaleCase {
  const char* what;
  uint8_t flags;
  int32_t region;  // the cabinet's region number
  int32_t records;
  // The entry of info.region that takes record 0; the other records follow it in order.
  int32_t firstEntry;
  bool sections;
};

class EventScale : public EventJobsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(EventScale, RegionRecordsIntoTheirEntries) {
  const ScaleCase& c = GetParam();
  values_.region = c.region;
  ReplyBuilder reply(4);
  reply.event(9, 0, c.flags);
  // The records take 20 bytes each from byte 120, so record 47 starts at 120 + 47 * 20 = 1060,
  // exactly where the first section block starts. The 54 records end at 1200.
  for (int32_t k = 0; k < 54; ++k) reply.region(k, 1000 + k, 2000 + k, 3000 + k, kGraph);
  // The section blocks lie where prefecture records 47 to 53 lie: written only for the scales
  // that read them.
  for (int k = 0; k < 8 && c.sections; ++k) {
    reply.sections(1060, k, 10 + k, 0, 0).sections(1132, k, 20 + k, 0, 0).sections(1204, k, 30 + k, 0, 0);
  }
  // A zero value leaves its sections 0 whatever the section bytes hold.
  reply.u32(120 + 20 * 1 + 4, 0);
  answer(reply.bytes);
  cEventInfo info;
  ASSERT_EQ(current(&info), 0);
  // Goes through all entries, not only the filled ones, so a record written to the wrong place is
  // caught too.
  for (int32_t entry = 0; entry < cEventInfo::kRegions; ++entry) {
    const cEventRegion& r = info.region[entry];
    // The record that this entry should hold. For an area scale abroad, entry 9 gives record 0 and
    // entry 15 record 6, the last of seven; the entries around them must stay 0.
    const int32_t k = entry - c.firstEntry;
    if (k < 0 || k >= c.records) {
      EXPECT_EQ(r.slRef, 0) << entry;
      EXPECT_EQ(r.slRefSection[0], 0) << entry;
      continue;
    }
    EXPECT_EQ(r.slRef, 1000 + k) << entry;
    EXPECT_EQ(r.slBorder1, 3000 + k) << entry;
    // With a prefecture scale the section blocks hold region records 47 to 53: no sections.
    EXPECT_EQ(r.slRefSection[0], c.sections ? 10 + k : 0) << entry;
    EXPECT_EQ(r.slBorder1Section[0], c.sections ? 30 + k : 0) << entry;
    if (k == 1) {
      EXPECT_EQ(r.slBorder2, 0);
      EXPECT_EQ(r.slBorder2Section[0], 0) << "a zero value reads no sections";
    } else {
      EXPECT_EQ(r.slBorder2, 2000 + k) << entry;
      EXPECT_EQ(r.slBorder2Section[0], c.sections ? 20 + k : 0) << entry;
    }
  }
}

// Region numbers from 47 up count as abroad, with 46 and 47 on either side of the limit. Abroad,
// the prefecture scale fills entries 47 to 53 and the area scale entries 9 to 15. The national
// scale and the single set use one record wherever the cabinet stands.
INSTANTIATE_TEST_SUITE_P(Cases, EventScale,
                         ::testing::Values(ScaleCase{"PrefectureAtHome", 0x30, 13, 54, 0, false},
                                           ScaleCase{"PrefectureAbroad", 0x30, 50, 7, 47, false},
                                           ScaleCase{"AreaAtHome", 0x20, 46, 8, 0, true},
                                           ScaleCase{"AreaAbroad", 0x20, 47, 7, 9, true},
                                           ScaleCase{"National", 0x10, 50, 1, 0, true},
                                           ScaleCase{"SingleSet", 0x00, 13, 1, 0, true}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.what); });

struct ShortCase {
  uint8_t flags;
  int32_t region;
  // The fewest received bytes that make the reply valid; one byte less must be refused.
  long needed;
};

class EventShortReply : public EventJobsTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(EventShortReply, OneByteShortIsAWrongReplyAndTheRecordStaysCleared) {
  const ShortCase& c = GetParam();
  values_.region = c.region;
  ReplyBuilder reply = fullCurrentReply();
  reply.u8(7, c.flags);
  cEventInfo info;
  // A leftover number, so that the 0xFFFF expected below can only come from the job clearing the
  // record.
  info.ulEventID = 3;
  answer(reply.bytes, c.needed - 1);
  EXPECT_EQ(current(&info), cEventDB::kRESULT_WRONG_REPLY);
  EXPECT_EQ(info.ulEventID, 0xFFFFu);
  EXPECT_EQ(info.usCloseMinutes, 0);
  answer(reply.bytes, c.needed);
  EXPECT_EQ(current(&info), cEventDB::kRESULT_OK);
  EXPECT_EQ(info.ulEventID, 0x1234u);
}

// Prefecture replies end with their records: 120 + 54 * 20 = 1200 at home, 120 + 7 * 20 = 260
// abroad. The others end with the last section block at 1204, 9 bytes per record: 8 areas need
// 1276, 7 need 1267 and a single record needs 1213.
INSTANTIATE_TEST_SUITE_P(Cases, EventShortReply,
                         ::testing::Values(ShortCase{0x30, 13, 1200}, ShortCase{0x30, 50, 260},
                                           ShortCase{0x20, 13, 1276}, ShortCase{0x20, 50, 1267},
                                           ShortCase{0x10, 13, 1213}, ShortCase{0x00, 13, 1213}));

TEST_F(EventJobsTest, RepliesShorterThanTheirHeadAreWrong) {
  cEventInfo next;
  cEventResult last;
  FakeEventPlayer player;
  cEventInfo info;
  for (long length : {0L, 1L, 2L, 9L}) {
    answer(ReplyBuilder(8).bytes, length);
    // Set again on each pass, because the pass before has left 0xFFFF in it.
    info.ulEventID = 1;
    EXPECT_EQ(personal(&info, &player), cEventDB::kRESULT_WRONG_REPLY) << length;
    EXPECT_EQ(info.ulEventID, 0xFFFFu) << "cleared as for a wrong command";
  }
  ReplyBuilder six(6);
  // The next event's number takes bytes 908 and 909, so 910 bytes are the least that can say there
  // is none.
  six.u16(908, 0xFFFF).u16(4, 0xFFFF);
  answer(six.bytes, 909);
  EXPECT_EQ(advertise(&next, &last), cEventDB::kRESULT_WRONG_REPLY);
  answer(six.bytes, 910);
  EXPECT_EQ(advertise(&next, &last), cEventDB::kRESULT_OK) << "no next event: its fields are not needed";
  // With a next event the reply must reach the end of the regulation's high word at 1012 + 4 =
  // 1016, so 1015 bytes are one too few.
  six.u16(908, 5);
  answer(six.bytes, 1015);
  EXPECT_EQ(advertise(&next, &last), cEventDB::kRESULT_WRONG_REPLY);
  EXPECT_TRUE(player.lastEvents.empty());
}

TEST_F(EventJobsTest, WrongCommandClearsAndNetworkFailureLeavesThePersonalRecord) {
  cEventInfo info;
  info.ulEventID = 5;
  FakeEventPlayer player;
  // The reply itself would be valid. Only the failing step keeps it from the record, which
  // separates this case from the wrong command below.
  client_.script({Exchange{ReplyBuilder(8).bytes, -1, 0, 4, false}});  // exe fails
  EXPECT_EQ(personal(&info, &player), cEventDB::kRESULT_NETWORK);
  EXPECT_EQ(info.ulEventID, 5u) << "unchanged after a network failure";
  answer(ReplyBuilder(4).bytes);  // the wrong command
  EXPECT_EQ(personal(&info, &player), cEventDB::kRESULT_WRONG_REPLY);
  EXPECT_EQ(info.ulEventID, 0xFFFFu);

  cEventInfo current;
  current.ulEventID = 8;
  client_.script({Exchange{{}, -1, 2, 1, false}});  // time-out after two busy steps
  // The local record hides the helper of the same name, so the call needs this->.
  EXPECT_EQ(this->current(&current), cEventDB::kRESULT_NETWORK);
  EXPECT_EQ(current.ulEventID, 0xFFFFu) << "the current record is cleared when the job starts";
  answer(ReplyBuilder(6).bytes);
  EXPECT_EQ(this->current(&current), cEventDB::kRESULT_WRONG_REPLY);
  EXPECT_TRUE(player.lastEvents.empty());
}

TEST_F(EventJobsTest, AdvertiseReplyFillsTheLastResultAndTheNextEvent) {
  values_.region = 13;  // area 2
  ReplyBuilder r(6);
  r.u16(4, 700).u8(6, 0x20).u32(8, 0x11223344).name(12, 4, 0x10, 0x20, 0x30);
  // First name of exactly 20 bytes without a NUL, second name 32 bytes (31 kept).
  r.ranker(0, "ABCDEFGHIJKLMNOPQRST", std::string(32, 'z'), 2, 0x1234, 7, 0x55, 0x66, -300, 0xCAFEBABE);
  r.ranker(9, "Last", "Team", 1, 9, 0, 0, 0, 0, 1);
  // The ranker records take 80 bytes each from byte 16, with item 0 at offset 54. This fills items
  // 1 to 6 of the last ranker, so item 6 reads 106. Ten records end at 816, where the winner's car
  // starts.
  for (int i = 1; i < 7; ++i) r.u16(16 + 80 * 9 + 54 + 2 * i, 100 + i);
  r.u16(816, 0x0102).u16(818, 3).u16(820, 0xB6A5).u16(822, 0x0089).u32(824, 0x00010000).u16(828, 77);
  r.u8(832, 40).u8(833, 12).u16(834, 0x0123).u32(836, 45678);
  r.u16(840, 0x1001).u16(842, 0xFF00);
  r.u8(904, 3).u8(905, 0xFF).u8(906, 0).u8(907, 0xFF);
  // Subtitle 1 is a table number and note 0xFF means free text, so the text at 918 goes into
  // strNote.
  r.u16(908, 701).u8(910, 0x30).name(912, 5, 0x11, 0, 0).u8(916, 1).u8(917, 0xFF).text(918, "Note text");
  // Byte 982 is 101, one above the limit, and comes out as 100. The car code word has top byte 1,
  // which would replace two codes if this reply treated it as special.
  r.u8(982, 101).u16(984, 250).u32(988, 0xFFFF00FF).u16(992, 0x3021).u16(994, 0x3027).u32(996, 0x01AABBCC);
  r.u32(1008, 0x00000004).u32(1012, 0x00000008);
  answer(r.bytes);
  cEventInfo next;
  cEventResult last;
  ASSERT_EQ(advertise(&next, &last), cEventDB::kRESULT_OK);
  const std::vector<uint8_t> request = lastRequest();
  EXPECT_EQ(le::get16(request.data()), 5);
  EXPECT_EQ(request[2], 13);
  EXPECT_EQ(request[3], 0) << "the rest of the 32 bytes is cleared";

  EXPECT_EQ(last.ulEventID, 700u);
  // The region index lies above bit 5 of the flags: 0x20 with area 2 gives 0x20 + 0x80 = 0xA0.
  EXPECT_EQ(last.usFlags, 0x20 | (2 << 6)) << "the cabinet's area under an area scale";
  EXPECT_EQ(last.ulGraphBase, 0x11223344u);
  EXPECT_EQ(last.name.ucData[0], 4);
  const cEventRanker& first = last.ranker[0];
  EXPECT_STREQ(first.strName, "ABCDEFGHIJKLMNOPQRST");
  // The 32 wire bytes have no NUL, so the last one gives way to the terminator.
  EXPECT_EQ(std::string(first.strSubName), std::string(31, 'z'));
  EXPECT_EQ(first.avatar.bodyType, 2);
  EXPECT_EQ(first.avatar.catalogue.items[0], 0x1234);
  EXPECT_EQ(first.avatar.frameId, 7);
  EXPECT_EQ(first.ucValue2, 0x55);
  EXPECT_EQ(first.ucValue1, 0x66);
  EXPECT_EQ(first.ssValue, -300);
  EXPECT_EQ(first.ulValue, 0xCAFEBABEu);
  EXPECT_EQ(last.ranker[9].avatar.catalogue.items[6], 106);
  EXPECT_STREQ(last.ranker[9].strSubName, "Team");
  EXPECT_STREQ(last.ranker[5].strName, "");

  const cCarSpec& car = last.winnerCar;
  EXPECT_EQ(car.nCarID, 0x0102);
  EXPECT_EQ(car.nColorIdx, 3);
  // 0xB6A5: transmission 1, electrical 2, exhaust 2, footwork 5, body 5, engine 5.
  EXPECT_EQ(car.getMissionType(), 1u);
  EXPECT_EQ(car.getLevel(cCarSpec::kTUNE_ELECTRICAL), 2u);
  EXPECT_EQ(car.getLevel(cCarSpec::kTUNE_EXHAUST), 2u);
  EXPECT_EQ(car.getLevel(cCarSpec::kTUNE_FOOTWORK), 5u);
  EXPECT_EQ(car.getLevel(cCarSpec::kTUNE_BODY), 5u);
  EXPECT_EQ(car.getLevel(cCarSpec::kTUNE_ENGINE), 5u);
  EXPECT_EQ(car.CarFlags, 0x00010000u);
  EXPECT_EQ(car.uBtlCount, 77);
  EXPECT_EQ(car.plate.idArea, 40);
  EXPECT_EQ(car.plate.idKana, 12);
  EXPECT_EQ(car.plate.nSmlNumber, 0x0123);
  EXPECT_EQ(car.plate.nLrgNumber, 45678);
  EXPECT_EQ(car.EvStickerID[0], 3);
  EXPECT_EQ(car.EvStickerID[1], 0xFF);
  // Flags 0x0089: bits 4 and 6 set by the option bytes 3 and 0, bit 7 cleared by 0xFF, bit 3
  // always cleared, bit 0 kept.
  EXPECT_EQ(car.OptionFlags, 0x0051);

  EXPECT_EQ(next.ulEventID, 701u);
  // 13 shifted by 6 is 0x340, so together with 0x30 the flags read 0x370.
  EXPECT_EQ(next.usFlags, 0x30 | (13 << 6)) << "the cabinet's prefecture under a prefecture scale";
  EXPECT_EQ(next.name.ucData[1], 0x11);
  EXPECT_EQ(next.usSubTitleID, 1);
  EXPECT_EQ(next.usNoteID, 0xFF);
  EXPECT_STREQ(next.strNote, "Note text");
  EXPECT_EQ(next.slCappedValue, 100);
  EXPECT_EQ(next.slEntryPoints, 250);
  EXPECT_EQ(next.usFirstDay, 0x3021);
  EXPECT_EQ(next.usLastDay, 0x3027);
  EXPECT_EQ(next.ucCarCode[0], 0xAA);
  EXPECT_EQ(next.ucCarCode[1], 0xBB) << "no special top bytes in reply 6";
  EXPECT_EQ(next.ucCarCode[2], 0xCC);
  EXPECT_EQ(next.ullRegulation, 0x0000000800000004ull);
}

TEST_F(EventJobsTest, AdvertiseWithoutLastOrNextIgnoresTheirFields) {
  ReplyBuilder r(6);
  // Real values under an absent last event: any of them showing up in the record would mean that
  // the number 0xFFFF was not checked first.
  r.u16(4, 0xFFFF).u8(6, 0x20).u32(8, 5).ranker(0, "Someone", "", 1, 1, 1, 1, 1, 1, 1);
  r.u16(908, 0xFFFF).u8(910, 0x30).u16(984, 99);
  answer(r.bytes);
  cEventInfo next;
  next.ulEventID = 4;
  cEventResult last;
  // These leftovers show how far the clearing goes: the number, flags and names are reset, while
  // the car's plate and the avatars survive.
  last.ulEventID = 3;
  last.winnerCar.plate.idArea = 33;
  last.ranker[0].avatar.bodyType = 5;
  ASSERT_EQ(advertise(&next, &last), cEventDB::kRESULT_OK);
  EXPECT_EQ(last.ulEventID, 0xFFFFu);
  EXPECT_EQ(last.usFlags, 0);
  EXPECT_EQ(last.ulGraphBase, 0xFFFF00FFu);
  EXPECT_STREQ(last.ranker[0].strName, "");
  EXPECT_EQ(last.ranker[0].avatar.bodyType, 5) << "avatars are not cleared";
  EXPECT_EQ(last.winnerCar.plate.idArea, 33);
  EXPECT_EQ(next.ulEventID, 0xFFFFu);
  EXPECT_EQ(next.slEntryPoints, 0);
}

TEST_F(EventJobsTest, PersonalResultIntoTheRecordAndThePlayer) {
  struct Case {
    uint8_t flags;
    uint8_t home;
    int32_t entry;  // -1: no region entry written
  };
  // The entry comes from the player's home, not from the cabinet: prefecture 13 lies in area 2,
  // prefecture 40 is its own entry, and a national event uses entry 0. Home 60 is beyond the last
  // entry, 53, so no region is written.
  for (const Case& c : {Case{0x20, 13, 2}, Case{0x30, 40, 40}, Case{0x10, 40, 0}, Case{0x30, 60, -1}}) {
    FakeEventPlayer player;
    player.area = c.home;
    player.id = 0xA1B2C3D4;
    ReplyBuilder r(8);
    r.u16(8, 321).u8(10, c.flags).u8(11, 2).name(12, 6, 0x20, 0, 0).u32(16, 61000).u32(20, 62000).u32(24, 63000);
    for (int i = 0; i < 8; ++i) r.u8(28 + i, kGraph[i]);
    r.u32(36, 0x02121314).u32(40, 0xFFFF00FF).u32(44, 0x0BADF00D).u16(48, 0x4321);
    answer(r.bytes);
    cEventInfo info;
    ASSERT_EQ(personal(&info, &player), cEventDB::kRESULT_OK);
    const std::vector<uint8_t> request = lastRequest();
    EXPECT_EQ(le::get16(request.data()), 7);
    EXPECT_EQ(le::get32(request.data() + 8), 0xA1B2C3D4u);
    EXPECT_EQ(le::get32(request.data() + 32), 0u);
    // Even without an entry the home number goes into the flags: 60 gives 0x30 + 0xF00 = 0xF30.
    const int32_t index = c.entry < 0 ? (c.home & 0x3F) : c.entry;
    EXPECT_EQ(info.ulEventID, 321u);
    EXPECT_EQ(info.usFlags, c.flags | (index << 6));
    EXPECT_EQ(info.name.ucData[0], 6);
    // The code word 0x02121314 has top byte 2, which replaces the second code and keeps the third.
    // Unlike reply 6, this reply honours the special top bytes.
    EXPECT_EQ(info.ucCarCode[1], 0xFF);
    EXPECT_EQ(info.ucCarCode[2], 0x14);
    for (int32_t e = 0; e < cEventInfo::kRegions; ++e) {
      EXPECT_EQ(info.region[e].slRef, e == c.entry ? 61000 : 0) << e;
    }
    if (c.entry >= 0) {
      EXPECT_EQ(info.region[c.entry].slBorder2, 62000);
      EXPECT_EQ(info.region[c.entry].slBorder1, 63000);
      EXPECT_EQ(std::memcmp(info.region[c.entry].graph.ucData, kGraph, 8), 0);
    }
    ASSERT_EQ(player.lastEvents.size(), 1u);
    const sPlayerLastEvent& copy = player.lastEvents[0];
    EXPECT_EQ(copy.ulEventID, 321u);
    EXPECT_EQ(copy.name.ucData[1], 0x20);
    // The player's copy adds the honour bits to the record's flags. The region index takes at most
    // 63 << 6 = 0xFC0, below the honour bits from 0x1000 up, so the two cannot mix.
    EXPECT_EQ(copy.usFlags, info.usFlags | 0x3000) << "honour code 2";
    EXPECT_EQ(copy.ulValue, 0x0BADF00Du);
    EXPECT_EQ(copy.usValue, 0x4321);
  }
}

TEST_F(EventJobsTest, PersonalWithoutAResultClearsTheRecordOnly) {
  FakeEventPlayer player;
  ReplyBuilder r(8);
  r.u16(8, 0xFFFF).u8(10, 0x30).u32(16, 5);
  answer(r.bytes);
  cEventInfo info;
  info.ulEventID = 12;
  // A leftover value to show that the regions are cleared too, although the reply carries a
  // reference value of its own.
  info.region[0].slRef = 4;
  ASSERT_EQ(personal(&info, &player), cEventDB::kRESULT_OK);
  EXPECT_EQ(info.ulEventID, 0xFFFFu);
  EXPECT_EQ(info.usFlags, 0);
  EXPECT_EQ(info.region[0].slRef, 0);
  EXPECT_TRUE(player.lastEvents.empty());
}

TEST_F(EventJobsTest, NoClientIsANetworkFailure) {
  // Takes the place of the fixture's client for this test, so the job finds a null pointer.
  Install<iEventServerClient> none(nullptr);
  cEventInfo info;
  info.ulEventID = 2;
  EXPECT_EQ(current(&info), cEventDB::kRESULT_NETWORK);
  // The current record is cleared even though no exchange could begin.
  EXPECT_EQ(info.ulEventID, 0xFFFFu);
}

TEST_F(EventJobsTest, RequestAreaTooSmallFailsBeforeAnyExchange) {
  // One byte less than the 8 that the request for the current event needs.
  client_.capacity = 7;
  cEventInfo info;
  EXPECT_EQ(current(&info), cEventDB::kRESULT_NETWORK);
  EXPECT_EQ(client_.starts, 0);
}

TEST_F(EventJobsTest, StoppedMidExchangeClosesTheSocketAndEndsWith4) {
  client_.script({Exchange{{}, -1, -1, 0, true}});
  cEventInfo info;
  cJobDesc job;
  db_.get(&job, &info);
  // The job must be inside a client step before it is stopped; otherwise the stop could come
  // before the exchange and the test would check something else.
  ASSERT_TRUE(client_.waitEntered());
  ASSERT_TRUE(pool_->terminateJob(&job));
  // Taken while the client is still blocked. An equal count at the end proves that the job made no
  // further step after the one in progress.
  const int callsAtStop = client_.calls();
  client_.release();
  ASSERT_TRUE(finished(job));
  EXPECT_EQ(job.slResult, cEventDB::kRESULT_NETWORK);
  EXPECT_EQ(client_.calls(), callsAtStop) << "the stop is seen when the step in progress returns";
  EXPECT_EQ(client_.closes, 1);
  EXPECT_EQ(client_.socket, -1);
  EXPECT_EQ(client_.holders, 0) << "the mutex is given back";
}

TEST_F(EventJobsTest, TwoJobsTakeTheClientInTurn) {
  // Only the first exchange blocks, so the first job keeps the client's mutex until release()
  // while the second one tries to get it.
  client_.script({Exchange{fullCurrentReply().bytes, -1, 1, 0, true}, Exchange{ReplyBuilder(6).bytes, -1, 1, 0}});
  cEventInfo info;
  cEventInfo next;
  cEventResult last;
  cJobDesc first;
  cJobDesc second;
  db_.get(&first, &info);
  ASSERT_TRUE(client_.waitEntered());
  db_.getAdvertiseInfo(&second, &next, &last);
  ASSERT_TRUE(reaches(second, cJobDesc::kSTATE_RUNNING));
  // Gives the second job time to reach the mutex. A job that waits correctly passes however long
  // this takes, so the pause cannot cause a false failure.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(client_.requestsSeen().size(), 1u) << "the second job waits for the client's mutex";
  client_.release();
  ASSERT_TRUE(finished(first));
  ASSERT_TRUE(finished(second));
  EXPECT_EQ(first.slResult, 0);
  EXPECT_EQ(second.slResult, 0);
  const auto requests = client_.requestsSeen();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(le::get16(requests[0].data()), 3);
  EXPECT_EQ(le::get16(requests[1].data()), 5);
  EXPECT_FALSE(client_.startedWithoutMutex);
}

// The updater ---------------------------------------------------------------------------

struct DueCase {
  const char* what;
  uint32_t last;
  bool force;
  uint32_t place;
  uint32_t now;
  bool due;
};

class EventUpdaterDue : public EventJobsTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(EventUpdaterDue, Decision) {
  const DueCase& c = GetParam();
  cEventInfoUpdater::_lastUpdateTime = c.last;
  values_.place = c.place;
  g_now = c.now;
  cEventInfoUpdater updater(c.force);
  cJobDesc job;
  // A marker: checkUpdater writes a result of 0 only when no update is due and leaves the job
  // alone otherwise.
  job.slResult = 77;
  EXPECT_EQ(updater.checkUpdater(&job), c.due);
  EXPECT_EQ(job.slResult, c.due ? 77 : 0);
  EXPECT_EQ(job.getState(), cJobDesc::kSTATE_IDLE) << "checkUpdater starts nothing";
}

// An update is due once now is greater than last + 3600 + place modulo 3600. Place 7300 adds 100
// seconds, so 1003700 is not yet due and 1003701 is. In the wrap case the due time 0xFFFFFF00 +
// 3600 comes round to 3344, which any time near the top of the range has passed. A last time of 0
// is due at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventUpdaterDue,
    ::testing::Values(DueCase{"NeverUpdated", 0, false, 0, 5, true},
                      DueCase{"Forced", 1000000, true, 0, 1000001, true},
                      DueCase{"HalfAnHourLater", 1000000, false, 0, 1000000 + 1800, false},
                      DueCase{"AnHourLaterIsNotYet", 1000000, false, 0, 1000000 + 3600, false},
                      DueCase{"JustPastTheHour", 1000000, false, 0, 1000000 + 3601, true},
                      DueCase{"PlaceOffsetModuloAnHour", 1000000, false, 7300, 1000000 + 3600 + 100, false},
                      DueCase{"PlaceOffsetPassed", 1000000, false, 7300, 1000000 + 3600 + 101, true},
                      // Unsigned throughout: a due time past the wrap reads as passed.
                      DueCase{"DueTimePastTheWrap", 0xFFFFFF00u, false, 0, 0xFFFFFF00u + 10, true}),
    [](const ::testing::TestParamInfo<DueCase>& info) { return std::string(info.param.what); });

TEST_F(EventJobsTest, UpdaterNotReadyStartsNothing) {
  // Takes the network away while the updater is forced, which shows that force skips the waiting
  // time but not this condition.
  network_.event = false;
  cEventInfoUpdater updater(true);
  cJobDesc job;
  EXPECT_FALSE(updater.requestUpdater(&job));
  EXPECT_EQ(job.slResult, cEventInfoUpdater::kRESULT_NOT_READY);
  EXPECT_EQ(job.getState(), cJobDesc::kSTATE_DONE) << "an idle caller job reads done at once";
  EXPECT_EQ(client_.starts, 0);
  EXPECT_FALSE(updater.checkUpdater(&job));
}

TEST_F(EventJobsTest, UpdaterNotDueFinishesAnIdleCallerWith0) {
  // Reckoned from the test clock, because another test may have moved it. Half an hour is well
  // inside the hour that must pass.
  cEventInfoUpdater::_lastUpdateTime = g_now - 1800;
  cEventInfoUpdater updater(false);
  cJobDesc idle;
  EXPECT_FALSE(updater.requestUpdater(&idle));
  EXPECT_EQ(idle.slResult, 0);
  EXPECT_EQ(idle.getState(), cJobDesc::kSTATE_DONE);
  cJobDesc cancelled;
  // A job that already has an end state must keep it; marking it done would hide the cancellation
  // from its owner.
  cancelled.setState(cJobDesc::kSTATE_CANCELLED);
  EXPECT_FALSE(updater.requestUpdater(&cancelled));
  EXPECT_EQ(cancelled.getState(), cJobDesc::kSTATE_CANCELLED) << "only an idle job is marked done";
  EXPECT_EQ(client_.starts, 0);
}

TEST_F(EventJobsTest, UpdaterRunsBothRequestsAndTheWindow) {
  ReplyBuilder four = fullCurrentReply();
  // The base time is 9 hours, or 540 minutes. Closing is 540 + 300 = 840, while the opening sum
  // 540 + 75 = 615 is expected as 600.
  four.u32(104, 9 * 3600).u16(110, 75).u16(108, 300);
  ReplyBuilder six(6);
  six.u16(4, 0xFFFF).u16(908, 44);
  // The order matters: the updater asks for the current event first and for the last and next
  // events after it.
  client_.script({Exchange{four.bytes, -1, 2, 0}, Exchange{six.bytes, -1, 2, 0}});
  cEventInfoUpdater updater(false);
  cJobDesc job;
  ASSERT_TRUE(updater.requestUpdater(&job));
  ASSERT_TRUE(finished(job));
  EXPECT_EQ(job.slResult, cEventInfoUpdater::kRESULT_DONE);
  // The time is recorded when the update ends, and the next due time is reckoned from it.
  EXPECT_EQ(cEventInfoUpdater::_lastUpdateTime.load(), g_now.load());
  EXPECT_EQ(manager_->current.ulEventID, 0x1234u);
  EXPECT_EQ(manager_->next.ulEventID, 44u);
  EXPECT_EQ(manager_->slOpenMinute.load(), 600);
  EXPECT_EQ(manager_->slCloseMinute.load(), 840);
  EXPECT_FALSE(updater.bBusy.load());
  EXPECT_EQ(updater.job.getState(), cJobDesc::kSTATE_DONE);
}

TEST_F(EventJobsTest, UpdaterCountsFailedRequestsAsEnded) {
  // A single scripted exchange serves both requests, as the two starts counted below show.
  client_.script({Exchange{{}, -1, 0, 2, false}});  // every exchange fails
  manager_->current.ulEventID = 5;
  cEventInfoUpdater updater(true);
  cJobDesc job;
  g_now = 1800000000;
  ASSERT_TRUE(updater.requestUpdater(&job));
  ASSERT_TRUE(finished(job));
  // The updater's result says only that both requests have ended. The failure itself can be seen
  // in the result of the inner job.
  EXPECT_EQ(job.slResult, cEventInfoUpdater::kRESULT_DONE);
  EXPECT_EQ(updater.job.slResult, cEventDB::kRESULT_NETWORK);
  EXPECT_EQ(cEventInfoUpdater::_lastUpdateTime.load(), 1800000000u) << "recorded after a failed request";
  EXPECT_EQ(client_.starts, 2);
  EXPECT_EQ(manager_->current.ulEventID, 0xFFFFu);
  EXPECT_EQ(manager_->slOpenMinute.load(), 0);
}

TEST_F(EventJobsTest, UpdaterStoppedFromOutsideGivesMinus2) {
  client_.script({Exchange{{}, -1, -1, 0, false}});  // never answers
  cEventInfoUpdater updater(true);
  cJobDesc job;
  ASSERT_TRUE(updater.requestUpdater(&job));
  // Waits for the inner request, not only for the updater's job, so that the stop hits an exchange
  // under way.
  ASSERT_TRUE(reaches(updater.job, cJobDesc::kSTATE_RUNNING));
  // Only the caller's job is stopped here; the checks below show that the updater passes the stop
  // on to its inner job and that the socket is closed.
  ASSERT_TRUE(pool_->terminateJob(&job));
  ASSERT_TRUE(finished(job));
  EXPECT_EQ(job.slResult, cEventInfoUpdater::kRESULT_FAILED);
  EXPECT_TRUE(updater.job.isFinished());
  EXPECT_EQ(updater.job.slResult, cEventDB::kRESULT_NETWORK);
  EXPECT_EQ(client_.socket, -1);
  EXPECT_EQ(cEventInfoUpdater::_lastUpdateTime.load(), 0u) << "no update recorded";
  EXPECT_FALSE(updater.bBusy.load());
}

TEST_F(EventJobsTest, UpdaterDestructorWaitsUntilTheUpdateHasEnded) {
  client_.script({Exchange{{}, -1, -1, 0, false}});
  cJobDesc job;
  // Held by pointer so that the test can destroy the updater in the middle of an update, while the
  // caller's job lives on.
  auto updater = std::make_unique<cEventInfoUpdater>(true);
  ASSERT_TRUE(updater->requestUpdater(&job));
  ASSERT_TRUE(reaches(updater->job, cJobDesc::kSTATE_RUNNING));
  updater.reset();
  // The destructor returned only once the inner job and the updater job had let go of it: the
  // update was stopped, the second request never made.
  ASSERT_TRUE(finished(job));
  EXPECT_EQ(job.slResult, cEventInfoUpdater::kRESULT_FAILED);
  EXPECT_EQ(client_.starts, 1);
  EXPECT_EQ(client_.holders, 0);
}

TEST_F(EventJobsTest, UpdaterDestructorCancelsACallerJobStillQueued) {
  // Every worker busy: the updater job waits in the queue.
  std::atomic<bool> release{false};
  struct Blocker {
    std::atomic<bool>* release;
  };
  // Passed through pArg because a lambda used as a plain function pointer cannot capture anything.
  Blocker blocker{&release};
  std::vector<std::unique_ptr<cJobDesc>> blockers;
  // One blocker for each of the pool's three workers. Each must be seen running before the next
  // step, or a free worker could take the updater job.
  for (int i = 0; i < 3; ++i) {
    auto b = std::make_unique<cJobDesc>();
    b->pArg = &blocker;
    b->pJobFunc = [](cJobDesc* j) -> int32_t {
      auto* self = static_cast<Blocker*>(j->pArg);
      while (!self->release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return 0;
    };
    pool_->addJob(b.get());
    ASSERT_TRUE(reaches(*b, cJobDesc::kSTATE_RUNNING));
    blockers.push_back(std::move(b));
  }
  cJobDesc job;
  auto updater = std::make_unique<cEventInfoUpdater>(true);
  ASSERT_TRUE(updater->requestUpdater(&job));
  EXPECT_EQ(job.getState(), cJobDesc::kSTATE_QUEUED);
  // The destructor must not wait here for the job to run: the workers are released only after it
  // returns, so waiting would never end. It takes the job out of the queue instead.
  updater.reset();
  EXPECT_EQ(job.getState(), cJobDesc::kSTATE_CANCELLED);
  release = true;
  // Once the blockers have ended the workers are free again. A job left in the queue could then
  // run with a destroyed updater, so no exchange may have started.
  for (auto& b : blockers) ASSERT_TRUE(finished(*b));
  EXPECT_EQ(client_.starts, 0);
}

}  // namespace
