// cDriverClass: a player's driver class, "--" to "SS", with its class points, kept in every
// player record and on the card, and the rule that moves it after each battle. The rule's
// point tables and limits are the game settings' (cGameDB); without settings every table value
// and limit reads 0.
#pragma once

#include <cstdint>

struct cGameSetting;

// The player's run going into a battle: on a run of wins (at least two), of losses, or neither.
enum CONTINUOUS_WIN_LOSE : int32_t {
  kCONTINUOUS_LOSE = -1,
  kCONTINUOUS_NONE = 0,
  kCONTINUOUS_WIN = 1,
};

class cDriverClass {
public:
  static constexpr int32_t kClassMax = 16;  // "SS"
  static constexpr int32_t kPointsMax = 100;
  static constexpr int32_t kPridePointsMax = 99999;

  enum STATE : int32_t {
    kSTATE_NORMAL = 0,
    kSTATE_PROMOTION_CHALLENGE = 1,
    kSTATE_DEMOTION_DANGER = 2,
  };

  // What a battle did to the class, as the result screens tell it.
  enum RESULT : int32_t {
    kRESULT_POINTS = 0,  // also 7 to 10: an ordinary change of points
    kRESULT_CHALLENGE_REACHED = 1,
    kRESULT_PROMOTION_FAILED = 2,
    kRESULT_DANGER_REACHED = 3,
    kRESULT_DANGER_AVERTED = 4,
    kRESULT_PROMOTED = 5,
    kRESULT_DEMOTED = 6,
    kRESULT_POINTS_WIN = 7,
    kRESULT_POINTS_LOSS = 8,
    kRESULT_PRIDE_WIN = 9,
    kRESULT_PRIDE_LOSS = 10,
    kRESULT_CHALLENGE_CARRIED = 11,
    kRESULT_DANGER_CARRIED = 12,
  };

  // The text of class n, or of this class for n = -1; "--" outside 0..16.
  const char* getClassLetter(int32_t n = -1) const;
  static const char* static_getClassLetter(int32_t n);

  // The tier of a class in the point tables: 0 (D) for class 0 and below, then three classes a
  // tier up to 4 (S), which class 16 shares.
  static int32_t getTier(int32_t classIndex);
  // The table column of an opponent: the class difference + 3 within 0..6, or 0..5 under the
  // cap of an event battle.
  static int32_t getColumn(int32_t opponentClass, int32_t ownClass, bool capped);

  // Applies one battle: result > 0 a win, 0 neither (a win against the computer), < 0 a loss.
  // The column is capped when the game session's current race is an event battle.
  int32_t updateClass(int32_t opponentClass, int32_t result, CONTINUOUS_WIN_LOSE streak);
  // The same against given settings and cap.
  int32_t updateClass(int32_t opponentClass, int32_t result, CONTINUOUS_WIN_LOSE streak, const cGameSetting& setting,
                      bool capped);

  int32_t state = kSTATE_NORMAL;
  int32_t classIndex = 0;
  int32_t points = 0;
  int32_t counter = 0;

private:
  int32_t updatePride(int32_t result, const cGameSetting& setting);
  int32_t updateBelowPride(int32_t column, int32_t result, CONTINUOUS_WIN_LOSE streak, const cGameSetting& setting);
};
