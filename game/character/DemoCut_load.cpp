// cDemoCut's background load, one state per doBgLoad (states 0 to 15 from loose files, 16 to 31
// from a cut pack), and the loose-file load at once.
#include <algorithm>
#include <cstring>

#include "game/character/DemoCut.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoPack.h"

// doBgLoad indexes this table with the state number, so entries must stay in LOAD_STATE order:
// kLOAD_CAR is 9 and its handler stands tenth. The two end states, 15 and 31, share an empty
// handler, so further calls there change nothing.
const cDemoCut::BgLoadFn cDemoCut::fnBgLoadTbl[kLOAD_STATES] = {
    &cDemoCut::fnBgLoad_init,
    &cDemoCut::fnBgLoad_camera,
    &cDemoCut::fnBgLoad_light,
    &cDemoCut::fnBgLoad_characterInit,
    &cDemoCut::fnBgLoad_character,
    &cDemoCut::fnBgLoad_extraModelInit,
    &cDemoCut::fnBgLoad_extraModel,
    &cDemoCut::fnBgLoad_velostraInit,
    &cDemoCut::fnBgLoad_velostra,
    &cDemoCut::fnBgLoad_car,
    &cDemoCut::fnBgLoad_balloon,
    &cDemoCut::fnBgLoad_voiceClipInit,
    &cDemoCut::fnBgLoad_voiceClip,
    &cDemoCut::fnBgLoad_audioClipInit,
    &cDemoCut::fnBgLoad_audioClip,
    &cDemoCut::fnBgLoad_end,
    &cDemoCut::fnBgLoad_packBegin,
    &cDemoCut::fnBgLoad_packWait,
    &cDemoCut::fnBgLoad_packCharacterInit,
    &cDemoCut::fnBgLoad_packCharacter,
    &cDemoCut::fnBgLoad_packExtraModelInit,
    &cDemoCut::fnBgLoad_packExtraModel,
    &cDemoCut::fnBgLoad_packVelostraInit,
    &cDemoCut::fnBgLoad_packVelostra,
    &cDemoCut::fnBgLoad_packCameraLight,
    &cDemoCut::fnBgLoad_packCar,
    &cDemoCut::fnBgLoad_packVoiceInit,
    &cDemoCut::fnBgLoad_packVoice,
    &cDemoCut::fnBgLoad_packAudioInit,
    &cDemoCut::fnBgLoad_packAudio,
    &cDemoCut::fnBgLoad_packBalloon,
    &cDemoCut::fnBgLoad_end,
};

// Only sets up the record; the first doBgLoad call starts the work. The position waits in counter
// until fnBgLoad_packBegin passes it on. The pack is borrowed and has to stay alive until
// kLOAD_PACK_WAIT is done with it.
void cDemoCut::beginBgLoad(cDemoPack* pack, long position) {
  delete pBgLoad;
  pBgLoad = new BGLOAD;
  // Without a pack there is nothing to load.
  pBgLoad->state = pack != nullptr ? kLOAD_PACK_BEGIN : kLOAD_PACK_END;
  pBgLoad->counter = static_cast<int32_t>(position);
  pBgLoad->pack = pack;
}

// Leaves pack null, which makes stopBgLoad do nothing and keeps endBgLoad from applying the
// named-cut rule. A row without a contents path still walks through the states, with contents as
// constructed.
void cDemoCut::beginBgLoad(long scene) {
  delete pBgLoad;
  pBgLoad = new BGLOAD;
  pBgLoad->scene = static_cast<int32_t>(scene);
  pBgLoad->state = kLOAD_INIT;
  const char* path = cDemoDatabase::createSceneContentsFileName(scene);
  if (path != nullptr) pBgLoad->contents.initialize(path);
}

// Runs one handler and returns the state it leaves behind. A waiting handler gives the same number
// again, so the caller repeats until it sees 15 or 31 and then calls endBgLoad.
int32_t cDemoCut::doBgLoad() {
  if (pBgLoad == nullptr) return -1;
  const int32_t state = pBgLoad->state;
  if (state >= 0 && state < kLOAD_STATES) (this->*fnBgLoadTbl[state])();
  // The record is read again after the handler, so no handler may delete pBgLoad.
  return pBgLoad->state;
}

void cDemoCut::endBgLoad() {
  if (pBgLoad == nullptr) return;
  const bool fromPack = pBgLoad->pack != nullptr;
  pBgLoad->contents.terminate();
  delete pBgLoad;
  pBgLoad = nullptr;
  if (fromPack) applyNamedCutRule();
}

void cDemoCut::stopBgLoad() {
  if (pBgLoad == nullptr || pBgLoad->pack == nullptr) return;
  // Only these two states use the pack's file request; later ones work from pCutPack. The record
  // and its state stay as they are, so endBgLoad or a new beginBgLoad still has to free it.
  if (pBgLoad->state == kLOAD_PACK_BEGIN || pBgLoad->state == kLOAD_PACK_WAIT) pBgLoad->pack->stopCutLoad();
}

// ---- A cut pack -----------------------------------------------------------------------------------

void cDemoCut::fnBgLoad_packBegin() {
  // unload must leave pBgLoad alone, since the position is read from it just below.
  unload(true);
  slFrameCount = 0;
  pBgLoad->pack->beginCutLoad(pBgLoad->counter);
  pBgLoad->state = kLOAD_PACK_WAIT;
}

// Polls the request once per call and stays in this state until it completes. The finished pack
// then replaces the cut's previous one. A null, empty or invalid pack jumps to kLOAD_PACK_END,
// which is why the handlers of states 18 to 30 use pCutPack without a null check.
void cDemoCut::fnBgLoad_packWait() {
  if (!pBgLoad->pack->continueCutLoad()) return;
  delete pCutPack;
  pCutPack = pBgLoad->pack->endCutLoad();
  const bool data = pCutPack != nullptr && !pCutPack->isEmpty() && pCutPack->isValid();
  pBgLoad->state = data ? kLOAD_PACK_CHARACTER_INIT : kLOAD_PACK_END;
}

void cDemoCut::fnBgLoad_packCharacterInit() {
  destroyCharacters();
  const int32_t n = pCutPack->getCharacterCount();
  if (n == 0) {
    pBgLoad->state = kLOAD_PACK_EXTRA_MODEL_INIT;
    return;
  }
  createCharacters(n);
  // Until now counter held the cut's position in its box, so it must be zeroed before it serves as
  // an item index.
  pBgLoad->counter = 0;
  pBgLoad->state = kLOAD_PACK_CHARACTER;
}

// Loads one character per call and needs one more call to move on: with two characters, the first
// two calls load items 0 and 1, and the third finds counter at 2 and changes the state.
void cDemoCut::fnBgLoad_packCharacter() {
  if (pBgLoad->counter >= slCharacterCount) {
    pBgLoad->state = kLOAD_PACK_EXTRA_MODEL_INIT;
    return;
  }
  loadPackCharacter(pBgLoad->counter++);
}

void cDemoCut::fnBgLoad_packExtraModelInit() {
  destroyExtraModels();
  const int32_t n = pCutPack->getExtraModelCount();
  if (n == 0) {
    pBgLoad->state = kLOAD_PACK_VELOSTRA_INIT;
    return;
  }
  createExtraModels(n);
  pBgLoad->counter = 0;
  pBgLoad->state = kLOAD_PACK_EXTRA_MODEL;
}

void cDemoCut::fnBgLoad_packExtraModel() {
  if (pBgLoad->counter >= slExtraModelCount) {
    pBgLoad->state = kLOAD_PACK_VELOSTRA_INIT;
    return;
  }
  loadPackExtraModel(pBgLoad->counter++);
}

void cDemoCut::fnBgLoad_packVelostraInit() {
  destroyVelostras();
  // With no overlays, state 22 goes straight to 24; with three, state 23 runs four times.
  const int32_t n = pCutPack->getOverlayCount();
  if (n == 0) {
    pBgLoad->state = kLOAD_PACK_CAMERA_LIGHT;
    return;
  }
  createVelostras(n);
  pBgLoad->counter = 0;
  pBgLoad->state = kLOAD_PACK_VELOSTRA;
}

void cDemoCut::fnBgLoad_packVelostra() {
  if (pBgLoad->counter >= slVelostraCount) {
    pBgLoad->state = kLOAD_PACK_CAMERA_LIGHT;
    return;
  }
  loadPackVelostra(pBgLoad->counter++);
}

void cDemoCut::fnBgLoad_packCameraLight() {
  loadPackCameraAndLight();
  pBgLoad->state = kLOAD_PACK_CAR;
}

void cDemoCut::fnBgLoad_packCar() {
  if (pCutPack->getTrackOffset(cDemoCutPack::kTRACK_CAR) != 0) loadPackCar();
  pBgLoad->state = kLOAD_PACK_VOICE_INIT;
}

// Starts a player on one audio track of the pack and tells the caller whether there is anything to
// wait for. It returns false for a track without a record, and for one whose player reports no
// clips; that player is terminated again. The caller then skips its waiting state.
bool cDemoCut::beginPackAudio(cDemoAudioPlayer& player, int32_t track, const char* prefix, bool captions) {
  size_t bytes = 0;
  const uint8_t* record = pCutPack->getTrack(pCutPack->getTrackOffset(static_cast<cDemoCutPack::TRACK>(track)), bytes);
  if (record == nullptr) return false;
  cDemoCaptionResource* resource = captions ? pCutPack->getCaptionResource() : nullptr;
  // An invalid caption resource is treated like none, and the audio still loads.
  if (resource != nullptr && !resource->isValid()) resource = nullptr;
  player.beginBgLoad(record, bytes, prefix, resource);
  // This count is read before any doBgLoad call, so the player must know it as soon as beginBgLoad
  // returns.
  if (player.getClipCount() > 0) return true;
  player.terminate();
  return false;
}

void cDemoCut::fnBgLoad_packVoiceInit() {
  const bool voice = beginPackAudio(voicePlayer, cDemoCutPack::kTRACK_VOICE, cDemoDatabase::voicePathName, true);
  pBgLoad->state = voice ? kLOAD_PACK_VOICE : kLOAD_PACK_AUDIO_INIT;
}

void cDemoCut::fnBgLoad_packVoice() {
  if (voicePlayer.doBgLoad() != cDemoAudioPlayer::kBG_END) return;
  voicePlayer.endBgLoad();
  pBgLoad->state = kLOAD_PACK_AUDIO_INIT;
}

void cDemoCut::fnBgLoad_packAudioInit() {
  const bool music = beginPackAudio(musicPlayer, cDemoCutPack::kTRACK_MUSIC, cDemoDatabase::bgmsePathName, false);
  pBgLoad->state = music ? kLOAD_PACK_AUDIO : kLOAD_PACK_BALLOON;
}

void cDemoCut::fnBgLoad_packAudio() {
  if (musicPlayer.doBgLoad() != cDemoAudioPlayer::kBG_END) return;
  musicPlayer.endBgLoad();
  pBgLoad->state = kLOAD_PACK_BALLOON;
}

void cDemoCut::fnBgLoad_packBalloon() {
  // Even in a pack load the balloons come from a separate file, whose name the pack supplies. With
  // the flag set that file is skipped and the load still ends normally.
  if ((cDemoDatabase::flags & cDemoDatabase::kFLAG_CHINESE) == 0) {
    char path[cDemoContents::kNameSize];
    pCutPack->createBalloonFileName(path, sizeof path);
    createBalloonFromFile(path);
  }
  pBgLoad->state = kLOAD_PACK_END;
}

// ---- Loose files ------------------------------------------------------------------------------------

void cDemoCut::loadLooseCharacter(const cDemoContents& contents, int32_t i) {
  char anim[cDemoContents::kNameSize], shape[cDemoContents::kNameSize];
  contents.createCharacterAnimationFileName(i, anim);
  contents.createCharacterShapeAnimationFileName(i, shape);
  pCharacter[i].loadAnimation(anim, shape);
  // The length only grows here, so slFrameCount must be zeroed before the first character. From
  // 240, a 300-frame animation raises it to 300, and a following one of 180 leaves it there.
  slFrameCount = std::max(slFrameCount, pCharacter[i].getFrameCount());
}

void cDemoCut::loadLooseExtraModel(const cDemoContents& contents, int32_t i) {
  char model[cDemoContents::kNameSize], anim[cDemoContents::kNameSize], material[cDemoContents::kNameSize];
  contents.createExtraObjectModelFileName(i, model);
  contents.createExtraObjectAnimationFileName(i, anim);
  contents.createExtraObjectMaterialFileName(i, material);
  pExtraModel[i].initialize(model, anim, material);
}

void cDemoCut::loadLooseVelostra(const cDemoContents& contents, int32_t i) {
  char path[cDemoContents::kNameSize];
  contents.createVelostraAnimationFileName(i, path);
  // An overlay without a file name is left uninitialised but keeps its slot, so indices go on
  // matching the contents list.
  if (path[0] != '\0') pVelostra[i].initialize(path);
}

void cDemoCut::load(long scene, bool withBalloons) {
  const char* contentsPath = cDemoDatabase::createSceneContentsFileName(scene);
  if (contentsPath == nullptr) return;
  cDemoContents contents;
  contents.initialize(contentsPath);
  loadContents(contents);
  if (withBalloons) {
    char balloon[cDemoContents::kNameSize] = {};
    if (const char* path = cDemoDatabase::createSceneBalloonFileName(scene)) std::strcpy(balloon, path);
    createBalloonFromFile(balloon);
  }
}

void cDemoCut::load(const char* scene, bool withBalloons) { load(cDemoDatabase::getSceneInfoHandle(scene), withBalloons); }

void cDemoCut::loadContents(cDemoContents& contents) {
  slFrameCount = 0;
  char path[cDemoContents::kNameSize];
  contents.createCameraAnimationFileName(path);
  if (pCamera != nullptr) pCamera->loadAnimation(path);
  if (contents.getLightName()[0] != '\0') {
    contents.createLightAnimationFileName(path);
    light.loadAnimation(path);
  }
  createCharacters(contents.getCharacterCount());
  for (int32_t i = 0; i < slCharacterCount; ++i) {
    // Initialising comes before the animation load, the same order the background load keeps with
    // subMode 0 and 1. Without a preloader the character receives null.
    pCharacter[i].initialize(pScene, pPreloader != nullptr ? pPreloader->get(contents.getCharacterName(i)) : nullptr);
    loadLooseCharacter(contents, i);
  }
  createExtraModels(contents.getExtraModelCount());
  for (int32_t i = 0; i < slExtraModelCount; ++i) loadLooseExtraModel(contents, i);
  createVelostras(contents.getOverlayCount());
  for (int32_t i = 0; i < slVelostraCount; ++i) loadLooseVelostra(contents, i);
  if (contents.getCarName()[0] != '\0') {
    contents.createCarAnimationFileName(path);
    car.loadAnimation(path);
  }
  contents.createVoiceClipFileName(path);
  voicePlayer.initialize(path, cDemoDatabase::voicePathName);
  contents.createAudioClipFileName(path);
  musicPlayer.initialize(path, cDemoDatabase::bgmsePathName);
}

void cDemoCut::fnBgLoad_init() {
  // The extra-model and overlay states call no destroy function of their own, so clearing old
  // contents is left to this unload.
  unload(true);
  slFrameCount = 0;
  pBgLoad->state = kLOAD_CAMERA;
}

void cDemoCut::fnBgLoad_camera() {
  char path[cDemoContents::kNameSize];
  pBgLoad->contents.createCameraAnimationFileName(path);
  if (pCamera != nullptr) {
    pCamera->loadAnimation(path);
    // The camera's length joins the maximum: a 400-frame camera with 300-frame characters gives
    // 400.
    slFrameCount = std::max(slFrameCount, pCamera->getResource().getFrameCount());
  }
  pBgLoad->state = kLOAD_LIGHT;
}

void cDemoCut::fnBgLoad_light() {
  if (pBgLoad->contents.getLightName()[0] != '\0') {
    char path[cDemoContents::kNameSize];
    pBgLoad->contents.createLightAnimationFileName(path);
    light.loadAnimation(path);
  }
  pBgLoad->state = kLOAD_CHARACTER_INIT;
}

void cDemoCut::fnBgLoad_characterInit() {
  destroyCharacters();
  const int32_t n = pBgLoad->contents.getCharacterCount();
  if (n == 0) {
    pBgLoad->state = kLOAD_EXTRA_MODEL_INIT;
    return;
  }
  createCharacters(n);
  pBgLoad->counter = 0;
  pBgLoad->subMode = 0;
  pBgLoad->state = kLOAD_CHARACTER;
}

// Each character takes two calls, one to initialise it and one to load its animations; counter
// advances only after the second, so both work on the same character. Two characters make four
// calls, and a fifth leaves the state.
void cDemoCut::fnBgLoad_character() {
  const int32_t i = pBgLoad->counter;
  if (i >= slCharacterCount) {
    pBgLoad->subMode = 0;
    pBgLoad->state = kLOAD_EXTRA_MODEL_INIT;
    return;
  }
  if (pBgLoad->subMode == 0) {
    const char* name = pBgLoad->contents.getCharacterName(i);
    pCharacter[i].initialize(pScene, pPreloader != nullptr ? pPreloader->get(name) : nullptr);
    pBgLoad->subMode = 1;
    return;
  }
  loadLooseCharacter(pBgLoad->contents, i);
  ++pBgLoad->counter;
  pBgLoad->subMode = 0;
}

void cDemoCut::fnBgLoad_extraModelInit() {
  createExtraModels(pBgLoad->contents.getExtraModelCount());
  pBgLoad->counter = 0;
  pBgLoad->state = kLOAD_EXTRA_MODEL;
}

// Loads and tests in one call, so the last item also changes the state: two models take two calls,
// against three in the pack version. A count of zero still costs one call, as the init state does
// not skip ahead.
void cDemoCut::fnBgLoad_extraModel() {
  if (pBgLoad->counter < slExtraModelCount) loadLooseExtraModel(pBgLoad->contents, pBgLoad->counter++);
  if (pBgLoad->counter >= slExtraModelCount) pBgLoad->state = kLOAD_VELOSTRA_INIT;
}

void cDemoCut::fnBgLoad_velostraInit() {
  createVelostras(pBgLoad->contents.getOverlayCount());
  pBgLoad->counter = 0;
  pBgLoad->state = kLOAD_VELOSTRA;
}

void cDemoCut::fnBgLoad_velostra() {
  if (pBgLoad->counter < slVelostraCount) loadLooseVelostra(pBgLoad->contents, pBgLoad->counter++);
  if (pBgLoad->counter >= slVelostraCount) pBgLoad->state = kLOAD_CAR;
}

void cDemoCut::fnBgLoad_car() {
  if (pBgLoad->contents.getCarName()[0] != '\0') {
    char path[cDemoContents::kNameSize];
    pBgLoad->contents.createCarAnimationFileName(path);
    car.loadAnimation(path);
  }
  pBgLoad->state = kLOAD_BALLOON;
}

void cDemoCut::fnBgLoad_balloon() {
  char balloon[cDemoContents::kNameSize] = {};
  // The path comes from the scene row kept in the record, not from the contents list. A row
  // without a balloon file passes on an empty path.
  if (const char* path = cDemoDatabase::createSceneBalloonFileName(pBgLoad->scene)) std::strcpy(balloon, path);
  createBalloonFromFile(balloon);
  pBgLoad->state = kLOAD_VOICE_INIT;
}

void cDemoCut::fnBgLoad_voiceClipInit() {
  char path[cDemoContents::kNameSize];
  pBgLoad->contents.createVoiceClipFileName(path);
  voicePlayer.beginBgLoad(path, cDemoDatabase::voicePathName);
  pBgLoad->counter = 0;
  // Unlike the pack version, this enters the waiting state without checking the clip count, so the
  // player must reach kBG_END for an empty track too.
  pBgLoad->state = kLOAD_VOICE;
}

void cDemoCut::fnBgLoad_voiceClip() {
  // Counts the calls spent in this state, not clips; only the player's status decides when to move
  // on.
  ++pBgLoad->counter;
  if (voicePlayer.doBgLoad() != cDemoAudioPlayer::kBG_END) return;
  voicePlayer.endBgLoad();
  pBgLoad->state = kLOAD_AUDIO_INIT;
}

void cDemoCut::fnBgLoad_audioClipInit() {
  char path[cDemoContents::kNameSize];
  pBgLoad->contents.createAudioClipFileName(path);
  musicPlayer.beginBgLoad(path, cDemoDatabase::bgmsePathName);
  pBgLoad->counter = 0;
  pBgLoad->state = kLOAD_AUDIO;
}

void cDemoCut::fnBgLoad_audioClip() {
  ++pBgLoad->counter;
  if (musicPlayer.doBgLoad() != cDemoAudioPlayer::kBG_END) return;
  musicPlayer.endBgLoad();
  pBgLoad->state = kLOAD_LOOSE_END;
}
