// The trunk data format (VLDA): one chunk authored offline that holds the kit's animations.
// Below its trunk table lie each trunk's notices and branch records; below each branch record
// its chain records and leaf-control records; below each leaf control its four resource lists
// and its momentum lists; below each momentum list its module records, each with the
// parameter block whose layout its module id defines.
//
// The chunk is loaded whole and checked once (VelkSolveChunkVLDA), then read in place through
// the record views below. All fields are 32-bit little-endian words (floats IEEE single, times
// in frames) at the offsets the views name; every pointer field holds, as stored, an offset
// from the chunk's first byte (0 = none), and the one resolver, _velqHeader::resolve, turns
// such an offset into a place inside the image, never a word into a pointer (see
// kit2d/math/qet_chunk_adr.h). Solving walks the whole record graph and refuses the image,
// with a "[Velk][Err]" line on standard output, unless every table and record lies inside it
// on a 4-byte boundary and every index names a record; a non-null _velqHeader is therefore a
// checked image. Each view is made by a check of its record's extent, so a view is never
// outside its image; navigation answers a null view for an index out of range or a field
// that names nothing.
//
// Views are small values: the image (first byte and length) and the record's offset in it.
// Views of one record compare equal. The image stays live: records read their fields at each
// call, and the only writes are the relocated flag and _velqLeafControl::setLeafFlags.
#pragma once

#include <cstdint>
#include <cstring>

#include "kit2d/math/qet_chunk_adr.h"

class VelkMomServer;

class _velqRecord;

// The chunk header, and the image as a whole.
//
//   0 tag "VLDA"    12 flags (bit 8 relocated)   20 trunkNum   28 data type ('2': 32-bit data)
//   4, 8 not read   16 version 2004083102         24 POF0 offset 29 endian "LE" or "BE"
//   32 trunk table: trunkNum entries of pTrunkBlock (offset), optionParam (free word)
class _velqHeader {
public:
  static constexpr uint32_t kSize = 32;
  static constexpr uint32_t kTag = 0x41444C56;  // "VLDA" as a little-endian word
  static constexpr uint32_t kVersion = 2004083102;
  static constexpr uint32_t kTrunkEntrySize = 8;

  // No image.
  _velqHeader() = default;

  explicit operator bool() const { return _pBase != nullptr; }
  QetChunk* chunk() const { return QetChunkOf(_pBase); }
  uint8_t* bytes() const { return _pBase; }
  uint32_t size() const { return _uBytes; }

  uint32_t tag() const { return QetLoadU32(_pBase); }
  uint32_t flags() const { return QetLoadU32(_pBase + 12); }
  uint32_t version() const { return QetLoadU32(_pBase + 16); }
  uint32_t trunkNum() const { return QetLoadU32(_pBase + 20); }
  uint32_t pof0Offset() const { return QetLoadU32(_pBase + 24); }
  uint8_t dataType() const { return _pBase[28]; }
  // The two endian characters, as a little-endian 16-bit value ("LE" is 0x454C).
  uint16_t endian() const { return static_cast<uint16_t>(_pBase[29] | _pBase[30] << 8); }

  // The one resolver: the place of `need` bytes at a stored offset, or null for the offset 0
  // and for bytes that do not lie wholly inside the image.
  uint8_t* resolve(uint32_t offset, uint32_t need) const {
    if (offset == 0 || !contains(offset, need)) return nullptr;
    return _pBase + offset;
  }
  // Whether [offset, offset + need) lies inside the image.
  bool contains(uint64_t offset, uint64_t need) const {
    return _pBase != nullptr && offset <= _uBytes && need <= _uBytes - offset;
  }

private:
  _velqHeader(uint8_t* base, uint32_t bytes) : _pBase(base), _uBytes(bytes) {}

  uint8_t* _pBase = nullptr;
  uint32_t _uBytes = 0;

  friend class _velqRecord;
  friend _velqHeader VelkSolveChunkVLDA(QetChunk* chunk, uint32_t bytes, const VelkMomServer* blocks, const char* source);
};

// What every record view is: the image and where the record lies in it.
class _velqRecord {
public:
  explicit operator bool() const { return _pBase != nullptr; }
  // The record's offset in its image; 0 for a null view.
  uint32_t offset() const { return _uAt; }
  // The record's first byte; null for a null view.
  uint8_t* bytes() const { return _pBase != nullptr ? _pBase + _uAt : nullptr; }
  // The image the record lies in (null for a null view).
  _velqHeader image() const { return _velqHeader(_pBase, _uBytes); }

  friend bool operator==(const _velqRecord& a, const _velqRecord& b) {
    return a._pBase == b._pBase && a._uAt == b._uAt;
  }

protected:
  _velqRecord() = default;
  // The view of the `size` bytes at offset; null for the offset 0 and unless they lie inside
  // the image. Modules make views every frame: inline.
  _velqRecord(const _velqHeader& image, uint32_t offset, uint32_t size) {
    if (image.resolve(offset, size) == nullptr) return;
    _pBase = image._pBase;
    _uBytes = image._uBytes;
    _uAt = offset;
  }

  // Field words of the record (its extent was checked when the view was made).
  uint32_t u32(uint32_t at) const { return QetLoadU32(_pBase + _uAt + at); }
  int32_t i32(uint32_t at) const { return static_cast<int32_t>(u32(at)); }
  float f32(uint32_t at) const {
    const uint32_t bits = u32(at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

  // Entry i of the table of offsets that the field at tableAt names, with the count in the
  // field at countAt, as a view of kind V; null when i is not below the count or the table
  // entry or its target does not lie inside the image.
  template <class V>
  V entry(uint32_t countAt, uint32_t tableAt, uint32_t i) const {
    return V(image(), entryOffset(countAt, tableAt, i));
  }
  // The offset that entry i of such a table holds; 0 when there is none.
  uint32_t entryOffset(uint32_t countAt, uint32_t tableAt, uint32_t i) const;

  uint8_t* _pBase = nullptr;
  uint32_t _uBytes = 0;
  uint32_t _uAt = 0;
};

// A trunk's notice: when the trunk's time reaches `time`, its message callback receives
// (0, time, valueA, valueB).
class _velqTrunkNotice : public _velqRecord {
public:
  static constexpr uint32_t kSize = 12;
  _velqTrunkNotice() = default;
  _velqTrunkNotice(const _velqHeader& image, uint32_t offset) : _velqRecord(image, offset, kSize) {}

  float time() const { return f32(0); }
  int32_t valueA() const { return i32(4); }
  int32_t valueB() const { return i32(8); }
};

// A chain record, evaluated by the trunk when the branch that holds it ends.
class _velqBranchChain : public _velqRecord {
public:
  static constexpr uint32_t kSize = 12;
  _velqBranchChain() = default;
  _velqBranchChain(const _velqHeader& image, uint32_t offset) : _velqRecord(image, offset, kSize) {}

  // Bit 0: restart the target even when it runs; bit 1: start it at the ended branch's
  // origin matrix.
  uint32_t chainFlags() const { return u32(0); }
  uint32_t chainKeepRotation() const { return u32(4); }
  // Index into the trunk's branch table (below its branchNum in a solved image).
  uint32_t chainTarget() const { return u32(8); }
};

// Word 0: the index of a resource slot of the data instance (-1 = none). A reference that
// names a sprite carries a second word, the sprite's default pattern.
class _velqResourceRef : public _velqRecord {
public:
  static constexpr uint32_t kSize = 4;
  _velqResourceRef() = default;
  _velqResourceRef(const _velqHeader& image, uint32_t offset) : _velqRecord(image, offset, kSize) {}

  int32_t index() const { return i32(0); }
  // The second word; -1 when the image ends before it.
  int32_t defaultPattern() const;
};

// A parameter block, or a block that a block's offset field names: `size` bytes whose layout
// the module defines, all fields 32-bit words. Reads past the block give 0, and offsets
// resolve only to places inside the image.
class _velqMomParam : public _velqRecord {
public:
  _velqMomParam() = default;
  // The `bytes` bytes at offset; null unless they lie inside the image.
  _velqMomParam(const _velqHeader& image, uint32_t offset, uint32_t bytes)
      : _velqRecord(image, offset, bytes), _uSize(_pBase != nullptr ? bytes : 0) {}

  uint32_t size() const { return _uSize; }
  // The word at `at`; 0 when it does not lie inside the block.
  uint32_t word(uint32_t at) const { return inside(at, 4) ? u32(at) : 0; }
  int32_t wordS32(uint32_t at) const { return static_cast<int32_t>(word(at)); }
  float wordF32(uint32_t at) const { return inside(at, 4) ? f32(at) : 0.0f; }
  // The block of `bytes` bytes that the offset field at `at` names; null when the field lies
  // outside this block, holds 0 or names bytes outside the image.
  _velqMomParam block(uint32_t at, uint32_t bytes) const {
    if (!inside(at, 4)) return _velqMomParam();
    return _velqMomParam(image(), u32(at), bytes);
  }
  // The same as a place; null as above.
  uint8_t* resolve(uint32_t at, uint32_t need) const;

private:
  bool inside(uint32_t at, uint32_t n) const { return at <= _uSize && n <= _uSize - at; }
  uint32_t _uSize = 0;
};

// A module record.
class _velqMom : public _velqRecord {
public:
  static constexpr uint32_t kSize = 28;
  _velqMom() = default;
  _velqMom(const _velqHeader& image, uint32_t offset) : _velqRecord(image, offset, kSize) {}

  // Bit 0 call after the time window; 1 keep affection; 2 run on the trunk's nominal step;
  // 3 debug display.
  uint32_t momFlags() const { return u32(0); }
  uint32_t momId() const { return u32(4); }
  int32_t controlId() const { return i32(8); }
  float startTime() const { return f32(12); }
  float endTime() const { return f32(16); }  // negative: open
  // What the authoring tool wrote about the block's length, in a unit of its own: debugging
  // code may show it, but nothing bounds a block by it.
  uint32_t paramNum() const { return u32(20); }
  uint32_t pParam() const { return u32(24); }
  // The block of `bytes` bytes, the size the module kind's layout gives (VelkMomBlockBytes);
  // null when the record names none or it does not lie inside the image.
  _velqMomParam param(uint32_t bytes) const;
  // The same with the size the default module server registered for momId (0 for an id it
  // does not know): the block a writer of a module's fields may reach.
  _velqMomParam param() const;
};

// A momentum list: the module records of one chain, in chain order.
class _velqMomList : public _velqRecord {
public:
  static constexpr uint32_t kSize = 28;
  _velqMomList() = default;
  _velqMomList(const _velqHeader& image, uint32_t offset) : _velqRecord(image, offset, kSize) {}

  int32_t momListId() const { return i32(4); }
  uint32_t matrixMode() const { return u32(8); }
  uint32_t keepRotation() const { return u32(12); }
  int32_t nodeIndex() const { return i32(16); }
  uint32_t momNum() const { return u32(20); }
  // The stored offset of the table of module records (0 = none); mom(i) reads through it.
  uint32_t ppMom() const { return u32(24); }
  _velqMom mom(uint32_t i) const { return entry<_velqMom>(20, 24, i); }
};

// A leaf-control record: when and how a branch emits leaves, what they show and the module
// lists they run.
class _velqLeafControl : public _velqRecord {
public:
  static constexpr uint32_t kSize = 188;
  _velqLeafControl() = default;
  _velqLeafControl(const _velqHeader& image, uint32_t offset) : _velqRecord(image, offset, kSize) {}

  // Bit 0 notice on emission; 1 draws nothing of its own; 2, 3 sphere test; 4, 5 near/far
  // band; 8 own blend mode; 9 attach to the object of the leaf of attachIndex.
  uint32_t leafFlags() const { return u32(0); }
  // The one write of the kit into trunk data: it changes every leaf of the record.
  void setLeafFlags(uint32_t flags) const { QetStoreU32(_pBase + _uAt, flags); }
  int32_t leafControlId() const { return i32(4); }
  uint32_t inheritRotation() const { return u32(8); }
  float lifeMin() const { return f32(12); }
  float lifeMax() const { return f32(16); }
  float startTime() const { return f32(20); }
  float interval() const { return f32(28); }
  float emitTime() const { return f32(32); }
  float chance() const { return f32(36); }
  float makeMin() const { return f32(40); }
  float makeMax() const { return f32(44); }
  float nearDistance() const { return f32(48); }
  float farDistance() const { return f32(52); }
  float farChance() const { return f32(56); }
  float farMakeMin() const { return f32(60); }
  float farMakeMax() const { return f32(64); }
  int32_t noticeA() const { return i32(68); }
  int32_t noticeB() const { return i32(72); }
  float sphereRadius() const { return f32(76); }
  float clipNear() const { return f32(80); }
  float clipFar() const { return f32(84); }
  uint32_t blendMode() const { return u32(88); }
  uint32_t childCoordMode() const { return u32(92); }
  uint32_t childKeepRotation() const { return u32(96); }
  int32_t childNode() const { return i32(100); }
  // Index into the branch's leaf-control table (below its leafControlNum in a solved image
  // when flag bit 9 is set).
  uint32_t attachIndex() const { return u32(104); }
  uint32_t drawKind() const { return u32(108); }
  float quadLeft() const { return f32(112); }
  float quadBottom() const { return f32(116); }
  float quadRight() const { return f32(120); }
  float quadTop() const { return f32(124); }
  // 0 3D object, 1-3 nothing, 4 2D element, 5 camera, 6 screen, 7 light, 8 batched quad,
  // 9 resources only.
  uint32_t resourceType() const { return u32(128); }
  uint32_t resourceNum() const { return u32(132); }
  // The stored offsets of the four lists' tables and of the momentum-list table (0 = none).
  uint32_t ppResource() const { return u32(136); }
  uint32_t ppMotion() const { return u32(144); }
  uint32_t ppMorphMotion() const { return u32(152); }
  uint32_t ppTexture() const { return u32(160); }
  uint32_t ppMomList() const { return u32(184); }
  _velqResourceRef resource(uint32_t i) const { return entry<_velqResourceRef>(132, 136, i); }
  uint32_t motionNum() const { return u32(140); }
  _velqResourceRef motion(uint32_t i) const { return entry<_velqResourceRef>(140, 144, i); }
  uint32_t morphMotionNum() const { return u32(148); }
  _velqResourceRef morphMotion(uint32_t i) const { return entry<_velqResourceRef>(148, 152, i); }
  uint32_t textureNum() const { return u32(156); }
  _velqResourceRef texture(uint32_t i) const { return entry<_velqResourceRef>(156, 160, i); }
  uint32_t attributeFlags() const { return u32(164); }
  uint32_t momListNum() const { return u32(180); }
  // List 0 is the default list.
  _velqMomList momList(uint32_t i) const { return entry<_velqMomList>(180, 184, i); }
};

// A branch record.
class _velqBranchControl : public _velqRecord {
public:
  static constexpr uint32_t kSize = 72;
  _velqBranchControl() = default;
  _velqBranchControl(const _velqHeader& image, uint32_t offset) : _velqRecord(image, offset, kSize) {}

  // Bit 0 created at the trunk's start; 1 own matrix start; 2 leaves attribute flag 0x40
  // alone; 3, 4 sphere test; 5 notice on creation; 6, 7 distance test; 8 hierarchy layout;
  // 9 the value of attribute flag 0x40 while the branch draws. The whole 32-bit word.
  uint32_t branchFlags() const { return u32(0); }
  int32_t branchId() const { return i32(4); }
  float sphereRadius() const { return f32(8); }
  float farDistance() const { return f32(12); }
  float startDelay() const { return f32(16); }
  float endTime() const { return f32(20); }
  // 0 none, 2 follow the first leaf of branch coordBranch, other: the trunk's coordinate.
  uint32_t coordMode() const { return u32(24); }
  uint32_t coordBranch() const { return u32(28); }
  int32_t coordNode() const { return i32(32); }
  uint32_t coordKeepRotation() const { return u32(36); }
  int32_t noticeA() const { return i32(40); }
  int32_t noticeB() const { return i32(44); }
  uint32_t chainNum() const { return u32(48); }
  // The stored offsets of the chain and leaf-control tables (0 = none).
  uint32_t ppChain() const { return u32(52); }
  uint32_t ppLeafControl() const { return u32(68); }
  _velqBranchChain chain(uint32_t i) const { return entry<_velqBranchChain>(48, 52, i); }
  int32_t sortGroup() const { return i32(56); }
  int32_t repeatNum() const { return i32(60); }
  uint32_t leafControlNum() const { return u32(64); }
  _velqLeafControl leafControl(uint32_t i) const { return entry<_velqLeafControl>(64, 68, i); }
};

// A trunk record.
class _velqTrunkControl : public _velqRecord {
public:
  static constexpr uint32_t kSize = 44;
  _velqTrunkControl() = default;
  _velqTrunkControl(const _velqHeader& image, uint32_t offset) : _velqRecord(image, offset, kSize) {}

  // Bits 0, 1 sphere test; 3, 4 distance test; 5 debug display; 6 push the draw attribute;
  // 9 push the light server.
  uint32_t trunkFlags() const { return u32(4); }
  float sphereRadius() const { return f32(12); }
  float farDistance() const { return f32(16); }
  float startDelay() const { return f32(20); }
  float endTime() const { return f32(24); }
  uint32_t noticeNum() const { return u32(28); }
  // Ordered by time.
  // The stored offsets of the notice and branch tables (0 = none).
  uint32_t ppNotice() const { return u32(32); }
  uint32_t ppBranch() const { return u32(40); }
  _velqTrunkNotice notice(uint32_t i) const { return entry<_velqTrunkNotice>(28, 32, i); }
  uint32_t branchNum() const { return u32(36); }
  _velqBranchControl branch(uint32_t i) const { return entry<_velqBranchControl>(36, 40, i); }
};

// Checks the VLDA image of `bytes` bytes at chunk, as its header says (tag, data type and
// endian tag, version, POF0 table), and walks its record graph; sets the relocated flag.
// An image that carries the flag already skips the header's checks but not the walk. Gives
// the image, or a null header after its "[Velk][Err]" lines on standard output (one ERROR
// line naming source instead, when the caller gives one: velk_report.h).
// Each module record's parameter block is bounded by the block size that the default module
// server registered for its id (the second form: the size that `blocks` registered), never by
// its paramNum; an id without a registration has no block to bound.
_velqHeader VelkSolveChunkVLDA(QetChunk* chunk, uint32_t bytes);
_velqHeader VelkSolveChunkVLDA(QetChunk* chunk, uint32_t bytes, const VelkMomServer* blocks,
                               const char* source = nullptr);
// 1 when chunk is given, holds the 20 header bytes, its tag is "VLDA" and its version is
// 2004083102.
int VelkVersionCheckVLDA(const QetChunk* chunk, uint32_t bytes);
// trunkNum; 0 for no image or a wrong tag.
uint32_t VelkGetTrunkNum(const _velqHeader* header);
// optionParam of trunk entry n; 0 for no image, a wrong tag or n >= trunkNum.
uint32_t VelkGetTrunkParam(const _velqHeader* header, uint32_t n);
// The trunk record of entry n (its block plus the block's offset word 8); null for no image,
// a wrong tag, n >= trunkNum or a null block.
_velqTrunkControl VelkGetTrunkData(const _velqHeader* header, uint32_t n);
