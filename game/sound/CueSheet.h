// Cue sheets: loaded sound banks. A sheet file (game/sound/inc/cuesheet.h) names its cues and,
// by kind, carries the audio kit's sheet image (caCueSheetAudio: effects, engine, squeal,
// turbo and road noise) or names an archive of ADX streams beside it (caCueSheetADX: music and
// voices, as ADX streams or AHX channels). Sheets borrow their player handles from the
// manager's pools when they load and give them back when they are destroyed. A reserved handle
// belongs to whoever reserved it: the free-handle searches skip it and its holder plays on it
// by passing it.
//
// A sheet whose file is missing or whose root object is no CAudio::CACueSheet loads nothing:
// load gives 0, takes no handles, and every play on it does nothing; an ERROR line names the
// file and why (and, for an ADX sheet, the stream archive that did not load).
#pragma once

#include <cstdint>

#include "game/sound/Manager.h"

namespace kormelin {
class Object;
}
namespace CAudio {
class CACueSheet;
}

class caCueSheet {
public:
  explicit caCueSheet(caManager* manager) : _pManager(manager) {}
  virtual int getsheetmode() = 0;
  virtual ~caCueSheet();
  caCueSheet(const caCueSheet&) = delete;
  caCueSheet& operator=(const caCueSheet&) = delete;

  // Reads the sheet file: 0 when a data object was read (the view is it when it is a
  // CAudio::CACueSheet, else null), -1 when nothing was read (the view stays).
  int read(const char* path);

  caManager* getManager() const { return _pManager; }
  kormelin::Object* getData() const { return _pData; }
  CAudio::CACueSheet* getSheet() const { return _pSheet; }

protected:
  // Frees the view's image bytes and releases the data object.
  void releaseData();

  caManager* _pManager = nullptr;
  kormelin::Object* _pData = nullptr;
  CAudio::CACueSheet* _pSheet = nullptr;
};

class caCueSheetAudio : public caCueSheet {
public:
  explicit caCueSheetAudio(caManager* manager) : caCueSheet(manager) {}
  ~caCueSheetAudio() override;
  int getsheetmode() override { return 0; }

  // Reads the sheet, hands the kit its image and borrows up to handles handles: the number
  // obtained.
  int load(const char* path, int handles);

  caPlayAudio* play(caPlayAudio* handle, const char* name);
  caPlayAudio* play(caPlayAudio* handle, unsigned long cueId);
  caPlayAudio* play(unsigned long cueId);
  caPlayAudio* play(const char* name);
  void stop(caPlayAudio* handle);

  caPlayAudio* getFreeHandle();
  int reserveHandles(int n, caPlayAudio** out);
  int unreserveHandles(int n, caPlayAudio** handles);
  int getLoadStatus();

  // The dump of the kit's copy of the image: a u32 length, then the bytes. 1 or 0.
  int save(const char* path);
  int compare(const char* path);

  CriAuCueSheet getKitSheet() const { return _kitSheet; }
  int32_t getHandleCount() const { return _numHandles; }
  caPlayAudio* getHandle(int32_t i) const { return i >= 0 && i < _numHandles ? _pHandles[i] : nullptr; }

private:
  // The handle's kit player, made on the kit heap when it has none.
  static void ensurePlayer(caPlayAudio* handle);

  CriAuCueSheet _kitSheet = nullptr;
  caPlayAudio** _pHandles = nullptr;
  int32_t _numHandles = 0;
};

class caCueSheetADX : public caCueSheet {
public:
  static constexpr int32_t kPathLimit = 4096;
  // The longest wait for a partition before the load gives up.
  static constexpr int32_t kPartitionWaitMs = 10000;
  // Sets that wait for the loads that follow (a bench or a test of a hung disc need not sit
  // through ten seconds); a negative value brings back kPartitionWaitMs.
  static void setPartitionWaitMs(int32_t ms);
  static int32_t partitionWaitMs();

  explicit caCueSheetADX(caManager* manager) : caCueSheet(manager) {}
  ~caCueSheetADX() override;
  int getsheetmode() override { return 1; }

  // Reads the sheet, loads its archive's partition and borrows the handles: the number of both
  // kinds obtained. 0 (and the partition id -1) when the archive does not load.
  int load(const char* path, int adxHandles, int ahxHandles);

  caPlayADX* play(caPlayADX* handle, const char* name, bool loop);
  caPlayADX* play(caPlayADX* handle, unsigned long entry, bool loop);
  caPlayADX* play(unsigned long entry, bool loop);
  caPlayADX* play(const char* name, bool loop);
  caPlayAHX* play(caPlayAHX* channel, unsigned long entry);
  caPlayAHX* play(caPlayAHX* channel, const char* name);

  caPlayADX* getFreeADXHandle();
  caPlayAHX* getFreeAHXHandle();
  int reserveHandles(int n, caPlayADX** out);
  int reserveHandles(int n, caPlayAHX** out);
  int unreserveHandles(int n, caPlayADX** handles);
  int unreserveHandles(int n, caPlayAHX** handles);

  int32_t getPartitionID() const { return _slPartitionID; }
  int32_t getADXHandleCount() const { return _numADX; }
  int32_t getAHXHandleCount() const { return _numAHX; }
  caPlayADX* getADXHandle(int32_t i) const { return i >= 0 && i < _numADX ? _pADX[i] : nullptr; }
  caPlayAHX* getAHXHandle(int32_t i) const { return i >= 0 && i < _numAHX ? _pAHX[i] : nullptr; }
  // The archive path the last load used ("" before one).
  const char* getArchivePath() const { return _archivePath; }

private:
  int32_t _slPartitionID = -1;
  void* _pPartitionWork = nullptr;
  caPlayADX** _pADX = nullptr;
  caPlayAHX** _pAHX = nullptr;
  int32_t _numADX = 0;
  int32_t _numAHX = 0;
  char _archivePath[kPathLimit] = {};
};
