// The card-unit stand-in: mailbox, commands and card files.
#include "cabinet/cardunit/CardUnitService.h"

#include "cabinet/AtomicFile.h"
#include "cabinet/CardUnitMailbox.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace arcade::cardunit {

namespace {

constexpr uint8_t kRetNoCard = 1;        // load: no card was taken in
constexpr uint8_t kRetStockEmpty = 3;    // draw out: the stocker is empty
constexpr uint8_t kRetNewCard = 4;       // header read, draw out: an unissued card
constexpr uint8_t kRetInterim = 5;       // header read: a reissued card; interim made
constexpr uint8_t kRetPrinter = 0x82;    // printing without a card
constexpr uint8_t kRetWrongSide = 0x85;  // the card lies the wrong side up
constexpr uint8_t kRetUnknown = 0x86;    // a command the unit does not know
constexpr uint8_t kRetNoCardInUnit = 0x88;
constexpr uint8_t kRetSlotBusy = 0x8A;  // draw out with a card in the slot
constexpr uint8_t kRetUsedUp = 0x91;
constexpr uint8_t kRetUnfinished = 0x92;
constexpr uint8_t kRetNotNew = 0x93;

constexpr uint32_t kRecordSize = 1334;
constexpr uint32_t kHeaderSize = 176;

// Who serves the block, in its reserved tail that the game leaves alone (u32 each): the
// service's process id, the low 32 bits of that process's start time (clock ticks since boot,
// so that a process given the id of a dead service is not taken for it), and its instance
// within that process (tests run several services in one process).
constexpr uint32_t kOwnerPid = 30156;
constexpr uint32_t kOwnerStart = 30160;
constexpr uint32_t kOwnerInstance = 30164;

// The instances of this process that serve a mailbox.
std::mutex g_OwnersMutex;
std::set<uint32_t> g_Owners;
std::atomic<uint32_t> g_NextInstance{1};

std::atomic_ref<uint32_t> ownerPid(uint8_t* m) {
  return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(m + kOwnerPid));
}

// The start time of a process (field 22 of /proc/<pid>/stat, after the name in brackets, which
// may hold spaces and brackets itself); false when it cannot be read.
bool processStart(pid_t pid, uint32_t* start) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int i = 3; i <= 22; ++i) {
    if (!(fields >> field)) return false;
  }
  if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos) return false;
  *start = static_cast<uint32_t>(std::strtoull(field.c_str(), nullptr, 10));
  return true;
}

// Whether the service recorded in a mailbox is gone. A block without a record (pid 0) was made
// by a service that keeps none: its creator stands for the owner.
bool ownerGone(uint32_t pid, uint32_t start, uint32_t instance, pid_t creator) {
  if (pid == 0) {
    pid = static_cast<uint32_t>(creator);
    start = 0;
    instance = 0;
  }
  if (pid == 0 || pid > 0x7FFFFFFFu) return true;
  if (static_cast<pid_t>(pid) == ::getpid()) {
    if (instance == 0) return false;
    std::lock_guard<std::mutex> lock(g_OwnersMutex);
    return g_Owners.count(instance) == 0;
  }
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
  uint32_t now = 0;
  return start != 0 && processStart(static_cast<pid_t>(pid), &now) && now != start;
}

// A temporary file a writer makes beside the file it replaces ("<name>.tmp.<process id>",
// AtomicFile): the writer's process id, or 0 for any other name.
pid_t temporaryWriter(const std::string& name) {
  const size_t at = name.rfind(".tmp.");
  if (at == std::string::npos || at == 0) return 0;
  const std::string digits = name.substr(at + 5);
  if (digits.empty() || digits.size() > 9 || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return static_cast<pid_t>(std::stol(digits));
}

// A control line as the console shows it: printable ASCII as it is, every other byte (and the
// backslash) escaped, so that a client's bytes can neither move the terminal nor hide.
std::string escaped(const std::string& line) {
  std::string out;
  for (const char ch : line) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += ch;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

// The words of a control line, split at blanks.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

// A count of cards to stock: 1 to 1000, in digits only.
bool parseStockCount(const std::string& text, int* count) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const int n = std::atoi(text.c_str());
  if (n < 1 || n > 1000) return false;
  *count = n;
  return true;
}

// The reply FIFO a client names: "reply.<process id>" in the service's folder.
bool replyName(const std::string& name) {
  return name.size() > 6 && name.compare(0, 6, "reply.") == 0 && name.size() <= 16 &&
         name.find_first_not_of("0123456789", 6) == std::string::npos;
}

bool makeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

std::vector<uint32_t> listUids(const std::string& folder) {
  std::vector<uint32_t> uids;
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return uids;
  while (const dirent* e = ::readdir(d)) {
    unsigned uid = 0;
    char tail[16] = {0};
    if (std::sscanf(e->d_name, "card-%8x.%8s", &uid, tail) == 2 && std::strcmp(tail, "vcard") == 0) uids.push_back(uid);
  }
  ::closedir(d);
  std::sort(uids.begin(), uids.end());
  return uids;
}

}  // namespace

namespace {

constexpr uint32_t kFaceWidth = kPrintColumns;          // 556 dots across the face
constexpr uint32_t kFaceHeight = kPrintColumnBytes * 8;  // 400
constexpr uint32_t kFacePitch = (kFaceWidth + 7) / 8;   // 70 bytes per PBM row
const char kPbmHeader[] = "P4\n556 400\n";

}  // namespace

// The printed face as the card shows it: a print rewrites its area of the face (the whole face
// for command 21). The mailbox image is rotated: column c is face column c, and within it bit
// r' (byte r' / 8, bit 7 first) is face row 399 - r'. The area is given in rotated terms
// {first, column first, count, column count}, where area coordinate u stands for bit u + 1:
// the game sends 399 - y - height as the first coordinate of the rows y .. y + height - 1.
void CardUnitService::printFace(const std::string& path, const uint8_t* m, bool whole) {
  const size_t headerSize = sizeof kPbmHeader - 1;
  std::vector<uint8_t> pbm(headerSize + kFacePitch * kFaceHeight, 0);
  std::memcpy(pbm.data(), kPbmHeader, headerSize);
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::vector<uint8_t> old(pbm.size());
    if (std::fread(old.data(), 1, old.size(), f) == old.size() && std::memcmp(old.data(), kPbmHeader, headerSize) == 0)
      pbm = old;
    std::fclose(f);
  }
  uint32_t r0 = 0, c0 = 0, rn = kFaceHeight, cn = kFaceWidth;
  if (!whole) {
    r0 = get16(m, kPrintAreaX);
    c0 = get16(m, kPrintAreaX + 2);
    rn = get16(m, kPrintAreaX + 4);
    cn = get16(m, kPrintAreaX + 6);
  }
  uint8_t* dots = pbm.data() + headerSize;
  for (uint32_t c = c0; c < c0 + cn && c < kFaceWidth; ++c) {
    for (uint32_t u = r0; u < r0 + rn; ++u) {
      const uint32_t r = whole ? u : u + 1;
      if (r >= kFaceHeight) break;
      const bool on = (m[kPrintImage + kPrintColumnBytes * c + r / 8] & (0x80u >> (r % 8))) != 0;
      const uint32_t row = kFaceHeight - 1 - r;
      uint8_t& b = dots[kFacePitch * row + c / 8];
      const uint8_t bit = static_cast<uint8_t>(0x80u >> (c % 8));
      b = static_cast<uint8_t>(on ? (b | bit) : (b & ~bit));
    }
  }
  writeFileAtomically(path, pbm.data(), pbm.size());
}

CardUnitService::CardUnitService(int key, std::string folder) : m_Key(key), m_Folder(std::move(folder)) {}

CardUnitService::~CardUnitService() {
  stop();
  close();
  if (m_ControlFd >= 0) ::close(m_ControlFd);
  if (m_ControlKeepFd >= 0) ::close(m_ControlKeepFd);
}

std::string CardUnitService::cardPath(uint32_t uid) const { return m_Folder + "/cards/" + CardFile::fileName(uid); }
std::string CardUnitService::stockerPath(uint32_t uid) const {
  return m_Folder + "/stocker/" + CardFile::fileName(uid);
}

bool CardUnitService::makeFolders(std::string* error) const {
  if (makeFolder(m_Folder) && makeFolder(m_Folder + "/stocker") && makeFolder(m_Folder + "/cards") &&
      makeFolder(m_Folder + "/prints"))
    return true;
  if (error != nullptr) *error = "cannot make the card folders below " + m_Folder;
  return false;
}

void CardUnitService::own(uint8_t* mailbox) {
  uint32_t start = 0;
  processStart(::getpid(), &start);
  m_Instance = g_NextInstance.fetch_add(1);
  {
    std::lock_guard<std::mutex> lock(g_OwnersMutex);
    g_Owners.insert(m_Instance);
  }
  ownerPid(mailbox).store(static_cast<uint32_t>(::getpid()));
  set32(mailbox, kOwnerStart, start);
  set32(mailbox, kOwnerInstance, m_Instance);
}

void CardUnitService::disown() {
  if (m_Instance == 0) return;
  std::lock_guard<std::mutex> lock(g_OwnersMutex);
  g_Owners.erase(m_Instance);
  m_Instance = 0;
}

void CardUnitService::begin(uint8_t* mailbox) {
  m_pMailbox = mailbox;
  std::memset(m_pMailbox, 0, kMailboxSize);
  m_LastSequence = 0;
  own(mailbox);
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Stopped = false;
  updateStatus();
}

// The mailbox of a service that is gone, still attached by the game: served on as it stands,
// so that the game's next command reaches this service. A command the gone service took and
// never answered is answered now: this unit holds no card. A command posted and not yet taken
// (the game's posts make the sequence word odd, the service's takes even again) is taken at
// the next poll.
void CardUnitService::takeOver(uint8_t* mailbox, pid_t gone) {
  m_pMailbox = mailbox;
  own(mailbox);
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Stopped = false;
  const uint16_t seq = sequence(mailbox).load(std::memory_order_acquire);
  const std::string whose = "took over the mailbox (key " + std::to_string(m_Key) + ") of process " +
                            std::to_string(gone) + ", which is gone";
  if ((control(mailbox).load(std::memory_order_acquire) & kControlBusy) != 0) {
    m_LastSequence = seq;
    m_Command = get8(mailbox, kCommand);
    m_Busy = true;
    finish(kRetNoCardInUnit, 0);
    log(whose + "; its unanswered command " + std::to_string(m_Command) + " answered: no card in the unit");
  } else {
    m_LastSequence = (seq & 1) != 0 ? static_cast<uint16_t>(seq - 1) : seq;
    log(whose);
  }
  updateStatus();
}

// What a killed writer left in the folders: the temporary files of processes that are gone.
// Run at the start, before this service writes anything.
void CardUnitService::sweepTemporaries() const {
  for (const char* sub : {"/stocker", "/cards", "/prints"}) {
    const std::string folder = m_Folder + sub;
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) continue;
    const int fd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      const pid_t writer = temporaryWriter(name);
      if (writer <= 0 || writer == ::getpid()) continue;
      if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
      struct stat st {};
      if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        continue;
      if (::unlinkat(fd, name.c_str(), 0) == 0)
        log("removed " + folder + "/" + name + ", left by a write that did not end (process " + std::to_string(writer) +
            " is gone)");
    }
    ::closedir(d);
  }
}

bool CardUnitService::open(std::string* error) {
  auto fail = [&](const std::string& text) {
    if (error != nullptr) *error = text;
    return false;
  };
  if (isOpen()) return true;
  if (!makeFolders(error)) return false;
  // Owner-only: the mailbox carries card data, which no other local user may write.
  int id = ::shmget(static_cast<key_t>(m_Key), kMailboxSize, IPC_CREAT | IPC_EXCL | 0600);
  if (id < 0 && errno == EEXIST) {
    // A segment left by a killed run of ours is ours again: replaced when nobody attaches it,
    // served on when the game still does; anything else under the key belongs to someone else.
    const int old = ::shmget(static_cast<key_t>(m_Key), 0, 0);
    shmid_ds info{};
    if (old < 0 || ::shmctl(old, IPC_STAT, &info) != 0) return fail("the mailbox key is taken");
    if (info.shm_perm.uid != ::geteuid()) return fail("the mailbox key belongs to another user");
    if (info.shm_nattch != 0) {
      if (info.shm_segsz != kMailboxSize) return fail("another card-unit service serves the mailbox");
      void* at = ::shmat(old, nullptr, 0);
      if (at == reinterpret_cast<void*>(-1)) return fail("cannot attach the mailbox");
      auto* m = static_cast<uint8_t*>(at);
      uint32_t pid = ownerPid(m).load();
      const bool gone = ownerGone(pid, get32(m, kOwnerStart), get32(m, kOwnerInstance), info.shm_cpid);
      // Of two services starting at once one takes it: the other finds the new owner.
      if (!gone || !ownerPid(m).compare_exchange_strong(pid, static_cast<uint32_t>(::getpid()))) {
        ::shmdt(at);
        return fail("another card-unit service serves the mailbox");
      }
      m_ShmId = old;
      sweepTemporaries();
      takeOver(m, pid != 0 ? static_cast<pid_t>(pid) : info.shm_cpid);
      return true;
    }
    if (::shmctl(old, IPC_RMID, nullptr) != 0) return fail("cannot remove the stale mailbox");
    id = ::shmget(static_cast<key_t>(m_Key), kMailboxSize, IPC_CREAT | IPC_EXCL | 0600);
  }
  if (id < 0) return fail(std::string("cannot create the mailbox: ") + std::strerror(errno));
  void* at = ::shmat(id, nullptr, 0);
  if (at == reinterpret_cast<void*>(-1)) {
    ::shmctl(id, IPC_RMID, nullptr);
    return fail("cannot attach the mailbox");
  }
  m_ShmId = id;
  sweepTemporaries();
  begin(static_cast<uint8_t*>(at));
  return true;
}

bool CardUnitService::openOn(uint8_t* block, std::string* error) {
  if (isOpen()) return true;
  if (block == nullptr || !makeFolders(error)) return false;
  sweepTemporaries();
  begin(block);
  return true;
}

void CardUnitService::close() {
  disown();
  if (m_pMailbox != nullptr) {
    std::atomic_ref<uint8_t>(m_pMailbox[kUnitStatus]).fetch_and(static_cast<uint8_t>(~kStatusAlive));
    if (m_ShmId >= 0) ::shmdt(m_pMailbox);
    m_pMailbox = nullptr;
  }
  if (m_ShmId >= 0) {
    ::shmctl(m_ShmId, IPC_RMID, nullptr);
    m_ShmId = -1;
  }
}

void CardUnitService::updateStatus() {
  if (m_pMailbox == nullptr) return;
  uint8_t status = m_Stopped ? 0 : kStatusAlive;
  const bool stockEmpty = listUids(m_Folder + "/stocker").empty();
  if (stockEmpty) status |= kStatusStockEmpty;
  if (m_Slot != kSLOT_EMPTY) status |= kStatusInserted;
  std::atomic_ref<uint8_t>(m_pMailbox[kUnitStatus]).store(status, std::memory_order_relaxed);
}

// Sensors: PT1 at the entrance, PT3 and PT4 inside, the dispenser while cards are stocked,
// the shutters closed while nothing is at the entrance.
void CardUnitService::finish(uint8_t ret, uint8_t retsub) {
  uint8_t* m = m_pMailbox;
  uint8_t rps1 = 0;
  if (m_Slot == kSLOT_ENTRANCE) rps1 |= 0x01;
  if (m_Slot == kSLOT_IN_UNIT) rps1 |= 0x06;
  if (!listUids(m_Folder + "/stocker").empty()) rps1 |= 0x20;
  if (m_Slot != kSLOT_ENTRANCE) rps1 |= 0xC0;
  set8(m, kRet, ret);
  set8(m, kRetSub, retsub);
  set8(m, kRps1, rps1);
  set8(m, kRps2, m_Command);
  set8(m, kRps3, static_cast<uint8_t>(m_Slot));
  if (ret >= 0x80) {
    // Jams, shutter faults, card access faults and the rest, each counted while the mailbox
    // is held (the game reads and clears them only while it is not).
    const uint32_t which = ret == 0x81 ? 0 : ret == 0x83 ? 1 : ret <= 0x92 ? 2 : 3;
    set16(m, kErrorCounters + 2 * which, static_cast<uint16_t>(get16(m, kErrorCounters + 2 * which) + 1));
  }
  updateStatus();
  m_Busy = false;
  control(m).fetch_and(static_cast<uint8_t>(~kControlBusy), std::memory_order_release);
}

void CardUnitService::fillCardFields(const CardFile& card) {
  uint8_t* m = m_pMailbox;
  set32(m, kChipUid, card.uid);
  set8(m, kChipRevision, 1);
  set8(m, kChipMemorySize, 2);
  set16(m, kChipCustomerCode, 0x5210);
  for (uint32_t i = 0; i < 4; ++i) set16(m, kCounters + 2 * i, card.counters[i]);
  set32(m, kFlagWord, card.flag);
  set32(m, kUpdateStamp, card.stamp);
  set16(m, kGeneration, card.generation);
}

// A card file is written as a card whose write protection the unit keeps to: a card file or
// a cards folder without its owner's write permission is not written (root's writes would
// otherwise go through), and neither is anything on a full disk. why names the file and the
// cause.
bool CardUnitService::storeCard(const CardFile& card, const std::function<void(int)>& hook, std::string* why) {
  const std::string path = cardPath(card.uid);
  auto fail = [&](int error, const char* detail) {
    *why = path + ": " + std::strerror(error) + detail;
    return false;
  };
  struct stat st {};
  if (::stat((m_Folder + "/cards").c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0)
    return fail(EACCES, " (the cards folder is read-only)");
  if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) return fail(EACCES, " (the card file is read-only)");
  AtomicWriteFailure failure;
  auto beating = [&](int piece) {
    // A slow disk keeps the unit at work, not gone.
    beat();
    if (hook) hook(piece);
  };
  if (card.save(path, beating, &failure)) return true;
  return fail(failure.error, "");
}

bool CardUnitService::saveCard(const CardFile& card) {
  std::string why;
  if (storeCard(card, {}, &why)) return true;
  log("card " + CardFile::number(card.uid) + " cannot be written: " + why + "; answered a write error");
  return false;
}

void CardUnitService::beat() {
  if (m_pMailbox != nullptr) servicePolls(m_pMailbox).fetch_add(1, std::memory_order_relaxed);
}

bool CardUnitService::needCard(bool allowWrongSide) {
  if (m_Slot != kSLOT_IN_UNIT) {
    finish(kRetNoCardInUnit, 0);
    return false;
  }
  if (m_WrongSide && !allowWrongSide) {
    finish(kRetWrongSide, 0);
    return false;
  }
  if (m_Unreadable) {
    finish(kRetReadError, 0);
    return false;
  }
  return true;
}

// The answer of a load with the card in the unit: the chip's fields, or, for a card it cannot
// read, none and the read error. A card the wrong side up is taken in as any other: the reads
// after the load tell its side.
void CardUnitService::takeIn() {
  if (m_Unreadable && !m_WrongSide) {
    fillCardFields(CardFile{});
    log("card " + CardFile::number(m_Card.uid) + " cannot be read: " + cardPath(m_Card.uid) + ": " +
        m_UnreadableWhy + "; answered a read error, the card file left as it is");
    finish(kRetReadError, 1);
    return;
  }
  fillCardFields(m_Card);
  finish(0, 0);
}

void CardUnitService::log(const std::string& line) const {
  if (m_Log == nullptr) return;
  std::fprintf(m_Log, "viderozeruz: %s\n", line.c_str());
  std::fflush(m_Log);
}

// 133, 134, 137: the card buffer's record onto the card, with the mailbox's flag word, stamp
// (and generation). The card is first marked unfinished, so that a write cut short is seen as
// one at the next header read, while its old record stays whole. A play's write (133 of the
// game's card write; not the card tools' rewrites, parameter bit 0, nor the first record of a
// card fresh from the stocker, its issue) takes a play off the card, as a unit does: counter
// 3 counts the plays left down to its base, where it stays.
void CardUnitService::writeRecord(uint8_t command, uint32_t parameter) {
  if (!needCard(false)) return;
  if (command == kCMD_INHERIT && m_Card.state != kCARD_NEW) {
    finish(kRetNotNew, 0);
    return;
  }
  const uint8_t* m = m_pMailbox;
  CardFile marked = m_Card;
  marked.state = kCARD_UNFINISHED;
  int offset = 0;
  std::function<void(int)> hook = m_WriteHook;
  auto shifted = [&](int piece) {
    if (hook) hook(piece + offset);
  };
  const std::string number = CardFile::number(m_Card.uid);
  std::string why;
  if (!storeCard(marked, shifted, &why)) {
    log("card " + number + " cannot be written: " + why + "; answered a write error, the card file left as it was");
    finish(0x8F, 1);
    return;
  }
  CardFile written = m_Card;
  written.data.assign(m + kCardBuffer, m + kCardBuffer + kRecordSize);
  written.flag = get32(m, kFlagWord);
  written.stamp = get32(m, kUpdateStamp);
  written.generation = get16(m, kGeneration);
  if (command == kCMD_WRITE && m_Card.state == kCARD_INTERIM)
    written.state = kCARD_INTERIM;
  else
    written.state = kCARD_DATA;
  if (command == kCMD_WRITE && (parameter & 1) == 0 && m_Card.state != kCARD_NEW &&
      written.counters[3] > CardFile::kPlaysBase) {
    --written.counters[3];
  }
  offset = 4;
  if (!storeCard(written, shifted, &why)) {
    m_Card = marked;
    log("card " + number + " cannot be written: " + why +
        "; answered a write error, the card file keeps its last record, marked unfinished");
    finish(0x8F, 2);
    return;
  }
  m_Card = written;
  fillCardFields(m_Card);
  finish(0, 0);
}

void CardUnitService::ejected() {
  // A card the unit could not read goes back as it came: nothing of it is known to write.
  if (m_Slot != kSLOT_EMPTY && !m_Unreadable) {
    std::string why;
    if (!storeCard(m_Card, {}, &why))
      log("card " + CardFile::number(m_Card.uid) + " cannot be written at its eject: " + why);
  }
  // The operator's console tells when a card came out (after a card error, that it did).
  if (m_Slot != kSLOT_EMPTY) {
    log("card " + CardFile::number(m_Card.uid) + " ejected" + (m_Unreadable ? ", its file left as it is" : ""));
  }
  m_Slot = kSLOT_EMPTY;
  m_WrongSide = false;
  m_Unreadable = false;
  finish(0, 0);
}

void CardUnitService::serve(uint8_t command, uint32_t parameter) {
  uint8_t* m = m_pMailbox;
  switch (command) {
    case kCMD_INITIALIZE:
    case kCMD_PRINT_MODE:
    case kCMD_CLOSE_SHUTTER:
    case kCMD_CLEAN_STOCKER:
    case kCMD_CLEAN_PRINTER:
      finish(0, 0);
      return;
    case kCMD_STOP_SERVICE:
      if (parameter != kStopServiceParameter) {
        finish(kRetUnknown, 1);
        return;
      }
      m_Stopped = true;
      finish(0, 0);
      return;
    case kCMD_STOCKER_CHECK:
      finish(listUids(m_Folder + "/stocker").empty() ? kRetStockEmpty : 0, 0);
      return;
    case kCMD_LOAD:
      if (m_Slot == kSLOT_IN_UNIT) {
        takeIn();
        return;
      }
      // Waits for a card at the entrance (poll); a cancel ends the wait.
      m_LoadPending = true;
      m_LoadPolls = 0;
      return;
    case kCMD_READ_HEADER: {
      if (!needCard(false)) return;
      fillCardFields(m_Card);
      std::memset(m + kCardBuffer, 0, kCardBufferSize);
      // A blank card from the stocker holds no record: nothing to copy.
      if (!m_Card.data.empty()) {
        std::memcpy(m + kCardBuffer, m_Card.data.data(), std::min<size_t>(kHeaderSize, m_Card.data.size()));
      }
      uint8_t ret = 0;
      if (m_Card.state == kCARD_NEW) ret = kRetNewCard;
      if (m_Card.state == kCARD_INTERIM) ret = kRetInterim;
      if (m_Card.state == kCARD_USED_UP) ret = kRetUsedUp;
      if (m_Card.state == kCARD_UNFINISHED) ret = kRetUnfinished;
      finish(ret, 0);
      return;
    }
    case kCMD_READ_DATA: {
      if (!needCard(false)) return;
      std::memset(m + kCardBuffer, 0, kCardBufferSize);
      const size_t n = parameter == 1 ? std::min<size_t>(kHeaderSize, m_Card.data.size()) : m_Card.data.size();
      if (n != 0) std::memcpy(m + kCardBuffer, m_Card.data.data(), std::min<size_t>(n, kCardBufferSize));
      finish(0, 0);
      return;
    }
    case kCMD_WRITE:
    case kCMD_REWRITE:
    case kCMD_INHERIT:
      writeRecord(command, parameter);
      return;
    case kCMD_VOID:
      if (!needCard(true)) return;
      if (m_Card.state == kCARD_USED_UP) {
        finish(kRetUsedUp, 0);
        return;
      }
      m_Card.state = kCARD_USED_UP;
      if (!saveCard(m_Card)) {
        finish(0x8F, 3);
        return;
      }
      finish(0, 0);
      return;
    case kCMD_EJECT:
      // The card travels out for a while (the game's screens show what they show meanwhile);
      // an empty slot answers at once.
      if (m_Slot != kSLOT_EMPTY && m_EjectPolls > 0) {
        m_EjectPending = true;
        m_EjectLeft = m_EjectPolls;
        return;
      }
      ejected();
      return;
    case kCMD_DRAWOUT: {
      if (m_Slot != kSLOT_EMPTY) {
        finish(kRetSlotBusy, 0);
        return;
      }
      const std::vector<uint32_t> stock = listUids(m_Folder + "/stocker");
      if (stock.empty()) {
        finish(kRetStockEmpty, 0);
        return;
      }
      CardFile card;
      if (!card.load(stockerPath(stock.front()))) {
        // A damaged stocker card is thrown out, as the unit would reject it.
        ::unlink(stockerPath(stock.front()).c_str());
        finish(0x84, 0);
        return;
      }
      if (!saveCard(card)) {
        finish(0x8F, 4);
        return;
      }
      ::unlink(stockerPath(stock.front()).c_str());
      m_Card = card;
      m_Slot = kSLOT_IN_UNIT;
      m_WrongSide = false;
      m_Unreadable = false;
      fillCardFields(m_Card);
      finish(card.state == kCARD_NEW ? kRetNewCard : card.state == kCARD_INTERIM ? kRetInterim : 0, 0);
      return;
    }
    case kCMD_INTERIM:
      if (!needCard(false)) return;
      m_Card.state = kCARD_INTERIM;
      m_Card.counters[3] = 0xFFF0;
      if (!saveCard(m_Card)) {
        finish(0x8F, 5);
        return;
      }
      fillCardFields(m_Card);
      finish(kRetInterim, 0);
      return;
    case kCMD_WRITE_FLAG:
      if (!needCard(false)) return;
      m_Card.flag = get32(m, kFlagWord);
      m_Card.stamp = get32(m, kUpdateStamp);
      if (!saveCard(m_Card)) {
        finish(0x8F, 6);
        return;
      }
      finish(0, 0);
      return;
    case kCMD_STEP_COUNTER: {
      if (!needCard(true)) return;
      const uint32_t i = parameter & 3;
      // Counter 3 counts the plays left down to its base; the others count up.
      if (i == 3) {
        if (m_Card.counters[3] > CardFile::kPlaysBase) --m_Card.counters[3];
      } else {
        ++m_Card.counters[i];
      }
      saveCard(m_Card);
      fillCardFields(m_Card);
      finish(0, 0);
      return;
    }
    case kCMD_PRINT_WHOLE:
    case kCMD_PRINT_AREA: {
      if (m_Slot != kSLOT_IN_UNIT) {
        finish(kRetPrinter, 0);
        return;
      }
      progress(m).store(128, std::memory_order_relaxed);
      char name[32];
      std::snprintf(name, sizeof name, "%08x.print", static_cast<unsigned>(m_Card.uid));
      const std::string path = m_Folder + "/prints/" + name;
      writeFileAtomically(path, m + kPrintImage, kPrintImageSize);
      std::snprintf(name, sizeof name, "%08x.pbm", static_cast<unsigned>(m_Card.uid));
      printFace(m_Folder + "/prints/" + name, m, command == kCMD_PRINT_WHOLE);
      progress(m).store(256, std::memory_order_relaxed);
      finish(0, 0);
      return;
    }
    default:
      finish(kRetUnknown, 0);
      return;
  }
}

bool CardUnitService::poll() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_pMailbox == nullptr) return false;
  if (m_Stopped) return false;
  beat();
  uint8_t* m = m_pMailbox;
  auto ctl = control(m);
  if (m_Hold) {
    uint8_t c = ctl.load(std::memory_order_relaxed);
    while ((c & (kControlBusy | kControlGameLock)) == 0 &&
           !ctl.compare_exchange_weak(c, static_cast<uint8_t>(c | kControlBusy), std::memory_order_acquire)) {
    }
    return true;
  }
  if (m_Busy) {
    if (m_Silent) return true;
    if (m_Deferred) {
      if (m_HoldAnswers) return true;
      m_Deferred = false;
      serve(m_Command, m_DeferredParameter);
      return !m_Stopped;
    }
    if (m_EjectPending) {
      if (--m_EjectLeft <= 0) {
        m_EjectPending = false;
        ejected();
      }
      return true;
    }
    if (m_LoadPending) {
      const bool cancelled = (ctl.fetch_and(static_cast<uint8_t>(~kControlCancel)) & kControlCancel) != 0;
      if (m_Slot == kSLOT_ENTRANCE) {
        m_LoadPending = false;
        m_Slot = kSLOT_IN_UNIT;
        takeIn();
      } else if (cancelled || ++m_LoadPolls >= kLoadWaitPolls) {
        m_LoadPending = false;
        finish(kRetNoCard, 0);
      }
    }
    return true;
  }
  // Idle: a cancel has nothing to stop.
  ctl.fetch_and(static_cast<uint8_t>(~kControlCancel), std::memory_order_relaxed);
  updateStatus();
  const uint16_t seq = sequence(m).load(std::memory_order_acquire);
  if (seq == m_LastSequence) return true;
  // Take the mailbox once the game has let go of it.
  uint8_t c = ctl.load(std::memory_order_relaxed);
  do {
    if ((c & (kControlGameLock | kControlBusy)) != 0) return true;
  } while (!ctl.compare_exchange_weak(c, static_cast<uint8_t>(c | kControlBusy), std::memory_order_acquire));
  m_Busy = true;
  const uint16_t taken = static_cast<uint16_t>(seq + 1);
  m_LastSequence = taken;
  sequence(m).store(taken, std::memory_order_release);
  m_Command = get8(m, kCommand);
  const uint32_t parameter = get32(m, kParameter);
  m_Seen.push_back({m_Command, parameter, get32(m, kFlagWord), get32(m, kUpdateStamp), get16(m, kGeneration)});
  if (m_SilentNext) {
    m_SilentNext = false;
    m_Silent = true;
    return true;
  }
  if (!m_Script.empty() && (m_Script.front().command == 0 || m_Script.front().command == m_Command)) {
    const Answer a = m_Script.front();
    m_Script.pop_front();
    finish(a.ret, a.retsub);
    return true;
  }
  if (m_HoldAnswers) {
    m_Deferred = true;
    m_DeferredParameter = parameter;
    return true;
  }
  serve(m_Command, parameter);
  return !m_Stopped;
}

void CardUnitService::run(const std::atomic<bool>& stopRequested) {
  while (!stopRequested.load(std::memory_order_relaxed)) {
    pollControl();
    if (!poll()) break;
    ::usleep(1000);
  }
  // Gone as a killed process goes: nothing more is written.
  if (m_Vanishing.load()) return;
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Stopped = true;
  updateStatus();
}

void CardUnitService::start() {
  if (m_Thread.joinable()) return;
  {
    // Started again after stop: the unit is back and answers.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Stopped = false;
  }
  m_ThreadStop.store(false);
  m_Thread = std::thread([this] { run(m_ThreadStop); });
}

void CardUnitService::stop() {
  if (!m_Thread.joinable()) return;
  m_ThreadStop.store(true);
  m_Thread.join();
}

void CardUnitService::vanish() {
  m_Vanishing.store(true);
  stop();
  m_Vanishing.store(false);
  std::lock_guard<std::mutex> lock(m_Mutex);
  disown();
  if (m_ShmId >= 0 && m_pMailbox != nullptr) ::shmdt(m_pMailbox);
  m_pMailbox = nullptr;
  m_ShmId = -1;
}

bool CardUnitService::openControl(std::string* error) {
  const std::string path = m_Folder + "/control";
  if (::mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) {
    if (error != nullptr) *error = "cannot make the control FIFO " + path;
    return false;
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
    if (error != nullptr) *error = path + " is not a FIFO";
    return false;
  }
  m_ControlFd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // Held open for writing too, so that the read end never sees an end of file between clients.
  m_ControlKeepFd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (m_ControlFd < 0) {
    if (error != nullptr) *error = "cannot open the control FIFO " + path;
    return false;
  }
  return true;
}

void CardUnitService::pollControl() {
  if (m_ControlFd < 0) return;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(m_ControlFd, buffer, sizeof buffer);
    if (n <= 0) break;
    m_ControlBuffer.append(buffer, static_cast<size_t>(n));
    // Each whole line as it comes, so that a burst of lines is never thrown away with an
    // unfinished one.
    size_t nl;
    while ((nl = m_ControlBuffer.find('\n')) != std::string::npos) {
      std::string line = m_ControlBuffer.substr(0, nl);
      m_ControlBuffer.erase(0, nl + 1);
      if (m_ControlOverlong) {
        // The end of a line too long to keep: none of it is carried out.
        m_ControlOverlong = false;
        log("a control line longer than " + std::to_string(kMaxControlLine) + " bytes: thrown away");
        continue;
      }
      // "@reply.<pid> <line>": the client waits for the answer on its FIFO of that name.
      std::string replyTo;
      if (!line.empty() && line[0] == '@') {
        const size_t space = line.find(' ');
        replyTo = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
        line = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (!replyName(replyTo)) replyTo.clear();
      }
      std::string reply;
      const bool ok = handleControlLine(line, &reply);
      // The log is a terminal's: a client's bytes reach it escaped, whatever they are.
      log(escaped(line) + ": " + reply);
      if (!replyTo.empty()) answerClient(replyTo, (ok ? "ok " : "refused ") + reply + "\n");
    }
    // A client that never ends its line cannot grow the buffer without bound: what came of
    // it is dropped, and the rest of it up to its end.
    if (m_ControlBuffer.size() > kMaxControlLine) {
      m_ControlBuffer.clear();
      m_ControlOverlong = true;
    }
  }
}

// The answer goes to the client's FIFO in the folder only: never through a link, never to a
// file of another user, never waiting for a client that went away.
void CardUnitService::answerClient(const std::string& name, const std::string& text) const {
  const int fd = ::open((m_Folder + "/" + name).c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode) && st.st_uid == ::geteuid()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    (void)n;
  }
  ::close(fd);
}

bool CardUnitService::handleControlLine(const std::string& line, std::string* reply) {
  const std::vector<std::string> w = words(line);
  const std::string word = w.empty() ? std::string() : w[0];
  std::string text;
  bool ok = true;
  if (word == "insert") {
    uint32_t uid = 0;
    if (w.size() < 2 || w.size() > 3 || !CardFile::parseNumber(w[1], &uid) || (w.size() == 3 && w[2] != "wrong")) {
      ok = false;
      text = "not understood: insert <card number> [wrong]";
    } else {
      std::string why;
      const INSERT result = insert(uid, w.size() == 3, &why);
      ok = result == kINSERT_DONE || result == kINSERT_UNREADABLE;
      text = result == kINSERT_DONE ? "card inserted" : result == kINSERT_UNREADABLE ? "card inserted; " + why : why;
    }
  } else if (word == "eject") {
    if (w.size() != 1) {
      ok = false;
      text = "not understood: eject takes no more words";
    } else {
      ok = takeCardOut();
      text = ok ? "card taken out" : "no card in the slot";
    }
  } else if (word == "stock") {
    int n = 0;
    ok = w.size() == 2 && parseStockCount(w[1], &n);
    text = ok ? std::to_string(addStock(n)) + " cards in the stocker"
              : "not understood: stock <count>, a count of 1 to 1000 cards";
  } else if (word == "answer") {
    unsigned ret = 0, sub = 0;
    char end = 0;
    ok = w.size() == 3 && std::sscanf(w[1].c_str(), "%u%c", &ret, &end) == 1 &&
         std::sscanf(w[2].c_str(), "%u%c", &sub, &end) == 1 && ret < 256 && sub < 256;
    if (ok) scriptAnswer(static_cast<uint8_t>(ret), static_cast<uint8_t>(sub));
    if (!ok) text = "not understood: answer <ret> <retsub>, each 0 to 255";
  } else if (word == "hold") {
    ok = w.size() == 2 && (w[1] == "on" || w[1] == "off");
    if (ok) holdMailbox(w[1] == "on");
    if (!ok) text = "not understood: hold on|off";
  } else if ((word == "silent" || word == "stop") && w.size() != 1) {
    ok = false;
    text = "not understood: " + word + " takes no more words";
  } else if (word == "silent") {
    answerNothing();
  } else if (word == "stop") {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Stopped = true;
  } else {
    ok = false;
  }
  if (text.empty()) text = ok ? "ok" : "not understood";
  if (reply != nullptr) *reply = text;
  return ok;
}

CardUnitService::INSERT CardUnitService::insert(uint32_t uid, bool wrongSide, std::string* why) {
  auto say = [&](INSERT result, const std::string& text) {
    if (why != nullptr) *why = text;
    return result;
  };
  const std::string number = CardFile::number(uid);
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Slot != kSLOT_EMPTY) return say(kINSERT_SLOT_TAKEN, "the slot is not empty: take the card out first");
  const std::string path = cardPath(uid);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (::stat(stockerPath(uid).c_str(), &st) == 0)
      return say(kINSERT_UNISSUED, "card " + number + " is an unissued card in the stocker, not a player's card");
    return say(kINSERT_NO_CARD, "no card " + number + " in " + m_Folder + "/cards");
  }
  CardFile card;
  std::string error;
  m_Unreadable = !card.loadAs(path, uid, &error);
  if (m_Unreadable) {
    // In it goes all the same: the unit finds out when it reads the chip.
    card = CardFile{};
    card.uid = uid;
    m_UnreadableWhy = error;
  }
  m_Card = card;
  m_Slot = kSLOT_ENTRANCE;
  m_WrongSide = wrongSide;
  updateStatus();
  return m_Unreadable ? say(kINSERT_UNREADABLE, "the unit cannot read it (" + error + ")") : say(kINSERT_DONE, "");
}

bool CardUnitService::insertCard(uint32_t uid, bool wrongSide) {
  const INSERT result = insert(uid, wrongSide);
  return result == kINSERT_DONE || result == kINSERT_UNREADABLE;
}

bool CardUnitService::takeCardOut() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Slot == kSLOT_EMPTY || m_Busy) return false;
  m_Slot = kSLOT_EMPTY;
  m_WrongSide = false;
  m_Unreadable = false;
  updateStatus();
  return true;
}

uint32_t CardUnitService::nextUid() const {
  uint32_t uid = 0x3A000000;
  for (const char* sub : {"/stocker", "/cards"}) {
    for (uint32_t u : listUids(m_Folder + sub)) uid = std::max(uid, u);
  }
  return uid + 1;
}

int CardUnitService::addStock(int count) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  makeFolder(m_Folder);
  makeFolder(m_Folder + "/stocker");
  makeFolder(m_Folder + "/cards");
  for (int i = 0; i < count; ++i) {
    const CardFile card = CardFile::makeNew(nextUid());
    if (!card.save(stockerPath(card.uid))) break;
  }
  updateStatus();
  return static_cast<int>(listUids(m_Folder + "/stocker").size());
}

int CardUnitService::stockCount() const { return static_cast<int>(listUids(m_Folder + "/stocker").size()); }

CardUnitService::SLOT CardUnitService::slot() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Slot;
}

bool CardUnitService::currentCard(CardFile* out) const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Slot == kSLOT_EMPTY) return false;
  *out = m_Card;
  return true;
}

bool CardUnitService::readCard(uint32_t uid, CardFile* out) const { return out->load(cardPath(uid)); }

void CardUnitService::scriptAnswer(uint8_t ret, uint8_t retsub, uint8_t command) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Script.push_back({ret, retsub, command});
}

void CardUnitService::holdMailbox(bool hold) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Hold && !hold && m_pMailbox != nullptr && !m_Busy)
    control(m_pMailbox).fetch_and(static_cast<uint8_t>(~kControlBusy), std::memory_order_release);
  m_Hold = hold;
}

void CardUnitService::answerNothing() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_SilentNext = true;
}

void CardUnitService::holdAnswers(bool hold) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_HoldAnswers = hold;
}

bool CardUnitService::isWaitingOnOutside() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return waitsOnOutside();
}

bool CardUnitService::isAnswering() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (waitsOnOutside()) return false;
  if (m_Busy) return true;
  // Posted and not yet taken: poll takes it at its next round.
  return sequence(m_pMailbox).load(std::memory_order_acquire) != m_LastSequence;
}

bool CardUnitService::waitsOnOutside() const {
  if (m_pMailbox == nullptr || m_Stopped || m_Hold) return true;
  if (!m_Busy) return false;
  if (m_Silent || (m_Deferred && m_HoldAnswers)) return true;
  if (!m_LoadPending || m_Slot == kSLOT_ENTRANCE) return false;
  return (control(m_pMailbox).load(std::memory_order_relaxed) & kControlCancel) == 0;
}

void CardUnitService::setWriteHook(std::function<void(int piece)> hook) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_WriteHook = std::move(hook);
}

std::vector<CardUnitService::Seen> CardUnitService::seen() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Seen;
}

void CardUnitService::clearSeen() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Seen.clear();
}

}  // namespace arcade::cardunit
