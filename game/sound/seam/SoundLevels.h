// iSoundLevels: the mode levels the engine sound reads of the application (its getModeVol of
// the engine and of the squeal entries of its volume tables, 0 to 255, by the current game
// mode; the story-mode engine level blended by the ducking factor). The application
// implements it and installs itself; until then the engine sound uses the levels of normal
// play, 200 for the engine and 65 for the squeal.
#pragma once

#include <cstdint>

class iSoundLevels {
public:
  static constexpr uint8_t kDefaultEngineLevel = 200;
  static constexpr uint8_t kDefaultSquealLevel = 65;

  virtual ~iSoundLevels() = default;
  virtual uint8_t getEngineModeVol() const = 0;
  virtual uint8_t getSquealModeVol() const = 0;

  static iSoundLevels* get() { return _pInstalled; }
  static void install(iSoundLevels* levels) { _pInstalled = levels; }

  static uint8_t engineLevel() { return _pInstalled != nullptr ? _pInstalled->getEngineModeVol() : kDefaultEngineLevel; }
  static uint8_t squealLevel() { return _pInstalled != nullptr ? _pInstalled->getSquealModeVol() : kDefaultSquealLevel; }

private:
  static inline iSoundLevels* _pInstalled = nullptr;
};
