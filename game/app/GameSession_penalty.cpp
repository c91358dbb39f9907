// The card penalty counters: network cuts and power-offs in battles, counted on the player's
// card and in the operator's bookkeeping, and their recovery play by play.
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/seam/CardIF.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/util/System.h"

namespace {

// A counter of the card's penalty word.
struct sField {
  uint32_t shift;
  uint32_t max;
};
constexpr sField kRecover = {16, 7};
constexpr sField kNetworkCut = {19, 31};
constexpr sField kPowerOff = {24, 15};

uint32_t fieldOf(uint32_t word, sField f) { return (word >> f.shift) & f.max; }
uint32_t withField(uint32_t word, sField f, uint32_t value) {
  return (word & ~(f.max << f.shift)) | ((value & f.max) << f.shift);
}

// Raises or lowers a counter of the card's word by steps single steps, each stopping at the
// field's limit (so more steps than the field's range change nothing further).
void raise(iCardIF* card, sField f, uint32_t steps) {
  if (card == nullptr) return;
  const uint32_t word = card->getPenaltyWord();
  uint32_t value = fieldOf(word, f);
  for (uint32_t i = 0; i < steps && value < f.max; ++i) ++value;
  card->setPenaltyWord(withField(word, f, value));
}
void lower(iCardIF* card, sField f, uint32_t steps) {
  if (card == nullptr) return;
  const uint32_t word = card->getPenaltyWord();
  uint32_t value = fieldOf(word, f);
  for (uint32_t i = 0; i < steps && value > 0; ++i) --value;
  card->setPenaltyWord(withField(word, f, value));
}
uint32_t read(const iCardIF* card, sField f) { return card != nullptr ? fieldOf(card->getPenaltyWord(), f) : 0; }

void requestWrite(iCardIF* card, cJobDesc* job) {
  if (card != nullptr) card->reqWriteCheatCounter(job);
}

// Counts in the bookkeeping and writes the battery-backed memory back.
void book(void (cBookKeeping::*count)()) {
  cSystem* system = cSystem::_pInstance;
  if (system == nullptr) return;
  (system->Backup.getBookKeeping().*count)();
  system->Backup.update();
}

// One step of a counter of the card's word, counted in the bookkeeping first, then written.
void countedStep(cJobDesc* job, void (cBookKeeping::*count)(), sField f, int32_t direction) {
  iCardIF* card = iCardIF::get();
  book(count);
  if (direction > 0) {
    raise(card, f, 1);
  } else {
    lower(card, f, 1);
  }
  requestWrite(card, job);
}

uint32_t recoverDueCount(const cGameSession& session) {
  const iPlayerRecord* record = session.getCurrentPlayerRecord();
  return record != nullptr ? record->getRecoverDueCount() : 0u;
}

}  // namespace

bool cGameSession::reqIncrementWanDisconnectCheatCounter(cJobDesc* job) {
  if (job == nullptr) return false;
  bOpponentDisconnected = false;
  countedStep(job, &cBookKeeping::incCheatCounter0, kNetworkCut, +1);
  return true;
}

bool cGameSession::reqDecrementWanDisconnectCheatCounter(cJobDesc* job) {
  if (job == nullptr) return false;
  if (!bOpponentDisconnected) {
    countedStep(job, &cBookKeeping::decCheatCounter0, kNetworkCut, -1);
    return true;
  }
  // The cut was the opponent's: the counted cut stays, and the player's recovery is due.
  resetRecoverCounter();
  ulFlags |= kFLAG_NETWORK_CUT_RECOVERED;
  requestWrite(iCardIF::get(), job);
  return true;
}

bool cGameSession::reqIncrementPowerOffCheatCounter(cJobDesc* job) {
  if (job == nullptr) return false;
  countedStep(job, &cBookKeeping::incCheatCounter1, kPowerOff, +1);
  return true;
}

bool cGameSession::reqDecrementPowerOffCheatCounter(cJobDesc* job) {
  if (job == nullptr) return false;
  countedStep(job, &cBookKeeping::decCheatCounter1, kPowerOff, -1);
  return true;
}

bool cGameSession::reqRecoverCardCheatCounter(cJobDesc* job) {
  if (job == nullptr) return false;
  iCardIF* card = iCardIF::get();
  const uint32_t due = recoverDueCount(*this);
  if (read(card, kRecover) >= 2) {
    lower(card, kRecover, 1);
    requestWrite(card, job);
    return true;
  }
  // 21 plays in 100 recover nothing.
  if (_pRandom() % 100 <= 20) return true;
  lower(card, kRecover, 1);
  const cGameDB* db = cGameDB::_pInstance;
  const cGameSetting* setting = db != nullptr ? db->pSetting : nullptr;
  if (setting != nullptr) {
    lower(card, kNetworkCut, setting->WanDisconnectCounterRecover);
    lower(card, kPowerOff, setting->PowerOffCounterRecover);
  }
  raise(card, kRecover, due);
  requestWrite(card, job);
  return true;
}

bool cGameSession::reqAllClearCardCheatCounter(cJobDesc* job) {
  if (job == nullptr) return false;
  iCardIF* card = iCardIF::get();
  lower(card, kNetworkCut, read(card, kNetworkCut));
  lower(card, kPowerOff, read(card, kPowerOff));
  resetRecoverCounter();
  if (card != nullptr) card->incCheatConviction();
  requestWrite(card, job);
  return true;
}

void cGameSession::resetRecoverCounter() {
  iCardIF* card = iCardIF::get();
  const uint32_t due = recoverDueCount(*this);
  const uint32_t recover = read(card, kRecover);
  if (due >= recover) raise(card, kRecover, due - recover);
}
