// gorlan::FileManager: the one file manager of the program. It keeps the named volumes (the
// built-in plain-file volume "ISO" in the first of 16 slots, archives registered by the
// game), resolves paths "volume:path" or plain paths of the default volume, and serves the
// asynchronous requests of the file handles once per frame (execute): the queue sorted by
// priority, one read in flight, completion callbacks, the decoder's jobs on a worker pool.
//
// Everything runs on the main thread; failures are reported by results only. Handles are
// closed before the manager is destroyed: a completed request handle still holds the
// accessor of its volume. A completion callback must not destroy its own handle.
#pragma once

#include <cstdint>

#include "files/platform/PlatformCache.h"

namespace tavlo {
class ThreadPool;
}
struct _adx_talk;

namespace gorlan {

class File;
class Volume;
class RequestQueue;
class CallbackWaitList;

class FileManager {
public:
  struct VolumeEntry {
    char szName[16];
    Volume* pVolume;
    bool bUsed;
  };

  static constexpr uint32_t kVolumeSlots = 16;
  // Sizes the manager splits paths with: a 16-byte name buffer scanned over 15 characters and a
  // 256-byte rest buffer.
  static constexpr int32_t kVolumeNameSize = 15;
  static constexpr int32_t kRestSize = 255;

  static FileManager* _pInstance;

  static FileManager* create(tavlo::ThreadPool* pool, uint32_t workerCount, platform::InitParameter* param);
  static void destroy();

  FileManager(tavlo::ThreadPool* pool, uint32_t workerCount, platform::InitParameter* param);
  ~FileManager();
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  // The building steps; false when the worker pool or a list could not be made.
  bool initialize(tavlo::ThreadPool* pool, uint32_t workerCount, platform::InitParameter* param);
  void terminate();

  // Volumes.
  bool registerVolume(Volume* volume, const char* name);
  Volume* unregisterVolume(const char* name);
  bool setDefaultVolume(const char* name);
  VolumeEntry* searchVolume(const char* name);
  bool splitPath(const char* path, char* volume, char* rest, int32_t volumeSize, int32_t restSize);
  // The file a path names as an operator finds it, for messages: a path on a registered volume
  // that has a file of its own (an archive) as that file and the path inside it
  // ("VELOSTRA:VELOSTRA/JP/a.velx" as "./data/VELOSTRA.xaf:VELOSTRA/JP/a.velx"); any other path
  // as it is. size includes the terminator; the text is cut to fit.
  void describePath(const char* path, char* out, int32_t size);
  void fixFilePath(char* path, int32_t size);
  static bool enableCache(const char* source, const char* cacheDirectory, uint32_t size);
  static void disableCache();
  static bool reloadCache();

  // Files and requests (called by the handles).
  bool open(File* file, const char* path, bool forRequest);
  bool close(File* file);
  // Lets a request handle just opened keep its accessor for its request's start, where the
  // volume makes one per file and descriptors are plentiful; false: it gives it back.
  bool keepAccessor(File* file);
  bool loadRequest(File* file);
  void stopAll();
  void cancelAll();
  bool isStoppedAll();

  // The per-frame pass, its request part and its callback part.
  void execute();
  void executeRead();
  void executeCallbackWaitList();
  // A pass of the requests and their callbacks within a frame, as a loading step makes them
  // between two frames' passes: the media kit serves its reads but its sound takes no step.
  // Inside a pass (from a callback) it does nothing.
  void executeRequests();

  // Starting the media kit's players by path.
  bool mwPlyStartFname(void* ply, const char* path);
  bool mwPlyStartFnameLp(void* ply, char* path);
  bool ADXT_StartFname(_adx_talk* adxt, const char* path);
  bool ADXT_StartFnameLp(_adx_talk* adxt, char* path);

  uint32_t _nVolumeCount;
  VolumeEntry _aVolume[kVolumeSlots];
  VolumeEntry* _pDefaultVolume;
  RequestQueue* _pRequestQueue;
  CallbackWaitList* _pCallbackWaitList;
  tavlo::ThreadPool* _pThreadPool;
  bool _bOwnThreadPool;
  bool _bReadError;
  bool _bReopened;
  // Counts the per-frame passes (see File::_nWaitPass).
  uint32_t _nPassCount;
  // True while a pass runs: a callback's own pass would deliver inside the one delivering it.
  bool _bInPass = false;

  // A path resolved to its volume: the slot, the name given (empty for a plain path) and the
  // rest of the path that the volume receives.
  struct Resolved {
    VolumeEntry* entry;
    bool named;
    char name[16];
    char rest[256];
  };
  bool resolve(const char* path, Resolved* out);

private:
  enum class Split { kPlain, kNamed, kInvalid };
  Split split(const char* path, char* volume, char* rest, int32_t volumeSize, int32_t restSize);
  // Fetches the accessor and attributes of a handle's file, as opening and starting do.
  bool attach(File* file, const Resolved& r);
  enum class Start { kStarted, kRetry, kEnded };
  Start startRequest(File* file);
  // Handles the queue head by its state; false when the request loop must end.
  bool advanceHead(File* head);
  bool issueRead(File* head);
  bool pollRead(File* head);
  void finishRead(File* head);
  void readStopped(File* head);
  void ringStep(File* head);
  void headerStep(File* head);
  bool resetStreamAfterError(File* head);
  void endHead(File* head);
  void failHead(File* head);
  void joinWaitList(File* file);
  // The callback part of a pass; inside execute it passes over handles that joined in it.
  void deliverCallback(bool inPass);
  Volume* reopenTarget();
  bool startPlayer(const char* path, char* lpBuffer, void* movie, _adx_talk* talk);
};

}  // namespace gorlan
