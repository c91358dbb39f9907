// The screenshot server stand-in.
#include "tools/servers/ScreenshotServer.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/md5.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "game/network/VyntScreenShot.h"
#include "game/util/LittleEndian.h"

namespace servers {

namespace {

constexpr int32_t kHead = Vynt_ScreenShot_Client::kPieceHead;

// Sixteen bytes make one whole AES block, so the message can be enciphered without padding.
std::vector<uint8_t> refusal(uint16_t code) {
  std::vector<uint8_t> m(16, 0);
  le::put16(m.data(), static_cast<uint16_t>(Vynt_ScreenShot_Client::kTypeRefused));
  le::put16(m.data() + 4, code);
  le::put16(m.data() + 6, 0);
  return m;
}

}  // namespace

ScreenshotServer::ScreenshotServer(std::string folder) : folder_(std::move(folder)) {}

// Stops the server while the members that serve() uses still exist; in the base's destructor they
// would already be gone.
ScreenshotServer::~ScreenshotServer() { stop(); }

bool ScreenshotServer::open(std::string* reason) {
  if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) {
    if (reason != nullptr) *reason = "cannot make the picture folder " + folder_ + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::stat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::chmod(folder_.c_str(), 0700) != 0) {
    if (reason != nullptr) *reason = "the picture folder " + folder_ + " cannot be used";
    return false;
  }
  return true;
}

// The size test comes first, so the head's fields are read only from a piece that holds them. A
// longer buffer passes, because the deciphered piece carries padding up to a whole cipher block.
bool ScreenshotServer::checkPiece(const uint8_t* piece, size_t size, uint32_t player, int32_t pieceSize) {
  if (piece == nullptr || pieceSize <= 0 || size < static_cast<size_t>(kHead + pieceSize)) return false;
  return le::get16(piece) == static_cast<uint16_t>(Vynt_ScreenShot_Client::kTypePiece) &&
         le::get32(piece + 4) == player && static_cast<int32_t>(le::get32(piece + 12)) == pieceSize;
}

// With the digest option the last 16 bytes are the MD5 of all that precedes them: a stream of 1016
// bytes gives a picture of 1000. The refusal code is written only on a false return.
bool ScreenshotServer::takeStream(const std::vector<uint8_t>& stream, uint32_t options, std::vector<uint8_t>* picture,
                                  uint16_t* refused) {
  if ((options & Vynt_ScreenShot_Client::kOptionDigest) == 0) {
    *picture = stream;
    return true;
  }
  // Without this test the subtraction below would wrap to a huge length for a stream under 16
  // bytes.
  if (stream.size() < 16) {
    *refused = kREFUSED_DIGEST;
    return false;
  }
  const size_t n = stream.size() - 16;
  uint8_t digest[MD5_DIGEST_LENGTH];
  MD5(stream.data(), n, digest);
  if (std::memcmp(digest, stream.data() + n, 16) != 0) {
    *refused = kREFUSED_DIGEST;
    return false;
  }
  picture->assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n));
  return true;
}

// The atomic counter gives connections served at the same time different names, starting at 1 for
// each server object. A failed store still uses up its number. The ".new" file is renamed only
// after it is fully written and synced.
bool ScreenshotServer::store(uint32_t player, const std::vector<uint8_t>& picture, std::string* name) {
  *name = std::to_string(player) + "-" + std::to_string(count_.fetch_add(1) + 1) + ".img";
  const std::string path = folder_ + "/" + *name;
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < picture.size()) {
    const ssize_t w = ::write(fd, picture.data() + written, picture.size() - written);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    written += static_cast<size_t>(w);
  }
  const bool ok = written == picture.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

// Sends the block, reads the answer for the player and total, gathers the pieces, then checks,
// stores and lists the picture before accepting it. A failed read just ends the connection; a
// refusal is counted and answered with its code. Only an accepted upload marks the record
// completed.
void ScreenshotServer::serve(int fd, const ConnectionScript& script, ConnectionRecord* record) {
  ConnectionScript s = script;
  s.pieceSize = kPieceSize;
  if (!sendBlock(fd, s, record, Vynt_SST_Crypt::kBlockSizeSST)) return;
  uint8_t answer[Vynt_Crypt::kAnswerSize];
  if (!readExactly(fd, answer, sizeof answer)) return;
  const std::vector<uint8_t> plainAnswer = aesEcb(record->key, answer, sizeof answer, false);
  const uint32_t player = le::get32(plainAnswer.data() + 36);
  const int32_t total = static_cast<int32_t>(le::get32(plainAnswer.data() + 40));
  auto reply = [&](const std::vector<uint8_t>& plain) {
    const std::vector<uint8_t> wire = aesEcb(record->key, plain.data(), plain.size(), true);
    if (sendAll(fd, wire.data(), wire.size())) waitForClose(fd);
  };
  // The total is read as signed, so a value of 0x80000000 or more turns negative and is refused
  // here as well.
  if (total < 0 || total > kMaxUpload) {
    ++refusals_;
    reply(refusal(kREFUSED_SIZE));
    return;
  }
  // Each piece travels as whole 16-byte cipher blocks, so the length is rounded up: 8020 bytes
  // would become 8032.
  const size_t wireSize = static_cast<size_t>((kHead + kPieceSize + 15) / 16 * 16);
  std::vector<uint8_t> stream;
  uint32_t options = 0;
  // Every piece has full length on the wire, the last one too, and only the part within the total
  // is kept. A total of 20000 reads three pieces and takes 8000, 8000 and 4000 bytes. A total of 0
  // reads none and leaves the options at 0.
  for (int32_t gathered = 0; gathered < total; gathered += kPieceSize) {
    std::vector<uint8_t> wire(wireSize);
    if (!readExactly(fd, wire.data(), wire.size())) return;
    const std::vector<uint8_t> piece = aesEcb(record->key, wire.data(), wire.size(), false);
    if (!checkPiece(piece.data(), piece.size(), player, kPieceSize)) {
      ++refusals_;
      reply(refusal(kREFUSED_PIECE));
      return;
    }
    // The first piece's options hold for the whole upload; those in later pieces are not looked
    // at.
    if (gathered == 0) options = le::get32(piece.data() + 16);
    const int32_t take = std::min(kPieceSize, total - gathered);
    stream.insert(stream.end(), piece.begin() + kHead, piece.begin() + kHead + take);
  }
  std::vector<uint8_t> picture;
  uint16_t refused = 0;
  if (!takeStream(stream, options, &picture, &refused)) {
    ++refusals_;
    reply(refusal(refused));
    return;
  }
  std::string name;
  if (!store(player, picture, &name)) {
    ++refusals_;
    reply(refusal(kREFUSED_STORE));
    return;
  }
  Kept k{name, picture.size(), {}};
  if ((options & Vynt_ScreenShot_Client::kOptionDigest) != 0) {
    static const char kHex[] = "0123456789abcdef";
    // takeStream has already required at least 16 bytes here, so the subtraction cannot wrap. Each
    // byte gives its high digit first: 0xA7 becomes "a7".
    for (size_t i = stream.size() - 16; i < stream.size(); ++i) {
      k.digest += kHex[stream[i] >> 4];
      k.digest += kHex[stream[i] & 15];
    }
  }
  {
    // The lock ends with this block, before the reply is sent, so a slow cabinet does not hold up
    // kept(). The entry is listed by the time the cabinet reads the acceptance.
    std::lock_guard<std::mutex> lock(keptMutex_);
    kept_.push_back(std::move(k));
  }
  std::vector<uint8_t> accepted(16, 0);
  le::put16(accepted.data(), static_cast<uint16_t>(Vynt_ScreenShot_Client::kTypeAccepted));
  reply(accepted);
  record->completed = true;
}

std::vector<ScreenshotServer::Kept> ScreenshotServer::kept() const {
  std::lock_guard<std::mutex> lock(keptMutex_);
  return kept_;
}

// Reads the folder itself, so unlike kept() it also finds pictures from earlier runs, in no fixed
// order. Files still named ".img.new" are left out.
std::vector<std::string> ScreenshotServer::pictures() const {
  std::vector<std::string> out;
  DIR* dir = ::opendir(folder_.c_str());
  if (dir == nullptr) return out;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".img") == 0) out.push_back(name);
  }
  ::closedir(dir);
  return out;
}

}  // namespace servers
