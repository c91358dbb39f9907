// Fuzzes the rival's line files: the bytes as a line file read by cMonologueResource (through a
// scratch file, as the game reads them), every line offered to getVoice's tests in each stage,
// distance class and course, and every decoded condition through testCondition. Lines that do
// not check are never picked.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/character/Monologue.h"

namespace {

const std::string& scratch() {
  static const std::string path = [] {
    char name[] = "/tmp/vantor-mlg-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) ::close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(scratch().c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  cMonologue m;
  m.execInit();
  m.sets[2].initialize(scratch().c_str(), true);
  cMonologueResource& set = m.sets[2];
  cMonologueCondition condition;
  condition.tuneCount = 3;
  for (int32_t i = 0; i < set.getLineCount(); ++i) {
    MONOLOGUE::VOICEHEADER* line = set.getLine(i);
    if (!line->valid) continue;
    if (line->parts.empty() || line->condition.w[0] > MONOLOGUE::CONDITION::kMaxWords) std::abort();
    (void)condition.testCondition(&line->condition);
    (void)condition.isConditionFunc(&line->condition, cMonologueCondition::kFUNC_PLAYER_TECHNIQUE);
  }
  for (int32_t state : {cMonologue::kSTATE_RACE, cMonologue::kSTATE_ALMOST_GOAL}) {
    for (int32_t distance = 0; distance < 7; ++distance) {
      m.state = state;
      m.distanceClass = distance;
      m.courseNumber = distance;
      m.lapCount = distance % 5;
      for (int32_t tries = 0; tries < 4; ++tries) {
        MONOLOGUE::VOICEHEADER* line = m.getVoice(2);
        if (line != nullptr && (!line->valid || line->parts.empty())) std::abort();
      }
    }
  }
  m.terminate();
  return 0;
}
