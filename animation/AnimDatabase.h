// pelu::AnimDatabase: one animation, the root object of an animation file: its header, the
// full-form properties of its cameras and scene nodes (some of them model nodes) with their
// curves, its custom parameter sets, and the same node, material-colour and texture animation
// as compact records. Playback animates scene nodes from the full-form properties when there
// are any and from the compact records otherwise.
//
// Copies follow the framework: a deep copy clones the header, the properties and the sets, a
// shallow copy shares them; the records are copied either way and share their curves. The
// database holds one reference on its header and on each element of its object vectors;
// destroying it releases the header first, then its members from the last to the first.
//
// The registry (AnimDatabase_registry.cpp) keeps the loaded databases in numbered slots (IDs
// from 1; 0 asks for the first free slot) and by animation name, and loads them from a file or
// a memory image, at once or as a background job on the engine's worker pool (LoadObj,
// AnimDatabase_LoadObj.cpp). A background load reserves its slot when it is set up. The
// table, the name map and every slot search are guarded by one lock of the registry, since a
// worker registers what it loaded while the main thread looks databases up or releases them.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "animation/CameraProperty.h"
#include "animation/CustomParameterSetProperty.h"
#include "animation/Libpelu.h"
#include "animation/MaterialColorPropertyPrimitive.h"
#include "animation/SceneNodeProperty.h"
#include "animation/SceneNodePropertyPrimitive.h"
#include "animation/SceneProperty.h"
#include "animation/TexturePropertyPrimitive.h"
#include "kormelin/ClassObjectOf.h"
#include "kormelin/MemberField.h"
#include "kormelin/ObjectVector.h"
#include "kormelin/Vector.h"
#include "engine/system/WorkerPool.h"
#include "platform/ThreadPool.h"

namespace kormelin {
class SerializeHandler;
}

namespace pelu {

class AnimDatabase : public kormelin::Object {
  KORMELIN_CLASS(AnimDatabase, kormelin::Object)

public:
  SceneProperty* _pSceneProperty = nullptr;
  kormelin::ObjectVector<CameraProperty, true> _cameraPropertyVector;
  kormelin::ObjectVector<SceneNodeProperty, true> _sceneNodePropertyVector;
  kormelin::ObjectVector<CustomParameterSetProperty, true> _customParameterSetVector;
  kormelin::Vector<SceneNodePropertyPrimitive> _sceneNodePrimitiveVector;
  kormelin::Vector<MaterialColorPropertyPrimitive> _materialColorPrimitiveVector;
  kormelin::Vector<TexturePropertyPrimitive> _texturePrimitiveVector;
  KORMELIN_FIELDS((REF, _pSceneProperty, 1), (REF_ARRAY, _cameraPropertyVector, 1),
                  (REF_ARRAY, _sceneNodePropertyVector, 1), (REF_ARRAY, _customParameterSetVector, 1),
                  (ARRAY, _sceneNodePrimitiveVector, "SceneNodePropertyPrimitive", 1),
                  (ARRAY, _materialColorPrimitiveVector, "MaterialColorPropertyPrimitive", 1),
                  (ARRAY, _texturePrimitiveVector, "TexturePropertyPrimitive", 1))

public:
  // Not stored: the registry slot that holds the database (0 until it is registered).
  uint32_t _id = 0;

  // ---- The registry ----
  using Name2ObjMap = std::map<std::string, AnimDatabase*>;
  static constexpr uint32_t kDEFAULT_MAX_NUM = 1024;
  // The mark of a slot reserved by a background load: all bits set, never an object.
  static AnimDatabase* const kDUMMY_ANIM_DATABASE;

  static bool _initializeFlag;
  static uint32_t _maxNum;
  static AnimDatabase** _pAnimDatabaseArray;
  // Keys compare as byte strings; a database without header is kept under "".
  static Name2ObjMap* _pName2ObjMap;

  // The table of maxNum slots, the "plu" handler and the library's curve and model-node
  // classes. Ignored while a table exists (its databases would be lost).
  static void initialize(unsigned long maxNum);
  // Into slot id (0: the first free one). Null when no slot is free, id is past the table, the
  // slot is taken or reserved, or the file cannot be read as an animation database.
  static AnimDatabase* createFromFile(const char* path, unsigned long id);
  // The same from a memory image (a binary object stream of at most 4 GiB - 1); a slot that
  // holds a database gives that database without the image being read, a reserved slot is
  // loaded into.
  static AnimDatabase* createFromMemory(const unsigned char* data, unsigned long size, unsigned long id);
  // The first database registered under the name; null for none or a null name.
  static AnimDatabase* get(const char* name);
  // Releases every database and the table; the next load makes a new one.
  static void terminate();
  // The first free slot's ID, or 0.
  static unsigned long searchEmptyID();
  // Enters a freshly read database into slot id (1 to _maxNum, free or reserved) and the name
  // map, and numbers its scene-node properties of one name. A slot that holds another database
  // keeps it and this one is not entered.
  static void registAnimDatabase(AnimDatabase* database, unsigned long id);
  // The handler registered for "plu" (one object for the whole run).
  static const kormelin::SerializeHandler* getFileHandler();

  // Takes the database out of its slot and the name map (the name goes whichever database it
  // names) and drops the registry's reference. Nothing for a database the registry does not
  // hold. Hides kormelin::Object::destroy.
  void destroy();

  // Does nothing: the fields release themselves.
  void preDestroy() override;

  // A background load of a memory image, owned by its caller: set, create, then poll
  // _bFinished and take _pAnimDatabase. The image must stay untouched until _bFinished is
  // raised; resetting (initialize) or destroying a request waits for its queued or running job.
  class LoadObj {
  public:
    LoadObj(void* buffer = nullptr, unsigned long size = 0, unsigned long id = 0);
    ~LoadObj();
    LoadObj(const LoadObj&) = delete;
    LoadObj& operator=(const LoadObj&) = delete;

    // The image and the slot (0: the first free one, none when all are taken), which is
    // reserved unless it holds a database; clears the result. Ignored while the job is pending.
    void set(void* buffer, unsigned long size, unsigned long id);
    // Queues the load on the engine's worker pool; false without a pool, or while the job is
    // pending.
    bool create();
    // Clears image, size, slot, result and flag for reuse (after a pending job has run).
    void initialize();
    static void procDeserialize(void* request, tavlo::WorkerThread* worker);

    bool isFinished() const { return _bFinished.load(std::memory_order_acquire); }

    // Stored by the worker after the result, with release order.
    std::atomic<bool> _bFinished{false};
    AnimDatabase* _pAnimDatabase = nullptr;
    tavlo::ThreadPool::Job _job = {nullptr, nullptr, nullptr};
    void* _pBuffer = nullptr;
    uint32_t _bufferSize = 0;
    uint32_t _id = 0;

  private:
    void _waitJob();

    sWorkerPoolTicket _ticket;
  };

  // The header's frame count and animation name; 0 and "" without a header.
  int32_t getFrameNumber() const { return _pSceneProperty != nullptr ? _pSceneProperty->_frameNumber : 0; }
  const char* getAnimationName() const {
    return _pSceneProperty != nullptr ? _pSceneProperty->_animationName.getText() : "";
  }

private:
  // Enters the database as registAnimDatabase does; the database that the slot then holds
  // (another one when it held one already, null when id is outside the table).
  static AnimDatabase* _enter(AnimDatabase* database, uint32_t id);
  // Reads an image or a file (path not null) and enters the database into slot id; the
  // database the slot then holds, or null when the stream holds none (a root of another class
  // is released) or the slot is outside the table.
  static AnimDatabase* _load(const unsigned char* data, uint32_t size, const char* path, uint32_t id);
  // A background load's slot: id, or the first free one when id is 0 (0 when none is free);
  // a free slot of the table is reserved. The search and the reservation are one step under
  // the registry's lock, so that a worker choosing a slot meanwhile cannot take the same one.
  static uint32_t _reserveSlot(uint32_t id);
  // On the worker: *id (0: the first free slot, reserved for the job) as the slot to load into;
  // the database the slot holds (found) or null; *id becomes 0 when there is no slot to load.
  static AnimDatabase* _claimSlot(uint32_t* id, bool* found);
  // Gives a reserved slot back.
  static void _releaseSlot(uint32_t id);
};

}  // namespace pelu
