// The rules of a part id, as the developer parts tools read the car database: the high byte of
// an ordinary part is its category (two parts of one category cannot be fitted together); ids
// from 0xFE00 are parts sets, 0xFE00 itself the car's default set; the low bytes 0xF0 and up of
// the sets are the rival sets, which replace every other part; 0x9B01 is the temporary part a
// selected list never holds; a parts list ends at the first id whose high byte is 0xFF. The
// files a part needs: one "<root>/<car folder>/<resource>.zfo" from 0x4000 up, four wheel-corner
// files "_FL", "_FR", "_RL", "_RR" below; ids from 0xF800, and ids whose low byte is 0xFF, name
// no file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace parts_id {

constexpr uint16_t kDefaultSet = 0xFE00;
constexpr uint16_t kEnd = 0xFF00;
constexpr uint16_t kTemporary = 0x9B01;
constexpr uint16_t kSingleFileFrom = 0x4000;
constexpr uint16_t kNoFileFrom = 0xF800;
constexpr int32_t kCornerFiles = 4;
constexpr const char* kCornerSuffix[kCornerFiles] = {"FL", "FR", "RL", "RR"};
// Room for one resource path (the model path, a 31-character folder, a 127-character name).
constexpr size_t kPathSize = 256;

inline uint8_t category(uint16_t id) { return static_cast<uint8_t>(id >> 8); }
// The end of a parts list.
inline bool isEnd(uint16_t id) { return (id & 0xFF00u) == 0xFF00u; }
// A parts set (0xFE00 to 0xFEFF), the default set among them.
inline bool isSet(uint16_t id) { return (id & 0xFF00u) == 0xFE00u; }
// The default set or the terminator: what adding leaves alone and a selector shows fixed.
inline bool isDefaultOrEnd(uint16_t id) { return (id & 0xFEFFu) == 0xFE00u; }
inline bool isRivalSet(uint16_t id) { return (id & 0xFE00u) == 0xFE00u && (id & 0xFFu) >= 0xF0u; }
inline bool isTemporary(uint16_t id) { return id == kTemporary; }
// A part that is no set and needs no resource file.
inline bool needsNoFile(uint16_t id) { return id >= kNoFileFrom || (id & 0xFFu) == 0xFFu; }

// The paths of a part's resource files into out (kPathSize each): one from 0x4000 up, else the
// four corners. The number written; 0 when a path would not fit (a part that cannot be found).
int32_t resourcePaths(uint16_t id, const char* root, const char* folder, const char* resource,
                      char (&out)[kCornerFiles][kPathSize]);

}  // namespace parts_id
