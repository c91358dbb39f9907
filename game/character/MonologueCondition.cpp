/*
 * Decides whether a spoken line's condition holds for the player's current situation. initialize
 * takes a snapshot of the car, stage results, tune count, sex and weather and picks up the two car
 * programs; execute then raises and expires the technique flags from their event words, so
 * initialize has to run first. testCondition turns a decoded condition into test results and
 * connectors, sends each test through evalTest to the matching eval method, and folds the results
 * into one answer.
 */
#include "game/character/MonologueCondition.h"

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RivalSceneHelper.h"
#include "game/app/seam/CarProgram.h"
#include "game/app/seam/RivalTable.h"
#include "game/character/DemoBytes.h"
#include "game/character/DemoScenario.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"

// A failed decode leaves w[0] at 0, which testCondition takes as a condition that holds, so the
// caller has to heed the return value. A count of zero or below decodes successfully and holds
// too.
bool MONOLOGUE::CONDITION::decode(const uint8_t* bytes, size_t available) {
  for (int32_t& v : w) v = 0;
  if (bytes == nullptr || available < 4) return false;
  const int32_t n = demo_bytes::i32(bytes);
  if (n > kMaxWords) return false;
  if (n > 0 && !demo_bytes::fitsArray(4, static_cast<uint64_t>(n), 4, available)) return false;
  w[0] = n;
  for (int32_t i = 1; i <= n; ++i) w[i] = demo_bytes::i32(bytes + 4 * static_cast<size_t>(i));
  return true;
}

// Resets everything first, so whatever cannot be gathered (no session, helper, car record or race)
// keeps a neutral value: -1 for keys, 0 for results and flags. The program pointers are borrowed
// from the race's actors and have to stay valid for as long as execute is called.
void cMonologueCondition::initialize() {
  carKey = -1;
  for (int32_t& g : groupKeys) g = -1;
  for (int32_t& s : stageResults) s = 0;
  tuneCount = wet = female = 0;
  pPlayerProgram = pRivalProgram = nullptr;
  for (Technique& t : techniques) t = Technique{};
  cGameSession* session = cGameSession::_pInstance;
  cRivalSceneHelper* helper = session != nullptr ? session->pRivalSceneHelper : nullptr;
  if (helper != nullptr) {
    const cCarSpec& car = helper->getCurrentCarSpec();
    const cCarDB* cars = cCarDB::_pInstance;
    const cCarData* record = cars != nullptr ? cars->getCarByID(car.nCarID) : nullptr;
    if (record != nullptr) {
      long model = -1;
      long groups[4] = {-1, -1, -1, -1};
      cDemoScenario::getCarInfo(record->pszCode.get(), model, groups);
      // Moves the model number into the operand range: model 40 becomes key 274, inside the 266 to
      // 297 that evalPlayerCar compares with carKey.
      if (model >= 0) carKey = static_cast<int32_t>(model) + kKeyCarOffset;
      for (int g = 0; g < 4; ++g) groupKeys[g] = groups[g] >= 0 ? static_cast<int32_t>(groups[g]) + kKeyCarOffset : -1;
    }
    if (const iRivalTable* rivals = iRivalTable::get()) {
      for (int32_t i = 0; i < rivals->getRivalCount(); ++i) {
        const char* key = rivals->getRivalKey(i);
        const int32_t v = cDemoScenario::getStageInfo(key);
        // Stage numbers count from 1, so stage 30 lands in the last slot, 29; anything else would
        // index outside the array. When two rivals share a stage, the later one in the table
        // replaces the earlier result.
        if (v < 1 || v > kStageCount) continue;
        // Three answers share one word: 1 won, 2 lost, 4 battled. A stage with all three reads 7,
        // and stageBit masks out the one asked for.
        stageResults[v - 1] = (helper->haveWonStage(key) ? 1 : 0) | (helper->haveLostStage(key) ? 2 : 0) |
                              (helper->haveBattledStage(key) ? 4 : 0);
      }
    }
    tuneCount = helper->getTuneCount();
    female = helper->isPlayerFemale() ? 1 : 0;
  }
  const cRace* race = session != nullptr ? session->pRace : nullptr;
  if (race != nullptr) {
    wet = (race->getCourseKey() >> 24 & 0xF) == 1 ? 1 : 0;
    const cActor* own = race->getLocalActor();
    const cActor* other = race->getOtherActor();
    pPlayerProgram = own != nullptr ? own->pCarProgram : nullptr;
    pRivalProgram = other != nullptr ? other->pCarProgram : nullptr;
  }
}

void cMonologueCondition::execute() {
  const uint32_t rival = pRivalProgram != nullptr ? pRivalProgram->ulStoryEvents : 0;
  const uint32_t player = pPlayerProgram != nullptr ? pPlayerProgram->ulStoryEvents : 0;
  struct Step {
    uint32_t word;
    uint32_t bit;
    // The rows have to stay in the order of the TECHNIQUE enum, because the row number is also the
    // index into techniques.
    int32_t reload;
  } const steps[kTECH_COUNT] = {
      {rival, 1u << 0, 360}, {rival, 1u << 1, 120}, {player, 1u << 2, 2147483647},
      {player, 1u << 3, 120}, {player, 1u << 4, 120}, {player, 1u << 5, 120},
  };
  for (int32_t i = 0; i < kTECH_COUNT; ++i) {
    Technique& t = techniques[i];
    if ((steps[i].word & steps[i].bit) != 0) {
      t.flag = 1;
      t.countdown = steps[i].reload;
    }
    // The countdown drops in the same call that loads it: a reload of 120 becomes 119 at once, and
    // the 120th call clears the flag unless the bit was seen again and restarted it. The largest
    // reload in practice lasts the whole race.
    if (t.flag != 0) {
      --t.countdown;
      if (t.countdown < 1) t.flag = 0;
    }
  }
}

bool cMonologueCondition::evalOperator(long value, long operand, long op) {
  const int32_t x = static_cast<int32_t>(value), k = static_cast<int32_t>(operand);
  switch (op) {
    case 0: return x == k;
    case 1: return x != k;
    case 2: return x >= k;
    case 3: return x <= k;
    case 4: return x > k;
    case 5: return x < k;
    case 6: return x != 0 && k != 0;
    case 7: return x != 0 || k != 0;
    default: return false;
  }
}

// Apart from 6 and 7, the operators act as if the flag, as 0 or 1, were compared with 1. That is
// why "at most" (3) is true and "above" (4) is false whatever the flag.
bool cMonologueCondition::evalFlag(long flag, long op) {
  const bool set = flag != 0;
  switch (op) {
    case 0:
    case 2: return set;
    case 1:
    case 5: return !set;
    case 3: return true;
    case 4: return false;
    case 6: return set;  // both nonzero, the operand being a key
    case 7: return true;
    default: return false;
  }
}

// Operands 266 to 297 name a single car, 298 to 308 a car group. The group keys are read up to the
// first -1, so they have to be packed from the front.
bool cMonologueCondition::evalPlayerCar(long operand, long op) const {
  if (operand >= 266 && operand <= 297) return evalOperator(carKey, operand, op);
  if (operand < 298 || operand > 308) return false;
  int32_t count = 0;
  while (count < 4 && groupKeys[count] != -1) ++count;
  // Equality needs one matching group, while the other operators must hold for all of them. With
  // groups 300 and 302, "equals 302" is true and "differs from 302" is false, since the second
  // group fails it.
  if (op == 0) {
    for (int32_t g = 0; g < count; ++g) {
      if (groupKeys[g] == operand) return true;
    }
    return false;
  }
  if (count == 0) return true;
  for (int32_t g = 0; g < count; ++g) {
    if (!evalOperator(groupKeys[g], operand, op)) return false;
  }
  return true;
}

bool cMonologueCondition::evalTuneCount(long operand, long op) const { return evalOperator(tuneCount, operand, op); }

int32_t cMonologueCondition::stageBit(long operand, int32_t bit) const {
  // A stage key outside the stage table reads as a stage never raced.
  if (operand < 309 || operand > 338) return 0;
  // Operand 311 reads slot 2, which is stage 3. The result is the masked bit itself (0, 1, 2 or
  // 4), so callers may only test it for nonzero.
  return stageResults[operand - 309] & bit;
}

bool cMonologueCondition::evalWin(long operand, long op) const { return evalFlag(stageBit(operand, 1), op); }
bool cMonologueCondition::evalLose(long operand, long op) const { return evalFlag(stageBit(operand, 2), op); }
bool cMonologueCondition::evalVersus(long operand, long op) const { return evalFlag(stageBit(operand, 4), op); }

bool cMonologueCondition::evalPlayerTechnique(long operand, long op) const {
  switch (operand) {
    case 339: return evalFlag(techniques[kTECH_PLAYER_339].flag, op);
    case 340: return evalFlag(techniques[kTECH_PLAYER_340].flag, op);
    case 342: return evalFlag(techniques[kTECH_PLAYER_342].flag, op);
    case 343: return evalFlag(techniques[kTECH_PLAYER_343].flag, op);
    default: return false;
  }
}

// Operand 340 is also valid for the player's techniques but reads a different flag there, so the
// function word decides whose technique is meant.
bool cMonologueCondition::evalRivalTechnique(long operand, long op) const {
  switch (operand) {
    case 340: return evalFlag(techniques[kTECH_RIVAL_340].flag, op);
    case 341: return evalFlag(techniques[kTECH_RIVAL_341].flag, op);
    default: return false;
  }
}

bool cMonologueCondition::evalWeather(long, long op) const { return evalFlag(wet, op); }

bool cMonologueCondition::evalSex(long operand, long op) const {
  return operand == kKeyMale ? evalFlag(female == 0 ? 1 : 0, op) : evalFlag(female, op);
}

// The operator comes before the operand here, as in the file's words, but after it in the eval
// methods; all are long, so a swap would compile unnoticed.
bool cMonologueCondition::evalTest(long function, long op, long operand) const {
  switch (function) {
    case kFUNC_PLAYER_CAR: return evalPlayerCar(operand, op);
    case kFUNC_TUNE_COUNT: return evalTuneCount(operand, op);
    case kFUNC_WIN: return evalWin(operand, op);
    case kFUNC_LOSE: return evalLose(operand, op);
    case kFUNC_VERSUS: return evalVersus(operand, op);
    case kFUNC_PLAYER_TECHNIQUE: return evalPlayerTechnique(operand, op);
    case kFUNC_RIVAL_TECHNIQUE: return evalRivalTechnique(operand, op);
    case kFUNC_WEATHER: return evalWeather(operand, op);
    case kFUNC_SEX: return evalSex(operand, op);
    default: return false;
  }
}

bool cMonologueCondition::testCondition(const MONOLOGUE::CONDITION* condition) const {
  if (condition == nullptr) return true;
  const int32_t n = condition->w[0];
  if (n <= 0) return true;
  struct Item {
    bool connector;
    int32_t value;
  } items[MONOLOGUE::CONDITION::kMaxWords + 1];
  int32_t count = 0;
  // A test takes three words and a connector one, yet a stride of two fits both: with n = 7, p = 1
  // reads the test in words 1 to 3, p = 3 sits on its operand and finds the connector in word 4,
  // and p = 5 reads the second test.
  for (int32_t p = 1; p < n && count <= MONOLOGUE::CONDITION::kMaxWords; p += 2) {
    const int32_t next = condition->w[p + 1];
    if (next == kCONNECT_AND || next == kCONNECT_OR) {
      items[count++] = {true, next};
    } else {
      items[count++] = {false, evalTest(condition->w[p], next, condition->w[p + 2]) ? 1 : 0};
    }
  }
  int32_t i = 0;
  while (i < count && items[i].connector) ++i;
  if (i == count) return true;
  int32_t result = items[i++].value;
  for (; i < count; ++i) {
    // A result with no connector before it is ignored; in a run of connectors the first one
    // counts, and a trailing one ends the fold.
    if (!items[i].connector) continue;
    const int32_t connector = items[i].value;
    int32_t j = i + 1;
    while (j < count && items[j].connector) ++j;
    if (j == count) break;
    // AND has no precedence over OR: true OR false AND false gives (true OR false) AND false,
    // which is false.
    result = connector == kCONNECT_AND ? (result != 0 && items[j].value != 0) : (result != 0 || items[j].value != 0);
    i = j;
  }
  return result != 0;
}

// Walks the words with the same stride as testCondition but evaluates nothing. A null condition
// gives false here, although testCondition lets it pass.
bool cMonologueCondition::isConditionFunc(const MONOLOGUE::CONDITION* condition, long function) const {
  if (condition == nullptr) return false;
  const int32_t n = condition->w[0];
  for (int32_t p = 1; p < n; p += 2) {
    const int32_t next = condition->w[p + 1];
    if (next == kCONNECT_AND || next == kCONNECT_OR) continue;
    if (condition->w[p] == function) return true;
  }
  return false;
}
