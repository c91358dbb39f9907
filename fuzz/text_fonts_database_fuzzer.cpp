// Fuzz target: a font database image (a binary object stream, plain or under LZW or LZSS)
// through dastel::Database::createFromMemory; a database that passes its checks answers
// look-ups over its whole code range and kerning queries.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kormelin/System.h"
#include "platform/Platform.h"
#include "text/Database.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;

void quiet(zuvo::ErrorLevel, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kormelin::System::initializeSystem(0, nullptr);
  zuvo::Platform::setDiagnosisHandler(quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  // An exact copy, so that a read one byte past the image is seen.
  const std::vector<uint8_t> image(data, data + size);
  dastel::Database* db = dastel::Database::createFromMemory(image.data(), image.size());
  if (db == nullptr) return 0;
  for (uint32_t code = db->getCodeMin(); code <= db->getCodeMax(); ++code) {
    const dastel::Glyph* g = db->getGlyphByUNICODE(static_cast<unsigned short>(code));
    if (g != nullptr && g->code != code) __builtin_trap();
  }
  for (int32_t i = 0; i < db->kerning_pair.getSize(); ++i) {
    const uint32_t pair = db->kerning_pair[i];
    if (db->getKerningAmount(static_cast<unsigned short>(pair >> 16), static_cast<unsigned short>(pair)) !=
        ((db->flags & dastel::Database::kFlagKerning) != 0 ? db->kerning_amount[i] : 0)) {
      __builtin_trap();
    }
  }
  db->destroy();
  return 0;
}
