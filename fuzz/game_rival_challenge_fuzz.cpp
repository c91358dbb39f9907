// Fuzzes the rival challenge's settings reader: the bytes written to a file and loaded as the
// challenge file, then the rival choice run over them with a random source fed from the bytes'
// length, a course table of the code names and a player with conquests. Checked: a choice that
// succeeds leaves every text terminated inside its field, the rival id's top byte 0xFF, and a
// course byte that is the table's or 0xFF.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/app/RivalChallengeInfo.h"
#include "game/app/seam/CourseTable.h"
#include "game/camera/CourseCodeNames.h"
#include "game/playerdata/PlayerData.h"
#include "game/sequence/menu/SeqRivalChallenge.h"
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

uint32_t g_seed = 1;
int lcg() {
  g_seed = g_seed * 1103515245u + 12345u;
  return static_cast<int>((g_seed >> 8) & 0x7FFFFFFF) - ((g_seed & 1u) != 0 ? 0x40000000 : 0);
}

const std::string& scratchPath() {
  static const std::string path = "/tmp/vantor-rival-challenge-fuzz-" + std::to_string(::getpid()) + ".ini";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CodeNames courses;
  iCourseTable::install(&courses);
  FILE* f = std::fopen(scratchPath().c_str(), "wb");
  if (f == nullptr) return 0;
  const bool whole = std::fwrite(data, 1, size, f) == size;
  std::fclose(f);
  if (!whole) return 0;
  cSettingFile file;
  if (!file.load(scratchPath().c_str())) return 0;
  cPlayerData player;
  player.storyRounds = 3;
  cRivalChallengeInfo info;
  g_seed = static_cast<uint32_t>(size) * 2654435761u + 7u;
  seqRivalChallenge::_pRandom = lcg;
  int32_t type = -1;
  if (seqRivalChallenge::setChallengerInfo(file, player, info, type)) {
    check(std::memchr(info.szRivalKey, '\0', sizeof info.szRivalKey) != nullptr);
    check(std::memchr(info.szComment, '\0', sizeof info.szComment) != nullptr);
    for (int line = 0; line < 4; ++line) check(std::memchr(info.aucBlock + 48 * line, '\0', 48) != nullptr);
    check((info.ulRivalID >> 24) == 0xFFu);
    const uint32_t course = info.ulCourseKey & 0xFFu;
    check(course == 0xFFu || course < static_cast<uint32_t>(course_names::kCourseCount));
    check(info.aslWord[0] == type);
  }
  check(player.storyRounds >= 0 && player.storyRounds <= cPlayerData::kStoryRoundsMax);
  return 0;
}
