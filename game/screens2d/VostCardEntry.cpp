/*
 * Drives two separate panels, a card insert prompt and a purchase panel, each made hidden by its
 * own phase of initialize. startInsert and startPurchase make them visible, and the later calls
 * swap lists on them. Each step accepts a panel that is not made yet and then draws nothing.
 * slChoice carries the buy or cancel choice to decidePurchase, which runs list 4 or 3 for it.
 */
#include "game/screens2d/VostCardEntry.h"

#include <cstdio>

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/messages/VostMessages.h"

namespace {

constexpr int32_t kCoinKey = 1;

cVostEffect* makeHidden(const char* name) {
  auto* e = new cVostEffect(VOST_GAMEPATH(name));
  e->initialize(0L);
  e->bVisible = false;
  e->bUpdating = false;
  return e;
}

void show(cVostEffect* e, bool on) {
  if (e == nullptr) return;
  e->bVisible = on;
  e->bUpdating = on;
}

void run(cVostEffect* e, unsigned long list) {
  if (e != nullptr) e->swapMomlist(0, 0, list, 1);
}

}  // namespace

void cVostCardEntry::initialize(int32_t phase) {
  if (phase == 0) {
    if (pPrompt == nullptr) pPrompt = makeHidden("L000_inout_license_m_R8A");
  } else if (phase == 1) {
    // A second call keeps the existing panel and only resets the choice.
    if (pPurchase == nullptr) pPurchase = makeHidden("L000_issue_license_m_R8A");
    slChoice = 0;
  }
}

void cVostCardEntry::startInsert() {
  show(pPrompt, true);
  run(pPrompt, 0);
}

void cVostCardEntry::cardInsert() { run(pPrompt, 1); }

void cVostCardEntry::skipInsert() { run(pPrompt, 2); }

void cVostCardEntry::formatCoins(int32_t coins, char* out, uint32_t size) {
  if (out == nullptr || size == 0) return;
  // Any negative count selects the free text; 0 still goes through the issue text as a number.
  if (coins < 0) {
    std::snprintf(out, size, "%s", rscMessagesUTF8::nscVostCardEntry::free.pick());
    return;
  }
  std::snprintf(out, size, rscMessagesUTF8::nscVostCardEntry::issue.pick(), static_cast<long>(coins));
}

void cVostCardEntry::putCoins() {
  if (pPurchase == nullptr) return;
  char text[256];
  formatCoins(slCoins, text, sizeof text);
  pPurchase->setFitText2(kCoinKey, text, true);
}

void cVostCardEntry::startPurchase(int32_t coins) {
  slChoice = 0;
  slCoins = coins;
  run(pPurchase, 0);
  show(pPurchase, true);
  putCoins();
}

void cVostCardEntry::buyPurchase() {
  slChoice = 1;
  run(pPurchase, 2);
  putCoins();
}

void cVostCardEntry::cancelPurchase() {
  slChoice = 0;
  run(pPurchase, 1);
  putCoins();
}

void cVostCardEntry::decidePurchase() {
  run(pPurchase, slChoice == 1 ? 4 : 3);
  putCoins();
}

void cVostCardEntry::execPurchase() { show(pPurchase, false); }

void cVostCardEntry::destroy() {
  // The loop takes the members' addresses so that it can null them, which lets destroy run twice
  // and initialize make the panels again.
  for (cVostEffect** e : {&pPrompt, &pPurchase}) {
    if (*e == nullptr) continue;
    (*e)->destroy();
    delete *e;
    *e = nullptr;
  }
}
