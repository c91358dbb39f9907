/*
 * Forwards start, update and end to the battle display variant that the constructor creates for
 * the given type. Callers hold one object and need not know which variant is behind it.
 */
#include "game/race_screens/VostBattleInfo.h"

#include "game/race_screens/VostBattleInfoVariant.h"

cVostBattleInfo::cVostBattleInfo(BATTLE_TYPE type) : eType(type) {
  // Without a default case, a value outside these four creates no variant.
  switch (type) {
    case kBATTLE_TYPE_Z: pInfoZ = new cVostBattleInfo_Z; break;
    case kBATTLE_TYPE_R: pInfoR = new cVostBattleInfo_R; break;
    case kBATTLE_TYPE_V: pInfoV = new cVostBattleInfo_V; break;
    case kBATTLE_TYPE_V_EXP: pInfoVEXP = new cVostBattleInfo_V_EXP; break;
  }
}

cVostBattleInfo::~cVostBattleInfo() {
  // Deleting a null pointer does nothing, so the type need not be checked.
  delete pInfoZ;
  delete pInfoR;
  delete pInfoV;
  delete pInfoVEXP;
}

void cVostBattleInfo::start() {
  if (pInfoZ != nullptr) pInfoZ->start();
  if (pInfoR != nullptr) pInfoR->start();
  if (pInfoV != nullptr) pInfoV->start();
  if (pInfoVEXP != nullptr) pInfoVEXP->start();
}

void cVostBattleInfo::update(const Args& args) {
  if (pInfoZ != nullptr) pInfoZ->update(args);
  if (pInfoR != nullptr) pInfoR->update(args);
  if (pInfoV != nullptr) pInfoV->update(args);
  if (pInfoVEXP != nullptr) pInfoVEXP->update(args);
}

void cVostBattleInfo::end() {
  if (pInfoZ != nullptr) pInfoZ->end();
  if (pInfoR != nullptr) pInfoR->end();
  if (pInfoV != nullptr) pInfoV->end();
  if (pInfoVEXP != nullptr) pInfoVEXP->end();
}

// Discards its arguments, though callers still evaluate them.
void screenDummyPut(int32_t, int32_t, uint32_t, const char*, ...) {}
