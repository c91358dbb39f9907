// The driver class rule.
#include "game/playerdata/DriverClass.h"

#include <algorithm>

#include "game/app/GameDB.h"
#include "game/app/GameSession.h"

namespace {

const char* const kClassLetters[cDriverClass::kClassMax + 1] = {
    "--", "D3", "D2", "D1", "C3", "C2", "C1", "B3", "B2", "B1", "A3", "A2", "A1", "S3", "S2", "S1", "SS",
};

// The settings' values are read as 32-bit words; the point changes among them may be negative.
int32_t value(uint32_t setting) { return static_cast<int32_t>(setting); }

}  // namespace

const char* cDriverClass::static_getClassLetter(int32_t n) {
  return n >= 0 && n <= kClassMax ? kClassLetters[n] : kClassLetters[0];
}

const char* cDriverClass::getClassLetter(int32_t n) const { return static_getClassLetter(n == -1 ? classIndex : n); }

int32_t cDriverClass::getTier(int32_t c) {
  if (c <= 0) return 0;
  return std::min((std::min(c, kClassMax) - 1) / 3, cGameSetting::kClasses - 1);
}

int32_t cDriverClass::getColumn(int32_t opponentClass, int32_t ownClass, bool capped) {
  const int32_t last = capped ? cGameSetting::kClassColumns - 2 : cGameSetting::kClassColumns - 1;
  return std::clamp(opponentClass - ownClass + 3, 0, last);
}

int32_t cDriverClass::updateClass(int32_t opponentClass, int32_t result, CONTINUOUS_WIN_LOSE streak) {
  static const cGameSetting kNoSetting{};
  const cGameDB* db = cGameDB::_pInstance;
  const cGameSetting& setting = db != nullptr && db->pSetting != nullptr ? *db->pSetting : kNoSetting;
  const cGameSession* session = cGameSession::_pInstance;
  return updateClass(opponentClass, result, streak, setting, session != nullptr && session->bEventBattle);
}

int32_t cDriverClass::updateClass(int32_t opponentClass, int32_t result, CONTINUOUS_WIN_LOSE streak,
                                  const cGameSetting& setting, bool capped) {
  if (classIndex >= kClassMax) return updatePride(result, setting);
  return updateBelowPride(getColumn(opponentClass, classIndex, capped), result, streak, setting);
}

int32_t cDriverClass::updatePride(int32_t result, const cGameSetting& setting) {
  int32_t code;
  if (result < 0 && state == kSTATE_DEMOTION_DANGER) {
    classIndex = kClassMax - 1;
    counter = 0;
    points = value(setting.DroppedDownPointBegin);
    state = kSTATE_NORMAL;
    return kRESULT_DEMOTED;
  }
  if (result == 0 && state == kSTATE_DEMOTION_DANGER) return kRESULT_DANGER_CARRIED;
  if (result > 0 && state == kSTATE_DEMOTION_DANGER) {
    state = kSTATE_NORMAL;
    points = value(setting.Pride_WinnerAddition);
    code = kRESULT_DANGER_AVERTED;
  } else {
    int32_t change = value(setting.Pride_Loseraddition);
    if (result > 0) change = value(setting.Pride_WinnerAddition);
    if (result == 0) change = value(setting.Pride_NoContestAddition);
    points += change;
    if (points <= 0) {
      points = 0;
      state = kSTATE_DEMOTION_DANGER;
      code = kRESULT_DANGER_REACHED;
    } else {
      code = result < 0 ? kRESULT_PRIDE_LOSS : kRESULT_PRIDE_WIN;
    }
  }
  points = std::clamp(points, 0, kPridePointsMax);
  return code;
}

int32_t cDriverClass::updateBelowPride(int32_t column, int32_t result, CONTINUOUS_WIN_LOSE streak,
                                       const cGameSetting& setting) {
  const int32_t tier = getTier(classIndex);
  if (result < 0) {
    if (state == kSTATE_DEMOTION_DANGER) {
      // Losses in demotion danger count up to the setting; the one that reaches it demotes.
      ++counter;
      if (counter < value(setting.LosesToDroppedDown)) return kRESULT_POINTS;
      state = kSTATE_NORMAL;
      counter = 0;
      points = value(setting.DroppedDownPointBegin);
      if (classIndex <= 0) {
        classIndex = 0;
        return kRESULT_POINTS;
      }
      --classIndex;
      return kRESULT_DEMOTED;
    }
    counter = 0;
    if (state == kSTATE_PROMOTION_CHALLENGE) {
      state = kSTATE_NORMAL;
      points = value(setting.PromotionFailedPointBegin);
      return kRESULT_PROMOTION_FAILED;
    }
    const auto& table = streak == kCONTINUOUS_LOSE ? setting.LoserAdditionCnt : setting.LoserAddition;
    points += table[tier][column];
    if (points <= 0) {
      points = 0;
      if (classIndex > 1) {
        state = kSTATE_DEMOTION_DANGER;
        return kRESULT_DANGER_REACHED;
      }
      state = kSTATE_NORMAL;
      return kRESULT_POINTS;
    }
    if (points <= kPointsMax - 1) return kRESULT_POINTS_LOSS;
    state = kSTATE_PROMOTION_CHALLENGE;
    points = kPointsMax;
    return kRESULT_CHALLENGE_REACHED;
  }

  const auto& winTable = streak == kCONTINUOUS_WIN ? setting.WinnerAdditionCnt : setting.WinnerAddition;
  if (state == kSTATE_PROMOTION_CHALLENGE) {
    if (result == 0) return kRESULT_CHALLENGE_CARRIED;
    ++counter;
    if (counter < value(setting.WinsToPromote)) return kRESULT_POINTS;
    state = kSTATE_NORMAL;
    counter = 0;
    ++classIndex;
    points = value(classIndex == kClassMax ? setting.Pride_StartPoint : setting.PromotionSuccessPointBegin);
    return kRESULT_PROMOTED;
  }
  if (state == kSTATE_DEMOTION_DANGER) {
    if (result == 0) return kRESULT_DANGER_CARRIED;
    state = kSTATE_NORMAL;
    counter = 0;
    points = winTable[tier][column];
    return kRESULT_DANGER_AVERTED;
  }
  points += result == 0 ? setting.ComWinAddition[tier][column] : winTable[tier][column];
  if (points > kPointsMax - 1) {
    state = kSTATE_PROMOTION_CHALLENGE;
    points = kPointsMax;
    return kRESULT_CHALLENGE_REACHED;
  }
  state = kSTATE_NORMAL;
  return kRESULT_POINTS_WIN;
}
