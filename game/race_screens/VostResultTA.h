// cVostResultTA: the time-attack result, branch 1 of "RSL_010_result_m_R8": the section (or
// lap) times with their differences to the reference record, the total time and its
// difference, and the points of the run; a new record plays its own list. Times arrive in
// milliseconds and are formatted here; a difference is coloured by its sign.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostResultTA : public cVostEffect {
public:
  enum KEY : int32_t {
    kKEY_TOTAL_TIME = 0,
    kKEY_COLUMN_LABEL = 1,
    kKEY_SECTION_0 = 2,
    kKEY_SECTION_1 = 3,
    kKEY_SECTION_2 = 4,
    kKEY_FOURTH_LABEL = 5,
    kKEY_SECTION_3 = 6,
    kKEY_TOTAL_DIFF_VISIBLE = 7,
    kKEY_TOTAL_DIFF = 8,
    kKEY_SECTION_DIFF_VISIBLE_0 = 9,  // then 11, 13, 15; the texts one above
    kKEY_RUN_POINT = 17,
    kKEY_FINISH_BONUS = 18,
    kKEY_RECORD_BONUS = 19,
    kKEY_TOTAL_POINT = 21,
  };
  static constexpr int32_t kTextLapTimes = 10;
  static constexpr int32_t kTextSectionTimes = 11;
  static constexpr int32_t kTextSize = 128;

  cVostResultTA();
  ~cVostResultTA() override;

  void start() override;
  void setNewRecord();
  void end();
  void skip();
  void setAsLapTime();
  void setAsSectionTime();
  void setSectionTime(long n, long ms);
  void setBlankSectionTime(long n);
  void setSectionDiffTime(long n, long diff);
  void setHyphenSectionDiffTime(long n);
  void setBlankSectionDiffTime(long n);
  void setTotalTime(long ms);
  void setHyphenTotalTime();
  void setTotalDiffTime(long diff);
  void setHyphenTotalDiffTime();
  void setBlankTotalDiffTime();
  void setRunPoint(long points);
  void setFinishBonus(long points);
  void setRecordBonus(long points);
  void setTotalPoint(long points);

  // The texts, each into a kTextSize buffer; out.
  static char* timeText(long ms, char* out);
  // The difference text; red is set to the faster colour's flag (true for diff < 0).
  static char* diffText(long diff, char* out, bool& faster);
  static char* largePlaceholder(char* out);
  static char* smallPlaceholder(char* out);

private:
  void putDiff(int32_t key, long diff);
};
