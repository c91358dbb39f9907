// The platform's credit service as the game sees it: the credit configuration, the running
// credit data of each player and the credit bookkeeping, and the amCredit* calls. Coins come
// from the base board's coin counters, which _sArcadeManager::execute polls every frame.
//
// Credit configuration (AM_CREDIT_CONFIG, 32 bytes; the ranges are those setCreditConfig
// accepts):
//   0  maximum credits per player, 9..99 (credits beyond it are not given)
//   1  maximum service credits per player, 1..99
//   2  players, 1..4
//   3  coin chutes: 0 all slots credit player 1, 1 slot n credits player n
//   4  service credits: 0 all go to player 1, 1 per player
//   5  not used
//   6  maximum-credit adjustment: 1 limits byte 0 to 9 in region 0 and 24 in regions 1, 2
//   7  free play (1 on)
//   8  coin multiplier of slot 1, 1..9 (units per coin)
//   9  coin multiplier of slots 2 to 4, 1..9
//   10 bonus: 0 none, else 2..9 units give one extra unit
//   11 coins per credit, 1..9
//   12..19 credit cost of credit modes 0 to 7, 1..9
//   20..31 not used (0)
#pragma once

#include <cstdint>

constexpr int AM_CREDIT_PLAYER_MAX = 4;
constexpr int AM_CREDIT_MODE_MAX = 8;
constexpr int AM_CREDIT_SLOT_MAX = 4;

enum AM_CREDIT_CONFIG_BYTE : int {
  AM_CREDIT_CFG_MAX_CREDIT = 0,
  AM_CREDIT_CFG_MAX_SERVICE = 1,
  AM_CREDIT_CFG_PLAYERS = 2,
  AM_CREDIT_CFG_CHUTE_PER_PLAYER = 3,
  AM_CREDIT_CFG_SERVICE_PER_PLAYER = 4,
  AM_CREDIT_CFG_MAX_CREDIT_ADJUST = 6,
  AM_CREDIT_CFG_FREE_PLAY = 7,
  AM_CREDIT_CFG_COIN_MULTI_1 = 8,
  AM_CREDIT_CFG_COIN_MULTI_2 = 9,
  AM_CREDIT_CFG_BONUS = 10,
  AM_CREDIT_CFG_COINS_PER_CREDIT = 11,
  AM_CREDIT_CFG_COST = 12,  // 12 + mode
};

struct AM_CREDIT_CONFIG {
  uint8_t byte[32];
};

// Running credit data of one player, in the order of its stored bytes.
struct AM_CREDIT_DATA {
  uint8_t credit;         // byte 0
  uint8_t coinRemain;     // byte 1: coin units towards the next credit
  uint8_t coinPerCredit;  // byte 2: the per-player setting, from configuration byte 11
  uint8_t bonusCount;     // byte 3
  uint8_t serviceCredit;  // byte 4: how many of the credits came from the service switch
};

// Credit bookkeeping: eight counters in this order.
struct AM_CREDIT_BOOKKEEPING {
  uint32_t coin[AM_CREDIT_SLOT_MAX];  // coins of slots 1 to 4
  uint32_t totalCoin;
  uint32_t coinCredit;     // credits bought with coins
  uint32_t serviceCredit;  // credits given by the service switch
  uint32_t totalCredit;
};

// 0 no credit and no coin in, 1 some in but fewer credits than the mode costs, 2 enough (or
// free play). 0 also for an unknown player or mode, or while the service is not running.
int32_t amCreditGetStatus(int32_t player, int32_t mode);
// When the status is 2, takes the mode's cost from the credits (not in free play): true.
bool amCreditIsEnough(int32_t player, int32_t mode);
// The next queued coin sound request: 1 a coin, 2 a service credit; 0 when none is queued.
int32_t amCreditGetSound();
// Stores the coin distribution (two values the credit rule does not use); 0.
int32_t amCreditSetDistribution(int32_t a, int32_t b);
// The service's own credit text: "FREE PLAY", "CREDIT(S) n" or "CREDIT(S) n r/p". Valid until
// the next call for the same player.
const char* amCreditGetCreditString(int32_t player);
// Clears every player's credit data and the bookkeeping; the next _sArcadeManager::execute
// writes both records. 0.
int32_t amCreditClear();
