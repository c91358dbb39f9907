/*
 * Chooses the box names and fade flags of a scene by running a small word-coded script against a
 * table of progress facts. The facts are gathered into variables first, because the script reads
 * them as soon as it is loaded. execCode finds the entry for the scene and interprets its code,
 * pushing variables on a stack that evaluate pops. Each evaluation leaves its result in
 * variables[0], which the conditional jump tests and which can itself be pushed to build compound
 * conditions. Fade flags depend on the scene name alone, not on the script.
 */
#include "game/character/DemoScenario.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "game/app/GameSession.h"
#include "game/app/RivalSceneHelper.h"
#include "game/app/seam/CourseTable.h"
#include "game/app/seam/RivalTable.h"
#include "game/character/DemoBytes.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoStoryRows.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/util/FileUtil.h"

namespace {

// The row numbers here fix the variable numbers scripts use, so rows must not be reordered. boxes
// points into boxText of the same object, so a copied Tables would still point into its source.
struct Tables {
  char boxText[cDemoScenario::kBoxTableSize][32] = {};
  const char* boxes[cDemoScenario::kBoxTableSize] = {};
  cDemoScenario::StageRow stages[cDemoScenario::kStageRows] = {};
  cDemoScenario::CarRow cars[cDemoScenario::kCarRows] = {};
  cDemoScenario::CourseRow courses[cDemoScenario::kCourseRows] = {};
  Tables() {
    for (int32_t i = 0; i < cDemoScenario::kBoxTableSize; ++i) {
      demo_rows::boxName(i, boxText[i], sizeof boxText[i]);
      boxes[i] = boxText[i];
    }
    for (int32_t i = 0; i < cDemoScenario::kStageRows; ++i) {
      // Variable numbers start at 1 because 0 holds the evaluation result: row 4 maps to variable
      // 5. Spare rows keep an empty key, which getStageInfo refuses to look up.
      stages[i] = {i < demo_rows::kRivalCount ? demo_rows::kRival[i].key : "", i + 1};
    }
    for (int32_t i = 0; i < cDemoScenario::kCarRows; ++i) {
      // A group of -1 means no group. Spare rows keep an empty code, which getCarInfo rejects
      // before searching.
      cars[i] = {"", 32 + i, {-1, -1, -1, -1}};
      if (i >= demo_rows::kCarCount) continue;
      cars[i].code = demo_rows::kCar[i].code;
      for (int g = 0; g < 4; ++g) cars[i].group[g] = demo_rows::kCar[i].group[g];
    }
    // Courses take variables from 75 up and must end before 91, where the single facts begin, so
    // at most 16 rows fit.
    for (int32_t i = 0; i < cDemoScenario::kCourseRows; ++i) courses[i] = {demo_rows::kCourse[i], 75 + i};
  }
};
const Tables g_tables;

// The predicates' names, for reading the switch below.
enum Predicate : int32_t {
  // These values are the operands of opcode 2 in the scripts, so they cannot be renumbered.
  // Numbers not listed, such as 12 to 15, give 0 in evaluate and pop nothing.
  eval_IsPlayerCar = 0,
  eval_IsPlayerCar2,
  eval_WonStage,
  eval_NotWonStage,
  eval_VersusStage,
  eval_NotVersusStage,
  eval_LoseStage,
  eval_SucceedCourse,
  eval_NotSucceedCourse,
  eval_DistanceRange,
  eval_IsSucceed,
  eval_EvalVariable,
  eval_GreaterEqual = 16,
  eval_LessEqual,
  eval_Greater,
  eval_Less,
  eval_Equal,
  eval_NotEqual,
  eval_Or,
  eval_And,
};

bool containsBytes(const char* text, const char* part) { return text != nullptr && std::strstr(text, part) != nullptr; }

}  // namespace

const char* const* cDemoScenario::rivalSceneBoxNameTable = g_tables.boxes;
const cDemoScenario::StageRow* const cDemoScenario::stageNameTbl = g_tables.stages;
const cDemoScenario::CarRow* const cDemoScenario::carNameTbl = g_tables.cars;
const cDemoScenario::CourseRow* const cDemoScenario::courseNameTbl = g_tables.courses;
// Runs parallel to fadeTbl, row for row. The first match wins where a name repeats: "1B" takes the
// 3 of row 0, not the 2 of row 1.
const char* const cDemoScenario::scnNameTbl[kSceneRows] = {
    "1B", "1B", "1W", "1L", "1N", "1N", "2B", "2B", "2W", "2L", "2N", "2N", "3B", "3B", "3W", "3L", "3N", "3N",
    "TIMEUP_afterTIMEUP", "TIMEUP_afterTIMEUPyes", "TIMEUP_afterTIMEUPno",
};
// The values are or-ed straight into flags.
const uint32_t cDemoScenario::fadeTbl[kSceneRows] = {3, 2, 1, 1, 2, 2, 3, 2, 1, 1, 2, 2, 3, 2, 1, 1, 2, 2, 1, 2, 2};

// Returns -1 for a null, empty or unknown key.
int32_t cDemoScenario::getStageInfo(const char* key) {
  if (key == nullptr || key[0] == '\0') return -1;
  for (int32_t i = 0; i < kStageRows; ++i) {
    if (std::strcmp(stageNameTbl[i].key, key) == 0) return stageNameTbl[i].variable;
  }
  return -1;
}

// Leaves variable and groups untouched when nothing matches, so the caller must preset them.
// groups may be null; otherwise it needs room for four values.
void cDemoScenario::getCarInfo(const char* code, long& variable, long* groups) {
  if (code == nullptr || code[0] == '\0') return;
  for (int32_t i = 0; i < kCarRows; ++i) {
    if (std::strcmp(carNameTbl[i].code, code) != 0) continue;
    variable = carNameTbl[i].variable;
    if (groups != nullptr) {
      for (int g = 0; g < 4; ++g) groups[g] = carNameTbl[i].group[g];
    }
    return;
  }
}

void cDemoScenario::initialize(const char* script, const char* scene) {
  flags = 0;
  initVariableTable();
  endInit(script, scene);
}

void cDemoScenario::initVariableTable() {
  std::memset(variables, 0, sizeof variables);
  // Opcode 1 can push only variables, so small constants live here: 107 to 122 hold 0 to 15.
  // Pushing 95, then 110, then evaluating 16 tests whether the won rival count is at least 3.
  for (int32_t c = 0; c < 16; ++c) variables[107 + c] = c;
  variables[123] = 30;
  cGameSession* session = cGameSession::_pInstance;
  cRivalSceneHelper* helper = session != nullptr ? session->pRivalSceneHelper : nullptr;
  // Without a helper the constants stay usable and the remaining facts read as 0.
  if (helper == nullptr) return;
  const iRivalTable* rivals = iRivalTable::get();
  if (rivals != nullptr) {
    for (int32_t i = 0; i < rivals->getRivalCount(); ++i) {
      const char* key = rivals->getRivalKey(i);
      const int32_t v = getStageInfo(key);
      if (v < 1 || v > 30) continue;
      // Bit 0 is won, bit 1 battled, bit 2 lost, the same bits the stage predicates mask. A stage
      // battled and both won and lost gives 7.
      variables[v] = (helper->haveWonStage(key) ? 1 : 0) | (helper->haveBattledStage(key) ? 2 : 0) |
                     (helper->haveLostStage(key) ? 4 : 0);
    }
    const int32_t last = helper->getLastStage();
    for (int32_t i = 0; i < rivals->getRivalCount() && last >= 0; ++i) {
      if (rivals->getRivalID(i) != static_cast<uint32_t>(last)) continue;
      // Uses the stage encoding, 3 for won and battled, 6 for lost and battled, so the stage
      // predicates work on it too. It stays 0 when there is no last stage or no rival has its ID.
      variables[31] = helper->getLastStageResult() > 1 ? 3 : 6;
      break;
    }
  }
  const cCarSpec& car = helper->getCurrentCarSpec();
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* record = cars != nullptr ? cars->getCarByID(car.nCarID) : nullptr;
  if (record != nullptr) {
    long model = -1;
    long groups[4] = {-1, -1, -1, -1};
    getCarInfo(record->pszCode.get(), model, groups);
    if (model >= 32 && model <= 63) variables[model] = 1;
    for (long g : groups) {
      if (g >= 64 && g <= 74) variables[g] = 1;
    }
    if (car.nColorIdx < record->colors.size() && record->colors[car.nColorIdx] != nullptr) {
      const char* colour = record->colors[car.nColorIdx]->pszName.get();
      // The colour name is matched by bytes, in full-width or half-width katakana, so these
      // literals must keep the encoding of the car data.
      variables[105] = containsBytes(colour, "イエロー") || containsBytes(colour, "ｲｴﾛｰ") ? 1 : 0;
    }
  }
  if (const iCourseTable* courses = iCourseTable::get()) {
    for (int32_t i = 0; i < kCourseRows; ++i) {
      bool known = false;
      for (int32_t c = 0; c < courses->getCourseCount() && !known; ++c) {
        const char* name = courses->getCourseName(c);
        known = name != nullptr && std::strcmp(name, courseNameTbl[i].name) == 0;
      }
      if (known) variables[courseNameTbl[i].variable] = helper->isConqueredCourse(courseNameTbl[i].name) ? 1 : 0;
    }
  }
  variables[91] = helper->isSucceeded(demo_rows::kJumpCondition) ? 1 : 0;
  variables[92] = helper->isSucceeded("ATTACK_PLAYER") ? 1 : 0;
  variables[93] = helper->isSucceeded("ATTACK_RIVAL") ? 1 : 0;
  variables[94] = helper->isSucceeded("ATTACK_GUTTER") ? 1 : 0;
  variables[95] = helper->getWonRivalCount();
  variables[96] = helper->isTuningCourseComplete() ? 1 : 0;
  variables[97] = helper->getTuneCount();
  variables[98] = helper->getAeroPartCount();
  // Reads variable 31, so it must come after the last stage result is set.
  variables[99] = variables[31] == 3 ? 1 : 0;
  variables[100] = helper->getConqueredCourseCount();
  variables[101] = helper->getUnconqueredCourseCount();
  variables[102] = helper->getWallHitCount();
  variables[103] = helper->isPlayerFemale() ? 1 : 0;
  variables[104] = helper->getCollidedRivalCount();
  variables[106] = helper->isPartsEquipped(0xFE0B) ? 1 : 0;
  variables[124] = helper->isPlayerCarTurbo() ? 1 : 0;
}

void cDemoScenario::setFadeFlags(const char* scene) {
  flags &= ~(kFLAG_FADE_IN | kFLAG_FADE_OUT);
  if (scene == nullptr) return;
  for (int32_t i = 0; i < kSceneRows; ++i) {
    // An unknown scene leaves both fade bits cleared.
    if (std::strcmp(scnNameTbl[i], scene) == 0) {
      flags |= fadeTbl[i];
      return;
    }
  }
}

void cDemoScenario::endInit(const char* script, const char* scene) {
  std::memset(stack, 0, sizeof stack);
  stackIndex = 0;
  boxCount = 0;
  for (const char*& b : boxNames) b = nullptr;
  char path[512];
  std::snprintf(path, sizeof path, "%s/scenario/%s", cDemoDatabase::demoPath, script != nullptr ? script : "");
  if (FILE* f = cFileUtil::fopen(path, "rb")) {
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t n = 0;
    // Scripts are small; one far larger than any is not a script.
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() < (16u << 20)) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    // One to three trailing bytes that do not fill a word are dropped.
    std::vector<int32_t> words(bytes.size() / 4);
    for (size_t i = 0; i < words.size(); ++i) words[i] = demo_bytes::i32(bytes.data() + 4 * i);
    execCode(words.data(), static_cast<long>(words.size()), scene);
  }
  setFadeFlags(scene);
}

// Slot 0 is never used, since an index of 0 means empty; the stack therefore holds kStackSize - 1
// values.
bool cDemoScenario::push(int32_t v) {
  if (stackIndex >= kStackSize - 1) return false;
  stack[++stackIndex] = v;
  return true;
}

// An empty stack yields 0 and sets faulted, which execCode checks once the instruction is done.
int32_t cDemoScenario::pop() {
  if (stackIndex <= 0) {
    faulted = true;
    return 0;
  }
  const int32_t v = stack[stackIndex];
  stack[stackIndex--] = 0;
  return v;
}

void cDemoScenario::evaluate(long p) {
  int32_t& acc = variables[0];
  acc = 0;
  switch (p) {
    case eval_IsPlayerCar:
    case eval_EvalVariable: acc = pop() != 0 ? 1 : 0; break;
    case eval_IsPlayerCar2:
    // The value pushed last is popped first, so y is the second operand and x the first.
    case eval_Or: {
      const int32_t y = pop(), x = pop();
      acc = x != 0 || y != 0 ? 1 : 0;
      break;
    }
    case eval_WonStage:
    case eval_SucceedCourse: acc = pop() & 1; break;
    case eval_NotWonStage:
    case eval_NotSucceedCourse: acc = (pop() & 1) == 0 ? 1 : 0; break;
    // Shifts before masking: a value of 6 gives 3, then 1.
    case eval_VersusStage: acc = pop() >> 1 & 1; break;
    case eval_NotVersusStage: acc = (pop() & 2) == 0 ? 1 : 0; break;
    case eval_LoseStage: acc = pop() >> 2 & 1; break;
    case eval_DistanceRange: {
      const int32_t y = pop(), x = pop();
      const cGameSession* session = cGameSession::_pInstance;
      const cRivalSceneHelper* helper = session != nullptr ? session->pRivalSceneHelper : nullptr;
      // The bounds may be pushed in either order.
      const float lo = static_cast<float>(x < y ? x : y), hi = static_cast<float>(x < y ? y : x);
      acc = helper != nullptr && helper->isInDistanceRange(lo, hi) ? 1 : 0;
      break;
    }
    // Passes the value through unchanged, unlike eval_EvalVariable, which reduces it to 0 or 1.
    case eval_IsSucceed: acc = pop(); break;
    case eval_GreaterEqual:
    case eval_LessEqual:
    case eval_Greater:
    case eval_Less:
    case eval_Equal:
    case eval_NotEqual:
    case eval_And: {
      const int32_t y = pop(), x = pop();
      switch (p) {
        case eval_GreaterEqual: acc = x >= y; break;
        case eval_LessEqual: acc = x <= y; break;
        case eval_Greater: acc = x > y; break;
        case eval_Less: acc = x < y; break;
        case eval_Equal: acc = x == y; break;
        case eval_NotEqual: acc = x != y; break;
        // Compares bits, not truth values: 1 and 2 give 0, while eval_Or gives 1 for them.
        default: acc = (x & y) != 0; break;
      }
      break;
    }
    default: break;
  }
}

void cDemoScenario::execCode(const int32_t* code, long words, const char* scene) {
  faulted = false;
  if (code == nullptr || words < 1 || scene == nullptr) return;
  const int64_t n = code[0];
  // Dividing the word count keeps the whole entry table inside the code, so area never exceeds
  // words.
  if (n <= 0 || n > (static_cast<int64_t>(words) - 1) / kEntryWords) return;
  const int64_t area = 1 + kEntryWords * n;
  const int64_t areaWords = words - area;
  int64_t start = -1;
  for (int64_t i = 0; i < n && start < 0; ++i) {
    const int32_t* entry = code + 1 + kEntryWords * i;
    char name[65];
    uint8_t bytes[64];
    for (int w = 0; w < 16; ++w) {
      const uint32_t v = static_cast<uint32_t>(entry[w]);
      // Unpacks each word low byte first, which restores the file's byte order on any host.
      for (int b = 0; b < 4; ++b) bytes[4 * w + b] = static_cast<uint8_t>(v >> (8 * b));
    }
    demo_bytes::name(bytes, 64, name, sizeof name);
    // Only the first separator splits the name, so the scene part may hold underscores itself:
    // "A_TIMEUP_afterTIMEUP" matches the scene "TIMEUP_afterTIMEUP".
    const char* cut = std::strpbrk(name, "_@");
    if (cut == nullptr || std::strcmp(cut + 1, scene) != 0) continue;
    const int32_t s = entry[16];
    // A start beyond the code is no code.
    if (s >= 0 && s < areaWords) start = s;
  }
  if (start < 0) return;
  boxCount = 0;
  for (const char*& b : boxNames) b = nullptr;
  int64_t pc = start;
  for (int32_t steps = 0;; ++steps) {
    // The step budget ends scripts that jump in circles, and the range check also catches bad
    // targets from the jumps below.
    if (steps >= kStepBudget || pc < 0 || pc >= areaWords) {
      faulted = true;
      break;
    }
    const int32_t op = code[area + pc++];
    if (op == 6) break;
    // Unknown opcodes are skipped as one word, without an operand.
    if (op < 1 || op > 5) continue;
    if (pc >= areaWords) {
      faulted = true;
      break;
    }
    const int32_t operand = code[area + pc++];
    switch (op) {
      case 1:
        if (operand < 0 || operand >= kVariables || !push(variables[operand])) faulted = true;
        break;
      case 2: evaluate(operand); break;
      case 3:
        // Jumps when the last result was 0. Targets count from the start of the code area, and one
        // of 0 or less falls through to the next instruction.
        if (variables[0] == 0 && operand > 0) pc = operand;
        break;
      case 4: pc = operand; break;
      default:
        if (operand < 0 || operand >= kBoxTableSize || boxCount >= kMaxBoxes) {
          faulted = true;
        } else {
          boxNames[boxCount++] = rivalSceneBoxNameTable[operand];
        }
        break;
    }
    if (faulted) break;
  }
  if (faulted) {
    // A faulted script yields no boxes at all rather than a partial list.
    boxCount = 0;
    for (const char*& b : boxNames) b = nullptr;
  }
}
