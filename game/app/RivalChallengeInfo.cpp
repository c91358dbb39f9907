// The challenging rival and its record shown as a player's.
#include "game/app/RivalChallengeInfo.h"

#include <cstring>

#include "game/app/seam/PlayerRecord.h"
#include "game/app/seam/RivalTable.h"
#include "game/playerdata/RivalDB.h"

namespace {

// The team value of a player record from the rival's class word: bit 4 of the word becomes
// bit 7 of the value, bit 3 becomes bit 0.
uint16_t teamValue(uint32_t classWord) {
  return static_cast<uint16_t>((((classWord >> 4) << 7) & 0xFFu) | ((classWord >> 3) & 1u));
}

}  // namespace

cRivalChallengeInfo::cRivalChallengeInfo()
    : szRivalKey{},
      aucBlock{},
      ulCourseKey(kNoCourseKey),
      aslWord{},
      fMidRange(kDefaultMidRange),
      fFarRange(kDefaultFarRange),
      pPlayerData(iPlayerRecord::create()) {
  if (pPlayerData != nullptr) pPlayerData->init();
}

cRivalChallengeInfo::~cRivalChallengeInfo() { delete pPlayerData; }

void cRivalChallengeInfo::setupPlayerData() {
  if (szRivalKey[0] == '\0' || pPlayerData == nullptr) return;
  const iRivalTable* table = iRivalTable::get();
  char key[kKeySize];
  std::memcpy(key, szRivalKey, sizeof key);
  key[kKeySize - 1] = '\0';  // the key field need not end inside itself
  const cRivalData* rival = table != nullptr ? table->findRivalRecord(key) : nullptr;
  if (rival == nullptr) return;

  iPlayerRecord& record = *pPlayerData;
  record.setName(rival->szName);
  if (rival->szTeam[0] != '\0') {
    record.setTeamName(rival->szTeam);
    record.setSecondID(0);
    record.setRecordValue16(teamValue(rival->ulFlags));
  } else {
    record.setTeamName(kNoTeamName);
    record.setSecondID(-1);
    record.setRecordValue16(0);
  }
  record.setArea(rival->uHomeArea);
  record.initGarage();
  record.addGarageCar(rival->carSpec, false);
}
