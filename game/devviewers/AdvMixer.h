// cAdvMixer: plays one demo clip. It reads a ".mix" script into a list of time blocks of
// entities, owns the six car players that replay recorded car motion, the demo camera (added to
// the current camera channel), the race lighter and effect manager for the cars on screen, and
// the task list of the fades and 2D overlays. Its owner calls tick, update and draw once each a
// frame and asks isEndAll whether the clip is over. Main thread only.
//
// The script is text read line by line, a line at most 510 characters (a longer one continues
// as the next line); words are separated by space, tab or newline, "#" ends the line, a word
// counts only when a separator follows it (so a file's last word without a newline is lost, and
// so is a word written right before "#"), a line holds at most 32 words (the rest are ignored).
// The first word is a keyword compared without regard to case; the rest are its values. Names
// and paths are cut to 127 characters. A script that cannot be opened gives no blocks; a
// "TIME" line without its value never fires; an attribute line without its value is ignored.
//
// A third playing car (slot 1 and two of slots 2, 4, 6 started by one block) plays and draws
// unlit: the scene and the effects take the first two playing cars in slot order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/seam/RaceEffects.h"
#include "game/carmodel/CarState.h"
#include "game/devviewers/AdvCarPlayer.h"
#include "game/devviewers/AdvTime.h"
#include "game/util/PetitTaskManager.h"

class cCarModel;
class cCourse;
class cEffectManager;
class cMultiViewCamera;
class cRaceLighter;
struct caPlayADX;

// The effect hook of a car on screen: a flag whether the car is not the special rival's; its
// four operations do nothing.
class cAdvCarEffect {
public:
  void initialize() {}
  void terminate() {}
  void update(cCarState*) {}
  void draw() {}

  bool bFlag = true;
};

class cAdvMixer {
public:
  static constexpr int32_t kCarSlots = 6;
  static constexpr size_t kLineChars = 510;
  static constexpr size_t kLineSize = kLineChars + 2;  // the characters, newline and terminator
  static constexpr int32_t kMaxTokens = 32;
  static constexpr int32_t kNameSize = 128;
  static constexpr const char* kParticleConfig = "./data/EFFECT/ParticleConfig.kbo";

  cAdvMixer() = default;
  virtual ~cAdvMixer();
  cAdvMixer(const cAdvMixer&) = delete;
  cAdvMixer& operator=(const cAdvMixer&) = delete;

  // models: six car models (null for an empty slot); count is not read; rivalSlot is the
  // special rival's slot index (-1 none).
  void initialize(const char* path, cCourse* course, cCarModel* const* models, int32_t count, int32_t rivalSlot);
  // Hands the course to the demo camera.
  void start();
  void tick();
  void update();
  void draw();
  bool isEndAll();
  void terminate();

  // Reads the script file into time blocks behind the anchor; false when it cannot be opened.
  bool parseMixFile(const char* path);
  // The same over the bytes of a whole file.
  void parseMixText(const char* data, size_t size);
  void buildScene(iRaceLighter::sScene* scene);
  void recordPrevCarState();
  // Splits a line of length characters into words, after clearing the first size bytes of the
  // table; writes at most kMaxTokens words into tokens (each pointing into line, whose separators
  // and "#" it overwrites with terminators) and returns their number.
  static int32_t tokenize(char* line, size_t length, char** tokens, size_t size);
  static bool isDelimeter(char c) { return c == ' ' || c == '\t' || c == '\n'; }

  // The k-th (0 or 1) playing car's slot index, -1 when fewer play.
  int32_t playingSlot(int32_t k) const;
  // The second car on screen: the first playing car of slots 2, 4, 6; -1 when none.
  int32_t secondSlot() const;

  // ---- Fields, in order ----
  int32_t slStartTime = -1;
  cAdvTime anchor;
  cAdvTime* pCurrent = nullptr;
  int32_t slCameraNumber = -1;
  cMultiViewCamera* pCamera = nullptr;
  cCourse* pCourse = nullptr;
  caPlayADX* pBgm = nullptr;
  cAdvCarPlayer aPlayer[kCarSlots];
  cAdvCarEffect aEffect[2];
  cPetitTaskManager tasks;
  cRaceLighter* pLighter = nullptr;
  iRaceLighter::sScene* pScene = nullptr;
  cCarState aPrevState[2];
  cEffectManager* pEffects = nullptr;
  bool bSceneReady = false;

protected:
  // The sound kit's status of the music stream and its stop (tests watch them).
  virtual int32_t streamStatus(caPlayADX* player) const;
  virtual void stopStream(caPlayADX* player) const;
  // The race lighter (initialised for the course), an empty scene and the effect manager.
  virtual void createLighting();
  // The effect manager's (re)initialisation for the scene.
  virtual void initEffects();

private:
  void parseLine(char** tokens, int32_t count);
  cAdvEntity* pOpen = nullptr;  // the entity being written
};
