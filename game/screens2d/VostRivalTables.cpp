#include "game/screens2d/VostRivalTables.h"

#include <cstring>
#include <string>

#include "game/screens2d/VostPath.h"

namespace vostrival {

// The course keys are the course table's; the base numbers place each course's rivals among
// the rival pictures.
const sVostRivalCourseRow kCourseRowsJP[kCourseRows] = {
    {"Harrow", {"K020_harrow_face.zfo", "K020_harrow_face_glow.zfo", "K020_harrow_name.zfo", "K020_harrow_name_glow.zfo", "K020_harrow_car.zfo"}, 0},
    {"Lindmoor", {"K020_lindmoor_face.zfo", "K020_lindmoor_face_glow.zfo", "K020_lindmoor_name.zfo", "K020_lindmoor_name_glow.zfo", "K020_lindmoor_car.zfo"}, 2},
    {"Cobalt", {"K020_cobalt_face.zfo", "K020_cobalt_face_glow.zfo", "K020_cobalt_name.zfo", "K020_cobalt_name_glow.zfo", "K020_cobalt_car.zfo"}, 2},
    {"Sable", {"K020_sable_face.zfo", "K020_sable_face_glow.zfo", "K020_sable_name.zfo", "K020_sable_name_glow.zfo", "K020_sable_car.zfo"}, 3},
    {"Tallow", {"K020_tallow_face.zfo", "K020_tallow_face_glow.zfo", "K020_tallow_name.zfo", "K020_tallow_name_glow.zfo", "K020_tallow_car.zfo"}, 0},
    {"Vesper", {"K020_vesper_face.zfo", "K020_vesper_face_glow.zfo", "K020_vesper_name.zfo", "K020_vesper_name_glow.zfo", "K020_vesper_car.zfo"}, 2},
    {"Ringwood", {"K020_ringwood_face.zfo", "K020_ringwood_face_glow.zfo", "K020_ringwood_name.zfo", "K020_ringwood_name_glow.zfo", "K020_ringwood_car.zfo"}, 3},
    {"Selector", {"K020_selector_face.zfo", "K020_selector_face_glow.zfo", "K020_selector_name.zfo", "K020_selector_name_glow.zfo", "K020_selector_car.zfo"}, 0},
};

const sVostRivalCourseRow kCourseRowsCH[kCourseRows] = {
    {"Harrow", {"K020_harrow_face.zfo", "K020_harrow_face_glow.zfo", "C_K020_harrow_name.zfo", "C_K020_harrow_name_glow.zfo", "K020_harrow_car.zfo"}, 0},
    {"Lindmoor", {"K020_lindmoor_face.zfo", "K020_lindmoor_face_glow.zfo", "C_K020_lindmoor_name.zfo", "C_K020_lindmoor_name_glow.zfo", "K020_lindmoor_car.zfo"}, 2},
    {"Cobalt", {"K020_cobalt_face.zfo", "K020_cobalt_face_glow.zfo", "C_K020_cobalt_name.zfo", "C_K020_cobalt_name_glow.zfo", "K020_cobalt_car.zfo"}, 2},
    {"Sable", {"K020_sable_face.zfo", "K020_sable_face_glow.zfo", "C_K020_sable_name.zfo", "C_K020_sable_name_glow.zfo", "K020_sable_car.zfo"}, 3},
    {"Tallow", {"K020_tallow_face.zfo", "K020_tallow_face_glow.zfo", "C_K020_tallow_name.zfo", "C_K020_tallow_name_glow.zfo", "K020_tallow_car.zfo"}, 0},
    {"Vesper", {"K020_vesper_face.zfo", "K020_vesper_face_glow.zfo", "C_K020_vesper_name.zfo", "C_K020_vesper_name_glow.zfo", "K020_vesper_car.zfo"}, 2},
    {"Ringwood", {"K020_ringwood_face.zfo", "K020_ringwood_face_glow.zfo", "C_K020_ringwood_name.zfo", "C_K020_ringwood_name_glow.zfo", "K020_ringwood_car.zfo"}, 3},
    {"Selector", {"K020_selector_face.zfo", "K020_selector_face_glow.zfo", "C_K020_selector_name.zfo", "C_K020_selector_name_glow.zfo", "K020_selector_car.zfo"}, 0},
};

// Rows naming a rival the rival table does not hold stay unmatched.
const sVostRivalCharacter kCharacterTable[kCharacters] = {
    {"Rookie", 1},    {"Drifter", 2},   {"Harrow3", 3},   {"Harrow4", 4},   {"Lindmoor1", 5},  {"Lindmoor2", 6},
    {"Lindmoor3", 7}, {"Veteran", 8},   {"Cobalt2", 9},   {"Cobalt3", 10},  {"Sable1", 11},    {"Sable2", 12},
    {"Sable3", 13},   {"Tallow1", 14},  {"Tallow2", 15},  {"Tallow3", 16},  {"Vesper1", 17},   {"Vesper2", 18},
    {"Vesper3", 19},  {"Ace", 20},      {"Ringwood2", 21}, {"Ringwood3", 22}, {"Ringwood4", 23}, {"Selector1", 24},
    {"Selector2", 25}, {"Selector3", 26}, {"Selector4", 27}, {"Selector5", 28}, {"Selector6", 29}, {"Selector7", 30},
};

const sVostChallenger kChallengerTable[kChallengers] = {
    {"CHALLENGER", "R005_challenger0.zfo"}, {"ROOKIE", "R005_challenger1.zfo"}, {"DRIFTER", "R005_challenger2.zfo"},
    {"VETERAN", "R005_challenger3.zfo"},    {"ACE", "R005_challenger4.zfo"},    {"NIGHTOWL", "R005_challenger5.zfo"},
    {"HALCYON", "R005_challenger6.zfo"},    {"MERIDIAN", "R005_challenger7.zfo"}, {"TEMPEST", "R005_challenger8.zfo"},
};

const sVostRivalCourseRow* courseRow(const char* courseKey) {
  if (courseKey == nullptr) return nullptr;
  const sVostRivalCourseRow* rows = vostIsChinese() ? kCourseRowsCH : kCourseRowsJP;
  for (int32_t i = 0; i < kCourseRows; ++i) {
    if (std::strcmp(rows[i].pszCourse, courseKey) == 0) return &rows[i];
  }
  return nullptr;
}

int32_t characterNumber(const char* rivalKey) {
  if (rivalKey == nullptr) return -1;
  for (const sVostRivalCharacter& c : kCharacterTable) {
    if (std::strcmp(c.pszKey, rivalKey) == 0) return c.slNumber;
  }
  return -1;
}

const char* challengerPicture(const char* sjisName) {
  for (const sVostChallenger& c : kChallengerTable) {
    if (sjisName != nullptr && std::strcmp(c.pszName, sjisName) == 0) return c.pszPicture;
  }
  return kChallengerTable[0].pszPicture;
}

const char* picturePath(const char* folder, const char* file) {
  const std::string name = std::string(folder) + "/" + (file != nullptr ? file : "");
  return VOST_PATH("Resource", name.c_str());
}

}  // namespace vostrival
