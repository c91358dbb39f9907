// Fuzzes the base-board settings reader: any bytes give a settings record whose written form
// reads back to itself.
#include "cabinet/board/BoardSettings.h"
#include "platform/Platform.h"

#include <cstdint>
#include <cstdlib>

namespace {
void quiet(zuvo::ErrorLevel, const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (zuvo::Platform::setDiagnosisHandler(quiet), true);
  (void)ready;
  arcade::board::BoardSettings settings;
  settings.parse(reinterpret_cast<const char*>(data), size);
  const std::string written = settings.format();
  arcade::board::BoardSettings again;
  if (again.parse(written.data(), written.size()) != 0 || again.format() != written) std::abort();
  return 0;
}
