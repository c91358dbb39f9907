// The unlinked bookkeeping pages.
#include "game/testmode/MenuBookkeepingUnlinked.h"

#include "game/util/BookKeeping.h"
#include "game/util/System.h"

#include <cstdio>
#include <ctime>
#include <iterator>

namespace {

// Fills further bookkeeping pages: billing, a monthly snapshot, car types, courses and story
// courses. The billing and monthly pages use fixed row tables; for the others a helper builds the
// rows from captions while the page is constructed, and a matching fill helper later formats the
// counters into the buffers those rows point to. Both helpers must walk the same captions with the
// same count, or values end up beside the wrong caption. Rows and buffers are file-level, so two
// instances of one page class would share them.
constexpr int kSlots = 26;
constexpr int kV = TCL_BOOKKEEPING_PAGE::kValueSize;

// Billing.
char g_billValue[6][kV];
// Cell 0 is the total and cells 1 to 5 are the history entries 0 to 4. The month of a history
// entry is part of its value text, so fill writes month and count together.
const TCL_BOOKKEEPING_ROW kBillRows[] = {
    {"BILLING COUNT TOTAL  ", g_billValue[0]},
    {" ", nullptr},
    {"BILLING COUNT HISTORY", nullptr},
    {"", g_billValue[1]},
    {"", g_billValue[2]},
    {"", g_billValue[3]},
    {"", g_billValue[4]},
    {"", g_billValue[5]},
    {" ", nullptr},
};

// The monthly snapshot.
char g_monthValue[12][kV];
// A value cell has the number of its row, so cells 1, 3 and 8 stay without a row. The index list
// in fill must name the other nine.
const TCL_BOOKKEEPING_ROW kMonthRows[] = {
    {"MONTHLY RECORD OF ...  ", g_monthValue[0]},
    {" ", nullptr},
    {"STORED TIME            ", g_monthValue[2]},
    {" ", nullptr},
    {"NUMBER OF GAMES        ", g_monthValue[4]},
    {" NUMBER OF KOUDOU      ", g_monthValue[5]},
    {" NUMBER OF TIME ATTACK ", g_monthValue[6]},
    {" NUMBER OF IN-SHOP VS  ", g_monthValue[7]},
    {" ", nullptr},
    {"NUMBER OF CARD SELL    ", g_monthValue[9]},
    {"NUMBER OF CARD PLAY    ", g_monthValue[10]},
    {"NUMBER OF CAR ADDITION ", g_monthValue[11]},
};

// Car types: the rows take the car-type slots in order; a caption beginning with a blank
// takes none. The car names are this cabinet's own.
constexpr int kCarRows1 = 17 + 4;
// 14 cars plus 6 rows that take no slot: the heading and five blanks. The first page has 17 cars
// and 4 such rows. A caption added to either table needs its count changed here.
constexpr int kCarRows2 = 14 + 6;
char g_car1Value[kCarRows1][kV];
char g_car2Value[kCarRows2][kV];
const char* const kCar1Captions[kCarRows1] = {
    " [CAR TYPE]            Total  NoCard UseCard     Add", " ", "CAR 01 SPRINTER     ", "CAR 02 COUPE GT     ",
    "CAR 03 HATCH R      ", "CAR 04 ROADSTER     ", "CAR 05 SEDAN TURBO  ", "CAR 06 WAGON S      ",
    "CAR 07 LIGHT SPORT  ", " ", "CAR 08 RALLY 4WD    ", "CAR 09 COUPE R      ", "CAR 10 FASTBACK     ",
    "CAR 11 SEDAN RS     ", "CAR 12 MIDSHIP      ", "CAR 13 TARGA TOP    ", " ", "CAR 14 ROTARY 7     ",
    "CAR 15 ROTARY 8     ", "CAR 16 KEI TURBO    ", "CAR 17 HOT HATCH    ",
};
const char* const kCar2Captions[kCarRows2] = {
    " [CAR TYPE]            Total  NoCard UseCard     Add", " ", "CAR 18 GRAND TOURER ", "CAR 19 SEDAN V6     ",
    "CAR 20 COUPE V8     ", "CAR 21 SHOOTING BR  ", "CAR 22 LIFTBACK     ", "CAR 23 SPEEDSTER    ", " ",
    "CAR 24 IMPORT COUPE ", "CAR 25 IMPORT SEDAN ", " ", "CAR 26 CLASSIC 2000 ", "CAR 27 CLASSIC 1600 ",
    "CAR 28 CLASSIC GT   ", "CAR 29 CLASSIC R    ", " ", "CAR 30 SPECIAL A    ", " ", "CAR 31 SPECIAL B    ",
};
TCL_BOOKKEEPING_ROW g_car1Rows[kCarRows1];
TCL_BOOKKEEPING_ROW g_car2Rows[kCarRows2];

// Returns the table it has just filled, so that a constructor can build the rows inside the
// argument list of its base. Rows that begin with a blank get no value pointer; fillCars skips the
// same rows.
const TCL_BOOKKEEPING_ROW* carRows(TCL_BOOKKEEPING_ROW* rows, const char* const* captions, char (*values)[kV],
                                   int count) {
  for (int i = 0; i < count; ++i) rows[i] = {captions[i], captions[i][0] != ' ' ? values[i] : nullptr};
  return rows;
}

// The slot moves on only at rows that name a car, while the cell index counts all rows. On the
// second page, which starts at slot 17, row 2 (CAR 18) reads slot 17, row 8 is a blank, and row 9
// (CAR 24) reads slot 23.
void fillCars(const char* const* captions, char (*values)[kV], int count, int32_t firstSlot) {
  const cBookKeeping& k = TCL_BOOKKEEPING_PAGE::bookKeeping();
  int32_t slot = firstSlot;
  for (int i = 0; i < count; ++i) {
    if (captions[i][0] == ' ') continue;
    uint32_t sum = 0, noCard = 0, useCard = 0, added = 0;
    // The result is not looked at. The counts are set to 0 for each row, so an output the call
    // leaves alone prints as 0 and not as the previous car's count.
    k.getChooseCarType(slot++, &sum, &noCard, &useCard, &added);
    // Four columns of 8 after a caption of 20 end at 28, 36, 44 and 52, which is where the words
    // of the heading end. A count of more than 8 digits would push the later columns to the right.
    std::snprintf(values[i], kV, "%8lu%8lu%8lu%8lu", static_cast<unsigned long>(sum),
                  static_cast<unsigned long>(noCard), static_cast<unsigned long>(useCard),
                  static_cast<unsigned long>(added));
  }
}

// Course choices: a sub-title, then per course a total row, the weather heading, the two
// rows of the second flag and a blank.
constexpr int kCoursesPerPage = 4;
// The sub-title and four blocks of five rows make 21. The block of course c starts at row 1 + 5 *
// c, and its cells have the numbers of their rows: for c = 1 the total is cell 6, NORMAL cell 8
// and REVERSE cell 9.
constexpr int kCourseRows = 1 + 5 * kCoursesPerPage;
const char* const kCourseNames[8] = {
    "COURSE 1 HARBOUR    ", "COURSE 2 PASS ROAD  ", "COURSE 3 RING ROUTE ", "COURSE 4 CITY LOOP  ",
    "COURSE 5 BAY BRIDGE ", "COURSE 6 MOUNTAIN   ", "COURSE 7 TUNNELS    ", "COURSE 8 COASTLINE  ",
};
const char* const kCourseSubTitles[3] = {"GAME / TIME ATTACK", "GAME / IN SHOP", "GAME / OSTRAV"};
char g_course1Value[kCourseRows][kV];
char g_course2Value[kCourseRows][kV];
TCL_BOOKKEEPING_ROW g_course1Rows[kCourseRows];
TCL_BOOKKEEPING_ROW g_course2Rows[kCourseRows];

// A kind outside 0 to 2 gets the time attack sub-title, which agrees with fillCourses, where such
// a kind reads the time attack counts.
int clampKind(int kind) { return kind >= 0 && kind <= 2 ? kind : 0; }

// firstCourse picks four names from the eight in kCourseNames, so it may be at most 4. The cell
// offsets used here are repeated in fillCourses and must change together with it.
const TCL_BOOKKEEPING_ROW* courseRows(TCL_BOOKKEEPING_ROW* rows, char (*values)[kV], int firstCourse, int kind) {
  rows[0] = {kCourseSubTitles[clampKind(kind)], nullptr};
  for (int c = 0; c < kCoursesPerPage; ++c) {
    TCL_BOOKKEEPING_ROW* r = rows + 1 + 5 * c;
    r[0] = {kCourseNames[firstCourse + c], values[1 + 5 * c]};
    r[1] = {"                                   DRY               WET", nullptr};
    r[2] = {"  NORMAL  ", values[3 + 5 * c]};
    r[3] = {"  REVERSE ", values[4 + 5 * c]};
    r[4] = {" ", nullptr};
  }
  return rows;
}

void fillCourses(char (*values)[kV], int firstCourse, int kind) {
  const cBookKeeping& k = TCL_BOOKKEEPING_PAGE::bookKeeping();
  for (int c = 0; c < kCoursesPerPage; ++c) {
    const int32_t course = firstCourse + c;
    // [second flag][weather], summed over the first flag.
    uint32_t counts[2][2] = {};
    // The in-shop kind does not enter this loop, so its counts stay 0. For the other kinds both
    // values of the first flag are read and added together; a read that fails adds nothing.
    for (int32_t first = 0; first < 2 && kind != kORVU_PLAYNUM_COURSESELECT_IN_SHOP; ++first) {
      uint32_t out[4] = {};
      const bool ok = kind == kORVU_PLAYNUM_COURSESELECT_OSTRAV ? k.getChooseCourseNT(course, first, out)
                                                                : k.getChooseCourseTA(course, first, out);
      if (!ok) continue;
      // The four results come with the second flag changing fastest: index = second flag + 2 *
      // weather. So out[1] is REVERSE in the dry and out[2] NORMAL in the wet, which is why the
      // middle two look swapped.
      counts[0][0] += out[0];
      counts[1][0] += out[1];
      counts[0][1] += out[2];
      counts[1][1] += out[3];
    }
    // The total is the sum of the four cells printed below it, so it cannot disagree with them.
    TCL_BOOKKEEPING_PAGE::countText(values[1 + 5 * c], counts[0][0] + counts[0][1] + counts[1][0] + counts[1][1],
                                    "%14s");
    TCL_BOOKKEEPING_PAGE::countPairText(values[3 + 5 * c], counts[0][0], counts[0][1], "%18s%18s");
    TCL_BOOKKEEPING_PAGE::countPairText(values[4 + 5 * c], counts[1][0], counts[1][1], "%18s%18s");
  }
}

// Story courses: (index, caption) rows in groups, each group followed by a blank; -1 marks the
// sub-title and the blanks.
struct StoryRow {
  // The number passed to getChooseCourseST, or -1 for a row without a count.
  int index;
  const char* caption;
};
// Two opening rows, 14 stories and 4 blanks, one after each group. The second page has 16 stories
// with the same extra rows.
constexpr int kStory1Rows = 2 + 14 + 4;
constexpr int kStory2Rows = 2 + 16 + 4;
const StoryRow kStory1[kStory1Rows] = {
    {-1, "GAME / KOUDOU SAISOKU"}, {-1, " "},
    {0, "STORY 01 FIRST NIGHT"},  {1, "STORY 02 RIVAL CALL "},  {-1, " "},
    {2, "STORY 03 HARBOUR RUN"},  {3, "STORY 04 PASS ATTACK"},  {4, "STORY 05 DAWN CHASE "}, {-1, " "},
    {5, "STORY 06 CITY LIGHTS"},  {6, "STORY 07 RAIN ROAD  "},  {7, "STORY 08 BRIDGE DUEL"}, {-1, " "},
    {8, "STORY 09 TUNNEL LINE"},  {9, "STORY 10 COAST SPRNT"},  {10, "STORY 11 HILL CLIMB "},
    {11, "STORY 12 NIGHT RING "}, {12, "STORY 13 LAST TURN  "}, {13, "STORY 14 SHOWDOWN   "}, {-1, " "},
};
// The indices go on from the first page, which ends at 13. They are written out in each row, so
// blanks and regrouping do not shift which counter a story reads.
const StoryRow kStory2[kStory2Rows] = {
    {-1, "GAME / KOUDOU SAISOKU"}, {-1, " "},
    {14, "STORY 15 NEW RIVAL  "}, {15, "STORY 16 OLD FRIEND "}, {-1, " "},
    {16, "STORY 17 EAST ROUTE "}, {17, "STORY 18 WEST ROUTE "}, {18, "STORY 19 SOUTH BAY  "},
    {19, "STORY 20 NORTH PASS "}, {-1, " "},
    {20, "STORY 21 LONG NIGHT "}, {21, "STORY 22 WET TARMAC "}, {22, "STORY 23 FULL MOON  "},
    {23, "STORY 24 SIDE ROAD  "}, {-1, " "},
    {24, "STORY 25 THE LEGEND "}, {25, "STORY 26 RETURN     "}, {26, "STORY 27 CROSSING  "},
    {27, "STORY 28 TOP SPEED  "}, {28, "STORY 29 FINAL LAP  "}, {29, "STORY 30 EPILOGUE   "}, {-1, " "},
};
char g_story1Value[kStory1Rows][kV];
char g_story2Value[kStory2Rows][kV];
TCL_BOOKKEEPING_ROW g_story1Rows[kStory1Rows];
TCL_BOOKKEEPING_ROW g_story2Rows[kStory2Rows];

// Tests the index and not the first letter as carRows does, because the sub-title here does not
// begin with a blank yet has no value.
const TCL_BOOKKEEPING_ROW* storyRows(TCL_BOOKKEEPING_ROW* rows, const StoryRow* story, char (*values)[kV], int count) {
  for (int i = 0; i < count; ++i) rows[i] = {story[i].caption, story[i].index >= 0 ? values[i] : nullptr};
  return rows;
}

void fillStory(const StoryRow* story, char (*values)[kV], int count) {
  const cBookKeeping& k = TCL_BOOKKEEPING_PAGE::bookKeeping();
  for (int i = 0; i < count; ++i) {
    if (story[i].index >= 0) TCL_BOOKKEEPING_PAGE::countText(values[i], k.getChooseCourseST(story[i].index), "%18s");
  }
}

// Converts to the machine's local time zone. localtime_r fills the caller's own tm, so a later
// call cannot overwrite an earlier result.
std::tm localTime(uint32_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

}  // namespace

TCL_MENU_BOOKKEEPING_OSTRAV_ORVO::TCL_MENU_BOOKKEEPING_OSTRAV_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner)
    : TCL_BOOKKEEPING_PAGE(owner, kBillRows, static_cast<int>(std::size(kBillRows)), kSlots, kGuideContinue) {}

// Takes the record as non-const because a month missing from it is written back. Entry 0 is the
// current month and each further entry lies one month earlier when the months have to be worked
// out.
void TCL_MENU_BOOKKEEPING_OSTRAV_ORVO::fill() {
  cBookKeeping& k = bookKeeping();
  countText(g_billValue[0], k.getBillingCount(), "%18s");
  const std::tm now = localTime(cSystem::getSystemTimeNow());
  for (int32_t entry = 0; entry < 5; ++entry) {
    // A month word holds the years since 1970 above the low byte and the month, 1 to 12, in the
    // low byte. A worked-out word is therefore not 0, which leaves 0 free to mean that no month is
    // stored.
    uint32_t word = k.getBillingStoredMonth(entry);
    if (word == 0) {
      int year = now.tm_year + 1900;
      int month = now.tm_mon + 1 - entry;
      // Entry is at most 4, so the month is at least 1 - 4 = -3 and one step back of a year is
      // enough. In February 2010 entry 3 gives 2 - 3 = -1, which becomes month 11 of 2009, stored
      // as (39 << 8) | 11 = 9995.
      if (month <= 0) {
        month += 12;
        --year;
      }
      word = (static_cast<uint32_t>(year - 1970) << 8) | static_cast<uint32_t>(month);
      k.setBillingStoredMonth(entry, word);
    }
    char count[24];
    // The count is made into text first so that the row's format can pad it on the left to 29
    // characters.
    std::snprintf(count, sizeof count, "%lu", static_cast<unsigned long>(k.getBillingHistroy(entry)));
    std::snprintf(g_billValue[1 + entry], kV, "%4dY %02dM %29s", 1970 + static_cast<int>(word >> 8),
                  static_cast<int>(word & 0xFFu), count);
  }
}

TCL_MENU_BOOKKEEPING_MONTHLY_ORVO::TCL_MENU_BOOKKEEPING_MONTHLY_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner)
    : TCL_BOOKKEEPING_PAGE(owner, kMonthRows, static_cast<int>(std::size(kMonthRows)), kSlots, kGuideContinue) {}

void TCL_MENU_BOOKKEEPING_MONTHLY_ORVO::fill() {
  const cBookKeeping& k = bookKeeping();
  const uint32_t key = k.getReportMonthlyMonth();
  const int32_t stored = static_cast<int32_t>(k.getReportedDateTime());
  // The cells that have a row in kMonthRows. Without a snapshot each of them gets a placeholder,
  // so no text from an earlier visit stays on the page.
  const int values[] = {0, 2, 4, 5, 6, 7, 9, 10, 11};
  // Both the month and the time of storing are needed. The time is compared as a signed number, so
  // a value with its top bit set also counts as not stored.
  if (key == 0 || stored <= 0) {
    for (int v : values) std::snprintf(g_monthValue[v], kV, "%18s", "N/A");
    // Comes after the loop because it replaces the N/A just written to the stored time.
    std::snprintf(g_monthValue[2], kV, "%18s", "----/--/-- --:--");
    return;
  }
  char text[64];
  // The key counts months from January 1900: 1330 / 12 = 110 gives the year 2010, and the
  // remainder 10 gives month 11.
  std::snprintf(text, sizeof text, "%04d / %02d", static_cast<int>(key / 12 + 1900), static_cast<int>(key % 12 + 1));
  std::snprintf(g_monthValue[0], kV, "%18s", text);
  const std::tm t = localTime(static_cast<uint32_t>(stored));
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min);
  std::snprintf(g_monthValue[2], kV, "%18s", text);
  countText(g_monthValue[4], k.getPlayTotalCountMonthly(), "%18s");
  const int32_t modes[3] = {0, 1, 3};
  // First plays and continues are added into one number here. Modes 0, 1 and 3 go to cells 5, 6
  // and 7.
  for (int i = 0; i < 3; ++i) {
    countText(g_monthValue[5 + i], k.getGameModePlayedMonthly(modes[i]) + k.getGameModeContinuedMonthly(modes[i]),
              "%18s");
  }
  countText(g_monthValue[9], k.getCardIssuedMonthly(), "%18s");
  countText(g_monthValue[10], k.getCardPlayedMonthly(), "%18s");
  countText(g_monthValue[11], k.getCarAdditionMonthly(), "%18s");
}

// carRows runs before the base is constructed. That works because it touches only file-level
// tables and no member of the page.
TCL_MENU_BOOKKEEPING_PLAYNUM_CARSELECT1_ORVO::TCL_MENU_BOOKKEEPING_PLAYNUM_CARSELECT1_ORVO(
    TCL_GENERAL_CONTINUOUS_MENU* owner)
    : TCL_BOOKKEEPING_PAGE(owner, carRows(g_car1Rows, kCar1Captions, g_car1Value, kCarRows1), kCarRows1, kSlots,
                           kGuideContinue) {}

void TCL_MENU_BOOKKEEPING_PLAYNUM_CARSELECT1_ORVO::fill() { fillCars(kCar1Captions, g_car1Value, kCarRows1, 0); }

TCL_MENU_BOOKKEEPING_PLAYNUM_CARSELECT2_ORVO::TCL_MENU_BOOKKEEPING_PLAYNUM_CARSELECT2_ORVO(
    TCL_GENERAL_CONTINUOUS_MENU* owner)
    : TCL_BOOKKEEPING_PAGE(owner, carRows(g_car2Rows, kCar2Captions, g_car2Value, kCarRows2), kCarRows2, kSlots,
                           kGuideContinue) {}

// Slot 17 follows the 17 cars of the first page, which take slots 0 to 16. A car added to that
// page moves this start as well.
void TCL_MENU_BOOKKEEPING_PLAYNUM_CARSELECT2_ORVO::fill() { fillCars(kCar2Captions, g_car2Value, kCarRows2, 17); }

// The rows are built from the parameter and not from m_kind, since the base is constructed before
// the member is set. For the same reason fill gives the right counts only once construction is
// over.
TCL_MENU_BOOKKEEPING_PLAYNUM_COURSESELECT1_ORVO::TCL_MENU_BOOKKEEPING_PLAYNUM_COURSESELECT1_ORVO(
    TCL_GENERAL_CONTINUOUS_MENU* owner, enmORVU_PLAYNUM_COURSESELECT kind)
    : TCL_BOOKKEEPING_PAGE(owner, courseRows(g_course1Rows, g_course1Value, 0, kind), kCourseRows, kSlots,
                           kGuideContinue),
      m_kind(kind) {}

void TCL_MENU_BOOKKEEPING_PLAYNUM_COURSESELECT1_ORVO::fill() { fillCourses(g_course1Value, 0, m_kind); }

// Starts at course 4, so this page shows COURSE 5 to COURSE 8. Both the constructor and fill must
// use this same start.
TCL_MENU_BOOKKEEPING_PLAYNUM_COURSESELECT2_ORVO::TCL_MENU_BOOKKEEPING_PLAYNUM_COURSESELECT2_ORVO(
    TCL_GENERAL_CONTINUOUS_MENU* owner, enmORVU_PLAYNUM_COURSESELECT kind)
    : TCL_BOOKKEEPING_PAGE(owner, courseRows(g_course2Rows, g_course2Value, kCoursesPerPage, kind), kCourseRows,
                           kSlots, kGuideContinue),
      m_kind(kind) {}

void TCL_MENU_BOOKKEEPING_PLAYNUM_COURSESELECT2_ORVO::fill() {
  fillCourses(g_course2Value, kCoursesPerPage, m_kind);
}

TCL_MENU_BOOKKEEPING_PLAYNUM_KOUDOU1_ORVO::TCL_MENU_BOOKKEEPING_PLAYNUM_KOUDOU1_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner)
    : TCL_BOOKKEEPING_PAGE(owner, storyRows(g_story1Rows, kStory1, g_story1Value, kStory1Rows), kStory1Rows, kSlots,
                           kGuideContinue) {}

// Passes the same table, buffer and count as the constructor, which keeps each count beside its
// caption.
void TCL_MENU_BOOKKEEPING_PLAYNUM_KOUDOU1_ORVO::fill() { fillStory(kStory1, g_story1Value, kStory1Rows); }

TCL_MENU_BOOKKEEPING_PLAYNUM_KOUDOU2_ORVO::TCL_MENU_BOOKKEEPING_PLAYNUM_KOUDOU2_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner)
    : TCL_BOOKKEEPING_PAGE(owner, storyRows(g_story2Rows, kStory2, g_story2Value, kStory2Rows), kStory2Rows, kSlots,
                           kGuideContinue) {}

void TCL_MENU_BOOKKEEPING_PLAYNUM_KOUDOU2_ORVO::fill() { fillStory(kStory2, g_story2Value, kStory2Rows); }
