// arcade::CreditService: the credit rules behind the amCredit* calls. One instance, run by the
// platform manager; every operation takes the service's lock, so the input and network threads
// may call in while the main thread runs the frame.
//
// Coin rule, per coin on a slot with multiplier M (configuration byte 8 or 9), bonus B (byte
// 10) and the player's coins per credit P (data byte 2): the remainder u += M; when B > 1 the
// bonus counter b += M and while b >= B one more unit is added (u += 1, b -= B); then when
// P < 2 every unit becomes a credit, else while u >= P one credit is formed (u -= P). Credits
// stop at the maximum (byte 0); the coins are counted in the bookkeeping in any case.
#pragma once

#include "cabinet/Credit.h"

#include <mutex>

namespace arcade {

class CreditService {
public:
  static bool isValidConfig(const AM_CREDIT_CONFIG& config);
  static AM_CREDIT_CONFIG defaultConfig();

  void start(const AM_CREDIT_CONFIG& config, const AM_CREDIT_DATA* data, const AM_CREDIT_BOOKKEEPING& bookkeeping);
  void stop();
  bool running() const;

  // count coins into slot 0..3; with use-credit off they are only counted.
  void insertCoins(int slot, uint32_t count);
  void serviceCredits(int player, uint32_t count);
  // While off (the test mode), coins are counted but not turned into credits.
  void setUseCredit(bool use);

  int32_t status(int player, int mode);
  bool takeIfEnough(int player, int mode);
  int32_t popSound();
  void setDistribution(int32_t a, int32_t b);
  void distribution(int32_t* a, int32_t* b) const;
  const char* creditString(int player);
  int32_t clear();

  // Whether data or bookkeeping changed since the last call; clears the flags.
  void takeChanges(bool* data, bool* bookkeeping);
  void snapshot(AM_CREDIT_CONFIG* config, AM_CREDIT_DATA* data, AM_CREDIT_BOOKKEEPING* bookkeeping) const;

private:
  static constexpr int kSoundQueue = 32;

  int32_t statusLocked(int player, int mode) const;
  int playerOfSlot(int slot) const;
  void queueSoundLocked(int32_t request);

  mutable std::mutex mutex_;
  bool running_ = false;
  bool useCredit_ = true;
  AM_CREDIT_CONFIG config_{};
  AM_CREDIT_DATA data_[AM_CREDIT_PLAYER_MAX]{};
  AM_CREDIT_BOOKKEEPING bookkeeping_{};
  bool dataChanged_ = false;
  bool bookkeepingChanged_ = false;
  int32_t sounds_[kSoundQueue]{};
  int soundHead_ = 0;
  int soundCount_ = 0;
  int32_t distribution_[2] = {0, 0};
  char text_[AM_CREDIT_PLAYER_MAX][32]{};
};

}  // namespace arcade
