// The card viewer's row table (dv) and its display types: each row names a field of the card
// record image (or one of the editor's copies of the card's header words, or a counter of the
// card unit), how its values are shown and edited, how many there are and how many a line
// holds. Values are read and written in bytes at the rows' offsets (12-bit pairs in 3 bytes,
// 24-bit little-endian words, nibbles, bit rows), never through a struct; every access is
// checked against the image's length, so a row never reaches outside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cardview {

enum ROW_KIND : int32_t {
  kKIND_END = -1,
  kKIND_EDIT = 0,
  kKIND_READ_ONLY = 1,
  kKIND_CHECK = 2,
  kKIND_COUNTER_0 = 3,  // to 6: the unit's counters 0 to 3
  kKIND_COUNTER_3 = 6,
  kKIND_CANCEL = 7,
  kKIND_SAVE = 8,
  kKIND_COPY = 9,
  kKIND_PRINT = 10,
};

// Where a row's values lie.
enum ROW_TARGET : int32_t {
  kTARGET_NONE = 0,
  kTARGET_IMAGE = 1,  // the record image, from the row's offset
  kTARGET_MISC_FLAGS = 2,
  kTARGET_UPDATE_STAMP = 3,
  kTARGET_GENERATION = 4,
  kTARGET_COUNTER = 5,  // the unit's counter (kind minus 3)
};

struct sRow {
  int32_t kind;
  std::string label;
  int32_t target;
  uint32_t offset;  // in the image
  int32_t type;     // display type 1 to 13
  int32_t count;    // values
  int32_t perLine;  // 0: all on one line
};

// One line of the viewer: a row's values from first, number of them.
struct sLine {
  int32_t row;
  int32_t first;
  int32_t values;
};

// The 109 rows, the end row last.
const std::vector<sRow>& dv();
// The lines of the rows before the end row.
const std::vector<sLine>& lines();

// The values a row's edits and texts reach: the record image and the header copies. The
// counters are the card interface's (0 without one).
struct sTarget {
  uint8_t* image = nullptr;
  uint32_t size = 0;
  uint32_t* miscflags = nullptr;
  uint32_t* updatestamp = nullptr;
  uint32_t* generation = nullptr;
};

constexpr uint32_t kTextSize = 256;

// Value i of the row as its display type shows it, into out (kTextSize bytes, always ended);
// a text row copies its bytes into the zeroed buffer. False (out empty) for a value outside
// the row or the image.
bool format(const sRow& row, int32_t i, const sTarget& target, char* out);
// The edit of value i by d (display types 1 to 11; texts and counters have none). Nothing for
// a value outside the row or the image.
void edit(const sRow& row, int32_t i, int32_t d, const sTarget& target);

}  // namespace cardview
