// The computer rival's tables: the path files by rival number and the strength factors.
#include <algorithm>

#include "game/carsim/KelmOther.h"
#include "game/carsim/KelmOtherPaths.h"

// Has to agree row by row with the names in kRivalPathFile, since each number is the one at the
// end of that file name: rival 7 holds 5 because it replays rival 5's recording, and the -1 of
// rivals 30 and 31 matches their null names.
const int32_t cKelmOther::kRivalPathFileNumber[kRivals] = {
    0,  1,  2,  2,  4,  5,  6,  5,  8,  9,  9,  8,  12, 12, 14, 15, 16, 17, 16, 17, 20, 21, 22, 21, 24,
    25, 25, 24, 24, 29, -1, -1, 5,  33, 2,  35, 21, 25, 38, 16, 2,  16, 5,  17, 8,  20, 5,  24, 9,  21,
};

const float cKelmOther::RivalLevel[kRivals] = {
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.9f, 0.9f, 1.0f,
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
    1.0f, 0.9f, 1.0f, 1.0f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
};

// Replaces the dry factor instead of multiplying it, so a rival's dry handicap is already inside:
// rival 14 has 0.9 dry and 0.864 here, which is 0.9 * 0.96.
const float cKelmOther::RivalLevelRain[kRivals] = {
    0.96f,  0.96f,  0.96f,  0.96f,  0.96f, 0.96f,  0.96f,  0.96f,  0.96f,  0.96f,  0.96f, 0.96f, 0.96f,
    0.96f,  0.864f, 0.864f, 0.96f,  0.96f, 0.96f,  0.96f,  0.965f, 0.965f, 0.965f, 0.965f, 0.96f, 0.96f,
    0.96f,  0.96f,  0.96f,  0.96f,  0.96f, 0.96f,  0.95f,  0.95f,  0.95f,  0.855f, 0.95f,  0.95f, 0.855f,
    0.95f,  0.95f,  0.95f,  0.95f,  0.95f, 0.95f,  0.95f,  0.95f,  0.95f,  0.95f,  0.95f,
};

namespace {

// Sections 13 to 17 are 1.0 in every row but rival 1's section 13.
#define FLAT_ROW {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}

}  // namespace

// One column per 1000 path records. A row left out would be filled with 0.0 instead of 1.0, so
// even neutral rivals need their FLAT_ROW.
const float cKelmOther::RivalSectionLevel[kRivals][kSections] = {
    {0.98f, 0.98f, 1.03f, 1.01f, 0.98f, 1.00f, 1.02f, 1.03f, 0.97f, 0.98f, 1.02f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
     1.00f, 1.00f},
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.95f, 1.0f, 1.0f, 1.0f, 1.0f},
    FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW,
    {0.93f, 0.96f, 0.98f, 0.98f, 0.95f, 0.97f, 0.95f, 1.00f, 1.08f, 1.23f, 1.02f, 0.95f, 1.00f, 1.00f, 1.00f, 1.00f,
     1.00f, 1.00f},
    FLAT_ROW, FLAT_ROW,
    {0.95f, 0.95f, 0.95f, 1.05f, 0.98f, 0.94f, 0.95f, 1.00f, 1.00f, 1.00f, 1.18f, 1.05f, 1.00f, 1.00f, 1.00f, 1.00f,
     1.00f, 1.00f},
    FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW,
    FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW,
    FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW,
    FLAT_ROW, FLAT_ROW, FLAT_ROW, FLAT_ROW,
};

#undef FLAT_ROW

const float cKelmOther::StageRoundLevel[kRounds] = {1.0f,  1.015f, 1.025f, 1.035f, 1.045f, 1.055f, 1.065f, 1.075f,
                                                    1.08f, 1.085f, 1.09f,  1.09f,  1.09f,  1.09f,  1.09f,  1.09f};

// Falls with each retry, down to 0.9655, so repeated retries take at most about 3.5 percent off
// the round's factor.
const float cKelmOther::RivalRetryLevel[kRetries] = {1.0f,    0.9976f, 0.9952f, 0.9929f, 0.9905f, 0.9882f,
                                                     0.9859f, 0.9836f, 0.9813f, 0.979f,  0.9767f, 0.9744f,
                                                     0.9722f, 0.9699f, 0.9677f, 0.9655f};

const char* cKelmOther::rivalPathFile(int32_t rival) {
  // The range test comes first because it guards the table lookup after it.
  if (rival < 0 || rival >= kRivals || kelmother::kRivalPathFile[rival] == nullptr) return "";
  return kelmother::kRivalPathFile[rival];
}

float cKelmOther::rivalLevel(int32_t rival, bool wet) {
  if (rival < 0 || rival >= kRivals) return 1.0f;
  return wet ? RivalLevelRain[rival] : RivalLevel[rival];
}

float cKelmOther::sectionLevel(int32_t rival, float pathPos) {
  if (rival < 0 || rival >= kRivals) return 1.0f;
  // Position 10500.0 gives section 10, where rival 15 has 1.18. The clamp keeps positions from
  // 18000 on in the last section.
  return RivalSectionLevel[rival][std::clamp(recordIndex(pathPos) / 1000, 0, kSections - 1)];
}

float cKelmOther::strength(int32_t round, int32_t retries) {
  // Both indexes are held to their tables, so later rounds and further retries keep the last
  // entry. Round 3 with 2 retries gives 1.035 * 0.9952, about 1.030.
  return StageRoundLevel[std::clamp(round, 0, kRounds - 1)] * RivalRetryLevel[std::clamp(retries, 0, kRetries - 1)];
}
