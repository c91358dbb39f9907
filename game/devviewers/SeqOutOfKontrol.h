// seqOutOfKontrol: plays one demo clip. Behind the 2D loading screen it loads the clip's course
// and the cars of up to six rivals, draws each car once in front of the camera so that its
// first visible frame needs no loading, then runs the mixer on the clip's ".mix" script, a tick
// every 34 ms at least (the mixer's speeds assume ticks of 1/30 s), until the script is over.
// Its creator fills in the scene description before registering it.
//
// A course the course database lacks, or a rival key whose record has no usable car: the
// sequence ends at once with nothing loaded and its parent resumes.
#pragma once

#include <cstdint>
#include <string>

#include "game/app/Sequence.h"
#include "game/devviewers/AdvMixer.h"

class cCarModel;
class cCourse;
class cDemoCharacter;
class cGameSession;
class cRivalScene;

class seqOutOfKontrol : public cSequence {
public:
  static constexpr int32_t kCarSlots = 6;
  static constexpr const char* kNoCar = "----";
  // The special rival: the mixer marks that car's effect hook.
  static constexpr const char* kSpecialRivalKey = "Ace";
  static constexpr int32_t kTickMs = 34;

  struct sScene {
    std::string strCourse;  // as in the course database
    int32_t slDirection = 0;
    int32_t slWeather = 0;
    int32_t slTime = 0;
    std::string strScript;
    std::string strCar[kCarSlots] = {kNoCar, kNoCar, kNoCar, kNoCar, kNoCar, kNoCar};
  };
  struct sSceneDef {
    const char* course;  // null ends the table
    int32_t direction;
    int32_t weather;
    int32_t time;
    const char* script;
    const char* cars[kCarSlots];
  };
  static const sSceneDef sceneDef[];
  static const sSceneDef* pCurScene;
  // The next row of the table, the first after the last.
  static const sSceneDef* getNextCourse();

  seqOutOfKontrol() = default;
  ~seqOutOfKontrol() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  bool parentSignalHandler(long sender, long signal, void* data) override;
  void makeName() override;

  void init();
  void loadCourse();
  // False when the course database lacks the course name.
  bool startCourseLoad();
  bool waitCourseLoad();
  void loadCar();
  void loadCharacter();
  void updatePredrawCar();
  void drawPredrawCar();
  void initMixer();
  void exec();
  void draw();
  void drawLoadingPrompt() {}
  // Waits, without yielding, until more than 1000 / rate ms have passed since the frame timer;
  // the milliseconds waited.
  int32_t waitFrame(int32_t rate);

  // The system's millisecond clock, which the waits read.
  static uint32_t now();

  // ---- Fields, in order ----
  // (phase, next phase and step are the sequence's slPhase, slNextPhase and slStep)
  uint32_t ulFrameTimer = 0;
  cAdvMixer mixer;
  cCourse* pCourse = nullptr;
  bool bCourseCreated = false;
  cRivalScene* pRivalScene = nullptr;
  cCarModel* apModel[kCarSlots] = {};
  int32_t slSpecialSlot = -1;
  cDemoCharacter* pCharacter = nullptr;
  cGameSession* pSession = nullptr;
  sScene scene;

private:
  void release();
  void fail();
};
