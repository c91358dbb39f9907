// The scripted HTTP peer.
#include "tools/servers/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "service/ovAbExSys.h"

#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace servers {

ScriptedHttpServer::ScriptedHttpServer(const char* address, int port, Script script) : script_(std::move(script)) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) return;
  const int one = 1;
  setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address, &sin.sin_addr);
  if (bind(fd_, reinterpret_cast<sockaddr*>(&sin), sizeof(sin)) != 0 || listen(fd_, 8) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  thread_ = std::thread([this] { run(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
  stop_ = true;
  release();
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) close(fd_);
}

void ScriptedHttpServer::release() {
  std::lock_guard<std::mutex> lock(mutex_);
  release_ = true;
  released_.notify_all();
}

std::vector<std::string> ScriptedHttpServer::requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void ScriptedHttpServer::setScript(Script script) {
  std::lock_guard<std::mutex> lock(mutex_);
  script_ = std::move(script);
}

void ScriptedHttpServer::run() {
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const int client = accept(fd_, nullptr, nullptr);
    if (client < 0) continue;
    ++connections_;
    serve(client);
    close(client);
  }
}

void ScriptedHttpServer::serve(int client) {
  std::string request;
  char buf[4096];
  // Read the header, then as much body as its Content-Length names (bounded in size and time).
  for (int rounds = 0; rounds < 500 && !stop_ && request.size() < 65536; ++rounds) {
    const size_t end = request.find("\r\n\r\n");
    if (end != std::string::npos) {
      size_t length = 0;
      const size_t cl = request.find("Content-Length: ");
      if (cl != std::string::npos && cl < end) length = std::strtoul(request.c_str() + cl + 16, nullptr, 10);
      if (request.size() >= end + 4 + length) break;
    }
    pollfd p{client, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = recv(client, buf, sizeof(buf), 0);
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
  }
  Script script;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
    script = script_;
  }
  const ScriptedReply reply = script ? script(request) : ScriptedReply{};
  for (const std::string& piece : reply.pieces) {
    send(client, piece.data(), piece.size(), MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (reply.holdOpen || reply.silent) {
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_ || stop_.load(); });
    release_ = false;
  }
}

std::string httpReply(const std::string& statusLine, const std::vector<std::string>& fields, const std::string& body) {
  std::string text = statusLine + "\r\n";
  for (const std::string& f : fields) text += f + "\r\n";
  return text + "\r\n" + body;
}

std::string serviceReply(const std::string& text, bool packed) {
  if (!packed) return httpReply("HTTP/1.0 200 OK", {"Content-Type: text/plain"}, text);
  uLongf len = compressBound(text.size());
  std::vector<Bytef> z(len);
  compress(z.data(), &len, reinterpret_cast<const Bytef*>(text.data()), text.size());
  std::string b64((len + 2) / 3 * 4, '\0');
  ovAbExSysBase64EncodeEx(b64.data(), z.data(), static_cast<int32_t>(len), abgBase64);
  std::string body;
  for (size_t i = 0; i < b64.size(); i += 76) body += b64.substr(i, 76) + "\r\n";
  return httpReply("HTTP/1.0 200 OK", {"Pragma: DFI", "Content-Length: " + std::to_string(body.size())}, body);
}

}  // namespace servers
