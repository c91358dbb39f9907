/*
 * Builds the demo clip files in memory and writes them below the data directory. advertiseFiles
 * pairs each file name with its bytes: three come from the text constants here, and three are
 * binary clips made from points of the circuit's reference path. writeAdvertise takes that list
 * and replaces the files one at a time. The clip list refers to the scripts by name and the
 * scripts refer to the binary clips by path, so a renamed file must be changed in both places.
 */
#include "tools/clipwriter/AdvertiseData.h"

#include <cstdio>
#include <filesystem>

#include "tools/coursewriter/RoadWriter.h"

namespace clipwriter {

namespace {

// The string built from a literal stops before its terminating zero, so a file ends with its last
// newline.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The mixfile values repeat kDayScript and kNightScript as plain text; nothing ties them together
// at compile time.
const char kClipList[] =
    ";; The demo clips: one category per clip.\n"
    "[ circuit_day ]\n"
    "course = Ringwood\n"
    "direction = forward\n"
    "time = day\n"
    "weather = dry\n"
    "mixfile = circuit_day.mix\n"
    "car1 = Rookie\n"
    "car2 = Drifter\n"
    "\n"
    "[ circuit_night ]\n"
    "course = Ringwood\n"
    "direction = forward\n"
    "time = night\n"
    "weather = dry\n"
    "mixfile = circuit_night.mix\n"
    "car1 = Ace\n"
    "car4 = Veteran\n";

// By day: a fade in, music, two cars chased from behind the first, a textured overlay, a
// custom camera along the centre path zooming on the first car, a fade out.
const char kDay[] =
    "# The circuit by day.\n"
    "TIME INITIAL\n"
    "FADEIN_BEGIN\n"
    "DURATION 1000\n"
    "FADEIN_END\n"
    "CAMERA_BEGIN\n"
    "MODE BACKVIEW_CAR1\n"
    "CAMERA_END\n"
    "TIME 0\n"
    "SOUND_BEGIN\n"
    "PLAYBGM SONG:SELECT01\n"
    "SOUND_END\n"
    "CAR1_BEGIN\n"
    "RESOURCE ./data/ADVERTISE/circuit_car1.bin\n"
    "STARTFRAME 0\n"
    "FRAMESTEP 1.0\n"
    "HEADLIGHT OFF\n"
    "CAR1_END\n"
    "CAR2_BEGIN\n"
    "RESOURCE ./data/ADVERTISE/circuit_car2.bin\n"
    "HEADLIGHT NONE\n"
    "CAR2_END\n"
    "TIME 0\n"
    "POLY2D_BEGIN\n"
    "COLOR FIX 255 255 255 200\n"
    "POSITION FIX 320 400\n"
    "ORIGIN CENTER_CENTER\n"
    "WIDTH FIX 256\n"
    "HEIGHT FIX 48\n"
    "SORTGROUP 1\n"
    "ALPHABLEND BLEND\n"
    "DURATION 3000\n"
    "TEXEFO ./data/TEST/quad.zfo\n"
    "TEXCOORD_UL FIX 0 0\n"
    "TEXCOORD_UR FIX 4 0\n"
    "TEXCOORD_LL FIX 0 4\n"
    "TEXCOORD_LR FIX 4 4\n"
    "POLY2D_END\n"
    "TIME 2000\n"
    "CAMERA_BEGIN\n"
    "MODE CUSTOM\n"
    "POSITION PATH CENTER 20 0.5 4 3 0\n"
    "INTEREST CAR1 0 0.5 0\n"
    "FOV ZOOMCAR CAR1 1.0\n"
    "ROLL LINEAR 0 5 60 STOP\n"
    "CAMERA_END\n"
    "TIME 3500\n"
    "FADEOUT_BEGIN\n"
    "DURATION 500\n"
    "FADEOUT_END\n"
    "TIME 4100\n";

// By night: a fade in, one car with its lights forced on, a recorded camera, a coloured
// overlay in the corner, a fade out.
const char kNight[] =
    "# The circuit by night.\n"
    "TIME INITIAL\n"
    "FADEIN_BEGIN\n"
    "FADEIN_END\n"
    "TIME 0\n"
    "CAR1_BEGIN\n"
    "RESOURCE ./data/ADVERTISE/circuit_car1.bin\n"
    "STARTFRAME 10\n"
    "FRAMESTEP 0.5\n"
    "HEADLIGHT ON\n"
    "CAR1_END\n"
    "CAMERA_BEGIN\n"
    "MODE ANIMATION\n"
    "RESOURCE ./data/ADVERTISE/circuit_camera.bin\n"
    "STARTFRAME 0\n"
    "FRAMESTEP 1.0\n"
    "CAMERA_END\n"
    "POLY2D_BEGIN\n"
    "COLOR LINEAR 255 0 0 0 255 0 0 160 30\n"
    "POSITION FIX 620 460\n"
    "ORIGIN LOWER_RIGHT\n"
    "WIDTH FIX 160\n"
    "HEIGHT FIX 24\n"
    "ALPHABLEND ADD\n"
    "DURATION 2500\n"
    "POLY2D_END\n"
    "TIME 2500\n"
    "FADEOUT_BEGIN\n"
    "DURATION 500\n"
    "FADEOUT_END\n"
    "TIME 3100\n";

}  // namespace

std::vector<std::pair<std::string, Bytes>> advertiseFiles() {
  std::vector<std::pair<std::string, Bytes>> out;
  out.emplace_back(kClipListName, text(kClipList));
  out.emplace_back(kDayScript, text(kDay));
  out.emplace_back(kNightScript, text(kNight));
  // The lead car starts 12 path points further on than the follower, which keeps it ahead at equal
  // frame numbers. The start index handed to carClip must repeat the same offset, as it is stored
  // in the clip's header.
  const std::vector<Vec> lead = circuitReference(coursewriter::kCircuitPadding + 12, 1, 150);
  const std::vector<Vec> follow = circuitReference(coursewriter::kCircuitPadding, 1, 150);
  out.emplace_back("circuit_car1.bin", carClip(alongPoints(lead, [](int32_t i) {
                                                 // Toggles the headlight flag every 20 frames: off
                                                 // for 0 to 19, on for 20 to 39, and so on.
                                                 return (i / 20) % 2 == 1 ? kFlagHeadlight : 0u;
                                               }),
                                               static_cast<uint32_t>(coursewriter::kCircuitPadding + 12)));
  out.emplace_back("circuit_car2.bin", carClip(alongPoints(follow), static_cast<uint32_t>(coursewriter::kCircuitPadding)));
  // The camera uses the follower's points, 3 units above and 8 behind each.
  out.emplace_back("circuit_camera.bin", cameraClip(cameraAlong(follow, 3.0f, 8.0f, 0.8f, Vec{0.0f, 1.0f, 0.0f})));
  return out;
}

// Stops at the first failure, so files replaced before it keep their new contents.
bool writeAdvertise(const std::string& dataDir) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(dataDir) / kAdvertiseFolder;
  std::error_code ec;
  // The error is not examined here: if the folder is missing afterwards, opening the first file
  // fails and false is returned. A folder that already exists is no error.
  fs::create_directories(folder, ec);
  for (const auto& [name, bytes] : advertiseFiles()) {
    const fs::path path = folder / name;
    // Lies in the same folder as the target, so the rename stays within one file system and a
    // reader sees the old file or the complete new one, not a half-written one.
    const fs::path temp = folder / ("." + name + ".tmp");
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return false;
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first in the condition so that the file is closed even after a short write.
    // Its result counts too, since buffered data may fail only when it is flushed.
    if (std::fclose(f) != 0 || !whole) return false;
    fs::rename(temp, path, ec);
    if (ec) return false;
  }
  return true;
}

}  // namespace clipwriter
