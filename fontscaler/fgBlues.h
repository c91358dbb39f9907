// The italic shear and emboldening objects the scan converters apply to every straight piece
// they render: the shear moves x by a share of y, the emboldening moves rising pieces right.
// Both live on the caller's stack for one glyph.
#pragma once

#include <array>
#include <cstdint>

struct fgiBlue;
struct fgBBlue;

struct fgiBlueFuncs {
  void (*dt)(fgiBlue* italic);
  int32_t (*getShiftValue)(const fgiBlue* italic, int32_t y);
};

struct fgiBlue {
  const fgiBlueFuncs* funcs;
  int32_t factor;        // 250 x tan(slant), rounded: 44, 53 or 67
  const int32_t* table;  // the shift of y for y = 0 to 250
};

struct fgBBlueFuncs {
  void (*dt)(fgBBlue* bold);
};

struct fgBBlue {
  const fgBBlueFuncs* funcs;
  int32_t amount;  // 1/64 pixel: how far rising edges move right
  int32_t reserved[4];
};

constexpr int32_t kItalicTableSize = 251;
using fgItalicTable = std::array<int32_t, kItalicTableSize>;
extern const fgItalicTable ms_tan10;
extern const fgItalicTable ms_tan12;
extern const fgItalicTable ms_tan15;

extern const fgiBlueFuncs sgItalicBlues;
extern const fgBBlueFuncs sgBoldBlues;

// Kind 0: 10 degrees, 1: 12 degrees, any other: 15 degrees.
void fgiBlue_ct(fgiBlue* italic, int32_t kind);
void fgiBlue_dt(fgiBlue* italic);
// (y * factor + 125) / 250, truncating toward zero; y and the result are 26.6.
int32_t fgiBlueGetShiftValue(const fgiBlue* italic, int32_t y);

// amount = weight * 960 / 1000.
void fgBBlue_ct(fgBBlue* bold, int32_t weight);
void fgBBlue_dt(fgBBlue* bold);
