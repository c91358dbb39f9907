// arcade::_sArcadeManager: the cabinet platform library's manager. initialize starts the
// platform's services on the base board (credit, EEPROM, battery-backed SRAM, DIP switches,
// hardware monitor) and fills the platform context _arcadeContext; a service that cannot start
// is only marked unavailable. execute runs once per frame: it feeds new coins to the credit
// service and, when the credit data or bookkeeping changed, copies them into the context and
// writes their system records (two copies each).
#pragma once

#include "cabinet/CabinetSettings.h"
#include "cabinet/Credit.h"
#include "cabinet/SysData.h"

#include <cstdint>

namespace arcade {

class CreditService;
class HardwareMonitor;

// The platform context: what the platform knows about the cabinet, as the game reads it.
struct _sArcadeContext {
  AM_SYSDATA_STATIC sysStatic;
  AM_CREDIT_CONFIG creditConfig;
  AM_CREDIT_DATA creditData[AM_CREDIT_PLAYER_MAX];
  AM_CREDIT_BOOKKEEPING creditBookkeeping;
  AM_SYSDATA_NETWORK_ETH0 eth0;  // copy of the stored Ethernet record (defaults when unreadable)

  // Services that started.
  bool bInitialized;
  bool bCredit;
  bool bBuSram;
  bool bEeprom;
  bool bDipsw;
  bool bHwmon;
  bool bSwap;
};

class _sArcadeManager {
public:
  // Starts the library (again only after terminate); 0.
  static int32_t initialize();
  // The per-frame step; 0, or negative when a record could not be written (it is tried again
  // in the next frame). Negative also before initialize.
  static int32_t execute();
  // Writes what the credit service still holds, then ends the services and clears their state.
  // Also runs by itself when the process exits normally.
  static void terminate();

  // Creates <root> and <root>/torvboot when missing and replaces <root>/torvboot/test by an
  // empty file; the root is the setting testModeRoot ("/tmp"). The directory must be a real
  // directory owned by this user: a symlink or another owner's directory is refused. True when
  // the file was created.
  static bool prepareJumpToTestMode();

  // Checks a credit configuration, limits its maximum credits when its adjustment byte asks for
  // it (9 in region 0, 24 in regions 1 and 2), restarts the credit service with it and the
  // current credit data and bookkeeping, and writes the three records. False for a null or
  // invalid configuration (nothing changes) or when a record could not be written. On success
  // the caller's configuration receives the limited byte 0.
  static bool setCreditConfig(AM_CREDIT_CONFIG* config);
  // True when the platform holds a valid stored credit configuration.
  static bool _isValidCreditConfig();

  // The swap library's collect entry; -1 when the library or its entry is absent.
  static int32_t kswap_collect(int32_t amount);

  static _sArcadeContext _arcadeContext;

  // Settings for the next initialize (and for prepareJumpToTestMode); without a call the
  // environment's are used.
  static void setSettings(const CabinetSettings& settings);
  static const CabinetSettings& settings();
  static bool isInitialized();
  // The input manager's credit switch: while off (test mode), coins are counted but give no
  // credit.
  static void setUseCredit(bool use);

  static CreditService& creditService();
  static HardwareMonitor& hardwareMonitor();
};

}  // namespace arcade
