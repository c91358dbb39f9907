// cUiHost: what the input drivers need from the game, in one small seam that the application
// fills when it exists: its test flag and pending system error, the configuration's tolerance
// of a missing I/O board, the steering centre offset of the EEPROM settings and the game
// clock. Until then the drivers use this default: not in test mode, no error (kept here),
// no tolerance, offset 0, and the engine's millisecond clock.
#pragma once

#include <cstdint>

class cUiHost {
public:
  virtual ~cUiHost();

  // cApplication::bTestFlag.
  virtual bool isTestMode() const;
  // cApplication::slErrorCode.
  virtual int32_t getErrorCode() const;
  virtual void setErrorCode(int32_t code);
  // The configuration's tolerate-missing-I/O-nodes flag.
  virtual bool toleratesMissingNodes() const;
  // The steering centre byte of the EEPROM settings.
  virtual int8_t getSteeringOffset() const;
  // The game clock in milliseconds (it stops while the game is paused).
  virtual uint32_t getGameTime() const;

  // The host the drivers use; never null. set(nullptr) returns to the default.
  static cUiHost& get();
  static void set(cUiHost* host);

private:
  int32_t _errorCode = 0;
};
