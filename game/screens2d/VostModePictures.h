// The mode screen's event pictures: one background per event, in "Resource/M010/", numbered 01
// to 20 by the event's background index + 1; the mode-select sequence puts the event's picture
// into the slot of the screen's virtual id kEventPictureId. Header only, so the data-tree writer
// (tools/mkvelostra) writes the very files named here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vostmode {

inline constexpr int32_t kEventPictures = 20;
inline constexpr long kEventPictureId = 5;

// The picture file of a background index 0 to 19.
inline std::string eventPictureFile(int32_t background) {
  char name[48];
  std::snprintf(name, sizeof name, "M010_mode_event_imagebase_%02d_m_R8.zfo", static_cast<int>(background + 1));
  return name;
}

}  // namespace vostmode
