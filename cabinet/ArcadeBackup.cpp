// User-region tables of the SRAM and the EEPROM.
#include "cabinet/ArcadeBackup.h"

#include "cabinet/board/BaseBoard.h"
#include "platform/Platform.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace arcade {

namespace {

struct Region {
  bool used = false;
  bool twoCopies = false;
  uint32_t alignedOffset = 0;
  uint32_t alignedSize = 0;
  uint32_t dataSize = 0;
  void* buffer = nullptr;
  std::vector<uint8_t> writeImage;
};

struct Table {
  uint32_t tag;
  uint32_t base;
  uint32_t align;
  // The EEPROM hands the stored bytes to the caller even when no copy passes its check.
  bool copyOnBadData;
  std::vector<Region> regions;
};

struct BackupState {
  std::mutex mutex;
  HeaderOptions options;
  Table buSram{0x00010000u, _sArcadeBackup::kBuSramUserBase, _sArcadeBackup::kBuSramAlign, false, {}};
  Table eeprom{0x00020000u, _sArcadeBackup::kEepromUserBase, _sArcadeBackup::kEepromAlign, true, {}};
};

BackupState& state() {
  static BackupState s;
  return s;
}

board::DeviceImage& deviceOf(const Table& t) {
  board::BaseBoard& b = board::BaseBoard::instance();
  return &t == &state().buSram ? b.buSram() : b.eeprom();
}

uint64_t roundUp(uint64_t v, uint32_t align) { return (v + align - 1) / align * align; }

Region* find(Table& t, uint32_t handle) {
  if ((handle & 0xFFFF0000u) != t.tag) return nullptr;
  const uint32_t index = handle & 0xFFFFu;
  if (index >= t.regions.size() || !t.regions[index].used) return nullptr;
  return &t.regions[index];
}

// The data bytes of the first copy that the device can read (else of the second) go to the
// buffer as they are stored, unchecked. Nothing is copied when neither can be read.
void copyStoredData(board::DeviceImage& device, uint32_t first, uint32_t second, bool twoCopies, uint32_t size,
                    uint32_t header, void* buffer) {
  std::vector<uint8_t> bytes(size);
  // The ranges were checked at registration; the 64-bit sums keep that true for any input.
  const uint64_t firstData = static_cast<uint64_t>(first) + header;
  if (firstData <= 0xFFFFFFFFu && device.read(static_cast<uint32_t>(firstData), bytes.data(), size)) {
    std::memcpy(buffer, bytes.data(), size);
    return;
  }
  const uint64_t secondData = static_cast<uint64_t>(second) + header;
  if (twoCopies && secondData <= 0xFFFFFFFFu && device.read(static_cast<uint32_t>(secondData), bytes.data(), size)) {
    std::memcpy(buffer, bytes.data(), size);
  }
}

int32_t registerRegion(Table& t, uint32_t* handle, uint32_t offset, uint32_t size, void* buffer, bool twoCopies) {
  if (handle == nullptr) return _sArcadeBackup::kBadArgument;
  *handle = _sArcadeBackup::kNoHandle;
  BackupState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  board::DeviceImage& device = deviceOf(t);
  if (!device.isOpen()) return _sArcadeBackup::kUnavailable;
  if (t.regions.empty()) return _sArcadeBackup::kNoRegion;
  if (buffer == nullptr || size == 0) return _sArcadeBackup::kBadArgument;

  const uint32_t header = CheckedBlock::headerSize(s.options);
  const uint64_t alignedOffset = roundUp(offset, t.align);
  const uint64_t alignedSize = roundUp(static_cast<uint64_t>(size) + header, t.align);
  const uint64_t end = alignedOffset + alignedSize * (twoCopies ? 2u : 1u);
  if (end > device.size() - t.base) return _sArcadeBackup::kBadArgument;
  Region* free = nullptr;
  for (Region& r : t.regions) {
    if (!r.used) {
      if (free == nullptr) free = &r;
      continue;
    }
    const uint64_t rEnd = static_cast<uint64_t>(r.alignedOffset) + static_cast<uint64_t>(r.alignedSize) *
                                                                        (r.twoCopies ? 2u : 1u);
    if (alignedOffset < rEnd && r.alignedOffset < end) return _sArcadeBackup::kBadArgument;
  }
  if (free == nullptr) return _sArcadeBackup::kNoRegion;

  free->used = true;
  free->twoCopies = twoCopies;
  free->alignedOffset = static_cast<uint32_t>(alignedOffset);
  free->alignedSize = static_cast<uint32_t>(alignedSize);
  free->dataSize = size;
  free->buffer = buffer;
  free->writeImage.assign(size, 0);
  *handle = t.tag | static_cast<uint32_t>(free - t.regions.data());

  const uint32_t first = t.base + free->alignedOffset;
  const int32_t rc = CheckedBlock::read(device, first, first + free->alignedSize, twoCopies, size,
                                        static_cast<uint8_t*>(buffer), s.options, true);
  if (rc == CheckedBlock::kOk) return _sArcadeBackup::kOk;
  if (t.copyOnBadData) copyStoredData(device, first, first + free->alignedSize, twoCopies, size, header, buffer);
  return rc == CheckedBlock::kBadData ? _sArcadeBackup::kBadData : _sArcadeBackup::kDeviceError;
}

int32_t alignedOffsetOf(Table& t, uint32_t handle) {
  std::lock_guard<std::mutex> lock(state().mutex);
  const Region* r = find(t, handle);
  return r != nullptr ? static_cast<int32_t>(r->alignedOffset) : -1;
}

int32_t alignedSizeOf(Table& t, uint32_t handle) {
  std::lock_guard<std::mutex> lock(state().mutex);
  const Region* r = find(t, handle);
  return r != nullptr ? static_cast<int32_t>(r->alignedSize) : -1;
}

int32_t update(Table& t, uint32_t handle) {
  BackupState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Region* r = find(t, handle);
  if (r == nullptr) return _sArcadeBackup::kBadHandle;
  board::DeviceImage& device = deviceOf(t);
  if (!device.isOpen()) return _sArcadeBackup::kUnavailable;
  // One snapshot for both copies, so that a caller changing its buffer meanwhile cannot give
  // the copies (or a copy and its CRC) different contents.
  std::memcpy(r->writeImage.data(), r->buffer, r->dataSize);
  const uint32_t first = t.base + r->alignedOffset;
  const int32_t rc = CheckedBlock::write(device, first, first + r->alignedSize, r->twoCopies, r->dataSize,
                                         r->writeImage.data(), s.options);
  return rc == CheckedBlock::kOk ? _sArcadeBackup::kOk : _sArcadeBackup::kDeviceError;
}

}  // namespace

int32_t _sArcadeBackup::initialize(int32_t buSramRegions, int32_t eepromRegions, const HeaderOptions* options) {
  if (buSramRegions < 1 || buSramRegions > kMaxRegions || eepromRegions < 1 || eepromRegions > kMaxRegions) {
    return kBadArgument;
  }
  BackupState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.options = options != nullptr ? *options : HeaderOptions{};
  s.buSram.regions.assign(static_cast<size_t>(buSramRegions), Region{});
  s.eeprom.regions.assign(static_cast<size_t>(eepromRegions), Region{});
  return kOk;
}

void _sArcadeBackup::terminate() {
  BackupState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.buSram.regions.clear();
  s.eeprom.regions.clear();
  s.options = HeaderOptions{};
}

HeaderOptions _sArcadeBackup::getHeaderOptions() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().options;
}

uint32_t _sArcadeBackup::getUserDataOffset() { return CheckedBlock::headerSize(getHeaderOptions()); }

int32_t _sArcadeBackup::initUserBuSRAM(uint32_t* handle, uint32_t offset, uint32_t size, void* buffer,
                                       bool twoCopies) {
  return registerRegion(state().buSram, handle, offset, size, buffer, twoCopies);
}

int32_t _sArcadeBackup::getRegionAlignedOffsetBuSRAM(uint32_t handle) { return alignedOffsetOf(state().buSram, handle); }

int32_t _sArcadeBackup::getRegionAlignedSizeBuSRAM(uint32_t handle) { return alignedSizeOf(state().buSram, handle); }

int32_t _sArcadeBackup::updateUserBuSRAM(uint32_t handle) { return update(state().buSram, handle); }

int32_t _sArcadeBackup::initUserEEPROM(uint32_t* handle, uint32_t offset, uint32_t size, void* buffer,
                                       bool twoCopies) {
  return registerRegion(state().eeprom, handle, offset, size, buffer, twoCopies);
}

void _sArcadeBackup::reportLostData(bool eeprom, uint32_t first, uint32_t end, const char* what, const char* then,
                                    const char* why) {
  board::BaseBoard& b = board::BaseBoard::instance();
  const board::DeviceImage& device = eeprom ? b.eeprom() : b.buSram();
  if (!device.isOpen() || device.madeNew() || end <= first) return;
  char state[160];
  if (end <= device.heldBytes()) {
    // Bytes that were never written (all zero, as a new device reads) hold nothing to lose.
    std::vector<uint8_t> bytes(end - first);
    if (!device.read(first, bytes.data(), end - first)) return;
    bool blank = true;
    for (uint8_t b : bytes) blank = blank && b == 0;
    if (blank) return;
  }
  if (end > device.heldBytes()) {
    if (device.heldBytes() == 0) {
      std::snprintf(state, sizeof state, "lost (the file was empty)");
    } else {
      std::snprintf(state, sizeof state, "lost (the file held only %u bytes)", device.heldBytes());
    }
  } else {
    std::snprintf(state, sizeof state, "damaged (%s)", why != nullptr ? why : "no copy passes its check");
  }
  zuvo::Platform::diagnosis(zuvo::WARNING, "cabinet: %s: %s at 0x%04X to 0x%04X %s; %s\n", device.path().c_str(),
                            what != nullptr ? what : "stored data", first, end - 1, state, then != nullptr ? then : "");
}

int32_t _sArcadeBackup::getRegionAlignedOffsetEEPROM(uint32_t handle) { return alignedOffsetOf(state().eeprom, handle); }

int32_t _sArcadeBackup::getRegionAlignedSizeEEPROM(uint32_t handle) { return alignedSizeOf(state().eeprom, handle); }

int32_t _sArcadeBackup::updateUserEEPROM(uint32_t handle) { return update(state().eeprom, handle); }

}  // namespace arcade
