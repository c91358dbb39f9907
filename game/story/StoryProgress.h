// What the story's sequences share about the player's story progress and the story rivals:
// the rival key's fields, the clamped story rounds, the rival challenge counter, the rounds the
// game configuration shows, the rival records by number, by key and by name key, and the switch between
// the menus and the loading screen the story builds its races behind.
//
// The story's first and final rival are named here by their rival-table name keys; a table
// without them (a data tree with another story) reads as no such rival.
//
// Main thread only.
#pragma once

#include <cstdint>

class cPlayerData;
class cRace;
class cRivalBattleStatus;
class cRivalData;

namespace story {

// The rival met first and the rival the first round leads to.
inline constexpr const char* kFirstRivalKey = "Rookie";
inline constexpr const char* kFinalRivalKey = "Ace";

inline constexpr int32_t kRoundsMax = 99;
inline constexpr int32_t kShownRoundsMax = 10;
inline constexpr int32_t kChallengeCounterMax = 99;
// Kind flag of a stage boss.
inline constexpr uint32_t kKIND_STAGE_BOSS = 1u << 7;
// The session's award word: the first story round completed.
inline constexpr uint32_t kAWARD_FIRST_CLEAR = 1u << 0;

// The rival key's fields: bits 0-7 the rival's number in the rival table, 8-15 the course index,
// 16-18 the rival's cell in that course's status word. The rival table numbers its records by the
// keys of its listing (the number also picks the rival's recorded path); in a table numbered
// from 0 the number is the record's index, but a table may skip numbers, so a key is resolved by
// the number its record carries, never by position.
inline int32_t keyIndex(int32_t key) { return key & 0xFF; }
inline int32_t keyCourse(int32_t key) { return (key >> 8) & 0xFF; }
inline int32_t keyCell(int32_t key) { return (key >> 16) & 0x7; }

// The session player's data and battle status; null without a session or player.
cPlayerData* playerData();
cRivalBattleStatus* battleStatus();

// The stored story rounds clamped to 0..99; the clamped value is written back.
int32_t clampRounds(cPlayerData& player);
int32_t clampRounds();
void setRounds(int32_t rounds);
// The rounds the game configuration shows (the high four bits of its second byte): min(rounds, 10).
void showRounds(int32_t rounds);
// The rival challenge counter raised by one, at most 99.
void raiseChallengeCounter();

// The rival record of a rival number, of a rival key (its number), of a name key; null for none.
const cRivalData* rivalOfNumber(int32_t number);
const cRivalData* rivalOfKey(int32_t rivalKey);
const cRivalData* rivalByName(const char* key);
// The rival key of a name key's record; -1 when the table lacks it.
int32_t rivalKeyOf(const char* key);
bool isFinalRival(int32_t rivalKey);

// The story's opponent's record (the session's computer rival); null without one.
const cRivalData* opponentRecord();

// The menus' screens ended and the loading screen started (type 0), the servo off; and back.
void startLoadingScreen();
void stopLoadingScreen();

// The game difficulty's start-time adjustment in ms: 0 for d = 2, else the "DiffAdjust" entry
// (d for d below 2, d - 1 above), plus the rival's extra seconds for a rival won before.
int32_t timeAdjustMs(int32_t difficulty, const int32_t diffAdjust[4], int32_t extraSeconds);

// Every actor's car model built to completion, one step per unfinished model a pass.
void buildCarModels(cRace& race);

// An incoming challenger seen: the new-challenger banner started unless it shows already (with
// the fade reset first when resetFade) and "rival_found" played at the finish sound class.
void startChallenger(bool resetFade);

}  // namespace story
