// The car record (cCarSpec): its cleared state, its parts list and its stored form.
#include "game/playerdata/CarSpec.h"

#include "game/playerdata/CarDB.h"
#include "game/util/LittleEndian.h"

void cCarSpec::clear() {
  nCarID = kEmptyCarID;
  nColorIdx = 0;
  Tune = 0;
  OptionFlags = 0;
  CarFlags = 0;
  for (uint8_t& id : EvStickerID) id = 0xFF;
  uBtlCount = 0;
  uBtlWin = 0;
  uBgtSeqID = 0;
  nRunCount = 0;
  plate = cNumberPlate();
  for (uint16_t& id : partsInfo) id = kPartsEnd;
}

// Filters into a local array before touching partsInfo, so list may point at partsInfo itself.
// nCarID must be set first, because the lookup goes by car; without a car database no id passes
// and the list ends up empty.
int32_t cCarSpec::setPartsList(const uint16_t* list) {
  uint16_t kept[kPartsMax];
  int32_t count = 0;
  const cCarDB* db = tSingletonSupport<cCarDB>::_pInstance;
  if (list != nullptr) {
    // Stopping at 31 kept ids leaves at least one slot for the end mark.
    for (int32_t i = 0; i < kPartsMax && count < kPartsMax - 1; ++i) {
      const uint16_t id = list[i];
      if ((id >> 8) == 0xFF) break;
      // An unknown id is dropped and the later ones close up: known, unknown, known gives two ids
      // side by side and a count of 2.
      if (db != nullptr && db->getPartsByID(nCarID, id) != nullptr) kept[count++] = id;
    }
  }
  // The whole tail is overwritten, so no id of an earlier list survives into the stored form.
  for (int32_t i = 0; i < kPartsMax; ++i) partsInfo[i] = i < count ? kept[i] : kPartsEnd;
  return count;
}

bool cCarSpec::read(const uint8_t* b, size_t size) {
  if (b == nullptr || size < kStoredSize) return false;
  nCarID = le::get16(b + 0x00);
  nColorIdx = le::get16(b + 0x02);
  Tune = le::get16(b + 0x04);
  OptionFlags = le::get16(b + 0x06);
  CarFlags = le::get32(b + 0x08);
  for (int i = 0; i < 4; ++i) EvStickerID[i] = b[0x0C + i];
  uBtlCount = le::get16(b + 0x10);
  uBtlWin = le::get16(b + 0x12);
  uBgtSeqID = le::get16(b + 0x14);
  nRunCount = le::get16(b + 0x16);
  plate.idArea = b[0x18];
  plate.idKana = b[0x19];
  plate.nSmlNumber = static_cast<int16_t>(le::get16(b + 0x1A));
  plate.nLrgNumber = static_cast<int32_t>(le::get32(b + 0x1C));
  // Ids are taken as stored, without the database check of setPartsList. The last one, at 0x5E,
  // ends the 96 bytes.
  for (int i = 0; i < kPartsMax; ++i) partsInfo[i] = le::get16(b + 0x20 + 2 * i);
  return true;
}

// Takes no size, so the caller must provide 96 bytes. Every offset must stay equal to the one in
// read.
void cCarSpec::write(uint8_t* b) const {
  le::put16(b + 0x00, nCarID);
  le::put16(b + 0x02, nColorIdx);
  le::put16(b + 0x04, Tune);
  le::put16(b + 0x06, OptionFlags);
  le::put32(b + 0x08, CarFlags);
  for (int i = 0; i < 4; ++i) b[0x0C + i] = EvStickerID[i];
  le::put16(b + 0x10, uBtlCount);
  le::put16(b + 0x12, uBtlWin);
  le::put16(b + 0x14, uBgtSeqID);
  le::put16(b + 0x16, nRunCount);
  b[0x18] = plate.idArea;
  b[0x19] = plate.idKana;
  le::put16(b + 0x1A, static_cast<uint16_t>(plate.nSmlNumber));
  le::put32(b + 0x1C, static_cast<uint32_t>(plate.nLrgNumber));
  for (int i = 0; i < kPartsMax; ++i) le::put16(b + 0x20 + 2 * i, partsInfo[i]);
}
