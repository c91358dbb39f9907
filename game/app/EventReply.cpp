// The event server's requests, and its replies walked field by field: read into the records
// by the cabinet, written from them by the server stand-in.
#include "game/app/EventReply.h"

#include <cstring>

#include "game/app/EventInfo.h"
#include "game/app/seam/PrefectureTable.h"
#include "game/playerdata/SectionBlob.h"
#include "game/util/LittleEndian.h"

namespace event_reply {

namespace {

// Reply 4.
constexpr size_t kRegionRecords = 120;
constexpr size_t kRegionRecordSize = 20;
constexpr size_t kSectionsRef = 1060;
constexpr size_t kSectionsBorder2 = 1132;
constexpr size_t kSectionsBorder1 = 1204;
constexpr size_t kSectionRecordSize = 9;
constexpr size_t kFreeTextSize = 64;
constexpr int32_t kOverseasFirstPrefecture = 47;
constexpr int32_t kOverseasFirstArea = 9;
constexpr int32_t kOverseasRecords = 7;
constexpr int32_t kHomeAreaRecords = 8;
// Reply 6.
constexpr size_t kRankerBlocks = 16;
constexpr size_t kRankerSize = 80;
constexpr size_t kWinnerCar = 816;
constexpr size_t kNextEvent = 908;
constexpr size_t kNextEnd = 1016;
constexpr size_t kNextFreeText = 918;
// Reply 8.
constexpr size_t kPersonalNumberEnd = 10;
constexpr size_t kPersonalEnd = 50;

constexpr int32_t kCappedMax = 100;

// One walk of each reply's layout serves both directions: a Reader takes every field from the
// bytes received into the record, a Writer puts the record's field at the same offset. A
// transformed field (the hours, the tune word, the honour code, the sticker options) is the one
// place that says both ways. The Reader's reads past its length give 0 (the mapping checks the
// length it needs first, so they are never used); the Writer's area holds the whole layout.
class Reader {
public:
  static constexpr bool kWrites = false;
  Reader(const uint8_t* bytes, size_t length) : p_(bytes), n_(bytes != nullptr ? length : 0) {}
  bool has(size_t offset, size_t size) const { return offset <= n_ && size <= n_ - offset; }
  uint8_t get8(size_t offset) const { return has(offset, 1) ? p_[offset] : 0; }
  uint16_t get16(size_t offset) const { return has(offset, 2) ? le::get16(p_ + offset) : 0; }
  uint32_t get32(size_t offset) const { return has(offset, 4) ? le::get32(p_ + offset) : 0; }

  template <class T> void u8(size_t offset, T& field) const { field = static_cast<T>(get8(offset)); }
  template <class T> void u16(size_t offset, T& field) const { field = static_cast<T>(get16(offset)); }
  template <class T> void u32(size_t offset, T& field) const { field = static_cast<T>(get32(offset)); }
  void bytes(size_t offset, uint8_t* field, size_t size) const {
    for (size_t i = 0; i < size; ++i) field[i] = get8(offset + i);
  }
  // A text of a wire field, kept up to its first NUL or the field's end, cut to the destination
  // less one byte: the server need not end it.
  void text(size_t offset, size_t field, char* dst, size_t size) const {
    size_t n = 0;
    while (n < field && n + 1 < size && has(offset + n, 1) && p_[offset + n] != 0) ++n;
    if (n > 0) std::memcpy(dst, p_ + offset, n);
    dst[n] = '\0';
  }
  void graph(size_t offset, cEventDistGraph& g) const {
    if (!has(offset, cEventDistGraph::kPackedBytes)) return;
    g.setPacked(p_ + offset);
    g.calcGraph();
  }
  void sections(size_t block, int32_t record, int32_t out[3]) const {
    uint32_t times[3];
    getSection_From_Blob(record, times, p_ + block);
    for (int i = 0; i < 3; ++i) out[i] = static_cast<int32_t>(times[i]);
  }

private:
  const uint8_t* p_;
  size_t n_;
};

class Writer {
public:
  static constexpr bool kWrites = true;
  Writer(uint8_t* bytes, size_t length) : p_(bytes), n_(length) {}
  bool has(size_t offset, size_t size) const { return offset <= n_ && size <= n_ - offset; }
  void put8(size_t offset, uint32_t value) {
    if (has(offset, 1)) p_[offset] = static_cast<uint8_t>(value);
  }
  void put16(size_t offset, uint32_t value) {
    if (has(offset, 2)) le::put16(p_ + offset, static_cast<uint16_t>(value));
  }
  void put32(size_t offset, uint32_t value) {
    if (has(offset, 4)) le::put32(p_ + offset, value);
  }

  template <class T> void u8(size_t offset, const T& field) { put8(offset, static_cast<uint32_t>(field)); }
  template <class T> void u16(size_t offset, const T& field) { put16(offset, static_cast<uint32_t>(field)); }
  template <class T> void u32(size_t offset, const T& field) { put32(offset, static_cast<uint32_t>(field)); }
  void bytes(size_t offset, const uint8_t* field, size_t size) {
    for (size_t i = 0; i < size; ++i) put8(offset + i, field[i]);
  }
  // The text up to its NUL, at most the field (the area is cleared: a shorter text ends there).
  void text(size_t offset, size_t field, const char* src, size_t size) {
    const size_t n = strnlen(src, field < size ? field : size);
    for (size_t i = 0; i < n; ++i) put8(offset + i, static_cast<uint8_t>(src[i]));
  }
  void graph(size_t offset, const cEventDistGraph& g) {
    bytes(offset, g.ucData, cEventDistGraph::kPackedBytes);
  }
  void sections(size_t block, int32_t record, const int32_t in[3]) {
    uint32_t times[3];
    for (int i = 0; i < 3; ++i) times[i] = static_cast<uint32_t>(in[i]);
    setSection_Into_Blob(record, times, p_ + block);
  }

private:
  uint8_t* p_;
  size_t n_;
};

template <class Io, class Name> void walkName(Io& io, size_t offset, Name& name) { io.bytes(offset, name.ucData, 4); }

// Values above 100 are read as 100.
template <class Io, class T> void walkCapped(Io& io, size_t offset, T& value) {
  if constexpr (Io::kWrites) {
    io.put8(offset, static_cast<uint32_t>(value < 0 ? 0 : value > 255 ? 255 : value));
  } else {
    const uint8_t v = io.get8(offset);
    value = v > kCappedMax ? kCappedMax : v;
  }
}

// The free text goes to the subtitle when only the subtitle is sent as text, to the note when
// only the note is; with both or neither it is not used.
template <class Io, class Info> void walkFreeText(Io& io, size_t offset, Info& info) {
  const bool subText = info.usSubTitleID == cEventInfoBase::kFreeText;
  const bool noteText = info.usNoteID == cEventInfoBase::kFreeText;
  if (subText && !noteText) io.text(offset, kFreeTextSize, info.strSubTitle, sizeof info.strSubTitle);
  if (noteText && !subText) io.text(offset, kFreeTextSize, info.strNote, sizeof info.strNote);
}

template <class Io, class T> void walkRegulation(Io& io, size_t offset, T& regulation) {
  if constexpr (Io::kWrites) {
    io.put32(offset, static_cast<uint32_t>(regulation));
    io.put32(offset + 4, static_cast<uint32_t>(regulation >> 32));
  } else {
    regulation = static_cast<uint64_t>(io.get32(offset)) | static_cast<uint64_t>(io.get32(offset + 4)) << 32;
  }
}

// The car code word: three codes (byte 2, byte 1, byte 0); the server's special top bytes are
// never written (the codes say the same in the plain word).
template <class Io, class Codes> void walkCarCodes(Io& io, size_t offset, bool specialTop, Codes& codes) {
  if constexpr (Io::kWrites) {
    io.put32(offset, static_cast<uint32_t>(codes[0]) << 16 | static_cast<uint32_t>(codes[1]) << 8 | codes[2]);
  } else {
    carCodes(io.get32(offset), specialTop, codes);
  }
}

// A signed 4-bit number.
int32_t nibble(uint32_t value) { return static_cast<int32_t>((value & 0xFu) ^ 8u) - 8; }

// The entry window's hours: two signed nibbles on the cabinet's time zone, from + 1 and to + 13.
template <class Io, class Hour> void walkHours(Io& io, size_t offset, int32_t timeZone, Hour& from, Hour& to) {
  if constexpr (Io::kWrites) {
    const uint32_t high = static_cast<uint32_t>(from - timeZone - 1) & 0xFu;
    const uint32_t low = static_cast<uint32_t>(to - timeZone - 13) & 0xFu;
    io.put8(offset, high << 4 | low);
  } else {
    const uint8_t hours = io.get8(offset);
    from = static_cast<uint8_t>(timeZone + 1 + nibble(hours >> 4));
    to = static_cast<uint8_t>(timeZone + 13 + nibble(hours));
  }
}

// The flags' low byte; reading puts the cabinet's (or the player's) region index into bits
// 6-11 as the event's scale places it. The region index (written: the one the flags hold).
template <class Io, class Flags> int32_t walkRegionFlags(Io& io, size_t offset, int32_t prefecture, Flags& flags) {
  if constexpr (Io::kWrites) {
    io.put8(offset, flags);
    return (flags & event_flags::kRegionMask) >> event_flags::kRegionShift;
  } else {
    const uint16_t wire = io.get8(offset);
    const int32_t index = event_flags::regionIndex(wire, prefecture);
    flags = event_flags::withRegion(wire, index);
    return index;
  }
}

template <class Io, class Info> void walkSections(Io& io, size_t block, int32_t record, Info& times) {
  if (io.has(block + kSectionRecordSize * static_cast<size_t>(record), kSectionRecordSize)) {
    io.sections(block, record, times);
  }
}

// Region record `record` as region entry `entry`; an entry outside the scale is never walked.
// A value's section values are walked only when the value is not 0.
template <class Io, class Info> void walkRegion(Io& io, Info& info, int32_t entry, int32_t record, bool sections) {
  if (entry < 0 || entry >= event_flags::regionLimit(info.usFlags)) return;
  const size_t offset = kRegionRecords + kRegionRecordSize * static_cast<size_t>(record);
  if (!io.has(offset, kRegionRecordSize)) return;
  auto& r = info.region[entry];
  io.u32(offset, r.slRef);
  io.u32(offset + 4, r.slBorder2);
  io.u32(offset + 8, r.slBorder1);
  io.graph(offset + 12, r.graph);
  if (!sections) return;
  if (r.slRef != 0) walkSections(io, kSectionsRef, record, r.slRefSection);
  if (r.slBorder2 != 0) walkSections(io, kSectionsBorder2, record, r.slBorder2Section);
  if (r.slBorder1 != 0) walkSections(io, kSectionsBorder1, record, r.slBorder1Section);
}

size_t sectionsEnd(int32_t records) {
  return kSectionsBorder1 + kSectionRecordSize * static_cast<size_t>(records);
}

// The bytes reply 4 takes for its scale and cabinet.
size_t currentSize(uint16_t flags, const sCabinet& cabinet) {
  const bool overseas = cabinet.isOverseas();
  switch (flags & event_flags::kScaleMask) {
    case event_flags::kScalePrefecture:
      return kRegionRecords + kRegionRecordSize * (overseas ? kOverseasRecords : cEventInfo::kRegions);
    case event_flags::kScaleArea: return sectionsEnd(overseas ? kOverseasRecords : kHomeAreaRecords);
    default: return sectionsEnd(1);
  }
}

template <class Io, class Info> void walkCurrent(Io& io, const sCabinet& cabinet, Info& info) {
  io.u16(4, info.ulEventID);
  if (info.ulEventID != cEventInfoBase::kNoEvent) io.u8(6, info.usSubID);
  io.u8(7, info.usFlags);
  walkName(io, 8, info.name);
  io.u8(12, info.usSubTitleID);
  io.u8(13, info.usNoteID);
  walkCapped(io, 14, info.slCappedValue);
  walkFreeText(io, 16, info);
  walkRegulation(io, 80, info.ullRegulation);
  io.u32(88, info.ulGraphBase);
  io.u16(92, info.usFirstDay);
  io.u16(94, info.usLastDay);
  io.u16(96, info.usShowFrom);
  io.u16(98, info.usShowTo);
  io.u16(100, info.usDate5);
  io.u8(102, info.slDaysLeft);
  walkHours(io, 103, cabinet.slTimeZone, info.ucHourFrom, info.ucHourTo);
  io.u32(104, info.ulBaseTime);
  io.u16(108, info.usCloseMinutes);
  io.u16(110, info.usOpenMinutes);
  io.u16(114, info.slEntryPoints);
  walkCarCodes(io, 116, true, info.ucCarCode);

  const bool overseas = cabinet.isOverseas();
  switch (info.usFlags & event_flags::kScaleMask) {
    case event_flags::kScalePrefecture:
      if (overseas) {
        for (int32_t k = 0; k < kOverseasRecords; ++k) walkRegion(io, info, kOverseasFirstPrefecture + k, k, false);
      } else {
        for (int32_t k = 0; k < cEventInfo::kRegions; ++k) walkRegion(io, info, k, k, false);
      }
      break;
    case event_flags::kScaleArea:
      if (overseas) {
        for (int32_t k = 0; k < kOverseasRecords; ++k) walkRegion(io, info, kOverseasFirstArea + k, k, true);
      } else {
        for (int32_t k = 0; k < kHomeAreaRecords; ++k) walkRegion(io, info, k, k, true);
      }
      break;
    default: walkRegion(io, info, 0, 0, true); break;
  }
}

// The wire's packed tune word lists its fields from the transmission bit up, the highest field
// first: transmission, electrical, exhaust, footwork, body, engine.
template <class Io, class Car> void walkTune(Io& io, size_t offset, Car& car) {
  if constexpr (Io::kWrites) {
    io.put16(offset, car.getMissionType() | car.getLevel(cCarSpec::kTUNE_ELECTRICAL) << 1 |
                         car.getLevel(cCarSpec::kTUNE_EXHAUST) << 4 | car.getLevel(cCarSpec::kTUNE_FOOTWORK) << 7 |
                         car.getLevel(cCarSpec::kTUNE_BODY) << 10 | car.getLevel(cCarSpec::kTUNE_ENGINE) << 13);
  } else {
    const uint16_t w = io.get16(offset);
    car.Tune = 0;
    car.setMissionType(w & 1u);
    car.setLevel(cCarSpec::kTUNE_ELECTRICAL, (w >> 1) & 7u);
    car.setLevel(cCarSpec::kTUNE_EXHAUST, (w >> 4) & 7u);
    car.setLevel(cCarSpec::kTUNE_FOOTWORK, (w >> 7) & 7u);
    car.setLevel(cCarSpec::kTUNE_BODY, (w >> 10) & 7u);
    car.setLevel(cCarSpec::kTUNE_ENGINE, (w >> 13) & 7u);
  }
}

template <class Io, class Car> void walkWinnerCar(Io& io, Car& car) {
  const size_t b = kWinnerCar;
  io.u16(b + 0, car.nCarID);
  io.u16(b + 2, car.nColorIdx);
  walkTune(io, b + 4, car);
  io.u32(b + 8, car.CarFlags);
  io.u16(b + 12, car.uBtlCount);
  io.u8(b + 16, car.plate.idArea);
  io.u8(b + 17, car.plate.idKana);
  io.u16(b + 18, car.plate.nSmlNumber);
  io.u32(b + 20, car.plate.nLrgNumber);
  io.bytes(b + 88, car.EvStickerID, 4);
  if constexpr (Io::kWrites) {
    for (int32_t i = 0; i < cCarSpec::kPartsMax; ++i) io.put16(b + 24 + 2 * static_cast<size_t>(i), car.partsInfo[i]);
    io.put16(b + 6, car.OptionFlags);
  } else {
    uint16_t parts[cCarSpec::kPartsMax];
    for (int32_t i = 0; i < cCarSpec::kPartsMax; ++i) parts[i] = io.get16(b + 24 + 2 * static_cast<size_t>(i));
    car.setPartsList(parts);
    // An option byte other than 0xFF marks its sticker slot in flag bits 4 to 7; bit 3 is never
    // set by the server.
    uint16_t flags = io.get16(b + 6);
    for (int i = 0; i < 4; ++i) {
      const uint16_t bit = static_cast<uint16_t>(0x10u << i);
      flags = car.EvStickerID[i] != 0xFF ? static_cast<uint16_t>(flags | bit) : static_cast<uint16_t>(flags & ~bit);
    }
    car.OptionFlags = static_cast<uint16_t>(flags & ~0x0008u);
  }
}

template <class Io, class Ranker> void walkRanker(Io& io, size_t b, Ranker& r) {
  io.text(b, 20, r.strName, sizeof r.strName);
  io.text(b + 20, 32, r.strSubName, sizeof r.strSubName);
  io.u8(b + 52, r.avatar.bodyType);
  for (int i = 0; i < kAVATAR_ITEMS; ++i) io.u16(b + 54 + 2 * static_cast<size_t>(i), r.avatar.catalogue.items[i]);
  io.u8(b + 68, r.avatar.frameId);
  io.u8(b + 69, r.ucValue2);
  io.u8(b + 70, r.ucValue1);
  io.u16(b + 72, r.ssValue);
  io.u32(b + 76, r.ulValue);
}

template <class Io, class Info, class Result>
void walkAdvertise(Io& io, const sCabinet& cabinet, Info& next, Result& last) {
  io.u16(4, last.ulEventID);
  if (last.ulEventID != cEventInfoBase::kNoEvent) {
    walkRegionFlags(io, 6, cabinet.slRegionNumber, last.usFlags);
    io.u32(8, last.ulGraphBase);
    walkName(io, 12, last.name);
    for (int32_t i = 0; i < cEventResult::kRankers; ++i) {
      walkRanker(io, kRankerBlocks + kRankerSize * static_cast<size_t>(i), last.ranker[i]);
    }
    walkWinnerCar(io, last.winnerCar);
  }

  io.u16(kNextEvent, next.ulEventID);
  if (next.ulEventID != cEventInfoBase::kNoEvent) {
    walkRegionFlags(io, 910, cabinet.slRegionNumber, next.usFlags);
    walkName(io, 912, next.name);
    io.u8(916, next.usSubTitleID);
    io.u8(917, next.usNoteID);
    walkFreeText(io, kNextFreeText, next);
    walkCapped(io, 982, next.slCappedValue);
    io.u16(984, next.slEntryPoints);
    io.u32(988, next.ulGraphBase);
    io.u16(992, next.usFirstDay);
    io.u16(994, next.usLastDay);
    walkCarCodes(io, 996, false, next.ucCarCode);
    walkRegulation(io, 1008, next.ullRegulation);
  }
}

// The server's honour code of the honour bits 12-15 (the inverse of honourBits).
uint8_t honourCode(uint16_t bits) {
  switch (bits & event_flags::kHonourMask) {
    case 0xF000: return 0x80;
    case 0x8000: return 16;
    case 0x7000: return 1;
    case 0x3000: return 2;
    case 0x1000: return 4;
    default: return 0;
  }
}

// Reply 8: the region record is the player's region entry; the player's copy (may be null when
// reading) takes the event's number, name, flags with the honour bits and its two values.
template <class Io, class Info, class Copy>
void walkPersonal(Io& io, int32_t homePrefecture, Info& info, Copy* copy) {
  io.u16(8, info.ulEventID);
  if (info.ulEventID == cEventInfoBase::kNoEvent) return;
  const int32_t index = walkRegionFlags(io, 10, homePrefecture, info.usFlags);
  walkName(io, 12, info.name);
  if (index >= 0 && index < event_flags::regionLimit(info.usFlags)) {
    auto& r = info.region[index];
    io.u32(16, r.slRef);
    io.u32(20, r.slBorder2);
    io.u32(24, r.slBorder1);
    io.graph(28, r.graph);
  }
  walkCarCodes(io, 36, true, info.ucCarCode);
  io.u32(40, info.ulGraphBase);
  if (copy == nullptr) return;
  io.u32(44, copy->ulValue);
  io.u16(48, copy->usValue);
  if constexpr (Io::kWrites) {
    io.put8(11, honourCode(copy->usFlags));
  } else {
    copy->ulEventID = info.ulEventID;
    copy->name = info.name;
    copy->usFlags = static_cast<uint16_t>(info.usFlags | honourBits(io.get8(11)));
  }
}

bool prepareArea(uint8_t* area, size_t capacity, size_t size, int16_t command) {
  if (area == nullptr || capacity < size) return false;
  std::memset(area, 0, size);
  le::put16(area, static_cast<uint16_t>(command));
  return true;
}

}  // namespace

void carCodes(uint32_t word, bool specialTop, uint8_t out[4]) {
  const uint8_t top = static_cast<uint8_t>(word >> 24);
  const uint8_t b2 = static_cast<uint8_t>(word >> 16);
  const uint8_t b1 = static_cast<uint8_t>(word >> 8);
  const uint8_t b0 = static_cast<uint8_t>(word);
  out[0] = b2;
  out[1] = b1;
  out[2] = b0;
  out[3] = 0;
  if (!specialTop) return;
  if (top == 1) {
    out[1] = 0xFF;
    out[2] = 0xFF;
  } else if (top == 2) {
    out[1] = 0xFF;
  }
}

uint16_t honourBits(uint8_t code) {
  if (code >= 0x80) return 0xF000;
  switch (code) {
    case 16: return 0x8000;
    case 1: return 0x7000;
    case 2: return 0x3000;
    case 4: return 0x1000;
    default: return 0;
  }
}

bool writeCurrentRequest(uint8_t* area, size_t capacity, const sCabinet& cabinet) {
  if (!prepareArea(area, capacity, kRequestCurrentSize, kREQ_CURRENT)) return false;
  area[2] = static_cast<uint8_t>(cabinet.slRegionNumber);
  area[3] = static_cast<uint8_t>(iPrefectureTable::areaOf(cabinet.slRegionNumber));
  return true;
}

bool writeAdvertiseRequest(uint8_t* area, size_t capacity, const sCabinet& cabinet) {
  if (!prepareArea(area, capacity, kRequestAdvertiseSize, kREQ_ADVERTISE)) return false;
  area[2] = static_cast<uint8_t>(cabinet.slRegionNumber);
  return true;
}

bool writePersonalRequest(uint8_t* area, size_t capacity, uint32_t playerId) {
  if (!prepareArea(area, capacity, kRequestPersonalSize, kREQ_PERSONAL)) return false;
  le::put32(area + 8, playerId);
  return true;
}

size_t neededCurrentEvent(const uint8_t* reply, size_t length, const sCabinet& cabinet) {
  const Reader v(reply, length);
  if (!v.has(0, kRegionRecords)) return 0;
  return currentSize(v.get8(7), cabinet);
}

size_t neededAdvertise(const uint8_t* reply, size_t length) {
  const Reader v(reply, length);
  if (!v.has(0, kNextEvent + 2)) return 0;
  return v.get16(kNextEvent) == cEventInfoBase::kNoEvent ? kNextEvent + 2 : kNextEnd;
}

size_t neededPersonal(const uint8_t* reply, size_t length) {
  const Reader v(reply, length);
  if (!v.has(0, kPersonalNumberEnd)) return 0;
  return v.get16(8) == cEventInfoBase::kNoEvent ? kPersonalNumberEnd : kPersonalEnd;
}

bool mapCurrentEvent(const uint8_t* reply, size_t length, const sCabinet& cabinet, cEventInfo* info) {
  const size_t needed = neededCurrentEvent(reply, length, cabinet);
  if (needed == 0 || length < needed || info == nullptr) return false;
  Reader v(reply, length);
  walkCurrent(v, cabinet, *info);
  return true;
}

bool mapAdvertise(const uint8_t* reply, size_t length, const sCabinet& cabinet, cEventInfo* next, cEventResult* last) {
  const size_t needed = neededAdvertise(reply, length);
  if (needed == 0 || length < needed || next == nullptr || last == nullptr) return false;
  Reader v(reply, length);
  walkAdvertise(v, cabinet, *next, *last);
  return true;
}

bool mapPersonal(const uint8_t* reply, size_t length, int32_t homePrefecture, cEventInfo* info,
                 sPlayerLastEvent* copy, bool* hasResult) {
  if (hasResult != nullptr) *hasResult = false;
  const size_t needed = neededPersonal(reply, length);
  if (needed == 0 || length < needed || info == nullptr) return false;
  Reader v(reply, length);
  walkPersonal(v, homePrefecture, *info, copy);
  if (hasResult != nullptr) *hasResult = info->hasEvent();
  return true;
}

size_t writeCurrentEvent(uint8_t* area, size_t capacity, const sCabinet& cabinet, const cEventInfo& info) {
  const size_t size = currentSize(static_cast<uint8_t>(info.usFlags), cabinet);
  if (!prepareArea(area, capacity, size, kREP_CURRENT)) return 0;
  Writer w(area, size);
  walkCurrent(w, cabinet, info);
  return size;
}

size_t writeAdvertise(uint8_t* area, size_t capacity, const sCabinet& cabinet, const cEventInfo& next,
                      const cEventResult& last) {
  if (!prepareArea(area, capacity, kNextEnd, kREP_ADVERTISE)) return 0;
  Writer w(area, kNextEnd);
  walkAdvertise(w, cabinet, next, last);
  return kNextEnd;
}

size_t writePersonal(uint8_t* area, size_t capacity, const cEventInfo& info, const sPlayerLastEvent& copy) {
  if (!prepareArea(area, capacity, kPersonalEnd, kREP_PERSONAL)) return 0;
  Writer w(area, kPersonalEnd);
  walkPersonal(w, 0, info, &copy);
  return kPersonalEnd;
}

}  // namespace event_reply
