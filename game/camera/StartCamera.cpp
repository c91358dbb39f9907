/*
 * Fixes the start point and backward direction once, then places the eye from the time left alone,
 * so skipped frames do not alter the course of the flight. Without a usable path the camera
 * circles the origin.
 */
#include "game/camera/StartCamera.h"

#include <cmath>

#include "game/camera/CameraMath.h"
#include "game/course/Course.h"
#include "game/util/PathUtil.h"

using namespace camera_math;

cStartCamera::cStartCamera(cCourse* course, float pathIndex, int32_t durationMs)
    : pCourse(course),
      fPathIndex(pathIndex),
      slDuration(durationMs),
      slEndTime(static_cast<int32_t>(static_cast<uint32_t>(gameTime()) + static_cast<uint32_t>(durationMs))),
      fAngle(0.0f),
      v3Back{0.0f, 0.0f, 1.0f},
      v3Start{0.0f, 0.0f, 0.0f} {
  const cPathUtil* path = course != nullptr ? course->pCenterPath : nullptr;
  if (path == nullptr || path->getCount() <= 0) return;
  // Bits 28 to 31 of the identifier mark a course driven in reverse.
  const int32_t step = (course->ulID & 0xF0000000u) == 0 ? 1 : -1;
  const int32_t i = static_cast<int32_t>(pathIndex);
  const Vec p1 = path->getPoint(i);
  const Vec p0 = path->getPoint(i + step);
  v3Start = p1;
  // From the next point in driving order back to the start point.
  v3Back = normalize(sub(p1, p0));
}

cStartCamera::~cStartCamera() = default;

void cStartCamera::update(bool bPause) {
  (void)bPause;
  const float r =
      slDuration > 0 ? static_cast<float>(elapsed(slEndTime, gameTime())) / static_cast<float>(slDuration) : 0.0f;
  // With half the time left, r = 0.5 and u = 0.75: the angle is 67.5 degrees, the distance 6.25
  // and the height 0.625.
  const float u = 1.0f - r * r;
  fAngle = 1.5f * _sMath::PI * r * r;
  const float distance = (2.0f - u) * 5.0f;
  const float base = (1.0f - u) * 0.5f + 0.5f + v3Start.y;
  const Vec o = scale(v3Back, distance);
  const float c = std::cos(fAngle), s = std::sin(fAngle);
  v3Position = {v3Start.x + c * o.x + s * o.z, o.y + base, v3Start.z - s * o.x + c * o.z};
  v3Interest = {v3Start.x, base + 2.0f, v3Start.z};
  buildLookAt(mtxView, v3Position, v3Interest, kUnitY);
}
