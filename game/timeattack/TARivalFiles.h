// The time-attack result's rival comment scenes as files: the eight course rows of the comment
// table with their three-letter codes and each rival's character keys, and the naming rule of
// the scene files in "./data/DEMO/TIMEATTACK/". The result's tables follow it, and the data-tree
// writer writes the files of the courses this tree has by it. Header only, so the writer needs
// nothing else of the game.
//
// With CCC the code, t the rival (1 or 2), sss the scene of the rival (001 rank 2, 002 rank 1,
// 003 rank 0), ppp the part (001 or 002) and KEY the character key:
//   animation CCC00_tT_sss_ppp_KEY.anm, face CCC00_tT_sss_ppp_m_KEY_face.shp,
//   voice CCC00_tT_sss_001.adc, whose voice line v plays the clip CCC00_T<t>_<sss>_<v>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace ta_rivals {

inline constexpr char kFolder[] = "./data/DEMO/TIMEATTACK/";
inline constexpr char kVoicePrefix[] = "VC:TIMEATTACK:";
inline constexpr int32_t kCourseRows = 8;
inline constexpr int32_t kScenesPerRival = 3;

struct Course {
  const char* name;  // the course's section name in the course table
  const char* code;
  const char* key[2][2];  // rival, character (null: a one-character scene)
};
inline constexpr Course kCourse[kCourseRows] = {
    {"Harrow", "HAR", {{"SURDEL", nullptr}, {"DUBLOT", "DUBLOK"}}},
    {"Lindmoor", "LIN", {{"PRUNEL", nullptr}, {"HALVERN", nullptr}}},
    {"Cobalt", "COB", {{"NARISE", nullptr}, {"ZENTOR_Cobalt", nullptr}}},
    {"Sable", "SAB", {{"DRAVIK_Sable", nullptr}, {"BRAVEL_Sable", nullptr}}},
    {"Tallow", "TAL", {{"HARBO", nullptr}, {"LUNVAR", nullptr}}},
    {"Vesper", "VES", {{"BLUSKO", "QUORRIN"}, {"PENDRA", "FERROW"}}},
    {"Ringwood", "RNG", {{"TREVOL", "KRANDT"}, {"GASPIN", nullptr}}},
    // A course this data tree does not have.
    {"Kestrel", "KES", {{"OZMAR_Kestrel", nullptr}, {"CORTAIN", nullptr}}},
};

// The scene number (1 to 48) of course row r, rival t (0, 1) and scene s of the rival (1 to 3).
inline constexpr int32_t sceneNumber(int32_t r, int32_t t, int32_t s) { return 6 * r + 3 * t + s; }
// The scene of the rival that a rank (0 to 2) shows.
inline constexpr int32_t sceneOfRank(int32_t rank) { return 3 - rank; }
// The voice lines a scene uses: line 0 (one character), 0 and 1 (two), or 1 and 2 (scene 33).
inline constexpr int32_t firstVoiceLine(int32_t scene) { return scene == 33 ? 1 : 0; }

inline void animFile(const Course& c, int32_t t, int32_t s, int32_t part, const char* key, char* out, size_t size) {
  std::snprintf(out, size, "%s%s00_t%d_%03d_%03d_%s.anm", kFolder, c.code, t + 1, s, part, key);
}
inline void faceFile(const Course& c, int32_t t, int32_t s, int32_t part, const char* key, char* out, size_t size) {
  std::snprintf(out, size, "%s%s00_t%d_%03d_%03d_m_%s_face.shp", kFolder, c.code, t + 1, s, part, key);
}
inline void voiceFile(const Course& c, int32_t t, int32_t s, char* out, size_t size) {
  std::snprintf(out, size, "%s%s00_t%d_%03d_001.adc", kFolder, c.code, t + 1, s);
}
// The clip of voice line v (its cue: kVoicePrefix and the clip).
inline void voiceClip(const Course& c, int32_t t, int32_t s, int32_t v, char* out, size_t size) {
  std::snprintf(out, size, "%s00_T%d_%03d_%d", c.code, t + 1, s, v);
}

}  // namespace ta_rivals
