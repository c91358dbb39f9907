// The game servers' certifying base and the tests' scripted servers: a game server that
// certifies and answers fixed replies, its UDP echo, a screenshot server and the server box's
// plain store service. A server runs one thread that takes its connections one after another
// (or, concurrent, a thread per connection) and records what it received; a test reads the
// records once the client is done.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/network/VyntCrypt.h"
#include "tools/servers/KeyRing.h"

namespace servers {

// What one connection of a fake server should do.
struct ConnectionScript {
  enum CLOSE_AT { kNever, kBeforeBlock, kAfterBlock, kDuringReply };
  int keySet = 2;              // the set whose public half encrypts the block
  uint32_t hashOverride = 0;   // with useHashOverride: the hash sent instead of the set's
  bool useHashOverride = false;
  bool repeatBlock = false;    // send the previous connection's RSA block again
  uint32_t session = 0x11223344;
  std::vector<int> blockPieces;  // split the certification block (sizes); empty: whole
  int32_t pieceSize = 8000;      // screenshot server: the piece size in the 80-byte block
  int commandWireBytes = 32;     // game server: encrypted command bytes to read before replying
  int16_t replyType = 1;
  int replyLength = 32;          // plain reply length before the cipher pads it
  std::vector<int> replyPieces;  // split the reply's wire bytes (sizes); empty: whole
  CLOSE_AT closeAt = kNever;
  bool refusal = false;          // screenshot server: answer type 2 (code 7, sub-code 9)
  uint16_t refusalCode = 7;      // screenshot server: the refusal's code and sub-code
  uint16_t refusalSubCode = 9;
  std::vector<uint8_t> reply;    // game server and store service: this plain reply in place of
                                 // replyPlain(replyType, replyLength)
};

// What a fake server saw on one connection.
struct ConnectionRecord {
  std::vector<uint8_t> key;               // the AES key the block carried
  std::vector<uint8_t> answerPlain;       // the 48-byte answer, decrypted
  std::vector<uint8_t> commandWire;       // the command bytes as they came
  std::vector<uint8_t> commandPlain;      // and decrypted
  std::vector<std::vector<uint8_t>> piecesPlain;  // screenshot: each piece message, decrypted
  std::vector<int> pieceWireSizes;
  bool earlyBytes = false;  // bytes before the block was complete, or past the command or upload
  bool completed = false;
};

class CertifyingServer {
public:
  virtual ~CertifyingServer();
  // Listens on the address and port (0: an ephemeral one); false when that is not possible.
  bool start(const char* address = "127.0.0.1", uint16_t port = 0);
  // The key halves the certification block is made with (the test ring until set; the ring
  // must outlive the server).
  void setKeys(const KeyRing* keys) { keys_ = keys; }
  // A thread per connection (set before start): a stand-in that several cabinets use at once.
  void setConcurrent(bool concurrent) { concurrent_ = concurrent; }
  // Keeps no connection records (set before start): a long-running stand-in.
  void setKeepRecords(bool keep) { keepRecords_ = keep; }
  void stop();
  uint16_t port() const { return port_; }
  // Sets the scripts of the next connections (the last one repeats).
  void setScripts(std::vector<ConnectionScript> scripts);
  // Waits (bounded) until count connections have ended; false on time-out.
  bool waitForConnections(size_t count, int timeoutMs = 20000);
  std::vector<ConnectionRecord> records();
  size_t accepted() const { return accepted_.load(); }

protected:
  virtual void serve(int fd, const ConnectionScript& script, ConnectionRecord* record) = 0;
  // Sends the certification block (72 or 80 bytes) of the script; fills record->key.
  bool sendBlock(int fd, const ConnectionScript& script, ConnectionRecord* record, int size);
  // Waits (bounded) until the client closes its end.
  void waitForClose(int fd);
  // Reads exactly n bytes (bounded wait); false when the peer closed first.
  static bool readExactly(int fd, uint8_t* out, size_t n, int timeoutMs = 15000);
  static bool sendAll(int fd, const uint8_t* data, size_t n);
  // Sends data split into pieces (the last piece takes the rest).
  static bool sendPieces(int fd, const std::vector<uint8_t>& data, const std::vector<int>& pieces);

private:
  void run();
  void take(int fd);

  const KeyRing* keys_ = &testKeyRing();
  bool concurrent_ = false;
  bool keepRecords_ = true;
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::vector<Worker> workers_;
  std::mutex blockMutex_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> accepted_{0};
  std::mutex mutex_;
  std::vector<ConnectionScript> scripts_;
  std::vector<ConnectionRecord> records_;
  std::vector<uint8_t> lastBlock_;
  std::vector<uint8_t> lastKey_;
};

// Certifies (72-byte block), reads the command and answers a reply of the script's type.
class ScriptedGameServer : public CertifyingServer {
protected:
  void serve(int fd, const ConnectionScript& script, ConnectionRecord* record) override;
};

// Certifies (80-byte block with the piece size), gathers the pieces up to the answer's total
// size and answers 50 (or 2).
class ScriptedScreenshotServer : public CertifyingServer {
protected:
  void serve(int fd, const ConnectionScript& script, ConnectionRecord* record) override;
};

// The server box's store service: a plain 56-byte type-99 command in, a plain reply out.
class ScriptedStoreServer : public CertifyingServer {
protected:
  void serve(int fd, const ConnectionScript& script, ConnectionRecord* record) override;
};

// The UDP echo of a game server (the alive check's peer), on a port of an address. Datagram k
// (from 0) is answered as replies[k] says (the last entry repeats; none: echo every one); a
// reply from another address comes from 10.0.0.1.
class UdpEcho {
public:
  enum REPLY { kEcho, kSilent, kShort, kLong, kOtherAddress };
  ~UdpEcho();
  bool start(uint16_t port, std::vector<REPLY> replies = {}, const char* address = "127.0.0.1");
  void stop();
  std::atomic<int> received{0};
  // The first word of each datagram received, in order.
  std::vector<uint32_t> stamps();

private:
  int fd_ = -1;
  int otherFd_ = -1;  // bound to 10.0.0.1: a sender that is not the server
  std::vector<REPLY> replies_;
  std::mutex mutex_;
  std::vector<uint32_t> stamps_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

// The cabinet identity the tests certify with: "A1B2C3D4E5F6", place 0x1234, no clock
// difference.
network::CertificationIdentity testIdentity();

// The plain reply the fakes answer: the type, then bytes i * 7 + 3 (length bytes).
std::vector<uint8_t> replyPlain(int16_t type, int length);


}  // namespace servers
