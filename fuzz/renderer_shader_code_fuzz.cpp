// Fuzzes the shader drivers' readers with any bytes, as a file: as an include file whose
// define lines name a compiled file (the name must keep its fixed head and tail and hold no
// path separator), and as a compiled program read back and given fixed sampler units (the
// text must come back as long as the file less its last byte, and the rewrite in place must
// keep that length and stay inside it).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/renderer_fuzz_files.h"
#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderUtility.h"
#include "game/tests/renderer/TestDrivers.h"

namespace {

// A driver whose defines have letters, so that every name path is taken.
class LetterDriver : public renderer_test::PlainDriver {
public:
  LetterDriver() : PlainDriver("fuzz") {}
  char getDefinePrefix(const char* name) const override { return name[0] == 'C' ? 'c' : 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = renderer_fuzz::asFile("input_inc.fx", data, size);

  LetterDriver driver;
  const char* extra[] = {"#define CV_EXTRA 7", nullptr};
  const std::string name = driver.getCompiledFileName("prog", path.c_str(), extra, static_cast<CGprofile>(0x1c1));
  const std::string head = "prog_1c1_";
  const std::string tail = ".asm_kvn";
  if (name.compare(0, head.size(), head) != 0 || name.size() < head.size() + tail.size() ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0 || name.find('/') != std::string::npos) {
    std::abort();
  }

  char* text = nullptr;
  uint32_t length = 0;
  const bool read = cShaderUtility::deserializeShaderCode(path.c_str(), &text, &length);
  if (size > cShaderUtility::kMaxCompiledFileSize) {
    if (read || text != nullptr) std::abort();
    return 0;
  }
  if (!read || text == nullptr) std::abort();
  if (length != size) std::abort();
  const uint32_t textLength = length > 0 ? length - 1 : 0;
  if (std::memcmp(text, data, textLength) != 0) std::abort();
  for (const cShaderUtility::SamplerTable* table :
       {&cShaderUtility::getCarSamplerTable(), &cShaderUtility::getCourseSamplerTable()}) {
    cShaderUtility::alignSampler(text, textLength, *table);
  }
  std::free(text);
  return 0;
}
