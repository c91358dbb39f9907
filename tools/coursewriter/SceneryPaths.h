// The data tree's scenery along the circuit: the vertex paths of the roadside trees and of
// the spectator galleries, the trees' visibility point path, and the model-index text of the
// course's model blocks.
//
//   tree paths 0 and 1  a tree at every fourth centre point, kTreeOffset to the left (path 0) and
//                       to the right (path 1) of the road, facing along it; types 1 and 2 in
//                       turn (path 1 of type 1 only), parameter 1 but 0 for every fifth tree
//   cull tree path      every centre point, as a vertex path
//   gallery paths 0-2   a spectator at every eighth centre point, kGalleryOffset out, kinds 1
//                       and 2 in turn, upright (float 8 zero) in path 2
//   bird path           two bird points over the middle of the circuit: a crow group 18 above
//                       the centre path's mean point (extent 20 across, 4 up, six crows) and a
//                       kite group 35 above it (35 across, 5 up, two kites); the colour floats
//                       8 to 11 hold red = the extent across, green = the extent up, blue = the
//                       bird count, alpha = the kind (1 crows, 2 kites)
//   model index         the boundaries 0, n / 3 and 2n / 3 of a path of n points, one a line,
//                       ascending, or descending for the reverse running direction
#pragma once

#include <string>
#include <vector>

#include "tools/coursewriter/CourseWriter.h"

namespace coursewriter {

constexpr float kTreeOffset = 14.0f;
constexpr float kGalleryOffset = 9.0f;

std::vector<PathVertex> treePath(const std::vector<PathPoint>& center, int side);
std::vector<PathVertex> cullTreePath(const std::vector<PathPoint>& center);
std::vector<PathVertex> galleryPath(const std::vector<PathPoint>& center, int which);
std::vector<PathVertex> birdPath(const std::vector<PathPoint>& center);
std::string modelIndexText(size_t points, bool reversed);

}  // namespace coursewriter
