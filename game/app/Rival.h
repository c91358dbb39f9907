// cRival: a story rival as a driver of a race, the opponent the game session makes for a story
// race. It holds its own copy of the rival's record from the rival table (key, names, index
// word, class and flag words, both car records, the time and music table, the driving data),
// set by setRivalData; the current car is one of the two car records. Its character id is the
// record's index word, whose top byte 0xFF tells the race that the opponent is a story rival.
#pragma once

#include <cstdint>

#include "game/playerdata/Character.h"
#include "game/playerdata/RivalDB.h"

class cRival : public cCharacter {
public:
  static constexpr int32_t kKIND_RIVAL = 2;

  // A default record (index word -1), car record 0 current.
  cRival();
  ~cRival() override;

  int32_t getCharaID() const override;
  cCarSpec* getCurrentCar() override;
  const char* getName() const override;
  const char* getTeamName() const override;
  // Copies the rival's record and makes car record (carNumber AND 1) current; returns that
  // car. A null record changes nothing and gives null.
  virtual cCarSpec* setRivalData(const cRivalData* rival, int32_t carNumber);

  const cRivalData& getRivalData() const { return record_; }

private:
  cRivalData record_;
  cCarSpec* pCurrentCar_;
};
