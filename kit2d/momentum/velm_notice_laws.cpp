// The notice modules' shared steps.
#include "kit2d/momentum/velm_notice_laws.h"

#include <new>

// The count is written only beside a real array, so a null result comes with 0; the caller owns
// the array, made with new[].
int32_t* VelmNoticeFlags(_velkMomBase& m, uint32_t blockBytes, int32_t* count) {
  *count = 0;
  if (VelmCheckBlock(m, blockBytes)) return nullptr;
  const uint32_t n = VelkRecordList(m._pMomParam, 0).count();
  int32_t* flags = n != 0 ? new (std::nothrow) int32_t[n]() : nullptr;
  if (flags == nullptr) {
    VelmMarkBadData(m);
    return nullptr;
  }
  *count = static_cast<int32_t>(n);
  return flags;
}
