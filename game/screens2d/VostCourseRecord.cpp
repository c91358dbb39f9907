/*
 * Shows two ranking results and two of the player's own results for a course. setRecord first
 * reduces all four sources to entries holding a time text and a car number, rankings in 0 and 1
 * and own records in 2 and 3, then writes the entries to the screen. A negative car number marks
 * an entry as empty and selects the "NO DATA" text.
 */
#include "game/screens2d/VostCourseRecord.h"

#include <cstdio>
#include <cstring>

#include "game/app/RecordData.h"
#include "game/app/seam/OnlineService.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/util/Ranker.h"
#include "game/util/Utility.h"

namespace {

constexpr const char* kNoData = "NO DATA";

// All four conditions must hold; the result only chooses between the world and store headings and
// does not affect which records are shown.
bool online() {
  const iNetworkStatus* status = iNetworkStatus::get();
  return status != nullptr && status->isEthernetLinkUp() && !status->isNetworkErrorPending() &&
         status->isStoreNetworkLinked() && status->isOstravAuthorized();
}

void putTime(cVostCourseRecord::sEntry& e, int32_t ms, int32_t carIndex) {
  const kormelin::String t = makeTimeString(ms);
  std::snprintf(e.szTime, sizeof e.szTime, "%s", t.getText());
  e.slCar = carIndex;
}

void putEmpty(cVostCourseRecord::sEntry& e) {
  std::snprintf(e.szTime, sizeof e.szTime, "%s", cVostCourseRecord::emptyTime());
  e.slCar = -1;
}

// The car's name from the car table; empty for a car it lacks.
const char* carName(uint16_t carId) {
  // The returned name belongs to the car table, so it is used at once and not kept.
  const cCarDB* db = tSingletonSupport<cCarDB>::_pInstance;
  const cCarData* car = db != nullptr ? db->getCarByID(carId) : nullptr;
  return car != nullptr && car->pszName ? car->pszName.get() : "";
}

}  // namespace

const char* cVostCourseRecord::emptyTime() { return "$x[22]--$x'$x[22]--$x\"$x[22]---$x"; }

void cVostCourseRecord::start() {
  bVisible = true;
  bUpdating = true;
}

void cVostCourseRecord::end() {
  bVisible = false;
  bUpdating = false;
}

void cVostCourseRecord::setRecord(int32_t, const cRanker* ranker0, const cRanker* ranker1, const cRecordData* record0,
                                  const cRecordData* record1) {
  // The pointers are stored as given, while the times and car numbers are copied into the entries.
  apRanker[0] = ranker0;
  apRanker[1] = ranker1;
  apRecord[0] = record0;
  apRecord[1] = record1;
  setFitTextArray2Bilingual(2, 0, online() ? rscMessagesUTF8::nscVostCourseRecord::world
                                           : rscMessagesUTF8::nscVostCourseRecord::store,
                            true);
  for (int32_t k = 0; k < 2; ++k) {
    const cRanker* r = apRanker[k];
    if (r != nullptr && r->isValid()) {
      putTime(aEntry[k], static_cast<int32_t>(r->ulTotal), cVostManager::convCarId(r->usCarId));
    } else {
      putEmpty(aEntry[k]);
    }
    const cRecordData* own = apRecord[k];
    // An own record counts only with a car and a time above 0. The cast lets an id stored as a
    // signed -1 match 0xFFFF.
    if (own != nullptr && static_cast<uint16_t>(own->ssCarID) != 0xFFFF && own->ulTotalTime > 0) {
      putTime(aEntry[2 + k], static_cast<int32_t>(own->ulTotalTime), cVostManager::convCarId(static_cast<uint16_t>(own->ssCarID)));
    } else {
      putEmpty(aEntry[2 + k]);
    }
  }
  for (int32_t k = 0; k < 2; ++k) {
    setFitTextArray2SJIS(0, k, aEntry[k].szTime);
    if (aEntry[k].slCar < 0) {
      setFitTextArray2SJIS(1, k, kNoData);
    } else {
      // A car number of 0 or more comes only from the valid-ranker branch above, because putEmpty
      // stores -1; the pointer is therefore not null here.
      const cRanker& r = *apRanker[k];
      char area[33] = {};
      cVostObject::createHomeAreaName(r.ucArea, area, sizeof area - 1);
      // The extra zeroed byte terminates a name that fills all kNameSize bytes.
      char name[cRanker::kNameSize + 1] = {};
      std::memcpy(name, r.strName, cRanker::kNameSize);
      char line[256];
      std::snprintf(line, sizeof line, "$p[10]%s <%s> $p[8]%s$p", name, area, carName(r.usCarId));
      setFitTextArray2SJIS(1, k, line);
    }
    setFitTextArray2SJIS(3, k, aEntry[2 + k].szTime);
    if (aEntry[2 + k].slCar < 0) {
      setFitTextArray2SJIS(4, k, kNoData);
    } else {
      // Own rows pass the converted car number instead of a composed text line, unlike the ranking
      // rows.
      setFitTextArray2(4, k, aEntry[2 + k].slCar, true);
    }
  }
}
