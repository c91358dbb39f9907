// cCornerSegment: the corners of a course, each the range of course-path point indices it
// covers. The race director looks up the next corner ahead of a car, the ghost analysis walks
// them along a recorded drive, the replay editor marks them.
//
// Corner file (little-endian): u32 version (written as 0x10000, not read), u32 count, then
// count records of 8 bytes: u16 side code (kept and written back as read), s16 start, s16 end
// and s16 apex point. The records are ordered by path position. A count below 0 or above 32768
// (the indices are 16-bit) is refused; a file shorter than its count leaves the missing
// records zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The driving direction along a course path: towards higher indices, or back.
enum COURSE_DIRECTION : int32_t {
  kCOURSE_DIRECTION_REVERSE = -1,
  kCOURSE_DIRECTION_FORWARD = 1,
};

class cCornerSegment {
public:
  static constexpr uint32_t kVersion = 0x10000;
  static constexpr uint32_t kHeaderSize = 8;
  static constexpr uint32_t kRecordSize = 8;
  static constexpr int32_t kMaxCount = 32768;

  struct CORNER {
    uint16_t usSide;  // 0: the inside of the corner on the left of the driving direction, 1: right
    int16_t ssStart;  // first path point
    int16_t ssEnd;    // last path point
    int16_t ssApex;   // a path point inside the corner
  };

  cCornerSegment();
  virtual ~cCornerSegment();
  cCornerSegment(const cCornerSegment&) = delete;
  cCornerSegment& operator=(const cCornerSegment&) = delete;

  // Reads the file (cFileUtil::fopen, "rb") through loadFromMemory. False when it does not
  // open or its count is refused.
  bool load(const char* path);
  // The one decoder of the format. Frees the old records first; false (and no records) for
  // fewer than 8 bytes or a refused count.
  bool loadFromMemory(const uint8_t* data, size_t size);
  // Writes the header (0x10000, count) and the records (cFileUtil::fopen, "wb").
  bool save(const char* path) const;

  // Forward: the first corner whose end is at or after position. Any other direction: the last
  // corner whose start is at or before it. Null when there is none.
  const CORNER* getNextCorner(int32_t position, COURSE_DIRECTION direction) const;

  int32_t getCount() const { return slCount; }
  const CORNER* getCorner(int32_t index) const;

private:
  void clear();

  int32_t slCount;
  std::vector<CORNER> aCorners;
};
