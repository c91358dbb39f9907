// seqCriAudioTest: the sheets, the players and the keys.
#include "game/devviewers/SeqCriAudioTest.h"

#include <cstdio>
#include <string>

#include "engine/system/Interface.h"
#include "game/app/Application.h"
#include "game/devviewers/DevExit.h"
#include "game/input/Ui.h"
#include "game/sound/CueSheet.h"
#include "game/sound/EngineSound.h"
#include "game/sound/Manager.h"
#include "platform/media/SoundKit.h"

// Shared by all instances and not reset in onCreate. tickLoop uses only its lowest two bits, to
// send values to the players on one tick in four.
int32_t seqCriAudioTest::slFrameCounter = 0;

namespace {

// The values are positions in apSheet.
enum SHEET : int32_t { kENGINE = 0, kSQUEAL = 1, kSUPERCHARGER = 2, kROADNOISE = 3 };
constexpr const char* kSquealPath = "./data/SOUND/kvz/squeal_wet.kbo";
constexpr const char* kSuperchargerPath = "./data/SOUND/kvz/supercharger.kbo";
constexpr const char* kRoadNoisePath = "./data/SOUND/kvz/roadnoise.kbo";
// The volume categories of the shortcuts: announcements and the credit.
constexpr int kCategoryAnnounce = 5;
constexpr int kCategoryCredit = 6;
// A load that never ends leaves its wait after this many kit steps.
constexpr int kMaxLoadSteps = 100000;

// Maps 0 to 255 onto 0.001 to 1: 128 gives about 0.502, and 0 gives 0.001, so the result is never
// exactly zero.
float volumeOf(uint8_t configured) {
  const float v = static_cast<float>(configured) / 255.0f;
  return v < 0.001f ? 0.001f : (v > 1.0f ? 1.0f : v);
}

// The rows are passed in the order 0, 2, 1, not in the order they are stored. The coin volume in
// tickSelect uses the same order.
uint8_t modeVolume(const cApplication& app, int category) {
  return app.getModeVol(app.ucVolume[0][category], app.ucVolume[2][category], app.ucVolume[1][category]);
}

}  // namespace

// onExit does the same work. Running it twice is harmless because stop and destroy clear each
// pointer that they release.
seqCriAudioTest::~seqCriAudioTest() {
  stop();
  destroy();
}

void seqCriAudioTest::makeName() {
  delete[] strName;
  // The name has 15 characters, so with its terminator it fills the buffer exactly. A longer name
  // needs a larger buffer or snprintf cuts it.
  strName = new char[16];
  std::snprintf(strName, 16, "seqCriAudioTest");
}

// The strings are built once, on the first call, and live until the program ends, so the returned
// pointer stays valid. An index out of range gives null, which loadSheet turns into a null sheet.
const char* seqCriAudioTest::enginePath(int32_t index) {
  static const struct Paths {
    std::string path[kEngines];
    Paths() {
      for (int32_t i = 0; i < kEngines; ++i) path[i] = std::string("./data/SOUND/kvz/") + EngineSound::kEngineStems[i] + ".kbo";
    }
  } paths;
  return index >= 0 && index < kEngines ? paths.path[index].c_str() : nullptr;
}

// Pointers are cleared without being released, so a second run relies on onExit having been called
// after the first.
void seqCriAudioTest::onCreate(void*) {
  for (caCueSheetAudio*& s : apSheet) s = nullptr;
  pEngine = pTire = nullptr;
  for (caPlayAudio*& p : apSpare) p = nullptr;
  bLoaded = false;
  slLoadStep = slEngine = slRepeat = slControl = slControl2 = 0;
  slPan = 25;
  slTirePitch = -25;
  setPhase(kPHASE_INITIALIZE);
}

void seqCriAudioTest::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_SELECT: tickSelect(); break;
    case kPHASE_WAIT: tickWait(); break;
    case kPHASE_LOOP: tickLoop(); break;
    case kPHASE_END: kill(); break;
    default: break;
  }
  // Checked after the phase's own work and in every phase, so the viewer can be left at any point
  // between ticks.
  if (devexit::requested()) kill();
}

void seqCriAudioTest::onDraw(void*) { drawBookKeeping(); }

void seqCriAudioTest::tickInitialize() {
  slEngine = 0;
  slLoadStep = 0;
  bLoaded = false;
  setPhase(kPHASE_SELECT);
}

void seqCriAudioTest::playSystem(const char* cue, float volume, caPlayAudio* player) {
  const cApplication* app = cApplication::pInst;
  if (app == nullptr || app->pCueSheetSE == nullptr || player == nullptr) return;
  // The volume is set after play, on the handle held inside the player object. That handle can be
  // null, so it is tested separately.
  app->pCueSheetSE->play(player, cue);
  if (player->player != nullptr) criAuPly_SetVolume(player->player, volume);
}

void seqCriAudioTest::tickSelect() {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
  if ((pressed & 0x2000u) != 0 && slEngine > 0) --slEngine;
  if ((pressed & 0x4000u) != 0 && slEngine < kEngines - 1) ++slEngine;
  if ((pressed & 0x1u) != 0) setPhase(kPHASE_WAIT);
  cApplication* app = cApplication::pInst;
  // Choosing an engine above needs neither the application nor the ALT key; the sound shortcuts
  // below need both.
  if (app == nullptr || !_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_ALT)) return;
  if (_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_Z)) {
    // Z repeats while it is held, on every second tick, whereas X and C respond once per press.
    if ((++slRepeat & 1) == 0) playSystem("time_extend_counter", volumeOf(modeVolume(*app, kCategoryAnnounce)), app->getCarSE());
  }
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_X)) {
    playSystem("kettei_norm", volumeOf(modeVolume(*app, kCategoryAnnounce)), app->getCarSE());
  }
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_C)) {
    // Successive credits alternate between two players, so a quick second one doesn't have to cut
    // off the first.
    app->slCoinToggle ^= 1;
    const uint8_t coin = app->getModeVolCoin(app->ucVolume[0][kCategoryCredit], app->ucVolume[2][kCategoryCredit],
                                             app->ucVolume[1][kCategoryCredit]);
    playSystem("credit_cell_sound_1", volumeOf(coin), app->pCoinSE[app->slCoinToggle]);
  }
}

// Returns while the load may still be running, so the sheet must go through waitSheet before use.
// The caller owns it.
caCueSheetAudio* seqCriAudioTest::loadSheet(const char* path, int handles) {
  const cApplication* app = cApplication::pInst;
  caManager* manager = app != nullptr ? app->pSoundManager : nullptr;
  if (manager == nullptr || path == nullptr) return nullptr;
  auto* sheet = new caCueSheetAudio(manager);
  sheet->load(path, handles);
  return sheet;
}

// Blocks the current tick until the load ends. The pointer is taken by reference so that a failed
// sheet can be deleted and set to null for the caller; one still loading at the step limit is
// treated the same way.
void seqCriAudioTest::waitSheet(caCueSheetAudio*& sheet) {
  if (sheet == nullptr) return;
  // The kit finishes a load in its main step; a failed or missing sheet ends the wait.
  for (int i = 0; i < kMaxLoadSteps && sheet->getLoadStatus() == CRIAU_LOAD_LOADING; ++i) criAu_ExecuteMain();
  if (sheet->getLoadStatus() != CRIAU_LOAD_COMPLETE) {
    delete sheet;
    sheet = nullptr;
  }
}

// The steps are separate ifs, not an else chain, so one call falls through from the first load to
// the last. Each sheet is finished before the next begins.
void seqCriAudioTest::tickWait() {
  if (bPhaseChanged) {
    apSheet[kENGINE] = loadSheet(enginePath(slEngine), 2);
    slLoadStep = 1;
  }
  if (slLoadStep == 1) {
    waitSheet(apSheet[kENGINE]);
    slLoadStep = 2;
  }
  if (slLoadStep == 2) {
    apSheet[kSQUEAL] = loadSheet(kSquealPath, 2);
    slLoadStep = 3;
  }
  if (slLoadStep == 3) {
    waitSheet(apSheet[kSQUEAL]);
    slLoadStep = 4;
  }
  if (slLoadStep == 4) {
    apSheet[kSUPERCHARGER] = loadSheet(kSuperchargerPath, 1);
    slLoadStep = 5;
  }
  if (slLoadStep == 5) {
    waitSheet(apSheet[kSUPERCHARGER]);
    slLoadStep = 6;
  }
  if (slLoadStep == 6) {
    apSheet[kROADNOISE] = loadSheet(kRoadNoisePath, 1);
    slLoadStep = 7;
  }
  if (slLoadStep == 7) {
    waitSheet(apSheet[kROADNOISE]);
    // Means that the sequence is over, not that every sheet loaded: failed ones are null, and
    // start checks for that.
    bLoaded = true;
    slLoadStep = kStepStart;
    // Decide counts from the next tick: the press that may still be down now started the wait.
    return;
  }
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  if (slLoadStep == kStepStart && ui != nullptr && (ui->ulTrg & 0x1u) != 0) {
    start();
    setPhase(kPHASE_LOOP);
  }
}

void seqCriAudioTest::start() {
  // The null checks keep a second call from starting the same sound twice.
  if (pEngine == nullptr && apSheet[kENGINE] != nullptr) {
    pEngine = apSheet[kENGINE]->play(0ul);
    if (pEngine != nullptr && pEngine->player != nullptr) {
      criAuPly_SetControlIcs(pEngine->player, 700);
      criAuPly_SetVolume(pEngine->player, 200.0f / 255.0f);
      // The parts start almost silent. Parts 1 and 2 are raised in tickLoop, while part 0 stays at
      // this level.
      for (int32_t part = 0; part < 3; ++part) criAuPly_SetVolumeIcsPart(pEngine->player, part, 0.001f);
    }
  }
  const cApplication* app = cApplication::pInst;
  if (pTire == nullptr && app != nullptr && app->pCueSheetSE != nullptr && app->pAmbientSE != nullptr) {
    pTire = app->pCueSheetSE->play(app->pAmbientSE, "tires_outside");
    if (pTire != nullptr && pTire->player != nullptr) criAuPly_SetVolume(pTire->player, 250.0f / 255.0f);
  }
}

void seqCriAudioTest::tickLoop() {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  const uint32_t held = ui != nullptr ? ui->ulSts : 0u;
  // Bit 0x2 acts as a shift: with it held, the other four bits move the two control values in
  // steps of 10 within 0 and kControlMax; without it they move pan and tire pitch by 1, unbounded.
  if ((held & 0x2u) != 0) {
    if ((held & 0x2000u) != 0) slControl2 = slControl2 + 10 > kControlMax ? kControlMax : slControl2 + 10;
    if ((held & 0x4000u) != 0) slControl2 = slControl2 - 10 < 0 ? 0 : slControl2 - 10;
    if ((held & 0x80u) != 0) slControl = slControl + 10 > kControlMax ? kControlMax : slControl + 10;
    if ((held & 0x100u) != 0) slControl = slControl - 10 < 0 ? 0 : slControl - 10;
  } else {
    if ((held & 0x2000u) != 0) ++slPan;
    if ((held & 0x4000u) != 0) --slPan;
    if ((held & 0x80u) != 0) --slTirePitch;
    if ((held & 0x100u) != 0) ++slTirePitch;
  }
  // Input is gathered on each tick but sent on every fourth one. Holding a control bit for four
  // ticks changes slControl by 40 and sends only the latest value, capped at 1000.
  if ((slFrameCounter++ & 3) != 0) return;
  if (pEngine != nullptr && pEngine->player != nullptr) {
    criAuPly_SetVolume(pEngine->player, 1.0f);
    criAuPly_SetVolumeIcsPart(pEngine->player, 1, 200.0f / 255.0f);
    criAuPly_SetVolumeIcsPart(pEngine->player, 2, 55.0f / 255.0f);
    criAuPly_SetControlIcs(pEngine->player, slControl < 1000 ? slControl : 1000);
    criAuPly_SetPitchIcsPart(pEngine->player, 1, 10.0f);
  }
  if (pTire != nullptr && pTire->player != nullptr) criAuPly_SetPitch(pTire->player, static_cast<float>(slTirePitch));
}

void seqCriAudioTest::stop() {
  for (caPlayAudio** slot : {&pEngine, &pTire}) {
    caPlayAudio* p = *slot;
    if (p == nullptr) continue;
    if (p->player != nullptr) criAuPly_Destroy(p->player);
    // The wrapper object itself is not deleted here, so its handle must be cleared: playSystem and
    // tickLoop test this field before using it.
    p->player = nullptr;
    *slot = nullptr;
  }
  for (caPlayAudio*& p : apSpare) {
    if (p != nullptr && p->player != nullptr) criAuPly_Destroy(p->player);
    if (p != nullptr) p->player = nullptr;
    p = nullptr;
  }
}

// Has to follow stop, as the destructor and onExit do, so that no player is still using a sheet
// when it is deleted.
void seqCriAudioTest::destroy() {
  for (SHEET s : {kSQUEAL, kSUPERCHARGER, kENGINE, kROADNOISE}) {
    delete apSheet[s];
    apSheet[s] = nullptr;
  }
}

void seqCriAudioTest::onExit(void*) {
  stop();
  destroy();
}
