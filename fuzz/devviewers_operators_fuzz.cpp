// Fuzzes the operator parsers: the bytes as one script line, split at blanks into at most 32
// words as the script reader splits them; the line through every factory in both modes, each
// operator built updated 100 times and deleted. The course's paths and the six car states are
// there, so that path, car and zoom operators run on real inputs; the main camera is not (the
// zoom keeps its value). A factory reports no more words used than the operator's fixed form
// allows, and never writes that count when it builds nothing.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/devviewers/AdvEntity.h"
#include "game/util/ActionParam.h"
#include "game/util/PathUtil.h"
#include "game/util/LittleEndian.h"

using fuzzcheck::check;

namespace {

constexpr size_t kMaxWords = 32;

// A path file of a few points on a bend, so that the path animator has somewhere to run.
std::vector<uint8_t> pathFile() {
  const float points[][3] = {{0, 0, 0}, {0, 0, 5}, {2, 0, 9}, {6, 1, 11}, {11, 1, 11}, {15, 0, 9}};
  const uint32_t n = sizeof points / sizeof points[0];
  std::vector<uint8_t> out(32 + 16 * n, 0);
  std::memcpy(out.data(), "PathP", 5);
  le::put32(out.data() + 8, 16 * n);
  le::put32(out.data() + 12, n);
  for (uint32_t i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) le::putFloat(out.data() + 32 + 16 * i + 4 * k, points[i][k]);
  }
  return out;
}

struct Context {
  Context() {
    course.pCenterPath = new cPathUtil;
    course.pRecordPath = new cPathUtil;
    const std::vector<uint8_t> bytes = pathFile();
    check(course.pCenterPath->loadFromMemory(bytes.data(), bytes.size()));
    cAdvEntity::_pCourse = &course;
    for (int i = 0; i < cAdvEntity::kCarSlots; ++i) {
      cars[i].init();
      cars[i].matrix.m[0][3] = static_cast<float>(i);
      cAdvEntity::_pCarStateTbl[i] = &cars[i];
    }
  }
  cCourse course;
  cCarState cars[cAdvEntity::kCarSlots];
};

void run(cActionParam* a, int32_t used, int32_t count) {
  if (a == nullptr) {
    check(used == -1);
    return;
  }
  // The longest fixed forms: a composite of two operands at the most takes two words and
  // each operand's, and every operand sits inside the line or stands for one word.
  check(used >= 2 && used <= 10 * (count > 0 ? count : 1));
  for (int i = 0; i < 100; ++i) a->update();
  delete a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Context context;
  std::vector<std::string> words;
  std::string word;
  for (size_t i = 0; i <= size && words.size() < kMaxWords; ++i) {
    const char c = i < size ? static_cast<char>(data[i]) : ' ';
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else if (c != '\0') {
      word += c;
    }
  }
  std::vector<const char*> pointers;
  for (const std::string& w : words) pointers.push_back(w.c_str());
  const int32_t n = static_cast<int32_t>(pointers.size());
  const char* const* line = pointers.data();
  int32_t used = -1;
  run(cAdvEntity::createVectorOperator(line, n, &used), used, n);
  used = -1;
  run(cAdvEntity::createVector2dOperator(line, n, &used), used, n);
  used = -1;
  run(cAdvEntity::createColorOperator(line, n, &used), used, n);
  for (auto mode : {cAdvEntity::kFLOATCONVMODE_AS_WRITTEN, cAdvEntity::kFLOATCONVMODE_DEGREE}) {
    used = -1;
    run(cAdvEntity::createFloatOperator(line, n, mode, &used), used, n);
  }
  return 0;
}
