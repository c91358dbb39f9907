// iPrefectureTable: what the event code reads of the prefecture table (54 records: the 47
// prefectures, six areas abroad and record 53, the unknown area): the area word of a record,
// the first of its six words (0 to 7 at home, 9 to 15 abroad). The prefecture table implements
// it and installs itself; until then get() is null and every area reads 0.
#pragma once

#include <cstdint>

class iPrefectureTable {
public:
  static constexpr int32_t kRecords = 54;
  static constexpr int32_t kUnknown = 53;

  virtual ~iPrefectureTable() = default;
  // The area word of a record 0 to 53.
  virtual uint32_t getAreaWord(int32_t record) const = 0;

  // The area of a prefecture index: indices outside the table (above 53, or negative) read
  // record 53.
  static uint32_t areaOf(int32_t prefecture) {
    const iPrefectureTable* table = _pInstalled;
    if (table == nullptr) return 0;
    if (prefecture < 0 || prefecture >= kRecords) prefecture = kUnknown;
    return table->getAreaWord(prefecture);
  }

  static iPrefectureTable* get() { return _pInstalled; }
  static void install(iPrefectureTable* table) { _pInstalled = table; }

private:
  static inline iPrefectureTable* _pInstalled = nullptr;
};
