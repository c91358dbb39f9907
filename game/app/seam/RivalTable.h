// iRivalTable: what the race and the story read of the rival table (the story rivals of the
// game databases). The race reads by record index: how many records there are, a rival's time
// table (seconds: the start, then the extensions at the checkpoints) and its race music index.
// The story reads the records themselves (cRivalData: the key, names, index word, area byte,
// flag word and both car records), by index, by key and by course and position, and how many
// rivals each course has. The rival table implements it and installs itself; until then get()
// is null and the race finds no rival.
#pragma once

#include <cstdint>

class cRivalData;

class iRivalTable {
public:
  static constexpr int32_t kTimeTableEntries = 4;

  virtual ~iRivalTable() = default;

  virtual int32_t getRivalCount() const = 0;
  // Entry of the time table of the rival at index; 0 for an index or entry outside the table.
  virtual int32_t getTimeTable(int32_t rival, int32_t entry) const = 0;
  // 0 for an index outside the table.
  virtual int32_t getMusicIndex(int32_t rival) const = 0;

  // The record at index 0..count - 1; null outside.
  virtual const cRivalData* getRivalRecord(int32_t index) const = 0;
  // The first record whose key equals key exactly; null for none or a null key.
  virtual const cRivalData* findRival(const char* key) const = 0;
  // The first record of that course at that position on it; null for none.
  virtual const cRivalData* findRival(int32_t course, int32_t position) const = 0;
  // The number of rivals of a course; 0 for a course outside the table.
  virtual int32_t getCourseRivalCount(int32_t course) const = 0;

  static iRivalTable* get() { return _pInstalled; }
  static void install(iRivalTable* table) { _pInstalled = table; }

private:
  static inline iRivalTable* _pInstalled = nullptr;
};
