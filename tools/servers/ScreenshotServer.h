// The screenshot server: certifies each connection with the 80-byte block that names the piece
// size, reads the upload's pieces up to the total the cabinet's answer names, checks every
// piece's head (type 51, the answer's player, the piece size) and, when the options ask for it,
// the MD5 digest at the stream's end, and keeps the picture in an owner-only folder
// ("<player>-<n>.img", written whole and renamed). It answers 50, or 2 with a code when the
// upload is refused; an upload larger than the limit is refused before a piece is read.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tools/servers/ScriptedServers.h"

namespace servers {

class ScreenshotServer : public CertifyingServer {
public:
  enum REFUSAL : uint16_t { kREFUSED_SIZE = 1, kREFUSED_PIECE = 2, kREFUSED_DIGEST = 3, kREFUSED_STORE = 4 };
  static constexpr int32_t kPieceSize = 8000;
  static constexpr int32_t kMaxUpload = 4 * 1024 * 1024;

  explicit ScreenshotServer(std::string folder);
  ~ScreenshotServer() override;
  bool open(std::string* reason);

  // The upload's stream (pieces' bodies up to total) into the picture: false with the refusal
  // when the options ask for a digest that is missing or wrong.
  static bool takeStream(const std::vector<uint8_t>& stream, uint32_t options, std::vector<uint8_t>* picture,
                         uint16_t* refusal);
  // One piece message (plain) checked against the upload: false when it is not one of it.
  static bool checkPiece(const uint8_t* piece, size_t size, uint32_t player, int32_t pieceSize);

  // The pictures kept, by file name.
  std::vector<std::string> pictures() const;
  // The pictures this server kept since it started, in their order: the file name, its length
  // and the MD5 digest the cabinet sent at the stream's end (hex; empty when it sent none).
  struct Kept {
    std::string name;
    size_t bytes = 0;
    std::string digest;
  };
  std::vector<Kept> kept() const;
  int32_t refusals() const { return refusals_.load(); }

protected:
  void serve(int fd, const ConnectionScript& script, ConnectionRecord* record) override;

private:
  bool store(uint32_t player, const std::vector<uint8_t>& picture, std::string* name);
  std::string folder_;
  mutable std::mutex keptMutex_;
  std::vector<Kept> kept_;
  std::atomic<uint32_t> count_{0};
  std::atomic<int32_t> refusals_{0};
};

}  // namespace servers
