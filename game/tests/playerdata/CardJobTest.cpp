// The card jobs against the card-unit stand-in: one table of job x answer -> result, status,
// card state, error code, unit result and what the unit saw; then the write job's backup
// copy, the stop bound of terminate, the start-up polling and the short operations.
#include "game/tests/playerdata/CardUnitFixture.h"

#include "cabinet/CardUnitMailbox.h"
#include "game/app/GameSession.h"
#include "game/playerdata/BrisaLib.h"
#include "game/playerdata/Player.h"
#include "game/util/System.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace card_test {
namespace {

using arcade::cardunit::CardFile;
using arcade::cardunit::CardUnitService;
namespace cu = arcade::cardunit;

// How the slot is before the request.
// kGARBLED: a card whose file is damaged at the slot; kGARBLED_TAKEN_IN: the same, its load
// answered (with the read error).
enum SETUP { kNO_CARD, kLOADED, kLOADED_WRONG_SIDE, kEMPTY_STOCKER, kONE_IN_STOCKER, kGARBLED, kGARBLED_TAKEN_IN };

struct JobCase {
  const char* name;
  SETUP setup;
  uint16_t cardState;  // of the card put in the slot
  std::function<void(cRealCardIF&, cJobDesc&, std::vector<uint8_t>&)> request;
  std::vector<std::array<uint8_t, 3>> script;  // {command, ret, retsub}
  bool queued;
  uint32_t result;
  int status;
  int cardStateAfter;
  int errorCode;
  uint32_t unitResult;
  std::vector<uint8_t> commands;
  std::vector<uint32_t> parameters;
};

void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

void readRegion(cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& buffer, DATA_ACCESS_REGION r) {
  buffer.assign(2000, 0xEE);
  j.pArg2 = buffer.data();
  c.reqRead(&j, r);
}

void writeFlags(cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& buffer, unsigned long flags) {
  buffer = makeRecord(9);
  j.pArg2 = buffer.data();
  c.reqWrite(&j, flags);
}

// One row per job and answer, kept in rows for reading across.
// clang-format off
const JobCase kCases[] = {
    {"ReadWithoutCard", kNO_CARD, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { readRegion(c, j, b, kDAR_HEADER); }, {}, false,
     0x7FFF0000, 2, 0, 421, 0, {}, {}},
    {"LoadAnswering0", kNO_CARD, cu::kCARD_DATA, nullptr, {}, true, 0, 4, 1, 0, 0x800000, {128}, {0}},
    {"LoadTakingNoCard", kNO_CARD, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqLoad(&j); }, {{128, 1, 0}}, true, 1, 1, 0, 0,
     0x800100, {128}, {0}},
    {"LoadJam", kNO_CARD, cu::kCARD_DATA, [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqLoad(&j); },
     {{128, 129, 7}}, true, 0x7FFF0002, 2, 0, 403, 0x808107, {128}, {0}},
    {"LoadShutter", kNO_CARD, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqLoad(&j); }, {{128, 131, 0}}, true, 0x7FFF0001, 2,
     0, 404, 0x808300, {128}, {0}},
    {"LoadOtherFault", kNO_CARD, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqLoad(&j); }, {{128, 0x90, 0}}, true, 0x7FFE0000,
     2, 0, 406, 0x809000, {128}, {0}},
    {"LoadOfAnUnreadableCard", kGARBLED, cu::kCARD_DATA, nullptr, {}, true, 0x7FFE0000, 2, 0, 401, 0x809401, {128},
     {0}},
    {"EjectOfAnUnreadableCard", kGARBLED_TAKEN_IN, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqEject(&j); }, {}, true, 0, 1, 0, 0, 0x8A0000,
     {138}, {0}},
    {"HeaderRegion2WrongSide", kLOADED_WRONG_SIDE, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { readRegion(c, j, b, kDAR_HEADER_SIDE_CHECK); }, {},
     true, 0x7FFE0003, 2, 2, 409, 0x828500, {130}, {0}},
    {"HeaderRegion0WrongSideIsJustAFault", kLOADED_WRONG_SIDE, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { readRegion(c, j, b, kDAR_HEADER); }, {}, true,
     0x7FFE0003, 2, 5, 419, 0x828500, {130, 132}, {0, 1}},
    {"HeaderOfNewCardThen132", kLOADED, cu::kCARD_NEW,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { readRegion(c, j, b, kDAR_HEADER); }, {}, true, 0, 1,
     3, 0, 0x820400, {130, 132}, {0, 1}},
    {"HeaderOfInterimCard", kLOADED, cu::kCARD_INTERIM,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { readRegion(c, j, b, kDAR_HEADER); }, {}, true, 0, 1,
     4, 0, 0x820500, {130, 132}, {0, 1}},
    {"HeaderOfDataCard", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { readRegion(c, j, b, kDAR_HEADER); }, {}, true, 0, 1,
     5, 0, 0x820000, {130, 132}, {0, 1}},
    {"HeaderOfUnfinishedWrite", kLOADED, cu::kCARD_UNFINISHED,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { readRegion(c, j, b, kDAR_HEADER); }, {}, true, 2, 2,
     6, 422, 0x829200, {130, 132}, {0, 1}},
    {"HeaderOfUsedUpCard", kLOADED, cu::kCARD_USED_UP,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { readRegion(c, j, b, kDAR_HEADER); }, {}, true,
     0x7FFE0003, 2, 7, 408, 0x829100, {130, 132}, {0, 1}},
    {"HeaderThen132Answers149", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { readRegion(c, j, b, kDAR_HEADER); }, {{132, 149, 0}},
     true, 1, 2, 5, 0, 0x820000, {130, 132}, {0, 1}},
    {"HeaderThen132Fails", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { readRegion(c, j, b, kDAR_HEADER); },
     {{132, 0x94, 2}}, true, 0x7FFE0003, 2, 5, 401, 0x849402, {130, 132}, {0, 1}},
    {"BodyRead", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { readRegion(c, j, b, kDAR_BODY); }, {}, true, 0, 1, 1,
     0, 0x840000, {132}, {0x3FFE}},
    {"BodyRead149", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { readRegion(c, j, b, kDAR_BODY); }, {{132, 149, 0}},
     true, 1, 2, 1, 0, 0, {132}, {0x3FFE}},
    {"WriteFlags17", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { writeFlags(c, j, b, 17); }, {}, true, 0, 1, 1, 0,
     0x850000, {133}, {0xE20000}},
    {"WriteFlags0", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { writeFlags(c, j, b, 0); }, {}, true, 0, 1, 1, 0,
     0x850000, {133}, {0xD80A00}},
    {"WriteFlags3", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { writeFlags(c, j, b, 3); }, {}, true, 0, 1, 1, 0,
     0x850000, {133}, {0x160000}},
    {"WriteFlags65", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { writeFlags(c, j, b, 65); }, {}, true, 0, 1, 1, 0,
     0x850000, {133}, {0xE20008}},
    {"WriteFlags2", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { writeFlags(c, j, b, 2); }, {}, true, 0, 1, 1, 0,
     0x850000, {133}, {0x010000}},
    {"WriteFlags12", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { writeFlags(c, j, b, 12); }, {}, true, 0, 1, 1, 0,
     0x850000, {133}, {0xD80A03}},
    {"Write149", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { writeFlags(c, j, b, 1); }, {{133, 149, 0}}, true, 1,
     2, 1, 0, 0, {133}, {0xE20000}},
    {"WriteVerifyFault", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) { writeFlags(c, j, b, 1); }, {{133, 0x8F, 4}}, true,
     0x7FFE0004, 2, 1, 405, 0x858F04, {133}, {0xE20000}},
    {"CheatCounterWrite", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqWriteCheatCounter(&j); }, {}, true, 0, 1, 1, 0,
     0x8E0000, {142}, {0}},
    {"CheatCounterWrite149", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqWriteCheatCounter(&j); }, {{142, 149, 0}}, true,
     1, 2, 1, 0, 0, {142}, {0}},
    {"EditorRewrite", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) {
       b = makeRecord(4);
       j.pArg2 = b.data();
       c.reqRewriteCardForEditor(&j);
     },
     {}, true, 0, 1, 1, 0, 0x850000, {133}, {0xE20001}},
    {"ForcedRewrite", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>& b) {
       b = makeRecord(4);
       j.pArg2 = b.data();
       c.reqRewriteCard(&j);
     },
     {}, true, 0, 1, 1, 0, 0x850000, {133}, {0xE20011}},
    {"Eject", kLOADED, cu::kCARD_DATA, [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqEject(&j); }, {},
     true, 0, 1, 0, 0, 0x8A0000, {138}, {0}},
    {"EjectJam", kLOADED, cu::kCARD_DATA, [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqEject(&j); },
     {{138, 129, 0}}, true, 0x7FFF0002, 2, 1, 403, 0x8A8100, {138}, {0}},
    {"EjectOtherFault", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqEject(&j); }, {{138, 0x8C, 0}}, true, 0x7FFE0002,
     2, 1, 418, 0x8A8C00, {138}, {0}},
    {"CloseShutter", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqClose(&j); }, {{27, 131, 0}}, true, 0x7FFF0001, 2,
     1, 404, 0x1B8300, {27}, {0}},
    {"DrawOutNewCard", kONE_IN_STOCKER, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqDrawout(&j); }, {}, true, 0, 1, 3, 0, 0, {140},
     {0}},
    {"DrawOutStockerEmpty", kEMPTY_STOCKER, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqDrawout(&j); }, {}, true, 0x7FFF0005, 2, 0, 426,
     0x8C0300, {140}, {0}},
    {"DrawOutReissued", kONE_IN_STOCKER, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqDrawout(&j); }, {{140, 5, 0}}, true, 0x7FFE0000, 2,
     4, 0, 0x8C0500, {140}, {0}},
    {"DrawOutWithCardInSlot", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqDrawout(&j); }, {}, false, 0x7FFF0003, 2, 1, 421,
     0x800000, {}, {}},
    {"InterimAnswering0", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqCreateInterim(&j); }, {{141, 0, 0}}, true,
     0x7FFE0003, 2, 2, 0, 0x8D0000, {141}, {0}},
    {"InterimMade", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqCreateInterim(&j); }, {}, true, 0, 1, 4, 0, 0,
     {141}, {0}},
    {"VoidAnswering0x91", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqVoidCard(&j); }, {{135, 0x91, 0}}, true, 0, 1, 1, 0,
     0, {135}, {0}},
    {"VoidOfUsedUpCard", kLOADED, cu::kCARD_USED_UP,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqVoidCard(&j); }, {}, true, 0, 1, 1, 0, 0, {135},
     {0}},
    {"VoidFault", kLOADED, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqVoidCard(&j); }, {{135, 0x8B, 1}}, true,
     0x7FFE0004, 2, 1, 418, 0x878B01, {135}, {0}},
    {"Cleaning", kNO_CARD, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqCleaning(&j); }, {}, true, 0, 1, 0, 0, 0, {139},
     {0}},
    {"CleaningFault", kNO_CARD, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqCleaning(&j); }, {{139, 0x82, 0}}, true,
     0x7FFE0001, 2, 0, 416, 0x8B8200, {139}, {0}},
    {"Initialize", kNO_CARD, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqInitialize(&j); }, {}, true, 0, 1, 0, 0, 0x140000,
     {16, 20}, {1, 0}},
    {"InitializeFault", kNO_CARD, cu::kCARD_DATA,
     [](cRealCardIF& c, cJobDesc& j, std::vector<uint8_t>&) { c.reqInitialize(&j); }, {{16, 0x80, 0}}, true, 2, 2, 0,
     420, 0x108000, {16}, {1}},
};
// clang-format on

class CardJobTable : public CardUnitFixture, public ::testing::WithParamInterface<JobCase> {};

TEST_P(CardJobTable, ResultStateAndCommands) {
  const JobCase& c = GetParam();
  startUnit();
  if (c.setup == kONE_IN_STOCKER) service_->addStock(1);
  startCardIF();
  ASSERT_TRUE(card_->_enable);
  card_->_status = cCardIF::kSTATUS_DONE;
  if (c.setup == kLOADED || c.setup == kLOADED_WRONG_SIDE)
    insertAndLoad(makeCard(c.cardState, makeRecord(1)), c.setup == kLOADED_WRONG_SIDE);
  if (c.setup == kNO_CARD && c.request == nullptr) {
    ASSERT_TRUE(service_->insertCard(makeCard(c.cardState)));
  }
  if (c.setup == kGARBLED || c.setup == kGARBLED_TAKEN_IN) {
    const uint32_t uid = makeCard(c.cardState, makeRecord(1));
    garbleCard(uid);
    ASSERT_TRUE(service_->insertCard(uid));
  }
  if (c.setup == kGARBLED_TAKEN_IN) {
    job_.reset();
    card_->reqLoad(&job_);
    ASSERT_TRUE(waitDone(job_));
    ASSERT_EQ(card_->_error_code, 401);
    card_->_status = cCardIF::kSTATUS_DONE;
    service_->clearSeen();
  }
  for (const auto& s : c.script) service_->scriptAnswer(s[1], s[2], s[0]);
  card_->_error_code = 0;
  std::vector<uint8_t> buffer;
  job_.reset();
  if (c.request != nullptr)
    c.request(*card_, job_, buffer);
  else
    card_->reqLoad(&job_);
  if (c.queued) {
    ASSERT_TRUE(waitDone(job_));
  } else {
    EXPECT_EQ(job_.getState(), cJobDesc::kSTATE_IDLE);
  }
  EXPECT_EQ(static_cast<uint32_t>(job_.slResult), c.result);
  EXPECT_EQ(card_->_status, c.status);
  EXPECT_EQ(card_->_card_state, c.cardStateAfter);
  EXPECT_EQ(card_->_error_code, c.errorCode);
  EXPECT_EQ(card_->_unit_result, c.unitResult);
  EXPECT_FALSE(card_->_busy);
  EXPECT_EQ(commandsSeen(), c.commands);
  EXPECT_EQ(parametersSeen(), c.parameters);
}

INSTANTIATE_TEST_SUITE_P(Jobs, CardJobTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<JobCase>& i) { return std::string(i.param.name); });

// What the reads copied and the writes left on the card.

TEST_F(CardUnitFixture, HeaderReadCopiesTheHeaderAndTheCardValues) {
  startUnit();
  startCardIF();
  const std::vector<uint8_t> record = makeRecord(5);
  insertAndLoad(makeCard(cu::kCARD_DATA, record));
  std::vector<uint8_t> buffer(400, 0xEE);
  job_.reset();
  job_.pArg2 = buffer.data();
  card_->reqRead(&job_, kDAR_HEADER);
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(0, std::memcmp(buffer.data(), record.data(), 176));
  EXPECT_EQ(buffer[176], 0xEE);  // nothing past the region
  EXPECT_EQ(card_->_update_stamp, 777u);
  EXPECT_EQ(card_->_flag, 0x00010000u);
  EXPECT_EQ(card_->_generation, 3u);

  job_.reset();
  std::fill(buffer.begin(), buffer.end(), 0xEE);
  std::vector<uint8_t> body(1200, 0xEE);
  job_.pArg2 = body.data();
  card_->reqRead(&job_, kDAR_BODY);
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(0, std::memcmp(body.data(), record.data() + 176, 1158));
  EXPECT_EQ(body[1158], 0xEE);
}

TEST_F(CardUnitFixture, WriteSendsTheRecordWithCrcsAndTheCardValues) {
  startUnit();
  startCardIF();
  const uint32_t uid = makeCard(cu::kCARD_NEW, makeRecord(1));
  insertAndLoad(uid);
  std::vector<uint8_t> record = makeRecord(2);
  card_->_flag = 0xABCD0000;
  card_->_update_stamp = 4242;
  job_.reset();
  job_.pArg2 = record.data();
  card_->reqWrite(&job_, 1);
  ASSERT_TRUE(waitDone(job_));
  ASSERT_EQ(job_.slResult, 0);
  CardFile stored;
  ASSERT_TRUE(service_->readCard(uid, &stored));
  ASSERT_EQ(stored.data.size(), 1334u);
  EXPECT_EQ(cCardIF::CheckAllCRC(stored.data.data()), 0);
  EXPECT_EQ(0, std::memcmp(stored.data.data(), record.data(), 1334));  // the job computed the CRCs in place
  EXPECT_EQ(stored.flag, 0xABCD0000u);
  EXPECT_EQ(stored.stamp, 4242u);
  EXPECT_EQ(stored.state, cu::kCARD_DATA);

  // Flags 17 leave the values the unit had; bit 5 writes zeros.
  card_->_flag = 0x11110000;
  job_.reset();
  job_.pArg2 = record.data();
  card_->reqWrite(&job_, 17);
  ASSERT_TRUE(waitDone(job_));
  ASSERT_TRUE(service_->readCard(uid, &stored));
  EXPECT_EQ(stored.flag, 0xABCD0000u);
  job_.reset();
  job_.pArg2 = record.data();
  card_->reqWrite(&job_, 33);
  ASSERT_TRUE(waitDone(job_));
  ASSERT_TRUE(service_->readCard(uid, &stored));
  EXPECT_EQ(stored.flag, 0u);
  EXPECT_EQ(stored.stamp, 0u);
}

TEST_F(CardUnitFixture, ForcedRewriteSendsTheGenerationAndLeavesBusyAlone) {
  startUnit();
  startCardIF();
  const uint32_t uid = makeCard(cu::kCARD_DATA, makeRecord(1));
  insertAndLoad(uid);
  std::vector<uint8_t> record = makeRecord(3);
  card_->_generation = 9;
  card_->_busy = false;
  job_.reset();
  job_.pArg2 = record.data();
  card_->reqRewriteCard(&job_);
  ASSERT_TRUE(waitDone(job_));
  ASSERT_EQ(service_->seen().size(), 1u);
  EXPECT_EQ(service_->seen()[0].generation, 9u);
  CardFile stored;
  ASSERT_TRUE(service_->readCard(uid, &stored));
  EXPECT_EQ(stored.generation, 9u);
}

// The save-failure copy: held while the unit writes, erased on success, kept on failure.

class CardBackupDuringWrite : public CardUnitFixture {
protected:
  void SetUp() override {
    CardUnitFixture::SetUp();
    startSystem();
    ASSERT_TRUE(system_->Backup.getCardBackup().isAttached());
  }
  int residents() {
    sCardResidentsArray list{};
    return system_->Backup.getCardBackup().getQueryResidentsAsSaveFailure(&list);
  }
};

TEST_F(CardBackupDuringWrite, SlotHeldWhileWritingAndErasedOnSuccess) {
  startUnit();
  startCardIF();
  const uint32_t uid = makeCard(cu::kCARD_DATA, makeRecord(1));
  insertAndLoad(uid);
  std::atomic<int> seenDuringWrite{-1};
  service_->setWriteHook([&](int piece) {
    if (piece == 0) {
      sCardResidentsArray list{};
      std::lock_guard<std::mutex> lock(system_->Backup.getMutex());
      const int n = system_->Backup.getCardBackup().getQueryResidentsAsSaveFailure(&list);
      seenDuringWrite = n == 1 && list.aulCardId[0] == uid ? 1 : 0;
    }
  });
  std::vector<uint8_t> record = makeRecord(2);
  job_.reset();
  job_.pArg2 = record.data();
  card_->reqWrite(&job_, 1);
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(seenDuringWrite, 1);
  EXPECT_EQ(residents(), 0);
}

TEST_F(CardBackupDuringWrite, SlotKeptOnFailureAndNoneForFlags17) {
  startUnit();
  startCardIF();
  const uint32_t uid = makeCard(cu::kCARD_DATA, makeRecord(1));
  insertAndLoad(uid);
  std::vector<uint8_t> record = makeRecord(2);
  service_->scriptAnswer(0x8F, 0, 133);
  job_.reset();
  job_.pArg2 = record.data();
  card_->reqWrite(&job_, 1);
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(static_cast<uint32_t>(job_.slResult), 0x7FFE0004u);
  sCardResidentsArray list{};
  ASSERT_EQ(system_->Backup.getCardBackup().getQueryResidentsAsSaveFailure(&list), 1);
  EXPECT_EQ(list.aulCardId[0], uid);
  std::vector<uint8_t> kept(1334);
  uint32_t flag = 0, stamp = 0, generation = 0;
  ASSERT_TRUE(system_->Backup.getCardBackup().checkOutAsSaveFailure(list.aucSlot[0], uid, kept.data(), &flag, &stamp,
                                                                    &generation));
  EXPECT_EQ(kept, record);

  system_->Backup.getCardBackup().eraseAsSaveFailure(list.aucSlot[0]);
  job_.reset();
  job_.pArg2 = record.data();
  service_->scriptAnswer(0x8F, 0, 133);
  card_->reqWrite(&job_, 17);
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(residents(), 0);
}

// The copy carries the chara id of the session's current player, so that the next visit can
// tell whose record it holds; without a session or a player in it the id is 0.
TEST_F(CardBackupDuringWrite, CopyNamedByTheSessionsCurrentPlayer) {
  startUnit();
  startCardIF();
  const uint32_t uid = makeCard(cu::kCARD_DATA, makeRecord(1));
  insertAndLoad(uid);
  enum SESSION { kNO_SESSION, kNO_PLAYER, kPLAYER };
  struct Case {
    SESSION session;
    int32_t charaId;
    uint32_t stored;
  };
  const Case cases[] = {{kNO_SESSION, 0, 0u}, {kNO_PLAYER, 0, 0u}, {kPLAYER, 0x2A5F3, 0x2A5F3u}, {kPLAYER, 7, 7u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charaId);
    std::unique_ptr<cGameSession> session;
    if (c.session != kNO_SESSION) {
      session = std::make_unique<cGameSession>();
      if (c.session == kPLAYER) {
        session->pPlayer = new cPlayer();  // the session deletes it
        session->pPlayer->playerData.userID = c.charaId;
      }
    }
    std::vector<uint8_t> record = makeRecord(2);
    service_->scriptAnswer(0x8F, 0, 133);
    job_.reset();
    job_.pArg2 = record.data();
    card_->reqWrite(&job_, 1);
    ASSERT_TRUE(waitDone(job_));
    ASSERT_EQ(static_cast<uint32_t>(job_.slResult), 0x7FFE0004u);
    sCardResidentsArray list{};
    ASSERT_EQ(system_->Backup.getCardBackup().getQueryResidentsAsSaveFailure(&list), 1);
    uint32_t cardId = 0, value = 0xFFFFFFFFu, length = 0;
    ASSERT_TRUE(system_->Backup.getCardBackup().isResidentAsSaveFailure(list.aucSlot[0], &cardId, &value, &length));
    EXPECT_EQ(cardId, uid);
    EXPECT_EQ(value, c.stored);
    EXPECT_EQ(length, 1334u);
    system_->Backup.getCardBackup().eraseAsSaveFailure(list.aucSlot[0]);
  }
}

TEST_F(CardBackupDuringWrite, LoadCountsARollerUse) {
  startUnit();
  startCardIF();
  const cBackup::sRegion& region = system_->Backup.getRegion(cBackup::kREGION_BOOKKEEPING);
  ASSERT_NE(region.pImage, nullptr);
  system_->Backup.getBookKeeping().resetRollerCleaned();
  const std::vector<uint8_t> before(region.pImage, region.pImage + region.ulLength);
  insertAndLoad(makeCard(cu::kCARD_DATA, makeRecord(1)));
  const std::vector<uint8_t> after(region.pImage, region.pImage + region.ulLength);
  // One byte of the record, the roller's cleaning countdown, went down by one.
  int changed = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    ++changed;
    EXPECT_EQ(after[i] + 1, before[i]) << i;
  }
  EXPECT_EQ(changed, 1);
}

TEST_F(CardUnitFixture, LoadStartsANewCardWithABlankFace) {
  startUnit();
  startCardIF();
  // What the last player's card face held, and the error of the last job.
  card_->_image.canvas().DrawLineW(0, 200, cPrintImage::kWidth);
  card_->_image.canvas().DrawLineH(278, 0, cPrintImage::kHeight);
  card_->_error_code = 418;
  insertAndLoad(makeCard(cu::kCARD_DATA, makeRecord(1)));
  const cBmpImageGS& face = card_->_image.canvas();
  const uint8_t* dots = face.getPixels();
  const size_t count = static_cast<size_t>(face.getWidth()) * static_cast<size_t>(face.getHeight());
  EXPECT_EQ(std::count(dots, dots + count, uint8_t{0}), static_cast<std::ptrdiff_t>(count));
  EXPECT_EQ(card_->_error_code, 0);
}

// Shut-down with a service that never answers.

TEST_F(CardUnitFixture, TerminateEndsAStalledJobWithinItsBound) {
  startUnit();
  startCardIF();
  insertAndLoad(makeCard(cu::kCARD_DATA, makeRecord(1)));
  service_->answerNothing();
  std::vector<uint8_t> buffer(200);
  job_.reset();
  job_.pArg2 = buffer.data();
  card_->reqRead(&job_, kDAR_HEADER);
  while (!card_->_busy || service_->seen().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto start = std::chrono::steady_clock::now();
  card_->terminate();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(cRealCardIF::kTerminateWaitMs));
  EXPECT_LT(took, std::chrono::milliseconds(cRealCardIF::kTerminateWaitMs + 3000));
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(static_cast<uint32_t>(job_.slResult), 0x7FFE0003u);
  EXPECT_EQ(card_->_status, cCardIF::kSTATUS_FAILED);
  EXPECT_FALSE(card_->_busy);
  EXPECT_EQ(_pSbrisa, nullptr);
}

TEST_F(CardUnitFixture, TerminateCancelsAWaitingLoad) {
  startUnit();
  startCardIF();
  job_.reset();
  card_->reqLoad(&job_);  // no card at the slot: the unit waits for one
  while (!card_->_busy || service_->seen().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto start = std::chrono::steady_clock::now();
  card_->terminate();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(cRealCardIF::kTerminateWaitMs));
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(job_.slResult, 1);  // the unit answered: no card taken in
  EXPECT_EQ(card_->_status, cCardIF::kSTATUS_DONE);
}

// A job queued just before terminate may start while the client is being closed: it must
// either be waited for or leave the client alone (ThreadSanitizer sees the other case).
TEST_F(CardUnitFixture, TerminateRacingAQueuedJobNeverUsesTheClosedClient) {
  startUnit();
  for (int i = 0; i < 40; ++i) {
    startCardIF();
    job_.reset();
    card_->reqLoad(&job_);
    card_->terminate();
    ASSERT_TRUE(waitDone(job_)) << "pass " << i;
    const uint32_t result = static_cast<uint32_t>(job_.slResult);
    // Cancelled by the unit while it waited for a card, or refused as the client closed.
    EXPECT_TRUE(result == 1u || result == kCARD_JOB_UNIT_DEAD) << std::hex << result << " pass " << std::dec << i;
    EXPECT_EQ(_pSbrisa, nullptr);
    EXPECT_EQ(card_->_jobs_running.load(), 0);
  }
}

// A job that starts only after terminate posts nothing and ends as a dead unit.
TEST_F(CardUnitFixture, JobStartedAfterTerminateEndsAsADeadUnit) {
  startUnit();
  startCardIF();
  std::atomic<bool> release{false};
  std::atomic<int> blocked{0};
  struct Gate {
    std::atomic<bool>* release;
    std::atomic<int>* blocked;
  } gate{&release, &blocked};
  cJobDesc blockers[2];
  for (cJobDesc& b : blockers) {
    b.pArg = &gate;
    b.pJobFunc = [](cJobDesc* j) -> int32_t {
      auto* g = static_cast<Gate*>(j->pArg);
      g->blocked->fetch_add(1);
      while (!g->release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return 0;
    };
    pool_->addJob(&b);
  }
  while (blocked.load() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const size_t seenBefore = service_->seen().size();
  job_.reset();
  card_->reqLoad(&job_);
  card_->terminate();
  release.store(true);
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(static_cast<uint32_t>(job_.slResult), kCARD_JOB_UNIT_DEAD);
  EXPECT_EQ(card_->_status, cCardIF::kSTATUS_FAILED);
  EXPECT_EQ(service_->seen().size(), seenBefore);
  for (cJobDesc& b : blockers) ASSERT_TRUE(waitDone(b));
}

// Start-up polling.

TEST_F(CardUnitFixture, InitPollingInitialisesThenEjects) {
  startUnit();
  startCardIF();
  ASSERT_EQ(card_->_polling_state, cCardIF::kPOLL_NONE);
  EXPECT_FALSE(card_->initPolling(0));
  EXPECT_EQ(card_->_polling_state, cCardIF::kPOLL_INITIALIZING);
  int frames = 0;
  while (!card_->initPolling(0)) {
    ASSERT_LT(++frames, 20000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(card_->_polling_state, cCardIF::kPOLL_DONE);
  EXPECT_EQ(card_->_status, cCardIF::kSTATUS_DONE);
  EXPECT_EQ(commandsSeen(), (std::vector<uint8_t>{16, 20, 138}));
  EXPECT_TRUE(card_->initPolling(0));  // done stays done
}

TEST_F(CardUnitFixture, InitPollingWithoutAUnitIsDoneAtOnce) {
  startCardIF();  // no service: the mailbox does not exist
  EXPECT_FALSE(card_->_enable);
  EXPECT_EQ(card_->_polling_state, cCardIF::kPOLL_UNUSABLE);
  EXPECT_TRUE(card_->initPolling(0));
  EXPECT_EQ(card_->_status, cCardIF::kSTATUS_DONE);
  job_.reset();
  card_->reqLoad(&job_);  // a request without _enable does nothing
  EXPECT_EQ(job_.getState(), cJobDesc::kSTATE_IDLE);
}

TEST_F(CardUnitFixture, CardUnitSettingOffMakesTheUnitUnusable) {
  startSystem();
  system_->Config.bUseCardRW = false;
  startUnit();
  startCardIF();
  EXPECT_FALSE(card_->_enable);
  EXPECT_EQ(card_->_polling_state, cCardIF::kPOLL_UNUSABLE);
}

// Short operations.

TEST_F(CardUnitFixture, LeftCountFromCounter3) {
  startUnit();
  startCardIF();
  for (auto [counter, left] : {std::pair<uint16_t, int>{65369, 0}, {65370, 0}, {65420, 50}}) {
    CardFile c = CardFile::makeNew(0x55000000u + counter);
    c.state = cu::kCARD_DATA;
    c.counters[3] = counter;
    ASSERT_TRUE(c.save(service_->cardPath(c.uid)));
    insertAndLoad(c.uid);
    EXPECT_EQ(card_->getLeftCount(), left) << counter;
    EXPECT_EQ(card_->getCardID(), static_cast<int>(c.uid));
    ASSERT_TRUE(service_->takeCardOut());
    card_->_card_state = 0;
  }
}

TEST_F(CardUnitFixture, SetCounterStepsAndReturnsTheCounter) {
  startUnit();
  startCardIF();
  insertAndLoad(makeCard(cu::kCARD_DATA, makeRecord(1)));
  EXPECT_EQ(card_->getCounter(3), 65420);
  EXPECT_EQ(card_->setCounter(3), 65419);  // counter 3 counts the plays left down
  EXPECT_EQ(card_->setCounter(4), 0);      // 4 AND 3 steps counter 0, but counter 4 reads 0
  EXPECT_EQ(card_->setCounter(0), 2);
  EXPECT_EQ(card_->_unit_result, 0x470000u);
  EXPECT_EQ(parametersSeen(), (std::vector<uint32_t>{3, 0, 0}));
}

TEST_F(CardUnitFixture, ShortPostsAndTheirPolls) {
  startUnit();
  startCardIF();
  insertAndLoad(makeCard(cu::kCARD_DATA, makeRecord(1)));
  ASSERT_TRUE(card_->readHeader());
  EXPECT_EQ(card_->_last_command, 130);
  int r;
  while ((r = card_->pollingCard()) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(card_->_update_stamp, 777u);

  service_->scriptAnswer(0x82, 3, 139);
  ASSERT_TRUE(card_->setCleanPrinter());
  while ((r = card_->waitCleaning()) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(r, -1);
  EXPECT_EQ(card_->_unit_result, 0x8B8203u);
  EXPECT_EQ(card_->_error_code, 416);

  ASSERT_TRUE(card_->setCleanStocker());
  while ((r = card_->waitCleaning()) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(r, 1);

  std::vector<uint8_t> record = makeRecord(6);
  card_->_flag = 0x100;
  ASSERT_TRUE(card_->rewriteCard(record.data()));
  while ((r = card_->pollingCard()) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(service_->seen().back().command, 134);
  EXPECT_EQ(service_->seen().back().flag, 0x102u);  // the rewrite sets bit 1
  EXPECT_EQ(cCardIF::CheckAllCRC(record.data()), 0);
  EXPECT_EQ(card_->_flag, 0x102u);  // read back from the unit

  EXPECT_EQ(commandsSeen(), (std::vector<uint8_t>{130, 139, 29, 134}));
}

TEST_F(CardUnitFixture, HeldMailboxFailsEveryPost) {
  startUnit();
  startCardIF();
  insertAndLoad(makeCard(cu::kCARD_DATA, makeRecord(1)));
  service_->holdMailbox(true);
  while (!_pSbrisa->islocked()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(card_->readHeader());
  job_.reset();
  card_->reqEject(&job_);
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(job_.slResult, 2);
  EXPECT_EQ(card_->_status, cCardIF::kSTATUS_FAILED);
  int errors[4] = {7, 7, 7, 7};
  card_->getErrorCounter(errors[0], errors[1], errors[2], errors[3]);
  EXPECT_EQ(errors[0], 0);  // nothing read while the unit holds the mailbox
  service_->holdMailbox(false);
  EXPECT_TRUE(service_->seen().empty());
}

TEST_F(CardUnitFixture, ErrorCountersAreReadAndCleared) {
  startUnit();
  startCardIF();
  insertAndLoad(makeCard(cu::kCARD_DATA, makeRecord(1)));
  for (uint8_t ret : {0x81, 0x81, 0x83, 0x8C}) {
    service_->scriptAnswer(ret, 0, 138);
    job_.reset();
    card_->reqEject(&job_);
    ASSERT_TRUE(waitDone(job_));
  }
  int e[4];
  card_->getErrorCounter(e[0], e[1], e[2], e[3]);
  EXPECT_EQ(e[0], 2);
  EXPECT_EQ(e[1], 1);
  EXPECT_EQ(e[2], 1);
  EXPECT_EQ(e[3], 0);
  card_->getErrorCounter(e[0], e[1], e[2], e[3]);
  EXPECT_EQ(e[0] + e[1] + e[2] + e[3], 0);
  // The bookkeeping reaches the counters through the seam.
  EXPECT_EQ(iCardIF::get(), card_.get());
}

TEST_F(CardUnitFixture, DumpCardDataCopiesAtMostTheCardBuffer) {
  startUnit();
  startCardIF();
  const std::vector<uint8_t> record = makeRecord(8);
  insertAndLoad(makeCard(cu::kCARD_DATA, record));
  std::vector<uint8_t> buffer(1158);
  job_.reset();
  job_.pArg2 = buffer.data();
  card_->reqRead(&job_, kDAR_BODY);  // the unit's card buffer now holds the whole record
  ASSERT_TRUE(waitDone(job_));
  std::vector<uint8_t> dump(4000, 0xEE);
  card_->dumpCardData(dump.data(), 4000);
  EXPECT_EQ(0, std::memcmp(dump.data(), record.data(), record.size()));
  EXPECT_EQ(dump[1968], 0xEE);
}

TEST_F(CardUnitFixture, DaemonCheckAndStopCommand) {
  startUnit();
  startCardIF();
  // A process whose first command-line word names the service.
  const pid_t named = ::fork();
  ASSERT_GE(named, 0);
  if (named == 0) {
    ::execl("/bin/sleep", "viderozeruz", "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  bool seen = false;
  for (int i = 0; i < 2000 && !seen; ++i) {
    seen = card_->isDaemonEnable();
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(named, SIGKILL);
  ::waitpid(named, nullptr, 0);
  EXPECT_TRUE(seen);
  EXPECT_EQ(card_->killhim(), 0);
  while (card_->isCardIFAlive()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(commandsSeen(), std::vector<uint8_t>{31});
  EXPECT_EQ(parametersSeen(), std::vector<uint32_t>{0xDEAD});
}

// A service that is gone (killed): the unit stays marked alive, the command it took is never
// answered, and its poll count stands still.

// The wait counts the polls in which the service's count stood still, and starts again at
// every move of it.
TEST(CardUnitWatch, CountsThePollsWithTheServiceStandingStill) {
  struct Case {
    const char* name;
    std::vector<uint32_t> counts;  // the service's count at each poll of the wait
    int silentAt;                  // the poll found silent (-1: none)
  };
  const Case cases[] = {
      {"moving at every poll", {1, 2, 3, 4, 5, 6, 7, 8}, -1},
      {"standing from the start", {0, 0, 0, 0, 0}, 2},
      {"standing once it moved", {1, 2, 2, 2, 2}, 4},
      {"moving just in time", {0, 0, 1, 1, 1, 2, 2, 2, 3}, -1},
      {"wrapping round", {0xFFFFFFFFu, 0, 0, 0, 0}, 4},
  };
  for (const Case& c : cases) {
    cRealCardIF::cUnitWatch watch(0);
    int silent = -1;
    for (size_t i = 0; i < c.counts.size() && silent < 0; ++i) {
      if (watch.isSilent(c.counts[i], 3)) silent = static_cast<int>(i);
    }
    EXPECT_EQ(silent, c.silentAt) << c.name;
  }
}

// A job whose service is killed while it serves the job's command ends, after the allowed
// polls without a poll of the service, as on a unit that is not alive (card error 423, result
// 0x7FFF0008), and says so on the console; the unit reads dead, and the next job ends so at
// once, posting nothing. A service that takes the mailbox over brings the unit back.
TEST_F(CardUnitFixture, AJobOnAServiceThatIsGoneEndsWithTheDeadUnitsError) {
  startUnit();
  startCardIF();
  card_->_silent_poll_limit = 200;
  insertAndLoad(makeCard(cu::kCARD_DATA, makeRecord(1)));
  // The card write at the start menu: the service is gone while it holds the command.
  service_->holdAnswers(true);
  card_->_flag = 0x01000000;
  job_.reset();
  testing::internal::CaptureStderr();
  card_->reqWriteCheatCounter(&job_);
  while (service_->seen().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  service_->vanish();
  const bool done = waitDone(job_);
  const std::string console = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(done);
  EXPECT_EQ(static_cast<uint32_t>(job_.slResult), 0x7FFF0008u);
  EXPECT_EQ(card_->_status, cCardIF::kSTATUS_FAILED);
  EXPECT_EQ(card_->_error_code, 423);
  EXPECT_FALSE(card_->_busy);
  EXPECT_NE(console.find("ERROR: card unit: its service stopped answering during command 142 (it did not poll once in "
                         "200 polls of the card job); card error 423"),
            std::string::npos)
      << console;
  EXPECT_FALSE(card_->isCardIFAlive());

  // The next job: at once, nothing posted.
  const uint16_t sequence = cu::sequence(_pSbrisa->mailbox()).load();
  job_.reset();
  card_->reqEject(&job_);
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(static_cast<uint32_t>(job_.slResult), 0x7FFF0008u);
  EXPECT_EQ(card_->_error_code, 423);
  EXPECT_EQ(cu::sequence(_pSbrisa->mailbox()).load(), sequence);

  // A new service takes the mailbox over: the unit is back, the card is not in it.
  takeOverTheMailbox();
  if (HasFatalFailure()) return;
  while (!card_->isCardIFAlive()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  job_.reset();
  card_->reqEject(&job_);
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(card_->_status, cCardIF::kSTATUS_DONE);
  EXPECT_EQ(commandsSeen(), std::vector<uint8_t>{138});
}

// A command posted after the service was gone is never taken, and the job that gave up on it
// takes it back: the service that later takes the mailbox over serves none of it (a load
// nobody waits for would take the next card in behind the game's back and keep the unit busy
// for a minute, refusing the game's own posts), and serves the game's next job at once.
TEST_F(CardUnitFixture, ACommandGivenUpOnIsNotServedByTheServiceThatTakesOver) {
  startUnit();
  startCardIF();
  card_->_silent_poll_limit = 200;
  const uint32_t uid = makeCard(cu::kCARD_DATA, makeRecord(1));
  service_->vanish();
  testing::internal::CaptureStderr();
  job_.reset();
  card_->reqLoad(&job_);
  const bool done = waitDone(job_);
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(done);
  EXPECT_EQ(static_cast<uint32_t>(job_.slResult), 0x7FFF0008u);
  EXPECT_EQ(card_->_error_code, 423);

  takeOverTheMailbox();
  if (HasFatalFailure()) return;
  // Well past the poll that would take a command left posted.
  const uint32_t from = cu::servicePolls(_pSbrisa->mailbox()).load();
  while (cu::servicePolls(_pSbrisa->mailbox()).load() - from < 50u) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(commandsSeen().empty()) << "the load given up on was served";
  ASSERT_TRUE(service_->insertCard(uid));
  EXPECT_EQ(service_->slot(), CardUnitService::kSLOT_ENTRANCE) << "the card was taken in by no job of the game's";
  job_.reset();
  card_->reqEject(&job_);
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(commandsSeen(), std::vector<uint8_t>{138});
}

// A unit at work is never taken for gone: a load waits for its card as long as it takes, past
// many times the polls a silent service is allowed, since the service polls meanwhile.
TEST_F(CardUnitFixture, AServiceThatPollsIsWaitedForAsLongAsItTakes) {
  startUnit();
  startCardIF();
  card_->_silent_poll_limit = 2000;
  const uint32_t uid = makeCard(cu::kCARD_DATA, makeRecord(1));
  job_.reset();
  card_->reqLoad(&job_);
  while (service_->seen().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const uint32_t from = cu::servicePolls(_pSbrisa->mailbox()).load();
  while (cu::servicePolls(_pSbrisa->mailbox()).load() - from < 4000u) {
    ASSERT_NE(job_.getState(), cJobDesc::kSTATE_DONE) << "the load gave up on a unit at work";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(service_->insertCard(uid));
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(card_->_card_state, cCardIF::kCARD_TAKEN_IN);
}

// A card write on a slow disk keeps the unit at work: the service moves its poll count on at
// each piece of the write, so a write whose pieces each take a while, the whole far longer
// than the polls a silent service is allowed, is waited for and ends well.
TEST_F(CardUnitFixture, ASlowCardWriteIsWaitedFor) {
  startUnit();
  startCardIF();
  card_->_silent_poll_limit = 250;
  insertAndLoad(makeCard(cu::kCARD_DATA, makeRecord(1)));
  std::atomic<int> pieces{0};
  service_->setWriteHook([&](int) {
    ++pieces;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  });
  std::vector<uint8_t> record = makeRecord(2);
  job_.reset();
  job_.pArg2 = record.data();
  card_->reqWrite(&job_, 4);
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(pieces.load(), cu::CardUnitService::kWritePieces);
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(card_->_status, cCardIF::kSTATUS_DONE);
  EXPECT_TRUE(card_->isCardIFAlive());
}

// Each play's write of the card takes one play off it: the game reads the plays left after the
// write, down to none.
TEST_F(CardUnitFixture, EachWriteOfAPlayTakesAPlayOffTheCard) {
  startUnit();
  startCardIF();
  CardFile c = CardFile::makeNew(0x55000100u);
  c.state = cu::kCARD_DATA;
  c.data = makeRecord(1);
  c.counters[3] = CardFile::kPlaysBase + 2;
  ASSERT_TRUE(c.save(service_->cardPath(c.uid)));
  insertAndLoad(c.uid);
  std::vector<uint8_t> record = makeRecord(2);
  for (int left : {1, 0, 0}) {
    job_.reset();
    job_.pArg2 = record.data();
    card_->reqWrite(&job_, 4);  // the card exit's full write
    ASSERT_TRUE(waitDone(job_));
    ASSERT_EQ(job_.slResult, 0);
    EXPECT_EQ(card_->getLeftCount(), left);
  }
}

}  // namespace
}  // namespace card_test
