// The data tree's event name tables.
#include "tools/mkgamedata/EventNames.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "game/util/SettingFile.h"
#include "text/CodeUtils.h"
#include "tools/mkgamedata/GameSettings.h"

namespace mkgamedata {

namespace {

// Holds the event texts in Japanese and Chinese and writes them out as three settings files.
// writeEventNameTables goes through the tables, fillEventNameTable picks the texts and hands each
// to a Writer, and the Writer converts it to Shift-JIS when the table needs that. A failed
// conversion is remembered in the Writer and reported once at the end, so an incomplete table is
// not saved.
struct Texts {
  const char* formats[4];
  const char* subTitles[3];
  const char* notes[3];
  const char* areas[5];
  const char* seasons[4];
};

// The formats' placeholders take the key's keyword choices in their order of appearance.
const Texts kJapanese = {
    {"%A %Sカップ", "%S %Aチャレンジ", "%Aタイムアタック", "全国%Sグランプリ"},
    {"最速を目指せ", "腕に覚えのある走り屋へ", "雨の夜を駆け抜けろ"},
    {"クラス制限なし", "四輪駆動車は参加できません", "チューン段階は問いません"},
    {"北海道", "東北", "関東", "関西", "九州"},
    {"春", "夏", "秋", "冬"},
};

// Position decides the key, so an entry here must stand at the same index as its Japanese
// counterpart.
const Texts kChinese = {
    {"%A %S杯", "%S %A挑战赛", "%A计时赛", "全国%S大奖赛"},
    {"挑战最快纪录", "献给技术高超的车手", "穿越雨夜"},
    {"不限级别", "四轮驱动车不可参加", "不限改装阶段"},
    {"北海道", "东北", "关东", "关西", "九州"},
    {"春季", "夏季", "秋季", "冬季"},
};

// A UTF-8 text in Shift-JIS; false when a character has no code there.
bool toShiftJIS(const char* utf8, std::string* out) {
  // The length passed on includes the terminating zero, so the decoded text must fit 256 units
  // with it.
  unsigned short ucs[256];
  const int length = static_cast<int>(std::strlen(utf8)) + 1;
  const int bytes = dastel::CodeUtils::decodeStrUTF8toUCS2(ucs, utf8, length, sizeof ucs);
  // bytes / 2 is the count of units; a last unit other than zero means the text did not arrive
  // whole.
  if (bytes <= 0 || ucs[bytes / 2 - 1] != 0) return false;
  for (int i = 0; i + 1 < bytes / 2; ++i) {
    if (ucs[i] == 0) return false;  // a malformed or four-byte sequence
  }
  char sjis[512];
  const int written = dastel::CodeUtils::convertStrUCS2toSJIS(sjis, ucs, sizeof sjis);
  // The reported count must reach exactly to the first zero, so a text cut short inside is
  // refused.
  if (written < 0 || static_cast<size_t>(written) != std::strlen(sjis)) return false;
  *out = sjis;
  return true;
}

class Writer {
public:
  Writer(cSettingFile& file, bool shiftJIS) : file_(file), shiftJIS_(shiftJIS) {}
  void put(const char* category, const std::string& key, const char* text) {
    std::string value = text;
    // On failure value still holds the UTF-8 text, and the entry is set with it; complete_ is what
    // keeps the caller from using the table.
    if (shiftJIS_ && !toShiftJIS(text, &value)) complete_ = false;
    file_.setValue(category, key.c_str(), value.c_str());
  }
  bool complete() const { return complete_; }

private:
  cSettingFile& file_;
  bool shiftJIS_;
  bool complete_ = true;
};

// Pads with zeros on the left: number(7, 3) gives "007". n must not have more than the given
// digits, or the padding length turns negative.
std::string number(size_t n, int digits) {
  std::string text = std::to_string(n);
  return std::string(digits - static_cast<int>(text.size()), '0') + text;
}

template <size_t N>
void putNumbered(Writer& w, const char* category, const char* const (&texts)[N], int digits) {
  // Keys count from 1, so the four formats become 001 to 004 and the five areas 01 to 05.
  for (size_t i = 0; i < N; ++i) w.put(category, number(i + 1, digits), texts[i]);
}

}  // namespace

const char* eventNameTableFile(EventNameTable table) {
  switch (table) {
    case EventNameTable::kShiftJIS:
      return "GAME/EVENT_NAME_TABLE.ini";
    case EventNameTable::kJapanese:
      return "GAME/utf8_jp_EVENT_NAME_TABLE.ini";
    case EventNameTable::kChinese:
      return "GAME/utf8_cn_EVENT_NAME_TABLE.ini";
  }
  return "";
}

bool fillEventNameTable(cSettingFile& file, EventNameTable table) {
  // The Shift-JIS and UTF-8 Japanese tables share one set of texts and differ only in encoding.
  const Texts& texts = table == EventNameTable::kChinese ? kChinese : kJapanese;
  Writer w(file, table == EventNameTable::kShiftJIS);
  putNumbered(w, "EventNameFormat", texts.formats, 3);
  putNumbered(w, "EventSubTitle", texts.subTitles, 3);
  putNumbered(w, "RegulationNote", texts.notes, 3);
  // The letter ties this section to the %A placeholder in the title formats, as S below does for
  // %S.
  w.put("Area", "Format", "A");
  putNumbered(w, "Area", texts.areas, 2);
  w.put("Season", "Format", "S");
  putNumbered(w, "Season", texts.seasons, 2);
  return w.complete();
}

bool writeEventNameTables(const std::string& dataDir) {
  for (EventNameTable table : {EventNameTable::kShiftJIS, EventNameTable::kJapanese, EventNameTable::kChinese}) {
    cSettingFile file;
    // Stops at the first failure; tables saved before it stay in place.
    if (!fillEventNameTable(file, table)) return false;
    if (!saveThroughTemporary(file, std::filesystem::path(dataDir) / eventNameTableFile(table))) return false;
  }
  return true;
}

}  // namespace mkgamedata
