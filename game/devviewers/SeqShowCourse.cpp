// seqShowCourse: the fly-through's states, the camera along the centre path and the run log.
#include "game/devviewers/SeqShowCourse.h"

#include <unistd.h>

#include "cabinet/ArcadeManager.h"
#include "game/app/Timer.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/XsiCamera.h"
#include "game/course/Course.h"
#include "game/devtests/DevCamera.h"
#include "game/playerdata/CourseDB.h"
#include "game/util/PathUtil.h"

seqShowCourse::~seqShowCourse() { deleteCourse(); }

// The null left behind tells the other methods that there is no course and makes a repeated call
// do nothing.
void seqShowCourse::deleteCourse() {
  delete pCourse;
  pCourse = nullptr;
}

void seqShowCourse::onCreate(void*) {
  deleteCourse();
  // One before the first course, as state 0 adds one before it uses the counter.
  slCourseCounter = -1;
  ulCourseCode = 0;
  pCamera = new cXsiCamera;
  slCameraSlot = devcamera::addActive(devcamera::current(), pCamera);
  if (slCameraSlot < 0) pCamera = nullptr;
  slState = -1;
  slNextState = 0;
  for (sLog& l : aLog) l = sLog{};
  slLogIndex = 0;
  slLogBase = 0;
}

void seqShowCourse::placeCamera() {
  const cPathUtil* path = pCourse != nullptr ? pCourse->getCenterPath() : nullptr;
  const int32_t count = path != nullptr ? path->getCount() : 0;
  // The count is also the divisor of the look-ahead below, so an empty path has to leave here.
  if (pCamera == nullptr || count < 2) return;
  const _sSerial::_sVector3d p = path->getPoint(slCurrent);
  const _sSerial::_sVector3d q = path->getPoint((slCurrent + kLookAhead) % count);
  pCamera->v3Interest = p;
  // The look-ahead point mirrored at p, then raised: p.x = 10 and q.x = 14 put the camera at x =
  // 6, looking along the path.
  pCamera->v3Position = {p.x - (q.x - p.x), p.y - (q.y - p.y) + kCameraHeight, p.z - (q.z - p.z)};
}

void seqShowCourse::onTick(void*) {
  // A state chosen during a tick takes effect on the next one, so a tick does the work of one
  // state.
  slState = slNextState;
  switch (slState) {
    case 0:
      slCourseCounter = (slCourseCounter + 1) % kCourses;
      ulCourseCode = static_cast<uint32_t>(slCourseCounter);
      slNextState = 1;
      break;
    case 1:
      slLogValue = 0;
      deleteCourse();
      pCourse = new cCourse;
      pCourse->create(ulCourseCode, true);
      slNextState = 2;
      break;
    case 2: {
      // The state is kept, tick after tick, until the model is ready.
      if (!pCourse->waitCreateAsyncModel()) break;
      const cCourseData* record = pCourse->getData();
      const cPathUtil* path = pCourse->getCenterPath();
      const int32_t count = path != nullptr ? path->getCount() : 0;
      if (record == nullptr) {
        slStart = slCurrent = 0;
        slEnd = 1;
      } else {
        slStart = slCurrent = static_cast<int32_t>(record->fCheckpoint[0]);
        slEnd = count - kEndMargin;
      }
      slLogValue = -slLogValue;
      // A course without a drivable centre path has nothing to fly along.
      slNextState = count < 2 ? 4 : 3;
      break;
    }
    case 3:
      placeCamera();
      slCurrent += stepOf(slCourseCounter);
      // The step can jump over the end, so equality would not do: from 0 by 6 towards 490 the
      // points run 486, 492.
      if (slCurrent >= slEnd) slNextState = 4;
      break;
    case 4:
      deleteCourse();
      slWaitStart = cTimer::getGameTime();
      slNextState = 5;
      break;
    case 5: {
      const int32_t now = cTimer::getGameTime();
      // At exactly 5000 ms it still waits.
      if (now - slWaitStart <= kWaitMs) break;
      collect();
      aLog[slLogIndex] = sLog{slRunCount, now, 0 - slLogBase, slLogValue};
      // After index 31 comes 0, and the oldest entry is overwritten.
      slLogIndex = (slLogIndex + 1) % kLogSize;
      ++slRunCount;
      slNextState = 0;
      break;
    }
    default:
      break;
  }
}

void seqShowCourse::collect() {
  for (int32_t i = 0; i < kCollects; ++i) {
    arcade::_sArcadeManager::kswap_collect(kCollectAmount);
    usleep(1000);
  }
}

void seqShowCourse::onUpdate(void*) {
  if (pCourse != nullptr) pCourse->updateModel();
}

void seqShowCourse::onDraw(void*) {
  if (pCourse != nullptr) pCourse->drawModel();
}

void seqShowCourse::onExit(void*) {
  deleteCourse();
  // The channel owns the camera, so it is removed by its slot and not deleted here.
  devcamera::remove(devcamera::current(), slCameraSlot);
  pCamera = nullptr;
}
