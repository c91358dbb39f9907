// What the battle information panel's variants share: the values they derive from the two
// drivers' records (avatar picture, area and store lines, class marks, win rate, rank texts)
// and the writers of the sections the variants have in common, parameterised by the variant's
// module keys. Every keyed setter that has a keep flag is called with it on; setters whose key
// the resource lacks do nothing.
#pragma once

#include <cstdint>

#include "game/race_screens/VostBattleInfo.h"
#include "game/screens2d/VostMsg.h"

class cVostEffect;
namespace _sSerial {
class _sTexture;
}

namespace rscMessagesUTF8::nscVostBattleInfo {
extern const sMsgOne winLoseCount;     // battles, wins, losses
extern const sMsgOne winCount;         // wins
extern const sMsgOne winRate;          // percent
extern const sMsgOne winningCount;     // current streak
extern const sMsgOne winningCountMAX;  // longest streak
extern const sMsgOne isAwarded;
extern const sMsgOne rank1;
extern const sMsgOne rankTop10;    // rank
extern const sMsgOne rankTop100;   // rank
extern const sMsgOne rankTop1000;  // rank
extern const sMsgOne rankIn;       // rank (1000)
extern const sMsgOne eventScale;
extern const sMsgOne battle;  // battles
extern const sMsgOne win;     // wins
extern const sMsgOne lose;    // losses
}  // namespace rscMessagesUTF8::nscVostBattleInfo

namespace battleinfo {

using Args = cVostBattleInfo::Args;

constexpr int32_t kTopClass = 16;
constexpr uint32_t kMemberBit = 0x80000000u;     // of the status word
constexpr uint16_t kTeamFlagGroup3 = 0x8000u;   // of the team word
constexpr uint16_t kTeamFlagGroup4 = 0x0080u;
constexpr uint32_t kLabelSize = 128;
constexpr uint32_t kLineSize = 256;
constexpr int32_t kEventRows = 3;  // result slots shown per driver
// The name of the story's two-driver team (Shift-JIS, 13 bytes and the terminator), which the
// rival-challenge panel shows larger.
inline constexpr char kStoryTeamName[14] = "Halcyon Twins";

// (local player's bit) + 2 x (opponent's bit).
int32_t pairValue(bool mine, bool theirs);
// The player's-colour image when it was built, else the default-colour one (either may be null).
_sSerial::_sTexture* avatarPicture(const cPlayerData& p);
// The label of the prefecture (an index above 53 reads entry 53), copied into buf.
const char* areaLabel(uint32_t prefecture, char (&buf)[kLabelSize]);
// "label store" of the store prefecture, or the store name alone.
const char* storeLine(const cPlayerData& p, bool nameOnly, char (&buf)[kLineSize]);
// Class state 1 gives 1, 2 gives 2, any other 0.
int32_t classStatePattern(const cPlayerData& p);
bool isTopClass(const cPlayerData& p);
// (wins x 10000) / battles in 64 bits, then x 0.01 in single precision; 0 without battles.
float winRate(uint32_t battles, uint32_t wins);
// With the top-class flag: the points (commas) of a class-16 player, "-" for another; else "".
const char* classPointsText(const cPlayerData& p, bool topFlag, char (&buf)[kLabelSize]);
// The rank text of an event slot in the cabinet's language ("" above 1000).
const char* rankText(uint32_t rank, bool awarded, char (&buf)[kLineSize]);
// The game session's event-battle flag.
bool isEventBattle();
// The face pattern of the session's challenging rival: base[group] + number; 0 for a group
// outside the eight-entry table or without a challenge record.
int32_t rivalFacePattern();
// The opponent's team line as the profile writes it: the team name, or "--" without a team.
const char* teamLine(const cPlayerData& p);

// The picture key gets the avatar picture unless it is null.
void setAvatar(cVostEffect& base, int32_t key, const cPlayerData& p);

// The profile tab's keys (Z and R share them; V has its own).
struct sProfileKeys {
  int32_t myClass, myTop, oppClass, oppTop, mySticker, oppSticker, myComment, commentColour, oppComment;
};
enum PROFILE_FORM : int32_t { kPROFILE_Z, kPROFILE_R, kPROFILE_V };
void writeProfile(cVostEffect& base, cVostEffect& text, const Args& a, const sProfileKeys& keys, PROFILE_FORM form);

// The network battle-record tab: base layer `flagKey` entry 4, base text `flagTextKey`; text
// keys 9 and 10; the opponent's lines only withOpponent.
void writeNetRecord(cVostEffect& base, cVostEffect& text, const Args& a, int32_t flagKey, int32_t flagTextKey,
                    bool withOpponent);
// The in-store battle-record tab of the linked-cabinet panel.
void writeStoreRecord(cVostEffect& base, cVostEffect& text, const Args& a);

struct sEventKeys {
  int32_t counters, rank, area, title, mark, scale, rowState;
};
// The event-results tab; markAlwaysOn writes mark 1 for every filled row.
void writeEvents(cVostEffect& base, cVostEffect& text, const Args& a, const sEventKeys& keys, bool markAlwaysOn);

// A course page: page 1 the second table, any other the first; vKeys the V layer keys. An
// entry whose course is not in the course table (or beyond the win-rate table) is skipped.
void writeCoursePage(cVostEffect& base, cVostEffect& text, const Args& a, long page, bool vKeys);
// The comparison pattern of a record pair (pair 0 or 1).
int32_t comparisonPattern(int32_t pair, uint32_t b1, uint32_t w1, uint32_t b2, uint32_t w2);

}  // namespace battleinfo
