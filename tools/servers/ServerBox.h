// The store's server box, its store-database side: plain (not enciphered) messages over TCP,
// one a connection, as the cabinets' store database client sends them: the in-store rank check
// of a time-attack time, the ten-best and car-best tables of the store, and the merge of a
// cabinet's own store tables. The store's rankings are kept per course index, a player named
// by the first card id. handle() is the request reader: lengths from the cabinet's message
// table, a short or unknown message gets no reply (the connection closes). Its status side (the
// cabinets' monitors finding the box and their pairs) is status().
#pragma once

#include <cstdint>
#include <vector>

#include "tools/servers/ScriptedServers.h"
#include "tools/servers/StoreBoxStatus.h"
#include "tools/servers/TimeRankings.h"

namespace servers {

class ServerBox : public CertifyingServer {
public:
  ~ServerBox() override;
  bool handle(const uint8_t* request, size_t size, std::vector<uint8_t>* reply);
  TimeRankings& rankings() { return rankings_; }
  StoreBoxStatus& status() { return status_; }

protected:
  void serve(int fd, const ConnectionScript& script, ConnectionRecord* record) override;

private:
  bool rankCheck(const uint8_t* in, std::vector<uint8_t>* out);
  bool tables(int16_t type, const uint8_t* in, std::vector<uint8_t>* out);
  bool merge(const uint8_t* in, std::vector<uint8_t>* out);

  TimeRankings rankings_;
  StoreBoxStatus status_;
};

}  // namespace servers
