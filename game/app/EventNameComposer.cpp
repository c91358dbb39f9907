// The event name tables: reading the three name files and composing titles from title keys.
#include "game/app/EventNameComposer.h"

#include <strings.h>

#include <cstring>

#include "game/util/SettingFile.h"
#include "game/util/System.h"

// Loading turns each section of a settings file into either numbered string tables or a list of
// lettered keyword tables, kept as parallel Shift-JIS and UTF-8 sets. createTable must run before
// the extract and copy methods can find text; it empties both sets first, then fillTables sends
// each section to its helper. The extract methods share one template that expands a format, and
// the copy methods share one bounded lookup, so both encodings follow the same rules.
const char cEventNameComposer::kFileSJIS[] = "./data/GAME/EVENT_NAME_TABLE.ini";
const char cEventNameComposer::kFileUTF8_CN[] = "./data/GAME/utf8_cn_EVENT_NAME_TABLE.ini";
const char cEventNameComposer::kFileUTF8_JP[] = "./data/GAME/utf8_jp_EVENT_NAME_TABLE.ini";

namespace {

const char kSectionFormat[] = "EventNameFormat";
const char kSectionSubTitle[] = "EventSubTitle";
const char kSectionNote[] = "RegulationNote";
const char kKeyFormat[] = "Format";

// The number of a key of exactly `digits` decimal digits, or -1.
int32_t keyNumber(const char* key, size_t digits) {
  // The fixed length tells key kinds apart: "07" is a keyword but no table entry, "007" the
  // reverse. With at most three digits n stays at or below 999, so it cannot overflow.
  if (std::strlen(key) != digits) return -1;
  int32_t n = 0;
  for (size_t i = 0; i < digits; ++i) {
    if (key[i] < '0' || key[i] > '9') return -1;
    n = n * 10 + (key[i] - '0');
  }
  return n;
}

// One numbered section into its table: the first entry of each key "001" to "255" sets the
// entry when its value is not empty; a later entry with the same key is not looked at.
void fillNumbered(const SETTING_ENTRY& run, std::string* table) {
  bool seen[cEventNameComposer::kEntries] = {};
  for (const settingKeyData* e = run.first; e != run.end; ++e) {
    const int32_t n = keyNumber(e->key, 3);
    // The range tests come before seen[n] because n may be -1 or up to 999. Key "000" is refused,
    // so loading never fills entry 0.
    if (n < 1 || n >= cEventNameComposer::kEntries || seen[n]) continue;
    seen[n] = true;
    if (e->value[0] != '\0') table[n] = e->value;
  }
}

// A keyword section: its letter from the first "Format" entry, keywords "01" to "15". False
// (nothing filled) without a "Format" entry.
bool fillKeywords(const SETTING_ENTRY& run, cEventNameComposer::EventKeywordTable* table) {
  const settingKeyData* format = nullptr;
  for (const settingKeyData* e = run.first; e != run.end && format == nullptr; ++e) {
    // Unlike the section names, this key must match in case.
    if (std::strcmp(e->key, kKeyFormat) == 0) format = e;
  }
  if (format == nullptr) return false;
  table->cLetter = format->value[0];
  table->strSection = run.first->category;
  bool seen[cEventNameComposer::kKeywords] = {};
  for (const settingKeyData* e = run.first; e != run.end; ++e) {
    const int32_t n = keyNumber(e->key, 2);
    // The "Format" entry itself passes through here as -1 and is skipped.
    if (n < 1 || n >= cEventNameComposer::kKeywords || seen[n]) continue;
    seen[n] = true;
    table->strKeyword[n] = e->value;
  }
  return true;
}

// Appends bytes to the composed text while it stays below the destination's last byte.
class Composed {
public:
  // One byte is kept for the closing NUL: a length of 8 allows 7 bytes of text. Testing for 0
  // first keeps the unsigned subtraction from wrapping.
  explicit Composed(unsigned len) : limit_(len > 0 ? len - 1 : 0) {}
  void putChar(char ch) {
    if (text_.size() < limit_) text_ += ch;
  }
  // A keyword that would pass the bound is dropped whole.
  void putWord(const std::string& word) {
    // With a limit of 7 and 5 bytes held, a 3-byte word is left out, yet a later 2-byte word still
    // fits.
    if (text_.size() + word.size() <= limit_) text_ += word;
  }
  const std::string& text() const { return text_; }

private:
  size_t limit_;
  std::string text_;
};

template <class Table>
bool compose(const std::string* formats, const std::vector<Table>& tables, const sNetEventName& name, char* dst,
             unsigned len) {
  if (dst == nullptr || len == 0) return false;
  // Clearing first means the early failures below leave an empty string, not old text.
  dst[0] = '\0';
  const std::string& format = formats[name.getFormat()];
  if (name.getFormat() == 0 || format.empty()) return false;

  Composed out(len);
  bool complete = true;
  uint32_t choiceIndex = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char ch = format[i];
    // A "%" that ends the format has no letter after it and is copied as plain text.
    if (ch != '%' || i + 1 >= format.size()) {
      out.putChar(ch);
      continue;
    }
    const char letter = format[i + 1];
    const Table* table = nullptr;
    // When two tables share a letter, the one earlier in the file wins.
    for (const Table& t : tables) {
      if (t.cLetter == letter) {
        table = &t;
        break;
      }
    }
    ++i;
    if (table == nullptr) {
      // No table of that letter: the placeholder stays as text and the title is incomplete.
      out.putChar('%');
      out.putChar(letter);
      complete = false;
      continue;
    }
    // Choices go to placeholders in order of appearance, and one without a table uses none up.
    // With tables A and B, format "%A-%Z-%B" and byte 1 equal to 0x31, A takes keyword 3 and B
    // takes keyword 1.
    const uint32_t choice = name.getChoice(choiceIndex++);
    // A seventh placeholder with a table also ends here, since getChoice gives 0 past the sixth.
    if (choice == 0) return false;
    out.putWord(table->strKeyword[choice]);
  }
  if (out.text().empty()) return false;
  std::memcpy(dst, out.text().data(), out.text().size());
  dst[out.text().size()] = '\0';
  return complete;
}

bool copyEntry(const std::string* table, long number, char* dst, unsigned len) {
  // On failure dst is left untouched, unlike in compose.
  if (number < 0 || number >= cEventNameComposer::kEntries || dst == nullptr || len == 0) return false;
  const std::string& entry = table[number];
  if (entry.empty()) return false;
  const size_t n = entry.size() < len - 1 ? entry.size() : len - 1;
  std::memcpy(dst, entry.data(), n);
  dst[n] = '\0';
  return true;
}

}  // namespace

const char* cEventNameComposer::utf8FileName(bool chinese) { return chinese ? kFileUTF8_CN : kFileUTF8_JP; }

void cEventNameComposer::createTable() {
  const cConfig* config = cSystem::getConfig();
  createTable(kFileSJIS, utf8FileName(config != nullptr && config->bChinese));
}

void cEventNameComposer::createTable(const char* fileSJIS, const char* fileUTF8) {
  // fillNumbered sets only non-empty values and keyword tables are appended, so without this
  // clearing a second load would mix old and new text.
  for (int32_t i = 0; i < kEntries; ++i) {
    strFormat[i].clear();
    strSubTitle[i].clear();
    strNote[i].clear();
    strFormatUTF8[i].clear();
    strSubTitleUTF8[i].clear();
    strNoteUTF8[i].clear();
  }
  keywordTables.clear();
  keywordTablesUTF8.clear();

  cSettingFile sjis;
  if (fileSJIS == nullptr || !sjis.load(fileSJIS)) return;
  fillTables(sjis, false);
  cSettingFile utf8;
  if (fileUTF8 != nullptr && utf8.load(fileUTF8)) fillTables(utf8, true);
}

void cEventNameComposer::fillTables(const cSettingFile& file, bool utf8) {
  std::string* formats = utf8 ? strFormatUTF8 : strFormat;
  std::string* subTitles = utf8 ? strSubTitleUTF8 : strSubTitle;
  std::string* notes = utf8 ? strNoteUTF8 : strNote;
  for (SETTING_ENTRY* run = file.openFirstCategory(); run != nullptr; run = file.openNextCategory(run)) {
    // The category name is read from the first entry, so a run without entries must be skipped.
    if (run->first == run->end) continue;
    const char* category = run->first->category;
    if (strcasecmp(category, kSectionFormat) == 0) {
      fillNumbered(*run, formats);
    } else if (strcasecmp(category, kSectionSubTitle) == 0) {
      fillNumbered(*run, subTitles);
    } else if (strcasecmp(category, kSectionNote) == 0) {
      fillNumbered(*run, notes);
    } else if (utf8) {
      EventKeywordTableUTF8 table;
      if (fillKeywords(*run, &table)) keywordTablesUTF8.push_back(table);
    } else {
      // A fresh table for each section keeps keywords from carrying over to the next.
      EventKeywordTable table;
      if (fillKeywords(*run, &table)) keywordTables.push_back(table);
    }
  }
}

// False does not always mean an empty dst: a placeholder with an unknown letter still leaves the
// composed text there.
bool cEventNameComposer::extractTitle(const sNetEventName& name, char* dst, unsigned len) const {
  return compose(strFormat, keywordTables, name, dst, len);
}

bool cEventNameComposer::extractTitleUTF8(const sNetEventName& name, char* dst, unsigned len) const {
  return compose(strFormatUTF8, keywordTablesUTF8, name, dst, len);
}

bool cEventNameComposer::copySubTitle(long number, char* dst, unsigned len) const {
  return copyEntry(strSubTitle, number, dst, len);
}

bool cEventNameComposer::copySubTitleUTF8(long number, char* dst, unsigned len) const {
  return copyEntry(strSubTitleUTF8, number, dst, len);
}

// An entry longer than the buffer is cut to len - 1 bytes and still counts as success.
bool cEventNameComposer::copyRegulatonNote(long number, char* dst, unsigned len) const {
  return copyEntry(strNote, number, dst, len);
}

bool cEventNameComposer::copyRegulatonNoteUTF8(long number, char* dst, unsigned len) const {
  return copyEntry(strNoteUTF8, number, dst, len);
}
