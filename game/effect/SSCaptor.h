// cSSCaptor: photographs of a race after it was run, rebuilt from the race's recording. Each
// shot names a camera, a moment of the race (race time, ms) and a target texture. The captor
// poses the cars from the recording, replays the half second before the moment (30 steps of
// 16.6 ms) so that smoke, sparks and tyre marks have built up, lights the scene with its own
// race lighter, renders it through the normal scene managers into its own off-screen frame
// buffer and reads the picture back into the target. It owns a race lighter, an effect manager
// in capture mode, one camera in the main camera channel and its own car states; of the live
// race it touches only the camera channel and the renderer's back-mirror switch, sun weight and
// stretch viewport, which it saves before the first shot of a series and restores after the
// last.
//
// The work is spread over frames by a command queue: a series is one store, then per shot a
// build, a render and a pop, then one restore. The owner calls onUpdate, then onDraw, once a
// frame until isCompleted. A shot costs two frames: the build frame poses and draws the scene
// (its picture is thrown away), the render frame draws it again and the scene manager 3
// callback reads it back. A portrait target (its width the frame buffer's height) is shot with
// the camera turned a quarter turn and turned upright by the read-back.
//
// Refusals: a shot is refused (false) when the queue lacks room for its commands or the captor
// has no camera (the camera channel was full); the captor stays usable.
//
// The unit is split by topic: SSCaptor.cpp (set-up, the queue, the frame steps, the time
// choices), SSCaptor_scene.cpp (building, drawing and reading back a shot),
// opengl/SSCaptor_gl.cpp (the texture read). Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/app/seam/RaceEffects.h"
#include "game/carmodel/CarState.h"

class cCarModel;
class cCommandQueue;
class cCourse;
class cEffectManager;
class cFrameBuffer;
class cGhostResource;
class cRaceLighter;
class _sSceneFrameBuffer;
namespace _sSerial {
class _sTexture;
}

class cSSCaptor {
public:
  enum COMMAND_ID : uint32_t {
    kCOMMAND_ID_BUILD_SCENE = 0,
    kCOMMAND_ID_RENDER_SCENE = 1,
    kCOMMAND_ID_POP_SHOT = 2,
    kCOMMAND_ID_STORE_RENDER_STATE = 3,
    kCOMMAND_ID_RESTORE_RENDER_STATE = 4,
  };
  static constexpr uint32_t kCommandNumber = 256;
  // The commands one more shot may need: build, render, pop, restore (and a store when the
  // queue is empty).
  static constexpr uint32_t kCommandsPerShot = 4;
  // The shots that may wait at once: a series of s shots was sized as 4 x s + 1 commands of
  // the ring.
  static constexpr uint32_t kMaxWaitingShots = 63;
  static constexpr uint32_t kWarmUpSteps = 30;
  static constexpr float kWarmUpStep = -16.6f;
  static constexpr float kWarmUpLead = 498.0f;
  static constexpr float kFrustumPush = 20.0f;
  static constexpr float kCarRadius = 3.0f;
  static constexpr unsigned long kCallBackKind = 256;
  static constexpr const char* kConfigFile = "./data/EFFECT/ParticleConfigSS.kbo";

  // One queued photo.
  struct sShot {
    uint32_t ulRaceTime = 0;
    _sCamera camera;
    _sSerial::_sTexture* pTarget = nullptr;  // not owned; null: nothing read back
  };

  // The shared state saved around a series of shots.
  class cRenderState {
  public:
    void store();
    void restore() const;

    int32_t slCameraHandle = -1;
    float fAspect = 1.7708334f;
    bool bBackMirror = false;
    float fSunWeight = 1.0f;
  };

  cSSCaptor();
  virtual ~cSSCaptor();
  cSSCaptor(const cSSCaptor&) = delete;
  cSSCaptor& operator=(const cSSCaptor&) = delete;

  // Prepares for one race: the capture frame buffer of width x height, the camera, the queue,
  // the lighter, the scene of the car models (one car state pair each), the effect manager.
  void initialize(cCourse* course, std::vector<cCarModel*>& models, cGhostResource* recording, unsigned long width,
                  unsigned long height);
  void destroy();

  // Queues one shot at a race time; false (nothing queued) without room or camera.
  bool captureScene(const _sCamera* camera, unsigned long raceTime, _sSerial::_sTexture* target);
  // Queues one shot at the recorded moment nearest to the camera at which car 0 is in view;
  // false for a target of another size than the frame buffer.
  bool captureScene(const _sCamera* camera, _sSerial::_sTexture* target);

  void onUpdate();
  // True when nothing was drawn (no command, or a command of value 2 or more).
  bool onDraw();
  bool isCompleted() const;
  _sSerial::_sTexture* getTexture() const;
  // The race time of the recorded frame in which the car was nearest to the course-path point
  // at pathPosition (the first of equal ones; frame 0 without frames).
  unsigned long getRaceTime(long car, float pathPosition) const;
  // The texture's level 0 as width x height x 4 bytes into destination, rows bottom first;
  // the read is sized by GL's own size of the level, and texels beyond it are zero.
  static void readImage(void* destination, int width, int height, unsigned int target, unsigned int texture);
  static const char* getCommandName(COMMAND_ID id);
  void captureCurtain() {}

  void onCapture();
  static void _onCapture(void* captor);

  // ---- inspection ----
  int32_t getCameraHandle() const { return slCameraHandle; }
  cFrameBuffer* getFrameBuffer() const { return pFrameBuffer; }
  cCommandQueue* getCommandQueue() const { return pCommandQueue; }
  const std::deque<sShot>& getShots() const { return vShot; }
  const cRenderState& getRenderState() const { return renderState; }
  const iRaceLighter::sScene* getScene() const { return pScene; }
  cEffectManager* getEffectManager() const { return pEffectManager; }
  cRaceLighter* getRaceLighter() const { return pRaceLighter; }
  const std::vector<cCarState>& getCarStates() const { return vCarState; }
  const std::vector<cCarState>& getPrevCarStates() const { return vPrevCarState; }
  // The cars of the last build (the smaller of the scene's and the recording's car counts).
  uint32_t getShownCarNumber() const;
  // The race time of warm-up step k (29 down to 0) of a shot at shotTime, and where the cars
  // are posed first.
  static uint32_t getWarmUpTime(uint32_t shotTime, uint32_t k);
  static uint32_t getStartTime(uint32_t shotTime);
  // v normalised, or fallback when its squared length is not above 0.001.
  static _sSerial::_sVector3d unitOr(const _sSerial::_sVector3d& v, const _sSerial::_sVector3d& fallback);

protected:
  void onBuildScene();

private:
  void postSeries();
  void renderViewport(_sScreenCoord& out) const;
  uint32_t frameBufferWidth() const;
  uint32_t frameBufferHeight() const;
  // The recorded record's race time and position of car c in frame f.
  bool recordAt(long car, long frame, uint32_t& time, _sSerial::_sVector3d& position) const;

  int32_t slCameraHandle;
  cFrameBuffer* pFrameBuffer;
  _sSceneFrameBuffer* pSavedSceneFrameBuffer;
  _sScreenCoord savedViewport;
  _sScreenCoord savedStretchViewport;
  cCommandQueue* pCommandQueue;
  std::deque<sShot> vShot;
  cGhostResource* pRecording;
  cRaceLighter* pRaceLighter;
  iRaceLighter::sScene* pScene;
  std::vector<cCarState> vCarState;
  std::vector<cCarState> vPrevCarState;
  cEffectManager* pEffectManager;
  cRenderState renderState;
  // The course the scene shows (the lighter's and the collision's).
  cCourse* pCourse;
};
