// _sSerial::_sSceneDatabase: one loaded scene database, the root object of a scene database
// stream. It owns, through strong object arrays, the shape headers (models), render states,
// geometries, display lists, textures, skeletons and texture images of one file, named user
// files and the header figures of the tool that wrote it.
//
// Its life: a loader reads it (synchronously, or on the engine's worker pool through LoadObj)
// with a serializer it keeps; initialize enters it in its slot of _sScene::pSceneDatabaseList
// (512 slots, slot 0 never handed out), resolves its imports against the databases of its
// bank, registers its name in _sScene::pMapSceneDatabase, shares texture images within its
// bank, creates its GL objects and binds shaders; destroy (at once, or after a number of
// frames through the per-frame checkKill) frees its GL objects, serializer, slot and one
// reference. Everything runs on the main thread except the parse of a LoadObj.
//
// Units: zirn_Scene_database.cpp (class, arrays, user files, writing), _load (loaders and
// LoadObj), _init (slot table, initialisation, sharing, GL set-up), _release, _separate
// (separate images and the staged-load callbacks).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_file.h"
#include "engine/database/zirn_resource.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/database/zirn_state.h"
#include "kormelin/ObjectVector.h"
#include "kormelin/Vector.h"
#include "platform/ThreadPool.h"

namespace kormelin {
class Serializer;
}

namespace _sSerial {

class _sSceneDatabase : public _sResource {
  KORMELIN_CLASS(_sSceneDatabase, _sResource)

public:
  // Bits of ulStatus.
  enum STATUS : uint32_t {
    kSTATUS_UPDATED = 0x2,          // updateDatabase finished
    kSTATUS_DEAD = 0x4,             // destroy ran
    kSTATUS_PLACEHOLDER = 0x8,      // holds a slot for a LoadObj
    kSTATUS_USER_SERIALIZER = 0x10, // the serializer is the caller's
  };
  // Load result codes (the deserialisation operations and LoadObj) and initialize's codes.
  static constexpr uint32_t kRESULT_LOADED = 0;
  static constexpr uint32_t kRESULT_RUNNING = 1;  // LoadObj: queued or running
  static constexpr uint32_t kRESULT_FAILED = 2;
  static constexpr uint32_t kRESULT_UNRESOLVED = 3;
  static constexpr uint32_t kRESULT_IMPORTS_OPEN = 4;  // initialize
  static constexpr uint32_t kRESULT_WRONG_ROOT = 5;
  static constexpr uint32_t kRESULT_NOT_STARTED = 6;  // LoadObj: constructed
  static constexpr uint32_t kSlotCount = 512;
  // The newest format and the one platform the GL set-up takes.
  static constexpr uint32_t kNewestVersion = 0x04112904;
  static constexpr uint32_t kPlatform = 1;

  // Stream members, declared in the order the destructor releases in reverse.
  kormelin::ObjectVector<_sShapeHeader, true> shapeHeader;
  kormelin::ObjectVector<_sState, true> state;
  kormelin::ObjectVector<_sGeometry, true> geometry;
  kormelin::ObjectVector<_sDisplayList, true> displayList;
  kormelin::ObjectVector<_sTexture, true> texture;
  kormelin::ObjectVector<_sSkeleton, true> skeleton;
  kormelin::ObjectVector<_sTextureImage, true> textureImage;
  kormelin::Vector<_sFile> userFile;
  kormelin::Vector<kormelin::String> userFileName;
  unsigned long magic = 0;
  unsigned long fileSize = 0;
  unsigned long version = 0;
  kormelin::String converterVersion;
  unsigned long platform = 0;
  unsigned long textureSize = 0;
  unsigned long textureImageSize = 0;
  unsigned long shapeHeaderSize = 0;
  unsigned long geometrySize = 0;
  unsigned long displayListSize = 0;
  unsigned long skeletonSize = 0;

  KORMELIN_FIELDS((VALUE, magic, "u32", 0), (VALUE, fileSize, "u32", 0), (VALUE, version, "u32", 0),
                  (VALUE, converterVersion, "kormelin::String", 0), (VALUE, platform, "u32", 0),
                  (REF_ARRAY, shapeHeader, 0), (REF_ARRAY, state, 0), (REF_ARRAY, geometry, 0),
                  (REF_ARRAY, displayList, 0), (REF_ARRAY, texture, 0), (REF_ARRAY, skeleton, 0),
                  (REF_ARRAY, textureImage, 0), (VALUE, textureSize, "u32", 0),
                  (VALUE, textureImageSize, "u32", 0), (VALUE, shapeHeaderSize, "u32", 0),
                  (VALUE, geometrySize, "u32", 0), (VALUE, displayListSize, "u32", 0),
                  (VALUE, skeletonSize, "u32", 0), (ARRAY, userFile, "_sFile", 0),
                  (ARRAY, userFileName, "kormelin::String", 0))

public:
  // Run-time members.
  uint32_t ulID = 0;
  uint32_t ulBankNumber = 0;
  uint32_t ulStatus = 0;
  uint16_t usDestroyCount = 0;
  kormelin::Serializer* pSerializer = nullptr;

  // Hooks of the GL set-up and of destroy; null: none.
  static void (*_fpPreCreate)(_sSceneDatabase*);
  static void (*_fpPostCreate)(_sSceneDatabase*);
  static void (*_fpPreDestroy)(_sSceneDatabase*);

  // Class-wide settings of the GL side (zirn_scene_database_gl.cpp).
  // The number of a GL texture parameter set to 1 on every texture made afterwards; 0: none.
  // The game sets 0x8DEC once at start-up, before it makes its textures.
  static uint32_t poolModeTexture;
  // Stores the parameter; textures made before keep what they got.
  static void setTexturePool(unsigned int parameter);
  // Takes a usage value and changes nothing.
  static void setGeometryUsage(unsigned long usage);

  // ulStatus, usDestroyCount and pSerializer to zero.
  void postCreate() override;
  void preDestroy() override {}

  // Per-kind element access. Counts read as signed 16 bits (the low half of the count); every
  // loop inside uses the whole count. No index is checked. Lookups by name pass over null
  // slots; a null name reads as "".
#define ZIRN_SCENE_DATABASE_KIND(WORD, MEMBER, T)                                                      \
  int16_t get##WORD##Number() const { return static_cast<int16_t>(MEMBER._size & 0xFFFF); }             \
  T* get##WORD(int32_t i) const { return MEMBER._pData[i]; }                                           \
  void set##WORD(int32_t i, T* element) { MEMBER._pData[i] = element; }                                \
  T* get##WORD##ByName(const char* text) const { return _findByName(MEMBER, text, false); }            \
  T* get##WORD##ByFullName(const char* text) const { return _findByName(MEMBER, text, true); }         \
  void set##WORD##Number(unsigned long n) { MEMBER.setArraySize(static_cast<int32_t>(n)); }           \
  void change##WORD##Number(unsigned long n) { _changeNumber(MEMBER, static_cast<int32_t>(n)); }      \
  void create##WORD(unsigned long n) { _createElements(MEMBER, static_cast<int32_t>(n)); }             \
  void destroy##WORD() {}
  ZIRN_SCENE_DATABASE_KIND(ShapeHeader, shapeHeader, _sShapeHeader)
  ZIRN_SCENE_DATABASE_KIND(State, state, _sState)
  ZIRN_SCENE_DATABASE_KIND(Geometry, geometry, _sGeometry)
  ZIRN_SCENE_DATABASE_KIND(DisplayList, displayList, _sDisplayList)
  ZIRN_SCENE_DATABASE_KIND(Texture, texture, _sTexture)
  ZIRN_SCENE_DATABASE_KIND(Skeleton, skeleton, _sSkeleton)
  ZIRN_SCENE_DATABASE_KIND(TextureImage, textureImage, _sTextureImage)
#undef ZIRN_SCENE_DATABASE_KIND

  // Appends one element, which gains a reference; null is ignored.
  void addTexture(_sTexture* element) { _append(texture, element); }
  void addTextureImage(_sTextureImage* element) { _append(textureImage, element); }
  // The first bone of any skeleton, in array order, with the name (or full name).
  _sBone* getBoneByName(const char* text) const;
  _sBone* getBoneByFullName(const char* text) const;

  // User files.
  int32_t getUserFileNumber() const { return userFile._size; }
  _sFile* getUserFile(unsigned long i) { return &userFile._pData[i]; }
  const char* getUserFileName(unsigned long i) const { return userFileName._pData[i].getText(); }
  void setUserFileName(unsigned long i, const char* text) { userFileName._pData[i].set(text); }
  // Both arrays become n empty entries.
  void createUserFile(unsigned long n);

  // Header figures.
  void setMagic(unsigned long v) { magic = v; }
  unsigned long getMagic() const { return magic; }
  void setFileSize(unsigned long v) { fileSize = v; }
  unsigned long getFileSize() const { return fileSize; }
  void setVersion(unsigned long v) { version = v; }
  unsigned long getVersion() const { return version; }
  void setPlatform(unsigned long v) { platform = v; }
  unsigned long getPlatform() const { return platform; }
  void setConverterVersion(const char* text) { converterVersion.set(text); }
  const char* getConverterVersion() const { return converterVersion.getText(); }
  void setTextureSize(unsigned long v) { textureSize = v; }
  unsigned long getTextureSize() const { return textureSize; }
  void setTextureImageSize(unsigned long v) { textureImageSize = v; }
  unsigned long getTextureImageSize() const { return textureImageSize; }
  void setShapeHeaderSize(unsigned long v) { shapeHeaderSize = v; }
  unsigned long getShapeHeaderSize() const { return shapeHeaderSize; }
  void setGeometrySize(unsigned long v) { geometrySize = v; }
  unsigned long getGeometrySize() const { return geometrySize; }
  void setDisplayListSize(unsigned long v) { displayListSize = v; }
  unsigned long getDisplayListSize() const { return displayListSize; }
  void setSkeletonSize(unsigned long v) { skeletonSize = v; }
  unsigned long getSkeletonSize() const { return skeletonSize; }

  // The database the name map holds under the name (no reference added); null when none.
  static _sSceneDatabase* getByName(const char* name);
  // Writes the database as an object stream of the path's extension ("zfo", "zfs", "zfz").
  static bool write(_sSceneDatabase* database, const char* path);

  // --- Loading (zirn_Scene_database_load.cpp) ---
  // Synchronous loads: read, attach the serializer, ID (0: the first free slot) and bank, then
  // initialize. Null when the file or image cannot be read, its root is another class, no slot
  // is free, or the ID is 512 or more. In shared-database mode (0x800000) a loaded name is
  // returned with one more reference instead.
  static _sSceneDatabase* createFromFile(const char* path, unsigned long bank, unsigned long id);
  static _sSceneDatabase* createFromMemory(void* data, unsigned long size, unsigned long bank, unsigned long id);
  // Reading only, with the caller's serializer: a RESULT (0, 2, 3 or 5). On 0 and 3 the
  // serializer belongs to the database.
  static uint32_t deserializeFromFile(_sSceneDatabase** out, kormelin::Serializer* serializer, const char* path,
                                      unsigned long bank, unsigned long id);
  static uint32_t deserializeFromMemory(_sSceneDatabase** out, kormelin::Serializer* serializer,
                                        unsigned char* data, unsigned long size, unsigned long bank,
                                        unsigned long id);
  // The database registered under the stream's name (no reference added), or null.
  static _sSceneDatabase* existCheckFromFile(const char* path);
  static _sSceneDatabase* existCheckFromMemory(void* data, unsigned long size);
  // pSerializer = serializer, bit 0x10; the previous serializer is not released.
  void setUserSerializer(kormelin::Serializer* serializer);

  // An asynchronous load of a memory image: create() puts a placeholder "dummySDB" into the
  // slot and queues the parse on _sSystem::pThreadPool; the main thread polls `finished` and
  // hands the database over with initialize(). Request and image stay alive and untouched
  // from create() until finished.
  class LoadObj {
  public:
    LoadObj(void* data, unsigned long size, unsigned long bank, unsigned long id);
    // A queued or running request waits for its job (or for the pool to drop it) first; a
    // result still held is handed over and destroyed.
    virtual ~LoadObj();
    LoadObj(const LoadObj&) = delete;
    LoadObj& operator=(const LoadObj&) = delete;

    // Replaces the four inputs; refused while the job is queued or running.
    void set(void* data, unsigned long size, unsigned long bank, unsigned long id);
    // False without a pool, with no free slot, an ID of 512 or more, an occupied explicit
    // slot, or while a job is queued or running.
    bool create();
    static void procDeserialize(void* request, tavlo::WorkerThread* worker);
    // After finished: the database (the caller owns its reference; unless skipInitialize its
    // initialize has run) in slot ID, the placeholder released. Null for a failed load, whose
    // placeholder is released and slot cleared; null too before finished.
    _sSceneDatabase* initialize(bool skipInitialize);

    bool isFinished() const { return finished.load(std::memory_order_acquire) != 0; }
    uint32_t getStatus() const { return status; }
    unsigned long getID() const { return ulID; }

    tavlo::ThreadPool::Job job;
    void* pData;
    uint32_t ulSize;
    uint32_t ulBank;
    uint32_t ulID;
    kormelin::Serializer* pSerializer;
    _sSceneDatabase* pResult;
    uint32_t status;
    std::atomic<uint8_t> finished;

  private:
    // Releases the placeholder and clears its slot when it still holds it.
    void _dropPlaceholder();
    // Waits until the job has run or can no longer run.
    void _waitJob();

    _sSceneDatabase* _pPlaceholder = nullptr;
    tavlo::ThreadPool* _pPool = nullptr;
    bool _bQueued = false;  // create queued the job (main thread only)
  };

  // --- Slot table and initialisation (zirn_Scene_database_init.cpp) ---
  // Slot access; IDs of 512 or more read null and store nothing.
  static _sSceneDatabase* get(unsigned long id);
  static void entrySceneDatabase(unsigned long id, _sSceneDatabase* database);
  static void eraseSceneDatabase(unsigned long id);
  // The first free slot from 1; 0 when all of 1 to 511 are taken.
  static uint32_t getEntryID();
  unsigned long getID() const { return ulID; }
  void setID(unsigned long id) { ulID = static_cast<uint32_t>(id); }
  unsigned long getBankNumber() const { return ulBankNumber; }
  void setBankNumber(unsigned long bank) { ulBankNumber = static_cast<uint32_t>(bank); }
  // No import left open; true without a serializer or its object database.
  bool isDependencyComplete() const;
  // Slot, imports, name, sharing, GL set-up: 0, or 4 while imports stay open.
  uint32_t initialize();
  static uint32_t resolveReference(_sSceneDatabase* database, unsigned long bank);
  static _sSceneDatabase* searchDependencyTexture(kormelin::Serializer* serializer, unsigned long bank);
  void searchSharedTexture();
  // GL objects and shaders; false for a newer version, another platform, or a failing object.
  bool updateDatabase(unsigned long bank, unsigned long id);
  bool attachShader();

  // --- Release (zirn_Scene_database_release.cpp) ---
  void destroy();
  static void checkKill();
  static void killAll();
  void kill();
  bool isDeath() const { return (ulStatus & kSTATUS_DEAD) != 0; }
  void setDestroyCount(unsigned char count) { usDestroyCount = count; }
  uint16_t getDestroyCount() const { return usDestroyCount; }
  // Stops at 0.
  void decDestroyCount() {
    if (usDestroyCount != 0) --usDestroyCount;
  }
  void deleteVertexArray();
  void deleteTextureFile();

  // --- Separate images (zirn_Scene_database_separate.cpp) ---
  bool isSeparateImage() const;
  uint32_t getSeparateImageOffset() const;
  // The sum of the separate-image sizes; -1 (all bits) when it passes INT32_MAX.
  uint32_t getSeparateImageSize() const;
  bool isSeparateImageLoadFinish() const;
  int32_t readSeparateImage(void* data, unsigned long size);

  // The staged load's context and callbacks.
  enum SEPARATE_STATE : uint32_t {
    kSEPARATE_IDLE = 2,
    kSEPARATE_STREAM = 4,
    kSEPARATE_LOADED = 8,
    kSEPARATE_COMPLETE = 16,
    kSEPARATE_CANCELLED = 32,
  };
  struct SeparateContext {
    _sSceneDatabase* pDatabase;
    LoadObj* pLoadObj;
    uint32_t ulState;
  };
  static int32_t readSeparateImageHeaderCallback(void* context, void* data, long size);
  static int32_t readSeparateImageNormalCallback(void* context, void* data, long size);
  static int32_t readSeparateImageStreamCallback(void* context, void* data, long size);
  static int32_t readSeparateImageCancelCallback(void* context, void* data, long size);

private:
  // Freeing steps 1 to 4 of destroy, checkKill, killAll and kill.
  void _free();
  // The reference databases of a bank offered to a serializer (initialize step 3.2).
  static void _offerBank(kormelin::Serializer* serializer, uint32_t bank);

  template <class T>
  static T* _findByName(const kormelin::ObjectVector<T, true>& v, const char* text, bool full);
  template <class T>
  static void _changeNumber(kormelin::ObjectVector<T, true>& v, int32_t n);
  template <class T>
  static void _createElements(kormelin::ObjectVector<T, true>& v, int32_t n);
  template <class T>
  static void _append(kormelin::ObjectVector<T, true>& v, T* element);
};

// Compares a resource's text with a name, "" standing for an empty string or a null name.
bool sSceneDatabase_sameText(const char* text, const char* name);

template <class T>
T* _sSceneDatabase::_findByName(const kormelin::ObjectVector<T, true>& v, const char* text, bool full) {
  for (int32_t i = 0; i < v._size; ++i) {
    T* element = v._pData[i];
    if (element == nullptr) continue;
    if (sSceneDatabase_sameText(full ? element->getFullName() : element->getName(), text)) return element;
  }
  return nullptr;
}

template <class T>
void _sSceneDatabase::_changeNumber(kormelin::ObjectVector<T, true>& v, int32_t n) {
  if (n <= 0) {
    v.setArraySize(0);
    return;
  }
  if (n == v._size) return;
  if (n < v._size) {
    for (int32_t i = n; i < v._size; ++i) {
      T* element = v._pData[i];
      v._pData[i] = nullptr;
      if (element != nullptr) element->unlink();
    }
  }
  const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(T*);
  void* block = bytes <= UINT32_MAX ? zuvo::Platform::raw_realloc(v._pData, static_cast<unsigned>(bytes)) : nullptr;
  if (block == nullptr) {
    // The array ends empty; the elements below n still hold their references.
    v._size = n < v._size ? n : v._size;
    v.setArraySize(0);
    return;
  }
  v._pData = static_cast<T**>(block);
  for (int32_t i = v._size; i < n; ++i) v._pData[i] = nullptr;
  v._size = n;
}

template <class T>
void _sSceneDatabase::_createElements(kormelin::ObjectVector<T, true>& v, int32_t n) {
  v.setArraySize(n);
  for (int32_t i = 0; i < v._size; ++i) {
    kormelin::Object* made = T::getClassObject()->_create();
    T* element = T::dynamicCast(made);
    if (element == nullptr) {
      if (made != nullptr) made->unlink();
      continue;
    }
    v._pData[i] = element;  // the creation reference is the array's
  }
}

template <class T>
void _sSceneDatabase::_append(kormelin::ObjectVector<T, true>& v, T* element) {
  if (element == nullptr) return;
  const int32_t n = v._size;
  const uint64_t bytes = (static_cast<uint64_t>(n) + 1) * sizeof(T*);
  if (bytes > UINT32_MAX) return;
  void* block = zuvo::Platform::raw_realloc(v._pData, static_cast<unsigned>(bytes));
  if (block == nullptr) return;
  v._pData = static_cast<T**>(block);
  element->link();
  v._pData[n] = element;
  v._size = n + 1;
}

}  // namespace _sSerial
