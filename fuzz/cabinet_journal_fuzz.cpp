// Fuzzes the reader of the backup device's journal: any bytes are a whole journal of a write
// inside the device, which encodes back to the same bytes, or nothing.
#include "cabinet/board/DeviceImage.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint32_t kDevice = 256 * 1024;
  uint32_t address = 0;
  uint32_t length = 0;
  if (!arcade::board::DeviceImage::decodeJournal(data, size, kDevice, &address, &length)) return 0;
  if (static_cast<uint64_t>(address) + length > kDevice || size != static_cast<size_t>(length) + 16u) std::abort();
  const std::vector<uint8_t> again = arcade::board::DeviceImage::encodeJournal(address, data + 12, length);
  if (again != std::vector<uint8_t>(data, data + size)) std::abort();
  return 0;
}
