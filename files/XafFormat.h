// The stored form of an archive: the 256-byte header and the records of its table. The only
// place that knows the byte layout. A big-endian archive is converted in place once (header
// fields and record fields byte-reversed); after that every field is read in the machine's
// order, which on this program's machines is little-endian.
#pragma once

#include <cstdint>

namespace gorlan::xaf {

constexpr uint32_t kHeaderSize = 256;
constexpr uint32_t kRecordSizeV1 = 96;   // major version 1
constexpr uint32_t kRecordSizeV2 = 176;  // major version 2 and above
constexpr uint32_t kNameSizeV1 = 64;
constexpr uint32_t kNameSizeV2 = 128;
constexpr uint32_t kMinVersion = 0x10002;
constexpr uint32_t kMinBlockSize = 256;

// Record types (bits 0 to 7 of the kind word).
constexpr uint32_t kTypeDirectory = 0;
constexpr uint32_t kTypeFile = 1;
constexpr uint32_t kTypeInnerFile = 2;

struct Header {
  uint32_t version;  // (major << 16) | minor
  uint32_t blockSize;
  uint32_t recordCount;
  uint32_t directoryCount;
  uint32_t fileCount;
  uint64_t value24;
  uint64_t headerBlocks;
  uint64_t value40;
  uint32_t partCount;
  uint32_t value180;
};

// One record of the table as stored (after conversion).
struct TableRecord {
  const unsigned char* name;  // the name field, nameSize bytes, not necessarily terminated
  uint32_t nameSize;
  uint32_t kind;
  int32_t parent;
  int32_t next;
  int32_t child;
  uint32_t userAttribute;  // 0 in layout 1
  uint32_t size;
  uint32_t storedSize;
  uint64_t location;
};

// "xaf" followed by a byte-order character '0' or '1'.
bool hasMagic(const unsigned char* header);
bool isBigEndian(const unsigned char* header);
// Byte-reverses the header fields of a big-endian archive in place.
void convertHeader(unsigned char* header);
// Byte-reverses the numeric fields of one record in place.
void convertRecord(unsigned char* record, uint32_t recordSize);
Header readHeader(const unsigned char* header);
uint32_t recordSizeOf(uint32_t version);
TableRecord readRecord(const unsigned char* record, uint32_t recordSize);

inline uint32_t recordType(uint32_t kind) { return kind & 0xFFu; }
inline uint32_t compressKind(uint32_t kind) { return (kind >> 8) & 0xFFu; }
inline uint32_t encryptKind(uint32_t kind) { return (kind >> 16) & 0xFFu; }
inline uint32_t startBlockOf(uint64_t location) { return static_cast<uint32_t>(location); }
inline uint32_t partOf(uint64_t location) { return static_cast<uint32_t>(location >> 56); }

// The first block of a part file: "xafs" and the part number, little-endian.
bool isPartBlock(const unsigned char* block, uint32_t partNumber);

}  // namespace gorlan::xaf
