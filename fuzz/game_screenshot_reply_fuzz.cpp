// Fuzzes the upload job's reply decoder with replies of any length, in a buffer of exactly that
// many bytes (so a read past the reply is caught). Checked: no crash, no read outside the
// buffer, and a result among those an upload can end with.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/sequence/aftergame/ScreenshotDB_C.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> reply(data, data + size);
  const int32_t r = cScreenshotDB_C::decodeReply(reply.empty() ? nullptr : reply.data(), reply.size());
  if (r != 0 && r != 2 && r != 3 && r != 5 && r != -1) std::abort();
  return 0;
}
