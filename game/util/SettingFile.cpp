// cSettingFile: the entry array, its order, lookups, changes and the category handles.
#include "game/util/SettingFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/util/SettingFile_local.h"

using setting_file::copyText;

// Used by both setValue and the builder, so entries without a category land in the same run
// whichever way they come in.
const char cSettingFile::szDefaultCategory[] = "Default";
const char cSettingFile::szDefaultKey[] = "Unknown";

void warnSettingReplaced(const char* path, const char* category, const char* key, const char* value,
                         const char* problem, const char* used) {
  constexpr size_t kShown = 40;
  std::string shown;
  for (const char* p = value != nullptr ? value : ""; *p != '\0' && shown.size() < kShown; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  // Measures the whole text, so a value of exactly 40 characters gets no dots and one of 41 does.
  if (value != nullptr && std::strlen(value) > kShown) shown += "...";
  std::fprintf(stderr, "WARNING: settings file %s: [ %s ] %s = %s is %s; %s is used instead\n",
               path != nullptr ? path : "(the settings file)", category != nullptr ? category : "",
               key != nullptr ? key : "", shown.c_str(), problem != nullptr ? problem : "out of range",
               used != nullptr ? used : "the default");
}

// Only the start is checked: " -5x" passes, while "+", "" and "- 5" fail because no digit follows
// the sign or the blanks.
bool isSettingNumber(const char* text) {
  if (text == nullptr) return false;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '+' || *p == '-') ++p;
  return *p >= '0' && *p <= '9';
}

// The array comes from realloc, so it goes back through free, not delete[].
cSettingFile::~cSettingFile() { std::free(pEntries); }

void cSettingFile::clear() {
  // The storage is kept for the next load.
  nCount = 0;
  nCategoryCount = 0;
}

bool cSettingFile::reserve(size_t count) {
  if (count <= nCapacity) return true;
  if (nCount == 0) {
    // Nothing to keep: a new block, without copying the old one.
    std::free(pEntries);
    // Pointer and capacity are reset together, so if the allocation below fails the object is
    // still a valid empty one.
    pEntries = nullptr;
    nCapacity = 0;
  }
  // The records are plain bytes, so the array grows with realloc, which moves large blocks
  // by remapping pages instead of copying them.
  void* grown = std::realloc(pEntries, count * sizeof(settingKeyData));
  // On failure realloc leaves the old block alone, so pEntries, nCount and nCapacity still
  // describe it.
  if (grown == nullptr) return false;
  pEntries = static_cast<settingKeyData*>(grown);
  nCapacity = count;
  return true;
}

settingKeyData* cSettingFile::append() {
  // Capacity goes 64, 128, 256 and so on, so repeated appends seldom move the array. When it does
  // move, earlier pointers into it are stale.
  if (nCount == nCapacity && !reserve(nCapacity < 64 ? 64 : nCapacity * 2)) return nullptr;
  return &pEntries[nCount++];
}

bool cSettingFile::sortArray(const settingKeyData& a, const settingKeyData& b) {
  // strcmp compares as unsigned bytes: plain byte order, case included.
  const int category = std::strcmp(a.category, b.category);
  if (category != 0) return category < 0;
  return std::strcmp(a.key, b.key) < 0;
}

// Handles three cases by cost: already in order, only the last entry misplaced, and anything else.
// Records change places, so entry pointers and handles taken before the call no longer match their
// entries.
void cSettingFile::doSort() {
  if (nCount < 2) return;
  size_t firstOutOfOrder = 1;
  // Asks whether an entry goes before its left neighbour, so equal neighbours count as in order.
  while (firstOutOfOrder < nCount && !sortArray(pEntries[firstOutOfOrder], pEntries[firstOutOfOrder - 1])) {
    ++firstOutOfOrder;
  }
  if (firstOutOfOrder == nCount) return;
  if (firstOutOfOrder == nCount - 1) {
    // Only the last entry (the one setValue has just appended) is out of place: move it in.
    settingKeyData held;
    std::memcpy(&held, &pEntries[nCount - 1], sizeof held);
    // With keys B, D, F, C in one category this finds index 1; D and F move up one place and C
    // goes in before them. upper_bound places the entry after any equal ones.
    settingKeyData* at = std::upper_bound(pEntries, pEntries + nCount - 1, held, sortArray);
    std::memmove(at + 1, at, static_cast<size_t>(pEntries + nCount - 1 - at) * sizeof held);
    std::memcpy(at, &held, sizeof held);
    return;
  }
  // The records are large: sort their indices, then move each record once, following the
  // cycles of the permutation in place.
  std::vector<uint32_t> order(nCount);
  for (size_t i = 0; i < nCount; ++i) order[i] = static_cast<uint32_t>(i);
  const settingKeyData* entries = pEntries;
  // After this, order[i] is the old index of the record that belongs at i.
  std::sort(order.begin(), order.end(),
            [entries](uint32_t a, uint32_t b) { return sortArray(entries[a], entries[b]); });
  settingKeyData held;
  // For C, A, B the order is 1, 2, 0: C is held, A moves to 0, B to 1, and C fills 2. Each place
  // is marked done by setting order[at] to at, so later starts skip it.
  for (size_t start = 0; start < nCount; ++start) {
    if (order[start] == start) continue;
    std::memcpy(&held, &pEntries[start], sizeof held);
    size_t at = start;
    while (order[at] != start) {
      const size_t from = order[at];
      std::memcpy(&pEntries[at], &pEntries[from], sizeof held);
      order[at] = static_cast<uint32_t>(at);
      at = from;
    }
    std::memcpy(&pEntries[at], &held, sizeof held);
    order[at] = static_cast<uint32_t>(at);
  }
}

// Counts the places where the category changes between neighbours, so the entries must be sorted
// first; in an unsorted array a split category would count more than once.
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

// A linear search, so among duplicates the one nearest the front wins. The arguments are compared
// uncut: a key longer than 255 characters matches nothing here, which is why setValue cuts its
// texts first.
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
  // append hands out raw memory, so all three texts have to be filled before doSort compares the
  // entry.
  std::memcpy(entry->category, probe.category, sizeof probe.category);
  std::memcpy(entry->key, probe.key, sizeof probe.key);
  copyText(entry->value, value);
  // nCategoryCount is not updated here; call countCategories after adding entries if the count
  // matters.
  doSort();
  return false;
}

// Counts from position, not from the start of the run: on the second of four entries it gives 3.
// On false, end is left as it was.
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

// One past the last entry is refused by the range check and gives null, which is how a walk with
// openNextCategory ends.
SETTING_ENTRY* cSettingFile::openAt(settingKeyData* first) const {
  settingKeyData* end = nullptr;
  int32_t count = 0;
  if (!findLastCategoryIterator(first, &end, &count)) return nullptr;
  return new SETTING_ENTRY{first, first, end, count};
}

// Sorted order makes the first match the start of the whole run, so the handle covers every entry
// of the category.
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
  // Read before the delete. The handle is gone even when null is returned, so the caller must not
  // use it again.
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

// Appends a terminated copy and returns its offset, not a pointer, because texts_ may move as it
// grows. The text needs no terminator; it is cut to 255 bytes and then at the first NUL, so the
// stored length always equals strlen.
cSettingFileBuilder::Text cSettingFileBuilder::store(const char* text, size_t length) {
  const size_t limit = settingKeyData::kTextSize - 1;
  if (length > limit) length = limit;
  const void* nul = std::memchr(text, '\0', length);
  if (nul != nullptr) length = static_cast<size_t>(static_cast<const char*>(nul) - text);
  const Text stored{static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(length)};
  texts_.insert(texts_.end(), text, text + length);
  texts_.push_back('\0');
  return stored;
}

void cSettingFileBuilder::expect(size_t sourceBytes) {
  // A hint only: very large sources grow the buffers as they go.
  if (sourceBytes > (size_t{1} << 26)) sourceBytes = size_t{1} << 26;
  texts_.reserve(sourceBytes + 64);
  // Assumes about 16 source bytes an entry: 1600 bytes reserve room for 116 entries.
  entries_.reserve(sourceBytes / 16 + 16);
}

void cSettingFileBuilder::setCategory(const char* text, size_t length) { categories_.push_back(store(text, length)); }

void cSettingFileBuilder::add(const char* key, size_t keyLength, const char* value, size_t valueLength) {
  if (categories_.empty()) setCategory(cSettingFile::szDefaultCategory, std::strlen(cSettingFile::szDefaultCategory));
  const Text k = store(key, keyLength);
  const Text v = store(value, valueLength);
  // Entries refer to the latest category by index, so setCategory must come before the entries it
  // covers. Lengths fit 16 bits because store cuts at 255.
  Staged staged{static_cast<uint32_t>(categories_.size() - 1), k.offset, v.offset, static_cast<uint16_t>(k.length),
                static_cast<uint16_t>(v.length), 0};
  // Bytes past the terminator count as 0, so equal prefixes of a short key mean equal keys.
  const unsigned char* text = reinterpret_cast<const unsigned char*>(texts_.data() + k.offset);
  // The first byte goes into the highest bits, so comparing the numbers gives byte order: "AB"
  // becomes 0x4142000000000000.
  for (uint32_t i = 0; i < 8 && i < k.length; ++i) staged.keyPrefix |= uint64_t{text[i]} << (56 - 8 * i);
  entries_.push_back(staged);
}

// Equal names share a rank even when their runs are apart in the file: B, A, B gives 1, 0, 1,
// which merges both B runs.
std::vector<uint32_t> cSettingFileBuilder::rankCategories() const {
  // Categories come in runs: the few category texts are ranked once, and every entry then
  // compares its category by number.
  const char* const base = texts_.data();
  std::vector<uint32_t> order(categories_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  const std::vector<Text>& categories = categories_;
  std::sort(order.begin(), order.end(), [base, &categories](uint32_t a, uint32_t b) {
    return std::strcmp(base + categories[a].offset, base + categories[b].offset) < 0;
  });
  std::vector<uint32_t> rank(categories_.size());
  uint32_t next = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && std::strcmp(base + categories_[order[i]].offset, base + categories_[order[i - 1]].offset) != 0) ++next;
    rank[order[i]] = next;
  }
  return rank;
}

std::vector<cSettingFileBuilder::Staged> cSettingFileBuilder::sortedEntries() const {
  const std::vector<uint32_t> rank = rankCategories();
  const uint32_t ranks = rank.empty() ? 0 : *std::max_element(rank.begin(), rank.end()) + 1;
  // By category: a counting pass over the ranks, which keeps the file's order within each.
  std::vector<uint32_t> start(ranks + 1, 0);
  // Counts go one place up so that the sums below turn them into start positions: ranks 1, 0, 1
  // give 0, 1, 2 and then 0, 1, 3, so rank 1 fills places 1 and 2.
  for (const Staged& staged : entries_) ++start[rank[staged.category] + 1];
  for (uint32_t r = 0; r < ranks; ++r) start[r + 1] += start[r];
  std::vector<Staged> sorted(entries_.size());
  // A separate copy moves forward as places fill, since start is still needed for the run bounds
  // below.
  std::vector<uint32_t> at(start.begin(), start.end() - 1);
  for (const Staged& staged : entries_) sorted[at[rank[staged.category]]++] = staged;
  // Then by key within each category, whose run is small.
  const char* const base = texts_.data();
  auto before = [base](const Staged& a, const Staged& b) {
    if (a.keyPrefix != b.keyPrefix) return a.keyPrefix < b.keyPrefix;
    // With equal prefixes and one key of at most 8 bytes, the shorter key is the beginning of the
    // longer, or the two are equal, so length decides: "ABCDEFGH" goes before "ABCDEFGHI".
    if (a.keyLength <= 8 || b.keyLength <= 8) return a.keyLength < b.keyLength;
    return std::strcmp(base + a.key + 8, base + b.key + 8) < 0;
  };
  for (uint32_t r = 0; r < ranks; ++r) {
    const auto first = sorted.begin() + start[r];
    const auto last = sorted.begin() + start[r + 1];
    // Runs already in order are skipped, which also leaves their duplicate keys in file order.
    if (!std::is_sorted(first, last, before)) std::sort(first, last, before);
  }
  return sorted;
}

void cSettingFileBuilder::finish(cSettingFile& settings) {
  // Clearing first lets reserve drop a block that is too small without copying old entries.
  settings.clear();
  const std::vector<Staged> sorted = sortedEntries();
  const char* const base = texts_.data();
  // If memory runs out the settings stay empty, and the count below becomes 0.
  if (settings.reserve(sorted.size())) {
    for (const Staged& staged : sorted) {
      // Only the texts and their terminators are written: a field's tail is never read.
      settingKeyData* entry = &settings.pEntries[settings.nCount++];
      const Text& category = categories_[staged.category];
      // The added 1 copies the terminator that store wrote behind each text; 255 plus 1 just fills
      // the field.
      std::memcpy(entry->category, base + category.offset, category.length + 1);
      std::memcpy(entry->key, base + staged.key, staged.keyLength + 1u);
      std::memcpy(entry->value, base + staged.value, staged.valueLength + 1u);
    }
  }
  settings.countCategories();
}
