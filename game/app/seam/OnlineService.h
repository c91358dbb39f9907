// What the online-service wrapper (game/network/OstravWrapper.h) asks of the rest of the game:
// - the outline-font check checkFitEnableToWrite (every character of a text has a glyph in the
//   game's font): the game utilities' one (game/util/Utility.h) unless another is installed in
//   its place (tests without a font do).
// (The report after each authentication goes straight to the player database singleton,
// game/playerdata/PlayerDB.h.)
// And what the event code reads of the network side:
// - iOnlineValues, the values the wrapper took from the service's authentication (the network
//   installs it over cOstravWrapper);
// - iNetworkStatus, the flags of the network status monitor (the network's status entry of
//   cAppModules installs cNetStatMonitor; without one the network never counts as ready for
//   events).
#pragma once

#include <cstdint>

class iOnlineFontCheck {
public:
  virtual ~iOnlineFontCheck() = default;
  virtual bool checkFitEnableToWrite(const char* text) const = 0;
};

namespace online_seam {
void installFontCheck(const iOnlineFontCheck* check);  // null: the game utilities' check
bool checkFitEnableToWrite(const char* text);
}  // namespace online_seam

// The cabinet's region number (its prefecture, an index into the prefecture table: up to 46 at
// home, 47 and above abroad), the store's place identifier and the store's time-zone offset in
// whole hours (9 at home); and, for the player data, the store's name (Shift-JIS, at most 63
// bytes) and whether the cabinet is logged in to the service (authenticated), which a source
// without them answers as a store that is not: "" and false.
class iOnlineValues {
public:
  virtual ~iOnlineValues() = default;
  virtual int32_t getRegionNumber() const = 0;
  virtual uint32_t getPlaceId() const = 0;
  virtual int32_t getTimeZone() const = 0;
  virtual const char* getStoreName() const { return ""; }
  virtual bool isLoggedIn() const { return false; }

  static iOnlineValues* get() { return _pInstalled; }
  static void install(iOnlineValues* values) { _pInstalled = values; }

private:
  static inline iOnlineValues* _pInstalled = nullptr;
};

// The network status monitor's flags: the Ethernet link, a pending network error, the store
// network, the online service's authorisation (false while the link is down or an error is
// pending) and the alive checks of the database, match and event servers.
class iNetworkStatus {
public:
  virtual ~iNetworkStatus() = default;
  virtual bool isEthernetLinkUp() const = 0;
  virtual bool isNetworkErrorPending() const = 0;
  virtual bool isStoreNetworkLinked() const = 0;
  virtual bool isOstravAuthorized() const = 0;
  virtual bool isDBServerAlive() const = 0;
  virtual bool isMatchServerAlive() const = 0;
  virtual bool isEventServerAlive() const = 0;

  // Events need all of it: link up, no error pending, store network linked, authorised, and
  // the three servers alive.
  bool isReadyForEvents() const {
    return isEthernetLinkUp() && !isNetworkErrorPending() && isStoreNetworkLinked() && isOstravAuthorized() &&
           isDBServerAlive() && isMatchServerAlive() && isEventServerAlive();
  }

  // The network status icon's online level, which the player data call fully online: the link
  // up, the store network linked, authorised and the player database alive.
  bool isFullyOnline() const {
    return isEthernetLinkUp() && isStoreNetworkLinked() && isOstravAuthorized() && isDBServerAlive();
  }

  static iNetworkStatus* get() { return _pInstalled; }
  static void install(iNetworkStatus* status) { _pInstalled = status; }

private:
  static inline iNetworkStatus* _pInstalled = nullptr;
};
