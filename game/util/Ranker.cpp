// Ranking records.
#include "game/util/Ranker.h"

#include "game/app/RecordData.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/util/System.h"

#include <cstring>

namespace {
// Clears the whole array first, so the name ends in a zero and nothing of a longer old name
// remains. At most kNameSize - 1 bytes are copied; a null name leaves it empty.
void copyName(char (&to)[cRanker::kNameSize], const char* name) {
  std::memset(to, 0, sizeof to);
  if (name == nullptr) return;
  const size_t n = strnlen(name, cRanker::kNameSize - 1);
  std::memcpy(to, name, n);
}
}  // namespace

void cRanker::set(const char* name, uint16_t car, uint8_t area, uint8_t flags, uint32_t value, uint32_t date,
                  uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  copyName(strName, name);
  usCarId = car;
  ucArea = area;
  ucFlags = flags;
  ulValue = value;
  ulDate = date;
  ulSplit[0] = a;
  ulSplit[1] = b;
  ulSplit[2] = c;
  ulTotal = d;
}

void cRanker::set(const iPlayerRecord* player, uint32_t value, const cRecordData* record) {
  if (player == nullptr || record == nullptr) return;
  // Swaps the two lowest flag bits of the record and drops the others: 1 becomes 2, 2 becomes 1,
  // and both 3 and 7 give 3.
  const uint8_t flags = static_cast<uint8_t>(((record->ucFlags >> 1) & 1u) | ((record->ucFlags & 1u) << 1));
  set(player->getName(), player->getCurrentCarId(), player->getArea(), flags, value, cSystem::getSystemTimeNow(),
      record->ulSectionTime[0], record->ulSectionTime[1], record->ulSectionTime[2], record->ulTotalTime);
}
