// The event name tables of the default data tree, written through the game's settings writer:
// "GAME/EVENT_NAME_TABLE.ini" in Shift-JIS for the Japanese screens, and the UTF-8 tables
// "GAME/utf8_jp_EVENT_NAME_TABLE.ini" and "GAME/utf8_cn_EVENT_NAME_TABLE.ini" of the two
// editions. Each holds title formats, subtitles, regulation notes and two keyword sections (an
// area "A" and a season "S"), texts of our own.
#pragma once

#include <string>

class cSettingFile;

namespace mkgamedata {

enum class EventNameTable { kShiftJIS, kJapanese, kChinese };

// The file of a table, relative to the data folder.
const char* eventNameTableFile(EventNameTable table);
// Every entry of one table. False when a text has no Shift-JIS code (the Shift-JIS table only);
// the file is then incomplete.
bool fillEventNameTable(cSettingFile& file, EventNameTable table);
// Writes the three tables below dataDir, each through a temporary name; false when one could
// not be made or written.
bool writeEventNameTables(const std::string& dataDir);

}  // namespace mkgamedata
