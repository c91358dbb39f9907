// iAppSound: the application's sound as the credit handler uses it: the two coin players, the
// sound-effect cue sheet's play call, a player's volume and the coin volume of the current
// volume profile (the application's getModeVolCoin for the credit category). The sound set-up
// implements it and installs itself; until then get() is null, as in test mode, and no coin
// sound plays.
#pragma once

#include <cstdint>

class iAppSound {
public:
  virtual ~iAppSound() = default;

  // pCoinSE[index] (index 0 or 1); null when that player does not exist.
  virtual void* getCoinPlayer(int32_t index) = 0;
  // Plays a cue of the sound-effect cue sheet on player; the player, or null.
  virtual void* playEffectCue(void* player, const char* cue) = 0;
  // 0.0 to 1.0.
  virtual void setPlayerVolume(void* player, float volume) = 0;
  // The credit sounds' volume (0 to 255) for the current game mode.
  virtual uint8_t getCoinVolume() const = 0;

  static iAppSound* get() { return _pInstalled; }
  static void install(iAppSound* sound) { _pInstalled = sound; }

private:
  static inline iAppSound* _pInstalled = nullptr;
};
