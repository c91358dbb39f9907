// cSystem: the game's cabinet services in one object, made by the application before every
// other long-lived object and reached through tSingletonSupport<cSystem>::_pInstance: the
// arcade object (platform), the backup memory, the configuration, the credit handler, the
// network configuration and the offset of the cabinet's system time.
#pragma once

#include "game/util/Arcade.h"
#include "game/util/Backup.h"
#include "game/util/Config.h"
#include "game/util/NetConfig.h"
#include "game/util/SingletonSupport.h"

#include <cstdint>

class cCredit;

class cSystem : public tSingletonSupport<cSystem> {
public:
  // Makes a credit handler for initialize; the cabinet's by default (cCreditAM). The argument
  // is the configuration's EEPROM-reset flag.
  using CreditFactory = cCredit* (*)(bool eepromReset);

  cSystem();
  virtual ~cSystem();

  void initialize();
  void initCredit();
  void execute();
  void terminate();

  // The wall clock plus the system-time offset, seconds.
  uint32_t getSystemTime() const;
  // Minutes until the operator's closing time: 31 for more than 30 (or no closing time), 0
  // once it has passed.
  int32_t getMinutesTillCloseTime() const;

  // The instance's configuration; null without a cabinet system.
  static cConfig* getConfig();
  // The instance's system time, or the wall clock without a cabinet system.
  static uint32_t getSystemTimeNow();
  static void setCreditFactory(CreditFactory factory);

  cArcade Arcade;
  cBackup Backup;
  cConfig Config;
  cCredit* pCredit = nullptr;
  cNetConfig NetConfig;
  int32_t slSystemTimeOffset = 0;
  // The cabinet is set up for a network with a store router and the online service (not a
  // store-only network); the online-service wrapper starts the client only then.
  uint8_t ucOnlineNetwork = 1;
  // The player car's cabinet settings: the force-feedback switch (wall bumps, slippery-road
  // pull and vibrations only while it is set) and four signed handling adjustments, of which
  // the first tunes the catch-up strength. The defaults are neutral.
  uint8_t ucForceFeedbackSwitch = 1;
  // The wheel's force-feedback strength of the backup record, 0 to 10.
  int8_t scForceFeedbackStrength = 5;
  int8_t ascHandlingAdjust[4] = {0, 0, 0, 0};
  // The card-region setting: non-zero when the cards this cabinet issues carry the region bit
  // (bit 7 of the card's driver flags); a card whose bit disagrees with it is refused.
  int32_t slCardRegion = 0;

private:
  static CreditFactory _creditFactory;
};
