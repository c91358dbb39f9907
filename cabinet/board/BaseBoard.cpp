// The base-board stand-in: state directory, device images, switches, coins and LEDs.
#include "cabinet/board/BaseBoard.h"

#include "platform/Platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace arcade::board {

namespace {

// Writes the default settings so that an operator sees every key; a failure only costs that.
void writeTemplate(const std::string& path, const BoardSettings& settings) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return;
  const std::string text = settings.format();
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

}  // namespace

BaseBoard& BaseBoard::instance() {
  static BaseBoard board;
  return board;
}

bool BaseBoard::open(const char* stateDir, bool withSram) {
  close();
  // Nothing of an earlier run survives, even when this directory cannot be used.
  settings_ = BoardSettings{};
  network_.reset(settings_);
  dip_.store(0);
  push_.store(0);
  leds_.store(0);
  for (auto& c : coins_) c.store(0);
  for (auto& s : service_) s.store(0);
  stateDir_.clear();
  if (stateDir == nullptr || *stateDir == '\0') return false;
  stateDir_ = stateDir;
  if (::mkdir(stateDir, 0755) != 0 && errno != EEXIST) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: cannot create %s: %s\n", stateDir, std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::stat(stateDir, &st) != 0 || !S_ISDIR(st.st_mode)) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: %s is not a directory\n", stateDir);
    return false;
  }
  const std::string settingsPath = stateDir_ + "/board.cfg";
  if (!settings_.load(settingsPath.c_str())) writeTemplate(settingsPath, settings_);

  uint8_t dip = 0;
  for (int i = 0; i < 4; ++i) dip |= settings_.dip[i] ? (1u << i) : 0u;
  dip_.store(dip);
  push_.store(static_cast<uint8_t>((settings_.pushTest ? 1u : 0u) | (settings_.pushService ? 2u : 0u)));
  network_.reset(settings_);

  if (withSram) buSram_.open((stateDir_ + "/bbsram.bin").c_str(), kBuSramSize);
  eeprom_.open((stateDir_ + "/eeprom.bin").c_str(), kEepromSize);
  open_ = true;
  return true;
}

void BaseBoard::close() {
  buSram_.close();
  eeprom_.close();
  buSram_.setWriteHook(nullptr, nullptr);
  eeprom_.setWriteHook(nullptr, nullptr);
  open_ = false;
}

void BaseBoard::setDipSwitch(int number, bool on) {
  if (number < 1 || number > 4) return;
  const uint8_t bit = static_cast<uint8_t>(1u << (number - 1));
  if (on) {
    dip_.fetch_or(bit);
  } else {
    dip_.fetch_and(static_cast<uint8_t>(~bit));
  }
}

void BaseBoard::setPushSwitch(int bit, bool held) {
  if (bit < 0 || bit > 1) return;
  const uint8_t mask = static_cast<uint8_t>(1u << bit);
  if (held) {
    push_.fetch_or(mask);
  } else {
    push_.fetch_and(static_cast<uint8_t>(~mask));
  }
}

bool BaseBoard::insertCoin(int slot, uint32_t count) {
  if (!open_ || slot < 0 || slot >= kCoinSlots) return false;
  coins_[slot].fetch_add(count);
  return true;
}

uint32_t BaseBoard::coinCounter(int slot) const {
  if (slot < 0 || slot >= kCoinSlots) return 0;
  return coins_[slot].load();
}

bool BaseBoard::requestServiceCredit(int player, uint32_t count) {
  if (!open_ || player < 0 || player >= kPlayers) return false;
  service_[player].fetch_add(count);
  return true;
}

uint32_t BaseBoard::serviceCounter(int player) const {
  if (player < 0 || player >= kPlayers) return 0;
  return service_[player].load();
}

bool insertCoin(int slot) { return BaseBoard::instance().insertCoin(slot); }

}  // namespace arcade::board
