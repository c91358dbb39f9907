// The desktop credit handler: coins and credits from keys (Shift held: Page Up a coin, Page
// Down a credit), counted here.
#include "engine/system/Interface.h"
#include "game/util/Credit.h"
#include "game/util/System.h"

#include <cstdio>

namespace {
bool validMode(int32_t mode) { return mode >= 0 && mode < 4; }
const cConfig* config() { return cSystem::getConfig(); }
// A missing configuration or a setting below 2 counts as 1, so a coin is never worth nothing.
int32_t multiplier() {
  const cConfig* c = config();
  return c != nullptr && c->nCreditMulti > 1 ? c->nCreditMulti : 1;
}
int32_t bonus() {
  const cConfig* c = config();
  return c != nullptr ? c->nCreditBonus : 0;
}
// The counters are single bytes: 255 + 1 stays at 255 here, where a plain cast would wrap to 0.
uint8_t saturate(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
}  // namespace

void cCreditPC::initialize() {
  cCredit::initialize();
  m_ucCredits = 0;
  m_ucRemain = 0;
  m_ucBonus = 0;
  m_nCoinBase = 1;
  for (int32_t& cost : m_anCost) cost = -1;
  bFreePlay = false;
}

void cCreditPC::setCreditParam() {
  const cConfig* c = config();
  // Without a configuration the costs, coin base and free play flag keep their earlier values.
  if (c == nullptr) return;
  bFreePlay = c->bFreePlay;
  m_anCost[0] = c->nCreditGameStart;
  m_anCost[1] = c->nCreditContinue;
  m_anCost[2] = c->nCreditBuyCard;
  m_anCost[3] = c->nCreditBuyCar;
  m_nCoinBase = c->nCreditBase;
}

void cCreditPC::addCredit() {
  m_ucCredits = saturate(m_ucCredits + 1);
}

// Turns one coin into credits and a remainder. With multiplier 1, bonus 2 and coin base 3,
// starting from zero, the first coin leaves remainder 1 and bonus count 1; the second makes the
// remainder 2, the bonus adds one, and 3 / 3 gives one credit with nothing left over.
void cCreditPC::insertCoin() {
  const int32_t m = multiplier();
  int32_t remain = m_ucRemain + m;
  const int32_t b = bonus();
  // A bonus below 2 turns the extra coins off; with 0 the loop would never end.
  if (b >= 2) {
    int32_t counter = m_ucBonus + m;
    while (counter >= b) {
      ++remain;
      counter -= b;
    }
    m_ucBonus = saturate(counter);
  }
  int32_t credits = m_ucCredits;
  // A base below 2 makes each coin a credit and also keeps a base of 0 out of the division.
  if (m_nCoinBase < 2) {
    credits += remain;
    remain = 0;
  } else {
    credits += remain / m_nCoinBase;
    remain %= m_nCoinBase;
  }
  m_ucCredits = saturate(credits);
  m_ucRemain = saturate(remain);
}

void cCreditPC::execute() {
  if (!_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_SHIFT)) return;
  bool pressed = false;
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_PAGE_DOWN)) {
    addCredit();
    pressed = true;
  }
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_PAGE_UP)) {
    insertCoin();
    pressed = true;
  }
  if (!pressed) return;
  // The mode is checked first because it indexes m_anCost. Testing after both keys means one sound
  // per call, chosen by the new total.
  const bool enough = validMode(nCreditMode) && m_ucCredits >= m_anCost[nCreditMode];
  playCoinSound(enough ? "credit_cell_sound_2" : "credit_cell_sound_1");
}

bool cCreditPC::isEnough() {
  // An invalid mode is refused even in free play.
  if (!validMode(nCreditMode)) return false;
  if (bFreePlay || getCoinCost(true, nCreditMode) == 0) return true;
  const int32_t cost = m_anCost[nCreditMode];
  if (m_ucCredits < cost) return false;
  m_ucCredits = saturate(m_ucCredits - cost);
  m_ucBonus = 0;
  return true;
}

// With a cost of 2, credits of 0, 1 and 2 give 0, 1 and 2. Zero credits give 0 even if the mode
// costs nothing.
int32_t cCreditPC::getStatus() {
  if (bFreePlay) return 2;
  if (m_ucCredits == 0) return 0;
  if (validMode(nCreditMode) && m_ucCredits < m_anCost[nCreditMode]) return 1;
  return 2;
}

int32_t cCreditPC::getCreditCost(int32_t mode) const { return validMode(mode) ? m_anCost[mode] : -1; }

int32_t cCreditPC::getCoinCost(bool withCurrent, int32_t mode) const {
  if (!validMode(mode)) return -1;
  return countCoins(withCurrent ? m_ucCredits : 0, withCurrent ? m_ucRemain : 0, withCurrent ? m_ucBonus : 0,
                    m_anCost[mode], multiplier(), bonus(), m_nCoinBase);
}

int32_t cCreditPC::getCredits() const { return bFreePlay ? -1 : m_ucCredits; }
// With base 3, two credits and one leftover coin count as 7 coins.
int32_t cCreditPC::getCoins() const { return bFreePlay ? -1 : m_ucCredits * m_nCoinBase + m_ucRemain; }

// The parity of n picks between two alternating messages. The "Require" text sits in m_strCredit,
// so the next such call overwrites it.
const char* cCreditPC::getCreditString(int32_t n) {
  if (!validMode(nCreditMode)) return "";
  if (bFreePlay || getCoinCost(false, nCreditMode) == 0) return n % 2 == 0 ? "FREE PLAY" : "PRESS START BUTTON";
  if (n % 2 != 0) {
    std::snprintf(m_strCredit, sizeof m_strCredit, "Require %02ld Credit(s)",
                  static_cast<long>(m_anCost[nCreditMode]));
    return m_strCredit;
  }
  return m_ucCredits == 0 ? "Insert Coin(s)" : "Insert More Coin(s)";
}

void cCreditPC::displayCreditInfo(uint32_t time, bool showPrompt) { displayCounters(time, showPrompt); }
