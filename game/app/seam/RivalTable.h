// iRivalTable: what the race reads of the rival table (the story rivals of the game
// databases), by record index: how many records there are, a rival's time table (seconds: the
// start, then the extensions at the checkpoints) and its race music index. The rival table
// implements it and installs itself; until then get() is null and the race finds no rival.
#pragma once

#include <cstdint>

class iRivalTable {
public:
  static constexpr int32_t kTimeTableEntries = 4;

  virtual ~iRivalTable() = default;

  virtual int32_t getRivalCount() const = 0;
  // Entry of the time table of the rival at index; 0 for an index or entry outside the table.
  virtual int32_t getTimeTable(int32_t rival, int32_t entry) const = 0;
  // 0 for an index outside the table.
  virtual int32_t getMusicIndex(int32_t rival) const = 0;

  static iRivalTable* get() { return _pInstalled; }
  static void install(iRivalTable* table) { _pInstalled = table; }

private:
  static inline iRivalTable* _pInstalled = nullptr;
};
