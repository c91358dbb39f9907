// arcade::CheckedBlock: a block of data behind a check header on a backup device, kept in one
// or two copies. It is the one place that knows the header:
//
//   offset 0, 4 bytes: CRC-32 of the data bytes, little-endian   (only when useCrc is set)
//   offset 4 (or 0):   the data
//
// With two copies, writes go to the first copy, are flushed, then to the second, so that a
// kill at any moment leaves at least one complete copy, either the old or the new data. Reads
// take the first copy that passes its check; a damaged or stale second copy is rewritten
// from the good one, and a damaged first copy from the second.
#pragma once

#include <cstdint>

namespace arcade::board {
class DeviceImage;
}

namespace arcade {

struct HeaderOptions {
  bool useCrc = true;       // a CRC header in front of every copy
  bool verifyWrite = true;  // read every written copy back and compare
};

class CheckedBlock {
public:
  static constexpr int32_t kOk = 0;
  static constexpr int32_t kDeviceError = -1;  // range outside the device, device closed, I/O error
  static constexpr int32_t kBadData = -2;      // no copy passed its check

  // Optional extra check of a copy's data that passed the CRC (a record's field ranges).
  using Accept = bool (*)(const uint8_t* data, uint32_t length);

  static uint32_t headerSize(const HeaderOptions& options) { return options.useCrc ? 4u : 0u; }

  // Reads the copies at first (and second, when twoCopies) into out (dataSize bytes). out is
  // written only with data that passed its check. With repair, a bad copy is rewritten.
  static int32_t read(board::DeviceImage& device, uint32_t first, uint32_t second, bool twoCopies, uint32_t dataSize,
                      uint8_t* out, const HeaderOptions& options, bool repair, Accept accept = nullptr);
  // Writes data to the first copy, flushes it, then to the second; a single copy goes through
  // the device's journal, so a kill leaves the old data or the new.
  static int32_t write(board::DeviceImage& device, uint32_t first, uint32_t second, bool twoCopies,
                       uint32_t dataSize, const uint8_t* data, const HeaderOptions& options);

private:
  static int32_t readCopy(board::DeviceImage& device, uint32_t address, uint32_t dataSize, uint8_t* out,
                          const HeaderOptions& options, Accept accept);
  static int32_t writeCopy(board::DeviceImage& device, uint32_t address, uint32_t dataSize, const uint8_t* data,
                           const HeaderOptions& options, bool atomically);
};

}  // namespace arcade
