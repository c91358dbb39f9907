// The sample player cards' records.
#include "tools/mkcards/PlayerCards.h"

#include "game/playerdata/CardIF.h"
#include "game/playerdata/CardRecord.h"
#include "game/playerdata/Garage.h"
#include "game/playerdata/PlayerData.h"

namespace player_cards {
namespace {

using arcade::cardunit::CardFile;

// The slot number goes into the colour index and, plus one, into uBgtSeqID, so the two cars of a
// record can be told apart: slot 0 gives 0 and 1, slot 1 gives 1 and 2. All other values are the
// same for both cars.
cCarSpec sampleCar(uint16_t id, int slot) {
  cCarSpec car;
  car.nCarID = id;
  car.nColorIdx = static_cast<uint16_t>(slot);
  car.OptionFlags = 0x0007;
  car.uBtlCount = 12;
  car.uBtlWin = 7;
  car.nRunCount = 30;
  car.uBgtSeqID = static_cast<uint16_t>(slot + 1);
  car.partsInfo[0] = 0xFE01;
  return car;
}

// A current record of an online player with two cars and some history.
std::vector<uint8_t> currentRecord(uint32_t userID) {
  // The record object r works on this vector's own storage, so the vector must keep its size while
  // r is in use; what r sets is what the function returns.
  std::vector<uint8_t> bytes(cCardRecord::kSize, 0);
  cCardRecord r(bytes.data(), cCardRecord::kSize);
  r.setupEmpty();
  r.setVersion(cCardRecord::kVERSION_CURRENT);
  r.set(kCF_BASIC_ISSUED_STORE, 0x0123);
  r.set(kCF_BASIC_USER_ID, userID);
  r.set(kCF_BASIC_HOME_AREA_ID, 12);
  r.set(kCF_BASIC_AVATAR_TYPE, 1);
  r.setText(kCF_BASIC_ISSUED_STORE_NAME, "SAMPLE STORE");
  r.set(kCF_BASIC_CLASS, 4);
  r.set(kCF_BASIC_CLASS_PARAMS, 0x00);
  r.set(kCF_BASIC_CLASS_POINT, 45);
  r.set(kCF_BASIC_TOTAL_RACE, 38);
  r.set(kCF_BASIC_TEAM_ID, 0xFFFFFFFFu);
  r.set(kCF_BASIC_FIRST_CARD_ID, kFirstUid);
  r.set(kCF_BASIC_DRV_POINT, 12000);
  const int32_t items[7] = {24, 141, 179, 225, 368, 0, 0};
  for (int32_t k = 0; k < 7; ++k) r.setAvatarItem(k, items[k]);
  r.setText(kCF_BASIC_DRIVER_NAME, "SAMPLE");
  r.set(kCF_BASIC_NUM_CARS, 2);
  r.set(kCF_BASIC_TOTAL_BOUGHT, 2);
  r.set(kCF_BASIC_CURRENT_CAR, 1);
  r.setCar(0, sampleCar(kFirstCar, 0));
  r.setCar(1, sampleCar(kSecondCar, 1));
  r.set(kCF_PROGR_STORY_ROUNDS, 3);
  r.set(kCF_PROGR_CONQ_COURSES, 0x0001);
  r.set(kCF_PROGR_CONQ_RIVALS, 0x00000013, 0);
  // Every slot first gets a default time-attack record, then slots 0 and 9 are overwritten with
  // real times. The fill must come first or it would erase them.
  for (int32_t slot = 0; slot < cCardRecord::kRecordSlots; ++slot) r.setTimeAttack(slot, sTimeAttackRecord());
  sTimeAttackRecord best;
  best.carID = kFirstCar;
  best.time = 0x01D4C0;
  best.flags = 0x01;
  best.sect[0] = 0x09C40;
  best.sect[1] = 0x11170;
  best.sect[2] = 0x0EA60;
  r.setTimeAttack(0, best);
  // The same struct is used again, so slot 9 keeps the flags and section times of slot 0 and
  // differs in car and total time only.
  best.carID = kSecondCar;
  best.time = 0x021000;
  r.setTimeAttack(9, best);
  sBattleRecord battles;
  battles.games = 20;
  battles.wins = 11;
  battles.noContest = 1;
  battles.curStreak = 2;
  battles.maxStreak = 4;
  r.setBattle(cCardRecord::kBATTLE_STORE, battles);
  // The net record starts from the store record's values: noContest 1, curStreak 2 and maxStreak 4
  // carry over, and curStreakIsLoss turns the current streak of 2 into losses.
  battles.games = 6;
  battles.wins = 2;
  battles.curStreakIsLoss = 1;
  r.setBattle(cCardRecord::kBATTLE_NET, battles);
  r.set(kCF_PROGR_SHOP_EXEC_DISPARITY, 2);
  r.set(kCF_PROGR_PREV_SHOP_EXEC_MODE, 255);
  // The stock: the standard set of the first car kept between the cars' lists.
  r.set(kCF_EXTRA_PARTS_STOCKER, 0xFE01, 0);
  r.set(kCF_EXTRA_PARTS_STOCKER_POS, 1, 0);
  r.set(kCF_EXTRA_PARTS_STOCKER_POS, 1, 1);
  // The CRCs come last because they cover the fields set above. Code that edits the returned
  // record leaves them out of date until it calls CalcAllCRC again, as the offline and previous
  // version cards do.
  cCardIF::CalcAllCRC(bytes.data());
  return bytes;
}

// Starts from a new card file, so the plays counters and flags are those of makeNew until a caller
// changes them. The stamp follows the uid's low byte: 0x5A000001 gives 0x101.
CardFile card(uint32_t uid, uint16_t state, std::vector<uint8_t> data) {
  CardFile file = CardFile::makeNew(uid);
  file.state = state;
  file.stamp = 0x100 + (uid & 0xFF);
  file.data = std::move(data);
  return file;
}

}  // namespace

// Each card takes the next uid from kFirstUid on. The uid also makes the file name, so two cards
// with one uid would share a file.
std::vector<sSampleCard> sampleCards() {
  std::vector<sSampleCard> cards;
  cards.push_back({"current online card", card(kFirstUid, arcade::cardunit::kCARD_DATA, currentRecord(1001))});

  // An offline card has no user ID, written as all ones, and its store fields are replaced below
  // before the CRCs are computed again.
  std::vector<uint8_t> offline = currentRecord(0xFFFFFFFFu);
  cCardRecord o(offline.data(), cCardRecord::kSize);
  o.set(kCF_BASIC_ISSUED_STORE, cCardRecord::kStoreNotLoggedIn);
  o.setText(kCF_BASIC_ISSUED_STORE_NAME, "");
  cCardIF::CalcAllCRC(offline.data());
  cards.push_back({"offline card", card(kFirstUid + 1, arcade::cardunit::kCARD_DATA, offline)});

  std::vector<uint8_t> previous = currentRecord(1003);
  cCardRecord p(previous.data(), cCardRecord::kSize);
  p.setVersion(cCardRecord::kVERSION_PREVIOUS);
  cCardIF::CalcAllCRC(previous.data());
  cards.push_back({"previous version card", card(kFirstUid + 2, arcade::cardunit::kCARD_DATA, previous)});

  // The predecessor's record: the current header and car records, its owned avatar items
  // past the current record's end.
  std::vector<uint8_t> old = currentRecord(1004);
  // The record grows before pre is made on it: a resize can move the storage, and a record object
  // made earlier would point at freed memory. The added bytes are zero.
  old.resize(cCardRecord::kPlevoSize, 0);
  cCardRecord pre(old.data(), cCardRecord::kPlevoSize);
  pre.setVersion(cCardRecord::kVERSION_PREDECESSOR);
  pre.set(kCF_BASIC_CLASS, 16);
  pre.set(kCF_BASIC_DRV_FLAGS, 0x01000003);
  uint8_t* owned = pre.bytes(kCF_PLEVO_OWNED_ITEM_FLAGS);
  // One byte per item flag; every fifth item is owned, that is 0, 5, 10 and so on up to the flag
  // count.
  for (int32_t i = 0; i < cCardRecord::kOwnedItemFlags; i += 5) owned[i] = 1;
  cards.push_back({"predecessor edition card", card(kFirstUid + 3, arcade::cardunit::kCARD_DATA, old)});

  // Built from an empty record and not by currentRecord, so the sample player's cars and history
  // are not written to it.
  std::vector<uint8_t> interim(cCardRecord::kSize, 0);
  cCardRecord i(interim.data(), cCardRecord::kSize);
  i.setupEmpty();
  i.setupNewRecord();
  cCardIF::CalcAllCRC(interim.data());
  cards.push_back({"interim card", card(kFirstUid + 4, arcade::cardunit::kCARD_INTERIM, interim)});

  // Only the card's state says used up; the record is an ordinary current one.
  cards.push_back({"used-up card", card(kFirstUid + 5, arcade::cardunit::kCARD_USED_UP, currentRecord(1006))});

  // A write that was interrupted: the unit marks the card unfinished and the record reads with
  // a block whose CRC does not hold.
  std::vector<uint8_t> damaged = currentRecord(1007);
  // Done after the CRCs were computed and not followed by a new computation. An XOR with a
  // non-zero value changes the byte whatever it held, so the mismatch does not depend on the
  // record's contents.
  damaged[cCardIF::kHeaderSize + 2] ^= 0x5A;
  cards.push_back({"damaged card (interrupted write)", card(kFirstUid + 6, arcade::cardunit::kCARD_UNFINISHED, damaged)});

  // Play data the server has not received yet: card flags bit 0.
  CardFile unsent = card(kFirstUid + 7, arcade::cardunit::kCARD_DATA, currentRecord(1008));
  unsent.flag |= 0x1;
  cards.push_back({"card with unsent play data", unsent});
  return cards;
}

// The uids go on at kFirstUid + 8, after the last one of sampleCards, so both sets can lie in one
// folder.
std::vector<sSampleCard> entryFlowCards() {
  std::vector<sSampleCard> cards;
  CardFile usedUp = card(kFirstUid + 8, arcade::cardunit::kCARD_DATA, currentRecord(1009));
  // Here the state stays kCARD_DATA and the counter alone says that no plays are left. It is set
  // after card(), which starts from makeNew's counters.
  usedUp.counters[3] = CardFile::kPlaysBase;
  cards.push_back({"current card with no plays left", usedUp});

  std::vector<uint8_t> offline = currentRecord(0xFFFFFFFFu);
  cCardRecord o(offline.data(), cCardRecord::kSize);
  o.set(kCF_BASIC_ISSUED_STORE, cCardRecord::kStoreNotLoggedIn);
  o.setText(kCF_BASIC_ISSUED_STORE_NAME, "");
  cCardIF::CalcAllCRC(offline.data());
  CardFile offlineUsedUp = card(kFirstUid + 9, arcade::cardunit::kCARD_DATA, offline);
  offlineUsedUp.counters[3] = CardFile::kPlaysBase;
  cards.push_back({"offline card with no plays left", offlineUsedUp});

  std::vector<uint8_t> noCar = currentRecord(1011);
  cCardRecord n(noCar.data(), cCardRecord::kSize);
  n.setVersion(cCardRecord::kVERSION_PREVIOUS);
  // Only the counts and the current-car index are cleared. The two car records stay in the bytes,
  // so a reader has to go by the number of cars.
  n.set(kCF_BASIC_NUM_CARS, 0);
  n.set(kCF_BASIC_TOTAL_BOUGHT, 0);
  n.set(kCF_BASIC_CURRENT_CAR, 0);
  cCardIF::CalcAllCRC(noCar.data());
  cards.push_back({"previous version card without cars", card(kFirstUid + 10, arcade::cardunit::kCARD_DATA, noCar)});
  return cards;
}

}  // namespace player_cards
