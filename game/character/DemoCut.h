// cDemoCut: one camera shot of a cut scene and everything that plays during it: its own camera
// (registered in the main camera channel), the scene light, the characters (borrowing the models
// of a preloader), the cars, extra models, 2D overlays, the voice and the music-and-effects
// tracks, speech balloons, screen shakes, black fades and, in wet weather, 64 rain drops.
//
// A cut loads from a cut pack at once (setCutPack) or one step per call in the background
// (beginBgLoad with a pack, load states 16 to 31), or from loose files (load, or beginBgLoad with
// a scene-table row, states 0 to 15); then play shows it at any frame. Its length is the largest
// frame count of its camera track and its characters' animations.
//
// The black fade: the fade colour's alpha is the opacity of a full-screen black rectangle. A
// fade of length n > 0 fades out (opacity (n - c) x 255 / n as its counter c runs down), one of
// length -n fades in (c x 255 / n as c runs up to 0).
//
// Two cuts of the story packs have rules of their own: during one the course model's animation
// stands (fCourseAnimFactor 0), during the other's box the cars do not move the renderer's
// car-specular camera once past frame 5.
//
// Main thread only; the file request behind states 16 and 17 is asynchronous.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/math/zirn_color.h"
#include "game/character/DemoAudio.h"
#include "game/character/DemoBalloon.h"
#include "game/character/DemoCamera.h"
#include "game/character/DemoCar.h"
#include "game/character/DemoCharacter.h"
#include "game/character/DemoContents.h"
#include "game/character/DemoExtraModel.h"
#include "game/character/DemoFrameRange.h"
#include "game/character/DemoRain.h"
#include "game/character/DemoVelostra.h"

class cDemoCutPack;
class cDemoPack;
class cRivalScene;
class iRaceCourse;

class cDemoCut {
public:
  static constexpr int32_t kRainDrops = 64;
  static constexpr int32_t kFadeFrames = 20;
  enum LOAD_STATE : int32_t {
    // Loose files.
    kLOAD_INIT = 0,
    kLOAD_CAMERA,
    kLOAD_LIGHT,
    kLOAD_CHARACTER_INIT,
    kLOAD_CHARACTER,
    kLOAD_EXTRA_MODEL_INIT,
    kLOAD_EXTRA_MODEL,
    kLOAD_VELOSTRA_INIT,
    kLOAD_VELOSTRA,
    kLOAD_CAR,
    kLOAD_BALLOON,
    kLOAD_VOICE_INIT,
    kLOAD_VOICE,
    kLOAD_AUDIO_INIT,
    kLOAD_AUDIO,
    kLOAD_LOOSE_END = 15,
    // A cut pack.
    kLOAD_PACK_BEGIN = 16,
    kLOAD_PACK_WAIT,
    kLOAD_PACK_CHARACTER_INIT,
    kLOAD_PACK_CHARACTER,
    kLOAD_PACK_EXTRA_MODEL_INIT,
    kLOAD_PACK_EXTRA_MODEL,
    kLOAD_PACK_VELOSTRA_INIT,
    kLOAD_PACK_VELOSTRA,
    kLOAD_PACK_CAMERA_LIGHT,
    kLOAD_PACK_CAR,
    kLOAD_PACK_VOICE_INIT,
    kLOAD_PACK_VOICE,
    kLOAD_PACK_AUDIO_INIT,
    kLOAD_PACK_AUDIO,
    kLOAD_PACK_BALLOON,
    kLOAD_PACK_END = 31,
    kLOAD_STATES = 32,
  };

  // The background-load record: the contents list of a loose-file load, the scene-table row
  // (-1 for a pack load), the state, the sub-step of a loose character (0 before, 1 after it is
  // bound to its model), the counter (first the cut's position in its box, then the items
  // loaded) and the pack (null for a loose-file load).
  struct BGLOAD {
    cDemoContents contents;
    int32_t scene = -1;
    int32_t state = 0;
    int32_t subMode = 0;
    int32_t counter = 0;
    cDemoPack* pack = nullptr;
  };
  using BgLoadFn = void (cDemoCut::*)();
  static const BgLoadFn fnBgLoadTbl[kLOAD_STATES];

  cDemoCut() = default;
  ~cDemoCut();
  cDemoCut(const cDemoCut&) = delete;
  cDemoCut& operator=(const cDemoCut&) = delete;

  void initialize(cRivalScene* scene, cDemoCharacterPreloader* preloader, float height);
  void terminate();

  // ---- Loading ----
  // Takes the pack (freeing the previous one) and loads all of it.
  void setCutPack(cDemoCutPack* pack, bool withBalloons);
  void beginBgLoad(cDemoPack* pack, long position);
  // A loose-file load of a scene-table row; its contents file is read at once.
  void beginBgLoad(long scene);
  int32_t doBgLoad();
  int32_t getBgLoadStatus() const { return pBgLoad != nullptr ? pBgLoad->state : -1; }
  int32_t getBgLoadSubMode() const { return pBgLoad != nullptr ? pBgLoad->subMode : -1; }
  void endBgLoad();
  void stopBgLoad();
  void unloadContents();
  void unload(bool withBalloons);
  // A whole loose-file cut at once; call it on an unloaded cut only (extra models and overlays
  // are made anew without releasing earlier ones).
  void load(long scene, bool withBalloons);
  void load(const char* scene, bool withBalloons);
  void loadContents(cDemoContents& contents);
  void loadFolder(const char*) {}

  // ---- Balloons ----
  void createBalloonFromFile(const char* path);
  // Takes ownership of the decoded image (null: none).
  void createBalloon(DEMO::HEADER* image);
  void destroyBalloon();
  // A u32 balloon index then a 172-byte balloon record; false (nothing changed) without an
  // image, for a short update or an index not below the balloon count.
  bool updateBalloon(const uint8_t* update, size_t size);

  // ---- Playing ----
  void activate();
  void inactivate();
  bool isValid() const;
  void play(long frame, bool stepping);
  int32_t getFadeRate() const;
  void update();
  void draw();
  void resetFrame();
  void updateCarMaterial();
  void trimNearClip(float groundHeight);
  bool isAuraActive() const;
  void setGlobalLightInCameraDirection(cDemoCamera* camera);

  // The black fade: opacity now (alpha of the fade colour), a fade of length frames starting
  // (negative: fading in), or none.
  void setFade(uint8_t opacity, int32_t length) {
    fadeColor = _sSerial::_sColor8::fromARGB(opacity, 0, 0, 0);
    slFadeLength = slFadeCounter = length;
    fadeHeld = 0;
  }
  uint8_t getFadeOpacity() const { return fadeColor.getAlpha(); }

  int32_t getFrameCount() const { return slFrameCount; }
  long getLastFrame() const { return slLastFrame; }
  cDemoCamera* getCamera() const { return pCamera; }
  int32_t getCameraSlot() const { return slCameraSlot; }
  cDemoCutPack* getCutPack() const { return pCutPack; }
  const BGLOAD* getBgLoad() const { return pBgLoad; }
  int32_t getCharacterCount() const { return slCharacterCount; }
  cDemoCharacter* getCharacter(int32_t i) const { return i >= 0 && i < slCharacterCount ? &pCharacter[i] : nullptr; }
  int32_t getExtraModelCount() const { return slExtraModelCount; }
  cDemoExtraModelAnimated* getExtraModel(int32_t i) const {
    return i >= 0 && i < slExtraModelCount ? &pExtraModel[i] : nullptr;
  }
  int32_t getVelostraCount() const { return slVelostraCount; }
  int32_t getBalloonCount() const { return slBalloonCount; }
  int32_t getScreenShakeCount() const { return slVibScreenCount; }
  int32_t getFadeTrackCount() const { return slFadeCount; }
  const DEMO::HEADER* getBalloonImage() const { return pBalloonImage.get(); }
  cDemoLight& getLight() { return light; }
  cDemoCar& getCar() { return car; }
  cDemoAudioPlayer& getVoicePlayer() { return voicePlayer; }
  cDemoAudioPlayer& getMusicPlayer() { return musicPlayer; }
  const cDemoRain& getRain(int32_t i) const { return aRain[i]; }
  bool isWet() const;

  float fCharacterHeight = 0.0f;
  float fCourseAnimFactor = 1.0f;
  _sSerial::_sColor8 fadeColor = {0};  // black; the alpha is the fade's opacity
  int32_t slFadeCounter = 0;
  int32_t slFadeLength = 0;
  int64_t fadeHeld = 0;  // game time the running fade's frames held beyond their steps (1/60 ms)

private:
  void destroyCharacters();
  void destroyExtraModels();
  void destroyVelostras();
  void createCharacters(int32_t n);
  void createExtraModels(int32_t n);
  void createVelostras(int32_t n);
  // Pack items as in setCutPack.
  void loadPackCharacter(int32_t i);
  void loadPackExtraModel(int32_t i);
  void loadPackVelostra(int32_t i);
  void loadPackCameraAndLight();
  void loadPackCar();
  bool beginPackAudio(cDemoAudioPlayer& player, int32_t track, const char* prefix, bool captions);
  // Loose-file items as in loadContents.
  void loadLooseCharacter(const cDemoContents& contents, int32_t i);
  void loadLooseExtraModel(const cDemoContents& contents, int32_t i);
  void loadLooseVelostra(const cDemoContents& contents, int32_t i);
  void applyNamedCutRule();
  void stepFade();
  int32_t takeFadeSteps();
  void fnBgLoad_init();
  void fnBgLoad_camera();
  void fnBgLoad_light();
  void fnBgLoad_characterInit();
  void fnBgLoad_character();
  void fnBgLoad_extraModelInit();
  void fnBgLoad_extraModel();
  void fnBgLoad_velostraInit();
  void fnBgLoad_velostra();
  void fnBgLoad_car();
  void fnBgLoad_balloon();
  void fnBgLoad_voiceClipInit();
  void fnBgLoad_voiceClip();
  void fnBgLoad_audioClipInit();
  void fnBgLoad_audioClip();
  void fnBgLoad_end() {}
  void fnBgLoad_packBegin();
  void fnBgLoad_packWait();
  void fnBgLoad_packCharacterInit();
  void fnBgLoad_packCharacter();
  void fnBgLoad_packExtraModelInit();
  void fnBgLoad_packExtraModel();
  void fnBgLoad_packVelostraInit();
  void fnBgLoad_packVelostra();
  void fnBgLoad_packCameraLight();
  void fnBgLoad_packCar();
  void fnBgLoad_packVoiceInit();
  void fnBgLoad_packVoice();
  void fnBgLoad_packAudioInit();
  void fnBgLoad_packAudio();
  void fnBgLoad_packBalloon();

  long slLastFrame = -1;
  int32_t slFrameCount = 0;
  cRivalScene* pScene = nullptr;
  const iRaceCourse* pCourse = nullptr;
  BGLOAD* pBgLoad = nullptr;
  cDemoCutPack* pCutPack = nullptr;  // owned
  cDemoCamera* pCamera = nullptr;    // owned by the camera channel once registered
  bool bOwnsCamera = false;
  int32_t slCameraSlot = -1;
  cDemoLight light;
  cDemoCharacterPreloader* pPreloader = nullptr;
  std::unique_ptr<cDemoCharacter[]> pCharacter;
  int32_t slCharacterCount = 0;
  std::unique_ptr<cDemoExtraModelAnimated[]> pExtraModel;
  int32_t slExtraModelCount = 0;
  std::unique_ptr<cDemoVelostra[]> pVelostra;
  int32_t slVelostraCount = 0;
  std::unique_ptr<DEMO::HEADER> pBalloonImage;
  std::unique_ptr<cDemoBalloon[]> pBalloon;
  int32_t slBalloonCount = 0;
  std::unique_ptr<cDemoVibScreen[]> pVibScreen;
  int32_t slVibScreenCount = 0;
  std::unique_ptr<cDemoFade[]> pFade;
  int32_t slFadeCount = 0;
  cDemoCar car;
  cDemoAudioPlayer voicePlayer;
  cDemoAudioPlayer musicPlayer;
  cDemoRain aRain[kRainDrops];
};
