// The credit rules: coins to credits, status and payment, sound requests, clearing.
#include "cabinet/CreditService.h"

#include <cstdio>
#include <cstring>

namespace arcade {

namespace {

bool inRange(uint8_t v, uint8_t lo, uint8_t hi) { return v >= lo && v <= hi; }

}  // namespace

bool CreditService::isValidConfig(const AM_CREDIT_CONFIG& c) {
  const uint8_t* b = c.byte;
  if (!inRange(b[0], 9, 99) || !inRange(b[1], 1, 99) || !inRange(b[2], 1, 4)) return false;
  if (b[3] >= 2 || b[4] >= 2 || b[6] >= 2 || b[7] >= 2) return false;
  if (!inRange(b[8], 1, 9) || !inRange(b[9], 1, 9)) return false;
  if (b[10] != 0 && !inRange(b[10], 2, 9)) return false;
  if (!inRange(b[11], 1, 9)) return false;
  for (int i = 12; i <= 19; ++i) {
    if (!inRange(b[i], 1, 9)) return false;
  }
  return true;
}

AM_CREDIT_CONFIG CreditService::defaultConfig() {
  AM_CREDIT_CONFIG c{};
  c.byte[AM_CREDIT_CFG_MAX_CREDIT] = 9;
  c.byte[AM_CREDIT_CFG_MAX_SERVICE] = 9;
  c.byte[AM_CREDIT_CFG_PLAYERS] = 1;
  c.byte[AM_CREDIT_CFG_COIN_MULTI_1] = 1;
  c.byte[AM_CREDIT_CFG_COIN_MULTI_2] = 1;
  c.byte[AM_CREDIT_CFG_COINS_PER_CREDIT] = 1;
  for (int m = 0; m < AM_CREDIT_MODE_MAX; ++m) c.byte[AM_CREDIT_CFG_COST + m] = 1;
  return c;
}

void CreditService::start(const AM_CREDIT_CONFIG& config, const AM_CREDIT_DATA* data,
                          const AM_CREDIT_BOOKKEEPING& bookkeeping) {
  std::lock_guard<std::mutex> lock(mutex_);
  config_ = config;
  bookkeeping_ = bookkeeping;
  const uint8_t maxCredit = config_.byte[AM_CREDIT_CFG_MAX_CREDIT];
  const uint8_t maxService = config_.byte[AM_CREDIT_CFG_MAX_SERVICE];
  for (int p = 0; p < AM_CREDIT_PLAYER_MAX; ++p) {
    AM_CREDIT_DATA d = data != nullptr ? data[p] : AM_CREDIT_DATA{};
    // A new configuration applies at once: its coins per credit and its limits.
    if (d.coinPerCredit != config_.byte[AM_CREDIT_CFG_COINS_PER_CREDIT]) dataChanged_ = true;
    d.coinPerCredit = config_.byte[AM_CREDIT_CFG_COINS_PER_CREDIT];
    if (d.credit > maxCredit) d.credit = maxCredit;
    if (d.serviceCredit > maxService) d.serviceCredit = maxService;
    if (d.serviceCredit > d.credit) d.serviceCredit = d.credit;
    data_[p] = d;
  }
  soundHead_ = soundCount_ = 0;
  running_ = true;
}

void CreditService::stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  running_ = false;
  useCredit_ = true;
  config_ = AM_CREDIT_CONFIG{};
  for (auto& d : data_) d = AM_CREDIT_DATA{};
  bookkeeping_ = AM_CREDIT_BOOKKEEPING{};
  dataChanged_ = bookkeepingChanged_ = false;
  soundHead_ = soundCount_ = 0;
  distribution_[0] = distribution_[1] = 0;
}

bool CreditService::running() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_;
}

int CreditService::playerOfSlot(int slot) const {
  if (config_.byte[AM_CREDIT_CFG_CHUTE_PER_PLAYER] == 0) return 0;
  return slot < config_.byte[AM_CREDIT_CFG_PLAYERS] ? slot : 0;
}

void CreditService::queueSoundLocked(int32_t request) {
  if (soundCount_ == kSoundQueue) return;  // a burst of coins: the extra sounds are dropped
  sounds_[(soundHead_ + soundCount_) % kSoundQueue] = request;
  ++soundCount_;
}

void CreditService::insertCoins(int slot, uint32_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!running_ || slot < 0 || slot >= AM_CREDIT_SLOT_MAX || count == 0) return;
  bookkeeping_.coin[slot] += count;
  bookkeeping_.totalCoin += count;
  bookkeepingChanged_ = true;
  if (!useCredit_) return;

  AM_CREDIT_DATA& d = data_[playerOfSlot(slot)];
  const uint32_t m = config_.byte[slot == 0 ? AM_CREDIT_CFG_COIN_MULTI_1 : AM_CREDIT_CFG_COIN_MULTI_2];
  const uint32_t bonus = config_.byte[AM_CREDIT_CFG_BONUS];
  const uint32_t perCredit = d.coinPerCredit;
  const uint32_t maxCredit = config_.byte[AM_CREDIT_CFG_MAX_CREDIT];
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t units = d.coinRemain + m;
    uint32_t b = d.bonusCount;
    if (bonus > 1) {
      b += m;
      while (b >= bonus) {
        ++units;
        b -= bonus;
      }
    }
    uint32_t formed = 0;
    if (perCredit < 2) {
      formed = units;
      units = 0;
    } else {
      formed = units / perCredit;
      units -= formed * perCredit;
    }
    const uint32_t before = d.credit;
    const uint32_t after = before + formed > maxCredit ? (before > maxCredit ? before : maxCredit) : before + formed;
    d.credit = static_cast<uint8_t>(after);
    d.coinRemain = static_cast<uint8_t>(units);
    d.bonusCount = static_cast<uint8_t>(b);
    bookkeeping_.coinCredit += after - before;
    bookkeeping_.totalCredit += after - before;
    queueSoundLocked(1);
  }
  dataChanged_ = true;
}

void CreditService::serviceCredits(int player, uint32_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!running_ || player < 0 || player >= AM_CREDIT_PLAYER_MAX || count == 0) return;
  if (config_.byte[AM_CREDIT_CFG_SERVICE_PER_PLAYER] == 0 || player >= config_.byte[AM_CREDIT_CFG_PLAYERS]) player = 0;
  AM_CREDIT_DATA& d = data_[player];
  for (uint32_t i = 0; i < count; ++i) {
    if (d.credit >= config_.byte[AM_CREDIT_CFG_MAX_CREDIT] ||
        d.serviceCredit >= config_.byte[AM_CREDIT_CFG_MAX_SERVICE]) {
      break;
    }
    ++d.credit;
    ++d.serviceCredit;
    ++bookkeeping_.serviceCredit;
    ++bookkeeping_.totalCredit;
    dataChanged_ = bookkeepingChanged_ = true;
    queueSoundLocked(2);
  }
}

void CreditService::setUseCredit(bool use) {
  std::lock_guard<std::mutex> lock(mutex_);
  useCredit_ = use;
}

int32_t CreditService::statusLocked(int player, int mode) const {
  if (!running_ || player < 0 || player >= config_.byte[AM_CREDIT_CFG_PLAYERS] || player >= AM_CREDIT_PLAYER_MAX ||
      mode < 0 || mode >= AM_CREDIT_MODE_MAX) {
    return 0;
  }
  if (config_.byte[AM_CREDIT_CFG_FREE_PLAY] == 1) return 2;
  const AM_CREDIT_DATA& d = data_[player];
  if (d.credit >= config_.byte[AM_CREDIT_CFG_COST + mode]) return 2;
  return d.credit != 0 || d.coinRemain != 0 ? 1 : 0;
}

int32_t CreditService::status(int player, int mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  return statusLocked(player, mode);
}

bool CreditService::takeIfEnough(int player, int mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (statusLocked(player, mode) != 2) return false;
  if (config_.byte[AM_CREDIT_CFG_FREE_PLAY] == 1) return true;
  AM_CREDIT_DATA& d = data_[player];
  d.credit = static_cast<uint8_t>(d.credit - config_.byte[AM_CREDIT_CFG_COST + mode]);
  if (d.serviceCredit > d.credit) d.serviceCredit = d.credit;
  dataChanged_ = true;
  return true;
}

int32_t CreditService::popSound() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (soundCount_ == 0) return 0;
  const int32_t s = sounds_[soundHead_];
  soundHead_ = (soundHead_ + 1) % kSoundQueue;
  --soundCount_;
  return s;
}

void CreditService::setDistribution(int32_t a, int32_t b) {
  std::lock_guard<std::mutex> lock(mutex_);
  distribution_[0] = a;
  distribution_[1] = b;
}

void CreditService::distribution(int32_t* a, int32_t* b) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (a != nullptr) *a = distribution_[0];
  if (b != nullptr) *b = distribution_[1];
}

const char* CreditService::creditString(int player) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (player < 0 || player >= AM_CREDIT_PLAYER_MAX) return "";
  char* out = text_[player];
  if (!running_) {
    out[0] = '\0';
  } else if (config_.byte[AM_CREDIT_CFG_FREE_PLAY] == 1) {
    std::snprintf(out, sizeof text_[player], "FREE PLAY");
  } else {
    const AM_CREDIT_DATA& d = data_[player];
    if (d.coinPerCredit >= 2 && d.coinRemain != 0) {
      std::snprintf(out, sizeof text_[player], "CREDIT(S) %u %u/%u", d.credit, d.coinRemain, d.coinPerCredit);
    } else {
      std::snprintf(out, sizeof text_[player], "CREDIT(S) %u", d.credit);
    }
  }
  return out;
}

int32_t CreditService::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& d : data_) {
    d = AM_CREDIT_DATA{};
    d.coinPerCredit = config_.byte[AM_CREDIT_CFG_COINS_PER_CREDIT];
  }
  bookkeeping_ = AM_CREDIT_BOOKKEEPING{};
  dataChanged_ = bookkeepingChanged_ = true;
  return 0;
}

void CreditService::takeChanges(bool* data, bool* bookkeeping) {
  std::lock_guard<std::mutex> lock(mutex_);
  *data = dataChanged_;
  *bookkeeping = bookkeepingChanged_;
  dataChanged_ = bookkeepingChanged_ = false;
}

void CreditService::snapshot(AM_CREDIT_CONFIG* config, AM_CREDIT_DATA* data, AM_CREDIT_BOOKKEEPING* bookkeeping) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (config != nullptr) *config = config_;
  if (data != nullptr) std::memcpy(data, data_, sizeof data_);
  if (bookkeeping != nullptr) *bookkeeping = bookkeeping_;
}

}  // namespace arcade
