/*
 * Plays one audio track of a cut by turning its clips into named cues and starting them as the
 * cut's frame number passes their start frames. Loading gives each clip a sound, an upper-cased
 * cue name and, where captions are supplied, a caption, either in one call or one stage per
 * doBgLoad call. After that, execute compares the new frame with slLastFrame to find the clips
 * just reached, and draw shows the caption for that same frame. The stream players belong to the
 * application and are shared, so a sound only borrows one while its cue runs. Sounds must be
 * terminated before they are deleted.
 */
#include "game/character/DemoAudio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/Application.h"
#include "game/character/DemoCaption.h"
#include "game/sound/CueSheet.h"
#include "game/sound/Manager.h"
#include "platform/media/SoundKit.h"

int32_t cDemoSoundAdx::iVCh = 0;

// Indexed by BGLOAD::step, so the entries must stay in the order of BGLOAD_STEP.
const cDemoAudioPlayer::BgLoadFn cDemoAudioPlayer::fnBgLoadTbl[4] = {
    &cDemoAudioPlayer::fnBgLoad_loadResource,
    &cDemoAudioPlayer::fnBgLoad_createTable,
    &cDemoAudioPlayer::fnBgLoad_initVoice,
    &cDemoAudioPlayer::fnBgLoad_end,
};

namespace {

int32_t volumeOf(uint8_t byte) { return caUtil::adxvolumetbl[std::min<int32_t>(byte, 255)]; }

// Only the PLAYING state counts as busy here, which is narrower than cDemoSoundAdx::isPlaying.
bool ahxPlaying(const caPlayAHX* p) { return p != nullptr && ADXCS_GetStat(p->adxcs) == ADXCS_STAT_PLAYING; }

// The fade time and delay are zeroed before the stop so that no earlier fade setting stretches it.
void stopAhx(caPlayAHX* p) {
  if (p == nullptr) return;
  ADXCS_SetFadeOutTime(p->adxcs, 0);
  ADXCS_SetFadeEndDelay(p->adxcs, 0);
  ADXCS_Stop(p->adxcs);
}

}  // namespace

// ---- Sounds -------------------------------------------------------------------------------------

cDemoSound::~cDemoSound() { delete pCaption; }

// Does not stop a running stream; the owner calls terminate first.
cDemoSoundAdx::~cDemoSoundAdx() = default;

// A null src gives an empty string, and a long one is cut to size - 1 characters. Bytes outside a
// to z are copied unchanged.
void cDemoSoundAdx::copyUpperCase(char* dst, const char* src, size_t size) {
  if (dst == nullptr || size == 0) return;
  size_t i = 0;
  for (; src != nullptr && src[i] != '\0' && i + 1 < size; ++i) {
    const char c = src[i];
    dst[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  dst[i] = '\0';
}

void cDemoSoundAdx::initialize(const char* text) {
  copyUpperCase(name, text, sizeof name);
  // Tested after the upper-casing, so a cue beginning with "v" is a voice too. An empty name
  // counts as music, but isValid keeps it from playing.
  slVoiceOrNot = name[0] == 'V' ? kVOICE : kMUSIC;
}

void cDemoSoundAdx::play() {
  cApplication* app = cApplication::pInst;
  if (app == nullptr || app->pCueSheetADX == nullptr || !isValid()) return;
  if (isMusic()) {
    // The index flips before it is used: at 0 the next music cue takes pADXPair[1], the one after
    // it pADXPair[0].
    app->slADXToggle ^= 1;
    caPlayADX* player = app->pADXPair[app->slADXToggle & 1];
    if (player == nullptr) return;
    pADX = app->pCueSheetADX->play(player, name, false);
    if (pADX != nullptr) ADXT_SetOutVol(pADX->adxt, volumeOf(app->ucVolumeExtra[kMusicVolumeByte]));
    return;
  }
  // iVCh is shared by all voices and advances once for each player looked at. With iVCh at 0,
  // pAHX[0] is tried first; if it is playing, pAHX[1] is tried; if both are playing, pAHX[0] is
  // stopped and reused.
  caPlayAHX* first = app->pAHX[static_cast<uint32_t>(iVCh) & 1u];
  ++iVCh;
  caPlayAHX* chosen = first;
  if (first != nullptr && ahxPlaying(first)) {
    caPlayAHX* second = app->pAHX[static_cast<uint32_t>(iVCh) & 1u];
    ++iVCh;
    if (ahxPlaying(second)) {
      stopAhx(first);
    } else {
      chosen = second;
    }
  }
  if (chosen == nullptr) return;
  pAHX = app->pCueSheetADX->play(chosen, name);
  if (pAHX != nullptr) ADXCS_SetOutVol(pAHX->adxcs, volumeOf(app->ucVolumeExtra[kVoiceVolumeByte]));
}

// Lets go of a player whose cue has run to its end, so that later stop and isPlaying calls on this
// sound no longer touch it.
void cDemoSoundAdx::execute() {
  if (pADX != nullptr && ADXT_GetStat(pADX->adxt) == ADXT_STAT_PLAYEND) pADX = nullptr;
  if (pAHX != nullptr && ADXCS_GetStat(pAHX->adxcs) == ADXCS_STAT_PLAYEND) pAHX = nullptr;
}

bool cDemoSoundAdx::isPlaying() const {
  if (pADX != nullptr) {
    const int32_t s = ADXT_GetStat(pADX->adxt);
    // A stream that is still preparing counts as playing, since only the stopped and ended states
    // are excluded.
    return s != ADXT_STAT_STOP && s != ADXT_STAT_PLAYEND;
  }
  if (pAHX != nullptr) {
    const int32_t s = ADXCS_GetStat(pAHX->adxcs);
    return s != ADXCS_STAT_STOP && s != ADXCS_STAT_PLAYEND;
  }
  return false;
}

void cDemoSoundAdx::stop() {
  if (pADX != nullptr) ADXT_Stop(pADX->adxt);
  stopAhx(pAHX);
}

void cDemoSoundAdx::terminate() { stop(); }

// ---- The player ---------------------------------------------------------------------------------

cDemoAudioPlayer::~cDemoAudioPlayer() { terminate(); }

// With prefix "V", "a.b.wav" becomes "Va.b" and ".wav" becomes "V.wav". A null clip leaves the
// prefix alone, and a result that is too long is cut to fit.
void cDemoAudioPlayer::makeCueName(const char* prefix, const char* clip, char* out, size_t size) {
  if (out == nullptr || size == 0) return;
  const char* dot = clip != nullptr ? std::strrchr(clip, '.') : nullptr;
  const int32_t length = clip == nullptr ? 0 : (dot != nullptr && dot != clip ? static_cast<int32_t>(dot - clip)
                                                                               : static_cast<int32_t>(std::strlen(clip)));
  std::snprintf(out, size, "%s%.*s", prefix != nullptr ? prefix : "", length, clip != nullptr ? clip : "");
}

// Deletes without stopping anything, so callers with running sounds terminate them first.
void cDemoAudioPlayer::destroySounds() {
  for (cDemoSound* s : sounds) delete s;
  sounds.clear();
}

void cDemoAudioPlayer::initCaption(cDemoCaptionResource* captions, cDemoSound* sound, const char* clip) {
  if (captions == nullptr || sound == nullptr || clip == nullptr || !captions->isValid()) return;
  char identifier[8] = {};
  const size_t n = std::strlen(clip);
  // The caption identifier is up to six characters from the seventh on: "cut01_abcdef.adx" gives
  // "abcdef". The zero-filled array keeps it terminated, and a name of six characters or fewer
  // gives an empty identifier.
  for (size_t i = 0; i < 6 && 6 + i < n; ++i) identifier[i] = clip[6 + i];
  delete sound->pCaption;
  sound->pCaption = captions->createCaption(captions->searchIdentifier(identifier));
}

// sounds[i] must already exist; both the direct and the staged load add it before calling this.
void cDemoAudioPlayer::initClip(int32_t i, const char* prefix, cDemoCaptionResource* captions) {
  char clip[kNameSize + 1];
  getClipName(i, clip, sizeof clip);
  char cue[cDemoSoundAdx::kNameSize];
  makeCueName(prefix, clip, cue, sizeof cue);
  cDemoSound* sound = sounds[static_cast<size_t>(i)];
  sound->initialize(cue);
  initCaption(captions, sound, clip);
}

void cDemoAudioPlayer::initialize(const uint8_t* record, size_t size, const char* prefix, cDemoCaptionResource* captions) {
  terminate();
  if (record != nullptr) cDemoAudioResource::initialize(record, size);
  captionPlayer.clear();
  captionPlayer.initFiTFont();
  initializeCore(prefix, captions);
}

void cDemoAudioPlayer::initializeCore(const char* prefix, cDemoCaptionResource* captions) {
  destroySounds();
  for (int32_t i = 0; i < getClipCount(); ++i) {
    sounds.push_back(new cDemoSoundAdx);
    initClip(i, prefix, captions);
  }
  // -1 means no frame has been played yet, so a clip that starts at frame 0 still counts as newly
  // reached.
  slLastFrame = -1;
}

void cDemoAudioPlayer::beginBgLoad(const uint8_t* record, size_t size, const char* prefix, cDemoCaptionResource* captions) {
  terminate();
  if (record != nullptr) cDemoAudioResource::initialize(record, size);
  captionPlayer.clear();
  captionPlayer.initFiTFont();
  pBgLoad = new BGLOAD;
  // The record is already in memory, so the file-reading stage is passed over. The captions
  // pointer is kept for the later stages and must stay valid until they are done.
  pBgLoad->step = kBG_CREATE_TABLE;
  std::snprintf(pBgLoad->prefix, sizeof pBgLoad->prefix, "%s", prefix != nullptr ? prefix : "");
  pBgLoad->captions = captions;
}

void cDemoAudioPlayer::initialize(const char* path, const char* prefix) {
  terminate();
  if (path != nullptr) cDemoAudioResource::initialize(path);
  captionPlayer.clear();
  captionPlayer.initFiTFont();
  initializeCore(prefix, nullptr);
}

void cDemoAudioPlayer::beginBgLoad(const char* path, const char* prefix) {
  for (cDemoSound* s : sounds) s->terminate();
  destroySounds();
  cDemoAudioResource::terminate();
  endBgLoad();
  pBgLoad = new BGLOAD;
  pBgLoad->step = kBG_LOAD_RESOURCE;
  std::snprintf(pBgLoad->path, sizeof pBgLoad->path, "%s", path != nullptr ? path : "");
  std::snprintf(pBgLoad->prefix, sizeof pBgLoad->prefix, "%s", prefix != nullptr ? prefix : "");
  slLastFrame = -1;
}

// Runs one stage and returns the stage due next. A record with three clips takes five calls: one
// for the table, three for the clips and one that finds none left; a loose file takes one more.
// The BGLOAD stays allocated until endBgLoad.
int32_t cDemoAudioPlayer::doBgLoad() {
  if (pBgLoad == nullptr) return kBG_END;
  const int32_t step = pBgLoad->step;
  if (step >= 0 && step < 4) (this->*fnBgLoadTbl[step])();
  return pBgLoad->step;
}

void cDemoAudioPlayer::fnBgLoad_loadResource() {
  // Only a loose file's load starts here; a pack's track is in memory already.
  cDemoAudioResource::terminate();
  if (pBgLoad->path[0] != '\0') cDemoAudioResource::initialize(pBgLoad->path);
  pBgLoad->step = kBG_CREATE_TABLE;
}

void cDemoAudioPlayer::fnBgLoad_createTable() {
  destroySounds();
  // These sounds have no name yet, so execute passes over them as invalid until initClip has named
  // them.
  for (int32_t i = 0; i < getClipCount(); ++i) sounds.push_back(new cDemoSoundAdx);
  pBgLoad->next = 0;
  slLastFrame = -1;
  pBgLoad->step = kBG_INIT_VOICE;
}

void cDemoAudioPlayer::fnBgLoad_initVoice() {
  if (pBgLoad->next >= getSoundCount()) {
    pBgLoad->step = kBG_END;
    return;
  }
  initClip(pBgLoad->next, pBgLoad->prefix, pBgLoad->captions);
  ++pBgLoad->next;
}

void cDemoAudioPlayer::endBgLoad() {
  delete pBgLoad;
  pBgLoad = nullptr;
}

// Starts what lies between the last frame and this one: going from 10 to 50 starts each music clip
// whose start is in 11 to 50. A repeated frame starts nothing, and a step backwards lets clips
// start again when they are passed once more. While skipping, slLastFrame stays where it was.
long cDemoAudioPlayer::execute(long frame, bool skip) {
  if (!isValid() || skip) return skip;
  for (int32_t j = 0; j < getSoundCount(); ++j) {
    cDemoSound* sound = sounds[static_cast<size_t>(j)];
    if (!sound->isValid()) continue;
    if (frame != slLastFrame) {
      const long start = getClipStart(j);
      if (sound->isMusic()) {
        if (slLastFrame < start && frame >= start) sound->play();
      } else {
        // A voice clip starting at frame 30 shows its caption from frame 27 and is heard from
        // frame 32.
        if (slLastFrame < start + kVoiceDelay && frame >= start + kVoiceDelay) sound->play();
        const long early = start - kCaptionLead;
        // A clip starting before frame 3 has a negative caption frame that may never be crossed
        // from -1, so its caption is set on the first frame executed.
        if ((slLastFrame < early && frame >= early) || (slLastFrame == -1 && early < 0)) {
          captionPlayer.setCaption(sound->pCaption, getClipEnd(j) - getClipStart(j));
        }
      }
    }
    // Runs even when the frame has not changed, so ended streams are still released.
    sound->execute();
  }
  slLastFrame = frame;
  return frame;
}

void cDemoAudioPlayer::draw() { captionPlayer.draw(slLastFrame); }

bool cDemoAudioPlayer::isPlaying() const {
  if (!isValid()) return false;
  return std::any_of(sounds.begin(), sounds.end(), [](const cDemoSound* s) { return s->isPlaying(); });
}

int32_t cDemoAudioPlayer::isPlayingNo() const {
  if (!isValid()) return 0;
  // Searches from the end, so when sounds 1 and 3 overlap the answer is 3; -1 means that none is
  // playing.
  for (int32_t j = getSoundCount() - 1; j >= 0; --j) {
    if (sounds[static_cast<size_t>(j)]->isPlaying()) return j;
  }
  return -1;
}

void cDemoAudioPlayer::stop() {
  for (cDemoSound* s : sounds) s->stop();
}

// The streams are stopped while their sounds still exist, and only then are the sounds and the
// track dropped. Calling it again is harmless, and both loads from a record begin with it.
void cDemoAudioPlayer::terminate() {
  for (cDemoSound* s : sounds) s->terminate();
  destroySounds();
  cDemoAudioResource::terminate();
  endBgLoad();
  captionPlayer.clear();
}
