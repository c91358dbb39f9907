// The track resources of a cut: each holds the byte image of one track record, borrowed from a
// cut pack in memory or read whole from a loose file, and derives its fields from it only after
// checking every offset, count and size against the image (in 64 bits). A record that does not
// check leaves the resource empty (isValid false): its owner treats the track as absent.
//
// The records (little-endian):
//   DEMOANIM      i32 F, i32 N, u32 flags, N x char[64] node names, F x N transforms of 28 bytes
//                 (40 with flag bit 0: scale), then the blocks of bits 1, 2, 3, 5, 6 (i32 x F
//                 each), 4 (three f32, then F x three f32) and 7 (i32 x F) in that order
//   DEMOSHAPE     i32 F, i32 K, K x {i16 expression, i16 mouth}, i32 W, i32 default key, then W
//                 weight headers {i32 key, i32 s, i32 e, (e - s + 1) x f32}
//   DEMOCAMERA    i32 F, F x 44 bytes {eye, target, fov, dof on, dof scale, bias, blur}
//   DEMOLIGHT     i32 F, u32 flags (bit 0 constant), 1 or F x three f32 directions
//   DEMOMATERIAL  i32 F, i32 M, M x u32 block offset, M x char[64] names; a block: u32 channel
//                 flags (bit 0 alpha, bit 1 colour) then F frames of S f32
//   DEMOCAR       i32 F, i32 Q, Q x 68-byte entries (a car name first), F x Q transforms of 32
//                 bytes {position, quaternion, u32 state}; more than two cars are cut to two
//   DEMOAUDIO     u32, i32 clip count, clips of 72 bytes {i32 start, i32 end, char[64] name}
//   DEMOVOST      i32 F, i32 O, O x u32 object offset; an object: i32 kind (0 glare, 1 mirrored
//                 glare, 2 focus lines) then 44 bytes (glare) or 4 bytes (lines) per frame
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"

class cDemoResourceBase {
public:
  static constexpr uint32_t kFLAG_OWNS_DATA = 1u << 0;

  cDemoResourceBase() = default;
  virtual ~cDemoResourceBase();
  cDemoResourceBase(const cDemoResourceBase&) = delete;
  cDemoResourceBase& operator=(const cDemoResourceBase&) = delete;

  // Borrows size bytes at record (the record and whatever follows it in its image); false
  // when the record does not check (the resource is then empty).
  bool initialize(const uint8_t* record, size_t size);
  // Reads a loose file whole (owned); false when it does not open or does not check.
  bool initialize(const char* path);
  void terminate();

  bool isValid() const { return data != nullptr; }
  const uint8_t* getData() const { return data; }
  size_t getSize() const { return size; }

  const uint8_t* data = nullptr;
  size_t size = 0;
  uint32_t flags = 0;

protected:
  // Derives the typed fields from data; false when the record does not check.
  virtual bool setup() = 0;
  virtual void cleanup() = 0;

private:
  bool adopt(const uint8_t* record, size_t bytes, bool owned);
};

class cDemoAnimResource : public cDemoResourceBase {
public:
  static constexpr uint32_t kFLAG_SCALE = 1u << 0;
  static constexpr uint32_t kFLAG_LEFT_HAND = 1u << 1;
  static constexpr uint32_t kFLAG_RIGHT_HAND = 1u << 2;
  static constexpr uint32_t kFLAG_EYE = 1u << 3;
  static constexpr uint32_t kFLAG_LIP = 1u << 4;
  static constexpr uint32_t kFLAG_AURA = 1u << 5;
  static constexpr uint32_t kFLAG_MIST = 1u << 6;
  static constexpr uint32_t kFLAG_TAIL = 1u << 7;
  static constexpr uint32_t kNameSize = 64;

  int32_t getFrameCount() const { return frameCount; }
  int32_t getNodeCount() const { return nodeCount; }
  uint32_t getFlags() const { return recordFlags; }
  uint32_t getStride() const { return stride; }
  const uint8_t* getNodeName(int32_t node) const;
  // The first transform (node 0) of a frame, the frame clamped to 0..F-1; null when empty.
  const uint8_t* getTransform(int32_t frame) const;
  const uint8_t* getTransformByIndex(int64_t index) const;
  // The i32 of a per-frame block at that frame (clamped); fallback when the block is absent.
  int32_t getBlockValue(const uint8_t* block, int32_t frame, int32_t fallback) const;

  const uint8_t* pNodeNames = nullptr;
  const uint8_t* pTransforms = nullptr;
  const uint8_t* pLeftHand = nullptr;
  const uint8_t* pRightHand = nullptr;
  const uint8_t* pEye = nullptr;
  const uint8_t* pAura = nullptr;
  const uint8_t* pMist = nullptr;
  const uint8_t* pLipParams = nullptr;
  const uint8_t* pLipPoints = nullptr;
  const uint8_t* pTail = nullptr;

protected:
  bool setup() override;
  void cleanup() override;

private:
  int32_t frameCount = 0;
  int32_t nodeCount = 0;
  uint32_t recordFlags = 0;
  uint32_t stride = 28;
};

class cDemoShapeResource : public cDemoResourceBase {
public:
  static constexpr int32_t weightSearchDuration = 64;

  int32_t getFrameCount() const { return frameCount; }
  int32_t getKeyCount() const { return keyCount; }
  int32_t getWeightHeaderCount() const { return static_cast<int32_t>(headers.size()); }
  int32_t getDefaultKey() const { return defaultKey; }
  // Key index k as {expression, mouth}; false outside the table.
  bool getKey(int32_t k, int16_t& expression, int16_t& mouth) const;
  const uint8_t* getKeyRecord(int32_t k) const;

  // Weight headers by position (0 to W - 1), -1 for none.
  int32_t findWeightHeader(int32_t frame) const;
  int32_t findWeightHeaderByAllSearch(int32_t frame) const;
  int32_t getNextWeightHeader(int32_t header) const;
  int32_t headerKey(int32_t header) const;
  int32_t headerStart(int32_t header) const;
  int32_t headerEnd(int32_t header) const;
  float headerWeight(int32_t header, int32_t d) const;
  const uint8_t* headerRecord(int32_t header) const;
  // The search table: the header in force at frames 0, 64, 128, ...
  void createWeightSearchTable();
  const std::vector<int32_t>& getSearchTable() const { return searchTable; }
  size_t getRecordLength() const { return recordLength; }

protected:
  bool setup() override;
  void cleanup() override;

private:
  int32_t frameCount = 0;
  int32_t keyCount = 0;
  int32_t defaultKey = -1;
  std::vector<uint32_t> headers;  // offsets of the checked weight headers
  std::vector<int32_t> searchTable;
  size_t recordLength = 0;
};

class cDemoCameraResource : public cDemoResourceBase {
public:
  static constexpr uint32_t kRecordSize = 44;
  int32_t getFrameCount() const { return frameCount; }
  const uint8_t* getRecord(int32_t index) const;  // no clamping; null outside

protected:
  bool setup() override;
  void cleanup() override { frameCount = 0; }

private:
  int32_t frameCount = 0;
};

class cDemoLightResource : public cDemoResourceBase {
public:
  static constexpr uint32_t kFLAG_CONSTANT = 1u << 0;
  static constexpr uint32_t kRecordSize = 12;
  int32_t getFrameCount() const { return frameCount; }
  bool isConstant() const { return (recordFlags & kFLAG_CONSTANT) != 0; }
  // The light record of the frame (clamped), the single one when constant.
  const uint8_t* getTransform(int32_t frame) const;
  const uint8_t* getRecord(int32_t index) const;

protected:
  bool setup() override;
  void cleanup() override { frameCount = 0; }

private:
  int32_t frameCount = 0;
  uint32_t recordFlags = 0;
};

class cDemoMaterialResource : public cDemoResourceBase {
public:
  static constexpr uint32_t kNameSize = 64;
  int32_t getFrameCount() const { return frameCount; }
  int32_t getMaterialCount() const { return materialCount; }
  const uint8_t* getMaterialName(int32_t m) const;
  // The material's value block (its channel flags first); null outside.
  const uint8_t* getBlock(int32_t m) const;

protected:
  bool setup() override;
  void cleanup() override { frameCount = materialCount = 0; }

private:
  int32_t frameCount = 0;
  int32_t materialCount = 0;
};

class cDemoCarResource : public cDemoResourceBase {
public:
  static constexpr int32_t kMaxCars = 2;
  static constexpr uint32_t kEntrySize = 68;
  static constexpr uint32_t kTransformSize = 32;
  // The car identifier of an entry's name (the cut cars' table, cDemoCarModel::getCarId).
  static int32_t (*pfnGetCarId)(const char* name);

  int32_t getFrameCount() const { return frameCount; }
  int32_t getCarCount() const { return carCount; }
  int32_t getStoredCarCount() const { return storedCount; }
  const uint8_t* getEntry(int32_t car) const;
  int32_t getCarId(int32_t car) const { return car >= 0 && car < carCount ? carIds[static_cast<size_t>(car)] : -1; }
  // The transform of car q at frame f (both clamped); null when empty.
  const uint8_t* getTransform(int32_t frame, int32_t car) const;
  const uint8_t* getTransformByIndex(int64_t index) const;

protected:
  bool setup() override;
  void cleanup() override;

private:
  int32_t frameCount = 0;
  int32_t carCount = 0;
  int32_t storedCount = 0;
  std::vector<int32_t> carIds;
};

class cDemoAudioResource : public cDemoResourceBase {
public:
  static constexpr uint32_t kClipSize = 72;
  static constexpr uint32_t kNameSize = 64;
  int32_t getClipCount() const { return clipCount; }
  const uint8_t* getClip(int32_t i) const;
  int32_t getClipStart(int32_t i) const;
  int32_t getClipEnd(int32_t i) const;
  // The clip's name and its caption identifier (characters 6 to 11).
  void getClipName(int32_t i, char* out, size_t size) const;
  void getCaptionIdentifier(int32_t i, char* out, size_t size) const;

protected:
  bool setup() override;
  void cleanup() override { clipCount = 0; }

private:
  int32_t clipCount = 0;
};

class cDemoCaption;

class cDemoCaptionResource : public cDemoResourceBase {
public:
  static constexpr uint32_t kEntrySize = 16;
  static constexpr uint32_t kLineBytes = 64;
  static constexpr int32_t kMaxLines = 8;
  static constexpr int32_t kNameSize = 128;

  bool initialize(const char* path, const char* name);
  bool initialize(const uint8_t* image, size_t size, const char* name);
  using cDemoResourceBase::initialize;

  // The index of the first searched entry whose identifier matches the text's value, or -1.
  int32_t searchIdentifier(const char* text) const;
  // The value searchIdentifier looks for.
  static int32_t identifierValue(const char* text);
  // A new caption of entry index (the caller owns it); null without one or without text.
  cDemoCaption* createCaption(int32_t index) const;
  int32_t getEntryCount() const { return entryCount; }
  const char* getName() const { return name; }

protected:
  bool setup() override;
  void cleanup() override;

private:
  int32_t searchCount = 0;
  int32_t entryCount = 0;
  char name[kNameSize] = {};
};

class cDemoVelostraResource : public cDemoResourceBase {
public:
  static constexpr int32_t kKIND_GLARE = 0;
  static constexpr int32_t kKIND_GLARE_MIRROR = 1;
  static constexpr int32_t kKIND_FOCUS_LINES = 2;
  static constexpr uint32_t kGlareRecordSize = 44;
  int32_t getFrameCount() const { return frameCount; }
  int32_t getObjectCount() const { return objectCount; }
  // The object's kind, -1 for an object that makes nothing (unknown kind or records that do not
  // fit).
  int32_t getObjectKind(int32_t i) const;
  // The object's record of a frame (clamped); null for an object that makes nothing.
  const uint8_t* getObjectFrame(int32_t i, int32_t frame) const;

protected:
  bool setup() override;
  void cleanup() override;

private:
  int32_t frameCount = 0;
  int32_t objectCount = 0;
  std::vector<int32_t> kinds;
  std::vector<uint32_t> offsets;
};

// ---- Iterators ------------------------------------------------------------------------------

class cDemoAnimIterator {
public:
  void initialize(const cDemoAnimResource* resource, int32_t frame);
  // Frame f, node 0.
  void setFrame(int32_t frame);
  // The index (frame x N + node) kept within frames 0..F-1 and 0 or later.
  int64_t testOverrun(int64_t index) const;
  int64_t testUnderrun(int64_t index) const;
  // One node on: current = testOverrun(current + 1).
  void next() { current = testOverrun(current + 1); }
  const uint8_t* getCurrent() const;
  int64_t getIndex() const { return current; }
  int32_t getFrame() const;
  void createMatrix(_sSerial::_sMatrix34& matrix) const;
  float getScaleX() const;
  float getScaleY() const;
  float getScaleZ() const;
  void getScale(_sSerial::_sVector3d& scale) const;
  void getLipnTeethPoint(int32_t frame, _sSerial::_sVector3d& point) const;

private:
  const cDemoAnimResource* pResource = nullptr;
  int64_t current = 0;
};

class cDemoShapeIterator {
public:
  void initialize(const cDemoShapeResource* resource, int32_t frame);
  void setFrame(int32_t frame);
  void operator++(int);
  void operator--(int);
  void operator+=(int32_t n);
  void operator-=(int32_t n);
  const uint8_t* getShapeKey(int32_t index) const;
  float getWeight() const;
  int32_t getFrame() const { return frame; }
  int32_t getHeader() const { return header; }
  int32_t getPreviousKey() const { return previousKey; }
  int32_t getCurrentKey() const;

private:
  void seek();
  const cDemoShapeResource* pResource = nullptr;
  int32_t header = -1;
  int32_t previousKey = -1;
  int32_t frame = 0;
};

class cDemoCameraIterator {
public:
  void initialize(const cDemoCameraResource* resource, int32_t frame) {
    pResource = resource;
    setFrame(frame);
  }
  void setFrame(int32_t frame) { current = testOverrun(frame < 0 ? 0 : frame); }
  int32_t testOverrun(int32_t index) const;
  int32_t testUnderrun(int32_t index) const { return index < 0 ? 0 : index; }
  void next() { current = testOverrun(current + 1); }
  const uint8_t* getCurrent() const { return pResource != nullptr ? pResource->getRecord(current) : nullptr; }
  int32_t getIndex() const { return current; }

private:
  const cDemoCameraResource* pResource = nullptr;
  int32_t current = 0;
};

class cDemoLightIterator {
public:
  void initialize(const cDemoLightResource* resource, int32_t frame) {
    pResource = resource;
    setFrame(frame);
  }
  void setFrame(int32_t frame) { current = testOverrun(frame < 0 ? 0 : frame); }
  int32_t testOverrun(int32_t index) const;
  int32_t testUnderrun(int32_t index) const;
  void next() { current = testOverrun(current + 1); }
  const uint8_t* getCurrent() const { return pResource != nullptr ? pResource->getRecord(current) : nullptr; }
  int32_t getFrame() const;

private:
  const cDemoLightResource* pResource = nullptr;
  int32_t current = 0;
};

class cDemoMaterialIterator {
public:
  // False (nothing to read) for a material outside the resource.
  bool initialize(const cDemoMaterialResource* resource, int32_t material, int32_t frame);
  void setFrame(int32_t frame) { current = testOverrun(testUnderrun(frame)); }
  int32_t getFrame() const { return current; }
  int32_t testUnderrun(int32_t frame) const { return frame < 0 ? 0 : frame; }
  int32_t testOverrun(int32_t frame) const;
  void next() { current = testOverrun(current + 1); }
  // Value i of the current frame (0 to stride - 1), 0 outside.
  float getValue(int32_t i) const;
  float getAlpha() const { return alphaIndex >= 0 ? getValue(alphaIndex) : 1.0f; }
  uint32_t getChannelFlags() const { return channelFlags; }
  int32_t getStride() const { return stride; }
  int32_t getAlphaIndex() const { return alphaIndex; }
  int32_t getColorIndex() const { return colorIndex; }
  static uint8_t float2u8(float value);

private:
  const cDemoMaterialResource* pResource = nullptr;
  const uint8_t* pBlock = nullptr;
  uint32_t channelFlags = 0;
  int32_t stride = 0;
  int32_t alphaIndex = -1;
  int32_t colorIndex = -1;
  int32_t current = 0;
};

class cDemoCarIterator {
public:
  void initialize(const cDemoCarResource* resource, int32_t frame) {
    pResource = resource;
    setFrame(frame);
  }
  void setFrame(int32_t frame);
  int64_t testOverrun(int64_t index) const;
  int64_t testUnderrun(int64_t index) const;
  void next() { current = testOverrun(current + 1); }
  const uint8_t* getCurrent() const { return pResource != nullptr ? pResource->getTransformByIndex(current) : nullptr; }
  int64_t getIndex() const { return current; }
  int32_t getFrame() const { return static_cast<int32_t>(current / stride()); }
  void createMatrix(_sSerial::_sMatrix34& matrix) const;
  uint32_t getState() const;

private:
  int64_t stride() const;
  const cDemoCarResource* pResource = nullptr;
  int64_t current = 0;
};

class cDemoAudioIterator {
public:
  void initialize(const cDemoAudioResource* resource) {
    pResource = resource;
    current = 0;
  }
  bool canContinue() const { return pResource != nullptr && current >= 0 && current < pResource->getClipCount(); }
  int32_t testUnderrun(int32_t clip) const { return clip < 0 ? 0 : clip; }
  int32_t testOverrun(int32_t clip) const;
  void next() { ++current; }
  int32_t getIndex() const { return current; }
  const uint8_t* getCurrent() const { return pResource != nullptr ? pResource->getClip(current) : nullptr; }

private:
  const cDemoAudioResource* pResource = nullptr;
  int32_t current = 0;
};

// Quaternion (x, y, z, w) and translation to a matrix: T times R.
void demoQuaternionMatrix(const uint8_t* transform, _sSerial::_sMatrix34& matrix);
