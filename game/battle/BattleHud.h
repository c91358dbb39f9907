// The battle races' driver texts on the race display: the right block's names, classes, cars,
// teams and areas of both players (written at the synchronised start), its avatars (while the
// cars stand), and the start presentation's panel of both players (name, team, class with its
// top-class layer, home line, avatar, sticker and their battle record, or in an event battle the
// event's name, icons and counters).
//
// The start presentation's module table (cVostStart::soft_id_table) gives the keys by column,
// cVostStart::kSTART_* which datum a column carries; a column whose key is -1 in a kind shows
// nothing.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/race_screens/VostStart.h"

class cEventInfo;
class cPlayerData;
class cVost2DRightBlock;
struct sBattleRecord;
namespace _sSerial {
class _sTexture;
}

namespace battle {

static constexpr int32_t kEventIcons = 4;
static constexpr int32_t kTopClass = 16;
static constexpr int32_t kCountLimit = 99999;
static constexpr int32_t kEventDigitFrom = 1000;
static constexpr int32_t kPrefectures = 54;
static constexpr uint32_t kPlaceNone = 0xF000;
static constexpr uint16_t kTEAM_FLAG_COLOURED = 0x8000;

// The start panel's record kind: the in-store record, the network record, or the event's
// counters in a network event battle.
enum PANEL_RECORD : int32_t { kPANEL_STORE = 0, kPANEL_NET = 1, kPANEL_EVENT = 2 };

// The event picture variant of the event's flags (bits 4-5: 16 -> 0, 32 -> 2, 48 -> 1, else 0).
int32_t eventIconVariant(uint16_t flags);
// The prefecture text of an index (capped at the last prefecture); "" for none.
const char* prefectureText(int32_t index);
// "%s %s" of a prefecture text and a shop name; empty when the prefecture text is empty or the
// place id is none (0xF000). The shop name may lack a terminator within shopSize bytes.
void areaLine(char* out, size_t size, const char* prefecture, const char* shop, size_t shopSize, uint32_t placeId);
// The team name as the right block shows it: wrapped "$c[FF9900FF]%s$c" under team flag bit 15.
void teamLine(char* out, size_t size, const char* team, uint16_t teamFlags);
// The avatar picture a player shows: the framed one when a frame is chosen, else the plain one.
_sSerial::_sTexture* avatarTexture(const cPlayerData& p);

// The right block's texts of both players: names (63 bytes), class patterns (0-16), car names
// (car table, 127 bytes), team names and areas; the player's area from the cabinet's service,
// the rival's as given. Every written flag of those values is cleared.
void fillRightBlock(cVost2DRightBlock& block, const cPlayerData& own, const cPlayerData* rival, const char* rivalArea);
// The right block's avatars of both players (written again on the next tick).
void showRightBlockAvatars(cVost2DRightBlock& block, const cPlayerData& own, const cPlayerData* rival);

// The start presentation's panel of both players; false (nothing written) until the
// presentation has started. The home line: network "%s %s" of the prefecture and the home
// text, in-store the home text alone, empty unless the network service is authorised. The
// event's name, icons and counters in an event battle (event given), else the record's win
// rate, battles, wins and losses. sameTeamBranch: the in-store panel's branch 1 goes to list 1
// when both players are of one team.
struct sStartPanel {
  PANEL_RECORD record = kPANEL_STORE;
  bool networkHome = false;
  bool sameTeamBranch = false;
  const cEventInfo* event = nullptr;
};
bool fillStartPanel(cVostStart& start, const cPlayerData& own, const cPlayerData* rival, const sStartPanel& how);
// The player's side alone (a rival that is not a player, as the rival challenge's).
bool fillStartPanelOwn(cVostStart& start, const cPlayerData& own, const sStartPanel& how);

}  // namespace battle
