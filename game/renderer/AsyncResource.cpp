/*
 * Reads files through gorlan::File and turns their bytes into objects by a small state machine.
 * initialize names the file and makes the handle, load starts the read, and the file callback
 * enters onLoadedResource, which moves the object to post-processing. updateLoadingState then
 * calls onPostProcess until the state is final, while a blocking load drives the same hooks in a
 * loop. A scene database shares its phase and job with a worker thread, so its teardown waits for
 * that worker. The kit instance has no handle of its own and steps two cAsyncBinary children
 * instead.
 */
#include "game/renderer/AsyncResource.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene.h"
#include "files/File.h"
#include "files/FileManager.h"
#include "files/Manifest.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/seam/VelkDataInstSeam.h"
#include "game/util/JobThread.h"
#include "game/util/TGAImage.h"
#include "kormelin/Serializer.h"

using _sSerial::_sSceneDatabase;

sVelkDataInstTable g_VelkDataInstTable = {};

namespace {
// Why a file the file library could not give: missing, unreadable, or not a file at all.
constexpr const char* kUnreadable = "it cannot be read (missing, or not a readable file)";
// Room for a file as describeFile gives it: an archive's path and the path inside it.
constexpr size_t kDescribedFileSize = 520;

// Whether the file has not been named yet in this run: a model several loads ask for (a car's
// in its select and in its race) is named once, not at every load.
bool firstReportOf(const std::string& file) {
  static std::mutex mutex;
  static std::set<std::string> named;
  std::lock_guard<std::mutex> lock(mutex);
  // insert gives true only for a name not yet in the set, so the test and the record are one step
  // under the lock.
  return named.insert(file).second;
}
}  // namespace

// --- cAsyncResource ---

cAsyncResource::cAsyncResource(TYPE t) : type(t) {}

// A base destructor cannot reach a subclass's destroy, so the subclasses call their own first;
// this later call then finds the handle and name already null.
cAsyncResource::~cAsyncResource() { _baseDestroy(); }

void cAsyncResource::initialize(const char* fileName) {
  // The old name is freed before fileName is copied, so fileName must not be the pointer this
  // object's getFileName returned.
  _baseDestroy();
  if (fileName == nullptr) fileName = "";
  const size_t length = std::strlen(fileName) + 1;
  pszFileName = new char[length];
  std::memcpy(pszFileName, fileName, length);
  ulNameLength = static_cast<uint32_t>(length);
  pFile = gorlan::File::create();
  state = kSTATE_INITIALIZED;
  bFailureReported = false;
}

// The state is set on each call but the report goes out only on the first since initialize, so a
// caller that steps or loads a failed object again adds no output.
void cAsyncResource::_fail(const char* why) {
  state = kSTATE_FAILED_TO_READ;
  if (bFailureReported) return;
  bFailureReported = true;
  reportFailure(why);
}

std::string cAsyncResource::describeFile(const char* path) {
  if (path == nullptr) path = "";
  char where[kDescribedFileSize];
  if (gorlan::FileManager* files = gorlan::FileManager::_pInstance) {
    files->describePath(path, where, sizeof where);
  } else {
    // A path longer than the buffer is cut but still terminated, so the returned text is a valid
    // string.
    std::snprintf(where, sizeof where, "%s", path);
  }
  return where;
}

void cAsyncResource::_baseDestroy() {
  if (pFile != nullptr) {
    // The read is stopped before the handle goes, because a queued read carries this object as its
    // user pointer.
    pFile->stop();
    gorlan::File::destroy(pFile);
    pFile = nullptr;
  }
  delete[] pszFileName;
  pszFileName = nullptr;
  ulNameLength = 0;
  state = kSTATE_UNKNOWN;
}

void cAsyncResource::destroy() { _baseDestroy(); }

bool cAsyncResource::load(bool block) {
  if (pFile == nullptr || pszFileName == nullptr) {
    _fail("it has no name to be read by");
    return false;
  }
  if (block) {
    if (!pFile->loadAuto(pszFileName)) {
      _fail(kUnreadable);
      return false;
    }
    // The blocking path calls the hook itself in place of the file callback. Post-processing must
    // reach complete or failed in the end, or the loop below does not return.
    onLoadedResource(pFile->_pBuffer, static_cast<int32_t>(pFile->getRealSize()));
    // A scene database spins here until its job has run.
    while (state != kSTATE_COMPLETE && state != kSTATE_FAILED_TO_READ) onPostProcess();
    return true;
  }
  if (!pFile->loadAutoRequest(pszFileName, _onLoadedResource, this, kReadPriority)) {
    _fail(kUnreadable);
    return false;
  }
  // The callback comes later, from FileManager::execute, so this write cannot overwrite the state
  // that onLoadedResource sets.
  state = kSTATE_READING;
  return true;
}

const char* cAsyncResource::getFileName() const { return pszFileName; }

void cAsyncResource::updateLoadingState() {
  switch (state) {
    case kSTATE_READING:
      // Only failure is polled here; a successful read announces itself through the callback,
      // which moves the state on.
      if (pFile == nullptr || pFile->getState() == gorlan::File::kSTATE_FAILED) _fail(kUnreadable);
      break;
    case kSTATE_POSTPROCESS:
      onPostProcess();
      break;
    default:
      break;
  }
}

void cAsyncResource::dump() const {}

void cAsyncResource::onPostProcess() { state = kSTATE_COMPLETE; }

const char* cAsyncResource::getStateName(STATE s) {
  // The names stand in the order of STATE's values, so a new state needs its name at the same
  // index. A value of 7 or more gives UNKNOWN.
  static const char* const names[] = {"kSTATE_UNKNOWN",     "kSTATE_INITIALIZED", "kSTATE_READING",
                                      "kSTATE_POSTPROCESS", "kSTATE_COMPLETE",    "kSTATE_FAILED_TO_READ",
                                      "kSTATE_MAX"};
  const uint32_t index = static_cast<uint32_t>(s);
  return index < sizeof(names) / sizeof(names[0]) ? names[index] : "UNKNOWN";
}

void cAsyncResource::_onLoadedResource(void* data, int32_t bytes, void* user) {
  // load passed this as a cAsyncResource pointer, so the cast back must be to exactly that type;
  // the virtual call then picks the subclass's handling.
  if (user != nullptr) static_cast<cAsyncResource*>(user)->onLoadedResource(data, bytes);
}

// --- cAsyncSceneDatabase ---

const char* const cAsyncSceneDatabase::s_szDummySceneDatabase = "dummySDB";

namespace {
// Atomic because the worker loads the pointer in onDeserialize while another thread may be setting
// it.
std::atomic<cAsyncSceneDatabase::DeserializeFunction> g_deserialize{&_sSceneDatabase::deserializeFromMemory};
}

void cAsyncSceneDatabase::setDeserializeFunction(DeserializeFunction deserialize) {
  g_deserialize.store(deserialize != nullptr ? deserialize : &_sSceneDatabase::deserializeFromMemory);
}

cAsyncSceneDatabase::cAsyncSceneDatabase() : cAsyncResource(kTYPE_SCENE_DATABASE) {}

// The job holds a pointer to this object and is itself a member, so destroy has to wait for it
// before the members go away.
cAsyncSceneDatabase::~cAsyncSceneDatabase() { destroy(); }

void cAsyncSceneDatabase::initialize(const char* fileName) {
  // A second initialize must not leave a job or a slot behind.
  if (state != kSTATE_UNKNOWN) destroy();
  ulPhase.store(kPHASE_IDLE, std::memory_order_relaxed);
  cAsyncResource::initialize(fileName);
  job.reset();
  ulSlot = 0;
  pPlaceholder = nullptr;
  pData = nullptr;
  slBytes = 0;
}

// Only the pointer is kept: the bytes stay in the file handle's buffer, which must therefore live
// until the job has read them.
void cAsyncSceneDatabase::onLoadedResource(void* data, int32_t bytes) {
  pData = data;
  slBytes = bytes;
  state = kSTATE_POSTPROCESS;
  ulPhase.store(kPHASE_RECEIVED, std::memory_order_relaxed);
}

void cAsyncSceneDatabase::onPostProcess() {
  // The acquire pairs with the release in onDeserialize: once FINISHED is seen here, the
  // pSceneDatabase written by the worker is visible too.
  switch (ulPhase.load(std::memory_order_acquire)) {
    case kPHASE_RECEIVED: {
      cJobThread* pool = cJobThread::getInstance();
      const uint32_t slot = _sSceneDatabase::getEntryID();
      // No free slot (or no pool to run the job): nothing is put anywhere.
      if (slot == 0 || pool == nullptr || pData == nullptr || slBytes <= 0) {
        // The reasons are tried in order, so an empty file is reported as empty even when no slot
        // is free and no pool exists.
        _fail(pData == nullptr || slBytes <= 0 ? "it is empty"
              : slot == 0                      ? "every scene database slot is taken"
                                               : "no job pool runs its reading");
        if (pFile != nullptr) pFile->freeAutoBuffer();
        pData = nullptr;
        slBytes = 0;
        // The state is already failed, so a further call enters the FINISHED case and returns at
        // its first test.
        ulPhase.store(kPHASE_FINISHED, std::memory_order_relaxed);
        return;
      }
      // The placeholder is entered under the slot before the job is queued, so the slot has an
      // occupant while the worker reads.
      _sSceneDatabase* placeholder = static_cast<_sSceneDatabase*>(_sSceneDatabase::getClassObject()->_create());
      placeholder->setName(s_szDummySceneDatabase);
      placeholder->setFullName(s_szDummySceneDatabase);
      placeholder->setID(slot);
      placeholder->ulStatus |= _sSceneDatabase::kSTATUS_PLACEHOLDER;
      _sSceneDatabase::entrySceneDatabase(slot, placeholder);
      pPlaceholder = placeholder;
      ulSlot = slot;
      // The phase and the slot are set before addJob because the worker may run at once. A QUEUED
      // stored afterwards could overwrite its FINISHED, and destroy would then wait without end.
      ulPhase.store(kPHASE_QUEUED, std::memory_order_relaxed);
      job.reset();
      job.pJobFunc = _onDeserialize;
      job.pArg = this;
      pool->addJob(&job);
      break;
    }
    case kPHASE_FINISHED: {
      // Ends calls made after the resource is complete or failed, so the database is not
      // initialized or entered in its slot twice.
      if (state != kSTATE_POSTPROCESS) return;
      // The worker still touches the descriptor after the job set the phase; it is ours again
      // (to reuse or to destroy) once the pool marked it done.
      if (!job.isFinished()) return;
      _sSceneDatabase* database = pSceneDatabase;
      if (database != nullptr) {
        state = kSTATE_COMPLETE;
        database->initialize();
        if (database->isDependencyComplete()) database->deleteTextureFile();
        // This must run while the slot still holds the placeholder: the method leaves any other
        // occupant alone, so after setSceneDatabase it would take nothing out.
        _releasePlaceholder();
        _sScene::setSceneDatabase(ulSlot, database);
      } else {
        // On this path the placeholder keeps the slot until destroy releases it.
        _fail("it holds no scene database the game can read");
      }
      // The buffer is given back on both outcomes, and not before this point, because the job read
      // from it.
      if (pFile != nullptr) pFile->freeAutoBuffer();
      pData = nullptr;
      slBytes = 0;
      break;
    }
    default:
      break;
  }
}

int32_t cAsyncSceneDatabase::_onDeserialize(cJobDesc* j) {
  if (j != nullptr && j->pArg != nullptr) static_cast<cAsyncSceneDatabase*>(j->pArg)->onDeserialize();
  return 0;
}

// Runs on the worker. pData, slBytes and ulSlot were written before addJob, and the main thread
// does not change them until the phase has left QUEUED or the job was cancelled.
void cAsyncSceneDatabase::onDeserialize() {
  kormelin::Serializer* serializer = new kormelin::Serializer;
  _sSceneDatabase* database = nullptr;
  g_deserialize.load()(&database, serializer, static_cast<unsigned char*>(pData), static_cast<uint32_t>(slBytes), 1,
                       ulSlot);
  // Without a database nobody holds the serializer.
  if (database == nullptr) delete serializer;
  pSceneDatabase = database;
  // The database pointer is written before this release store; the other way round, the main
  // thread could see FINISHED with the pointer still null and take it for a failed read.
  ulPhase.store(kPHASE_FINISHED, std::memory_order_release);
}

void cAsyncSceneDatabase::_releasePlaceholder() {
  _sSceneDatabase* placeholder = pPlaceholder;
  // Cleared before the checks, so a second call, such as destroy after completion, finds nothing
  // to release.
  pPlaceholder = nullptr;
  if (placeholder == nullptr || ulSlot == 0 || ulSlot >= _sSceneDatabase::kSlotCount) return;
  if (_sScene::pSceneDatabaseList[ulSlot] != placeholder) return;
  _sSceneDatabase::eraseSceneDatabase(ulSlot);
  _sScene::pSceneDatabaseList[ulSlot] = nullptr;
  placeholder->unlink();
}

void cAsyncSceneDatabase::destroy() {
  cJobThread* pool = cJobThread::getInstance();
  if (ulPhase.load(std::memory_order_acquire) == kPHASE_QUEUED) {
    // A cancelled job does not store FINISHED, so only a failed cancel waits for the phase. That
    // wait polls once a millisecond until the worker has stored it.
    const bool cancelled = pool != nullptr && pool->cancelJob(&job);
    if (!cancelled) {
      while (ulPhase.load(std::memory_order_acquire) == kPHASE_QUEUED) usleep(1000);
    }
  }
  while (!job.isFinished()) usleep(1000);
  // After both waits no worker uses this object, so the placeholder, the database and the byte
  // pointer can go. The slot number is cleared last because _releasePlaceholder needs it.
  _releasePlaceholder();
  if (pSceneDatabase != nullptr) {
    pSceneDatabase->destroy();
    pSceneDatabase = nullptr;
  }
  pData = nullptr;
  slBytes = 0;
  ulSlot = 0;
  ulPhase.store(kPHASE_IDLE, std::memory_order_relaxed);
  _baseDestroy();
}

void cAsyncSceneDatabase::dump() const {}

void cAsyncSceneDatabase::reportFailure(const char* why) {
  const std::string file = describeFile(pszFileName);
  if (!firstReportOf(file)) return;
  std::fprintf(stderr, "ERROR: 3D model %s cannot be used: %s; what it holds is not drawn\n", file.c_str(), why);
}

// --- cAsyncTGAImage ---

cAsyncTGAImage::cAsyncTGAImage() : cAsyncResource(kTYPE_TGA_IMAGE) {}

cAsyncTGAImage::~cAsyncTGAImage() { destroy(); }

void cAsyncTGAImage::initialize(const char* fileName) {
  // Only a left-over image needs the full destroy; the base initialize releases the handle and the
  // name by itself.
  if (pImage != nullptr) destroy();
  cAsyncResource::initialize(fileName);
}

void cAsyncTGAImage::onLoadedResource(void* data, int32_t bytes) {
  delete pImage;
  pImage = new cTGAImage;
  // Taken as cut until the header has been checked, so null data or fewer bytes than a header make
  // onPostProcess fail.
  bTruncated = true;
  if (data != nullptr && bytes >= static_cast<int32_t>(cTGAImage::kHeaderSize)) {
    const auto* b = static_cast<const unsigned char*>(data);
    pImage->initialize(b, static_cast<uint32_t>(bytes));
    // The reader leaves the image empty when the file is shorter than its header announces.
    const uint64_t pixelBits = uint64_t{static_cast<uint16_t>(b[12] | (b[13] << 8))} *
                               static_cast<uint16_t>(b[14] | (b[15] << 8)) * b[16];
    // Width and height are little-endian 16-bit values, so bytes 0 and 1 mean 256. A 64 by 32
    // image of 24 bits announces 49152 bits and must have a pixel buffer. Below 8 bits, as with a
    // width of 0, not even one byte is announced and a missing buffer is accepted. The product is
    // 64-bit because 65535 by 65535 by 255 overflows 32 bits.
    bTruncated = pixelBits >= 8 && pImage->getImageDataBuffer() == nullptr;
  }
  // The buffer can go already, since onPostProcess looks only at pImage and bTruncated.
  if (pFile != nullptr) pFile->freeAutoBuffer();
  state = kSTATE_POSTPROCESS;
}

void cAsyncTGAImage::onPostProcess() {
  // A file shorter than its header announces is no image.
  if (pImage == nullptr || bTruncated) {
    _fail("it is shorter than an image's header or than its header announces");
    return;
  }
  state = kSTATE_COMPLETE;
}

void cAsyncTGAImage::reportFailure(const char* why) {
  const std::string file = describeFile(pszFileName);
  // Images and models share one set of names, so a path already reported as either kind is not
  // reported again.
  if (!firstReportOf(file)) return;
  std::fprintf(stderr, "ERROR: image %s cannot be used: %s; it is not drawn\n", file.c_str(), why);
}

void cAsyncTGAImage::destroy() {
  if (pImage != nullptr) {
    pImage->destroy();
    delete pImage;
    pImage = nullptr;
  }
  _baseDestroy();
}

// --- cAsyncBinary ---

cAsyncBinary::cAsyncBinary() : cAsyncResource(kTYPE_BINARY) {}

cAsyncBinary::~cAsyncBinary() { destroy(); }

bool cAsyncBinary::load(bool block) { return cAsyncResource::load(block); }

void cAsyncBinary::onLoadedResource(void* data, int32_t bytes) {
  pData = data;
  slBytes = bytes;
  // The base onPostProcess completes the object at the next step; until then getBuffer gives null
  // and getBufferBytes gives 0.
  state = kSTATE_POSTPROCESS;
}

// The ownership test compares pData with the handle's buffers, so it must come before
// _baseDestroy, which clears pFile.
void cAsyncBinary::destroy() {
  // The bytes normally stay in the handle's buffer; only bytes held apart from it are ours.
  if (pData != nullptr && (pFile == nullptr || pFile->_pAutoBuffer == nullptr) &&
      (pFile == nullptr || pData != pFile->_pBuffer)) {
    delete[] static_cast<unsigned char*>(pData);
  }
  pData = nullptr;
  slBytes = 0;
  _baseDestroy();
}

// --- cAsyncVelkDataInst ---

cAsyncVelkDataInst::cAsyncVelkDataInst() : cAsyncResource(kTYPE_VELK_DATA_INST) {}

cAsyncVelkDataInst::~cAsyncVelkDataInst() { destroy(); }

void cAsyncVelkDataInst::initialize(const char* fileName) {
  destroy();
  bUnreadReported = false;
  if (fileName == nullptr) fileName = "";
  const size_t length = std::strlen(fileName) + 1;
  // The base initialize is not called, so pFile stays null here: the two binaries do the reading,
  // and this copy of the name serves the messages.
  pszFileName = new char[length];
  std::memcpy(pszFileName, fileName, length);
  ulNameLength = static_cast<uint32_t>(length);
  char dataPath[kPathSize];
  char packPath[kPathSize];
  const int n1 = std::snprintf(dataPath, sizeof(dataPath), "%s.velq", fileName);
  const int n2 = std::snprintf(packPath, sizeof(packPath), "%s.velx", fileName);
  // A cut path would name another file.
  if (n1 < 0 || n2 < 0 || static_cast<uint32_t>(n1) >= kPathSize || static_cast<uint32_t>(n2) >= kPathSize) {
    // snprintf returns the length without the terminator. A name of 254 characters plus the 5 of
    // the extension gives 259 and fits in 260 bytes; one of 255 gives 260 and fails. Both binaries
    // stay null, so a later load fails too.
    state = kSTATE_FAILED_TO_READ;
    return;
  }
  pData = new cAsyncBinary;
  pData->initialize(dataPath);
  pPack = new cAsyncBinary;
  pPack->initialize(packPath);
  state = kSTATE_INITIALIZED;
}

bool cAsyncVelkDataInst::load(bool block) {
  // The pack is requested only after the data file's own load succeeded, since the conditions stop
  // at the first failure.
  if (pData == nullptr || pPack == nullptr || !pData->load(block) || !pPack->load(block)) {
    state = kSTATE_FAILED_TO_READ;
    reportUnread();
    return false;
  }
  if (!block) {
    state = kSTATE_READING;
    return true;
  }
  // A blocking load returns true once the file was read, so the final states have to be checked as
  // well.
  if (pData->getState() != kSTATE_COMPLETE || pPack->getState() != kSTATE_COMPLETE) {
    state = kSTATE_FAILED_TO_READ;
    reportUnread();
    return false;
  }
  onLoadedResource(nullptr, 0);
  while (state != kSTATE_COMPLETE && state != kSTATE_FAILED_TO_READ) onPostProcess();
  // Unlike the base load, the result tells whether post-processing succeeded, not just whether the
  // files were read.
  return state == kSTATE_COMPLETE;
}

void cAsyncVelkDataInst::updateLoadingState() {
  if (state == kSTATE_READING) {
    if (pData == nullptr || pPack == nullptr) {
      state = kSTATE_FAILED_TO_READ;
      return;
    }
    // The binaries are private to this object, so they advance only when it steps them.
    pData->updateLoadingState();
    pPack->updateLoadingState();
    if (pData->getState() == kSTATE_FAILED_TO_READ || pPack->getState() == kSTATE_FAILED_TO_READ) {
      state = kSTATE_FAILED_TO_READ;
      reportUnread();
    } else if (pData->getState() == kSTATE_COMPLETE && pPack->getState() == kSTATE_COMPLETE) {
      // Reached only when both files are complete, because the kit needs the two together;
      // post-processing begins at the next step.
      onLoadedResource(nullptr, 0);
    }
  } else if (state == kSTATE_POSTPROCESS) {
    onPostProcess();
  }
}

void cAsyncVelkDataInst::onLoadedResource(void*, int32_t) { state = kSTATE_POSTPROCESS; }

void cAsyncVelkDataInst::reportUnread() {
  if (bUnreadReported) return;
  // The data file is looked at first, so when both failed only that one is named.
  for (const cAsyncBinary* file : {pData, pPack}) {
    if (file == nullptr || file->getState() != kSTATE_FAILED_TO_READ) continue;
    std::fprintf(stderr, "ERROR: %s cannot be read; the screen shows nothing\n", screenFile(file).c_str());
    bUnreadReported = true;
    return;
  }
}

std::string cAsyncVelkDataInst::screenFile(const cAsyncResource* file) const {
  const char* name = pszFileName != nullptr ? pszFileName : "";
  // Keeps what follows the last slash or colon: disk:/ui/menu gives menu, and a name that ends in
  // a slash gives an empty one.
  for (const char* p = name; *p != '\0'; ++p) {
    if (*p == '/' || *p == ':') name = p + 1;
  }
  return std::string("2D screen ") + name + ": " + describeFile(file != nullptr ? file->getFileName() : nullptr);
}

// Needs at least two calls. The first checks both files, creates the instance, attaches the pack
// and returns with the state unchanged; later calls wait for the kit's load and then finish.
void cAsyncVelkDataInst::onPostProcess() {
  const sVelkDataInstTable& kit = g_VelkDataInstTable;
  if (!kit.isComplete() || pData == nullptr) {
    state = kSTATE_FAILED_TO_READ;
    return;
  }
  if (pInstance == nullptr) {
    if (pPack == nullptr) {
      state = kSTATE_FAILED_TO_READ;
      return;
    }
    // Bytes the data tree's list does not hold for either file are refused as the kit refuses a
    // damaged one: the same line, and the screen shows nothing.
    for (const cAsyncBinary* file : {pData, pPack}) {
      std::string why;
      // getBufferBytes is signed, so the max keeps a negative count from turning into a huge
      // size_t.
      if (gorlan::Manifest::check(describeFile(file->getFileName()).c_str(), file->getBuffer(),
                                  static_cast<size_t>(std::max(file->getBufferBytes(), 0)), &why)) {
        continue;
      }
      std::fprintf(stderr, "ERROR: %s cannot be used: %s\n", screenFile(file).c_str(), why.c_str());
      state = kSTATE_FAILED_TO_READ;
      return;
    }
    pInstance = kit.pfnCreate(pData->getBuffer(), pData->getBufferBytes(), true, screenFile(pData).c_str());
    if (pInstance == nullptr) {
      state = kSTATE_FAILED_TO_READ;
      return;
    }
    kit.pfnAttachResource(pInstance, pPack->getBuffer(), pPack->getBufferBytes(), 0, screenFile(pPack).c_str());
    return;
  }
  if (kit.pfnHasLoad(pInstance) && !kit.pfnIsLoadFinished(pInstance)) return;
  // Keeps a call after completion from registering the resources a second time.
  if (state == kSTATE_COMPLETE) return;
  kit.pfnRegistResources(pInstance);
  // The kit was given the pack's buffer, so the pack is dropped only once its load has finished.
  // The data binary stays until destroy, which frees it after the instance.
  if (pPack != nullptr) {
    pPack->destroy();
    delete pPack;
    pPack = nullptr;
  }
  postLoad(pInstance);
  // Set last, so getVelkDataInst does not hand out an instance whose textures and shaders are
  // still being prepared.
  state = kSTATE_COMPLETE;
}

const char* cAsyncVelkDataInst::selectShaderName(uint32_t shaderDesc, int32_t textures) {
  // This test comes first, so 0x500 with two textures gives lightCone. With one texture the same
  // bits fall through to cstmPCT_A, and 0x100 alone with no texture gives cstmP_A.
  if (textures >= 2 && (shaderDesc & 0x100) != 0) return "lightCone";
  if ((shaderDesc & 0x400) != 0) return textures > 0 ? "cstmPCT_A" : "cstmPC_A";
  return textures > 0 ? "cstmPT_A" : "cstmP_A";
}

void cAsyncVelkDataInst::postLoad(VelkDataInst* instance) {
  const sVelkDataInstTable& kit = g_VelkDataInstTable;
  if (instance == nullptr || !kit.isComplete()) return;
  cRenderer* renderer = cRenderer::getInstance();
  cShaderDriverManager* drivers = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
  const int32_t count = kit.pfnGetResourceNumber(instance);
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t kind = kit.pfnGetResourceKind(instance, i);
    _sSceneDatabase* database = kit.pfnGetResourceSceneDatabase(instance, i);
    if (database == nullptr) continue;
    if (kind == kKindTexture) {
      // Without a renderer only the textures are skipped; materials of model resources still get
      // their shader names.
      if (renderer == nullptr) continue;
      const int32_t n = database->getTextureNumber();
      // The batch object lives to the end of this block, so it spans all the texture uploads of
      // one resource.
      const cRenderer::cUploadBatch batch;
      for (int32_t t = 0; t < n; ++t) {
        if (database->getTexture(t) != nullptr) renderer->cacheTexture(database->getTexture(t));
      }
    } else if (kind == kKindModel) {
      const int32_t n = database->getStateNumber();
      for (int32_t s = 0; s < n; ++s) {
        _sSerial::_sState* material = database->getState(s);
        if (material == nullptr) continue;
        // The name is set before the driver is attached, and is set even when there is no driver
        // manager.
        material->shaderName.set(
            selectShaderName(static_cast<uint32_t>(material->shaderDesc), material->getTextureNumber()));
        if (drivers != nullptr) drivers->attachShaderDriver(material, nullptr, nullptr);
      }
    }
  }
}

void cAsyncVelkDataInst::destroy() {
  const sVelkDataInstTable& kit = g_VelkDataInstTable;
  if (pInstance != nullptr && kit.isComplete()) {
    while (kit.pfnHasLoad(pInstance) && !kit.pfnIsLoadFinished(pInstance)) usleep(1000);
    cRenderer* renderer = cRenderer::getInstance();
    cShaderDriverManager* drivers = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
    if (drivers != nullptr) {
      // Drivers are detached while the kit can still list its databases; after pfnDelete there
      // would be no instance to ask for them.
      const int32_t count = kit.pfnGetResourceNumber(pInstance);
      for (int32_t i = 0; i < count; ++i) {
        if (kit.pfnGetResourceKind(pInstance, i) != kKindModel) continue;
        _sSceneDatabase* database = kit.pfnGetResourceSceneDatabase(pInstance, i);
        if (database != nullptr) drivers->detachShaderDriver(database);
      }
    }
    kit.pfnDelete(pInstance);
  }
  pInstance = nullptr;
  // The binaries go after the instance, because the kit was given pointers into their buffers.
  for (cAsyncBinary** binary : {&pPack, &pData}) {
    if (*binary != nullptr) {
      (*binary)->destroy();
      delete *binary;
      *binary = nullptr;
    }
  }
  _baseDestroy();
}
