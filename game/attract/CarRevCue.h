// playCarRevByCarSelection: the audible confirmation of a chosen car, the engine-rev sample of
// its model family on the application's second streamed player (at the rev volume of the
// volume profile); a car without a rev sample gets the menu's decision cue instead. The rev
// cues and the cars they serve are here, header only, so the sound writer (tools/mksound)
// writes the very cues the table names.
#pragma once

#include <cstdint>

namespace car_rev {

inline constexpr int32_t kRevCues = 14;
// "SE:REV_" and the model family's code.
inline constexpr const char* kRevCue[kRevCues] = {
    "SE:REV_KT3", "SE:REV_KT4", "SE:REV_KT5", "SE:REV_KT6", "SE:REV_KT7", "SE:REV_HD2", "SE:REV_HD4",
    "SE:REV_SW4", "SE:REV_FL2", "SE:REV_FL3", "SE:REV_FL5", "SE:REV_MR2", "SE:REV_TG4", "SE:REV_VX1",
};

// A run of car ids [first, last] and its rev cue (1 to 14).
struct sRevRun {
  int32_t slFirst;
  int32_t slLast;
  int32_t slCue;
};
inline constexpr sRevRun kRevRuns[] = {
    {0x000, 0x002, 1},  {0x003, 0x003, 2},  {0x004, 0x004, 3},  {0x005, 0x005, 4},  {0x006, 0x006, 5},
    {0x100, 0x101, 6},  {0x102, 0x105, 7},  {0x200, 0x203, 8},  {0x300, 0x301, 9},  {0x305, 0x305, 9},
    {0x302, 0x302, 10}, {0x303, 0x304, 11}, {0x400, 0x401, 12}, {0x500, 0x503, 13}, {0x600, 0x600, 14},
    {0x700, 0x700, 7},
};

// The rev cue of a car id, or null when the car has none.
inline const char* revCueOf(long carId) {
  for (const sRevRun& r : kRevRuns) {
    if (carId >= r.slFirst && carId <= r.slLast) return kRevCue[r.slCue - 1];
  }
  return nullptr;
}

// The byte of the application's further volumes (ucVolumeExtra) that sets the rev cues' level.
inline constexpr int32_t kRevVolumeExtra = 0;

}  // namespace car_rev

void playCarRevByCarSelection(long carId);
