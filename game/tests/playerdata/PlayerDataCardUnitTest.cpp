// The player data manager's card jobs on the card-unit stand-in: an online card read, checked,
// decoded, changed and written back with its update stamp and fresh CRCs; and a predecessor
// edition's card whose body runs to 1,808 bytes, read whole into the predecessor image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/playerdata/PlayerDataManager.h"
#include "game/tests/playerdata/CardUnitFixture.h"

namespace card_test {
namespace {

namespace cu = arcade::cardunit;

// Writes v lowest byte first, so 4711 (0x1267) at 0x004 becomes 67 12 00 00. The checked at()
// throws instead of writing past the record.
void put32(std::vector<uint8_t>& r, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) r.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

class ManagerOnTheUnit : public CardUnitFixture {
protected:
  void SetUp() override {
    CardUnitFixture::SetUp();
    startUnit();
    startCardIF();
    // The manager works on this fixture's own player; no game session is set up here.
    manager_.player = &player_;
    player_.init();
    manager_.initialize();
  }
  void TearDown() override {
    cCardIF::publish(nullptr);
    CardUnitFixture::TearDown();
  }
  cPlayerData player_;
  cPlayerDataManager manager_;
};

TEST_F(ManagerOnTheUnit, OnlineCardReadDecodedAndWrittenBack) {
  std::vector<uint8_t> record(1334, 0);
  // The two bytes form the little-endian version 0x5210, which checkCardData needs in order to
  // answer online.
  record[0x000] = 0x10;
  record[0x001] = 0x52;
  put32(record, 0x004, 4711);
  record[0x008] = 20;
  record[0x053] = 3;
  record[0x23C] = 12;
  std::memcpy(&record[0x0A0], "UNIT", 4);
  std::memcpy(&record[0x010], "STORE", 5);
  record[0x002] = 0x11;
  // The CRCs come after the last field is set; a field changed later would make checkCRC fail
  // below.
  cCardIF::CalcAllCRC(record.data());
  const uint32_t uid = makeCard(cu::kCARD_DATA, record);
  insertAndLoad(uid);

  job_.reset();
  manager_.readBasicCardData(&job_, false);
  ASSERT_TRUE(waitDone(job_));
  ASSERT_EQ(job_.slResult, 0);
  // The test hands the stamp over itself. The later write sends the manager's stamp, which is why
  // 778 is found on the stored card.
  manager_.cardUpdateStamp = card_->_update_stamp;
  EXPECT_EQ(manager_.cardUpdateStamp, 777u);
  EXPECT_EQ(manager_.checkCardData(), cPlayerDataManager::kCHECK_ONLINE);
  EXPECT_EQ(player_.cardID, static_cast<int32_t>(uid));
  job_.reset();
  manager_.readProgressExtraCardData(&job_);
  ASSERT_TRUE(waitDone(job_));
  EXPECT_EQ(manager_.checkCRC(), 0);
  manager_.applyCardData(nullptr);
  manager_.applyCardDataEx(nullptr);
  EXPECT_STREQ(player_.driverName, "UNIT");
  EXPECT_EQ(player_.homeAreaID, 20);
  EXPECT_EQ(player_.storyRounds, 12);

  player_.driverClass.classIndex = 4;
  manager_.cardUpdateStamp = 778;
  // This also syncs the player into the card image, so the new class 4 reaches the card without a
  // separate syncCardData.
  manager_.applyGameTermination();
  job_.reset();
  manager_.writeCardData(&job_, 1);
  ASSERT_TRUE(waitDone(job_));
  ASSERT_EQ(job_.slResult, 0);
  cu::CardFile stored;
  ASSERT_TRUE(service_->readCard(uid, &stored));
  ASSERT_EQ(stored.data.size(), 1334u);
  EXPECT_EQ(cCardIF::CheckAllCRC(stored.data.data()), 0);
  EXPECT_EQ(stored.data[0x053], 4);
  EXPECT_EQ(stored.data[0x05A], 1) << "one race more";
  EXPECT_EQ(stored.stamp, 778u);
  // The stored bytes passed the CRC check, so this equality shows that the manager's image carries
  // the fresh CRCs too.
  EXPECT_EQ(std::memcmp(stored.data.data(), manager_.cardImage, 1334), 0);
}

TEST_F(ManagerOnTheUnit, PredecessorCardIsReadWhole) {
  std::vector<uint8_t> old(1808, 0);
  old[0x000] = 0x09;
  old[0x001] = 0x41;
  for (size_t i = 0x0B0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 7);
  // Six flags set among 50 give the owned count of 6. The flags end at 0x4DA + 50 = 0x50C, where
  // applyCardDataSucceed stores that count.
  for (int i = 0; i < 50; ++i) old[0x4DA + i] = i < 6 ? 1 : 0;
  const uint32_t uid = makeCard(cu::kCARD_DATA, old);
  insertAndLoad(uid);
  job_.reset();
  manager_.readBasicCardDataPlevo(&job_, false);
  ASSERT_TRUE(waitDone(job_));
  job_.reset();
  manager_.readProgressExtraCardDataPlevo(&job_);
  ASSERT_TRUE(waitDone(job_));
  ASSERT_EQ(job_.slResult, 0);
  // Compared before applyCardDataSucceed, which overwrites 0x50C: the pattern has 0x54 there, the
  // count is 6.
  EXPECT_EQ(std::memcmp(manager_.plevoImage + 0x0B0, old.data() + 0x0B0, 1808 - 0x0B0), 0);
  // The old record holds zeros at 0x00C, so the card id found here was put in by the read.
  const uint8_t* prev = manager_.plevoImage + 0x00C;
  EXPECT_EQ(static_cast<uint32_t>(prev[0] | prev[1] << 8 | prev[2] << 16 | prev[3] << 24), uid);
  manager_.applyCardDataSucceed();
  EXPECT_EQ(player_.avatar.ownedCount, 6);
  EXPECT_EQ(manager_.plevoImage[0x50C], 6);
}

}  // namespace
}  // namespace card_test
