// The own-car message a battle cabinet sends its peer every frame (tag 0x564D, 112 bytes) and
// the 80-byte test message of the path-tracing test sender (tag 0x5648), with one encoder and
// one decoder each, and the byte forms of the pedals and wheel spin angles that the live-cast
// packet shares.
//
// Both are little-endian at fixed offsets; bytes no field names are 0. The first 16 bytes are
// the header every peer-to-peer datagram shares: tag, size, the send stamp (written by the UDP
// client), the sender and addressee ids (written by the match interface's encoder, never by
// the car code). Bytes 80 to 103 of the own-car message are its race block, present when the
// word at 96 carries the marker 0x3480 in its bits 4 to 15; the online battle's sender fills
// it, the in-store battle leaves it 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "game/util/VehicleBytes.h"

struct pktVehicleKelm {
  static constexpr uint16_t kTag = 0x564D;
  static constexpr int32_t kSize = 112;
  static constexpr uint32_t kMarker = 0x3480;
  static constexpr uint32_t kMarkerMask = 0xFFF0;
  // The car block of offsets 20 to 79, which the live-cast packet repeats per car.
  static constexpr int32_t kCarBlockOffset = 20;
  static constexpr int32_t kCarBlockSize = 60;

  uint16_t usTag = kTag;
  uint16_t usSize = kSize;
  uint32_t ulSendTime = 0;
  int32_t slSenderId = 0;
  int32_t slAddresseeId = 0;
  int32_t slRaceTime = 0;  // ms since the race's start
  float fScore = 0.0f;     // battle score, or the path status's score with a race block
  uint32_t ulFlags = 0;    // the car state's light and exhaust bits
  float fSteer = 0.0f;     // front-wheel angle, radians
  _sSerial::_sVector3d v3Pos{0.0f, 0.0f, 0.0f};
  uint8_t ucAccel = 0;
  uint8_t ucBrake = 0;
  _sSerial::_sVector3d v3Angle{0.0f, 0.0f, 0.0f};  // pitch, yaw, roll
  uint8_t aucWheel[4] = {0, 0, 0, 0};              // spin angles in steps of pi/256
  float afStroke[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // Race block.
  float fPathIndex = 0.0f;  // the sender's path index + 1
  float fSyncOffset = 0.0f;
  float fOffsetX = 0.0f;
  float fOffsetZ = 0.0f;
  uint32_t ulMarker = 0;  // the wrong-way flag + 0x3480
  int32_t slFrameNo = 0;
  // Always filled.
  float fRaceGap = 0.0f;

  bool hasRaceBlock() const { return (ulMarker & kMarkerMask) == kMarker; }
  int32_t wrongWay() const { return static_cast<int32_t>(ulMarker & 1u); }

  // The 112 bytes of the message.
  void encode(uint8_t* out) const;
  // The fields of size bytes; false (out untouched) when fewer than 112 bytes are given. The
  // tag and size words are taken as they are: the caller chose the bytes by their tag.
  static bool decode(const uint8_t* in, size_t size, pktVehicleKelm& out);
  // The race time at offset 16 of a message of size bytes; false when it is shorter than 20.
  static bool peekRaceTime(const uint8_t* in, size_t size, int32_t& time);

  // The car block (offsets 20 to 79) alone, at in, as the live-cast packet carries it per car:
  // flag word, steering, position, pedals, angles, wheel bytes and strokes; fScore is left.
  void decodeCarBlock(const uint8_t* in);
};

// The path-tracing test sender's message.
struct pktVehicleTest {
  static constexpr uint16_t kTag = 0x5648;
  static constexpr int32_t kSize = 80;

  uint16_t usTag = kTag;
  uint16_t usSize = kSize;
  uint32_t ulSendTime = 0;
  int32_t slSenderId = 0;
  int32_t slAddresseeId = 0;
  int32_t slRaceTime = 0;
  uint32_t ulFlags = 0;
  _sSerial::_sVector3d v3Pos{0.0f, 0.0f, 0.0f};
  uint8_t ucAccel = 0;
  uint8_t ucBrake = 0;
  _sSerial::_sVector3d v3Angle{0.0f, 0.0f, 0.0f};

  void encode(uint8_t* out) const;
  static bool decode(const uint8_t* in, size_t size, pktVehicleTest& out);
};
