// The story data of the rival screens: per course key the five pictures of its rivals (in
// "Resource/K020/") and their base picture number, in a Japanese and a Chinese variant; the
// rivals' 2D character numbers by rival key (grouped by course); the special rival; the
// challengers' pictures (in "Resource/R005/"). The rows are here, header only, so the data-tree
// writer (tools/mkvelostra) writes the very pictures they name.
#pragma once

#include <cstdint>

struct sVostRivalCourseRow {
  const char* pszCourse;
  const char* apszPicture[5];  // portrait, portrait glow, name, name glow, car
  int32_t slBase;
};

struct sVostRivalCharacter {
  const char* pszKey;
  int32_t slNumber;
};

struct sVostChallenger {
  const char* pszName;  // Shift-JIS
  const char* pszPicture;
};

namespace vostrival {

inline constexpr int32_t kCourseRows = 8;
inline constexpr int32_t kCharacters = 30;
inline constexpr int32_t kChallengers = 9;
// The rival the rival screens treat apart: shown only while the story counter is above 0.
inline constexpr const char* kSpecialRival = "Ace";

// The course keys are the course table's; the base numbers place each course's rivals among
// the rival pictures.
inline constexpr sVostRivalCourseRow kCourseRowsJP[kCourseRows] = {
    {"Harrow", {"K020_harrow_face.zfo", "K020_harrow_face_glow.zfo", "K020_harrow_name.zfo", "K020_harrow_name_glow.zfo", "K020_harrow_car.zfo"}, 0},
    {"Lindmoor", {"K020_lindmoor_face.zfo", "K020_lindmoor_face_glow.zfo", "K020_lindmoor_name.zfo", "K020_lindmoor_name_glow.zfo", "K020_lindmoor_car.zfo"}, 2},
    {"Cobalt", {"K020_cobalt_face.zfo", "K020_cobalt_face_glow.zfo", "K020_cobalt_name.zfo", "K020_cobalt_name_glow.zfo", "K020_cobalt_car.zfo"}, 2},
    {"Sable", {"K020_sable_face.zfo", "K020_sable_face_glow.zfo", "K020_sable_name.zfo", "K020_sable_name_glow.zfo", "K020_sable_car.zfo"}, 3},
    {"Tallow", {"K020_tallow_face.zfo", "K020_tallow_face_glow.zfo", "K020_tallow_name.zfo", "K020_tallow_name_glow.zfo", "K020_tallow_car.zfo"}, 0},
    {"Vesper", {"K020_vesper_face.zfo", "K020_vesper_face_glow.zfo", "K020_vesper_name.zfo", "K020_vesper_name_glow.zfo", "K020_vesper_car.zfo"}, 2},
    {"Ringwood", {"K020_ringwood_face.zfo", "K020_ringwood_face_glow.zfo", "K020_ringwood_name.zfo", "K020_ringwood_name_glow.zfo", "K020_ringwood_car.zfo"}, 3},
    {"Selector", {"K020_selector_face.zfo", "K020_selector_face_glow.zfo", "K020_selector_name.zfo", "K020_selector_name_glow.zfo", "K020_selector_car.zfo"}, 0},
};

inline constexpr sVostRivalCourseRow kCourseRowsCH[kCourseRows] = {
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
inline constexpr sVostRivalCharacter kCharacterTable[kCharacters] = {
    {"Rookie", 1},    {"Drifter", 2},   {"Harrow3", 3},   {"Harrow4", 4},   {"Lindmoor1", 5},  {"Lindmoor2", 6},
    {"Lindmoor3", 7}, {"Veteran", 8},   {"Cobalt2", 9},   {"Cobalt3", 10},  {"Sable1", 11},    {"Sable2", 12},
    {"Sable3", 13},   {"Tallow1", 14},  {"Tallow2", 15},  {"Tallow3", 16},  {"Vesper1", 17},   {"Vesper2", 18},
    {"Vesper3", 19},  {"Ace", 20},      {"Ringwood2", 21}, {"Ringwood3", 22}, {"Ringwood4", 23}, {"Selector1", 24},
    {"Selector2", 25}, {"Selector3", 26}, {"Selector4", 27}, {"Selector5", 28}, {"Selector6", 29}, {"Selector7", 30},
};

inline constexpr sVostChallenger kChallengerTable[kChallengers] = {
    {"CHALLENGER", "R005_challenger0.zfo"}, {"ROOKIE", "R005_challenger1.zfo"}, {"DRIFTER", "R005_challenger2.zfo"},
    {"VETERAN", "R005_challenger3.zfo"},    {"ACE", "R005_challenger4.zfo"},    {"NIGHTOWL", "R005_challenger5.zfo"},
    {"HALCYON", "R005_challenger6.zfo"},    {"MERIDIAN", "R005_challenger7.zfo"}, {"TEMPEST", "R005_challenger8.zfo"},
};


// The row of the course key for the cabinet's language, or null.
const sVostRivalCourseRow* courseRow(const char* courseKey);
// The character number of a rival key; -1 for a key the table lacks.
int32_t characterNumber(const char* rivalKey);
// The picture of a challenger (the first row's for an unlisted name).
const char* challengerPicture(const char* sjisName);
// The path of a picture of the resource root's folder.
const char* picturePath(const char* folder, const char* file);

}  // namespace vostrival
