// The event jobs' view of the network: cEventServerClient is the event server's game-server
// client (pVynt_ev_client, or another given for tests) behind the jobs' seam, and
// cOstravOnlineValues the values the online-service wrapper took from its authentication. Both
// install themselves for the application; the client itself is unchanged for its other users.
#pragma once

#include <mutex>

#include "game/app/seam/EventServerClient.h"
#include "game/app/seam/OnlineService.h"

class Vynt_Net_Client_Base;

class cEventServerClient final : public iEventServerClient {
public:
  // Forwards to the client the slot holds at each call (the application makes and deletes the
  // event server client; until it exists every request fails).
  explicit cEventServerClient(Vynt_Net_Client_Base* const* slot);

  void lock() override;
  void unlock() override;
  void closeSocket() override;
  uint8_t* getRequestBuffer() override;
  size_t getRequestCapacity() const override;
  void Start_Command() override;
  int32_t exe() override;
  const uint8_t* getReplyBuffer() const override;
  size_t getReceivedLength() const override;
  int16_t get_com_type(const uint8_t* message) const override;

private:
  Vynt_Net_Client_Base* client() const { return *slot_; }

  Vynt_Net_Client_Base* const* slot_;
  // Serialises the requests while there is no client.
  std::mutex noClient_;
  Vynt_Net_Client_Base* locked_ = nullptr;
};

// The wrapper's region number, place identifier, time-zone offset, store name and authorisation;
// the values a wrapper has before any authentication while there is none.
class cOstravOnlineValues final : public iOnlineValues {
public:
  int32_t getRegionNumber() const override;
  uint32_t getPlaceId() const override;
  int32_t getTimeZone() const override;
  const char* getStoreName() const override;
  bool isLoggedIn() const override;
};
