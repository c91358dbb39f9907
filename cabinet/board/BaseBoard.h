// arcade::board::BaseBoard: the stand-in for the cabinet's base board and the main board's
// chipset ports, which this machine does not have. It keeps everything in a cabinet-state
// directory: the battery-backed SRAM ("bbsram.bin", 256 KiB) and the EEPROM ("eeprom.bin",
// 8 KiB) as fixed-size files, and the board settings ("board.cfg", written with its defaults
// when missing). Coin counters, service-credit requests, the push and DIP switches and the two
// main-board LEDs live in memory; the network interface is simulated state only.
//
// There is one board per process; the platform manager opens it in its initialize.
#pragma once

#include "cabinet/board/BoardSettings.h"
#include "cabinet/board/DeviceImage.h"
#include "cabinet/board/SimulatedNetwork.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace arcade::board {

class BaseBoard {
public:
  static constexpr uint32_t kBuSramSize = 0x40000;
  static constexpr uint32_t kEepromSize = 0x2000;
  static constexpr int kCoinSlots = 4;
  static constexpr int kPlayers = 4;

  static BaseBoard& instance();

  // Creates the state directory when missing, reads board.cfg and opens both device images
  // (without withSram the SRAM is left closed, untouched: a tool that writes only the EEPROM
  // must not resize or rewrite the game's memory). True when the directory could be used; a
  // device that cannot be opened is left closed.
  bool open(const char* stateDir, bool withSram = true);
  void close();
  bool isOpen() const { return open_; }
  const std::string& stateDir() const { return stateDir_; }

  DeviceImage& buSram() { return buSram_; }
  DeviceImage& eeprom() { return eeprom_; }
  const BoardSettings& settings() const { return settings_; }
  SimulatedNetwork& network() { return network_; }

  // DIP switches 1 to 4 as bits 0 to 3 (1 = on).
  uint8_t dipSwitches() const { return dip_.load(); }
  void setDipSwitch(int number, bool on);
  // Push switches: bit 0 TEST, bit 1 SERVICE (1 = held).
  uint8_t pushSwitches() const { return push_.load(); }
  void setPushSwitch(int bit, bool held);

  // Coin counters as the coin mechanisms count them: they only go up (and wrap in 32 bits).
  bool insertCoin(int slot, uint32_t count = 1);
  uint32_t coinCounter(int slot) const;
  // Service-credit requests of a player (the SERVICE switch outside the test mode).
  bool requestServiceCredit(int player, uint32_t count = 1);
  uint32_t serviceCounter(int player) const;

  // The two main-board LEDs, bit 0 the first and bit 1 the second (1 = lit).
  void setLeds(uint8_t pattern) { leds_.store(pattern & 3u); }
  uint8_t leds() const { return leds_.load(); }

private:
  BaseBoard() = default;

  bool open_ = false;
  std::string stateDir_;
  BoardSettings settings_;
  DeviceImage buSram_;
  DeviceImage eeprom_;
  SimulatedNetwork network_;
  std::atomic<uint8_t> dip_{0};
  std::atomic<uint8_t> push_{0};
  std::atomic<uint8_t> leds_{0};
  std::atomic<uint32_t> coins_[kCoinSlots] = {};
  std::atomic<uint32_t> service_[kPlayers] = {};
};

// The call for a coin key (./run.sh) or a test: one coin into slot 0 to 3 of the open board.
// False when the board is not open or the slot does not exist.
bool insertCoin(int slot);

}  // namespace arcade::board
