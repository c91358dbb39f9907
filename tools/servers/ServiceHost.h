// The online service's authentication host: an HTTP peer of the service client that answers
// every authentication request with the shop's record and the host's own clock (the cabinets
// on this machine share that clock, so their clock correction finds no difference), deflated
// and Base64-coded as the service packs its replies. It orders no downloads and starts no
// billing. A request that is not HTTP gets "400 Bad Request".
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "tools/servers/HttpServer.h"

namespace servers {

struct ShopRecord {
  std::string name = "VANTOR ARCADE";
  std::string nickname = "VANTOR";
  uint32_t placeId = 0x1234;  // sent in hexadecimal
  std::string country = "JPN";
  int32_t timeZone = 9;
  int32_t region = 13;         // the prefecture's number
  std::string regionName = "TOKYO";
  std::string uri = "http://10.0.0.2/files/";
  std::string host = "10.0.0.2";
};

class ServiceHost {
public:
  explicit ServiceHost(ShopRecord shop) : shop_(std::move(shop)) {}

  // Listens on the address and port; false when that is not possible.
  bool start(const char* address = "10.0.0.2", int port = 80);
  void stop() { server_.reset(); }
  int requests() const { return server_ ? server_->connections() : 0; }

  // The authentication answer's text at a time: the record's fields, the time in the host's
  // local time, every value percent-coded.
  std::string authText(std::time_t now) const;
  // The whole reply to a request (the HTTP reader's answer).
  std::string reply(const std::string& request, std::time_t now) const;

private:
  ShopRecord shop_;
  std::unique_ptr<ScriptedHttpServer> server_;
};

}  // namespace servers
