// The event server's messages as the event jobs write and read them (the plain bodies; the
// client frames and enciphers them). A message starts with its 16-bit command word; numbers are
// little-endian, except the section values: three 24-bit big-endian numbers per 9-byte record.
//
// Requests: 3 (current event; region number and its area), 5 (next event and last result;
// region number), 7 (personal result; the player identifier at offset 8).
// Replies: 4 (current event, up to 1,276 bytes), 6 (last result and next event, 1,016), 8
// (personal result, 52); the server stand-in writes them with the same walks. A reply is outside data: it is read only within the bytes received,
// and one shorter than the layout its command and scale need is refused whole.
#pragma once

#include <cstddef>
#include <cstdint>

class cEventInfo;
class cEventResult;
struct sPlayerLastEvent;

namespace event_reply {

enum COMMAND : int16_t {
  kREQ_CURRENT = 3,
  kREP_CURRENT = 4,
  kREQ_ADVERTISE = 5,
  kREP_ADVERTISE = 6,
  kREQ_PERSONAL = 7,
  kREP_PERSONAL = 8,
};

// The bytes of each request the job clears before it fills the command's fields.
constexpr size_t kRequestCurrentSize = 8;
constexpr size_t kRequestPersonalSize = 36;
constexpr size_t kRequestAdvertiseSize = 32;

// The cabinet as the mapping sees it: its region number (47 and above abroad) and its time-zone
// offset in hours.
struct sCabinet {
  int32_t slRegionNumber = 53;
  int32_t slTimeZone = 9;
  bool isOverseas() const { return slRegionNumber > 46; }
};

// The requests into a cleared area of at least their size; false when the area is smaller.
bool writeCurrentRequest(uint8_t* area, size_t capacity, const sCabinet& cabinet);
bool writeAdvertiseRequest(uint8_t* area, size_t capacity, const sCabinet& cabinet);
bool writePersonalRequest(uint8_t* area, size_t capacity, uint32_t playerId);

// The bytes a reply must hold for its command, scale and cabinet: 0 when even its head is
// missing (the reply is refused whatever its length).
size_t neededCurrentEvent(const uint8_t* reply, size_t length, const sCabinet& cabinet);
size_t neededAdvertise(const uint8_t* reply, size_t length);
size_t neededPersonal(const uint8_t* reply, size_t length);

// Reply 4 into a cleared record: false (the record partly written) for a reply too short.
bool mapCurrentEvent(const uint8_t* reply, size_t length, const sCabinet& cabinet, cEventInfo* info);
// Reply 6 into a cleared last result and next record.
bool mapAdvertise(const uint8_t* reply, size_t length, const sCabinet& cabinet, cEventInfo* next, cEventResult* last);
// Reply 8 into a cleared personal record and the player's copy of the last event; *hasResult
// tells whether the reply carried one (event number not 0xFFFF), and only then is the copy
// written.
bool mapPersonal(const uint8_t* reply, size_t length, int32_t homePrefecture, cEventInfo* info,
                 sPlayerLastEvent* copy, bool* hasResult);

// The replies as the server writes them, from the records the mappings fill: each is the same
// walk of its layout as its mapping, so mapping a written reply gives the record back (every
// field the reply carries, the values within their wire ranges). The area is cleared over the
// bytes the reply takes (reply 4: as its scale and the cabinet need) and the size is returned;
// 0 when the area is smaller. Reply 8 takes the player's region entry the flags name and the
// copy's honour bits and two values.
size_t writeCurrentEvent(uint8_t* area, size_t capacity, const sCabinet& cabinet, const cEventInfo& info);
size_t writeAdvertise(uint8_t* area, size_t capacity, const sCabinet& cabinet, const cEventInfo& next,
                      const cEventResult& last);
size_t writePersonal(uint8_t* area, size_t capacity, const cEventInfo& info, const sPlayerLastEvent& copy);

// The three car codes of a car code word c: (byte 2, byte 1, byte 0), except with the special
// top bytes 1, (byte 2, 0xFF, 0xFF), and 2, (byte 2, 0xFF, byte 0).
void carCodes(uint32_t word, bool specialTop, uint8_t out[4]);
// The honour bits 12-15 of the player's copy of the flags from the server's honour code.
uint16_t honourBits(uint8_t code);

}  // namespace event_reply
