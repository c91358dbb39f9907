// The data instance's resources: attaching packs, building each entry into its slot (at once
// or through the load object), the pending scene databases, completing background loads,
// releasing and replacing slots, and the look-ups.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/scene/zirn_scene_manager.h"
#include "kit2d/DastelTextTable.h"
#include "kit2d/VelostraCameraResource.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_data_instance.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/Serializer.h"

using _sSerial::_sSceneDatabase;
using dastel_text_table_kormelin::DastelTextTable;
using velostra_zuvo::VelostraCameraResource;

namespace {

constexpr const char* kRootScene = "_sSerial::_sSceneDatabase";
constexpr const char* kRootAnim = "pelu::AnimDatabase";
// Set in a slot's flag byte when the object stays the caller's; _detachResource then empties the
// slot without releasing it.
constexpr uint8_t kFlagCallerOwns = 1;

// Only the low 32 bits count, so -1 matches whether long has 32 or 64 bits. A 64-bit 0xFFFFFFFF
// matches too.
bool isAllBits(long value) { return static_cast<uint32_t>(value) == 0xFFFFFFFFu; }

// The root class the stream's header names; "" when it names none or cannot be read.
std::string rootClassOf(const uint8_t* image, uint32_t length) {
  kormelin::Serializer serializer;
  kormelin::ObjectDatabase* header =
      serializer.deserializeFromMemoryHeaderOnly(image, length, kormelin::Serializer::kBUFFER_TYPE_AUTO);
  if (header == nullptr) return std::string();
  const char* text = header->getMetaInfo(kormelin::ObjectDatabase::kMETA_ROOTCLASS).getText();
  // The text is copied into the result before the local serializer goes out of scope, so the
  // caller holds nothing that depends on it.
  return text != nullptr ? std::string(text) : std::string();
}

// Whether a stream whose header names `root` (empty: names none) can hold a root of the class
// `base` or a subclass: a named class that the object system knows and that is not one cannot.
bool mayHoldRoot(const std::string& root, const kormelin::ClassObject* base) {
  if (root.empty()) return true;
  const kormelin::ObjectSystem* system = kormelin::Object::getObjectSystem();
  const kormelin::ClassObject* named = system != nullptr ? system->getClassByName(root.c_str()) : nullptr;
  // Where the name or the base class cannot be resolved the question stays open and the kind is
  // still tried. The cost is one reading that fails, while a wrong refusal would lose the
  // resource.
  return named == nullptr || base == nullptr || named->isSubClassOf(base);
}

// A model when the database has shapes, else a texture, owning the database as asked.
void* newSceneResource(_sSceneDatabase* database, bool owns, uint32_t* type) {
  if (static_cast<uint16_t>(database->getShapeHeaderNumber()) != 0) {
    *type = kVelkResourceModel;
    return new XolModel(database, owns);
  }
  *type = kVelkResourceTexture;
  return new XolTexture(reinterpret_cast<QetChunk*>(database), owns);
}

void freeImages(_sSceneDatabase* database) {
  database->deleteTextureFile();
  database->deleteVertexArray();
}

// The container flags word of a render-layer object: the first word after its id word.
bool containerFailed(const XolContainer* object) {
  return object != nullptr && (object->_uReserved[0] & kVelkFlagError) != 0;
}

}  // namespace

// The tag is the one record of the class a void pointer was stored as. Each cast goes through that
// class, so that the step to the XolContainer base is made correctly; a tag that does not fit the
// object makes the cast undefined.
XolContainer* VelkResourceContainer(void* object, uint32_t type) {
  if (object == nullptr) return nullptr;
  switch (type) {
    case kVelkResourceModel:
    // A placed object shares the model's cast here and in _releaseObject, so an object handed over
    // under this tag has to be an XolModel.
    case kVelkResourcePlaced:
      return static_cast<XolModel*>(object);
    case kVelkResourceTexture:
      return static_cast<XolTexture*>(object);
    case kVelkResourceMotion:
      return static_cast<XolMotion*>(object);
    case kVelkResourceFont:
      return static_cast<XolDastelFont*>(object);
    case kVelkResourceCamera:
      return static_cast<XolCamera*>(object);
    default:
      return nullptr;
  }
}

// Folds every number outside the table into _resourceNum, so callers need one test. With 4 slots,
// 3 gives 3, while 4 and -1 both give 4.
uint32_t VelkDataInst::_slotOf(unsigned long slot) const {
  const uint32_t s = static_cast<uint32_t>(slot);
  return s < _resourceNum ? s : _resourceNum;
}

// ---- Attaching ----

unsigned long VelkDataInst::AttachResource(QetChunk* pack, uint32_t bytes, unsigned long user, const char* source) {
  // Each attach starts with the error cleared, since _attachResource builds nothing while it is
  // set.
  _flags &= ~kVelkFlagError;
  _state = kStateAttaching;
  if (pack == nullptr) {
    _flags |= kVelkFlagError;
    _state = kStateNoPack;
    return 0;
  }
  const _velxHeader header = VelkSolveChunkVLRS(pack, bytes, source);
  const uint32_t n = VelkGetResourceNum(&header);
  if (_ppResource == nullptr) {
    // One entry at least, so that a pack of no entries still leaves tables behind and a later
    // pack cannot size them again.
    const size_t count = n != 0 ? n : 1;
    _ppResource = static_cast<void**>(std::calloc(count, sizeof(void*)));
    _pResourceType = static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)));
    _pAttachNo = static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)));
    _pVirtualId = static_cast<int32_t*>(std::malloc(count * sizeof(int32_t)));
    _pResourceFlag = static_cast<uint8_t*>(std::calloc(count, 1));
    if (_ppResource == nullptr || _pResourceType == nullptr || _pAttachNo == nullptr || _pVirtualId == nullptr ||
        _pResourceFlag == nullptr) {
      _freeTables();
      _flags |= kVelkFlagError;
      _state = kStateNoMemory;
    } else {
      // The look-ups by virtual id refuse -1, so a slot whose id was not read yet cannot be
      // matched by one.
      for (size_t i = 0; i < count; ++i) _pVirtualId[i] = -1;
      // This is the entry count, not the allocated count: a pack of no entries allocates one cell
      // but leaves no usable slot.
      _resourceNum = n;
    }
  }
  // Counted for every non-null pack, even one with no entries or without tables. The first number
  // is 1, so the 0 that calloc leaves in _pAttachNo marks a slot no pack has filled.
  ++_attachCount;
  _sceneDBQueued = 0;
  _animDBQueued = 0;

  struct Noted {
    QetChunk* data;
    uint32_t length;
    uint32_t slot;
  };
  std::vector<Noted> scenes;
  std::vector<Noted> anims;
  // A later pack with more entries than the tables hold attaches only the first _resourceNum.
  const uint32_t entries = n < _resourceNum ? n : _resourceNum;
  // Without tables (they could not be had) there is nothing to attach. An entry whose object
  // reports an error puts the instance in error; _attachResource then builds none of the later
  // entries, whose virtual ids are still read.
  for (uint32_t i = 0; i < entries; ++i) {
    // A filled slot keeps its object, virtual id and attach number; a second pack fills only the
    // gaps.
    if (_ppResource[i] != nullptr) continue;
    QetChunk* data = VelkGetResourceData(&header, i);
    // Read before the data is checked, so that a slot without data can still be filled by virtual
    // id through the overwrite calls.
    _pVirtualId[i] = VelkGetVirtualResourceId(&header, i);
    if (data == nullptr) continue;
    const uint32_t length = VelkGetResourceDataSize(&header, i);
    _pAttachNo[i] = _attachCount;
    // _attachResource returns nothing, so a counter that moved is the sign that the entry was
    // queued, and which counter tells its kind.
    const uint32_t scenesBefore = _sceneDBQueued;
    const uint32_t animsBefore = _animDBQueued;
    _attachResource(data, length, i, user);
    if (!_bAsyncLoad) continue;
    if (_sceneDBQueued != scenesBefore) {
      scenes.push_back({data, length, i});
    } else if (_animDBQueued != animsBefore) {
      anims.push_back({data, length, i});
    }
  }
  if (_bAsyncLoad) {
    // This destroys the requests of the previous attach, also when nothing was queued now. Results
    // of that attach have to be completed through registResources before, or they are lost with
    // their requests.
    _loadObj.initialize(scenes.size(), anims.size());
    for (const Noted& e : scenes) _loadObj.registSceneDBBuffer(e.data, e.length, 0, 0, e.slot);
    for (const Noted& e : anims) _loadObj.registAnimDBBuffer(e.data, e.length, 0, e.slot);
    // The result can be ignored: a request that could not be queued has already been loaded on
    // this thread, and registResources completes both sorts alike.
    _loadObj.create();
  }
  return _attachCount;
}

// The root class named in the header picks the loader, so that a stream is normally read in full
// only by the one that fits. In error, or for a slot past the table, nothing is built.
void VelkDataInst::_attachResource(QetChunk* image, uint32_t bytes, unsigned long slot, unsigned long) {
  if (image == nullptr || (_flags & kVelkFlagError) != 0) return;
  const uint32_t s = _slotOf(slot);
  if (s >= _resourceNum) return;
  const uint32_t length = VelkGetStreamLength(QetChunkBytes(image), bytes);
  if (length == 0) return;
  const std::string root = rootClassOf(QetChunkBytes(image), length);
  if (root == kRootScene) {
    if (_bAsyncLoad) {
      // Only counted. The slot is still empty, so the return also passes over the error check,
      // which registResources makes once the database is placed.
      ++_sceneDBQueued;
      return;
    }
    _sSceneDatabase* database = _sSceneDatabase::createFromMemory(image, length, 0, 0);
    if (database != nullptr) registSceneDatabase(database, s);
  } else if (root == kRootAnim) {
    if (_bAsyncLoad) {
      ++_animDBQueued;
      return;
    }
    pelu::AnimDatabase* database = pelu::AnimDatabase::createFromMemory(QetChunkBytes(image), length, 0);
    if (database != nullptr) _placeResource(s, new XolMotion(database), kVelkResourceMotion);
  } else {
    // Text tables, cameras and streams without a readable class name come here and are read at
    // once, even with background loading. So is a subclass of either database, because the
    // comparisons above match exact names.
    _deserializeAnonymous(image, length, s, root);
  }
  // Detaching leaves the flag byte as it was. Clearing it here removes a caller-owns mark left by
  // the slot's former object, also when the loader produced nothing.
  _pResourceFlag[s] = 0;
  _checkResourceError(s);
}

void VelkDataInst::_checkResourceError(unsigned long slot) {
  const uint32_t s = _slotOf(slot);
  if (s >= _resourceNum) return;
  // An empty slot has a null object, which gives a null container and counts as no error.
  if (!containerFailed(VelkResourceContainer(_ppResource[s], _pResourceType[s]))) return;
  // One failed object stops the whole instance: GetResourcePtr answers null for every slot and
  // detaching no longer releases, until the next AttachResource or the destructor clears the flag.
  _flags |= kVelkFlagError;
  _state = kStateResourceError;
}

void VelkDataInst::_placeResource(unsigned long slot, void* object, uint32_t type) {
  const uint32_t s = _slotOf(slot);
  if (s >= _resourceNum) {
    // No slot to take it: released rather than lost.
    _releaseObject(object, type);
    return;
  }
  // The old object is released before its pointer is overwritten. Placing the object the slot
  // already holds skips this, since the detach could release the very object being stored.
  if (_ppResource[s] != nullptr && _ppResource[s] != object) _detachResource(s);
  _ppResource[s] = object;
  _pResourceType[s] = type;
  _pResourceFlag[s] = 0;
}

// An empty class name rules out no kind, so each loader is tried until one accepts the stream.
void VelkDataInst::deserializeAnonymous(QetChunk* image, uint32_t bytes, unsigned long slot) {
  _deserializeAnonymous(image, bytes, slot, std::string());
}

void VelkDataInst::_deserializeAnonymous(QetChunk* image, uint32_t bytes, unsigned long slot,
                                         const std::string& rootClass) {
  if (image == nullptr || _slotOf(slot) >= _resourceNum) return;
  // Measured again because deserializeAnonymous passes on its caller's byte count; coming from
  // _attachResource, the value is already the stream's length.
  const uint32_t length = VelkGetStreamLength(QetChunkBytes(image), bytes);
  if (length == 0) return;
  // The kinds are tried in turn; a kind the header's root class rules out is passed over, as
  // its reading would find another root.
  if (mayHoldRoot(rootClass, _sSceneDatabase::getClassObject())) {
    if (_sSceneDatabase* database = _sSceneDatabase::createFromMemory(image, length, 0, 0)) {
      registSceneDatabase(database, slot);
      return;
    }
  }
  if (mayHoldRoot(rootClass, pelu::AnimDatabase::getClassObject())) {
    if (pelu::AnimDatabase* database = pelu::AnimDatabase::createFromMemory(QetChunkBytes(image), length, 0)) {
      _placeResource(slot, new XolMotion(database), kVelkResourceMotion);
      return;
    }
  }
  // From here on every path has to settle the reference the reading gave: it is handed to a font
  // or a camera, or given back with unlink.
  kormelin::Serializer serializer;
  kormelin::Object* root =
      serializer.deserializeFromMemory(QetChunkBytes(image), length, kormelin::Serializer::kBUFFER_TYPE_AUTO);
  if (root == nullptr) return;
  if (DastelTextTable* table = DastelTextTable::dynamicCast(root)) {
    // The reading's reference passes to the font.
    _placeResource(slot, new XolDastelFont(table), kVelkResourceFont);
    // Announced after the placing, because placing can release the slot's former font, and that
    // removal goes by table name and instance. A new table of the same name added earlier could be
    // removed with it.
    if (ZuvoVelostraSystem::_pInstance != nullptr) {
      ZuvoVelostraSystem::_pInstance->addDastelTextTable(this, table);
    }
    return;
  }
  VelostraCameraResource* resource = VelostraCameraResource::dynamicCast(root);
  if (resource == nullptr) {
    root->unlink();
    return;
  }
  // A camera id past the table names no scene manager, and a manager without environment has
  // nowhere to keep the camera: the slot stays empty.
  const uint32_t cameraId = resource->_cameraID;
  XolEnv* env = nullptr;
  uint32_t managerId = 0;
  if (cameraId < XolEnv::kCameraIdCount) {
    managerId = XolEnv::_cameraID2SceneManIDTable[cameraId];
    env = XolEnv::get(managerId);
  }
  if (env == nullptr) {
    resource->unlink();
    return;
  }
  const char* name = "";
  if (serializer.getDatabase() != nullptr && serializer.getDatabase()->getName().getText() != nullptr) {
    name = serializer.getDatabase()->getName().getText();
  }
  // A camera already registered under the name is reused and the new resource dropped, so several
  // slots may hold one camera.
  if (XolCamera* existing = env->getCamera(name)) {
    resource->unlink();
    _placeResource(slot, existing, kVelkResourceCamera);
    return;
  }
  auto* camera = new XolCamera(resource);
  // The environment owns the camera from here on. The slot only refers to it, which is why
  // _releaseObject passes cameras over.
  env->registCamera(name, camera);
  if (_bAutoAttachCamera && camera->_pCamera != nullptr) {
    _sSceneManager* manager = _sSceneManager::get(managerId);
    // A camera that this environment holds stays attached. Only a manager with no camera, or with
    // one the environment does not know, takes the new one, so later camera resources do not
    // displace the first.
    if (manager != nullptr &&
        (manager->getAttachedCamera() == nullptr || !env->isRegisted(manager->getAttachedCamera()))) {
      manager->attachCamera(camera->_pCamera);
    }
  }
  _placeResource(slot, camera, kVelkResourceCamera);
}

int VelkDataInst::deserializeSceneDatabase(QetChunk* image, uint32_t bytes, unsigned long slot) {
  const uint32_t length = image != nullptr ? VelkGetStreamLength(QetChunkBytes(image), bytes) : 0;
  if (length == 0) return 0;
  _sSceneDatabase* database = _sSceneDatabase::createFromMemory(image, length, 0, 0);
  if (database == nullptr) return 0;
  registSceneDatabase(database, slot);
  return 1;
}

// Reads on this thread whatever _bAsyncLoad says. The result tells only that the stream was read:
// for a slot past the table the motion is released again and the answer is still 1.
int VelkDataInst::deserializeAnimDatabase(QetChunk* image, uint32_t bytes, unsigned long slot) {
  const uint32_t length = image != nullptr ? VelkGetStreamLength(QetChunkBytes(image), bytes) : 0;
  if (length == 0) return 0;
  pelu::AnimDatabase* database = pelu::AnimDatabase::createFromMemory(QetChunkBytes(image), length, 0);
  if (database == nullptr) return 0;
  registAnimDatabase(database, slot);
  return 1;
}

// ---- Scene databases and their pending set ----

void VelkDataInst::registSceneDatabase(_sSceneDatabase* database, unsigned long slot) {
  if (database == nullptr) return;
  XolEnv::SceneDatabaseMap* pending = XolEnv::g_pSceneDatabaseMap;
  if (database->isDependencyComplete()) {
    database->initialize();
    // Asked again after initialize, so that the texture files and vertex arrays are dropped only
    // when nothing is outstanding.
    if (database->isDependencyComplete()) freeImages(database);
  } else if (pending != nullptr) {
    pending->emplace(database, database);
  }
  // One walk from the first entry: what completes leaves the set; the walk does not restart.
  if (pending != nullptr) {
    // The database just loaded may be what others wait for, so every waiting one is tried again.
    // If A stands before B and needs B, and B completes in this walk, A was already passed and
    // stays until the next registration.
    for (auto it = pending->begin(); it != pending->end();) {
      _sSceneDatabase* waiting = it->first;
      waiting->initialize();
      if (waiting->isDependencyComplete()) {
        freeImages(waiting);
        // erase returns the following entry; stepping on from the erased iterator would be
        // undefined.
        it = pending->erase(it);
      } else {
        ++it;
      }
    }
  }
  uint32_t type = 0;
  void* object = newSceneResource(database, true, &type);
  _placeResource(slot, object, type);
}

void VelkDataInst::registAnimDatabase(pelu::AnimDatabase* database, unsigned long slot) {
  _placeResource(slot, new XolMotion(database), kVelkResourceMotion);
}

// Needs isFinished to have answered true, and may be reached through LoadObj::setResources. Scene
// databases come first, then animation databases, each in the order they were registered.
void VelkDataInst::registResources() {
  for (uint32_t i = 0; i < _loadObj._sceneDBNum; ++i) {
    // Taken before the slot is looked at, so that a database no slot can use is in hand to be
    // destroyed.
    _sSceneDatabase* database = _loadObj.takeSceneDatabase(i);
    const uint32_t s = _slotOf(_loadObj._pSceneDBSlot[i]);
    if (s >= _resourceNum || _ppResource[s] != nullptr) {
      // A filled slot is never refilled: a database no slot takes goes at once.
      if (database != nullptr) database->destroy();
      continue;
    }
    // A failed scene load leaves its slot empty, unlike a failed animation load below.
    if (database == nullptr) continue;
    registSceneDatabase(database, s);
    _pResourceFlag[s] = 0;
    // An error found here does not end the loop. Later databases are still placed, but
    // GetResourcePtr hides them all while the error stands.
    _checkResourceError(s);
  }
  for (uint32_t i = 0; i < _loadObj._animDBNum; ++i) {
    const uint32_t s = _slotOf(_loadObj._pAnimDBSlot[i]);
    if (s >= _resourceNum || _ppResource[s] != nullptr) continue;
    // A failed load still gets its motion, without animation data.
    _placeResource(s, new XolMotion(_loadObj._pAnimDBLoad[i]->_pAnimDatabase), kVelkResourceMotion);
    _checkResourceError(s);
  }
}

// ---- Releasing ----

bool VelkDataInst::_sharedElsewhere(unsigned long slot) const {
  const void* object = _ppResource[slot];
  for (uint32_t i = 0; i < _resourceNum; ++i) {
    if (i != slot && _ppResource[i] == object) return true;
  }
  return false;
}

void VelkDataInst::_releaseObject(void* object, uint32_t type) {
  switch (type) {
    case kVelkResourceModel:
    case kVelkResourcePlaced:
      static_cast<XolModel*>(object)->Destroy();
      break;
    case kVelkResourceTexture:
      static_cast<XolTexture*>(object)->Destroy();
      break;
    case kVelkResourceMotion:
      static_cast<XolMotion*>(object)->Destroy();
      break;
    case kVelkResourceFont: {
      auto* font = static_cast<XolDastelFont*>(object);
      if (ZuvoVelostraSystem::_pInstance != nullptr && font->_pTextTable != nullptr) {
        // The table is removed from the system before the font is destroyed, while its name can
        // still be read through the font.
        ZuvoVelostraSystem::_pInstance->removeDastelTextTable(font->_pTextTable->_strName.getText(), this);
      }
      font->Destroy();
      break;
    }
    default:
      // Cameras belong to their environment; other tags are not the instance's to release.
      break;
  }
}

void VelkDataInst::_detachResource(unsigned long slot) {
  const uint32_t s = _slotOf(slot);
  if (s >= _resourceNum) return;
  void* object = _ppResource[s];
  // The last holder releases the object. With one model in slots 2 and 5, detaching 2 only empties
  // it because 5 still holds the model; detaching 5 then releases it.
  if ((_flags & kVelkFlagError) == 0 && object != nullptr && (_pResourceFlag[s] & kFlagCallerOwns) == 0 &&
      !_sharedElsewhere(s)) {
    _releaseObject(object, _pResourceType[s]);
  }
  _ppResource[s] = nullptr;
  _pResourceType[s] = 0;
}

int VelkDataInst::DetachResource(unsigned long attachNumber, unsigned long all) {
  for (uint32_t i = 0; i < _resourceNum; ++i) {
    // Emptied slots keep their attach number, so a repeated call matches them again and finds
    // nothing to release. The result is 1 even when no slot matched.
    if (all != 0 || _pAttachNo[i] == static_cast<uint32_t>(attachNumber)) _detachResource(i);
  }
  return 1;
}

// ---- Look-ups and replacing ----

void* VelkDataInst::GetResourcePtr(unsigned long slot) const {
  // In error every slot reads as null although its object may still be there; GetResourceType has
  // no such test and goes on reporting the tag.
  if (isAllBits(static_cast<long>(slot)) || (_flags & kVelkFlagError) != 0) return nullptr;
  const uint32_t s = _slotOf(slot);
  return s < _resourceNum ? _ppResource[s] : nullptr;
}

uint32_t VelkDataInst::GetResourceType(unsigned long slot) const {
  const uint32_t s = _slotOf(slot);
  return s < _resourceNum ? _pResourceType[s] : 0;
}

int VelkDataInst::OverwriteResource(QetChunk* image, uint32_t bytes, long virtualId, unsigned long user) {
  if (image == nullptr || isAllBits(virtualId) || (_flags & kVelkFlagError) != 0 || _resourceNum == 0) return 0;
  const int32_t id = static_cast<int32_t>(virtualId);
  for (uint32_t i = 0; i < _resourceNum; ++i) {
    if (_pVirtualId[i] != id) continue;
    // The old object goes before the new image is read. If the reading fails, the slot stays empty
    // and the result is still 1, as a slot with the id was found.
    _detachResource(i);
    // A database is read at once here: queued, it would wait for a load object that no
    // registResources of this attach will complete.
    const bool async = _bAsyncLoad;
    _bAsyncLoad = false;
    _attachResource(image, bytes, i, user);
    // Put back at once, so that the next AttachResource queues its databases again.
    _bAsyncLoad = async;
    return 1;
  }
  return 0;
}

int VelkDataInst::OverwriteResourceInstance(void* object, unsigned long type, long virtualId, unsigned long owned,
                                            unsigned long) {
  if (object == nullptr || isAllBits(virtualId) || (_flags & kVelkFlagError) != 0 || _resourceNum == 0) return 0;
  const int32_t id = static_cast<int32_t>(virtualId);
  int matched = 0;
  for (uint32_t i = 0; i < _resourceNum; ++i) {
    // The loop goes on after a match, so all slots of the id share the one object. If no slot
    // matches, the object was not taken and stays with the caller.
    if (_pVirtualId[i] != id) continue;
    _detachResource(i);
    _ppResource[i] = object;
    _pResourceType[i] = static_cast<uint32_t>(type);
    // With owned non-zero the instance releases the object when the last slot holding it is
    // detached.
    _pResourceFlag[i] = owned == 0 ? kFlagCallerOwns : 0;
    matched = 1;
  }
  return matched;
}

int VelkDataInst::OverwriteResourceInstance(_sSceneDatabase* database, long virtualId, bool ownsDatabase, bool) {
  if (database == nullptr) return 0;
  uint32_t type = 0;
  // Wrapped before the checks, so that a refused call and one without a matching slot end alike,
  // by deleting the wrapper.
  void* object = newSceneResource(database, ownsDatabase, &type);
  int matched = 0;
  if (!isAllBits(virtualId) && (_flags & kVelkFlagError) == 0 && _resourceNum != 0) {
    const int32_t id = static_cast<int32_t>(virtualId);
    for (uint32_t i = 0; i < _resourceNum; ++i) {
      if (_pVirtualId[i] != id) continue;
      _detachResource(i);
      _ppResource[i] = object;
      _pResourceType[i] = type;
      // The wrapper belongs to the instance in either case; ownsDatabase decides only about the
      // database inside it.
      _pResourceFlag[i] = 0;
      matched = 1;
    }
  }
  if (matched == 0) delete VelkResourceContainer(object, type);
  return matched;
}

int VelkDataInst::CheckVirtualResourceAttached(const _velqLeafControl& leaf) const {
  if (!leaf) return 0;
  uint32_t lists;
  const uint32_t kind = leaf.resourceType();
  // The kind sets how many lists are checked, in the order of the switch below. Kind 0 checks
  // resources, motions, morph motions and textures, 4 to 7 the first two, 8 and 9 the resources
  // alone; any other kind answers 0.
  if (kind == 0) {
    lists = 4;
  } else if (kind >= 4 && kind <= 7) {
    lists = 2;
  } else if (kind == 8 || kind == 9) {
    lists = 1;
  } else {
    return 0;
  }
  for (uint32_t l = 0; l < lists; ++l) {
    uint32_t count;
    switch (l) {
      case 0: count = leaf.resourceNum(); break;
      case 1: count = leaf.motionNum(); break;
      case 2: count = leaf.morphMotionNum(); break;
      default: count = leaf.textureNum(); break;
    }
    // An empty list asks for nothing, so it passes even in error, and a leaf whose checked lists
    // are all empty answers 1.
    if (count == 0) continue;
    if ((_flags & kVelkFlagError) != 0) return 0;
    for (uint32_t e = 0; e < count; ++e) {
      _velqResourceRef ref;
      switch (l) {
        case 0: ref = leaf.resource(e); break;
        case 1: ref = leaf.motion(e); break;
        case 2: ref = leaf.morphMotion(e); break;
        default: ref = leaf.texture(e); break;
      }
      if (!ref || ref.index() == -1) return 0;
      // The cast keeps 32 bits, so a negative index such as -2 becomes 0xFFFFFFFE, lies past the
      // table and counts as not attached.
      if (GetResourcePtr(static_cast<uint32_t>(ref.index())) == nullptr) return 0;
    }
  }
  return 1;
}

// ---- Outside any instance ----

kormelin::Object* VelkDataInst::getResource(void* pack, uint32_t bytes, unsigned long i) {
  const _velxHeader header = VelkSolveChunkVLRS(QetChunkOf(pack), bytes);
  QetChunk* data = VelkGetResourceData(&header, i);
  if (data == nullptr) return nullptr;
  const uint32_t length = VelkGetResourceDataSize(&header, i);
  kormelin::Object* root;
  {
    kormelin::Serializer serializer;
    root = serializer.deserializeFromMemory(QetChunkBytes(data), length, kormelin::Serializer::kBUFFER_TYPE_AUTO);
  }
  // Any other root goes out as first read, with the reference that reading gave it. Only a scene
  // database takes the second reading.
  if (root == nullptr || _sSceneDatabase::dynamicCast(root) == nullptr) return root;
  // A scene database is read again with a serializer it keeps, under a slot of the engine's
  // table.
  root->unlink();
  auto* serializer = new kormelin::Serializer;
  _sSceneDatabase* database = nullptr;
  _sSceneDatabase::deserializeFromMemory(&database, serializer, QetChunkBytes(data), length, 0,
                                         _sSceneDatabase::getEntryID());
  // On success the serializer stays with the database; on failure nothing has taken it, so it is
  // deleted here and null is returned.
  if (database == nullptr) delete serializer;
  return database;
}

uint32_t VelkDataInst::getResourceNumber(void* pack, uint32_t bytes) {
  // The pack is solved anew on each call, as in getResource, so walking a pack through these two
  // solves it once per entry and once for the count.
  const _velxHeader header = VelkSolveChunkVLRS(QetChunkOf(pack), bytes);
  return VelkGetResourceNum(&header);
}
