// cSimpleCharacter: the minimal driver of the camera test's one car: character kind 1, id
// 0xFEFFFFFF, a car of default settings (the test fills it), the name "SIMPLE", no team.
#pragma once

#include <cstdint>

#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Character.h"

class cSimpleCharacter : public cCharacter {
public:
  static constexpr int32_t kKind = 1;
  static constexpr int32_t kCharaID = static_cast<int32_t>(0xFEFFFFFFu);
  static constexpr int32_t kNameSize = 32;  // at most 31 characters

  cSimpleCharacter();
  ~cSimpleCharacter() override;

  int32_t getCharaID() const override { return slCharaID; }
  cCarSpec* getCurrentCar() override { return &car; }
  const char* getName() const override { return szName; }
  const char* getTeamName() const override { return nullptr; }

  int32_t slCharaID = kCharaID;
  cCarSpec car;
  char szName[kNameSize] = {};
  int32_t slClassCode = 0;
};
