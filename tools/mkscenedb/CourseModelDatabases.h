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
#include <vector>

#include "engine/math/zirn_math.h"

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkscenedb {

constexpr uint32_t kNaviIconSize = 16;
// The data tree's mini-map top view: a grey slab of 300 x 300 round the circuit.
constexpr uint32_t kNaviMapColour = 0xFFB0B0B0u;
constexpr uint32_t kNaviIconPlayer = 0xFF20C020u;
constexpr uint32_t kNaviIconOpponent = 0xFFE02020u;

// The slab database of the name, with one reference for the caller. Its one state has a white
// colour map, so programs that multiply the map by the vertex colour show the colour.
_sSerial::_sSceneDatabase* makeColourSlab(const char* name, uint32_t colour, float half, const char* shader);
// The same over any box from lo to hi (the slab is the box from (-half, -0.2, -half) to
// (half, 0, half)).
_sSerial::_sSceneDatabase* makeColourBox(const char* name, uint32_t colour, const _sSerial::_sVector3d& lo,
                                         const _sSerial::_sVector3d& hi, const char* shader);

// The circuit's further course models, each one box of one colour without culling, seen from
// inside where it surrounds the course: "sky" and "specular_sky" (a box of 2000 round the course
// up to 500), "mirrored_sky" (the same box mirrored below the road), "specular" and "mirrored"
// (a grey slab just below the road), "mountain" (a wall 700 to 760 along +z); and the display
// stage's "stage_floor" (a turntable slab round the origin) and "stage_backdrop" (a box of 80
// round it). The three skies are drawn with the course's sky material "bgSky", which writes no
// depth, so that the sun's occlusion test at the far end of the depth range sees past them (the
// sky's colour is then the in-scattered light of the course's shading set, not the box's); the
// others with the vertex-coloured background "bgV".
constexpr uint32_t kCourseSkyColour = 0xFF6090E0u;
constexpr uint32_t kCourseMountainColour = 0xFF507040u;
struct CourseExtra {
  const char* name;
  uint32_t colour;
  _sSerial::_sVector3d lo, hi;
  const char* shader;
};
const std::vector<CourseExtra>& courseExtras();
// False for another name or when it cannot be written.
bool writeCourseExtra(const std::string& name, const std::string& path);
bool writeColourSlab(const std::string& path, const char* name, uint32_t colour, float half, const char* shader);
// The course-select model "select": three boxes in one shape header, of materials
// "select_road" (shader "scroll", its user parameter "zuvoSA_scroll" (0, 0.5, 0, 0)),
// "select_lake_water" and "select_glass" (both "bgV", fill type 2, opacity 200 and 128).
_sSerial::_sSceneDatabase* makeSelectModel();
bool writeSelectModel(const std::string& path);
// The icon sheet: one 16 x 16 texture, rows 0 to 7 the player's colour, 8 to 15 the opponent's.
bool writeNaviIcon(const std::string& path);

}  // namespace mkscenedb
