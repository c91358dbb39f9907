// cNetConfig: the network configuration the user-database server hands the cabinet: a mode,
// a setting value and a flag, taken from four words of its configuration reply.
#pragma once

#include <cstdint>

class cNetConfig {
public:
  cNetConfig();
  virtual ~cNetConfig();

  // mode = words[0] - 1 clamped to 0..5, value = words[1], flag = (words[3] == 1).
  void applySetting(const uint32_t words[4]);
  void setDefaultSetting();

  int32_t nMode;
  uint32_t ulSetting;
  bool bFlag;
  uint8_t aucReserved[16];
  uint32_t aulReserved0[16];
  uint32_t aulReserved1[16];
};
