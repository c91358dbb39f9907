// The tone editor's rules: item and status texts, moving and adding events, the event marks
// and picking them.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "game/scenery/ToneEditor.h"
#include "game/util/Arith_local.h"

using SerialPathEvent::cPathEvent;
using SerialPathEvent::sEvent;
using Vec = _sSerial::_sVector3d;

// Value 3 has no event name and gives "unknown", although getConfigItemName does have an item at
// index 3.
const char* cToneEditor::getEventValueName(uint32_t value) {
  switch (value) {
    case 0: return "over";
    case 1: return "under";
    case 2: return "middle";
    case 4: return "rival scene";
    case 5: return "start";
    default: return "unknown";
  }
}

// Position 7.25 with value 1 gives "  7.25_under"; a result of size or more means that the text
// was cut.
int cToneEditor::formatEventItem(char* out, size_t size, const sEvent& event) {
  return std::snprintf(out, size, "%6.2f_%s", static_cast<double>(event.fPathIndex), getEventValueName(event.ulValue));
}

const char* cToneEditor::getConfigItemName(uint32_t index, uint32_t weather, uint32_t time) {
  switch (index) {
    case 0: return "over";
    case 1: return "under";
    case 2: return "middle";
    case 3:
      return weather == kUnusedBackLightWeather && time == kUnusedBackLightTime ? "back light(unused)" : "back light";
    case 4: return "rival scene";
    case 5: return "start";
    default: return "unknown";
  }
}

int cToneEditor::formatStatus(char* out, size_t size, float pathIndex, uint32_t track) {
  return std::snprintf(out, size, "current path:%6.2f (%" PRIu32 ")", static_cast<double>(pathIndex), track);
}

float cToneEditor::getMovedPosition(float p, uint32_t track, bool ctrl, bool up, bool down, float pathIndexMax) {
  const float step = ctrl ? 0.5f : 0.1f;
  // The factor is 1 on track 0 and -1 on track 1, so with Ctrl on track 1 d is -0.5 and the up key
  // lowers the position.
  const float d = step * (1.0f - 2.0f * static_cast<float>(track));
  float q = p;
  if (up) q += d;
  if (down) q -= d;
  // The position stops at either end instead of wrapping: 0.05 moved down by 0.1 on track 0 gives
  // 0.
  if (q < 0.0f) return 0.0f;
  return q < pathIndexMax ? q : pathIndexMax;
}

bool cToneEditor::getAddedValue(bool over, bool under, bool middle, uint32_t& value) {
  if (!over && !under && !middle) return false;
  value = under ? 1u : (over ? 0u : 2u);
  return true;
}

uint32_t cToneEditor::getMarkColour(uint32_t value) {
  switch (value) {
    case 0: return 0xff0000ffu;
    case 1: return 0xffff0000u;
    case 2: return 0xff00ff00u;
    default: return 0xffffffffu;
  }
}

uint32_t cToneEditor::getMarkEvents(const cPathEvent& track, float pathIndex, int32_t direction,
                                    uint32_t (&out)[kMarkMax]) {
  const uint32_t n = track.getEventNumber();
  if (n == 0) return 0;
  // Never more marks than events, so the wrapping walk marks no event twice.
  const uint32_t count = n < kMarkMax ? n : kMarkMax;
  uint32_t e = track.getEventIndex(pathIndex);
  // Adding n - 1 steps back without an unsigned underflow: with 5 events, index 0 goes to (0 + 4)
  // % 5 = 4.
  const uint32_t step = direction >= 0 ? 1u : n - 1u;  // +1 or -1 modulo n
  for (uint32_t k = 0; k < count; ++k) {
    out[k] = e;
    e = (e + step) % n;
  }
  return count;
}

// The triangle is equilateral with side 1, standing on its point and turning about the vertical
// through it: half-width 0.5, height 0.8660254. Its centre lies two thirds of the way up, at
// 0.5774, which is where isMarkHit aims.
void cToneEditor::getMarkVertices(const Vec& p, float angle, Vec (&out)[4]) {
  const float c = 0.5f * std::cos(angle);
  const float s = 0.5f * std::sin(angle);
  out[0] = p;
  out[1] = {p.x + c, p.y + 0.8660254f, p.z + s};
  out[2] = {p.x - c, p.y + 0.8660254f, p.z - s};
  out[3] = p;
}

uint32_t cToneEditor::moveEvent(cPathEvent& track, uint32_t index, float to) {
  const sEvent* e = track.getEvent(index);
  if (e == nullptr) return kNoEvent;
  // The value is copied before removeEvent, since e need not point at this event afterwards.
  const uint32_t value = e->ulValue;
  track.removeEvent(index);
  track.addEvent(to, value);
  // Looked up again because the moved event can land at another index.
  return track.getEventIndex(to);
}

bool cToneEditor::isMarkHit(const Vec& origin, const Vec& direction, const Vec& point) {
  const Vec target = {point.x, point.y + kMarkPickHeight, point.z};
  const Vec r = arith::sub(target, origin);
  // Distance along the ray to its closest approach to the target; this holds only for a unit
  // direction.
  const float t = arith::dot(direction, r);
  if (!(t > 0.0f && t < 10000.0f)) return false;
  // Pythagoras gives the squared miss distance: r = (3, 0.4, 0) along x has t = 3 and off = 9.16 -
  // 9 = 0.16, so 0.4 away, a hit. Rounding can push off just below zero, which would make the root
  // NaN.
  const float off = arith::lengthSq(r) - t * t;
  return std::sqrt(off > 0.0f ? off : 0.0f) < kMarkPickHeight;
}
