// The refusal dialog of a course that cannot be raced speaks the cabinet's language, as every
// other dialog a player sees: Japanese, or Chinese in the Chinese edition, with no English word;
// it names the course and, in words of that language, the part of it that cannot be used, and
// calls for the staff.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "game/course/Course.h"
#include "game/playerdata/CourseDB.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/tests/race_screens/ResultScreensFixture.h"
#include "game/timeattack/CourseRefusal.h"

namespace {

bool hasLatinLetter(const std::string& s) {
  for (const char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  }
  return false;
}

// Hiragana and katakana (U+3040 to U+30FF: E3 81 80 to E3 83 BF in UTF-8).
bool hasKana(const std::string& s) {
  for (size_t i = 0; i + 2 < s.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(s[i]), b1 = static_cast<unsigned char>(s[i + 1]);
    if (b0 == 0xE3 && b1 >= 0x81 && b1 <= 0x83) return true;
  }
  return false;
}

TEST(CourseRefusal, TheDialogSpeaksTheCabinetsLanguageAndNamesTheCourseAndThePart) {
  const char* const parts[] = {cCourse::kUnusableRecord, cCourse::kUnusableRoad, cCourse::kUnusableCentrePath,
                               cCourse::kUnusableRecordPath};
  for (const bool chinese : {false, true}) {
    SCOPED_TRACE(chinese ? "Chinese" : "Japanese");
    const std::string course = chinese ? "哈罗山口" : "ハロー峠";
    const char* const* table = chinese ? cCourseRefusal::kTexts.chinese : cCourseRefusal::kTexts.japanese;
    std::set<std::string> partWords;
    for (const char* part : parts) {
      SCOPED_TRACE(part);
      const std::string words = cCourseRefusal::partName(part, chinese);
      EXPECT_TRUE(partWords.insert(words).second) << "two parts with the same words: " << words;
      for (const std::string& name : {course, std::string()}) {
        const auto texts = cCourseRefusal::dialogTexts(name, part, chinese);
        EXPECT_EQ(texts[0], table[0]) << "the heading";
        EXPECT_EQ(texts[3], table[3]) << "the call for the staff";
        if (!name.empty()) {
          EXPECT_NE(texts[1].find(name), std::string::npos) << "the course is named: " << texts[1];
        }
        EXPECT_NE(texts[2].find(words), std::string::npos) << "the part is named: " << texts[2];
        for (const std::string& t : texts) {
          EXPECT_FALSE(t.empty());
          EXPECT_EQ(t.find('%'), std::string::npos) << "a format left in: " << t;
          EXPECT_FALSE(hasLatinLetter(t)) << "an English word: " << t;
          EXPECT_EQ(hasKana(t), !chinese) << (chinese ? "Japanese in the Chinese edition: " : "no Japanese: ") << t;
        }
      }
    }
    // A part the table does not know reads as the course's record.
    EXPECT_STREQ(cCourseRefusal::partName("something else", chinese), cCourseRefusal::partName(cCourse::kUnusableRecord, chinese));
    EXPECT_STREQ(cCourseRefusal::partName(nullptr, chinese), cCourseRefusal::partName(cCourse::kUnusableRecord, chinese));
  }
}


// The dialog a refusal opens, over the 2D layer: in the edition's language, the course named by
// the course table's name in that language, the part that could not be used in its words.
class CourseRefusalShown : public resultscreens_test::ResultScreensFixture {};

TEST_F(CourseRefusalShown, TheDialogSpeaksTheEditionsLanguage) {
  for (const bool chinese : {false, true}) {
    SCOPED_TRACE(chinese ? "Chinese" : "Japanese");
    system_.Config.bChinese = chinese;
    cCourseData record{};
    std::snprintf(record.szIdentifier, sizeof record.szIdentifier, "Harrow");
    std::snprintf(record.szName, sizeof record.szName, "Harrow Pass");
    std::snprintf(record.szLocalName, sizeof record.szLocalName, "%s", chinese ? "哈罗山口" : "ハロー峠");
    cCourse course;
    course.pData = &record;
    course.pszUnusable = cCourse::kUnusableRoad;
    cCourseRefusal refusal;
    refusal.start(course);
    const auto want = cCourseRefusal::dialogTexts(record.szLocalName, cCourse::kUnusableRoad, chinese);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(refusal.text(i), want[static_cast<size_t>(i)]) << "line " << i;
    EXPECT_NE(refusal.text(1).find(record.szLocalName), std::string::npos) << refusal.text(1);
    EXPECT_EQ(refusal.text(4), "");
    course.pData = nullptr;
  }
}

}  // namespace
