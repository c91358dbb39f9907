// The developer's performance overlay: 64-frame rings of the frame's figures with their running
// sums and averages, eight lines of debug text and four bars.
#include <cstring>

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/system/System.h"
#include "kit2d/ZuvoVelostraSystem.h"

namespace {

// The length is tied to the shift by 6 that turns a sum into an average: 64 slots, 2 to the 6th.
// Change one and the other must follow.
constexpr uint32_t kRing = 64;
constexpr uint32_t kBarColor = 0xff646464u;
// One sixtieth of a second in microseconds. An average of this size draws a bar of 300, 8333 draws
// about 150, and longer times run past 300 because nothing clamps them.
constexpr float kFrameUs = 16666.668f;
constexpr float kBarLength = 300.0f;

// The values index the rows of Stats; kFigures stays last so that it counts the others and sizes
// the arrays.
enum Figure { kPolygon, kStrip, kPacket, kFrameTime, kCpu, kGpu, kPrimitive, kFigures };

struct Stats {
  uint32_t ring[kFigures][kRing];
  // Holds the total of the matching ring row, kept current by one subtraction and one addition per
  // call instead of adding up 64 slots.
  uint32_t sum[kFigures];
  uint32_t average[kFigures];
  uint32_t previousFrameUs;
  uint32_t barColor;
};

Stats g_stats = {};

const char* intervalText(uint32_t interval) {
  if (interval == 0) return "No Wait";
  if (interval == 1) return "Fix 60fps";
  return "Fix 30fps";
}

// The first scene manager (lowest number) whose packet list is open; null when none.
_sSceneManager* firstOpenManager() {
  for (uint32_t n = 0; n < ZuvoVelostraSystem::kSceneManagerMax; ++n) {
    _sSceneManager* manager = _sSceneManager::get(n);
    if (manager != nullptr && manager->isBeginPacketList()) return manager;
  }
  return nullptr;
}

// The corners go in zigzag order, not round the edge. Manager, colour and matrix are not passed:
// they are the _sPrimitive statics that drawPerformance sets beforehand.
void drawBar(float left, float top, float length) {
  const float vertices[4][3] = {
      {left, top, 0.0f}, {left + length, top, 0.0f}, {left, top + 12.0f, 0.0f}, {left + length, top + 12.0f, 0.0f}};
  _sPrimitive::drawPrimitive(vertices, 4, 1, 4, 1);
}

}  // namespace

void ZuvoVelostraSystem::drawPerformance(unsigned long column, unsigned long row) {
  Stats& s = g_stats;
  const uint32_t count = _sSystem::ulCount;
  if (count == 0) {
    std::memset(s.ring, 0, sizeof s.ring);
    std::memset(s.sum, 0, sizeof s.sum);
    std::memset(s.average, 0, sizeof s.average);
    s.barColor = kBarColor;
  }
  // Remembers whether the caller had the flag on, so that the last line clears it only when this
  // call set it.
  const bool flagWasSet = (_sSystem::ulFlags & _sSystem::kFLAG_PERFORMANCE_OVERLAY) != 0;
  _sSystem::ulFlags |= _sSystem::kFLAG_PERFORMANCE_OVERLAY;

  uint32_t value[kFigures];
  value[kPolygon] = 0;
  value[kStrip] = 0;
  value[kPacket] = 0;
  for (uint32_t n = 1; n < kSceneManagerMax; ++n) {
    if (const _sSceneManager* manager = _sSceneManager::get(n)) value[kPacket] += manager->getPacketNumber();
  }
  const uint32_t frameUs = _sSystem::getFrameTime() * 1000u;
  // The subtraction is unsigned, so the difference stays right when frameUs has wrapped past 32
  // bits. On the first call the previous reading is 0 and the whole clock value enters the ring.
  value[kFrameTime] = frameUs - s.previousFrameUs;
  s.previousFrameUs = frameUs;
  value[kCpu] = _sSystem::ulPrevCPUTime;
  value[kGpu] = _sSystem::ulPrevGPUTime;
  value[kPrimitive] = _sPrimitive::getUsedVertexSize();

  const uint32_t at = count % kRing;
  for (uint32_t f = 0; f < kFigures; ++f) {
    // From count 64 on, the slot holds the value of 64 counts ago, which must leave the sum before
    // it is overwritten: count 70 reuses slot 6.
    if (count > kRing - 1) s.sum[f] -= s.ring[f][at];
    s.ring[f][at] = value[f];
    s.sum[f] += value[f];
  }
  // Averages stay 0 up to count 64, then refresh in runs of four counts and hold for the next
  // four, which keeps the digits readable: 72 to 75 refresh, 76 to 79 hold.
  if (count > kRing && (count & 4) == 0) {
    for (uint32_t f = 0; f < kFigures; ++f) s.average[f] = s.sum[f] >> 6;
  }

  const int32_t x = static_cast<int32_t>(column);
  const int32_t y = static_cast<int32_t>(row);
  _sFix::put(x, y + 0, "Frame Rate Interval : %s [push w to toggle] ", intervalText(_sSystem::ulIntervalCount));
  _sFix::put(x, y + 1, "Polygon Number      : %8d", static_cast<int>(s.average[kPolygon]));
  _sFix::put(x, y + 2, "Strip Number        : %8d", static_cast<int>(s.average[kStrip]));
  _sFix::put(x, y + 3, "Packet Number       : %8d", static_cast<int>(s.average[kPacket]));
  _sFix::put(x, y + 4, "Frame Time(usec)    : %8d", static_cast<int>(s.average[kFrameTime]));
  _sFix::put(x, y + 5, "CPU Time(usec)      : %8d", static_cast<int>(s.average[kCpu]));
  _sFix::put(x, y + 6, "GPU Time(usec)      : %8d", static_cast<int>(s.average[kGpu]));
  _sFix::put(x, y + 7, "Primitive Buffer    : %8d", static_cast<int>(s.average[kPrimitive]));

  // With no open packet list the bars are left out and only the text appears. The
  // immediate-primitive state is shared, so it is saved here and put back after the last bar.
  if (_sSceneManager* manager = firstOpenManager()) {
    _sSceneManager* const savedManager = _sPrimitive::pSceneManagerCurrent;
    const uint32_t savedColor = _sPrimitive::uColorCurrent;
    const _sSerial::_sMatrix34 savedMatrix = _sPrimitive::matrixCurrent;
    _sPrimitive::pSceneManagerCurrent = manager;
    _sPrimitive::uColorCurrent = s.barColor;
    // The bars are in window pixels: the manager's own 2D scale and offset are undone.
    _sPrimitive::matrixCurrent =
        manager->isEnableOrthoScale() ? manager->getOrthoScaleMatrix2D().getInverse() : _sSerial::_sMatrix34::unit;
    const float left = static_cast<float>((column + 33) * 8);
    const float top = static_cast<float>(row * 16 + 72);
    const uint32_t capacity = _sPrimitive::getVertexMaxSize();
    // Same order as the last four text lines. The buffer's bar is magnified 30 times, so one
    // thirtieth of the capacity already gives 300; a capacity of 0 gives no length instead of a
    // division by zero.
    const float bars[4] = {
        static_cast<float>(s.average[kFrameTime]) / kFrameUs * kBarLength,
        static_cast<float>(s.average[kCpu]) / kFrameUs * kBarLength,
        static_cast<float>(s.average[kGpu]) / kFrameUs * kBarLength,
        capacity != 0 ? static_cast<float>(s.average[kPrimitive]) / static_cast<float>(capacity) * 30.0f * kBarLength
                      : 0.0f,
    };
    for (int b = 0; b < 4; ++b) drawBar(left, top + 16.0f * static_cast<float>(b), bars[b]);
    _sPrimitive::pSceneManagerCurrent = savedManager;
    _sPrimitive::uColorCurrent = savedColor;
    _sPrimitive::matrixCurrent = savedMatrix;
  }

  if (!flagWasSet) _sSystem::ulFlags &= ~_sSystem::kFLAG_PERFORMANCE_OVERLAY;
}
