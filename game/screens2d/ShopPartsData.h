// sShopPartsData: one entry of the shop catalogue, shared by the shop sequence (which builds
// and owns the entries) and the shop screen (which shows them).
#pragma once

#include <cstdint>

struct sShopPartsData {
  const char* pszName = " ";
  const char* pszModelName = nullptr;
  const char* pszDescription = " ";
  const char* pszQuestion = " ";
  const char* pszReport = " ";  // one "%s": the name
  const char* pszRivalText1 = "rival 1";
  const char* pszRivalText2 = "rival 2";
  int32_t slRivalFace1 = -1;
  int32_t slRivalFace2 = -1;
  uint16_t usPartID = 0xFFFF;
  int32_t slStep = 0;
  int32_t slPrice = 0;
  int32_t slMakerID = -1;
  int32_t slOption = -1;  // transmission entries: 0 automatic, 1 manual
  uint8_t ucLocked = 0;   // the screen dims it
  uint32_t ulState = 0;   // 0 not owned, 1 fitted, 2 in the parts stock
};
