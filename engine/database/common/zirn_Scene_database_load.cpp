// The scene database's loaders: synchronous loads of a file or a memory image, the reading
// operations behind them, the existence checks, and the asynchronous load request LoadObj,
// whose parse runs on the engine's worker pool.
#include <map>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "engine/system/WorkerPool.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Serializer.h"

namespace _sSerial {

namespace {

using kormelin::Serializer;

// The load's slot: the given one, or the first free one; 0 when none is to be had.
uint32_t chooseSlot(unsigned long id) {
  // Id 0 means "any slot" to callers, so 0 can also stand for failure on the way out. Ids from
  // kSlotCount up are refused before they can index the slot table.
  if (id >= _sSceneDatabase::kSlotCount) return 0;
  if (id != 0) return static_cast<uint32_t>(id);
  return _sSceneDatabase::getEntryID();
}

// Classifies what a serializer read. The database (with the caller's reference) goes to *out
// on 0 and 3; a root of another class is released.
uint32_t classify(Serializer* serializer, kormelin::Object* root, _sSceneDatabase** out) {
  *out = nullptr;
  // A root means the stream was read and its links settled. The caller already holds one reference
  // to it, which either passes on through *out or is given back by the unlink below.
  if (root != nullptr) {
    _sSceneDatabase* database = _sSceneDatabase::dynamicCast(root);
    if (database == nullptr) {
      root->unlink();
      return _sSceneDatabase::kRESULT_WRONG_ROOT;
    }
    *out = database;
    return _sSceneDatabase::kRESULT_LOADED;
  }
  kormelin::ObjectDatabase* objects = serializer->getDatabase();
  // No root, but objects were parsed and links remain open. The database is then taken as object 0
  // of the serializer's object list, and the caller learns of the open links from the separate
  // result code.
  if (objects != nullptr && !objects->isResolved() && objects->getNumObjects() > 0) {
    kormelin::Object* first = objects->getObject(0);
    _sSceneDatabase* database = _sSceneDatabase::dynamicCast(first);
    if (database == nullptr) return _sSceneDatabase::kRESULT_WRONG_ROOT;
    // The object list only lends its entry, so a reference is added here. The caller then owns one
    // in both successful cases. The wrong-class return above took none and so has none to release.
    database->link();
    *out = database;
    return _sSceneDatabase::kRESULT_UNRESOLVED;
  }
  return _sSceneDatabase::kRESULT_FAILED;
}

// Attaching hands the serializer to the database: _free deletes it unless kSTATUS_USER_SERIALIZER
// is set. ulID must match the slot the database ends up in, because _free clears a slot only when
// that slot holds this very database.
void attach(_sSceneDatabase* database, Serializer* serializer, unsigned long bank, unsigned long id) {
  database->pSerializer = serializer;
  database->ulID = static_cast<uint32_t>(id);
  database->ulBankNumber = static_cast<uint32_t>(bank);
}

_sSceneDatabase* registeredUnder(kormelin::ObjectDatabase* header) {
  if (header == nullptr) return nullptr;
  return _sSceneDatabase::getByName(header->getName().getText());
}

// The database registered under the name of the stream's header, or null.
_sSceneDatabase* lookUpHeader(const char* path, const unsigned char* data, unsigned long size) {
  Serializer probe;
  kormelin::ObjectDatabase* header = nullptr;
  if (path != nullptr) {
    header = probe.deserializeHeaderOnly(path, nullptr);
  } else if (data != nullptr && size <= UINT32_MAX) {
    // The serializer takes a 32-bit length, so a larger image is not probed and counts as not
    // registered, rather than being read with a truncated size.
    header = probe.deserializeFromMemoryHeaderOnly(data, static_cast<unsigned>(size), Serializer::kBUFFER_TYPE_AUTO);
  }
  // The header's name is read while the probe is still alive. What comes back is a registered
  // database, nothing belonging to the probe.
  return registeredUnder(header);
}

// Algorithms 1 of both synchronous loaders.
_sSceneDatabase* load(const char* path, unsigned char* data, unsigned long size, unsigned long bank,
                      unsigned long id) {
  // The slot is settled before anything is read, so a bad id or a full table costs no parsing.
  const uint32_t slot = chooseSlot(id);
  if (slot == 0) return nullptr;
  // In shared mode a database already registered under the header's name is returned with one more
  // reference. It keeps its own slot and bank, and the ones asked for are ignored. Its counterpart
  // is destroy, which in this mode only drops a reference while more than two are held.
  if ((_sSystem::ulFlags & _sSystem::kFLAG_SHARE_SCENE_DATABASES) != 0) {
    _sSceneDatabase* loaded = lookUpHeader(path, data, size);
    if (loaded != nullptr) {
      loaded->link();
      return loaded;
    }
  }
  // The serializer is on the heap because it outlives this call once a database has been attached
  // to it.
  Serializer* serializer = new Serializer;
  _sSceneDatabase* database = nullptr;
  const uint32_t code = path != nullptr
                            ? _sSceneDatabase::deserializeFromFile(&database, serializer, path, bank, slot)
                            : _sSceneDatabase::deserializeFromMemory(&database, serializer, data, size, bank, slot);
  // With no database nothing was attached, so the serializer still belongs to this function. An
  // unresolved database counts as a success and is set up like a fully loaded one.
  if (database == nullptr || (code != _sSceneDatabase::kRESULT_LOADED && code != _sSceneDatabase::kRESULT_UNRESOLVED)) {
    delete serializer;
    return nullptr;
  }
  database->initialize();
  return database;
}

}  // namespace

// The serializer stays the caller's whenever *out is null on return, and belongs to the database
// otherwise. load and procDeserialize both rely on this to decide who deletes it.
uint32_t _sSceneDatabase::deserializeFromFile(_sSceneDatabase** out, kormelin::Serializer* serializer,
                                              const char* path, unsigned long bank, unsigned long id) {
  if (out == nullptr) return kRESULT_FAILED;
  *out = nullptr;
  if (serializer == nullptr || path == nullptr) return kRESULT_FAILED;
  kormelin::Object* root = serializer->deserialize(path, nullptr);
  const uint32_t code = classify(serializer, root, out);
  // The test is on *out and not on the code, so that an unresolved database gets its serializer,
  // bank and id too.
  if (*out != nullptr) attach(*out, serializer, bank, id);
  return code;
}

uint32_t _sSceneDatabase::deserializeFromMemory(_sSceneDatabase** out, kormelin::Serializer* serializer,
                                                unsigned char* data, unsigned long size, unsigned long bank,
                                                unsigned long id) {
  if (out == nullptr) return kRESULT_FAILED;
  *out = nullptr;
  // A memory image's length is a 32-bit count.
  if (serializer == nullptr || data == nullptr || size > UINT32_MAX) return kRESULT_FAILED;
  kormelin::Object* root =
      serializer->deserializeFromMemory(data, static_cast<unsigned>(size), Serializer::kBUFFER_TYPE_AUTO);
  const uint32_t code = classify(serializer, root, out);
  if (*out != nullptr) {
    attach(*out, serializer, bank, id);
    (*out)->fileSize = size;
  }
  return code;
}

_sSceneDatabase* _sSceneDatabase::createFromFile(const char* path, unsigned long bank, unsigned long id) {
  // load tells a file from a memory image by whether path is null, so a null path must not get
  // that far.
  if (path == nullptr) return nullptr;
  return load(path, nullptr, 0, bank, id);
}

_sSceneDatabase* _sSceneDatabase::createFromMemory(void* data, unsigned long size, unsigned long bank,
                                                   unsigned long id) {
  if (data == nullptr) return nullptr;
  return load(nullptr, static_cast<unsigned char*>(data), size, bank, id);
}

// The result is borrowed: unlike createFromFile in shared mode, no reference is added, so the
// caller must not release it.
_sSceneDatabase* _sSceneDatabase::existCheckFromFile(const char* path) {
  if (path == nullptr) return nullptr;
  return lookUpHeader(path, nullptr, 0);
}

_sSceneDatabase* _sSceneDatabase::existCheckFromMemory(void* data, unsigned long size) {
  if (data == nullptr) return nullptr;
  return lookUpHeader(nullptr, static_cast<const unsigned char*>(data), size);
}

void _sSceneDatabase::setUserSerializer(kormelin::Serializer* serializer) {
  pSerializer = serializer;
  ulStatus |= kSTATUS_USER_SERIALIZER;
}

// --- LoadObj ---

_sSceneDatabase::LoadObj::LoadObj(void* data, unsigned long size, unsigned long bank, unsigned long id)
    : job{nullptr, nullptr, nullptr},
      pData(data),
      ulSize(static_cast<uint32_t>(size)),
      ulBank(static_cast<uint32_t>(bank)),
      ulID(static_cast<uint32_t>(id)),
      pSerializer(nullptr),
      pResult(nullptr),
      status(kRESULT_NOT_STARTED),
      finished(0) {}

// The worker writes into this object and the job is a member of it, so the wait has to come before
// anything else is touched.
_sSceneDatabase::LoadObj::~LoadObj() {
  _waitJob();
  if (pResult != nullptr) {
    // A result nobody collected goes through the normal hand-over without its set-up. That swaps
    // it into the slot in place of the placeholder, and destroy can then clear the slot as usual.
    _sSceneDatabase* database = initialize(true);
    if (database != nullptr) database->destroy();
  } else {
    _dropPlaceholder();
  }
}

void _sSceneDatabase::LoadObj::set(void* data, unsigned long size, unsigned long bank, unsigned long id) {
  // The worker reads these fields while it parses, so they are frozen until the job has finished.
  if (_bQueued && !isFinished()) return;
  pData = data;
  ulSize = static_cast<uint32_t>(size);
  ulBank = static_cast<uint32_t>(bank);
  ulID = static_cast<uint32_t>(id);
}

bool _sSceneDatabase::LoadObj::create() {
  tavlo::ThreadPool* pool = _sSystem::pThreadPool;
  if (pool == nullptr) return false;
  if (_bQueued && !isFinished()) return false;
  // A result or placeholder of an earlier run that was never handed over goes first.
  if (pResult != nullptr || _pPlaceholder != nullptr) return false;
  if (ulID >= kSlotCount) return false;
  if (ulID == 0) {
    const uint32_t slot = getEntryID();
    if (slot == 0) return false;
    ulID = slot;
  } else if (get(ulID) != nullptr) {
    // Overwriting would leave the occupant unswept, and its destroy would clear this slot.
    return false;
  }
  // The placeholder occupies the slot while the worker parses, so that another load looking for a
  // free slot does not pick the same one.
  _sSceneDatabase* placeholder = static_cast<_sSceneDatabase*>(getClassObject()->_create());
  if (placeholder == nullptr) return false;
  placeholder->setName("dummySDB");
  placeholder->setFullName("dummySDB");
  placeholder->ulID = ulID;
  placeholder->ulStatus |= kSTATUS_PLACEHOLDER;
  _sScene::setSceneDatabase(ulID, placeholder);
  _pPlaceholder = placeholder;
  _pPool = pool;

  pResult = nullptr;
  pSerializer = nullptr;
  status = kRESULT_RUNNING;
  finished.store(0, std::memory_order_relaxed);
  // All state is reset before addJob, since the worker may start as soon as the job is queued and
  // a later reset could wipe out its result.
  _bQueued = true;
  job.callback = procDeserialize;
  job.argument = this;
  job.pNext = nullptr;
  pool->addJob(&job);
  return true;
}

// Runs on a worker thread and only parses. The database's set-up and the change to the slot table
// are left to initialize, on the thread that collects the result.
void _sSceneDatabase::LoadObj::procDeserialize(void* request, tavlo::WorkerThread*) {
  LoadObj* self = static_cast<LoadObj*>(request);
  Serializer* serializer = new Serializer;
  self->pSerializer = serializer;
  self->pResult = nullptr;
  _sSceneDatabase* database = nullptr;
  const uint32_t code = deserializeFromMemory(&database, serializer, static_cast<unsigned char*>(self->pData),
                                              self->ulSize, self->ulBank, self->ulID);
  if (database != nullptr) {
    self->pResult = database;
  } else {
    delete serializer;
    self->pSerializer = nullptr;
  }
  self->status = code;
  // This store comes last. Its release order means a thread that sees 1 through an acquiring read
  // also sees pResult, pSerializer and status.
  self->finished.store(1, std::memory_order_release);
}

// Null means either still running or failed, so callers check isFinished first. A second call
// after a hand-over also gives null.
_sSceneDatabase* _sSceneDatabase::LoadObj::initialize(bool skipInitialize) {
  if (!isFinished()) return nullptr;
  _sSceneDatabase* database = pResult;
  if (database == nullptr) {
    // A failed load gives its slot back.
    _dropPlaceholder();
    return nullptr;
  }
  if (!skipInitialize) database->initialize();
  // The placeholder goes first: _dropPlaceholder releases it only while the slot still holds it,
  // so with the database already in place its reference would never be dropped.
  _dropPlaceholder();
  _sScene::setSceneDatabase(ulID, database);
  // Cleared so that the destructor does not destroy a database that now belongs to the caller. The
  // serializer went with it.
  pResult = nullptr;
  pSerializer = nullptr;
  return database;
}

void _sSceneDatabase::LoadObj::_dropPlaceholder() {
  _sSceneDatabase* placeholder = _pPlaceholder;
  _pPlaceholder = nullptr;
  if (placeholder == nullptr) return;
  // The table may have let it go already (the scene's shutdown kills every slot).
  if (ulID < kSlotCount && _sScene::pSceneDatabaseList[ulID] == placeholder) {
    // The slot is emptied before the unlink, so the table does not point at a placeholder that may
    // just have been freed.
    _sScene::pSceneDatabaseList[ulID] = nullptr;
    placeholder->unlink();
  }
}

void _sSceneDatabase::LoadObj::_waitJob() {
  // Only a job sets finished, so waiting without one queued would never end.
  if (!_bQueued) return;
  sWorkerPool_waitForJob(
      _pPool, [](const void* request) { return static_cast<const LoadObj*>(request)->isFinished(); }, this);
}

}  // namespace _sSerial
