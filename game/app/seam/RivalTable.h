// iRivalTable: what the game top, the race and the story read of the rival table (the rival
// records of the game databases): how many rivals there are, how many race on a course, and
// per rival in table order its key text, its index word (bits 0-7 its rival number, 8-15 its
// course, 16-23 its position on that course, 24-31 0xFF; a race's rival id is that word, and its
// rival number finds the record, findRivalNumber), its race-music index (an index of
// the course song list) and its time table (seconds: the start, then the extensions at the
// checkpoints). The story reads the records themselves (cRivalData: the key, names, index
// word, area byte, flag word and both car records), by index, by key and by course and
// position. The rival table implements it and installs itself; until then get() is null and
// callers behave as with no rivals.
#pragma once

#include <cstdint>

class cRivalData;

class iRivalTable {
public:
  static constexpr int32_t kTimeTableEntries = 4;

  virtual ~iRivalTable() = default;

  virtual int32_t getRivalCount() const = 0;
  // 0 for a course outside the table.
  virtual int32_t getCourseRivalCount(int32_t course) const = 0;
  // Null for an index outside the table.
  virtual const char* getRivalKey(int32_t rival) const = 0;
  // The index of the rival of that key; -1 for a key not in the table (or null).
  virtual int32_t findRival(const char* key) const = 0;
  // 0xFFFFFFFF for an index outside the table.
  virtual uint32_t getRivalID(int32_t rival) const = 0;
  // -1 for an index outside the table.
  virtual int32_t getRaceSongIndex(int32_t rival) const = 0;
  // Entry of the time table of the rival at index; 0 for an index or entry outside the table.
  virtual int32_t getTimeTable(int32_t rival, int32_t entry) const = 0;

  // The record at index 0..count - 1; null outside.
  virtual const cRivalData* getRivalRecord(int32_t index) const = 0;
  // The first record of that course at that position on it; null for none.
  virtual const cRivalData* findRivalAt(int32_t course, int32_t position) const = 0;
  // The record of the rival of that key; null for a key not in the table (or null).
  const cRivalData* findRivalRecord(const char* key) const { return getRivalRecord(findRival(key)); }
  // The index of the first rival whose index word carries that rival number (its low byte); -1
  // for none. The numbers are the table's own: they need not follow the records' order.
  int32_t findRivalNumber(int32_t number) const {
    if (number < 0 || number > 0xFF) return -1;
    const int32_t n = getRivalCount();
    for (int32_t i = 0; i < n; ++i) {
      if (getRivalID(i) != 0xFFFFFFFFu && static_cast<int32_t>(getRivalID(i) & 0xFFu) == number) return i;
    }
    return -1;
  }

  static iRivalTable* get() { return _pInstalled; }
  static void install(iRivalTable* table) { _pInstalled = table; }

private:
  static inline iRivalTable* _pInstalled = nullptr;
};
