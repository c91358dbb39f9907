// The race's ghosts and live cast: arming and closing the ghost recording, saving the ghost of
// a finished race into the temporary directory, preparing the replay ghosts (with the shipped
// ones copied into the temporary directory when the stock is empty), and the 160-byte
// live-cast packet sent once a frame to the paired cabinet.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "cabinet/AtomicFile.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/NetLiveRaceInfo.h"
#include "game/app/Race.h"
#include "game/app/TempDirectory.h"
#include "game/app/Timer.h"
#include "game/app/seam/CarProgram.h"
#include "game/app/seam/GhostResource.h"
#include "game/app/seam/LiveCastSocket.h"
#include "game/app/seam/RaceCourse.h"
#include "game/app/seam/StoreMonitor.h"
#include "game/network/Socket.h"
#include "game/util/LittleEndian.h"
#include "game/util/System.h"
#include "game/util/VehicleBytes.h"

namespace {

constexpr uint32_t kCopyChunk = 4096;
constexpr int32_t kCarBlockSize = 60;
constexpr int32_t kCarBlockStride = 64;
constexpr int32_t kCarBlockOffset = 20;
constexpr int32_t kConditionOffset = 144;

void putFloat(uint8_t* p, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  le::put32(p, bits);
}

void writeCarBlock(uint8_t* b, const cCarState& s, const cCarSpec* spec) {
  putFloat(b + 0, s.simValue);
  le::put32(b + 4, s.flags);
  putFloat(b + 8, s.steer);
  putFloat(b + 12, s.position.x);
  putFloat(b + 16, s.position.y);
  putFloat(b + 20, s.position.z);
  b[24] = vehicle_message::pedalByte(s.accel);
  b[25] = vehicle_message::pedalByte(s.brake);
  putFloat(b + 28, s.rotation.x);
  putFloat(b + 32, s.rotation.y);
  putFloat(b + 36, s.rotation.z);
  for (int32_t w = 0; w < cCarState::kWheels; ++w) b[40 + w] = vehicle_message::wheelByte(s.tireRotation[w]);
  for (int32_t w = 0; w < cCarState::kWheels; ++w) {
    putFloat(b + 44 + 4 * w, s.getSusStrokeCoefficient(static_cast<unsigned long>(w), spec));
  }
}

class cFd {
public:
  explicit cFd(int fd) : fd_(fd) {}
  ~cFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  cFd(const cFd&) = delete;
  cFd& operator=(const cFd&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies one file into a directory that others may write to, whole or not at all: the bytes go
// to a temporary file of our own beside the target (created afresh, never through a link),
// which is flushed and renamed over the target, so that a kill or a power cut during the copy
// leaves the old file or the new one, never a cut ghost the next start would take as stock.
// A target that stands there as anything but a regular file of our own (a planted link, a
// FIFO) is refused; the copy gets the source's permission bits.
bool copyFile(const std::string& source, const std::string& target) {
  const cFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return false;
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) return false;
  const mode_t mode = st.st_mode & 0777;
  struct stat ts {};
  if (::lstat(target.c_str(), &ts) == 0 && (!S_ISREG(ts.st_mode) || ts.st_uid != ::geteuid())) return false;
  const std::string temporary = target + ".tmp." + std::to_string(::getpid());
  // Temporaries of copies killed before: of other processes, and of an earlier one of the same
  // id (in a sticky folder only our own can be removed; anything else makes the exclusive
  // create fail).
  arcade::removeStaleTemporaries(target);
  ::unlink(temporary.c_str());
  bool ok = false;
  {
    const cFd out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0) return false;
    ok = ::fchmod(out.get(), mode) == 0;
    uint8_t buffer[kCopyChunk];
    while (ok) {
      const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0 && ::fsync(out.get()) == 0;
        break;
      }
      ok = writeAll(out.get(), buffer, static_cast<size_t>(n));
    }
  }
  // The rename replaces whatever stands at the target now without following it.
  if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int32_t cRace::copyReplayStock(const char* sourceDir, const char* targetDir) {
  int32_t copied = 0;
  for (int32_t n = 0; n < kGhostFiles; ++n) {
    // "%s%02ld_%s" built whole: a name cut to a buffer would land on some other path of the
    // directory (or its parent).
    char number[4];
    std::snprintf(number, sizeof number, "%02ld", static_cast<long>(n));
    const std::string target = std::string(targetDir) + number + "_" + _szGhostFileName[n];
    if (copyFile(std::string(sourceDir) + _szGhostFileName[n], target)) ++copied;
  }
  return copied;
}

void cRace::initGhostPlay() {
  const int32_t mode = sessionMode();
  const bool replay = mode == 7 || mode == 11 || mode == 12;
  if ((mode == 7 || mode == 12) && pGhost != nullptr && pGhost->getState() == iGhostResource::kSTATE_READY) {
    // The ghost of the race just run (or one loaded already) is played as it is.
  } else if (replay) {
    if (pGhost != nullptr) {
      const char* file = pGhost->getReplayStockFile(_idxGhostFile);
      if (file == nullptr) {
        copyReplayStock("./data/GHOST/", cTempDirectory::get().c_str());
        file = pGhost->getReplayStockFile(_idxGhostFile);
      }
      if (file != nullptr) pGhost->load(file);
      _idxGhostFile = (_idxGhostFile + 1) % kGhostFiles;
    }
  } else if (pGhost != nullptr) {
    pGhost->reset();
  }
  slGhostFrame = 0;
}

void cRace::initGhostRecord() {
  const int32_t mode = sessionMode();
  if (mode >= 2 && mode <= 5 && pGhost != nullptr) pGhost->openRecording(slActorCount);
  slGhostFrame = 0;
}

void cRace::copyGhostName(const char* name) {
  cGameSession* session = cGameSession::_pInstance;
  if (session == nullptr || name == nullptr) return;
  std::memset(session->szTempGhostPath, 0, sizeof session->szTempGhostPath);
  std::strncpy(session->szTempGhostPath, name, sizeof session->szTempGhostPath - 1);
}

void cRace::termGhost() {
  if (pGhost == nullptr) return;
  if (pGhost->getState() == iGhostResource::kSTATE_RECORDING) {
    pGhost->closeRecording(getCourseKey(), apActor[0], apActor[1], slLocalSlot, slBGMIndex);
    if (slAbortReason != kABORT_REASON_GOAL) return;
    const std::string prefix = cTempDirectory::get() + (isEventNetBattleRace() ? "9_" : "8_");
    char name[iGhostResource::kNameSize] = {};
    if (!pGhost->save(prefix.c_str(), getCourseKey(), apActor[0], apActor[1], slLocalSlot, slBGMIndex, name)) return;
    name[sizeof name - 1] = '\0';
    _idxGhostFile = 1;
    pGhost->getReplayStockFile(-1);
    copyGhostName(name);
    return;
  }
  const int32_t mode = sessionMode();
  if (mode == 7 || mode == 11) pGhost->reset();
}

void cRace::buildLiveCastPacket(uint8_t* out) const {
  std::memset(out, 0, kLiveCastPacketSize);
  le::put16(out + 0, kLiveCastTag);
  le::put16(out + 2, kLiveCastPacketSize);
  const cGameSession* session = cGameSession::_pInstance;
  const cRace* race = session != nullptr && session->pRace != nullptr ? session->pRace : this;
  le::put32(out + 16, static_cast<uint32_t>(cTimer::getGameTime()) - static_cast<uint32_t>(race->slStartBase));
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    const cActor* actor = apActor[slot];
    if (actor == nullptr || actor->pCurrentCarState == nullptr) continue;
    const cCarSpec* spec = actor->pCarProgram != nullptr ? actor->pCarProgram->pCarSpec : nullptr;
    writeCarBlock(out + kCarBlockOffset + kCarBlockStride * slot, *actor->pCurrentCarState, spec);
    le::put32(out + kConditionOffset + 4 * slot, static_cast<uint32_t>(actor->slCondition));
  }
  static_assert(kCarBlockOffset + kCarBlockStride + kCarBlockSize == kConditionOffset);
}

void cRace::sendLiveCast() {
  const cConfig* config = cSystem::getConfig();
  const iStoreMonitor* monitor = iStoreMonitor::get();
  const iNetStatMonitor* status = iNetStatMonitor::get();
  if (config == nullptr || !config->bStoreLiveCastEnable || monitor == nullptr ||
      monitor->getLiveCastState() != iStoreMonitor::kLIVECAST_CASTING || status == nullptr || !status->isReady() ||
      pLiveCastSocket == nullptr || pLiveCastAddress == nullptr) {
    return;
  }
  uint8_t packet[kLiveCastPacketSize];
  buildLiveCastPacket(packet);
  // A failed send is dropped: the next frame sends the next pose.
  pLiveCastSocket->sendTo(packet, sizeof packet, *pLiveCastAddress);
}

void cRace::buildLiveRaceInfo(cNetLiveRaceInfo& info) const {
  const cGameSession* session = cGameSession::_pInstance;
  const uint32_t word = session != nullptr ? session->ulModeWord : 0;
  info.slSessionMode = word == 0x1003u ? 5 : static_cast<int32_t>(word & 0xFFu);
  info.slModeFlags = static_cast<int32_t>((word >> 8) & 0xFFu);
  info.slActorCount = slActorCount;
  info.slStartBase = slStartBase;
  info.slLocalSlot = slLocalSlot;
  info.slMusic = slBGMIndex;
  info.ulCourseKey = getCourseKey();
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    info.chara[slot].clear();
    info.chara[slot].set(apActor[slot]);
  }
}
