// The in-race display's screen resources, written from declarative tables like the 2D layer's
// own (VostScreens.h): the shared info block (trunks 0 to 8: the left block's trunks 0, 1, 2
// and 8, the right block's 3 to 7, each with its mode's module keys; the left block's split
// branches 1 to 5), the event entry mark, the meter (trunks d and d + 8 for meter designs 0 to
// 7), the mirror frame, the wrong-way notice, the finish, win and lose messages, the navi-map
// frame, the start presentations (trunk 0 the course captions, 1 the driver data, 2 the camera
// captions), the race core's own notices, and the replay overlays. The blocks sit in the upper
// corners, the meter in the lower right.
//
// Also the rival face and portrait pictures the right block and the start presentation load
// (VELOSTRA/Resource/RAC_K_000 and K020).
#pragma once

#include <string>
#include <vector>

#include "tools/mkvelostra/VostScreens.h"

namespace mkvelostra {

std::vector<ScreenTable> raceScreenTables();
// The rival pictures below dataDir; false when one cannot be written.
bool writeRacePictures(const std::string& dataDir);

}  // namespace mkvelostra
