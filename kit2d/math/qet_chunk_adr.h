// The kit's data chunks in memory and their POF0 relocation tables.
//
// A chunk (trunk data "VLDA", resource pack "VLRS") is loaded whole and read in place. It
// begins with the common header: tag (4 ASCII bytes), two words the kit does not read, the
// flags word (bit 8, 0x100: relocated), the version, a format word and, at offset 24, the
// offset of its POF0 block ("POF0", a word not read, the offset of the relocation table from
// the block). The relocation table lists every pointer field of the chunk as packed distances
// in 32-bit words: a little-endian length word (this word included, 4 = empty), then entries
// of 1 (01xxxxxx), 2 (10xxxxxx ...) or 4 (11xxxxxx ...) bytes, big-endian, the first distance
// counted from the chunk's start and each further one from the word before; a zero byte ends
// the list early.
//
// Pointers here are 8 bytes wide, so a stored 32-bit field cannot hold an address. The kit
// keeps every pointer field as stored: a 32-bit offset from the chunk's first byte (0 = none),
// which the readers resolve, with the image's length, to a place inside the image. Relocation
// therefore checks the table and every listed word against the image, turns words round when
// the chunk was stored in the other byte order, and changes nothing else; the relocated flag
// of the header then means "checked". Nothing casts a stored word to a pointer.
#pragma once

#include <cstdint>

#include "kit2d/math/qet_heap.h"

// The handle of a chunk: a QetChunk* is the address of the image's first byte. The type has no
// members; the header is decoded by the readers, field by field.
struct QetChunk;

inline QetChunk* QetChunkOf(void* image) { return static_cast<QetChunk*>(image); }
inline uint8_t* QetChunkBytes(QetChunk* chunk) { return reinterpret_cast<uint8_t*>(chunk); }
inline const uint8_t* QetChunkBytes(const QetChunk* chunk) { return reinterpret_cast<const uint8_t*>(chunk); }

// Little-endian 32-bit words of stored images, byte by byte: no alignment asked, no cast.
inline uint32_t QetLoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline void QetStoreU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// The common header's fields (offsets) and constants.
constexpr uint32_t kQetChunkTagAt = 0;
constexpr uint32_t kQetChunkFlagsAt = 12;
constexpr uint32_t kQetChunkVersionAt = 16;
constexpr uint32_t kQetChunkPOF0At = 24;
constexpr uint32_t kQetChunkFlagRelocated = 0x100;
// "POF0" as a little-endian word, and the POF0 block's size up to its table offset.
constexpr uint32_t kQetPOF0Tag = 0x30464F50;
constexpr uint32_t kQetPOF0BlockSize = 12;

// The POF0 block that header word 24 names: false when the block does not lie inside the image
// or lacks its tag. Otherwise *table is the relocation table (block + the block's word 8), or
// null when that place is outside the image (the walks refuse a null table).
bool QetChunkFindPOF0(QetChunk* chunk, uint32_t bytes, QetChunk** table);

// The relocation walk over an image of `bytes` bytes starting at base. It refuses (0), having
// changed nothing, a null base or table, a table or table length outside the image, an entry
// that runs past the table's length, a listed word that does not lie wholly inside the image
// and one that overlaps the table itself (turning it round would rewrite entries still to be
// read); a first entry byte of 0x01 to 0x3F ends the list as a zero does. With swap set every
// listed word has its four bytes turned round; no other byte is written. 1 when done, also for
// an empty table.
int QetPOF0_ManualInitialize(QetChunk* base, QetChunk* table, int swap, uint32_t bytes);
// The reverse walk: the same checks; the listed words already hold offsets, so nothing is
// written. Results as above.
int QetPOF0_ManualClrAdrInfo(QetChunk* base, QetChunk* table, int swap, uint32_t bytes);

// The writer's side: collects the pointer fields of a chunk being built and emits its packed
// relocation table, entries in address order.
class QetChunkAddress : public QetBase {
public:
  // One listed field, allocated one by one.
  struct Node {
    Node* next;
    uint32_t* address;  // the field inside the chunk
    uint32_t distance;  // in words, from the field before (the chunk's start for the first)
    uint32_t sizeClass;  // 1: one byte, 2: two bytes, 3: four bytes
    uint32_t taken;
  };

  // Enabled when given a chunk.
  explicit QetChunkAddress(QetChunk* chunk);
  ~QetChunkAddress() override;
  QetChunkAddress(const QetChunkAddress&) = delete;
  QetChunkAddress& operator=(const QetChunkAddress&) = delete;

  // Lists the field at address (its word is left as it is): 0 when not enabled or already
  // listed, 1 when listed and for a null address (nothing done).
  int AttachOffsetAddress(uint32_t* address);
  // Lists the field `offset` bytes into the chunk, whose word holds an offset already and is
  // left so: 1 with nothing done for a null field (word 0); 1 when listed; 0 when not enabled
  // or already listed.
  int AttachOffsetAddressEx(uint32_t offset);
  // 1 when a node holds that address.
  int _isAttachedOffsetAddress(const uint32_t* address) const;
  // The table's length: 0 when not enabled, 4 for no fields; otherwise the fields are sorted
  // and their entries sized. The length is kept in _uLength.
  int GetSize();
  // Writes the table (GetSize bytes) into dst: 0, writing nothing, when not enabled or when no
  // field is listed; else 1.
  int Out(uint32_t* dst);

  uint32_t _bEnabled = 0;
  QetChunk* _pBase = nullptr;
  uint32_t _uLength = 0;
  Node* _pHead = nullptr;

private:
  // Orders the list by address (the unsigned comparison; list order among equal addresses,
  // as a selection sort taking the first smallest node gives).
  void _sortOffsetAddress();
  // Sorts, then gives every node its distance and size class and sets _uLength.
  void _buildOffsetAddress();
  void _freeNodes();

  Node* _pTail = nullptr;
  // While every field came after the one before, the list is in order and a new field beyond
  // the last cannot be listed yet: attaching and sorting then take no search.
  bool _bInOrder = true;
};
