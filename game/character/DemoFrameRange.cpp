/*
 * Turns the current frame number into a fade length, a decaying screen shake or a balloon
 * direction, with only the screen shake carrying state from one frame to the next.
 */
#include "game/character/DemoFrameRange.h"

#include "engine/math/zirn_Vector2d.h"
#include "game/character/DemoDatabase.h"
#include "game/renderer/Renderer.h"

long cDemoFrameRange::update(long) { return 0; }

long cDemoFade::update(long frame) {
  if (pRecord == nullptr || frame != pRecord->slStartFrame) return 0;
  // Both ends count, so frames 10 to 24 give 15. The subtraction is done in 64 bits to avoid int32
  // overflow.
  return static_cast<long>(static_cast<int64_t>(pRecord->slEndFrame) - pRecord->slStartFrame + 1);
}

long cDemoVibScreen::update(long frame) {
  // 1.
  if (frame == getStartFrame()) {
    fAmplitude = kStartAmplitude;
  } else if (fAmplitude > kFloorAmplitude) {
    // The test comes before the multiplication, so 4.2 becomes 3.99 and then stays there.
    fAmplitude *= kDecay;
  }
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer == nullptr) return 0;
  // 2.
  const _sSerial::_sVectorStruct2d margin = {fAmplitude, fAmplitude / cDemoDatabase::screenAspectRatio};
  renderer->setScreenMargin(margin);
  // 3.
  const float sign = (frame & 1) != 0 ? 1.0f : -1.0f;
  const _sSerial::_sVectorStruct2d offset = {margin.x * sign, margin.y * sign};
  renderer->setScreenOffset(offset);
  return 0;
}

const int32_t cDemoVibBalloon::dirTbl[8][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

bool cDemoVibBalloon::execute(long frame, float& dx, float& dy) const {
  if (pRecord == nullptr || !isActive(frame)) return false;
  // The second modulo keeps negative frames in the table: -3 gives 5.
  const long i = ((frame % 8) + 8) % 8;
  dx = static_cast<float>(dirTbl[i][0]);
  dy = static_cast<float>(dirTbl[i][1]);
  return true;
}
