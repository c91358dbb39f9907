// The number plate car select gives a car: in a card play the plate derived from the player's
// identity (the character id for the previews, the card id for the plate stored), the colour
// cursor and the garage's serial counter read as a signed 16-bit value; without a card a plate
// of the hire-car kana "わ" with a random class number of the car's category and a random serial
// from 1 to 99999 (the C library's rand(): r1, then r2 = rand() % 9). The area is the first
// area of the drawn prefecture plus the area-list cursor.
#pragma once

#include <cstdint>

class cNumberPlate;

namespace carselect {

// "わ" in Shift-JIS.
inline constexpr const char kHireKana[] = "\x82\xED";

struct sPlateSource {
  bool bCard = false;
  uint32_t ulKey = 0;     // the identity: character id (previews) or card id (the stored plate)
  int32_t slColour = 0;   // the colour cursor (0 before there is a colour list)
  uint16_t usSerial = 0;  // the garage's serial counter
};

// The plate area: the prefecture's first area plus the cursor; 0 for a prefecture outside the
// table.
uint32_t plateArea(int32_t prefecture, int32_t areaCursor);
void numberPlateInfo(uint16_t carId, uint32_t area, const sPlateSource& source, cNumberPlate& plate);

}  // namespace carselect
