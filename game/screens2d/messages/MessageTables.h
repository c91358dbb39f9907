// The catalogues of every dialog record, for tools that page through them (the dialog viewer):
// null-ended lists of pointers, and index lookups that answer null outside a list.
#pragma once

#include <cstdint>

#include "game/playerdata/CardError.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostMessageDialog.h"

// The error messages are the card's and the network's error texts; the dialog messages every
// message-dialog record of the screens and sequences.
constexpr int32_t kErrorMsgCount = 45;
constexpr int32_t kMsgLangSetCount = 19;
constexpr int32_t kDialogMsgCount = 115;

extern const sErrorMsg* const tbl_sErrorMsg[kErrorMsgCount + 1];
extern const sMsgLangSet* const tbl_sMsgLangSet[kMsgLangSetCount + 1];
extern const sDialogMsg* const tbl_sDialogMsg[kDialogMsgCount + 1];

// The number of entries before the end mark of a null-ended list; 0 for a null list.
template <class T>
int32_t messageCount(const T* const* list) {
  int32_t n = 0;
  if (list != nullptr) {
    while (list[n] != nullptr) ++n;
  }
  return n;
}

// Entry index of a null-ended list, or null when the index is negative or at or past the end.
template <class T>
const T* messageAt(const T* const* list, int32_t index) {
  if (list == nullptr || index < 0) return nullptr;
  for (int32_t i = 0; i < index; ++i) {
    if (list[i] == nullptr) return nullptr;
  }
  return list[index];
}
