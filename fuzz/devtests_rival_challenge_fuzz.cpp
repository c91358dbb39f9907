// Fuzzes the rival challenge test's table reader: the bytes loaded as the challenge table, then
// the information read for every listed rival (and one past the list), both challenger numbers
// and the three letters, with a course table of the code names. Checked: a fill that succeeds
// leaves every text terminated inside its field, the rival key word's top byte 0xFF and a course
// byte that is the table's or 0xFF; a fill that fails leaves the information as constructed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/RivalChallengeInfo.h"
#include "game/app/seam/CourseTable.h"
#include "game/camera/CourseCodeNames.h"
#include "game/devtests/SeqRivalChallengeTest.h"
#include "game/util/SettingFile.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

class CodeNames : public iCourseTable {
public:
  int32_t getCourseCount() const override { return course_names::kCourseCount; }
  const char* getCourseName(int32_t course) const override {
    return course >= 0 && course < course_names::kCourseCount ? course_names::kCodeName[course] : nullptr;
  }
  int32_t getCourseType(int32_t) const override { return 1; }
  int32_t getCheckpointCount(int32_t) const override { return 3; }
  int32_t getLapCount(int32_t) const override { return 0; }
};

int g_draws = 0;
int countedDraw() { return ++g_draws; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CodeNames courses;
  iCourseTable::install(&courses);
  seqRivalChallengeTest::_pRandom = countedDraw;
  cSettingFile file;
  if (!file.loadFromMemory(data, size)) return 0;
  const std::vector<std::string> names = seqRivalChallengeTest::rivalNames(file);
  // A table of very many names reads only its first ones: each fill scans the whole list.
  const int32_t count = static_cast<int32_t>(names.size() < 16 ? names.size() : 16);
  for (int32_t rival = 0; rival <= count; ++rival) {
    for (int32_t number = 0; number < 2; ++number) {
      for (char letter : {'A', 'B', 'C'}) {
        cRivalChallengeInfo info;
        const cRivalChallengeInfo fresh;
        int32_t type = -7;
        if (seqRivalChallengeTest::setChallengerInfo(file, rival, number, letter, info, type)) {
          check(rival < static_cast<int32_t>(names.size()));
          check(std::memchr(info.szRivalKey, '\0', sizeof info.szRivalKey) != nullptr);
          check(std::memchr(info.szComment, '\0', sizeof info.szComment) != nullptr);
          for (int line = 0; line < 4; ++line) check(std::memchr(info.aucBlock + 48 * line, '\0', 48) != nullptr);
          check((info.ulRivalID >> 24) == 0xFFu);
          const uint32_t course = info.ulCourseKey & 0xFFu;
          check(course == 0xFFu || course < static_cast<uint32_t>(course_names::kCourseCount));
          check(info.aslWord[0] == type);
        } else {
          check(type == -7);
          check(std::strcmp(info.szRivalKey, fresh.szRivalKey) == 0);
          check(info.ulRivalID == fresh.ulRivalID && info.ulCourseKey == fresh.ulCourseKey);
        }
      }
    }
  }
  return 0;
}
