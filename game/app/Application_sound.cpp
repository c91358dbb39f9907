// The application's sound: the manager, the cue sheets and the shared players reserved from
// them (made through the sound entry of cAppModules), the volume table with its profiles, and
// the ring of car sound-effect players.
#include <cstring>

#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/sound/seam/SoundLevels.h"
#include "game/util/System.h"

namespace {

// Rows: 0 attract, 1 game modes, 2 story mode; columns are the sound categories.
constexpr uint8_t kDefaultVolume[cApplication::kVolumeRows][cApplication::kVolumeCategories] = {
    {70, 70, 0, 0, 0, 0, 175, 0, 0, 0, 0, 0, 0, 0, 0, 120},
    {120, 70, 245, 190, 185, 130, 175, 115, 200, 80, 65, 150, 190, 245, 45, 0},
    {120, 70, 245, 190, 130, 130, 175, 115, 200, 80, 65, 150, 190, 245, 45, 0},
};
constexpr uint8_t kDefaultVolumeExtra[cApplication::kVolumeExtraCount] = {155, 70, 115, 195, 55, 245, 140, 180};

// These are column numbers of the volume table. Columns 8 and 9 hold the full and the ducked
// engine level, 200 and 80 in the default story row.
constexpr int32_t kCategoryVoice = 2;
constexpr int32_t kCategoryEngine = 8;
constexpr int32_t kCategoryEngineDucked = 9;
constexpr int32_t kCategorySqueal = 10;
constexpr int32_t kCategoryMovie = 15;
constexpr int32_t kProfileStep = 10;
// The player's-car players: 8 to 19.
constexpr int32_t kOwnCarFirst = cApplication::kCarSERingSize;
// Send channels of a player; the first two carry the car's sound.
constexpr int kSendChannels = 8;

// The sound manager's set-up values.
constexpr int kVoices = 52;
// This is 36 MiB, 2 MiB more than the sound memory below.
constexpr int kHeapBytes = 0x2400000;
constexpr int kSoundMemoryBytes = 0x2200000;
// Matches the ADX players reserved in setUpSound: the pair and the music player. The two AHX
// players below match pAHX.
constexpr int kStreamPlayers = 3;
constexpr int kAhxPlayers = 2;
// Must cover each player reserved from the effect sheet: 1 ambient, 1 other-car, 2 coin and 20 car
// players make 24.
constexpr int kEffectHandles = 24;
const char kEffectSheet[] = "./data/SOUND/kvz/se.kbo";
const char kStreamSheet[] = "./data/SOUND/vynt5.kbo";

bool advertiseSound() {
  const cConfig* config = cSystem::getConfig();
  // A missing configuration counts as attract sound switched off.
  return config != nullptr && config->bAdvertiseSound;
}

// Null without a module set or a sound seam, so callers have to check the result.
iAppSound* kit(const cAppModules* modules) { return modules != nullptr ? modules->sound.pSeam : nullptr; }

// The mode levels the engine sound reads: the engine and squeal categories by the game mode,
// the story engine level blended from its ducked level up to its full one by the ducking gain.
class cAppSoundLevels final : public iSoundLevels {
public:
  explicit cAppSoundLevels(const cApplication* app) : pApp(app) {}
  uint8_t getEngineModeVol() const override {
    const auto& v = pApp->ucVolume;
    const float low = v[2][kCategoryEngineDucked];
    // With the default levels a gain of 0 gives 80, 0.5 gives 140 and 1 gives 200. As fDuckGain
    // starts at 0, the engine stays at its ducked level until the gain is first written.
    float story = low + (static_cast<float>(v[2][kCategoryEngine]) - low) * pApp->fDuckGain;
    // A gain outside 0 to 1 can push the level out of byte range, and converting such a float to
    // uint8_t is undefined, hence the clamp before the cast.
    story = story < 0.0f ? 0.0f : (story > 255.0f ? 255.0f : story);
    // The arguments go attract, story, game, which is table rows 0, 2, 1.
    return pApp->getModeVol(v[0][kCategoryEngine], static_cast<uint8_t>(story), v[1][kCategoryEngine]);
  }
  uint8_t getSquealModeVol() const override {
    const auto& v = pApp->ucVolume;
    return pApp->getModeVol(v[0][kCategorySqueal], v[2][kCategorySqueal], v[1][kCategorySqueal]);
  }

private:
  const cApplication* pApp;
};

}  // namespace

// Chooses by the mode word: 0x01ff0000 is attract, silent unless the configuration enables it;
// 0x02030000 has kind 2 and sub-mode 3, so story; anything else, the test and error modes
// included, takes the game level.
uint8_t cApplication::getModeVol(uint8_t attract, uint8_t story, uint8_t game) const {
  const uint32_t kind = getSceneKind(ulGameMode);
  if (kind == 1) return advertiseSound() ? attract : 0;
  if (kind == 2 && getSubMode(ulGameMode) == 3) return story;
  return game;
}

// Differs from getModeVol in attract only: the level is returned even when attract sound is
// switched off.
uint8_t cApplication::getModeVolCoin(uint8_t attract, uint8_t story, uint8_t game) const {
  const uint32_t kind = getSceneKind(ulGameMode);
  if (kind == 1) return attract;
  if (kind == 2 && getSubMode(ulGameMode) == 3) return story;
  return game;
}

uint8_t cApplication::getVolMovie() const { return advertiseSound() ? ucVolume[0][kCategoryMovie] : 0; }

void cApplication::setDefAllVol() {
  std::memcpy(ucVolume, kDefaultVolume, sizeof ucVolume);
  std::memcpy(ucVolumeExtra, kDefaultVolumeExtra, sizeof ucVolumeExtra);
}

// Gives attract the game-mode row. This lasts until setDefAllVol runs again, which
// setVolumeProfile also calls.
void cApplication::setVolumeDebug() { std::memcpy(ucVolume[0], kDefaultVolume[1], sizeof ucVolume[0]); }

// Level 0 lowers, 1 keeps and 2 raises the defaults; out-of-range arguments are clamped. Starting
// from the defaults each time keeps repeated calls from adding up.
void cApplication::setVolumeProfile(long level, long voice) {
  level = level < 0 ? 0 : (level > 2 ? 2 : level);
  voice = voice < 0 ? 0 : (voice > 1 ? 1 : voice);
  setDefAllVol();
  if (level != 1) {
    // Rows 1 and 2 and the extra volumes move together; row 0 never does.
    uint8_t* rows[] = {ucVolume[1], ucVolume[2], ucVolumeExtra};
    const int32_t sizes[] = {kVolumeCategories, kVolumeCategories, kVolumeExtraCount};
    for (int r = 0; r < 3; ++r) {
      for (int32_t i = 0; i < sizes[r]; ++i) {
        const int32_t v = rows[r][i];
        // The step stops at the ends of the byte range: 5 goes down to 0 and 250 up to 255. A
        // default of 0 is raised to 10 as well.
        const int32_t moved = level == 0 ? (v < kProfileStep ? 0 : v - kProfileStep)
                                         : (v > 255 - kProfileStep ? 255 : v + kProfileStep);
        rows[r][i] = static_cast<uint8_t>(moved);
      }
    }
  }
  // Written after the step, so the voice column is exactly 245 or 0 at any level.
  const uint8_t voices = voice == 1 ? 245 : 0;
  ucVolume[1][kCategoryVoice] = voices;
  ucVolume[2][kCategoryVoice] = voices;
}

// Hands out the next player of the ring, entries 0 to 7, that is not playing; without a sound kit
// it takes the next entry unchecked. The entries are null in test mode, so callers must expect
// null.
caPlayAudio* cApplication::getCarSE() {
  iAppSound* sound = kit(pModules);
  for (int32_t tried = 0; tried < kCarSERingSize; ++tried) {
    slCarSERing = (slCarSERing + 1) % kCarSERingSize;
    caPlayAudio* handle = pCarSE[slCarSERing];
    if (sound == nullptr || !sound->hasPlayer(handle) || sound->getStatus(handle) != iAppSound::kSTATUS_PLAYING) {
      return handle;
    }
  }
  // All eight play: the one handed out last gives way.
  caPlayAudio* handle = pCarSE[slCarSERing];
  // Eight steps bring the index back to where it began. The kit cannot be null here, since the
  // loop returns at its first step without one.
  sound->destroyPlayer(handle);
  return handle;
}

void cApplication::setAllCarSE_WetDrySendOff() {
  iAppSound* sound = kit(pModules);
  if (sound == nullptr) return;
  const float wet[kSendChannels] = {};
  const float dry[2] = {1.0f, 1.0f};
  // Starts past the ring that getCarSE hands out, so those players keep their sends.
  for (int32_t i = kOwnCarFirst; i < kCarSECount; ++i) {
    caPlayAudio* handle = pCarSE[i];
    if (handle == nullptr || !sound->hasPlayer(handle) || sound->getStatus(handle) == iAppSound::kSTATUS_ERROR) {
      continue;
    }
    sound->setWetSendLevels(handle, kSendChannels, wet);
    // The other dry channels keep their levels.
    sound->setDrySendLevels(handle, 2, dry);
  }
}

void cApplication::setAllCarSE_WetDrySendOn(float wet, float a) {
  iAppSound* sound = kit(pModules);
  if (sound == nullptr) return;
  // The dry level falls as wet rises, and a sets how much of it is kept: wet 0.5 with a 0.2 gives
  // 0.6, while a at 1 leaves dry at 1.
  const float dry = 1.0f - wet * (1.0f - a);
  float wets[kSendChannels] = {};
  float drys[kSendChannels] = {};
  wets[0] = wets[1] = wet;
  drys[0] = drys[1] = dry;
  for (int32_t i = kOwnCarFirst; i < kCarSECount; ++i) {
    caPlayAudio* handle = pCarSE[i];
    if (handle == nullptr || !sound->hasPlayer(handle) || sound->getStatus(handle) == iAppSound::kSTATUS_ERROR) {
      continue;
    }
    sound->setWetSendLevels(handle, kSendChannels, wets);
    // All eight channels are written, so dry channels 2 to 7 go to 0.
    sound->setDrySendLevels(handle, kSendChannels, drys);
  }
}

// The mode levels and default volumes are set up even without a sound kit. In test mode the kit
// makes only the manager.
void cApplication::setUpSound() {
  if (pSoundLevels == nullptr) pSoundLevels = new cAppSoundLevels(this);
  iSoundLevels::install(pSoundLevels);
  iAppSound* sound = kit(pModules);
  if (sound != nullptr) {
    pSoundManager = sound->newManager(kVoices, kHeapBytes, kSoundMemoryBytes, kStreamPlayers, kAhxPlayers, nullptr, true);
    iAppSound::install(sound);
  }
  if (sound != nullptr && !bTestFlag) {
    pSoundUtil = sound->newUtil();
    sound->setGlobalAttenuationCurve(pSoundUtil, false, 1.0f, 0.02f, 0.001f);
    pCueSheetSE = sound->newCueSheetAudio(pSoundManager);
    if (pCueSheetSE != nullptr) {
      sound->load(pCueSheetSE, kEffectSheet, kEffectHandles);
      sound->reserveHandles(pCueSheetSE, 1, &pAmbientSE);
      sound->reserveHandles(pCueSheetSE, 1, &pOtherCarSE);
      sound->reserveHandles(pCueSheetSE, 2, pCoinSE);
      sound->reserveHandles(pCueSheetSE, kCarSECount, pCarSE);
    }
    pCueSheetADX = sound->newCueSheetADX(pSoundManager);
    if (pCueSheetADX != nullptr) {
      sound->load(pCueSheetADX, kStreamSheet, kStreamPlayers, kAhxPlayers);
      sound->reserveHandles(pCueSheetADX, 2, pADXPair);
      sound->reserveHandles(pCueSheetADX, 1, &pMusicADX);
      sound->reserveHandles(pCueSheetADX, 2, pAHX);
    }
    pMovie = sound->newMovie(pCueSheetADX);
  }
  setDefAllVol();
}

// bTestFlag must still have the value it had in setUpSound, as it decides which objects are
// released.
void cApplication::tearDownSound() {
  if (iSoundLevels::get() == pSoundLevels) iSoundLevels::install(nullptr);
  delete pSoundLevels;
  pSoundLevels = nullptr;
  iAppSound* sound = kit(pModules);
  if (sound == nullptr) return;
  if (!bTestFlag) {
    // The movie goes before the ADX cue sheet it was made with.
    if (pMovie != nullptr) {
      if (sound->isOpen(pMovie)) sound->close(pMovie);
      sound->deleteMovie(pMovie);
      pMovie = nullptr;
    }
    if (pCueSheetADX != nullptr) sound->deleteCueSheet(pCueSheetADX);
    pCueSheetADX = nullptr;
    // Players reserved from a sheet are not deleted one by one; their pointers are only dropped
    // once the sheet is gone.
    pMusicADX = nullptr;
    pADXPair[0] = pADXPair[1] = nullptr;
    pAHX[0] = pAHX[1] = nullptr;
    if (pCueSheetSE != nullptr) sound->deleteCueSheet(pCueSheetSE);
    pCueSheetSE = nullptr;
    pAmbientSE = pOtherCarSE = nullptr;
    pCoinSE[0] = pCoinSE[1] = nullptr;
    for (caPlayAudio*& handle : pCarSE) handle = nullptr;
    if (pSoundUtil != nullptr) sound->deleteUtil(pSoundUtil);
    pSoundUtil = nullptr;
  }
  if (iAppSound::get() == sound) iAppSound::install(nullptr);
  if (pSoundManager != nullptr) sound->deleteManager(pSoundManager);
  pSoundManager = nullptr;
}
