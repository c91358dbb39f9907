// caManager: owns the sound kit for the life of the process. It starts the kit's parts in a
// fixed order, keeps fixed pools of player handles that cue sheets borrow, a table of 256
// archive partition slots for ADX sheets, runs the kit's ADX step on a thread of its own every
// 10 ms and the audio step once per game frame. caUtil holds one distance-attenuation curve.
//
// One manager starts the kit: the first one built while no other has it. A manager built
// while another holds the kit stays untouched (it starts nothing and its destruction touches
// nothing); once the holder is destroyed a new manager may start the kit again.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "platform/media/SoundKit.h"

class caCueSheetAudio;
class caCueSheetADX;

// An audio-kit player handle of the manager's pool. The kit player is first: callers use it
// with the kit's operations directly.
struct caPlayAudio {
  CriAuPlayer player;       // null until first use, then made on caManager::criHeap
  caCueSheetAudio* owner;   // null while the handle is in the pool
  uint8_t inuse;
  uint8_t reserved;
};

// An ADX stream handle: the kit's player (2 channels) on a work area of its own.
struct caPlayADX {
  static constexpr int32_t kWorkSize = 143844;
  _adx_talk* adxt;
  caCueSheetADX* owner;
  void* work;
  uint8_t inuse;
  uint8_t reserved;
};

// An ADX channel stream that decodes AHX.
struct caPlayAHX {
  ADXCS adxcs;
  caCueSheetADX* owner;
  void* work;
  uint8_t inuse;
  uint8_t reserved;

  // Makes the stream: its creation record, work area, the AHX decoder, no fade-out. False
  // (and nothing held) when the kit makes no stream.
  bool create();
  // Destroys the stream and frees its work area.
  void destroy();
};

class caManager {
public:
  static constexpr int32_t kPartitionSlots = 256;

  caManager(int audioHandles, int heapSize, int soundMemorySize, int adxHandles, int ahxHandles, char* rootFolder,
            bool setVoiceParameters);
  ~caManager();
  caManager(const caManager&) = delete;
  caManager& operator=(const caManager&) = delete;

  // One audio-kit step per game frame; its cost in milliseconds is kept.
  void exec();

  caPlayAudio* allocHandle(caCueSheetAudio* sheet);
  caPlayADX* allocHandleADX(caCueSheetADX* sheet);
  caPlayAHX* allocHandleAHX(caCueSheetADX* sheet);
  // The lowest free partition slot, now the sheet's; -1 when all 256 are taken.
  int allocPartitionID(caCueSheetADX* sheet);

  void setupADXF(char* rootFolder);
  void initSound(int heapSize, int soundMemorySize, int voiceCount, bool setVoiceParameters);
  void setupSFDC();
  void setupADX();
  void finishSFDC();
  void finishSound();
  void finishADXF();
  void finishHeap();
  void finishADX();
  void setupSoundObject();
  void finishSoundObject();

  // Whether this object started the kit (and will shut it down).
  bool isOwner() const { return _bOwner; }
  int32_t getExecTime() const { return _slExecTime; }
  int32_t getAudioHandleCount() const { return _numAudioHandles; }
  int32_t getADXHandleCount() const { return _numADXHandles; }
  int32_t getAHXHandleCount() const { return _numAHXHandles; }
  caPlayAudio* getAudioHandles() const { return _pAudioHandles; }
  caPlayADX* getADXHandles() const { return _pADXHandles; }
  caPlayAHX* getAHXHandles() const { return _pAHXHandles; }
  caCueSheetADX* getPartitionOwner(int id) const;
  const CriAuInitializeParameter_KESTRAVON& getInitializeParameter() const { return _initParam; }

  // The kit heap every audio-kit player is made on.
  static CriHeap criHeap;

private:
  void* _pHeapMemory = nullptr;
  CriAuInitializeParameter_KESTRAVON _initParam;
  caCueSheetADX* _partitionTable[kPartitionSlots] = {};
  caPlayAudio* _pAudioHandles = nullptr;
  int32_t _numAudioHandles = 0;
  caPlayADX* _pADXHandles = nullptr;
  int32_t _numADXHandles = 0;
  caPlayAHX* _pAHXHandles = nullptr;
  int32_t _numAHXHandles = 0;
  int32_t _slExecTime = 0;
  bool _bOwner = false;
};

// The distance attenuation of one curve.
class caUtil {
public:
  // The ADX output volume (ADXT_SetOutVol, tenths of a decibel) of each byte volume 0 to 255.
  static const int32_t adxvolumetbl[256];

  float fNear = 0.0f;
  float fSlope = 0.0f;
  bool bSquared = false;
  float fFloor = 0.0f;

  void setGlobalAttenuationCurve(bool squared, float nearDistance, float slope, float floor);
  // The volume for two points of a plane: 1 within the near distance, else 1 / (slope x e + 1)
  // (e the squared or plain distance beyond near), at most 1, and 0 below the floor.
  void getAttenuationVolume1D(float& volume, float x1, float y1, float x2, float y2) const;
  void _setMasterVolume(long volume);
};

// The sound thread: the ADX step every 10 ms while s_termAudioManThread is true.
void* threadAudioManExec(void* argument);

// The kit's callbacks; all empty.
void cberr_adx(void* object, char* message);
void cberr_au(int code);
void cbwarn_au(int code);
void cbwarn_vc(_criauply_obj* player);
void cbdebug(int a, int b);

// Process-wide state of the sound kit.
extern bool isExistManager;
extern pthread_t s_hThreadAudioMan;
extern std::atomic<bool> s_termAudioManThread;
extern bool isEnableADXF;
extern bool isEnableSFDC;
extern bool isEnableADXCS;
