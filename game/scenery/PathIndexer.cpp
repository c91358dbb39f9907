// The model-index reader and the block lookup.
#include "game/scenery/PathIndexer.h"

#include <algorithm>
#include <cstdio>

#include "game/util/FileUtil.h"

cPathIndexer::~cPathIndexer() { destroy(); }

bool cPathIndexer::readNumbers(const uint8_t* data, size_t size, std::vector<int32_t>* numbers) {
  numbers->clear();
  size_t pos = 0;
  while (pos < size) {
    // One line as the text reader sees it: up to 63 characters, ending after a line end.
    size_t end = pos;
    while (end < size && end - pos < kLINE_PIECE) {
      if (data[end++] == '\n') break;
    }
    int64_t value = 0;
    bool digits = false;
    for (size_t i = pos; i < end; ++i) {
      if (data[i] < '0' || data[i] > '9') continue;
      digits = true;
      value = value * 10 + (data[i] - '0');
      if (value > INT32_MAX) return false;
    }
    if (digits) numbers->push_back(static_cast<int32_t>(value));
    pos = end;
  }
  return true;
}

void cPathIndexer::initialize(const char* fileName, uint32_t pathLength, bool closed) {
  const char* name = fileName != nullptr ? fileName : "";
  FILE* f = fileName != nullptr ? cFileUtil::fopen(fileName, "rb") : nullptr;
  if (f == nullptr) {
    std::fprintf(stderr, "ERROR: model index \"%s\" cannot be opened; no model blocks\n", name);
    return;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(f);
  initializeFromMemory(bytes.data(), bytes.size(), pathLength, closed, name);
}

bool cPathIndexer::initializeFromMemory(const uint8_t* data, size_t size, uint32_t pathLength, bool closed,
                                        const char* name) {
  if (name == nullptr) name = "";
  std::vector<int32_t> v;
  if (!readNumbers(data, data != nullptr ? size : 0, &v)) {
    std::fprintf(stderr, "ERROR: model index \"%s\" holds a number above %d; no model blocks\n", name, INT32_MAX);
    return false;
  }
  if (v.empty()) {
    std::fprintf(stderr, "ERROR: model index \"%s\" holds no number; no model blocks\n", name);
    return false;
  }
  bReversed = v.size() >= 2 && v[1] < v[0];
  for (size_t i = 0; i + 1 < v.size(); ++i) {
    auto* b = new sBlock;
    b->ulModelIndex = static_cast<uint32_t>(i);
    // The boundaries are at most INT32_MAX, so one less never wraps below INT32_MIN.
    b->slFirst = bReversed ? v[i + 1] : v[i];
    b->slLast = static_cast<int32_t>(static_cast<int64_t>(bReversed ? v[i] : v[i + 1]) - 1);
    vpBlock.push_back(b);
  }
  sortWithPathIndex();
  // The path length arrives unsigned; beyond INT32_MAX it cannot be a point count of ours.
  const int64_t length = std::min<int64_t>(pathLength, INT32_MAX);
  if (!vpBlock.empty() && vpBlock.back()->slLast < length - 1) {
    auto* tail = new sBlock;
    tail->slFirst = vpBlock.back()->slLast + 1;
    tail->slLast = static_cast<int32_t>(length - 1);
    tail->ulModelIndex = bReversed ? 0u : static_cast<uint32_t>(v.size() - 1);
    vpBlock.push_back(tail);
    // Boundaries out of order can leave an earlier block ending last; the lookup needs the
    // blocks sorted (for ordered files the tail is last anyway).
    sortWithPathIndex();
  }
  if (closed && vpBlock.size() >= 2 && vpBlock.back()->slLast < length) {
    sBlock* head = vpBlock.front();
    sBlock* last = vpBlock.back();
    const int64_t headFirst = static_cast<int64_t>(last->slFirst) - length;
    const int64_t lastLast = length + head->slLast;
    head->slFirst = static_cast<int32_t>(std::max<int64_t>(headFirst, INT32_MIN));
    last->slLast = static_cast<int32_t>(std::min<int64_t>(lastLast, INT32_MAX));
    last->ulModelIndex = head->ulModelIndex;
    sortWithPathIndex();  // unordered boundaries can move the first block's start past others
  }
  return true;
}

void cPathIndexer::sortWithPathIndex() {
  std::stable_sort(vpBlock.begin(), vpBlock.end(),
                   [](const sBlock* a, const sBlock* b) { return a->slFirst < b->slFirst; });
}

void cPathIndexer::getModelIndex(int32_t pathIndex, uint32_t& modelIndex, float& fraction) const {
  if (vpBlock.empty()) {
    modelIndex = 0;
    fraction = 0.0f;
    return;
  }
  if (pathIndex < vpBlock.front()->slFirst) {
    modelIndex = vpBlock.front()->ulModelIndex;
    fraction = 0.0f;
    return;
  }
  // The last block starting at or before the index (signed bounds, so nothing wraps).
  size_t lo = 0, hi = vpBlock.size();
  while (hi - lo > 1) {
    const size_t mid = lo + (hi - lo) / 2;
    if (vpBlock[mid]->slFirst <= pathIndex) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  const sBlock* b = vpBlock[lo];
  modelIndex = b->ulModelIndex;
  if (pathIndex > b->slLast) {
    fraction = 1.0f;
    return;
  }
  const int64_t span = static_cast<int64_t>(b->slLast) - b->slFirst + 1;
  fraction = static_cast<float>(static_cast<int64_t>(pathIndex) - b->slFirst) / static_cast<float>(span);
  if (bReversed) fraction = 1.0f - fraction;
}

void cPathIndexer::destroy() {
  for (sBlock*& b : vpBlock) {
    delete b;
    b = nullptr;
  }
  vpBlock.clear();
}
