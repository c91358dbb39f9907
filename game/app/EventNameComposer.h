// Event titles. The event server sends a title as a 4-byte key (sNetEventName): the number of a
// title format and six 4-bit keyword choices; subtitles and regulation notes it sends as
// numbers. cEventNameComposer holds the name tables read from three settings files (one in
// Shift-JIS for the Japanese screens, one UTF-8 file chosen by the cabinet's edition) and
// composes a title by replacing each placeholder "%" + letter of the format with the chosen
// keyword of the keyword table of that letter.
//
// Sections of a file (names compared without regard to case): "EventNameFormat",
// "EventSubTitle" and "RegulationNote" with keys "001" to "255"; any other section with a
// "Format" entry is a keyword table: its letter is the first character of that value, its
// keywords the keys "01" to "15".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cSettingFile;

// The title key as the server sends it: byte 0 the format number (0: no title), bytes 1 to 3
// six keyword choices, the high nibble of each byte first. Choice 0 chooses nothing.
struct sNetEventName {
  uint8_t ucData[4] = {0, 0, 0, 0};

  uint8_t getFormat() const { return ucData[0]; }
  // Choice k (0 to 5); 0 beyond the sixth.
  uint32_t getChoice(uint32_t k) const {
    if (k >= 6) return 0;
    const uint8_t byte = ucData[1 + k / 2];
    return (k & 1u) == 0 ? (byte >> 4) : (byte & 0xFu);
  }
};
static_assert(sizeof(sNetEventName) == 4);

class cEventNameComposer {
public:
  static constexpr int32_t kEntries = 256;
  static constexpr int32_t kKeywords = 16;

  static const char kFileSJIS[];     // "./data/GAME/EVENT_NAME_TABLE.ini"
  static const char kFileUTF8_CN[];  // "./data/GAME/utf8_cn_EVENT_NAME_TABLE.ini"
  static const char kFileUTF8_JP[];  // "./data/GAME/utf8_jp_EVENT_NAME_TABLE.ini"

  struct EventKeywordTable {
    char cLetter = 0;
    std::string strSection;
    std::string strKeyword[kKeywords];  // index = choice; 0 stays empty
  };
  // The UTF-8 files' keyword tables, of the same shape.
  struct EventKeywordTableUTF8 : EventKeywordTable {};

  cEventNameComposer() = default;
  virtual ~cEventNameComposer() = default;
  cEventNameComposer(const cEventNameComposer&) = delete;
  cEventNameComposer& operator=(const cEventNameComposer&) = delete;

  // The Shift-JIS file, then (only when it loaded) the UTF-8 file of the cabinet's edition: the
  // Chinese one with the Chinese-edition flag of the configuration, else the Japanese one. A
  // missing file leaves its tables empty.
  void createTable();
  // The same from the files named.
  void createTable(const char* fileSJIS, const char* fileUTF8);
  // The UTF-8 file of an edition.
  static const char* utf8FileName(bool chinese);
  // Fills the Shift-JIS (or UTF-8) tables from a loaded settings object, adding its keyword
  // tables to the list.
  void fillTables(const cSettingFile& file, bool utf8);

  bool extractTitle(const sNetEventName& name, char* dst, unsigned len) const;
  bool extractTitleUTF8(const sNetEventName& name, char* dst, unsigned len) const;
  bool copySubTitle(long number, char* dst, unsigned len) const;
  bool copySubTitleUTF8(long number, char* dst, unsigned len) const;
  bool copyRegulatonNote(long number, char* dst, unsigned len) const;
  bool copyRegulatonNoteUTF8(long number, char* dst, unsigned len) const;

  std::string strFormat[kEntries];
  std::string strSubTitle[kEntries];
  std::string strNote[kEntries];
  std::vector<EventKeywordTable> keywordTables;
  std::string strFormatUTF8[kEntries];
  std::string strSubTitleUTF8[kEntries];
  std::string strNoteUTF8[kEntries];
  std::vector<EventKeywordTableUTF8> keywordTablesUTF8;
};
