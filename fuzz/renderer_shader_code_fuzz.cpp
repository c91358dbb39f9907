// Fuzzes the shader drivers' readers with any bytes, as a file: as an include file whose
// define lines name a compiled file (the name must keep its fixed head and tail and hold no
// path separator), and as a compiled program read back and given fixed sampler units (the
// text must come back as long as the file less its last byte, and the rewrite in place must
// keep that length and stay inside it).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderUtility.h"

namespace {

const std::string& folder() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/vantor-fuzz-shader-code-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  return dir;
}

void write(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// A driver whose defines have letters, so that every name path is taken.
class LetterDriver : public iShaderDriver {
public:
  LetterDriver() : iShaderDriver("fuzz") {}
  void initialize() override {}
  void destroy() override {}
  void compile(bool) override {}
  void updateMaterial(_sSerial::_sState*, const tShaderOptions*) override {}
  const char* getSamplerName(_sScene::TEXTURE_TYPE) const override { return nullptr; }
  char getDefinePrefix(const char* name) const override { return name[0] == 'C' ? 'c' : 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = folder() + "/input_inc.fx";
  write(path, data, size);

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
