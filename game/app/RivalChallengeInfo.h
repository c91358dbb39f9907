// cRivalChallengeInfo: a story rival that challenges the player between plays, shown like a
// human opponent: the rival's key, its course key, two distances and a player record that
// holds the rival as if it were a player (setupPlayerData fills it from the rival's record).
// The game session makes one for each play.
#pragma once

#include <cstdint>

class iPlayerRecord;

class cRivalChallengeInfo {
public:
  static constexpr int32_t kKeySize = 32;
  static constexpr int32_t kBlockSize = 192;
  static constexpr uint32_t kNoCourseKey = 0xFFFF00FFu;
  static constexpr float kDefaultMidRange = 40.0f;
  static constexpr float kDefaultFarRange = 100.0f;
  static constexpr char kNoTeamName[] = "--";
  // The words: challenger type, the two face indexes, then the race pace and the two keep-up
  // lengths (hold-back gap, pull-up gap) as the bits of 32-bit floats.
  static constexpr int32_t kWordRacePace = 3;
  static constexpr int32_t kWordKeepUp = 4;

  // No key, course key 0xFFFF00FF, the words 0, the distances 40 and 100, and a fresh player
  // record (through the player-record seam; none until the player data installs its maker).
  cRivalChallengeInfo();
  ~cRivalChallengeInfo();
  cRivalChallengeInfo(const cRivalChallengeInfo&) = delete;
  cRivalChallengeInfo& operator=(const cRivalChallengeInfo&) = delete;

  // Nothing for an empty key or one the rival table does not hold. Otherwise the player record
  // takes the rival's name, team (or "--" without one), second id word and team value, area
  // byte, and a garage holding the rival's car.
  void setupPlayerData();

  char szRivalKey[kKeySize];
  uint8_t aucBlock[kBlockSize];
  uint32_t ulCourseKey;
  int32_t aslWord[6];
  float fMidRange;
  float fFarRange;
  uint32_t ulRivalID = 0xFFFFFFFFu;  // low byte: the rival number the computer rival races with
  char szComment[kKeySize] = {};     // the challenger's comment line
  iPlayerRecord* pPlayerData;  // owned; null without the player data's maker
};
