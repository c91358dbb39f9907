// The sound manager: start-up and shut-down of the sound kit, the handle pools, the partition
// table, the sound thread and the frame step.
#include "game/sound/Manager.h"

#include <sys/time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <new>

#include "platform/Platform.h"
#include "platform/Trace.h"
#include "platform/media/ADXM.h"

// Brings the sound libraries up in a fixed order, builds pools of play handles on top of them and
// takes everything down in reverse dependency. One manager at a time owns the libraries; a second
// one built meanwhile does nothing, and its destructor leaves them alone. A background thread
// drives the streaming library, while exec, called from outside, runs the cue library's step and
// times it. Cue sheets borrow handles from the pools, and a handle counts as free only when it has
// no owner and is not in use. The distance attenuation at the end is independent of all this.
bool isExistManager = false;
pthread_t s_hThreadAudioMan;
std::atomic<bool> s_termAudioManThread{true};
bool isEnableADXF = false;
bool isEnableSFDC = false;
bool isEnableADXCS = false;
CriHeap caManager::criHeap = nullptr;

namespace {

// The manager that started the kit; only it shuts the kit down.
caManager* s_pOwner = nullptr;

// Microseconds are rounded up to whole milliseconds: 1 gives 1, 1000 gives 1 and 1500 gives 2.
int64_t wallMilliseconds() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  // Seconds x 1000 does not fit 32 bits: the reading is 64 bits wide.
  return static_cast<int64_t>(tv.tv_sec) * 1000 + (static_cast<int64_t>(tv.tv_usec) + 999) / 1000;
}

}  // namespace

void* threadAudioManExec(void* argument) {
  (void)argument;
  // Despite its name, the flag means "keep running": true continues the loop and false ends it.
  while (s_termAudioManThread.load()) {
    ADXM_ExecMain();
    // Waits 10 ms between passes, so the destructor's join can take about that long plus one pass.
    usleep(10000);
  }
  return nullptr;
}

// This callback and those below are installed by initSound and ignore what the libraries report.
void cberr_adx(void* object, char* message) {
  (void)object;
  (void)message;
}
void cberr_au(int code) { (void)code; }
void cbwarn_au(int code) { (void)code; }
void cbwarn_vc(_criauply_obj* player) { (void)player; }
void cbdebug(int a, int b) {
  (void)a;
  (void)b;
}

// ---- Handles -------------------------------------------------------------------------------------

bool caPlayAHX::create() {
  AdxcsCprm record;
  record.word[0] = 1;
  record.word[1] = 1;
  record.word[2] = 44100;
  record.word[4] = 1;
  record.word[5] = 2;  // its low byte
  record.word[8] = 1;
  // The library works out the buffer size from the record, so the record must be filled before
  // this and passed unchanged to ADXCS_Create.
  const int32_t size = ADXCS_CalcWorkCprm(&record);
  adxcs = nullptr;
  owner = nullptr;
  inuse = 0;
  reserved = 0;
  work = size > 0 ? zuvo::Platform::raw_malloc(static_cast<unsigned>(size)) : nullptr;
  // On failure create cleans up after itself and leaves work and adxcs null, so the constructor
  // calls destroy only for handles that succeeded.
  if (work == nullptr) return false;
  adxcs = ADXCS_Create(&record, work, size);
  if (adxcs == nullptr) {
    zuvo::Platform::raw_free(work);
    work = nullptr;
    return false;
  }
  ADXCS_AttachAhx(adxcs);
  ADXCS_SetFadeOutTime(adxcs, 0);
  return true;
}

void caPlayAHX::destroy() {
  // The library handle lives in the work buffer, so it goes first and the memory after it.
  ADXCS_Destroy(adxcs);
  adxcs = nullptr;
  zuvo::Platform::raw_free(work);
  work = nullptr;
}

// ---- Construction and destruction ------------------------------------------------------------------

caManager::caManager(int audioHandles, int heapSize, int soundMemorySize, int adxHandles, int ahxHandles,
                     char* rootFolder, bool setVoiceParameters) {
  (void)rootFolder;  // the kit's file system always starts at its default root
  // Returns before _bOwner is set, which is what makes the destructor skip the shut-down for this
  // object.
  if (s_pOwner != nullptr) return;
  // The libraries must be up before the pools are filled: ADXT_Create needs the ADXT_Init made in
  // initSound, and ADXCS_Create the ADXCS_Init made in setupADX.
  setupADXF(nullptr);
  initSound(heapSize, soundMemorySize, audioHandles, setVoiceParameters);
  setupSFDC();
  setupADX();

  if (audioHandles > 0) {
    // The trailing parentheses zero the plain members. No player is created here, so the
    // destructor has to check each one.
    _pAudioHandles = new (std::nothrow) caPlayAudio[static_cast<size_t>(audioHandles)]();
    if (_pAudioHandles != nullptr) _numAudioHandles = audioHandles;
  }

  if (adxHandles > 0) {
    _pADXHandles = new (std::nothrow) caPlayADX[static_cast<size_t>(adxHandles)]();
    int32_t made = 0;
    for (; _pADXHandles != nullptr && made < adxHandles; ++made) {
      caPlayADX& h = _pADXHandles[made];
      h.work = zuvo::Platform::raw_malloc(caPlayADX::kWorkSize);
      h.adxt = h.work != nullptr ? ADXT_Create(2, h.work, caPlayADX::kWorkSize) : nullptr;
      if (h.adxt == nullptr) break;
      // The kit's words, as the kit reports them: the ids of the stream's joints and renderer.
      zuvo::trace("SJO=%08x,%08x RNA=%08x", h.adxt->sjoInput, h.adxt->sjoOutput, h.adxt->rna);
    }
    if (_pADXHandles != nullptr && made < adxHandles) {
      // The pool is all or nothing. If the third of four handles fails, made is 2: the buffer of
      // handle 2 is released here, then the loop takes down handles 1 and 0. The count is set only
      // for a complete pool.
      zuvo::Platform::raw_free(_pADXHandles[made].work);
      while (made-- > 0) {
        ADXT_Destroy(_pADXHandles[made].adxt);
        zuvo::Platform::raw_free(_pADXHandles[made].work);
      }
      delete[] _pADXHandles;
      _pADXHandles = nullptr;
    }
    if (_pADXHandles != nullptr) _numADXHandles = adxHandles;
  }

  if (ahxHandles > 0) {
    _pAHXHandles = new (std::nothrow) caPlayAHX[static_cast<size_t>(ahxHandles)]();
    int32_t made = 0;
    for (; _pAHXHandles != nullptr && made < ahxHandles; ++made) {
      if (!_pAHXHandles[made].create()) break;
    }
    if (_pAHXHandles != nullptr && made < ahxHandles) {
      while (made-- > 0) _pAHXHandles[made].destroy();
      delete[] _pAHXHandles;
      _pAHXHandles = nullptr;
    }
    if (_pAHXHandles != nullptr) _numAHXHandles = ahxHandles;
  }

  for (caCueSheetADX*& slot : _partitionTable) slot = nullptr;

  // Set before the thread starts, since an earlier manager's destructor leaves the flag false and
  // the new thread would end at once.
  s_termAudioManThread.store(true);
  pthread_create(&s_hThreadAudioMan, nullptr, threadAudioManExec, nullptr);
  isExistManager = true;
  s_pOwner = this;
  _bOwner = true;
}

caManager::~caManager() {
  if (!_bOwner) return;
  s_termAudioManThread.store(false);
  // The thread must be gone before any handle is destroyed, because ADXM_ExecMain may still be
  // working on the streams.
  pthread_join(s_hThreadAudioMan, nullptr);

  for (int32_t i = _numAudioHandles - 1; i >= 0; --i) {
    if (_pAudioHandles[i].player == nullptr) continue;
    criAuPly_Destroy(_pAudioHandles[i].player);
    _pAudioHandles[i].player = nullptr;
  }
  delete[] _pAudioHandles;
  _pAudioHandles = nullptr;
  _numAudioHandles = 0;

  for (int32_t i = _numADXHandles - 1; i >= 0; --i) {
    // The stream uses its work buffer until it is destroyed, so the buffer is released second.
    ADXT_Destroy(_pADXHandles[i].adxt);
    zuvo::Platform::raw_free(_pADXHandles[i].work);
  }
  delete[] _pADXHandles;
  _pADXHandles = nullptr;
  _numADXHandles = 0;

  for (int32_t i = _numAHXHandles - 1; i >= 0; --i) _pAHXHandles[i].destroy();
  delete[] _pAHXHandles;
  _pAHXHandles = nullptr;
  _numAHXHandles = 0;

  // The handles are gone by now, so the libraries can close; the heap comes last because the cue
  // library was given it to allocate from.
  finishSFDC();
  finishSound();
  finishADXF();
  finishHeap();
  s_pOwner = nullptr;
  _bOwner = false;
}

void caManager::setupADXF(char* rootFolder) {
  (void)rootFolder;
  ADXLINUX_SetupFileSystem(nullptr);
  isEnableADXF = true;
}

void caManager::initSound(int heapSize, int soundMemorySize, int voiceCount, bool setVoiceParameters) {
  criHeap_Initialize();
  _pHeapMemory = heapSize > 0 ? zuvo::Platform::raw_malloc(static_cast<unsigned>(heapSize)) : nullptr;
  criHeap = criHeap_Create(_pHeapMemory, heapSize);
  ADXLINUX_SetupSound(nullptr);
  _initParam = CriAuInitializeParameter_KESTRAVON{};
  _initParam.heap = criHeap;
  _initParam.word1 = 1;
  // Without this the voice count and memory size stay at the record's initial values.
  if (setVoiceParameters) {
    _initParam.voiceCount = static_cast<uint32_t>(voiceCount);
    _initParam.word3 = 0x200000;
    // Rounds down to a multiple of 4096: 10000 becomes 8192, and a size below 4096 becomes 0.
    _initParam.soundMemorySize = static_cast<uint32_t>(soundMemorySize) & ~0xFFFu;
    _initParam.word5 = 0;
  }
  // The parameters have to be handed over before criAu_Initialize, which starts the library with
  // them.
  criAu_SetupInitializeParameter_KESTRAVON(&_initParam);
  ADXT_Init();
  ADXM_SetCbErr(cberr_adx, nullptr);
  criAu_SetDebugCallback(cbdebug);
  criAu_Initialize();
  criAu_SetupErrCallback(cberr_au);
  criAu_SetupWarningCallback(cbwarn_au);
  criAu_SetupVoiceCancelCallback(cbwarn_vc);
  const int32_t preset = 3;
  criAu_SetEffectParameter_KESTRAVON(10, 2, &preset, 4);
}

void caManager::setupSFDC() {
  MwsfdInitPrm record;
  record.vhz = 59.94f;
  mwPlyInitSfdFx(&record);
  isEnableSFDC = true;
}

void caManager::setupADX() {
  ADXCS_Init();
  isEnableADXCS = true;
}

void caManager::finishSFDC() {
  // The flag makes a second call harmless to the library, which is closed once for each setup.
  if (isEnableSFDC) mwPlyFinishSfdFx();
  isEnableSFDC = false;
}

void caManager::finishSound() {
  ADXT_Finish();
  ADXLINUX_ShutdownSound();
  criAu_Finalize();
}

void caManager::finishADXF() {
  ADXM_ShutdownFramework();
  if (!isEnableADXF) return;
  ADXLINUX_ShutdownFileSystem();
  isEnableADXF = false;
}

void caManager::finishHeap() {
  // The heap manages memory inside _pHeapMemory, so it is destroyed before that block is released.
  criHeap_Destroy(criHeap);
  criHeap = nullptr;
  criHeap_Finalize();
  zuvo::Platform::raw_free(_pHeapMemory);
  _pHeapMemory = nullptr;
}

void caManager::finishADX() {
  ADXCS_Finish();
  isEnableADXCS = false;
}

void caManager::setupSoundObject() {}
void caManager::finishSoundObject() {}

// ---- Frame step and lending -------------------------------------------------------------------------

void caManager::exec() {
  const int64_t before = wallMilliseconds();
  criAu_ExecuteMain();
  // The duration is in whole milliseconds, so a short step often reads 0.
  _slExecTime = static_cast<int32_t>(wallMilliseconds() - before);
}

caPlayAudio* caManager::allocHandle(caCueSheetAudio* sheet) {
  for (int32_t i = 0; i < _numAudioHandles; ++i) {
    caPlayAudio& h = _pAudioHandles[i];
    // Both conditions count: a handle without an owner is still not lent while inuse is set. The
    // first free one is taken, and null means that the pool is exhausted.
    if (h.owner != nullptr || h.inuse != 0) continue;
    h.owner = sheet;
    return &h;
  }
  return nullptr;
}

caPlayADX* caManager::allocHandleADX(caCueSheetADX* sheet) {
  for (int32_t i = 0; i < _numADXHandles; ++i) {
    caPlayADX& h = _pADXHandles[i];
    // Same lending rule as for the audio handles, on the pool of streams.
    if (h.owner != nullptr || h.inuse != 0) continue;
    h.owner = sheet;
    return &h;
  }
  return nullptr;
}

caPlayAHX* caManager::allocHandleAHX(caCueSheetADX* sheet) {
  for (int32_t i = 0; i < _numAHXHandles; ++i) {
    caPlayAHX& h = _pAHXHandles[i];
    if (h.owner != nullptr || h.inuse != 0) continue;
    h.owner = sheet;
    return &h;
  }
  return nullptr;
}

int caManager::allocPartitionID(caCueSheetADX* sheet) {
  for (int i = 0; i < kPartitionSlots; ++i) {
    if (_partitionTable[i] != nullptr) continue;
    _partitionTable[i] = sheet;
    return i;
  }
  // The id is the slot's index, so -1 cannot be mistaken for one; getPartitionOwner answers it
  // with null.
  return -1;
}

caCueSheetADX* caManager::getPartitionOwner(int id) const {
  return id >= 0 && id < kPartitionSlots ? _partitionTable[id] : nullptr;
}

// ---- Attenuation ------------------------------------------------------------------------------------

void caUtil::setGlobalAttenuationCurve(bool squared, float nearDistance, float slope, float floor) {
  bSquared = squared;
  fNear = nearDistance;
  fSlope = slope;
  fFloor = floor;
}

// The distance is taken over both axes. With fNear 10, fSlope 0.1 and fFloor 0.2, points 12 and 16
// apart are 20 away: the linear curve gives 1 / (0.1 x 10 + 1) = 0.5. The squared curve has e =
// 300, gives about 0.03 and so ends at 0.
void caUtil::getAttenuationVolume1D(float& volume, float x1, float y1, float x2, float y2) const {
  const float dx = std::fabs(x1 - x2);
  const float dy = std::fabs(y1 - y2);
  const float q = dx * dx + dy * dy;
  // Compares squares, so no root is needed within the near distance, where the volume is full.
  if (fNear * fNear >= q) {
    volume = 1.0f;
    return;
  }
  const float e = bSquared ? q - fNear * fNear : std::sqrt(q) - fNear;
  float v = 1.0f / (fSlope * e + 1.0f);
  if (v > 1.0f) v = 1.0f;
  // fFloor is a cut-off, not a minimum: a volume below it becomes silence.
  if (v < fFloor) v = 0.0f;
  volume = v;
}

void caUtil::_setMasterVolume(long volume) { (void)volume; }
