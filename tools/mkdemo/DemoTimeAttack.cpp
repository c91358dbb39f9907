// mkdemo's time-attack comment scenes: the files of every scene of the courses this data tree
// has (every course of the course table), named by the result's naming rule: each character's two parts
// (animation and face) and the scene's voice track, whose voice lines play the clips the sound
// data names with "VC:TIMEATTACK:".
#include <cstring>
#include <string>

#include "game/camera/CourseCodeNames.h"
#include "game/timeattack/TARivalFiles.h"
#include "tools/mkdemo/DemoTree.h"

namespace mkdemo {

namespace {

// The data-tree path of a game path "./data/...".
std::string below(const std::string& dataDir, const char* gamePath) {
  return dataDir + "/" + (gamePath + std::strlen("./data/"));
}

}  // namespace

bool hasTimeAttackScenes(const char* course) {
  for (const char* name : course_names::kCodeName) {
    if (std::strcmp(name, course) == 0) return true;
  }
  return false;
}

bool writeTimeAttackScenes(const std::string& dataDir) {
  for (const ta_rivals::Course& course : ta_rivals::kCourse) {
    if (!hasTimeAttackScenes(course.name)) continue;
    for (int32_t t = 0; t < 2; ++t) {
      for (int32_t s = 1; s <= ta_rivals::kScenesPerRival; ++s) {
        const int32_t r = static_cast<int32_t>(&course - ta_rivals::kCourse);
        const int32_t scene = ta_rivals::sceneNumber(r, t, s);
        const int32_t speakers = course.key[t][1] != nullptr ? 2 : 1;
        // Part 1 is long enough for every voice line; part 2 is short.
        const int32_t frames[2] = {40 * speakers + 20, 30};
        char name[160];
        std::vector<demowriter::Clip> clips;
        for (int32_t i = 0; i < speakers; ++i) {
          const int32_t v = ta_rivals::firstVoiceLine(scene) + i;
          ta_rivals::voiceClip(course, t, s, v, name, sizeof name);
          clips.push_back({5 + 40 * i, 40 + 40 * i, std::string(name) + ".adx"});
        }
        // The player numbers the voice lines by their clips: an unused first line (scene 33's)
        // gets a clip that never starts.
        while (static_cast<int32_t>(clips.size()) < ta_rivals::firstVoiceLine(scene) + speakers) {
          clips.insert(clips.begin(), demowriter::Clip{1000000, 1000000, "UNUSED.adx"});
        }
        ta_rivals::voiceFile(course, t, s, name, sizeof name);
        if (!demowriter::writeFile(below(dataDir, name), demowriter::audioRecord(clips))) return false;
        for (int32_t c = 0; c < speakers; ++c) {
          const char* key = course.key[t][c];
          for (int32_t part = 1; part <= 2; ++part) {
            const int32_t f = frames[part - 1];
            ta_rivals::animFile(course, t, s, part, key, name, sizeof name);
            if (!demowriter::writeFile(below(dataDir, name), demowriter::animRecord(f, {"root", "head"}, 0))) {
              return false;
            }
            ta_rivals::faceFile(course, t, s, part, key, name, sizeof name);
            if (!demowriter::writeFile(below(dataDir, name), demowriter::shapeRecord(f, 2, 0, {{1, 0, f - 1}}))) {
              return false;
            }
          }
        }
      }
    }
  }
  return true;
}

}  // namespace mkdemo
