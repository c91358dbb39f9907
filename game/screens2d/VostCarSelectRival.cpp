/*
 * Shows up to two driver faces with captions for a car index. start, calc and decide all end in
 * faceStep, which looks up both faces, where 0 means none, and compares them with slFaces from the
 * call before to choose the lists to run. decide reuses the index kept in slCarIndex, so it does
 * nothing until a valid index has been given.
 */
#include "game/screens2d/VostCarSelectRival.h"

#include <cstdio>

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/messages/VostMessages.h"

namespace msg = rscMessagesUTF8::nscVostCarSelectRival;

cVostCarSelectRival::cVostCarSelectRival() {
  pEffect = new cVostEffect(VOST_GAMEPATH("Cnew020_cartype_m_R8"));
  pEffect->initialize(2L);
}

cVostCarSelectRival::~cVostCarSelectRival() {
  pEffect->destroy();
  delete pEffect;
}

void cVostCarSelectRival::start(int32_t carIndex) {
  pEffect->bVisible = true;
  pEffect->bUpdating = true;
  pEffect->swapMomlist(0, 0, 1, 1);
  faceStep(carIndex, false);
}

void cVostCarSelectRival::caption(int32_t carIndex, bool second, char* out, uint32_t size) {
  if (out == nullptr || size == 0) return;
  // The text is ended before the range test, so an index outside 0 to 31 yields an empty caption.
  out[0] = '\0';
  if (carIndex < 0 || carIndex >= 32) return;
  const char* name = (second ? msg::secondDriver : msg::firstDriver)[carIndex].pick();
  std::snprintf(out, size, msg::whoCar.pick(), name);
}

void cVostCarSelectRival::faceStep(int32_t carIndex, bool decided) {
  if (carIndex < 0) return;
  slCarIndex = carIndex;
  const int32_t a = cVostManager::getRivalFace0(carIndex);
  const int32_t b = cVostManager::getRivalFace1(carIndex);
  // The old state keeps a face already shown from running its entry list again. Going from one
  // face (1) to two (2), only the second runs list 1.
  const int32_t before = slFaces;
  slFaces = 0;
  if (decided) {
    if (a != 0) {
      pEffect->swapMomlist(0, 1, 9, 1);
      slFaces = 1;
    }
    if (b != 0) {
      pEffect->swapMomlist(0, 2, 9, 1);
      slFaces = 2;
    }
  } else {
    if (a != 0) {
      if (before == 0) pEffect->swapMomlist(0, 1, 1, 1);
      slFaces = 1;
    } else if (before != 0) {
      pEffect->swapMomlist(0, 1, 0, 1);
    }
    if (b != 0) {
      if (before != 2) pEffect->swapMomlist(0, 2, 1, 1);
      slFaces = 2;
    } else if (before == 2) {
      pEffect->swapMomlist(0, 2, 0, 1);
    }
  }
  char text[256];
  pEffect->setPatternListDraw2(0, 0, a, true);
  caption(carIndex, false, text, sizeof text);
  // An absent driver gets an empty text, so the previous car's caption does not remain.
  pEffect->setFitText2(1, a != 0 ? text : "", true);
  pEffect->setPatternListDraw2(2, 0, b, true);
  caption(carIndex, true, text, sizeof text);
  pEffect->setFitText2(3, b != 0 ? text : "", true);
}
