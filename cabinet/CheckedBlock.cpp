// Header check, two-copy reads with repair, and ordered two-copy writes.
#include "cabinet/CheckedBlock.h"

#include "cabinet/Crc32.h"
#include "cabinet/board/DeviceImage.h"

#include <cstring>
#include <vector>

namespace arcade {

namespace {

// Moves a copy as one image, header and data together: writeCopy builds, stores and optionally
// reads it back, and readCopy hands out the data only after the CRC and accept checks pass. The
// public read and write combine up to two such copies, and their shared rule is the order: the
// first copy is written before the second. The CRC is stored byte by byte, so its layout does not
// depend on the host.
void putLe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Bytes 78 56 34 12 (hex) give 0x12345678. Widening before the shift keeps a top byte of 0x80 or
// more out of a signed int's sign bit.
uint32_t getLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

int32_t CheckedBlock::readCopy(board::DeviceImage& device, uint32_t address, uint32_t dataSize, uint8_t* out,
                               const HeaderOptions& options, Accept accept) {
  const uint32_t header = headerSize(options);
  // Checked in two parts because the sum could wrap in 32 bits: a header of 4 plus a dataSize of
  // 0xFFFFFFFE would come to 2.
  if (!device.rangeValid(address, header) || !device.rangeValid(address + header, dataSize)) return kDeviceError;
  std::vector<uint8_t> image(static_cast<size_t>(header) + dataSize);
  if (!device.read(address, image.data(), static_cast<uint32_t>(image.size()))) return kDeviceError;
  const uint8_t* data = image.data() + header;
  // Without useCrc the header is 0 bytes long, and accept, if given, is the only check left.
  if (options.useCrc && getLe32(image.data()) != crc32(data, dataSize)) return kBadData;
  if (accept != nullptr && !accept(data, dataSize)) return kBadData;
  std::memcpy(out, data, dataSize);
  return kOk;
}

int32_t CheckedBlock::writeCopy(board::DeviceImage& device, uint32_t address, uint32_t dataSize, const uint8_t* data,
                                const HeaderOptions& options, bool atomically) {
  const uint32_t header = headerSize(options);
  if (!device.rangeValid(address, header) || !device.rangeValid(address + header, dataSize)) return kDeviceError;
  std::vector<uint8_t> image(static_cast<size_t>(header) + dataSize);
  if (options.useCrc) putLe32(image.data(), crc32(data, dataSize));
  // A block of no data may come with a null pointer; its header is still written.
  if (dataSize != 0) std::memcpy(image.data() + header, data, dataSize);
  const uint32_t total = static_cast<uint32_t>(image.size());
  if (!(atomically ? device.writeAtomically(address, image.data(), total) : device.write(address, image.data(), total))) {
    return kDeviceError;
  }
  if (options.verifyWrite) {
    std::vector<uint8_t> back(image.size());
    // Header and data are both compared; a mismatch is reported like an I/O failure.
    if (!device.read(address, back.data(), total) || back != image) return kDeviceError;
  }
  return kOk;
}

int32_t CheckedBlock::read(board::DeviceImage& device, uint32_t first, uint32_t second, bool twoCopies,
                           uint32_t dataSize, uint8_t* out, const HeaderOptions& options, bool repair,
                           Accept accept) {
  if (out == nullptr && dataSize != 0) return kDeviceError;
  // Separate buffers keep out untouched until a copy is chosen, and let the two copies be
  // compared.
  std::vector<uint8_t> a(dataSize);
  const int32_t rcA = readCopy(device, first, dataSize, a.data(), options, accept);
  if (!twoCopies) {
    if (rcA == kOk && dataSize != 0) std::memcpy(out, a.data(), dataSize);
    return rcA;
  }
  std::vector<uint8_t> b(dataSize);
  const int32_t rcB = readCopy(device, second, dataSize, b.data(), options, accept);
  // One unreadable copy (-1) beside one damaged copy (-2) gives kBadData; kDeviceError needs both
  // to be unreadable.
  if (rcA == kDeviceError && rcB == kDeviceError) return kDeviceError;
  if (rcA != kOk && rcB != kOk) return kBadData;

  // The first copy is always written first, so when both pass it holds the newer data.
  const std::vector<uint8_t>& good = rcA == kOk ? a : b;
  if (dataSize != 0) std::memcpy(out, good.data(), dataSize);
  if (repair) {
    // Repair results are ignored, as the caller already has good data.
    if (rcA != kOk) writeCopy(device, first, dataSize, good.data(), options, false);
    // Both copies can pass and still differ when a write stopped between them: the first holds the
    // new data, the second the old, and the second is brought up to date here.
    if (rcB != kOk || (rcA == kOk && a != b)) writeCopy(device, second, dataSize, good.data(), options, false);
  }
  return kOk;
}

int32_t CheckedBlock::write(board::DeviceImage& device, uint32_t first, uint32_t second, bool twoCopies,
                            uint32_t dataSize, const uint8_t* data, const HeaderOptions& options) {
  if (data == nullptr && dataSize != 0) return kDeviceError;
  // A lone copy has nothing to fall back on when a write is cut short: it goes through the
  // device's journal. Two copies are written one after the other, each whole on the disk
  // before the next begins, so one of them always passes its check.
  const int32_t rc = writeCopy(device, first, dataSize, data, options, !twoCopies);
  // Stopping here leaves the second copy as it was, so a failed first write cannot cost both.
  if (rc != kOk) return rc;
  if (!twoCopies) return kOk;
  return writeCopy(device, second, dataSize, data, options, false);
}

}  // namespace arcade
