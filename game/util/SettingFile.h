// cSettingFile: the game's text format for settings and tables. Categories stand in square
// brackets, entries are "key = value" lines beneath them, and lines that begin with ";;" are
// comments. The cabinet's settings file and most data tables are read through it: a reader
// builds a local object, loads a file (load) or a block of memory (loadFromMemory), looks
// values up by category and key or walks the categories, and lets the object go. Every value is
// text; callers convert and range-check numbers themselves.
//
// The two readers differ on purpose, and files rely on both:
// - load (files): "[ Name ]" names the first word after the bracket ("[Name]" names "Name]");
//   the value is the rest of the line after "=" and the blanks behind it, trailing blanks kept;
//   "Key =" stores the empty value; lines are read in pieces of 510 characters.
// - loadFromMemory (blocks): the name is the text between "[" and "]" trimmed of spaces; the
//   value is one word; "Key =" stores nothing.
// In both, "Width=800" is no entry: the key word runs on to the next blank.
//
// The entries are kept sorted by category and then key (byte-wise), so each category's entries
// form one run. SETTING_ENTRY handles walk the runs; they are valid until the object changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One entry: three texts of at most 255 characters each (longer texts are cut).
struct settingKeyData {
  static constexpr size_t kTextSize = 256;
  char category[kTextSize];
  char key[kTextSize];
  char value[kTextSize];
};

// A handle on one category run, made by openList/openFirstCategory/openNextCategory and owned
// by the caller (plain delete, or hand it to openNextCategory). The category's name is
// first->category; the run is first up to end.
struct SETTING_ENTRY {
  settingKeyData* cursor;  // starts on the first entry; the caller advances it
  settingKeyData* first;
  settingKeyData* end;  // one past the run's last entry
  int32_t count;
};

// The line a settings value gets when its reader does not use it as written: "WARNING:
// settings file <path>: [ <category> ] <key> = <value> is <problem>; <used> is used instead"
// on the standard error stream. The value is cut to 40 characters, with any byte that is not
// printable ASCII shown as '?' (the file may be anything). A null path reads "(the settings file)".
void warnSettingReplaced(const char* path, const char* category, const char* key, const char* value,
                         const char* problem, const char* used);
// Whether text is a decimal number as strtol reads one: blanks, a sign, then a digit.
bool isSettingNumber(const char* text);

class cSettingFile {
public:
  static const char szDefaultCategory[];  // "Default": entries before any category line
  static const char szDefaultKey[];       // "Unknown": setValue's key for a null key

  // The number of distinct categories as of the last load or countCategories.
  int32_t nCategoryCount = 0;

  cSettingFile() = default;
  virtual ~cSettingFile();
  cSettingFile(const cSettingFile&) = delete;
  cSettingFile& operator=(const cSettingFile&) = delete;

  // Replaces every entry with the file's; false (entries unchanged) when it cannot be opened,
  // and then *why (when given) says why, for the caller's message naming the file and its use.
  bool load(const char* path, std::string* why = nullptr);
  // Replaces every entry with the block's; the block needs no terminator and is never read past
  // its length. Always true.
  bool loadFromMemory(const void* data, size_t size);
  // Sorts and writes header, entries and footer; false when the file cannot be created or the
  // writing fails.
  bool save(const char* path);

  // The first entry (in sorted order) of that category and key; null when there is none.
  settingKeyData* findKey(const char* category, const char* key) const;
  // findKey's value text, valid while the object is unchanged; null when there is none.
  const char* getValue(const char* category, const char* key) const;
  // A null category is "Default", a null key "Unknown", a null value the empty text. True when
  // an existing entry's value was replaced; false when a new entry was added (and sorted in).
  bool setValue(const char* category, const char* key, const char* value);

  SETTING_ENTRY* openList(const char* category) const;
  SETTING_ENTRY* openFirstCategory() const;
  // Deletes handle and returns a handle on the next run; null after the last run.
  SETTING_ENTRY* openNextCategory(SETTING_ENTRY* handle) const;
  // From an entry, the end of the run of entries that share its category, and how many there
  // are from it on; false (count 0) at the array's end.
  bool findLastCategoryIterator(const settingKeyData* position, settingKeyData** end, int32_t* count) const;
  bool searchCategory(const char* category) const;
  void countCategories();
  void doSort();
  void dump() const {}
  void debugPrintArray() const {}

  // The order of every sort: category, then key, byte-wise; true when a goes before b.
  static bool sortArray(const settingKeyData& a, const settingKeyData& b);

  int32_t getEntryCount() const { return static_cast<int32_t>(nCount); }
  settingKeyData* begin() const { return pEntries; }
  settingKeyData* end() const { return pEntries + nCount; }

private:
  friend class cSettingFileBuilder;
  void clear();
  // Makes room for count entries at least, keeping the first nCount; false when out of memory.
  bool reserve(size_t count);
  // A new uninitialised entry at the end of the array; null when memory runs out.
  settingKeyData* append();
  SETTING_ENTRY* openAt(settingKeyData* first) const;

  settingKeyData* pEntries = nullptr;
  size_t nCount = 0;
  size_t nCapacity = 0;
};
