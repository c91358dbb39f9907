// Fuzzes both settings readers: any bytes through loadFromMemory and, from a file, load; then
// every category is walked, every entry found again by findKey, and the entries are saved and
// loaded back. Checked: the order invariant, run counts that add up to the entries, and texts
// that stay within their 255 characters; and the start-up's window and frame interval taken
// from either, always within what the engine accepts (the value or its default).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/util/SettingFile.h"
#include "game/util/StartupSettings.h"
#include "platform/tests/TempDir.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void walk(cSettingFile& settings) {
  const int32_t entries = settings.getEntryCount();
  for (const settingKeyData* p = settings.begin(); p != settings.end(); ++p) {
    check(std::memchr(p->category, '\0', settingKeyData::kTextSize) != nullptr);
    check(std::memchr(p->key, '\0', settingKeyData::kTextSize) != nullptr);
    check(std::memchr(p->value, '\0', settingKeyData::kTextSize) != nullptr);
    if (p != settings.begin()) check(!cSettingFile::sortArray(*p, p[-1]));
    const settingKeyData* found = settings.findKey(p->category, p->key);
    check(found != nullptr && std::strcmp(found->category, p->category) == 0 && std::strcmp(found->key, p->key) == 0);
  }
  int32_t total = 0;
  int32_t runs = 0;
  for (SETTING_ENTRY* e = settings.openFirstCategory(); e != nullptr; e = settings.openNextCategory(e)) {
    check(e->count > 0 && e->end - e->first == e->count);
    check(settings.searchCategory(e->first->category));
    total += e->count;
    ++runs;
  }
  check(total == entries);
  check(runs == settings.nCategoryCount);
}

void checkStartup(const cSettingFile& settings) {
  const sStartupSettings s = readStartupSettings(&settings, "in.ini");
  check(s.width == sStartupSettings::kDefaultWidth || (s.width >= 640 && s.width <= 1600 && s.width % 8 == 0));
  check(s.height == sStartupSettings::kDefaultHeight || (s.height >= 400 && s.height <= 1200 && s.height % 8 == 0));
  check(s.frameInterval >= 0 && s.frameInterval <= sStartupSettings::kMaxFrameInterval);
  check(s.fullScreen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const vantortest::TempDir dir("game-settings-fuzz-");
  static const std::string input = dir.file("in.ini");
  static const std::string output = dir.file("out.ini");

  cSettingFile fromMemory;
  fromMemory.loadFromMemory(data, size);
  walk(fromMemory);
  checkStartup(fromMemory);

  FILE* file = std::fopen(input.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  cSettingFile fromFile;
  check(fromFile.load(input.c_str()));
  walk(fromFile);
  checkStartup(fromFile);

  for (cSettingFile* settings : {&fromMemory, &fromFile}) {
    if (!settings->save(output.c_str())) continue;
    cSettingFile again;
    check(again.load(output.c_str()));
    walk(again);
  }
  return 0;
}
