// The story rows of the cut scenes: which packs the data tree's story rivals have, the scene
// and box names of the scenario scripts' box table, the cars and courses the scripts and the
// rival's spoken lines test. The game's tables (cDemoPack::dpkConvTbl, cDemoScenario's tables,
// cDemoDatabase's course and versus-banner names) are built from these rows, and the data-tree
// generator (tools/mkdemo) writes packs, scripts and line files from the same rows, so a script
// and a pack always name the same boxes. Header only, so the generator needs nothing else of
// the game.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/camera/CourseCodeNames.h"

namespace demo_rows {

// The story rivals in rival-table order (their rival number is the row): the rival table's key,
// the pack of their cut scenes, the scenario script, the course they race on and their
// character key (the versus banner names its file with it in capitals).
struct Rival {
  const char* key;
  const char* pack;
  const char* scenario;
  int32_t course;
  const char* character;
};
inline constexpr int32_t kRivalCount = 4;
inline constexpr Rival kRival[kRivalCount] = {
    {"Rookie", "HAR01", "HAR01.scn", 0, "ROOKIE"},
    {"Drifter", "HAR02", "HAR02.scn", 0, "DRIFTER"},
    {"Veteran", "COB01", "COB01.scn", 2, "VETERAN"},
    {"Ace", "RIN01", "RIN01.scn", 6, "ACE"},
};

// The scene names of the box table, and how many numbered boxes each scene of a pack has room
// for there.
inline constexpr int32_t kSceneCount = 9;
inline constexpr const char* kScene[kSceneCount] = {"1B", "1W", "1L", "1N", "2B", "2L", "3B", "3W", "3L"};
inline constexpr int32_t kBoxesPerScene = 11;
inline constexpr int32_t kBoxTableSize = 412;

// The box table's index of box number box (1 to kBoxesPerScene) of scene s in the pack of
// rival r; -1 outside the rows. The rows after the last pack's are empty names.
inline constexpr int32_t boxIndex(int32_t rival, int32_t scene, int32_t box) {
  if (rival < 0 || rival >= kRivalCount || scene < 0 || scene >= kSceneCount || box < 1 || box > kBoxesPerScene) return -1;
  return (rival * kSceneCount + scene) * kBoxesPerScene + box - 1;
}
// The name of row index ("HAR01_1B_001"), or the empty name for a row without a box; false for
// an index outside the table.
inline bool boxName(int32_t index, char* out, size_t size) {
  if (index < 0 || index >= kBoxTableSize || size == 0) return false;
  out[0] = '\0';
  const int32_t perRival = kSceneCount * kBoxesPerScene;
  const int32_t rival = index / perRival;
  if (rival >= kRivalCount) return true;
  const int32_t scene = index % perRival / kBoxesPerScene;
  std::snprintf(out, size, "%s_%s_%03d", kRival[rival].pack, kScene[scene], index % kBoxesPerScene + 1);
  return true;
}

// The car table's model codes with their groups (scenario variables 64 to 74, -1 for none):
// 64 to 66 the makers, 67 the turbo cars, 68 the coupes.
struct Car {
  const char* code;
  int32_t group[4];
};
inline constexpr int32_t kCarCount = 9;
inline constexpr Car kCar[kCarCount] = {
    {"ARV_KITE", {64, 67, -1, -1}}, {"ARV_LANCE", {64, -1, -1, -1}}, {"BRN_HOUND", {65, 68, -1, -1}},
    {"BRN_OTTER", {65, -1, -1, -1}}, {"BRN_WISP", {65, 67, 68, -1}},  {"CLD_GALE", {66, -1, -1, -1}},
    {"CLD_FLINT", {66, 67, -1, -1}}, {"CLD_QUILL", {66, -1, -1, -1}}, {"CLD_SHALE", {66, 68, -1, -1}},
};

// The courses of the demo stages 0 to 7, in course-number order.
inline constexpr const char* const* kCourse = course_names::kCodeName;
inline constexpr int32_t kCourseCount = course_names::kCourseCount;
// The condition the scripts' jump variable (91) reads: the jump on the first course.
inline constexpr const char kJumpCondition[] = "JUMP_Harrow";

// The rival's spoken race lines: each rival's own cues ("<pack>_001" to "<pack>_004") and the
// cues of the second speaker who answers in some lines ("NAVI_001", "NAVI_002"); the voice cues
// are "VC:RACE:" and these names.
inline constexpr int32_t kOwnLineCues = 4;
inline constexpr const char* kOtherSpeakerCue[2] = {"NAVI_001", "NAVI_002"};
inline void lineCue(int32_t rival, int32_t n, char* out, size_t size) {
  std::snprintf(out, size, "%s_%03d", kRival[rival].pack, n + 1);
}

// The cut scenes' audio: the cue prefixes of the voice and the music-and-effect tracks (the
// profile's "VoicePath" and "BGMSEPath"), each pack's voice clip of cut c of scene s (its
// characters 6 to 11, the scene and the cut, name the caption: the rival says the scene's own
// words in either edition) and the music clip every cut plays; the cue names are the prefix and
// the clip in capitals. The aura of a character plays "SE:RIVAL_AURA". The first meeting's
// greeting has kCutsPerPack cuts, every other scene one (kSceneCuts, by kScene).
inline constexpr const char kCutVoicePrefix[] = "VC:DEMO:";
inline constexpr const char kCutMusicPrefix[] = "SE:DEMO:";
inline constexpr const char kCutMusicClip[] = "BGM_SCENE01";
inline constexpr const char kAuraCue[] = "SE:RIVAL_AURA";
inline constexpr int32_t kCutsPerPack = 3;
inline constexpr int32_t kSceneCuts[kSceneCount] = {kCutsPerPack, 1, 1, 1, 1, 1, 1, 1, 1};
inline void cutVoiceClip(int32_t rival, const char* scene, int32_t cut, char* out, size_t size) {
  std::snprintf(out, size, "VC%s%s%04d", kRival[rival].pack + 1, scene, cut);
}

// The seven line sets of a rival record, by its keys, and the data tree's line file of each.
inline constexpr int32_t kLineSets = 7;
inline constexpr const char* kLineSetKey[kLineSets] = {"MlgStart",  "MlgLeader",     "MlgBehind",    "MlgStride",
                                                        "MlgTaken", "MlgPassLeader", "MlgPassBehind"};
inline constexpr const char* kLineSetFile[kLineSets] = {"start", "leader", "behind", "stride",
                                                         "taken", "passleader", "passbehind"};
inline std::string linePath(const char* pack, int32_t set) {
  return std::string("./data/DEMO/MLG/") + pack + "_" + kLineSetFile[set] + ".mlg";
}

// The cuts with rules of their own: during the first cut of the first rival's opening box the
// course model's animation stands; in the second rival's opening box the cars leave the
// renderer's car-specular camera alone once past frame 5.
inline constexpr const char* kStillCourseCut = "HAR01_1B_001_001";
inline constexpr const char* kOwnSpecularBox = "HAR02_1B_001";

}  // namespace demo_rows
