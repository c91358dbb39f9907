/*
 * Checks the binary records of a cut (node animation, shape keys, camera, light, material, cars,
 * audio, overlays) and gives frame-wise access to them. A resource takes its bytes through
 * initialize(), which drops the old record and runs the type's setup(); only a record whose tables
 * fit its size is kept. The getters then return pointers straight into those bytes, so they are
 * valid only until terminate(). The iterators hold a plain pointer to a resource plus a position,
 * and must not outlive it. Most of them pull a position outside the track back to its first or
 * last frame.
 */
#include "game/character/DemoResource.h"

#include "game/character/DemoCar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "game/character/DemoBytes.h"
#include "platform/RegularFile.h"

using demo_bytes::f32;
using demo_bytes::fits;
using demo_bytes::fitsArray;
using demo_bytes::i32;
using demo_bytes::u32;

// ---- Base -------------------------------------------------------------------------------------

cDemoResourceBase::~cDemoResourceBase() {
  // The derived part is already destroyed here, so the bytes are freed directly and not through
  // terminate(), which also calls cleanup().
  if ((flags & kFLAG_OWNS_DATA) != 0) delete[] data;
}

bool cDemoResourceBase::adopt(const uint8_t* record, size_t bytes, bool owned) {
  data = record;
  size = bytes;
  // Ownership is recorded before setup() runs, so that the terminate() of a failed setup frees an
  // owned buffer too.
  flags = owned ? kFLAG_OWNS_DATA : 0u;
  if (data != nullptr && setup()) return true;
  terminate();
  return false;
}

bool cDemoResourceBase::initialize(const uint8_t* record, size_t bytes) {
  // The record is borrowed: the caller keeps the bytes alive for as long as this resource or an
  // iterator over it is in use.
  terminate();
  return adopt(record, record != nullptr ? bytes : 0, false);
}

bool cDemoResourceBase::initialize(const char* path) {
  terminate();
  // The record's offsets and sizes are 32-bit: a longer file is no demo record.
  uint64_t bytes = 0;
  FILE* f = zuvo::openRegularFile(path, "demo record", zuvo::kLargestWholeRead, &bytes, zuvo::MissingFile::kQuiet);
  if (f == nullptr) return false;
  if (bytes == 0) {
    std::fclose(f);
    return false;
  }
  const size_t n = static_cast<size_t>(bytes);
  auto* buffer = new (std::nothrow) uint8_t[n];
  // A short read counts as a failure, since setup() would otherwise check the tables against bytes
  // that were never filled.
  const bool read = buffer != nullptr && std::fread(buffer, 1, n, f) == n;
  std::fclose(f);
  if (!read) {
    delete[] buffer;
    return false;
  }
  return adopt(buffer, n, true);
}

void cDemoResourceBase::terminate() {
  if ((flags & kFLAG_OWNS_DATA) != 0) delete[] data;
  data = nullptr;
  size = 0;
  flags = 0;
  cleanup();
}

// A transform starts with three floats of translation, then the quaternion x, y, z, w from byte
// 12. The quaternion is used as stored, so it has to be of unit length. With z = w = 0.7071 the
// first row becomes (0, -1, 0) and the second (1, 0, 0), a quarter turn about z. The translation
// goes to column 3.
void demoQuaternionMatrix(const uint8_t* t, _sSerial::_sMatrix34& m) {
  const float x = f32(t + 12), y = f32(t + 16), z = f32(t + 20), w = f32(t + 24);
  m.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  m.m[0][1] = 2.0f * (x * y - z * w);
  m.m[0][2] = 2.0f * (x * z + y * w);
  m.m[1][0] = 2.0f * (x * y + z * w);
  m.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
  m.m[1][2] = 2.0f * (y * z - x * w);
  m.m[2][0] = 2.0f * (x * z - y * w);
  m.m[2][1] = 2.0f * (y * z + x * w);
  m.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
  m.m[0][3] = f32(t);
  m.m[1][3] = f32(t + 4);
  m.m[2][3] = f32(t + 8);
}

// ---- Node animation ---------------------------------------------------------------------------

bool cDemoAnimResource::setup() {
  if (size < 12) return false;
  frameCount = i32(data);
  nodeCount = i32(data + 4);
  recordFlags = u32(data + 8);
  if (frameCount < 0 || nodeCount < 0) return false;
  // Translation and quaternion are 7 floats, 28 bytes; a scale adds 3 more, 40 bytes.
  stride = (recordFlags & kFLAG_SCALE) != 0 ? 40u : 28u;
  const uint64_t F = static_cast<uint64_t>(frameCount);
  const uint64_t N = static_cast<uint64_t>(nodeCount);
  uint64_t at = 12;
  if (!fitsArray(at, N, kNameSize, size)) return false;
  pNodeNames = data + at;
  at += N * kNameSize;
  const uint64_t transforms = F * N;  // both below 2^31: no wrap
  if (!fitsArray(at, transforms, stride, size)) return false;
  pTransforms = data + at;
  at += transforms * stride;
  // The optional blocks follow the transforms in this order, and an absent one takes no room, so
  // the two arrays must stay in step with each other and with the record. With 10 frames and only
  // the right-hand bit set, that block starts right behind the transforms and is 40 bytes long.
  const uint32_t blockBits[] = {kFLAG_LEFT_HAND, kFLAG_RIGHT_HAND, kFLAG_EYE, kFLAG_AURA, kFLAG_MIST};
  const uint8_t** blocks[] = {&pLeftHand, &pRightHand, &pEye, &pAura, &pMist};
  for (int i = 0; i < 5; ++i) {
    *blocks[i] = nullptr;
    if ((recordFlags & blockBits[i]) == 0) continue;
    if (!fitsArray(at, F, 4, size)) return false;
    *blocks[i] = data + at;
    at += F * 4;
  }
  pLipParams = pLipPoints = nullptr;
  if ((recordFlags & kFLAG_LIP) != 0) {
    // One fixed group of 12 bytes comes first, then a point of three floats for each frame.
    if (!fits(at, 12, size) || !fitsArray(at + 12, F, 12, size)) return false;
    pLipParams = data + at;
    pLipPoints = data + at + 12;
    at += 12 + F * 12;
  }
  pTail = nullptr;
  if ((recordFlags & kFLAG_TAIL) != 0) {
    if (!fitsArray(at, F, 4, size)) return false;
    pTail = data + at;
  }
  return true;
}

void cDemoAnimResource::cleanup() {
  frameCount = nodeCount = 0;
  recordFlags = 0;
  stride = 28;
  pNodeNames = pTransforms = pLeftHand = pRightHand = pEye = pAura = pMist = pLipParams = pLipPoints = pTail = nullptr;
}

const uint8_t* cDemoAnimResource::getNodeName(int32_t node) const {
  return pNodeNames != nullptr && node >= 0 && node < nodeCount ? pNodeNames + static_cast<size_t>(node) * kNameSize : nullptr;
}

const uint8_t* cDemoAnimResource::getTransform(int32_t frame) const {
  if (pTransforms == nullptr || frameCount <= 0 || nodeCount <= 0) return nullptr;
  // A frame outside the track gives the nearest valid one, while getTransformByIndex() answers
  // null to a bad index. The transforms lie frame by frame: with 3 nodes, frame 2 starts at index
  // 6, byte 168 at a stride of 28.
  frame = std::clamp(frame, 0, frameCount - 1);
  return getTransformByIndex(static_cast<int64_t>(frame) * nodeCount);
}

const uint8_t* cDemoAnimResource::getTransformByIndex(int64_t index) const {
  const int64_t total = static_cast<int64_t>(frameCount) * nodeCount;
  if (pTransforms == nullptr || index < 0 || index >= total) return nullptr;
  return pTransforms + static_cast<size_t>(index) * stride;
}

// Absent blocks and tracks without frames give the fallback, so callers need not test the block
// pointer first.
int32_t cDemoAnimResource::getBlockValue(const uint8_t* block, int32_t frame, int32_t fallback) const {
  if (block == nullptr || frameCount <= 0) return fallback;
  frame = std::clamp(frame, 0, frameCount - 1);
  return i32(block + static_cast<size_t>(frame) * 4);
}

// ---- Shape keys -------------------------------------------------------------------------------

bool cDemoShapeResource::setup() {
  if (size < 8) return false;
  frameCount = i32(data);
  keyCount = i32(data + 4);
  if (frameCount < 0 || keyCount < 0) return false;
  // The keys are followed by the header count and the default key, which is why 8 more bytes must
  // fit after them.
  const uint64_t keysEnd = 8 + static_cast<uint64_t>(keyCount) * 4;
  if (!fits(keysEnd, 8, size)) return false;
  const int32_t W = i32(data + keysEnd);
  defaultKey = i32(data + keysEnd + 4);
  if (W < 0) return false;
  headers.clear();
  uint64_t at = keysEnd + 8;
  for (int32_t h = 0; h < W; ++h) {
    if (!fits(at, 12, size)) return false;
    const int32_t s = i32(data + at + 4);
    const int32_t e = i32(data + at + 8);
    if (e < s) return false;
    // Start and end frame both count, so a header from 10 to 14 has 5 weights and takes 12 + 20 =
    // 32 bytes. The subtraction is done in 64 bits because the two frames can be anywhere in the
    // int32 range.
    const uint64_t weights = static_cast<uint64_t>(static_cast<int64_t>(e) - s + 1);
    if (!fitsArray(at + 12, weights, 4, size)) return false;
    // Headers vary in length and cannot be indexed directly, so each one's offset is kept for
    // headerRecord().
    headers.push_back(static_cast<uint32_t>(at));
    at += 12 + weights * 4;
  }
  recordLength = static_cast<size_t>(at);
  // Needs the complete header list and frameCount, so it comes last.
  createWeightSearchTable();
  return true;
}

void cDemoShapeResource::cleanup() {
  frameCount = keyCount = 0;
  defaultKey = -1;
  headers.clear();
  searchTable.clear();
  recordLength = 0;
}

// On failure both outputs keep their old values.
bool cDemoShapeResource::getKey(int32_t k, int16_t& expression, int16_t& mouth) const {
  const uint8_t* key = getKeyRecord(k);
  if (key == nullptr) return false;
  expression = demo_bytes::i16(key);
  mouth = demo_bytes::i16(key + 2);
  return true;
}

const uint8_t* cDemoShapeResource::getKeyRecord(int32_t k) const {
  return data != nullptr && k >= 0 && k < keyCount ? data + 8 + static_cast<size_t>(k) * 4 : nullptr;
}

const uint8_t* cDemoShapeResource::headerRecord(int32_t h) const {
  return h >= 0 && h < static_cast<int32_t>(headers.size()) ? data + headers[static_cast<size_t>(h)] : nullptr;
}
int32_t cDemoShapeResource::headerKey(int32_t h) const {
  const uint8_t* r = headerRecord(h);
  return r != nullptr ? i32(r) : -1;
}
int32_t cDemoShapeResource::headerStart(int32_t h) const {
  const uint8_t* r = headerRecord(h);
  return r != nullptr ? i32(r + 4) : 0;
}
int32_t cDemoShapeResource::headerEnd(int32_t h) const {
  const uint8_t* r = headerRecord(h);
  return r != nullptr ? i32(r + 8) : 0;
}
float cDemoShapeResource::headerWeight(int32_t h, int32_t d) const {
  const uint8_t* r = headerRecord(h);
  if (r == nullptr) return 0.0f;
  const int64_t last = static_cast<int64_t>(i32(r + 8)) - i32(r + 4);
  // Frames before the header use its first weight and frames after it the last: for 10 to 14, d =
  // 9 reads weight 4.
  const int64_t i = std::clamp<int64_t>(d, 0, last);
  return f32(r + 12 + static_cast<size_t>(i) * 4);
}

int32_t cDemoShapeResource::getNextWeightHeader(int32_t h) const {
  return h >= 0 && h + 1 < static_cast<int32_t>(headers.size()) ? h + 1 : -1;
}

// Entry k holds the first header that ends at or after frame k * weightSearchDuration, or the last
// header when none does. The count is rounded up: 70 frames at a step of 30 would give entries for
// frames 0, 30 and 60. h only moves forward, which relies on headers stored in time order.
void cDemoShapeResource::createWeightSearchTable() {
  searchTable.clear();
  if (headers.empty() || frameCount <= 0) return;
  const int32_t L = frameCount / weightSearchDuration + (frameCount % weightSearchDuration != 0 ? 1 : 0);
  int32_t h = 0;
  for (int32_t k = 0; k < L; ++k) {
    const int32_t frame = k * weightSearchDuration;
    while (headerEnd(h) < frame && getNextWeightHeader(h) >= 0) h = getNextWeightHeader(h);
    searchTable.push_back(h);
  }
}

// Gives -1 before the first header and the last header after the end. A frame in a gap gets the
// header that follows: with headers 0-9 and 20-29, frame 15 gives the second, whose first weight
// then applies through the clamp in headerWeight().
int32_t cDemoShapeResource::findWeightHeaderByAllSearch(int32_t frame) const {
  if (headers.empty() || frame < headerStart(0)) return -1;
  int32_t h = 0;
  while (headerEnd(h) < frame) {
    const int32_t next = getNextWeightHeader(h);
    if (next < 0) break;
    h = next;
  }
  return h;
}

// Starts from the search table to avoid walking every header. The table index is capped, so frames
// past the end start at the last entry; frames up to 0 start at the first header.
int32_t cDemoShapeResource::findWeightHeader(int32_t frame) const {
  if (headers.empty()) return -1;
  int32_t h = 0;
  if (!searchTable.empty() && frame > 0) {
    const size_t k = std::min<size_t>(static_cast<size_t>(frame / weightSearchDuration), searchTable.size() - 1);
    h = searchTable[k];
  }
  // The table's header can start after the frame, as in a gap or before the first header; the full
  // search decides those cases.
  if (frame < headerStart(h)) return findWeightHeaderByAllSearch(frame);
  while (headerEnd(h) < frame) {
    const int32_t next = getNextWeightHeader(h);
    if (next < 0) break;
    h = next;
  }
  // Where headers share a frame the later one wins: with 0-10 and 10-20, frame 10 gives the
  // second. Stepping with operator++ makes the same choice.
  for (int32_t next = getNextWeightHeader(h); next >= 0 && headerStart(next) <= frame && headerEnd(next) >= frame;
       next = getNextWeightHeader(h)) {
    h = next;
  }
  return h;
}

// ---- Camera, light, material ---------------------------------------------------------------

bool cDemoCameraResource::setup() {
  if (size < 4) return false;
  frameCount = i32(data);
  // The sign test comes first, as a negative count would turn into a huge unsigned one.
  return frameCount >= 0 && fitsArray(4, static_cast<uint64_t>(frameCount), kRecordSize, size);
}

const uint8_t* cDemoCameraResource::getRecord(int32_t index) const {
  return data != nullptr && index >= 0 && index < frameCount ? data + 4 + static_cast<size_t>(index) * kRecordSize : nullptr;
}

bool cDemoLightResource::setup() {
  if (size < 8) return false;
  frameCount = i32(data);
  recordFlags = u32(data + 4);
  if (frameCount < 0) return false;
  // A constant light stores a single record whatever its frame count says.
  const uint64_t records = isConstant() ? 1 : static_cast<uint64_t>(frameCount);
  return fitsArray(8, records, kRecordSize, size);
}

const uint8_t* cDemoLightResource::getRecord(int32_t index) const {
  if (data == nullptr) return nullptr;
  if (isConstant()) return data + 8;
  return index >= 0 && index < frameCount ? data + 8 + static_cast<size_t>(index) * kRecordSize : nullptr;
}

const uint8_t* cDemoLightResource::getTransform(int32_t frame) const {
  // A track with no frames also lands here and gets null from getRecord().
  if (isConstant() || frameCount <= 0) return getRecord(0);
  return getRecord(std::clamp(frame, 0, frameCount - 1));
}

bool cDemoMaterialResource::setup() {
  if (size < 8) return false;
  frameCount = i32(data);
  materialCount = i32(data + 4);
  if (frameCount < 0 || materialCount < 0) return false;
  const uint64_t M = static_cast<uint64_t>(materialCount);
  if (!fitsArray(8, M, 4, size) || !fitsArray(8 + 4 * M, M, kNameSize, size)) return false;
  for (uint64_t m = 0; m < M; ++m) {
    const uint64_t block = u32(data + 8 + 4 * m);
    if (!fits(block, 4, size)) return false;
    const uint32_t channels = u32(data + block);
    // Channel bit 0 stands for one float per frame and bit 1 for three.
    // cDemoMaterialIterator::initialize() derives its stride by the same rule, so the two must
    // change together. With both bits and 10 frames, 160 bytes follow the 4 bytes of flags.
    const uint64_t S = ((channels & 1u) != 0 ? 1 : 0) + ((channels & 2u) != 0 ? 3 : 0);
    if (!fitsArray(block + 4, static_cast<uint64_t>(frameCount) * S, 4, size)) return false;
  }
  return true;
}

const uint8_t* cDemoMaterialResource::getMaterialName(int32_t m) const {
  return data != nullptr && m >= 0 && m < materialCount
             ? data + 8 + 4 * static_cast<size_t>(materialCount) + static_cast<size_t>(m) * kNameSize
             : nullptr;
}

// The offset is used without a test because setup() refuses the record if even one block does not
// fit.
const uint8_t* cDemoMaterialResource::getBlock(int32_t m) const {
  return data != nullptr && m >= 0 && m < materialCount ? data + u32(data + 8 + 4 * static_cast<size_t>(m)) : nullptr;
}

// ---- Cars, audio, overlays --------------------------------------------------------------------

int32_t (*cDemoCarResource::pfnGetCarId)(const char*) = cDemoCarModel::getCarId;

bool cDemoCarResource::setup() {
  if (size < 8) return false;
  frameCount = i32(data);
  storedCount = i32(data + 4);
  if (frameCount < 0 || storedCount < 0) return false;
  const uint64_t Q = static_cast<uint64_t>(storedCount);
  if (!fitsArray(8, Q, kEntrySize, size)) return false;
  if (!fitsArray(8 + Q * kEntrySize, static_cast<uint64_t>(frameCount) * Q, kTransformSize, size)) return false;
  // Cars beyond kMaxCars are ignored, but their entries and transforms still lie in the record.
  // storedCount therefore stays the width of the transform table, and carCount limits only which
  // cars are handed out.
  carCount = std::min(storedCount, kMaxCars);
  carIds.assign(static_cast<size_t>(carCount), -1);
  for (int32_t q = 0; q < carCount; ++q) {
    char name[kEntrySize + 1];
    demo_bytes::name(getEntry(q), kEntrySize, name, sizeof name);
    // Without a lookup function the id stays -1.
    carIds[static_cast<size_t>(q)] = pfnGetCarId != nullptr ? pfnGetCarId(name) : -1;
  }
  return true;
}

void cDemoCarResource::cleanup() {
  frameCount = carCount = storedCount = 0;
  carIds.clear();
}

const uint8_t* cDemoCarResource::getEntry(int32_t car) const {
  return data != nullptr && car >= 0 && car < storedCount ? data + 8 + static_cast<size_t>(car) * kEntrySize : nullptr;
}

const uint8_t* cDemoCarResource::getTransformByIndex(int64_t index) const {
  const int64_t total = static_cast<int64_t>(frameCount) * storedCount;
  if (data == nullptr || index < 0 || index >= total) return nullptr;
  return data + 8 + static_cast<size_t>(storedCount) * kEntrySize + static_cast<size_t>(index) * kTransformSize;
}

const uint8_t* cDemoCarResource::getTransform(int32_t frame, int32_t car) const {
  if (frameCount <= 0 || carCount <= 0) return nullptr;
  frame = std::clamp(frame, 0, frameCount - 1);
  car = std::clamp(car, 0, carCount - 1);
  // Steps by storedCount and not by carCount: with 6 stored cars, car 1 of frame 2 is index 13.
  return getTransformByIndex(static_cast<int64_t>(frame) * storedCount + car);
}

bool cDemoAudioResource::setup() {
  if (size < 8) return false;
  clipCount = i32(data + 4);
  if (clipCount <= 0) return false;  // no clips: an absent track
  return fitsArray(8, static_cast<uint64_t>(clipCount), kClipSize, size);
}

const uint8_t* cDemoAudioResource::getClip(int32_t i) const {
  return data != nullptr && i >= 0 && i < clipCount ? data + 8 + static_cast<size_t>(i) * kClipSize : nullptr;
}
int32_t cDemoAudioResource::getClipStart(int32_t i) const {
  const uint8_t* c = getClip(i);
  return c != nullptr ? i32(c) : 0;
}
int32_t cDemoAudioResource::getClipEnd(int32_t i) const {
  const uint8_t* c = getClip(i);
  return c != nullptr ? i32(c + 4) : 0;
}
// Writes an empty string for a clip that does not exist, so getCaptionIdentifier() can measure the
// name without a test of its own.
void cDemoAudioResource::getClipName(int32_t i, char* out, size_t outSize) const {
  const uint8_t* c = getClip(i);
  if (c == nullptr) {
    if (outSize > 0) out[0] = '\0';
    return;
  }
  demo_bytes::name(c + 8, kNameSize, out, outSize);
}
void cDemoAudioResource::getCaptionIdentifier(int32_t i, char* out, size_t outSize) const {
  char clip[kNameSize + 1];
  getClipName(i, clip, sizeof clip);
  const size_t n = std::strlen(clip);
  // Skips the first 6 characters and keeps at most the next 6: "abcdefghijklmn" gives "ghijkl". A
  // name of 6 characters or fewer gives an empty identifier.
  std::snprintf(out, outSize, "%.6s", n > 6 ? clip + 6 : "");
}

bool cDemoVelostraResource::setup() {
  if (size < 8) return false;
  frameCount = i32(data);
  objectCount = i32(data + 4);
  if (frameCount < 0 || objectCount < 0) return false;
  const uint64_t O = static_cast<uint64_t>(objectCount);
  if (!fitsArray(8, O, 4, size)) return false;
  // Every object starts as kind -1. One that does not fit or has an unknown kind keeps it, so the
  // rest of the record stays usable and object numbers do not shift.
  kinds.assign(O, -1);
  offsets.assign(O, 0);
  for (uint64_t i = 0; i < O; ++i) {
    const uint64_t at = u32(data + 8 + 4 * i);
    if (!fits(at, 4, size)) continue;  // an object outside the record makes nothing
    const int32_t kind = i32(data + at);
    const uint64_t perFrame = kind == kKIND_FOCUS_LINES ? 4 : kGlareRecordSize;
    if (kind < kKIND_GLARE || kind > kKIND_FOCUS_LINES) continue;
    if (!fitsArray(at + 4, static_cast<uint64_t>(frameCount), perFrame, size)) continue;
    kinds[i] = kind;
    offsets[i] = static_cast<uint32_t>(at);
  }
  return true;
}

void cDemoVelostraResource::cleanup() {
  frameCount = objectCount = 0;
  kinds.clear();
  offsets.clear();
}

int32_t cDemoVelostraResource::getObjectKind(int32_t i) const {
  return i >= 0 && i < static_cast<int32_t>(kinds.size()) ? kinds[static_cast<size_t>(i)] : -1;
}

// A kind of 0 or more means setup() has checked the object's offset and all its frames, so only
// the frame needs clamping.
const uint8_t* cDemoVelostraResource::getObjectFrame(int32_t i, int32_t frame) const {
  const int32_t kind = getObjectKind(i);
  if (kind < 0 || frameCount <= 0) return nullptr;
  frame = std::clamp(frame, 0, frameCount - 1);
  const size_t perFrame = kind == kKIND_FOCUS_LINES ? 4 : kGlareRecordSize;
  return data + offsets[static_cast<size_t>(i)] + 4 + static_cast<size_t>(frame) * perFrame;
}

// ---- Iterators --------------------------------------------------------------------------------

void cDemoAnimIterator::initialize(const cDemoAnimResource* resource, int32_t frame) {
  pResource = resource;
  setFrame(frame);
}

void cDemoAnimIterator::setFrame(int32_t frame) {
  const int32_t N = pResource != nullptr ? pResource->getNodeCount() : 0;
  // Underrun goes first, so that testOverrun() gets an index that is not negative.
  current = testOverrun(testUnderrun(static_cast<int64_t>(frame) * N));
}

// Holds the last frame but keeps the node: with 3 nodes and 10 frames, index 31 is node 1 of frame
// 10 and becomes 27 + 1 = 28.
int64_t cDemoAnimIterator::testOverrun(int64_t index) const {
  if (pResource == nullptr || pResource->getNodeCount() <= 0 || pResource->getFrameCount() <= 0) return 0;
  const int64_t N = pResource->getNodeCount();
  const int64_t last = pResource->getFrameCount() - 1;
  if (index / N > last) return last * N + index % N;
  return index;
}

int64_t cDemoAnimIterator::testUnderrun(int64_t index) const {
  if (pResource == nullptr || pResource->getNodeCount() <= 0) return 0;
  const int64_t N = pResource->getNodeCount();
  // The double remainder is needed because % keeps the sign in C++. With 3 nodes, -2 becomes 1,
  // node 1 of frame 0.
  return index < 0 ? ((index % N) + N) % N : index;
}

const uint8_t* cDemoAnimIterator::getCurrent() const {
  return pResource != nullptr ? pResource->getTransformByIndex(current) : nullptr;
}

int32_t cDemoAnimIterator::getFrame() const {
  const int32_t N = pResource != nullptr ? pResource->getNodeCount() : 0;
  return N > 0 ? static_cast<int32_t>(current / N) : 0;
}

void cDemoAnimIterator::createMatrix(_sSerial::_sMatrix34& matrix) const {
  const uint8_t* t = getCurrent();
  if (t == nullptr) {
    matrix = _sSerial::_sMatrix34::unit;
    return;
  }
  demoQuaternionMatrix(t, matrix);
  if ((pResource->getFlags() & cDemoAnimResource::kFLAG_SCALE) == 0) return;
  for (int c = 0; c < 3; ++c) {
    const float s = f32(t + 28 + 4 * c);
    // Scaling whole columns applies the scale along the node's own axes, before the rotation.
    // Column 3, the translation, is left alone.
    for (int r = 0; r < 3; ++r) matrix.m[r][c] *= s;
  }
}

float cDemoAnimIterator::getScaleX() const {
  const uint8_t* t = getCurrent();
  return t != nullptr && (pResource->getFlags() & cDemoAnimResource::kFLAG_SCALE) != 0 ? f32(t + 28) : 1.0f;
}
float cDemoAnimIterator::getScaleY() const {
  const uint8_t* t = getCurrent();
  return t != nullptr && (pResource->getFlags() & cDemoAnimResource::kFLAG_SCALE) != 0 ? f32(t + 32) : 1.0f;
}
float cDemoAnimIterator::getScaleZ() const {
  const uint8_t* t = getCurrent();
  return t != nullptr && (pResource->getFlags() & cDemoAnimResource::kFLAG_SCALE) != 0 ? f32(t + 36) : 1.0f;
}
void cDemoAnimIterator::getScale(_sSerial::_sVector3d& scale) const { scale = {getScaleX(), getScaleY(), getScaleZ()}; }

// Leaves point unchanged when the animation has no lip block. The frame is the caller's, not the
// iterator's position.
void cDemoAnimIterator::getLipnTeethPoint(int32_t frame, _sSerial::_sVector3d& point) const {
  if (pResource == nullptr || pResource->pLipPoints == nullptr || pResource->getFrameCount() <= 0) return;
  frame = std::clamp(frame, 0, pResource->getFrameCount() - 1);
  const uint8_t* p = pResource->pLipPoints + static_cast<size_t>(frame) * 12;
  point = {f32(p), f32(p + 4), f32(p + 8)};
}

void cDemoShapeIterator::initialize(const cDemoShapeResource* resource, int32_t f) {
  pResource = resource;
  setFrame(f);
}

// Finds the header for the frame and the key in force before it. That key is the one of the header
// found just before the current header's start, or the default key if there is none. With headers
// 0-10 and 10-20, frame 15 is in the second, the search for frame 9 finds the first, and its key
// becomes previousKey.
void cDemoShapeIterator::seek() {
  header = pResource != nullptr ? pResource->findWeightHeader(frame) : -1;
  previousKey = pResource != nullptr ? pResource->getDefaultKey() : -1;
  if (header < 0) return;
  const int32_t before = pResource->findWeightHeader(pResource->headerStart(header) - 1);
  if (before >= 0 && before != header) previousKey = pResource->headerKey(before);
}

void cDemoShapeIterator::setFrame(int32_t f) {
  frame = f;
  seek();
}

void cDemoShapeIterator::operator++(int) {
  ++frame;
  if (pResource == nullptr || header < 0) return;
  // Moves on at the end frame itself, and keeps the key being left as previousKey, so no new
  // search is needed. It loops because the next header may be over by then too.
  while (frame >= pResource->headerEnd(header) && pResource->getNextWeightHeader(header) >= 0) {
    previousKey = pResource->headerKey(header);
    header = pResource->getNextWeightHeader(header);
  }
}

void cDemoShapeIterator::operator--(int) { *this -= 1; }

void cDemoShapeIterator::operator-=(int32_t n) {
  frame -= n;
  // Inside the current header only the frame changes; before its start both header and previousKey
  // have to be found again.
  if (pResource != nullptr && header >= 0 && frame < pResource->headerStart(header)) seek();
}

void cDemoShapeIterator::operator+=(int32_t n) {
  frame += n;
  // A jump can pass several headers, so it searches afresh where operator++ walks.
  if (pResource != nullptr && (header < 0 || frame >= pResource->headerEnd(header))) seek();
}

const uint8_t* cDemoShapeIterator::getShapeKey(int32_t index) const {
  return index < 0 || pResource == nullptr ? nullptr : pResource->getKeyRecord(index);
}

int32_t cDemoShapeIterator::getCurrentKey() const { return pResource != nullptr ? pResource->headerKey(header) : -1; }

// The record stores the complement: a stored 0.25 gives 0.75. Without a header the weight is full.
float cDemoShapeIterator::getWeight() const {
  if (pResource == nullptr || header < 0) return 1.0f;
  return 1.0f - pResource->headerWeight(header, frame - pResource->headerStart(header));
}

int32_t cDemoCameraIterator::testOverrun(int32_t index) const {
  const int32_t F = pResource != nullptr ? pResource->getFrameCount() : 0;
  return F <= 0 ? 0 : std::min(index, F - 1);
}

int32_t cDemoLightIterator::testOverrun(int32_t index) const {
  if (pResource == nullptr || pResource->isConstant()) return 0;
  const int32_t F = pResource->getFrameCount();
  return F <= 0 ? 0 : std::min(index, F - 1);
}

int32_t cDemoLightIterator::testUnderrun(int32_t index) const {
  if (pResource == nullptr || pResource->isConstant()) return 0;
  return index < 0 ? 0 : index;
}

int32_t cDemoLightIterator::getFrame() const {
  // A constant light has no frame position and reports -1.
  return pResource != nullptr && pResource->isConstant() ? -1 : current;
}

bool cDemoMaterialIterator::initialize(const cDemoMaterialResource* resource, int32_t material, int32_t frame) {
  pResource = resource;
  pBlock = resource != nullptr ? resource->getBlock(material) : nullptr;
  channelFlags = pBlock != nullptr ? u32(pBlock) : 0;
  stride = 0;
  alphaIndex = colorIndex = -1;
  // Alpha comes before the colour in each frame, so the colour starts at float 1 when both are
  // present and at 0 when it is alone. The strides are 4 and 3.
  if ((channelFlags & 1u) != 0) {
    alphaIndex = 0;
    stride = 1;
  }
  if ((channelFlags & 2u) != 0) {
    colorIndex = alphaIndex == 0 ? 1 : 0;
    stride += 3;
  }
  setFrame(frame);
  return pBlock != nullptr;
}

int32_t cDemoMaterialIterator::testOverrun(int32_t frame) const {
  const int32_t F = pResource != nullptr ? pResource->getFrameCount() : 0;
  return F <= 0 ? 0 : std::min(frame, F - 1);
}

float cDemoMaterialIterator::getValue(int32_t i) const {
  if (pBlock == nullptr || i < 0 || i >= stride || pResource->getFrameCount() <= 0) return 0.0f;
  // The 4 bytes skipped are the channel flags. With a stride of 4, value 1 of frame 2 is float 9,
  // at byte 40 of the block.
  return f32(pBlock + 4 + 4 * (static_cast<size_t>(current) * static_cast<size_t>(stride) + static_cast<size_t>(i)));
}

uint8_t cDemoMaterialIterator::float2u8(float value) {
  const float scaled = 255.0f * value;
  // Written as a negation so that NaN also ends up as 0. Both limits are tested before the cast,
  // which is undefined for values an int32 cannot hold. The result is cut off, not rounded: 0.5
  // gives 127.
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<uint8_t>(static_cast<int32_t>(scaled));
}

// Counts the stored cars, as the transform table does. It is at least 1, so the divisions in the
// two tests below cannot fail.
int64_t cDemoCarIterator::stride() const {
  return pResource != nullptr && pResource->getStoredCarCount() > 0 ? pResource->getStoredCarCount() : 1;
}

void cDemoCarIterator::setFrame(int32_t frame) {
  current = testOverrun(testUnderrun(static_cast<int64_t>(frame) * stride()));
}

int64_t cDemoCarIterator::testOverrun(int64_t index) const {
  const int64_t F = pResource != nullptr ? pResource->getFrameCount() : 0;
  if (F <= 0) return 0;
  const int64_t Q = stride();
  // Keeps the car and holds the last frame: with 6 stored cars and 5 frames, index 32 becomes 24 +
  // 2 = 26.
  return index / Q > F - 1 ? (F - 1) * Q + index % Q : index;
}

int64_t cDemoCarIterator::testUnderrun(int64_t index) const {
  const int64_t Q = stride();
  return index < 0 ? ((index % Q) + Q) % Q : index;
}

void cDemoCarIterator::createMatrix(_sSerial::_sMatrix34& matrix) const {
  const uint8_t* t = getCurrent();
  if (t == nullptr) {
    matrix = _sSerial::_sMatrix34::unit;
    return;
  }
  demoQuaternionMatrix(t, matrix);
}

uint32_t cDemoCarIterator::getState() const {
  const uint8_t* t = getCurrent();
  // The state word follows the 28 bytes of translation and quaternion.
  return t != nullptr ? u32(t + 28) : 0;
}

int32_t cDemoAudioIterator::testOverrun(int32_t clip) const {
  const int32_t n = pResource != nullptr ? pResource->getClipCount() : 0;
  // Stops at the last clip, and at 0 when there are no clips.
  return clip >= n ? std::max(n - 1, 0) : clip;
}
