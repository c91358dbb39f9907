// The player data manager's merge with the player database's copy, the cheat penalty and the
// end of a play.
#include <algorithm>
#include <cstring>

#include "game/app/GameDB.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/playerdata/PlayerDataManager_local.h"

using namespace manager_local;

namespace {

// Reconciles the session's player with serverData, applies a cheat penalty and counts a finished
// play, changing the record behind player in place. Outside mode 1, identity, team, win rates and
// garage records come from the server whichever copy is newer, while car parts, event stickers and
// avatar items follow only a newer server stamp. Time attack records are settled one at a time by
// mergeRecord. Nothing is sent to the server here: the need for an update is only flagged on the
// session. Without a player each entry point returns early.
constexpr uint8_t kRecordMarks = 0x18;       // flag bits 3 and 4
constexpr uint8_t kLocalRecordMark = 0x08;   // a record set here, not yet on the server
constexpr uint8_t kServerRecordMark = 0x10;  // a record set on another cabinet
constexpr uint16_t kEventStickerBit = 0x0010;
constexpr uint32_t kHighDrvFlags = 0xFFFF0000;
constexpr int32_t kPridePointsMax = 99999;
constexpr uint32_t kNoEvent16 = 0xFFFF;
constexpr uint32_t kNoEvent32 = 0xFFFFFFFF;

bool hasRecord(const sTimeAttackRecord& r) { return r.carID != 0xFFFF && r.time > 0; }

void takeRecord(sTimeAttackRecord& local, const sTimeAttackRecord& server) {
  local = server;
  // Both marks go because the copy now equals the server's: flags 0x1B become 0x03.
  local.flags = static_cast<uint8_t>(local.flags & ~kRecordMarks);
}

// One time-attack record of the merge.
void mergeRecord(sTimeAttackRecord& local, const sTimeAttackRecord& server, bool clearRecordMarks) {
  if (clearRecordMarks) {
    local.flags = static_cast<uint8_t>(local.flags & ~kRecordMarks);
    return;
  }
  // An empty server record never displaces a local one, whose marks stay as they are.
  if (!hasRecord(server)) return;
  if (local.carID == 0xFFFF || local.time == 0) return takeRecord(local, server);
  // A faster time from another cabinet wins whether or not the local record is marked.
  if ((server.flags & kServerRecordMark) != 0 && server.time < local.time) return takeRecord(local, server);
  // An unmarked local time stays here, even against a faster server time that carries no mark.
  if ((local.flags & kLocalRecordMark) == 0) return;
  // An equal time means the server already holds the result, so the mark goes. A slower server
  // time, 62000 against a local 61000, matches neither branch and leaves the mark standing.
  if (server.time == local.time) {
    local.flags = static_cast<uint8_t>(local.flags & ~kRecordMarks);
  } else if (server.time < local.time) {
    takeRecord(local, server);
  }
}

// The server's event stickers packed to the front of the car's four slots, a flag bit each.
void takeEventStickers(cCarSpec& car, const cCarSpec& server) {
  car.OptionFlags = static_cast<uint16_t>(server.OptionFlags & ~kEventStickerBit);
  int32_t used = 0;
  uint8_t packed[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  for (uint8_t id : server.EvStickerID) {
    // Ids 0xFF, 7, 0xFF, 9 pack to 7, 9, 0xFF, 0xFF and set bits 4 and 5, so a bit's position
    // follows the packed slot and not the server's.
    if (id == 0xFF) continue;
    packed[used] = id;
    car.OptionFlags = static_cast<uint16_t>(car.OptionFlags | (kEventStickerBit << used));
    ++used;
  }
  std::memcpy(car.EvStickerID, packed, sizeof packed);
}

}  // namespace

bool cPlayerDataManager::mergePlayerData(int32_t mode, bool takeServerGarage, bool clearRecordMarks) {
  if (player == nullptr) return true;
  cPlayerData& p = *player;
  const cPlayerData& s = serverData;
  // The stamps wrap as 32-bit words: the order is the unsigned one.
  int32_t order = 0;
  if (serverUpdateStamp != cardUpdateStamp) order = serverUpdateStamp < cardUpdateStamp ? 1 : -1;

  // Mode 1 takes nothing from the server: it empties the team fields and garage records and leaves
  // the rest of the player alone.
  if (mode == 1) {
    p.teamID = -1;
    p.setTeamName("");
    copyTextField(p.battleComment, cPlayerData::kNameSize, "");
    p.teamFlag = 0;
    for (auto& slot : p.garage.records) {
      for (sTimeAttackRecord& r : slot) r.reset();
    }
  } else {
    p.userID = s.userID;
    // Upper half from the server, lower half from the player: 0x00050003 and 0x00020009 give
    // 0x00050009.
    p.drvFlags = (s.drvFlags & kHighDrvFlags) | (p.drvFlags & ~kHighDrvFlags);
    if (std::strncmp(p.driverName, s.driverName, cPlayerData::kNameSize) != 0) p.setDriverName(s.driverName);
    p.teamID = s.teamID;
    std::memcpy(p.teamName, s.teamName, sizeof p.teamName);
    p.teamFlag = s.teamFlag;
    std::memcpy(p.battleComment, s.battleComment, sizeof p.battleComment);
    p.teamSticker = s.teamSticker;  // the description; the texture stays the player's
    p.recoverCount = s.recoverCount;
    p.cheatPenalty = static_cast<uint8_t>(s.cheatPenalty & cPlayerData::kCheatLevelMask);
    // The notice bit is masked out of the stored level above and lives on only as a session flag.
    if ((s.cheatPenalty & cPlayerData::kCheatNoticeBit) != 0) raiseSessionFlags(kSessionPenaltyNotice);
    std::memcpy(p.winRate.counters, s.winRate.counters, sizeof p.winRate.counters);

    for (int32_t i = 0; i < cPlayerData::kRecordCount; ++i)
      mergeRecord(p.taRecords[i], s.taRecords[i], clearRecordMarks);

    for (int32_t slot = 0; slot < cGarage::kCarMax; ++slot) {
      for (int32_t i = 0; i < cGarage::kRecordMax; ++i) {
        // The car id comes from the player's own slot and is stamped into serverData before the
        // copy, so both sides name the car really in that slot.
        serverData.garage.records[slot][i].carID = p.garage.cars[slot].nCarID;
        p.garage.records[slot][i] = serverData.garage.records[slot][i];
      }
    }
    p.avatar.frameId = s.avatar.frameId;
    p.eventProgress = s.eventProgress;

    if (order > 0) raiseServerUpdateNeeded();
    if (order < 0) {
      if (takeServerGarage) {
        // The count comes from the server copy and indexes fixed arrays, hence the clamp.
        const int32_t count = std::clamp<int32_t>(s.garage.count, 0, cGarage::kCarMax);
        for (int32_t slot = 0; slot < count; ++slot) {
          cCarSpec& car = p.garage.cars[slot];
          car.setPartsList(s.garage.cars[slot].partsInfo);
          takeEventStickers(car, s.garage.cars[slot]);
        }
        std::memcpy(p.garage.stockBounds, s.garage.stockBounds, sizeof p.garage.stockBounds);
        std::memcpy(p.garage.stockIds, s.garage.stockIds, sizeof p.garage.stockIds);
      }
      // Avatar items follow a newer server stamp even when the server's garage is refused.
      std::memcpy(p.avatar.catalogue.items, s.avatar.catalogue.items, sizeof p.avatar.catalogue.items);
    }
  }

  // Comes last because it builds from the frame id and item ids merged above.
  rebuildAvatar(p, static_cast<int32_t>(card().get(kCF_BASIC_AVATAR_TYPE)), p.avatar.frameId);
  initUserTeamSticker();
  return true;
}

// Takes levels 1 to 3 and returns -1, with nothing changed, for others or without a player.
// Missing settings skip only the class part: the event, streak and flags are still handled and 0
// is returned.
int32_t cPlayerDataManager::applyCheatPenalty(int32_t level) {
  if (level < 1 || level > 3) return -1;
  if (player == nullptr) return -1;
  cPlayerData& p = *player;
  const cGameDB* db = cGameDB::_pInstance;
  // Without the game settings there is no penalty table: the class stays.
  if (db != nullptr && db->pSetting != nullptr) {
    const cGameSetting& setting = *db->pSetting;
    const cCheatPenalty& table = setting.CheatPenalty[level];
    cDriverClass& cls = p.driverClass;
    const int32_t drain = static_cast<int32_t>(table.ClassDrainRange);
    // At the top class with enough points only the points fall, and class and state stay. Negative
    // points count as 0, since the unsigned cast would turn them into a huge value that passes the
    // threshold.
    if (cls.classIndex == cDriverClass::kClassMax &&
        static_cast<uint32_t>(std::max(cls.points, 0)) >= table.PridePenaltyThreshold) {
      cls.points = static_cast<int32_t>(std::min<uint32_t>(table.PridePenaltyTargetPoint, kPridePointsMax));
    } else if (drain > 0) {
      // A drain that would reach class 0 or below stops at class 1 with no points: class 2 with
      // drain 2 ends there, class 5 ends at 3.
      if (cls.classIndex - drain <= 0) {
        cls.classIndex = 1;
        cls.points = 0;
      } else {
        // The second bound treats an index above the maximum as the maximum before draining.
        cls.classIndex = std::min(cls.classIndex - drain, cDriverClass::kClassMax - drain);
        cls.points = static_cast<int32_t>(setting.DroppedDownPointBegin);
      }
      cls.state = cDriverClass::kSTATE_NORMAL;
    }
  }
  cEventProgress& event = p.eventProgress;
  if (event.ulEventID != kNoEvent16 && event.ulEventID != kNoEvent32) {
    event.slPlayCount = 0;
    for (uint32_t& w : event.ulWords) w = 0;
  }
  sBattleRecord& store = p.storeBattle;
  // Must be worked out before curStreak is cleared: with 10 games and a streak of 3 it gives 0,
  // but after the clearing it would give 1.
  store.curStreakIsLoss = store.games > 0 && store.curStreak == 0 ? 1 : 0;
  store.curStreak = 0;
  raiseServerUpdateNeeded();
  raiseSessionFlags(kSessionPenaltyApplied);
  return 0;
}

void cPlayerDataManager::applyGameTermination() {
  if (player == nullptr) return;
  // Counted before the sync, so that syncCardData runs with this play included.
  ++player->totalRace;
  syncCardData(0);
}
