/*
 * Decodes a selection word into course, route, weather and time pictures and shows them in one
 * effect. start creates the effect on first use and keeps it for later calls; end shuts it down
 * but leaves the object, which the destructor deletes.
 */
#include "game/screens2d/VostCourseInfo.h"

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostSelectionWord.h"

namespace {
constexpr const char* kResource = "Z100_course_selecting_m_R8";

// Each picture is written to two neighbouring keys, so the four pictures occupy keys 0 to 7.
void pair(cVostEffect& e, int32_t firstKey, int32_t pattern) {
  e.setPatternListDraw2(firstKey, 0, pattern, true);
  e.setPatternListDraw2(firstKey + 1, 0, pattern, true);
}
}  // namespace

cVostCourseInfo::~cVostCourseInfo() {
  end();
  delete pEffect;
}

void cVostCourseInfo::start(uint32_t word) {
  using namespace vostword;
  ulWord = word;
  if (pEffect == nullptr) pEffect = new cVostEffect(VOST_GAMEPATH(kResource));
  pEffect->initialize(0L);
  int32_t routeShown = 0;
  if (route(word) != kFieldNone) {
    // The list depends on what is set: 0 without a route, 1 with a route but neither weather nor
    // time, 8 once either condition is present.
    const bool conditionsUnset = weather(word) == kFieldNone && timeOf(word) == kFieldNone;
    pEffect->swapMomlist(0, 1, conditionsUnset ? 1 : 8, 1);
    routeShown = routePicture(word);
  } else {
    pEffect->swapMomlist(0, 1, 0, 1);
  }
  pair(*pEffect, 0, coursePicture(word));
  pair(*pEffect, 2, routeShown);
  pair(*pEffect, 4, weatherPicture(word));
  pair(*pEffect, 6, timePicture(word));
}

void cVostCourseInfo::end() {
  if (pEffect != nullptr) pEffect->destroy();
}
