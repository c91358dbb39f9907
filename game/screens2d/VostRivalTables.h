// The story data of the rival screens: per course key the five pictures of its rivals (in
// "Resource/K020/") and their base picture number, in a Japanese and a Chinese variant; the
// rivals' 2D character numbers by rival key (grouped by course); the special rival; the
// challengers' pictures (in "Resource/R005/").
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

extern const sVostRivalCourseRow kCourseRowsJP[kCourseRows];
extern const sVostRivalCourseRow kCourseRowsCH[kCourseRows];
extern const sVostRivalCharacter kCharacterTable[kCharacters];
extern const sVostChallenger kChallengerTable[kChallengers];

// The row of the course key for the cabinet's language, or null.
const sVostRivalCourseRow* courseRow(const char* courseKey);
// The character number of a rival key; -1 for a key the table lacks.
int32_t characterNumber(const char* rivalKey);
// The picture of a challenger (the first row's for an unlisted name).
const char* challengerPicture(const char* sjisName);
// The path of a picture of the resource root's folder.
const char* picturePath(const char* folder, const char* file);

}  // namespace vostrival
