// Fuzzes the ghost file reader: the bytes are read as a whole ghost file (any header form),
// then a car is replayed at a few race times, the race start, end and first-move searches run
// and single records are turned into states. Checked: a ghost is taken only when its header's
// counts describe records the bytes hold, a refused file leaves the resource empty, the
// drivers' texts end inside their fields, a current-form file's header and records encode back
// to the very bytes read, and no replay reads outside the records.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_checks.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/GhostResource.h"

using fuzzcheck::check;
using fuzzcheck::checkEnded;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cGhostResource ghost;
  const bool loaded = ghost.loadFromMemory(data, size);
  if (!loaded) {
    check(ghost.getState() == iGhostResource::kSTATE_EMPTY && ghost.getFrameCount() == 0);
  } else {
    check(ghost.getState() == iGhostResource::kSTATE_READY);
    check(ghost.slCarNum >= 1 && ghost.slCarNum <= 2 && ghost.slFrameNum >= 0);
    check(static_cast<uint64_t>(ghost.slFrameNum) * static_cast<uint64_t>(ghost.slCarNum) * 44u <= size);
  }
  // A current form (neither an older one nor the form that loses its music) is held as read.
  const uint32_t version = size >= 4 ? static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16) |
                                           static_cast<uint32_t>(data[3]) << 24
                                     : 0;
  if (loaded && version > cGhostResource::kVersionNoAvatar && version != cGhostResource::kVersionMusicUnset) {
    uint8_t header[cGhostResource::kHeaderSize];
    ghost.encodeHeader(header);
    check(std::memcmp(header, data, cGhostResource::kHeaderSize) == 0);
    constexpr size_t kRecord = cGhostResource::RECORD::kStoredSize;
    uint8_t record[kRecord];
    for (int32_t f = 0; f < ghost.slFrameNum; ++f) {
      for (int32_t c = 0; c < ghost.slCarNum; ++c) {
        ghost.record(c, f)->encode(record);
        const size_t at = cGhostResource::kHeaderSize +
                          (static_cast<size_t>(f) * static_cast<size_t>(ghost.slCarNum) + static_cast<size_t>(c)) * kRecord;
        check(std::memcmp(record, data + at, kRecord) == 0);
      }
    }
  }
  for (const PLAYERINFO& info : ghost.aPlayerInfo) {
    checkEnded(info.szPrefName);
    checkEnded(info.szStoreName);
    checkEnded(info.szName);
    checkEnded(info.szTeamName);
    checkEnded(info.szDriverClassName);
    checkEnded(info.szBattleComment);
  }
  cCarState state;
  for (long car : {0L, 1L, 2L, -1L}) {
    for (long time : {-1000000L, -1L, 0L, 16L, 1000L, 60000L, 2147483647L}) ghost.get(car, time, &state);
    for (long frame : {0L, 1L, static_cast<long>(ghost.getFrameCount()) - 1, static_cast<long>(ghost.getFrameCount())}) {
      ghost.createState(car, frame, &state);
    }
  }
  long start = 0;
  long end = 0;
  ghost.searchStartRaceTime();
  ghost.searchEndRaceTime();
  ghost.searchStartEndRaceTime(start, end);
  ghost.searchFirstMoveTime();
  return 0;
}
