// The car model's shared files below data/CAR beside the cars: the shadow under a car
// ("CarShadow.zfo"), its road reflection ("MirroredCar.zfo") and car-specular model
// ("SpecularCar.zfo"), the headlight projector's two light maps ("LIGHT/LightMapBlue.zfo",
// "LIGHT/LightMapYellow.zfo"), one colour database per paint colour ("COLOR/<name>.zfo", the
// body's and the lamp pod's paint materials in that colour), the event stickers in both
// shades ("EVENT_STICKER/cmn_eventST_<name>_W__tz.zfo" and "_B__tz.zfo") and the borer wipe's
// cube ("BoringCube.zfo", position-only vertices). Every one but the cube has a texture 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkscenedb {

struct CarColour {
  std::string name;
  uint32_t argb;
};

// The paint materials a colour database holds: those of the data tree's body and lamp pod.
const std::vector<std::string>& carPaintMaterials();
// A colour database: every paint material in the colour.
_sSerial::_sSceneDatabase* makeCarColour(const CarColour& colour);
// The files below dataCar; false when one cannot be written.
bool writeCarExtras(const std::string& dataCar, const std::vector<CarColour>& colours,
                    const std::vector<std::string>& stickers);
// "name=RRGGBB" pieces separated by ',' (the colour in hex); false for a malformed piece.
bool parseCarColours(const std::string& text, std::vector<CarColour>* out);

}  // namespace mkscenedb
