// The online service's authentication host.
#include "tools/servers/ServiceHost.h"

#include <cstdio>

namespace servers {

namespace {

std::string coded(const std::string& value) {
  std::string out;
  for (unsigned char c : value) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '/' || c == ':' || c == '-' || c == '_';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

std::string ServiceHost::authText(std::time_t now) const {
  std::tm t{};
  localtime_r(&now, &t);
  char place[16];
  std::snprintf(place, sizeof place, "%X", shop_.placeId);
  // "name=" comes before "nickname=": the client takes the first field that holds the key.
  return "stat=1&uri=" + coded(shop_.uri) + "&host=" + coded(shop_.host) + "&year=" + std::to_string(t.tm_year + 1900) +
         "&month=" + std::to_string(t.tm_mon + 1) + "&day=" + std::to_string(t.tm_mday) +
         "&hour=" + std::to_string(t.tm_hour) + "&minute=" + std::to_string(t.tm_min) +
         "&second=" + std::to_string(t.tm_sec) + "&country=" + coded(shop_.country) +
         "&timezone=" + std::to_string(shop_.timeZone) + "&name=" + coded(shop_.name) +
         "&nickname=" + coded(shop_.nickname) + "&region0=" + std::to_string(shop_.region) +
         "&region_name0=" + coded(shop_.regionName) + "&place_id=" + place + "&setting=1";
}

std::string ServiceHost::reply(const std::string& request, std::time_t now) const {
  const bool http = (request.rfind("GET ", 0) == 0 || request.rfind("POST ", 0) == 0) &&
                    request.find(" HTTP/1.") != std::string::npos;
  if (!http) return httpReply("HTTP/1.0 400 Bad Request", {"Content-Length: 0"}, "");
  return serviceReply(authText(now), true);
}

bool ServiceHost::start(const char* address, int port) {
  server_ = std::make_unique<ScriptedHttpServer>(address, port, [this](const std::string& request) {
    return ScriptedReply{{reply(request, std::time(nullptr))}};
  });
  if (!server_->listening()) {
    server_.reset();
    return false;
  }
  return true;
}

}  // namespace servers
