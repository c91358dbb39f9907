// cAsyncResource: one data file read through the file library without stopping the frame and
// then turned into a usable object. Four kinds: a scene database (deserialised on the game's
// job pool), a TGA image, raw bytes and a 2D kit data instance. The owner steps the object with
// updateLoadingState once per step and reads getState; states 4 (complete) and 5 (failed) are
// final until destroy.
//
// Everything runs on the main thread (file callbacks come from gorlan::FileManager::execute),
// except the scene-database deserialisation, whose worker writes the database and then the
// phase (release); the main thread reads the phase (acquire) before it touches the database.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "game/util/JobDesc.h"

namespace gorlan {
class File;
}
namespace kormelin {
class Serializer;
}
namespace _sSerial {
class _sSceneDatabase;
}
class cTGAImage;
class VelkDataInst;

class cAsyncResource {
public:
  enum TYPE : uint32_t {
    kTYPE_SCENE_DATABASE = 1,
    kTYPE_TGA_IMAGE = 2,
    kTYPE_BINARY = 3,
    kTYPE_VELK_DATA_INST = 4,
  };
  enum STATE : uint32_t {
    kSTATE_UNKNOWN = 0,
    kSTATE_INITIALIZED = 1,
    kSTATE_READING = 2,
    kSTATE_POSTPROCESS = 3,
    kSTATE_COMPLETE = 4,
    kSTATE_FAILED_TO_READ = 5,
    kSTATE_MAX = 6,
  };
  // Request priority of the asynchronous reads.
  static constexpr uint32_t kReadPriority = 50;

  explicit cAsyncResource(TYPE type);
  virtual ~cAsyncResource();
  cAsyncResource(const cAsyncResource&) = delete;
  cAsyncResource& operator=(const cAsyncResource&) = delete;

  // Copies the name, creates the file handle: initialized.
  virtual void initialize(const char* fileName);
  // Releases everything: unknown.
  virtual void destroy();
  // Starts the read (non-blocking: true when queued) or reads and post-processes at once
  // (blocking: true when the file was read, whatever post-processing made of it).
  virtual bool load(bool block);
  virtual const char* getFileName() const;
  // One step: a failed read ends failed, post-processing advances.
  virtual void updateLoadingState();
  // Debug report; prints nothing.
  virtual void dump() const;
  virtual void onLoadedResource(void* data, int32_t bytes) = 0;
  virtual void onPostProcess();

  STATE getState() const { return state; }
  TYPE getType() const { return type; }
  static const char* getStateName(STATE state);
  // The file library's callback: forwards to the object given as user data.
  static void _onLoadedResource(void* data, int32_t bytes, void* user);

protected:
  // The handle's stop, delete, the name freed, state unknown.
  void _baseDestroy();
  void _setState(STATE s) { state = s; }
  // Ends the resource failed; the first failure after initialize goes to reportFailure, which
  // names a file once in a run.
  void _fail(const char* why);
  // The one line of a resource that ended failed, with why; nothing by default (the kit data
  // instance names its screen itself).
  virtual void reportFailure(const char* /*why*/) {}
  // The file as an operator finds it: an archive's file and the path inside it, else the name.
  static std::string describeFile(const char* path);
  gorlan::File* _getFile() const { return pFile; }

  TYPE type;
  char* pszFileName = nullptr;
  uint32_t ulNameLength = 0;  // including the terminator
  gorlan::File* pFile = nullptr;
  STATE state = kSTATE_UNKNOWN;
  bool bFailureReported = false;
};

class cAsyncSceneDatabase : public cAsyncResource {
public:
  static const char* const s_szDummySceneDatabase;
  enum PHASE : uint32_t {
    kPHASE_IDLE = 0,
    kPHASE_RECEIVED = 1,
    kPHASE_QUEUED = 2,
    kPHASE_FINISHED = 3,
  };

  cAsyncSceneDatabase();
  ~cAsyncSceneDatabase() override;

  void initialize(const char* fileName) override;
  void destroy() override;
  void dump() const override;
  void onLoadedResource(void* data, int32_t bytes) override;
  void onPostProcess() override;

  // Null until complete.
  _sSerial::_sSceneDatabase* getSceneDatabase() const {
    return state == kSTATE_COMPLETE ? pSceneDatabase : nullptr;
  }
  uint32_t getPhase() const { return ulPhase.load(std::memory_order_acquire); }
  uint32_t getSlot() const { return ulSlot; }

  static int32_t _onDeserialize(cJobDesc* job);
  void onDeserialize();

  // The scene database's deserialisation from memory that the job calls (the engine's own by
  // default); tests put their own in front of it to hold the job at a known point. Null: the
  // engine's again.
  using DeserializeFunction = uint32_t (*)(_sSerial::_sSceneDatabase** out, kormelin::Serializer* serializer,
                                           unsigned char* data, unsigned long size, unsigned long bank,
                                           unsigned long id);
  static void setDeserializeFunction(DeserializeFunction deserialize);

protected:
  // "ERROR: 3D model <file> cannot be used: <why>; ..."
  void reportFailure(const char* why) override;

private:
  // Takes the placeholder out of the slot when the slot still holds that very placeholder.
  void _releasePlaceholder();

  _sSerial::_sSceneDatabase* pSceneDatabase = nullptr;  // written by the worker before the phase
  std::atomic<uint32_t> ulPhase{kPHASE_IDLE};
  cJobDesc job;
  uint32_t ulSlot = 0;
  _sSerial::_sSceneDatabase* pPlaceholder = nullptr;
  void* pData = nullptr;
  int32_t slBytes = 0;
};

class cAsyncTGAImage : public cAsyncResource {
public:
  cAsyncTGAImage();
  ~cAsyncTGAImage() override;

  void initialize(const char* fileName) override;
  void destroy() override;
  void onLoadedResource(void* data, int32_t bytes) override;
  void onPostProcess() override;

  cTGAImage* getTGAImage() const { return state == kSTATE_COMPLETE ? pImage : nullptr; }

protected:
  // "ERROR: image <file> cannot be used: <why>; ..."
  void reportFailure(const char* why) override;

private:
  cTGAImage* pImage = nullptr;
  bool bTruncated = false;
};

class cAsyncBinary : public cAsyncResource {
public:
  cAsyncBinary();
  ~cAsyncBinary() override;

  void destroy() override;
  bool load(bool block) override;
  void onLoadedResource(void* data, int32_t bytes) override;

  void* getBuffer() const { return state == kSTATE_COMPLETE ? pData : nullptr; }
  int32_t getBufferBytes() const { return state == kSTATE_COMPLETE ? slBytes : 0; }

private:
  void* pData = nullptr;
  int32_t slBytes = 0;
};

class cAsyncVelkDataInst : public cAsyncResource {
public:
  static constexpr uint32_t kPathSize = 260;
  static constexpr uint32_t kKindTexture = 0x48544558;
  static constexpr uint32_t kKindModel = 0x484D444C;

  cAsyncVelkDataInst();
  ~cAsyncVelkDataInst() override;

  // Fails (state failed, no binaries) when "%s.velq" or "%s.velx" does not fit kPathSize.
  void initialize(const char* fileName) override;
  void destroy() override;
  bool load(bool block) override;
  void updateLoadingState() override;
  void onLoadedResource(void* data, int32_t bytes) override;
  void onPostProcess() override;

  VelkDataInst* getVelkDataInst() const { return state == kSTATE_COMPLETE ? pInstance : nullptr; }
  cAsyncBinary* getDataBinary() const { return pData; }
  cAsyncBinary* getPackBinary() const { return pPack; }

  // Caches the textures of texture resources and names and attaches the shaders of the
  // materials of model resources.
  static void postLoad(VelkDataInst* instance);
  // The shader a kit material gets from its shaderDesc bits and texture count.
  static const char* selectShaderName(uint32_t shaderDesc, int32_t textures);

private:
  // What the kit's line names when it refuses one of the two files: "2D screen <name>: <the
  // file as the file manager finds it>" (an archive's file and the path inside it).
  std::string screenFile(const cAsyncResource* file) const;
  // The one ERROR line of the first of the two files that could not be read, once.
  void reportUnread();

  cAsyncBinary* pData = nullptr;  // "%s.velq"
  cAsyncBinary* pPack = nullptr;  // "%s.velx"
  VelkDataInst* pInstance = nullptr;
  bool bUnreadReported = false;
};
