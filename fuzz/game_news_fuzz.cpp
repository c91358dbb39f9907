// Fuzzes the attract news parser. The first two bytes are a destination limit for the line
// copies; the rest is the news text, in a buffer of exactly its size (no terminator), read by
// readNewsFromMemory and, line by line, by strLineCpy and strLineCpyOld. Checked: no access
// outside the buffers; every entry's text terminated inside its 512 bytes; at most sixteen
// entries; the copies stay inside their destination and report an index inside the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/screens2d/VostAdvMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const long limit = static_cast<long>(data[0] | (data[1] << 8)) % 1100;
  const size_t n = size - 2;
  std::unique_ptr<char[]> text(new char[n > 0 ? n : 1]);
  if (n > 0) std::memcpy(text.get(), data + 2, n);

  static cVostAdvMessage* message = new cVostAdvMessage();
  message->clearNews();
  const long read = message->readNewsFromMemory(text.get(), static_cast<long>(n));
  if (read < -1 || read > cVostAdvMessage::kEntries) std::abort();
  int valid = 0;
  for (const cVostAdvMessage::sNews& e : message->aNews) {
    if (!e.bValid) continue;
    ++valid;
    if (std::memchr(e.strText, '\0', sizeof e.strText) == nullptr) std::abort();
  }
  if (read >= 0 && valid != read) std::abort();

  std::unique_ptr<char[]> line(new char[limit > 0 ? static_cast<size_t>(limit) : 1]);
  for (auto copy : {&strLineCpy, &strLineCpyOld}) {
    long at = 0;
    for (int lines = 0; lines < 64 && at < static_cast<long>(n); ++lines) {
      const long stop = copy(line.get(), text.get() + at, limit, static_cast<long>(n) - at);
      if (stop < 0 || stop == 0) break;
      if (stop > static_cast<long>(n) - at) std::abort();
      if (limit > 0 && std::memchr(line.get(), '\0', static_cast<size_t>(limit)) == nullptr) std::abort();
      at += stop;
    }
  }
  return 0;
}
