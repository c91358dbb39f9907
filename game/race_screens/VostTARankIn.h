// cVostTARankIn: the rank-in banner of the time-attack result, branch 6 of
// "RSL_010_result_m_R8", in three variants: online and in-store rank, in-store rank only, and a
// third one. Keys: 0 the time (Shift-JIS), 1 the online rank and 2 the in-store rank (UTF-8).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostTARankIn : public cVostEffect {
public:
  enum RANK_TYPE : int32_t {
    kRANK_TYPE_ONLINE = 0,
    kRANK_TYPE_STORE = 1,
    kRANK_TYPE_THIRD = 2,
  };
  static constexpr long kBranch = 6;

  cVostTARankIn();
  ~cVostTARankIn() override;

  void setRankType(RANK_TYPE type) { eRankType = type; }
  // Visible and updating; the type's opening list (0, 0, type) at once.
  void open();
  // The type's closing list (0, 0, 9 + type) at once.
  void close();
  void setTime(const char* sjis);
  void setOnlineRank(const char* utf8);
  void setInStoreRank(const char* utf8);

  RANK_TYPE eRankType = kRANK_TYPE_ONLINE;

private:
  bool validType() const { return eRankType >= kRANK_TYPE_ONLINE && eRankType <= kRANK_TYPE_THIRD; }
};
