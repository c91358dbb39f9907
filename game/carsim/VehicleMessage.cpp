/*
 * Converts the two vehicle messages between structs and little-endian bytes at fixed offsets. The
 * encoders write a whole message into a buffer the caller must size to kSize; the decoders check
 * the length, fill a local record and copy it out at the end, so a failed call leaves the output
 * alone. An offset changed in an encoder must change in its decoder too. The car block decoder is
 * separate so that live-cast packets can use it.
 */
#include "game/carsim/VehicleMessage.h"

#include <cmath>

#include "game/util/LittleEndian.h"

namespace {

void putVector(uint8_t* p, const _sSerial::_sVector3d& v) {
  le::putFloat(p, v.x);
  le::putFloat(p + 4, v.y);
  le::putFloat(p + 8, v.z);
}

_sSerial::_sVector3d getVector(const uint8_t* p) { return {le::getFloat(p), le::getFloat(p + 4), le::getFloat(p + 8)}; }

// Ids are written as their 32-bit pattern, so -1 goes out as 0xFFFFFFFF and getHeader reads it
// back as -1.
void putHeader(uint8_t* out, uint16_t tag, uint16_t size, uint32_t stamp, int32_t sender, int32_t addressee) {
  le::put16(out, tag);
  le::put16(out + 2, size);
  le::put32(out + 4, stamp);
  le::put32(out + 8, static_cast<uint32_t>(sender));
  le::put32(out + 12, static_cast<uint32_t>(addressee));
}

// The head every peer-to-peer message shares, and the race time after it, into the record.
template <class M>
void getHeader(const uint8_t* in, M& m) {
  // Reads 20 bytes without a length test; the callers have checked the size before.
  m.usTag = le::get16(in);
  m.usSize = le::get16(in + 2);
  m.ulSendTime = le::get32(in + 4);
  m.slSenderId = static_cast<int32_t>(le::get32(in + 8));
  m.slAddresseeId = static_cast<int32_t>(le::get32(in + 12));
  m.slRaceTime = static_cast<int32_t>(le::get32(in + 16));
}

}  // namespace

// ---- pktVehicleKelm ------------------------------------------------------------------------

void pktVehicleKelm::encode(uint8_t* out) const {
  // Clearing first gives the bytes without a field, 46, 47 and 108 to 111, a fixed value instead
  // of whatever the buffer held.
  for (int32_t i = 0; i < kSize; ++i) out[i] = 0;
  putHeader(out, usTag, usSize, ulSendTime, slSenderId, slAddresseeId);
  le::put32(out + 16, static_cast<uint32_t>(slRaceTime));
  le::putFloat(out + 20, fScore);
  le::put32(out + 24, ulFlags);
  le::putFloat(out + 28, fSteer);
  putVector(out + 32, v3Pos);
  out[44] = ucAccel;
  out[45] = ucBrake;
  putVector(out + 48, v3Angle);
  for (int32_t w = 0; w < 4; ++w) out[60 + w] = aucWheel[w];
  for (int32_t w = 0; w < 4; ++w) le::putFloat(out + 64 + 4 * w, afStroke[w]);
  le::putFloat(out + 80, fPathIndex);
  le::putFloat(out + 84, fSyncOffset);
  le::putFloat(out + 88, fOffsetX);
  le::putFloat(out + 92, fOffsetZ);
  le::put32(out + 96, ulMarker);
  le::put32(out + 100, static_cast<uint32_t>(slFrameNo));
  le::putFloat(out + 104, fRaceGap);
}

// Reads up to byte 59 of the block with no length test. For example, the angles at message offset
// 48 are at 28 here. The first four bytes hold the score in the full message and are skipped.
void pktVehicleKelm::decodeCarBlock(const uint8_t* in) {
  // Offsets of the whole message less the block's start (20).
  ulFlags = le::get32(in + 4);
  fSteer = le::getFloat(in + 8);
  v3Pos = getVector(in + 12);
  ucAccel = in[24];
  ucBrake = in[25];
  v3Angle = getVector(in + 28);
  for (int32_t w = 0; w < 4; ++w) aucWheel[w] = in[40 + w];
  for (int32_t w = 0; w < 4; ++w) afStroke[w] = le::getFloat(in + 44 + 4 * w);
}

// A longer buffer is accepted and its extra bytes ignored.
bool pktVehicleKelm::decode(const uint8_t* in, size_t size, pktVehicleKelm& out) {
  if (in == nullptr || size < static_cast<size_t>(kSize)) return false;
  pktVehicleKelm m;
  getHeader(in, m);
  // Read separately, since decodeCarBlock leaves the score out.
  m.fScore = le::getFloat(in + 20);
  m.decodeCarBlock(in + kCarBlockOffset);
  m.fPathIndex = le::getFloat(in + 80);
  m.fSyncOffset = le::getFloat(in + 84);
  m.fOffsetX = le::getFloat(in + 88);
  m.fOffsetZ = le::getFloat(in + 92);
  m.ulMarker = le::get32(in + 96);
  m.slFrameNo = static_cast<int32_t>(le::get32(in + 100));
  m.fRaceGap = le::getFloat(in + 104);
  out = m;
  return true;
}

// Needs just the first 20 bytes, so it works when only the head of a message has been restored. On
// failure time keeps its value.
bool pktVehicleKelm::peekRaceTime(const uint8_t* in, size_t size, int32_t& time) {
  if (in == nullptr || size < 20) return false;
  time = static_cast<int32_t>(le::get32(in + 16));
  return true;
}

// ---- pktVehicleTest ------------------------------------------------------------------------

void pktVehicleTest::encode(uint8_t* out) const {
  // Fields shared with the own-car message keep the same offsets. The places of its score,
  // steering, wheels and strokes (20 to 23, 28 to 31, 60 to 79) stay 0 here.
  for (int32_t i = 0; i < kSize; ++i) out[i] = 0;
  putHeader(out, usTag, usSize, ulSendTime, slSenderId, slAddresseeId);
  le::put32(out + 16, static_cast<uint32_t>(slRaceTime));
  le::put32(out + 24, ulFlags);
  putVector(out + 32, v3Pos);
  out[44] = ucAccel;
  out[45] = ucBrake;
  putVector(out + 48, v3Angle);
}

bool pktVehicleTest::decode(const uint8_t* in, size_t size, pktVehicleTest& out) {
  if (in == nullptr || size < static_cast<size_t>(kSize)) return false;
  pktVehicleTest m;
  getHeader(in, m);
  m.ulFlags = le::get32(in + 24);
  m.v3Pos = getVector(in + 32);
  m.ucAccel = in[44];
  m.ucBrake = in[45];
  m.v3Angle = getVector(in + 48);
  out = m;
  return true;
}
