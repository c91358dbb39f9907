// The event server's requests and the field-by-field reading of its replies into the records.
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

// A reply with its received length: reads past the length give 0 (the mapping checks the
// length it needs first, so they are never used).
class View {
public:
  View(const uint8_t* bytes, size_t length) : p_(bytes), n_(bytes != nullptr ? length : 0) {}
  bool has(size_t offset, size_t size) const { return offset <= n_ && size <= n_ - offset; }
  uint8_t u8(size_t offset) const { return has(offset, 1) ? p_[offset] : 0; }
  uint16_t u16(size_t offset) const { return has(offset, 2) ? le::get16(p_ + offset) : 0; }
  uint32_t u32(size_t offset) const { return has(offset, 4) ? le::get32(p_ + offset) : 0; }
  int32_t s32(size_t offset) const { return static_cast<int32_t>(u32(offset)); }
  const uint8_t* at(size_t offset) const { return p_ + offset; }

private:
  const uint8_t* p_;
  size_t n_;
};

// A text of a wire field, kept up to its first NUL or the field's end, cut to the destination
// less one byte: the server need not end it.
void copyWireText(const View& v, size_t offset, size_t field, char* dst, size_t size) {
  size_t n = 0;
  while (n < field && n + 1 < size && v.has(offset + n, 1) && v.u8(offset + n) != 0) ++n;
  if (n > 0) std::memcpy(dst, v.at(offset), n);
  dst[n] = '\0';
}

uint8_t capped(uint8_t value) { return value > kCappedMax ? kCappedMax : value; }

void readName(const View& v, size_t offset, sNetEventName* name) {
  for (size_t i = 0; i < 4; ++i) name->ucData[i] = v.u8(offset + i);
}

// The free text goes to the subtitle when only the subtitle is sent as text, to the note when
// only the note is; with both or neither it is not used.
void readFreeText(const View& v, size_t offset, cEventInfoBase* info) {
  const bool subText = info->usSubTitleID == cEventInfoBase::kFreeText;
  const bool noteText = info->usNoteID == cEventInfoBase::kFreeText;
  if (subText && !noteText) copyWireText(v, offset, kFreeTextSize, info->strSubTitle, sizeof info->strSubTitle);
  if (noteText && !subText) copyWireText(v, offset, kFreeTextSize, info->strNote, sizeof info->strNote);
}

uint64_t regulation(const View& v, size_t offset) {
  return static_cast<uint64_t>(v.u32(offset)) | static_cast<uint64_t>(v.u32(offset + 4)) << 32;
}

void readSections(const View& v, size_t block, int32_t record, int32_t out[3]) {
  const size_t offset = block + kSectionRecordSize * static_cast<size_t>(record);
  if (!v.has(offset, kSectionRecordSize)) return;
  uint32_t times[3];
  getSection_From_Blob(record, times, v.at(block));
  for (int i = 0; i < 3; ++i) out[i] = static_cast<int32_t>(times[i]);
}

// Region record `record` into region entry `entry`; an entry outside the scale is never
// written. A value's section values are read only when the value is not 0.
void readRegion(const View& v, cEventInfo* info, int32_t entry, int32_t record, bool sections) {
  if (entry < 0 || entry >= event_flags::regionLimit(info->usFlags)) return;
  const size_t offset = kRegionRecords + kRegionRecordSize * static_cast<size_t>(record);
  if (!v.has(offset, kRegionRecordSize)) return;
  cEventRegion& r = info->region[entry];
  r.slRef = v.s32(offset);
  r.slBorder2 = v.s32(offset + 4);
  r.slBorder1 = v.s32(offset + 8);
  r.graph.setPacked(v.at(offset + 12));
  r.graph.calcGraph();
  if (!sections) return;
  if (r.slRef != 0) readSections(v, kSectionsRef, record, r.slRefSection);
  if (r.slBorder2 != 0) readSections(v, kSectionsBorder2, record, r.slBorder2Section);
  if (r.slBorder1 != 0) readSections(v, kSectionsBorder1, record, r.slBorder1Section);
}

// A signed 4-bit number.
int32_t nibble(uint32_t value) { return static_cast<int32_t>((value & 0xFu) ^ 8u) - 8; }

size_t sectionsEnd(int32_t records) {
  return kSectionsBorder1 + kSectionRecordSize * static_cast<size_t>(records);
}

// The wire's packed tune word lists its fields from the transmission bit up, the highest field
// first: transmission, electrical, exhaust, footwork, body, engine.
uint16_t tuneFromWire(uint16_t w) {
  cCarSpec car;
  car.Tune = 0;
  car.setMissionType(w & 1u);
  car.setLevel(cCarSpec::kTUNE_ELECTRICAL, (w >> 1) & 7u);
  car.setLevel(cCarSpec::kTUNE_EXHAUST, (w >> 4) & 7u);
  car.setLevel(cCarSpec::kTUNE_FOOTWORK, (w >> 7) & 7u);
  car.setLevel(cCarSpec::kTUNE_BODY, (w >> 10) & 7u);
  car.setLevel(cCarSpec::kTUNE_ENGINE, (w >> 13) & 7u);
  return car.Tune;
}

void readWinnerCar(const View& v, cCarSpec* car) {
  const size_t b = kWinnerCar;
  car->nCarID = v.u16(b + 0);
  car->nColorIdx = v.u16(b + 2);
  car->Tune = tuneFromWire(v.u16(b + 4));
  uint16_t flags = v.u16(b + 6);
  car->CarFlags = v.u32(b + 8);
  car->uBtlCount = v.u16(b + 12);
  car->plate.idArea = v.u8(b + 16);
  car->plate.idKana = v.u8(b + 17);
  car->plate.nSmlNumber = static_cast<int16_t>(v.u16(b + 18));
  car->plate.nLrgNumber = v.s32(b + 20);
  uint16_t parts[cCarSpec::kPartsMax];
  for (int32_t i = 0; i < cCarSpec::kPartsMax; ++i) parts[i] = v.u16(b + 24 + 2 * static_cast<size_t>(i));
  car->setPartsList(parts);
  // An option byte other than 0xFF marks its sticker slot in flag bits 4 to 7; bit 3 is never
  // set by the server.
  for (int i = 0; i < 4; ++i) {
    const uint8_t option = v.u8(b + 88 + static_cast<size_t>(i));
    car->EvStickerID[i] = option;
    const uint16_t bit = static_cast<uint16_t>(0x10u << i);
    flags = option != 0xFF ? static_cast<uint16_t>(flags | bit) : static_cast<uint16_t>(flags & ~bit);
  }
  car->OptionFlags = static_cast<uint16_t>(flags & ~0x0008u);
}

void readRanker(const View& v, size_t b, cEventRanker* r) {
  copyWireText(v, b, 20, r->strName, sizeof r->strName);
  copyWireText(v, b + 20, 32, r->strSubName, sizeof r->strSubName);
  r->avatar.bodyType = v.u8(b + 52);
  for (int i = 0; i < kAVATAR_ITEMS; ++i) r->avatar.catalogue.items[i] = v.u16(b + 54 + 2 * static_cast<size_t>(i));
  r->avatar.frameId = v.u8(b + 68);
  r->ucValue2 = v.u8(b + 69);
  r->ucValue1 = v.u8(b + 70);
  r->ssValue = static_cast<int16_t>(v.u16(b + 72));
  r->ulValue = v.u32(b + 76);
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
  const View v(reply, length);
  if (!v.has(0, kRegionRecords)) return 0;
  const bool overseas = cabinet.isOverseas();
  switch (v.u8(7) & event_flags::kScaleMask) {
    case event_flags::kScalePrefecture:
      return kRegionRecords + kRegionRecordSize * (overseas ? kOverseasRecords : cEventInfo::kRegions);
    case event_flags::kScaleArea: return sectionsEnd(overseas ? kOverseasRecords : kHomeAreaRecords);
    default: return sectionsEnd(1);
  }
}

size_t neededAdvertise(const uint8_t* reply, size_t length) {
  const View v(reply, length);
  if (!v.has(0, kNextEvent + 2)) return 0;
  return v.u16(kNextEvent) == cEventInfoBase::kNoEvent ? kNextEvent + 2 : kNextEnd;
}

size_t neededPersonal(const uint8_t* reply, size_t length) {
  const View v(reply, length);
  if (!v.has(0, kPersonalNumberEnd)) return 0;
  return v.u16(8) == cEventInfoBase::kNoEvent ? kPersonalNumberEnd : kPersonalEnd;
}

bool mapCurrentEvent(const uint8_t* reply, size_t length, const sCabinet& cabinet, cEventInfo* info) {
  const size_t needed = neededCurrentEvent(reply, length, cabinet);
  if (needed == 0 || length < needed || info == nullptr) return false;
  const View v(reply, length);

  const uint16_t number = v.u16(4);
  if (number != cEventInfoBase::kNoEvent) {
    info->ulEventID = number;
    info->usSubID = v.u8(6);
  }
  info->usFlags = v.u8(7);
  readName(v, 8, &info->name);
  info->usSubTitleID = v.u8(12);
  info->usNoteID = v.u8(13);
  info->slCappedValue = capped(v.u8(14));
  readFreeText(v, 16, info);
  info->ullRegulation = regulation(v, 80);
  info->ulGraphBase = v.u32(88);
  info->usFirstDay = v.u16(92);
  info->usLastDay = v.u16(94);
  info->usShowFrom = v.u16(96);
  info->usShowTo = v.u16(98);
  info->usDate5 = v.u16(100);
  info->slDaysLeft = v.u8(102);
  const uint8_t hours = v.u8(103);
  info->ucHourFrom = static_cast<uint8_t>(cabinet.slTimeZone + 1 + nibble(hours >> 4));
  info->ucHourTo = static_cast<uint8_t>(cabinet.slTimeZone + 13 + nibble(hours));
  info->ulBaseTime = v.s32(104);
  info->usCloseMinutes = v.u16(108);
  info->usOpenMinutes = v.u16(110);
  info->slEntryPoints = v.u16(114);
  carCodes(v.u32(116), true, info->ucCarCode);

  const bool overseas = cabinet.isOverseas();
  switch (info->usFlags & event_flags::kScaleMask) {
    case event_flags::kScalePrefecture:
      if (overseas) {
        for (int32_t k = 0; k < kOverseasRecords; ++k) readRegion(v, info, kOverseasFirstPrefecture + k, k, false);
      } else {
        for (int32_t k = 0; k < cEventInfo::kRegions; ++k) readRegion(v, info, k, k, false);
      }
      break;
    case event_flags::kScaleArea:
      if (overseas) {
        for (int32_t k = 0; k < kOverseasRecords; ++k) readRegion(v, info, kOverseasFirstArea + k, k, true);
      } else {
        for (int32_t k = 0; k < kHomeAreaRecords; ++k) readRegion(v, info, k, k, true);
      }
      break;
    default: readRegion(v, info, 0, 0, true); break;
  }
  return true;
}

bool mapAdvertise(const uint8_t* reply, size_t length, const sCabinet& cabinet, cEventInfo* next, cEventResult* last) {
  const size_t needed = neededAdvertise(reply, length);
  if (needed == 0 || length < needed || next == nullptr || last == nullptr) return false;
  const View v(reply, length);

  const uint16_t lastNumber = v.u16(4);
  if (lastNumber != cEventInfoBase::kNoEvent) {
    last->ulEventID = lastNumber;
    const uint16_t flags = v.u8(6);
    last->usFlags = event_flags::withRegion(flags, event_flags::regionIndex(flags, cabinet.slRegionNumber));
    last->ulGraphBase = v.u32(8);
    readName(v, 12, &last->name);
    for (int32_t i = 0; i < cEventResult::kRankers; ++i) {
      readRanker(v, kRankerBlocks + kRankerSize * static_cast<size_t>(i), &last->ranker[i]);
    }
    readWinnerCar(v, &last->winnerCar);
  }

  const uint16_t nextNumber = v.u16(kNextEvent);
  if (nextNumber != cEventInfoBase::kNoEvent) {
    next->ulEventID = nextNumber;
    const uint16_t flags = v.u8(910);
    next->usFlags = event_flags::withRegion(flags, event_flags::regionIndex(flags, cabinet.slRegionNumber));
    readName(v, 912, &next->name);
    next->usSubTitleID = v.u8(916);
    next->usNoteID = v.u8(917);
    readFreeText(v, kNextFreeText, next);
    next->slCappedValue = capped(v.u8(982));
    next->slEntryPoints = v.u16(984);
    next->ulGraphBase = v.u32(988);
    next->usFirstDay = v.u16(992);
    next->usLastDay = v.u16(994);
    carCodes(v.u32(996), false, next->ucCarCode);
    next->ullRegulation = regulation(v, 1008);
  }
  return true;
}

bool mapPersonal(const uint8_t* reply, size_t length, int32_t homePrefecture, cEventInfo* info,
                 sPlayerLastEvent* copy, bool* hasResult) {
  if (hasResult != nullptr) *hasResult = false;
  const size_t needed = neededPersonal(reply, length);
  if (needed == 0 || length < needed || info == nullptr) return false;
  const View v(reply, length);

  const uint16_t number = v.u16(8);
  if (number == cEventInfoBase::kNoEvent) return true;
  info->ulEventID = number;
  const uint16_t flags = v.u8(10);
  const int32_t index = event_flags::regionIndex(flags, homePrefecture);
  info->usFlags = event_flags::withRegion(flags, index);
  readName(v, 12, &info->name);
  if (index >= 0 && index < event_flags::regionLimit(flags)) {
    cEventRegion& r = info->region[index];
    r.slRef = v.s32(16);
    r.slBorder2 = v.s32(20);
    r.slBorder1 = v.s32(24);
    r.graph.setPacked(v.at(28));
    r.graph.calcGraph();
  }
  carCodes(v.u32(36), true, info->ucCarCode);
  info->ulGraphBase = v.u32(40);

  if (copy != nullptr) {
    copy->ulEventID = number;
    copy->name = info->name;
    copy->usFlags = static_cast<uint16_t>(info->usFlags | honourBits(v.u8(11)));
    copy->ulValue = v.u32(44);
    copy->usValue = v.u16(48);
  }
  if (hasResult != nullptr) *hasResult = true;
  return true;
}

}  // namespace event_reply
