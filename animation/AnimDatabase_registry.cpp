// The animation database registry: the slot table, the name map, the synchronous loads and the
// releases. Every access to the table and the map holds the registry's lock; reading a stream
// does not, so a worker's load runs beside the main thread's look-ups.
#include <climits>
#include <new>

#include "animation/AnimCurveFloat.h"
#include "animation/AnimCurveFloatPlot.h"
#include "animation/AnimCurveShort.h"
#include "animation/AnimCurveShortPlot.h"
#include "animation/AnimDatabase.h"
#include "animation/ModelNodeProperty.h"
#include "kormelin/SerializeHandler.h"
#include "kormelin/Serializer.h"
#include "platform/CriticalSection.h"

namespace pelu {

AnimDatabase* const AnimDatabase::kDUMMY_ANIM_DATABASE = reinterpret_cast<AnimDatabase*>(UINTPTR_MAX);

bool AnimDatabase::_initializeFlag = false;
uint32_t AnimDatabase::_maxNum = kDEFAULT_MAX_NUM;
AnimDatabase** AnimDatabase::_pAnimDatabaseArray = nullptr;
AnimDatabase::Name2ObjMap* AnimDatabase::_pName2ObjMap = nullptr;

namespace {

// Recursive: the create operations hold it around the search and the registration they call.
tavlo::CriticalSection& registryLock() {
  static tavlo::CriticalSection section;
  return section;
}

// One handler for the whole run. The framework deletes the handlers still registered when it
// stops; the library withdraws this one first (Libpelu::registerExtensions).
kormelin::SerializeHandlerBinary& fileHandler() {
  static kormelin::SerializeHandlerBinary handler;
  return handler;
}

// The table exists from here on (a load's first step).
void ensureTable() {
  if (!AnimDatabase::_initializeFlag) AnimDatabase::initialize(AnimDatabase::kDEFAULT_MAX_NUM);
}

bool holdsDatabase(const AnimDatabase* entry) {
  return entry != nullptr && entry != AnimDatabase::kDUMMY_ANIM_DATABASE;
}

// A caller's ID as a slot ID: one past the largest 32-bit value never names a slot.
uint32_t slotId(unsigned long id) { return id > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(id); }

bool inTable(uint32_t id) { return id != 0 && id <= AnimDatabase::_maxNum && AnimDatabase::_pAnimDatabaseArray != nullptr; }

}  // namespace

const kormelin::SerializeHandler* AnimDatabase::getFileHandler() { return &fileHandler(); }

void AnimDatabase::initialize(unsigned long maxNum) {
  tavlo::CriticalLock lock(&registryLock());
  if (_initializeFlag) return;
  _initializeFlag = true;
  _maxNum = slotId(maxNum);
  _pAnimDatabaseArray = _maxNum != 0 ? new (std::nothrow) AnimDatabase*[_maxNum]() : nullptr;
  if (_pAnimDatabaseArray == nullptr) _maxNum = 0;
  kormelin::Serializer::registerHandler(&fileHandler(), "plu");
  AnimCurveFloat::registerClass();
  AnimCurveFloatPlot::registerClass();
  AnimCurveShort::registerClass();
  AnimCurveShortPlot::registerClass();
  ModelNodeProperty::registerClass();
  _pName2ObjMap = new Name2ObjMap;
}

unsigned long AnimDatabase::searchEmptyID() {
  tavlo::CriticalLock lock(&registryLock());
  if (!_initializeFlag || _pAnimDatabaseArray == nullptr) return 0;
  for (uint32_t i = 0; i < _maxNum; ++i) {
    if (_pAnimDatabaseArray[i] == nullptr) return i + 1;
  }
  return 0;
}

AnimDatabase* AnimDatabase::get(const char* name) {
  if (name == nullptr) return nullptr;
  tavlo::CriticalLock lock(&registryLock());
  if (_pName2ObjMap == nullptr) return nullptr;
  const auto it = _pName2ObjMap->find(name);
  return it != _pName2ObjMap->end() ? it->second : nullptr;
}

AnimDatabase* AnimDatabase::_load(const unsigned char* data, uint32_t size, const char* path, uint32_t id) {
  kormelin::Object* root;
  {
    kormelin::Serializer reader;
    root = path != nullptr ? reader.deserialize(path, nullptr)
                           : reader.deserializeFromMemory(data, size, kormelin::Serializer::kBUFFER_TYPE_AUTO);
  }
  if (root == nullptr) return nullptr;
  AnimDatabase* database = dynamicCast(root);
  if (database == nullptr) {
    root->unlink();
    return nullptr;
  }
  AnimDatabase* held = _enter(database, id);
  if (held != database) database->unlink();
  return held;
}

AnimDatabase* AnimDatabase::_enter(AnimDatabase* database, uint32_t id) {
  tavlo::CriticalLock lock(&registryLock());
  ensureTable();
  if (!inTable(id)) return nullptr;
  AnimDatabase*& slot = _pAnimDatabaseArray[id - 1];
  if (database == nullptr || holdsDatabase(slot)) return holdsDatabase(slot) ? slot : nullptr;
  // Numbered before the database can be found: the k-th property of a name binds to the k-th
  // node of that name (the count wraps as the 8-bit index does).
  std::map<std::string, uint8_t> seen;
  const auto& properties = database->_sceneNodePropertyVector;
  for (int32_t i = 0; i < properties._size; ++i) {
    SceneNodeProperty* p = properties._pData[i];
    if (p != nullptr) p->_sameNameIndex = seen[p->_name.getText()]++;
  }
  database->_id = id;
  slot = database;
  // The first database of a name keeps it.
  _pName2ObjMap->emplace(database->getAnimationName(), database);
  return database;
}

void AnimDatabase::registAnimDatabase(AnimDatabase* database, unsigned long id) { (void)_enter(database, slotId(id)); }

AnimDatabase* AnimDatabase::createFromMemory(const unsigned char* data, unsigned long size, unsigned long id) {
  uint32_t slot = slotId(id);
  AnimDatabase* previous;
  {
    tavlo::CriticalLock lock(&registryLock());
    ensureTable();
    // The framework reads sizes of 32 bits.
    if (data == nullptr || size > UINT32_MAX) return nullptr;
    if (slot == 0) slot = static_cast<uint32_t>(searchEmptyID());
    if (!inTable(slot)) return nullptr;
    previous = _pAnimDatabaseArray[slot - 1];
    if (holdsDatabase(previous)) return previous;
    // Held while the image is read, so that a worker's search passes it by.
    _pAnimDatabaseArray[slot - 1] = kDUMMY_ANIM_DATABASE;
  }
  AnimDatabase* held = _load(data, static_cast<uint32_t>(size), nullptr, slot);
  // A failed read leaves the slot as it was: free, or reserved by a background load.
  if (held == nullptr && previous == nullptr) _releaseSlot(slot);
  return held;
}

AnimDatabase* AnimDatabase::createFromFile(const char* path, unsigned long id) {
  uint32_t slot = slotId(id);
  {
    tavlo::CriticalLock lock(&registryLock());
    ensureTable();
    if (path == nullptr) return nullptr;
    if (slot == 0) slot = static_cast<uint32_t>(searchEmptyID());
    // A file never goes into a slot that is taken or reserved.
    if (!inTable(slot) || _pAnimDatabaseArray[slot - 1] != nullptr) return nullptr;
    _pAnimDatabaseArray[slot - 1] = kDUMMY_ANIM_DATABASE;
  }
  AnimDatabase* held = _load(nullptr, 0, path, slot);
  if (held == nullptr) _releaseSlot(slot);
  return held;
}

uint32_t AnimDatabase::_reserveSlot(uint32_t id) {
  tavlo::CriticalLock lock(&registryLock());
  if (id == 0) id = static_cast<uint32_t>(searchEmptyID());
  if (inTable(id) && _pAnimDatabaseArray[id - 1] == nullptr) _pAnimDatabaseArray[id - 1] = kDUMMY_ANIM_DATABASE;
  return id;
}

AnimDatabase* AnimDatabase::_claimSlot(uint32_t* id, bool* found) {
  tavlo::CriticalLock lock(&registryLock());
  ensureTable();
  *found = false;
  if (*id == 0) *id = _reserveSlot(0);
  if (!inTable(*id)) {
    *id = 0;
    return nullptr;
  }
  AnimDatabase* entry = _pAnimDatabaseArray[*id - 1];
  *found = holdsDatabase(entry);
  return *found ? entry : nullptr;
}

void AnimDatabase::_releaseSlot(uint32_t id) {
  tavlo::CriticalLock lock(&registryLock());
  if (inTable(id) && _pAnimDatabaseArray[id - 1] == kDUMMY_ANIM_DATABASE) _pAnimDatabaseArray[id - 1] = nullptr;
}

void AnimDatabase::destroy() {
  {
    tavlo::CriticalLock lock(&registryLock());
    if (!_initializeFlag || !inTable(_id) || _pAnimDatabaseArray[_id - 1] != this) return;
    _pAnimDatabaseArray[_id - 1] = nullptr;
    _pName2ObjMap->erase(getAnimationName());
  }
  unlink();
}

void AnimDatabase::terminate() {
  AnimDatabase** table;
  uint32_t count;
  {
    tavlo::CriticalLock lock(&registryLock());
    if (!_initializeFlag) return;
    table = _pAnimDatabaseArray;
    count = _maxNum;
    delete _pName2ObjMap;
    _pName2ObjMap = nullptr;
    _pAnimDatabaseArray = nullptr;
    // _maxNum keeps its value; the next load makes a table of the default size.
    _initializeFlag = false;
  }
  for (uint32_t i = 0; table != nullptr && i < count; ++i) {
    if (holdsDatabase(table[i])) table[i]->unlink();
  }
  delete[] table;
}

}  // namespace pelu
