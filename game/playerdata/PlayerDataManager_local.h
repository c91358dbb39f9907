// What the player data manager's units share: the game session's pieces the manager reads
// and raises, the card interface's penalty counters and the avatar's rebuild.
#pragma once

#include <cstdint>

class cPlayer;
class cPlayerData;

namespace manager_local {

// The session's player, or null.
cPlayer* sessionPlayer();
// The session's option word (the player's option bytes, little-endian), 0 without one; set
// replaces it when there is one.
uint32_t optionWord();
void setOptionWord(uint32_t word);
void resetOptionWord();
// Raise bits of the session's flag word, its server-update-needed byte.
void raiseSessionFlags(uint32_t bits);
void raiseServerUpdateNeeded();

// The card interface's penalty word (0 without one) and the counters it holds.
uint32_t penaltyWord();
uint8_t powerOffCountOf(uint32_t penalty);
uint8_t netCutCountOf(uint32_t penalty);
// The inserted card's id, the card state and the remaining prints (-1, 0 and 0 without a card
// interface).
int32_t insertedCardID();
int32_t cardState();
int32_t leftPrints();

// The avatar of a record rebuilt from the body type's bit 0, its own seven item ids and the
// frame id (which it keeps).
void rebuildAvatar(cPlayerData& data, int32_t bodyType, int32_t frameId);

}  // namespace manager_local
