// The resource pack (VLRS): one relocatable image that holds the resources of a 2D screen
// (scene databases of models and textures, animation databases, text tables, cameras), each
// entry an object stream with a virtual resource id.
//
//   0 tag "VLRS"    12 flags (bit 8 relocated)   20 entry count n
//   4, 8 not read   16 version 2004083102         24 POF0 offset
//   28 n entries of 8 bytes: data (offset of the entry's object stream), virtual id
//
// As with the trunk data (kit2d/velk_data_format.h) every pointer field keeps its stored
// offset from the image's first byte (0 = none) and the readers resolve it, with the image's
// length, to a place inside the image. Solving checks the header, the entry table, every
// entry's stream (its offset and the length its own header gives) and the POF0 table against
// the image, once; a non-null _velxHeader is therefore a checked pack.
//
// An entry's stream length comes from its first words: "KORX": the u32 at 8 plus the 16
// header bytes; "XROK" (a big-endian stream): the same word byte-swapped plus 16; anything
// else: the u32 at 4.
#pragma once

#include <cstdint>

#include "kit2d/math/qet_chunk_adr.h"

// The pack as a whole: its first byte and its length.
class _velxHeader {
public:
  static constexpr uint32_t kSize = 28;
  static constexpr uint32_t kTag = 0x53524C56;  // "VLRS" as a little-endian word
  static constexpr uint32_t kVersion = 2004083102;
  static constexpr uint32_t kEntrySize = 8;

  // No pack.
  _velxHeader() = default;

  explicit operator bool() const { return _pBase != nullptr; }
  QetChunk* chunk() const { return QetChunkOf(_pBase); }
  uint8_t* bytes() const { return _pBase; }
  uint32_t size() const { return _uBytes; }

  uint32_t tag() const { return QetLoadU32(_pBase); }
  uint32_t flags() const { return QetLoadU32(_pBase + 12) & 0xFFFF; }
  uint32_t version() const { return QetLoadU32(_pBase + 16); }
  uint32_t resourceNum() const { return QetLoadU32(_pBase + 20); }
  uint32_t pof0Offset() const { return QetLoadU32(_pBase + 24); }
  // Entry i's words (i below resourceNum, which solving checked against the image).
  uint32_t entryData(uint32_t i) const { return QetLoadU32(_pBase + kSize + kEntrySize * i); }
  int32_t entryVirtualId(uint32_t i) const {
    return static_cast<int32_t>(QetLoadU32(_pBase + kSize + kEntrySize * i + 4));
  }

private:
  _velxHeader(uint8_t* base, uint32_t bytes) : _pBase(base), _uBytes(bytes) {}

  uint8_t* _pBase = nullptr;
  uint32_t _uBytes = 0;

  friend _velxHeader VelkSolveChunkVLRS(QetChunk* chunk, uint32_t bytes, const char* source);
};

// The length of the object stream at `stream` as its header gives it; 0 when fewer than
// `available` bytes hold the header words it needs or the stream would run past them.
uint32_t VelkGetStreamLength(const uint8_t* stream, uint32_t available);

// Checks the pack of `bytes` bytes at chunk and relocates it once, in this order: a null
// chunk ("[Velk][Err]VLRS chunk is NULL."); the tag, and a header and entry table, and every
// entry's stream, inside the image ("[Velk][Err]VLRS is wrong."); with the relocated flag set
// nothing more is checked; the version ("[Velk][Err]VLRS(Velostra Resource Data) Version is
// incorrect." and the two version lines); the POF0 block and its table ("[Velk][Err]Not found
// POF0."). Then the flag is set. Gives the pack, or a null header after its message (one
// ERROR line naming source instead, when the caller gives one: velk_report.h).
_velxHeader VelkSolveChunkVLRS(QetChunk* chunk, uint32_t bytes, const char* source = nullptr);
// True when the chunk holds the 20 header bytes, its tag is "VLRS" and its version 2004083102.
bool VelkVersionCheckVLRS(const QetChunk* chunk, uint32_t bytes);
// n; 0 for no pack or a wrong tag.
uint32_t VelkGetResourceNum(const _velxHeader* pack);
// The virtual id of entry i; 0 for no pack, a wrong tag or i >= n. The entry number is 32-bit:
// its low 32 bits count.
int32_t VelkGetVirtualResourceId(const _velxHeader* pack, unsigned long i);
// The first byte of entry i's object stream; null in the same cases and for an entry without
// data (offset 0).
QetChunk* VelkGetResourceData(const _velxHeader* pack, unsigned long i);
// The length of entry i's stream (VelkGetStreamLength, inside the pack); 0 where the data is
// null.
uint32_t VelkGetResourceDataSize(const _velxHeader* pack, unsigned long i);
