/*
 * Searches the constant tables from the top by exact, case-sensitive text. Rows and picture names
 * it returns point into those tables, so callers must not free them; the language is asked on each
 * row search.
 */
#include "game/screens2d/VostRivalTables.h"

#include <cstring>
#include <string>

#include "game/screens2d/VostPath.h"

namespace vostrival {

const sVostRivalCourseRow* courseRow(const char* courseKey) {
  if (courseKey == nullptr) return nullptr;
  const sVostRivalCourseRow* rows = vostIsChinese() ? kCourseRowsCH : kCourseRowsJP;
  for (int32_t i = 0; i < kCourseRows; ++i) {
    if (std::strcmp(rows[i].pszCourse, courseKey) == 0) return &rows[i];
  }
  return nullptr;
}

// Table numbers start at 1 ("Ace" gives 20), so -1 cannot be mistaken for a character.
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

// A null file leaves the folder and slash, such as "K020/".
const char* picturePath(const char* folder, const char* file) {
  const std::string name = std::string(folder) + "/" + (file != nullptr ? file : "");
  return VOST_PATH("Resource", name.c_str());
}

}  // namespace vostrival
