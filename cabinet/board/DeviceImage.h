// arcade::board::DeviceImage: one memory device of the base board (battery-backed SRAM or the
// EEPROM) kept as a fixed-size file. Every access is range-checked against the device size;
// every write is flushed to the disk before it returns, so that a caller that writes two
// copies one after the other always has one complete copy on the disk.
//
// A region kept in one copy has no second copy to fall back on, so its writes go through a
// journal beside the image ("<image>.journal": magic, address, length, the bytes, CRC-32): the
// journal is flushed before the image is touched and emptied after; opening the image replays
// a complete journal and drops a torn one. A kill at any point leaves the old bytes or the new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace arcade::board {

class DeviceImage {
public:
  // Called before each piece of a write reaches the file, with the bytes of this write already
  // written. Tests use it to stop the process at an exact point inside a write.
  using WriteHook = void (*)(void* user, uint32_t address, uint32_t written);

  // Bytes per write call: a kill can land between two pieces, as a power cut could between two
  // bus cycles of the real memory.
  static constexpr uint32_t kWritePiece = 512;

  DeviceImage() = default;
  ~DeviceImage();
  DeviceImage(const DeviceImage&) = delete;
  DeviceImage& operator=(const DeviceImage&) = delete;

  // Opens the image, creating it zero-filled when missing. A file of another length is brought
  // to the device size: the bytes it holds are kept, the lost or added ones read as zero (and
  // the records there fail their checks, each named by its reader).
  bool open(const char* path, uint32_t size);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  uint32_t size() const { return size_; }
  const std::string& path() const { return path_; }
  // How many of the device's bytes the file held when it was opened: the size for a whole
  // file, fewer for one cut short (0 for one found empty), 0 for a file made new.
  uint32_t heldBytes() const { return held_; }
  // Whether the file was missing and made new when it was opened: its records were never
  // written.
  bool madeNew() const { return madeNew_; }

  // True when [address, address + length) lies inside the device.
  bool rangeValid(uint32_t address, uint32_t length) const;

  bool read(uint32_t address, void* out, uint32_t length) const;
  bool write(uint32_t address, const void* data, uint32_t length);
  // The same through the journal: all of it or none of it after a kill.
  bool writeAtomically(uint32_t address, const void* data, uint32_t length);

  void setWriteHook(WriteHook hook, void* user);

  // The journal's stored form, and its reader: true only for a whole journal of a write that
  // lies inside a device of deviceSize bytes (address and length then set).
  static std::vector<uint8_t> encodeJournal(uint32_t address, const void* data, uint32_t length);
  static bool decodeJournal(const uint8_t* bytes, size_t size, uint32_t deviceSize, uint32_t* address,
                            uint32_t* length);

private:
  bool writePieces(uint32_t address, const unsigned char* p, uint32_t length);
  bool writeJournal(uint32_t address, const unsigned char* p, uint32_t length);
  void clearJournal();
  // Replays a complete journal into the image and empties it; a torn or foreign one is dropped.
  void recoverJournal();

  int fd_ = -1;
  std::string path_;
  std::string journal_;
  uint32_t size_ = 0;
  uint32_t held_ = 0;
  bool madeNew_ = false;
  WriteHook hook_ = nullptr;
  void* hookUser_ = nullptr;
  // Writers on other threads (the online client writes its own area) never interleave pieces.
  mutable std::mutex mutex_;
};

}  // namespace arcade::board
