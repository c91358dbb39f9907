/*
 * Runs the card-out screen in a fixed order. create leaves it started but hidden, startEject shows
 * it and stores the count, and ejected moves on to the closing lists and sets the deadline that
 * isDeadlinePassed tests. The stored count also decides the picture on each tick.
 */
#include "game/sequence/VostCardEject.h"

#include "game/screens2d/VostPath.h"
#include "game/sequence/SeqCommon.h"

cVostCardEject::cVostCardEject() : cVostEffect(VOST_GAMEPATH(kResource)) {}

cVostCardEject::~cVostCardEject() { destroy(); }

cVostCardEject* cVostCardEject::replace(cVostCardEject*& slot) {
  release(slot);
  slot = new cVostCardEject();
  slot->create();
  return slot;
}

void cVostCardEject::release(cVostCardEject*& slot) {
  if (slot == nullptr) return;
  slot->destroy();
  delete slot;
  slot = nullptr;
}

void cVostCardEject::create() {
  initialize(kBranch);
  bUpdating = false;
  bVisible = false;
  slEjectDeadline = -1;
  slCount = -1;
}

void cVostCardEject::showPicture() { setUvControl_Texture(kUVControl, slCount >= 0 ? 0 : 1); }

void cVostCardEject::startEject(int32_t count) {
  bUpdating = true;
  bVisible = true;
  swapMomlist(0, 0, 0, 1);
  slCount = count;
  showPicture();
  // A count of 100 (kNoCountShown) or a negative one matches neither branch, so no mark or digit
  // list is started.
  if (slCount == 0) {
    swapMomlist(1, 0, 2, 1);
  } else if (isDigit()) {
    swapMomlist(1, 0, 1, 1);
    setCounterDraw2(kCounterControl, slCount);
  }
}

void cVostCardEject::ejected(int32_t nowMs) {
  if (slCount == 0) {
    swapMomlist(1, 0, 4, 1);
  } else if (isDigit()) {
    swapMomlist(1, 0, 3, 1);
    setCounterDraw2(kCounterControl, slCount);
  }
  swapMomlist(0, 0, 1, 1);
  // Added as unsigned because signed overflow is undefined; isTimeReached compares correctly
  // across the same wrap.
  slEjectDeadline = static_cast<int32_t>(static_cast<uint32_t>(nowMs) + static_cast<uint32_t>(kTakenMs));
}

void cVostCardEject::tick(float) { showPicture(); }

bool cVostCardEject::isDeadlinePassed(int32_t nowMs) const {
  return slEjectDeadline != -1 && seqcommon::isTimeReached(nowMs, slEjectDeadline);
}
