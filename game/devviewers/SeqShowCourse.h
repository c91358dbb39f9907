// seqShowCourse: an endless fly-through of the first six courses: it loads a course, moves a
// camera along the course's centre path from the start line to near its end (five points behind
// the point it looks at, three units up), destroys the course, waits five seconds, asks the
// platform's swap library to collect, notes one line in an in-memory ring of the last 32 runs
// and goes on with the next course. It reads no key and never ends by itself; only the
// developer entry starts it, by name. A course whose centre path has fewer than two points (a
// data tree without its files) is shown for no frame.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cCourse;
class cXsiCamera;

class seqShowCourse : public cSequence {
public:
  static constexpr int32_t kCourses = 6;
  static constexpr int32_t kLogSize = 32;
  static constexpr int32_t kWaitMs = 5000;
  static constexpr int32_t kCollects = 128;
  static constexpr int32_t kCollectAmount = 0x4000;
  static constexpr int32_t kEndMargin = 10;
  static constexpr int32_t kLookAhead = 5;
  static constexpr float kCameraHeight = 3.0f;

  struct sLog {
    int32_t slRun;
    int32_t slTime;
    int32_t slBase;
    int32_t slValue;
  };

  seqShowCourse() = default;
  ~seqShowCourse() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  // The points the camera moves a frame on that course.
  static int32_t stepOf(int32_t courseCounter) { return courseCounter == 0 ? 3 : 6; }

  int32_t getState() const { return slState; }
  int32_t getRunCount() const { return slRunCount; }
  int32_t getCourseCounter() const { return slCourseCounter; }
  uint32_t getCourseCode() const { return ulCourseCode; }
  const cCourse* getCourse() const { return pCourse; }
  int32_t getCurrentPoint() const { return slCurrent; }
  int32_t getStartPoint() const { return slStart; }
  int32_t getEndPoint() const { return slEnd; }
  int32_t getCameraSlot() const { return slCameraSlot; }
  const cXsiCamera* getCamera() const { return pCamera; }
  const sLog& getLog(int32_t i) const { return aLog[i]; }
  int32_t getLogIndex() const { return slLogIndex; }

protected:
  // The swap library's collect, 128 times with 1 ms of sleep after each: the frame blocks for
  // about 128 ms (also without the library).
  virtual void collect();

private:
  void placeCamera();
  void deleteCourse();

  // ---- Fields, in order ----
  int32_t slState = -1;
  int32_t slNextState = 0;
  int32_t slRunCount = 0;
  int32_t slWaitStart = 0;
  cCourse* pCourse = nullptr;
  int32_t slCourseCounter = -1;
  uint32_t ulCourseCode = 0;
  int32_t slLogValue = 0;
  cXsiCamera* pCamera = nullptr;  // owned by the camera channel
  int32_t slCameraSlot = -1;
  int32_t slCurrent = 0;
  int32_t slStart = 0;
  int32_t slEnd = 0;
  sLog aLog[kLogSize] = {};
  int32_t slLogIndex = 0;
  int32_t slLogBase = 0;
};
