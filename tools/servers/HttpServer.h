// A scripted HTTP peer: listens on an address and port, reads each request
// (header and Content-Length body), hands it to the script and sends the script's reply in
// pieces. It stands for the online service's authentication and billing hosts.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace servers {

struct ScriptedReply {
  std::vector<std::string> pieces;  // sent one send() each
  bool holdOpen = false;            // keep the connection open until release()
  bool silent = false;              // send nothing and keep the connection open
};

class ScriptedHttpServer {
public:
  using Script = std::function<ScriptedReply(const std::string& request)>;
  ScriptedHttpServer(const char* address, int port, Script script);
  ~ScriptedHttpServer();
  ScriptedHttpServer(const ScriptedHttpServer&) = delete;
  ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

  bool listening() const { return fd_ >= 0; }
  void release();  // lets a held connection close
  std::vector<std::string> requests();
  int connections() const { return connections_.load(); }
  void setScript(Script script);

private:
  void run();
  void serve(int client);

  int fd_ = -1;
  Script script_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// The header and body of a plain reply.
std::string httpReply(const std::string& statusLine, const std::vector<std::string>& fields, const std::string& body);

// A reply of the online service: status 200, the text deflated and Base64-coded in lines of
// 76 characters with "Pragma: DFI" when packed, plain otherwise.
std::string serviceReply(const std::string& text, bool packed);

}  // namespace servers
