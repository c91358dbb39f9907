// POF0 relocation tables: finding a chunk's table, the checking walk over it, and the writer
// that collects pointer fields and packs the table.
#include "kit2d/math/qet_chunk_adr.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Where the table lies in the image and how long it is; false when it is not wholly inside.
bool tableSpan(const QetChunk* base, const QetChunk* table, uint32_t bytes, uint64_t* at, uint32_t* length) {
  if (base == nullptr || table == nullptr) return false;
  const auto b = reinterpret_cast<uintptr_t>(base);
  const auto t = reinterpret_cast<uintptr_t>(table);
  if (t < b || t - b > bytes || bytes - (t - b) < 4) return false;
  const uint32_t n = QetLoadU32(QetChunkBytes(table));
  if (n < 4 || n > bytes - (t - b)) return false;
  *at = t - b;
  *length = n;
  return true;
}

// The table's own bytes, [lo, hi) from the chunk's start: no listed word may touch them, or
// turning it round would change entries that the walk has still to read.
struct Span {
  uint64_t lo;
  uint64_t hi;
  bool touches(uint64_t first, uint64_t last) const { return last + 4 > lo && first < hi; }
};

// The listed words, as byte offsets from the chunk's start, each passed to visit when VISIT is
// set; false when an entry runs past the table's length or (checking, without VISIT) a word
// touches the table. *last is the offset of the last word listed (the largest: distances never
// go back), or -1 when none is.
template <bool VISIT, class Visit>
bool walk(const uint8_t* entries, uint32_t remaining, Span table, int64_t* last, Visit visit) {
  uint64_t words = 0;
  bool any = false;
  while (remaining > 0) {
    if constexpr (!VISIT) {
      // Eight one-byte entries at a time (the common entry: a distance below 64 words), when
      // no word needs visiting and none of the eight can reach the table: only their sum
      // counts.
      constexpr uint64_t kTop = 0xC0C0C0C0C0C0C0C0ull;
      constexpr uint64_t kOneByte = 0x4040404040404040ull;
      uint64_t eight = 0;
      while (remaining >= 8 && (std::memcpy(&eight, entries, 8), (eight & kTop) == kOneByte)) {
        uint64_t d = eight & ~kTop;
        d = (d & 0x00FF00FF00FF00FFull) + (d >> 8 & 0x00FF00FF00FF00FFull);
        const uint64_t next = words + ((d * 0x0001000100010001ull) >> 48);
        if (table.touches(words * 4, next * 4)) break;
        words = next;
        any = true;
        entries += 8;
        remaining -= 8;
      }
      if (remaining == 0) break;
    }
    const uint8_t first = entries[0];
    // A zero byte ends the list; 0x01 to 0x3F is no entry, and ends it too.
    const uint8_t kind = first & 0xC0;
    if (kind == 0) break;
    const uint32_t size = kind == 0x40 ? 1 : kind == 0x80 ? 2 : 4;
    if (size > remaining) return false;
    uint32_t distance = first & 0x3F;
    for (uint32_t i = 1; i < size; ++i) distance = distance << 8 | entries[i];
    words += distance;
    entries += size;
    remaining -= size;
    any = true;
    if constexpr (VISIT) {
      visit(words * 4);
    } else if (table.touches(words * 4, words * 4)) {
      return false;
    }
  }
  *last = any ? static_cast<int64_t>(words * 4) : -1;
  return true;
}

int relocationWalk(QetChunk* base, QetChunk* table, int swap, uint32_t bytes, bool apply) {
  uint64_t at = 0;
  uint32_t length = 0;
  if (!tableSpan(base, table, bytes, &at, &length)) return 0;
  const uint8_t* entries = QetChunkBytes(table) + 4;
  const Span span{at, at + length};
  // Checked whole before a byte changes, so a refused table leaves the image as it was. The
  // words listed only ever move on, so the last one is the one that must lie inside.
  int64_t last = -1;
  if (!walk<false>(entries, length - 4, span, &last, [](uint64_t) {})) return 0;
  if (last >= 0 && (static_cast<uint64_t>(last) > bytes || bytes - static_cast<uint64_t>(last) < 4)) return 0;
  if (apply && swap != 0) {
    uint8_t* image = QetChunkBytes(base);
    walk<true>(entries, length - 4, span, &last, [image](uint64_t position) {
      uint8_t* w = image + position;
      std::swap(w[0], w[3]);
      std::swap(w[1], w[2]);
    });
  }
  return 1;
}

}  // namespace

bool QetChunkFindPOF0(QetChunk* chunk, uint32_t bytes, QetChunk** table) {
  *table = nullptr;
  if (chunk == nullptr || bytes < kQetChunkPOF0At + 4) return false;
  uint8_t* image = QetChunkBytes(chunk);
  const uint32_t block = QetLoadU32(image + kQetChunkPOF0At);
  if (block > bytes || bytes - block < kQetPOF0BlockSize) return false;
  if (QetLoadU32(image + block) != kQetPOF0Tag) return false;
  const uint64_t at = static_cast<uint64_t>(block) + QetLoadU32(image + block + 8);
  if (at < bytes) *table = QetChunkOf(image + at);
  return true;
}

int QetPOF0_ManualInitialize(QetChunk* base, QetChunk* table, int swap, uint32_t bytes) {
  return relocationWalk(base, table, swap, bytes, true);
}

int QetPOF0_ManualClrAdrInfo(QetChunk* base, QetChunk* table, int swap, uint32_t bytes) {
  return relocationWalk(base, table, swap, bytes, false);
}

QetChunkAddress::QetChunkAddress(QetChunk* chunk) {
  if (chunk == nullptr) return;
  _bEnabled = 1;
  _pBase = chunk;
}

QetChunkAddress::~QetChunkAddress() { _freeNodes(); }

void QetChunkAddress::_freeNodes() {
  for (Node* n = _pHead; n != nullptr;) {
    Node* next = n->next;
    delete[] n;
    n = next;
  }
  _pHead = nullptr;
  _pTail = nullptr;
  _bInOrder = true;
}

int QetChunkAddress::_isAttachedOffsetAddress(const uint32_t* address) const {
  for (const Node* n = _pHead; n != nullptr; n = n->next) {
    if (n->address == address) return 1;
  }
  return 0;
}

int QetChunkAddress::AttachOffsetAddress(uint32_t* address) {
  if (_bEnabled == 0) return 0;
  if (address == nullptr) return 1;
  const auto value = reinterpret_cast<uintptr_t>(address);
  const bool beyond = _pTail == nullptr || value > reinterpret_cast<uintptr_t>(_pTail->address);
  if (!(_bInOrder && beyond) && _isAttachedOffsetAddress(address) != 0) return 0;
  Node* node = new (std::nothrow) Node[1];
  if (node == nullptr) return 0;
  *node = Node{nullptr, address, 0, 0, 0};
  if (_pTail != nullptr) {
    _pTail->next = node;
  } else {
    _pHead = node;
  }
  _pTail = node;
  _bInOrder = _bInOrder && beyond;
  return 1;
}

int QetChunkAddress::AttachOffsetAddressEx(uint32_t offset) {
  // Without a chunk there is no field to look at: only a null address would pass.
  if (_pBase == nullptr) return offset == 0 ? 1 : 0;
  uint8_t* field = QetChunkBytes(_pBase) + offset;
  if (QetLoadU32(field) == 0) return 1;  // a null pointer field is not listed
  return AttachOffsetAddress(reinterpret_cast<uint32_t*>(field));
}

void QetChunkAddress::_sortOffsetAddress() {
  if (_bInOrder) return;
  std::vector<Node*> nodes;
  for (Node* n = _pHead; n != nullptr; n = n->next) nodes.push_back(n);
  std::stable_sort(nodes.begin(), nodes.end(), [](const Node* a, const Node* b) {
    return reinterpret_cast<uintptr_t>(a->address) < reinterpret_cast<uintptr_t>(b->address);
  });
  for (size_t i = 0; i < nodes.size(); ++i) {
    nodes[i]->next = i + 1 < nodes.size() ? nodes[i + 1] : nullptr;
    nodes[i]->taken = 0;
  }
  _pHead = nodes.empty() ? nullptr : nodes.front();
  _pTail = nodes.empty() ? nullptr : nodes.back();
  _bInOrder = true;
}

void QetChunkAddress::_buildOffsetAddress() {
  _sortOffsetAddress();
  uintptr_t previous = reinterpret_cast<uintptr_t>(_pBase);
  uint64_t sum = 0;
  for (Node* n = _pHead; n != nullptr; n = n->next) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(n->address);
    const uintptr_t d = address - previous;
    n->distance = static_cast<uint32_t>(d >> 2);
    n->sizeClass = d < 256 ? 1 : d > 65535 ? 3 : 2;
    previous = address;
    sum += n->sizeClass == 1 ? 1 : n->sizeClass == 2 ? 2 : 4;
  }
  _uLength = static_cast<uint32_t>((4 + sum + 3) & ~uint64_t{3});
}

int QetChunkAddress::GetSize() {
  if (_bEnabled == 0) return 0;
  if (_pHead == nullptr) {
    _uLength = 4;
    return 4;
  }
  _buildOffsetAddress();
  return static_cast<int>(_uLength);
}

int QetChunkAddress::Out(uint32_t* dst) {
  if (_bEnabled == 0 || _pHead == nullptr) return 0;
  _buildOffsetAddress();
  auto* out = reinterpret_cast<uint8_t*>(dst);
  std::memset(out, 0, _uLength);
  QetStoreU32(out, _uLength);
  uint8_t* p = out + 4;
  for (const Node* n = _pHead; n != nullptr; n = n->next) {
    const uint32_t d = n->distance;
    if (n->sizeClass == 1) {
      *p++ = static_cast<uint8_t>(0x40 | d);
    } else if (n->sizeClass == 2) {
      const uint32_t v = 0x8000 | (d & 0x3FFF);
      *p++ = static_cast<uint8_t>(v >> 8);
      *p++ = static_cast<uint8_t>(v);
    } else {
      const uint32_t v = 0xC0000000u | (d & 0x3FFFFFFFu);
      *p++ = static_cast<uint8_t>(v >> 24);
      *p++ = static_cast<uint8_t>(v >> 16);
      *p++ = static_cast<uint8_t>(v >> 8);
      *p++ = static_cast<uint8_t>(v);
    }
  }
  return 1;
}
