// The small rules both cabinets of a battle must compute alike: the course code word, the
// random course pick and the event battle's open-field draws, the start-panel win rate, the
// battle record after a race, the number of timed sections of a course, the in-store guest
// names and the agreed start moments. Pure functions of their arguments; every draw goes
// through the random source a caller gives (the game's is std::rand).
#pragma once

#include <cstddef>
#include <cstdint>

struct sBattleRecord;

namespace battle {

using RandomSource = int (*)();

// The course code: direction << 28 | weather << 24 | time << 20 | (course type & 0xF) << 16 |
// course & 0xFF; a field given as -1 is not yet chosen (0xF).
inline constexpr uint32_t kCOURSE_NONE = 0xFFFF00FFu;
inline constexpr uint32_t kCOURSE_RANDOM_CURSOR = 0xFFFF00FEu;
inline constexpr uint32_t kFIELD_OPEN = 0xF;
uint32_t courseCode(int32_t direction, int32_t weather, int32_t time, int32_t courseType, int32_t course);
inline uint32_t directionOf(uint32_t code) { return code >> 28 & 0xF; }
inline uint32_t weatherOf(uint32_t code) { return code >> 24 & 0xF; }
inline uint32_t timeOf(uint32_t code) { return code >> 20 & 0xF; }
inline uint32_t courseOf(uint32_t code) { return code & 0xFF; }

// The chooser's random pick: four draws (course by thresholds, rain above 178 of 256,
// direction, time); course type 0. The course's allowed-fields flag is not consulted.
uint32_t randomCourse(RandomSource random);
// The event battle's draws for the fields the event left open (0xF), in the order direction
// (reverse when rand() % 100 <= 50), weather (rain when <= 30), time (night when <= 50).
uint32_t drawOpenFields(uint32_t code, RandomSource random);
// The event battle's random mode: 2 (plus 1 when the direction is given) when the weather is
// open, else 0.
int32_t eventRandomMode(uint32_t code);

// The start panel's win rate: wins x 10000 / battles x 0.01 printed "%6.1f" and its digits
// read as one integer (66.7 % -> 667); 0 without battles.
int32_t winRateDigits(uint32_t battles, uint32_t wins);

// One battle into a record: a loss sets the consecutive-loss flag when there were battles and
// no current straight wins, and ends the run; a win counts, clears the flag and raises the run
// and the best run.
void countBattle(sBattleRecord& record, bool won);
// An event battle's matching value held to the class table: at least the table's entry at the
// driver class (capped at the last entry) less 5, not below 0; any other value at most the
// table's last entry.
int32_t clampEventMatching(int32_t value, int32_t driverClass, const int32_t* table, int32_t entries);
// A battle whose link was cut: the record's cut count + 1 (it stops at its largest value).
void countCut(sBattleRecord& record);

// Timed sections of a course: its section points less one, times the laps on a lap course
// (course type 3).
inline constexpr int32_t kCOURSE_TYPE_LAP = 3;
int32_t timedSections(int32_t sectionPoints, int32_t courseType, int32_t laps);

// The in-store guest's name: the Japanese or the Chinese seat text, "2" on the non-primary
// seat of a paired pair, in Shift-JIS as every driver name is (the screens draw them so); at
// most 12 bytes, cut at a character's end to fit out.
inline constexpr int32_t kGuestNameBytes = 12;
void guestName(bool chinese, bool secondSeat, char* out, size_t outSize);

// The agreed start: the stored start is 5 s after the match interface's start time, and the
// green light 12 s after that.
inline constexpr int32_t kSTART_LEAD_MS = 5000;
inline constexpr int32_t kGREEN_AFTER_MS = 12000;
inline int32_t storedStart(int32_t startTime) { return startTime + kSTART_LEAD_MS; }
inline int32_t greenLight(int32_t stored) { return stored + kGREEN_AFTER_MS; }

}  // namespace battle
