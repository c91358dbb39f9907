// seqCriAudioTest ("seqCriAudioTest"): listening to the car engine sound of the sound kit. The
// developer picks one of the 14 engine cue sheets (up and down, decide), the test loads it with
// the squeal, supercharger and road-noise sheets (a missing or broken sheet is skipped), and
// decide starts the engine and the tyre squeal; with the view button held the steering steps
// drive the engine's control value and up and down a second control value, without it they
// move the pan angle and the squeal's pitch. Alt with Z, X or C (port 1) plays the time
// extension counter, the decide sound and the coin on the application's common sheet. Escape
// (port 1) or the window's close request ends it.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class caCueSheetAudio;
struct caPlayAudio;

class seqCriAudioTest : public cSequence {
public:
  enum PHASE : int32_t { kPHASE_INITIALIZE = 0, kPHASE_SELECT = 1, kPHASE_WAIT = 2, kPHASE_LOOP = 3, kPHASE_END = 4 };
  static constexpr int32_t kEngines = 14;
  static constexpr int32_t kSpareSlots = 5;
  static constexpr int32_t kControlMax = 999;
  // The load steps of the wait phase; 8 waits for decide.
  static constexpr int32_t kStepStart = 8;

  seqCriAudioTest() = default;
  ~seqCriAudioTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void* arg) override;
  void makeName() override;

  void tickInitialize();
  void tickSelect();
  void tickWait();
  void tickLoop();
  void drawInitialize() {}
  void drawSelect() {}
  void drawWait() {}
  void drawLoop() {}
  void drawBookKeeping() {}
  void start();
  void stop();
  void destroy();

  // The engine cue sheet of an index: "./data/SOUND/kvz/" + the engine's stem + ".kbo".
  static const char* enginePath(int32_t index);

  int32_t getEngineIndex() const { return slEngine; }
  int32_t getLoadStep() const { return slLoadStep; }
  bool isLoaded() const { return bLoaded; }
  int32_t getControl() const { return slControl; }
  int32_t getControl2() const { return slControl2; }
  int32_t getPan() const { return slPan; }
  int32_t getTirePitch() const { return slTirePitch; }
  caPlayAudio* getEnginePlayer() const { return pEngine; }
  caPlayAudio* getTirePlayer() const { return pTire; }
  caCueSheetAudio* getSheet(int32_t i) const { return i >= 0 && i < 4 ? apSheet[i] : nullptr; }

  // The four-frame counter of the player updates, shared by every instance.
  static int32_t slFrameCounter;

private:
  // Starts loading a sheet (null when there is no sound manager).
  caCueSheetAudio* loadSheet(const char* path, int handles);
  // Waits within the tick until the sheet is loaded, or its load failed (then it counts as
  // missing and is released).
  void waitSheet(caCueSheetAudio*& sheet);
  void playSystem(const char* cue, float volume, caPlayAudio* player);

  caCueSheetAudio* apSheet[4] = {};  // engine, squeal, supercharger, road noise
  caPlayAudio* pEngine = nullptr;
  caPlayAudio* pTire = nullptr;
  caPlayAudio* apSpare[kSpareSlots] = {};
  bool bLoaded = false;
  int32_t slLoadStep = 0;
  int32_t slEngine = 0;
  int32_t slRepeat = 0;
  int32_t slControl = 0;
  int32_t slControl2 = 0;
  int32_t slPan = 25;
  int32_t slTirePitch = -25;
};
