// The computer rival's path files by rival number, for the rival and for the data tree's
// generator (which writes the recording of the data-tree course): "./data/PATH/" + course +
// direction + the file number (the first rival number that uses the file) + ".dat". Rivals
// that race the same recording share a file; rivals 30 and 31 have none (null).
#pragma once

#include <cstdint>

namespace kelmother {

inline constexpr int32_t kRivalPathFiles = 50;

// The 22 recordings: course, direction of travel and file number.
#define RIVAL_PATH(course, dir, n) "./data/PATH/" course "_" dir "_" #n ".dat"

inline constexpr const char* kRivalPathFile[kRivalPathFiles] = {
    RIVAL_PATH("Harrow", "F", 00),   RIVAL_PATH("Harrow", "F", 01),   RIVAL_PATH("Harrow", "B", 02),
    RIVAL_PATH("Harrow", "B", 02), RIVAL_PATH("Ringwood", "B", 04), RIVAL_PATH("Lindmoor", "B", 05),
    RIVAL_PATH("Cobalt", "F", 06),   RIVAL_PATH("Lindmoor", "B", 05), RIVAL_PATH("Cobalt", "B", 08),
    RIVAL_PATH("Sable", "F", 09),    RIVAL_PATH("Sable", "F", 09),    RIVAL_PATH("Cobalt", "B", 08),
    RIVAL_PATH("Sable", "B", 12),    RIVAL_PATH("Sable", "B", 12),    RIVAL_PATH("Tallow", "F", 14),
    RIVAL_PATH("Tallow", "B", 15),   RIVAL_PATH("Vesper", "F", 16),   RIVAL_PATH("Vesper", "B", 17),
    RIVAL_PATH("Vesper", "F", 16),   RIVAL_PATH("Vesper", "B", 17),   RIVAL_PATH("Harrow", "F", 20),
    RIVAL_PATH("Lindmoor", "F", 21), RIVAL_PATH("Cobalt", "F", 22),   RIVAL_PATH("Lindmoor", "F", 21),
    RIVAL_PATH("Sable", "F", 24),    RIVAL_PATH("Tallow", "F", 25),   RIVAL_PATH("Tallow", "F", 25),
    RIVAL_PATH("Sable", "F", 24),    RIVAL_PATH("Sable", "F", 24),    RIVAL_PATH("Vesper", "F", 29),
    nullptr,                         nullptr,                         RIVAL_PATH("Lindmoor", "B", 05),
    RIVAL_PATH("Ringwood", "F", 33), RIVAL_PATH("Harrow", "B", 02), RIVAL_PATH("Harrow", "B", 35),
    RIVAL_PATH("Lindmoor", "F", 21), RIVAL_PATH("Tallow", "F", 25),   RIVAL_PATH("Lindmoor", "B", 38),
    RIVAL_PATH("Vesper", "F", 16),   RIVAL_PATH("Harrow", "B", 02), RIVAL_PATH("Vesper", "F", 16),
    RIVAL_PATH("Lindmoor", "B", 05), RIVAL_PATH("Vesper", "B", 17),   RIVAL_PATH("Cobalt", "B", 08),
    RIVAL_PATH("Harrow", "F", 20),   RIVAL_PATH("Lindmoor", "B", 05), RIVAL_PATH("Sable", "F", 24),
    RIVAL_PATH("Sable", "F", 09),    RIVAL_PATH("Lindmoor", "F", 21),
};

#undef RIVAL_PATH

}  // namespace kelmother
