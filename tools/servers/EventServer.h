// The event server: certifies each connection like every game server, reads one enciphered
// request (current event, next event and last result, personal result) and answers it with the
// event it holds, none until one is set or read from an event file. The replies are written by
// the cabinet's own walks of their layouts (game/app/EventReply), on the cabinets' time zone.
// Nothing is kept of a last event or of players' results: those replies say "none".
//
// The event file is text, one "key value..." line each ('#' starts a comment), at most 16 KiB:
//   number N (1-65534, required)   sub N   flags N (0-255)   scale single|national|area|prefecture
//   name FORMAT B1 B2 B3           subtitle N   note N (255: the free text)   text FREE TEXT
//   capped N (0-100)   regulation HEX   graph-base N   first-day|last-day|show-from|show-to|date5 Y-M-D
//   days-left N   hours FROM TO (the cabinets' local hours)   base-time N   open-minutes N
//   close-minutes N   entry-points N   cars C1 C2 C3
//   region K REF BORDER2 BORDER1 [GRAPH: 16 hex digits]   sections K ref|border2|border1 S1 S2 S3
// A line that is not one of these, a value out of its range or a region outside the scale makes
// the whole file refused with the line's number.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/app/EventInfo.h"
#include "tools/servers/ScriptedServers.h"

namespace servers {

class EventServer : public CertifyingServer {
public:
  static constexpr size_t kMaxEventFile = 16 * 1024;

  EventServer();
  ~EventServer() override;

  // Listens for requests on the address and port and answers the alive check's probes on the
  // UDP port above it; false (nothing left listening) when either cannot be had.
  bool startWithEcho(const char* address, uint16_t port);
  // Stops both.
  void stopWithEcho();

  // The event answered from now on; clearEvent: none.
  void setEvent(const cEventInfo& event);
  void clearEvent();
  bool hasEvent() const;
  // Reads the event file and holds its event; false with the reason (the event held unchanged).
  bool loadEvent(const std::string& path, std::string* reason);
  // The cabinets' time-zone offset in hours (the entry window's hours are sent on it).
  void setTimeZone(int32_t hours) { timeZone_ = hours; }

  // The event file's bytes into a cleared record; false with the reason and the line.
  static bool readEventFile(const uint8_t* bytes, size_t size, int32_t timeZone, cEventInfo* info,
                            std::string* reason);

  // One request into its reply; false (no reply: the connection closes) for a request that is
  // not one (unknown command, shorter than its size).
  bool handle(const uint8_t* request, size_t size, std::vector<uint8_t>* reply);
  int32_t answered(int16_t command) const;

protected:
  void serve(int fd, const ConnectionScript& script, ConnectionRecord* record) override;

private:
  UdpEcho echo_;
  mutable std::mutex mutex_;
  std::unique_ptr<cEventInfo> event_;  // null: no current event
  std::atomic<int32_t> timeZone_{9};
  std::atomic<int32_t> answered_[9] = {};
};

}  // namespace servers
