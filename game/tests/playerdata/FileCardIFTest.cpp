// The file-backed card interface with its waits scaled to nothing: draw out, load, read,
// write, rewrite, void and eject on ".crd" files, and cards of the older layout.
#include "cabinet/cardunit/CardFile.h"
#include "engine/system/Interface.h"
#include "game/playerdata/FileCardIF.h"
#include "game/tests/playerdata/CardUnitFixture.h"
#include "game/util/JobThread.h"
#include "platform/tests/TempDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace card_test {
namespace {

// Each test gets its own folder, job pool and card interface. Requests run on the pool, so a test
// has to wait for the job before it looks at the result or the file.
class FileCardTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    pool_.initialize(2);
    // The interface finds the pool through this global pointer, so it is set before any request is
    // made.
    cJobThread::_pInstance = &pool_;
    card_ = std::make_unique<cFileCardIF>(dir_.path());
    card_->_time_scale = 0;
    // A fixed seed makes the id of a drawn card predictable; the first test repeats the same
    // generator to check it.
    card_->_random_seed = 12345;
    card_->initialize();
    // A draw-out is refused unless the previous step has finished, so the tests start from that
    // state.
    card_->_status = cCardIF::kSTATUS_DONE;
  }
  void TearDown() override {
    // The card interface goes first, while the pool it hands its jobs to is still reachable.
    card_.reset();
    cJobThread::_pInstance = nullptr;
  }
  // For requests that are accepted and finish by themselves. A refused request never reaches the
  // done state and would run into the time limit, so refusals are tested by calling the interface
  // directly.
  void run(const std::function<void(cJobDesc&)>& request) {
    job_.reset();
    request(job_);
    waitJob();
  }
  // Waits for the job in flight.
  void waitJob() {
    // A job that hangs fails the test after 20 seconds instead of blocking the whole run. The
    // assertion leaves only this function, so the caller carries on.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (job_.getState() != cJobDesc::kSTATE_DONE) {
      ASSERT_LT(std::chrono::steady_clock::now(), until);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::vector<uint8_t> fileBytes(const std::string& name) {
    // A file that cannot be opened gives an empty vector, which is why the size is asserted before
    // bytes are picked out.
    std::ifstream in(dir_.file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Members are destroyed in reverse order, so the folder outlives the pool and the pool outlives
  // the card interface.
  vantortest::TempDir dir_{"file-card-"};
  cJobThread pool_;
  std::unique_ptr<cFileCardIF> card_;
  cJobDesc job_;
};

TEST_F(FileCardTest, DrawOutLoadReadWriteVoidEject) {
  run([&](cJobDesc& j) { card_->reqDrawout(&j); });
  ASSERT_EQ(job_.slResult, 0);
  EXPECT_EQ(card_->_card_state, cCardIF::kCARD_NEW);
  ASSERT_EQ(card_->getList().size(), 1u);
  EXPECT_EQ(card_->currentName(), "VyntCrd000.crd");
  std::vector<uint8_t> bytes = fileBytes("VyntCrd000.crd");
  // A 20-byte header followed by the 1,334-byte record.
  ASSERT_EQ(bytes.size(), 1354u);
  // The card id from two successive values of the seeded generator.
  unsigned seed = 12345;
  // The order matters: the first value drawn becomes the upper half of the id and the second is
  // added to it. The mask then clears bits 31, 29 and 24, so the id is never negative as a signed
  // number.
  const uint32_t r1 = static_cast<uint32_t>(rand_r(&seed)), r2 = static_cast<uint32_t>(rand_r(&seed));
  EXPECT_EQ(static_cast<uint32_t>(card_->getCardID()), (r2 + (r1 << 16)) & 0x5EFFFFFFu);
  EXPECT_EQ(card_->getLeftCount(), 0xFFFF);
  EXPECT_EQ(bytes[8], 0xFF);

  // The player takes it out and puts it in again.
  run([&](cJobDesc& j) { card_->reqEject(&j); });
  EXPECT_EQ(card_->_card_state, cCardIF::kCARD_NONE);
  // A card is accepted only while something waits for one. Setting the flag here makes sure of
  // that, whether or not the job has started yet.
  card_->_wait_insert = true;
  job_.reset();
  // Not through run(), which would wait for a job that cannot end before the card is put in
  // further down.
  card_->reqLoad(&job_);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_NE(job_.getState(), cJobDesc::kSTATE_DONE);  // waits for the card
  ASSERT_TRUE(card_->insertCurrent());
  waitJob();
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(card_->_status, cCardIF::kSTATUS_LOADING);
  EXPECT_TRUE(card_->isInserted());

  // Filled with 0xEE so that the zeros expected afterwards must have come from the read: a new
  // card's record is blank.
  std::vector<uint8_t> header(176, 0xEE);
  run([&](cJobDesc& j) {
    j.pArg2 = header.data();
    card_->reqRead(&j, kDAR_HEADER);
  });
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(card_->_card_state, cCardIF::kCARD_NEW);  // plays left 0xFFFF
  EXPECT_EQ(header, std::vector<uint8_t>(176, 0));

  std::vector<uint8_t> record = makeRecord(4);
  // Both values belong to the interface and reach the file with the next write: the stamp at byte
  // 4 and the flag, lowest byte first, at bytes 16 to 19.
  card_->_flag = 0x01020304;
  card_->_update_stamp = 55;
  run([&](cJobDesc& j) {
    j.pArg2 = record.data();
    card_->reqWrite(&j, 1);
  });
  EXPECT_EQ(job_.slResult, 0);
  bytes = fileBytes("VyntCrd000.crd");
  ASSERT_EQ(bytes.size(), 1354u);
  // The first write turns the new card's 0xFFFF into 0xFFF0, not 0xFFFE; from then on the card no
  // longer counts as new.
  EXPECT_EQ(bytes[8] | bytes[9] << 8, 0xFFF0);
  EXPECT_EQ(bytes[4], 55);
  EXPECT_EQ(bytes[16], 0x04);
  EXPECT_EQ(bytes[19], 0x01);
  EXPECT_EQ(0, std::memcmp(bytes.data() + 20, record.data(), 1334));
  EXPECT_EQ(cCardIF::CheckAllCRC(bytes.data() + 20), 0);

  // A second write counts a play down.
  run([&](cJobDesc& j) {
    j.pArg2 = record.data();
    card_->reqWrite(&j, 0);
  });
  EXPECT_EQ(card_->getLeftCount(), 0xFFEF);

  // The body is the rest of the record after the 176-byte header: 1334 - 176 = 1158.
  std::vector<uint8_t> body(1158, 0);
  run([&](cJobDesc& j) {
    j.pArg2 = body.data();
    card_->reqRead(&j, kDAR_BODY);
  });
  EXPECT_EQ(card_->_card_state, cCardIF::kCARD_DATA);
  EXPECT_EQ(0, std::memcmp(body.data(), record.data() + 176, 1158));
  EXPECT_EQ(card_->_flag, 0x01020304u);
  // The buffer is larger than a record; byte 1334 keeping its 0xEE shows that the dump stops at
  // the record's end and does not fill the size given.
  std::vector<uint8_t> dump(2000, 0xEE);
  card_->dumpCardData(dump.data(), 2000);
  EXPECT_EQ(0, std::memcmp(dump.data(), record.data(), 1334));
  EXPECT_EQ(dump[1334], 0xEE);

  std::vector<uint8_t> rewritten = makeRecord(7);
  ASSERT_TRUE(card_->rewriteCard(rewritten.data()));
  // The plays left were 0xFFEF after the second write, so a low byte of 0xF0 shows that rewriting
  // sets the count back to 0xFFF0.
  EXPECT_EQ(fileBytes("VyntCrd000.crd")[8], 0xF0);
  // Cleared by hand so that the rise to 1 can be seen both in the file and in the interface.
  card_->_generation = 0;
  ASSERT_TRUE(card_->inheritCard(rewritten.data()));
  EXPECT_EQ(fileBytes("VyntCrd000.crd")[14], 1);  // the generation rose
  EXPECT_EQ(card_->_generation, 1u);

  // Voiding succeeds and leaves the card in; it is the next read that fails and reports the card
  // as used up.
  run([&](cJobDesc& j) { card_->reqVoidCard(&j); });
  EXPECT_EQ(job_.slResult, 0);
  run([&](cJobDesc& j) {
    j.pArg2 = header.data();
    card_->reqRead(&j, kDAR_HEADER);
  });
  EXPECT_EQ(static_cast<uint32_t>(job_.slResult), 0x7FFE0003u);
  EXPECT_EQ(card_->_card_state, cCardIF::kCARD_USED_UP);
  EXPECT_EQ(card_->_status, cCardIF::kSTATUS_FAILED);

  run([&](cJobDesc& j) { card_->reqEject(&j); });
  EXPECT_EQ(card_->_card_state, cCardIF::kCARD_NONE);
  EXPECT_FALSE(card_->isInserted());
  // Without a card the reads are refused at once.
  job_.reset();
  // The refusal is written into the job by the call itself and nothing is queued, so the job stays
  // idle and must not be waited for.
  card_->reqRead(&job_, kDAR_HEADER);
  EXPECT_EQ(static_cast<uint32_t>(job_.slResult), 0x7FFF0000u);
  EXPECT_EQ(job_.getState(), cJobDesc::kSTATE_IDLE);
}

TEST_F(FileCardTest, OlderLayoutAndTheFileSearch) {
  // 1,350 bytes: no flag word, the record at 16.
  std::vector<uint8_t> old(1350, 0);
  old[0] = 0x78;
  old[8] = 10;
  old[10] = 1;  // reissued
  const std::vector<uint8_t> record = makeRecord(2);
  std::memcpy(old.data() + 16, record.data(), 1334);
  std::ofstream(dir_.file("VyntCrd005.crd"), std::ios::binary).write(reinterpret_cast<const char*>(old.data()), 1350);
  std::ofstream(dir_.file("other.txt")) << "x";
  std::ofstream(dir_.file("short.crd")) << "too short";
  run([&](cJobDesc& j) { card_->reqInitialize(&j); });
  // The search goes by the extension alone: other.txt is left out, while short.crd is listed
  // although it is no usable card and is refused only when inserted.
  ASSERT_EQ(card_->getList().size(), 2u);
  EXPECT_EQ(card_->currentName(), "VyntCrd005.crd");
  // No load is running here, so the flag is set by hand to let the card in.
  card_->_wait_insert = true;
  ASSERT_TRUE(card_->insertCurrent());
  // Known from the header as soon as the card is inserted, before any read request.
  EXPECT_EQ(card_->_card_state, cCardIF::kCARD_REISSUED);
  std::vector<uint8_t> header(176, 0xEE);
  run([&](cJobDesc& j) {
    j.pArg2 = header.data();
    card_->reqRead(&j, kDAR_HEADER);
  });
  EXPECT_EQ(job_.slResult, 0);
  EXPECT_EQ(card_->_flag, 0u);
  EXPECT_EQ(card_->getCardID(), 0x78);
  EXPECT_EQ(card_->_card_state, cCardIF::kCARD_REISSUED);
  EXPECT_EQ(0, std::memcmp(header.data(), record.data(), 176));
  // A write turns it into the current layout.
  run([&](cJobDesc& j) { card_->reqWriteCheatCounter(&j); });
  EXPECT_EQ(fileBytes("VyntCrd005.crd").size(), 1354u);

  card_->selectNext(1);
  EXPECT_EQ(card_->currentName(), "short.crd");
  // The state is cleared without an eject, so that the refusal is down to the short file and not
  // to a card still being in.
  card_->_card_state = 0;
  EXPECT_FALSE(card_->insertCurrent());  // too short to be a card
  card_->selectNext(-1);
  EXPECT_EQ(card_->currentName(), "VyntCrd005.crd");
}

TEST_F(FileCardTest, LoadEndsOnCancelAndPrintsClimb) {
  job_.reset();
  card_->reqLoad(&job_);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Cancelling only asks the waiting load to stop. The job still has to finish, and it ends with
  // result 1 rather than 0, with the status back at done so that the next request is accepted.
  EXPECT_TRUE(card_->reqCancel());
  waitJob();
  EXPECT_EQ(job_.slResult, 1);
  EXPECT_EQ(card_->_status, cCardIF::kSTATUS_DONE);

  run([&](cJobDesc& j) { card_->reqPrint(&j, 3); });
  // The progress is a static member of the card interface, shared by printing and by sending the
  // buffer.
  EXPECT_EQ(cCardIF::_printer_progress, 1000);
  run([&](cJobDesc& j) { card_->reqSendBuffer(&j); });
  EXPECT_EQ(cCardIF::_printer_progress, 750);
  card_->_status = 0;
  job_.reset();
  card_->reqDrawout(&job_);
  // Read without waiting: the refusal is given by the call itself.
  EXPECT_EQ(job_.slResult, -1);  // only after a finished step
}

// The developer's keys, with Shift held: Left and Right choose among the listed cards, Insert
// puts the chosen one in while a load waits, End ejects it, F1 toggles the list.
TEST_F(FileCardTest, KeysChooseInsertAndEject) {
  // A path that does not exist keeps a real joystick on the machine from mixing its input into the
  // test.
  _sInterface::setJoystickPath("/nonexistent/js0");
  std::vector<uint8_t> file(1354, 0);
  for (int i = 0; i < 3; ++i) {
    // The three cards get the ids 0x10, 0x11 and 0x12, and only the last is marked reissued, so
    // the id and the state both tell which one was inserted.
    file[0] = static_cast<uint8_t>(0x10 + i);
    file[10] = i == 2 ? 1 : 0;
    const std::string name = dir_.file("VyntCrd00" + std::to_string(i) + ".crd");
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), 1354);
  }
  run([&](cJobDesc& j) { card_->reqInitialize(&j); });
  ASSERT_EQ(card_->getList().size(), 3u);
  // One key press as the game loop would see it. The interface is polled before the card code so
  // that the card sees the new key state, and the round with the key up makes the next tap a fresh
  // press.
  auto tap = [&](unsigned long keysym) {
    _sInterface::onKeyPress(0, keysym);
    _sInterface::execute();
    card_->execute();
    _sInterface::onKeyRelease(0, keysym);
    _sInterface::execute();
    card_->execute();
  };
  tap(XK_Left);  // without Shift nothing happens
  EXPECT_EQ(card_->getCurrent(), 0);
  _sInterface::onKeyPress(0, XK_Shift_L);
  tap(XK_Left);
  EXPECT_EQ(card_->getCurrent(), 1);
  // Left counts up and Right counts down: from 1 to 0, then from 0 round to 2, the last of the
  // three cards.
  tap(XK_Right);
  tap(XK_Right);
  EXPECT_EQ(card_->getCurrent(), 2);  // wrapped round
  tap(XK_F1);
  EXPECT_TRUE(card_->_show_list);
  tap(XK_Insert);
  EXPECT_EQ(card_->_card_state, cCardIF::kCARD_NONE);  // nobody waits for a card
  card_->_wait_insert = true;
  tap(XK_Insert);
  EXPECT_EQ(card_->_card_state, cCardIF::kCARD_REISSUED);
  EXPECT_EQ(card_->getCardID(), 0x12);
  tap(XK_Left);
  EXPECT_EQ(card_->getCurrent(), 2);  // no choosing with a card in
  tap(XK_End);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // An eject made by key uses the interface's own static job and not the fixture's, so waitJob()
  // cannot be used here.
  while (cCardIF::_jobDesc.getState() != cJobDesc::kSTATE_DONE) {
    ASSERT_LT(std::chrono::steady_clock::now(), until);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(card_->_card_state, cCardIF::kCARD_NONE);
  // The key state is static and outlives the test, so Shift must not stay held for the tests that
  // follow.
  _sInterface::onKeyRelease(0, XK_Shift_L);
  _sInterface::execute();
  _sInterface::execute();
}

TEST(FileCardFile, DecodeRefusesShortFiles) {
  cFileCardIF::sHeader h;
  uint8_t record[1334];
  // One byte less than the older layout, the smallest size that can hold a whole record.
  std::vector<uint8_t> bytes(1349, 0);
  EXPECT_FALSE(cFileCardIF::decodeFile(bytes.data(), bytes.size(), &h, record));
  EXPECT_FALSE(cFileCardIF::decodeFile(nullptr, 1354, &h, record));
  bytes.assign(1354, 0);
  // Byte 16 tells the layouts apart: it is the first byte of the flag word in a file of 1,354
  // bytes and the first byte of the record in any other.
  bytes[16] = 0xAA;
  ASSERT_TRUE(cFileCardIF::decodeFile(bytes.data(), bytes.size(), &h, record));
  EXPECT_EQ(h.ulFlag, 0xAAu);
  bytes.resize(2000);  // any other length: the older layout
  ASSERT_TRUE(cFileCardIF::decodeFile(bytes.data(), bytes.size(), &h, record));
  EXPECT_EQ(h.ulFlag, 0u);
  EXPECT_EQ(record[0], 0xAA);
}

}  // namespace
}  // namespace card_test

namespace card_test {
namespace {

// The fuzz target's seeds are cards as the readers take them.
TEST(CardCorpus, SeedsReadAsTheirKind) {
  const std::string dir = std::string(GAME_CORPUS_DIR) + "/game_card_unit/";
  // A seed that is missing reads as empty, which the decoders refuse, so the assertions below name
  // it.
  auto bytes = [&](const char* name) {
    std::ifstream in(dir + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (const char* name : {"data-card", "unfinished-card", "stocker-card"}) {
    const std::vector<uint8_t> b = bytes(name);
    arcade::cardunit::CardFile card;
    std::string error;
    ASSERT_TRUE(card.decode(b.data(), b.size(), &error)) << name << ": " << error;
    // Not every kind of card has to carry a record, so the checksums are tested only where there
    // is one.
    if (!card.data.empty()) {
      EXPECT_EQ(cCardIF::CheckAllCRC(card.data.data()), 0) << name;
    }
  }
  // A voided card still decodes and its checksums still hold: being void is not a matter of the
  // file's form.
  for (const char* name : {"crd-current", "crd-older", "crd-void"}) {
    const std::vector<uint8_t> b = bytes(name);
    cFileCardIF::sHeader h;
    uint8_t record[1334];
    ASSERT_TRUE(cFileCardIF::decodeFile(b.data(), b.size(), &h, record)) << name;
    EXPECT_EQ(cCardIF::CheckAllCRC(record), 0) << name;
  }
  const std::vector<uint8_t> b = bytes("short");
  arcade::cardunit::CardFile card;
  EXPECT_FALSE(card.decode(b.data(), b.size()));
}

}  // namespace
}  // namespace card_test
