// The car database: the archive volume, the lookups by code and id, the car-table seam.
#include "game/playerdata/CarDB.h"

#include <sys/stat.h>

#include <cstring>

#include "files/FileManager.h"

// Answers lookups of cars, parts and stickers from tables held in memory, and decides whether car
// resources come from the mounted archive or from plain files. The constructor tries the archive
// and falls back to the plain root without an error; strRoot and bXafOpen change together and tell
// which source is in use. The part, code, validity and wheel lookups all go through getCarByID(),
// which relies on getModelCount() for its range check. Pointers handed out belong to the tables
// and last only as long as these.
const char cCarDB::s_szXafVolume[] = "CAR";
const char cCarDB::kXafPath[] = "./data/CAR.xaf";
const char cCarDB::kPlainRoot[] = "./data/CAR";

void cCarParts::clear() {
  std::memset(this, 0, sizeof *this);
  // All bits set marks no part and no parts maker; this must follow the memset, which would wipe
  // it.
  ulID = 0xFFFFFFFFu;
  nPartsMaker = 0xFFFF;
}

// The empty brackets zero the soft parameters, so a car whose table was not read gives 0 for them.
cCarData::cCarData() : pDefaultSpec(new cCarSpec()), pSoftParam(new float[kSoftParamCount]()) {}

cCarDB::cCarDB() : strRoot(kPlainRoot) { openXaf(); }

cCarDB::~cCarDB() {
  // Withdrawn from both global pointers before the volume closes, so nobody finds a half-closed
  // database through them.
  unpublish();
  closeXaf();
}

void cCarDB::publish() {
  _pInstance = this;
  iCarTable::install(this);
}

void cCarDB::unpublish() {
  // Each pointer is cleared only while it still names this object; a database published later
  // stays in place.
  if (_pInstance == this) _pInstance = nullptr;
  if (iCarTable::get() == this) iCarTable::install(nullptr);
}

void cCarDB::openXaf() {
  if (bXafOpen) return;
  bXafOpen = false;
  strRoot = kPlainRoot;
  // Failing here is normal: the root already names the plain files.
  if (!volume.open(kXafPath, 2048)) return;
  // Other readers reach the archive by its volume name through the file manager; a manager
  // that refuses the name leaves those paths unreachable, so the plain files serve instead.
  if (gorlan::FileManager* fm = gorlan::FileManager::_pInstance) {
    if (!fm->registerVolume(&volume, s_szXafVolume)) {
      volume.close();
      return;
    }
    // Stays false when there is no file manager; the archive is then mounted all the same, but
    // closeXaf() has nothing to unregister.
    bRegistered_ = true;
  }
  bXafOpen = true;
  strRoot = std::string(s_szXafVolume) + ":CAR";
}

void cCarDB::closeXaf() {
  if (!bXafOpen) return;
  // The manager may have gone since the mount, so it is looked up again. The name is unregistered
  // before the volume closes, while the registered pointer is still good.
  if (bRegistered_ && gorlan::FileManager::_pInstance != nullptr) {
    gorlan::FileManager::_pInstance->unregisterVolume(s_szXafVolume);
  }
  bRegistered_ = false;
  volume.close();
  bXafOpen = false;
  strRoot = kPlainRoot;
}

bool cCarDB::isAvailable(const char* path) const {
  if (path == nullptr) return false;
  if (bXafOpen) {
    const char* colon = std::strchr(path, ':');
    // "CAR:CAR/a.bin" is looked up as "CAR/a.bin"; a path without a colon is used whole.
    const char* inner = colon != nullptr ? colon + 1 : path;
    gorlan::File::ATTR_INFO info{};
    return const_cast<gorlan::VolumeXAF&>(volume).getFileAttribute(inner, &info);
  }
  struct stat st;
  return ::stat(path, &st) == 0;
}

int32_t cCarDB::getModelCount(int32_t maker) const {
  // Gives 0 for an unknown maker, so callers' loops and range checks need no case of their own.
  if (maker < 0 || maker >= nMakerCount || static_cast<size_t>(maker) >= carCounts.size()) return 0;
  return carCounts[static_cast<size_t>(maker)];
}

uint16_t cCarDB::find(const char* code) const {
  if (code == nullptr || nMakerCount <= 0 || carLists.empty() || carCounts.empty()) return 0xFFFF;
  for (int32_t m = 0; m < nMakerCount; ++m) {
    const int32_t count = getModelCount(m);
    // Needs an entry in carLists for every maker below nMakerCount; the entry itself may be null.
    const cCarData* cars = carLists[static_cast<size_t>(m)].get();
    if (cars == nullptr) continue;
    // The match with the lowest car number, whatever the order of the maker's table (the first
    // in the table among equal numbers): one pass instead of one per car number.
    const cCarData* best = nullptr;
    for (int32_t i = 0; i < count; ++i) {
      const cCarData& car = cars[i];
      // getCarByID() refuses numbers from count up, so such an id would lead nowhere. With 3 cars,
      // number 5 is passed over.
      if ((car.getCarID() & 0xFF) >= count) continue;  // no car number of this maker
      if (car.pszCode == nullptr || std::strcmp(car.pszCode.get(), code) != 0) continue;
      if (best == nullptr || (car.getCarID() & 0xFF) < (best->getCarID() & 0xFF)) best = &car;
    }
    if (best != nullptr) return best->getCarID();
  }
  return 0xFFFF;
}

const cCarData* cCarDB::getCarByID(uint16_t carId) const {
  // Id 0x0203 is car number 3 of maker 2.
  const int32_t maker = carId >> 8;
  const int32_t number = carId & 0xFF;
  if (maker >= nMakerCount || number >= getModelCount(maker)) return nullptr;
  const cCarData* cars = carLists[static_cast<size_t>(maker)].get();
  if (cars == nullptr) return nullptr;
  const int32_t count = getModelCount(maker);
  // Searched, not indexed, because a record's place in the table need not be its car number.
  for (int32_t i = 0; i < count; ++i) {
    if ((cars[i].getCarID() & 0xFF) == number) return &cars[i];
  }
  return nullptr;
}

const char* cCarDB::getEventStickerName(int32_t stickerId) const {
  if (pPartsMakers == nullptr) return nullptr;
  for (int32_t i = 0; i < nPartsMakerCount; ++i) {
    const cPartsMaker& maker = pPartsMakers[static_cast<size_t>(i)];
    // Makers without text are passed over, so one with the same id cannot hide a later named one.
    if (maker.pszText == nullptr || maker.pszText[0] == '\0') continue;
    if (maker.slValue4 == stickerId) return maker.pszText.get();
  }
  return nullptr;
}

bool cCarDB::getWheelGeometry(uint16_t carId, float out[4]) const {
  const cCarData* car = getCarByID(carId);
  // On false the four outputs are left as they were.
  if (car == nullptr || car->pSoftParam == nullptr) return false;
  for (int i = 0; i < 4; ++i) out[i] = car->pSoftParam[i];
  return true;
}

int32_t cCarDB::getPartType(uint16_t carId, uint16_t partId) const {
  const cCarParts* part = getPartsByID(carId, partId);
  // An attribute word of 0x1203 gives 3; -1 cannot be mistaken for a type, which is 0 to 255.
  return part != nullptr ? static_cast<int32_t>(part->ulAttribute & 0xFFu) : -1;
}

const char* cCarDB::getCarCode(uint16_t key) const {
  const cCarData* car = getCarByID(key);
  // Null for an unknown car and also for a car without a code.
  return car != nullptr ? car->pszCode.get() : nullptr;
}

bool cCarDB::isValidCarID(uint16_t carId) const {
  const cCarData* car = getCarByID(carId);
  return car != nullptr && (car->ulFlags & cCarData::kFlagNotSelectable) == 0;
}

const cCarParts* cCarDB::getPartsByID(uint16_t carId, uint16_t partId) const {
  const cCarData* car = getCarByID(carId);
  if (car == nullptr) return nullptr;
  // Ids in this range are in none of the lists. Below it lie single parts, 0xFD00 to 0xFDFF the
  // third list, and from 0xFE00 up the part sets.
  if (partId >= 0xFC00 && partId <= 0xFCFF) return nullptr;
  if (partId >= 0xFD00 && partId <= 0xFDFF) {
    for (const auto& p : car->third) {
      // Bits 6 and 7 are left out of the comparison: 0xFD05, 0xFD45, 0xFD85 and 0xFDC5 all find
      // the same entry, the first in the list that fits.
      if ((p->getPartID() & 0xFF3F) == (partId & 0xFF3F)) return p.get();
    }
    return nullptr;
  }
  const auto& list = partId >= 0xFE00 ? car->partsSets : car->parts;
  for (const auto& p : list) {
    if (p->getPartID() == partId) return p.get();
  }
  return nullptr;
}
