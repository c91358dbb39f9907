// cAdvSound: starts the clip's music. init stops whatever plays in the mixer's music slot and
// empties it; exec stops it likewise and plays the cue by name, once, on the application's ADX
// cue sheet with its reserved music player, keeping the player in the slot (the mixer's end
// test watches it).
#pragma once

#include "game/devviewers/AdvEntity.h"

struct caPlayADX;

class cAdvSound : public cAdvEntity {
public:
  static constexpr int32_t kNameSize = 128;

  ENTITYID identify() const override { return kENTITYID_SOUND; }
  void init() override;
  void exec() override;

  // Copies the cue name (cut to 127 characters) and keeps the player slot.
  void setBgm(const char* name, caPlayADX** player);

  char szName[kNameSize] = {};
  caPlayADX** ppPlayer = nullptr;
};
