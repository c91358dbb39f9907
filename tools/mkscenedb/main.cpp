// mkscenedb: writes the test scene database "quad" or "quad_lit", or a credit sheet (.zfo, .zfs or
// .zfz). The command line is
// described in SceneDatabaseMaker.h.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <cstdio>
#include <string>
#include <vector>

#include "kormelin/System.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/mkscenedb/CarDatabase.h"
#include "tools/mkscenedb/CarExtrasDatabase.h"
#include "tools/mkscenedb/CreditSheet.h"
#include "tools/mkscenedb/CourseDatabase.h"
#include "tools/mkscenedb/CourseModelDatabases.h"
#include "tools/mkscenedb/PrimitiveDatabases.h"
#include "tools/mkscenedb/CubeDatabase.h"
#include "tools/mkscenedb/EffectDatabases.h"
#include "tools/mkscenedb/PlateDatabase.h"
#include "tools/mkscenedb/PlateTexts.h"
#include "tools/mkscenedb/StaffRollDatabase.h"
#include "tools/mkscenedb/RendererDatabases.h"
#include "tools/mkscenedb/PrimitiveDatabases.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkscenedb/SceneryDatabases.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // mkscenedb --cars DATA_CAR REFERENCE_CODE SECOND_CODE [CODE...]: the data tree's cars and the
  // shared light models (tools/mkscenedb/CarDatabase.h).
  if (!args.empty() && args[0] == "--cars") {
    if (args.size() < 4) {
      std::fprintf(stderr, "mkscenedb: --cars needs the car folder and at least two car codes\n");
      return 1;
    }
    kormelin::System::initializeSystem(0, nullptr);
    const bool cars = mkscenedb::writeCarTree(args[1], args[2], args[3], std::vector<std::string>(args.begin() + 4, args.end()));
    kormelin::System::terminateSystem();
    if (!cars) std::fprintf(stderr, "mkscenedb: cannot write the cars below %s\n", args[1].c_str());
    return cars ? 0 : 3;
  }
  // mkscenedb --car-extras DATA_CAR COLOURS STICKERS: the car model's shared files, the colour
  // databases of "name=RRGGBB,..." and the event stickers of "name,..." (CarExtrasDatabase.h).
  if (!args.empty() && args[0] == "--car-extras") {
    std::vector<mkscenedb::CarColour> colours;
    if (args.size() != 4 || !mkscenedb::parseCarColours(args[2], &colours)) {
      std::fprintf(stderr, "mkscenedb: --car-extras needs the car folder, the colours and the stickers\n");
      return 1;
    }
    std::vector<std::string> stickers;
    for (size_t start = 0; start < args[3].size();) {
      const size_t end = std::min(args[3].find(',', start), args[3].size());
      if (end > start) stickers.push_back(args[3].substr(start, end - start));
      start = end + 1;
    }
    kormelin::System::initializeSystem(0, nullptr);
    const bool extras = mkscenedb::writeCarExtras(args[1], colours, stickers);
    kormelin::System::terminateSystem();
    if (!extras) std::fprintf(stderr, "mkscenedb: cannot write the car extras below %s\n", args[1].c_str());
    return extras ? 0 : 3;
  }
  // mkscenedb --course-road COURSE LOD PATH: the scenery piece of the slot (0 model, 1 lowest)
  // over the road of the course by its code name; --navimap-road COURSE PATH: its mini-map's
  // top view, a slab round the whole road.
  if (args.size() == 4 && args[0] == "--course-road") {
    kormelin::System::initializeSystem(0, nullptr);
    const bool piece = mkscenedb::writeCoursePieces(std::atoi(args[2].c_str()), args[3], args[1]);
    kormelin::System::terminateSystem();
    if (!piece) std::fprintf(stderr, "mkscenedb: cannot write the scenery of %s to %s\n", args[1].c_str(), args[3].c_str());
    return piece ? 0 : 3;
  }
  if (args.size() == 3 && args[0] == "--navimap-road") {
    const std::optional<coursewriter::Circuit> road = coursewriter::courseRoad(args[1]);
    if (!road) {
      std::fprintf(stderr, "mkscenedb: no road of %s\n", args[1].c_str());
      return 1;
    }
    float half = 0.0f;
    for (const coursewriter::PathPoint& p : road->center) half = std::max({half, std::fabs(p.x), std::fabs(p.z)});
    kormelin::System::initializeSystem(0, nullptr);
    const bool slab = mkscenedb::writeColourSlab(args[2], "navi", mkscenedb::kNaviMapColour, half + 30.0f, "bgV");
    kormelin::System::terminateSystem();
    if (!slab) std::fprintf(stderr, "mkscenedb: cannot write %s\n", args[2].c_str());
    return slab ? 0 : 3;
  }
  // mkscenedb --effects DATA_DIR: the race effects' databases (tools/mkscenedb/EffectDatabases.h).
  if (args.size() == 2 && args[0] == "--effects") {
    kormelin::System::initializeSystem(0, nullptr);
    const bool effects = mkscenedb::writeEffectDatabases(args[1]);
    kormelin::System::terminateSystem();
    if (!effects) std::fprintf(stderr, "mkscenedb: cannot write the effect databases below %s\n", args[1].c_str());
    return effects ? 0 : 3;
  }
  // mkscenedb --plates CAR_DIRECTORY: the number plate's and the sticker's files.
  if (args.size() == 2 && args[0] == "--plates") {
    kormelin::System::initializeSystem(0, nullptr);
    const bool plates = mkscenedb::writePlateFiles(args[1], mkscenedb::plateTexts());
    kormelin::System::terminateSystem();
    if (!plates) std::fprintf(stderr, "mkscenedb: cannot write the plate files under %s\n", args[1].c_str());
    return plates ? 0 : 3;
  }
  // mkscenedb --staffroll PATH: the staff roll's pictures (tools/mkscenedb/StaffRollDatabase.h).
  if (args.size() == 2 && args[0] == "--staffroll") {
    kormelin::System::initializeSystem(0, nullptr);
    const bool roll = mkscenedb::writeStaffRoll(args[1], mkscenedb::defaultPlateFont());
    kormelin::System::terminateSystem();
    if (!roll) std::fprintf(stderr, "mkscenedb: cannot write the staff roll %s\n", args[1].c_str());
    return roll ? 0 : 3;
  }
  // mkscenedb --luminance day|ngt PATH [COURSE]: the baked luminance file of that time of day of
  // the road of COURSE (its code name; without it the circuit's; tools/coursewriter/LuminanceWriter.h).
  if ((args.size() == 3 || args.size() == 4) && args[0] == "--luminance" && (args[1] == "day" || args[1] == "ngt")) {
    const bool luminance = mkscenedb::writeCourseLuminance(args[1] == "ngt", args[2], args.size() == 4 ? args[3] : "");
    if (!luminance) std::fprintf(stderr, "mkscenedb: cannot write the luminance file %s\n", args[2].c_str());
    return luminance ? 0 : 3;
  }
  mkscenedb::Options options;
  std::string error;
  if (!mkscenedb::parseArguments(args, &options, &error)) {
    std::fprintf(stderr, "mkscenedb: %s\n%s", error.c_str(), mkscenedb::usage().c_str());
    return 1;
  }
  kormelin::System::initializeSystem(0, nullptr);
  bool written = false;
  if (!options.renderer.empty()) {
    if (mkscenedb::rendererTexels(options.renderer).empty()) {
      std::fprintf(stderr, "mkscenedb: no renderer database %s\n", options.renderer.c_str());
      kormelin::System::terminateSystem();
      return 1;
    }
    written = mkscenedb::writeRendererDatabase(options.renderer, options.output);
  } else if (options.navimap) {
    written = mkscenedb::writeColourSlab(options.output, "navi", mkscenedb::kNaviMapColour, 150.0f, "bgV");
  } else if (options.naviIcon) {
    written = mkscenedb::writeNaviIcon(options.output);
  } else if (options.select) {
    written = mkscenedb::writeSelectModel(options.output);
  } else if (!options.primitive.empty()) {
    written = mkscenedb::writePrimitive(options.primitive, options.output);
  } else if (!options.courseExtra.empty()) {
    written = mkscenedb::writeCourseExtra(options.courseExtra, options.output);
  } else if (options.course >= 0) {
    written = mkscenedb::writeCoursePieces(options.course, options.output);
  } else if (options.trees) {
    written = mkscenedb::writeTreeDatabase(options.output);
  } else if (options.gallery) {
    written = mkscenedb::writeGalleryDatabase(options.output);
  } else if (options.cube) {
    written = mkscenedb::writeCube(options.output);
  } else if (options.credit || options.creditChinese) {
    written = mkscenedb::writeCreditSheet(options.output, options.creditChinese);
  } else if (options.lit) {
    written = mkscenedb::writeQuadLit(options.output);
  } else {
    written = mkscenedb::writeQuad(options.output, options.separate);
  }
  kormelin::System::terminateSystem();
  if (!written) {
    std::fprintf(stderr, "mkscenedb: cannot write %s\n", options.output.c_str());
    return 3;
  }
  return 0;
}
