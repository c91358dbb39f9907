// The data instance's load object: the background loads of one attach, one engine request per
// queued scene or animation database.
#include <new>

#include "kit2d/velk_data_instance.h"
#include "engine/scene/zirn_scene.h"
#include "kormelin/Serializer.h"

using _sSerial::_sSceneDatabase;

VelkDataInst::LoadObj::~LoadObj() { _release(); }

void VelkDataInst::LoadObj::_release() {
  const uint32_t sceneMax = _sceneDBMax;
  const uint32_t animMax = _animDBMax;
  _sceneDBMax = _animDBMax = _sceneDBNum = _animDBNum = 0;
  // A request still holding a result hands it over and destroys it as it goes.
  for (uint32_t i = sceneMax; i-- > 0;) delete _pSceneDBLoad[i];
  for (uint32_t i = animMax; i-- > 0;) delete _pAnimDBLoad[i];
  // A database loaded at once and never taken goes the same way.
  for (uint32_t i = sceneMax; i-- > 0;) {
    if (_pSceneDBResult[i] != nullptr) _pSceneDBResult[i]->destroy();
  }
  delete[] _pSceneDBLoad;
  delete[] _pSceneDBSlot;
  delete[] _pAnimDBLoad;
  delete[] _pAnimDBSlot;
  delete[] _pSceneDBAtOnce;
  delete[] _pSceneDBResult;
  _pSceneDBLoad = nullptr;
  _pSceneDBSlot = nullptr;
  _pAnimDBLoad = nullptr;
  _pAnimDBSlot = nullptr;
  _pSceneDBAtOnce = nullptr;
  _pSceneDBResult = nullptr;
}

void VelkDataInst::LoadObj::initialize(unsigned long sceneNum, unsigned long animNum) {
  _release();
  // The counts come from one pack's entries, which are 32-bit.
  const uint32_t scenes = static_cast<uint32_t>(sceneNum);
  const uint32_t anims = static_cast<uint32_t>(animNum);
  _pSceneDBLoad = new _sSceneDatabase::LoadObj*[scenes];
  _pSceneDBSlot = new uint32_t[scenes]();
  _pSceneDBAtOnce = new uint8_t[scenes]();
  _pSceneDBResult = new _sSceneDatabase*[scenes]();
  for (uint32_t i = 0; i < scenes; ++i) _pSceneDBLoad[i] = new _sSceneDatabase::LoadObj(nullptr, 0, 0, 0);
  _pAnimDBLoad = new pelu::AnimDatabase::LoadObj*[anims];
  _pAnimDBSlot = new uint32_t[anims]();
  for (uint32_t i = 0; i < anims; ++i) _pAnimDBLoad[i] = new pelu::AnimDatabase::LoadObj(nullptr, 0, 0);
  _sceneDBMax = scenes;
  _animDBMax = anims;
}

void VelkDataInst::LoadObj::registSceneDBBuffer(void* image, unsigned long size, unsigned long bank,
                                                unsigned long id, unsigned long slot) {
  if (_sceneDBNum >= _sceneDBMax) return;
  _pSceneDBLoad[_sceneDBNum]->set(image, size, bank, id);
  _pSceneDBSlot[_sceneDBNum] = static_cast<uint32_t>(slot);
  ++_sceneDBNum;
}

void VelkDataInst::LoadObj::registAnimDBBuffer(void* image, unsigned long size, unsigned long id,
                                               unsigned long slot) {
  if (_animDBNum >= _animDBMax) return;
  _pAnimDBLoad[_animDBNum]->set(image, size, id);
  _pAnimDBSlot[_animDBNum] = static_cast<uint32_t>(slot);
  ++_animDBNum;
}

bool VelkDataInst::LoadObj::create() {
  bool queuedAll = true;
  for (uint32_t i = 0; i < _sceneDBNum; ++i) {
    _sSceneDatabase::LoadObj* request = _pSceneDBLoad[i];
    if (request->create()) continue;
    // Not queued: read here, as the worker would have, so that the load still finishes. The
    // database takes its slot of the engine's table when it is registered.
    queuedAll = false;
    _sSceneDatabase* database = nullptr;
    const uint32_t id = request->ulID != 0 ? request->ulID : _sSceneDatabase::getEntryID();
    if (id != 0 && id < _sSceneDatabase::kSlotCount && _sSceneDatabase::get(id) == nullptr) {
      auto* serializer = new kormelin::Serializer;
      _sSceneDatabase::deserializeFromMemory(&database, serializer, static_cast<unsigned char*>(request->pData),
                                             request->ulSize, request->ulBank, id);
      if (database != nullptr) {
        _sScene::setSceneDatabase(id, database);
      } else {
        delete serializer;
      }
    }
    _pSceneDBAtOnce[i] = 1;
    _pSceneDBResult[i] = database;
  }
  for (uint32_t i = 0; i < _animDBNum; ++i) {
    pelu::AnimDatabase::LoadObj* request = _pAnimDBLoad[i];
    if (request->create()) continue;
    // The request's own job, run here: it loads into the slot the request reserved.
    queuedAll = false;
    pelu::AnimDatabase::LoadObj::procDeserialize(request, nullptr);
  }
  return queuedAll;
}

bool VelkDataInst::LoadObj::isFinished() const {
  for (uint32_t i = 0; i < _sceneDBNum; ++i) {
    if (_pSceneDBAtOnce[i] == 0 && !_pSceneDBLoad[i]->isFinished()) return false;
  }
  for (uint32_t i = 0; i < _animDBNum; ++i) {
    if (!_pAnimDBLoad[i]->isFinished()) return false;
  }
  return true;
}

_sSceneDatabase* VelkDataInst::LoadObj::takeSceneDatabase(uint32_t i) {
  if (i >= _sceneDBNum) return nullptr;
  if (_pSceneDBAtOnce[i] != 0) {
    _sSceneDatabase* database = _pSceneDBResult[i];
    _pSceneDBResult[i] = nullptr;
    return database;
  }
  return _pSceneDBLoad[i]->initialize(true);
}

void VelkDataInst::LoadObj::setResources(void**, unsigned long*, VelkDataInst* instance) {
  if (instance != nullptr) instance->registResources();
}
