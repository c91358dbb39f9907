// VelkDataInst: one loaded 2D data set of the kit: the checked trunk data (VLDA) with the one
// set of cursors that trunks, branches, leaves and modules read their records through, and a
// table of resource slots holding the objects built from one or more resource packs (VLRS):
// models, textures, motions, text-table fonts and cameras. Leaves find their resources by
// slot number; the game replaces single resources by virtual id.
//
// Units: velk_data_instance.cpp (construction, cursors, queries, destruction),
// velk_data_instance_load.cpp (the load object of background loads),
// velk_data_instance_resource.cpp (attaching, building, registering, releasing and replacing
// resources, the look-ups).
//
// Every image is passed with its length; the trunk data stays in use for the instance's life,
// a pack only until its entries are built (AttachResource without background loading, or
// registResources with it). Neither belongs to the instance.
//
// Numbers that reach an `unsigned long` parameter as -1 (2^64 - 1 here, 0xFFFFFFFF on the
// cabinet) are compared by their low 32 bits; a slot number at or past _resourceNum names an
// empty slot.
//
// Main thread only. With background loading the scene and animation databases of a pack are
// read on the engine's worker pool; the instance must not be destroyed, nor attach again,
// while its load object is not finished.
#pragma once

#include <cstdint>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "animation/AnimDatabase.h"
#include "kit2d/math/qet_chunk_adr.h"
#include "kit2d/velk_base.h"
#include "kit2d/velk_data_format.h"
#include "kit2d/velk_resource.h"

class _velkMomBase;
class XolContainer;

// The type tags of resource slots.
constexpr uint32_t kVelkResourceModel = 0x484D444C;    // XolModel over a database with shapes
constexpr uint32_t kVelkResourceTexture = 0x48544558;  // XolTexture over a database without
constexpr uint32_t kVelkResourceMotion = 0x484D4F54;   // XolMotion over an animation database
constexpr uint32_t kVelkResourceFont = 0x48524654;     // XolDastelFont over a text table
constexpr uint32_t kVelkResourceCamera = 0x4843414D;   // XolCamera, owned by its environment
constexpr uint32_t kVelkResourcePlaced = 0x48425350;   // a model object a caller placed

class VelkDataInst : public _velkBase {
public:
  // The values of _state.
  static constexpr uint32_t kStateAttaching = 1;
  static constexpr uint32_t kStateNoPack = 2;
  static constexpr uint32_t kStateResourceError = 4;
  static constexpr uint32_t kStateNoMemory = 8;

  // The bookkeeping of one attach's background loads: a scene-database request and an
  // animation-database request per queued entry, with the slot each fills. The requests are
  // held by pointer (they cannot be copied and wait for their jobs when destroyed).
  class LoadObj {
  public:
    LoadObj() = default;
    // Sets the four numbers to 0, destroys the requests (last first) and frees the arrays.
    ~LoadObj();
    LoadObj(const LoadObj&) = delete;
    LoadObj& operator=(const LoadObj&) = delete;

    // Frees an earlier initialisation's arrays, then makes sceneNum empty scene requests and
    // animNum empty animation requests with their slot words; both counts 0.
    void initialize(unsigned long sceneNum, unsigned long animNum);
    // Request _sceneDBNum (_animDBNum) gets the image and the slot; the count goes up. Nothing
    // once every allocated request is registered.
    void registSceneDBBuffer(void* image, unsigned long size, unsigned long bank, unsigned long id,
                             unsigned long slot);
    void registAnimDBBuffer(void* image, unsigned long size, unsigned long id, unsigned long slot);
    // Starts the scene requests, then the animation requests, in order. A request that cannot
    // be queued (no worker pool, no free slot) is loaded at once on this thread, so that the
    // load still finishes; the result is false when any was.
    bool create();
    // True when every registered request has finished (or was loaded at once); true when none
    // is registered.
    bool isFinished() const;
    // The completion of the instance's background loads (VelkDataInst::registResources); the
    // first two arguments are not used.
    void setResources(void** objects, unsigned long* types, VelkDataInst* instance);

    // The database of scene request i once it finished: the request's own completion, or the
    // one loaded at once; null for a failed load. Main thread, after isFinished.
    _sSerial::_sSceneDatabase* takeSceneDatabase(uint32_t i);

    uint32_t _sceneDBMax = 0;
    uint32_t _animDBMax = 0;
    uint32_t _sceneDBNum = 0;
    uint32_t _animDBNum = 0;
    _sSerial::_sSceneDatabase::LoadObj** _pSceneDBLoad = nullptr;
    uint32_t* _pSceneDBSlot = nullptr;
    pelu::AnimDatabase::LoadObj** _pAnimDBLoad = nullptr;
    uint32_t* _pAnimDBSlot = nullptr;
    // Per scene request: 1 when it was loaded at once, with its database (null: failed).
    uint8_t* _pSceneDBAtOnce = nullptr;
    _sSerial::_sSceneDatabase** _pSceneDBResult = nullptr;

  private:
    void _release();
  };

  // Solves the trunk data (a refused image leaves the instance without trunk data, error clear)
  // and puts the trunk cursor on trunk 0. asyncLoad: the scene and animation databases of a
  // pack are read on the worker pool. source: what the caller reads the image for and from
  // which file, for the refusal's line (velk_report.h); null, the kit's plain lines.
  VelkDataInst(QetChunk* trunkData, uint32_t bytes, bool asyncLoad, const char* source = nullptr);
  // Releases the objects the slots hold (also when the instance is in error), the slot tables
  // and the load object.
  ~VelkDataInst() override;

  // ---- Cursors (1 on success; 0 with every cursor unchanged) ----
  // Trunk record n; the branch, leaf-control and momentum cursors are cleared.
  int SetCurrentTrunkData(unsigned long n);
  // Branch n of the current trunk record; the leaf-control and momentum cursors are cleared.
  int SetCurrentBranchData(unsigned long n);
  // Leaf control n of the current branch; the momentum cursor is cleared.
  int SetCurrentLeafData(unsigned long n);
  // Record n of the current leaf control's momentum list listId (-1: the first list's id).
  int SetCurrentMomData(unsigned long listId, unsigned long n);

  // ---- Queries over the trunk data ----
  uint32_t GetTrunkDataNum() const;
  int CheckExistTrunkData(unsigned long n) const;
  // The trunk entry's parameter word; 0 when out of range.
  uint32_t GetOptionParam(unsigned long n) const;
  // The record count of the current leaf control's list listId (-1: its first list); 0 when
  // no list has that id.
  uint32_t GetMomNum(unsigned long listId) const;
  // That list, or a null view.
  _velqMomList GetMomlist(long listId) const;
  // 1 and, in *listId, the id of the first list of the current leaf control that holds the
  // record (by identity, lists and their records in stored order); 0, *listId untouched, when
  // none does. The module's form asks with the record the module took from the momentum cursor
  // when it was created; it is defined beside the module base, which knows that record.
  int searchMomentumListID(const _velqMom& record, long* listId) const;
  int searchMomentumListID(const _velkMomBase* module, long* listId) const;

  // ---- Resources ----
  // Attaches a pack of `bytes` bytes: solves it, sizes the slot tables by its entry count when
  // there are none yet, and builds every entry into its slot that is still empty (a pack with
  // more entries than the slots attaches the first _resourceNum). With background loading
  // the scene and animation databases are queued instead. The attach number, 0 without a pack.
  // source: as for the constructor, for a refused pack's line.
  unsigned long AttachResource(QetChunk* pack, uint32_t bytes, unsigned long user, const char* source = nullptr);
  // Builds one entry (the stream at image, within `bytes` bytes) into the slot. `user` is not
  // used.
  virtual void _attachResource(QetChunk* image, uint32_t bytes, unsigned long slot, unsigned long user);
  // Releases the slot's object by its tag when it belongs to the instance and no other slot
  // holds it; the slot becomes empty (its virtual id and attach number stay). In error the
  // slot is only emptied.
  virtual void _detachResource(unsigned long slot);
  // Every slot (all non-zero), or every slot of that attach number. 1.
  int DetachResource(unsigned long attachNumber, unsigned long all);
  // Completes the background loads (after the load object reports finished).
  void registResources();
  // The slot's object; null for -1, an empty slot, a slot past the table, or in error.
  void* GetResourcePtr(unsigned long slot) const;
  // The slot's type tag; 0 for an empty slot or one past the table.
  uint32_t GetResourceType(unsigned long slot) const;
  // Rebuilds the lowest slot of the virtual id from the image; 1 when one was rebuilt.
  int OverwriteResource(QetChunk* image, uint32_t bytes, long virtualId, unsigned long user);
  // Every slot of the virtual id takes the object and tag (owned 0: the caller keeps it); 1
  // when any did. The last argument is not used.
  int OverwriteResourceInstance(void* object, unsigned long type, long virtualId, unsigned long owned,
                                unsigned long unused);
  // The same with a new model or texture over the database; when no slot takes it, it is
  // deleted at once (0).
  int OverwriteResourceInstance(_sSerial::_sSceneDatabase* database, long virtualId, bool ownsDatabase,
                                bool unused);
  // 1 when every resource the leaf control's kind needs stands in its slot.
  int CheckVirtualResourceAttached(const _velqLeafControl& leafControl) const;
  // Puts a loaded database into the slot (a scene database through the pending set).
  void registSceneDatabase(_sSerial::_sSceneDatabase* database, unsigned long slot);
  void registAnimDatabase(pelu::AnimDatabase* database, unsigned long slot);
  // Load one stream (of `bytes` bytes) as that kind and register it; 1 on success.
  int deserializeSceneDatabase(QetChunk* image, uint32_t bytes, unsigned long slot);
  int deserializeAnimDatabase(QetChunk* image, uint32_t bytes, unsigned long slot);
  // Any kind, tried in turn: scene database, animation database, then a text table or a
  // camera resource through a plain serializer.
  void deserializeAnonymous(QetChunk* image, uint32_t bytes, unsigned long slot);
  // The root object of entry i of a pack, outside any data instance (a scene database takes a
  // slot of the engine's table), with one reference for the caller; null when there is none.
  static kormelin::Object* getResource(void* pack, uint32_t bytes, unsigned long i);
  // The entry count of the solved pack.
  static uint32_t getResourceNumber(void* pack, uint32_t bytes);

  // Whether a camera built from a camera resource is attached to its scene manager when that
  // manager has none or one its environment does not hold. True at start.
  static bool _bAutoAttachCamera;

  // ---- Fields ----
  _velqHeader _pHeader;
  _velqTrunkControl _pTrunkData;
  _velqBranchControl _pBranchData;
  _velqLeafControl _pLeafControl;
  _velqMom _pMomData;
  void** _ppResource = nullptr;
  uint32_t* _pResourceType = nullptr;
  uint32_t* _pAttachNo = nullptr;
  int32_t* _pVirtualId = nullptr;
  uint8_t* _pResourceFlag = nullptr;
  uint32_t _resourceNum = 0;
  uint32_t _attachCount = 0;
  bool _bAsyncLoad = false;
  LoadObj _loadObj;
  uint32_t _sceneDBQueued = 0;
  uint32_t _animDBQueued = 0;
  uint32_t _state = kStateAttaching;

protected:
  // The error check after an entry was built into the slot: an object whose build failed
  // (its container flags word has the error bit) puts the instance in error, state 4.
  void _checkResourceError(unsigned long slot);
  // Fills slot with the object and tag, flag byte cleared.
  void _placeResource(unsigned long slot, void* object, uint32_t type);

private:
  // deserializeAnonymous for a stream whose header names `root` as its root class (empty: none).
  void _deserializeAnonymous(QetChunk* image, uint32_t bytes, unsigned long slot, const std::string& root);
  // The first list of the current leaf control whose id is listId's low 32 bits (all bits set:
  // the first list's id); a null view when none.
  _velqMomList _findMomList(unsigned long listId) const;
  // Releases the object of a slot that belongs to the instance, by its tag.
  void _releaseObject(void* object, uint32_t type);
  // Whether a slot other than `slot` holds the same object.
  bool _sharedElsewhere(unsigned long slot) const;
  // Frees the five slot tables (what they hold is not released); no slots afterwards.
  void _freeTables();
  // The slot number when it names a slot of the table; else _resourceNum.
  uint32_t _slotOf(unsigned long slot) const;
};

// The render-layer object behind a slot of that tag; null for other tags.
XolContainer* VelkResourceContainer(void* object, uint32_t type);
