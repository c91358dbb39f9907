/*
 * Routes result values to whichever of three separate screen classes initialize created, chosen by
 * slType. Most setters hand a generic lambda to forward, which drops the call when the matching
 * pointer is null; the avatar point calls go to pNET directly. Numbers become text in a stack
 * buffer before they are forwarded. The result car has a lifetime of its own: initializeCar starts
 * it, whatever the screen type, and the car calls do nothing until then. destroy ends both the car
 * and the screen.
 */
#include "game/race_screens/VostResult.h"

#include <cmath>
#include <cstdio>

#include "game/app/GameSession.h"
#include "game/race_screens/ResultCar.h"
#include "game/race_screens/ResultTexts.h"
#include "game/race_screens/VostResultNET.h"
#include "game/race_screens/VostResultVODI.h"
#include "game/race_screens/VostResultVS.h"
#include "game/screens2d/VostObject.h"
#include "game/util/Utility.h"

namespace {

// Calls op on the screen of the facade's type (nothing for any other type).
template <typename Op>
void forward(const cVostResult& r, Op op) {
  // The screens have no public base in common, so op is a generic lambda compiled once for each
  // screen class. A method used through here must therefore exist on all three.
  switch (r.slType) {
    case cVostResult::kTYPE_VODI:
      if (r.pVODI != nullptr) op(*r.pVODI);
      break;
    case cVostResult::kTYPE_NET:
      if (r.pNET != nullptr) op(*r.pNET);
      break;
    case cVostResult::kTYPE_VS:
      if (r.pVS != nullptr) op(*r.pVS);
      break;
    default:
      break;
  }
}

template <typename Screen>
Screen* createScreen(Screen*& slot) {
  slot = new Screen;
  // The screen is initialized before start, which already works on the loaded effect.
  slot->initialize();
  slot->start();
  return slot;
}

// Clearing the slot after the delete makes a repeated call harmless and lets forward skip the
// freed screen.
template <typename Screen>
void freeScreen(Screen*& slot) {
  if (slot == nullptr) return;
  slot->destroy();
  delete slot;
  slot = nullptr;
}

}  // namespace

cVostResult::cVostResult() = default;

cVostResult::~cVostResult() = default;

void cVostResult::initialize(long type) {
  // The type is kept even when it selects no screen; forward then falls into its default branch
  // and setters stay silent.
  slType = static_cast<int32_t>(type);
  switch (slType) {
    case kTYPE_NET: createScreen(pNET); break;
    case kTYPE_VS: createScreen(pVS); break;
    case kTYPE_VODI: createScreen(pVODI); break;
    default: break;
  }
}

void cVostResult::initializeCar() {
  if (pResultCar != nullptr) {
    pResultCar->destroy();
    delete pResultCar;
  }
  pResultCar = new cResultCar;
  cGameSession* session = cGameSession::getInstance();
  // Without a session the car is still created, but is given a null race.
  pResultCar->initialize(session != nullptr ? session->pRace : nullptr, nullptr);
}

void cVostResult::destroyCar() {
  if (pResultCar == nullptr) return;
  pResultCar->restoreRenderState();
  delete pResultCar;
  pResultCar = nullptr;
}

void cVostResult::destroy() {
  if (pResultCar != nullptr) {
    // The render state is restored while the car still exists, before its own destroy and the
    // delete.
    pResultCar->restoreRenderState();
    pResultCar->destroy();
    delete pResultCar;
    pResultCar = nullptr;
  }
  freeScreen(pVODI);
  freeScreen(pNET);
  freeScreen(pVS);
}

void cVostResult::setCarMatrix(const _sSerial::_sMatrix44* m) {
  if (pResultCar == nullptr || m == nullptr) return;
  _sSerial::_sMatrix34 placement;
  // The car takes a 3x4 placement, so the 4x4 matrix is converted into a local one first.
  CopyMatrix44ToMatrix34(&placement, m);
  pResultCar->setCarMatrix(placement);
}

void cVostResult::updateCar() {
  if (pResultCar != nullptr) pResultCar->update();
}

void cVostResult::drawCar() {
  if (pResultCar != nullptr) pResultCar->draw();
}

void cVostResult::restoreRenderState() const {
  if (pResultCar != nullptr) pResultCar->restoreRenderState();
}

void cVostResult::skip() {
  forward(*this, [](auto& s) { s.skip(); });
}

void cVostResult::end() {
  forward(*this, [](auto& s) { s.end(); });
}

void cVostResult::setResult(long result) {
  forward(*this, [result](auto& s) { s.setResult(result); });
}

void cVostResult::setTimeMode(long mode) {
  forward(*this, [mode](auto& s) { s.setTimeMode(mode); });
}

void cVostResult::setTime(long n, const char* text) {
  forward(*this, [n, text](auto& s) { s.setTime(n, text); });
}

void cVostResult::setTotalTime(const char* text) {
  forward(*this, [text](auto& s) { s.setTotalTime(text); });
}

void cVostResult::setBlank4Section() {
  forward(*this, [](auto& s) { s.setBlank4Section(); });
}

void cVostResult::setAdvantage(const char* text) {
  forward(*this, [text](auto& s) { s.setAdvantage(text); });
}

char* cVostResult::formatAdvantage(float advantage, char* out) {
  constexpr float kBound = 0.1f;
  // This check must come first: a NaN fails both comparisons below and would end in the plus
  // branch.
  if (!std::isfinite(advantage)) advantage = 0.0f;  // no number to show
  if (advantage > -kBound && advantage < kBound) {
    std::snprintf(out, kTextSize, "%s0.0", resulttext::kPlusMinus);
  } else if (advantage <= -kBound) {
    // The value is negated so that printf adds no minus of its own after the full-width sign:
    // -2.34 gives the sign and "2.3", while 0.04 has already become plus-minus "0.0".
    std::snprintf(out, kTextSize, "%s%.1f", resulttext::kFullMinus, static_cast<double>(-advantage));
  } else {
    std::snprintf(out, kTextSize, "%s%.1f", resulttext::kFullPlus, static_cast<double>(advantage));
  }
  return out;
}

void cVostResult::setAdvantage(float advantage) {
  char text[kTextSize];
  formatAdvantage(advantage, text);
  setAdvantage(text);
}

void cVostResult::setBattlePoint(long points) {
  char buffer[kTextSize];
  // The returned pointer is what gets forwarded, not buffer itself, and the points are narrowed to
  // 32 bits.
  const char* text = cVostObject::createPointString(static_cast<int32_t>(points), buffer, kTextSize);
  forward(*this, [text](auto& s) { s.setBattlePoint(text); });
}

void cVostResult::setWinPoint(long points) {
  char buffer[kTextSize];
  const char* text = cVostObject::createPointString(static_cast<int32_t>(points), buffer, kTextSize);
  forward(*this, [text](auto& s) { s.setWinPoint(text); });
}

void cVostResult::setAdvantageBonus(long points) {
  char buffer[kTextSize];
  const char* text = cVostObject::createPointString(static_cast<int32_t>(points), buffer, kTextSize);
  forward(*this, [text](auto& s) { s.setAdvantageBonus(text); });
}

void cVostResult::setTotalPoint(long points) {
  char buffer[kTextSize];
  const char* text = cVostObject::createPointString(static_cast<int32_t>(points), buffer, kTextSize);
  // The screens call this value the point sum, hence the different method name.
  forward(*this, [text](auto& s) { s.setPointSum(text); });
}

void cVostResult::setNowAvatorPoint(long points) {
  // This bypasses forward, which would need the method on every screen class.
  if (slType == kTYPE_NET && pNET != nullptr) pNET->setNowMyCharPoint(points);
}

void cVostResult::setTgtAvatorPoint(long now, long target) {
  // With now 7 and target 0 the target becomes 10, so the screen lights three steps: 8, 9 and 10.
  if (slType == kTYPE_NET && pNET != nullptr) pNET->setTgtMyCharPoint(now, target == 0 ? kDefaultAvatarTarget : target);
}

void cVostResult::getMyCharaPoint() {
  if (slType == kTYPE_NET && pNET != nullptr) pNET->getMyCharaPoint();
}
