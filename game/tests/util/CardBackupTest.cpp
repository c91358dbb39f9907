// The card-write copies: slot choice, check-in and check-out, renewals, erasing, the resident
// list and the signature, on a working image.
#include "game/util/CardBackup.h"
#include "game/util/WallClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

uint32_t g_wall = 0;
uint32_t wall() { return g_wall; }

class CardBackupTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_wall = 1000000;
    cWallClock::setSource(wall);
    image_.assign(33020, 0);
    cards_.initialize(image_.data(), static_cast<uint32_t>(image_.size()));
  }
  void TearDown() override { cWallClock::setSource(nullptr); }

  int32_t checkIn(uint32_t card, bool renew = false, uint8_t fill = 0x11, uint32_t length = 100) {
    std::vector<uint8_t> data(length, fill);
    g_wall += 10;
    return cards_.checkInAsSaveFailure(card, card * 10, renew, 1, 2, 3, data.data(), length);
  }
  uint32_t slotWord(int32_t slot, uint32_t offset) const {
    const uint8_t* p = image_.data() + 16 + 2016 * slot + offset;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
  void setSlotWord(int32_t slot, uint32_t offset, uint32_t v) {
    uint8_t* p = image_.data() + 16 + 2016 * slot + offset;
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }

  std::vector<uint8_t> image_;
  cCardBackup cards_;
};

TEST_F(CardBackupTest, SlotChoiceAndCheckIn) {
  EXPECT_EQ(checkIn(101), 0);
  EXPECT_EQ(checkIn(102), 1);
  EXPECT_EQ(checkIn(103), 2);
  EXPECT_EQ(checkIn(102, false, 0x22), 1);  // the same card reuses its slot
  EXPECT_EQ(slotWord(1, 0), g_wall / 10);
  EXPECT_EQ(slotWord(1, 8), 1020u);
  EXPECT_EQ(image_[16 + 2016 + 32], 0x22);

  // Ten occupied slots: the oldest check-in goes; of equal times the lower slot.
  for (uint32_t c = 104; c <= 110; ++c) checkIn(c);
  setSlotWord(5, 0, 5);
  setSlotWord(8, 0, 5);
  EXPECT_EQ(checkIn(200), 5);
  setSlotWord(3, 0, 1);
  EXPECT_EQ(cards_.searchOldestIndex(false, 300), 3);
  for (int32_t i = 0; i < 10; ++i) setSlotWord(i, 0, 0xFFFFFFFFu);
  EXPECT_EQ(cards_.searchOldestIndex(false, 300), -1);
  EXPECT_EQ(checkIn(300), -1);
  // A known card id finds its slot even when the slot is no longer resident.
  EXPECT_EQ(cards_.searchOldestIndex(false, 104), 3);
}

TEST_F(CardBackupTest, RenewalTakesTheRenewalSlotAndFreesStaleCopies) {
  for (uint32_t c = 1; c <= 4; ++c) checkIn(c);
  EXPECT_EQ(checkIn(50, true), 4);  // slot 4 holds a renewal
  checkIn(5);
  checkIn(6);
  EXPECT_EQ(checkIn(77), 7);  // an ordinary copy of card 77
  EXPECT_EQ(checkIn(77, true), 4);
  EXPECT_EQ(slotWord(4, 4), 77u);
  EXPECT_FALSE(cards_.isResidentAsSaveFailure(7, nullptr, nullptr, nullptr));
  EXPECT_EQ(slotWord(7, 0), 0u);
  EXPECT_EQ(slotWord(7, 4), 77u);  // the id stays, the slot is free

  // Changing the renewal into an ordinary copy.
  std::vector<uint8_t> data(3000, 0x5A);
  EXPECT_TRUE(cards_.changeRenewToSaveFailure(4, 88, data.data(), 3000));
  EXPECT_EQ(slotWord(4, 12), 0u);
  EXPECT_EQ(slotWord(4, 16), 1984u);
  EXPECT_EQ(slotWord(4, 4), 88u);
  EXPECT_FALSE(cards_.changeRenewToSaveFailure(4, 88, data.data(), 10));  // no longer a renewal
  EXPECT_FALSE(cards_.changeRenewToSaveFailure(0, 1, data.data(), 10));
  EXPECT_FALSE(cards_.changeRenewToSaveFailure(10, 1, data.data(), 10));
}

TEST_F(CardBackupTest, CheckOut) {
  std::vector<uint8_t> data(3000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  ASSERT_EQ(cards_.checkInAsSaveFailure(42, 7, false, 11, 12, 13, data.data(), 3000), 0);
  EXPECT_EQ(slotWord(0, 16), 1984u);  // cut at check-in

  std::vector<uint8_t> out(2100, 0xCC);
  uint32_t v1 = 0, v2 = 0, v3 = 0;
  EXPECT_FALSE(cards_.checkOutAsSaveFailure(0, 43, out.data(), &v1, &v2, &v3));
  EXPECT_EQ(out[0], 0xCC);  // nothing copied for another card
  EXPECT_FALSE(cards_.checkOutAsSaveFailure(10, 42, out.data(), &v1, &v2, &v3));
  EXPECT_FALSE(cards_.checkOutAsSaveFailure(-1, 42, out.data(), &v1, &v2, &v3));
  EXPECT_FALSE(cards_.checkOutAsSaveFailure(1, 0, out.data(), &v1, &v2, &v3));  // empty slot
  ASSERT_TRUE(cards_.checkOutAsSaveFailure(0, 42, out.data(), &v1, &v2, &v3));
  EXPECT_EQ(std::memcmp(out.data(), data.data(), 1984), 0);
  EXPECT_EQ(out[1984], 0xCC);
  EXPECT_EQ(v1, 11u);
  EXPECT_EQ(v2, 12u);
  EXPECT_EQ(v3, 13u);
  EXPECT_TRUE(cards_.isResidentAsSaveFailure(0, nullptr, nullptr, nullptr));  // stays occupied

  // A stored length beyond the data never copies more than the data area.
  setSlotWord(0, 16, 0xFFFFFFF0u);
  std::fill(out.begin(), out.end(), 0xCC);
  ASSERT_TRUE(cards_.checkOutAsSaveFailure(0, 42, out.data(), nullptr, nullptr, nullptr));
  EXPECT_EQ(out[1984], 0xCC);
}

TEST_F(CardBackupTest, ResidentsAndErase) {
  sCardResidentsArray list;
  EXPECT_EQ(cards_.getQueryResidentsAsSaveFailure(&list), 0);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(list.aucSlot[i], 255);
    EXPECT_EQ(list.aulCardId[i], 0u);
  }
  checkIn(1);
  checkIn(2, true);
  checkIn(3);
  cards_.eraseAsSaveFailure(0);
  cards_.eraseAsSaveFailure(12);  // ignored
  ASSERT_EQ(cards_.getQueryResidentsAsSaveFailure(&list), 2);
  EXPECT_EQ(list.aulCardId[0], 2u);
  EXPECT_EQ(list.aulValue[0], 20u);
  EXPECT_EQ(list.aucSlot[0], 1);
  EXPECT_EQ(list.aucRenew[0], 1);
  EXPECT_EQ(list.aulCardId[1], 3u);
  EXPECT_EQ(list.aucSlot[1], 2);
  EXPECT_EQ(list.aucRenew[1], 0);
  EXPECT_EQ(list.aucSlot[2], 255);
  uint32_t id = 0, value = 0, length = 0;
  EXPECT_TRUE(cards_.isResidentAsSaveFailure(2, &id, &value, &length));
  EXPECT_EQ(id, 3u);
  EXPECT_EQ(value, 30u);
  EXPECT_EQ(length, 100u);
  EXPECT_FALSE(cards_.isResidentAsSaveFailure(0, &id, &value, &length));
  EXPECT_FALSE(cards_.isResidentAsSaveFailure(11, &id, &value, &length));
  EXPECT_EQ(slotWord(0, 4), 0u);
}

TEST_F(CardBackupTest, SignatureAndAttaching) {
  EXPECT_EQ(std::memcmp(image_.data(), cCardBackup::kSignature, 16), 0);
  checkIn(9);
  // A valid signature keeps the slots.
  cCardBackup again;
  again.initialize(image_.data(), static_cast<uint32_t>(image_.size()));
  EXPECT_TRUE(again.isResidentAsSaveFailure(0, nullptr, nullptr, nullptr));
  // A damaged one empties them (the stored values stay).
  image_[15] = 0x06;
  cCardBackup damaged;
  damaged.initialize(image_.data(), static_cast<uint32_t>(image_.size()));
  EXPECT_FALSE(damaged.isResidentAsSaveFailure(0, nullptr, nullptr, nullptr));
  EXPECT_EQ(image_[15], 0x05);
  EXPECT_EQ(slotWord(0, 20), 1u);

  // An image of 20176 bytes or less stays unattached: everything answers no.
  std::vector<uint8_t> small(20176, 0);
  cCardBackup none;
  none.initialize(small.data(), 20176);
  EXPECT_FALSE(none.isAttached());
  EXPECT_EQ(none.checkInAsSaveFailure(1, 1, false, 0, 0, 0, small.data(), 10), -1);
  EXPECT_EQ(none.searchOldestIndex(false, 1), -1);
  sCardResidentsArray list;
  EXPECT_EQ(none.getQueryResidentsAsSaveFailure(&list), 0);
  EXPECT_EQ(list.aucSlot[9], 255);
  none.setDefaultData();
  for (uint8_t b : small) ASSERT_EQ(b, 0);
}

}  // namespace
