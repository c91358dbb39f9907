// The record folder of the player database.
#include "tools/servers/PlayerRecordStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "game/util/LittleEndian.h"

namespace servers {

namespace {

constexpr uint8_t kMagic[4] = {'V', 'P', 'R', 'C'};
constexpr uint32_t kVersion = 1;
constexpr const char kSuffix[] = ".rec";

// Gives false only when the file cannot be opened. A read error ends the loop as the end of the
// file does, so the bytes may be short; decode's exact size check refuses them. O_NOFOLLOW makes a
// symbolic link in the record's place fail to open.
bool readFile(const std::string& path, std::vector<uint8_t>* out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  out->clear();
  uint8_t buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out->insert(out->end(), buffer, buffer + n);
    // A record has one size; a larger file is not one.
    if (out->size() > static_cast<size_t>(PlayerRecord::kFileSize)) break;
  }
  ::close(fd);
  return true;
}

// The user id of a file name "<digits>.rec"; 0 for any other name.
uint32_t idOfName(const char* name) {
  const size_t length = std::strlen(name);
  const size_t suffix = sizeof kSuffix - 1;
  // Up to ten digits pass, enough for the largest 32-bit id, 4294967295. A temporary name such as
  // "100001.rec.new" fails the suffix test, so an unfinished save is not listed.
  if (length <= suffix || length > suffix + 10 || std::strcmp(name + length - suffix, kSuffix) != 0) return 0;
  uint64_t id = 0;
  for (size_t i = 0; i + suffix < length; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    id = id * 10 + static_cast<uint32_t>(name[i] - '0');
  }
  // Ten digits can exceed 32 bits, so the sum is kept in 64: 9999999999 gives 0 here instead of
  // wrapping to another id.
  return id > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(id);
}

}  // namespace

// The id has no header field: it stands at body offset 4, which is file offset 28 and reply offset
// 8.
uint32_t PlayerRecord::userID() const { return le::get32(body + 4); }

PlayerRecordStore::PlayerRecordStore(std::string folder) : folder_(std::move(folder)) {}

bool PlayerRecordStore::open(std::string* reason) {
  if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) {
    if (reason != nullptr) *reason = "cannot make the record folder " + folder_ + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // mkdir reports EEXIST for a plain file of that name too, so the path must still prove to be a
  // folder.
  if (::stat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (reason != nullptr) *reason = "the record folder " + folder_ + " is not a folder";
    return false;
  }
  // The records are the players': nobody else reads the folder.
  if ((st.st_mode & 077) != 0 && ::chmod(folder_.c_str(), st.st_mode & 0700) != 0) {
    if (reason != nullptr) *reason = "cannot make the record folder owner-only";
    return false;
  }
  return true;
}

std::string PlayerRecordStore::pathOf(uint32_t userID) const { return folder_ + "/" + std::to_string(userID) + kSuffix; }

std::vector<uint8_t> PlayerRecordStore::encode(const PlayerRecord& r) {
  std::vector<uint8_t> out(PlayerRecord::kFileSize, 0);
  std::memcpy(out.data(), kMagic, 4);
  le::put32(out.data() + 4, kVersion);
  le::put32(out.data() + 8, r.cardID);
  le::put32(out.data() + 12, r.firstCardID);
  le::put16(out.data() + 16, r.carCount);
  out[18] = r.rivalMask;
  out[19] = r.storyRounds;
  out[20] = r.homeArea;
  std::memcpy(out.data() + PlayerRecord::kHeaderSize, r.body, PlayerRecord::kBodySize);
  return out;
}

// Fills the fields as it goes, so a false return can leave out partly written; load decodes into a
// local record and copies it only on success.
bool PlayerRecordStore::decode(const uint8_t* bytes, size_t size, PlayerRecord* out) {
  if (bytes == nullptr || size != static_cast<size_t>(PlayerRecord::kFileSize)) return false;
  if (std::memcmp(bytes, kMagic, 4) != 0 || le::get32(bytes + 4) != kVersion) return false;
  out->cardID = le::get32(bytes + 8);
  out->firstCardID = le::get32(bytes + 12);
  const uint16_t cars = le::get16(bytes + 16);
  if (cars > 3 || bytes[21] != 0 || bytes[22] != 0 || bytes[23] != 0) return false;
  out->carCount = cars;
  out->rivalMask = bytes[18];
  out->storyRounds = bytes[19];
  out->homeArea = bytes[20];
  std::memcpy(out->body, bytes + PlayerRecord::kHeaderSize, PlayerRecord::kBodySize);
  return true;
}

bool PlayerRecordStore::load(uint32_t userID, PlayerRecord* out) const {
  if (userID == 0) return false;
  std::vector<uint8_t> bytes;
  if (!readFile(pathOf(userID), &bytes)) return false;
  PlayerRecord r;
  // The id in the body must match the file name, so a file renamed to another player's id does not
  // load as that player.
  if (!decode(bytes.data(), bytes.size(), &r) || r.userID() != userID) return false;
  *out = r;
  return true;
}

// The temporary name is fixed per user and no lock is taken here, so two saves of one user must
// not overlap.
bool PlayerRecordStore::save(const PlayerRecord& record) const {
  const uint32_t id = record.userID();
  if (id == 0) return false;
  const std::vector<uint8_t> bytes = encode(record);
  const std::string path = pathOf(id);
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // The mode passed to open counts only when the file is created; fchmod also covers a temporary
  // file left by an earlier save. The fsync comes before the rename so that the final name does
  // not point at data still unwritten after a crash.
  const bool ok = written == bytes.size() && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::vector<uint32_t> PlayerRecordStore::userIDs() const {
  std::vector<uint32_t> ids;
  DIR* dir = ::opendir(folder_.c_str());
  if (dir == nullptr) return ids;
  while (const dirent* e = ::readdir(dir)) {
    const uint32_t id = idOfName(e->d_name);
    if (id != 0) ids.push_back(id);
  }
  ::closedir(dir);
  return ids;
}

uint32_t PlayerRecordStore::findByCard(uint32_t cardID) const {
  // Loads record after record in folder order and stops at the first match; a file that does not
  // decode is passed over.
  for (uint32_t id : userIDs()) {
    PlayerRecord r;
    if (load(id, &r) && (r.cardID == cardID || r.firstCardID == cardID)) return id;
  }
  return 0;
}

// Works from file names alone, so a damaged record still keeps its id taken. No files give 100001;
// files for 100001 and 100007 give 100008, leaving the gap unfilled.
uint32_t PlayerRecordStore::nextUserID() const {
  uint32_t next = kFirstUserID;
  for (uint32_t id : userIDs())
    if (id >= next && id < 0x7FFFFFFFu) next = id + 1;
  return next;
}

}  // namespace servers
