// cSettingFile: the entry array, its order, lookups, changes and the category handles.
#include "game/util/SettingFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/util/SettingFile_local.h"

using setting_file::copyText;

const char cSettingFile::szDefaultCategory[] = "Default";
const char cSettingFile::szDefaultKey[] = "Unknown";

cSettingFile::~cSettingFile() { std::free(pEntries); }

void cSettingFile::clear() {
  // The storage is kept for the next load.
  nCount = 0;
  nCategoryCount = 0;
}

settingKeyData* cSettingFile::append() {
  if (nCount == nCapacity) {
    // The records are plain bytes, so the array grows with realloc, which moves large blocks
    // by remapping pages instead of copying them.
    const size_t capacity = nCapacity < 64 ? 64 : nCapacity * 2;
    void* grown = std::realloc(pEntries, capacity * sizeof(settingKeyData));
    if (grown == nullptr) return nullptr;
    pEntries = static_cast<settingKeyData*>(grown);
    nCapacity = capacity;
  }
  return &pEntries[nCount++];
}

bool cSettingFile::sortArray(const settingKeyData& a, const settingKeyData& b) {
  // strcmp compares as unsigned bytes: plain byte order, case included.
  const int category = std::strcmp(a.category, b.category);
  if (category != 0) return category < 0;
  return std::strcmp(a.key, b.key) < 0;
}

void cSettingFile::doSort() {
  if (nCount < 2) return;
  // Files written by save, and most hand-written ones, are already in order or nearly so.
  bool sorted = true;
  for (size_t i = 1; i < nCount && sorted; ++i) sorted = !sortArray(pEntries[i], pEntries[i - 1]);
  if (sorted) return;
  // The records are large: sort their indices, then move each record once.
  std::vector<uint32_t> order(nCount);
  for (size_t i = 0; i < nCount; ++i) order[i] = static_cast<uint32_t>(i);
  const settingKeyData* entries = pEntries;
  std::sort(order.begin(), order.end(),
            [entries](uint32_t a, uint32_t b) { return sortArray(entries[a], entries[b]); });
  settingKeyData* moved = static_cast<settingKeyData*>(std::malloc(nCapacity * sizeof(settingKeyData)));
  if (moved == nullptr) {
    // No room for a second array: sort in place.
    std::sort(pEntries, pEntries + nCount, sortArray);
    return;
  }
  for (size_t i = 0; i < nCount; ++i) std::memcpy(&moved[i], &pEntries[order[i]], sizeof(settingKeyData));
  std::free(pEntries);
  pEntries = moved;
}

void cSettingFile::countCategories() {
  if (nCount == 0) {
    nCategoryCount = 0;
    return;
  }
  int32_t count = 1;
  for (size_t i = 1; i < nCount; ++i) {
    if (std::strcmp(pEntries[i].category, pEntries[i - 1].category) != 0) ++count;
  }
  nCategoryCount = count;
}

settingKeyData* cSettingFile::findKey(const char* category, const char* key) const {
  if (category == nullptr || key == nullptr) return nullptr;
  for (size_t i = 0; i < nCount; ++i) {
    if (std::strcmp(pEntries[i].category, category) == 0 && std::strcmp(pEntries[i].key, key) == 0) {
      return &pEntries[i];
    }
  }
  return nullptr;
}

const char* cSettingFile::getValue(const char* category, const char* key) const {
  const settingKeyData* entry = findKey(category, key);
  return entry != nullptr ? entry->value : nullptr;
}

bool cSettingFile::setValue(const char* category, const char* key, const char* value) {
  if (category == nullptr) category = szDefaultCategory;
  if (key == nullptr) key = szDefaultKey;
  if (value == nullptr) value = "";
  // Look up with the texts as they would be stored (cut to 255 characters).
  settingKeyData probe;
  copyText(probe.category, category);
  copyText(probe.key, key);
  settingKeyData* entry = findKey(probe.category, probe.key);
  if (entry != nullptr) {
    copyText(entry->value, value);
    return true;
  }
  entry = append();
  if (entry == nullptr) return false;
  std::memcpy(entry->category, probe.category, sizeof probe.category);
  std::memcpy(entry->key, probe.key, sizeof probe.key);
  copyText(entry->value, value);
  doSort();
  return false;
}

bool cSettingFile::findLastCategoryIterator(const settingKeyData* position, settingKeyData** end,
                                            int32_t* count) const {
  if (count != nullptr) *count = 0;
  if (position == nullptr || position < pEntries || position >= pEntries + nCount) return false;
  const settingKeyData* last = pEntries + nCount;
  const settingKeyData* p = position;
  int32_t n = 0;
  while (p < last && std::strcmp(p->category, position->category) == 0) {
    ++p;
    ++n;
  }
  if (end != nullptr) *end = const_cast<settingKeyData*>(p);
  if (count != nullptr) *count = n;
  return true;
}

SETTING_ENTRY* cSettingFile::openAt(settingKeyData* first) const {
  settingKeyData* end = nullptr;
  int32_t count = 0;
  if (!findLastCategoryIterator(first, &end, &count)) return nullptr;
  return new SETTING_ENTRY{first, first, end, count};
}

SETTING_ENTRY* cSettingFile::openList(const char* category) const {
  if (category == nullptr) return nullptr;
  for (size_t i = 0; i < nCount; ++i) {
    if (std::strcmp(pEntries[i].category, category) == 0) return openAt(&pEntries[i]);
  }
  return nullptr;
}

SETTING_ENTRY* cSettingFile::openFirstCategory() const { return nCount != 0 ? openAt(pEntries) : nullptr; }

SETTING_ENTRY* cSettingFile::openNextCategory(SETTING_ENTRY* handle) const {
  if (handle == nullptr) return nullptr;
  settingKeyData* next = handle->end;
  delete handle;
  return openAt(next);
}

bool cSettingFile::searchCategory(const char* category) const {
  if (category == nullptr) return false;
  for (size_t i = 0; i < nCount; ++i) {
    if (std::strcmp(pEntries[i].category, category) == 0) return true;
  }
  return false;
}
