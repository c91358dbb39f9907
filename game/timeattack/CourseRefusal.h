// cCourseRefusal: what the race modes show when the course they built cannot be raced (its road,
// centre path or record path could not be used: cCourse::isRaceable). The loading has ended,
// and instead of the race the error dialog says which course cannot be raced and that the staff
// is needed; after kShownMs of game time it closes, and the mode ends its play rather than run
// a race on an empty road. The course's own ERROR line has named the file.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class cCourse;
class cRace;
class cSequence;
class cVostErrorDialog;

struct sMsgLangSet;

class cCourseRefusal {
public:
  static constexpr int32_t kShownMs = 6000;
  // The dialog's words in Japanese and in Chinese, as the card and network error tables hold
  // theirs: the heading, the line naming the course (its "%s"), the line naming what of it
  // cannot be used (its "%s", a part's name of partName) and the call for the staff.
  static const sMsgLangSet kTexts;
  // The name of a part of cCourse's kUnusable texts in the language's words (Chinese when
  // `chinese`); the Japanese or Chinese words for "the course" for any other.
  static const char* partName(const char* part, bool chinese);
  // The dialog's heading and lines for the course's name (empty for a course without its
  // record) and the part that cannot be used, in Chinese when `chinese`, else in Japanese.
  static std::array<std::string, 4> dialogTexts(const std::string& name, const char* part, bool chinese);

  cCourseRefusal() = default;
  ~cCourseRefusal();
  cCourseRefusal(const cCourseRefusal&) = delete;
  cCourseRefusal& operator=(const cCourseRefusal&) = delete;

  // The race's course when it cannot be raced; null when it can, and for a course that is not
  // the game's own (the tests' stand-ins).
  static const cCourse* refusedCourse(const cRace& race);
  // The course's name as the flow log gives it (its table name, else its identifier); the
  // dialog shows the edition's local name where the course table has one.
  static std::string courseName(const cCourse& course);

  // Shows the dialog for the course in the cabinet's language: its heading and the lines
  // naming the course and what of it could not be used.
  void start(const cCourse& course);
  // The refusal of the course whose load `step` waited on: the fade the loading left is
  // reset, the dialog shown and the flow log told ("refused Course: <name> <step>"). The
  // caller owns it and has stopped its loading screen.
  static cCourseRefusal* begin(const cCourse& course, cSequence& step);
  // True once the dialog has been shown kShownMs and has closed.
  bool tick();
  bool isStarted() const { return pDialog != nullptr; }
  // The dialog's texts (heading, then the five lines), as written.
  const std::string& text(int32_t n) const { return astrText[n]; }

private:
  cVostErrorDialog* pDialog = nullptr;
  std::string astrText[6];  // the dialog keeps pointers into them
  int32_t slCloseAt = 0;
  bool bClosing = false;
};
