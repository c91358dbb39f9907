// Italic shear and emboldening. The three shear tables come from the shift rule itself.
#include "fontscaler/fgBlues.h"

namespace {

// Works out how far the italic shear shifts a point and how far emboldening moves an edge. One
// rule serves both the tables, filled at compile time for y from 0 to 250, and the shift function,
// which takes any y. The constructor sets factor and table as a pair, and they must stay matched.
// The tables are static, so the destructors free nothing.
constexpr int32_t kTan10 = 44;
constexpr int32_t kTan12 = 53;
constexpr int32_t kTan15 = 67;

// Computed in 64 bits: the same results as 32-bit arithmetic wherever that does not overflow.
constexpr int64_t shiftOf(int64_t y, int32_t factor) { return (y * factor + 125) / 250; }

constexpr fgItalicTable tableFor(int32_t factor) {
  fgItalicTable t{};
  for (int32_t i = 0; i < kItalicTableSize; ++i) t[i] = static_cast<int32_t>(shiftOf(i, factor));
  return t;
}

}  // namespace

extern constexpr fgItalicTable ms_tan10 = tableFor(kTan10);
extern constexpr fgItalicTable ms_tan12 = tableFor(kTan12);
extern constexpr fgItalicTable ms_tan15 = tableFor(kTan15);

const fgiBlueFuncs sgItalicBlues = {fgiBlue_dt, fgiBlueGetShiftValue};
const fgBBlueFuncs sgBoldBlues = {fgBBlue_dt};

void fgiBlue_ct(fgiBlue* italic, int32_t kind) {
  italic->funcs = &sgItalicBlues;
  switch (kind) {
    case 0:
      italic->factor = kTan10;
      italic->table = ms_tan10.data();
      break;
    case 1:
      italic->factor = kTan12;
      italic->table = ms_tan12.data();
      break;
    default:
      italic->factor = kTan15;
      italic->table = ms_tan15.data();
      break;
  }
}

void fgiBlue_dt(fgiBlue*) {}

// With factor 53, y = 100 gives 5425 / 250 = 21, but y = -100 gives -5175 / 250 = -20.
int32_t fgiBlueGetShiftValue(const fgiBlue* italic, int32_t y) {
  return static_cast<int32_t>(shiftOf(y, italic->factor));
}

void fgBBlue_ct(fgBBlue* bold, int32_t weight) {
  bold->funcs = &sgBoldBlues;
  // Weight 50 gives 48; the fraction is dropped, so weight 1 gives 0.
  bold->amount = static_cast<int32_t>(static_cast<int64_t>(weight) * 960 / 1000);
  bold->reserved[0] = 0;
  bold->reserved[1] = 1;
  bold->reserved[2] = 0;
  bold->reserved[3] = 0;
}

void fgBBlue_dt(fgBBlue*) {}
