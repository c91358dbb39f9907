// The cabinet's credit handler: the platform's credit service counts the coins.
#include "cabinet/ArcadeManager.h"
#include "cabinet/Credit.h"
#include "game/app/Application.h"
#include "game/input/Ui.h"
#include "game/util/Credit.h"
#include "game/util/SettingFile.h"
#include "game/util/System.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
const AM_CREDIT_CONFIG& platformConfig() { return arcade::_sArcadeManager::_arcadeContext.creditConfig; }
const AM_CREDIT_DATA& platformData() { return arcade::_sArcadeManager::_arcadeContext.creditData[0]; }
bool validMode(int32_t mode) { return mode >= 0 && mode < AM_CREDIT_MODE_MAX; }

// The platform stores coins a credit and each cost from 1 to 9 and refuses a whole
// configuration with any other value, the operator's other settings with it: a value outside
// is written as the nearest it stores, named as the settings file's value it came from.
uint8_t storable(const char* key, int32_t value, const char* what) {
  if (value >= 1 && value <= 9) return static_cast<uint8_t>(value);
  const int32_t used = value < 1 ? 1 : 9;
  const cApplication* app = cApplication::pInst;
  warnSettingReplaced(app != nullptr ? app->strSettingFile : nullptr, "Credit", key, std::to_string(value).c_str(),
                      what, std::to_string(used).c_str());
  return static_cast<uint8_t>(used);
}
}  // namespace

cCreditAM::cCreditAM(bool eepromReset) {
  nCreditMode = kCREDIT_MODE_NONE;
  m_bWriteConfig = !arcade::_sArcadeManager::_isValidCreditConfig() || eepromReset;
}

void cCreditAM::initialize() {
  cCredit::initialize();
  m_nCredits = 0;
  m_nCoinBase = 1;
  m_nCoinRemain = 0;
  m_nServiceCredits = 0;
}

void cCreditAM::setCreditParam() {
  if (m_bWriteConfig) {
    bFreePlay = false;
    const cConfig* config = cSystem::getConfig();
    const int32_t region = config != nullptr ? config->nRegion : 0;
    AM_CREDIT_CONFIG c{};
    c.byte[AM_CREDIT_CFG_MAX_CREDIT] = region == 1 || region == 2 ? 24 : 9;
    c.byte[AM_CREDIT_CFG_MAX_SERVICE] = 9;
    c.byte[AM_CREDIT_CFG_PLAYERS] = 1;
    c.byte[AM_CREDIT_CFG_MAX_CREDIT_ADJUST] = 1;
    c.byte[AM_CREDIT_CFG_FREE_PLAY] = bFreePlay ? 1 : 0;
    c.byte[AM_CREDIT_CFG_COIN_MULTI_1] = 1;
    c.byte[AM_CREDIT_CFG_COIN_MULTI_2] = 1;
    c.byte[AM_CREDIT_CFG_BONUS] = 0;
    if (config != nullptr) {
      constexpr const char* kCoins = "not a number of coins the platform stores (1 to 9)";
      constexpr const char* kCredits = "not a number of credits the platform stores (1 to 9)";
      c.byte[AM_CREDIT_CFG_COINS_PER_CREDIT] = storable("CREDIT_BASE", config->nCreditBase, kCoins);
      c.byte[AM_CREDIT_CFG_COST + 0] = storable("CREDIT_GAME_START", config->nCreditGameStart, kCredits);
      c.byte[AM_CREDIT_CFG_COST + 1] = storable("CREDIT_CONTINUE", config->nCreditContinue, kCredits);
      c.byte[AM_CREDIT_CFG_COST + 2] = storable("CREDIT_FIRST_BUY_CARD", config->nCreditBuyCard, kCredits);
      c.byte[AM_CREDIT_CFG_COST + 3] = storable("CREDIT_FIRST_BUY_CAR", config->nCreditBuyCar, kCredits);
    }
    for (int i = 16; i < 20; ++i) c.byte[i] = 1;
    arcade::_sArcadeManager::setCreditConfig(&c);
  } else {
    bFreePlay = platformConfig().byte[AM_CREDIT_CFG_FREE_PLAY] == 1;
  }
  amCreditSetDistribution(32, 0);
}

void cCreditAM::execute() {
  const AM_CREDIT_DATA& data = platformData();
  m_nCredits = data.credit;
  m_nCoinRemain = data.coinRemain;
  m_nCoinBase = data.coinPerCredit;
  m_nServiceCredits = data.serviceCredit;
  const int32_t request = amCreditGetSound();
  if (request != 1 && request != 2) return;
  const bool enough = nCreditMode != kCREDIT_MODE_NONE && amCreditGetStatus(0, nCreditMode) == 2;
  playCoinSound(enough ? "credit_cell_sound_2" : "credit_cell_sound_1");
}

bool cCreditAM::isFreePlay() const { return platformConfig().byte[AM_CREDIT_CFG_FREE_PLAY] == 1; }

bool cCreditAM::isEnough() {
  if (nCreditMode == kCREDIT_MODE_NONE) return false;
  if (isFreePlay()) {
    const cUi* ui = cUi::pInstance;
    return ui != nullptr && (ui->ucFlags & cUi::kFLAG_START) != 0;
  }
  return amCreditIsEnough(0, nCreditMode);
}

int32_t cCreditAM::getStatus() {
  if (isFreePlay()) return 2;
  return amCreditGetStatus(0, nCreditMode);
}

int32_t cCreditAM::getCreditCost(int32_t mode) const {
  if (!validMode(mode)) return -1;
  return platformConfig().byte[AM_CREDIT_CFG_COST + mode];
}

int32_t cCreditAM::getCoinCost(bool withCurrent, int32_t mode) const {
  if (!validMode(mode)) return -1;
  const AM_CREDIT_CONFIG& c = platformConfig();
  const AM_CREDIT_DATA& d = platformData();
  return countCoins(withCurrent ? d.credit : 0, withCurrent ? d.coinRemain : 0, withCurrent ? d.bonusCount : 0,
                    getCreditCost(mode), c.byte[AM_CREDIT_CFG_COIN_MULTI_1], c.byte[AM_CREDIT_CFG_BONUS],
                    d.coinPerCredit);
}

int32_t cCreditAM::getCredits() const { return isFreePlay() ? -1 : m_nCredits; }
int32_t cCreditAM::getServiceCredits() const { return isFreePlay() ? -1 : m_nServiceCredits; }
int32_t cCreditAM::getCoins() const { return isFreePlay() ? -1 : m_nCredits * m_nCoinBase + m_nCoinRemain; }

const char* cCreditAM::getCreditString(int32_t n) {
  if (nCreditMode == kCREDIT_MODE_NONE) return "";
  if (isFreePlay() || getCoinCost(false, nCreditMode) == 0) return n % 2 == 0 ? "FREE PLAY" : "PRESS START BUTTON";
  if (n % 2 != 0) {
    std::snprintf(m_strCredit, sizeof m_strCredit, "Require %02ld Credit(s)",
                  static_cast<long>(getCreditCost(nCreditMode)));
    return m_strCredit;
  }
  const char* text = nullptr;
  switch (amCreditGetStatus(0, nCreditMode)) {
    case 0: text = "Insert Coin(s)"; break;
    case 1: text = "Insert More Coin(s)"; break;
    case 2: text = "PRESS START BUTTON"; break;
    default: return m_strCredit;
  }
  std::snprintf(m_strCredit, sizeof m_strCredit, "%s", text);
  return m_strCredit;
}

void cCreditAM::displayCreditInfo(uint32_t time, bool showPrompt) { displayCounters(time, showPrompt); }

void cCreditAM::debugPrint() const {
  if (isFreePlay()) return;
  screenDummyPut(amCreditGetCreditString(0));
}
