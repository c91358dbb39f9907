// The store's server box, its status side: the 1024-byte status records of the cabinets' server
// box monitors over UDP. The box answers a cabinet's broadcast search with its own record, each
// alive and status query with its alive (so the cabinets see the box's clock go on), relays the
// pairing requests of the two seats of a group to each other (each with its sender's address,
// so that the pair's alives are taken from it) and tells a cabinet that claims a seat another
// address holds that the seat is used twice.
//
// take() is the request reader: a record of another size, one without the monitor's marks or
// one of a box gets no answer. A cabinet is known by the address its record gives (else by the
// datagram's source); the seats are forgotten after the monitors' silence limit.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/network/HostStatus.h"

namespace servers {

class StoreBoxStatus {
public:
  struct Datagram {
    uint32_t address = 0;  // host order
    uint16_t port = 0;
    std::vector<uint8_t> bytes;
  };
  // How long a seat is held after its last record (the monitors' silence limit).
  static constexpr int32_t kSeatHoldS = 20;

  // address: the box's own (host order), written into its records.
  explicit StoreBoxStatus(uint32_t address = 0);
  ~StoreBoxStatus();
  StoreBoxStatus(const StoreBoxStatus&) = delete;
  StoreBoxStatus& operator=(const StoreBoxStatus&) = delete;

  // One record from source (host order address and port) at now (seconds): the answers.
  std::vector<Datagram> take(uint32_t source, uint16_t port, const uint8_t* bytes, size_t size, int32_t now);

  // Listens on the box's address and on the shop network's broadcast address at port; both
  // must be given (no wildcard).
  bool start(const char* address, const char* broadcast, uint16_t port);
  void stop();

  // The seats heard now: seat -> address (host order).
  std::map<uint8_t, uint32_t> seats();
  std::atomic<int32_t> relayed{0};
  std::atomic<int32_t> conflicts{0};

private:
  struct Seat {
    uint32_t address = 0;
    uint16_t port = 0;
    int32_t heard = 0;
    char group = 0;
    bool requested = false;
    sHostStatus request;
  };
  sHostStatus own(uint32_t type, int32_t now) const;
  static Datagram to(uint32_t address, uint16_t port, const sHostStatus& r);
  void loop();

  uint32_t address_;
  std::mutex mutex_;
  std::map<uint8_t, Seat> seats_;
  int fd_ = -1;
  int broadcastFd_ = -1;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

}  // namespace servers
