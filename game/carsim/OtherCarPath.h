// OtherCarPath: one record of a course's reference path, the line a car follows when it drives
// by itself and the path its race pace is measured along; and the reader of the path file and
// the searches the player car makes on it.
//
// Path file: a bare array of 28-byte little-endian records: f32 x, y, z, heading (the
// direction of travel is (-sin h, 0, -cos h)), steering (-1 to 1), a float no car reads, and a
// 32-bit word the computer rival takes over from the record it follows (kept as raw bits). At
// most 30000 records (840000 bytes) are read; a shorter file fills what it holds and leaves the
// rest of the buffer as it was. The usable part starts at the first record from index 50 on
// that differs from its successor in x or z and ends at the first later record that equals its
// successor; the records around it are padding.
#pragma once

#include <cstddef>
#include <cstdint>

struct OtherCarPath {
  static constexpr uint32_t kRecordSize = 28;
  static constexpr int32_t kRecords = 30000;
  static constexpr uint32_t kFileBytes = kRecordSize * kRecords;  // 840000

  float x, y, z;
  float fHeading;
  float fSteer;
  float fUnused;
  uint32_t ulRivalWord;
};

// Decodes size bytes of a path file into out (at most capacity records); every whole field of
// the bytes is taken, the rest of out is left. The number of whole records read.
int32_t readOtherCarPath(const uint8_t* data, size_t size, OtherCarPath* out, int32_t capacity);
// Reads the file (cFileUtil::fopen, "rb"; at most capacity records); false, out untouched,
// when it cannot be opened.
bool loadOtherCarPath(const char* file, OtherCarPath* out, int32_t capacity);

// The searches of the player car's set-up over a path of count records (30000 in the car):
// The usable start: from index 50 on, the first record that differs from its successor in x
// or z, at most 10001.
int32_t findOtherCarPathStart(const OtherCarPath* path, int32_t count);
// The usable end: from start + 1 on, while a record differs from its successor (at most up to
// 29001); the ground length of the segments walked (the first segment, start to start + 1,
// not counted) into length.
int32_t findOtherCarPathEnd(const OtherCarPath* path, int32_t count, int32_t start, float& length);
// The curvature below which 40 % of the path lies (in 1/100 rad steps, at most 1.59): the
// heading change over the next 220 records at each record from start to end, counted in 158
// slots of 0.01 rad, against 0.4 x end.
float calcOtherCarPathCurveLimit(const OtherCarPath* path, int32_t count, int32_t start, int32_t end);

// What the rival and the network opponent share of a path of kRecords records.
namespace othercarpath {

// Record i, or a zero record outside the path.
const OtherCarPath& recordAt(const OtherCarPath* path, int32_t i);
// A record of the padding around the usable part.
bool isPadding(const OtherCarPath& r);
bool sameGround(const OtherCarPath& a, const OtherCarPath& b);
// a brought within [-pi, pi] by at most two whole turns: two path headings never differ by more.
float wrapHeading(float a);

}  // namespace othercarpath
