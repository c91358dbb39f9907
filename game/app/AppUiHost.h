// cAppUiHost: the input drivers' view of the game once the application exists: its test flag
// and pending system error, the configuration's tolerance of a missing I/O board, the steering
// centre of the EEPROM operator record and the game clock.
#pragma once

#include "game/input/UiHost.h"

class cApplication;

class cAppUiHost final : public cUiHost {
public:
  explicit cAppUiHost(cApplication* app) : pApp(app) {}

  bool isTestMode() const override;
  int32_t getErrorCode() const override;
  void setErrorCode(int32_t code) override;
  bool toleratesMissingNodes() const override;
  int8_t getSteeringOffset() const override;
  uint32_t getGameTime() const override;

private:
  cApplication* pApp;
};
