// Fuzzes the event name tables' reader and the title composer: the input loaded with
// loadFromMemory fills both the Shift-JIS and the UTF-8 tables, then titles, subtitles and notes
// are composed from keys taken from the input's last bytes into destinations of several
// lengths. Checked: whatever is written ends inside the destination and no byte past it
// changes; a text given (true) ends inside it too; keyword tables carry no keyword 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/app/EventNameComposer.h"
#include "game/util/SettingFile.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

constexpr unsigned kGuard = 8;

template <class Compose>
void composeInto(unsigned len, Compose compose) {
  char buffer[300 + kGuard];
  std::memset(buffer, 0x5A, sizeof buffer);
  const bool done = compose(buffer, len);
  for (unsigned i = len; i < len + kGuard; ++i) check(buffer[i] == 0x5A);
  if (len == 0) {
    check(!done);
    return;
  }
  bool written = done;
  for (unsigned i = 0; i < len && !written; ++i) written = buffer[i] != 0x5A;
  if (written) check(std::memchr(buffer, '\0', len) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cSettingFile file;
  file.loadFromMemory(data, size);
  auto names = std::make_unique<cEventNameComposer>();
  names->fillTables(file, false);
  names->fillTables(file, true);
  for (const auto& table : names->keywordTables) check(table.strKeyword[0].empty());
  for (const auto& table : names->keywordTablesUTF8) check(table.strKeyword[0].empty());

  // Up to eight keys from the input's end, so the front stays the table's text.
  const size_t keys = size / 4 < 8 ? size / 4 : 8;
  static const unsigned kLengths[] = {0, 1, 5, 64, 300};
  for (size_t k = 0; k < keys; ++k) {
    sNetEventName key;
    std::memcpy(key.ucData, data + size - 4 * (k + 1), 4);
    const long number = static_cast<long>(key.ucData[1]) - 1;  // -1 to 254
    for (unsigned len : kLengths) {
      composeInto(len, [&](char* dst, unsigned n) { return names->extractTitle(key, dst, n); });
      composeInto(len, [&](char* dst, unsigned n) { return names->extractTitleUTF8(key, dst, n); });
      composeInto(len, [&](char* dst, unsigned n) { return names->copySubTitle(number, dst, n); });
      composeInto(len, [&](char* dst, unsigned n) { return names->copySubTitleUTF8(number, dst, n); });
      composeInto(len, [&](char* dst, unsigned n) { return names->copyRegulatonNote(number, dst, n); });
      composeInto(len, [&](char* dst, unsigned n) { return names->copyRegulatonNoteUTF8(number, dst, n); });
    }
  }
  return 0;
}
