// The resource paths of a part.
#include "game/devtools/PartsID.h"

#include <cstdio>

namespace parts_id {

namespace {

// snprintf returns the length it needed without the terminator, so 255 fits, 256 means the path
// was cut, and a negative value is an error.
bool fits(int n) { return n >= 0 && static_cast<size_t>(n) < kPathSize; }

}  // namespace

int32_t resourcePaths(uint16_t id, const char* root, const char* folder, const char* resource,
                      char (&out)[kCornerFiles][kPathSize]) {
  if (root == nullptr || folder == nullptr || resource == nullptr) return 0;
  if (id >= kSingleFileFrom) {
    return fits(std::snprintf(out[0], kPathSize, "%s/%s/%s.zfo", root, folder, resource)) ? 1 : 0;
  }
  for (int32_t i = 0; i < kCornerFiles; ++i) {
    // One corner that does not fit fails the whole part, though earlier entries of out are already
    // written.
    if (!fits(std::snprintf(out[i], kPathSize, "%s/%s/%s_%s.zfo", root, folder, resource, kCornerSuffix[i]))) return 0;
  }
  return kCornerFiles;
}

}  // namespace parts_id
