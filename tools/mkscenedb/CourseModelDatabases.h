// The data tree's extra course model files beside the lap circuit's scenery pieces: a ground
// slab of one vertex colour (the mini-map's top view, and the plane the road luminance bake is
// checked over), and the mini-map's icon sheet "NaviIcon.zfo" of the car data (its upper half
// the player's icon, its lower half the opponent's).
//
// The slab: one skeleton "object_0" with one bone showing shape header 0, a box of PC vertices
// from (-half, -0.2, -half) to (half, 0, half) in one colour, drawn with the given shader and
// no culling.
#pragma once

#include <cstdint>
#include <string>

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkscenedb {

constexpr uint32_t kNaviIconSize = 16;
constexpr uint32_t kNaviIconPlayer = 0xFF20C020u;
constexpr uint32_t kNaviIconOpponent = 0xFFE02020u;

// The slab database of the name, with one reference for the caller.
_sSerial::_sSceneDatabase* makeColourSlab(const char* name, uint32_t colour, float half, const char* shader);
bool writeColourSlab(const std::string& path, const char* name, uint32_t colour, float half, const char* shader);
// The icon sheet: one 16 x 16 texture, rows 0 to 7 the player's colour, 8 to 15 the opponent's.
bool writeNaviIcon(const std::string& path);

}  // namespace mkscenedb
