// seqCourseTracer (developer menu mode 3, no row): the developer picks a course, direction,
// time and weather with the developer course picker; the tracer then builds that course and
// flies a path camera along its centre path, while the "LOD Checker" panel switches the course
// model's detail levels and sub-models on and off (every box ticked: everything drawn). The
// path camera reads its own keys; the tracer shows their help. Escape (the game input) ends it
// in either phase.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cCourse;
class cGUIPack;

class seqCourseTracer : public cSequence {
public:
  enum PHASE : int32_t { kPHASE_CHOOSING = 1, kPHASE_TRACING = 2 };
  static constexpr uint32_t kKEY_EXIT = 0x8;
  static constexpr const char* kHighCourse = "draw High   Course Model";
  static constexpr const char* kMiddleCourse = "draw Middle Course Model";
  static constexpr const char* kLowestCourse = "draw Lowest Course Model";
  static constexpr const char* kHighTree = "draw High   Tree Model";
  static constexpr const char* kMiddleTree = "draw Middle Tree Model";
  static constexpr const char* kLowestTree = "draw Lowest Tree Model";
  static constexpr const char* kMountain = "draw Mountain Model";
  static constexpr const char* kGallery = "draw Gallery Model";

  seqCourseTracer() = default;
  ~seqCourseTracer() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void childTerminationHandler(long child, long result) override;

  void initializeUI();
  // A chooser over a course selector that nothing makes: with none it does nothing.
  void tickCourseSelect();

  int32_t getTimerHandle() const { return slTimer; }
  int32_t getPathCameraSlot() const { return slPathCamera; }
  const cCourse* getCourse() const { return pCourse; }
  cGUIPack* getPack() const { return pPack; }

private:
  // The course of that code with its path camera and the renderer set for tracing (the
  // camera-effect switch cleared and the tone neutral when `resetEffects`).
  void startTracing(uint32_t code, bool resetEffects);
  void releaseAll();

  // ---- Fields, in order ----
  int32_t slTimer = -1;
  int32_t slPathCamera = -1;
  cCourse* pCourse = nullptr;
  cGUIPack* pPack = nullptr;
};
